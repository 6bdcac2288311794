#pragma once

#include "DisplayInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "WorkFlow.h"

#include <memory>
#include <vector>

// The workflow of the advanced calibration editor: the page's requests for
// one hardware-calibrated monitor (preset, hue and saturation of six axes,
// on-screen controls) turned into calls of the display's controller. It
// shows nothing; failures go to the display log.
class AdvancedEditorWorkflow : public WorkFlow
{
    Q_OBJECT
public:
    explicit AdvancedEditorWorkflow(eWorkflowType type);
    ~AdvancedEditorWorkflow() override;

    // Has the edition make this workflow for the editor's workflow type.
    static void registerWorkflowType();
    // Copies the display's name, id, Apple flag, serial number and maker id
    // into the shared display options record, whose display the edition's
    // controller then serves.
    static void recordSelectedDisplay(const DisplayInfo& display);

    // Whether the current display's monitor firmware (1.2 or later) takes hue
    // and saturation; it touches no workflow, so any thread may ask.
    static bool isHueSaturationSupported();

    const DisplayInfo* selectedDisplay() const { return m_display.get(); }
    const std::vector<unsigned char>& gains() const { return m_gains; }
    bool isFirstSelection() const { return m_firstSelection; }
    void setFirstSelection(bool first) { m_firstSelection = first; }

    // Pause between two commands of onSetHueSaturation, in milliseconds.
    static int commandPauseMs;

public slots:
    void onSelectDisplay(DisplayInfo di);
    void onSelectPreset(DisplayProfileOptionsInfo::eDisplayPreset preset);
    void onSetHue(DisplayProfileOptionsInfo::eAxisColor color, float gain);
    void onSetSaturation(DisplayProfileOptionsInfo::eAxisColor color, float gain);
    void onGetHueSaturation(std::vector<unsigned char>& gains);
    // Entries 0-5 are the hue, 6-11 the saturation of axes 0-5.
    void onSetHueSaturation(std::vector<unsigned char>& gains);
    void onGetFeatureSupport(bool& supported);
    void onEditingDone();
    void onSelectFile(QString path);

protected:
    AdvancedEditorWorkflow* asAdvancedEditorWorkflow() override { return this; }

private:
    std::unique_ptr<DisplayInfo> m_display;
    std::vector<unsigned char> m_gains;
    bool m_firstSelection = true;
};
