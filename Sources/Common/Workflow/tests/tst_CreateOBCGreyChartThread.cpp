/*
 * Checks the grey chart computation at two levels: the worker thread by itself, and
 * OBCParametersModel, which starts it and reports its state. The charts come from ObcChartFixture,
 * and leaving out the white patch is the way to make a computation fail. Results cross from the
 * worker to the test's thread, so the tests wait with the event loop running wherever a delivery
 * is expected. The remaining tests cover the model without a computation: its state, profile and
 * measurement files, and the log lines they leave.
 */
#include "../../../Printer/tests/ObcChartFixture.h"
#include "CreateOBCGreyChartThread.h"
#include "ModalAnswer.h"
#include "OBCInfo.h"
#include "OBCParametersModel.h"
#include "TestChartWrapper.h"
#include "LogText.h"
#include "TestEnvironment.h"
#include "WorkflowSettings.h"

#include <lcms2.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTest>

class tst_CreateOBCGreyChartThread : public QObject
{
    Q_OBJECT

private slots:
    // Each failing row takes away one thing the computation needs, the white patch or the
    // generator, so a failure points to its cause.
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
        // wait() blocks this thread without running its event loop. The spy records the signal
        // directly on the emitting thread, so the count is already 1 here, while queued deliveries
        // are still pending.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), result);
        // The worker computed on copies; the grey chart reaches the record on this thread.
        QVERIFY(!obc.containsPatches());
        // Runs the event loop until the queued hand-over of the grey chart has arrived; after a
        // failure the record has to stay empty.
        QTRY_COMPARE(obc.containsPatches(), result);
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
        // In these tests the state is 0 while a computation runs, 1 when grey patches exist and -1
        // when there are none.
        QCOMPARE(model.grayChartState(), 0);
        // A second call during a computation also answers true but starts nothing, which the
        // single end signal below confirms.
        QVERIFY(model.generateGrayChart());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(model.grayChartState(), 1);
        QVERIFY(obc.containsPatches());
        // Gives a second end signal time to arrive before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);

