// A new user's display roads: the program started as main starts it, with no
// settings file for the simulated devices, on the test X server. The settings
// step of display and projector profiling offers the monitor on the screen
// and warns of nothing on the way there.

#include "ModalAnswer.h"
#include "PageChecks.h"
#include "ProfileStepTestSetup.h"
#include "StepArea.h"
#include "StringsFactory.h"
#include "WalkWindow.h"
#include "WidgetInput.h"

#include "AppLayout.h"
#include "CalibrationMatrix.h"
#include "DeviceSDKWrapper.h"
#include "DisplayProfileOptionsForm.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsView.h"
#include "DisplayColorSpace.h"
#include "RGBPrimaries.h"
#include "RGBPrimariesWidget.h"
#include "ArdleStyleSliderWidget.h"
#include "DisplayIccProfileView.h"
#include "DisplayMeasurementView.h"
#include "DisplayPatchSetView.h"
#include "DisplaySelector.h"
#include "GamutWindow.h"
#include "LandingPage.h"
#include "MultipleDisplaySelectorWidget.h"
#include "QOcProxyStyle.h"
#include "SlidingStackedWidget.h"
#include "WorkflowButton.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"
#include "StartUp.h"
#include "WorkflowMenu.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace FullScreenTest;

namespace {

// The workflow chosen from the landing page's menu; an error text when it
// was not.
QString chooseFromMenu(MainFrame& frame, eWorkflowType type)
{
    frame.onHomeButtonClicked();
    QString chosen;
    return PalimorTest::chooseWorkflow(&frame, type, -1, chosen) ? QString() : chosen;
}

// The simulated devices (the monitor's scaler too) answer at once until the
// returned guard ends.
auto answerAtOnce()
{
    const double timeScale = world().timeScale();
    world().setTimeScale(0.0);
    return qScopeGuard([timeScale] { world().setTimeScale(timeScale); });
}

}

class tst_NewUserDisplayRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void technologyStartsAtThePanelsCorrection_data();
    void technologyStartsAtThePanelsCorrection();
    void settingsStepOffersTheMonitor_data();
    void settingsStepOffersTheMonitor();
    void pagesFitTheFirstWindow_data();
    void pagesFitTheFirstWindow();
    void settingsPageGrowsWithItsRows_data();
    void settingsPageGrowsWithItsRows();
    void luminanceMeasureLeftForHome();
    void helpFollowsTheStep_data();
    void helpFollowsTheStep();
    void helpFollowsTheSectionHeadings();
    void helpOpensOnTheStepTopic_data();
    void helpOpensOnTheStepTopic();
    void displayHelpKeysHaveTheirPages();
    void stepsSlideAfterTheGamutView();
    void measurementStepSettlesBeforeTheMonitorWait();
    void savedWorkflowKeepsItsWhiteAndTone();
    void pageButtonsOfferOnlyWhatWorks_data();
    void pageButtonsOfferOnlyWhatWorks();

private:
    // The settings step of display profiling from the landing page.
    static bool openSettingsStep(WalkWindow& walk);
    // The monitor alone in front of the first screen at the program's start;
    // an error text when it could not be plugged.
    static QString plugMonitor(const QString& model, const QString& serial = QString());

    std::unique_ptr<ProfileStepTestSetup> m_setup;
    // The monitor of a new user's start.
    QString m_firstModel;
    QString m_firstSerial;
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
    // The program's look, as at start-up.
    QApplication::setStyle(new QOcProxyStyle());
    QVERIFY(StartUp::applyStyleSheet(*qApp, QStringLiteral(":/stylesheet.qss")));
    StartUp::keepNativeWindowsApart();
    // As at start-up: the device framework starts before the main window is made.
    m_devices = std::make_unique<DeviceSDKWrapper>();
    m_devices->registerSource();
    const QList<quvsim::Monitor*> monitors = world().monitors();
    QCOMPARE(monitors.size(), 1);
    m_firstModel = monitors.first()->model();
    m_firstSerial = monitors.first()->serialNumber();
}

