#pragma once

#include <QByteArray>
#include <QStringList>

namespace QuartzelDisplay {

// Looks for a profile file in the usual ICC folders of the user and the system.
class IccFolderSearch
{
public:
    static QStringList folders();
    // A file whose profile has `identity` (IccProfileHeader::identity) and
    // `size` bytes; empty when none has.
    static QString findProfile(const QByteArray& identity, qint64 size);
};

}
