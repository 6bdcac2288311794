/*
 * Checks the extraction of a picture's representative colours as Lab values. The wanted count is
 * set by one engine call and used by a later one, which reads the picture file and fills a buffer
 * of three doubles per colour. The tests prefill that buffer with a marker, so they can tell where
 * the engine stopped writing. What comes back is judged by colour difference, by the untouched
 * entries and by the status code.
 */
#include "ImageTestSupport.h"

#include <QTemporaryDir>

#include <thread>

// Representative colours of a picture.
using namespace EngineTest;
using namespace ImageTest;
using namespace PrinterTest;

namespace {

// Far outside what L, a or b can be, so an entry that still holds it was not written.
constexpr double Untouched = -12345;

// Four flat colours in blocks of different sizes: red the largest.
QImage fourColours()
{
    QImage image(100, 40, QImage::Format_RGB888);
    // Of the 100 columns red takes 40, green 30, blue 20 and near-white 10, so no two areas are
    // equal and the order by area is unambiguous.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 40; ++y)
            image.setPixelColor(x, y, x < 40 ? QColor(220, 30, 30) : x < 70 ? QColor(30, 160, 60)
                                              : x < 90 ? QColor(40, 60, 200) : QColor(240, 240, 240));
    return image;
}

// TYPE_RGB_DBL wants channels from 0 to 1, which is what redF() and its siblings give: 220 goes in
// as about 0.863.
cmsCIELab srgbLab(const QColor& colour)
{
    const LcmsLab srgb(builtinProfile("sRGB-Profile.icc"), TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC);
    const double rgb[3] = {colour.redF(), colour.greenF(), colour.blueF()};
    return srgb.lab(rgb);
}

// The extraction call takes no count, so the count has to be set first, and it stays set after the
// return. The buffer has room for one colour more than asked for: a count of 4 gives 15 entries,
// of which 12 to 14 must keep the marker. A negative count is sized as 0; cast to size_t as it is,
// it would ask for an enormous vector.
std::vector<double> extract(const QString& path, int count, KZRStatus* status)
{
    QuvSetMaximumColorCountForImageExtraction(count);
    std::vector<double> labs(size_t(std::max(count, 0)) * 3 + 3, Untouched);
    QuvExtractColorsFromImage(text(path).get(), labs.data(), status);
    return labs;
}

// Colour i starts at entry 3 * i, so colour 2 is read from entries 6, 7 and 8.
cmsCIELab labAt(const std::vector<double>& labs, int i)
{
    return {labs[size_t(3 * i)], labs[size_t(3 * i + 1)], labs[size_t(3 * i + 2)]};
}

}

class TestQuartzelImageColors : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;

