/*
 * Applies the user's display-profiling choices to a shared DisplayProfileOptionsInfo record and
 * answers the views' questions from it. Setters generally store a type together with the values
 * that belong to it. The latest white and luminance readings are held here, outside the record,
 * and measuredYxy() turns them into numbers when a "from measurement" type is chosen. Saved
 * readings enter through loadMeasurement(). Settings from a file or profile pass through
 * applySettingsParams() and then updateFromRecord(), which brings files, held readings, colour
 * space and views in line with the record.
 */
#include "DisplayProfileOptionsModel.h"
#include "RGBPrimariesWidget.h"

#include "AmbientMeasurementFile.h"
#include "Customization.h"
#include "CxfWrapper.h"
#include "DisplayColorSpace.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayOptionTables.h"
#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"
#include "QuartzelSDKWrapper.h"
#include "RGBPrimaries.h"
#include "SpectralColorValue.h"
#include "WholeFile.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"
#include "xyColorValue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTextStream>

#include <cmath>

namespace DisplayOptionsModelParts {

// Given to loadFromDisplayParams() so that only the settings part is taken; the profile settings
// and patch set options in the record stay as they are.
constexpr int settingsStep = 16;

void warnInvalidLuminance()
{
    // A message box needs a QApplication. With a plain QCoreApplication, or no application object,
    // the warning is skipped and the caller carries on.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                         DisplayProfileOptionsModel::tr("Invalid luminance measurement."), QMessageBox::Ok);
}

// An emissive measured value holding the given Yxy value.
Quvx::MeasuredColorValue emissiveYxy(const QList<double>& values)
{
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    // With fewer than three numbers the measurement is returned without a colour value, and
    // measuredYxy() then reports false for it.
    if (values.size() >= 3)
        measured.addColorValue(new Quvx::YxyColorValue(values.at(0), values.at(1), values.at(2)));
    return measured;
}

QVector<double> toVector(const QList<double>& values)
{
    return QVector<double>(values.cbegin(), values.cend());
}

}

// The methods use both pointers without a null check, so the record and the measurements have to
// exist for as long as the model is used.
DisplayProfileOptionsModel::DisplayProfileOptionsModel(DisplayProfileOptionsInfo* options,
                                                       DisplayMeasurementInfo* measurements)
    : QObject(nullptr)
    , m_options(options)
    , m_measurements(measurements)
{
}

DisplayProfileOptionsModel::~DisplayProfileOptionsModel() = default;

// Clears the re-entry flag and asks for the calibration to be cleared in both cases. Options,
// measurements, the profile list and the titles go back to their defaults only when reset is true.
void DisplayProfileOptionsModel::initiateWorkflow(bool reset)
{
    m_busy = false;
    if (reset) {
        Logger::displayInfo(QStringLiteral("DisplayProfileOptionsModel::initiateWorkflow(%1) ========").arg(1));
        const int type = WorkflowModel::getWorkflowType();
        m_options->reset(type);
        m_options->setName(tr("Default Measurement"));
        m_measurements->clearMeasurements();
        // An empty map makes contrastRatioProfiles() search the folders again on its next call.
        m_contrastProfiles.clear();
        emit sgSetDisplaySettingsTitleString(tr("Default Display Settings"));
        emit sgSetDisplayProfileSettingsTitleString(tr("Default Profile Settings"));
        emit sgWorkflowChanged(static_cast<eWorkflowType>(type));
    }
    WorkflowSettings::instance()->setNeedToClearCalibration(true);
}

bool DisplayProfileOptionsModel::setDisplay(const DisplayInfo& display)
{
    // Must be read before the new index is stored, because the result tells the caller whether a
    // different display was chosen.
    const int previousIndex = m_options->displayIndex();
    m_options->setDisplayName(display.name);
    m_options->setDisplayIndex(display.displayId);
    m_options->setAppleDisplay(display.isAppleDisplay);
    m_options->setDisplaySerialNumber(display.serialNumber);
    m_options->setDisplayManufacturerId(display.manufacturerId);
    // An empty technology type does not overwrite the one already in the record.
    if (!display.technologyType.isEmpty())
        m_options->setDisplayTechnologyType(display.technologyType);
    emit sgDisplayNameChanged(display.name);
    Logger::displayInfo(QStringLiteral("Name of the display: %1").arg(display.name));
    Logger::displayInfo(QStringLiteral("Index of the display: %1").arg(display.displayId));
    return display.displayId != previousIndex;
}

// Takes a stored Yxy value if there is one and otherwise converts a stored XYZ value. The three
// outputs are written only on success, so callers must check the result before using them.
bool DisplayProfileOptionsModel::measuredYxy(const Quvx::MeasuredColorValue& measured, double& Y, double& x,
                                             double& y)
{
    Quvx::ColorValue* value = nullptr;
    if (measured.color().colorValue(kQuvColorSpace_Yxy, value) && value) {
        Quvx::YxyColorValue* yxy = nullptr;
        if (value->toYxy(yxy) && yxy) {
            Y = yxy->Y();
            x = yxy->x();
            y = yxy->y();
            return true;
        }
    }
    Quvx::XYZColorValue* xyz = nullptr;
    if (!measured.color().colorValue(kQuvColorSpace_XYZ, value) || !value || !value->toXYZ(xyz) || !xyz)
        return false;
    Quvx::YxyColorValue converted;
    if (!xyz->convertTo(converted))
        return false;
    Y = converted.Y();
    x = converted.x();
    y = converted.y();
    return true;
}

