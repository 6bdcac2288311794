#include "CmykColorValue.h"
#include "CxfWrapper.h"
#include "FileSizeLimit.h"
#include "LightingInfo.h"
#include "LightingParametersModel.h"
#include "PatchSetEditorModel.h"
#include "PatchSetModel.h"
#include "TestChartInfo.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/resource.h>

// Every writer of the user's printer-side documents, on a disk that fills up
// during the save (a file-size limit) and killed in the middle of the write:
// the old file stays as it was, the failure is reported, nothing is left beside it.
namespace {

Quvx::PatchList_t cmykPatches(int n)
{
    Quvx::PatchList_t patches;
    for (int i = 0; i < n; ++i) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{double(i % 10) * 10, double(i / 10 % 10) * 10, 0, 5}));
        patches.append(patch);
    }
    return patches;
}

using Writer = std::function<bool(const QString& path)>;

bool savePatchSet(const QString& path, const QString& filter)
{
    TestChartWrapper wrapper;
    TestChartInfo chart;
    PatchSetModel model(&wrapper, CxfWrapper::getInstance(), &chart);
    chart.colorSpace = 1;
    chart.setCorePatches(cmykPatches(400));
    return model.savePatchSet(path, filter);
}

bool saveEditedPatchSet(const QString& path, const QString& filter)
{
    PatchSetEditorModel model(CxfWrapper::getInstance());
    model.chart().colorSpace = 1;
    model.chart().setCorePatches(cmykPatches(400));
    return model.savePatchSet(path, filter);
}

bool saveLighting(const QString& path)
{
    TestChartInfo chart;
    LightingInfo lighting;
    LightingParametersModel model(nullptr, &chart, &lighting);
    model.setDaylightTemperature(5600.0);
    return model.saveLightingSettings(path);
}

const QMap<QString, Writer>& writers()
{
    static const QMap<QString, Writer> all{
        {QStringLiteral("patch set .pxf"), [](const QString& p) { return savePatchSet(p, QStringLiteral("Patch set files (*.pxf)")); }},
        {QStringLiteral("patch set CGATS"), [](const QString& p) { return savePatchSet(p, QStringLiteral("Palimor CGATS(*.txt)")); }},
        {QStringLiteral("editor .pxf"), [](const QString& p) { return saveEditedPatchSet(p, QStringLiteral("Patch set files (*.pxf)")); }},
        {QStringLiteral("editor CGATS"), [](const QString& p) { return saveEditedPatchSet(p, QStringLiteral("Palimor CGATS(*.txt)")); }},
        {QStringLiteral("editor tab-delimited"),
         [](const QString& p) { return saveEditedPatchSet(p, QStringLiteral("Tab Delimited Text files (TDT) (*.txt)")); }},
        {QStringLiteral("lighting .lxf"), saveLighting},
    };
    return all;
}

using PalimorTest::bytesOf;

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}

class tst_SavesOnFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(6), 1);
        WorkFlow::createInstance(static_cast<eWorkflowType>(6));
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        for (const QString& name : writers().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        QTemporaryDir scratch;
        QTemporaryDir folder;
        const QString fileName = QStringLiteral("Document.txt");
        QVERIFY(writers()[writer](scratch.filePath(fileName)));
        const qint64 fullSize = QFileInfo(scratch.filePath(fileName)).size();
        QVERIFY(fullSize > 1000);

        const QString path = folder.filePath(fileName);
        const QByteArray old = QByteArray("the document as it was\n").repeated(10);
        QVERIFY(writeBytes(path, old));
        bool saved = true;
        {
            const PalimorTest::FileSizeLimit limit(rlim_t(fullSize / 2));
            saved = writers()[writer](path);
        }
        QVERIFY(!saved);
        QCOMPARE(bytesOf(path), old);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});

        // With room again the same save goes through whole.
        QVERIFY(writers()[writer](path));
        QCOMPARE(QFileInfo(path).size(), fullSize);
    }

    // The process dies in the write (SIGXFSZ at the size limit stands for a
    // kill -9 at that moment): the old file stays whole.
    void killedDuringTheSaveKeepsTheOldFile()
    {
        QTemporaryDir scratch;
        QTemporaryDir folder;
        const Writer& save = writers()[QStringLiteral("patch set .pxf")];
        QVERIFY(save(scratch.filePath(QStringLiteral("Set.pxf"))));
        const qint64 fullSize = QFileInfo(scratch.filePath(QStringLiteral("Set.pxf"))).size();
        const QString path = folder.filePath(QStringLiteral("Set.pxf"));
        const QByteArray old = QByteArray("the patch set as it was\n").repeated(10);
        QVERIFY(writeBytes(path, old));

        QVERIFY2(PalimorTest::killedWhileWriting(rlim_t(fullSize / 2), [&] { save(path); }),
                 "the child was not stopped in the write");
        QCOMPARE(bytesOf(path), old);
    }
};

PALIMOR_TEST_MAIN(tst_SavesOnFullDisk)
#include "tst_SavesOnFullDisk.moc"
