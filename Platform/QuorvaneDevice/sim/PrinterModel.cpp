#include "PrinterModel.h"

#include "SheetPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSizeF>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace quvsim {

namespace {

constexpr double YuleNielsen = 1.7;

double logistic(double w, double edge, double width)
{
    return 1.0 / (1.0 + std::exp(-(w - edge) / width));
}

double bell(double w, double centre, double width)
{
    const double d = (w - centre) / width;
    return std::exp(-0.5 * d * d);
}

// Round-trip optical densities of the four inks at full coverage.
std::array<double, 4> inkDensities(double w)
{
    const double cyan = 0.05 + 1.4 * logistic(w, 585, 15) + 0.1 * bell(w, 400, 25);
    const double magenta = 0.05 + 1.3 * bell(w, 545, 38) + 0.2 * bell(w, 420, 25);
    const double yellow = 0.03 + 1.2 * logistic(w, 495, -12);
    const double black = 1.65 + 0.1 * (w - 550) / 350;
    return {{cyan, magenta, yellow, black}};
}

// How much UV (which excites the brighteners) each ink lets through.
constexpr std::array<double, 4> inkUvTransmittance{{0.7, 0.6, 0.08, 0.03}};

// Round-trip density at full coverage and UV transmittance of an extra ink.
double extraInkDensity(ExtraInk ink, double w)
{
    switch (ink) {
    case ExtraInk::Orange:
        return 0.04 + 1.3 * logistic(w, 565, -13);
    case ExtraInk::Green:
        return 0.05 + 1.25 * logistic(w, 590, 14) + 1.0 * logistic(w, 475, -12);
    case ExtraInk::Red:
        return 0.04 + 1.4 * logistic(w, 600, -12);
    case ExtraInk::Violet:
        return 0.05 + 1.2 * bell(w, 575, 45);
    }
    return 0;
}

double extraInkUvTransmittance(ExtraInk ink)
{
    switch (ink) {
    case ExtraInk::Orange:
        return 0.1;
    case ExtraInk::Green:
        return 0.3;
    case ExtraInk::Red:
        return 0.08;
    case ExtraInk::Violet:
        return 0.6;
    }
    return 1;
}

double paperBase(double w)
{
    return 0.89 - 0.2 * std::exp(-(w - 380) / 30);
}

double brightenerEmission(double w)
{
    return 0.14 * bell(w, 440, 18) + 0.04 * bell(w, 470, 20);
}

double uvContent(Condition condition)
{
    switch (condition) {
    case Condition::M0:
        return 0.6;
    case Condition::M1:
        return 1.0;
    case Condition::M2:
        return 0;
    }
    return 0;
}

// The dot gain is the tone value increase at 50 % times four.
double effectiveCoverage(double a, double dotGain)
{
    a = std::clamp(a, 0.0, 1.0);
    return std::clamp(a + dotGain * a * (1 - a), 0.0, 1.0);
}

// Light GCR separation of an RGB printer driver.
std::array<double, 4> separate(double r, double g, double b)
{
    const double c = 1 - r;
    const double m = 1 - g;
    const double y = 1 - b;
    const double k = 0.85 * std::pow(std::min({c, m, y}), 1.5);
    if (k >= 0.999)
        return {{0, 0, 0, 1}};
    return {{(c - k) / (1 - k), (m - k) / (1 - k), (y - k) / (1 - k), k}};
}

}

PrinterModel::PrinterModel() = default;

QVector<ExtraInk> PrinterModel::extraInksOf(const QStringList& inkNames, int count)
{
    // By name where the InkNames tag says which ink it is, else in the order
    // orange, green, red, violet.
    static const QVector<QPair<QString, ExtraInk>> known{{QStringLiteral("orange"), ExtraInk::Orange},
                                                          {QStringLiteral("green"), ExtraInk::Green},
                                                          {QStringLiteral("red"), ExtraInk::Red},
                                                          {QStringLiteral("violet"), ExtraInk::Violet},
                                                          {QStringLiteral("purple"), ExtraInk::Violet}};
    QVector<ExtraInk> inks;
    for (int i = 0; i < count; ++i) {
        ExtraInk ink = ExtraInk(std::min(i, 3));
        const QString name = inkNames.value(4 + i).toLower();
        for (const auto& entry : known)
            if (name.contains(entry.first)) {
                ink = entry.second;
                break;
            }
        inks.append(ink);
    }
    return inks;
}

QString PrinterModel::trayFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quorvane-device/printed");
}

bool PrinterModel::loadChart(const QString& tiffPath, QString* error)
{
    ChartImage chart;
    if (!chart.load(tiffPath, error))
        return false;
    m_chart = chart;
    m_chartChosen = true;
    applyGrid();
    return true;
}

QString PrinterModel::chartPath() const
{
    return m_chart.path();
}

int PrinterModel::pageCount() const
{
    return m_chart.pageCount();
}

