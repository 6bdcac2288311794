/*
 * Qt Test cases that drive a scanner profile workflow from scanned patches, through loading and
 * pairing a reference, to the profile build and its statistics. Small helpers fake the scan and
 * write reference files into one temporary folder that the tests share. A typical test makes a
 * fresh workflow, fills its patches, loads a reference through the workflow's reference model,
 * then checks the patches, the log text or the captured dialogs. That order matters: loading pairs
 * the reference with the patches already present, and the statistics need a profile that has been
 * built.
 */
#include "CGATSFile.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "ModalAnswer.h"
#include "PalimorSettings.h"
#include "PatchVec.h"
#include "ScannerProfileWorkflow.h"
#include "ScannerTestSupport.h"
#include "SwatchelReferences.h"
#include "TargetImage.h"
#include "TestEnvironment.h"
#include "WholeFile.h"
#include "WorkspaceUtilities.h"

#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The scanner workflow and its reference data: remembered references,
// reading CGATS and gzip references, the kind check, the IT8 trim and the HCT
// matching, pairing, the profile build with its log lines and statistics, and
// the quality rules.
using namespace ScannerTest;

namespace {

// Creates the workflow anew and then fetches it through the typed getter, so a test starts from
// initial values such as -1 in the quality statistics. The workflow type must be registered first,
// which initTestCase does. A setting that the workflow reads while starting up has to be written
// before this call. Tests fetch the pointer again after each call instead of keeping an older one.
ScannerProfileWorkflow* freshWorkflow()
{
    WorkFlow::createInstance(eWorkflowType::ScannerProfile);
    return WorkFlow::getScannerProfileWorkflow();
}

// The workflow's scanned patches: one RGB target per colour.
void scanColours(ScannerProfileWorkflow* workflow, int count, int kind)
{
    // The channels step by 1, 7 and 13 modulo 256, so neighbouring patches differ, but patch i and
    // patch i + 256 have the same colour. For example, patch 264 repeats patch 8: (8, 56, 104).
    // Tests that find a patch again by its colour can tell indices apart only within such a run of
    // 256.
    QList<QColor> colours;
    for (int i = 0; i < count; ++i)
        colours << QColor(i % 256, (i * 7) % 256, (i * 13) % 256);
    QList<Quvx::Patch> patches;
    Quvx::PatchVec(patches).addTargets(colours, Quvx::DEV_DEPENDENT_RGB);
    // The assignment replaces the whole list, so Lab values paired by an earlier load or call are
    // gone and the same workflow can be used for the next case.
    workflow->patches() = patches;
    workflow->setTargetImage(TargetImage::create(QString(), kind));
}

// Lab values that are predictable from the index: L falls from 90 to 11 and then repeats, a runs
// from -20 to 19 and b from -15 to 14. Entry 1 is (89, -19, -14), which lets a test name the
// expected value without reading the file back.
QVector<SpectralScan::Vec3> labs(int count)
{
    QVector<SpectralScan::Vec3> values;
    for (int i = 0; i < count; ++i)
        values.append({90.0 - (i % 80), double(i % 40) - 20, double(i % 30) - 15});
    return values;
}

// Writes the text as a gzip file and reports whether all of it arrived. The path goes through
// encodeName because zlib takes a byte string in the file system's encoding.
bool gzipFile(const QString& path, const QByteArray& text)
{
    gzFile file = gzopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    const bool ok = gzwrite(file, text.constData(), unsigned(text.size())) == text.size();
    // gzclose stands first in the condition so that the file is closed even when the write failed.
    // Its result counts too, because zlib may hold compressed data back until the close.
    return gzclose(file) == Z_OK && ok;
}

// Gives an empty array when the file can't be opened, so callers that search the text for a word
// fail at that check.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the Lab coordinates of the first measured value. A patch without a measurement, or with
// one that has no Lab value, gives an empty vector; tests use that to tell an unpaired patch from
// one paired with (0, 0, 0).
QVector<double> labOfPatch(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColorByIndex(0, measured) || !measured->color().colorValue(kQuvColorSpace_Lab, value))
        return {};
    return value->coordinates();
}

