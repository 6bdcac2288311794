#pragma once

#include <Quartzel.h>
#include "XYZColorValue.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

class DisplayColorSpace;

// A getter of the field's name and a setter "set" + Name; nothing else.
#define DISPLAY_OPTION(Type, name, Name)                                                                               \
public:                                                                                                                \
    Type name() const { return m_##name; }                                                                             \
    void set##Name(Type value) { m_##name = value; }                                                                   \
                                                                                                                       \
private:                                                                                                               \
    Type m_##name

// Every choice and intermediate result of one display or projector profiling
// run. One shared record (getInstance), never deleted; working copies are
// made only while reading engine parameters back.
class DisplayProfileOptionsInfo : public QObject
{
    Q_OBJECT
public:
    enum eWhitePointType {
        DaylightTemperature = 0,
        Yxy = 1,
        UPrimeVPrime = 2,
        Illuminant = 3,
        Native = 4,
        Measured = 5,
        FromMeasurement = 6
    };
    enum LuminanceSourceType {
        LuminanceStandard = 0,
        LuminanceCustom = 1,
        LuminanceMeasured = 2,
        LuminanceNative = 3,
        LuminanceSameAsWhite = 4,
        LuminanceFromMeasurement = 5
    };
    enum eContrastRatioType {
        ContrastNative = 0,
        ContrastCustom = 1,
        IccPcsBlackPoint = 2,
        FromPrinterProfile = 3,
        CustomBlackPoint = 4,
        MeasuredBlackPoint = 5
    };
    enum eGammaType { GammaStandard = 0, GammaCustom = 1, GammaSRGB = 2 };
    // The six colour axes of a monitor's hue and saturation controls.
    enum eAxisColor { AxisRed = 0, AxisGreen = 1, AxisBlue = 2, AxisCyan = 3, AxisMagenta = 4, AxisYellow = 5 };
    // A monitor's calibration presets, "Calibration 1" to "Calibration 3".
    enum eDisplayPreset { Calibration1 = 1, Calibration2 = 2, Calibration3 = 3 };

    static DisplayProfileOptionsInfo* getInstance();

    DisplayProfileOptionsInfo();
    DisplayProfileOptionsInfo(const DisplayProfileOptionsInfo& other);
    DisplayProfileOptionsInfo& operator=(const DisplayProfileOptionsInfo& other);
    ~DisplayProfileOptionsInfo() override;

    virtual void reset(int workflowType);

    QList<double> whitePointValues() const;
    QList<double> whitePointChromaticity() const { return m_whitePointUv.mid(0, 2); }
    QList<double> whitePointYxy() const { return m_whitePointYxy; }
    void setWhitePointYxy(double Y, double x, double y) { m_whitePointYxy = {Y, x, y}; }
    void setWhitePointChromaticity(double u, double v) { m_whitePointUv = {u, v}; }
    QList<double> whitePointUv() const { return m_whitePointUv; }
    void setWhitePointUv(const QList<double>& uv) { m_whitePointUv = uv; }
    double targetLuminance() const;
    bool isNativeLuminance() const { return m_luminanceType == LuminanceNative; }
    bool isNativeWhitePoint() const { return m_whitePointType == Native; }
    bool isNativeColorSpaceAndLuminance() const;

    DisplayColorSpace* colorSpace() const { return m_colorSpace; }
    void setColorSpace(int id);
    bool setRedPrimary(double x, double y) { return setPrimary(0, x, y); }
    bool setGreenPrimary(double x, double y) { return setPrimary(1, x, y); }
    bool setBluePrimary(double x, double y) { return setPrimary(2, x, y); }
    bool redPrimary(double& x, double& y) const { return primary(0, x, y); }
    bool greenPrimary(double& x, double& y) const { return primary(1, x, y); }
    bool bluePrimary(double& x, double& y) const { return primary(2, x, y); }
    QPair<double, double> redPrimary() const { return primary(0); }
    QPair<double, double> greenPrimary() const { return primary(1); }
    QPair<double, double> bluePrimary() const { return primary(2); }
    const QList<double>& customPrimaries() const { return m_customPrimaries; }
    // Red x, y, green x, y, blue x, y; a list of another length is not taken.
    void setCustomPrimaries(const QList<double>& primaries);

    QString measurementName() const { return m_measurementName; }
    void setMeasurementName(const QString& name);
    int numIterativeGridPoints() const;
    int numInitialPatchSet() const;
    static bool forceIccVersion2() { return false; }
    int calibrationPreset() const;
    void setCalibrationPreset(int preset);
    bool fastModeOn() const;
    void setFastModeOn(bool on);
    void readDisplayAdjustments();
    void releaseDisplayProfileObject();
    QuvDisplayProfileObjectRef displayProfile() const { return m_displayProfile; }
    // The record's engine display-profile object, made on the first request
    // and given fresh parameters for the workflow type on every later one.
    // It stays the record's; null when it could not be made.
    QuvDisplayProfileObjectRef displayProfileObject(int workflowType);

    // New engine display-profile parameters for the workflow type (the caller
    // releases them); null on failure, logged in the display log.
    QuvProfileDisplayParamsRef createProfileDisplayParams(int workflowType);
    // The parameters that a document stores: as createProfileDisplayParams,
    // but a white given as u', v' goes as its Y, x, y with the u', v' in an
    // attribute, a form that loadFromDisplayParams reads back.
    QuvProfileDisplayParamsRef createDocumentDisplayParams(int workflowType);
    // Fills the record from parameters: step 16 settings, 17 profile
    // settings, 18 patch set, any other all three. Changes nothing on failure.
    bool loadFromDisplayParams(QuvProfileDisplayParamsRef params, int step);

    static const QMap<int, QString>& contrastTypeNames();
    static const QMap<int, QString>& contrastNumberNames();

    DISPLAY_OPTION(QString, name, Name);
    DISPLAY_OPTION(int, whitePointType, WhitePointType);
    DISPLAY_OPTION(int, whitePointIlluminant, WhitePointIlluminant);
    DISPLAY_OPTION(int, whitePointTemperature, WhitePointTemperature);
    DISPLAY_OPTION(QList<double>, whiteMeasurementValues, WhiteMeasurementValues);
    DISPLAY_OPTION(QString, whiteMeasurementName, WhiteMeasurementName);
    DISPLAY_OPTION(int, whiteMeasurementSource, WhiteMeasurementSource);
    DISPLAY_OPTION(int, luminanceType, LuminanceType);
    DISPLAY_OPTION(double, luminanceValue, LuminanceValue);
    DISPLAY_OPTION(double, ambientLux, AmbientLux);
    DISPLAY_OPTION(QList<double>, luminanceMeasurementValues, LuminanceMeasurementValues);
    DISPLAY_OPTION(QString, luminanceMeasurementName, LuminanceMeasurementName);
    DISPLAY_OPTION(int, luminanceMeasurementSource, LuminanceMeasurementSource);
    DISPLAY_OPTION(bool, hitTargetLuminance, HitTargetLuminance);
    DISPLAY_OPTION(bool, flareCorrection, FlareCorrection);
    DISPLAY_OPTION(bool, ambientLightSmartControl, AmbientLightSmartControl);
    DISPLAY_OPTION(int, contrastRatioType, ContrastRatioType);
    DISPLAY_OPTION(QString, contrastRatioProfile, ContrastRatioProfile);
    DISPLAY_OPTION(int, contrastRatio, ContrastRatio);
    DISPLAY_OPTION(double, customBlackLuminance, CustomBlackLuminance);
    DISPLAY_OPTION(double, measuredBlackLuminance, MeasuredBlackLuminance);
    DISPLAY_OPTION(int, gammaType, GammaType);
    DISPLAY_OPTION(double, gammaValue, GammaValue);
    DISPLAY_OPTION(bool, useDefaults, UseDefaults);
    DISPLAY_OPTION(int, iccVersion, IccVersion);
    DISPLAY_OPTION(int, embeddedProfileVersion, EmbeddedProfileVersion);
    DISPLAY_OPTION(int, chromaticAdaptation, ChromaticAdaptation);
    DISPLAY_OPTION(int, profileType, ProfileType);
    DISPLAY_OPTION(bool, enableCxf, EnableCxf);
    DISPLAY_OPTION(bool, adjustBrightness, AdjustBrightness);
    DISPLAY_OPTION(bool, adjustContrast, AdjustContrast);
    DISPLAY_OPTION(bool, adjustRGBGains, AdjustRGBGains);
    DISPLAY_OPTION(QString, extractedImageFilePath, ExtractedImageFilePath);
    DISPLAY_OPTION(int, nativeLuminance, NativeLuminance);
    DISPLAY_OPTION(int, measuredWhiteLuminance, MeasuredWhiteLuminance);
    DISPLAY_OPTION(Quvx::XYZColorValue, measuredWhite, MeasuredWhite);
    DISPLAY_OPTION(Quvx::XYZColorValue, measuredBlack, MeasuredBlack);
    DISPLAY_OPTION(QString, displayName, DisplayName);
    DISPLAY_OPTION(int, displayIndex, DisplayIndex);
    DISPLAY_OPTION(bool, appleDisplay, AppleDisplay);
    DISPLAY_OPTION(QString, displaySerialNumber, DisplaySerialNumber);
    DISPLAY_OPTION(QString, displayManufacturerId, DisplayManufacturerId);
    DISPLAY_OPTION(QString, displayTechnologyType, DisplayTechnologyType);
    DISPLAY_OPTION(bool, contrastClipTestResult, ContrastClipTestResult);
    DISPLAY_OPTION(bool, performDDC, PerformDDC);
    DISPLAY_OPTION(bool, performPreCalibration, PerformPreCalibration);
    DISPLAY_OPTION(bool, ddcFailed, DdcFailed);
    DISPLAY_OPTION(QString, previousProfilePath, PreviousProfilePath);
    DISPLAY_OPTION(QString, newProfilePath, NewProfilePath);
    DISPLAY_OPTION(bool, profileInstalled, ProfileInstalled);
    DISPLAY_OPTION(int, standardChartType, StandardChartType);
    // Set when the display is calibrated in its own look-up tables: the
    // parameters then carry native white and gamma and linear video LUTs.
    DISPLAY_OPTION(bool, hardwareCalibrated, HardwareCalibrated);
    // Set when a vendor monitor's own settings are put back after the new
    // profile is installed.
    DISPLAY_OPTION(bool, restoreVendorSettings, RestoreVendorSettings);

private:
    bool setPrimary(int index, double x, double y);
    bool primary(int index, double& x, double& y) const;
    QPair<double, double> primary(int index) const;
    void resetWhiteAndLuminance();
    void resetOptions();
    void readStoredChoices(int workflowType);
    void copyFrom(const DisplayProfileOptionsInfo& other);

    // Parameter building (writing) and reading, see the Params sources.
    void addPatchSetAttributes(QuvNameValueMapRef map) const;
    bool setDisplayParams(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes);
    bool setHardwareCalibrationParams(QuvProfileDisplayParamsRef params);
    bool setLuminance(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes);
    bool setWhitePoint(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes);
    bool setMeasuredValue(QuvProfileDisplayParamsRef params, bool luminance);
    bool readSettingsPart(QuvProfileDisplayParamsRef params);
    bool readLuminance(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes);
    bool readWhitePoint(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes);
    void readWhitePointUv(QuvNameValueMapRef attributes);
    bool readGamma(QuvProfileDisplayParamsRef params);
    void readContrast(QuvProfileDisplayParamsRef params, QuvNameValueMapRef attributes);
    int readContrastRatioType(QuvNameValueMapRef attributes);
    static int namedContrastNumber(const QString& text);
    bool readProfileSettingsPart(QuvProfileDisplayParamsRef params);
    bool readPatchSetPart(QuvProfileDisplayParamsRef params);
    void readPatchSetOptions(QuvNameValueMapRef attributes);
    bool readRGBPrimaries(QuvNameValueMapRef attributes);
    bool readProfileForContrastRatio(QuvNameValueMapRef attributes);
    int readSource(QuvNameValueMapRef attributes, const QString& key);

    QList<double> m_whitePointYxy;
    QList<double> m_whitePointUv;
    QList<double> m_customPrimaries;
    QString m_measurementName;
    QuvDisplayProfileObjectRef m_displayProfile = nullptr;
    DisplayColorSpace* m_colorSpace = nullptr;
};
