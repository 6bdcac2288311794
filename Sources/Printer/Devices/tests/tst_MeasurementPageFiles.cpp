// The measure page's files: saving in each kind the dialog offers and reading
// the file back (and the swatches it paints), the custom CGATS export's options, the import dialog by workflow,
// files dropped on the page, several files averaged, the OBC checks of a loaded file and the printer QA wedge a
// loaded text file holds.
#include <AppLayout.h>
#include <CGATSOptionsDialog.h>
#include <CGATSOptionsInfo.h>
#include <LabColorValue.h>
#include <MeasuredColorValue.h>
#include <MeasurementModel.h>
#include <MeasurementViewBase.h>
#include <PatchControlItem.h>
#include <PatchGridScene.h>
#include <PrinterQAInfo.h>
#include <RgbColorValue.h>
#include <ReferenceQASettingsModel.h>
#include <SpectralColorValue.h>
#include <TabDelimitedFileDialog.h>
#include <TabDelimitedInfo.h>
#include <StringsFactory.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <WorkFlow.h>
#include <WorkflowModel.h>
#include <WorkflowSettings.h>

#include "../../tests/CmykChartFixture.h"
#include "FileDialogSeen.h"
#include "ModalAnswer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>

namespace {

// Gives the tests a page of their own class, because Qt declares dropEvent as a protected handler
// that only a subclass may call. The page works on the model it is given and a fresh patch grid
// scene; the other collaborators are passed as null, so a test using it must keep to paths that do
// without them.
class FilePage : public MeasurementViewBase
{
public:
    explicit FilePage(MeasurementModel* model)
        : MeasurementViewBase(model, nullptr, new PatchGridScene, nullptr, nullptr)
    {
    }
    // Hands the page a finished drop event, with no drag-enter or drag-move before it. The event
    // goes through the page's own choice of which files it accepts, unlike onMeasurementDropped,
    // which the other tests call directly with a path and which skips that choice.
    void drop(const QString& path)
    {
        // The event keeps only a pointer to the mime data, so both live on this stack frame until
        // dropEvent has returned. Turning this into a posted event would leave the pointer
        // dangling.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        dropEvent(&event);
    }
};

// Switches both places that hold the workflow: the type in WorkflowModel and the WorkFlow instance
// built for it. Both are reached through static calls and so outlive a test; init() sets
// PrinterProfilePro again before each test, which lets a test switch without switching back.
void useWorkflow(eWorkflowType type)
{
    WorkflowModel::setWorkflowType(type, 1);
    WorkFlow::createInstance(type);
}

// The printer QA wedge model on the chart, told of the wedges the
// measurement model loads, as the main window connects them.
struct QualityCheck
{
    // Declared before reference because members are built in declaration order and destroyed in
    // reverse: the settings model receives the address of qa in its constructor, so qa has to
    // exist first and go last.
    PrinterQAInfo qa;
    ReferenceQASettingsModel reference;

    QualityCheck(MeasurementModel* model, TestChartInfo& chart)
        : reference(nullptr, &chart, &qa)
    {
        // The wedges are CMYK: so is the chart of the check.
        chart.colorSpace = 1;
        // Qt drops this connection when reference is destroyed, so a QualityCheck local to a test
        // stops listening at the end of that test. It has to be created before the file is loaded,
        // or the wedge signal reaches nobody and the QA type stays as it was.
        QObject::connect(model, &MeasurementModel::sgControlWedgeMeasurementDropped, &reference,
                         &ReferenceQASettingsModel::onControlWedgeMeasurementDropped);
    }
};

// A hand-held chart of n CMYK patches with L*a*b* readings that differ per patch.
void fillMeasuredChart(TestChartInfo& chart, int n, QList<eIlluminationMode> conditions = {ILLUMINATION_M0})
{
    // Lays the patches out as one page with a single row of n columns, so the layout holds exactly
    // as many places as there are patches: n = 12 gives one strip of twelve.
    CmykChartFixture::fill(chart, n);
    chart.setMeasurementDevice(1);
    chart.setNumberOfPages(1);
    chart.setNumberOfRows(1);
    chart.setNumberOfColumns(n);
    chart.measurementMode = 1;
    chart.setTitle(QStringLiteral("Press check"));
    int i = 0;
    for (Quvx::Patch& patch : chart.patchesRef()) {
        // An empty condition list leaves the patches laid out but unmeasured, which the spectral
        // fillers rely on. Otherwise L* rises by one per patch, a* cycles through -3 to 3 and b*
        // through 5 to -5. Patch 8 gets 28, -2, -3. L* alone tells the patches apart, so a file
        // read back in the wrong order fails; it would pass 100 from patch 81 on.
        for (eIlluminationMode condition : conditions)
            patch.addMeasuredColor(condition, new Quvx::LabColorValue(20 + i, i % 7 - 3, 5 - i % 11));
        ++i;
    }
}

// Looks up the reading of one condition and asks it for its value in the given colour space. An
// empty vector stands both for no reading and for a reading that has no value in that space, so
// callers check the size or the patch's condition list before trusting a comparison.
QVector<double> valuesOf(const Quvx::Patch& patch, eIlluminationMode condition, QuvColorSpace space)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    // The order matters: measured is still null until measuredColor reports a reading, and the
    // short circuit keeps the second call from dereferencing it.
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(space, value))
        return {};
    return value->coordinates();
}

// Used for comparing saved and loaded readings, and also for proving that a patch has none, as an
// unmeasured patch gives an empty vector here.
QVector<double> labOf(const Quvx::Patch& patch, eIlluminationMode condition)
{
    return valuesOf(patch, condition, kQuvColorSpace_Lab);
}

// As fillMeasuredChart, with a reflectance spectrum per patch instead of L*a*b*.
void fillSpectralChart(TestChartInfo& chart, int n)
{
    // The empty condition list takes the layout, device and title from fillMeasuredChart without
    // its L*a*b* readings, so the spectrum added below is the only reading of each patch.
    fillMeasuredChart(chart, n, {});
    int i = 0;
    for (Quvx::Patch& patch : chart.patchesRef()) {
        // Thirty-six bands are 380 to 730 nm in steps of 10, the layout the export tests count on
        // when they turn a column's wavelength into an index. Patch 4 at band 10 (480 nm) gets
        // 0.05 + 0.08 + 0.15 = 0.28. The largest value is 0.735, so reflectance stays below 1. The
        // patch term repeats after nine patches, so a longer chart would hold equal spectra.
        QVector<double> spectrum(36);
        for (int w = 0; w < spectrum.size(); ++w)
            spectrum[w] = 0.05 + 0.02 * (i % 9) + 0.015 * w;
        patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::SpectralColorValue(spectrum, KOVA));
        ++i;
    }
}

// A spectrum per patch under each condition, differing by patch, band and condition.
void fillConditionsChart(TestChartInfo& chart, int n, const QList<eIlluminationMode>& conditions)
{
    // Starts from a chart without readings, then gives each patch one spectrum per listed
    // condition. Listing a condition here is what makes the exports write a file for it.
    fillMeasuredChart(chart, n, {});
    int i = 0;
    for (Quvx::Patch& patch : chart.patchesRef()) {
        for (eIlluminationMode condition : conditions) {
            // The condition's number shifts the whole curve by 0.01: patch 0 starts at 0.05 under
            // M0, 0.06 under M1 and 0.07 under M2. A file that carries another condition's
            // readings is therefore off by at least 0.01 in each band, far beyond the tolerances
            // used. The M2 shift equals the step between neighbouring patches, so readings must be
            // compared row by row.
            QVector<double> spectrum(36);
            for (int w = 0; w < spectrum.size(); ++w)
                spectrum[w] = 0.05 + 0.02 * (i % 9) + 0.015 * w + 0.01 * int(condition);
            patch.addMeasuredColor(condition, new Quvx::SpectralColorValue(spectrum, KOVA));
        }
        ++i;
    }
}

// What the custom export's options dialog is answered with, besides XYZ,
// xyY, L*a*b* and spectra ticked.
struct CustomChoices
{
    // Must be the exact text of an entry in the dialog's data set list, such as "M1 (D50)", since
    // the answer looks it up with findText. There is no usable default: a test that leaves it
    // unset fails in the lookup.
    QString dataSet;
    // True asks for values from 0 to 100, false for 0 to 1; the tests expect it to apply to XYZ as
    // well as to the spectra.
    bool hundredScale = false;
    // True asks for 400 to 700 nm, which is 31 columns; false for 380 to 730 nm, which is 36.
    bool range400 = false;
    bool comma = false;
    // L*a*b* and xyY, and spectra, beside the XYZ.
    bool lab = true;
    bool spectra = true;
};

// Answers the save dialog with the path under the custom filter, then its options dialog.
void answerCustomExport(ModalAnswer& answer, const QString& path, const CustomChoices& choices)
{
    // One handler serves both dialogs of the custom export. It is called for each dialog in turn
    // and tells them apart by type: whatever is not the options dialog gets the file answer. The
    // lambda copies save and choices, because the dialogs open only after this function has
    // returned and a reference to the local would be dead by then.
    const auto save = PalimorTest::saveAs(path, QStringLiteral("Palimor CGATS Custom (*.txt)"));
    answer.onDialog = [save, choices](QDialog* dialog) {
        auto* options = qobject_cast<CGATSOptionsDialog*>(dialog);
        if (!options) {
            save(dialog);
            return;
        }
        // The boxes are set to a state instead of toggled, so it does not matter what the dialog
        // opens with. The radio buttons below are clicked, because setChecked would not emit
        // clicked and a handler bound to that signal would miss the choice.
        options->_xyzCheckBox->setChecked(true);
        options->_xyYCheckBox->setChecked(choices.lab);
        options->_LabCheckBox->setChecked(choices.lab);
        options->_spectrumCheckBox->setChecked(choices.spectra);
        (choices.hundredScale ? options->_zeroToHundredRadioButton : options->_zeroToOneRadioButton)->click();
        (choices.range400 ? options->_400To700RadioButton : options->_380To730RadioButton)->click();
        (choices.comma ? options->_commaRadioButton : options->_periodRadioButton)->click();
        QComboBox* dataSets = options->_measurementConditionComboBox;
        const int entry = dataSets->findText(choices.dataSet);
        // A failed check inside this lambda records the failure and leaves only the lambda, not
        // the test function. The list then keeps its current entry, and the test goes on to fail
        // further down as well; the first message names the text that was not found.
        QVERIFY2(entry >= 0, qPrintable(choices.dataSet));
        dataSets->setCurrentIndex(entry);
    };
}

// The field names and data rows of a written CGATS file.
struct CgatsTable
{
    QString text;
    QStringList fields;
    QList<QStringList> rows;

