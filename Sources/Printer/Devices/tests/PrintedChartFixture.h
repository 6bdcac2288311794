// A printed chart on the simulator's virtual printer for the measure-page
// tests: one CMYK page of Rows x Columns patches with its hand-written layout,
// the program's chart of the same patches, and the comparison of stored
// readings with the printed sheet's own values.
#pragma once

#include "DeviceWait.h"

#include <CmykColorValue.h>
#include <LabColorValue.h>
#include <MeasuredColorValue.h>
#include <SpectralColorValue.h>
#include <TestChartInfo.h>

#include <QuorvaneDevice/QuorvaneDevice.h>
#include <QuorvaneDevice/Simulator.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <tiffio.h>

#include <algorithm>
#include <functional>

namespace PrintedChart {

constexpr int Rows = 3;
constexpr int Columns = 6;
constexpr double PatchMm = 8;
constexpr double OriginMm = 10;
constexpr double DotsPerInch = 100;

inline quvsim::World& world()
{
    return quvsim::World::instance();
}

inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000)
{
    return PalimorTest::pumpUntil(condition, milliseconds);
}

// CMYK values (0-255) of the patch at row r, column c: a hue per row and a
// ramp from light to dark along it, so a reversed or shifted strip shows.
inline QVector<int> patchValues(int r, int c)
{
    const int ink = 40 + c * 40;
    return {r == 0 ? ink : c * 10, r == 1 ? ink : c * 10, r == 2 ? ink : c * 10, c * 25};
}

// CMYK values of a patch on a page (from 0): the second page runs lighter
// ramps the other way, so no strip of it matches one of the first page.
inline QVector<int> pageValues(int page, int r, int c)
{
    if (page == 0)
        return patchValues(r, c);
    QVector<int> values = patchValues(r, Columns - 1 - c);
    for (int& v : values)
        v /= 2;
    return values;
}

// Whether a one-page chart of the given number of patches (0 for a full
// page) prints row r, column c: the list runs down the columns, so the
// last lines end one patch early.
inline bool printedOnOnePage(int patches, int r, int c)
{
    return patches <= 0 || c * Rows + r < patches;
}

// Pages of Rows x Columns patches on white paper (one TIFF directory each),
// and their layout written by hand (with the bar-code text a chart reader
// reads, when given). A one-page chart may hold fewer patches.
inline bool writeChart(const QString& path, const QString& barcode = QString(), int pages = 1, int patches = 0)
{
    const double dotsPerMm = DotsPerInch / 25.4;
    const int width = int(80 * dotsPerMm);
    const int height = int(50 * dotsPerMm);
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    QJsonArray layoutPages;
    for (int page = 0; page < pages; ++page) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(DotsPerInch));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(DotsPerInch));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        std::vector<uint8_t> line(size_t(width * 4));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int c = int((x / dotsPerMm - OriginMm) / PatchMm);
                const int r = int((y / dotsPerMm - OriginMm) / PatchMm);
                const bool inside = x / dotsPerMm >= OriginMm && y / dotsPerMm >= OriginMm && c < Columns && r < Rows
                                    && printedOnOnePage(patches, r, c);
                const QVector<int> values = inside ? pageValues(page, r, c) : QVector<int>(4, 0);
                for (int k = 0; k < 4; ++k)
                    line[size_t(x * 4 + k)] = uint8_t(values[k]);
            }
            TIFFWriteScanline(tiff, line.data(), uint32_t(y), 0);
        }
        TIFFWriteDirectory(tiff);
        QJsonArray placed;
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c)
                if (printedOnOnePage(patches, r, c))
                    placed.append(QJsonObject{{"row", r}, {"column", c}, {"x", OriginMm + c * PatchMm},
                                              {"y", OriginMm + r * PatchMm}, {"width", PatchMm}, {"height", PatchMm}});
        layoutPages.append(QJsonObject{{"patches", placed}});
    }
    TIFFClose(tiff);

    QJsonObject written{{"pages", layoutPages}};
    if (!barcode.isEmpty())
        written.insert(QStringLiteral("barcode"), barcode);
    QFile layout(QString(path).replace(QStringLiteral(".tif"), QStringLiteral(".json")));
    return layout.open(QIODevice::WriteOnly) && layout.write(QJsonDocument(written).toJson()) > 0;
}

