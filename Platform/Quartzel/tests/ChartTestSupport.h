/*
 * Gives the chart tests owners for engine handles, which release them at the end of a scope, and
 * small readers that turn engine colours and data files into plain numbers. The owners cannot be
 * copied, since two copies would release the same handle twice.
 */
#pragma once

#include "EngineTestSupport.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// Engine chart arrays and generators for the chart tests.
namespace ChartTest {

// Owns the colour array together with its length. The destructor passes both to the release call,
// so count must keep matching colors for as long as the array is held.
struct Chart {
    QuvColorRef* colors = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;

    Chart() = default;
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;
    ~Chart()
    {
        if (colors)
            QuvReleaseChart(colors, count);
    }
    std::vector<std::vector<double>> values() const
    {
        std::vector<std::vector<double>> result;
        for (int i = 0; i < count; ++i)
            result.push_back(EngineTest::coordinates(colors[i]));
        return result;
    }
};

struct InkLimit {
    QuvInkLimitRef handle;
    InkLimit(QuvColorSpace space, int percent) : handle(QuvInkLimitCreate(space, percent, nullptr)) {}
    ~InkLimit() { QuvInkLimitRelease(handle); }
    InkLimit(const InkLimit&) = delete;
    InkLimit& operator=(const InkLimit&) = delete;
};

struct Generator {
    QuvTestChartGeneratorRef handle = nullptr;
    Generator() = default;
    explicit Generator(const std::vector<QuvColorRef>& colors, KZRStatus* status = nullptr)
        : handle(QuvTestChartGeneratorCreate(colors.data(), int(colors.size()), status))
    {
    }
    ~Generator() { QuvTestChartGeneratorRelease(handle); }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    // Lets a Generator be passed straight to engine calls; ownership stays here, so the handle
    // must not outlive the object.
    operator QuvTestChartGeneratorRef() const { return handle; }
};

// The CMYK values of a characterisation data file (CGATS .ti3), in sample order.
inline std::vector<std::array<double, 4>> cgatsCmyk(const QString& path)
{
    // A file that cannot be opened gives an empty list, the same as a file without data rows.
    std::vector<std::array<double, 4>> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    const QStringList lines = QString::fromLatin1(file.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    bool inData = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        // The whole line must match, so BEGIN_DATA_FORMAT does not start the data. Reading stops
        // at the first END_DATA, so later tables are ignored.
        if (trimmed == QLatin1String("BEGIN_DATA")) {
            inData = true;
            continue;
        }
        if (trimmed == QLatin1String("END_DATA"))
            break;
        const QStringList fields = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Field 0 is skipped as the sample's identifier: "7 0 50 100 10" gives {0, 50, 100, 10}.
        // Shorter rows are dropped, and further columns are ignored.
        if (inData && fields.size() >= 5)
            values.push_back({fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble(), fields[4].toDouble()});
    }
    return values;
}

inline double total(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum;
}

}
