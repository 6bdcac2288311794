// Display QA measuring with the simulated colorimeter offscreen: the
// full-screen QA page started by the page stack (patch loop, progress,
// conversion to D50 L*a*b* through the active profile's 'lumi' and 'chad',
// Cancel and instrument faults) and the QA measurement step page (swatch
// grid, start button, end of a run, Re-calibrate with the hand-held on it
// and on the uniformity measurement step).

#include "FullScreenFixtures.h"

#include "ColorChart.h"
#include "ColorSample.h"
#include "DeviceDisplayMeasurementBase.h"
#include "DisplayDeviceFactory.h"
#include "DisplayInstructionPageView.h"
#include "DisplayMeasureQAPatchesModel.h"
#include "DisplayMeasureQAPatchesView.h"
#include "DisplayPatchColor.h"
#include "DisplayPatchTiming.h"
#include "DisplayQAMeasurementModel.h"
#include "DisplayQAMeasurementView.h"
#include "DisplayQAReferenceModel.h"
#include "DisplayUniformityMeasurementModel.h"
#include "DisplayUniformityMeasurementView.h"
#include "FullScreenStackedWidget.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "IccFixtures.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "ModalAnswer.h"
#include "PageChecks.h"
#include "TestEnvironment.h"
#include "XYZColorValue.h"

#include <lcms2.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using namespace FullScreenTest;

// Counts the Measure commands in the simulator's trace since it was last cleared. init() clears
// the trace after plugging in, so the tests start from zero.
int tracedMeasures()
{
    return tracedCommands(QStringLiteral("Measure")).size();
}

// Reads a patch's emissive measurement in the given colour space. False means that the patch has
// no such measurement, that it can't be had in this space, or that it has fewer than three
// coordinates. The tests use false as "this patch was not measured".
bool emissive(const Quvx::Patch& patch, QuvColorSpace space, QVector<double>& values)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    // The order matters: the pointers are used after the call that fills them has succeeded and
    // they were found non-null.
    if (!patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured
        || !measured->color().colorValue(space, value) || !value)
        return false;
    values = value->coordinates();
    return values.size() >= 3;
}

// XYZ relative to the profile's 'lumi' Y, adapted with its 'chad', to
// L*a*b* D50, all through LittleCMS.
bool independentLab(const QString& profilePath, const QVector<double>& xyz, cmsCIELab& lab)
{
    // LittleCMS takes the file name as bytes, so the path is put into the local file name encoding
    // first.
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(profilePath).constData(), "r");
    if (!profile)
        return false;
    // Both tags stay owned by the open profile, so they are used before cmsCloseProfile(). A
    // missing tag comes back as null.
    const auto* lumi = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigLuminanceTag));
    const auto* chad = static_cast<const double*>(cmsReadTag(profile, cmsSigChromaticAdaptationTag));
    // A luminance of zero would make the division below meaningless, so it counts as a failure,
    // like a missing tag.
    bool ok = lumi && chad && lumi->Y > 0;
    if (ok) {
        // The profile's white becomes Y = 1. With a 'lumi' Y of 60, a reading of Y = 63 gives
        // 1.05, which is an L* of about 101.9.
        const double relative[3] = {xyz[0] / lumi->Y, xyz[1] / lumi->Y, xyz[2] / lumi->Y};
        cmsCIEXYZ adapted;
        // 'chad' is read as nine doubles, row by row: elements 0 to 2 make X, 3 to 5 make Y and 6
        // to 8 make Z.
        adapted.X = chad[0] * relative[0] + chad[1] * relative[1] + chad[2] * relative[2];
        adapted.Y = chad[3] * relative[0] + chad[4] * relative[1] + chad[5] * relative[2];
        adapted.Z = chad[6] * relative[0] + chad[7] * relative[1] + chad[8] * relative[2];
        // cmsXYZ2Lab() does not cut L* at 100. The main test relies on this to see that the
        // program does cut it.
        cmsXYZ2Lab(cmsD50_XYZ(), &lab, &adapted);
    }
    cmsCloseProfile(profile);
    return ok;
}

// Keeps the readings an instrument delivers.
class CapturingListener : public BaseDeviceView
{
public:
    CapturingListener()
        : BaseDeviceView(nullptr, std::string(), nullptr)
    {
    }
    void measurementsReceived(QuorvaneDevice::DeviceController*,
                              const std::vector<QuorvaneDevice::Measurement>& received) override
    {
        // A later delivery replaces the earlier one, so the list holds the last delivery and not a
        // sum of them.
        measurements = received;
    }
    std::vector<QuorvaneDevice::Measurement> measurements;
};

// Makes patches with target colours and no measurement, in the order of the list. The tests match
// patches to colours by index, so the order must be kept.
Quvx::PatchList_t rgbPatches(const QList<QColor>& colours)
{
    Quvx::PatchList_t patches;
    for (const QColor& colour : colours)
        patches.append(DisplayPatchColor::rgbPatch(colour.red(), colour.green(), colour.blue()));
    return patches;
}

}

// Runs the QA page and its step against a simulated display and instrument. Every test gets its
// own records, factory, stack and step model from init(), and cleanup() takes them down again; the
// main window lasts for the whole run. The signals that mark the end of a run are written to
// m_reports as text, so a test can check in one comparison which were sent and in what order.
class tst_DisplayQAMeasuring : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls these four by name: initTestCase() and cleanupTestCase() once around the whole
    // run, init() and cleanup() around every test and every data row. A slot ending in _data
    // supplies the rows for the test of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void measuresAndConvertsThroughTheProfile();
    void cancelDuringTheMeasureWait();
    void cancelBeforeTheFirstPatch_data();
    void cancelBeforeTheFirstPatch();
    void startAgainAfterACancel();
    void cancelledRemeasureKeepsTheLastRun();
    void instrumentFaults_data();
    void instrumentFaults();
    void profileWithoutLuminance();
    void readingsWithoutSourceOrValues();
    void swatchLayout_data();
    void swatchLayout();
    void swatchesShowMeasurementsAfterARun();
    void startButton_data();
    void startButton();
    void greyedStartSaysWhy_data();
    void greyedStartSaysWhy();
    void acceleratedCaptionClearOfItsBox();
    void pageFitsItsStep_data();
    void pageFitsItsStep();
    void endOfRunMarksTheStep();
    void recalibrateTakesTheHandHeldBackToItsTile_data();
    void recalibrateTakesTheHandHeldBackToItsTile();

