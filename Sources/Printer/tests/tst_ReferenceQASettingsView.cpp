/*
 * Exercises the printer QA reference page from end to end: choosing, importing or dropping a
 * reference measurement, checking it against the control wedge, and showing its labels and
 * swatches. A test builds a Page, whose two models and view work on one PrinterQAInfo, writes CxF
 * files with writeReference, then acts on the widgets or calls the view's slots. Results are read
 * from the labels, the combo, the chart scene and the spied signals. Most tests keep a ModalAnswer
 * alive around the action, since its `seen` list is how they check which boxes opened. The
 * workspace reference folder is shared by the tests and is emptied before each one.
 */
#include "AppLayout.h"
#include "ColorChart.h"
#include "ColorChartView.h"
#include "ColorSample.h"
#include "MeasurementDocumentFixtures.h"
#include "Cxf3MeasurementFile.h"
#include "DataAnalysisModel.h"
#include "DeviceWait.h"
#include "IlluminationConditionWidget.h"
#include "MeasurementDetailsStyle.h"
#include "ModalAnswer.h"
#include "PageChecks.h"
#include "PrinterQAInfo.h"
#include "PrintingNames.h"
#include "ReferenceQASettingsModel.h"
#include "ReferenceQASettingsView.h"
#include "TestEnvironment.h"
#include "WidgetInput.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Compared word for word with the last box seen when a reference lacks a wedge colour, so it has
// to change together with the page's text.
const QString wedgeWarning =
    QStringLiteral("The selected reference file does not include all colors found in the selected control wedge.");

// Callers append a bare file name to the result, so the folder path has to end with a separator.
QString referenceFolder()
{
    return WorkspaceUtilities::referenceMeasurementsFolder(1);
}

// Removes plain files and leaves subfolders alone. The reference combo lists what lies in this
// folder, so a leftover file would add an entry and also keep the empty-folder warning from
// appearing.
void emptyReferenceFolder()
{
    QDir folder(referenceFolder());
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
}

// The printer QA reference page on a wedge, with the data analysis the
// reference loader hands the reference to.
struct Page
{
    // Declaration order matters. The models take the addresses of these three structures and the
    // view takes the model's, so the data has to be built first and destroyed last.
    PrinterQAInfo qa;
    TestChartInfo shared;
    TestChartInfo measured;
    ReferenceQASettingsModel model{nullptr, &shared, &qa};
    DataAnalysisModel analysis{nullptr, &measured, &qa, nullptr};
    ReferenceQASettingsView view{&model, nullptr};
    // Declared after the view it listens to, and still in place before the constructor body sets
    // up the wedge. Signals caused by that setup are therefore recorded too; a test that wants
    // just its own clears the spy first.
    QSignalSpy green{&view, &ReferenceQASettingsView::sgWorkflowStepSetGreen};

    explicit Page(int wedgeType = 0) { model.setUpControlWedge(wedgeType, false); }

    // Reads the second signal argument of the latest emission. A page that has emitted nothing
    // counts as not green.
    bool lastGreen() const { return !green.isEmpty() && green.last().at(1).toBool(); }
    // The order is printer, printer type, paper, paper type. Tests compare the whole list at once,
    // either with the values of writeReference or with four times "N/A".
    QStringList infoLabels() const
    {
        return {view.lblPrinterInformation->text(), view.lblPrinterType->text(), view.lblPaperInformation->text(),
                view.lblPaperType->text()};
    }
};

