#pragma once

#include "QuorvaneDevice/Simulator.h"

#include <QMap>
#include <QRecursiveMutex>

#include <memory>

namespace quvsim {

class SimWorld;

// A third-party monitor driven over DDC/CI VCP codes: luminance, contrast,
// colour preset, RGB gains and colour temperature change what the virtual
// display of its screen shows. Options: "gains" (present, default true),
// "vcpMaximum" (100 or 255), "gainsOnlyInUserPreset", "settleMs",
// "transientErrors" (the first n requests fail), "persistentError".
class SimDdcMonitor : public DdcMonitor
{
public:
    SimDdcMonitor(SimWorld& world, const QString& maker, const QString& model, const QString& serial, int screen,
                  const QVariantMap& options);
    ~SimDdcMonitor() override;

    QString model() const override { return m_model; }
    QString maker() const override { return m_maker; }
    QString serialNumber() const override { return m_serial; }
    int screen() const override { return m_screen; }
    QByteArray edid() const override;
    bool isPlugged() const override;
    void unplug() override;
    void replug() override;
    bool isOn() const override;
    void setPower(bool on) override;
    Tristimulus truthXyz(const QColor& color, const QPointF& relativePosition) const override;

    QString capabilities() const override;
    Result readVcp(quint8 code, int* current, int* maximum) override;
    Result writeVcp(quint8 code, int value) override;
    int settleMs() const override;

    // Option names the settings file may give.
    static QStringList optionNames();

private:
    Result check(const QString& command, quint8 code);
    void showValues(const QMap<int, int>& values);
    bool hasCode(quint8 code) const;

    SimWorld& m_world;
    QString m_maker;
    QString m_model;
    QString m_serial;
    int m_screen;
    bool m_gains;
    int m_maximum;
    bool m_gainsOnlyInUserPreset;
    int m_settleMs;
    int m_transientLeft;
    bool m_persistentError;
    bool m_plugged = true;
    bool m_on = true;
    QMap<int, int> m_values;
    mutable QRecursiveMutex m_mutex;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}
