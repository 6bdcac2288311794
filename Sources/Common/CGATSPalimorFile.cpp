/*
 * Builds the text of a CGATS.17 file for a chart and reads sample names back into page, row and
 * column. Writing goes through header, field list and one line per patch, all into a byte array
 * that is passed on for saving only when the field list and the data both report success. The
 * options member steers all stages: fieldNames and writeRecord test the same flags in the same
 * order, and names and values line up only while the two agree. Measurement output first lets a
 * subclass adjust the options, chart output switches the measured columns off. The source of the
 * wedge type is shared by all objects and decides the record order.
 */
#include "CGATSPalimorFile.h"

#include "CGATSHeaderInfo.h"
#include "CGATSNumbers.h"
#include "CGATSWriting.h"
#include "JapanColorWedges.h"
#include "WholeFile.h"

#include <DensityColorValue.h>
#include <DeviceModelNames.h>
#include <Exception.h>
#include <LabColorValue.h>
#include <LchColorValue.h>
#include <Logger.h>
#include <MeasuredColorValue.h>
#include <OptionNames.h>
#include <PalimorSettings.h>
#include <Patch.h>
#include <SpectralColorValue.h>
#include <TestChartInfo.h>
#include <XYZColorValue.h>
#include <YxyColorValue.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace CGATSWriting;

namespace {
// The text has to be a string literal, because it is joined to the prefix at compile time. What is
// thrown is a pointer to a heap object, so a handler must catch Exception* and not a reference.
#define FAIL_STEP(text) throw new Exception(QStringLiteral("%1 -> " text).arg(LOG_LOCATION))

const QVector<QuvColorSpace> spectralOnly{kQuvColorSpace_Spectral};

// A null measurement gives false and leaves out as it was. Callers therefore start with a null
// pointer and may test it later, as writeColorimetry does.
bool firstValueOf(Quvx::MeasuredColorValue* measured, QuvColorSpace space, Quvx::ColorValue*& out)
{
    return measured && measured->color().colorValue(space, out);
}

// Measurements keep the chart's devices that state their filter: the second
// generation hand-held and scanning table and the chart readers.
bool deviceWritesFilter(int device)
{
    return device == 1 || device == 3 || (device >= 5 && device <= 8);
}

// The round trip keeps text from outside this file, such as ink names and the density type, within
// Latin-1 before it goes into the header.
QString latin1Only(const QString& text)
{
    return QString::fromLatin1(text.toLatin1());
}

QString densityType()
{
    return PalimorSettings::instance()->selectedDensityType();
}

// Factor from the converted tristimulus values (white Y 100) to the output scale.
double tristimulusScale(const CGATSOptionsInfo& options)
{
    // With the 0 to 1 scale a Y of 50 is written as 0.5, otherwise as 50. Spectra go the other
    // way: writeSpectrum holds fractions and multiplies by 100 when this option is off.
    return options.use0_1Scale ? 0.01 : 1.0;
}
}

CGATSPalimorFile::CGATSPalimorFile()
{
    xyzInPercent = false;
    spectralInPercent = false;
}

QString CGATSPalimorFile::illuminantName(int illuminant) const
{
    // The position in the list is the illuminant number, so the default 1 gives D50.
    // writeColorimetry casts the same number to QuvIlluminantType, so the order here must follow
    // that enum.
    static const QStringList names{"Custom", "D50", "D55", "D65", "D75", "Daylight", "Tungsten",
                                   "A",      "StudioTungsten", "E", "F1", "F2", "F3", "F7", "F8", "F9",
                                   "F10",    "F11", "F12"};
    // A number outside the list gives a null string instead of an index failure.
    return illuminant >= 0 && illuminant < names.size() ? names.at(illuminant) : QString();
}

// The text is complete in memory before the file is touched, so a failed conversion does not reach
// the write. The target name comes from path and condition together, which lets one path serve
// several conditions.
bool CGATSPalimorFile::writeMeasurements(const QString& path, TestChartInfo& chart, eIlluminationMode condition)
{
    QByteArray bytes;
    return measurementBytes(path, chart, condition, bytes) && WholeFile::write(measurementFileName(path, condition), bytes);
}

