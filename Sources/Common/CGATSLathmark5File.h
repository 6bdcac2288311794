#pragma once

#include "CGATSFile.h"

#include <functional>

class CGATSOptionsInfo;

namespace Quvx {
class MeasuredColorValue;
}

// The CGATS dialect of the legacy profiling suite: its writers and the line
// parser that reads its files.
class CGATSLathmark5File : public CGATSFile
{
    Q_OBJECT
public:
    CGATSLathmark5File();

    bool writeTestChart(const QString& path, TestChartInfo& chart) override;
    bool writeMeasurements(const QString& path, TestChartInfo& chart, eIlluminationMode condition) override;
    bool measurementBytes(const QString& path, TestChartInfo& chart, eIlluminationMode condition,
                          QByteArray& bytes) override;
    bool parseSampleLocation(int sampleId, const QString& name, Quvx::PatchLocation& location) override;
    bool parseDataLine(const QString& line, CGATSHeaderInfo& header, Quvx::Patch& patch) override;

    bool writeCGATSHeader(QTextStream& stream, TestChartInfo& chart, int condition);
    bool writeCGATSFieldHeader(QTextStream& stream, TestChartInfo& chart, const CGATSOptionsInfo& options);
    bool writeCGATSFieldData(QTextStream& stream, TestChartInfo& chart, const CGATSOptionsInfo& options,
                             int condition);

    // The instrument name of INSTRUMENTATION for a measuring-device code.
    static QString instrumentName(int device);

    // Lays the current workflow's chart out and hands it back (null without
    // one); the workflow library installs it.
    using LaidOutChartSource = std::function<const TestChartInfo*()>;
    static void setLaidOutChartSource(LaidOutChartSource source);

protected:
    bool convertsReadValues() const override { return false; }
    // The options of this class's measurement files.
    virtual void prepareMeasurementOptions(CGATSOptionsInfo& options) const = 0;

private:
    bool writeAll(QTextStream& stream, TestChartInfo& chart, const CGATSOptionsInfo& options, int condition);
    void writeRecord(QTextStream& stream, const Quvx::Patch& patch, int position, TestChartInfo& chart,
                     const CGATSOptionsInfo& options, int condition);
};
