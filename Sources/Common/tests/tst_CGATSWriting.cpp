/*
 * Builds CMYK charts in memory, writes them in the CGATS dialect that a version number or a dialog
 * filter selects, and checks the result as text or by loading it again. fillChart supplies the
 * charts; readBack, valueOf and near take the comparison from a written path down to single colour
 * components. Measurement files get a condition suffix such as _M0 in their names, while test
 * charts keep the path they were given. The control wedge source and the stored options outlive a
 * single test, so the order of setting, using and resetting them matters.
 */
#include "CgatsTestSupport.h"

#include <CGATSFile.h>
#include <CGATSHeaderInfo.h>
#include <CGATSOptionsInfo.h>
#include <CGATSPalimorFile.h>
#include <CGATSWrapper.h>
#include <CGATSWriting.h>
#include <CmykColorValue.h>
#include <JapanColorWedges.h>
#include <LabColorValue.h>
#include <MeasuredColorValue.h>
#include <Patch.h>
#include <SpectralColorValue.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>

#include <QtTest>

#include <cmath>
#include <memory>

using namespace CgatsTest;

namespace {
// Gives each patch its own ramp, so a mix-up of patches or bands shows up in a comparison. Patch 0
// runs from 0.05 to 0.40 and patch 5 from 0.15 to 0.50. Values pass 1.0 from k = 31 on, so charts
// meant to have plausible reflectances must stay below that.
QVector<double> spectrumFor(int k)
{
    QVector<double> values;
    for (int band = 0; band < 36; ++band)
        values.append(0.05 + 0.02 * k + 0.01 * band);
    return values;
}

// A CMYK chart of n patches, each measured under M0 with a spectrum and an L*a*b* value.
void fillChart(TestChartInfo& chart, int n, bool located)
{
    Quvx::PatchList_t patches;
    for (int k = 0; k < n; ++k) {
        Quvx::Patch patch;
        // Cyan tells the patches apart: patch 3 has 30. The other inks are the same in all
        // patches, and 5.5 and 0.25 make sure that decimals survive writing and reading.
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{10.0 * k, 5.5, 0.25, 100.0}));
        auto* measured = new Quvx::MeasuredColorValue(ILLUMINATION_M0, &patch);
        measured->addColorValue(new Quvx::SpectralColorValue(spectrumFor(k), KOVA));
        measured->addColorValue(new Quvx::LabColorValue(50.0 + k, -3.25, 7.5));
        patch.addMeasuredColor(measured);
        if (located) {
            // Patches fill two rows column by column: k = 0 and 1 go to column 0, k = 2 and 3 to
            // column 1. Row and column count from 0, while the page counts from 1. Without this
            // block the location keeps its default values.
            patch.location.page = 1;
            patch.location.row = k % 2;
            patch.location.column = k / 2;
        }
        patches.append(patch);
    }
    chart.setCorePatches(patches);
    chart.colorSpace = 1;
    chart.setMeasurementCalibration(KOVA, eWorkflowType::PrinterProfilePro);
    chart.setNumberOfRows(2);
    // Rounds up so that an odd patch still gets a column: 5 patches need 3 columns, the last one
    // half filled.
    chart.setNumberOfColumns((n + 1) / 2);
    chart.setMeasurementDevice(1);
    // The header tests look for this serial number in the INSTRUMENTATION line, so changing it
    // here means changing it there.
    chart.setMeasurementDeviceSerialNumber(4711);
}

// Looks only at the first measurement of the patch. An empty vector means that there is no
// measurement or that it has no value in this space; near() rejects empty vectors, so a value lost
// in the file fails the comparison.
QVector<double> valueOf(const Quvx::Patch& patch, QuvColorSpace space)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColorByIndex(0, measured) || !measured->color().colorValue(space, value))
        return {};
    return value->coordinates();
}

// Compares component by component with an absolute tolerance. Two empty vectors count as different
// on purpose: otherwise a value absent on both sides would pass as equal.
bool near(const QVector<double>& a, const QVector<double>& b, double tolerance)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::abs(a.at(i) - b.at(i)) > tolerance)
            return false;
    }
    return true;
}

