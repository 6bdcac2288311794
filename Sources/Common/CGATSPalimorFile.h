#pragma once

#include "CGATSFile.h"
#include "CGATSOptionsInfo.h"

#include <functional>

namespace Quvx {
class ColorValue;
class LabColorValue;
class MeasuredColorValue;
}

// The program's own CGATS.17 dialect: writers of whole charts and of one
// measurement condition, and the line parser that reads such files back.
class CGATSPalimorFile : public CGATSFile
{
    Q_OBJECT
public:
    CGATSPalimorFile();

    bool writeTestChart(const QString& path, TestChartInfo& chart) override;
    bool writeMeasurements(const QString& path, TestChartInfo& chart, eIlluminationMode condition) override;
    bool measurementBytes(const QString& path, TestChartInfo& chart, eIlluminationMode condition,
                          QByteArray& bytes) override;
    int fileKind() const override { return 0; }
    bool parseSampleLocation(int sampleId, const QString& name, Quvx::PatchLocation& location) override;
    bool parseDataLine(const QString& line, CGATSHeaderInfo& header, Quvx::Patch& patch) override;
    virtual QString illuminantName(int illuminant) const;

    bool writeCGATSHeader(QTextStream& stream, const QString& descriptor, TestChartInfo& chart, int condition);
    bool writeCGATSFieldHeader(QTextStream& stream, TestChartInfo& chart, const CGATSOptionsInfo& options);
    bool writeCGATSFieldData(QTextStream& stream, TestChartInfo& chart, const CGATSOptionsInfo& options,
                             int condition);

    CGATSOptionsInfo options;

    // The control-wedge type of the printer-QA reference settings, which
    // orders the records of the Japan Color wedges; the main window installs
    // it with its reference settings model (none: every wedge in patch order).
    using ControlWedgeTypeSource = std::function<int()>;
    static void setControlWedgeTypeSource(ControlWedgeTypeSource source);

protected:
    bool convertsReadValues() const override { return true; }
    // The option changes of this class before a measurement file is written.
    virtual void prepareMeasurementOptions() {}

private:
    void writeColorimetryHeader(QTextStream& stream);
    void writeDensityHeader(QTextStream& stream);
    void writeExtraInks(QTextStream& stream, TestChartInfo& chart);
    QStringList fieldNames(const Quvx::Patch& first, const CGATSOptionsInfo& options, bool& ok) const;
    void writeRecord(QTextStream& stream, const Quvx::Patch& patch, int sampleId, TestChartInfo& chart,
                     const CGATSOptionsInfo& options, int condition, const Quvx::Patch* paper);
    void writeColorimetry(QTextStream& stream, Quvx::MeasuredColorValue* measured, const CGATSOptionsInfo& options);
    void writeSpectrum(QTextStream& stream, Quvx::MeasuredColorValue* measured, const CGATSOptionsInfo& options);
    void writeDensity(QTextStream& stream, const Quvx::Patch& patch, const Quvx::Patch* paper,
                      const CGATSOptionsInfo& options, int condition);
};