private:
    void setReference(const QList<QColor>& colours, const QString& profile);
    void startRun();
    // Returns at the first report from the stack, whether the run succeeded or failed. After an
    // earlier run in the same test the old report would end the wait at once, so clear m_reports
    // first or wait for the exact text.
    bool waitForStack(int milliseconds = 20000) { return waitFor([&] { return !m_reports.filter("stack").isEmpty(); }, milliseconds); }

    MainWindow* m_mainWindow = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The objects below are built on raw pointers to these records or to one another, so the
    // records must outlive them. cleanup() resets them in reverse order.
    std::unique_ptr<Records> m_records;
    std::unique_ptr<DisplayDeviceFactory> m_factory;
    std::unique_ptr<FullScreenStackedWidget> m_stack;
    std::unique_ptr<DisplayQAMeasurementModel> m_stepModel;
    // Borrowed from m_factory and not deleted here. It is set by startRun() or by the test itself.
    DisplayMeasureQAPatchesView* m_page = nullptr;
    // Holds "model 1" or "model 0", "stack 1" or "stack 0", and "cleared", in the order in which
    // the signals came.
    QStringList m_reports;
    QStringList m_statuses;
    // Copies of the record as the step model hands it on with its measurements, one entry for each
    // signal.
    QList<DisplayQAReferenceInfo> m_handedOver;
    QString m_ownProfile;
};

void tst_DisplayQAMeasuring::initTestCase()
{
    Q_INIT_RESOURCE(palimor);
    qunsetenv("DISPLAY");
    // QSignalSpy can record an argument of this type only when the type is registered;
    // endOfRunMarksTheStep() reads it back from the spy.
    qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
    m_mainWindow = new MainWindow;
}

void tst_DisplayQAMeasuring::cleanupTestCase()
{
    delete m_mainWindow;
}

void tst_DisplayQAMeasuring::init()
{
    // A new directory for every test. Replacing the old object removes its directory and the
    // profiles written there.
    m_dir = std::make_unique<QTemporaryDir>();
    // A white of 60 cd/m2 in the profile: the display's white reads above L* 100.
    m_ownProfile = IccFixtures::qaDisplayProfile(m_dir->path(), QStringLiteral("own.icc"), true, true, true, 60.0);
    QVERIFY(!m_ownProfile.isEmpty());
    prepareDisplay(0.02);
    // Without noise the readings can be repeated. cancelledRemeasureKeepsTheLastRun() turns noise
    // on to tell new readings from old ones.
    world().display(0)->setNoise(0);
    m_records = std::make_unique<Records>();
    WorkflowModel::setWorkflowType(eWorkflowType::DisplayQA, -1);
    m_factory = std::make_unique<DisplayDeviceFactory>(&m_records->factory);
    // The stack uses the factory, and the factory uses the records, so they are built in this
    // order.
    m_stack = std::make_unique<FullScreenStackedWidget>(m_records->options, m_factory.get());
    m_stepModel = std::make_unique<DisplayQAMeasurementModel>(&m_records->qaReference, m_records->options);
    m_reports.clear();
    m_statuses.clear();
    m_handedOver.clear();
    // This must be the model that the page works with, or the connections below would hear
    // nothing. startRun() checks that it is.
    DisplayMeasureQAPatchesModel* model = m_records->factory.displayMeasureQAPatchesModel();
    // Connected before the step model, because slots on one signal run in the order of their
    // connection. That is why a failed run reads "model 0", "cleared", "stack 0": the step model
    // reacts after the first entry is written.
    connect(model, &DisplayMeasureQAPatchesModel::sgMeasurementsDone, this,
            [this](bool ok) { m_reports << QStringLiteral("model %1").arg(ok); });
    // As the main window connects them: the QA page's model to the step's model.
    connect(model, &DisplayMeasureQAPatchesModel::sgMeasurementsDone, m_stepModel.get(),
            &DisplayQAMeasurementModel::onMeasurementsDone);
    connect(model, &DisplayMeasureQAPatchesModel::sgStatusMessage, this, [this](const QString& text) { m_statuses << text; });
    // The signal is overloaded, so the bool version has to be named.
    connect(m_stack.get(), QOverload<bool>::of(&FullScreenStackedWidget::sgMeasurementsDone), this,
            [this](bool ok) { m_reports << QStringLiteral("stack %1").arg(ok); });
    connect(m_stepModel.get(), &DisplayQAMeasurementModel::sgDisplayQAMeasurements, this,
            [this](DisplayQAReferenceInfo info) { m_handedOver << info; });
    connect(m_stepModel.get(), &DisplayQAMeasurementModel::sgClearDisplayQAMeasurements, this,
            [this] { m_reports << QStringLiteral("cleared"); });
    QVERIFY(plugColorimeter());
    // Drops the commands sent while the instrument was being connected, so they don't count in the
    // tests.
    world().clearTrace();
    // Shortens the page's waits to a hundredth: 250 ms becomes 2.5 ms. Tests that must act inside
    // a wait set the scale back to 1, and this line undoes that for the next test.
    DisplayPatchTiming::setScale(0.01);
}

void tst_DisplayQAMeasuring::cleanup()
{
    // Users go before what they use: the step model and the stack first, then the factory, then
    // the records.
    m_stepModel.reset();
    m_stack.reset();
    m_factory.reset();
    m_records.reset();
    m_page = nullptr;
    // The controller is shared by all the tests. Waiting until it has let go of the instrument
    // keeps the next init() from meeting a connection left from this test.
    world().reset();
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
}

// Puts into the record what the QA run and its start button need: patches, profile, display and
// permission. It leaves displayMeasurements alone, so a test can set up or keep measurements of
// its own.
void tst_DisplayQAMeasuring::setReference(const QList<QColor>& colours, const QString& profile)
{
    DisplayQAReferenceInfo& record = m_records->qaReference;
    record.referencePatches = rgbPatches(colours);
    record.activeProfilePath = profile;
    record.displayIndex = 0;
    record.canQA = true;
}

// The stack after its instruction page: it makes the QA page current and starts it.
void tst_DisplayQAMeasuring::startRun()
{
    // The slot is called by name, so the compiler does not notice when it is renamed;
    // invokeMethod() then returns false and the check fails here. Within one thread the call is
    // direct, so the page is current when it returns.
    QVERIFY(QMetaObject::invokeMethod(m_stack.get(), "onInstructionPageChangePage", Q_ARG(ePageAction, PageActionNext),
                                      Q_ARG(eWorkflowType, eWorkflowType::DisplayQA)));
    m_page = dynamic_cast<DisplayMeasureQAPatchesView*>(m_factory->currentPage());
    QVERIFY(m_page);
    // The reports come from the model connected in init(), so the page has to use that same model.
    QCOMPARE(m_page->model(), m_records->factory.displayMeasureQAPatchesModel());
    QVERIFY(m_page->isVisible());
}

