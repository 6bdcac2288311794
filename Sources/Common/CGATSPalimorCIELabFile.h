#pragma once

#include "CGATSPalimorFile.h"

// Own dialect, version 1: targets, XYZ and L*a*b* measurements.
class CGATSPalimorCIELabFile : public CGATSPalimorFile
{
    Q_OBJECT
public:
    CGATSPalimorCIELabFile() { options.cgatsVersion = 1; }

protected:
    void prepareMeasurementOptions() override
    {
        options.writeXYZ = true;
        options.writeLab = true;
        options.writeSpectrum = false;
        // XYZ with white Y 100, as this dialect has always written it.
        options.use0_1Scale = false;
    }
};
