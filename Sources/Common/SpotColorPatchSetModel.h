#pragma once

#include "BasePatchSetModel.h"

#include <Quartzel.h>

class CxfWrapper;
class TestChartInfo;

// A patch set of spot colours, dropped from the colour manager application
// or loaded from a CxF file. The colours go into the spot-colour set of a
// chart record of the model's own, which makes the shown "Spot" patches.
class SpotColorPatchSetModel : public BasePatchSetModel
{
    Q_OBJECT
public:
    // The wrapper is kept, not owned; without one the shared one serves.
    explicit SpotColorPatchSetModel(CxfWrapper* cxfWrapper);
    ~SpotColorPatchSetModel() override;

    void setTargetColorProfilePath(const QString& path) override;
    Quvx::PatchList_t* patches() override;
    void setPatches(const Quvx::PatchList_t& patches, const QString& name) override;
    void clearPatches(bool notify) override;

    // Each adds its colours to those already held.
    bool loadFromColors(const QuvColorVec_t& colors);
    bool loadFromFile(const QString& path);

    TestChartInfo* chartInfo() const { return m_chartInfo; }

private:
    CxfWrapper* wrapper() const;
    void announceLoaded();

    TestChartInfo* m_chartInfo;
    CxfWrapper* m_cxfWrapper;
};
