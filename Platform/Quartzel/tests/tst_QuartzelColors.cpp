/*
 * Drives the engine's C interface for single colours and checks both the results and the exact
 * status the calls answer with. Small helpers create colours and maps and read them back, and the
 * slots combine them: create, change or copy, read, release. The slots share no state, so they can
 * run in any order. A refused creation gives a null handle and a status that tells the reason, and
 * a refused change of coordinates leaves the colour as it was.
 */
#include "Quartzel.h"
#include "TestEnvironment.h"

#include <cmath>
#include <limits>
#include <vector>

// Engine colours: creation checks, read-back, copies and user maps.
namespace {

QuvColorRef makeColor(std::vector<double> values, QuvColorSpace space, KZRStatus* status = nullptr)
{
    return QuvColorCreate(values.data(), int(values.size()), space, nullptr, status);
}

std::vector<double> coordinatesOf(QuvColorRef color)
{
    // A count below 0 is raised to 0 before the cast, which would otherwise make a huge size of
    // it.
    std::vector<double> values(size_t(std::max(QuvColorGetNumberOfCoordinates(color, nullptr), 0)));
    QuvColorGetCoordinates(color, values.data(), nullptr);
    return values;
}

// The caller owns the returned map. name and value are released at once, so the map must keep what
// it needs from them.
QuvNameValueMapRef locationMap(const char* row)
{
    QuvNameValueMapRef map = QuvNameValueMapCreate(nullptr);
    QuvUniStringRef name = QuvUniStringCreate("Row");
    QuvUniStringRef value = QuvUniStringCreate(row);
    QuvNameValueMapAddValue(map, name, value, nullptr);
    QuvUniStringRelease(name);
    QuvUniStringRelease(value);
    return map;
}

std::string rowOf(QuvNameValueMapRef map)
{
    QuvUniStringRef name = QuvUniStringCreate("Row");
    QuvUniStringRef value = QuvNameValueMapGetValue(map, name, nullptr);
    // The text has to be copied into the string before value is released. A missing entry gives
    // "<absent>", because a std::string must not be built from a null pointer.
    const std::string row = value ? QuvUniStringToUtf8(value) : "<absent>";
    QuvUniStringRelease(value);
    QuvUniStringRelease(name);
    return row;
}

}

class TestQuartzelColors : public QObject
{
    Q_OBJECT
private slots:
    void creationChecksCountAndSpace_data()
    {
        // Spaces are plain ints here because the rows also try numbers that are no supported
        // colour space, such as -1 or 11.
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("status");
        QTest::newRow("XYZ") << 0 << 3 << int(KZR_SUCCESS);
        QTest::newRow("XYZ short") << 0 << 2 << int(KZR_NUM_COORDS_MISMATCH);
        QTest::newRow("Lab long") << 1 << 4 << int(KZR_NUM_COORDS_MISMATCH);
        QTest::newRow("grayscale") << 6 << 1 << int(KZR_SUCCESS);
        QTest::newRow("CMYK") << 9 << 4 << int(KZR_SUCCESS);
        QTest::newRow("spectral 36") << 12 << 36 << int(KZR_SUCCESS);
        QTest::newRow("spectral 31") << 12 << 31 << int(KZR_SUCCESS);
        QTest::newRow("spectral combined") << 12 << 72 << int(KZR_SUCCESS);
        // An empty spectrum has a status of its own, while spaces with a fixed count answer
        // KZR_NUM_COORDS_MISMATCH for a wrong one, as the XYZ and Lab rows show.
        QTest::newRow("spectral empty") << 12 << 0 << int(KZR_WRONG_NUM_SPECTRALS);
        // The extra channels add to the four of CMYK: 13 needs 4 + 1 = 5 numbers and 16 needs 4 +
        // 4 = 8, so 7 is refused.
        QTest::newRow("CMYK+1") << 13 << 5 << int(KZR_SUCCESS);
        QTest::newRow("CMYK+4") << 16 << 8 << int(KZR_SUCCESS);
        QTest::newRow("CMYK+4 short") << 16 << 7 << int(KZR_NUM_COORDS_MISMATCH);
        QTest::newRow("LCh") << 17 << 3 << int(KZR_SUCCESS);
        QTest::newRow("xy") << 18 << 2 << int(KZR_SUCCESS);
        QTest::newRow("u'v'") << 19 << 2 << int(KZR_SUCCESS);
        QTest::newRow("ISO visual density") << 21 << 1 << int(KZR_SUCCESS);
        QTest::newRow("status T density") << 26 << 3 << int(KZR_SUCCESS);
        QTest::newRow("unused 11") << 11 << 3 << int(KZR_COLORSPACE_NOTSUPPORTED);
        QTest::newRow("unused 20") << 20 << 3 << int(KZR_COLORSPACE_NOTSUPPORTED);
        QTest::newRow("none") << 29 << 1 << int(KZR_COLORSPACE_NOTSUPPORTED);
        QTest::newRow("negative") << -1 << 3 << int(KZR_COLORSPACE_NOTSUPPORTED);
        QTest::newRow("negative count") << 0 << -3 << int(KZR_NUM_COORDS_MISMATCH);
    }
    void creationChecksCountAndSpace()
    {
        QFETCH(int, space);
        QFETCH(int, count);
        QFETCH(int, status);
        // The size is held at 0 or more while count goes into the call unchanged, so -3 does reach
        // the engine. For 0 and -3 the vector is empty and data() may be null, yet the rows expect
        // a complaint about the count and not KZR_INVALID_PTR.
        std::vector<double> values(size_t(std::max(count, 0)), 0.25);
        KZRStatus answered = -1;
        QuvColorRef color = QuvColorCreate(values.data(), count, space, nullptr, &answered);
        QCOMPARE(answered, status);
        QCOMPARE(color != nullptr, status == KZR_SUCCESS);
        if (color) {
            QCOMPARE(QuvColorGetColorSpace(color, &answered), space);
            QCOMPARE(QuvColorGetNumberOfCoordinates(color, &answered), count);
            QCOMPARE(coordinatesOf(color), values);
        }
        QuvColorRelease(color);
    }

