/*
 * Tests the detail table through its column layout and cell values. Two fixed columns hold the
 * patches of sets A and B; further columns come from mappers, which are switched on and off and
 * shift the columns behind them. The cases build a small pair of sets with a hand-calculable
 * result, show some mappers and read headers and cells back. They also cover cached differences,
 * logging of unknown formulas, and the Japan Color mapper, a single instance that successive
 * tables share by replacing it.
 */
#include "DataAnalysisModel.h"
#include "DetailPatches.h"
#include "DetailTableFixture.h"
#include "MeasurementDetailControl.h"
#include "MeasurementDetailModel.h"
#include "RgbColorValue.h"
#include "SixColorValue.h"
#include "TestEnvironment.h"

#include <QtTest>

#include <cmath>
#include <memory>

using namespace DetailPatches;
using DataAnalysisTest::mainLogText;

namespace {

// Data sets A and B and the detail table over them, as the detail tree builds it.
struct Fixture
{
    // Members are destroyed in reverse order, so the control goes before the two lists whose
    // addresses it was given.
    QList<Quvx::Patch> setA;
    QList<Quvx::Patch> setB;
    std::unique_ptr<MeasurementDetailControl> control;
    // Borrowed from the control: it is null until build() has run and must not be used once the
    // control is reset.
    MeasurementDetailModel* model = nullptr;

    // Fill both lists first, with equal lengths, because setDataSets refuses empty or unequal
    // sets.
    void build()
    {
        control = std::make_unique<MeasurementDetailControl>();
        QVERIFY(control->setDataSets({&setA, &setB}));
        model = control->detailModel;
    }
};

// An invalid QVariant turns into an empty string, so a missing label and an empty one look the
// same here.
QString header(const QAbstractItemModel& model, int section)
{
    return model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
}

QStringList headers(const QAbstractItemModel& model)
{
    QStringList labels;
    for (int section = 0; section < model.columnCount(); ++section)
        labels << header(model, section);
    return labels;
}

} // namespace

class TestMeasurementDetailModel : public QObject
{
    Q_OBJECT

private slots:
    void deviceColumnsFollowTheTarget_data();
    void deviceColumnsFollowTheTarget();
    void withoutMeasurementsNoMeasuredColumns();
    void measuredColumnsAndSpectralLabels();
    void firstColumnNumbersTheRows();
    void showingAFormulaAddsItsColumnOnce();
    void formulaAndDeltaHColumns();
    void unknownFormulasAreLoggedAndGiveNothing();
    void showDeltaEComputesAhead();
    void japanColorMapperIsTheProgramsInstance();
    void headerSizeHint();

private:
    // One analysis model serves the whole test class; it is merely handed to the calls that show
    // formula and hue columns.
    std::unique_ptr<DataAnalysisModel> m_analysis = std::make_unique<DataAnalysisModel>(nullptr, nullptr, nullptr, nullptr);
};

void TestMeasurementDetailModel::deviceColumnsFollowTheTarget_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<QVector<double>>("target");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("RGB") << int(kQuvColorSpace_RGB) << QVector<double>{255, 128, 0} << 2
                         << QStringList{" R", " G", " B"};
    QTest::newRow("CMYK") << int(kQuvColorSpace_CMYK) << QVector<double>{10, 20, 30, 40} << 1
                          << QStringList{" C", " M", " Y", " K"};
    // Six colours share kind 1 with CMYK; the two extra inks just lengthen the row of labels.
    QTest::newRow("six colours") << int(kQuvColorSpace_CMYKPlus2) << QVector<double>{10, 20, 30, 40, 50, 60} << 1
                                 << QStringList{" C", " M", " Y", " K", " +1", " +2"};
}

