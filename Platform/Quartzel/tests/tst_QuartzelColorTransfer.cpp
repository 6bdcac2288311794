/*
 * Encodes a few very different colours to one byte string, decodes it and checks that nothing was
 * lost, then feeds the decoder damaged strings. sampleColors() builds the input, encode() and
 * decode() wrap the engine's C calls, and the test slots compare both sides. Handles are plain
 * pointers: the colours from sampleColors() go back through releaseAll(), while decoded arrays
 * free themselves through DecodedColors. The damaged strings are made by patching a good one at
 * fixed offsets, so a change of the byte layout has to be followed here.
 */
#include "Quartzel.h"
#include "TestEnvironment.h"

#include "Objects/Color.h"
#include "Objects/Illuminant.h"

#include <QByteArray>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// Colour arrays as bytes: what goes in comes out, and bytes that are no
// colour array are refused without harm.
namespace {

// Deleter that carries the array length, because QuvReleaseChart needs it and a bare pointer
// cannot tell it. unique_ptr calls it for non-null pointers only, so the default count of 0
// belongs to an empty DecodedColors.
struct ColorsReleaser {
    int count = 0;
    void operator()(QuvColorRef* colors) const noexcept { QuvReleaseChart(colors, count); }
};
using DecodedColors = std::unique_ptr<QuvColorRef[], ColorsReleaser>;

QuvColorRef makeColor(std::vector<double> values, QuvColorSpace space, QuvColorSpaceDefinitionRef definition = nullptr)
{
    return QuvColorCreate(values.data(), int(values.size()), space, definition, nullptr);
}

std::vector<double> coordinatesOf(QuvColorRef color)
{
    std::vector<double> values(size_t(std::max(QuvColorGetNumberOfCoordinates(color, nullptr), 0)));
    QuvColorGetCoordinates(color, values.data(), nullptr);
    return values;
}

QByteArray encode(const std::vector<QuvColorRef>& colors, KZRStatus* status = nullptr)
{
    char* data = nullptr;
    int length = 0;
    QuvColorArrayEncode(colors.data(), int(colors.size()), &data, &length, status);
    // The bytes may contain zeros, so the length is passed along instead of letting QByteArray
    // stop at the first one. If data was left null, the length is ignored and the result is empty.
    // The copy has to be made before the engine's buffer is released.
    const QByteArray bytes(data, data ? length : 0);
    QuvUniCStringRelease(data);
    return bytes;
}

DecodedColors decode(const QByteArray& bytes, KZRStatus* status, int* count)
{
    // This must be a statement of its own: the deleter copies *count, which is filled in only once
    // the decoding call has returned. count itself must not be null here.
    QuvColorRef* colors = QuvColorArrayDecode(bytes.constData(), bytes.size(), count, status);
    return DecodedColors(colors, ColorsReleaser{*count});
}

QuvNameValueMapRef locationMap(const char* row, const char* column)
{
    QuvNameValueMapRef map = QuvNameValueMapCreate(nullptr);
    for (auto [name, value] : {std::pair{"Row", row}, std::pair{"Column", column}}) {
        QuvUniStringRef key = QuvUniStringCreate(name);
        QuvUniStringRef text = QuvUniStringCreate(value);
        QuvNameValueMapAddValue(map, key, text, nullptr);
        QuvUniStringRelease(key);
        QuvUniStringRelease(text);
    }
    return map;
}

QString mapValue(QuvColorRef color, const char* mapName, const char* entry)
{
    QuvUniStringRef name = QuvUniStringCreate(mapName);
    QuvNameValueMapRef map = QuvColorGetUserMap(color, name, nullptr);
    QuvUniStringRelease(name);
    if (!map)
        return QStringLiteral("<no map>");
    QuvUniStringRef key = QuvUniStringCreate(entry);
    QuvUniStringRef value = QuvNameValueMapGetValue(map, key, nullptr);
    // The text is copied into the QString before value is released. The two bracketed results keep
    // a missing map and a missing entry apart in a failed comparison.
    const QString text = value ? QString::fromUtf8(QuvUniStringToUtf8(value)) : QStringLiteral("<absent>");
    QuvUniStringRelease(value);
    QuvUniStringRelease(key);
    QuvNameValueMapRelease(map);
    return text;
}

// A Lab patch with its chart location, a measured emissive spectrum with its
// white, a 31-band reflectance, and an XYZ under daylight 5000 K for the
// 10-degree observer.
std::vector<QuvColorRef> sampleColors()
{
    std::vector<QuvColorRef> colors;
    colors.push_back(makeColor({52.25, -13.5, 41.0625}, kQuvColorSpace_Lab));
    QuvNameValueMapRef location = locationMap("3", "B");
    QuvUniStringRef locationName = QuvUniStringCreate("Location");
    QuvColorAddUserMap(colors.back(), locationName, location, nullptr);
    QuvUniStringRelease(locationName);
    QuvNameValueMapRelease(location);

    std::vector<double> emission(36);
    // 1/3 has no finite binary form, so these values, from about 0.3333 to 0.3683, use the full
    // precision of a double; rounding on the way through the bytes would show when the vectors are
    // compared.
    for (size_t i = 0; i < emission.size(); ++i)
        emission[i] = 0.001 * double(i) + 1.0 / 3.0;
    colors.push_back(makeColor(emission, kQuvColorSpace_Spectral));
    QuvColorSetEmmisive(colors.back(), 1, nullptr);
    const double white[3] = {95.047, 100.0, 108.883};
    QuvColorSetWhitePoint(colors.back(), white, nullptr);

    colors.push_back(makeColor(std::vector<double>(31, 0.5), kQuvColorSpace_Spectral));

    QuvIlluminantRef daylight = QuvIlluminantCreateForDaylight(5000.0, nullptr);
    QuvColorSpaceDefinitionRef definition =
        QuvCreateColorSpaceWithSpaceIllumAndObserver(kQuvColorSpace_XYZ, daylight, 1, nullptr);
    colors.push_back(makeColor({41.2, 21.3, 1.93}, kQuvColorSpace_XYZ, definition));
    // colors[3] goes on using the definition and its illuminant after both references are dropped;
    // everythingOfAColourTravels() reads them back through it.
    QuvColorSpaceDefinitionRelease(definition);
    QuvIlluminantRelease(daylight);
    return colors;
}

void releaseAll(std::vector<QuvColorRef>& colors)
{
    for (QuvColorRef color : colors)
        QuvColorRelease(color);
    colors.clear();
}

}