void tst_DisplayQAMeasuring::measuresAndConvertsThroughTheProfile()
{
    // White comes last on purpose: index 2 is the case below whose L* is above 100.
    const QList<QColor> colours{QColor(200, 60, 40), QColor(90, 160, 220), QColor(255, 255, 255)};
    setReference(colours, m_ownProfile);
    // A measurement left from an earlier run is dropped at the start.
    m_records->qaReference.displayMeasurements = rgbPatches({Qt::red});
    startRun();
    QVERIFY(m_records->qaReference.displayMeasurements.isEmpty());
    QVERIFY(waitForStack());

    // The model hears of the end before the stack; one measure per patch, each on screen.
    QCOMPARE(m_reports, (QStringList{"model 1", "stack 1"}));
    // The messages count from 1, while the model's currentIndex() counts from 0.
    QCOMPARE(m_statuses, (QStringList{"Processing patch 1 of 3", "Processing patch 2 of 3", "Processing patch 3 of 3"}));
    QCOMPARE(tracedMeasures(), 3);
    QCOMPARE(sampledColours(), (QStringList{hex(colours[0]), hex(colours[1]), hex(colours[2])}));
    // After the last patch the stack hides the page, and the factory has no current page any more.
    QVERIFY(!m_page->isVisible());
    QCOMPARE(m_factory->currentPage(), nullptr);

    const DisplayQAReferenceInfo& record = m_records->qaReference;
    QCOMPARE(record.whitePointXYZ.size(), 3);
    // The white point comes from the profile's 'lumi', set to 60 in init(). ICC stores such
    // numbers in fixed point, so a small difference is allowed.
    QVERIFY(qAbs(record.whitePointXYZ.at(1) - 60.0) < 1e-3);
    QCOMPARE(record.chromaticAdaptation.size(), 9);
    QCOMPARE(record.displayMeasurements.size(), 3);
    // The L*a*b* in the record is compared with one worked out here from the XYZ in the same
    // record. The check thus covers the conversion and does not depend on how exactly the
    // simulated display shows a colour.
    for (int i = 0; i < 3; ++i) {
        QVector<double> xyz;
        QVector<double> lab;
        QVERIFY(emissive(record.displayMeasurements.at(i), kQuvColorSpace_XYZ, xyz));
        QVERIFY(emissive(record.displayMeasurements.at(i), kQuvColorSpace_Lab, lab));
        cmsCIELab expected;
        QVERIFY(independentLab(m_ownProfile, xyz, expected));
        if (i == 2) {
            // The white reads brighter than the profile's white: L* is cut to 100.
            QVERIFY2(expected.L > 100.5, qPrintable(QString::number(expected.L)));
            QCOMPARE(lab[0], 100.0);
        } else {
            QVERIFY2(qAbs(lab[0] - expected.L) <= 0.01, qPrintable(QString("%1 %2").arg(lab[0]).arg(expected.L)));
        }
        // a* and b* are compared for the white too: they follow the uncut value, and the limit
        // applies to L* alone.
        QVERIFY2(qAbs(lab[1] - expected.a) <= 0.01 && qAbs(lab[2] - expected.b) <= 0.01,
                 qPrintable(QString("%1 %2 / %3 %4").arg(lab[1]).arg(expected.a).arg(lab[2]).arg(expected.b)));
    }
    // The reference keeps its targets only; the report page gets a copy with the measurements.
    QVector<double> none;
    QVERIFY(!emissive(record.referencePatches.at(0), kQuvColorSpace_XYZ, none));
    QCOMPARE(m_handedOver.size(), 1);
    QCOMPARE(m_handedOver.first().displayMeasurements.size(), 3);

    const QString log = PalimorTest::displayLogText();
    const QStringList headers{"----------Reference Labs------------------- \n", "----------Reference RGBS------------------- \n",
                              "----------Measured XYZ values------------------- \n",
                              "----------Measured lab values------------------- \n",
                              "----------Measured RGB values------------------- \n"};
    int at = 0;
    // Each search starts where the last header was found, so the headers must be present and also
    // stand in this order.
    for (const QString& header : headers) {
        at = log.indexOf(header, at);
        QVERIFY2(at >= 0, qPrintable(header));
    }
    // A row is the patch index from 0 and then red, green and blue, with tabs between: the second
    // patch gives 1, 90, 160, 220.
    QVERIFY(log.contains(QStringLiteral("----------Reference RGBS------------------- \n0\t200\t60\t40\n1\t90\t160\t220\n")));
}

void tst_DisplayQAMeasuring::cancelDuringTheMeasureWait()
{
    // With the waits at full length there is time to press Cancel between the painting of the
    // patch and its measurement.
    DisplayPatchTiming::setScale(1);
    setReference({QColor(120, 120, 120), QColor(30, 200, 90)}, m_ownProfile);
    startRun();
    // The first patch is painted and settled: the 250 ms wait before its measure has begun.
    QVERIFY(waitFor([&] { return !m_statuses.isEmpty(); }, 3000));
    // Shows that Cancel really falls into the wait, before a command has gone out.
    QCOMPARE(tracedMeasures(), 0);
    m_page->cancelButton()->click();
    // The reports are there as soon as click() returns, with no event loop in between. "cleared"
    // is among them because there was no earlier run to give back.
    QCOMPARE(m_reports, (QStringList{"model 0", "cleared", "stack 0"}));
    QCOMPARE(m_page->cancelButton()->text(), QStringLiteral("Canceling...."));
    QVERIFY(!m_page->cancelButton()->isEnabled());
    QVERIFY(!m_page->isVisible());

    // The command the timer still sends is answered to no page.
    QVERIFY(waitFor([] { return tracedMeasures() == 1; }, 3000));
    // The condition can't become true, so this just runs the event loop for 400 ms and gives a
    // late answer time to arrive. Other tests use the same form.
    waitFor([] { return false; }, 400);
    QCOMPARE(m_reports.size(), 3);
    QVector<double> none;
    // The late reading must not have ended up in the patch that was on screen at Cancel.
    QVERIFY(!emissive(m_page->model()->patches().at(0), kQuvColorSpace_XYZ, none));
    QVERIFY(m_records->qaReference.displayMeasurements.isEmpty());
    QVERIFY(m_handedOver.isEmpty());
}

