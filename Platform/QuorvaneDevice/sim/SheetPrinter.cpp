/*
 * Turns print jobs into TIFF sheets in a tray folder, with Ghostscript as the renderer. `print`
 * renders the job files into a temporary folder, gathers the pages into one multi-page TIFF and
 * then has `SheetManifest` store the patch places for it. `rasterisePageFile` and
 * `separatePageFile` use the same renderer for single files, the first for composite pages and the
 * second for one plane per ink. Failures travel as a text in `error`.
 */
#include "SheetPrinter.h"

#include "ChartImage.h"
#include "SheetManifest.h"
#include "../core/FrameworkLog_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <WholeFileTemporary.h>
#include <tiffio.h>

#include <cmath>

namespace quvsim {

namespace SheetPrinterDetail {

// Two minutes for each Ghostscript run, thus for each job file and not for the whole job.
constexpr int GhostscriptTimeoutMs = 120000;

// Rounding to whole dpi removes what the conversion to dots per mm leaves: 11.811 dots per mm x
// 25.4 is 299.9994 and becomes 300. An image that cannot be loaded or has no page also counts as
// 300 dpi.
double resolutionOf(const QString& tiffPath)
{
    ChartImage image;
    QString error;
    if (!image.load(tiffPath, &error, ChartImage::Pages::ImageOnly) || image.pageCount() == 0)
        return 300;
    return std::round(image.page(0)->dotsPerMmX * 25.4);
}

// Ghostscript's pages of one received file, in order.
// device: Ghostscript's output device, else CMYK for PostScript and RGB for PDF.
bool rasterise(const QString& gs, const QString& file, double dpi, const QString& folder, int index, QStringList* pages,
               QString* error, QString device = QString())
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the job file %1").arg(file);
        return false;
    }
    // The kind is judged by the content, not the file name. A PDF must have its mark at the very
    // first byte, while "EPSF" may stand anywhere in these 40 bytes, as it follows the PostScript
    // version in the header line.
    const QByteArray head = input.read(40);
    const bool pdf = head.startsWith("%PDF-");
    // An EPS page is rendered at the size of its bounding box.
    const bool eps = head.contains("EPSF");
    input.close();
    if (device.isEmpty())
        device = pdf ? QStringLiteral("tiff24nc") : QStringLiteral("tiff32nc");
    // Ghostscript itself fills in %03d with the page number, and its leading zeros make the order
    // by name the page order. The job index keeps files in a shared folder apart: job0-001.tif,
    // job1-001.tif.
    const QString pattern = QStringLiteral("%1/job%2-%03d.tif").arg(folder).arg(index);
    QProcess process;
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                          QStringLiteral("-dNOPAUSE"), QStringLiteral("-dUseFastColor=true"), QStringLiteral("-sDEVICE=") + device,
                          QStringLiteral("-r%1").arg(dpi), QStringLiteral("-sOutputFile=") + pattern};
    if (eps)
        arguments.append(QStringLiteral("-dEPSCrop"));
    process.start(gs, arguments + QStringList{file});
    // A timeout, a crash and a non-zero exit code all count as failure. The kill matters for the
    // timeout, where the process is still running.
    if (!process.waitForFinished(GhostscriptTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        *error = QStringLiteral("Ghostscript could not render %1: %2")
                     .arg(file, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    // The hyphen after the index keeps job1 from matching the files of job10. With the `tiffsep`
    // device the pattern also takes in the ink planes, which `separatePageFile` sorts out.
    const QStringList made = QDir(folder).entryList({QStringLiteral("job%1-*.tif").arg(index)}, QDir::Files, QDir::Name);
    for (const QString& name : made)
        pages->append(QDir(folder).filePath(name));
    if (made.isEmpty()) {
        *error = QStringLiteral("Ghostscript made no page of %1").arg(file);
        return false;
    }
    return true;
}

// Appends one page of 8-bit interleaved samples to the open TIFF. The channel count alone decides
// the colour kind: 4 or more are inks, 3 is RGB and fewer is grey with 0 as black. `number` counts
// from 0.
bool writePage(TIFF* out, const ChartPage& page, const QStringList& inkNames, int number, int count)
{
    const uint16_t photometric = page.channels >= 4 ? PHOTOMETRIC_SEPARATED
                                 : page.channels == 3 ? PHOTOMETRIC_RGB
                                                      : PHOTOMETRIC_MINISBLACK;
    TIFFSetField(out, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(out, TIFFTAG_PAGENUMBER, uint16_t(number), uint16_t(count));
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, uint32_t(page.width));
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, uint32_t(page.height));
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, uint16_t(page.channels));
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, photometric);
    if (page.channels == 4)
        TIFFSetField(out, TIFFTAG_INKSET, INKSET_CMYK);
    if (page.channels > 4) {
        // Pages with extra inks keep their ink names, so the inks print as they should.
        QByteArray names;
        // The tag holds the names one after another, each closed by a zero byte, and its length
        // counts those bytes: "Cyan" and "Magenta" take 5 + 8 = 13. A channel without a name gets
        // one from its position, such as Ink5.
        for (int i = 0; i < page.channels; ++i)
            names += inkNames.value(i, QStringLiteral("Ink%1").arg(i + 1)).toLatin1() + '\0';
        TIFFSetField(out, TIFFTAG_INKSET, INKSET_MULTIINK);
        TIFFSetField(out, TIFFTAG_NUMBEROFINKS, uint16_t(page.channels));
        TIFFSetField(out, TIFFTAG_INKNAMES, uint16_t(names.size()), names.constData());
    }
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(out, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(out, TIFFTAG_XRESOLUTION, float(page.dotsPerMmX * 25.4));
    TIFFSetField(out, TIFFTAG_YRESOLUTION, float(page.dotsPerMmY * 25.4));
    // libtiff derives the strip size from the length of a row, so width, sample count and bit
    // depth must be set before this.
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(out, 0));
    const size_t rowBytes = size_t(page.width) * size_t(page.channels);
    for (int y = 0; y < page.height; ++y) {
        // libtiff takes a non-const buffer even for writing, hence the cast.
        auto* row = const_cast<quint8*>(page.pixels.constData() + size_t(y) * rowBytes);
        if (TIFFWriteScanline(out, row, uint32_t(y), 0) < 0)
            return false;
    }
    // Closes this page's directory, so the tags set next belong to a new page.
    return TIFFWriteDirectory(out) != 0;
}

