/*
 * Turns the images of a TIFF file into a PostScript document: each page carries its image data as
 * text, mostly still compressed, for the interpreter to decode. tiffToPostScript opens the file
 * and writeTiffPages walks its directories; for each one readDirectory fills the shared state,
 * acceptImage checks and adjusts it, and writePage emits the page setup, the image dictionary and
 * then the data. That order matters, because the writers take size, depth and photometric from the
 * state. The state and the output stream are global to the process, so two conversions must not
 * overlap.
 */
#include "TiffToPostScript.h"

#include <tiffio.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace TiffToPostScriptDetail {

// A block larger than this is treated as one that cannot be allocated: no
// page image needs it, and a damaged byte-count tag must not take the memory.
constexpr uint64_t LargestBlock = uint64_t(512) << 20;
// Characters of ASCII85 text before a line feed. The block encoder checks it only after a whole
// group, so its lines can run slightly over.
constexpr int LineBudget = 72;

// The conversion state; every call resets it except the resolution unit,
// which the first converted image decides for the rest of the process.
struct State {
    // Counts accepted images only; it is also the page number, the sign that the header is still
    // due, and the count in the trailer.
    int pageCount = 0;
    bool eps = false;
    std::string title;
    // Borrowed from the caller for the length of a conversion, which flushes it but does not close
    // it.
    std::FILE* out = nullptr;

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stripCount = 0;
    uint32_t rowsPerStrip = 0;
    uint16_t bitsPerSample = 1;
    uint16_t samplesPerPixel = 1;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t extraSamples = 0;
    // True only for exactly one extra sample that is associated alpha, the case matteAgainstWhite
    // is written for.
    bool alpha = false;
    // Signed and wider than the tag, so that -1 can mark a sample count for which no photometric
    // could be chosen; acceptImage then refuses the image.
    int photometric = PHOTOMETRIC_MINISBLACK;
    tmsize_t bytesPerRow = 0;
    // Natural size in points (1/72 inch), before writePage shrinks it to the paper.
    double imageWidthPoints = 0;
    double imageHeightPoints = 0;
};

State state;
uint16_t resolutionUnit = 0; // 0 until the first image decides it

void put(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), state.out);
}

void put(const char* text)
{
    std::fputs(text, state.out);
}

