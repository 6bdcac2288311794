#include "DisplayFixtures.h"
#include "DisplayQAReferenceInfo.h"
#include "DisplayQAReferenceModel.h"
#include "IccFixtures.h"
#include "LabColorValue.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <lcms2.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace DisplayTest;

namespace {

// A display profile with or without this product's mark, 'lumi' and 'chad'.
QString qaProfile(const QString& folder, const QString& name, bool own, bool lumi, bool chad)
{
    QList<QPair<QString, QString>> meta{{"Maker", "someone"}};
    if (own)
        meta << qMakePair(QString("CreatorApp"), QString("Palimor"));
    const QString path = IccFixtures::profileWithMetaData(folder, name, meta);
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    if (!profile)
        return QString();
    cmsCIEXYZ white{95.0, 100.0, 108.9};
    cmsWriteTag(profile, cmsSigLuminanceTag, lumi ? &white : nullptr);
    if (chad) {
        double bradford[9] = {1.0479, 0.0229, -0.0502, 0.0296, 0.9904, -0.0171, -0.0092, 0.0151, 0.7519};
        cmsWriteTag(profile, cmsSigChromaticAdaptationTag, bradford);
    } else {
        cmsWriteTag(profile, cmsSigChromaticAdaptationTag, nullptr);
    }
    const QString saved = folder + "/qa-" + name;
    const bool ok = cmsSaveProfileToFile(profile, QFile::encodeName(saved).constData());
    cmsCloseProfile(profile);
    return ok ? saved : QString();
}

void measureLab(Quvx::PatchList_t& patches, const QList<eIlluminationMode>& conditions)
{
    for (int i = 0; i < patches.size(); ++i)
        for (eIlluminationMode condition : conditions)
            patches[i].addMeasuredColor(condition, new Quvx::LabColorValue(20.0 + 15 * i, 3.0 - i, -4.0 + 2 * i));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

}

class tst_DisplayQAReferenceModel : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void canQA_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("lumi");
        QTest::addColumn<bool>("chad");
        QTest::addColumn<bool>("passes");
        QTest::newRow("ours with both tags") << true << true << true << true;
        QTest::newRow("no lumi") << true << false << true << false;
        QTest::newRow("no chad") << true << true << false << false;
        QTest::newRow("another maker's") << false << true << true << false;
    }

    void canQA()
    {
        QFETCH(bool, own);
        QFETCH(bool, lumi);
        QFETCH(bool, chad);
        QFETCH(bool, passes);
        DisplayQAReferenceInfo record;
        DisplayQAReferenceModel model(&record, nullptr);
        record.activeProfilePath =
            qaProfile(dir.path(), QString("%1%2%3.icc").arg(own).arg(lumi).arg(chad), own, lumi, chad);
        QVERIFY(!record.activeProfilePath.isEmpty());
        QString message = "stale";
        QCOMPARE(model.checkCanQA(message), passes);
        QCOMPARE(record.canQA, passes);
        if (passes)
            QCOMPARE(message, QString());
        else
            QCOMPARE(message, "The active profile (" + record.activeProfilePath
                                  + ") does not meet the criteria for Display QA. Please create a new profile in "
                                    "order to QA your display.");

        record.activeProfilePath.clear();
        QVERIFY(!model.checkCanQA(message));
        QCOMPARE(message, QString("No active profile was found for the display selected. Please profile your display "
                                  "and try again."));
        QVERIFY(!record.canQA);
        QCOMPARE(model.activeProfileFileName(), QString());
    }

    void choosingADisplay()
    {
        DisplayQAReferenceInfo record;
        DisplayQAReferenceModel model(&record, nullptr);
        QSignalSpy updates(&model, &DisplayQAReferenceModel::sgUpdateView);
        {
            // No display listed under that index and no profile for it.
            ModalAnswer answer;
            QVERIFY(model.setDisplay("Monitor A", 7));
            QCOMPARE(answer.seen, QStringList{"No active profile was found for the display selected. Please profile "
                                              "your display and try again."});
        }
        QCOMPARE(updates.count(), 1);
        QCOMPARE(updates.first().first().toBool(), false);
        QCOMPARE(record.displayName, QString("Monitor A"));
        QCOMPARE(record.displayIndex, 7);
        QCOMPARE(record.hardwareId, QString());
        QCOMPARE(record.manufacturerId, QString());
        QCOMPARE(record.serialNumber, QString());

        // The same display again: nothing happens, the measurements stay.
        record.displayMeasurements = rgbPatches(3);
        {
            ModalAnswer answer;
            QVERIFY(!model.setDisplay("Monitor A", 7));
            QCOMPARE(answer.seen, QStringList());
        }
        QCOMPARE(updates.count(), 1);
        QCOMPARE(record.displayMeasurements.size(), 3);

        // Another name is a change: the measurements go.
        {
            ModalAnswer answer;
            QVERIFY(model.setDisplay("Monitor B", 7));
            QCOMPARE(answer.seen.size(), 1);
        }
        QCOMPARE(updates.count(), 2);
        QVERIFY(record.displayMeasurements.isEmpty());
    }

    void takingOverAReference()
    {
        DisplayQAReferenceInfo record;
        DisplayQAReferenceModel model(&record, nullptr);
        QSignalSpy updated(&model, &DisplayQAReferenceModel::sgReferencePatchesUpdated);
        Quvx::PatchList_t patches = rgbPatches(4);
        model.setReferencePatches("Standard Colors", patches);
        QVERIFY(record.referencePatches.isSharedWith(patches));
        QCOMPARE(record.referenceName, QString("Standard Colors"));
        QCOMPARE(model.patchSetName(), QString("Standard Colors"));

        // The same body again still names it, empties the measurements and tells.
        record.displayMeasurements = rgbPatches(4);
        record.referenceName = "changed on the way";
        model.setReferencePatches("Standard Colors", model.referencePatches());
        QCOMPARE(updated.count(), 2);
        QCOMPARE(record.referenceName, QString("Standard Colors"));
        QVERIFY(record.displayMeasurements.isEmpty());
        QCOMPARE(record.referencePatches.size(), 4);
    }

    void workflowChange()
    {
        DisplayQAReferenceInfo record;
        DisplayQAReferenceModel model(&record, nullptr);
        WorkflowSettings::instance()->setNeedToClearCalibration(false);
        WorkflowModel::setWorkflowType(eWorkflowType::ProjectorQA, -1);
        QSignalSpy changed(&model, &DisplayQAReferenceModel::sgWorkflowChanged);
        model.notifyWorkflowChanged();
        QVERIFY(WorkflowSettings::instance()->needToClearCalibration());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().value<eWorkflowType>(), eWorkflowType::ProjectorQA);
    }

    void savingTheReference()
    {
        DisplayQAReferenceInfo record;
        DisplayQAReferenceModel model(&record, nullptr);
        Quvx::PatchList_t targetsOnly = rgbPatches(5);
        model.setReferencePatches("Targets", targetsOnly);
        const QString path = dir.filePath("reference.mxf");
        QVERIFY(!model.saveReference(path));
        QVERIFY(PalimorTest::mainLogText().contains("DisplayQAReferenceModel:170 : No measurement patches available: " + path));
        QVERIFY(!QFile::exists(path));

        // A reference the writer refuses (M0 without its M2 partner): false,
        // and a file already there stays as it was.
        writeBytes(path, "earlier reference");
        Quvx::PatchList_t halfMeasured = rgbPatches(5);
        measureLab(halfMeasured, {ILLUMINATION_M0});
        model.setReferencePatches("Half", halfMeasured);
        QVERIFY(!model.saveReference(path));
        QCOMPARE(fileBytes(path), QByteArray("earlier reference"));

        // A standard's reference: targets with measured L*a*b* under M0 and M2.
        Quvx::PatchList_t measured = rgbPatches(5);
        measureLab(measured, {ILLUMINATION_M0, ILLUMINATION_M2});
        model.setReferencePatches("Measured", measured);
        ModalAnswer unexpected;
        QVERIFY(model.saveReference(path));
        QCOMPARE(unexpected.seen, QStringList());
        const QByteArray saved = fileBytes(path);
        QVERIFY(saved.contains("CxF"));
        QCOMPARE(saved.count("ObjectType=\"Target\""), 5);
        QVERIFY2(saved.count("<cc:ColorCIELab") >= 10, saved.constData());

        // An unwritable place: logged, and the saved file is left as it was.
        const QString missing = dir.filePath("no-such-folder/reference.mxf");
        QVERIFY(!model.saveReference(missing));
        QVERIFY(PalimorTest::mainLogText().contains("DisplayQAReferenceModel:165 : Could not save file, error opening file: "
                                       + missing));
    }
};

PALIMOR_TEST_MAIN(tst_DisplayQAReferenceModel)
#include "tst_DisplayQAReferenceModel.moc"
