/*
 * Runs findPatchWithSameTarget over a fixed list of five patches, once per data row, with a
 * different wanted CMYK target. A patch's index equals its place in the list, so the index of the
 * found patch tells which entry was taken. A row's -1 means that nothing may be found, and then
 * the result patch has to stay as it was.
 */
#include <CmykColorValue.h>
#include <LabColorValue.h>
#include <PatchMatching.h>
#include <TestEnvironment.h>

#include <QtTest>

namespace {

Quvx::Patch cmykPatch(const QVector<double>& cmyk, int index)
{
    Quvx::Patch patch;
    patch.index = index;
    if (!cmyk.isEmpty())
        patch.addTargetColor(new Quvx::CmykColorValue(cmyk));
    return patch;
}

Quvx::Patch labPatch(double L, int index)
{
    Quvx::Patch patch;
    patch.index = index;
    patch.addTargetColor(new Quvx::LabColorValue(L, 0.0, 0.0));
    return patch;
}

}

// Finding the reference patch of the same CMYK target.
class tst_PatchMatching : public QObject
{
    Q_OBJECT
private slots:
    void findsFirstPatchWithinTolerance_data();
    void findsFirstPatchWithinTolerance();
};

void tst_PatchMatching::findsFirstPatchWithinTolerance_data()
{
    QTest::addColumn<QVector<double>>("wanted");
    QTest::addColumn<int>("foundIndex");

    QTest::newRow("exact") << QVector<double>{50, 40, 40, 0} << 1;
    // Black 0.05 lies within the tolerance of both index 3 (black 0) and index 4 (black 0.1); the
    // earlier entry has to win.
    QTest::newRow("first of two within 0.1") << QVector<double>{20, 0, 0, 0.05} << 3;
    // Differs from index 0 in black alone, by 0.1, so the limit itself lies outside the tolerance.
    QTest::newRow("0.1 apart is no match") << QVector<double>{0, 0, 0, 0.1} << -1;
    QTest::newRow("just under 0.1 apart") << QVector<double>{0, 0, 0, 0.09} << 0;
    QTest::newRow("no CMYK target") << QVector<double>() << -1;
    QTest::newRow("matches no list patch") << QVector<double>{1, 2, 3, 4} << -1;
}

void tst_PatchMatching::findsFirstPatchWithinTolerance()
{
    QFETCH(QVector<double>, wanted);
    QFETCH(int, foundIndex);
    // Index 2 has only an L*a*b* target and is passed over.
    const Quvx::PatchList_t list{cmykPatch({0, 0, 0, 0}, 0), cmykPatch({50, 40, 40, 0}, 1), labPatch(50.0, 2),
                                 cmykPatch({20, 0, 0, 0}, 3), cmykPatch({20, 0, 0, 0.1}, 4)};
    const Quvx::Patch patch = cmykPatch(wanted, 99);
    // Index -7 belongs to no list entry, so it shows below whether a failed search wrote to the
    // result.
    Quvx::Patch found = cmykPatch({}, -7);

    QCOMPARE(findPatchWithSameTarget(list, &patch, &found), foundIndex >= 0);
    QCOMPARE(found.index, foundIndex >= 0 ? foundIndex : -7);
    if (foundIndex >= 0) {
        Quvx::ColorValue* target = nullptr;
        QVERIFY(found.targetColor(kQuvColorSpace_CMYK, target));
        QCOMPARE(target->coordinates(), list.at(foundIndex).targetColors().first()->coordinates());
    } else {
        QVERIFY(found.targetColors().isEmpty());
    }
    QVERIFY(!findPatchWithSameTarget(Quvx::PatchList_t(), &patch, &found));
}

PALIMOR_TEST_GUILESS_MAIN(tst_PatchMatching)
#include "tst_PatchMatching.moc"
