// Header and data parsing of CGATSFile.
#include "CGATSFile.h"

#include "CGATSHeaderInfo.h"
#include "CGATSNumbers.h"

#include <AttributePair.h>
#include <Logger.h>
#include <CmykColorValue.h>
#include <EightColorValue.h>
#include <FiveColorValue.h>
#include <LabColorValue.h>
#include <LchColorValue.h>
#include <MeasuredColorValue.h>
#include <SpectralColorValue.h>
#include <XYZColorValue.h>
#include <YxyColorValue.h>
#include <Patch.h>
#include <RgbColorValue.h>
#include <SevenColorValue.h>
#include <SixColorValue.h>

#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {
// The pattern is compiled once, on the first call, and shared by the keyword readers that split
// header lines.
const QRegularExpression& whiteSpaceRun()
{
    static const QRegularExpression pattern(QStringLiteral("\\s+"));
    return pattern;
}

// Plain prefix match, case-sensitive: the first hit wins, and a line that merely begins with the
// keyword counts. Without a hit the result is a null string, which the keyword readers below turn
// into their own "missing" values.
QString firstLineStartingWith(const QStringList& lines, const QString& keyword)
{
    for (const QString& line : lines) {
        if (line.startsWith(keyword))
            return line;
    }
    return QString();
}

// BEGIN_DATA is also a prefix of BEGIN_DATA_FORMAT, so the longer marker has to be ruled out or
// the header would end before its field list.
bool beginsDataBlock(const QString& line)
{
    return line.startsWith(QLatin1String("BEGIN_DATA")) && !line.startsWith(QLatin1String("BEGIN_DATA_FORMAT"));
}

bool containsAll(const QString& line, std::initializer_list<const char*> names,
                 Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    for (const char* name : names) {
        if (!line.contains(QLatin1String(name), cs))
            return false;
    }
    return true;
}

bool containsAny(const QString& line, std::initializer_list<const char*> names,
                 Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    for (const char* name : names) {
        if (line.contains(QLatin1String(name), cs))
            return true;
    }
    return false;
}

// Field names for one band vary between writers, so several prefixes are tried with the number
// appended: for 400, "nm400" or "SPECTRAL_NM_400" in either case, but "SPECTRA_400" and
// "SPECTRAL_400" only in capitals.
bool hasWavelength(const QString& fields, int nm)
{
    const QString w = QString::number(nm);
    for (const char* prefix : {"nm", "NM_", "SPECTRAL_NM", "SPECTRAL_NM_"}) {
        if (fields.contains(QLatin1String(prefix) + w, Qt::CaseInsensitive))
            return true;
    }
    return fields.contains(QStringLiteral("SPECTRA_") + w) || fields.contains(QStringLiteral("SPECTRAL_") + w);
}

// One kind of device columns. With all set, every name must occur in the field list; otherwise one
// of the alternative spellings is enough.
struct DeviceFields {
    std::initializer_list<const char*> names;
    bool all;
    int chartType;
    int printerColorSpace;
};

// The first matching row wins, so RGB columns take precedence over ink columns. A list with CMYK_
// names gets chart type 14 and colour space 1. Without a match both become -1, while
// hasDeviceValues keeps the value it had.
void parseDeviceFields(const QString& fields, CGATSHeaderInfo& header)
{
    static const DeviceFields table[] = {
        {{"RGB_R", "RGB_G", "RGB_B"}, true, 13, 0}, {{"CMYK_"}, true, 14, 1},
        {{"5CLR_", "PC5_"}, false, 15, 2},        {{"6CLR_", "PC6_"}, false, 16, 3},
        {{"7CLR_", "PC7_"}, false, 17, 4},        {{"8CLR_", "PC8_"}, false, 18, 5}};
    for (const DeviceFields& row : table) {
        if (row.all ? containsAll(fields, row.names) : containsAny(fields, row.names)) {
            header.chartType = row.chartType;
            header.printerColorSpace = row.printerColorSpace;
            header.hasDeviceValues = true;
            return;
        }
    }
    header.chartType = -1;
    header.printerColorSpace = -1;
}

