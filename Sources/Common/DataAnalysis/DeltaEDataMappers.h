#pragma once

#include "DetailDataMapper.h"

#include <QMap>
#include <QVector>

// The formulas of the row mappers; each is one engine call (CIE 1976;
// CIE 1994 with weights 1, 1, 1; CIEDE2000 with kL = kC = kH = 1; CMC(l:c)
// with l = c = 1) with its log name and cache rules, tabled in the source.
enum class DeltaEFormula { CIE76, CIE94, CIEDE2000, CMC };

// Row-value mappers: one number per detail-table row from the patch of data
// set A (column 0) and the patch of data set B (column 1). The L*a*b* values
// come from the data-analysis model's Lab converters; each row's result is
// cached until the cache is cleared.
class AbstractDeltaEDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    AbstractDeltaEDataMapper(bool visible, const QString& label, QAbstractItemModel* table);

    double result(int row, QAbstractItemModel* table, bool deltaH) override = 0;
    // Fills labA and labB from the row's two patches.
    virtual bool getLabs(int row, QAbstractItemModel* table);

    // Resizes the cache; entries already there keep their state.
    void setSize(int rows);
    // Marks every cached row not computed.
    void clearResults();
    int cachedRows() const { return results.size(); }

    // L*, a*, b* of the patch's measured value under the converter's
    // condition; a spectrum is converted under the converter's illuminant
    // and observer and the result added to the patch. lab is left as it
    // was when there is nothing to read.
    static void getLabData(const Quvx::Patch& patch, DetailDataMapper* converter, QVector<double>& lab);

    QVector<double> labA{0.0, 0.0, 0.0};
    QVector<double> labB{0.0, 0.0, 0.0};

protected:
    struct ResultEntry
    {
        bool computed = false;
        double value = 0.0;
    };

    // The shared road of the formula mappers: cache, L*a*b* pair, difference.
    double formulaResult(int row, QAbstractItemModel* table, DeltaEFormula formula);

    QVector<ResultEntry> results;
};

// A row mapper of one formula: the shared road of formulaResult.
template <DeltaEFormula Formula>
class DeltaEFormulaDataMapper : public AbstractDeltaEDataMapper
{
public:
    using AbstractDeltaEDataMapper::AbstractDeltaEDataMapper;
    double result(int row, QAbstractItemModel* table, bool) override { return formulaResult(row, table, Formula); }
};

using DeltaE76DataMapper = DeltaEFormulaDataMapper<DeltaEFormula::CIE76>;
using DeltaE94DataMapper = DeltaEFormulaDataMapper<DeltaEFormula::CIE94>;
using DeltaE2000DataMapper = DeltaEFormulaDataMapper<DeltaEFormula::CIEDE2000>;
using DeltaECMCDataMapper = DeltaEFormulaDataMapper<DeltaEFormula::CMC>;

// The Japan Color rules: a patch printed twice on the wedge (same CMYK
// target, another sample id) is judged once, on the mean of both, and the
// later row of the pair gives -999. Formula 6 is CIE 1976, 7 CIEDE2000;
// the grey-balance statistic (18) takes the a*b* distance only.
// The program keeps one instance at a time, the detail table's.
class JapanColorDataMapper : public AbstractDeltaEDataMapper
{
    Q_OBJECT
public:
    JapanColorDataMapper(bool visible, const QString& label, QAbstractItemModel* table);
    ~JapanColorDataMapper() override;

    // Null until a detail table made one.
    static JapanColorDataMapper* instance() { return s_instance; }
    // Makes the mapper the program's instance, deleting the previous one.
    static void replaceInstance(JapanColorDataMapper* mapper);

    double result(int row, QAbstractItemModel* table, bool deltaH) override;
    const QString& label(int column) const override;
    void setDataAnalysisModel(DataAnalysisModel* model) override;

    void reset(int statistic);
    // The statistic's filtered patches, among which partners are looked for.
    void setSelection(QAbstractItemModel* selection, int deltaEType);

    QMap<int, int> partners;
    int selectionRowCount = 0;
    int statistic = 0;
    int deltaEType = 6;
    QString labelOverride;

private:
    int findPartner(int row, QAbstractItemModel* table);
    QVector<double> targetCoordinates(int row, QAbstractItemModel* source) const;

    static JapanColorDataMapper* s_instance;
};

// The hue difference ΔH from ΔE 1976 and the lightness and chroma differences.
class DeltaHDataMapper : public DetailDataMapper
{
    Q_OBJECT
public:
    DeltaHDataMapper(bool visible, QAbstractItemModel* table);
    ~DeltaHDataMapper() override;

    double result(int row, QAbstractItemModel* table, bool deltaH) override;
    void setDataAnalysisModel(DataAnalysisModel* model) override;
    DataAnalysisModel* dataAnalysisModel() const override;

    DeltaE76DataMapper* deltaE76;

private:
    struct ResultEntry
    {
        bool computed = false;
        double value = 0.0;
    };
    QVector<ResultEntry> results;
};

namespace DeltaEDataMapperRows {
// ΔL and ΔC (B minus A) of a row of the table, under the conditions of the
// model's two Lab converters; false when the row's cells or the model are missing.
bool lchDifferences(int row, QAbstractItemModel* table, DataAnalysisModel* analysis, double& deltaL, double& deltaC);
}
