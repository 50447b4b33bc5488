// Test entry: a QApplication on the offscreen platform, so that window tests
// run without a display, then every GoogleTest case.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ぷちぽろ"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
