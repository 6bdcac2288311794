#pragma once

#include "AppcastItem.h"

#include <QList>

#include <optional>

class QXmlStreamReader;

// Reads an appcast: an RSS 2.0 feed whose items carry their versions in the
// sparkle namespace, on the item or on its enclosure.
class AppcastReader
{
public:
    // The releases of the feed for this system; false, with a reason, when
    // the data is not a readable feed.
    static bool read(const QByteArray& data, QList<AppcastItem>& items, QString* error = nullptr);
    // The release with the highest version above the current one, if any.
    static std::optional<AppcastItem> newestAfter(const QList<AppcastItem>& items, const QString& currentVersion);

private:
    static std::optional<AppcastItem> readItem(QXmlStreamReader& xml);
};
