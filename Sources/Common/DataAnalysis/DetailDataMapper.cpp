/*
 * Turns the patches of the detail table into cell numbers, and columns of numbers into a mean or a
 * deviation. A value request finds the measured colour for the mapper's measurement condition,
 * reads the stored value of the wanted colour space, and for XYZ, Yxy, Lab and LCh falls back on
 * converting other stored data. Converted values are added to the measured colour, so reading a
 * cell can change data that other mappers share, and the first conversion decides what later reads
 * see. Missing data and columns out of range give NoValue instead of an error.
 */
#include "DetailDataMapper.h"

#include "DetailTableRoles.h"
#include "LabColorValue.h"
#include "LchColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QAbstractItemModel>
#include <QCoreApplication>

#include <cmath>
#include <memory>

namespace DetailColumnTitles {
// Each call translates anew, so a title follows the translator installed at that moment; a stored
// string would keep the language of its first use.
QString deltaE2000() { return QCoreApplication::translate("QObject", "DeltaE(2000)"); }
QString deltaE94() { return QCoreApplication::translate("QObject", "DeltaE(94)"); }
QString deltaE76() { return QCoreApplication::translate("QObject", "DeltaE(76)"); }
QString deltaECMC() { return QCoreApplication::translate("QObject", "DeltaE(CMC)"); }
QString japanColor76() { return QCoreApplication::translate("QObject", "Japan Color (DeltaE 76)"); }
QString japanColor2000() { return QCoreApplication::translate("QObject", "Japan Color (DeltaE 2000)"); }
}

namespace DetailDataMapperHelpers {

// Null means that the measured colour holds nothing in this space. The pointer is borrowed, so
// callers must not delete it.
Quvx::ColorValue* storedValue(const Quvx::MeasuredColorValue* measured, QuvColorSpace space)
{
    Quvx::ColorValue* value = nullptr;
    return measured->color().colorValue(space, value) ? value : nullptr;
}

Quvx::SpectralColorValue* storedSpectrum(const Quvx::MeasuredColorValue* measured)
{
    Quvx::ColorValue* value = storedValue(measured, kQuvColorSpace_Spectral);
    Quvx::SpectralColorValue* spectrum = nullptr;
    return value && value->toSpectral(spectrum) ? spectrum : nullptr;
}

// Hands a converted value to the measured colour, which owns it from then on.
template <typename Value>
Value* keep(Quvx::MeasuredColorValue* measured, std::unique_ptr<Value>& value)
{
    Value* kept = value.release();
    // A value that was not accepted still belongs to this function and is deleted here. The
    // caller's unique_ptr is empty in both cases, so only the returned pointer may be used
    // afterwards.
    if (measured->addColorValue(kept))
        return kept;
    delete kept;
    return nullptr;
}

// Coordinate `column` of the stored value of the space; when there is none,
// of the value made by convert(spectrum, value), which the measured colour keeps.
template <typename Value, typename Convert>
double storedOrConverted(Quvx::MeasuredColorValue* measured, QuvColorSpace space, int column, Convert convert)
{
    // Callers also pass null for a column out of range, which stops a bad column before it can
    // trigger a conversion.
    if (!measured)
        return DetailDataMapper::NoValue;
    // A stored value wins whatever illuminant and observer the mapper has now; these settings only
    // matter when a spectrum is converted.
    if (Quvx::ColorValue* stored = storedValue(measured, space))
        return stored->coordinates().value(column, DetailDataMapper::NoValue);
    Quvx::SpectralColorValue* spectrum = storedSpectrum(measured);
    auto converted = std::make_unique<Value>();
    if (!spectrum || !convert(*spectrum, *converted))
        return DetailDataMapper::NoValue;
    Value* kept = keep(measured, converted);
    // The number is read from the kept value, so a conversion that could not be added gives
    // NoValue as well.
    return kept ? kept->coordinates().value(column, DetailDataMapper::NoValue) : DetailDataMapper::NoValue;
}

} // namespace DetailDataMapperHelpers

DetailDataMapper::DetailDataMapper(bool visible, int columnCount)
    : visible(visible)
    , columnCount(columnCount)
{
}