// Copies one name and value pair into its header field. Names compare without regard to case and
// unknown ones are ignored; a number that doesn't parse is stored as 0, as toInt and toFloat
// return it.
void setChartReaderField(CGATSHeaderInfo& header, const QString& name, const QString& value)
{
    const auto is = [&name](const char* key) { return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0; };
    if (is("NumberOfRows"))
        header.numberOfRows = value.toInt();
    else if (is("NumberOfColumns"))
        header.numberOfColumns = value.toInt();
    else if (is("ChartSizeX"))
        header.chartSizeX = value.toFloat();
    else if (is("BarSizeX"))
        header.barSizeX = value.toFloat();
    else if (is("BarSizeY"))
        header.barSizeY = value.toFloat();
    else if (is("DistancePaperEdgeToBar"))
        header.distancePaperEdgeToBar = value.toFloat();
    else if (is("DistBarToFirstLine"))
        header.distBarToFirstLine = value.toFloat();
    else if (is("MarkersDistance"))
        header.markersDistance = value.toFloat();
    else if (is("PatchSizeX"))
        header.patchSizeX = value.toFloat();
    else if (is("PatchSizeY"))
        header.patchSizeY = value.toFloat();
    else if (is("MarkerPatchDistance"))
        header.markerPatchDistance = value.toFloat();
    else if (is("ColorSpace"))
        header.colorSpaceName = value;
    else if (is("DensityStandard"))
        header.densityStandard = value;
    else if (is("Illumination"))
        header.illumination = value;
    else if (is("Observer"))
        header.observer = value;
    else if (is("Type"))
        header.chartReaderType = value;
}
}

namespace {
// QChar::isSpace, with printable ASCII decided first.
bool isFieldSeparator(QChar c)
{
    // Most characters of a data line are printable ASCII and are settled by this comparison. Tabs,
    // other control characters and everything from 0x80 up go on to isSpace.
    const ushort u = c.unicode();
    if (u > ' ' && u < 0x80)
        return false;
    return u == ' ' || c.isSpace();
}
}

// Cuts a line at runs of blanks, so leading or repeated blanks make no empty fields. The
// references point into the caller's string and the vector is the shared m_parts: the result holds
// only while that string lives unchanged and until the next call.
const QVector<QStringRef>& CGATSFile::splitDataLine(const QString& line)
{
    QVector<QStringRef>& parts = m_parts;
    // resize(0) rather than a new vector keeps the allocated room from one line to the next.
    parts.resize(0);
    const int length = line.size();
    const QChar* chars = line.constData();
    int i = 0;
    while (i < length) {
        while (i < length && isFieldSeparator(chars[i]))
            ++i;
        const int start = i;
        while (i < length && !isFieldSeparator(chars[i]))
            ++i;
        if (i > start)
            parts.append(QStringRef(&line, start, i - start));
    }
    return parts;
}