bool CGATSPalimorFile::measurementBytes(const QString& path, TestChartInfo& chart, eIlluminationMode condition,
                                        QByteArray& bytes)
{
    // Cleared before the first check, so a chart without patches leaves no bytes of an earlier
    // call. After a later failure the bytes may hold a partial text, and only the return value
    // tells whether they can be used.
    bytes.clear();
    if (chart.patchCount() == 0)
        return false;
    const QString descriptor = QFileInfo(path).completeBaseName();
    // Must run before the header, which already reads the options for its colorimetry and density
    // lines. The changes stay in the member after the call.
    prepareMeasurementOptions();
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    writeCGATSHeader(stream, descriptor, chart, condition);
    const bool written = writeCGATSFieldHeader(stream, chart, options)
        && writeCGATSFieldData(stream, chart, options, condition);
    stream.flush();
    return written;
}

bool CGATSPalimorFile::writeTestChart(const QString& path, TestChartInfo& chart)
{
    // A chart file carries targets only. The flags are cleared in the member itself, so they stay
    // off for later calls on this object unless something sets them again; sample and ink columns
    // keep the caller's choice.
    options.writeXYZ = options.writexyY = options.writeLab = options.writeLch = false;
    options.writeSpectrum = options.writeDensity = options.writeMinusPaper = false;
    QByteArray bytes;
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    // Condition -1 stands for no single measurement condition, and the header then has no
    // MEASUREMENT_SOURCE line.
    writeCGATSHeader(stream, QFileInfo(path).completeBaseName(), chart, -1);
    const bool written = writeCGATSFieldHeader(stream, chart, options)
        && writeCGATSFieldData(stream, chart, options, -1);
    // WholeFile::write reads bytes while the stream is still alive, so text left in the stream's
    // buffer would be missing from the file without this flush.
    stream.flush();
    return written && WholeFile::write(path, bytes);
}

// Reads the options member, while the field list and the data take theirs as a parameter. Both
// callers pass the member on, which keeps the header in step with the columns.
bool CGATSPalimorFile::writeCGATSHeader(QTextStream& stream, const QString& descriptor, TestChartInfo& chart,
                                        int condition)
{
    static const QStringList sources{QStringLiteral("MeasurementCondition=M0\tFilter=no"),
                                     QStringLiteral("MeasurementCondition=M1\tFilter=D50"),
                                     QStringLiteral("MeasurementCondition=M2\tFilter=UVcut")};
    static const QStringList filters{QStringLiteral("no"), QStringLiteral("D50"), QStringLiteral("UV")};
    // Guards the index into both lists. A condition outside 0 to 2 is passed on as an empty text.
    const bool known = condition >= 0 && condition <= 2;
    stream << "CGATS.17\n\n";
    writeQuoted(stream, "ORIGINATOR", QStringLiteral("Palimor - Quorvane, Inc."));
    writeQuoted(stream, "INSTRUMENTATION",
                deviceModelNames().value(chart.measurementDevice()) + QStringLiteral(" ; Serial number ")
                    + QString::number(chart.measurementDeviceSerialNumber()));
    writeQuoted(stream, "DESCRIPTOR", descriptor);
    if (condition != -1)
        writeQuoted(stream, "MEASUREMENT_SOURCE", known ? sources.at(condition) : QString());
    writeColorimetryHeader(stream);
    if (deviceWritesFilter(chart.measurementDevice()))
        writeQuoted(stream, "FILTER", known ? filters.at(condition) : QString());
    writeDensityHeader(stream);
    // A calibration that cannot be expressed is logged and the header goes on, so it does not stop
    // the export.
    if (!writeCalibrationStandard(stream, chart.measurementCalibration))
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unsupported calibration %1 not written to CGATS output file.")
                                                   .arg(chart.measurementCalibration));
    // Local time, without an offset from UTC in the text.
    stream << "CREATED\t\t\"" << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) << "\"\n";
    writeExtraInks(stream, chart);
    return true;
}

void CGATSPalimorFile::writeColorimetryHeader(QTextStream& stream)
{
    // Illuminant and observer are stated for L*a*b* and LCh output only. Observer 0 is written as
    // 2 degrees, any other value as 10.
    if (!options.writeLab && !options.writeLch)
        return;
    const QString observer = options.observer == 0 ? QStringLiteral("2") : QStringLiteral("10");
    writeQuoted(stream, "ILLUMINATION_NAME", illuminantName(options.illuminant));
    writeQuoted(stream, "OBSERVER_ANGLE", observer);
    stream << "WEIGHTING_FUNCTION\t\"ILLUMINANT,\t" << illuminantName(options.illuminant) << "\"\n";
    stream << "WEIGHTING_FUNCTION\t\"OBSERVER,\t" << observer << " degree\"\n";
}

