// The library's functions: find the monitor under a point, read its controls
// and bring it to a white point and a luminance, measuring through the
// program's callbacks.

#include "KeldorDDC/KeldorDDC.h"

#include "DdcBackend.h"
#include "KeldorEngine.h"

#include "QuorvaneDevice/DeviceDriver.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <cstring>

namespace keldor {

IDdcConnection::~IDdcConnection() = default;
IDdcBackend::~IDdcBackend() = default;

// Chooses the DDC layer from the framework settings. KeldorDDCInit passes the result to the
// engine, and ensureBackend comes here itself when a library function is called before any init.
std::unique_ptr<IDdcBackend> makeConfiguredBackend()
{
    if (quvdev::layerUsesSimulator(quvdev::readFrameworkSettings(), QStringLiteral("ddc")))
        return makeSimDdcBackend();
    return makeDdcutilBackend();
}

namespace keldorlib {

// One mutex guards the single engine, and each library function holds it for its whole run,
// measurements included. It is not recursive, so a callback that calls a library function on the
// same thread would block forever.
QMutex& callMutex()
{
    static QMutex mutex;
    return mutex;
}

// Built on the first call and shared by the library functions, which is how controls found by a
// discovery are still known to a later precalibration.
Engine& engine()
{
    static Engine instance;
    return instance;
}

// Copies text into a caller's buffer of size bytes, always terminated.
void copyText(const QString& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // The limit counts UTF-8 bytes, not characters: a size of 8 leaves room for 7 bytes and the
    // terminator.
    const QByteArray bytes = text.toUtf8().left(size - 1);
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    buffer[bytes.size()] = '\0';
}

}

}

using keldor::keldorlib::callMutex;
using keldor::keldorlib::engine;

// Both callback objects are kept as plain pointers for later calls, so they must live until
// another init replaces them.
bool KeldorDDCInit(CCalTargetDisplayBase* patchTarget, CGenericCalibrator* calibrator)
{
    QMutexLocker locker(&callMutex());
    return engine().init(keldor::makeConfiguredBackend(), patchTarget, calibrator);
}

int KeldorDDCCheckMonitor(int x, int y)
{
    QMutexLocker locker(&callMutex());
    return engine().checkMonitor(x, y);
}

int KeldorDiscoverMonitor(int x, int y, float whiteX, float whiteY)
{
    QMutexLocker locker(&callMutex());
    return engine().discover(x, y, whiteX, whiteY);
}

// A luminance of 0 or less leaves the brightness alone, and a negative white coordinate leaves the
// white point alone.
int KeldorDoPrecalibration(int x, int y, float luminance, float whiteX, float whiteY)
{
    QMutexLocker locker(&callMutex());
    return engine().precalibrate(x, y, luminance, whiteX, whiteY);
}

int KeldorDDCIsMonitorSupported(int x, int y)
{
    QMutexLocker locker(&callMutex());
    return engine().checkMonitor(x, y);
}

int KeldorDDCGetMonitorName(int x, int y, char* name, int size)
{
    QMutexLocker locker(&callMutex());
    keldor::DdcMonitorInfo info;
    const int code = engine().monitorInfo(x, y, &info);
    // On failure the caller's buffer becomes an empty string, so it never keeps an old name.
    keldor::keldorlib::copyText(code == keldor::Code::Success ? info.model : QString(), name, size);
    return code;
}

int KeldorDDCGetMonitorDirectDeviceID(int x, int y, char* id, int size)
{
    QMutexLocker locker(&callMutex());
    keldor::DdcMonitorInfo info;
    const int code = engine().monitorInfo(x, y, &info);
    QString text;
    // Only a serial number tells two monitors of the same model apart; without one the backend's
    // device name stands in, such as simulator:0.
    if (code == keldor::Code::Success)
        text = info.serial.isEmpty() ? info.device
                                     : QStringList{info.maker, info.model, info.serial}.join(QLatin1Char(':'));
    keldor::keldorlib::copyText(text, id, size);
    return code;
}
