/*
 * Writes a printer workflow, made up of chart, OBC data, profile settings and lighting, to CxF
 * text and rebuilds these objects from such text. Writing packs settings, lighting, OBC data and
 * attributes into one parameter object and adds it to a stream beside the chart's targets and
 * optional M2 values. Reading takes the same pieces from the stream and chooses between two chart
 * readers, depending on whether the parameters contain an OBC part. Helpers throw on failure, and
 * the two public methods catch, log, release and return an empty string or false.
 */
#include "CxfWrapper.h"

#include "EngineString.h"
#include "Exception.h"
#include "LightingInfo.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "PatchVec.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "QuartzelUtilities.h"
#include "TestChartInfo.h"

namespace {

// Used for both storing and looking up the calibration standard, so the two directions have to
// agree on it.
const QString MeasurementGroup = QStringLiteral("Measurement");
// In these texts the marker %1 is replaced by the code location when fail throws them.
const QString InkPatchesMissing = QStringLiteral("%1 -> Error unmarshaling patch data. Could  not find ink patches");
const QString M0Missing = QStringLiteral("%1 -> Error unmarshalling m0 data.");
const QString M2Missing = QStringLiteral("%1 -> Error unmarshalling m2 data.");

// Never returns, which lets callers go on without an else branch after a failed check.
[[noreturn]] void fail(const QString& text, const QString& location)
{
    throw Exception(text.arg(location));
}

[[noreturn]] void failWithStatus(const QString& text, const QString& location, KZRStatus status)
{
    // Each arg call replaces the lowest numbered marker left, so the location must come before the
    // status. With status 5, "%1 -> Error code: %2" becomes the location followed by "-> Error
    // code: 5".
    throw Exception(text.arg(location).arg(static_cast<int>(status)));
}

// Takes the text out of an engine string and gives the string up. The variable is null afterwards,
// so a second call on it, as in the final cleanup, cannot release the string twice.
QString takeText(QuvUniStringRef& string)
{
    const QString text = EngineString(string).text();
    if (string)
        QuvUniStringRelease(string);
    string = nullptr;
    return text;
}

// One patch per target with the measured arrays as M0 and M2 values; the
// texts name the failing step.
Quvx::PatchList_t patchesOf(int count, QuvColorRef* targets, QuvColorRef* m0, QuvColorRef* m2,
                            const QString& targetFailure)
{
    Quvx::PatchList_t patches;
    Quvx::PatchVec vec(patches);
    const auto size = static_cast<unsigned long>(count);
    // The targets create the patches, so they must be in place before M0 and M2 values can be
    // attached. The first failing step throws, and the half-built list is dropped with the local
    // variable.
    if (!vec.quvAddTargets(targets, size))
        fail(targetFailure, LOG_LOCATION);
    if (!vec.quvSetMeasurements(ILLUMINATION_M0, m0, size))
        fail(M0Missing, LOG_LOCATION);
    if (!vec.quvSetMeasurements(ILLUMINATION_M2, m2, size))
        fail(M2Missing, LOG_LOCATION);
    return patches;
}

// The chart without OBC parameters: its targets and, when there are any,
// the measured colours as M2 values.
void readPlainChart(TestChartInfo& chart, int count, QuvColorRef* targets, QuvColorRef* measured)
{
    // Targets are the one thing a chart cannot do without; missing measurements are accepted
    // below.
    if (!targets)
        fail(QStringLiteral("%1 -> Error unmarshaling patch data. Could  not find measurements or ink patches"),
             LOG_LOCATION);
    Quvx::PatchList_t patches;
    Quvx::PatchVec vec(patches);
    const auto size = static_cast<unsigned long>(count);
    if (!vec.quvAddTargets(targets, size))
        fail(InkPatchesMissing, LOG_LOCATION);
    // A null array means an unmeasured chart and is skipped by the short circuit. Only values that
    // are present but cannot be set are an error.
    if (measured && !vec.quvSetMeasurements(ILLUMINATION_M2, measured, size))
        fail(QStringLiteral("%1 -> Error unmarshaling patch data. Could  not find measurement patches"), LOG_LOCATION);
    // Set as the last step, so a failure above leaves the chart's patches as they were.
    chart.setPatches(patches, QStringLiteral("Core"));
}

// The chart's M0 and M2 spectra and the grey chart of the OBC parameters.
void readOBCChart(QuvProfileOBCParamsRef params, TestChartInfo& chart, OBCInfo& obc, int count,
                  QuvColorRef* targets)
{
    QuvColorRef *m0 = nullptr, *m2 = nullptr;
    int spectraCount = 0;
    KZRStatus status = KZR_SUCCESS;
    // Here the measured values come from the OBC parameters as separate M0 and M2 arrays, not from
    // the single array used for a plain chart.
    QuvProfileOBCParamsGetMeasuredUVSpectrals(params, &m0, &m2, &spectraCount, &status);
    if (status != KZR_SUCCESS)
        failWithStatus(QStringLiteral("%1 -> Error unmarshaling patch data: QuvProfileOBCParamsGetMeasuredUVSpectrals() "
                                      "Error code: %2"),
                       LOG_LOCATION, status);
    QuvColorRef *grayTargets = nullptr, *grayM0 = nullptr, *grayM2 = nullptr;
    // Starts below the limit tested further down, so a count that was not filled in is treated as
    // no grey patches.
    int grayCount = -1;
    QuvProfileOBCParamsGetGrayPatches(params, &grayTargets, &grayM0, &grayM2, &grayCount, &status);
    if (status != KZR_SUCCESS)
        failWithStatus(QStringLiteral("%1 -> Error unmarshaling patch data: QuvProfileOBCParamsGetGrayPatches() Error "
                                      "code: %2"),
                       LOG_LOCATION, status);
    // Both queries have succeeded by now, so a failed query changes neither the chart nor the OBC
    // data.
    chart.setPatches(patchesOf(count, targets, m0, m2, InkPatchesMissing), QStringLiteral("Core"));
    // Grey patches are optional: with a count of 0 the OBC object is not touched, and from 1 on
    // its patches are replaced.
    if (grayCount >= 1) {
        obc.setPatches(patchesOf(grayCount, grayTargets, grayM0, grayM2,
                                 QStringLiteral("%1 -> Error unmarshaling patch data. Could not find grey ink patches")));
    }
}

}

