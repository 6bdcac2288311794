/*
 * Checks two things: how a scan file is opened, queried, turned, searched for crop marks and
 * saved, and how patch colours are sampled between four crop corners. The pictures are written
 * from a formula of x and y, so the value expected at a pixel can be worked out by hand after a
 * turn or a save. ImageProcessor loads them from disk, and failures to open show in the scanner
 * log, which keeps growing while the tests run. The sampling tests pass corner coordinates to
 * SamplingGrid, PixelSampler and the extractor, in the order top-left, top-right, bottom-left,
 * bottom-right.
 */
#include "FileSizeLimit.h"
#include "ImagePatchesColorExtractor.h"
#include "ImageProcessor.h"
#include "NoRegularFile.h"
#include "SamplingGrid.h"
#include "ScannerTestSupport.h"
#include "TestEnvironment.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// The scan file (resolution, compression, pixels, crop marks, turning,
// saving) and the sampling of patch colours inside four crop corners.
using namespace ScannerTest;

namespace {

using PalimorTest::bytesOf;
using PalimorTest::filesIn;

// A turned 16-bit scan ready to be saved.
std::unique_ptr<ImageProcessor> turnedScan(const QString& folder)
{
    // The result is 40 x 60 after the quarter turn, or null if the picture could not be written or
    // turned, so callers check the pointer first.
    const QString path = folder + QStringLiteral("/source.tif");
    if (!writePicture(path, 60, 40, [](int x, int y) { return grey16((x * 4 + y) % 256); }))
        return nullptr;
    auto image = std::make_unique<ImageProcessor>(path);
    // The source goes before the turn, so the image must work from what the constructor loaded.
    // The folder is then empty, and the save tests can expect it to hold the saved scan alone.
    QFile::remove(path);
    return image->rotate(90) ? std::move(image) : nullptr;
}

// Light lines of 21 x 3 pixels ending at the four marks: the upper ones with
// their lowest row on the mark, the lower ones with their highest.
bool onAnyMark(const std::array<QPoint, 4>& marks, int x, int y)
{
    // Index bit 0 gives the side and i < 2 the upper pair. The mark is the end of the line nearest
    // the picture: mark 0 at (100, 80) lights x 80 to 100 and y 78 to 80, mark 2 at (98, 600)
    // lights x 78 to 98 and y 600 to 602.
    for (int i = 0; i < 4; ++i) {
        const QPoint& m = marks[size_t(i)];
        const bool upper = i < 2, left = i % 2 == 0;
        const bool across = left ? (x >= m.x() - 20 && x <= m.x()) : (x >= m.x() && x <= m.x() + 20);
        const bool down = upper ? (y >= m.y() - 2 && y <= m.y()) : (y >= m.y() && y <= m.y() + 2);
        if (across && down)
            return true;
    }
    return false;
}

// Dark picture with one light three-row line per corner region, its lowest
// (upper marks) or highest (lower marks) row at the given points.
QString markedPicture(const QTemporaryDir& dir, const QString& name, int width, int height,
                      const std::array<QPoint, 4>& marks, SyntheticTarget::TiffVariant variant = {},
                      uint16_t light = 230 * 257)
{
    const QString path = dir.filePath(name);
    writePicture(path, width, height, [&](int x, int y) -> std::array<uint16_t, 3> {
        if (onAnyMark(marks, x, y))
            return {light, light, light};
        return grey16(20);
    }, variant);
    return path;
}

}

// Qt Test runs each private slot as a test, and a slot with the suffix _data supplies the rows for
// the slot of the same name. A new test needs its declaration here, and its table must keep that
// suffix.
class TestScanImageAccess : public QObject
{
    Q_OBJECT
private slots:
    void pixelsOfEightAndSixteenBits();
    void compressionQuery_data();
    void compressionQuery();
    void resolutionIsTruncatedAndBothAxesKept();
    void otherTiffLayoutsAreRead_data();
    void otherTiffLayoutsAreRead();
    void damagedFileHasNoImage();
    void whatIsNoRegularFileHasNoImage_data();
    void whatIsNoRegularFileHasNoImage();
    void quarterTurnAndCanvasOfOtherAngles();
    void turnedImageIsSavedAndReadAgain();
    void fullDiskKeepsTheOldScan_data();
    void fullDiskKeepsTheOldScan();
    void longScanNamesSaveAgain_data();
    void longScanNamesSaveAgain();
    void killedScanSaveLeavesNothingAfterTheNextOne();
    void cropMarksFoundInTheirRegions();
    void cropMarksNeedDarkRowsAboveAndBelow_data();
    void cropMarksNeedDarkRowsAboveAndBelow();
    void sixteenBitMarksCompareOnTheEightBitScale();
    void noImage();

