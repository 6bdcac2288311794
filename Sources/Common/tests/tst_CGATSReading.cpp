/*
 * Tests the reading of CGATS colour charts and reference files by writing small texts to a
 * temporary folder and loading them back. The shared path is openForReading, which detects the
 * dialect and records it in the options, followed by load into a TestChartInfo, loadPatches into a
 * header and a list, or loadReference into a list. The results are checked as target colours,
 * L*a*b* values, sample locations, header fields, status codes and log text. Header, location and
 * number parsing are also called directly. Most tables feed Qt Test data functions, and one small
 * CMYK chart with L*a*b* readings is the base that many tests edit.
 */
#include "CgatsTestSupport.h"

#include <CGATSFile.h>
#include <CGATSHeaderInfo.h>
#include <CGATSNumbers.h>
#include <CGATSOptionsInfo.h>
#include <CGATSWrapper.h>
#include <LabColorValue.h>
#include <MeasuredColorValue.h>
#include <Patch.h>
#include <PlusNColor.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <WholeFile.h>

#include <QtTest>

#include <cmath>
#include <cstring>

#include <memory>

using namespace CgatsTest;

namespace {
// Three patches with nine tab-separated fields each. Other tests derive their input by replacing
// exact pieces of this text, such as "3\tB1" or "NUMBER_OF_SETS\t3". A changed spelling, tab or
// number here makes such a replace match nothing, and the test then loads the intact chart.
const QByteArray cmykLabFile = "CGATS.17\n"
                               "MEASUREMENT_SOURCE\t\"MeasurementCondition=M0\tFilter=no\"\n"
                               "NUMBER_OF_FIELDS\t9\n"
                               "BEGIN_DATA_FORMAT\n"
                               "SAMPLE_ID\tSAMPLE_NAME\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tLAB_L\tLAB_A\tLAB_B\n"
                               "END_DATA_FORMAT\n"
                               "NUMBER_OF_SETS\t3\n"
                               "BEGIN_DATA\n"
                               "1\tA1\t0.00\t0.00\t0.00\t0.00\t95.00\t0.00\t-2.00\n"
                               "2\tA2\t100.00\t0.00\t0.00\t0.00\t55.00\t-37.00\t-50.00\n"
                               "3\tB1\t0.00\t100.00\t0.00\t0.00\t48.00\t74.00\t-3.00\n"
                               "END_DATA\n";

// Gives the L*a*b* coordinates of the first measurement, or an empty vector if the patch has no
// measurement or no L*a*b* value. An empty vector makes the caller's QCOMPARE fail with a message
// instead of following a null pointer.
QVector<double> labOf(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    // The order matters: measured is filled by the first call and may be dereferenced only once
    // that call has succeeded, which the short-circuiting || ensures.
    if (!patch.measuredColorByIndex(0, measured) || !measured->color().colorValue(kQuvColorSpace_Lab, value))
        return {};
    return value->coordinates();
}

// Gives the device values that were asked for, in file order, for example {100, 0, 0, 0} for the
// cyan patch A2. A patch without a target gives an empty vector.
QVector<double> targetOf(const Quvx::Patch& patch)
{
    Quvx::ColorValue* value = nullptr;
    return patch.targetColor(value) ? value->coordinates() : QVector<double>();
}

// Loads a file the way the import pages do, through the detected dialect.
CGATSLoadStatus loadChart(const QString& path, TestChartInfo& chart, int* version = nullptr)
{
    // openForReading writes the dialect it detected into these options, so cgatsVersion may be
    // read only after that call. It is handed out even when no reader was made, so a caller can
    // see the detected number next to the error status.
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    if (version)
        *version = options.cgatsVersion;
    // A null reader is reported as a plain load error, so callers need to check only the status.
    return file ? file->load(path, chart) : CGATS_LOAD_ERROR;
}

// An unreadable file and an empty one both give an empty array, so a caller that must tell them
// apart has to check for existence first.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns an empty string when the installed data file is absent, which the caller turns into a
// skipped test rather than a failed one.
QString ti3Fixture(const QString& name)
{
    const QString path = QStringLiteral("/usr/share/color/icc/") + name;
    return QFile::exists(path) ? path : QString();
}
}

// Qt Test runs the private slots as tests and pairs each function with the slot of the same name
// plus "_data", which fills its table. A new table function must keep that naming, otherwise its
// test runs without rows and QFETCH finds no data.
class tst_CGATSReading : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before the first test function, so what it sets up is in place
    // for all of them.
    void initTestCase() { acceptModalDialogs(this); }
    void detectsDialect_data();
    void detectsDialect();
    void readsOwnDialectFile();
    void readsInstalledCharacterizationData_data();
    void readsInstalledCharacterizationData();
    void brokenInputIsRefused_data();
    void brokenInputIsRefused();
    void failedLoadLeavesChartAlone();
    void carriageReturnFileLoadsThroughCopy();
    void readsHugeFileWithoutCrash();
    void parsesHeaderKeywords();
    void countsExpectedFields();
    void parsesSampleLocations_data();
    void parsesSampleLocations();
    void fieldNumbersReadAsQtReadsThem_data();
    void fieldNumbersReadAsQtReadsThem();
    void generatedDecimalsReadAsQtReadsThem();
    void splitsDataLinesAtAnyWhiteSpace_data();
    void splitsDataLinesAtAnyWhiteSpace();
    void scalesPercentValues();
    void laysOutByRowLength();
    void layoutsThatCannotHoldThePatchesAreRefused_data();
    void layoutsThatCannotHoldThePatchesAreRefused();
    void foreignExtraInkLinesChangeNoInk();
    void readsItAndHctReferences();
    void swatchelReferenceKinds_data();
    void swatchelReferenceKinds();
};

