// The file list: the entries that a batch converts, in order, and the rules by
// which files enter it. It is the one record of the entries; the window's
// list box is a view of this model and changes with it.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QStringList>

// True when the file name part of `path` ends in ".ptcop" or ".pttune", letter
// case included (the extension is the name from its last "." on).
bool HasTuneExtension(const QString& path);

class FileList : public QAbstractListModel {
public:
    const QStringList& entries() const { return Entries; }
    int count() const { return static_cast<int>(Entries.size()); }

    // The model's rows: one per entry, its text for display.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Adds the file at `path`, or every file below the folder at `path`, depth
    // first with hidden entries, each folder's entries in the order of their
    // names with letter case ignored (then of their bytes). `path` is made
    // absolute against the current directory. A file is appended only when it
    // exists as a regular file (a link to one counts), passes the extension
    // rule while `onlyPtfiles` is set, and no entry equals it exactly (letter
    // case counts). A folder is entered once (by device and inode), however
    // many links lead to it, so a file reached through two links to one
    // folder is listed once, by the path met first. Skipped paths and
    // unreadable folders report nothing, but a file met in the walk whose
    // name (or a folder's name on its way) is not valid UTF-8 is left out,
    // since no text names it, and counted: returns how many such files would
    // otherwise have been added.
    int add(const QString& path, bool onlyPtfiles);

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

    // Moves the entry at `from` one place to `to` (a neighbour).
    void swapNeighbours(int from, int to);
    void forget(const QString& entry);

    QStringList Entries;
    // How many entries each text has (a playlist may list one path twice).
    QHash<QString, int> Counts;
};
