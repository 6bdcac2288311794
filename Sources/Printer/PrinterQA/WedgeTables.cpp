/*
 * Parses the wedge tables from Qt resources and serves them as CMYK quadruples, source marks or
 * single numeric columns. The public functions share one line reader, which learns the field names
 * from the format block and then checks each data line against them. A table is read whole or not
 * at all: one malformed data line makes the result empty. Nothing is cached, so each call opens
 * and parses the resource again.
 */
#include "WedgeTables.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace WedgeTablesDetail {

// Holds one data line twice: as parsed channels, in C, M, Y, K order wherever their columns stand,
// and as raw texts, which line up with the field names so that any field can be found by index.
struct Row
{
    QVector<double> cmyk;
    QString source;
    QStringList values;
};

// The data lines of the table, split at blanks; false when one is malformed.
bool readRows(const QString& resource, QVector<Row>& rows, QStringList* fieldNames = nullptr)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    QStringList fields;
    bool inData = false;
    bool inFormat = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1String("BEGIN_DATA_FORMAT")) {
            inFormat = true;
        } else if (line == QLatin1String("END_DATA_FORMAT")) {
            inFormat = false;
        } else if (inFormat) {
            // Field names may be spread over several lines. They must come before the data, since
            // a data line is measured against the names gathered so far.
            fields += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else if (line == QLatin1String("BEGIN_DATA")) {
            inData = true;
        } else if (line == QLatin1String("END_DATA")) {
            inData = false;
        } else if (inData) {
            const QStringList values = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (values.size() != fields.size())
                return false;
            Row row;
            row.values = values;
            for (const char* channel : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}) {
                bool ok = false;
                const int index = fields.indexOf(QLatin1String(channel));
                // A channel missing from the format leaves ok false, so the table is refused
                // rather than filled with zeros.
                row.cmyk << (index >= 0 ? values.at(index).toDouble(&ok) : 0.0);
                if (!ok)
                    return false;
            }
            const int source = fields.indexOf(QStringLiteral("SOURCE"));
            // Drops the first and last characters, the place of the enclosing quotes: a text of
            // five characters keeps its middle three. The line was already split at spaces, so a
            // quoted text must not contain one.
            if (source >= 0)
                row.source = values.at(source).mid(1, values.at(source).size() - 2);
            rows << row;
        }
    }
    if (fieldNames)
        *fieldNames = fields;
    // A table without data lines counts as a failure too. After a failure rows may hold the lines
    // read before it, so callers must not use them.
    return !rows.isEmpty();
}

// The texts of one field, in file order; empty when the field or the table is missing.
QStringList column(const QString& resource, const QString& field)
{
    QVector<Row> rows;
    QStringList fields;
    QStringList result;
    if (!readRows(resource, rows, &fields))
        return result;
    // An index found here is valid in every row, as readRows accepts only lines with one value per
    // field.
    const int index = fields.indexOf(field);
    if (index < 0)
        return result;
    for (const Row& row : qAsConst(rows))
        result << row.values.at(index);
    return result;
}

}

namespace WedgeTables {

const char* const IdeAlliance2009Resource = ":/text/wedge_idealliance2009_cmyk.txt";
const char* const MediaWedgeV3AedResource = ":/text/wedge_mediawedge3_aed_cmyk.txt";
const char* const IdeAlliance2013Resource = ":/text/wedge_idealliance2013_cmyk.txt";
const char* const MediaWedgeV2FirstResource = ":/text/wedge_mediawedge2_first_cmyk.txt";
const char* const MediaWedgeV2SecondResource = ":/text/wedge_mediawedge2_second_cmyk.txt";
const char* const MediaWedgeV3LfpResource = ":/text/wedge_mediawedge3_lfp_cmyk.txt";
const char* const JapanColorProofResource = ":/text/japancolor_proof_cmyk.txt";

CmykTable cmykTable(const QString& resource)
{
    QVector<WedgeTablesDetail::Row> rows;
    CmykTable table;
    if (!WedgeTablesDetail::readRows(resource, rows))
        return table;
    for (const WedgeTablesDetail::Row& row : qAsConst(rows))
        table << row.cmyk;
    return table;
}

QVector<QString> sources(const QString& resource)
{
    QVector<WedgeTablesDetail::Row> rows;
    QVector<QString> result;
    if (WedgeTablesDetail::readRows(resource, rows)) {
        for (const WedgeTablesDetail::Row& row : qAsConst(rows))
            result << row.source;
    }
    return result;
}

QVector<int> intColumn(const QString& resource, const QString& field)
{
    QVector<int> result;
    // A text that is not a whole number becomes 0 and keeps its place, so positions still match
    // the patches.
    for (const QString& value : WedgeTablesDetail::column(resource, field))
        result << value.toInt();
    return result;
}

QVector<double> doubleColumn(const QString& resource, const QString& field)
{
    QVector<double> result;
    for (const QString& value : WedgeTablesDetail::column(resource, field))
        result << value.toDouble();
    return result;
}

}
