// The colour engine's side of a calibration: the matching parameters made from
// the controller's colour space, the unified calibration object, the engine's
// view of the target in the log, and the patches exchanged with the engine.

#include "CalException.h"
#include "CalibrateThread.h"
#include "CalibrationPatch.h"
#include "DisplayColorSpace.h"
#include "DisplayController.h"
#include "Logger.h"
#include "PatchVec.h"
#include "SourceLocation.h"
#include "xyColorValue.h"

#include <Quartzel/QuartzelColors.h>
#include <Quartzel/QuartzelDisplays.h>

#include <map>

namespace enginematching {

// Engine colours made for one call, released with it.
class EngineColors
{
public:
    // Runs on every way out of the owning call, so a list that was only partly filled is released
    // too; null entries are skipped.
    ~EngineColors()
    {
        for (_QuvColor* color : colors)
            if (color)
                QuvColorRelease(color);
    }
    QVector<_QuvColor*> colors;
};

QString failed(const char* function, KZRStatus status)
{
    return QStringLiteral("%1() failed. Error = %2.").arg(QLatin1String(function)).arg(status);
}

// Runs a setter of the parameters with a status; a failure raises the text.
template <class Call>
void check(Call&& call, const QString& failure)
{
    // Starts at 0, so a setter that leaves the status alone counts as having succeeded.
    KZRStatus status = 0;
    call(&status);
    // The status goes into the text only where a %1 is still open. Callers that have already
    // filled their placeholders with a name pass a finished text, which is thrown as it stands.
    if (status != 0)
        throw CalException(failure.contains(QLatin1String("%1")) ? failure.arg(status) : failure);
}

// Reads one chromaticity back from the parameters through the getter passed in and formats it for
// the log. The getter hands over a colour that has to be released here, on the failing path as
// well, before the exception leaves.
QString chromaticityLine(QuvColorRef (*get)(QuvDisplayMatchingParamsRef, KZRStatus*), QuvDisplayMatchingParamsRef params,
                         const char* label, const char* name)
{
    KZRStatus status = 0;
    QuvColorRef color = get(params, &status);
    if (status != 0) {
        if (color)
            QuvColorRelease(color);
        throw CalException(QStringLiteral("%1 failed, error = %2.").arg(QLatin1String(name)).arg(status));
    }
    // The coordinates have to be in xy before the colour is released, because the text below is
    // made from xy alone.
    CVAL::xyColorValue xy;
    xy = color;
    QuvColorRelease(color);
    return QStringLiteral("%1: x=%2, y=%3").arg(QLatin1String(label)).arg(xy.x()).arg(xy.y());
}

}

// Translates the library's colour space into the engine's number, for example Rec709 into 2. A
// type missing from the table, such as None, gives -1; initMatchingParameters turns None away
// before it gets here.
int CalibrateThread::quvColorSpace(ColorCalibrator::eDisplayColorSpace type)
{
    static const std::map<int, int> cvtMap{{ColorCalibrator::AdobeRGB, 1}, {ColorCalibrator::sRGB, 0},
                                           {ColorCalibrator::Rec601, 3},   {ColorCalibrator::Rec709, 2},
                                           {ColorCalibrator::DCIP3, 5},    {ColorCalibrator::SMPTEC, 4},
                                           {ColorCalibrator::Native, 6}};
    const auto found = cvtMap.find(type);
    return found == cvtMap.end() ? -1 : found->second;
}

void CalibrateThread::releaseMatchingObjects()
{
    if (unifiedObject)
        QuvDisplayUnifiedObjectRefRelease(unifiedObject);
    if (matchingParams)
        QuvDisplayMatchingParamsRelease(matchingParams);
    // Clearing both pointers allows repeated calls and keeps the destructor from releasing the
    // same objects a second time.
    unifiedObject = nullptr;
    matchingParams = nullptr;
    // The controller's copy must not outlive the object.
    if (controller)
        controller->setUnifiedObject(nullptr);
}

// Rebuilds the engine's objects from nothing: the old pair is released first, then the parameters
// are filled, then the unified object is created from them. The controller must be set, since it
// supplies every parameter.
bool CalibrateThread::initMatchingObjects()
{
    releaseMatchingObjects();
    if (!initMatchingParameters())
        return false;
    KZRStatus status = 0;
    // The result goes into the member before the status is looked at, so anything returned along
    // with an error is still released by the next releaseMatchingObjects or by the destructor.
    unifiedObject = QuvDisplayUnifiedObjectRefCreate(matchingParams, &status);
    controller->setUnifiedObject(unifiedObject);
    if (status != 0) {
        Logger::getInstance()->error(CAL_LOCATION,
                                     QStringLiteral("QuvDisplayMatchingObjectRefCreate() failed. Error = %1.").arg(status));
        return false;
    }
    return true;
}

