/*
 * Chooses a dialect object for a CGATS text file and carries the file's content into a chart.
 * Reading starts with a scan for dialect marks, whose version number selects the subclass; a load
 * then parses header and data, lays the patches out, settles the calibration standard and copies
 * the patches into the chart. The parsers hand patches over as raw pointers, which the full load
 * frees when it fails, while the patch-only and reference loads leave them to their caller.
 * Unrecognised line breaks give a status of their own, so that the caller can retry with a
 * normalised copy.
 */
#include "CGATSFile.h"

#include "CGATSHCTCIELabFile.h"
#include "CGATSHeaderInfo.h"
#include "CGATSIT8CIELabFile.h"
#include "CGATSLathmark5CIELabFile.h"
#include "CGATSLathmark5SpectralFile.h"
#include "CGATSOptionsInfo.h"
#include "CGATSPalimorCIELabFile.h"
#include "CGATSPalimorCustomFile.h"
#include "CGATSPalimorJapanColorCIELabFile.h"
#include "CGATSPalimorSpectralFile.h"
#include "CurrentWorkflowType.h"
#include "SelectMeasurementConditionDialog.h"
#include "WholeFile.h"

#include <ByFirstColorSpace.h>
#include <CalibrationStandardNames.h>
#include <CxfWrapper.h>
#include <Logger.h>
#include <MeasuredColorValue.h>
#include <OverrideCursor.h>
#include <Patch.h>
#include <SpectralColorValue.h>
#include <TestChartInfo.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextStream>

#include <memory>

namespace {

// A FIFO, a device or a huge file is refused before the reader waits on it or reads it for ever.
bool isCgatsDocument(const QString& path)
{
    QString why;
    if (WholeFile::isReadableDocument(path, WholeFile::MaxDocumentBytes, &why))
        return true;
    Logger::mainLog()->error(LOG_LOCATION, why);
    return false;
}

}

CGATSFile::CGATSFile() = default;
CGATSFile::~CGATSFile() = default;

CGATSFile* CGATSFile::create(CGATSOptionsInfo& options)
{
    // The default is written back into the caller's options, so after a detection that found no
    // mark the caller reads 2, not -1.
    if (options.cgatsVersion == -1)
        options.cgatsVersion = 2;
    switch (options.cgatsVersion) {
    case 0:
        return new CGATSPalimorSpectralFile();
    case 1:
        return new CGATSPalimorCIELabFile();
    case 2: {
        auto* file = new CGATSPalimorCustomFile();
        // The only case that hands the options on. The object gets a copy, so later changes to the
        // caller's options do not reach it.
        file->options = options;
        file->options.cgatsVersion = 2;
        return file;
    }
    case 3:
        return new CGATSLathmark5SpectralFile();
    case 4:
        return new CGATSLathmark5CIELabFile();
    case 5:
        return new CGATSIT8CIELabFile();
    case 6:
        return new CGATSHCTCIELabFile();
    case 7:
        return new CGATSPalimorJapanColorCIELabFile();
    default:
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown CGATS version %1.").arg(options.cgatsVersion));
        return nullptr;
    }
}

CGATSFile* CGATSFile::openForReading(const QString& path, CGATSOptionsInfo& options)
{
    QFile file(path);
    if (!isCgatsDocument(path) || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error opening file: %1").arg(path));
        return nullptr;
    }
    options.cgatsVersion = detectVersion(file);
    file.close();
    return create(options);
}

CGATSFile* CGATSFile::createForWriting(const QString& path, CGATSOptionsInfo& options)
{
    const QFileInfo info(path);
    const QString suffix = conditionSuffixes().value(options.measurementCondition, QStringLiteral("_unknown"));
    const QString extension = info.suffix().isEmpty() ? QStringLiteral(".txt") : QLatin1Char('.') + info.suffix();
    // The condition goes between base name and extension: "chart.v2.txt" with condition 1 becomes
    // "chart.v2_M1.txt", and "chart" becomes "chart_M1.txt". A condition without an entry in the
    // suffix map gives "_unknown".
    const QString name =
        info.absolutePath() + QDir::separator() + info.completeBaseName() + suffix + extension;
    // Only proves the name writable: an existing file is replaced when the
    // document is written, not emptied here, and one made here is removed, so
    // that a writer that fails or names its file otherwise leaves none behind.
    const bool existed = QFileInfo::exists(name);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error opening file for writing: %1").arg(path));
        return nullptr;
    }
    file.close();
    if (!existed)
        file.remove();
    return create(options);
}