// Every page of the files into one TIFF, written beside the target and then
// renamed, so that the tray never holds half a sheet.
bool writeSheet(const QStringList& pageFiles, const QString& path, int* pageCount, double* dpi, QString* error)
{
    // Everything is loaded before writing starts, because each page records the total count. A
    // file that cannot be loaded therefore fails before any output is opened.
    QVector<ChartImage> images;
    int count = 0;
    for (const QString& file : pageFiles) {
        ChartImage image;
        if (!image.load(file, error, ChartImage::Pages::ImageOnly))
            return false;
        count += image.pageCount();
        images.append(image);
    }
    WholeFile::Temporary partial(QFile::encodeName(path).toStdString());
    TIFF* out = partial.isOpen() ? TIFFOpen(partial.path().c_str(), "w") : nullptr;
    if (!out) {
        *error = QStringLiteral("Cannot write the sheet %1").arg(path);
        return false;
    }
    bool ok = true;
    int number = 0;
    for (const ChartImage& image : images)
        for (int i = 0; ok && i < image.pageCount(); ++i)
            ok = writePage(out, *image.page(i), image.inkNames(), number++, count);
    // Closing writes out what libtiff still buffers, so it must come before the commit. It is also
    // done after a failed page, to release the handle.
    TIFFClose(out);
    if (!ok || !partial.commit()) {
        *error = QStringLiteral("Cannot write the sheet %1").arg(path);
        return false;
    }
    *pageCount = count;
    *dpi = images.isEmpty() || images.first().pageCount() == 0 ? 0 : images.first().page(0)->dotsPerMmX * 25.4;
    return true;
}

// The stamp goes down to milliseconds; if the name is taken all the same, -2, -3 and so on are
// added until one is free.
QString newSheetPath(const QString& trayFolder)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path = QDir(trayFolder).filePath(QStringLiteral("sheet-%1.tif").arg(stamp));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(trayFolder).filePath(QStringLiteral("sheet-%1-%2.tif").arg(stamp).arg(n));
    return path;
}

}

using namespace SheetPrinterDetail;

// The caller's channel count picks the device here, whatever the kind of file: 3 gives RGB and any
// other count CMYK. Pages are named with index 0, so each file needs a folder of its own.
bool SheetPrinter::rasterisePageFile(const QString& file, int channels, double dpi, const QString& folder, QStringList* pages,
                                     QString* error)
{
    const QString gs = ghostscript();
    if (gs.isEmpty()) {
        *error = QStringLiteral("Ghostscript (gs) is not installed; %1 cannot be read").arg(file);
        return false;
    }
    return rasterise(gs, file, dpi, folder, 0, pages, error,
                     channels == 3 ? QStringLiteral("tiff24nc") : QStringLiteral("tiff32nc"));
}

