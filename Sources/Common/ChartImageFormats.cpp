#include "ChartImageFormats.h"

#include <QFileInfo>
#include <QObject>

const QMap<int, QString> chartImageExtensions{
    {ChartImageTiff, QStringLiteral("tif")}, {ChartImagePdf, QStringLiteral("pdf")}, {ChartImageEps, QStringLiteral("eps")}};

namespace {
QMap<int, QString>& filterTable()
{
    static QMap<int, QString> table;
    return table;
}
}

QMap<int, QString> chartImageFilterNames()
{
    QMap<int, QString>& table = filterTable();
    if (table.isEmpty()) {
        table.insert(ChartImageTiff, QObject::tr("TIFF Files (*.tif)"));
        table.insert(ChartImagePdf, QObject::tr("Adobe PDF Files (*.pdf)"));
        table.insert(ChartImageEps, QObject::tr("EPS Files (*.eps)"));
    }
    return table;
}

QStringList chartImageSaveAsFilters(TestChartColorSpace colorSpace)
{
    const QMap<int, QString> filters = chartImageFilterNames();
    if (static_cast<unsigned>(colorSpace) <= 1u)
        return {filters.value(ChartImageTiff), filters.value(ChartImagePdf), filters.value(ChartImageEps)};
    return {filters.value(ChartImageEps)};
}

int toChartImageFormat(int number)
{
    return static_cast<unsigned>(number) <= static_cast<unsigned>(ChartImageEps) ? number : -1;
}

int chartImageFormatOfFile(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    for (auto it = chartImageExtensions.cbegin(); it != chartImageExtensions.cend(); ++it) {
        if (it.value() == suffix)
            return it.key();
    }
    return ChartImageTiff;
}
