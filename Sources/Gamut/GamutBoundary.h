#pragma once

#include <QString>

namespace GamutBoundary {

// Extracts the 3-D gamut boundary of the profile at the path through the
// engine: vertices as float triples a*, b*, L* and faces as index triples, in
// arrays the caller owns (delete[]). Engine errors raise Exception; the
// out-parameters are then left null / -1.
void extractFromProfile(const QString& profilePath, float*& vertices, int*& faces, int& vertexCount,
                        int& faceCount);

}
