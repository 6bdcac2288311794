#pragma once

#include "DisplayInfo.h"
#include "WorkflowTypes.h"

#include <Quartzel.h>

#include <functional>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>
#include <QStringList>

class BlackCoordinate;
class DeviceMatrixSelector;
class EngineString;
class LightingInfo;
class OBCInfo;
class PlusNColorInfo;
class ProfileSettingsInfo;
class TestChartInfo;
class ViewingIlluminant;
class QImage;
class QPixmap;

namespace Quvx {
class ColorValue;
class Patch;
class LabColorValue;
class Patch;
}

// The program's facade of the colour engine: one object per process, made
// on first use (on the GUI thread, at start-up) and deleted by main at the
// end of the run. Its operations live in one source file per topic.
class QuartzelSDKWrapper : public QObject
{
    Q_OBJECT
public:
    static QuartzelSDKWrapper* instance();
    ~QuartzelSDKWrapper() override;

    // --- Names (QuartzelSDKWrapper.cpp)
    // Translated name of an engine colour space; "-Unknown-" for codes not known.
    static QString colorSpaceName(int colorSpace);
    // Name of an engine status; "Unknown Error" for codes not known.
    static QString statusName(int status);
    // Switches the profile error dialogs off for 2000 ms.
    void disableProfileErrorDialogs();
    bool profileErrorDialogsEnabled() const { return m_profileErrorDialogsEnabled; }

    // --- Displays (QuartzelSDKWrapperDisplays.cpp)
    // One record per attached display in the engine's order (display log on failure).
    QList<DisplayInfo> getDisplayList();
    int displayCount();
    bool matchDisplaysToProfile(const QString& first, const QStringList& names, const QString& second);

    // --- Profile facts (QuartzelSDKWrapperProfiles.cpp)
    // Kind of the ICC profile at the path as one flag: 1 display, 4 to 128
    // printer profiles by colour space, 256 device link, 0 any other kind or
    // a profile that cannot be read (logged in the main log).
    int getProfileType(const QString& path);
    // Whether the profile's meta data name this product as its creator.
    bool isOwnProfile(const QString& path);
    // Whether the profile's meta data mark it as an OBC printer profile.
    bool isOBCProfile(const QString& path);
    // "0x" and the profile's version in lower-case hexadecimal; "0x0" when it cannot be opened.
    QString profileVersionString(const QString& path);
    // Creation time in the profile header; null when the path cannot be passed on.
    QDateTime profileCreationTime(const QString& path);
    // Adds the profile's meta data to the map; failures are silent.
    void profileMetaData(const QString& path, QMap<QString, QString>& metaData);
    // Marks made by this product; a null map sets the status to 1 and adds nothing.
    void addCreatorAppAttribute(QuvNameValueMapRef map, KZRStatus& status);
    void addDeviceLinkProfileNames(QuvNameValueMapRef map, const QString& sourceProfile,
                                   const QString& destinationProfile, KZRStatus& status);
    void attachOBCPrinterMetadata(QuvNameValueMapRef map, KZRStatus& status);
    bool hasLumiTag(const QString& path);
    bool hasChadTag(const QString& path);
    // X, Y, Z of the profile's white (display log on failure).
    bool profileWhiteXYZ(const QString& path, QList<double>& whiteXYZ);
    // The nine values of the profile's chromatic adaptation (display log on failure).
    bool chromaticAdaptationMatrix(const QString& path, QList<double>& matrix);
    // 2.7 when the path can be passed to the engine, else -1.
    double probeProfilePath(const QString& path);

    // --- Colour differences (QuartzelSDKWrapperColorDifferences.cpp)
    // The first three values of each vector are L*, a*, b*; result is left
    // alone when the engine fails.
    bool deltaE76(const QVector<double>& lab1, const QVector<double>& lab2, double& result);
    bool deltaE94(double kL, double kC, double kH, const QVector<double>& lab1, const QVector<double>& lab2,
                  double& result);
    bool deltaECMC(double l, double c, const QVector<double>& lab1, const QVector<double>& lab2, double& result);
    bool deltaE2000(double kL, double kC, double kH, const QVector<double>& lab1, const QVector<double>& lab2,
                    double& result);