void tst_NewUserDisplayRoads::cleanup()
{
    const QList<quvsim::Monitor*> monitors = world().monitors();
    if (monitors.size() == 1 && monitors.first()->model() == m_firstModel
        && monitors.first()->serialNumber() == m_firstSerial)
        return;
    const QString error = plugMonitor(m_firstModel, m_firstSerial);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_NewUserDisplayRoads::cleanupTestCase()
{
    m_devices.reset();
    m_setup.reset();
}

bool tst_NewUserDisplayRoads::openSettingsStep(WalkWindow& walk)
{
    if (!walk.show())
        return false;
    walk.frame.landingPage()->findChild<QAbstractButton*>(QStringLiteral("_displayButton"))->click();
    if (!QTest::qWaitFor([] { return WorkflowModel::getWorkflowType() == int(eWorkflowType::DisplayProfileEasy); }))
        return false;
    return PalimorTest::stepShown(&walk.frame, walk.frame.displayProfileOptionsView());
}

void tst_NewUserDisplayRoads::technologyStartsAtThePanelsCorrection_data()
{
    QTest::addColumn<QString>("model");
    for (const char* model : {"TG1640-4K", "TG1640", "TG1640_4K", "TG1640-4K B", "TG1530", "TG1660", "TG1750", "TG1910"})
        QTest::newRow(model) << QString::fromLatin1(model);
}

QString tst_NewUserDisplayRoads::plugMonitor(const QString& model, const QString& serial)
{
    for (quvsim::Monitor* monitor : world().monitors())
        world().removeMonitor(monitor);
    QJsonObject entry{{QStringLiteral("model"), model}, {QStringLiteral("screen"), 0}};
    if (!serial.isEmpty())
        entry.insert(QStringLiteral("serial"), serial);
    QString error;
    const bool plugged = world().plugMonitor(entry, &error);
    // The next window reads the outputs afresh.
    DisplaySelector::getInstance()->setDisplays({});
    return plugged ? QString() : error;
}

// Each of the edition's monitors in front of the screen at the program's
// start: the display technology list starts at the correction of its panel.
void tst_NewUserDisplayRoads::technologyStartsAtThePanelsCorrection()
{
    QFETCH(QString, model);
    // The monitor's scaler answers at once: no case here looks at its timing.
    const auto restoreTimeScale = answerAtOnce();
    if (model != m_firstModel) {
        const QString error = plugMonitor(model);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    WalkWindow walk;
    QVERIFY(openSettingsStep(walk));
    QTRY_VERIFY2(walk.records.options->displayName().contains(model), qPrintable(walk.records.options->displayName()));
    auto* technology = walk.frame.displayProfileOptionsView()->findChild<QComboBox*>(QStringLiteral("calMatrix_1"));
    QVERIFY(technology);
    QTRY_VERIFY(technology->isVisible() && technology->count() > 0);
    const QString correction = world().display(0)->correctionKey();
    CalibrationMatrix panel;
    panel.setMatrixName(correction);
    QCOMPARE(technology->currentData().value<CalibrationMatrix>().matrixName(), correction);
    QCOMPARE(technology->currentText(), panel.technologyName());
    QCOMPARE(DisplaySelector::getInstance()->currentCalibrationMatrix(), correction);
    // Every correction the colorimeter knows is offered.
    QVERIFY(technology->count() > 20);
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

void tst_NewUserDisplayRoads::pagesFitTheFirstWindow_data()
{
    QTest::addColumn<eWorkflowType>("type");
    QTest::newRow("display profiling") << eWorkflowType::DisplayProfileEasy;
    QTest::newRow("display profiling, every step") << eWorkflowType::DisplayProfile;
    QTest::newRow("display QA") << eWorkflowType::DisplayQA;
    QTest::newRow("display uniformity") << eWorkflowType::DisplayUniformity;
    QTest::newRow("projector profiling") << eWorkflowType::ProjectorProfile;
}

// The new user's window in its first size, with the instrument and the
// edition's monitor there: every step of the display roads shows its
// controls and texts whole (or scrolls), readable, their ticks seen.
void tst_NewUserDisplayRoads::pagesFitTheFirstWindow()
{
    QFETCH(eWorkflowType, type);
    const auto restoreTimeScale = answerAtOnce();
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    QVERIFY(walk.show());
    QCOMPARE(frame.size(), QSize(1280, 800));
    if (type == eWorkflowType::DisplayProfileEasy) {
        QVERIFY(openSettingsStep(walk));
    } else {
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(&frame, type, -1, chosen), qPrintable(chosen));
        QTRY_COMPARE(WorkflowModel::getWorkflowType(), int(type));
    }
    QStringList problems;
    for (WorkflowButton* step : frame.workflowView()->stepList()) {
        if (!step->isVisible())
            continue;
        QTest::mouseClick(step, Qt::LeftButton);
        QTRY_VERIFY(!frame.stepArea()->isAnimating());
        // The instrument's panel and the monitor's connection settle.
        QTest::qWait(300);
        QWidget* page = frame.stepArea()->currentWidget();
        QVERIFY(page);
        const QString where = QStringLiteral("step \"%1\": ").arg(frame.stepHeading()->text());
        // These pages fit the window whole: the window itself does not scroll.
        // (The settings page with all its rows scrolls; nothing on it is cut.)
        static const QSet<QString> fitting{QStringLiteral("_displayQAMeasurementView"), QStringLiteral("_iccProfileView"),
                                           QStringLiteral("_qaReportView")};
        const QScrollArea* window = frame.findChild<QScrollArea*>(QStringLiteral("_centralScroller"));
        QVERIFY(window);
        if (fitting.contains(page->objectName())
            && (window->verticalScrollBar()->maximum() > 0 || window->horizontalScrollBar()->maximum() > 0))
            problems << where + QStringLiteral("the window scrolls (%1 x %2 more)")
                                    .arg(window->horizontalScrollBar()->maximum())
                                    .arg(window->verticalScrollBar()->maximum());
        // The uniformity grid's cells keep the colours of their three styles.
        for (const QString& problem : PalimorTest::cutWidgets(&frame, &frame)
                 + PalimorTest::unreadableTexts(&frame, page, "GridWidget") + PalimorTest::faintMarks(&frame, page))
            problems << where + problem;
    }
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void tst_NewUserDisplayRoads::settingsPageGrowsWithItsRows_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("choice");
    QTest::newRow("custom luminance") << QStringLiteral("luminanceComboBox") << QStringLiteral("Custom...");
    QTest::newRow("white point other than D65") << QStringLiteral("whitePointComboBox")
                                                << QStringLiteral("CIE Illuminant D55");
}

// A choice on the settings page that shows another row: the page grows (or
// the window scrolls), the display block above keeps its size.
void tst_NewUserDisplayRoads::settingsPageGrowsWithItsRows()
{
    QFETCH(QString, combo);
    QFETCH(QString, choice);
    const auto restoreTimeScale = answerAtOnce();
    WalkWindow walk;
    QString chosen;
    QVERIFY(walk.show());
    QVERIFY2(PalimorTest::chooseWorkflow(&walk.frame, eWorkflowType::DisplayProfile, -1, chosen), qPrintable(chosen));
    QVERIFY(PalimorTest::stepShown(&walk.frame, walk.frame.displayProfileOptionsView()));
    auto* box = walk.frame.displayProfileOptionsView()->findChild<QComboBox*>(combo);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible() && box->isEnabled());
    QTest::qWait(300);
    QVERIFY2(PalimorTest::chooseTextByKeys(box, choice), qPrintable(choice));
    QTest::qWait(300);
    const QStringList problems = PalimorTest::cutWidgets(&walk.frame, walk.frame.displayProfileOptionsView());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // Back home, the landing page fits the window: the step page left
    // behind no longer sets the window's height.
    for (int i = 0; i < 10 && walk.frame.mainPages()->currentWidget() != walk.frame.landingPage(); ++i)
        QTest::mouseClick(walk.frame.backButton(), Qt::LeftButton);
    QCOMPARE(walk.frame.mainPages()->currentWidget(), static_cast<QWidget*>(walk.frame.landingPage()));
    QTest::qWait(200);
    const QScrollArea* window = walk.frame.findChild<QScrollArea*>(QStringLiteral("_centralScroller"));
    QVERIFY(window);
    QVERIFY2(window->verticalScrollBar()->maximum() == 0,
             qPrintable(QStringLiteral("the landing page scrolls (%1 more)").arg(window->verticalScrollBar()->maximum())));
}

// "Measure..." chosen for the luminance, then Home before anything was
// measured: the next workflow, and the settings the next start reads, keep
// the luminance chosen before, with no measurement file row.
void tst_NewUserDisplayRoads::luminanceMeasureLeftForHome()
{
    const auto restoreTimeScale = answerAtOnce();
    const QString booth = QStringLiteral("160 cd/m\u00B2 (ISO 3664 condition P2)");
    WorkflowSettings* settings = WorkflowSettings::instance();
    const auto restoreChoice = qScopeGuard([settings, value = settings->lastLuminanceValue(),
                                            type = settings->lastLuminanceTypeSelected(),
                                            source = settings->lastLuminanceSourceSelected()] {
        settings->setLastLuminanceValue(value);
        settings->setLastLuminanceTypeSelected(type);
        settings->setLastLuminanceSourceSelected(source);
    });
    WalkWindow walk;
    QString chosen;
    QVERIFY(walk.show());
    for (int run = 0; run < 2; ++run) {
        QVERIFY2(PalimorTest::chooseWorkflow(&walk.frame, eWorkflowType::DisplayProfile, -1, chosen), qPrintable(chosen));
        QVERIFY(PalimorTest::stepShown(&walk.frame, walk.frame.displayProfileOptionsView()));
        auto* luminance = walk.frame.displayProfileOptionsView()->findChild<QComboBox*>(QStringLiteral("luminanceComboBox"));
        auto* rows = walk.frame.displayProfileOptionsView()->findChild<QStackedWidget*>(QStringLiteral("luminanceStackedWidget"));
        QVERIFY(luminance && rows);
        QTRY_VERIFY(luminance->isVisible() && luminance->isEnabled());
        QTest::qWait(300);
        if (run == 0) {
            QVERIFY(PalimorTest::chooseTextFromList(luminance, booth));
            QTest::qWait(100);
            QVERIFY(PalimorTest::chooseTextFromList(luminance, QStringLiteral("Measure...")));
            QTest::qWait(300);
            QVERIFY(rows->isVisible());
            for (int i = 0; i < 10 && walk.frame.mainPages()->currentWidget() != walk.frame.landingPage(); ++i)
                QTest::mouseClick(walk.frame.backButton(), Qt::LeftButton);
            QCOMPARE(walk.frame.mainPages()->currentWidget(), static_cast<QWidget*>(walk.frame.landingPage()));
            QTest::qWait(200);
            continue;
        }
        QCOMPARE(luminance->currentText(), booth);
        QVERIFY(!rows->isVisible());
        QCOMPARE(walk.records.options->luminanceType(), int(DisplayProfileOptionsInfo::LuminanceStandard));
        QCOMPARE(walk.records.options->luminanceValue(), 160.0);
    }
    // What the next start reads.
    DisplayProfileOptionsInfo record;
    record.reset(int(eWorkflowType::DisplayProfile));
    QCOMPARE(record.luminanceType(), int(DisplayProfileOptionsInfo::LuminanceStandard));
    QCOMPARE(record.luminanceValue(), 160.0);
}

void tst_NewUserDisplayRoads::helpFollowsTheStep_data()
{
    QTest::addColumn<eWorkflowType>("type");
    QTest::newRow("display profiling from the landing page") << eWorkflowType::DisplayProfileEasy;
    QTest::newRow("display profiling from the menu") << eWorkflowType::DisplayProfile;
}

// The pointer rests on the technology list of the settings step: the help
// shows its topic, which no other step of the road shows.
void tst_NewUserDisplayRoads::helpFollowsTheStep()
{
    QFETCH(eWorkflowType, type);
    const auto restoreTimeScale = answerAtOnce();
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    if (type == eWorkflowType::DisplayProfileEasy) {
        QVERIFY(openSettingsStep(walk));
    } else {
        QVERIFY(walk.show());
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(&frame, type, -1, chosen), qPrintable(chosen));
        QTRY_COMPARE(WorkflowModel::getWorkflowType(), int(type));
        QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
    }
    frame.findChild<QPushButton*>(QStringLiteral("_helpButton"))->click();
    auto* technology = frame.displayProfileOptionsView()->findChild<QComboBox*>(QStringLiteral("calMatrix_1"));
    QVERIFY(technology);
    QTRY_VERIFY(technology->isVisible() && technology->isEnabled());
    const QString topic = QStringLiteral("Display technology");
    QTest::mouseMove(technology);
    QTRY_VERIFY(frame.helpView()->toPlainText().contains(topic));

    const QList<WorkflowButton*> steps = frame.workflowView()->stepList();
    for (WorkflowButton* step : steps) {
        if (!step->isVisible() || step->step() == eWorkflowStep::DisplayProfileOptions)
            continue;
        QTest::mouseClick(step, Qt::LeftButton);
        QTRY_VERIFY(!frame.stepArea()->isAnimating());
        QTest::qWait(600);
        QVERIFY2(!frame.helpView()->toPlainText().contains(topic), qPrintable(frame.stepHeading()->text()));
    }
    frame.findChild<QPushButton*>(QStringLiteral("_helpButton"))->click();
}

