#pragma once

#include "DisplayInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "WorkFlow.h"

#include <memory>

// The workflow of the load-calibration tool: the chosen monitor, preset and
// stored calibration file; the file's calibration state loaded into the
// calibration library with its associated profile found, and that profile
// applied after a successful load.
class LoadCalibrationWorkflow : public WorkFlow
{
    Q_OBJECT
public:
    explicit LoadCalibrationWorkflow(eWorkflowType type);
    ~LoadCalibrationWorkflow() override;

    // Has the edition make this workflow for the tool's workflow type.
    static void registerWorkflowType();

    int preset() const { return m_preset; }
    const DisplayInfo* selectedDisplay() const { return m_display.get(); }
    QString associatedProfilePath() const { return m_profilePath; }
    bool isAssociatedProfileFound() const { return m_profileFound; }
    bool isCalibrationLoaded() const { return m_calibrationLoaded; }
    bool isFirstDisplaySelection() const { return m_firstDisplaySelection; }
    void setFirstDisplaySelection(bool first) { m_firstDisplaySelection = first; }

public slots:
    void onSelectPreset(DisplayProfileOptionsInfo::eDisplayPreset preset);
    void onSelectDisplay(DisplayInfo di);
    void onSelectFile(QString path);
    void onLoadCalibrationFinished(bool success);

protected:
    LoadCalibrationWorkflow* asLoadCalibrationWorkflow() override { return this; }

private:
    void findAssociatedProfile();

    int m_preset = DisplayProfileOptionsInfo::Calibration1;
    std::unique_ptr<DisplayInfo> m_display;
    QString m_profilePath;
    bool m_profileFound = false;
    bool m_calibrationLoaded = false;
    bool m_firstDisplaySelection = true;
};
