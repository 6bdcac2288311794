/*
 * Saves one page raster as TIFF, PDF or EPS. TIFF goes row by row through libtiff, while PDF and
 * EPS compress all pixels at once with deflated and wrap them in text that describes the image.
 * The two share the choice of colour space: three channels are RGB, four CMYK, and more become
 * DeviceN with a tint transform that falls back to CMYK. They also share the File handle, which
 * has to be ended by finish so that late write errors are noticed. Failed steps are reported
 * through failUnless with a KZR code.
 */
#include "PageWriters.h"

#include "../Objects/Failure.h"
#include "ChartColors.h"

#include <tiffio.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace Quartzel::Charts {

namespace PageWritersDetail {

// 210 mm come to about 595.28 points.
constexpr double PointsPerMm = 72.0 / 25.4;

// Closes handles that are dropped before finish; the result of fclose is ignored here, which is
// why a completed file goes through finish instead.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File createFile(const std::string& path)
{
    // Binary mode keeps line ends as written; the PDF offsets count bytes and would be wrong if
    // "\n" were expanded. An existing file is emptied.
    File file(std::fopen(path.c_str(), "wb"));
    failUnless(file != nullptr, KZR_FILE_CREATE_ERROR);
    return file;
}

void put(std::FILE* file, const void* data, size_t size)
{
    failUnless(std::fwrite(data, 1, size, file) == size, KZR_FILE_WRITE_ERROR);
}

void put(std::FILE* file, const std::string& text)
{
    put(file, text.data(), text.size());
}

// Buffered data may fail only when it is flushed or closed, so both results count. release() takes
// the handle from the smart pointer to prevent a second close, and fclose stands first in the
// condition so that it runs even after a failed flush.
void finish(File& file)
{
    const bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    failUnless(std::fclose(file.release()) == 0 && flushed, KZR_FILE_WRITE_ERROR);
}

const char* const ProcessInks[4] = {"Cyan", "Magenta", "Yellow", "Black"};

std::string number(double value)
{
    return decimalText(value, 6);
}

// A PDF name: bytes outside the regular characters written as #xx.
std::string pdfName(const std::string& text)
{
    std::string name = "/";
    // The byte is unsigned so that values above 127 do not turn negative and are escaped as two
    // digits. "Spot Orange" becomes "/Spot#20Orange".
    for (unsigned char byte : text) {
        if (byte > 32 && byte < 127 && std::string("()<>[]{}/%#").find(char(byte)) == std::string::npos) {
            name += char(byte);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "#%02X", byte);
            name += escaped;
        }
    }
    return name;
}

// A PostScript string literal.
std::string postScriptString(const std::string& text)
{
    // Brackets and backslashes are escaped, as they would end or alter the literal: "A(1)" gives
    // "(A\(1\))".
    std::string literal = "(";
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            literal += '\\';
        literal += c;
    }
    return literal + ")";
}

// Gives one name per channel in channel order. A missing or empty name is filled in: the first
// four from the process inks, the fifth channel as "Ink5".
std::vector<std::string> colorantNames(const PageFileInfo& info, int channels)
{
    std::vector<std::string> names;
    for (int c = 0; c < channels; ++c) {
        if (size_t(c) < info.inkNames.size() && !info.inkNames[size_t(c)].empty())
            names.push_back(info.inkNames[size_t(c)]);
        else
            names.push_back(c < 4 ? ProcessInks[c] : "Ink" + std::to_string(c + 1));
    }
    return names;
}

// Extra inks are dropped by the tint transform: what remains is CMYK.
std::string dropExtraInks(int channels)
{
    // The interpreter pushes the tints in channel order, so the extra inks lie on top of the
    // stack. Six channels give "{ pop pop }", which leaves the first four.
    std::string body = "{";
    for (int c = 4; c < channels; ++c)
        body += " pop";
    return body + " }";
}

// functionObject is the PDF object number of the tint transform; it is used only above four
// channels, and the caller must then write that object.
std::string pdfColorSpace(const PageFileInfo& info, int channels, int functionObject)
{
    if (channels == 3)
        return "/DeviceRGB";
    if (channels == 4)
        return "/DeviceCMYK";
    std::string names;
    for (const std::string& name : colorantNames(info, channels))
        names += pdfName(name) + " ";
    return "[/DeviceN [" + names + "] /DeviceCMYK " + std::to_string(functionObject) + " 0 R]";
}

std::string postScriptColorSpace(const PageFileInfo& info, int channels)
{
    if (channels == 3)
        return "/DeviceRGB setcolorspace";
    if (channels == 4)
        return "/DeviceCMYK setcolorspace";
    std::string names;
    // cvn turns each string into a name, so blanks and brackets in ink names need no "#" escapes
    // here.
    for (const std::string& name : colorantNames(info, channels))
        names += postScriptString(name) + " cvn ";
    return "[/DeviceN [" + names + "] /DeviceCMYK " + dropExtraInks(channels) + "] setcolorspace";
}

// One "0 1" pair per channel, as the image dictionary needs: three channels give "[0 1 0 1 0 1]".
std::string decodeArray(int channels)
{
    std::string decode = "[";
    for (int c = 0; c < channels; ++c)
        decode += c ? " 0 1" : "0 1";
    return decode + "]";
}