// A file that cannot be opened gives an empty string, so a check that some text is absent also
// holds when there is no file. The file is read without text mode, so line ends reach the
// comparisons exactly as they were written.
QString readText(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Reads a written file back through dialect detection.
QList<Quvx::Patch*> readBack(const QString& path, CGATSHeaderInfo& header, int& version)
{
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    // openForReading reports the dialect it found through the options, which is why they are read
    // after the call. The version is handed out even if loading then fails.
    version = options.cgatsVersion;
    QList<Quvx::Patch*> patches;
    if (!file || file->loadPatches(path, header, patches) != CGATS_LOAD_SUCCESS)
        qDeleteAll(patches), patches.clear();
    return patches;
}
}

// The first device value (cyan) of every data line of a written chart.
QList<int> writtenCyans(const QString& text)
{
    QList<int> cyans;
    // The newline in the search text keeps BEGIN_DATA_FORMAT from matching. What remains between
    // the two marks is one line per record.
    const QString data = text.section(QStringLiteral("BEGIN_DATA\n"), 1).section(QStringLiteral("\nEND_DATA"), 0, 0);
    for (const QString& line : data.split('\n', Qt::SkipEmptyParts))
        cyans.append(qRound(line.section('\t', 2, 2).toDouble()));
    return cyans;
}

// Qt Test runs the private slots in the order of their declaration and calls a slot once for each
// row of the slot with the same name plus _data. A failed QVERIFY or QCOMPARE returns from the
// function it stands in, so shared state has to be restored before the check that might fail.
class tst_CGATSWriting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { acceptModalDialogs(this); }
    void measurementsReadBackInEveryDialect_data();
    void measurementsReadBackInEveryDialect();
    void testChartsReadBack_data();
    void testChartsReadBack();
    void writesOwnHeaderAndFormats();
    void writesLegacyHeader();
    void failedWriteLeavesNoCutFile();
    void outputNamesFollowCondition_data();
    void outputNamesFollowCondition();
    void probeKeepsAnExistingFile();
    void locationCodes_data();
    void locationCodes();
    void optionsStoreDefaultsAndRoundTrip();
    void wrapperPicksDialectFromFilter_data();
    void wrapperPicksDialectFromFilter();
    void japanColorWedgesInMeasuringOrder_data();
    void japanColorWedgesInMeasuringOrder();
    void japanColorOrderBeyondTheChartFails();
};

void tst_CGATSWriting::measurementsReadBackInEveryDialect_data()
{
    // The version chooses what is written, readAs is the version that detection must report.
    // Detection tells only the dialects apart, not their variants: 0, 1, 2 and 7 all come back as
    // 0, while 3 and 4 come back as 3. The two flags say which measured values are compared.
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("readAs");
    QTest::addColumn<bool>("spectrum");
    QTest::addColumn<bool>("lab");
    QTest::newRow("own spectral") << 0 << 0 << true << false;
    QTest::newRow("own L*a*b*") << 1 << 0 << false << true;
    QTest::newRow("own custom") << 2 << 0 << true << false;
    QTest::newRow("own Japan Color") << 7 << 0 << false << true;
    QTest::newRow("legacy spectral") << 3 << 3 << true << false;
    QTest::newRow("legacy L*a*b*") << 4 << 3 << false << true;
}