DetailDataMapper::DetailDataMapper(bool visible, int columnCount, const QStringList& labels)
    : visible(visible)
    , columnCount(columnCount)
    , labels(labels)
{
}

// Only this constructor sets the model that getPatchInfo needs; the model is not owned.
DetailDataMapper::DetailDataMapper(bool visible, int columnCount, QAbstractItemModel* model)
    : visible(visible)
    , columnCount(columnCount)
    , model(model)
{
}

Quvx::MeasuredColorValue* DetailDataMapper::measuredValue(const Quvx::Patch& patch) const
{
    Quvx::MeasuredColorValue* measured = nullptr;
    return patch.measuredColor(m_measurementCondition, measured) ? measured : nullptr;
}

// Accepts null so that lookups can be chained without a check in between. With three coordinates,
// columns 0 to 2 are read and column 3 gives NoValue.
double DetailDataMapper::coordinate(const Quvx::ColorValue* value, int column)
{
    if (!value)
        return NoValue;
    const QVector<double>& coordinates = value->coordinates();
    return column >= 0 && column < coordinates.size() ? coordinates.at(column) : NoValue;
}

double DetailDataMapper::firstTargetCoordinate(const Quvx::Patch& patch, int column)
{
    Quvx::ColorValue* target = nullptr;
    return patch.targetColor(target) ? coordinate(target, column) : NoValue;
}

// Reads stored values only and never converts. The space comes from colorSpace(), so a derived
// class can reuse this by setting m_colorSpace alone.
double DetailDataMapper::value(int column, const Quvx::Patch& patch)
{
    if (!columnInRange(column))
        return NoValue;
    Quvx::MeasuredColorValue* measured = measuredValue(patch);
    return measured ? coordinate(DetailDataMapperHelpers::storedValue(measured, colorSpace()), column) : NoValue;
}

// This and the next three methods are neutral defaults for mappers that don't offer that kind of
// number. They give 0.0 rather than NoValue, so a result of 0.0 doesn't show whether anything was
// computed.
bool DetailDataMapper::cellValue(int, int, double& out)
{
    out = 0.0;
    return false;
}

double DetailDataMapper::result(int, QAbstractItemModel*, bool)
{
    return 0.0;
}

double DetailDataMapper::calculate(QAbstractItemModel*, int, int*)
{
    return 0.0;
}

bool DetailDataMapper::prepare(const Quvx::Patch&)
{
    return false;
}

// The base class accepts any illuminant; LabDataMapper narrows the choice.
bool DetailDataMapper::setIlluminant(QuvIlluminantType illuminant)
{
    m_illuminant = illuminant;
    return true;
}

bool DetailDataMapper::setObserver(QuvObserverType observer)
{
    m_observer = observer;
    return true;
}

const QString& DetailDataMapper::label(int column) const
{
    // The method returns a reference, so the empty label has to outlive the call.
    static const QString none;
    return column >= 0 && column < labels.size() ? labels.at(column) : none;
}

void DetailDataMapper::setLabels(const QStringList& newLabels)
{
    // All or nothing: with a columnCount of 3, a list of two labels is logged and the earlier
    // labels stay.
    if (newLabels.size() == columnCount) {
        labels = newLabels;
        return;
    }
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Must provide %1 labels to this data mapper.").arg(columnCount));
}

bool DetailDataMapper::getPatchInfo(int row, int column, Quvx::Patch& patch)
{
    const QString prefix = QStringLiteral("DetailDataMapper::getPatchInfo(row=%1, col=%2): ").arg(row).arg(column);
    if (!model) {
        Logger::mainLog()->error(LOG_LOCATION, prefix + QStringLiteral("no model."));
        return false;
    }
    const QModelIndex index = model->index(row, column);
    if (!index.isValid()) {
        Logger::mainLog()->error(LOG_LOCATION, prefix + QStringLiteral("index is invalid."));
        return false;
    }
    // A valid cell that carries no patch under this role yields a default-constructed Patch, and
    // the method still returns true. On the failures above, patch is left untouched.
    patch = index.data(DetailTable::PatchRole).value<Quvx::Patch>();
    return true;
}

