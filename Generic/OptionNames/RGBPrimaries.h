#pragma once

#include "OptionTable.h"

#include <QObject>
#include <QPair>

// An RGB primaries preset of the display profile options; presets 7 (custom
// xy) and 8 (custom u'v') carry their own six chromaticities.
class RGBPrimaries : public QObject
{
    Q_OBJECT
public:
    enum Preset { CustomXy = 7, CustomUv = 8 };

    explicit RGBPrimaries(int preset);
    ~RGBPrimaries() override = default;

    int preset() const { return m_preset; }
    bool isCustom() const;
    // Only a custom preset takes and gives coordinates.
    bool setCustomPrimaries(double redX, double redY, double greenX, double greenY, double blueX, double blueY);
    bool customPrimaries(QPair<double, double>& red, QPair<double, double>& green, QPair<double, double>& blue) const;

    // Preset names (first-use table).
    static const OptionNameTable& names();

private:
    int m_preset;
    double m_coordinates[6] = {0, 0, 0, 0, 0, 0};
};