class TestQuartzelColorTransfer : public QObject
{
    Q_OBJECT
private slots:
    void everythingOfAColourTravels()
    {
        std::vector<QuvColorRef> colors = sampleColors();
        KZRStatus status = -1;
        const QByteArray bytes = encode(colors, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(bytes.startsWith("QUVCOLA1"));

        int count = -1;
        DecodedColors decoded = decode(bytes, &status, &count);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, int(colors.size()));
        for (int i = 0; i < count; ++i) {
            QCOMPARE(QuvColorGetColorSpace(decoded[i], nullptr), QuvColorGetColorSpace(colors[i], nullptr));
            QCOMPARE(coordinatesOf(decoded[i]), coordinatesOf(colors[i]));
            // Decoding has to make new objects: the originals are released by releaseAll() and the
            // decoded ones by their deleter, so a shared handle would be released twice.
            QVERIFY(decoded[i] != colors[i]);
        }
        QCOMPARE(mapValue(decoded[0], "Location", "Row"), QString("3"));
        QCOMPARE(mapValue(decoded[0], "Location", "Column"), QString("B"));

        const _QuvColor& emissive = *decoded[1];
        QVERIFY(emissive.isEmissive());
        QVERIFY(emissive.whitePoint().has_value());
        QCOMPARE((*emissive.whitePoint())[2], 108.883);
        QVERIFY(!decoded[0]->isEmissive());
        QVERIFY(!decoded[0]->whitePoint().has_value());

        double start = 0, end = 0, interval = 0;
        QuvColorGetSpectralParams(decoded[2], &start, &end, &interval, nullptr);
        // 31 bands in steps of 10 that start at 400 end at 400 + 30 * 10 = 700.
        QCOMPARE(start, 400.0);
        QCOMPARE(end, 700.0);
        QCOMPARE(interval, 10.0);

        const _QuvColor& defined = *decoded[3];
        QVERIFY(defined.definition());
        QCOMPARE(defined.definition()->observer, 1);
        QCOMPARE(defined.definition()->colorSpace, kQuvColorSpace_XYZ);
        const _QuvIlluminant* illuminant = defined.definition()->illuminant.get();
        const _QuvIlluminant* original = colors[3]->definition()->illuminant.get();
        QVERIFY(illuminant && original);
        QCOMPARE(illuminant->type, original->type);
        QCOMPARE(illuminant->cct, original->cct);
        QCOMPARE(illuminant->spectrum, original->spectrum);
        QCOMPARE(illuminant->spectrumStart, original->spectrumStart);

        // The decoded colours convert like the originals.
        QuvColorRef fromOriginal = QuvConvertColor(colors[3], kQuvColorSpace_Lab, nullptr);
        QuvColorRef fromDecoded = QuvConvertColor(decoded[3], kQuvColorSpace_Lab, nullptr);
        QCOMPARE(coordinatesOf(fromDecoded), coordinatesOf(fromOriginal));
        QuvColorRelease(fromOriginal);
        QuvColorRelease(fromDecoded);
        releaseAll(colors);
    }

