// The projector aiming page: its decisions from measured luminances, and the
// page with the simulated colorimeter aimed at places on the screen.

#include "FullScreenFixtures.h"

#include "DeviceProfileRecordManager.h"
#include "DisplayDeviceFactory.h"
#include "DisplaySelector.h"
#include "DisplayPatchTiming.h"
#include "DisplayProjectorAngleFinderPageModel.h"
#include "DisplayProjectorAngleFinderPageView.h"
#include "LabColorValue.h"
#include "ModalAnswer.h"
#include "Lumo3DeviceController.h"
#include "Lumo3DisplayProjectorAngleFinderPageView.h"
#include "Utilities.h"
#include "WorkflowModel.h"
#include "XYZColorValue.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using namespace FullScreenTest;

// Builds a reading whose X and Z scale with Y, so that only the brightness differs between calls.
// The default lightness of -1 leaves out the L*a*b* value; only the white reference is given one,
// because it is judged by its lightness.
Quvx::MeasuredColorValue luminance(double Y, double lightness = -1)
{
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    measured.addColorValue(new Quvx::XYZColorValue(Y * 0.95, Y, Y * 1.09));
    if (lightness >= 0)
        measured.addColorValue(new Quvx::LabColorValue(lightness, 0, 0));
    return measured;
}

// The instrument's command list keeps growing during a test, so callers compare this count with
// one taken earlier.
int measureCommands(quvsim::Instrument* instrument)
{
    return instrument->receivedCommands().count(QStringLiteral("Measure"));
}

}

// The main window lives for the whole run, while the records and the view factory are made anew
// for each test function and each data row. One half of the tests feeds readings straight into the
// page model; the other half plugs in a simulated instrument and drives the page view, waiting for
// its signals.
class tst_ProjectorAimingPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void decisions_data();
    void decisions();
    void whiteReferenceLightness_data();
    void whiteReferenceLightness();
    void twoWrongAimsThenTooFarAway();
    void arrowsAndMessages();
    void aimingOnTheScreen_data();
    void aimingOnTheScreen();
    void colorimeterCalibrationFirst();
    void unansweredMeasureLeavesThePage();

private:
    // Members are destroyed in reverse order, so the factory goes before the records it points
    // into, and the main window goes last.
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Records> m_records;
    std::unique_ptr<DisplayDeviceFactory> m_factory;
};

void tst_ProjectorAimingPage::initTestCase()
{
    // Resources that come from a static library are not registered by themselves, so this has to
    // run before anything loads a picture by its resource path.
    Q_INIT_RESOURCE(palimor);
    qunsetenv("DISPLAY");
    m_mainWindow = std::make_unique<MainWindow>();
}

// Qt Test calls this before each data row too, so a row starts without attempts or measurements
// left by the row before.
void tst_ProjectorAimingPage::init()
{
    // Without noise and ambient light a simulated reading depends on the aimed place and the patch
    // alone, which keeps the decisions repeatable.
    prepareDisplay(0.02)->setNoise(0);
    world().ambient()->setIlluminance(0);
    // At a twentieth of the normal patch timing, a whole run of layouts fits well within the 20
    // second waits below.
    DisplayPatchTiming::setScale(0.05);
    m_records = std::make_unique<Records>();
    m_records->startWorkflow(eWorkflowType::ProjectorProfile);
    // The factory is given the address of a member of the records, so the records must exist first
    // and must outlive it.
    m_factory = std::make_unique<DisplayDeviceFactory>(&m_records->factory);
}

void tst_ProjectorAimingPage::cleanup()
{
    // The factory is dropped before the records because it was built on a pointer into them. The
    // simulated world is reset after both, when the pages made for the test are no longer needed.
    m_factory.reset();
    m_records.reset();
    world().reset();
    // Unplugging takes effect only after a while. Without these waits the next test could start
    // with the controller of this one still connected. The hand-held controller may not exist at
    // all, hence the null check.
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
    QVERIFY(waitFor([] { return !handHeldController() || !handHeldController()->isConnected(); }));
}

