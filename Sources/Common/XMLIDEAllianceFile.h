#pragma once

#include <QString>
#include <QVector>

class IDEAllianceOptionsInfo;
class Logger;
class PrinterQAInfo;
class TestChartInfo;

// Writes the result of a printer quality check as an XML quality report:
// every measured wedge patch beside the reference patch of the same CMYK
// target, with both L*a*b* values, spectra, names, types and their colour
// difference. Holds the records it is given without owning them.
class XMLIDEAllianceFile
{
public:
    XMLIDEAllianceFile(PrinterQAInfo* printerQA, Logger* logger);
    virtual ~XMLIDEAllianceFile() = default;

    // Writes the whole report, or leaves the file as it was and returns
    // false; a report that cannot be made is logged, nothing is thrown.
    bool saveFile(const QString& fileName, TestChartInfo* chart, IDEAllianceOptionsInfo* options);

    // Name and type, "C50 M40 Y40 K0,Overprint", of a CMYK target without a
    // grey-patch entry.
    static QString patchNameFromCmyk(const QVector<double>& cmyk);

private:
    PrinterQAInfo* printerQA;
    Logger* logger;
};