// FromMeasurement takes its numbers from the reading held in m_whitePointMeasurement. If that has
// no usable colour, an error is logged and the record's Y, x, y stays unchanged.
void DisplayProfileOptionsModel::setWhitePointType(int type)
{
    m_options->setWhitePointType(type);
    if (type != DisplayProfileOptionsInfo::FromMeasurement)
        return;
    double Y = 0, x = 0, y = 0;
    if (measuredYxy(m_whitePointMeasurement, Y, x, y))
        m_options->setWhitePointYxy(Y, x, y);
    else
        Logger::displayError(LOG_LOCATION, QStringLiteral("Selected From Measurement but no measurement available."));
}

void DisplayProfileOptionsModel::setWhitePointIlluminant(eCIEIlluminant illuminant)
{
    m_options->setWhitePointType(DisplayProfileOptionsInfo::Illuminant);
    m_options->setWhitePointIlluminant(illuminant);
}

void DisplayProfileOptionsModel::setWhitePointTemperature(int kelvin)
{
    m_options->setWhitePointType(DisplayProfileOptionsInfo::DaylightTemperature);
    m_options->setWhitePointTemperature(kelvin);
}

void DisplayProfileOptionsModel::setWhitePointXy(double x, double y)
{
    m_options->setWhitePointType(DisplayProfileOptionsInfo::Yxy);
    // Only a chromaticity was entered, so Y is stored as 1.0 and carries no measured luminance.
    m_options->setWhitePointYxy(1.0, x, y);
}

void DisplayProfileOptionsModel::setWhitePointUv(double u, double v)
{
    m_options->setWhitePointType(DisplayProfileOptionsInfo::UPrimeVPrime);
    m_options->setWhitePointChromaticity(u, v);
    // The target white's x, y, which the diagram, the pre-calibration and the
    // checks read, is the same point.
    double x = 0.0;
    double y = 0.0;
    // The outputs are the first two arguments. By the CIE 1976 formulas, u' 0.1978 and v' 0.4683
    // are the point x 0.3127, y 0.3290. If no conversion is possible, the earlier x, y stays.
    if (RGBPrimariesWidget::uvPrimeToXY(x, y, u, v))
        m_options->setWhitePointYxy(1.0, x, y);
}

void DisplayProfileOptionsModel::setNativeWhitePoint()
{
    m_options->setWhitePointType(DisplayProfileOptionsInfo::Native);
}

void DisplayProfileOptionsModel::setMeasuredWhitePointFile(const QString& path)
{
    // loadMeasurement() sets this type as well, but only after a successful load; setting it here
    // makes the choice stand even when the file cannot be read.
    m_options->setWhitePointType(DisplayProfileOptionsInfo::Measured);
    loadMeasurementFile(path, true, true);
}

// Reduces the path to its base name, which loadMeasurement() looks up in the measurement folders;
// "/a/b/Lamp.cxf" becomes "Lamp" and the folder part is not used. Files without the .cxf ending
// are ignored, in upper or lower case.
void DisplayProfileOptionsModel::loadMeasurementFile(const QString& path, bool isWhite, bool updateView)
{
    if (!path.endsWith(QLatin1String(".cxf"), Qt::CaseInsensitive))
        return;
    loadMeasurement(QFileInfo(path).completeBaseName(), isWhite);
    if (updateView)
        emit sgUpdateView();
}

void DisplayProfileOptionsModel::setStandardLuminance(eLuminance luminance)
{
    m_options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceStandard);
    m_options->setLuminanceValue(luminanceFromIndex(luminance));
    // -1.0 marks that no lux value belongs to this luminance; without it the lux of an earlier
    // measurement would remain.
    m_options->setAmbientLux(-1.0);
}

// Only the type changes; the luminance and lux of the earlier choice stay in the record.
void DisplayProfileOptionsModel::setNativeLuminance()
{
    m_options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceNative);
}

void DisplayProfileOptionsModel::setCustomLuminance(int candelas)
{
    m_options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceCustom);
    m_options->setLuminanceValue(candelas);
    m_options->setAmbientLux(-1.0);
}

