#pragma once

#include "ColorValueTypes.h"

#include <Quartzel.h>

#include <QString>
#include <QStringList>

#include "MeasuredColorValue.h"
#include "Patch.h"

#include <QMap>
#include <QVector>

class DisplayMeasurementInfo;
class DisplayProfileOptionsInfo;
class EngineString;
class LightingInfo;
class OBCInfo;
class PlusNColorInfo;
class PrinterQAInfo;
class ProfileSettingsInfo;
class TestChartInfo;
class ViewingIlluminant;

// The stateless CxF3 serialiser of the printing and display records: every
// operation works on its arguments only. One shared instance.
class CxfWrapper
{
public:
    static CxfWrapper* getInstance();

    // Tags the named object of the stream with the calibration standard.
    bool setCalibrationStandard(QuvStreamHandle stream, const QString& objectName, int standard);
    // The standard tagged on the named object; standard keeps its value on failure.
    bool readCalibrationStandard(QuvStreamHandle stream, const QString& objectName, int& standard);

    // Import check of a group's calibration standard against the workflow's
    // target; may ask the user. False after a shown failure or a cancel.
    bool importCalibrationStandard(QuvStreamHandle stream, const QString& objectType, int& target,
                                   eDeviceCalibrationStandard& declared, bool anchor, int workflowType);
    bool promptCalibrationStandard(int& target, int& declared, bool spectral, bool anchor, int workflowType);
    // Throws Exception when the engine cannot read the group.
    bool hasSpectralData(QuvStreamHandle stream, const QString& objectType);
    bool declareAndConvertCalibration(Quvx::PatchList_t& patches, int declared, int target);
    bool convertColorsToKova(QuvColorRef* colors, int count, int source);
    // Yes true, No false; Cancel throws Exception.
    bool confirmConversionToRecommendedStandard(const QString& standardName);
    // Yes true; anything else throws Exception.
    bool confirmImportAsStandard(const QString& standardName, const QString& extraText);
    bool selectMeasurementData(const QStringList& names, QString& chosen);

    // The CxF3 text embedded in a profile; empty when it has none.
    QString getCxfFromProfile(const QString& profilePath);
    // False, after a warning to the user, for a profile without CxF3 data.
    bool checkProfileHasCxf(const QString& profilePath);
    // Parameters the caller releases; null on failure.
    QuvProfileParamsRef profileParamsFromCxf(const QString& text);
    QuvProfileParamsRef profileParamsFromProfile(const QString& profilePath);
    QString profileParamsToCxf(QuvProfileParamsRef params);
    // The options record's parameters for the workflow type, always with its
    // gamma, contrast and luminance targets; empty on failure.
    QString displayProfileOptionsToCxf(DisplayProfileOptionsInfo& options, int workflowType);
    // The profile and optimisation sets (targets, emissive XYZ values when
    // complete) with the handle passed through; empty on failure.
    QString serializeDisplayMeasurementsToCxf(DisplayMeasurementInfo& store, QuvProfileParamsRef params);

    // One measured ambient colour with its luminance and lux.
    bool serializeAmbientMeasurementToCxf(const Quvx::MeasuredColorValue& measured, QString& text);
    bool deSerializeAttributesFromCxf(const QString& text, Quvx::MeasuredColorValue& measured, double& luminance);

    // Printer settings and viewing illuminants as printer-parameter texts;
    // empty on failure.
    QString serializeProfileSettingsToCxf(const ProfileSettingsInfo& settings);
    bool deSerializeProfileSettingsFromCxf(const QString& text, ProfileSettingsInfo& settings, bool resetWhitePoint);
    QString serializeViewIlluminantToCxf(const ViewingIlluminant& illuminant);
    bool deSerializeViewIlluminantFromCxf(const QString& text, ViewingIlluminant& illuminant);

    // A whole printer-profile workflow (chart targets and M2 values, OBC
    // record, settings, illuminant, attributes); empty on failure.
    QString serializePrinterWorkflowToCxf(TestChartInfo& chart, const OBCInfo& obc, const ProfileSettingsInfo& settings,
                                          const LightingInfo& lighting, const QMap<QString, QString>& attributes);
    // The records keep what the steps before a failure gave them.
    bool deserializePrinterWorkflowFromCxf(const QString& text, TestChartInfo* chart, OBCInfo* obc,
                                           ProfileSettingsInfo* settings, LightingInfo* lighting, int workflowType,
                                           QMap<QString, QString>* attributes);