void CGATSPalimorFile::writeDensityHeader(QTextStream& stream)
{
    if (!options.writeDensity)
        return;
    writeQuoted(stream, "DENSITY_FILTER_STANDARD", latin1Only(densityType()));
    writeQuoted(stream, "DENSITY_WHITE_REFERENCE",
                options.writeMinusPaper ? QStringLiteral("Relative white") : QStringLiteral("Absolute white"));
}

void CGATSPalimorFile::writeExtraInks(QTextStream& stream, TestChartInfo& chart)
{
    const int space = chart.colorSpace;
    // Spaces 2 to 5 have one extra ink fewer than their number: space 4 writes PLUS_1_COLOR to
    // PLUS_3_COLOR. For other spaces nothing is written, not even the closing blank line.
    if (space < 2 || space > 5)
        return;
    for (int n = 1; n <= space - 1; ++n)
        stream << "PLUS_" << n << "_COLOR\t" << latin1Only(TestChartInfo::plusNColorToString(chart.plusNColor(n))) << "\n";
    stream << "\n";
}

// The order of the names is the order in which writeRecord puts the values, so a new column needs
// a place in both. ok turns false when ink columns are wanted but the first patch has no target or
// no names exist for its number of coordinates.
QStringList CGATSPalimorFile::fieldNames(const Quvx::Patch& first, const CGATSOptionsInfo& options, bool& ok) const
{
    QStringList names;
    ok = true;
    if (options.writeSampleID)
        names << QStringLiteral("SAMPLE_ID");
    if (options.writeSampleName)
        names << QStringLiteral("SAMPLE_NAME");
    if (options.writeInkColorValues) {
        Quvx::ColorValue* target = nullptr;
        // The first patch alone decides the ink columns, so the other patches need targets with
        // the same number of coordinates for their values to fit.
        const QStringList device = first.targetColor(target) ? deviceFieldNames(target->coordinates().size()) : QStringList();
        ok = !device.isEmpty();
        names << device;
    }
    if (options.writeXYZ)
        names << QStringLiteral("XYZ_X") << QStringLiteral("XYZ_Y") << QStringLiteral("XYZ_Z");
    if (options.writexyY)
        names << QStringLiteral("XYY_X") << QStringLiteral("XYY_Y") << QStringLiteral("XYY_CAPY");
    if (options.writeLab)
        names << QStringLiteral("LAB_L") << QStringLiteral("LAB_A") << QStringLiteral("LAB_B");
    if (options.writeLch) {
        // Lightness is shared between L*a*b* and LCh and gets one column. writeColorimetry makes
        // the same test before it writes the value.
        if (!options.writeLab)
            names << QStringLiteral("LAB_L");
        names << QStringLiteral("LAB_C") << QStringLiteral("LAB_H");
    }
    if (options.writeSpectrum) {
        // 380 to 730 in steps of 10 gives 36 columns, 400 to 700 gives 31. writeSpectrum has to
        // deliver as many values.
        const int first = options.use380_730Range ? 380 : 400;
        const int last = options.use380_730Range ? 730 : 700;
        for (int nm = first; nm <= last; nm += 10)
            names << QStringLiteral("SPECTRAL_NM%1").arg(nm);
    }
    if (options.writeDensity) {
        const QString type = densityType();
        // One column for these two types, four for the rest. writeDensity decides between one and
        // four values by the status number instead of this text, so both tests have to agree for
        // each density type.
        if (type.contains(QLatin1String("Type 1")))
            names << QStringLiteral("D_TYPE_1");
        else if (type.contains(QLatin1String("Type 2")))
            names << QStringLiteral("D_TYPE_2");
        else
            names << QStringLiteral("D_VIS") << QStringLiteral("D_RED") << QStringLiteral("D_GREEN") << QStringLiteral("D_BLUE");
    }
    return names;
}

