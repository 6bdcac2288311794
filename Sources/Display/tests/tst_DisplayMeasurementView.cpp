/*
 * Tests the display measurement step as a live widget against simulated instruments and a scripted
 * monitor controller. Each test builds a Step, which wires options, store, factories, page stack
 * and view together, then drives the view through its slots, its controls or the stack's signals
 * and reads the outcome from the form, the options and signal spies. Workflow type, default
 * device, current display and options are process-wide, so a test sets what it needs before it
 * builds the Step, and init() puts several of them back between tests. Modal boxes and file
 * dialogs are answered by helper objects that have to exist before the action that opens them.
 * Connection checks and device events arrive through the event loop, which is why many
 * expectations are waited for instead of compared at once.
 */
#include "BaseDisplayController.h"
#include "ColorChart.h"
#include "ColorSample.h"
#include "ColorToolsLogger.h"
#include "Customization.h"
#include "DeviceCenter.h"
#include "DeviceDisplayMeasurementBase.h"
#include "DeviceSettings.h"
#include "DeviceStatusControlBase.h"
#include "DisplayDeviceFactory.h"
#include "DisplayFixtures.h"
#include "DisplayMeasureTestPatchesView.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayMeasurementModel.h"
#include "DisplayMeasurementView.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "DropEvents.h"
#include "FileDialogSeen.h"
#include "DisplaySelector.h"
#include "FullScreenFixtures.h"
#include "FullScreenStackedWidget.h"
#include "IccFixtures.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "QuvShrinkWidget.h"
#include "SlidingStackedWidget.h"
#include "ReflectionContainerWidget.h"
#include "TestEnvironment.h"
#include "VexaGen2DeviceController.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>

#include <memory>

namespace {

// The one display name in these tests for which TestController's status decides the connection;
// under another name the step counts as connected whatever the status is.
const QString editionMonitor = QStringLiteral("TG1640 Edition Monitor");

using DisplayTest::useDisplay;

// The edition monitor's controller as a test sets it up.
class TestController : public BaseDisplayController
{
public:
    TestController()
        : BaseDisplayController(nullptr, "Lumo3")
    {
    }
    bool initializeDDC() override { return true; }
    void startCalibration() override {}
    // Writes result only on failure. On success the caller's variable keeps its old value, so a
    // caller that wants 0 for "connected" has to set it itself; usbConnectionPage() starts from -1
    // to prove that this happens.
    bool checkConnection(int& result) override
    {
        ++checks;
        if (status == 0)
            return true;
        result = status;
        return false;
    }
    // Records which preset was asked for before it answers, so a test can tell that a change in
    // the combo box reached the controller with the right number.
    QDateTime calibrationTime(int preset) override
    {
        askedPreset = preset;
        return time;
    }
    // 0 means connected; another value makes the check fail and is handed on as the result code.
    int status = 0;
    // Runs on across the tests, since init() resets only status and time.
    int checks = 0;
    int askedPreset = 0;
    // A default-constructed value is invalid and stands for a monitor without a calibration time;
    // the view then hides its date label.
    QDateTime time;
};

// A step page of the QA kind: no cancel on the connection page.
class QaLikeView : public BaseDisplayMeasurementView
{
public:
    QaLikeView()
    {
        auto* status = new QWidget(this);
        auto* holder = new QWidget(this);
        // Called from this constructor's body, when m_button already exists and calibrateButton()
        // resolves to this class. From the base constructor the override could not be reached yet.
        // The last argument is the one that turns off the cancel button on the connection page.
        setPanelContainers(status, holder, false);
    }
    QWidget* calibrateButton() override { return &m_button; }

private:
    // Held by value, so the view destroys it; nothing else may delete it.
    QPushButton m_button;
};

// The records, factories, page stack and the measurement step as main makes them.
struct Step
{
    // The members are built in the order they stand here, and later ones take pointers to earlier
    // ones, so the order must stay. Destruction runs backwards: the view goes first, while its
    // model and stack still exist. The options are a singleton that outlives the Step, so a name
    // or preset stored by one test is still there in the next.
    DisplayProfileOptionsInfo* options = DisplayProfileOptionsInfo::getInstance();
    DisplayMeasurementInfo store;
    DisplayModelFactory factory{options, &store, nullptr, nullptr};
    // The factory hands out a raw pointer and the Step takes ownership of it; the view below only
    // borrows it.
    std::unique_ptr<DisplayMeasurementModel> model{factory.displayMeasurementModel()};
    DisplayDeviceFactory devices{&factory};
    FullScreenStackedWidget stack{options, &devices};
    std::unique_ptr<DisplayMeasurementView> view{new DisplayMeasurementView(model.get(), &stack)};

    // Stores two measured sets, count patches under index 0 and two more under index 1, so fill(6)
    // leaves 6 and 2. It writes straight to the store and tells the view nothing;
    // patchSetDropped() relies on the chart staying empty after it.
    void fill(int count)
    {
        Quvx::PatchList_t patches = DisplayTest::rgbPatches(count, 0);
        DisplayTest::measureEmissive(patches, 1);
        store.setMeasurements(0, patches);
        Quvx::PatchList_t second = DisplayTest::rgbPatches(2, 1);
        DisplayTest::measureEmissive(second, 2);
        store.setMeasurements(1, second);
    }
};

}

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// supplies the rows for the slot of the same name, which then runs once for each row.
class tst_DisplayMeasurementView : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests that write files and removed with the test object, so file names have to
    // differ between tests that expect a file to be absent or fresh.
    QTemporaryDir m_dir;
    // One controller serves every Step; it is a member so that it outlives the views that are
    // given its address.
    TestController m_controller;

private slots:
    void initTestCase();
    // Qt Test runs this before each test function and again before each data row, so rows cannot
    // pass their state on through what is reset here.
    void init();

    void panelFollowsTheDefaultDevice();
    void instrumentSectionLayout();
    void acceleratedModeOnlyForEmission();
    void cancelOnTheConnectionPageOnlyForTheMeasurementStep();
    void projectorHidesHardwareAndCorrectionRows_data();
    void projectorHidesHardwareAndCorrectionRows();
    void presetsFollowTheStoredChoice_data();
    void presetsFollowTheStoredChoice();
    void calibrationTimeText();
    void measurementFileNames();
    void usbConnectionPage_data();
    void usbConnectionPage();
    void lookingUntilTheFirstCheck_data();
    void lookingUntilTheFirstCheck();
    void cancelledRunIsIgnored();
    void resultMessageExceptInBasicModes_data();
    void resultMessageExceptInBasicModes();
    void droppedUrlLoadsThePath();
    void importMeasurements_data();
    void importMeasurements();
    void saveMeasurements_data();
    void saveMeasurements();
    void patchSetDropped_data();
    void patchSetDropped();
    void loadByName_data();
    void loadByName();
    void unreadableMeasurementFileWarns_data();
    void unreadableMeasurementFileWarns();
    void chartLayout_data();
    void chartLayout();
    void hardwareChoicesExcludeEachOther();
    void startWaitsForTheHandHeldsCalibration_data();
    void startWaitsForTheHandHeldsCalibration();
    void startWithoutTheDefaultDeviceSaysWhy_data();
    void startWithoutTheDefaultDeviceSaysWhy();
};