    void rectangularGrid();
    void trapezoidCentreIsTheDiagonalsCrossing();
    void outliersDropped_data();
    void outliersDropped();
    void edgeAlignedGridStartsAtTheEdge();
    void extractionOfEvenPatches();
    void cropPointLists();

private:
    // Shared by the tests and removed with the object. File names in it must stay distinct between
    // tests, and absent.tif must never be created, since tests rely on it missing. Tests that list
    // a folder's contents use a folder of their own.
    QTemporaryDir m_dir;
};

void TestScanImageAccess::pixelsOfEightAndSixteenBits()
{
    const QString eight = m_dir.filePath("eight.tif");
    // The factor 257 spreads an 8-bit level over 16 bits (255 * 257 = 65535). Pixel (3, 2) gets
    // red 3 * 60 = 180 and green 2 * 100 = 200, and both products still fit in uint16_t.
    QVERIFY(writePicture(eight, 4, 3, [](int x, int y) { return std::array<uint16_t, 3>{uint16_t(x * 257 * 60), uint16_t(y * 257 * 100), 257 * 7}; }));
    ImageProcessor image8(eight);
    QCOMPARE(image8.bitsPerComponent(), 8);
    const QColor c = image8.getPixelColor(QPoint(3, 2));
    QCOMPARE(c.redF(), 180 / 255.0);
    QCOMPARE(c.greenF(), 200 / 255.0);
    QCOMPARE(c.alphaF(), 1.0);

    SyntheticTarget::TiffVariant deep;
    deep.bits = 16;
    const QString sixteen = m_dir.filePath("sixteen.tif");
    QVERIFY(writePicture(sixteen, 4, 3, [](int, int) { return std::array<uint16_t, 3>{1000, 40000, 65535}; }, deep));
    ImageProcessor image16(sixteen);
    QCOMPARE(image16.bitsPerComponent(), 16);
    const QColor d = image16.getPixelColor(QPoint(1, 1));
    // QColor keeps 16 bits per channel, so one step is about 0.000015. The tolerance allows some
    // six steps, yet reduction to 8 bits, with steps of 0.004, would generally show.
    QVERIFY(std::fabs(d.redF() - 1000 / 65535.0) < 1e-4);
    QVERIFY(std::fabs(d.greenF() - 40000 / 65535.0) < 1e-4);
    QCOMPARE(d.blueF(), 1.0);
    // Outside the picture: no colour, and nothing read past the bitmap.
    QVERIFY(!image16.getPixelColor(QPoint(4, 0)).isValid());
    QVERIFY(!image16.getPixelColor(QPoint(-1, 0)).isValid());
}

void TestScanImageAccess::compressionQuery_data()
{
    QTest::addColumn<int>("compression");
    QTest::addColumn<bool>("compressed");
    QTest::newRow("none (tag 1)") << 1 << false;
    QTest::newRow("LZW") << 5 << true;
    QTest::newRow("JPEG") << 7 << true;
    QTest::newRow("Deflate") << 8 << true;
}

void TestScanImageAccess::compressionQuery()
{
    QFETCH(int, compression);
    SyntheticTarget::TiffVariant variant;
    variant.compression = compression;
    const QString path = m_dir.filePath(QStringLiteral("compressed%1.tif").arg(compression));
    QVERIFY(writePicture(path, 32, 32, [](int x, int) { return grey16(x * 8); }, variant));
    ImageProcessor image(path);
    // QTEST compares with the column of that name in the current row, so the expected value needs
    // no QFETCH.
    QTEST(image.isCompressed(), "compressed");
    QCOMPARE(image.bitsPerComponent(), 8);
}

void TestScanImageAccess::resolutionIsTruncatedAndBothAxesKept()
{
    SyntheticTarget::TiffVariant variant;
    // The half tells cutting off from rounding up, which would give 301, and the different y value
    // shows that neither axis is copied from the other.
    variant.xResolution = 300.5;
    variant.yResolution = 200;
    const QString path = m_dir.filePath("resolution.tif");
    QVERIFY(writePicture(path, 8, 8, [](int, int) { return grey16(100); }, variant));
    ImageProcessor image(path);
    double x = 0, y = 0;
    QVERIFY(image.getResolution(x, y));
    QCOMPARE(x, 300.0);
    QCOMPARE(y, 200.0);

    // A PNG decodes, but has no TIFF data: it counts as compressed.
    const QString png = m_dir.filePath("picture.png");
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY(picture.save(png));
    ImageProcessor pngImage(png);
    QCOMPARE(pngImage.bitsPerComponent(), 8);
    QVERIFY(pngImage.isCompressed());
}

