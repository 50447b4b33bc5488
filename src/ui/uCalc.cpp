/*
 * Builds a fixed-size form of six fields and works out a play time when Enter is pressed in one of
 * them. The dialog filters the fields' key events; Enter makes tfLastMeasKeyDown rewrite every
 * field through CheckRange, read the fields back, call PlayTimeSeconds and fill the result panel.
 * The fields' texts are the only store of the input, so the formula must read them after that
 * rewriting, not before.
 */
#include "ui/uCalc.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/NumberText.h"
#include "common/Translation.h"
#include "convert/PlayTime.h"

namespace {

// The most characters the user may type into a field. Text that the program
// writes is never cut: the field's length limit grows to hold it, and shrinks
// back as the user shortens the text.
constexpr const char* kTypingLimit = "typingLimit";

// The limit becomes the larger of the typing limit and `length`. With a typing limit of 3, a
// written "2147483647" sets it to 10; deleting down to five characters lowers it to 5, and it
// never falls below 3.
void FitLengthLimit(QLineEdit* field, qsizetype length) {
    field->setMaxLength(
        static_cast<int>(std::max<qsizetype>(field->property(kTypingLimit).toInt(), length)));
}

// The limit must be raised before the text is set, because QLineEdit cuts a text longer than its
// maximum length.
void WriteField(QLineEdit* field, const QString& text) {
    FitLengthLimit(field, text.size());
    field->setText(text);
}

constexpr long double kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr long double kInt32Min = std::numeric_limits<std::int32_t>::min();

// The field's text as a whole number; CheckRange keeps it one.
std::int32_t IntegerOf(const QLineEdit* field) {
    return ParseInteger(field->text()).value_or(0);
}

} // namespace

