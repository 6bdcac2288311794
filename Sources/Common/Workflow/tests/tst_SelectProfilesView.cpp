/*
 * Drives the page on which one side of a device link gets its printer profile, together with a
 * real LinkProfileWorkflow. A page built with true works on side 0, the source, and one built with
 * false on side 1, the destination. Drops, the import dialog and the condition and smoothing
 * controls write into that side of the current workflow, and the tests read back the workflow, the
 * widgets and the page's signals. The current workflow is global, so a test that needs one creates
 * it anew before using the page. ModalAnswer records the dialogs that appear and can answer the
 * file dialog.
 */
#include "ArdleStyleSliderWidget.h"
#include "GamutDescription.h"
#include "GamutWindow.h"
#include "IccFixtures.h"
#include "LinkProfileFixtures.h"
#include "LinkProfileWorkflow.h"
#include "MeasurementConditionWidget.h"
#include "ModalAnswer.h"
#include "SelectProfilesView.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Answers the page's file dialog with the path, or cancels it for an empty one.
void chooseInDialog(ModalAnswer& answer, const QString& path, QStringList* captions = nullptr)
{
    // The path is captured by value but captions as a pointer, so the caller's list has to live
    // for as long as a dialog can still open.
    answer.onDialog = [path, captions](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        // A dialog of another kind is noted as well before it is rejected, so a test that compares
        // the captions notices it.
        if (captions)
            *captions << (files ? files->windowTitle() : QStringLiteral("<other dialog>"));
        if (!files || path.isEmpty()) {
            dialog->reject();
            return;
        }
        files->selectFile(path);
        // The call goes through QDialog because QFileDialog declares its accept() protected, while
        // it is public in the base class. The call is virtual, so the file dialog's own version
        // still runs.
        static_cast<QDialog*>(files)->accept();
    };
}

// Replaces the current workflow by a new device-link workflow and returns it. The caller does not
// own the result and must not use a pointer from an earlier call any more. The cast gives null if
// the current workflow is of another class.
LinkProfileWorkflow* newLinkWorkflow()
{
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    return qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
}

// The refresh the workflow sends its pages when it becomes current.
void followWorkflow(LinkProfileWorkflow* workflow, SelectProfilesView& page)
{
    // The connection belongs to this one workflow object, so it has to be made again after each
    // newLinkWorkflow().
    QObject::connect(workflow, &LinkProfileWorkflow::sgUpdateView, &page, &SelectProfilesView::onUpdateView);
}

QString labelText(const SelectProfilesView& page, const char* name)
{
    // A label that is not found gives a text with its name instead of a null access, so the failed
    // comparison tells which one is absent.
    auto* label = page.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

}