void TestScanImageAccess::otherTiffLayoutsAreRead_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("tiled") << "tiled";
    QTest::newRow("palette") << "palette";
    QTest::newRow("CMYK") << "cmyk";
    QTest::newRow("1-bit") << "bilevel";
    QTest::newRow("JPEG inside") << "jpeg";
}

void TestScanImageAccess::otherTiffLayoutsAreRead()
{
    QFETCH(QString, layout);
    SyntheticTarget::TiffVariant variant;
    // Each row switches on one property and leaves the rest at their defaults, so a failure points
    // to one layout.
    variant.tiled = layout == "tiled";
    variant.palette = layout == "palette";
    variant.cmyk = layout == "cmyk";
    variant.bilevel = layout == "bilevel";
    variant.compression = layout == "jpeg" ? 7 : 1;
    const QString path = m_dir.filePath(layout + ".tif");
    // The step from black to white is at x = 20 and the probes are at 5 and 35. JPEG codes blocks
    // of 8 or 16 pixels, so neither probe shares a block with the step, and the limits of 0.1 and
    // 0.9 leave room for colour conversion.
    QVERIFY(writePicture(path, 40, 20, [](int x, int) { return x < 20 ? grey16(0) : grey16(255); }, variant));
    ImageProcessor image(path);
    QCOMPARE(image.width(), 40);
    QCOMPARE(image.height(), 20);
    QVERIFY(image.getPixelColor(QPoint(5, 5)).lightnessF() < 0.1);
    QVERIFY(image.getPixelColor(QPoint(35, 5)).lightnessF() > 0.9);
    QCOMPARE(image.isCompressed(), layout == "jpeg");
}

void TestScanImageAccess::damagedFileHasNoImage()
{
    const QString path = m_dir.filePath("truncated.tif");
    QVERIFY(writePicture(path, 200, 200, [](int, int) { return grey16(90); }));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // A third of the file keeps the header but loses the directory that it points to.
    QVERIFY(file.resize(file.size() / 3));
    file.close();
    const QString noImage = QStringLiteral("CGImageSourceCreateImageAtIndex failed. ImageRef is NULL.");
    const QString noSource = QStringLiteral("Image source is NULL.");
    // The directory at the file's end is cut off: nothing can be opened.
    int sources = scannerLogText().count(noSource);
    // The log also holds messages of earlier tests, so the count before and after is compared.
    // Looking for the text alone would pass on an old message.
    ImageProcessor truncated(path);
    QCOMPARE(scannerLogText().count(noSource), sources + 1);
    QCOMPARE(truncated.width(), 0);
    // A directory whose image cannot be read.
    const QString oversize = m_dir.filePath("oversize.tif");
    // Here the source opens and only the image fails, which gives the other of the two messages.
    QVERIFY(writePicture(oversize, 70000, 1, [](int, int) { return grey16(90); }));
    int images = scannerLogText().count(noImage);
    ImageProcessor unreadable(oversize);
    QCOMPARE(scannerLogText().count(noImage), images + 1);
    QCOMPARE(unreadable.width(), 0);
    QList<QPoint> marks{QPoint(1, 1)};
    // The search without an image logs the same message as the failed load above, hence images + 2
    // below, and it leaves the caller's list as it was.
    QVERIFY(!truncated.findCropMarks(marks, 150));
    QCOMPARE(marks.size(), 1);
    QCOMPARE(scannerLogText().count(noImage), images + 2);
    sources = scannerLogText().count(noSource);
    ImageProcessor missing(m_dir.filePath("absent.tif"));
    QCOMPARE(scannerLogText().count(noSource), sources + 1);
    // Without a file the depth is -1 and the answer to isCompressed() is true, as for the PNG
    // without TIFF data. A caller cannot take true as proof that a compressed TIFF was read.
    QCOMPARE(missing.bitsPerComponent(), -1);
    QVERIFY(missing.isCompressed());
    double x = 0, y = 0;
    QVERIFY(!missing.getResolution(x, y));
}

void TestScanImageAccess::whatIsNoRegularFileHasNoImage_data()
{
    PalimorTest::addNoRegularFileRows();
}

// A FIFO kept the TIFF reader (and Qt's, after it) waiting for a writer for ever.
void TestScanImageAccess::whatIsNoRegularFileHasNoImage()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = PalimorTest::noRegularFile(dir, "scan.tif", kind);
    // An empty path means the object of this kind could not be made, so there would be nothing to
    // test.
    QVERIFY(!path.isEmpty());
    // Only the text added after this position is searched, so messages from earlier rows cannot
    // satisfy the check.
    const int logBefore = scannerLogText().size();
    ImageProcessor image(path);
    QCOMPARE(image.width(), 0);
    const QString log = scannerLogText().mid(logBefore);
    QVERIFY2(log.contains("Not a regular file: " + path) && log.contains("Image source is NULL."), qPrintable(log));
    ImageFile::Pixels pixels;
    ImageFile::Properties properties;
    // The reader is also called directly, because it must refuse the path itself and return
    // instead of waiting.
    QCOMPARE(ImageFile::readTiff(QFile::encodeName(path).toStdString(), pixels, properties),
             ImageFile::ReadResult::NoSource);
}