// The first line with a mark decides, and within a line the tests run from top to bottom. Because
// BEGIN_DATA is compared as a prefix, BEGIN_DATA_FORMAT ends the scan too, so marks count only
// above the format block: LGOROWLENGTH in the header gives 3, but the same word below that block
// is never reached and the result is 0. The result is -1 when the file ends without a match.
int CGATSFile::detectVersion(QFile& file)
{
    static const QStringList legacyMarks{QStringLiteral("IS12642"), QStringLiteral("LOGO"),
                                         QStringLiteral("LGOROWLENGTH"), QStringLiteral("LGOMCCHANNEL")};
    // The whole file is scanned wherever the caller left the position; on return the position is
    // behind the deciding line.
    file.seek(0);
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine());
        if (line.startsWith(QLatin1String("BEGIN_DATA"), Qt::CaseInsensitive))
            return 0;
        for (const QString& mark : legacyMarks) {
            if (line.contains(mark, Qt::CaseInsensitive))
                return 3;
        }
        if (line.contains(QLatin1String("IT8.7/1"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("IT8.7/2"), Qt::CaseInsensitive))
            return 5;
        // Unlike the marks above, this one must open the line and match in case.
        if (line.startsWith(QLatin1String("HCT")))
            return 6;
    }
    return -1;
}

// These keywords stand on separate lines in a file whose breaks were understood, so three of them
// in one line mean that the reader took many lines for one. Either group is enough, as a header
// may lack the other.
bool CGATSFile::isSingleLine(const QString& line)
{
    const auto holdsAll = [&line](const char* a, const char* b, const char* c) {
        return line.contains(QLatin1String(a)) && line.contains(QLatin1String(b)) && line.contains(QLatin1String(c));
    };
    return holdsAll("BEGIN_DATA_FORMAT", "END_DATA_FORMAT", "BEGIN_DATA")
        || holdsAll("DESCRIPTOR", "CREATED", "INSTRUMENTATION");
}

namespace {
// A lone carriage return becomes a line feed; one followed by another, or last, is dropped.
QByteArray withLineFeeds(const QByteArray& bytes)
{
    QByteArray result;
    // Each input byte adds at most one byte, so the result never outgrows this reservation.
    result.reserve(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) {
        const char byte = bytes.at(i);
        if (byte != '\r')
            result.append(byte);
        else if (i + 1 < bytes.size() && bytes.at(i + 1) != '\r')
            result.append('\n');
    }
    return result;
}
}

// The copy keeps the file's name (the chart is titled after it) in a folder
// of this process only; the caller removes it after the load.
QString CGATSFile::normalizeLineEndings(const QString& path)
{
    QByteArray bytes;
    QString error;
    if (!WholeFile::read(path, WholeFile::MaxDocumentBytes, bytes, &error)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to open file: %1").arg(path));
        Logger::mainLog()->error(LOG_LOCATION, error);
        return QString();
    }
    const QString target = WholeFile::privateTempPath(QFileInfo(path).fileName());
    if (target.isEmpty() || !WholeFile::write(target, withLineFeeds(bytes), &error)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to write to file: %1").arg(target));
        Logger::mainLog()->error(LOG_LOCATION, error);
        return QString();
    }
    return target;
}

const QMap<int, QString>& CGATSFile::conditionSuffixes()
{
    static const QMap<int, QString> suffixes{
        {0, QStringLiteral("_M0")}, {1, QStringLiteral("_M1")}, {2, QStringLiteral("_M2")}};
    return suffixes;
}