// The pointer rests on the settings step's section headings one after the
// other: the help shows each heading's own topic, never the one before.
void tst_NewUserDisplayRoads::helpFollowsTheSectionHeadings()
{
    const auto restoreTimeScale = answerAtOnce();
    WalkWindow walk;
    QVERIFY(walk.show());
    const QString failure = chooseFromMenu(walk.frame, eWorkflowType::DisplayProfile);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    MainFrame& frame = walk.frame;
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
    frame.findChild<QPushButton*>(QStringLiteral("_helpButton"))->click();
    const QList<QPair<QString, QString>> headings{{QStringLiteral("contrastRatioButton"), QStringLiteral("Contrast ratio")},
                                                  {QStringLiteral("gammaButton"), QStringLiteral("Tone response curve")},
                                                  {QStringLiteral("whitePointButton"), QStringLiteral("White point")},
                                                  {QStringLiteral("luminanceButton_2"), QStringLiteral("Luminance")},
                                                  {QStringLiteral("contrastRatioButton"), QStringLiteral("Contrast ratio")},
                                                  {QStringLiteral("ambientLightControlButton"),
                                                   QStringLiteral("Ambient light smart control")},
                                                  {QStringLiteral("chkAmbientLightSmartControl"),
                                                   QStringLiteral("Ambient light smart control")},
                                                  {QStringLiteral("flareCorrectButton"), QStringLiteral("Flare correction")}};
    const auto shownTitle = [&frame] { return frame.helpView()->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed(); };
    for (const auto& heading : headings) {
        auto* button = frame.displayProfileOptionsView()->findChild<QAbstractButton*>(heading.first);
        QVERIFY2(button, qPrintable(heading.first));
        QTRY_VERIFY2(button->isVisible(), qPrintable(heading.first));
        QTest::mouseMove(button);
        QTRY_COMPARE(shownTitle(), heading.second);
    }
    frame.findChild<QPushButton*>(QStringLiteral("_helpButton"))->click();
}

