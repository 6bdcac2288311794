#pragma once

#include "ColorValueTypes.h"

#include <Quartzel.h>

#include <QString>
#include <QStringList>

#include "MeasuredColorValue.h"
#include "Patch.h"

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

    // One measured ambient colour with its luminance and lux.
    bool serializeAmbientMeasurementToCxf(const Quvx::MeasuredColorValue& measured, QString& text);
    bool deSerializeAttributesFromCxf(const QString& text, Quvx::MeasuredColorValue& measured, double& luminance);

private:
    CxfWrapper() = default;
    static QString importNoun(bool anchor, int workflowType);
    static void convertEachToKova(QuvColorRef* colors, int count, int sourceCode);
    static bool readAmbientStream(QuvStreamHandle stream, const QString& text, Quvx::MeasuredColorValue& measured,
                                  double& luminance);
};

// The first standard, in ascending order from 0, whose short name occurs in
// the text regardless of case; 0 when none does.
eDeviceCalibrationStandard calibrationStandardFromName(const QString& text);
