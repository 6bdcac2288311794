/*
 * Computes the cells of the patch table on demand. createMappers looks at data set A's first patch
 * and builds a list of column mappers, whose order in that list is the order of their columns.
 * Showing or hiding a mapper changes its visible flag and the column count together;
 * mapperForColumn relies on the two agreeing when it turns a column number into a mapper and an
 * offset for data and headerData. The difference formulas work on whole rows, and their show
 * methods run them over the rows before the column appears.
 */
#include "MeasurementDetailModel.h"

#include "JapanColorWedges.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "ReferenceQASettingsModel.h"
#include "SpectralColorValue.h"

#include <QSize>

namespace DetailModelHelpers {

int currentControlWedgeType()
{
    ReferenceQASettingsModel* settings = ReferenceQASettingsModel::applicationModel();
    // Without a settings object the type is -1, which the callers pass on to the Japan Color patch
    // lookups.
    return settings ? settings->controlWedgeType() : -1;
}

// " 380 nm" ... for the wavelengths of the spectrum's range.
QStringList spectralLabels(const Quvx::SpectralColorValue& spectrum)
{
    QStringList labels;
    const Quvx::SpectralRange& range = spectrum.range();
    int wavelength = static_cast<int>(range.start);
    // A range without a positive step would never end.
    if (range.interval <= 0.0)
        return labels;
    // The end wavelength is included: a range from 380 to 730 in steps of 10 gives 36 labels, "
    // 380 nm" to " 730 nm".
    while (range.end >= wavelength) {
        labels << QStringLiteral(" %1 nm").arg(wavelength);
        wavelength = static_cast<int>(wavelength + range.interval);
    }
    return labels;
}

} // namespace DetailModelHelpers

MeasurementDetailModel::MeasurementDetailModel(const QList<QList<Quvx::Patch>*>& dataSets, QObject* parent)
    : QStandardItemModel(parent)
{
    qRegisterMetaType<AnnotationData*>("AnnotationData*");
    qRegisterMetaType<MeasurementDetailModel*>("MeasurementDetailModel*");
    // value(0) yields null for an empty list, so having no data set and having an empty A both end
    // in the branch with a default patch and a count of 0.
    const QList<Quvx::Patch>* setA = dataSets.value(0);
    if (setA && !setA->isEmpty())
        createMappers(setA->first(), setA->size());
    else
        createMappers(Quvx::Patch(), 0);
}

MeasurementDetailModel::~MeasurementDetailModel()
{
    // Columns from 2 up are computed and have no item, hence the null check. The items themselves
    // are freed by the base class afterwards; only the heap objects behind their pointers have to
    // be deleted here.
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QStandardItem* cell = item(row, column);
            if (!cell)
                continue;
            // A cell where the pointer was not set yields null from value(), and deleting null
            // does nothing.
            delete cell->data(PatchPointerRole).value<Quvx::Patch*>();
            delete cell->data(AnnotationRole).value<AnnotationData*>();
        }
    }
    freeMappers();
}

void MeasurementDetailModel::freeMappers()
{
    delete patchMapper;
    patchMapper = nullptr;
    // The Japan Color mapper stays the program's instance until the next table replaces it.
    DetailDataMapper* japanColor = mapperAt(japanColorMapperIndex);
    for (DetailDataMapper* mapper : qAsConst(mappers)) {
        if (mapper != japanColor)
            delete mapper;
    }
    mappers.clear();
}

DetailDataMapper* MeasurementDetailModel::mapperAt(int index) const
{
    return index >= 0 && index < mappers.size() ? mappers.at(index) : nullptr;
}

