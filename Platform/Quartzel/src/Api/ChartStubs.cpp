// Chart, chart generator and printer finder functions not built yet.
// Each answers KZR_NOT_IMPLEMENTED and a null or zero result until it is built.

#include "ApiCall.h"
#include "Quartzel.h"

using Quartzel::notImplemented;

// The returned array is null and the int* parameter is never written, so a caller has to look at
// the status before using either. The status pointer comes before the last int here; the other
// functions in this group that report a status take it last.
QuvColorRef* QuvChartCreate(int, QuvInkLimitRef, int*, KZRStatus* status, int) noexcept
{
    // The result type is spelled out because the status pointer, the only argument, gives the
    // compiler nothing to deduce it from.
    return notImplemented<QuvColorRef*>(status);
}

// Parameters other than the status have no name because none of them is read. A null colour array
// therefore gets the same answer as a filled one, and no argument error is reported.
QuvColorRef* QuvChartCreateAdv(int, QuvInkLimitRef, const QuvColorRef*, int, int, int, int, int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

// None of the three colour arrays is read and the int* is left as the caller set it.
QuvColorRef* QuvChartCreateAdvWithLinearization(int, QuvInkLimitRef, const QuvColorRef*, int, int, int, int*, const QuvColorRef*, const QuvColorRef*, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

// The int* keeps its old value beside the null result, so initialise it before the call if it is
// read afterwards.
QuvColorRef* QuvLinearizationPatchesCreate(QuvColorSpace, int, int*, KZRStatus* status) noexcept
{
    return notImplemented<QuvColorRef*>(status);
}

// The handle that comes back is null. The functions below that take a generator ignore their
// handle, so passing this null on changes nothing in what they answer.
QuvTestChartGeneratorRef QuvTestChartGeneratorCreate(const QuvColorRef*, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvTestChartGeneratorRef>(status);
}

// The body is empty because the create function above gives out no generator to free. Without a
// status parameter there is also no way to report anything, so the call goes unnoticed, even when
// repeated.
void QuvTestChartGeneratorRelease(QuvTestChartGeneratorRef) noexcept
{
}

// The string is neither read nor kept, so this call has no effect on who owns it or how long it
// must live.
void QuvTestChartGeneratorSetTestChartName(QuvTestChartGeneratorRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    // Where there is no result to return, the call goes without a type argument and only the
    // status carries the answer.
    notImplemented(status);
}

void QuvTestChartGeneratorSetInfoFormat(QuvTestChartGeneratorRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvTestChartGeneratorSetCopyrightString(QuvTestChartGeneratorRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}

// The number is not checked against a range, so a valid code and an invalid one get the same
// status.
void QuvTestChartGeneratorSetInstrumentLayoutType(QuvTestChartGeneratorRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvTestChartGeneratorSetPaperOrientation(QuvTestChartGeneratorRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvTestChartGeneratorSetPaperFormat(QuvTestChartGeneratorRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

// Both dimensions are dropped. Reading the paper width or height afterwards gives zero, not the
// values passed here.
void QuvTestChartGeneratorSetPageDimensions(QuvTestChartGeneratorRef, double, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

// The four margins are not stored, so QuvTestChartGeneratorGetPrintMargins does not give them
// back.
void QuvTestChartGeneratorSetPrintMargins(QuvTestChartGeneratorRef, double, double, double, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvTestChartGeneratorSetDSCATightMargins(QuvTestChartGeneratorRef, bool, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvTestChartGeneratorSetDSCABarcode(QuvTestChartGeneratorRef, bool, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvTestChartGeneratorSetPatchWidthPercent(QuvTestChartGeneratorRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvTestChartGeneratorSetPatchHeightPercent(QuvTestChartGeneratorRef, double, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvChartGeneratorSetHeaderEdgePercent(QuvTestChartGeneratorRef, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

// Neither array is walked, whatever the count says, zero and negative counts included.
void QuvChartGenerationSetNChannelsColorValues(QuvTestChartGeneratorRef, const QuvUniStringRef*, const QuvColorRef*, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

void QuvChartGeneratorSetGamutWarning(QuvTestChartGeneratorRef, const int*, int, KZRStatus* status) noexcept
{
    notImplemented(status);
}

// The map handle is null, so check the status before looking anything up in it.
QuvNameValueMapRef QuvChartGenerationGetOstrelTestChartInfo(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvNameValueMapRef>(status);
}

// No bitmap is made, and the three ints are ignored.
QuvBitmapRef QuvTestChartHBITMAPCreate(QuvTestChartGeneratorRef, int, int, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvBitmapRef>(status);
}

// Counterpart of the create function above, which returns only null, so there is nothing to free
// and no status to report it with.
void QuvTestChartHBITMAPRelease(QuvBitmapRef) noexcept
{
}

// No file is written. The zero returned here comes with the status and does not mean that a save
// went through with nothing to do.
int QuvTestChartSaveBitmapFilesAs(QuvTestChartGeneratorRef, QuvUniStringRef, int, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

// Zero is the failure value, not a page count. A loop bounded by it runs no times and looks like
// an empty chart unless the status is checked.
int QuvTestChartGeneratorGetNumberOfPages(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

int QuvTestChartGeneratorGetNumberOfRows(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

int QuvTestChartGeneratorGetNumberOfColumns(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

int QuvTestChartGeneratorGetMaximumNumberOfRows(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

int QuvTestChartGeneratorGetStripCount(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

// The zero must not be taken for an orientation code; only the status tells the two apart.
int QuvTestChartGeneratorGetPaperOrientation(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

int QuvTestChartGeneratorGetDimensionUnit(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

int QuvTestChartGeneratorGetHeaderEdgePercent(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

double QuvTestChartGeneratorGetHeaderEdgeAbsolute(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetMinimumHeaderEdge(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

// Minimum and maximum header edge both read zero. Clamping 12 to that range would give 0, so the
// limits are usable only after a look at the status.
double QuvTestChartGeneratorGetMaximumHeaderEdge(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetPatchWidthPercent(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetPatchHeightPercent(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

// A caller that divides a page width by this result divides by zero unless it tests the status
// first.
double QuvTestChartGeneratorGetPatchWidthAbsolute(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetPatchHeightAbsolute(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetMinimumPatchWidth(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

// As with the header edge, the minimum and maximum form the range 0 to 0, which is not a real
// limit.
double QuvTestChartGeneratorGetMaximumPatchWidth(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetMinimumPatchHeight(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetMaximumPatchHeight(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetPaperWidth(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetPaperHeight(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetPrintableWidth(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

double QuvTestChartGeneratorGetPrintableHeight(QuvTestChartGeneratorRef, KZRStatus* status) noexcept
{
    return notImplemented<double>(status);
}

// The four output pointers are not touched, not even zeroed. Variables the caller left
// uninitialised are still so afterwards.
void QuvTestChartGeneratorGetPrintMargins(QuvTestChartGeneratorRef, double*, double*, double*, double*, KZRStatus* status) noexcept
{
    notImplemented(status);
}

// The finder handle is null; the functions below ignore it and answer the same for any handle.
QuvPrinterFinderRef QuvPrinterFinderObjectCreate(KZRStatus* status) noexcept
{
    return notImplemented<QuvPrinterFinderRef>(status);
}

// Zero does not mean that the system has no printers, only that the question was not answered.
int QuvPrinterFinderGetNumberOfPrinters(QuvPrinterFinderRef, KZRStatus* status) noexcept
{
    return notImplemented<int>(status);
}

// The string handle is null whatever the index, which is not checked.
QuvUniStringRef QuvPrinterFinderGetPrinterName(QuvPrinterFinderRef, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

QuvUniStringRef QuvPrinterFinderGetDriverName(QuvPrinterFinderRef, int, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

// False stands for no answer here, not for a printer without CMYK; the status makes the
// difference.
bool QuvPrinterFinderIsCMYKPrinter(QuvPrinterFinderRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

bool QuvPrinterFinderIsPostscriptPrinter(QuvPrinterFinderRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<bool>(status);
}

QuvUniStringRef QuvPrinterFinderGetHostName(QuvPrinterFinderRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

QuvUniStringRef QuvPrinterFinderGetIPAddress(QuvPrinterFinderRef, QuvUniStringRef, KZRStatus* status) noexcept
{
    return notImplemented<QuvUniStringRef>(status);
}

// Unlike the generator release, this one takes a status and reports through it, so clean-up code
// that treats each status other than success as an error will see one here.
void QuvPrinterFinderObjectRelease(QuvPrinterFinderRef, KZRStatus* status) noexcept
{
    notImplemented(status);
}
