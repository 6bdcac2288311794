/*
 * Simulates a printer and the sheet it last produced. A chart comes in by loadChart, by a print
 * job or by ensureChart, which looks for the newest sheet; sample then reads the pixel values
 * under an aperture, and pressReflectance turns them into ink amounts and, through inkReflectance,
 * into a spectrum. The settings for press, dot gain, brighteners, noise and drying are members
 * read at the time of each reading, so a change affects the next reading without reloading the
 * chart. Ink drying depends on the current time and the chart's print time.
 */
#include "PrinterModel.h"

#include "SheetManifest.h"
#include "SheetPrinter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSizeF>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quvsim {

namespace {

// The chart page the program saved last since the time given (its layout
// manifest the newest whose page file is still there), with the time of
// saving; empty when there is none. Only the newest few are looked at.
QString newestSavedPage(const QDateTime& since, QDateTime* savedAt)
{
    const QFileInfoList manifests =
        QDir(SheetManifest::folder()).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time);
    for (int i = 0; i < std::min(8, int(manifests.size())); ++i) {
        // The list is sorted newest first, so once one manifest is too old the rest are too.
        if (manifests.at(i).lastModified() < since)
            break;
        QFile file(manifests.at(i).absoluteFilePath());
        // An unreadable or oversized manifest (over 64 MiB) is passed over rather than ending the
        // search; broken JSON does the same, as it yields an empty page name below.
        if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024)
            continue;
        const QString page = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("pageFile")).toString();
        if (!page.isEmpty() && QFileInfo(page).isFile()) {
            *savedAt = manifests.at(i).lastModified();
            return page;
        }
    }
    return QString();
}

