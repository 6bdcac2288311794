#pragma once

// The scaler's decoders of what the hub controller uploads: the colour matrix
// frame, the pre-LUT and post-LUT images and the uniformity data. Each refuses
// an image that breaks its format with a reason.

#include "MonitorOptics.h"

#include <QByteArray>
#include <QString>

namespace quvsim {

namespace ScalerImages {

constexpr int MatrixBytes = 18;
constexpr int PreImageBytes = 197;
constexpr int PostImageBytes = 2182;

// M = I + the decoded differences, row by row.
bool decodeMatrix(const QByteArray& bytes, std::array<double, 9>* matrix, QString* error);
bool decodePreLut(const QByteArray& image, std::array<double, PreLutKnots>* pre, QString* error);
bool decodePostLut(const QByteArray& image, std::array<double, PostLutKnots>* post, QString* error);
// Bytes needed for a grid of rows x columns points (five bytes a point, in pairs).
int uniformityBytes(int rows, int columns);
bool decodeUniformity(const QByteArray& data, int rows, int columns, std::vector<float>* factors, QString* error);

}

}