bool fillSettingsAndLighting(QuvProfilePrinterParamsRef params, ProfileSettingsInfo& settings, LightingInfo& lighting)
{
    QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
    // The call below gets the current illuminant in a local variable, which is written back to the
    // lighting only after success. When false is returned, settings and lighting are both
    // unchanged.
    ViewingIlluminant illuminant = lighting.illuminant();
    if (!facade->populatePrinterProfileSettingsWithProfileParams(params, illuminant))
        return false;
    facade->populatePrinterProfileSettingsWithInkParams(params, settings, true);
    lighting.setIlluminant(illuminant);
    return true;
}

// Returns the document, or an empty string on failure. A chart without measurements is valid and
// is written with its targets alone.
QString CxfWrapper::serializePrinterWorkflowToCxf(TestChartInfo& chart, const OBCInfo& obc,
                                                  const ProfileSettingsInfo& settings, const LightingInfo& lighting,
                                                  const QMap<QString, QString>& attributes)
{
    QString result;
    // Declared before the try block and null at first, so the cleanup at the end can tell what has
    // to be released.
    QuvProfilePrinterParamsRef params = nullptr;
    QuvStreamHandle stream = 0;
    QuvUniStringRef error = nullptr;
    try {
        params = QuartzelSDKWrapper::instance()->createPrinterProfileParams(settings, lighting.illuminant(), chart, obc,
                                                                             attributes);
        if (!params)
            fail(QStringLiteral("%1 -> Error marshaling patch data: createPrinterProfileParams()"), LOG_LOCATION);
        // This list must stay alive until QuvCxf3AddData is done, as the target handles are taken
        // from it.
        Quvx::PatchList_t patches = chart.patchesRef();
        QVector<_QuvColor*> targets;
        if (!Quvx::PatchVec(patches).quvTargets(targets))
            fail(QStringLiteral("%1 -> Error converting ink Patch Info to QuvColor Array [convertInkToQuvColorArray()] "),
                 LOG_LOCATION);
        // Decides three things together: whether M2 values are extracted, whether they are passed
        // on and whether a calibration standard is stored.
        const bool measured = chart.hasMeasurements();
        QVector<QuvColorRef> m2;
        if (measured && !measuredValuesOfCondition(patches, ILLUMINATION_M2, m2)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxfWrapper::serializePrinterWorkflowToCxf(): Error "
                                                                  "extracting M2 measurements."));
            // This return bypasses the cleanup at the end, so it releases the parameters itself.
            // The stream is not open yet and no error string has been set.
            QuvProfilePrinterParamsRelease(params);
            return result;
        }
        KZRStatus status = KZR_SUCCESS;
        stream = QuvCxf3OpenStream(&status);
        if (status == KZR_SUCCESS) {
            if (!QuvCxf3AddData(stream, chart.patchCount(), measured ? m2.data() : nullptr, targets.data(), params,
                                &error, nullptr, &status)) {
                // takeText also releases the error string and nulls it, so the later takeText call
                // finds nothing left to release.
                throw Exception(QStringLiteral("%1 -> Error in QuvCxf3AddData():\n       Error code: %2\n    Error "
                                               "message: %3")
                                    .arg(LOG_LOCATION)
                                    .arg(static_cast<int>(status))
                                    .arg(takeText(error)));
            }
            // A standard describes measured values, so it is stored only when there are some, and
            // before the stream is written as text.
            if (measured && !setCalibrationStandard(stream, MeasurementGroup, chart.measurementCalibration))
                throw Exception(QStringLiteral("Error setting calibration in CxF stream."));
            char* text = nullptr;
            int length = 0;
            QuvCxf3WriteStream(stream, &text, &length, &status);
            // The text is used only with a success status but released in both cases; fromUtf8
            // makes a copy that outlives the buffer.
            if (text && status == KZR_SUCCESS)
                result = QString::fromUtf8(text);
            if (text)
                QuvUniCStringRelease(text);
        } else {
            // Keeps the cleanup from closing a stream that did not open; the result stays empty.
            stream = 0;
        }
    } catch (const Exception& failure) {
        Logger::mainLog()->info(failure.text());
        result.clear();
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown Error serializing printer profile"));
        result.clear();
    }
    // Called here only to release an error string that may still be held; the returned text is not
    // needed.
    takeText(error);
    if (params)
        QuvProfilePrinterParamsRelease(params);
    if (stream)
        closeStream(stream);
    return result;
}

