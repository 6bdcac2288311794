/*
 * Turns a test chart into CxF text and back through an engine stream. Writing starts in
 * serializeTestChartInfoToCxf, which opens and closes the stream, while writeChartStream attaches
 * the attributes, picks a measured or a target-only form and fetches the text. Reading collects
 * the colours in a local patch list and checks them before the chart is changed. Helpers signal
 * failure by returning false or throwing Exception, and the two entry methods log it and answer
 * with an empty string or false.
 */
#include "CxfWrapper.h"

#include "ColorValue.h"
#include "ColorValueRules.h"
#include "CxfEngineText.h"
#include "EngineAttributeMap.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "PatchVec.h"
#include "PrintingOptionNames.h"
#include "QuartzelSDKWrapper.h"
#include "QuartzelUtilities.h"
#include "TestChartInfo.h"

namespace {

// The contentKind that lets writeChartStream write measured values; with another kind it writes
// targets only, even when the patches hold measurements.
constexpr int MeasurementContent = 3;

// Reads the text behind an error slot, or gives an empty string when no slot was passed. The text
// has to be taken before the caller releases the engine string, so callers copy it first.
QString engineText(QuvUniStringRef* error)
{
    return error ? EngineString(*error).text() : QString();
}

// The first patch's value of the condition holds a print measurement colour.
bool firstPatchMeasures(const Quvx::PatchList_t& patches, eIlluminationMode condition)
{
    // The empty check must come first because first() is not allowed on an empty list. Only the
    // first patch is looked at, so a true result does not promise that later patches have a value
    // for the condition.
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    return !patches.isEmpty() && patches.first().measuredColor(condition, measured) &&
           measured->color().findColorValue(Quvx::ColorValue::printMeasurementColorSpaces(), value);
}

}

// Collects one colour per patch in list order, so out[i] belongs to patch i and lines up with the
// target array built from the same list. One patch without a value fails the whole set. After a
// false return, out may still hold the colours of the patches before it, so it must not be used.
bool measuredValuesOfCondition(const Quvx::PatchList_t& patches, eIlluminationMode condition, QVector<QuvColorRef>& out)
{
    for (const Quvx::Patch& patch : patches) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* value = nullptr;
        if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(value))
            return false;
        out.append(*value);
    }
    return true;
}

// Passes the names of the extra inks to the printer parameters. Having no extra inks counts as
// success and makes no engine call; a space outside 0 to 5 is logged and refused.
bool CxfWrapper::setNColorNames(QuvProfilePrinterParamsRef params, const TestChartInfo& chart)
{
    const int space = chart.colorSpace;
    if (space < 0 || space > 5) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unsupported colorspace: %1").arg(space));
        return false;
    }
    QVector<QuvUniStringRef> names;
    // Ink numbers run from 1 to space - 1: a space of 3 asks for inks 1 and 2, while 0 and 1 give
    // no names.
    for (int ink = 1; ink <= space - 1; ++ink)
        names << QuvUniStringCreateFromUtf8(chart.plusNColor(ink).name().toUtf8().constData());
    if (names.isEmpty())
        return true;
    KZRStatus status = KZR_SUCCESS;
    QuvProfilePrinterParamsSetExtraColorNames(params, names.constData(), names.size(), &status);
    // The strings were created above and belong to this method, so they are released before the
    // status is examined; otherwise the failure return would leak them.
    for (QuvUniStringRef name : names)
        QuvUniStringRelease(name);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error marshaling patch data to cxf. Error occurred while "
                                                              "adding N-Color names. Error code: %1")
                                                   .arg(static_cast<int>(status)));
        return false;
    }
    return true;
}