// Fills the parameters from the controller's state in a fixed order: table sizes, primaries,
// gamma, white, black, matrix limits, brightness flag, luminance. The first failure ends the work;
// most leave as a CalException that is logged at the bottom and turned into false. Half-filled
// parameters stay in matchingParams until releaseMatchingObjects or the destructor takes them.
bool CalibrateThread::initMatchingParameters()
{
    using enginematching::check;
    using enginematching::failed;
    try {
        const ColorCalibrator::eDisplayColorSpace type = controller->stateColorSpace();
        if (type == ColorCalibrator::None)
            throw CalException(QStringLiteral("Cannot initialize color matching: no color space."));
        KZRStatus status = 0;
        matchingParams = QuvDisplayMatchingParamsCreate(&status);
        if (status != 0)
            throw CalException(failed("QuvDisplayMatchingParamsCreate", status));
        QuvDisplayMatchingParamsSetNumberOfPreLutSteps(matchingParams, int(controller->lutCount(DisplayController::InputLut)), &status);
        QuvDisplayMatchingParamsSetNumberOfPostLutSteps(matchingParams, int(controller->lutCount(DisplayController::OutputLut)), &status);

        // These spaces are described to the engine by three chromaticities from the controller,
        // and all three must be present. The other spaces need only the number from quvColorSpace.
        if (DisplayColorSpace::isNonQuartzel(type)) {
            CVAL::xyColorValue red, green, blue;
            if (!controller->redPrimary(red) || !controller->greenPrimary(green) || !controller->bluePrimary(blue))
                throw CalException(QStringLiteral("Need to set primaries for colorspace %1.").arg(type));
            // Pairing each setter with its value and name lets one loop make the three calls and
            // still name the primary that failed.
            const struct {
                void (*set)(QuvDisplayMatchingParamsRef, QuvColorRef, KZRStatus*);
                CVAL::xyColorValue* value;
                const char* name;
            } primaries[] = {{QuvDisplayMatchingParamsSetRedChromaticity, &red, "red"},
                             {QuvDisplayMatchingParamsSetGreenChromaticity, &green, "green"},
                             {QuvDisplayMatchingParamsSetBlueChromaticity, &blue, "blue"}};
            // Both placeholders are filled here, so check throws this text without adding the
            // engine's status.
            for (const auto& primary : primaries)
                check([&](KZRStatus* s) { primary.set(matchingParams, *primary.value, s); },
                      QStringLiteral("Failed to set %1 chromaticity for colorspace %2.")
                          .arg(QLatin1String(primary.name)).arg(type));
        } else {
            check([&](KZRStatus* s) { QuvDisplayMatchingParamsSetRGBColorSpace(matchingParams, quvColorSpace(type), s); },
                  QStringLiteral("QuvDisplayMatchingParamsSetRGBColorSpace() failed. Error = %1."));
        }

        if (controller->isGammaSrgb()) {
            check([&](KZRStatus* s) { QuvDisplayMatchingParamsSetSRGBGamma(matchingParams, s); },
                  QStringLiteral("QuvDisplayMatchingParamsSetSRGBGamma() failed. Error = %1."));
        } else {
            // The sRGB curve is set by a call without a value; any other curve is a single gamma
            // number, and without one the parameters cannot be completed.
            double gamma = 0.0;
            if (!controller->gamma(gamma))
                return false;
            check([&](KZRStatus* s) { QuvDisplayMatchingParamsSetGamma(matchingParams, gamma, s); },
                  QStringLiteral("QuvDisplayMatchingParamsSetGamma() failed. Error = %1."));
        }

        // The status comes back by reference so that the text can carry the error code. The white
        // has to be in place before the report below, which reads it back from the parameters.
        if (!setWhitePoint(status))
            throw CalException(QStringLiteral("Failed to set white point. Error Code: %1").arg(status));

        // A native contrast ratio sets no number: the black point goes to the engine's minimum
        // neutral. Otherwise the controller's ratio is handed over.
        if (controller->isContrastRatioNative())
            check([&](KZRStatus* s) { QuvDisplayMatchingParamsSetBlackPointToMinimumNeutral(matchingParams, s); },
                  QStringLiteral("QuvDisplayMatchingParamsSetBlackPointToMinimumNeutral() failed. Error = %1."));
        else
            check([&](KZRStatus* s) { QuvDisplayMatchingParamsSetContrastRatio(matchingParams, controller->contrastRatio(), s); },
                  QStringLiteral("QuvDisplayMatchingParamsSetContrastRatio() failed. Error = %1."));

        // More than logging: the values are read back from the engine, so a getter that fails here
        // stops the calibration before the unified object is created.
        if (!reportColorSpaceParameters())
            throw CalException(QStringLiteral("reportColorspaceParameters() failed."));

        if (controller->useCoefficientScaling()) {
            // Diagonal and non-diagonal matrix values have separate limits, each with a minimum
            // and a maximum. They are set only when coefficient scaling is on; otherwise no limits
            // are passed to the engine.
            const struct {
                void (*set)(QuvDisplayMatchingParamsRef, double, KZRStatus*);
                double value;
                const char* name;
            } limits[] = {{QuvDisplayMatchingParamsSetMinimumMatrixDiagonalValue, controller->minMatrixDiagonalCoefficient(),
                           "QuvDisplayMatchingParamsSetMinimumMatrixDiagonalValue"},
                          {QuvDisplayMatchingParamsSetMaximumMatrixDiagonalValue, controller->maxMatrixDiagonalCoefficient(),
                           "QuvDisplayMatchingParamsSetMaximumMatrixDiagonalValue"},
                          {QuvDisplayMatchingParamsSetMinimumMatrixNonDiagonalValue, controller->minMatrixCoefficient(),
                           "QuvDisplayMatchingParamsSetMinimumMatrixNonDiagonalValue"},
                          {QuvDisplayMatchingParamsSetMaximumMatrixNonDiagonalValue, controller->maxMatrixCoefficient(),
                           "QuvDisplayMatchingParamsSetMaximumMatrixNonDiagonalValue"}};
            for (const auto& limit : limits)
                check([&](KZRStatus* s) { limit.set(matchingParams, limit.value, s); },
                      QStringLiteral("%1() failed.").arg(QLatin1String(limit.name)));
        }

        // The same switch decides in setDesiredLuminance whether the brightness predicted by the
        // engine is sent directly or a search by measurement is run.
        const int adjust = controller->shouldUseAdjustBrightnessForChromaIssue() ? 1 : 0;
        check([&](KZRStatus* s) { QuvDisplayMatchingParamsSetAdjustBrightnessFlag(matchingParams, adjust, s); },
              QStringLiteral("QuvDisplayMatchingParamsSetAdjustBrightnessFlag() failed. Error = %1."));

        double luminance = 0.0;
        if (!controller->luminance(luminance)) {
            Logger::getInstance()->message(QStringLiteral("[LUMINANCE] Error getting colorspace luminance."));
            return false;
        }
        // Kept in the member as well, because the luminance search compares its readings with
        // targetLuminance, not with the engine's parameters.
        targetLuminance = luminance;
        check([&](KZRStatus* s) { QuvDisplayMatchingParamsSetLuminosity(matchingParams, luminance, s); },
              QStringLiteral("QuvDisplayMatchingParamsSetLuminosity() failed. Error = %1."));
        return true;
    } catch (const CalException& failure) {
        Logger::getInstance()->error(CAL_LOCATION, failure.message());
        return false;
    }
}

