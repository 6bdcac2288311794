/*
 * Operates the settings dialog through its own widgets and checks what reaches QSettings for Ok,
 * Cancel and Escape, and what a new showing loads. The tests share one settings store and run in
 * the order of declaration, so the missing-key test must stay ahead of those that write the key.
 * Widgets are found by object name, which ties the tests to the names in the form.
 */
#include "AppPreferencesDialog.h"
#include "AppLayout.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>

class TestAppPreferencesDialog : public QObject
{
    Q_OBJECT

    QCheckBox* trayBox(AppPreferencesDialog& dialog)
    {
        return dialog.findChild<QCheckBox*>("launchTrayAtStartupChkBox");
    }

    QPushButton* button(AppPreferencesDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        return dialog.findChild<QDialogButtonBox*>("buttonBox")->button(which);
    }

private slots:
    void initTestCase()
    {
        // These two names select the store that a default QSettings opens, so they must be set
        // before a test touches it.
        QCoreApplication::setOrganizationName("Marendo");
        QCoreApplication::setApplicationName("Tintora");
    }

    void form()
    {
        AppPreferencesDialog dialog(nullptr);
        QCOMPARE(dialog.objectName(), QString("AppPreferencesForm"));
        QCOMPARE(dialog.windowTitle(), QString("Settings"));
        QCOMPARE(trayBox(dialog)->text(), QString("Start Tray on system startup"));
        QVERIFY(dialog.findChild<QLabel*>("label")->text().contains("\n\nIf you are using Ambient Light Monitoring"));
    }

    void missingKeyShowsTickedAndOkStoresIt()
    {
        // Checks the premise: with a stored value, the ticked box below would not prove the
        // default.
        QVERIFY(!QSettings().contains("LaunchTrayAtStartup"));
        AppPreferencesDialog dialog(nullptr);
        // The box is filled when the dialog is shown, so it means nothing before this call.
        dialog.show();
        QVERIFY(trayBox(dialog)->isChecked());
        button(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Comparing text also pins the form of the value: a stored 1 would be true as well but
        // would read "1".
        QCOMPARE(QSettings().value("LaunchTrayAtStartup").toString(), QString("true"));
    }

    void cancelAndEscapeKeepTheStoredValue()
    {
        QSettings().setValue("LaunchTrayAtStartup", true);
        AppPreferencesDialog dialog(nullptr);
        dialog.show();
        trayBox(dialog)->setChecked(false);
        button(dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(QSettings().value("LaunchTrayAtStartup").toBool());

        // The same dialog still has its box unticked from the cancelled change, so a ticked box
        // now proves that showing it reloads the stored value.
        dialog.show();
        QVERIFY(trayBox(dialog)->isChecked());
        trayBox(dialog)->setChecked(false);
        // Escape reaches reject through QDialog's key handling, not through the button box, so it
        // is a way out of its own.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(QSettings().value("LaunchTrayAtStartup").toBool());
    }

    void storedChoiceShowsEachTime()
    {
        AppPreferencesDialog dialog(nullptr);
        dialog.show();
        trayBox(dialog)->setChecked(false);
        button(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(QSettings().value("LaunchTrayAtStartup").toString(), QString("false"));
        // The key now exists and holds false, so the default of true must not take over.
        dialog.show();
        QVERIFY(!trayBox(dialog)->isChecked());
    }

    // The switch is the user's choice whether or not a tray program sits beside
    // the application: a click changes it and OK stores it.
    void switchTogglesWithoutTheTrayProgram()
    {
        const QString tray =
            AppLayout::trayExecutable(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        // Makes sure that the case under test is the one without a tray program.
        QVERIFY(!QFile::exists(tray));
        QSettings().setValue("LaunchTrayAtStartup", true);
        AppPreferencesDialog dialog(nullptr);
        dialog.show();
        // The mouse click below needs a window that is on screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCheckBox* box = trayBox(dialog);
        QVERIFY(box->isEnabled());
        // A mouse event is used because a disabled box would ignore it. The point lies near the
        // left edge at mid-height, on the indicator; the middle of a wide box can lie beyond its
        // text, where a click has no effect.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(!box->isChecked());
        button(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(QSettings().value("LaunchTrayAtStartup").toString(), QString("false"));
    }
};

PALIMOR_TEST_MAIN(TestAppPreferencesDialog)
#include "tst_AppPreferencesDialog.moc"