// The program's chart of the same patches, for the device given, in the
// order the model lays them out: hand-held and scanning table down the
// columns of all pages together, chart reader page by page. A one-page
// hand-held or table chart may hold fewer patches (as writeChart prints them).
inline void fillChart(TestChartInfo& chart, int device, int mode, int pages = 1, int patchCount = 0)
{
    struct Place
    {
        int page;
        int row;
        int column;
    };
    QVector<Place> places;
    if (device <= 3) {
        for (int c = 0; c < Columns; ++c)
            for (int line = 0; line < pages * Rows; ++line)
                places.append({line / Rows, line % Rows, c});
    } else {
        for (int page = 0; page < pages; ++page)
            for (int c = 0; c < Columns; ++c)
                for (int r = 0; r < Rows; ++r)
                    places.append({page, r, c});
    }
    if (patchCount > 0 && device <= 3 && pages == 1)
        places.resize(std::min(patchCount, int(places.size())));
    Quvx::PatchList_t patches;
    for (const Place& place : places) {
        Quvx::Patch patch;
        QVector<double> percent;
        for (int v : pageValues(place.page, place.row, place.column))
            percent << v / 2.55;
        patch.addTargetColor(new Quvx::CmykColorValue(percent));
        patch.location.page = place.page + 1;
        patch.location.row = place.row;
        patch.location.column = place.column;
        patches.append(patch);
    }
    chart.colorSpace = 1;
    chart.setCorePatches(patches);
    chart.setMeasurementDevice(device);
    chart.setNumberOfPages(pages);
    chart.setNumberOfRows(Rows);
    chart.setNumberOfColumns(Columns);
    chart.rowsPerPage() = QVector<int>(pages, Rows);
    chart.measurementMode = mode;
    chart.setTitle(QStringLiteral("Hand-held chart"));
}

inline QVector<double> labOfSpectrum(const QVector<double>& reflectance)
{
    Quvx::SpectralColorValue spectrum(reflectance, KOVA);
    Quvx::LabColorValue lab;
    if (!spectrum.convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
        return {};
    return lab.coordinates();
}

// L*a*b* (D50, 2 degrees) of the stored spectrum, computed as the sheet's truth is.
inline QVector<double> storedLab(const Quvx::Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(kQuvColorSpace_Spectral, value))
        return {};
    return labOfSpectrum(value->coordinates());
}

// CIEDE2000 between two L*a*b* values; huge when one is missing.
inline double distance(const QVector<double>& a, const QVector<double>& b)
{
    double difference = 0;
    if (a.size() != 3 || b.size() != 3 || !Quvx::LabColorValue::getDeltaE2000(a, b, 1, 1, 1, difference))
        return 1e9;
    return difference;
}

// The simulator's name of a measurement condition.
inline quvsim::Condition simulatorCondition(eIlluminationMode condition)
{
    return condition == ILLUMINATION_M2   ? quvsim::Condition::M2
           : condition == ILLUMINATION_M1 ? quvsim::Condition::M1
                                          : quvsim::Condition::M0;
}

// The largest difference between a stored row of a page (from 1) and the printed sheet's own values.
inline double rowError(TestChartInfo& chart, int row, eIlluminationMode condition, int page = 1)
{
    const quvsim::Condition sheetCondition = simulatorCondition(condition);
    double worst = 0;
    for (const Quvx::Patch& patch : chart.patchesRef()) {
        if (patch.location.row != row || patch.location.page != page)
            continue;
        const QVector<double> truth =
            labOfSpectrum(world().printer()->patchReflectance(page - 1, row, patch.location.column, sheetCondition));
        worst = qMax(worst, distance(storedLab(patch, condition), truth));
    }
    return worst;
}

inline bool rowStored(TestChartInfo& chart, int row, int page = 1)
{
    for (const Quvx::Patch& patch : chart.patchesRef()) {
        if (patch.location.row == row && patch.location.page == page && patch.mConditionList().isEmpty())
            return false;
    }
    return true;
}

}