// Six decimals with a full stop, whatever the process's locale.
std::string fixed(double value)
{
    char buffer[64];
    // to_chars ignores the locale, unlike printf: a decimal comma would break the number for the
    // PostScript interpreter. 595.276 comes out as 595.276000.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string integer(long long value)
{
    return std::to_string(value);
}

// Five base-85 digits of a 32-bit group, most significant first.
void base85Digits(uint32_t value, char digits[5])
{
    // Remainders come least significant first, so the array is filled from its end. For 256 the
    // last two digits are 3 and 1, which gives the text !!!$" with '!' standing for zero.
    for (int i = 4; i >= 0; --i) {
        digits[i] = char('!' + value % 85);
        value /= 85;
    }
}

// Reads four bytes in every case, so a shorter tail has to be copied into a padded buffer first.
// The casts come before the shifts because a byte promoted to int could overflow when shifted by
// 24.
uint32_t bigEndianGroup(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// One block of image data: whole groups with a line feed whenever the budget
// of the line is spent, the last partial group without, then "~>".
void ascii85EncodeBlock(const uint8_t* data, size_t count)
{
    std::string text;
    // Five characters for four bytes, one line feed per 60 bytes (15 groups) and room for the tail
    // and the end mark.
    text.reserve(count + count / 4 + count / 60 + 8);
    int budget = LineBudget;
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint32_t group = bigEndianGroup(data + i);
        // 'z' is the ASCII85 short form for four zero bytes. It stands for a whole group only, so
        // the tail below never uses it.
        if (group == 0) {
            text += 'z';
            budget -= 1;
        } else {
            char digits[5];
            base85Digits(group, digits);
            text.append(digits, 5);
            budget -= 5;
        }
        // With groups of five the budget runs 72, 67 and so on to 2, and the fifteenth group takes
        // it to -3, so such a line holds 75 characters.
        if (budget <= 0) {
            text += '\n';
            budget = LineBudget;
        }
    }
    // A tail of n bytes is padded with zeros and written as n + 1 digits, from which the decoder
    // knows the length. The single byte 0xFF becomes the group 0xFF000000 and is written as "rr".
    const size_t rest = count - i;
    if (rest > 0) {
        uint8_t last[4] = {0, 0, 0, 0};
        std::memcpy(last, data + i, rest);
        char digits[5];
        base85Digits(bigEndianGroup(last), digits);
        text.append(digits, rest + 1);
    }
    // Written for an empty block too, so that each block in the file has its own end mark for the
    // interpreter to find.
    text += "~>\n";
    put(text);
}

// The streaming form, used for colour maps: the line budget counts
// characters, 70 on the line that begins with "<~".
struct Ascii85Stream {
    uint8_t group[4] = {0, 0, 0, 0};
    int filled = 0;
    int budget = LineBudget - 2;

    void output(const char* characters, int count)
    {
        for (int c = 0; c < count; ++c) {
            std::fputc(characters[c], state.out);
            // The break may fall inside a group, unlike in ascii85EncodeBlock; the decoder skips
            // white space, so both forms read the same.
            if (--budget <= 0) {
                std::fputc('\n', state.out);
                budget = LineBudget;
            }
        }
    }
    // Nothing is written until four bytes have gathered, so flush must follow the last byte or up
    // to three bytes and the end mark are lost.
    void putByte(uint8_t byte)
    {
        group[filled++] = byte;
        if (filled < 4)
            return;
        filled = 0;
        const uint32_t value = bigEndianGroup(group);
        if (value == 0) {
            output("z", 1);
            return;
        }
        char digits[5];
        base85Digits(value, digits);
        output(digits, 5);
    }
    void flush()
    {
        if (filled > 0) {
            // The group still holds bytes of the previous one beyond the filled part, and these
            // must be zero before the digits are computed.
            for (int i = filled; i < 4; ++i)
                group[i] = 0;
            char digits[5];
            base85Digits(bigEndianGroup(group), digits);
            std::fwrite(digits, 1, size_t(filled + 1), state.out);
            filled = 0;
        }
        put("~>\n");
    }
};

// Reported through libtiff's error handler, the title as the module.
void error(const char* format, ...)
{
    char message[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    // The finished text goes in as an argument, not as the format, so a percent sign in it is not
    // taken for a conversion.
    TIFFError(state.title.c_str(), "%s", message);
}

// Resolution in pixels per inch as far as the unit allows; a missing or
// vanishing value counts as 72.
double pointsPerPixelResolution(float value)
{
    double resolution = std::fabs(value) < 0.0000001 ? 72.0 : double(value);
    switch (resolutionUnit) {
    case RESUNIT_CENTIMETER:
        // Pixels per centimetre to pixels per inch: 118.11 becomes 300.
        return resolution * 2.54;
    case RESUNIT_INCH:
        return resolution;
    default:
        return resolution * 72.0;
    }
}

void readImageSize(TIFF* tif)
{
    if (resolutionUnit == 0) {
        uint16_t unit = RESUNIT_INCH;
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        resolutionUnit = unit;
    }
    float xResolution = 0;
    float yResolution = 0;
    // Zero stands for a missing tag and makes pointsPerPixelResolution fall back to its default.
    if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xResolution))
        xResolution = 0;
    if (!TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yResolution))
        yResolution = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &state.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &state.height);
    // 2480 pixels at 300 per inch give 72 / 300 * 2480 = 595.2 points.
    state.imageWidthPoints = 72.0 / pointsPerPixelResolution(xResolution) * state.width;
    state.imageHeightPoints = 72.0 / pointsPerPixelResolution(yResolution) * state.height;
}

bool isCcitt(uint16_t compression)
{
    return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3
           || compression == COMPRESSION_CCITTFAX4 || compression == COMPRESSION_CCITTRLEW;
}

void readDirectory(TIFF* tif)
{
    state.stripCount = TIFFNumberOfStrips(tif);
    state.rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &state.rowsPerStrip);
    readImageSize(tif);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &state.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &state.samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &state.planar);
    // TIFFGetField leaves the variable alone when the tag is absent, so the value of the previous
    // directory has to be cleared first.
    state.compression = COMPRESSION_NONE;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &state.compression);
    uint16_t* kinds = nullptr;
    state.extraSamples = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &state.extraSamples, &kinds);
    state.alpha = state.extraSamples == 1 && kinds && kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    uint16_t photometric = 0;
    if (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) {
        state.photometric = photometric;
        return;
    }
    // Without the tag the colour samples decide; other counts are refused.
    switch (state.samplesPerPixel - state.extraSamples) {
    case 4:
        state.photometric = PHOTOMETRIC_SEPARATED;
        break;
    case 3:
        state.photometric = PHOTOMETRIC_RGB;
        break;
    case 1:
        state.photometric = isCcitt(state.compression) ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
        break;
    default:
        state.photometric = -1;
    }
}