void tst_CGATSReading::detectsDialect_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("version");
    // A text can carry marks of two dialects. Here LGOROWLENGTH and IT8.7/2 both appear and the
    // result is 3, so the legacy mark takes precedence over the IT8 one.
    QTest::newRow("legacy marker wins") << QByteArray("LGOROWLENGTH 6\nIT8.7/2\nBEGIN_DATA_FORMAT\n") << 3;
    QTest::newRow("IT8.7/1 before the fields") << QByteArray("ORIGINATOR x\nIT8.7/1\nBEGIN_DATA_FORMAT\n") << 5;
    QTest::newRow("HCT") << QByteArray("HCT\nBEGIN_DATA_FORMAT\n") << 6;
    // The HCT mark is case-sensitive: in small letters it counts as an ordinary header line and
    // the file falls back to dialect 0.
    QTest::newRow("hct in small letters") << QByteArray("hct\nBEGIN_DATA_FORMAT\n") << 0;
    QTest::newRow("plain") << QByteArray("CGATS.17\nBEGIN_DATA_FORMAT\n") << 0;
    // Without a BEGIN_DATA_FORMAT line the text is not recognised as any dialect, which is
    // reported as -1 and so stays distinct from the plain dialect 0.
    QTest::newRow("no data block") << QByteArray("CGATS.17\nORIGINATOR x\n") << -1;
}

void tst_CGATSReading::detectsDialect()
{
    QFETCH(QByteArray, text);
    QFETCH(int, version);
    QTemporaryDir dir;
    QFile file(writeFile(dir, "d.txt", text));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(CGATSFile::detectVersion(file), version);
}

void tst_CGATSReading::readsOwnDialectFile()
{
    QTemporaryDir dir;
    TestChartInfo chart;
    QCOMPARE(loadChart(writeFile(dir, "chart.txt", cmykLabFile), chart), CGATS_LOAD_SUCCESS);
    const Quvx::PatchList_t& patches = chart.patchesRef();
    QCOMPARE(patches.size(), 3);
    QCOMPARE(targetOf(patches.at(1)), (QVector<double>{100, 0, 0, 0}));
    QCOMPARE(labOf(patches.at(1)), (QVector<double>{55, -37, -50}));
    QCOMPARE(patches.at(2).location.sampleName, QStringLiteral("B1"));
    // In this dialect the letter of a sample name gives the column and the number gives the row,
    // so B1 is in column 2.
    QCOMPARE(patches.at(2).location.column, 2);
    QCOMPARE(chart.selectedMeasurementCondition(), 0);
    QCOMPARE(chart.colorSpace, 1);
    QCOMPARE(chart.testChartType(), 14);
    // The title is the file name without its folder and extension: "chart.txt" becomes "chart".
    QCOMPARE(chart.title(), QStringLiteral("chart"));
}

void tst_CGATSReading::readsInstalledCharacterizationData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<double>>("firstTarget");
    QTest::addColumn<QVector<double>>("firstLab");
    QTest::addColumn<QVector<double>>("lastLab");
    QTest::newRow("FOGRA39L") << "FOGRA39L.ti3" << 1617 << QVector<double>{0, 0, 0, 0} << QVector<double>{95, 0, -2}
                              << QVector<double>{22.64, 20.48, -42.96};
    // This data set starts with solid cyan rather than paper, so the first target is {100, 0, 0,
    // 0}, and a reader that assumed a white first patch would show up here.
    QTest::newRow("TR002") << "TR002.ti3" << 928 << QVector<double>{100, 0, 0, 0}
                           << QVector<double>{56.58, -23.4, -26.45} << QVector<double>{31.88, -0.2, 0.26};
}

void tst_CGATSReading::readsInstalledCharacterizationData()
{
    QFETCH(QString, name);
    const QString path = ti3Fixture(name);
    if (path.isEmpty())
        QSKIP("The icc-profiles-free package is not installed: no characterization data to read.");
    QFETCH(int, count);
    // Detection itself can yield -1, so -2 marks a version that was never written.
    int version = -2;
    TestChartInfo chart;
    QCOMPARE(loadChart(path, chart, &version), CGATS_LOAD_SUCCESS);
    QCOMPARE(version, 0);
    const Quvx::PatchList_t& patches = chart.patchesRef();
    QCOMPARE(patches.size(), count);
    QTEST(targetOf(patches.first()), "firstTarget");
    QTEST(labOf(patches.first()), "firstLab");
    QTEST(labOf(patches.last()), "lastLab");
    // The sample ids run from 1 without gaps, so the last id equals the number of patches. A
    // dropped or reordered row would break this even if the count were right.
    QCOMPARE(patches.last().location.sampleId, count);
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* xyz = nullptr;
    QVERIFY(patches.first().measuredColorByIndex(0, measured));
    QVERIFY(measured->color().colorValue(kQuvColorSpace_XYZ, xyz));
    // XYZ is kept on a scale where 1.0 stands for 100 in the file. The first FOGRA39L patch has L*
    // 95, which means Y is about 0.88 here; an unscaled value would be near 88 and fail.
    QVERIFY(xyz->coordinates().at(1) < 1.0);
}

