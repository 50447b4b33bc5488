// Every option of a settings section on its whole way: typed into the window,
// saved, read back by the store, loaded into a new window, turned into
// conversion options and given to the command line, under a locale that
// writes decimals with "." and one that writes them with ",".
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "CliRun.h"
#include "cli/CommandLine.h"
#include "common/NumberText.h"
#include "settings/OptionTable.h"
#include "settings/Settings.h"
#include "support/EncodeSupport.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "ui/uMain.h"

namespace {

// A value for every row that differs from its default.
SettingsFields ChangedValues(const QString& outputFolder) {
    // Starts from the defaults and overwrites them, so a setting added later keeps its default
    // here until it gets a line, and OptionRows then reports its key. The fractions 12.5, 2.25,
    // 1.5 and 0.75 are exact in binary and have at most two decimals, so they come back from text
    // unchanged and can be compared exactly.
    SettingsFields v;
    // List positions, not the quantities themselves: Channels 0, Hz 1 and Bps 0 are what the
    // explicit command line below gives as --channels 1, --rate 11025 and --bits 8.
    v.Channels = 0;
    v.Hz = 1;
    v.Bps = 0;
    v.VomitBufferSize = 4410;
    v.SleepTime = 16;
    v.Jobs = 3;
    v.ClearFileList = true;
    // Choice 2 is the length in seconds, so SpecifySecond goes with it as seconds:12.5, and the
    // loop count of 3 has no counterpart among the explicit arguments.
    v.Build = 2;
    v.BuildLoopTimes = 3;
    v.SpecifySecond = 12.5L;
    v.Fadeout = 2;
    v.FadeoutTime = 2.25L;
    v.FadeinTime = 1.5L;
    v.FadeoutLater = 0.75L;
    v.UseOutputDir = true;
    v.OutputDir = outputFolder;
    v.ChangeVolume = true;
    v.Volume = 40;
    v.UseSongName = true;
    v.OnlyPtfiles = false;
    v.SaveLog = true;
    v.ShowLog = true;
    v.ShowLogAborted = true;
    v.IfNoname = true;
    v.NonameStr = QStringLiteral("名無し");
    // Position 2 is Ogg Vorbis, so of the four quality values below it is VorbisQuality that
    // --quality=-1 can express.
    v.OutputFormat = 2;
    v.FlacLevel = 7;
    v.VorbisQuality = -1;
    v.OpusBitrate = 96;
    v.Mp3Quality = 0;
    v.LoopPoints = true;
    v.SplitLoop = true;
    v.WaveTags = true;
    return v;
}

// Turns a value into text that does not depend on the locale, so that values from the file, the
// window and ChangedValues can be compared and printed alike. 12.5 gives "12.5" under the comma
// locale too, and a bool gives "1" or "0".
QString Shown(const OptionValue& value) {
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            // The branches must be if constexpr: the lambda is compiled once for each type the
            // variant can hold, and QString::number has no form that takes a QString.
            if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, long double>)
                return FormatGeneral(v, u'.');
            else
                return QString::number(v);
        },
        value);
}