bool CGATSPalimorFile::writeCGATSFieldHeader(QTextStream& stream, TestChartInfo& chart,
                                             const CGATSOptionsInfo& options)
{
    return runWritingStep(
        [&] {
            const Quvx::PatchList_t& patches = chart.patchesRef();
            if (patches.isEmpty())
                FAIL_STEP("Error: getTestChartPatches() <= 0 in writeCGATSFieldHeader()");
            bool ok = false;
            const QStringList names = fieldNames(patches.first(), options, ok);
            // Fails the step without a message of its own, unlike FAIL_STEP. The code in this
            // lambda can thus leave with a bool or with an Exception pointer.
            if (!ok)
                throw false;
            writeFieldList(stream, names);
        },
        LOG_LOCATION, QStringLiteral("Unknown error in CGATSPalimorFile::writeCGATSFieldHeader()"));
}

namespace CGATSPalimorOrder {

// One source for the whole program, not one per object. It is asked again for each file, so a
// changed setting takes effect with the next export.
CGATSPalimorFile::ControlWedgeTypeSource controlWedgeType;

// The records in writing order. The Japan Color strips (wedge types 11 and
// 12) and the proof wedge on the scanning table (14) are written in the
// instrument's measuring order, the proof wedge on the chart reader (15)
// without its empty positions; every other chart in patch order. Empty when
// a position has no patch in the tables or in the chart.
bool recordOrder(const Quvx::PatchList_t& patches, QList<const Quvx::Patch*>& order)
{
    // Without a source the type is -1, which matches none of the wedges below and leaves the chart
    // in patch order.
    const int wedgeType = controlWedgeType ? controlWedgeType() : -1;
    order.clear();
    order.reserve(patches.size());
    for (int k = 0; k < patches.size(); ++k) {
        // Patch numbers count from 1 while k counts from 0: in patch order k = 0 gives number 1
        // and so patches.at(0). The blank positions are also counted from 1, hence the k + 1
        // there.
        int number = k + 1;
        if (wedgeType == 11 || wedgeType == 12)
            number = japanColorStripPatchIndex(k);
        else if (wedgeType == JapanColorWedges::ProofTableWedge)
            number = japanColorProofPatchIndex(k);
        else if (wedgeType == JapanColorWedges::ProofChartReaderWedge && japanColorProofBlankPositions.contains(k + 1))
            continue;
        // A chart shorter than the wedge's table has no patch for the number.
        if (number < 1 || number > patches.size())
            return false;
        // The pointers refer into the chart's own list and hold only while that list is not
        // changed.
        order.append(&patches.at(number - 1));
    }
    return true;
}

}

void CGATSPalimorFile::setControlWedgeTypeSource(ControlWedgeTypeSource source)
{
    // Passing an empty function brings back plain patch order.
    CGATSPalimorOrder::controlWedgeType = std::move(source);
}

namespace {
bool isPaperWhiteTarget(const Quvx::Patch& patch)
{
    Quvx::ColorValue* target = nullptr;
    if (!patch.targetColor(target))
        return false;
    // No ink is 0 in every channel, but in RGB it is 255 in every channel. The comparison is
    // exact, so a target of 254.9 does not count as paper.
    const double paper = target->colorSpace() == kQuvColorSpace_RGB ? 255.0 : 0.0;
    for (double value : target->coordinates()) {
        if (value != paper)
            return false;
    }
    return true;
}

// The paper white of a chart: the first unprinted patch, else the lightest measured one.
const Quvx::Patch* findWhitePatch(const Quvx::PatchList_t& patches)
{
    // The target decides here, not the measurement: an unprinted patch is taken even if it has no
    // measured value.
    for (const Quvx::Patch& patch : patches) {
        if (isPaperWhiteTarget(patch))
            return &patch;
    }
    const Quvx::Patch* lightest = nullptr;
    // Starts below 0 so that a patch with L* 0 can still be chosen. Among equally light patches
    // the first one stays, and if none converts to L*a*b* the result is null.
    double lightestL = -1.0;
    for (const Quvx::Patch& entry : patches) {
        const Quvx::Patch* patch = &entry;
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::LabColorValue lab;
        if (patch->measuredColors().isEmpty() || !patch->measuredColorByIndex(0, measured)
            || !measured->convertToDefaultLab(lab))
            continue;
        if (lab.coordinates().value(0) > lightestL) {
            lightestL = lab.coordinates().value(0);
            lightest = patch;
        }
    }
    return lightest;
}

// Density is derived from the spectrum, so a patch with only stored L*a*b* values gives false.
// When there is no spectrum for the condition, density keeps the value it came with, which
// writeDensity relies on for its paper values.
bool patchDensity(const Quvx::Patch& patch, int condition, Quvx::DensityColorValue& density)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(eIlluminationMode(condition), measured) || !firstValueOf(measured, kQuvColorSpace_Spectral, value))
        return false;
    return static_cast<Quvx::SpectralColorValue*>(value)->convertTo(density);
}

