/*
 * Runs commands of the device link and reference chart workflows, and of the pages that use them,
 * and swaps the current workflow at the moment a dialog opens. A Replacing object makes the first
 * workflow and arms the swap, a ModalAnswer answers the dialog, and the command then returns into
 * code whose workflow has gone. Afterwards the tests compare a snapshot of the replacement, taken
 * when it was made, with its state at the end. Both helpers have to exist before the command
 * starts, because the dialog runs inside that call.
 */
#include "Cxf3LinkProfileSettingsFile.h"
#include "Exception.h"
#include "IccFixtures.h"
#include "LinkProfileFixtures.h"
#include "LinkProfileSettingsView.h"
#include "LinkProfileView.h"
#include "LinkProfileWorkflow.h"
#include "MeasureReferenceChartWorkflow.h"
#include "ModalAnswer.h"
#include "SelectProfilesView.h"
#include "TestEnvironment.h"
#include "WhenDialogShows.h"
#include "WorkflowModel.h"

#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Sets the type in the model, then makes the instance and returns it as the current one. Calling
// it again ends the workflow returned before, so an earlier pointer must not be used after that.
// The cast gives null if the current instance has another class.
LinkProfileWorkflow* newLinkWorkflow()
{
    WorkflowModel::setWorkflowType(eWorkflowType::DeviceLinkProfile, -1);
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    return qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
}

// Works like newLinkWorkflow, but fetches the instance through getMeasurePrintChartWorkflow.
MeasureReferenceChartWorkflow* newReferenceWorkflow()
{
    WorkflowModel::setWorkflowType(eWorkflowType::MeasureReferenceChart, 1);
    WorkFlow::createInstance(eWorkflowType::MeasureReferenceChart);
    return qobject_cast<MeasureReferenceChartWorkflow*>(WorkFlow::getMeasurePrintChartWorkflow());
}

// Two CMYK patches with L*a*b* and no measurement condition: the reader asks for one.
QByteArray cgatsWithoutCondition()
{
    // The header counts have to agree with the data: eight fields are the sample name, four inks
    // and three L*a*b* values, and two sets are the two rows. A row or column added here needs its
    // count changed too.
    return "LGOROWLENGTH\t2\nNUMBER_OF_FIELDS\t8\nBEGIN_DATA_FORMAT\n"
           "SampleID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tLAB_L\tLAB_A\tLAB_B\nEND_DATA_FORMAT\n"
           "NUMBER_OF_SETS\t2\nBEGIN_DATA\n1\t0\t0\t0\t0\t95\t0\t2\n2\t100\t0\t0\t0\t55\t-37\t-50\nEND_DATA\n";
}

// Gives a side exactly one condition to offer, so two sides can be set up with nothing in common.
Quvx::IlluminationModeList only(eIlluminationMode condition)
{
    Quvx::IlluminationModeList modes;
    modes << condition;
    return modes;
}

// What a command could have changed in a workflow: its conditions, the link's
// profiles and settings, or the reference chart's patches.
QStringList state(WorkFlow* workflow)
{
    // Everything is turned into text so that two snapshots compare as plain lists. The workflow
    // must not be null. A link workflow gives seven entries, a reference workflow three and
    // another kind just the two conditions.
    QStringList text{QString::number(workflow->measurementCondition(0)),
                     QString::number(workflow->measurementCondition(1))};
    if (auto* link = qobject_cast<LinkProfileWorkflow*>(workflow)) {
        const LinkProfileInfo settings = link->linkSettings();
        text << link->profilePath(0) << link->profilePath(1) << QString::number(settings.blackCurve)
             << QString::number(settings.totalInkCoverage)
             << QString::number(link->profileChartInfo(1)->hasAnyMeasurement());
    }
    if (auto* reference = qobject_cast<MeasureReferenceChartWorkflow*>(workflow))
        text << QString::number(reference->chart().patchesRef().size());
    return text;
}

// The workflow a scene starts with, and the one made in its place as the
// named dialog shows; the replacement starts from the last settings the
// workflow that went kept, which is what it must still hold afterwards.
struct Replacing
{
    // The initialisers run in the order the members are declared: the class name is stored, the
    // first workflow is made, and the swap is armed last. The callback keeps the address of this
    // object, so a Replacing must stay where it was built and not be copied.
    Replacing(const std::function<WorkFlow*()>& make, const QString& dialog)
        : dialogClass(dialog.toLatin1())
        , first(make())
        , old(first)
        , replace(
              [this, make] {
                  // Making the replacement is what removes the first workflow. The snapshot
                  // follows at once, before the interrupted command gets control back and could
                  // write to the new workflow.
                  replacement = make();
                  before = state(replacement);
              },
              dialogClass.constData())
    {
    }

