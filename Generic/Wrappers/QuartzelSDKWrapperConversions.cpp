/*
 * Converts colours between device values and Lab through profiles, and derives colour temperature,
 * rendering index and lux from spectra or chromaticity. For an estimated Lab, the count of device
 * values picks a built-in profile, a transform is run, and takeEstimatedLab() reads the result and
 * takes over its handle. The spectrum methods share one pattern: copy the list into contiguous
 * storage, call the engine, and hand back its status as text beside the number. The release
 * helpers at the end differ in who frees the array itself.
 */
#include "QuartzelSDKWrapper.h"

#include "ColorValue.h"
#include "EngineString.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "PatchVec.h"
#include "ProfilesDirectory.h"

#include <QVector>

#include <cmath>

namespace {

// Robertson's isotemperature lines (CIE 1960 UCS): reciprocal megakelvin, u, v, slope.
struct IsotemperatureLine
{
    // The reciprocal is 1e6 divided by kelvin, so 100 stands for 10000 K. The point u, v is where
    // the line crosses the black-body curve, and slope is the line's dv/du.
    double reciprocal, u, v, slope;
};
// The rows must stay in rising order of reciprocal, because cctFromChromaticity() interpolates
// between neighbours.
const IsotemperatureLine robertsonLines[31] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24792, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45}};

// Signed perpendicular distance from the point to the line. The sign tells the side, so a change
// of sign between neighbouring lines means the point lies between them. Dividing by the root makes
// distances to lines of different slope comparable, which the interpolation relies on.
double distanceToLine(const IsotemperatureLine& line, double u, double v)
{
    return ((v - line.v) - line.slope * (u - line.u)) / std::sqrt(1 + line.slope * line.slope);
}

// The device profile and colour space for a count of device coordinates.
bool deviceProfileFor(int count, QString& profile, QuvColorSpace& colorSpace)
{
    ProfilesDirectory* profiles = ProfilesDirectory::getInstance();
    // Three values mean sRGB and four mean CMYK; five to eight mean CMYK plus one to four extra
    // inks. For other counts both outputs keep the values they came with.
    switch (count) {
    case 3: profile = profiles->srgbProfilePath(); colorSpace = 5; return true;
    case 4: profile = profiles->cmykProfilePath(); colorSpace = 9; return true;
    case 5: profile = profiles->cmykPlus1ProfilePath(); colorSpace = 13; return true;
    case 6: profile = profiles->cmykPlus2ProfilePath(); colorSpace = 14; return true;
    case 7: profile = profiles->cmykPlus3ProfilePath(); colorSpace = 15; return true;
    case 8: profile = profiles->cmykPlus4ProfilePath(); colorSpace = 16; return true;
    default: return false;
    }
}

void logMain(const QString& location, const QString& text)
{
    Logger::mainLog()->error(location, text);
}

}

QColor QuartzelSDKWrapper::labToDisplayColor(double L, double a, double b)
{
    Quvx::LabColorValue lab(L, a, b, 1, 0);
    QVector<double> rgb;
    // Failure is signalled by a default QColor, for which isValid() is false.
    if (!lab.convertWithProfile(ProfilesDirectory::getInstance()->srgbProfilePath(), rgb) || rgb.size() < 3)
        return QColor();
    // The casts drop the fraction instead of rounding, so 127.9 becomes 127. QColor turns invalid
    // if a component falls outside 0 to 255.
    return QColor(int(rgb[0]), int(rgb[1]), int(rgb[2]), 255);
}

bool QuartzelSDKWrapper::convertTargetColorToEstimatedLab(const QVector<double>& coordinates, Quvx::ColorValue& lab)
{
    QString profile;
    QuvColorSpace colorSpace = 29;
    if (!deviceProfileFor(coordinates.size(), profile, colorSpace))
        return false;
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef device = QuvColorCreate(coordinates.constData(), coordinates.size(), colorSpace, nullptr, &status);
    if (status != KZR_SUCCESS) {
        QuvColorRelease(device);
        logMain(LOG_LOCATION,
                QStringLiteral("Error calling QuvColorCreate() in QuartzelSDKWrapper::convertTargetColorToEstimatedLab()"));
        return false;
    }
    const QString labProfile = ProfilesDirectory::getInstance()->labProfilePath();
    bool transformMade = false;
    QuvColorRef result = Quvx::ColorValue::convertBetweenProfiles(profile, labProfile, device, status, transformMade);
    // The input colour is released before the outcome is examined, so the error returns below need
    // not free it.
    QuvColorRelease(device);
    // Two failures are told apart here: without a transform the log names both profiles, while a
    // transform that gave no colour is logged with the engine's status.
    if (!transformMade) {
        logMain(LOG_LOCATION, QStringLiteral("Error getting the handle for Lab profile : %2 and device profile : %1")
                                  .arg(profile, labProfile));
        return false;
    }
    if (!result) {
        logMain(LOG_LOCATION, QStringLiteral("QuartzelSDKWrapper::convertTargetColorToEstimatedLab(): Error calling "
                                             "QuvTransformDoTransform() : %1")
                                  .arg(status));
        return false;
    }
    return takeEstimatedLab(result, lab);
}

