#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

// One release offered by an appcast feed.
struct AppcastItem
{
    QString title;
    // The version compared with the program's own, and the one shown to users.
    QString version;
    QString displayVersion;
    // Web links only (http or https); empty when the feed gave none or another kind.
    QUrl downloadUrl;
    QUrl releaseNotesUrl;
};

Q_DECLARE_METATYPE(AppcastItem)
