#include "ModalToAnswer.h"

#include <CmykColorValue.h>
#include <FileUtilities.h>
#include <LabColorValue.h>
#include <Logger.h>
#include <MeasuredColorValue.h>
#include <Patch.h>
#include <SpectralColorValue.h>
#include <TabDelimitedFileDialog.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>

#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// A CMYK chart measured under M0: spectrum, and L*a*b* when asked.
void fillChart(TestChartInfo& chart, int n, bool withLab)
{
    Quvx::PatchList_t patches;
    for (int k = 0; k < n; ++k) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{50.0, 10.0 * k, 0.0, 0.25}));
        auto* measured = new Quvx::MeasuredColorValue(ILLUMINATION_M0, &patch);
        measured->addColorValue(new Quvx::SpectralColorValue(QVector<double>(36, 0.25 + 0.01 * k), KOVA));
        if (withLab)
            measured->addColorValue(new Quvx::LabColorValue(60.0 + k, 1.5, -2.5));
        patch.addMeasuredColor(measured);
        patches.append(patch);
    }
    chart.setCorePatches(patches);
    chart.colorSpace = 1;
    chart.setSelectedMeasurementCondition(0);
}

QString readText(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

QString mainLogText()
{
    return readText(FileUtilities::instance()->logFolder() + Logger::applicationLogName(QStringLiteral("Logger.txt")));
}

TabDelimitedInfo cmykInfo()
{
    TabDelimitedInfo info;
    info.inkColorSpaceIndex = 1;
    return info;
}
}

class tst_TabDelimitedFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exportsAndImportsAllBlocks();
    void exportWithoutChoiceShowsNoDialog();
    void exportStopsWithoutMeasurementOfCondition();
    void importLaysPatchesOut_data();
    void importLaysPatchesOut();
    void importRefusesOtherFieldCounts();
    void importReadsCarriageReturnFiles();

private:
    int m_dialogsShown = 0;
};

void tst_TabDelimitedFile::initTestCase()
{
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (auto* dialog = qobject_cast<QDialog*>(PalimorTest::modalToAnswer())) {
            ++m_dialogsShown;
            dialog->accept();
        }
    });
    timer->start(10);
}

void tst_TabDelimitedFile::exportsAndImportsAllBlocks()
{
    QTemporaryDir dir;
    TestChartInfo chart;
    fillChart(chart, 3, true);
    TabDelimitedFileDialog save(&chart, cmykInfo(), nullptr);
    m_dialogsShown = 0;
    QVERIFY(save.saveFile(dir.filePath("t.txt")));
    QCOMPARE(m_dialogsShown, 1);
    const QString text = readText(dir.filePath("t.txt"));
    QVERIFY(text.startsWith("   50.00\t    0.00\t    0.00\t    0.25\t   60.00\t    1.50\t   -2.50\t    0.2500\t"));
    QCOMPARE(text.count('\n'), 3);
    QCOMPARE(text.section('\n', 0, 0).count('\t'), 43);
    TestChartInfo loaded;
    loaded.colorSpace = 1;
    TabDelimitedFileDialog load(&loaded, TabDelimitedInfo(), nullptr);
    QCOMPARE(load.loadFile(dir.filePath("t.txt"), &loaded, true), 0);
    QCOMPARE(loaded.patchCount(), 3);
    QCOMPARE(loaded.selectedMeasurementCondition(), 0);
    const Quvx::Patch& last = loaded.patchesRef().last();
    Quvx::ColorValue* value = nullptr;
    QVERIFY(last.targetColor(value));
    QCOMPARE(value->coordinates(), (QVector<double>{50, 20, 0, 0.25}));
    Quvx::MeasuredColorValue* measured = nullptr;
    QVERIFY(last.measuredColor(ILLUMINATION_M0, measured));
    QVERIFY(measured->color().colorValue(kQuvColorSpace_Lab, value));
    QCOMPARE(value->coordinates(), (QVector<double>{62, 1.5, -2.5}));
    QVERIFY(measured->color().colorValue(kQuvColorSpace_Spectral, value));
    QCOMPARE(value->coordinates().size(), 36);
    QVERIFY(qFuzzyCompare(value->coordinates().at(5), 0.27));
}