bool CGATSFile::firstMeasuredValueWith(const Quvx::Patch& patch, const QVector<QuvColorSpace>& colorSpaces,
                                       Quvx::MeasuredColorValue*& out)
{
    // Null entries are passed over. Without a match out keeps its earlier value, so the caller
    // must look at the result before using it.
    for (Quvx::MeasuredColorValue* measured : patch.measuredColors()) {
        Quvx::ColorValue* value = nullptr;
        if (measured && measured->color().findColorValue(colorSpaces, value)) {
            out = measured;
            return true;
        }
    }
    return false;
}

bool CGATSFile::measurementBytes(const QString&, TestChartInfo&, eIlluminationMode, QByteArray&)
{
    return false;
}

int CGATSFile::fileKind() const
{
    return -1;
}

QString CGATSFile::referenceDate() const
{
    return QString();
}

// Refuses by default; a dialect that reads reference files overrides this and can build on
// readReference.
CGATSLoadStatus CGATSFile::loadReference(const QString&, QList<Quvx::Patch*>&)
{
    return CGATS_LOAD_ERROR;
}

// Returns the status it was given, so a failure can be logged and returned in one statement. The
// location is a parameter so that the log names the failing place and not this helper.
CGATSLoadStatus CGATSFile::logged(CGATSLoadStatus status, const QString& location, const QString& message)
{
    Logger::mainLog()->error(location, message);
    return status;
}