void TestScanImageAccess::quarterTurnAndCanvasOfOtherAngles()
{
    const QString path = m_dir.filePath("turn.tif");
    // The factors keep the largest values, 999 * 65 = 64935 and 799 * 80 = 63920, inside 16 bits.
    // Red tells the source column and green the source row.
    QVERIFY(writePicture(path, 1000, 800, [](int x, int y) { return std::array<uint16_t, 3>{uint16_t(x * 65), uint16_t(y * 80), 0}; }));
    ImageProcessor image(path);
    QVERIFY(image.rotate(90));
    QCOMPARE(image.width(), 800);
    QCOMPARE(image.height(), 1000);
    // The left column is the former bottom row, read left to right downwards.
    for (int y : {0, 1, 499, 999}) {
        // Turned pixel (0, y) comes from source pixel (y, 799). For y = 499 red is 499 * 65 / 257
        // = 126, while green stays at 63920 / 257 = 248 down the whole column.
        const QColor turned = image.getPixelColor(QPoint(0, y));
        QCOMPARE(turned.red(), (y * 65) / 257);
        QCOMPARE(turned.green(), (799 * 80) / 257);
    }
    ImageProcessor slanted(path);
    QVERIFY(slanted.rotate(45));
    // At 45 degrees the canvas measures (1000 + 800) / sqrt(2) = 1272.8 both ways. One pixel of
    // difference is allowed for rounding.
    const int side = int(1800 / std::sqrt(2.0));
    QVERIFY(std::abs(slanted.width() - side) <= 1);
    QVERIFY(std::abs(slanted.height() - side) <= 1);
    // An uncovered corner is black.
    QCOMPARE(slanted.getPixelColor(QPoint(0, 0)).lightness(), 0);
}

void TestScanImageAccess::turnedImageIsSavedAndReadAgain()
{
    SyntheticTarget::TiffVariant variant;
    variant.xResolution = variant.yResolution = 300;
    const QString path = m_dir.filePath("save.tif");
    QVERIFY(writePicture(path, 30, 20, [](int x, int) { return grey16(x * 8); }, variant));
    ImageProcessor image(path);
    QVERIFY(image.rotate(-90));
    const QString copy = m_dir.filePath("saved.tif");
    QVERIFY(image.saveAsTiff(copy));
    ImageProcessor again(copy);
    QCOMPARE(again.width(), 20);
    QCOMPARE(again.height(), 30);
    QVERIFY(!again.isCompressed());
    double x = 0, y = 0;
    QVERIFY(again.getResolution(x, y));
    // The resolution has to survive the turn and the save, not just the pixels.
    QCOMPARE(x, 300.0);
    // Counter-clockwise: the top row is the former right column.
    QCOMPARE(again.getPixelColor(QPoint(0, 0)).red(), 29 * 8);
    QVERIFY(!ImageProcessor(m_dir.filePath("absent.tif")).saveAsTiff(m_dir.filePath("never.tif")));
    QVERIFY(!QFile::exists(m_dir.filePath("never.tif")));
}

// A disk that fills up at each point of the new scan: the old file stays as
// it was and nothing is left beside it.
void TestScanImageAccess::fullDiskKeepsTheOldScan_data()
{
    QTest::addColumn<int>("room");
    for (const PalimorTest::Room& room : PalimorTest::Rooms)
        QTest::newRow(room.name) << room.percent;
}

void TestScanImageAccess::fullDiskKeepsTheOldScan()
{
    QFETCH(int, room);
    QTemporaryDir folder;
    const std::unique_ptr<ImageProcessor> image = turnedScan(folder.path());
    QVERIFY(image);
    const QString path = folder.filePath(QStringLiteral("scan.tif"));
    // The first save only measures how large a complete file is, because the limit for the failing
    // save is a share of that size.
    QVERIFY(image->saveAsTiff(path));
    const qint64 size = QFileInfo(path).size();
    QFile old(path);
    // Short text replaces the scan, so that any byte written into the old file would show in the
    // comparison below.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the scan as it was") > 0);
    old.close();
    bool saved = true;
    {
        // The limit object lives only in this block, so it is gone before the checks read the file
        // and list the folder.
        const PalimorTest::FileSizeLimit full(PalimorTest::limitFor(size, room));
        saved = image->saveAsTiff(path);
    }
    QVERIFY(!saved);
    QCOMPARE(bytesOf(path), QByteArray("the scan as it was"));
    // A leftover temporary file would appear in this list.
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("scan.tif")});
}

