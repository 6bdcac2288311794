/*
 * Turns measured chart patches and grey patches into CxF text and back, using one engine stream
 * per call. Writing copies both lists, collects their target, M0 and M2 arrays, adds these to the
 * stream with printer parameters and attributes, records the calibration standard and then has the
 * stream written as text. Reading goes the other way: the stream call yields raw arrays, new
 * patches are built from them and appended to the caller's lists, and their calibration is
 * converted. Steps inside the try blocks report trouble by throwing, so that the release code
 * behind the blocks still runs and the caller gets an empty string or false.
 */
#include "CxfWrapper.h"

#include "EngineAttributeMap.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "PatchVec.h"
#include "PlusNColor.h"
#include "PrintingOptionNames.h"
#include "QuartzelSDKWrapper.h"
#include "QuartzelUtilities.h"
#include "TestChartInfo.h"

namespace {

// Logged with both Starting and Finished, so that the two lines of one call can be matched. The
// early returns for missing or unusable patches log an error and no Finished line.
const QString OBCSerializeSignature = QStringLiteral(
    "CxfWrapper::serializeOBCDataToCxf(const PatchList_t measuredPatches, const PatchList_t grayPatches, "
    "QMap<QString, QString> attributes)");
const QString DeserializeStart = QStringLiteral(
    "CxfWrapper::deSerializeOBCDataFromCxf(QString cxfStr, PatchList_t& measuredPatches, PatchList_t& grayPatches, "
    "QMap<QString, QString>& customAttributes, eDeviceCalibrationStandard& devCalStd)");
const QString DeserializeEnd = QStringLiteral(
    "CxfWrapper::deSerializeOBCDataFromCxf(QString cxfStr, PatchList_t& measuredPatches, PatchList_t& grayPatches, "
    "QMap<QString, QString>& customAttributes)");
// The calibration standard is looked up under the name it was written with, so both directions
// share this constant.
const QString UVGroup = QStringLiteral("UVMeasurement");

// Targets, M0 and M2 values of a patch list, for the engine; the handles
// belong to the arrays' own copy of the patches.
struct PatchArrays {
    // Must live as long as the three arrays are in use, because they hold handles and not colours
    // of their own.
    Quvx::PatchList_t held;
    QVector<QuvColorRef> targets, m0, m2;

    // The failing item's name ("Ink", "M0", "M2") or empty on success.
    QString collect(const Quvx::PatchList_t& patches)
    {
        // The copy comes first, since handles taken from the argument would depend on the caller
        // keeping its list.
        held = patches;
        QVector<_QuvColor*> handles;
        if (!Quvx::PatchVec(held).quvTargets(handles))
            return QStringLiteral("Ink");
        targets = handles;
        // M0 is fetched before M2 and the first failure ends the collection, so a list lacking
        // both is reported as M0.
        if (!measuredValuesOfCondition(held, ILLUMINATION_M0, m0))
            return QStringLiteral("M0");
        if (!measuredValuesOfCondition(held, ILLUMINATION_M2, m2))
            return QStringLiteral("M2");
        return QString();
    }
};

// Appends one patch per target with its M0 and M2 values to patches; the
// failing step's word or empty. Nothing is appended on failure.
QString appendPatches(Quvx::PatchList_t& patches, int count, QuvColorRef* targets, QuvColorRef* m0, QuvColorRef* m2)
{
    // The patches are built in a local list that joins the caller's only after the last step,
    // which is how a failure leaves the caller's list as it was.
    Quvx::PatchList_t read;
    Quvx::PatchVec vec(read);
    const auto size = static_cast<unsigned long>(count);
    // Targets go first because they create the patches to which the M0 and M2 values are then
    // attached.
    if (!vec.quvAddTargets(targets, size))
        return QStringLiteral("targets");
    if (!vec.quvSetMeasurements(ILLUMINATION_M0, m0, size))
        return QStringLiteral("m0");
    if (!vec.quvSetMeasurements(ILLUMINATION_M2, m2, size))
        return QStringLiteral("m2");
    patches += read;
    return QString();
}

// Tells the patches which standard their values are in, then converts them to the target standard.
// A failure is only noted in the log: the caller is not told and reading goes on.
void declareAndConvert(Quvx::PatchList_t& patches, eDeviceCalibrationStandard declared, int target)
{
    Quvx::PatchVec vec(patches);
    // The order matters, as a conversion has to know the standard it starts from. If the
    // declaration fails, the short circuit skips the conversion.
    if (!vec.declareCalibration(declared) || !vec.convertCalibration(static_cast<eDeviceCalibrationStandard>(target)))
        Logger::mainLog()->info(QStringLiteral("Note: did not convert measurement calibration."));
}

}

