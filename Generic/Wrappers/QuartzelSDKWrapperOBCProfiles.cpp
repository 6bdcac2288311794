/*
 * Reads the CxF3 document embedded in a printer profile and turns its grey patches and custom
 * attributes into an OBCInfo. loadOBCInfoFromProfile extracts the document into a string buffer,
 * opens a CxF3 stream and unmarshals the buffer with the name map that createCxf3ProcessFileParams
 * builds by opening the same profile again. The parameters that come back belong to the stream, so
 * what is wanted from them goes into the OBCInfo before the stream is closed. Failures of the
 * reading are thrown as Exception, logged and reported as false.
 */
#include "QuartzelSDKWrapper.h"

#include "Cxf3MeasurementFile.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "PatchVec.h"
#include "QuartzelUtilities.h"
#include "TestChartInfo.h"

// OBC data read back from a profile's embedded CxF3 document.

namespace {

// Engine colour-group keys and the object types of version 1.1 documents
// they name: condition and base name ("GrayTarget" is the whole name).
struct GroupName
{
    const char* key;
    int condition;
    const char* baseName;
};

// The UV and Vis keys repeat M0 and M2: UVMeasurementsObjectType asks for the same condition and
// base name as M0MeasurementsObjectType, so both get the same name. A key added here reaches the
// engine without further code, but one with a condition needs a base name that colorGroupName can
// resolve, or the whole map is given up.
const GroupName processFileGroups[] = {
    {"M0MeasurementsObjectType", ILLUMINATION_M0, "Measurement"},
    {"M1MeasurementsObjectType", ILLUMINATION_M1, "Measurement"},
    {"M2MeasurementsObjectType", ILLUMINATION_M2, "Measurement"},
    {"UVMeasurementsObjectType", ILLUMINATION_M0, "Measurement"},
    {"VisMeasurementsObjectType", ILLUMINATION_M2, "Measurement"},
    {"M0MeasurementsSpecObjectType", ILLUMINATION_M0, "Measurement_spec"},
    {"M1MeasurementsSpecObjectType", ILLUMINATION_M1, "Measurement_spec"},
    {"M2MeasurementsSpecObjectType", ILLUMINATION_M2, "Measurement_spec"},
    {"OBCGrayValuesObjectType", ILLUMINATION_NONE, "GrayTarget"},
    {"GrayUVIncludeObjectType", ILLUMINATION_M0, "Gray"},
    {"OBCGrayUVExcludeObjectType", ILLUMINATION_M2, "Gray"},
    {"GrayUVIncludeSpecObjectType", ILLUMINATION_M0, "Gray_spec"},
    {"OBCGrayUVExcludeSpecObjectType", ILLUMINATION_M2, "Gray_spec"},
};

// The first row that fails ends the work with false and leaves the earlier entries in the map, so
// the caller must discard a map that was not completed.
bool fillGroupNames(Cxf3MeasurementFile& document, QuvNameValueMapRef map)
{
    for (const GroupName& group : processFileGroups) {
        // Starts out as the base name, which is already final for ILLUMINATION_NONE:
        // OBCGrayValuesObjectType maps straight to GrayTarget. For the other rows colorGroupName
        // supplies the name.
        EngineString objectType(QString::fromLatin1(group.baseName));
        if (group.condition != ILLUMINATION_NONE
            && !document.colorGroupName(group.condition, QString::fromLatin1(group.baseName), objectType))
            return false;
        KZRStatus status = KZR_SUCCESS;
        QuartzelSDKWrapper::instance()->addCStringNameValue(map, group.key, objectType.text(), status);
        if (status != KZR_SUCCESS)
            return false;
    }
    return true;
}

// The grey patches of the OBC parameters: targets, M0, M2.
QList<Quvx::Patch> grayPatchesOf(QuvProfileOBCParamsRef obc)
{
    QuvColorRef* targets = nullptr;
    QuvColorRef* m0 = nullptr;
    QuvColorRef* m2 = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvProfileOBCParamsGetGrayPatches(obc, &targets, &m0, &m2, &count, &status);
    // A count of zero is refused even when the engine reports success, so a returned list comes
    // from at least one grey.
    if (status != KZR_SUCCESS || count == 0)
        throw Exception(QStringLiteral("%1 -> Failed to get the grays; Error Code: %2").arg(LOG_LOCATION).arg(status));
    QList<Quvx::Patch> patches;
    Quvx::PatchVec grays(patches);
    // The list starts empty, so the targets have to go in before measurements can be set on them.
    // One count covers all three arrays.
    if (!grays.quvAddTargets(targets, (unsigned long)count)
        || !grays.quvSetMeasurements(ILLUMINATION_M0, m0, (unsigned long)count)
        || !grays.quvSetMeasurements(ILLUMINATION_M2, m2, (unsigned long)count))
        throw Exception(QStringLiteral("%1 -> Failed to build the gray patches of the OBC parameters.").arg(LOG_LOCATION));
    return patches;
}

}