void tst_NewUserDisplayRoads::helpOpensOnTheStepTopic_data()
{
    QTest::addColumn<eWorkflowType>("type");
    QTest::newRow("display profiling") << eWorkflowType::DisplayProfile;
    QTest::newRow("display uniformity") << eWorkflowType::DisplayUniformity;
}

// Help opened with the pointer on no topic shows a topic of the step's page
// at once; every further step shows one of its own, the pointer still away.
void tst_NewUserDisplayRoads::helpOpensOnTheStepTopic()
{
    QFETCH(eWorkflowType, type);
    const auto restoreTimeScale = answerAtOnce();
    WalkWindow walk;
    QVERIFY(walk.show());
    const QString failure = chooseFromMenu(walk.frame, type);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    MainFrame& frame = walk.frame;
    QTRY_VERIFY(!frame.stepArea()->isAnimating());
    QPushButton* help = frame.findChild<QPushButton*>(QStringLiteral("_helpButton"));
    QVERIFY(help->whatsThis().isEmpty());
    QTest::mouseMove(help);
    const auto closeHelp = qScopeGuard([help] {
        if (MainFrame::isHelpPanelOpen())
            help->click();
    });
    const QString folder = PalimorTest::stageDir() + QStringLiteral("/Resources/Help");
    const auto titleOf = [](const QString& text) { return text.section(QLatin1Char('\n'), 0, 0).trimmed(); };
    // The titles of the topics the widgets shown on the step's page carry.
    const auto pageTitles = [&] {
        QSet<QString> titles;
        QWidget* page = frame.stepArea()->currentWidget();
        QList<QWidget*> widgets = page->findChildren<QWidget*>();
        widgets << page;
        for (QWidget* widget : qAsConst(widgets)) {
            const QString file = MainFrame::helpFile(folder, QStringLiteral("en"), widget->whatsThis());
            if (widget->isVisible() && !widget->whatsThis().isEmpty() && !file.isEmpty()) {
                QFile html(file);
                QTextDocument document;
                if (html.open(QIODevice::ReadOnly))
                    document.setHtml(QString::fromUtf8(html.readAll()));
                titles.insert(titleOf(document.toPlainText()));
            }
        }
        return titles;
    };
    const auto shownTitle = [&] { return titleOf(frame.helpView()->toPlainText()); };

    help->click();
    QVERIFY(MainFrame::isHelpPanelOpen());
    QTRY_VERIFY2(!shownTitle().isEmpty(), qPrintable(frame.stepHeading()->text()));
    QVERIFY2(pageTitles().contains(shownTitle()), qPrintable(shownTitle()));

    int stepsSeen = 0;
    for (WorkflowButton* step : frame.workflowView()->stepList()) {
        if (!step->isVisible() || !step->isEnabled() || step->isChecked())
            continue;
        QTest::mouseClick(step, Qt::LeftButton);
        QTRY_VERIFY(!frame.stepArea()->isAnimating());
        QTest::mouseMove(help);
        const QSet<QString> titles = pageTitles();
        QVERIFY2(!titles.isEmpty(), qPrintable(frame.stepHeading()->text()));
        ++stepsSeen;
        QTRY_VERIFY2(titles.contains(shownTitle()),
                     qPrintable(frame.stepHeading()->text() + QStringLiteral(": ") + shownTitle() + QStringLiteral(" not in ")
                                + QStringList(titles.values()).join(QStringLiteral(", "))));
    }
    QVERIFY(stepsSeen > 0);
}


