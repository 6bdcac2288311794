#pragma once

#include <QObject>

// Which blocks a tab-delimited file holds.
class TabDelimitedInfo : public QObject
{
    Q_OBJECT
public:
    TabDelimitedInfo() = default;
    TabDelimitedInfo(const TabDelimitedInfo& other)
        : QObject()
    {
        *this = other;
    }
    TabDelimitedInfo& operator=(const TabDelimitedInfo& other)
    {
        inkColorSpaceIndex = other.inkColorSpaceIndex;
        writeInkColorValues = other.writeInkColorValues;
        writeLab = other.writeLab;
        writeSpectrum = other.writeSpectrum;
        return *this;
    }

    // 0 RGB, 1 CMYK, 2 to 5 five to eight inks; -1 until a caller sets it.
    int inkColorSpaceIndex = -1;
    bool writeInkColorValues = true;
    bool writeLab = false;
    bool writeSpectrum = false;
};