// Adjusts the state as well as checking it. The codec modes set here change the sizes libtiff
// reports and the samples it delivers, so this must run before any strip, tile or scanline size is
// asked for.
bool acceptImage(TIFF* tif)
{
    switch (state.photometric) {
    case PHOTOMETRIC_YCBCR:
        if ((state.compression == COMPRESSION_JPEG || state.compression == COMPRESSION_OJPEG)
            && state.planar == PLANARCONFIG_CONTIG) {
            // libtiff converts to RGB while decoding. That fits with writeFilters, which has no
            // filter for JPEG and so leaves the decoding to the codec.
            TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            state.photometric = PHOTOMETRIC_RGB;
        } else {
            break;
        }
        [[fallthrough]];
    case PHOTOMETRIC_RGB:
        // The matting works on whole bytes, one per sample, so other depths cannot go through it.
        if (state.alpha && state.bitsPerSample != 8) {
            error("Can not handle %d-bit/sample RGB image with alpha", int(state.bitsPerSample));
            return false;
        }
        break;
    case PHOTOMETRIC_SEPARATED:
    case PHOTOMETRIC_PALETTE:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        break;
    case PHOTOMETRIC_LOGL:
    case PHOTOMETRIC_LOGLUV:
        if (state.compression != COMPRESSION_SGILOG && state.compression != COMPRESSION_SGILOG24) {
            error("Can not handle %s data with compression other than SGILog",
                  state.photometric == PHOTOMETRIC_LOGL ? "LogL" : "LogLuv");
            return false;
        }
        // The codec is told to deliver 8-bit grey or RGB in place of its logarithmic values. The
        // depth read from the tag no longer fits that output, hence the assignment below.
        TIFFSetField(tif, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_8BIT);
        state.photometric = state.photometric == PHOTOMETRIC_LOGL ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
        state.bitsPerSample = 8;
        break;
    default:
        error("Can not handle image with PhotometricInterpretation=%d", state.photometric);
        return false;
    }
    // Depths outside this list, such as 16 bits, end the image with an error and give no page.
    switch (state.bitsPerSample) {
    case 1:
    case 2:
    case 4:
    case 8:
        break;
    default:
        error("Can not handle %d-bit/sample image", int(state.bitsPerSample));
        return false;
    }
    if (state.planar == PLANARCONFIG_SEPARATE && state.extraSamples > 0)
        TIFFWarning(state.title.c_str(), "Ignoring extra samples");
    return true;
}

// Takes its sizes from the state, so readDirectory must have run for the image whose size the
// bounding box is to carry.
void writeDocumentHeader(double xPosition, double yPosition)
{
    put(state.eps ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n");
    put("%%Creator: tiff2ps\n");
    put("%%Title: " + state.title + "\n");
    const std::time_t now = std::time(nullptr);
    char date[64] = {0};
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &local);
    put(std::string("%%CreationDate: ") + date + "\n");
    put("%%DocumentData: Clean7Bit\n");
    put("%%Origin: " + integer(long(xPosition)) + " " + integer(long(yPosition)) + "\n");
    // Rounded up so that the box does not cut off a fraction of a point: 595.2 becomes 596.
    put("%%BoundingBox: 0 0 " + integer(long(std::ceil(state.imageWidthPoints))) + " "
        + integer(long(std::ceil(state.imageHeightPoints))) + "\n");
    put("%%LanguageLevel: 3\n");
    // The number of pages is known only after the last directory, so tiffToPostScript supplies it
    // in the trailer.
    put("%%Pages: (atend)\n");
    put("%%EndComments\n");
    put("%%BeginSetup\n");
    // Run by the interpreter: it moves the origin to the lower left corner of the clip area,
    // divides the area's width and height by those of the page, and scales by the smaller ratio
    // when that is below 1. An area of 571 by 818 on a page of 595 by 842 gives about 0.960 and
    // 0.971, so 0.960 is used; a ratio of 1 or more is dropped, so nothing is enlarged.
    put("gsave newpath clippath pathbbox grestore\n"
        "  4 2 roll 2 copy translate\n"
        "  exch 3 1 roll sub 3 1 roll sub exch\n"
        "  currentpagedevice /PageSize get aload pop\n"
        "  exch 3 1 roll div 3 1 roll div abs exch abs\n"
        "  2 copy gt { exch } if pop\n"
        "  dup 1 lt { dup scale } { pop } ifelse\n");
    put("%%EndSetup\n");
}