    // --- Printer profile building (QuartzelSDKWrapperPrinterBuild.cpp)
    // Builds the profile at path from the chart's job; status is the engine
    // status of the failing step, 0 on success (79 counts as success too).
    bool createPrinterProfile(const QString& path, ProfileSettingsInfo& settings, LightingInfo& lighting,
                              TestChartInfo& chart, const QList<Quvx::Patch>& measured, int& status);
    // The same with optical-brightener compensation from the OBC grey chart.
    bool createOBCPrinterProfile(const QString& path, TestChartInfo& chart, ProfileSettingsInfo& settings,
                                 LightingInfo& lighting, OBCInfo& obc, int& status);
    // Rewrites the reference printer profile for new measurements into the
    // output path (QuartzelSDKWrapperPrinterOptimize.cpp). True also for a
    // run the user cancelled (status 53); userError gets a text for the
    // user when the measurements do not fit the profile.
    bool optimizePrinterProfile(const QString& outputPath, const QString& referencePath,
                                ProfileSettingsInfo& settings, TestChartInfo& chart, QList<Quvx::Patch> patches,
                                QString& userError, int profileCondition, int workflowType, int& status);
    // Writes the inputs of a build to "creating_profile_log.txt" in the
    // current folder (a diagnostic nothing calls).
    void writeProfileCreationLog(const QString& profileName, const ProfileSettingsInfo& settings, int targetCount,
                                 QList<Quvx::Patch>& patches);

    // --- Progress and cancel of profile builds (QuartzelSDKWrapperBuildProgress.cpp)
    bool cancelProfileBuild();
    static bool cancelProfileBuild(QuvProgressControlRef control);
    bool cancelProfileOptimization();
    // Percent, -1 without a control; never above 100, never below the last value shown.
    int profileBuildProgress();
    int profileOptimizationProgress();
    static int progressOf(QuvProgressControlRef control, int lastValue);

    // --- Black-generation curves (QuartzelSDKWrapperBlackCurves.cpp)
    QList<BlackCoordinate> getPresetBlackCurvePoints(double blackStart, int maximumBlack, int strengthIndex);
    int getBlackCurveInterpolation(const double* k, const double* l, int count, const double* positions,
                                   double* values, int valueCount);
    // The curve through the points read at count inputs 0, 0, 1, 1, 2, ...
    // (each whole number twice); each sample is (output, input).
    QList<BlackCoordinate> sampleBlackCurve(const QList<BlackCoordinate>& points, int count);

    // --- Profile white point and profile queries (QuartzelSDKWrapperProfileQueries.cpp)
    bool setProfileWhitePoint(const QString& profilePath, Quvx::LabColorValue& whitePoint);
    QString profileDescription(const QString& path);
    bool getProfileWhitePoint(const QString& path, Quvx::LabColorValue& whitePoint);
    bool extraColorsFromProfile(const QString& path, QVector<Quvx::LabColorValue>& colors);
    bool profileContrastRatio(const QString& path, double& ratio);
    // The most total ink (percent, rounded) an ink printer's profile gives
    // through its PCS-to-device tables; -1 when it has none or cannot be read.
    int profileInkReach(const QString& path);
    QPixmap transformImageToProfile(const QString& picturePath, const QString& outputPath, const QString& profilePath);
    bool extractProfileFromImage(const QString& picturePath, const QString& profilePath);
    static QString iccExtension();
    // Keeps a copy of the display's current profile as the "before" profile
    // of the display profile preview (display log when there is none).
    void cacheBeforeProfile(int displayIndex);
    // The temporary file of that copy.
    static QString beforeProfileCachePath();

    // --- Print preview (QuartzelSDKWrapperPrintPreview.cpp)
    // Loads the picture (the longer side at most 1000 pixels) and makes the two
    // preview transforms; false, with no transform, for a picture without an
    // embedded profile or one that cannot be read.
    bool preparePrintPreview(const QString& picturePath);
    // Releases the two transforms; the picture stays until the next preparation.
    void releasePrintPreview();
    // The picture as the settings would print it (channel 0) or one ink
    // separation (1 to 4) into the image, scaled to the picture's size.
    void updateProfileSettingsPreview(const ProfileSettingsInfo& settings, QImage& image, int channel);

    // --- Picture colours and engine colours (QuartzelSDKWrapperImageColors.cpp)
    bool extractColorsFromImage(QList<Quvx::Patch>& patches, const QString& picturePath, int count);
    void releaseColorList(const QList<QuvColorRef>& colors);
    QList<double> colorCoordinates(QuvColorRef color);

