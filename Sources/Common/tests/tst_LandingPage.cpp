#include "Customization.h"
#include "DeviceSettings.h"
#include "LandingPage.h"
#include "PalimorSettings.h"
#include "StartUp.h"
#include "TestEnvironment.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using MenuFlag = bool (PalimorSettings::*)();
Q_DECLARE_METATYPE(MenuFlag)

class TestLandingPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        StartUp::applyEditionNames();
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void versionText()
    {
        QCoreApplication::setApplicationVersion("3.1.42.7");
        QCOMPARE(LandingPage::versionText(), QString("Version 3.1.42 (7)"));
        LandingPage page;
        QCOMPARE(page.versionLabel()->text(), QString("Version 3.1.42 (7)"));
        QCoreApplication::setApplicationVersion(PALIMOR_VERSION);
    }

    // The section's open state is kept in the workflow settings file.
    void appSettingsNodeIsRemembered()
    {
        WorkflowSettings::instance()->setAppSettingsNodeExpanded(false);
        {
            LandingPage page;
            page.show();
            QVERIFY(!page.appSettingsNode()->isVisible());
            page.appSettingsButton()->click();
            QVERIFY(page.appSettingsNode()->isVisible());
        }
        QVERIFY(WorkflowSettings::instance()->appSettingsNodeExpanded());
        LandingPage reopened;
        reopened.show();
        QVERIFY(reopened.appSettingsNode()->isVisible());
        reopened.appSettingsButton()->click();
        QVERIFY(!WorkflowSettings::instance()->appSettingsNodeExpanded());
    }

    void updateCheckSwitch()
    {
        WorkflowSettings::instance()->setCheckUpdatesAtStartup(true);
        LandingPage page;
        QVERIFY(page.checkUpdatesBox()->isChecked());
        page.checkUpdatesBox()->click();
        QVERIFY(!WorkflowSettings::instance()->checkUpdatesAtStartup());
        page.checkUpdatesBox()->click();
        QVERIFY(WorkflowSettings::instance()->checkUpdatesAtStartup());
    }

    // The first instrument that connects on a fresh file becomes the
    // default; afterwards only the user's choice in the device box counts.
    void defaultDisplayDevice()
    {
        QVERIFY(!DeviceSettings::instance()->hasDefaultDisplayDevice());
        LandingPage page;
        page.onDisplayDeviceConnected(QString::fromStdString(DeviceSettings::vexaModel()));
        QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceName(), DeviceSettings::vexaCombinedName);
        QCOMPARE(page.deviceBox()->currentText(), DeviceSettings::vexaCombinedName);

        page.onDisplayDeviceConnected(QString::fromStdString(DeviceSettings::lumo3Model()));
        QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceName(), DeviceSettings::vexaCombinedName);

        const int lumo = page.deviceBox()->findText(DeviceSettings::lumoName);
        QVERIFY(lumo >= 0);
        page.deviceBox()->setCurrentIndex(lumo);
        emit page.deviceBox()->activated(lumo);
        QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceName(), DeviceSettings::lumoName);
    }

    void selectorSections_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<MenuFlag>("flag");
        QTest::addColumn<eWorkflowType>("entry");
        QTest::newRow("display") << "DisplayProfilingMenu" << MenuFlag(&PalimorSettings::displayProfilingMenuExpanded)
                                 << eWorkflowType::DisplayProfile;
        QTest::newRow("projector") << "ProjectorProfilingMenu" << MenuFlag(&PalimorSettings::projectorProfilingMenuExpanded)
                                   << eWorkflowType::ProjectorProfile;
        QTest::newRow("printer") << "PrinterProfilingMenu" << MenuFlag(&PalimorSettings::printerProfilingMenuExpanded)
                                 << eWorkflowType::PrinterProfilePro;
        QTest::newRow("scanner") << "ScannerProfilingMenu" << MenuFlag(&PalimorSettings::scannerProfilingMenuExpanded)
                                 << eWorkflowType::ScannerProfile;
        QTest::newRow("tools") << "ToolsMenu" << MenuFlag(&PalimorSettings::toolsMenuExpanded) << eWorkflowType::DataAnalysis;
    }

    // Each section opens on its stored state; closing and opening it is
    // written back, and a new selector comes up the way it was left.
    void selectorSections()
    {
        QFETCH(QString, section);
        QFETCH(MenuFlag, flag);
        QFETCH(eWorkflowType, entry);
        PalimorSettings* settings = PalimorSettings::instance();
        QVERIFY((settings->*flag)());
        {
            WorkflowSelector selector;
            selector.show();
            QPushButton* header = selector.sectionButton(section);
            QVERIFY(header && header->isVisible());
            QVERIFY(selector.entryButton(entry)->isVisible());
            header->click();
            QVERIFY(!selector.sectionBody(section)->isVisible());
            QVERIFY(!(settings->*flag)());
        }
        WorkflowSelector reopened;
        reopened.show();
        QVERIFY(!reopened.sectionBody(section)->isVisible());
        QVERIFY(!reopened.entryButton(entry)->isVisible());
        QSignalSpy chosen(&reopened, &WorkflowSelector::sgWorkflowChosen);
        reopened.sectionButton(section)->click();
        QVERIFY((settings->*flag)());
        reopened.entryButton(entry)->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().value<eWorkflowType>(), entry);
    }

    // The printer entries start with the printer type chosen above them:
    // CMYK at first; linearization only for CMYK(+n) printers; printer QA
    // always CMYK; the other workflows with none.
    void printerTypeChoice()
    {
        WorkflowSelector selector;
        selector.show();
        QComboBox* types = selector.printerTypeComboBox();
        QVERIFY(types && types->isVisible());
        QStringList names;
        for (int i = 0; i < types->count(); ++i)
            names << types->itemText(i);
        QCOMPARE(names, (QStringList{"RGB Printer", "CMYK Printer", "CMYK+1 Printer", "CMYK+2 Printer",
                                     "CMYK+3 Printer", "CMYK+4 Printer"}));
        QCOMPARE(types->currentText(), QStringLiteral("CMYK Printer"));
        QCOMPARE(selector.colorSpaceFor(eWorkflowType::PrinterProfilePro), 1);
        QTest::keyClick(types, Qt::Key_Up);
        QCOMPARE(types->currentText(), QStringLiteral("RGB Printer"));
        for (eWorkflowType type : {eWorkflowType::PrinterProfilePro, eWorkflowType::PrinterProfileOptimization,
                                   eWorkflowType::PrinterProfileOBC})
            QCOMPARE(selector.colorSpaceFor(type), 0);
        QVERIFY(!selector.entryButton(eWorkflowType::PrinterProfileLinearization)->isEnabled());
        QCOMPARE(selector.colorSpaceFor(eWorkflowType::PrinterQA), 1);
        QCOMPARE(selector.colorSpaceFor(eWorkflowType::DisplayProfile), -1);
        QCOMPARE(selector.colorSpaceFor(eWorkflowType::DeviceLinkProfile), -1);
        QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(selector.colorSpaceFor(eWorkflowType::PrinterProfileLinearization), 2);
        QVERIFY(selector.entryButton(eWorkflowType::PrinterProfileLinearization)->isEnabled());
    }

    void scannerEntryStartsTheFirstScannerType()
    {
        WorkflowSelector selector;
        QVERIFY(selector.entryButton(eWorkflowType::ScannerProfile));
        QVERIFY(!selector.entryButton(eWorkflowType::ScannerProfileSecondary));
    }
};

PALIMOR_TEST_MAIN(TestLandingPage)
#include "tst_LandingPage.moc"