// Sets the row's control as a user does: a choice in a list, keys typed into
// a field (in the locale's decimal form), a click on a box or button.
void Enter(TfrmSorvMain& window, const OptionRow& row, const OptionValue& value) {
    // The casts below are unchecked and rest on row.kind agreeing with the class of the control.
    // std::get throws if the value holds another type than the kind calls for.
    QWidget* control = window.OptionControl(row);
    switch (row.kind) {
    case OptionKind::ListIndex: {
        auto* list = static_cast<QComboBox*>(control);
        list->setCurrentIndex(std::get<std::int32_t>(value));
        // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the
        // user, so the signal is sent by hand for handlers connected to it.
        Q_EMIT list->activated(list->currentIndex());
        break;
    }
    case OptionKind::Integer:
    case OptionKind::Seconds:
    case OptionKind::Text: {
        auto* field = static_cast<QLineEdit*>(control);
        // Typed keys go in at the cursor, so without this they would be mixed with the text the
        // field already shows.
        field->clear();
        QString text = Shown(value);
        // Limited to seconds, because a text such as the output folder may contain points of its
        // own. Under the comma locale 12.5 is typed as "12,5".
        if (row.kind == OptionKind::Seconds)
            text.replace(u'.', SystemDecimalSeparator());
        // Keys for what a keyboard types here, a paste for the rest.
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
            QTest::keyClicks(field, text);
        else
            field->insert(text);
        break;
    }
    case OptionKind::Check: {
        // A box that its rules keep closed (WAVEに曲名 for another format)
        // still holds a value that a section gives it.
        auto* box = static_cast<QCheckBox*>(control);
        // click() does nothing on a disabled box, hence setChecked there. On an open box a click
        // toggles, so it is sent only when the state differs from the wanted one.
        if (!box->isEnabled())
            box->setChecked(std::get<bool>(value));
        else if (box->isChecked() != std::get<bool>(value))
            box->click();
        break;
    }
    case OptionKind::Radio:
        // The value is the button's position among the group's child buttons. Showing counts in
        // the same order, so the two agree with each other, and they agree with the stored number
        // as long as the buttons are created in the order of their values.
        control->findChildren<QRadioButton*>().at(std::get<std::int32_t>(value))->click();
        break;
    case OptionKind::Percent:
        static_cast<QScrollBar*>(control)->setValue(std::get<std::int32_t>(value));
        break;
    }
}

// What the row's control shows, read back as a value.
OptionValue Showing(const TfrmSorvMain& window, const OptionRow& row) {
    // The reverse of Enter. Both must treat a kind the same way, or a round trip fails although
    // the program kept the value.
    QWidget* control = window.OptionControl(row);
    switch (row.kind) {
    case OptionKind::ListIndex:
        return std::int32_t{static_cast<QComboBox*>(control)->currentIndex()};
    case OptionKind::Integer:
        // Text that is no number becomes -999, a value ChangedValues never uses, so the comparison
        // fails with a readable difference instead of an exception. Seconds do the same.
        return ParseInteger(static_cast<QLineEdit*>(control)->text()).value_or(-999);
    case OptionKind::Seconds:
        return ReadFieldDecimal(static_cast<QLineEdit*>(control)->text()).value_or(-999);
    case OptionKind::Text:
        return static_cast<QLineEdit*>(control)->text();
    case OptionKind::Check:
        return static_cast<QCheckBox*>(control)->isChecked();
    case OptionKind::Radio: {
        const auto radios = control->findChildren<QRadioButton*>();
        for (int i = 0; i < radios.size(); ++i)
            if (radios[i]->isChecked())
                return std::int32_t{i};
        // No button is chosen. -1 is no valid position, so it cannot be taken for a choice.
        return std::int32_t{-1};
    }
    case OptionKind::Percent:
        return std::int32_t{static_cast<QScrollBar*>(control)->value()};
    }
    // Reached only for a kind that has no case above; it gives the variant's first alternative
    // with its default value.
    return {};
}

// The values above are the table's whole: each row's differs from its
// default, and each row that feeds the conversion options changes them.
TEST(OptionRows, EveryRowHasAChangedValueThatReachesTheConversionOptions) {
    // Nothing is written in this test, so the folder need not be a temporary one; it only has to
    // differ from the default.
    const SettingsFields changed = ChangedValues(QStringLiteral("/tmp"));
    for (const OptionRow& row : SectionOptionRows()) {
        SCOPED_TRACE(row.key);
        EXPECT_NE(Shown(ValueOf(changed, row)), Shown(ValueOf(SettingsFields{}, row)))
            << "ChangedValues keeps the default";
        // Rows without a toOptions function do not feed the conversion options, so for them the
        // check against the default is all there is.
        if (!row.toOptions)
            continue;
        // Fresh options for each row: with shared ones, the change made by an earlier row would
        // hide a later row that changes nothing.
        ConversionOptions options;
        // The value passes through HeldValue first, so what has to differ from the default options
        // is the value after it is held to its range, not the raw one.
        row.toOptions(HeldValue(row, ValueOf(changed, row)), options);
        EXPECT_NE(options, ConversionOptions{}) << "the value does not reach the options";
    }
}