double CmyknDataMapper::value(int column, const Quvx::Patch& patch)
{
    return columnInRange(column) ? firstTargetCoordinate(patch, column) : NoValue;
}

double RgbDataMapper::value(int column, const Quvx::Patch& patch)
{
    return columnInRange(column) ? firstTargetCoordinate(patch, column) : NoValue;
}

double XyzDataMapper::value(int column, const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = columnInRange(column) ? measuredValue(patch) : nullptr;
    return DetailDataMapperHelpers::storedOrConverted<Quvx::XYZColorValue>(
        measured, kQuvColorSpace_XYZ, column, [this](const Quvx::SpectralColorValue& spectrum, Quvx::XYZColorValue& value) {
            return spectrum.convertTo(value, m_illuminant, m_observer);
        });
}

double YxyDataMapper::value(int column, const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = columnInRange(column) ? measuredValue(patch) : nullptr;
    return DetailDataMapperHelpers::storedOrConverted<Quvx::YxyColorValue>(
        measured, kQuvColorSpace_Yxy, column, [this](const Quvx::SpectralColorValue& spectrum, Quvx::YxyColorValue& value) {
            // The XYZ value is only a stepping stone and is dropped; just the Yxy value is added
            // to the measured colour.
            Quvx::XYZColorValue xyz;
            return spectrum.convertTo(xyz, m_illuminant, m_observer) && xyz.convertTo(value);
        });
}

double LabDataMapper::value(int column, const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = columnInRange(column) ? measuredValue(patch) : nullptr;
    return DetailDataMapperHelpers::storedOrConverted<Quvx::LabColorValue>(
        measured, kQuvColorSpace_Lab, column, [this](const Quvx::SpectralColorValue& spectrum, Quvx::LabColorValue& value) {
            return spectrum.convertTo(value, m_illuminant, m_observer);
        });
}

bool LabDataMapper::prepare(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = measuredValue(patch);
    // The call is made for its side effect of storing the converted value; the number is ignored.
    // True is returned even if there was no spectrum to convert.
    if (measured && !DetailDataMapperHelpers::storedValue(measured, kQuvColorSpace_Lab))
        value(0, patch);
    return true;
}

bool LabDataMapper::reconvert(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = measuredValue(patch);
    Quvx::ColorValue* stored = measured ? DetailDataMapperHelpers::storedValue(measured, kQuvColorSpace_Lab) : nullptr;
    Quvx::LabColorValue* lab = nullptr;
    // A value already made for both settings is left alone. For example, a D50 value under a D65
    // mapper goes on to conversion even if the observer matches.
    if (!stored || !stored->toLab(lab) || (lab->illuminant() == m_illuminant && lab->observer() == m_observer))
        return false;
    const Quvx::SpectralColorValue* spectrum = DetailDataMapperHelpers::storedSpectrum(measured);
    auto converted = std::make_unique<Quvx::LabColorValue>();
    if (!spectrum || !spectrum->convertTo(*converted, m_illuminant, m_observer))
        return false;
    // The old value is replaced only after the conversion succeeded, so a patch without a spectrum
    // keeps its Lab value.
    return measured->setColorValue(converted.release());
}

bool LabDataMapper::setIlluminant(QuvIlluminantType illuminant)
{
    // An unsupported illuminant is logged and the previous one stays in force.
    if (illuminant != kQuvIlluminant_D50 && illuminant != kQuvIlluminant_D65) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Illuminant type %1 is not supported.").arg(illuminant));
        return false;
    }
    m_illuminant = illuminant;
    return true;
}

bool LabDataMapper::setObserver(QuvObserverType observer)
{
    if (observer != kQuvObserver_CIE1931_2deg && observer != kQuvObserver_CIE1964_10deg) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Observer angle %1 is not supported.").arg(observer));
        return false;
    }
    m_observer = observer;
    return true;
}

