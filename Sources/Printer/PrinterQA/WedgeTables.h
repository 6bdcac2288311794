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
// The IDEAlliance ISO 12647-7 2013 wedge, 84 patches.
extern const char* const IdeAlliance2013Resource;
// The 46-patch Media Wedge V2 style set in its first and its second order.
extern const char* const MediaWedgeV2FirstResource;
extern const char* const MediaWedgeV2SecondResource;
// The Media Wedge CMYK V3, 72 patches in LFP order.
extern const char* const MediaWedgeV3LfpResource;
// The Japan Color proof chart by chart index, with the REFERENCE sample
// number of each patch.
extern const char* const JapanColorProofResource;

// The table's CMYK quadruples in file order; empty when the text cannot be
// read or a data line is not a patch.
CmykTable cmykTable(const QString& resource);
// The SOURCE of each patch, in file order.
QVector<QString> sources(const QString& resource);
// The whole numbers of one field, in file order; empty when the field or the
// table is missing.
QVector<int> intColumn(const QString& resource, const QString& field);
// The numbers of one field, in file order; empty as above.
QVector<double> doubleColumn(const QString& resource, const QString& field);

}