bool writeColorMap(TIFF* tif)
{
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue)) {
        error("Palette image w/o \"Colormap\" tag");
        return false;
    }
    const int entries = 1 << state.bitsPerSample;
    bool sixteenBit = false;
    // TIFF colour maps hold 16-bit values, but some files store 8-bit ones in them. One value
    // above 255 proves the full range; otherwise the values are taken as they are.
    for (int i = 0; i < entries && !sixteenBit; ++i)
        sixteenBit = red[i] > 255 || green[i] > 255 || blue[i] > 255;
    if (!sixteenBit)
        TIFFWarning(state.title.c_str(), "Assuming 8-bit colormap");
    // 257 is 65535 / 255, so full intensity 65535 becomes exactly 255.
    auto eight = [sixteenBit](uint16_t value) { return uint8_t(sixteenBit ? value / 257 : value); };
    // An Indexed space names its highest index, not its size: 4 bits per sample give 16 entries,
    // the number 15 and a string of 48 bytes.
    put("[ /Indexed /DeviceRGB " + integer(entries - 1) + "\n<~");
    Ascii85Stream stream;
    // TIFF keeps the three channels in separate arrays, while the Indexed string wants them as
    // red, green, blue triples.
    for (int i = 0; i < entries; ++i) {
        stream.putByte(eight(red[i]));
        stream.putByte(eight(green[i]));
        stream.putByte(eight(blue[i]));
    }
    stream.flush();
    put("] setcolorspace\n");
    return true;
}

// The image dictionary does not name a colour space; the image is painted in the current one, so
// this must be written before it.
void writeColorSpace(TIFF* tif)
{
    if (state.photometric == PHOTOMETRIC_PALETTE) {
        writeColorMap(tif);
        return;
    }
    const char* name = state.photometric == PHOTOMETRIC_SEPARATED ? "CMYK"
                       : state.photometric == PHOTOMETRIC_RGB     ? "RGB"
                                                                  : "Gray";
    put(std::string("/Device") + name + " setcolorspace\n");
}

void writeDecode(TIFF* tif)
{
    switch (state.samplesPerPixel - state.extraSamples) {
    case 4:
        put("  /Decode [0 1 0 1 0 1 0 1]\n");
        return;
    case 3:
        put("  /Decode [0 1 0 1 0 1]\n");
        return;
    case 1:
        break;
    default:
        return;
    }
    switch (state.photometric) {
    case PHOTOMETRIC_MINISWHITE:
        // For fax data the CCITT filter settles which bit is black, so the range stays straight.
        // For other data 0 means white and the range is turned round.
        put(isCcitt(state.compression) ? "  /Decode [0 1]\n" : "  /Decode [1 0]\n");
        return;
    // For an Indexed space the samples have to decode to table indexes rather than to 0 to 1, so
    // 8-bit samples normally get [0 255].
    case PHOTOMETRIC_PALETTE: {
        uint16_t minimum = 0;
        uint16_t maximum = uint16_t((1 << state.bitsPerSample) - 1);
        TIFFGetFieldDefaulted(tif, TIFFTAG_MINSAMPLEVALUE, &minimum);
        TIFFGetFieldDefaulted(tif, TIFFTAG_MAXSAMPLEVALUE, &maximum);
        put("  /Decode [" + integer(minimum) + " " + integer(maximum) + "]\n");
        return;
    }
    default:
        put("  /Decode [0 1]\n");
    }
}

void writePredictor(TIFF* tif, uint16_t predictor, uint32_t blockWidth)
{
    // The dictionary is the operand in front of the filter name, so the caller writes the name
    // right after it. Columns is the width of the block, not of the image, since each row of a
    // tile is predicted on its own.
    put("\n\t<<\n\t /Predictor " + integer(predictor) + "\n\t /Columns " + integer(blockWidth) + "\n\t /Colors "
        + integer(state.samplesPerPixel) + "\n\t /BitsPerComponent " + integer(state.bitsPerSample) + "\n\t>>");
}

void writeCcittEntries(TIFF* tif, uint32_t blockWidth, const std::string& heightText)
{
    put("\n\t<<\n");
    if (state.compression == COMPRESSION_CCITTFAX3) {
        put("\t /EndOfLine true\n\t /EndOfBlock false\n");
        uint32_t options = 0;
        TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &options);
        // Any positive K tells the filter that one- and two-dimensional rows are mixed; the amount
        // makes no difference to decoding.
        if (options & GROUP3OPT_2DENCODING)
            put("\t /K " + heightText + "\n");
        if (options & GROUP3OPT_UNCOMPRESSED)
            put("\t /Uncompressed true\n");
        if (options & GROUP3OPT_FILLBITS)
            put("\t /EncodedByteAlign true\n");
    }
    if (state.compression == COMPRESSION_CCITTFAX4) {
        // A negative K means purely two-dimensional coding, which is what Group 4 is.
        put("\t /K -1\n");
        uint32_t options = 0;
        TIFFGetField(tif, TIFFTAG_GROUP4OPTIONS, &options);
        if (options & GROUP4OPT_UNCOMPRESSED)
            put("\t /Uncompressed true\n");
    }
    // 1728 is the filter's own default for Columns, so the entry can be left out for that width.
    if (!(blockWidth == 1728 && state.width == 1728))
        put("\t /Columns " + integer(blockWidth) + "\n");
    put("\t /Rows " + heightText + "\n");
    if (state.compression == COMPRESSION_CCITTRLE || state.compression == COMPRESSION_CCITTRLEW)
        put("\t /EncodedByteAlign true\n\t /EndOfBlock false\n");
    // The filter delivers black as 0 unless told otherwise; this turns its output round for images
    // whose photometric is the opposite one.
    if (state.photometric == PHOTOMETRIC_MINISBLACK)
        put("\t /BlackIs1 true\n");
    put("\t>> /CCITTFaxDecode filter");
}