double LchDataMapper::value(int column, const Quvx::Patch& patch)
{
    if (!columnInRange(column)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("LchDataMapper: invalid coordinate index %1.").arg(column));
        return NoValue;
    }
    Quvx::MeasuredColorValue* measured = measuredValue(patch);
    if (!measured)
        return NoValue;
    if (Quvx::ColorValue* stored = DetailDataMapperHelpers::storedValue(measured, kQuvColorSpace_LCh))
        return coordinate(stored, column);
    auto lch = std::make_unique<Quvx::LchColorValue>();
    Quvx::ColorValue* storedLab = DetailDataMapperHelpers::storedValue(measured, kQuvColorSpace_Lab);
    Quvx::LabColorValue* lab = nullptr;
    // Once a Lab value is stored it decides the result: if its conversion fails, the spectrum is
    // not tried.
    if (storedLab && storedLab->toLab(lab)) {
        if (!lab->convertTo(*lch))
            return NoValue;
        return coordinate(DetailDataMapperHelpers::keep(measured, lch), column);
    }
    // Spectral data: always D50 and the 2-degree observer.
    Quvx::SpectralColorValue* spectrum = DetailDataMapperHelpers::storedSpectrum(measured);
    auto converted = std::make_unique<Quvx::LabColorValue>();
    if (!spectrum || !spectrum->convertTo(*converted, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg)
        || !converted->convertTo(*lch))
        return NoValue;
    // Lab is stored too, but only after both conversions succeeded. Later Lab requests will find
    // this D50, 2-degree value, whatever the Lab mapper's own settings.
    DetailDataMapperHelpers::keep(measured, converted);
    return coordinate(DetailDataMapperHelpers::keep(measured, lch), column);
}

SpectralDataMapper::SpectralDataMapper(bool visible, int columnCount)
    : DetailDataMapper(visible, columnCount)
{
    // The inherited value() then reads the stored spectrum, one coordinate per column.
    m_colorSpace = kQuvColorSpace_Spectral;
}

SpectralDataMapper::SpectralDataMapper(bool visible, int columnCount, const QStringList& labels)
    : DetailDataMapper(visible, columnCount, labels)
{
    m_colorSpace = kQuvColorSpace_Spectral;
}

SpectralDataMapper::SpectralDataMapper(bool visible, int columnCount, QAbstractItemModel* model)
    : DetailDataMapper(visible, columnCount, model)
{
    m_colorSpace = kQuvColorSpace_Spectral;
}

PatchDataMapper::~PatchDataMapper()
{
    for (Entry& entry : m_entries)
        delete entry.object;
}

void PatchDataMapper::setPatchCount(int count)
{
    const size_t size = static_cast<size_t>(qMax(0, count));
    // Shrinking the vector would drop the raw pointers without freeing their objects, so this must
    // come before the resize. Going from 5 entries to 3 deletes the objects of entries 3 and 4;
    // when growing, the loop does not run. A negative count acts as 0.
    for (size_t i = size; i < m_entries.size(); ++i)
        delete m_entries[i].object;
    m_entries.resize(size);
}

double MeanDataMapper::calculate(QAbstractItemModel* source, int column, int* count)
{
    const int rows = source ? source->rowCount() : 0;
    double sum = 0.0;
    int counted = 0;
    for (int row = 0; row < rows; ++row) {
        const double v = source->index(row, column).data(Qt::DisplayRole).toDouble();
        // The exact comparison works because -999 is a marker, not a computed number. Values 2,
        // -999 and 4 give a sum of 6 over 2 rows, so a mean of 3.
        if (v == ExcludedRow)
            continue;
        sum += v;
        ++counted;
    }
    // The count lets a caller tell a true mean of 0 from a column with nothing to average.
    if (count)
        *count = counted;
    // Every row excluded: nothing to average.
    return counted > 0 ? sum / counted : 0.0;
}

// The mean member must be set for the same column beforehand, as it is not computed here. The
// count argument is ignored and its target stays unchanged.
double StandardDeviationDataMapper::calculate(QAbstractItemModel* source, int column, int*)
{
    const int rows = source ? source->rowCount() : 0;
    if (rows == 0)
        return 0.0;
    double sum = 0.0;
    for (int row = 0; row < rows; ++row) {
        const double v = source->index(row, column).data(Qt::DisplayRole).toDouble();
        sum += (v - mean) * (v - mean);
    }
    // Divides by the number of rows, not by one less. With a mean of 3, values 2 and 4 give
    // squares 1 + 1, divided by 2, so a deviation of 1.
    return std::sqrt(sum / rows);
}