// Writes targets together with their M0 and M2 values. Every patch needs both conditions, since
// the engine takes three parallel arrays and a single count. The caller owns any string left in
// error and must release it, after success as well as failure.
bool CxfWrapper::writeUVinclUVexclMeasurementsToCxf(QuvStreamHandle stream, Quvx::PatchList_t& patches,
                                                    QuvNameValueMapRef attributes, QuvProfilePrinterParamsRef params,
                                                    QuvUniStringRef* error)
{
    Quvx::PatchVec vec(patches);
    QVector<_QuvColor*> targets;
    QVector<QuvColorRef> m0, m2;
    const QString name = QStringLiteral("CxfWrapper::writeUVinclUVexclMeasurementsToCxf(): ");
    if (!vec.quvTargets(targets)) {
        Logger::mainLog()->error(LOG_LOCATION, name + QStringLiteral("Error extracting targets."));
        return false;
    }
    if (!measuredValuesOfCondition(patches, ILLUMINATION_M0, m0)) {
        Logger::mainLog()->error(LOG_LOCATION, name + QStringLiteral("Error extracting M0 measurements."));
        return false;
    }
    if (!measuredValuesOfCondition(patches, ILLUMINATION_M2, m2)) {
        Logger::mainLog()->error(LOG_LOCATION, name + QStringLiteral("Error extracting M2 measurements."));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    // Success is judged by the return value here; the status code only goes into the log text.
    if (!QuvCxf3AddUvInclUvExclData(stream, patches.size(), targets.constData(), m0.constData(), m2.constData(), params,
                                    attributes, error, &status)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error adding UVIncl/UVExcl data to stream.\n    error: %1\n "
                                                              "    code: %2")
                                                   .arg(engineText(error))
                                                   .arg(static_cast<int>(status)));
        return false;
    }
    return true;
}

// The M2-only counterpart of writeUVinclUVexclMeasurementsToCxf, with the same rule for error. It
// judges success by the status, and its engine call takes the measured values before the targets,
// the reverse of the UV call, so the two argument lists can't be swapped.
bool CxfWrapper::writeMeasurementsToCxf(QuvStreamHandle stream, Quvx::PatchList_t& patches, QuvNameValueMapRef attributes,
                                        QuvProfilePrinterParamsRef params, QuvUniStringRef* error)
{
    Quvx::PatchVec vec(patches);
    QVector<_QuvColor*> targets;
    QVector<QuvColorRef> m2;
    if (!vec.quvTargets(targets)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxfWrapper::writeMeasurementsToCxf(): Error extracting targets."));
        return false;
    }
    if (!measuredValuesOfCondition(patches, ILLUMINATION_M2, m2)) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("CxfWrapper::writeMeasurementsToCxf(): Error extracting M2 measurements."));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3AddMeasurementDataWithCustomAttributes(stream, patches.size(), m2.constData(), targets.constData(), params,
                                                  attributes, error, &status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, engineText(error));
        return false;
    }
    return true;
}

// An empty result means failure, and the reason is found only in the log. A chart without patches
// is refused before a stream is opened.
QString CxfWrapper::serializeTestChartInfoToCxf(TestChartInfo& chart, int contentKind)
{
    Logger::mainLog()->info(QStringLiteral("Starting CxfWrapper::serializeTestChartInfoToCxf(TestChartInfo& info)"));
    KZRStatus status = KZR_SUCCESS;
    QuvProfilePrinterParamsRef params =
        QuartzelSDKWrapper::instance()->createDefaultPrinterProfileParams(chart.colorSpace, chart.plusNColorInfo());
    QuvStreamHandle stream = 0;
    QString result;
    try {
        if (chart.patchCount() == 0)
            throw Exception(QStringLiteral("%1 -> no target patches available").arg(LOG_LOCATION));
        status = KZR_SUCCESS;
        stream = QuvCxf3OpenStream(&status);
        if (status != KZR_SUCCESS) {
            // Clearing the handle keeps the cleanup below from closing a stream that failed to
            // open.
            stream = 0;
            throw Exception(QStringLiteral("%1 -> Failed to open stream.").arg(LOG_LOCATION));
        }
        EngineAttributeMap attributes;
        if (!attributes.isValid(status))
            throw Exception(QStringLiteral("%1 -> Error creating custom attributes for cxf. Error code: %2")
                                .arg(LOG_LOCATION)
                                .arg(static_cast<int>(status)));
        result = writeChartStream(stream, chart, contentKind, params, attributes.handle());
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, error.text());
        result.clear();
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown error in function serializeTestChartInfoToCxf()"));
        result.clear();
    }
    // Cleanup stands after the handlers so that it runs for success and failure alike. The result
    // is a QString of its own by then and does not depend on the stream.
    if (params)
        QuvProfilePrinterParamsRelease(params);
    if (stream)
        QuvCxf3CloseStream(stream, &status);
    return result;
}