void tst_CGATSWriting::measurementsReadBackInEveryDialect()
{
    QFETCH(int, version);
    QFETCH(bool, spectrum);
    QFETCH(bool, lab);
    QTemporaryDir dir;
    TestChartInfo chart;
    fillChart(chart, 6, true);
    CGATSOptionsInfo options;
    options.cgatsVersion = version;
    std::unique_ptr<CGATSFile> writer(CGATSFile::create(options));
    // The writer gets m.txt but writes m_M0.txt, the name that is read back below.
    QVERIFY(writer->writeMeasurements(dir.filePath("m.txt"), chart, ILLUMINATION_M0));
    CGATSHeaderInfo header;
    int readVersion = -2;
    const QList<Quvx::Patch*> patches = readBack(dir.filePath("m_M0.txt"), header, readVersion);
    QTEST(readVersion, "readAs");
    QCOMPARE(header.measurementCondition, 0);
    QCOMPARE(patches.size(), 6);
    for (int k = 0; k < patches.size(); ++k) {
        const Quvx::Patch& original = chart.patchesRef()[k];
        const Quvx::Patch& read = *patches.at(k);
        Quvx::ColorValue* target = nullptr;
        QVERIFY(read.targetColor(target));
        QCOMPARE(target->coordinates(), (QVector<double>{10.0 * k, 5.5, 0.25, 100.0}));
        // Sample numbers in the file count from 1, so patch 0 must come back as sample 1. Together
        // with the cyan value this proves that the records kept their order.
        QCOMPARE(read.location.sampleId, k + 1);
        // The tolerance is half a unit of the fourth decimal, which allows for rounding to four
        // places and nothing more.
        if (spectrum)
            QVERIFY(near(valueOf(read, kQuvColorSpace_Spectral), valueOf(original, kQuvColorSpace_Spectral), 5e-5));
        if (lab) {
            // The writer takes L*a*b* from the spectrum when the patch has one.
            Quvx::LabColorValue expected;
            Quvx::MeasuredColorValue* measured = nullptr;
            Quvx::ColorValue* value = nullptr;
            original.measuredColorByIndex(0, measured);
            measured->color().colorValue(kQuvColorSpace_Spectral, value);
            static_cast<Quvx::SpectralColorValue*>(value)->convertTo(expected, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg);
            const QVector<double> legacyLab = valueOf(original, kQuvColorSpace_Lab);
            // Version 4 differs from the others here: it writes the stored L*a*b* value, so patch
            // 3 must read 53, -3.25, 7.5. Versions 1 and 7 must give the value computed from the
            // spectrum for D50 and the 2 degree observer. The tolerance of 0.0051 is half a unit
            // of the second decimal plus a little slack for the binary fractions.
            const QVector<double> want = version == 4 ? legacyLab : expected.coordinates();
            QVERIFY2(near(valueOf(read, kQuvColorSpace_Lab), want, 0.0051), qPrintable(QString::number(k)));
        }
    }
    qDeleteAll(patches);
}

void tst_CGATSWriting::testChartsReadBack_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("own") << 0;
    QTest::newRow("legacy") << 3;
}

void tst_CGATSWriting::testChartsReadBack()
{
    QFETCH(int, version);
    QTemporaryDir dir;
    TestChartInfo chart;
    // Five patches leave one place of the grid of 2 by 3 empty. The loaded chart must still count
    // 5, so no filler patch may appear.
    fillChart(chart, 5, false);
    CGATSOptionsInfo options;
    options.cgatsVersion = version;
    std::unique_ptr<CGATSFile> writer(CGATSFile::create(options));
    const QString path = dir.filePath("chart.txt");
    QVERIFY(writer->writeTestChart(path, chart));
    // The chart in memory does have measurements, yet a test chart carries only the device values.
    // This check looks for L*a*b* columns in the text; the loop below makes sure that no measured
    // colour comes back on loading.
    QVERIFY(!readText(path).contains("LAB_L"));
    TestChartInfo loaded;
    CGATSWrapper wrapper;
    QCOMPARE(wrapper.loadFile(path, loaded), CGATS_LOAD_SUCCESS);
    QCOMPARE(loaded.patchCount(), 5);
    for (int k = 0; k < 5; ++k) {
        Quvx::ColorValue* target = nullptr;
        QVERIFY(loaded.patchesRef()[k].targetColor(target));
        QCOMPARE(target->coordinates(), (QVector<double>{10.0 * k, 5.5, 0.25, 100.0}));
        QVERIFY(loaded.patchesRef()[k].measuredColors().isEmpty());
    }
}

