/*
 * Carries a print request from the dialogs to a file, a CUPS queue or the virtual printer.
 * printImages selects the printer, sets the paper size again, runs the panel and sends the chosen
 * pages one of three ways: as a PDF file, as one PDF job of images, or as PostScript converted
 * page by page. It and the three methods behind it return true when printing failed and false
 * otherwise, also after Cancel, while submit and sendToVirtualPrinter return true on success.
 * m_destination says where the job goes and can differ from the printer in m_printer, where the
 * virtual printer is never set.
 */
#include "PrintSession.h"

#include "BusyWork.h"
#include "PageImage.h"
#include "PrintColorTarget.h"
#include "PrintDialogs.h"
#include "PrintDocument.h"
#include "TiffToPostScript.h"
#include "VirtualPrinterDestination.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace PrintSessionDetail {

void reportError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString temporaryTemplate()
{
    return QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("Palimor.XXXXXX"));
}

}

using namespace PrintSessionDetail;

PrintSession::PrintSession()
    : m_colorTarget(std::make_unique<PrintColorTarget>())
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // When QPrinter names no printer the scheduler's default is taken; that may be empty too,
    // which selectPrinter deals with.
    m_destination = m_printer->printerName();
    if (m_destination.isEmpty())
        m_destination = CupsDestinations::defaultName();
}

PrintSession::~PrintSession() = default;