namespace {

// What the window showed each time the GUI thread began a wait for the
// monitor's connection to settle.
struct MonitorWaits
{
    struct Seen
    {
        QString heading;
        QList<eWorkflowStep> checkedSteps;
        bool sliding;
        int barAnimations;
        bool waitCursor;
        int settleMs;
    };
    static MonitorWaits*& current()
    {
        static MonitorWaits* waits = nullptr;
        return waits;
    }

    explicit MonitorWaits(MainFrame& frame)
        : m_frame(frame)
    {
        current() = this;
        m_previous = qInstallMessageHandler(&MonitorWaits::handle);
    }
    ~MonitorWaits()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    // The display connection logs each settling wait just before it sleeps.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        MonitorWaits* waits = current();
        static const QRegularExpression settle(QStringLiteral("^Sleeping for (\\d+) msec"));
        const QRegularExpressionMatch match = settle.match(text);
        if (waits && match.hasMatch())
            waits->note(match.captured(1).toInt());
        if (waits && waits->m_previous)
            waits->m_previous(type, context, text);
    }
    void note(int milliseconds)
    {
        Seen now{m_frame.stepHeading()->text(), {}, m_frame.stepArea()->isAnimating(), 0,
                 QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor, milliseconds};
        for (WorkflowButton* step : m_frame.workflowView()->stepList())
            if (step->isChecked())
                now.checkedSteps << step->step();
        for (QAbstractAnimation* animation : m_frame.workflowView()->findChildren<QAbstractAnimation*>())
            now.barAnimations += animation->state() == QAbstractAnimation::Running;
        seen << now;
    }

    QList<Seen> seen;

private:
    MainFrame& m_frame;
    QtMessageHandler m_previous = nullptr;
};

}

