/*
 * Checks the older chart layout, in which patches are stored in named groups such as CorePatch
 * instead of one target list. A chart with core, image and optionally unusable spot patches is
 * written group by group, parsed by a second document and compared by target colour. Further tests
 * cover a document in another colour space and a group that does not exist. The workflow type is
 * set once for the whole run, before any test.
 */
#include "Cxf3PatchSetFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

using namespace CxfTest;

namespace {

// Gives one entry per patch, in order. A patch without a colour in this space becomes an empty
// vector, so a lost colour shows up as a difference instead of shortening the list.
QList<QVector<double>> targetValues(const Quvx::PatchList_t& patches, QuvColorSpace space)
{
    QList<QVector<double>> values;
    for (const Quvx::Patch& patch : patches) {
        Quvx::ColorValue* value = nullptr;
        values << (patch.targetColor(space, value) ? value->coordinates() : QVector<double>());
    }
    return values;
}

TestChartInfo olderChart(bool brokenSpot)
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setTitle(QStringLiteral("Ältere Karte"));
    chart.setCorePatches(cmykPatches(5));
    // Dropping the first of two patches leaves one, so the image group differs in size from the
    // five core patches and a mix-up of groups would be noticed.
    chart.setImagePatches(cmykPatches(2).mid(1));
    if (brokenSpot)
        chart.setPatches(Quvx::PatchList_t{Quvx::Patch()}, QStringLiteral("Spot"));
    return chart;
}

}

class TestCxf3PatchSetFileGroups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
        // The value 6 is also what the tests pass to loadTestChartGroups.
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(6), 1);
    }

    void olderChartRoundTrips_data()
    {
        QTest::addColumn<bool>("brokenSpot");
        QTest::newRow("whole chart") << false;
        QTest::newRow("spot group refused") << true;
    }

    // A refused group is logged and the rest of the chart is still written.
    void olderChartRoundTrips()
    {
        QFETCH(bool, brokenSpot);
        TestChartInfo chart = olderChart(brokenSpot);
        Cxf3PatchSetFile1_1 writer(stream0());
        LogCapture log;
        // Saving succeeds even when the spot group is refused; the log is the only sign of it
        // checked here.
        QVERIFY(writer.saveTestChartGroups(chart));
        // Exactly one entry is expected for the default-constructed spot patch, and none for the
        // whole chart.
        QCOMPARE(log.texts().filter(QStringLiteral("Error converting 'SpotPatch' Patches to QuvColor Array")).size(),
                 brokenSpot ? 1 : 0);
        const QString text = writer.writeToString();

        Cxf3PatchSetFile reader(stream0());
        QVERIFY(reader.parseText(text));
        TestChartInfo read;
        QVERIFY(reader.loadTestChartGroups(read, 6));
        QCOMPARE(targetValues(read.patchesOfCategory(QStringLiteral("Core")), kQuvColorSpace_CMYK),
                 targetValues(chart.patchesOfCategory(QStringLiteral("Core")), kQuvColorSpace_CMYK));
        QCOMPARE(targetValues(read.patchesOfCategory(QStringLiteral("Image")), kQuvColorSpace_CMYK),
                 targetValues(chart.patchesOfCategory(QStringLiteral("Image")), kQuvColorSpace_CMYK));
        QCOMPARE(read.title(), chart.title());
        // The older layout keeps no locations.
        QCOMPARE(read.patchesOfCategory(QStringLiteral("Core")).first().location.sampleName, QString());
    }

    void documentOfAnotherColourSpaceLeavesTheChart()
    {
        EngineColors labs;
        labs.add({50, 1, 2}, kQuvColorSpace_Lab);
        Cxf3PatchSetFile1_1 writer(stream0());
        // The group has the expected name but holds only a Lab colour, so the load fails on the
        // colour space and not on a missing group.
        QVERIFY(writer.addColors(labs.data(), labs.count(), QStringLiteral("CorePatch"), nullptr));
        Cxf3PatchSetFile reader(stream0());
        QVERIFY(reader.parseText(writer.writeToString()));
        TestChartInfo chart = olderChart(false);
        LogCapture log;
        QVERIFY(!reader.loadTestChartGroups(chart, 6));
        QVERIFY(log.has(QStringLiteral("No patches in this CxF file match the current color space.")));
        // The five core patches are still there, so a failed load does not empty the chart first.
        QCOMPARE(chart.patchesOfCategory(QStringLiteral("Core")).size(), 5);
    }

    void groupTargetsOfAMissingGroupFail()
    {
        Cxf3PatchSetFile1_1 writer(stream0());
        TestChartInfo chart = olderChart(false);
        QVERIFY(writer.saveTestChartGroups(chart));
        Quvx::PatchList_t patches = cmykPatches(3);
        // A missing group returns false and leaves the caller's three patches alone.
        QVERIFY(!writer.readGroupTargets(QStringLiteral("Fehlt"), kQuvColorSpace_CMYK, patches));
        QCOMPARE(patches.size(), 3);
        QVERIFY(writer.readGroupTargets(QStringLiteral("CorePatch"), kQuvColorSpace_CMYK, patches));
        // A group that is found replaces the list: the count is 5, not 3 plus 5.
        QCOMPARE(patches.size(), 5);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestCxf3PatchSetFileGroups)
#include "tst_Cxf3PatchSetFileGroups.moc"
