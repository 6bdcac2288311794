/*
 * Calculates the color difference of each table row for the delta E and delta H columns and caches
 * the results. A calculation reads the row's patches from columns 0 and 1, puts their Lab values
 * into the shared members labA and labB and lets the SDK engine compute the difference. The Japan
 * Color mapper also averages a row with another patch of the same CMYK target, and the delta H
 * mapper takes lightness and chroma differences off delta E 76. The DataAnalysisModel supplies the
 * measurement condition of each column, so it has to be set before results are requested.
 */
#include "DeltaEDataMappers.h"

#include "DataAnalysisModel.h"
#include "DetailTableRoles.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "QuartzelSDKWrapper.h"
#include "SpectralColorValue.h"

#include <QAbstractItemModel>

#include <cmath>
#include <iterator>
#include <memory>

namespace DeltaEDataMapperRows {

// Gives column 1 minus column 0, each side read under its own column's condition: lightness 60
// against 62 gives +2. On false both outputs keep the values the caller gave them, and
// DeltaHDataMapper relies on that for its zeros.
bool lchDifferences(int row, QAbstractItemModel* table, DataAnalysisModel* analysis, double& deltaL, double& deltaC)
{
    if (!table || !analysis)
        return false;
    const QModelIndex indexA = table->index(row, 0);
    const QModelIndex indexB = table->index(row, 1);
    if (!indexA.isValid() || !indexB.isValid())
        return false;
    const Quvx::Patch patchA = indexA.data(DetailTable::PatchRole).value<Quvx::Patch>();
    const Quvx::Patch patchB = indexB.data(DetailTable::PatchRole).value<Quvx::Patch>();
    LchDataMapper lchA(true, 3);
    lchA.setMeasurementCondition(analysis->columnConverter(0).measurementCondition());
    LchDataMapper lchB(true, 3);
    lchB.setMeasurementCondition(analysis->columnConverter(1).measurementCondition());
    deltaL = lchB.value(0, patchB) - lchA.value(0, patchA);
    deltaC = lchB.value(1, patchB) - lchA.value(1, patchA);
    return true;
}

} // namespace DeltaEDataMapperRows

namespace {

// What sets the formula mappers apart: the name in their log lines, whether
// an empty cache is sized from the table or refused, and whether a failed
// difference is cached as 0.
struct FormulaRules
{
    const char* logName;
    bool sizesEmptyCache;
    bool cachesFailure;
};

// In the order of DeltaEFormula.
const FormulaRules Rules[] = {
    {"DeltaEABDataMapper", true, false},
    {"DeltaE94DataMapper", false, false},
    {"DeltaE2000DataMapper", false, true},
    {"DeltaECMCDataMapper", false, false},
};
// The table is indexed with the enum's value, so a formula without an entry would read past its
// end. The check holds only while CMC is the last value of the enum.
static_assert(std::size(Rules) == static_cast<std::size_t>(DeltaEFormula::CMC) + 1, "one entry a formula");

// All weighting factors are passed as 1.0. The output counts only when the function returns true;
// a value outside the enum ends in false like a failed calculation.
bool engineDifference(DeltaEFormula formula, const QVector<double>& labA, const QVector<double>& labB, double& value)
{
    QuartzelSDKWrapper* engine = QuartzelSDKWrapper::instance();
    switch (formula) {
    case DeltaEFormula::CIE76:
        return engine->deltaE76(labA, labB, value);
    case DeltaEFormula::CIE94:
        return engine->deltaE94(1.0, 1.0, 1.0, labA, labB, value);
    case DeltaEFormula::CIEDE2000:
        return engine->deltaE2000(1.0, 1.0, 1.0, labA, labB, value);
    case DeltaEFormula::CMC:
        return engine->deltaECMC(1.0, 1.0, labA, labB, value);
    }
    return false;
}

// The formulas share formulaResult, so the name from the rules is what tells their log lines
// apart.
void logResult(const FormulaRules& rules, int row, const QString& text)
{
    Logger::mainLog()->error(LOG_LOCATION, QLatin1String(rules.logName)
                                               + QStringLiteral("::result(row=%1): ").arg(row) + text);
}

} // namespace

