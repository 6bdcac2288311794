/*
 * Turns the bytes of an appcast into a list of releases and picks the newest from such a list. The
 * read method first applies size limits, then walks the XML and hands the reader to readItem at
 * each item inside an RSS feed; readItem moves it on to the item's end and returns nothing for a
 * release that does not fit. The newestAfter method works on the finished list alone and compares
 * versions by number.
 */
#include "AppcastReader.h"

#include <XmlLimits.h>

#include <QVersionNumber>
#include <QXmlStreamReader>

namespace {

// Elements and attributes are matched by this URI, so a feed may bind it to any prefix.
const QString SparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

QUrl webUrl(const QStringRef& text)
{
    // A link such as "javascript:alert(1)" has another scheme and comes back as an empty URL.
    const QUrl url(text.toString().trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) ? url : QUrl();
}

QUrl webUrl(const QString& text)
{
    return webUrl(QStringRef(&text));
}

// Enclosures of other systems are left out; one without a system is for all.
bool isForThisSystem(const QXmlStreamAttributes& attributes)
{
    const QStringRef system = attributes.value(SparkleNamespace, QStringLiteral("os"));
    return system.isEmpty() || system.compare(QLatin1String("linux"), Qt::CaseInsensitive) == 0;
}

void takeEnclosure(const QXmlStreamAttributes& attributes, AppcastItem& item)
{
    // A version already found is kept, so the item's own element or an earlier fitting enclosure
    // wins. The download link has no such check: the last fitting enclosure sets it.
    if (item.version.isEmpty())
        item.version = attributes.value(SparkleNamespace, QStringLiteral("version")).toString().trimmed();
    if (item.displayVersion.isEmpty())
        item.displayVersion = attributes.value(SparkleNamespace, QStringLiteral("shortVersionString")).toString().trimmed();
    item.downloadUrl = webUrl(attributes.value(QStringLiteral("url")));
}

}

bool AppcastReader::read(const QByteArray& data, QList<AppcastItem>& items, QString* error)
{
    // Cleared here and again on a parse error, so a failed read leaves neither old nor partial
    // results.
    items.clear();
    // A feed comes from a peer: one that nests or repeats past any real feed
    // would keep the stream parser comparing attributes for minutes.
    const std::string beyond = XmlLimits::check(data.constData(), size_t(data.size()));
    if (!beyond.empty()) {
        if (error)
            *error = QString::fromStdString(beyond);
        return false;
    }
    QXmlStreamReader xml(data);
    bool isRss = false;
    // A parse error also ends this loop, which is why hasError is asked afterwards, even when
    // items were already collected.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("rss"))
            isRss = true;
        else if (isRss && xml.name() == QLatin1String("item")) {
            if (const std::optional<AppcastItem> item = readItem(xml))
                items.append(*item);
        }
    }
    QString problem;
    if (xml.hasError())
        problem = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    else if (!isRss)
        problem = QStringLiteral("not an RSS feed");
    if (!problem.isEmpty()) {
        items.clear();
        if (error)
            *error = problem;
        return false;
    }
    return true;
}

std::optional<AppcastItem> AppcastReader::readItem(QXmlStreamReader& xml)
{
    AppcastItem item;
    bool hasEnclosure = false;
    bool hasEnclosureForThisSystem = false;
    // The reader stands on the item's start tag at entry. Input that breaks off inside the item
    // ends the loop through atEnd, and read then rejects the whole feed.
    while (!xml.atEnd() && !(xml.isEndElement() && xml.name() == QLatin1String("item"))) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const bool sparkle = xml.namespaceUri() == SparkleNamespace;
        // This refers to the reader's current token and is valid only until the reader moves on,
        // so it must not be used after readElementText.
        const QStringRef name = xml.name();
        // A title may contain markup: "Tintora <b>1.5</b>" gives "Tintora 1.5". The other elements
        // are read without that option, so a child element inside them is an error that fails the
        // feed.
        if (!sparkle && name == QLatin1String("title"))
            item.title = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (sparkle && name == QLatin1String("version"))
            item.version = xml.readElementText().trimmed();
        else if (sparkle && name == QLatin1String("shortVersionString"))
            item.displayVersion = xml.readElementText().trimmed();
        else if (sparkle && name == QLatin1String("releaseNotesLink"))
            item.releaseNotesUrl = webUrl(xml.readElementText());
        else if (!sparkle && name == QLatin1String("enclosure")) {
            hasEnclosure = true;
            if (isForThisSystem(xml.attributes())) {
                hasEnclosureForThisSystem = true;
                takeEnclosure(xml.attributes(), item);
            }
        }
    }
    // An item with no enclosure at all is kept if it has a version; one whose enclosures are all
    // for other systems is dropped.
    if (item.version.isEmpty() || (hasEnclosure && !hasEnclosureForThisSystem))
        return std::nullopt;
    if (item.displayVersion.isEmpty())
        item.displayVersion = item.version;
    return item;
}

std::optional<AppcastItem> AppcastReader::newestAfter(const QList<AppcastItem>& items, const QString& currentVersion)
{
    // Trailing zeros do not count: 1.0 and 1.0.0.0 are one version.
    QVersionNumber newest = QVersionNumber::fromString(currentVersion).normalized();
    std::optional<AppcastItem> found;
    for (const AppcastItem& item : items) {
        const QVersionNumber version = QVersionNumber::fromString(item.version).normalized();
        // Text without a leading number gives a null version and is skipped. From 1.0, the
        // versions 1.9.0, 1.10.0 and 1.2 raise the mark to 1.9 and then 1.10, and 1.2 is passed
        // over. Of equal versions the first stays.
        if (!version.isNull() && version > newest) {
            newest = version;
            found = item;
        }
    }
    return found;
}