TfrmCalc::TfrmCalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCalc"));
    setWindowTitle(Translate("TfrmCalc", "時間計算マシ～ン"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(336, 304);
    setBackgroundRole(QPalette::Button);
    QFont design(QStringLiteral("ＭＳ ゴシック"));
    design.setPixelSize(19);
    setFont(design);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);

    pnlResult = new QLabel(this);
    pnlResult->setObjectName(QStringLiteral("pnlResult"));
    pnlResult->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlResult->setAlignment(Qt::AlignCenter);
    pnlResult->setFixedHeight(31);
    column->addWidget(pnlResult);

    auto* rows = new QGridLayout;
    rows->setContentsMargins(12, 4, 12, 0);
    rows->setVerticalSpacing(4);
    const auto row = [&](int index, QLabel*& label, const char* labelName, const QString& caption,
                         QLineEdit*& field, const char* fieldName, int limit) {
        label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(labelName));
        field = new QLineEdit(this);
        field->setObjectName(QLatin1String(fieldName));
        field->setProperty(kTypingLimit, limit);
        field->setMaxLength(limit);
        // textEdited fires for the user's edits only, not for setText, so program writes have to
        // fit the limit themselves, in WriteField.
        connect(field, &QLineEdit::textEdited, field,
                [field](const QString& text) { FitLengthLimit(field, text.size()); });
        field->setFixedWidth(110);
        field->installEventFilter(this);
        rows->addWidget(label, index, 0);
        rows->addWidget(field, index, 1, Qt::AlignRight);
    };
    row(0, txt1, "txt1", Translate("TfrmCalc", "合計小節:"), tfLastMeas, "tfLastMeas", 3);
    row(1, txt2, "txt2", Translate("TfrmCalc", "ループ開始小節:"), tfRepeatMeas, "tfRepeatMeas", 3);
    row(2, txt3, "txt3", Translate("TfrmCalc", "ループ回数:"), tfLoopTimes, "tfLoopTimes", 3);
    row(3, txt4, "txt4", Translate("TfrmCalc", "拍子:"), tfBeats, "tfBeats", 2);
    row(4, txt5, "txt5", Translate("TfrmCalc", "テンポ:"), tfTempo, "tfTempo", 3);
    row(5, txt6, "txt6", Translate("TfrmCalc", "フェードアウト秒:"), tfFadeoutTime, "tfFadeoutTime",
        7);
    column->addLayout(rows);

    Label1 = new QLabel(Translate("TfrmCalc", "* 値を入力して Enter で確定"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setContentsMargins(12, 0, 12, 0);
    column->addWidget(Label1);
    column->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    btnClose = new QPushButton(Translate("TfrmCalc", "閉じる(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnInit = new QPushButton(Translate("TfrmCalc", "リセット(&R)"), this);
    btnInit->setObjectName(QStringLiteral("btnInit"));
    for (QPushButton* b : {btnClose, btnInit}) {
        // Enter in a field computes; it must not press a button.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }
    buttons->addWidget(btnClose);
    buttons->addStretch();
    buttons->addWidget(btnInit);
    column->addLayout(buttons);

    setTabOrder(tfLastMeas, tfRepeatMeas);
    setTabOrder(tfRepeatMeas, tfLoopTimes);
    setTabOrder(tfLoopTimes, tfBeats);
    setTabOrder(tfBeats, tfTempo);
    setTabOrder(tfTempo, tfFadeoutTime);
    setTabOrder(tfFadeoutTime, btnClose);
    setTabOrder(btnClose, btnInit);

    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(btnInit, &QPushButton::clicked, this, [this] { Init(); });
    // Init writes to all six fields and the result panel, so it runs once they exist.
    Init();
}

void TfrmCalc::Init() {
    WriteField(tfLastMeas, QStringLiteral("1"));
    WriteField(tfRepeatMeas, QStringLiteral("0"));
    WriteField(tfLoopTimes, QStringLiteral("0"));
    WriteField(tfBeats, QStringLiteral("4"));
    WriteField(tfTempo, QStringLiteral("120"));
    WriteField(tfFadeoutTime, FieldDecimalText(0));
    pnlResult->setText(Translate("TfrmCalc", "ここに計算結果が表示されます。"));
}

// The bounds are applied before rounding up. For the tempo, 20 to 600, "120.3" becomes 121, "5"
// becomes 20 and "700" becomes 600. Equal bounds leave the top open: with 1 and 1, "0" becomes 1
// but "250" stays 250.
void TfrmCalc::CheckRange(QLineEdit* field, bool isInteger, long double lower, long double upper) {
    long double value = lower;
    if (const auto parsed = ReadFieldDecimal(field->text())) {
        value = std::max(*parsed, lower);
        if (lower < upper)
            value = std::min(value, upper);
    }
    if (isInteger) {
        // Exponent notation reaches beyond 32 bits ("9e9"); such a value is
        // held at the 32-bit limit so that the formula stays in range.
        value = std::clamp(std::ceil(value), kInt32Min, kInt32Max);
        WriteField(field, QString::number(static_cast<std::int32_t>(value)));
    } else {
        WriteField(field, FieldDecimalText(value));
    }
}

// `sender` only decides which text gets selected at the end; the same six fields are checked and
// read whichever one Enter came from.
void TfrmCalc::tfLastMeasKeyDown(QLineEdit* sender, int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    CheckRange(tfLastMeas, true, 1, 1);
    CheckRange(tfRepeatMeas, true, 0, 0);
    CheckRange(tfLoopTimes, true, 0, 0);
    CheckRange(tfBeats, true, 1, 15);
    CheckRange(tfTempo, true, 20, 600);
    // A billion seconds: far beyond any tune, and finite in the formula.
    CheckRange(tfFadeoutTime, false, 0, 1e9L);

    const std::int32_t last = IntegerOf(tfLastMeas);
    std::int32_t repeat = IntegerOf(tfRepeatMeas);
    // The loop may start no later than the measure before the last. With 10 measures a start of 8
    // or 9 stays and 12 becomes 9. CheckRange has made `last` at least 1, so `repeat` cannot turn
    // negative here. The sum is taken in 64 bits because `repeat` may be the 32-bit maximum.
    if (std::int64_t{last} < std::int64_t{repeat} + 2) {
        repeat = last - 1;
        WriteField(tfRepeatMeas, QString::number(repeat));
    }
    const std::int32_t beats = IntegerOf(tfBeats);
    const auto tempo = static_cast<float>(IntegerOf(tfTempo));
    const std::int32_t loops = IntegerOf(tfLoopTimes);

    const float seconds = PlayTimeSeconds(last, repeat, loops, beats, tempo);
    // Read back from the field, so the sum uses the fade-out as rewritten there, not as first
    // typed.
    const auto fadeout = static_cast<float>(ReadFieldDecimal(tfFadeoutTime->text()).value_or(0));
    const float total = fadeout + seconds;
    // Any started minute counts: 120 seconds give 2, 121 give 3. The clamp comes before the cast
    // because converting an out-of-range floating value to a 32-bit integer is undefined.
    const long double minutes =
        std::clamp(std::ceil(static_cast<long double>(total) / 60), kInt32Min, kInt32Max);
    pnlResult->setText(
        Translate("TfrmCalc", "%1秒（約%2分）")
            .arg(FieldDecimalText(total), QString::number(static_cast<std::int32_t>(minutes))));

    // With its text selected, the field is ready for the next value to be typed over the old one.
    if (sender && sender == focusWidget())
        sender->selectAll();
}

void TfrmCalc::btnCloseClick() {
    hide();
}

// QDialog sends both Esc and its close event here; the base version is not called, so hiding is
// all that happens.
void TfrmCalc::reject() {
    btnCloseClick();
}

// Sees a key before the field does. The key is not consumed, so typing works as usual and Enter
// travels on to the field and perhaps the dialog, which is why the buttons must not be
// auto-default.
bool TfrmCalc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (auto* field = qobject_cast<QLineEdit*>(watched)) {
            auto* key = static_cast<QKeyEvent*>(event);
            tfLastMeasKeyDown(field, key->key(), key->modifiers());
        }
    }
    return QDialog::eventFilter(watched, event);
}