void tst_CGATSWriting::writesOwnHeaderAndFormats()
{
    QTemporaryDir dir;
    TestChartInfo chart;
    fillChart(chart, 2, true);
    CGATSOptionsInfo options;
    // Version 2 is the variant whose content follows the options, so each option set here has a
    // visible effect below: decimal commas, values times 100 and a spectrum that starts at 400 nm.
    options.cgatsVersion = 2;
    options.writeLab = true;
    options.usePeriodSeparator = false;
    options.use0_1Scale = false;
    options.use380_730Range = false;
    std::unique_ptr<CGATSFile> writer(CGATSFile::create(options));
    QVERIFY(writer->writeMeasurements(dir.filePath("f.txt"), chart, ILLUMINATION_M0));
    const QString text = readText(dir.filePath("f_M0.txt"));
    QVERIFY(text.startsWith("CGATS.17\n\nORIGINATOR\t\"Palimor - Quorvane, Inc.\"\n"));
    QVERIFY(text.contains("INSTRUMENTATION\t\"Vexa 2 ; Serial number 4711\"\n"));
    QVERIFY(text.contains("MEASUREMENT_SOURCE\t\"MeasurementCondition=M0\tFilter=no\"\n"));
    QVERIFY(text.contains("FILTER\t\"no\"\n"));
    QVERIFY(text.contains("ILLUMINATION_NAME\t\"D50\"\nOBSERVER_ANGLE\t\"2\"\n"));
    QVERIFY(text.contains("KEYWORD\t\"DEVCALSTD\"\nDEVCALSTD\t\"KOVA\"\n"));
    QVERIFY(text.contains("NUMBER_OF_FIELDS\t40\n"));
    QVERIFY(text.contains("SPECTRAL_NM400\t") && !text.contains("SPECTRAL_NM390"));
    // Location code A1, comma decimals, spectrum times 100 from 400 nm.
    QVERIFY(text.contains("BEGIN_DATA\n1\tA1\t0,00\t5,50\t0,25\t100,00\t"));
    // The first value written for patch 0 is its third band, since the ramp starts at 380 nm in
    // steps of 10: 0.05 + 2 * 0.01 = 0.07. Times 100, with four decimals and a comma, that is
    // 7,0000, padded with spaces on the left to ten characters.
    QVERIFY(text.contains(QStringLiteral("%1\t").arg(QString::number(100 * (0.05 + 0.02), 'f', 4).replace('.', ','), 10)));
    QVERIFY(text.endsWith("\nEND_DATA\n"));
}

void tst_CGATSWriting::writesLegacyHeader()
{
    QTemporaryDir dir;
    TestChartInfo chart;
    fillChart(chart, 2, true);
    // Replaces the device set by fillChart, so the instrument name expected below differs from the
    // one in the own dialect's test, while the serial number stays.
    chart.setMeasurementDevice(6);
    CGATSOptionsInfo options;
    options.cgatsVersion = 4;
    std::unique_ptr<CGATSFile> writer(CGATSFile::create(options));
    QVERIFY(writer->writeMeasurements(dir.filePath("chart.txt"), chart, ILLUMINATION_M0));
    const QString text = readText(dir.filePath("chart_M0.txt"));
    QVERIFY(text.startsWith("LGOROWLENGTH\t2\nCREATED\t\""));
    QVERIFY(text.contains("INSTRUMENTATION\t\"Pellax Ostrel ; Serial number 4711\"\n"));
    // readText decodes UTF-8, so this matches only if the degree sign was written in that
    // encoding.
    QVERIFY(text.contains(QStringLiteral("MEASUREMENT_SOURCE\t\"Illumination=D50\tObserverAngle=2\u00b0\tWhiteBase=Abs\tFilter=no\"\n")));
    QVERIFY(text.contains("KEYWORD\t\"SampleID\"\nKEYWORD\t\"SAMPLE_NAME\"\n"));
    // The line with the field names ends with a tab before the newline, and the comparison
    // includes it.
    QVERIFY(text.contains("SampleID\tSAMPLE_NAME\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tLAB_L\tLAB_A\tLAB_B\t\n"));
    QVERIFY(!text.contains("NumberOfStrips"));
}

void tst_CGATSWriting::failedWriteLeavesNoCutFile()
{
    QTemporaryDir dir;
    TestChartInfo chart;
    fillChart(chart, 3, false);
    // Version 0 needs a spectrum for each patch. The gap is at the second patch, so the failure
    // does not come with the very first record, and a writer that worked directly on the target
    // would already have changed it.
    chart.patchesRef()[1].clearMeasurements();
    CGATSOptionsInfo options;
    options.cgatsVersion = 0;
    std::unique_ptr<CGATSFile> writer(CGATSFile::create(options));
    // An earlier file of that name stays as it was.
    QFile earlier(dir.filePath("x_M0.txt"));
    // The text is 8 bytes long; checking the count makes sure that the later comparison starts
    // from a complete file.
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier\n") == 8);
    earlier.close();
    QVERIFY(!writer->writeMeasurements(dir.filePath("x.txt"), chart, ILLUMINATION_M0));
    QCOMPARE(readText(dir.filePath("x_M0.txt")), QStringLiteral("earlier\n"));
    QVERIFY(mainLogText().contains("writeCGATSFieldData() : did not find spectral measured color."));
    // A chart without patches is refused too. No file of this name existed before, so none may
    // exist afterwards.
    TestChartInfo empty;
    QVERIFY(!writer->writeMeasurements(dir.filePath("e.txt"), empty, ILLUMINATION_M0));
    QVERIFY(!QFile::exists(dir.filePath("e_M0.txt")));
}