void tst_DisplayMeasurementView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(Quvx::ColorToolsLogger::getInstance());
    QVERIFY(Customization::getInstance());
    // The maker ignores its argument and returns the same member each time, which lets a test
    // change the status or time of a controller that a view already uses. As the object is a
    // member and not on the heap, whoever receives the pointer must not delete it. The cast makes
    // the base pointer the lambda's return type.
    Customization::setDisplayControllerMaker([this](PreCalBrightnessModel*) { return static_cast<BaseDisplayController*>(&m_controller); });
    FullScreenTest::world().reset();
    FullScreenTest::world().setTimeScale(0.01);
}

// Restores the process-wide settings the tests change without putting them back. It does not touch
// DisplayProfileOptionsInfo: a test that depends on the preset, the measurement name or the
// hardware choices has to set them itself.
void tst_DisplayMeasurementView::init()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, 0);
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
    // cancelledRunIsIgnored() leaves this flag on; without the reset later tests would see their
    // measurement results dropped.
    DisplayMeasureTestPatchesView::setIgnoreMeasurementResult(false);
    useDisplay(QStringLiteral("Office Panel 27"));
    m_controller.status = 0;
    m_controller.time = QDateTime();
}

// Changes the default device while the view is alive and checks that the instrument panel is
// swapped, not added to: the old panel and its status control are gone and the new ones sit in
// their places.
void tst_DisplayMeasurementView::panelFollowsTheDefaultDevice()
{
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaName);
    Step step;
    DisplayMeasurementView& view = *step.view;
    QCOMPARE(QString::fromLatin1(view.instrumentPanel()->metaObject()->className()),
             QStringLiteral("VexaDisplayMeasurement"));
    // The view is not shown in this test, so isVisible() would be false for every child.
    // isHidden() reports whether the button itself was hidden, which works without a window.
    QVERIFY(!view.form().btnCalibrate->isHidden());
    // A QPointer turns null when its object is deleted, so these two can be tested after the swap
    // without touching freed memory.
    QPointer<DeviceStatusControlBase> oldStatus = view.instrumentPanel()->statusControl();
    QPointer<DeviceDisplayMeasurementBase> oldPanel = view.instrumentPanel();

    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
    // No event loop runs between the setter and this line, so the old panel has to be deleted
    // before the setter returns; a deleteLater() would still leave the pointer set here.
    QVERIFY(oldPanel.isNull());
    QVERIFY(oldStatus.isNull());
    QCOMPARE(QString::fromLatin1(view.instrumentPanel()->metaObject()->className()),
             QStringLiteral("Lumo3DisplayMeasurement"));
    QVERIFY(view.form().btnCalibrate->isHidden());
    // Exactly one entry: a status control left behind in the layout would show up as a second one.
    QCOMPARE(view.form().measurementStatusWidget->layout()->count(), 1);
    QCOMPARE(view.form().measurementStatusWidget->layout()->itemAt(0)->widget(),
             static_cast<QWidget*>(view.instrumentPanel()->statusControl()));
    QCOMPARE(view.instrumentPanel()->parentWidget(), view.form().deviceCalibrationPage);
}

void tst_DisplayMeasurementView::instrumentSectionLayout()
{
    Step step;
    DisplayMeasurementView& view = *step.view;
    view.resize(1006, 800);
    view.show();
    // Lets the pending layout requests run; before that the widths and positions read below are
    // not the final ones.
    QCoreApplication::processEvents();
    const auto& form = view.form();
    // The heading spans the column like the line above it.
    QCOMPARE(form.instrumentButton->width(), form.line_4->width());
    // The status box is 350 wide, centred in the section.
    QWidget* status = form.measurementStatusWidget;
    QCOMPARE(status->width(), 350);
    // A difference of one pixel is allowed because QRect::center() rounds down from the last pixel
    // inside. In a section 1000 wide the centre is 500, while a box 350 wide at x = 325 covers 325
    // to 674 and reports (325 + 674) / 2 = 499.
    const int sectionCentre = form.measurementInstrumentWidget->width() / 2;
    QVERIFY2(qAbs(status->geometry().center().x() - sectionCentre) <= 1,
             qPrintable(QStringLiteral("status box centre %1, section centre %2")
                            .arg(status->geometry().center().x())
                            .arg(sectionCentre)));
    QVERIFY(form.selectedCalibrationMatrix->font().bold());
}

// Asks for a change of the adaptive setting three times, and only the last may get through: the
// plain hand-held device together with spot emission. Ambient light on that device and emission on
// the combined device must leave the controller as it was.
void tst_DisplayMeasurementView::acceleratedModeOnlyForEmission()
{
    using namespace FullScreenTest;
    QVERIFY(world().plug(QStringLiteral("VexaGen2")));
    QVERIFY(waitFor([] { return handHeldController() && handHeldController()->isConnected(); }));
    // The accessor returns a more general controller type; the cast gives access to
    // adaptiveMeasurements() and fails the test if another generation was connected.
    auto* gen2 = dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(handHeldController());
    QVERIFY(gen2);
    // Each call below asks for the opposite of this value, so a call that wrongly gets through
    // makes a visible difference whatever the setting was at the start.
    const bool before = gen2->adaptiveMeasurements();
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaName);
    Step step;
    step.view->setAcceleratedMode(QuorvaneDevice::kQuvDeviceModeSpotAmbientLight, !before);
    QCOMPARE(gen2->adaptiveMeasurements(), before);
    // The same Step is kept across the device changes, so the view has to go by the current
    // default device and not by the one it was built with.
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaCombinedName);
    step.view->setAcceleratedMode(QuorvaneDevice::kQuvDeviceModeSpotEmission, !before);
    QCOMPARE(gen2->adaptiveMeasurements(), before);
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaName);
    step.view->setAcceleratedMode(QuorvaneDevice::kQuvDeviceModeSpotEmission, !before);
    // The change may reach the controller with a delay, hence the wait.
    QVERIFY(waitFor([&] { return gen2->adaptiveMeasurements() == !before; }));
    // Unplugs the simulated device and waits until the controller has noticed, so that the
    // following tests do not start with a hand-held still connected.
    world().reset();
    QVERIFY(waitFor([] { return !handHeldController()->isConnected(); }));
}

