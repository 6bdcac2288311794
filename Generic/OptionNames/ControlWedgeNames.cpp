/*
 * Supplies lookup tables for control wedge names and G7 grey aims. Each table function owns a
 * static cache and passes it to OptionTable::firstUse with the lambda that fills it. The G7 tables
 * are written as numbers and go through insertAims, which derives both the text key and the text
 * value. A lookup therefore has to format its ink values exactly as aimKey does.
 */
#include "ControlWedgeNames.h"

#include <QObject>

#include <initializer_list>

namespace {

// Magenta and yellow share one field because they are equal in these aims; type points to one of
// the constant tags below and is not owned.
struct GreyAim
{
    double cyan;
    double magentaYellow;
    double black;
    const char* type;
};

// The key lists cyan, magenta, yellow and black with two fixed decimals, and %2 fills both middle
// places: 3.1, 2.2, 0 becomes "3.10,2.20,2.20,0.00".
QString aimKey(const GreyAim& aim)
{
    const auto number = [](double value) { return QString::number(value, 'f', 2); };
    return QStringLiteral("%1,%2,%2,%3").arg(number(aim.cyan), number(aim.magentaYellow), number(aim.black));
}

// Each ink as its letter and the shortest decimal form of its value.
QString aimName(const GreyAim& aim)
{
    // Ten significant digits hide the binary rounding of values such as 14.9, and the g format
    // drops trailing zeros: 14.9, 10.98, 0 gives "C14.9 M10.98 Y10.98 K0".
    const auto number = [](double value) { return QString::number(value, 'g', 10); };
    return QStringLiteral("C%1 M%2 Y%2 K%3").arg(number(aim.cyan), number(aim.magentaYellow), number(aim.black));
}

// The value is the name, a comma and the tag. The name has no comma, so the text splits cleanly
// there: 50, 40, 0 with highlightRange gives "C50 M40 Y40 K0,G7_HR".
void insertAims(G7AimTable& table, std::initializer_list<GreyAim> aims)
{
    for (const GreyAim& aim : aims)
        table.insert(aimKey(aim), aimName(aim) + QLatin1Char(',') + QLatin1String(aim.type));
}

// Tags stored after the comma of a table value; an aim carries exactly one, and gray is used where
// none of the other three applies.
const char* const gray = "G7_GRAY";
const char* const highlightRange = "G7_HR";
const char* const highlightContrast = "G7_HC";
const char* const shadowContrast = "G7_SC";

}

OptionNameTable controlWedgeNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        // The number is a key and not a position: 6 and 7 have no entry, so 8 stands seventh. The
        // names are translated when this lambda runs, and a filled table keeps that language.
        table = {{0, QObject::tr("IDEAlliance ISO 12647-7 2009 Color Control Wedge")},
                 {1, QObject::tr("IDEAlliance ISO 12647-7 2013 Control Wedge: Vexa")},
                 {2, QObject::tr("IDEAlliance ISO 12647-7 2013 Control Wedge: Ostrel")},
                 {3, QObject::tr("IDEAlliance TC2011 Color Control Wedge: Ostrel")},
                 {4, QObject::tr("IT8-7-4 Color Control Wedge: Ostrel")},
                 {5, QObject::tr("P2P25Xa Color Control Wedge: Ostrel")},
                 {8, QObject::tr("Ugra/Fogra Media Wedge CMYK V3 AED")},
                 {9, QObject::tr("Ugra/Fogra Media Wedge CMYK V3 ED")},
                 {10, QObject::tr("Ugra/Fogra Media Wedge CMYK V3 LFP")},
                 {11, QObject::tr("Japan Color Control Strip: Vexa")},
                 {12, QObject::tr("Japan Color Control Strip: Gantrel")},
                 {13, QObject::tr("Japan Color Control Strip: Ostrel")},
                 {14, QObject::tr("Japan Color Proof Equip/Operation Coated: Gantrel")},
                 {15, QObject::tr("Japan Color Proof Equip/Operation Coated: Ostrel")}};
    });
}

