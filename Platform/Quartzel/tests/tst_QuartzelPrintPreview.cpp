/*
 * Separates pictures for print with varied settings and checks the inks and the printed colours
 * that come out. A picture file is loaded into a Preview, which makes two transforms from it, one
 * for CMYK separations and one for an RGB composite, and applies either of them as often as a test
 * asks. The tests change one setting or a few, then compare readings of the same colour patch, as
 * ink percent or as L*a*b*. Patches are found by position, so the picture's layout, the block size
 * and the patch names have to stay in step.
 */
#include "ImageTestSupport.h"

#include <QTemporaryDir>

#include <numeric>

// The print preview: pictures separated with the printer settings, as
// separations or as the printed colours.
using namespace EngineTest;
using namespace ImageTest;
using namespace PrinterTest;

namespace {

// Patch width and height in pixels. Readings are taken at Block / 2, so patch 2 covers columns 12
// to 17 and is read at x = 15, y = 3.
constexpr int Block = 6;
// Black types as the interface takes them; refusals passes 3 and expects KZR_WRONG_BLACK_TYPE.
constexpr int UcrGcr = 0, Automatic = 1, Iterative = 2;

// Dark neutral, saturated red, mid grey, light blue, a grey with a tint.
const std::vector<QColor> colours = {QColor(25, 25, 25), QColor(200, 40, 40), QColor(128, 128, 128),
                                     QColor(170, 200, 235), QColor(134, 128, 120)};
// Same order as colours: the value of an enumerator is the patch's place in the picture, so a
// colour inserted in one list must be inserted in the other.
enum Patch { DarkNeutral, SaturatedRed, MidGrey, LightBlue, TintedGrey };

// The defaults are the neutral case the tests compare against. Saturation and contrast are raised
// or lowered from 50, while a neutralGray of 0 leaves tinted greys as they are.
struct Settings {
    int blackType = Iterative;
    int strength = 4;
    // Points of a custom black curve. Both vectors need the same length, since apply takes the
    // count from black alone. When they are empty the curve comes from strength, and a strength of
    // -1 is then refused.
    std::vector<double> black, position;
    // Largest sum of the four inks in percent, so 400 sets no limit.
    int inkLimit = 300;
    double saturation = 50, contrast = 50, neutralGray = 0, blackWidth = 50;
};

class Preview {
public:
    explicit Preview(const QString& picture) : image_(loadImage(picture, &status))
    {
        // A picture that does not load leaves both transforms null and its own status in place.
        if (status != KZR_SUCCESS)
            return;
        const String lab = text(builtinProfile("labpreview.icc"));
        const String cmyk = text(builtinProfile("cmykPreview.icc"));
        separations_.reset(QuvGetPrintPreviewTransformPerceptualCMYKWithQuartzelImage(lab.get(), cmyk.get(),
                                                                                    image_.get(), &status));
        // Made only after the separations succeeded, so that status keeps the first failure
        // instead of being overwritten.
        if (status == KZR_SUCCESS)
            composite_.reset(QuvGetPrintPreviewTransformPerceptualLabWithQuartzelImage(lab.get(), image_.get(), &status));
    }

    // The result image of one application, or null with the status.
    Image apply(bool composite, const Settings& settings, KZRStatus* result, QuvQuartzelImageRef source = nullptr)
    {
        KZRStatus made = -1;
        // The size and RGB layout are placeholders: the application has to reshape the target to
        // the picture's size and to three or four samples, which keepsTheSize checks.
        Image target(QuvQuartzelImageCreateAndSetup(8, 8, 3, kQuvColorSpace_RGB, 0, &made));
        // A given source replaces the loaded picture, which lets refusals apply a transform to a
        // picture it was not made for. The fixed 4 has to fit the CMYK separation; refusals passes
        // 5 in its place and gets KZR_NUM_COORDS_MISMATCH. An empty curve goes in as null pointers
        // with a count of 0.
        QuvApplyPrintPreviewWithQuartzelImage(composite ? composite_.get() : separations_.get(),
                                              source ? source : image_.get(), target.get(), settings.blackType,
                                              settings.strength, 4, int(settings.black.size()),
                                              settings.black.empty() ? nullptr : settings.black.data(),
                                              settings.position.empty() ? nullptr : settings.position.data(), result,
                                              settings.inkLimit, settings.saturation, settings.contrast,
                                              settings.neutralGray, settings.blackWidth);
        // std::move is needed because a local inside a conditional expression is not moved on
        // return by itself. The empty Image lets a test write !apply(...).
        return *result == KZR_SUCCESS ? std::move(target) : Image();
    }