int densityStatusIndex()
{
    const OptionNameTable& names = densityStatusNames();
    const QString type = densityType();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == type)
            return it.key();
    }
    // A type whose name is not in the table falls back to status 0.
    return 0;
}
}

bool CGATSPalimorFile::writeCGATSFieldData(QTextStream& stream, TestChartInfo& chart,
                                           const CGATSOptionsInfo& options, int condition)
{
    return runWritingStep(
        [&] {
            const Quvx::PatchList_t& patches = chart.patchesRef();
            if (patches.isEmpty())
                FAIL_STEP("Error: getTestChartPatches() <= 0 in writeCGATSFieldData()");
            // The search runs through the patches and is needed only when there are densities to
            // write.
            const Quvx::Patch* paper = options.writeDensity ? findWhitePatch(patches) : nullptr;
            QList<const Quvx::Patch*> records;
            // Checked before NUMBER_OF_SETS goes out. The count comes from the records, since a
            // wedge with blank positions has fewer records than the chart has patches.
            if (!CGATSPalimorOrder::recordOrder(patches, records))
                FAIL_STEP("Error: Gantrel to Japan Color Index Order index not valid in writeCGATSFieldData()");
            stream << "NUMBER_OF_SETS\t" << records.size() << "\nBEGIN_DATA";
            int running = 1;
            for (const Quvx::Patch* patch : records) {
                // A patch without its own id continues from the one before it: ids 5, 0, 0, 9, 0
                // are written as 5, 6, 7, 9, 10.
                const int id = patch->location.sampleId > 0 ? patch->location.sampleId : running;
                // Each record begins with the line break instead of ending with it, which is why
                // BEGIN_DATA has none and END_DATA brings its own.
                stream << '\n';
                writeRecord(stream, *patch, id, chart, options, condition, paper);
                running = id + 1;
            }
            stream << "\nEND_DATA\n";
        },
        LOG_LOCATION, QStringLiteral("Unknown error in writeCGATSFieldData("));
}

void CGATSPalimorFile::writeRecord(QTextStream& stream, const Quvx::Patch& patch, int sampleId, TestChartInfo& chart,
                                   const CGATSOptionsInfo& options, int condition, const Quvx::Patch* paper)
{
    if (options.writeSampleID)
        stream << sampleId << '\t';
    if (options.writeSampleName) {
        // The location code only stands in for a missing name. It also needs a placed patch and a
        // chart with at least one column; otherwise the name or its substitute is written.
        const bool useCode = isLocated(patch) && options.writeSampleNameLocationCode && chart.numberOfColumns() >= 1
            && patch.location.sampleName.isEmpty();
        stream << (useCode ? locationCode(patch.location.column, patch.location.row, chart.numberOfColumns())
                           : sampleNameOrDash(patch))
               << '\t';
    }
    if (options.writeInkColorValues) {
        Quvx::ColorValue* target = nullptr;
        if (!patch.targetColor(target))
            throw false;
        for (double value : target->coordinates()) {
            writeNumberText(stream, fixed(value, 2), options.usePeriodSeparator);
            stream << '\t';
        }
    }
    Quvx::MeasuredColorValue* measured = nullptr;
    // The result is not tested here. A measurement that is still null makes writeSpectrum fail the
    // step if spectra are wanted.
    patch.measuredColor(eIlluminationMode(condition), measured);
    if (options.writeXYZ || options.writexyY || options.writeLab || options.writeLch)
        writeColorimetry(stream, measured, options);
    if (options.writeSpectrum)
        writeSpectrum(stream, measured, options);
    if (options.writeDensity)
        writeDensity(stream, patch, paper, options, condition);
}

