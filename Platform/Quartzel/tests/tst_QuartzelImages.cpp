/*
 * Checks how pictures get into the engine's image objects and out again. The tests write files
 * into a temporary folder, load them and read size, colour space, profile size and pixels back
 * through the accessor calls. The helpers in front forge the size in a JPEG or PNG header, or
 * build a huge black PNG row by row, so that false and oversized claims can be tried with little
 * memory. The folder is shared by the tests of the class, so a file written under a name used
 * before replaces the earlier one.
 */
#include "ImageTestSupport.h"
#include "NoRegularFile.h"

#include <QTemporaryDir>

#include <zlib.h>

// Pictures: loading TIFF, PNG and JPEG with their profiles, the image
// object, saving as TIFF.
using namespace EngineTest;
using namespace ImageTest;
using namespace PrinterTest;

namespace {

// In each channel these differ from one another by at least 40, so a block read from the wrong
// place shows even with the tolerance of 6 that the JPEG gets.
const std::vector<QColor> colours = {QColor(200, 100, 50), QColor(20, 180, 90), QColor(60, 60, 230)};

// Copies the pixels, so the result outlives later changes to the image. The length is width *
// height * samples, which takes one byte per sample and rows without padding: 24 x 8 RGB gives 576
// bytes. An image without data gives an empty vector.
std::vector<uint8_t> dataOf(QuvQuartzelImageRef image)
{
    KZRStatus status = -1;
    const int width = QuvQuartzelImageGetWidth(image, &status), height = QuvQuartzelImageGetHeight(image, &status);
    const int samples = QuvQuartzelImageGetSamplesPerPixel(image, &status);
    const uint8_t* data = QuvQuartzelImageGetData(image, &status);
    return data ? std::vector<uint8_t>(data, data + size_t(width) * size_t(height) * size_t(samples))
                : std::vector<uint8_t>();
}

// Puts the four facts into one comparison. The start value of -1 is no size a picture can have, so
// a field left unset can't match by chance.
struct Shape {
    int width = -1, height = -1, samples = -1, space = -1;
    bool operator==(const Shape& other) const
    {
        return width == other.width && height == other.height && samples == other.samples && space == other.space;
    }
};

// High byte first, as JPEG and PNG store their numbers: 2054 is 0x0806 and becomes 08 06. The
// bytes are overwritten in place, so at and at + 1 must already lie inside the array.
void put16(QByteArray& bytes, int at, int value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value & 0xFF);
}

// Built from two put16() calls, upper half first: 20000 is 0x00004E20 and becomes 00 00 4E 20.
void put32(QByteArray& bytes, int at, quint32 value)
{
    put16(bytes, at, int(value >> 16));
    put16(bytes, at + 2, int(value & 0xFFFF));
}

// The JPEG's frame header (SOF0) made to claim another size.
bool claimJpegSize(QByteArray& bytes, int width, int height)
{
    // Finds a baseline frame only; a progressive JPEG has another marker and makes this return
    // false. The length 2 is given with the bytes because the search is for exactly these two.
    const int frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return false;
    // After the two marker bytes come two of length and one of precision, so the height is at
    // offset 5 and the width at 7, height first. The compressed data stay as they were, which is
    // what makes the claim false.
    put16(bytes, frame + 5, height);
    put16(bytes, frame + 7, width);
    return true;
}

// The PNG's IHDR made to claim another size, its checksum made to fit.
bool claimPngSize(QByteArray& bytes, int width, int height)
{
    // The signature takes 8 bytes and the chunk length 4, so the type stands at 12 and its data
    // start at 16, width before height.
    if (bytes.mid(12, 4) != "IHDR")
        return false;
    put32(bytes, 16, quint32(width));
    put32(bytes, 20, quint32(height));
    // Starts with all bits set and is inverted when stored, as the CRC of PNG requires.
    quint32 crc = 0xFFFFFFFFu;
    // The checksum covers the type and the 13 data bytes, 12 to 28, but not the length before
    // them. With the old checksum the file could be refused as damaged, and the test would say
    // nothing about the size.
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(bytes[i]);
        // One bit at a time: 0 - (crc & 1) is all ones when the lowest bit is set and zero
        // otherwise, so the polynomial is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put32(bytes, 29, ~crc);
    return true;
}

