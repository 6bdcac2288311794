#pragma once

#include <QString>

// One extra ink of a CMYK+n chart: its name, its L*a*b* colour and how the
// profile builder treats it.
class PlusNColor
{
public:
    QString name;
    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
    bool intelligentInk = true;
    int inkCurve = 2;
    double neutralAmount = 50.0;
    double hueLikeness = 50.0;
    int channel = 0;

    void setChannel(int n) { channel = n; }

    // "name|L|a|b|intelligent|curve|neutral|hue|channel"; any other number of
    // parts gives the default colour.
    static PlusNColor fromText(const QString& text);
};
