/*
 * Copies the options field by field, since a QObject has no copy of its own. The copy constructor
 * starts a fresh QObject and hands over to the assignment, so parent and connections are not
 * copied. A new option has to be added to the assignment too.
 */
#include "CGATSOptionsInfo.h"

CGATSOptionsInfo::CGATSOptionsInfo(const CGATSOptionsInfo& other)
    : QObject()
{
    *this = other;
}

CGATSOptionsInfo& CGATSOptionsInfo::operator=(const CGATSOptionsInfo& other)
{
    cgatsVersion = other.cgatsVersion;
    measurementCondition = other.measurementCondition;
    illuminant = other.illuminant;
    observer = other.observer;
    writeSampleID = other.writeSampleID;
    writeSampleName = other.writeSampleName;
    writeSampleNameLocationCode = other.writeSampleNameLocationCode;
    writeXYZ = other.writeXYZ;
    writexyY = other.writexyY;
    writeInkColorValues = other.writeInkColorValues;
    writeLab = other.writeLab;
    writeLch = other.writeLch;
    writeSpectrum = other.writeSpectrum;
    writeDensity = other.writeDensity;
    writeMinusPaper = other.writeMinusPaper;
    usePeriodSeparator = other.usePeriodSeparator;
    use0_1Scale = other.use0_1Scale;
    use380_730Range = other.use380_730Range;
    m0Only = other.m0Only;
    return *this;
}
