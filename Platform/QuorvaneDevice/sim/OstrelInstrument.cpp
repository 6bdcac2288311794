#include "OstrelInstrument.h"
#include "PageBarcode.h"
#include "../core/FrameworkLog_p.h"

#include "SimWorld.h"

#include <algorithm>
#include <cmath>

namespace quvsim {

using quvdev::DeviceState;
using quvdev::DriverResponse;

namespace {
const QString IsChartInDevice = QStringLiteral("IsChartInDevice");

// Lengths as the reader reports them, to a hundredth of a millimetre.
QString readerLength(double mm)
{
    return QString::number(std::round(mm * 100) / 100);
}

// The layout attributes of a chart: its rows, columns and patch size, and
// where its bar and markers are.
QVariantMap readerGeometry(int rows, int columns, double patchWidth, double patchHeight, const ReaderMarks& marks)
{
    return {{QStringLiteral("ChartNumberOfRows"), QString::number(rows)},
            {QStringLiteral("ChartNumberOfColumns"), QString::number(columns)},
            {QStringLiteral("ChartWidth"), readerLength(marks.markerDistance + 14)},
            {QStringLiteral("ChartLargeBarWidth"), readerLength(marks.barWidth)},
            {QStringLiteral("ChartLargeBarHeight"), readerLength(marks.barHeight)},
            {QStringLiteral("ChartDistanceToLargeBar"), readerLength(marks.barTop)},
            {QStringLiteral("ChartDistanceToFirstLineY"), readerLength(0.5 * patchHeight + 9)},
            {QStringLiteral("ChartMarkerDistance"), readerLength(marks.markerDistance)},
            {QStringLiteral("ChartPatchWidth"), readerLength(patchWidth)},
            {QStringLiteral("ChartPatchHeight"), readerLength(patchHeight)},
            {QStringLiteral("ChartDistanceToFirstField"), readerLength(marks.markerToPatches)}};
}

// The reader's fixed margins and bars around a grid of patches.
QVariantMap nativeGeometry(int rows, int columns, double patchWidth, double patchHeight)
{
    ReaderMarks marks;
    marks.barWidth = columns * patchWidth;
    marks.barHeight = 6;
    marks.barTop = 35;
    marks.markerDistance = marks.barWidth + 14;
    marks.markerToPatches = 10.5;
    return readerGeometry(rows, columns, patchWidth, patchHeight, marks);
}
}

OstrelInstrument::OstrelInstrument(SimWorld& world, const QString& model, const QString& serialNumber, const QVariantMap& options)
    : SimInstrument(world, model, QStringLiteral("Ostrel"), serialNumber, options),
      m_secondGeneration(model.startsWith(QLatin1String("Ostrel2")))
{
    m_state.modes = QStringList{QStringLiteral("ScanningReflectance"), QStringLiteral("ScanningReflectanceDual")};
    m_state.mode = QStringLiteral("ScanningReflectance");
    m_state.calibrationStatus = QuvCalibrationStatusCalibrated;
    QStringList illuminations{QStringLiteral("M0"), QStringLiteral("M2")};
    if (m_secondGeneration)
        illuminations.insert(1, QStringLiteral("M1"));
    QVariantMap& a = m_state.attributes;
    a.insert(IsChartInDevice, QStringLiteral("NO"));
    a.insert(QStringLiteral("IsXl"), model.endsWith(QLatin1String("XL")) ? QStringLiteral("YES") : QStringLiteral("NO"));
    a.insert(QStringLiteral("AvailableIlluminations"), illuminations);
    a.insert(QStringLiteral("ChartType"), QStringLiteral("Native"));
    a.insert(QStringLiteral("IlluminationMode"), QStringLiteral("1"));
    a.insert(QStringLiteral("BarCodeText"), QString());
    a.insert(QStringLiteral("HardwareRevision"), m_secondGeneration ? QStringLiteral("E") : QStringLiteral("B"));
    a.insert(QStringLiteral("LastLaunchErrorCode"), options.value(QStringLiteral("launchError"), 0).toInt());
}

void OstrelInstrument::plugged()
{
    if (option(QStringLiteral("autopilot"), false).toBool()) {
        m_autopilot = true;
        later(1000, [this] { feedNewChart(); });
    }
}

// The operator at the feeder: each newly printed or saved chart goes in from
// its first page once the reader is empty; the next pages follow each eject
// until the program asks for pages, then the page it asks for goes in.
void OstrelInstrument::feedNewChart()
{
    PrinterModel& printer = world().printerModel();
    if (m_askOpen)
        feedAskedPage();
    else if (m_autopilot && m_sheetPage < 0 && !m_scan && printer.ensureChart() && printer.chartStamp() != m_fedChart) {
        m_fedChart = printer.chartStamp();
        insertSheet(0);
    }
    later(1000, [this] { feedNewChart(); }, 250);
}

// Each request of the program is met: a sheet of another page in the reader
// is swapped for the page asked for at once (the program then reads that
// one), an empty reader gets it a moment later, a sheet being read is read
// to its end first.
void OstrelInstrument::operatorAsked(int page, int, int)
{
    m_followsProgram = true;
    m_askedPage = page;
    m_askOpen = page >= 0;
    if (!m_autopilot || !m_askOpen || m_scan)
        return;
    if (m_sheetPage >= 0) {
        if (m_sheetPage == page || insertSheet(page))
            m_askOpen = false;
        return;
    }
    later(1500, [this] { feedAskedPage(); });
}

void OstrelInstrument::feedAskedPage()
{
    PrinterModel& printer = world().printerModel();
    if (!m_autopilot || !m_askOpen || m_sheetPage >= 0 || m_scan || !printer.ensureChart())
        return;
    if (insertSheet(m_askedPage)) {
        m_fedChart = printer.chartStamp();
        m_askOpen = false;
    }
}

bool OstrelInstrument::insertSheet(int page)
{
    PrinterModel& printer = world().printerModel();
    if (!printer.ensureChart() || !printer.chart()->page(page))
        return false;
    m_sheetPage = page;
    m_nextPage = page + 1;
    m_prescanned = false;
    m_located = false;
    m_jammed = false;
    setAttributeText(IsChartInDevice, QStringLiteral("YES"));
    return true;
}

bool OstrelInstrument::removeSheet()
{
    m_sheetPage = -1;
    m_prescanned = false;
    m_located = false;
    setAttributeText(IsChartInDevice, QStringLiteral("NO"));
    return true;
}

bool OstrelInstrument::jamSheet()
{
    m_jammed = true;
    return m_sheetPage >= 0;
}

void OstrelInstrument::handleCommand(const RunPtr& run)
{
    const QString& name = run->command.name;
    if (name == QLatin1String("Prescan"))
        prescan(run);
    else if (name == QLatin1String("Measure"))
        measure(run);
    else if (name == QLatin1String("CancelMeasure"))
        cancel(run);
    else
        SimInstrument::handleCommand(run);
}

double OstrelInstrument::geometry(const char* key) const
{
    return attributeText(QLatin1String(key)).toDouble();
}

void OstrelInstrument::setGeometry(const QVariantMap& layout, const QString& barcode)
{
    changeState([&](DeviceState& s) {
        for (auto it = layout.begin(); it != layout.end(); ++it)
            s.attributes.insert(it.key(), it.value());
        s.attributes.insert(QStringLiteral("BarCodeText"), barcode);
    });
}

bool OstrelInstrument::readBarcode(const ChartPage& page, ChartColorModel model)
{
    // The code printed on the sheet; a layout written by hand may name it for
    // a page that has none printed.
    QString text = decodePageBarcode(page, model);
    if (text.isEmpty())
        text = page.barcode;
    if (text.isEmpty()) {
        quvdev::FrameworkLog::write(QuvLogLevelWarning, QStringLiteral("Simulator: the chart reader finds no bar code on the sheet"));
        return false;
    }
    // The patch grid below the bar and markers; a sheet without them is read
    // at the places of its manifest or layout file.
    ReaderGrid grid;
    if (m_located && findReaderGrid(page, model, m_marks, &grid)) {
        setGeometry(readerGeometry(grid.rows, grid.columns, grid.patchWidth, grid.patchHeight, m_marks), text);
        return true;
    }
    m_located = false;
    if (page.patches.isEmpty()) {
        quvdev::FrameworkLog::write(QuvLogLevelWarning, QStringLiteral("Simulator: the chart reader finds no patch places for the sheet"));
        return false;
    }
    const QRectF first = page.patches.first().rectMm;
    setGeometry(nativeGeometry(page.rows(), page.columns(), first.width(), first.height()), text);
    return true;
}

void OstrelInstrument::prescan(const RunPtr& run)
{
    const ChartImage* chart = world().printerModel().chart();
    const ChartPage* page = chart && m_sheetPage >= 0 ? chart->page(m_sheetPage) : nullptr;
    if (!page) {
        respond(run, 19, 1000);
        return;
    }
    if (m_jammed) {
        respond(run, 41, 2000);
        return;
    }
    const qint64 duration = qint64(uniform(4000, 8000));
    const ChartColorModel model = chart->colorModel();
    if (attributeText(QStringLiteral("ChartType")) == QLatin1String("BarcodeChartInfo")) {
        later(duration, [this, run, page, model] {
            m_located = findReaderMarks(*page, model, &m_marks);
            if (!readBarcode(*page, model)) {
                respond(run, 43);
                return;
            }
            m_prescanned = true;
            respond(run, 0);
        });
        return;
    }
    later(duration, [this, run, page, model] {
        m_located = findReaderMarks(*page, model, &m_marks);
        // A layout without rows has nothing to place on the sheet; the
        // program refuses to measure it.
        const int rows = int(geometry("ChartNumberOfRows"));
        if (rows > 0 && m_located && std::abs(geometry("ChartMarkerDistance") - m_marks.markerDistance) > 1.5) {
            quvdev::FrameworkLog::write(QuvLogLevelWarning,
                                        QStringLiteral("Simulator: the chart reader finds markers %1 mm apart on the sheet, "
                                                       "the layout says %2 mm")
                                            .arg(m_marks.markerDistance, 0, 'f', 1)
                                            .arg(geometry("ChartMarkerDistance"), 0, 'f', 1));
            m_prescanned = false;
            respond(run, 32);
            return;
        }
        const int columns = int(geometry("ChartNumberOfColumns"));
        QPointF last;
        const bool fits = rows <= 0
                          || (columns > 0 && geometry("ChartPatchWidth") >= 6 && geometry("ChartPatchHeight") >= 6
                              && patchCentre(rows - 1, columns - 1, &last) && last.x() < page->widthMm()
                              && last.y() < page->heightMm());
        m_prescanned = fits;
        respond(run, fits ? 0 : 20);
    });
}

bool OstrelInstrument::patchCentre(int row, int column, QPointF* centreMm) const
{
    const double width = geometry("ChartPatchWidth");
    const double height = geometry("ChartPatchHeight");
    const double belowBar = geometry("ChartLargeBarHeight") + geometry("ChartDistanceToFirstLineY") + row * height;
    // Below the bar found on the sheet, the columns centred between its markers.
    if (m_located && width > 0 && height > 0) {
        const double left = m_marks.middle() - geometry("ChartLargeBarWidth") / 2;
        *centreMm = QPointF(left + (column + 0.5) * width, m_marks.barTop + belowBar);
        return true;
    }
    // At the sheet's patch places; a cell the places leave empty (a short
    // last column) lies in the same grid and reads paper.
    const ChartImage* chart = world().printerModel().chart();
    const ChartPage* page = chart ? chart->page(m_sheetPage) : nullptr;
    if (page && page->cellCentre(row, column, centreMm))
        return true;
    if (width <= 0 || height <= 0)
        return false;
    const double left = (geometry("ChartWidth") - geometry("ChartLargeBarWidth")) / 2;
    *centreMm = QPointF(left + (column + 0.5) * width, geometry("ChartDistanceToLargeBar") + belowBar);
    return true;
}

QVector<Condition> OstrelInstrument::passes() const
{
    if (attributeText(QStringLiteral("IlluminationMode")) == QLatin1String("1"))
        return {Condition::M2};
    QVector<Condition> list{Condition::M0, Condition::M2};
    if (m_state.attributes.value(QStringLiteral("AvailableIlluminations")).toStringList().contains(QStringLiteral("M1")))
        list.append(Condition::M1);
    return list;
}

void OstrelInstrument::measure(const RunPtr& run)
{
    if (m_sheetPage < 0 || !m_prescanned) {
        respond(run, m_sheetPage < 0 ? 19 : 3, 200);
        return;
    }
    if (!passPhase(run, QStringLiteral("integrating")))
        return;
    m_scan = run;
    measureRowPair(run, 0, 0);
}

void OstrelInstrument::measureRowPair(const RunPtr& run, int pass, int row)
{
    later(qint64(uniform(2000, 3000)), [this, run, pass, row] {
        if (!isOpen(run))
            return;
        if (m_jammed) {
            respond(run, 41);
            m_scan.reset();
            eject();
            return;
        }
        const int rows = int(geometry("ChartNumberOfRows"));
        const int columns = int(geometry("ChartNumberOfColumns"));
        const QVector<Condition> conditions = passes();
        DriverResponse response = responseTo(run);
        response.hasMeasurementSet = true;
        for (int r = row; r < std::min(rows, row + 2); ++r)
            for (int c = 0; c < columns; ++c) {
                QPointF centre;
                patchCentre(r, c, &centre);
                response.measurements.append(Payload::reflective(readSheet(m_sheetPage, centre, 4.5, {conditions[pass]}), r, c));
            }
        const bool lastPair = row + 2 >= rows;
        const bool lastPass = pass + 1 >= conditions.size();
        if (m_cancel) {
            respondPartial(run, response);
            later(0, [this, run] {
                close(run);
                respond(m_cancel, 0);
                m_cancel.reset();
                m_scan.reset();
                // The sheet comes out unread: the operator feeds it again.
                m_nextPage = m_sheetPage;
                eject();
            });
            return;
        }
        // The sheet is out as the last rows are reported: the program's next
        // Measure finds the reader empty, however soon it comes.
        if (lastPair && lastPass) {
            m_scan.reset();
            eject();
            respond(run, response);
            return;
        }
        respondPartial(run, response);
        measureRowPair(run, lastPair ? pass + 1 : pass, lastPair ? 0 : row + 2);
    });
}

void OstrelInstrument::cancel(const RunPtr& run)
{
    if (!m_scan || !isOpen(m_scan)) {
        respond(run, 0, 100);
        return;
    }
    m_cancel = run;
}

void OstrelInstrument::eject()
{
    removeSheet();
    if (!m_autopilot)
        return;
    later(3000, [this] {
        if (m_followsProgram)
            feedAskedPage();
        else if (m_sheetPage < 0 && !m_scan && m_nextPage < world().printerModel().pageCount())
            insertSheet(m_nextPage);
    });
}

}