void tst_DisplayQAMeasuring::cancelBeforeTheFirstPatch_data()
{
    // patchShown chooses when Cancel comes: before the first patch is painted, or in the wait
    // between painting and measuring. startAgain adds a second run straight after it.
    QTest::addColumn<bool>("patchShown");
    QTest::addColumn<bool>("startAgain");
    QTest::newRow("before the first patch, left alone") << false << false;
    QTest::newRow("before the first patch, started again at once") << false << true;
    QTest::newRow("in the measure wait, started again at once") << true << true;
}

// Cancel while the page waits to show its first patch: the run ends there,
// with no patch painted and nothing measured. A run started at once, also
// after a Cancel in the wait before a measure, measures each of its patches
// once, each in its own colour.
void tst_DisplayQAMeasuring::cancelBeforeTheFirstPatch()
{
    QFETCH(bool, patchShown);
    QFETCH(bool, startAgain);
    DisplayPatchTiming::setScale(1);
    const QList<QColor> colours{QColor(120, 120, 120), QColor(30, 200, 90)};
    setReference(colours, m_ownProfile);
    startRun();
    if (patchShown)
        QVERIFY(waitFor([&] { return !m_statuses.isEmpty(); }, 3000));
    m_page->cancelButton()->click();
    QCOMPARE(m_reports, (QStringList{"model 0", "cleared", "stack 0"}));
    if (!startAgain) {
        // Long enough at full scale for a timer left from the cancelled run to show itself as a
        // status, a measurement or a further report.
        waitFor([] { return false; }, 1600);
        QCOMPARE(m_statuses, QStringList());
        QCOMPARE(tracedMeasures(), 0);
        QCOMPARE(m_reports.size(), 3);
        return;
    }
    // The statuses and the trace now count for the second run alone. m_reports is kept, so the
    // last check sees both runs in order.
    m_statuses.clear();
    world().clearTrace();
    startRun();
    // waitForStack() would return at once here because of the "stack 0" from the cancelled run, so
    // the wait is for the success itself.
    QVERIFY(waitFor([&] { return m_reports.contains(QStringLiteral("stack 1")); }, 20000));
    waitFor([] { return false; }, 600);
    QCOMPARE(m_statuses, (QStringList{"Processing patch 1 of 2", "Processing patch 2 of 2"}));
    // A command left from the cancelled run would make this 3, and a patch measured twice would
    // also show in the colours below.
    QCOMPARE(tracedMeasures(), 2);
    QCOMPARE(sampledColours(), (QStringList{hex(colours[0]), hex(colours[1])}));
    QCOMPARE(m_reports, (QStringList{"model 0", "cleared", "stack 0", "model 1", "stack 1"}));
    QCOMPARE(m_records->qaReference.displayMeasurements.size(), 2);
}

// Cancel during the measure wait of a run, then Start at once: the measure
// command the cancelled page still sends is answered while the instruction
// page waits for Next. That reading is not the page's: its on-screen test
// starts with the first Next, and passes with the colorimeter on the screen.
void tst_DisplayQAMeasuring::startAgainAfterACancel()
{
    DisplayPatchTiming::setScale(1);
    setReference({QColor(120, 120, 120), QColor(30, 200, 90)}, m_ownProfile);
    ModalAnswer answer(QMessageBox::Ok);
    // Serves both as a condition and as access to the page. It gives null until the instruction
    // page is current, visible and ready for Next, and again once the QA page has taken its place.
    const auto shownInstructionPage = [this]() -> DisplayInstructionPageView* {
        auto* page = dynamic_cast<DisplayInstructionPageView*>(m_factory->currentPage());
        return page && page->isVisible() && page->indicatorWindow()->nextButton()->isEnabled() ? page : nullptr;
    };
    // A first run, through the instruction page's test.
    m_stack->start();
    QVERIFY(waitFor([&] { return shownInstructionPage(); }, 10000));
    shownInstructionPage()->indicatorWindow()->nextButton()->click();
    // The first status means that the instruction page's test has passed and the first patch is on
    // screen.
    QVERIFY(waitFor([&] { return !m_statuses.isEmpty(); }, 10000));
    m_page = dynamic_cast<DisplayMeasureQAPatchesView*>(m_factory->currentPage());
    QVERIFY(m_page);
    // The instruction page has measured too, so the later checks count from here and not from
    // zero.
    const int measuresBefore = tracedMeasures();
    m_page->cancelButton()->click();
    QCOMPARE(m_reports, (QStringList{"model 0", "cleared", "stack 0"}));

    // Start again at once: the instruction page is up when the cancelled
    // page's command is answered.
    m_stack->start();
    QVERIFY(waitFor([&] { return shownInstructionPage(); }, 10000));
    // Exactly one more measurement: the one the cancelled page had already scheduled. It has to
    // come while the instruction page is up, or the test would miss its case.
    QVERIFY(waitFor([&] { return tracedMeasures() == measuresBefore + 1; }, 3000));
    waitFor([] { return false; }, 600);
    DisplayInstructionPageView* instruction = shownInstructionPage();
    QVERIFY(instruction);
    // A visible warning would mean that the page had taken the stray reading for its own test and
    // failed it.
    QVERIFY(instruction->warningLabel()->isHidden());
    QCOMPARE(tracedMeasures(), measuresBefore + 1);

    // The first Next measures black and white and goes on to the patches.
    instruction->indicatorWindow()->nextButton()->click();
    // Also ends on a warning, so that a failed on-screen test is reported at once with its text
    // and not after 30 seconds.
    QVERIFY(waitFor([&] { return m_reports.contains(QStringLiteral("stack 1")) || !instruction->warningLabel()->isHidden(); },
                    30000));
    QVERIFY2(instruction->warningLabel()->isHidden(), qPrintable(instruction->warningLabel()->text()));
    QCOMPARE(m_reports, (QStringList{"model 0", "cleared", "stack 0", "model 1", "stack 1"}));
    QCOMPARE(m_records->qaReference.displayMeasurements.size(), 2);
}