// blackPng() needs this form for chunk lengths, checksums and the two sizes.
QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    put32(bytes, 0, value);
    return bytes;
}

// An all-black grey PNG, its rows deflated one by one (no picture in memory).
QByteArray blackPng(quint32 width, quint32 height, int bits)
{
    // The length is given so that the array takes exactly the 8 bytes of the signature.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length field counts the data alone, while the checksum runs over type and data; that is
    // why the two are joined in body first.
    const auto chunk = [&png](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type, 4) + data;
        png += bigEndian32(quint32(data.size())) + body
               + bigEndian32(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    };
    // Thirteen bytes: width, height, bit depth, then four zeros for grey, the standard compression
    // and filter methods, and no interlacing.
    chunk("IHDR", bigEndian32(width) + bigEndian32(height) + QByteArray(1, char(bits)) + QByteArray(4, '\0'));
    // Zeroed before deflateInit(), which reads the allocator fields and takes its own allocator
    // when they are null.
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // One filter byte, then the pixels packed and rounded up to whole bytes: 16385 pixels of 4
    // bits need 8193 bytes, so the row has 8194. Zeros serve for both parts, as filter 0 means
    // none and grey 0 is black. The 64-bit product keeps width * bits from overflowing.
    QByteArray row(int(1 + (quint64(width) * quint64(bits) + 7) / 8), '\0');
    QByteArray data;
    char out[65536];
    // Runs one round more than there are rows. The extra round gives no input and asks for
    // Z_FINISH, which brings out what deflate still holds and ends the stream.
    for (quint32 y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        // A completely filled buffer may mean that more output is waiting, so deflate is called
        // again until it leaves room. Only then has the row been consumed and next_in may be set
        // anew.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(out, int(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    chunk("IDAT", data);
    chunk("IEND", QByteArray());
    return png;
}

// The status of the four calls is not looked at; the tests judge by the values alone.
Shape shapeOf(QuvQuartzelImageRef image)
{
    KZRStatus status = -1;
    return {QuvQuartzelImageGetWidth(image, &status), QuvQuartzelImageGetHeight(image, &status),
            QuvQuartzelImageGetSamplesPerPixel(image, &status), QuvQuartzelImageGetColorSpace(image, &status)};
}

}

class TestQuartzelImages : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;

