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
        QVERIFY(!QSettings().contains("LaunchTrayAtStartup"));
        AppPreferencesDialog dialog(nullptr);
        dialog.show();
        QVERIFY(trayBox(dialog)->isChecked());
        button(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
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

        dialog.show();
        QVERIFY(trayBox(dialog)->isChecked());
        trayBox(dialog)->setChecked(false);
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
        dialog.show();
        QVERIFY(!trayBox(dialog)->isChecked());
    }

    // The switch cannot be ticked while no tray program sits beside the application.
    void switchNeedsTheTrayProgram()
    {
        const QString tray =
            AppLayout::trayExecutable(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        QFile::remove(tray);
        AppPreferencesDialog dialog(nullptr);
        dialog.show();
        QVERIFY(!trayBox(dialog)->isEnabled());
        QVERIFY(!trayBox(dialog)->toolTip().isEmpty());
        dialog.hide();

        QFile program(tray);
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        QVERIFY(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));
        dialog.show();
        const bool enabled = trayBox(dialog)->isEnabled();
        QFile::remove(tray);
        QVERIFY(enabled);
    }
};

PALIMOR_TEST_MAIN(TestAppPreferencesDialog)
#include "tst_AppPreferencesDialog.moc"