// Runs its tests once per locale. Each test gets its own temporary folder and its own fake
// dialogs, and all windows that a test opens share those dialogs, so a check for no messages
// covers everything the test has done so far.
class OptionTable : public testing::TestWithParam<QLocale::Language> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that was not created.
        ASSERT_TRUE(Dir.isValid());
        QLocale::setDefault(QLocale(GetParam()));
    }
    // The default locale belongs to the whole process. Without the reset, tests that run after the
    // comma locale would inherit its separator.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QString IniPath() const { return Dir.filePath(QStringLiteral("puchiporo.ini")); }

    // The window is given the store's address and uses it at later Save and Load clicks, so the
    // store has to outlive the window. Callers declare the store first, which makes it the last to
    // be destroyed.
    std::unique_ptr<TfrmSorvMain> OpenWindow(TSettings& store) {
        auto window = std::make_unique<TfrmSorvMain>(Dialogs);
        window->UseSettings(&store);
        return window;
    }
    // Sends activated by hand as Enter does. It neither loads nor saves: the buttons do that for
    // the section chosen here.
    void Choose(TfrmSorvMain& window, int section) {
        window.comboSection->setCurrentIndex(section);
        Q_EMIT window.comboSection->activated(section);
    }
    // A new window on `store` with section 1 loaded by its button, which
    // says nothing.
    std::unique_ptr<TfrmSorvMain> WithSectionLoaded(TSettings& store) {
        // The returned window still refers to `store`, so the caller must keep it alive as long as
        // the window.
        auto window = OpenWindow(store);
        Choose(*window, 1);
        window->btnLoad->click();
        EXPECT_TRUE(Dialogs.messages.empty());
        return window;
    }

    QTemporaryDir Dir;
    FakeDialogs Dialogs;
};

