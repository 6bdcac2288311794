#include "CGATSWriting.h"

#include "CGATSFile.h"

#include <Exception.h>
#include <Logger.h>
#include <Patch.h>

#include <QMap>
#include <QTextStream>

namespace CGATSWriting {

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString spectralText(double value)
{
    return QStringLiteral("%1").arg(value, 10, 'f', 4);
}

bool isLocated(const Quvx::Patch& patch)
{
    return patch.location.page != -1 && patch.location.row != -1 && patch.location.column != -1;
}

QString locationCode(int column, int row, int columnsPerPage)
{
    const int c = columnsPerPage > 0 ? column % columnsPerPage : column;
    QString code;
    if (c >= 26)
        code = QString::number(c / 26 + 1);
    code += QChar('A' + c % 26);
    return code + QString::number(row + 1);
}

QString sampleNameOrDash(const Quvx::Patch& patch)
{
    const QString& name = patch.location.sampleName;
    return name.isEmpty() || name == QLatin1String(" ") ? QStringLiteral("-") : name;
}

QStringList deviceFieldNames(int channelCount)
{
    if (channelCount == 3)
        return {QStringLiteral("RGB_R"), QStringLiteral("RGB_G"), QStringLiteral("RGB_B")};
    if (channelCount == 4)
        return {QStringLiteral("CMYK_C"), QStringLiteral("CMYK_M"), QStringLiteral("CMYK_Y"), QStringLiteral("CMYK_K")};
    QStringList names;
    if (channelCount >= 5 && channelCount <= 8) {
        for (int channel = 1; channel <= channelCount; ++channel)
            names.append(QStringLiteral("%1CLR_%2").arg(channelCount).arg(channel));
    }
    return names;
}

QString measurementFileName(const QString& path, int condition)
{
    // A ".txt" ending typed in capitals stays as typed.
    const QString ending = path.right(4);
    return path.left(path.size() - 4) + CGATSFile::conditionSuffixes().value(condition)
        + (ending.compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0 ? ending : QStringLiteral(".txt"));
}

void writeFieldList(QTextStream& stream, const QStringList& names)
{
    stream << "\nNUMBER_OF_FIELDS\t" << names.size() << "\n";
    stream << "BEGIN_DATA_FORMAT\n";
    for (const QString& name : names)
        stream << name << '\t';
    stream << "\nEND_DATA_FORMAT\n\n";
}

void writeQuoted(QTextStream& stream, const char* keyword, const QString& value)
{
    stream << keyword << "\t\"" << value << "\"\n";
}

bool runWritingStep(const std::function<void()>& step, const QString& location, const QString& unknownError,
                    Logger* log)
{
    if (!log)
        log = Logger::mainLog();
    try {
        step();
        return true;
    } catch (Exception* e) {
        log->info(e->text());
        delete e;
    } catch (bool) {
        // A patch without a target colour ends the step without a text.
    } catch (...) {
        log->error(location, unknownError);
    }
    return false;
}

}