// Next on the patch-set step with the edition's monitor: the measurement
// step slides in and the workflow bar follows before the program waits for
// the monitor's connection check, under the wait cursor; the check opens the
// monitor once, the preset's date once more.
void tst_NewUserDisplayRoads::measurementStepSettlesBeforeTheMonitorWait()
{
    WalkWindow walk;
    QVERIFY(walk.show());
    const QString failure = chooseFromMenu(walk.frame, eWorkflowType::DisplayProfile);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    MainFrame& frame = walk.frame;
    QPushButton* next = frame.findChild<QPushButton*>(QStringLiteral("_nextButton"));
    QTRY_VERIFY(!frame.stepArea()->isAnimating());
    while (frame.stepArea()->currentWidget() != static_cast<QWidget*>(frame.displayPatchSetView())) {
        next->click();
        QTRY_VERIFY(!frame.stepArea()->isAnimating());
    }
    // Pages slide at the program's own speed here.
    frame.stepArea()->setSpeed(500);
    MonitorWaits waits(frame);
    // A step turned done just as the page has slid in: its check mark
    // grows on the bar after the slide.
    const QPointer<WorkflowButton> last = frame.workflowView()->stepList().last();
    const bool lastGreen = last->isGreen();
    const QMetaObject::Connection turnsGreen =
        connect(frame.stepArea(), &SlidingStackedWidget::animationFinished, last.data(), [last, lastGreen] {
            if (last)
                last->setIsGreen(!lastGreen);
        });
    next->click();
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayMeasurementView()));
    QTRY_VERIFY_WITH_TIMEOUT(!waits.seen.isEmpty() && !QApplication::overrideCursor(), 30000);
    const QString heading = frame.workflowView()->stepCaption(eWorkflowStep::DisplayMeasurement);
    int openings = 0;
    for (const MonitorWaits::Seen& seen : qAsConst(waits.seen)) {
        QCOMPARE(seen.heading, heading);
        QCOMPARE(seen.checkedSteps, QList<eWorkflowStep>{eWorkflowStep::DisplayMeasurement});
        QVERIFY(!seen.sliding);
        QCOMPARE(seen.barAnimations, 0);
        QVERIFY(seen.waitCursor);
        // Opening the monitor's connection begins with the longest wait.
        openings += seen.settleMs == waits.seen.first().settleMs;
    }
    QCOMPARE(openings, 2);
    disconnect(turnsGreen);
    if (last)
        last->setIsGreen(lastGreen);
}