// Chooses the engine call by the kind of white point. Types 0 and 1 both pass explicit
// coordinates, 2 names a standard illuminant and 3 takes the monitor's native white.
bool CalibrateThread::setWhitePoint(KZRStatus& status)
{
    status = 0;
    switch (controller->whitePointType()) {
    case 0:
    case 1: {
        CVAL::xyColorValue white;
        controller->whitePoint(white);
        QuvDisplayMatchingParamsSetWhiteChromaticity(matchingParams, white, &status);
        break;
    }
    case 2:
        QuvDisplayMatchingParamsSetWhiteChromaticityToStandard(matchingParams, quvIlluminant(controller->whitePointIlluminant()),
                                                               &status);
        break;
    case 3:
        QuvDisplayMatchingParamsSetWhiteChromaticityToNative(matchingParams, 1, &status);
        break;
    default:
        // No engine call is made for an unknown type, so the status is set by hand; the caller
        // then has a code for its message.
        status = KZR_WHITEPOINT_ERROR;
    }
    return status == 0;
}

// Writes the engine's own view of the target to the log, read back from the parameters rather than
// from the controller. A getter that fails ends the listing early, yet the closing rule is still
// written and false is returned.
bool CalibrateThread::reportColorSpaceParameters()
{
    using enginematching::chromaticityLine;
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("Calibrate to colorspace -----------------------------------------"));
    bool reported = true;
    try {
        // The labels are padded to equal width so that the coordinates line up in the log.
        logger->message(chromaticityLine(QuvDisplayMatchingParamsGetRedChromaticity, matchingParams, "    red",
                                         "QuvDisplayMatchingParamsGetRedChromaticity"));
        logger->message(chromaticityLine(QuvDisplayMatchingParamsGetGreenChromaticity, matchingParams, "  green",
                                         "QuvDisplayMatchingParamsGetGreenChromaticity"));
        logger->message(chromaticityLine(QuvDisplayMatchingParamsGetBlueChromaticity, matchingParams, "   blue",
                                         "QuvDisplayMatchingParamsGetBlueChromaticity"));
        logger->message(chromaticityLine(QuvDisplayMatchingParamsGetWhiteChromaticity, matchingParams, "  white",
                                         "QuvDisplayMatchingParamsGetWhiteChromaticity"));
        KZRStatus status = 0;
        const int illuminant = QuvDisplayMatchingParamsGetWhiteChromaticityIlluminantType(matchingParams, &status);
        if (status != 0)
            throw CalException(
                QStringLiteral("QuvDisplayMatchingParamsGetWhiteChromaticityIlluminantType failed, error = %1.").arg(status));
        const int native = QuvDisplayMatchingParamsGetWhiteChromaticityToNative(matchingParams, &status);
        if (status != 0)
            throw CalException(
                QStringLiteral("QuvDisplayMatchingParamsGetWhiteChromaticityToNative failed, error = %1.").arg(status));
        // Indexed by the engine's illuminant number, the same numbers quvIlluminant gives: D65 is
        // 3 and picks the fourth entry. Entry 0 stands for a custom white.
        static const char* const names[] = {"    Custom whitepoint", "    D50 whitepoint", "    D55 whitepoint",
                                            "    D65 whitepoint", "    D75 whitepoint"};
        // The range check guards the array; for a number outside 0 to 4 the native flag chooses
        // the text.
        if (illuminant >= 0 && illuminant <= 4)
            logger->message(QLatin1String(names[illuminant]));
        else
            logger->message(native ? QStringLiteral("    Native whitepoint") : QStringLiteral("    Other whitepoint"));
    } catch (const CalException& failure) {
        logger->error(CAL_LOCATION, failure.message());
        reported = false;
    }
    logger->message(QString(65, QLatin1Char('-')));
    return reported;
}

