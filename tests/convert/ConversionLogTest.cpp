// The conversion log: its file beside the executable, CR LF lines in UTF-8,
// written over any earlier log.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/Common.h"
#include "common/TextLines.h"
#include "support/QtPrinters.h"

namespace {

// An unreadable or missing file yields an empty array, which fails a comparison with non-empty
// expected bytes. The open leaves out QIODevice::Text, so CR LF pairs arrive unchanged.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ConversionLog, LogFileIsTheExecutablePathWithAnotherExtension) {
    EXPECT_EQ(PathWithExtension("/opt/app/puchiporo", ".log"), "/opt/app/puchiporo.log");
    EXPECT_EQ(PathWithExtension("/opt/app/puchiporo.bin", ".log"), "/opt/app/puchiporo.log");
    // This dot belongs to the folder. Cutting at the last dot of the whole path would give
    // "/opt/app.log".
    EXPECT_EQ(PathWithExtension("/opt/app.d/puchiporo", ".log"), "/opt/app.d/puchiporo.log");
}

TEST(ConversionLog, SavesCrLfLinesInUtf8OverTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("puchiporo.log");
    QString error;
    // Had the second write appended, these three lines would still stand before the two new ones
    // and the byte comparison would fail.
    ASSERT_TRUE(
        WriteCrLfLines(path, {"an earlier, longer batch", "with more lines", "than now"}, error));
    const QStringList lines = {"「/music/a.ptcop」のビルド .. 1.25秒", "変換を中止しました。"};
    ASSERT_TRUE(WriteCrLfLines(path, lines, error));
    const QByteArray expected = (lines[0] + "\r\n" + lines[1] + "\r\n").toUtf8();
    EXPECT_EQ(ReadAll(path), expected);
}

TEST(ConversionLog, ReportsALogFileThatCannotBeCreated) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder that already has the log's name blocks the open for writing even when the tests run
    // as root, which permission bits would not.
    ASSERT_TRUE(QDir(dir.path()).mkdir("puchiporo.log"));
    QString error;
    EXPECT_FALSE(WriteCrLfLines(dir.filePath("puchiporo.log"), {"line"}, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