QString CxfWrapper::serializeOBCDataToCxf(TestChartInfo& chart, PlusNColorInfo* inks, Quvx::PatchList_t grayPatches,
                                          QMap<QString, QString> attributes)
{
    Logger* log = Logger::mainLog();
    const Quvx::PatchList_t patches = chart.patches();
    log->info(QStringLiteral("Starting ") + OBCSerializeSignature);
    if (patches.isEmpty()) {
        log->error(LOG_LOCATION, QStringLiteral("No measured colors."));
        return QString();
    }
    // Stays alive to the end of the function, so its handles are still valid when
    // QuvCxf3AddOBCData reads them.
    PatchArrays chartArrays;
    const QString chartFailure = chartArrays.collect(patches);
    // The returned word completes the message: "M2" gives "Error converting M2 Patch Info to
    // QuvColor Array".
    if (!chartFailure.isEmpty()) {
        log->error(LOG_LOCATION, QStringLiteral("Error converting %1 Patch Info to QuvColor Array").arg(chartFailure));
        return QString();
    }
    // Grey patches are required here just like the measured ones; without them there is no
    // document.
    if (grayPatches.isEmpty()) {
        log->error(LOG_LOCATION, QStringLiteral("No OBC gray colors."));
        return QString();
    }
    PatchArrays grayArrays;
    const QString grayFailure = grayArrays.collect(grayPatches);
    if (!grayFailure.isEmpty()) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Error converting Gray %1 Patch Info to QuvColor Array").arg(grayFailure));
        return QString();
    }
    // Created after the checks that return directly, so those returns have nothing to release.
    QuvProfilePrinterParamsRef params =
        QuartzelSDKWrapper::instance()->createDefaultPrinterProfileParams(chart.colorSpace, inks);
    QString result;
    // These handles are declared outside the try block and start as null, so the code behind it
    // can release what was really obtained, whichever step threw.
    QuvStreamHandle stream = 0;
    QuvUniStringRef error = nullptr;
    try {
        EngineAttributeMap map;
        KZRStatus status = KZR_SUCCESS;
        if (!map.isValid(status))
            throw Exception(QStringLiteral("Error creating custom attributes for CxF. Error code: %1").arg(status));
        for (auto pair = attributes.constBegin(); pair != attributes.constEnd(); ++pair)
            QuartzelUtilities::addNameValue(map.handle(), pair.key(), pair.value());
        stream = QuvCxf3OpenStream(&status);
        if (status != KZR_SUCCESS) {
            // Zeroed so that the cleanup below does not try to close a stream that failed to open.
            stream = 0;
            throw Exception(QStringLiteral("CxF3 stream open failed."));
        }
        // The engine gets bare pointers with one count for the three chart arrays and one for the
        // three grey arrays. The arrays of a group must therefore be equally long and in the same
        // patch order.
        if (!QuvCxf3AddOBCData(stream, patches.size(), chartArrays.targets.constData(), chartArrays.m0.constData(),
                               chartArrays.m2.constData(), grayPatches.size(), grayArrays.targets.constData(),
                               grayArrays.m0.constData(), grayArrays.m2.constData(), params, map.handle(), &error,
                               &status)) {
            throw Exception(QStringLiteral("Error marshaling OBC data to CxF.\n    Error code: %1\n     CxF error: %2")
                                .arg(static_cast<int>(status))
                                .arg(EngineString(error).text()));
        }
        // The standard has to be in the stream before QuvCxf3WriteStream turns the content into
        // text.
        if (!setCalibrationStandard(stream, UVGroup, chart.measurementCalibration))
            throw Exception(QStringLiteral("Error in setCalibrationStandard(%1).").arg(chart.measurementCalibration));
        char* text = nullptr;
        int length = 0;
        QuvCxf3WriteStream(stream, &text, &length, &status);
        // The text is copied and the engine's buffer released before the status is looked at,
        // because the throw below would otherwise skip the release.
        const QString document = text ? QString::fromUtf8(text) : QString();
        if (text)
            QuvUniCStringRelease(text);
        if (status != KZR_SUCCESS) {
            throw Exception(QStringLiteral("%1 -> Error writing data to CxF. Error code: %2")
                                .arg(LOG_LOCATION)
                                .arg(static_cast<int>(status)));
        }
        result = document;
    } catch (const Exception& failure) {
        log->error(LOG_LOCATION, failure.text());
    }
    if (error)
        QuvUniStringRelease(error);
    if (stream)
        closeStream(stream);
    if (params)
        QuvProfilePrinterParamsRelease(params);
    log->info(QStringLiteral("Finished ") + OBCSerializeSignature);
    return result;
}

