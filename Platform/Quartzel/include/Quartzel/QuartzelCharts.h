/*
 * Takes a chart from a set of patch colours to printable page files, and lists the printers
 * installed on the machine. A patch set from one of the create functions is handed to a generator,
 * which is then told the instrument, paper, margins and patch sizes. After that the generator can
 * be asked for the resulting layout, draw a page into a bitmap or save all pages. Handles that are
 * created here have matching release calls, and results are reported through the status pointer
 * that nearly every function takes. The printer finder stands apart and shares no handle with the
 * generator.
 */
#ifndef QUARTZEL_CHARTS_H
#define QUARTZEL_CHARTS_H

#include "QuartzelTypes.h"

QUV_EXTERN_C_BEGIN

/* Patch sets. Every colour carries a "Location" user map. The arrays are
   given back with QuvReleaseChart. */
QUV_API QuvColorRef* QuvChartCreate(int chartType, QuvInkLimitRef inkLimit, int* count, KZRStatus* status,
                                    int patchCount) QUV_NOEXCEPT;
/* Mind the order of the last arguments: here patchCount, passed by value, comes before the count
   pointer, while in QuvChartCreate it comes last. inkLabs holds inkCount colours. */
QUV_API QuvColorRef* QuvChartCreateAdv(int chartType, QuvInkLimitRef inkLimit, const QuvColorRef* inkLabs, int inkCount,
                                       int channels, int darkLightRatio, int patchCount, int* count,
                                       KZRStatus* status) QUV_NOEXCEPT;
/* targets and measured share the single measuredCount, so both arrays need that many entries and
   belong together index by index. Unlike QuvChartCreateAdv, this form takes no number of channels. */
QUV_API QuvColorRef* QuvChartCreateAdvWithLinearization(int chartType, QuvInkLimitRef inkLimit, const QuvColorRef* inkLabs,
                                                        int inkCount, int darkLightRatio, int patchCount, int* count,
                                                        const QuvColorRef* targets, const QuvColorRef* measured,
                                                        int measuredCount, KZRStatus* status) QUV_NOEXCEPT;
/* The length of the returned array comes back through count and is needed again to release it with
   QuvReleaseChart. */
QUV_API QuvColorRef* QuvLinearizationPatchesCreate(QuvColorSpace colorSpace, int steps, int* count, KZRStatus* status) QUV_NOEXCEPT;

/* The chart generator: lays patches out on pages for an instrument. Sizes
   in cm. */
QUV_API QuvTestChartGeneratorRef QuvTestChartGeneratorCreate(const QuvColorRef* targets, int count, KZRStatus* status) QUV_NOEXCEPT;
/* Ends the life of a generator from QuvTestChartGeneratorCreate. It has no status argument, so
   nothing is reported back. */
QUV_API void QuvTestChartGeneratorRelease(QuvTestChartGeneratorRef generator) QUV_NOEXCEPT;
/* The string handle remains the caller's to release, as the chart benchmark does right after the
   call. */
