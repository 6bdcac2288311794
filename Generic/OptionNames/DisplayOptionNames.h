#pragma once

#include "OptionTable.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QMetaType>
#include <QPair>

// A choice list: (code, text) pairs in display order; (-1, "-") separates groups.
using ChoiceList = QList<QPair<int, QString>>;

// Luminance targets and sources of the display profile options.
enum eLuminance {
    Luminance80 = 0,
    Luminance100 = 1,
    Luminance120 = 2,
    Luminance160 = 3,
    Luminance250 = 4,
    LuminanceNative = 5,
    LuminanceCustom = 6,
    LuminanceSaved = 7,
    LuminanceMeasure = 8,
    LuminanceFromMeasurement = 9,
};

// CIE white points of the white-point list.
enum eCIEIlluminant { CieIlluminantD50 = 0, CieIlluminantD55 = 1, CieIlluminantD65 = 2, CieIlluminantD75 = 3 };

// Load-time tables.
extern const OptionNameTable luminanceSourceNames;
extern const OptionNameTable cieWhitePointNames;

// First-use table of the contrast (black point) choices.
OptionNameTable blackPointOptionNames();

// Appends the source entries of a list, codes firstCode to firstCode + 2:
// "Saved..." when offered, "Measure...", and with a measurement at hand a
// separator and "From Measurement".
void appendSourceChoices(ChoiceList& choices, int firstCode, bool offerSaved, bool hasMeasurement);

ChoiceList whitePointChoices();
ChoiceList whitePointChoicesWithSources(bool hasSavedMeasurements, bool hasMeasurement);
// Display profiling (1, and 3 without saved measurements) offers the sources;
// projector profiling (2, 4) the plain list; other workflows nothing.
ChoiceList whitePointChoicesForWorkflow(eWorkflowType type, bool hasSavedMeasurements, bool hasMeasurement);

// Luminance code <-> cd/m2.
int luminanceFromIndex(int code);
int indexFromLuminance(int candelas);
// eCIEIlluminant <-> the engine's white-point CIE illuminant and the list row.
int cieIlluminantFromIndex(int illuminant);
int indexFromCieIlluminant(int engineIlluminant);
int rowFromCieIlluminant(int illuminant);
int cieIlluminantFromRow(int row);
// The program's white-point type <-> the engine's.
int whitePointTypeFromIndex(int type);
int indexFromWhitePointType(int engineType);
// eCIEIlluminant to the engine's standard illuminant code (D50 to D75).
const QMap<int, int>& illuminantTypeFromCieIlluminant();

Q_DECLARE_METATYPE(eCIEIlluminant)