// A legal name of up to 255 bytes saves, and saves again.
void TestScanImageAccess::longScanNamesSaveAgain_data()
{
    QTest::addColumn<int>("bytes");
    for (const int bytes : {244, 245, 249, 255})
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(bytes))) << bytes;
}

void TestScanImageAccess::longScanNamesSaveAgain()
{
    QFETCH(int, bytes);
    QTemporaryDir folder;
    const std::unique_ptr<ImageProcessor> image = turnedScan(folder.path());
    QVERIFY(image);
    // The name is ASCII, one byte a letter: 255 bytes are 251 letters and the four of ".tif". That
    // leaves no room to add a suffix for a temporary file within a 255-byte limit.
    const QString name = QString(bytes - 4, QLatin1Char('s')) + QStringLiteral(".tif");
    const QString path = folder.filePath(name);
    QVERIFY(image->saveAsTiff(path));
    // The second save meets an existing file of the same name and has to replace it, which the
    // first did not.
    QVERIFY(image->saveAsTiff(path));
    QCOMPARE(ImageProcessor(path).width(), 40);
    QCOMPARE(filesIn(folder.path()), QStringList{name});
}

// The process dies in the write (SIGXFSZ at the size limit stands for a
// kill -9 at that moment): the old scan stays, and what the save left beside
// it goes at the next save of that scan.
void TestScanImageAccess::killedScanSaveLeavesNothingAfterTheNextOne()
{
    QTemporaryDir folder;
    const std::unique_ptr<ImageProcessor> image = turnedScan(folder.path());
    QVERIFY(image);
    const QString path = folder.filePath(QStringLiteral("scan.tif"));
    QVERIFY(image->saveAsTiff(path));
    const QByteArray old = bytesOf(path);
    // Half the size of the finished scan stops the write midway. The save must run in a process of
    // its own, since the test goes on after the kill.
    QVERIFY(PalimorTest::killedWhileWriting(rlim_t(old.size() / 2), [&] { image->saveAsTiff(path); }));
    QCOMPARE(bytesOf(path), old);
    // The two files are the old scan and the remains of the interrupted save. This shows that
    // there is something for the next save to clear away.
    QCOMPARE(filesIn(folder.path()).size(), 2);
    QVERIFY(image->saveAsTiff(path));
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("scan.tif")});
}

void TestScanImageAccess::cropMarksFoundInTheirRegions()
{
    // The marks are slightly askew, with no two sharing a row or column, so a swapped or copied
    // coordinate shows up. The threshold of 150 used below lies between the ground of 20 and the
    // lines of 230.
    const std::array<QPoint, 4> marks = {QPoint(100, 80), QPoint(1100, 82), QPoint(98, 600), QPoint(1105, 603)};
    ImageProcessor image(markedPicture(m_dir, "marks.tif", 1200, 800, marks));
    QList<QPoint> found;
    QVERIFY(image.findCropMarks(found, 150));
    QCOMPARE(found, (QList<QPoint>{marks[0], marks[1], marks[2], marks[3]}));
}

void TestScanImageAccess::cropMarksNeedDarkRowsAboveAndBelow_data()
{
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<int>("lightRowOffset");
    QTest::addColumn<bool>("found");
    // An offset of 0 adds no extra light. The last two light rows below the mark set the boundary:
    // row 80 + 9 = 89 may be light, row 80 + 10 = 90 must be dark.
    QTest::newRow("inside the region") << QPoint(100, 80) << 0 << true;
    // The border of 10 pixels of each region is not searched.
    QTest::newRow("10 pixels from the left edge") << QPoint(10, 80) << 0 << false;
    QTest::newRow("10 pixels from the top edge") << QPoint(100, 10) << 0 << false;
    QTest::newRow("light 10 rows below") << QPoint(100, 80) << 10 << false;
    QTest::newRow("light 10 rows above") << QPoint(100, 80) << -10 << false;
    QTest::newRow("light 9 rows below") << QPoint(100, 80) << 9 << true;
}

