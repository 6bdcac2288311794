#pragma once

#include "CGATSPalimorFile.h"

// Own dialect, version 0: targets and spectral measurements.
class CGATSPalimorSpectralFile : public CGATSPalimorFile
{
    Q_OBJECT
public:
    CGATSPalimorSpectralFile() { options.cgatsVersion = 0; }

};