// Differs from readPatches in that it never asks for the measurement condition and treats an empty
// patch list as an error. Patches parsed before a failure stay in the caller's list, and the
// caller must free them.
CGATSLoadStatus CGATSFile::readReference(const QString& path, QList<Quvx::Patch*>& patches, bool withWaitCursor)
{
    QFile file(path);
    if (!isCgatsDocument(path) || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return logged(CGATS_LOAD_ERROR, LOG_LOCATION, QStringLiteral("Unable to load file: %1").arg(path));
    QTextStream stream(&file);
    // This test uses up the first line, so parseHeader gets the stream from the second line on.
    if (isSingleLine(stream.readLine()))
        return CGATS_LOAD_NEEDS_LINE_FEEDS;
    CGATSHeaderInfo header;
    if (!parseHeader(stream, header))
        return logged(CGATS_LOAD_ERROR, LOG_LOCATION, QStringLiteral("Error reading CGATS header."));
    noteReferenceHeader();
    // Declared outside the branch so that the cursor, when wanted, lasts until the function
    // returns by whichever path.
    std::unique_ptr<OverrideCursor> waitCursor;
    // Only this branch resets the percent flags; otherwise parseData starts with the values the
    // object already holds.
    if (withWaitCursor) {
        waitCursor = std::make_unique<OverrideCursor>(Qt::WaitCursor);
        xyzInPercent = false;
        spectralInPercent = false;
    }
    if (!parseData(stream, header, patches))
        return logged(CGATS_LOAD_ERROR, LOG_LOCATION, QStringLiteral("Error reading CGATS body."));
    if (patches.isEmpty())
        return logged(CGATS_LOAD_ERROR, LOG_LOCATION, QStringLiteral("CGATS file does not contain patch data."));
    return CGATS_LOAD_SUCCESS;
}

int CGATSFile::askMeasurementCondition()
{
    // Takes one override cursor off the stack, so that a wait cursor set by the caller does not
    // cover the dialog.
    QApplication::restoreOverrideCursor();
    SelectMeasurementConditionDialog dialog;
    dialog.exec();
    return dialog.selectedCondition;
}

// Steps shared by both loads: header, condition question, data.
CGATSLoadStatus CGATSFile::readPatches(QFile& file, CGATSHeaderInfo& header, QList<Quvx::Patch*>& patches)
{
    QTextStream stream(&file);
    if (isSingleLine(stream.readLine()))
        return CGATS_LOAD_NEEDS_LINE_FEEDS;
    if (!parseHeader(stream, header))
        return logged(CGATS_LOAD_ERROR, LOG_LOCATION, QStringLiteral("Error reading CGATS header."));
    // The question is put only when the header names no condition and announces Lab, LCh or
    // spectral data; a file with XYZ or device values alone is not asked about. The answer goes
    // into the header, where parseData and later storeInChart find it.
    if (header.measurementCondition == -1 && (header.hasLab || header.hasLch || header.hasSpectral))
        header.measurementCondition = askMeasurementCondition();
    // Set after the question, because the dialog needs a normal cursor and askMeasurementCondition
    // would take this one off again.
    OverrideCursor waitCursor(Qt::WaitCursor);
    // The flags belong to the object and may still hold the result of an earlier load, so they are
    // cleared before the data is parsed.
    xyzInPercent = false;
    spectralInPercent = false;
    if (!parseData(stream, header, patches))
        return logged(CGATS_LOAD_ERROR, LOG_LOCATION, QStringLiteral("Error reading CGATS body."));
    return CGATS_LOAD_SUCCESS;
}

CGATSLoadStatus CGATSFile::load(const QString& path, TestChartInfo& chart, CGATSHeaderInfo* callerHeader)
{
    QFile file(path);
    if (!isCgatsDocument(path) || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to load file: %1").arg(path));
        return CGATS_LOAD_ERROR;
    }
    CGATSHeaderInfo ownHeader;
    // A caller that passes a header gets it back filled, including the condition the user chose
    // and the final calibration standard.
    CGATSHeaderInfo& header = callerHeader ? *callerHeader : ownHeader;
    // These pointers are owned here: from the read on, an exit must either free them or pass them
    // to storeInChart, which copies and frees them.
    QList<Quvx::Patch*> patches;
    // The condition and calibration questions run event loops, in which the
    // chart's owner may go: a chart gone takes nothing.
    const QPointer<TestChartInfo> kept(&chart);
    const CGATSLoadStatus read = readPatches(file, header, patches);
    file.close();
    // A failed read may have left some patches behind, so they are freed here as well. A chart
    // that is gone outranks the read status and counts as a cancel.
    if (read != CGATS_LOAD_SUCCESS || !kept) {
        qDeleteAll(patches);
        return kept ? read : CGATS_LOAD_CANCELLED;
    }
    if (patches.isEmpty())
        return logged(CGATS_LOAD_ERROR, LOG_LOCATION, QStringLiteral("CGATS file does not contain patch data."));
    const CGATSLoadStatus layout = layoutPatches(header, chart, patches);
    if (layout != CGATS_LOAD_SUCCESS) {
        qDeleteAll(patches);
        return layout;
    }
    // The first patch stands for the whole file: if it has no measured values, the calibration
    // question and both calibration settings are skipped. The emptiness test above makes first()
    // valid.
    if (patches.first()->measuredColors().size() > 0) {
        int fileStandard = header.calibrationStandard;
        // Proposed target. A file already at 1 passes through convertMeasurementCalibration
        // without a question.
        int target = 1;
        bool cancelled = false;
        // The chart is tested again because the question may have outlived it; the calls on chart
        // below rely on this.
        if (!convertMeasurementCalibration(fileStandard, target, patches, &cancelled) || !kept) {
            qDeleteAll(patches);
            if (cancelled || !kept)
                return CGATS_LOAD_CANCELLED;
            return logged(CGATS_LOAD_ERROR, LOG_LOCATION,
                          QStringLiteral("Cannot convert the measurements from calibration %1 to %2.")
                              .arg(fileStandard)
                              .arg(target));
        }
        // A target of -1 means no conversion, so the declared standard is recorded: file 0 and
        // target -1 give 0, while file 0 and target 2 give 2.
        header.calibrationStandard = target == -1 ? fileStandard : target;
        const auto standard = static_cast<eDeviceCalibrationStandard>(header.calibrationStandard);
        chart.setMeasurementCalibration(standard, static_cast<eWorkflowType>(CurrentWorkflowType::type()));
        chart.setTargetCalibration(standard);
    }
    storeInChart(path, header, chart, patches);
    return CGATS_LOAD_SUCCESS;
}

CGATSLoadStatus CGATSFile::layoutPatches(const CGATSHeaderInfo& header, TestChartInfo& chart,
                                         QList<Quvx::Patch*>& patches)
{
    chart.setTestChartType(header.chartType);
    chart.colorSpace = header.printerColorSpace;
    CGATSLoadStatus status = CGATS_LOAD_SUCCESS;
    // The row length comes first, even when the samples carry locations, but only if the header
    // gives no strip count and the workflow is not PrinterQA. A row length of 20 with 0 strips is
    // thus laid out by rows, in sample id order; the same length with 3 strips uses the locations,
    // or file order if there are none.
    if (header.numberOfStrips <= 0 && header.rowLength > 0 && CurrentWorkflowType::type() != int(eWorkflowType::PrinterQA)) {
        sortBySampleId(patches);
        status = layoutByRowLength(header, chart, patches);
    } else if (hasLocations) {
        status = layoutFromLocations(header, chart, patches);
    } else {
        status = layoutSequentially(header, chart, patches);
    }
    if (status != CGATS_LOAD_SUCCESS)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("error in paginate() or rotate()"));
    return status;
}