// Compares the two kinds of page that share the base view: the measurement step keeps the cancel
// button on its connection page, a view that passes false to setPanelContainers() does not.
void tst_DisplayMeasurementView::cancelOnTheConnectionPageOnlyForTheMeasurementStep()
{
    Step step;
    QVERIFY(!step.view->instrumentPanel()->form().cancelDeviceConnectionButton->isHidden());
    QaLikeView qa;
    QVERIFY(qa.instrumentPanel()->form().cancelDeviceConnectionButton->isHidden());
}

void tst_DisplayMeasurementView::projectorHidesHardwareAndCorrectionRows_data()
{
    // Workflow types and steps travel through the data tables as int and are cast back to their
    // enums in the tests.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("projector");
    QTest::newRow("display") << int(eWorkflowType::DisplayProfile) << false;
    QTest::newRow("projector") << int(eWorkflowType::ProjectorProfile) << true;
    QTest::newRow("basic projector") << int(eWorkflowType::ProjectorProfileEasy) << true;
}

void tst_DisplayMeasurementView::projectorHidesHardwareAndCorrectionRows()
{
    QFETCH(int, type);
    QFETCH(bool, projector);
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 0);
    Step step;
    step.view->show();
    const DisplayMeasurementForm& form = step.view->form();
    QCOMPARE(form.measurementOptionsButtonWidget->isHidden(), projector);
    QCOMPARE(form.line->isHidden(), projector);
    QCOMPARE(form.measurementOptionsWidget->isHidden(), projector);
    QCOMPARE(form.selectCalibrationMatrixWidget->isHidden(), projector);
    // Hidden in all three rows, because init() chose the colorimeter as the default device and not
    // the hand-held.
    QVERIFY(form.acceleratedModeWidget->isHidden());
    step.view->hide();
}

void tst_DisplayMeasurementView::presetsFollowTheStoredChoice_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("third preset") << 3 << "Calibration 3";
    QTest::newRow("first preset") << 1 << "Calibration 1";
    // 7 matches none of the three entries, so the box has to show "Calibration 2" and not stay
    // empty or go to the first entry.
    QTest::newRow("unknown preset falls back to the second") << 7 << "Calibration 2";
}

void tst_DisplayMeasurementView::presetsFollowTheStoredChoice()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    // Has to come before the Step is built, since the view picks its entry when it is created.
    DisplayProfileOptionsInfo::getInstance()->setCalibrationPreset(stored);
    Step step;
    QCOMPARE(step.view->form().cbxCalibrationPreset->count(), 3);
    QCOMPARE(step.view->form().cbxCalibrationPreset->currentText(), shown);
    // The fallback also has to reach the options: after a stored 7 they must hold the value behind
    // the shown entry, or the page and the later calibration would disagree about the preset.
    QCOMPARE(DisplayProfileOptionsInfo::getInstance()->calibrationPreset(),
             step.view->form().cbxCalibrationPreset->currentData().toInt());
}

// Covers the text in two ways: the static function with a fixed "now", then the label of a live
// view, with the controller supplying the time.
void tst_DisplayMeasurementView::calibrationTimeText()
{
    // Passing the current time in keeps the result independent of the clock. 5 March 9:07 against
    // 5 March 16:40 is the same day and gives "Today" with the time; 4 March is an earlier day and
    // gives weekday and date without a time.
    const QDateTime now(QDate(2026, 3, 5), QTime(16, 40));
    QCOMPARE(DisplayMeasurementView::calibrationDateText(QDateTime(QDate(2026, 3, 5), QTime(9, 7)), now),
             QStringLiteral("Today, 9:07 am"));
    QCOMPARE(DisplayMeasurementView::calibrationDateText(QDateTime(QDate(2026, 3, 4), QTime(9, 7)), now),
             QStringLiteral("Wed March 4 2026"));

    // The monitor's time is shown as it is read, with no century added.
    useDisplay(editionMonitor);
    // The live view compares with the real clock, so the time has to be today's, and below only
    // the start of the text is compared.
    m_controller.time = QDateTime::currentDateTime();
    Step step;
    step.view->show();
    // The label is filled after the connection check that follows show(), so both are waited for.
    QVERIFY(FullScreenTest::waitFor([&] { return m_controller.checks > 0 && !step.view->form().calDateLabel->isHidden(); }));
    QVERIFY(step.view->form().calDateLabel->text().startsWith(QStringLiteral("Today, ")));
    m_controller.time = QDateTime(QDate(2024, 12, 15), QTime(9, 7));
    QComboBox* presets = step.view->form().cbxCalibrationPreset;
    // Steps to the next entry and wraps at the end, from index 2 to (2 + 1) % 3 = 0. With more
    // than one entry the index therefore really changes, and QComboBox signals only real changes;
    // the view reads the new time on that signal.
    presets->setCurrentIndex((presets->currentIndex() + 1) % presets->count());
    QCOMPARE(step.view->form().calDateLabel->text(), QStringLiteral("Sun December 15 2024"));
    QVERIFY(!step.view->form().label_4->isHidden());
    m_controller.time = QDateTime();
    step.view->form().cbxCalibrationPreset->setCurrentIndex(0);
    // Index 0 carries preset 1: the controller is asked for the entry's value and not for its
    // position in the box.
    QCOMPARE(m_controller.askedPreset, 1);
    // An invalid time hides the label instead of showing an empty or made-up date.
    QVERIFY(step.view->form().calDateLabel->isHidden());
    step.view->hide();
}

// The measurement file name is the profile's name with its extension replaced, whatever the case
// of that extension.
void tst_DisplayMeasurementView::measurementFileNames()
{
    QCOMPARE(DisplayMeasurementView::measurementFileName("Office_15-12-2026.icc", ".dmxf"),
             QStringLiteral("Office_15-12-2026.dmxf"));
    QCOMPARE(DisplayMeasurementView::measurementFileName("Beamer.ICM", ".pmxf"), QStringLiteral("Beamer.pmxf"));
    // Only a profile extension may be cut off. Here ".5" is part of the name; taking everything
    // after the last dot as an extension would turn "Run 2.5" into "Run 2.dmxf".
    QCOMPARE(DisplayMeasurementView::measurementFileName("Run 2.5", ".dmxf"), QStringLiteral("Run 2.5.dmxf"));
}

void tst_DisplayMeasurementView::usbConnectionPage_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("status");
    // Status 1 would be a failure on the edition monitor; on an ordinary display it must have no
    // effect.
    QTest::newRow("ordinary display") << "Office Panel 27" << 1;
    QTest::newRow("edition monitor connected") << editionMonitor << 0;
    QTest::newRow("no display found") << editionMonitor << 1;
    QTest::newRow("more than one") << editionMonitor << 2;
    QTest::newRow("refused by the library") << editionMonitor << 3;
}

