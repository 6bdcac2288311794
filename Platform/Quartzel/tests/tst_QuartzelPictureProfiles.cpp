/*
 * Converts pictures into a profile, embeds profiles and takes them out through the C interface,
 * and judges the written files with Qt, LittleCMS and a TIFF reader. One small picture of colour
 * patches and one wide RGB profile are made at the start and shared by path. Test slots run in the
 * order they are declared, which matters here: embedsProfiles overwrites the shared picture with
 * another profile, so a slot that needs the first one has to come before it. Refusals are judged
 * by their status and by files that must stay absent or unchanged.
 */
#include "ImageTestSupport.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

// Pictures converted into a profile, profiles embedded into and taken out
// of pictures.
using namespace EngineTest;
using namespace ImageTest;
using namespace PrinterTest;

namespace {

// The order matters: convertsIntoCmyk reads the first pixel as the orange, and embedsProfiles
// compares pixel (1, 1) with colours[0].
const std::vector<QColor> colours = {QColor(200, 100, 50), QColor(20, 180, 90), QColor(60, 60, 230), QColor(128, 128, 128)};

// An RGB profile with wider primaries than sRGB, as a second display.
QString wideProfile(const QString& path)
{
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.68, 0.32, 1.0}, {0.265, 0.69, 1.0}, {0.15, 0.06, 1.0}};
    // One curve serves the three channels. LittleCMS copies it into the profile's tags, so it is
    // freed once, right after the profile is made.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsFreeToneCurve(gamma);
    const bool saved = cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    cmsCloseProfile(profile);
    // An empty path stands for a failed save; initTestCase stops on it.
    return saved ? path : QString();
}

KZRStatus transformPicture(const QString& picture, const QString& profile, const QString& output)
{
    KZRStatus status = -1;
    // The strings made by text() live until the end of the statement, so their pointers hold for
    // the whole call.
    QuvImageTransform(text(picture).get(), text(profile).get(), text(output).get(), &status);
    return status;
}

// The output may be the picture's own path; embedsProfiles and embeddingRefusals rely on that.
KZRStatus embed(const QString& picture, const QString& profile, const QString& output)
{
    KZRStatus status = -1;
    QuvImageEmbedProfile(text(picture).get(), text(profile).get(), text(output).get(), &status);
    return status;
}

// The compressed picture of a JPEG file: everything from its first scan on.
QByteArray jpegScan(const QByteArray& bytes)
{
    // FF DA is the JPEG start-of-scan marker. The profile is stored in a segment before it, so the
    // bytes from here on can be compared between a bare and a tagged file.
    const int scan = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    return scan < 0 ? QByteArray() : bytes.mid(scan);
}

QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1);
}

}

class TestQuartzelPictureProfiles : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;
    // Sixteen by three pixels with an embedded profile, until embedsProfiles replaces that profile
    // in place.
    QString picture;
    QString wide;

