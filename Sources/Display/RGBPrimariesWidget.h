#pragma once

#include "RGBPrimariesForm.h"

#include <QWidget>

#include <memory>

class RGBPrimaries;

// The editor of a display's target colour space: the RGB primaries presets
// the edition offers and, for the two custom presets, the red, green and
// blue primaries as x, y or as u', v'. Remembers the last preset and both
// sets of custom values in the workflow settings; tells its host whether a
// custom colour space is in use. Writes nothing into the options record.
class RGBPrimariesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RGBPrimariesWidget(QWidget* parent = nullptr);
    ~RGBPrimariesWidget() override;

    void fillColorSpaces();
    void setPrimaries(RGBPrimaries* primaries);
    void selectColorSpace(int id);
    int currentColorSpaceId() const { return m_currentId; }

    // One primary of the current custom preset; false (outputs untouched)
    // for a fixed preset or a failed conversion.
    bool redPrimaryXY(double& x, double& y);
    bool greenPrimaryXY(double& x, double& y);
    bool bluePrimaryXY(double& x, double& y);
    bool redPrimaryUV(double& u, double& v);
    bool greenPrimaryUV(double& u, double& v);
    bool bluePrimaryUV(double& u, double& v);

    // Outputs written only on success.
    static bool xyToUVPrime(double& u, double& v, double x, double y);
    static bool uvPrimeToXY(double& x, double& y, double u, double v);

    const Ui::RGBPrimariesForm& form() const { return *m_ui; }

signals:
    void sgUseCustomColorSpace(bool isCustom);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_cbColorSpaces_activated(int index);
    void on_chkUseDefaultsXY_stateChanged(int state);
    void on_chkUseDefaultsUV_stateChanged(int state);
    void on_redxAsl_dataChanged(float value);
    void on_redyAsl_dataChanged(float value);
    void on_greenxAsl_dataChanged(float value);
    void on_greenyAsl_dataChanged(float value);
    void on_bluexAsl_dataChanged(float value);
    void on_blueyAsl_dataChanged(float value);
    void on_reduAsl_dataChanged(float value);
    void on_redvAsl_dataChanged(float value);
    void on_greenuAsl_dataChanged(float value);
    void on_greenvAsl_dataChanged(float value);
    void on_blueuAsl_dataChanged(float value);
    void on_bluevAsl_dataChanged(float value);

private:
    void applyColorSpace();
    void showCustomPage(int page);
    void xyEdited();
    void uvEdited();
    QList<ArdleStyleSliderWidget*> xySliders() const;
    QList<ArdleStyleSliderWidget*> uvSliders() const;
    static QList<double> defaultXY();
    static QList<double> defaultUV();
    static bool atDefaults(const QList<ArdleStyleSliderWidget*>& sliders, const QList<double>& defaults);
    static void setSliders(const QList<ArdleStyleSliderWidget*>& sliders, const QList<double>& values);
    static QList<double> sliderValues(const QList<ArdleStyleSliderWidget*>& sliders);
    bool primaryXY(int index, double& x, double& y);
    bool primaryUV(int index, double& u, double& v);

    std::unique_ptr<Ui::RGBPrimariesForm> m_ui;
    int m_currentId = -1;
};