void tst_CGATSWriting::outputNamesFollowCondition_data()
{
    // The suffix goes before the last dot and the ending keeps its case: a.b.txt under condition 2
    // becomes a.b_M2.txt. Condition 4 adds no suffix, so the path stays as it is.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("written");
    QTest::newRow("M0") << "chart.txt" << 0 << "chart_M0.txt";
    QTest::newRow("M1") << "chart.txt" << 1 << "chart_M1.txt";
    QTest::newRow("dot in name, M2") << "a.b.txt" << 2 << "a.b_M2.txt";
    QTest::newRow("ending in capitals") << "g9.TXT" << 0 << "g9_M0.TXT";
    QTest::newRow("ending in mixed case") << "x.Txt" << 2 << "x_M2.Txt";
    QTest::newRow("no condition suffix") << "chart.txt" << 4 << "chart.txt";
}

// The probe proves the writer's file writable and leaves the folder as it
// was: nothing made, an existing file untouched.
void tst_CGATSWriting::outputNamesFollowCondition()
{
    QFETCH(QString, path);
    QFETCH(int, condition);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QCOMPARE(CGATSWriting::measurementFileName(dir.filePath(path), condition), dir.filePath(written));
    CGATSOptionsInfo options;
    options.measurementCondition = condition;
    std::unique_ptr<CGATSFile> file(CGATSFile::createForWriting(dir.filePath(path), options));
    QVERIFY(file);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    // The writer is called for M0, so only the rows with condition 0 can expect the same name from
    // it.
    if (condition == 0) {
        // Written by the writer, the file has the name the probe proved.
        TestChartInfo chart;
        fillChart(chart, 3, true);
        CGATSOptionsInfo legacy;
        legacy.cgatsVersion = 4;
        std::unique_ptr<CGATSFile> writer(CGATSFile::create(legacy));
        QVERIFY(writer->writeMeasurements(dir.filePath(path), chart, ILLUMINATION_M0));
        // The listing must hold exactly one file, so the writer may leave no temporary file beside
        // it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QVERIFY(readText(dir.filePath(written)).startsWith(QStringLiteral("LGOROWLENGTH")));
        // The name has to be free again, because mkdir below fails if a file already has it.
        QVERIFY(QFile::remove(dir.filePath(written)));
    }
    if (condition >= 0 && condition <= 2) {
        // A name that cannot be written fails the probe.
        QVERIFY(QDir(dir.path()).mkdir(written));
        // A directory cannot be opened as a file for writing, whatever rights the user has, so the
        // probe must return null.
        QVERIFY(!CGATSFile::createForWriting(dir.filePath(path), options));
        QVERIFY(mainLogText().contains("Error opening file for writing: "));
    }
}

void tst_CGATSWriting::probeKeepsAnExistingFile()
{
    QTemporaryDir dir;
    // Condition 7 gives the suffix _unknown, so this is the very name the probe derives from
    // a.b.txt. Opening it in a mode that truncates would lose the text checked below.
    QFile earlier(dir.filePath("a.b_unknown.txt"));
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier\n") == 8);
    earlier.close();
    CGATSOptionsInfo options;
    options.measurementCondition = 7;
    std::unique_ptr<CGATSFile> file(CGATSFile::createForWriting(dir.filePath("a.b.txt"), options));
    QVERIFY(file);
    QCOMPARE(readText(dir.filePath("a.b_unknown.txt")), QStringLiteral("earlier\n"));
    // The probe does not create the folder named in the path; it fails and logs the error.
    file.reset(CGATSFile::createForWriting(dir.filePath("missing/a.txt"), options));
    QVERIFY(!file);
    QVERIFY(mainLogText().contains("Error opening file for writing: "));
    options.cgatsVersion = 9;
    QVERIFY(!CGATSFile::create(options));
    QVERIFY(mainLogText().contains("Unknown CGATS version 9."));
}

