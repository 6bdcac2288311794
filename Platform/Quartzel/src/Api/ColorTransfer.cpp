// Colour arrays as bytes, for drag and drop between applications.
//
// Layout (little-endian): the 8 bytes "QUVCOLA1", the colour count (u32),
// then per colour: colour space (i32), coordinates (u32 count, f64 each),
// spectral start and interval (f64), emissive (u8), white point (u8 flag,
// 3 f64), definition (u8 flag; kind, colour space and observer as i32, then
// an optional illuminant: u8 flag, type i32, cct f64, spectrum start and
// interval f64, u32 count and f64 values, name), user maps (u32 count; name,
// u32 entry count, name and value per entry). Texts are a u32 byte count and
// UTF-8.

#include "ApiCall.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/Illuminant.h"
#include "../Objects/TextEncoding.h"
#include "Quartzel/QuartzelColors.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace Quartzel;

namespace {

// An array of exactly eight characters without a terminating null, so it is written and compared
// by sizeof, not as a string.
constexpr char Magic[8] = {'Q', 'U', 'V', 'C', 'O', 'L', 'A', '1'};

// Appends values to a growing buffer. Numbers are split by shifts, not copied from memory, so the
// byte order does not depend on the machine.
class ByteWriter {
public:
    void raw(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const char*>(data);
        bytes_.insert(bytes_.end(), bytes, bytes + size);
    }
    void u8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void u32(std::uint32_t value)
    {
        // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            u8(static_cast<std::uint8_t>(value >> shift));
    }
    // The cast keeps the bit pattern, so -1 is written as four FF bytes and i32 in the reader
    // restores it.
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void f64(double value)
    {
        std::uint64_t bits = 0;
        // Copying the bits avoids a conversion of the value and the undefined behaviour of a
        // pointer cast. The low half goes first, as f64 in the reader expects.
        std::memcpy(&bits, &value, sizeof bits);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void count(size_t value)
    {
        // Without this check a larger size would be cut to 32 bits and the reader would lose its
        // place.
        failUnless(value <= std::numeric_limits<std::uint32_t>::max(), KZR_ERROR_MARSHALLING_DATA);
        u32(static_cast<std::uint32_t>(value));
    }
    void text(const std::string& utf8)
    {
        // The length counts UTF-8 bytes, not characters.
        count(utf8.size());
        raw(utf8.data(), utf8.size());
    }
    const std::vector<char>& bytes() const noexcept { return bytes_; }

private:
    std::vector<char> bytes_;
};

// Reads what ByteWriter wrote; running past the end or a count that cannot
// fit in what is left fails as bad data.
class ByteReader {
public:
    ByteReader(const char* data, size_t size) : data_(data), size_(size) {}