void PrinterModel::setOpticalBrighteners(bool present)
{
    m_brighteners = present;
}

void PrinterModel::setNoise(double factor)
{
    m_noise = std::max(0.0, factor);
}

void PrinterModel::setDryingDrift(double fraction)
{
    m_dryingDrift = std::clamp(fraction, 0.0, 0.5);
}

void PrinterModel::setGrid(const QJsonObject& grid)
{
    m_grid = grid;
    applyGrid();
}

void PrinterModel::applyGrid()
{
    if (m_grid.isEmpty() || m_chart.pageCount() == 0)
        return;
    m_chart.setGrid(QPointF(m_grid.value(QStringLiteral("originX")).toDouble(), m_grid.value(QStringLiteral("originY")).toDouble()),
                    QSizeF(m_grid.value(QStringLiteral("patchWidth")).toDouble(6), m_grid.value(QStringLiteral("patchHeight")).toDouble(6)),
                    m_grid.value(QStringLiteral("rows")).toInt(), m_grid.value(QStringLiteral("columns")).toInt());
}

bool PrinterModel::ensureChart()
{
    if (m_chartChosen && m_chart.pageCount() > 0)
        return true;
    QString candidate = m_configuredChart;
    if (candidate.isEmpty()) {
        const QFileInfoList printed = QDir(trayFolder()).entryInfoList({QStringLiteral("*.tif"), QStringLiteral("*.tiff")},
                                                                       QDir::Files, QDir::Time);
        if (!printed.isEmpty())
            candidate = printed.first().absoluteFilePath();
    }
    if (candidate.isEmpty())
        return m_chart.pageCount() > 0;
    if (candidate == m_chart.path() && QFileInfo(candidate).lastModified() == m_chart.printedAt())
        return true;
    ChartImage chart;
    QString error;
    if (!chart.load(candidate, &error))
        return m_chart.pageCount() > 0;
    m_chart = chart;
    applyGrid();
    return true;
}

double PrinterModel::dryingFactor() const
{
    if (m_dryingDrift <= 0 || !m_chart.printedAt().isValid())
        return 1;
    const double minutes = m_chart.printedAt().secsTo(QDateTime::currentDateTime()) / 60.0;
    return 1 + m_dryingDrift * std::exp(-std::max(0.0, minutes) / 10.0);
}

Spectrum PrinterModel::cmykReflectance(double c, double m, double y, double k, Condition condition) const
{
    return inkReflectance({c, m, y, k}, {}, condition, m_press);
}

Spectrum PrinterModel::inkReflectance(const QVector<double>& amounts, const QVector<ExtraInk>& extraInks,
                                      Condition condition, const Press& press) const
{
    const double dotGain = press.dotGain + 4 * m_dotGainChange;
    const int inks = std::min(int(amounts.size()), 4 + int(extraInks.size()));
    std::array<double, 8> coverage{};
    std::array<double, 8> uvTransmittance{};
    for (int ink = 0; ink < inks; ++ink) {
        coverage[size_t(ink)] = effectiveCoverage(amounts[ink], dotGain);
        uvTransmittance[size_t(ink)] = ink < 4 ? inkUvTransmittance[size_t(ink)] : extraInkUvTransmittance(extraInks[ink - 4]);
    }
    const double drying = dryingFactor();
    const double glow = m_brighteners ? uvContent(condition) : 0;
    Spectrum result;
    for (int band = 0; band < SpectrumBands; ++band) {
        const double w = wavelengthOf(band);
        const std::array<double, 4> process = inkDensities(w);
        std::array<double, 8> densities{};
        for (int ink = 0; ink < inks; ++ink)
            densities[size_t(ink)] = press.inkStrength * (ink < 4 ? process[size_t(ink)] : extraInkDensity(extraInks[ink - 4], w));
        double sum = 0;
        for (int primary = 0; primary < (1 << inks); ++primary) {
            double weight = 1;
            double density = 0;
            double uv = 1;
            for (int ink = 0; ink < inks; ++ink) {
                const bool on = primary & (1 << ink);
                weight *= on ? coverage[size_t(ink)] : 1 - coverage[size_t(ink)];
                if (on) {
                    density += densities[size_t(ink)] * drying;
                    uv *= uvTransmittance[size_t(ink)];
                }
            }
            if (weight <= 0)
                continue;
            const double reflectance = press.paperWhite * paperBase(w) * std::pow(10.0, -density)
                                       + brightenerEmission(w) * glow * uv * std::pow(10.0, -density / 2);
            sum += weight * std::pow(reflectance, 1 / YuleNielsen);
        }
        result[size_t(band)] = std::pow(sum, YuleNielsen);
    }
    return result;
}

Spectrum PrinterModel::valuesReflectance(const QVector<double>& v, Condition condition) const
{
    return pressReflectance(v, condition, m_press);
}

