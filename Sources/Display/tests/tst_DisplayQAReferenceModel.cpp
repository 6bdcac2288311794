/*
 * Tests the step that chooses and stores the reference colours for display and projector QA, first
 * on the model alone and then through its page. A test sets up a record, a model and often a view,
 * triggers a display choice, patch source, save, load or file drop, and then reads the shared
 * record and the signals that went out. Page loading goes on after the triggering call returns, so
 * tests wait for the override cursor to disappear before they judge or act again. The workflow
 * type is global state and the scratch folder is shared by the whole run, so what one test leaves
 * in either is still there for the next. The last tests send references through a file and compare
 * the colours that come back, finally as a colour difference against a display run.
 */
#include "AppLayout.h"
#include "CustomPatchSetModel.h"
#include "DataAnalysisModel.h"
#include "DisplayFixtures.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayQAMeasurementModel.h"
#include "DisplayQAReferenceInfo.h"
#include "DisplayQAReferenceModel.h"
#include "DisplayQAReferenceView.h"
#include "DisplayQATrendsModel.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformitySelectModel.h"
#include "ImagePatchSetModel.h"
#include "MultipleDisplaySelectorWidget.h"
#include "PrinterQAInfo.h"
#include "ReferenceChartFiles.h"
#include "ReferenceQASettingsModel.h"
#include "StandardReferenceFiles.h"
#include "StandardPatchSetModel.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"
#include "IccFixtures.h"
#include "LabColorValue.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WidgetInput.h"

#include <lcms2.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace DisplayTest;

namespace {

// Gives patch i the colour L* 20+15i, a* 3-i, b* -4+2i, so patch 2 gets (50, 1, 0) and no two
// patches look alike in a comparison. Six patches reach L* 95; a seventh would pass 100, the top
// of the scale. A patch gets the same colour under each listed condition, with a separate value
// object for each of them.
void measureLab(Quvx::PatchList_t& patches, const QList<eIlluminationMode>& conditions)
{
    for (int i = 0; i < patches.size(); ++i)
        for (eIlluminationMode condition : conditions)
            patches[i].addMeasuredColor(condition, new Quvx::LabColorValue(20.0 + 15 * i, 3.0 - i, -4.0 + 2 * i));
}

// A file that cannot be opened gives the same empty array as an empty file, so tests compare
// against known content or check that the file exists.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. The QFile closes at the end of the function, so the bytes are
// written out before the caller reads them. A failure to open goes unreported and shows up only in
// the caller's later checks.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Answers the next file dialog with this path.
void answerFileDialog(ModalAnswer& answer, const QString& path)
{
    // The path is captured by value because the callback runs after this function has returned.
    // The cast lets message boxes and other dialogs pass untouched, so one ModalAnswer can serve a
    // file dialog followed by a question.
    answer.onDialog = [path](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            files->selectFile(path);
    };
}

// The reference page on its model and records, with what it tells the
// workflow bar and the other pages.
struct ReferencePage
{
    // The order of these members matters: the model is built on pointers to the record and the
    // options, and the view on a pointer to the model. Members are constructed from top to bottom
    // and destroyed in reverse, so the objects pointed to outlive their users.
    DisplayProfileOptionsInfo options;
    DisplayQAReferenceInfo record;
    DisplayQAReferenceModel model{&record, &options};
    DisplayQAReferenceView view{&model, nullptr};
    // Holds step number and green flag in the order of arrival. Tests that expect other steps to
    // be reported as well ask with contains, while tests on the order look at the last entry.
    QList<QPair<int, bool>> steps;
    QList<int> animated;
    QStringList references;
    QStringList metaInfo;
    int assetRebuilds = 0;

    // The connections are made after the view is complete, so signals sent from its own
    // constructor are not recorded. The lists hold what came later, until clearSeen.
    ReferencePage()
    {
        QObject::connect(&view, &DisplayQAReferenceView::sgWorkflowStepSetGreen,
                         [this](eWorkflowStep step, bool green) { steps << qMakePair(int(step), green); });
        QObject::connect(&view, &DisplayQAReferenceView::sgAnimateUpdate,
                         [this](eWorkflowStep step) { animated << int(step); });
        QObject::connect(&view, &DisplayQAReferenceView::sgReferenceFileSelected,
                         [this](const QString& name) { references << name; });
        QObject::connect(&view, &DisplayQAReferenceView::sgUpdateMetaInfo,
                         [this](const QString& text) { metaInfo << text; });
        QObject::connect(&view, &DisplayQAReferenceView::sgRebuildAssetView, [this] { ++assetRebuilds; });
    }

    // Forgets the recorded signals but leaves record, model and widgets alone. Call it once a load
    // has finished; otherwise late signals from that load land in the fresh lists.
    void clearSeen()
    {
        steps.clear();
        animated.clear();
        references.clear();
        metaInfo.clear();
        assetRebuilds = 0;
    }

    // The index is the patch source: 0 standards, 1 spot colours, 2 picture colours. A fourth
    // entry, "Custom", exists only while a loaded file is the reference, so the count tells the
    // tests whether that entry is there.
    QComboBox* types() { return view.form()._patchSetTypeComboBox; }
    QComboBox* standards() { return view.form()._standardComboBox; }
    QComboBox* referenceList() { return view.form()._referencesComboBox; }
};

// The two escaped bytes are the UTF-8 form of the registered sign, hence fromUtf8. The space after
// them also ends the hex escape, which would otherwise swallow a following hex digit.
const QString referenceChartEntry = QString::fromUtf8("Quorvane Swatchel\xC2\xAE Classic Mini");

// The workspace's folder of reference measurements.
QString referencesFolder()
{
    // The folder is derived from the path of the first standard reference, so the tests follow the
    // program's own choice of place.
    return QFileInfo(StandardReferenceFiles::path(0)).absolutePath() + QLatin1Char('/');
}

// The standards' wedges and charts in the workspace, with the program's
// printing-standard references or none.
void installStandardReferences(bool installed)
{
    // Runs in both cases, so that the standards still have their patches when the reference data
    // is taken away.
    ReferenceChartFiles::installMissing();
    QDir folder(referencesFolder());
    // Earlier rows may have installed the data in the same workspace, so "none" has to delete it.
    // The name list is a finished copy, which makes removing files while walking through it
    // harmless.
    if (!installed) {
        for (const QString& name : folder.entryList({QStringLiteral("*.mxf")}, QDir::Files))
            folder.remove(name);
        return;
    }
    // The workflow type is global. It is switched to printer QA for the installation and put back
    // afterwards, so the caller's type does not change under it.
    const int workflow = WorkflowModel::getWorkflowType();
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
    PrinterQAInfo qa;
    TestChartInfo shared;
    ReferenceQASettingsModel printerQA(nullptr, &shared, &qa);
    StandardReferenceFiles::installMissing(printerQA);
    WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflow), -1);
}

