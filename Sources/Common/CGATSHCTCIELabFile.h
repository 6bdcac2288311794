#pragma once

#include "CGATSIT8CIELabFile.h"

// Reader of HCT scanner-target references.
class CGATSHCTCIELabFile : public CGATSIT8CIELabFile
{
    Q_OBJECT
public:
    CGATSLoadStatus loadReference(const QString& path, QList<Quvx::Patch*>& patches) override;
    bool parseHeader(QTextStream& stream, CGATSHeaderInfo& header) override;
    // Letter and number sample ids, "A01": row 1, column 1.
    bool parseSampleLocation(int sampleId, const QString& name, Quvx::PatchLocation& location) override;
    bool parseDataLine(const QString& line, CGATSHeaderInfo& header, Quvx::Patch& patch) override;
};
