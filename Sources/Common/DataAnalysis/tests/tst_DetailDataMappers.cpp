/*
 * Checks the data mappers that turn a patch, or a row of two patches, into the numbers of a detail
 * table. The first tests cover single patches: a mapper's value() reads a stored colour value or
 * converts the spectrum and keeps the outcome in the patch, so many tests inspect the patch
 * afterwards. The later tests cover colour differences: pairTable() builds a model of patch pairs,
 * the mapper gets a DataAnalysisModel whose converters supply the L*a*b* values, and result()
 * computes and caches a row. Expected numbers come from published pairs, from short arithmetic or
 * from a direct conversion of the same spectrum. Messages are checked by comparing the length of
 * the main log before and after a call.
 */
#include "DataAnalysisModel.h"
#include "DeltaEDataMappers.h"
#include "DetailDataMapper.h"
#include "DetailPatches.h"
#include "DetailTableFixture.h"
#include "LchColorValue.h"
#include "MeasuredColorValue.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QStandardItemModel>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace DetailPatches;
using DataAnalysisTest::mainLogText;

namespace {

using Lab = QVector<double>;

// Reads one coordinate of the M2 measurement straight from the patch, without a mapper, so that a
// check can tell what was stored from what value() returned. A missing measurement, colour space
// or column gives NaN, which can't compare equal to a finite expected number, so the check fails
// instead of passing on a default.
double storedCoordinate(const Quvx::Patch& patch, QuvColorSpace space, int column)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(ILLUMINATION_M2, measured) || !measured->color().colorValue(space, value))
        return std::nan("");
    return value->coordinates().value(column, std::nan(""));
}

// Counts the values of one colour space under M2. After several reads, 1 means the conversion was
// stored once and reused, 2 would mean it was added again, and 0 means nothing was stored.
// Measurements under other conditions are not looked at.
int countOfSpace(const Quvx::Patch& patch, QuvColorSpace space)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!patch.measuredColor(ILLUMINATION_M2, measured))
        return 0;
    int count = 0;
    for (int i = 0; i < measured->color().size(); ++i)
        count += measured->color().at(i)->colorSpace() == space ? 1 : 0;
    return count;
}

// A one-column model of display values.
std::unique_ptr<QStandardItemModel> column(const QVector<double>& values)
{
    auto model = std::make_unique<QStandardItemModel>(0, 1);
    for (double v : values) {
        // The model takes ownership of the item in appendRow(), so it is not deleted here.
        auto* item = new QStandardItem;
        item->setData(v, Qt::DisplayRole);
        model->appendRow(item);
    }
    return model;
}

} // namespace

// Qt Test calls each private slot in turn on one object. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row, so the two names must be
// changed together.
class TestDetailDataMappers : public QObject
{
    Q_OBJECT

private slots:
    void outOfRangeColumnsHaveNoValue_data();
    void outOfRangeColumnsHaveNoValue();
    void deviceValuesReadTheFirstTarget();
    void measuredValuesNeedTheMappersCondition();
    void storedLabIsUsedAsItIs();
    void spectrumIsConvertedAndKept_data();
    void spectrumIsConvertedAndKept();
    void yxyKeepsOnlyTheYxyValue();
    void lchFromLabAndFromSpectrum();
    void prepareAddsLabOnlyWhenMissing();
    void reconvertRemakesLabOfOtherViewing_data();
    void reconvertRemakesLabOfOtherViewing();
    void converterRejectsOtherIlluminantsAndObservers();
    void setLabelsNeedsOneLabelPerColumn();
    void meanSkipsExcludedRowsStandardDeviationDoesNot();
    void statisticsOfAnEmptyModel();

    void ciede2000PublishedPairs_data();
    void ciede2000PublishedPairs();
    void formulasOnKnownPairs_data();
    void formulasOnKnownPairs();
    void deltaHOnKnownPairs_data();
    void deltaHOnKnownPairs();
    void cacheNeedsSizeExceptForDeltaE76();
    void cachedRowsStayUntilCleared();
    void withoutDataAnalysisModelLabsStayZero();
    void spectralDataSetsUseTheirConvertersSettings();
    void japanColorAveragesDuplicates();
    void japanColorGreyBalanceUsesABOnly();
    void japanColorSingleRowSelectionFindsNoPartner();
    void japanColorLabelOverride();

private:
    // Shared by the tests that use it, with its converters left at their defaults. A test that
    // needs other converter settings must build its own model, as
    // spectralDataSetsUseTheirConvertersSettings() does, or the changed settings would reach the
    // tests that run later.
    std::unique_ptr<DataAnalysisModel> m_analysis = std::make_unique<DataAnalysisModel>(nullptr, nullptr, nullptr, nullptr);
};

void TestDetailDataMappers::outOfRangeColumnsHaveNoValue_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("column");
    // The kinds follow the cases of the switch in the test, with 7 falling to its default. Column
    // 3 is the first one past the end of a mapper made with three columns, so both sides of the
    // valid range 0 to 2 are tried.
    for (int kind = 0; kind < 8; ++kind) {
        QTest::addRow("mapper %d, column -1", kind) << kind << -1;
        QTest::addRow("mapper %d, column count", kind) << kind << 3;
    }
}