    // --- Extra-ink profiles and spot colours (QuartzelSDKWrapperInkProfiles.cpp)
    // Rewrites the built-in CMYK+N profile of the ink count from the L*a*b*
    // targets of paper, C, M, Y, K and one to four extra inks (6 to 9 patches).
    bool createCmykPlusNProfile(QList<Quvx::Patch> inks, QString& errorText);
    // Correction patches around spot colours (device targets in the profile's
    // colour space); corrections is replaced only on success.
    bool generateSpotColorCorrection(const QString& profilePath, int patchCountIndex, const QList<Quvx::Patch>& spots,
                                     QList<Quvx::Patch>& corrections);
    // --- Colour conversions and spectral quantities (QuartzelSDKWrapperConversions.cpp)
    // L*a*b* (D50) as a screen colour through the sRGB profile; invalid on failure.
    QColor labToDisplayColor(double L, double a, double b);
    // Device coordinates (3 to 8 channels) to L*a*b* through the built-in
    // profile of that channel count; the out value is changed only on success.
    bool convertTargetColorToEstimatedLab(const QVector<double>& coordinates, Quvx::ColorValue& lab);
    // Absolute colorimetric transform between two profiles; the caller releases it.
    QuvTransformRef transformFromProfilePaths(const QString& source, const QString& destination);
    // Correlated colour temperature (Robertson) in kelvin, a multiple of 5; 0 off the table.
    static double cctFromChromaticity(double x, double y);
    // Spectral quantities; the engine's status name goes to the out text.
    double colorTemperatureFromReflectance(const QList<double>& spectrum, QString& status);
    double colorTemperatureFromEmission(const QList<double>& spectrum, QString& status);
    double colorRenderingIndex(const QList<double>& spectrum, int count, int reserved, QString& status);
    double luxFromSpectrum(const QList<double>& spectrum, QString& status);
    // Appends one target patch per colour of the engine's optimisation target.
    bool generateOptimizationPatchesFromProfile(EngineString& path, int patchCount, QList<Quvx::Patch>& patches);
    // Releases each object given; the two arrays' colours too, not the arrays.
    void releasePrinterProfileResources(QuvProfilePrinterParamsRef params, QuvInkLimitRef inkLimit,
                                        QuvBlackGenerationRef blackGeneration,
                                        QuvViewingEnvironmentRef viewingEnvironment, QuvColorRef* first,
                                        QuvColorRef* second, int count);
    // Releases the colours of an array made with new[], then the array.
    void releaseColorArray(QuvColorRef* colors, int count);

    // --- Printer-profile parameters from settings (QuartzelSDKWrapperPrinterParams.cpp)
    // Writes every setting into the parameters; on false they have been released.
    bool printerProfileParamsFromSettings(QuvProfilePrinterParamsRef params, const ProfileSettingsInfo& settings);
    QuvBlackGenerationRef createBlackGen(const ProfileSettingsInfo& settings, KZRStatus& status);
    // The number of extra inks set (1-4), -1 for none or a failed step.
    int setPrinterParamsExtraInkGeneration(QuvColorSpace colorSpace, QuvProfilePrinterParamsRef params,
                                           const ProfileSettingsInfo& settings);
    QuvViewingEnvironmentRef createViewingEnvRef(const ViewingIlluminant& illuminant, KZRStatus& status);
    // Never releases the parameters.
    bool setPrinterParamsViewIlluminant(QuvProfilePrinterParamsRef params, const ViewingIlluminant& illuminant);
    // New parameters the caller releases, or null.
    QuvProfilePrinterParamsRef createPrinterProfileParams(const ProfileSettingsInfo& settings);
    QuvProfilePrinterParamsRef createPrinterProfileParams(const ProfileSettingsInfo& settings,
                                                          const ViewingIlluminant& illuminant);
    QuvProfilePrinterParamsRef createPrinterProfileParams(const ProfileSettingsInfo& settings,
                                                          const ViewingIlluminant& illuminant,
                                                          const TestChartInfo& chart);
    // Plus the chart's attributes with the extra ones over them, CxF3
    // embedding and the chart's extra-ink names.
    QuvProfilePrinterParamsRef createPrinterProfileParams(const ProfileSettingsInfo& settings,
                                                          const ViewingIlluminant& illuminant,
                                                          const TestChartInfo& chart,
                                                          const QMap<QString, QString>& attributes);
    QuvProfilePrinterParamsRef createViewIlluminantParams(const ViewingIlluminant& illuminant);
    QuvProfilePrinterParamsRef createDefaultPrinterProfileParams(int colorSpaceIndex, const PlusNColorInfo* inks);
    void addCStringNameValue(QuvNameValueMapRef map, const char* name, const QString& value, KZRStatus& status);