void tst_CGATSReading::brokenInputIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("patches");
    QTest::addColumn<QString>("logged");
    QByteArray noData = cmykLabFile;
    // The pattern includes the line feed, so it removes only the BEGIN_DATA line and leaves
    // BEGIN_DATA_FORMAT in place.
    noData.replace("BEGIN_DATA\n", "");
    QByteArray shortRow = cmykLabFile;
    // The third row keeps four of its nine fields, while the header still announces nine and three
    // sets.
    shortRow.replace("3\tB1\t0.00\t100.00\t0.00\t0.00\t48.00\t74.00\t-3.00", "3\tB1\t0.00\t100.00");
    QByteArray unknownField = cmykLabFile;
    unknownField.replace("LAB_B\n", "LAB_B\tFOO_BAR\n").replace("NUMBER_OF_FIELDS\t9", "NUMBER_OF_FIELDS\t10");
    QByteArray duplicateId = cmykLabFile;
    // The leading line feed ties the match to the start of a row, so that only the id of A2
    // changes. Both patches with id 1 must survive, hence the expected count of three.
    duplicateId.replace("\n2\tA2", "\n1\tA2");
    QByteArray notNumbers = cmykLabFile;
    notNumbers.replace("55.00\t-37.00", "abc\txyz");
    QByteArray windows = cmykLabFile;
    windows.replace("\n", "\r\n");
    QByteArray bom = "\xEF\xBB\xBF" + cmykLabFile;
    QByteArray zeroSets = cmykLabFile;
    zeroSets.replace("NUMBER_OF_SETS\t3", "NUMBER_OF_SETS\t0");
    QTest::newRow("missing BEGIN_DATA") << noData << 2 << 0 << "Error reading CGATS body.";
    QTest::newRow("row with too few fields") << shortRow << 2 << 0 << "Error reading CGATS body.";
    QTest::newRow("unknown field name") << unknownField << 2 << 0 << "Error reading CGATS body.";
    QTest::newRow("no sets") << zeroSets << 2 << 0 << "CGATS file does not contain patch data.";
    QTest::newRow("empty file") << QByteArray() << 2 << 0 << "Error reading CGATS header.";
    // From here on the rows are tolerated irregularities, not refusals: they expect status 0 and
    // three patches, and their empty log text switches off the log check.
    QTest::newRow("duplicate sample id") << duplicateId << 0 << 3 << "";
    QTest::newRow("non-numeric values read as 0") << notNumbers << 0 << 3 << "";
    QTest::newRow("Windows line ends") << windows << 0 << 3 << "";
    QTest::newRow("UTF-8 byte order mark") << bom << 0 << 3 << "";
}

void tst_CGATSReading::brokenInputIsRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(int, patches);
    QFETCH(QString, logged);
    QTemporaryDir dir;
    TestChartInfo chart;
    QCOMPARE(int(loadChart(writeFile(dir, "broken.txt", text), chart)), status);
    // The count is checked after failures too: a refused file must leave no partly read patches in
    // the chart.
    QCOMPARE(chart.patchCount(), patches);
    if (!logged.isEmpty())
        QVERIFY(mainLogText().contains(logged));
    // This check depends on the row's exact tag, so renaming the row in the table would silently
    // switch it off. The input 55.00 and -37.00 became "abc" and "xyz", and each reads as 0 while
    // the intact -50.00 next to them is kept.
    if (QByteArray(QTest::currentDataTag()) == "non-numeric values read as 0")
        QCOMPARE(labOf(chart.patchesRef()[1]), (QVector<double>{0, 0, -50}));
}

void tst_CGATSReading::failedLoadLeavesChartAlone()
{
    QTemporaryDir dir;
    TestChartInfo chart;
    QCOMPARE(loadChart(writeFile(dir, "good.txt", cmykLabFile), chart), CGATS_LOAD_SUCCESS);
    QByteArray broken = cmykLabFile;
    // Dropping the name leaves the third row with eight fields instead of nine. The rows before it
    // are valid, so the failure comes only after some patches could have been read.
    broken.replace("3\tB1", "3");
    QCOMPARE(loadChart(writeFile(dir, "bad.txt", broken), chart), CGATS_LOAD_ERROR);
    // The old patches and the old title must both survive, so a load may hand its results to the
    // chart only once the whole file has been accepted.
    QCOMPARE(chart.patchCount(), 3);
    QCOMPARE(chart.title(), QStringLiteral("good"));
}