// Takes ownership of result and releases it on each path, so the caller must not use the handle
// afterwards.
bool QuartzelSDKWrapper::takeEstimatedLab(QuvColorRef result, Quvx::ColorValue& lab)
{
    KZRStatus status = KZR_SUCCESS;
    const int count = QuvColorGetNumberOfCoordinates(result, &status);
    // The buffer below holds three doubles, so a colour with another number of coordinates has to
    // be refused before the engine writes into it.
    if (count != 3 || status != KZR_SUCCESS) {
        QuvColorRelease(result);
        logMain(LOG_LOCATION, QStringLiteral("QuartzelSDKWrapper::convertTargetColorToEstimatedLab(): Error calling "
                                             "QuvColorGetNumberOfCoordinates() : %1")
                                  .arg(status));
        return false;
    }
    double values[3] = {0, 0, 0};
    QuvColorGetCoordinates(result, values, &status);
    QuvColorRelease(result);
    if (status != KZR_SUCCESS) {
        logMain(LOG_LOCATION,
                QStringLiteral(
                    "QuartzelSDKWrapper::convertTargetColorToEstimatedLab(): QuvColorGetCoordinates() failed. Error=%1.")
                    .arg(status));
        return false;
    }
    return lab.setCoordinates({values[0], values[1], values[2]});
}

// Returns a transform that the caller owns, or null if a profile or the transform could not be
// made. The status stays inside, so null is the one sign of failure.
QuvTransformRef QuartzelSDKWrapper::transformFromProfilePaths(const QString& source, const QString& destination)
{
    KZRStatus status = KZR_SUCCESS;
    EngineString sourcePath(source);
    EngineString destinationPath(destination);
    QuvProfileRef profiles[2] = {QuvProfileFromPathCreate(sourcePath.uniString(), &status), nullptr};
    // The destination is opened only after the source has succeeded; otherwise its slot stays null
    // and the transform is skipped.
    if (profiles[0])
        profiles[1] = QuvProfileFromPathCreate(destinationPath.uniString(), &status);
    QuvTransformRef transform = nullptr;
    if (profiles[0] && profiles[1]) {
        const int intents[2] = {3, 3};
        transform = QuvTransformCreate(profiles, 2, intents, &status);
    }
    // Both profile handles are dropped whether or not the transform was made, so the transform is
    // all that leaves this method.
    QuvProfileRelease(profiles[0]);
    QuvProfileRelease(profiles[1]);
    return transform;
}

double QuartzelSDKWrapper::cctFromChromaticity(double x, double y)
{
    // These are the CIE 1960 formulas u = 4x / (-2x + 12y + 3) and v = 6y / (-2x + 12y + 3) with
    // numerator and denominator halved. The example above gives u 0.1978 and v 0.3122.
    const double denominator = -x + 6 * y + 1.5;
    const double u = 2 * x / denominator;
    const double v = 3 * y / denominator;
    double previous = distanceToLine(robertsonLines[0], u, v);
    for (int i = 1; i < 31; ++i) {
        const double current = distanceToLine(robertsonLines[i], u, v);
        // The test for zero comes first to keep it out of the division. A quotient of zero or less
        // means that the sign changed or that the point lies on the first line.
        if (current == 0 || previous / current <= 0) {
            const IsotemperatureLine& low = robertsonLines[i - 1];
            const IsotemperatureLine& high = robertsonLines[i];
            // The two distances have opposite signs, so their difference is the full gap and the
            // fraction runs from 0 at the lower line to 1 at the upper one. A point exactly on the
            // upper line yields that line's reciprocal.
            const double reciprocal = low.reciprocal + (high.reciprocal - low.reciprocal) * previous / (previous - current);
            // On the line of 0 MK^-1 the temperature is infinite: no answer.
            if (!(reciprocal > 0))
                return 0;
            const int kelvin = int(1.0e6 / reciprocal);
            // Rounds down to a multiple of five, as in 6503 to 6500.
            return kelvin - kelvin % 5;
        }
        previous = current;
    }
    // No pair of lines enclosed the point, as happens for colours beyond the last line, 600 MK^-1
    // or about 1667 K.
    return 0;
}

