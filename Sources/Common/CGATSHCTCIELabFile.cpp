/*
 * Reads scanner-target references whose header uses keywords of its own and whose sample ids are a
 * letter and a number. parseHeader gathers the header lines, derives the counts, date and file
 * kind, and leaves the field list to the shared parseDataFormat. The kind must be known before
 * parseData runs, since the inherited version chooses its way of finding the data by it. Each data
 * line then gives a chart position and a Lab value, and hasLocations records whether all positions
 * could be read.
 */
#include "CGATSHCTCIELabFile.h"

#include "CGATSHeaderInfo.h"

#include <Patch.h>

#include <QTextStream>

CGATSLoadStatus CGATSHCTCIELabFile::loadReference(const QString& path, QList<Quvx::Patch*>& patches)
{
    return readReference(path, patches, true);
}

namespace {
// Returns 15 for reflective material, 16 for 4x5 film and 17 for 6x7 or 35 film. Anything else is
// -1, which makes parseHeader refuse the file.
int mediaKind(const QString& type, const QString& size)
{
    if (type == QLatin1String("REFLECTION"))
        return 15;
    if (type != QLatin1String("TRANSMISSION"))
        return -1;
    if (size == QLatin1String("4x5"))
        return 16;
    if (size.contains(QLatin1String("6x7"), Qt::CaseInsensitive) || size.contains(QLatin1String("35")))
        return 17;
    return -1;
}
}

bool CGATSHCTCIELabFile::parseHeader(QTextStream& stream, CGATSHeaderInfo& header)
{
    headerLines.clear();
    stream.seek(0);
    QString line = stream.readLine();
    if (isSingleLine(line))
        return false;
    while (!line.isNull()
           && !(line.startsWith(QLatin1String("BEGIN_DATA")) && !line.startsWith(QLatin1String("BEGIN_DATA_FORMAT")))) {
        headerLines.append(line);
        line = stream.readLine();
    }
    header.rowLength = intKeywordValue(headerLines, QStringLiteral("ROWS_ALPHA"));
    // Used as the least number of fields per line. Id, XYZ and Lab make 1 + 3 + 3 = 7.
    header.numberOfFields = 7;
    header.numberOfStrips = 1;
    header.numberOfSets = intKeywordValue(headerLines, QStringLiteral("PATCHES_ACTIVE"));
    const int day = intKeywordValue(headerLines, QStringLiteral("DAY"));
    const int month = intKeywordValue(headerLines, QStringLiteral("MONTH"));
    const int year = intKeywordValue(headerLines, QStringLiteral("YEAR"));
    // Month comes first: DAY 5 and MONTH 3 give "3/5/" and the year. If a part is missing, the
    // text is empty.
    dateText = day >= 1 && month >= 1 && year >= 1 ? QStringLiteral("%1/%2/%3").arg(month).arg(day).arg(year) : QString();
    m_fileKind = mediaKind(textKeywordValue(headerLines, QStringLiteral("MEDIA_TYPE")),
                           textKeywordValue(headerLines, QStringLiteral("MEDIA_SIZE")));
    if (m_fileKind == -1)
        return false;
    return parseDataFormat(headerLines, header);
}

bool CGATSHCTCIELabFile::parseSampleLocation(int, const QString& name, Quvx::PatchLocation& location)
{
    if (name.size() < 2 || !name.at(0).isLetter())
        return false;
    const ushort code = name.at(0).unicode();
    location.page = 1;
    // Capitals count from 1: "C12" has code 67, hence row 3, and column 12. Case isn't folded, so
    // "a" gives 33.
    location.row = code <= 255 ? int(static_cast<signed char>(code & 0xff)) - 64 : -64;
    bool ok = false;
    const int column = name.midRef(1).toInt(&ok);
    if (!ok || column < 1)
        return false;
    location.column = column;
    return true;
}

bool CGATSHCTCIELabFile::parseDataLine(const QString& line, CGATSHeaderInfo& header, Quvx::Patch& patch)
{
    const QVector<QStringRef>& parts = splitDataLine(line);
    if (parts.size() < header.numberOfFields)
        return false;
    Quvx::PatchLocation location;
    // The position comes from the id column, not from a name. After the first failure no later
    // line sets a position, and parseData clears those already set.
    if (header.hasSampleId && parseSampleLocation(-1, parts.at(0).toString(), location) && hasLocations) {
        patch.location.page = location.page;
        patch.location.row = location.row;
        patch.location.column = location.column;
    } else {
        hasLocations = false;
    }
    addLab(parts, header, patch);
    return true;
}
