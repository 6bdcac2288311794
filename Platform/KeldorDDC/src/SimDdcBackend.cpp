// The simulated world's third-party monitors: found by the EDID of the output
// under the point, or by the screen they drive when the windowing system
// shows no EDID (offscreen runs).

#include "DdcBackend.h"

#include "QuorvaneDevice/Simulator.h"

#include <QThread>

namespace keldor {

namespace simddc {

// A request the monitor refuses for a moment is repeated, as the real layer
// repeats a failed exchange.
constexpr int Tries = 5;

// A transient error reads as exhausted retries because read and write pass it on only after the
// last try.
QString resultText(quvsim::DdcMonitor::Result result)
{
    switch (result) {
    case quvsim::DdcMonitor::Result::Ok: return QStringLiteral("ok");
    case quvsim::DdcMonitor::Result::Unsupported: return QStringLiteral("unsupported feature");
    case quvsim::DdcMonitor::Result::TransientError: return QStringLiteral("retries exhausted");
    case quvsim::DdcMonitor::Result::PersistentError: return QStringLiteral("no reply from the monitor");
    }
    return QString();
}

// Leaves error untouched on success. Unsupported stays apart from the other failures because
// discovery skips an unsupported control but stops on an error.
DdcStatus statusOf(quvsim::DdcMonitor::Result result, const QString& what, QString* error)
{
    if (result == quvsim::DdcMonitor::Result::Ok)
        return DdcStatus::Ok;
    *error = QStringLiteral("%1: %2").arg(what, resultText(result));
    return result == quvsim::DdcMonitor::Result::Unsupported ? DdcStatus::Unsupported : DdcStatus::Error;
}

// The VCP codes of a capability string's vcp(...) group, without the value
// lists in parentheses.
QSet<int> vcpCodes(const QString& capabilities)
{
    QSet<int> codes;
    const int start = capabilities.indexOf(QLatin1String("vcp("));
    // A string without the group gives an empty set, which discovery then reports as a missing
    // luminance control.
    if (start < 0)
        return codes;
    // Counts open value lists inside the group. In "vcp(10 14(05 0B) 16)" the codes 0x10, 0x14 and
    // 0x16 are kept, while 05 and 0B are met at depth 1 and dropped.
    int depth = 0;
    QString token;
    auto flush = [&] {
        bool ok = false;
        const int code = token.toInt(&ok, 16);
        // An empty token fails to parse, so repeated spaces add nothing.
        if (ok && depth == 0)
            codes.insert(code);
        token.clear();
    };
    for (int i = start + 4; i < capabilities.size(); ++i) {
        const QChar c = capabilities.at(i);
        if (c == QLatin1Char('(')) {
            // Must run before the depth grows, or the code in front of a value list would be
            // dropped with its values.
            flush();
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // At depth 0 this parenthesis closes the vcp group itself, and what follows belongs to
            // other groups.
            if (depth == 0) {
                flush();
                break;
            }
            // The last value of a list is discarded here, before the depth returns to 0 and tokens
            // count as codes again.
            token.clear();
            --depth;
        } else if (c.isSpace()) {
            flush();
        } else {
            token += c;
        }
    }
    return codes;
}

// Reaches a monitor that belongs to the simulated world, so it must not be used once that monitor
// is gone.
class SimConnection : public IDdcConnection
{
public:
    explicit SimConnection(quvsim::DdcMonitor* monitor) : m_monitor(monitor) {}

    DdcStatus features(QSet<int>* codes, QString* error) override
    {
        // Checked on each request, since the monitor may be unplugged or switched off after the
        // connection was opened.
        if (!m_monitor->isPlugged() || !m_monitor->isOn()) {
            *error = QStringLiteral("capabilities: no reply from the monitor");
            return DdcStatus::Error;
        }
        *codes = vcpCodes(m_monitor->capabilities());
        return DdcStatus::Ok;
    }

    DdcStatus read(quint8 code, int* current, int* maximum, QString* error) override
    {
        // Starting from the transient result makes the loop run at least once. It ends at the
        // first other result, so a lasting error or an unsupported code is not repeated.
        quvsim::DdcMonitor::Result result = quvsim::DdcMonitor::Result::TransientError;
        for (int i = 0; i < Tries && result == quvsim::DdcMonitor::Result::TransientError; ++i)
            result = m_monitor->readVcp(code, current, maximum);
        return statusOf(result, QStringLiteral("read of VCP 0x%1").arg(code, 2, 16, QLatin1Char('0')), error);
    }

    DdcStatus write(quint8 code, int value, QString* error) override
    {
        quvsim::DdcMonitor::Result result = quvsim::DdcMonitor::Result::TransientError;
        for (int i = 0; i < Tries && result == quvsim::DdcMonitor::Result::TransientError; ++i)
            result = m_monitor->writeVcp(code, value);
        return statusOf(result, QStringLiteral("write of VCP 0x%1").arg(code, 2, 16, QLatin1Char('0')), error);
    }

    // Engine::write sleeps this long after each accepted write.
    int settleMs() const override { return m_monitor->settleMs(); }

private:
    quvsim::DdcMonitor* m_monitor;
};

class SimBackend : public IDdcBackend
{
public:
    QString name() const override { return QStringLiteral("simulator"); }
    bool start(QString*) override { return true; }

    std::unique_ptr<IDdcConnection> open(const DisplayAtPoint& place, DdcMonitorInfo* info, QString* error,
                                         bool* found) override
    {
        quvsim::World& world = quvsim::World::instance();
        quvsim::DdcMonitor* monitor = nullptr;
        // With an EDID only the monitor that matches it counts; there is no second search by
        // screen, which could pick another monitor.
        if (!place.edid.isEmpty()) {
            monitor = world.ddcMonitor(place.edid);
        } else {
            // Takes the first plugged DDC monitor on the screen; other kinds of monitor fail the
            // cast and are passed over.
            for (quvsim::Monitor* each : world.monitors()) {
                auto* ddc = dynamic_cast<quvsim::DdcMonitor*>(each);
                if (ddc && ddc->isPlugged() && ddc->screen() == place.screenIndex) {
                    monitor = ddc;
                    break;
                }
            }
        }
        *found = monitor != nullptr;
        // found is already false here, which Engine::open reports as NoMonitor.
        if (!monitor)
            return nullptr;
        // Filled in before the power check, because Engine::open names the maker and model in its
        // log when opening fails.
        info->maker = monitor->maker();
        info->model = monitor->model();
        info->serial = monitor->serialNumber();
        info->device = QStringLiteral("simulator:%1").arg(monitor->screen());
        // Null with found set to true makes Engine::open return OpenFailed for a monitor that is
        // switched off.
        if (!monitor->isOn()) {
            *error = QStringLiteral("open: no reply from the monitor");
            return nullptr;
        }
        return std::make_unique<SimConnection>(monitor);
    }
};

}

std::unique_ptr<IDdcBackend> makeSimDdcBackend()
{
    return std::make_unique<simddc::SimBackend>();
}

}