// Works for two white types and does nothing for the others. A white taken from the held reading
// supplies its Y directly; a white from a saved file has that same file loaded again as the
// luminance.
void DisplayProfileOptionsModel::setLuminanceSameAsWhite()
{
    const int whiteType = m_options->whitePointType();
    double Y = 0, x = 0, y = 0;
    if (whiteType == DisplayProfileOptionsInfo::FromMeasurement && measuredYxy(m_whitePointMeasurement, Y, x, y)) {
        // Checked before the record is touched, so an unusable reading leaves the earlier
        // luminance choice in place.
        if (Y <= 0) {
            DisplayOptionsModelParts::warnInvalidLuminance();
            return;
        }
        m_options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceSameAsWhite);
        m_options->setLuminanceValue(Y);
        double lux = -1.0;
        if (!m_whitePointMeasurement.lux(lux)) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to compute LUX values"));
            // Set again after the failure, so that nothing the failed call may have written to lux
            // reaches the record.
            lux = -1.0;
        }
        m_options->setAmbientLux(lux);
        emit sgUpdateView();
    } else if (whiteType == DisplayProfileOptionsInfo::Measured) {
        m_options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceSameAsWhite);
        // Loading emits sgLuminanceMeasured, and a slot may call back into this method or
        // setMeasuredLuminanceFile(). The flag ends such a nested call before it starts another
        // load.
        if (m_busy)
            return;
        m_busy = true;
        loadMeasurementFile(m_options->whiteMeasurementName(), false, false);
        m_busy = false;
    }
}

void DisplayProfileOptionsModel::setMeasuredLuminanceFile(const QString& path, int luminanceType)
{
    m_options->setLuminanceType(luminanceType);
    if (m_busy)
        return;
    m_busy = true;
    // The view is refreshed only for LuminanceMeasured; for other types the caller has to do it.
    // The type itself is stored above even during a nested call, which skips just the load.
    loadMeasurementFile(path, false, luminanceType == DisplayProfileOptionsInfo::LuminanceMeasured);
    m_busy = false;
}

// For LuminanceFromMeasurement the luminance and lux are copied from the held reading. Without a
// usable reading the type is stored, an error is logged and both numbers keep their earlier
// values.
void DisplayProfileOptionsModel::setLuminanceType(int type)
{
    m_options->setLuminanceType(type);
    if (type != DisplayProfileOptionsInfo::LuminanceFromMeasurement)
        return;
    double Y = 0, x = 0, y = 0;
    if (!measuredYxy(m_luminanceMeasurement, Y, x, y)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Selected From Measurement but no measurement available."));
        return;
    }
    m_options->setLuminanceValue(Y);
    double lux = -1.0;
    if (!m_luminanceMeasurement.lux(lux))
        lux = -1.0;
    m_options->setAmbientLux(lux);
}

// Zero and negative values are turned away with a warning before anything is stored. The other
// values become the record's luminance, with the type LuminanceFromMeasurement.
void DisplayProfileOptionsModel::setMeasuredLuminance(int candelas, double lux)
{
    if (candelas <= 0) {
        DisplayOptionsModelParts::warnInvalidLuminance();
        return;
    }
    m_options->setLuminanceType(DisplayProfileOptionsInfo::LuminanceFromMeasurement);
    m_options->setLuminanceValue(candelas);
    m_options->setAmbientLux(lux);
}

bool DisplayProfileOptionsModel::keepWhitePointMeasurement(Quvx::MeasuredColorValue& measured)
{
    // Kept in full because the record holds just Y, x, y; setLuminanceSameAsWhite() later needs
    // the reading itself to work out the lux.
    m_whitePointMeasurement = measured;
    double Y = 0, x = 0, y = 0;
    // A chromaticity with x or y at or below zero is refused, and the white point in the record
    // stays.
    if (!measuredYxy(measured, Y, x, y) || x <= 0 || y <= 0)
        return false;
    m_options->setWhitePointType(DisplayProfileOptionsInfo::FromMeasurement);
    m_options->setWhitePointYxy(Y, x, y);
    emit sgUpdateWhitePoints(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
    emit sgUpdateView();
    return true;
}

bool DisplayProfileOptionsModel::keepLuminanceMeasurement(Quvx::MeasuredColorValue& measured)
{
    m_luminanceMeasurement = measured;
    double Y = 0, x = 0, y = 0;
    if (!measuredYxy(measured, Y, x, y))
        return false;
    double lux = -1.0;
    // The luminance is cut to whole candelas: 120.7 is stored as 120, and 0.8 becomes 0, which
    // setMeasuredLuminance() turns away with its warning.
    if (measured.lux(lux))
        setMeasuredLuminance(static_cast<int>(Y), lux);
    else
        setMeasuredLuminance(static_cast<int>(Y));
    emit sgUpdateLuminanceComboBox(true);
    emit sgUpdateView();
    return true;
}

void DisplayProfileOptionsModel::setWhiteMeasurementMode(int source)
{
    m_options->setWhiteMeasurementSource(source);
}

void DisplayProfileOptionsModel::setLuminanceMeasurementMode(int source)
{
    m_options->setLuminanceMeasurementSource(source);
}

void DisplayProfileOptionsModel::setNativeContrastRatio()
{
    m_options->setContrastRatioType(DisplayProfileOptionsInfo::ContrastNative);
    // -1 stands for no target number, as the display's own contrast is used.
    m_options->setContrastRatio(-1);
}

void DisplayProfileOptionsModel::setContrastRatio(int ratio)
{
    m_options->setContrastRatioType(DisplayProfileOptionsInfo::ContrastCustom);
    m_options->setContrastRatio(ratio);
}

void DisplayProfileOptionsModel::setIccPcsBlackPoint()
{
    m_options->setContrastRatioType(DisplayProfileOptionsInfo::IccPcsBlackPoint);
    // For this type the ratio is fixed and does not depend on the luminance.
    m_options->setContrastRatio(287);
}

// A black luminance fixes the ratio as white divided by black. The test for zero also protects the
// division below, and a refused value changes nothing in the record.
void DisplayProfileOptionsModel::setCustomBlackLuminance(double candelas)
{
    if (candelas <= 0) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Black luminance must be > 0."));
        return;
    }
    m_options->setContrastRatioType(DisplayProfileOptionsInfo::CustomBlackPoint);
    m_options->setCustomBlackLuminance(candelas);
    // The fraction is dropped: 100 divided by 0.3 gives 333. The ratio uses the luminance held at
    // this moment, so the luminance has to be set first.
    m_options->setContrastRatio(static_cast<int>(m_options->luminanceValue() / candelas));
}