void TestDetailDataMappers::outOfRangeColumnsHaveNoValue()
{
    QFETCH(int, kind);
    QFETCH(int, column);
    std::unique_ptr<DetailDataMapper> mapper;
    switch (kind) {
    case 0: mapper = std::make_unique<CmyknDataMapper>(true, 3); break;
    case 1: mapper = std::make_unique<RgbDataMapper>(true, 3); break;
    case 2: mapper = std::make_unique<XyzDataMapper>(true, 3); break;
    case 3: mapper = std::make_unique<YxyDataMapper>(true, 3); break;
    case 4: mapper = std::make_unique<LabDataMapper>(true, 3); break;
    case 5: mapper = std::make_unique<LchDataMapper>(true, 3); break;
    case 6: mapper = std::make_unique<SpectralDataMapper>(true, 3); break;
    default: mapper = std::make_unique<PatchDataMapper>(true, 3); break;
    }
    // The patch has both an L*a*b* measurement and a CMYK target, so the device and L*a*b* mappers
    // have data to read and their NoValue must come from the column index.
    Quvx::Patch patch = labPatch(50, 3, 4);
    setCmykTarget(patch, {10, 20, 30, 40}, 1);
    // Text logged earlier is cut off at this length, so a message from a previous row can't
    // satisfy the check.
    const int before = mainLogText().size();
    QCOMPARE(mapper->value(column, patch), DetailDataMapper::NoValue);
    const bool logged = mainLogText().mid(before).contains(
        QStringLiteral("LchDataMapper: invalid coordinate index %1.").arg(column));
    // This works in both directions: the LCh mapper must log the bad index, and the other seven
    // must not log that message.
    QCOMPARE(logged, kind == 5);
}

void TestDetailDataMappers::deviceValuesReadTheFirstTarget()
{
    Quvx::Patch patch;
    // The target has five channels, 10 to 50, so channel k is expected to read 10 * (k + 1).
    patch.addTargetColor(new Quvx::CmykColorValue(kQuvColorSpace_CMYKPlus1, {10, 20, 30, 40, 50}));
    CmyknDataMapper cmykn(true, 5);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(cmykn.value(k, patch), 10.0 * (k + 1));
    // The RGB mapper reads the leading channels of the same target without asking for an RGB
    // colour space, hence 10 and 30 from a CMYK+1 value. A patch with no target gives NoValue.
    RgbDataMapper rgb(true, 3);
    QCOMPARE(rgb.value(0, patch), 10.0);
    QCOMPARE(rgb.value(2, patch), 30.0);
    QCOMPARE(rgb.value(0, Quvx::Patch()), DetailDataMapper::NoValue);
}

void TestDetailDataMappers::measuredValuesNeedTheMappersCondition()
{
    // The patch is measured under M0 and M1 but not under M2, the condition the mappers start
    // with. They must not fall back to a measurement made under another condition.
    Quvx::Patch patch = spectralPatch(ILLUMINATION_M0);
    patch.addMeasuredColor(ILLUMINATION_M1, new Quvx::LabColorValue(50, 1, 2));
    XyzDataMapper xyz(true, 3);
    YxyDataMapper yxy(true, 3);
    LabDataMapper lab(true, 3);
    LchDataMapper lch(true, 3);
    SpectralDataMapper spectral(true, 36);
    // The list type is spelled out because the five pointers have different types, from which no
    // common element type would be deduced.
    for (DetailDataMapper* mapper : std::initializer_list<DetailDataMapper*>{&xyz, &yxy, &lab, &lch, &spectral})
        QCOMPARE(mapper->value(0, patch), DetailDataMapper::NoValue);
    // The same mapper finds the spectrum once its condition matches. Index 36 is one past its last
    // column, 35.
    spectral.setMeasurementCondition(ILLUMINATION_M0);
    QCOMPARE(spectral.value(0, patch), 0.05);
    QCOMPARE(spectral.value(36, patch), DetailDataMapper::NoValue);
}

void TestDetailDataMappers::storedLabIsUsedAsItIs()
{
    // The stored value is for D65 while the mapper asks for D50. value() still returns the stored
    // numbers and adds no second L*a*b* value; replacing a value of other viewing is the work of
    // reconvert().
    Quvx::Patch patch = labPatch(41.5, -3.25, 7.0, kQuvIlluminant_D65);
    LabDataMapper lab(true, 3);
    QVERIFY(lab.setIlluminant(kQuvIlluminant_D50));
    QCOMPARE(lab.value(0, patch), 41.5);
    QCOMPARE(lab.value(1, patch), -3.25);
    QCOMPARE(lab.value(2, patch), 7.0);
    QCOMPARE(countOfSpace(patch, kQuvColorSpace_Lab), 1);
}

void TestDetailDataMappers::spectrumIsConvertedAndKept_data()
{
    QTest::addColumn<int>("illuminant");
    QTest::addColumn<int>("observer");
    QTest::newRow("D50 2 degrees") << int(kQuvIlluminant_D50) << int(kQuvObserver_CIE1931_2deg);
    QTest::newRow("D65 10 degrees") << int(kQuvIlluminant_D65) << int(kQuvObserver_CIE1964_10deg);
}