// The source and destination profile pages of the device-link workflow.
class tst_SelectProfilesView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QSignalSpy keeps signal arguments as QVariants and can do so for this enum only once it
        // is registered; the value<eWorkflowStep>() calls depend on it.
        qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
        WorkflowModel::setWorkflowType(eWorkflowType::DeviceLinkProfile, -1);
        m_profile = m_dir.filePath(QStringLiteral("press side.icc"));
        // The chart is measured under M1 and M2, with M1 selected. The tests that switch the
        // condition need both in the profile.
        TestChartInfo chart =
            LinkTest::cmykChart({{ILLUMINATION_M1, 0}, {ILLUMINATION_M2, 2}}, ILLUMINATION_M1);
        // The printer and paper names go into the profile with the chart and come back as label
        // texts in droppedProfileLoadsIntoItsSide().
        chart.printerName = QStringLiteral("Press 4");
        chart.paper = QStringLiteral("Gloss 115");
        QVERIFY(LinkTest::makePrinterProfile(m_profile, chart));
    }

    void sidesAndLabels()
    {
        SelectProfilesView source(true);
        SelectProfilesView destination(false);
        QCOMPARE(source.side(), 0);
        QCOMPARE(source.step(), eWorkflowStep::SelectSourceProfile);
        QCOMPARE(destination.side(), 1);
        QCOMPARE(destination.step(), eWorkflowStep::SelectDestinationProfile);
        // Both names must reach the condition widget in lower case. "Ziel ÄB" becomes "ziel äb",
        // which shows that letters outside ASCII are converted too.
        source.setMeasurementDataName(QStringLiteral("Source"));
        source.setReferenceDataName(QStringLiteral("Ziel ÄB"));
        const MeasurementConditionWidget* condition = source.form().measurementConditionWidget;
        QCOMPARE(condition->measurementDataName(), QStringLiteral("source"));
        QCOMPARE(condition->referenceDataName(), QStringLiteral("ziel äb"));
    }

    // Without a profile: the prompt, question marks, both step buttons cleared.
    void emptyPageClearsBothButtons()
    {
        newLinkWorkflow();
        SelectProfilesView page(false);
        QSignalSpy sourceInfo(&page, &SelectProfilesView::sgUpdateMetaInfoSource);
        QSignalSpy destinationInfo(&page, &SelectProfilesView::sgUpdateMetaInfoDestination);
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        page.onUpdateView();
        QCOMPARE(page.profileViewStackedWidget()->currentWidget(), page.profilePromptPage());
        QCOMPARE(labelText(page, "_titleLabel"), QStringLiteral("Profile Name"));
        QCOMPARE(labelText(page, "lblPrinterType"), QStringLiteral("?"));
        // An empty destination page sends an empty text for the source side as well. Once a
        // profile is loaded it sends only the info of its own side, as the next test shows.
        QCOMPARE(sourceInfo.count(), 1);
        QCOMPARE(sourceInfo.first().first().toString(), QString());
        QCOMPARE(destinationInfo.count(), 1);
        QCOMPARE(marks.count(), 1);
        // The step in the mark is the page's own.
        QCOMPARE(marks.first().at(0).value<eWorkflowStep>(), eWorkflowStep::SelectDestinationProfile);
        QCOMPARE(marks.first().at(1).toBool(), false);
    }

    // A dropped printer profile loads into the page's side and marks its step.
    void droppedProfileLoadsIntoItsSide()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView page(false);
        QSignalSpy sourceInfo(&page, &SelectProfilesView::sgUpdateMetaInfoSource);
        QSignalSpy destinationInfo(&page, &SelectProfilesView::sgUpdateMetaInfoDestination);
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        ModalAnswer answer;
        // The slot is called directly; no drag is simulated.
        page.onProfileDropped(m_profile);
        QCOMPARE(answer.seen, QStringList());
        QCOMPARE(workflow->profilePath(1), m_profile);
        QVERIFY(workflow->profilePath(0).isEmpty());
        QVERIFY(sourceInfo.isEmpty());
        // The info and the mark come from the drop itself, before the test asks for a refresh.
        QCOMPARE(destinationInfo.count(), 1);
        QCOMPARE(destinationInfo.first().first().toString(), QStringLiteral("CMYK"));
        QCOMPARE(marks.count(), 1);
        QCOMPARE(marks.first().at(1).toBool(), true);

        // This test does not use followWorkflow(), so it calls the refresh by hand. The refresh
        // sends the info again, which takes the count from 1 to 2.
        page.onUpdateView();
        QCOMPARE(page.profileViewStackedWidget()->currentWidget(), page.optionsPage());
        QCOMPARE(labelText(page, "_titleLabel"), QStringLiteral("press side.icc"));
        QCOMPARE(labelText(page, "lblMeasGeo"), QStringLiteral("45 : 0"));
        QCOMPARE(labelText(page, "lblPrinterType"), QStringLiteral("Press 4"));
        QCOMPARE(labelText(page, "lblPaperType"), QStringLiteral("Gloss 115"));
        QCOMPARE(destinationInfo.count(), 2);
        QVERIFY(sourceInfo.isEmpty());
        QCOMPARE(marks.last().at(1).toBool(), true);
    }

    // A file the workflow refuses gives one warning; the side keeps its profile.
    void refusedDropKeepsTheSide()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView page(true);
        // Loaded through the workflow and not the page, to give the side a profile that a refused
        // drop could wrongly remove.
        QVERIFY(workflow->loadProfile(0, m_profile));
        const QString text = m_dir.filePath(QStringLiteral("notes.icc"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a profile");
        // Closing writes out the buffered bytes before the page opens the same file.
        file.close();
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        // One file has the right extension but no profile inside, the other does not exist. Each
        // pass has its own ModalAnswer, so the lists hold the one warning of that pass.
        for (const QString& path : {text, m_dir.filePath(QStringLiteral("absent.icc"))}) {
            ModalAnswer answer;
            page.onProfileDropped(path);
            QCOMPARE(answer.seen, QStringList{QStringLiteral("Cannot load profile")});
            QCOMPARE(answer.titles, QStringList{QStringLiteral("Palimor")});
        }
        ModalAnswer quiet;
        // An empty path is not treated as an error: it gives no warning and no mark.
        page.onProfileDropped(QString());
        QCOMPARE(quiet.seen, QStringList());
        QCOMPARE(workflow->profilePath(0), m_profile);
        QVERIFY(marks.isEmpty());
    }

    // Without a device-link workflow the page leaves everything alone.
    void otherWorkflowIsLeftAlone()
    {
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        SelectProfilesView page(true);
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        ModalAnswer answer;
        // Each of the three slots must return quietly when the current workflow is not a device
        // link, with neither a dialog nor a mark.
        page.onProfileDropped(m_profile);
        page.onUpdateView();
        page.onIlluminationChanged(ILLUMINATION_M2);
        QCOMPARE(answer.seen, QStringList());
        QVERIFY(marks.isEmpty());
    }

    // A chosen condition goes to the side's data set, replacing the earlier one.
    void conditionChoiceGoesToTheSide()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QVERIFY(workflow->loadProfile(1, m_profile));
        SelectProfilesView page(false);
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        // The profile was made with M1 selected, so M2 comes first to make the change visible, and
        // M1 afterwards shows that the choice can be replaced.
        page.onIlluminationChanged(ILLUMINATION_M2);
        QCOMPARE(workflow->measurementCondition(1), int(ILLUMINATION_M2));
        // The condition can be read from the workflow and from the side's chart info, and the two
        // must agree.
        QCOMPARE(workflow->profileChartInfo(1)->selectedMeasurementCondition(), int(ILLUMINATION_M2));
        page.onIlluminationChanged(ILLUMINATION_M1);
        QCOMPARE(workflow->measurementCondition(1), int(ILLUMINATION_M1));
        // One mark for each choice.
        QCOMPARE(marks.count(), 2);
        QCOMPARE(marks.last().at(1).toBool(), true);
    }

    // The dialog takes printer profiles only, with the side's own refusal.
    void importDialogTakesPrinterProfilesOnly_data()
    {
        // In these rows an empty message means that the profile is accepted; otherwise it is the
        // exact text of the refusal.
        QTest::addColumn<bool>("source");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("display on source") << true << "display"
                                           << "Only regular printer profiles may be selected as source profiles";
        QTest::newRow("device link on destination")
            << false << "link" << "Only regular printer profiles may be selected as destination profiles";
        QTest::newRow("CMYK printer on destination") << false << "cmyk" << QString();
    }

    void importDialogTakesPrinterProfilesOnly()
    {
        QFETCH(bool, source);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView page(source);
        followWorkflow(workflow, page);
        // The fixtures create their files in the test directory. The "cmyk" row uses the profile
        // shared by all tests.
        const QString path = kind == QLatin1String("display") ? IccFixtures::displayProfile(m_dir.path())
            : kind == QLatin1String("link")                   ? IccFixtures::deviceLinkProfile(m_dir.path())
                                                              : m_profile;
        QSignalSpy animated(&page, &SelectProfilesView::sgAnimateUpdate);
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        QSignalSpy info(&page, &SelectProfilesView::sgUpdateMetaInfoDestination);
        ModalAnswer answer;
        QStringList captions;
        // The answer has to be in place before the slot runs, because a modal dialog would
        // otherwise wait for a user.
        chooseInDialog(answer, path, &captions);
        page.onLaunchImportDialog();
        QCOMPARE(captions, QStringList{QStringLiteral("Select printer profile")});
        // ModalAnswer lists the file dialog itself first, then the refusal if one is expected.
        QStringList expected{QStringLiteral("QFileDialog")};
        if (!message.isEmpty())
            expected << message;
        QCOMPARE(answer.seen, expected);
        const int side = source ? 0 : 1;
        // A refused file must leave the side empty, as it was in the new workflow.
        QCOMPARE(workflow->profilePath(side), message.isEmpty() ? path : QString());
        QCOMPARE(animated.count(), message.isEmpty() ? 1 : 0);
        if (!message.isEmpty()) {
            QVERIFY(marks.isEmpty());
            return;
        }
        // Only the accepted row gets this far, and it runs on the destination page, so the
        // destination step can be written out here.
        QCOMPARE(animated.first().first().value<eWorkflowStep>(), eWorkflowStep::SelectDestinationProfile);
        QCOMPARE(marks.last().at(1).toBool(), true);
        QCOMPARE(info.last().first().toString(), QStringLiteral("CMYK"));
        QVERIFY(workflow->destinationGamut());
        // Only the destination has a gamut, so only its button can be used.
        QVERIFY(page.form()._btnShowDestination->isEnabled());
        QVERIFY(!page.form()._btnShowSource->isEnabled());
    }

    // A cancelled dialog loads nothing.
    void cancelledDialogLoadsNothing()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView page(true);
        QSignalSpy animated(&page, &SelectProfilesView::sgAnimateUpdate);
        ModalAnswer answer;
        // The empty path makes the handler reject the file dialog.
        chooseInDialog(answer, QString());
        page.onLaunchImportDialog();
        QVERIFY(animated.isEmpty());
        QVERIFY(workflow->profilePath(0).isEmpty());
    }

    // The import button opens the dialog on the page of the current step only.
    void importButtonOpensOnlyItsOwnPage()
    {
        newLinkWorkflow();
        SelectProfilesView source(true);
        SelectProfilesView destination(false);
        ModalAnswer answer;
        QStringList captions;
        // Rejecting is enough here, since only the number of opened dialogs counts.
        chooseInDialog(answer, QString(), &captions);
        // Both pages get the same call. It names the destination step, so the source page has to
        // ignore it.
        source.onImportButtonPressed(eWorkflowStep::SelectDestinationProfile);
        destination.onImportButtonPressed(eWorkflowStep::SelectDestinationProfile);
        QTRY_COMPARE(captions.size(), 1);
        // The check above stops waiting at the first dialog. The extra 150 ms give a second, late
        // one time to appear before the count is compared again.
        QTest::qWait(150);
        QCOMPARE(captions.size(), 1);
    }

    // Both sides drawn together; the other page's list is refilled and its
    // buttons enabled.
    void bothGamutsAreDrawnOnBothPages()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView source(true);
        SelectProfilesView destination(false);
        followWorkflow(workflow, source);
        followWorkflow(workflow, destination);
        // Through this lookup one page finds the other, 0 for the source and 1 for the
        // destination. It is static and the lambda holds references to local pages, so it must be
        // emptied before the test returns. No check stands between setting and clearing it,
        // because a failing one would return early and leave it behind.
        SelectProfilesView::setPageLookup(
            [&](int index) { return index == 0 ? &source : index == 1 ? &destination : nullptr; });
        ModalAnswer answer;
        source.onProfileDropped(m_profile);
        workflow->setCurrentStep(eWorkflowStep::SelectDestinationProfile);
        destination.onProfileDropped(m_profile);
        SelectProfilesView::setPageLookup({});
        QCOMPARE(answer.seen, QStringList());
        QVERIFY(workflow->sourceGamut());
        QVERIFY(workflow->destinationGamut());
        // The lists are compared by pointer and in order, source first, so both views must show
        // the very solids that the workflow holds.
        const QList<GamutDescription*> both{workflow->sourceGamut(), workflow->destinationGamut()};
        QCOMPARE(destination.form().gamutView()->gamutDescriptions, both);
        // The source page got its profile when there was no destination yet; its list can hold
        // both only because the later drop on the other page refilled it.
        QCOMPARE(source.form().gamutView()->gamutDescriptions, both);
        for (SelectProfilesView* page : {&source, &destination}) {
            QVERIFY(page->form()._btnShowSource->isEnabled());
            QVERIFY(page->form()._btnShowDestination->isEnabled());
        }

        // Hiding the destination keeps it listed but not drawn.
        destination.form()._btnShowDestination->setChecked(true);
        // The button was checked just before so that this is a real change; Qt sends no toggled()
        // when the state stays the same.
        destination.form()._btnShowDestination->setChecked(false);
        QVERIFY(!workflow->showDestinationGamut());
        QVERIFY(!workflow->destinationGamut()->visible);
        QVERIFY(workflow->sourceGamut()->visible);

        // The next workflow deletes the solids: neither view keeps them (a
        // later paint would read freed memory); a new link workflow draws its own.
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        QVERIFY(source.form().gamutView()->gamutDescriptions.isEmpty());
        QVERIFY(destination.form().gamutView()->gamutDescriptions.isEmpty());
        // The earlier pointer is stale after the change of workflow, so it is fetched again and
        // the page is connected anew.
        workflow = newLinkWorkflow();
        followWorkflow(workflow, source);
        source.onProfileDropped(m_profile);
        // Only the source side is loaded in the new workflow, so the list holds one solid.
        QCOMPARE(source.form().gamutView()->gamutDescriptions, QList<GamutDescription*>{workflow->sourceGamut()});
    }

    // The gamut is built once per profile and condition.
    void gamutIsBuiltOncePerCondition()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView page(true);
        followWorkflow(workflow, page);
        page.onProfileDropped(m_profile);
        // A mark on the built solid survives only as long as it is not rebuilt.
        QVERIFY(workflow->sourceGamut());
        QCOMPARE(workflow->sourceGamut()->label, QStringLiteral("Source:  ") + QFileInfo(m_profile).fileName());
        // A newly built solid has an alpha of 100. Finding 17 after two refreshes therefore means
        // the same solid is still in use, while 100 after the change of condition means a new one.
        workflow->sourceGamut()->alpha = 17;
        page.onUpdateView();
        page.onUpdateView();
        QCOMPARE(workflow->sourceGamut()->alpha, 17);
        page.onIlluminationChanged(ILLUMINATION_M2);
        QCOMPARE(workflow->measurementCondition(0), int(ILLUMINATION_M2));
        QCOMPARE(workflow->sourceGamut()->alpha, 100);
        // Marked once more to show that the rebuilt solid is kept in its turn and that the change
        // of condition causes no further rebuild.
        workflow->sourceGamut()->alpha = 17;
        page.onUpdateView();
        QCOMPARE(workflow->sourceGamut()->alpha, 17);
    }

    void smoothingChoices_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("smoothing");
        QTest::addColumn<bool>("sliderShown");
        // Entries 0 to 2 give fixed values of 50, 0 and 100 and leave the slider hidden. Entry 3
        // shows the slider and gives 50 here, before it has been moved.
        QTest::newRow("default") << 0 << 50.0 << false;
        QTest::newRow("none") << 1 << 0.0 << false;
        QTest::newRow("newspaper") << 2 << 100.0 << false;
        QTest::newRow("custom") << 3 << 50.0 << true;
    }

    void smoothingChoices()
    {
        QFETCH(int, index);
        QFETCH(double, smoothing);
        QFETCH(bool, sliderShown);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView page(false);
        // isVisible() is false for any widget inside a hidden window, so the slider check needs
        // the page to be shown.
        page.show();
        // None of the rows expects 12, so each choice has to overwrite it to pass.
        workflow->setSmoothing(1, 12.0);
        // As the combo box reports a user's choice.
        page.form().cbSmoothingType->setCurrentIndex(index);
        // setCurrentIndex() alone does not send activated(), which Qt reserves for a choice made
        // by the user.
        emit page.form().cbSmoothingType->activated(index);
        QCOMPARE(workflow->smoothing(1), smoothing);
        // The other side keeps the 100 of a new workflow, since the choice belongs to the page's
        // own side.
        QCOMPARE(workflow->smoothing(0), 100.0);
        QCOMPARE(page.form().customSmoothingWidget->isVisible(), sliderShown);
    }

    // At "Custom..." every slider move is stored at once.
    void customSmoothingFollowsTheSlider()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView page(true);
        page.form().cbSmoothingType->setCurrentIndex(3);
        ArdleStyleSliderWidget* slider = page.form().sliderSmoothing;
        // Both values are exact as float, so the conversion to double compares the same number.
        for (float value : {30.0f, 75.0f}) {
            slider->setData(value);
            emit slider->dataChanged(value);
            QCOMPARE(workflow->smoothing(0), double(value));
        }
        // With this option on, the lower limit of the slider stands for zero: whatever
        // lowerLimit() returns, the stored smoothing must be 0.
        slider->setUseZeroValueAsFirstValue(true);
        slider->setData(slider->lowerLimit());
        emit slider->dataChanged(slider->lowerLimit());
        QCOMPARE(workflow->smoothing(0), 0.0);
    }

    // The section buttons fold their sections.
    void sectionButtonsFoldTheirSections()
    {
        SelectProfilesView page(true);
        // Needed for the visibility checks, which would fail for each section of a hidden page.
        page.show();
        SelectProfilesForm& form = page.form();
        for (auto [button, section] : {std::make_pair(form.measurementsButton, form.measurementCondWidget),
                                       std::make_pair(form.printerButton, form.printerWidget),
                                       std::make_pair(form.paperButton, form.paperWidget),
                                       std::make_pair(form.btnSmoothing, form.smoothingWidget)}) {
            // The sections start open with their buttons checked. The first click folds and the
            // second unfolds, so each pass ends in the state it began with.
            QVERIFY(button->isChecked());
            QVERIFY(section->isVisible());
            button->click();
            QVERIFY(!section->isVisible());
            button->click();
            QVERIFY(section->isVisible());
        }
    }


    // The gamut view is made once its page has painted, in its place below
    // the title bar, with the link look; the prompt shown instead makes none.
    void gamutViewMadeAfterItsPageFirstPaints()
    {
        SelectProfilesView page(true);
        SelectProfilesForm& form = page.form();
        // The prompt is chosen before the window is shown, so that the options page has not
        // painted by the time of the first check.
        form.profileViewStackedWidget->setCurrentWidget(form.profilePromptPage);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Leaves time for a view made too early to appear; a check right after the exposure could
        // miss it.
        QTest::qWait(50);
        QVERIFY(!form.gamutWidget);
        form.profileViewStackedWidget->setCurrentWidget(form.optionsPage);
        // The view comes only after the options page has painted, which takes a run of the event
        // loop, so the test polls for it.
        QTRY_VERIFY(form.gamutWidget);
        QCOMPARE(form.gamutWidget->parentWidget(), form.widget_3);
        // indexOf() gives -1 for a widget that is not in the layout, so this also fails if the
        // view was never inserted.
        QCOMPARE(form.gamutRows->indexOf(form.gamutWidget), 1);
        QVERIFY(form.gamutWidget->legendVisible);
        QTRY_VERIFY(form.gamutWidget->isVisible());
        // Asking for the view now must return the widget already made and not create another.
        QCOMPARE(form.gamutView(), form.gamutWidget);
    }

    // A printer profile without embedded data: the workflow's message, then
    // the page's warning; the side keeps its profile and rebuilds its gamut.
    void profileWithoutDataIsRefusedAfterTheWorkflowsMessage()
    {
        const QString bare = IccFixtures::rgbPrinterProfile(m_dir.path());
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView page(true);
        QVERIFY(workflow->loadProfile(0, m_profile));
        page.onUpdateView();
        // Establishes that the gamut is up to date beforehand, so the opposite result at the end
        // can only come from the refused drop.
        QVERIFY(page.isGamutCurrent());
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        ModalAnswer answer;
        page.onProfileDropped(bare);
        QCOMPARE(answer.seen.size(), 2);
        // The order tells the two messages apart: the workflow's comes first and ends with the
        // path, and the page's own warning comes last.
        QVERIFY2(answer.seen.first().endsWith(bare), qPrintable(answer.seen.first()));
        QCOMPARE(answer.seen.last(), QStringLiteral("Cannot load profile"));
        QCOMPARE(workflow->profilePath(0), m_profile);
        QVERIFY(marks.isEmpty());
        // The side still has its old profile, yet the gamut no longer counts as current, so the
        // next refresh builds it again.
        QVERIFY(!page.isGamutCurrent());
    }

private:
    // Holds the shared profile and the files of the fixtures; Qt removes it with its contents when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    // Path of the CMYK printer profile made in initTestCase(). The tests share this one file, so
    // none of them may change it.
    QString m_profile;
};

PALIMOR_TEST_MAIN(tst_SelectProfilesView)
#include "tst_SelectProfilesView.moc"