// Fills an open stream and returns its text. Failures leave as Exception for
// serializeTestChartInfoToCxf to log; the stream, parameters and attribute map stay the caller's
// to release.
QString CxfWrapper::writeChartStream(QuvStreamHandle stream, TestChartInfo& chart, int contentKind,
                                     QuvProfilePrinterParamsRef params, QuvNameValueMapRef attributes)
{
    Quvx::PatchList_t patches = chart.patches();
    QVector<_QuvColor*> targets;
    // These targets are fetched for the chart's printer colour space and used only by the
    // target-only form below. The measurement writers extract their own, yet a failure here stops
    // those forms too.
    const auto space = static_cast<QuvColorSpace>(engineColorSpaceFromPrinterType(chart.colorSpace));
    if (!Quvx::PatchVec(patches).quvTargets(space, targets))
        throw Exception(QStringLiteral("CxfWrapper::serializeTestChartInfoToCxf(): Error converting Patch Info targets to "
                                       "QuvColor Array"));
    setNColorNames(params, chart);
    // The map has to be filled before it is set on the parameters, which are then passed to
    // whichever writer is chosen.
    QuartzelUtilities::qMapToNameValueMap(attributes, chart.toAttributeMap());
    KZRStatus status = KZR_SUCCESS;
    QuvProfilePrinterParamsSetCustomAttributes(params, attributes, &status);
    if (status != KZR_SUCCESS)
        throw Exception(QStringLiteral("%1 -> Error setting custom attributes into paramsRef. Error code: %2")
                            .arg(LOG_LOCATION)
                            .arg(static_cast<int>(status)));
    QuvUniStringRef error = nullptr;
    bool written = false;
    // M0 is tested first because it leads to the richer UV form. If the first patch has M0 but
    // some patch lacks M2, the write fails; it does not drop to the M2 form or to targets only.
    if (contentKind == MeasurementContent && firstPatchMeasures(patches, ILLUMINATION_M0)) {
        const bool added = writeUVinclUVexclMeasurementsToCxf(stream, patches, attributes, params, &error);
        // The text is copied first because the engine string is released next, and the exception
        // needs it afterwards.
        const QString errorText = engineText(&error);
        if (error)
            QuvUniStringRelease(error);
        if (!added)
            throw Exception(errorText);
        if (!setCalibrationStandard(stream, QStringLiteral("UVMeasurement"), chart.measurementCalibration))
            throw Exception(QStringLiteral("Error in setCalibrationStandard(%1).").arg(QStringLiteral("UVMeasurement")));
        written = true;
    } else if (contentKind == MeasurementContent && firstPatchMeasures(patches, ILLUMINATION_M2)) {
        const bool added = writeMeasurementsToCxf(stream, patches, attributes, params, &error);
        if (error)
            QuvUniStringRelease(error);
        if (!added)
            throw Exception(QStringLiteral("Error in writeMeasurementsToCxf()."));
        if (!setCalibrationStandard(stream, QStringLiteral("Measurement"), chart.measurementCalibration))
            throw Exception(QStringLiteral("Error in setCalibrationStandard(Measurements)."));
        written = true;
    }
    // Reached for other content kinds, and for measurement content whose first patch has neither
    // M0 nor M2 colour. The null argument stands where measured values would go.
    if (!written) {
        const bool added = QuvCxf3AddData(stream, patches.size(), nullptr, targets.constData(), params, &error, nullptr,
                                          &status);
        if (error)
            QuvUniStringRelease(error);
        if (!added)
            throw Exception(QStringLiteral("Error in QuvCxf3AddData(). Error code: %1").arg(static_cast<int>(status)));
    }
    char* text = nullptr;
    int length = 0;
    status = KZR_SUCCESS;
    QuvCxf3WriteStream(stream, &text, &length, &status);
    // The buffer is copied and released before the status is checked, so a failed write does not
    // leak it when the exception is thrown.
    const QString document = text ? QString::fromUtf8(text) : QString();
    if (text)
        QuvUniCStringRelease(text);
    if (status != KZR_SUCCESS)
        throw Exception(QStringLiteral("%1 -> Error marshaling data to CxF. Error code: %2")
                            .arg(LOG_LOCATION)
                            .arg(static_cast<int>(status)));
    return document;
}

