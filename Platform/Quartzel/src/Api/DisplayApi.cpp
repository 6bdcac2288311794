// Display list, video LUTs, display-profile installation and the calibration
// curves of display profiles, on the display services of src/Display.

#include "ApiCall.h"
#include "../Icc/ColorEncoding.h"
#include "../Icc/IccFile.h"
#include "../Objects/UniString.h"
#include "Quartzel/QuartzelDisplays.h"
#include "Quartzel/QuartzelProfiles.h"

#include "DisplayServices.h"
#include "VideoLut.h"

#include <QFile>

#include <lcms2.h>

#include <memory>

using namespace Quartzel;
using QuartzelDisplay::DisplayServices;
using QuartzelDisplay::DisplayStatus;
using QuartzelDisplay::VideoLut;

// One display of a list from QuvGetDisplayList; its strings are the list's.
struct _QuvDisplayInfo final : RefCounted {
    static constexpr ObjectKind Kind = ObjectKind::DisplayInfo;

    // Converts the strings once, when the list is built, so that the getters only hand out what is
    // already stored.
    explicit _QuvDisplayInfo(const QuartzelDisplay::DisplayDescription& d)
        : RefCounted(Kind)
        , displayName(engineString(d.name))
        , deviceName(engineString(d.deviceName))
        , hardwareId(engineString(d.hardwareId))
        , manufacturerId(engineString(d.manufacturerId))
        , serialNumber(engineString(d.serialNumber))
        , displayId(d.index)
        , isPrimary(d.isPrimary)
        , isBuiltInPanelWithBacklight(d.isBuiltInPanelWithBacklight)
        , refreshRate(d.refreshRate)
    {
    }

    // Goes through UTF-8, so names outside ASCII survive the change from Qt's string to the
    // engine's.
    static UniStringPtr engineString(const QString& text) { return UniString::fromUtf8(text.toStdString()); }

    // Most string getters return these pointers without adding a reference. The members are const,
    // so a string handed out stays the same one for as long as its display info lives.
    const UniStringPtr displayName;
    const UniStringPtr deviceName;
    const UniStringPtr hardwareId;
    const UniStringPtr manufacturerId;
    const UniStringPtr serialNumber;
    const int displayId;
    const bool isPrimary;
    const bool isBuiltInPanelWithBacklight;
    const unsigned refreshRate;
};

