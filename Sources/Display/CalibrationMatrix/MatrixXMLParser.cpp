/*
 * Reads the display technology list into a table and answers lookups from it. The constructor
 * reads the file at once; a failure is logged but does not stop the object from being made.
 * Lookups then work on whatever was read and fall back to a default name.
 */
#include "MatrixXMLParser.h"

#include "AppLayout.h"
#include "FileUtilities.h"
#include "Logger.h"

#include <QFile>
#include <QXmlStreamReader>
#include <XmlLimits.h>

namespace {

MatrixXMLParser* sharedParser = nullptr;

const char* const listFileName = "displayTechTypes.xml";

// The user's own list in the product folder when there is one, else the
// list installed with the program.
QString listFilePath()
{
    const QString own = FileUtilities::instance()->productSupportFolder() + QLatin1String(listFileName);
    if (QFile::exists(own))
        return own;
    return AppLayout::resourcesDir(QLatin1String(listFileName));
}

}

MatrixXMLParser* MatrixXMLParser::instance()
{
    if (!sharedParser)
        sharedParser = new MatrixXMLParser();
    return sharedParser;
}

void MatrixXMLParser::forgetInstance()
{
    sharedParser = nullptr;
}

MatrixXMLParser::MatrixXMLParser()
{
    // The text is dropped here, since readFile() has already logged the failure.
    QString error;
    readFile(error);
}

bool MatrixXMLParser::readFile(QString& error)
{
    const QString path = listFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to parse xml file %1").arg(path));
        error = tr("Failed to parse xml file %1").arg(path);
        return false;
    }
    const QByteArray text = file.readAll();
    // Checked on the raw bytes before parsing starts; a non-empty answer is the reason for
    // refusal, and the table stays empty.
    const std::string beyond = XmlLimits::check(text.constData(), size_t(text.size()));
    if (!beyond.empty()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error parsing xml: %1").arg(QString::fromStdString(beyond)));
        error = tr("Error parsing xml: %1").arg(QString::fromStdString(beyond));
        return false;
    }
    QXmlStreamReader xml(text);
    while (!xml.atEnd() && !xml.hasError()) {
        // Display elements count at any depth of the document; one that lacks Key or Type is
        // skipped, even when it has an InternalKey.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Display"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (!attributes.hasAttribute(QLatin1String("Key")) || !attributes.hasAttribute(QLatin1String("Type")))
            continue;
        const QString key = attributes.value(QLatin1String("Key")).toString();
        // InternalKey is a complete set name and wins; without it a Type of 9 becomes "Generic
        // Type 9".
        const QString name = attributes.hasAttribute(QLatin1String("InternalKey"))
                                 ? attributes.value(QLatin1String("InternalKey")).toString()
                                 : QStringLiteral("Generic Type %1").arg(attributes.value(QLatin1String("Type")));
        // A key that comes twice keeps its last name.
        m_table.insert(key, name);
        Logger::displayInfo(key + QLatin1Char(' ') + name);
    }
    // Entries read before the error stay in the table.
    if (xml.hasError()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error parsing xml: %1").arg(xml.errorString()));
        error = tr("Error parsing xml: %1").arg(xml.errorString());
        return false;
    }
    return true;
}

QString MatrixXMLParser::technologyType(const QString& displayKey) const
{
    // Keys keep the case they have in the file, so a direct map lookup could miss one; of keys
    // that differ only in case, the first in sort order wins.
    for (auto entry = m_table.cbegin(); entry != m_table.cend(); ++entry) {
        if (entry.key().compare(displayKey, Qt::CaseInsensitive) == 0)
            return entry.value();
    }
    return QStringLiteral("Generic Type 9");
}
