/*
 * Holds the simulator's fixed table of display technologies and the lookups between their names
 * and colorimeter correction keys. One builder function per technology fills a DisplayTechnology,
 * mostly by shaping a backlight or lamp spectrum with three filters, or by giving the primaries
 * directly as sums of peaks. presets() gathers the results into one shared list, which names() and
 * find() read. technologyForKey() and correctionKeys() work from tables of their own, so a new
 * technology or key has to be entered in each place by hand, with its name spelled the same.
 */
#include "DisplayTechnology.h"

#include <QMap>

namespace quvsim {

namespace {

// Colour filters of an LCD panel.
Spectrum redFilter()
{
    return stepSpectrum(598, 7);
}

// A band made from two edges: one at 480 and an opposite one at 590 + width, multiplied so that
// only light inside both gets through. The width moves the long-wave edge alone.
Spectrum greenFilter(double width)
{
    return stepSpectrum(480, 8) * stepSpectrum(590 + width, -9);
}

Spectrum blueFilter()
{
    return stepSpectrum(515, -9);
}

// Red, green and blue come from one backlight, in that order, which other code relies on by index.
// The filter edges overlap, so each primary keeps some light of its neighbours.
std::array<Spectrum, 3> filtered(const Spectrum& backlight, double greenWidth = 0)
{
    return {{backlight * redFilter(), backlight * greenFilter(greenWidth), backlight * blueFilter()}};
}

DisplayTechnology whiteLed()
{
    DisplayTechnology t;
    t.name = QStringLiteral("White LED");
    t.correctionKey = QStringLiteral("Generic Type 9");
    // A narrow peak at 450 plus a broad, weaker one at 565. The broad one spans both the green and
    // the red filter, so these two primaries are cut out of the same hump.
    t.primaries = filtered(gaussianSpectrum(1.0, 450, 10) + gaussianSpectrum(0.55, 565, 50));
    return t;
}

DisplayTechnology ccfl()
{
    DisplayTechnology t;
    t.name = QStringLiteral("CCFL");
    t.correctionKey = QStringLiteral("Generic Type 3");
    const Spectrum lamp = gaussianSpectrum(1.0, 611, 4) + gaussianSpectrum(0.35, 630, 6) + gaussianSpectrum(0.9, 544, 4)
                          + gaussianSpectrum(0.2, 490, 8) + gaussianSpectrum(0.6, 436, 4) + gaussianSpectrum(0.25, 460, 15)
                          + constantSpectrum(0.03);
    t.primaries = filtered(lamp);
    // Cold-cathode panels stay darker than a power law in the shadows.
    t.response = QStringLiteral("toe");
    t.toe = 0.15;
    return t;
}

DisplayTechnology wideGamutCcfl()
{
    // Starting from ccfl() keeps its shadow response: the "toe" setting and its 0.15 apply here
    // too. Name, key and primaries must all be replaced, or the copy would pass for the ordinary
    // panel.
    DisplayTechnology t = ccfl();
    t.name = QStringLiteral("Wide Gamut CCFL");
    t.correctionKey = QStringLiteral("Generic Type 6");
    const Spectrum lamp = gaussianSpectrum(1.0, 611, 4) + gaussianSpectrum(0.9, 520, 6) + gaussianSpectrum(0.7, 450, 6)
                          + constantSpectrum(0.02);
    // Own filter edges instead of filtered(): green ends at 565 rather than 590 and blue at 480
    // rather than 515, which separates the primaries further.
    t.primaries = {{lamp * stepSpectrum(600, 6), lamp * stepSpectrum(490, 6) * stepSpectrum(565, -6), lamp * stepSpectrum(480, -6)}};
    return t;
}

DisplayTechnology rgbLed()
{
    DisplayTechnology t;
    t.name = QStringLiteral("RGB LED");
    t.correctionKey = QStringLiteral("Generic Type 12");
    t.primaries = {{gaussianSpectrum(1.0, 630, 9), gaussianSpectrum(1.0, 525, 14), gaussianSpectrum(1.0, 455, 9)}};
    return t;
}

DisplayTechnology gbLed()
{
    DisplayTechnology t;
    t.name = QStringLiteral("GB-LED");
    t.correctionKey = QStringLiteral("Generic Type 18");
    // Wide-gamut panels pair their backlight with a steeper blue filter, which
    // keeps the green phosphor out of blue: blue then reaches sRGB's (y 0.06)
    // instead of stopping near y 0.10.
    const Spectrum backlight =
        gaussianSpectrum(1.0, 453, 9) + gaussianSpectrum(0.8, 528, 13) + gaussianSpectrum(0.5, 640, 18);
    t.primaries = {{backlight * redFilter(), backlight * greenFilter(0), backlight * stepSpectrum(505, -6)}};
    return t;
}

DisplayTechnology oled()
{
    DisplayTechnology t;
    t.name = QStringLiteral("OLED");
    t.correctionKey = QStringLiteral("Generic Type 15");
    t.primaries = {{gaussianSpectrum(1.0, 622, 14), gaussianSpectrum(1.0, 530, 17), gaussianSpectrum(1.0, 465, 11)}};
    // With the default white of 160 this gives a contrast of 320000:1, against about 1067:1 for
    // the default black of 0.15.
    t.blackLuminance = 0.0005;
    t.gammas = {{2.2, 2.2, 2.2}};
    t.response = QStringLiteral("sRGB");
    // Zero overrides the struct's default of 0.005, so no channel's drive is pulled towards its
    // neighbours'.
    t.crosstalk = 0;
    return t;
}

DisplayTechnology crt()
{
    DisplayTechnology t;
    t.name = QStringLiteral("CRT");
    t.correctionKey = QStringLiteral("Generic Type 2");
    t.primaries = {{gaussianSpectrum(1.0, 611, 3) + gaussianSpectrum(0.5, 627, 4) + gaussianSpectrum(0.2, 705, 4),
                    gaussianSpectrum(1.0, 530, 30), gaussianSpectrum(1.0, 450, 22)}};
    t.whiteLuminance = 100;
    t.blackLuminance = 0.05;
    t.gammas = {{2.4, 2.35, 2.45}};
    return t;
}

DisplayTechnology plasma()
{
    // Red and blue primaries and the three gammas stay those of the CRT. Changing them in crt()
    // changes the plasma as well.
    DisplayTechnology t = crt();
    t.name = QStringLiteral("Plasma");
    t.correctionKey = QStringLiteral("Generic Type 17");
    // Index 1 is green.
    t.primaries[1] = gaussianSpectrum(1.0, 525, 20);
    t.whiteLuminance = 120;
    t.blackLuminance = 0.1;
    return t;
}

DisplayTechnology pfsPhosphor()
{
    DisplayTechnology t;
    t.name = QStringLiteral("PFS Phosphor");
    t.correctionKey = QStringLiteral("Generic Type 23");
    t.primaries = filtered(gaussianSpectrum(1.0, 450, 9) + gaussianSpectrum(0.6, 535, 20) + gaussianSpectrum(0.7, 631, 3)
                           + gaussianSpectrum(0.25, 613, 3) + gaussianSpectrum(0.2, 647, 3));
    return t;
}

DisplayTechnology projector()
{
    DisplayTechnology t;
    t.name = QStringLiteral("Projector");
    t.correctionKey = QStringLiteral("Generic Type 22");
    const Spectrum lamp = constantSpectrum(0.35) + gaussianSpectrum(0.6, 436, 5) + gaussianSpectrum(0.8, 546, 5)
                          + gaussianSpectrum(0.7, 578, 5) + gaussianSpectrum(0.2, 405, 4);
    t.primaries = {{lamp * stepSpectrum(595, 5), lamp * stepSpectrum(495, 5) * stepSpectrum(570, -5), lamp * stepSpectrum(490, -5)}};
    // A dim white over a high black: 50 / 0.3 is a contrast of only about 167:1.
    t.whiteLuminance = 50;
    t.blackLuminance = 0.3;
    return t;
}

const QList<DisplayTechnology>& presets()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The order here is the order in which names() lists the technologies.
    static const QList<DisplayTechnology> list = {whiteLed(), ccfl(), wideGamutCcfl(), rgbLed(), gbLed(), oled(),
                                                  crt(), plasma(), pfsPhosphor(), projector()};
    return list;
}

}