    void valuesThatAreNoNumbersAreRefused()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        KZRStatus status = -1;
        // One bad number among good ones is enough to refuse the colour, whether it stands first
        // or in the middle.
        QVERIFY(!makeColor({50, nan, 0}, kQuvColorSpace_Lab, &status));
        QCOMPARE(status, KZR_BAD_VALUE);
        QVERIFY(!makeColor({infinity, 1, 1}, kQuvColorSpace_XYZ, &status));
        QCOMPARE(status, KZR_BAD_VALUE);
        // The program's "no such coordinate" value is an ordinary number.
        QuvColorRef missing = makeColor({-10000.0, 1, 1}, kQuvColorSpace_XYZ, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvColorRelease(missing);
        QVERIFY(!QuvColorCreate(nullptr, 3, kQuvColorSpace_Lab, nullptr, &status));
        QCOMPARE(status, KZR_INVALID_PTR);
    }

    void coordinateCounts()
    {
        const struct {
            int space;
            bool known;
            int count;
        } cases[] = {{0, true, 3}, {6, true, 1}, {9, true, 4}, {11, false, 0}, {12, true, 36},
                     {13, true, 5}, {16, true, 8}, {18, true, 2}, {20, false, 0}, {21, true, 1},
                     {28, true, 3}, {29, false, 0}, {-5, false, 0}};
        // count starts at 0 for each case, so an unknown space must not leave another number in
        // it. The 36 for spectral is not the only valid length: creation also takes 1, 31 or 72
        // values.
        for (const auto& c : cases) {
            int count = 0;
            QCOMPARE(QuvColorSpaceCoordinateCount(c.space, &count), c.known);
            QCOMPARE(count, c.count);
        }
        QVERIFY(!QuvColorSpaceCoordinateCount(0, nullptr));
    }

    void spectralRange()
    {
        const struct {
            int count;
            double start;
            double end;
        } cases[] = {{36, 380, 730}, {31, 400, 700}, {1, 380, 380}};
        // The end is start + (count - 1) * 10: 380 + 35 * 10 = 730 and 400 + 30 * 10 = 700, while
        // a single value starts and ends at 380. Of these three, only the spectrum of 31 values
        // starts at 400.
        for (const auto& c : cases) {
            QuvColorRef spectrum = makeColor(std::vector<double>(size_t(c.count), 0.5), kQuvColorSpace_Spectral);
            double start = 0, end = 0, interval = 0;
            KZRStatus status = -1;
            QuvColorGetSpectralParams(spectrum, &start, &end, &interval, &status);
            QCOMPARE(status, KZR_SUCCESS);
            QCOMPARE(start, c.start);
            QCOMPARE(end, c.end);
            QCOMPARE(interval, 10.0);
            QuvColorRelease(spectrum);
        }
        QuvColorRef lab = makeColor({50, 10, -10}, kQuvColorSpace_Lab);
        double start = -1, end = -1, interval = -1;
        KZRStatus status = -1;
        QuvColorGetSpectralParams(lab, &start, &end, &interval, &status);
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        // The sum is -3 if the three start values of -1 are untouched: a refused call must not
        // write its outputs.
        QCOMPARE(start + end + interval, -3.0);
        QuvColorRelease(lab);
    }

