/*
 * Drives one real main window through its workflows by clicks, drops, key presses and emitted
 * signals, then checks the pages, the bar, the files and the messages that result. The window is
 * made in initTestCase and passed on from case to case, so a case first switches to the workflow
 * it needs and sees whatever state the earlier ones left. A printer profile built once serves as
 * the raw material: cases copy it, strip it or drop it where a file is needed. The device-link
 * cases go furthest: startLinkRoad leads the window to the result page, saveLink builds there, and
 * largestLinkInk reads the written link with LittleCMS.
 */
#include "AppLayout.h"
#include "ArdleStyleSliderWidget.h"
#include "Customization.h"
#include "DropEvents.h"
#include "FileUtilities.h"
#include "IccFixtures.h"
#include "LandingPage.h"
#include "LinkProfileFixtures.h"
#include "LinkProfileModel.h"
#include "LinkProfileSettingsView.h"
#include "LinkProfileView.h"
#include "LinkProfileWorkflow.h"
#include "MainFrame.h"
#include "MeasurementConditionWidget.h"
#include "ModalAnswer.h"
#include "PageChecks.h"
#include "SelectProfilesView.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "StringsFactory.h"
#include "StepArea.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"
#include "WorkspaceUtilities.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>

#include <lcms2.h>

#include <algorithm>
#include <functional>

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(MainFrame::DocumentPlace)

namespace {

// Runs a call each time a message box shows, before anything answers it.
class BoxShown : public QObject
{
public:
    // The call is moved into the object, so anything it captures by reference has to outlive this
    // object.
    explicit BoxShown(std::function<void()> call)
        : m_call(std::move(call))
    {
        // A filter on the application object sees the events of widgets made later too, so the box
        // need not exist yet. Qt runs the filter installed last first, which puts this one ahead
        // of filters that were on the application before it.
        qApp->installEventFilter(this);
    }
    // Unhooked here while m_call still exists: members are destroyed after this body has run, and
    // a box shown in between must not reach them.
    ~BoxShown() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast also matches classes derived from QMessageBox; other dialogs give null and are
        // passed over. A box that is hidden and shown again counts twice.
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            m_call();
        // False lets the event go on to the box, so watching does not change how it shows or is
        // answered.
        return false;
    }

private:
    std::function<void()> m_call;
};

