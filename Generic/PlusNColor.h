#pragma once

#include "LabColorValue.h"

#include <QList>
#include <QObject>
#include <QSettings>
#include <QString>

#include <memory>

// One extra ink of a CMYK+n chart or profile: name, colour, the channel it
// prints on (1 to 4, -1 for none) and its ink-generation choices.
class PlusNColor : public QObject
{
public:
    PlusNColor();
    PlusNColor(int channel, const QString& name, double L, double a, double b);
    PlusNColor(int channel, const QString& name, const Quvx::LabColorValue& lab);
    PlusNColor(const PlusNColor& other);
    PlusNColor& operator=(const PlusNColor& other);
    ~PlusNColor() override;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int channel() const { return m_channel; }
    void setChannel(int channel) { m_channel = channel; }
    void resetInkGeneration();

    // Preset curve index 0 to 3: below 0 becomes 2, 4 and above becomes 3.
    static int clampInkCurve(int curve);

    Quvx::LabColorValue lab;
    double neutralAmount = 50.0;
    double hueLikeness = 50.0;
    int inkCurve = 2;
    bool intelligentInk = true;

private:
    QString m_name;
    int m_channel = -1;
};

// The four extra-ink slots of a chart or profile. The last ink set in a slot
// becomes that slot's default, for every set of the process and, through the
// native settings store, for later runs.
class PlusNColorInfo
{
public:
    PlusNColorInfo();
    explicit PlusNColorInfo(int keyPrefix);
    PlusNColorInfo(const PlusNColorInfo& other);
    PlusNColorInfo& operator=(const PlusNColorInfo& other);
    virtual ~PlusNColorInfo();

    void copyFrom(const PlusNColorInfo& other);
    void loadDefaults();
    void reloadDefaults();
    // position is the list position 0 to 3 (slot - 1).
    void saveDefault(int position);
    void saveDefaults();

    // Slots are numbered 1 to 4.
    PlusNColor color(int slot) const;
    void setColor(int slot, const PlusNColor& ink);
    void resetColor(int slot);
    bool isDefaultColor(int slot, const PlusNColor& ink) const;

    int keyPrefix() const { return m_keyPrefix; }
    Quvx::LabColorValue defaultLab(int slot) const;
    static QString defaultName(int slot);

    // "name|L|a|b|intelligent|curve|neutral|hue|channel".
    static QString colorToString(const PlusNColor& ink);
    // A default ink unless the text has exactly nine fields.
    static PlusNColor colorFromString(const QString& text);
    // Whether the text has the nine fields of colorToString.
    static bool isColorString(const QString& text);
    static QList<double> labFromText(const QString& text);

private:
    void openSettings();
    bool validSlot(int slot) const { return slot >= 1 && slot <= 4 && slot <= m_inks.size(); }
    QString settingsKey(int slot) const;

    int m_keyPrefix = -1;
    QList<PlusNColor> m_inks;
    Quvx::LabColorValue m_defaultLabs[4];
    std::unique_ptr<QSettings> m_settings;
};
