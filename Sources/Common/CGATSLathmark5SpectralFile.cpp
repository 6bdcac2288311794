/*
 * Sets version 3 for measurement files, leaving the other options at their defaults, and takes a
 * reference's kind from its header.
 */
#include "CGATSLathmark5SpectralFile.h"

#include "CGATSOptionsInfo.h"


void CGATSLathmark5SpectralFile::prepareMeasurementOptions(CGATSOptionsInfo& options) const
{
    options.cgatsVersion = 3;
}

CGATSLoadStatus CGATSLathmark5SpectralFile::loadReference(const QString& path, QList<Quvx::Patch*>& patches)
{
    return readReference(path, patches, true);
}

// The originator names the Swatchel chart of the reference.
void CGATSLathmark5SpectralFile::noteReferenceHeader()
{
    // The last ORIGINATOR line that names a chart wins; without one the kind stays as it was.
    for (const QString& line : qAsConst(headerLines)) {
        if (!line.startsWith(QLatin1String("ORIGINATOR")))
            continue;
        if (line.contains(QLatin1String("Swatchel24")))
            m_fileKind = 2;
        else if (line.contains(QLatin1String("SwatchelSG")))
            m_fileKind = 3;
    }
}
