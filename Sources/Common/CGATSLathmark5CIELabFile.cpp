/*
 * Selects the columns for this dialect's measurement files: sample name and L*a*b*, without XYZ or
 * spectrum.
 */
#include "CGATSLathmark5CIELabFile.h"

#include "CGATSOptionsInfo.h"

void CGATSLathmark5CIELabFile::prepareMeasurementOptions(CGATSOptionsInfo& options) const
{
    options.cgatsVersion = 4;
    options.writeSampleName = true;
    options.writeSampleNameLocationCode = true;
    options.writeXYZ = false;
    options.writeLab = true;
    options.writeSpectrum = false;
}