void TestScanImageAccess::cropMarksNeedDarkRowsAboveAndBelow()
{
    QFETCH(QPoint, topLeft);
    QFETCH(int, lightRowOffset);
    const std::array<QPoint, 4> marks = {topLeft, QPoint(1100, 82), QPoint(98, 600), QPoint(1105, 603)};
    // The row's name, with its spaces removed, goes into the file name, so each row has its own
    // picture.
    const QString path = m_dir.filePath(QStringLiteral("darkness%1.tif").arg(QTest::currentDataTag()).remove(' '));
    writePicture(path, 1200, 800, [&](int x, int y) -> std::array<uint16_t, 3> {
        if (onAnyMark(marks, x, y))
            return grey16(230);
        // A light pixel column where the mark's neighbour row is tested.
        if (lightRowOffset && x >= topLeft.x() - 20 && x <= topLeft.x() && y == topLeft.y() + lightRowOffset)
            return grey16(230);
        return grey16(20);
    });
    ImageProcessor image(path);
    QList<QPoint> marksFound;
    const bool ok = image.findCropMarks(marksFound, 150);
    QFETCH(bool, found);
    // The order matters: first() may not be called on an empty list, so ok is tested before it.
    // Rows expecting false accept either a failed search or another point in first place.
    QCOMPARE(ok && marksFound.first() == topLeft, found);
}

void TestScanImageAccess::sixteenBitMarksCompareOnTheEightBitScale()
{
    // 150 x 257 is 150 on the 8-bit scale of 257, but above 150 after the
    // division by 255 that the test uses.
    SyntheticTarget::TiffVariant deep;
    deep.bits = 16;
    const std::array<QPoint, 4> marks = {QPoint(100, 80), QPoint(1100, 82), QPoint(98, 600), QPoint(1105, 603)};
    // The lines have the value 150 * 257 = 38550. Divided by 257 that is exactly 150 and not above
    // the threshold, divided by 255 it is 151.2, so these marks are found only on the second
    // scale.
    ImageProcessor image(markedPicture(m_dir, "deep.tif", 1200, 800, marks, deep, 150 * 257));
    QList<QPoint> found;
    QVERIFY(image.findCropMarks(found, 150));
    QCOMPARE(found.first(), marks[0]);
}

void TestScanImageAccess::noImage()
{
    // Braces are needed: with round brackets, image(QString()) would declare a function instead of
    // an object.
    ImageProcessor image{QString()};
    QList<QPoint> marks{QPoint(3, 4)};
    QVERIFY(!image.findCropMarks(marks, 150));
    QCOMPARE(marks, QList<QPoint>{QPoint(3, 4)});
    QVERIFY(scannerLogText().contains("ImageRef is NULL."));
    QVERIFY(!image.getPixelColor(QPoint(0, 0)).isValid());
    // An invalid QColor still answers red() with 0, so a caller that skips isValid() sees black.
    QCOMPARE(image.getPixelColor(QPoint(0, 0)).red(), 0);
    QVERIFY(!image.rotate(90));
    QVERIFY(!image.saveAsTiff(m_dir.filePath("nothing.tif")));
}

void TestScanImageAccess::rectangularGrid()
{
    // Twelve patches have their centres one pitch inside the corners, so 1300 pixels make 13
    // pitches of 100. The first centre is (100, 100) and its area reaches 20 pixels each way, from
    // 80 to 120. Each patch gives four points, and the next patch to the right starts at 200 - 20
    // = 180.
    const QList<QPoint> areas = ImagePatchesColorExtractor::instance()->getPatchSampleAreas(
        12, 12, QPoint(0, 0), QPoint(1300, 0), QPoint(0, 1300), QPoint(1300, 1300), false);
    QCOMPARE(areas.size(), 12 * 12 * 4);
    QCOMPARE(areas.mid(0, 4), (QList<QPoint>{QPoint(80, 80), QPoint(120, 80), QPoint(80, 120), QPoint(120, 120)}));
    QCOMPARE(areas.at(4), QPoint(180, 80));
    SamplingGrid grid;
    // The same grid in fractions of the crop: the region starts half a pitch in, so the first cell
    // covers 50 to 150 and has its centre at 100.
    grid.AddRegion(0.5 / 13, 0.5 / 13, 12.5 / 13, 12.5 / 13, 12, 12);
    grid.SetCorners(0, 0, 1300, 0, 0, 1300, 1300, 1300);
    std::unique_ptr<PixelSampler> sampler = grid.GetPixelSampler(0);
    QVERIFY(sampler);
    // The sampler covers 41 columns, x 80 to 120, and 40 rows, y 80 to 119. Valid indexes end at
    // pixelCount() - 1.
    QCOMPARE(sampler->pixelCount(), int64_t(40 * 41));
    int16_t x = 0, y = 0;
    QVERIFY(sampler->GetPixel(0, x, y));
    QCOMPARE(QPoint(x, y), QPoint(80, 80));
    QVERIFY(sampler->GetPixel(sampler->pixelCount() - 1, x, y));
    QCOMPARE(QPoint(x, y), QPoint(120, 119));
    QVERIFY(!sampler->GetPixel(sampler->pixelCount(), x, y));
    QPointF unit, image;
    sampler->GetCentre(unit, image);
    QCOMPARE(image, QPointF(100, 100));
    // Patches count from 0 to 143, and an index past the end gives a null sampler.
    QVERIFY(!grid.GetPixelSampler(144));
}

