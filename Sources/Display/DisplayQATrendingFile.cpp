/*
 * Maps a display key to a file path and reads, adds, removes or deletes the timed values kept
 * there as XML. Changes share one route: openTrendFile loads the document and its root, the caller
 * edits the tree, and writeDocument serialises it in memory before the file is replaced. Reading
 * loads the file on its own, and deletion needs only the path. Nothing is cached between calls, so
 * each one works from what is on disk at that moment.
 */
#include "DisplayQATrendingFile.h"

#include "WholeFile.h"
#include "WorkspaceUtilities.h"

#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace TrendingFileDetail {

const QString rootName = QStringLiteral("Trending");
const QString entryName = QStringLiteral("Measurement");
const QString timeAttribute = QStringLiteral("MeasurementTime");
const QString deltaEAttribute = QStringLiteral("AverageDeltaE");

// Gives a null element when the top element has another name. openTrendFile then refuses the file,
// and readTrendEntries finds no entries in it.
QDomElement trendingRoot(const QDomDocument& doc)
{
    return doc.firstChildElement(rootName);
}

// The attributes in the file's order: an entry's time first, then its
// value, then any others by name (a DOM element keeps no order of its own).
QStringList attributeOrder(const QDomElement& element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names << attributes.item(i).nodeName();
    names.sort();
    QStringList ordered;
    // Sorted names AverageDeltaE, MeasurementTime, Note come out as MeasurementTime,
    // AverageDeltaE, Note. removeOne is false for a name the element lacks, so no missing
    // attribute is added.
    for (const QString& first : {timeAttribute, deltaEAttribute}) {
        if (names.removeOne(first))
            ordered << first;
    }
    return ordered + names;
}

// Writes the node and what it holds, indented by 4; a document starts with
// the declaration its "xml" processing instruction holds, in its encoding.
void writeNode(QXmlStreamWriter& writer, const QDomNode& node)
{
    if (node.isDocument()) {
        const QDomNode declaration = node.firstChild();
        QString encoding = QStringLiteral("UTF-8");
        if (declaration.isProcessingInstruction() && declaration.nodeName() == QLatin1String("xml")) {
            const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("encoding=\"([^\"]+)\""))
                                                      .match(declaration.toProcessingInstruction().data());
            if (match.hasMatch())
                encoding = match.captured(1);
        }
        // The codec has to be set before the document is started, because writeStartDocument names
        // it in the declaration.
        writer.setCodec(encoding.toLatin1().constData());
        writer.writeStartDocument();
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            // writeStartDocument has already written a declaration, so the tree's own one is
            // skipped; a second would make the XML malformed.
            if (!child.isProcessingInstruction() || child.nodeName() != QLatin1String("xml"))
                writeNode(writer, child);
        }
        writer.writeEndDocument();
        return;
    }
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        // An element without children becomes a single self-closing tag and must get no
        // writeEndElement, which would close its parent instead. Attributes have to follow the
        // start tag directly, before any child is written.
        if (element.hasChildNodes())
            writer.writeStartElement(element.tagName());
        else
            writer.writeEmptyElement(element.tagName());
        for (const QString& name : attributeOrder(element))
            writer.writeAttribute(name, element.attribute(name));
        if (element.hasChildNodes()) {
            for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
                writeNode(writer, child);
            writer.writeEndElement();
        }
        return;
    }
    if (node.isText())
        writer.writeCharacters(node.nodeValue());
    else if (node.isProcessingInstruction())
        writer.writeProcessingInstruction(node.nodeName(), node.nodeValue());
}

}

DisplayQATrendingFile::DisplayQATrendingFile(QObject* parent)
    : QObject(parent)
{
}

DisplayQATrendingFile::~DisplayQATrendingFile() = default;

QString DisplayQATrendingFile::trendFilePath(const QString& key)
{
    // The key becomes a file name, so a separator or a dot name could lead out of the trend
    // folder. Callers take the empty result as a refusal.
    if (key.isEmpty() || key == QLatin1String(".") || key == QLatin1String("..") || key.contains(QLatin1Char('/'))
        || key.contains(QLatin1Char('\\')) || key.contains(QChar(0)))
        return QString();
    // arg() binds to the literal alone, so a percent sign in the folder path is left as it is. No
    // separator is added here, so the folder text has to end in one.
    return WorkspaceUtilities::displayQATrendingFolder() + QStringLiteral("%1.xml").arg(key);
}

QString DisplayQATrendingFile::displayKey(const QString& hardwareId, const QString& displayName)
{
    return hardwareId.isEmpty() ? displayName : hardwareId;
}

QString DisplayQATrendingFile::timeText(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    const QChar zero(QLatin1Char('0'));
    // The padding keeps February's "02" ahead of October's "10"; unpadded, "10" would sort before
    // "2".
    return QStringLiteral("%1 %2 %3 - %4:%5:%6")
        .arg(date.year())
        .arg(date.month(), 2, 10, zero)
        .arg(date.day(), 2, 10, zero)
        .arg(clock.hour(), 2, 10, zero)
        .arg(clock.minute(), 2, 10, zero)
        .arg(clock.second(), 2, 10, zero);
}