void DisplayProfileOptionsModel::setMeasuredBlackLuminance(double candelas)
{
    if (candelas <= 0) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Black luminance must be > 0."));
        return;
    }
    m_options->setContrastRatioType(DisplayProfileOptionsInfo::MeasuredBlackPoint);
    // Kept apart from the custom black luminance, so switching between the two types does not
    // overwrite the other value.
    m_options->setMeasuredBlackLuminance(candelas);
    m_options->setContrastRatio(static_cast<int>(m_options->luminanceValue() / candelas));
}

bool DisplayProfileOptionsModel::setContrastRatioFromProfile(const QString& path)
{
    double ratio = 0.0;
    const bool read = QuartzelSDKWrapper::instance()->profileContrastRatio(path, ratio);
    if (read) {
        m_options->setContrastRatioProfile(path);
        m_options->setContrastRatioType(DisplayProfileOptionsInfo::FromPrinterProfile);
        // Adding 0.5 before floor() rounds to the nearest whole number: 287.4 becomes 287 and
        // 287.5 becomes 288.
        m_options->setContrastRatio(static_cast<int>(std::floor(ratio + 0.5)));
    }
    // Sent after a failure too, so that a view showing the new choice can go back to what the
    // record still holds.
    emit sgUpdateView();
    return read;
}

// Fills the map on first use and then returns the same one, so later changes in the folders do not
// show until a reset clears it. The caller gets a reference to the model's own map, not a copy.
QMap<QString, QFileInfo>& DisplayProfileOptionsModel::contrastRatioProfiles()
{
    if (!m_contrastProfiles.isEmpty())
        return m_contrastProfiles;
    const QList<int> printerKinds{4, 8, 16, 32, 64, 128};
    const QString userFolder = WorkspaceUtilities::userIccProfileFolder();
    const QString systemFolder = WorkspaceUtilities::systemIccProfileFolder();
    WorkspaceUtilities::profilesInFolder(userFolder, printerKinds, &m_contrastProfiles, true, true);
    WorkspaceUtilities::profilesInFolder(systemFolder, printerKinds, &m_contrastProfiles, true, true);
    // Both sides of the comparison below need the same separators, otherwise "C:/Profiles" and
    // "C:\Profiles" would count as different folders.
    const QString userNative = QDir::toNativeSeparators(userFolder);
    const QString systemNative = QDir::toNativeSeparators(systemFolder);
    for (const QString& folder : WorkflowSettings::instance()->hotFolders()) {
        const QString native = QDir::toNativeSeparators(folder);
        // Skips the "None" entry and hot folders that are, or lie inside, the user or system
        // folder, since those two were already searched above.
        if (native == tr("None") || native.contains(userNative, Qt::CaseInsensitive)
            || native.contains(systemNative, Qt::CaseInsensitive))
            continue;
        WorkspaceUtilities::profilesInFolder(folder, printerKinds, &m_contrastProfiles, false, false);
    }
    return m_contrastProfiles;
}

void DisplayProfileOptionsModel::setFlareCorrection(bool on)
{
    m_options->setFlareCorrection(on);
}

void DisplayProfileOptionsModel::setAmbientLightSmartControl(bool on)
{
    m_options->setAmbientLightSmartControl(on);
}

void DisplayProfileOptionsModel::setGammaType(const QString& name)
{
    // The name has to match an entry of gammaTypeNames() exactly; an unknown name selects type 0.
    // The type is then read back from the record, so that the stored setting is the one in use.
    m_options->setGammaType(gammaTypeNames().key(name, 0));
    storeGammaChoice(QStringLiteral("GammaType"), m_options->gammaType());
}

void DisplayProfileOptionsModel::setGammaValue(double value)
{
    m_options->setGammaValue(value);
    storeGammaChoice(QStringLiteral("GammaValue"), value);
}

