#pragma once

#include <QString>
#include <QVector>

// The CMYK values of the built-in control-wedge tables, read from the
// program's resources: each table is a CGATS text with the fields SAMPLE_ID,
// CMYK_C, CMYK_M, CMYK_Y, CMYK_K (percent) and a SOURCE field that marks each
// patch as published or invented.
namespace WedgeTables {

using CmykTable = QVector<QVector<double>>;

// The IDEAlliance ISO 12647-7 2009 strip, 54 patches in strip order.
extern const char* const IdeAlliance2009Resource;
// The Ugra/Fogra Media Wedge CMYK V3, 72 patches in AED order.
extern const char* const MediaWedgeV3AedResource;

// The table's CMYK quadruples in file order; empty when the text cannot be
// read or a data line is not a patch.
CmykTable cmykTable(const QString& resource);
// The SOURCE of each patch, in file order.
QVector<QString> sources(const QString& resource);

}
