/*
 * Turns the spectra of a reference chart into three sets of colours: sRGB for the picture on
 * screen, L*a*b* under D50, and the device values of the active printer profile. The constructor
 * reads the spectra and builds the screen chart once. Each accepted profile path then runs the
 * chain in setActiveProfile: L*a*b* first, device values from those, the print chart from the
 * device values. Colours and profiles are engine handles owned here, so each array is kept
 * together with the count needed to release it. Failures go to the main log and come back as
 * false, an empty string or an early return.
 */
#include "DuruvAzovovoModel.h"

#include "CxfWrapper.h"
#include "DuruvAzovovoChart.h"
#include "Logger.h"
#include "ProfilesDirectory.h"
#include "QuartzelSDKWrapper.h"
#include "Utilities.h"
#include "WorkspaceUtilities.h"

#include <QFile>
#include <QFileInfo>

namespace DuruvAzovovoDetail {

const QString ReferenceResource = QStringLiteral(":/text/swatchel24_spectral.cxf");
constexpr int D50 = 1;
constexpr int LabSpace = 1;
constexpr int TwoDegreeObserver = 0;
constexpr int Bradford = 2;
constexpr int ProofIntent = 3;
// The limit belongs to the dark side: gamutMark gives 2 for a lightness of exactly 35.0 and 1 for
// 35.1.
constexpr double DarkLightness = 35.0;

// The caller owns the returned string and has to release it, as createChartFromSpectralWithProfile
// does right after opening the profile.
QuvUniStringRef wideString(const QString& text)
{
    // A named local keeps the buffer behind c_str() alive for the whole call.
    const std::wstring wide = text.toStdWString();
    return QuvUniStringCreateFromWide(wide.c_str());
}

void logError(const QString& location, const QString& text)
{
    Logger::mainLog()->error(location, text);
}

}

using namespace DuruvAzovovoDetail;

// Runs without a profile: only the screen chart gets colours here, and the print chart waits for
// setActiveProfile. A failed load is logged and does not stop construction.
DuruvAzovovoModel::DuruvAzovovoModel()
    : m_previewChart(new DuruvAzovovoChart)
    , m_printChart(new DuruvAzovovoChart)
{
    loadReferenceChart();
    convertReferenceToSrgb();
    // Only the colours converted so far reach the engine.
    m_previewChart->createFromColors(m_srgbColors, m_srgbCount);
}

DuruvAzovovoModel::~DuruvAzovovoModel()
{
    delete m_previewChart;
    delete m_printChart;
    releaseSrgbColors();
    // m_patchCount has to be the count the array was created with; initLabPatchesWithProfile
    // changes the two together for this reason.
    if (m_labColors)
        QuvReleaseChart(m_labColors, m_patchCount);
    releaseDeviceColors();
    // The stream opened by loadReferenceChart stays open for the whole life of the model and is
    // closed only here.
    if (m_stream)
        CxfWrapper::getInstance()->closeStream(m_stream);
    QuvProfileRelease(m_activeProfile);
    QuvUniStringRelease(m_profilePathString);
}

// Fills m_referenceColors, the source for both the sRGB and the L*a*b* conversion. If reading
// fails after the stream was opened, the handle stays in m_stream and the destructor closes it.
bool DuruvAzovovoModel::loadReferenceChart()
{
    CxfWrapper* cxf = CxfWrapper::getInstance();
    m_stream = cxf->openCxf3File(ReferenceResource);
    if (!m_stream) {
        logError(LOG_LOCATION, QStringLiteral("Error opening Duruv Azovovo Color Chart resource: %1").arg(ReferenceResource));
        return false;
    }
    m_referenceColors.clear();
    if (!cxf->getColors(m_stream, m_referenceColors)) {
        logError(LOG_LOCATION, QStringLiteral("Error reading Duruv Azovovo Color Chart resource: %1").arg(ReferenceResource));
        return false;
    }
    return true;
}

