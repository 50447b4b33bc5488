// The language of puchiporo-cli and puchiporo-maketune, chosen by the locale
// of their environment: English under an English locale, the Japanese texts
// under any other (puchiporo-cli) and the English ones but under a Japanese
// locale (the tune maker, whose texts are written in English).
#include <QRegularExpression>

#include "CliRun.h"

namespace {

class Language : public CliFixture {};

// The environment of the tests (C.UTF-8) with the locale's variables as given.
QProcessEnvironment LocaleEnvironment(const QStringList& settings) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    return environment;
}

// Whether `text` has a Japanese letter or bracket (the test's folder may).
bool HasJapanese(const QString& text) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\p{Han}\\p{Hiragana}\\p{Katakana}「」]"));
    return text.contains(japanese);
}

// Under each locale: the first line of the help; a failure with the system's
// reason (a log that cannot be written); a line of the log; the tune maker's
// help.
TEST_F(Language, LocaleChoosesTheTextsOfTheHelpTheMessagesAndTheLog) {
    struct Case {
        const char* what;
        QStringList settings;
        bool english; // puchiporo-cli
        bool tuneMakerInJapanese;
    };
    const Case cases[] = {
        {"en_US", {"LANG=en_US.UTF-8"}, true, false},
        {"ja_JP", {"LANG=ja_JP.UTF-8"}, false, true},
        {"C", {"LANG=C"}, false, false},
        {"LC_ALL before LANG", {"LC_ALL=C", "LANG=en_US.UTF-8"}, false, false},
        {"LC_MESSAGES before LANG", {"LC_MESSAGES=en_US.UTF-8", "LANG=ja_JP.UTF-8"}, true, false},
    };
    const QString missing = Path("missing.ptcop");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QProcessEnvironment environment = LocaleEnvironment(c.settings);

        const CliRun help = RunCli({"--help"}, environment);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.out.section(u'\n', 0, 0),
                  c.english ? "Usage: puchiporo-cli [OPTION]... TUNE-OR-FOLDER..."
                            : "使い方: puchiporo-cli [オプション] 曲ファイルまたはフォルダ ...");

        const QString unwritable = Path("no folder/cli.log");
        const CliRun failed = RunCli({"--log", unwritable, missing}, environment);
        EXPECT_EQ(failed.exitCode, 1);
        const QString failure = failed.err.trimmed().section(u'\n', -1);
        const QString words = c.english ? "puchiporo-cli: cannot write the log file %1: "
                                        : "puchiporo-cli: ログを出力できませんでした。%1: ";
        EXPECT_TRUE(failure.startsWith(words.arg(unwritable))) << failure.toStdString();
        EXPECT_GT(failure.size(), words.arg(unwritable).size()) << "no reason given";

        const QString log = Path("cli.log");
        EXPECT_EQ(RunCli({"--log", log, missing}, environment).exitCode, 1);
        const QString line = LogLines(log).filter(missing).value(0);
        if (c.english)
            EXPECT_FALSE(HasJapanese(QString(line).remove(missing))) << line.toStdString();
        else
            EXPECT_EQ(line, "「" + missing +
                                "」が見つからなかったため、このファイルをスキップしました。");

        QProcess maketune;
        maketune.setProcessEnvironment(environment);
        maketune.start(QCoreApplication::applicationDirPath() + "/puchiporo-maketune", {"--help"});
        ASSERT_TRUE(maketune.waitForFinished(30000));
        const QString description =
            QString::fromUtf8(maketune.readAllStandardOutput()).section(u'\n', 1, 1);
        EXPECT_EQ(
            description,
            c.tuneMakerInJapanese
                ? "代わりの合成ライブラリが読む曲を書き出します。指定したテンポ、1 小節の拍数、"
                : "Writes a tune for the stand-in synthesizer library: a beat grid of the "
                  "given tempo,");
    }
}

} // namespace
