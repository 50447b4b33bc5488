/*
 * Works out the folder and name of a render's output, and finds a name that is still free on the
 * disk. OutputNameFor splits the result into folder, base name and extension, taken from the
 * output path if one is given, else from OutputFolderFor and OutputBaseName; PartOutputName can
 * then mark an intro or loop file. FreeOutputFileName joins the pieces through NumberedName until
 * IsTakenName finds nothing there. No file is created here, so a name found free may be taken
 * before it is used.
 */
#include "convert/OutputNaming.h"

#include <QFile>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>
#include <sys/stat.h>

#include "common/Common.h"
#include "common/TextLines.h"

QString DecodeTuneName(const char* name) {
    return name ? DecodeText(QByteArrayView(name)) : QString();
}

bool IsUsableTuneName(const QString& name, const QString& extension) {
    static const QString forbidden = QStringLiteral("<>:/?*\"\\|");
    // The limit counts encoded bytes, not characters: in UTF-8 a kana takes three, so a name far
    // shorter than NAME_MAX characters can still be too long.
    if (name.isEmpty() || name.startsWith(u'.') ||
        QFile::encodeName(name + extension).size() > NAME_MAX)
        return false;
    for (const QChar c : name)
        if (forbidden.contains(c))
            return false;
    return true;
}

bool NameNeedsTuneName(const NamingOptions& options) {
    return options.useSongName && options.outputFile.isEmpty();
}

QString TuneTitle(const QString& tuneName, const NamingOptions& options) {
    return options.ifNoname && tuneName == options.nonameText ? QString() : tuneName;
}

QString OutputFolderFor(const QString& sourcePath, const NamingOptions& options) {
    // Without a "/" lastIndexOf gives -1, so left(0) yields the empty folder; otherwise the + 1
    // keeps the slash.
    const auto folderOf = [](const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); };
    QString folder = !options.outputFile.isEmpty() ? folderOf(options.outputFile)
                     : options.useOutputFolder     ? options.outputFolder
                                                   : folderOf(sourcePath);
    // An empty folder must stay empty: a "/" added to it would turn the current folder into the
    // root.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

namespace {

// What of a tune's name a file name shows: control characters (a line break,
// a tab, an escape) and the marks that turn the direction of text (which
// make "gnp.exe.wav" of "wav.exe.png") become "_", as messages escape them.
QString VisibleFileName(QString name) {
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        if (IsControlCharacter(c) || u == 0x061C || u == 0x200E || u == 0x200F ||
            (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            c = u'_';
    }
    return name;
}

} // namespace

QString OutputBaseName(const QString& sourcePath, const QString& tuneName,
                       const NamingOptions& options) {
    // Usability is judged on the cleaned name, the one that reaches the disk, while the "no name"
    // text is compared with the name as the tune holds it.
    const QString visible = VisibleFileName(tuneName);
    if (options.useSongName && IsUsableTuneName(visible, options.extension) &&
        !TuneTitle(tuneName, options).isEmpty())
        return visible;
    const QString fileName = FileNamePart(sourcePath);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

OutputName OutputNameFor(const QString& sourcePath, const QString& tuneName,
                         const NamingOptions& options) {
    const QString folder = OutputFolderFor(sourcePath, options);
    if (options.outputFile.isEmpty())
        return {folder, OutputBaseName(sourcePath, tuneName, options), options.extension};
    const QString fileName = FileNamePart(options.outputFile);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Covers both no dot (-1) and a leading one (0): ".wav" is all base name, with no extension.
    // Otherwise the extension keeps its dot, so the two parts join up to the given name again.
    if (dot <= 0)
        return {folder, fileName, {}};
    return {folder, fileName.left(dot), fileName.mid(dot)};
}

OutputName PartOutputName(const OutputName& whole, OutputPart part) {
    switch (part) {
    case OutputPart::Whole:
        break;
    case OutputPart::Intro:
        return {whole.folder, whole.baseName + QStringLiteral(" (intro)"), whole.extension};
    case OutputPart::Loop:
        return {whole.folder, whole.baseName + QStringLiteral(" (loop)"), whole.extension};
    }
    return whole;
}

QString NumberedName(const QString& baseName, int number, const QString& extension) {
    // Both values go into one arg call, so a "%1" inside an extension from the user's path is not
    // taken for a place marker.
    const QString suffix =
        number == 0 ? extension : QStringLiteral(" (%1)%2").arg(QString::number(number), extension);
    // The suffix is measured first because it is never shortened: with a NAME_MAX of 255, ".wav"
    // leaves 251 bytes and " (1).wav" leaves 247.
    const qsizetype room = NAME_MAX - QFile::encodeName(suffix).size();
    if (QFile::encodeName(baseName).size() <= room)
        return baseName + suffix;
    // The longest start of the base name that ends between two characters
    // (a letter with its marks, a surrogate pair) and leaves room for the rest.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, baseName);
    qsizetype fits = 0;
    qsizetype bytes = 0;
    // toNextBoundary gives -1 at the end, which stops the loop. With room for 247 bytes and
    // three-byte characters, 82 fit (246 bytes) and the 83rd breaks off, leaving `fits` after the
    // 82nd.
    for (qsizetype from = 0, to; (to = characters.toNextBoundary()) > 0; from = to) {
        bytes += QFile::encodeName(baseName.sliced(from, to - from)).size();
        if (bytes > room)
            break;
        fits = to;
    }
    return baseName.left(fits) + suffix;
}

bool IsTakenName(const QString& path) {
    struct stat entry;
    // lstat looks at a link itself, so one that leads nowhere still counts as taken. Any failure
    // of the call reads as free, not just a missing entry.
    return lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

QString FreeOutputFileName(const QString& folder, const QString& baseName, int* nextNumber,
                           const QString& extension) {
    QString candidate = NumberedName(baseName, 0, extension);
    // The plain name is tried first whatever `nextNumber` says; n is the number to try after it,
    // and at least 1 because 0 means the plain name.
    int n = nextNumber ? std::max(*nextNumber, 1) : 1;
    // n runs one ahead of the candidate: if "base.wav" and "base (1).wav" exist, the loop ends
    // with "base (2).wav" and n = 3, which is what the caller gets back.
    for (; IsTakenName(folder + candidate); ++n)
        candidate = NumberedName(baseName, n, extension);
    if (nextNumber)
        *nextNumber = n;
    return candidate;
}
