#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;
class TestChartModel;

// The chart's pages saved as TIFF for printing: "zylchart_XXXXXX.tif" for a
// one-page chart, "zylchart_XXXXXX_<i>_<n>.tif" for n pages, inside a new
// folder of the temporary folder that only this user can enter (the files
// stay until the folder object ends). No files when the generator wrote none.
struct ChartPrintPages {
    ChartPrintPages();
    ChartPrintPages(ChartPrintPages&&) noexcept;
    ChartPrintPages& operator=(ChartPrintPages&&) noexcept;
    ~ChartPrintPages();

    std::unique_ptr<QTemporaryDir> folder;
    // The folder the pages went to (the temporary folder when none could be made).
    QString location;
    QStringList files;

    static ChartPrintPages save(TestChartModel& model);
    // Page i (from 1) of n of a chart saved at stem + suffix.
    static QString pageFileName(const QString& stem, const QString& suffix, int page, int pages);
};
