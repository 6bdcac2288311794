#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QtTest>

// Test fixtures: every test process runs with its own HOME and XDG folders so
// that tests never touch the real user's settings, profiles or logs.
namespace PalimorTest {

// Exit status that CTest reports as "skipped".
constexpr int SkipReturnCode = 77;

// Points HOME and the XDG folders at a fresh temporary folder (kept until the
// process ends) and chooses the Qt platform. Returns false when the test needs
// an X server and none is available.
bool prepareEnvironment();

// Under X, gives the focus back to the program's window when one of its
// dialogs closes, as a window manager does (the test servers run none).
void followWindowManagerFocus();

// Makes the edition object, which the libraries read their names from
// (tests linked with the program's libraries call it before they run).
void installEdition();

// The temporary home folder of this test process.
QString homeDir();

// A test's wait for the program, stretched by PALIMOR_TEST_WAIT_FACTOR where
// everything runs slower (sanitizer builds set it).
inline int waitMs(int milliseconds)
{
    static const int factor = qMax(1, qEnvironmentVariableIntValue("PALIMOR_TEST_WAIT_FACTOR"));
    return milliseconds * factor;
}

// Folder of the staged application tree (build/stage).
inline QString stageDir()
{
#ifdef PALIMOR_STAGE_DIR
    return QStringLiteral(PALIMOR_STAGE_DIR);
#else
    return QString();
#endif
}

// Folder of checked-in test data given to the test target, or empty.
inline QString dataDir()
{
#ifdef PALIMOR_TEST_DATA_DIR
    return QStringLiteral(PALIMOR_TEST_DATA_DIR);
#else
    return QString();
#endif
}

}

#ifdef PALIMOR_TEST_WITH_EDITION
#define PALIMOR_TEST_INSTALL_EDITION PalimorTest::installEdition();
#else
#define PALIMOR_TEST_INSTALL_EDITION
#endif

#define PALIMOR_TEST_MAIN_IMPL(AppClass, TestObject)                               \
    int main(int argc, char* argv[])                                               \
    {                                                                              \
        if (!PalimorTest::prepareEnvironment())                                    \
            return PalimorTest::SkipReturnCode;                                    \
        AppClass app(argc, argv);                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                   \
        PalimorTest::followWindowManagerFocus();                                   \
        PALIMOR_TEST_INSTALL_EDITION                                               \
        TestObject tc;                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                 \
        return QTest::qExec(&tc, argc, argv);                                      \
    }

// Like QTEST_MAIN / QTEST_GUILESS_MAIN, with the private test environment.
#define PALIMOR_TEST_MAIN(TestObject) PALIMOR_TEST_MAIN_IMPL(QApplication, TestObject)
#define PALIMOR_TEST_GUILESS_MAIN(TestObject) PALIMOR_TEST_MAIN_IMPL(QCoreApplication, TestObject)