// The decoding filters of the compression; false when the codec's own
// decoding must deliver the bytes instead.
bool writeFilters(TIFF* tif, uint32_t blockWidth, const std::string& heightText)
{
    uint16_t predictor = 1;
    switch (state.compression) {
    case COMPRESSION_NONE:
        return true;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
    case COMPRESSION_CCITTRLEW:
        writeCcittEntries(tif, blockWidth, heightText);
        return true;
    case COMPRESSION_LZW:
        TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &predictor);
        if (predictor == 2)
            writePredictor(tif, predictor, blockWidth);
        put(" /LZWDecode filter");
        return true;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &predictor);
        if (predictor > 1) {
            // This starts a PostScript comment, which would swallow what follows on its line;
            // writePredictor begins with a line feed and so ends it.
            put("\t % PostScript Level 3 only.");
            writePredictor(tif, predictor, blockWidth);
        }
        put(" /FlateDecode filter");
        return true;
    case COMPRESSION_PACKBITS:
        put(" /RunLengthDecode filter");
        return true;
    // The result tells writeImageData whether to copy stored bytes or decoded ones. A compression
    // added above must have a filter that reads the stored bytes as they are.
    default:
        return false;
    }
}

// Colour samples of every pixel matted against white, alpha left out; the
// packed bytes replace the block's start. Returns the packed count.
size_t matteAgainstWhite(uint8_t* data, size_t count)
{
    const int samples = state.samplesPerPixel;
    const int colors = samples - 1;
    size_t packed = 0;
    // Packing in place works because the write position never passes the pixel being read. 400
    // bytes of RGB with alpha shrink to 300, and an incomplete pixel at the end is dropped.
    for (size_t pixel = 0; pixel + size_t(samples) <= count; pixel += size_t(samples)) {
        const uint8_t alpha = data[pixel + size_t(colors)];
        for (int c = 0; c < colors; ++c)
            data[packed++] = uint8_t(data[pixel + size_t(c)] + 255 - alpha);
    }
    return packed;
}

// One buffer serves all blocks of the image, so it takes the size of the largest. Zero, for
// missing byte counts, makes allocate return null.
uint64_t largestStoredBlock(TIFF* tif, bool tiled)
{
    uint64_t* counts = nullptr;
    if (!TIFFGetField(tif, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) || !counts)
        return 0;
    const uint32_t blocks = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    uint64_t largest = 0;
    for (uint32_t i = 0; i < blocks; ++i)
        largest = std::max(largest, counts[i]);
    return largest;
}

// Null for zero, for more than LargestBlock and when memory runs out, so callers need a single
// test. The size stays 64 bits wide until it has been checked, so it cannot wrap in the
// conversion.
std::unique_ptr<uint8_t[]> allocate(uint64_t size)
{
    if (size == 0 || size > LargestBlock)
        return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(size)]);
}

void writeHexLine(const uint8_t* data, tmsize_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string line;
    line.reserve(size_t(count) * 2 + count / 36 + 2);
    for (tmsize_t i = 0; i < count; ++i) {
        line += digits[data[i] >> 4];
        line += digits[data[i] & 15];
        // 36 bytes make 72 digits. readhexstring skips line feeds, so the breaks do not disturb
        // the data.
        if ((i + 1) % 36 == 0)
            line += '\n';
    }
    line += '\n';
    put(line);
}

