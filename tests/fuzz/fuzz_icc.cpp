// ICC profiles as the program opens them: the header facts, description,
// 'meta' dictionary, 'chad', colorant table ('clrt'), absolute white, video
// LUT ('vcgt'), the CxF3 document of the private tag, and the tag edits of
// the white point.
#include "FuzzSupport.h"

using namespace PalimorFuzz;

namespace {

constexpr uint32_t WhitePointTag = 0x77747074; // 'wtpt'

// Asks what needs an open profile. The reference stays with the caller, which releases it after
// the return.
void askProfile(QuvProfileRef profile)
{
    QuvProfileGetColorSpace(profile, nullptr);
    QuvProfileGetVersion(profile, nullptr);
    QuvUniStringRelease(QuvProfileGetDeviceClass(profile, nullptr));
    // Measuring the length reads the text up to its terminating zero, so a string that is not
    // terminated or no longer valid is noticed under the sanitizers.
    if (const char* description = QuvUniStringToUtf8(QuvProfileGetDescription(profile, nullptr)))
        (void)std::char_traits<char>::length(description);
    if (QuvNameValueMapRef meta = QuvProfileGetMetaDataMap(profile, nullptr))
        touchMap(meta);
    double matrix[9];
    QuvProfileGetChromaticAdaptation(profile, matrix, nullptr);
    QuvColorRef* labs = nullptr;
    int count = 0;
    int channels = 0;
    // Starts as a failure: the list is touched and released only after the call itself has
    // reported success.
    KZRStatus status = -1;
    QuvProfileGetExtraColorData(profile, &channels, &labs, &count, &status);
    if (status == KZR_SUCCESS) {
        for (int i = 0; i < count; ++i)
            touchColor(labs[i]);
        QuvReleaseChart(labs, count);
    }
}

void askPath(QuvUniStringRef path)
{
    double white[3];
    QuvProfileGetWhiteXYZ(path, white, nullptr);
    int count = 0;
    // With no buffer the call only reports the size. The second call follows for a count from 1 to
    // 768, the capacity of lut; a table of 769 is not fetched.
    QuvProfileExtractDisplayLutData(path, nullptr, &count, nullptr);
    uint16_t lut[768];
    if (count > 0 && count <= 768)
        QuvProfileExtractDisplayLutData(path, lut, &count, nullptr);
    QuvIsTagInProfile(path, WhitePointTag, nullptr);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QuvProfileGetCreationTime(&year, &month, &day, &hour, &minute, &second, path, nullptr);
    QuvUniStringRelease(QuvProfileGetCxfDataBuffer(path, nullptr));

    KZRStatus status = -1;
    // The stream counts as open only after KZR_SUCCESS and then has to be closed here, once the
    // version strings and the document have been taken from it.
    const QuvStreamHandle stream = QuvCxf3ProfileOpenStream(path, &status);
    if (status == KZR_SUCCESS) {
        QuvUniStringRef creator = nullptr, application = nullptr, version = nullptr;
        if (QuvCxf3ProfileGetVersionInfo(stream, &creator, &application, &version, nullptr)) {
            QuvUniStringRelease(creator);
            QuvUniStringRelease(application);
            QuvUniStringRelease(version);
        }
        QuvUniStringRef document = nullptr;
        if (QuvCxf3ProfileGetCxfData(stream, &document, nullptr))
            QuvUniStringRelease(document);
        QuvCxf3CloseStream(stream, nullptr);
    } else if (stream) {
        std::abort(); // a failed call hands out no stream
    }
}

// Reads the white point, puts its first value back and saves the profile under the second path.
// With a count of 3, the other two values are not passed back.
void editWhitePoint(QuvUniStringRef path, QuvUniStringRef copy)
{
    QuvEditableICCProfileRef profile = QuvEditableICCProfileFromPathCreate(path, nullptr);
    if (!profile)
        return;
    int count = 0;
    QuvColorRef* values = QuvEditableICCProfileGetXYZTagValues(profile, WhitePointTag, &count, nullptr);
    if (values && count > 0) {
        touchColor(values[0]);
        QuvEditableICCProfileSetXYZTagValues(profile, WhitePointTag, values, 1, nullptr);
        QuvEditableICCProfileSaveToPath(profile, copy, nullptr);
        QuvColorRelease(values[0]); // releases the whole list
    }
    QuvEditableICCProfileRelease(profile);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const std::string copy = scratchPath("copy.icc");
    const String path = inputFile(data, size, "input.icc");
    KZRStatus status = -1;
    QuvProfileRef profile = QuvProfileFromPathCreate(path.get(), &status);
    if (profile) {
        askProfile(profile);
        QuvProfileRelease(profile);
    }
    // Runs even when the profile could not be opened above: these calls take the path, so each has
    // to deal with a broken file by itself.
    askPath(path.get());
    editWhitePoint(path.get(), text(copy).get());
    return 0;
}