void TestMeasurementDetailModel::deviceColumnsFollowTheTarget()
{
    QFETCH(int, space);
    QFETCH(QVector<double>, target);
    QFETCH(int, kind);
    QFETCH(QStringList, labels);
    Fixture f;
    Quvx::Patch patch = labPatch(50, 0, 0);
    if (space == kQuvColorSpace_RGB)
        patch.addTargetColor(new Quvx::RgbColorValue(target));
    else if (space == kQuvColorSpace_CMYKPlus2)
        patch.addTargetColor(new Quvx::SixColorValue(target));
    else
        patch.addTargetColor(new Quvx::CmykColorValue(target));
    // Two rows are needed because the value check below reads row 1.
    f.setA << patch << patch;
    f.setB << patch << patch;
    f.build();
    // The table finds the kind from the patches' target while it is built; no setter has been
    // called yet.
    QCOMPARE(f.model->deviceColorKind, kind);
    QCOMPARE(f.model->columnCount(), 2);
    f.model->setDeviceColorVisible(true);
    QCOMPARE(f.model->columnCount(), 2 + labels.size());
    QCOMPARE(headers(*f.model).mid(2), labels);
    // Reads the last device column. With six colours that is column 2 + 6 - 1 = 7, which must hold
    // 60.
    QCOMPARE(f.model->index(1, 2 + labels.size() - 1).data().toDouble(), target.last());
    f.model->setDeviceColorVisible(false);
    QCOMPARE(f.model->columnCount(), 2);
    // Kind 0 shows nothing.
    f.model->setDeviceColorKind(0);
    f.model->setDeviceColorVisible(true);
    QCOMPARE(f.model->columnCount(), 2);
}

void TestMeasurementDetailModel::withoutMeasurementsNoMeasuredColumns()
{
    Fixture f;
    // The patch gets a target but no measured colour, so the table has nothing to build the
    // measured mappers from and their indexes stay at -1.
    Quvx::Patch patch;
    setCmykTarget(patch, {0, 0, 0, 0}, 1);
    f.setA << patch;
    f.setB << patch;
    f.build();
    QCOMPARE(f.model->xyzMapperIndex, -1);
    QCOMPARE(f.model->yxyMapperIndex, -1);
    QCOMPARE(f.model->labMapperIndex, -1);
    QCOMPARE(f.model->spectralMapperIndex, -1);
    // Here mapperAt receives -1, and asking to show the result must leave the column count
    // unchanged.
    f.model->setMapperVisible(true, f.model->mapperAt(f.model->labMapperIndex));
    QCOMPARE(f.model->columnCount(), 2);
    // The formulas and ΔH take the first six places.
    QCOMPARE(f.model->deltaHMapperIndex, 5);
    // With no measured mappers in between, CMYK comes directly after ΔH: 5 + 1 = 6.
    QCOMPARE(f.model->cmykMapperIndex, 6);
}

void TestMeasurementDetailModel::measuredColumnsAndSpectralLabels()
{
    Fixture f;
    Quvx::Patch patch = spectralPatch();
    f.setA << patch;
    f.setB << patch;
    f.build();
    QVERIFY(f.model->spectralMapperIndex >= 0);
    QCOMPARE(f.model->deviceColorKind, 0);
    DetailDataMapper* spectral = f.model->mapperAt(f.model->spectralMapperIndex);
    // One column per 10 nm from 380 to 730 nm: (730 - 380) / 10 + 1 = 36.
    QCOMPARE(spectral->columnCount, 36);
    QCOMPARE(spectral->label(0), QStringLiteral(" 380 nm"));
    QCOMPARE(spectral->label(35), QStringLiteral(" 730 nm"));

    // Columns 2 and 3 belong to the formula and ΔH, which the page shows first.
    f.model->showDeltaE(5, true, m_analysis.get());
    f.model->showDeltaH(true, m_analysis.get());
    f.model->setMapperVisible(true, f.model->mapperAt(f.model->labMapperIndex));
    f.model->setMapperVisible(true, spectral);
    QCOMPARE(f.model->columnCount(), 4 + 3 + 36);
    // The empty second label belongs to the ΔH column, which has no header text of its own.
    QCOMPARE(headers(*f.model).mid(2, 6), (QStringList{"DeltaE(2000)", "", " L*", " a*", " b*", " 380 nm"}));
    // The expected L* is converted here from the same spectrum, under D50 and the 2 degree
    // observer, so the cell must have used those conditions.
    Quvx::SpectralColorValue value(reddishSpectrum(), KOVA);
    Quvx::LabColorValue lab;
    QVERIFY(value.convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
    QCOMPARE(f.model->index(0, 4).data().toDouble(), lab.L());
    // Column 7 is the first spectral one: 2 patch columns, 2 difference columns and 3 for L*a*b*
    // come before it.
    QCOMPARE(f.model->index(0, 7).data().toDouble(), 0.05);
    QCOMPARE(f.model->index(0, 2).data().toDouble(), 0.0);
    // Hiding the L*a*b* columns moves the spectrum to column 4.
    f.model->setMapperVisible(false, f.model->mapperAt(f.model->labMapperIndex));
    QCOMPARE(header(*f.model, 4), QStringLiteral(" 380 nm"));
    // 4 + 36 = 40 columns remain, numbered 0 to 39, so 40 is the first invalid one.
    QVERIFY(!f.model->index(0, 40).isValid());
}

void TestMeasurementDetailModel::firstColumnNumbersTheRows()
{
    Fixture f;
    for (int i = 0; i < 3; ++i) {
        f.setA << labPatch(50, i, 0);
        f.setB << labPatch(50, 0, 0);
    }
    f.build();
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(f.model->index(row, 0).data(Qt::DisplayRole), QVariant(row + 1));
        QVERIFY(!f.model->index(row, 0).data(Qt::ToolTipRole).isValid());
        // The second patch column shows no text; its patch is reached through getPatch or the
        // patch role instead.
        QVERIFY(!f.model->index(row, 1).data(Qt::DisplayRole).isValid());
    }
    QCOMPARE(header(*f.model, 0), QStringLiteral(" ID"));
    QCOMPARE(header(*f.model, 1), QStringLiteral(" "));
    Quvx::Patch* copy = f.model->getPatch(f.model->index(2, 1));
    QVERIFY(copy);
    QVERIFY(!f.model->getPatch(QModelIndex()));
    QCOMPARE(f.model->index(2, 0).data(MeasurementDetailModel::PatchRole).value<Quvx::Patch>().measuredColors().size(), 1);
}

