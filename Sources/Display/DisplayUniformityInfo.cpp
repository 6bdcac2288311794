/*
 * Keeps the choices and patches of one display uniformity test and rebuilds the list of patches to
 * measure. createUniformityPatches lays out a square grid from gridSize and gives each cell a map
 * from grey index to patch; hasAllMeasurements later walks the same cells and asks
 * uniformityGreyReading for a usable luminance. The grey name table uses the same indices as those
 * maps. Fast mode is not held here but passed through to the shared workflow settings.
 */
#include "DisplayUniformityInfo.h"

#include "Logger.h"
#include "MeasuredColorValue.h"
#include "RgbColorValue.h"
#include "WorkflowSettings.h"
#include "XYZColorValue.h"

#include <QCoreApplication>

namespace {

Quvx::Patch greyPatch(double level)
{
    Quvx::Patch patch;
    // The same level on all three channels gives a neutral grey, on a scale from 0 to 255.
    patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{level, level, level}));
    return patch;
}

}

DisplayUniformityInfo::DisplayUniformityInfo()
    : QObject(nullptr)
{
    reset();
}

void DisplayUniformityInfo::reset()
{
    displayIndex = 0;
    profilePath.clear();
    patchesDisplayName.clear();
    displayName.clear();
    // setGridSizeIndex stores only 0 or 1, so -1 tells that it has not been called since the
    // reset.
    gridSizeIndex = -1;
    gridSize = 3;
    uniformityCorrection = false;
    // Has to come last, as the cells are built from the gridSize and displayName set above: 9
    // cells with three greys each, 27 patches.
    createUniformityPatches(1);
}

bool DisplayUniformityInfo::createUniformityPatches(int mode)
{
    patchesDisplayName = displayName;
    measurementFile.clear();
    Quvx::Patch white = greyPatch(255);
    Quvx::Patch grey = greyPatch(127);
    Quvx::Patch darkGrey = greyPatch(63);
    uniformityPatches.clear();
    // The old cells are already gone at this point, so an unknown mode leaves the list empty.
    if (mode != 0 && mode != 1) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("This should never happen."));
        return false;
    }
    for (int cell = 0; cell < gridSize * gridSize; ++cell) {
        Quvx::PatchLocation location;
        location.page = 1;
        // Row-major order: in a 3 x 3 grid, cell 5 gets row 5 / 3 = 1 and column 5 % 3 = 2, both
        // counted from 0.
        location.row = cell / gridSize;
        location.column = cell % gridSize;
        // The three patches serve as templates. insert stores copies, so moving them on to the
        // next cell leaves the locations in earlier cells alone.
        white.location = grey.location = darkGrey.location = location;
        QMap<int, Quvx::Patch> references;
        if (mode == 1) {
            references.insert(2, darkGrey);
            references.insert(1, grey);
        }
        references.insert(0, white);
        uniformityPatches.append(references);
    }
    return true;
}

// The cells are not rebuilt here: after a change from 3 to 5 the list still holds 9 cells instead
// of 25 until createUniformityPatches runs.
void DisplayUniformityInfo::setGridSizeIndex(int index)
{
    gridSizeIndex = index == 1 ? 1 : 0;
    gridSize = index == 1 ? 5 : 3;
}

bool DisplayUniformityInfo::hasAllMeasurements() const
{
    // Without this test an empty list would pass the loops below and count as fully measured.
    if (uniformityPatches.isEmpty())
        return false;
    for (const auto& cell : uniformityPatches) {
        for (const Quvx::Patch& patch : cell) {
            double luminance = 0;
            if (!uniformityGreyReading(patch, luminance))
                return false;
        }
    }
    return true;
}

void DisplayUniformityInfo::setFastMode(bool on)
{
    WorkflowSettings::instance()->setFastModeOn(on);
}

bool DisplayUniformityInfo::fastMode() const
{
    return WorkflowSettings::instance()->fastModeOn();
}

// Follows the chain from patch to emissive measurement to XYZ value and tests each link for
// failure and null before using the next. The temperature is asked for last, and luminance is
// written only on success, so on false the caller's luminance is unchanged.
bool uniformityGreyReading(const Quvx::Patch& patch, double& luminance, double* kelvin)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* found = nullptr;
    Quvx::XYZColorValue* xyz = nullptr;
    if (!patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured
        || !measured->color().colorValue(kQuvColorSpace_XYZ, found) || !found || !found->toXYZ(xyz) || !xyz
        || (kelvin && !measured->colorTemperature(*kelvin)))
        return false;
    luminance = xyz->Y();
    return true;
}

QMap<int, QString> uniformityGridSizeNames()
{
    return {{0, QCoreApplication::translate("QObject", "3x3")}, {1, QCoreApplication::translate("QObject", "5x5")}};
}

QMap<int, QString> uniformityPatchColorNames()
{
    static QMap<int, QString> names;
    // Filled on the first call and then kept, so the names stay in the language that was active at
    // that moment.
    if (names.isEmpty()) {
        names = {{0, QCoreApplication::translate("QObject", "White(255, 255, 255)")},
                 {1, QCoreApplication::translate("QObject", "Gray(127, 127, 127)")},
                 {2, QCoreApplication::translate("QObject", "Dark Gray(63, 63, 63)")}};
    }
    return names;
}

QMap<int, QString> uniformityMetricNames()
{
    // The keys are codes with gaps, so look a name up by key and not by its position in the map.
    static QMap<int, QString> names;
    if (names.isEmpty()) {
        names = {{0, QCoreApplication::translate("QObject", "Luminance")},
                 {6, QCoreApplication::translate("QObject", "\u2206E (2000)")},
                 {8, QCoreApplication::translate("QObject", "\u2206Eab (2000)")}};
    }
    return names;
}