// Returns the whole log, entries of earlier cases included. A case that needs just its own entries
// notes the size first and looks behind it with mid(). A log that cannot be opened reads as empty.
QByteArray mainLogText()
{
    QFile log(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// Creates or replaces a small file, with the folders above it. The return type has to be void,
// because QVERIFY leaves the function it stands in with a plain return.
void writeFile(const QString& path, const QByteArray& content)
{
    // Opening a file for writing does not create missing folders, so the path is made first;
    // mkpath also succeeds when the folder is already there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content is flushed and the file closed when the QFile goes out of scope, so the caller
    // can read it right after the call.
    file.write(content);
}

// Steps of the bar's visible buttons, left to right.
QList<eWorkflowStep> barSteps(const MainFrame& frame)
{
    // Cases take the expected order from the bar instead of naming steps, so they keep working
    // when a workflow gains or loses one. Several call first() or last() on the result, which
    // needs a non-empty list.
    QList<eWorkflowStep> steps;
    for (const WorkflowButton* button : frame.workflowView()->stepList())
        steps << button->step();
    return steps;
}

// Records each file that reaches the window's file routing, then routes it.
class RoutingFrame : public MainFrame
{
public:
    // Grows over the life of the window; a case clears it before the action whose routing it
    // checks.
    QStringList routed;

protected:
    void dispatchDroppedFile(const QString& path) override
    {
        // Noted before the base class runs, so a path counts as routed even when the window can do
        // nothing with the file.
        routed << path;
        MainFrame::dispatchDroppedFile(path);
    }
};

// Sends the move to the window itself, placed over the widget, where moveOnto addresses the
// widget.
void sendMouseMoveOver(MainFrame& frame, QWidget* widget)
{
    // The widget may sit several parents deep, so its centre goes to the window's coordinates by
    // way of global ones. No button is down, which makes the event a hover and not a drag.
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    QMouseEvent move(QEvent::MouseMove, frame.mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
}

// A mouse move without a pressed button onto the widget's centre, either as
// the window system sends it or sent straight to the widget.
void moveOnto(QWidget* widget, bool systemMove)
{
    const QPoint centre = widget->rect().center();
    if (systemMove) {
        QTest::mouseMove(widget, centre);
        return;
    }
    // Sent straight to the widget, the event does not depend on the real cursor or on what lies on
    // top of the widget.
    QMouseEvent move(QEvent::MouseMove, centre, widget->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The largest total ink (percent) of a CMYK to CMYK device link over an
// input grid of 7 steps per ink; -1 when LittleCMS cannot use it as one.
double largestLinkInk(const QString& path)
{
    // LittleCMS takes an 8-bit file name, hence encodeName; a QString cannot be passed as it is.
    cmsHPROFILE link = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    if (!link)
        return -1;
    // In a device link the PCS field of the header holds the output colour space, so both ends are
    // checked here. The check also guards the arrays below: they have room for four channels, and
    // a link with more would write past them.
    const bool cmykLink = cmsGetDeviceClass(link) == cmsSigLinkClass && cmsGetColorSpace(link) == cmsSigCmykData
        && cmsGetPCS(link) == cmsSigCmykData;
    // A link carries both ends itself, so the output profile is null. The DBL format works in
    // percent, 0 to 100 for each ink, and so a sum of four channels is directly a total ink value
    // of up to 400.
    cmsHTRANSFORM transform =
        cmykLink ? cmsCreateTransform(link, TYPE_CMYK_DBL, nullptr, TYPE_CMYK_DBL, INTENT_PERCEPTUAL, 0) : nullptr;
    // The transform keeps what it needs from the profile, so the profile can be closed at once, on
    // the failing path too.
    cmsCloseProfile(link);
    if (!transform)
        return -1;
    double largest = 0;
    const int steps = 7;
    // Counts through 7 x 7 x 7 x 7 = 2401 input colours with one index instead of four nested
    // loops.
    for (int node = 0; node < steps * steps * steps * steps; ++node) {
        // The node number is read as a four-digit number in base 7, lowest digit first, and digit
        // 6 means 100 %. Node 10 has the digits 3, 1, 0, 0 and gives 50, 16.7, 0 and 0 %; node
        // 2400 gives 100 % for all four inks.
        double in[4];
        for (int c = 0, rest = node; c < 4; ++c, rest /= steps)
            in[c] = 100.0 * (rest % steps) / (steps - 1);
        double out[4];
        cmsDoTransform(transform, in, out, 1);
        // The maximum is kept over the whole grid because the heaviest output need not belong to
        // the heaviest input.
        largest = std::max(largest, out[0] + out[1] + out[2] + out[3]);
    }
    cmsDeleteTransform(transform);
    return largest;
}

}

// Qt Test runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last; a slot ending in _data fills the rows for the slot of the same name. The
// helpers in the plain private section are not run as cases. Because the slots share one window,
// moving one can change what the next finds.
class TestMainFrameWorkflows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Names and strings are set up before the window is made further down, since its widgets
        // take their texts while they are built.
        StartUp::applyEditionNames();
        StringsFactory::getInstance()->init(); // as at start-up
        // Without this, closing the last open window would ask the application to quit in the
        // middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
        // Plain step order: the easy-mode overlays are tested with the bar.
        WorkflowSettings::instance()->setUseEasyMode(false);
        // The recording subclass is used for the whole run, so a case can check which files were
        // routed without a window of its own.
        frame.reset(new RoutingFrame);
        frame->show();
        // Later cases ask isVisible() and send mouse events, which mean little before the window
        // is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // One printer profile, built once and copied where a case needs a file.
        QVERIFY(pressDir.isValid());
        // A failure here ends the run before the first case, so the cases can take press.icc as
        // given and check just their own copies.
        QVERIFY(LinkTest::makePrinterProfile(pressDir.filePath("press.icc"),
                                             LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1)));
    }

    // Destroys the window within the run, while the application is still there, and not later in
    // the destructor of the test object. With no window made, the reset does nothing.
    void cleanupTestCase() { frame.reset(); }

    // Has to stay the first case: later ones choose a workflow, and none of them sets the type
    // back to Unknown.
    void startsAtTheLandingPage()
    {
        QCOMPARE(frame->mainPages()->currentWidget(), frame->landingPage());
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::Unknown);
        // The printer models' workflow, then the display models' one.
        QVERIFY(WorkFlow::currentInstance());
        // At start the two types differ: the window has no chosen workflow, while a workflow
        // object already exists with a type of its own.
        QCOMPARE(WorkFlow::workflowType(), eWorkflowType::ProjectorProfile);
    }

    void selectorStartsWorkflow_data()
    {
        // Each row names the type to start, the object name of the bar row that must appear and
        // the caption of its first step.
        QTest::addColumn<eWorkflowType>("type");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("heading"); // the caption under the step's button
        QTest::newRow("display") << eWorkflowType::DisplayProfile << "_displayWorkflowWidget" << "Display Settings";
        QTest::newRow("display uniformity") << eWorkflowType::DisplayUniformity << "_displayUniformityWorkflowWidget"
                                            << "Select";
        QTest::newRow("printer") << eWorkflowType::PrinterProfilePro << "_printerWorkflowWidget" << "Patch Set";
        QTest::newRow("scanner") << eWorkflowType::ScannerProfile << "_scannerProfileWorkflowWidget" << "Load Target";
        QTest::newRow("data analysis") << eWorkflowType::DataAnalysis << "_dataAnalysisWorkflowWidget" << "Data Set A";
        QTest::newRow("device link") << eWorkflowType::DeviceLinkProfile << "_linkProfileWorkflowWidget" << "Source";
    }

    // Landing page -> selector -> entry: the workflow page shows the type's
    // bar row with its first step checked and current.
    void selectorStartsWorkflow()
    {
        QFETCH(eWorkflowType, type);
        QFETCH(QString, row);
        QFETCH(QString, heading);
        // Every row begins at the landing page, whatever page the row or case before it left in
        // front.
        frame->onHomeButtonClicked();
        frame->landingPage()->selectorButton()->click();
        QCOMPARE(frame->mainPages()->currentWidget(), frame->workflowSelector());
        QPushButton* entry = frame->workflowSelector()->entryButton(type);
        QVERIFY(entry);
        entry->click();

        QCOMPARE(frame->mainPages()->currentWidget(), frame->workflowPage());
        // The type is kept in three places: the window, the model (as an int) and the current
        // workflow object. A switch has to bring all three into line, so each is asked separately.
        QCOMPARE(MainFrame::workflowType(), type);
        QCOMPARE(WorkflowModel::getWorkflowType(), int(type));
        QCOMPARE(WorkFlow::workflowType(), type);
        // The row is found by its object name, which makes a renamed widget show up as null here
        // and not as a wrong page.
        auto* rowWidget = frame->workflowView()->findChild<QWidget*>(row);
        QVERIFY(rowWidget && rowWidget->isVisible());
        const QList<eWorkflowStep> steps = barSteps(*frame);
        QVERIFY(!steps.isEmpty());
        QCOMPARE(frame->workflowModel()->getWorkflowStep(), steps.first());
        QCOMPARE(frame->workflowView()->currentStepIndex(), 0);
        QVERIFY(frame->workflowView()->stepList().first()->isChecked());
        QCOMPARE(frame->stepHeading()->text(), heading);
        // On the first step there is nothing to go back to, so the Back button reads Home.
        QCOMPARE(frame->backButton()->text(), QString("Home"));
    }

    void switchingReplacesTheWorkflow()
    {
        frame->onWorkFlowTypeChanged(eWorkflowType::DisplayProfile, -1);
        // The guarded pointer turns null when its object is destroyed. Nothing runs the event loop
        // between the two switches, so the check below needs the old workflow to be deleted within
        // the second call, not later.
        QPointer<WorkFlow> display = WorkFlow::currentInstance();
        const QList<eWorkflowStep> displaySteps = barSteps(*frame);
        frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        QVERIFY(display.isNull());
        QCOMPARE(WorkflowModel::getColorSpace(), 1);
        QVERIFY(!frame->workflowView()->_displayWorkflowWidget->isVisible());
        QVERIFY(frame->workflowView()->_printerWorkflowWidget->isVisible());
        QVERIFY(barSteps(*frame) != displaySteps);
        QCOMPARE(frame->workflowModel()->getWorkflowStep(), barSteps(*frame).first());
    }

    // The scanner, display QA and uniformity workflows keep no workflow
    // document: Save Workflow is off (no printer document offered), also when
    // a page asks for it, and on again in a printer workflow.
    void workflowsWithoutDocumentOfferNone_data()
    {
        QTest::addColumn<eWorkflowType>("type");
        QTest::newRow("scanner") << eWorkflowType::ScannerProfile;
        QTest::newRow("display QA") << eWorkflowType::DisplayQA;
        QTest::newRow("display uniformity") << eWorkflowType::DisplayUniformity;
    }
    void workflowsWithoutDocumentOfferNone()
    {
        QFETCH(eWorkflowType, type);
        // A failed QCOMPARE inside the lambda returns from the lambda only; it marks the case as
        // failed, and the steps after the call still run.
        const auto enter = [this](eWorkflowType type) {
            frame->onHomeButtonClicked();
            frame->landingPage()->selectorButton()->click();
            frame->workflowSelector()->entryButton(type)->click();
            QCOMPARE(MainFrame::workflowType(), type);
        };
        // A printer workflow comes first, so Save Workflow is known to be on and its turning off
        // can be put down to the switch that follows.
        enter(eWorkflowType::PrinterProfilePro);
        QVERIFY(frame->saveWorkflowButton()->isEnabled());
        // The log is shared by the whole run, so only what is written from here on may count.
        const int logged = mainLogText().size();
        enter(type);
        QVERIFY(!frame->saveWorkflowButton()->isEnabled());
        // A page asking to switch the button on must not get its way here: the workflow's lack of
        // a document outranks the request.
        frame->onEnableWorkflowButton(eWorkflowButton::SaveWorkflow, true);
        QVERIFY(!frame->saveWorkflowButton()->isEnabled());
        // The click lands on a disabled button and must start nothing. The log is the witness: had
        // the save gone ahead, it would have complained about the printer workflow type.
        QTest::mouseClick(frame->saveWorkflowButton(), Qt::LeftButton);
        QVERIFY(!mainLogText().mid(logged).contains("Undefined printer workflow type"));
        enter(eWorkflowType::PrinterProfilePro);
        QVERIFY(frame->saveWorkflowButton()->isEnabled());
    }

    // While active, the device-link workflow shows its file names, build
    // progress and step marks on the bar's link buttons; not after.
    void deviceLinkWorkflowDrivesTheBar()
    {
        frame->onWorkFlowTypeChanged(eWorkflowType::DeviceLinkProfile, -1);
        // The cast checks two things at once: that a workflow is current and that it is the
        // device-link one.
        auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
        QVERIFY(workflow);
        WorkflowButton* source = frame->workflowView()->btnSourceProfile();
        WorkflowButton* destination = frame->workflowView()->btnDestinationProfile();
        WorkflowButton* result = frame->workflowView()->btnICCLinkProfile();
        QVERIFY(!source->isGreen() && !destination->isGreen());

        // The signals are emitted by hand, with no profile loaded and no link built, so the case
        // tests the connections to the bar alone.
        emit workflow->sgUpdateMetaInfoSource("Quelle.icc");
        emit workflow->sgUpdateMetaInfoDestination("Ziel.icc");
        emit workflow->sgUpdateProgressValue(37);
        emit workflow->sgUpdateMetaInfo("37%");
        emit workflow->sgWorkflowStepSetGreen(eWorkflowStep::SelectSourceProfile, true);
        QCOMPARE(source->metaInfo(), QString("Quelle.icc"));
        QCOMPARE(destination->metaInfo(), QString("Ziel.icc"));
        QCOMPARE(result->progressValue(), 37);
        QCOMPARE(result->metaInfo(), QString("37%"));
        QVERIFY(source->isGreen());
        QVERIFY(!destination->isGreen());

        // The workflow object lives on after this, so its signals can still be emitted; it is the
        // connections to the bar that must be gone.
        workflow->deactivate();
        // The values differ from the first round (80 against 37, for example), so an update that
        // still got through would show. The green mark goes to the destination because the source
        // is green already.
        emit workflow->sgUpdateMetaInfoSource("Andere.icc");
        emit workflow->sgUpdateProgressValue(80);
        emit workflow->sgUpdateMetaInfo("80%");
        emit workflow->sgWorkflowStepSetGreen(eWorkflowStep::SelectDestinationProfile, true);
        QCOMPARE(source->metaInfo(), QString("Quelle.icc"));
        QCOMPARE(result->progressValue(), 37);
        QCOMPARE(result->metaInfo(), QString("37%"));
        QVERIFY(!destination->isGreen());
    }

    // The window makes the device-link pages once, as the steps' pages.
    void deviceLinkPagesAreTheStepPages()
    {
        SelectProfilesView* source = frame->selectProfilesView(0);
        SelectProfilesView* destination = frame->selectProfilesView(1);
        QVERIFY(source && destination);
        QCOMPARE(source->side(), 0);
        QCOMPARE(destination->side(), 1);
        // Sides are 0 and 1; an index beyond either end gives null and not the nearest page.
        QVERIFY(!frame->selectProfilesView(2));
        QVERIFY(!frame->selectProfilesView(-1));
        // QCOMPARE needs the same type on both sides, hence the casts to QWidget.
        QCOMPARE(frame->stepPage(eWorkflowStep::SelectSourceProfile), static_cast<QWidget*>(source));
        QCOMPARE(frame->stepPage(eWorkflowStep::SelectDestinationProfile), static_cast<QWidget*>(destination));
        QCOMPARE(frame->stepPage(eWorkflowStep::DeviceLinkProfileSettings),
                 static_cast<QWidget*>(frame->linkProfileSettingsView()));
        QCOMPARE(frame->stepPage(eWorkflowStep::DeviceLinkProfile), static_cast<QWidget*>(frame->linkProfileView()));
        QVERIFY(frame->linkProfileView()->linkModel());
    }

    // While active, the device-link workflow drives its pages; a profile
    // dropped on a page reaches the bar. After deactivation the pages are
    // left alone and the result page has the window's model back.
    void deviceLinkWorkflowDrivesItsPages()
    {
        QTemporaryDir dir;
        const QString profile = dir.filePath("press.icc");
        QVERIFY(copyPress(profile));
        LinkProfileView* result = frame->linkProfileView();
        // Kept from before the switch, to tell the window's own model from the workflow's: the
        // result page shows the workflow's model while that is active and must return to this one.
        LinkProfileModel* ownModel = result->linkModel();
        frame->onWorkFlowTypeChanged(eWorkflowType::DeviceLinkProfile, -1);
        auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
        QVERIFY(workflow);
        SelectProfilesView* source = frame->selectProfilesView(0);
        SelectProfilesView* destination = frame->selectProfilesView(1);
        QCOMPARE(result->linkModel(), &workflow->profileModel());
        for (SelectProfilesView* page : {source, destination}) {
            QCOMPARE(page->form().measurementConditionWidget->measurementDataName(), QString("source"));
            QCOMPARE(page->form().measurementConditionWidget->referenceDataName(), QString("destination"));
        }

        // The spies start after the switch, so marks sent while the workflow was being set up are
        // not counted.
        QSignalSpy sourceMarks(source, &SelectProfilesView::sgWorkflowStepSetGreen);
        QSignalSpy destinationMarks(destination, &SelectProfilesView::sgWorkflowStepSetGreen);
        ModalAnswer answer;
        source->onProfileDropped(profile);
        // The dropped profile carries its own data, so it loads without a question. The list of
        // dialogs keeps growing through the case, which is why later checks look at the whole of
        // it.
        QCOMPARE(answer.seen, QStringList());
        // The load's refresh reaches both profile pages.
        QCOMPARE(source->profileViewStackedWidget()->currentWidget(), source->optionsPage());
        QVERIFY(!destinationMarks.isEmpty());
        QCOMPARE(frame->workflowView()->btnSourceProfile()->metaInfo(), QString("CMYK"));
        QVERIFY(frame->workflowView()->btnSourceProfile()->isGreen());

        workflow->setProfileVersion("Version 4 (IccMAX Compatible)");
        emit workflow->sgUpdateView();
        QCOMPARE(frame->linkProfileSettingsView()->versionList()->currentIndex(), 2);

        // The load above has sent marks already, so the check is for exactly one more and not for
        // a total.
        const int marksBefore = sourceMarks.count();
        emit workflow->sgUpdateIllumination(ILLUMINATION_M1);
        QCOMPARE(sourceMarks.count(), marksBefore + 1);

        // The results page is put in front by hand, so the clear has something to change; on the
        // empty page the check would pass without it.
        result->form().profileViewStackedWidget->setCurrentWidget(result->form().linkResultsPage);
        emit workflow->sgClearLinkProfileResults();
        QCOMPARE(result->form().profileViewStackedWidget->currentWidget(), result->form().profileNotGenPage);

        emit workflow->profileModel().sgProfileCreationFinish(false, QString(), 12);
        QCOMPARE(answer.seen, QStringList{"Error creating profile"});

        workflow->deactivate();
        QCOMPARE(result->linkModel(), ownModel);
        // From here the same signals are sent again with no workflow active. The counts must stand
        // still, the results page must stay in front and the second failed build must bring no
        // second message.
        const int sourceCount = sourceMarks.count();
        const int destinationCount = destinationMarks.count();
        emit workflow->sgUpdateView();
        emit workflow->sgUpdateIllumination(ILLUMINATION_M1);
        result->form().profileViewStackedWidget->setCurrentWidget(result->form().linkResultsPage);
        emit workflow->sgClearLinkProfileResults();
        emit workflow->profileModel().sgProfileCreationFinish(false, QString(), 12);
        QCOMPARE(sourceMarks.count(), sourceCount);
        QCOMPARE(destinationMarks.count(), destinationCount);
        QCOMPARE(result->form().profileViewStackedWidget->currentWidget(), result->form().linkResultsPage);
        QCOMPARE(answer.seen.size(), 1);
        // The switch destroys the workflow and its model with it, so the result page must not
        // still be pointing at that model.
        frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        QCOMPARE(result->linkModel(), ownModel);
    }

    void chosenFileGoesToTheStepsPage_data()
    {
        // The trailing separator varies on purpose: a folder given as "x" or as "x/" has to lead
        // to the same path, x/press.icc.
        QTest::addColumn<eWorkflowStep>("step");
        QTest::addColumn<int>("side"); // -1: neither page
        QTest::addColumn<bool>("trailingSeparator");
        QTest::newRow("source") << eWorkflowStep::SelectSourceProfile << 0 << false;
        QTest::newRow("destination") << eWorkflowStep::SelectDestinationProfile << 1 << true;
        QTest::newRow("settings step") << eWorkflowStep::DeviceLinkProfileSettings << -1 << false;
    }

    // Folder and name are joined into one path for the page of the current step.
    void chosenFileGoesToTheStepsPage()
    {
        QFETCH(eWorkflowStep, step);
        QFETCH(int, side);
        QFETCH(bool, trailingSeparator);
        QTemporaryDir dir;
        QVERIFY(copyPress(dir.filePath("press.icc")));
        frame->onWorkFlowTypeChanged(eWorkflowType::DeviceLinkProfile, -1);
        auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
        QVERIFY(workflow);
        // The page is chosen by the current step, not by the file, so the step has to be set
        // before the file is handed over.
        frame->onWorkflowButtonPressed(step);
        ModalAnswer answer;
        frame->loadChosenFile(dir.path() + (trailingSeparator ? "/" : ""), "press.icc");
        QCOMPARE(answer.seen, QStringList());
        for (int index : {0, 1})
            QCOMPARE(workflow->profilePath(index), index == side ? dir.filePath("press.icc") : QString());
    }

    // The files are copies of the same good profile under other names. So press.txt is refused for
    // its name and not its content, and "Paper B.ICM" shows that capitals and a blank in the name
    // do no harm.
    void barDropGoesToTheProfilePage_data()
    {
        QTest::addColumn<int>("button"); // 0: the bar's source button, 1: its destination button
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("side"); // -1: neither page
        QTest::newRow("source") << 0 << "press.icc" << 0;
        QTest::newRow("destination") << 1 << "Paper B.ICM" << 1;
        QTest::newRow("source, no profile name") << 0 << "press.txt" << -1;
        QTest::newRow("destination, no profile name") << 1 << "press.sxf" << -1;
    }

    // A profile dropped on the bar's source or destination step button is
    // loaded by that side's page into the device-link workflow.
    void barDropGoesToTheProfilePage()
    {
        QFETCH(int, button);
        QFETCH(QString, fileName);
        QFETCH(int, side);
        QTemporaryDir dir;
        const QString profile = dir.filePath(fileName);
        QVERIFY(copyPress(profile));
        frame->onWorkFlowTypeChanged(eWorkflowType::DeviceLinkProfile, -1);
        auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
        QVERIFY(workflow);
        WorkflowButton* target = button == 0 ? frame->workflowView()->btnSourceProfile()
                                             : frame->workflowView()->btnDestinationProfile();
        // Set up before the drop, because a refused file is recognised by the marks that do not
        // come.
        QSignalSpy sourceMarks(frame->selectProfilesView(0), &SelectProfilesView::sgWorkflowStepSetGreen);
        QSignalSpy destinationMarks(frame->selectProfilesView(1), &SelectProfilesView::sgWorkflowStepSetGreen);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(profile)});
        const QPoint centre = target->rect().center();
        // The drag is accepted in all rows, those with a refused name too, so the decision about
        // the name falls at the drop and not while the file is dragged over the button.
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        ModalAnswer answer;
        QApplication::sendEvent(target, &drop);
        QCOMPARE(answer.seen, QStringList());
        for (int index : {0, 1})
            QCOMPARE(workflow->profilePath(index), index == side ? profile : QString());
        // The page that took the profile marks its step done; a refused drop reaches neither page.
        if (side < 0) {
            QVERIFY(sourceMarks.isEmpty());
            QVERIFY(destinationMarks.isEmpty());
        } else {
            SelectProfilesView* page = frame->selectProfilesView(side);
            const QList<QVariant> done{QVariant::fromValue(page->step()), true};
            // The page may send other marks as well, so the spy is searched for the pair of step
            // and true and not compared as a whole.
            QVERIFY((side == 0 ? sourceMarks : destinationMarks).contains(done));
        }
    }

    // The link's total ink coverage starts at the ink limit of the destination
    // profile dropped on the bar (the press profile's 300, read from its
    // tables when another program made it), and the settings step shows it;
    // a source, before or after, leaves the coverage as it is.
    void droppedDestinationSetsTheInkCoverage_data()
    {
        // 400 is the value a link workflow without earlier settings starts with, so it is also the
        // result expected when no destination is dropped. 300 appears as soon as the press profile
        // is a destination, whatever the order of the drops.
        QTest::addColumn<QList<int>>("buttons"); // the bar's buttons the press is dropped on: 0 source, 1 destination
        QTest::addColumn<bool>("outside"); // the press profile as another program leaves it, without our data
        QTest::addColumn<int>("coverage");
        QTest::newRow("source, then destination") << QList<int>{0, 1} << false << 300;
        QTest::newRow("destination, then source") << QList<int>{1, 0} << false << 300;
        QTest::newRow("source only") << QList<int>{0} << false << 400;
        QTest::newRow("outside destination") << QList<int>{0, 1} << true << 300;
        QTest::newRow("outside source only") << QList<int>{0} << true << 400;
    }

    void droppedDestinationSetsTheInkCoverage()
    {
        QFETCH(QList<int>, buttons);
        QFETCH(bool, outside);
        QFETCH(int, coverage);
        QTemporaryDir dir;
        QString profile = dir.filePath("press.icc");
        QVERIFY(copyPress(profile));
        if (outside)
            profile = IccFixtures::withoutOwnData(profile, dir.filePath("elsewhere.icc"));
        QVERIFY(!profile.isEmpty());
        // The order matters here. A link workflow writes its settings when it ends, so the window
        // first leaves it, then the file is deleted, then a new one starts and finds nothing to
        // read. Deleting earlier would let old settings come back, and the check for 400 would
        // fail.
        frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        QFile::remove(LinkProfileWorkflow::lastSettingsPath());
        frame->onWorkFlowTypeChanged(eWorkflowType::DeviceLinkProfile, -1);
        auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
        QVERIFY(workflow);
        QCOMPARE(workflow->linkSettings().totalInkCoverage, 400);
        WorkflowView* bar = frame->workflowView();
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(profile)});
        ModalAnswer answer;
        for (int button : buttons)
            PalimorTest::dropData(button == 0 ? bar->btnSourceProfile() : bar->btnDestinationProfile(), file);
        // Without its own data a profile's measurement condition is asked for.
        QStringList asked;
        // One question is expected for each drop of an outside profile: none in the first three
        // rows, two for {0, 1} and one for {0}. The names are compared in full, so an extra
        // message fails the case too.
        for (int i = 0; outside && i < buttons.size(); ++i)
            asked << QStringLiteral("SelectMeasurementConditionDialog");
        QCOMPARE(answer.seen, asked);
        for (int index : {0, 1})
            QCOMPARE(workflow->profilePath(index), buttons.contains(index) ? profile : QString());
        QTest::mouseClick(bar->btnLinkProfileSettings(), Qt::LeftButton);
        LinkProfileSettingsView* settings = frame->linkProfileSettingsView();
        // The settings page slides in, so its visibility is waited for and not asked once.
        QTRY_VERIFY(settings->isVisible());
        // The slider and the workflow's settings are checked apart: the value could be right in
        // one and stale in the other.
        QCOMPARE(int(settings->form().sliderTotalInkCoverage->data()), coverage);
        QCOMPARE(workflow->linkSettings().totalInkCoverage, coverage);
    }

    void iterativeStartSwitchesAndRoutes_data()
    {
        // The expected colour space equals the given one when that names a chart colour space. For
        // the link, -1 turns into 1.
        QTest::addColumn<eWorkflowType>("from");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<eWorkflowType>("type");
        QTest::addColumn<int>("expected");
        QTest::newRow("linearization to pro") << eWorkflowType::PrinterProfileLinearization << 1
                                              << eWorkflowType::PrinterProfilePro << 1;
        // A link names no chart colour space: the menu's printer type (CMYK at start).
        QTest::newRow("link to optimization") << eWorkflowType::DeviceLinkProfile << -1
                                              << eWorkflowType::PrinterProfileOptimization << 1;
    }

    // The new workflow keeps the chart colour space; the file goes where dropped files go.
    void iterativeStartSwitchesAndRoutes()
    {
        QFETCH(eWorkflowType, from);
        QFETCH(int, colorSpace);
        QFETCH(eWorkflowType, type);
        QFETCH(int, expected);
        frame->onWorkFlowTypeChanged(from, colorSpace);
        // The window is at the landing page when the start comes, so the check for the workflow
        // page below shows that the call itself brings it forward.
        frame->onHomeButtonClicked();
        frame->routed.clear();
        // The test makes no such file. The case is about the path reaching the routing unchanged,
        // blank included, and not about loading it.
        frame->onStartIterativeProfileWithProfileName("/results/Last run.rxf", type);
        QCOMPARE(MainFrame::workflowType(), type);
        QCOMPARE(WorkFlow::workflowType(), type);
        QCOMPARE(WorkflowModel::getColorSpace(), expected);
        QCOMPARE(frame->mainPages()->currentWidget(), frame->workflowPage());
        QCOMPARE(frame->workflowModel()->getWorkflowStep(), barSteps(*frame).first());
        // Comparing the whole list also rules out that the file was routed twice, once by each
        // workflow.
        QCOMPARE(frame->routed, QStringList{"/results/Last run.rxf"});
    }

    // The bar's iterative button starts profile optimization from the link
    // made last, only while the device-link workflow is current.
    void iterativeButtonStartsFromTheLastLink()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("press.icc");
        QVERIFY(copyPress(link));
        frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        frame->routed.clear();
        ModalAnswer answer;
        // With a printer workflow current the signal must be ignored without a message; the same
        // signal gets an answer as soon as the link workflow is current.
        emit frame->workflowView()->sgIterativeProcessButtonClicked();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfilePro);
        QVERIFY(answer.seen.isEmpty());

        frame->onWorkFlowTypeChanged(eWorkflowType::DeviceLinkProfile, -1);
        // The link workflow has just started, so it has no link yet: the user is told, and the
        // workflow stays as it was.
        emit frame->workflowView()->sgIterativeProcessButtonClicked();
        QCOMPARE(answer.seen, QStringList{"No profile to load."});
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::DeviceLinkProfile);

        // Loading the file into the result page's model makes it the last link without a build. A
        // printer profile is enough, since the case checks which path is passed on.
        frame->linkProfileView()->linkModel()->loadProfile(link);
        emit frame->workflowView()->sgIterativeProcessButtonClicked();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfileOptimization);
        QCOMPARE(frame->routed, QStringList{link});
        // Still the one message from the try without a link, so the successful start asked and
        // reported nothing.
        QCOMPARE(answer.seen.size(), 1);
    }

    void landingButtonsStartTheirWorkflows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<eWorkflowType>("type");
        QTest::newRow("display") << "_displayButton" << eWorkflowType::DisplayProfileEasy;
        QTest::newRow("basic printer") << "_printerButton" << eWorkflowType::PrinterProfileEasy;
    }

    void landingButtonsStartTheirWorkflows()
    {
        QFETCH(QString, button);
        QFETCH(eWorkflowType, type);
        frame->onHomeButtonClicked();
        // The button is looked up by its object name and used without a check, so a renamed button
        // ends the run here.
        frame->landingPage()->findChild<QPushButton*>(button)->click();
        QCOMPARE(MainFrame::workflowType(), type);
        QCOMPARE(frame->mainPages()->currentWidget(), frame->workflowPage());
    }

    // Next and Back walk the bar's steps, show each step's page and turn
    // into Home at the ends; Home goes back to the landing page.
    void navigatorWalksTheSteps()
    {
        frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        const QList<eWorkflowStep> steps = barSteps(*frame);
        // Three steps at least, so that the second is neither the first nor the last and its Back
        // button has to read Previous.
        QVERIFY(steps.size() >= 3);
        auto* secondPage = new QLabel("second step");
        frame->setStepPage(steps.at(1), secondPage);

        frame->nextButton()->click();
        QCOMPARE(frame->workflowModel()->getWorkflowStep(), steps.at(1));
        QVERIFY(PalimorTest::stepShown(frame.get(), secondPage));
        QCOMPARE(frame->backButton()->text(), QString("Previous"));

        frame->backButton()->click();
        QCOMPARE(frame->workflowModel()->getWorkflowStep(), steps.first());
        // The page slides back in, so the first step's page is waited for; no page of its own is
        // set for that step, which leaves the empty one.
        QTRY_COMPARE(frame->stepArea()->currentWidget()->objectName(), QString("_emptyStepPage"));
        QCOMPARE(frame->backButton()->text(), QString("Home"));

        // Starting from the first step, one click fewer than there are steps reaches the last:
        // four clicks for five steps. One click more then acts as Home.
        for (int i = 1; i < steps.size(); ++i)
            frame->nextButton()->click();
        QCOMPARE(frame->workflowModel()->getWorkflowStep(), steps.last());
        QCOMPARE(frame->nextButton()->text(), QString("Home"));
        frame->nextButton()->click();
        QCOMPARE(frame->mainPages()->currentWidget(), frame->landingPage());
    }

    // Two steps in quick succession: the second slide is not lost.
    void stepPageFollowsQuickPresses()
    {
        frame->onWorkFlowTypeChanged(eWorkflowType::DisplayProfile, -1);
        const QList<eWorkflowStep> steps = barSteps(*frame);
        QVERIFY(steps.size() >= 3);
        auto* second = new QLabel("second");
        auto* third = new QLabel("third");
        frame->setStepPage(steps.at(1), second);
        frame->setStepPage(steps.at(2), third);
        // No event is handled between the two presses, so the second arrives while the first slide
        // is still on its way.
        frame->onWorkflowButtonPressed(steps.at(1));
        frame->onWorkflowButtonPressed(steps.at(2));
        QVERIFY(PalimorTest::stepShown(frame.get(), third));
        QCOMPARE(frame->stepPage(steps.at(2)), static_cast<QWidget*>(third));
    }

    void enableWorkflowButton()
    {
        // Relies on the display workflow the case before left active. That one has a document; in
        // a workflow without one, Save would stay off and the check after this call would fail.
        frame->onEnableWorkflowButton(eWorkflowButton::LoadWorkflow, false);
        QVERIFY(!frame->loadWorkflowButton()->isEnabled());
        QVERIFY(frame->saveWorkflowButton()->isEnabled());
        frame->onEnableWorkflowButton(eWorkflowButton::SaveWorkflow, false);
        QVERIFY(!frame->saveWorkflowButton()->isEnabled());
        frame->onEnableWorkflowButton(eWorkflowButton::LoadWorkflow, true);
        QVERIFY(frame->loadWorkflowButton()->isEnabled());
        // 7 matches neither button the window knows. Such a code must end in a log entry and not
        // in some other button being switched.
        frame->onEnableWorkflowButton(static_cast<eWorkflowButton>(7), true);
        QVERIFY(mainLogText().contains("MainFrame::onEnableWorkflowButton(): Unknown button code."));
        // Both buttons are left on again for the cases that follow.
        frame->onEnableWorkflowButton(eWorkflowButton::SaveWorkflow, true);
    }

    void loadCalibrationHasNoPage()
    {
        frame->onWorkFlowTypeChanged(eWorkflowType::DisplayProfile, -1);
        // Remembered so the case can show that a workflow without a page leaves the one in front
        // where it is, and does not blank the area.
        QWidget* before = frame->stepArea()->currentWidget();
        frame->onWorkFlowTypeChanged(eWorkflowType::LoadCalibration, -1);
        QVERIFY(mainLogText().contains("LoadCalibrationView is not defined for this configuration."));
        QCOMPARE(frame->stepArea()->currentWidget(), before);
    }

    void selectorEntriesByEdition()
    {
        WorkflowSelector* selector = frame->workflowSelector();
        // isVisibleTo asks whether the widget would show if the selector did, so the answer does
        // not depend on the selector being the page in front.
        QVERIFY(!selector->loadCalibrationWidget()->isVisibleTo(selector));
        QVERIFY(!selector->advancedEditorButton()->isVisibleTo(selector));
        bool show = true;
        emit Customization::getInstance()->sgShowAdvancedEditorWorkflow(show);
        // Measured against the body of its section, not the selector, so the state of that body
        // does not enter the answer.
        QVERIFY(selector->advancedEditorButton()->isVisibleTo(selector->sectionBody("DisplayProfilingMenu")));
        selector->advancedEditorButton()->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::AdvancedEditor);
        // Switched off again, both to check the way back and to leave the selector as the other
        // cases expect it.
        show = false;
        emit Customization::getInstance()->sgShowAdvancedEditorWorkflow(show);
        QVERIFY(!selector->advancedEditorButton()->isVisibleTo(selector));
    }

    void workflowDocumentPlace_data()
    {
        QTest::addColumn<eWorkflowType>("type");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("saveFilter");
        QTest::addColumn<QString>("loadFilter");
        QTest::newRow("display") << eWorkflowType::DisplayProfile << -1 << ".dwxf" << WorkspaceUtilities::displayWorkflowsFolder()
                                 << "Display Workflow Files (*.dwxf)" << "Display Workflow Files (*.dwxf)";
        QTest::newRow("projector") << eWorkflowType::ProjectorProfile << -1 << ".pjxf" << WorkspaceUtilities::projectorWorkflowsFolder()
                                   << "Projector Workflow Files (*.pjxf)" << "Projector Workflow Files (*.pjxf)";
        QTest::newRow("basic display") << eWorkflowType::DisplayProfileEasy << -1 << ".dwxf"
                                       << WorkspaceUtilities::displayWorkflowsFolder() << "Display Workflow Files (*.dwxf)"
                                       << "Display Workflow Files (*.dwxf)";
        QTest::newRow("basic projector") << eWorkflowType::ProjectorProfileEasy << -1 << ".pjxf"
                                         << WorkspaceUtilities::projectorWorkflowsFolder()
                                         << "Projector Workflow Files (*.pjxf)" << "Projector Workflow Files (*.pjxf)";
        // The one row where the filters differ: printer QA names its own kind of document when
        // saving and offers printer workflow files when loading, with the same extension in both.
        QTest::newRow("printer QA") << eWorkflowType::PrinterQA << 1 << ".pwxf" << WorkspaceUtilities::printerQAWorkflowsFolder(1)
                                    << "PrinterQA Workflow Files (*.pwxf)" << "Printer Workflow Files (*.pwxf)";
        QTest::newRow("measure chart") << eWorkflowType::MeasureChart << 0 << ".cwxf" << WorkspaceUtilities::measureChartWorkflowsFolder(0)
                                       << "Measure Chart Workflow Files (*.cwxf)" << "Measure Chart Workflow Files (*.cwxf)";
        QTest::newRow("measure reference") << eWorkflowType::MeasureReferenceChart << 1 << ".rwxf"
                                           << WorkspaceUtilities::measureReferenceWorkflowsFolder(1)
                                           << "Measure Reference Workflow Files (*.rwxf)"
                                           << "Measure Reference Workflow Files (*.rwxf)";
        QTest::newRow("device link") << eWorkflowType::DeviceLinkProfile << -1 << ".lwxf"
                                     << WorkspaceUtilities::deviceLinkProfilingWorkflowsFolder()
                                     << "Device Link Profiling Workflow Files (*.lwxf)"
                                     << "Device Link Profiling Workflow Files (*.lwxf)";
        QTest::newRow("optimization") << eWorkflowType::PrinterProfileOptimization << 1 << ".pwxf"
                                      << WorkspaceUtilities::printerProfileWorkflowsFolder(7, 1)
                                      << "Printer Workflow Files (*.pwxf)" << "Printer Workflow Files (*.pwxf)";
    }

    void workflowDocumentPlace()
    {
        QFETCH(eWorkflowType, type);
        QFETCH(int, colorSpace);
        QFETCH(QString, extension);
        QFETCH(QString, folder);
        QFETCH(QString, saveFilter);
        QFETCH(QString, loadFilter);
        // A static call: it needs just the type and the colour space, so the window can be in any
        // workflow.
        const MainFrame::DocumentPlace place = MainFrame::workflowDocumentPlace(type, colorSpace);
        QCOMPARE(place.extension, extension);
        QCOMPARE(place.folder, folder);
        QCOMPARE(place.saveFilter, saveFilter);
        QCOMPARE(place.loadFilter, loadFilter);
        // The folder is compared with what WorkspaceUtilities returns, and two empty strings would
        // be equal; this check closes that gap.
        QVERIFY(!place.folder.isEmpty());
    }

    void helpFileByLanguage()
    {
        const QString folder = PalimorTest::homeDir() + "/help";
        // One topic exists in both languages, one in English alone and one in neither. That covers
        // the three results: the asked language, English in its place, and an empty path.
        writeFile(folder + "/en/profilename.html", "en");
        writeFile(folder + "/de/profilename.html", "de");
        writeFile(folder + "/en/userlevel.html", "en");
        QCOMPARE(MainFrame::helpFile(folder, "de", "profilename"), folder + "/de/profilename.html");
        QCOMPARE(MainFrame::helpFile(folder, "de", "userlevel"), folder + "/en/userlevel.html");
        QVERIFY(MainFrame::helpFile(folder, "de", "hotfolder").isEmpty());
    }

    // The pointer resting on a widget with a topic shows it after the delay;
    // a widget without one stops the timer.
    void hoverHelp()
    {
        const QString root = PalimorTest::homeDir() + "/install";
        // The override comes before resourcesDir is asked, so the topic page is written to the
        // folder the window will read from.
        AppLayout::setApplicationDirOverride(root + "/bin");
        writeFile(AppLayout::resourcesDir("Help") + "/en/hotfolder.html", "<p>Hot folder topic</p>");
        frame->onWorkFlowTypeChanged(eWorkflowType::DisplayProfile, -1);
        // The step heading is borrowed as the widget with a topic. It stays in the window after
        // the case, so its text is taken off again at the end.
        QLabel* topic = frame->stepHeading();
        topic->setWhatsThis("hotfolder");
        frame->helpView()->clear();

        sendMouseMoveOver(*frame, frame->nextButton());
        // 700 ms is longer than the delay, so a topic that was going to appear would have done so
        // by now.
        QTest::qWait(700);
        QVERIFY(frame->helpView()->toPlainText().isEmpty());

        // The pointer crosses the topic and moves on before the delay is over, so the help view
        // has to stay empty.
        sendMouseMoveOver(*frame, topic);
        sendMouseMoveOver(*frame, frame->nextButton());
        QTest::qWait(700);
        QVERIFY(frame->helpView()->toPlainText().isEmpty());

        sendMouseMoveOver(*frame, topic);
        QTest::qWait(100);
        QVERIFY(frame->helpView()->toPlainText().isEmpty());
        QTRY_VERIFY(frame->helpView()->toPlainText().contains("Hot folder topic"));

        // A topic without a page leaves no other topic's text behind.
        topic->setWhatsThis("nosuchtopic");
        // The pointer leaves and comes back, because the topic changed while it was resting on the
        // label.
        sendMouseMoveOver(*frame, frame->nextButton());
        sendMouseMoveOver(*frame, topic);
        // The view still holds the hot folder text at this point, so it can become empty only when
        // the missing topic has been handled.
        QTRY_VERIFY(frame->helpView()->toPlainText().isEmpty());
        topic->setWhatsThis("hotfolder");
        sendMouseMoveOver(*frame, frame->nextButton());
        sendMouseMoveOver(*frame, topic);
        QTRY_VERIFY(frame->helpView()->toPlainText().contains("Hot folder topic"));
        // The heading is used by later cases as well, and a topic left on it could bring up help
        // in the middle of them.
        topic->setWhatsThis(QString());
    }

    void hoverHelpInsidePages_data()
    {
        QTest::addColumn<bool>("systemMove");
        QTest::newRow("window system move") << true;
        QTest::newRow("move sent to the widget") << false;
    }

    // A labelled widget deep inside a step page (stacked pages, scroll
    // areas, no container tracking the mouse) shows its topic after the
    // pointer rests 500 ms on it; a widget without a topic stops the timer.
    void hoverHelpInsidePages()
    {
        QFETCH(bool, systemMove);
        const QString root = PalimorTest::homeDir() + "/install";
        AppLayout::setApplicationDirOverride(root + "/bin");
        writeFile(AppLayout::resourcesDir("Help") + "/en/hotfolder.html", "<p>Hot folder topic</p>");
        frame->onWorkFlowTypeChanged(eWorkflowType::DisplayProfile, -1);
        // The slide to the first step has to be over, or the pages below would be built into the
        // page that is leaving.
        QTRY_COMPARE(frame->stepArea()->currentWidget()->objectName(), QString("_emptyStepPage"));
        QWidget* page = frame->stepArea()->currentWidget();
        // Owned by the case although it has a parent: it is destroyed at the end of the scope and
        // leaves the window's own empty page as it was. The widgets added to it go with it.
        const std::unique_ptr<QStackedWidget> pages(new QStackedWidget(page));
        pages->setGeometry(page->rect());
        pages->addWidget(new QWidget);
        auto* scroller = new QScrollArea;
        pages->addWidget(scroller);
        pages->setCurrentWidget(scroller);
        auto* form = new QWidget;
        auto* formLayout = new QVBoxLayout(form);
        auto* topic = new QLabel("Hot folder");
        topic->setWhatsThis("hotfolder");
        auto* plain = new QLabel("No topic");
        formLayout->addWidget(topic);
        formLayout->addWidget(plain);
        // The form gets its layout and labels before it is handed over: QScrollArea wants the
        // layout in place by then. From here on the scroll area owns the form.
        scroller->setWidget(form);
        scroller->setWidgetResizable(true);
        pages->show();
        QTRY_VERIFY(topic->isVisible() && plain->isVisible());
        // Qt gives a widget without mouse tracking no move events while no button is pressed. The
        // case is worth something only if that holds for the whole chain from the label up to the
        // workflow page.
        for (QWidget* widget = topic; widget != frame->workflowPage(); widget = widget->parentWidget())
            QVERIFY2(!widget->hasMouseTracking(), qPrintable(widget->objectName()));
        // Makes sure that nothing covers the label; otherwise a move from the window system would
        // end on another widget.
        QCOMPARE(frame->childAt(frame->mapFromGlobal(topic->mapToGlobal(topic->rect().center()))), topic);

        frame->helpView()->clear();
        // Rests on the plain label first, so that going to the topic is a real change of widget.
        moveOnto(plain, systemMove);
        QElapsedTimer rest;
        // Started before the move, so the time measured covers the whole rest on the label.
        rest.start();
        moveOnto(topic, systemMove);
        // 350 ms lies well inside the 500 ms delay. The topic then has 1000 ms more to appear, a
        // tighter limit than the usual five seconds, so a much longer delay is noticed too.
        QTest::qWait(350);
        QVERIFY(frame->helpView()->toPlainText().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(frame->helpView()->toPlainText().contains("Hot folder topic"), 1000);
        QVERIFY(rest.elapsed() >= 500);

        frame->helpView()->clear();
        moveOnto(plain, systemMove);
        moveOnto(topic, systemMove);
        QTest::qWait(100);
        // The pointer leaves after 100 ms, and 700 ms without a topic show that the timer was
        // stopped and not merely put off.
        moveOnto(plain, systemMove);
        QTest::qWait(700);
        QVERIFY(frame->helpView()->toPlainText().isEmpty());

        frame->onHomeButtonClicked();
    }

    // Starting the load-calibration workflow shows its topic; other types
    // leave the help view as it was.
    void loadCalibrationHelpTopic()
    {
        const QString root = PalimorTest::homeDir() + "/install";
        AppLayout::setApplicationDirOverride(root + "/bin");
        writeFile(AppLayout::resourcesDir("Help") + "/en/loadcalibrationpage.html", "<p>Loading a calibration</p>");
        QCOMPARE(MainFrame::workflowHelpTopic(eWorkflowType::LoadCalibration), QString("loadcalibrationpage"));
        frame->helpView()->setPlainText("before");
        frame->onWorkFlowTypeChanged(eWorkflowType::DisplayProfile, -1);
        // The text set by hand survives the switch to a workflow without a topic, so the view was
        // not cleared either.
        QCOMPARE(frame->helpView()->toPlainText(), QString("before"));
        frame->onWorkFlowTypeChanged(eWorkflowType::LoadCalibration, -1);
        // Checked at once, without waiting: here the topic comes with the switch itself and not
        // after the hover delay.
        QVERIFY(frame->helpView()->toPlainText().contains("Loading a calibration"));
    }

    void helpToggle()
    {
        // The panel has to be closed when the case starts, and the case closes it again through
        // the asset button.
        QVERIFY(!MainFrame::isHelpPanelOpen());
        frame->findChild<QPushButton*>("_helpButton")->click();
        QVERIFY(MainFrame::isHelpPanelOpen());
        // The flag changes with the click, but the panel slides, so the page in front is waited
        // for.
        QTRY_COMPARE(frame->findChild<SlidingStackedWidget*>("_sidePanel")->currentWidget(),
                     static_cast<QWidget*>(frame->helpView()));
        frame->findChild<QPushButton*>("_assetButton")->click();
        QVERIFY(!MainFrame::isHelpPanelOpen());
        QTRY_COMPARE(frame->findChild<SlidingStackedWidget*>("_sidePanel")->currentWidget()->objectName(),
                     QString("_assetArea"));
    }

    // Load sends the step; Save is offered only by a page with something to
    // save (a printer measurement saved through it: tst_PrinterChartScreens).
    void linkOfOutsideProfilesIsWritten_data()
    {
        QTest::addColumn<bool>("ownSource");
        QTest::newRow("outside to outside") << false;
        QTest::newRow("own to outside") << true;
    }

    // The device-link road through the window as after a restart without
    // last settings (the default link type takes the destination's black
    // generation) with a destination profile of another maker: the link is
    // written, keeps the destination's 300 % and the one message says so.
    void linkOfOutsideProfilesIsWritten()
    {
        QFETCH(bool, ownSource);
        QTemporaryDir dir;
        const QString outside = dir.filePath("outside press.icc");
        // An empty result means the stripped copy could not be made, and the road below would have
        // no destination.
        QVERIFY(!IccFixtures::withoutOwnData(pressDir.filePath("press.icc"), outside).isEmpty());
        const QString source = ownSource ? pressDir.filePath("press.icc") : outside;
        // Made before the road starts, because the drops already raise dialogs that need an
        // answer.
        ModalAnswer answer;
        LinkProfileView* page = startLinkRoad(dir, source, outside);
        QVERIFY(page);
        // The loads ask only (measurement condition of an outside profile,
        // calibrations that differ), no message.
        for (const QString& seen : qAsConst(answer.seen))
            QVERIFY2(seen.endsWith(QLatin1String("Dialog")), qPrintable(seen));
        // The questions of the road are checked and dropped here, so the comparison after the save
        // sees just what the save itself brought up.
        answer.seen.clear();
        // The version names and the black curve's header show whole.
        for (const QString& problem : qAsConst(settingsProblems))
            QVERIFY2(!problem.contains(QLatin1String("(cbVersion) cut")) && !problem.contains(QLatin1String("_inkCurve")),
                     qPrintable(problem));
        // Behind the saved message and after it, the page shows the link's
        // results, not the gamut view of a printer profile, and the step its
        // outcome: green, without the last percentage of the build.
        QStringList shown;
        // Puts page, caption, button text, progress and colour into one line, so a single
        // comparison covers the full state. It runs twice: from BoxShown while the saved message
        // is up, and once more after the save.
        const auto results = [this, &shown] {
            const Ui::IccProfileForm& form = frame->linkProfileView()->form();
            QWidget* current = form.profileViewStackedWidget->currentWidget();
            const WorkflowButton* button = frame->workflowView()->btnICCLinkProfile();
            shown << QStringLiteral("%1 %2 [%3] %4 %5")
                         .arg(current->objectName(), form.lblDeviceLinkProfile->text(), button->metaInfo())
                         .arg(button->progressValue())
                         .arg(button->isGreen() ? "green" : "not green");
        };
        BoxShown behind(results);
        // The step's ring as a progress poll during the build leaves it.
        WorkflowButton* step = frame->workflowView()->btnICCLinkProfile();
        // Set by hand, since a quick build might finish without a poll; this way there is always a
        // percentage for the end of the build to clear.
        step->onUpdateProgressValue(37);
        step->onUpdateMetaInfo("37%");
        const QString link = saveLink(page, "Outside link");
        QVERIFY2(QFile::exists(link), qPrintable(answer.seen.join('|')));
        QCOMPARE(answer.seen, QStringList{savedMessage()});
        results();
        const QString linkResults =
            QStringLiteral("linkResultsPage Device Link Profile: Outside link.icc [] -1 green");
        // Two equal lines: the page was already right behind the message, and closing the message
        // changed nothing.
        QCOMPARE(shown, (QStringList{linkResults, linkResults}));
        const double ink = largestLinkInk(link);
        // The lower bound rules out the -1 of an unusable link and a link that prints next to
        // nothing; the upper one leaves 0.05 for rounding above the destination's 300 %.
        QVERIFY2(ink > 200 && ink <= 300.05, qPrintable(QString::number(ink)));
        // The build's end clears the ring; the next link workflow starts unbuilt.
        QCOMPARE(step->progressValue(), -1);
        QCOMPARE(step->metaInfo(), QString());
        QVERIFY(step->isGreen());
        frame->onHomeButtonClicked();
        // The same workflow is entered again by the user's way, which replaces the workflow
        // object; the mark of the finished link must not carry over.
        frame->landingPage()->selectorButton()->click();
        frame->workflowSelector()->entryButton(eWorkflowType::DeviceLinkProfile)->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::DeviceLinkProfile);
        QVERIFY(!step->isGreen());
        QCOMPARE(step->progressValue(), -1);
    }

    // A failed save says so once, writes nothing and leaves Save usable: the
    // same road saves the link once the destination is whole again.
    void failedLinkLeavesSaveUsable()
    {
        // A link shown on the result page before any profile is chosen:
        // nothing to save yet.
        frame->onWorkFlowTypeChanged(eWorkflowType::DeviceLinkProfile, -1);
        frame->linkProfileView()->linkModel()->loadProfile(pressDir.filePath("press.icc"));
        // A profile in the result page's model is not enough: Save depends on the two profiles
        // chosen for the link.
        QVERIFY(!frame->linkProfileView()->form().createProfileButton->isEnabled());
        QTemporaryDir dir;
        const QString destination = dir.filePath("destination.icc");
        QVERIFY(!IccFixtures::withoutOwnData(pressDir.filePath("press.icc"), destination).isEmpty());
        ModalAnswer answer;
        LinkProfileView* page = startLinkRoad(dir, pressDir.filePath("press.icc"), destination);
        QVERIFY(page);
        QVERIFY(page->form().createProfileButton->isEnabled());
        answer.seen.clear();
        // The file is spoilt after the road, so the choice of the destination went through and the
        // failure falls in the build. The good copy waits under another name.
        QFile::rename(destination, destination + ".kept");
        writeFile(destination, "not a profile");
        QString link = saveLink(page, "Second try");
        QVERIFY(!QFile::exists(link));
        QCOMPARE(answer.seen, QStringList{"Error creating profile"});
        QVERIFY(page->form().createProfileButton->isVisible());
        // The user must be able to try again from the same page, so the button may not stay off
        // after a failed build.
        QVERIFY(page->form().createProfileButton->isEnabled());

        // QFile::rename does not replace an existing file, so the spoilt one has to go first.
        QVERIFY(QFile::remove(destination));
        QVERIFY(QFile::rename(destination + ".kept", destination));
        answer.seen.clear();
        // The same name as in the failed try, which shows that the failure left nothing behind
        // that would get in the way.
        link = saveLink(page, "Second try");
        QVERIFY2(QFile::exists(link), qPrintable(answer.seen.join('|')));
        QCOMPARE(answer.seen, QStringList{savedMessage()});
    }

    // A setting changed after the link was made: back on the result step,
    // the page no longer names the link as made from the settings in hand.
    // Coming back without a change keeps the results.
    void changedLinkSettingClearsTheResults_data()
    {
        QTest::addColumn<QString>("setting"); // the settings step's list, empty for none
        QTest::newRow("no change") << QString();
        // The names are those of the lists in the settings form, which the case looks up by object
        // name.
        QTest::newRow("table size") << "cbTableSize";
        QTest::newRow("colour mapping") << "cbColorMapping";
    }
    void changedLinkSettingClearsTheResults()
    {
        QFETCH(QString, setting);
        QTemporaryDir dir;
        ModalAnswer answer;
        LinkProfileView* page = startLinkRoad(dir, pressDir.filePath("press.icc"), pressDir.filePath("press.icc"));
        QVERIFY(page);
        const QString link = saveLink(page, "First build");
        QVERIFY2(QFile::exists(link), qPrintable(answer.seen.join('|')));
        QCOMPARE(page->form().profileViewStackedWidget->currentWidget(), page->form().linkResultsPage);

        // One step back from the result page leads to the link settings.
        QTest::mouseClick(frame->backButton(), Qt::LeftButton);
        LinkProfileSettingsView* settings = frame->linkProfileSettingsView();
        QVERIFY(QTest::qWaitFor([settings] { return settings->isVisible(); }));
        // Being visible is not enough: during the slide the page already shows but is still
        // moving, and input should wait until it rests.
        QVERIFY(QTest::qWaitFor([this] { return !frame->stepArea()->isAnimating(); }));
        if (!setting.isEmpty()) {
            auto* list = settings->findChild<QComboBox*>(setting);
            QVERIFY(list && list->isVisible() && list->isEnabled() && list->count() > 1);
            const int before = list->currentIndex();
            list->setFocus();
            // A key press changes the list the way a user does, signals included. It goes down one
            // entry, or up when the last is selected: with three entries, index 0 becomes 1 and
            // index 2 becomes 1.
            QTest::keyClick(list, before + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
            // Without a real change the expected empty page would say nothing about the setting.
            QVERIFY(list->currentIndex() != before);
        }
        QTest::mouseClick(frame->nextButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([page] { return page->isVisible(); }));
        QWidget* shown = page->form().profileViewStackedWidget->currentWidget();
        QCOMPARE(shown, setting.isEmpty() ? page->form().linkResultsPage : page->form().profileNotGenPage);
        // Save is on in all rows: with a changed setting to build anew, without one to build
        // again.
        QVERIFY(page->form().createProfileButton->isEnabled());
    }

    void importAndSaveSendTheStep()
    {
        frame->onWorkFlowTypeChanged(eWorkflowType::DisplayProfile, -1);
        // The workflow has just been started, so its first step is the current one and the one the
        // signal has to carry.
        const eWorkflowStep step = barSteps(*frame).first();
        QSignalSpy imports(frame.get(), &MainFrame::sgImportButtonPressed);
        QSignalSpy saves(frame.get(), &MainFrame::sgSaveButtonPressed);
        frame->importButton()->click();
        // The step has nothing to save, so the button is off, and the click after it must not send
        // the signal.
        QVERIFY(!frame->saveButton()->isEnabled());
        QTest::mouseClick(frame->saveButton(), Qt::LeftButton);
        QCOMPARE(imports.size(), 1);
        QCOMPARE(imports.first().first().value<eWorkflowStep>(), step);
        QCOMPARE(saves.size(), 0);
    }

private:
    static QString savedMessage()
    {
        // Compared with the message as a whole, so a change of wording or line breaks in the
        // program has to be made here too.
        return QStringLiteral("Profile saved successfully.\nClick \"Ok\" to dismiss this dialog,\n"
                              "then click \"Home\" button to continue.");
    }

    // All Workflows -> Device Link Profile with no last settings, the two
    // profiles dropped on their steps, Next, Next: the result page, links
    // going to the user folder in the directory.
    LinkProfileView* startLinkRoad(const QTemporaryDir& dir, const QString& source, const QString& destination)
    {
        // Set on the class, not on one model, so they stay until the next call. Both folders lie
        // in the caller's temporary directory, which therefore has to live until the link has been
        // checked.
        IccProfileModel::setProfileFolders(dir.filePath("system"), dir.filePath("user"));
        // An empty function, so that messages during the run make no sound.
        IccProfileModel::setAlertSound([](int) {});
        WorkflowSettings::instance()->setSaveToSystemFolder(false);
        WorkflowSettings::instance()->setSaveToUserFolder(true);
        // An earlier link workflow writes its settings when it ends.
        frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        QFile::remove(LinkProfileWorkflow::lastSettingsPath());
        frame->onHomeButtonClicked();
        frame->landingPage()->selectorButton()->click();
        frame->workflowSelector()->entryButton(eWorkflowType::DeviceLinkProfile)->click();
        // Failures are reported by a null result, since QVERIFY cannot be used in a function that
        // returns a value. The callers check the pointer.
        if (MainFrame::workflowType() != eWorkflowType::DeviceLinkProfile)
            return nullptr;
        WorkflowView* bar = frame->workflowView();
        for (int side : {0, 1}) {
            QMimeData file;
            file.setUrls({QUrl::fromLocalFile(side == 0 ? source : destination)});
            PalimorTest::dropData(side == 0 ? bar->btnSourceProfile() : bar->btnDestinationProfile(), file);
        }
        // Starts from the source step whatever step the drops left current, which fixes the number
        // of Next clicks: two to the settings, a third to the result page.
        QTest::mouseClick(bar->btnSourceProfile(), Qt::LeftButton);
        for (int next = 0; next < 2; ++next)
            QTest::mouseClick(frame->nextButton(), Qt::LeftButton);
        LinkProfileSettingsView* settings = frame->linkProfileSettingsView();
        if (!QTest::qWaitFor([settings] { return settings->isVisible(); }))
            return nullptr;
        // The check for cut widgets below measures what is on the screen, so the page has to have
        // stopped moving.
        if (!QTest::qWaitFor([this] { return !frame->stepArea()->isAnimating(); }))
            return nullptr;
        settingsProblems = PalimorTest::cutWidgets(frame.get(), settings);
        QTest::mouseClick(frame->nextButton(), Qt::LeftButton);
        LinkProfileView* page = frame->linkProfileView();
        return QTest::qWaitFor([page] { return page->isVisible(); }) ? page : nullptr;
    }

    // Types the name, presses Save Profile and waits for the build's end;
    // the path the link is written to.
    QString saveLink(LinkProfileView* page, const QString& name)
    {
        QLineEdit* field = page->form().profileNameLineEdit;
        // The field may hold a suggested or an earlier name; with the text selected, typing
        // replaces it instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        // An empty path tells the caller that no build was started. QFile::exists is false for it,
        // so the caller's check fails and lists the messages seen.
        if (!page->form().createProfileButton->isEnabled())
            return QString();
        // Set up before the click, since the build may end while the click is still being handled.
        QSignalSpy finished(page->linkModel(), &IccProfileModel::sgProfileCreationFinish);
        QTest::mouseClick(page->form().createProfileButton, Qt::LeftButton);
        // wait() looks for a new signal and would sit out its full minute if the one signal had
        // come already, so the spy is asked first.
        if (finished.isEmpty() && !finished.wait(60000))
            return QString();
        QTest::qWait(100);
        // The path is formed from the name alone and says nothing about success; the caller checks
        // whether the file is there. The name is appended directly, so the folder has to end with
        // a separator.
        return IccProfileModel::userProfileFolder() + name + QStringLiteral(".icc");
    }

    // QFile::copy refuses to overwrite, so the target must be new; callers copy into a temporary
    // directory of their own.
    bool copyPress(const QString& path) const { return QFile::copy(pressDir.filePath("press.icc"), path); }

    // Made in initTestCase and shared by the cases; a pointer, because the window must not be
    // built before the names and strings are set up.
    std::unique_ptr<RoutingFrame> frame;
    // Holds the master press.icc. Cases that damage or rename a profile do so with a copy
    // elsewhere, since later ones still read this one.
    QTemporaryDir pressDir;
    // What the link settings step showed cut on the last road.
    QStringList settingsProblems;
};

PALIMOR_TEST_MAIN(TestMainFrameWorkflows)
#include "tst_MainFrameWorkflows.moc"