void tst_DisplayMeasurementView::usbConnectionPage()
{
    QFETCH(QString, display);
    QFETCH(int, status);
    useDisplay(display);
    // Display and status are set before the Step, so the view's first check already sees them.
    m_controller.status = status;
    Step step;
    DisplayMeasurementView& view = *step.view;
    const bool connected = display != editionMonitor || status == 0;
    // Starts at a value that is no valid result, which shows that useHardwareCalibration() writes
    // the code on success too and does not leave the caller's value there.
    int code = -1;
    QCOMPARE(DisplayMeasurementView::useHardwareCalibration(code), connected);
    QCOMPARE(code, connected ? 0 : status);

    view.show();
    // The check runs after show() through the event loop. Both conditions are waited for together,
    // so the test does not go on between the new connection state and the matching change of the
    // page.
    QVERIFY(FullScreenTest::waitFor([&] { return view.isUsbConnected() == connected
                                                 && view.form().connectErrorWidget->isHidden() == connected; }));
    QVERIFY(FullScreenTest::waitFor([&] { return !view.form().txtErrorHelp->toPlainText().isEmpty(); }));
    QCOMPARE(view.form().txtErrorHelp->toPlainText().trimmed(), Customization::getInstance()->connectionResultText(connected ? 0 : status));
    QCOMPARE(view.form().colorGridStackWidget->currentWidget(),
             connected ? view.form().ColorGridPage : view.form().usbConnectionPage);
    if (!connected) {
        // Must exist before the click: the message box is modal, and click() does not return until
        // something has answered it.
        ModalAnswer answer;
        view.form().btnRetryUsbConnection->click();
        // The status is unchanged at this point, so the first Retry fails again and explains
        // itself with a message.
        QCOMPARE(answer.seen, QStringList{QStringLiteral("Failed to establish connection to the display. Please make "
                                                         "sure that the USB cable is connected and try again.")});
        // The cable back in: Retry finds the display.
        m_controller.status = 0;
        view.form().btnRetryUsbConnection->click();
        // Read directly after the click, without a wait: Retry does its check and switches the
        // page before click() returns.
        QCOMPARE(view.form().colorGridStackWidget->currentWidget(), view.form().ColorGridPage);
        QVERIFY(view.form().connectErrorWidget->isHidden());
    }
    view.hide();
}

void tst_DisplayMeasurementView::lookingUntilTheFirstCheck_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("workflow");
    // The status of 1 is there to show that an ordinary display ends on the chart page even when
    // the controller reports a failure.
    QTest::newRow("ordinary display") << "Office Panel 27" << 1 << int(eWorkflowType::DisplayProfile);
    QTest::newRow("edition monitor connected") << editionMonitor << 0 << int(eWorkflowType::DisplayProfile);
    QTest::newRow("edition monitor unplugged") << editionMonitor << 1 << int(eWorkflowType::DisplayProfile);
    QTest::newRow("basic, edition monitor unplugged") << editionMonitor << 1 << int(eWorkflowType::DisplayProfileEasy);
}

// Shown, the step says that it is looking until the device framework has
// reported its instruments and the display's connection was checked: no
// Retry where Start Measurement comes, also when the instrument reports
// itself calibrated before the check. Then the chart or the connection page.
void tst_DisplayMeasurementView::lookingUntilTheFirstCheck()
{
    QFETCH(QString, display);
    QFETCH(int, status);
    QFETCH(int, workflow);
    WorkflowModel::setWorkflowType(eWorkflowType(workflow), 0);
    useDisplay(display);
    m_controller.status = status;
    Step step;
    DisplayMeasurementView& view = *step.view;
    const DisplayMeasurementForm& form = view.form();
    view.show();
    // Compared straight after show(), before any events are processed, so the looking page has to
    // be there from the first moment.
    QCOMPARE(form.colorGridStackWidget->currentWidget(), form.lookingPage);
    QCOMPARE(form.lblLooking->text(), QStringLiteral("Looking for instruments..."));
    // isVisible() is right here because the view is shown: it is also false for a button on a page
    // of the stack that is not the current one.
    QVERIFY(!form.btnRetryUsbConnection->isVisible());
    QVERIFY(!form.btnStartMeasurement->isVisible());
    // An instrument that reports itself calibrated early must not move the step on; the looking
    // page has to stay until the connection has been checked.
    view.onDeviceCalibrationChanged(true);
    QCOMPARE(form.colorGridStackWidget->currentWidget(), form.lookingPage);
    QVERIFY(!form.btnRetryUsbConnection->isVisible());

    QVERIFY(FullScreenTest::waitFor([&] { return form.colorGridStackWidget->currentWidget() != form.lookingPage; }));
    // Once the looking page is left, the device list must be complete. Leaving it earlier could
    // report an instrument as missing that simply had not been listed yet.
    QVERIFY(QuorvaneDevice::DeviceCenter::distributedCenter()->isEnumerationFinished());
    const bool connected = display != editionMonitor || status == 0;
    QCOMPARE(form.colorGridStackWidget->currentWidget(), connected ? form.ColorGridPage : form.usbConnectionPage);
    QCOMPARE(form.btnRetryUsbConnection->isVisible(), !connected);
    view.hide();
}

void tst_DisplayMeasurementView::cancelledRunIsIgnored()
{
    Step step;
    step.view->show();
    QSignalSpy green(step.view.get(), &DisplayMeasurementView::sgWorkflowStepSetGreen);
    // Set before the signals, as a cancelled run would leave it. Failure and success are both
    // sent, because neither may mark the step or start the message timer.
    DisplayMeasureTestPatchesView::setIgnoreMeasurementResult(true);
    emit step.stack.sgMeasurementsDone(false);
    emit step.stack.sgMeasurementsDone(true);
    QCOMPARE(green.size(), 0);
    QVERIFY(!step.view->resultMessageTimer().isActive());
    step.view->hide();
}

void tst_DisplayMeasurementView::resultMessageExceptInBasicModes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("message");
    QTest::newRow("display") << int(eWorkflowType::DisplayProfile) << true;
    QTest::newRow("basic display") << int(eWorkflowType::DisplayProfileEasy) << false;
    QTest::newRow("basic projector") << int(eWorkflowType::ProjectorProfileEasy) << false;
}

