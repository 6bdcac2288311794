/*
 * Checks that measured charts and measurement workflows survive being written as CxF3 documents
 * and read back, and that input which cannot be used is refused without touching the caller's
 * chart. Helpers build charts with predictable spectra and targets, write them through the version
 * 1.1 classes and pick single values out again. The round trips open the written file through the
 * factory that detects its version, then compare values, attributes and sometimes the rewritten
 * text. A handler installed once collects reported messages in a list emptied before each test, so
 * a test can demand silence or exactly one message.
 */
#include "Cxf3MeasurementFile.h"
#include "Cxf3MeasurementOnlyFile1_1.h"
#include "CxfDocumentFixtures.h"
#include "CxfFile.h"
#include "CxfMessages.h"
#include "Exception.h"
#include "MeasurementModel.h"
#include "PatchVec.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace CxfTest;

namespace {

// Builds the standard input of the round trips: count CMYK patches, each with spectra under two
// conditions, M2 being the selected one. Callers rely on the exact spectra, so a change of the
// seeds below has to be followed in their comparisons.
TestChartInfo measuredChart(int count)
{
    TestChartInfo chart;
    chart.setTitle(QStringLiteral("Messkarte Ø"));
    chart.colorSpace = 1;
    chart.setSelectedMeasurementCondition(ILLUMINATION_M2);
    chart.setMeasurementDevice(3);
    Quvx::PatchList_t patches = cmykPatches(count);
    // The last argument is the number of the first patch's spectrum: patch i gets spectrum(1 + i)
    // under M0 and spectrum(5 + i) under M2. Patch 2 therefore holds spectrum(3) and spectrum(7),
    // and a reader that swapped the two conditions would be noticed.
    measureSpectral(patches, ILLUMINATION_M0, 1);
    measureSpectral(patches, ILLUMINATION_M2, 5);
    chart.setPatches(patches, QStringLiteral("All"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
    return chart;
}

// Gives the coordinates of one reading, or an empty vector when the patch has no reading for the
// condition or none in the wanted colour space. Compared with a real spectrum, the empty vector
// makes the test fail instead of dereferencing a null pointer.
QVector<double> measuredValues(const Quvx::Patch& patch, eIlluminationMode condition, QuvColorSpace space)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    // The order matters: the second lookup goes through the pointer set by the first, and the
    // short circuit skips it when the condition is missing.
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(space, value))
        return {};
    return value->coordinates();
}

// Writes the chart with one custom attribute and returns the document, or null when the factory
// gives another class or the save fails. Callers wrap it in QVERIFY, where a null pointer counts
// as failure; the returned document is closed at the end of that statement, before the file is
// read.
std::unique_ptr<Cxf3MeasurementFile> writeDocument(const QString& path, TestChartInfo& chart)
{
    std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
    auto* writer = dynamic_cast<Cxf3MeasurementFile1_1*>(document.get());
    if (!writer || !writer->saveMeasurementsAndFile(chart, {{QStringLiteral("Auftrag"), QStringLiteral("Nr. 42 – blau")}}))
        return nullptr;
    return document;
}

// The geometry as the model writes it: lengths with one decimal, at least four characters.
QMap<QString, QString> geometryKeys()
{
    // A value shorter than four characters gets a leading space, so 3 is " 3.0", while "10.0" and
    // "250.5" already fill the width. The row and column counts are whole numbers without
    // decimals. There are eleven keys, a number that geometryKeysOnlyForChartReaders counts on.
    return {{QStringLiteral("NumberOfRows"), QStringLiteral("12")}, {QStringLiteral("NumberOfColumns"), QStringLiteral("20")},
            {QStringLiteral("ChartSizeX"), QStringLiteral("250.5")}, {QStringLiteral("BarSizeX"), QStringLiteral(" 3.0")},
            {QStringLiteral("BarSizeY"), QStringLiteral(" 4.0")}, {QStringLiteral("DistancePaperEdgeToBar"), QStringLiteral(" 5.0")},
            {QStringLiteral("DistBarToFirstLine"), QStringLiteral(" 6.0")}, {QStringLiteral("MarkersDistance"), QStringLiteral(" 7.0")},
            {QStringLiteral("PatchSizeX"), QStringLiteral(" 8.5")}, {QStringLiteral("PatchSizeY"), QStringLiteral(" 9.0")},
            {QStringLiteral("MarkerPatchDistance"), QStringLiteral("10.0")}};
}

ChartReaderChartInfo storedGeometry(MeasurementModel& model)
{
    ChartReaderChartInfo geometry;
    model.chartReaderChartInfo(geometry);
    return geometry;
}

// Creates a version 1.1 document and saves the model's workflow into it. The attributes go in and
// come out: the save adds the chart's own keys to the map, so a caller that needs its original map
// must pass a copy. A missing document and a failed save both give false.
bool saveWorkflowDocument(const QString& path, MeasurementModel& model, QMap<QString, QString>& attributes)
{
    std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
    return document && document->saveWorkflow(&model, attributes);
}

// A measured chart of count CMYK patches, each target its own.
TestChartInfo numberedChart(int count)
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    Quvx::PatchList_t patches;
    for (int i = 0; i < count; ++i) {
        Quvx::Patch patch;
        // The index is split into cyan and magenta: patch 1505 gets C 5 and M 15, patch 1678 gets
        // C 78 and M 16. No two indices share a pair, so a target tells which patch of the chart
        // was written at a position.
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{double(i % 100), double(i / 100), 0.0, 0.0}));
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(spectrum(i), KOVA));
        patches << patch;
    }
    chart.setPatches(patches, QStringLiteral("Core"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
    return chart;
}

// Returns an empty vector when the patch has no CMYK target. Patches of numberedChart always have
// one, so a target lost in the file cannot compare equal by accident.
QVector<double> cmykTarget(const Quvx::Patch& patch)
{
    Quvx::ColorValue* target = nullptr;
    return patch.targetColor(kQuvColorSpace_CMYK, target) ? target->coordinates() : QVector<double>();
}

// Opens the file through the version-detecting factory and reads the workflow into the model and
// the map. The detected version is dropped here; a caller that has to check it must open the
// document itself.
bool loadWorkflowDocument(const QString& path, MeasurementModel& model, QMap<QString, QString>& attributes)
{
    int version = 0;
    std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::open(path, version));
    return document && document->loadWorkflow(&model, attributes);
}

}