// Every help key the display workflows' pages carry, shown or not, has its
// page in the staged program's help folder.
void tst_NewUserDisplayRoads::displayHelpKeysHaveTheirPages()
{
    const auto restoreTimeScale = answerAtOnce();
    WalkWindow walk;
    QVERIFY(walk.show());
    QSet<QString> keys;
    for (eWorkflowType type : {eWorkflowType::DisplayProfile, eWorkflowType::DisplayUniformity, eWorkflowType::DisplayQA}) {
        const QString failure = chooseFromMenu(walk.frame, type);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCoreApplication::processEvents();
        for (QWidget* widget : QApplication::allWidgets()) {
            const QString key = widget->whatsThis();
            if (!key.isEmpty() && !key.contains(QLatin1Char(' ')))
                keys.insert(key);
        }
    }
    QVERIFY2(keys.size() > 20, qPrintable(QStringList(keys.values()).join(QLatin1Char(' '))));
    const QString folder = PalimorTest::stageDir() + QStringLiteral("/Resources/Help");
    QStringList missing;
    for (const QString& key : qAsConst(keys))
        if (MainFrame::helpFile(folder, QStringLiteral("en"), key).isEmpty())
            missing << key;
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

// The profile step's gamut view (an OpenGL view in a native window of its
// own) has been shown; then the measurement step slides in over the
// settings step: the step pages stay plain widgets, moved and drawn
// with the window, the new page ends where it belongs, and the gamut view
// still draws.
void tst_NewUserDisplayRoads::stepsSlideAfterTheGamutView()
{
    const auto restoreTimeScale = answerAtOnce();
    WalkWindow walk;
    MainFrame& frame = walk.frame;
    QVERIFY(walk.show());
    QString chosen;
    QVERIFY2(PalimorTest::chooseWorkflow(&frame, eWorkflowType::DisplayProfile, -1, chosen), qPrintable(chosen));
    QTRY_COMPARE(WorkflowModel::getWorkflowType(), int(eWorkflowType::DisplayProfile));
    WorkflowButton* profileButton = nullptr;
    WorkflowButton* settingsStep = nullptr;
    WorkflowButton* measurementStep = nullptr;
    for (WorkflowButton* step : frame.workflowView()->stepList()) {
        if (step->step() == eWorkflowStep::IccDisplayProfile)
            profileButton = step;
        if (step->step() == eWorkflowStep::DisplayProfileOptions)
            settingsStep = step;
        if (step->step() == eWorkflowStep::DisplayMeasurement)
            measurementStep = step;
    }
    QVERIFY(profileButton && settingsStep && measurementStep);
    QTest::mouseClick(profileButton, Qt::LeftButton);
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayIccProfileView()));
    // The step's gamut page comes up, as after a run (its view is made when
    // the page first shows).
    DisplayIccProfileView* profileStep = frame.displayIccProfileView();
    auto* pages = profileStep->findChild<QStackedWidget*>(QStringLiteral("profileViewStackedWidget"));
    QWidget* resultsPage = profileStep->findChild<QWidget*>(QStringLiteral("optionsPage"));
    auto* views = profileStep->findChild<QStackedWidget*>(QStringLiteral("viewStackedWidget"));
    QWidget* gamutPage = profileStep->findChild<QWidget*>(QStringLiteral("gamutPage"));
    QVERIFY(pages && resultsPage && views && gamutPage);
    views->setCurrentWidget(gamutPage);
    pages->setCurrentWidget(resultsPage);
    GamutWindow* gamut = nullptr;
    QTRY_VERIFY((gamut = profileStep->findChild<GamutWindow*>()) && gamut->isVisible());
    QVERIFY(gamut->internalWinId());
    QTRY_VERIFY(gamut->isValid());
    // The view draws: its axes stand out from the ground.
    const QImage drawn = gamut->grabFrameBuffer();
    QVERIFY(!drawn.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < drawn.height(); y += 4)
        for (int x = 0; x < drawn.width(); x += 4)
            colours.insert(drawn.pixel(x, y));
    QVERIFY2(colours.size() > 2, qPrintable(QString::number(colours.size())));

    QTest::mouseClick(settingsStep, Qt::LeftButton);
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
    // The slide runs at its own speed here.
    frame.stepArea()->setSpeed(300);
    QTest::mouseClick(measurementStep, Qt::LeftButton);
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayMeasurementView()));
    SlidingStackedWidget* area = frame.stepArea();
    QStringList native;
    for (int i = 0; i < area->count(); ++i) {
        QWidget* page = area->widget(i);
        if (!page->isAncestorOf(gamut) && page->internalWinId())
            native << page->objectName();
    }
    QVERIFY2(native.isEmpty(), qPrintable(native.join(QStringLiteral(", "))));
    QCOMPARE(area->currentWidget()->pos(), QPoint(0, 0));
    QVERIFY(frame.displayMeasurementView()->isVisible());
    QVERIFY(!frame.displayProfileOptionsView()->isVisible());
}

// The default road's settings, sRGB primaries with an x, y white and the
// standard tone curve, saved with Save Workflow; after a restart, Load
// Workflow brings them back over the settings the new window starts with,
// and they stay when the step is left and shown again.
void tst_NewUserDisplayRoads::savedWorkflowKeepsItsWhiteAndTone()
{
    const auto restoreTimeScale = answerAtOnce();
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("wf_xy300.dwxf"));
    const auto chooseFile = [&document](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            files->selectFile(document);
    };
    // What the settings step shows and holds.
    const auto shown = [](WalkWindow& walk) {
        Ui::DisplayProfileOptionsForm& ui = walk.frame.displayProfileOptionsView()->form();
        auto* primaries = ui.primariesWidget->findChild<QComboBox*>(QStringLiteral("cbColorSpaces"));
        const DisplayProfileOptionsInfo* record = walk.records.options;
        const QList<double> white = record->whitePointValues();
        const DisplayColorSpace* space = record->colorSpace();
        return QStringList{ui.whitePointComboBox->currentText(),
                           ui.gammaComboBox->currentText(),
                           primaries ? primaries->currentText() : QString(),
                           QString::number(record->whitePointType()),
                           QString::number(record->gammaType()),
                           QString::number(space ? space->colorSpaceId() : -2),
                           QString::number(white.value(1), 'f', 3),
                           QString::number(white.value(2), 'f', 3)};
    };
    QStringList saved;
    {
        WalkWindow walk;
        MainFrame& frame = walk.frame;
        QVERIFY(openSettingsStep(walk));
        Ui::DisplayProfileOptionsForm& ui = frame.displayProfileOptionsView()->form();
        auto* primaries = ui.primariesWidget->findChild<QComboBox*>(QStringLiteral("cbColorSpaces"));
        QVERIFY(primaries);
        QTRY_VERIFY(primaries->isVisible());
        QVERIFY(PalimorTest::chooseByKeys(primaries, 1));
        QVERIFY(PalimorTest::chooseTextByKeys(ui.whitePointComboBox, QStringLiteral("xy...")));
        PalimorTest::typeValue(ui.xAsl, QStringLiteral("0.300"));
        PalimorTest::typeValue(ui.yAsl, QStringLiteral("0.320"));
        QVERIFY(PalimorTest::chooseTextByKeys(ui.gammaComboBox, QStringLiteral("Standard (default)")));
        saved = shown(walk);
        QCOMPARE(saved.mid(0, 3), (QStringList{QStringLiteral("xy..."), QStringLiteral("Standard (default)"),
                                               QStringLiteral("sRGB")}));
        walk.answer.onDialog = chooseFile;
        QSignalSpy savedSpy(frame.workflowModel(), &WorkflowModel::sgWorkflowSaved);
        frame.findChild<QPushButton*>(QStringLiteral("_saveWorkflowButton"))->click();
        QTRY_COMPARE(savedSpy.count(), 1);
        QVERIFY(savedSpy.first().first().toBool() && QFile::exists(document));
        walk.answer.onDialog = nullptr;
        // Other primaries last, as the next start remembers them.
        const int other = primaries->currentIndex() == 0 ? 1 : 0;
        QVERIFY(PalimorTest::chooseIndexByKeys(primaries, other));
        QVERIFY(primaries->currentData().toInt() != 1);
        frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
        QTRY_VERIFY(!PalimorTest::stepShown(&frame, frame.displayProfileOptionsView(), nullptr, 0));
    }

    WalkWindow walk;
    MainFrame& frame = walk.frame;
    QVERIFY(openSettingsStep(walk));
    DisplayProfileOptionsView* page = frame.displayProfileOptionsView();
    QVERIFY(shown(walk) != saved);
    walk.answer.onDialog = chooseFile;
    QSignalSpy loaded(frame.workflowModel(), &WorkflowModel::sgWorkflowLoaded);
    frame.findChild<QPushButton*>(QStringLiteral("_loadWorkflowButton"))->click();
    QTRY_COMPARE(loaded.count(), 1);
    QVERIFY(loaded.first().first().toBool());
    walk.answer.onDialog = nullptr;
    // On the settings step as the user goes there, and once more after Next.
    frame.workflowView()->displayProfileOptionsButton()->click();
    QVERIFY(PalimorTest::stepShown(&frame, page));
    QTRY_COMPARE(shown(walk), saved);
    frame.findChild<QPushButton*>(QStringLiteral("_nextButton"))->click();
    QTRY_VERIFY(!PalimorTest::stepShown(&frame, page, nullptr, 0));
    frame.findChild<QPushButton*>(QStringLiteral("_backButton"))->click();
    QVERIFY(PalimorTest::stepShown(&frame, page));
    QTRY_COMPARE(shown(walk), saved);
}