// The HCT reference text of (row, column) pairs.
QByteArray hctReference(const QList<QPair<int, int>>& places)
{
    QByteArray text = "HCT\nMEDIA_TYPE REFLECTION\nMEDIA_SIZE 4x5\nDAY 2\nMONTH 4\nYEAR 2024\nPATCHES_ACTIVE "
        + QByteArray::number(places.size())
        + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    // The sample name is the row as a letter and the column as a number, both counted from 1, and
    // the Lab values repeat the place: L is twice the row and a is the column. Place (3, 7)
    // becomes "C7 n 1 2 3 6 7 0", so a matched patch reveals which line it came from. The letters
    // hold for rows 1 to 26.
    for (const auto& place : places)
        text += QByteArray(1, char('A' + place.first - 1)) + QByteArray::number(place.second) + " n 1 2 3 "
            + QByteArray::number(place.first * 2) + " " + QByteArray::number(place.second) + " 0\n";
    return text + "END_DATA\n";
}

}

// Qt Test runs the private slots in the order of their declaration, with initTestCase before the
// rest. A slot ending in _data isn't a test itself: it fills the table for the slot of the same
// name without the suffix, which then runs once per row. The names of such a pair must therefore
// change together.
class TestScannerWorkflow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void versionChoiceFromTheSetting_data();
    void versionChoiceFromTheSetting();
    void rememberedReferences();
    void pairing();
    void qualityRules_data();
    void qualityRules();
    void overexposureWarns();
    void statisticsWithoutProfile();
    void recogniserMissing();
    void gzipReferences();
    void damagedReferences_data();
    void damagedReferences();
    void carriageReturnsOnly();
    void kindsMustAgree_data();
    void kindsMustAgree();
    void it8TrimKeepsTheRamp();
    void hctMatching();
    void buildsTheProfileAndLogsThePatches();

private:
    // Lives as long as the test object and deletes its folder at the end. The tests all write
    // here, so a new test needs file names that don't clash; damagedReferences, for one, relies on
    // absent.txt never being created.
    QTemporaryDir m_dir;
};

void TestScannerWorkflow::initTestCase()
{
    // Resources linked in from a static library aren't registered on their own, so this call makes
    // them available before a test needs them.
    Q_INIT_RESOURCE(palimor);
    ScannerProfileWorkflow::registerWorkflowType();
}

// An invalid QVariant stands for a setting that was never stored. Only the text "Version 2" leads
// to index 0 in this table; the absent setting and both version 4 texts give index 1.
void TestScannerWorkflow::versionChoiceFromTheSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("index");
    QTest::newRow("absent") << QVariant() << 1;
    QTest::newRow("Version 2") << QVariant("Version 2") << 0;
    QTest::newRow("Version 4 (default)") << QVariant("Version 4 (default)") << 1;
    QTest::newRow("IccMAX compatible") << QVariant("Version 4 (IccMAX Compatible)") << 1;
}

void TestScannerWorkflow::versionChoiceFromTheSetting()
{
    QFETCH(QVariant, stored);
    // Every row either writes or removes the setting before the workflow is created, so a value
    // left in the settings store can't decide the result.
    if (stored.isValid())
        PalimorSettings::instance()->setValue("Scanner Icc Version", stored);
    else
        PalimorSettings::instance()->remove("Scanner Icc Version");
    QTEST(freshWorkflow()->versionIndex, "index");
    PalimorSettings::instance()->remove("Scanner Icc Version");
}

