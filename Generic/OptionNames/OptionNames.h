#pragma once

#include "ColorChoiceTypes.h"
#include "OptionTable.h"

// Load-time tables: built before any translator exists, so their names are
// the same in every language and safe to store in files.
extern const OptionNameTable blackGenerationNames;
extern const OptionNameTable deltaETypeNames;
extern const OptionNameTable strengthNames;

// CGATS export formats (file-dialog filters) by writer dialect, built afresh
// for each request; the chart-measuring workflow offers the custom form only.
OptionNameTable cgatsExportFormatNames(bool hasLab, bool hasSpectral);

// First-use tables, translated in the language of the running program.
const OptionNameTable& chromaticAdaptationNames();
const OptionNameTable& densityStatusNames();
OptionNameTable dimensionUnitNames();
OptionNameTable iccVersionNames();

// Scanner target index of a reference file's chart code, -1 when it has none.
int scannerTargetFromChartCode(int code);

// Program index <-> colour engine code.
int blackGenerationFromIndex(int index);
int indexFromBlackGeneration(int type);
int chromaticAdaptationFromIndex(int index);
int indexFromChromaticAdaptation(int code);
int densityColorSpaceFromIndex(int index);
int iccVersionFromIndex(int index);
int indexFromIccVersion(int code);
