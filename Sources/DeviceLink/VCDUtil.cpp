/*
 * Turns a device link into a PostScript job by filling placeholders in a template with the link's
 * tables. exportLink opens the link, picks the template by input channel count, hands the text to
 * fillTemplate and writes the result in one go. fillTemplate formats the numbers with renderTable
 * and encodeTable, which keep no state.
 */
#include "VCDUtil.h"

#include "LinkProfileReader.h"
#include "Logger.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace VCDUtilDetail {

constexpr int EntriesPerLine = 24;

Logger* exportLog()
{
    return Logger::getInstance(QStringLiteral("StavroLog.txt"));
}

QString location(int line)
{
    // The numbers callers pass are fixed tags in the log text; the tests look for tag 62, so keep
    // them when code moves.
    return QStringLiteral("Sources/VCDUtil:%1").arg(line);
}

}

VCDUtil* VCDUtil::instance()
{
    static VCDUtil* const shared = new VCDUtil;
    return shared;
}

bool VCDUtil::exportLink(const QString& linkPath, const QString& outputPath)
{
    Logger* log = VCDUtilDetail::exportLog();
    LinkProfileReader reader;
    if (!reader.open(linkPath))
        return false;
    const QString templatePath =
        reader.inputChannelCount() == 3 ? QStringLiteral(":/text/Profile2RGBVCD.ps") : QStringLiteral(":/text/Profile2VCD.ps");
    if (!QFileInfo::exists(templatePath)) {
        log->error(VCDUtilDetail::location(43), QStringLiteral("template file not found: %1").arg(templatePath));
        return false;
    }
    QFile templateFile(templatePath);
    if (!templateFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log->error(VCDUtilDetail::location(50), tr("PS file open failed: %1").arg(templatePath));
        return false;
    }
    QByteArray bytes = templateFile.readAll();
    templateFile.close();
    // The text ends at the first zero byte, so nothing behind it reaches the job.
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    QString text = QString::fromLatin1(bytes);
    if (!fillTemplate(text, outputPath, reader))
        return false;
    // Written whole or not at all.
    QString error;
    if (!WholeFile::write(outputPath, text.toLocal8Bit(), &error)) {
        log->error(VCDUtilDetail::location(62), tr("PS file open failed: %1").arg(outputPath));
        log->error(VCDUtilDetail::location(62), error);
        return false;
    }
    return true;
}

bool VCDUtil::fillTemplate(QString& text, const QString& outputPath, const LinkProfileReader& reader)
{
    QList<double> curves;
    QList<double> table;
    int gridPoints = 0;
    if (!reader.inputCurves(curves) || !reader.renderedTable(table, gridPoints))
        return false;
    // The count can be -1, as for a link with RGB output; both tables then come out empty and the
    // export still succeeds.
    const int channels = reader.outputChannelCount();
    const QString render = renderTable(table, channels);
    const QString encode = encodeTable(curves, channels);
    text.replace(QStringLiteral("**FILENAME**"), QFileInfo(outputPath).completeBaseName());
    text.replace(QStringLiteral("**NUMGRIDPOINTS**"), QString::number(gridPoints));
    text.replace(QStringLiteral("**ENCODETABLE**"), encode);
    text.replace(QStringLiteral("**RENDERTABLE **"), render);
    return true;
}

QString VCDUtil::renderTable(const QList<double>& values, int channels)
{
    QString text;
    if (channels < 1 || values.size() / channels < 1)
        return text;
    const int entries = values.size() / channels;
    for (int entry = 0; entry < entries; ++entry) {
        quint64 packed = 0;
        for (int c = 0; c < channels; ++c) {
            // Scales to 16 bits with rounding, then keeps the high byte: 0.5 gives 32768, hex
            // 8000, so 80 is packed. Four channels 1, 0.5, 0, 0 become ff800000. The mask does not
            // clamp, so values must lie from 0 to 1.
            const auto q = static_cast<qint64>(values.at(entry * channels + c) * 65535 + 0.5);
            packed = (packed << 8) | static_cast<quint64>((q >> 8) & 0xff);
        }
        text += QLatin1Char(' ') + QStringLiteral("%1").arg(packed, 8, 16, QLatin1Char('0'));
        // Ends one hex string and opens the next; skipped after the last entry, since the template
        // holds the outer brackets.
        if ((entry + 1) % VCDUtilDetail::EntriesPerLine == 0 && entry + 1 < entries)
            text += QStringLiteral(">\n<");
    }
    return text;
}

QString VCDUtil::encodeTable(const QList<double>& values, int channels)
{
    QString text;
    if (channels < 1)
        return text;
    for (int c = 0; c < channels; ++c) {
        text += QLatin1Char('[');
        int written = 0;
        // Values are interleaved: with two channels, group 0 takes indexes 0, 2, 4 and group 1
        // takes 1, 3, 5.
        for (int i = c; i < values.size(); i += channels) {
            text += QString::number(values.at(i), 'g', 6) + QLatin1Char(' ');
            if (++written % VCDUtilDetail::EntriesPerLine == 0)
                text += QLatin1Char('\n');
        }
        text += QStringLiteral("]\n");
    }
    return text;
}