// The options read from the window right after typing are the reference, `typed`. Four other
// routes must give the same: a new window that loaded section 1, the section read directly,
// --section=1, and explicit arguments on top of section 0.
TEST_P(OptionTable, EveryOptionAgreesFromTheWindowToTheFileAndBackAndToTheCommandLine) {
    const SettingsFields changed = ChangedValues(Dir.path());
    ConversionOptions typed;
    {
        // The block destroys the window and its store before the file is read again, so the values
        // compared below come from the file and not from objects still in memory.
        TSettings store(IniPath());
        const auto window = OpenWindow(store);
        for (const OptionRow& row : SectionOptionRows())
            Enter(*window, row, ValueOf(changed, row));
        // Read before Save, so the reference holds what was typed and nothing that saving might
        // alter.
        typed = window->ReadConversionOptions();
        // The check boxes reach the options, which the comparisons below trust.
        EXPECT_TRUE(typed.loopPoints && typed.splitLoop && typed.waveTags);
        Choose(*window, 1);
        window->btnSave->click();

        // Section 0: the initial values, but for those that the command line
        // cannot set: the wait, the loop count beside a length in seconds,
        // and the quality of the formats not chosen.
        window->btnInitClick();
        // Section 0 is the base for the explicit arguments further down. `typed` holds the wait of
        // 16, the loop count of 3, FLAC level 7, Opus bitrate 96 and MP3 quality 0, and with the
        // initial values left in place the final comparison would fail on these.
        for (const char* key :
             {"SleepTime", "BuildLoopTimes", "FlacLevel", "OpusBitrate", "Mp3Quality"})
            Enter(*window, OptionRowOf(key), ValueOf(changed, OptionRowOf(key)));
        Choose(*window, 0);
        window->btnSave->click();
    }
    EXPECT_TRUE(Dialogs.messages.empty());

    // A store apart from the one given to the window, so that reading the section here and loading
    // it there cannot influence each other.
    TSettings stored(IniPath());
    ASSERT_TRUE(stored.LoadSection(1));
    TSettings loadedStore(IniPath());
    const auto loaded = WithSectionLoaded(loadedStore);
    for (const OptionRow& row : SectionOptionRows()) {
        SCOPED_TRACE(row.key);
        // The file and the window are checked separately: a failure in the first points to saving
        // or reading the store, one in the second alone to loading the fields.
        EXPECT_EQ(Shown(ValueOf(stored, row)), Shown(ValueOf(changed, row))) << "in the file";
        EXPECT_EQ(Shown(Showing(*loaded, row)), Shown(ValueOf(changed, row))) << "loaded";
    }

    EXPECT_EQ(loaded->ReadConversionOptions(), typed);
    EXPECT_EQ(SectionConversionOptions(stored, SystemDecimalSeparator()), typed);

    const QString settings = QStringLiteral("--settings=") + IniPath();
    const CliParse fromSection = ParseCommandLine({settings, QStringLiteral("--section=1"), "a"},
                                                  QString(), 1, SystemDecimalSeparator());
    ASSERT_TRUE(fromSection.request) << fromSection.error.toStdString();
    EXPECT_EQ(fromSection.request->options, typed);
    // The file filter and the number of jobs are members of the request beside its options, so
    // comparing the options does not cover them. No -j is given, so the 3 has to come from the
    // section.
    EXPECT_EQ(fromSection.request->onlyPtfiles, changed.OnlyPtfiles);
    EXPECT_EQ(fromSection.request->jobs, changed.Jobs) << "the section's 並列数 is -j's default";

    // The same settings as ChangedValues, written as arguments. The decimals keep their point in
    // both runs, although the comma run passes "," as the system separator to the parser.
    const QStringList explicitArguments = {settings,
                                           "--section",
                                           "0",
                                           "--channels",
                                           "1",
                                           "--rate",
                                           "11025",
                                           "--bits",
                                           "8",
                                           "--chunk",
                                           "4410",
                                           "--length",
                                           "seconds:12.5",
                                           "--fade-out",
                                           "after:0.75:2.25",
                                           "--fade-in",
                                           "1.5",
                                           "--output-folder",
                                           Dir.path(),
                                           "--volume",
                                           "40",
                                           "--song-name",
                                           "--no-name-text",
                                           "名無し",
                                           "--format",
                                           "ogg",
                                           "--quality=-1",
                                           "--loop-points",
                                           "--split-loop",
                                           "--tags",
                                           "a"};
    // Every option of the table is given.
    for (const OptionRow& row : SectionOptionRows())
        EXPECT_TRUE(!row.cli.name ||
                    explicitArguments.contains(QStringLiteral("--") + row.cli.name))
            << "--" << row.cli.name << " is not given";
    // Both sources matter here: the arguments supply what they name and section 0 supplies the
    // five values set above, and together they must equal `typed`.
    const CliParse explicitOptions =
        ParseCommandLine(explicitArguments, QString(), 1, SystemDecimalSeparator());
    ASSERT_TRUE(explicitOptions.request) << explicitOptions.error.toStdString();
    EXPECT_EQ(explicitOptions.request->options, typed);
}