    // Borrowed handles: the Preview keeps ownership and has to outlive their use.
    QuvQuartzelImageRef image() const { return image_.get(); }
    QuvPrintPreviewTransformRef separations() const { return separations_.get(); }
    // Must stay declared before image_. Members are initialised in declaration order, so a later
    // status would be set back to -1 after loadImage had written its result.
    KZRStatus status = -1;

private:
    // Declared before the transforms, so it is destroyed after them.
    Image image_;
    PreviewTransform separations_, composite_;
};

// The samples of one pixel, 0 to 255, from interleaved rows without padding. In a picture 30 wide
// with 4 samples, pixel (15, 3) starts at (3 * 30 + 15) * 4 = 420.
std::vector<double> pixelAt(QuvQuartzelImageRef image, int x, int y)
{
    KZRStatus status = -1;
    const int width = QuvQuartzelImageGetWidth(image, &status), samples = QuvQuartzelImageGetSamplesPerPixel(image, &status);
    const uint8_t* data = QuvQuartzelImageGetData(image, &status);
    std::vector<double> values;
    for (int s = 0; s < samples; ++s)
        values.push_back(data[(size_t(y) * size_t(width) + size_t(x)) * size_t(samples) + size_t(s)]);
    return values;
}

// The ink of a patch in percent, C, M, Y, K.
std::vector<double> inksOf(QuvQuartzelImageRef separated, Patch patch)
{
    std::vector<double> inks = pixelAt(separated, int(patch) * Block + Block / 2, Block / 2);
    for (double& ink : inks)
        ink *= 100.0 / 255;
    return inks;
}

// Keeps the unit it is given: percent from inksOf, raw bytes from pixelAt, which cmykPictures
// converts itself.
double totalInk(const std::vector<double>& inks)
{
    return std::accumulate(inks.begin(), inks.end(), 0.0);
}

// L*a*b* of a composite patch (sRGB pixels).
cmsCIELab labOf(QuvQuartzelImageRef composite, Patch patch)
{
    const std::vector<double> rgb = pixelAt(composite, int(patch) * Block + Block / 2, Block / 2);
    const LcmsLab srgb(builtinProfile("sRGB-Profile.icc"), TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC);
    // LittleCMS takes RGB as doubles from 0 to 1.
    const double device[3] = {rgb[0] / 255, rgb[1] / 255, rgb[2] / 255};
    return srgb.lab(device);
}

// Distance from the grey axis: a = 3 and b = 4 give 5, and a neutral grey gives 0.
double chromaOf(const cmsCIELab& lab)
{
    return std::hypot(lab.a, lab.b);
}

}

class TestQuartzelPrintPreview : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;
    QString picture;