// Reads a document into the caller's lists and returns true only when both lists and the
// attributes are done. New patches are added behind those a list already holds.
bool CxfWrapper::deSerializeOBCDataFromCxf(const QString& text, Quvx::PatchList_t& measuredPatches,
                                           Quvx::PatchList_t& grayPatches, QMap<QString, QString>& attributes,
                                           eDeviceCalibrationStandard& standard, bool anchor, int workflowType)
{
    Logger* log = Logger::mainLog();
    log->info(QStringLiteral("Starting ") + DeserializeStart);
    EngineString engineText(text);
    EngineAttributeMap map;
    QuvStreamHandle stream = 0;
    QuvUniStringRef error = nullptr;
    bool result = false;
    try {
        KZRStatus status = KZR_SUCCESS;
        stream = QuvCxf3OpenStream(&status);
        if (status != KZR_SUCCESS || !map.isValid(status)) {
            stream = 0;
            throw Exception(
                QStringLiteral("Error unmarshaling patch data: QuvCxf3OpenStream() Error code: %1").arg(status));
        }
        // Null and zero to begin with, so that results the engine did not deliver can be
        // recognised below.
        int count = 0, grayCount = 0;
        QuvColorRef *targets = nullptr, *m0 = nullptr, *m2 = nullptr;
        QuvColorRef *grayTargets = nullptr, *grayM0 = nullptr, *grayM2 = nullptr;
        log->info(QStringLiteral("Calling QuvOBCDataUnMarshalFromCxF3()"));
        QuvOBCDataUnMarshalFromCxf3(stream, engineText.uniString(), &count, &targets, &m0, &m2, &grayCount,
                                    &grayTargets, &grayM0, &grayM2, map.handle(), &error, &status);
        log->info(QStringLiteral("Done Calling QuvOBCDataUnMarshalFromCxF3()"));
        // One missing array out of the six counts as a failure even if the status reports success.
        // When the engine gave no error text, the message says "Unknown".
        if (!targets || !m0 || !m2 || !grayTargets || !grayM0 || !grayM2 || status != KZR_SUCCESS) {
            const QString reason = error ? EngineString(error).text() : QStringLiteral("Unknown");
            throw Exception(QStringLiteral("Error unmarshaling patch data from cxf.\n  Error code: %1\n  CxF error: %2")
                                .arg(static_cast<int>(status))
                                .arg(reason));
        }
        int target = -1;
        // Runs before any patch is built, since both lists need the standard and target it yields.
        // A failure here leaves the caller's lists unchanged.
        if (!importCalibrationStandard(stream, UVGroup, target, standard, anchor, workflowType)) {
            throw Exception(
                QStringLiteral("Error getting calibration standard from group '%1' OBC measurement file. ").arg(UVGroup));
        }
        log->info(QStringLiteral("Converting Measured patches from Quartzel Types to Palimor Types"));
        const QString measuredFailure = appendPatches(measuredPatches, count, targets, m0, m2);
        if (!measuredFailure.isEmpty()) {
            // The failing step's word is made readable: "targets" becomes "set ink values failed",
            // while "m0" becomes "set m0 measurements failed".
            const QString what = measuredFailure == QLatin1String("targets") ? QStringLiteral("ink values")
                                                                           : measuredFailure + QStringLiteral(" measurements");
            throw Exception(QStringLiteral("CxfWrapper::deSerializeOBCDataFromCxf(): set %1 failed.").arg(what));
        }
        declareAndConvert(measuredPatches, standard, target);
        log->info(QStringLiteral("Done Converting Measured patches from Quartzel Types to Palimor Types"));
        log->info(QStringLiteral("Converting Gray patches from Quartzel Types to Palimor Types"));
        const QString grayFailure = appendPatches(grayPatches, grayCount, grayTargets, grayM0, grayM2);
        if (!grayFailure.isEmpty()) {
            // Here "targets" is kept as it is, so the message reads "set gray targets failed".
            const QString what = grayFailure == QLatin1String("targets") ? grayFailure : grayFailure + QStringLiteral(" measurements");
            throw Exception(QStringLiteral("CxfWrapper::deSerializeOBCDataFromCxf(): set gray %1 failed.").arg(what));
        }
        log->info(QStringLiteral("Done Converting Gray patches from Quartzel Types to Palimor Types"));
        declareAndConvert(grayPatches, standard, target);
        // Assigned last, so a failed read leaves the caller's attributes as they were.
        attributes = map.toQMap();
        result = true;
    } catch (const Exception& failure) {
        log->error(LOG_LOCATION, failure.text());
    } catch (...) {
        // Other exceptions are turned into a false result too, so the cleanup below is reached.
        log->error(LOG_LOCATION, QStringLiteral("Unexpected error in deSerializeOBCDataFromCxf."));
    }
    if (error)
        QuvUniStringRelease(error);
    if (stream)
        closeStream(stream);
    // The Finished line stands for success only; after a failure the log ends with the error.
    if (result)
        log->info(QStringLiteral("Finished ") + DeserializeEnd);
    return result;
}
