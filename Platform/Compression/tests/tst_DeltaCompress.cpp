// The delta compression of libCompression: the size query, the bit stream,
// the steep table and range, the refusals, and a round trip through a decoder
// of the format.

#include "Compression/DeltaCompress.h"

#include "TestEnvironment.h"

#include <QtTest>

#include <cstdlib>
#include <vector>

namespace deltatest {

const compression::DELTA_BIT_WIDTH_INFO Widths{14, 7, 16};

// Everything one compression returns. The steep table keeps its full 128 entries, so the number in
// use has to be read from byte 0 of the range.
struct Compressed {
    int result = 0;
    std::vector<uint8_t> bytes;
    compression::STEEP_RANGE range{};
    uint16_t steepWord = 0;
    std::vector<uint16_t> steep = std::vector<uint16_t>(128, 0);
};

// Makes both calls a user of the library makes: the size query, then the compression into a buffer
// of exactly that size. When the query is refused, its result is returned and the other members
// keep their defaults.
Compressed compress(const std::vector<uint16_t>& values)
{
    Compressed out;
    int length = 0;
    out.result = deltaCompress(Widths, int(values.size()), values.data(), &length, nullptr, 128, nullptr, nullptr, nullptr);
    if (out.result != 0)
        return out;
    out.bytes.resize(size_t(length));
    out.result = deltaCompress(Widths, int(values.size()), values.data(), &length, out.bytes.data(), 128, &out.range,
                               &out.steepWord, out.steep.data());
    out.bytes.resize(size_t(length));
    return out;
}

// Reads the format back: the first value, then deltas, the escape taking the next steep value.
std::vector<uint16_t> expand(const Compressed& in, int count)
{
    size_t bit = 0;
    auto read = [&](int bits) {
        uint32_t value = 0;
        // Mirrors the writer: the top bit of byte 0 comes first. The position is captured by
        // reference, so each read continues where the last one stopped.
        for (int i = 0; i < bits; ++i, ++bit)
            value = (value << 1) | ((in.bytes[bit / 8] >> (7 - bit % 8)) & 1u);
        return value;
    };
    std::vector<uint16_t> values{uint16_t(read(Widths.first))};
    size_t steep = 0;
    while (int(values.size()) < count) {
        int delta = int(read(Widths.delta));
        // Restores the sign of the 7-bit field: 127 becomes -1, and 64 becomes -64, the escape.
        if (delta >= 64)
            delta -= 128;
        // Steep values are used up in order, and the next difference builds on the one just taken
        // because back() then returns it.
        values.push_back(delta == -64 ? in.steep[steep++] : uint16_t(values.back() + delta));
    }
    return values;
}

}

using namespace deltatest;

class DeltaCompressTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void steepRange();
    void refusals();
};

void DeltaCompressTest::roundTrip_data()
{
    QTest::addColumn<QVector<int>>("values");
    QVector<int> ramp;
    QVector<int> gamma;
    QVector<int> toe;
    // The ramp rises by 16 and the gamma curve by about 35 at its steepest, so neither needs an
    // escape. The toe jumps from 0 to 5200 at index 8, climbs by 400 to 17600 at index 39 and
    // falls to 16383 at index 40, which makes 33 steep values in a row.
    for (int i = 0; i < 1024; ++i) {
        ramp << 16 * i;
        gamma << int(16383 * std::pow(i / 1023.0, 2.2));
        toe << (i < 8 ? 0 : i < 40 ? 2000 + 400 * i : 16383);
    }
    QTest::newRow("identity") << ramp;
    QTest::newRow("gamma 2.2") << gamma;
    QTest::newRow("steep toe") << toe;
    // With one value there are no differences, so the stream is just the 14 bits of the first
    // value in two bytes.
    QTest::newRow("single value") << QVector<int>{12345};
    QTest::newRow("flat") << QVector<int>(300, 16383);
}

void DeltaCompressTest::roundTrip()
{
    QFETCH(QVector<int>, values);
    const std::vector<uint16_t> input(values.begin(), values.end());
    const Compressed out = compress(input);
    QCOMPARE(out.result, 0);
    // The bit count is rounded up to whole bytes: 1024 values take 14 + 7 * 1023 = 7175 bits, or
    // 897 bytes. Steep values do not change this, since an escape is as wide as a difference.
    QCOMPARE(int(out.bytes.size()), int((14 + 7 * (input.size() - 1) + 7) / 8));
    QCOMPARE(expand(out, int(input.size())), input);
    QCOMPARE(int(out.steepWord), 16);
    QCOMPARE(int(out.range.bytes[5]), 7);
}

void DeltaCompressTest::steepRange()
{
    // The only steps are +4900 at index 3 and -4900 at index 4. Both exceed 63, so the table
    // receives 5000 and then 100.
    std::vector<uint16_t> values(10, 100);
    values[3] = 5000;
    values[7] = 100;
    const Compressed out = compress(values);
    QCOMPARE(out.result, 0);
    QCOMPARE(int(out.range.bytes[0]), 2); // up to 5000, and back down
    QCOMPARE(int(out.range.bytes[1] | out.range.bytes[2] << 8), 3);
    QCOMPARE(int(out.range.bytes[3] | out.range.bytes[4] << 8), 4);
    QCOMPARE(int(out.steep[0]), 5000);
    QCOMPARE(int(out.steep[1]), 100);
    const Compressed smooth = compress({1, 2, 3});
    QCOMPARE(int(smooth.range.bytes[0]), 0);
}

void DeltaCompressTest::refusals()
{
    int length = 0;
    const uint16_t one = 1;
    QCOMPARE(deltaCompress(Widths, 1, nullptr, &length, nullptr, 128, nullptr, nullptr, nullptr), 1);
    QCOMPARE(deltaCompress(Widths, 0, &one, &length, nullptr, 128, nullptr, nullptr, nullptr), 1);
    QCOMPARE(deltaCompress(Widths, -3, &one, &length, nullptr, 128, nullptr, nullptr, nullptr), 1);
    // All 299 steps between 0 and 16000 are steep, well over the limit of 128, so the size query
    // inside compress() already refuses them.
    std::vector<uint16_t> jumpy(300);
    for (size_t i = 0; i < jumpy.size(); ++i)
        jumpy[i] = uint16_t(i % 2 ? 16000 : 0);
    QCOMPARE(compress(jumpy).result, 2);
    std::vector<uint16_t> ramp(100, 7);
    // A hundred values take 14 + 7 * 99 = 707 bits, or 89 bytes, so a buffer of 4 is refused
    // although no value is steep.
    uint8_t small[4];
    length = 4;
    compression::STEEP_RANGE range{};
    uint16_t word = 0;
    uint16_t table[128];
    QCOMPARE(deltaCompress(Widths, 100, ramp.data(), &length, small, 128, &range, &word, table), 3);
}

PALIMOR_TEST_GUILESS_MAIN(DeltaCompressTest)
#include "tst_DeltaCompress.moc"
