/*
 * Exercises CxfFile on small CxF3 documents that the tests write themselves. The helper
 * measuredDocument puts four CMYK targets, a spectral group "Messwerte" and an L*a*b* group "Lab"
 * into one file, and the tests then open, parse and query it. The order matters: open comes before
 * parse, and the queries come after both. Texts raised through CxfMessages are gathered in one
 * list shared by the test methods, while log entries are looked up with mainLogText.
 */
#include "Cxf3PatchSetFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfFile.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "PatchVec.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>

using namespace CxfTest;

namespace {

// Targets of 4 patches, spectral M0 and L*a*b* M2 measurements with records.
QString measuredDocument(const QString& path, int illumination, int filter)
{
    // Gives back the document text, or an empty string as soon as a step fails, so callers check
    // just for emptiness. The illumination and filter arguments affect the spectral group alone;
    // the L*a*b* group is always written with 2 and 2.
    Cxf3PatchSetFile1_1 document(stream0());
    Quvx::PatchList_t patches = cmykPatches(4);
    if (!document.addTargets(EngineString(QStringLiteral("Target")), kQuvColorSpace_CMYK, patches))
        return QString();
    EngineColors spectral, lab;
    for (int i = 0; i < 4; ++i) {
        spectral.add(spectrum(i), kQuvColorSpace_Spectral);
        lab.add({50.0 + i, 1.5, -2.5}, kQuvColorSpace_Lab);
    }
    if (!addMeasurementGroup(document.streamHandle(), QStringLiteral("Messwerte"), spectral, illumination, filter) ||
        !addMeasurementGroup(document.streamHandle(), QStringLiteral("Lab"), lab, 2, 2))
        return QString();
    // The tag goes on the second group and "Messwerte" gets none here, which is what the test of
    // the first tagged group relies on.
    CxfWrapper::getInstance()->setCalibrationStandard(document.streamHandle(), QStringLiteral("Lab"), PELD);
    return document.writeFile(path) ? document.writeToString() : QString();
}

}

// The class is declared in a source file, so the moc output has to be included at the end of it
// for Q_OBJECT to link.
class TestCxfFile : public QObject
{
    Q_OBJECT

private slots:
    // The handler stays installed for the whole run and captures this, so the texts of earlier
    // tests remain in m_messages until a test clears them.
    void initTestCase()
    {
        CxfMessages::setHandler([this](CxfMessages::Kind, const QString& text) { m_messages << text; });
    }

    // Follows one document through its whole life: open, parse, list the groups, read targets, add
    // measurements to them, close.
    void readsTargetsAndMeasurementsOfADocument()
    {
        const QString path = m_dir.filePath(QStringLiteral("measured.cxf"));
        QVERIFY(!measuredDocument(path, 0, 1).isEmpty());
        CxfFile file;
        QVERIFY(file.open(path));
        QVERIFY(file.parse());
        QVERIFY(file.isParsed());

        QStringList measurements;
        // The names come back in document order, not in the order of the requested colour spaces:
        // L*a*b* is asked for first, yet "Messwerte" leads.
        QVERIFY(file.findMeasurementObjectTypes({kQuvColorSpace_Lab, kQuvColorSpace_Spectral}, measurements));
        QCOMPARE(measurements, (QStringList{QStringLiteral("Messwerte"), QStringLiteral("Lab")}));
        QVERIFY(mainLogText().contains(QStringLiteral("CxF3: found colorspace 'Spectral' in ObjectType 'Messwerte'.")));
        QStringList targets;
        QVERIFY(file.findMeasurementObjectTypes({kQuvColorSpace_CMYK}, targets));
        QCOMPARE(targets, QStringList{QStringLiteral("Target")});

        // Starts with one patch on purpose. Reading the targets brings the list to the four
        // patches of the file, and that count is what the measurements below must match.
        Quvx::PatchList_t patches = cmykPatches(1);
        QVERIFY(file.getTargetColors(QStringLiteral("Target"), kQuvColorSpace_CMYK, patches));
        QCOMPARE(patches.size(), 4);
        // With -1 the condition is taken from the records. "Messwerte" was written with 0 and 1
        // and lands in M0, "Lab" with 2 and 2 lands in M2, so both sets end up side by side on the
        // same patches.
        QVERIFY(file.getMeasuredColors(QStringLiteral("Messwerte"), patches, -1));
        QVERIFY(file.getMeasuredColors(QStringLiteral("Lab"), patches, -1));
        Quvx::MeasuredColorValue* measured = nullptr;
        QVERIFY(patches[2].measuredColor(ILLUMINATION_M0, measured));
        QVERIFY(patches[2].measuredColor(ILLUMINATION_M2, measured));
        Quvx::ColorValue* value = nullptr;
        QVERIFY(measured->color().colorValue(kQuvColorSpace_Lab, value));
        // Patch 2 was written with 50.0 + 2 = 52 as its first coordinate. The outer parentheses
        // keep the commas of the braced list from being read as macro arguments.
        QCOMPARE(value->coordinates(), (QVector<double>{52, 1.5, -2.5}));
        QVERIFY(file.close());
        // A second close reports failure, and closing also resets the parsed state.
        QVERIFY(!file.close());
        QVERIFY(!file.isParsed());
    }