void TestDetailDataMappers::spectrumIsConvertedAndKept()
{
    QFETCH(int, illuminant);
    QFETCH(int, observer);
    Quvx::SpectralColorValue spectrum(reddishSpectrum(), KOVA);
    Quvx::LabColorValue expectedLab;
    Quvx::XYZColorValue expectedXyz;
    // The expected values are converted directly from the spectrum with the row's illuminant and
    // observer. The mapper has to reproduce them, which also shows that it passes on both
    // settings.
    QVERIFY(spectrum.convertTo(expectedLab, illuminant, observer));
    QVERIFY(spectrum.convertTo(expectedXyz, illuminant, observer));

    Quvx::Patch patch = spectralPatch();
    LabDataMapper lab(true, 3);
    QVERIFY(lab.setIlluminant(illuminant));
    QVERIFY(lab.setObserver(observer));
    XyzDataMapper xyz(true, 3);
    xyz.setIlluminant(illuminant);
    xyz.setObserver(observer);
    // Each mapper reads the patch three times, once per column. The first read converts and
    // stores; the next two must find that value, or the counts below would be 3.
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(lab.value(k, patch), expectedLab.coordinates().at(k));
        QCOMPARE(xyz.value(k, patch), expectedXyz.coordinates().at(k));
    }
    // Converted once, then read from the patch.
    QCOMPARE(countOfSpace(patch, kQuvColorSpace_Lab), 1);
    QCOMPARE(countOfSpace(patch, kQuvColorSpace_XYZ), 1);
    QCOMPARE(storedCoordinate(patch, kQuvColorSpace_Lab, 0), expectedLab.coordinates().at(0));
}

