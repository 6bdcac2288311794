// A new user's display roads: the program started as main starts it, with no
// settings file for the simulated devices, on the test X server. The settings
// step of display and projector profiling offers the monitor on the screen
// and warns of nothing on the way there.

#include "ProfileStepTestSetup.h"
#include "StepArea.h"
#include "StringsFactory.h"
#include "WalkWindow.h"
#include "WidgetInput.h"

#include "AppLayout.h"
#include "CalibrationMatrix.h"
#include "DeviceSDKWrapper.h"
#include "DisplayProfileOptionsForm.h"
#include "DisplayProfileOptionsView.h"
#include "DisplaySelector.h"
#include "LandingPage.h"
#include "MultipleDisplaySelectorWidget.h"
#include "StartUp.h"
#include "WorkflowMenu.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace FullScreenTest;

class tst_NewUserDisplayRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void settingsStepOffersTheMonitor_data();
    void settingsStepOffersTheMonitor();

private:
    std::unique_ptr<ProfileStepTestSetup> m_setup;
    std::unique_ptr<DeviceSDKWrapper> m_devices;
};

void tst_NewUserDisplayRoads::initTestCase()
{
    Q_INIT_RESOURCE(palimor);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("Needs the test X server.");
    // A new user has no settings file for the devices.
    QVERIFY(qEnvironmentVariableIsEmpty("QUV_DEVICE_CONFIG"));
    QVERIFY(!QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               + QStringLiteral("/quorvane-device/device.json")));
    m_setup = std::make_unique<ProfileStepTestSetup>();
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    StartUp::registerSharedPaths();
    StringsFactory::getInstance()->init();
    QApplication::setQuitOnLastWindowClosed(false);
    // As at start-up: the device framework starts before the main window is made.
    m_devices = std::make_unique<DeviceSDKWrapper>();
    m_devices->registerSource();
}

void tst_NewUserDisplayRoads::cleanupTestCase()
{
    m_devices.reset();
    m_setup.reset();
}

void tst_NewUserDisplayRoads::settingsStepOffersTheMonitor_data()
{
    QTest::addColumn<eWorkflowType>("type");
    QTest::newRow("display profiling from the landing page") << eWorkflowType::DisplayProfileEasy;
    QTest::newRow("display profiling from the menu") << eWorkflowType::DisplayProfile;
    QTest::newRow("projector profiling from the menu") << eWorkflowType::ProjectorProfile;
}

void tst_NewUserDisplayRoads::settingsStepOffersTheMonitor()
{
    QFETCH(eWorkflowType, type);
    const QList<quvsim::Monitor*> monitors = world().monitors();
    QCOMPARE(monitors.size(), 1);
    const QString serial = monitors.first()->serialNumber();

    WalkWindow walk;
    MainFrame& frame = walk.frame;
    QVERIFY(walk.show());
    if (type == eWorkflowType::DisplayProfileEasy) {
        frame.landingPage()->findChild<QAbstractButton*>(QStringLiteral("_displayButton"))->click();
    } else {
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(&frame, type, -1, chosen), qPrintable(chosen));
    }
    QTRY_COMPARE(WorkflowModel::getWorkflowType(), int(type));
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));

    // The monitor is the one display offered, and chosen.
    MultipleDisplaySelectorWidget* chooser = frame.displayProfileOptionsView()->form().multiDisplayWidget;
    QCOMPARE(chooser->displayCount(), 1);
    QTRY_COMPARE(walk.records.options->displaySerialNumber(), serial);
    QVERIFY2(walk.records.options->displayName().contains(QLatin1String("TG1640-4K")),
             qPrintable(walk.records.options->displayName()));
    QVERIFY(!chooser->findChildren<QAbstractButton*>(walk.records.options->displayName()).isEmpty());
    // No box on the way: the enumeration warning least of all.
    QVERIFY2(walk.answer.seen.isEmpty(), qPrintable(walk.answer.seen.join(QStringLiteral(" | "))));
    if (type == eWorkflowType::ProjectorProfile)
        return;  // the projector's correction is set on its aiming page
    // The display technology list offers the correction of the monitor's
    // panel; choosing it sets the colorimeter's (and is kept for the display).
    auto* technology = frame.displayProfileOptionsView()->findChild<QComboBox*>(QStringLiteral("calMatrix_1"));
    QVERIFY(technology);
    QTRY_VERIFY(technology->isVisible() && technology->isEnabled());
    const QString correction = world().display(0)->correctionKey();
    int panel = -1;
    for (int i = 0; i < technology->count(); ++i)
        if (technology->itemData(i).value<CalibrationMatrix>().matrixName() == correction)
            panel = i;
    QVERIFY2(PalimorTest::chooseIndexByKeys(technology, panel), qPrintable(correction));
    QCOMPARE(technology->currentText(), QStringLiteral("GB-LED"));
    QCOMPARE(DisplaySelector::getInstance()->currentCalibrationMatrix(), correction);
}

PALIMOR_TEST_MAIN(tst_NewUserDisplayRoads)
#include "tst_NewUserDisplayRoads.moc"
