#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Logger;
class QTextStream;

namespace Quvx {
class Patch;
}

// Formatting shared by the CGATS writers of both dialects.
namespace CGATSWriting {

// Plain decimal notation with a full stop.
QString fixed(double value, int decimals);
// A spectral value: 4 decimals right-aligned in 10 characters.
QString spectralText(double value);
// Page, row and column all set.
bool isLocated(const Quvx::Patch& patch);
// The name of a chart position (column and row from 0): A1, 2B5, ...
QString locationCode(int column, int row, int columnsPerPage);
// The patch's name, "-" for an empty or one-blank name.
QString sampleNameOrDash(const Quvx::Patch& patch);
// RGB_R..., CMYK_C..., or "%1CLR_%2" for five to eight channels; empty otherwise.
QStringList deviceFieldNames(int channelCount);
// The measurement file of a condition: path less its extension, suffix, then
// the path's ".txt" ending as written (any letter case), else ".txt".
QString measurementFileName(const QString& path, int condition);
// The field list section: count, BEGIN_DATA_FORMAT, names, END_DATA_FORMAT.
void writeFieldList(QTextStream& stream, const QStringList& names);
// Runs one writing step: an Exception thrown by pointer is logged as an
// information line, a thrown bool ends the step without a text, anything else
// is logged as the error text; into the main log unless another is given.
// True when the step ran through.
bool runWritingStep(const std::function<void()>& step, const QString& location, const QString& unknownError,
                    Logger* log = nullptr);
// A header line: keyword, tab, the value in double quotes.
void writeQuoted(QTextStream& stream, const char* keyword, const QString& value);

}