double QuartzelSDKWrapper::colorTemperatureFromReflectance(const QList<double>& spectrum, QString& status)
{
    const QVector<double> values = spectrum.toVector();
    KZRStatus engineStatus = KZR_SUCCESS;
    const double kelvin = QuvGetColorTempFromSpectralReflectance(values.constData(), &engineStatus);
    status = statusName(engineStatus);
    return kelvin;
}

double QuartzelSDKWrapper::colorTemperatureFromEmission(const QList<double>& spectrum, QString& status)
{
    const QVector<double> values = spectrum.toVector();
    KZRStatus engineStatus = KZR_SUCCESS;
    QuvColorRef color = QuvColorCreate(values.constData(), values.size(), 12, nullptr, &engineStatus);
    // This value is returned when the engine colour could not be created; the status text then
    // carries the reason.
    double kelvin = -1;
    if (color && engineStatus == KZR_SUCCESS)
        kelvin = QuvGetColorTempFromSpectralEmissive(color, &engineStatus);
    QuvColorRelease(color);
    status = statusName(engineStatus);
    return kelvin;
}

double QuartzelSDKWrapper::colorRenderingIndex(const QList<double>& spectrum, int count, int reserved, QString& status)
{
    const QVector<double> values = spectrum.toVector();
    KZRStatus engineStatus = KZR_SUCCESS;
    const double index = QuvGetCRIFromSpectral(values.constData(), count, reserved, &engineStatus);
    status = statusName(engineStatus);
    return index;
}

double QuartzelSDKWrapper::luxFromSpectrum(const QList<double>& spectrum, QString& status)
{
    const QVector<double> values = spectrum.toVector();
    KZRStatus engineStatus = KZR_SUCCESS;
    const double lux = QuvGetLUXFromSpectral(values.constData(), &engineStatus);
    status = statusName(engineStatus);
    return lux;
}

bool QuartzelSDKWrapper::generateOptimizationPatchesFromProfile(EngineString& path, int patchCount,
                                                                QList<Quvx::Patch>& patches)
{
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef* colors = QuvOptimizedTargetCreateFromProfile(path.uniString(), patchCount, &status);
    if (!colors || status != KZR_SUCCESS) {
        logMain(LOG_LOCATION, QStringLiteral("QuartzelSDKWrapper::generateOptimizationPatchesFromProfile(): "
                                             "QuvOptimizedTargetCreateFromProfile() failed. Error=%1.")
                                  .arg(status));
        return false;
    }
    // PatchVec works on the caller's list, so the new targets land directly in patches.
    Quvx::PatchVec targets(patches);
    const bool added = targets.quvAddTargets(colors, static_cast<unsigned long>(patchCount));
    // The chart is released before the outcome is tested, which covers both returns below.
    QuvReleaseChart(colors, patchCount);
    if (!added) {
        logMain(LOG_LOCATION, QStringLiteral("QuartzelSDKWrapper::generateOptimizationPatchesFromProfile(): "
                                             "convertQuvColorToPatchInfo() failed."));
        return false;
    }
    return true;
}

void QuartzelSDKWrapper::releasePrinterProfileResources(QuvProfilePrinterParamsRef params, QuvInkLimitRef inkLimit,
                                                        QuvBlackGenerationRef blackGeneration,
                                                        QuvViewingEnvironmentRef viewingEnvironment,
                                                        QuvColorRef* first, QuvColorRef* second, int count)
{
    if (params)
        QuvProfilePrinterParamsRelease(params);
    if (inkLimit)
        QuvInkLimitRelease(inkLimit);
    if (blackGeneration)
        QuvBlackGenerationRelease(blackGeneration);
    if (viewingEnvironment)
        QuvViewingEnvironmentRelease(viewingEnvironment);
    // A null array is skipped by the loop condition. Just the colours are released; the arrays
    // stay with the caller, unlike in releaseColorArray().
    for (QuvColorRef* colors : {first, second}) {
        for (int i = 0; colors && i < count; ++i)
            QuvColorRelease(colors[i]);
    }
}

void QuartzelSDKWrapper::releaseColorArray(QuvColorRef* colors, int count)
{
    if (!colors)
        return;
    for (int i = 0; i < count; ++i)
        QuvColorRelease(colors[i]);
    // The array itself is freed too, so it must have been allocated with new[].
    delete[] colors;
}