// The second word of the keyword's line as a number: "NUMBER_OF_SETS 24" gives 24. A missing line,
// a missing value and text that is no number all give -1.
int CGATSFile::intKeywordValue(const QStringList& lines, const QString& keyword)
{
    const QStringList parts = firstLineStartingWith(lines, keyword).split(whiteSpaceRun(), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return -1;
    bool ok = false;
    const int value = parts.at(1).toInt(&ok);
    return ok ? value : -1;
}

QString CGATSFile::textKeywordValue(const QStringList& lines, const QString& keyword)
{
    const QStringList parts = firstLineStartingWith(lines, keyword).split(whiteSpaceRun(), Qt::KeepEmptyParts);
    return parts.size() < 2 ? QString() : parts.at(1);
}

// Unlike textKeywordValue, this keeps everything after the keyword, so an ink name may contain
// blanks.
QString CGATSFile::keywordText(const QStringList& lines, const QString& keyword)
{
    const QString line = firstLineStartingWith(lines, keyword);
    if (line.isEmpty())
        return QString();
    // 12 is the length of "PLUS_1_COLOR" and its siblings. A keyword of another length would need
    // its own offset.
    int start = 12;
    while (start < line.size() && line.at(start).isSpace())
        ++start;
    return line.mid(start);
}

// Folds "no known name" into instrument 0. parseHeader stores instrumentNamed next to it, so that
// a real 0 can be told from this default.
int CGATSFile::instrumentFromHeader(const QStringList& lines)
{
    return std::max(0, namedInstrument(lines));
}

// The instrument the INSTRUMENTATION line names; -1 without the line or a known name.
int CGATSFile::namedInstrument(const QStringList& lines)
{
    const QString line = firstLineStartingWith(lines, QStringLiteral("INSTRUMENTATION"));
    if (line.isEmpty())
        return -1;
    if (line.contains(QLatin1String("Vexa 2")))
        return 1;
    if (line.contains(QLatin1String("Pro")) || line.contains(QLatin1String("pellax"), Qt::CaseInsensitive))
        return 0;
    if (line.contains(QLatin1String("Ostrel"), Qt::CaseInsensitive))
        return 5;
    // The longer name has to be tested first, since "Gantrel" below matches both models.
    if (line.contains(QLatin1String("Gantrel 2"), Qt::CaseInsensitive))
        return 3;
    if (line.contains(QLatin1String("Gantrel"), Qt::CaseInsensitive))
        return 2;
    return -1;
}

// The number that the own writer puts after "Serial number" in INSTRUMENTATION.
int CGATSFile::serialNumberFromHeader(const QStringList& lines)
{
    // "Serial number 1234" yields 1234. Without the phrase, or with more digits than an int holds,
    // the result is 0.
    static const QRegularExpression serial(QStringLiteral("Serial number\\s+(\\d+)"));
    const QRegularExpressionMatch match =
        serial.match(firstLineStartingWith(lines, QStringLiteral("INSTRUMENTATION")));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The first MEASUREMENT_SOURCE or FILTER line decides alone: if its filter isn't recognised the
// answer is -1, and later lines aren't consulted.
int CGATSFile::conditionFromHeader(const QStringList& lines)
{
    for (const QString& line : lines) {
        const auto has = [&line](const char* text) { return line.contains(QLatin1String(text), Qt::CaseInsensitive); };
        if (line.startsWith(QLatin1String("MEASUREMENT_SOURCE"))) {
            if (has("Filter=no"))
                return 0;
            if (has("Filter=D50"))
                return 1;
            return has("Filter=UVcut") ? 2 : -1;
        }
        if (line.startsWith(QLatin1String("FILTER"))) {
            if (has("no"))
                return 0;
            if (has("D50"))
                return 1;
            return has("UV") ? 2 : -1;
        }
    }
    return -1;
}

void CGATSFile::parseChartReaderInfo(const QStringList& lines, CGATSHeaderInfo& header)
{
    // Matches a single blank, plus sign or quote; SkipEmptyParts removes the empty pieces between
    // neighbouring separators.
    static const QRegularExpression separators(QStringLiteral("[\\s+\"]"));
    header.hasChartReaderInfo = false;
    const QString line = firstLineStartingWith(lines, QStringLiteral("Ostrel_INFO"));
    if (line.isEmpty())
        return;
    header.hasChartReaderInfo = true;
    QStringList parts = line.split(separators, Qt::SkipEmptyParts);
    // The first piece is the keyword itself. It exists whenever the line was found, so removing it
    // needs no check.
    parts.removeFirst();
    for (const QString& part : qAsConst(parts)) {
        AttributePair attribute;
        // Pieces that AttributePair can't parse are passed over; they don't fail the header.
        if (attribute.parse(part))
            setChartReaderField(header, attribute.name, attribute.value);
    }
}

// Reads the field list from the single line after BEGIN_DATA_FORMAT and sets the flags that later
// tell the line readers which columns to expect. Returns false if the marker is missing or is the
// last header line.
bool CGATSFile::parseDataFormat(const QStringList& lines, CGATSHeaderInfo& header)
{
    int formatLine = -1;
    for (int i = 0; i < lines.size() && formatLine < 0; ++i) {
        if (lines.at(i).startsWith(QLatin1String("BEGIN_DATA_FORMAT")))
            formatLine = i;
    }
    if (formatLine < 0 || formatLine + 1 >= lines.size())
        return false;
    const QString& f = lines.at(formatLine + 1);
    header.hasSampleId = containsAny(f, {"SampleID", "SAMPLE_ID"}, Qt::CaseInsensitive);
    header.hasSampleName = containsAny(f, {"SAMPLE_NAME", "SampleName", "SAMPLE_N", "SAMPLE_LOC"}, Qt::CaseInsensitive)
        || f.contains(QLatin1String("SAMPLE-LOC"));
    header.hasXYZ = containsAll(f, {"XYZ_X", "XYZ_Y", "XYZ_Z"});
    header.hasXyY = containsAll(f, {"XYY_X", "XYY_Y", "XYY_CAPY"});
    header.hasStdDev = containsAll(f, {"STDEV_X", "STDEV_Y", "STDEV_Z", "STDEV_DE"});
    parseDeviceFields(f, header);
    // Lab and LCh share the LAB_L column, so a list with both has five such columns, not six.
    // expectedFieldCount and readMeasuredValues count on that.
    header.hasLab = containsAll(f, {"LAB_L", "LAB_A", "LAB_B"}, Qt::CaseInsensitive);
    header.hasLch = containsAll(f, {"LAB_L", "LAB_C", "LAB_H"}, Qt::CaseInsensitive);
    if (hasWavelength(f, 400) && hasWavelength(f, 700)) {
        header.hasSpectral = true;
        header.spectral380To730 = false;
    }
    // Has to come after the 400 to 700 test: a list running from 380 to 730 normally names 400 and
    // 700 too, passes both tests, and must end up as the wide range.
    if (hasWavelength(f, 380) && hasWavelength(f, 730)) {
        header.hasSpectral = true;
        header.spectral380To730 = true;
    }
    header.hasDensity = containsAll(f, {"D_VIS", "D_RED", "D_GREEN", "D_BLUE"});
    header.hasDensityType = f.contains(QLatin1String("D_TYPE"));
    return true;
}

// Collects the lines before the data block in headerLines, then lets each helper search them by
// keyword, so their order hardly matters. Several results, such as hasDeviceValues, hasSpectral
// and plusColors, are only added and never reset, so the header passed in should be fresh.
bool CGATSFile::parseHeader(QTextStream& stream, CGATSHeaderInfo& header)
{
    headerLines.clear();
    stream.seek(0);
    QString line = stream.readLine();
    if (isSingleLine(line))
        return false;
    // readLine gives a null string at the end of the stream, whereas a blank line is only empty. A
    // file without a data block therefore ends the loop with all its lines collected, and
    // parseData is what refuses it.
    while (!line.isNull() && !beginsDataBlock(line)) {
        headerLines.append(line);
        line = stream.readLine();
    }
    header.rowLength = intKeywordValue(headerLines, QStringLiteral("LGOROWLENGTH"));
    header.numberOfFields = intKeywordValue(headerLines, QStringLiteral("NUMBER_OF_FIELDS"));
    header.numberOfStrips = intKeywordValue(headerLines, QStringLiteral("NumberOfStrips"));
    header.numberOfSets = intKeywordValue(headerLines, QStringLiteral("NUMBER_OF_SETS"));
    header.instrument = instrumentFromHeader(headerLines);
    header.instrumentNamed = namedInstrument(headerLines) >= 0;
    header.serialNumber = serialNumberFromHeader(headerLines);
    header.calibrationStandard = readCalibrationStandard(headerLines);
    header.measurementCondition = conditionFromHeader(headerLines);
    header.hasGapToPatchRatio = !firstLineStartingWith(headerLines, QStringLiteral("GAPTOPATCHRATIO")).isEmpty();
    parseChartReaderInfo(headerLines, header);
    // Missing numbers leave no gap: with only PLUS_1_COLOR and PLUS_3_COLOR, plusColors holds two
    // entries.
    for (int n = 1; n <= 4; ++n) {
        const QString ink = keywordText(headerLines, QStringLiteral("PLUS_%1_COLOR").arg(n));
        if (!ink.isEmpty())
            header.plusColors.append(ink);
    }
    return parseDataFormat(headerLines, header);
}

// The number of columns implied by the flags, to be checked against NUMBER_OF_FIELDS. Id, name,
// CMYK, XYZ, Lab and the wide spectrum give 1 + 1 + 4 + 3 + 3 + 36 = 48. Standard deviations
// aren't counted here; CGATSIT8CIELabFile adds them.
int CGATSFile::expectedFieldCount(const CGATSHeaderInfo& header) const
{
    int count = (header.hasSampleId ? 1 : 0) + (header.hasSampleName ? 1 : 0);
    count += (header.hasXYZ ? 3 : 0) + (header.hasXyY ? 3 : 0);
    // Colour space 0 is RGB with 3 columns, and each step up adds one: CMYK is 1 + 3 = 4, eight
    // colours 5 + 3 = 8.
    if (header.hasDeviceValues && header.printerColorSpace >= 0 && header.printerColorSpace <= 5)
        count += header.printerColorSpace + 3;
    if (header.hasLab && header.hasLch)
        count += 5;
    else if (header.hasLab || header.hasLch)
        count += 3;
    if (header.hasSpectral)
        count += header.spectral380To730 ? 36 : 31;
    count += (header.hasDensityType ? 1 : 0) + (header.hasDensity ? 4 : 0);
    return count;
}

// Rewinds, skips to the line after BEGIN_DATA and reads the patches from there; numberOfSets must
// already be in the header. On success the stream is back at its start. If a line fails, the
// patches read before it stay in the list.
bool CGATSFile::parseData(QTextStream& stream, CGATSHeaderInfo& header, QList<Quvx::Patch*>& patches)
{
    stream.seek(0);
    QString line = stream.readLine();
    // Searches anywhere in the line, so an indented marker is found here, while beginsDataBlock
    // wants it at the start.
    while (!line.isNull() && !(line.contains(QLatin1String("BEGIN_DATA"))
                               && !line.contains(QLatin1String("BEGIN_DATA_FORMAT"))))
        line = stream.readLine();
    if (line.isNull()) {
        stream.seek(0);
        return false;
    }
    pageCount = 0;
    // Starts optimistic and is lowered by a line whose sample name gives no position. One such
    // line is enough to drop the positions of all patches below.
    hasLocations = true;
    if (!readDataLines(stream, header, patches))
        return false;
    if (!hasLocations)
        clearLocations(patches);
    stream.seek(0);
    return true;
}

// Positions are kept for the whole chart or not at all. Resetting to a default location and
// putting back only id and name also clears any other field of the location.
void CGATSFile::clearLocations(QList<Quvx::Patch*>& patches)
{
    for (Quvx::Patch* patch : patches) {
        Quvx::PatchLocation location;
        location.sampleId = patch->location.sampleId;
        location.sampleName = patch->location.sampleName;
        patch->location = location;
    }
}

// Every id 1..n present makes the order a permutation; otherwise nothing changes.
void CGATSFile::sortBySampleId(QList<Quvx::Patch*>& patches)
{
    // Only the first patch of a repeated id is entered.
    QHash<int, Quvx::Patch*> firstWithId;
    for (Quvx::Patch* patch : qAsConst(patches)) {
        if (!firstWithId.contains(patch->location.sampleId))
            firstWithId.insert(patch->location.sampleId, patch);
    }
    QList<Quvx::Patch*> sorted;
    sorted.reserve(patches.size());
    // There are as many ids to find as patches, so finding them all proves that none is repeated
    // and none gets lost. Ids 3, 1, 2 are reordered; with 1, 1, 2 the id 3 is missing and the list
    // stays as it was.
    for (int id = 1; id <= patches.size(); ++id) {
        Quvx::Patch* patch = firstWithId.value(id, nullptr);
        if (!patch)
            return;
        sorted.append(patch);
    }
    patches = sorted;
}

// Checks the length before resizing, so a short line leaves values alone. A count of 0 succeeds
// with an empty vector.
bool CGATSFile::readNumbers(const QVector<QStringRef>& parts, int& next, int count, QVector<double>& values)
{
    if (next + count > parts.size())
        return false;
    values.resize(count);
    return readNumbers(parts, next, count, values.data());
}

bool CGATSFile::readNumbers(const QVector<QStringRef>& parts, int& next, int count, double* values)
{
    // Tested up front so that a short line neither writes values nor moves next.
    if (next + count > parts.size())
        return false;
    for (int i = 0; i < count; ++i)
        values[i] = CGATSNumbers::toDouble(parts.at(next + i));
    next += count;
    return true;
}

// Takes the id and name columns and moves next past them. A missing column isn't an error here; it
// only costs the file its positions.
void CGATSFile::readSampleFields(const QVector<QStringRef>& parts, int& next, const CGATSHeaderInfo& header,
                                 Quvx::Patch& patch)
{
    if (header.hasSampleId && next < parts.size())
        patch.location.sampleId = CGATSNumbers::toInt(parts.at(next++));
    if (!header.hasSampleName || next >= parts.size()) {
        hasLocations = false;
        return;
    }
    const QString name = parts.at(next++).toString();
    Quvx::PatchLocation location;
    // Once hasLocations is false it stays so for the rest of the block. The id returned by
    // parseSampleLocation replaces the one read from the id column.
    if (parseSampleLocation(patch.location.sampleId, name, location) && hasLocations) {
        patch.location.page = location.page;
        patch.location.row = location.row;
        patch.location.column = location.column;
        patch.location.sampleId = location.sampleId;
    } else {
        hasLocations = false;
    }
    patch.location.sampleName = name;
}

// The number of values picks the class. The caller gets a new object, or null for a count outside
// 3 to 8.
Quvx::ColorValue* CGATSFile::deviceColorValue(const QVector<double>& values)
{
    switch (values.size()) {
    case 3:
        return new Quvx::RgbColorValue(values);
    case 4:
        return new Quvx::CmykColorValue(values);
    case 5:
        return new Quvx::FiveColorValue(values);
    case 6:
        return new Quvx::SixColorValue(values);
    case 7:
        return new Quvx::SevenColorValue(values);
    case 8:
        return new Quvx::EightColorValue(values);
    default:
        return nullptr;
    }
}

bool CGATSFile::readDeviceValues(const QVector<QStringRef>& parts, int& next, const CGATSHeaderInfo& header,
                                 Quvx::Patch& patch)
{
    const int space = header.printerColorSpace;
    // A colour space outside 0 to 5 gives count 0: readNumbers then succeeds with no values,
    // deviceColorValue returns null and the line is refused.
    const int count = space >= 0 && space <= 5 ? space + 3 : 0;
    // CMYK, the common case, straight from the numbers.
    if (count == 4) {
        double cmyk[4];
        // The colour is created only after its four numbers were read, so a short line allocates
        // nothing.
        return readNumbers(parts, next, count, cmyk) && patch.addTargetColor(new Quvx::CmykColorValue(cmyk, 4));
    }
    QVector<double> values;
    if (!readNumbers(parts, next, count, values))
        return false;
    Quvx::ColorValue* value = deviceColorValue(values);
    return value && patch.addTargetColor(value);
}

namespace {
// The next line of text from position on, as QTextStream::readLine gives it:
// up to a line feed or the end, without the feed and a carriage return just
// before it. Past the end the line is empty.
void takeLine(const QString& text, int& position, QString& line)
{
    if (position >= text.size()) {
        line.clear();
        return;
    }
    int end = text.indexOf(QLatin1Char('\n'), position);
    if (end < 0)
        end = text.size();
    // Taken before end is moved back over a carriage return. In "A\r\nB" the feed is at 2, so next
    // is 3 while the line ends at 1, giving "A" and then "B".
    const int next = end + 1;
    // The comparison with position keeps a blank line from looking at the character before its own
    // start.
    if (end > position && text.at(end - 1) == QLatin1Char('\r'))
        --end;
    line.setUnicode(text.constData() + position, end - position);
    position = next;
}
}

// Reads exactly numberOfSets lines from the stream's current position. Lines beyond that count,
// such as the end marker, aren't looked at; a block that is too short yields empty lines, which
// the line parsers refuse. A count of -1 or 0 succeeds without patches.
bool CGATSFile::readDataLines(QTextStream& stream, CGATSHeaderInfo& header, QList<Quvx::Patch*>& patches)
{
    // The data block decoded in one go; each line is copied into one reused string.
    const QString text = stream.readAll();
    int position = 0;
    QString line;
    // The count comes straight from the file, so the room reserved ahead is held between 0 and
    // 1048576. The list still grows past that if there really are more lines.
    patches.reserve(patches.size() + qBound(0, header.numberOfSets, 1 << 20));
    for (int index = 0; index < header.numberOfSets; ++index) {
        auto* patch = new Quvx::Patch();
        takeLine(text, position, line);
        if (!parseDataLine(line, header, *patch)) {
            // The patch isn't in the list yet, so nobody else would free it.
            delete patch;
            stream.seek(0);
            return false;
        }
        patch->index = index;
        patches.append(patch);
    }
    return true;
}

namespace {
// The readings are kept on the 0-1 scale; the engine's white has Y 100.
Quvx::LabColorValue* labFromXyz(const double* xyz)
{
    // Undoes the 0-1 scale before converting: Y 0.5 becomes 50 against a white of 100. The caller
    // owns the result.
    const double scaled[3] = {xyz[0] * 100.0, xyz[1] * 100.0, xyz[2] * 100.0};
    auto* lab = new Quvx::LabColorValue();
    Quvx::XYZColorValue(scaled, 3).convertTo(*lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg);
    return lab;
}
}

// Takes the columns in a fixed order: XYZ, xyY, Lab or LCh, spectrum, density. next is the only
// link to the fields, so each group has to consume exactly its own columns or the following ones
// shift. Returns false when a group is cut short.
bool CGATSFile::readMeasuredValues(const QVector<QStringRef>& parts, int& next, CGATSHeaderInfo& header,
                                   Quvx::MeasuredColorValue& measured)
{
    const bool converts = convertsReadValues();
    double xyz[3];
    double v[5];
    if (header.hasXYZ) {
        if (!readNumbers(parts, next, 3, xyz))
            return false;
        // A component above 1 shows that the file uses percent. The flag is remembered because a
        // dark patch may stay below 1 throughout: after a row with 85.0, a later 0.9 is read as
        // 0.009.
        if (xyzInPercent || xyz[0] > 1.0 || xyz[1] > 1.0 || xyz[2] > 1.0) {
            xyzInPercent = true;
            for (double& value : xyz)
                value /= 100.0;
        }
        measured.addColorValue(new Quvx::XYZColorValue(xyz, 3));
    }
    if (header.hasXyY) {
        if (!readNumbers(parts, next, 3, v))
            return false;
        // The file has x, y, Y, while the constructor wants Y first.
        measured.addColorValue(new Quvx::YxyColorValue(v[2], v[0], v[1]));
    }
    // Readers that convert get a Lab value computed from XYZ when the file has no Lab columns.
    if (converts && header.hasXYZ && !header.hasLab)
        measured.addColorValue(labFromXyz(xyz));
    if (header.hasLab || header.hasLch) {
        if (!readNumbers(parts, next, header.hasLab && header.hasLch ? 5 : 3, v))
            return false;
        if (header.hasLab)
            measured.addColorValue(new Quvx::LabColorValue(v, 3, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
        if (header.hasLch) {
            // Index of C. With both kinds the columns are L, a, b, C, H, so C and H are 3 and 4;
            // with LCh alone they are 1 and 2. L is 0 either way.
            const int c = header.hasLab ? 3 : 1;
            auto* lch = new Quvx::LchColorValue(v[0], v[c], v[c + 1], kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg);
            // A converting reader stores LCh as Lab, or drops it if the file already has Lab.
            // Other readers keep LCh as read.
            if (converts && !header.hasLab) {
                auto* lab = new Quvx::LabColorValue();
                lch->convertTo(*lab);
                delete lch;
                measured.addColorValue(lab);
            } else if (!converts) {
                measured.addColorValue(lch);
            } else {
                delete lch;
            }
        }
    }
    if (header.hasSpectral && !readSpectrum(parts, next, header, measured))
        return false;
    // Density columns are stepped over; their values aren't kept.
    next += (header.hasDensity ? 4 : 0) + (header.hasDensityType ? 1 : 0);
    return true;
}

bool CGATSFile::readSpectrum(const QVector<QStringRef>& parts, int& next, CGATSHeaderInfo& header,
                             Quvx::MeasuredColorValue& measured)
{
    const bool full = header.spectral380To730;
    QVector<double> values;
    // At 10 nm steps, 380 to 730 makes 36 bands and 400 to 700 makes 31.
    if (!readNumbers(parts, next, full ? 36 : 31, values))
        return false;
    for (double& value : values) {
        // Factors up to 2.0 pass as they are, so 1.05 stays 1.05. Once a larger value has set the
        // flag, later values are divided however small they are.
        if (spectralInPercent || value > 2.0) {
            spectralInPercent = true;
            value /= 100.0;
        }
    }
    const auto standard = eDeviceCalibrationStandard(header.calibrationStandard);
    const Quvx::SpectralRange range = full ? Quvx::SpectralRange() : Quvx::SpectralRange(31, 400.0, 10.0);
    auto* spectrum = new Quvx::SpectralColorValue(values, range, standard);
    QVector<double> widened;
    // Converting readers get the narrow spectrum resampled to the default range. If coordinates
    // fails, the spectrum keeps its 31 bands.
    if (!full && convertsReadValues() && spectrum->coordinates(Quvx::SpectralRange(), widened))
        spectrum->setCoordinates(widened, Quvx::SpectralRange(), standard);
    measured.addColorValue(spectrum);
    return true;
}

// Turns one data line into a patch: sample fields, device values, then measured values, all
// sharing the cursor next. A false result may leave the patch partly filled, and readDataLines
// then deletes it.
bool CGATSFile::parseMeasuredLine(const QString& rawLine, CGATSHeaderInfo& header, Quvx::Patch& patch,
                                  bool fieldCountRequired)
{
    // Comma decimals read as numbers.
    const QString line = rawLine.contains(QLatin1Char(',')) ? QString(rawLine).replace(QLatin1Char(','), QLatin1Char('.'))
                                                            : rawLine;
    // The fields refer to the local line, not to rawLine, so it has to stay alive until the last
    // value is read.
    const QVector<QStringRef>& parts = splitDataLine(line);
    if (parts.isEmpty())
        return false;
    // If a count is stated or required, it must equal the one implied by the field list, and the
    // line may have more fields but not fewer. Required but unstated always fails, because -1
    // equals no expected count.
    if ((fieldCountRequired || header.numberOfFields >= 0)
        && (expectedFieldCount(header) != header.numberOfFields || parts.size() < header.numberOfFields))
        return false;
    int next = 0;
    readSampleFields(parts, next, header, patch);
    if (header.hasDeviceValues && !readDeviceValues(parts, next, header, patch))
        return false;
    auto* measured = new Quvx::MeasuredColorValue(eIlluminationMode(header.measurementCondition), &patch);
    if (!readMeasuredValues(parts, next, header, *measured)) {
        delete measured;
        return false;
    }
    // A line with only device values is valid: the empty measurement is discarded and the patch
    // keeps its target colour.
    if (measured->color().isEmpty())
        delete measured;
    else
        patch.addMeasuredColor(measured);
    return true;
}
