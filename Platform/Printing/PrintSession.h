#pragma once

#include "CupsDestinations.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class PrintColorTarget;
class QPrinter;

// The print object of chart printing: it keeps its own printer, paper,
// orientation and page settings (a QPrinter of its own), runs the page-layout
// dialog and the print panel, and sends page images to the chosen
// destination in calibration mode: image pages as one PDF job (each page at
// its physical size, centred, never scaled), PostScript pages as one raw job
// per page made by tiffToPostScript, to destinations that take PostScript
// only. The simulator's virtual printer takes the same jobs in-process.
// Problems of the printing system go to the standard error stream.
class PrintSession
{
public:
    PrintSession();
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    // 0 portrait, any other value landscape.
    void setOrientation(int orientation);
    // The paper the pages were laid out for (millimetres, either way round):
    // the page-layout dialog and the print panel start on it, and the job
    // goes out on it. An empty size leaves the printer's own paper.
    void setPaperSize(const QSizeF& millimetres);
    // Selects the named printer when one of that name exists, then runs the
    // page-layout dialog; true on OK.
    bool runPageLayout(const QByteArray& printerName);
    // Prints the page files (UTF-8 paths, page order) after the print panel:
    // false when the panel is left without OK or everything went out, true
    // when the printing system reported an error.
    bool printImages(const QList<QByteArray>& pagePaths, const QByteArray& printerName, bool postScript);

    QPrinter& printer() { return *m_printer; }
    // The destination of the next print: a CUPS queue or the virtual printer.
    QString destination() const { return m_destination; }
    PrintColorTarget& colorTarget() { return *m_colorTarget; }

private:
    void selectPrinter(const QByteArray& name);
    void applyPaperSize();
    void takeDialogChoice();
    QSizeF paperPoints() const;
    CupsDestinations::JobOptions jobOptions() const;
    bool printImagePages(const QStringList& pages);
    bool printPostScriptPages(const QStringList& pages);
    bool printToFile(const QStringList& pages);
    bool submit(const QString& file, const char* format, const QString& title, const QStringList& sourcePages);
    bool sendToVirtualPrinter(const QStringList& jobFiles, const QStringList& sourcePages);

    std::unique_ptr<PrintColorTarget> m_colorTarget;
    std::unique_ptr<QPrinter> m_printer;
    QString m_destination;
    QSizeF m_paperMillimetres;
    CupsDestinations::JobOptions m_colorOptions;
};