    // A test chart as a patch-set (1), test-chart (2) or measurement (3) document; empty on failure.
    QString serializeTestChartInfoToCxf(TestChartInfo& chart, int contentKind);
    // The chart changes only when the text reads and every colour value is
    // usable; an unusable one is described in refused.
    bool deSerializeTestChartInfoFromCxf(EngineString& text, TestChartInfo* chart, int workflowType, int workflowStep,
                                         QString* refused = nullptr);
    bool setNColorNames(QuvProfilePrinterParamsRef params, const TestChartInfo& chart);
    bool writeUVinclUVexclMeasurementsToCxf(QuvStreamHandle stream, Quvx::PatchList_t& patches,
                                            QuvNameValueMapRef attributes, QuvProfilePrinterParamsRef params,
                                            QuvUniStringRef* error);
    bool writeMeasurementsToCxf(QuvStreamHandle stream, Quvx::PatchList_t& patches, QuvNameValueMapRef attributes,
                                QuvProfilePrinterParamsRef params, QuvUniStringRef* error);

    bool readCxfFile(const QString& path, QString& text);
    // A parsed stream the caller closes; 0 on failure.
    QuvStreamHandle openCxf3File(const QString& path);
    QuvStreamHandle openCxf3Stream(const QString& text);
    void closeStream(QuvStreamHandle stream);
    bool getColors(QuvStreamHandle stream, QVector<QuvColorRef>& colors);
    // Targets, measurements per condition and attributes of a stream, with
    // the calibration check; standard ends as the standard the data has.
    bool deSerializeMeasurementsFromCxf(QuvStreamHandle stream, Quvx::PatchList_t& patches,
                                        QMap<QString, QString>& attributes, eDeviceCalibrationStandard& standard,
                                        bool anchor, int target, int workflowType);
    // Targets and M2 measurements of a text onto existing patches.
    bool deSerializeMeasurementsFromCxf(const QString& text, Quvx::PatchList_t& patches,
                                        QMap<QString, QString>& attributes);
    QString customAttributeFromCxf(const QString& text, const QString& name);

    // The spectral or L*a*b* colours of every group of a CxF3 file as
    // patches with device targets of the profile, appended to patches;
    // true when the list is not empty afterwards.
    bool readMeasurementsFromFile(const QString& profilePath, const QString& cxfPath, Quvx::PatchList_t& patches);
    // One patch per colour with its value, L*a*b* and device targets; a
    // colour that cannot be converted is logged and left out. Always true.
    bool colorsToDeviceFromQuvColorRef(const QVector<QuvColorRef>& colors, const QString& profilePath,
                                       Quvx::PatchList_t& patches);
    bool colorsToDeviceFromQuvColorRef(const QuvColorRef* colors, int count, const QString& profilePath,
                                       Quvx::PatchList_t& patches);
    // The integer under key in the colour's user map; false and 0 when absent.
    bool colorUserMapInt(QuvColorRef color, const QString& mapName, const QString& key, int& value);
    static bool containsColorSpace(const int* colorSpaces, int count, int colorSpace);

    // The chart's and the gray patches' targets, M0 and M2 values with the
    // attributes; empty on failure.
    QString serializeOBCDataToCxf(TestChartInfo& chart, PlusNColorInfo* inks, Quvx::PatchList_t grayPatches,
                                  QMap<QString, QString> attributes);
    // Appends the patches read to both lists; standard becomes the document's.
    bool deSerializeOBCDataFromCxf(const QString& text, Quvx::PatchList_t& measuredPatches,
                                   Quvx::PatchList_t& grayPatches, QMap<QString, QString>& attributes,
                                   eDeviceCalibrationStandard& standard, bool anchor, int workflowType);
    // The control-wedge and reference patches with their M2 values.
    QString serializePrinterQAWorkflowToCxf(const PrinterQAInfo& info, const QMap<QString, QString>& attributes);
    bool deSerializePrinterQAWorkflowFromCxf(const QString& text, PrinterQAInfo& info,
                                             QMap<QString, QString>& attributes);

private:
    CxfWrapper() = default;
    bool readStreamMeasurements(QuvStreamHandle stream, Quvx::PatchList_t& patches, eDeviceCalibrationStandard& standard,
                                bool anchor, int target, int workflowType);
    QString writeChartStream(QuvStreamHandle stream, TestChartInfo& chart, int contentKind,
                             QuvProfilePrinterParamsRef params, QuvNameValueMapRef attributes);
    static QString importNoun(bool anchor, int workflowType);
    static void convertEachToKova(QuvColorRef* colors, int count, int sourceCode);
    static bool readAmbientStream(QuvStreamHandle stream, const QString& text, Quvx::MeasuredColorValue& measured,
                                  double& luminance);
};

// The first standard, in ascending order from 0, whose short name occurs in
// the text regardless of case; 0 when none does.
eDeviceCalibrationStandard calibrationStandardFromName(const QString& text);

// Per patch in order, the engine colour of its first value measured under
// the condition; false at the first patch without one.
bool measuredValuesOfCondition(const Quvx::PatchList_t& patches, eIlluminationMode condition, QVector<QuvColorRef>& out);

// The settings (white point included) and the lighting's illuminant from
// printer parameters. False, with both records as they were, when the
// parameters' illuminant cannot be read or could not be written again; the
// settings' read is not looked at.
bool fillSettingsAndLighting(QuvProfilePrinterParamsRef params, ProfileSettingsInfo& settings, LightingInfo& lighting);
