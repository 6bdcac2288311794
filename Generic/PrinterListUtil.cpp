/*
 * Enumerates the installed printers through a table of engine functions and answers questions
 * about them. The list calls share one cache: printerList() runs fillCache() while the list is
 * empty, fillCache() has readPrinter() build each record, and the name lists filter the result.
 * numberOfPrinters() and the two single-printer queries bypass the cache, opening and releasing a
 * finder of their own on each call. hostNameOrIPAddress() works instead on a finder that the
 * caller has already opened.
 */
#include "PrinterListUtil.h"

#include "Logger.h"
#include "QuartzelUtilities.h"
#include "TextConversions.h"

#include <QRegularExpression>

namespace {

// Matches "Stavro", optional white space, "4460" and, somewhere later, "PS", in either case.
// "STAVRO4460 v2 ps" matches; "PS Stavro 4460" does not, because the PS must follow the number.
// The static pattern is built once and reused.
const QRegularExpression& stavroDriverPattern()
{
    static const QRegularExpression pattern(QStringLiteral("Stavro\\s*4460.*PS"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// An engine string read and released.
QString takeText(QuvUniStringRef string)
{
    // The text has to be taken out first, because the handle is given up on the next line.
    const QString text = fromUniString(string);
    QuvUniStringRelease(string);
    return text;
}

}

// The entries are matched to the struct members by position, so their order must follow the
// declaration. isCMYK and isPostscript have the same signature, as do hostName and ipAddress;
// swapping either pair would still compile and give wrong answers.
PrinterFinderFunctions PrinterFinderFunctions::engine()
{
    return {&QuvPrinterFinderObjectCreate,      &QuvPrinterFinderGetNumberOfPrinters,
            &QuvPrinterFinderGetPrinterName,    &QuvPrinterFinderGetDriverName,
            &QuvPrinterFinderIsCMYKPrinter,     &QuvPrinterFinderIsPostscriptPrinter,
            &QuvPrinterFinderGetHostName,       &QuvPrinterFinderGetIPAddress,
            &QuvPrinterFinderObjectRelease};
}

PrinterListUtil::PrinterListUtil(const PrinterFinderFunctions& finder)
    : m_finder(finder)
{
}

// Created on the first call with the engine's own functions and never deleted, so the pointer
// stays valid until the process ends.
PrinterListUtil* PrinterListUtil::getInstance()
{
    static PrinterListUtil* instance = new PrinterListUtil;
    return instance;
}

QList<PrinterInfo> PrinterListUtil::printerList()
{
    // An empty list counts as "not read yet". If no printer was found, the next call enumerates
    // again; once one is found, later changes to the installed printers do not show.
    if (m_printers.isEmpty())
        fillCache();
    return m_printers;
}

// Appends to m_printers without clearing it, so it must run only while the list is empty, or
// printers would appear twice. Returns whether the list holds a printer afterwards.
bool PrinterListUtil::fillCache()
{
    Logger* log = Logger::mainLog();
    KZRStatus status = KZR_SUCCESS;
    QuvPrinterFinderRef finder = m_finder.create(&status);
    if (!finder || status != KZR_SUCCESS)
        return false;
    const int count = m_finder.numberOfPrinters(finder, &status);
    if (status != KZR_SUCCESS) {
        log->error(LOG_LOCATION, QStringLiteral("Failed to get number of printers. Error Code: %1").arg(status));
    } else {
        // A printer that cannot be read is skipped and the loop goes on: with three printers and a
        // failure at index 1, the list holds those of index 0 and 2.
        for (int index = 0; index < count; ++index) {
            PrinterInfo printer;
            if (readPrinter(finder, index, printer))
                m_printers.append(printer);
        }
    }
    // Reached after a failed count too, so the opened finder is released on both paths.
    m_finder.release(finder, &status);
    return !m_printers.isEmpty();
}

// Only a missing name rejects the printer. A failed driver query leaves driverName empty, and a
// failed CMYK or PostScript query counts as "no"; the printer is still listed.
bool PrinterListUtil::readPrinter(QuvPrinterFinderRef finder, int index, PrinterInfo& printer) const
{
    Logger* log = Logger::mainLog();
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef name = m_finder.printerName(finder, index, &status);
    if (!name || status != KZR_SUCCESS) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Failed to get printer name (index: %1). Error Code: %2").arg(index).arg(status));
        if (name)
            QuvUniStringRelease(name);
        return false;
    }
    printer.name = fromUniString(name);
    log->info(QStringLiteral("%1 PrinterName: %2").arg(index).arg(printer.name));

    // The status is set back before each query, so that an earlier failure is not taken for a
    // failure of this one.
    status = KZR_SUCCESS;
    QuvUniStringRef driver = m_finder.driverName(finder, index, &status);
    if (!driver || status != KZR_SUCCESS) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Failed to get driver name (index: %1). Error Code: %2").arg(index).arg(status));
    } else {
        printer.driverName = fromUniString(driver);
        log->info(QStringLiteral("%1 DriverName: %2").arg(index).arg(printer.driverName));
    }

    status = KZR_SUCCESS;
    printer.isCMYK = m_finder.isCMYK(finder, name, &status);
    if (status != KZR_SUCCESS) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Failed to query printer %1 for CMYK. Error Code: %2").arg(printer.name).arg(status));
        printer.isCMYK = false;
    }
    status = KZR_SUCCESS;
    printer.isPostscript = m_finder.isPostscript(finder, name, &status);
    if (status != KZR_SUCCESS) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Failed to query printer %1 for PS. Error Code: %2").arg(printer.name).arg(status));
        printer.isPostscript = false;
    }
    // The engine's name string is released only here because both queries above still pass it to
    // the finder.
    QuvUniStringRelease(name);
    if (driver)
        QuvUniStringRelease(driver);
    return true;
}