// Display and projector profiling remember the tone curve for their next start.
void DisplayProfileOptionsModel::storeGammaChoice(const QString& key, const QVariant& value)
{
    const int type = WorkflowModel::getWorkflowType();
    if (type != 1 && type != 2)
        return;
    // The workflow becomes part of the key: type 1 with "GammaType" is stored as
    // "DisplayGammaType", and type 2 as "ProjectorGammaType". Other workflow types were turned
    // away above.
    const QString prefix = type == 1 ? QStringLiteral("Display") : QStringLiteral("Projector");
    Customization* edition = Customization::getInstance();
    QSettings settings(edition->organizationName(), edition->applicationName());
    settings.setValue(prefix + key, value);
}

// Works in layers. Spaces 9 and 10 first bring fixed primaries, white and gamma; then, outside the
// alternate style, the space's own white and gamma are applied and replace those set before. With
// no colour space object after the change, nothing more happens.
void DisplayProfileOptionsModel::setColorSpace(int colorSpace)
{
    m_options->setColorSpace(colorSpace);
    DisplayColorSpace* space = m_options->colorSpace();
    if (!space)
        return;
    if (colorSpace == 10) {
        m_options->setRedPrimary(0.64, 0.33);
        m_options->setGreenPrimary(0.29, 0.60);
        m_options->setBluePrimary(0.15, 0.06);
        setWhitePointIlluminant(CieIlluminantD65);
        // setGammaType() finds the type by its translated name, so this text must match the one in
        // gammaTypeNames() or type 0 is chosen.
        setGammaType(tr("Custom"));
        setGammaValue(static_cast<double>(space->palSecamGamma()));
    } else if (colorSpace == 9) {
        m_options->setRedPrimary(0.67, 0.33);
        m_options->setGreenPrimary(0.21, 0.71);
        m_options->setBluePrimary(0.14, 0.08);
        setWhitePointXy(0.31, 0.316);
        setGammaType(tr("Standard (default)"));
        // 2.2f widened to double is about 2.20000005, not 2.2, so an exact comparison with the
        // literal 2.2 fails.
        setGammaValue(static_cast<double>(2.2f));
    }
    // In the alternate style a new colour space leaves white point and gamma alone, apart from
    // what spaces 9 and 10 set above.
    if (Customization::getInstance()->useAlternateStyle())
        return;
    int illuminant = -1;
    Quvx::xyColorValue white;
    // A standard illuminant is preferred to plain x, y, so the record names the illuminant and not
    // just its coordinates.
    if (space->whitePointIlluminant(illuminant)) {
        setWhitePointIlluminant(static_cast<eCIEIlluminant>(illuminant));
    } else if (space->whitePoint(white)) {
        setWhitePointXy(white.x(), white.y());
    } else {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("Could not determine whitepoint for colorspace %1").arg(colorSpace));
    }
    QString name;
    double value = 0.0;
    if (colorSpaceGamma(name, value)) {
        setGammaType(name);
        setGammaValue(value);
    }
}

// Tells whether the colour space dictates a gamma, and which. False leaves the current gamma in
// place, and an empty name from the space counts as no gamma.
bool DisplayProfileOptionsModel::colorSpaceGamma(QString& name, double& value) const
{
    name.clear();
    DisplayColorSpace* space = m_options->colorSpace();
    if (!space)
        return false;
    // With custom primaries and a custom gamma already chosen, the user's own curve is kept.
    if (space->usesCustomPrimaries() && m_options->gammaType() == DisplayProfileOptionsInfo::GammaCustom)
        return false;
    if (space->isSRGB()) {
        name = tr("sRGB");
        value = static_cast<double>(2.2f);
        return true;
    }
    space->gamma(value, name);
    return !name.isEmpty();
}

// Fills custom primaries from the record on each call, so the returned object matches the record
// at that time. The result is null when there is no colour space, and the custom list must have
// six entries.
RGBPrimaries* DisplayProfileOptionsModel::colorSpace() const
{
    DisplayColorSpace* space = m_options->colorSpace();
    RGBPrimaries* primaries = space ? space->primaries() : nullptr;
    if (primaries && primaries->isCustom()) {
        // The record keeps x, y pairs; the u'v' preset gives its own coordinates.
        QList<double> custom = m_options->customPrimaries();
        if (primaries->preset() == RGBPrimaries::CustomUv) {
            // Steps through the red, green and blue pairs at 0, 2 and 4. By the CIE 1976 formulas,
            // x 0.64, y 0.33 becomes u' 0.4507, v' 0.5229; a pair that cannot be converted stays
            // as x, y.
            for (int i = 0; i + 1 < custom.size(); i += 2) {
                double u = 0.0;
                double v = 0.0;
                if (RGBPrimariesWidget::xyToUVPrime(u, v, custom.at(i), custom.at(i + 1))) {
                    custom[i] = u;
                    custom[i + 1] = v;
                }
            }
        }
        primaries->setCustomPrimaries(custom.at(0), custom.at(1), custom.at(2), custom.at(3), custom.at(4),
                                      custom.at(5));
    }
    return primaries;
}

