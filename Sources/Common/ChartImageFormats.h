#pragma once

#include <WorkflowTypes.h>

#include <QMap>
#include <QString>
#include <QStringList>

// The file formats a chart can be saved in instead of being printed; the
// numbers go unchanged to the engine's chart bitmap export.
enum TestChartImageFileFormat { ChartImageTiff = 0, ChartImagePdf = 1, ChartImageEps = 2 };

// Format number to file extension (lower case, no dot).
extern const QMap<int, QString> chartImageExtensions;

// Format number to save-dialog filter, translated on first use.
QMap<int, QString> chartImageFilterNames();
// The filters offered for a chart colour space: TIFF, PDF and EPS for RGB and
// CMYK, EPS alone for charts with extra inks.
QStringList chartImageSaveAsFilters(TestChartColorSpace colorSpace);
// The number itself when it names a format, else -1.
int toChartImageFormat(int number);
// The first format whose extension is the file's suffix (exact case); TIFF when none.
int chartImageFormatOfFile(const QString& fileName);
// The format to write a file chosen under chosenFilter: the one its suffix
// names (any letter case) when the filters offer it, else the chosen filter's;
// TIFF when neither names one.
int chartImageFormatToWrite(const QString& fileName, const QString& chosenFilter, const QString& filters);