void tst_DisplayMeasurementView::resultMessageExceptInBasicModes()
{
    QFETCH(int, type);
    QFETCH(bool, message);
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 0);
    Step step;
    // The results are put in the store first; the signal below only says that the run has ended
    // and carries no measurements.
    step.fill(4);
    step.view->show();
    QSignalSpy green(step.view.get(), &DisplayMeasurementView::sgWorkflowStepSetGreen);
    // Kept alive to the end of the test, since the message box opens only when the timer fires,
    // well after the signal has been handled.
    ModalAnswer answer;
    emit step.stack.sgMeasurementsDone(true);
    // One signal for one finished run; its second argument is the done flag, which the next line
    // reads.
    QCOMPARE(green.size(), 1);
    QCOMPARE(green.first().at(1).toBool(), true);
    QVERIFY(!step.view->form().btnStartMeasurement->isEnabled());
    QCOMPARE(step.view->resultMessageTimer().isActive(), message);
    if (message) {
        // The message is delayed by 50 ms. The test then waits until the timer has run out, so the
        // box opens inside this test and not in a later one.
        QCOMPARE(step.view->resultMessageTimer().interval(), 50);
        QVERIFY(FullScreenTest::waitFor([&] { return !step.view->resultMessageTimer().isActive(); }, 2000));
    }
    step.view->hide();
}

// Writes a measurement file, empties the store and drops the file's URL on the view, so what is
// found afterwards can only come from loading the file.
void tst_DisplayMeasurementView::droppedUrlLoadsThePath()
{
    Step step;
    step.fill(6);
    // The upper-case extension and the space in the name are deliberate test input: the file must
    // be recognised in either case, and the title shows that the path arrives with its space
    // intact.
    const QString path = m_dir.filePath(QStringLiteral("Office Run.DMXF"));
    QVERIFY(step.model->saveMeasurements(path));
    step.store.clearAll();
    QVERIFY(!step.model->hasCompleteMeasurements());
    step.view->show();
    QSignalSpy green(step.view.get(), &DisplayMeasurementView::sgWorkflowStepSetGreen);

    QMimeData data;
    // The path is absolute and begins with a slash, so two slashes here become the three the next
    // check looks for. QUrl may normalise the scheme's case, hence the comparison that ignores
    // case.
    const QString url = QStringLiteral("FILE://") + path;
    data.setUrls({QUrl(url)});
    QVERIFY(data.urls().first().toString().startsWith(QStringLiteral("file:///"), Qt::CaseInsensitive));
    // Sent below through a QObject pointer, because event() is public there but protected in
    // QWidget; the call is virtual, so the view's own handling still runs.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    ModalAnswer answer(QMessageBox::Ok);
    // Delivered as the drag manager would deliver it to its drop target.
    static_cast<QObject*>(step.view.get())->event(&drop);

    QCOMPARE(step.view->form().displayMeasurementTitleLabel->text(), QStringLiteral("Office Run"));
    QCOMPARE(DisplayProfileOptionsInfo::getInstance()->measurementName(), QStringLiteral("Office Run"));
    QVERIFY(step.model->hasCompleteMeasurements());
    // Loading may emit the signal more than once; the state that counts is the last one, which has
    // to say done.
    QVERIFY(!green.isEmpty() && green.last().at(1).toBool());
    step.view->hide();
}

void tst_DisplayMeasurementView::importMeasurements_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("filter");
    QTest::newRow("display") << int(eWorkflowType::DisplayProfile) << QStringLiteral("Studio.dmxf")
                             << QStringLiteral("Select Display Measurements") << QStringLiteral("DisplayMeasurements")
                             << QStringLiteral("Measurements (*.dmxf )");
    QTest::newRow("projector") << int(eWorkflowType::ProjectorProfile) << QStringLiteral("Hall.pmxf")
                               << QStringLiteral("Select Projector Measurements")
                               << QStringLiteral("ProjectorMeasurements") << QStringLiteral("Measurements (*.pmxf )");
    QTest::newRow("basic display") << int(eWorkflowType::DisplayProfileEasy) << QStringLiteral("Basic.dmxf")
                                   << QStringLiteral("Select Display Measurements") << QStringLiteral("DisplayMeasurements")
                                   << QStringLiteral("Measurements (*.dmxf )");
    QTest::newRow("basic projector") << int(eWorkflowType::ProjectorProfileEasy) << QStringLiteral("Basic Hall.pmxf")
                                     << QStringLiteral("Select Projector Measurements")
                                     << QStringLiteral("ProjectorMeasurements") << QStringLiteral("Measurements (*.pmxf )");
    // Without a title the test expects that no dialog opens at all.
    QTest::newRow("display QA") << int(eWorkflowType::DisplayQA) << QStringLiteral("QA.dmxf") << QString() << QString()
                                << QString();
}

// The step bar's Import: the dialog of the workflow's kind, basic or not,
// then the chosen file is loaded; other workflows offer no import here.
void tst_DisplayMeasurementView::importMeasurements()
{
    QFETCH(int, type);
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QFETCH(QString, folder);
    QFETCH(QString, filter);
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 0);
    Step page;
    page.fill(6);
    // The file is made by the model itself, then the store is emptied, so complete measurements at
    // the end prove that the import read it back.
    const QString path = m_dir.filePath(fileName);
    QVERIFY(page.model->saveMeasurements(path));
    page.store.clearAll();
    page.view->show();
    const QString before = page.view->form().displayMeasurementTitleLabel->text();
    PalimorTest::FileDialogSeen shown;
    ModalAnswer answers;
    // Hooks the file dialog: when it opens, shown notes its title, folder and filter and chooses
    // path.
    answers.onDialog = shown.choose(path);
    // Import pressed for another step must not open anything here, although the view is shown.
    page.view->onImportButtonPressed(eWorkflowStep::DisplayProfileOptions);
    QVERIFY(answers.seen.isEmpty());
    // The step passed in has to fit the workflow, so the projector kinds use the projector step
    // and the others, display QA included, the display step.
    const bool projector = type == int(eWorkflowType::ProjectorProfile) || type == int(eWorkflowType::ProjectorProfileEasy);
    page.view->onImportButtonPressed(projector ? eWorkflowStep::ProjectorMeasurement : eWorkflowStep::DisplayMeasurement);
    if (title.isEmpty()) {
        QVERIFY(answers.seen.isEmpty());
        QCOMPARE(page.view->form().displayMeasurementTitleLabel->text(), before);
        QVERIFY(!page.model->hasCompleteMeasurements());
    } else {
        // The dialog comes first and the note about saved measurements last; boxes between the two
        // are not ruled out by this check.
        QCOMPARE(answers.seen.first(), QStringLiteral("QFileDialog"));
        QCOMPARE(shown.title, title);
        QCOMPARE(QFileInfo(shown.folder).fileName(), folder);
        QCOMPARE(shown.filter, filter);
        QCOMPARE(answers.seen.last(),
                 QStringLiteral("Please note: It is not recommended to use saved measurements to create display profiles."));
        QCOMPARE(page.view->form().displayMeasurementTitleLabel->text(), QFileInfo(path).completeBaseName());
        QVERIFY(page.model->hasCompleteMeasurements());
    }
    page.view->hide();
}

