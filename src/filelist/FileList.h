// The entries of the file list and the rules by which files enter it. The
// window's list box shows these entries; every change of the list goes
// through this class so that the duplicate check stays in step with it.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// True when the file name part of `path` ends in ".ptcop" or ".pttune", letter
// case included (the extension is the name from its last "." on).
bool HasTuneExtension(const QString& path);

class FileList {
public:
    const QStringList& entries() const { return Entries; }
    int count() const { return static_cast<int>(Entries.size()); }

    // Adds the file at `path`, or every file below the folder at `path`, depth
    // first in directory enumeration order with hidden entries. `path` is made
    // absolute against the current directory. A file is appended only when it
    // exists as a regular file (a link to one counts), passes the extension
    // rule while `onlyPtfiles` is set, and no entry equals it with letter case
    // ignored. A folder link that leads back to a folder being walked is not
    // entered again. Skipped paths and unreadable folders report nothing.
    void add(const QString& path, bool onlyPtfiles);

    // Removes the entry at `index` (nothing for an index out of range) and
    // returns the row to select afterwards: the one above, else the one that
    // took its place, else -1.
    int removeAt(int index);
    // Exchange the entry at `index` with its neighbour when there is one and
    // return the entry's new index (`index` itself when nothing moved).
    int moveUp(int index);
    int moveDown(int index);
    void clear();
    // Replaces the whole list, taking the entries as they are (no rules).
    void assign(const QStringList& entries);

private:
    class Walk;

    // An entry as a key that hashes and compares with letter case ignored
    // (simple case folding), without a folded copy of the text. The hash is
    // taken once, when the key is made.
    struct CaseFolded {
        explicit CaseFolded(const QString& entry);
        bool operator==(const CaseFolded& other) const;
        friend size_t qHash(const CaseFolded& key, size_t seed) { return key.Hash ^ seed; }

        QString Text;
        size_t Hash;
    };

    void append(const QString& path);
    void forget(const QString& entry);

    QStringList Entries;
    // How many entries each case-folded text has (a playlist may list one
    // path twice).
    QHash<CaseFolded, int> Folded;
};