// A section saved under a locale with the other decimal separator loads with
// its values, in the window and through --section.
TEST_P(OptionTable, SectionSavedUnderTheOtherSeparatorLoadsWithItsValues) {
    // Saves under the opposite of the test's own locale: the Point run writes the file under the
    // comma locale, and the Comma run under the point locale.
    QLocale::setDefault(QLocale(GetParam() == QLocale::C ? QLocale::German : QLocale::C));
    const SettingsFields changed = ChangedValues(Dir.path());
    {
        TSettings store(IniPath());
        const auto window = OpenWindow(store);
        for (const OptionRow& row : SectionOptionRows())
            Enter(*window, row, ValueOf(changed, row));
        Choose(*window, 1);
        window->btnSave->click();
    }
    // Must come before the new window and store are made, so that the loading and the command line
    // both work under the test's own locale.
    QLocale::setDefault(QLocale(GetParam()));

    TSettings loadedStore(IniPath());
    const auto loaded = WithSectionLoaded(loadedStore);
    for (const OptionRow& row : SectionOptionRows()) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(Shown(Showing(*loaded, row)), Shown(ValueOf(changed, row)));
    }
    const CliParse fromSection =
        ParseCommandLine({QStringLiteral("--settings=") + IniPath(), "--section=1", "a"}, QString(),
                         1, SystemDecimalSeparator());
    ASSERT_TRUE(fromSection.request) << fromSection.error.toStdString();
    // The loaded window serves as the reference, since the loop above has just compared its fields
    // with the values typed under the other locale.
    EXPECT_EQ(fromSection.request->options, loaded->ReadConversionOptions());
}

// A seconds field typed in the locale's form and left, Save, Init, Load, in a
// new window and after Init: the program reads every text it wrote itself.
TEST_P(OptionTable, EditedFieldSavesAndLoadsWithoutAMessage) {
    // Puts a text into the form the current locale shows: "2.50" stays as it is with a point and
    // becomes "2,50" with a comma.
    const auto local = [](const char* text) {
        return QString::fromLatin1(text).replace(u'.', SystemDecimalSeparator());
    };
    // Both passes use the same file, so the second starts with the section that the first one
    // saved.
    for (const bool initFirst : {false, true}) {
        SCOPED_TRACE(initFirst ? "after Init" : "new window");
        TSettings store(IniPath());
        const auto window = OpenWindow(store);
        // The exit rule depends on a focus change, and focus events need an active window. The
        // other tests drive the controls directly and never show theirs.
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        if (initFirst)
            window->btnInitClick();
        // A hidden widget cannot hold the keyboard focus, so the page is turned before setFocus.
        window->TreeViewTabIndex(1);
        window->tfFadeInTime->setFocus();
        // With the old text selected the first key replaces it; otherwise "2.5" would be added to
        // what is there.
        window->tfFadeInTime->selectAll();
        QTest::keyClicks(window->tfFadeInTime, local("2.5"));
        // Changing the list from code leaves the focus in the field, so the exit rule has not run
        // yet when the button is clicked.
        Choose(*window, 0);
        // The click takes the focus from the field, whose exit rule runs first.
        QTest::mouseClick(window->btnSave, Qt::LeftButton);
        // The typed "2.5" has been rewritten with two decimals, which shows that the exit rule
        // ran.
        EXPECT_EQ(window->tfFadeInTime->text(), local("2.50"));
        // Init puts the initial value back into the field, so the 2.50 seen after Load must have
        // come from the file.
        window->btnInitClick();
        window->btnLoad->click();
        EXPECT_TRUE(Dialogs.messages.empty());
        EXPECT_EQ(window->tfFadeInTime->text(), local("2.50"));
        // These three were not typed in. They went through Save and Load with their initial values
        // and must return with the locale's separator.
        EXPECT_EQ(window->tfSecond->text(), local("0.01"));
        EXPECT_EQ(window->tfFadeoutTime->text(), local("0.01"));
        EXPECT_EQ(window->tfFadeoutLater->text(), local("0.00"));
        EXPECT_EQ(window->ReadConversionOptions().fadeInSeconds, 2.5L);
    }
}

