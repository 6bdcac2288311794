#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quvsim {

// The edition's monitor models as the simulated world presents them.
struct MonitorModelInfo {
    QString name;        // EDID monitor name
    quint16 productCode = 0;
    int gridRows = 0;    // uniformity grid of the scaler
    int gridColumns = 0;
    QString technology;  // panel of the virtual display
    double whiteLuminance = 350;
    double whiteX = 0.3050;
    double whiteY = 0.3260;

    static QStringList names();
    static bool find(const QString& name, MonitorModelInfo* info);
};

// A valid 128-byte EDID block: maker id (three letters), product code, the
// monitor name (0xFC) and serial text (0xFF) descriptors and the checksum.
QByteArray buildEdid(const QString& maker, quint16 productCode, const QString& name, const QString& serialText);

}
