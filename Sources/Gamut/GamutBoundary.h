#pragma once

#include "Patch.h"

#include <QList>
#include <QString>

namespace GamutBoundary {

// Extracts the 3-D gamut boundary of the profile at the path through the
// engine: vertices as float triples a*, b*, L* and faces as index triples, in
// arrays the caller owns (delete[]). Engine errors raise Exception; the
// out-parameters are then left null / -1.
void extractFromProfile(const QString& profilePath, float*& vertices, int*& faces, int& vertexCount,
                        int& faceCount);

// The measured colours of the patches under condition M2 in the default
// L*a*b*, as float triples a*, b*, L* in a new array the caller owns
// (delete[]). Null when a patch has no such colour or it does not convert.
float* measuredPoints(const QList<Quvx::Patch>& patches);

}
