/*
 * Saves a chart's pages as TIFF files in a fresh temporary folder and returns the folder together
 * with the file names.
 */
#include "ChartPrintPages.h"

#include "TestChartModel.h"

#include <QDir>
#include <QTemporaryDir>

// Defined here, where QTemporaryDir is a complete type, because unique_ptr needs that to delete it
// and the header only declares it.
ChartPrintPages::ChartPrintPages() = default;
ChartPrintPages::ChartPrintPages(ChartPrintPages&&) noexcept = default;
ChartPrintPages& ChartPrintPages::operator=(ChartPrintPages&&) noexcept = default;
ChartPrintPages::~ChartPrintPages() = default;

QString ChartPrintPages::pageFileName(const QString& stem, const QString& suffix, int page, int pages)
{
    // Page 2 of 3 saved at "a" + ".tif" is a_2_3.tif; a single page is plain a.tif.
    return pages == 1 ? stem + suffix : stem + QStringLiteral("_%1_%2").arg(page).arg(pages) + suffix;
}

ChartPrintPages ChartPrintPages::save(TestChartModel& model)
{
    ChartPrintPages pages;
    const QString temporary = QDir(QDir::tempPath()).absolutePath();
    pages.folder = std::make_unique<QTemporaryDir>(temporary + QStringLiteral("/Palimor-XXXXXX"));
    if (!pages.folder->isValid()) {
        pages.folder.reset();
        pages.location = temporary;
        return pages;
    }
    pages.location = pages.folder->path();
    const QString base = pages.location + QStringLiteral("/zylchart_XXXXXX");
    const int count = model.saveChartImages(QDir::toNativeSeparators(base + QStringLiteral(".tif")), ChartImageTiff);
    // saveChartImages returns only a count, so the names are rebuilt and must match those it
    // writes.
    for (int page = 1; page <= count; ++page)
        pages.files << QDir::toNativeSeparators(pageFileName(base, QStringLiteral(".tif"), page, count));
    return pages;
}