// Converts colour by colour and stops at the first failure, keeping what was done. If the third
// colour fails, m_srgbCount is 2 and the screen chart is built from two colours. An empty
// reference list counts as success and leaves a null array.
bool DuruvAzovovoModel::convertReferenceToSrgb()
{
    releaseSrgbColors();
    if (m_referenceColors.isEmpty())
        return true;
    // The trailing parentheses set all slots to null, so the unfilled tail after an early stop
    // holds no stray handles.
    m_srgbColors = new QuvColorRef[size_t(m_referenceColors.size())]();
    QuvColorSpaceDefinitionRef definition = QuvCreate_sRGB_ColorSpaceDefinition();
    bool converted = true;
    for (QuvColorRef reference : qAsConst(m_referenceColors)) {
        KZRStatus status = KZR_SUCCESS;
        QuvColorRef srgb = QuvConvertColorWithColorSpaceDefinition(reference, definition, &status);
        if (status != KZR_SUCCESS || !srgb) {
            QuvColorRelease(srgb);
            logError(LOG_LOCATION, QStringLiteral("sRGB convert failed."));
            converted = false;
            break;
        }
        // The count grows only with a stored colour, so releaseSrgbColors touches exactly the
        // filled slots.
        m_srgbColors[m_srgbCount++] = srgb;
    }
    QuvColorSpaceDefinitionRelease(definition);
    return converted;
}

// May be called before anything was allocated or twice in a row: the count is then zero and
// delete[] accepts null.
void DuruvAzovovoModel::releaseSrgbColors()
{
    for (int i = 0; i < m_srgbCount; ++i)
        QuvColorRelease(m_srgbColors[i]);
    delete[] m_srgbColors;
    m_srgbColors = nullptr;
    m_srgbCount = 0;
}

// Same pattern as for the sRGB colours. m_deviceCount can be lower than m_patchCount after a
// failed transform, so the loop must not run to the patch count.
void DuruvAzovovoModel::releaseDeviceColors()
{
    for (int i = 0; i < m_deviceCount; ++i)
        QuvColorRelease(m_deviceColors[i]);
    delete[] m_deviceColors;
    m_deviceColors = nullptr;
    m_deviceCount = 0;
}

// An empty path or a missing file is refused before anything changes, so the earlier profile stays
// active. Past those two checks the old profile is given up, and a file that cannot be read as a
// profile leaves none active.
bool DuruvAzovovoModel::setActiveProfile(const QString& path)
{
    const QString caller = QStringLiteral("DuruvAzovovoModel::setActiveProfile()");
    if (path.isEmpty()) {
        logError(LOG_LOCATION, QStringLiteral("%1: Empty profilePath.").arg(caller));
        return false;
    }
    if (!QFileInfo::exists(path)) {
        logError(LOG_LOCATION, QStringLiteral("%1: Profile '%2' does not exist.").arg(caller, path));
        return false;
    }
    // Stays at -1 unless the colour space is accepted at the end, so each failure below also
    // reports no printer type.
    m_printerType = -1;
    QuvUniStringRelease(m_profilePathString);
    QuvProfileRelease(m_activeProfile);
    m_profilePathString = nullptr;
    m_activeProfile = nullptr;
    m_activeProfilePath = WorkspaceUtilities::nativeCanonicalPath(QFileInfo(path));
    m_profilePathString = wideString(m_activeProfilePath);
    KZRStatus status = KZR_SUCCESS;
    m_activeProfile = QuvProfileFromPathCreate(m_profilePathString, &status);
    if (status != KZR_SUCCESS || !m_activeProfile) {
        QuvProfileRelease(m_activeProfile);
        m_activeProfile = nullptr;
        logError(LOG_LOCATION, QStringLiteral("%1: Could not get profile from '%2'.").arg(caller, path));
        return false;
    }
    // Directly connected slots run inside this emit. At that moment the new profile is loaded, but
    // printerType() is still -1 and the print chart is not yet rebuilt.
    emit sgAnimateUpdate(eWorkflowStep::Swatchel);
    m_gamutChecker.setProfile(m_activeProfilePath);
    // The order matters: the device values are computed from m_labColors, and the print chart is
    // made from the device values.
    initLabPatchesWithProfile();
    createChartFromSpectralWithProfile();
    m_printChart->createFromColors(m_deviceColors, m_deviceCount);
    const int colorSpace = QuvProfileGetColorSpace(m_activeProfile, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("%1: Could not get color space from profile '%2'.").arg(caller, path));
        return false;
    }
    // The engine's colour space codes become the printer types listed in the header. An unlisted
    // code is logged and leaves the type at -1.
    switch (colorSpace) {
    case 5:
        m_printerType = 0;
        return true;
    case 9:
        m_printerType = 1;
        return true;
    case 13:
    case 14:
    case 15:
    case 16:
        // Codes 13 to 16 map to types 2 to 5, for example 14 - 11 = 3.
        m_printerType = colorSpace - 11;
        return true;
    default:
        logError(LOG_LOCATION, QStringLiteral("%1: Profile '%2' is for undefined color space %3.")
                                   .arg(caller, path)
                                   .arg(colorSpace));
        return false;
    }
}