QStringList DisplayTechnology::names()
{
    QStringList list;
    for (const DisplayTechnology& t : presets())
        list << t.name;
    return list;
}

// Case is ignored, so "oled" finds "OLED". The preset is copied out, so the caller may change its
// copy freely. Without a match *technology is left as it was; with one it is written, so the
// pointer must not be null.
bool DisplayTechnology::find(const QString& name, DisplayTechnology* technology)
{
    for (const DisplayTechnology& t : presets()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) {
            *technology = t;
            return true;
        }
    }
    return false;
}

QString DisplayTechnology::technologyForKey(const QString& key)
{
    // Correction-set numbers grouped by the technology their matrix was fitted to.
    static const QMap<int, QString> byNumber = {
        {2, QStringLiteral("CRT")}, {3, QStringLiteral("CCFL")}, {4, QStringLiteral("CCFL")},
        {5, QStringLiteral("CCFL")}, {6, QStringLiteral("Wide Gamut CCFL")}, {7, QStringLiteral("Wide Gamut CCFL")},
        {8, QStringLiteral("Wide Gamut CCFL")}, {9, QStringLiteral("White LED")}, {10, QStringLiteral("White LED")},
        {11, QStringLiteral("White LED")}, {12, QStringLiteral("RGB LED")}, {13, QStringLiteral("RGB LED")},
        {14, QStringLiteral("RGB LED")}, {15, QStringLiteral("OLED")}, {16, QStringLiteral("OLED")},
        {17, QStringLiteral("Plasma")}, {18, QStringLiteral("GB-LED")}, {19, QStringLiteral("Projector")},
        {20, QStringLiteral("Projector")}, {21, QStringLiteral("Projector")}, {22, QStringLiteral("Projector")},
        {23, QStringLiteral("PFS Phosphor")}};
    const QString prefix = QStringLiteral("Generic Type ");
    if (!key.startsWith(prefix))
        return QString();
    bool ok = false;
    const int number = key.mid(prefix.size()).toInt(&ok);
    // A remainder that is no number and a number without an entry both end as an empty string:
    // "Generic Type 1" and "Generic Type 40" give the same answer.
    return ok ? byNumber.value(number) : QString();
}

QStringList DisplayTechnology::correctionKeys()
{
    // Positions matter: the Lumo3 numbers its calibrations by their place in this list. "Generic
    // Type 1" to "Generic Type 23" therefore get their own numbers and the last two keys get 24
    // and 25. A key inserted earlier would shift those after it.
    QStringList keys;
    for (int number = 1; number <= 23; ++number)
        keys << QStringLiteral("Generic Type %1").arg(number);
    keys << QStringLiteral("__Generic CMF__") << QStringLiteral("JTF3928");
    return keys;
}

}
