#pragma once

#include "CGATSLathmark5File.h"

// Legacy suite dialect, version 3: measurements with the spectrum; also the
// reader of the Swatchel scanner references.
class CGATSLathmark5SpectralFile : public CGATSLathmark5File
{
    Q_OBJECT
public:
    CGATSLathmark5SpectralFile() { m_fileKind = 1; }

    // 1, or 2 and 3 after a reference of the 24-patch and SG Swatchel charts.
    int fileKind() const override { return m_fileKind; }
    CGATSLoadStatus loadReference(const QString& path, QList<Quvx::Patch*>& patches) override;

protected:
    void noteReferenceHeader() override;
    void prepareMeasurementOptions(CGATSOptionsInfo& options) const override;
};