// A measured reference of the wedge's targets less the first `drop`, plus
// `extra` colours no wedge uses, printed on a named printer and paper and
// read under the given conditions.
bool writeReference(ReferenceQASettingsModel& model, const QString& path, int drop = 0, int extra = 0,
                    const QList<eIlluminationMode>& conditions = {ILLUMINATION_M1})
{
    // mid() returns a new list, so the model's own wedge chart is not changed. A drop of 1 leaves
    // out the first wedge colour, which is enough to make the reference incomplete.
    Quvx::PatchList_t patches = model.wedgeChart().patchesRef().mid(drop);
    for (int i = 0; i < extra; ++i) {
        Quvx::Patch patch;
        // The first component grows with i, so the extra colours also differ from one another: six
        // extras run from 1.5 to 6.5.
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{1.5 + i, 2.5, 3.5, 4.5}));
        patches << patch;
    }
    // Numbering starts over after patches were dropped or added, so it has no holes. The index
    // counts from 0, the sample id and name from 1: the third patch gets index 2, id 3 and name
    // "3".
    for (int i = 0; i < patches.size(); ++i) {
        patches[i].index = i;
        patches[i].location.sampleId = i + 1;
        patches[i].location.sampleName = QString::number(i + 1);
    }
    // The last argument differs from one condition to the next, and all conditions are added to
    // the same patches, so one file can hold several readings of each patch.
    for (eIlluminationMode condition : conditions)
        CxfTest::measureSpectral(patches, condition, 2 + int(condition));
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setPatches(patches, QStringLiteral("All"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
    // The tests look for these names in the page's labels, and turn the types 1 and 2 below into
    // text through PrinterTypes. A change here has to be made there as well.
    chart.printerName = QStringLiteral("Proofer 7");
    chart.paper = QStringLiteral("Semimatte 250");
    chart.printerType = 1;
    chart.paperType = 2;
    return CxfTest::writeMeasurementDocument(path, CxfVersion1_1, chart);
}

// The picture of a resource, in one pixel format for comparing.
QImage iconImage(const QString& resource)
{
    // Both sides of a comparison need the same pixel format for equal pictures to compare equal. A
    // resource that cannot be loaded gives a null image.
    return QImage(resource).convertToFormat(QImage::Format_ARGB32);
}

// Notes, for each message box that opens, whether a widget is visible then.
class ShownBoxes : public QObject
{
public:
    // The watched widget is not owned and has to live as long as this object, because each box
    // that opens reads it.
    explicit ShownBoxes(QWidget* watched)
        : m_watched(watched)
    {
        // Installed on the application object, the filter sees events for all widgets, so boxes
        // are noticed without knowing who opens them.
        qApp->installEventFilter(this);
    }
    ~ShownBoxes() override { qApp->removeEventFilter(this); }

    // One entry for each box shown, in order of appearance.
    QList<bool> besideVisible;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(object))
            besideVisible << m_watched->isVisible();
        // Events are observed and passed on; returning true would swallow them and the boxes would
        // not be shown properly.
        return false;
    }

private:
    QWidget* m_watched;
};

// Builds the expected content of ModalAnswer::seen or of the info labels; a count of 0 gives an
// empty list.
QStringList repeated(int count, const QString& text)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

// The rectangle the swatches cover, their borders left out.
QRect swatchBounds(const ColorChart* scene)
{
    // Starts as a null rectangle, which a union ignores, so the first swatch sets the bounds. A
    // scene without swatches yields a null rectangle.
    QRectF bounds;
    for (QGraphicsItem* item : scene->items()) {
        if (auto* sample = dynamic_cast<ColorSample*>(item))
            bounds |= QRectF(sample->pos(), QSizeF(sample->size(), sample->size()));
    }
    return bounds.toRect();
}

