/*
 * Loads calibration files whose header is plain XML and whose body is scrambled. readHeader()
 * needs no object and parses just the header, while read() and readText() take the whole file, cut
 * it at the first zero byte and let xmlFormat() restore the body. read() then hands the clear text
 * to the subclass's readCalibration(), which finds its target in m_state. Failures travel as
 * CalException inside the class and leave these methods as a logged error and false.
 */
#include "CalibrationReader.h"

#include "CalException.h"
#include "CalibrationFile.h"
#include "DisplayController.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QFile>
#include <QXmlStreamReader>

namespace calibrationreader {

QString openFailure(const QString& path)
{
    return QStringLiteral("Could not open calibration file '%1'.").arg(path);
}

// Bytes as Latin-1 up to the first zero byte.
QString latin1UpToZero(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

}

CalibrationReader::CalibrationReader(const QString& path) : QObject(nullptr), m_path(path) {}

CalibrationReader::~CalibrationReader() = default;

CalibrationReader* CalibrationReader::factory(const QString& path, const QString& displayIdentifier)
{
    QString schema;
    QString variant;
    QString identifier;
    // The result is not tested: whatever was read, possibly nothing, goes into the exception's
    // text.
    readHeader(path, schema, variant, identifier);
    Q_UNUSED(displayIdentifier)
    throw CalException(QStringLiteral("No reader selected: variant='%1' schema='%2', identifier='%3'.")
                           .arg(variant, schema, identifier));
}

bool CalibrationReader::readHeader(const QString& path, QString& schema, QString& variant, QString& identifier)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("Check version of file '%1'...").arg(path));
    QFile file(path);
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw CalException(calibrationreader::openFailure(path));
        const QString text = calibrationreader::latin1UpToZero(file.readAll());
        QXmlStreamReader reader(text);
        bool variantSeen = false;
        bool identifierSeen = false;
        // Parsing stops once both instructions are seen, so the parser is not driven on into the
        // scrambled body, which is not XML.
        while (!reader.atEnd() && !(variantSeen && identifierSeen)) {
            // The XML declaration arrives as a start-of-document token, not as a processing
            // instruction, so it is passed over here and not rejected as unknown below.
            if (reader.readNext() != QXmlStreamReader::ProcessingInstruction)
                continue;
            const QString target = reader.processingInstructionTarget().toString().trimmed();
            if (target == CAL_PI_MARSK_VARIANT) {
                variant = target;
                schema = getAttributeData(CAL_ATTR_SCHEMA, reader);
                variantSeen = true;
            } else if (target == CAL_PI_DISPLAY_ID) {
                identifier = getAttributeData(CAL_ATTR_ID, reader);
                identifierSeen = true;
            } else {
                throw CalException(QStringLiteral("Unknown processing instruction '%1'.").arg(target));
            }
        }
        if (reader.hasError())
            throw CalException(QStringLiteral("Error parsing calibration file."));
        if (!(variantSeen && identifierSeen))
            throw CalException(QStringLiteral("Calibration file header not found."));
        return true;
    } catch (const CalException& e) {
        // The output strings may already be partly filled at this point, so callers must go by the
        // return value.
        logger->error(CAL_LOCATION, e.message());
        logger->message(QStringLiteral("Error reading calibration header."));
        return false;
    }
}

QString CalibrationReader::getAttributeData(const QString& name, QXmlStreamReader& reader)
{
    // Data such as id="abc" splits into id and "abc"; the part after the name is the value, and
    // its quotes are removed below. A name without a part after it throws.
    const QStringList parts = reader.processingInstructionData().toString().trimmed().split(QLatin1Char('='));
    const int match = parts.indexOf(name);
    if (match < 0 || match + 1 >= parts.size())
        throw CalException(QStringLiteral("Calibration file does not contain '%1' information.").arg(name));
    QString value = parts.at(match + 1);
    value.remove(QLatin1Char('"'));
    return value;
}

QString& CalibrationReader::xmlFormat(QString& text)
{
    const int end = text.lastIndexOf(QStringLiteral("?>"));
    // The header ends with "?>" and one line-break character.
    const int bodyStart = end < 0 ? 2 : end + 3;
    QString body = text.mid(bodyStart);
    // decrypt() works on the body in place; the header in front of it is put back unchanged.
    DisplayController::decrypt(body);
    text = text.left(bodyStart) + body;
    return text;
}

bool CalibrationReader::read(CalibrationState* state)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("Loading calibration from file '%1'...").arg(m_path));
    QFile file(m_path);
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw CalException(calibrationreader::openFailure(m_path));
        QString text = calibrationreader::latin1UpToZero(file.readAll());
        xmlFormat(text);
        // Must be set before readCalibration() runs, which has no other route to the state. It is
        // not owned: after a success it still points at the caller's object, after a failure it is
        // null.
        m_state = state;
        QXmlStreamReader reader(text);
        readCalibration(reader);
        file.close();
        logger->message(QStringLiteral("Calibration loaded."));
        // Reached only if readCalibration() did not throw, so an override reports failure by
        // throwing CalException.
        return true;
    } catch (const CalException& e) {
        logger->error(CAL_LOCATION, e.message());
        logger->message(QStringLiteral("Calibration not loaded."));
        m_state = nullptr;
        return false;
    }
}

bool CalibrationReader::readText(QString& text)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("Opening calibration from file '%1'...").arg(m_path));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        logger->error(CAL_LOCATION, calibrationreader::openFailure(m_path));
        return false;
    }
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // Decoded as UTF-8 here, whereas read() and readHeader() take the bytes as Latin-1.
    QString content = QString::fromUtf8(bytes);
    xmlFormat(content);
    file.close();
    // Assigned last, so a file that cannot be opened leaves the caller's text as it was.
    text = content;
    return true;
}
