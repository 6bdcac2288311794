/*
 * Checks the converter from the outside: a TiffLayout describes a small image, writeTiff stores it
 * with libtiff, and the PostScript that comes back is compared as text and as decoded ASCII85
 * data. Most tests go through convert, which numbers a new fixture and output file in one
 * temporary folder and captures the standard streams during the conversion. Tests that need the
 * stored file afterwards find it through the same counter, so they must do so before converting
 * again. Pixel bytes follow a fixed formula, so the expected data can be computed or taken from
 * what writeTiff returns.
 */
#include "TiffToPostScript.h"

#include "StdStreamCapture.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <tiffio.h>

#include <functional>
#include <unistd.h>

namespace {

// What a TIFF fixture holds.
struct TiffLayout {
    uint32_t width = 4;
    uint32_t height = 2;
    uint16_t samples = 3;
    uint16_t bits = 8;
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t compression = COMPRESSION_NONE;
    // Written to the file only when above 1, so 1 leaves the tag out.
    uint16_t predictor = 1;
    uint32_t rowsPerStrip = 0; // 0: one strip
    // At 72 pixels per inch a pixel is one point, which keeps the expected sizes readable.
    float resolution = 72;
    bool writeResolution = true;
    uint16_t planar = PLANARCONFIG_CONTIG;
    // Non-zero switches the fixture to tiles; rowsPerStrip is then ignored.
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    uint16_t extraSample = 0; // 0 none, else the kind of the one extra sample
    // Must hold three times 2^bits values, because libtiff reads 2^bits entries from each of the
    // three channel pointers.
    std::vector<uint16_t> colorMap; // red, green, blue one after the other
    int directories = 1;
    // Has an effect only when there is more than one directory.
    bool pageBit = true;
    bool writePhotometric = true;
};

// Pixel n of the fixture: distinct bytes that are not zero groups.
uint8_t sampleByte(size_t index)
{
    // The values run from 17 to 246, so no byte is zero and no group shortens to "z". Index 0
    // gives 17, index 1 gives 54 and index 7 gives 17 + 259 % 230 = 46; the sequence repeats after
    // 230 bytes.
    return uint8_t(17 + (index * 37) % 230);
}

// Sets the tags first and writes the data after them, since libtiff fixes the image layout once
// data are written. Pixels are used for strips only; tiles generate their own bytes. False as soon
// as one write fails.
bool writeDirectory(TIFF* tif, const TiffLayout& layout, const QByteArray& pixels)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, layout.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, layout.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    if (layout.writePhotometric)
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, layout.planar);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression);
    // The predictor tag belongs to the codec, so libtiff knows it only after the compression has
    // been set.
    if (layout.predictor > 1)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, layout.predictor);
    if (layout.writeResolution) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, layout.resolution);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, layout.resolution);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    if (layout.extraSample) {
        uint16_t kinds[1] = {layout.extraSample};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, kinds);
    }
    if (!layout.colorMap.empty()) {
        // The three channels share one array: with 12 values there are 4 entries, green starts at
        // index 4 and blue at index 8.
        const size_t entries = layout.colorMap.size() / 3;
        TIFFSetField(tif, TIFFTAG_COLORMAP, layout.colorMap.data(), layout.colorMap.data() + entries,
                     layout.colorMap.data() + 2 * entries);
    }
    if (layout.directories > 1 && layout.pageBit)
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    if (layout.tileWidth) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, layout.tileWidth);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, layout.tileLength);
        // Depends on the tile dimensions, samples and bits set above: 16 x 16 RGB tiles at 8 bits
        // give 768 bytes.
        const tmsize_t tileSize = TIFFTileSize(tif);
        QByteArray tile(int(tileSize), '\0');
        // The byte index runs on from tile to tile, so with 768-byte tiles the second one starts
        // at index 768 and differs from the first. Edge tiles are filled completely, including the
        // part outside the image.
        for (uint32_t t = 0; t < TIFFNumberOfTiles(tif); ++t) {
            for (int i = 0; i < tile.size(); ++i)
                tile[i] = char(sampleByte(size_t(t) * size_t(tile.size()) + size_t(i)));
            if (TIFFWriteEncodedTile(tif, t, tile.data(), tileSize) < 0)
                return false;
        }
        return TIFFWriteDirectory(tif);
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip ? layout.rowsPerStrip : layout.height);
    const tmsize_t line = TIFFScanlineSize(tif);
    // With separate planes each sample is a plane of its own, and the scanline size covers only
    // one of them.
    const int planes = layout.planar == PLANARCONFIG_SEPARATE ? layout.samples : 1;
    for (int plane = 0; plane < planes; ++plane)
        for (uint32_t row = 0; row < layout.height; ++row) {
            // A copy of the line, because libtiff may change the caller's buffer while encoding,
            // for instance for predictor 2; the pixels must stay intact for later comparison. With
            // 2 rows of 4 bytes, plane 1 row 0 starts at (1 * 2 + 0) * 4 = 8.
            QByteArray bytes = pixels.mid(int((size_t(plane) * layout.height + row) * size_t(line)), int(line));
            if (TIFFWriteScanline(tif, bytes.data(), row, uint16_t(plane)) < 0)
                return false;
        }
    return TIFFWriteDirectory(tif);
}