void TestDetailDataMappers::yxyKeepsOnlyTheYxyValue()
{
    Quvx::Patch patch = spectralPatch();
    YxyDataMapper yxy(true, 3);
    Quvx::SpectralColorValue spectrum(reddishSpectrum(), KOVA);
    Quvx::XYZColorValue xyz;
    QVERIFY(spectrum.convertTo(xyz, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
    const double sum = xyz.coordinates().at(0) + xyz.coordinates().at(1) + xyz.coordinates().at(2);
    // Column 0 is Y itself and column 1 is x = X / (X + Y + Z). The division may differ in its
    // last bits from the mapper's own, so x gets a small tolerance.
    QCOMPARE(yxy.value(0, patch), xyz.coordinates().at(1));
    QVERIFY(std::fabs(yxy.value(1, patch) - xyz.coordinates().at(0) / sum) < 1e-9);
    QCOMPARE(countOfSpace(patch, kQuvColorSpace_Yxy), 1);
    // XYZ is needed on the way to Yxy but must not be left in the patch.
    QCOMPARE(countOfSpace(patch, kQuvColorSpace_XYZ), 0);
}

void TestDetailDataMappers::lchFromLabAndFromSpectrum()
{
    Quvx::Patch fromLab = labPatch(50, 3, 4);
    LchDataMapper lch(true, 3);
    QVERIFY(std::fabs(lch.value(0, fromLab) - 50.0) < 1e-9);
    QVERIFY(std::fabs(lch.value(1, fromLab) - 5.0) < 1e-9);
    // For a = 3 and b = 4 the chroma is sqrt(9 + 16) = 5 and the hue is atan2(4, 3), about 53.13
    // degrees. The hue column is in degrees, hence the factor 180 / pi.
    QVERIFY(std::fabs(lch.value(2, fromLab) - std::atan2(4.0, 3.0) * 180.0 / M_PI) < 1e-6);
    QCOMPARE(countOfSpace(fromLab, kQuvColorSpace_LCh), 1);

    // Spectral data always under D50 and 2 degrees, whatever the mapper holds.
    Quvx::Patch fromSpectrum = spectralPatch();
    // D65 is set so that a mapper that used its own illuminant would miss the D50 lightness
    // expected below.
    lch.setIlluminant(kQuvIlluminant_D65);
    Quvx::SpectralColorValue spectrum(reddishSpectrum(), KOVA);
    Quvx::LabColorValue d50;
    QVERIFY(spectrum.convertTo(d50, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
    QVERIFY(std::fabs(lch.value(0, fromSpectrum) - d50.L()) < 1e-9);
    // From a spectrum the mapper goes through L*a*b*, and both the intermediate and the final
    // value stay in the patch, unlike the XYZ step of the Yxy mapper.
    QCOMPARE(countOfSpace(fromSpectrum, kQuvColorSpace_Lab), 1);
    QCOMPARE(countOfSpace(fromSpectrum, kQuvColorSpace_LCh), 1);
}

void TestDetailDataMappers::prepareAddsLabOnlyWhenMissing()
{
    LabDataMapper converter(false, 3);
    Quvx::Patch spectral = spectralPatch();
    // The first call converts the spectrum and stores L*a*b*. The second finds it and must succeed
    // without adding another.
    QVERIFY(converter.prepare(spectral));
    QCOMPARE(countOfSpace(spectral, kQuvColorSpace_Lab), 1);
    QVERIFY(converter.prepare(spectral));
    QCOMPARE(countOfSpace(spectral, kQuvColorSpace_Lab), 1);
    Quvx::Patch empty;
    // A patch without measurements is not an error: there is nothing to convert and prepare()
    // returns true.
    QVERIFY(converter.prepare(empty));
    // The base class has no conversion of its own and reports false, even for a patch that already
    // holds L*a*b*.
    QVERIFY(!DetailDataMapper(false, 3).prepare(spectral));
}

void TestDetailDataMappers::reconvertRemakesLabOfOtherViewing_data()
{
    QTest::addColumn<bool>("withSpectrum");
    QTest::addColumn<int>("storedIlluminant");
    QTest::addColumn<int>("storedObserver");
    QTest::addColumn<bool>("remade");
    // The converter in the test is set to D65 and 10 degrees. The first row differs in both
    // settings and the second in the observer alone, which is enough for a new conversion. The
    // third already matches, and the last has no spectrum to convert from.
    QTest::newRow("spectrum, D50 2 degrees") << true << int(kQuvIlluminant_D50) << int(kQuvObserver_CIE1931_2deg) << true;
    QTest::newRow("spectrum, D65 2 degrees") << true << int(kQuvIlluminant_D65) << int(kQuvObserver_CIE1931_2deg) << true;
    QTest::newRow("spectrum, D65 10 degrees") << true << int(kQuvIlluminant_D65) << int(kQuvObserver_CIE1964_10deg)
                                              << false;
    QTest::newRow("L*a*b* alone, D50 2 degrees") << false << int(kQuvIlluminant_D50) << int(kQuvObserver_CIE1931_2deg)
                                                 << false;
}

// A converter set to D65 and 10 degrees remakes a stored L*a*b* value of
// other viewing from the patch's spectrum; one without a spectrum, or
// already of that viewing, stays as it is.
void TestDetailDataMappers::reconvertRemakesLabOfOtherViewing()
{
    QFETCH(bool, withSpectrum);
    QFETCH(int, storedIlluminant);
    QFETCH(int, storedObserver);
    QFETCH(bool, remade);
    Quvx::Patch patch = withSpectrum ? spectralPatch() : Quvx::Patch();
    Quvx::MeasuredColorValue* measured = nullptr;
    // measuredColor() needs an M2 entry to hand out. A patch without a spectrum gets one here,
    // with a placeholder L*a*b* value that the next lines replace by one of the row's viewing.
    if (!withSpectrum)
        QVERIFY(patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(20, 1, 2)));
    QVERIFY(patch.measuredColor(ILLUMINATION_M2, measured));
    // The pointer leads to the patch's own measurement, so this changes the patch. The numbers 20,
    // 1, 2 do not come from the spectrum, which makes a kept value easy to tell from a remade one.
    QVERIFY(measured->setColorValue(new Quvx::LabColorValue(20, 1, 2, storedIlluminant, storedObserver)));
    LabDataMapper converter(false, 3);
    QVERIFY(converter.setIlluminant(kQuvIlluminant_D65));
    QVERIFY(converter.setObserver(kQuvObserver_CIE1964_10deg));
    QCOMPARE(converter.reconvert(patch), remade);
    // A remade value takes the place of the old one. If it were added beside it, value() could go
    // on finding the outdated numbers.
    QCOMPARE(countOfSpace(patch, kQuvColorSpace_Lab), 1);
    Quvx::LabColorValue expected(20, 1, 2);
    // When nothing is remade, the expected value stays at 20, 1, 2. Otherwise the conversion
    // overwrites it with the spectrum's L*a*b* for D65 and 10 degrees.
    if (remade)
        QVERIFY(Quvx::SpectralColorValue(reddishSpectrum(), KOVA)
                    .convertTo(expected, kQuvIlluminant_D65, kQuvObserver_CIE1964_10deg));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(converter.value(k, patch), expected.coordinates().at(k));
}

void TestDetailDataMappers::converterRejectsOtherIlluminantsAndObservers()
{
    LabDataMapper converter(false, 3);
    QVERIFY(converter.setIlluminant(kQuvIlluminant_D65));
    const int before = mainLogText().size();
    // A refused setting returns false and leaves the earlier one in force: the illuminant stays
    // D65, set just above, and the observer stays at its initial 2 degrees.
    QVERIFY(!converter.setIlluminant(kQuvIlluminant_D55));
    QCOMPARE(converter.illuminant(), kQuvIlluminant_D65);
    QVERIFY(!converter.setObserver(2));
    QCOMPARE(converter.observer(), kQuvObserver_CIE1931_2deg);
    const QString log = mainLogText().mid(before);
    QVERIFY(log.contains(QStringLiteral("Illuminant type 2 is not supported.")));
    QVERIFY(log.contains(QStringLiteral("Observer angle 2 is not supported.")));
    // The base accepts anything.
    DetailDataMapper base(false, 3);
    // The restriction belongs to the L*a*b* converter; the same illuminant that it refused is
    // accepted here.
    QVERIFY(base.setIlluminant(kQuvIlluminant_D55));
}

void TestDetailDataMappers::setLabelsNeedsOneLabelPerColumn()
{
    DetailDataMapper mapper(true, 1, QStringList{QStringLiteral("old")});
    const int before = mainLogText().size();
    // Two labels for one column are refused as a whole, so the first is not taken over either.
    // Asking for a label past the last column gives an empty string.
    mapper.setLabels({QStringLiteral("a"), QStringLiteral("b")});
    QVERIFY(mainLogText().mid(before).contains(QStringLiteral("Must provide 1 labels to this data mapper.")));
    QCOMPARE(mapper.label(0), QStringLiteral("old"));
    QCOMPARE(mapper.label(1), QString());
    mapper.setLabels({QStringLiteral("new")});
    QCOMPARE(mapper.label(0), QStringLiteral("new"));
}

void TestDetailDataMappers::meanSkipsExcludedRowsStandardDeviationDoesNot()
{
    // The mean leaves out the row marked -999: (1 + 3) / 2 = 2 with a count of 2.
    auto model = column({1, -999, 3});
    MeanDataMapper mean(true, 1);
    int count = -1;
    QCOMPARE(mean.calculate(model.get(), 0, &count), 2.0);
    QCOMPARE(count, 2);
    StandardDeviationDataMapper deviation(true, 1);
    // calculate() does not work out the mean itself; the caller sets it first.
    deviation.mean = 2.0;
    int untouched = 7;
    // Here -999 counts like any other value: its distance from the mean 2 is 1001, and the squares
    // are divided by all three rows, giving about 577.93. The count argument is not written, so 7
    // survives.
    const double expected = std::sqrt((1.0 + 1001.0 * 1001.0 + 1.0) / 3.0);
    QVERIFY(std::fabs(deviation.calculate(model.get(), 0, &untouched) - expected) < 1e-9);
    QCOMPARE(untouched, 7);

    // With no row left to average the result is 0 with a count of 0, so only the count tells this
    // apart from a true mean of 0.
    auto excluded = column({-999, -999});
    QCOMPARE(mean.calculate(excluded.get(), 0, &count), 0.0);
    QCOMPARE(count, 0);
}

void TestDetailDataMappers::statisticsOfAnEmptyModel()
{
    auto model = column({});
    int count = -1;
    QCOMPARE(MeanDataMapper(true, 1).calculate(model.get(), 0, &count), 0.0);
    QCOMPARE(count, 0);
    // The deviation also accepts a null count pointer, and it gives 0 for no rows instead of
    // dividing by zero.
    QCOMPARE(StandardDeviationDataMapper(true, 1).calculate(model.get(), 0, nullptr), 0.0);
}

// Sharma, Wu and Dalal (2005), the CIEDE2000 test data.
void TestDetailDataMappers::ciede2000PublishedPairs_data()
{
    QTest::addColumn<Lab>("first");
    QTest::addColumn<Lab>("second");
    QTest::addColumn<double>("expected");
    // Many pairs sit at places where the formula branches. In pairs 9 to 12 the second b* grows
    // from 0.0009 to 0.0012; between 0.0010 and 0.0011 the hue difference passes 180 degrees, the
    // mean hue flips to the other side and the result jumps from 7.1792 to 7.2195. Pairs 7 and 8
    // are the same colours swapped and must give the same result.
    const struct
    {
        double l1, a1, b1, l2, a2, b2, de;
    } pairs[] = {
        {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
        {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
        {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
        {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
        {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
        {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
        {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
        {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
        {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
        {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
        {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
        {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
        {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
        {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
        {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
        {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
        {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
        {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
        {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
        {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
    };
    int number = 1;
    for (const auto& p : pairs)
        QTest::addRow("pair %d", number++) << Lab{p.l1, p.a1, p.b1} << Lab{p.l2, p.a2, p.b2} << p.de;
}

void TestDetailDataMappers::ciede2000PublishedPairs()
{
    QFETCH(Lab, first);
    QFETCH(Lab, second);
    QFETCH(double, expected);
    std::unique_ptr<QStandardItemModel> table(
        pairTable({{labPatch(first[0], first[1], first[2]), labPatch(second[0], second[1], second[2])}}));
    DeltaE2000DataMapper mapper(false, DetailColumnTitles::deltaE2000(), table.get());
    mapper.setDataAnalysisModel(m_analysis.get());
    // Without a size this mapper logs a message and returns 0, as
    // cacheNeedsSizeExceptForDeltaE76() shows.
    mapper.setSize(1);
    const double value = mapper.result(0, table.get(), false);
    // The expected values have four decimals, so the tolerance is half a unit of the last one.
    QVERIFY2(std::fabs(value - expected) < 0.00005, qPrintable(QString::number(value, 'f', 6)));
    // After result(), labA and labB hold the values of the row just computed. This checks that the
    // first cell went to A and the second to B, which a symmetric formula would not reveal.
    QCOMPARE(mapper.labA, first);
    QCOMPARE(mapper.labB, second);
}

void TestDetailDataMappers::formulasOnKnownPairs_data()
{
    QTest::addColumn<int>("formula"); // 1 CIE 1976, 4 CIE 1994, 3 CMC
    QTest::addColumn<Lab>("first");
    QTest::addColumn<Lab>("second");
    QTest::addColumn<double>("expected");
    // The lightness is equal here, so CIE 1976 is sqrt(3 * 3 + 4 * 4) = 5.
    QTest::newRow("76 3-4-5") << 1 << Lab{50, 0, 0} << Lab{50, 3, 4} << 5.0;
    QTest::newRow("76 equal") << 1 << Lab{50, 3, 4} << Lab{50, 3, 4} << 0.0;
    QTest::newRow("76 blue") << 1 << Lab{50, 2.6772, -79.7751} << Lab{50, 0, -82.7485} << 4.0011;
    // CIE 1994 weights chroma and hue by the chroma of the reference. For a neutral reference that
    // chroma is 0, the weights become 1 and the result equals the CIE 1976 one, 5.
    QTest::newRow("94 neutral reference") << 4 << Lab{50, 0, 0} << Lab{50, 3, 4} << 5.0;
    QTest::newRow("94 blue") << 4 << Lab{50, 2.6772, -79.7751} << Lab{50, 0, -82.7485} << 1.3950;
    QTest::newRow("94 green") << 4 << Lab{60.2574, -34.0099, 36.2677} << Lab{60.4626, -34.1751, 39.4387} << 1.3910;
    QTest::newRow("94 equal") << 4 << Lab{20, -5, 5} << Lab{20, -5, 5} << 0.0;
    QTest::newRow("CMC blue") << 3 << Lab{50, 2.6772, -79.7751} << Lab{50, 0, -82.7485} << 1.7387;
    QTest::newRow("CMC light grey") << 3 << Lab{90.8027, -2.0831, 1.4410} << Lab{91.1528, -1.6435, 0.0447} << 1.9010;
    QTest::newRow("CMC dark") << 3 << Lab{6.7747, -0.2908, -2.4247} << Lab{5.8714, -0.0985, -2.2286} << 1.8032;
    QTest::newRow("CMC equal") << 3 << Lab{70, 10, 10} << Lab{70, 10, 10} << 0.0;
}

void TestDetailDataMappers::formulasOnKnownPairs()
{
    QFETCH(int, formula);
    QFETCH(Lab, first);
    QFETCH(Lab, second);
    QFETCH(double, expected);
    std::unique_ptr<QStandardItemModel> table(
        pairTable({{labPatch(first[0], first[1], first[2]), labPatch(second[0], second[1], second[2])}}));
    std::unique_ptr<AbstractDeltaEDataMapper> mapper;
    if (formula == 1)
        mapper = std::make_unique<DeltaE76DataMapper>(false, DetailColumnTitles::deltaE76(), table.get());
    else if (formula == 4)
        mapper = std::make_unique<DeltaE94DataMapper>(false, DetailColumnTitles::deltaE94(), table.get());
    else
        mapper = std::make_unique<DeltaECMCDataMapper>(false, DetailColumnTitles::deltaECMC(), table.get());
    mapper->setDataAnalysisModel(m_analysis.get());
    mapper->setSize(1);
    QVERIFY(mapper->isRowValue());
    const double value = mapper->result(0, table.get(), false);
    QVERIFY2(std::fabs(value - expected) < 0.00005, qPrintable(QString::number(value, 'f', 6)));
}

void TestDetailDataMappers::deltaHOnKnownPairs_data()
{
    QTest::addColumn<Lab>("first");
    QTest::addColumn<Lab>("second");
    QTest::addColumn<double>("expected");
    // The hue difference is what remains of the squared difference after lightness and chroma are
    // taken out. From neutral to (3, 4) the a*b* distance and the chroma difference are both 5, so
    // 25 - 25 leaves 0.
    QTest::newRow("chroma only") << Lab{50, 0, 0} << Lab{50, 3, 4} << 0.0;
    QTest::newRow("equal") << Lab{50, 3, 4} << Lab{50, 3, 4} << 0.0;
    // Both colours have chroma 5, so the a*b* distance is hue alone: sqrt(1 + 1).
    QTest::newRow("hue only") << Lab{50, 3, 4} << Lab{50, 4, 3} << std::sqrt(2.0);
    // The lightness differs by 5 but must not count; at equal chroma the distance from b* 5 to -5
    // remains, which is 10.
    QTest::newRow("opposite hues") << Lab{40, 0, 5} << Lab{45, 0, -5} << 10.0;
}

void TestDetailDataMappers::deltaHOnKnownPairs()
{
    QFETCH(Lab, first);
    QFETCH(Lab, second);
    QFETCH(double, expected);
    std::unique_ptr<QStandardItemModel> table(
        pairTable({{labPatch(first[0], first[1], first[2]), labPatch(second[0], second[1], second[2])}}));
    DeltaHDataMapper deltaH(false, table.get());
    deltaH.setDataAnalysisModel(m_analysis.get());
    QCOMPARE(deltaH.dataAnalysisModel(), m_analysis.get());
    QCOMPARE(deltaH.label(0), QString());
    // No setSize() comes before this call; this mapper delivers its value without it.
    const double value = deltaH.result(0, table.get(), false);
    QVERIFY2(std::fabs(value - expected) < 1e-6, qPrintable(QString::number(value, 'f', 6)));
}

void TestDetailDataMappers::cacheNeedsSizeExceptForDeltaE76()
{
    std::unique_ptr<QStandardItemModel> table(pairTable({{labPatch(50, 0, 0), labPatch(50, 3, 4)}}));
    DeltaE2000DataMapper de2000(false, DetailColumnTitles::deltaE2000(), table.get());
    de2000.setDataAnalysisModel(m_analysis.get());
    const int before = mainLogText().size();
    // The real difference of this row is not 0, so the 0.0 shows that nothing was computed. The
    // log is the only sign of the forgotten call.
    QCOMPARE(de2000.result(0, table.get(), false), 0.0);
    QVERIFY(mainLogText().mid(before).contains(QStringLiteral("DeltaE2000DataMapper::result(row=0): need to setSize().")));

    DeltaE76DataMapper de76(false, DetailColumnTitles::deltaE76(), table.get());
    de76.setDataAnalysisModel(m_analysis.get());
    // The CIE 1976 mapper makes room for the row by itself, and one cached row is the outcome.
    QCOMPARE(de76.result(0, table.get(), false), 5.0);
    QCOMPARE(de76.cachedRows(), 1);
}

void TestDetailDataMappers::cachedRowsStayUntilCleared()
{
    std::unique_ptr<QStandardItemModel> table(pairTable({{labPatch(50, 0, 0), labPatch(50, 3, 4)}}));
    DeltaE94DataMapper mapper(false, DetailColumnTitles::deltaE94(), table.get());
    mapper.setDataAnalysisModel(m_analysis.get());
    mapper.setSize(1);
    QCOMPARE(mapper.result(0, table.get(), false), 5.0);
    // The second colour moves to (6, 8), a difference of sqrt(36 + 64) = 10 from neutral. The
    // mapper doesn't notice the change and keeps returning the cached 5, so code that edits
    // patches has to call clearResults().
    table->item(0, 1)->setData(QVariant::fromValue(labPatch(50, 6, 8)), DetailTable::PatchRole);
    QCOMPARE(mapper.result(0, table.get(), false), 5.0);
    mapper.setSize(2); // a grown cache keeps its rows
    QCOMPARE(mapper.result(0, table.get(), false), 5.0);
    mapper.clearResults();
    // Clearing forgets the values but keeps the size of 2, so no further setSize() is needed
    // before the next result.
    QCOMPARE(mapper.cachedRows(), 2);
    QCOMPARE(mapper.result(0, table.get(), false), 10.0);

    // A row without its two cells is not computed.
    const int before = mainLogText().size();
    // The table has one row, so row 1 fits the cache but has no cells. The failure is logged
    // twice, by getLabs() and by result(), and 0.0 is returned.
    QCOMPARE(mapper.result(1, table.get(), false), 0.0);
    const QString log = mainLogText().mid(before);
    QVERIFY(log.contains(QStringLiteral("AbstractDeltaEDataMapper::getLabs(row=1): index is invalid.")));
    QVERIFY(log.contains(QStringLiteral("DeltaE94DataMapper::result(row=1): getLabs failed.")));
}

void TestDetailDataMappers::withoutDataAnalysisModelLabsStayZero()
{
    std::unique_ptr<QStandardItemModel> table(
        pairTable({{labPatch(50, 0, 0), labPatch(50, 3, 4)}, {labPatch(60, 0, 0), labPatch(60, 1, 1)}}));
    DeltaE76DataMapper mapper(false, DetailColumnTitles::deltaE76(), table.get());
    const int before = mainLogText().size();
    // With both L*a*b* values left at zero the difference is 0, although the rows differ by 5 and
    // by sqrt(2).
    QCOMPARE(mapper.result(0, table.get(), false), 0.0);
    QCOMPARE(mapper.result(1, table.get(), false), 0.0);
    // One message per row: the first failure doesn't silence the second.
    QCOMPARE(mainLogText().mid(before).count(QStringLiteral("DataAnalysisModel is not set; Labs not retrieved.")), 2);
}

void TestDetailDataMappers::spectralDataSetsUseTheirConvertersSettings()
{
    Quvx::SpectralColorValue spectrum(reddishSpectrum(), KOVA);
    Quvx::LabColorValue d65;
    QVERIFY(spectrum.convertTo(d65, kQuvIlluminant_D65, kQuvObserver_CIE1964_10deg));
    // A model of its own, because the converter settings changed below would otherwise stay in the
    // shared one.
    DataAnalysisModel analysis(nullptr, nullptr, nullptr, nullptr);
    // Converter 2 serves the second patch of a row and converter 1 the first. Their settings are
    // independent, so the two columns can be read under different viewing or measurement
    // conditions.
    QVERIFY(analysis.getLabConverter(2).setIlluminant(kQuvIlluminant_D65));
    QVERIFY(analysis.getLabConverter(2).setObserver(kQuvObserver_CIE1964_10deg));
    analysis.getLabConverter(1).setMeasurementCondition(ILLUMINATION_M0);
    std::unique_ptr<QStandardItemModel> table(
        pairTable({{labPatch(50, 0, 0), spectralPatch()}, {spectralPatch(ILLUMINATION_M0), labPatch(50, 0, 0)}}));
    DeltaE76DataMapper mapper(false, DetailColumnTitles::deltaE76(), table.get());
    mapper.setDataAnalysisModel(&analysis);
    mapper.result(0, table.get(), false);
    // A is read under M0, which its first patch lacks: A's L*a*b* stays as it was.
    QCOMPARE(mapper.labA, Lab({0.0, 0.0, 0.0}));
    // The second patch has only a spectrum, so its L*a*b* must come from converter 2 with D65 and
    // 10 degrees.
    QCOMPARE(mapper.labB, d65.coordinates().mid(0, 3));
    mapper.result(1, table.get(), false);
    Quvx::LabColorValue d50;
    QVERIFY(spectrum.convertTo(d50, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
    // In row 1 the first patch does have M0. Converter 1 got a new condition but no new viewing,
    // so its spectrum is converted for D50 and 2 degrees.
    QCOMPARE(mapper.labA, d50.coordinates().mid(0, 3));
}

void TestDetailDataMappers::japanColorAveragesDuplicates()
{
    // Rows 4 and 11 print the same CMYK target (sample ids 5 and 12).
    QVector<QPair<Quvx::Patch, Quvx::Patch>> rows;
    for (int row = 0; row < 12; ++row) {
        Quvx::Patch a = labPatch(50, 0, 0);
        // The first colour is the same neutral in each row, so a row's difference is simply this
        // b*: 2 in row 4, 4 in row 11 and 1 elsewhere.
        Quvx::Patch b = labPatch(50, 0, row == 4 ? 2.0 : row == 11 ? 4.0 : 1.0);
        // The other rows get their row number as cyan, which keeps their targets distinct and
        // leaves rows 4 and 11 as the sole duplicates.
        const QVector<double> cmyk = row == 4 || row == 11 ? QVector<double>{10, 20, 30, 0}
                                                           : QVector<double>{double(row), 0, 0, 0};
        setCmykTarget(a, cmyk, row + 1);
        setCmykTarget(b, cmyk, row + 1);
        rows << qMakePair(a, b);
    }
    std::unique_ptr<QStandardItemModel> table(pairTable(rows));
    JapanColorDataMapper mapper(false, DetailColumnTitles::japanColor76(), table.get());
    mapper.setDataAnalysisModel(m_analysis.get());
    mapper.reset(3);
    mapper.setSelection(table.get(), 6);
    // The earlier row of the pair carries the average, (2 + 4) / 2 = 3. The later row is marked as
    // excluded, and partners leads from it back to row 4.
    QCOMPARE(mapper.result(4, table.get(), false), 3.0);
    QCOMPARE(mapper.result(11, table.get(), false), DetailDataMapper::ExcludedRow);
    QCOMPARE(mapper.partners.value(11), 4);
    QCOMPARE(mapper.result(0, table.get(), false), 1.0);

    // The column's mean counts the pair once.
    auto values = std::make_unique<QStandardItemModel>(0, 1);
    for (int row = 0; row < 12; ++row) {
        auto* item = new QStandardItem;
        item->setData(mapper.result(row, table.get(), false), Qt::DisplayRole);
        values->appendRow(item);
    }
    int count = 0;
    // Ten rows of 1 and the averaged 3 give 13 / 11, about 1.18. Row 11 drops out because the mean
    // skips the excluded marker, so a printed duplicate doesn't weigh twice.
    QCOMPARE(MeanDataMapper(true, 1).calculate(values.get(), 0, &count), (10 * 1.0 + 3.0) / 11);
    QCOMPARE(count, 11);

    // A selection of the proof wedge's full size never pairs.
    mapper.reset(3);
    mapper.setSelection(table.get(), 6);
    // The count is written directly, after setSelection(), so no table of that length has to be
    // built. Row 11 now reports its own difference of 4.
    mapper.selectionRowCount = 1617;
    QCOMPARE(mapper.result(11, table.get(), false), 4.0);
}

void TestDetailDataMappers::japanColorGreyBalanceUsesABOnly()
{
    std::unique_ptr<QStandardItemModel> table(pairTable({{labPatch(50, 0, 0), labPatch(50, 3, 4)},
                                                         {labPatch(40, 0, 0), labPatch(50, 3, 4)}}));
    JapanColorDataMapper mapper(false, DetailColumnTitles::japanColor76(), table.get());
    mapper.setDataAnalysisModel(m_analysis.get());
    mapper.reset(18);
    mapper.setSelection(table.get(), 7);
    QCOMPARE(mapper.result(0, table.get(), false), 5.0);
    // The rows have equal a*b* values, but the second also differs by 10 in lightness. With
    // lightness included it would give sqrt(100 + 25), about 11.18.
    QCOMPARE(mapper.result(1, table.get(), false), 5.0);
    // The Japan Color ΔH: the row's ΔE less its lightness and chroma differences.
    mapper.reset(3);
    mapper.setSelection(table.get(), 6);
    // The last argument asks for ΔH instead of ΔE. Here ΔE is 5, lightness is equal and the chroma
    // differs by 5, so 25 - 0 - 25 leaves 0.
    QCOMPARE(mapper.result(0, table.get(), true), 0.0);
}

void TestDetailDataMappers::japanColorSingleRowSelectionFindsNoPartner()
{
    Quvx::Patch a = labPatch(50, 0, 0);
    Quvx::Patch b = labPatch(50, 3, 4);
    setCmykTarget(a, {0, 0, 0, 0}, 1);
    setCmykTarget(b, {0, 0, 0, 0}, 1);
    // The copy keeps the CMYK target and changes the sample id, so the table holds two rows that
    // would qualify as duplicates.
    Quvx::Patch a2 = a;
    a2.location.sampleId = 2;
    std::unique_ptr<QStandardItemModel> table(pairTable({{a, b}, {a2, b}}));
    std::unique_ptr<QStandardItemModel> single(pairTable({{a2, b}}));
    JapanColorDataMapper mapper(false, DetailColumnTitles::japanColor76(), table.get());
    mapper.setDataAnalysisModel(m_analysis.get());
    mapper.reset(3);
    // The selection holds one row while results are read from the full table. Partners are sought
    // among the selected rows, so none is found.
    mapper.setSelection(single.get(), 6);
    QCOMPARE(mapper.result(0, table.get(), false), 5.0);
    // This is the decisive check: both rows have the same colours, so the average would be 5 as
    // well and the result alone couldn't show whether they were paired.
    QVERIFY(mapper.partners.isEmpty());
}

void TestDetailDataMappers::japanColorLabelOverride()
{
    // Labels need neither a table nor a DataAnalysisModel, so a null model is enough here.
    JapanColorDataMapper mapper(false, DetailColumnTitles::japanColor76(), nullptr);
    QCOMPARE(mapper.label(0), QStringLiteral("Japan Color (DeltaE 76)"));
    mapper.labelOverride = DetailColumnTitles::japanColor2000();
    QCOMPARE(mapper.label(0), QStringLiteral("Japan Color (DeltaE 2000)"));
    // The override replaces the title alone; the formula setting keeps its value.
    QCOMPARE(mapper.deltaEType, 6);
}

// The .moc file has to be included after the class, because a Q_OBJECT class declared in a source
// file gets its meta-object code from there. Without it the test would not link.
PALIMOR_TEST_GUILESS_MAIN(TestDetailDataMappers)
#include "tst_DetailDataMappers.moc"
