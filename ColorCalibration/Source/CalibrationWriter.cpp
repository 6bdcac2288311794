/*
 * Saves a calibration as XML with a plain header and a scrambled body. write() lets the subclass's
 * writeCalibration() fill a string, passes it through xmlFormat() and replaces the file in one
 * step. A CalException on the way ends as a logged error and false.
 */
#include "CalibrationWriter.h"

#include "CalException.h"
#include "DisplayController.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QFile>
#include <QXmlStreamWriter>

#include <WholeFileTemporary.h>

CalibrationWriter::CalibrationWriter(CalibrationState* state) : QObject(nullptr), m_state(state) {}

CalibrationWriter::~CalibrationWriter() = default;

CalibrationWriter* CalibrationWriter::factory(CalibrationState*, const QString&)
{
    throw CalException(QStringLiteral("CalibrationWriter::factory() failed."));
}

QString& CalibrationWriter::xmlFormat(QString& text)
{
    // Puts each adjoining tag on its own line, which also gives the single line break that
    // CalibrationReader::xmlFormat() skips after the header.
    text.replace(QStringLiteral("><"), QStringLiteral(">\n<"));
    const int name = text.indexOf(QStringLiteral("Calibration"));
    // One step back takes in the "<" before the name: found at 60, the body starts at 59. Without
    // a match the whole text is scrambled.
    const int bodyStart = name > 0 ? name - 1 : 0;
    QString body = text.mid(bodyStart);
    DisplayController::encrypt(body);
    text = text.left(bodyStart) + body;
    return text;
}

bool CalibrationWriter::write(const QString& path)
{
    Logger* logger = Logger::getInstance();
    QString text;
    QXmlStreamWriter writer(&text);
    logger->message(QStringLiteral("Saving calibration to file '%1'...").arg(path));
    try {
        writer.setCodec("UTF-8");
        writeCalibration(writer);
        xmlFormat(text);
        // The readers stop at the first zero byte, so nothing from a zero character onwards is
        // written.
        const int zero = text.indexOf(QChar(0));
        const QByteArray bytes = (zero < 0 ? text : text.left(zero)).toUtf8();
        // Written whole through a temporary file, so a failed save leaves the old file.
        if (!WholeFile::replace(QFile::encodeName(path).toStdString(), bytes.constData(), size_t(bytes.size())))
            throw CalException(QStringLiteral("Could not open calibration file '%1'.").arg(path));
        logger->message(QStringLiteral("Calibration saved."));
        return true;
    } catch (const CalException& e) {
        logger->error(CAL_LOCATION, e.message());
        logger->message(QStringLiteral("Calibration not saved."));
        return false;
    }
}