// Counts the swatches in the scene. With `matched` given, it also counts those that both display
// their match state and are matched, resetting the caller's number first.
int swatchCount(const ColorChart* scene, int* matched = nullptr)
{
    int count = 0;
    if (matched)
        *matched = 0;
    for (QGraphicsItem* item : scene->items()) {
        auto* sample = dynamic_cast<ColorSample*>(item);
        // The scene may hold items of other kinds, which are not counted.
        if (!sample)
            continue;
        ++count;
        if (matched && sample->matchDisplay() && sample->matched())
            ++*matched;
    }
    return count;
}

}

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. initTestCase runs once before all of them, init before every test and every
// row.
class tst_ReferenceQASettingsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The resources are registered before any page or iconImage asks for a ":/" path.
        Q_INIT_RESOURCE(palimor);
        // Set before the first test runs, so that no page is built with the real application
        // folder.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        QVERIFY(m_outside.isValid());
    }

    // Runs between data rows too, so a file copied into the workspace by one row cannot influence
    // the next. Files in m_outside are not touched.
    void init() { emptyReferenceFolder(); }

    void anEmptyFolderWarnsEachTimeThePageShows()
    {
        Page page;
        ModalAnswer answer;
        // Both shows happen before any event is processed, so two warnings have to arrive later:
        // the second show must not replace or cancel the first one's.
        page.view.show();
        page.view.hide();
        page.view.show();
        QVERIFY(PalimorTest::pumpUntil([&] { return answer.seen.size() >= 2; }, 5000));
        QCOMPARE(answer.seen, repeated(2, QStringLiteral("No Reference measurements available")));
        // Without files the combo lacks even its "Select..." entry.
        QCOMPARE(page.view._referenceMeasurementComboBox->count(), 0);
        // Shown twice, the page answers the model's update once.
        emit page.model.sgUpdateView();
        // Checked without pumping events, so the box has to open during the emit itself. If the
        // second show had connected the signal again, there would be four entries instead of
        // three.
        QCOMPARE(answer.seen.size(), 3);
    }

    // A window holding the page, hidden and shown again: the warning opens
    // once the whole window is shown, not from inside the page's show, and
    // comes again each time.
    void theWarningWaitsForTheWholeWindow()
    {
        // The window outlives the page, which leaves it when destroyed.
        QWidget window;
        Page page;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&page.view);
        // Added after the page, so the window shows it later than the page. A box opened from
        // inside the page's own show would find this label still hidden.
        auto* beside = new QLabel(QStringLiteral("beside"), &window);
        layout->addWidget(beside);
        ShownBoxes boxes(beside);
        ModalAnswer answer;
        // `seen` and `besideVisible` keep growing over both rounds, so round 2 expects two entries
        // in each.
        for (int shown = 1; shown <= 2; ++shown) {
            window.show();
            QVERIFY(PalimorTest::pumpUntil([&] { return answer.seen.size() >= shown; }, 5000));
            QCOMPARE(answer.seen, repeated(shown, QStringLiteral("No Reference measurements available")));
            QCOMPARE(boxes.besideVisible.size(), shown);
            QVERIFY(!boxes.besideVisible.contains(false));
            window.hide();
        }
    }

    void aLoadedReferenceIsShownAgainstTheWedge()
    {
        Page page;
        const QString path = referenceFolder() + QStringLiteral("ref.mxf");
        QVERIFY(writeReference(page.model, path, 0, 6));
        ModalAnswer answer;
        page.view.show();
        QCOMPARE(page.view._referenceMeasurementComboBox->itemText(0), QStringLiteral("Select..."));
        // The spies start after the page is shown, so they count what the selections below cause
        // and nothing from the show.
        QSignalSpy selected(&page.view, &ReferenceQASettingsView::sgReferenceFileSelected);
        QSignalSpy animate(&page.view, &ReferenceQASettingsView::sgAnimateUpdate);
        page.view._referenceMeasurementComboBox->setCurrentIndex(0);
        // The "Select..." entry is not a file, so picking it must not announce one.
        QCOMPARE(selected.count(), 0);
        page.view._referenceMeasurementComboBox->setCurrentText(QStringLiteral("ref.mxf"));
        QCOMPARE(answer.seen, QStringList());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toString(), QStringLiteral("ref.mxf"));
        QVERIFY(page.lastGreen());
        QCOMPARE(animate.count(), 1);
        QCOMPARE(page.view.currentReferenceFile(), QStringLiteral("ref.mxf"));
        QCOMPARE(page.view._referenceMeasurementComboBox->currentText(), QStringLiteral("ref.mxf"));
        PrinterTypes names;
        // The type texts are looked up with 1 and 2, the values writeReference stored in the file.
        QCOMPARE(page.infoLabels(), (QStringList{QStringLiteral("Proofer 7"), names.printingProcessNames().value(1),
                                                 QStringLiteral("Semimatte 250"), names.paperTypeNames().value(2)}));
        QCOMPARE(page.view.lblAnalysisCriteria->text(), QStringLiteral("IDEAlliance"));
        QCOMPARE(page.qa.referenceFileName, QStringLiteral("ref.mxf"));
        // The 54 wedge colours opaque, the 6 others faded, in 8 columns of 1250.
        int matched = 0;
        QCOMPARE(swatchCount(page.view.scene(), &matched), 60);
        QCOMPARE(matched, 54);
        // 60 swatches in 8 columns need 8 rows, the last holding 4, so the covered area is a
        // square of 10000 a side.
        QCOMPARE(swatchBounds(page.view.scene()), QRect(0, 0, 8 * 1250, 8 * 1250));
    }

    void aNewConditionKeepsTheChosenReference_data()
    {
        QTest::addColumn<bool>("imported");
        QTest::newRow("chosen from the list") << false;
        QTest::newRow("loaded with the import button") << true;
    }

    // The reference read under another of its conditions stays the chosen
    // one: the combo keeps showing it, and it is still the page's reference.
    void aNewConditionKeepsTheChosenReference()
    {
        QFETCH(bool, imported);
        Page page;
        const QList<eIlluminationMode> conditions{ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2};
        // A second file in the folder gives the combo another entry to fall back on, so a lost
        // selection would show up as a different text.
        QVERIFY(writeReference(page.model, referenceFolder() + QStringLiteral("other.mxf"), 0, 0, conditions));
        const QString chosen = imported ? m_outside.filePath(QStringLiteral("three.mxf"))
                                        : referenceFolder() + QStringLiteral("three.mxf");
        QVERIFY(writeReference(page.model, chosen, 0, 0, conditions));
        ModalAnswer answer;
        // Runs for each dialog that opens. For the file dialog it picks the chosen file; other
        // dialogs are left as they are.
        answer.onDialog = [&chosen](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectFile(chosen);
                // QFileDialog declares accept() protected while it is public in QDialog. The call
                // through the base class compiles and, being virtual, still runs the file dialog's
                // version.
                static_cast<QDialog*>(files)->accept();
            }
        };
        page.view.resize(1100, 700);
        page.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        QComboBox* references = page.view._referenceMeasurementComboBox;
        if (imported)
            page.view.onImportButtonPressed(eWorkflowStep::PrinterQAReference);
        else
            QVERIFY(PalimorTest::chooseTextFromList(references, QStringLiteral("three.mxf")));
        // On failure the boxes seen so far are printed, which tells why the reference was turned
        // down.
        QVERIFY2(page.lastGreen(), qPrintable(answer.seen.join('|')));
        QCOMPARE(references->currentText(), QStringLiteral("three.mxf"));
        // Created after the reference was loaded, so the count of 0 checked later means that
        // changing the condition announces no new file.
        QSignalSpy selected(&page.view, &ReferenceQASettingsView::sgReferenceFileSelected);

        auto* condition = page.view.illumWidget->findChild<QComboBox*>(QStringLiteral("_dualConditionCbx"));
        QVERIFY(condition && condition->isVisible());
        // The enum's number serves both as the choice made in the combo and as the condition
        // expected from the model, so the test relies on the two sharing one numbering.
        for (eIlluminationMode mode : {ILLUMINATION_M2, ILLUMINATION_M0}) {
            QVERIFY(PalimorTest::chooseByKeys(condition, int(mode)));
            QCOMPARE(page.model.selectedReferenceCondition(), int(mode));
            QCOMPARE(references->currentText(), QStringLiteral("three.mxf"));
            QCOMPARE(page.view.currentReferenceFile(), QStringLiteral("three.mxf"));
            QVERIFY(page.lastGreen());
        }
        // Nothing was loaded again; shown anew, the page still shows it.
        QCOMPARE(selected.count(), 0);
        // Showing the page again must restore the chosen entry instead of going back to
        // "Select...".
        page.view.hide();
        page.view.show();
        QCOMPARE(references->currentText(), QStringLiteral("three.mxf"));
        QCOMPARE(page.qa.referenceFileName, QStringLiteral("three.mxf"));
    }

    void aConditionMismatchShowsItsWarningWhole_data()
    {
        // Neither row contains M1, the condition the wedge is read under, so both lead to the
        // mismatch dialog.
        QTest::addColumn<QList<int>>("read");
        QTest::newRow("reference read under M0") << QList<int>{int(ILLUMINATION_M0)};
        QTest::newRow("reference read under M0 and M2") << QList<int>{int(ILLUMINATION_M0), int(ILLUMINATION_M2)};
    }

    // A wedge read under M1 and a reference without M1 chosen from the list,
    // the mismatch dialog confirmed: in the program's look, the page's
    // conditions section shows the mismatch warning whole.
    void aConditionMismatchShowsItsWarningWhole()
    {
        QFETCH(QList<int>, read);
        // Loaded before the page is built, because the text sizes and margins that decide whether
        // a label is cut come from this style.
        PalimorTest::ProgramStyleSheet look;
        QVERIFY(look.loaded);
        Page page;
        QList<eIlluminationMode> conditions;
        for (int condition : read)
            conditions << static_cast<eIlluminationMode>(condition);
        QVERIFY(writeReference(page.model, referenceFolder() + QStringLiteral("paper.mxf"), 0, 0, conditions));
        // Supplies the wedge's side of the mismatch: M1 is its one available condition and also
        // its measurement condition. It has to exist before the reference is chosen.
        std::unique_ptr<WorkFlow> workflow(WorkFlow::createInstance(eWorkflowType::PrinterQA));
        Quvx::IlluminationModeList wedge;
        wedge << ILLUMINATION_M1;
        workflow->setIlluminationModes(0, wedge);
        workflow->setMeasurementCondition(0, ILLUMINATION_M1);
        page.view.resize(1280, 650);
        page.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        {
            // The block limits the automatic answering to the selection; the checks after it run
            // without it.
            ModalAnswer answer;
            QVERIFY(PalimorTest::chooseTextFromList(page.view._referenceMeasurementComboBox, QStringLiteral("paper.mxf")));
            // Gives a second dialog time to appear, so that the exact comparison below would
            // notice it.
            QTest::qWait(50);
            QCOMPARE(answer.seen, QStringList{QStringLiteral("ResolveMismatchDialog")});
        }
        QVERIFY(page.lastGreen());
        // Lets pending layout work finish before widget geometry is judged.
        QCoreApplication::processEvents();
        auto* warning = page.view.illumWidget->findChild<QLabel*>(QStringLiteral("illuminationReasonLbl"));
        QVERIFY(warning && warning->isVisible());
        QVERIFY(warning->text().contains(QStringLiteral("Optical Brightening Agents")));
        // An empty list means nothing is cut; otherwise the entries are printed as the failure
        // message.
        const QStringList cut = PalimorTest::cutWidgets(&page.view, &page.view);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void droppedFiles_data()
    {
        // The content column has two special values: empty means a valid reference is written
        // under that name, and "-" means no file is created at all. Other bytes are written as
        // they are. An empty warning marks a row that must load, and %1 in a warning stands for
        // the dropped path.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("slashLess");
        QTest::addColumn<QString>("warning");
        QTest::newRow("upper-case extension") << "Upper.MXF" << QByteArray() << false << QString();
        QTest::newRow("path without leading slash") << "plain.mxf" << QByteArray() << true << QString();
        QTest::newRow("text file") << "ref.txt" << QByteArray("CGATS.17\n") << false << "Invalid measurement file";
        QTest::newRow("missing") << "gone.mxf" << QByteArray("-") << false << "Unable to open %1 file";
        // The CxF reader refuses these itself and cancels the load.
        QTest::newRow("not CxF") << "broken.mxf" << QByteArray("<html>no</html>") << false
                                 << "Error reading CxF version information: \n\n%1";
        QTest::newRow("truncated") << "cut.mxf" << QByteArray("<?xml version=\"1.0\"?><cc:CxF") << false
                                   << "Error reading CxF version information: \n\n%1";
    }

    void droppedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, slashLess);
        QFETCH(QString, warning);
        Page page;
        // Forgets what building the page emitted, so lastGreen() speaks for the drop alone.
        page.green.clear();
        QString path = m_outside.filePath(name);
        if (content.isEmpty()) {
            QVERIFY(writeReference(page.model, path));
        } else if (content != "-") {
            QFile file(path);
            // The file is closed when this block ends, so the content is on disk before the page
            // reads it.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Declines every offer to copy the file into the workspace.
        ModalAnswer answer(QMessageBox::No);
        // Cutting one character turns "/tmp/x/plain.mxf" into "tmp/x/plain.mxf", a path that has
        // lost its leading slash.
        page.view.onMeasurementDropped(slashLess ? path.mid(1) : path);
        // The busy cursor has to be gone after success and after every kind of refusal.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!QFileInfo::exists(referenceFolder() + name));
        if (warning.isEmpty()) {
            // At least the offer to copy must have been made, and the last box must not be the
            // refusal of an invalid file.
            QVERIFY2(!answer.seen.isEmpty() && !answer.seen.last().contains(QLatin1String("Invalid")),
                     qPrintable(answer.seen.join('|')));
            QVERIFY(page.lastGreen());
            // The page reports the bare file name with its case kept, even though the file was not
            // copied into the workspace.
            QCOMPARE(page.view.currentReferenceFile(), name);
            return;
        }
        QCOMPARE(answer.seen.last(), warning.contains(QLatin1String("%1")) ? warning.arg(path) : warning);
        // A text file is refused before any copy is offered.
        if (name.endsWith(QLatin1String(".txt")) || content == "-")
            QCOMPARE(answer.seen.size(), 1);
        // A refused file leaves the page as if no reference were chosen: not green, all four
        // labels at "N/A" and no current file.
        QVERIFY(!page.lastGreen());
        QCOMPARE(page.infoLabels(), repeated(4, QStringLiteral("N/A")));
        QVERIFY(page.view.currentReferenceFile().isEmpty());
    }

    void aReferenceMissingAWedgeColourResetsThePage()
    {
        Page page;
        const QString good = referenceFolder() + QStringLiteral("good.mxf");
        QVERIFY(writeReference(page.model, good));
        const QString lacking = m_outside.filePath(QStringLiteral("lacking.mxf"));
        // Drops the first wedge colour, so every other colour is present and one gap alone must be
        // enough for refusal.
        QVERIFY(writeReference(page.model, lacking, 1));
        ModalAnswer answer(QMessageBox::Yes);
        page.view.show();
        // A good reference is loaded first; without it the labels and the combo would have nothing
        // to be reset from.
        page.view.onMeasurementDropped(good);
        QVERIFY(page.lastGreen());
        page.view.onMeasurementDropped(lacking);
        QCOMPARE(answer.seen.last(), wedgeWarning);
        QVERIFY(!page.lastGreen());
        QCOMPARE(page.infoLabels(), repeated(4, QStringLiteral("N/A")));
        QCOMPARE(page.view._referenceMeasurementComboBox->currentText(), QStringLiteral("Select..."));
        QVERIFY(page.view.currentReferenceFile().isEmpty());
        // The copy offered before the file was read stays in the workspace.
        QVERIFY(QFileInfo::exists(referenceFolder() + QStringLiteral("lacking.mxf")));
    }

    // The model lets the reference go (a measured wedge of another type, or a
    // QA document without one): the page shows none, nothing of the one before.
    void aReferenceTheModelLetsGoLeavesNothingShown_data()
    {
        QTest::addColumn<bool>("document");
        QTest::newRow("a wedge of another type") << false;
        QTest::newRow("a document without a reference") << true;
    }
    void aReferenceTheModelLetsGoLeavesNothingShown()
    {
        QFETCH(bool, document);
        Page page;
        // As the main window connects them.
        QObject::connect(&page.model, &ReferenceQASettingsModel::sgReferenceChartNameChanged, &page.view,
                         &ReferenceQASettingsView::onReferenceChartNameChanged);
        const QString path = referenceFolder() + QStringLiteral("ref.mxf");
        QVERIFY(writeReference(page.model, path));
        ModalAnswer answer;
        page.view.show();
        page.view._referenceMeasurementComboBox->setCurrentText(QStringLiteral("ref.mxf"));
        QCOMPARE(page.infoLabels().first(), QStringLiteral("Proofer 7"));
        // Makes sure there were swatches to begin with, so the count of 0 further down shows that
        // they were removed.
        QVERIFY(swatchCount(page.view.scene()) > 0);
        if (document) {
            // Imitates a QA document that has wedge type 0 and its patches but no reference, then
            // tells the model that the data changed.
            page.qa.reset();
            page.qa.controlWedgeType = 0;
            page.qa.controlWedgePatches = page.model.wedgeChart().patchesRef();
            page.model.onPrinterQAInfoChanged();
        } else {
            // The page was set up with wedge type 0, so measured patches of type 8 no longer fit
            // the loaded reference.
            Quvx::PatchList_t mediaWedge = page.model.wedgeTargets(8);
            page.model.onControlWedgeMeasurementDropped(8, mediaWedge);
        }
        QVERIFY(page.qa.referenceFileName.isEmpty());
        QCOMPARE(page.view._referenceMeasurementComboBox->currentText(), QStringLiteral("Select..."));
        QCOMPARE(page.infoLabels(), repeated(4, QStringLiteral("N/A")));
        QCOMPARE(swatchCount(page.view.scene()), 0);
        // Letting the reference go is silent; no box may open.
        QCOMPARE(answer.seen, QStringList());
    }

    void swatchLayout_data()
    {
        QTest::addColumn<int>("patches");
        QTest::addColumn<int>("withoutTarget");
        QTest::addColumn<QRect>("bounds");
        // Ten patches in 4 columns fill rows of 4, 4 and 2, giving 10000 by 7500. With one of them
        // left out, 4, 4 and 1 still need three rows, so the third case expects the same bounds.
        QTest::newRow("10 in rows of 4") << 10 << -1 << QRect(0, 0, 4 * 2500, 3 * 2500);
        QTest::newRow("one patch") << 1 << -1 << QRect(0, 0, 5000, 5000);
        QTest::newRow("a patch without target leaves no gap") << 10 << 2 << QRect(0, 0, 4 * 2500, 3 * 2500);
    }

    void swatchLayout()
    {
        QFETCH(int, patches);
        QFETCH(int, withoutTarget);
        QFETCH(QRect, bounds);
        Page page;
        Quvx::PatchList_t reference = CxfTest::cmykPatches(patches);
        if (withoutTarget >= 0)
            reference[withoutTarget] = Quvx::Patch();
        // Puts the patches straight into the QA data and asks the view to redraw, so the layout is
        // tested without a file or a wedge check.
        page.qa.referencePatches = reference;
        page.view.onResetReferenceChart();
        const int drawn = patches - (withoutTarget >= 0 ? 1 : 0);
        QCOMPARE(swatchCount(page.view.scene()), drawn);
        QCOMPARE(swatchBounds(page.view.scene()), bounds);
        // The last swatch sits right after the one before it.
        QList<QPoint> cells;
        for (QGraphicsItem* item : page.view.scene()->items())
            cells << item->pos().toPoint();
        // The cell size comes from the expected width: 10000 / 4 = 2500, or the full 5000 for a
        // single patch.
        const int cell = bounds.width() / (patches == 1 ? 1 : 4);
        // Cells fill row by row: swatch 8 belongs in column 0 of row 2, at (0, 5000). If the patch
        // without target kept its place, the cell for i = 2 would be missing.
        for (int i = 0; i < drawn; ++i)
            QVERIFY(cells.contains(QPoint(i % 4 * cell, i / 4 * cell)));
    }

    void theMethodFollowsTheWedgeType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("method");
        QTest::newRow("IDEAlliance") << 0 << "IDEAlliance";
        QTest::newRow("control strip") << 12 << "Japan Color Control Strip";
        QTest::newRow("proof chart") << 15 << "Japan Color Proof Equip/Operation Coated";
        QTest::newRow("Media Wedge") << 4 << "ISO 12647-7";
        // -1 is no wedge type but a marker: the page is set up with type 0 and its QA data is then
        // reset.
        QTest::newRow("none") << -1 << "ISO 12647-7";
    }

    void theMethodFollowsTheWedgeType()
    {
        QFETCH(int, type);
        QFETCH(QString, method);
        Page page(type < 0 ? 0 : type);
        if (type < 0)
            page.qa.reset();
        // With a file in the folder the empty-folder warning does not come up; this test has no
        // ModalAnswer to close it.
        QVERIFY(writeReference(page.model, referenceFolder() + QStringLiteral("any.mxf")));
        page.view.show();
        QCOMPARE(page.view.lblAnalysisCriteria->text(), method);
    }

    // The control column carries the look the scanner pages' columns have.
    void theControlColumnHasTheMeasurementDetailsLook()
    {
        Page page;
        QCOMPARE(page.view._controlWidget->styleSheet(), measurementDetailsStyleSheet());
    }

    void expandersShowTheClosedArrowWhileOpen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("reference") << "_referenceDataButton";
        QTest::newRow("measurement conditions") << "btnMeasurementConditions";
        QTest::newRow("test criteria") << "_analysisCriteriaBtn";
    }

    void expandersShowTheClosedArrowWhileOpen()
    {
        QFETCH(QString, button);
        Page page;
        auto* expander = page.view.findChild<QPushButton*>(button);
        QVERIFY(expander);
        QVERIFY(expander->isCheckable());
        // The sections start open, so checked means open.
        QVERIFY(expander->isChecked());
        const QImage closed = iconImage(QStringLiteral(":/Expert close.png"));
        const QImage open = iconImage(QStringLiteral(":/Expert open.png"));
        // Two equal images, including two that failed to load, would make the icon checks below
        // pass without proving anything.
        QVERIFY(closed != open);
        const QSize size = closed.size();
        // The checked state, icon state On, carries the "close" picture and the unchecked state
        // the "open" one. Asking for the picture's own size avoids scaling, which would change
        // pixels.
        QCOMPARE(expander->icon().pixmap(size, QIcon::Normal, QIcon::On).toImage().convertToFormat(QImage::Format_ARGB32),
                 closed);
        QCOMPARE(expander->icon().pixmap(size, QIcon::Normal, QIcon::Off).toImage().convertToFormat(QImage::Format_ARGB32),
                 open);
    }

    void importingAnExistingName_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("No keeps the file") << QMessageBox::No;
        QTest::newRow("Yes replaces it") << QMessageBox::Yes;
    }

    void importingAnExistingName()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        Page page;
        const QString stored = referenceFolder() + QStringLiteral("same.mxf");
        QFile old(stored);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Three recognisable bytes: finding them again proves the stored file was kept, while a
        // size above 1000 proves it was replaced.
        old.write("old");
        old.close();
        // A separate folder lets the imported file have the same name as the stored one, which is
        // what raises the question.
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.filePath(QStringLiteral("same.mxf"));
        QVERIFY(writeReference(page.model, chosen));
        ModalAnswer modal;
        // Queued for the question about overwriting.
        modal.nextButtons << answer;
        modal.onDialog = [&chosen](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectFile(chosen);
                static_cast<QDialog*>(files)->accept();
            }
        };
        QSignalSpy rebuild(&page.view, &ReferenceQASettingsView::sgRebuildAssetView);
        page.view.onImportButtonPressed(eWorkflowStep::PrinterQAReference);
        QVERIFY(modal.seen.contains(QStringLiteral("<same.mxf> already exists.\nOverwite?")));
        QFile now(stored);
        QVERIFY(now.open(QIODevice::ReadOnly));
        if (answer == QMessageBox::No) {
            QCOMPARE(now.readAll(), QByteArray("old"));
            // Declining ends the import: the copy is reported as failed, the asset view is not
            // rebuilt, and the page does not turn green.
            QCOMPARE(modal.seen.last(), QStringLiteral("Unable to copy file from %1 to %2").arg(chosen, stored));
            QCOMPARE(rebuild.count(), 0);
            QVERIFY(!page.lastGreen());
        } else {
            QVERIFY(now.size() > 1000);
            QCOMPARE(rebuild.count(), 1);
            QCOMPARE(rebuild.first().first().value<eWorkflowType>(), eWorkflowType::PrinterQA);
            QVERIFY(page.lastGreen());
            QCOMPARE(page.view.currentReferenceFile(), QStringLiteral("same.mxf"));
        }
        // Another step's import is not this page's.
        const int seen = modal.seen.size();
        page.view.onImportButtonPressed(eWorkflowStep::TestChart);
        // Leaves time for a file dialog to open, so an unchanged count means the step was ignored.
        QTest::qWait(20);
        QCOMPARE(modal.seen.size(), seen);
    }

    // The page with a Media Wedge V3 reference (build/screenshots/printerqa/reference-page.png).
    void referencePageScreenshot()
    {
        Page page(8);
        // The nine extra colours match nothing in the wedge, so the picture shows unmatched
        // swatches along with matched ones.
        QVERIFY(writeReference(page.model, referenceFolder() + QStringLiteral("MediaWedgeV3.mxf"), 0, 9));
        ModalAnswer answer;
        page.view.resize(1100, 700);
        page.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        page.view._referenceMeasurementComboBox->setCurrentText(QStringLiteral("MediaWedgeV3.mxf"));
        QVERIFY(page.lastGreen());
        const QImage shot = page.view.grab().toImage();
        // The macro has to expand to a string literal, as it is joined with the text beside it at
        // compile time.
        const QString folder = QStringLiteral(PALIMOR_SCREENSHOT_DIR "/printerqa");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(shot.save(folder + QStringLiteral("/reference-page.png")));
    }

private:
    // Lives through the whole run, so files written here stay for later tests. That is why the
    // "missing" row of droppedFiles needs a name no test writes.
    QTemporaryDir m_outside;
};

// Makes the button type known to Qt's meta-type system, which carries the values of the test data
// column.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

PALIMOR_TEST_MAIN(tst_ReferenceQASettingsView)
#include "tst_ReferenceQASettingsView.moc"