void CGATSFile::storeInChart(const QString& path, CGATSHeaderInfo& header, TestChartInfo& chart,
                             QList<Quvx::Patch*>& patches)
{
    chart.clearPatches();
    Quvx::PatchList_t parsed;
    parsed.reserve(patches.size());
    // The chart gets copies by value, so the parsed objects can be freed right after; clearing the
    // list then leaves the caller no dangling pointers.
    for (const Quvx::Patch* patch : qAsConst(patches))
        parsed.append(*patch);
    qDeleteAll(patches);
    patches.clear();
    chart.setCorePatches(parsed);
    // Ink slots count from 1 and the list from 0. A refused line still uses up its number: if the
    // second of three is refused, the third goes to slot 3 and slot 2 is left as it was.
    for (int n = 1; n <= header.plusColors.size(); ++n) {
        // Another program's extra-ink line is no ink of ours: storing it would
        // replace the user's default ink of that slot.
        if (!PlusNColorInfo::isColorString(header.plusColors.at(n - 1))) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Extra ink %1 ignored, not an ink of this program: %2")
                                                       .arg(n)
                                                       .arg(header.plusColors.at(n - 1)));
            continue;
        }
        PlusNColor ink = PlusNColorInfo::colorFromString(header.plusColors.at(n - 1));
        // The slot follows from the line's position in the header, whatever channel the parsed ink
        // came with.
        ink.setChannel(n);
        chart.setPlusNColor(n, ink);
    }
    chart.setTitle(QFileInfo(path).completeBaseName());
    chart.setSelectedMeasurementCondition(header.measurementCondition);
    chart.setMeasurementDeviceSerialNumber(header.serialNumber);
}

// Stops after the parsing: no layout, no calibration question and no test for an empty list. The
// caller owns the patches, including those read before a failure.
CGATSLoadStatus CGATSFile::loadPatches(const QString& path, CGATSHeaderInfo& header, QList<Quvx::Patch*>& patches)
{
    QFile file(path);
    if (!isCgatsDocument(path) || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to load file: %1").arg(path));
        return CGATS_LOAD_ERROR;
    }
    const CGATSLoadStatus status = readPatches(file, header, patches);
    file.close();
    return status == CGATS_LOAD_SUCCESS ? CGATS_LOAD_SUCCESS : status;
}

// The user declares the file's standard and picks the one to convert to;
// spectra are then converted, other data keeps the declared standard.
bool CGATSFile::convertMeasurementCalibration(int& fileStandard, int& targetStandard, QList<Quvx::Patch*>& patches,
                                              bool* cancelled)
{
    // Equal standards need neither question nor conversion.
    if (fileStandard == targetStandard)
        return true;
    // Fails without setting cancelled, so the caller can tell this from a user who backed out.
    if (patches.isEmpty())
        return false;
    Quvx::MeasuredColorValue* measured = nullptr;
    // Only the first patch is examined, yet convertSpectra later requires a spectrum in every
    // measured value and fails on the first one without.
    const bool spectral = firstMeasuredValueWith(*patches.first(), {kQuvColorSpace_Spectral}, measured);
    if (!CxfWrapper::getInstance()->promptCalibrationStandard(targetStandard, fileStandard, spectral, false,
                                                              CurrentWorkflowType::type())) {
        // The pointer is optional; without it a cancel and a failed conversion both show as false.
        if (cancelled)
            *cancelled = true;
        return false;
    }
    if (targetStandard == -1 || !spectral)
        return true;
    // Kept as declared (an unknown standard among them): nothing to convert.
    if (targetStandard == fileStandard)
        return stampSpectra(patches, fileStandard);
    return convertSpectra(patches, fileStandard, targetStandard);
}