    void encodingIsStable()
    {
        std::vector<QuvColorRef> colors = sampleColors();
        const QByteArray first = encode(colors);
        int count = 0;
        KZRStatus status = -1;
        DecodedColors decoded = decode(first, &status, &count);
        // again only borrows the handles; decoded keeps owning them, so releaseAll() must not be
        // called on it.
        std::vector<QuvColorRef> again(decoded.get(), decoded.get() + count);
        QCOMPARE(encode(again), first);
        releaseAll(colors);
    }

    void bytesThatAreNoColoursAreRefused_data()
    {
        std::vector<QuvColorRef> colors = sampleColors();
        const QByteArray good = encode(colors);
        releaseAll(colors);
        QTest::addColumn<QByteArray>("bytes");
        // The magic takes the first 8 bytes, so mid(8) keeps the rest intact and only the last
        // magic character differs.
        QTest::newRow("other magic") << QByteArray("QUVCOLA2").append(good.mid(8));
        QTest::newRow("plain text") << QByteArray("Lab 50 0 0");
        QTest::newRow("trailing byte") << QByteArray(good).append('\0');
        // The explicit length of 12, 8 for the magic and 4 for the count, is needed because the
        // literal contains zero bytes.
        QTest::newRow("no colours") << QByteArray("QUVCOLA1\0\0\0\0", 12);
        // With the low byte first, the count reads 0x7fffffff, or 2147483647, with not one colour
        // behind it.
        QTest::newRow("count beyond the data") << QByteArray("QUVCOLA1\xff\xff\xff\x7f", 12);
        for (int cut : {1, 8, 12, 16, 20, good.size() / 2, good.size() - 1})
            QTest::newRow(qPrintable(QString("cut at %1").arg(cut))) << good.left(cut);
        QByteArray unknownSpace = good;
        // The offsets rest on the layout: the first colour's space follows the 12 header bytes,
        // and its first coordinate starts at byte 20. The NaN below replaces exactly the 8 bytes
        // of that number, so the length and all other fields stay valid.
        unknownSpace[12] = char(99);
        QTest::newRow("unknown colour space") << unknownSpace;
        QByteArray notANumber = good;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        notANumber.replace(20, int(sizeof nan), reinterpret_cast<const char*>(&nan), int(sizeof nan));
        QTest::newRow("NaN coordinate") << notANumber;
    }

    void bytesThatAreNoColoursAreRefused()
    {
        QFETCH(QByteArray, bytes);
        KZRStatus status = KZR_SUCCESS;
        // Both start values are wrong answers, so the decoder must report the failure and set
        // count to 0 itself.
        int count = -1;
        DecodedColors decoded = decode(bytes, &status, &count);
        QVERIFY(status != KZR_SUCCESS);
        QVERIFY(!decoded);
        QCOMPARE(count, 0);
    }

    void encodingChecksItsArguments()
    {
        KZRStatus status = KZR_SUCCESS;
        // A dummy address that is never followed: the call has to overwrite it, and the 7, even
        // when it refuses its arguments, so that a caller finds no leftovers in them.
        char* data = reinterpret_cast<char*>(1);
        int length = 7;
        QuvColorArrayEncode(nullptr, 1, &data, &length, &status);
        QVERIFY(status != KZR_SUCCESS);
        QCOMPARE(data, static_cast<char*>(nullptr));
        QCOMPARE(length, 0);
        QuvColorRef color = makeColor({1, 2, 3}, kQuvColorSpace_XYZ);
        QuvColorArrayEncode(&color, 0, &data, &length, &status);
        QVERIFY(status != KZR_SUCCESS);
        QuvColorArrayEncode(&color, 1, nullptr, &length, &status);
        QVERIFY(status != KZR_SUCCESS);
        QuvColorRelease(color);
        int count = 5;
        QVERIFY(!QuvColorArrayDecode(nullptr, 10, &count, &status));
        QVERIFY(status != KZR_SUCCESS);
        QCOMPARE(count, 0);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelColorTransfer)
#include "tst_QuartzelColorTransfer.moc"