Spectrum PrinterModel::pressReflectance(const QVector<double>& v, Condition condition, const Press& press) const
{
    ChartColorModel model = m_chart.pageCount() > 0 ? m_chart.colorModel() : ChartColorModel::Rgb;
    if (v.size() >= 5 && v.size() <= 8)
        return inkReflectance(v, extraInksOf(m_chart.inkNames(), v.size() - 4), condition, press);
    if (v.size() == 4)
        model = ChartColorModel::Cmyk;
    else if (v.size() == 3)
        model = ChartColorModel::Rgb;
    else if (v.size() == 1)
        model = ChartColorModel::Grey;
    else
        return inkReflectance({0, 0, 0, 0}, {}, condition, press);
    if (model == ChartColorModel::Cmyk)
        return inkReflectance(v, {}, condition, press);
    const std::array<double, 4> cmyk = model == ChartColorModel::Grey ? separate(v[0], v[0], v[0]) : separate(v[0], v[1], v[2]);
    return inkReflectance({cmyk[0], cmyk[1], cmyk[2], cmyk[3]}, {}, condition, press);
}

QVector<double> PrinterModel::reflectance(const QVector<double>& deviceValues, Condition condition) const
{
    return toVector(valuesReflectance(deviceValues, condition));
}

QVector<double> PrinterModel::reflectance(const QString& printerId, const QVector<double>& deviceValues,
                                          Condition condition) const
{
    Press press;
    if (!pressOf(printerId, &press))
        return {};
    return toVector(pressReflectance(deviceValues, condition, press));
}

bool PrinterModel::pressOf(const QString& id, Press* press)
{
    if (id.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) {
        *press = Press();
        return true;
    }
    if (id.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
        *press = Press{0.72, 0.8, 0.96};
        return true;
    }
    return false;
}

bool PrinterModel::setPrinterId(const QString& id)
{
    if (!pressOf(id, &m_press))
        return false;
    m_printerId = id.toUpper();
    return true;
}

void PrinterModel::setDotGainChange(double change)
{
    m_dotGainChange = std::clamp(change, -0.1, 0.2);
}

double PrinterModel::nonUniformity(int page, const QPointF& mm) const
{
    // About 0.15 ΔE00 (σ) of lightness at the default noise factor.
    const quint32 sheet = qHash(m_chart.path()) ^ (quint32(page) * 2654435761u);
    double sum = 0;
    for (int wave = 0; wave < 3; ++wave) {
        const double phase = ((sheet >> (wave * 8)) & 0xff) / 255.0 * 2 * M_PI;
        const double length = 17.0 + 23.0 * wave;
        sum += std::sin((mm.x() * std::cos(wave + 0.5) + mm.y() * std::sin(wave + 0.5)) * 2 * M_PI / length + phase);
    }
    return m_noise * 0.0045 * sum / std::sqrt(1.5);
}

Spectrum PrinterModel::sample(int pageIndex, const QPointF& centreMm, double apertureMm, Condition condition) const
{
    const ChartPage* page = m_chart.page(pageIndex);
    const Spectrum backing = cmykReflectance(0, 0, 0, 0, condition);
    if (!page)
        return backing;
    Spectrum sum = constantSpectrum(0);
    int count = 0;
    const double radius = apertureMm / 2;
    QVector<double> values;
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) {
            const QPointF offset(i * radius / 3, j * radius / 3);
            if (offset.x() * offset.x() + offset.y() * offset.y() > radius * radius + 1e-9)
                continue;
            const QPointF point = centreMm + offset;
            sum = sum + (page->valuesAt(point, &values) ? valuesReflectance(values, condition) * (1 + nonUniformity(pageIndex, point))
                                                        : backing);
            ++count;
        }
    return sum * (1.0 / count);
}

bool PrinterModel::patchCentre(int pageIndex, int row, int column, QPointF* centreMm) const
{
    const ChartPage* page = m_chart.page(pageIndex);
    const ChartPatch* patch = page ? page->patch(row, column) : nullptr;
    if (!patch)
        return false;
    *centreMm = patch->rectMm.center();
    return true;
}

bool PrinterModel::receivePrintJob(const QStringList& jobFiles, const QStringList& sourcePages, PrintedSheet* sheet,
                                   QString* error)
{
    PrintedSheet printed;
    if (!SheetPrinter::print(jobFiles, sourcePages, trayFolder(), &printed, error))
        return false;
    m_sheets.append(printed);
    // The newest sheet is the chart unless the settings name one.
    if (m_configuredChart.isEmpty())
        loadChart(printed.path, nullptr);
    if (sheet)
        *sheet = printed;
    return true;
}

QVector<double> PrinterModel::patchReflectance(int page, int row, int column, Condition condition) const
{
    QPointF centre;
    if (!patchCentre(page, row, column, &centre))
        return {};
    return toVector(sample(page, centre, 4.5, condition));
}

}