void tst_CGATSWriting::locationCodes_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<QString>("code");
    // The rows agree with this rule: take the column within the page, use its remainder by 26 as
    // the letter, put the number of the cycle in front from the second cycle on, and add the row
    // counted from 1. Column 27 of 40 gives letter B in cycle 2, and row 4 makes it 2B5. Column 31
    // with 30 per page is column 1 of the next page, hence B without a number.
    QTest::newRow("first") << 0 << 0 << 10 << "A1";
    QTest::newRow("second cycle") << 27 << 4 << 40 << "2B5";
    QTest::newRow("next page") << 31 << 0 << 30 << "B1";
    QTest::newRow("column 26") << 26 << 2 << 40 << "2A3";
}

void tst_CGATSWriting::locationCodes()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, perPage);
    QTEST(CGATSWriting::locationCode(column, row, perPage), "code");
}

void tst_CGATSWriting::optionsStoreDefaultsAndRoundTrip()
{
    CGATSOptionsInfo loaded;
    // Loading before anything is saved must give the defaults, so this has to come before the
    // saveOptions call below.
    CGATSWrapper::loadOptions(loaded);
    QCOMPARE(loaded.cgatsVersion, 2);
    QCOMPARE(loaded.measurementCondition, -1);
    QVERIFY(loaded.writeSampleID && loaded.writeSampleNameLocationCode && loaded.writeSpectrum);
    QVERIFY(!loaded.writeXYZ && !loaded.writeLab && !loaded.writeDensity);
    CGATSOptionsInfo changed;
    changed.cgatsVersion = 4;
    changed.measurementCondition = 1;
    changed.writeLch = true;
    changed.usePeriodSeparator = false;
    CGATSWrapper::saveOptions(changed);
    // A fresh object makes sure that the values come from the store. One flag is saved as true and
    // the other as false, so a store that returned the same value for both would fail.
    CGATSOptionsInfo again;
    CGATSWrapper::loadOptions(again);
    QCOMPARE(again.cgatsVersion, 4);
    QCOMPARE(again.measurementCondition, 1);
    QVERIFY(again.writeLch && !again.usePeriodSeparator);
}

void tst_CGATSWriting::wrapperPicksDialectFromFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("firstLine");
    // The filter text alone names the dialect, and the last row shows that upper and lower case do
    // not matter. If the test of the stored options ran before, version 4 is still in the store,
    // and the filter has to win over it.
    QTest::newRow("legacy") << "Lathmark5 CGATS(*.txt)" << "LGOROWLENGTH";
    QTest::newRow("own") << "Palimor CGATS(*.txt)" << "CGATS.17";
    QTest::newRow("custom in small letters") << "custom cgats(*.txt)" << "CGATS.17";
}

void tst_CGATSWriting::wrapperPicksDialectFromFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, firstLine);
    QTemporaryDir dir;
    TestChartInfo chart;
    fillChart(chart, 2, false);
    CGATSWrapper wrapper;
    QVERIFY(wrapper.saveFile(dir.filePath("s.txt"), chart, filter));
    QVERIFY(readText(dir.filePath("s.txt")).startsWith(firstLine));
    CGATSOptionsInfo options;
    // The wrapper refuses an unknown version with a message of its own, different from the one
    // that CGATSFile::create logs.
    options.cgatsVersion = 5;
    QVERIFY(!CGATSWrapper::createFile(options));
    QVERIFY(mainLogText().contains("Internal error: unknown CGATS version 5."));
}

// The printer-QA wedge type orders the records of the Japan Color wedges.
void tst_CGATSWriting::japanColorWedgesInMeasuringOrder_data()
{
    QTest::addColumn<int>("wedgeType");
    QTest::addColumn<int>("patchCount");
    // The value -1 makes the test install an empty source instead of a number. Type 15 has five
    // patches more than it writes, 1679 against 1674, because its blank positions are left out.
    QTest::newRow("no wedge type") << -1 << 6;
    QTest::newRow("other wedge") << 3 << 6;
    QTest::newRow("strip, hand-held") << 11 << 54;
    QTest::newRow("strip, scanning table") << 12 << 54;
    QTest::newRow("strip, chart reader") << 13 << 54;
    QTest::newRow("proof, scanning table") << 14 << 1674;
    QTest::newRow("proof, chart reader") << 15 << 1679;
}