void MeasurementDetailModel::createMappers(const Quvx::Patch& first, int patchCount)
{
    // Must run before the indices are reset: freeMappers finds the Japan Color mapper through its
    // old index, and with -1 it would delete that mapper along with the others.
    freeMappers();
    deviceChannelCount = 0;
    // Several mappers are made only for some patches, so an index left from an earlier list could
    // point at the wrong entry. With -1, mapperAt returns null and showMapper ignores the request.
    for (int* index : {&cmykMapperIndex, &rgbMapperIndex, &yxyMapperIndex, &xyzMapperIndex, &labMapperIndex,
                       &spectralMapperIndex, &deltaE2000MapperIndex, &deltaE94MapperIndex, &deltaECMCMapperIndex,
                       &deltaE76MapperIndex, &japanColorMapperIndex, &deltaHMapperIndex})
        *index = -1;

    patchMapper = new PatchDataMapper(true, 1, QStringList{QStringLiteral(" ")});
    patchMapper->setPatchCount(patchCount);

    // Records the position before appending, so the index refers to the new entry. The order of
    // these calls also fixes the column order: visible difference formulas come ahead of device,
    // XYZ, Yxy, Lab and spectral columns.
    auto append = [this](DetailDataMapper* mapper, int& index) {
        index = mappers.size();
        mappers << mapper;
    };
    append(new DeltaE2000DataMapper(false, DetailColumnTitles::deltaE2000(), this), deltaE2000MapperIndex);
    append(new DeltaE94DataMapper(false, DetailColumnTitles::deltaE94(), this), deltaE94MapperIndex);
    append(new DeltaECMCDataMapper(false, DetailColumnTitles::deltaECMC(), this), deltaECMCMapperIndex);
    append(new DeltaE76DataMapper(false, DetailColumnTitles::deltaE76(), this), deltaE76MapperIndex);
    auto* japanColor = new JapanColorDataMapper(false, DetailColumnTitles::japanColor76(), this);
    JapanColorDataMapper::replaceInstance(japanColor);
    append(japanColor, japanColorMapperIndex);
    append(new DeltaHDataMapper(false, this), deltaHMapperIndex);

    Quvx::ColorValue* target = nullptr;
    // Both the return value and the pointer are checked, since the coordinates are read through
    // the pointer next.
    if (first.targetColor(target) && target) {
        // The number of coordinates decides the device colour kind: 3 means RGB, 4 to 8 means
        // inks, and other counts mean none. A target with 6 coordinates gives kind 1 and 6
        // channels, labelled C, M, Y, K, +1 and +2.
        const int n = target->coordinates().size();
        if (n == 3) {
            deviceColorKind = 2;
        } else if (n >= 4 && n <= 8) {
            deviceColorKind = 1;
            deviceChannelCount = n;
        } else {
            deviceColorKind = 0;
        }
        static const QStringList inkLabels{QStringLiteral(" C"), QStringLiteral(" M"), QStringLiteral(" Y"),
                                           QStringLiteral(" K"), QStringLiteral(" +1"), QStringLiteral(" +2"),
                                           QStringLiteral(" +3"), QStringLiteral(" +4")};
        // Both device mappers are made for any target colour; deviceColorKind later decides which
        // of them setDeviceColorVisible shows.
        append(new CmyknDataMapper(false, deviceChannelCount, inkLabels), cmykMapperIndex);
        append(new RgbDataMapper(false, 3, QStringList{QStringLiteral(" R"), QStringLiteral(" G"), QStringLiteral(" B")}),
               rgbMapperIndex);
    } else {
        deviceColorKind = 0;
    }

    // The measured columns depend on the first patch alone. If it has no measurement, these four
    // indices stay at -1 and the columns cannot be shown, even when later patches are measured.
    if (!first.measuredColors().isEmpty()) {
        append(new XyzDataMapper(false, 3, QStringList{QStringLiteral(" X"), QStringLiteral(" Y"), QStringLiteral(" Z")}),
               xyzMapperIndex);
        append(new YxyDataMapper(false, 3, QStringList{QStringLiteral(" Y"), QStringLiteral(" x"), QStringLiteral(" y")}),
               yxyMapperIndex);
        append(new LabDataMapper(false, 3, QStringList{QStringLiteral(" L*"), QStringLiteral(" a*"), QStringLiteral(" b*")}),
               labMapperIndex);
        // Searches for the first measured colour that offers a spectral value and stops there, so
        // at most one spectral mapper is made. Its labels come from that spectrum's own wavelength
        // range.
        for (int i = 0; i < first.measuredColors().size(); ++i) {
            Quvx::MeasuredColorValue* measured = nullptr;
            Quvx::ColorValue* value = nullptr;
            if (!first.measuredColorByIndex(static_cast<unsigned long>(i), measured)
                || !measured->color().colorValue(kQuvColorSpace_Spectral, value))
                continue;
            Quvx::SpectralColorValue* spectrum = nullptr;
            if (value->toSpectral(spectrum))
                append(new SpectralDataMapper(false, 36, DetailModelHelpers::spectralLabels(*spectrum)),
                       spectralMapperIndex);
            break;
        }
    }
    headerLabels = QStringList{QStringLiteral(" ID"), QStringLiteral(" ")};
    // Overwrites any height set earlier, so setHeaderHeight has to be called after the mappers are
    // made, as setDataSets does.
    headerHeight = 24;
}