// Whole numbers of a section outside their fields' ranges: the window shows
// them as stored, and the window's conversion, the section's and that of
// --section hold each to the nearest value that its field allows; the
// command line names every value it holds.
TEST_P(OptionTable, OutOfRangeSectionValuesConvertWithinTheirBounds) {
    using Of = std::int32_t (*)(const ConversionOptions&);
    // Lambdas without captures convert to plain function pointers, so each row of the table can
    // name the option it checks.
    const Of wait = [](const ConversionOptions& o) { return o.waitMs; };
    const Of chunk = [](const ConversionOptions& o) { return o.chunkFrames; };
    const Of loops = [](const ConversionOptions& o) { return o.loopCount; };
    const Of flac = [](const ConversionOptions& o) { return o.qualities.flacLevel; };
    const Of vorbis = [](const ConversionOptions& o) { return o.qualities.vorbisQuality; };
    const Of opus = [](const ConversionOptions& o) { return o.qualities.opusBitrate; };
    const Of mp3 = [](const ConversionOptions& o) { return o.qualities.mp3Quality; };
    // The order counts: the expected warnings are built by walking this table, while the program
    // lists the values in the order of its own rows. A case put in the wrong place fails the
    // comparison of the text although the numbers are right.
    const struct {
        int section;
        const char* key; // in the order of the table's rows
        // Text rather than a number, because it goes into the file as it stands; "$FF" tests a
        // spelling that a plain number could not carry.
        const char* stored;
        Of of;
        std::int32_t held;
    } cases[] = {
        {0, "VomitBufferSize", "9999999", chunk, MaxChunkFrames},
        {0, "SleepTime", "2147483647", wait, 60000},
        {0, "BuildLoopTimes", "-3", loops, 0},
        {0, "FlacLevel", "99", flac, 8},
        {0, "VorbisQuality", "-99", vorbis, -1},
        {0, "OpusBitrate", "-5", opus, 6},
        {0, "Mp3Quality", "-7", mp3, 0},
        {1, "VomitBufferSize", "-1", chunk, 0},
        {1, "SleepTime", "-2147483648", wait, 0},
        {1, "FlacLevel", "$FF", flac, 8},
        {1, "VorbisQuality", "11", vorbis, 10},
        {1, "OpusBitrate", "100000", opus, 512},
        {1, "Mp3Quality", "10", mp3, 9},
    };
    QByteArray ini;
    QString warnings[2];
    for (const int section : {0, 1}) {
        // Builds the file and the expected warnings from the same cases, so a new row in the table
        // extends both.
        ini += "[Build" + QByteArray::number(section) + "]\r\nBuild=1\r\n";
        QStringList held;
        for (const auto& c : cases)
            if (c.section == section) {
                ini += QByteArray(c.key) + '=' + c.stored + "\r\n";
                // Names the number as ParseInteger reads it, not the stored spelling, then the
                // bound: FlacLevel stored as 99 gives "FlacLevel 99 → 8".
                held << QStringLiteral("%1 %2 → %3")
                            .arg(QLatin1String(c.key))
                            .arg(*ParseInteger(QLatin1String(c.stored)))
                            .arg(c.held);
            }
        warnings[section] = QStringLiteral("--section %1: 範囲外の値は範囲内の最も近い値で"
                                           "変換します（%2）。")
                                .arg(section)
                                .arg(held.join(QStringLiteral("、")));
    }
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini);
    // Closing writes out what is still buffered; the stores opened below read the file by its
    // path.
    file.close();

    TSettings store(IniPath());
    // One window loads both sections in turn, so the values of section 1 have to replace those of
    // section 0 in the fields.
    const auto window = OpenWindow(store);
    for (const int section : {0, 1}) {
        SCOPED_TRACE(section);
        Choose(*window, section);
        window->btnLoad->click();
        const ConversionOptions fromWindow = window->ReadConversionOptions();
        TSettings stored(IniPath());
        ASSERT_TRUE(stored.LoadSection(section));
        const ConversionOptions fromSection =
            SectionConversionOptions(stored, SystemDecimalSeparator());
        const CliParse parse = ParseCommandLine({QStringLiteral("--settings=") + IniPath(),
                                                 QStringLiteral("--section=%1").arg(section), "a"},
                                                QString(), 1, SystemDecimalSeparator());
        ASSERT_TRUE(parse.request) << parse.error.toStdString();
        // Compares the whole text, so a value missing, named twice or named without need fails as
        // well as a wrong bound.
        EXPECT_EQ(parse.request->warning, warnings[section]);
        for (const auto& c : cases) {
            if (c.section != section)
                continue;
            SCOPED_TRACE(c.key);
            // The cast is unchecked: a key added to the cases must belong to a row whose control
            // is a line edit.
            const auto* field = static_cast<QLineEdit*>(window->OptionControl(OptionRowOf(c.key)));
            // The field keeps the number of the file, for example 99, while the options read from
            // the same window hold 8. Limiting happens on the way to the options, not when the
            // section is loaded.
            EXPECT_EQ(field->text(), QString::number(*ParseInteger(QLatin1String(c.stored))))
                << "loaded as stored";
            EXPECT_EQ(c.of(fromWindow), c.held) << "the window";
            EXPECT_EQ(c.of(fromSection), c.held) << "the section";
            EXPECT_EQ(c.of(parse.request->options), c.held) << "--section";
        }
    }
    EXPECT_TRUE(Dialogs.messages.empty());

    // What an option sets instead is not held, and not named.
    const CliParse overridden =
        ParseCommandLine({QStringLiteral("--settings=") + IniPath(), "--section=0", "--chunk=100",
                          "--format=flac", "--quality=3", "a"},
                         QString(), 1, SystemDecimalSeparator());
    ASSERT_TRUE(overridden.request) << overridden.error.toStdString();
    // --chunk replaces the stored 9999999, and --quality with --format=flac replaces the FLAC
    // level of 99, so both drop out. The qualities of formats not chosen are still named, because
    // the options hold them too.
    EXPECT_EQ(overridden.request->warning,
              QStringLiteral("--section 0: 範囲外の値は範囲内の最も近い値で変換します（SleepTime "
                             "2147483647 → 60000、BuildLoopTimes -3 → 0、VorbisQuality -99 → "
                             "-1、OpusBitrate -5 → 6、Mp3Quality -7 → 0）。"));
    // Without a section there is no stored value to limit, so the warning stays empty.
    const CliParse inRange = ParseCommandLine({"--chunk=100", "a"}, QString(), 1, u'.');
    ASSERT_TRUE(inRange.request);
    EXPECT_TRUE(inRange.request->warning.isEmpty());
}

