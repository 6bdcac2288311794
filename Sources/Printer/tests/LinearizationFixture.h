#pragma once

#include "CmykColorValue.h"
#include "Cxf3MeasurementFile.h"
#include "Cxf3PatchSetFile.h"
#include "MeasurementModel.h"
#include "Patch.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"
#include "TestChartWrapper.h"
#include "WorkspaceUtilities.h"

#include <QFile>
#include <QRegularExpression>
#include <QVector>

#include <cmath>
#include <memory>

// Linearization results files of a made-up CMYK printer for the printer tests.
namespace LinearizationFixture {

inline QVector<double> printedSpectrum(const QVector<double>& cmyk)
{
    QVector<double> spectrum(36);
    for (int band = 0; band < 36; ++band) {
        const double wavelength = 380 + 10 * band;
        const double absorbs[4] = {wavelength > 570 ? 0.85 : 0.15, wavelength > 480 && wavelength < 600 ? 0.85 : 0.1,
                                   wavelength < 500 ? 0.9 : 0.05, 0.92};
        double reflectance = 0.88;
        for (int ink = 0; ink < 4; ++ink)
            reflectance *= 1 - absorbs[ink] * std::pow(cmyk[ink] / 100.0, 0.8);
        spectrum[band] = reflectance;
    }
    return spectrum;
}

// A linearization results file of a CMYK printer: paper and the four ramps
// (steps per ink), measured in M0.
inline bool writeLinearizationResults(const QString& name, const QVector<int>& steps, bool withSteps)
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setNumberOfLinearSteps(steps[0] + 1);
    Quvx::PatchList_t patches;
    auto add = [&](const QVector<double>& cmyk) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(cmyk));
        patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::SpectralColorValue(printedSpectrum(cmyk), KOVA));
        patches.append(patch);
    };
    add({0, 0, 0, 0});
    for (int ink = 0; ink < 4; ++ink)
        for (int step = 1; step <= steps[ink]; ++step) {
            QVector<double> cmyk(4, 0.0);
            cmyk[ink] = 100.0 * step / steps[ink];
            add(cmyk);
        }
    chart.setCorePatches(patches);
    const QString path = WorkspaceUtilities::linearizationResultsFolder(1) + name + QStringLiteral(".rxf");
    TestChartWrapper wrapper;
    MeasurementModel model(&wrapper, &chart);
    std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
    if (!file || !file->saveMeasurementFile(&model, {}))
        return false;
    if (withSteps)
        return true;
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(written.readAll());
    written.close();
    text.remove(QRegularExpression(QStringLiteral("<[^<>]*Attribute[^<>]*numLinearSteps[^<>]*(/>|>[^<]*</[^<>]*>)")));
    return written.open(QIODevice::WriteOnly | QIODevice::Truncate) && written.write(text.toUtf8()) > 0;
}

}