// A complete run, then Remeasure cancelled half-way: the record holds the
// complete run's readings again, the report page is not cleared and the step
// stays done.
void tst_DisplayQAMeasuring::cancelledRemeasureKeepsTheLastRun()
{
    setReference({QColor(120, 120, 120), QColor(30, 200, 90), QColor(200, 40, 60)}, m_ownProfile);
    startRun();
    QVERIFY(waitForStack());
    QCOMPARE(m_reports, (QStringList{"model 1", "stack 1"}));
    // Copies the values, because the next start empties the list in the record.
    QList<QVector<double>> completeLab;
    for (const Quvx::Patch& patch : m_records->qaReference.displayMeasurements) {
        QVector<double> lab;
        QVERIFY(emissive(patch, kQuvColorSpace_Lab, lab));
        completeLab << lab;
    }
    QCOMPARE(completeLab.size(), 3);

    // Remeasure, cancelled at the second patch.
    world().display(0)->setNoise(1);
    DisplayPatchTiming::setScale(1);
    m_reports.clear();
    m_statuses.clear();
    startRun();
    // The start empties the record even though a complete run was there. The old readings come
    // back on Cancel, not before.
    QVERIFY(m_records->qaReference.displayMeasurements.isEmpty());
    // At the second patch the first reading is already in, so the run is stopped with part of its
    // measurements taken.
    QVERIFY(waitFor([&] { return m_statuses.contains(QStringLiteral("Processing patch 2 of 3")); }, 10000));
    m_page->cancelButton()->click();
    // No "cleared" this time, unlike after a cancelled first run: the report page keeps what it
    // was given.
    QCOMPARE(m_reports, (QStringList{"model 0", "stack 0"}));
    QCOMPARE(m_handedOver.size(), 1);
    QList<QVector<double>> keptLab;
    for (const Quvx::Patch& patch : m_records->qaReference.displayMeasurements) {
        QVector<double> lab;
        QVERIFY(emissive(patch, kQuvColorSpace_Lab, lab));
        keptLab << lab;
    }
    // The values must match exactly. Noise was turned on for the second run, so its new readings
    // could not be expected to equal the kept ones.
    QCOMPARE(keptLab, completeLab);
    {
        // The step's page, told of the end by the stack, stays done.
        DisplayQAMeasurementView view(m_stepModel.get(), m_stack.get());
        QSignalSpy green(&view, &DisplayQAMeasurementView::sgWorkflowStepSetGreen);
        // Called directly, because the page is not shown here and a hidden page does not react to
        // the stack. Although the run is reported as failed, the step stays green since the record
        // holds measurements; in endOfRunMarksTheStep(), where it holds none, the same false gives
        // false.
        view.onMeasurementsDone(false);
        QCOMPARE(green.count(), 1);
        QCOMPARE(green.first().at(1).toBool(), true);
    }
    // The measure command the cancelled page still sends reaches no page.
    waitFor([] { return false; }, 600);

    // A first run cancelled has nothing to give back: the report page is cleared.
    m_records->qaReference.displayMeasurements.clear();
    m_reports.clear();
    m_statuses.clear();
    startRun();
    QVERIFY(waitFor([&] { return !m_statuses.isEmpty(); }, 10000));
    m_page->cancelButton()->click();
    QCOMPARE(m_reports, (QStringList{"model 0", "cleared", "stack 0"}));
    QVERIFY(m_records->qaReference.displayMeasurements.isEmpty());
    waitFor([] { return false; }, 600);
}

void tst_DisplayQAMeasuring::instrumentFaults_data()
{
    // A rule for the simulator in JSON. When it is empty, the test reports the fault to the page
    // itself.
    QTest::addColumn<QByteArray>("rule");
    QTest::newRow("unplugged at the 2nd measure")
        << QByteArray(R"({"when": {"device": "Lumo3", "command": "Measure", "nth": 2}, "then": {"unplug": {"pendingResponse": "none"}}})");
    QTest::newRow("failed to measure (step 6) after the 1st") << QByteArray();
}

void tst_DisplayQAMeasuring::instrumentFaults()
{
    QFETCH(QByteArray, rule);
    QVERIFY(rule.isEmpty() || addRule(rule.constData()));
    setReference({QColor(120, 120, 120), QColor(30, 200, 90), QColor(10, 10, 10)}, m_ownProfile);
    startRun();
    if (rule.isEmpty()) {
        // Index 1 means that the first reading has been stored, so the fault comes in the middle
        // of a run.
        QVERIFY(waitFor([&] { return m_page->model()->currentIndex() == 1; }));
        m_page->stepChanged(colorimeterController(), QuorvaneDevice::Error);
    }
    QVERIFY(waitForStack(8000));
    // Gives a second failure report time to appear before the reports are compared.
    waitFor([] { return false; }, 300);
    // One failure report each to the model and to the stack.
    QCOMPARE(m_reports, (QStringList{"model 0", "cleared", "stack 0"}));
    QVERIFY(!m_page->isVisible());
    // The first patch had been measured, but the readings of a broken run do not reach the record.
    QVERIFY(m_records->qaReference.displayMeasurements.isEmpty());
}

void tst_DisplayQAMeasuring::profileWithoutLuminance()
{
    // The second flag, true in init() and false here, leaves the luminance tag out of the profile.
    const QString profile = IccFixtures::qaDisplayProfile(m_dir->path(), QStringLiteral("nolumi.icc"), true, false, true);
    QVERIFY(!profile.isEmpty());
    setReference({QColor(120, 120, 120)}, profile);
    // The error box is modal and would hold up the run, so it is answered as soon as it opens.
    ModalAnswer answer(QMessageBox::Ok);
    startRun();
    QVERIFY(waitForStack());
    // The whole list is compared, so a second box would fail the test as well.
    QCOMPARE(answer.seen,
             QStringList{QStringLiteral("Failed to read the Luminance tag from the display profile - %1.").arg(profile)});
    QCOMPARE(answer.icons.first(), QMessageBox::Critical);
    // The run still ends as measured; the report page gets an empty measured list.
    QCOMPARE(m_reports, (QStringList{"model 1", "stack 1"}));
    QVERIFY(m_records->qaReference.displayMeasurements.isEmpty());
    QCOMPARE(m_handedOver.size(), 1);
    QVERIFY(m_handedOver.first().displayMeasurements.isEmpty());
    QCOMPARE(m_handedOver.first().referencePatches.size(), 1);
}