G7AimTable g7AimTable54()
{
    static G7AimTable cache;
    return OptionTable::firstUse(cache, [](G7AimTable& table) {
        // For example, 25, 19, 0 is found under "25.00,19.00,19.00,0.00" and yields "C25 M19 Y19
        // K0,G7_HC".
        insertAims(table, {{3.1, 2.2, 0, gray},
                           {10.2, 7.4, 0, gray},
                           {25, 19, 0, highlightContrast},
                           {50, 40, 0, highlightRange},
                           {75, 66, 0, shadowContrast},
                           {100, 100, 0, gray}});
    });
}

G7AimTable g7AimTable1617()
{
    static G7AimTable cache;
    return OptionTable::firstUse(cache, [](G7AimTable& table) {
        insertAims(table, {{50, 40, 0, highlightRange}, {100, 100, 0, gray}});
    });
}

G7AimTable g7AimTable300()
{
    static G7AimTable cache;
    return OptionTable::firstUse(cache, [](G7AimTable& table) {
        // The highlight range aim is 49.8 here, not 50: its key starts with "49.80", so a lookup
        // for "50.00,40.00,40.00,0.00" finds nothing in this table.
        insertAims(table, {{1.96, 1.18, 0, gray},   {3.92, 2.75, 0, gray},
                           {5.88, 4.31, 0, gray},   {7.84, 5.49, 0, gray},
                           {10.2, 7.45, 0, gray},   {12.55, 9.02, 0, gray},
                           {14.9, 10.98, 0, gray},  {20, 14.9, 0, gray},
                           {25.1, 18.82, 0, highlightContrast},
                           {30.2, 23.14, 0, gray},  {34.9, 27.06, 0, gray},
                           {37.65, 29.41, 0, gray}, {40, 31.37, 0, gray},
                           {45.1, 35.69, 0, gray},  {49.8, 40, 0, highlightRange},
                           {54.9, 45.1, 0, gray},   {60, 50.2, 0, gray},
                           {65.1, 55.29, 0, gray},  {69.8, 60.39, 0, gray},
                           {74.9, 65.88, 0, shadowContrast},
                           {80, 71.76, 0, gray},    {85.1, 78.04, 0, gray},
                           {89.8, 84.31, 0, gray},  {94.9, 92.16, 0, gray},
                           {98.04, 96.86, 0, gray}, {100, 100, 0, gray}});
    });
}

G7AimTable g7AimTable1650()
{
    static G7AimTable cache;
    return OptionTable::firstUse(cache, [](G7AimTable& table) {
        // Both 49.8 and 50 cyan are listed with 40 magenta and yellow, since their keys differ.
        // The last two aims differ only in black, 0 against 80, which is enough to keep their keys
        // apart.
        insertAims(table, {{1.96, 1.18, 0, gray},   {3.92, 2.75, 0, gray},
                           {5.88, 4.31, 0, gray},   {14.9, 10.98, 0, gray},
                           {20, 14.9, 0, gray},     {25.1, 18.82, 0, gray},
                           {30.2, 23.14, 0, gray},  {34.9, 27.06, 0, gray},
                           {40, 31.37, 0, gray},    {45.1, 35.69, 0, gray},
                           {49.8, 40, 0, highlightRange},
                           {50, 40, 0, highlightRange},
                           {54.9, 45.1, 0, gray},   {60, 50.2, 0, gray},
                           {65.1, 55.29, 0, gray},  {69.8, 60.39, 0, gray},
                           {74.9, 65.88, 0, shadowContrast},
                           {80, 71.76, 0, gray},    {94.9, 92.16, 0, gray},
                           {98.04, 96.86, 0, gray}, {100, 100, 0, gray},
                           {100, 100, 80, gray}});
    });
}
