/*
 * Checks the scanner-profile parameters from both ends: versions go in through the setters and are
 * read from the object's fields, while statistics are written into the fields and read through the
 * getters. The getter table, the statistics initialiser and the expected values are matched by
 * position, so the three must keep the same order.
 */
#include "Objects/ProfileInputParams.h"
#include "ParamsTestSupport.h"
#include "TestEnvironment.h"

// Scanner-profile parameters: the versions they ask for and the statistics,
// which stay 0 until a build fills them.
using namespace ParamsTest;

namespace {

using Params = Owned<QuvProfileInputParamsRef, QuvProfileInputParamsRelease>;
using GetStatistic = double (*)(QuvProfileInputParamsRef, KZRStatus*);

const GetStatistic Statistics[] = {
    QuvProfileInputParamsGetHighlightClipPercent, QuvProfileInputParamsGetShadowClipPercent,
    QuvProfileInputParamsGetNeutralRampBumps,     QuvProfileInputParamsGetInitialDeltaE,
    QuvProfileInputParamsGetMaximumInitialDeltaE, QuvProfileInputParamsGetAverageGamma,
};

}

class TestQuartzelInputParams : public QObject
{
    Q_OBJECT
private slots:
    void versions()
    {
        // Starts at -1 so that a call which never writes its status cannot pass for a success.
        KZRStatus status = -1;
        Params params(QuvProfileInputParamsCreate(&status));
        QCOMPARE(status, KZR_SUCCESS);
        QuvProfileInputParamsSetProfileVersion(params, 2, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvProfileInputParamsSetEmbeddedProfileVersion(params, 5, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(params.get()->profileVersion, 2);
        QCOMPARE(params.get()->embeddedProfileVersion, 5);

        // Both numbers differ from the stored ones, so reading 2 and 5 afterwards shows that a
        // refused version leaves the earlier one in place.
        QuvProfileInputParamsSetProfileVersion(params, -1, &status);
        QCOMPARE(status, KZR_INVALID_VERSION);
        QuvProfileInputParamsSetEmbeddedProfileVersion(params, 3, &status);
        QCOMPARE(status, KZR_INVALID_VERSION);
        QCOMPARE(params.get()->profileVersion, 2);
        QCOMPARE(params.get()->embeddedProfileVersion, 5);
    }

    void statisticsBeforeAndAfterABuild()
    {
        Params params(QuvProfileInputParamsCreate(nullptr));
        for (GetStatistic get : Statistics) {
            KZRStatus status = -1;
            QCOMPARE(get(params, &status), 0.0);
            QCOMPARE(status, KZR_SUCCESS);
        }
        // What a build leaves behind is what the getters answer.
        params.get()->statistics = {1.5, 2.5, 3.0, 4.25, 9.5, 2.2};
        // The six values all differ, so a getter that reads its neighbour's field fails: index 3
        // must give 4.25.
        const double filled[] = {1.5, 2.5, 3.0, 4.25, 9.5, 2.2};
        for (size_t i = 0; i < std::size(Statistics); ++i)
            QCOMPARE(Statistics[i](params, nullptr), filled[i]);
    }

    void handlesAreChecked()
    {
        for (GetStatistic get : Statistics) {
            KZRStatus status = -1;
            // An unfilled statistic is 0 as well, so only the status tells a null handle from an
            // object without a build.
            QCOMPARE(get(nullptr, &status), 0.0);
            QCOMPARE(status, KZR_INVALID_HANDLE);
        }
        KZRStatus status = -1;
        QuvProfileInputParamsSetProfileVersion(nullptr, 4, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // Releasing null has nothing to compare; getting past the call is the check.
        QuvProfileInputParamsRelease(nullptr);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelInputParams)
#include "tst_QuartzelInputParams.moc"
