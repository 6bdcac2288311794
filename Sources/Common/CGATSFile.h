#pragma once

#include "CGATSLoadStatus.h"

#include <ColorValueTypes.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringRef>
#include <QVector>

class CGATSHeaderInfo;
class CGATSOptionsInfo;
class QFile;
class QTextStream;
class TestChartInfo;

namespace Quvx {
class ByFirstColorSpace;
class ColorValue;
class MeasuredColorValue;
class Patch;
class PatchLocation;
}

// The patch's first measured colour value, in stored order, that holds a
// value of one of the colour spaces; false when none does.
bool findMeasuredColorValueInSpaces(const Quvx::Patch& patch, const Quvx::ByFirstColorSpace& colorSpaces,
                                    Quvx::MeasuredColorValue*& found);

// The common base of the CGATS dialects: detection of a file's dialect,
// opening for reading and writing, the two loads with their statuses, the
// header and data parsing and the patch layouts shared by the dialects.
class CGATSFile : public QObject
{
    Q_OBJECT
public:
    CGATSFile();
    ~CGATSFile() override;

    // The object of the options' version, owned by the caller; null for a
    // version outside 0 to 7 (-1 counts as 2).
    static CGATSFile* create(CGATSOptionsInfo& options);
    // Detects the version of an existing file and makes its object; null
    // when the file cannot be opened.
    static CGATSFile* openForReading(const QString& path, CGATSOptionsInfo& options);
    // Proves the output file of the options' condition writable; null otherwise.
    static CGATSFile* createForWriting(const QString& path, CGATSOptionsInfo& options);
    static int detectVersion(QFile& file);
    // Whether a first line holds the whole header: the file's line breaks
    // were not recognised.
    static bool isSingleLine(const QString& line);
    // Path of a line-feed copy in the process's private temporary folder, or an
    // empty text; the caller removes it when the load is done.
    static QString normalizeLineEndings(const QString& path);
    static const QMap<int, QString>& conditionSuffixes();
    static bool firstMeasuredValueWith(const Quvx::Patch& patch, const QVector<QuvColorSpace>& colorSpaces,
                                       Quvx::MeasuredColorValue*& out);

    virtual CGATSLoadStatus load(const QString& path, TestChartInfo& chart, CGATSHeaderInfo* header = nullptr);
    virtual CGATSLoadStatus loadPatches(const QString& path, CGATSHeaderInfo& header, QList<Quvx::Patch*>& patches);
    virtual CGATSLoadStatus loadReference(const QString& path, QList<Quvx::Patch*>& patches);
    virtual bool writeTestChart(const QString& path, TestChartInfo& chart) = 0;
    virtual bool writeMeasurements(const QString& path, TestChartInfo& chart, eIlluminationMode condition) = 0;
    // The bytes of the condition's measurement file (named by measurementFileName),
    // for a caller that writes several files at once; false for a dialect
    // that writes no measurements, or when the data cannot be written.
    virtual bool measurementBytes(const QString& path, TestChartInfo& chart, eIlluminationMode condition,
                                  QByteArray& bytes);
    virtual int fileKind() const;
    virtual QString referenceDate() const;
    virtual bool parseHeader(QTextStream& stream, CGATSHeaderInfo& header);
    virtual bool parseData(QTextStream& stream, CGATSHeaderInfo& header, QList<Quvx::Patch*>& patches);
    virtual int readCalibrationStandard(const QStringList& lines) const;
    virtual bool writeCalibrationStandard(QTextStream& stream, int code) const;
    virtual int expectedFieldCount(const CGATSHeaderInfo& header) const;
    virtual bool parseSampleLocation(int sampleId, const QString& name, Quvx::PatchLocation& location) = 0;
    virtual bool parseDataLine(const QString& line, CGATSHeaderInfo& header, Quvx::Patch& patch) = 0;

    // The device value of 3 (RGB), 4 (CMYK) or 5 to 8 numbers; null for any other count.
    static Quvx::ColorValue* deviceColorValue(const QVector<double>& values);

    // Keyword lines of the header.
    static int intKeywordValue(const QStringList& lines, const QString& keyword);
    static QString textKeywordValue(const QStringList& lines, const QString& keyword);
    static QString keywordText(const QStringList& lines, const QString& keyword);
    static int instrumentFromHeader(const QStringList& lines);
    static int namedInstrument(const QStringList& lines);
    static int conditionFromHeader(const QStringList& lines);
    static bool parseDataFormat(const QStringList& lines, CGATSHeaderInfo& header);
    static void parseChartReaderInfo(const QStringList& lines, CGATSHeaderInfo& header);
    static int serialNumberFromHeader(const QStringList& lines);

