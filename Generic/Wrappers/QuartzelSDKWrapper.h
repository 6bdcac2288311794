#pragma once

#include <QObject>
#include <QString>

// The program's facade of the colour engine: one object per process, made
// on first use (on the GUI thread, at start-up).
class QuartzelSDKWrapper : public QObject
{
    Q_OBJECT
public:
    static QuartzelSDKWrapper* instance();

    // Kind of the ICC profile at the path as one flag: 1 display, 4 to 128
    // printer profiles by colour space, 256 device link, 0 any other kind or
    // a profile that cannot be read (logged in the main log).
    int getProfileType(const QString& path);
    // Whether the profile's meta data name this product as its creator.
    bool isOwnProfile(const QString& path);
    // Whether the profile's meta data mark it as an OBC printer profile.
    bool isOBCProfile(const QString& path);

private:
    QuartzelSDKWrapper() = default;
    // The meta-data value of a key, or a null text.
    static QString metaDataValue(const QString& path, const QString& key);
};