// The language-level-1 form that follows a failed allocation: scanlines as
// hexadecimal strings read by "image" or "colorimage".
void writeLevel1Image(TIFF* tif)
{
    if (state.photometric == PHOTOMETRIC_PALETTE && state.bitsPerSample != 1 && state.bitsPerSample != 2
        && state.bitsPerSample != 4 && state.bitsPerSample != 8) {
        error("Depth %d not supported", int(state.bitsPerSample));
        return;
    }
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    std::unique_ptr<uint8_t[]> line = allocate(uint64_t(std::max<tmsize_t>(lineSize, 0)));
    if (!line) {
        error("No space for scanline buffer");
        return;
    }
    const int colors = state.samplesPerPixel - state.extraSamples;
    // The matrix turns the image over, because the first scanline is the top row while PostScript
    // counts y upwards.
    put("/scanLine " + integer(lineSize) + " string def\n" + integer(state.width) + " " + integer(state.height) + " "
        + integer(state.bitsPerSample) + "\n[" + integer(state.width) + " 0 0 -" + integer(state.height) + " 0 "
        + integer(state.height) + "]\n{currentfile scanLine readhexstring pop} bind\n");
    // "false" says that the colours come interleaved from one source rather than from one
    // procedure per colour.
    put(colors > 1 ? "false " + integer(colors) + " colorimage\n" : std::string("image\n"));
    for (uint32_t row = 0; row < state.height; ++row) {
        if (TIFFReadScanline(tif, line.get(), row, 0) < 0) {
            error("Can't read strip");
            break;
        }
        writeHexLine(line.get(), lineSize);
    }
}

// Writes one ASCII85 block per strip or tile in index order, which is the order in which the loop
// of writeLevel2Image advances im_x and im_y. The value of storedBytes must be the one
// writeFilters returned for this image.
void writeImageData(TIFF* tif, bool storedBytes, bool tiled)
{
    const uint64_t blockSize = storedBytes ? largestStoredBlock(tif, tiled)
                                           : uint64_t(std::max<tmsize_t>(tiled ? TIFFTileSize(tif) : TIFFStripSize(tif), 0));
    std::unique_ptr<uint8_t[]> block = allocate(blockSize);
    if (!block) {
        error("Can't alloc %u bytes for %s.", unsigned(blockSize), tiled ? "tiles" : "strips");
        writeLevel1Image(tif);
        return;
    }
    std::unique_ptr<uint8_t[]> encoding = allocate(blockSize + blockSize / 2 + 8);
    if (!encoding) {
        error("Cannot allocate ASCII85 encoding buffer.");
        writeLevel1Image(tif);
        return;
    }
    uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    const uint32_t blocks = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (uint32_t index = 0; index < blocks; ++index) {
        tmsize_t count;
        if (storedBytes)
            count = tiled ? TIFFReadRawTile(tif, index, block.get(), tmsize_t(blockSize))
                          : TIFFReadRawStrip(tif, index, block.get(), tmsize_t(blockSize));
        else
            count = tiled ? TIFFReadEncodedTile(tif, index, block.get(), tmsize_t(blockSize))
                          : TIFFReadEncodedStrip(tif, index, block.get(), tmsize_t(blockSize));
        if (count < 0) {
            error("Can't read %s %d.", tiled ? "tile" : "strip", int(index));
            // An unreadable block is still written, as an empty one, so that the number of blocks
            // matches the repeat count and later ones keep their place.
            count = 0;
        }
        // A raw read leaves the bit order as stored, while the PostScript filters expect the high
        // bit first. Decoded reads get the order put right by libtiff.
        if (storedBytes && fillOrder == FILLORDER_LSB2MSB)
            TIFFReverseBits(block.get(), count);
        // Matting needs plain samples, which are there after decoding or when nothing was
        // compressed.
        const bool pixels = !storedBytes || state.compression == COMPRESSION_NONE;
        if (state.alpha && pixels)
            count = tmsize_t(matteAgainstWhite(block.get(), size_t(count)));
        ascii85EncodeBlock(block.get(), size_t(count));
    }
}