void TestMeasurementDetailModel::showingAFormulaAddsItsColumnOnce()
{
    Fixture f;
    f.setA << labPatch(50, 0, 0);
    f.setB << labPatch(50, 3, 4);
    f.build();
    f.model->showDeltaE(5, true, m_analysis.get());
    QCOMPARE(f.model->columnCount(), 3);
    // Showing a visible formula again must not add a second column.
    f.model->showDeltaE(5, true, m_analysis.get());
    QCOMPARE(f.model->columnCount(), 3);
    QCOMPARE(f.model->currentDeltaEType, 5);
    f.model->showDeltaE(5, false, m_analysis.get());
    QCOMPARE(f.model->columnCount(), 2);
    // Hiding the column keeps the formula selected, so the type stays at 5.
    QCOMPARE(f.model->currentDeltaEType, 5);

    f.model->showDeltaE(1, true, m_analysis.get());
    // Selecting another formula swaps the content of the visible column: the count stays at 3
    // while the label changes to that of type 4.
    f.model->selectDeltaE(4);
    QCOMPARE(f.model->columnCount(), 3);
    QCOMPARE(header(*f.model, 2), QStringLiteral("DeltaE(94)"));
}

void TestMeasurementDetailModel::formulaAndDeltaHColumns()
{
    Fixture f;
    // Row 0 goes from a*b* (0, 0) to (3, 4), a distance of 5. Row 1 goes from (3, 4) to (4, 3), a
    // distance of √2, with chroma 5 on both sides.
    f.setA << labPatch(50, 0, 0) << labPatch(50, 3, 4);
    f.setB << labPatch(50, 3, 4) << labPatch(50, 4, 3);
    f.build();
    f.model->showDeltaE(1, true, m_analysis.get());
    f.model->showDeltaH(true, m_analysis.get());
    QCOMPARE(f.model->columnCount(), 4);
    QCOMPARE(header(*f.model, 2), QStringLiteral("DeltaE(76)"));
    QCOMPARE(header(*f.model, 3), QString());
    QCOMPARE(f.model->index(0, 2).data().toDouble(), 5.0);
    QVERIFY(std::fabs(f.model->index(1, 2).data().toDouble() - std::sqrt(2.0)) < 1e-9);
    // Column 3 is the hue difference: none for a step in chroma, all of a turn at the same chroma.
    QCOMPARE(f.model->index(0, 3).data().toDouble(), 0.0);
    // ΔH² is ΔE² - ΔL² - ΔC². Row 0 gives 25 - 0 - 25 = 0, and row 1 gives 2 - 0 - 0 = 2, hence
    // √2.
    QVERIFY(std::fabs(f.model->index(1, 3).data().toDouble() - std::sqrt(2.0)) < 1e-9);
}