// The pixels written: plane after plane, row after row, line-sized.
QByteArray fixturePixels(const TiffLayout& layout, tmsize_t lineSize)
{
    // A 4 x 2 RGB image needs 24 bytes either way: 12 * 2 * 1 when interleaved, 4 * 2 * 3 when the
    // planes are separate.
    const int planes = layout.planar == PLANARCONFIG_SEPARATE ? layout.samples : 1;
    QByteArray pixels(int(size_t(lineSize) * layout.height * size_t(planes)), '\0');
    for (int i = 0; i < pixels.size(); ++i)
        pixels[i] = char(sampleByte(size_t(i)));
    return pixels;
}

// Returns the pixels of the last directory, which are the same in every directory, or an empty
// array when the file cannot be opened or written. For a tiled layout the returned bytes are not
// those in the tiles.
QByteArray writeTiff(const QString& path, const TiffLayout& layout)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return QByteArray();
    QByteArray pixels;
    for (int d = 0; d < layout.directories; ++d) {
        // TIFFScanlineSize computes from these four tags, so they have to be set before the pixels
        // can be sized. They are set for each directory because libtiff starts a new one with
        // default values.
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, layout.width);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout.bits);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, layout.planar);
        pixels = fixturePixels(layout, TIFFScanlineSize(tif));
        if (!writeDirectory(tif, layout, pixels)) {
            TIFFClose(tif);
            return QByteArray();
        }
    }
    TIFFClose(tif);
    return pixels;
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASCII85 blocks of the output ("~>"-terminated), decoded.
QList<QByteArray> decodedBlocks(const QByteArray& text, int firstBlockAfter)
{
    // Everything between the start position and each "~>" counts as data, so the caller must start
    // at the first data character. When other PostScript follows a block, the later entries mean
    // nothing and only the first may be used.
    QList<QByteArray> blocks;
    int position = firstBlockAfter;
    while (true) {
        const int end = text.indexOf("~>", position);
        if (end < 0)
            break;
        QByteArray block;
        quint32 value = 0;
        int count = 0;
        for (int i = position; i < end; ++i) {
            const char c = text.at(i);
            if (c == '\n' || c == ' ')
                continue;
            // "z" stands for four zero bytes and is a shortcut only at the start of a group.
            if (c == 'z' && count == 0) {
                block.append(4, '\0');
                continue;
            }
            // Five base-85 digits, the most significant first, make one 32-bit value that is
            // stored as four big-endian bytes.
            value = value * 85 + quint32(c - '!');
            if (++count == 5) {
                for (int b = 3; b >= 0; --b)
                    block.append(char((value >> (8 * b)) & 0xFF));
                value = 0;
                count = 0;
            }
        }
        if (count > 0) {
            // A final group of n characters carries n - 1 bytes. It is padded with the highest
            // digit, 84, so that the dropped low digits cannot pull the kept bytes down: "!!!"
            // becomes 84 * 85 + 84 = 7224, whose top two bytes are both zero.
            const int bytes = count - 1;
            for (int k = count; k < 5; ++k)
                value = value * 85 + 84;
            for (int b = 3; b > 3 - bytes; --b)
                block.append(char((value >> (8 * b)) & 0xFF));
        }
        blocks.append(block);
        // Steps over "~>" and the newline after it.
        position = end + 3;
    }
    return blocks;
}

// Where the image data begin: after the image procedure.
int dataStart(const QByteArray& text)
{
    // The searched text is 7 characters long, so the result is the first data character. It is
    // meaningful only when the output contains an image procedure.
    return text.indexOf("}\nexec\n") + 7;
}

// Removes the whole line with its newline, as the date changes from run to run and would defeat an
// exact comparison. Text without the line comes back unchanged.
QByteArray withoutDate(const QByteArray& text)
{
    QByteArray copy = text;
    const int start = copy.indexOf("%%CreationDate: ");
    if (start >= 0)
        copy.remove(start, copy.indexOf('\n', start) - start + 1);
    return copy;
}