// The luminance of the white reference (100) and of the layouts 1 to 7, in
// order, until the model stops; what it decided.
void tst_ProjectorAimingPage::decisions_data()
{
    // The white reference with its lightness is added by decisions() itself, so the leading 100
    // here is the reading of layout 1. The column "measured" counts the entries used up, including
    // the one at which the model stops. A result of 0 means centred; other results are
    // eDeviceOrientationCheck values.
    QTest::addColumn<QVector<double>>("layouts");
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("result");
    // The limit is half of the reading of layout 1: 50 of 100 still goes on to the centre layout,
    // while 51 in the next row stops at the second entry.
    QTest::newRow("black at half the white goes on") << QVector<double>{100, 50, 91} << 3 << 0;
    QTest::newRow("black above half: not at the screen") << QVector<double>{100, 51} << 2 << 2;
    // A centre reading above 90 percent settles the matter after three layouts. Exactly 90 does
    // not, so the next row needs all seven.
    QTest::newRow("centre 91: centred early") << QVector<double>{100, 10, 91} << 3 << 0;
    QTest::newRow("centre 90: the halves decide, centred")
        << QVector<double>{100, 10, 90, 50, 50, 50, 50} << 7 << 0;
    // The fourth and fifth readings give the horizontal share and the last two the vertical one.
    // Here h is 30 / (30 + 70) = 0.3 and v is 50 / (50 + 50) = 0.5, so only the horizontal aim is
    // wrong.
    QTest::newRow("h 0.3: too far left") << QVector<double>{100, 10, 20, 30, 70, 50, 50} << 7 << 4;
    QTest::newRow("h 0.7: too far right") << QVector<double>{100, 10, 20, 70, 30, 50, 50} << 7 << 5;
    QTest::newRow("v 0.3: too high") << QVector<double>{100, 10, 20, 50, 50, 30, 70} << 7 << 6;
    QTest::newRow("v 0.7: too low") << QVector<double>{100, 10, 20, 50, 50, 70, 30} << 7 << 7;
    // Both limits belong to the centred range: 40 / (40 + 60) = 0.4 and 60 / (60 + 40) = 0.6 are
    // still accepted.
    QTest::newRow("h 0.4 and v 0.6 exactly: centred") << QVector<double>{100, 10, 20, 40, 60, 60, 40} << 7 << 0;
    // With both shares outside the range the result is a diagonal one of its own, here h 0.3 and v
    // 0.3, not the first error found.
    QTest::newRow("left and high") << QVector<double>{100, 10, 20, 30, 70, 30, 70} << 7 << 8;
    QTest::newRow("right and high") << QVector<double>{100, 10, 20, 70, 30, 30, 70} << 7 << 9;
    QTest::newRow("left and low") << QVector<double>{100, 10, 20, 30, 70, 70, 30} << 7 << 10;
    QTest::newRow("right and low") << QVector<double>{100, 10, 20, 70, 30, 70, 30} << 7 << 11;
    // The -1 is turned into a measurement without any colour value. Although the three other
    // halves are balanced, the missing one must not pass as centred.
    QTest::newRow("a half without data") << QVector<double>{100, 10, 20, 50, 50, 50, -1} << 7 << 13;
}

void tst_ProjectorAimingPage::decisions()
{
    QFETCH(QVector<double>, layouts);
    QFETCH(int, measured);
    QFETCH(int, result);
    DisplayProjectorAngleFinderPageModel* model = m_records->factory.displayProjectorAngleFinderPageModel();
    // The spies are connected before the page is shown, so that the first layout, announced right
    // after the white reference, is recorded as well.
    QSignalSpy done(model, &DisplayProjectorAngleFinderPageModel::sgMeasurementsDone);
    QSignalSpy relocate(model, &DisplayProjectorAngleFinderPageModel::sgRelocateDevice);
    QSignalSpy bars(model, &DisplayProjectorAngleFinderPageModel::sgShowNextBarState);
    // The attempts survive onPageShown(), so they are cleared here for the exact counts checked at
    // the end.
    model->resetAttempts();
    model->onPageShown();
    QCOMPARE(model->patchColor(), QColor(Qt::white));
    // This is the white reference, the one reading that needs a lightness. Accepting it makes the
    // model ask for layout 1, hence one bar signal already.
    QVERIFY(model->addMeasurement(luminance(100, 100)));
    QCOMPARE(bars.count(), 1);
    int count = 0;
    for (double Y : layouts) {
        ++count;
        // A negative entry stands for a reading that failed: the measurement is valid as an object
        // but holds no colour value.
        const Quvx::MeasuredColorValue value =
            Y < 0 ? Quvx::MeasuredColorValue(ILLUMINATION_EMISSIVE, nullptr) : luminance(Y);
        // A false return means that the model wants no more readings, whether it is centred or has
        // found a wrong aim. The entry that caused it is already counted.
        if (!model->addMeasurement(value))
            break;
    }
    QCOMPARE(count, measured);
    // Exactly one of the two signals may come: done for a centred device, relocate for the rest.
    if (result == 0) {
        QCOMPARE(done.count(), 1);
        QVERIFY(done.first().first().toBool());
        QVERIFY(relocate.isEmpty());
        QCOMPARE(model->attempts(), 0);
    } else {
        QVERIFY(done.isEmpty());
        QCOMPARE(relocate.count(), 1);
        QCOMPARE(int(relocate.first().first().value<eDeviceOrientationCheck>()), result);
        // Not being aimed at the screen at all (2) is not counted as a wrong aim; the other
        // failures raise the count that leads to "too far away".
        QCOMPARE(model->attempts(), result == 2 ? 0 : 1);
    }
    // The layouts shown in order, one per measured layout but the last.
    for (int i = 0; i < bars.count(); ++i)
        QCOMPARE(int(bars.at(i).first().value<eDeviceOrientationCheck>()), i + 1);
}