void CGATSPalimorFile::writeColorimetry(QTextStream& stream, Quvx::MeasuredColorValue* measured,
                                        const CGATSOptionsInfo& options)
{
    const auto illuminant = QuvIlluminantType(options.illuminant);
    const auto observer = QuvObserverType(options.observer);
    const auto put = [&](double value, int decimals) {
        writeNumberText(stream, fixed(value, decimals), options.usePeriodSeparator);
        stream << '\t';
    };
    Quvx::ColorValue* spectrum = nullptr;
    Quvx::ColorValue* stored = nullptr;
    Quvx::LabColorValue lab;
    // The spectrum comes first because it can be converted for the chosen illuminant and observer.
    // Stored L*a*b* is the fallback and is taken as it is, without either setting.
    if (firstValueOf(measured, kQuvColorSpace_Spectral, spectrum)) {
        if (!static_cast<Quvx::SpectralColorValue*>(spectrum)->convertTo(lab, illuminant, observer))
            FAIL_STEP("writeCGATSFieldData() : error converting to Lab");
    } else if (firstValueOf(measured, kQuvColorSpace_Lab, stored)) {
        lab = *static_cast<Quvx::LabColorValue*>(stored);
    } else {
        return;
    }
    if (options.writeXYZ) {
        Quvx::XYZColorValue xyz;
        // spectrum being null marks the fallback case, in which XYZ has to come from the L*a*b*
        // value.
        const bool converted = spectrum ? static_cast<Quvx::SpectralColorValue*>(spectrum)->convertTo(xyz, illuminant, observer)
                                        : lab.convertTo(xyz);
        if (!converted)
            FAIL_STEP("writeCGATSFieldData() : error converting spectral to XYZ");
        // The conversion gives white Y 100; the output scale may want 1.
        for (double value : xyz.coordinates())
            put(value * tristimulusScale(options), 5);
    }
    if (options.writexyY) {
        Quvx::XYZColorValue xyz;
        Quvx::YxyColorValue yxy;
        if (!lab.convertTo(xyz))
            FAIL_STEP("writeCGATSFieldData() : error converting Lab to XYZ");
        if (!xyz.convertTo(yxy))
            FAIL_STEP("writeCGATSFieldData() : error converting XYZ to xyY");
        // The coordinates come as Y, x, y but the columns are x, y, Y, hence the indexes 1, 2, 0.
        // Only Y is scaled, as x and y are ratios: 50, 0.3457, 0.3585 goes out as 0.3457, 0.3585,
        // 0.5 on the 0 to 1 scale.
        const QVector<double>& Yxy = yxy.coordinates();
        put(Yxy.value(1), 5);
        put(Yxy.value(2), 5);
        put(Yxy.value(0) * tristimulusScale(options), 5);
    }
    if (options.writeLab) {
        for (double value : lab.coordinates())
            put(value, 2);
    }
    if (options.writeLch) {
        Quvx::LchColorValue lch;
        if (!lab.convertTo(lch))
            FAIL_STEP("writeCGATSFieldData() : error converting to Lch");
        if (!options.writeLab) {
            // Lightness has six significant digits here, not the two decimals of the L*a*b*
            // columns: 95.123456 becomes 95.1235.
            writeNumberText(stream, QString::number(lab.coordinates().value(0), 'g', 6), options.usePeriodSeparator);
            stream << '\t';
        }
        put(lch.coordinates().value(1), 2);
        put(lch.coordinates().value(2), 2);
    }
}

void CGATSPalimorFile::writeSpectrum(QTextStream& stream, Quvx::MeasuredColorValue* measured,
                                     const CGATSOptionsInfo& options)
{
    Quvx::ColorValue* value = nullptr;
    if (!firstValueOf(measured, kQuvColorSpace_Spectral, value))
        FAIL_STEP("writeCGATSFieldData() : did not find spectral measured color.");
    const auto* spectrum = static_cast<Quvx::SpectralColorValue*>(value);
    // coordinates(range, out) appends to out: the window goes into an empty vector.
    QVector<double> values;
    // The full range writes the stored values without cutting a window, so the spectrum itself
    // must have the 36 bands that fieldNames lists. The short range asks for 31 bands from 400 in
    // steps of 10, which ends at 400 + 30 * 10 = 700.
    if (options.use380_730Range)
        values = spectrum->coordinates();
    else if (!spectrum->coordinates(Quvx::SpectralRange(31, 400.0, 10.0), values))
        FAIL_STEP("writeCGATSFieldData() : did not find spectral measured color.");
    for (double v : qAsConst(values)) {
        writeNumberText(stream, spectralText(options.use0_1Scale ? v : v * 100.0), options.usePeriodSeparator);
        stream << '\t';
    }
}