QUV_API void QuvTestChartGeneratorSetTestChartName(QuvTestChartGeneratorRef generator, QuvUniStringRef name, KZRStatus* status) QUV_NOEXCEPT;
/* printf template filled with page, pages, width, height and unit. */
QUV_API void QuvTestChartGeneratorSetInfoFormat(QuvTestChartGeneratorRef generator, QuvUniStringRef format, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvTestChartGeneratorSetCopyrightString(QuvTestChartGeneratorRef generator, QuvUniStringRef text, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvTestChartGeneratorSetInstrumentLayoutType(QuvTestChartGeneratorRef generator, int layout, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvTestChartGeneratorSetPaperOrientation(QuvTestChartGeneratorRef generator, int orientation, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvTestChartGeneratorSetPaperFormat(QuvTestChartGeneratorRef generator, int paper, KZRStatus* status) QUV_NOEXCEPT;
/* Both sizes are in cm, so an A4 page is 21.0 by 29.7. The manifest function further down takes
   its page size in mm instead. */
QUV_API void QuvTestChartGeneratorSetPageDimensions(QuvTestChartGeneratorRef generator, double width, double height,
                                                    KZRStatus* status) QUV_NOEXCEPT;
/* Margins are in cm and in the order top, bottom, left, right, not clockwise.
   QuvTestChartGeneratorGetPrintMargins uses the same order. */
QUV_API void QuvTestChartGeneratorSetPrintMargins(QuvTestChartGeneratorRef generator, double top, double bottom,
                                                  double left, double right, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvTestChartGeneratorSetDSCATightMargins(QuvTestChartGeneratorRef generator, bool tight, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvTestChartGeneratorSetDSCABarcode(QuvTestChartGeneratorRef generator, bool barcode, KZRStatus* status) QUV_NOEXCEPT;
/* A percentage, not a length. The size that results can be read with
   QuvTestChartGeneratorGetPatchWidthAbsolute. */
QUV_API void QuvTestChartGeneratorSetPatchWidthPercent(QuvTestChartGeneratorRef generator, double percent, KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvTestChartGeneratorSetPatchHeightPercent(QuvTestChartGeneratorRef generator, double percent, KZRStatus* status) QUV_NOEXCEPT;
/* Takes a whole number, unlike the patch size setters, so a fraction passed here is cut off: 12.5
   arrives as 12. */
QUV_API void QuvChartGeneratorSetHeaderEdgePercent(QuvTestChartGeneratorRef generator, int percent, KZRStatus* status) QUV_NOEXCEPT;
/* names and labs run in parallel, and count is the length of both, so entry i of each describes
   the same channel. */
QUV_API void QuvChartGenerationSetNChannelsColorValues(QuvTestChartGeneratorRef generator, const QuvUniStringRef* names,
                                                       const QuvColorRef* labs, int count, KZRStatus* status) QUV_NOEXCEPT;
/* Gamut marks 0/1/2 per patch; count 0 clears them. */
QUV_API void QuvChartGeneratorSetGamutWarning(QuvTestChartGeneratorRef generator, const int* marks, int count,
                                              KZRStatus* status) QUV_NOEXCEPT;
/* Chart-reader geometry as texts in mm (caller releases the map). */
QUV_API QuvNameValueMapRef QuvChartGenerationGetOstrelTestChartInfo(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
/* Renders page (from 1) into an RGBA bitmap. */
QUV_API QuvBitmapRef QuvTestChartHBITMAPCreate(QuvTestChartGeneratorRef generator, int page, int width, int height,
                                               KZRStatus* status) QUV_NOEXCEPT;
/* For bitmaps from QuvTestChartHBITMAPCreate. The bitmap has its own release call, separate from
   that of the generator. */
QUV_API void QuvTestChartHBITMAPRelease(QuvBitmapRef bitmap) QUV_NOEXCEPT;
/* Writes every page (format 0 TIFF, 1 PDF, 2 EPS); the number of files written. */
QUV_API int QuvTestChartSaveBitmapFilesAs(QuvTestChartGeneratorRef generator, QuvUniStringRef path, int format,
                                          KZRStatus* status) QUV_NOEXCEPT;
/* The simulator's layout manifest of one page of a chart page file drawn
   without the chart generator: places holds every patch of the chart in list
   order (page from 1, row, column and rectangle in mm from the page's top-left
   corner); only those on the given page are written. CMYK pages get the four
   process ink names. Written only while the device framework runs its
   simulator; without it nothing is written and the call succeeds. */
typedef struct QuvPatchPlace {
    /* Compared with the page argument of QuvChartWritePageManifest to choose the patches that are
       written, so it must count from 1 as that argument does. */
    int page;
    int row;
    int column;
    /* In mm, unlike the generator's cm. A patch with x 100 and width 8 reaches from 100 to 108 mm
       from the left edge of the page. */
    double x, y, width, height;
} QuvPatchPlace;
/* The same places array serves every page of a chart: for three pages, call this three times with
   page 1, 2 and 3, each time with the full array and its full count. Success does not prove that a
   manifest exists, because the call also succeeds when the simulator is not running. */
QUV_API bool QuvChartWritePageManifest(QuvUniStringRef pageFile, int page, double pageWidthMm, double pageHeightMm,
                                       double resolution, int channels, const QuvPatchPlace* places, int count,
                                       KZRStatus* status) QUV_NOEXCEPT;

/* Layout queries of the chart generator. */
QUV_API int QuvTestChartGeneratorGetNumberOfPages(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvTestChartGeneratorGetNumberOfRows(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvTestChartGeneratorGetNumberOfColumns(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvTestChartGeneratorGetMaximumNumberOfRows(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvTestChartGeneratorGetStripCount(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvTestChartGeneratorGetPaperOrientation(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API int QuvTestChartGeneratorGetDimensionUnit(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
/* A whole number, matching the type that QuvChartGeneratorSetHeaderEdgePercent takes, so the value
   can be passed back without loss. */
QUV_API int QuvTestChartGeneratorGetHeaderEdgePercent(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
/* The same edge as a length instead of a percentage. The minimum and maximum that follow are
   doubles too, so they should not be mixed up with the integer percentage. */
QUV_API double QuvTestChartGeneratorGetHeaderEdgeAbsolute(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetMinimumHeaderEdge(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetMaximumHeaderEdge(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
/* Width and height are each offered in two forms, as the percentage that the setters take and as
   an absolute size. Only the percentage can be handed back to a setter. */
QUV_API double QuvTestChartGeneratorGetPatchWidthPercent(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetPatchHeightPercent(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetPatchWidthAbsolute(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetPatchHeightAbsolute(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
/* The limits come in pairs for width and height, so a caller can offer a range before setting a
   size. */
QUV_API double QuvTestChartGeneratorGetMinimumPatchWidth(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetMaximumPatchWidth(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetMinimumPatchHeight(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetMaximumPatchHeight(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetPaperWidth(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetPaperHeight(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetPrintableWidth(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
QUV_API double QuvTestChartGeneratorGetPrintableHeight(QuvTestChartGeneratorRef generator, KZRStatus* status) QUV_NOEXCEPT;
/* Fills four separate doubles in the order top, bottom, left, right, so they can be passed
   unchanged to QuvTestChartGeneratorSetPrintMargins. */
QUV_API void QuvTestChartGeneratorGetPrintMargins(QuvTestChartGeneratorRef generator, double* top, double* bottom,
                                                  double* left, double* right, KZRStatus* status) QUV_NOEXCEPT;

/* Installed printers. */
QUV_API QuvPrinterFinderRef QuvPrinterFinderObjectCreate(KZRStatus* status) QUV_NOEXCEPT;
/* Gives the number of printers that the two index-based name functions below can be asked about. */
QUV_API int QuvPrinterFinderGetNumberOfPrinters(QuvPrinterFinderRef finder, KZRStatus* status) QUV_NOEXCEPT;
/* Names read from the finder stay the finder's. */
QUV_API QuvUniStringRef QuvPrinterFinderGetPrinterName(QuvPrinterFinderRef finder, int index, KZRStatus* status) QUV_NOEXCEPT;
/* Uses the same index as QuvPrinterFinderGetPrinterName, so equal indices refer to the same
   printer. This string is the finder's as well and must not be released by the caller. */
QUV_API QuvUniStringRef QuvPrinterFinderGetDriverName(QuvPrinterFinderRef finder, int index, KZRStatus* status) QUV_NOEXCEPT;
/* From here on a printer is chosen by its name instead of an index. The name from
   QuvPrinterFinderGetPrinterName can be passed in directly. */
QUV_API bool QuvPrinterFinderIsCMYKPrinter(QuvPrinterFinderRef finder, QuvUniStringRef name, KZRStatus* status) QUV_NOEXCEPT;
QUV_API bool QuvPrinterFinderIsPostscriptPrinter(QuvPrinterFinderRef finder, QuvUniStringRef name, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvUniStringRef QuvPrinterFinderGetHostName(QuvPrinterFinderRef finder, QuvUniStringRef name, KZRStatus* status) QUV_NOEXCEPT;
QUV_API QuvUniStringRef QuvPrinterFinderGetIPAddress(QuvPrinterFinderRef finder, QuvUniStringRef name, KZRStatus* status) QUV_NOEXCEPT;
/* Names obtained from the finder belong to it, so copy any that are needed later before making
   this call. Unlike the generator's release, this one takes a status pointer. */
QUV_API void QuvPrinterFinderObjectRelease(QuvPrinterFinderRef finder, KZRStatus* status) QUV_NOEXCEPT;

QUV_EXTERN_C_END

#endif