void tst_ProjectorAimingPage::whiteReferenceLightness_data()
{
    // The two rows sit on either side of the limit, which itself is accepted.
    QTest::addColumn<double>("lightness");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("59.9") << 59.9 << false;
    QTest::newRow("60.0") << 60.0 << true;
}

void tst_ProjectorAimingPage::whiteReferenceLightness()
{
    QFETCH(double, lightness);
    QFETCH(bool, accepted);
    DisplayProjectorAngleFinderPageModel* model = m_records->factory.displayProjectorAngleFinderPageModel();
    QSignalSpy failed(model, &DisplayProjectorAngleFinderPageModel::sgWhitePatchFailed);
    model->onPageShown();
    // The luminance stays at 40 in both rows, so the lightness alone decides. A refusal has to
    // send the failed signal, keep no reference and leave the position at 0.
    QCOMPARE(model->addMeasurement(luminance(40, lightness)), accepted);
    QCOMPARE(failed.isEmpty(), accepted);
    QCOMPARE(model->hasWhiteReference(), accepted);
    QCOMPARE(model->position(), accepted ? 1 : 0);
    // L*a*b* alone is no white reference.
    model->onPageShown();
    // A lightness of 95 is well above the limit of 60, so the refusal can only come from the
    // missing XYZ value.
    Quvx::MeasuredColorValue labOnly(ILLUMINATION_EMISSIVE, nullptr);
    labOnly.addColorValue(new Quvx::LabColorValue(95, 0, 0));
    QVERIFY(!model->addMeasurement(labOnly));
}

// Two wrong aims in a row are answered with directions; the third round ends early with "too far
// away" and starts the count again from 0.
void tst_ProjectorAimingPage::twoWrongAimsThenTooFarAway()
{
    DisplayProjectorAngleFinderPageModel* model = m_records->factory.displayProjectorAngleFinderPageModel();
    QSignalSpy relocate(model, &DisplayProjectorAngleFinderPageModel::sgRelocateDevice);
    model->resetAttempts();
    // Layouts 2 to 7 of a device aimed too far left: the horizontal share is 30 / (30 + 70) = 0.3.
    // Layout 1 is added separately in the loop.
    const QVector<double> left{10, 20, 30, 70, 50, 50};
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Showing the page again restarts the measurements but keeps the attempts, which is what
        // lets the second round bring them to 2.
        model->onPageShown();
        QVERIFY(model->addMeasurement(luminance(100, 100)));
        QVERIFY(model->addMeasurement(luminance(100)));
        for (double Y : left)
            model->addMeasurement(luminance(Y));
    }
    QCOMPARE(model->attempts(), 2);
    // Try Again: the white reference and layout 1, then "too far away".
    model->onPageShown();
    QVERIFY(model->addMeasurement(luminance(100, 100)));
    // With two attempts behind it the model stops at layout 1, before it looks at any position,
    // although the same reading was accepted in the rounds above.
    QVERIFY(!model->addMeasurement(luminance(100)));
    QCOMPARE(relocate.count(), 3);
    QCOMPARE(int(relocate.last().first().value<eDeviceOrientationCheck>()), 12);
    QCOMPARE(model->attempts(), 0);
}

