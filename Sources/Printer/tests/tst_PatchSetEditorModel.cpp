/*
 * Saves patch sets from one editor model and loads them into a fresh one, then compares the CMYK
 * values that come back; it also feeds the model files it has to refuse. The tests fill a model
 * through fillEditor and read it through targets, so both sides of a comparison take the same
 * path. They share one temporary folder, which is why the cases use different file names.
 */
#include "CmykColorValue.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "LogText.h"
#include "PatchSetEditorModel.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The patch-set editor's files: what it writes it reads back with the same
// device values, and files it cannot use leave what it held.
namespace {

// Magenta and black grow with k, so a lost or swapped patch shows up: k = 3 gives 50, 30, 5.5,
// 0.75. Magenta passes 100 once k exceeds 10.
QVector<double> cmykOf(int k)
{
    return {50.0, 10.0 * k, 5.5, 0.25 * k};
}

void fillEditor(PatchSetEditorModel& model, int n)
{
    Quvx::PatchList_t patches;
    for (int k = 0; k < n; ++k) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(cmykOf(k)));
        patch.location.sampleId = k + 1;
        patch.location.sampleName = QString::number(k + 1);
        patches.append(patch);
    }
    model.chart().colorSpace = 1;
    model.chart().setCorePatches(patches);
}

QVector<QVector<double>> targets(PatchSetEditorModel& model)
{
    QVector<QVector<double>> values;
    for (const Quvx::Patch& patch : model.chart().patchesRef()) {
        Quvx::ColorValue* target = nullptr;
        // A patch without a target adds an empty list instead of being skipped, so the result
        // keeps one entry per patch in chart order.
        values << (patch.targetColor(target) ? target->coordinates() : QVector<double>());
    }
    return values;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A failed open marks the running test as failed, but QVERIFY returns from this helper only,
    // not from the test that called it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

}

class tst_PatchSetEditorModel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // An empty handler swallows the messages, which the tests do not look at; they judge by
        // return values and by the patches held.
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
        WorkflowModel::setWorkflowType(eWorkflowType::PatchSetEditor, 1);
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("filter");
        QTest::newRow("pxf") << "Set.pxf" << "Patch set files (*.pxf)";
        QTest::newRow("cxf") << "Set.cxf" << "Cxf files (*.cxf)";
        QTest::newRow("Palimor CGATS") << "Set.txt" << "Palimor CGATS(*.txt)";
        QTest::newRow("upper-case CGATS name") << "SET.TXT" << "Palimor CGATS(*.txt)";
        QTest::newRow("tab-delimited") << "Tab.txt" << "Tab Delimited Text files (TDT) (*.txt)";
    }
    void roundTrips()
    {
        QFETCH(QString, file);
        QFETCH(QString, filter);
        const QString path = m_dir.filePath(file);
        // Writer and reader are separate models, so what is read can only come from the file, not
        // from patches still held in memory.
        PatchSetEditorModel written(CxfWrapper::getInstance());
        fillEditor(written, 6);
        QVERIFY(written.savePatchSet(path, filter));
        QCOMPARE(written.title(), QFileInfo(path).completeBaseName());

        PatchSetEditorModel read(CxfWrapper::getInstance());
        read.chart().colorSpace = 1; // the editor's CMYK colour space
        QSignalSpy updated(&read, &PatchSetEditorModel::sgUpdateView);
        QVERIFY(read.loadPatchFile(path, filter));
        QVERIFY(updated.count() >= 1);
        const QVector<QVector<double>> values = targets(read);
        QCOMPARE(values.size(), 6);
        for (int k = 0; k < values.size(); ++k) {
            QCOMPARE(values.at(k).size(), 4);
            // Values are compared within 0.01 rather than exactly, which leaves room for decimals
            // rounded in a text format while still telling apart the black steps of 0.25.
            for (int c = 0; c < 4; ++c)
                QVERIFY2(qAbs(values.at(k).at(c) - cmykOf(k).at(c)) < 0.01, qPrintable(QStringLiteral("patch %1").arg(k)));
        }
    }

    void unusableFilesKeepThePatches_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("filter");
        QTest::newRow("empty pxf") << "Empty.pxf" << QByteArray() << "Patch sets (*.pxf )";
        QTest::newRow("pxf that is not CxF3") << "Plain.pxf" << QByteArray("just some text\n") << "Patch sets (*.pxf )";
        QTest::newRow("truncated pxf") << "Cut.pxf" << QByteArray("<?xml version=\"1.0\"?><cc:CxF xmlns:cc=") << "Patch sets (*.pxf )";
        QTest::newRow("cxf that is not CxF3") << "Plain.cxf" << QByteArray("<html></html>") << "Cxf files (*.cxf)";
        QTest::newRow("CGATS without data")
            << "NoData.txt"
            << QByteArray("CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
                          "END_DATA_FORMAT\nNUMBER_OF_SETS 0\nBEGIN_DATA\nEND_DATA\n")
            << "CGATS files (*.txt)";
        // An empty name makes the test write nothing, so the load is given the path Missing.pxf,
        // which no test here creates.
        QTest::newRow("missing file") << "" << QByteArray() << "Patch sets (*.pxf )";
    }
    void unusableFilesKeepThePatches()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, filter);
        QString path = m_dir.filePath(QStringLiteral("Missing.pxf"));
        if (!file.isEmpty()) {
            path = m_dir.filePath(file);
            writeFile(path, content);
        }
        PatchSetEditorModel model(CxfWrapper::getInstance());
        fillEditor(model, 3);
        // Taken before the load, so that the comparison after the refused file covers the number,
        // the order and the values of the three patches.
        const QVector<QVector<double>> before = targets(model);
        QVERIFY(!model.loadPatchFile(path, filter));
        QCOMPARE(targets(model), before);
    }

    // A CGATS file with carriage returns only is read through its line-feed copy.
    void carriageReturnOnlyCgats()
    {
        const QString path = m_dir.filePath(QStringLiteral("Mac.txt"));
        PatchSetEditorModel written(CxfWrapper::getInstance());
        fillEditor(written, 4);
        QVERIFY(written.savePatchSet(path, QStringLiteral("Palimor CGATS(*.txt)")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // Pairs have to go first: replacing the line feeds first would turn each "\r\n" into two
        // carriage returns and put blank lines into the file.
        text.replace("\r\n", "\r").replace('\n', '\r');
        writeFile(path, text);
        PatchSetEditorModel read(CxfWrapper::getInstance());
        QVERIFY(read.loadPatchFile(path, QStringLiteral("CGATS files (*.txt)")));
        // Four patches prove that the lines were told apart; the values themselves are left to
        // roundTrips.
        QCOMPARE(targets(read).size(), 4);
    }

    void saveNeedsAPathAndAFilter()
    {
        PatchSetEditorModel model(CxfWrapper::getInstance());
        fillEditor(model, 2);
        QVERIFY(!model.savePatchSet(QString(), QStringLiteral("Patch set files (*.pxf)")));
        const QString path = m_dir.filePath(QStringLiteral("Other.bin"));
        // The path is usable here and only the filter names no patch-set format, so the refusal
        // must also come before a file is created.
        QVERIFY(!model.savePatchSet(path, QStringLiteral("Pictures (*.png)")));
        QVERIFY(!QFile::exists(path));
    }
};

PALIMOR_TEST_MAIN(tst_PatchSetEditorModel)
#include "tst_PatchSetEditorModel.moc"
