#pragma once

#include "AmbientMeasurementFile.h"
#include "Customization.h"
#include "MeasuredColorValue.h"
#include "SpectralColorValue.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <lcms2.h>

#include <QDir>
#include <QSettings>
#include <QString>
#include <QVector>

// Fixtures of the display setting step tests: saved ambient measurements,
// kept measurements and profiles with a known contrast ratio.
namespace DisplaySetupTest {

// The edition's native settings store (message-box answers, last choices).
inline QSettings nativeStore()
{
    Customization* edition = Customization::getInstance();
    return QSettings(edition->organizationName(), edition->applicationName());
}

inline Quvx::MeasuredColorValue emissive(Quvx::ColorValue* value, double lux = -1.0)
{
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    measured.addColorValue(value);
    if (lux >= 0)
        measured.setLux(lux);
    return measured;
}

inline Quvx::MeasuredColorValue yxyReading(double Y, double x, double y, double lux = -1.0)
{
    return emissive(new Quvx::YxyColorValue(Y, x, y), lux);
}

// A saved ambient measurement of the Yxy value in one of the two instrument folders.
inline QString saveAmbient(const QString& name, bool colorimeterFolder, double Y, double x, double y)
{
    const QString folder = colorimeterFolder ? WorkspaceUtilities::ambientMeasurementsFolderForLumo()
                                             : WorkspaceUtilities::ambientMeasurementsFolderForVexa();
    QDir().mkpath(folder);
    const QString path = folder + name + QStringLiteral(".cxf");
    return saveAmbientMeasurementAsCxf(yxyReading(Y, x, y), path) ? path : QString();
}

inline void clearAmbientFolders()
{
    for (const QString& folder :
         {WorkspaceUtilities::ambientMeasurementsFolderForVexa(), WorkspaceUtilities::ambientMeasurementsFolderForLumo()})
        QDir(folder).removeRecursively();
}

// A grey profile whose white and black give the contrast ratio white / black
// (16-bit table values).
inline QString contrastProfile(const QString& path, cmsUInt16Number black, cmsUInt16Number white)
{
    const cmsUInt16Number table[2] = {black, white};
    cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, 2, table);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    const bool saved = profile && cmsSaveProfileToFile(profile, path.toLocal8Bit().constData());
    if (profile)
        cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return saved ? path : QString();
}

}

#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileWrapper.h"
#include "Cxf3DisplayMeasurementFile.h"
#include "CxfIO.h"
#include "RgbColorValue.h"

#include <cmath>

namespace DisplaySetupTest {

// What a simple additive display with sRGB primaries, 120 cd/m2 white and a
// little black shows for an RGB (0-255) drive.
inline Quvx::XYZColorValue* additiveDisplay(const QVector<double>& rgb)
{
    double linear[3];
    for (int i = 0; i < 3; ++i)
        linear[i] = std::pow(rgb.value(i) / 255.0, 2.2);
    const double m[3][3] = {{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}};
    double xyz[3];
    const double black[3] = {0.19, 0.2, 0.22};
    for (int row = 0; row < 3; ++row)
        xyz[row] = 120.0 * (m[row][0] * linear[0] + m[row][1] * linear[1] + m[row][2] * linear[2]) + black[row];
    return new Quvx::XYZColorValue(xyz[0], xyz[1], xyz[2]);
}

// The engine's two lists for the record, measured on that display.
inline void measureLists(DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store, int workflowType)
{
    for (int type = 0; type <= 1; ++type) {
        Quvx::PatchList_t patches;
        DisplayProfileWrapper::previewTargets(options.displayProfileObject(workflowType), type == 1, patches);
        for (Quvx::Patch& patch : patches) {
            Quvx::ColorValue* target = nullptr;
            patch.targetColor(kQuvColorSpace_RGB, target);
            patch.addMeasuredColor(ILLUMINATION_EMISSIVE, additiveDisplay(target->coordinates()));
        }
        store.setMeasurements(type, patches);
    }
}

// A display profile that the engine builds from the record and the measured
// lists, with their CxF3 document embedded; empty on failure.
inline QString engineBuiltProfile(const QString& path, DisplayProfileOptionsInfo& options, int workflowType)
{
    DisplayMeasurementInfo store;
    measureLists(options, store, workflowType);
    if (!DisplayProfileWrapper::setProfileObjectMeasurements(&options, &store, workflowType))
        return QString();
    QuvProfileDisplayParamsRef params = options.createProfileDisplayParams(workflowType);
    QString text;
    Cxf3DisplayMeasurementFile document(CxfIO::documentLogStream());
    const bool written = params && document.toCxfString(store, params, text, true);
    if (params)
        QuvProfileDisplayParamsRelease(params);
    if (!written || !DisplayProfileWrapper::buildProfile(options.displayProfile())
        || !DisplayProfileWrapper::saveProfile(options.displayProfile(), path, text))
        return QString();
    return path;
}

}