// Writes PDF objects in order and keeps their offsets for the cross-reference table.
class PdfFile {
public:
    // The second line is a comment of bytes above 127, the customary sign for tools that the file
    // holds binary data.
    explicit PdfFile(const std::string& path) : file_(createFile(path))
    {
        write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    }
    void object(const std::string& dictionary)
    {
        begin();
        write(dictionary + "\nendobj\n");
    }
    // The caller's dictionary must state /Length as the size of data; the line break before
    // endstream is not part of it.
    void streamObject(const std::string& dictionary, const std::vector<uint8_t>& data)
    {
        begin();
        write(dictionary + "\nstream\n");
        put(file_.get(), data.data(), data.size());
        // The data bypasses write(), so the offset has to be advanced by hand or later
        // cross-reference entries would point too low.
        offset_ += long(data.size());
        write("\nendstream\nendobj\n");
    }
    void close()
    {
        // Taken before the table is written, because startxref must point at the word xref itself.
        const long xref = offset_;
        // Object 0 is the head of the free list and counts too, hence one more than the objects
        // written.
        write("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
        for (long offset : offsets_) {
            char line[24];
            // Each entry is exactly 20 bytes, including the blank before the line break, since
            // readers find entries by multiplying.
            std::snprintf(line, sizeof line, "%010ld 00000 n \n", offset);
            write(line);
        }
        // The root is object 1, so the catalog must be the first object written.
        write("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
              + std::to_string(xref) + "\n%%EOF\n");
        finish(file_);
    }

private:
    void begin()
    {
        // The offset is stored before the header is written, and the new count then serves as the
        // object number, starting at 1.
        offsets_.push_back(offset_);
        write(std::to_string(offsets_.size()) + " 0 obj\n");
    }
    void write(const std::string& text)
    {
        put(file_.get(), text);
        offset_ += long(text.size());
    }

    File file_;
    long offset_ = 0;
    std::vector<long> offsets_;
};

void setTiffField(bool ok)
{
    failUnless(ok, KZR_FILE_WRITE_ERROR);
}

}

using namespace PageWritersDetail;

std::vector<uint8_t> deflated(const std::vector<uint8_t>& data)
{
    // compressBound gives the worst-case size, so the output always fits; compress2 then replaces
    // size with the real length, to which the buffer is cut.
    uLongf size = compressBound(uLong(data.size()));
    std::vector<uint8_t> out(size);
    failUnless(compress2(out.data(), &size, data.data(), uLong(data.size()), Z_BEST_SPEED) == Z_OK, KZR_MEM_ALLOC_ERROR);
    out.resize(size);
    return out;
}

std::string ascii85(const std::vector<uint8_t>& data)
{
    std::string text;
    text.reserve(data.size() * 5 / 4 + data.size() / 60 + 8);
    size_t column = 0;
    // The column counter lives across groups, so a line break may fall inside a group; decoders
    // skip white space.
    auto emit = [&](const char* chars, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            text += chars[i];
            if (++column == 75) {
                text += '\n';
                column = 0;
            }
        }
    };
    for (size_t i = 0; i < data.size(); i += 4) {
        const size_t count = std::min<size_t>(4, data.size() - i);
        uint32_t group = 0;
        // Packs bytes with the first one highest and fills a short last group with zeros.
        for (size_t j = 0; j < 4; ++j)
            group = (group << 8) | (j < count ? data[i + j] : 0);
        // "z" stands for four zero bytes, so a shorter group of zeros has to be spelled out.
        if (group == 0 && count == 4) {
            emit("z", 1);
            continue;
        }
        char chars[5];
        // The base-85 digits come out lowest first and are stored from the back.
        for (int j = 4; j >= 0; --j) {
            chars[j] = char('!' + group % 85);
            group /= 85;
        }
        // A group of n bytes needs n + 1 characters, which tells the decoder how many bytes to
        // keep: a single byte 255 is written as "rr".
        emit(chars, count + 1);
    }
    return text + "~>\n";
}

