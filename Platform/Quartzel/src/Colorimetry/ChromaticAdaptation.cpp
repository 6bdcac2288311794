/*
 * Builds the 3x3 matrix that carries XYZ colours from one white to another. The method picks a
 * cone matrix, both whites go through it, and their channel ratios become the gains applied
 * between that matrix and its inverse.
 */
#include "ChromaticAdaptation.h"

namespace Colorimetry {

namespace {

// Cone-response matrices, XYZ to RGB: Lam (Bradford); Süsstrunk, Holm and
// Finlayson (Sharp); Li, Luo, Rigg and Hunt (CMCCAT2000); CIE 159 (CAT02).
constexpr Matrix3 bradford{{0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296}};
constexpr Matrix3 sharp{{1.2694, -0.0988, -0.1706, -0.8364, 1.8006, 0.0357, 0.0297, -0.0315, 1.0018}};
constexpr Matrix3 cmccat2000{{0.7982, 0.3389, -0.1371, -0.5918, 1.5512, 0.0406, 0.0008, 0.0239, 0.9753}};
constexpr Matrix3 cat02{{0.7328, 0.4296, -0.1624, -0.7036, 1.6975, 0.0061, 0.0030, 0.0136, 0.9834}};

const Matrix3& coneMatrix(AdaptationMethod method)
{
    switch (method) {
    case AdaptationMethod::Sharp: return sharp;
    case AdaptationMethod::Cmccat2000: return cmccat2000;
    case AdaptationMethod::Cat02: return cat02;
    // Bradford shares the return below with any value outside the enum, so a matrix always comes
    // back.
    case AdaptationMethod::Bradford: break;
    }
    return bradford;
}

}

bool adaptationMethodFromCode(int code, AdaptationMethod& method)
{
    // One range test is enough because the codes run from 2 to 5 without a gap; a refused code
    // leaves method untouched.
    if (code < static_cast<int>(AdaptationMethod::Bradford) || code > static_cast<int>(AdaptationMethod::Cat02))
        return false;
    method = static_cast<AdaptationMethod>(code);
    return true;
}

Matrix3 adaptationMatrix(AdaptationMethod method, const Triple& sourceWhite, const Triple& destinationWhite)
{
    const Matrix3& cone = coneMatrix(method);
    Matrix3 coneInverse;
    if (!cone.inverse(coneInverse))
        return Matrix3::identity();
    const Triple source = cone.apply(sourceWhite);
    const Triple destination = cone.apply(destinationWhite);
    // These gains take the source white exactly to the destination white, so its cone responses
    // must not be zero.
    const Matrix3 gain = Matrix3::diagonal(
        {destination[0] / source[0], destination[1] / source[1], destination[2] / source[2]});
    return coneInverse * gain * cone;
}

}