void TestMeasurementDetailModel::unknownFormulasAreLoggedAndGiveNothing()
{
    Fixture f;
    f.setA << labPatch(50, 0, 0);
    f.setB << labPatch(50, 3, 4);
    f.build();
    // Remembers the length of the log so that just the text added afterwards is searched; earlier
    // cases may have logged the same message.
    int before = mainLogText().size();
    QVERIFY(!f.model->getDeltaE(2));
    QVERIFY(mainLogText().mid(before).contains(QStringLiteral("MeasurementDetailModel::getDeltaE: type not yet implemented.")));
    f.model->showDeltaH(true, m_analysis.get());
    before = mainLogText().size();
    // ΔH is shown while no formula has been selected. Reading column 2 must then give an invalid
    // value and log the message, not crash.
    QVERIFY(!f.model->index(0, 2).data().isValid());
    QVERIFY(mainLogText().mid(before).contains(QStringLiteral("MeasurementDetailModel::getDeltaE: type not yet implemented.")));
    f.model->showDeltaE(2, true, m_analysis.get());
    // An unknown type is not stored, so the selection stays at -1.
    QCOMPARE(f.model->currentDeltaEType, -1);
}

void TestMeasurementDetailModel::showDeltaEComputesAhead()
{
    Fixture f;
    f.setA << labPatch(50, 0, 0) << labPatch(60, 0, 0);
    f.setB << labPatch(50, 3, 4) << labPatch(60, 6, 8);
    f.build();
    // Type 4 is the 94 formula. Its chroma weight is 1 for a reference of chroma 0, so row 1 keeps
    // the full distance √(36 + 64) = 10.
    f.model->showDeltaE(4, true, m_analysis.get());
    // The cells change after the values were cached: the table keeps them.
    f.model->item(1, 1)->setData(QVariant::fromValue(labPatch(60, 0, 0)), Qt::DisplayRole);
    QCOMPARE(f.model->index(1, 2).data().toDouble(), 10.0);
    auto* formula = qobject_cast<AbstractDeltaEDataMapper*>(f.model->getDeltaE(4));
    QVERIFY(formula);
    formula->clearResults();
    // With the cache cleared, the cell no longer returns the old 10 but 0, which fits the two
    // patches that are now equal.
    QCOMPARE(f.model->index(1, 2).data().toDouble(), 0.0);
}

void TestMeasurementDetailModel::japanColorMapperIsTheProgramsInstance()
{
    Fixture first;
    Quvx::Patch a = labPatch(50, 0, 0);
    Quvx::Patch b = labPatch(50, 3, 4);
    setCmykTarget(a, {0, 0, 0, 0}, 1);
    setCmykTarget(b, {0, 0, 0, 0}, 1);
    first.setA << a;
    first.setB << b;
    first.build();
    JapanColorDataMapper* instance = JapanColorDataMapper::instance();
    QVERIFY(instance);
    // Types 6 and 7 share one mapper object; showing one of them records the type in that object,
    // as the check on deltaEType confirms.
    QCOMPARE(first.model->getDeltaE(6), instance);
    QCOMPARE(first.model->getDeltaE(7), instance);
    QCOMPARE(instance->label(0), QStringLiteral("Japan Color (DeltaE 76)"));
    first.model->showDeltaE(7, true, m_analysis.get());
    QCOMPARE(first.model->index(0, 2).data().toDouble(), 5.0);
    QCOMPARE(instance->deltaEType, 7);

    // The instance outlives its table until the next table replaces it.
    QPointer<JapanColorDataMapper> kept(instance);
    // Destroys the tree and its table; first.model must not be used from here on.
    first.control.reset();
    QVERIFY(kept);
    Fixture second;
    second.setA << a;
    second.setB << b;
    second.build();
    // Building the second table has deleted the first mapper and put a new one in its place.
    QVERIFY(!kept);
    QVERIFY(JapanColorDataMapper::instance());
}

void TestMeasurementDetailModel::headerSizeHint()
{
    Fixture f;
    f.setA << labPatch(50, 0, 0);
    f.setB << labPatch(50, 0, 0);
    f.build();
    // The tree sets the height from its font.
    QCOMPARE(f.model->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize(),
             QSize(50, QFontMetrics(f.control->font()).height() + 12));
    // Built without a tree, so no font has set the height and the default of 24 shows.
    MeasurementDetailModel fresh({&f.setA, &f.setB});
    QCOMPARE(fresh.headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(50, 24));
    f.model->setHeaderHeight(14);
    // 12 is added to the given height: 14 + 12 = 26. Section 7 lies beyond the two columns, yet it
    // gets the same size hint.
    QCOMPARE(f.model->headerData(7, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(50, 26));
}

PALIMOR_TEST_MAIN(TestMeasurementDetailModel)
#include "tst_MeasurementDetailModel.moc"