    // Either entry can decide for M0: filter 1 wins over illumination 2, and illumination 0 wins
    // over filter 2. Otherwise the illumination gives the condition, and -1 for both ends in
    // condition 2.
    void conditionComesFromTheRecord_data()
    {
        QTest::addColumn<int>("illumination");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("condition");
        QTest::newRow("filter none") << 2 << 1 << 0;
        QTest::newRow("illumination M0") << 0 << 2 << 0;
        QTest::newRow("M1") << 1 << 2 << 1;
        QTest::newRow("M2") << 2 << 2 << 2;
        QTest::newRow("nothing stated") << -1 << -1 << 2;
    }

    void conditionComesFromTheRecord()
    {
        QFETCH(int, illumination);
        QFETCH(int, filter);
        QFETCH(int, condition);
        const QString path = m_dir.filePath(QStringLiteral("condition.cxf"));
        QVERIFY(!measuredDocument(path, illumination, filter).isEmpty());
        CxfFile file;
        QVERIFY(file.open(path) && file.parse());
        // An empty list is not a count mismatch: the read creates the four patches itself.
        Quvx::PatchList_t patches;
        QVERIFY(file.getMeasuredColors(QStringLiteral("Messwerte"), patches, -1));
        QCOMPARE(patches.size(), 4);
        QCOMPARE(Quvx::PatchVec(patches).hasMeasurementCondition(static_cast<eIlluminationMode>(condition)), true);
    }

    // A list that already holds patches must have as many as the group has measurements. Here 4
    // meet 3, so the call fails and logs both numbers.
    void measurementCountMustMatchThePatches()
    {
        const QString path = m_dir.filePath(QStringLiteral("count.cxf"));
        QVERIFY(!measuredDocument(path, 2, 2).isEmpty());
        CxfFile file;
        QVERIFY(file.open(path) && file.parse());
        Quvx::PatchList_t patches = cmykPatches(3);
        QVERIFY(!file.getMeasuredColors(QStringLiteral("Messwerte"), patches, 2));
        QVERIFY(mainLogText().contains(QStringLiteral("Cannot import measurements from ObjectType (Messwerte).\nThe "
                                                      "number of  measurements (4) does not equal the current number "
                                                      "of patches (3).")));
        // The count is checked before anything is stored, so not even the first patch has received
        // a value.
        Quvx::MeasuredColorValue* measured = nullptr;
        QVERIFY(!patches[0].measuredColor(ILLUMINATION_M2, measured));
        // "Target" holds CMYK targets and no measurements, so it is refused as a source of
        // measured colours.
        QVERIFY(!file.getMeasuredColors(QStringLiteral("Target"), patches, 2));
        QCOMPARE(patches.size(), 3);
    }

