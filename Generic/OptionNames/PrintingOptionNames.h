#pragma once

#include "OptionTable.h"

// Chart colour spaces (-1 none, 0 RGB, 1 CMYK, 2 to 5 CMYK + 1 to 4); stored
// by name, the same in every language.
extern const OptionNameTable printerColorSpaceNames;
// Colour-correction patch counts of the test-chart record; stored by name.
extern const OptionNameTable patchCountOptionNames;

// First-use tables, translated.
OptionNameTable printerTypeNames();
OptionNameTable aToBTableSizeNames();
OptionNameTable bToATableSizeNames();
OptionNameTable tableTypeNames();
// Perceptual presets of a printer profile.
OptionNameTable renderingStyleNames();

// Device channels of a chart colour space; 0 for any other value.
int channelCountOfChartColorSpace(int colorSpace);
// Printer type <-> engine colour space (29 means none).
int engineColorSpaceFromPrinterType(int printerType);
int printerTypeFromEngineColorSpace(int colorSpace);
int patchCountOptionFromIndex(int index);
int indexFromPatchCountOption(int option);
// Table size code (-1 none, 0 small, 1 medium, 2 large, 3) <-> engine size.
int aToBTableSizeFromIndex(int sizeCode);
int indexFromAToBTableSize(int engineSize);
int bToATableSizeFromIndex(int sizeCode);
int indexFromBToATableSize(int engineSize);