private slots:
    // The colours of a picture of four flat colours are those four, largest
    // area first; the buffer is filled exactly.
    void findsTheColoursOfAPicture()
    {
        const QString path = saveWithSrgb(fourColours(), folder.filePath("four.png"));
        KZRStatus status = -1;
        const std::vector<double> labs = extract(path, 4, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // Listed by falling area, since entry i is compared with colour i and not with the nearest
        // one.
        const std::vector<QColor> expected = {QColor(220, 30, 30), QColor(30, 160, 60), QColor(40, 60, 200),
                                              QColor(240, 240, 240)};
        // A difference below 1.0 leaves room for rounding, while the four colours lie much further
        // apart than that.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(deltaE(labAt(labs, i), srgbLab(expected[size_t(i)])) < 1.0, qPrintable(QString::number(i)));
        // Four colours fill entries 0 to 11; entry 12 is the first one behind them.
        QCOMPARE(labs[12], Untouched);
        // The same answer every time.
        QCOMPARE(extract(path, 4, &status), labs);
    }

    // Asking for more colours than the picture has repeats them.
    void repeatsWhenThePictureHasFewerColours()
    {
        const QString path = saveWithSrgb(fourColours(), folder.filePath("four.png"));
        KZRStatus status = -1;
        const std::vector<double> labs = extract(path, 10, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // The order of the repeats is left open: a slot passes when it is close to one of the four
        // colours.
        for (int i = 0; i < 10; ++i) {
            double nearest = 1e9;
            for (const QColor& c : {QColor(220, 30, 30), QColor(30, 160, 60), QColor(40, 60, 200), QColor(240, 240, 240)})
                nearest = std::min(nearest, deltaE(labAt(labs, i), srgbLab(c)));
            QVERIFY(nearest < 1.0);
        }
        // Ten colours take 30 entries even though the picture has only four, so entry 30 is the
        // first to stay untouched.
        QCOMPARE(labs[30], Untouched);
    }

    // A varied picture gives distinct colours spread over what it shows.
    void variedPicture()
    {
        QImage image(120, 80, QImage::Format_RGB888);
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 80; ++y)
                image.setPixelColor(x, y, QColor::fromHsv(x * 3, 200, 100 + y * 2));
        const QString path = saveWithSrgb(image, folder.filePath("varied.jpg"));
        KZRStatus status = -1;
        const std::vector<double> labs = extract(path, 12, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // j starts behind i, so the 12 colours are compared in 66 pairs, none of them with itself.
        for (int i = 0; i < 12; ++i)
            for (int j = i + 1; j < 12; ++j)
                QVERIFY(deltaE(labAt(labs, i), labAt(labs, j)) > 3);
    }

    // The count is one setting for the whole program, whichever thread set it.
    void countSetOnAnotherThread()
    {
        const QString path = saveWithSrgb(fourColours(), folder.filePath("four.png"));
        // The join makes sure the count is set before the extraction below reads it. extract()
        // can't be used here, because it would set the count again on this thread.
        std::thread([] { QuvSetMaximumColorCountForImageExtraction(2); }).join();
        std::vector<double> labs(9, Untouched);
        KZRStatus status = -1;
        QuvExtractColorsFromImage(text(path).get(), labs.data(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        // A count of 2 fills entries 0 to 5: entry 5 is the last one written and entry 6 must keep
        // the marker, though the buffer has room for a third colour.
        QVERIFY(labs[5] != Untouched);
        QCOMPARE(labs[6], Untouched);
    }

    void cmykPictureWithoutProfile()
    {
        // Two pixels of four 8-bit inks: blank paper, then 100 of 255 magenta and yellow. Both
        // cover the same area, so the checks below accept them in either order.
        const std::vector<uint16_t> inks = {0, 0, 0, 0, 0, 100, 100, 0};
        QVERIFY(writeCmykTiff(folder.filePath("cmyk.tif"), 2, 1, inks, 8, QByteArray()));
        KZRStatus status = -1;
        const std::vector<double> labs = extract(folder.filePath("cmyk.tif"), 2, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(labAt(labs, 0).L > 90 || labAt(labs, 1).L > 90); // the paper
        QVERIFY(labAt(labs, 0).a > 20 || labAt(labs, 1).a > 20); // the red
    }

    // Tells the refusals apart by their status: a count below 1, a file that can't be opened, no
    // buffer and no path have a code of their own.
    void refusals()
    {
        const QString path = saveWithSrgb(fourColours(), folder.filePath("four.png"));
        KZRStatus status = -1;
        extract(path, 0, &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        extract(path, -3, &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        extract(folder.filePath("missing.png"), 4, &status);
        QCOMPARE(status, KZR_FILE_OPEN_ERROR);
        // With a valid count and an existing picture, only the null pointers below are left to be
        // refused.
        QuvSetMaximumColorCountForImageExtraction(4);
        QuvExtractColorsFromImage(text(path).get(), nullptr, &status);
        QCOMPARE(status, KZR_INVALID_PTR);
        double labs[12];
        QuvExtractColorsFromImage(nullptr, labs, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
    }
};

PALIMOR_TEST_MAIN(TestQuartzelImageColors)
#include "tst_QuartzelImageColors.moc"