private slots:
    void initTestCase()
    {
        picture = saveWithSrgb(blocks(colours, Block, Block), folder.filePath("picture.png"));
        QVERIFY(!picture.isEmpty());
    }

    void keepsTheSize()
    {
        Preview preview(picture);
        QCOMPARE(preview.status, KZR_SUCCESS);
        KZRStatus status = -1;
        for (bool composite : {false, true}) {
            const Image result = preview.apply(composite, Settings(), &status);
            QCOMPARE(status, KZR_SUCCESS);
            // Five patches of 6 pixels make 30 columns, unlike the 8 of the target handed in.
            QCOMPARE(QuvQuartzelImageGetWidth(result.get(), &status), Block * int(colours.size()));
            QCOMPARE(QuvQuartzelImageGetHeight(result.get(), &status), Block);
            QCOMPARE(QuvQuartzelImageGetSamplesPerPixel(result.get(), &status), composite ? 3 : 4);
            QCOMPARE(QuvQuartzelImageGetColorSpace(result.get(), &status), composite ? kQuvColorSpace_RGB : kQuvColorSpace_CMYK);
            QVERIFY(QuvQuartzelImageGetICCProfileSize(result.get()) > 0);
        }
    }

    // Separations of the patches make sense: a dark neutral takes black, a
    // red takes magenta and yellow, a light colour little ink.
    void separatesSensibly()
    {
        Preview preview(picture);
        KZRStatus status = -1;
        const Image separated = preview.apply(false, Settings(), &status);
        const std::vector<double> dark = inksOf(separated.get(), DarkNeutral);
        const std::vector<double> red = inksOf(separated.get(), SaturatedRed);
        const std::vector<double> light = inksOf(separated.get(), LightBlue);
        QVERIFY(dark[3] > 40);
        QVERIFY(red[1] > 60 && red[2] > 50 && red[0] < 20);
        // A light blue needs more cyan than yellow.
        QVERIFY(totalInk(light) < 60 && light[0] > light[2]);
        // The composite shows the printed colours: close to the picture
        // inside the printer's gamut.
        const Image composite = preview.apply(true, Settings(), &status);
        const cmsCIELab grey = labOf(composite.get(), MidGrey);
        // sRGB 128 is 0.216 in linear light, which gives L* = 116 * 0.216^(1/3) - 16, about 53.6.
        QVERIFY(std::fabs(grey.L - 53.6) < 6 && chromaOf(grey) < 4);
    }

    void inkLimitLowersDarkCoverage()
    {
        Preview preview(picture);
        KZRStatus status = -1;
        Settings full, limited;
        full.inkLimit = 400;
        limited.inkLimit = 200;
        // The image returned by apply lives until the end of the statement, long enough for inksOf
        // to read its pixels.
        const double fullInk = totalInk(inksOf(preview.apply(false, full, &status).get(), DarkNeutral));
        const double limitedInk = totalInk(inksOf(preview.apply(false, limited, &status).get(), DarkNeutral));
        // The allowance of 4 covers small overshoot of the limit; the gap of 20 shows that the
        // limit really took ink away from this patch.
        QVERIFY2(limitedInk <= 200 + 4 && limitedInk < fullInk - 20,
                 qPrintable(QString("%1 %2").arg(fullInk).arg(limitedInk)));
        // Printed, the limited dark patch is lighter.
        const double fullL = labOf(preview.apply(true, full, &status).get(), DarkNeutral).L;
        const double limitedL = labOf(preview.apply(true, limited, &status).get(), DarkNeutral).L;
        QVERIFY(limitedL > fullL);
    }

    void perceptualControls()
    {
        Preview preview(picture);
        KZRStatus status = -1;
        Settings plain, muted, vivid, flat, steep, neutral;
        muted.saturation = 20;
        vivid.saturation = 80;
        flat.contrast = 20;
        steep.contrast = 80;
        neutral.neutralGray = 100;
        const Image plainImage = preview.apply(true, plain, &status);
        const Image mutedImage = preview.apply(true, muted, &status);
        const Image vividImage = preview.apply(true, vivid, &status);
        // The margins are in L*a*b* units, so a control that changes nothing fails. The light blue
        // is moderately coloured and can move both ways.
        QVERIFY(chromaOf(labOf(mutedImage.get(), LightBlue)) < chromaOf(labOf(plainImage.get(), LightBlue)) - 2);
        QVERIFY(chromaOf(labOf(vividImage.get(), LightBlue)) > chromaOf(labOf(plainImage.get(), LightBlue)) + 3);
        QVERIFY(chromaOf(labOf(mutedImage.get(), SaturatedRed)) < chromaOf(labOf(plainImage.get(), SaturatedRed)) - 5);

        // Contrast is measured as the distance in L* between the lightest and the darkest patch,
        // so a shift of the whole picture does not count as contrast.
        auto lightnessRange = [&](const Settings& settings) {
            const Image image = preview.apply(true, settings, &status);
            return labOf(image.get(), LightBlue).L - labOf(image.get(), DarkNeutral).L;
        };
        QVERIFY(lightnessRange(flat) < lightnessRange(plain) - 5);
        QVERIFY(lightnessRange(steep) > lightnessRange(plain) + 5);

        const Image neutralImage = preview.apply(true, neutral, &status);
        QVERIFY(chromaOf(labOf(neutralImage.get(), TintedGrey)) < chromaOf(labOf(plainImage.get(), TintedGrey)) - 2);
        // Neutral grey must pull in only colours near the grey axis, so the red may lose at most 2
        // units of chroma.
        QVERIFY(chromaOf(labOf(neutralImage.get(), SaturatedRed)) > chromaOf(labOf(plainImage.get(), SaturatedRed)) - 2);
    }

    // Heavier black curves put more black into a mid grey and less of the
    // other inks; a curve without black leaves the grey to cyan, magenta and
    // yellow.
    void blackGeneration()
    {
        Preview preview(picture);
        KZRStatus status = -1;
        Settings light, heavy, none;
        light.strength = 0;
        heavy.strength = 7;
        none.blackType = Automatic;
        // Black is 0 at both ends of the curve, so it is 0 at any tone between them.
        none.black = {0, 0};
        none.position = {0, 100};
        const std::vector<double> lightGrey = inksOf(preview.apply(false, light, &status).get(), MidGrey);
        const std::vector<double> heavyGrey = inksOf(preview.apply(false, heavy, &status).get(), MidGrey);
        const std::vector<double> noBlack = inksOf(preview.apply(false, none, &status).get(), MidGrey);
        QVERIFY(heavyGrey[3] > lightGrey[3] + 10);
        QVERIFY(heavyGrey[0] < lightGrey[0]);
        QVERIFY(noBlack[3] < 1 && noBlack[0] > 20);
        // Every black type gives a separation.
        for (int type : {UcrGcr, Automatic, Iterative}) {
            Settings settings;
            settings.blackType = type;
            QVERIFY(preview.apply(false, settings, &status));
            QCOMPARE(status, KZR_SUCCESS);
        }
        // A narrow black width keeps black out of the red.
        Settings narrow, wide;
        narrow.blackWidth = 0;
        wide.blackWidth = 100;
        const double narrowK = inksOf(preview.apply(false, narrow, &status).get(), SaturatedRed)[3];
        const double wideK = inksOf(preview.apply(false, wide, &status).get(), SaturatedRed)[3];
        // Equality is allowed, as the red may hold no black at either width.
        QVERIFY(narrowK <= wideK);
    }

    void cmykPictures()
    {
        // Four pixels of C, M, Y, K as bytes, the first one bare paper. Each colour is a single
        // pixel here, so the test reads with pixelAt and not with inksOf, which expects blocks.
        const std::vector<uint16_t> inks = {0, 0, 0, 0, 20, 80, 70, 0, 60, 50, 50, 60, 5, 5, 5, 0};
        const QString path = folder.filePath("cmyk.tif");
        QVERIFY(writeCmykTiff(path, 4, 1, inks, 8, fileBytes(builtinProfile("CMYK-Profile.icc"))));
        Preview preview(path);
        QCOMPARE(preview.status, KZR_SUCCESS);
        KZRStatus status = -1;
        const Image separated = preview.apply(false, Settings(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvQuartzelImageGetSamplesPerPixel(separated.get(), &status), 4);
        QVERIFY(totalInk(pixelAt(separated.get(), 0, 0)) < 5); // paper stays paper
        Settings limited;
        limited.inkLimit = 150;
        const std::vector<double> rich = pixelAt(preview.apply(false, limited, &status).get(), 2, 0);
        // Bytes are brought to percent before the comparison: a sum of 382 is 149.8 percent.
        QVERIFY(totalInk(rich) * 100 / 255 <= 150 + 4);
    }

    void refusals()
    {
        Preview preview(picture);
        KZRStatus status = -1;
        Settings badType, badChannels, noCurve, badNumber, noInk;
        badType.blackType = 3;
        QVERIFY(!preview.apply(false, badType, &status));
        QCOMPARE(status, KZR_WRONG_BLACK_TYPE);
        noCurve.strength = -1;
        QVERIFY(!preview.apply(false, noCurve, &status));
        QCOMPARE(status, KZR_BAD_PARAMETER);
        // Comparisons with NaN are false, so a plain test for too low or too high would let it
        // pass; it needs a check of its own.
        badNumber.saturation = std::nan("");
        QVERIFY(!preview.apply(false, badNumber, &status));
        QCOMPARE(status, KZR_BAD_PARAMETER);
        noInk.inkLimit = 0;
        QVERIFY(!preview.apply(false, noInk, &status));
        QCOMPARE(status, KZR_BAD_PARAMETER);

        KZRStatus made = -1;
        // These calls go past Preview::apply, which offers no way to pass a wrong channel count or
        // a null transform.
        const Image target(QuvQuartzelImageCreateAndSetup(4, 4, 3, kQuvColorSpace_RGB, 0, &made));
        QuvApplyPrintPreviewWithQuartzelImage(preview.separations(), preview.image(), target.get(), Iterative, 4, 5, 0,
                                              nullptr, nullptr, &status, 300, 50, 50, 0, 50);
        QCOMPARE(status, KZR_NUM_COORDS_MISMATCH);
        QuvApplyPrintPreviewWithQuartzelImage(nullptr, preview.image(), target.get(), Iterative, 4, 4, 0, nullptr,
                                              nullptr, &status, 300, 50, 50, 0, 50);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // A gray picture is not the RGB picture the transform was made for.
        const QString grayPath = saveWithSrgb(blocks({Qt::gray}, 2, 2, QImage::Format_Grayscale8), folder.filePath("g.png"));
        const Image gray = loadImage(grayPath);
        // Both transforms belong to the RGB picture; only the source is exchanged.
        QVERIFY(!preview.apply(false, Settings(), &status, gray.get()));
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);

        // Pictures and profiles the preview cannot start from.
        QVERIFY(blocks(colours, 2, 2).save(folder.filePath("bare.png")));
        // The picture itself loads; the missing profile is reported when a transform is made from
        // it.
        const Image bare = loadImage(folder.filePath("bare.png"));
        const String lab = text(builtinProfile("labpreview.icc")), cmyk = text(builtinProfile("cmykPreview.icc"));
        const String srgb = text(builtinProfile("sRGB-Profile.icc"));
        QVERIFY(!QuvGetPrintPreviewTransformPerceptualLabWithQuartzelImage(lab.get(), bare.get(), &status));
        QCOMPARE(status, KZR_STATUS_NO_EMBEDDED_PROFILE);
        // An RGB profile first in the place of the Lab profile, then in the place of the CMYK one:
        // both roles are checked separately.
        QVERIFY(!QuvGetPrintPreviewTransformPerceptualCMYKWithQuartzelImage(srgb.get(), cmyk.get(), preview.image(),
                                                                          &status));
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        QVERIFY(!QuvGetPrintPreviewTransformPerceptualCMYKWithQuartzelImage(lab.get(), srgb.get(), preview.image(),
                                                                          &status));
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        const Image cleared = loadImage(picture);
        // The handle stays valid but no longer holds a picture, which has a status of its own,
        // different from a null handle.
        QuvQuartzelImageClear(cleared.get());
        QVERIFY(!QuvGetPrintPreviewTransformPerceptualLabWithQuartzelImage(lab.get(), cleared.get(), &status));
        QCOMPARE(status, KZR_OBJECT_NOT_INITIALIZED);
        // There is no status to read; coming back from the call is the test.
        QuvPrintPreviewTransformRelease(nullptr);
    }

    // The picture size the program previews at; the time is for information.
    void previewsAFullPicture()
    {
        QImage large(1000, 500, QImage::Format_RGB888);
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 1000; ++x)
                large.setPixelColor(x, y, QColor::fromHsv((x * 360) / 1000, 40 + y / 3, 60 + (x + y) % 190));
        Preview preview(saveWithSrgb(large, folder.filePath("large.png")));
        KZRStatus status = -1;
        QElapsedTimer timer;
        // Started after the Preview is built, so the time covers the two applications and not the
        // making of the transforms.
        timer.start();
        const Image separated = preview.apply(false, Settings(), &status);
        const Image composite = preview.apply(true, Settings(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        qInfo("separations and composite of 1000 x 500 pixels: %lld ms", timer.elapsed());
        QCOMPARE(QuvQuartzelImageGetWidth(composite.get(), &status), 1000);
    }
};

PALIMOR_TEST_MAIN(TestQuartzelPrintPreview)
#include "tst_QuartzelPrintPreview.moc"