QStringList DisplayProfileOptionsModel::savedMeasurementNames() const
{
    QStringList names;
    for (const QString& folder :
         {WorkspaceUtilities::ambientMeasurementsFolderForVexa(), WorkspaceUtilities::ambientMeasurementsFolderForLumo()}) {
        // The name is taken by value because remove() changes it in place. savedMeasurementPath()
        // adds the ending again. A name found in both folders appears twice.
        for (QString name : QDir(folder).entryList(QDir::Files, QDir::Unsorted))
            names << name.remove(QStringLiteral(".cxf"));
    }
    return names;
}

// The spectrophotometer's folder is looked at first; empty when neither holds the name.
QString DisplayProfileOptionsModel::savedMeasurementPath(const QString& name) const
{
    for (const QString& folder :
         {WorkspaceUtilities::ambientMeasurementsFolderForVexa(), WorkspaceUtilities::ambientMeasurementsFolderForLumo()}) {
        // Folder and name are joined without a separator, so the folder strings have to end with
        // one.
        const QString path = folder + name + QStringLiteral(".cxf");
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

// Finds and decodes the saved file before changing the record, so a missing or unreadable file
// leaves record and settings as they were. Afterwards the numbers go to either the white point or
// the luminance.
void DisplayProfileOptionsModel::loadMeasurement(const QString& name, bool isWhite)
{
    const QString path = savedMeasurementPath(name);
    if (path.isEmpty()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Ambient Data file not found - %1").arg(name));
        return;
    }
    QString text;
    if (!CxfWrapper::getInstance()->readCxfFile(path, text)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to read profile configuration file - %1").arg(path));
        return;
    }
    Quvx::MeasuredColorValue measured;
    double ambientLuminance = 0.0;
    if (!CxfWrapper::getInstance()->deSerializeAttributesFromCxf(text, measured, ambientLuminance)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to de-serialized ambient measurements from cxf"));
        return;
    }
    double Y = 0, x = 0, y = 0;
    QList<double> spectrum;
    Quvx::ColorValue* value = nullptr;
    Quvx::SpectralColorValue* spectral = nullptr;
    // A spectrum is preferred, with Y, x, y calculated from it. A file without one must hold a Yxy
    // value, and the spectrum list then stays empty.
    if (measured.color().colorValue(kQuvColorSpace_Spectral, value) && value && value->toSpectral(spectral) && spectral) {
        Quvx::XYZColorValue xyz;
        Quvx::YxyColorValue yxy;
        if (!spectral->convertEmissiveTo(xyz) || !xyz.convertTo(yxy)) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to convert spectral to Yxy"));
            return;
        }
        Y = yxy.Y();
        x = yxy.x();
        y = yxy.y();
        spectrum = QList<double>(spectral->coordinates().cbegin(), spectral->coordinates().cend());
    } else {
        Quvx::YxyColorValue* yxy = nullptr;
        if (!measured.color().colorValue(kQuvColorSpace_Yxy, value) || !value || !value->toYxy(yxy) || !yxy) {
            Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to capture Yxy values from measured color"));
            return;
        }
        Y = yxy->Y();
        x = yxy->x();
        y = yxy->y();
    }
    WorkflowSettings* settings = WorkflowSettings::instance();
    if (isWhite) {
        // The settings remember the bare name for the next selection, while the record keeps the
        // full path, which restoreMeasurementFiles() can test and write to.
        settings->setLastIlluminantSelectionFile(name);
        m_options->setWhitePointYxy(Y, x, y);
        m_options->setWhiteMeasurementName(path);
        m_options->setWhiteMeasurementValues(spectrum);
        emit sgWhitePointMeasured(x, y);
        // Set after the signal, so that the type ends as Measured even if a directly connected
        // slot chose another one.
        m_options->setWhitePointType(DisplayProfileOptionsInfo::Measured);
        return;
    }
    settings->setLastLuminanceSelectionFile(name);
    // The file's own ambient luminance comes first; Y is used when that is zero or less. The
    // luminance type is left to the caller.
    m_options->setLuminanceValue(ambientLuminance > 0 ? ambientLuminance : Y);
    // When no lux can be worked out, the record keeps the lux it had.
    double lux = 0.0;
    if (measured.lux(lux))
        m_options->setAmbientLux(lux);
    m_options->setLuminanceMeasurementName(path);
    m_options->setLuminanceMeasurementValues(spectrum);
    emit sgLuminanceMeasured(m_options->luminanceValue());
}

// After deleting the file, the first remaining measurement is loaded in its place. With none left,
// the record keeps the values of the deleted one. The list of names is refreshed in both cases.
void DisplayProfileOptionsModel::removeMeasurement(const QString& name, bool isWhite)
{
    const QString path = savedMeasurementPath(name);
    if (path.isEmpty()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to find ambient file."));
        return;
    }
    QFile::remove(path);
    const QStringList remaining = savedMeasurementNames();
    if (!remaining.isEmpty())
        loadMeasurement(remaining.first(), isWhite);
    emit sgUpdateAmbientFilenames();
}

QString DisplayProfileOptionsModel::lastWhitePointMeasurementName() const
{
    return WorkflowSettings::instance()->lastIlluminantSelectionFile();
}

QString DisplayProfileOptionsModel::lastLuminanceMeasurementName() const
{
    return WorkflowSettings::instance()->lastLuminanceSelectionFile();
}

// Writes back the saved measurement files that the record names but the workspace lost.
void DisplayProfileOptionsModel::restoreMeasurementFiles()
{
    // Settings can name a measurement file that is not on this disk. The record also holds its
    // numbers, so the file is written again under the same path and can be selected as before.
    if (m_options->whitePointType() == DisplayProfileOptionsInfo::Measured
        && !QFile::exists(m_options->whiteMeasurementName())) {
        Quvx::MeasuredColorValue measured = DisplayOptionsModelParts::emissiveYxy(m_options->whitePointValues());
        measured.addColorValue(new Quvx::SpectralColorValue(
            DisplayOptionsModelParts::toVector(m_options->whiteMeasurementValues()), static_cast<eDeviceCalibrationStandard>(1)));
        saveAmbientMeasurementAsCxf(measured, m_options->whiteMeasurementName());
    }
    if (m_options->luminanceType() == DisplayProfileOptionsInfo::LuminanceMeasured
        && !QFile::exists(m_options->luminanceMeasurementName())) {
        // Only the spectrum is written for the luminance; loadMeasurement() calculates Y from it
        // when the file is read again.
        Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
        measured.addColorValue(new Quvx::SpectralColorValue(
            DisplayOptionsModelParts::toVector(m_options->luminanceMeasurementValues()),
            static_cast<eDeviceCalibrationStandard>(1)));
        saveAmbientMeasurementAsCxf(measured, m_options->luminanceMeasurementName());
    }
}

// Drops the measured patches and the profile object built from the options, while the chosen
// options themselves stay in the record.
void DisplayProfileOptionsModel::resetDisplayMeasurementInfo()
{
    Logger::displayInfo(QStringLiteral("DisplayProfileOptionsModel::resetDisplayMeasurementInfo() =============="));
    m_measurements->clearMeasurements();
    m_options->releaseDisplayProfileObject();
    emit sgResetProfile();
}

bool DisplayProfileOptionsModel::saveToFile(const QString& path)
{
    const QString text =
        CxfWrapper::getInstance()->displayProfileOptionsToCxf(*m_options, WorkflowModel::getWorkflowType());
    // An empty text counts as failure and is caught before the file is opened, so an existing file
    // is not replaced by an empty one.
    if (text.isEmpty()) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("Could not save file, workspace data is empty. filename: %1").arg(path));
        return false;
    }
    if (!WholeFile::writeText(path, text)) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("Could not save file, error opening file. filename: %1").arg(path));
        return false;
    }
    return true;
}

