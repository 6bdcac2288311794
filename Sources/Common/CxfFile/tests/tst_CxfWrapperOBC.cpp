#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "PrinterQAInfo.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "ModalToAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

using namespace CxfTest;

namespace {

// CMYK patches measured (spectral) under M0 and M2.
Quvx::PatchList_t measuredPatches(int count, int seed)
{
    Quvx::PatchList_t patches = cmykPatches(count);
    measureSpectral(patches, ILLUMINATION_M0, seed);
    measureSpectral(patches, ILLUMINATION_M2, seed + 3);
    return patches;
}

TestChartInfo obcChart(int count, eDeviceCalibrationStandard standard)
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setPatches(measuredPatches(count, 1), QStringLiteral("All"));
    chart.setMeasurementCalibration(standard, static_cast<eWorkflowType>(8));
    return chart;
}

QVector<double> targetOf(const Quvx::Patch& patch)
{
    Quvx::ColorValue* value = nullptr;
    return patch.targetColor(kQuvColorSpace_CMYK, value) ? value->coordinates() : QVector<double>();
}

// Same targets and M0/M2 values, patch by patch.
bool samePatches(const Quvx::PatchList_t& read, const Quvx::PatchList_t& written, QList<eIlluminationMode> conditions)
{
    if (read.size() != written.size())
        return false;
    for (int i = 0; i < read.size(); ++i) {
        if (targetOf(read[i]) != targetOf(written[i]))
            return false;
        for (eIlluminationMode condition : conditions) {
            if (spectralValues(read[i], condition).isEmpty() || spectralValues(read[i], condition) != spectralValues(written[i], condition))
                return false;
        }
    }
    return true;
}

}

