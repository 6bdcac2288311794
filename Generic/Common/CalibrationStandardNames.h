#pragma once

#include <QMap>
#include <QString>

// Names of the instrument calibration standards (eDeviceCalibrationStandard:
// 0 unknown, 1 KOVA, 2 PELD, 3 VORQ, 4 NIST, 5 Reference).
class CalibrationStandardNames
{
public:
    enum Style { LongNames = 1, ShortNames = 2, ShortNamesToo = 3 };

    // The shared object, made on first use.
    static CalibrationStandardNames* instance();

    // Standard to name: style 1 the long names, styles 2 and 3 the short
    // names; any other style an empty map.
    QMap<int, QString> names(int style) const;
    // Inserts the standard's long name into names; false when it has none.
    bool addLongName(int standard, QMap<int, QString>& names) const;

private:
    CalibrationStandardNames();

    QMap<int, QString> m_longNames;
    QMap<int, QString> m_shortNames;
};

// Standard to the code of the calibration-standard library: 1 -> 2, 2 -> 1,
// 3 -> 0, and 0, 4, 5 -> -1. Look a standard up with value(standard, 0).
const QMap<int, int>& calibrationStandardCodes();
