#pragma once

// Shared set-up of the bridge tests: the simulated bus at time scale 0 behind
// the bridge, the console and standard output caught, the trace read back.

#include "GenFun.h"
#include "HubProxy.h"
#include "SimLayer.h"
#include "Wirebridge.h"

#include "QuorvaneDevice/Simulator.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

class BridgeFixture
{
public:
    BridgeFixture()
    {
        world().setTimeScale(0);
        wirebridge::setConsoleSink([this](const std::string& text) { console << QString::fromStdString(text); });
        wirebridge::setOutputSink([this](const std::string& text) { output << QString::fromStdString(text); });
    }
    ~BridgeFixture()
    {
        Deinit();
        wirebridge::setDeviceLayer(nullptr);
        wirebridge::setConsoleSink({});
        wirebridge::setOutputSink({});
    }

    static quvsim::World& world() { return quvsim::World::instance(); }
    static quvsim::UsbBus& bus() { return quvsim::UsbBus::instance(); }

    // A fresh bus and bridge with the simulated layer.
    void reset()
    {
        Deinit();
        world().clearRules();
        bus().clear();
        world().clearTrace();
        wirebridge::setDeviceLayer(std::make_unique<wirebridge::SimLayer>());
        console.clear();
        output.clear();
    }

    // Setup packets (and data) the hub chips received, in order.
    static QStringList requests(const QString& name = QString())
    {
        QStringList list;
        for (const QJsonObject& entry : world().trace()) {
            if (entry.value(QStringLiteral("event")).toString() != QLatin1String("usbRequest"))
                continue;
            if (!name.isEmpty() && entry.value(QStringLiteral("request")).toString() != name)
                continue;
            QString text = entry.value(QStringLiteral("setup")).toString();
            if (entry.contains(QStringLiteral("data")))
                text += QStringLiteral(" | ") + entry.value(QStringLiteral("data")).toString();
            list << text;
        }
        return list;
    }

    // Faces opened, in order ("UsbHub#1 high speed", ...).
    static QStringList opens()
    {
        QStringList list;
        for (const QJsonObject& entry : world().trace()) {
            if (entry.value(QStringLiteral("event")).toString() == QLatin1String("usbOpen"))
                list << entry.value(QStringLiteral("face")).toString();
        }
        return list;
    }

    static quvsim::UsbHubChip* addChip(int highSpeed, int superSpeed, int billboard = quvsim::UsbHubChip::Absent)
    {
        quvsim::UsbHubChip* chip = bus().addHubChip();
        chip->setPositions(highSpeed, superSpeed, billboard);
        return chip;
    }

    // Points the bridge at a settings file with this content; the layer is chosen again.
    static bool useSettings(const QString& path, const QByteArray& json)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
            return false;
        file.close();
        qputenv("QUV_DEVICE_CONFIG", path.toLocal8Bit());
        wirebridge::setDeviceLayer(nullptr);
        return true;
    }

    static int addRule(const char* json)
    {
        QString error;
        const int id = world().addRule(QJsonDocument::fromJson(json).object(), &error);
        if (id < 0)
            qWarning("rule refused: %s", qPrintable(error));
        return id;
    }

    QStringList console;
    QStringList output;
};