void tst_DisplayQAMeasuring::readingsWithoutSourceOrValues()
{
    setReference({QColor(120, 120, 120), QColor(30, 200, 90)}, m_ownProfile);
    // The page is taken from the factory without being started, so no patch loop runs and the
    // readings below are the ones passed in by hand.
    m_page = dynamic_cast<DisplayMeasureQAPatchesView*>(m_factory->qaPatchesView());
    QVERIFY(m_page);
    // Gets the model ready for its first patch, as a start would, but without showing the page.
    m_page->model()->onPageShown();
    // A real reading, taken past the page.
    m_factory->clearCurrentPage();
    CapturingListener capture;
    colorimeterController()->addListener(&capture);
    colorimeterController()->measure();
    QVERIFY(waitFor([&] { return !capture.measurements.empty(); }, 5000));
    // The controller must not keep a pointer to the listener, which is a local object and goes
    // away with this test.
    colorimeterController()->removeListener(&capture);

    // Two deliveries that must be ignored: one with readings but no controller, one with a
    // controller but no readings. Neither may store a value or move on to the next patch.
    m_page->measurementsReceived(nullptr, capture.measurements);
    m_page->measurementsReceived(colorimeterController(), {});
    QCOMPARE(m_page->model()->currentIndex(), 0);
    QVector<double> none;
    QVERIFY(!emissive(m_page->model()->patches().at(0), kQuvColorSpace_XYZ, none));
    QVERIFY(m_reports.isEmpty());
    // The same reading from its controller is the first patch's.
    m_page->measurementsReceived(colorimeterController(), capture.measurements);
    QCOMPARE(m_page->model()->currentIndex(), 1);
    QVERIFY(emissive(m_page->model()->patches().at(0), kQuvColorSpace_XYZ, none));
    m_page->hidePage();
    // No patch beyond the list: black, and the fault is logged.
    m_page->model()->reset();
    // After reset() there is no patch to take a colour from, so the model answers black.
    QCOMPARE(m_page->model()->nextPatchColor(), QColor(Qt::black));
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Not enough patches in the list or the index is wrong.")));
}

void tst_DisplayQAMeasuring::swatchLayout_data()
{
    // The swatches fill a square scene 10000 wide, row by row, with size 10000 / columns in whole
    // numbers. For 25 patches in 6 columns that is 1666; index 24 is the first in the fifth row,
    // at x = 0 and y = 4 * 1666 = 6664.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QPointF>("last");
    QTest::newRow("1 patch") << 1 << 5000 << 1 << 1 << QPointF(0, 0);
    QTest::newRow("10 patches") << 10 << 2500 << 4 << 3 << QPointF(2500, 5000);
    QTest::newRow("24 patches") << 24 << 2000 << 5 << 5 << QPointF(6000, 8000);
    QTest::newRow("25 patches") << 25 << 1666 << 6 << 5 << QPointF(0, 6664);
}

void tst_DisplayQAMeasuring::swatchLayout()
{
    QFETCH(int, count);
    QFETCH(int, size);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QPointF, last);
    QList<QColor> colours;
    // The largest count is 25, so red goes up to 240 and stays a valid colour value.
    for (int i = 0; i < count; ++i)
        colours << QColor(10 * i, 100, 200);
    setReference(colours, m_ownProfile);
    m_records->options->setName(QStringLiteral("Office display"));
    DisplayQAMeasurementView view(m_stepModel.get(), m_stack.get());
    view.drawPatchView();
    QCOMPARE(view.form().displayMeasurementTitleLabel->text(), QStringLiteral("Office display"));
    const QList<QGraphicsItem*> items = view.chartScene()->items();
    QCOMPARE(items.size(), count);
    // The different x positions give the number of columns and the different y positions the
    // number of rows.
    QSet<qreal> xs;
    QSet<qreal> ys;
    // Starts outside the scene, so that a single swatch at (0, 0) still counts as further on.
    QPointF furthest(-1, -1);
    for (QGraphicsItem* item : items) {
        auto* sample = dynamic_cast<ColorSample*>(item);
        QVERIFY(sample);
        QCOMPARE(sample->size(), qreal(size));
        xs << item->pos().x();
        ys << item->pos().y();
        // Finds the last swatch in reading order: the lowest row first, then the rightmost in that
        // row. The scene's item list is not sorted by position, so its last entry would not do.
        if (item->pos().y() > furthest.y() || (item->pos().y() == furthest.y() && item->pos().x() > furthest.x()))
            furthest = item->pos();
    }
    QCOMPARE(xs.size(), columns);
    QCOMPARE(ys.size(), rows);
    QCOMPARE(furthest, last);
    // The scene keeps its full size even when the swatches don't fill it, as with 25 patches.
    QCOMPARE(view.chartScene()->sceneRect(), QRectF(0, 0, 10000, 10000));
}

void tst_DisplayQAMeasuring::swatchesShowMeasurementsAfterARun()
{
    setReference({QColor(120, 120, 120), QColor(30, 200, 90)}, m_ownProfile);
    DisplayQAMeasurementView view(m_stepModel.get(), m_stack.get());
    view.drawPatchView();
    // Asks the scene for its items on every call, because drawPatchView() replaces them.
    auto measuredSwatches = [&] {
        int measured = 0;
        for (QGraphicsItem* item : view.chartScene()->items()) {
            Quvx::MeasuredColorValue* value = nullptr;
            // The plain cast relies on the scene holding nothing but ColorSample items, which
            // swatchLayout() checks with a dynamic cast.
            if (static_cast<ColorSample*>(item)->patch().measuredColor(ILLUMINATION_EMISSIVE, value))
                ++measured;
        }
        return measured;
    };
    QCOMPARE(measuredSwatches(), 0);
    Quvx::PatchList_t measured = rgbPatches({QColor(120, 120, 120), QColor(30, 200, 90)});
    for (Quvx::Patch& patch : measured)
        patch.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::LabColorValue(50, 1, 2));
    // The measurements are put into the record directly. drawPatchView() reads them from there, so
    // no run is needed.
    m_records->qaReference.displayMeasurements = measured;
    view.drawPatchView();
    // Still two items: the measured swatches take the place of the reference ones and are not
    // added to them.
    QCOMPARE(view.chartScene()->items().size(), 2);
    QCOMPARE(measuredSwatches(), 2);
}

void tst_DisplayQAMeasuring::startButton_data()
{
    // The button needs all three conditions. Each row after the first takes away exactly one, so a
    // failure points to the condition that is not looked at.
    QTest::addColumn<bool>("patches");
    QTest::addColumn<bool>("profileFile");
    QTest::addColumn<bool>("canQA");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all three") << true << true << true << true;
    QTest::newRow("no reference patches") << false << true << true << false;
    QTest::newRow("profile file gone") << true << false << true << false;
    QTest::newRow("profile refused") << true << true << false << false;
}

void tst_DisplayQAMeasuring::startButton()
{
    QFETCH(bool, patches);
    QFETCH(bool, profileFile);
    QFETCH(bool, canQA);
    QFETCH(bool, enabled);
    // "gone.icc" is a path in the test's own directory where no file was written.
    setReference(patches ? QList<QColor>{Qt::gray} : QList<QColor>{}, profileFile ? m_ownProfile : m_dir->path() + "/gone.icc");
    m_records->qaReference.canQA = canQA;
    DisplayQAMeasurementView view(m_stepModel.get(), m_stack.get());
    // The page sets its button when it is shown, so the record has to be complete before this.
    view.show();
    QCOMPARE(view.form().btnStartMeasurement->isEnabled(), enabled);
    QCOMPARE(view.form().btnStartMeasurement->text(), QStringLiteral("Start Measurement..."));
    // The colorimeter has no accelerated mode.
    QVERIFY(view.form().acceleratedModeWidget->isHidden());
}

