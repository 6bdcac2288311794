#pragma once

#include "BasePatchSetModel.h"

// The built-in reference patch sets of the display QA steps: four standard
// strips and charts read from the workspace (their colours come from a
// reference measurement file) and the 24-patch Swatchel chart, whose spectra
// the program carries; the colours become display values through the target
// (display) profile.
class DisplayStandardPatchSetModel : public BasePatchSetModel
{
public:
    DisplayStandardPatchSetModel();
    ~DisplayStandardPatchSetModel() override;

    void reset();
    bool loadStandardPatchSet(int standardPatchSetType, bool* needsReference);
    bool loadReferenceFile(const QString& name);
    // The workspace file of a reference printing condition; whether it is there.
    static QString referenceFilePath(const QString& name);
    static bool hasReferenceFile(const QString& name);

    int standardPatchSetType() const { return m_standardPatchSetType; }
    const Quvx::PatchList_t& referencePatches() const { return m_referencePatches; }
    // The workspace file of a reference chart type 0 to 3; empty for others.
    static QString referenceChartPath(int standardPatchSetType);

private:
    bool loadSwatchelChart();
    bool convertSwatchelPatches(const QString& resource);

    int m_standardPatchSetType = 4;
    Quvx::PatchList_t m_referencePatches;
};