    static void sortBySampleId(QList<Quvx::Patch*>& patches);
    static void clearLocations(QList<Quvx::Patch*>& patches);
    CGATSLoadStatus layoutByRowLength(const CGATSHeaderInfo& header, TestChartInfo& chart, QList<Quvx::Patch*>& patches);
    CGATSLoadStatus layoutFromLocations(const CGATSHeaderInfo& header, TestChartInfo& chart,
                                       QList<Quvx::Patch*>& patches);
    // Status 3 only when the grid it comes to cannot be the grid of the patches.
    CGATSLoadStatus layoutSequentially(const CGATSHeaderInfo& header, TestChartInfo& chart,
                                       QList<Quvx::Patch*>& patches);

    // Writes a formatted number, with "," for "." when the flag is off.
    static void writeNumberText(QTextStream& stream, const QString& text, bool usePeriod);

    // The calibration conversion of loaded measurements; false when the user
    // cancels (cancelled set) or the spectra cannot be converted.
    bool convertMeasurementCalibration(int& fileStandard, int& targetStandard, QList<Quvx::Patch*>& patches,
                                       bool* cancelled = nullptr);
    static bool convertSpectra(QList<Quvx::Patch*>& patches, int fileStandard, int targetStandard);
    // Gives every spectrum the declared standard, converting none.
    static bool stampSpectra(QList<Quvx::Patch*>& patches, int standard);

    int pageCount = 0;
    int rowCount = 0;
    int columnCount = 0;
    QStringList headerLines;
    bool hasLocations = false;
    bool xyzInPercent = false;
    bool spectralInPercent = false;

protected:
    // The line split of the data parsers: runs of white space, leading empty parts dropped.
    // The parts refer to the line and to m_parts' storage, reused for every line.
    const QVector<QStringRef>& splitDataLine(const QString& line);
    // The data-line groups both dialects read alike; false when a part is missing.
    void readSampleFields(const QVector<QStringRef>& parts, int& next, const CGATSHeaderInfo& header,
                          Quvx::Patch& patch);
    static bool readDeviceValues(const QVector<QStringRef>& parts, int& next, const CGATSHeaderInfo& header,
                                 Quvx::Patch& patch);
    static bool readNumbers(const QVector<QStringRef>& parts, int& next, int count, QVector<double>& values);
    static bool readNumbers(const QVector<QStringRef>& parts, int& next, int count, double* values);
    // The line frame both dialects share: split, field count, sample and device
    // fields, then the measured values of readMeasuredValues as one measured value.
    bool parseMeasuredLine(const QString& line, CGATSHeaderInfo& header, Quvx::Patch& patch, bool fieldCountRequired);
    // XYZ, xyY, L*a*b*, L*C*h and the spectrum of one data line, in field order.
    bool readMeasuredValues(const QVector<QStringRef>& parts, int& next, CGATSHeaderInfo& header,
                            Quvx::MeasuredColorValue& measured);
    bool readSpectrum(const QVector<QStringRef>& parts, int& next, CGATSHeaderInfo& header,
                      Quvx::MeasuredColorValue& measured);
    // Whether L*C*h, XYZ and 400-700 nm spectra are turned into L*a*b* and
    // 380-730 nm (own dialect) or kept as the file states them (legacy suite).
    virtual bool convertsReadValues() const { return true; }
    // numberOfSets data lines after the current stream position; false rewinds the stream.
    bool readDataLines(QTextStream& stream, CGATSHeaderInfo& header, QList<Quvx::Patch*>& patches);
    // The reference reading of the reference readers: open, header, data, at least one patch.
    CGATSLoadStatus readReference(const QString& path, QList<Quvx::Patch*>& patches, bool withWaitCursor);
    // What a reference reader takes from the header before the data is read.
    virtual void noteReferenceHeader() {}
    static CGATSLoadStatus logged(CGATSLoadStatus status, const QString& location, const QString& message);
    // Reads the measured condition from the user when the file names none.
    static int askMeasurementCondition();
    CGATSLoadStatus readPatches(QFile& file, CGATSHeaderInfo& header, QList<Quvx::Patch*>& patches);
    CGATSLoadStatus layoutPatches(const CGATSHeaderInfo& header, TestChartInfo& chart, QList<Quvx::Patch*>& patches);
    void storeInChart(const QString& path, CGATSHeaderInfo& header, TestChartInfo& chart, QList<Quvx::Patch*>& patches);

    int m_fileKind = -1;

private:
    QVector<QStringRef> m_parts;
};
