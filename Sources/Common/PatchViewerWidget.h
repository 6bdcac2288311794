#pragma once

#include "IlluminationModeList.h"
#include "Patch.h"
#include "PatchViewerWidgetForm.h"

#include <QWidget>

class LightingParametersModel;
class QLabel;

namespace Quvx {
class LabColorValue;
class MeasuredColorValue;
class SpectralColorValue;
class XYZColorValue;
}

// Every value of one patch: identity and chart position, the target device
// values, and per measurement condition (M0, M1, M2) a swatch, Lab or LCh,
// XYZ or xyY, densities (optionally minus the paper), the reflectance curve
// and the point in the chromaticity diagram. Spectra are converted under the
// illuminant and observer chosen; values without a spectrum are shown as
// stored. Keeps its own copy of the patch.
class PatchViewerWidget : public QWidget, public Ui::PatchViewerWidgetForm
{
    Q_OBJECT
public:
    PatchViewerWidget(LightingParametersModel* lightingModel, int plotMode);
    ~PatchViewerWidget() override;

    void showPatch(const Quvx::Patch& patch);

    int illuminant() const { return m_illuminant; }
    int observer() const { return m_observer; }
    int densityIndex() const { return m_densityIndex; }
    double spectralMaximum() const { return m_spectralMaximum; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on__cbDensityStandards_activated(QString densitySelected);
    void on__cbCieIlluminants_activated(int index);
    void on__cbCieObservers_activated(int index);
    void on__cbLabLch_activated(int index);
    void on__cbXYZxyY_activated(int index);
    void on__checkBoxMinusPaper_stateChanged(int state);
    void on__targetButton_clicked(bool checked);
    void on__reflectanceButton_clicked(bool checked);
    void on__cieLabButton_clicked(bool checked);
    void on__cieXYZButton_clicked(bool checked);
    void on__sampleVisualizationButton_clicked(bool checked);
    void on__densityButton_clicked(bool checked);

private:
    // The labels of one measurement condition.
    struct ConditionLabels
    {
        QWidget* columns[4];
        QLabel* labNames[3];
        QLabel* labValues[3];
        QLabel* swatch;
        QLabel* densityNames[4];
        QLabel* densityValues[4];
        QLabel* xyzNames[3];
        QLabel* xyzValues[3];
    };

    void updateAvailability();
    void updatePanels();
    void showTargetValues();
    void showMeasuredValues();
    void showChromaticity(eIlluminationMode condition);
    void updateSpectralPlot();
    void fillDensityStandards();
    void fitPlot();
    ConditionLabels conditionLabels(int condition) const;
    bool measuredValue(eIlluminationMode condition, Quvx::MeasuredColorValue*& measured) const;
    void fillLabLabels(const ConditionLabels& labels, Quvx::LabColorValue& lab);
    void fillXyzLabels(const ConditionLabels& labels, Quvx::XYZColorValue& xyz);
    void fillDensityLabels(const ConditionLabels& labels, eIlluminationMode condition,
                           const Quvx::SpectralColorValue& spectrum);

    LightingParametersModel* lightingModel;
    Quvx::Patch patch;
    Quvx::Patch paperPatch;
    Quvx::IlluminationModeList conditions;
    int m_illuminant = 1;
    int m_observer = 0;
    int m_densityIndex = 0;
    double m_spectralMaximum = 1.0;
    int showTarget = -1;
    int showSampleVisualization = -1;
    int showReflectance = -1;
    int showLab = -1;
    int showXYZ = -1;
    int showDensity = -1;
    int hasM0 = -1;
    int hasM1 = -1;
    int hasM2 = -1;
    int lastPanelFlags[6] = {-1, -1, -1, -1, -1, -1};
};