// Fills `pagePlanes` with one list per page, its planes in the order of `inkNames`. After a
// failure it may still hold the pages finished before, so it is of use only when the result is
// true.
bool SheetPrinter::separatePageFile(const QString& file, const QStringList& inkNames, double dpi, const QString& folder,
                                    QVector<QStringList>* pagePlanes, QString* error)
{
    const QString gs = ghostscript();
    if (gs.isEmpty()) {
        *error = QStringLiteral("Ghostscript (gs) is not installed; %1 cannot be read").arg(file);
        return false;
    }
    QStringList composites;
    if (!rasterise(gs, file, dpi, folder, 0, &composites, error, QStringLiteral("tiffsep")))
        return false;
    // The composite pages end in a number; their planes carry the ink name in brackets.
    composites = composites.filter(QRegularExpression(QStringLiteral("-\\d+\\.tif$")));
    for (const QString& composite : composites) {
        // Cuts off ".tif": job0-001.tif gives the stem job0-001, and the plane of Cyan is then
        // job0-001(Cyan).tif. The ink names must match Ghostscript's spelling exactly.
        const QString stem = composite.left(composite.size() - 4);
        QStringList planes;
        for (const QString& ink : inkNames) {
            const QString plane = QStringLiteral("%1(%2).tif").arg(stem, ink);
            if (!QFileInfo::exists(plane)) {
                *error = QStringLiteral("Ghostscript made no plane of the ink \"%1\" for %2").arg(ink, file);
                return false;
            }
            planes.append(plane);
        }
        pagePlanes->append(planes);
    }
    if (pagePlanes->isEmpty()) {
        *error = QStringLiteral("Ghostscript made no page of %1").arg(file);
        return false;
    }
    return true;
}

// Looked up along the PATH at each call; empty when there is none, which the callers test for.
QString SheetPrinter::ghostscript()
{
    return QStandardPaths::findExecutable(QStringLiteral("gs"));
}

// An empty `reason` means that all is well so far; each later step runs only while it stays empty,
// and a single place below reports the failure. The manifest is written after the sheet, whose
// finished bytes it is keyed by, and its result is not checked: a sheet without patch places still
// counts as printed.
bool SheetPrinter::print(const QStringList& jobFiles, const QStringList& sourcePages, const QString& trayFolder,
                         PrintedSheet* sheet, QString* error)
{
    QString reason;
    QStringList pages;
    // The folder is deleted with its contents when this object goes out of scope, so the rendered
    // pages must be copied into the sheet before the method returns.
    QTemporaryDir work;
    const QString gs = ghostscript();
    bool rasterised = false;
    if (jobFiles.isEmpty() && sourcePages.isEmpty())
        reason = QStringLiteral("The job holds no page");
    else if (gs.isEmpty()) {
        quvdev::FrameworkLog::write(QuvLogLevelWarning,
                                    QStringLiteral("Virtual printer: Ghostscript (gs) is not installed; the source pages "
                                                   "are taken as printed: %1")
                                        .arg(sourcePages.join(QStringLiteral(", "))));
        pages = sourcePages;
    } else if (!work.isValid()) {
        reason = QStringLiteral("No folder to render the job in");
    } else {
        // The job is rendered at the resolution of the first source page, so that its pixels match
        // the page it was printed from.
        const double dpi = sourcePages.isEmpty() ? 300 : resolutionOf(sourcePages.first());
        rasterised = true;
        // The return value can be ignored, as `rasterise` sets a reason whenever it fails, and
        // that also ends the loop.
        for (int i = 0; i < jobFiles.size() && reason.isEmpty(); ++i)
            rasterise(gs, jobFiles.at(i), dpi, work.path(), i, &pages, &reason);
    }
    PrintedSheet result;
    if (reason.isEmpty() && !QDir().mkpath(trayFolder))
        reason = QStringLiteral("Cannot make the tray folder %1").arg(trayFolder);
    if (reason.isEmpty()) {
        result.path = newSheetPath(trayFolder);
        writeSheet(pages, result.path, &result.pages, &result.dpi, &reason);
    }
    if (!reason.isEmpty()) {
        quvdev::FrameworkLog::write(QuvLogLevelError, QStringLiteral("Virtual printer: ") + reason);
        if (error)
            *error = reason;
        return false;
    }
    // The sheet keeps the patch places of the pages it was printed from.
    if (!sourcePages.isEmpty())
        SheetManifest::writeForSheet(result.path, sourcePages);
    // Taken from the file and not from the clock, so it agrees with what a later look at the
    // sheet's modification time gives.
    result.printedAt = QFileInfo(result.path).lastModified();
    result.sourcePages = sourcePages;
    result.rasterised = rasterised;
    quvdev::FrameworkLog::write(QuvLogLevelInfo, QStringLiteral("Virtual printer: printed %1 page(s) to %2")
                                                     .arg(result.pages)
                                                     .arg(result.path));
    // The caller may pass null for `sheet` as well as for `error`; the sheet in the tray and the
    // log entries are made either way.
    if (sheet)
        *sheet = result;
    return true;
}

}
