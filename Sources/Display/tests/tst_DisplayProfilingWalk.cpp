// Display profiling from the landing page to an installed profile: the main
// window built as the program builds it, driven by object names, with a
// simulated colorimeter on the test X server's screen, the real engine and
// the real profile thread. LittleCMS reads the installed profile back.

#include "FullScreenFixtures.h"
#include "FullScreenRunFixtures.h"

#include "AppLayout.h"
#include "CxfWrapper.h"
#include "DisplayIccProfileModel.h"
#include "DisplayIccProfileView.h"
#include "DisplayInstructionPageView.h"
#include "DisplayMeasurementView.h"
#include "DisplayPatchTiming.h"
#include "DisplayProfileUtil.h"
#include "FullScreenStackedWidget.h"
#include "LandingPage.h"
#include "Lumo3DisplayInstructionAmbientView.h"
#include "MainFrame.h"
#include "ModalAnswer.h"
#include "ModelFactory.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "ProfileStepTestSetup.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "TestChartWrapper.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowView.h"

#include <lcms2.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace FullScreenTest;

class tst_DisplayProfilingWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void landingPageToInstalledProfile();

private:
    void saveScreenshot(const QString& name);

    std::unique_ptr<ProfileStepTestSetup> m_setup;
    QTimer m_watchdog;
};

void tst_DisplayProfilingWalk::initTestCase()
{
    Q_INIT_RESOURCE(palimor);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("Needs the test X server.");
    m_setup = std::make_unique<ProfileStepTestSetup>();
    if (!m_setup->hasOutput())
        QSKIP("The test X server has no output with a video LUT.");
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    StartUp::registerSharedPaths();
    QApplication::setQuitOnLastWindowClosed(false);
    useRealProfileEngine();
    DisplayPatchTiming::setScale(0.1);
    // A run that hangs leaves its picture and logs behind, then ends.
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        saveScreenshot(QStringLiteral("timeout"));
        qWarning().noquote() << PalimorTest::displayLogText().right(6000);
        qFatal("The display profiling walk did not finish in time.");
    });
}

void tst_DisplayProfilingWalk::cleanup()
{
    m_watchdog.stop();
    if (QTest::currentTestFailed()) {
        saveScreenshot(QString::fromLatin1(QTest::currentTestFunction()));
        qWarning().noquote() << PalimorTest::displayLogText().right(6000);
    }
    DisplayProfileUtil::setLuts(0, identityLut());
    world().reset();
}

void tst_DisplayProfilingWalk::saveScreenshot(const QString& name)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QString path = QDir::current().filePath(QStringLiteral("%1-%2.png").arg(metaObject()->className(), name));
        screen->grabWindow(0).save(path);
        qWarning().noquote() << "Screenshot:" << path;
    }
}

