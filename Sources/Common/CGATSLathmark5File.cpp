/*
 * Writes charts and measurements as CGATS text and parses the location codes of the same dialect.
 * Both writers prepare an options object and then run header, field list and data records through
 * writeAll, in that order, into a byte array that goes to disk only when all three succeeded. The
 * field list and the records test the same option flags in the same order, so a column added to
 * one has to be added to the other. Measurement files get their options from the subclass.
 */
#include "CGATSLathmark5File.h"

#include "CGATSHeaderInfo.h"
#include "CGATSNumbers.h"
#include "CGATSOptionsInfo.h"
#include "CGATSWriting.h"
#include "WholeFile.h"

#include <DeviceModelNames.h>
#include <Exception.h>
#include <LabColorValue.h>
#include <LchColorValue.h>
#include <Logger.h>
#include <MeasuredColorValue.h>
#include <Patch.h>
#include <SpectralColorValue.h>
#include <TestChartInfo.h>
#include <XYZColorValue.h>
#include <YxyColorValue.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace CGATSLathmark5FileState {
// One callback for the whole process. Until it is installed it is empty, and writeTestChart then
// works without a laid-out chart.
CGATSLathmark5File::LaidOutChartSource laidOutChart;
}

void CGATSLathmark5File::setLaidOutChartSource(LaidOutChartSource source)
{
    CGATSLathmark5FileState::laidOutChart = std::move(source);
}

using namespace CGATSWriting;

namespace {
// The text has to be a string literal, because it is joined to the format at compile time. The
// exception is thrown as a pointer, so a handler has to catch Exception*.
#define FAIL_STEP(text) throw new Exception(QStringLiteral("%1 -> " text).arg(LOG_LOCATION))

// A null measurement counts as having no value, so writeRecord can pass on its pointer without a
// check of its own.
bool measuredValueOf(Quvx::MeasuredColorValue* measured, QuvColorSpace space, Quvx::ColorValue*& out)
{
    return measured && measured->color().colorValue(space, out);
}
}

CGATSLathmark5File::CGATSLathmark5File()
{
    xyzInPercent = false;
}

QString CGATSLathmark5File::instrumentName(int device)
{
    // Codes 5 to 8 share one name. An unlisted code still gives a text, so the header can be
    // written for any device.
    switch (device) {
    case 0:
        return QStringLiteral("pellax");
    case 1:
        return deviceModelNamesForKind(eWorkflowType::Unknown).value(1);
    case 2:
        return QStringLiteral("Pellax Gantrel");
    case 5:
    case 6:
    case 7:
    case 8:
        return QStringLiteral("Pellax Ostrel");
    default:
        return QStringLiteral("Unknown");
    }
}

bool CGATSLathmark5File::writeMeasurements(const QString& path, TestChartInfo& chart, eIlluminationMode condition)
{
    QByteArray bytes;
    // Because of the &&, a failed conversion never touches the file on disk. The target name is
    // built from both path and condition.
    return measurementBytes(path, chart, condition, bytes) && WholeFile::write(measurementFileName(path, condition), bytes);
}

bool CGATSLathmark5File::measurementBytes(const QString&, TestChartInfo& chart, eIlluminationMode condition,
                                          QByteArray& bytes)
{
    // Cleared before the first return, so an empty chart leaves no old content behind. After a
    // later failure the array may hold part of a file, so the caller has to go by the result.
    bytes.clear();
    if (chart.patchCount() == 0)
        return false;
    CGATSOptionsInfo options;
    prepareMeasurementOptions(options);
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    const bool written = writeAll(stream, chart, options, condition);
    stream.flush();
    return written;
}

// The current workflow's measurement model lays its chart out first; the
// first patch of that chart decides whether sample names are written.
bool CGATSLathmark5File::writeTestChart(const QString& path, TestChartInfo& chart)
{
    CGATSOptionsInfo options;
    options.cgatsVersion = 3;
    const TestChartInfo* laidOut = CGATSLathmark5FileState::laidOutChart ? CGATSLathmark5FileState::laidOutChart()
                                                                          : nullptr;
    // Without a laid-out chart, or with an empty one, both flags keep the defaults of
    // CGATSOptionsInfo.
    if (laidOut && laidOut->patchCount() > 0)
        options.writeSampleName = options.writeSampleNameLocationCode = isLocated(laidOut->patchesRef().first());
    // With the spectrum on, writeRecord would fail at the first patch that has no measured
    // spectrum.
    options.writeSpectrum = false;
    QByteArray bytes;
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    const bool written = writeAll(stream, chart, options, -1);
    // The stream is still alive when bytes is written below, so its buffer has to be emptied first
    // or the end of the file could be missing.
    stream.flush();
    return written && WholeFile::write(path, bytes);
}

bool CGATSLathmark5File::writeAll(QTextStream& stream, TestChartInfo& chart, const CGATSOptionsInfo& options,
                                  int condition)
{
    return writeCGATSHeader(stream, chart, condition) && writeCGATSFieldHeader(stream, chart, options)
        && writeCGATSFieldData(stream, chart, options, condition);
}