void tst_CGATSReading::carriageReturnFileLoadsThroughCopy()
{
    QTemporaryDir dir;
    QByteArray oldMac = cmykLabFile;
    // With carriage returns as the only line ends, the text holds no line feed at all. The reader
    // does not convert it but answers with a status of its own, and the wrapper has to act on it.
    oldMac.replace("\n", "\r");
    const QString path = writeFile(dir, "mac.txt", oldMac);
    TestChartInfo chart;
    QCOMPARE(loadChart(path, chart), CGATS_LOAD_NEEDS_LINE_FEEDS);
    QCOMPARE(chart.patchCount(), 0);
    // A file of that name in the shared temporary folder is none of the program's business.
    const QString shared = QDir::tempPath() + QStringLiteral("/mac.txt");
    // Another program may really own a file of this name, so its existence and contents are
    // recorded before the wrapper runs and compared afterwards, instead of demanding that no such
    // file exists.
    const bool sharedExisted = QFileInfo::exists(shared);
    const QByteArray sharedBytes = sharedExisted ? readBytes(shared) : QByteArray();
    CGATSWrapper wrapper;
    QCOMPARE(wrapper.loadFile(path, chart), CGATS_LOAD_SUCCESS);
    QCOMPARE(chart.patchCount(), 3);
    // The title must come from the original path, not from the name of the temporary line-feed
    // copy that is actually parsed.
    QCOMPARE(chart.title(), QStringLiteral("mac"));
    // The size is unchanged only if the source was left as it was; conversion has to happen in the
    // copy.
    QCOMPARE(QFile(path).size(), qint64(oldMac.size()));
    QCOMPARE(QFileInfo::exists(shared), sharedExisted);
    if (sharedExisted)
        QCOMPARE(readBytes(shared), sharedBytes);
    // The line-feed copy is gone once the file is loaded.
    QCOMPARE(QDir(WholeFile::privateTempFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_CGATSReading::readsHugeFileWithoutCrash()
{
    QTemporaryDir dir;
    // Keeps the header up to and including END_DATA_FORMAT, so the big file has the same nine
    // fields and only the set count and the rows are new.
    QByteArray text = cmykLabFile.left(cmykLabFile.indexOf("NUMBER_OF_SETS"));
    const int sets = 115000;
    text += "NUMBER_OF_SETS\t" + QByteArray::number(sets) + "\nBEGIN_DATA\n";
    // Without its id a row is 445 bytes: a tab, 400 letters, 43 bytes of values with their tabs,
    // and the line feed. Times 115000 that is about 51.2 million bytes, just above the 50 million
    // checked below. A shorter name would need more sets.
    const QByteArray row = "\t" + QByteArray(400, 'X') + "\t10.00\t20.00\t30.00\t40.00\t50.00\t10.00\t-10.00\n";
    // Reserves 460 bytes per row, more than the 451 a row with a six-digit id takes, so the
    // appends do not keep reallocating a buffer of this size.
    text.reserve(sets * 460);
    for (int i = 1; i <= sets; ++i)
        text += QByteArray::number(i) + row;
    text += "END_DATA\n";
    QVERIFY(text.size() > 50 * 1000 * 1000);
    CGATSHeaderInfo header;
    QList<Quvx::Patch*> patches;
    CGATSOptionsInfo options;
    const QString path = writeFile(dir, "huge.txt", text);
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    QCOMPARE(file->loadPatches(path, header, patches), CGATS_LOAD_SUCCESS);
    QCOMPARE(patches.size(), sets);
    QCOMPARE(targetOf(*patches.last()), (QVector<double>{10, 20, 30, 40}));
    // loadPatches hands over raw pointers, and the list does not own them, so the caller has to
    // delete them.
    qDeleteAll(patches);
}

void tst_CGATSReading::parsesHeaderKeywords()
{
    const QStringList lines{
        "NUMBER_OF_SETS \"12\"", "INSTRUMENTATION \"OSTREL XL\"", "FILTER \"no UV\"",
        "MEASUREMENT_SOURCE \"Illumination=D50 Filter=UVcut\"", "DEVCALSTD \"vorq\"",
        "Ostrel_INFO NumberOfRows=10 Bad \"NumberOfColumns=12\"", "BEGIN_DATA_FORMAT",
        "SAMPLE_ID RGB_R RGB_G RGB_B CMYK_C CMYK_M CMYK_Y CMYK_K nm400 nm710"};
    // A quoted number is not accepted as an integer: "12" in quotes gives the same -1 as a keyword
    // that does not occur at all.
    QCOMPARE(CGATSFile::intKeywordValue(lines, "NUMBER_OF_SETS"), -1);
    QCOMPARE(CGATSFile::intKeywordValue(lines, "LGOROWLENGTH"), -1);
    QCOMPARE(CGATSFile::instrumentFromHeader(lines), 5);
    QCOMPARE(CGATSFile::instrumentFromHeader({"INSTRUMENTATION \"Vexa 2\""}), 1);
    QCOMPARE(CGATSFile::instrumentFromHeader({"INSTRUMENTATION \"Vexa Pro\""}), 0);
    QCOMPARE(CGATSFile::instrumentFromHeader({"INSTRUMENTATION \"Gantrel 2\""}), 3);
    // A line without a known name, and no line, name no instrument.
    QCOMPARE(CGATSFile::instrumentFromHeader({"INSTRUMENTATION \"Spectro 9\""}), 0);
    // namedInstrument tells an unknown or absent name (-1) from "Vexa Pro" (0), whereas
    // instrumentFromHeader gives 0 for both. Code that must know whether the file really named an
    // instrument needs this one.
    QCOMPARE(CGATSFile::namedInstrument({"INSTRUMENTATION \"Spectro 9\""}), -1);
    QCOMPARE(CGATSFile::namedInstrument({"ORIGINATOR \"Gantrel 2\""}), -1);
    QCOMPARE(CGATSFile::namedInstrument({"INSTRUMENTATION \"Vexa Pro\""}), 0);
    // Text after the instrument's name, such as a serial number, does not stop it from being
    // recognised.
    QCOMPARE(CGATSFile::namedInstrument({"INSTRUMENTATION \"Gantrel 2 ; Serial number 7\""}), 3);
    // With all lines the FILTER line comes first and gives 0. mid(3) drops the lines up to and
    // including it, leaving the MEASUREMENT_SOURCE line, whose Filter=UVcut gives 2.
    QCOMPARE(CGATSFile::conditionFromHeader(lines), 0);
    QCOMPARE(CGATSFile::conditionFromHeader(lines.mid(3)), 2);
    CGATSHeaderInfo header;
    CGATSFile::parseChartReaderInfo(lines, header);
    QCOMPARE(header.numberOfRows, 10);
    QCOMPARE(header.numberOfColumns, 12);
    // A malformed attribute is logged and skipped without ending the parse: NumberOfColumns comes
    // after 'Bad' on the same line and was still read as 12.
    QVERIFY(mainLogText().contains("Error parsing attribute 'Bad'."));
    QVERIFY(CGATSFile::parseDataFormat(lines, header));
    QCOMPARE(header.chartType, 13);
    // The fields nm400 and nm710 alone do not make a chart spectral, although parseDataFormat
    // accepts the line.
    QVERIFY(!header.hasSpectral);
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::create(options));
    QCOMPARE(file->readCalibrationStandard(lines), 3);
    QCOMPARE(file->readCalibrationStandard({"DEVCALSTD \"nothing\""}), 0);
}

void tst_CGATSReading::countsExpectedFields()
{
    QStringList fields{"SAMPLE_ID", "SAMPLE_NAME", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"};
    // From 380 to 730 in steps of 10 there are 36 bands. With the nine fields before them,
    // expectedFieldCount must give 45.
    for (int nm = 380; nm <= 730; nm += 10)
        fields << QStringLiteral("nm%1").arg(nm);
    CGATSHeaderInfo header;
    QVERIFY(CGATSFile::parseDataFormat({"BEGIN_DATA_FORMAT", fields.join(' ')}, header));
    QVERIFY(header.hasSpectral && header.spectral380To730);
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::create(options));
    QCOMPARE(file->expectedFieldCount(header), 45);
    CGATSHeaderInfo narrow;
    QVERIFY(CGATSFile::parseDataFormat({"BEGIN_DATA_FORMAT", "nm400 nm500 nm700"}, narrow));
    // A spectrum need not cover the full range: three bands from 400 to 700 count as spectral but
    // must not be flagged as 380 to 730.
    QVERIFY(narrow.hasSpectral && !narrow.spectral380To730);
}

void tst_CGATSReading::parsesSampleLocations_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("own A1") << 0 << "A1" << true << 1 << 1;
    // A number before the letter counts blocks of 26 columns, so the column is (2 - 1) * 26 + 1 =
    // 27 and the row is 10.
    QTest::newRow("own 2A10") << 0 << "2A10" << true << 27 << 10;
    QTest::newRow("own AB1") << 0 << "AB1" << false << 0 << 0;
    QTest::newRow("own A") << 0 << "A" << false << 0 << 0;
    QTest::newRow("own A-1") << 0 << "A-1" << false << 0 << 0;
    QTest::newRow("own column beyond an int") << 0 << "999999999A1" << false << 0 << 0;
    // The largest block that still fits: (82595525 - 1) * 26 + 1 = 2147483625, below the int limit
    // of 2147483647. The same block with Z gives 2147483650 and must be refused rather than wrap
    // round to a negative column.
    QTest::newRow("own column just within an int") << 0 << "82595525A1" << true << 2147483625 << 1;
    QTest::newRow("own column just beyond an int") << 0 << "82595525Z1" << false << 0 << 0;
    QTest::newRow("legacy 2B5") << 3 << "2B5" << true << 28 << 5;
    // The legacy dialect accepts a block number of 0 and treats it like no number, giving column 1
    // and not -25.
    QTest::newRow("legacy 0A3") << 3 << "0A3" << true << 1 << 3;
    QTest::newRow("legacy a1") << 3 << "a1" << false << 0 << 0;
    QTest::newRow("legacy AB1") << 3 << "AB1" << false << 0 << 0;
    QTest::newRow("legacy x1A3") << 3 << "x1A3" << false << 0 << 0;
    QTest::newRow("legacy column beyond an int") << 3 << "999999999A1" << false << 0 << 0;
    QTest::newRow("HCT A01") << 6 << "A01" << true << 1 << 1;
    // In the HCT dialect the letter gives the row and the number the column. Small letters are
    // counted on from 'A' by character code, so 'a' is 97 - 65 + 1 = row 33.
    QTest::newRow("HCT a1") << 6 << "a1" << true << 1 << 33;
    // Numbers start at 1, so a zero is not a valid position.
    QTest::newRow("HCT A0") << 6 << "A0" << false << 0 << 0;
}

void tst_CGATSReading::parsesSampleLocations()
{
    QFETCH(int, version);
    QFETCH(QString, name);
    QFETCH(bool, parsed);
    CGATSOptionsInfo options;
    options.cgatsVersion = version;
    std::unique_ptr<CGATSFile> file(CGATSFile::create(options));
    Quvx::PatchLocation location;
    QCOMPARE(file->parseSampleLocation(7, name, location), parsed);
    // After a refused name the location is not checked, so the zeros in those table rows are only
    // placeholders.
    if (parsed) {
        QTEST(location.column, "column");
        QTEST(location.row, "row");
    }
}

namespace {
// Compares the stored bytes, not the values: == would call 0.0 and -0.0 equal and would hide a
// lost minus sign.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}

void tst_CGATSReading::fieldNumbersReadAsQtReadsThem_data()
{
    QTest::addColumn<QString>("field");
    // Besides plain decimals the list holds cases where a shortcut could differ from Qt: signed
    // zeros, 9007199254740993 (2^53 + 1, which a double cannot hold exactly), exponents beyond the
    // range of a double, doubled signs, hexadecimal, and digits of another script.
    for (const char* field :
         {"0", "-0", "-0.0", "7", "007", "95.00", "-37.5", ".5", "-.5", "5.", "0.1", "0.3", "99.99", "0.30000000000000004441",
          "9007199254740991", "9007199254740993", "123456789012345678901234567890", "0.0000000000000000000001",
          "0.00000000000000000000001", "1e5", "1E+05", "2.5e-3", "1e400", "1e-400", "5e-324", "+5", "+-5", "--5", "-",
          ".", "", "1.5.", "1e", "12abc", "0x10", "inf", "-inf", "nan", "1 2", "١٢"})
        QTest::newRow(field) << QString::fromUtf8(field);
}

// The quick conversions give Qt's result to the bit, for numbers and for junk.
void tst_CGATSReading::fieldNumbersReadAsQtReadsThem()
{
    QFETCH(QString, field);
    const QStringRef ref(&field);
    const double expected = ref.toDouble();
    const double actual = CGATSNumbers::toDouble(ref);
    // Two NaN values may differ in their bits, so they are accepted as equal separately.
    QVERIFY2(sameBits(actual, expected) || (qIsNaN(actual) && qIsNaN(expected)),
             qPrintable(QStringLiteral("%1 read %2, Qt %3").arg(field).arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    // Fields that are no integer, such as "1.5." or "12abc", are compared as well: the result must
    // be the one Qt gives for a failed conversion.
    QCOMPARE(CGATSNumbers::toInt(ref), ref.toInt());
}

void tst_CGATSReading::generatedDecimalsReadAsQtReadsThem()
{
    // The fixed seed yields the same 20000 numbers in each run, so a failure can be repeated.
    QRandomGenerator random(8);
    for (int i = 0; i < 20000; ++i) {
        // Up to 24 decimals, with magnitudes from 10^-6 to 10^19, produce fields with more digits
        // than a double can carry as well as short ones, so both exact and rounded conversions are
        // covered.
        const int decimals = random.bounded(0, 25);
        const double magnitude = std::pow(10.0, random.bounded(-6, 20));
        const double number = (random.generateDouble() - 0.5) * magnitude;
        const QString field = QString::number(number, 'f', decimals);
        const QStringRef ref(&field);
        QVERIFY2(sameBits(CGATSNumbers::toDouble(ref), ref.toDouble()), qPrintable(field));
        // Stays below 10^9 and so within an int, because these are meant as valid integers.
        const QString integer = QString::number(random.bounded(0, 1000000000));
        QCOMPARE(CGATSNumbers::toInt(QStringRef(&integer)), integer.toInt());
    }
}

void tst_CGATSReading::splitsDataLinesAtAnyWhiteSpace_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("tabs") << QByteArray("1\tA1\t10\t20\t30\t40\t50\t1\t-2");
    QTest::newRow("space runs") << QByteArray("1   A1  10 20 30   40 50 1 -2");
    QTest::newRow("leading and trailing") << QByteArray(" \t 1 A1 10 20 30 40 50 1 -2 \t ");
    // A run of white space is a single separator: the two tabs between 10 and 20 must not produce
    // an empty field, which would shift the values after it and spoil the count of nine.
    QTest::newRow("mixed") << QByteArray("1 \tA1\t 10\t\t20 30 \t40 50\t 1\t-2");
    QTest::newRow("vertical tab, form feed") << QByteArray("1\vA1\f10\v\f20 30 40 50 1 -2");
    QTest::newRow("windows line end") << QByteArray("1 A1 10 20 30 40 50 1 -2\r");
}

void tst_CGATSReading::splitsDataLinesAtAnyWhiteSpace()
{
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    const QByteArray text = "CGATS.17\nFILTER \"no\"\nNUMBER_OF_FIELDS 9\nBEGIN_DATA_FORMAT\n"
                            "SAMPLE_ID SAMPLE_NAME CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                            "NUMBER_OF_SETS 1\nBEGIN_DATA\n" + line + "\nEND_DATA\n";
    const QString path = writeFile(dir, "line.txt", text);
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    CGATSHeaderInfo header;
    QList<Quvx::Patch*> patches;
    QCOMPARE(file->loadPatches(path, header, patches), CGATS_LOAD_SUCCESS);
    QCOMPARE(patches.size(), 1);
    const Quvx::Patch& patch = *patches.first();
    QCOMPARE(patch.location.sampleId, 1);
    QCOMPARE(patch.location.sampleName, QStringLiteral("A1"));
    QCOMPARE(targetOf(patch), QVector<double>({10.0, 20.0, 30.0, 40.0}));
    QCOMPARE(labOf(patch), QVector<double>({50.0, 1.0, -2.0}));
    qDeleteAll(patches);
}

void tst_CGATSReading::scalesPercentValues()
{
    QTemporaryDir dir;
    const QByteArray text = "CGATS.17\nFILTER \"D50\"\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\n"
                            "SAMPLE_ID XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\n"
                            "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 95,0 100.0 108.9\n2 0.5 0.5 0.5\nEND_DATA\n";
    CGATSHeaderInfo header;
    QList<Quvx::Patch*> patches;
    CGATSOptionsInfo options;
    const QString path = writeFile(dir, "xyz.txt", text);
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    QCOMPARE(file->loadPatches(path, header, patches), CGATS_LOAD_SUCCESS);
    QCOMPARE(header.measurementCondition, 1);
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* xyz = nullptr;
    QVERIFY(patches.at(0)->measuredColorByIndex(0, measured) && measured->color().colorValue(kQuvColorSpace_XYZ, xyz));
    QVERIFY(qFuzzyCompare(xyz->coordinates().at(0), 0.95) && qFuzzyCompare(xyz->coordinates().at(2), 1.089));
    QVERIFY(patches.at(1)->measuredColorByIndex(0, measured) && measured->color().colorValue(kQuvColorSpace_XYZ, xyz));
    // The division by 100 does not depend on the size of the value: 0.5 becomes 0.005, although
    // 0.5 would also be a plausible fraction of 1.
    QVERIFY(qFuzzyCompare(xyz->coordinates().at(1), 0.005));
    QVERIFY(measured->color().colorValue(kQuvColorSpace_Lab, xyz));
    // The L*a*b* derived from the readings is that of the file's values,
    // not of values a hundred times smaller: the first is near white.
    Quvx::ColorValue* lab = nullptr;
    QVERIFY(patches.at(0)->measuredColorByIndex(0, measured) && measured->color().colorValue(kQuvColorSpace_Lab, lab));
    // The file has no L*a*b* fields. Its Y of 100 must give L* 100; had the value been divided by
    // 100 a second time, Y would be 0.01 and L* only about 9.
    QVERIFY2(std::abs(lab->coordinates().at(0) - 100.0) < 0.5, qPrintable(QString::number(lab->coordinates().at(0))));
    qDeleteAll(patches);
}

void tst_CGATSReading::laysOutByRowLength()
{
    QTemporaryDir dir;
    QByteArray text = "LGOROWLENGTH\t6\nMEASUREMENT_SOURCE \"Filter=no\"\nNUMBER_OF_FIELDS\t5\nBEGIN_DATA_FORMAT\n"
                      "SampleID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t24\nBEGIN_DATA\n";
    // The rows are written from 24 down to 1, so finding id 1 first shows that the patches were
    // put in order after reading.
    for (int i = 24; i >= 1; --i)
        text += QByteArray::number(i) + "\t" + QByteArray::number(i) + "\t0\t0\t0\n";
    text += "END_DATA\n";
    TestChartInfo chart;
    int version = -2;
    QCOMPARE(loadChart(writeFile(dir, "rows.txt", text), chart, &version), CGATS_LOAD_SUCCESS);
    QCOMPARE(version, 3);
    const Quvx::PatchList_t& patches = chart.patchesRef();
    QCOMPARE(patches.first().location.sampleId, 1);
    QCOMPARE(patches.at(4).location.row, 1);
    QCOMPARE(patches.at(4).location.column, 2);
    QCOMPARE(chart.numberOfRows(), 6);
    // 24 patches with a row length of 6 give 6 rows and 24 / 6 = 4 columns.
    QCOMPARE(chart.numberOfColumns(), 4);
}

// Grid sizes from the file are any int: a grid far larger than the patches
// (or one whose size overflows) is the load's layout error.
void tst_CGATSReading::layoutsThatCannotHoldThePatchesAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    const QByteArray fields = "NUMBER_OF_FIELDS\t5\nBEGIN_DATA_FORMAT\nSampleID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\n"
                              "END_DATA_FORMAT\nNUMBER_OF_SETS\t2\nBEGIN_DATA\n1\t0\t0\t0\t0\n2\t100\t0\t0\t0\n"
                              "END_DATA\n";
    const QByteArray filter = "MEASUREMENT_SOURCE \"Filter=no\"\n";
    QTest::newRow("row length 6") << "LGOROWLENGTH\t6\n" + filter + fields << int(CGATS_LOAD_SUCCESS);
    QTest::newRow("row length 2147483647") << "LGOROWLENGTH\t2147483647\n" + filter + fields
                                           << int(CGATS_LOAD_GRID_MISMATCH);
    QTest::newRow("chart reader 10 x 12") << "Ostrel_INFO NumberOfRows=10 NumberOfColumns=12\n" + filter + fields
                                          << int(CGATS_LOAD_SUCCESS);
    // 100000 * 100000 is 10^10, far beyond an int, so a product computed in int could wrap to a
    // harmless-looking size. The row expects the grid to be refused.
    QTest::newRow("chart reader 100000 x 100000")
        << "Ostrel_INFO NumberOfRows=100000 NumberOfColumns=100000\nNumberOfStrips\t2\n" + filter + fields
        << int(CGATS_LOAD_GRID_MISMATCH);
}

void tst_CGATSReading::layoutsThatCannotHoldThePatchesAreRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QTemporaryDir dir;
    TestChartInfo chart;
    QCOMPARE(int(loadChart(writeFile(dir, "grid.txt", text), chart)), status);
    if (status != CGATS_LOAD_SUCCESS) {
        QCOMPARE(chart.patchCount(), 0);
        QVERIFY(mainLogText().contains("error in paginate() or rotate()"));
        return;
    }
    QCOMPARE(chart.patchCount(), 2);
    // Widened to 64 bits before the multiplication, so that the check cannot overflow. The grid
    // must hold both patches, and 120 is the 10 x 12 grid of the chart reader row, the largest
    // accepted one.
    QVERIFY(qint64(chart.numberOfRows()) * chart.numberOfColumns() * chart.numberOfPages() >= 2);
    QVERIFY(qint64(chart.numberOfRows()) * chart.numberOfColumns() * chart.numberOfPages() <= 120);
}

// Another program's PLUS_1_COLOR line is no ink of ours: neither the chart's
// extra ink nor the user's stored default ink may change; a line of our own
// form still sets its ink.
void tst_CGATSReading::foreignExtraInkLinesChangeNoInk()
{
    QTemporaryDir dir;
    QByteArray text = cmykLabFile;
    // The first line carries only a name, the second the form with fields separated by bars, whose
    // first three numbers are L*, a* and b*. Both go into the header, ahead of NUMBER_OF_FIELDS.
    text.replace("NUMBER_OF_FIELDS", "PLUS_1_COLOR\tOrange\nPLUS_2_COLOR\tVivid|60|50|70|0|0|0|0|2\nNUMBER_OF_FIELDS");
    TestChartInfo chart;
    // Both inks are read before the load, since the load is what might change them.
    const PlusNColor chartInkBefore = chart.plusNColor(1);
    const PlusNColor storedInkBefore = PlusNColorInfo().color(1);
    QCOMPARE(loadChart(writeFile(dir, "inks.txt", text), chart), CGATS_LOAD_SUCCESS);
    // Checks the chart's ink and a freshly read stored ink in one loop. The name is compared with
    // the earlier stored ink and the coordinates with the earlier chart ink, so the test relies on
    // both being the same ink at the start.
    for (const PlusNColor& ink : {chart.plusNColor(1), PlusNColorInfo().color(1)}) {
        QCOMPARE(ink.name(), storedInkBefore.name());
        QCOMPARE(ink.lab.coordinates(), chartInkBefore.lab.coordinates());
    }
    QVERIFY(mainLogText().contains("Extra ink 1 ignored, not an ink of this program: Orange"));
    QCOMPARE(chart.plusNColor(2).name(), QStringLiteral("Vivid"));
    QCOMPARE(chart.plusNColor(2).lab.coordinates(), (QVector<double>{60, 50, 70}));
}

void tst_CGATSReading::readsItAndHctReferences()
{
    QTemporaryDir dir;
    const QByteArray it8 = "IT8.7/2\nORIGINATOR \"x\"\nDESCRIPTOR \"Target, Q60R2 reflective\"\n"
                           "PROD_DATE \"2004:03\"\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                           "SAMPLE_ID SAMPLE_NAME XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                           "NUMBER_OF_SETS 2\nBEGIN_DATA\n#ID\n1 A01 1 2 3 50.5 10 -10\n2 A02 1 2 3 60 -5 5\nEND_DATA\n";
    CGATSOptionsInfo options;
    const QString it8Path = writeFile(dir, "q60.txt", it8);
    std::unique_ptr<CGATSFile> reader(CGATSFile::openForReading(it8Path, options));
    QList<Quvx::Patch*> patches;
    QCOMPARE(reader->loadReference(it8Path, patches), CGATS_LOAD_SUCCESS);
    QCOMPARE(reader->fileKind(), 6);
    // The IT8 date is passed on as it stands in the file, whereas the HCT date below is put
    // together from the DAY, MONTH and YEAR lines as month/day/year.
    QCOMPARE(reader->referenceDate(), QStringLiteral("2004:03"));
    QCOMPARE(patches.size(), 2);
    QCOMPARE(labOf(*patches.first()), (QVector<double>{50.5, 10, -10}));
    qDeleteAll(patches);
    // qDeleteAll frees the patches but leaves their pointers in the list. It must be emptied
    // before the next load, or first() could return a freed patch.
    patches.clear();
    const QByteArray hct = "HCT\nMEDIA_TYPE REFLECTION\nMEDIA_SIZE 4x5\nDAY 15\nMONTH 3\nYEAR 2004\nPATCHES_ACTIVE 1\n"
                           "BEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B\n"
                           "END_DATA_FORMAT\nBEGIN_DATA\nB03 n 1 2 3 70 1 2\nEND_DATA\n";
    const QString hctPath = writeFile(dir, "hct.txt", hct);
    reader.reset(CGATSFile::openForReading(hctPath, options));
    QCOMPARE(options.cgatsVersion, 6);
    QCOMPARE(reader->loadReference(hctPath, patches), CGATS_LOAD_SUCCESS);
    QCOMPARE(reader->fileKind(), 15);
    QCOMPARE(reader->referenceDate(), QStringLiteral("3/15/2004"));
    // B03 is row 2, column 3: the letter gives the row here, the reverse of the plain dialect,
    // where B1 is column 2.
    QCOMPARE(patches.first()->location.row, 2);
    QCOMPARE(patches.first()->location.column, 3);
    QCOMPARE(labOf(*patches.first()), (QVector<double>{70, 1, 2}));
    qDeleteAll(patches);
}

void tst_CGATSReading::swatchelReferenceKinds_data()
{
    QTest::addColumn<QByteArray>("headerLines");
    QTest::addColumn<int>("fileKind");
    QTest::newRow("24-patch chart") << QByteArray("ORIGINATOR \"Quorvane Swatchel24 Reference\"\n") << 2;
    QTest::newRow("SG chart") << QByteArray("ORIGINATOR \"Quorvane SwatchelSG Reference\"\n") << 3;
    QTest::newRow("neither") << QByteArray("ORIGINATOR \"Quorvane Reference\"\n") << 1;
    QTest::newRow("no originator") << QByteArray() << 1;
    QTest::newRow("later line wins") << QByteArray("ORIGINATOR \"Swatchel24\"\nORIGINATOR \"SwatchelSG\"\n") << 3;
    // A later ORIGINATOR line replaces the kind only if it names a chart itself; otherwise the
    // kind found earlier stays.
    QTest::newRow("later line without a chart") << QByteArray("ORIGINATOR \"SwatchelSG\"\nORIGINATOR \"x\"\n") << 3;
    QTest::newRow("letter case") << QByteArray("ORIGINATOR \"swatchel24\"\n") << 1;
    // The same name under another keyword has no effect, so the match must look at the keyword as
    // well as the text.
    QTest::newRow("other keyword") << QByteArray("DESCRIPTOR \"Swatchel24\"\n") << 1;
}

// The legacy suite's reference reader names the Swatchel chart from the
// ORIGINATOR lines and reads every patch with its L*a*b*.
void tst_CGATSReading::swatchelReferenceKinds()
{
    QFETCH(QByteArray, headerLines);
    QFETCH(int, fileKind);
    QTemporaryDir dir;
    const QByteArray text = "LGOROWLENGTH\t2\n" + headerLines +
                            "NUMBER_OF_FIELDS\t4\nBEGIN_DATA_FORMAT\nSampleID\tLAB_L\tLAB_A\tLAB_B\n"
                            "END_DATA_FORMAT\nNUMBER_OF_SETS\t2\nBEGIN_DATA\n1\t95.5\t-0.5\t2\n2\t20\t1\t-1\nEND_DATA\n";
    const QString path = writeFile(dir, "swatchel.txt", text);
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> reader(CGATSFile::openForReading(path, options));
    QVERIFY(reader);
    QCOMPARE(options.cgatsVersion, 3);
    // Opening the file leaves the kind at 1, the value also expected when no chart is named. The
    // final kind is known only after loadReference, so callers must not ask for it earlier.
    QCOMPARE(reader->fileKind(), 1);
    QList<Quvx::Patch*> patches;
    QCOMPARE(reader->loadReference(path, patches), CGATS_LOAD_SUCCESS);
    QCOMPARE(reader->fileKind(), fileKind);
    QCOMPARE(patches.size(), 2);
    QCOMPARE(labOf(*patches.last()), (QVector<double>{20, 1, -1}));
    qDeleteAll(patches);
}

// The class uses Q_OBJECT but is defined in a source file, so the moc output has to be included
// after it; without that include its meta-object would be missing at link time.
PALIMOR_TEST_MAIN(tst_CGATSReading)
#include "tst_CGATSReading.moc"