void PrintSession::setOrientation(int orientation)
{
    m_printer->setPageOrientation(orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
}

void PrintSession::setPaperSize(const QSizeF& millimetres)
{
    m_paperMillimetres = millimetres;
    applyPaperSize();
}

// Choosing a printer puts its default paper back: applied after each choice.
void PrintSession::applyPaperSize()
{
    if (m_paperMillimetres.isEmpty())
        return;
    // The size is given upright and the orientation is kept apart: 420 x 297 becomes 297 x 420,
    // and turning it is left to setOrientation. The fuzzy match takes a standard size that is near
    // enough in place of a custom one.
    const QSizeF portrait(qMin(m_paperMillimetres.width(), m_paperMillimetres.height()),
                          qMax(m_paperMillimetres.width(), m_paperMillimetres.height()));
    m_printer->setPageSize(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
}

// A name that no printer has changes nothing.
void PrintSession::selectPrinter(const QByteArray& name)
{
    const QString printer = QString::fromUtf8(name);
    if (printer.isEmpty()) {
        // With no printer named and no system default the panel would start
        // on printing to a file; the simulator's printer is a printer.
        if (m_destination.isEmpty() && VirtualPrinterDestination::isAvailable())
            m_destination = VirtualPrinterDestination::name();
        return;
    }
    if (VirtualPrinterDestination::isVirtualPrinter(printer)) {
        m_destination = printer;
        return;
    }
    if (!CupsDestinations::exists(printer))
        return;
    m_destination = printer;
    // Choosing the printer again would put its default paper back.
    if (m_printer->printerName() != printer)
        m_printer->setPrinterName(printer);
}

bool PrintSession::runPageLayout(const QByteArray& printerName)
{
    selectPrinter(printerName);
    applyPaperSize();
    return PrintDialogs::current().runPageSetup(*m_printer, QApplication::activeWindow());
}

// The print panel may have chosen another queue.
void PrintSession::takeDialogChoice()
{
    // The panel's choice counts only if CUPS knows the name; otherwise the earlier destination
    // stays.
    const QString chosen = m_printer->printerName();
    if (!chosen.isEmpty() && chosen != m_destination && CupsDestinations::exists(chosen))
        m_destination = chosen;
}

QSizeF PrintSession::paperPoints() const
{
    // The whole sheet, margins included, already turned to the chosen orientation.
    return m_printer->pageLayout().fullRect(QPageLayout::Point).size();
}

CupsDestinations::JobOptions PrintSession::jobOptions() const
{
    // Starts from the colour options that printImages fills for each job. The media value is the
    // key of a standard paper, or the size spelled out for a custom one, such as Custom.200x250mm.
    // In IPP an orientation of 3 means portrait, which keeps the pages from being turned a second
    // time.
    CupsDestinations::JobOptions options = m_colorOptions;
    const QPageSize size = m_printer->pageLayout().pageSize();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    options.append({QByteArrayLiteral("media"),
                    size.id() == QPageSize::Custom
                        ? QStringLiteral("Custom.%1x%2mm").arg(mm.width()).arg(mm.height()).toUtf8()
                        : size.key().toUtf8()});
    // The document's pages already stand in the chosen orientation.
    options.append({QByteArrayLiteral("orientation-requested"), QByteArrayLiteral("3")});
    return options;
}

bool PrintSession::printImages(const QList<QByteArray>& pagePaths, const QByteArray& printerName, bool postScript)
{
    selectPrinter(printerName);
    applyPaperSize();
    const int count = pagePaths.size();
    // m_printer outlives the call, so the range left by an earlier print is taken back before the
    // panel shows.
    m_printer->setPrintRange(QPrinter::AllPages);
    m_printer->setFromTo(1, count);
    // Emptied first, or each print would add the calibration option once more.
    m_colorOptions.clear();
    if (const int status = m_colorTarget->setApplicationColorMatching(m_colorOptions))
        reportError(QStringLiteral("Got an error setting color matching mode [PMSessionSetColorMatchingMode] in "
                                   "printer %1 in DoPrint")
                        .arg(status));
    // The virtual printer is no system printer: the panel lists it itself.
    const QStringList others =
        VirtualPrinterDestination::isAvailable() ? QStringList{VirtualPrinterDestination::name()} : QStringList();
    QString picked;
    if (!PrintDialogs::current().runPrint(*m_printer, count, QApplication::activeWindow(), others, m_destination,
                                          &picked))
        return false;
    // The panel is gone at once; the pages take a while to go out.
    BusyWork busy;
    int first = 1;
    int last = count;
    // Page numbers start at 1 and the last is held to count: with 5 pages, 2 to 9 prints 2 to 5,
    // while 7 to 9 leaves the list empty and the call ends as it does after Cancel.
    if (m_printer->printRange() == QPrinter::PageRange && m_printer->fromPage() > 0) {
        first = m_printer->fromPage();
        last = m_printer->toPage() > 0 ? m_printer->toPage() : count;
    }
    last = qMin(last, count);
    QStringList pages;
    for (int n = first; n <= last; ++n)
        pages << QString::fromUtf8(pagePaths.at(n - 1));
    if (pages.isEmpty())
        return false;
    // Tested before the destination, which plays no part for a file; the file is a PDF whatever
    // postScript says.
    if (!m_printer->outputFileName().isEmpty())
        return printToFile(pages);
    // A destination picked from the extra entries wins, because m_printer still names a system
    // printer then.
    if (picked.isEmpty())
        takeDialogChoice();
    else
        m_destination = picked;
    if (!VirtualPrinterDestination::isVirtualPrinter(m_destination) && !CupsDestinations::exists(m_destination)) {
        reportError(QStringLiteral("Could not print on %1: the printer is not available").arg(m_destination));
        return true;
    }
    return postScript ? printPostScriptPages(pages) : printImagePages(pages);
}

// The "print to file" destination gets our PDF, CMYK pages as DeviceCMYK images.
bool PrintSession::printToFile(const QStringList& pages)
{
    QList<PageImage> images;
    // Unreadable pages are reported and left out; the print fails only if none is left or the file
    // cannot be written. The images do not pass through createPrintImage, so no printer profile is
    // attached.
    for (const QString& page : pages) {
        QString error;
        const PageImage image = PageImage::read(page, &error);
        if (image.isNull())
            reportError(error);
        else
            images.append(image);
    }
    QString error;
    if (images.isEmpty() || !PrintDocument::write(m_printer->outputFileName(), images, paperPoints(), &error)) {
        reportError(images.isEmpty() ? QStringLiteral("No page could be read") : error);
        return true;
    }
    return false;
}

bool PrintSession::printImagePages(const QStringList& pages)
{
    QList<PageImage> images;
    QStringList sources;
    for (const QString& page : pages) {
        QString error;
        const PageImage image = PageImage::read(page, &error);
        if (image.isNull()) {
            reportError(error);
            continue;
        }
        // sources grows together with images, so entry n of both is the same page even when an
        // earlier one was skipped.
        images.append(m_colorTarget->createPrintImage(image, m_destination));
        sources << page;
    }
    if (images.isEmpty())
        return true;
    QTemporaryFile document(temporaryTemplate());
    // The document is handed on by its name, so flush() has to bring the buffered bytes into the
    // file first. The file is removed when document goes out of scope, after submit has returned.
    if (!document.open() || !PrintDocument::write(document, images, paperPoints()) || !document.flush()) {
        reportError(QStringLiteral("Cannot write the print document %1").arg(document.fileName()));
        return true;
    }
    return !submit(document.fileName(), CupsDestinations::PdfFormat, QFileInfo(pages.first()).fileName(), sources);
}

bool PrintSession::printPostScriptPages(const QStringList& pages)
{
    const bool virtualPrinter = VirtualPrinterDestination::isVirtualPrinter(m_destination);
    // A printer that does not take PostScript gets nothing.
    if (!virtualPrinter && !CupsDestinations::acceptsPostScript(m_destination))
        return false;
    const QSizeF paper = paperPoints();
    // Each page file stays open, and so keeps its name, until it is sent.
    std::vector<std::unique_ptr<QTemporaryFile>> files;
    QStringList jobFiles;
    QStringList sources;
    bool failed = false;
    for (const QString& page : pages) {
        auto file = std::make_unique<QTemporaryFile>(temporaryTemplate());
        // The stream works on a duplicate of the handle, so fclose closes the copy and the
        // temporary file itself stays open.
        std::FILE* stream = file->open() ? fdopen(dup(file->handle()), "w") : nullptr;
        if (!stream) {
            reportError(QStringLiteral("Cannot make a temporary PostScript file"));
            failed = true;
            break;
        }
        const int converted = tiffToPostScript(stream, QFile::encodeName(page).constData(), false, paper.width(),
                                               paper.height());
        // Closing writes out what the stream still buffers; the size tested next could otherwise
        // be too small.
        std::fclose(stream);
        if (converted != 0 || file->size() == 0) {
            reportError(QStringLiteral("Cannot convert %1 to PostScript").arg(page));
            // A page that cannot be converted is left out and the rest still go out, but the
            // result is a failure.
            failed = true;
            continue;
        }
        if (virtualPrinter) {
            // Held back until the loop ends: moving the file into files keeps it from being
            // deleted. For a CUPS queue each page is a job of its own, and its file goes at the
            // end of the round, after submit.
            jobFiles << file->fileName();
            sources << page;
            files.push_back(std::move(file));
        } else if (!submit(file->fileName(), CupsDestinations::RawFormat, QFileInfo(page).fileName(), {page})) {
            // The scheduler has failed: the later pages would fail the same way.
            return true;
        }
    }
    // The virtual printer takes the pages of one print as one sheet.
    if (virtualPrinter && !jobFiles.isEmpty() && !sendToVirtualPrinter(jobFiles, sources))
        return true;
    return failed;
}

bool PrintSession::submit(const QString& file, const char* format, const QString& title, const QStringList& sourcePages)
{
    // The virtual printer is given the source pages but neither format nor title; for a CUPS queue
    // it is the reverse.
    if (VirtualPrinterDestination::isVirtualPrinter(m_destination))
        return sendToVirtualPrinter({file}, sourcePages);
    QString error;
    if (CupsDestinations::submit(m_destination, file, title, format, jobOptions(), &error) > 0)
        return true;
    reportError(QStringLiteral("Could not print on %1: %2").arg(m_destination, error));
    return false;
}

bool PrintSession::sendToVirtualPrinter(const QStringList& jobFiles, const QStringList& sourcePages)
{
    QString error;
    if (VirtualPrinterDestination::submit(jobFiles, sourcePages, &error))
        return true;
    reportError(QStringLiteral("Could not print on %1: %2").arg(m_destination, error));
    return false;
}
