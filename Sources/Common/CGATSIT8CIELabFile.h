#pragma once

#include "CGATSFile.h"

// Reader of IT8.7/1 and IT8.7/2 scanner-target references: recognises the
// target, keeps the reference's date and reads each patch's L*a*b*.
class CGATSIT8CIELabFile : public CGATSFile
{
    Q_OBJECT
public:
    CGATSIT8CIELabFile() = default;

    CGATSLoadStatus loadReference(const QString& path, QList<Quvx::Patch*>& patches) override;
    bool writeTestChart(const QString&, TestChartInfo&) override { return false; }
    bool writeMeasurements(const QString&, TestChartInfo&, eIlluminationMode) override { return false; }
    int fileKind() const override { return m_fileKind; }
    QString referenceDate() const override { return dateText; }
    bool parseHeader(QTextStream& stream, CGATSHeaderInfo& header) override;
    bool parseData(QTextStream& stream, CGATSHeaderInfo& header, QList<Quvx::Patch*>& patches) override;
    int expectedFieldCount(const CGATSHeaderInfo& header) const override;
    bool parseSampleLocation(int, const QString&, Quvx::PatchLocation&) override { return false; }
    bool parseDataLine(const QString& line, CGATSHeaderInfo& header, Quvx::Patch& patch) override;

    QString dateText;

protected:
    // L*a*b* after the sample id, the sample name and XYZ, as one measured value.
    static void addLab(const QVector<QStringRef>& parts, const CGATSHeaderInfo& header, Quvx::Patch& patch);
};