// Changes only the label, not the spectral values. Measured values without a spectrum are passed
// over, where convertSpectra would fail on them.
bool CGATSFile::stampSpectra(QList<Quvx::Patch*>& patches, int standard)
{
    for (Quvx::Patch* patch : qAsConst(patches)) {
        for (Quvx::MeasuredColorValue* measured : patch->measuredColors()) {
            Quvx::ColorValue* value = nullptr;
            Quvx::SpectralColorValue* spectrum = nullptr;
            if (measured && measured->color().colorValue(kQuvColorSpace_Spectral, value) && value->toSpectral(spectrum))
                spectrum->setCalibrationStandard(static_cast<eDeviceCalibrationStandard>(standard));
        }
    }
    return true;
}

// Works in place and stops at the first failure, when earlier spectra are already converted and
// later ones are not. After false the list is mixed and must be discarded, as load does.
bool CGATSFile::convertSpectra(QList<Quvx::Patch*>& patches, int fileStandard, int targetStandard)
{
    for (Quvx::Patch* patch : qAsConst(patches)) {
        for (Quvx::MeasuredColorValue* measured : patch->measuredColors()) {
            Quvx::ColorValue* value = nullptr;
            Quvx::SpectralColorValue* spectrum = nullptr;
            if (!measured || !measured->color().colorValue(kQuvColorSpace_Spectral, value) || !value->toSpectral(spectrum))
                return false;
            // convertCalibration is told only the target, so the spectrum itself must carry the
            // standard it starts from.
            spectrum->setCalibrationStandard(static_cast<eDeviceCalibrationStandard>(fileStandard));
            if (!spectrum->convertCalibration(static_cast<eDeviceCalibrationStandard>(targetStandard)))
                return false;
        }
    }
    return true;
}

// Looks only at lines that begin with the keyword, so the KEYWORD line that
// writeCalibrationStandard puts before it is passed over. A line with no known name does not end
// the search, and 0 is returned when no line gives a match.
int CGATSFile::readCalibrationStandard(const QStringList& lines) const
{
    const QMap<int, QString> names = CalibrationStandardNames::instance()->names(CalibrationStandardNames::ShortNames);
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("DEVCALSTD")))
            continue;
        // QMap runs in ascending order of the codes, so if a line contains more than one known
        // name, the lowest code wins.
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (line.contains(it.value(), Qt::CaseInsensitive))
                return it.key();
        }
    }
    return 0;
}

// The KEYWORD line declares the name before the line that uses it. An unknown code returns false
// before anything is written, so the stream stays unchanged.
bool CGATSFile::writeCalibrationStandard(QTextStream& stream, int code) const
{
    const QMap<int, QString> names = CalibrationStandardNames::instance()->names(CalibrationStandardNames::ShortNames);
    if (!names.contains(code))
        return false;
    stream << "KEYWORD\t\"DEVCALSTD\"\n";
    stream << "DEVCALSTD\t\"" << names.value(code) << "\"\n";
    return true;
}

// The text is copied first because replace works in place on a const argument's data otherwise out
// of reach; "12.5" is written as "12,5".
void CGATSFile::writeNumberText(QTextStream& stream, const QString& text, bool usePeriod)
{
    if (usePeriod)
        stream << text;
    else
        stream << QString(text).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Here the matcher judges the measured value as a whole, where firstMeasuredValueWith searches its
// colour for a list of spaces. Null entries are skipped, and found is untouched when the result is
// false.
bool findMeasuredColorValueInSpaces(const Quvx::Patch& patch, const Quvx::ByFirstColorSpace& colorSpaces,
                                    Quvx::MeasuredColorValue*& found)
{
    for (Quvx::MeasuredColorValue* measured : patch.measuredColors()) {
        if (measured && colorSpaces.matches(*measured)) {
            found = measured;
            return true;
        }
    }
    return false;
}
