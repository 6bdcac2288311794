/*
 * Turns the binary images a host uploads into the numbers of the simulated colour pipeline. Each
 * decoder checks the size first, since the byte reads rely on it, and then whatever redundancy the
 * format has. Results are written only once all checks have passed, so a refused image leaves the
 * caller's values as they were. A refusal returns false, with the reason in the error text if the
 * caller gave one.
 */
#include "ScalerImages.h"

#include <algorithm>
#include <cstdlib>

namespace quvsim {

namespace ScalerImages {

namespace scalerimg {

// The cast keeps bytes from 0x80 up from turning negative in the shifts.
quint8 imageByte(const QByteArray& bytes, int index)
{
    return quint8(bytes.at(index));
}

bool refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// The post image's interpolated runs: first word, last word.
struct Run {
    int first;
    int last;
};

}

using namespace scalerimg;

bool decodeMatrix(const QByteArray& bytes, std::array<double, 9>* matrix, QString* error)
{
    if (bytes.size() != MatrixBytes)
        return refuse(error, QStringLiteral("matrix of %1 bytes").arg(bytes.size()));
    std::array<double, 9> m{};
    for (int i = 0; i < 9; ++i) {
        const quint16 code = quint16(imageByte(bytes, 2 * i) | (imageByte(bytes, 2 * i + 1) << 8));
        if (code & 0x001E)
            return refuse(error, QStringLiteral("matrix coefficient %1 has bits 1-4 set (0x%2)").arg(i).arg(code, 4, 16, QLatin1Char('0')));
        // A coefficient is stored as its difference from identity: bits 5 to 15 in steps of
        // 1/2048, less 1 when bit 0 is set. On the diagonal (i = 0, 4, 8) 0x8000 gives 1.5 and
        // 0x8001 gives 0.5.
        const double delta = (code >> 5) / 2048.0 - ((code & 1) ? 1.0 : 0.0);
        m[size_t(i)] = delta + (i % 4 == 0 ? 1.0 : 0.0);
    }
    *matrix = m;
    return true;
}

bool decodePreLut(const QByteArray& image, std::array<double, PreLutKnots>* pre, QString* error)
{
    if (image.size() != PreImageBytes)
        return refuse(error, QStringLiteral("pre-LUT image of %1 bytes").arg(image.size()));
    if (imageByte(image, 194) != 0)
        return refuse(error, QStringLiteral("pre-LUT image byte 194 is not 0"));
    int raw[PreLutKnots];
    for (int k = 0; k < 64; ++k) {
        // Two 12-bit knots share three bytes: 12 34 56 holds 0x123 and 0x456.
        raw[2 * k] = (imageByte(image, 3 * k) << 4) | (imageByte(image, 3 * k + 1) >> 4);
        raw[2 * k + 1] = ((imageByte(image, 3 * k + 1) & 0x0F) << 8) | imageByte(image, 3 * k + 2);
    }
    raw[128] = (imageByte(image, 192) << 4) | (imageByte(image, 193) >> 4);
    // The last knots of the two finer scales; 0xFF means that scale has none. A raw 256 is 256 up
    // to mid, 1024 up to top and 4096 beyond.
    const int mid = imageByte(image, 195) == 0xFF ? -1 : imageByte(image, 195);
    const int top = imageByte(image, 196) == 0xFF ? -1 : imageByte(image, 196);
    for (int j = 0; j < PreLutKnots; ++j)
        (*pre)[size_t(j)] = j > top ? raw[j] << 4 : (j > mid ? raw[j] << 2 : raw[j]);
    return true;
}

bool decodePostLut(const QByteArray& image, std::array<double, PostLutKnots>* post, QString* error)
{
    if (image.size() != PostImageBytes)
        return refuse(error, QStringLiteral("post-LUT image of %1 bytes").arg(image.size()));
    std::vector<int> w(PostImageBytes / 2);
    // High byte first, unlike the matrix.
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = (imageByte(image, int(2 * i)) << 8) | imageByte(image, int(2 * i + 1));
    for (int i = 1; i <= 21; ++i) {
        if (w[size_t(i)] != w[0])
            return refuse(error, QStringLiteral("post-LUT words 0-21 differ"));
    }
    static const Run runs[] = {{22, 33}, {34, 49}, {50, 53}, {54, 57}, {58, 61}, {62, 65}, {66, 69}, {70, 73}};
    for (const Run& run : runs) {
        const double a = w[size_t(run.first)];
        const double b = w[size_t(run.last)];
        for (int k = run.first; k <= run.last; ++k) {
            // Words inside a run must lie on the line between its ends, give or take 1 for
            // rounding.
            const double expected = a + (b - a) * (k - run.first) / double(run.last - run.first);
            if (std::abs(w[size_t(k)] - expected) > 1.0)
                return refuse(error, QStringLiteral("post-LUT word %1 breaks its interpolated run").arg(k));
        }
    }
    // A run's last word and its neighbour's first hold the same knot, so they must agree.
    const int ends[][2] = {{21, 22}, {33, 34}, {49, 50}, {53, 54}, {57, 58}, {61, 62}, {65, 66}, {69, 70}, {73, 74}, {1089, 1090}};
    for (const auto& pair : ends) {
        if (w[size_t(pair[0])] != w[size_t(pair[1])])
            return refuse(error, QStringLiteral("post-LUT words %1 and %2 differ").arg(pair[0]).arg(pair[1]));
    }
    // One word is read for each knot, as the checks above have proved its copies equal. From knot
    // 8 on they follow singly from word 74.
    const int knots[8] = {0, 33, 49, 54, 58, 62, 66, 70};
    for (int k = 0; k < 8; ++k)
        (*post)[size_t(k)] = w[size_t(knots[k])] << 2;
    for (int k = 8; k < PostLutKnots; ++k)
        (*post)[size_t(k)] = w[size_t(66 + k)] << 2;
    return true;
}

int uniformityBytes(int rows, int columns)
{
    const int points = rows * columns;
    // Points are stored in pairs of ten bytes, an odd one filling a whole pair: 25 points take 130
    // bytes.
    return (points + 1) / 2 * 10;
}

bool decodeUniformity(const QByteArray& data, int rows, int columns, std::vector<float>* factors, QString* error)
{
    if (data.size() < uniformityBytes(rows, columns))
        return refuse(error, QStringLiteral("uniformity data of %1 bytes, %2 needed").arg(data.size()).arg(uniformityBytes(rows, columns)));
    const int points = rows * columns;
    factors->assign(size_t(points) * 3, 1.0f);
    for (int p = 0; p < points; ++p) {
        const int b = 5 * p;
        // Five bytes a point, three 12-bit values: 0A BC 12 34 56 gives 0xABC, 0x134 and 0x256.
        const int s[3] = {((imageByte(data, b) & 0x0F) << 8) | imageByte(data, b + 1), ((imageByte(data, b + 2) >> 4) << 8) | imageByte(data, b + 3),
                          ((imageByte(data, b + 2) & 0x0F) << 8) | imageByte(data, b + 4)};
        // The stored value is a reduction: 0 gives a factor of 8190/8191, just under 1, and 4095
        // gives 0.
        for (int c = 0; c < 3; ++c)
            (*factors)[size_t(3 * p + c)] = float(std::clamp((4095 - s[c]) * 2 / 8191.0, 0.0, 1.0));
    }
    return true;
}

}

}