void tst_TabDelimitedFile::exportWithoutChoiceShowsNoDialog()
{
    QTemporaryDir dir;
    TestChartInfo chart;
    fillChart(chart, 2, false);
    chart.patchesRef()[0].clearMeasurements();
    chart.patchesRef()[1].clearMeasurements();
    TabDelimitedFileDialog save(&chart, cmykInfo(), nullptr);
    m_dialogsShown = 0;
    QVERIFY(save.saveFile(dir.filePath("d.txt")));
    QCOMPARE(m_dialogsShown, 0);
    QCOMPARE(readText(dir.filePath("d.txt")), QStringLiteral("   50.00\t    0.00\t    0.00\t    0.25\t\n"
                                                             "   50.00\t   10.00\t    0.00\t    0.25\t\n"));
    TestChartInfo empty;
    TabDelimitedFileDialog none(&empty, cmykInfo(), nullptr);
    QVERIFY(!none.saveFile(dir.filePath("e.txt")));
    QVERIFY(!QFile::exists(dir.filePath("e.txt")));
    QVERIFY(mainLogText().contains("Error: getTestChartPatches() <= 0 in writeTabDelimitedData()"));
}

void tst_TabDelimitedFile::exportStopsWithoutMeasurementOfCondition()
{
    QTemporaryDir dir;
    TestChartInfo chart;
    fillChart(chart, 2, true);
    chart.setSelectedMeasurementCondition(2);
    TabDelimitedFileDialog save(&chart, cmykInfo(), nullptr);
    QVERIFY(!save.saveFile(dir.filePath("m2.txt")));
    QVERIFY(mainLogText().contains("writeTabDelimitedData() : did not find spectrals or labs."));
    QVERIFY(!readText(dir.filePath("m2.txt")).contains('\n'));
}

void tst_TabDelimitedFile::importLaysPatchesOut_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("ten") << 10 << 4 << 3;
    QTest::newRow("nine") << 9 << 3 << 3;
}

void tst_TabDelimitedFile::importLaysPatchesOut()
{
    QFETCH(int, lines);
    QTemporaryDir dir;
    QFile file(dir.filePath("l.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int k = 0; k < lines; ++k)
        file.write("10 20\t30 x\n");
    file.close();
    TestChartInfo chart;
    chart.colorSpace = 1;
    TabDelimitedFileDialog load(&chart, TabDelimitedInfo(), nullptr);
    QCOMPARE(load.loadFile(file.fileName(), &chart, false), 0);
    QCOMPARE(chart.patchCount(), lines);
    QTEST(chart.numberOfColumns(), "columns");
    QTEST(chart.numberOfRows(), "rows");
    QCOMPARE(chart.patchesRef()[lines - 1].location.row, (lines - 1) / chart.numberOfColumns());
    Quvx::ColorValue* target = nullptr;
    QVERIFY(chart.patchesRef().first().targetColor(target));
    QCOMPARE(target->coordinates(), (QVector<double>{10, 20, 30, 0}));
}

void tst_TabDelimitedFile::importRefusesOtherFieldCounts()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("r.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1 2 3 4\n1 2 3 4\n1 2 3\n");
    file.close();
    TestChartInfo rgb;
    rgb.colorSpace = 0;
    TabDelimitedFileDialog rgbLoad(&rgb, TabDelimitedInfo(), nullptr);
    QCOMPARE(rgbLoad.loadFile(file.fileName(), &rgb, false), 2);
    QCOMPARE(rgb.patchCount(), 0);
    TestChartInfo cmyk;
    cmyk.colorSpace = 1;
    TabDelimitedFileDialog cmykLoad(&cmyk, TabDelimitedInfo(), nullptr);
    QCOMPARE(cmykLoad.loadFile(file.fileName(), &cmyk, false), 2);
    QCOMPARE(cmyk.patchCount(), 2);
    QCOMPARE(cmykLoad.loadFile(dir.filePath("missing.txt"), &cmyk, false), 2);
    QVERIFY(mainLogText().contains("Unable to load file: "));
}

void tst_TabDelimitedFile::importReadsCarriageReturnFiles()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("cr.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1 2 3 4\r5 6 7 8\r");
    file.close();
    TestChartInfo chart;
    chart.colorSpace = 1;
    TabDelimitedFileDialog load(&chart, TabDelimitedInfo(), nullptr);
    QCOMPARE(load.loadFile(file.fileName(), &chart, false), 0);
    QCOMPARE(chart.patchCount(), 2);
    QCOMPARE(QFile(file.fileName()).size(), qint64(16));
}

PALIMOR_TEST_MAIN(tst_TabDelimitedFile)
#include "tst_TabDelimitedFile.moc"