// Returns true only when the whole chart was read. The chart pointer must be valid. The workflow
// values are passed on to the chart when it takes the attributes and the calibration.
bool CxfWrapper::deSerializeTestChartInfoFromCxf(EngineString& text, TestChartInfo* chart, int workflowType,
                                                 int workflowStep, QString* refused)
{
    KZRStatus status = KZR_SUCCESS;
    QuvStreamHandle stream = 0;
    bool read = false;
    try {
        stream = QuvCxf3OpenStream(&status);
        if (status != KZR_SUCCESS) {
            stream = 0;
            throw Exception(QStringLiteral("%1 -> Error opening stream.").arg(LOG_LOCATION));
        }
        EngineAttributeMap attributes;
        if (!attributes.isValid(status))
            throw Exception(QStringLiteral("%1 -> Error creating customAttributes.").arg(LOG_LOCATION));
        QuvColorRef* colors = nullptr;
        QuvColorRef* further = nullptr;
        int count = 0;
        QuvUniStringRef error = nullptr;
        QuvPatchDataWithCustomAttributesUnmarshalFromCxf3(stream, text.uniString(), &colors, &count, &further,
                                                          attributes.handle(), &error, &status);
        const QString errorText = engineText(&error);
        if (error)
            QuvUniStringRelease(error);
        // A successful status alone is not enough: a stream that yields no colours is treated as a
        // failed read.
        if (status != KZR_SUCCESS || !colors || count == 0)
            throw Exception(QStringLiteral("%1 -> Error unmarshalling Patch Set info from Cxf. Error: %2")
                                .arg(LOG_LOCATION, errorText));
        Quvx::PatchList_t patches;
        if (!Quvx::PatchVec(patches).quvAddTargets(colors, static_cast<unsigned long>(count)))
            throw Exception(QStringLiteral("%1 -> Error setting targets to patches").arg(LOG_LOCATION));
        const QString problem = Quvx::patchValuesProblem(patches);
        if (!problem.isEmpty()) {
            // Only rejected patch values are reported through refused. Other failures leave it
            // untouched, so a caller can tell unacceptable values from an unreadable file.
            if (refused)
                *refused = problem;
            throw Exception(QStringLiteral("%1 -> %2").arg(LOG_LOCATION, problem));
        }
        // The chart is first touched here, after the colours have passed their checks, so a
        // rejected file leaves it as it was.
        chart->fromAttributeMap(attributes.toQMap(), static_cast<eWorkflowType>(workflowType), static_cast<eWorkflowStep>(workflowStep));
        chart->setPatches(patches, QStringLiteral("All"));
        QString standard;
        // A missing or unreadable calibration entry does not fail the read; the chart simply gets
        // no calibration from this step.
        if (readCalibrationText(stream, QStringLiteral("Measurements"), standard) == KZR_SUCCESS)
            chart->setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(calibrationStandardFromName(standard)), static_cast<eWorkflowType>(workflowType));
        read = true;
    } catch (const Exception& error) {
        Logger::mainLog()->info(error.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QString());
    }
    if (stream)
        QuvCxf3CloseStream(stream, &status);
    return read;
}
