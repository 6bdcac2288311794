#pragma once

#include "../Objects/RefCounted.h"
#include "../Objects/UniString.h"
#include "Quartzel/QuartzelTypes.h"

#include <string>
#include <vector>

// The installed printers as CUPS lists them (cupsGetDests2, in CUPS order,
// instances as "name/instance"), each with its driver (printer-make-and-model),
// whether it takes PostScript and CMYK, and the host of its device URI.
// Without a CUPS server the list is empty. While the device framework runs its
// simulator (QUORVANE_DEVICE_SIMULATOR=1) the simulator's virtual printer is
// listed last.
struct _QuvPrinterFinder final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::PrinterFinder;

    struct Printer {
        Quartzel::UniStringPtr name;
        Quartzel::UniStringPtr driver;
        bool postScript = false;
        bool cmyk = false;
        std::string host;
    };

    static Quartzel::RefPtr<_QuvPrinterFinder> create();

    const std::vector<Printer>& printers() const noexcept { return printers_; }
    // KZR_NOT_PRESENT for a name the finder does not list.
    const Printer& printer(const std::string& nameUtf8) const;

private:
    _QuvPrinterFinder() : RefCounted(Kind) {}
    std::vector<Printer> printers_;
};

namespace Quartzel {
using PrinterFinder = ::_QuvPrinterFinder;

// The virtual printer's name while the simulator runs.
constexpr const char* VirtualPrinterName = "Quorvane Virtual Printer";

// The first address of a host name as text (IPv4 before IPv6); empty when it
// has none.
std::string addressOfHost(const std::string& host);
// The host of a device URI of the kinds socket, ipp, ipps, lpd, http and
// https; empty for other kinds.
std::string hostOfDeviceUri(const std::string& uri);
}