void tst_ProjectorAimingPage::arrowsAndMessages()
{
    // The colorimeter has to be plugged in before the view is requested, as the test expects the
    // view made for this device.
    QVERIFY(plugColorimeter());
    auto* page = static_cast<DisplayProjectorAngleFinderPageView*>(m_factory->projectorAngleFinderView());
    QVERIFY(dynamic_cast<Lumo3DisplayProjectorAngleFinderPageView*>(page));
    // The arrow shows where to move the device, so it is the opposite of the wrong aim: too far
    // left (4) points right, and left and high (8) points to the bottom right.
    const QMap<int, QString> arrows{{4, QStringLiteral(":/Projector/right.png")}, {5, QStringLiteral(":/Projector/left.png")},
                                    {6, QStringLiteral(":/Projector/down.png")},  {7, QStringLiteral(":/Projector/up.png")},
                                    {8, QStringLiteral(":/Projector/bottomRight.png")},
                                    {9, QStringLiteral(":/Projector/bottomLeft.png")},
                                    {10, QStringLiteral(":/Projector/topRight.png")},
                                    {11, QStringLiteral(":/Projector/topLeft.png")}};
    for (auto it = arrows.begin(); it != arrows.end(); ++it) {
        QCOMPARE(DisplayProjectorAngleFinderPageView::arrowPicture(eDeviceOrientationCheck(it.key())), it.value());
        // A pixmap whose resource is missing is null and has the size 0 x 0, so the size check
        // also proves that the picture exists.
        QCOMPARE(QPixmap(it.value()).size(), QSize(598, 598));
    }
    // Distance cannot be shown by a direction, so this result comes with a message but no arrow.
    QVERIFY(DisplayProjectorAngleFinderPageView::arrowPicture(OrientationTooFarAway).isEmpty());

    page->onRelocateDevice(OrientationLeftBlack);
    // The page itself has not been shown yet, so isVisible() would be false here; isVisibleTo()
    // asks whether the panel would appear with the page.
    QVERIFY(page->messagePanel()->isVisibleTo(page));
    QCOMPARE(page->relocationResult(), OrientationLeftBlack);
    QCOMPARE(page->patchColor(), QColor(100, 100, 100));
    QCOMPARE(page->messageLabel()->text(),
             QStringLiteral("The measurement device is pointing too far left.  <br>Align the measurement device until "
                            "the optics are pointing at the center of the projected image and then try again."));
    page->onRelocateDevice(OrientationBottomBlack);
    QVERIFY(page->messageLabel()->text().startsWith(QStringLiteral("The measurement device is pointing too low.  <br>Align")));
    page->onRelocateDevice(OrientationTooFarAway);
    QVERIFY(page->messageLabel()->text().startsWith(QStringLiteral("The measurement device is too far away from the screen.")));
    page->onRelocateDevice(OrientationNoData);
    QCOMPARE(page->messageLabel()->text(), QStringLiteral("Error: Cannot retrieve measurement data."));
    page->onWhitePatchFailed();
    QVERIFY(page->messageLabel()->text().startsWith(
        QStringLiteral("The measurement device could not detect the projected image. <br>Align")));

    // Cancel leaves backwards.
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    // Shown first, so that the check for a hidden page after the click tells something.
    page->show();
    page->cancelButton()->click();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionPrevious);
    QVERIFY(!page->isVisible());
}

// The colorimeter, or the hand-held, aimed at places of the projected image
// (the screen).
void tst_ProjectorAimingPage::aimingOnTheScreen_data()
{
    // The place is given as fractions of the screen, with y growing downwards: (0.5, 0.1) is near
    // the top edge and -0.5 lies half a screen width to the left of the image. The result of -1 is
    // not looked at, since the test returns early when the white fails.
    QTest::addColumn<bool>("handHeld");
    QTest::addColumn<QPointF>("where");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("whiteFails");
    QTest::newRow("centre") << false << QPointF(0.5, 0.5) << 0 << false;
    QTest::newRow("off the screen") << false << QPointF(-0.5, 0.5) << -1 << true;
    QTest::newRow("left") << false << QPointF(0.1, 0.5) << 4 << false;
    QTest::newRow("right") << false << QPointF(0.9, 0.5) << 5 << false;
    QTest::newRow("up") << false << QPointF(0.5, 0.1) << 6 << false;
    QTest::newRow("down") << false << QPointF(0.5, 0.9) << 7 << false;
    // The hand-held's white is judged on the scale of its absolute reading, as the colorimeter's.
    QTest::newRow("hand-held at the centre") << true << QPointF(0.5, 0.5) << 0 << false;
    QTest::newRow("hand-held off the screen") << true << QPointF(-0.5, 0.5) << -1 << true;
}