// Takes over the params and releases them whether or not they could be read, so callers must not
// use them afterwards. After a failed read the record is unchanged and the views are not told to
// update.
bool DisplayProfileOptionsModel::applySettingsParams(QuvProfileParamsRef params)
{
    if (!params)
        return false;
    const bool taken = m_options->loadFromDisplayParams(params, DisplayOptionsModelParts::settingsStep);
    QuvProfileDisplayParamsRelease(params);
    if (!taken)
        return false;
    updateFromRecord();
    return true;
}

bool DisplayProfileOptionsModel::loadFromFile(const QString& path)
{
    if (!QFile::exists(path)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Profile Configuration file not found - %1").arg(path));
        return false;
    }
    QString text;
    if (!CxfWrapper::getInstance()->readCxfFile(path, text)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to read profile configuration file - %1").arg(path));
        return false;
    }
    // Sent once the text has been read but before the record changes, so it does not mean that the
    // settings were accepted; the result of this method tells that.
    emit sgAnimateUpdate(eWorkflowStep::DisplayProfileOptions);
    return applySettingsParams(CxfWrapper::getInstance()->profileParamsFromCxf(text));
}

// Differs from loadFromFile() only in where the params come from: here they are taken out of the
// profile itself.
bool DisplayProfileOptionsModel::loadFromProfile(const QString& path)
{
    if (!QFile::exists(path)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Profile not found - %1").arg(path));
        return false;
    }
    emit sgAnimateUpdate(eWorkflowStep::DisplayProfileOptions);
    return applySettingsParams(CxfWrapper::getInstance()->profileParamsFromProfile(path));
}