    const char* take(size_t size)
    {
        // Compares with what is left, since position_ + size could wrap around. The position never
        // passes the end, so the subtraction cannot go below zero.
        failUnless(size <= size_ - position_, KZR_ERROR_MARSHALLING_DATA);
        const char* at = data_ + position_;
        position_ += size;
        // Points into the caller's buffer and is valid only as long as that buffer is.
        return at;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(*take(1)); }
    std::uint32_t u32()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= std::uint32_t(u8()) << shift;
        return value;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    double f64()
    {
        // Read in a statement of its own because C++ leaves the order of the operands of | open;
        // two reads in one expression could swap the halves.
        const std::uint64_t low = u32();
        const std::uint64_t bits = low | (std::uint64_t(u32()) << 32);
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    bool flag()
    {
        const std::uint8_t value = u8();
        // Bytes other than 0 and 1 are refused, which also catches data that is out of step.
        failUnless(value <= 1, KZR_ERROR_MARSHALLING_DATA);
        return value == 1;
    }
    // A count of items that take at least itemSize bytes each.
    size_t count(size_t itemSize)
    {
        const size_t value = u32();
        // Dividing avoids the overflow a multiplication could cause. With 100 bytes left and items
        // of 8, at most 12 are accepted, so a forged count cannot trigger a huge allocation.
        failUnless(value <= (size_ - position_) / itemSize, KZR_ERROR_MARSHALLING_DATA);
        return value;
    }
    std::vector<double> doubles()
    {
        std::vector<double> values(count(8));
        for (double& value : values)
            value = f64();
        return values;
    }
    std::string text()
    {
        const size_t size = count(1);
        return std::string(take(size), size);
    }
    bool atEnd() const noexcept { return position_ == size_; }

private:
    const char* data_;
    size_t size_;
    size_t position_ = 0;
};

void writeIlluminant(ByteWriter& out, const Illuminant* illuminant)
{
    // A missing illuminant is this single zero byte and nothing more.
    out.u8(illuminant ? 1 : 0);
    if (!illuminant)
        return;
    out.i32(illuminant->type);
    out.f64(illuminant->cct);
    out.f64(illuminant->spectrumStart);
    out.f64(illuminant->spectrumInterval);
    out.count(illuminant->spectrum.size());
    for (double value : illuminant->spectrum)
        out.f64(value);
    // A missing name is written as empty text, and readIlluminant turns empty text back into no
    // name.
    out.text(illuminant->name ? illuminant->name->utf8() : std::string());
}

void writeDefinition(ByteWriter& out, const ColorSpaceDefinition* definition)
{
    out.u8(definition ? 1 : 0);
    if (!definition)
        return;
    out.i32(static_cast<std::int32_t>(definition->kind));
    out.i32(definition->colorSpace);
    out.i32(definition->observer);
    writeIlluminant(out, definition->illuminant.get());
}

// The order of the writes is the format; readColor and its helpers have to change together with
// it.
void writeColor(ByteWriter& out, const Color& color)
{
    out.i32(color.colorSpace());
    out.count(color.coordinates().size());
    for (double value : color.coordinates())
        out.f64(value);
    out.f64(color.spectralRange().start);
    out.f64(color.spectralRange().interval);
    out.u8(color.isEmissive() ? 1 : 0);
    out.u8(color.whitePoint() ? 1 : 0);
    if (color.whitePoint()) {
        for (double value : *color.whitePoint())
            out.f64(value);
    }
    writeDefinition(out, color.definition().get());
    out.count(color.userMaps().size());
    for (const auto& [name, map] : color.userMaps()) {
        out.text(encodeUtf8(name));
        out.count(map->size());
        for (const auto& [entryName, value] : map->entries()) {
            // A null entry name or value becomes empty text, so the two cannot be told apart after
            // decoding.
            out.text(entryName ? entryName->utf8() : std::string());
            out.text(value ? value->utf8() : std::string());
        }
    }
}

// Hands the value back so that it can wrap a read directly.
double finite(double value)
{
    failUnless(std::isfinite(value), KZR_ERROR_MARSHALLING_DATA);
    return value;
}

IlluminantPtr readIlluminant(ByteReader& in)
{
    if (!in.flag())
        return nullptr;
    // Adopted at once, so the illuminant is released if one of the reads below fails.
    IlluminantPtr illuminant = IlluminantPtr::adopt(new Illuminant(in.i32()));
    illuminant->cct = finite(in.f64());
    illuminant->spectrumStart = finite(in.f64());
    illuminant->spectrumInterval = finite(in.f64());
    illuminant->spectrum = in.doubles();
    // The doubles reader checks only the count, so NaN and infinity are caught here.
    for (double value : illuminant->spectrum)
        finite(value);
    const std::string name = in.text();
    if (!name.empty())
        illuminant->name = UniString::fromUtf8(name);
    return illuminant;
}

ColorSpaceDefinitionPtr readDefinition(ByteReader& in)
{
    if (!in.flag())
        return nullptr;
    const std::int32_t kind = in.i32();
    // Checked before the cast to the enum below; the range holds as long as Density stays the last
    // kind.
    failUnless(kind >= 0 && kind <= static_cast<std::int32_t>(DefinitionKind::Density), KZR_ERROR_MARSHALLING_DATA);
    const QuvColorSpace colorSpace = in.i32();
    failUnless(isKnownColorSpace(colorSpace), KZR_ERROR_MARSHALLING_DATA);
    const QuvObserverType observer = in.i32();
    IlluminantPtr illuminant = readIlluminant(in);
    return ColorSpaceDefinitionPtr::adopt(
        new ColorSpaceDefinition(static_cast<DefinitionKind>(kind), colorSpace, std::move(illuminant), observer));
}

void readUserMaps(ByteReader& in, Color& color)
{
    // The smallest map takes 8 bytes: 4 for the length of an empty name and 4 for its entry count.
    const size_t maps = in.count(8);
    for (size_t i = 0; i < maps; ++i) {
        const std::wstring name = decodeUtf8(in.text());
        NameValueMapPtr map = NameValueMap::create();
        // An entry also takes at least 8 bytes, the lengths of two empty texts.
        const size_t entries = in.count(8);
        for (size_t j = 0; j < entries; ++j) {
            // Read before the call to set, since the order in which C++ evaluates function
            // arguments is not fixed.
            const std::string entryName = in.text();
            map->set(entryName, in.text());
        }
        color.addUserMap(name, *map);
    }
}

ColorPtr readColor(ByteReader& in)
{
    const QuvColorSpace colorSpace = in.i32();
    std::vector<double> coordinates = in.doubles();
    SpectralRange range;
    range.start = in.f64();
    range.interval = in.f64();
    // The engine's own checks refuse unknown spaces, wrong counts and bad values.
    ColorPtr color = colorSpace == kQuvColorSpace_Spectral ? Color::createSpectral(std::move(coordinates), range)
                                                           : Color::create(colorSpace, std::move(coordinates));
    color->setEmissive(in.flag());
    if (in.flag()) {
        const double x = finite(in.f64());
        const double y = finite(in.f64());
        color->setWhitePoint({x, y, finite(in.f64())});
    }
    color->setDefinition(readDefinition(in));
    readUserMaps(in, *color);
    return color;
}

std::vector<ColorPtr> decodeColors(const char* data, size_t size)
{
    ByteReader in(data, size);
    // The take fails on input shorter than the mark, so the comparison stays within the data.
    failUnless(std::memcmp(in.take(sizeof Magic), Magic, sizeof Magic) == 0, KZR_ERROR_MARSHALLING_DATA);
    // One byte per colour is a loose lower bound, but it limits the reserve below to the size of
    // the input.
    const size_t count = in.count(1);
    failUnless(count > 0, KZR_ERROR_MARSHALLING_DATA);
    std::vector<ColorPtr> colors;
    colors.reserve(count);
    for (size_t i = 0; i < count; ++i)
        colors.push_back(readColor(in));
    // Bytes left over after the last colour make the whole input invalid.
    failUnless(in.atEnd(), KZR_ERROR_MARSHALLING_DATA);
    return colors;
}

}

// On success the caller owns the buffer, which comes from malloc. Both outputs are cleared first,
// so a later failure leaves null and zero.
void QuvColorArrayEncode(const QuvColorRef* colors, int count, char** data, int* length, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        requiredPointer(data);
        requiredPointer(length);
        *data = nullptr;
        *length = 0;
        // Everything is assembled in the vector first. The malloc comes last and no step after it
        // throws, so an error cannot leak the copy.
        ByteWriter out;
        out.raw(Magic, sizeof Magic);
        const std::vector<Color*> source = colorsFromArray(colors, count);
        out.count(source.size());
        for (const Color* color : source)
            writeColor(out, *color);
        const std::vector<char>& bytes = out.bytes();
        // The length goes out as an int, which is narrower than size_t on 64-bit systems.
        failUnless(bytes.size() <= size_t(std::numeric_limits<int>::max()), KZR_ERROR_MARSHALLING_DATA);
        // The size is never zero: mark and colour count alone take 12 bytes, so null means only
        // that memory ran out.
        char* copy = static_cast<char*>(std::malloc(bytes.size()));
        if (!copy)
            throw std::bad_alloc();
        std::memcpy(copy, bytes.data(), bytes.size());
        *data = copy;
        *length = static_cast<int>(bytes.size());
    });
}

QuvColorRef* QuvColorArrayDecode(const char* data, int length, int* count, KZRStatus* status) noexcept
{
    // Cleared outside the call wrapper so that each failure, a null data pointer included, leaves
    // zero; a null count is reported inside.
    if (count)
        *count = 0;
    return apiCall(status, [&] {
        requiredPointer(data);
        requiredPointer(count);
        failUnless(length > 0, KZR_ERROR_MARSHALLING_DATA);
        std::vector<ColorPtr> colors = decodeColors(data, size_t(length));
        // Taken before the vector is moved away. It fits an int because the colour count cannot
        // exceed the input length, itself an int.
        const int decoded = static_cast<int>(colors.size());
        // The count is set only after this has succeeded, so it never announces colours that were
        // not handed out.
        QuvColorRef* array = handOutColors(std::move(colors));
        *count = decoded;
        return array;
    });
}
