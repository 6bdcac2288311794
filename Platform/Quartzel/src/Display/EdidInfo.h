#pragma once

#include <QByteArray>
#include <QString>

namespace QuartzelDisplay {

// Identity of a monitor from its EDID base block (VESA E-EDID 1.3/1.4).
class EdidInfo
{
public:
    // Reads the first 128 bytes; a block with a wrong header or checksum is
    // treated as no EDID at all.
    static EdidInfo parse(const QByteArray& bytes);

    bool isValid() const { return m_valid; }
    // Three-letter PNP id of the maker ("KQT").
    QString manufacturerId() const { return m_manufacturerId; }
    // The two raw bytes of the PNP id (big-endian), as the mmod tag keeps it.
    quint16 manufacturerCode() const { return m_manufacturerCode; }
    quint16 productCode() const { return m_productCode; }
    quint32 serialNumber() const { return m_serialNumber; }
    // Monitor name descriptor (0xFC), empty when absent.
    QString monitorName() const { return m_monitorName; }
    // Serial-number descriptor (0xFF), else the numeric serial, else empty.
    QString serialText() const;
    // Maker's id and product code as one identifier ("KQT0A31").
    QString hardwareId() const;
    int manufactureWeek() const { return m_week; }
    int manufactureYear() const { return m_year; }

private:
    void readDescriptors(const QByteArray& block);

    bool m_valid = false;
    QString m_manufacturerId;
    quint16 m_manufacturerCode = 0;
    quint16 m_productCode = 0;
    quint32 m_serialNumber = 0;
    QString m_monitorName;
    QString m_serialDescriptor;
    int m_week = 0;
    int m_year = 0;
};

}