void writeLevel2Image(TIFF* tif)
{
    put("% PostScript Level 2 only.\n");
    writeColorSpace(tif);

    const bool tiled = TIFFIsTiled(tif);
    uint32_t blockWidth = state.width;
    uint32_t blockHeight = state.height;
    uint32_t repeatCount = 1;
    std::string xOrigin = "0";
    std::string yOrigin = integer(state.height);
    std::string heightText = integer(state.height);
    if (tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &blockWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &blockHeight);
        repeatCount = TIFFNumberOfTiles(tif);
        // Keeps the remainders below from dividing by zero.
        if (blockWidth == 0 || blockHeight == 0)
            blockWidth = blockHeight = 1;
        // Edge tiles are stored at full size and overhang the image: 1000 pixels in tiles of 256
        // take four columns, 1024 pixels, and the last 24 are clipped. The image is the unit
        // square here because writePage has scaled it so.
        if (blockWidth > state.width || blockHeight > state.height || state.width % blockWidth != 0
            || state.height % blockHeight != 0)
            put("0 0 1 1 rectclip\n");
        if (blockWidth < state.width) {
            put("/im_x 0 def\n");
            xOrigin = "im_x neg";
        }
        if (blockHeight < state.height) {
            put("/im_y 0 def\n");
            yOrigin = integer(state.height) + " im_y sub";
        }
    } else {
        // Without the tag libtiff's default for rows per strip is the largest 32-bit number, so it
        // is limited to the image height.
        blockHeight = std::min(state.rowsPerStrip, state.height);
        repeatCount = state.stripCount;
        // The last strip may be shorter than the others, so its height has to be a variable of the
        // PostScript loop rather than a fixed number.
        if (repeatCount > 1) {
            put("/im_y 0 def\n");
            put("/im_h " + integer(blockHeight) + " def\n");
            heightText = "im_h";
            yOrigin = integer(state.height) + " im_y sub";
        }
    }
    const bool severalSources = state.planar == PLANARCONFIG_SEPARATE && state.samplesPerPixel > 1;

    // The drawing code is wrapped in a procedure so that the interpreter has read all of it before
    // running it. When exec starts it, currentfile stands at the image data that follows.
    put("{ % exec\n");
    if (repeatCount > 1)
        put(integer(repeatCount) + " { % repeat\n");
    // Each turn opens a new decoder, which ends at the end mark of its own block and leaves the
    // next block to the next turn.
    put(" /im_stream currentfile /ASCII85Decode filter def\n");
    put(" <<\n");
    put("  /ImageType 1\n");
    put("  /Width " + integer(blockWidth) + "\n");
    // Tiles keep their full height even at the lower edge; only strips use the variable one.
    if (tiled || repeatCount <= 1)
        put("  /Height " + integer(blockHeight) + "\n");
    else
        put("  /Height im_h\n");
    if (severalSources)
        put("  /MultipleDataSources true\n");
    // Maps the unit square to pixels, with the height negative because the first row is the top
    // one. The last two numbers shift the block to its place in the image.
    put("  /ImageMatrix [ " + integer(state.width) + " 0 0 " + integer(-static_cast<long long>(state.height)) + " "
        + xOrigin + " " + yOrigin + " ]\n");
    put("  /BitsPerComponent " + integer(state.bitsPerSample) + "\n");
    put("  /Interpolate false\n");
    writeDecode(tif);
    put("  /DataSource");
    if (severalSources)
        put(" [");
    put(" im_stream");
    const bool storedBytes = writeFilters(tif, blockWidth, heightText);
    if (severalSources) {
        for (int sample = 1; sample < state.samplesPerPixel; ++sample)
            put(" dup");
        put(" ]");
    }
    put("\n >> image\n");
    // The image may have all its samples before the decoder has met the end mark. Reading on to it
    // keeps the next turn, or the text after the data, from starting inside this block.
    put(" im_stream status { im_stream flushfile } if\n");
    if (repeatCount > 1) {
        // Tiles run along a row first. For an image 512 wide with tiles of 256, im_x goes 0, 256,
        // and then 512 sets it back to 0 and moves im_y down one tile.
        if (blockWidth < state.width) {
            put(" /im_x im_x " + integer(blockWidth) + " add def\n");
            if (blockHeight < state.height) {
                put(" im_x " + integer(state.width) + " ge {\n");
                put("  /im_x 0 def\n");
                put(" /im_y im_y " + integer(blockHeight) + " add def\n");
                put(" } if\n");
            }
        }
        if (blockHeight < state.height && blockWidth >= state.width) {
            // im_y has to advance before im_h is computed from what remains. 1000 rows in strips
            // of 300 give the heights 300, 300, 300 and, with im_y at 900, 100.
            put(" /im_y im_y " + integer(blockHeight) + " add def\n");
            if (!tiled)
                put("/im_h " + integer(state.height) + " im_y sub dup " + integer(blockHeight) + " gt { pop "
                    + integer(blockHeight) + " } if def\n");
        }
        put("} repeat\n");
    }
    put("}\n");
    put("exec\n");
    // The data must follow exec directly, since anything written between them would be read as
    // image data.
    writeImageData(tif, storedBytes, tiled);
}