void tst_DisplayMeasurementView::saveMeasurements_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("saved");
    QTest::newRow("display") << int(eWorkflowType::DisplayProfile) << int(eWorkflowStep::DisplayMeasurement)
                             << QStringLiteral("Office Run.dmxf") << QStringLiteral("DisplayMeasurements/Run 7.dmxf")
                             << QStringLiteral("Display Measurement Files (*.dmxf)") << true;
    QTest::newRow("projector") << int(eWorkflowType::ProjectorProfile) << int(eWorkflowStep::ProjectorMeasurement)
                               << QStringLiteral("Beamer.pmxf") << QStringLiteral("ProjectorMeasurements/Run 7.pmxf")
                               << QStringLiteral("Projector Measurement Files (*.pmxf)") << true;
    QTest::newRow("basic display") << int(eWorkflowType::DisplayProfileEasy) << int(eWorkflowStep::DisplayMeasurement)
                                   << QStringLiteral("Basic Run.dmxf") << QStringLiteral("DisplayMeasurements/Run 7.dmxf")
                                   << QStringLiteral("Display Measurement Files (*.dmxf)") << true;
    QTest::newRow("basic projector") << int(eWorkflowType::ProjectorProfileEasy) << int(eWorkflowStep::ProjectorMeasurement)
                                     << QStringLiteral("Basic Beamer.pmxf")
                                     << QStringLiteral("ProjectorMeasurements/Run 7.pmxf")
                                     << QStringLiteral("Projector Measurement Files (*.pmxf)") << true;
    // The subfolder "gone" is never created in the temporary directory, so writing the chosen file
    // fails and the error path is taken.
    QTest::newRow("folder gone") << int(eWorkflowType::DisplayProfile) << int(eWorkflowStep::DisplayMeasurement)
                                 << QStringLiteral("gone/Office Run.dmxf")
                                 << QStringLiteral("DisplayMeasurements/Run 7.dmxf")
                                 << QStringLiteral("Display Measurement Files (*.dmxf)") << false;
}

// The step bar's Save: the dialog proposes the workspace folder and the
// page's title; the chosen file is written or the failure reported.
void tst_DisplayMeasurementView::saveMeasurements()
{
    QFETCH(int, type);
    QFETCH(int, step);
    QFETCH(QString, target);
    QFETCH(QString, proposed);
    QFETCH(QString, filter);
    QFETCH(bool, saved);
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 0);
    Step page;
    page.fill(6);
    // Stored before the page is shown, because both the title and the proposed file name are
    // expected to follow it.
    page.options->setMeasurementName(QStringLiteral("Run 7"));
    page.view->show();
    // Basic workflows show a fixed title, yet their rows also expect "Run 7" as the proposed name.
    // The proposal therefore comes from the options and not from the label.
    const bool basic = type == int(eWorkflowType::DisplayProfileEasy) || type == int(eWorkflowType::ProjectorProfileEasy);
    QCOMPARE(page.view->form().displayMeasurementTitleLabel->text(),
             basic ? QStringLiteral("Measure color patches") : QStringLiteral("Run 7"));
    QSignalSpy green(page.view.get(), &DisplayMeasurementView::sgWorkflowStepSetGreen);
    QSignalSpy rebuild(page.view.get(), &DisplayMeasurementView::sgRebuildAssetView);
    const QString path = m_dir.filePath(target);
    PalimorTest::FileDialogSeen shown;
    {
        ModalAnswer answers;
        answers.onDialog = shown.choose(path);
        // Pressed on another step, Save leaves this page alone.
        page.view->onSaveButtonPressed(eWorkflowStep::DisplayProfileOptions);
        QVERIFY(answers.seen.isEmpty());
        page.view->onSaveButtonPressed(static_cast<eWorkflowStep>(step));
        QCOMPARE(answers.seen.first(), QStringLiteral("QFileDialog"));
        // The file dialog counts as one; a failed save adds the error box as the second.
        QCOMPARE(answers.seen.size(), saved ? 1 : 2);
        if (!saved) {
            QCOMPARE(answers.titles.last(), QStringLiteral("Error"));
            QCOMPARE(answers.seen.last(), QStringLiteral("Unable to save the measurements."));
        }
    }
    QCOMPARE(shown.title, QStringLiteral("Save File"));
    QCOMPARE(shown.files.size(), 1);
    // The workspace's location differs between machines, so only the end of the path is compared.
    // The slash in front makes sure the folder's whole name matches and not just its tail.
    QVERIFY2(shown.files.first().endsWith(QLatin1Char('/') + proposed), qPrintable(shown.files.first()));
    QCOMPARE(shown.filter, filter);
    QCOMPARE(QFileInfo::exists(path), saved);
    // A successful save renames the measurements after the chosen file, so "Office Run.dmxf" gives
    // "Office Run". After a failure the old name must stay.
    QCOMPARE(page.options->measurementName(), saved ? QFileInfo(path).completeBaseName() : QStringLiteral("Run 7"));
    QCOMPARE(green.size(), saved ? 1 : 0);
    QCOMPARE(rebuild.size(), saved ? 1 : 0);
    if (saved) {
        // The signal names the display step even when Save was pressed on the projector step, so a
        // receiver cannot tell the two apart by this argument.
        QCOMPARE(green.first().at(0).value<eWorkflowStep>(), eWorkflowStep::DisplayMeasurement);
        QVERIFY(green.first().at(1).toBool());
        QCOMPARE(rebuild.first().at(0).value<eWorkflowType>(), static_cast<eWorkflowType>(type));
    }
    page.view->hide();
}

void tst_DisplayMeasurementView::patchSetDropped_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("page shown") << true;
    QTest::newRow("page hidden") << false;
}

