// Test entry: a QApplication on the offscreen platform, so that window tests
// run without a display, then every GoogleTest case. The tests and the
// programs they start speak the program's own language (its Japanese texts)
// whatever the developer's locale; a test of another language sets it itself.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        qunsetenv(name);
    qputenv("LC_ALL", "C.UTF-8");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ぷちぽろ"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