        // A finished computation allows the next one.
        QVERIFY(model.generateGrayChart());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
    }

    void aFailedComputationReportsInOrderWithoutAViewUpdate()
    {
        TestChartInfo chart;
        ObcChartFixture::fill(chart, false);
        OBCInfo obc;
        // A patch from an earlier run, to show that starting a computation clears the old grey
        // chart at once and not only when it succeeds.
        obc.setPatches({ObcChartFixture::printedPatch(8, 0, true)});
        TestChartWrapper wrapper;
        OBCParametersModel model(nullptr, &wrapper, &chart, &obc);
        QStringList order;
        // All signals write into one list, so their order across different signals can be
        // compared. arg() writes a bool as 1 or 0, which makes a start read "timer 1".
        connect(&model, &OBCParametersModel::sgRunProgressTimer, this,
                [&order](bool run) { order << QStringLiteral("timer %1").arg(run); });
        connect(&model, &OBCParametersModel::sgUpdateProgressValue, this,
                [&order](int value) { order << QStringLiteral("progress %1").arg(value); });
        connect(&model, &OBCParametersModel::sgUpdateMetaInfo, this,
                [&order](const QString& text) { order << QStringLiteral("meta '%1'").arg(text); });
        connect(&model, &OBCParametersModel::sgOBCGreyChartThreadFinished, this,
                [&order](bool result) { order << QStringLiteral("finished %1").arg(result); });
        connect(&model, &OBCParametersModel::sgUpdateView, this, [&order] { order << QStringLiteral("view"); });
        ModalAnswer answer;
        QVERIFY(model.generateGrayChart());
        QVERIFY(!obc.containsPatches());
        QVERIFY(!model.canGenerateGrayChart());
        // A chart update during the computation keeps it running.
        model.onTestChartInfoUpdated();
        QCOMPARE(model.grayChartState(), 0);
        // The start and the chart update together give two view updates, and the list is then
        // cleared so that only the end of the computation is recorded.
        QCOMPARE(order, (QStringList{"timer 1", "view", "view"}));
        order.clear();
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, 60000);
        // The end signal comes last, when timer, progress and text are already reset. A view
        // update among these four would change the list.
        QCOMPARE(order, (QStringList{"timer 0", "progress -1", "meta ''", "finished 0"}));
        QCOMPARE(model.grayChartState(), -1);
        QVERIFY(!model.hasGrayPatches());
        QVERIFY(model.canGenerateGrayChart());
    }

    void stateFollowsTheGreyPatches()
    {
        TestChartInfo chart;
        OBCInfo obc;
        OBCParametersModel model(nullptr, nullptr, &chart, &obc);
        // An empty chart cannot be computed from; once the chart is filled the model allows it,
        // even though it was built without a generator.
        QVERIFY(!model.canGenerateGrayChart());
        ObcChartFixture::fill(chart, true, false);
        QVERIFY(model.canGenerateGrayChart());
        QSignalSpy view(&model, &OBCParametersModel::sgUpdateView);
        QSignalSpy updated(&model, &OBCParametersModel::sgTestChartInfoUpdated);
        obc.setPatches({ObcChartFixture::printedPatch(8, 0, true)});
        // The model does not notice setPatches by itself; this call makes it look at the record
        // again, and the change of state brings one view update.
        model.onTestChartInfoUpdated();
        QCOMPARE(model.grayChartState(), 1);
        QCOMPARE(view.size(), 1);
        obc.clearPatches();
        // Loading a workflow also brings the state up to date, here from 1 to -1, but sends no
        // view update, so the count stays at 1.
        model.workflowLoaded();
        QCOMPARE(model.grayChartState(), -1);
        QCOMPARE(view.size(), 1);
        QCOMPARE(updated.size(), 1);

        // Only the N8 choice counts.
        QVERIFY(!model.isN8IndexSet());
        obc.setN65Index(3);
        QVERIFY(!model.isN8IndexSet());
        // Index 0 is a valid choice, so it has to count as set. Taking back the N65 choice
        // afterwards must not undo it.
        obc.setN8Index(0);
        obc.setN65Index(-1);
        QVERIFY(model.isN8IndexSet());

        chart.paper = QStringLiteral("Satin 260");
        chart.printerName = QStringLiteral("Press 7");
        QString paper = QStringLiteral("old");
        QString printer = QStringLiteral("old");
        // Both texts are output arguments, filled with "old" beforehand to show that they are
        // overwritten.
        model.paperAndPrinterName(paper, printer);
        QCOMPARE(paper, QStringLiteral("Satin 260"));
        QCOMPARE(printer, QStringLiteral("Press 7"));
    }

    void profileWithoutOBCDataIsRefusedAndLoggedTwice()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plain.icc"));
        // A plain sRGB profile made by Little CMS is a valid ICC file without OBC data, so the
        // refusal is due to the missing data and not to a broken file.
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        QVERIFY(cmsSaveProfileToFile(srgb, QFile::encodeName(path).constData()));
        cmsCloseProfile(srgb);
        TestChartInfo chart;
        OBCInfo obc;
        OBCParametersModel model(nullptr, nullptr, &chart, &obc);
        QSignalSpy view(&model, &OBCParametersModel::sgUpdateView);
        // The main log may already hold this text, so the test compares the increase and not the
        // total.
        const int before = PalimorTest::mainLogText().count(QStringLiteral("Failed to deSerialize and update from profile: "));
        QVERIFY(!model.loadOBCDataFromProfile(path));
        QCOMPARE(PalimorTest::mainLogText().count(QStringLiteral("Failed to deSerialize and update from profile: ")),
                 before + 2);
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Failed to deSerialize and update from profile: ") + path));
        // A refused profile leaves the state alone and triggers no view update.
        QCOMPARE(model.grayChartState(), -1);
        QCOMPARE(view.size(), 0);
        QVERIFY(!model.loadMeasurementFileWithOBC(nullptr));
        QVERIFY(PalimorTest::mainLogText().contains(
            QStringLiteral("OBCParametersModel::loadMeasurementFileWithOBC(): No CxF.")));
    }

    void theMeasurementAndOBCFileIsUtf8()
    {
        TestChartInfo chart;
        ObcChartFixture::fill(chart);
        chart.setTitle(QStringLiteral("Papier glacé"));
        OBCInfo obc;
        obc.setPatches({ObcChartFixture::printedPatch(8, 0, true), ObcChartFixture::printedPatch(5, 0, true)});
        obc.setN8Index(1);
        OBCParametersModel model(nullptr, nullptr, &chart, &obc);
        obc.setTitle(QStringLiteral("kept"));
        QVERIFY(!model.saveMeasurementFileWithOBC(QString()));
        // The title is cleared even though the save is refused: "kept" is gone after the call with
        // an empty name.
        QVERIFY(obc.title().isEmpty());
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Empty save file name")));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Grüne Wiese.oxf"));
        QVERIFY(model.saveMeasurementFileWithOBC(path));
        // The title follows the file name without its extension.
        QCOMPARE(obc.title(), QStringLiteral("Grüne Wiese"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QTextCodec::ConverterState state;
        // The converter state counts bytes that are not valid UTF-8. An "ü" or "é" written as a
        // single Latin-1 byte would raise that count above 0.
        const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        QCOMPARE(state.invalidChars, 0);
        QVERIFY(text.contains(QStringLiteral("N8Index")));
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Done writing the measurement + OBC file to disk: ") + path));
        // A folder that cannot take the file leaves nothing behind.
        QVERIFY(!model.saveMeasurementFileWithOBC(folder.filePath(QStringLiteral("missing/x.oxf"))));
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Could not save file, error opening file. filename: ")));
    }

    void anEndWithoutAComputationIsIgnored()
    {
        // The slot is called directly on a model that never started a computation, so there is no
        // end to pass on and no signal may follow.
        OBCParametersModel model(nullptr, nullptr, nullptr, nullptr);
        QSignalSpy finished(&model, &OBCParametersModel::sgOBCGreyChartThreadFinished);
        model.onOBCGreyChartThreadFinished(true);
        QCOMPARE(finished.count(), 0);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a source file; without
// it the meta-object code would be missing at link time.
PALIMOR_TEST_MAIN(tst_CreateOBCGreyChartThread)
#include "tst_CreateOBCGreyChartThread.moc"