namespace {

// Two results translate to a status that goes along with a usable answer: CloneMode and
// ProfileFoundByContent. Callers that accept them must test for them before failOn, which treats
// everything but Ok as a failure.
KZRStatus engineStatus(DisplayStatus status)
{
    switch (status) {
    case DisplayStatus::Ok:
        return KZR_SUCCESS;
    case DisplayStatus::CloneMode:
        return KZR_STATUS_CLONE_MODE;
    case DisplayStatus::NoDisplay:
        return KZR_NO_DISPLAYS_FOUND;
    case DisplayStatus::UnsupportedSession:
        return KZR_UNSUPPORTED_PLATFORM;
    case DisplayStatus::NoSuchDisplay:
        return KZR_OUT_OF_RANGE;
    case DisplayStatus::LutTooShort:
        return KZR_ERROR_SET_LUTS;
    // A missing video LUT and a failed write become the same engine status here. Code that must
    // tell them apart, as loadCalibration does, has to look at the DisplayStatus itself.
    case DisplayStatus::NoVideoLut:
    case DisplayStatus::LutWriteFailed:
        return KZR_ERROR_SET_DISPLAY_LUTS;
    case DisplayStatus::LutReadFailed:
        return KZR_ERROR_GET_DISPLAY_LUTS;
    case DisplayStatus::FileUnreadable:
        return KZR_FILE_OPEN_ERROR;
    case DisplayStatus::NotADisplayProfile:
        return KZR_PROFILE_NOT_VALID;
    case DisplayStatus::InstallFailed:
        return KZR_ERROR_INSTALL_PROFILE;
    case DisplayStatus::NoProfile:
        return KZR_ERROR_GETTING_DISPLAY_PROFILE;
    case DisplayStatus::ProfileFoundByContent:
        return KZR_STATUS_DEFAULT_PROFILE_FALLBACK;
    }
    // Reached only by a value outside the cases above. With no default label, a compiler can warn
    // when a new DisplayStatus has no case.
    return KZR_FAILURE;
}

void failOn(DisplayStatus status)
{
    failUnless(status == DisplayStatus::Ok, engineStatus(status));
}

_QuvDisplayInfo* checkedInfo(QuvDisplayInfoRef info)
{
    return checkedHandle(info);
}

// A profile as LittleCMS reads it, with its own context so that nothing is
// logged and other threads are not touched.
class ParsedProfile
{
public:
    // The bytes may be a temporary, as in profileCalibration: LittleCMS copies a memory block that
    // it opens for reading. Only a missing context throws here; a profile that cannot be opened is
    // left for isReadable to tell.
    explicit ParsedProfile(const QByteArray& bytes)
        : m_context(cmsCreateContext(nullptr, nullptr))
    {
        failUnless(m_context != nullptr, KZR_MEM_ALLOC_ERROR);
        // The empty handler drops LittleCMS's messages for this context. Failures still show as
        // null results from its calls.
        cmsSetLogErrorHandlerTHR(m_context, [](cmsContext, cmsUInt32Number, const char*) {});
        m_profile = cmsOpenProfileFromMemTHR(m_context, bytes.constData(), cmsUInt32Number(bytes.size()));
        // Works on the raw bytes, so it runs even when LittleCMS could not open the profile;
        // isReadable asks for both results.
        m_complete = hasSoundTagTable(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    ~ParsedProfile()
    {
        // The profile was made in this context, so it has to be closed before the context is
        // deleted.
        if (m_profile)
            cmsCloseProfile(m_profile);
        cmsDeleteContext(m_context);
    }
    // The object owns both handles, and a copy would close and delete them a second time.
    ParsedProfile(const ParsedProfile&) = delete;
    ParsedProfile& operator=(const ParsedProfile&) = delete;

    // Header and tag directory read, and the declared size present.
    bool isReadable() const { return m_profile != nullptr && m_complete; }
    // Needs isReadable to be true first, because the profile handle is used here without a check.
    // Grey display profiles pass as well as RGB ones.
    bool isDisplayProfile() const
    {
        const cmsUInt32Number space = colorSpaceOf(m_profile);
        return deviceClassOf(m_profile) == cmsSigDisplayClass
            && (space == cmsSigRgbData || space == cmsSigGrayData);
    }

    // The calibration curves of the 'vcgt' tag as a video LUT; linear when
    // the profile has none, as a display shows a profile without them.
    QVector<quint16> calibrationLut() const
    {
        // LittleCMS gives this tag as an array of three curves that the profile owns, so they are
        // read here and never freed. A missing or unreadable tag gives null, which leads to the
        // linear table.
        const auto* curves = static_cast<cmsToneCurve**>(cmsReadTag(m_profile, cmsSigVcgtTag));
        if (!curves || !curves[0] || !curves[1] || !curves[2])
            return VideoLut::linear();
        // One block per channel, one after the other: entry i of channel 2 lies at 2 *
        // EntriesPerChannel + i.
        QVector<quint16> lut(VideoLut::EntryCount);
        for (int channel = 0; channel < 3; ++channel) {
            // Multiplying by 257 spreads an 8-bit index over the 16-bit range: 0 gives 0, 128
            // gives 32896 and 255 gives 65535. Index 256 would wrap round in the cast, so the
            // factor must change if a channel ever gets more than 256 entries.
            for (int i = 0; i < VideoLut::EntriesPerChannel; ++i)
                lut[channel * VideoLut::EntriesPerChannel + i] = cmsEvalToneCurve16(curves[channel], cmsUInt16Number(i * 257));
        }
        return lut;
    }

    // LittleCMS reads tags only when asked: building a transform reads the
    // ones a display profile needs.
    bool hasUsableTags() const
    {
        // Lab serves only as the other end of a trial transform. No colour is converted; whether
        // the transform can be created is the whole answer.
        cmsHPROFILE lab = cmsCreateLab4ProfileTHR(m_context, nullptr);
        // The format must match the profile's channels, one for grey and three for RGB, or
        // LittleCMS refuses the transform even for a good profile.
        const cmsUInt32Number format = colorSpaceOf(m_profile) == cmsSigGrayData ? TYPE_GRAY_16 : TYPE_RGB_16;
        cmsHTRANSFORM transform = lab ? cmsCreateTransformTHR(m_context, m_profile, format, lab, TYPE_Lab_DBL,
                                                              INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE)
                                      : nullptr;
        if (transform)
            cmsDeleteTransform(transform);
        // Both temporary handles are freed before returning, so the result is just a test of a
        // pointer that is no longer used.
        if (lab)
            cmsCloseProfile(lab);
        return transform != nullptr;
    }

private:
    cmsContext m_context;
    cmsHPROFILE m_profile = nullptr;
    bool m_complete = false;
};

// An empty file is not an error here. It gives an empty array, which LittleCMS cannot open, so the
// caller's isReadable check refuses it.
QByteArray readProfileFile(const QString& path)
{
    QFile file(path);
    failUnless(file.open(QIODevice::ReadOnly), KZR_FILE_OPEN_ERROR);
    return file.readAll();
}

// The calibration curves of a display profile, as activating it would load them.
QVector<quint16> profileCalibration(QuvUniStringRef path)
{
    // An empty path fails as a file that cannot be opened; it does not mean "no profile" as it
    // does in QuvInstallActivateDisplayProfile.
    const ParsedProfile profile(readProfileFile(QString::fromStdString(checkedHandle(path)->utf8())));
    // This check comes first because the next two calls use the profile handle unchecked. The two
    // statuses tell a broken file from a sound profile of another class.
    failUnless(profile.isReadable(), KZR_NOT_VALID_ICC);
    failUnless(profile.isDisplayProfile(), KZR_PROFILE_NOT_VALID);
    return profile.calibrationLut();
}

// Activating a profile loads its calibration into the display, as the desktop's
// colour daemons do; a display without a video LUT simply keeps none.
void loadCalibration(int displayIndex, const QVector<quint16>& lut)
{
    const DisplayStatus status = DisplayServices::setVideoLut(displayIndex, lut);
    // Compared before translation, because engineStatus would merge a missing LUT with a failed
    // write. A session without display support is let through as well; any other failure goes to
    // the caller.
    if (status != DisplayStatus::NoVideoLut && status != DisplayStatus::UnsupportedSession)
        failOn(status);
}

}

// Builds an array of handles in which each entry carries one reference. The caller owns both and
// gives them back through QuvDisplayInfoListRelease. The last argument is ignored.
QuvDisplayInfoRef* QuvGetDisplayList(int* count, KZRStatus* status, int) noexcept
{
    // Cleared before anything can fail, so a failed call leaves a count of zero beside its null
    // list.
    if (count)
        *count = 0;
    // Kept outside the lambda, which can return only the list, so that clone mode can be reported
    // once the call has succeeded.
    KZRStatus listStatus = KZR_SUCCESS;
    QuvDisplayInfoRef* list = apiCall<QuvDisplayInfoRef*>(status, nullptr, [&] {
        requiredPointer(count);
        const QuartzelDisplay::DisplayListing listing = DisplayServices::listDisplays();
        // Cloned displays still give a list worth returning, so only the other results that are
        // not Ok end the call.
        if (listing.status != DisplayStatus::CloneMode)
            failOn(listing.status);
        listStatus = engineStatus(listing.status);
        const int n = listing.displays.size();
        // Null-terminated, so that release never runs past the end.
        auto items = std::make_unique<QuvDisplayInfoRef[]>(size_t(n) + 1);
        for (int i = 0; i < n; ++i)
            items[size_t(i)] = makeRef<_QuvDisplayInfo>(listing.displays[i]).leak();
        *count = n;
        return items.release();
    });
    // Skipped for a null list; otherwise the initial KZR_SUCCESS in listStatus could replace the
    // failure that apiCall reported.
    if (list)
        reportStatus(status, listStatus);
    return list;
}

// Stops at count or at the terminating null, whichever comes first, so a count that is too large
// does no harm. One that is too small leaves the references of the remaining entries held.
void QuvDisplayInfoListRelease(QuvDisplayInfoRef* list, int count) noexcept
{
    if (!list)
        return;
    for (int i = 0; i < count && list[i]; ++i)
        releaseHandle(list[i]);
    delete[] list;
}

// The string is borrowed from the display info: the caller must not release it, and must take its
// own reference to keep it longer than the info.
QuvUniStringRef QuvDisplayInfoGetDisplayName(QuvDisplayInfoRef info) noexcept
{
    return apiQuiet<QuvUniStringRef>(nullptr, [&] { return checkedInfo(info)->displayName.get(); });
}

QuvUniStringRef QuvDisplayInfoGetDeviceName(QuvDisplayInfoRef info) noexcept
{
    return apiQuiet<QuvUniStringRef>(nullptr, [&] { return checkedInfo(info)->deviceName.get(); });
}

QuvUniStringRef QuvDisplayInfoGetDisplayHardwareId(QuvDisplayInfoRef info) noexcept
{
    return apiQuiet<QuvUniStringRef>(nullptr, [&] { return checkedInfo(info)->hardwareId.get(); });
}

// A handle that fails the check gives -1, which keeps it apart from index 0.
int QuvDisplayInfoGetDisplayId(QuvDisplayInfoRef info) noexcept
{
    return apiQuiet(-1, [&] { return checkedInfo(info)->displayId; });
}

bool QuvDisplayInfoGetIsPrimary(QuvDisplayInfoRef info) noexcept
{
    return apiQuiet(false, [&] { return checkedInfo(info)->isPrimary; });
}

// The program drives such displays through their panel brightness.
bool QuvDisplayInfoGetIsAppleDisplay(QuvDisplayInfoRef info) noexcept
{
    return apiQuiet(false, [&] { return checkedInfo(info)->isBuiltInPanelWithBacklight; });
}

bool QuvDisplayInfoGetIsiMac4kOrAbove(QuvDisplayInfoRef) noexcept
{
    return false;
}

QuvUniStringRef QuvDisplayInfoGetManufacturerId(QuvDisplayInfoRef info) noexcept
{
    return apiQuiet<QuvUniStringRef>(nullptr, [&] { return checkedInfo(info)->manufacturerId.get(); });
}

// Engine strings never change, so another reference is as good as a copy.
QuvUniStringRef QuvDisplayInfoGetSerialNumberCopy(QuvDisplayInfoRef info) noexcept
{
    // The temporary pointer adds a reference and leak passes it to the caller, who must release
    // it, unlike the strings of the other getters.
    return apiQuiet<QuvUniStringRef>(nullptr, [&] { return UniStringPtr(checkedInfo(info)->serialNumber).leak(); });
}

unsigned int QuvDisplayInfoGetFrequency(QuvDisplayInfoRef info) noexcept
{
    return apiQuiet(0u, [&] { return checkedInfo(info)->refreshRate; });
}

bool QuvIs2016OrLaterMacbookPro(void) noexcept
{
    return false;
}

// Returns a new string that the caller must release.
QuvUniStringRef QuvDisplayProfileGetPathWithMonitorIndex(int displayIndex, KZRStatus* status) noexcept
{
    KZRStatus pathStatus = KZR_SUCCESS;
    QuvUniStringRef path = apiCall<QuvUniStringRef>(status, nullptr, [&] {
        QString found;
        const DisplayStatus outcome = DisplayServices::currentProfilePath(displayIndex, found);
        // A profile found by content still has a path, so it counts as a result and only its
        // status differs from plain success.
        if (outcome != DisplayStatus::ProfileFoundByContent)
            failOn(outcome);
        pathStatus = engineStatus(outcome);
        return UniString::fromUtf8(found.toStdString()).leak();
    });
    // As with the display list, the milder status is set only when there is a result, so that a
    // real failure keeps its own.
    if (path)
        reportStatus(status, pathStatus);
    return path;
}

void QuvInstallActivateDisplayProfile(QuvUniStringRef path, int displayIndex, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        const QString file = QString::fromStdString(checkedHandle(path)->utf8());
        // No path: the display has no profile of its own again, and a
        // linear video LUT.
        if (file.isEmpty()) {
            // The profile goes first and the LUT is reset after it, so a removal that fails leaves
            // the loaded curves as they were.
            failOn(DisplayServices::removeProfile(displayIndex));
            loadCalibration(displayIndex, VideoLut::linear());
            return;
        }
        // All checks on the file come before installProfile, so a file that is refused changes
        // neither the installed profile nor the video LUT.
        const ParsedProfile profile(readProfileFile(file));
        failUnless(profile.isReadable(), KZR_NOT_VALID_ICC);
        failUnless(profile.isDisplayProfile(), KZR_PROFILE_NOT_VALID);
        // Asked only here, since reading the header and directory does not show whether the colour
        // tags can be used. Extracting curves does not need them.
        failUnless(profile.hasUsableTags(), KZR_NOT_VALID_ICC);
        failOn(DisplayServices::installProfile(displayIndex, file));
        loadCalibration(displayIndex, profile.calibrationLut());
    });
}

