#pragma once

#include <Quartzel.h>

#include <QString>
#include <QVector>

// Small readers of engine CxF3 data shared by the documents, the reader and
// the serialiser.

// An engine string read through its wide characters; empty for null.
QString wideText(QuvUniStringRef string);
// A new engine string of the text's wide characters; the caller releases it.
QuvUniStringRef newWideString(const QString& text);
// The calibration-standard text stored for a colour group; the engine status.
KZRStatus readCalibrationText(QuvStreamHandle stream, const QString& objectName, QString& text);
// The colour space of the first colour; status KZR_CXF_NO_DATA when there is none.
QuvColorSpace firstColorSpace(QuvColorRef* colors, int count, KZRStatus& status);
// Reads one colour's coordinates into buffer (sized by the caller), transforms
// them from the calibration library's source code to KOVA and writes them
// back. readable is false when the coordinates could not be read (nothing
// else is done then); the answer is false when the transform or the write failed.
bool transformColorToKova(QuvColorRef color, QVector<double>& buffer, int sourceCode, bool& readable);