// Goes through printerList(), so the first name query may trigger the enumeration. The names keep
// the finder's order.
template <typename Keep>
QStringList PrinterListUtil::namesOf(Keep keep)
{
    QStringList names;
    for (const PrinterInfo& printer : printerList()) {
        if (keep(printer))
            names.append(printer.name);
    }
    return names;
}

QStringList PrinterListUtil::printerNames()
{
    return namesOf([](const PrinterInfo&) { return true; });
}

QStringList PrinterListUtil::cmykPrinterNames()
{
    return namesOf([](const PrinterInfo& printer) { return printer.isCMYK; });
}

// The complement of cmykPrinterNames(): a printer whose CMYK query failed is listed here as well.
QStringList PrinterListUtil::rgbPrinterNames()
{
    return namesOf([](const PrinterInfo& printer) { return !printer.isCMYK; });
}

QStringList PrinterListUtil::stavroPrinterNames()
{
    return namesOf([](const PrinterInfo& printer) { return isStavroPostscriptDriver(printer.driverName); });
}

// Keyed and therefore sorted by printer name; if two entries shared a name, the later one would
// replace the earlier.
QMap<QString, PrinterInfo> PrinterListUtil::stavroPrinters()
{
    QMap<QString, PrinterInfo> printers;
    for (const PrinterInfo& printer : printerList()) {
        if (isStavroPostscriptDriver(printer.driverName))
            printers.insert(printer.name, printer);
    }
    return printers;
}

bool PrinterListUtil::isStavroPostscriptDriver(const QString& text)
{
    return stavroDriverPattern().match(text).hasMatch();
}

// Counts what the finder reports now, including printers whose names cannot be read, so the result
// can differ from the size of printerList().
int PrinterListUtil::numberOfPrinters() const
{
    KZRStatus status = KZR_SUCCESS;
    QuvPrinterFinderRef finder = m_finder.create(&status);
    if (!finder || status != KZR_SUCCESS)
        return -1;
    const int count = m_finder.numberOfPrinters(finder, &status);
    // Noted before the release, which receives the same status variable and may overwrite it.
    const bool ok = status == KZR_SUCCESS;
    m_finder.release(finder, &status);
    return ok ? count : -1;
}

// Shared body of the two queries below; the caller chooses the engine function to ask. A result of
// false can mean "no" as well as a failure.
bool PrinterListUtil::askPrinter(decltype(&QuvPrinterFinderIsCMYKPrinter) question, const QString& name) const
{
    KZRStatus status = KZR_SUCCESS;
    QuvPrinterFinderRef finder = m_finder.create(&status);
    if (!finder || status != KZR_SUCCESS)
        return false;
    QuvUniStringRef engineName = toUniString(name);
    const bool answer = question(finder, engineName, &status);
    const bool ok = status == KZR_SUCCESS;
    QuvUniStringRelease(engineName);
    m_finder.release(finder, &status);
    return ok && answer;
}

bool PrinterListUtil::isCMYKPrinter(const QString& name) const
{
    return askPrinter(m_finder.isCMYK, name);
}

bool PrinterListUtil::isPostscriptPrinter(const QString& name) const
{
    return askPrinter(m_finder.isPostscript, name);
}

// The finder and the name stay the caller's and are not released here. Only the value string
// obtained from the engine is, on the failure path directly and otherwise by takeText().
QString PrinterListUtil::hostNameOrIPAddress(bool hostName, QuvPrinterFinderRef finder, QuvUniStringRef name) const
{
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef value = hostName ? m_finder.hostName(finder, name, &status) : m_finder.ipAddress(finder, name, &status);
    const QString printer = fromUniString(name);
    Logger* log = Logger::mainLog();
    if (!value || status != KZR_SUCCESS) {
        if (value)
            QuvUniStringRelease(value);
        log->error(LOG_LOCATION, QStringLiteral("Failed to get host name / ip address for %1). Error Code: %2")
                                     .arg(printer)
                                     .arg(status));
        return QString();
    }
    const QString result = takeText(value);
    log->info(QStringLiteral("Printer: %1 -> IP address: %2").arg(printer, result));
    return result;
}
