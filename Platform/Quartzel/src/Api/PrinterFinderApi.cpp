// The installed printers.

#include "ApiCall.h"
#include "../PrinterFinder/PrinterFinder.h"
#include "Quartzel/QuartzelCharts.h"

using namespace Quartzel;

namespace PrinterFinderApiDetail {

// Finds a printer by its position, from 0 to one less than the count, so an empty list refuses
// every index. The reference points into the finder's own list and is not to be kept beyond the
// finder's life.
const PrinterFinder::Printer& printerAt(QuvPrinterFinderRef finder, int index)
{
    const auto& printers = checkedHandle(finder)->printers();
    failUnless(index >= 0 && size_t(index) < printers.size(), KZR_OUT_OF_RANGE);
    return printers[size_t(index)];
}

// Finds a printer by name instead of position, so the name text read through
// QuvPrinterFinderGetPrinterName can be passed back in.
const PrinterFinder::Printer& printerNamed(QuvPrinterFinderRef finder, QuvUniStringRef name)
{
    return checkedHandle(finder)->printer(checkedHandle(name)->utf8());
}

// A reference to a string the finder keeps: releasing it is the caller's choice.
QuvUniStringRef shared(const UniStringPtr& text)
{
    // The temporary takes a reference of its own and leak passes that one to the caller. The
    // finder's reference is not given away, so a release by the caller does not take the string
    // from the finder.
    return UniStringPtr(text).leak();
}

}

using namespace PrinterFinderApiDetail;

QuvPrinterFinderRef QuvPrinterFinderObjectCreate(KZRStatus* status) noexcept
{
    return apiCall(status, [] { return PrinterFinder::create().leak(); });
}

int QuvPrinterFinderGetNumberOfPrinters(QuvPrinterFinderRef finder, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return int(checkedHandle(finder)->printers().size()); });
}

QuvUniStringRef QuvPrinterFinderGetPrinterName(QuvPrinterFinderRef finder, int index, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return shared(printerAt(finder, index).name); });
}

QuvUniStringRef QuvPrinterFinderGetDriverName(QuvPrinterFinderRef finder, int index, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return shared(printerAt(finder, index).driver); });
}

bool QuvPrinterFinderIsCMYKPrinter(QuvPrinterFinderRef finder, QuvUniStringRef name, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return printerNamed(finder, name).cmyk; });
}

bool QuvPrinterFinderIsPostscriptPrinter(QuvPrinterFinderRef finder, QuvUniStringRef name, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return printerNamed(finder, name).postScript; });
}

QuvUniStringRef QuvPrinterFinderGetHostName(QuvPrinterFinderRef finder, QuvUniStringRef name, KZRStatus* status) noexcept
{
    // The host is kept as plain text, unlike the printer and driver names, so each call makes a
    // new string that belongs to the caller.
    return apiCall(status, [&] { return UniString::fromUtf8(printerNamed(finder, name).host).leak(); });
}

QuvUniStringRef QuvPrinterFinderGetIPAddress(QuvPrinterFinderRef finder, QuvUniStringRef name, KZRStatus* status) noexcept
{
    // The address is worked out from the host at each call; no result is kept here.
    return apiCall(status, [&] { return UniString::fromUtf8(addressOfHost(printerNamed(finder, name).host)).leak(); });
}

void QuvPrinterFinderObjectRelease(QuvPrinterFinderRef finder, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        // A null finder is accepted and does nothing, so it never gets to the handle check.
        if (finder)
            checkedHandle(finder)->release();
    });
}
