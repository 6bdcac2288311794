#pragma once

#include "AdvancedEditorForm.h"
#include "DisplayControllerThread.h"
#include "DisplayInfo.h"
#include "DisplayProfileOptionsInfo.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <vector>

// The page of the advanced calibration editor: the user picks a supported
// display, the page connects to its monitor on a worker thread, the user
// picks a calibration preset and edits its six hue and six saturation gains,
// writes the defaults or ends editing. Every request goes as a signal to the
// current AdvancedEditorWorkflow.
class AdvancedEditorView : public QWidget
{
    Q_OBJECT
public:
    explicit AdvancedEditorView(QWidget* parent);
    ~AdvancedEditorView() override;

    // Joins the page's signals to the current editor workflow (true) or
    // parts them (false).
    virtual void connectSignals(bool connect);

    AdvancedEditorForm& form() { return m_form; }
    ConnectionThread& connectionThread() { return m_connectionThread; }
    int currentPreset() const { return m_currentPreset; }

signals:
    void sgGetFeatureSupport(bool& supported);
    void sgSelectPreset(DisplayProfileOptionsInfo::eDisplayPreset preset);
    void sgSetHue(DisplayProfileOptionsInfo::eAxisColor color, float gain);
    void sgSetSaturation(DisplayProfileOptionsInfo::eAxisColor color, float gain);
    void sgSelectDisplay2(DisplayInfo di);
    void sgSetHueSaturation(std::vector<unsigned char>& gains);
    void sgGetHueSaturation(std::vector<unsigned char>& gains);
    void sgEditingDone();

public slots:
    void on_btnHueControls_clicked(bool checked);
    void on_btnSaturationControls_clicked(bool checked);
    void on_btnSetDefaultValues_clicked();
    void on_btnEditingDone_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_cbxCalPreset_activated(int index);
    void on_btnConnectRetry2_clicked();
    void on_displaySelectorWidget2_displaySelected(DisplayInfo di);
    void on_displaySelectorWidget2_noDisplaysFound();
    void onConnectToSelectedDisplay();
    void onConnectionFinished(bool success);
    void loadPresetValues();
    void checkFeatureSupport();
    void onResizeTestImage();
    void on_tssHueRed_dataChanged(float data);
    void on_tssHueGreen_dataChanged(float data);
    void on_tssHueBlue_dataChanged(float data);
    void on_tssHueCyan_dataChanged(float data);
    void on_tssHueMagenta_dataChanged(float data);
    void on_tssHueYellow_dataChanged(float data);
    void on_tssSaturationRed_dataChanged(float data);
    void on_tssSaturationGreen_dataChanged(float data);
    void on_tssSaturationBlue_dataChanged(float data);
    void on_tssSaturationCyan_dataChanged(float data);
    void on_tssSaturationMagenta_dataChanged(float data);
    void on_tssSaturationYellow_dataChanged(float data);

private:
    void reset();
    void setEditingEnabled(bool enabled);
    void fillSliders(const std::vector<unsigned char>& gains);
    QString displayLabel() const;

    AdvancedEditorForm m_form;
    QPixmap m_usbPicture;
    QPixmap m_testPicture;
    ConnectionThread m_connectionThread;
    // One connection for the selections of one moment: the selector chooses
    // a lone display twice as it shows.
    QTimer m_connectTimer;
    bool m_signalsConnected = false;
    std::vector<unsigned char> m_defaultGains;
    int m_currentPreset = -1;
};