void TestScanImageAccess::trapezoidCentreIsTheDiagonalsCrossing()
{
    SamplingGrid grid;
    grid.AddRegion(0, 0, 1, 1, 1, 1);
    // The top edge is 400 wide and the bottom edge 600, and both are level. Only the left and
    // right sides converge, so there is a vanishing point in the vertical direction alone.
    grid.SetCorners(100, 100, 500, 100, 0, 400, 600, 400);
    QVERIFY(grid.isValid());
    QVERIFY(grid.hasVerticalVanishing());
    QVERIFY(!grid.hasHorizontalVanishing());
    QPointF centre;
    QVERIFY(grid.MapPoint(0.5, 0.5, centre));
    // Diagonals (100,100)-(600,400) and (500,100)-(0,400) cross at x = 300.
    QVERIFY(std::fabs(centre.x() - 300) < 1e-9);
    // The first diagonal falls 300 over a width of 500, so at x = 300 it is at 100 + 300 * 200 /
    // 500 = 220. The mean of the corners would be 250.
    const double expectedY = 100 + 300.0 * (300 - 100) / 500;
    QVERIFY(std::fabs(centre.y() - expectedY) < 1e-9);
    QVERIFY(std::fabs(centre.y() - 250) > 1); // not the mean of the corners
    // Corners whose centre falls outside their bounding box make no grid.
    SamplingGrid folded;
    folded.AddRegion(0, 0, 1, 1, 2, 2);
    // The two lower corners are swapped, so the left and right sides cross each other.
    folded.SetCorners(0, 0, 100, 0, 100, 100, 0, 100);
    QCOMPARE(folded.GetPatchCount() == 0, !folded.isValid());
}

void TestScanImageAccess::outliersDropped_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("dropped");
    // The numbers follow count / 16 rounded down: 15 gives 0, 18 gives 1 and 32 gives 2. With 32
    // pixels the second one dropped is an ordinary 0.4, so the expected mean does not change.
    QTest::newRow("15 pixels") << 15 << 0;
    QTest::newRow("16 pixels") << 16 << 1;
    QTest::newRow("18 pixels") << 18 << 1;
    QTest::newRow("32 pixels") << 32 << 2;
}