AbstractDeltaEDataMapper::AbstractDeltaEDataMapper(bool visible, const QString& label, QAbstractItemModel* table)
    : DetailDataMapper(visible, 1, table)
{
    setLabels({label});
    setRowValue(true);
}

// Rows that remain keep their cached values, so a table with new content but the same number of
// rows also needs clearResults. A negative count gives an empty cache.
void AbstractDeltaEDataMapper::setSize(int rows)
{
    results.resize(qMax(0, rows));
}

// Drops the values but keeps the size, so that formulas which refuse an empty cache go on working
// without another setSize.
void AbstractDeltaEDataMapper::clearResults()
{
    for (ResultEntry& entry : results)
        entry = ResultEntry();
}

// The values land in the members labA and labB, so a second call overwrites the first;
// JapanColorDataMapper::result copies them before it reads a partner row.
bool AbstractDeltaEDataMapper::getLabs(int row, QAbstractItemModel* table)
{
    if (!table)
        return false;
    const QModelIndex indexA = table->index(row, 0);
    const QModelIndex indexB = table->index(row, 1);
    if (!indexA.isValid() || !indexB.isValid()) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("AbstractDeltaEDataMapper::getLabs(row=%1): index is invalid.").arg(row));
        return false;
    }
    const Quvx::Patch patchA = indexA.data(DetailTable::PatchRole).value<Quvx::Patch>();
    const Quvx::Patch patchB = indexB.data(DetailTable::PatchRole).value<Quvx::Patch>();
    DataAnalysisModel* analysis = dataAnalysisModel();
    if (!analysis) {
        Logger::mainLog()->error(
            LOG_LOCATION,
            QStringLiteral("AbstractDeltaEDataMapper::getLabs(): DataAnalysisModel is not set; Labs not retrieved."));
        return true;
    }
    getLabData(patchA, &analysis->columnConverter(0), labA);
    getLabData(patchB, &analysis->columnConverter(1), labB);
    return true;
}

// Prefers a Lab value stored with the measurement; otherwise it converts the spectrum with the
// converter's illuminant and observer.
void AbstractDeltaEDataMapper::getLabData(const Quvx::Patch& patch, DetailDataMapper* converter, QVector<double>& lab)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!converter || !patch.measuredColor(converter->measurementCondition(), measured))
        return;
    Quvx::ColorValue* stored = nullptr;
    if (measured->color().colorValue(kQuvColorSpace_Lab, stored) && stored->coordinates().size() >= 3) {
        lab = stored->coordinates().mid(0, 3);
        return;
    }
    Quvx::ColorValue* spectral = nullptr;
    Quvx::SpectralColorValue* spectrum = nullptr;
    auto converted = std::make_unique<Quvx::LabColorValue>();
    // The order matters, as each step uses the pointer that the one before it filled. When a step
    // fails, the unique_ptr frees the unused Lab object.
    if (!measured->color().colorValue(kQuvColorSpace_Spectral, spectral) || !spectral->toSpectral(spectrum)
        || !spectrum->convertTo(*converted, converter->illuminant(), converter->observer())) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("AbstractDeltaEDataMapper::getLabData(): spectral-to-lab conversion failed."));
        return;
    }
    lab = converted->coordinates().mid(0, 3);
    // The converted value is handed to the measurement, so that a later call can find it as stored
    // Lab instead of converting again. If the measurement refuses it, it still belongs to this
    // function and is deleted.
    Quvx::LabColorValue* kept = converted.release();
    if (!measured->addColorValue(kept))
        delete kept;
}