// The caller supplies the buffer; initLabPatchesWithProfile passes nine doubles.
bool DuruvAzovovoModel::getProfileChromaticAdaptation(double* buffer)
{
    if (!m_activeProfile) {
        logError(LOG_LOCATION, QStringLiteral("getProfileChromaticAdaptation(): No active profile."));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvProfileGetChromaticAdaptation(m_activeProfile, buffer, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("getProfileChromaticAdaptation(): Error %1.").arg(status));
        return false;
    }
    return true;
}

// Converts all reference spectra to L*a*b* in one engine call. The profile has to be loaded first,
// because without a readable chromatic adaptation the conversion is not attempted.
bool DuruvAzovovoModel::initLabPatchesWithProfile()
{
    const QString caller = QStringLiteral("DuruvAzovovoModel::initLabPatchesWithProfile()");
    if (!m_activeProfile) {
        logError(LOG_LOCATION, QStringLiteral("%1: No active profile.").arg(caller));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvIlluminantRef illuminant = QuvIlluminantCreateForStandard(D50, &status);
    QuvColorSpaceDefinitionRef lab = QuvCreateColorSpaceWithSpaceIllumAndObserver(LabSpace, illuminant, TwoDegreeObserver, &status);
    // One status covers both calls above, so a failure of the illuminant or of the colour space
    // ends up here.
    bool ok = status == KZR_SUCCESS;
    if (!ok)
        logError(LOG_LOCATION, QStringLiteral("%1: Error %2 creating D50 illuminant.").arg(caller).arg(status));
    double adaptation[9] = {0};
    ok = ok && getProfileChromaticAdaptation(adaptation);
    if (ok) {
        QuvColorRef* converted = QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation(
            m_referenceColors.constData(), m_referenceColors.size(), illuminant, lab, Bradford, &status);
        // A null result is an error only if there were colours to convert; with no references it
        // is accepted and the patch count becomes 0.
        if (status != KZR_SUCCESS || (!converted && !m_referenceColors.isEmpty())) {
            QuvReleaseChart(converted, m_referenceColors.size());
            logError(LOG_LOCATION, QStringLiteral("%1: Error %2 converting spectral data to L*a*b* colors.").arg(caller).arg(status));
            ok = false;
        } else {
            // The old array goes only once its replacement exists, so a failed conversion leaves
            // m_labColors and m_patchCount matching each other.
            if (m_labColors)
                QuvReleaseChart(m_labColors, m_patchCount);
            m_labColors = converted;
            m_patchCount = m_referenceColors.size();
        }
    }
    // Success and failure both pass through here, which is why the steps above clear ok instead of
    // returning.
    QuvColorSpaceDefinitionRelease(lab);
    QuvIlluminantRelease(illuminant);
    return ok;
}

// Sends each L*a*b* patch through a transform from the L*a*b* profile to the active one. It needs
// the patches from initLabPatchesWithProfile.
bool DuruvAzovovoModel::createChartFromSpectralWithProfile()
{
    if (!m_activeProfile) {
        logError(LOG_LOCATION, QStringLiteral("createChartFromSpectralWithProfile(): Active profile is not set."));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef labPath = wideString(ProfilesDirectory::getInstance()->labProfilePath());
    QuvProfileRef labProfile = QuvProfileFromPathCreate(labPath, &status);
    QuvUniStringRelease(labPath);
    if (status != KZR_SUCCESS || !labProfile) {
        QuvProfileRelease(labProfile);
        logError(LOG_LOCATION, QStringLiteral("createChartFromSpectralWithProfile(): Error %1 reading L*a*b* profile.").arg(status));
        return false;
    }
    // Source first, destination second. Two profiles make one link, hence the single intent.
    const QuvProfileRef profiles[2] = {labProfile, m_activeProfile};
    const int intents[1] = {ProofIntent};
    QuvTransformRef transform = QuvTransformCreate(profiles, 2, intents, &status);
    bool ok = status == KZR_SUCCESS && transform;
    if (!ok)
        logError(LOG_LOCATION,
                 QStringLiteral("createChartFromSpectralWithProfile(): Error %1 creating transform object.").arg(status));
    if (ok) {
        releaseDeviceColors();
        // At least one slot is allocated, so with zero patches the array is still non-null while
        // m_deviceCount is 0.
        m_deviceColors = new QuvColorRef[size_t(qMax(1, m_patchCount))]();
        for (int i = 0; i < m_patchCount; ++i) {
            QuvColorRef device = QuvTransformDoTransform(transform, m_labColors[i], &status);
            if (status != KZR_SUCCESS || !device) {
                QuvColorRelease(device);
                logError(LOG_LOCATION, QStringLiteral("createChartFromSpectralWithProfile(): Error %1 transforming L*a*b* "
                                                      "color to output colorspace.")
                                           .arg(status));
                ok = false;
                // The colours before the failing one stay stored and counted; leaving the loop,
                // not the method, lets the transform and the L*a*b* profile be released below.
                break;
            }
            m_deviceColors[m_deviceCount++] = device;
        }
    }
    QuvTransformRelease(transform);
    QuvProfileRelease(labProfile);
    return ok;
}

QString DuruvAzovovoModel::profileColorSpaceName() const
{
    if (!m_activeProfile)
        return QString();
    KZRStatus status = KZR_SUCCESS;
    const int colorSpace = QuvProfileGetColorSpace(m_activeProfile, &status);
    return status == KZR_SUCCESS ? QuartzelSDKWrapper::colorSpaceName(colorSpace) : QString();
}

// Width and height are the room available; the picture takes the proportions of the printable
// paper within the fitted size.
QPixmap DuruvAzovovoModel::chartImage(int width, int height)
{
    const QSize fitted = Utilities::fitToAspectRatio(width, height, int(m_previewChart->printablePaperWidth()),
                                                     int(m_previewChart->printablePaperHeight()));
    return m_previewChart->previewImage(fitted.width(), fitted.height());
}

QPixmap DuruvAzovovoModel::chartImage()
{
    return m_previewChart->previewImage();
}

int DuruvAzovovoModel::gamutMark(bool outOfGamut, bool lightnessRead, double lightness)
{
    if (!outOfGamut || !lightnessRead)
        return 0;
    return lightness > DarkLightness ? 1 : 2;
}

// Gives both charts the same marks, one per patch in patch order. With show false the list is
// empty and the result is 0.
int DuruvAzovovoModel::updateGamutWarnings(bool show)
{
    if (!m_profilePathString)
        return -1;
    QVector<int> marks;
    int count = 0;
    if (show && m_patchCount > 0) {
        for (int i = 0; i < m_patchCount; ++i) {
            const bool outside = m_gamutChecker.isOutOfGamut(m_labColors[i]);
            double coordinates[64] = {0};
            KZRStatus status = KZR_SUCCESS;
            // Lightness is read only for patches outside the gamut. For the others status stays at
            // success and the mark is 0 whatever the coordinates hold.
            if (outside)
                QuvColorGetCoordinates(m_labColors[i], coordinates, &status);
            const int mark = gamutMark(outside, status == KZR_SUCCESS, coordinates[0]);
            count += mark != 0;
            marks.append(mark);
        }
    }
    m_previewChart->setGamutWarnings(marks);
    m_printChart->setGamutWarnings(marks);
    return count;
}

// Writes the print chart to path, then embeds the active profile by file name. If the chart was
// not saved, or the profile file has gone from disk since it was chosen, nothing is embedded.
void DuruvAzovovoModel::saveChartImage(const QString& path, int format)
{
    if (m_printChart->saveTestChart(path, format) <= 0)
        return;
    if (!QFile::exists(m_activeProfilePath))
        return;
    QuvUniStringRef image = QuvUniStringCreate(path.toUtf8().constData());
    QuvUniStringRef profile = QuvUniStringCreate(m_activeProfilePath.toUtf8().constData());
    // Input and output name the same file, so the profile is embedded in place.
    QuvUniStringRef output = QuvUniStringCreate(path.toUtf8().constData());
    KZRStatus status = KZR_SUCCESS;
    QuvImageEmbedProfile(image, profile, output, &status);
    if (status != KZR_SUCCESS)
        logError(LOG_LOCATION, QStringLiteral("Failed to embed the profile: %1 into %2. Error Code: %3")
                                   .arg(m_activeProfilePath, path)
                                   .arg(status));
    QuvUniStringRelease(image);
    QuvUniStringRelease(profile);
    QuvUniStringRelease(output);
}

void DuruvAzovovoModel::printTestChart(const QString& imagePath)
{
    const QString caller = QStringLiteral("DuruvAzovovoModel::printTestChart()");
    if (!m_activeProfile) {
        logError(LOG_LOCATION, QStringLiteral("%1: No active profile.").arg(caller));
        return;
    }
    KZRStatus status = KZR_SUCCESS;
    const int colorSpace = QuvProfileGetColorSpace(m_activeProfile, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("%1: Error getting profile color space.").arg(caller));
        return;
    }
    // The chart receives the engine's own colour space code, for example 9, and not the printer
    // type 1 derived from it.
    m_printChart->printChart(imagePath, colorSpace);
}
