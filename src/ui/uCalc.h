// The play-time calculator: a small tool window beside the main window in
// which the user types a tune's measures, loops, beat, tempo and fade-out and
// reads the play time in seconds and rounded-up minutes. It is hidden, never
// destroyed, when closed, so its fields keep their values for the next time.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCalc : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCalc(QWidget* parent = nullptr);

    QLabel* pnlResult = nullptr;
    QLabel* txt1 = nullptr;
    QLineEdit* tfLastMeas = nullptr;
    QLabel* txt2 = nullptr;
    QLineEdit* tfRepeatMeas = nullptr;
    QLabel* txt3 = nullptr;
    QLineEdit* tfLoopTimes = nullptr;
    QLabel* txt4 = nullptr;
    QLineEdit* tfBeats = nullptr;
    QLabel* txt5 = nullptr;
    QLineEdit* tfTempo = nullptr;
    QLabel* txt6 = nullptr;
    QLineEdit* tfFadeoutTime = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnInit = nullptr;

    // The default values and the prompt in the result panel.
    void Init();
    // Brings one field's text into [lower, upper] and writes it back: an
    // integer field as the smallest whole number not below the value, a
    // decimal field with two decimals. Text that is no number becomes
    // `lower`. An upper bound not above the lower one means none.
    void CheckRange(QLineEdit* field, bool isInteger, long double lower, long double upper);
    // Enter in any of the six fields: every field into range, then the
    // result. Other keys pass.
    void tfLastMeasKeyDown(QLineEdit* sender, int key, Qt::KeyboardModifiers shift);
    void btnCloseClick();

    // Esc and the close box hide the window as the close button does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