// The setup code expected in PostScript output. It moves the origin to the lower left corner of
// the printable area, divides that area's width and height by the page size and scales both axes
// by the smaller ratio if it is below 1. A printable area of 595 x 800 on a page of 595 x 842
// gives ratios 1 and about 0.95, so everything is scaled by 0.95.
const QByteArray DeadZone = "gsave newpath clippath pathbbox grestore\n"
                            "  4 2 roll 2 copy translate\n"
                            "  exch 3 1 roll sub 3 1 roll sub exch\n"
                            "  currentpagedevice /PageSize get aload pop\n"
                            "  exch 3 1 roll div 3 1 roll div abs exch abs\n"
                            "  2 copy gt { exch } if pop\n"
                            "  dup 1 lt { dup scale } { pop } ifelse\n";

}

// Qt Test runs the private slots as tests, initTestCase before the others, and calls a test once
// for each row of the slot with the same name and "_data" at the end.
class TestTiffToPostScript : public QObject
{
    Q_OBJECT

private:
    // Deleted with all fixtures and outputs when the test object is destroyed.
    QTemporaryDir m_folder;
    // Number of the last fixture written by convert. Tests rebuild its file name from this, so the
    // value is good only until the next convert.
    int m_fixture = 0;

    QString path(const QString& name) const { return m_folder.filePath(name); }

    // Writes the fixture and converts it; the output text.
    QByteArray convert(const TiffLayout& layout, bool eps = false, double width = 595, double height = 842,
                       PalimorTest::StdStreams* captured = nullptr, QByteArray* pixels = nullptr)
    {
        const QString tiff = path(QStringLiteral("fixture%1.tif").arg(++m_fixture));
        // Not checked here: a fixture that could not be written shows up as failing expectations
        // on the text.
        const QByteArray written = writeTiff(tiff, layout);
        if (pixels)
            *pixels = written;
        const QString output = path(QStringLiteral("out%1.ps").arg(m_fixture));
        const PalimorTest::StdStreams result = PalimorTest::captureStdStreams(
            [&] {
                // The encoded names are temporaries that live until the call returns, so their
                // pointers stay valid throughout the conversion. The return value ends up in the
                // captured result.
                return tiffToPostScript(QFile::encodeName(output).constData(), QFile::encodeName(tiff).constData(), eps,
                                        width, height);
            });
        if (captured)
            *captured = result;
        return readAll(output);
    }

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    // The example of a two-strip CMYK page, line by line.
    void cmykTwoStripPage()
    {
        TiffLayout layout;
        layout.width = 100;
        layout.height = 60;
        layout.samples = 4;
        layout.photometric = PHOTOMETRIC_SEPARATED;
        layout.rowsPerStrip = 30;
        // At 300 pixels per inch the image is 100 * 72 / 300 = 24 points wide and 60 * 72 / 300 =
        // 14.4 high. The bounding box rounds the height up to 15, and centring on 595 x 842 gives
        // the offsets (595 - 24) / 2 = 285.5 and (842 - 14.4) / 2 = 413.8.
        layout.resolution = 300;
        QByteArray pixels;
        PalimorTest::StdStreams captured;
        const QByteArray text = convert(layout, false, 595, 842, &captured, &pixels);
        QCOMPARE(captured.result, 0);
        const QString tiff = path(QStringLiteral("fixture%1.tif").arg(m_fixture));
        // The date line is left out here because it is removed from the output before the
        // comparison. In the loop, im_y is the first row of the strip and im_h its height: after
        // the first strip im_y becomes 30 and im_h the smaller of 60 - 30 and 30.
        const QByteArray expected = "%!PS-Adobe-3.0\n%%Creator: tiff2ps\n%%Title: " + QFile::encodeName(tiff)
                                    + "\n%%DocumentData: Clean7Bit\n%%Origin: 0 0\n%%BoundingBox: 0 0 24 15\n"
                                      "%%LanguageLevel: 3\n%%Pages: (atend)\n%%EndComments\n%%BeginSetup\n"
                                    + DeadZone
                                    + "%%EndSetup\n%%Page: 1 1\n"
                                      "1 dict begin /PageSize [ 595.000000 842.000000 ] def currentdict end setpagedevice\n"
                                      "<<\n  /Policies <<\n    /PageSize 3\n  >>\n>> setpagedevice\n"
                                      "gsave\n100 dict begin\n285.500000 413.800000 translate\n24.000000 14.400000 scale\n"
                                      "% PostScript Level 2 only.\n/DeviceCMYK setcolorspace\n/im_y 0 def\n/im_h 30 def\n"
                                      "{ % exec\n2 { % repeat\n /im_stream currentfile /ASCII85Decode filter def\n <<\n"
                                      "  /ImageType 1\n  /Width 100\n  /Height im_h\n"
                                      "  /ImageMatrix [ 100 0 0 -60 0 60 im_y sub ]\n  /BitsPerComponent 8\n"
                                      "  /Interpolate false\n  /Decode [0 1 0 1 0 1 0 1]\n  /DataSource im_stream\n"
                                      " >> image\n im_stream status { im_stream flushfile } if\n"
                                      " /im_y im_y 30 add def\n/im_h 60 im_y sub dup 30 gt { pop 30 } if def\n"
                                      "} repeat\n}\nexec\n";
        const QByteArray withoutDateText = withoutDate(text);
        QVERIFY2(withoutDateText.startsWith(expected), withoutDateText.left(expected.size() + 40).constData());
        // Checked on the untouched text. The day may be padded with a space, hence the class of
        // space or digit at its first place.
        QVERIFY(QRegularExpression(QStringLiteral("^%%CreationDate: \\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}$"),
                                   QRegularExpression::MultilineOption)
                    .match(QString::fromLatin1(text))
                    .hasMatch());
        // The header was matched up to exactly this length, so the first strip's data start here.
        const QList<QByteArray> blocks = decodedBlocks(withoutDateText, expected.size());
        QCOMPARE(blocks.size(), 2);
        // A strip is 100 pixels * 4 samples * 30 rows = 12000 bytes, so the second block must
        // start where the first one ends.
        QCOMPARE(blocks.at(0), pixels.left(12000));
        QCOMPARE(blocks.at(1), pixels.mid(12000));
        QVERIFY(withoutDateText.endsWith("~>\nend\ngrestore\nshowpage\n%%Trailer\n%%Pages: 1\n%%EOF\n"));
        // Full lines of five-character groups hold 75 characters.
        const QList<QByteArray> lines = withoutDateText.mid(expected.size()).split('\n');
        // That is 15 groups, or 60 bytes; the fixture has no zero bytes that would shorten a group
        // to "z".
        QCOMPARE(lines.at(0).size(), 75);
    }