// To be called after the record was changed as a whole. Missing measurement files are written
// first, so that they exist by the time the views react to sgUpdateView.
void DisplayProfileOptionsModel::updateFromRecord()
{
    restoreMeasurementFiles();
    // The record has only Y, x, y and not the reading behind them. A reading rebuilt from these
    // lets setWhitePointType() and setLuminanceSameAsWhite() work as after a real measurement.
    if (m_options->whitePointType() == DisplayProfileOptionsInfo::FromMeasurement)
        m_whitePointMeasurement = DisplayOptionsModelParts::emissiveYxy(m_options->whitePointValues());
    if (DisplayColorSpace* space = m_options->colorSpace()) {
        // The colour space keeps flags of its own for native white and the sRGB curve, which would
        // otherwise still show the earlier settings.
        space->setNativeWhite(m_options->whitePointType() == DisplayProfileOptionsInfo::Native);
        space->setSRGBGamma(m_options->gammaType() == DisplayProfileOptionsInfo::GammaSRGB);
        WorkflowSettings::instance()->setLastLuminanceSourceSelected(m_options->luminanceType());
    }
    emit sgUpdateView();
}

void DisplayProfileOptionsModel::onDisplayMeasurementsUpdated(QString titleString)
{
    m_options->setName(titleString);
    updateFromRecord();
}

bool DisplayProfileOptionsModel::hasDisplayMeasurements() const
{
    // Both sets, 0 and 1, have to be complete; one of them is not enough.
    return m_measurements->hasCompleteMeasurements(0) && m_measurements->hasCompleteMeasurements(1);
}

bool DisplayProfileOptionsModel::hasLuminanceMeasurement() const
{
    Quvx::ColorValue* value = nullptr;
    // Only a stored Yxy value counts here, while measuredYxy() would also accept XYZ.
    return m_luminanceMeasurement.color().colorValue(kQuvColorSpace_Yxy, value) && value;
}

bool DisplayProfileOptionsModel::isNativeLuminance() const
{
    return m_options->luminanceType() == DisplayProfileOptionsInfo::LuminanceNative;
}

bool DisplayProfileOptionsModel::isNativeWhitePoint() const
{
    return m_options->whitePointType() == DisplayProfileOptionsInfo::Native;
}

// True for the two types where a black luminance was given and the contrast ratio was calculated
// from it.
bool DisplayProfileOptionsModel::hasFixedBlackPoint() const
{
    const int type = m_options->contrastRatioType();
    return type == DisplayProfileOptionsInfo::CustomBlackPoint || type == DisplayProfileOptionsInfo::MeasuredBlackPoint;
}

int DisplayProfileOptionsModel::whitePointType() const
{
    return m_options->whitePointType();
}

int DisplayProfileOptionsModel::whitePointIlluminant() const
{
    return m_options->whitePointIlluminant();
}

int DisplayProfileOptionsModel::whitePointTemperature() const
{
    return m_options->whitePointTemperature();
}

// The order is Y, x, y. For a chromaticity that was entered and not measured, Y is 1.0.
QList<double> DisplayProfileOptionsModel::whitePointValues() const
{
    return m_options->whitePointValues();
}

QList<double> DisplayProfileOptionsModel::whitePointChromaticity() const
{
    return m_options->whitePointChromaticity();
}

// The full path as loadMeasurement() stored it, unlike lastWhitePointMeasurementName(), which
// gives the bare name.
QString DisplayProfileOptionsModel::measuredWhitePointFile() const
{
    return m_options->whiteMeasurementName();
}

int DisplayProfileOptionsModel::whiteMeasurementMode() const
{
    return m_options->whiteMeasurementSource();
}

int DisplayProfileOptionsModel::luminanceType() const
{
    return m_options->luminanceType();
}

int DisplayProfileOptionsModel::luminance() const
{
    // Whole candelas for display, with the fraction dropped: 119.9 is given as 119 while the
    // record keeps the exact value.
    return static_cast<int>(m_options->luminanceValue());
}

double DisplayProfileOptionsModel::luminanceLux() const
{
    // A value of -1.0 means that no lux is known for the current luminance.
    return m_options->ambientLux();
}

QString DisplayProfileOptionsModel::measuredLuminanceFile() const
{
    return m_options->luminanceMeasurementName();
}

int DisplayProfileOptionsModel::luminanceMeasurementMode() const
{
    return m_options->luminanceMeasurementSource();
}

int DisplayProfileOptionsModel::contrastRatioType() const
{
    return m_options->contrastRatioType();
}

int DisplayProfileOptionsModel::contrastRatio() const
{
    // -1 is returned after setNativeContrastRatio(), so callers should look at the type before
    // using the number.
    return m_options->contrastRatio();
}

QString DisplayProfileOptionsModel::contrastRatioProfile() const
{
    return m_options->contrastRatioProfile();
}

double DisplayProfileOptionsModel::customBlackLuminance() const
{
    return m_options->customBlackLuminance();
}

double DisplayProfileOptionsModel::measuredBlackLuminance() const
{
    return m_options->measuredBlackLuminance();
}

bool DisplayProfileOptionsModel::flareCorrection() const
{
    return m_options->flareCorrection();
}

bool DisplayProfileOptionsModel::ambientLightSmartControl() const
{
    return m_options->ambientLightSmartControl();
}

int DisplayProfileOptionsModel::gammaType() const
{
    return m_options->gammaType();
}

double DisplayProfileOptionsModel::gammaValue() const
{
    return m_options->gammaValue();
}