// Common path of the formula mappers: look in the cache, fetch the Labs, ask the engine, store. A
// returned 0.0 can mean equal colors or a failure; apart from a row outside the cache, the
// failures are logged.
double AbstractDeltaEDataMapper::formulaResult(int row, QAbstractItemModel* table, DeltaEFormula formula)
{
    const FormulaRules& rules = Rules[static_cast<int>(formula)];
    if (results.isEmpty()) {
        if (!rules.sizesEmptyCache) {
            logResult(rules, row, QStringLiteral("need to setSize()."));
            return 0.0;
        }
        // A table without rows leaves the cache empty, and the range check below then answers 0.0.
        setSize(table ? table->rowCount() : 0);
    }
    // Rows beyond the cache are not the table's.
    if (row < 0 || row >= results.size())
        return 0.0;
    if (results.at(row).computed)
        return results.at(row).value;
    if (!getLabs(row, table)) {
        logResult(rules, row, QStringLiteral("getLabs failed."));
        return 0.0;
    }
    double value = 0.0;
    if (!engineDifference(formula, labA, labB, value)) {
        logResult(rules, row, QStringLiteral("deltaE failed."));
        // Where the rule is set, a failed row is neither calculated nor logged again until the
        // cache is cleared; with the other formulas each call tries anew.
        if (rules.cachesFailure)
            results[row] = {true, 0.0};
        return 0.0;
    }
    results[row] = {true, value};
    return value;
}

// The mapper last given to replaceInstance, which owns it; null when there is none.
JapanColorDataMapper* JapanColorDataMapper::s_instance = nullptr;

JapanColorDataMapper::JapanColorDataMapper(bool visible, const QString& label, QAbstractItemModel* table)
    : AbstractDeltaEDataMapper(visible, label, table)
{
}

JapanColorDataMapper::~JapanColorDataMapper()
{
    // Keeps the static pointer from dangling when the instance is deleted elsewhere; other mappers
    // leave it alone.
    if (s_instance == this)
        s_instance = nullptr;
}

void JapanColorDataMapper::replaceInstance(JapanColorDataMapper* mapper)
{
    // Without this test, passing the current instance again would delete it and then store the
    // dead pointer.
    if (s_instance == mapper)
        return;
    delete s_instance;
    s_instance = mapper;
}

// A set override replaces the label of every column; emptying it brings the normal one back.
const QString& JapanColorDataMapper::label(int column) const
{
    return labelOverride.isEmpty() ? AbstractDeltaEDataMapper::label(column) : labelOverride;
}

void JapanColorDataMapper::setDataAnalysisModel(DataAnalysisModel* analysis)
{
    AbstractDeltaEDataMapper::setDataAnalysisModel(analysis);
    // The pairs were found in the previous data and could join unrelated rows in the new.
    partners.clear();
}

// Empties the cache altogether, so the next result call sizes it from its table, and goes back to
// type 6, the delta E 76 branch of result.
void JapanColorDataMapper::reset(int newStatistic)
{
    results.clear();
    partners.clear();
    statistic = newStatistic;
    deltaEType = 6;
}

// The row count is copied, not followed: after rows are added or removed, this has to be called
// again.
void JapanColorDataMapper::setSelection(QAbstractItemModel* selection, int type)
{
    model = selection;
    selectionRowCount = selection ? selection->rowCount() : 0;
    deltaEType = type;
}

// An invalid index and a patch without a CMYK target both give an empty list, which findPartner
// takes as nothing to pair.
QVector<double> JapanColorDataMapper::targetCoordinates(int row, QAbstractItemModel* source) const
{
    const QModelIndex index = source ? source->index(row, 0) : QModelIndex();
    if (!index.isValid()) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("AbstractDeltaEDataMapper::getLabs(row=%1): index is invalid.").arg(row));
        return {};
    }
    const Quvx::Patch patch = index.data(DetailTable::PatchRole).value<Quvx::Patch>();
    Quvx::ColorValue* target = nullptr;
    return patch.targetColor(kQuvColorSpace_CMYK, target) ? target->coordinates() : QVector<double>();
}