private slots:
    void initTestCase()
    {
        picture = saveWithSrgb(blocks(colours, 4, 3), folder.filePath("picture.png"));
        wide = wideProfile(folder.filePath("wide.icc"));
        QVERIFY(!picture.isEmpty() && !wide.isEmpty());
    }

    // The converted picture holds what LittleCMS makes of the same pixels
    // (perceptual intent), and the destination profile.
    void convertsIntoTheProfile_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("tolerance");
        // One step allows for rounding in the lossless PNG; JPEG compression shifts the values
        // further and gets eight.
        QTest::newRow("PNG") << "converted.png" << 1;
        QTest::newRow("JPEG") << "converted.jpg" << 8;
    }

    void convertsIntoTheProfile()
    {
        QFETCH(QString, output);
        QFETCH(int, tolerance);
        const QString path = folder.filePath(output);
        QCOMPARE(transformPicture(picture, wide, path), KZR_SUCCESS);
        const QImage converted(path);
        QCOMPARE(converted.size(), QSize(16, 3));
        // The bytes must be those of the file on disk, so a profile rewritten on the way would
        // fail.
        QCOMPARE(converted.colorSpace().iccProfile(), fileBytes(wide));

        const LcmsProfile srgb(cmsCreate_sRGBProfile()), destination = openLcms(wide);
        cmsHTRANSFORM judge = cmsCreateTransform(srgb.get(), TYPE_RGB_8, destination.get(), TYPE_RGB_8,
                                                 INTENT_PERCEPTUAL, 0);
        for (size_t block = 0; block < colours.size(); ++block) {
            const uint8_t in[3] = {uint8_t(colours[block].red()), uint8_t(colours[block].green()),
                                   uint8_t(colours[block].blue())};
            uint8_t expected[3];
            cmsDoTransform(judge, in, expected, 1);
            // Reads inside the patch, away from its left edge: block 2 covers columns 8 to 11 and
            // is read at x = 9, in the middle one of three rows.
            const QColor got = converted.pixelColor(int(block) * 4 + 1, 1);
            QVERIFY2(std::abs(got.red() - expected[0]) <= tolerance && std::abs(got.green() - expected[1]) <= tolerance
                         && std::abs(got.blue() - expected[2]) <= tolerance,
                     qPrintable(QString("block %1: %2 %3 %4").arg(block).arg(got.red()).arg(got.green()).arg(got.blue())));
        }
        cmsDeleteTransform(judge);
        // Not a copy: the wider display needs other values for the same colour.
        const QColor first = converted.pixelColor(1, 1);
        QVERIFY(std::abs(first.red() - colours[0].red()) + std::abs(first.green() - colours[0].green()) > 5);
    }

    void convertsIntoCmyk()
    {
        const QString path = folder.filePath("separated.tif");
        // The output's file type decides whether CMYK can be stored: TIFF has a separated layout
        // with four samples, while PNG has no CMYK colour type, so the same conversion to cmyk.png
        // is refused below.
        QCOMPARE(transformPicture(picture, builtinProfile("CMYK-Profile.icc"), path), KZR_SUCCESS);
        const TiffFacts facts = tiffFacts(path);
        QCOMPARE(facts.photometric, int(PHOTOMETRIC_SEPARATED));
        QCOMPARE(facts.samplesPerPixel, 4);
        QCOMPARE(facts.icc, fileBytes(builtinProfile("CMYK-Profile.icc")));
        const std::vector<uint8_t> row = tiffFirstRow(path);
        QVERIFY(row[2] > 100); // orange needs plenty of yellow
        QCOMPARE(transformPicture(picture, builtinProfile("CMYK-Profile.icc"), folder.filePath("cmyk.png")),
                 KZR_COLORSPACE_NOTSUPPORTED);
    }

    void refusals()
    {
        QVERIFY(blocks(colours, 2, 2).save(folder.filePath("bare.png")));
        QCOMPARE(transformPicture(folder.filePath("bare.png"), wide, folder.filePath("out.png")),
                 KZR_STATUS_NO_EMBEDDED_PROFILE);
        // RGBA64 holds 16 bits per channel.
        const QString deep = saveWithSrgb(blocks(colours, 2, 2, QImage::Format_RGBA64), folder.filePath("deep.png"));
        QCOMPARE(transformPicture(deep, wide, folder.filePath("out.png")), KZR_STATUS_16BIT_IMAGE);
        const std::vector<uint16_t> inks(8, 1000);
        // Eight values make two pixels of four inks. The file has no profile either, yet the
        // expected status is the one for 16 bits, so the depth must be tested before the missing
        // profile.
        QVERIFY(writeCmykTiff(folder.filePath("deep.tif"), 2, 1, inks, 16, QByteArray()));
        QCOMPARE(transformPicture(folder.filePath("deep.tif"), wide, folder.filePath("out.png")), KZR_STATUS_16BIT_IMAGE);
        QCOMPARE(transformPicture(folder.filePath("none.png"), wide, folder.filePath("out.png")), KZR_FILE_OPEN_ERROR);
        QCOMPARE(transformPicture(picture, folder.filePath("none.icc"), folder.filePath("out.png")), KZR_FILE_OPEN_ERROR);
        // A CMYK profile embedded in an RGB picture is no use.
        QVERIFY(writeCmykTiff(folder.filePath("lying.tif"), 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, 8, fileBytes(wide)));
        // The file holds four inks per pixel while its embedded profile is the RGB one from
        // wideProfile, so the profile cannot describe the pixels.
        QCOMPARE(transformPicture(folder.filePath("lying.tif"), wide, folder.filePath("out.png")), KZR_IMAGE_PROFILE_ERROR);
        // The refused calls above share this output name, so one check covers them; out.png must
        // not be written by another slot.
        QVERIFY(!QFile::exists(folder.filePath("out.png")));
        KZRStatus status = -1;
        QuvImageTransform(nullptr, text(wide).get(), text(folder.filePath("out.png")).get(), &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
    }

    // PNG and JPEG keep their picture data byte for byte; the profile is
    // found by other readers.
    void embedsProfiles()
    {
        QVERIFY(blocks(colours, 3, 3).save(folder.filePath("bare.png")));
        QVERIFY(blocks(colours, 3, 3).save(folder.filePath("bare.jpg")));
        const QImage before(folder.filePath("bare.png"));
        QCOMPARE(embed(folder.filePath("bare.png"), wide, folder.filePath("tagged.png")), KZR_SUCCESS);
        const QImage tagged(folder.filePath("tagged.png"));
        QCOMPARE(tagged.colorSpace().iccProfile(), fileBytes(wide));
        // QImage equality includes the pixel format, and a reader may choose another one for the
        // tagged file, so it is brought to the first format before comparing.
        QCOMPARE(tagged.convertToFormat(before.format()), before);

        QCOMPARE(embed(folder.filePath("bare.jpg"), wide, folder.filePath("tagged.jpg")), KZR_SUCCESS);
        QCOMPARE(QImage(folder.filePath("tagged.jpg")).colorSpace().iccProfile(), fileBytes(wide));
        QCOMPARE(jpegScan(fileBytes(folder.filePath("tagged.jpg"))), jpegScan(fileBytes(folder.filePath("bare.jpg"))));

        // In place, replacing the profile there was.
        QCOMPARE(embed(picture, wide, picture), KZR_SUCCESS);
        QCOMPARE(QImage(picture).colorSpace().iccProfile(), fileBytes(wide));
        // The numbers stay while the profile changes: embedding relabels the pixels, whereas
        // transformPicture recalculates them.
        QCOMPARE(QImage(picture).pixelColor(1, 1), colours[0]);

        // TIFF: the first picture again with the profile.
        const std::vector<uint16_t> inks = {10, 20, 30, 40, 50, 60, 70, 80};
        QVERIFY(writeCmykTiff(folder.filePath("chart.tif"), 2, 1, inks, 8, QByteArray()));
        QCOMPARE(embed(folder.filePath("chart.tif"), builtinProfile("CMYK-Profile.icc"), folder.filePath("chart.tif")),
                 KZR_SUCCESS);
        QCOMPARE(tiffFacts(folder.filePath("chart.tif")).icc, fileBytes(builtinProfile("CMYK-Profile.icc")));
        // The values are below 256, so narrowing them to bytes for the comparison loses nothing.
        QCOMPARE(tiffFirstRow(folder.filePath("chart.tif")), std::vector<uint8_t>(inks.begin(), inks.end()));
    }

    void embeddingRefusals()
    {
        QVERIFY(blocks(colours, 3, 3).save(folder.filePath("keep.png")));
        const QByteArray before = digest(folder.filePath("keep.png"));
        // Input and output are the same file, so a write begun before the profile was checked
        // would show in the digest. The picture is RGB and the profile CMYK.
        QCOMPARE(embed(folder.filePath("keep.png"), builtinProfile("CMYK-Profile.icc"), folder.filePath("keep.png")),
                 KZR_COLORSPACE_MISMATCH);
        // The PNG itself is passed as the profile, a readable file that is no ICC profile.
        QCOMPARE(embed(folder.filePath("keep.png"), folder.filePath("keep.png"), folder.filePath("keep.png")),
                 KZR_NOT_VALID_ICC);
        QCOMPARE(digest(folder.filePath("keep.png")), before);
    }

    void extractsProfiles()
    {
        const QString tagged = saveWithSrgb(blocks(colours, 2, 2), folder.filePath("srgb.png"));
        KZRStatus status = -1;
        QuvPixelMapExtractProfileFromImage(text(tagged).get(), text(folder.filePath("taken.icc")).get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(fileBytes(folder.filePath("taken.icc")), QImage(tagged).colorSpace().iccProfile());
        QVERIFY(openLcms(folder.filePath("taken.icc")));
        QVERIFY(blocks(colours, 2, 2).save(folder.filePath("bare2.png")));
        QuvPixelMapExtractProfileFromImage(text(folder.filePath("bare2.png")).get(),
                                           text(folder.filePath("none.icc")).get(), &status);
        QCOMPARE(status, KZR_STATUS_NO_EMBEDDED_PROFILE);
        // A picture without a profile must not leave an empty file behind.
        QVERIFY(!QFile::exists(folder.filePath("none.icc")));
    }
};

PALIMOR_TEST_MAIN(TestQuartzelPictureProfiles)
#include "tst_QuartzelPictureProfiles.moc"