void tst_DisplayQAMeasuring::greyedStartSaysWhy_data()
{
    QTest::addColumn<bool>("displayWithoutProfile");
    QTest::addColumn<bool>("patches");
    QTest::addColumn<bool>("profileFile");
    QTest::addColumn<bool>("canQA");
    // The text expected on the page, with %1 for the profile path. Empty text means that nothing
    // is in the way and the button is enabled.
    QTest::addColumn<QString>("said");
    // The three flags after the first are not used in this row, because the record is filled by
    // the reference step's model instead.
    QTest::newRow("display without a profile")
        << true << false << false << false
        << "No active profile was found for the display selected. Please profile your display and try again.";
    QTest::newRow("profile refused") << false << true << true << false
                                     << "The active profile (%1) does not meet the criteria for Display QA. Please "
                                        "create a new profile in order to QA your display.";
    QTest::newRow("profile file gone") << false << true << false << true
                                       << "The active profile (%1) was not found. Please profile your display and try again.";
    QTest::newRow("no reference patches")
        << false << false << true << true
        << "There are no reference patches to measure. Please choose a reference in the Reference step.";
    QTest::newRow("all three") << false << true << true << true << QString();
}

// The step after a reference step that refused the display: the start button
// stays greyed, and the step says why rather than leaving the user guessing.
void tst_DisplayQAMeasuring::greyedStartSaysWhy()
{
    QFETCH(bool, displayWithoutProfile);
    QFETCH(bool, patches);
    QFETCH(bool, profileFile);
    QFETCH(bool, canQA);
    QFETCH(QString, said);
    const QString profile = profileFile ? m_ownProfile : m_dir->path() + "/gone.icc";
    if (displayWithoutProfile) {
        // The user picks a display that has no profile and answers the box.
        DisplayQAReferenceModel referenceModel(&m_records->qaReference, m_records->options);
        ModalAnswer answer;
        // The choice of the display is accepted although it has no profile. The record is left
        // with an empty path, for which the step has a message of its own.
        QVERIFY(referenceModel.setDisplay(QStringLiteral("Monitor A"), 7));
        QCOMPARE(answer.seen, QStringList{said});
        QVERIFY(m_records->qaReference.activeProfilePath.isEmpty());
    } else {
        setReference(patches ? QList<QColor>{Qt::gray} : QList<QColor>{}, profile);
        m_records->qaReference.canQA = canQA;
    }
    // Next: the measurement step.
    DisplayQAMeasurementView view(m_stepModel.get(), m_stack.get());
    view.show();
    // One column drives both checks: the button is enabled exactly when there is nothing to say.
    QCOMPARE(view.form().btnStartMeasurement->isEnabled(), said.isEmpty());
    // arg() is used only where the text has a %1, since Qt warns about an argument without a place
    // for it.
    QCOMPARE(view.form().lblInstructions->text(), said.contains("%1") ? said.arg(profile) : said);
    QVERIFY(view.form().lblInstructions->isVisible());
    // Once the reason is gone, the step says nothing more.
    setReference({Qt::gray}, m_ownProfile);
    // The page reads the record again when it is shown, so the change takes effect after hiding
    // and showing it.
    view.hide();
    view.show();
    QVERIFY(view.form().btnStartMeasurement->isEnabled());
    QCOMPARE(view.form().lblInstructions->text(), QString());
}

// The accelerated mode row, shown for the spectrophotometer: its caption
// ends before the check box instead of running into it.
void tst_DisplayQAMeasuring::acceleratedCaptionClearOfItsBox()
{
    setReference({Qt::gray}, m_ownProfile);
    DisplayQAMeasurementView view(m_stepModel.get(), m_stack.get());
    // The same room as the 1280 x 800 rows in pageFitsItsStep_data(), the narrowest width tested
    // there.
    view.resize(982, 560);
    view.show();
    // Shown by hand, because the page hides this row for the colorimeter that init() plugs in.
    view.form().acceleratedModeWidget->show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    const QLabel* caption = view.form().lblAcceleratedMode;
    const QCheckBox* box = view.form().chbAcceleratedMode;
    // geometry() is relative to the parent, so the two positions can be compared only when both
    // have the same one.
    QCOMPARE(caption->parentWidget(), box->parentWidget());
    // right() is the last pixel inside the caption. With 99 there and the box starting at 104 the
    // difference is 5, which leaves the four pixels 100 to 103 free; that is the least that
    // passes.
    QVERIFY2(box->geometry().left() - caption->geometry().right() > 4,
             qPrintable(QStringLiteral("caption ends at %1, box starts at %2")
                            .arg(caption->geometry().right())
                            .arg(box->geometry().left())));
}

void tst_DisplayQAMeasuring::pageFitsItsStep_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("patches");
    // The step's room in the main window at 1280 x 800 and 1920 x 1200.
    QTest::newRow("1280 x 800, 12 patches") << QSize(982, 560) << 12;
    QTest::newRow("1280 x 800, 96 patches") << QSize(982, 560) << 96;
    QTest::newRow("1920 x 1200, 96 patches") << QSize(1622, 960) << 96;
}

