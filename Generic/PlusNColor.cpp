/*
 * Manages the additional inks of a printer: their names, Lab colours, ink generation settings and
 * channels. A PlusNColorInfo opens the settings, reads four slot defaults stored as "name|L_a_b"
 * and builds its ink list from them. Setting an ink or assigning a whole set writes the defaults
 * back under the object's key prefix. The default Lab values belong to each object, but the
 * default names are shared by the process. A second text format with nine fields carries a
 * complete ink.
 */
#include "PlusNColor.h"

#include "EditionFacts.h"
#include "WholeFileSettings.h"

#include <QStringList>

namespace {

// Process-wide default names of the four slots; the set that loaded or saved
// a slot default last decides them.
QString s_defaultNames[4] = {
    QT_TRANSLATE_NOOP("QObject", "Orange"),
    QT_TRANSLATE_NOOP("QObject", "Green"),
    QT_TRANSLATE_NOOP("QObject", "Red"),
    QT_TRANSLATE_NOOP("QObject", "Blue"),
};

// Built-in slot defaults as stored: name, then L_a_b.
const char* const kBuiltInDefaults[4] = {
    "%1|68.02_43.06_68.15",
    "%1|87.82_-81.04_71.47",
    "%1|54.28_78.98_64.91",
    "%1|29.57_67.02_-128.0",
};

// Ties stored, parsed and built-in colours to the same illuminant and observer, so their Lab
// numbers can be compared directly.
Quvx::LabColorValue labValue(double L, double a, double b)
{
    return Quvx::LabColorValue(L, a, b, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg);
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

}

PlusNColor::PlusNColor() : lab(labValue(0.0, 0.0, 0.0))
{
}

PlusNColor::PlusNColor(int channel, const QString& name, double L, double a, double b)
    : lab(labValue(L, a, b)), m_name(name), m_channel(channel)
{
}

PlusNColor::PlusNColor(int channel, const QString& name, const Quvx::LabColorValue& labValue)
    : lab(labValue), m_name(name), m_channel(channel)
{
}

// The parent is not taken over; the assignment copies only the ink's own data.
PlusNColor::PlusNColor(const PlusNColor& other) : QObject(nullptr)
{
    *this = other;
}

PlusNColor& PlusNColor::operator=(const PlusNColor& other)
{
    if (this == &other)
        return *this;
    m_name = other.m_name;
    lab = other.lab;
    neutralAmount = other.neutralAmount;
    hueLikeness = other.hueLikeness;
    inkCurve = other.inkCurve;
    m_channel = other.m_channel;
    intelligentInk = other.intelligentInk;
    return *this;
}

PlusNColor::~PlusNColor() = default;

void PlusNColor::resetInkGeneration()
{
    neutralAmount = 50.0;
    hueLikeness = 50.0;
    inkCurve = 2;
    intelligentInk = true;
}

int PlusNColor::clampInkCurve(int curve)
{
    // Values 0 to 3 pass unchanged. A negative curve falls back to 2, the value resetInkGeneration
    // uses, and a larger one is capped, so 7 becomes 3.
    if (curve < 0)
        return 2;
    if (curve >= 4)
        return 3;
    return curve;
}

PlusNColorInfo::PlusNColorInfo() : PlusNColorInfo(-1)
{
}

PlusNColorInfo::PlusNColorInfo(int keyPrefix) : m_keyPrefix(keyPrefix)
{
    // Has to come first, because loadDefaults reads through m_settings.
    openSettings();
    loadDefaults();
}

PlusNColorInfo::PlusNColorInfo(const PlusNColorInfo& other)
{
    // m_settings is a unique_ptr and cannot be shared, so the copy opens its own. Unlike
    // assignment, copying writes nothing to the settings.
    openSettings();
    copyFrom(other);
}

PlusNColorInfo& PlusNColorInfo::operator=(const PlusNColorInfo& other)
{
    copyFrom(other);
    // The key prefix has been copied by now, so the defaults are saved under the source's prefix,
    // not the one this object had before.
    saveDefaults();
    return *this;
}

PlusNColorInfo::~PlusNColorInfo() = default;

void PlusNColorInfo::openSettings()
{
    const EditionFacts* edition = EditionFacts::instance();
    m_settings = std::make_unique<WholeFileSettings>(edition->organizationName(), edition->applicationName());
}

void PlusNColorInfo::copyFrom(const PlusNColorInfo& other)
{
    if (this == &other)
        return;
    m_keyPrefix = other.m_keyPrefix;
    m_inks = other.m_inks;
    for (int i = 0; i < 4; ++i)
        m_defaultLabs[i] = other.m_defaultLabs[i];
}

QString PlusNColorInfo::settingsKey(int slot) const
{
    // Prefix 3 and slot 2 give "3+2"; the default prefix gives keys such as "-1+2".
    return QStringLiteral("%1+%2").arg(m_keyPrefix).arg(slot);
}

void PlusNColorInfo::loadDefaults()
{
    for (int slot = 1; slot <= 4; ++slot) {
        // Uses the current shared name, so a name loaded or saved by another object becomes the
        // fallback for a prefix with nothing stored.
        const QString builtIn = QString::fromLatin1(kBuiltInDefaults[slot - 1]).arg(s_defaultNames[slot - 1]);
        QString text = m_settings->value(settingsKey(slot), builtIn).toString();
        QStringList parts = text.split(QLatin1Char('|'));
        // Text without a separator has no Lab part and is replaced as a whole by the built-in
        // default.
        if (parts.size() < 2)
            parts = builtIn.split(QLatin1Char('|'));
        const QList<double> lab = labFromText(parts.at(1));
        // value() yields 0 for a missing number, so "50_10" is read as L 50, a 10, b 0.
        m_defaultLabs[slot - 1] = labValue(lab.value(0), lab.value(1), lab.value(2));
        s_defaultNames[slot - 1] = parts.at(0);
    }
    m_inks.clear();
    // Slots count from 1 and the arrays from 0. The slot number also becomes the ink's channel.
    for (int slot = 1; slot <= 4; ++slot)
        m_inks.append(PlusNColor(slot, s_defaultNames[slot - 1], m_defaultLabs[slot - 1]));
}

void PlusNColorInfo::reloadDefaults()
{
    // Destroys the old settings object before the new one is created, so the two never exist side
    // by side.
    m_settings.reset();
    openSettings();
    loadDefaults();
}

void PlusNColorInfo::saveDefault(int position)
{
    // Takes a position from 0, not a slot from 1. Only the first four inks have a stored default.
    if (position < 0 || position >= 4 || position >= m_inks.size())
        return;
    const PlusNColor ink = m_inks.at(position);
    s_defaultNames[position] = ink.name();
    m_defaultLabs[position] = labValue(ink.lab.L(), ink.lab.a(), ink.lab.b());
    // Gives for example "Orange|68.02_43.06_68.15". Passing all texts in one arg() call matters: a
    // "%2" inside a name then stays as it is and is not filled in by a later step.
    m_settings->setValue(settingsKey(position + 1), QStringLiteral("%1|%2_%3_%4")
                                                        .arg(ink.name(), number(ink.lab.L()), number(ink.lab.a()),
                                                             number(ink.lab.b())));
}

void PlusNColorInfo::saveDefaults()
{
    for (int position = 0; position < 4; ++position)
        saveDefault(position);
}

PlusNColor PlusNColorInfo::color(int slot) const
{
    return validSlot(slot) ? m_inks.at(slot - 1) : PlusNColor();
}

void PlusNColorInfo::setColor(int slot, const PlusNColor& ink)
{
    if (!validSlot(slot))
        return;
    m_inks[slot - 1] = ink;
    // For slots 1 to 4 the new ink becomes the default too, so a later resetColor returns to this
    // name and Lab colour.
    saveDefault(slot - 1);
}

void PlusNColorInfo::resetColor(int slot)
{
    if (!validSlot(slot))
        return;
    // Only name, Lab colour and channel are restored from the slot; the ink generation settings
    // return to the initial values of a new ink.
    m_inks[slot - 1] = PlusNColor(slot, s_defaultNames[slot - 1], m_defaultLabs[slot - 1]);
}

bool PlusNColorInfo::isDefaultColor(int slot, const PlusNColor& ink) const
{
    if (slot < 1 || slot > 4)
        return false;
    Quvx::LabColorValue inkLab = ink.lab;
    // The name must match the shared default exactly, while the Lab colour may differ from this
    // object's default within the tolerance.
    return ink.name() == s_defaultNames[slot - 1] && m_defaultLabs[slot - 1].withinTolerance(&inkLab, 0.1);
}

Quvx::LabColorValue PlusNColorInfo::defaultLab(int slot) const
{
    return slot >= 1 && slot <= 4 ? m_defaultLabs[slot - 1] : Quvx::LabColorValue();
}

QString PlusNColorInfo::defaultName(int slot)
{
    return slot >= 1 && slot <= 4 ? s_defaultNames[slot - 1] : QString();
}

QString PlusNColorInfo::colorToString(const PlusNColor& ink)
{
    // The order of the fields is the file format and must match colorFromString. An ink in channel
    // 1 with reset generation settings reads "Orange|68.02|43.06|68.15|1|2|50|50|1".
    return QStringList{ink.name(),
                       number(ink.lab.L()),
                       number(ink.lab.a()),
                       number(ink.lab.b()),
                       QString::number(ink.intelligentInk ? 1 : 0),
                       QString::number(ink.inkCurve),
                       number(ink.neutralAmount),
                       number(ink.hueLikeness),
                       QString::number(ink.channel())}
        .join(QLatin1Char('|'));
}

bool PlusNColorInfo::isColorString(const QString& text)
{
    // Nine fields need eight separators, so an ink name must not contain "|" itself.
    return text.count(QLatin1Char('|')) == 8;
}

PlusNColor PlusNColorInfo::colorFromString(const QString& text)
{
    PlusNColor ink;
    // Other text gives a default ink, which also guards the fixed indexes below.
    if (!isColorString(text))
        return ink;
    const QStringList parts = text.split(QLatin1Char('|'));
    ink.lab = labValue(parts.at(1).toDouble(), parts.at(2).toDouble(), parts.at(3).toDouble());
    ink.setName(parts.at(0));
    ink.intelligentInk = parts.at(4).toInt() != 0;
    // Brings a curve from outside into 0 to 3; text that is no number reads as 0 and stays 0.
    ink.inkCurve = PlusNColor::clampInkCurve(parts.at(5).toInt());
    ink.neutralAmount = parts.at(6).toDouble();
    ink.hueLikeness = parts.at(7).toDouble();
    ink.setChannel(parts.at(8).toInt());
    return ink;
}

QList<double> PlusNColorInfo::labFromText(const QString& text)
{
    QList<double> values;
    // A minus sign is no separator, so "87.82_-81.04_71.47" gives 87.82, -81.04 and 71.47. A part
    // that is no number becomes 0.
    for (const QString& part : text.split(QLatin1Char('_')))
        values.append(part.toDouble());
    return values;
}