void writeTiffPage(const std::string& path, const PageRaster& raster, const PageFileInfo& info)
{
    std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(TIFFOpen(path.c_str(), "w"), &TIFFClose);
    failUnless(tiff != nullptr, KZR_FILE_CREATE_ERROR);
    TIFF* t = tiff.get();
    const int channels = raster.channels();
    setTiffField(TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(raster.width())));
    setTiffField(TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(raster.height())));
    setTiffField(TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8));
    setTiffField(TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, channels));
    setTiffField(TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG));
    setTiffField(TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW));
    // The default strip size is worked out from the row size, so width, sample and layout tags
    // have to be set before it.
    setTiffField(TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0)));
    setTiffField(TIFFSetField(t, TIFFTAG_XRESOLUTION, float(info.resolution)));
    setTiffField(TIFFSetField(t, TIFFTAG_YRESOLUTION, float(info.resolution)));
    setTiffField(TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH));
    if (channels == 3) {
        setTiffField(TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB));
    } else {
        setTiffField(TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED));
        setTiffField(TIFFSetField(t, TIFFTAG_INKSET, channels == 4 ? INKSET_CMYK : INKSET_MULTIINK));
        if (channels > 4) {
            // The tag holds all names in one block, each closed by a zero byte; the length is
            // passed along because the text contains such bytes.
            std::string names;
            for (const std::string& name : colorantNames(info, channels))
                names += name + '\0';
            setTiffField(TIFFSetField(t, TIFFTAG_NUMBEROFINKS, uint16_t(channels)));
            setTiffField(TIFFSetField(t, TIFFTAG_INKNAMES, uint16_t(names.size()), names.c_str()));
        }
    }
    // The result is not checked: a title that cannot be stored does not fail the page.
    if (!info.title.empty())
        TIFFSetField(t, TIFFTAG_DOCUMENTNAME, info.title.c_str());
    for (int y = 0; y < raster.height(); ++y)
        failUnless(TIFFWriteScanline(t, const_cast<uint8_t*>(raster.row(y)), uint32_t(y), 0) == 1, KZR_FILE_WRITE_ERROR);
    // TIFFClose returns no result, so flushing here is what brings errors of the last strip to
    // light.
    failUnless(TIFFFlush(t) == 1, KZR_FILE_WRITE_ERROR);
}

void writePdfPage(const std::string& path, const PageRaster& raster, const PageFileInfo& info)
{
    const int channels = raster.channels();
    const std::string width = number(info.widthMm * PointsPerMm);
    const std::string height = number(info.heightMm * PointsPerMm);
    PdfFile pdf(path);
    // References are written as fixed numbers, so the order must stay: 1 catalog, 2 page tree, 3
    // page, 4 image, 5 contents, 6 tint transform.
    pdf.object("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + " " + height
               + "] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>");
    const std::vector<uint8_t> pixels = deflated(raster.pixels());
    pdf.streamObject("<< /Type /XObject /Subtype /Image /Width " + std::to_string(raster.width()) + " /Height "
                         + std::to_string(raster.height()) + " /ColorSpace " + pdfColorSpace(info, channels, 6)
                         + " /BitsPerComponent 8 /Filter /FlateDecode /Length " + std::to_string(pixels.size()) + " >>",
                     pixels);
    // An image fills the unit square; the matrix stretches it to the page size in points.
    const std::string content = "q " + width + " 0 0 " + height + " 0 0 cm /Im0 Do Q\n";
    pdf.streamObject("<< /Length " + std::to_string(content.size()) + " >>",
                     std::vector<uint8_t>(content.begin(), content.end()));
    // Only DeviceN refers to object 6, so it is left out for RGB and CMYK.
    if (channels > 4) {
        const std::string function = dropExtraInks(channels);
        std::string domain;
        for (int c = 0; c < channels; ++c)
            domain += c ? " 0 1" : "0 1";
        pdf.streamObject("<< /FunctionType 4 /Domain [" + domain + "] /Range [0 1 0 1 0 1 0 1] /Length "
                             + std::to_string(function.size()) + " >>",
                         std::vector<uint8_t>(function.begin(), function.end()));
    }
    pdf.close();
}

void writeEpsPage(const std::string& path, const PageRaster& raster, const PageFileInfo& info)
{
    const int channels = raster.channels();
    const double widthPoints = info.widthMm * PointsPerMm;
    const double heightPoints = info.heightMm * PointsPerMm;
    File file = createFile(path);
    std::string title;
    // A line break would end the %%Title comment and put the rest of the title into the program,
    // so it becomes a blank.
    for (char c : info.title)
        title += (c == '\n' || c == '\r') ? ' ' : c;
    const std::string w = std::to_string(raster.width());
    const std::string h = std::to_string(raster.height());
    // The whole-number box is rounded up to enclose the page, 595.28 becoming 596. The image
    // matrix has a negative height because raster rows run from the top and PostScript's y axis
    // runs upwards.
    put(file.get(), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " + std::to_string(int(std::ceil(widthPoints))) + " "
                        + std::to_string(int(std::ceil(heightPoints))) + "\n%%HiResBoundingBox: 0 0 " + number(widthPoints)
                        + " " + number(heightPoints) + "\n%%Title: " + title + "\n%%Creator: Quartzel\n"
                        + "%%LanguageLevel: 3\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\ngsave\n" + number(widthPoints)
                        + " " + number(heightPoints) + " scale\n" + postScriptColorSpace(info, channels) + "\n"
                        + "<< /ImageType 1 /Width " + w + " /Height " + h + " /BitsPerComponent 8 /Decode "
                        + decodeArray(channels) + " /ImageMatrix [" + w + " 0 0 -" + h + " 0 " + h + "]\n"
                        + "   /DataSource currentfile /ASCII85Decode filter /FlateDecode filter >> image\n");
    // The image operator reads from currentfile, so the data must follow it directly; "~>" marks
    // where the program resumes.
    put(file.get(), ascii85(deflated(raster.pixels())));
    put(file.get(), "grestore\nshowpage\n%%Trailer\n%%EOF\n");
    finish(file);
}

}