void tst_ProjectorAimingPage::aimingOnTheScreen()
{
    QFETCH(bool, handHeld);
    QFETCH(QPointF, where);
    QFETCH(int, result);
    QFETCH(bool, whiteFails);
    // The instrument is plugged in before the view is requested, so that the view is made with the
    // device already there.
    quvsim::Instrument* colorimeter = handHeld ? plugHandHeld() : plugColorimeter();
    QVERIFY(colorimeter);
    auto* page = static_cast<DisplayProjectorAngleFinderPageView*>(m_factory->projectorAngleFinderView());
    QVERIFY(page);
    const QRect screen = Utilities::getInstance()->mainScreenGeometry();
    // On a screen 1000 pixels wide starting at 0, the fraction 0.1 gives x = 100. Adding left and
    // top keeps this right for a screen that does not start at the origin.
    colorimeter->placeOnScreen(QPoint(screen.left() + int(where.x() * screen.width()),
                                      screen.top() + int(where.y() * screen.height())));
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    QSignalSpy relocate(page->model(), &DisplayProjectorAngleFinderPageModel::sgRelocateDevice);
    QSignalSpy failed(page->model(), &DisplayProjectorAngleFinderPageModel::sgWhitePatchFailed);
    page->startMeasuring();
    QVERIFY(page->isVisible());
    // A run ends in one of three ways: a page change, a wrong aim or a failed white. Waiting for
    // whichever comes first lets an unexpected outcome fail at once in the checks below instead of
    // running into the timeout.
    QVERIFY(waitFor([&] { return !changes.isEmpty() || !relocate.isEmpty() || !failed.isEmpty(); }, 20000));
    if (whiteFails) {
        QCOMPARE(failed.count(), 1);
        QVERIFY(page->messagePanel()->isVisible());
        // Continue without adjustments goes on all the same.
        page->continueButton()->click();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().value<ePageAction>(), PageActionNext);
        return;
    }
    if (result == 0) {
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().value<ePageAction>(), PageActionNext);
        QVERIFY(!page->isVisible());
        return;
    }
    QCOMPARE(int(relocate.first().first().value<eDeviceOrientationCheck>()), result);
    QVERIFY(page->messagePanel()->isVisible());
    QCOMPARE(page->relocationResult(), eDeviceOrientationCheck(result));
    // Aimed at the centre, Try Again succeeds.
    colorimeter->placeOnScreen(screen.center());
    page->tryAgainButton()->click();
    QVERIFY(!page->messagePanel()->isVisible());
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 20000));
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionNext);
}

