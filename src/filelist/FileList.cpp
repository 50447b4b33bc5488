#include "filelist/FileList.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path NativePath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

} // namespace

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool HasTuneExtension(const QString& path) {
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = QStringView(name).mid(dot);
    return extension == u".ptcop" || extension == u".pttune";
}

// One run of `add`: the folders on the current walk stack, by canonical path,
// guard against links back to an ancestor.
class FileList::Walk {
public:
    Walk(FileList& list, bool onlyPtfiles) : List(list), OnlyPtfiles(onlyPtfiles) {}

    void folder(const QString& path) {
        std::error_code error;
        const fs::path native = NativePath(path);
        std::string canonical = fs::canonical(native, error).native();
        if (error || std::find(Ancestors.begin(), Ancestors.end(), canonical) != Ancestors.end())
            return;
        Ancestors.push_back(std::move(canonical));
        const QString prefix = path.endsWith(u'/') ? path : path + u'/';
        for (fs::directory_iterator it(native, error), end; !error && it != end;
             it.increment(error)) {
            // The entry's type comes from the enumeration; only links cost a
            // look at their target.
            std::error_code typeError;
            const QString entry = prefix + QFile::decodeName(it->path().filename().c_str());
            if (it->is_directory(typeError))
                folder(entry);
            else
                file(entry, it->is_regular_file(typeError));
        }
        Ancestors.pop_back();
    }

    void file(const QString& path, bool isRegularFile) {
        if (OnlyPtfiles && !HasTuneExtension(path))
            return;
        if (List.Folded.contains(path.toCaseFolded()))
            return;
        if (!isRegularFile)
            return;
        List.append(path);
    }

private:
    FileList& List;
    const bool OnlyPtfiles;
    std::vector<std::string> Ancestors;
};

void FileList::add(const QString& path, bool onlyPtfiles) {
    if (path.isEmpty())
        return;
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    std::error_code error;
    const fs::file_status status = fs::status(NativePath(absolute), error);
    Walk walk(*this, onlyPtfiles);
    if (fs::is_directory(status))
        walk.folder(absolute);
    else
        walk.file(absolute, fs::is_regular_file(status));
}

int FileList::removeAt(int index) {
    if (index < 0 || index >= count())
        return -1;
    forget(Entries.at(index));
    Entries.removeAt(index);
    if (index > 0)
        return index - 1;
    return Entries.isEmpty() ? -1 : 0;
}

int FileList::moveUp(int index) {
    if (index <= 0 || index >= count())
        return index;
    Entries.swapItemsAt(index, index - 1);
    return index - 1;
}

int FileList::moveDown(int index) {
    if (index < 0 || index >= count() - 1)
        return index;
    Entries.swapItemsAt(index, index + 1);
    return index + 1;
}

void FileList::clear() {
    Entries.clear();
    Folded.clear();
}

void FileList::assign(const QStringList& entries) {
    clear();
    for (const QString& entry : entries)
        append(entry);
}

void FileList::append(const QString& path) {
    Entries.append(path);
    ++Folded[path.toCaseFolded()];
}

void FileList::forget(const QString& entry) {
    const auto it = Folded.find(entry.toCaseFolded());
    if (--it.value() == 0)
        Folded.erase(it);
}