    void oneStripRgbPage()
    {
        // rowsPerStrip stays 0, so the image is one strip and the output needs neither a repeat
        // loop nor the im_y variable that steps through strips.
        TiffLayout layout;
        layout.width = 6;
        layout.height = 3;
        const QByteArray text = convert(layout);
        QVERIFY(text.contains("\n/DeviceRGB setcolorspace\n{ % exec\n /im_stream"));
        QVERIFY(!text.contains("% repeat"));
        QVERIFY(!text.contains("im_y"));
        QVERIFY(text.contains("\n  /Height 3\n"));
        QVERIFY(text.contains("\n  /ImageMatrix [ 6 0 0 -3 0 3 ]\n"));
        QVERIFY(text.contains("\n  /Decode [0 1 0 1 0 1]\n  /DataSource im_stream\n >> image\n"));
        QCOMPARE(text.count("~>"), 1);
    }

    void filters_data()
    {
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("predictor");
        QTest::addColumn<QByteArray>("dataSource");
        // With predictor 2 the filter needs a dictionary with the row width, colours and bits to
        // undo the differencing; the rows with predictor 1 expect no dictionary.
        QTest::newRow("LZW, predictor 2")
            << int(COMPRESSION_LZW) << 2
            << QByteArray("  /DataSource im_stream\n\t<<\n\t /Predictor 2\n\t /Columns 8\n\t /Colors 3\n"
                          "\t /BitsPerComponent 8\n\t>> /LZWDecode filter\n >> image\n");
        QTest::newRow("LZW") << int(COMPRESSION_LZW) << 1 << QByteArray("  /DataSource im_stream /LZWDecode filter\n");
        QTest::newRow("Deflate, predictor 1")
            << int(COMPRESSION_ADOBE_DEFLATE) << 1 << QByteArray("  /DataSource im_stream /FlateDecode filter\n");
        QTest::newRow("Deflate, predictor 2")
            << int(COMPRESSION_ADOBE_DEFLATE) << 2
            << QByteArray("  /DataSource im_stream\t % PostScript Level 3 only.\n\t<<\n\t /Predictor 2\n"
                          "\t /Columns 8\n\t /Colors 3\n\t /BitsPerComponent 8\n\t>> /FlateDecode filter\n");
        QTest::newRow("PackBits") << int(COMPRESSION_PACKBITS) << 1
                                  << QByteArray("  /DataSource im_stream /RunLengthDecode filter\n");
    }
    // Stored bytes go through with the filter of their compression.
    void filters()
    {
        QFETCH(int, compression);
        QFETCH(int, predictor);
        QFETCH(QByteArray, dataSource);
        // Small enough for a single strip, so strip 0 holds the whole image.
        TiffLayout layout;
        layout.width = 8;
        layout.height = 4;
        layout.compression = uint16_t(compression);
        layout.predictor = uint16_t(predictor);
        const QByteArray text = convert(layout);
        QVERIFY2(text.contains(dataSource), text.constData());
        // The data are the strip as stored in the file.
        const QString tiff = path(QStringLiteral("fixture%1.tif").arg(m_fixture));
        TIFF* tif = TIFFOpen(QFile::encodeName(tiff).constData(), "r");
        QVERIFY(tif);
        // The array belongs to libtiff and is valid only while the file is open, so the count is
        // read before TIFFClose.
        uint64_t* counts = nullptr;
        TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts);
        QByteArray stored(int(counts[0]), '\0');
        // Reads the strip without decompressing it, which is the form the output should carry.
        TIFFReadRawStrip(tif, 0, stored.data(), stored.size());
        TIFFClose(tif);
        const QList<QByteArray> blocks = decodedBlocks(text, dataStart(text));
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks.first(), stored);
    }

    void colorMaps_data()
    {
        QTest::addColumn<bool>("sixteenBit");
        QTest::newRow("16-bit map") << true;
        QTest::newRow("8-bit map") << false;
    }
    void colorMaps()
    {
        QFETCH(bool, sixteenBit);
        TiffLayout layout;
        layout.width = 4;
        layout.height = 2;
        layout.samples = 1;
        // Two bits per pixel mean four palette entries, hence the highest index 3 in the expected
        // colour space and in the Decode array.
        layout.bits = 2;
        layout.photometric = PHOTOMETRIC_PALETTE;
        // Four red, green, blue triples, the order in which the PostScript colour table must hold
        // them.
        const std::vector<uint8_t> rgb = {0, 10, 20, 30, 40, 50, 255, 128, 1, 7, 9, 200};
        // The TIFF tag wants all reds first, then greens, then blues, so the channel is the outer
        // loop.
        for (int channel = 0; channel < 3; ++channel)
            for (int entry = 0; entry < 4; ++entry) {
                const uint16_t value = rgb[size_t(entry * 3 + channel)];
                // Multiplying by 257 spreads 8 bits over 16: 255 becomes 65535 and 10 becomes
                // 2570. The unscaled map holds no value above 255, and for it the converter is
                // expected to report an 8-bit map and still give the same colours.
                layout.colorMap.push_back(sixteenBit ? uint16_t(value * 257) : value);
            }
        PalimorTest::StdStreams captured;
        const QByteArray text = convert(layout, false, 595, 842, &captured);
        QVERIFY(text.contains("% PostScript Level 2 only.\n[ /Indexed /DeviceRGB 3\n<~"));
        const int start = text.indexOf("<~") + 2;
        const QList<QByteArray> blocks = decodedBlocks(text, start);
        QVERIFY(!blocks.isEmpty());
        // Only the first block is the colour table; the text after it is PostScript code that the
        // decoder would misread.
        QCOMPARE(blocks.first(), QByteArray(reinterpret_cast<const char*>(rgb.data()), int(rgb.size())));
        QVERIFY(text.contains("~>\n] setcolorspace\n"));
        QVERIFY(text.contains("\n  /Decode [0 3]\n"));
        QCOMPARE(captured.err.contains("Assuming 8-bit colormap"), !sixteenBit);
    }

    void refusedImages_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("photometric");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QByteArray>("message");
        // Each row breaks one condition only: a known colour model with too many bits, or 8 bits
        // with a colour model the converter does not take.
        QTest::newRow("16 bits") << 16 << int(PHOTOMETRIC_RGB) << 3
                                 << QByteArray("error : Can not handle 16-bit/sample image\n");
        QTest::newRow("CIELab") << 8 << int(PHOTOMETRIC_CIELAB) << 3
                                << QByteArray("error : Can not handle image with PhotometricInterpretation=8\n");
    }
    // A refused image gets no page: the header alone, no trailer, result 0.
    void refusedImages()
    {
        QFETCH(int, bits);
        QFETCH(int, photometric);
        QFETCH(int, samples);
        QFETCH(QByteArray, message);
        TiffLayout layout;
        layout.bits = uint16_t(bits);
        layout.photometric = uint16_t(photometric);
        layout.samples = uint16_t(samples);
        PalimorTest::StdStreams captured;
        const QByteArray text = convert(layout, false, 595, 842, &captured);
        QCOMPARE(captured.result, 0);
        // An exact comparison, so nothing but this one message may reach standard output.
        QCOMPARE(captured.out, message);
        QVERIFY(text.endsWith("%%EndSetup\n"));
        QVERIFY(!text.contains("%%Page:"));
        QVERIFY(!text.contains("%%Trailer"));
    }

    void pagesAndEps_data()
    {
        QTest::addColumn<bool>("eps");
        QTest::addColumn<bool>("pageBit");
        QTest::addColumn<int>("pages");
        // Both directories hold the same image. The second becomes a page only when the
        // directories carry the page bit and the output is not EPS, which has a single page.
        QTest::newRow("PostScript, page bit") << false << true << 2;
        QTest::newRow("PostScript, no page bit") << false << false << 1;
        QTest::newRow("EPS") << true << true << 1;
    }
    void pagesAndEps()
    {
        QFETCH(bool, eps);
        QFETCH(bool, pageBit);
        QFETCH(int, pages);
        TiffLayout layout;
        layout.directories = 2;
        layout.pageBit = pageBit;
        const QByteArray text = convert(layout, eps);
        // Compared with eps instead of just verified, so the EPS header must also be absent from
        // plain PostScript; the next line does the same for setpagedevice.
        QCOMPARE(text.startsWith("%!PS-Adobe-3.0 EPSF-3.0\n"), eps);
        QCOMPARE(text.contains("setpagedevice"), !eps);
        QCOMPARE(text.count("%%Page: "), pages);
        QVERIFY(text.contains("%%Page: 1 1\n"));
        QCOMPARE(text.contains("%%Page: 2 2\n"), pages == 2);
        QVERIFY(text.contains("%%Trailer\n%%Pages: " + QByteArray::number(pages) + "\n%%EOF\n"));
    }

    void ascii85_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("four zero bytes") << 4 << QByteArray("z~>\n");
        // Two bytes take three characters; "z" is allowed only for a full group of four zero
        // bytes.
        QTest::newRow("a final group of two") << 2 << QByteArray("!!!~>\n");
    }
    void ascii85()
    {
        QFETCH(int, width);
        QFETCH(QByteArray, data);
        const QString tiff = path(QStringLiteral("zeros%1.tif").arg(width));
        // Written directly, since the fixture bytes of writeTiff are never zero. One sample per
        // pixel and one row make the data exactly width bytes long.
        TIFF* tif = TIFFOpen(QFile::encodeName(tiff).constData(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(1));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        QByteArray zeros(width, '\0');
        TIFFWriteScanline(tif, zeros.data(), 0, 0);
        // No directory is written explicitly; closing the file writes the pending one.
        TIFFClose(tif);
        const QString output = path(QStringLiteral("zeros%1.ps").arg(width));
        QCOMPARE(tiffToPostScript(QFile::encodeName(output).constData(), QFile::encodeName(tiff).constData(), false, 595, 842),
                 0);
        // The data must stand alone between the start of the procedure and the closing "end",
        // which also rules out extra line breaks.
        QVERIFY(readAll(output).contains("}\nexec\n" + data + "end\n"));
    }

    void placement_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("translate");
        QTest::addColumn<QByteArray>("scale");
        // 72 ppi: points equal pixels; paper 200 x 100 points.
        QTest::newRow("smaller: kept and centred") << 100 << 50 << QByteArray("50.000000 25.000000 translate")
                                                   << QByteArray("100.000000 50.000000 scale");
        // The width decides: 200 / 400 = 0.5 gives 200 x 50, leaving (100 - 50) / 2 = 25 above and
        // below.
        QTest::newRow("twice as wide: halved") << 400 << 100 << QByteArray("0.000000 25.000000 translate")
                                               << QByteArray("200.000000 50.000000 scale");
        // Both sides are too large and the smaller ratio wins: 100 / 400 = 0.25 against 200 / 400
        // = 0.5. The image becomes 100 x 100 with 50 points left and right.
        QTest::newRow("twice as wide, taller still") << 400 << 400 << QByteArray("50.000000 0.000000 translate")
                                                     << QByteArray("100.000000 100.000000 scale");
    }
    void placement()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QByteArray, translate);
        QFETCH(QByteArray, scale);
        TiffLayout layout;
        layout.width = uint32_t(width);
        layout.height = uint32_t(height);
        layout.samples = 1;
        layout.photometric = PHOTOMETRIC_MINISBLACK;
        const QByteArray text = convert(layout, false, 200, 100);
        QVERIFY(text.contains("100 dict begin\n" + translate + "\n" + scale + "\n"));
        // The page keeps the paper size whatever happens to the image.
        QVERIFY(text.contains("1 dict begin /PageSize [ 200.000000 100.000000 ]"));
    }

    // Tiles, separate planes, the grey decode arrays, alpha matted against white.
    void layouts()
    {
        // 24 x 20 pixels in 16 x 16 tiles need two columns and two rows, so four tiles, three of
        // which reach beyond the image. The clip to the unit square keeps their surplus from being
        // painted.
        TiffLayout tiled;
        tiled.width = 24;
        tiled.height = 20;
        tiled.tileWidth = 16;
        tiled.tileLength = 16;
        const QByteArray tiles = convert(tiled);
        QVERIFY(tiles.contains("/DeviceRGB setcolorspace\n0 0 1 1 rectclip\n/im_x 0 def\n/im_y 0 def\n{ % exec\n4 { % repeat\n"));
        QVERIFY(tiles.contains("  /Width 16\n  /Height 16\n  /ImageMatrix [ 24 0 0 -20 im_x neg 20 im_y sub ]\n"));
        // After the second tile im_x is 32, which is past 24, so it returns to 0 and im_y moves
        // down one row of tiles.
        QVERIFY(tiles.contains(" /im_x im_x 16 add def\n im_x 24 ge {\n  /im_x 0 def\n /im_y im_y 16 add def\n } if\n} repeat\n"));
        QCOMPARE(tiles.count("~>"), 4);

        // Each sample is a plane of its own, so the image takes one data source per colour, all
        // three reading the same stream.
        TiffLayout planes;
        planes.planar = PLANARCONFIG_SEPARATE;
        const QByteArray separate = convert(planes);
        QVERIFY(separate.contains("  /MultipleDataSources true\n"));
        QVERIFY(separate.contains("  /DataSource [ im_stream dup dup ]\n >> image\n"));

        TiffLayout white;
        white.samples = 1;
        white.photometric = PHOTOMETRIC_MINISWHITE;
        // In DeviceGray 0 is black, so data where 0 means white need the reversed Decode array.
        QVERIFY(convert(white).contains("/DeviceGray setcolorspace\n"));
        QVERIFY(convert(white).contains("  /Decode [1 0]\n"));

        TiffLayout alpha;
        alpha.width = 2;
        alpha.height = 1;
        alpha.samples = 4;
        alpha.extraSample = EXTRASAMPLE_ASSOCALPHA;
        QByteArray pixels;
        const QByteArray text = convert(alpha, false, 595, 842, nullptr, &pixels);
        const QList<QByteArray> blocks = decodedBlocks(text, dataStart(text));
        QCOMPARE(blocks.size(), 1);
        QByteArray matted;
        for (int p = 0; p < 2; ++p)
            for (int c = 0; c < 3; ++c)
                matted.append(char(uint8_t(uint8_t(pixels[p * 4 + c]) + 255 - uint8_t(pixels[p * 4 + 3]))));
        QCOMPARE(blocks.first(), matted);
    }

    void missingPhotometric_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("compression");
        QTest::addColumn<QByteArray>("colorSpace");
        // The rows differ in compression alone, which is what decides the default when the file
        // does not name a colour model.
        QTest::newRow("one sample: black is zero") << 1 << int(COMPRESSION_NONE) << QByteArray("  /Decode [0 1]\n");
        QTest::newRow("one sample, fax: white is zero")
            << 1 << int(COMPRESSION_CCITTRLE) << QByteArray("\t /EncodedByteAlign true\n\t /EndOfBlock false\n\t>> /CCITTFaxDecode filter");
    }
    void missingPhotometric()
    {
        QFETCH(int, samples);
        QFETCH(int, compression);
        QFETCH(QByteArray, colorSpace);
        TiffLayout layout;
        layout.samples = uint16_t(samples);
        layout.compression = uint16_t(compression);
        // The fax codec handles bilevel images only.
        if (compression != COMPRESSION_NONE)
            layout.bits = 1;
        layout.writePhotometric = false;
        QVERIFY(convert(layout).contains(colorSpace));
    }

    void failures()
    {
        TiffLayout layout;
        const QString tiff = path(QStringLiteral("good.tif"));
        writeTiff(tiff, layout);
        // The parent folder does not exist, so opening the output fails although the TIFF is good.
        const QString unwritable = path(QStringLiteral("no/such/folder/out.ps"));
        const PalimorTest::StdStreams cannotWrite = PalimorTest::captureStdStreams(
            [&] {
                return tiffToPostScript(QFile::encodeName(unwritable).constData(), QFile::encodeName(tiff).constData(),
                                        false, 595, 842);
            });
        QCOMPARE(cannotWrite.result, -2);
        QCOMPARE(cannotWrite.err, QFile::encodeName(unwritable) + ": Cannot open output file.\n");

        const QString notTiff = path(QStringLiteral("plain.txt"));
        QFile text(notTiff);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture at all");
        text.close();
        const QString output = path(QStringLiteral("empty.ps"));
        const PalimorTest::StdStreams cannotRead = PalimorTest::captureStdStreams(
            [&] {
                return tiffToPostScript(QFile::encodeName(output).constData(), QFile::encodeName(notTiff).constData(),
                                        false, 595, 842);
            });
        QCOMPARE(cannotRead.result, -1);
        QVERIFY(cannotRead.out.startsWith("error : "));
        // The output file is created even though the TIFF is refused, but not even a header is
        // written to it.
        QVERIFY(QFile::exists(output));
        QCOMPARE(QFileInfo(output).size(), qint64(0));
    }

    // Messages longer than the handler's buffer are cut at it.
    void longMessages()
    {
        const QByteArray longText(3000, 'x');
        const PalimorTest::StdStreams captured = PalimorTest::captureStdStreams(
            [&] {
                // The handler is global to libtiff and stays installed after this test.
                TIFFSetErrorHandler(reportTiffError);
                TIFFError("module", "%s", longText.constData());
                return 0;
            });
        // One of the 1000 places is taken by the terminating zero, so 999 characters remain. The
        // module name is not printed.
        QCOMPARE(captured.out, "error : " + QByteArray(999, 'x') + "\n");
    }

    // Damaged files never crash or hang the writer.
    void mutations()
    {
        // The three sources take different paths: LZW strips of 3, 3 and 2 rows with a predictor,
        // a single Deflate strip with four colours, and PackBits tiles.
        QList<TiffLayout> layouts;
        TiffLayout lzw;
        lzw.width = 16;
        lzw.height = 8;
        lzw.compression = COMPRESSION_LZW;
        lzw.predictor = 2;
        lzw.rowsPerStrip = 3;
        layouts << lzw;
        TiffLayout cmyk;
        cmyk.width = 10;
        cmyk.height = 6;
        cmyk.samples = 4;
        cmyk.photometric = PHOTOMETRIC_SEPARATED;
        cmyk.compression = COMPRESSION_ADOBE_DEFLATE;
        layouts << cmyk;
        TiffLayout tiled;
        tiled.width = 20;
        tiled.height = 20;
        tiled.tileWidth = 16;
        tiled.tileLength = 16;
        tiled.compression = COMPRESSION_PACKBITS;
        layouts << tiled;
        // A fixed seed gives the same damage in every run, so a failing round can be repeated.
        QRandomGenerator random(20240611);
        const QString output = path(QStringLiteral("mutated.ps"));
        int converted = 0;
        for (int s = 0; s < layouts.size(); ++s) {
            const QString source = path(QStringLiteral("mutation-source%1.tif").arg(s));
            writeTiff(source, layouts.at(s));
            const QByteArray original = readAll(source);
            for (int round = 0; round < 120; ++round) {
                QByteArray bytes = original;
                const int changes = 1 + int(random.bounded(6));
                for (int c = 0; c < changes; ++c) {
                    // Drawn from the current size, because an earlier change may have shortened
                    // the data.
                    const int at = int(random.bounded(quint32(bytes.size())));
                    switch (random.bounded(3)) {
                    case 0:
                        bytes[at] = char(random.bounded(256));
                        break;
                    case 1:
                        bytes[at] = char(0xFF);
                        break;
                    default:
                        // Keeps at least 8 bytes, the length of a classic TIFF header, so the data
                        // never become empty and the next position can still be drawn.
                        bytes.truncate(qMax(8, at));
                    }
                }
                const QString mutated = path(QStringLiteral("mutated.tif"));
                QFile file(mutated);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(bytes);
                file.close();
                const PalimorTest::StdStreams result = PalimorTest::captureStdStreams(
                    [&] {
                        // Even rounds write EPS and odd rounds PostScript, so both kinds meet
                        // damaged input.
                        return tiffToPostScript(QFile::encodeName(output).constData(),
                                                QFile::encodeName(mutated).constData(), round % 2 == 0, 595, 842);
                    });
                // Either result is acceptable for a damaged file; -2 would mean that the output
                // could not be opened.
                QVERIFY(result.result == 0 || result.result == -1);
                converted += result.result == 0;
            }
        }
        // If every damaged file were refused at opening, the loop would never have reached the
        // conversion itself.
        QVERIFY(converted > 0);
    }
};

// The class is declared in a source file, so its generated moc code has to be included here, after
// the declaration.
PALIMOR_TEST_GUILESS_MAIN(TestTiffToPostScript)
#include "tst_TiffToPostScript.moc"