// The basic display workflow with the default choices and the small patch set.
void tst_DisplayProfilingWalk::landingPageToInstalledProfile()
{
    m_watchdog.start(240000);
    QTemporaryDir folders;
    IccProfileModel::setProfileFolders(folders.filePath(QStringLiteral("system/")),
                                       folders.filePath(QStringLiteral("user/")));
    prepareDisplay(0.02);
    QVERIFY(DisplayProfileUtil::setLuts(0, identityLut()));

    // The records and models as the program makes them.
    TestChartWrapper chartWrapper;
    ModelFactory modelFactory(&chartWrapper, CxfWrapper::getInstance());
    Records records;
    MainFrame frame(&modelFactory, &records.factory);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    quvsim::Instrument* instrument = plugColorimeter();
    QVERIFY(instrument);
    ModalAnswer answer(QMessageBox::Ok);

    // Landing page → the settings step of the basic workflow → measurement.
    frame.landingPage()->findChild<QAbstractButton*>(QStringLiteral("_displayButton"))->click();
    QCOMPARE(WorkflowModel::getWorkflowType(), int(eWorkflowType::DisplayProfileEasy));
    QTRY_COMPARE(frame.workflowModel()->getWorkflowStep(), eWorkflowStep::DisplayProfileOptions);
    records.options->setStandardChartType(0);
    while (frame.workflowModel()->getWorkflowStep() != eWorkflowStep::DisplayMeasurement) {
        const eWorkflowStep before = frame.workflowModel()->getWorkflowStep();
        frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
        QTRY_VERIFY(frame.workflowModel()->getWorkflowStep() != before);
    }
    DisplayMeasurementView* measurement = frame.displayMeasurementView();
    QTRY_COMPARE(frame.stepArea()->currentWidget(), static_cast<QWidget*>(measurement));

    // Without pre-calibration: the guided adjustment is not part of this road.
    auto* preCalibration = measurement->findChild<QCheckBox*>(QStringLiteral("preCalCheckBox"));
    QVERIFY(preCalibration);
    if (preCalibration->isChecked())
        preCalibration->click();
    records.options->setPerformPreCalibration(false);
    auto* start = measurement->findChild<QPushButton*>(QStringLiteral("btnStartMeasurement"));
    QTRY_VERIFY(start->isEnabled());
    QSignalSpy done(frame.fullScreenStack(), SIGNAL(sgMeasurementsDone(bool)));
    start->click();

    // The instruction page, the patches, the diffuser page, the verification.
    bool diffuserTurned = false;
    const bool finished = waitFor(
        [&] {
            if (!done.isEmpty())
                return true;
            // The diffuser page is an instruction page too: it comes first.
            if (auto* diffuser = shownPage<Lumo3DisplayInstructionAmbientView>()) {
                if (!diffuserTurned) {
                    instrument->setDiffuser(quvsim::Diffuser::Ambient);
                    diffuserTurned = true;
                }
                if (diffuser->indicatorWindow()->nextButton()->isEnabled())
                    diffuser->indicatorWindow()->nextButton()->click();
            } else if (auto* instruction = shownPage<DisplayInstructionPageView>()) {
                if (instruction->indicatorWindow()->nextButton()->isEnabled())
                    instruction->indicatorWindow()->nextButton()->click();
            }
            return false;
        },
        90000);
    if (!finished) {
        QWidget* page = frame.fullScreenStack()->currentWidget();
        qWarning().noquote() << "Shown page:" << (page ? page->metaObject()->className() : "none")
                             << PalimorTest::displayLogText().right(4000);
    }
    QVERIFY(finished);
    QCOMPARE(done.first().first().toBool(), true);
    QTRY_VERIFY(frame.workflowView()->displayPatchesMeasurementButton()->isGreen());
    QVERIFY(records.measurements.hasCompleteMeasurements(0));
    QVERIFY(records.measurements.hasCompleteMeasurements(1));

    // The ICC step: the default name, Create, then the installed profile.
    if (frame.workflowModel()->getWorkflowStep() != eWorkflowStep::IccDisplayProfile)
        frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    DisplayIccProfileView* profilePage = frame.displayIccProfileView();
    QTRY_COMPARE(frame.stepArea()->currentWidget(), static_cast<QWidget*>(profilePage));
    DisplayIccProfileModel* model = frame.displayIccProfileModel();
    const QString fileName = model->profileName();
    QVERIFY2(fileName.endsWith(QDate::currentDate().toString(QStringLiteral("_dd-MM-yyyy")) + QStringLiteral(".icc")),
             qPrintable(fileName));
    QSignalSpy created(model, &IccProfileModel::sgProfileCreationFinish);
    auto* create = profilePage->findChild<QPushButton*>(QStringLiteral("createProfileButton"));
    QTRY_VERIFY(create->isEnabled());
    create->click();
    QTRY_COMPARE_WITH_TIMEOUT(created.count(), 1, 60000);
    QCOMPARE(created.first().at(0).toBool(), true);
    QTRY_VERIFY(frame.workflowView()->iccDisplayProfileButton()->isGreen());

    QVERIFY(records.options->profileInstalled());
    const QString installed = records.options->newProfilePath();
    QVERIFY2(installed.endsWith(QLatin1Char('/') + fileName), qPrintable(installed + QStringLiteral(" / ") + fileName));
    QVERIFY(QFile::exists(QDir::homePath() + QStringLiteral("/.local/share/icc/") + fileName));
    QFile file(installed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(m_setup->server().rootProperty("_ICC_PROFILE"), file.readAll());

    cmsHPROFILE profile = cmsOpenProfileFromFile(installed.toLocal8Bit().constData(), "r");
    QVERIFY(profile);
    QCOMPARE(cmsGetDeviceClass(profile), cmsSigDisplayClass);
    QCOMPARE(cmsGetColorSpace(profile), cmsSigRgbData);
    QVERIFY(cmsGetEncodedICCversion(profile) >= 0x04000000);
    auto* lumi = static_cast<cmsCIEXYZ*>(cmsReadTag(profile, cmsSigLuminanceTag));
    const double measuredWhite = records.options->measuredWhite().Y();
    QVERIFY(lumi && qAbs(lumi->Y - measuredWhite) <= 0.02 * measuredWhite);
    auto* vcgt = static_cast<cmsToneCurve**>(cmsReadTag(profile, cmsSigVcgtTag));
    QVERIFY(vcgt);
    // The display's gamma is the profile's 'vcgt' (one step at 8 bits).
    const QVector<quint16> crtc = DisplayProfileUtil::currentLuts(0);
    QCOMPARE(crtc.size(), 768);
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 256; ++i)
            QVERIFY2(qAbs(int(crtc[c * 256 + i]) - int(cmsEvalToneCurve16(vcgt[c], quint16(i * 257)))) <= 257,
                     qPrintable(QStringLiteral("channel %1 entry %2").arg(c).arg(i)));
    }
    cmsCloseProfile(profile);
    QVERIFY2(!PalimorTest::displayLogText().contains(QStringLiteral("ERROR")),
             qPrintable(PalimorTest::displayLogText().right(3000)));
    for (int i = 0; i < answer.icons.size(); ++i)
        QVERIFY2(answer.icons.at(i) != QMessageBox::Critical, qPrintable(answer.seen.at(i)));
}

PALIMOR_TEST_MAIN(tst_DisplayProfilingWalk)
#include "tst_DisplayProfilingWalk.moc"