    // Parses just enough for the checks: the line after BEGIN_DATA_FORMAT as field names, and the
    // lines between BEGIN_DATA and END_DATA as rows. A file that cannot be opened leaves text,
    // fields and rows empty, so it shows up in a test's row count. Text mode turns CRLF into LF
    // where the platform writes it, which the whole-line matches below need.
    explicit CgatsTable(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            text = QString::fromUtf8(file.readAll());
        const QStringList lines = text.split(QLatin1Char('\n'));
        // indexOf on a string list compares whole lines, so the search for BEGIN_DATA further down
        // cannot stop at BEGIN_DATA_FORMAT.
        const int format = lines.indexOf(QStringLiteral("BEGIN_DATA_FORMAT"));
        // Only one line is taken, so the field names must all stand on the line right after the
        // keyword, separated by tabs.
        if (format >= 0)
            fields = lines.value(format + 1).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        const int begin = lines.indexOf(QStringLiteral("BEGIN_DATA"));
        // Without BEGIN_DATA, begin is -1 and the condition stops the loop at once; without
        // END_DATA it runs to the last line. Empty cells are skipped, which moves later cells to
        // the left, so a test that looks values up by field should also compare the row's size
        // with the field count.
        for (int k = begin + 1; begin >= 0 && k < lines.size() && lines.at(k) != QLatin1String("END_DATA"); ++k)
            rows.append(lines.at(k).split(QLatin1Char('\t'), Qt::SkipEmptyParts));
    }
    // A number of a row, either decimal sign.
    double value(int row, const QString& field) const
    {
        QString text = rows.value(row).value(fields.indexOf(field));
        return text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
};

// The condition's spectrum of a patch.
QVector<double> spectrumOf(const Quvx::Patch& patch, eIlluminationMode condition)
{
    return valuesOf(patch, condition, kQuvColorSpace_Spectral);
}

// The colour the measure page paints the measured (lower-right) half of
// patch i of the model in; with measuredOnly, as a reference chart's
// patches, the whole swatch.
QColor measuredHalfColour(MeasurementModel* model, int i, bool measuredOnly)
{
    // Paints one patch off screen, at the same 100 by 100 as the image, so that pixel coordinates
    // and item coordinates agree. The point (80, 80) lies well below the diagonal from top right
    // to bottom left (80 + 80 is more than 100) and clear of the edges, so neither the target's
    // half nor a border is picked up.
    PatchControlItem item(model, i, 100, 100);
    item.measuredOnly = measuredOnly;
    QImage image(100, 100, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Cleared first, a spot that the item does not paint reads
    // as transparent black, which the lightness check of the caller rejects, instead of some
    // leftover colour.
    image.fill(Qt::transparent);
    {
        // The inner block destroys the painter, and with it ends the painting, before the pixel is
        // read.
        QPainter painter(&image);
        item.paint(&painter, nullptr, nullptr);
    }
    return image.pixelColor(80, 80);
}

// Answers the next file dialog with this path and filter.
void answerFileDialog(ModalAnswer& answer, const QString& path, const QString& filter)
{
    // The handler stays set on answer and is not used up by one dialog, so a second dialog under
    // the same answer reaches it too. Tests that expect dialogs of several kinds install a handler
    // that looks at the dialog's type.
    answer.onDialog = PalimorTest::saveAs(path, filter);
}

// The kind of a written measurement file, told by its content.
QString kindOf(const QString& path)
{
    // Tests the start of the text in turn. "missing" and "empty" match no kind a test expects, so
    // a comparison fails with a word that says what went wrong.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing");
    const QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty())
        return QStringLiteral("empty");
    if (text.startsWith(QLatin1String("<?xml")))
        return QStringLiteral("CxF3");
    // Own CGATS files begin with CGATS.17; the presence of a spectral column then decides between
    // the spectral and the L*a*b* kind. An own file holding both spectra and L*a*b* therefore
    // counts as spectral.
    if (text.startsWith(QLatin1String("CGATS.17")))
        return text.contains(QLatin1String("SPECTRAL_NM")) ? QStringLiteral("Palimor CGATS Spectral")
                                                           : QStringLiteral("Palimor CGATS CIELab");
    // The legacy dialect is known by its first keyword and, for spectra, by the nm380 column.
    // Whatever matches none of these tests falls through to tab-delimited, so that answer only
    // says the file is not one of the other kinds.
    if (text.startsWith(QLatin1String("LGOROWLENGTH")))
        return text.contains(QLatin1String("nm380\t")) ? QStringLiteral("Lathmark5 CGATS Spectral")
                                                       : QStringLiteral("Lathmark5 CGATS CIELab");
    return QStringLiteral("tab-delimited");
}

}

