#pragma once

#include <Quartzel.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One installed printer as the engine's printer finder reports it.
struct PrinterInfo
{
    QString name;
    // Empty when the finder cannot report it.
    QString driverName;
    bool isPostscript = false;
    bool isCMYK = false;
};

// The engine's printer-finder functions that the list asks; the shared
// instance uses the colour engine's own.
struct PrinterFinderFunctions
{
    decltype(&QuvPrinterFinderObjectCreate) create;
    decltype(&QuvPrinterFinderGetNumberOfPrinters) numberOfPrinters;
    decltype(&QuvPrinterFinderGetPrinterName) printerName;
    decltype(&QuvPrinterFinderGetDriverName) driverName;
    decltype(&QuvPrinterFinderIsCMYKPrinter) isCMYK;
    decltype(&QuvPrinterFinderIsPostscriptPrinter) isPostscript;
    decltype(&QuvPrinterFinderGetHostName) hostName;
    decltype(&QuvPrinterFinderGetIPAddress) ipAddress;
    decltype(&QuvPrinterFinderObjectRelease) release;

    static PrinterFinderFunctions engine();
};

// The installed printers with their driver and CMYK and PostScript answers.
// The list is kept from the first enumeration that finds a printer; the
// single-printer questions ask the engine every time.
class PrinterListUtil
{
public:
    explicit PrinterListUtil(const PrinterFinderFunctions& finder = PrinterFinderFunctions::engine());

    // The one instance the pages share.
    static PrinterListUtil* getInstance();

    QList<PrinterInfo> printerList();
    QStringList printerNames();
    QStringList cmykPrinterNames();
    QStringList rgbPrinterNames();
    QStringList stavroPrinterNames();
    QMap<QString, PrinterInfo> stavroPrinters();
    // The edition printer's PostScript driver, matched anywhere in the text.
    static bool isStavroPostscriptDriver(const QString& text);

    // -1 when the finder fails.
    int numberOfPrinters() const;
    // True only when the finder reports no error and says yes.
    bool isCMYKPrinter(const QString& name) const;
    bool isPostscriptPrinter(const QString& name) const;
    // Host name (flag set) or IP address of a printer of an open finder;
    // empty on failure.
    QString hostNameOrIPAddress(bool hostName, QuvPrinterFinderRef finder, QuvUniStringRef name) const;

private:
    bool fillCache();
    bool readPrinter(QuvPrinterFinderRef finder, int index, PrinterInfo& printer) const;
    bool askPrinter(decltype(&QuvPrinterFinderIsCMYKPrinter) question, const QString& name) const;
    template <typename Keep>
    QStringList namesOf(Keep keep);

    PrinterFinderFunctions m_finder;
    QList<PrinterInfo> m_printers;
};