class TestCxfWrapperOBC : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CxfMessages::setHandler([this](CxfMessages::Kind, const QString& text) { m_messages << text; });
    }

    void init() { m_messages.clear(); }

    // Chart and gray lists of different sizes come back as written.
    void obcDataRoundTrips()
    {
        TestChartInfo chart = obcChart(7, KOVA);
        const Quvx::PatchList_t grays = measuredPatches(4, 20);
        const QMap<QString, QString> attributes{{QStringLiteral("GlossLevel"), QStringLiteral("Matt – ß")},
                                                {QStringLiteral("N8Index"), QStringLiteral("2")}};
        const QString text = CxfWrapper::getInstance()->serializeOBCDataToCxf(chart, nullptr, grays, attributes);
        QVERIFY2(!text.isEmpty(), qPrintable(mainLogText().right(1500)));
        QVERIFY(mainLogText().contains(QStringLiteral("Finished CxfWrapper::serializeOBCDataToCxf(")));

        Quvx::PatchList_t measured = cmykPatches(1);
        Quvx::PatchList_t grayRead;
        QMap<QString, QString> read{{QStringLiteral("old"), QStringLiteral("gone")}};
        eDeviceCalibrationStandard standard = PELD;
        QVERIFY2(CxfWrapper::getInstance()->deSerializeOBCDataFromCxf(text, measured, grayRead, read, standard, false, 8),
                 qPrintable(mainLogText().right(1500)));
        QCOMPARE(standard, KOVA);
        // Appended after what the list held.
        QCOMPARE(measured.size(), 8);
        QVERIFY(samePatches(measured.mid(1), chart.patches(), {ILLUMINATION_M0, ILLUMINATION_M2}));
        QVERIFY(samePatches(grayRead, grays, {ILLUMINATION_M0, ILLUMINATION_M2}));
        for (auto pair = attributes.constBegin(); pair != attributes.constEnd(); ++pair)
            QCOMPARE(read.value(pair.key()), pair.value());
        QVERIFY(!read.contains(QStringLiteral("old")));
        QVERIFY(m_messages.isEmpty());
    }

    void obcWriterNeedsBothListsMeasured_data()
    {
        QTest::addColumn<int>("chartCount");
        QTest::addColumn<int>("grayCount");
        QTest::addColumn<bool>("grayM0");
        QTest::addColumn<QString>("message");
        QTest::newRow("no chart patches") << 0 << 3 << true << "No measured colors.";
        QTest::newRow("no gray patches") << 5 << 0 << true << "No OBC gray colors.";
        QTest::newRow("gray without M0") << 5 << 3 << false << "Error converting Gray M0 Patch Info to QuvColor Array";
    }

    void obcWriterNeedsBothListsMeasured()
    {
        QFETCH(int, chartCount);
        QFETCH(int, grayCount);
        QFETCH(bool, grayM0);
        QFETCH(QString, message);
        TestChartInfo chart = obcChart(chartCount, KOVA);
        Quvx::PatchList_t grays = cmykPatches(grayCount);
        if (grayM0)
            measureSpectral(grays, ILLUMINATION_M0, 4);
        measureSpectral(grays, ILLUMINATION_M2, 5);
        const int finishedBefore = mainLogText().count(QStringLiteral("Finished CxfWrapper::serializeOBCDataToCxf("));
        QVERIFY(CxfWrapper::getInstance()->serializeOBCDataToCxf(chart, nullptr, grays, {}).isEmpty());
        const QString log = mainLogText();
        QVERIFY2(log.trimmed().endsWith(message), qPrintable(log.right(200)));
        QCOMPARE(log.count(QStringLiteral("Finished CxfWrapper::serializeOBCDataToCxf(")), finishedBefore);
    }

    // A document declaring another standard asks the user; a refusal ends
    // the read before any patch is appended.
    void obcReaderStopsWhenTheStandardIsRefused()
    {
        TestChartInfo chart = obcChart(3, PELD);
        const QString text =
            CxfWrapper::getInstance()->serializeOBCDataToCxf(chart, nullptr, measuredPatches(2, 9), {});
        QVERIFY(!text.isEmpty());
        int dialogs = 0;
        rejectNextDialog(dialogs, 500);
        Quvx::PatchList_t measured, grays;
        QMap<QString, QString> attributes{{QStringLiteral("kept"), QStringLiteral("1")}};
        eDeviceCalibrationStandard standard = KOVA;
        const bool read =
            CxfWrapper::getInstance()->deSerializeOBCDataFromCxf(text, measured, grays, attributes, standard, false, 8);
        QVERIFY(!read);
        QCOMPARE(dialogs, 1);
        QVERIFY(measured.isEmpty());
        QVERIFY(grays.isEmpty());
        QCOMPARE(attributes.value(QStringLiteral("kept")), QStringLiteral("1"));
        QVERIFY(mainLogText().contains(
            QStringLiteral("Error getting calibration standard from group 'UVMeasurement' OBC measurement file. ")));
    }

    void obcReaderRefusesOtherTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not xml") << "kein CxF";
        QTest::newRow("truncated") << "<?xml version=\"1.0\"?><cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">";
    }

    void obcReaderRefusesOtherTexts()
    {
        QFETCH(QString, text);
        Quvx::PatchList_t measured = cmykPatches(2), grays;
        QMap<QString, QString> attributes{{QStringLiteral("kept"), QStringLiteral("1")}};
        eDeviceCalibrationStandard standard = KOVA;
        QVERIFY(!CxfWrapper::getInstance()->deSerializeOBCDataFromCxf(text, measured, grays, attributes, standard,
                                                                      false, 8));
        QCOMPARE(measured.size(), 2);
        QVERIFY(grays.isEmpty());
        QCOMPARE(attributes.size(), 1);
        QVERIFY(mainLogText().contains(QStringLiteral("Error unmarshaling patch data from cxf.")));
    }

    void printerQAWorkflowRoundTrips_data()
    {
        QTest::addColumn<int>("references");
        QTest::newRow("wedge and reference") << 3;
        QTest::newRow("wedge only") << 0;
    }

    // Without reference patches in the document the record keeps its own.
    void printerQAWorkflowRoundTrips()
    {
        QFETCH(int, references);
        PrinterQAInfo written;
        written.controlWedgePatches = measuredPatches(5, 2);
        written.referencePatches = measuredPatches(references, 11);
        const QMap<QString, QString> attributes{{QStringLiteral("ReferenceFileName"), QStringLiteral("Bezug Ö.mxf")},
                                                {QStringLiteral("Extra"), QStringLiteral("x")}};
        const QString text = CxfWrapper::getInstance()->serializePrinterQAWorkflowToCxf(written, attributes);
        QVERIFY2(!text.isEmpty(), qPrintable(mainLogText().right(1500)));

        PrinterQAInfo read;
        const Quvx::PatchList_t oldReference = measuredPatches(2, 30);
        read.referencePatches = oldReference;
        QMap<QString, QString> readAttributes;
        QVERIFY(CxfWrapper::getInstance()->deSerializePrinterQAWorkflowFromCxf(text, read, readAttributes));
        QVERIFY(samePatches(read.controlWedgePatches, written.controlWedgePatches, {ILLUMINATION_M2}));
        QVERIFY(samePatches(read.referencePatches, references ? written.referencePatches : oldReference,
                            {ILLUMINATION_M2}));
        QCOMPARE(readAttributes.value(QStringLiteral("Extra")), QStringLiteral("x"));
        QCOMPARE(read.toAttributeMap().value(QStringLiteral("ReferenceFileName")), QStringLiteral("Bezug Ö.mxf"));
    }

    void printerQAReaderLeavesTheRecordOnBadText()
    {
        PrinterQAInfo info;
        info.controlWedgePatches = measuredPatches(2, 1);
        info.referencePatches = measuredPatches(3, 2);
        QMap<QString, QString> attributes{{QStringLiteral("kept"), QStringLiteral("1")}};
        QVERIFY(!CxfWrapper::getInstance()->deSerializePrinterQAWorkflowFromCxf(QStringLiteral("<nein/>"), info,
                                                                                attributes));
        QCOMPARE(info.controlWedgePatches.size(), 2);
        QCOMPARE(info.referencePatches.size(), 3);
        QCOMPARE(attributes.size(), 1);
    }

private:
    // Cancels the next modal dialog once it shows.
    void rejectNextDialog(int& dialogs, int attempts)
    {
        QTimer::singleShot(10, this, [this, &dialogs, attempts] {
            if (auto* dialog = qobject_cast<QDialog*>(PalimorTest::modalToAnswer())) {
                ++dialogs;
                dialog->reject();
            } else if (attempts > 0) {
                rejectNextDialog(dialogs, attempts - 1);
            }
        });
    }

    QStringList m_messages;
};

PALIMOR_TEST_MAIN(TestCxfWrapperOBC)
#include "tst_CxfWrapperOBC.moc"