// A new patch set: the chart follows the store, the step is no longer done
// and, while the page is shown, Save follows the measurements.
void tst_DisplayMeasurementView::patchSetDropped()
{
    QFETCH(bool, shown);
    Step page;
    if (shown)
        page.view->show();
    // Filled after the view was built and without telling it, so the chart is still empty and the
    // slot below has to bring it up to date.
    page.fill(9);
    QVERIFY(page.view->chart()->items().isEmpty());
    QSignalSpy green(page.view.get(), &DisplayMeasurementView::sgWorkflowStepSetGreen);
    QSignalSpy save(page.view.get(), &DisplayMeasurementView::sgEnableSaveButton);
    // No file of this name is written by the test; the patches that appear in the chart come from
    // the store.
    page.view->onDisplayPatchSetDropped(m_dir.filePath(QStringLiteral("Nine.dpsf")));
    QVERIFY(!page.model->measuredPatches().isEmpty());
    QCOMPARE(page.view->chart()->items().size(), page.model->measuredPatches().size());
    QCOMPARE(green.size(), 1);
    QCOMPARE(green.first().at(0).value<eWorkflowStep>(), eWorkflowStep::DisplayMeasurement);
    // New patches make earlier results obsolete, so the step is signalled as not done even though
    // the store holds measured values.
    QVERIFY(!green.first().at(1).toBool());
    // A hidden page must keep quiet about Save, because the button may belong to another page at
    // that time.
    QCOMPARE(save.size(), shown ? 1 : 0);
    if (shown) {
        QCOMPARE(save.first().at(0).toBool(), page.model->hasCompleteMeasurements());
        page.view->hide();
    }
}

void tst_DisplayMeasurementView::loadByName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("other file") << QStringLiteral("notes.txt") << QStringList();
    QTest::newRow("own profile without measurements")
        << QStringLiteral("Office.ICM") << QStringList{QStringLiteral("Cannot load profile")};
}

// A file opened from the workspace by name: profiles go to the profile
// loader, names of other kinds are left alone.
void tst_DisplayMeasurementView::loadByName()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, messages);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The profile fixture carries meta data naming this application as its creator but no
    // measurements, which is the case the message in the data row belongs to.
    const QString path = fileName.endsWith(QLatin1String(".ICM"))
        ? IccFixtures::profileWithMetaData(folder.path(), fileName, {{"CreatorApp", "Palimor"}})
        : folder.filePath(fileName);
    // Append mode creates the text file if it is not there and leaves the bytes of an existing
    // profile alone. The temporary QFile closes again at the end of the statement.
    QFile(path).open(QIODevice::Append);
    Step page;
    page.view->show();
    const QString title = page.view->form().displayMeasurementTitleLabel->text();
    QSignalSpy green(page.view.get(), &DisplayMeasurementView::sgWorkflowStepSetGreen);
    {
        ModalAnswer answers;
        page.view->onLoadInDisplayMeasurementPage(path);
        // Comparing the whole list also covers the row without messages: an unrelated file must
        // not bring up any box.
        QCOMPARE(answers.seen, messages);
        for (const QString& boxTitle : answers.titles)
            QCOMPARE(boxTitle, Customization::getInstance()->applicationName());
    }
    QCOMPARE(page.view->form().displayMeasurementTitleLabel->text(), title);
    QCOMPARE(green.size(), 0);
    page.view->hide();
}

void tst_DisplayMeasurementView::unreadableMeasurementFileWarns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("display") << int(eWorkflowType::DisplayProfile) << QStringLiteral("Broken.dmxf");
    // The upper-case extension has to lead to the same loader as the lower-case one; otherwise the
    // file would be ignored without a warning.
    QTest::newRow("projector") << int(eWorkflowType::ProjectorProfile) << QStringLiteral("Broken.PMXF");
}

void tst_DisplayMeasurementView::unreadableMeasurementFileWarns()
{
    QFETCH(int, type);
    QFETCH(QString, fileName);
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 0);
    const QString path = m_dir.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<not a measurement file");
    // Closing flushes the text to disk before the view opens the file.
    file.close();
    Step step;
    step.view->show();
    const QString title = step.view->form().displayMeasurementTitleLabel->text();
    QSignalSpy green(step.view.get(), &DisplayMeasurementView::sgWorkflowStepSetGreen);
    QSignalSpy rebuild(step.view.get(), &DisplayMeasurementView::sgRebuildAssetView);
    {
        // No to the copy into the workspace, then the warning.
        ModalAnswer answers(QMessageBox::No);
        // One button for each box in the order they appear: No to the first, Ok to the second.
        answers.nextButtons = {QMessageBox::No, QMessageBox::Ok};
        PalimorTest::dropUrl(step.view.get(), QStringLiteral("file://") + path);
        QCOMPARE(answers.seen.size(), 2);
        QCOMPARE(answers.seen.last(), QStringLiteral("Cannot load display settings file."));
        QCOMPARE(answers.titles.last(), Customization::getInstance()->applicationName());
    }
    // A failed load must leave the page as it was, with the old title, no change of the step's
    // state and no refresh of the asset list.
    QCOMPARE(step.view->form().displayMeasurementTitleLabel->text(), title);
    QCOMPARE(green.size(), 0);
    QCOMPARE(rebuild.size(), 0);
    step.view->hide();
}

void tst_DisplayMeasurementView::chartLayout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("cell");
    // The rows fit columns = floor(sqrt(count)) + 1 and cell = 10000 / (columns + 1) in whole
    // numbers. 9 patches give 3 + 1 = 4 columns and 10000 / 5 = 2000; 20 give 4 + 1 = 5 and 10000
    // / 6 = 1666.
    QTest::newRow("9 patches") << 9 << 4 << 2000;
    QTest::newRow("20 patches") << 20 << 5 << 1666;
    // With no items the loop over the chart has nothing to look at, so this row checks only that
    // the chart stays empty and that the update copes with an empty list.
    QTest::newRow("no patches") << 0 << 1 << 5000;
}

void tst_DisplayMeasurementView::chartLayout()
{
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(int, cell);
    Step step;
    step.store.clearAll();
    Quvx::PatchList_t patches = DisplayTest::rgbPatches(count, 0);
    DisplayTest::measureEmissive(patches, 1);
    step.store.setMeasurements(0, patches);
    // The store was filled behind the view's back; this call makes it rebuild the chart.
    step.view->onUpdateView();
    const QList<QGraphicsItem*> items = step.view->chart()->items();
    QCOMPARE(items.size(), count);
    for (QGraphicsItem* item : items) {
        // A static cast without a check at run time: it holds as long as the chart contains
        // nothing but ColorSample items.
        auto* sample = static_cast<ColorSample*>(item);
        QCOMPARE(int(sample->size()), cell);
    }
    // A second row exists only when there are more patches than columns, so the position checks
    // are skipped for the empty chart.
    if (count > columns) {
        QList<QPointF> positions;
        for (QGraphicsItem* item : items)
            positions << item->pos();
        // The grid starts at (100, 100). For 9 patches the last place in the first row is 100 + 3
        // * 2000 = 6100, the second row begins at y = 2100, and nothing may stand at x = 8100,
        // which would be a fifth column.
        QVERIFY(positions.contains(QPointF(100 + (columns - 1) * cell, 100)));
        QVERIFY(positions.contains(QPointF(100, 100 + cell)));
        QVERIFY(!positions.contains(QPointF(100 + columns * cell, 100)));
    }
}