// Fetches the colours the engine wants measured next and appends them as patches with no
// measurement yet. Existing entries stay, so a caller that wants only the new set passes an empty
// list. On failure the list is unchanged.
bool CalibrateThread::getTargetPatches(QList<CVAL::CalibrationPatch>& patches)
{
    int count = 0;
    KZRStatus status = 0;
    QuvColorRef* colors = QuvDisplayUnifiedObjectGetNextCalibrationTarget(unifiedObject, &count, &status);
    if (status != 0) {
        Logger::getInstance()->error(
            CAL_LOCATION, QStringLiteral("QuvDisplayUnifiedObjectGetNextCalibrationTarget() failed. Error = %1.").arg(status));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        CVAL::CalibrationPatch patch;
        patch.target = colors[i];
        patches.append(patch);
    }
    // The array belongs to this method once the call has succeeded; it is released only after each
    // patch has taken its target from it.
    QuvReleaseChart(colors, count);
    return true;
}

// Hands the measured patches back to the engine as two parallel arrays, where entry i of the
// targets belongs to entry i of the measurements. The last argument goes through to the engine
// unchanged.
bool CalibrateThread::setMeasuredPatches(QList<CVAL::CalibrationPatch>& patches, double value)
{
    Logger* logger = Logger::getInstance();
    // Declared before the extraction, so the colours are released on all the returns below,
    // including the one after an extraction that failed halfway.
    enginematching::EngineColors targets;
    enginematching::EngineColors measurements;
    CVAL::PatchVec vec(patches);
    if (!vec.quvTargets(targets.colors) || !vec.quvMeasurements(measurements.colors)) {
        logger->error(CAL_LOCATION, QStringLiteral("Error extracting QuvColorRefs from patches."));
        return false;
    }
    const KZRStatus status = QuvDisplayUnifiedObjectSetCalibrationPatches(
        unifiedObject, targets.colors.data(), measurements.colors.data(), int(patches.size()), value);
    if (status != 0) {
        logger->error(CAL_LOCATION,
                      QStringLiteral("QuvDisplayUnifiedObjectSetCalibrationPatches() failed. Error = %1.").arg(status));
        return false;
    }
    return true;
}

// The patch list is not used: the engine works from the unified object, which received the patches
// in setMeasuredPatches. That call therefore has to come first.
bool CalibrateThread::buildColorTransform(QList<CVAL::CalibrationPatch>&)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("Build color transform..."));
    // With uniformity in play the engine's initial variant of the transforms is built; both
    // variants report through the same status.
    const KZRStatus status = controller->isDoingUniformity()
                                 ? QuvDisplayUnifiedObjectBuildInitialCalibrationMatchingTransforms(unifiedObject)
                                 : QuvDisplayUnifiedObjectBuildCalibrationMatchingTransforms(unifiedObject);
    if (status != 0) {
        logger->error(CAL_LOCATION, QStringLiteral("QuvDisplayUnifiedObjectBuildCalibrationMatchingTransforms() failed. Error = %1.")
                                        .arg(status));
        return false;
    }
    return true;
}