    // Covers calls out of order, unsuitable groups or colour spaces, and bad files. Failed target
    // reads must leave the two patches of the caller in place.
    void refusedInputsLeaveThePatches()
    {
        const QString path = m_dir.filePath(QStringLiteral("refused.cxf"));
        QVERIFY(!measuredDocument(path, 2, 2).isEmpty());
        CxfFile file;
        QVERIFY(!file.parse());
        QVERIFY(mainLogText().contains(QStringLiteral("CxF3 file must be opened first.\nfile: ")));
        QVERIFY(file.open(path) && file.parse());
        Quvx::PatchList_t patches = cmykPatches(2);
        QVERIFY(!file.getTargetColors(QStringLiteral("Lab"), kQuvColorSpace_Lab, patches));
        QVERIFY(!file.getTargetColors(QStringLiteral("Target"), 14, patches));
        QCOMPARE(patches.size(), 2);

        CxfFile missing;
        QVERIFY(!missing.open(m_dir.filePath(QStringLiteral("absent.cxf"))));
        const QString broken = m_dir.filePath(QStringLiteral("broken.cxf"));
        QVERIFY(writeBytes(broken, "<?xml version=\"1.0\"?><cc:CxF xmlns:cc="));
        CxfFile truncated;
        // Opening succeeds because the file exists; the cut-off XML shows only in parse. A file
        // that is absent fails in open already.
        QVERIFY(truncated.open(broken));
        QVERIFY(!truncated.parse());
        QVERIFY(mainLogText().contains(QStringLiteral("CxF3 parse failed.\nfile: %1\nerror: ").arg(broken)));
    }

    // The untagged "Messwerte" comes first in the document and is passed over, so the result is
    // the PELD tag of "Lab".
    void calibrationStandardOfTheFirstTaggedGroup()
    {
        const QString path = m_dir.filePath(QStringLiteral("tagged.cxf"));
        QVERIFY(!measuredDocument(path, 2, 2).isEmpty());
        CxfFile file;
        QVERIFY(file.open(path) && file.parse());
        int standard = -1;
        QVERIFY(file.detectCalibrationStandard(QStringLiteral("Which standard?"), standard));
        QCOMPARE(standard, static_cast<int>(PELD));
    }

    void conversionToKova()
    {
        const QString path = m_dir.filePath(QStringLiteral("convert.cxf"));
        QVERIFY(!measuredDocument(path, 2, 2).isEmpty());
        CxfFile file;
        QVERIFY(file.open(path) && file.parse());
        // Clears the texts of earlier tests, because the next comparison expects exactly one
        // message in the list.
        m_messages.clear();
        QVERIFY(!file.convertToKova(QStringLiteral("Messwerte"), QStringLiteral("KOVA")));
        QCOMPARE(m_messages, QStringList{QStringLiteral("Unsupported transformation from 'KOVA' to KOVA.\nObjectType: Messwerte")});
        // The source standard is acceptable here, but the group has only L*a*b* values and the
        // conversion needs reflectances.
        QVERIFY(!file.convertToKova(QStringLiteral("Lab"), QStringLiteral("PELD")));
        QCOMPARE(m_messages.last(), QStringLiteral("Cannot convert color data to KOVA: no reflectance data.\nObjectType: Lab"));

        // The conversion changes the group held by the file object, so the old values must be read
        // into a list of their own beforehand.
        Quvx::PatchList_t before, after;
        QVERIFY(file.getMeasuredColors(QStringLiteral("Messwerte"), before, 2));
        QVERIFY(file.convertToKova(QStringLiteral("Messwerte"), QStringLiteral("VORQ")));
        QVERIFY(file.getMeasuredColors(QStringLiteral("Messwerte"), after, 2));
        Quvx::MeasuredColorValue *old = nullptr, *converted = nullptr;
        Quvx::ColorValue *oldValue = nullptr, *newValue = nullptr;
        QVERIFY(before[1].measuredColor(ILLUMINATION_M2, old) && old->color().colorValue(kQuvColorSpace_Spectral, oldValue));
        QVERIFY(after[1].measuredColor(ILLUMINATION_M2, converted) &&
                converted->color().colorValue(kQuvColorSpace_Spectral, newValue));
        // The calibration library knows no correction from VORQ and passes the values on.
        QCOMPARE(newValue->coordinates(), oldValue->coordinates());
    }

private:
    QTemporaryDir m_dir;
    QStringList m_messages;
};

PALIMOR_TEST_MAIN(TestCxfFile)
#include "tst_CxfFile.moc"