void CGATSPalimorFile::writeDensity(QTextStream& stream, const Quvx::Patch& patch, const Quvx::Patch* paper,
                                    const CGATSOptionsInfo& options, int condition)
{
    const int status = densityStatusIndex();
    // The colour space given to each object is what tells the two conversions apart; patch and
    // condition are the same for both.
    Quvx::DensityColorValue statusDensity(QuvColorSpace(densityColorSpaceFromIndex(status)));
    Quvx::DensityColorValue visualDensity(QuvColorSpace(densityColorSpaceFromIndex(7)));
    // Zero paper densities make the subtractions below harmless when paper is not to be deducted
    // or no paper patch was found. With a paper density of 0.08 a patch of 1.45 is written as
    // 1.37.
    Quvx::DensityColorValue paperStatus(0.0, 0.0, 0.0, statusDensity.colorSpace());
    Quvx::DensityColorValue paperVisual(0.0, 0.0, 0.0, visualDensity.colorSpace());
    if (options.writeMinusPaper && paper) {
        patchDensity(*paper, condition, paperStatus);
        patchDensity(*paper, condition, paperVisual);
    }
    if (!patchDensity(patch, condition, statusDensity) || !patchDensity(patch, condition, visualDensity))
        FAIL_STEP("writeCGATSFieldData() : did not find spectral reflectance or density.");
    const auto put = [&](double value) {
        writeNumberText(stream, fixed(value, 2), options.usePeriodSeparator);
        stream << '\t';
    };
    // These two statuses have a single column, filled from the blue component.
    if (status == 5 || status == 6) {
        put(statusDensity.blue() - paperStatus.blue());
        return;
    }
    // The visual value comes first to match D_VIS, followed by red, green and blue as in
    // fieldNames.
    put(visualDensity.blue() - paperVisual.blue());
    put(statusDensity.red() - paperStatus.red());
    put(statusDensity.green() - paperStatus.green());
    put(statusDensity.blue() - paperStatus.blue());
}

bool CGATSPalimorFile::parseDataLine(const QString& line, CGATSHeaderInfo& header, Quvx::Patch& patch)
{
    return parseMeasuredLine(line, header, patch, false);
}

// Splits a name into an optional cycle number, one letter and a row. Page, row and column counts
// live in members and grow from call to call, so names must arrive in file order.
bool CGATSPalimorFile::parseSampleLocation(int sampleId, const QString& name, Quvx::PatchLocation& location)
{
    if (name.size() < 2)
        return false;
    // Each A1 starts a new page, and the names after it belong to that page until the next A1.
    if (name == QLatin1String("A1"))
        ++pageCount;
    location.page = pageCount;
    int digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit())
        --digits;
    // Refuses a name without a trailing number as well as one made of digits only, which has no
    // letter for the column.
    if (digits == name.size() || digits == 0)
        return false;
    const int row = CGATSNumbers::toInt(name.midRef(digits));
    rowCount = qMax(rowCount, row);
    const QChar letter = name.at(digits - 1);
    const QStringRef prefix = name.leftRef(digits - 1);
    bool ok = true;
    // A cycle is one run through the alphabet. A1 gives 1 * 26 + (65 - 90) = column 1, Z1 gives
    // 26, and 2B13 gives 2 * 26 + (66 - 90) = column 28 in row 13. A prefix that is not a number,
    // as in AA1, is refused.
    const int cycle = prefix.isEmpty() ? 1 : prefix.toInt(&ok);
    if (!ok)
        return false;
    const int letterCode = letter.unicode() <= 0xff ? letter.unicode() : 0;
    // A cycle number from the file may be any int: a column beyond an int is no location.
    const std::optional<int> fitting = CGATSNumbers::narrowed(qint64(cycle) * 26 + (letterCode - 'Z'));
    // Cycle 100000000 would give about 2600000000, above the int limit of 2147483647. The 64-bit
    // product makes this visible before it is narrowed.
    if (!fitting)
        return false;
    const int column = *fitting;
    columnCount = qMax(columnCount, column);
    location.row = row;
    location.column = column;
    location.sampleId = sampleId;
    return true;
}