// The page in the room the main window gives its step, with the program's
// style sheet: Start Measurement and the instrument's panel whole in it.
void tst_DisplayQAMeasuring::pageFitsItsStep()
{
    QFETCH(QSize, size);
    QFETCH(int, patches);
    // Holds the program's style sheet for the length of the test. Sizes depend on it, so it comes
    // before the view is made.
    const PalimorTest::ProgramStyleSheet look;
    QVERIFY(look.loaded);
    QList<QColor> colours;
    // With 96 patches the last index is 95, giving red 190 and green 65, so both stay within 0 to
    // 255.
    for (int i = 0; i < patches; ++i)
        colours << QColor(i * 2, 255 - i * 2, 128);
    setReference(colours, m_ownProfile);
    DisplayQAMeasurementView view(m_stepModel.get(), m_stack.get());
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.drawPatchView();
    QCoreApplication::processEvents();
    QPushButton* start = view.form().btnStartMeasurement;
    QVERIFY(start->isVisible());
    // The button sits inside nested widgets, so its corner is first mapped to the page's
    // coordinates and can then be compared with the page's rectangle.
    const QRect button(start->mapTo(&view, QPoint()), start->size());
    // The message adds 1 because right() and bottom() name the last pixel inside, while the page
    // size is a count of pixels.
    QVERIFY2(view.rect().contains(button), qPrintable(QStringLiteral("Start Measurement reaches %1 x %2 of %3 x %4")
                                                          .arg(button.right() + 1).arg(button.bottom() + 1)
                                                          .arg(size.width()).arg(size.height())));
    // Lists the widgets that are cut off in the page, so a failure names each one on its own line.
    const QStringList cut = PalimorTest::cutWidgets(&view, &view);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void tst_DisplayQAMeasuring::endOfRunMarksTheStep()
{
    setReference({Qt::gray}, m_ownProfile);
    DisplayQAMeasurementView view(m_stepModel.get(), m_stack.get());
    QSignalSpy green(&view, &DisplayQAMeasurementView::sgWorkflowStepSetGreen);
    view.show();
    // The stack's end of run reaches the shown page.
    emit m_stack->sgMeasurementsDone(true);
    // The signal is emitted by hand and no run takes place, so the record stays without
    // measurements all through this test.
    QCOMPARE(green.count(), 1);
    QCOMPARE(green.first().at(0).value<eWorkflowStep>(), eWorkflowStep::DisplayQAMeasurement);
    QCOMPARE(green.first().at(1).toBool(), true);
    view.hide();
    emit m_stack->sgMeasurementsDone(true);
    // The count has not moved: a hidden page ignores the end of a run.
    QCOMPARE(green.count(), 1);
    view.show();
    // The caption changes because of the good run that the page heard while it was shown.
    QCOMPARE(view.form().btnStartMeasurement->text(), QStringLiteral("Remeasure"));
    // A failed run after a good one keeps "Remeasure".
    emit m_stack->sgMeasurementsDone(false);
    // With no measurements in the record to fall back on, a failed run takes the green mark away.
    QCOMPARE(green.last().at(1).toBool(), false);
    view.hide();
    view.show();
    QCOMPARE(view.form().btnStartMeasurement->text(), QStringLiteral("Remeasure"));
}

void tst_DisplayQAMeasuring::recalibrateTakesTheHandHeldBackToItsTile_data()
{
    // The same steps are run on both pages, because each has its own grid and calibration page in
    // its form.
    QTest::addColumn<bool>("uniformity");
    QTest::newRow("QA measurement step") << false;
    QTest::newRow("uniformity measurement step") << true;
}

// Re-calibrate clears the hand-held's calibration and shows its calibration
// page, where the user puts it on its tile; it does not calibrate on the spot.
void tst_DisplayQAMeasuring::recalibrateTakesTheHandHeldBackToItsTile()
{
    QFETCH(bool, uniformity);
    world().reset();
    // The colorimeter from init() has to be gone before the hand-held is plugged in, so that the
    // step finds just the one instrument.
    QVERIFY(waitFor([] { return !colorimeterController()->isConnected(); }));
    QVERIFY(plugHandHeld());
    // Declared before the step that points to it, so that it also outlives the step if a check
    // ends the test early.
    DisplayUniformityMeasurementModel uniformityModel(&m_records->uniformity);
    // The common base is enough for the steps below. The pages are fetched in the branches because
    // the two forms are different types.
    std::unique_ptr<BaseDisplayMeasurementView> step;
    QStackedWidget* pages = nullptr;
    QWidget* calibrationPage = nullptr;
    if (uniformity) {
        auto* view = new DisplayUniformityMeasurementView(&uniformityModel, m_stack.get());
        pages = view->form().colorGridStackWidget;
        calibrationPage = view->form().deviceCalibrationPage;
        step.reset(view);
    } else {
        auto* view = new DisplayQAMeasurementView(m_stepModel.get(), m_stack.get());
        pages = view->form().colorGridStackWidget;
        calibrationPage = view->form().deviceCalibrationPage;
        step.reset(view);
    }
    QVERIFY(step->instrumentPanel());
    // Set up before the page is shown, so the first calibration state the panel reports is caught
    // as well.
    QSignalSpy calibrated(step->instrumentPanel(), &DeviceDisplayMeasurementBase::sgDeviceCalibrationChanged);
    step->resize(900, 600);
    step->show();
    QVERIFY(QTest::qWaitForWindowExposed(step.get()));
    QVERIFY(waitFor([&] { return !calibrated.isEmpty(); }));
    // The hand-held may come up calibrated or not. Both ways lead to the calibrated state from
    // which the actual test starts.
    if (!calibrated.last().at(0).toBool()) {
        // The step asks for a calibration first: the user calibrates on the tile.
        QPushButton* calibrate = step->instrumentPanel()->form().calibrateButton;
        QVERIFY(waitFor([&] { return calibrate->isVisible() && calibrate->isEnabled(); }));
        QTest::mouseClick(calibrate, Qt::LeftButton);
    }
    // The calibrated instrument leaves the step on its patch grid.
    QVERIFY(waitFor([&] { return calibrated.last().at(0).toBool(); }));
    QVERIFY(pages->currentWidget() != calibrationPage);
    auto* recalibrate = qobject_cast<QPushButton*>(step->calibrateButton());
    QVERIFY(recalibrate && recalibrate->isVisible());
    // Drops a Calibrate command that the preparation may have sent; otherwise the check for none
    // at the end would find it.
    world().clearTrace();
    QTest::mouseClick(recalibrate, Qt::LeftButton);
    const QString clear = QString::fromStdString(QuorvaneDevice::kQuvDeviceCommandClearCalibration);
    // Waits for all three: the command has gone to the instrument, the panel has reported "not
    // calibrated", and the controller's own status agrees.
    QVERIFY(waitFor([&] {
        return !tracedCommands(clear).isEmpty() && !calibrated.last().at(0).toBool()
               && handHeldController()->calibrationStatus() != 1;
    }));
    QCOMPARE(pages->currentWidget(), calibrationPage);
    // Re-calibrate has cleared the calibration and no more. Calibrating waits for the user on the
    // page now shown.
    QVERIFY(tracedCommands(QString::fromStdString(QuorvaneDevice::kQuvDeviceCommandCalibrate)).isEmpty());
    // The step goes before its instrument is unplugged. The page pointers taken from its form are
    // not valid after this.
    step.reset();
    world().reset();
    // The controller itself may disappear with the instrument, so null counts as disconnected.
    QVERIFY(waitFor([] { return !handHeldController() || !handHeldController()->isConnected(); }));
}

// The test class with its Q_OBJECT is defined in this source file, so the code made by moc has to
// be included here, after the class.
PALIMOR_TEST_MAIN(tst_DisplayQAMeasuring)
#include "tst_DisplayQAMeasuring.moc"
