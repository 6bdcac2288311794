#include "ChartImageFormats.h"

#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>

const QMap<int, QString> chartImageExtensions{
    {ChartImageTiff, QStringLiteral("tif")}, {ChartImagePdf, QStringLiteral("pdf")}, {ChartImageEps, QStringLiteral("eps")}};

namespace {
QMap<int, QString>& filterTable()
{
    static QMap<int, QString> table;
    return table;
}

// Whether the filter texts name the extension.
bool offers(const QString& filters, const QString& extension)
{
    const QString ending = QStringLiteral("\\*\\.%1(?![A-Za-z0-9_])").arg(QRegularExpression::escape(extension));
    const QRegularExpression pattern(ending, QRegularExpression::CaseInsensitiveOption);
    return pattern.match(filters).hasMatch();
}

// The format whose extension is the suffix, or -1.
int formatNamedBy(const QString& suffix, Qt::CaseSensitivity letterCase)
{
    for (auto it = chartImageExtensions.cbegin(); it != chartImageExtensions.cend(); ++it) {
        if (it.value().compare(suffix, letterCase) == 0)
            return it.key();
    }
    return -1;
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
    const int named = formatNamedBy(QFileInfo(fileName).suffix(), Qt::CaseSensitive);
    return named >= 0 ? named : int(ChartImageTiff);
}


int chartImageFormatToWrite(const QString& fileName, const QString& chosenFilter, const QString& filters)
{
    const int named = formatNamedBy(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
    if (named >= 0 && offers(filters, chartImageExtensions.value(named)))
        return named;
    for (auto it = chartImageExtensions.cbegin(); it != chartImageExtensions.cend(); ++it) {
        if (offers(chosenFilter, it.value()))
            return it.key();
    }
    return ChartImageTiff;
}
