/*
 * Lists the CUPS queues with their name, driver, PostScript and CMYK support and network host, and
 * turns host names into address text. For each queue the PPD is asked first and the IPP attributes
 * only when no PPD can be read. The results are copied into the finder before the CUPS list is
 * freed, so lookups afterwards work on that snapshot and ask CUPS nothing more.
 */
#include "PrinterFinder.h"

#include "../Objects/Failure.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <unistd.h>

// The PPD functions are the way to read a queue's driver description.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

using namespace Quartzel;

namespace PrinterFinderDetail {

struct Answers {
    bool postScript = false;
    bool cmyk = false;
};

// Matches by substring, so both a raster MIME type and a filter program with raster in its name
// count. A missing value counts as no raster filter.
bool isRasterFilter(const char* value)
{
    return value && (std::strstr(value, "raster") || std::strstr(value, "image/urf"));
}

// The queue's PPD: PostScript when no filter turns jobs into raster data; CMYK
// when the default colour space or a colour-model choice is CMYK.
bool answersFromPpd(const char* name, Answers& answers)
{
    // CUPS writes the PPD to a temporary file that the caller has to remove. False leaves the
    // answers untouched, which sends create() to the IPP attributes.
    const char* file = cupsGetPPD2(CUPS_HTTP_DEFAULT, name);
    if (!file)
        return false;
    const std::string path = file;
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    // ppdOpenFile has read the whole description into memory by now, so the file can go at once,
    // also when parsing failed.
    unlink(path.c_str());
    if (!ppd)
        return false;
    bool raster = false;
    for (int i = 0; i < ppd->num_attrs; ++i) {
        const ppd_attr_t* attr = ppd->attrs[i];
        if ((std::strcmp(attr->name, "cupsFilter") == 0 || std::strcmp(attr->name, "cupsFilter2") == 0)
            && isRasterFilter(attr->value))
            raster = true;
        if (std::strcmp(attr->name, "DefaultColorSpace") == 0 && attr->value && std::strstr(attr->value, "CMYK"))
            answers.cmyk = true;
    }
    // Decided by absence: a PPD that names no filter at all counts as PostScript.
    answers.postScript = !raster;
    if (ppd_option_t* model = ppdFindOption(ppd, "ColorModel")) {
        for (int i = 0; i < model->num_choices; ++i)
            if (std::strstr(model->choices[i].choice, "CMYK"))
                answers.cmyk = true;
    }
    ppdClose(ppd);
    return true;
}

// True when one of the supported values contains the wanted text, so "cmyk" also finds "cmyk_8".
// The values belong to info and are not freed here; info must outlive the call. An attribute the
// queue lacks gives false.
bool supports(cups_dest_t* dest, cups_dinfo_t* info, const char* attribute, const char* wanted)
{
    ipp_attribute_t* values = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, attribute);
    for (int i = 0; values && i < ippGetCount(values); ++i) {
        const char* value = ippGetString(values, i, nullptr);
        if (value && std::strstr(value, wanted))
            return true;
    }
    return false;
}

// A queue without PPD (driverless IPP): its IPP attributes.
Answers answersFromIpp(cups_dest_t* dest)
{
    Answers answers;
    // If the printer can't be asked, both answers stay false.
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info)
        return answers;
    answers.postScript = supports(dest, info, "document-format", "application/postscript");
    answers.cmyk = supports(dest, info, "pwg-raster-document-type", "cmyk");
    cupsFreeDestInfo(info);
    return answers;
}

std::string option(const cups_dest_t& dest, const char* name)
{
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

}

using namespace PrinterFinderDetail;

namespace Quartzel {

std::string hostOfDeviceUri(const std::string& uri)
{
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    // Errors are negative and mere warnings positive, so a socket URI without a path still gives
    // its host.
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                        &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return std::string();
    // Only these kinds hold a network host in that place; in a usb URI it is the printer's make.
    for (const char* kind : {"socket", "ipp", "ipps", "lpd", "http", "https"})
        if (std::strcmp(scheme, kind) == 0)
            return host;
    return std::string();
}

std::string addressOfHost(const std::string& host)
{
    if (host.empty())
        return std::string();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type getaddrinfo would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::string();
    std::string text;
    // The family is the outer loop so that an IPv4 address wins even when the resolver lists IPv6
    // first. Once text is set, the IPv6 pass ends before its first entry.
    for (int family : {AF_INET, AF_INET6}) {
        for (addrinfo* entry = found; entry && text.empty(); entry = entry->ai_next) {
            if (entry->ai_family != family)
                continue;
            char buffer[INET6_ADDRSTRLEN] = {};
            const void* address = family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr)
                                                    : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr);
            if (inet_ntop(family, address, buffer, sizeof buffer))
                text = buffer;
        }
    }
    freeaddrinfo(found);
    return text;
}

}

RefPtr<PrinterFinder> PrinterFinder::create()
{
    auto finder = RefPtr<PrinterFinder>::adopt(new PrinterFinder);
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        cups_dest_t& dest = dests[i];
        std::string name = dest.name ? dest.name : "";
        if (dest.instance)
            name += std::string("/") + dest.instance;
        Answers answers;
        // The PPD belongs to the queue, so it is looked up by the bare name without the instance.
        if (!answersFromPpd(dest.name, answers))
            answers = answersFromIpp(&dest);
        Printer printer;
        printer.name = UniString::fromUtf8(name);
        printer.driver = UniString::fromUtf8(option(dest, "printer-make-and-model"));
        printer.postScript = answers.postScript;
        printer.cmyk = answers.cmyk;
        printer.host = hostOfDeviceUri(option(dest, "device-uri"));
        finder->printers_.push_back(std::move(printer));
    }
    cupsFreeDests(count, dests);
    // Only the exact value "1" adds the virtual printer, which has no host.
    const char* simulator = std::getenv("QUORVANE_DEVICE_SIMULATOR");
    if (simulator && std::strcmp(simulator, "1") == 0) {
        Printer virtualPrinter;
        virtualPrinter.name = UniString::fromUtf8(VirtualPrinterName);
        virtualPrinter.driver = UniString::fromUtf8(VirtualPrinterName);
        virtualPrinter.postScript = true;
        virtualPrinter.cmyk = true;
        finder->printers_.push_back(std::move(virtualPrinter));
    }
    return finder;
}

// The name must include the instance, as in "name/instance", and match exactly. The reference
// points into printers_, so it is valid only as long as the finder.
const PrinterFinder::Printer& PrinterFinder::printer(const std::string& nameUtf8) const
{
    for (const Printer& printer : printers_)
        if (printer.name->utf8() == nameUtf8)
            return printer;
    fail(KZR_NOT_PRESENT);
}
