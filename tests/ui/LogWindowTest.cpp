// The log window: centred on the main window each time it shows, its memo
// filling it at any size.
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/uLog.h"

namespace {

TEST(LogWindow, ShowsCentredOnItsOwnerWithTheMemoFillingIt) {
    QDialog owner;
    owner.setGeometry(100, 80, 700, 500);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    TfrmLog log(&owner);
    for (const QSize size : {QSize(488, 387), QSize(600, 300)}) {
        log.resize(size);
        log.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&log));
        EXPECT_LE((log.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
                  2);
        EXPECT_EQ(log.taLog->geometry(), log.rect());
        log.hide();
        owner.move(owner.pos() + QPoint(40, 30));
    }
}

// A close box and a maximise button, never a minimise button: the window is
// modal, and a minimised one would hide the program.
TEST(LogWindow, HasNoMinimiseButton) {
    const TfrmLog log;
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                    Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    EXPECT_EQ(log.windowFlags() & buttons,
              Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
}

} // namespace
