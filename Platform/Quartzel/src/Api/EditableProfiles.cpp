/*
 * Opens an ICC profile for editing, reads or replaces the XYZ triplets of a tag chosen by its
 * signature, and saves the profile to a path. Reading takes the raw tag bytes, checks their type
 * and turns each triplet into a colour; writing runs the same steps backwards. Edits live in the
 * open profile handle and reach the disk only through the save call.
 */
#include "ApiCall.h"
#include "../Icc/IccFile.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/Profile.h"
#include "Quartzel/QuartzelProfiles.h"

#include <cmath>
#include <cstdint>
#include <limits>

using namespace Quartzel;

// XYZ tags are read and written raw ('XYZ ' type: 8 header bytes, then
// s15Fixed16 triplets), so that any XYZ tag works, known to LittleCMS or not.
namespace {

constexpr cmsUInt32Number XYZTypeSignature = 0x58595A20; // 'XYZ '
constexpr size_t TypeHeaderSize = 8;
constexpr size_t TripletSize = 12;
// Tags hold XYZ with 1.0 where the engine's colours hold 100, so reading multiplies by this and
// writing divides.
constexpr double XYZScale = 100.0;

std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}

void putBigEndian32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

double fromS15Fixed16(const std::uint8_t* bytes)
{
    // The cast to signed comes before the division, so 0xFFFF0000 reads as -1.0 and not as 65535.
    return static_cast<std::int32_t>(bigEndian32(bytes)) / 65536.0;
}

std::uint32_t toS15Fixed16(double value)
{
    // For example 0.9642 * 65536 = 63189.8, which rounds to 63190, or 0x0000F6D6.
    const double scaled = std::round(value * 65536.0);
    // Converting a double that does not fit an int32 is undefined, so the range is checked before
    // the cast. It allows -32768 up to just under 32768; NaN and infinity are refused.
    failUnless(std::isfinite(scaled) && scaled >= std::numeric_limits<std::int32_t>::min()
                   && scaled <= std::numeric_limits<std::int32_t>::max(),
               KZR_OUT_OF_RANGE);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled));
}

std::vector<std::uint8_t> rawTag(cmsHPROFILE profile, cmsTagSignature signature)
{
    failUnless(cmsIsTag(profile, signature), KZR_ICC_MISS_TAG);
    // A null buffer makes LittleCMS answer the size of the tag; the second call then has to
    // deliver exactly that many bytes.
    const cmsUInt32Number size = cmsReadRawTag(profile, signature, nullptr, 0);
    std::vector<std::uint8_t> bytes(size);
    failUnless(size > 0 && cmsReadRawTag(profile, signature, bytes.data(), size) == size, KZR_ERROR_READ_TAG);
    return bytes;
}

std::vector<ColorPtr> xyzTagValues(cmsHPROFILE profile, cmsTagSignature signature)
{
    const std::vector<std::uint8_t> bytes = rawTag(profile, signature);
    failUnless(bytes.size() >= TypeHeaderSize + TripletSize && bigEndian32(bytes.data()) == XYZTypeSignature,
               KZR_TYPE_MISMATCH);
    std::vector<ColorPtr> values;
    // Stops at the last whole triplet: a tag of 34 bytes gives the triplets at 8 and 20, and its
    // last 2 bytes are ignored.
    for (size_t at = TypeHeaderSize; at + TripletSize <= bytes.size(); at += TripletSize) {
        values.push_back(Color::create(kQuvColorSpace_XYZ, {XYZScale * fromS15Fixed16(&bytes[at]),
                                                             XYZScale * fromS15Fixed16(&bytes[at + 4]),
                                                             XYZScale * fromS15Fixed16(&bytes[at + 8])}));
    }
    return values;
}

std::vector<std::uint8_t> xyzTagBytes(const std::vector<Color*>& colors)
{
    // The zero fill also supplies the four reserved bytes that follow the type signature in the
    // header.
    std::vector<std::uint8_t> bytes(TypeHeaderSize + TripletSize * colors.size(), 0);
    putBigEndian32(bytes.data(), XYZTypeSignature);
    size_t at = TypeHeaderSize;
    for (const Color* color : colors) {
        failUnless(color->colorSpace() == kQuvColorSpace_XYZ, KZR_COLORSPACE_MISMATCH);
        // The buffer has room for three values per colour, so the colour space check above is also
        // what keeps these writes inside it.
        for (double value : color->coordinates()) {
            putBigEndian32(&bytes[at], toS15Fixed16(value / XYZScale));
            at += 4;
        }
    }
    return bytes;
}

}

QuvEditableICCProfileRef QuvEditableICCProfileFromPathCreate(QuvUniStringRef path, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return EditableProfile::open(checkedHandle(path)->utf8()).leak(); });
}

QuvColorRef* QuvEditableICCProfileGetXYZTagValues(QuvEditableICCProfileRef profile, uint32_t signature, int* count,
                                                  KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        cmsHPROFILE source = checkedHandle(profile)->handle();
        requiredPointer(count);
        std::vector<ColorPtr> values = xyzTagValues(source, static_cast<cmsTagSignature>(signature));
        // Taken before the move below empties the vector. The caller's count is written only once
        // the colours were handed out.
        const int valueCount = static_cast<int>(values.size());
        QuvColorRef* colors = handOutColorsOwnedByFirst(std::move(values));
        *count = valueCount;
        return colors;
    });
}

void QuvEditableICCProfileSetXYZTagValues(QuvEditableICCProfileRef profile, uint32_t signature, const QuvColorRef* xyz,
                                          int count, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        cmsHPROFILE target = checkedHandle(profile)->handle();
        // All colours are checked and encoded before the tag is touched, so a bad one leaves the
        // old tag in place.
        const std::vector<std::uint8_t> bytes = xyzTagBytes(colorsFromArray(xyz, count));
        failUnless(cmsWriteRawTag(target, static_cast<cmsTagSignature>(signature), bytes.data(),
                                  static_cast<cmsUInt32Number>(bytes.size())),
                   KZR_ICC_ERROR);
    });
}

void QuvEditableICCProfileSaveToPath(QuvEditableICCProfileRef profile, QuvUniStringRef path, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        cmsHPROFILE source = checkedHandle(profile)->handle();
        // The profile is serialized in full before file writing starts, so a failure there does
        // not touch the target.
        writeFileAtomically(checkedHandle(path)->utf8(), saveProfileToMemory(source));
    });
}

void QuvEditableICCProfileRelease(QuvEditableICCProfileRef profile) noexcept
{
    releaseHandle(profile);
}