// The objects are filled step by step as reading goes on, so after a false result some of them may
// already hold new values. All pointers except the text reference are used without a null check
// and must be valid.
bool CxfWrapper::deserializePrinterWorkflowFromCxf(const QString& text, TestChartInfo* chart, OBCInfo* obc,
                                                   ProfileSettingsInfo* settings, LightingInfo* lighting,
                                                   int workflowType, QMap<QString, QString>* attributes)
{
    EngineString document(text);
    QuvStreamHandle stream = 0;
    bool read = false;
    try {
        KZRStatus status = KZR_SUCCESS;
        stream = QuvCxf3OpenStream(&status);
        if (status != KZR_SUCCESS) {
            // Zeroed before the throw, so that the cleanup does not close a stream that failed to
            // open.
            stream = 0;
            failWithStatus(QStringLiteral("%1 -> Error unmarshaling patch data: QuvCxf3OpenStream() Error code: %2"),
                           LOG_LOCATION, status);
        }
        // Colours and parameters stay the stream's.
        QuvColorRef *measured = nullptr, *targets = nullptr;
        int count = 0;
        QuvProfilePrinterParamsRef params = nullptr;
        QuvUniStringRef error = nullptr;
        QuvDataUnmarshalFromCxf3(stream, document.uniString(), &measured, &targets, &count, &params, &error, nullptr,
                                 &status);
        // Taken out before the status check, so the string is released whether or not the
        // exception is thrown.
        const QString errorText = takeText(error);
        if (status != KZR_SUCCESS)
            throw Exception(QStringLiteral("%1 -> Error unmarshaling patch data: QuvDataUnmarshalFromCxf3() Error code: "
                                           "%2 and error message [%3]")
                                .arg(LOG_LOCATION)
                                .arg(static_cast<int>(status))
                                .arg(errorText));
        int standard = 0;
        // The standard is read only when the document has measured colours; otherwise it stays 0
        // and is passed to the chart like that.
        if (measured && !readCalibrationStandard(stream, MeasurementGroup, standard))
            throw Exception(QStringLiteral("Error reading calibration from CxF stream."));
        const auto type = static_cast<eWorkflowType>(workflowType);
        chart->setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(standard), type);
        // A null result selects the plain reader and is not an error, so the status of this query
        // is not tested.
        QuvProfileOBCParamsRef obcParams = QuvProfilePrinterParamsGetOBCParams(params, &status);
        if (obcParams)
            readOBCChart(obcParams, *chart, *obc, count, targets);
        else
            readPlainChart(*chart, count, targets, measured);
        // Reset so that the outcome of the OBC query cannot be mistaken for a failure to get the
        // attributes.
        status = KZR_SUCCESS;
        QuvNameValueMapRef map = QuvProfilePrinterParamsGetCustomAttributes(params, &status);
        if (!map || status != KZR_SUCCESS)
            failWithStatus(QStringLiteral("%1 -> Error unmarshaling patch data: "
                                          "QuvProfilePrinterParamsGetCustomAttributes() Error code: %2"),
                           LOG_LOCATION, status);
        *attributes = QuartzelUtilities::nameValueMapToQMap(map);
        // Chart and OBC data take their values from the same map, after their patches have been
        // set.
        chart->fromAttributeMap(*attributes, type, static_cast<eWorkflowStep>(8));
        obc->fromAttributeMap(*attributes);
        if (!fillSettingsAndLighting(params, *settings, *lighting))
            throw Exception(QStringLiteral("%1 -> The document's viewing illuminant cannot be used.").arg(LOG_LOCATION));
        read = true;
    } catch (const Exception& failure) {
        Logger::mainLog()->info(failure.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error unmarshaling patch data"));
    }
    // The stream is closed only now, after its colours and parameters have been used for the last
    // time.
    if (stream)
        closeStream(stream);
    return read;
}