void writePage(TIFF* tif, double paperWidth, double paperHeight)
{
    put("%%Page: " + integer(state.pageCount) + " " + integer(state.pageCount) + "\n");
    // An EPS file is placed inside another page, so it must not change the page device.
    if (!state.eps) {
        put("1 dict begin /PageSize [ " + fixed(paperWidth) + " " + fixed(paperHeight)
            + " ] def currentdict end setpagedevice\n");
        put("<<\n  /Policies <<\n    /PageSize 3\n  >>\n>> setpagedevice\n");
    }
    put("gsave\n");
    // Holds the loop variables im_x, im_y and im_h; the "end" below drops them, before grestore
    // undoes the translation and scaling.
    put("100 dict begin\n");
    // Starting at 1 means the image can shrink but not grow, with one factor for both directions.
    // An image of 700 by 842 points on paper of 595 by 842 gets 0.85 and becomes 595 by 715.7,
    // placed 63.15 points above the lower edge.
    double scale = 1.0;
    if (state.imageWidthPoints > 0)
        scale = std::min(scale, paperWidth / state.imageWidthPoints);
    if (state.imageHeightPoints > 0)
        scale = std::min(scale, paperHeight / state.imageHeightPoints);
    const double width = state.imageWidthPoints * scale;
    const double height = state.imageHeightPoints * scale;
    put(fixed((paperWidth - width) / 2) + " " + fixed((paperHeight - height) / 2) + " translate\n");
    // From here on the image fills the unit square, which the image matrix and the clip in
    // writeLevel2Image rely on.
    put(fixed(width) + " " + fixed(height) + " scale\n");
    writeLevel2Image(tif);
    put("end\n");
    put("grestore\n");
    put("showpage\n");
}

int writeTiffPages(TIFF* tif, double paperWidth, double paperHeight)
{
    do {
        readDirectory(tif);
        if (state.pageCount == 0) {
            float xPosition = 0;
            float yPosition = 0;
            if (!TIFFGetField(tif, TIFFTAG_XPOSITION, &xPosition))
                xPosition = 0;
            if (!TIFFGetField(tif, TIFFTAG_YPOSITION, &yPosition))
                yPosition = 0;
            writeDocumentHeader(xPosition, yPosition);
        }
        // A refused image leaves no page and does not advance the count, so page numbers have no
        // gaps.
        if (acceptImage(tif)) {
            state.bytesPerRow = TIFFScanlineSize(tif);
            ++state.pageCount;
            writePage(tif, paperWidth, paperHeight);
        }
        // An EPS file describes a single page, so the first directory is the only one taken.
        if (state.eps)
            break;
        uint32_t subfileType = 0;
        // Goes on only while the current directory is marked as a page of a multi-page document; a
        // file without that mark ends after its first image.
        if (!TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &subfileType) || !(subfileType & FILETYPE_PAGE))
            break;
    } while (TIFFReadDirectory(tif));
    return state.pageCount;
}

}

using namespace TiffToPostScriptDetail;

// Has the signature libtiff asks of an error handler and also receives the messages of error().
// Text beyond 999 characters is cut, and the flush makes each message appear at once.
void reportTiffError(const char* /*module*/, const char* format, va_list arguments)
{
    char message[1000];
    std::vsnprintf(message, sizeof message, format, arguments);
    std::fprintf(stdout, "error : %s\n", message);
    std::fflush(stdout);
}

// Returns -1 when the TIFF file cannot be opened and 0 otherwise. 0 does not say that a page was
// written, since refused images are only reported through the error handler.
int tiffToPostScript(std::FILE* output, const char* tiffPath, bool eps, double paperWidth, double paperHeight)
{
    TIFFSetErrorHandler(reportTiffError);
    state = State();
    state.eps = eps;
    state.title = tiffPath ? tiffPath : "";
    state.out = output;
    TIFF* tif = TIFFOpen(state.title.c_str(), "r");
    if (!tif)
        return -1;
    writeTiffPages(tif, paperWidth, paperHeight);
    TIFFClose(tif);
    // Completes the "(atend)" page count of the header; without any page there is no trailer.
    if (state.pageCount > 0)
        put("%%Trailer\n%%Pages: " + integer(state.pageCount) + "\n%%EOF\n");
    std::fflush(output);
    state.out = nullptr;
    return 0;
}

// Owns the output file and closes it whatever the conversion returns; -2 means it could not be
// opened. An existing file is emptied before the TIFF file is tried, so a result of -1 leaves an
// empty file behind.
int tiffToPostScript(const char* outputPath, const char* tiffPath, bool eps, double paperWidth, double paperHeight)
{
    TIFFSetErrorHandler(reportTiffError);
    std::FILE* output = std::fopen(outputPath, "w");
    if (!output) {
        std::fprintf(stderr, "%s: Cannot open output file.\n", outputPath);
        return -2;
    }
    const int result = tiffToPostScript(output, tiffPath, eps, paperWidth, paperHeight);
    std::fclose(output);
    return result;
}
