/*
 * Reads IT8 scanner-target references and works out which target a file describes. The general
 * header parser runs first and fills headerLines; these are then searched for product marks and
 * makers' names, which settle m_fileKind. That kind decides how parseData finds the first data
 * line, so the header has to be parsed before the data. Each line contributes its id, its name and
 * a Lab value, while chart positions aren't derived here.
 */
#include "CGATSIT8CIELabFile.h"

#include "CGATSHeaderInfo.h"
#include "CGATSNumbers.h"

#include <LabColorValue.h>
#include <MeasuredColorValue.h>
#include <Patch.h>

#include <QTextStream>

namespace {
struct MarkedTarget {
    bool it8_1 = false;
    bool it8_2 = false;
};

// 11 and 9, or 14 and 12, for the makers' transparencies and reflective targets.
int makerKind(const QString& line, const MarkedTarget& marks, bool& decided)
{
    const auto kindFor = [&marks](int transparency, int reflective) {
        // If both marks are present the transparency wins; with neither there is no kind.
        return marks.it8_1 ? transparency : (marks.it8_2 ? reflective : -1);
    };
    // Set as soon as a maker is recognised, even if the missing marks make the kind -1. The caller
    // then doesn't try the MANUFACTURER line.
    decided = true;
    if (line.contains(QLatin1String("Sorrel"), Qt::CaseInsensitive))
        return kindFor(11, 9);
    if (line.contains(QLatin1String("LaserSoft"), Qt::CaseInsensitive))
        return kindFor(14, 12);
    decided = false;
    return -1;
}

// The first part containing a mark decides. Within a part the table order counts: one with both
// "Q60R1" and "IT8.7/2" gives 6, because product names stand before the general marks.
int descriptorKind(const QStringList& parts)
{
    static const QList<QPair<QString, int>> marks{{"Q60E3", 8}, {"Q60E1", 7}, {"Q60R1", 6},
                                                  {"Q60R2", 6}, {"IT8.7/2", 4}, {"IT8.7/1", 5}};
    for (const QString& part : parts) {
        for (const auto& mark : marks) {
            if (part.contains(mark.first))
                return mark.second;
        }
    }
    return -1;
}

// Text between the outermost quotes: for PROD_DATE "abc" they are at 10 and 14, so 3 characters
// from 11 on. With a single quote it is the rest of the line, with none the whole line.
QString quotedText(const QString& line)
{
    const int first = line.indexOf(QLatin1Char('"'));
    if (first < 0)
        return line;
    const int last = line.lastIndexOf(QLatin1Char('"'));
    return last == first ? line.mid(first + 1) : line.mid(first + 1, last - first - 1);
}
}

CGATSLoadStatus CGATSIT8CIELabFile::loadReference(const QString& path, QList<Quvx::Patch*>& patches)
{
    return readReference(path, patches, false);
}

bool CGATSIT8CIELabFile::parseHeader(QTextStream& stream, CGATSHeaderInfo& header)
{
    if (!CGATSFile::parseHeader(stream, header))
        return false;
    MarkedTarget marks;
    QString originator;
    QString manufacturer;
    QStringList descriptorParts;
    // If a keyword occurs again, the later line replaces the earlier one.
    for (const QString& line : qAsConst(headerLines)) {
        if (line.startsWith(QLatin1String("IT8.7/1")))
            marks.it8_1 = true;
        else if (line.startsWith(QLatin1String("IT8.7/2")))
            marks.it8_2 = true;
        else if (line.startsWith(QLatin1String("ORIGINATOR")))
            originator = line;
        else if (line.startsWith(QLatin1String("DESCRIPTOR")))
            descriptorParts = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
        else if (line.startsWith(QLatin1String("MANUFACTURER")))
            manufacturer = line;
        else if (line.contains(QLatin1String("PROD_DATE")))
            dateText = quotedText(line);
    }
    // The descriptor has priority, then the originator, then the manufacturer. If none gives a
    // kind, the header is refused.
    m_fileKind = descriptorKind(descriptorParts);
    bool decided = false;
    if (m_fileKind == -1 && !originator.isEmpty())
        m_fileKind = makerKind(originator, marks, decided);
    if (m_fileKind == -1 && !decided && !manufacturer.isEmpty())
        m_fileKind = makerKind(manufacturer, marks, decided);
    return m_fileKind != -1;
}

bool CGATSIT8CIELabFile::parseData(QTextStream& stream, CGATSHeaderInfo& header, QList<Quvx::Patch*>& patches)
{
    stream.seek(0);
    // Kinds 9 to 17 have an ordinary data block. For 4 to 8 the data begins after the line
    // containing "#ID".
    if (m_fileKind == -1 || (m_fileKind >= 9 && m_fileKind <= 17))
        return CGATSFile::parseData(stream, header, patches);
    QString line = stream.readLine();
    while (!line.isNull() && !line.contains(QLatin1String("#ID")))
        line = stream.readLine();
    if (line.isNull()) {
        stream.seek(0);
        return false;
    }
    pageCount = 0;
    // On this path the list is emptied and its patches are deleted, so callers must not hold
    // pointers to them. The general parseData appends instead.
    qDeleteAll(patches);
    patches.clear();
    if (!readDataLines(stream, header, patches))
        return false;
    stream.seek(0);
    return true;
}

int CGATSIT8CIELabFile::expectedFieldCount(const CGATSHeaderInfo& header) const
{
    // The four columns are STDEV_X, STDEV_Y, STDEV_Z and STDEV_DE.
    return CGATSFile::expectedFieldCount(header) + (header.hasStdDev ? 4 : 0);
}

void CGATSIT8CIELabFile::addLab(const QVector<QStringRef>& parts, const CGATSHeaderInfo& header, Quvx::Patch& patch)
{
    if (!header.hasLab)
        return;
    // Lab is expected right after id, name and XYZ: with id and XYZ but no name it starts at 1 + 3
    // = 4. Fields beyond the end of the line count as 0.
    const int at = (header.hasSampleId ? 1 : 0) + (header.hasSampleName ? 1 : 0) + (header.hasXYZ ? 3 : 0);
    const auto number = [&parts](int i) { return i < parts.size() ? CGATSNumbers::toDouble(parts.at(i)) : 0.0; };
    auto* measured = new Quvx::MeasuredColorValue();
    measured->addColorValue(
        new Quvx::LabColorValue(number(at), number(at + 1), number(at + 2), kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
    patch.addMeasuredColor(measured);
}

bool CGATSIT8CIELabFile::parseDataLine(const QString& line, CGATSHeaderInfo& header, Quvx::Patch& patch)
{
    const QVector<QStringRef>& parts = splitDataLine(line);
    if (parts.isEmpty() || parts.size() < header.numberOfFields)
        return false;
    int next = 0;
    if (header.hasSampleId)
        patch.location.sampleId = CGATSNumbers::toInt(parts.at(next++));
    // Names aren't read as positions here, so the general parseData resets the locations and keeps
    // only id and name.
    hasLocations = false;
    if (header.hasSampleName && next < parts.size())
        patch.location.sampleName = parts.at(next).toString();
    addLab(parts, header, patch);
    return true;
}