    // --- OBC parameters and corrected measurements (QuartzelSDKWrapperOBC.cpp)
    // Printer parameters with OBC parameters from the grey patches and the
    // chart's M0 and M2 spectra; without both conditions on the chart, none.
    QuvProfilePrinterParamsRef createPrinterProfileParams(const ProfileSettingsInfo& settings,
                                                          const ViewingIlluminant& illuminant,
                                                          const TestChartInfo& chart, const OBCInfo& obcInfo);
    QuvProfilePrinterParamsRef createPrinterProfileParams(const ProfileSettingsInfo& settings,
                                                          const ViewingIlluminant& illuminant,
                                                          const TestChartInfo& chart, const OBCInfo& obcInfo,
                                                          const QMap<QString, QString>& attributes);
    // Copies of the measured patches whose only measurements are the
    // corrected M2 values; corrected is written only on success.
    bool getOBCCorrectedMeasurements(QList<Quvx::Patch>& measured, QList<Quvx::Patch>& grays,
                                     const int* grayStandardIndices, int indexCount,
                                     QList<Quvx::Patch>& corrected);
    // The grey patches and OBC attributes embedded in an OBC printer profile.
    bool loadOBCInfoFromProfile(const QString& profilePath, OBCInfo& info);
    // Colour-group names of the profile's version 1.1 document; null for others.
    QuvCxf3ProcessFileParamsRef createCxf3ProcessFileParams(const QString& profilePath);

    // --- Printer-profile parameters read back (QuartzelSDKWrapperPrinterParamsReading.cpp)
    // The settings change only when every value could be read.
    bool populatePrinterProfileSettingsWithInkParams(QuvProfilePrinterParamsRef params, ProfileSettingsInfo& settings,
                                                     bool withWhitePoint);
    // The total ink limit (percent) the parameters carry; -1 when they carry
    // none or it cannot be read.
    int printerParamsInkLimit(QuvProfilePrinterParamsRef params);
    // The parameters' view illuminant replaces the given one; none leaves it.
    bool populatePrinterProfileSettingsWithProfileParams(QuvProfilePrinterParamsRef params,
                                                         ViewingIlluminant& illuminant);
    // The extra-ink curve preset 0-4 of the points, or -1.
    static int inkCurveFromPoints(const double* amounts, const double* positions, int count);

    // --- Profile check before workflows (QuartzelSDKWrapperWorkflowCheck.cpp)
    // Whether a page may go on with the profile in the workflow; a refusal
    // is explained to the user in a warning box.
    bool checkProfileForWorkflow(const QString& profilePath, int chartColorSpace, eWorkflowType workflowType);

public slots:
    void onEnableProfileErrorDialogs();

private:
    QuartzelSDKWrapper();
    DisplayInfo describeDisplay(QuvDisplayInfoRef display);
    // The text, or "Display <n>" with the next number when it is empty.
    QString displayText(QuvUniStringRef text);
    bool takeEstimatedLab(QuvColorRef result, Quvx::ColorValue& lab);
    // Appends the entries to the parameters' custom attributes (or sets them
    // when there are none yet).
    KZRStatus mergeCustomAttributes(QuvProfilePrinterParamsRef params, const QMap<QString, QString>& attributes);
    void fitPreviewImage();
    void fillPreviewImage(QuvQuartzelImageRef result, QImage& image, int channel, bool rgbPicture);
    bool createPreviewTransforms();
    QList<QuvColorRef> spotLabs(const QString& profilePath, QuvColorSpace colorSpace, const QList<Quvx::Patch>& spots);
    QList<QuvColorRef> spotClusters(const QString& profilePath, int option, const QList<QuvColorRef>& labs);

    DeviceMatrixSelector* m_deviceMatrixSelector = nullptr;
    // Progress controls of the profile builds and the last value read.
    bool runPrinterBuild(const QString& path, ProfileSettingsInfo& settings, int& status, const char* unknownErrorText,
                         const std::function<bool(QuvProgressControlRef, KZRStatus&)>& build);

    KZRStatus renewProgressControl(QuvProgressControlRef& control);
    void rewriteWhitePoint(const QString& path, ProfileSettingsInfo& settings, int workflowType);

    QuvProgressControlRef m_progressControl = nullptr;
    QuvProgressControlRef m_optimizeProgressControl = nullptr;
    int m_lastProgress = 0;
    // The print-preview transforms, used and released together.
    QuvPrintPreviewTransformRef m_cmykPreviewTransform = nullptr;
    QuvPrintPreviewTransformRef m_labPreviewTransform = nullptr;
    // The picture of the print preview, kept until the next preparation.
    QuvQuartzelImageRef m_previewImage = nullptr;
    // Numbers the displays that come without a name.
    int m_displayNameCounter = 0;
    bool m_profileErrorDialogsEnabled = true;
};