// Finds another patch in the selection with exactly the same CMYK target and returns its table
// row, taken as the sample ID minus 1; 0 means no partner.
int JapanColorDataMapper::findPartner(int row, QAbstractItemModel* table)
{
    const auto known = partners.constFind(row);
    if (known != partners.constEnd())
        return known.value();
    // Without a CMYK target there is nothing to pair.
    const QVector<double> target = targetCoordinates(row, table);
    if (selectionRowCount < 2 || target.isEmpty() || !model)
        return 0;
    // The row's own patch can turn up in the selection with the same target, and its ID tells it
    // from a real partner.
    const int ownId = table->index(row, 0).data(DetailTable::PatchRole).value<Quvx::Patch>().location.sampleId;
    for (int i = 1; i < selectionRowCount; ++i) {
        // Equal lists never match a NaN, as the values compare unequal.
        if (targetCoordinates(i, model) != target)
            continue;
        const int id = model->index(i, 0).data(DetailTable::PatchRole).value<Quvx::Patch>().location.sampleId;
        if (id != ownId) {
            // The pair is stored from the partner's side. If row 4 finds sample 11, the entry is
            // 10 to 4, so a later call for row 10 gets 4 without a search.
            partners.insert(id - 1, row);
            return id - 1;
        }
    }
    return 0;
}

double JapanColorDataMapper::result(int row, QAbstractItemModel* table, bool deltaH)
{
    if (results.isEmpty())
        setSize(table ? table->rowCount() : 0);
    if (row < 0 || row >= results.size())
        return 0.0;
    if (results.at(row).computed)
        return results.at(row).value;
    if (!getLabs(row, table))
        return 0.0;
    // Copies, because reading the partner row below overwrites labA and labB.
    const QVector<double> a = labA;
    const QVector<double> b = labB;
    int partner = 0;
    // Selections of exactly these two sizes are evaluated without pairing.
    if (selectionRowCount != 1617 && selectionRowCount != 1674)
        partner = findPartner(row, table);
    if (partner > 0) {
        if (!getLabs(partner, table))
            return 0.0;
        for (int i = 0; i < 3; ++i) {
            // The Labs are averaged before the difference is taken, not the differences
            // afterwards: lightness 50 and 52 enter the formula as 51.
            labA[i] = (a.at(i) + labA.at(i)) / 2.0;
            labB[i] = (b.at(i) + labB.at(i)) / 2.0;
        }
    }
    double value = 0.0;
    QuartzelSDKWrapper* engine = QuartzelSDKWrapper::instance();
    // Type 7 takes delta E 2000, or with statistic 18 the plain distance in a and b: differences
    // of 3 and 4 give 5. Type 6 takes delta E 76, and any other type leaves 0.
    if (deltaEType == 7) {
        if (statistic == 18) {
            const double da = labA.at(1) - labB.at(1);
            const double db = labA.at(2) - labB.at(2);
            const double sum = da * da + db * db;
            value = sum > 0.0 ? std::sqrt(sum) : 0.0;
        } else if (!engine->deltaE2000(1.0, 1.0, 1.0, labA, labB, value)) {
            return 0.0;
        }
    } else if (deltaEType == 6) {
        if (!engine->deltaE76(labA, labB, value))
            return 0.0;
    }
    if (deltaH) {
        const double deltaE = value;
        double deltaL = 0.0;
        double deltaC = 0.0;
        if (!DeltaEDataMapperRows::lchDifferences(row, table, dataAnalysisModel(), deltaL, deltaC)) {
            value = ExcludedRow;
        } else {
            double partnerL = 0.0;
            double partnerC = 0.0;
            // The partner's differences are averaged in as well, to match the averaged Labs; if
            // they cannot be read, the row's own values stand.
            if (partner != 0
                && DeltaEDataMapperRows::lchDifferences(partner, table, dataAnalysisModel(), partnerL, partnerC)) {
                deltaL = (deltaL + partnerL) / 2.0;
                deltaC = (deltaC + partnerC) / 2.0;
            }
            // What lightness and chroma leave of delta E is the hue part: for 5, 3 and 0 it is the
            // root of 25 - 9 - 0, so 4. A negative remainder counts as 0.
            const double radicand = deltaE * deltaE - deltaL * deltaL - deltaC * deltaC;
            value = radicand >= 0.0 ? std::sqrt(radicand) : 0.0;
        }
    }
    // A pair shows its value once, in the lower row: of rows 4 and 10, row 4 keeps the average and
    // row 10 is marked as excluded.
    if (partner != 0 && partner < row) {
        results[row] = {true, ExcludedRow};
        return ExcludedRow;
    }
    results[row] = {true, value};
    return value;
}