// Answers null for a profile whose document cannot be opened, for a version other than 1.1 and
// when an engine call fails. Otherwise the caller owns the object and must release it with
// QuvCxf3ProcessFileParamsRelease.
QuvCxf3ProcessFileParamsRef QuartzelSDKWrapper::createCxf3ProcessFileParams(const QString& profilePath)
{
    int version = 0;
    Cxf3MeasurementFile* document = Cxf3MeasurementFile::openFromProfile(profilePath, version);
    if (!document || version != CxfVersion1_1) {
        delete document;
        return nullptr;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3ProcessFileParamsRef params = QuvCxf3ProcessFileParamsCreate(&status);
    QuvNameValueMapRef map = status == KZR_SUCCESS ? QuvNameValueMapCreate(&status) : nullptr;
    bool filled = params && map && status == KZR_SUCCESS && fillGroupNames(*document, map);
    // The map is handed over only once every row has been added, so params does not receive a
    // partial set of names.
    if (filled) {
        QuvCxf3ProcessFileParamsSetColorGroupNames(params, map, &status);
        filled = status == KZR_SUCCESS;
    }
    if (map)
        QuvNameValueMapRelease(map);
    delete document;
    // Half-prepared parameters are released here, which leaves the caller with either null or a
    // complete object.
    if (!filled && params) {
        QuvCxf3ProcessFileParamsRelease(params);
        params = nullptr;
    }
    return params;
}

// info is written in two steps, patches first and attributes second. A failure between them leaves
// the patches set, so only a true result means that info is complete.
bool QuartzelSDKWrapper::loadOBCInfoFromProfile(const QString& profilePath, OBCInfo& info)
{
    QuvStreamHandle stream = 0;
    // Set only after a successful open; this flag, not the value of the handle, decides whether
    // the stream is closed at the end.
    bool streamOpen = false;
    QuvUniStringRef buffer = nullptr;
    QuvCxf3ProcessFileParamsRef processParams = nullptr;
    QuvProfilePrinterParamsRef params = nullptr;
    bool loaded = false;
    try {
        EngineString path(profilePath);
        KZRStatus status = KZR_SUCCESS;
        buffer = QuvProfileGetCxfDataBuffer(path.uniString(), &status);
        if (!buffer || status != KZR_SUCCESS)
            throw Exception(QStringLiteral("Failed to extract cxf data from the profile - %1").arg(profilePath));
        stream = QuvCxf3OpenStream(&status);
        if (status != KZR_SUCCESS)
            throw Exception(QString::asprintf("Error unmarshaling profile cxf data: QuvCxf3OpenStream() Error code: %d",
                                              int(status)));
        streamOpen = true;
        // Null is an accepted outcome, for instance with a document of another version, and the
        // reading goes on with it.
        processParams = createCxf3ProcessFileParams(profilePath);
        QuvColorRef* measured = nullptr;
        QuvColorRef* targets = nullptr;
        int count = 0;
        QuvUniStringRef error = nullptr;
        QuvDataUnmarshalFromCxf3(stream, buffer, &measured, &targets, &count, &params, &error, processParams, &status);
        // The message is copied before its engine string is released, because the exception text
        // below still needs it.
        const QString errorText = fromUniString(error);
        if (error)
            QuvUniStringRelease(error);
        if (status != KZR_SUCCESS)
            throw Exception(QString::asprintf(
                "Error unmarshaling patch data: QuvDataUnmarshalFromCxf3() Error code: %d and error message [%s]",
                int(status), errorText.toUtf8().constData()));
        QuvProfileOBCParamsRef obc = QuvProfilePrinterParamsGetOBCParams(params, &status);
        if (!obc || status != KZR_SUCCESS)
            throw Exception(
                QStringLiteral("Failed to get OBC Params Reference (must not be an OBC profile; Error Code: %1").arg(status));
        info.setPatches(grayPatchesOf(obc));
        QuvNameValueMapRef attributes = QuvProfilePrinterParamsGetCustomAttributes(params, &status);
        if (!attributes || status != KZR_SUCCESS)
            throw Exception(QStringLiteral("Failed to get the obc attributes; Error Code: %1").arg(status));
        info.fromAttributeMap(QuartzelUtilities::nameValueMapToQMap(attributes));
        loaded = true;
    } catch (const Exception& failure) {
        Logger::mainLog()->info(failure.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown Error optimizePrinterProfile"));
    }
    // The parameters and colours of the reading stay the stream's.
    if (streamOpen) {
        KZRStatus closeStatus = KZR_SUCCESS;
        QuvCxf3CloseStream(stream, &closeStatus);
    }
    if (buffer)
        QuvUniStringRelease(buffer);
    if (processParams)
        QuvCxf3ProcessFileParamsRelease(processParams);
    return loaded;
}