// A suite apart from OptionTable, because that one is parameterised by locale and TEST_F cannot
// share its class with TEST_P.
class SectionValuesCli : public CliFixture {};

// A quality that no encoder takes, in a section: the tune is converted at the
// nearest one, and one warning line says so.
TEST_F(SectionValuesCli, QualityOutOfRangeConvertsAtItsBoundWithAWarning) {
    const QString settings = Path("puchiporo.ini");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Format 1 is FLAC, which is why the result is looked for as a.flac.
    file.write("[Build0]\r\nOutputFormat=1\r\nFlacLevel=99\r\n");
    // The program runs as another process and sees only what has been written to the file, so it
    // is closed before the run.
    file.close();
    const QString tune = Tune("a.ptcop", 1);

    // Without -o the result lands beside the tune. The -q does not silence the warning, which the
    // exact comparison of the error output below relies on.
    const CliRun run = RunCli({"--settings", settings, "--section", "0", "-q", tune});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QStringLiteral("puchiporo-cli: --section 0: 範囲外の値は範囲内の最も近い値で"
                                      "変換します（FlacLevel 99 → 8）。\n"));
    // With -t flac decodes the file without writing anything and ends with a status other than 0
    // if that fails, so this shows that the file is complete and not merely present.
    const ToolRun test = RunTool("flac", {"-t", "-s", Path("a.flac")});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
}

// Runs each TEST_P of OptionTable under both locales. A test added to that suite is covered
// without a change here.
INSTANTIATE_TEST_SUITE_P(Locales, OptionTable, testing::Values(QLocale::C, QLocale::German),
                         [](const testing::TestParamInfo<QLocale::Language>& info) {
                             // The returned text becomes the end of the test's name, so it must be
                             // unique and may hold only letters, digits and underscores. It has to
                             // be extended if a third locale is added, since anything but C is
                             // called "Comma".
                             return info.param == QLocale::C ? "Point" : "Comma";
                         });

} // namespace