QStandardItem* MeasurementDetailModel::cellItem(const QModelIndex& index) const
{
    // An index from a filter belongs to another model and is refused; it has to be mapped back to
    // this table first.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return item(index.row(), index.column());
}

QVariant MeasurementDetailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return QVariant();
    // PatchRole reads the patch from the item's display role. Asking this model for the display
    // role does not give it, because column 0 answers with the row number there.
    if (role == AnnotationRole || role == PatchRole) {
        QStandardItem* cell = cellItem(index);
        if (!cell)
            return QVariant();
        return role == AnnotationRole ? cell->data(AnnotationRole) : cell->data(Qt::DisplayRole);
    }
    // Column 0's item holds data set A's patch, and the value mappers below read their numbers
    // from it, whichever column was asked for.
    QStandardItem* patchItem = item(index.row(), 0);
    if (!patchItem || role != Qt::DisplayRole)
        return QVariant();
    // data() is const, but the mappers' result() is given a non-const model.
    auto* self = const_cast<MeasurementDetailModel*>(this);
    const int column = index.column();
    if (column == 0)
        return index.row() + 1;
    if (column == 1)
        return QVariant();
    if (column == 2 || column == 3) {
        DetailDataMapper* formula = getDeltaE(currentDeltaEType);
        if (!formula || !formula->isRowValue())
            return QVariant();
        if (column == 2) {
            // Types 6 and 7 share one Japan Color mapper, so it has to be told which of them is
            // meant before it computes.
            if (auto* japanColor = qobject_cast<JapanColorDataMapper*>(formula))
                japanColor->deltaEType = currentDeltaEType;
            return formula->result(index.row(), self, false);
        }
        // The Japan Color rules give their own second value; every other
        // formula is followed by the hue difference.
        if (currentDeltaEType == 6 || currentDeltaEType == 7)
            return formula->result(index.row(), self, currentDeltaEType == 6);
        DetailDataMapper* deltaH = mapperAt(deltaHMapperIndex);
        return deltaH ? deltaH->result(index.row(), self, false) : QVariant();
    }
    int start = 2;
    DetailDataMapper* mapper = mapperForColumn(column, start);
    if (!mapper)
        return QVariant();
    if (mapper->isRowValue())
        return mapper->result(index.row(), self, false);
    // The mapper gets the offset within its own columns: if it starts at column 3, column 5 asks
    // it for value 2.
    return mapper->value(column - start, patchItem->data(Qt::DisplayRole).value<Quvx::Patch>());
}

// Walks the visible mappers and adds up their widths from column 2. With a one-column mapper
// followed by a three-column one, column 5 passes the first (2 to 2), moves start to 3 and lands
// in the second (3 to 5). Columns 0 and 1 lie before the start and give null.
DetailDataMapper* MeasurementDetailModel::mapperForColumn(int column, int& start) const
{
    start = 2;
    for (DetailDataMapper* mapper : mappers) {
        if (!mapper->visible)
            continue;
        if (column < start + mapper->columnCount)
            return column >= start ? mapper : nullptr;
        start += mapper->columnCount;
    }
    return nullptr;
}

QVariant MeasurementDetailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::SizeHintRole)
        return QSize(50, headerHeight);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0 || section == 1)
            return headerLabels.value(section);
        int start = 2;
        // A section no visible mapper covers falls through to the base class, which supplies its
        // default heading.
        if (DetailDataMapper* mapper = mapperForColumn(section, start))
            return mapper->label(section - start);
    }
    return QStandardItemModel::headerData(section, orientation, role);
}

