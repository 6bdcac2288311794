#pragma once

#include <QMap>
#include <QString>

namespace Quvx {

// Names of the extra inks of a colour value, by coordinate index.
class PlusColorNamer
{
public:
    static const int FIVE_COLOR_INDEX = 4;
    static const int SIX_COLOR_INDEX = 5;
    static const int SEVEN_COLOR_INDEX = 6;
    static const int EIGHT_COLOR_INDEX = 7;

    virtual ~PlusColorNamer() = default;

    // The name of the channel; false, name untouched, when it has none.
    bool getInkName(unsigned long index, QString& name) const;
    void setInkName(unsigned long index, const QString& name);

protected:
    PlusColorNamer() = default;
    // Copies start without names.
    PlusColorNamer(const PlusColorNamer&) {}
    PlusColorNamer& operator=(const PlusColorNamer&) { return *this; }

private:
    QMap<int, QString> m_inkNames;
};

}
