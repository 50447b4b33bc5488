#include "filelist/FileList.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct FreeCString {
    void operator()(char* text) const { std::free(text); }
};
struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};

// `folderPrefix` (ending in "/") followed by the decoded entry name, built in
// one allocation.
QString JoinedPath(const QString& folderPrefix, const char* name) {
    QStringDecoder decode(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    const QByteArrayView bytes(name);
    QString path(folderPrefix.size() + decode.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar* end = std::copy(folderPrefix.cbegin(), folderPrefix.cend(), path.data());
    end = decode.appendToBuffer(end, bytes);
    path.truncate(end - path.constData());
    return path;
}

// The case-folded code point at `index` of `text`; moves `index` past it.
char32_t NextFolded(QStringView text, qsizetype& index) {
    char32_t c = text[index++].unicode();
    if (QChar::isHighSurrogate(c) && index < text.size() && text[index].isLowSurrogate())
        c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[index++].unicode());
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
    return QChar::toCaseFolded(c);
}

} // namespace

// FNV-1a over the folded code points.
FileList::CaseFolded::CaseFolded(const QString& entry) : Text(entry) {
    std::uint64_t h = 14695981039346656037ull;
    for (qsizetype i = 0; i < Text.size();)
        h = (h ^ NextFolded(Text, i)) * 1099511628211ull;
    Hash = static_cast<size_t>(h);
}

bool FileList::CaseFolded::operator==(const CaseFolded& other) const {
    if (Hash != other.Hash)
        return false;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < Text.size() && j < other.Text.size())
        if (NextFolded(Text, i) != NextFolded(other.Text, j))
            return false;
    return i == Text.size() && j == other.Text.size();
}

bool HasTuneExtension(const QString& path) {
    const QStringView name = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView extension = name.mid(dot);
    return extension == u".ptcop" || extension == u".pttune";
}

// One run of `add`. The folders on the current walk stack, by canonical path,
// guard against links back to an ancestor.
class FileList::Walk {
public:
    Walk(FileList& list, bool onlyPtfiles) : List(list), OnlyPtfiles(onlyPtfiles) {}

    // `native` is `path` in the file system's encoding.
    void folder(const QString& path, const QByteArray& native) {
        const std::unique_ptr<char, FreeCString> canonical(realpath(native.constData(), nullptr));
        if (!canonical ||
            std::find(Ancestors.begin(), Ancestors.end(), canonical.get()) != Ancestors.end())
            return;
        const std::unique_ptr<DIR, CloseDir> dir(opendir(native.constData()));
        if (!dir)
            return;
        Ancestors.emplace_back(canonical.get());
        const QString prefix = path.endsWith(u'/') ? path : path + u'/';
        const QByteArray nativePrefix = native.endsWith('/') ? native : native + '/';
        // Entries come in enumeration order, hidden ones included; their type
        // comes with them, so only links (and file systems that give no type)
        // cost a look at the target.
        while (const dirent* entry = readdir(dir.get())) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const QString entryPath = JoinedPath(prefix, entry->d_name);
            if (entry->d_type == DT_REG) {
                file(entryPath, true);
                continue;
            }
            const QByteArray entryNative = nativePrefix + entry->d_name;
            struct stat target;
            const bool exists =
                entry->d_type == DT_DIR || stat(entryNative.constData(), &target) == 0;
            if (entry->d_type == DT_DIR || (exists && S_ISDIR(target.st_mode)))
                folder(entryPath, entryNative);
            else
                file(entryPath, exists && S_ISREG(target.st_mode));
        }
        Ancestors.pop_back();
    }

    void file(const QString& path, bool isRegularFile) {
        if (OnlyPtfiles && !HasTuneExtension(path))
            return;
        const CaseFolded key(path);
        if (List.Folded.contains(key) || !isRegularFile)
            return;
        List.Entries.append(path);
        List.Folded.insert(key, 1);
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
    const QByteArray native = QFile::encodeName(absolute);
    struct stat target;
    const bool exists = stat(native.constData(), &target) == 0;
    Walk walk(*this, onlyPtfiles);
    if (exists && S_ISDIR(target.st_mode))
        walk.folder(absolute, native);
    else
        walk.file(absolute, exists && S_ISREG(target.st_mode));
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
    ++Folded[CaseFolded(path)];
}

void FileList::forget(const QString& entry) {
    const auto it = Folded.find(CaseFolded(entry));
    if (--it.value() == 0)
        Folded.erase(it);
}
