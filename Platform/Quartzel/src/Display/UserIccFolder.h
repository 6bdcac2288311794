#pragma once

#include <QByteArray>
#include <QString>

namespace QuartzelDisplay {

// The user's own profile folder ($XDG_DATA_HOME/icc, ~/.local/share/icc),
// where installed display profiles are kept.
class UserIccFolder
{
public:
    static QString path();
    // Writes `profile` whole into the folder under the file name of
    // `sourcePath` and answers the new path; a source already in the folder
    // with the same bytes is kept as it is. Empty on failure.
    static QString install(const QString& sourcePath, const QByteArray& profile);
};

}