// The L*a*b* a reference gives the paper white (CMYK 0 0 0 0) of a standard's patches.
QVector<double> paperWhite(const Quvx::PatchList_t& patches)
{
    // The white is found by its target colour, with exactly four zeros, and not by its position in
    // the chart. The null check stands before the coordinates are read, since the pointer is
    // filled by the lookup.
    for (const Quvx::Patch& patch : patches) {
        Quvx::ColorValue* target = nullptr;
        if (!patch.targetColor(kQuvColorSpace_CMYK, target) || !target
            || target->coordinates() != QVector<double>{0, 0, 0, 0})
            continue;
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* lab = nullptr;
        if (patch.measuredColor(ILLUMINATION_M0, measured) && measured
            && measured->color().colorValue(kQuvColorSpace_Lab, lab) && lab)
            return lab->coordinates();
    }
    // Reached when no white patch has an M0 reading in L*a*b*. The caller checks for three values
    // first, so this case fails there instead of in an index past the end.
    return {};
}

}

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. The temporary folder lives as long as this
// object, so tests use different file names, above all those that check that a file was not
// written.
class tst_DisplayQAReferenceModel : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // The engine's built-in profiles and the program's resources, for the page's patch sources.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        // Registers the compiled-in resources explicitly, which is needed where the linker would
        // drop their initialiser because nothing refers to it.
        Q_INIT_RESOURCE(palimor);
    }

    // Three flags describe the profile to be made, and passes is true only when all three are.
    // Each failing row switches off a single flag, so each condition is shown to be enough for a
    // refusal by itself.
    void canQA_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("lumi");
        QTest::addColumn<bool>("chad");
        QTest::addColumn<bool>("passes");
        QTest::newRow("ours with both tags") << true << true << true << true;
        QTest::newRow("no lumi") << true << false << true << false;
        QTest::newRow("no chad") << true << true << false << false;
        QTest::newRow("another maker's") << false << true << true << false;
    }

    void canQA()
    {
        QFETCH(bool, own);
        QFETCH(bool, lumi);
        QFETCH(bool, chad);
        QFETCH(bool, passes);
        DisplayQAReferenceInfo record;
        DisplayQAReferenceModel model(&record, nullptr);
        // The flags go into the file name as digits, so the row without chad uses 110.icc and no
        // row picks up the profile of another.
        record.activeProfilePath =
            IccFixtures::qaDisplayProfile(dir.path(), QString("%1%2%3.icc").arg(own).arg(lumi).arg(chad), own, lumi, chad);
        QVERIFY(!record.activeProfilePath.isEmpty());
        // Starts with a text that must not survive: a passing check has to clear the message, not
        // merely leave it alone.
        QString message = "stale";
        QCOMPARE(model.checkCanQA(message), passes);
        QCOMPARE(record.canQA, passes);
        if (passes)
            QCOMPARE(message, QString());
        else
            QCOMPARE(message, "The active profile (" + record.activeProfilePath
                                  + ") does not meet the criteria for Display QA. Please create a new profile in "
                                    "order to QA your display.");

        // An empty path gets a message of its own, different from that of an unsuitable profile.
        // In the passing row canQA was true just before, so the check also shows that the flag is
        // taken back.
        record.activeProfilePath.clear();
        QVERIFY(!model.checkCanQA(message));
        QCOMPARE(message, QString("No active profile was found for the display selected. Please profile your display "
                                  "and try again."));
        QVERIFY(!record.canQA);
        QCOMPARE(model.activeProfileFileName(), QString());
    }

    // The return value of setDisplay says whether the display changed, not whether it can be used:
    // the first call returns true although no profile is found. The verdict on the profile travels
    // in the argument of sgUpdateView.
    void choosingADisplay()
    {
        DisplayQAReferenceInfo record;
        DisplayQAReferenceModel model(&record, nullptr);
        QSignalSpy updates(&model, &DisplayQAReferenceModel::sgUpdateView);
        {
            // No display listed under that index and no profile for it.
            ModalAnswer answer;
            // The message box appears inside this call, so the ModalAnswer has to exist
            // beforehand; without it the test would wait for a click.
            QVERIFY(model.setDisplay("Monitor A", 7));
            QCOMPARE(answer.seen, QStringList{"No active profile was found for the display selected. Please profile "
                                              "your display and try again."});
        }
        QCOMPARE(updates.count(), 1);
        QCOMPARE(updates.first().first().toBool(), false);
        QCOMPARE(record.displayName, QString("Monitor A"));
        QCOMPARE(record.displayIndex, 7);
        // The three identifiers stay empty because they come from a listed display, and nothing is
        // listed under index 7. Name and index are taken over all the same.
        QCOMPARE(record.hardwareId, QString());
        QCOMPARE(record.manufacturerId, QString());
        QCOMPARE(record.serialNumber, QString());

        // The same display again: nothing happens, the measurements stay.
        record.displayMeasurements = rgbPatches(3);
        {
            // A new ModalAnswer starts with an empty list, so the empty result speaks for this
            // call alone.
            ModalAnswer answer;
            QVERIFY(!model.setDisplay("Monitor A", 7));
            QCOMPARE(answer.seen, QStringList());
        }
        QCOMPARE(updates.count(), 1);
        QCOMPARE(record.displayMeasurements.size(), 3);

        // Another name is a change: the measurements go.
        {
            ModalAnswer answer;
            // Only the name differs and the index is still 7, so both must match for a display to
            // count as the same one.
            QVERIFY(model.setDisplay("Monitor B", 7));
            QCOMPARE(answer.seen.size(), 1);
        }
        QCOMPARE(updates.count(), 2);
        QVERIFY(record.displayMeasurements.isEmpty());
    }

    void takingOverAReference()
    {
        DisplayQAReferenceInfo record;
        DisplayQAReferenceModel model(&record, nullptr);
        QSignalSpy updated(&model, &DisplayQAReferenceModel::sgReferencePatchesUpdated);
        Quvx::PatchList_t patches = rgbPatches(4);
        model.setReferencePatches("Standard Colors", patches);
        // Shared storage shows that the list was taken over as it is, without a deep copy or a
        // change on the way.
        QVERIFY(record.referencePatches.isSharedWith(patches));
        QCOMPARE(record.referenceName, QString("Standard Colors"));
        QCOMPARE(model.patchSetName(), QString("Standard Colors"));

        // The same body again still names it, empties the measurements and tells.
        record.displayMeasurements = rgbPatches(4);
        record.referenceName = "changed on the way";
        // Hands the model its own list back. Taking over must cope with that: the four patches
        // have to survive although the measurements made against them are dropped.
        model.setReferencePatches("Standard Colors", model.referencePatches());
        // The spy has been counting since before the first call, so two means one signal for each,
        // including the one that brought no new patches.
        QCOMPARE(updated.count(), 2);
        QCOMPARE(record.referenceName, QString("Standard Colors"));
        QVERIFY(record.displayMeasurements.isEmpty());
        QCOMPARE(record.referencePatches.size(), 4);
    }

    void workflowChange()
    {
        DisplayQAReferenceInfo record;
        DisplayQAReferenceModel model(&record, nullptr);
        // Cleared first, so that the true seen below can only come from the notification.
        WorkflowSettings::instance()->setNeedToClearCalibration(false);
        WorkflowModel::setWorkflowType(eWorkflowType::ProjectorQA, -1);
        QSignalSpy changed(&model, &DisplayQAReferenceModel::sgWorkflowChanged);
        model.notifyWorkflowChanged();
        QVERIFY(WorkflowSettings::instance()->needToClearCalibration());
        QCOMPARE(changed.count(), 1);
        // The signal carries the type that was set globally before the call; notifyWorkflowChanged
        // itself takes no argument.
        QCOMPARE(changed.first().first().value<eWorkflowType>(), eWorkflowType::ProjectorQA);
    }

    void savingTheReference()
    {
        DisplayQAReferenceInfo record;
        DisplayQAReferenceModel model(&record, nullptr);
        Quvx::PatchList_t targetsOnly = rgbPatches(5);
        model.setReferencePatches("Targets", targetsOnly);
        const QString path = dir.filePath("reference.mxf");
        // Target colours alone are not enough to save: the call returns false, logs the path and
        // creates no file.
        QVERIFY(!model.saveReference(path));
        // The expected text includes the class name and number in front of the message, so a
        // change to that prefix in the model fails here as well.
        QVERIFY(PalimorTest::mainLogText().contains("DisplayQAReferenceModel:170 : No measurement patches available: " + path));
        QVERIFY(!QFile::exists(path));

        // A reference the writer refuses (M0 without its M2 partner): false,
        // and a file already there stays as it was.
        writeBytes(path, "earlier reference");
        // Colours of patches are unchanged from the case before; the M0 readings alone make the
        // difference between "nothing measured" and "refused by the writer". The old content must
        // outlive the refusal, so the file may not be truncated before the data is known to be
        // writable.
        Quvx::PatchList_t halfMeasured = rgbPatches(5);
        measureLab(halfMeasured, {ILLUMINATION_M0});
        model.setReferencePatches("Half", halfMeasured);
        QVERIFY(!model.saveReference(path));
        QCOMPARE(fileBytes(path), QByteArray("earlier reference"));

        // Display readings in XYZ alone: a measurement file cannot hold them,
        // so nothing is saved rather than a file of targets only.
        Quvx::PatchList_t xyzOnly = rgbPatches(5);
        // These patches do have measured colours, so a mere test for the presence of measurements
        // would let them through. What counts is whether a reading can be written.
        for (Quvx::Patch& patch : xyzOnly)
            patch.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(40.0, 42.0, 45.0));
        model.setReferencePatches("XYZ", xyzOnly);
        QVERIFY(!model.saveReference(path));
        QCOMPARE(fileBytes(path), QByteArray("earlier reference"));

        // A standard's reference: targets with measured L*a*b* under M0 and M2.
        Quvx::PatchList_t measured = rgbPatches(5);
        measureLab(measured, {ILLUMINATION_M0, ILLUMINATION_M2});
        model.setReferencePatches("Measured", measured);
        // Stands guard during the save: any box that opened would be listed here, and a successful
        // save must open none.
        ModalAnswer unexpected;
        QVERIFY(model.saveReference(path));
        QCOMPARE(unexpected.seen, QStringList());
        const QByteArray saved = fileBytes(path);
        QVERIFY(saved.contains("CxF"));
        QCOMPARE(saved.count("ObjectType=\"Target\""), 5);
        // Five patches under two conditions give ten measured L*a*b* entries. The check is a lower
        // bound, so further entries of that kind do not fail it. On failure the whole file is
        // printed.
        QVERIFY2(saved.count("<cc:ColorCIELab") >= 10, saved.constData());

        // An unwritable place: logged, and the saved file is left as it was.
        const QString missing = dir.filePath("no-such-folder/reference.mxf");
        QVERIFY(!model.saveReference(missing));
        QVERIFY(PalimorTest::mainLogText().contains("DisplayQAReferenceModel:165 : Could not save file, error opening file: "
                                       + missing));
    }

    // The factory hands out raw pointers that the caller must delete, hence the unique_ptr. The
    // records behind them are not copied: models from the same factory point to the same record,
    // which is how the workflow steps share their data.
    void factoryMakesTheStepModels()
    {
        DisplayProfileOptionsInfo options;
        DisplayQAReferenceInfo record;
        DisplayUniformityInfo uniformity;
        DisplayModelFactory factory{&options, nullptr, &record, &uniformity};
        std::unique_ptr<DisplayQAReferenceModel> reference(factory.displayQAReferenceModel());
        QCOMPARE(reference->record(), &record);
        QCOMPARE(reference->options(), &options);
        // Each request makes a new model for the caller.
        std::unique_ptr<DisplayQAReferenceModel> second(factory.displayQAReferenceModel());
        QVERIFY(second.get() != reference.get());
        QCOMPARE(second->record(), &record);

        // The trends model reads the display under test from the shared record.
        record.hardwareId = "HW-42";
        std::unique_ptr<DisplayQATrendsModel> trends(factory.displayQATrendsModel());
        QVERIFY(trends);
        std::unique_ptr<DisplayUniformitySelectModel> select(factory.displayUniformitySelectModel());
        QCOMPARE(select->record(), &uniformity);
    }

    void referencePageStartsOnTheReferenceChart()
    {
        ReferencePage page;
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayQA, -1);
        // Set before the workflow is announced, because that announcement starts the loading of
        // the chart.
        page.view.standardModel()->setTargetColorProfilePath(IccFixtures::displayProfile(dir.path()));
        // Whatever the page held before, a new QA workflow returns it to the standard type.
        page.types()->setCurrentIndex(2);
        page.clearSeen();

        page.model.notifyWorkflowChanged();
        // The cursor is already set when the notification returns while the patches are still to
        // come, so the load continues in the event loop. QTRY_COMPARE keeps that loop running
        // until the 24 patches are there.
        QVERIFY(QGuiApplication::overrideCursor());
        QTRY_COMPARE(page.record.referencePatches.size(), 24);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(page.types()->currentIndex(), 0);
        // The standard's index is checked in the view and in the combo box, since the two must not
        // drift apart. Here the chart is entry 4, while after a display choice the list also holds
        // a further chart entry at 5.
        QCOMPARE(page.view.standardIndex(), 4);
        QCOMPARE(page.standards()->currentIndex(), 4);
        QCOMPARE(page.model.standardName(), QString::fromUtf8("Quorvane Swatchel\xC2\xAE Classic"));
        QCOMPARE(page.record.referenceName, page.view.standardModel()->patchSetName);
        QVERIFY(page.view.form()._referencesComboBox->isHidden());
        // Both QA workflows have their measurement step taken back, whichever is active, because a
        // new reference makes earlier measurements meaningless. The third check makes sure that no
        // signal turned the step green in between.
        QVERIFY(page.steps.contains(qMakePair(int(eWorkflowStep::DisplayQAMeasurement), false)));
        QVERIFY(page.steps.contains(qMakePair(int(eWorkflowStep::ProjectorQAMeasurement), false)));
        QVERIFY(!page.steps.contains(qMakePair(int(eWorkflowStep::DisplayQAMeasurement), true)));
        // Only the first two animated steps and their order are fixed; later ones are left open.
        QCOMPARE(page.animated.mid(0, 2), (QList<int>{26, 34}));
        // Announced once and with an empty name: the chart does not come from a reference file the
        // user picked.
        QCOMPARE(page.references, QStringList{QString()});
        QCOMPARE(page.metaInfo.last(), QString("24"));
    }

    // Emitting the chooser's signal takes the same path as a user's choice. Since the display has
    // no profile, the page must clear what it showed for an earlier one, disable its choices and
    // still prepare the list of standards.
    void referencePageDisplayChoice()
    {
        ReferencePage page;
        // A name left over from another display, so that the empty name checked below is the work
        // of the page.
        page.options.setName("Earlier profile");
        MultipleDisplaySelectorWidget* chooser = page.view.form().multipleDisplayWidget;
        DisplayInfo display;
        display.name = "Monitor A";
        display.displayId = 7;
        {
            ModalAnswer answer;
            emit chooser->displaySelected(display);
            QCOMPARE(answer.seen.size(), 1);
            QVERIFY(answer.seen.first().startsWith("No active profile was found"));
        }
        QCOMPARE(page.view.form().displayProfileLabel->text(), QString("(No active profile)"));
        QCOMPARE(page.view.form().displayQAReferenceTitleLabel->text(), QString());
        QCOMPARE(page.options.name(), QString());
        QVERIFY(!page.view.form()._standardWidget->isEnabled());
        QVERIFY(!page.view.form()._patchSetTypeWidget->isEnabled());
        // Five standards plus the chart entry, which is appended last and so has index 5.
        QCOMPARE(page.standards()->count(), 6);
        QCOMPARE(page.standards()->itemText(5), referenceChartEntry);
        QCOMPARE(page.references, QStringList{QString()});
        QVERIFY(page.steps.contains(qMakePair(int(eWorkflowStep::ProjectorQAMeasurement), false)));
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);

        // Another display adds no second reference-chart entry.
        display.name = "Monitor B";
        {
            // The list is not read here, but the missing-profile message comes up again and must
            // be answered for the test to go on.
            ModalAnswer answer;
            emit chooser->displaySelected(display);
        }
        // Still six: the entry is added per page and not per choice of display.
        QCOMPARE(page.standards()->count(), 6);
        QCOMPARE(page.standards()->findText(referenceChartEntry), 5);
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);

        // The same display again changes nothing and tells nobody.
        page.clearSeen();
        {
            // Neither a message nor a signal may come from a repeated choice, otherwise a second
            // click on the current display would undo finished steps.
            ModalAnswer answer;
            emit chooser->displaySelected(display);
            QCOMPARE(answer.seen, QStringList());
        }
        QCOMPARE(page.references, QStringList());
        QCOMPARE(page.steps.size(), 0);
    }

    // An industry standard activates the first of its references whose data
    // the workspace holds; one the user picks then loads or is refused.
    void referencePageStandardReferences_data()
    {
        // The column first is the reference the page activates by itself, chosen the one the user
        // then picks (empty for none), and active the one in force at the end. Paper is the L*a*b*
        // of that reference's white, which proves that the right data was loaded and not just the
        // right name.
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("standard");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QVector<double>>("paper");
        QTest::addColumn<QStringList>("warnings");
        // The list starts with FOGRA31L, for which the workspace has no data, so the page goes on
        // to FOGRA39L. That is why this name, and not the first entry, is expected to be
        // activated.
        const QString fogra39 = QStringLiteral("FOGRA39L");
        const QString gracol = QStringLiteral("GRACoL 2006 Coated 1");
        const QVector<double> fogra39Paper{95, 0, -2};
        const QStringList none;
        // The file's own message, then the page's.
        const QStringList refused{QStringLiteral("Could not open file: \n\n") + referencesFolder()
                                      + QStringLiteral("FOGRA31L.mxf"),
                                  QStringLiteral("Cannot accept data set.")};
        QTest::newRow("Media Wedge v3") << true << 1 << fogra39 << QString() << fogra39 << fogra39Paper << none;
        QTest::newRow("IT8.7-3 CMYK Visual") << true << 3 << fogra39 << QString() << fogra39 << fogra39Paper << none;
        QTest::newRow("IDEAlliance 2009") << true << 0 << gracol << QString() << gracol
                                          << QVector<double>{95, -0.02, -1.96} << none;
        QTest::newRow("IDEAlliance 2009, SWOP 3") << true << 0 << gracol << QStringLiteral("SWOP 2006 Coated 3")
                                                  << QStringLiteral("SWOP 2006 Coated 3") << QVector<double>{92.5, 0, 0}
                                                  << none;
        QTest::newRow("IDEAlliance 2009, SWOP 5") << true << 0 << gracol << QStringLiteral("SWOP 2006 Coated 5")
                                                  << QStringLiteral("SWOP 2006 Coated 5")
                                                  << QVector<double>{90.06, -0.01, 4.14} << none;
        QTest::newRow("Media Wedge v3, FOGRA40L") << true << 1 << fogra39 << QStringLiteral("FOGRA40L")
                                                  << QStringLiteral("FOGRA40L")
                                                  << QVector<double>{89.15, -0.02, 4.63} << none;
        // A name without data is refused; the reference activated before stays.
        QTest::newRow("Media Wedge v3, FOGRA31L") << true << 1 << fogra39 << QStringLiteral("FOGRA31L") << fogra39
                                                  << fogra39Paper << refused;
        // Without any data the first name is tried, as ever.
        QTest::newRow("Media Wedge v3, nothing installed") << false << 1 << QStringLiteral("FOGRA31L") << QString()
                                                           << QString() << QVector<double>() << refused;
    }

    void referencePageStandardReferences()
    {
        QFETCH(bool, installed);
        QFETCH(int, standard);
        QFETCH(QString, first);
        QFETCH(QString, chosen);
        QFETCH(QString, active);
        QFETCH(QVector<double>, paper);
        QFETCH(QStringList, warnings);
        installStandardReferences(installed);
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayQA, -1);
        ReferencePage page;
        page.view.standardModel()->setTargetColorProfilePath(IccFixtures::displayProfile(dir.path()));
        page.view.show();
        // The choices below are made with simulated input, which needs a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        // The display's profile passes: the page offers its choices.
        emit page.model.sgUpdateView(true);
        // The signal sent above is what the model emits after a passed profile check, so no
        // profile has to be installed. The load it starts must finish first, or its signals would
        // be mixed with those of the chosen standard.
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(page.standards()->isEnabled());
        page.clearSeen();

        // Lives to the end of the test, so it collects the messages of the automatic activation as
        // well as those of the user's pick.
        ModalAnswer answer;
        QVERIFY(PalimorTest::chooseTextFromList(page.standards(), page.standards()->itemText(standard)));
        // With data installed exactly one reference is announced, even if the page passed over
        // others without data. Without data nothing is announced, so the first message box is the
        // sign that the attempt is over.
        if (installed)
            QTRY_COMPARE(page.references, QStringList{first});
        else
            QTRY_VERIFY(!answer.seen.isEmpty());
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
        // The list keeps every name in its order; the activated one is shown.
        QCOMPARE(page.referenceList()->count(), standard % 2 ? 26 : 3);
        QCOMPARE(page.referenceList()->itemText(0), QString::fromLatin1(standard % 2 ? "FOGRA31L" : "GRACoL 2006 Coated 1"));
        // Holds without data too: the name that was tried remains shown although nothing was
        // loaded for it.
        QCOMPARE(page.referenceList()->currentText(), first);

        if (!chosen.isEmpty()) {
            QVERIFY(PalimorTest::chooseTextFromList(page.referenceList(), chosen));
            // A refused pick announces no reference, so the wait is for its message. The first box
            // ends the wait, and the full list is compared further down, after the second has had
            // time to come.
            if (warnings.isEmpty())
                QTRY_COMPARE(page.references.last(), chosen);
            else
                QTRY_VERIFY(!answer.seen.isEmpty());
            QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
        }
        // A moment for a box that would still come.
        QTest::qWait(300);
        // Compares texts, number and order, so a missing message and a surplus one both fail.
        QCOMPARE(answer.seen, warnings);
        // Nothing was activated, so there is no paper white to compare and the test ends here.
        if (!installed) {
            QCOMPARE(page.references, QStringList());
            return;
        }
        QCOMPARE(page.record.referenceName, active);
        QVERIFY(!page.record.referencePatches.isEmpty());
        // Read from the standard model, whose patches carry the CMYK targets needed to find the
        // white.
        const QVector<double> white = paperWhite(page.view.standardModel()->referencePatches());
        QCOMPARE(white.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(qAbs(white.at(i) - paper.at(i)) < 1e-6,
                     qPrintable(QStringLiteral("channel %1: %2").arg(i).arg(white.at(i))));
    }

    void referencePagePatchSources()
    {
        ReferencePage page;
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
        // Filled by hand so that the emptiness checked after the switch is an effect of the
        // switch.
        page.record.referencePatches = rgbPatches(3);

        // Spot colours with an empty source: an empty reference, the measurement steps undone.
        page.types()->setCurrentIndex(1);
        QVERIFY(page.record.referencePatches.isEmpty());
        QCOMPARE(page.model.patchSetType(), 1);
        QVERIFY(page.view.form()._standardWidget->isHidden());
        // The page of the stacked widget follows the type index, with 1 for spot colours.
        QCOMPARE(page.view.form()._stackWidget->currentIndex(), 1);
        QVERIFY(page.steps.contains(qMakePair(int(eWorkflowStep::DisplayQAMeasurement), false)));

        // Picture colours: their L*a*b* targets double as the reference's M2 measurements.
        Quvx::PatchList_t colours;
        for (int i = 0; i < 3; ++i) {
            Quvx::Patch patch;
            // Gives (30, 5, -10), (50, 4, -7) and (70, 3, -4), the values that must reappear as M2
            // measurements.
            patch.addTargetColor(new Quvx::LabColorValue(30.0 + 20 * i, 5.0 - i, -10.0 + 3 * i));
            colours.append(patch);
        }
        // Without an L*a*b* target there is nothing to copy into a measurement. The patch must
        // still stay in the reference, so the count is four and not three.
        Quvx::Patch noLab;
        noLab.addTargetColor(new Quvx::RgbColorValue(QVector<double>{10, 20, 30}));
        colours.append(noLab);
        page.types()->setCurrentIndex(2);
        // The type was switched beforehand, so the patches arrive while picture colours are the
        // active source and are passed on to the record at once.
        page.view.imageModel()->setPatches(colours, "Picture");
        QCOMPARE(page.record.referenceName, QString("Picture"));
        QCOMPARE(page.record.referencePatches.size(), 4);
        for (int i = 0; i < 3; ++i) {
            Quvx::MeasuredColorValue* measured = nullptr;
            QVERIFY(page.record.referencePatches.at(i).measuredColor(ILLUMINATION_M2, measured) && measured);
            Quvx::ColorValue* lab = nullptr;
            QVERIFY(measured->color().colorValue(kQuvColorSpace_Lab, lab) && lab);
            QCOMPARE(lab->coordinates(), (QVector<double>{30.0 + 20 * i, 5.0 - i, -10.0 + 3 * i}));
        }
        Quvx::MeasuredColorValue* none = nullptr;
        // Accepts a failed lookup as well as one that leaves the pointer null; either means there
        // is no M2 reading.
        QVERIFY(!page.record.referencePatches.at(3).measuredColor(ILLUMINATION_M2, none) || !none);
        QCOMPARE(page.metaInfo.last(), QString("4"));
    }

    void referencePageCustomFile()
    {
        ReferencePage page;
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
        page.view.customModel()->setTargetColorProfilePath(IccFixtures::displayProfile(dir.path()));
        // A measured reference to load, saved by a model of its own.
        DisplayQAReferenceInfo source;
        // A separate model and record write the file, so the page's own reference stays untouched
        // until the drop.
        DisplayQAReferenceModel writer(&source, nullptr);
        Quvx::PatchList_t measured = rgbPatches(6);
        measureLab(measured, {ILLUMINATION_M0, ILLUMINATION_M2});
        writer.setReferencePatches("Office", measured);
        const QString file = dir.filePath("office.mxf");
        QVERIFY(writer.saveReference(file));

        // Outside the QA workflows a dropped file is ignored.
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
        // Needs no ModalAnswer, since the drop must end before any dialog is opened.
        page.view.onMeasurementDropped(file);
        QCOMPARE(page.types()->count(), 3);
        QVERIFY(page.animated.isEmpty());

        WorkflowModel::setWorkflowType(eWorkflowType::ProjectorQA, -1);
        {
            // Yes lets the file be copied into the assets. That is why the asset view is rebuilt
            // once and the file then exists in the QA reference folder.
            ModalAnswer answer(QMessageBox::Yes);
            page.view.onMeasurementDropped(file);
            QCOMPARE(answer.seen.first(), QString("Would you like to copy this file to the Tintora Assets?"));
            QCOMPARE(answer.seen.last(), QString("ImportDeclareAndConvertDialog"));
        }
        QCOMPARE(page.assetRebuilds, 1);
        QVERIFY(QFile::exists(WorkspaceUtilities::displayQAReferenceMeasurementsFolder() + "office.mxf"));
        // The fourth type is created by the load and selected straight away, together with page 3
        // of the stacked widget.
        QCOMPARE(page.types()->count(), 4);
        QCOMPARE(page.types()->currentText(), QString("Custom"));
        QCOMPARE(page.view.form()._stackWidget->currentIndex(), 3);
        QVERIFY(page.view.form()._standardWidget->isHidden());
        QCOMPARE(page.record.referencePatches.size(), 6);
        // The record keeps the name without its extension, while the signal checked below carries
        // the full file name. The two must not be mixed up.
        QCOMPARE(page.record.referenceName, QString("office"));
        QCOMPARE(page.animated, (QList<int>{34, 35}));
        QVERIFY(page.steps.contains(qMakePair(int(eWorkflowStep::ProjectorQAReference), true)));
        // The order is the point: the reference step turns green and the measurement step is taken
        // back last, since no measurement belongs to the new reference yet.
        QCOMPARE(page.steps.last(), qMakePair(int(eWorkflowStep::ProjectorQAMeasurement), false));
        QCOMPARE(page.references.last(), QString("office.mxf"));

        // A second file while "Custom" is chosen adds no second entry.
        {
            // No declines the copy into the assets; the file is still loaded from where it lies.
            ModalAnswer answer(QMessageBox::No);
            page.view.onMeasurementDropped(file);
        }
        QCOMPARE(page.types()->count(), 4);

        // A file that is no measurement file: the custom view's message, nothing changes.
        const QString text = dir.filePath("notes.cgats");
        writeBytes(text, "not a reference");
        // Cleared after the good drops, so an empty list shows that the bad file announced
        // nothing. The six patches loaded before remain the reference.
        page.clearSeen();
        {
            ModalAnswer answer(QMessageBox::No);
            page.view.onMeasurementDropped(text);
            QVERIFY(answer.seen.contains("Invalid measurement file"));
        }
        QCOMPARE(page.references, QStringList());
        QCOMPARE(page.record.referencePatches.size(), 6);

        // Choosing another type removes "Custom".
        page.types()->setCurrentIndex(0);
        // The entry stands for the loaded file alone, so it goes as soon as another source takes
        // over and the list is back to its three fixed types.
        QCOMPARE(page.types()->count(), 3);
        QCOMPARE(page.types()->findText("Custom"), -1);
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void referencePageSaving()
    {
        ReferencePage page;
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayQA, -1);
        Quvx::PatchList_t targetsOnly = rgbPatches(4);
        page.model.setReferencePatches("Targets", targetsOnly);

        // Other steps open no dialog.
        {
            ModalAnswer answer;
            // Save and import are shared by several steps, and the step passed in decides whether
            // the page responds. An empty list means that not even a file dialog opened.
            page.view.onSaveButtonPressed(eWorkflowStep::DisplayQAMeasurement);
            page.view.onImportButtonPressed(eWorkflowStep::DisplayQAMeasurement);
            QCOMPARE(answer.seen, QStringList());
        }
        // A name without a base name writes nothing and shows nothing.
        const QString bare = dir.filePath(".mxf");
        {
            ModalAnswer answer;
            answerFileDialog(answer, bare);
            page.view.onSaveButtonPressed(eWorkflowStep::DisplayQAReference);
            // For ".mxf" the part before the first dot is empty. The dialog is the only thing
            // seen: the save is dropped without an error box.
            QCOMPARE(answer.seen, QStringList{"QFileDialog"});
        }
        QVERIFY(!QFile::exists(bare));
        QCOMPARE(page.assetRebuilds, 0);

        // A reference without measured colours cannot be saved.
        const QString path = dir.filePath("targets.mxf");
        {
            ModalAnswer answer;
            answerFileDialog(answer, path);
            // The workflow is display QA, but the projector's reference step is passed, and the
            // dialog opens all the same. The message after it comes from the model's refusal to
            // save targets without measurements.
            page.view.onSaveButtonPressed(eWorkflowStep::ProjectorQAReference);
            QCOMPARE(answer.seen, (QStringList{"QFileDialog", "Unable to save the reference data."}));
            QCOMPARE(answer.titles.last(), QString("Error"));
        }
        QVERIFY(!QFile::exists(path));

        Quvx::PatchList_t measured = rgbPatches(4);
        measureLab(measured, {ILLUMINATION_M0, ILLUMINATION_M2});
        page.model.setReferencePatches("Measured", measured);
        {
            ModalAnswer answer;
            answerFileDialog(answer, path);
            page.view.onSaveButtonPressed(eWorkflowStep::DisplayQAReference);
            QCOMPARE(answer.seen, QStringList{"QFileDialog"});
        }
        QVERIFY(QFileInfo(path).size() > 0);
        // One rebuild in total over the three attempts, so an attempt that wrote nothing does not
        // add to the count of the one that succeeded.
        QCOMPARE(page.assetRebuilds, 1);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // What the page saves, its Load button reads back as the same reference.
    void savedReferenceLoadsBack_data()
    {
        // The lists conditions and loadedAs run in parallel: the reading saved under entry k of
        // the first must come back under entry k of the second. In the emissive rows a value saved
        // as emissive is looked up as M2.
        QTest::addColumn<int>("workflow");
        QTest::addColumn<QList<int>>("conditions");
        // The condition each measured value comes back under: a measurement
        // file holds M0 and M2, a display's emissive reading is kept as M2.
        QTest::addColumn<QList<int>>("loadedAs");
        QTest::newRow("display QA, M2")
            << int(eWorkflowType::DisplayQA) << QList<int>{ILLUMINATION_M2} << QList<int>{ILLUMINATION_M2};
        QTest::newRow("display QA, M0 and M2") << int(eWorkflowType::DisplayQA)
                                               << QList<int>{ILLUMINATION_M0, ILLUMINATION_M2}
                                               << QList<int>{ILLUMINATION_M0, ILLUMINATION_M2};
        QTest::newRow("projector QA, M0 and M2") << int(eWorkflowType::ProjectorQA)
                                                 << QList<int>{ILLUMINATION_M0, ILLUMINATION_M2}
                                                 << QList<int>{ILLUMINATION_M0, ILLUMINATION_M2};
        QTest::newRow("display QA, emissive")
            << int(eWorkflowType::DisplayQA) << QList<int>{ILLUMINATION_EMISSIVE} << QList<int>{ILLUMINATION_M2};
        QTest::newRow("projector QA, emissive")
            << int(eWorkflowType::ProjectorQA) << QList<int>{ILLUMINATION_EMISSIVE} << QList<int>{ILLUMINATION_M2};
    }

    void savedReferenceLoadsBack()
    {
        QFETCH(int, workflow);
        QFETCH(QList<int>, conditions);
        QFETCH(QList<int>, loadedAs);
        // The test data holds plain integers, so the conditions are turned back into the enum
        // here.
        QList<eIlluminationMode> modes;
        for (int condition : conditions)
            modes << static_cast<eIlluminationMode>(condition);
        ReferencePage page;
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
        page.view.customModel()->setTargetColorProfilePath(IccFixtures::displayProfile(dir.path()));
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflow), -1);
        const bool projector = workflow == int(eWorkflowType::ProjectorQA);
        const eWorkflowStep step = projector ? eWorkflowStep::ProjectorQAReference : eWorkflowStep::DisplayQAReference;

        Quvx::PatchList_t measured = rgbPatches(5, 3);
        measureLab(measured, modes);
        page.model.setReferencePatches("Saved", measured);
        // The row's name becomes part of the file name, so a row cannot load a file that another
        // one saved.
        const QString path = dir.filePath(QStringLiteral("saved-%1.mxf").arg(QTest::currentDataTag()));
        {
            ModalAnswer answer;
            answerFileDialog(answer, path);
            page.view.onSaveButtonPressed(step);
            QCOMPARE(answer.seen, QStringList{"QFileDialog"});
        }
        QVERIFY(QFileInfo(path).size() > 0);
        // Saving leaves the page's reference as it was.
        for (const Quvx::Patch& patch : page.record.referencePatches)
            QCOMPARE(int(patch.measuredColors().size()), modes.size());

        // Another reference first, so the load has something to replace.
        page.types()->setCurrentIndex(1);
        // Switching to the empty spot colour source leaves 0 patches against the 5 saved. Without
        // this difference a load that did nothing would pass the checks below.
        QVERIFY(page.record.referencePatches.size() != measured.size());
        page.clearSeen();
        {
            // This answer serves two dialogs in a row: the file dialog gets the path, and the
            // question about copying into the assets gets a No.
            ModalAnswer answer(QMessageBox::No);
            answerFileDialog(answer, path);
            page.view.onImportButtonPressed(step);
            QCOMPARE(answer.seen.first(), QString("QFileDialog"));
            QVERIFY2(!answer.seen.contains("Invalid measurement file"), qPrintable(answer.seen.join(" | ")));
        }
        QCOMPARE(page.types()->currentText(), QString("Custom"));
        // Exactly one announcement, with the extension, whereas the record's name comes without
        // it.
        QCOMPARE(page.references, QStringList{QFileInfo(path).fileName()});
        QCOMPARE(page.record.referenceName, QFileInfo(path).baseName());
        QCOMPARE(page.record.referencePatches.size(), measured.size());
        // Compares patch by patch, which also proves that the order survives the file. In an
        // emissive row, patch 2 was saved as (50, 1, 0) and must be found under M2 with the same
        // three numbers.
        for (int i = 0; i < measured.size(); ++i) {
            for (int k = 0; k < modes.size(); ++k) {
                const auto back = static_cast<eIlluminationMode>(loadedAs.at(k));
                Quvx::MeasuredColorValue* saved = nullptr;
                Quvx::MeasuredColorValue* loaded = nullptr;
                QVERIFY(measured[i].measuredColor(modes.at(k), saved) && saved);
                // The message names patch and condition, since the loop alone would not tell which
                // reading is missing.
                QVERIFY2(page.record.referencePatches[i].measuredColor(back, loaded) && loaded,
                         qPrintable(QStringLiteral("patch %1, condition %2").arg(i).arg(int(back))));
                Quvx::ColorValue* savedValue = nullptr;
                Quvx::ColorValue* loadedValue = nullptr;
                QVERIFY(saved->color().colorValue(kQuvColorSpace_Lab, savedValue));
                QVERIFY(loaded->color().colorValue(kQuvColorSpace_Lab, loadedValue));
                Quvx::LabColorValue* savedLab = nullptr;
                Quvx::LabColorValue* loadedLab = nullptr;
                QVERIFY(savedValue->toLab(savedLab) && loadedValue->toLab(loadedLab));
                // Compared within 1e-3 and not for equality, because the values have been written
                // to a file and read back.
                for (int c = 0; c < 3; ++c)
                    QVERIFY2(qAbs(savedLab->coordinates().at(c) - loadedLab->coordinates().at(c)) < 1e-3,
                             qPrintable(QStringLiteral("patch %1 channel %2").arg(i).arg(c)));
            }
        }
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // A reference loaded from a saved file, judged against a display run of
    // the same colours: the QA comparison takes each side's own values.
    void loadedReferenceMatchesARunOfItsColours_data()
    {
        QTest::addColumn<int>("workflow");
        // The condition that data set B had before the load. It is set on purpose to what another
        // kind of reference would leave behind, to show that the load does not depend on it.
        QTest::addColumn<int>("earlier");
        // The earlier reference's condition on data set B: the reference
        // chart's readings are emissive, spot and picture colours M2.
        QTest::newRow("display QA after the reference chart") << int(eWorkflowType::DisplayQA) << int(ILLUMINATION_EMISSIVE);
        QTest::newRow("projector QA after the reference chart")
            << int(eWorkflowType::ProjectorQA) << int(ILLUMINATION_EMISSIVE);
        QTest::newRow("display QA after spot colours") << int(eWorkflowType::DisplayQA) << int(ILLUMINATION_M2);
    }

    void loadedReferenceMatchesARunOfItsColours()
    {
        QFETCH(int, workflow);
        QFETCH(int, earlier);
        ReferencePage page;
        // Works on the page's own record, so it sees the load without being told by the test.
        // Declared after the page, it is also destroyed before the record it points to.
        DataAnalysisModel analysis(nullptr, nullptr, nullptr, &page.record);
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
        page.view.customModel()->setTargetColorProfilePath(IccFixtures::displayProfile(dir.path()));
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflow), -1);
        const eWorkflowStep step = workflow == int(eWorkflowType::ProjectorQA) ? eWorkflowStep::ProjectorQAReference
                                                                              : eWorkflowStep::DisplayQAReference;
        // The condition an earlier reference left on data set B.
        analysis.setSelectedMeasurementCondition(2, earlier);

        // The colours carry emissive readings only, as a display run would. After the trip through
        // the file the reference holds them as M2, so the two sides of the comparison no longer
        // share a condition.
        Quvx::PatchList_t colours = rgbPatches(5, 7);
        measureLab(colours, {ILLUMINATION_EMISSIVE});
        page.model.setReferencePatches("Run colours", colours);
        const QString path = dir.filePath(QStringLiteral("run-%1.mxf").arg(QTest::currentDataTag()));
        {
            ModalAnswer answer;
            answerFileDialog(answer, path);
            page.view.onSaveButtonPressed(step);
        }
        {
            // A second ModalAnswer for the import: it has to pick the same path again and decline
            // the copy into the assets.
            ModalAnswer answer(QMessageBox::No);
            answerFileDialog(answer, path);
            page.view.onImportButtonPressed(step);
        }
        QCOMPARE(page.types()->currentText(), QString("Custom"));
        QCOMPARE(page.record.referencePatches.size(), colours.size());

        // The run measured the same colours on the display.
        page.record.displayMeasurements = rgbPatches(5, 7);
        // The run gets the same numbers under the emissive condition. Read under one common
        // condition, one of the two sides would lack its reading.
        measureLab(page.record.displayMeasurements, {ILLUMINATION_EMISSIVE});
        DisplayQAMeasurementModel run(&page.record, &page.options);
        // Reports the run as finished on the shared record before the converters are asked for
        // values.
        run.onMeasurementsDone(true);

        // Converter 1 reads the display's measurements and converter 2 the reference, called data
        // set B above. Both are held by reference, so they stay the model's own objects with the
        // conditions selected there.
        LabDataMapper& measured = analysis.getLabConverter(1);
        LabDataMapper& reference = analysis.getLabConverter(2);
        for (int i = 0; i < colours.size(); ++i) {
            const Quvx::Patch& ran = page.record.displayMeasurements.at(i);
            const Quvx::Patch& ref = page.record.referencePatches.at(i);
            // Channels 0, 1 and 2 fill L, a and b in the order in which the lcms2 struct declares
            // them.
            const cmsCIELab a{measured.value(0, ran), measured.value(1, ran), measured.value(2, ran)};
            const cmsCIELab b{reference.value(0, ref), reference.value(1, ref), reference.value(2, ref)};
            // The three ones are the neutral weights for lightness, chroma and hue. Patch 4 is
            // (80, -1, 4) on both sides, so its difference should be zero up to rounding; a
            // reading taken under the wrong condition would show up far above the limit.
            const double difference = cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
            QVERIFY2(difference < 1e-3, qPrintable(QStringLiteral("patch %1: dE00 %2 (run %3, reference %4)")
                                                        .arg(i)
                                                        .arg(difference)
                                                        .arg(a.L)
                                                        .arg(b.L)));
        }
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

// The class with Q_OBJECT is defined in a source file, so the output of moc is included below it,
// where the full definition is already known.
PALIMOR_TEST_MAIN(tst_DisplayQAReferenceModel)
#include "tst_DisplayQAReferenceModel.moc"
