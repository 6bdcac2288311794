#include "CmykColorValue.h"
#include "LabColorValue.h"
#include "LogText.h"
#include "MeasuredColorValue.h"
#include "ReferenceQASettingsModel.h"
#include "RgbColorValue.h"
#include "TestEnvironment.h"

#include <QTest>

namespace {

using Quvx::Patch;
using Quvx::PatchList_t;

// Patch n of a wedge: a CMYK target unique to n.
QVector<double> cmykOf(int n)
{
    return {double(n % 10) * 10, double(n / 10) * 10, 5, 0};
}

Patch targetPatch(const QVector<double>& cmyk)
{
    Patch patch;
    patch.addTargetColor(new Quvx::CmykColorValue(cmyk));
    return patch;
}

// A reference patch of target n measured in M0 and M2 (L* tells n apart).
Patch referencePatch(int n)
{
    Patch patch = targetPatch(cmykOf(n));
    patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(double(n), 1, 2));
    patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(double(n), 3, 4));
    return patch;
}

Patch rgbPatch()
{
    Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{10, 20, 30}));
    return patch;
}

PatchList_t wedgeOf(int count)
{
    PatchList_t wedge;
    for (int n = 0; n < count; ++n)
        wedge.append(targetPatch(cmykOf(n)));
    return wedge;
}

// References 0 to count-1, in reverse order.
PatchList_t referenceOf(int count)
{
    PatchList_t reference;
    for (int n = count - 1; n >= 0; --n)
        reference.append(referencePatch(n));
    return reference;
}

double measuredL(const Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* lab = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(kQuvColorSpace_Lab, lab))
        return -1;
    return lab->coordinates().value(0);
}

}

class tst_ReferenceQASettingsModel : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data()
    {
        QTest::addColumn<int>("wedgeSize");
        QTest::addColumn<int>("referenceSize");
        QTest::addColumn<int>("presetKeys");
        QTest::addColumn<QString>("logged");
        QTest::newRow("empty wedge") << 0 << 60 << 0 << QString();
        QTest::newRow("empty reference") << 60 << 0 << 0 << QString();
        QTest::newRow("45 patches")
            << 45 << 60 << 0 << QStringLiteral("Control wedge (45 patches) is smaller than the minimum required (46 patches).");
        QTest::newRow("47 patches, 2 keyed")
            << 47 << 60 << 2 << QStringLiteral("Control wedge (45 patches) is smaller than the minimum required (46 patches).");
    }

    void refusals()
    {
        QFETCH(int, wedgeSize);
        QFETCH(int, referenceSize);
        QFETCH(int, presetKeys);
        QFETCH(QString, logged);
        PatchList_t wedge = wedgeOf(wedgeSize);
        PatchList_t reference = referenceOf(referenceSize);
        QHash<int, int> mapping;
        for (int i = 0; i < presetKeys; ++i)
            mapping.insert(i, -1);
        const QString before = PalimorTest::mainLogText();
        QVERIFY(!ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping));
        QCOMPARE(mapping.size(), presetKeys);
        const QString added = PalimorTest::mainLogText().mid(before.size());
        if (logged.isEmpty())
            QVERIFY(added.isEmpty());
        else
            QVERIFY2(added.contains(logged), qPrintable(added));
    }

    void everyTargetFoundTakesTheReferenceMeasurements()
    {
        PatchList_t wedge = wedgeOf(46);
        PatchList_t reference = referenceOf(60);
        QHash<int, int> mapping;
        QVERIFY(ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping));
        QCOMPARE(mapping.size(), 46);
        for (int i = 0; i < wedge.size(); ++i) {
            QCOMPARE(mapping.value(i), 59 - i);
            QCOMPARE(measuredL(wedge.at(i), ILLUMINATION_M0), double(i));
            QCOMPARE(measuredL(wedge.at(i), ILLUMINATION_M2), double(i));
        }
        // The reference keeps its own values.
        QCOMPARE(measuredL(reference.at(0), ILLUMINATION_M0), 59.0);
    }

    void missingTargetsAreCountedAndTheRestStillMapped()
    {
        PatchList_t wedge = wedgeOf(48);
        wedge[3] = targetPatch({1, 2, 3, 4});
        wedge[40] = targetPatch({9, 9, 9, 9});
        PatchList_t reference = referenceOf(60);
        QHash<int, int> mapping;
        const QString before = PalimorTest::mainLogText();
        QVERIFY(!ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping));
        const QString added = PalimorTest::mainLogText().mid(before.size());
        QVERIFY2(added.contains(QStringLiteral(": 1. Control wedge patch not found in reference. Target: CMYK = { 1 2 3 4 }.")),
                 qPrintable(added));
        QVERIFY2(added.contains(QStringLiteral(": 2. Control wedge patch not found in reference. Target: CMYK = { 9 9 9 9 }.")),
                 qPrintable(added));
        QVERIFY(added.contains(QStringLiteral("ReferenceQASettingsModel")));
        QCOMPARE(mapping.size(), 46);
        QVERIFY(!mapping.contains(3));
        QCOMPARE(measuredL(wedge.at(47), ILLUMINATION_M2), 47.0);
        QCOMPARE(measuredL(wedge.at(3), ILLUMINATION_M2), -1.0);
    }

    void aTargetThatIsNotCmykStopsAtOnce()
    {
        PatchList_t wedge = wedgeOf(50);
        wedge[1] = rgbPatch();
        PatchList_t reference = referenceOf(60);
        QHash<int, int> mapping;
        const QString before = PalimorTest::mainLogText();
        QVERIFY(!ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping));
        QVERIFY(PalimorTest::mainLogText().mid(before.size()).contains(QStringLiteral("Target is not CMYK.")));
        QCOMPARE(mapping.keys(), QList<int>{0});
        QCOMPARE(measuredL(wedge.at(2), ILLUMINATION_M0), -1.0);
    }

    void keyedPositionsAreSkipped()
    {
        PatchList_t wedge = wedgeOf(48);
        wedge[5] = rgbPatch();
        wedge[6] = targetPatch({1, 2, 3, 4});
        PatchList_t reference = referenceOf(60);
        QHash<int, int> mapping{{5, -1}, {6, -1}};
        QVERIFY(ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, mapping));
        QCOMPARE(mapping.value(5), -1);
        QCOMPARE(mapping.value(6), -1);
        QCOMPARE(mapping.value(7), 52);
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_ReferenceQASettingsModel)
#include "tst_ReferenceQASettingsModel.moc"
