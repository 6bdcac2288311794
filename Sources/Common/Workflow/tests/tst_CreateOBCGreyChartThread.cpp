#include "../../../Printer/tests/ObcChartFixture.h"
#include "CreateOBCGreyChartThread.h"
#include "ModalAnswer.h"
#include "OBCInfo.h"
#include "OBCParametersModel.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

class tst_CreateOBCGreyChartThread : public QObject
{
    Q_OBJECT

private slots:
    void theEndSignalCarriesTheResult_data()
    {
        QTest::addColumn<bool>("withWhite");
        QTest::addColumn<bool>("withWrapper");
        QTest::addColumn<bool>("result");
        QTest::newRow("measured chart") << true << true << true;
        QTest::newRow("no white patch") << false << true << false;
        QTest::newRow("no chart generator") << true << false << false;
    }

    void theEndSignalCarriesTheResult()
    {
        QFETCH(bool, withWhite);
        QFETCH(bool, withWrapper);
        QFETCH(bool, result);
        TestChartInfo chart;
        ObcChartFixture::fill(chart, withWhite);
        OBCInfo obc;
        TestChartWrapper wrapper;
        CreateOBCGreyChartThread thread(withWrapper ? &wrapper : nullptr, &chart, &obc);
        QVERIFY(!thread.parent());
        QSignalSpy finished(&thread, &CreateOBCGreyChartThread::sgOBCGreyChartThreadFinished);
        ModalAnswer answer;
        thread.start();
        QVERIFY(thread.wait(60000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), result);
        QCOMPARE(obc.containsPatches(), result);
        // The white-patch message is shown on the GUI thread, once the worker has ended.
        const QStringList message = withWhite ? QStringList() : QStringList{TestChartWrapper::whitePatchMissingText()};
        QTRY_COMPARE(answer.seen, message);
    }

    void theOBCStepRunsOneComputationAtATime()
    {
        TestChartInfo chart;
        ObcChartFixture::fill(chart);
        OBCInfo obc;
        TestChartWrapper wrapper;
        OBCParametersModel model(nullptr, &wrapper, &chart, &obc);
        QSignalSpy finished(&model, &OBCParametersModel::sgOBCGreyChartThreadFinished);
        QVERIFY(model.generateGrayChart());
        QVERIFY(model.isGeneratingGrayChart());
        QVERIFY(model.generateGrayChart());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QVERIFY(!model.isGeneratingGrayChart());
        QVERIFY(obc.containsPatches());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);

        // A finished computation allows the next one.
        QVERIFY(model.generateGrayChart());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
    }

    void anEndWithoutAComputationIsIgnored()
    {
        OBCParametersModel model(nullptr, nullptr, nullptr, nullptr);
        QSignalSpy finished(&model, &OBCParametersModel::sgOBCGreyChartThreadFinished);
        model.onOBCGreyChartThreadFinished(true);
        QCOMPARE(finished.count(), 0);
    }
};

PALIMOR_TEST_MAIN(tst_CreateOBCGreyChartThread)
#include "tst_CreateOBCGreyChartThread.moc"