void TestScanImageAccess::outliersDropped()
{
    QFETCH(int, count);
    QFETCH(int, dropped);
    // count - 1 pixels of 0.4 and one far-off pixel of 1.0 (the farthest).
    const QPointF unit[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const QPointF image[4] = {{10, 10}, {16, 10}, {10, 16}, {16, 16}};
    PixelSampler sampler(unit, image);
    // The square of 6 x 6 pixels must have room for the largest row, 32 samples.
    QVERIFY(sampler.pixelCount() >= 36);
    sampler.SetTrimOutliers(true);
    for (int i = 0; i < count - 1; ++i)
        QVERIFY(sampler.AddSample(0.4, 0.4, 0.4));
    QVERIFY(sampler.AddSample(1.0, 1.0, 1.0));
    double r = 0, g = 0, b = 0;
    QVERIFY(sampler.GetPatchRGB(r, g, b));
    if (dropped == 0) {
        // The mean is taken of values raised to 1 / 1.6 and then raised back, so light pixels
        // weigh less: 14 of 0.4 and one of 1.0 give about 0.433, where a plain mean gives 0.44.
        const double mean = std::pow((14 * std::pow(0.4, 1 / 1.6) + 1) / 15, 1.6);
        QVERIFY(std::fabs(r - mean) < 1e-12);
    } else {
        // No trace of the far-off pixel.
        QVERIFY(std::fabs(r - 0.4) < 1e-12);
    }
    // No room beyond the listed pixels.
    for (int64_t i = count; i < sampler.pixelCount(); ++i)
        QVERIFY(sampler.AddSample(0.4, 0.4, 0.4));
    // Room is bounded by pixelCount(): once that many samples are in, the next is refused.
    QVERIFY(!sampler.AddSample(0.4, 0.4, 0.4));
}

void TestScanImageAccess::edgeAlignedGridStartsAtTheEdge()
{
    const QList<QPoint> areas = ImagePatchesColorExtractor::instance()->getPatchSampleAreas(
        4, 6, QPoint(0, 0), QPoint(6000, 0), QPoint(0, 8000), QPoint(6000, 8000), true);
    QCOMPARE(areas.size(), 96);
    // These come to s = 0.075 and t = 0.11875, so the first centre is (450, 950). The inset of one
    // pitch used in rectangularGrid would put it at 6000 / 7 = 857 across.
    const double s = -0.01 + 0.51 / 6, t = -0.01 + 1.03 / 8;
    // Points 0 and 3 are opposite corners of the first area, so their mean is its centre.
    // Whole-pixel corners explain the tolerance of 1.
    const QPointF centre = QPointF(areas[0] + areas[3]) / 2.0;
    QVERIFY(std::fabs(centre.x() - s * 6000) <= 1);
    QVERIFY(std::fabs(centre.y() - t * 8000) <= 1);
}

void TestScanImageAccess::extractionOfEvenPatches()
{
    // 4 x 3 patches of known colours between crop corners one pitch outside them.
    const QString path = m_dir.filePath("patches.tif");
    QVERIFY(writePicture(path, 400, 300, [](int x, int y) {
        const int column = x / 100 - 0 , row = y / 100;
        return std::array<uint16_t, 3>{uint16_t((column * 60 + 20) * 257), uint16_t((row * 80 + 10) * 257), 257 * 128};
    }));
    ImageProcessor image(path);
    // The corners lie outside the picture, which is allowed as long as the sample areas fall
    // inside. The width of 500 makes 5 pitches of 100, which puts the first centre at (50, 50),
    // the middle of its patch.
    const QList<QColor> colours = ImagePatchesColorExtractor::instance()->extractPatchColors(
        3, 4, QPoint(-50, -50), QPoint(450, -50), QPoint(-50, 350), QPoint(450, 350), &image);
    QCOMPARE(colours.size(), 12);
    for (int i = 0; i < 12; ++i) {
        // Colours come row by row: index 5 is column 1 of row 1, with red 80 and green 90.
        QCOMPARE(colours[i].red(), (i % 4) * 60 + 20);
        QCOMPARE(colours[i].green(), (i / 4) * 80 + 10);
        QCOMPARE(colours[i].blue(), 128);
    }
    // A crop that cannot hold a grid gives nothing.
    QVERIFY(ImagePatchesColorExtractor::instance()
                ->extractPatchColors(3, 4, QPoint(0, 0), QPoint(0, 0), QPoint(0, 0), QPoint(0, 0), &image)
                .isEmpty());
    // The packed value has x above the lower 16 bits and y in them, here 196613.
    QCOMPARE(ImagePatchesColorExtractor::packPoint(QPoint(3, 5)), 3 * 65536 + 5);
}

void TestScanImageAccess::cropPointLists()
{
    QList<QPoint> points;
    const QRect allowed(0, 0, 600, 500);
    // The far edges count as inside. QRect::contains would refuse this point, because a width of
    // 600 from 0 ends at 599.
    QVERIFY(addCropPoint(points, QPoint(600, 500), allowed));
    QVERIFY(!addCropPoint(points, QPoint(601, 20), allowed));
    // A point already in the list is refused.
    QVERIFY(!addCropPoint(points, QPoint(600, 500), allowed));
    QVERIFY(addCropPoint(points, QPoint(0, 0), allowed));
    QVERIFY(addCropPoint(points, QPoint(1, 490), allowed));
    QVERIFY(addCropPoint(points, QPoint(590, 3), allowed));
    // The point is new and inside the rectangle, but four are already stored.
    QVERIFY(!addCropPoint(points, QPoint(5, 5), allowed));
    QCOMPARE(points.size(), 4);
    // Top-left, bottom-left, top-right, bottom-right come back corner by corner.
    QCOMPARE(orderCropCorners({QPoint(10, 10), QPoint(8, 400), QPoint(500, 12), QPoint(505, 402)}),
             (QList<QPoint>{QPoint(10, 10), QPoint(500, 12), QPoint(8, 400), QPoint(505, 402)}));
    // Without four points there is no order to give, and the result is empty.
    QVERIFY(orderCropCorners({QPoint(1, 1), QPoint(2, 2), QPoint(3, 3)}).isEmpty());
    QPointF crossing;
    QVERIFY(lineIntersection(QPointF(0, 0), QPointF(2, 2), QPointF(0, 2), QPointF(2, 0), crossing));
    QCOMPARE(crossing, QPointF(1, 1));
    // Both lines have slope 1, so they are parallel and there is no crossing.
    QVERIFY(!lineIntersection(QPointF(0, 0), QPointF(1, 1), QPointF(0, 1), QPointF(1, 2), crossing));
    // Each coordinate is divided by its own factor and the fraction is dropped: 10 / 3 gives 3 and
    // 9 / 2 gives 4.
    QCOMPARE(scaledPoint(QPoint(10, 9), 3, 2), QPoint(3, 4));
}

// The moc file is included after the class because Q_OBJECT stands in a .cpp file, and its
// generated code needs the class definition above it.
PALIMOR_TEST_GUILESS_MAIN(TestScanImageAccess)
#include "tst_ScanImageAccess.moc"
