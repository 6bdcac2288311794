// A display measuring run on the test X server: the page stack started
// directly (display profiling, no pre-calibration) with a simulated
// instrument on the screen, the real engine and profile thread, and the
// virtual display following the CRTC gamma that the program loads.

#include "FullScreenFixtures.h"
#include "FullScreenRunFixtures.h"

#include "DisplayDeviceFactory.h"
#include "DisplayInstructionPageView.h"
#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayPatchTiming.h"
#include "DisplayProfileUtil.h"
#include "FullScreenStackedWidget.h"
#include "Lumo3DisplayInstructionAmbientView.h"
#include "ModalAnswer.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "UVPrimeColorValue.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace FullScreenTest;

namespace {

// u'v' distance of an XYZ to D65.
double distanceToD65(const Quvx::XYZColorValue& xyz)
{
    const double sum = xyz.X() + 15 * xyz.Y() + 3 * xyz.Z();
    const double u = 4 * xyz.X() / sum;
    const double v = 9 * xyz.Y() / sum;
    return std::hypot(u - 0.19784, v - 0.46832);
}

}

class tst_FullScreenMeasuringX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void measuresTheDisplay_data();
    void measuresTheDisplay();
};

void tst_FullScreenMeasuringX11::initTestCase()
{
    Q_INIT_RESOURCE(palimor);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("Needs the test X server.");
    useRealProfileEngine();
    // The page's waits between painting and measuring are checked elsewhere:
    // here the least they can be.
    DisplayPatchTiming::setScale(0.01);
}

void tst_FullScreenMeasuringX11::cleanup()
{
    DisplayProfileUtil::setLuts(0, identityLut());
    world().reset();
}

void tst_FullScreenMeasuringX11::measuresTheDisplay_data()
{
    QTest::addColumn<bool>("colorimeter");
    QTest::newRow("colorimeter") << true;
    QTest::newRow("spectrophotometer") << false;
}

void tst_FullScreenMeasuringX11::measuresTheDisplay()
{
    QFETCH(bool, colorimeter);
    MainWindow mainWindow;
    Records records;
    records.startWorkflow(eWorkflowType::DisplayProfile);
    prepareDisplay(0.02);
    QVERIFY(DisplayProfileUtil::setLuts(0, identityLut()));
    QVERIFY(records.storePreviews());
    // Made before the instrument connects, as the main window makes them.
    DisplayDeviceFactory factory(&records.factory);
    FullScreenStackedWidget stack(records.options, &factory);
    quvsim::Instrument* instrument = colorimeter ? plugColorimeter() : plugHandHeld();
    QVERIFY(instrument);
    QSignalSpy done(&stack, SIGNAL(sgMeasurementsDone(bool)));
    ModalAnswer answer(QMessageBox::Ok);
    stack.start(false, false);

    DisplayInstructionPageView* instruction = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((instruction = shownPage<DisplayInstructionPageView>())
                                 && instruction->indicatorWindow()->nextButton()->isEnabled(),
                             10000);
    instruction->indicatorWindow()->nextButton()->click();

    // The colorimeter's diffuser page comes after the patches: turn the diffuser and go on.
    const bool reached = waitFor([&] { return !done.isEmpty() || shownPage<Lumo3DisplayInstructionAmbientView>(); }, 150000);
    if (!reached)
        qWarning().noquote() << PalimorTest::displayLogText().right(6000);
    QVERIFY(reached);
    if (colorimeter) {
        auto* diffuser = shownPage<Lumo3DisplayInstructionAmbientView>();
        QVERIFY(diffuser);
        QVERIFY(!diffuser->indicatorWindow()->nextButton()->isEnabled());
        QVERIFY(!diffuser->indicatorWindow()->previousButton()->isEnabled());
        instrument->setDiffuser(quvsim::Diffuser::Ambient);
        QVERIFY(waitFor([&] { return diffuser->indicatorWindow()->nextButton()->isEnabled(); }));
        diffuser->indicatorWindow()->nextButton()->click();
    }
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QCOMPARE(done.first().first().toBool(), true);
    QVERIFY(answer.seen.size() <= 1);
    QVERIFY(!fullScreenWindowLeft());

    // The store holds both lists measured, the temporary profile exists.
    QCOMPARE(records.measurements.displayMeasurements(0).size(), 11);
    QCOMPARE(records.measurements.displayMeasurements(1).size(), 64);
    QVERIFY(records.measurements.hasCompleteMeasurements(0));
    QVERIFY(records.measurements.hasCompleteMeasurements(1));
    const QString profile = records.factory.displayMeasureTestPatchesModel()->temporaryProfilePath();
    QVERIFY(QFile::exists(profile));

    // The display's CRTC gamma is the profile's 'vcgt'.
    QVector<quint16> vcgt;
    QVERIFY(DisplayProfileUtil::extractLutData(profile, vcgt));
    QCOMPARE(DisplayProfileUtil::currentLuts(0), vcgt);

    // The verification white, measured through that gamma, reaches D65.
    const Quvx::XYZColorValue white = records.options->measuredWhite();
    const Quvx::XYZColorValue black = records.options->measuredBlack();
    QVERIFY(white.Y() > 100);
    QVERIFY(black.Y() > 0 && black.Y() < 1);
    QVERIFY2(distanceToD65(white) <= 0.003, qPrintable(QString::number(distanceToD65(white))));
}

PALIMOR_TEST_MAIN(tst_FullScreenMeasuringX11)
#include "tst_FullScreenMeasuringX11.moc"