DetailDataMapper* MeasurementDetailModel::getDeltaE(int type) const
{
    int index = -1;
    switch (type) {
    case 1:
        index = deltaE76MapperIndex;
        break;
    case 3:
        index = deltaECMCMapperIndex;
        break;
    case 4:
        index = deltaE94MapperIndex;
        break;
    case 5:
        index = deltaE2000MapperIndex;
        break;
    case 6:
    case 7:
        index = japanColorMapperIndex;
        break;
    default:
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("MeasurementDetailModel::getDeltaE: type not yet implemented."));
        return nullptr;
    }
    if (index == -1) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("MeasurementDetailModel::getDeltaE: type not mapped."));
        return nullptr;
    }
    return mapperAt(index);
}

void MeasurementDetailModel::showMapper(DetailDataMapper* mapper, bool visible)
{
    // Repeating the present state must do nothing, otherwise the column count would grow or shrink
    // twice for one mapper and no longer match the visible flags.
    if (!mapper || mapper->visible == visible)
        return;
    setColumnCount(columnCount() + (visible ? mapper->columnCount : -mapper->columnCount));
    mapper->visible = visible;
}

void MeasurementDetailModel::showDeltaE(int type, bool visible, DataAnalysisModel* analysis)
{
    DetailDataMapper* formula = getDeltaE(type);
    if (!formula)
        return;
    if (visible) {
        formula->setDataAnalysisModel(analysis);
        // This set holds patch numbers counted from 1, hence row + 1 below: a set with only 3
        // computes row 2. An empty set means that no selection applies and each row is computed.
        const QSet<int> wedgePatches = japanColorPatchHash(DetailModelHelpers::currentControlWedgeType());
        for (int row = 0; row < rowCount(); ++row) {
            if (wedgePatches.isEmpty() || wedgePatches.contains(row + 1))
                formula->result(row, this, false);
        }
        // Set before the column appears, because data() uses it to choose the formula as soon as a
        // view asks for the new cells. Hiding a formula leaves it unchanged.
        currentDeltaEType = type;
    }
    showMapper(formula, visible);
}

void MeasurementDetailModel::selectDeltaE(int type)
{
    // For type 4 this hides 2000, shows 94 and hides CMC and 76. A type outside the four, such as
    // 6, hides them all; the Japan Color column is not touched.
    for (int formula : {5, 4, 3, 1})
        showDeltaE(formula, formula == type, nullptr);
}

void MeasurementDetailModel::showDeltaH(bool visible, DataAnalysisModel* analysis)
{
    auto* deltaH = qobject_cast<DeltaHDataMapper*>(mapperAt(deltaHMapperIndex));
    if (!deltaH)
        return;
    // Unlike in showDeltaE, the analysis model is handed over on hiding as well.
    deltaH->setDataAnalysisModel(analysis);
    if (visible) {
        const QSet<int> greyBalance = japanColorSpecialPatches(DetailModelHelpers::currentControlWedgeType());
        for (int row = 0; row < rowCount(); ++row) {
            if (greyBalance.contains(row))
                deltaH->result(row, this, false);
        }
    }
    showMapper(deltaH, visible);
}

void MeasurementDetailModel::resizeDeltaECaches()
{
    // Call this again after the number of rows changes. Mappers that fail the cast, or have no
    // index, are skipped.
    for (int index : {deltaE2000MapperIndex, deltaE94MapperIndex, deltaECMCMapperIndex, deltaE76MapperIndex}) {
        if (auto* formula = qobject_cast<AbstractDeltaEDataMapper*>(mapperAt(index)))
            formula->setSize(rowCount());
    }
}

void MeasurementDetailModel::setDeviceColorVisible(bool visible)
{
    // Kind 0 matches neither branch, so device columns must be hidden while the old kind is still
    // set.
    if (deviceColorKind == 2)
        showMapper(mapperAt(rgbMapperIndex), visible);
    else if (deviceColorKind == 1)
        showMapper(mapperAt(cmykMapperIndex), visible);
}

void MeasurementDetailModel::setMapperVisible(bool visible, DetailDataMapper* mapper)
{
    showMapper(mapper, visible);
}

Quvx::Patch* MeasurementDetailModel::getPatch(const QModelIndex& index) const
{
    QStandardItem* cell = cellItem(index);
    if (!cell)
        return nullptr;
    const QVariant stored = cell->data(PatchPointerRole);
    // The copy stays with the table and dies with it, so a caller must neither delete the pointer
    // nor keep it past the next setDataSets.
    return stored.canConvert<Quvx::Patch*>() ? stored.value<Quvx::Patch*>() : nullptr;
}