// Ticking one box has to clear the other, and the stored options have to follow in both
// directions, since they and not the boxes are kept after the page is gone.
void tst_DisplayMeasurementView::hardwareChoicesExcludeEachOther()
{
    Step step;
    const DisplayMeasurementForm& form = step.view->form();
    form.preCalCheckBox->setChecked(true);
    form.enableDDCCheckBox->setChecked(true);
    QVERIFY(!form.preCalCheckBox->isChecked());
    QVERIFY(DisplayProfileOptionsInfo::getInstance()->performDDC());
    QVERIFY(!DisplayProfileOptionsInfo::getInstance()->performPreCalibration());
    form.preCalCheckBox->setChecked(true);
    QVERIFY(!form.enableDDCCheckBox->isChecked());
    QVERIFY(!DisplayProfileOptionsInfo::getInstance()->performDDC());
}

void tst_DisplayMeasurementView::startWaitsForTheHandHeldsCalibration_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("display profiling") << int(eWorkflowType::DisplayProfile);
    QTest::newRow("projector profiling") << int(eWorkflowType::ProjectorProfile);
}

// The hand-held calibrated in an earlier workflow: a new workflow wants it
// calibrated again, and Start Measurement waits for that calibration.
void tst_DisplayMeasurementView::startWaitsForTheHandHeldsCalibration()
{
    using namespace FullScreenTest;
    QFETCH(int, type);
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 0);
    // Runs on every way out, also when a QVERIFY fails and returns early, so a failure here does
    // not leave the hand-held plugged in for the next test.
    auto unplug = qScopeGuard([] {
        world().reset();
        waitFor([] { return !handHeldController() || !handHeldController()->isConnected(); });
    });
    QVERIFY(plugHandHeld());
    QuorvaneDevice::VexaDeviceController* controller = handHeldController();
    // Set before the view exists, as at the start of a new workflow; this is what makes the
    // earlier calibration count no longer.
    WorkflowSettings::instance()->setNeedToClearCalibration(true);
    {
        // The inner block destroys the view before the guard unplugs the device, so the view does
        // not have to react to the loss while the test ends.
        Step step;
        const DisplayMeasurementForm& form = step.view->form();
        step.view->resize(1006, 800);
        step.view->show();
        QVERIFY(waitFor([&] { return controller->currentStep() == QuorvaneDevice::Calibrate; }));
        // The controller reaches its calibration step before the button is necessarily ready, so
        // the button is waited for separately; a click on a disabled button would do nothing.
        QVERIFY(waitFor([&] { return form.btnCalibrate->isEnabled() && form.btnCalibrate->text() == QLatin1String("Calibrate"); }));
        // Settled: the step stays waiting for the calibration.
        QTest::qWait(100);
        QVERIFY(!form.btnStartMeasurement->isEnabled());
        QTest::mouseClick(form.btnCalibrate, Qt::LeftButton);
        QVERIFY(waitFor([&] { return form.btnStartMeasurement->isEnabled(); }));
        QCOMPARE(form.btnCalibrate->text(), QStringLiteral("Re-Calibrate"));
        // After the calibration the controller itself has to stand at measuring; an enabled button
        // alone would not prove that it moved on.
        QCOMPARE(controller->currentStep(), QuorvaneDevice::MeasureSpot);
        step.view->hide();
    }
}

void tst_DisplayMeasurementView::startWithoutTheDefaultDeviceSaysWhy_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("plugged");
    QTest::addColumn<QString>("says");
    // (With no instrument at all the panel's "not found" leaves Start off.)
    QTest::newRow("colorimeter chosen, hand-held there") << DeviceSettings::lumoName << "VexaGen2"
                                                         << "Lumo is not connected";
    QTest::newRow("hand-held chosen, colorimeter there") << DeviceSettings::vexaName << "Lumo3"
                                                         << "Vexa | Vexa 2 is not connected";
    // No controller handles the older colorimeter: the warning names it.
    QTest::newRow("colorimeter chosen, first-generation Lumo there")
        << DeviceSettings::lumoName << "Lumo" << "The Lumo attached is a first-generation colorimeter";
}

// The chosen instrument is not connected: Start Measurement says so and
// how to go on, and nothing starts (the step stays as it was).
void tst_DisplayMeasurementView::startWithoutTheDefaultDeviceSaysWhy()
{
    using namespace FullScreenTest;
    QFETCH(QString, chosen);
    QFETCH(QString, plugged);
    QFETCH(QString, says);
    auto unplug = qScopeGuard([] { world().reset(); });
    world().reset();
    world().plug(plugged);
    // For the "Lumo" row this picks the hand-held's controller, but that branch does not use it:
    // it asks the device centre whether the device is listed.
    QuorvaneDevice::DeviceController* controller =
        plugged == QLatin1String("Lumo3") ? colorimeterController() : handHeldController();
    if (plugged == QLatin1String("Lumo"))
        QVERIFY(waitFor([] { return QuorvaneDevice::DeviceCenter::distributedCenter()->hasDeviceNamed("Lumo"); }));
    else
        QVERIFY(controller && waitFor([controller] { return controller->isConnected(); }));
    // Chosen only after the other instrument is connected, so the view is built with a default
    // device that is absent while another one is there.
    DeviceSettings::instance()->setDefaultDisplayDevice(chosen);
    Step step;
    const DisplayMeasurementForm& form = step.view->form();
    step.view->resize(1006, 800);
    step.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(step.view.get()));
    // The condition is never true, so this is a plain wait that keeps events running. It gives
    // late device reports time to arrive, so the check of the button that follows sees a settled
    // page.
    waitFor([] { return false; }, 200);
    QVERIFY(form.btnStartMeasurement->isEnabled());
    ModalAnswer answer;
    QTest::mouseClick(form.btnStartMeasurement, Qt::LeftButton);
    // The message may open after the click has returned, so the count is polled; exactly one box
    // is expected.
    QTRY_COMPARE(answer.seen.size(), 1);
    QVERIFY2(answer.seen.first().contains(says), qPrintable(answer.seen.first()));
    // Besides naming the problem, the message has to point to the place where another instrument
    // can be chosen.
    QVERIFY(answer.seen.first().contains(QStringLiteral("Application Settings")));
    // Nothing started: the step still hears its instrument and can start again.
    QVERIFY(step.view->isActive());
    QVERIFY(form.btnStartMeasurement->isEnabled());
    step.view->hide();
}

// The moc output is included right after this because the Q_OBJECT class is declared in a source
// file and not in a header.
PALIMOR_TEST_MAIN(tst_DisplayMeasurementView)
#include "tst_DisplayMeasurementView.moc"