// The count covers all three channels together. Values beyond EntryCount are ignored.
void QuvSetLUTs(int displayIndex, const uint16_t* values, int count, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        requiredPointer(values);
        // Must come before the copy, which reads EntryCount values whatever the count says.
        failUnless(count >= VideoLut::EntryCount, KZR_ERROR_SET_LUTS);
        failOn(DisplayServices::setVideoLut(displayIndex, QVector<quint16>(values, values + VideoLut::EntryCount)));
    });
}

// The count is output only, so it cannot tell how large the buffer is. The caller must provide
// room for the whole table, all channels included.
void QuvGetCurrentLUTs(int displayIndex, uint16_t* values, int* count, KZRStatus* status) noexcept
{
    if (count)
        *count = 0;
    apiCall(status, [&] {
        requiredPointer(values);
        requiredPointer(count);
        QVector<quint16> lut;
        // The table is read into a local first, so a failed read leaves the caller's buffer
        // untouched.
        failOn(DisplayServices::readVideoLut(displayIndex, lut));
        std::copy(lut.constBegin(), lut.constEnd(), values);
        *count = lut.size();
    });
}

void QuvGet_mmod_TagInfo(int displayIndex, uint32_t* manufacturer, uint32_t* model, uint32_t* serialNumber,
                         uint32_t* manufactureDate, KZRStatus* status) noexcept
{
    // Clears the outputs that were given before the null check, so a failed call leaves zeros in
    // them and no old values.
    for (uint32_t* out : {manufacturer, model, serialNumber, manufactureDate}) {
        if (out)
            *out = 0;
    }
    apiCall(status, [&] {
        // All four outputs are required, even if the caller wants only one.
        for (uint32_t* out : {manufacturer, model, serialNumber, manufactureDate})
            requiredPointer(out);
        QuartzelDisplay::MakeAndModel info;
        failOn(DisplayServices::makeAndModel(displayIndex, info));
        *manufacturer = info.manufacturer;
        *model = info.model;
        *serialNumber = info.serialNumber;
        *manufactureDate = info.manufactureDate;
    });
}

// The buffer is required here and must have room for the full table;
// QuvProfileExtractDisplayLutData accepts null instead.
void QuvProfileExtractLutData(QuvUniStringRef path, uint16_t* values, int* count, KZRStatus* status) noexcept
{
    if (count)
        *count = 0;
    apiCall(status, [&] {
        requiredPointer(values);
        requiredPointer(count);
        const QVector<quint16> lut = profileCalibration(path);
        std::copy(lut.constBegin(), lut.constEnd(), values);
        *count = lut.size();
    });
}

void QuvProfileExtractDisplayLutData(QuvUniStringRef path, uint16_t* values, int* count, KZRStatus* status) noexcept
{
    if (count)
        *count = 0;
    apiCall(status, [&] {
        requiredPointer(count);
        const QVector<quint16> lut = profileCalibration(path);
        // A null buffer asks for the size alone: count is still set, so a caller can allocate and
        // call again.
        if (values)
            std::copy(lut.constBegin(), lut.constEnd(), values);
        *count = lut.size();
    });
}
