/*
 * Tests the landing page and the workflow selector through their widgets, and checks that what the
 * user does there reaches the settings and comes back in a newly built widget. Instruments are
 * simulated: unplugAll() and plugInstruments() change the simulated world and pump events until
 * the device controllers agree. The settings objects are shared by all test functions, so a test
 * first sets or checks the state it starts from. Several tests build a second widget after the
 * first is destroyed, which leaves the settings as the only way for state to pass between them.
 */
#include "Customization.h"
#include "DeviceConstants.h"
#include "DeviceController.h"
#include "DeviceSettings.h"
#include "DeviceWait.h"
#include "FileUtilities.h"
#include "LandingPage.h"
#include "PalimorSettings.h"
#include "StartUp.h"
#include "TestEnvironment.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"

#include <QuorvaneDevice/Simulator.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using MenuFlag = bool (PalimorSettings::*)();
// Lets a MenuFlag be stored in a test data column and fetched again, so it has to stand before the
// first use as a column type.
Q_DECLARE_METATYPE(MenuFlag)

namespace {

// A new user's workflow settings: no default display instrument stored.
void startWithFreshSettings()
{
    // The second open() comes after the file is gone, so no choice stored by an earlier test
    // function can be read back from it.
    WorkflowSettings::instance()->open();
    QFile::remove(FileUtilities::instance()->productSupportFolder() + QStringLiteral("QuvzylG2WorkflowSettings.ini"));
    WorkflowSettings::instance()->open();
}

// No instrument plugged; false when one still reports being connected.
bool unplugAll()
{
    // The reset alone isn't enough: the controllers learn of it through events, so these are
    // pumped for up to 10000 ms until none reports a connection. A model without a controller
    // counts as unplugged.
    quvsim::World::instance().reset();
    return PalimorTest::pumpUntil([] {
        for (const std::string& model : {DeviceSettings::lumo3Model(), DeviceSettings::vexaModel(),
                                         QuorvaneDevice::kQuvDeviceIdentifierGantrel}) {
            QuorvaneDevice::DeviceController* controller = QuorvaneDevice::DeviceController::controllerForDevice(model);
            if (controller && controller->isConnected())
                return false;
        }
        return true;
    }, 10000);
}

// Plugs the simulated instruments of those models; false when one of them
// has not connected in time.
bool plugInstruments(const QStringList& models)
{
    // Waits for each model to connect before plugging the next, so the list order is the
    // connection order: {"VexaGen2", "Lumo3"} connects the Vexa first. An empty list succeeds at
    // once.
    for (const QString& model : models) {
        quvsim::World::instance().plug(model);
        // Only the start of the name counts, so "Vexa" and "VexaGen2" wait for the same
        // controller. A name with neither of the other two prefixes also ends up there.
        const std::string identifier = model.startsWith(QLatin1String("Lumo"))      ? DeviceSettings::lumo3Model()
                                       : model.startsWith(QLatin1String("Gantrel")) ? QuorvaneDevice::kQuvDeviceIdentifierGantrel
                                                                                    : DeviceSettings::vexaModel();
        QuorvaneDevice::DeviceController* controller = QuorvaneDevice::DeviceController::controllerForDevice(identifier);
        if (!controller || !PalimorTest::pumpUntil([controller] { return controller->isConnected(); }, 10000))
            return false;
    }
    return true;
}

}

class TestLandingPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Each case plugs its own instruments.
        quvsim::World::instance().setTimeScale(0);
        StartUp::applyEditionNames();
        // Pages are shown and destroyed throughout; without this, closing the last window would
        // ask the application to quit.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void versionText()
    {
        QCoreApplication::setApplicationVersion("3.1.42.7");
        QCOMPARE(LandingPage::versionText(), QString("Version 3.1.42 (7)"));
        LandingPage page;
        QCOMPARE(page.versionLabel()->text(), QString("Version 3.1.42 (7)"));
        // The version belongs to the whole process, so it is put back for the tests that follow.
        QCoreApplication::setApplicationVersion(PALIMOR_VERSION);
    }

    // The section's open state is kept in the workflow settings file.
    void appSettingsNodeIsRemembered()
    {
        WorkflowSettings::instance()->setAppSettingsNodeExpanded(false);
        {
            // The inner scope destroys this page before the next is made, so the open section can
            // only come back through the settings.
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
        // Set before the page is built, because the box is expected to show the stored value from
        // the start.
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
        // Unplugged before the settings are renewed, so that no connected instrument can become
        // the default ahead of the calls below.
        QVERIFY(unplugAll());
        startWithFreshSettings();
        QVERIFY(!DeviceSettings::instance()->hasDefaultDisplayDevice());
        LandingPage page;
        // Reports the connection by a direct call, with nothing plugged. On fresh settings the
        // Vexa becomes the default.
        page.onDisplayDeviceConnected(QString::fromStdString(DeviceSettings::vexaModel()));
        QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceName(), DeviceSettings::vexaCombinedName);
        QCOMPARE(page.deviceBox()->currentText(), DeviceSettings::vexaCombinedName);

        // The second instrument to connect must not replace the first.
        page.onDisplayDeviceConnected(QString::fromStdString(DeviceSettings::lumo3Model()));
        QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceName(), DeviceSettings::vexaCombinedName);

        const int lumo = page.deviceBox()->findText(DeviceSettings::lumoName);
        QVERIFY(lumo >= 0);
        page.deviceBox()->setCurrentIndex(lumo);
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice by the user, so
        // the test emits it to stand for one.
        emit page.deviceBox()->activated(lumo);
        QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceName(), DeviceSettings::lumoName);
    }

    void connectedInstrumentIsOffered_data()
    {
        // "stored" is a choice made earlier, empty for none. "atStart" is plugged before the page
        // exists and "later" after it is shown. "offered" is the default the settings report.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("atStart");
        QTest::addColumn<QStringList>("later");
        QTest::addColumn<QString>("offered");
        // What the box shows when it is not the offered name: none chosen.
        QTest::addColumn<QString>("shown");
        const QString vexa = DeviceSettings::vexaCombinedName;
        const QString lumo = DeviceSettings::lumoName;
        const QString none = QStringLiteral("No display instrument");
        QTest::newRow("hand-held only") << QString() << QStringList{"VexaGen2"} << QStringList() << vexa << vexa;
        QTest::newRow("first-generation hand-held only") << QString() << QStringList{"Vexa"} << QStringList() << vexa << vexa;
        QTest::newRow("colorimeter only") << QString() << QStringList{"Lumo3"} << QStringList() << lumo << lumo;
        // The Vexa connects first but the colorimeter is offered, as both are there before the
        // page is made. With the same two plugged later, the first to connect wins and the Vexa is
        // offered.
        QTest::newRow("both at start") << QString() << QStringList{"VexaGen2", "Lumo3"} << QStringList() << lumo << lumo;
        // Here "offered" and "shown" part: the settings fall back to the colorimeter while the box
        // names no instrument.
        QTest::newRow("none") << QString() << QStringList() << QStringList() << lumo << none;
        QTest::newRow("chart table only") << QString() << QStringList{"Gantrel2"} << QStringList() << lumo << none;
        QTest::newRow("chart table, then hand-held") << QString() << QStringList{"Gantrel2"} << QStringList{"VexaGen2"} << vexa
                                                     << vexa;
        QTest::newRow("hand-held plugged later") << QString() << QStringList() << QStringList{"VexaGen2"} << vexa << vexa;
        QTest::newRow("hand-held, then colorimeter") << QString() << QStringList() << QStringList{"VexaGen2", "Lumo3"} << vexa
                                                     << vexa;
        QTest::newRow("colorimeter, then hand-held") << QString() << QStringList() << QStringList{"Lumo3", "VexaGen2"} << lumo
                                                     << lumo;
        // The connected instrument differs from the stored one, so this row fails if a connection
        // can override the user's choice.
        QTest::newRow("the user's colorimeter stays") << lumo << QStringList{"VexaGen2"} << QStringList() << lumo << lumo;
        QTest::newRow("the user's hand-held stays") << vexa << QStringList() << QStringList{"Lumo3"} << vexa << vexa;
    }

    // With no instrument chosen yet, the page offers the display instrument
    // that is connected, whether it was there when the page was made or
    // came later; a choice stored before stays. Without a display
    // instrument (a chart instrument measures no display) the box names
    // none, while the settings keep their colorimeter fallback.
    void connectedInstrumentIsOffered()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, atStart);
        QFETCH(QStringList, later);
        QFETCH(QString, offered);
        QFETCH(QString, shown);
        QVERIFY(unplugAll());
        startWithFreshSettings();
        // Stored before anything is plugged, so the choice is already there when the first
        // instrument connects.
        if (!stored.isEmpty())
            DeviceSettings::instance()->setDefaultDisplayDevice(stored);
        QVERIFY(plugInstruments(atStart));
        WorkflowSettings::instance()->setAppSettingsNodeExpanded(true);
        LandingPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Plugged only now, so these instruments reach a page that is already on screen.
        QVERIFY(plugInstruments(later));
        // The framework's last reports arrive.
        PalimorTest::pumpUntil([] { return false; }, 200);
        QComboBox* box = page.deviceBox();
        // With no entry selected the text is in the placeholder, and currentText() would not give
        // it.
        QCOMPARE(box->currentIndex() < 0 ? box->placeholderText() : box->currentText(), shown);
        if (box->currentIndex() < 0) {
            // The box draws the text.
            const QImage drawn = box->grab().toImage();
            // The box is drawn once with the placeholder and once without. Equal pictures would
            // mean the text was set but never painted.
            box->setPlaceholderText(QString());
            QVERIFY(box->grab().toImage() != drawn);
        }
        QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceName(), offered);
        const QStringList plugged = atStart + later;
        // A Gantrel has neither prefix, so with only "Gantrel2" plugged and nothing stored, no
        // default may be recorded.
        const bool displayInstrument = std::any_of(plugged.cbegin(), plugged.cend(), [](const QString& model) {
            return model.startsWith(QLatin1String("Lumo")) || model.startsWith(QLatin1String("Vexa"));
        });
        const bool chosen = !stored.isEmpty() || displayInstrument;
        // Tells a real choice from the fallback: in the row "none" the name is still the
        // colorimeter's, but this must be false.
        QCOMPARE(DeviceSettings::instance()->hasDefaultDisplayDevice(), chosen);
        if (chosen)
            QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceModel(),
                     offered == DeviceSettings::lumoName ? DeviceSettings::lumo3Model() : DeviceSettings::vexaModel());
    }

    void selectorSections_data()
    {
        // Each row ties a section name to the settings getter for its open state and to one entry
        // inside it.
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
        // The section has to be stored as open at this point. The test closes it and opens it
        // again at the end, so the stored state is left as it was found.
        QVERIFY((settings->*flag)());
        {
            WorkflowSelector selector;
            selector.show();
            QPushButton* header = selector.sectionButton(section);
            QVERIFY(header && header->isVisible());
            // isVisible() is false for a widget inside a hidden parent, so the entry also tells
            // whether its section is open.
            QVERIFY(selector.entryButton(entry)->isVisible());
            header->click();
            QVERIFY(!selector.sectionBody(section)->isVisible());
            QVERIFY(!(settings->*flag)());
        }
        WorkflowSelector reopened;
        reopened.show();
        QVERIFY(!reopened.sectionBody(section)->isVisible());
        QVERIFY(!reopened.entryButton(entry)->isVisible());
        // The spy has to exist before the click, as it records only signals emitted after it was
        // made.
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
        // The brackets around the list keep the macro from splitting it at its commas.
        QCOMPARE(names, (QStringList{"RGB Printer", "CMYK Printer", "CMYK+1 Printer", "CMYK+2 Printer",
                                     "CMYK+3 Printer", "CMYK+4 Printer"}));
        QCOMPARE(types->currentText(), QStringLiteral("CMYK Printer"));
        // The number matches the position in the box: RGB is 0, CMYK is 1, CMYK+1 is 2. For a
        // workflow without a printer type it is -1.
        QCOMPARE(selector.colorSpaceFor(eWorkflowType::PrinterProfilePro), 1);
        // Key presses change the box as a user would. From CMYK at position 1, Up leads to RGB at
        // 0.
        QTest::keyClick(types, Qt::Key_Up);
        QCOMPARE(types->currentText(), QStringLiteral("RGB Printer"));
        for (eWorkflowType type : {eWorkflowType::PrinterProfilePro, eWorkflowType::PrinterProfileOptimization,
                                   eWorkflowType::PrinterProfileOBC})
            QCOMPARE(selector.colorSpaceFor(type), 0);
        QVERIFY(!selector.entryButton(eWorkflowType::PrinterProfileLinearization)->isEnabled());
        // Still 1 although RGB is selected, because printer QA doesn't follow the box.
        QCOMPARE(selector.colorSpaceFor(eWorkflowType::PrinterQA), 1);
        QCOMPARE(selector.colorSpaceFor(eWorkflowType::DisplayProfile), -1);
        QCOMPARE(selector.colorSpaceFor(eWorkflowType::DeviceLinkProfile), -1);
        // Two steps down from RGB at 0 pass CMYK at 1 and stop at CMYK+1, position 2, where
        // linearization is available again.
        QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(selector.colorSpaceFor(eWorkflowType::PrinterProfileLinearization), 2);
        QVERIFY(selector.entryButton(eWorkflowType::PrinterProfileLinearization)->isEnabled());
    }

    void scannerEntryStartsTheFirstScannerType()
    {
        WorkflowSelector selector;
        QVERIFY(selector.entryButton(eWorkflowType::ScannerProfile));
        // The second scanner type gets no button at all, so the lookup has to give null.
        QVERIFY(!selector.entryButton(eWorkflowType::ScannerProfileSecondary));
    }
};

PALIMOR_TEST_MAIN(TestLandingPage)
#include "tst_LandingPage.moc"
