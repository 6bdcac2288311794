#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// Name tables of the printer-side records and their mapping to the codes of
// the engine's chart generator.

// Paper sizes (0 custom, 1 to 18 with gaps), metric or inch texts, in the
// current language.
QMap<int, QString> paperSizeNames(bool metric);
// Sizes laid out in landscape for hand-held measuring.
bool isLandscapePaperSize(int paperSize);
// Paper size <-> chart-generator paper format; -1 when unmapped.
int engineFormatFromPaperSize(int paperSize);
int paperSizeFromEngineFormat(int format);

// 0 "Portrait", 1 "Landscape"; never translated.
const QMap<int, QString>& paperOrientationNames();
int engineOrientationFromPaperOrientation(int orientation);
int paperOrientationFromEngineOrientation(int orientation);

// Test-chart sizes; never translated (the texts are stored in files).
const QMap<int, QString>& chartTypeNames();
// 19 for a chart type the generator has no code for.
int engineChartTypeFromChartType(int chartType);
// -1 for a code that names no chart type.
int chartTypeFromEngineChartType(int code);

// Sources for measuring the reference white: ambient light, and unless
// ambientOnly, a second display and paper in a booth.
QMap<int, QString> measurementSourceNames(bool ambientOnly);

// Printing processes and paper types, filled in the current language on
// first request and kept by the object.
class PrinterTypes : public QObject
{
public:
    PrinterTypes();
    ~PrinterTypes() override;

    const QMap<int, QString>& printingProcessNames();
    const QMap<int, QString>& paperTypeNames();

private:
    QMap<int, QString> m_printingProcesses;
    QMap<int, QString> m_paperTypes;
};