private slots:
    void loadsPicturesWithTheirProfiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("tolerance");
        // PNG is lossless and must give the exact colours; JPEG may be off by up to 6 per channel.
        QTest::newRow("PNG") << "blocks.png" << 0;
        QTest::newRow("JPEG") << "blocks.jpg" << 6;
    }

    void loadsPicturesWithTheirProfiles()
    {
        QFETCH(QString, file);
        QFETCH(int, tolerance);
        const QString path = saveWithSrgb(blocks(colours, 8, 8), folder.filePath(file));
        QVERIFY(!path.isEmpty());
        KZRStatus status = -1;
        const Image image = loadImage(path, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(shapeOf(image.get()) == (Shape{24, 8, 3, kQuvColorSpace_RGB}));
        // Qt reads the same file, so its profile gives the size to expect from the engine.
        QCOMPARE(QuvQuartzelImageGetICCProfileSize(image.get()), size_t(QImage(path).colorSpace().iccProfile().size()));
        const std::vector<uint8_t> data = dataOf(image.get());
        for (int block = 0; block < 3; ++block) {
            // Takes column 4 of the block in row 4, away from the edges where JPEG mixes
            // neighbouring colours. For block 1 that is pixel 8 + 4 + 96 = 108, which starts at
            // byte 324.
            const uint8_t* pixel = &data[size_t(block * 8 + 4 + 4 * 24) * 3];
            const QColor& expected = colours[size_t(block)];
            QVERIFY(std::abs(pixel[0] - expected.red()) <= tolerance);
            QVERIFY(std::abs(pixel[1] - expected.green()) <= tolerance);
            QVERIFY(std::abs(pixel[2] - expected.blue()) <= tolerance);
        }
    }

    // Goes through the kinds of picture that load differently: without a profile, with one sample,
    // with 16 bits and alpha, and with four inks.
    void layouts()
    {
        KZRStatus status = -1;
        // No profile.
        QVERIFY(blocks(colours, 2, 2).save(folder.filePath("plain.png")));
        const Image plain = loadImage(folder.filePath("plain.png"), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvQuartzelImageGetICCProfileSize(plain.get()), size_t(0));
        // Gray.
        const QString grayPath = saveWithSrgb(blocks({QColor(90, 90, 90)}, 3, 2, QImage::Format_Grayscale8),
                                              folder.filePath("gray.png"));
        const Image gray = loadImage(grayPath, &status);
        QVERIFY(shapeOf(gray.get()) == (Shape{3, 2, 1, kQuvColorSpace_Gray}));
        // The stored grey comes back unchanged: the profile is kept beside the pixels and not
        // applied to them.
        QCOMPARE(int(dataOf(gray.get())[0]), 90);
        // 16 bits with alpha: reduced to 8-bit colour.
        QImage deep = blocks({QColor(200, 100, 50)}, 2, 2, QImage::Format_RGBA64);
        const QString deepPath = saveWithSrgb(deep, folder.filePath("deep.png"));
        const Image reduced = loadImage(deepPath, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(shapeOf(reduced.get()) == (Shape{2, 2, 3, kQuvColorSpace_RGB}));
        // Byte 1 is the green of the first pixel. In 16 bits 100 is 100 * 257 = 25700, which must
        // lead back to 100; the alpha channel is gone, hence three samples.
        QCOMPARE(int(dataOf(reduced.get())[1]), 100);
        // CMYK TIFF with a profile.
        const QByteArray cmykProfile = fileBytes(builtinProfile("CMYK-Profile.icc"));
        const std::vector<uint16_t> inks = {10, 20, 30, 40, 250, 0, 128, 255};
        QVERIFY(writeCmykTiff(folder.filePath("cmyk.tif"), 2, 1, inks, 8, cmykProfile));
        const Image cmyk = loadImage(folder.filePath("cmyk.tif"), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(shapeOf(cmyk.get()) == (Shape{2, 1, 4, kQuvColorSpace_CMYK}));
        QCOMPARE(QuvQuartzelImageGetICCProfileSize(cmyk.get()), size_t(cmykProfile.size()));
        // The inks come back byte for byte, 0 and 255 among them, so loading neither inverts nor
        // converts them.
        QCOMPARE(dataOf(cmyk.get()), std::vector<uint8_t>(inks.begin(), inks.end()));
    }

    void savesAsTiff()
    {
        KZRStatus status = -1;
        const Image image(QuvQuartzelImageCreateAndSetup(5, 4, 3, kQuvColorSpace_RGB, 0, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(shapeOf(image.get()) == (Shape{5, 4, 3, kQuvColorSpace_RGB}));
        uint8_t* data = QuvQuartzelImageGetData(image.get(), &status);
        QCOMPARE(int(data[0]), 255); // starts white
        // Writes straight into the image's own memory. The values run from 0 to 59 * 4 = 236, so
        // all 60 bytes differ and none wraps round; a swapped channel or row would show.
        for (int i = 0; i < 5 * 4 * 3; ++i)
            data[i] = uint8_t(i * 4);
        const QString path = folder.filePath("saved.tif");
        QuvQuartzelImageSaveAsTiff(image.get(), text(path).get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        const TiffFacts facts = tiffFacts(path);
        QVERIFY(facts.readable);
        QCOMPARE(facts.width, 5);
        QCOMPARE(facts.samplesPerPixel, 3);
        QCOMPARE(facts.photometric, int(PHOTOMETRIC_RGB));
        const std::vector<uint8_t> row = tiffFirstRow(path);
        // The first row is 5 pixels of 3 samples, 15 bytes. The other rows are covered by loading
        // the file again below.
        QCOMPARE(row, std::vector<uint8_t>(data, data + 15));
        const Image again = loadImage(path, &status);
        QCOMPARE(dataOf(again.get()), dataOf(image.get()));

        // A CMYK image saves as a separated TIFF, blank meaning no ink.
        const Image cmyk(QuvQuartzelImageCreateAndSetup(2, 2, 4, kQuvColorSpace_CMYK, 0, &status));
        QuvQuartzelImageSaveAsTiff(cmyk.get(), text(folder.filePath("cmyk-saved.tif")).get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(tiffFacts(folder.filePath("cmyk-saved.tif")).photometric, int(PHOTOMETRIC_SEPARATED));
        QCOMPARE(tiffFirstRow(folder.filePath("cmyk-saved.tif")), std::vector<uint8_t>(8, 0));
    }

    // The longer side of a large picture goes to 1000 pixels the way the
    // print preview asks; blocks of colour keep their colour.
    void resizes()
    {
        const QString path = saveWithSrgb(blocks({Qt::red, Qt::blue}, 1500, 1500), folder.filePath("large.png"));
        KZRStatus status = -1;
        const Image image = loadImage(path, &status);
        // Height comes before width in this call: 500 and 1000 give a picture 1000 wide. The
        // source is 3000 x 1500, so both sides shrink to a third.
        QuvQuartzelImageResize(image.get(), 0, 500, 1000, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(shapeOf(image.get()) == (Shape{1000, 500, 3, kQuvColorSpace_RGB}));
        const std::vector<uint8_t> data = dataOf(image.get());
        QCOMPARE((std::vector<int>{data[0], data[1], data[2]}), (std::vector<int>{255, 0, 0}));
        // The last pixel of row 250, well inside the blue half: (250 * 1000 + 999) * 3 = 752997.
        const size_t right = (size_t(250) * 1000 + 999) * 3;
        QCOMPARE((std::vector<int>{data[right], data[right + 1], data[right + 2]}), (std::vector<int>{0, 0, 255}));
        QCOMPARE(QuvQuartzelImageGetICCProfileSize(image.get()), size_t(QImage(path).colorSpace().iccProfile().size()));
        // The same object can be resized again, and enlarged too, here from 1000 x 500.
        QuvQuartzelImageResize(image.get(), 0, 1000, 2000, &status);
        QVERIFY(shapeOf(image.get()) == (Shape{2000, 1000, 3, kQuvColorSpace_RGB}));
    }

    // Clearing empties the object but leaves its handle valid. Later calls therefore answer that
    // it is not initialized, a different status from those for a null or foreign handle.
    void clears()
    {
        const Image image = loadImage(saveWithSrgb(blocks(colours, 2, 2), folder.filePath("clear.png")));
        QVERIFY(QuvQuartzelImageGetICCProfileSize(image.get()) > 0);
        QuvQuartzelImageClear(image.get());
        QCOMPARE(QuvQuartzelImageGetICCProfileSize(image.get()), size_t(0));
        KZRStatus status = -1;
        QVERIFY(!QuvQuartzelImageGetData(image.get(), &status));
        QCOMPARE(status, KZR_OBJECT_NOT_INITIALIZED);
        QCOMPARE(QuvQuartzelImageGetWidth(image.get(), &status), 0);
        QuvQuartzelImageResize(image.get(), 0, 2, 2, &status);
        QCOMPARE(status, KZR_OBJECT_NOT_INITIALIZED);
        QuvQuartzelImageSaveAsTiff(image.get(), text(folder.filePath("cleared.tif")).get(), &status);
        QCOMPARE(status, KZR_OBJECT_NOT_INITIALIZED);
        // A refused save must not leave a file behind, not even an empty one.
        QVERIFY(!QFile::exists(folder.filePath("cleared.tif")));
        // Null is accepted; the test passes when the call returns.
        QuvQuartzelImageClear(nullptr);
    }

    // A header may claim any size: more pixels than the file's data can hold
    // are refused before anything is decoded.
    void picturesClaimingMorePixelsThanTheirDataAreRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("expected");
        // A width of 0 leaves the file as saved. These rows show that the picture loads when its
        // header is true, so the refusals of the other rows come from the changed size.
        QTest::newRow("JPEG as taken") << "claim.jpg" << 0 << 0 << int(KZR_SUCCESS);
        // About 132 million pixels, fewer than the 268 million of 16384 x 16384, so this claim is
        // within the limit tested further down and has to be refused for the little data behind
        // it.
        QTest::newRow("JPEG of 64264 x 2054") << "claim.jpg" << 64264 << 2054 << int(KZR_ERROR_READING_IMAGE);
        QTest::newRow("PNG as taken") << "claim.png" << 0 << 0 << int(KZR_SUCCESS);
        QTest::newRow("PNG of 20000 x 20000") << "claim.png" << 20000 << 20000 << int(KZR_ERROR_READING_IMAGE);
    }

    void picturesClaimingMorePixelsThanTheirDataAreRefused()
    {
        QFETCH(QString, file);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, expected);
        QByteArray bytes = fileBytes(saveWithSrgb(blocks(colours, 8, 8), folder.filePath(file)));
        if (width > 0)
            QVERIFY(file.endsWith("jpg") ? claimJpegSize(bytes, width, height) : claimPngSize(bytes, width, height));
        QFile claimed(folder.filePath(file));
        QVERIFY(claimed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        claimed.write(bytes);
        // Closed before loading, so that the bytes are in the file and not in a buffer.
        claimed.close();
        KZRStatus status = -1;
        const Image image = loadImage(claimed.fileName(), &status);
        QCOMPARE(status, expected);
        // Handle and status must agree: an image on success, none on a refusal.
        QCOMPARE(bool(image), expected == KZR_SUCCESS);
    }

    // Whole data of more pixels than any picture the engine is given: a 2.6 MB
    // PNG decoded to 30000 x 30000 took more than 4 GB. Refused before decoding.
    void picturesOfMorePixelsThanAnyPictureAreRefused_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("expected");
        // The data here do match the header, so only the size can be the reason to refuse. The
        // fewer bits of the larger rows keep them small to build: 30000 pixels of 1 bit take 3751
        // bytes a row, the filter byte included.
        QTest::newRow("4096 x 4096") << 4096 << 4096 << 8 << int(KZR_SUCCESS);
        // 16385 * 16385 is 268468225, just 32769 pixels more than 16384 * 16384.
        QTest::newRow("one pixel a side past 16384 x 16384") << 16385 << 16385 << 4 << int(KZR_ERROR_READING_IMAGE);
        QTest::newRow("30000 x 30000") << 30000 << 30000 << 1 << int(KZR_ERROR_READING_IMAGE);
    }

    void picturesOfMorePixelsThanAnyPictureAreRefused()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bits);
        QFETCH(int, expected);
        QFile file(folder.filePath("black.png"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(blackPng(quint32(width), quint32(height), bits));
        file.close();
        KZRStatus status = -1;
        const Image image = loadImage(file.fileName(), &status);
        QCOMPARE(status, expected);
        if (image)
            QCOMPARE(shapeOf(image.get()), (Shape{width, height, 1, kQuvColorSpace_Gray}));
    }

    // A FIFO kept the engine's read waiting for a writer for ever; a folder or
    // a device is no file either.
    void whatIsNoRegularFileIsRefusedAtOnce_data()
    {
        PalimorTest::addNoRegularFileRows();
    }

    void whatIsNoRegularFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        // A folder of its own for each row, so the two names are free again for the next kind.
        QTemporaryDir scratch;
        // Profiles and pictures are opened by different calls, so both have to refuse the same
        // kind of path with the same status.
        for (const bool picture : {false, true}) {
            const QString path = PalimorTest::noRegularFile(scratch, picture ? "picture.png" : "profile.icc", kind);
            QVERIFY(!path.isEmpty());
            KZRStatus status = -1;
            if (picture)
                QVERIFY(!loadImage(path, &status));
            else
                QVERIFY(!EngineTest::openProfile(path, &status));
            QCOMPARE(status, KZR_FILE_OPEN_ERROR);
        }
    }

    void refusals()
    {
        KZRStatus status = -1;
        QVERIFY(!loadImage(folder.filePath("missing.png"), &status));
        QCOMPARE(status, KZR_FILE_OPEN_ERROR);
        QFile garbage(folder.filePath("garbage.png"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a picture at all");
        garbage.close();
        QVERIFY(!loadImage(garbage.fileName(), &status));
        // The file opens, so this differs from the status above: its content is no known picture
        // format.
        QCOMPARE(status, KZR_INVALID_FILE_FORMAT);
        for (const QString& name : {QStringLiteral("cut.png"), QStringLiteral("cut.jpg")}) {
            const QByteArray whole = fileBytes(saveWithSrgb(blocks(colours, 40, 40), folder.filePath(name)));
            QFile cut(folder.filePath(name));
            QVERIFY(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The first half keeps the header, so the format is still recognized and the failure
            // comes while the pixels are read.
            cut.write(whole.left(whole.size() / 2));
            cut.close();
            // libjpeg would fill the missing part with grey: refused instead.
            QVERIFY(!loadImage(cut.fileName(), &status));
            QCOMPARE(status, KZR_ERROR_READING_IMAGE);
        }
        // Refused for the second argument, 1; loading the picture is not the point. clears()
        // writes a file of this name.
        QVERIFY(!QuvQuartzelImageCreateFromFile(text(folder.filePath("clear.png")).get(), 1, &status));
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QVERIFY(!QuvQuartzelImageCreateAndSetup(0, 5, 3, kQuvColorSpace_RGB, 0, &status));
        QCOMPARE(status, KZR_BAD_PARAMETER);
        // The number of samples must fit the colour space: four don't fit RGB. Lab is refused
        // below although three samples would fit it.
        QVERIFY(!QuvQuartzelImageCreateAndSetup(5, 5, 4, kQuvColorSpace_RGB, 0, &status));
        QCOMPARE(status, KZR_COLORSPACE_NOTSUPPORTED);
        QVERIFY(!QuvQuartzelImageCreateAndSetup(5, 5, 3, kQuvColorSpace_Lab, 0, &status));
        QCOMPARE(status, KZR_COLORSPACE_NOTSUPPORTED);
        QCOMPARE(QuvQuartzelImageGetWidth(nullptr, &status), 0);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // A live handle of another kind. It must be recognized as no image and gets a status of
        // its own, apart from the one for null.
        const Color notAnImage = color({1, 2, 3}, kQuvColorSpace_RGB);
        QCOMPARE(QuvQuartzelImageGetHeight(reinterpret_cast<QuvQuartzelImageRef>(notAnImage.get()), &status), 0);
        QCOMPARE(status, KZR_HANDLE_NOT_VALID);
        // This call has no status to report through, so null simply counts as no profile.
        QCOMPARE(QuvQuartzelImageGetICCProfileSize(nullptr), size_t(0));
    }
};

PALIMOR_TEST_MAIN(TestQuartzelImages)
#include "tst_QuartzelImages.moc"
