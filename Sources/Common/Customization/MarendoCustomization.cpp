/*
 * Gives one edition's answers to the program: fixed texts, switches and counts, and answers that
 * depend on the display in use. The latter fetch the current display's name from the selector on
 * each call and search it for model names. Nothing is cached here, so a new selection shows in the
 * next answer.
 */
#include "MarendoCustomization.h"

#include "DisplayInfo.h"
#include "DisplaySelector.h"

namespace {

// The edition's monitor models, as the display names carry them.
const QStringList SupportedModels{"TG1530", "TG1640", "TG1640_4K", "TG1640-4K", "TG1750", "TG1660", "TG1910"};
// Models whose panels reach the wide-gamut presets (Adobe RGB, DCI-P3 emulation).
const QStringList WideGamutModels{"TG1750", "TG1910"};
// Models without the finer uniformity grid.
const QStringList CoarseUniformityModels{"TG1530"};

QString currentDisplayName()
{
    const DisplayInfo* display = DisplaySelector::getInstance()->currentDisplay();
    return display ? display->name : QString();
}

// A substring search on the upper-cased name, so the list entries must be in upper case:
// "tg1640_4k" becomes "TG1640_4K" and already matches "TG1640". An empty name matches no model.
bool nameHoldsModel(const QString& name, const QStringList& models)
{
    const QString upper = name.toUpper();
    for (const QString& model : models) {
        if (upper.contains(model))
            return true;
    }
    return false;
}

}

MarendoCustomization::MarendoCustomization()
    : Customization(QStringLiteral("Marendo"), QStringLiteral("Tintora"))
{
}

QString MarendoCustomization::resourcePrefix() const
{
    return QStringLiteral(":/Marendo/");
}

// A display maker's edition: no printer asset sections.
bool MarendoCustomization::showsMeasurementAssets() const
{
    return false;
}

bool MarendoCustomization::showsPatchSetAssets() const
{
    return false;
}

bool MarendoCustomization::showsProfileAssets() const
{
    return false;
}

bool MarendoCustomization::showsTestChartAssets() const
{
    return false;
}

QString MarendoCustomization::displayModelName() const
{
    return QStringLiteral("KQT");
}

bool MarendoCustomization::hasThirdCalibrationPreset() const
{
    return true;
}

int MarendoCustomization::calibrationProgressSteps() const
{
    return 12;
}

bool MarendoCustomization::supportsUniformityCorrectionStep() const
{
    return true;
}

// An empty name stands for the display in use; with no display it stays empty and the answer is
// false.
bool MarendoCustomization::isSupportedDisplayModel(const QString& name) const
{
    return nameHoldsModel(name.isEmpty() ? currentDisplayName() : name, SupportedModels);
}

bool MarendoCustomization::isHardwareCalibrationDisplay() const
{
    return isSupportedDisplayModel();
}

bool MarendoCustomization::isDisplaySupported(const DisplayInfo& display) const
{
    // Without the check, a nameless display would be judged by the current display's name.
    return !display.name.isEmpty() && isSupportedDisplayModel(display.name);
}

bool MarendoCustomization::supportsModelFeature(int rgbPresetId) const
{
    constexpr int AdobeRgb = 0;
    constexpr int DciP3Emulation = 4;
    constexpr int NeverOffered = 9;
    if (rgbPresetId == NeverOffered)
        return false;
    // These two presets depend on the model; with no display they are refused, while ids such as 1
    // pass below.
    if (rgbPresetId == AdobeRgb || rgbPresetId == DciP3Emulation)
        return nameHoldsModel(currentDisplayName(), WideGamutModels);
    return true;
}

bool MarendoCustomization::uniformityGridNames(QMap<int, QString>& names) const
{
    Customization::uniformityGridNames(names);
    // With no display the name matches nothing, so the finer grid is offered.
    if (!nameHoldsModel(currentDisplayName(), CoarseUniformityModels))
        names.insert(1, tr("5x5 Grid"));
    return true;
}

bool MarendoCustomization::supportsTrayApplication() const
{
    return false;
}

bool MarendoCustomization::showsDisplayIccOptions() const
{
    return false;
}

bool MarendoCustomization::showsReferenceChartChoice() const
{
    return true;
}