// Qt Test runs the private slots as tests, apart from initTestCase and init, which it calls
// itself; a slot ending in _data supplies the rows for the test of the same name.
class TestCxf3MeasurementFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Reported messages end up in the list instead of being shown, which lets tests check for
        // them. The lambda captures this, so it may only be called while the test object exists.
        CxfMessages::setHandler([this](CxfMessages::Kind, const QString& text) { m_messages << text; });
        // The same number 6 is used for the calibration of the charts and in the load calls below;
        // keep them together when changing it.
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(6), 1);
    }

    // Runs before each test and each data row, so a message left by an earlier one cannot upset
    // the checks for an empty list or a count of one.
    void init() { m_messages.clear(); }

    // Takes a spectral chart through the file and back, with non-ASCII characters in the file
    // name, the title and the attribute to cover the text encoding on the way.
    void measuredChartRoundTrips()
    {
        const QString path = m_dir.filePath(QStringLiteral("Messung Ü.mxf"));
        TestChartInfo chart = measuredChart(6);
        QVERIFY(writeDocument(path, chart));
        const QString text = QString::fromUtf8(fileBytes(path));
        // A document created as CxfVersion1_1 is recognised from its text as version 3; opening
        // the file below must report the same number.
        QCOMPARE(Cxf3PatchSetFile::textVersion(text), 3);

        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::open(path, version));
        QCOMPARE(version, 3);
        // The factory has to return the derived 1.1 class, not just the base class, since
        // saveMeasurementsAndFile is reached through that type.
        QVERIFY(dynamic_cast<Cxf3MeasurementFile1_1*>(document.get()));
        QCOMPARE(document->name(), QStringLiteral("Messung Ü"));
        TestChartInfo read;
        QVERIFY(document->load(read, 6));
        QCOMPARE(read.patchCount(), 6);
        // The title read back is the file's base name, not the "Messkarte Ø" that the chart
        // carried when it was written.
        QCOMPARE(read.title(), QStringLiteral("Messung Ü"));
        QCOMPARE(read.colorSpace, 1);
        QCOMPARE(read.selectedMeasurementCondition(), static_cast<int>(ILLUMINATION_M2));
        QCOMPARE(read.measurementCalibration, static_cast<int>(KOVA));
        for (int i = 0; i < 6; ++i) {
            // These are the spectra that measuredChart assigned: for i = 5, number 6 under M0 and
            // number 10 under M2. They are compared exactly, so the file must keep the full
            // precision of the values.
            QCOMPARE(measuredValues(read.patches()[i], ILLUMINATION_M0, kQuvColorSpace_Spectral), spectrum(1 + i));
            QCOMPARE(measuredValues(read.patches()[i], ILLUMINATION_M2, kQuvColorSpace_Spectral), spectrum(5 + i));
            Quvx::ColorValue* target = nullptr;
            QVERIFY(read.patches()[i].targetColor(kQuvColorSpace_CMYK, target));
        }
        QString order;
        QVERIFY(document->customAttribute(QStringLiteral("Auftrag"), order));
        QCOMPARE(order, QStringLiteral("Nr. 42 – blau"));
        // What was read writes out as the same text.
        QCOMPARE(document->writeToString(), text);
        QVERIFY(m_messages.isEmpty());
    }

    // Reads the written file with the general CxfFile class instead of the measurement classes, to
    // check the records themselves: one group per condition, its measurement id and the device
    // settings stored with it.
    void recordsOfEachCondition()
    {
        const QString path = m_dir.filePath(QStringLiteral("records.mxf"));
        TestChartInfo chart = measuredChart(3);
        QVERIFY(writeDocument(path, chart));
        CxfFile file;
        QVERIFY(file.open(path) && file.parse());
        QStringList groups;
        QVERIFY(file.objectTypes(groups));
        QVERIFY(groups.contains(QStringLiteral("M0_Measurement")));
        QVERIFY(groups.contains(QStringLiteral("M2_Measurement")));
        QString id;
        // Both start at -1, a value that none of the comparisons expects, so a lookup that reports
        // success without setting its result is caught.
        int filter = -1, illumination = -1;
        QVERIFY(file.getMeasurementID(QStringLiteral("M0_Measurement"), id));
        QCOMPARE(id, QStringLiteral("M0_Measurement_spec"));
        QVERIFY(file.getDeviceFilterType(id, filter));
        QCOMPARE(filter, 0);
        QVERIFY(file.getMeasurementID(QStringLiteral("M2_Measurement"), id));
        QVERIFY(file.getDeviceFilterType(id, filter) && file.getDeviceIllumination(id, illumination));
        // The variable still held 0 from the M0 lookup, so 1 proves that the M2 record was read.
        // In this file the filter tells M0 (0) from M2 (1).
        QCOMPARE(filter, 1);
        QCOMPARE(illumination, 2);
        QCOMPARE(file.calibrationStandard(QStringLiteral("M0_Measurement")), QStringLiteral("KOVA"));
    }

    // The same way through the file for charts measured as L*a*b* instead of spectra. No condition
    // is selected on the chart here, which the last check depends on.
    void labMeasurementsRoundTrip()
    {
        const QString path = m_dir.filePath(QStringLiteral("lab.mxf"));
        TestChartInfo chart;
        chart.colorSpace = 1;
        Quvx::PatchList_t patches = cmykPatches(4);
        measureLab(patches, ILLUMINATION_M1);
        chart.setPatches(patches, QStringLiteral("All"));
        chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
        QVERIFY(writeDocument(path, chart));
        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::open(path, version));
        TestChartInfo read;
        QVERIFY(document->load(read, 6));
        // Patch 3 is the last of the four, so a list that came back too short or shifted would not
        // give these coordinates.
        QCOMPARE(measuredValues(read.patches()[3], ILLUMINATION_M1, kQuvColorSpace_Lab), (QVector<double>{53, -17.25, 30.5}));
        int condition = -7;
        QVERIFY(document->measurementCondition(condition));
        QCOMPARE(condition, 1); // the chart selected the condition it was measured under
    }

    // Printer measurements are reflectance readings at 45:0: spectra, or
    // L*a*b* with their D50 illuminant, never luminance.
    void printMeasurementsAreReflective_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<bool>("spectral");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("illuminant");
        // An empty illuminant means that none may be recorded: spectra are independent of it,
        // while L*a*b* values mean nothing without the one they were computed for.
        QTest::newRow("M0 spectra") << int(ILLUMINATION_M0) << true << "M0_Measurement" << "Spectrum_Reflectance" << "";
        QTest::newRow("M1 L*a*b*") << int(ILLUMINATION_M1) << false << "M1_Measurement" << "Colorimetric_Reflectance"
                                   << "D50";
        QTest::newRow("M2 spectra") << int(ILLUMINATION_M2) << true << "M2_Measurement" << "Spectrum_Reflectance" << "";
    }

    void printMeasurementsAreReflective()
    {
        QFETCH(int, condition);
        QFETCH(bool, spectral);
        QFETCH(QString, group);
        QFETCH(QString, type);
        QFETCH(QString, illuminant);
        TestChartInfo chart;
        chart.colorSpace = 1;
        Quvx::PatchList_t patches = cmykPatches(3);
        if (spectral)
            measureSpectral(patches, eIlluminationMode(condition), 2);
        else
            measureLab(patches, eIlluminationMode(condition));
        chart.setPatches(patches, QStringLiteral("All"));
        chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
        // The condition is part of the name, so each row writes and reads a file of its own.
        const QString path = m_dir.filePath(QStringLiteral("reflective%1.mxf").arg(condition));
        QVERIFY(writeDocument(path, chart));
        const QMap<QString, MeasurementDescription> described =
            measurementDescriptions(QString::fromUtf8(fileBytes(path)));
        // The record id ends in "_spec" for the L*a*b* row too, so it does not tell which kind of
        // values the record holds; the type does.
        const QString id = group + QStringLiteral("_spec");
        // Checked before the fields are read, because looking up a missing key in a constant QMap
        // gives an empty description, and the later failures would not show why. The message lists
        // the ids that were found.
        QVERIFY2(described.contains(id), qPrintable(described.keys().join(QLatin1Char(' '))));
        QCOMPARE(described[id].type, type);
        QCOMPARE(described[id].geometry, QStringLiteral("SingleAngle 45:0"));
        QCOMPARE(described[id].illuminant, illuminant);
        // Units belong to luminance readings, so an empty string is required for each row.
        QCOMPARE(described[id].units, QString());
    }

    // Goes through the combinations of the factory's flag and version. With true it gives the full
    // measurement file, with false the measurements-only one, which exists from version 1.1 on;
    // unsupported input ends either in an exception or in a null pointer.
    void factoriesByVersion()
    {
        const QString path = m_dir.filePath(QStringLiteral("factory.mxf"));
        QString thrown;
        try {
            Cxf3MeasurementFile::create(path, false, CxfVersion1_0);
        } catch (const Exception& error) {
            thrown = error.text();
        }
        // If nothing was thrown the text is still empty and this fails, so the check covers both
        // the exception and its wording. Only the end is compared, which leaves the beginning of
        // the message free to change.
        QVERIFY(thrown.endsWith(QStringLiteral(": v1.0 does not support this measurement file format.")));
        std::unique_ptr<Cxf3MeasurementFile> old(Cxf3MeasurementFile::create(path, true, CxfVersion1_0));
        // Version 1.0 is served by the base class itself, so the cast to the 1.1 class must fail.
        QVERIFY(old && !dynamic_cast<Cxf3MeasurementFile1_1*>(old.get()));
        QVERIFY(!Cxf3MeasurementFile::create(path, true, 0));
        QVERIFY(!Cxf3MeasurementFile::create(path, true, 1));
        std::unique_ptr<Cxf3MeasurementFile> only(Cxf3MeasurementFile::create(path, false, CxfVersion1_1));
        QVERIFY(dynamic_cast<Cxf3MeasurementOnlyFile1_1*>(only.get()));
        QCOMPARE(only->filePath(), path);
        // Called directly, the measurements-only factory answers version 1.0 with null, where the
        // general factory above throws.
        QVERIFY(!Cxf3MeasurementOnlyFile1_1::create(path, CxfVersion1_0));
    }

    // Saving a chart without patches succeeds, and a reader must take the placeholder for an empty
    // list and not for a patch. The text is passed on in memory, so nothing has to be written to
    // the path.
    void emptyChartWritesThePlaceholder()
    {
        const QString path = m_dir.filePath(QStringLiteral("empty.mxf"));
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
        auto* writer = dynamic_cast<Cxf3MeasurementFile1_1*>(document.get());
        TestChartInfo chart;
        QVERIFY(writer->saveMeasurements(chart, {}));
        Cxf3PatchSetFile reader(stream0());
        QVERIFY(reader.parseText(writer->writeToString()));
        Quvx::PatchList_t patches;
        QVERIFY(reader.getTargetPatches(patches));
        QVERIFY(patches.isEmpty());
    }

    // Covers three refusals: a condition the file format has no place for, a patch list with
    // missing readings, and a condition without a group name.
    void conditionsThatCannotBeWritten()
    {
        LogCapture log;
        TestChartInfo chart;
        chart.colorSpace = 1;
        Quvx::PatchList_t patches = cmykPatches(2);
        measureLab(patches, ILLUMINATION_AMBIENT);
        chart.setPatches(patches, QStringLiteral("All"));
        Cxf3MeasurementFile1_1 document(stream0());
        QVERIFY(!document.saveMeasurementValues(chart));
        QVERIFY(log.has(QStringLiteral("Cxf3MeasurementFile1_1::save(): unsupported measurement condition 4")));
        QVERIFY(log.has(QStringLiteral("Error saving measurements (condition=4).")));

        Quvx::PatchList_t gaps = cmykPatches(2);
        // Only the first of two patches gets a reading. The values are written for the whole list,
        // so one gap makes the save throw instead of leaving out a patch.
        gaps[0].addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(50, 0, 0));
        QString thrown;
        try {
            document.save(ILLUMINATION_M2, EngineString(Cxf3MeasurementFile::MeasurementType), gaps, chart);
        } catch (const Exception& error) {
            thrown = error.text();
        }
        QVERIFY(thrown.endsWith(QStringLiteral(" -> Error converting Patch Info to QuvColor Array")));
        EngineString group;
        QVERIFY(!document.colorGroupName(ILLUMINATION_EMISSIVE, QStringLiteral("Measurement"), group));
        // Ambient has a group name although saving it as a chart measurement was refused above, so
        // success here does not mean that the condition can be saved.
        QVERIFY(document.colorGroupName(ILLUMINATION_AMBIENT, QStringLiteral("Measurement"), group));
        QCOMPARE(group.text(), QStringLiteral("Ambient_Measurement"));
    }

    // Whichever step notices the damage, opening or loading, the chart handed in must keep its
    // patches and title.
    void brokenDocumentLeavesTheChart()
    {
        const QString path = m_dir.filePath(QStringLiteral("broken.mxf"));
        TestChartInfo chart = measuredChart(5);
        QVERIFY(writeDocument(path, chart));
        QByteArray bytes = fileBytes(path);
        // The group name is 14 characters long, so the text stops 26 bytes after its first
        // occurrence, in the middle of the document and with no closing tags.
        QVERIFY(writeBytes(path, bytes.left(bytes.indexOf("M2_Measurement") + 40)));

        // Two patches against the five in the file: a partly applied load would show in the count,
        // and a replaced title in the last check.
        TestChartInfo loaded = measuredChart(2);
        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> document;
        try {
            document.reset(Cxf3MeasurementFile::open(path, version));
        } catch (const Exception&) {
        }
        // Both outcomes are accepted. If a document was returned, loading must fail; if opening
        // threw or gave null, the user must have been told exactly once.
        if (document)
            QVERIFY(!document->load(loaded, 6));
        else
            QCOMPARE(m_messages.size(), 1);
        QCOMPARE(loaded.patchCount(), 2);
        QCOMPARE(loaded.title(), QStringLiteral("Messkarte Ø"));
    }

    // A measurements-only file has nothing to hold when the chart is unmeasured, so saving must
    // fail with a log line, unlike the full file, which accepts an empty chart. The second
    // document repeats the save with the log captured.
    void measurementsOnlyWorkflowDocument()
    {
        TestChartInfo chart;
        Cxf3MeasurementOnlyFile1_1 document(stream0());
        QVERIFY(!document.saveMeasurementValues(chart));
        LogCapture log;
        Cxf3MeasurementOnlyFile1_1 unmeasured(stream0());
        QVERIFY(!unmeasured.saveMeasurementValues(chart));
        QVERIFY(log.has(QStringLiteral("No measurements to save.")));
    }

    void workflowDocumentRoundTrips()
    {
        const QString path = m_dir.filePath(QStringLiteral("Ablauf.rwxf"));
        TestChartInfo chart = measuredChart(4);
        // The title equals the file's base name on purpose, because the base name is what a chart
        // gets as its title when it is loaded.
        chart.setTitle(QStringLiteral("Ablauf"));
        // Device 5 is the first of the chart readers; for a device outside that range the geometry
        // keys would not be written.
        chart.setMeasurementDevice(5);
        chart.setTestChartType(1); // an unset type would read back as the first one
        MeasurementModel model(&chart);
        model.setChartReaderChartInfo(geometryKeys());
        // The row count of 99 contradicts the geometry's 12 and must lose against it, while the
        // order attribute has no rival and must stay.
        QMap<QString, QString> attributes{{QStringLiteral("Auftrag"), QStringLiteral("Nr. 7 – grün")},
                                          {QStringLiteral("NumberOfRows"), QStringLiteral("99")}};
        QVERIFY(saveWorkflowDocument(path, model, attributes));
        // The caller sees the chart's keys and the geometry, which win over its own.
        QCOMPARE(attributes.value(QStringLiteral("Auftrag")), QStringLiteral("Nr. 7 – grün"));
        const QMap<QString, QString> geometry = geometryKeys();
        for (auto it = geometry.cbegin(); it != geometry.cend(); ++it)
            QCOMPARE(attributes.value(it.key()), it.value());
        const QString text = withoutDates(QString::fromUtf8(fileBytes(path)));

        TestChartInfo read;
        MeasurementModel readModel(&read);
        QMap<QString, QString> readAttributes;
        QVERIFY(loadWorkflowDocument(path, readModel, readAttributes));
        QCOMPARE(read.patchCount(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(measuredValues(read.patches()[i], ILLUMINATION_M2, kQuvColorSpace_Spectral), spectrum(5 + i));
        QCOMPARE(read.measurementDevice(), 5);
        // The whole map is compared, so the file may neither drop a key that the save reported nor
        // add one of its own.
        QCOMPARE(readAttributes, attributes);
        const ChartReaderChartInfo readGeometry = storedGeometry(readModel);
        QCOMPARE(readGeometry.numberOfColumns, 20);
        // The text " 8.5" has to be read as a number in spite of its leading space. 8.5 and 10 are
        // exact in a float, so comparing for equality is fine.
        QCOMPARE(readGeometry.patchSizeX, 8.5f);
        QCOMPARE(readGeometry.markerPatchDistance, 10.0f);

        // What was read writes out as the same text.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("again")));
        // A different folder but the same file name, so that whatever is derived from the name is
        // equal in both texts.
        const QString again = m_dir.filePath(QStringLiteral("again/Ablauf.rwxf"));
        // The save changes the map it is given, hence a copy.
        QMap<QString, QString> againAttributes = readAttributes;
        QVERIFY(saveWorkflowDocument(again, readModel, againAttributes));
        QCOMPARE(withoutDates(QString::fromUtf8(fileBytes(again))), text);
        QVERIFY(m_messages.isEmpty());
    }

    // Devices 5 to 8 count as chart readers; the rows test both ends of the range, the neighbour
    // 9, and -1 for no device.
    void geometryKeysOnlyForChartReaders_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("written");
        QTest::newRow("hand-held") << 0 << false;
        QTest::newRow("scanning table") << 3 << false;
        QTest::newRow("first chart reader") << 5 << true;
        QTest::newRow("last chart reader") << 8 << true;
        QTest::newRow("after the chart readers") << 9 << false;
        QTest::newRow("none") << -1 << false;
    }

    void geometryKeysOnlyForChartReaders()
    {
        QFETCH(int, device);
        QFETCH(bool, written);
        TestChartInfo chart;
        chart.setMeasurementDevice(device);
        MeasurementModel model(&chart);
        model.setChartReaderChartInfo(geometryKeys());
        QMap<QString, QString> attributes{{QStringLiteral("Auftrag"), QStringLiteral("1")}};
        QVERIFY(model.chartReaderChartInfoToMap(attributes));
        // Eleven geometry keys and the caller's own make 12; otherwise only the caller's key
        // remains. The call returns true in both cases, so its result does not tell whether
        // anything was added.
        QCOMPARE(attributes.size(), written ? 12 : 1);
        if (written)
            QCOMPARE(attributes.value(QStringLiteral("ChartSizeX")), QStringLiteral("250.5"));
    }

    // A workflow may be saved before anything is measured. The file then names placeholders for
    // both the targets and the measurements, and the save still counts as successful.
    void unmeasuredWorkflowDocumentHoldsThePlaceholders()
    {
        const QString path = m_dir.filePath(QStringLiteral("leer.rwxf"));
        TestChartInfo chart;
        chart.colorSpace = 1;
        MeasurementModel model(&chart);
        QMap<QString, QString> attributes;
        QVERIFY(saveWorkflowDocument(path, model, attributes));
        const QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.contains("TargetNotYetDefined"));
        QVERIFY(bytes.contains("MeasurementNotYetDefined"));
    }

    // The base class, which serves version 1.0, only logs a line and returns false for workflows;
    // the working versions are in the derived class.
    void workflowDocumentsOfVersion1_0AreRefused()
    {
        LogCapture log;
        TestChartInfo chart;
        MeasurementModel model(&chart);
        QMap<QString, QString> attributes;
        Cxf3MeasurementFile document(stream0());
        QVERIFY(!document.saveWorkflow(&model, attributes));
        QVERIFY(!document.loadWorkflow(&model, attributes));
        QVERIFY(log.has(QStringLiteral("[NYI]: Cxf3MeasurementFile::saveWorkflow().")));
        QVERIFY(log.has(QStringLiteral("[NYI]: Cxf3MeasurementFile::loadWorkflow().")));
    }

    // The folder does not exist and the save must not create it. The failure may come from the
    // factory or from the save, as the helper returns false for both.
    void unwritableWorkflowDocumentFails()
    {
        TestChartInfo chart = measuredChart(2);
        MeasurementModel model(&chart);
        QMap<QString, QString> attributes;
        QVERIFY(!saveWorkflowDocument(m_dir.filePath(QStringLiteral("missing/folder/a.rwxf")), model, attributes));
    }

    void measurementFileOfTheModel_data()
    {
        QTest::addColumn<int>("wedgeType");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("written");
        // Just this pairing, wedge type 15 with exactly 1679 patches, loses five patches. The
        // other rows change one condition at a time and expect the full count.
        QTest::newRow("proof wedge chart") << 15 << 1679 << 1674;
        QTest::newRow("proof wedge, other count") << 15 << 1678 << 1678;
        QTest::newRow("other wedge") << 14 << 1679 << 1679;
        // The number -2 is a marker of this test: it leaves the reference model out altogether.
        QTest::newRow("no reference model") << -2 << 1679 << 1679;
    }

    // The model's chart is written as it is, except a measured Japan Color
    // proof chart, whose five wedge patches stay out; the chart keeps them.
    void measurementFileOfTheModel()
    {
        QFETCH(int, wedgeType);
        QFETCH(int, count);
        QFETCH(int, written);
        const QString path = m_dir.filePath(QStringLiteral("modell.mxf"));
        TestChartInfo chart = numberedChart(count);
        MeasurementModel model(&chart);
        PrinterQAInfo qa;
        qa.controlWedgeType = wedgeType;
        // The reference model is never passed to the measurement model; it only has to exist while
        // the file is saved. It is declared after the chart and the QA record it points to, so it
        // is destroyed before them.
        std::unique_ptr<ReferenceQASettingsModel> reference(
            wedgeType == -2 ? nullptr : new ReferenceQASettingsModel(nullptr, &chart, &qa));
        {
            // The inner block closes the document before the file is read again below.
            std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
            QVERIFY(document->saveMeasurementFile(&model, {}));
        }
        QCOMPARE(chart.patchCount(), count);

        Cxf3MeasurementFile1_1 document(stream0());
        document.setFilePath(path);
        Quvx::PatchList_t read;
        QMap<QString, QString> attributes;
        QVERIFY(document.readPatches(read, attributes));
        QCOMPARE(read.size(), written);
        QCOMPARE(cmykTarget(read.last()), cmykTarget(chart.patches().last()));
        const int skipped = count - written;
        // With five patches left out, position 1504 of the file holds patch 1505 of the chart, so
        // one was dropped up to there. Position 1600 holds patch 1603, so three were, and the
        // last, 1673, holds 1678, after the remaining two. Without a gap the positions agree.
        QCOMPARE(cmykTarget(read[1504]), cmykTarget(chart.patches()[1504 + (skipped ? 1 : 0)]));
        QCOMPARE(cmykTarget(read[1600]), cmykTarget(chart.patches()[1600 + (skipped ? 3 : 0)]));
    }

    // B exists on both sides and takes the new value 3, C is added, and A, which the second map
    // lacks, stays as it was.
    void insertAttributesLetsTheGivenValuesWin()
    {
        QMap<QString, QString> into{{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("B"), QStringLiteral("2")}};
        insertAttributes(into, {{QStringLiteral("B"), QStringLiteral("3")}, {QStringLiteral("C"), QStringLiteral("4")}});
        QCOMPARE(into, (QMap<QString, QString>{{QStringLiteral("A"), QStringLiteral("1")},
                                                {QStringLiteral("B"), QStringLiteral("3")},
                                                {QStringLiteral("C"), QStringLiteral("4")}}));
    }

private:
    // The folder and the files in it are removed with the test object. The tests share it, so each
    // needs its own file names.
    QTemporaryDir m_dir;
    // Filled by the handler from initTestCase and emptied in init.
    QStringList m_messages;
};

// The class is declared in a source file and uses Q_OBJECT, so the generated moc code has to be
// included after it; without that include the program does not link.
PALIMOR_TEST_MAIN(TestCxf3MeasurementFile)
#include "tst_Cxf3MeasurementFile.moc"