// The inner delta E 76 mapper is created hidden, belongs to this object and supplies the delta E
// that result starts from.
DeltaHDataMapper::DeltaHDataMapper(bool visible, QAbstractItemModel* table)
    : DetailDataMapper(visible, 1, table)
    , deltaE76(new DeltaE76DataMapper(false, QStringLiteral("DeltaE76"), table))
{
    setRowValue(true);
}

DeltaHDataMapper::~DeltaHDataMapper()
{
    delete deltaE76;
}

void DeltaHDataMapper::setDataAnalysisModel(DataAnalysisModel* analysis)
{
    // Only the inner mapper holds the analysis model, and the getter reads it back from there, so
    // the two cannot work with different models.
    deltaE76->setDataAnalysisModel(analysis);
}

DataAnalysisModel* DeltaHDataMapper::dataAnalysisModel() const
{
    return deltaE76->dataAnalysisModel();
}

// The last argument is ignored, as this mapper gives delta H in any case.
double DeltaHDataMapper::result(int row, QAbstractItemModel* table, bool)
{
    if (results.isEmpty())
        results.resize(table ? table->rowCount() : 0);
    if (row < 0 || row >= results.size())
        return 0.0;
    if (results.at(row).computed)
        return results.at(row).value;
    const QString prefix = QStringLiteral("DeltaHDataMapper::result(row=%1): ").arg(row);
    Quvx::Patch patch;
    // Only the presence of a patch in both columns matters here; the values are read again further
    // down.
    if (!getPatchInfo(row, 0, patch)) {
        Logger::mainLog()->error(LOG_LOCATION, prefix + QStringLiteral("no Patch at col=0"));
        return 0.0;
    }
    if (!getPatchInfo(row, 1, patch)) {
        Logger::mainLog()->error(LOG_LOCATION, prefix + QStringLiteral("no Patch at col=1"));
        return 0.0;
    }
    const double deltaE = deltaE76->result(row, table, false);
    double deltaL = 0.0;
    double deltaC = 0.0;
    // Without a data-analysis model only ΔE is known: ΔL and ΔC count as 0.
    DeltaEDataMapperRows::lchDifferences(row, table, dataAnalysisModel(), deltaL, deltaC);
    // With delta E 6, delta L 3 and delta C 4 this is 36 - 9 - 16 = 11, and the result about 3.32.
    const double radicand = deltaE * deltaE - deltaL * deltaL - deltaC * deltaC;
    double value = 0.0;
    if (radicand >= 0.0) {
        value = std::sqrt(radicand);
    } else {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("DeltaH calculation not valid: row = %1, DeltaE(76)=%2, DeltaL=%3, "
                                                "DeltaC=%4, total=%5.")
                                     .arg(row)
                                     .arg(deltaE)
                                     .arg(deltaL)
                                     .arg(deltaC)
                                     .arg(radicand));
    }
    // A negative remainder is cached as 0 as well, so its log line appears once for a row and not
    // at each repaint.
    results[row] = {true, value};
    return value;
}