void tst_CGATSWriting::japanColorWedgesInMeasuringOrder()
{
    QFETCH(int, wedgeType);
    QFETCH(int, patchCount);
    QTemporaryDir dir;
    TestChartInfo chart;
    fillChart(chart, patchCount, false);
    // Patch k gets cyan k, so every record names its patch.
    Quvx::PatchList_t patches;
    for (int k = 0; k < patchCount; ++k) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{double(k), 0, 0, 0}));
        patches.append(patch);
    }
    chart.setCorePatches(patches);
    // The source is static, so it applies to every Palimor writer in the process and not just to
    // the one created below.
    CGATSPalimorFile::setControlWedgeTypeSource(wedgeType < 0 ? CGATSPalimorFile::ControlWedgeTypeSource()
                                                              : [wedgeType] { return wedgeType; });
    CGATSOptionsInfo options;
    options.cgatsVersion = 1;
    std::unique_ptr<CGATSFile> writer(CGATSFile::create(options));
    const bool written = writer->writeTestChart(dir.filePath("wedge.txt"), chart);
    // Reset before the result is checked: a failed QVERIFY would leave the function, and the
    // source would still be set for the tests that follow.
    CGATSPalimorFile::setControlWedgeTypeSource(nullptr);
    QVERIFY(written);
    const QList<int> cyans = writtenCyans(readText(dir.filePath("wedge.txt")));

    // The tables give patch numbers from 1, cyan counts from 0, hence the - 1. Types 11 and 12
    // share the strip table and type 14 uses the proof table. Type 15 keeps the chart's order but
    // skips the blank positions, which also count from 1; the remaining types write the chart as
    // it stands.
    QList<int> expected;
    for (int k = 0; k < patchCount; ++k) {
        if (wedgeType == 11 || wedgeType == 12)
            expected.append(japanColorStripPatchIndex(k) - 1);
        else if (wedgeType == 14)
            expected.append(japanColorProofPatchIndex(k) - 1);
        else if (wedgeType != 15 || !japanColorProofBlankPositions.contains(k + 1))
            expected.append(k);
    }
    QCOMPARE(cyans, expected);
    if (wedgeType == 11) {
        // Record k holds the strip patch numbered by the measuring position of
        // list entry k: 1, 3, 5, 7, ... (strip patch 2 is measured third).
        QCOMPARE(cyans.mid(0, 4), (QList<int>{0, 2, 4, 6}));
    }
    // Record 1503 still holds patch 1503, but the next one holds 1505. Patch 1504, position 1505,
    // is therefore the first blank that is skipped.
    if (wedgeType == 15) {
        QCOMPARE(cyans.size(), 1674);
        QCOMPARE(cyans.at(1503), 1503);
        QCOMPARE(cyans.at(1504), 1505);
    }
    // The announced number must be that of the records written, not that of the patches in the
    // chart.
    QVERIFY(readText(dir.filePath("wedge.txt")).contains(
        QStringLiteral("NUMBER_OF_SETS\t%1\n").arg(wedgeType == 15 ? 1674 : patchCount)));
}

// A chart shorter than the wedge's table is not written with records missing.
void tst_CGATSWriting::japanColorOrderBeyondTheChartFails()
{
    QTemporaryDir dir;
    TestChartInfo chart;
    fillChart(chart, 10, false);
    // Type 11 orders the 54 patches of the strip, so its table points beyond the 10 patches of
    // this chart.
    CGATSPalimorFile::setControlWedgeTypeSource([] { return 11; });
    CGATSOptionsInfo options;
    options.cgatsVersion = 1;
    std::unique_ptr<CGATSFile> writer(CGATSFile::create(options));
    const bool written = writer->writeTestChart(dir.filePath("short.txt"), chart);
    CGATSPalimorFile::setControlWedgeTypeSource(nullptr);
    QVERIFY(!written);
    QVERIFY(!readText(dir.filePath("short.txt")).contains(QStringLiteral("NUMBER_OF_SETS")));
}

// The test class is declared in a source file, so the .moc file has to be included after it for
// its signals and slots code to be built.
PALIMOR_TEST_MAIN(tst_CGATSWriting)
#include "tst_CGATSWriting.moc"
