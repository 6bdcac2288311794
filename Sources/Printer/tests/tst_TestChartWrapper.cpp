#include "../../Common/Workflow/tests/ModalAnswer.h"
#include "LogText.h"
#include "MeasuredColorValue.h"
#include "OBCInfo.h"
#include "ObcChartFixture.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"

#include <QTest>

namespace {

bool hasSpectrum(const Quvx::Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    return patch.measuredColor(condition, measured) && measured->color().colorValue(kQuvColorSpace_Spectral, value)
        && value->coordinates().size() == 36;
}

Quvx::PatchList_t marker()
{
    Quvx::PatchList_t patches;
    patches.append(ObcChartFixture::printedPatch(5, 0, true));
    return patches;
}

}

class tst_TestChartWrapper : public QObject
{
    Q_OBJECT

private slots:
    void greyValuesFromAMeasuredChart()
    {
        TestChartInfo chart;
        ObcChartFixture::fill(chart);
        OBCInfo obc;
        obc.setGlossLevel(0);
        TestChartWrapper wrapper;
        const QString before = PalimorTest::mainLogText();
        QVERIFY(wrapper.generateOBCGrayValues(chart, obc));
        const QString added = PalimorTest::mainLogText().mid(before.size());
        QVERIFY(added.contains(QStringLiteral("Calling QuvOpticalBrightenerValuesCreate()")));
        QVERIFY(added.contains(QStringLiteral("Back from calling QuvOpticalBrightenerValuesCreate()")));
        QVERIFY(obc.containsPatches());
        for (const Quvx::Patch& grey : obc.patches()) {
            Quvx::ColorValue* target = nullptr;
            QVERIFY(grey.targetColor(kQuvColorSpace_CMYK, target));
            QVERIFY(hasSpectrum(grey, ILLUMINATION_M0));
            QVERIFY(hasSpectrum(grey, ILLUMINATION_M2));
        }
    }

    void failuresLeaveTheGreyPatches_data()
    {
        QTest::addColumn<bool>("withWhite");
        QTest::addColumn<bool>("withM2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no white patch") << false << true << TestChartWrapper::whitePatchMissingText() << QString();
        QTest::newRow("M0 only") << true << false << QString()
                                 << QStringLiteral("TestChartWrapper::generateOBCGrayValues(): Error extracting M2 spectrals.");
    }

    void failuresLeaveTheGreyPatches()
    {
        QFETCH(bool, withWhite);
        QFETCH(bool, withM2);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        TestChartInfo chart;
        ObcChartFixture::fill(chart, withWhite, withM2);
        OBCInfo obc;
        obc.setPatches(marker());
        TestChartWrapper wrapper;
        ModalAnswer answer;
        const QString before = PalimorTest::mainLogText();
        QVERIFY(!wrapper.generateOBCGrayValues(chart, obc));
        QCOMPARE(obc.patches().size(), 1);
        QCOMPARE(answer.seen, message.isEmpty() ? QStringList() : QStringList{message});
        const QString added = PalimorTest::mainLogText().mid(before.size());
        if (!logged.isEmpty())
            QVERIFY2(added.contains(logged), qPrintable(added));
        QVERIFY(!added.contains(QStringLiteral("Calling QuvOpticalBrightenerValuesCreate()")));
    }

    void aGlossLevelWithoutStandardsStillReachesTheEngine()
    {
        TestChartInfo chart;
        ObcChartFixture::fill(chart);
        OBCInfo obc;
        obc.setGlossLevel(-1);
        QVERIFY(obc.referenceGrayStandards().isEmpty());
        TestChartWrapper wrapper;
        const QString before = PalimorTest::mainLogText();
        const bool result = wrapper.generateOBCGrayValues(chart, obc);
        const QString added = PalimorTest::mainLogText().mid(before.size());
        QVERIFY(added.contains(QStringLiteral("Back from calling QuvOpticalBrightenerValuesCreate()")));
        QCOMPARE(result, !added.contains(QStringLiteral("calling QuvOpticalBrightenerValuesCreate().")));
    }
};

PALIMOR_TEST_MAIN(tst_TestChartWrapper)
#include "tst_TestChartWrapper.moc"