void tst_ProjectorAimingPage::colorimeterCalibrationFirst()
{
    quvsim::Instrument* colorimeter = plugColorimeter();
    QVERIFY(colorimeter);
    auto* controller = dynamic_cast<QuorvaneDevice::Lumo3DeviceController*>(colorimeterController());
    QVERIFY(controller);
    // If the device were already on the projector calibration, no switch would be needed and the
    // rest of the test would prove nothing.
    QVERIFY(controller->currentCalibrationKey() != Lumo3DisplayProjectorAngleFinderPageView::projectorCalibrationKey());
    // The display, whose technology the display workflow chose before.
    DisplaySelector* selector = DisplaySelector::getInstance();
    const DisplayInfoList displaysBefore = selector->displays();
    // The selector is shared by the whole process. The guard puts the displays back even when a
    // failing check returns early.
    auto restoreDisplays = qScopeGuard([&] { selector->setDisplays(displaysBefore); });
    DisplayInfo display;
    display.name = QStringLiteral("Aiming test display");
    display.displayId = 0;
    display.technologyType = QStringLiteral("Generic Type 18");
    selector->setDisplays({display});
    m_records->options->setDisplayIndex(0);
    // The display's own calibration is stored in its record as well, so that the checks below can
    // tell a temporary override from a changed setting.
    DeviceProfileRecordManager::instance()->setDisplayValue(QStringLiteral("CalibrationMatrix"), display.technologyType,
                                                            display.name);
    auto* page = static_cast<DisplayProjectorAngleFinderPageView*>(m_factory->projectorAngleFinderView());
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    const QStringList before = colorimeter->receivedCommands();
    page->startMeasuring();
    // The first request switches the calibration; the measuring follows it.
    QVERIFY(waitFor([&] { return controller->currentCalibrationKey() == "Generic Type 22"; }, 10000));
    // The projector run measures with the projector's correction; the
    // display workflow keeps the display's own, now and at the next start.
    QCOMPARE(selector->calibrationMatrix(0), QStringLiteral("Generic Type 22"));
    // Changing the workflow type changes which calibration the selector answers with, while the
    // stored record keeps the display's own. The type is set back to the projector afterwards, as
    // the page is still measuring.
    WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfileEasy, -1);
    QCOMPARE(selector->calibrationMatrix(0), display.technologyType);
    QCOMPARE(DeviceProfileRecordManager::instance()->deviceRecord(DeviceKindDisplay, display.name).calibrationMatrix,
             display.technologyType);
    WorkflowModel::setWorkflowType(eWorkflowType::ProjectorProfile, -1);
    QCOMPARE(selector->calibrationMatrix(0), QStringLiteral("Generic Type 22"));
    // Only the commands sent since the page started count; the earlier ones come from connecting
    // the device.
    const QStringList sent = colorimeter->receivedCommands().mid(before.size());
    QVERIFY(sent.indexOf(QStringLiteral("SetAttribute")) >= 0);
    // The measuring may not have begun yet, so a missing Measure is accepted; one that is there
    // must come after the switch.
    QVERIFY(sent.indexOf(QStringLiteral("Measure")) < 0
            || sent.indexOf(QStringLiteral("Measure")) > sent.indexOf(QStringLiteral("SetAttribute")));
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 20000));
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionNext);

    // Already on the projector calibration: the first request measures at once.
    const int measures = measureCommands(colorimeter);
    const int switches = colorimeter->receivedCommands().count(QStringLiteral("SetAttribute"));
    changes.clear();
    page->startMeasuring();
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 20000));
    QVERIFY(measureCommands(colorimeter) > measures);
    QCOMPARE(colorimeter->receivedCommands().count(QStringLiteral("SetAttribute")), switches);
}

// The hand-held still wanting its calibration drops its readings: the page
// gives up waiting, warns and goes back instead of staying black.
void tst_ProjectorAimingPage::unansweredMeasureLeavesThePage()
{
    // The hand-held is made the default display device before it is plugged in, so that the page
    // measures with it.
    DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaName);
    QVERIFY(world().plug(QStringLiteral("VexaGen2")));
    QuorvaneDevice::VexaDeviceController* controller = handHeldController();
    QVERIFY(controller);
    QVERIFY(waitFor([&] { return controller->isConnected() && controller->currentStep() == QuorvaneDevice::Ready; }));
    controller->update();
    // Entering the emission mode takes the controller from Ready to the calibration step, the
    // state in which it drops readings.
    controller->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeSpotEmission);
    QVERIFY(waitFor([&] { return controller->currentStep() == QuorvaneDevice::Calibrate; }));
    const int timeout = BaseDeviceView::answerTimeoutMs();
    // The timeout is static and applies to all device views, so the guard restores it. One second
    // keeps the test short and stays far below the 10 second wait for the page change.
    BaseDeviceView::setAnswerTimeoutMs(1000);
    auto restore = qScopeGuard([timeout] { BaseDeviceView::setAnswerTimeoutMs(timeout); });
    auto* page = static_cast<DisplayProjectorAngleFinderPageView*>(m_factory->projectorAngleFinderView());
    QVERIFY(page);
    QSignalSpy changes(page, &BaseDeviceView::sgChangePage);
    // Set up before the measuring starts, because a modal warning would otherwise block the test;
    // it presses Ok and keeps the texts it has seen.
    ModalAnswer answer(QMessageBox::Ok);
    page->startMeasuring();
    // Checked first, to make sure that the page leaves because an answer stayed out and not
    // because the measuring never started.
    QVERIFY(waitFor([&] { return page->isAwaitingAnswer(); }, 5000));
    QVERIFY(waitFor([&] { return !changes.isEmpty(); }, 10000));
    QCOMPARE(changes.first().first().value<ePageAction>(), PageActionPrevious);
    QVERIFY(!page->isVisible());
    QVERIFY(waitFor([&] { return !answer.seen.isEmpty(); }, 5000));
    QVERIFY2(answer.seen.first().startsWith(QStringLiteral("The measurement device did not answer.")),
             qPrintable(answer.seen.first()));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("No answer to the measure command")));
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it.
PALIMOR_TEST_MAIN(tst_ProjectorAimingPage)
#include "tst_ProjectorAimingPage.moc"
