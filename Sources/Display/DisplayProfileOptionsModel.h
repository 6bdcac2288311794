#pragma once

#include "DisplayInfo.h"
#include "DisplayOptionNames.h"
#include "MeasuredColorValue.h"
#include "WorkflowTypes.h"

#include <Quartzel.h>

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class DisplayMeasurementInfo;
class DisplayProfileOptionsInfo;
class RGBPrimaries;

// The model of the display and projector settings step: turns the choices
// of the settings page into values of the shared options record (display,
// white point, luminance, contrast, gamma, colour space, flare and ambient
// light), keeps the white-point and luminance measurements kept on the
// page, manages the ambient measurements saved in the workspace, and writes
// and reads the step's settings files and the settings of a display profile.
class DisplayProfileOptionsModel : public QObject
{
    Q_OBJECT
public:
    DisplayProfileOptionsModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements);
    ~DisplayProfileOptionsModel() override;

    void initiateWorkflow(bool reset);
    // Copies the display into the record; true when its index differs from
    // the one held before.
    bool setDisplay(const DisplayInfo& display);

    // White point.
    void setWhitePointType(int type);
    void setWhitePointIlluminant(eCIEIlluminant illuminant);
    void setWhitePointTemperature(int kelvin);
    void setWhitePointXy(double x, double y);
    void setWhitePointUv(double u, double v);
    void setNativeWhitePoint();
    void setMeasuredWhitePointFile(const QString& path);
    void loadMeasurementFile(const QString& path, bool isWhite, bool updateView);

    // Luminance.
    void setStandardLuminance(eLuminance luminance);
    void setNativeLuminance();
    void setCustomLuminance(int candelas);
    void setLuminanceSameAsWhite();
    void setMeasuredLuminanceFile(const QString& path, int luminanceType);
    void setLuminanceType(int type);
    void setMeasuredLuminance(int candelas, double lux = -1.0);

    // Measurements kept on the page.
    bool keepWhitePointMeasurement(Quvx::MeasuredColorValue& measured);
    bool keepLuminanceMeasurement(Quvx::MeasuredColorValue& measured);
    void setWhiteMeasurementMode(int source);
    void setLuminanceMeasurementMode(int source);

    // Contrast.
    void setNativeContrastRatio();
    void setContrastRatio(int ratio);
    void setIccPcsBlackPoint();
    void setCustomBlackLuminance(double candelas);
    void setMeasuredBlackLuminance(double candelas);
    bool setContrastRatioFromProfile(const QString& path);
    // Printer profiles of this product and of the hot folders whose
    // contrast can be taken over, by lower-case base name; found once.
    QMap<QString, QFileInfo>& contrastRatioProfiles();

    void setFlareCorrection(bool on);
    void setAmbientLightSmartControl(bool on);

    // Gamma and colour space.
    void setGammaType(const QString& name);
    void setGammaValue(double value);
    void setColorSpace(int colorSpace);
    // The tone curve that goes with the record's colour space; an empty
    // name when there is none to apply.
    bool colorSpaceGamma(QString& name, double& value) const;
    RGBPrimaries* colorSpace() const;

    // Saved ambient measurements.
    QStringList savedMeasurementNames() const;
    void loadMeasurement(const QString& name, bool isWhite);
    void removeMeasurement(const QString& name, bool isWhite);
    QString lastWhitePointMeasurementName() const;
    QString lastLuminanceMeasurementName() const;

    void resetDisplayMeasurementInfo();

    virtual bool saveToFile(const QString& path);
    virtual bool loadFromFile(const QString& path);
    virtual bool loadFromProfile(const QString& path);
    void updateFromRecord();

    bool hasDisplayMeasurements() const;
    Quvx::MeasuredColorValue& whitePointMeasurement() { return m_whitePointMeasurement; }
    bool hasLuminanceMeasurement() const;
    bool isNativeLuminance() const;
    bool isNativeWhitePoint() const;
    bool hasFixedBlackPoint() const;

    int whitePointType() const;
    int whitePointIlluminant() const;
    int whitePointTemperature() const;
    QList<double> whitePointValues() const;
    QList<double> whitePointChromaticity() const;
    QString measuredWhitePointFile() const;
    int whiteMeasurementMode() const;
    int luminanceType() const;
    int luminance() const;
    double luminanceLux() const;
    QString measuredLuminanceFile() const;
    int luminanceMeasurementMode() const;
    int contrastRatioType() const;
    int contrastRatio() const;
    QString contrastRatioProfile() const;
    double customBlackLuminance() const;
    double measuredBlackLuminance() const;
    bool flareCorrection() const;
    bool ambientLightSmartControl() const;
    int gammaType() const;
    double gammaValue() const;

    DisplayProfileOptionsInfo* optionsRecord() const { return m_options; }

    // Y, x, y of a measured value: its Yxy value, else its XYZ converted.
    static bool measuredYxy(const Quvx::MeasuredColorValue& measured, double& Y, double& x, double& y);

public slots:
    void onDisplayMeasurementsUpdated(QString titleString);

signals:
    void sgWorkflowChanged(eWorkflowType workflow);
    void sgWhitePointMeasured(double x, double y);
    void sgLuminanceMeasured(double Y);
    void sgUpdateView();
    void sgUpdateWhitePoints(eWorkflowType workflow);
    void sgUpdateAmbientFilenames();
    void sgUpdateLuminanceComboBox(bool hasMeasurement);
    void sgDisplayNameChanged(QString displayName);
    void sgSetDisplaySettingsTitleString(QString title);
    void sgSetDisplayProfileSettingsTitleString(QString title);
    void sgAnimateUpdate(eWorkflowStep step);
    void sgResetProfile();
    void sgSetWhitePointCIEIlluminant(eCIEIlluminant whitePointCIEIlluminant);
    void sgSetWhitePointTemp(int colorTemp);
    void sgSetWhitePointXy(QList<double> whiteXy);
    void sgSetNativeWhitePoint();
    void sgSetManualLuminance(int luminanceCd);
    void sgSetNativeLuminance();
    void sgSetMeasuredSecondDisplayLuminance(int luminanceCd);
    void sgSetMeasuredAmbientLuminance(int luminanceLux, int luminanceCd);

private:
    QString savedMeasurementPath(const QString& name) const;
    void restoreMeasurementFiles();
    void storeGammaChoice(const QString& key, const QVariant& value);
    // Takes the settings part of parameters (released here) into the record.
    bool applySettingsParams(QuvProfileParamsRef params);

    DisplayProfileOptionsInfo* m_options;
    DisplayMeasurementInfo* m_measurements;
    Quvx::MeasuredColorValue m_whitePointMeasurement;
    Quvx::MeasuredColorValue m_luminanceMeasurement;
    QMap<QString, QFileInfo> m_contrastProfiles;
    bool m_busy = false;
};