// On success doc and root are ready for editing, while file is closed and merely carries the path
// for writeDocument. With create set, a missing file gets a new document in memory only; nothing
// reaches the disk here. After false, the output arguments must not be used.
bool DisplayQATrendingFile::openTrendFile(const QString& key, bool create, QFile& file, QDomDocument& doc,
                                          QDomElement& root)
{
    using namespace TrendingFileDetail;
    const QString path = trendFilePath(key);
    if (path.isEmpty())
        return false;
    const bool exists = QFile::exists(path);
    if (!exists && !create)
        return false;

    file.setFileName(path);
    QByteArray content;
    if (exists) {
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        content = file.readAll();
        file.close();
        if (!QFileInfo(path).isWritable())
            return false;
    }
    // The content is replaced only when a document is written back.
    if (!WholeFile::canReplace(path))
        return false;

    doc = QDomDocument();
    // An existing but blank file is treated like a new one and gets a fresh root, even when create
    // is false.
    if (exists && !content.trimmed().isEmpty()) {
        // A file that is not a trend file is never overwritten.
        if (!doc.setContent(content))
            return false;
        root = trendingRoot(doc);
        return !root.isNull();
    }
    // The instruction goes in before the root because writeNode looks for the encoding in the
    // document's first child.
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"ISO-8859-1\"")));
    root = doc.createElement(rootName);
    doc.appendChild(root);
    return true;
}

bool DisplayQATrendingFile::addTrendEntry(const QString& key, double averageDeltaE)
{
    using namespace TrendingFileDetail;
    QFile file;
    QDomDocument doc;
    QDomElement root;
    if (!openTrendFile(key, true, file, doc, root))
        return false;
    QDomElement entry = doc.createElement(entryName);
    entry.setAttribute(timeAttribute, timeText(QDateTime::currentDateTime()));
    entry.setAttribute(deltaEAttribute, QString::number(averageDeltaE, 'f', 2));
    root.appendChild(entry);
    return writeDocument(file.fileName(), doc);
}

bool DisplayQATrendingFile::removeTrendEntries(const QString& key, const QString& timePrefix)
{
    using namespace TrendingFileDetail;
    QFile file;
    QDomDocument doc;
    QDomElement root;
    if (!openTrendFile(key, false, file, doc, root))
        return false;
    const QDomNodeList entries = root.elementsByTagName(entryName);
    // The node list follows the tree, so removing an element during the scan would shift the
    // entries still to be visited. Matches are therefore collected first and removed afterwards.
    QList<QDomElement> doomed;
    for (int i = entries.count() - 1; i >= 0; --i) {
        const QDomElement entry = entries.at(i).toElement();
        // The prefix sets how much goes: "2024 03 05" takes every entry of that day, a full time
        // text only the entries of that second.
        if (entry.attribute(timeAttribute).startsWith(timePrefix, Qt::CaseSensitive))
            doomed << entry;
    }
    // Without a match the file is not rewritten. False therefore means either that nothing matched
    // or that the file could not be opened or written.
    if (doomed.isEmpty())
        return false;
    for (QDomElement& entry : doomed)
        entry.parentNode().removeChild(entry);
    return writeDocument(file.fileName(), doc);
}

QMap<QString, double> DisplayQATrendingFile::readTrendEntries(const QString& key)
{
    using namespace TrendingFileDetail;
    QMap<QString, double> entries;
    const QString path = trendFilePath(key);
    QFile file(path);
    // A missing, unreadable or malformed file yields the same empty map as a trend without
    // entries.
    if (path.isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    const QByteArray content = file.readAll();
    file.close();
    QDomDocument doc;
    if (!doc.setContent(content))
        return entries;
    const QDomNodeList list = trendingRoot(doc).elementsByTagName(entryName);
    for (int i = 0; i < list.count(); ++i) {
        const QDomElement entry = list.at(i).toElement();
        // The map sorts by time text, which is also time order. Entries with the same second share
        // a key, so the later one in the file wins, and a value that is not a number reads as 0.
        entries.insert(entry.attribute(timeAttribute), entry.attribute(deltaEAttribute).toDouble());
    }
    return entries;
}

bool DisplayQATrendingFile::deleteTrendFile(const QString& key)
{
    const QString path = trendFilePath(key);
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    return QFile::remove(path);
}

bool DisplayQATrendingFile::saveDocument(QIODevice* device, const QDomNode& node)
{
    if (!device)
        return false;
    QXmlStreamWriter writer(device);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    TrendingFileDetail::writeNode(writer, node);
    const bool written = !writer.hasError();
    device->close();
    return written;
}

bool DisplayQATrendingFile::writeDocument(const QString& path, const QDomDocument& doc)
{
    // The document is serialised completely in memory first, and the && keeps a failed result away
    // from the file. The buffer's bytes remain available after saveDocument has closed it.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    return saveDocument(&buffer, doc) && WholeFile::write(path, buffer.data());
}