// Most tests follow one path: fill m_chart, save it through a page with the dialogs answered by a
// ModalAnswer, then load the file into a second chart and model and compare. Qt Test runs init and
// cleanup around each data row, so chart and model are new each time, but m_dir is shared by the
// whole run. Tests that check a folder's complete listing make their own temporary directory.
class tst_MeasurementPageFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The resource is registered by hand, as Qt requires when it is
    // linked from a static library, and before the calls that follow so that they can already find
    // it.
    void initTestCase()
    {
        Q_INIT_RESOURCE(palimor);
        StringsFactory::getInstance()->init();
        // The program's profiles: readings have their display colours.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    }
    // Assigns a new value to m_chart instead of creating another object, so the address handed to
    // the model stays good. Tests use the same trick when they empty the chart midway and go on
    // with the same model and page.
    void init()
    {
        useWorkflow(eWorkflowType::PrinterProfilePro);
        m_chart = TestChartInfo();
        m_model.reset(new MeasurementModel(&m_chart));
        QVERIFY(m_dir.isValid());
    }
    // Drops the model while the chart it points to still holds the test's data, and with it the
    // connections a test has made to its signals.
    void cleanup() { m_model.reset(); }

    // Each writer the dialog offers, then the file read back into an empty chart.
    void savedFileReadsBackEqual_data()
    {
        // The column "written" is a wildcard pattern, not always a plain name. The CGATS writers
        // put the condition into the name, so "e.txt" is found as e*.txt. As the rows share m_dir,
        // each pattern must match only its own row's file: a second name beginning with e and
        // ending in .txt would break the count of one.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("CxF3 measurement") << "a.mxf" << "Measurement Files (*.mxf)" << "a.mxf";
        QTest::newRow("CxF exchange") << "b.cxf" << "CxF Files (*.cxf)" << "b.cxf";
        // The typed ending wins over the filter here: the name stays c.mxf, with no condition
        // added, although a CGATS filter is chosen.
        QTest::newRow("CGATS filter, mxf name") << "c.mxf" << "Palimor CGATS CIELab (*.txt)" << "c.mxf";
        QTest::newRow("tab-delimited") << "d.txt" << "Tab Delimited Text files (TDT) (*.txt)" << "d.txt";
        QTest::newRow("CGATS own L*a*b*") << "e.txt" << "Palimor CGATS CIELab (*.txt)" << "e*.txt";
        QTest::newRow("CGATS legacy L*a*b*") << "f.txt" << "Lathmark5 CGATS CIELab (*.txt)" << "f*.txt";
        // A name typed without an ending takes the chosen filter's, and with it its writer.
        QTest::newRow("CxF3 measurement, no ending") << "g" << "Measurement Files (*.mxf)" << "g.mxf";
        QTest::newRow("CGATS L*a*b*, no ending") << "h" << "Palimor CGATS CIELab (*.txt)" << "h*.txt";
        QTest::newRow("tab-delimited, no ending") << "k" << "Tab Delimited Text files (TDT) (*.txt)" << "k.txt";
        // A dot inside a typed name is not an ending: the filter's ending is added and its writer runs.
        QTest::newRow("CGATS L*a*b*, dot in name") << "lab.run3" << "Palimor CGATS CIELab (*.txt)" << "lab.run3_*.txt";
        QTest::newRow("CGATS legacy, dot in name") << "leg.2" << "Lathmark5 CGATS CIELab (*.txt)" << "leg.2*.txt";
        QTest::newRow("CxF3 measurement, dot in name") << "run.2" << "Measurement Files (*.mxf)" << "run.2.mxf";
        QTest::newRow("CxF exchange, dot in name") << "ex.v1" << "CxF Files (*.cxf)" << "ex.v1.cxf";
        QTest::newRow("tab-delimited, dot in name") << "tab.v2" << "Tab Delimited Text files (TDT) (*.txt)" << "tab.v2.txt";
        // A name ending in another kind the dialog offers is written as that kind.
        QTest::newRow("tab-delimited filter, cxf name") << "tc.cxf" << "Tab Delimited Text files (TDT) (*.txt)" << "tc.cxf";
    }
    // Saves twelve measured patches under the row's name and filter, finds the file by its
    // pattern, loads it into a separate chart that has the same targets, and compares L*a*b* patch
    // by patch. Saving and loading use different models, so nothing left in memory can stand in
    // for the file.
    void savedFileReadsBackEqual()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        fillMeasuredChart(m_chart, 12);
        // Expected values come from this copy, taken before the save, so a save that altered the
        // chart would not alter the expectation with it.
        const TestChartInfo original(m_chart);
        FilePage page(m_model.data());
        // The chart was filled without the page knowing. The condition is selected first and the
        // page updated after it, so that the save starts from the state a user would see.
        m_chart.setSelectedMeasurementCondition(ILLUMINATION_M0);
        page.onUpdateView();
        // Created after onUpdateView, so it counts only what the save itself emits. One signal
        // means the save went through; the tests of refused saves expect none.
        QSignalSpy rebuilt(&page, &MeasurementViewBase::sgRebuildAssetView);
        {
            // The block ends this ModalAnswer before the reader's own is created, so dialogs of
            // the save and of the load are recorded apart.
            ModalAnswer answer;
            answerFileDialog(answer, m_dir.filePath(name), filter);
            page.onSaveButtonPressed(eWorkflowStep::Measurement);
            QCOMPARE(answer.seen.value(0), QStringLiteral("QFileDialog"));
        }
        QCOMPARE(rebuilt.count(), 1);
        // The chosen filter is stored in the WorkflowSettings singleton and so carries over into
        // later tests. A test that depends on the filter the dialog opens with has to set it
        // itself.
        QCOMPARE(WorkflowSettings::instance()->measurementFilesFilter(), filter);
        const QStringList files = QDir(m_dir.path()).entryList({written}, QDir::Files);
        QCOMPARE(files.size(), 1);

        // Read into the chart of the test-chart step: the same targets, no readings.
        TestChartInfo readBack;
        CmykChartFixture::fill(readBack, original.patchCount());
        MeasurementModel readModel(&readBack);
        FilePage reader(&readModel);
        ModalAnswer answer;
        // Goes straight to the load with the path, so the rules for dropped file names play no
        // part; here the file's content has to be recognised.
        reader.onMeasurementDropped(m_dir.filePath(files.first()));
        // A text that is not CGATS: the CGATS error first, then read as tab-delimited text.
        if (filter.contains(QLatin1String("(TDT)")) && written.endsWith(QLatin1String(".txt")))
            QVERIFY(answer.seen.value(0).startsWith(QStringLiteral("Error opening CGATS file: \n\n")));
        QCOMPARE(readBack.patchCount(), original.patchCount());
        for (int i = 0; i < original.patchCount(); ++i) {
            const QVector<double> expected = labOf(original.patchesRef().at(i), ILLUMINATION_M0);
            // A tab-delimited file names no condition: it holds the one the user declares.
            const Quvx::Patch& patch = readBack.patchesRef().at(i);
            QCOMPARE(patch.mConditionList().size(), 1);
            const QVector<double> found = labOf(patch, patch.mConditionList().first());
            // Checked before the loop, since an unread patch gives an empty vector and indexing it
            // would run out of bounds.
            QCOMPARE(found.size(), 3);
            for (int c = 0; c < 3; ++c)
                QVERIFY2(qAbs(found[c] - expected[c]) < 0.01, qPrintable(QStringLiteral("patch %1").arg(i)));
        }
    }

    // Readings on some patches only: no writer makes a file (a CGATS file
    // with rows shorter than its field list reads back as nothing), and the
    // message says why.
    void incompleteReadingsWriteNoFile_data()
    {
        // The column "dialogs" lists what opens before the refusal. The tab-delimited export has
        // an options dialog of its own, so there the refusal comes one step later than for the
        // other kinds.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("dialogs");
        const QStringList save{"QFileDialog"};
        QTest::newRow("CxF3 measurement") << "a.mxf" << "Measurement Files (*.mxf)" << save;
        QTest::newRow("tab-delimited") << "d.txt" << "Tab Delimited Text files (TDT) (*.txt)"
                                       << save + QStringList{"TabDelimitedFileDialog"};
        QTest::newRow("CGATS own L*a*b*") << "e.txt" << "Palimor CGATS CIELab (*.txt)" << save;
        QTest::newRow("CGATS legacy L*a*b*") << "f.txt" << "Lathmark5 CGATS CIELab (*.txt)" << save;
    }
    void incompleteReadingsWriteNoFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QStringList, dialogs);
        // Six patches of which 3, 4 and 5 lose their readings: a half measured chart, not an empty
        // one, which is refused with a different message (see nothingToSave).
        fillMeasuredChart(m_chart, 6);
        for (int i = 3; i < 6; ++i)
            m_chart.patchesRef()[i].clearMeasurements();
        // Confirms the precondition. If the model did not see the chart as incomplete, the refusal
        // expected below would have another cause.
        QVERIFY(m_model->hasIncompleteMeasurements());
        // A folder of its own, because the last check expects it to hold no file at all, and m_dir
        // still has those of earlier tests.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        FilePage page(m_model.data());
        QSignalSpy rebuilt(&page, &MeasurementViewBase::sgRebuildAssetView);
        ModalAnswer answer;
        answerFileDialog(answer, dir.filePath(name), filter);
        page.onSaveButtonPressed(eWorkflowStep::Measurement);
        // Compares the complete list, so the message must come last, once, and with no further
        // question beside it.
        QCOMPARE(answer.seen, dialogs + QStringList{"The measurements are incomplete\n and cannot be saved to a file."});
        QCOMPARE(rebuilt.count(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // The measured half of a swatch is the colour of the reading whichever
    // columns its file carries: every kind saved from a chart of spectra,
    // read back, paints each patch as the measurement file does (the
    // program's XYZ, on either scale, with either decimal sign, beside
    // L*a*b* or a spectrum, is never painted as a screen's light).
    void swatchColourIsTheSameWhateverTheFileHolds_data()
    {
        // The column "columns" steers the custom export: "all" keeps L*a*b*, xyY and spectra
        // beside XYZ, "XYZ and spectra" drops L*a*b* and xyY, "XYZ" drops the spectra too. It
        // stays empty for the fixed kinds, which have no options dialog.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("hundredScale");
        QTest::addColumn<bool>("range400");
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("columns");
        const QString custom = QStringLiteral("Palimor CGATS Custom (*.txt)");
        QTest::newRow("own L*a*b* (XYZ and L*a*b*)") << "Palimor CGATS CIELab (*.txt)" << false << false << false << "";
        // L*a*b* alone, as before.
        QTest::newRow("legacy L*a*b*") << "Lathmark5 CGATS CIELab (*.txt)" << false << false << false << "";
        QTest::newRow("custom, 0-1, full stop") << custom << false << false << false << "all";
        QTest::newRow("custom, 0-1, comma") << custom << false << false << true << "all";
        QTest::newRow("custom, 0-100") << custom << true << false << false << "all";
        QTest::newRow("custom, 400-700 nm") << custom << false << true << false << "all";
        QTest::newRow("custom, XYZ and spectra") << custom << false << false << false << "XYZ and spectra";
        QTest::newRow("custom, XYZ alone, 0-100") << custom << true << false << false << "XYZ";
    }
    // Writes the same nine spectra twice, once as a measurement file and once in the row's text
    // format, loads both into separate charts and compares the painted colours. The measurement
    // file is the yardstick, so no display colour is written into the test and a change of profile
    // does not break it.
    void swatchColourIsTheSameWhateverTheFileHolds()
    {
        QFETCH(QString, filter);
        QFETCH(bool, hundredScale);
        QFETCH(bool, range400);
        QFETCH(bool, comma);
        QFETCH(QString, columns);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const int n = 9;
        fillSpectralChart(m_chart, n);
        const QString mxf = dir.filePath(QStringLiteral("Run.mxf"));
        // Written through the model without a dialog, which leaves the page's save as the only one
        // under test. Its ending keeps it out of the Run*.txt search below.
        QVERIFY(m_model->saveMeasurementFile(mxf));
        {
            FilePage page(m_model.data());
            m_chart.setSelectedMeasurementCondition(ILLUMINATION_M0);
            page.onUpdateView();
            ModalAnswer answer;
            if (filter.contains(QLatin1String("Custom"))) {
                CustomChoices choices;
                choices.dataSet = QStringLiteral("M0 (UV Included)");
                choices.hundredScale = hundredScale;
                choices.range400 = range400;
                choices.comma = comma;
                // For "XYZ and spectra" the first comparison is false and the second true, so
                // L*a*b* and xyY go and the spectra stay. For "XYZ" both are false.
                choices.lab = columns == QLatin1String("all");
                choices.spectra = columns != QLatin1String("XYZ");
                answerCustomExport(answer, dir.filePath(QStringLiteral("Run")), choices);
            } else {
                answerFileDialog(answer, dir.filePath(QStringLiteral("Run")), filter);
            }
            page.onSaveButtonPressed(eWorkflowStep::Measurement);
            QCOMPARE(answer.seen.value(0), QStringLiteral("QFileDialog"));
        }
        const QStringList texts = QDir(dir.path()).entryList({QStringLiteral("Run*.txt")}, QDir::Files);
        QCOMPARE(texts.size(), 1);
        const QString text = dir.filePath(texts.first());
        const QStringList fields = CgatsTable(text).fields;
        if (filter.contains(QLatin1String("Custom")) || filter.startsWith(QLatin1String("Palimor CGATS CIELab")))
            QVERIFY2(fields.contains(QStringLiteral("XYZ_X")), qPrintable(texts.first()));
        // Proves that the option really removed the columns. With L*a*b* still in the file the
        // loader could take its colour from there, and the row would test nothing beyond the "all"
        // rows.
        if (columns.startsWith(QLatin1String("XYZ")))
            QVERIFY2(!fields.contains(QStringLiteral("LAB_L")), qPrintable(fields.join(QLatin1Char(' '))));
        if (columns == QLatin1String("XYZ"))
            QVERIFY2(fields.filter(QStringLiteral("SPECTRAL")).isEmpty(), qPrintable(fields.join(QLatin1Char(' '))));

        // Each file read into the chart of the test-chart step: the same targets, no readings.
        // Per file, each patch's measured half, then its reading alone.
        QList<QColor> shown[2];
        const QString files[2] = {mxf, text};
        for (int f = 0; f < 2; ++f) {
            // Chart, model and page are new for each file, so the second load cannot show colours
            // left from the first.
            TestChartInfo readBack;
            CmykChartFixture::fill(readBack, n);
            MeasurementModel readModel(&readBack);
            FilePage reader(&readModel);
            ModalAnswer answer;
            reader.onMeasurementDropped(files[f]);
            // Runs the event loop for a moment, so that work the load has queued is done before
            // the messages and swatches are looked at.
            QTest::qWait(20);
            QVERIFY2(answer.seen.filter(QStringLiteral("Invalid")).isEmpty(), qPrintable(answer.seen.join(QLatin1Char('|'))));
            QCOMPARE(readBack.patchCount(), n);
            for (int i = 0; i < n; ++i) {
                QVERIFY2(!readBack.patchesRef().at(i).mConditionList().isEmpty(), qPrintable(QStringLiteral("patch %1").arg(i)));
                // Two colours are stored per patch, so nine patches give eighteen entries per
                // file. The loop below undoes this with k / 2 and k % 2: entry 5 is patch 2 with
                // its reading alone.
                shown[f] << measuredHalfColour(&readModel, i, false) << measuredHalfColour(&readModel, i, true);
            }
        }
        // Both lists have the same length, since each chart was checked to hold n patches.
        // Agreement alone would also pass if neither file painted anything; the lightness bounds
        // after the loop rule that out, as an unpainted pixel has lightness 0.
        for (int k = 0; k < shown[0].size(); ++k) {
            const QColor expected = shown[0].at(k);
            const QColor found = shown[1].at(k);
            // Two steps of 255 per channel leave room for the rounding of the numbers written as
            // text. Treating the XYZ as another kind of light, or on the wrong scale, is meant to
            // fall outside that.
            QVERIFY2(qAbs(found.red() - expected.red()) <= 2 && qAbs(found.green() - expected.green()) <= 2
                         && qAbs(found.blue() - expected.blue()) <= 2,
                     qPrintable(QStringLiteral("patch %1%2: %3 for %4")
                                    .arg(k / 2)
                                    .arg(k % 2 ? QStringLiteral(", reading alone") : QString())
                                    .arg(found.name(), expected.name())));
        }
        // The print's own colour, not a white or black of no colour.
        QVERIFY2(shown[0].first().lightness() > 60 && shown[0].first().lightness() < 250,
                 qPrintable(shown[0].first().name()));
    }

    // The chosen filter and the typed name give the files the save leaves,
    // each whole and of the kind the page's rule picks: the ending chooses
    // CxF3, tab-delimited text or CGATS; the CGATS filter the dialect (a
    // filter that names none gives the own spectral one).
    void filterAndTypedNameGiveTheWrittenFiles_data()
    {
        // The typed ending keeps its letter case and the condition goes in front of it: g9.TXT
        // becomes g9_M0.TXT. CxF3 and tab-delimited files keep the typed name, since they are not
        // split by condition.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("twoConditions");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("kind");
        const QString legacyLab = QStringLiteral("Lathmark5 CGATS CIELab (*.txt)");
        const QString tdt = QStringLiteral("Tab Delimited Text files (TDT) (*.txt)");
        QTest::newRow("legacy L*a*b*, ending in capitals")
            << "g9.TXT" << legacyLab << false << QStringList{"g9_M0.TXT"} << "Lathmark5 CGATS CIELab";
        QTest::newRow("legacy L*a*b*, two conditions, ending in capitals")
            << "g3.TXT" << legacyLab << true << QStringList{"g3_M0.TXT", "g3_M2.TXT"} << "Lathmark5 CGATS CIELab";
        QTest::newRow("legacy spectral") << "g8.txt" << "Lathmark5 CGATS Spectral (*.txt)" << false
                                         << QStringList{"g8_M0.txt"} << "Lathmark5 CGATS Spectral";
        QTest::newRow("own L*a*b*, ending in mixed case")
            << "g7.Txt" << "Palimor CGATS CIELab (*.txt)" << false << QStringList{"g7_M0.Txt"} << "Palimor CGATS CIELab";
        QTest::newRow("legacy L*a*b*, no ending")
            << "g6" << legacyLab << false << QStringList{"g6_M0.txt"} << "Lathmark5 CGATS CIELab";
        QTest::newRow("mxf filter, txt name") << "g0.txt" << "Measurement Files (*.mxf)" << false
                                              << QStringList{"g0_M0.txt"} << "Palimor CGATS Spectral";
        QTest::newRow("tab-delimited filter, mxf name") << "g4.mxf" << tdt << false << QStringList{"g4.mxf"} << "CxF3";
        QTest::newRow("tab-delimited, ending in capitals")
            << "g5.TXT" << tdt << false << QStringList{"g5.TXT"} << "tab-delimited";
    }
    void filterAndTypedNameGiveTheWrittenFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(bool, twoConditions);
        QFETCH(QStringList, written);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The row with two conditions is an L*a*b* export, so plain L*a*b* readings are enough.
        // The other rows use spectra, because some of them expect a spectral kind, which L*a*b*
        // readings could not fill.
        if (twoConditions)
            fillMeasuredChart(m_chart, 9, {ILLUMINATION_M0, ILLUMINATION_M2});
        else
            fillSpectralChart(m_chart, 9);
        FilePage page(m_model.data());
        m_chart.setSelectedMeasurementCondition(ILLUMINATION_M0);
        page.onUpdateView();
        QSignalSpy rebuilt(&page, &MeasurementViewBase::sgRebuildAssetView);
        {
            ModalAnswer answer;
            answerFileDialog(answer, dir.filePath(name), filter);
            page.onSaveButtonPressed(eWorkflowStep::Measurement);
            QCOMPARE(answer.seen.value(0), QStringLiteral("QFileDialog"));
        }
        QCOMPARE(rebuilt.count(), 1);
        // Compares the whole folder sorted by name, so a stray extra file fails as well. The
        // expected names have to be listed in that order.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), written);
        for (const QString& file : written)
            QCOMPARE(kindOf(dir.filePath(file)), kind);
    }

    // The data set chosen in the custom export's options is the one file
    // written, with that condition's readings; the first entry writes them all.
    void customExportWritesTheChosenDataSet_data()
    {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("every data set") << "Save all available data sets"
                                        << QStringList{"Run_M0.txt", "Run_M1.txt", "Run_M2.txt"};
        QTest::newRow("M0") << "M0 (UV Included)" << QStringList{"Run_M0.txt"};
        QTest::newRow("M1") << "M1 (D50)" << QStringList{"Run_M1.txt"};
        QTest::newRow("M2") << "M2 (UV Excluded)" << QStringList{"Run_M2.txt"};
    }
    // Exports a chart measured under M0, M1 and M2 and checks three things: which files appear,
    // the condition each declares in its header, and that its readings belong to that condition.
    // The scale stays at its default of 0 to 1, so the column compares with the stored reflectance
    // without conversion.
    void customExportWritesTheChosenDataSet()
    {
        QFETCH(QString, dataSet);
        QFETCH(QStringList, written);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        fillConditionsChart(m_chart, 6, {ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2});
        const TestChartInfo original(m_chart);
        FilePage page(m_model.data());
        page.onUpdateView();
        QSignalSpy rebuilt(&page, &MeasurementViewBase::sgRebuildAssetView);
        {
            ModalAnswer answer;
            CustomChoices choices;
            choices.dataSet = dataSet;
            answerCustomExport(answer, dir.filePath(QStringLiteral("Run")), choices);
            page.onSaveButtonPressed(eWorkflowStep::Measurement);
            QCOMPARE(answer.seen, (QStringList{"QFileDialog", "CGATSOptionsDialog"}));
        }
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), written);
        for (const QString& name : written) {
            // Takes the two characters after the last underscore: "Run_M2.txt" gives "M2", and the
            // digit 2 is then cast to the condition, whose enum values follow the M numbers.
            const QString suffix = name.mid(name.lastIndexOf(QLatin1Char('_')) + 1, 2);
            const auto condition = eIlluminationMode(suffix.mid(1).toInt());
            const CgatsTable table(dir.filePath(name));
            QVERIFY2(table.text.contains(QStringLiteral("MEASUREMENT_SOURCE\t\"MeasurementCondition=%1\t").arg(suffix)),
                     qPrintable(name));
            // The row count is checked first because value() gives 0 for a missing row. The 380 nm
            // column then identifies both patch and condition: patch 2 holds 0.09 under M0, 0.10
            // under M1 and 0.11 under M2.
            QCOMPARE(table.rows.size(), original.patchCount());
            for (int i = 0; i < original.patchCount(); ++i)
                QCOMPARE(table.value(i, QStringLiteral("SPECTRAL_NM380")),
                         spectrumOf(original.patchesRef().at(i), condition).value(0));
        }
    }

    // The custom export's values on the scale, in the range and with the
    // decimal sign chosen, for each data set: XYZ on the chosen scale too
    // (paper white's Y 0.9 on 0-1, 90 on 0-100), as the L*a*b* beside it
    // gives; each spectral column the band it names.
    void customExportValuesFollowTheOptions_data()
    {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<bool>("hundredScale");
        QTest::addColumn<bool>("range400");
        QTest::addColumn<bool>("comma");
        const QString every = QStringLiteral("Save all available data sets");
        const QString m0 = QStringLiteral("M0 (UV Included)");
        const QString m2 = QStringLiteral("M2 (UV Excluded)");
        QTest::newRow("M2, 0-1, 380-730 nm, full stop") << m2 << false << false << false;
        QTest::newRow("M2, 0-100, 400-700 nm, comma") << m2 << true << true << true;
        QTest::newRow("M2, 0-100, 380-730 nm, full stop") << m2 << true << false << false;
        QTest::newRow("M2, 0-1, 400-700 nm, comma") << m2 << false << true << true;
        QTest::newRow("M0, 0-1, 380-730 nm, full stop") << m0 << false << false << false;
        QTest::newRow("M0, 0-100, 380-730 nm, comma") << m0 << true << false << true;
        QTest::newRow("every data set, 0-1, 380-730 nm, full stop") << every << false << false << false;
        QTest::newRow("every data set, 0-1, 400-700 nm, comma") << every << false << true << true;
        QTest::newRow("every data set, 0-100, 380-730 nm, full stop") << every << true << false << false;
    }
    // Checks the numbers of each exported file against themselves and against the chart. L*a*b* is
    // computed anew from the file's XYZ, xyY is derived from the same XYZ, and each spectral
    // column is compared with the stored band. That catches a column left on the other scale even
    // when the rest of the file is consistent.
    void customExportValuesFollowTheOptions()
    {
        QFETCH(QString, dataSet);
        QFETCH(bool, hundredScale);
        QFETCH(bool, range400);
        QFETCH(bool, comma);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        fillConditionsChart(m_chart, 6, {ILLUMINATION_M0, ILLUMINATION_M2});
        // The first patch is paper white: 90 % reflectance under each condition.
        Quvx::Patch& paper = m_chart.patchesRef()[0];
        // The filler has already added readings to this patch. They are cleared first, so the flat
        // 0.9 spectrum is the patch's only reading under each condition.
        paper.clearMeasurements();
        for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M2})
            paper.addMeasuredColor(condition, new Quvx::SpectralColorValue(QVector<double>(36, 0.9), KOVA));
        const TestChartInfo original(m_chart);
        FilePage page(m_model.data());
        page.onUpdateView();
        {
            ModalAnswer answer;
            CustomChoices choices;
            choices.dataSet = dataSet;
            choices.hundredScale = hundredScale;
            choices.range400 = range400;
            choices.comma = comma;
            answerCustomExport(answer, dir.filePath(QStringLiteral("Run")), choices);
            page.onSaveButtonPressed(eWorkflowStep::Measurement);
            QCOMPARE(answer.seen, (QStringList{"QFileDialog", "CGATSOptionsDialog"}));
        }
        // Works out the expected conditions from the entry's first letters: "M2 (UV Excluded)"
        // drops M0, "M0 (UV Included)" drops M2, and the entry for all data sets begins with
        // neither and keeps both.
        QList<eIlluminationMode> conditions;
        if (!dataSet.startsWith(QStringLiteral("M2")))
            conditions << ILLUMINATION_M0;
        if (!dataSet.startsWith(QStringLiteral("M0")))
            conditions << ILLUMINATION_M2;
        QStringList written;
        for (eIlluminationMode condition : conditions)
            written << QStringLiteral("Run_M%1.txt").arg(int(condition));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), written);
        // Also scales the tolerances, so a check is equally strict on both scales: paper white
        // must lie within 0.01 of 0.9, or within 1 of 90.
        const double scale = hundredScale ? 100.0 : 1.0;
        const QChar sign = comma ? QLatin1Char(',') : QLatin1Char('.');
        // D50 white of the tristimulus values on the chosen scale.
        const double white[3] = {0.96422 * scale, 1.0 * scale, 0.82521 * scale};
        // The CIE L*a*b* function: a cube root, with a straight line for very small ratios. A
        // ratio of 0.9 gives 0.9655 and so an L* of about 96.0. If XYZ were left on 0 to 1 while
        // the options ask for 0 to 100, the ratio would be 0.009 and L* about 8, which the checks
        // below cannot miss.
        const auto f = [](double t) {
            return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
        };
        for (eIlluminationMode condition : conditions) {
            const QString name = QStringLiteral("Run_M%1.txt").arg(int(condition));
            const CgatsTable table(dir.filePath(name));
            QCOMPARE(table.rows.size(), original.patchCount());
            const double paperY = table.value(0, QStringLiteral("XYZ_Y"));
            QVERIFY2(qAbs(paperY - 0.9 * scale) < 0.01 * scale, qPrintable(name + QStringLiteral(": paper white Y %1")
                                                                                      .arg(paperY)));
            for (int i = 0; i < table.rows.size(); ++i) {
                const QString row = QStringLiteral("%1, row %2").arg(name).arg(i);
                // Values are looked up by position, and the parser skips empty cells, so a row of
                // another length would silently shift the columns. A decimal comma does not split
                // a cell, as the cells are separated by tabs.
                QCOMPARE(table.rows.at(i).size(), table.fields.size());
                // Takes the raw text, because value() accepts either decimal sign and would hide a
                // wrong one.
                const QString y = table.rows.at(i).value(table.fields.indexOf(QStringLiteral("XYZ_Y")));
                QVERIFY2(y.contains(sign), qPrintable(row));
                const double fx = f(table.value(i, QStringLiteral("XYZ_X")) / white[0]);
                const double fy = f(table.value(i, QStringLiteral("XYZ_Y")) / white[1]);
                const double fz = f(table.value(i, QStringLiteral("XYZ_Z")) / white[2]);
                QVERIFY2(qAbs(116.0 * fy - 16.0 - table.value(i, QStringLiteral("LAB_L"))) < 0.01, qPrintable(row));
                // The tolerance is wider than for L*, since the factors 500 and 200 enlarge the
                // rounding of the written XYZ: an error of 0.0001 in fx already moves a* by 0.05.
                QVERIFY2(qAbs(500.0 * (fx - fy) - table.value(i, QStringLiteral("LAB_A"))) < 0.05, qPrintable(row));
                QVERIFY2(qAbs(200.0 * (fy - fz) - table.value(i, QStringLiteral("LAB_B"))) < 0.05, qPrintable(row));
                // xyY's Y on the same scale.
                const double sum = table.value(i, QStringLiteral("XYZ_X")) + table.value(i, QStringLiteral("XYZ_Y"))
                    + table.value(i, QStringLiteral("XYZ_Z"));
                QVERIFY2(qAbs(table.value(i, QStringLiteral("XYY_CAPY")) - table.value(i, QStringLiteral("XYZ_Y")))
                             < 0.002 * scale,
                         qPrintable(row));
                // The chromaticity x is X divided by the sum of X, Y and Z, so the scale cancels
                // out. That is why this tolerance is not multiplied by scale, unlike the one for Y
                // above.
                QVERIFY2(qAbs(table.value(i, QStringLiteral("XYY_X")) - table.value(i, QStringLiteral("XYZ_X")) / sum)
                             < 0.001,
                         qPrintable(row));
            }
            const QStringList bands = table.fields.filter(QStringLiteral("SPECTRAL_NM"));
            // Both ranges include their ends: 400 to 700 in steps of 10 is 31 columns, 380 to 730
            // is 36.
            QCOMPARE(bands.size(), range400 ? 31 : 36);
            QCOMPARE(bands.first(), range400 ? QStringLiteral("SPECTRAL_NM400") : QStringLiteral("SPECTRAL_NM380"));
            for (int i = 0; i < table.rows.size(); ++i) {
                const QVector<double> spectrum = spectrumOf(original.patchesRef().at(i), condition);
                for (const QString& band : bands) {
                    // "SPECTRAL_NM" is eleven characters long, so what follows is the wavelength:
                    // SPECTRAL_NM400 gives 400 and with it index 2 of the stored spectrum. If the
                    // short range were written from index 0 instead, the sloping patches would be
                    // off by 0.03, while the flat paper white could not show it.
                    const int nm = band.mid(11).toInt();
                    QVERIFY2(qAbs(table.value(i, band) - scale * spectrum.value((nm - 380) / 10)) < 0.0001 * scale,
                             qPrintable(QStringLiteral("%1, row %2, %3").arg(name).arg(i).arg(band)));
                }
            }
        }
    }

    // A CGATS save writes a file per condition, not the typed name: it asks
    // once before replacing any of them, naming those that exist; No leaves
    // every file as it was and writes none.
    void cgatsSaveAsksBeforeReplacingItsFiles_data()
    {
        // "earlier" lists the conditions whose files exist beforehand, "asked" those the question
        // must name (empty for no question), and "written" those that hold new content afterwards.
        // The custom M2 rows show that only files the export would write count: old M0 and M1
        // files raise no question.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("written");
        const QString lab = QStringLiteral("Palimor CGATS CIELab (*.txt)");
        const QString legacySpectral = QStringLiteral("Lathmark5 CGATS Spectral (*.txt)");
        const QString custom = QStringLiteral("Palimor CGATS Custom (*.txt)");
        const QString m2 = QStringLiteral("M2 (UV Excluded)");
        const QStringList every{"M0", "M1", "M2"};
        QTest::newRow("own L*a*b*, no earlier file") << lab << "" << QStringList() << false << QStringList() << every;
        QTest::newRow("own L*a*b*, earlier files of every condition, No")
            << lab << "" << every << false << every << QStringList();
        QTest::newRow("own L*a*b*, earlier files of every condition, Yes")
            << lab << "" << every << true << every << every;
        // One existing file is enough for No to stop the whole save, so the M0 and M2 files, which
        // would have replaced nothing, are not written either.
        QTest::newRow("legacy spectral, one earlier file, No")
            << legacySpectral << "" << QStringList{"M1"} << false << QStringList{"M1"} << QStringList();
        QTest::newRow("custom M2, earlier files of the other conditions")
            << custom << m2 << QStringList{"M0", "M1"} << false << QStringList() << QStringList{"M2"};
        QTest::newRow("custom M2, earlier M2 file, No")
            << custom << m2 << QStringList{"M2"} << false << QStringList{"M2"} << QStringList();
        QTest::newRow("custom every data set, earlier M2 file, Yes")
            << custom << "Save all available data sets" << QStringList{"M2"} << true << QStringList{"M2"} << every;
    }
    void cgatsSaveAsksBeforeReplacingItsFiles()
    {
        QFETCH(QString, filter);
        QFETCH(QString, dataSet);
        QFETCH(QStringList, earlier);
        QFETCH(bool, replace);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, written);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = QStringLiteral("Chart 2033 Patches");
        const auto fileOf = [&](const QString& condition) { return name + QLatin1Char('_') + condition + ".txt"; };
        const QStringList conditions{"M0", "M1", "M2"};
        // A known content that no export produces, so reading a file back tells whether it was
        // replaced or left alone.
        const QByteArray old("earlier\n");
        for (const QString& condition : earlier) {
            QFile file(dir.filePath(fileOf(condition)));
            // Each file is closed at the end of its pass, which puts the content on disk before
            // the save looks at it.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        fillConditionsChart(m_chart, 6, {ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2});
        FilePage page(m_model.data());
        page.onUpdateView();
        QSignalSpy rebuilt(&page, &MeasurementViewBase::sgRebuildAssetView);
        ModalAnswer answer;
        // Set also in the rows that expect no question. The button then goes unused, and an
        // unexpected question is caught by the number of messages seen.
        answer.nextButtons = {replace ? QMessageBox::Yes : QMessageBox::No};
        if (dataSet.isEmpty()) {
            answerFileDialog(answer, dir.filePath(name), filter);
        } else {
            CustomChoices choices;
            choices.dataSet = dataSet;
            answerCustomExport(answer, dir.filePath(name), choices);
        }
        page.onSaveButtonPressed(eWorkflowStep::Measurement);
        QStringList dialogs{"QFileDialog"};
        if (!dataSet.isEmpty())
            dialogs << QStringLiteral("CGATSOptionsDialog");
        QCOMPARE(answer.seen.mid(0, dialogs.size()), dialogs);
        // Exactly one box beyond the dialogs when a question is due, and none otherwise. This also
        // fails if the save asked once per file or added a message after No.
        QCOMPARE(answer.seen.size(), dialogs.size() + (asked.isEmpty() ? 0 : 1));
        if (!asked.isEmpty()) {
            const QString question = answer.seen.last();
            // The equality works both ways: an existing file that would be replaced must be named,
            // and one that is absent or not part of this export must not be.
            for (const QString& condition : conditions)
                QVERIFY2(question.contains(fileOf(condition)) == asked.contains(condition), qPrintable(question));
        }
        QCOMPARE(rebuilt.count(), written.isEmpty() ? 0 : 1);
        QStringList present;
        for (const QString& condition : conditions) {
            const QString path = dir.filePath(fileOf(condition));
            // A condition with neither an old nor a new file must have left nothing on disk; the
            // others go into the expected listing.
            if (!earlier.contains(condition) && !written.contains(condition)) {
                QVERIFY2(!QFile::exists(path), qPrintable(path));
                continue;
            }
            present << fileOf(condition);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The old content must still be there exactly when this condition was not written. The
            // same line covers an untouched file, a replaced one and a new one.
            QCOMPARE(file.readAll() == old, !written.contains(condition));
        }
        // The conditions were walked in the order M0, M1, M2, which is also the order by name, so
        // the lists compare directly. A leftover temporary file would show here as an extra entry.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), present);
    }

    // A CGATS save whose files cannot all be written (a folder of one's name
    // in the way) writes none of them: the earlier files keep their content,
    // no new file nor temporary is left, and the message names the file.
    void cgatsSaveWritesEveryFileOrNone_data()
    {
        // The blocked file is never the first one, so the writer may already have dealt with
        // another file when it meets the obstacle. That is the case in which a plain file-by-file
        // save would leave half a result.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<QString>("inTheWay");
        const QString lab = QStringLiteral("Palimor CGATS CIELab (*.txt)");
        const QString legacySpectral = QStringLiteral("Lathmark5 CGATS Spectral (*.txt)");
        const QString custom = QStringLiteral("Palimor CGATS Custom (*.txt)");
        const QString every = QStringLiteral("Save all available data sets");
        QTest::newRow("own L*a*b*, the second file's name taken, earlier files of the others")
            << lab << "" << QStringList{"M0", "M2"} << "M1";
        QTest::newRow("own L*a*b*, the last file's name taken, no earlier file") << lab << "" << QStringList() << "M2";
        QTest::newRow("legacy spectral, the second file's name taken, earlier first file")
            << legacySpectral << "" << QStringList{"M0"} << "M1";
        QTest::newRow("custom every data set, the last file's name taken, earlier files of the others")
            << custom << every << QStringList{"M0", "M1"} << "M2";
    }
    void cgatsSaveWritesEveryFileOrNone()
    {
        QFETCH(QString, filter);
        QFETCH(QString, dataSet);
        QFETCH(QStringList, earlier);
        QFETCH(QString, inTheWay);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = QStringLiteral("Run");
        const auto fileOf = [&](const QString& condition) { return name + QLatin1Char('_') + condition + ".txt"; };
        const QByteArray old("earlier\n");
        for (const QString& condition : earlier) {
            QFile file(dir.filePath(fileOf(condition)));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        // A folder with the file's name blocks the write whatever the user's rights are, where a
        // read-only file could still be overwritten by a privileged account or replaced through a
        // rename.
        QVERIFY(QDir(dir.path()).mkdir(fileOf(inTheWay)));
        // Taken after the old files and the folder are in place, and with hidden entries and
        // folders included, so a temporary file of any name left behind makes the later listing
        // differ.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                              QDir::Name);
        fillConditionsChart(m_chart, 6, {ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2});
        FilePage page(m_model.data());
        page.onUpdateView();
        QSignalSpy rebuilt(&page, &MeasurementViewBase::sgRebuildAssetView);
        ModalAnswer answer;
        // Replacing the files that exist is agreed to.
        answer.nextButtons = {QMessageBox::Yes};
        if (dataSet.isEmpty()) {
            answerFileDialog(answer, dir.filePath(name), filter);
        } else {
            CustomChoices choices;
            choices.dataSet = dataSet;
            answerCustomExport(answer, dir.filePath(name), choices);
        }
        page.onSaveButtonPressed(eWorkflowStep::Measurement);
        QCOMPARE(rebuilt.count(), 0);
        for (const QString& condition : earlier) {
            QFile file(dir.filePath(fileOf(condition)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.readAll() == old, qPrintable(fileOf(condition)));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 before);
        // The listings compare names only, so this makes sure that the folder was not replaced by
        // a file of the same name.
        QVERIFY(QFileInfo(dir.filePath(fileOf(inTheWay))).isDir());
        QVERIFY2(!answer.seen.isEmpty(), "no message");
        const QString message = answer.seen.last();
        QVERIFY2(message.startsWith(QStringLiteral("Error saving measurement data to file.")), qPrintable(message));
        QVERIFY2(message.contains(fileOf(inTheWay)) && message.contains(QStringLiteral("No file was written")),
                 qPrintable(message));
        QCOMPARE(answer.icons.last(), QMessageBox::Critical);
    }

    // A saved file chosen again through the import button, answering the
    // questions the load asks: the measurement condition and the calibration.
    void savedFileImportsBack_data()
    {
        // The column "calibration" says how the declaration dialog is answered: "ok" changes
        // nothing in it, "KOVA" selects that entry, "cancel" rejects it. Left empty, it means the
        // dialog must not appear at all, which holds for the tab-delimited rows.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("spectral");
        QTest::addColumn<QString>("calibration");
        QTest::addColumn<bool>("loads");
        const QString tdt = QStringLiteral("Tab Delimited Text files (TDT) (*.txt)");
        const QString legacyLab = QStringLiteral("Lathmark5 CGATS CIELab (*.txt)");
        const QString legacySpectral = QStringLiteral("Lathmark5 CGATS Spectral (*.txt)");
        QTest::newRow("tab-delimited L*a*b*") << "t1" << tdt << "t1.txt" << false << "" << true;
        QTest::newRow("tab-delimited spectra, dot in name") << "t2.run3" << tdt << "t2.run3.txt" << true << "" << true;
        QTest::newRow("tab-delimited, txt name") << "t3.txt" << tdt << "t3.txt" << true << "" << true;
        // The legacy dialect names no calibration: the user declares it on loading.
        QTest::newRow("legacy L*a*b*, kept unknown") << "l1" << legacyLab << "l1_M0.txt" << false << "ok" << true;
        QTest::newRow("legacy L*a*b*, dot in name") << "l2.run3" << legacyLab << "l2.run3_M0.txt" << false << "ok" << true;
        QTest::newRow("legacy spectra, kept unknown") << "l3" << legacySpectral << "l3_M0.txt" << true << "ok" << true;
        QTest::newRow("legacy spectra, dot in name") << "l4.2" << legacySpectral << "l4.2_M0.txt" << true << "ok" << true;
        QTest::newRow("legacy spectra, declared KOVA kept")
            << "l5" << legacySpectral << "l5_M0.txt" << true << "KOVA" << true;
        QTest::newRow("legacy spectra, declaration cancelled")
            << "l6" << legacySpectral << "l6_M0.txt" << true << "cancel" << false;
    }
    // Saves through one page and imports through another with its own chart, so the import button,
    // the file dialog and the declaration dialog are all part of the path. In the cancelled row
    // the import must leave the chart with its targets and no readings.
    void savedFileImportsBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(bool, spectral);
        QFETCH(QString, calibration);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (spectral)
            fillSpectralChart(m_chart, 9);
        else
            fillMeasuredChart(m_chart, 9);
        const TestChartInfo original(m_chart);
        {
            FilePage page(m_model.data());
            m_chart.setSelectedMeasurementCondition(ILLUMINATION_M0);
            page.onUpdateView();
            ModalAnswer answer;
            answerFileDialog(answer, dir.filePath(name), filter);
            page.onSaveButtonPressed(eWorkflowStep::Measurement);
            QCOMPARE(answer.seen.value(0), QStringLiteral("QFileDialog"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});

        TestChartInfo readBack;
        CmykChartFixture::fill(readBack, original.patchCount());
        MeasurementModel readModel(&readBack);
        FilePage reader(&readModel);
        QSignalSpy green(&reader, &MeasurementViewBase::sgWorkflowStepSetGreen);
        ModalAnswer answer;
        const auto pickFile = PalimorTest::saveAs(dir.filePath(written), QString());
        // Called for each dialog the import opens. It captures by reference, which works because
        // the dialogs appear while onImportButtonPressed runs and these locals still live.
        answer.onDialog = [&](QDialog* dialog) {
            if (qobject_cast<QFileDialog*>(dialog)) {
                pickFile(dialog);
                return;
            }
            // The dialog is recognised by the class name in its meta-object, so the test needs no
            // header for it. Renaming that class would end the special answers here without a
            // compile error.
            if (QString::fromLatin1(dialog->metaObject()->className()) != QLatin1String("ImportDeclareAndConvertDialog"))
                return;
            if (calibration == QLatin1String("cancel")) {
                dialog->reject();
            } else if (calibration == QLatin1String("KOVA")) {
                auto* declare = dialog->findChild<QComboBox*>(QStringLiteral("cbDeclare"));
                QVERIFY(declare);
                // Selected by the stored enum value instead of the visible text, so a change of
                // wording in the list does not matter.
                declare->setCurrentIndex(declare->findData(int(KOVA)));
            }
        };
        reader.onImportButtonPressed(eWorkflowStep::Measurement);
        QTest::qWait(20);
        QCOMPARE(answer.seen.value(0), QStringLiteral("QFileDialog"));
        // Holds in both directions: the dialog must appear for the legacy kinds and must stay away
        // for the others.
        QCOMPARE(answer.seen.contains(QStringLiteral("ImportDeclareAndConvertDialog")), !calibration.isEmpty());
        // No failure box after the answers; only the CGATS reader's own note on a text that is not CGATS.
        const QStringList failures = answer.seen.filter(QStringLiteral("Invalid"));
        QVERIFY2(failures.isEmpty(), qPrintable(answer.seen.join(QLatin1Char('|'))));
        if (!loads) {
            QCOMPARE(readBack.patchCount(), original.patchCount());
            QVERIFY(labOf(readBack.patchesRef().first(), ILLUMINATION_M0).isEmpty());
            // The spy is a list of argument lists, so this searches for the pair of step and true.
            // A cancelled import may signal the step as not done, but never as done.
            QVERIFY(!green.contains({QVariant::fromValue(eWorkflowStep::Measurement), true}));
            return;
        }
        QVERIFY(green.contains({QVariant::fromValue(eWorkflowStep::Measurement), true}));
        QCOMPARE(readBack.patchCount(), original.patchCount());
        // Compares in the space that was measured, so that a spectrum lost on the way and replaced
        // by its L*a*b* value would not pass.
        const QuvColorSpace space = spectral ? kQuvColorSpace_Spectral : kQuvColorSpace_Lab;
        for (int i = 0; i < original.patchCount(); ++i) {
            const QVector<double> expected = valuesOf(original.patchesRef().at(i), ILLUMINATION_M0, space);
            const Quvx::Patch& patch = readBack.patchesRef().at(i);
            QCOMPARE(patch.mConditionList().size(), 1);
            const QVector<double> found = valuesOf(patch, patch.mConditionList().first(), space);
            QCOMPARE(found.size(), expected.size());
            for (int c = 0; c < expected.size(); ++c)
                QVERIFY2(qAbs(found[c] - expected[c]) < 0.01, qPrintable(QStringLiteral("patch %1").arg(i)));
        }
    }

    // A text that is neither CGATS nor tab-delimited text of the chart's
    // colour space: imported or dropped, it loads nothing and says why.
    void textOfNoKnownKindSaysWhy()
    {
        // The chart has targets but no readings, so both the unchanged patch count and the absence
        // of readings can be checked after each attempt.
        CmykChartFixture::fill(m_chart, 4);
        const QString path = m_dir.filePath(QStringLiteral("notes.v1.txt"));
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly | QIODevice::Text));
        // The line contains a tab, so it looks like a table, but it has no field names or numbers
        // that either reader could use.
        notes.write("Press run\tgood\n");
        notes.close();
        FilePage page(m_model.data());
        // Takes both routes on the same page. The first pass must leave the chart unmeasured,
        // which is checked at its end, so the second starts from the same state.
        for (const bool imported : {true, false}) {
            ModalAnswer answer;
            if (imported) {
                answerFileDialog(answer, path, QString());
                page.onImportButtonPressed(eWorkflowStep::Measurement);
            } else {
                page.onMeasurementDropped(path);
            }
            const QStringList failures = answer.seen.filter(QStringLiteral("Invalid measurement file"));
            // Exactly one failure box: two readers try the text, but the user is told only once
            // that the load has failed.
            QCOMPARE(failures.size(), 1);
            QVERIFY2(failures.first().contains(path) && failures.first().contains(QStringLiteral("neither CGATS nor")),
                     qPrintable(failures.first()));
            QCOMPARE(m_chart.patchCount(), 4);
            QVERIFY(!m_chart.hasAnyMeasurement());
        }
    }

    void saveProposesASafeName_data()
    {
        // "Press 3/Run: 2" becomes "Press 3_Run_ 2": each character a file name cannot hold is
        // replaced by one underscore, and the blanks stay.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("empty title") << "" << "My measurement";
        QTest::newRow("slash and colon") << "Press 3/Run: 2" << "Press 3_Run_ 2";
        // A chart title's dots stay; the name shows with the filter's ending.
        QTest::newRow("dots in the title") << "IT8.7-4 CMYK visual 1P Ostrel" << "IT8.7-4 CMYK visual 1P Ostrel.mxf";
    }
    void saveProposesASafeName()
    {
        QFETCH(QString, title);
        QFETCH(QString, proposed);
        fillMeasuredChart(m_chart, 4);
        // The filter is remembered across tests by the singleton, and the proposed name can take
        // its ending, so the result would otherwise depend on which test ran before.
        WorkflowSettings::instance()->setMeasurementFilesFilter(QStringLiteral("Measurement Files (*.mxf)"));
        FilePage page(m_model.data());
        page.form()._measurementTitleLabel->setText(title);
        QString seenName;
        ModalAnswer answer(QMessageBox::Ok, false);
        // Only reads the name that the dialog opened with; no path is entered and nothing is
        // chosen.
        answer.onDialog = [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                seenName = files->selectedFiles().value(0);
        };
        page.onSaveButtonPressed(eWorkflowStep::Measurement);
        QCOMPARE(QFileInfo(seenName).fileName(), proposed);
        // Compares the folder apart from the name. Both sides go through absolutePath, so a
        // relative path or different separators do not matter.
        QCOMPARE(QFileInfo(seenName).absolutePath() + QLatin1Char('/'),
                 QDir(WorkflowModel::currentMeasurementsFolder()).absolutePath() + QLatin1Char('/'));
    }

    void nothingToSave()
    {
        CmykChartFixture::fill(m_chart, 4);
        FilePage page(m_model.data());
        ModalAnswer answer;
        page.onSaveButtonPressed(eWorkflowStep::Measurement);
        QCOMPARE(answer.seen, QStringList{"There are no measurements available to save."});
        // On the test chart step the same button gives no such message. The list of messages keeps
        // growing under one ModalAnswer, so a size of still 1 shows that nothing was added.
        page.onSaveButtonPressed(eWorkflowStep::TestChart);
        QCOMPARE(answer.seen.size(), 1);
    }

    void importDialogByWorkflow()
    {
        // Set before the page is built and switched again further down while the page lives on, so
        // the page has to look at the workflow at each press of the button and not only in its
        // constructor.
        useWorkflow(eWorkflowType::MeasureReferenceChart);
        FilePage page(m_model.data());
        {
            ModalAnswer answer;
            page.onImportButtonPressed(eWorkflowStep::Measurement);
            QTest::qWait(20);
            QVERIFY(answer.seen.isEmpty());
        }
        // A measurement-only file picked outside the measure-chart workflow loads nothing.
        useWorkflow(eWorkflowType::PrinterProfilePro);
        fillMeasuredChart(m_chart, 4);
        const QString path = m_dir.filePath(QStringLiteral("only.cmxf"));
        QVERIFY(m_model->saveMeasurementFile(path));
        // Emptied after the file is written, so a patch count of 0 at the end proves that the four
        // patches were not loaded from it.
        m_chart = TestChartInfo();
        ModalAnswer answer;
        answerFileDialog(answer, path, QString());
        page.onImportButtonPressed(eWorkflowStep::Measurement);
        // The list holds the file dialog alone, so the file is passed over without a message.
        QCOMPARE(answer.seen, QStringList{"QFileDialog"});
        QCOMPARE(m_chart.patchCount(), 0);
    }

    void droppedFiles()
    {
        fillMeasuredChart(m_chart, 6);
        const QString upper = m_dir.filePath(QStringLiteral("Upper.MXF"));
        QVERIFY(m_model->saveMeasurementFile(upper));
        const QString text = m_dir.filePath(QStringLiteral("notes.txt"));
        // The text file is a byte copy of a valid measurement file, so its refusal can only come
        // from the ending of its name. The ending in capitals, in turn, must be accepted.
        QFile(upper).copy(text);
        m_chart = TestChartInfo();
        FilePage page(m_model.data());
        QSignalSpy green(&page, &MeasurementViewBase::sgWorkflowStepSetGreen);
        ModalAnswer answer;
        page.drop(text);
        QCOMPARE(m_chart.patchCount(), 0);
        // No signal at all: a refused drop must not mark the step as open either.
        QVERIFY(green.isEmpty());
        page.drop(upper);
        QCOMPARE(m_chart.patchCount(), 6);
        QCOMPARE(page.form()._measurementTitleLabel->text(), QStringLiteral("Upper"));
        QVERIFY(page.form().singleScan->isChecked());
        QVERIFY(green.contains({QVariant::fromValue(eWorkflowStep::Measurement), true}));

        // Calls the load directly with a path that does not exist. Unlike a refused drop, a failed
        // load gives a message and signals the step as not done.
        page.onMeasurementDropped(m_dir.filePath(QStringLiteral("missing.mxf")));
        QVERIFY(answer.seen.last().startsWith(QStringLiteral("Could not open file: \n\n")));
        QCOMPARE(green.last().at(1).toBool(), false);
    }

    void averagingNeedsEqualCharts()
    {
        fillMeasuredChart(m_chart, 9);
        const QString nine = m_dir.filePath(QStringLiteral("nine.mxf"));
        QVERIFY(m_model->saveMeasurementFile(nine));
        // Cleared before it is filled again, so the second file holds ten patches and nothing of
        // the nine before.
        m_chart = TestChartInfo();
        fillMeasuredChart(m_chart, 10);
        const QString ten = m_dir.filePath(QStringLiteral("ten.mxf"));
        QVERIFY(m_model->saveMeasurementFile(ten));
        FilePage page(m_model.data());
        ModalAnswer answer;
        page.onMeasurementsDropped({nine, ten});
        QVERIFY(answer.seen.last().startsWith(QStringLiteral("Cannot average measurement files.\n")));
        QVERIFY(answer.seen.last().contains(QStringLiteral("Expected: 9\nFound: 10")));
        QVERIFY(answer.seen.last().endsWith(QStringLiteral("File1: nine\nFile2: ten")));

        // Remembers how many messages there are, so that the second attempt is judged only by its
        // own and not by the refusal before it.
        const int boxes = answer.seen.size();
        // The same file given twice counts as two equal charts. The averaged chart keeps nine
        // patches; eighteen would mean that the files had been joined.
        page.onMeasurementsDropped({nine, nine});
        QVERIFY(!answer.seen.mid(boxes).join(QLatin1Char(' ')).contains(QStringLiteral("Cannot average")));
        QCOMPARE(page.form()._measurementTitleLabel->text(), QStringLiteral("Averaged Measurements"));
        QCOMPARE(m_chart.patchCount(), 9);
    }

    void printerQaLoadsOnlyTheFirstFile()
    {
        fillMeasuredChart(m_chart, 5);
        const QString first = m_dir.filePath(QStringLiteral("first.mxf"));
        QVERIFY(m_model->saveMeasurementFile(first));
        // Switched only after the file is written, so saving follows the ordinary profile workflow
        // and only the load runs under printer QA.
        useWorkflow(eWorkflowType::PrinterQA);
        m_chart = TestChartInfo();
        FilePage page(m_model.data());
        ModalAnswer answer;
        // The second and third files are never created. Had the page tried to open them, a message
        // about it would be in the list, so their absence is part of the check.
        page.onMeasurementsDropped({first, m_dir.filePath(QStringLiteral("second.mxf")),
                                    m_dir.filePath(QStringLiteral("third.mxf"))});
        // One load, of the first file (not a control wedge, so refused); no averaging, no other file opened.
        const QStringList loads = answer.seen.filter(QStringLiteral("Invalid measurement file"));
        QCOMPARE(loads.size(), 1);
        QVERIFY(loads.first().contains(QStringLiteral("first.mxf")));
        QVERIFY(answer.seen.filter(QStringLiteral("Unable to open selected measurement file")).isEmpty());
    }

    // In printer QA a text file read on the measure step is a control wedge
    // as a measurement file is: with the Japan Color proof wedge chosen, one
    // whose patches match no wedge is refused with the wedge message and the
    // step is not marked done; the 54 patches of the 2009 strip become the
    // check's wedge; the chosen wedge saved as text reads back as itself.
    void printerQaTextIsTheWedgeItHolds_data()
    {
        // In the column "type", -1 is this test's own mark for a refusal. Other values are the
        // wedge type the check must end up with: 0 for the 2009 strip, 15 for the proof wedge.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("wedge");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<int>("type");
        QTest::newRow("tab-delimited, no wedge") << "tab-delimited" << "none" << false << -1;
        QTest::newRow("tab-delimited, no wedge, imported") << "tab-delimited" << "none" << true << -1;
        QTest::newRow("tab-delimited, 2009 strip") << "tab-delimited" << "2009" << false << 0;
        QTest::newRow("tab-delimited, the chosen proof wedge") << "tab-delimited" << "proof" << false << 15;
        QTest::newRow("CGATS, no wedge") << "CGATS" << "none" << false << -1;
        QTest::newRow("CGATS, no wedge, imported") << "CGATS" << "none" << true << -1;
        QTest::newRow("CGATS, 2009 strip") << "CGATS" << "2009" << false << 0;
    }
    // Builds a text file from the row's patches, sets up the proof wedge as the chosen one, loads
    // the file and looks at the wedge type the check holds afterwards. The result arrives through
    // the connection made in QualityCheck.
    void printerQaTextIsTheWedgeItHolds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, wedge);
        QFETCH(bool, imported);
        QFETCH(int, type);
        useWorkflow(eWorkflowType::PrinterQA);
        QualityCheck check(m_model.data(), m_chart);
        PrinterQAInfo& qa = check.qa;
        ReferenceQASettingsModel& reference = check.reference;
        const int proof = ReferenceQASettingsModel::JapanColorProofWedgeType;

        // The file: L*a*b* readings of the patches.
        TestChartInfo source;
        if (wedge == QLatin1String("proof")) {
            // Sets up the wedge in m_chart, the chart that the settings model was given, from
            // where source takes it.
            reference.setUpControlWedge(proof, false);
            source = m_chart;
        } else {
            source.colorSpace = 1;
            // The patches that match no wedge number 54, just like the 2009 strip. The patch count
            // alone cannot tell the two apart, so the refusal has to come from the target values.
            source.setCorePatches(wedge == QLatin1String("2009") ? reference.wedgeTargets(0)
                                                                  : CmykChartFixture::distinctTargets(54));
        }
        QCOMPARE(source.patchCount(), wedge == QLatin1String("proof") ? ReferenceQASettingsModel::WedgeChartPatchCount : 54);
        // The modulo keeps L* between 20 and 89 however many patches the wedge has.
        for (int i = 0; i < source.patchCount(); ++i)
            source.patchesRef()[i].setMeasuredColor(ILLUMINATION_M0,
                                                    new Quvx::LabColorValue(20 + i % 70, i % 7 - 3, 5 - i % 11));
        source.setSelectedMeasurementCondition(ILLUMINATION_M0);
        QString path;
        if (kind == QLatin1String("tab-delimited")) {
            path = m_dir.filePath(QStringLiteral("Strip.txt"));
            ModalAnswer answer;
            TabDelimitedInfo options;
            options.inkColorSpaceIndex = 1;
            TabDelimitedFileDialog writer(&source, options, nullptr);
            QVERIFY(writer.saveFile(path));
        } else {
            MeasurementModel writer(&source);
            CGATSOptionsInfo options;
            options.cgatsVersion = 1;
            QVERIFY(writer.exportPatches(m_dir.filePath(QStringLiteral("Strip.txt")), options));
            // The export was given Strip.txt but adds the condition to the name, so this is the
            // file to load.
            path = m_dir.filePath(QStringLiteral("Strip_M0.txt"));
        }
        QVERIFY(QFile::exists(path));

        // Measured on the chosen proof wedge.
        reference.setUpControlWedge(proof, false);
        QCOMPARE(m_chart.patchCount(), ReferenceQASettingsModel::WedgeChartPatchCount);
        FilePage page(m_model.data());
        QSignalSpy green(&page, &MeasurementViewBase::sgWorkflowStepSetGreen);
        ModalAnswer answer;
        if (imported) {
            answer.onDialog = PalimorTest::saveAs(path, QString());
            page.onImportButtonPressed(eWorkflowStep::Measurement);
        } else {
            page.onMeasurementDropped(path);
        }
        QTest::qWait(20);
        const QString said = answer.seen.join(QLatin1Char('|'));
        // A text that is not CGATS says so before it is read as tab-delimited text.
        QCOMPARE(answer.seen.filter(QStringLiteral("Error opening CGATS file: \n\n")).size(),
                 kind == QLatin1String("tab-delimited") ? 1 : 0);
        // The wanted signal may be one of several, so the whole spy is searched and not only its
        // last entry.
        const bool done = green.contains({QVariant::fromValue(eWorkflowStep::Measurement), true});
        if (type == -1) {
            const QString refusal = QStringLiteral("Invalid measurement file: \n\n%1\n\nThe patch count and target color "
                                                   "values do not match those of a supported control wedge.")
                                        .arg(path);
            QVERIFY2(answer.seen.contains(refusal), qPrintable(said));
            QVERIFY2(!done, qPrintable(said));
            QVERIFY(green.contains({QVariant::fromValue(eWorkflowStep::Measurement), false}));
            // A refusal must leave the wedge chosen before in force, both in the QA data and in
            // the settings model's own chart.
            QCOMPARE(qa.controlWedgeType, proof);
            QCOMPARE(reference.wedgeChart().patchCount(), ReferenceQASettingsModel::WedgeChartPatchCount);
            return;
        }
        QVERIFY2(answer.seen.filter(QStringLiteral("Invalid")).isEmpty(), qPrintable(said));
        QVERIFY2(done, qPrintable(said));
        QCOMPARE(qa.controlWedgeType, type);
        QCOMPARE(m_chart.patchCount(), source.patchCount());
        QCOMPARE(qa.controlWedgePatches.size(), source.patchCount());
    }

    // In printer QA, with the 2009 wedge measured, a file refused as no
    // wedge (its first 30 patches, or all with one target changed) or for
    // its RGB colour setup leaves the measured wedge, its title and the done
    // measure step as they were.
    void printerQaRefusedFileKeepsTheMeasuredWedge_data()
    {
        // The column "refusal" holds the full message. The wedge message has a %1 where the file's
        // path goes; the colour space message has none, so the test fills it in only when it is
        // there.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("misfit");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QString>("refusal");
        const QString wedge = QStringLiteral("Invalid measurement file: \n\n%1\n\nThe patch count and target color "
                                             "values do not match those of a supported control wedge.");
        const QString rgb = QStringLiteral("Chart not loaded.\n\nChart colorspace (RGB) does not match the current "
                                           "workflow colorspace (CMYK).");
        QTest::newRow("CGATS, first 30 patches") << "CGATS" << "first 30" << false << wedge;
        QTest::newRow("CGATS, first 30 patches, imported") << "CGATS" << "first 30" << true << wedge;
        QTest::newRow("CGATS, a target changed") << "CGATS" << "target" << false << wedge;
        QTest::newRow("measurement file, first 30 patches") << "mxf" << "first 30" << false << wedge;
        QTest::newRow("measurement file, RGB") << "mxf" << "RGB" << false << rgb;
    }
    // Writes a file that must be refused, puts readings, title and condition on the 2009 wedge in
    // m_chart, then loads the file and compares the chart with a copy taken just before. Each kind
    // of misfit must end in its message and with the old state back in place.
    void printerQaRefusedFileKeepsTheMeasuredWedge()
    {
        QFETCH(QString, kind);
        QFETCH(QString, misfit);
        QFETCH(bool, imported);
        QFETCH(QString, refusal);
        useWorkflow(eWorkflowType::PrinterQA);
        QualityCheck check(m_model.data(), m_chart);
        ReferenceQASettingsModel& reference = check.reference;
        reference.setUpControlWedge(0, false);
        QCOMPARE(m_chart.patchCount(), 54);

        // The misfit: the wedge's readings, of its first 30 patches or with
        // the first target's cyan 93 instead of 100.
        TestChartInfo source;
        source.colorSpace = misfit == QLatin1String("RGB") ? 0 : 1;
        Quvx::PatchList_t patches = reference.wedgeTargets(0);
        if (misfit == QLatin1String("first 30")) {
            patches = patches.mid(0, 30);
        } else if (misfit == QLatin1String("target")) {
            // Patch count and the other 53 targets still match the wedge, so this one value alone
            // has to cause the refusal.
            patches[0].setTargetColor(new Quvx::CmykColorValue(QVector<double>{93, 0, 0, 60}));
        } else {
            for (int i = 0; i < patches.size(); ++i) {
                // Starts from a new patch, so that no CMYK target stays beside the RGB one. Patch
                // 10 becomes 10, 128, 245.
                patches[i] = Quvx::Patch();
                patches[i].addTargetColor(new Quvx::RgbColorValue(QVector<double>{double(i), 128, 255 - double(i)}));
            }
        }
        source.setCorePatches(patches);
        // These readings differ from those put on the page's wedge below: patch 0 has 30, 2, -3
        // here and 40, -1, 4 there. A reading that slipped in from the refused file would be
        // noticed.
        for (int i = 0; i < source.patchCount(); ++i)
            source.patchesRef()[i].setMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(30 + i, 2, -3));
        source.setSelectedMeasurementCondition(ILLUMINATION_M0);
        MeasurementModel writer(&source);
        QString path = m_dir.filePath(QStringLiteral("misfit.mxf"));
        if (kind == QLatin1String("CGATS")) {
            CGATSOptionsInfo options;
            options.cgatsVersion = 1;
            QVERIFY(writer.exportPatches(m_dir.filePath(QStringLiteral("misfit.txt")), options));
            path = m_dir.filePath(QStringLiteral("misfit_M0.txt"));
        } else {
            QVERIFY(writer.saveMeasurementFile(path));
        }

        // The wedge measured on the page.
        for (int i = 0; i < m_chart.patchCount(); ++i)
            m_chart.patchesRef()[i].setMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(40 + i % 50, -1, 4));
        m_chart.setSelectedMeasurementCondition(ILLUMINATION_M0);
        m_chart.setTitle(QStringLiteral("Press check"));
        // Taken after the title, readings and condition are set, as the last step before the load,
        // so it is the state that must come back.
        const TestChartInfo measured(m_chart);
        FilePage page(m_model.data());
        page.onUpdateView();
        QCOMPARE(page.form()._measurementTitleLabel->text(), QStringLiteral("Press check"));
        // Both spies start after onUpdateView, so they hold only what the load causes.
        QSignalSpy green(&page, &MeasurementViewBase::sgWorkflowStepSetGreen);
        QSignalSpy shown(m_model.data(), &MeasurementModel::sgUpdateView);
        ModalAnswer answer(QMessageBox::No);
        if (imported) {
            answer.onDialog = PalimorTest::saveAs(path, QString());
            page.onImportButtonPressed(eWorkflowStep::Measurement);
        } else {
            page.onMeasurementDropped(path);
        }
        const QString said = answer.seen.join(QLatin1Char('|'));
        // The path is filled in only where the text has a place for it, since Qt prints a warning
        // when arg finds no marker.
        QVERIFY2(answer.seen.contains(refusal.contains(QLatin1String("%1")) ? refusal.arg(path) : refusal), qPrintable(said));

        QCOMPARE(m_chart.patchCount(), 54);
        QCOMPARE(m_chart.title(), QStringLiteral("Press check"));
        QCOMPARE(m_chart.measurementDevice(), measured.measurementDevice());
        for (int i = 0; i < 54; ++i) {
            QCOMPARE(labOf(m_chart.patchesRef().at(i), ILLUMINATION_M0), labOf(measured.patchesRef().at(i), ILLUMINATION_M0));
            // The position is compared too: a chart put back with the right colours but laid out
            // anew would pass the check of the readings.
            QCOMPARE(m_chart.patchesRef().at(i).location.column, measured.patchesRef().at(i).location.column);
        }
        // The pages are told of the chart that is back.
        QVERIFY(!shown.isEmpty());
        QCOMPARE(page.form()._measurementTitleLabel->text(), QStringLiteral("Press check"));
        // Neither true nor false may be signalled for the step. It was done before, and a refused
        // file must not touch that mark.
        QVERIFY2(!green.contains({QVariant::fromValue(eWorkflowStep::Measurement), false}), qPrintable(said));
        QVERIFY(!green.contains({QVariant::fromValue(eWorkflowStep::Measurement), true}));
        QCOMPARE(check.qa.controlWedgeType, 0);
    }

    void obcChecksTheLoadedFile()
    {
        // Measured under M2 alone, so the file is valid in itself and lacks only the M0 readings
        // that the OBC workflow asks for.
        fillMeasuredChart(m_chart, 5, {ILLUMINATION_M2});
        const QString m2Only = m_dir.filePath(QStringLiteral("m2.mxf"));
        QVERIFY(m_model->saveMeasurementFile(m2Only));
        useWorkflow(eWorkflowType::PrinterProfileOBC);
        m_chart = TestChartInfo();
        FilePage page(m_model.data());
        ModalAnswer answer;
        page.onMeasurementDropped(m2Only);
        QCOMPARE(answer.seen.last(), QStringLiteral("Please load a measurement file containing M0 and M2 measurements."));
        QCOMPARE(answer.titles.last(), QStringLiteral("No M0 (UV-included) measurements detected"));
        // The file stays loaded despite the message: the check tells the user what is absent but
        // does not take the patches back.
        QCOMPARE(m_chart.patchCount(), 5);
    }

private:
    // Declared before m_model, which points to it, so it is destroyed after the model.
    TestChartInfo m_chart;
    QScopedPointer<MeasurementModel> m_model;
    // Exists from the start of the run until the test object goes, so files stay from one test to
    // the next. A new test that writes here needs names, and patterns for finding them, that no
    // other test uses.
    QTemporaryDir m_dir;
};

PALIMOR_TEST_MAIN(tst_MeasurementPageFiles)
#include "tst_MeasurementPageFiles.moc"