bool CGATSLathmark5File::writeCGATSHeader(QTextStream& stream, TestChartInfo& chart, int condition)
{
    // Indexed by the condition: 0 gives Filter=no, 1 Filter=D50 and 2 Filter=UVcut, so the order
    // is tied to the values of eIlluminationMode.
    static const QStringList filters{QStringLiteral("no"), QStringLiteral("D50"), QStringLiteral("UVcut")};
    const QDateTime now = QDateTime::currentDateTime();
    stream << "LGOROWLENGTH\t" << chart.numberOfRows() << "\n";
    stream << "CREATED\t\"" << now.toString(QStringLiteral("MM/dd/yyyy")) << "\t#Time:\t"
           << now.toString(QStringLiteral("HH:mm:ss")) << "\"\n";
    // Left out for a single page; the layout rules take a strip count of 0 as one page.
    if (chart.pageCount() > 1)
        stream << "NumberOfStrips\t" << chart.pageCount() << "\n";
    writeQuoted(stream, "INSTRUMENTATION",
                instrumentName(chart.measurementDevice()) + QStringLiteral(" ; Serial number ")
                    + QString::number(chart.measurementDeviceSerialNumber()));
    // A condition of -1 marks a test chart, which has no measurement source. Any other value
    // outside 0 to 2 writes the keyword with an empty text, and the range check keeps filters.at()
    // within its list.
    if (condition != -1) {
        const bool known = condition >= 0 && condition <= 2;
        writeQuoted(stream, "MEASUREMENT_SOURCE",
                    known ? QStringLiteral("Illumination=D50\tObserverAngle=2\u00b0\tWhiteBase=Abs\tFilter=")
                                + filters.at(condition)
                          : QString());
    }
    writeQuoted(stream, "ILLUMINATION_NAME", QStringLiteral("D50"));
    writeQuoted(stream, "OBSERVER_ANGLE", QStringLiteral("2"));
    writeQuoted(stream, "KEYWORD", QStringLiteral("SampleID"));
    // The first() below needs a patch. The lines above are already in the stream at this point, so
    // a caller has to discard its buffer on false.
    if (chart.patchCount() == 0)
        return false;
    if (isLocated(chart.patchesRef().first()))
        writeQuoted(stream, "KEYWORD", QStringLiteral("SAMPLE_NAME"));
    return true;
}

bool CGATSLathmark5File::writeCGATSFieldHeader(QTextStream& stream, TestChartInfo& chart,
                                               const CGATSOptionsInfo& options)
{
    // The lambda returns nothing, so a failure leaves it only as an exception: an Exception
    // pointer with a message, or a plain false without one.
    return runWritingStep(
        [&] {
            if (chart.patchCount() == 0)
                FAIL_STEP("Error: getTestChartPatches() <= 0 in writeCGATSFieldHeader()");
            QStringList names;
            if (options.writeSampleID)
                names << QStringLiteral("SampleID");
            if (options.writeSampleName)
                names << QStringLiteral("SAMPLE_NAME");
            if (options.writeInkColorValues) {
                // The first patch decides the ink columns for the whole file, by the number of its
                // target's coordinates. The records write as many values as each patch's own
                // target has, so all patches need the same number of channels to stay under these
                // names.
                Quvx::ColorValue* target = nullptr;
                const QStringList device = chart.patchesRef().first().targetColor(target)
                    ? deviceFieldNames(target->coordinates().size())
                    : QStringList();
                if (device.isEmpty())
                    throw false;
                names << device;
            }
            if (options.writeLab)
                names << QStringLiteral("LAB_L") << QStringLiteral("LAB_A") << QStringLiteral("LAB_B");
            if (options.writeSpectrum) {
                // Both ends are included, which gives 36 names. writeRecord writes each coordinate
                // of the measured spectrum, so the spectrum needs 36 values to match.
                for (int nm = 380; nm <= 730; nm += 10)
                    names << QStringLiteral("nm%1").arg(nm);
            }
            writeFieldList(stream, names);
        },
        LOG_LOCATION, QStringLiteral("Unknown error in CGATSLathmark5File::writeCGATSFieldHeader("));
}

bool CGATSLathmark5File::writeCGATSFieldData(QTextStream& stream, TestChartInfo& chart,
                                             const CGATSOptionsInfo& options, int condition)
{
    return runWritingStep(
        [&] {
            const Quvx::PatchList_t& patches = chart.patchesRef();
            if (patches.isEmpty())
                FAIL_STEP("Error: getTestChartPatches() <= 0 in writeCGATSFieldData()");
            // No line break follows BEGIN_DATA, because each record and END_DATA bring their own
            // in front. This way no blank line appears between them.
            stream << "NUMBER_OF_SETS\t" << patches.size() << "\nBEGIN_DATA";
            for (int k = 0; k < patches.size(); ++k) {
                stream << '\n';
                writeRecord(stream, patches.at(k), k + 1, chart, options, condition);
            }
            stream << "\nEND_DATA\n";
        },
        LOG_LOCATION, QStringLiteral("Unknown error in writeCGATSFieldData("));
}