    void setCoordinatesKeepsTheCount()
    {
        QuvColorRef rgb = makeColor({0, 0, 0}, kQuvColorSpace_RGB);
        // The setter is given no length and takes as many numbers as the colour already has, here
        // 3, so the 99 must be ignored. An array shorter than that would be read past its end.
        const double white[] = {255, 255, 255, 99};
        KZRStatus status = -1;
        QuvColorSetCoordinates(rgb, white, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(coordinatesOf(rgb), (std::vector<double>{255, 255, 255}));
        const double broken[] = {1, std::nan(""), 3};
        QuvColorSetCoordinates(rgb, broken, &status);
        QCOMPARE(status, KZR_BAD_VALUE);
        // The numbers must be checked before the first is stored; otherwise the leading 1 would
        // show here.
        QCOMPARE(coordinatesOf(rgb), (std::vector<double>{255, 255, 255}));
        QuvColorRelease(rgb);
    }

    void userMapsAreCopiedIn()
    {
        QuvColorRef color = makeColor({20, 30, 40}, kQuvColorSpace_RGB);
        QuvUniStringRef location = QuvUniStringCreate("Location");
        QuvNameValueMapRef map = locationMap("4");
        KZRStatus status = -1;
        QuvColorAddUserMap(color, location, map, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvNameValueMapRelease(map); // the colour holds its own copy

        QuvNameValueMapRef stored = QuvColorGetUserMap(color, location, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(rowOf(stored), std::string("4"));
        QuvNameValueMapRelease(stored);

        QuvNameValueMapRef replacement = locationMap("5");
        // Adding under a name already in use replaces the stored map: Row changes from 4 to 5.
        QuvColorAddUserMap(color, location, replacement, &status);
        QuvNameValueMapRelease(replacement);
        stored = QuvColorGetUserMap(color, location, &status);
        QCOMPARE(rowOf(stored), std::string("5"));
        QuvNameValueMapRelease(stored);

        QuvUniStringRef other = QuvUniStringCreate("Other");
        QVERIFY(!QuvColorGetUserMap(color, other, &status));
        QCOMPARE(status, KZR_NOT_PRESENT);
        QuvUniStringRelease(other);
        QuvUniStringRelease(location);
        QuvColorRelease(color);
    }

    void copyIsDeep()
    {
        std::vector<double> values(31, 0.1);
        QuvColorRef spectrum = makeColor(values, kQuvColorSpace_Spectral);
        QuvUniStringRef location = QuvUniStringCreate("Location");
        QuvNameValueMapRef map = locationMap("1");
        QuvColorAddUserMap(spectrum, location, map, nullptr);
        QuvNameValueMapRelease(map);

        KZRStatus status = -1;
        QuvColorRef copy = QuvColorCopy(spectrum, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // The source is released first, so anything the copy merely borrowed from it would be gone
        // when it is read.
        QuvColorRelease(spectrum);
        QCOMPARE(coordinatesOf(copy), values);
        double start = 0, end = 0, interval = 0;
        QuvColorGetSpectralParams(copy, &start, &end, &interval, &status);
        QCOMPARE(end, 700.0);

        QuvColorRef second = QuvColorCopy(copy, nullptr);
        QuvNameValueMapRef copied = QuvColorGetUserMap(copy, location, nullptr);
        QuvUniStringRef row = QuvUniStringCreate("Row");
        QuvUniStringRef changed = QuvUniStringCreate("2");
        // copied comes from copy, and second was made before this edit. If the two colours shared
        // one map, the change could show in second, where Row has to stay 1.
        QuvNameValueMapAddValue(copied, row, changed, nullptr);
        QuvNameValueMapRelease(copied);
        QuvNameValueMapRef untouched = QuvColorGetUserMap(second, location, nullptr);
        QCOMPARE(rowOf(untouched), std::string("1"));
        QuvNameValueMapRelease(untouched);
        QuvUniStringRelease(row);
        QuvUniStringRelease(changed);
        QuvUniStringRelease(location);
        QuvColorRelease(copy);
        QuvColorRelease(second);
    }

    void badHandlesGiveStatuses()
    {
        KZRStatus status = -1;
        QCOMPARE(QuvColorGetColorSpace(nullptr, &status), int(kQuvColorSpace_None));
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QCOMPARE(QuvColorGetNumberOfCoordinates(nullptr, &status), 0);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QVERIFY(!QuvColorCopy(nullptr, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QuvColorRef lab = makeColor({50, 0, 0}, kQuvColorSpace_Lab);
        QuvColorGetCoordinates(lab, nullptr, &status);
        QCOMPARE(status, KZR_INVALID_PTR);
        const double nanWhite[] = {96.42, std::nan(""), 82.49};
        // A NaN in a white point has a status of its own, unlike one among the coordinates, which
        // gives KZR_BAD_VALUE.
        QuvColorSetWhitePoint(lab, nanWhite, &status);
        QCOMPARE(status, KZR_WHITEPOINT_ERROR);
        const double d50[] = {96.42, 100.0, 82.49};
        QuvColorSetWhitePoint(lab, d50, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvColorSetEmmisive(lab, 1, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvNameValueMapRef map = QuvNameValueMapCreate(nullptr);
        // A live handle of another kind: the engine has to notice the mix-up at run time and
        // answer KZR_HANDLE_NOT_VALID, where a null handle gives KZR_INVALID_HANDLE.
        QCOMPARE(QuvColorGetColorSpace(reinterpret_cast<QuvColorRef>(map), &status), int(kQuvColorSpace_None));
        QCOMPARE(status, KZR_HANDLE_NOT_VALID);
        QuvNameValueMapRelease(map);
        QuvColorRelease(lab);
        // Releasing null must do nothing, even when QuvReleaseChart is told that 3 colours are
        // there.
        QuvColorRelease(nullptr);
        QuvReleaseChart(nullptr, 3);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelColors)
#include "tst_QuartzelColors.moc"