// Round-trip density at full coverage and UV transmittance of an extra ink.
double extraInkDensity(ExtraInk ink, double w)
{
    switch (ink) {
    case ExtraInk::Orange:
        return 0.04 + 1.3 * logisticBand(w, 565, -13);
    case ExtraInk::Green:
        // Two steps absorb the long and the short wavelengths and leave a window between about 475
        // and 590 nm.
        return 0.05 + 1.25 * logisticBand(w, 590, 14) + 1.0 * logisticBand(w, 475, -12);
    case ExtraInk::Red:
        return 0.04 + 1.4 * logisticBand(w, 600, -12);
    case ExtraInk::Violet:
        return 0.05 + 1.2 * bellBand(w, 575, 45);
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

double uvContent(Condition condition)
{
    // Scales the brightener emission: M1 excites it fully, M0 at 60 %, and M2 not at all, so under
    // M2 the brightener setting makes no difference.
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

// Light GCR separation of an RGB printer driver.
std::array<double, 4> separate(double r, double g, double b)
{
    const double c = 1 - r;
    const double m = 1 - g;
    const double y = 1 - b;
    // The power keeps black low in light tones: a grey of 0.5 gives k = 0.85 * 0.354 = 0.30 and c
    // = m = y = (0.5 - 0.30) / 0.70 = 0.285, while RGB black gives k = 0.85 with the other three
    // at 1.
    const double k = 0.85 * std::pow(std::min({c, m, y}), 1.5);
    // For channels within 0 to 1, k stays at or below 0.85; only values below 0 get here, where 1
    // - k would come near zero or turn negative.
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
        // The fallback goes by position, and positions past the fourth stay violet.
        ExtraInk ink = ExtraInk(std::min(i, 3));
        // The first four names belong to the process inks. A list that is too short yields an
        // empty name, which matches nothing and keeps the fallback.
        const QString name = inkNames.value(4 + i).toLower();
        // The first entry found anywhere in the name wins, so the order of the table decides when
        // a name contains two of the words.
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
    // receivePrintJob writes its sheets here and ensureChart searches here, so both must use this
    // one path.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quorvane-device/printed");
}

bool PrinterModel::loadChart(const QString& tiffPath, QString* error)
{
    // Loaded into a local first, so a file that fails to load leaves the current chart in place.
    ChartImage chart;
    if (!chart.load(tiffPath, error))
        return false;
    m_chart = chart;
    // Pins this chart: ensureChart then keeps it whatever the settings or the tray hold.
    m_chartChosen = true;
    // The configured grid belongs to the previous chart object and has to be set again on the new
    // one.
    applyGrid();
    return true;
}

QString PrinterModel::chartPath() const
{
    return m_chart.path();
}

QString PrinterModel::chartStamp() const
{
    if (m_chart.pageCount() == 0)
        return QString();
    // The time in milliseconds tells apart two charts written one after the other to the same
    // path.
    return m_chart.path() + QLatin1Char('@') + m_chart.printedAt().toString(Qt::ISODateWithMs);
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
    // A negative factor would only turn the pattern upside down, so it counts as no noise.
    m_noise = std::max(0.0, factor);
}

void PrinterModel::setDryingDrift(double fraction)
{
    m_dryingDrift = std::clamp(fraction, 0.0, 0.5);
}

void PrinterModel::setGrid(const QJsonObject& grid)
{
    // Kept as well as applied, so that charts loaded later get it too.
    m_grid = grid;
    applyGrid();
}

void PrinterModel::applyGrid()
{
    // Without a configured grid the chart keeps the layout it was loaded with.
    if (m_grid.isEmpty() || m_chart.pageCount() == 0)
        return;
    m_chart.setGrid(QPointF(m_grid.value(QStringLiteral("originX")).toDouble(), m_grid.value(QStringLiteral("originY")).toDouble()),
                    QSizeF(m_grid.value(QStringLiteral("patchWidth")).toDouble(6), m_grid.value(QStringLiteral("patchHeight")).toDouble(6)),
                    m_grid.value(QStringLiteral("rows")).toInt(), m_grid.value(QStringLiteral("columns")).toInt());
}

bool PrinterModel::ensureChart()
{
    // A chart chosen through loadChart takes precedence over both the configured chart and the
    // tray.
    if (m_chartChosen && m_chart.pageCount() > 0)
        return true;
    QString candidate = m_configuredChart;
    if (candidate.isEmpty()) {
        const QFileInfoList printed = QDir(trayFolder()).entryInfoList({QStringLiteral("*.tif"), QStringLiteral("*.tiff")},
                                                                       QDir::Files, QDir::Time);
        if (!printed.isEmpty())
            candidate = printed.first().absoluteFilePath();
        // A chart saved later than the newest sheet (a wedge saved as PDF,
        // say, for printing elsewhere) is the sheet in hand.
        QDateTime savedAt;
        // Only pages saved since this object was created count, whereas sheets in the tray count
        // whatever their age.
        const QString saved = newestSavedPage(m_startedAt, &savedAt);
        if (!saved.isEmpty() && (printed.isEmpty() || savedAt > printed.first().lastModified()))
            candidate = saved;
    }
    if (candidate.isEmpty())
        return m_chart.pageCount() > 0;
    // The same file with an unchanged time is already loaded; a file rewritten at the same path is
    // read again.
    if (candidate == m_chart.path() && QFileInfo(candidate).lastModified() == m_chart.printedAt())
        return true;
    ChartImage chart;
    QString error;
    // When the candidate can't be read, the previous chart, if there is one, stays in use and
    // still counts as success.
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
    // The extra density fades to 37 % every ten minutes: a drift of 0.03 gives 1.03 on a fresh
    // sheet and about 1.011 after ten minutes. A print time in the future counts as fresh.
    const double minutes = m_chart.printedAt().secsTo(QDateTime::currentDateTimeUtc()) / 60.0;
    return 1 + m_dryingDrift * std::exp(-std::max(0.0, minutes) / 10.0);
}

Spectrum PrinterModel::cmykReflectance(double c, double m, double y, double k, Condition condition) const
{
    return inkReflectance({c, m, y, k}, {}, condition, m_press, dryingFactor());
}

Spectrum PrinterModel::inkReflectance(const QVector<double>& amounts, const QVector<ExtraInk>& extraInks,
                                      Condition condition, const Press& press, double drying) const
{
    // Limits the count to inks that have a known type, so extraInks[ink - 4] below stays in range;
    // surplus amounts are ignored.
    const int count = std::min(int(amounts.size()), 4 + int(extraInks.size()));
    std::array<PrintedInk, 8> inks;
    for (int ink = 0; ink < count && ink < 8; ++ink) {
        PrintedInk& printed = inks[size_t(ink)];
        // The change is meant at 50 % coverage, where a * (1 - a) is 0.25, hence the factor 4: a
        // change of 0.05 adds 0.2 to the gain and 0.05 to the coverage. Extra inks take the
        // chromatic gain.
        const double dotGain = (ink == 3 ? press.blackDotGain : press.dotGain) + 4 * m_dotGainChange;
        printed.coverage = effectiveCoverage(amounts[ink], dotGain);
        if (ink < 4) {
            const InkDensity& density = press.inks[size_t(ink)];
            printed.uvTransmittance = processInkUvTransmittance(ink);
            // Captures a reference into press, which is sound only because the functions are used
            // and dropped within this call.
            printed.density = [&density](double w) { return density.at(w); };
        } else {
            const ExtraInk extra = extraInks[ink - 4];
            const double strength = press.extraInkStrength;
            printed.uvTransmittance = extraInkUvTransmittance(extra);
            printed.density = [extra, strength](double w) { return strength * extraInkDensity(extra, w); };
        }
    }
    const double glow = m_brighteners ? uvContent(condition) : 0;
    return printedReflectance(press, inks.data(), std::min(count, 8), glow, drying);
}

Spectrum PrinterModel::valuesReflectance(const QVector<double>& v, Condition condition) const
{
    return pressReflectance(v, condition, m_press, dryingFactor());
}

Spectrum PrinterModel::pressReflectance(const QVector<double>& v, Condition condition, const Press& press,
                                        double drying) const
{
    ChartColorModel model = m_chart.pageCount() > 0 ? m_chart.colorModel() : ChartColorModel::Rgb;
    // From five values on, the first four are CMYK and the rest extra inks, identified by the ink
    // names of the loaded chart.
    if (v.size() >= 5 && v.size() <= 8)
        return inkReflectance(v, extraInksOf(m_chart.inkNames(), v.size() - 4), condition, press, drying);
    // The number of values decides how they are read. Four are ink amounts, where 0 is bare paper;
    // three or one are light values, where 1 is bare paper. An unsupported number gives bare
    // paper.
    if (v.size() == 4)
        model = ChartColorModel::Cmyk;
    else if (v.size() == 3)
        model = ChartColorModel::Rgb;
    else if (v.size() == 1)
        model = ChartColorModel::Grey;
    else
        return inkReflectance({0, 0, 0, 0}, {}, condition, press, drying);
    if (model == ChartColorModel::Cmyk)
        return inkReflectance(v, {}, condition, press, drying);
    const std::array<double, 4> cmyk = model == ChartColorModel::Grey ? separate(v[0], v[0], v[0]) : separate(v[0], v[1], v[2]);
    return inkReflectance({cmyk[0], cmyk[1], cmyk[2], cmyk[3]}, {}, condition, press, drying);
}

QVector<double> PrinterModel::reflectance(const QVector<double>& deviceValues, Condition condition) const
{
    return toVector(valuesReflectance(deviceValues, condition));
}

QVector<double> PrinterModel::reflectance(const QString& printerId, const QVector<double>& deviceValues,
                                          Condition condition) const
{
    // Works on a separate press, so the selected printer stays as it is; dot gain change,
    // brighteners and drying still come from this object.
    Press press;
    // An unknown printer gives an empty vector, not a spectrum of zeros.
    if (!pressOf(printerId, &press))
        return {};
    return toVector(pressReflectance(deviceValues, condition, press, dryingFactor()));
}

bool PrinterModel::pressOf(const QString& id, Press* press)
{
    if (id.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) {
        *press = coatedPress();
        return true;
    }
    if (id.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
        *press = uncoatedPress();
        return true;
    }
    return false;
}

bool PrinterModel::setPrinterId(const QString& id)
{
    // pressOf writes its result only for a known id, so a refused id leaves both the press and the
    // stored id unchanged.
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
        // Each wave takes its own byte of the hash as phase, so sheets and pages differ while the
        // same spot always reads the same.
        const double phase = ((sheet >> (wave * 8)) & 0xff) / 255.0 * 2 * M_PI;
        // Wavelengths of 17, 40 and 63 mm, each running in a different direction.
        const double length = 17.0 + 23.0 * wave;
        sum += std::sin((mm.x() * std::cos(wave + 0.5) + mm.y() * std::sin(wave + 0.5)) * 2 * M_PI / length + phase);
    }
    // Three sines of variance 0.5 add up to 1.5; dividing by its root makes the spread 1, so the
    // result varies by about 0.45 % at noise 1.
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
    // Most points of the aperture share the patch's pixel values: the printed
    // reflectance of the last values, at the same drying, is taken again.
    QVector<double> values;
    QVector<double> lastValues;
    double lastDrying = 0;
    bool haveLast = false;
    Spectrum lastReflectance{};
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) {
            const QPointF offset(i * radius / 3, j * radius / 3);
            // Of the 7 by 7 raster, 29 points lie within the circle. The small tolerance keeps the
            // four points exactly on the rim from being lost to rounding.
            if (offset.x() * offset.x() + offset.y() * offset.y() > radius * radius + 1e-9)
                continue;
            const QPointF point = centreMm + offset;
            if (page->valuesAt(point, &values)) {
                // Follows the clock and can change between two points, which is why the reuse
                // check compares it as well.
                const double drying = dryingFactor();
                const bool same = haveLast && drying == lastDrying && values.size() == lastValues.size()
                                  && (values.isEmpty()
                                      || std::memcmp(values.constData(), lastValues.constData(),
                                                     size_t(values.size()) * sizeof(double)) == 0);
                if (!same) {
                    lastReflectance = pressReflectance(values, condition, m_press, drying);
                    lastValues = values;
                    lastDrying = drying;
                    haveLast = true;
                }
                // The unevenness differs from point to point, so it is applied after the reuse and
                // never stored in lastReflectance.
                sum = sum + lastReflectance * (1 + nonUniformity(pageIndex, point));
            } else {
                sum = sum + backing;
            }
            ++count;
        }
    // The centre point always passes the circle test, so count is at least 1.
    return sum * (1.0 / count);
}

bool PrinterModel::patchCentre(int pageIndex, int row, int column, QPointF* centreMm) const
{
    const ChartPage* page = m_chart.page(pageIndex);
    // A missing page or patch returns false and leaves centreMm untouched.
    const ChartPatch* patch = page ? page->patch(row, column) : nullptr;
    if (!patch)
        return false;
    *centreMm = patch->rectMm.center();
    return true;
}

bool PrinterModel::receivePrintJob(const QStringList& jobFiles, const QStringList& sourcePages, PrintedSheet* sheet,
                                   QString* error)
{
    // On a failed print neither the list of sheets nor the caller's sheet changes.
    PrintedSheet printed;
    if (!SheetPrinter::print(jobFiles, sourcePages, trayFolder(), &printed, error))
        return false;
    m_sheets.append(printed);
    // The newest sheet is the chart unless the settings name one; a chart page
    // saved after it is taken in its place (ensureChart), so it is not pinned.
    if (m_configuredChart.isEmpty() && loadChart(printed.path, nullptr))
        m_chartChosen = false;
    if (sheet)
        *sheet = printed;
    // Reports the printing alone: a sheet that can't be loaded as a chart is still listed and
    // returned.
    return true;
}

QVector<double> PrinterModel::patchReflectance(int page, int row, int column, Condition condition) const
{
    QPointF centre;
    if (!patchCentre(page, row, column, &centre))
        return {};
    // Reads through a 4.5 mm aperture at the patch centre, so on a patch narrower than that the
    // neighbours mix in.
    return toVector(sample(page, centre, 4.5, condition));
}

}