void tst_NewUserDisplayRoads::pageButtonsOfferOnlyWhatWorks_data()
{
    QTest::addColumn<eWorkflowType>("type");
    QTest::newRow("display profiling from the landing page") << eWorkflowType::DisplayProfileEasy;
    QTest::newRow("display profiling from the menu") << eWorkflowType::DisplayProfile;
}

// The page's Load and Save are offered where they open their dialog: on the
// settings step of the menu's display profiling, not on the default road's
// (whose settings step keeps no settings files), and on neither road's
// profile step.
void tst_NewUserDisplayRoads::pageButtonsOfferOnlyWhatWorks()
{
    QFETCH(eWorkflowType, type);
    const auto restoreTimeScale = answerAtOnce();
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
    QPushButton* load = frame.importButton();
    QPushButton* save = frame.saveButton();
    const bool settingsFiles = type == eWorkflowType::DisplayProfile;
    QTRY_COMPARE(load->isVisible(), settingsFiles);
    QCOMPARE(save->isVisible() && save->isEnabled(), settingsFiles);
    if (settingsFiles) {
        // Each opens its dialog, here cancelled.
        for (QPushButton* button : {load, save}) {
            const int before = walk.answer.seen.size();
            walk.answer.onDialog = [](QDialog* dialog) { dialog->reject(); };
            button->click();
            walk.answer.onDialog = nullptr;
            QCOMPARE(walk.answer.seen.mid(before), QStringList{QStringLiteral("QFileDialog")});
        }
    }
    auto* next = frame.findChild<QPushButton*>(QStringLiteral("_nextButton"));
    for (int step = 0; step < 6 && frame.workflowModel()->getWorkflowStep() != eWorkflowStep::IccDisplayProfile; ++step) {
        const eWorkflowStep before = frame.workflowModel()->getWorkflowStep();
        QTRY_VERIFY(next->isEnabled());
        next->click();
        QTRY_VERIFY(frame.workflowModel()->getWorkflowStep() != before);
    }
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayIccProfileView()));
    QVERIFY(!load->isVisible());
    QVERIFY(!save->isVisible());
    // Back on the settings step the buttons are as they were there.
    frame.workflowView()->displayProfileOptionsButton()->click();
    QVERIFY(PalimorTest::stepShown(&frame, frame.displayProfileOptionsView()));
    QTRY_COMPARE(load->isVisible(), settingsFiles);
    QCOMPARE(save->isVisible() && save->isEnabled(), settingsFiles);
}

PALIMOR_TEST_MAIN(tst_NewUserDisplayRoads)
#include "tst_NewUserDisplayRoads.moc"
