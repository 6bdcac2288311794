#pragma once

#include "CGATSPalimorCIELabFile.h"

// Own dialect, version 7: the Japan Color export, L*a*b* without XYZ.
class CGATSPalimorJapanColorCIELabFile : public CGATSPalimorCIELabFile
{
    Q_OBJECT
public:
    CGATSPalimorJapanColorCIELabFile() { options.cgatsVersion = 7; }

protected:
    void prepareMeasurementOptions() override
    {
        options.writeXYZ = false;
        options.writeLab = true;
        options.writeSpectrum = false;
    }
};