void CGATSLathmark5File::writeRecord(QTextStream& stream, const Quvx::Patch& patch, int position,
                                     TestChartInfo& chart, const CGATSOptionsInfo& options, int condition)
{
    // A patch without a positive id gets its place in the list: the third patch with id 0 is
    // written as 3.
    if (options.writeSampleID)
        stream << (patch.location.sampleId > 0 ? patch.location.sampleId : position) << '\t';
    if (options.writeSampleName) {
        // A location code needs a located patch and a known column count. In other cases
        // sampleNameOrDash fills the field, so the fields after it keep their columns.
        const bool useCode = isLocated(patch) && chart.numberOfColumns() >= 1;
        stream << (useCode ? locationCode(patch.location.column, patch.location.row, chart.numberOfColumns())
                           : sampleNameOrDash(patch))
               << '\t';
    }
    if (options.writeInkColorValues) {
        Quvx::ColorValue* target = nullptr;
        // A missing target ends the whole data block; leaving the values out would shift the rest
        // of the line.
        if (!patch.targetColor(target))
            throw false;
        for (double value : target->coordinates())
            stream << fixed(value, 2) << '\t';
    }
    // Stays null when there is no measurement. The result of the call is not checked here, because
    // the lack matters only if L*a*b* or the spectrum is asked for below.
    Quvx::MeasuredColorValue* measured = nullptr;
    patch.measuredColor(eIlluminationMode(condition), measured);
    if (options.writeLab) {
        Quvx::ColorValue* value = nullptr;
        Quvx::LabColorValue lab;
        // A stored L*a*b* value is written as it is. Otherwise it is computed from the spectrum
        // for D50 and 2 degrees, the same conditions that writeCGATSHeader states as
        // ILLUMINATION_NAME and OBSERVER_ANGLE.
        if (measuredValueOf(measured, kQuvColorSpace_Lab, value)) {
            lab = *static_cast<Quvx::LabColorValue*>(value);
        } else if (measuredValueOf(measured, kQuvColorSpace_Spectral, value)) {
            if (!static_cast<Quvx::SpectralColorValue*>(value)->convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
                FAIL_STEP("writeCGATSFieldData() : error converting to Lab");
        } else {
            FAIL_STEP("writeCGATSFieldData() : did not find spectrals or labs.");
        }
        for (double v : lab.coordinates())
            stream << fixed(v, 2) << '\t';
    }
    if (options.writeSpectrum) {
        Quvx::ColorValue* value = nullptr;
        // Unlike L*a*b*, a spectrum cannot be derived from another stored value, so its absence is
        // an error.
        if (!measuredValueOf(measured, kQuvColorSpace_Spectral, value))
            FAIL_STEP("writeCGATSFieldData() : did not find spectral measured color.");
        for (double v : value->coordinates())
            stream << spectralText(v) << '\t';
    }
}

bool CGATSLathmark5File::parseDataLine(const QString& line, CGATSHeaderInfo& header, Quvx::Patch& patch)
{
    return parseMeasuredLine(line, header, patch, true);
}

// Reads a location code: an optional cycle number, a capital letter for the column, then the row.
// "B12" gives column 2, row 12; "2A5" gives column 27, row 5. On false, neither the location nor
// the counts have changed.
bool CGATSLathmark5File::parseSampleLocation(int sampleId, const QString& name, Quvx::PatchLocation& location)
{
    static const QRegularExpression capital(QStringLiteral("[A-Z]"));
    if (name.size() < 2)
        return false;
    const int at = name.indexOf(capital);
    if (at < 0)
        return false;
    qint64 offset = 0;
    bool ok = true;
    if (at > 0) {
        const int cycle = name.leftRef(at).toInt(&ok);
        if (!ok)
            return false;
        // Each cycle adds 26 columns, and cycles 0 and 1 both mean the first 26: "3B1" is 52 + 2 =
        // column 54. The 64-bit product keeps a huge cycle number from overflowing.
        offset = cycle == 0 ? 0 : 26 * (qint64(cycle) - 1);
    }
    const QChar letter = name.at(at);
    // A second occurrence of the same letter ends the row number, so "C4C9" gives row 4. Without
    // one, the rest of the name has to be a number.
    const int end = name.indexOf(letter, at + 1);
    const int row = name.midRef(at + 1, end < 0 ? -1 : end - at - 1).toInt(&ok);
    if (!ok)
        return false;
    // A cycle number from the file may be any int: a column beyond an int is no location.
    const std::optional<int> column = CGATSNumbers::narrowed(letter.unicode() - 'A' + 1 + offset);
    if (!column)
        return false;
    // The code knows no pages. Rows and columns count through the whole chart, and
    // layoutFromLocations can split them into pages later.
    location.page = 1;
    location.row = row;
    location.column = *column;
    location.sampleId = sampleId;
    // The counts keep the largest row and column seen so far; startGrid builds the chart's grid
    // from them.
    rowCount = qMax(rowCount, location.row);
    columnCount = qMax(columnCount, location.column);
    return true;
}