void TestScannerWorkflow::rememberedReferences()
{
    // Kind 4 remembers nothing: the empty path fails and the model is reset.
    ScannerProfileWorkflow* workflow = freshWorkflow();
    scanColours(workflow, 264, 4);
    // The kind is set to 4 by hand so that the -1 checked below can only come from the reset in
    // the failed load.
    workflow->referenceModel().referenceKind = 4;
    workflow->loadStoredReference(4);
    QCOMPARE(workflow->referenceModel().referenceKind, -1);
    QVERIFY(!workflow->referenceModel().referenceLoaded);
    QVERIFY(scannerLogText().contains("Error finding reference file:"));

    // Kind 0 reads the built-in reference of its folder.
    QVERIFY(SwatchelReferences::installMissing());
    // The expected path is put together independently of the workflow and compared with the path
    // the reference model reports after loading.
    const QString builtIn = WorkspaceUtilities::scannerReferenceFolder(0) + "/Swatchel24.txt";
    QVERIFY(readAll(builtIn).contains("synthetic"));
    workflow = freshWorkflow();
    scanColours(workflow, 24, 0);
    workflow->loadStoredReference(0);
    QVERIFY(workflow->referenceModel().referenceLoaded);
    QCOMPARE(workflow->referenceModel().referenceKind, 0);
    QCOMPARE(workflow->referenceModel().referenceFilePath(), builtIn);
    QVERIFY(workflow->hasReferenceValues());
    QVERIFY(workflow->canBuildProfile());
    // Index 23 is the last of the 24 scanned patches; three coordinates there show that pairing
    // reached the end of the list.
    QCOMPARE(labOfPatch(workflow->patches().at(23)).size(), 3);
}

