#pragma once

#include <QByteArray>
#include <QString>

// Byte-exact monitor and profile data for the display tests.
namespace DisplayFixtures {

struct EdidFields
{
    QString manufacturer = QStringLiteral("KQT");
    quint16 productCode = 0x0A31;
    quint32 serialNumber = 0;
    QString monitorName;
    QString serialText;
    int week = 12;
    int year = 2021;
};

// A 128-byte EDID base block with a correct checksum.
QByteArray makeEdid(const EdidFields& fields);

// A minimal ICC profile (header and an empty tag table). `variant` goes into
// the device-model field so that profiles can be told apart.
QByteArray makeProfile(const char* deviceClass, const char* colourSpace, quint8 variant = 0);

// Writes bytes to a file, creating its folder.
bool writeFile(const QString& path, const QByteArray& bytes);
// The same for `name` in `folder`; answers the path, or empty on failure.
QString writeFileIn(const QString& folder, const QString& name, const QByteArray& bytes);

}
