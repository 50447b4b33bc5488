#include "filelist/FileList.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <dirent.h>
#include <memory>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};

// `folderPrefix` (ending in "/") followed by the entry name decoded from
// UTF-8, built in one allocation. `readable` is cleared when the name is not
// valid UTF-8: the text then holds replacement characters and names no file.
QString JoinedPath(const QString& folderPrefix, const char* name, bool& readable) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView bytes(name);
    QString path(folderPrefix.size() + decode.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar* end = std::copy(folderPrefix.cbegin(), folderPrefix.cend(), path.data());
    end = decode.appendToBuffer(end, bytes);
    path.truncate(end - path.constData());
    readable = !decode.hasError();
    return path;
}

} // namespace

bool HasTuneExtension(const QString& path) {
    const QStringView name = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = name.mid(dot);
    return extension == u".ptcop" || extension == u".pttune";
}

// One run of `add`: collects the new entries, which join the list together
// at the end. Each folder is entered once, by its device and inode, however
// many links lead to it: links back to an ancestor end there, and links can
// never multiply what is found.
class FileList::Walk {
public:
    Walk(FileList& list, bool onlyPtfiles) : List(list), OnlyPtfiles(onlyPtfiles) {}

    // `native` is `path` in the file system's encoding; `readable` is false
    // below a folder whose name could not be decoded.
    void folder(const QString& path, const QByteArray& native, bool readable) {
        const std::unique_ptr<DIR, CloseDir> dir(opendir(native.constData()));
        struct stat opened;
        if (!dir || fstat(dirfd(dir.get()), &opened) != 0 ||
            !Entered.insert({opened.st_dev, opened.st_ino}).second)
            return;
        const QString prefix = path.endsWith(u'/') ? path : path + u'/';
        const QByteArray nativePrefix = native.endsWith('/') ? native : native + '/';
        // Entries are taken in the order of their names, letter case aside,
        // as a Windows folder lists them; hidden ones included. Only the
        // sub-folders and the files that `file` may take are kept, decided
        // on the entry's own bytes, before any text is made of its name:
        // most entries of a folder of tunes are other files. Their type
        // comes with them, so only links (and file systems that give no type)
        // cost a look at the target.
        struct Entry {
            QByteArray name;
            bool isFolder;
            QString path;
            bool readable;
            QList<uint> key; // the upper-cased name's code points
        };
        std::vector<Entry> entries;
        while (const dirent* entry = readdir(dir.get())) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            bool isFolder = false;
            switch (entry->d_type) {
            case DT_DIR:
                isFolder = true;
                break;
            case DT_REG:
                break;
            case DT_LNK:
            case DT_UNKNOWN: {
                struct stat target;
                if (stat((nativePrefix + entry->d_name).constData(), &target) != 0)
                    continue; // a dangling link, or one that cannot be followed
                if (S_ISDIR(target.st_mode))
                    isFolder = true;
                else if (!S_ISREG(target.st_mode))
                    continue;
                break;
            }
            default:
                continue; // a device, a pipe or a socket: no regular file
            }
            if (!isFolder && !MayTake(name))
                continue;
            bool nameReadable = true;
            QString entryPath = JoinedPath(prefix, entry->d_name, nameReadable);
            QList<uint> key =
                QStringView(entryPath).sliced(prefix.size()).toString().toUpper().toUcs4();
            entries.push_back({QByteArray(name.data(), name.size()), isFolder, std::move(entryPath),
                               nameReadable && readable, std::move(key)});
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.key != b.key ? a.key < b.key : a.name < b.name;
        });
        for (const Entry& entry : entries) {
            if (entry.isFolder)
                folder(entry.path, nativePrefix + entry.name, entry.readable);
            else
                file(entry.path, true, entry.readable);
        }
    }

    void file(const QString& path, bool isRegularFile, bool readable) {
        if (!isRegularFile || (OnlyPtfiles && !HasTuneExtension(path)))
            return;
        if (!readable) {
            ++Unreadable;
            return;
        }
        int& count = List.Counts[path];
        if (count > 0)
            return;
        count = 1;
        Found.append(path);
    }

    QStringList Found;
    int Unreadable = 0;

private:
    // False when `file` would turn away a regular file of the entry name
    // `name` whatever text its bytes decode to: with the extension rule, a
    // name that does not end in the bytes of ".ptcop" or ".pttune". Its text
    // ends in those ASCII letters only where its bytes do: UTF-8 decodes no
    // other bytes to ASCII letters, and bytes after them, valid or not, leave
    // something after them in the text. `file` checks the text itself.
    bool MayTake(std::string_view name) const {
        return !OnlyPtfiles || name.ends_with(".ptcop") || name.ends_with(".pttune");
    }

    FileList& List;
    const bool OnlyPtfiles;
    std::set<std::pair<dev_t, ino_t>> Entered;
};

int FileList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant FileList::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    return Entries.at(index.row());
}

int FileList::add(const QString& path, bool onlyPtfiles) {
    if (path.isEmpty())
        return 0;
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const QByteArray native = QFile::encodeName(absolute);
    struct stat target;
    const bool exists = stat(native.constData(), &target) == 0;
    Walk walk(*this, onlyPtfiles);
    if (exists && S_ISDIR(target.st_mode))
        walk.folder(absolute, native, true);
    else
        walk.file(absolute, exists && S_ISREG(target.st_mode), true);
    if (!walk.Found.isEmpty()) {
        beginInsertRows(QModelIndex(), count(), count() + static_cast<int>(walk.Found.size()) - 1);
        Entries.append(walk.Found);
        endInsertRows();
    }
    return walk.Unreadable;
}

int FileList::removeAt(int index) {
    if (index < 0 || index >= count())
        return -1;
    beginRemoveRows(QModelIndex(), index, index);
    forget(Entries.at(index));
    Entries.removeAt(index);
    endRemoveRows();
    if (index > 0)
        return index - 1;
    return Entries.isEmpty() ? -1 : 0;
}

int FileList::moveUp(int index) {
    if (index <= 0 || index >= count())
        return index;
    swapNeighbours(index, index - 1);
    return index - 1;
}

int FileList::moveDown(int index) {
    if (index < 0 || index >= count() - 1)
        return index;
    swapNeighbours(index, index + 1);
    return index + 1;
}

void FileList::swapNeighbours(int from, int to) {
    // A row moves before the row at the destination: one further when moving down.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    Entries.swapItemsAt(from, to);
    endMoveRows();
}

void FileList::clear() {
    assign(QStringList());
}

void FileList::assign(const QStringList& entries) {
    beginResetModel();
    Entries = entries;
    Counts.clear();
    for (const QString& entry : Entries)
        ++Counts[entry];
    endResetModel();
}

void FileList::forget(const QString& entry) {
    const auto it = Counts.find(entry);
    if (--it.value() == 0)
        Counts.erase(it);
}
