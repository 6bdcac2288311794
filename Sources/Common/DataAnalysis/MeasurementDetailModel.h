#pragma once

#include "DeltaEDataMappers.h"
#include "DetailDataMapper.h"
#include "DetailTableRoles.h"
#include "Patch.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QStandardItemModel>
#include <QStringList>

class DataAnalysisModel;
class QAbstractItemModel;

// The highlight of one cell of the detail table: the statistics mark the
// patches they point out, and the patch grid draws them in the colour.
class AnnotationData : public QObject
{
    Q_OBJECT
public:
    bool marked = false;
    QColor color;
};

// The table behind the patch-by-patch detail list: one row per patch
// position, data set A in column 0 and B in column 1. Each cell item holds
// its patch by value (display role), an AnnotationData (AnnotationRole) and
// an owned heap copy of the patch (PatchPointerRole); the model owns the
// annotations and the copies. Column 2 and up are computed by the visible
// column mappers, in the order of `mappers`; nothing is stored.
class MeasurementDetailModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static constexpr int PatchRole = DetailTable::PatchRole;
    static constexpr int AnnotationRole = DetailTable::AnnotationRole;
    static constexpr int PatchPointerRole = DetailTable::PatchPointerRole;

    // The data sets' patches, A first; A must hold at least one patch. The
    // mappers are made from A's first patch; the rows are appended by the caller.
    explicit MeasurementDetailModel(const QList<QList<Quvx::Patch>*>& dataSets, QObject* parent = nullptr);
    ~MeasurementDetailModel() override;

    void createMappers(const Quvx::Patch& first, int patchCount);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The patch copy of the cell; null for an invalid index or a cell without one.
    Quvx::Patch* getPatch(const QModelIndex& index) const;

    // The mapper of a colour-difference formula (eDeltaEType 1, 3, 4, 5, 6, 7); null (logged) for others.
    DetailDataMapper* getDeltaE(int type) const;
    // Computes ahead and shows, or hides, the column of one formula.
    void showDeltaE(int type, bool visible, DataAnalysisModel* analysis);
    // Shows the formula of the type (2000, 94, CMC or 76) and hides the other three.
    void selectDeltaE(int type);
    void showDeltaH(bool visible, DataAnalysisModel* analysis);
    // Sizes the row caches of the 2000, 94, CMC and 76 mappers to the row count.
    void resizeDeltaECaches();
    void setDeviceColorVisible(bool visible);
    void setMapperVisible(bool visible, DetailDataMapper* mapper);
    // 0 none, 1 CMYK (+N), 2 RGB.
    void setDeviceColorKind(int kind) { deviceColorKind = kind; }
    void setHeaderHeight(int fontHeight) { headerHeight = fontHeight + 12; }

    // The mapper at an index of `mappers`; null for -1.
    DetailDataMapper* mapperAt(int index) const;

    QList<DetailDataMapper*> mappers;
    PatchDataMapper* patchMapper = nullptr;
    int cmykMapperIndex = -1;
    int rgbMapperIndex = -1;
    int yxyMapperIndex = -1;
    int xyzMapperIndex = -1;
    int labMapperIndex = -1;
    int spectralMapperIndex = -1;
    int deltaE2000MapperIndex = -1;
    int deltaE94MapperIndex = -1;
    int deltaECMCMapperIndex = -1;
    int deltaE76MapperIndex = -1;
    int japanColorMapperIndex = -1;
    int deltaHMapperIndex = -1;
    int deviceChannelCount = 0;
    QStringList headerLabels{QStringLiteral(" ID"), QStringLiteral(" ")};
    int deviceColorKind = 0;
    int headerHeight = 24;
    int currentDeltaEType = -1;

private:
    QStandardItem* cellItem(const QModelIndex& index) const;
    // The visible mapper that covers a column of 2 and up, and that column's
    // first index; null when none does.
    DetailDataMapper* mapperForColumn(int column, int& start) const;
    void showMapper(DetailDataMapper* mapper, bool visible);
    void freeMappers();
};

Q_DECLARE_METATYPE(AnnotationData*)
Q_DECLARE_METATYPE(MeasurementDetailModel*)