// Calls pairReferenceValues directly with hand-made references whose a value equals their index,
// so a value that landed on the wrong patch would show. Covers unequal sizes, a gap that is filled
// with zeros, and a gap that ends the pairing.
void TestScannerWorkflow::pairing()
{
    ScannerProfileWorkflow* workflow = freshWorkflow();
    scanColours(workflow, 288, 2);
    QList<Quvx::Patch> reference;
    for (int i = 0; i < 24; ++i) {
        Quvx::Patch patch;
        auto* value = new Quvx::MeasuredColorValue();
        value->addColorValue(new Quvx::LabColorValue(50, i, 0, 1, 0));
        patch.addMeasuredColor(value);
        reference << patch;
    }
    {
        // Collects the dialogs shown while it is in scope. The inner block ends its life before
        // the next case, which brings its own collector, so each list holds just the messages of
        // its case.
        ModalAnswer answer;
        QVERIFY(!workflow->pairReferenceValues(reference));
        QCOMPARE(answer.seen, QStringList{"Reference file specifies 24 colors.\nTarget scan specifies 288 colors.\n\nSizes must agree."});
        QCOMPARE(answer.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    }
    QVERIFY(!workflow->hasReferenceValues());
    // A reference patch without a value: blank for the HCT kinds, a stop for the others.
    reference[5].clearMeasurements();
    scanColours(workflow, 24, 13);
    QVERIFY(workflow->pairReferenceValues(reference));
    QCOMPARE(labOfPatch(workflow->patches().at(5)), (QVector<double>{0, 0, 0}));
    QCOMPARE(labOfPatch(workflow->patches().at(6)), (QVector<double>{50, 6, 0}));
    scanColours(workflow, 24, 4);
    ModalAnswer answer;
    QVERIFY(!workflow->pairReferenceValues(reference));
    QCOMPARE(answer.seen, QStringList{"Measured color not found in reference file."});
    // Pairing writes patch by patch and doesn't undo its work when it stops: patch 4, ahead of the
    // gap at 5, keeps its values, while patch 6 behind it never got any. A false result therefore
    // doesn't mean that the patches are unchanged.
    QCOMPARE(labOfPatch(workflow->patches().at(4)), (QVector<double>{50, 4, 0}));
    QVERIFY(labOfPatch(workflow->patches().at(6)).isEmpty());
}

// Each limit is tested at its value and just above it, since reaching the limit is still accepted:
// 10.0 passes and 10.01 doesn't. The bumps are a count, so their pair is 6 and 7. An empty text in
// the last column means that no rule may fire.
void TestScannerWorkflow::qualityRules_data()
{
    QTest::addColumn<int>("statistic");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("begins");
    const QString name = QCoreApplication::applicationName();
    QTest::newRow("highlights at 10.0") << 0 << 10.0 << "";
    QTest::newRow("highlights at 10.01") << 0 << 10.01 << name + " has detected a problem in your scan's highlight areas.";
    QTest::newRow("shadows at 17.0") << 1 << 17.0 << "";
    QTest::newRow("shadows at 17.01") << 1 << 17.01 << name + " has detected a problem in your scan's shadow areas.";
    QTest::newRow("bumps at 6") << 2 << 6.0 << "";
    QTest::newRow("bumps at 7") << 2 << 7.0 << name + " has detected a problem in your scan. Please check the orientation";
    QTest::newRow("initial at 6.0") << 3 << 6.0 << "";
    QTest::newRow("initial at 6.01") << 3 << 6.01 << name + " has detected a problem with your scan's color accuracy.";
    QTest::newRow("largest at 45.0") << 4 << 45.0 << "";
    QTest::newRow("largest at 45.01") << 4 << 45.01 << name + " has detected a color accuracy problem with one or more";
}

void TestScannerWorkflow::qualityRules()
{
    QFETCH(int, statistic);
    QFETCH(double, value);
    QFETCH(QString, begins);
    ScannerProfileWorkflow* workflow = freshWorkflow();
    QString message = "untouched";
    // The initial statistics (-1) hold no rule.
    QVERIFY(!workflow->checkScanQuality(message));
    QCOMPARE(message, QString("untouched"));
    // The order of these pointers must match the numbers in the statistic column of the table.
    // Only the chosen field is changed; the other four stay at -1, which breaks no rule, so the
    // message can be traced to one statistic.
    double* statistics[5] = {&workflow->highlightClipPercent, &workflow->shadowClipPercent, &workflow->neutralRampBumps,
                             &workflow->initialDeltaE, &workflow->maximumInitialDeltaE};
    *statistics[statistic] = value;
    QCOMPARE(workflow->checkScanQuality(message), !begins.isEmpty());
    if (!begins.isEmpty())
        QVERIFY2(message.startsWith(begins), qPrintable(message));
    // The fifth statistic, the largest initial colour difference, has a longer message, and this
    // checks a sentence further on in it that the comparison of the beginning doesn't reach.
    if (statistic == 4 && !begins.isEmpty())
        QVERIFY(message.contains(".  Also, examine your IT8 target for scratches, fingerprints, or damage."));
}

void TestScannerWorkflow::overexposureWarns()
{
    ScannerProfileWorkflow* workflow = freshWorkflow();
    workflow->overexposed = true;
    ModalAnswer answer;
    QString message;
    // Overexposure shows its own warning and still returns false with the statistics at -1. False
    // therefore means that no rule of the statistics was broken, not that the user saw no message.
    QVERIFY(!workflow->checkScanQuality(message));
    const QString text = QCoreApplication::applicationName()
        + " has detected that the scanned target might be overexposed. To improve results, please rescan the target "
          "under improved lighting conditions.";
    QCOMPARE(answer.seen, QStringList{text});
    QCOMPARE(answer.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    // A rule of the statistics comes first and is only handed back.
    workflow->shadowClipPercent = 20;
    QVERIFY(workflow->checkScanQuality(message));
    QCOMPARE(answer.seen.size(), 1);
}

void TestScannerWorkflow::statisticsWithoutProfile()
{
    ScannerProfileWorkflow* workflow = freshWorkflow();
    // Any value the statistics wouldn't return by chance will do here; finding 42 afterwards shows
    // that a failed call leaves the output argument alone.
    double value = 42;
    QVERIFY(!workflow->averageDeltaEAll(value));
    QVERIFY(!workflow->percentInGamut(value));
    QCOMPARE(value, 42.0);
    QVERIFY(scannerLogText().contains("No scanner profile."));
    // No patches: the engine refuses to build, and says why.
    int status = 3;
    QVERIFY(!workflow->createProfile(m_dir.filePath("none.icc"), status));
    // The start value 3 is excluded to make sure that the call really stored a status of its own.
    // The same number must then appear in the log line.
    QVERIFY(status != 0 && status != 3 && status != 79);
    QVERIFY(scannerLogText().contains(QStringLiteral("Failed to create profile. Error = %1").arg(status)));
    QVERIFY(!QFile::exists(m_dir.filePath("none.icc")));
    // A failed build leaves no profile behind, so the statistics go on refusing.
    QVERIFY(!workflow->averageDeltaEAll(value));
}

// This test runs outside the staged program: the recogniser library is not
// found, the reference charts are not recognised and the marks are set by hand.
void TestScannerWorkflow::recogniserMissing()
{
    const QString path = m_dir.filePath("chart.tif");
    QVERIFY(writePicture(path, 300, 200, [](int x, int) { return grey16(x % 200); }));
    std::unique_ptr<TargetImage> chart(TargetImage::create(path, 0));
    // The list and the status begin with values that differ from the expected result, so the empty
    // list and the -1 below prove that the call cleared one and set the other.
    QList<QPoint> found{QPoint(1, 2)};
    int status = 0;
    chart->recognizeCropMarks(found, path, status, 300, 200);
    QCOMPARE(status, -1);
    QVERIFY(found.isEmpty());
    QVERIFY(!chart->autoCrop());
    QVERIFY(chart->cropPoints.isEmpty());
    QVERIFY(scannerLogText().contains("Target recognition library not loaded"));
    QVERIFY(scannerLogText().contains("Autocrop failed on image. Target=" + chart->targetName()));
}

// Loads the same reference text twice, once compressed under .mrf and once plain under .MRF. The
// path the model reports afterwards tells whether it read an unpacked copy or the file itself.
void TestScannerWorkflow::gzipReferences()
{
    QVERIFY(SyntheticTarget::writeIt8Reference(m_dir.filePath("plain.txt"), labs(288), "IT8.7/2"));
    const QByteArray text = readAll(m_dir.filePath("plain.txt"));
    QVERIFY(gzipFile(m_dir.filePath("target.mrf"), text));
    ScannerProfileWorkflow* workflow = freshWorkflow();
    scanColours(workflow, 288, 2);
    QString error;
    QVERIFY2(workflow->referenceModel().load(m_dir.filePath("target.mrf"), error), qPrintable(error));
    QCOMPARE(workflow->referenceModel().referenceFilePath(), WholeFile::privateTempPath("target.tmp"));
    // Entry 1 of labs has L = 90 - 1 = 89, so the unpacked text was parsed and paired in the right
    // order.
    QCOMPARE(labOfPatch(workflow->patches().at(1)).at(0), 89.0);
    // Only the lower-case suffix is unpacked.
    QFile plain(m_dir.filePath("target.MRF"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write(text);
    // The file must be closed before the load, or part of the text could still sit in the write
    // buffer.
    plain.close();
    scanColours(workflow, 288, 2);
    QVERIFY(workflow->referenceModel().load(m_dir.filePath("target.MRF"), error));
    QCOMPARE(workflow->referenceModel().referenceFilePath(), m_dir.filePath("target.MRF"));
}

void TestScannerWorkflow::damagedReferences_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    // The length is passed because the data contains a zero byte, at which a plain C string would
    // end after three bytes. The 12 bytes are the four escaped ones, the seven letters and the
    // closing zero of the literal.
    QTest::newRow("damaged gzip") << "broken.mrf" << QByteArray("\x1f\x8b\x08\x00garbage", 12)
                                  << "Failed to decompress the reference file: ";
    QTest::newRow("missing") << "absent.txt" << QByteArray() << "Error finding reference file: \n\n";
    QTest::newRow("no dialect") << "noise.txt" << QByteArray("nothing here\n") << "Error reading from reference file: \n\n";
    // The format names eight columns but the data rows have four values each, so the dialect is
    // recognised and the failure comes from the rows.
    QTest::newRow("missing columns") << "columns.txt"
                                     << QByteArray("IT8.7/2\nDESCRIPTOR \"IT8.7/2\"\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                                                   "SAMPLE_ID SAMPLE_NAME XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                                                   "NUMBER_OF_SETS 2\nBEGIN_DATA\n#ID\n1 A01 1 2\n2 A02 1 2\nEND_DATA\n")
                                     << "Error reading from reference file: \n\n";
}

void TestScannerWorkflow::damagedReferences()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    const QString path = m_dir.filePath(file);
    // An empty content column means that the file isn't created at all, which is how the missing
    // file is tested. The QFile lives inside this block, so it is closed and written out before
    // the load.
    if (!content.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    ScannerProfileWorkflow* workflow = freshWorkflow();
    scanColours(workflow, 288, 2);
    QString text;
    QVERIFY(!workflow->referenceModel().load(path, text));
    // Only the beginning is compared, as the message may go on with details such as a path.
    QVERIFY2(text.startsWith(error), qPrintable(text));
    QVERIFY(!workflow->referenceModel().referenceLoaded);
    QVERIFY(!workflow->hasReferenceValues());
}

void TestScannerWorkflow::carriageReturnsOnly()
{
    QVERIFY(SyntheticTarget::writeIt8Reference(m_dir.filePath("lf.txt"), labs(288), "IT8.7/2"));
    QByteArray text = readAll(m_dir.filePath("lf.txt"));
    text.replace('\n', '\r');
    QFile out(m_dir.filePath("cr.txt"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    ScannerProfileWorkflow* workflow = freshWorkflow();
    scanColours(workflow, 288, 2);
    QString error;
    QVERIFY2(workflow->referenceModel().load(m_dir.filePath("cr.txt"), error), qPrintable(error));
    // A file with bare carriage returns isn't read in place: the model reports another path than
    // the one given. Code that shows or stores this path can't take it for the file the user
    // chose.
    QVERIFY(workflow->referenceModel().referenceFilePath() != m_dir.filePath("cr.txt"));
    QVERIFY(workflow->hasReferenceValues());
}

// Each row gives the heading written to the reference, the kind of the scan, whether the two may
// be combined, and the kind the heading is recognised as. Equality isn't required: a reference of
// kind 12 is accepted on a scan of kind 11, yet refused on kind 10, and kind 6 is refused on kind
// 5.
void TestScannerWorkflow::kindsMustAgree_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("scanKind");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("recorded");
    QTest::newRow("LaserSoft 35mm on 4x5") << "IT8.7/1\nORIGINATOR \"LaserSoft\"" << 11 << true << 12;
    QTest::newRow("LaserSoft 35mm on reflective") << "IT8.7/1\nORIGINATOR \"LaserSoft\"" << 10 << false << 12;
    QTest::newRow("Sorrel 35mm on 4x5") << "IT8.7/1\nORIGINATOR \"Sorrel\"" << 8 << true << 9;
    QTest::newRow("Quorvane reflective") << "IT8.7/2" << 2 << true << 2;
    QTest::newRow("Kodak Q60E3 on Kodak 4x5") << "IT8.7/1\nDESCRIPTOR \"Q60E3\"" << 5 << false << 6;
}

void TestScannerWorkflow::kindsMustAgree()
{
    QFETCH(QString, heading);
    QFETCH(int, scanKind);
    QFETCH(bool, accepted);
    QFETCH(int, recorded);
    const QString path = m_dir.filePath("kind.txt");
    QVERIFY(SyntheticTarget::writeIt8Reference(path, labs(288), heading));
    ScannerProfileWorkflow* workflow = freshWorkflow();
    scanColours(workflow, 288, scanKind);
    QString error;
    QCOMPARE(workflow->referenceModel().load(path, error), accepted);
    if (accepted) {
        // After success the model holds the kind found in the reference, not that of the scan: 12
        // for the row that scans as 11.
        QCOMPARE(workflow->referenceModel().referenceKind, recorded);
    } else {
        QCOMPARE(error, QStringLiteral("Target type of the reference must agree with the target type that is "
                                       "loaded.\n\nReference target type: %1\n   Loaded target type: %2")
                            .arg(recorded)
                            .arg(scanKind));
        // The refused kind appears in the message only; the model itself stays at -1, meaning no
        // kind.
        QCOMPARE(workflow->referenceModel().referenceKind, -1);
    }
}

void TestScannerWorkflow::it8TrimKeepsTheRamp()
{
    QVector<SpectralScan::Vec3> reference = labs(288);
    reference.remove(0, 24); // 240 field patches and the 24 ramp steps
    const QString path = m_dir.filePath("trim.txt");
    QVERIFY(SyntheticTarget::writeIt8Reference(path, reference, "IT8.7/2"));
    ScannerProfileWorkflow* workflow = freshWorkflow();
    scanColours(workflow, 288, 2);
    // The copy has to be taken before the load, because loading shortens the workflow's own list.
    const QList<Quvx::Patch> before = workflow->patches();
    QString error;
    QVERIFY2(workflow->referenceModel().load(path, error), qPrintable(error));
    QCOMPARE(workflow->patches().size(), 264);
    Quvx::ColorValue* first = nullptr;
    Quvx::ColorValue* kept = nullptr;
    // Kept patches stay in order but move up. New index 19 holds what was at 22, so three patches
    // were dropped before it; new index 240 holds the old 264, so all 24 dropped patches lie ahead
    // of the ramp.
    workflow->patches()[19].targetColor(kept);
    before[22].targetColor(first);
    QCOMPARE(kept->coordinates(), first->coordinates());
    workflow->patches()[240].targetColor(kept);
    before[264].targetColor(first);
    QCOMPARE(kept->coordinates(), first->coordinates());
    // The same reference on a scan of another size: no trim, and the sizes are reported.
    scanColours(workflow, 287, 2);
    ModalAnswer answer;
    // The load returns true although the sizes differ, and the mismatch is reported by the dialog
    // of the pairing step. A caller that needs paired values has to ask hasReferenceValues as
    // well.
    QVERIFY(workflow->referenceModel().load(path, error));
    QCOMPARE(answer.seen, QStringList{"Reference file specifies 264 colors.\nTarget scan specifies 287 colors.\n\nSizes must agree."});
    // A refused reference may already have cut the scan.
    scanColours(workflow, 288, 10);
    QFile::remove(path);
    QVERIFY(SyntheticTarget::writeIt8Reference(path, reference, "IT8.7/1\nORIGINATOR \"LaserSoft\""));
    QVERIFY(!workflow->referenceModel().load(path, error));
    // The kinds disagree here, 12 against 10, but the scan has already gone from 288 to 264
    // patches, so the trim runs before the kind check. After a refusal the patches must be set
    // again before another reference is tried, as the tests do with scanColours.
    QCOMPARE(workflow->patches().size(), 264);
}

void TestScannerWorkflow::hctMatching()
{
    // The scan is a grid of 22 rows by 29 columns, 638 patches in all. Leaving out places whose
    // row and column add up to a multiple of 7 removes 91 and leaves 547, and the limit keeps the
    // first 540, ending at (22, 21).
    QList<QPair<int, int>> places;
    for (int row = 1; row <= 22; ++row)
        for (int column = 1; column <= 29 && places.size() < 540; ++column)
            if ((row + column) % 7 != 0)
                places.append({row, column});
    // With the order reversed, the reference begins at (22, 21) and ends at (1, 1). The matched
    // list must therefore follow the reference and not the scan.
    std::reverse(places.begin(), places.end());
    const QString path = m_dir.filePath("hct.txt");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(hctReference(places));
    out.close();
    ScannerProfileWorkflow* workflow = freshWorkflow();
    scanColours(workflow, 638, 13);
    const QList<Quvx::Patch> scanned = workflow->patches();
    QString error;
    QVERIFY2(workflow->referenceModel().load(path, error), qPrintable(error));
    QCOMPARE(workflow->patches().size(), 540);
    for (int i : {0, 100, 539}) {
        const Quvx::Patch& patch = workflow->patches().at(i);
        QCOMPARE(patch.location.row, places[i].first);
        QCOMPARE(patch.location.column, places[i].second);
        Quvx::ColorValue* mine = nullptr;
        Quvx::ColorValue* original = nullptr;
        patch.targetColor(mine);
        // Rows and columns count from 1 while the list counts from 0, hence (row - 1) * 29 +
        // column - 1. Place (22, 21) gives 21 * 29 + 20 = 629, and its Lab value is (44, 21, 0).
        scanned[(places[i].first - 1) * 29 + places[i].second - 1].targetColor(original);
        QCOMPARE(mine->coordinates(), original->coordinates());
        QCOMPARE(labOfPatch(patch), (QVector<double>{double(places[i].first * 2), double(places[i].second), 0}));
    }
    // A place outside the scan is skipped; column 31 of row 1 is row 2, column 2.
    QList<Quvx::Patch> reference, matched;
    // Place (0, 5) gives index -29 + 4 = -25 and is skipped. Place (1, 31) gives 30, which is
    // inside the scan, so it is accepted: the column alone isn't checked against the row's width.
    for (const auto& place : {qMakePair(0, 5), qMakePair(1, 31)}) {
        Quvx::Patch patch;
        patch.location.row = place.first;
        patch.location.column = place.second;
        auto* value = new Quvx::MeasuredColorValue();
        value->addColorValue(new Quvx::LabColorValue(10, 0, 0, 1, 0));
        patch.addMeasuredColor(value);
        reference << patch;
    }
    QVERIFY(ScannerReferenceModel::matchHctPatches(scanned, reference, matched));
    QCOMPARE(matched.size(), 1);
    Quvx::ColorValue* landed = nullptr;
    Quvx::ColorValue* expected = nullptr;
    matched.first().targetColor(landed);
    scanned[30].targetColor(expected);
    QCOMPARE(landed->coordinates(), expected->coordinates());
    // With a single scanned patch neither index, -25 nor 30, lies inside the scan, and the call
    // returns false.
    QVERIFY(!ScannerReferenceModel::matchHctPatches(scanned.mid(0, 1), reference, matched));
}

// Runs the whole path on a synthetic target: patches, reference, build, log, statistics and
// quality check. It then repeats the build with too few patches to see the failure reported.
void TestScannerWorkflow::buildsTheProfileAndLogsThePatches()
{
    const SyntheticTarget::Scan scan = SyntheticTarget::it8Target(m_dir.path(), "build", 2, SyntheticTarget::Settings());
    ScannerProfileWorkflow* workflow = freshWorkflow();
    QList<QColor> colours;
    // QColor takes whole channel values, so the computed ones are rounded to the nearest integer;
    // a plain conversion would cut off the fraction and darken the patches.
    for (const SpectralScan::Vec3& rgb : scan.rgb)
        colours << QColor(int(std::lround(rgb[0])), int(std::lround(rgb[1])), int(std::lround(rgb[2])));
    QList<Quvx::Patch> patches;
    Quvx::PatchVec(patches).addTargets(colours, Quvx::DEV_DEPENDENT_RGB);
    workflow->patches() = patches;
    workflow->setTargetImage(TargetImage::create(QString(), 2));
    QString error;
    QVERIFY2(workflow->referenceModel().load(scan.referencePath, error), qPrintable(error));
    QVERIFY(workflow->canBuildProfile());
    int status = -1;
    const QString output = m_dir.filePath("built.icc");
    QVERIFY(workflow->createProfile(output, status));
    QCOMPARE(status, 0);
    QVERIFY(QFile::exists(output));
    const QString log = scannerLogText();
    QVERIFY(log.contains("ID\tR\tG\tB\t\tL\ta\tb\t\tRow\tColumn"));
    // The log numbers patches from 0, so (287) is the last of the 288 and shows that the table was
    // written to its end.
    QVERIFY(log.contains(QStringLiteral("(287)\t%1\t").arg(colours.last().red())));
    QVERIFY(log.contains("\t\t-2\t-2"));
    QCOMPARE(workflow->highlightClipPercent, 0.0);
    // The lower bound shows that the build replaced the initial -1, and the upper one is the limit
    // from the quality rules, so checkScanQuality below can return false.
    QVERIFY(workflow->initialDeltaE > 0 && workflow->initialDeltaE < 6);
    double all = 0, inGamut = 0;
    QVERIFY(workflow->averageDeltaEAll(all));
    QVERIFY(workflow->percentInGamut(inGamut));
    QVERIFY(all < 1.0);
    QVERIFY(inGamut >= 95);
    QString message;
    QVERIFY(!workflow->checkScanQuality(message));
    // A build the engine refuses (fewer patches than a profile needs): logged, no file.
    workflow->patches() = workflow->patches().mid(0, 20);
    QVERIFY(!workflow->createProfile(m_dir.filePath("refused.icc"), status));
    // The status still held 0 from the successful build, so 27 must come from this call.
    QCOMPARE(status, 27);
    QVERIFY(scannerLogText().contains("Failed to create profile. Error = 27"));
    QVERIFY(!QFile::exists(m_dir.filePath("refused.icc")));
}

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header; without it the meta-object code would be missing at link time.
PALIMOR_TEST_MAIN(TestScannerWorkflow)
#include "tst_ScannerWorkflow.moc"
