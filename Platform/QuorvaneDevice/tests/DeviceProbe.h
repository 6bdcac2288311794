#pragma once

#include "QuorvaneDevice/QuorvaneDevice.h"

#include <QList>
#include <QVariantMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Test helper: listens to the device framework through its C interface, the way
// a client does, and keeps what it hears.
class DeviceProbe
{
public:
    struct DeviceEvent {
        QString name;
        QString path;
        unsigned kind = 0;
        QuvDeviceChangeFlags changes = 0;
        bool connected = false;
    };
    struct Response {
        QString command;
        QString path;
        int code = 0;
        QuvTypeRef receipt = nullptr;  // retained
        QString source;
        QuvTypeRef response = nullptr; // retained
        int measurementCount = -1;
    };

    // Registers for the devices of that name (empty: every device).
    explicit DeviceProbe(const QString& deviceName = QString());
    ~DeviceProbe();

    static QuvTypeRef center();
    static QuvTypeRef text(const char* value);
    static QString textOf(QuvTypeRef string);

    // Pumps the framework and the Qt event loop until the condition holds.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
    bool waitForDevice(const QString& name, int timeoutMs = 10000);
    bool waitForResponse(const QString& command, int timeoutMs = 10000);
    // The first response to the command at or after index from.
    const Response* response(const QString& command, int from = 0) const;
    QList<Response> responsesTo(const QString& command) const;
    QuvDeviceRef device(const QString& name) const;
    // Plugs a simulated instrument and waits until the centre reports it; null
    // when it does not come.
    QuvDeviceRef plug(const QString& model, const QVariantMap& options = QVariantMap());
    // Sends a command with string arguments; returns its receipt.
    QuvTypeRef send(QuvDeviceRef device, const QString& name, const QList<QPair<QString, QString>>& arguments = {});

    QVector<DeviceEvent> events;
    QList<Response> responses;
    std::function<void(const DeviceEvent&)> onDeviceEvent;
    std::function<void(QuvTypeRef)> onResponse;

private:
    static void deviceCallback(void* context, QuvDeviceRef device, unsigned int kind);
    static void responseCallback(void* context, QuvTypeRef response);

    QuvTypeRef m_name = nullptr;
};

// A measurement of a response; *set holds the copied set for the caller to release.
QuvTypeRef measurementOf(QuvTypeRef response, int index, QuvTypeRef* set);
// Values of a measurement colour.
QVector<double> colorValues(QuvTypeRef color);
// Colour-space names of a measurement, in order.
QStringList colorSpaces(QuvTypeRef measurement);
QString colorAttribute(QuvTypeRef color, const char* key);