    // Owns the characters whose address is handed to replace, so it has to be declared before
    // replace and live as long.
    QByteArray dialogClass;
    // Points to nothing valid once the swap has run. Use it only to start the command, and ask old
    // whether the workflow still exists.
    WorkFlow* first;
    // Turns null by itself when the workflow is destroyed, which is how the tests see that it
    // really went.
    QPointer<WorkFlow> old;
    WorkFlow* replacement = nullptr;
    QStringList before;
    // Declared last, so it is destroyed first, while the members its callback writes to still
    // exist.
    WhenDialogShows replace;
};

enum Page { SettingsPage, SourcePage, LinkPage };
enum Scene { MismatchDialog, LinkDocument, ChartColorSpace, ReferenceFileDialog, CgatsCondition, TabDelimitedCondition };

}

// A workflow replaced while one of its dialogs, or a dialog of a page working
// on it, is open (a timer, a thread's end or another window may do that): the
// command stops, the replacement is left as it was, and nothing touches the
// workflow that went.
class tst_WorkflowReplacedUnderDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Registered under these names so that QSignalSpy can store signal arguments of these
        // types.
        qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
        qRegisterMetaType<LinkProfileInfo>("LinkProfileInfo");
        // Two printer profiles measured under different conditions: the
        // second side's load opens the mismatch dialog.
        m_m1Profile = m_dir.filePath(QStringLiteral("m1 press.icc"));
        m_m2Profile = m_dir.filePath(QStringLiteral("m2 press.icc"));
        // A failed check in initTestCase makes Qt Test skip the test functions, so none of them
        // runs with a missing profile.
        QVERIFY(LinkTest::makePrinterProfile(m_m1Profile, LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1)));
        QVERIFY(LinkTest::makePrinterProfile(m_m2Profile, LinkTest::cmykChart({{ILLUMINATION_M2, 1}}, ILLUMINATION_M2)));
        m_cgats = m_dir.filePath(QStringLiteral("reference.txt"));
        QFile file(m_cgats);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cgatsWithoutCondition());
        file.close();
        // Two CMYK patches with L*a*b*, one per line.
        m_tabDelimited = m_dir.filePath(QStringLiteral("reference tdt.txt"));
        QFile tabs(m_tabDelimited);
        QVERIFY(tabs.open(QIODevice::WriteOnly));
        // There is no header line here, in contrast to the CGATS file. Each line holds four ink
        // values followed by three L*a*b* values.
        tabs.write("0\t0\t0\t0\t95\t0\t-2\n100\t0\t0\t0\t55\t-37\t-50\n");
    }

    // Replaces whatever workflow the last test left as the current instance.
    void cleanupTestCase() { WorkFlow::createInstance(eWorkflowType::Unknown); }

    void devicelinkPagesLeaveAReplacedWorkflowAlone_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("settings page, copy question") << int(SettingsPage) << "QMessageBox";
        QTest::newRow("destination page, mismatch dialog") << int(SourcePage) << "ResolveMismatchDialog";
        QTest::newRow("link page, a side's mismatch dialog") << int(LinkPage) << "ResolveMismatchDialog";
    }

    // Drops a file on one of three pages and lets the workflow vanish under the dialog this opens.
    // Each branch counts the signals the page would send after a finished drop, and the common
    // checks at the end expect none.
    void devicelinkPagesLeaveAReplacedWorkflowAlone()
    {
        QFETCH(int, page);
        QFETCH(QString, dialog);
        Replacing scene([] { return newLinkWorkflow(); }, dialog);
        auto* first = static_cast<LinkProfileWorkflow*>(scene.first);
        ModalAnswer answer(QMessageBox::No);
        int reactions = 0;
        if (page == SettingsPage) {
            // A settings file of its own, not in the assets: the page offers to copy it.
            const QString path = m_dir.filePath(QStringLiteral("dropped.lsxf"));
            // The file gets a black curve of 2 and an ink total of 280, values that would show up
            // in the snapshot if the drop were still applied after the swap.
            LinkProfileInfo settings = first->linkSettings();
            settings.blackCurve = 2;
            settings.totalInkCoverage = 280;
            first->setLinkSettings(settings);
            std::unique_ptr<Cxf3LinkProfileSettingsFile> file(Cxf3LinkProfileSettingsFile::create(path, CxfVersion1_1));
            QVERIFY(file->saveProfileSettings(*first, false));
            QVERIFY(file->writeFile(path));
            // Puts the settings back before the drop. The replacement starts from the last
            // settings kept, so without this it would begin with 2 and 280 and a wrongly applied
            // file could go unnoticed.
            first->setLinkSettings(LinkProfileInfo());
            LinkProfileSettingsView view;
            // The spy is made after the view, so signals sent while the view is built don't count
            // as reactions.
            QSignalSpy updated(&view, &LinkProfileSettingsView::sgUpdateView);
            view.onProfileSettingsDropped(path);
            reactions = updated.size();
        } else if (page == SourcePage) {
            // Side 0 is loaded first under M1. The M2 profile dropped on the other side then
            // disagrees with it and brings up the mismatch dialog.
            QVERIFY(first->loadProfile(0, m_m1Profile));
            SelectProfilesView view(false);
            QSignalSpy marks(&view, &SelectProfilesView::sgWorkflowStepSetGreen);
            QSignalSpy names(&view, &SelectProfilesView::sgUpdateMetaInfoDestination);
            view.onProfileDropped(m_m2Profile);
            reactions = marks.size() + names.size();
        } else {
            LinkProfileView view(&first->profileModel());
            SelectProfilesView source(true);
            SelectProfilesView destination(false);
            // The link page hands the two profile names to the source and destination pages. All
            // objects live in one thread, so these connections are direct calls, and the mismatch
            // dialog opens while the link page is still inside its own onProfileDropped.
            connect(&view, &LinkProfileView::sgSourceProfileDropped, &source, &SelectProfilesView::onProfileDropped);
            connect(&view, &LinkProfileView::sgDestinationProfileDropped, &destination,
                    &SelectProfilesView::onProfileDropped);
            // The dropped link names the M1 profile as its source and the M2 profile as its
            // destination, so loading both sides leads to the conflict.
            const QString link = IccFixtures::profileWithMetaData(
                m_dir.path(), QStringLiteral("dropped link.icc"),
                {{QStringLiteral("DeviceLinkSourceProfileName"), m_m1Profile},
                 {QStringLiteral("DeviceLinkDestinationProfileName"), m_m2Profile}});
            QSignalSpy settings(&view, &LinkProfileView::sgDeviceLinkProfileSettingsDropped);
            view.onProfileDropped(link);
            reactions = settings.size();
        }
        // Proves that the expected dialog appeared and the swap took place. The checks after it
        // say nothing about a replaced workflow otherwise.
        QVERIFY(scene.replace.ran());
        QVERIFY(scene.old.isNull());
        QCOMPARE(WorkFlow::currentInstance(), scene.replacement);
        // Only the dialog under which the workflow went: no warning, no further question.
        QCOMPARE(answer.seen.size(), 1);
        QCOMPARE(reactions, 0);
        QCOMPARE(state(scene.replacement), scene.before);
    }

    void workflowStopsWhenReplacedUnderItsDialog_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("seen");
        QTest::newRow("mismatch dialog") << int(MismatchDialog) << "ResolveMismatchDialog" << "ResolveMismatchDialog";
        QTest::newRow("link document, a profile's mismatch dialog")
            << int(LinkDocument) << "ResolveMismatchDialog" << "ResolveMismatchDialog";
        // A message box is recorded by its text, other dialogs by their class name, which is why
        // dialog and seen differ in this row.
        QTest::newRow("chart colour-space question")
            << int(ChartColorSpace) << "QMessageBox"
            << "The colorspace of this workflow is set to CMYK.\nThe chart does not contain a colorspace setting.\n"
               "Does it contain measurements of CMYK patches?";
        QTest::newRow("reference import, file dialog") << int(ReferenceFileDialog) << "QFileDialog" << "QFileDialog";
        QTest::newRow("reference import, CGATS condition question")
            << int(CgatsCondition) << "SelectMeasurementConditionDialog" << "SelectMeasurementConditionDialog";
        QTest::newRow("reference import, tab-delimited condition question")
            << int(TabDelimitedCondition) << "SelectMeasurementConditionDialog" << "SelectMeasurementConditionDialog";
    }

    // Calls the workflow's own commands without a page between. Every scene sets stopped in the
    // way its command reports a stop, and the shared checks follow after the switch.
    void workflowStopsWhenReplacedUnderItsDialog()
    {
        QFETCH(int, scene);
        QFETCH(QString, dialog);
        QFETCH(QString, seen);
        const bool link = scene == MismatchDialog || scene == LinkDocument;
        QString document;
        if (scene == LinkDocument) {
            // A saved device link whose sides were measured under different conditions.
            LinkProfileWorkflow* saved = newLinkWorkflow();
            saved->setProfilePath(0, m_m1Profile);
            saved->setProfilePath(1, m_m2Profile);
            document = m_dir.filePath(QStringLiteral("conditions differ.lwxf"));
            WorkFlow::AttributeMap unused;
            QVERIFY(saved->saveWorkflow(document, unused));
        }
        // The return type is spelled out because the two branches return pointers to different
        // classes, which a lambda can't deduce to one type.
        Replacing replaced(
            [link]() -> WorkFlow* {
                if (link)
                    return newLinkWorkflow();
                return newReferenceWorkflow();
            },
            dialog);
        WorkFlow* first = replaced.first;
        // Answers Yes, so that a refusal is not what ends the command. What has to stop it is the
        // missing workflow.
        ModalAnswer answer(QMessageBox::Yes);
        // A file dialog needs a file chosen before it is answered. Other dialogs don't match the
        // cast and get just the answer.
        answer.onDialog = [this](QDialog* shown) {
            if (auto* files = qobject_cast<QFileDialog*>(shown)) {
                files->selectNameFilter(files->nameFilters().first());
                files->selectFile(m_cgats);
            }
        };
        bool stopped = false;
        switch (scene) {
        case MismatchDialog:
            // Side 0 offers only M0 and side 1 only M2, so the two conditions can't be brought
            // together without asking.
            first->setIlluminationModes(0, only(ILLUMINATION_M0));
            first->setIlluminationModes(1, only(ILLUMINATION_M2));
            first->setMeasurementCondition(0, ILLUMINATION_M0);
            first->setMeasurementCondition(1, ILLUMINATION_M2);
            // No result is read from these calls, so coming back from them is all this flag can
            // record.
            stopped = true;
            break;
        case LinkDocument: {
            WorkFlow::AttributeMap attributes;
            stopped = !first->loadWorkflow(document, attributes);
            break;
        }
        case ChartColorSpace: {
            auto* reference = static_cast<MeasureReferenceChartWorkflow*>(first);
            // With -1 the chart counts as having no colour space of its own, which leads to the
            // question.
            reference->chart().colorSpace = -1;
            try {
                reference->checkChartColorSpace(reference->chart());
            } catch (const Exception& error) {
                // This command reports the stop by throwing. A normal return, or an exception with
                // another text, leaves stopped false and fails the test.
                stopped = error.text() == QStringLiteral("Command canceled.");
            }
            break;
        }
        case ReferenceFileDialog:
            static_cast<MeasureReferenceChartWorkflow*>(first)->onImportButtonPressed(eWorkflowStep::Measurement);
            stopped = true;
            break;
        case CgatsCondition:
            // Only the Cancelled result counts as stopped, so an import that finishes or ends with
            // another result fails.
            stopped = static_cast<MeasureReferenceChartWorkflow*>(first)->importReferenceFile(m_cgats)
                == MeasureReferenceChartWorkflow::Cancelled;
            break;
        case TabDelimitedCondition:
            stopped = static_cast<MeasureReferenceChartWorkflow*>(first)->importTabDelimited(m_tabDelimited)
                == MeasureReferenceChartWorkflow::Cancelled;
            break;
        }
        QVERIFY(replaced.replace.ran());
        QVERIFY(replaced.old.isNull());
        QCOMPARE(WorkFlow::currentInstance(), replaced.replacement);
        QVERIFY(stopped);
        // Compares the whole list, so a second dialog after the swap fails as surely as a wrong
        // first one.
        QCOMPARE(answer.seen, QStringList{seen});
        QCOMPARE(state(replaced.replacement), replaced.before);
    }

private:
    QTemporaryDir m_dir;
    QString m_m1Profile;
    QString m_m2Profile;
    QString m_cgats;
    QString m_tabDelimited;
};

PALIMOR_TEST_MAIN(tst_WorkflowReplacedUnderDialog)
#include "tst_WorkflowReplacedUnderDialog.moc"
