/*
 * Sends commands to measuring devices through the Quv framework and turns its callbacks into Qt
 * signals. registerSource() has to run first, since device lookups need the center it fetches. A
 * command's return value says only whether there was a device to send it to; the outcome arrives
 * later in the response callback. There the receipt kept from the last command decides whether the
 * response is reported, so this receipt links the sending half to the receiving half.
 */
#include "DeviceSDKWrapper.h"

#include "Logger.h"
#include "QuvMeasurementSetWrapper.h"

namespace {

// Framework texts, made before main runs and never given back.
const QuvTypeRef sourceName = QuvConstStringCreateWithCString("Palimor");
const QuvTypeRef handHeldName = QuvConstStringCreateWithCString("Vexa");
const QuvTypeRef colorimeterName = QuvConstStringCreateWithCString("Lumo");
const QuvTypeRef allInOneName = QuvConstStringCreateWithCString("Nubo");
const QuvTypeRef measureCommandName = QuvConstStringCreateWithCString("Measure");
const QuvTypeRef lockCommandName = QuvConstStringCreateWithCString("Lock");
const QuvTypeRef setModeCommandName = QuvConstStringCreateWithCString("SetMode");

const int handHeldCode = 0;
const int colorimeterCode = 9;
// Handed out for a device name in the callbacks; getDevice() doesn't accept it.
const int allInOneCode = 10;

void logError(int line, const QString& message)
{
    Logger::mainLog()->error(QStringLiteral("DeviceSDKWrapper.cpp:%1").arg(line), message);
}

void logInfo(const QString& message)
{
    Logger::mainLog()->info(message);
}

// Compares names by content, not by pointer, since the framework delivers its own string objects.
// A name not known here gives -1, and the signals pass that on to their receivers.
MeasurementDevice deviceCodeOfName(QuvTypeRef name)
{
    if (QuvEqual(name, allInOneName))
        return allInOneCode;
    if (QuvEqual(name, colorimeterName))
        return colorimeterCode;
    if (QuvEqual(name, handHeldName))
        return handHeldCode;
    return -1;
}

// Copies the text, so the result stays valid after the framework string is gone. A null string, or
// one without C text, gives an empty QString.
QString textOf(QuvTypeRef string)
{
    const char* text = string ? QuvStringGetCString(string) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

}

DeviceSDKWrapper::DeviceSDKWrapper(QObject* parent)
    : QObject(parent)
{
}

DeviceSDKWrapper::~DeviceSDKWrapper()
{
    // The framework registrations stay: the wrapper ends with the program.
    if (m_lastReceipt)
        QuvRelease(m_lastReceipt);
}

// The callbacks are static functions, so "this" is passed as their context and cast back there.
// The wrapper must therefore stay alive as long as the registrations do.
void DeviceSDKWrapper::registerSource()
{
    m_deviceCenter = QuvDeviceCenterGetDistributedCenter();
    QuvDeviceCenterRegisterSourceName(m_deviceCenter, sourceName);
    QuvDeviceCenterRegisterDeviceObserver(m_deviceCenter, this, handHeldName, &DeviceSDKWrapper::deviceCallback);
    QuvDeviceCenterRegisterCommandResponseObserver(m_deviceCenter, this, handHeldName,
                                                   &DeviceSDKWrapper::responseCallback, true);
}

// Looked up anew for each call instead of being stored, and not released by the callers. A missing
// center is logged for the hand-held device but gives a silent null for the colorimeter; any other
// code is logged as not handled.
QuvDeviceRef DeviceSDKWrapper::getDevice(int code)
{
    if (code == handHeldCode) {
        if (!m_deviceCenter) {
            logError(__LINE__, QStringLiteral("Got NULL for device center for Vexa."));
            return nullptr;
        }
        return QuvDeviceCenterGetDeviceByName(m_deviceCenter, handHeldName);
    }
    if (code == colorimeterCode)
        return m_deviceCenter ? QuvDeviceCenterGetDeviceByName(m_deviceCenter, colorimeterName) : nullptr;
    logError(__LINE__, QStringLiteral("DeviceSDKWrapper::getDevice(): device %1 not handled").arg(code));
    return nullptr;
}

bool DeviceSDKWrapper::isAvailable(int code)
{
    QuvDeviceRef device = getDevice(code);
    return device && QuvDeviceGetAvailable(device);
}

bool DeviceSDKWrapper::isEnabled(int code)
{
    QuvDeviceRef device = getDevice(code);
    return device && QuvDeviceGetEnabled(device);
}

bool DeviceSDKWrapper::isConnected(int code)
{
    QuvDeviceRef device = getDevice(code);
    return device && QuvDeviceGetConnected(device);
}

// Takes over the caller's reference to the receipt and releases the one before it. With one slot,
// a new command replaces the earlier one: after measure() and then lock(), a late response to the
// measurement no longer matches and isn't reported. A null receipt leaves nothing to match until
// the next command.
void DeviceSDKWrapper::keepReceipt(QuvTypeRef receipt)
{
    if (m_lastReceipt)
        QuvRelease(m_lastReceipt);
    m_lastReceipt = receipt;
}

bool DeviceSDKWrapper::enable(int code)
{
    QuvDeviceRef device = getDevice(code);
    if (!device)
        return false;
    keepReceipt(QuvDeviceSendEnableCommand(device, true));
    return true;
}

bool DeviceSDKWrapper::disable(int code)
{
    QuvDeviceRef device = getDevice(code);
    if (!device)
        return false;
    keepReceipt(QuvDeviceSendEnableCommand(device, false));
    return true;
}

bool DeviceSDKWrapper::isBlackCalibrated(int code)
{
    QuvDeviceRef device = getDevice(code);
    if (!device) {
        Logger::displayError(QStringLiteral("DeviceSDKWrapper.cpp:%1").arg(__LINE__),
                             QStringLiteral("Got NULL for device reference."));
        return false;
    }
    QuvTypeRef key = QuvConstStringCreateWithCString("IsBlackCalibrated");
    // The attribute is text, so "TRUE" and "true" both count as calibrated. A missing attribute
    // becomes an empty string and gives false.
    return textOf(QuvDeviceGetAttribute(device, key)).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool DeviceSDKWrapper::measure(int code)
{
    QuvDeviceRef device = getDevice(code);
    if (!device) {
        logInfo(QStringLiteral("DeviceSDKWrapper::measure - Failed to get device Exiting... "));
        return false;
    }
    keepReceipt(QuvDeviceSendMeasureCommand(device));
    return true;
}

bool DeviceSDKWrapper::lock(int code)
{
    QuvDeviceRef device = getDevice(code);
    if (!device) {
        logInfo(QStringLiteral("DeviceSDKWrapper::lock - Failed to get device Exiting... "));
        return false;
    }
    keepReceipt(QuvDeviceSendLockCommand(device));
    return true;
}

bool DeviceSDKWrapper::unlock(int code)
{
    QuvDeviceRef device = getDevice(code);
    if (!device) {
        logInfo(QStringLiteral("DeviceSDKWrapper::unlock - Failed to get device Exiting... "));
        return false;
    }
    // The response to unlocking is never reported: its receipt is not kept.
    QuvTypeRef receipt = QuvDeviceSendUnlockCommand(device);
    if (receipt)
        QuvRelease(receipt);
    return true;
}

int DeviceSDKWrapper::calibrationStatus(int code)
{
    QuvDeviceRef device = getDevice(code);
    // Without a device the result is 0, so a caller that must tell this from a reported status has
    // to check for the device itself.
    return device ? int(QuvDeviceGetCalibrationStatus(device)) : 0;
}

bool DeviceSDKWrapper::setMode(const QString& mode, int code)
{
    QuvDeviceRef device = getDevice(code);
    // Tested before the device, because a missing center also makes the device null and would
    // otherwise end in the plain return below without this message.
    if (!m_deviceCenter) {
        logError(__LINE__, QStringLiteral("Got NULL for device center when trying to set current mode."));
        return false;
    }
    if (!device)
        return false;
    QuvTypeRef modeText = QuvStringCreateWithCString(mode.toUtf8().constData());
    keepReceipt(QuvDeviceSendSetModeCommand(device, modeText));
    // Gives back the reference created above; the receipt, in contrast, is kept for matching the
    // response.
    QuvRelease(modeText);
    return true;
}

QString DeviceSDKWrapper::currentMode(int code)
{
    QuvDeviceRef device = getDevice(code);
    if (!device) {
        logError(__LINE__, QStringLiteral("Got NULL for device reference when trying to get current mode."));
        return QString();
    }
    return textOf(QuvDeviceGetMode(device));
}

QStringList DeviceSDKWrapper::modes(int code)
{
    QuvDeviceRef device = getDevice(code);
    if (!device) {
        logError(__LINE__, QStringLiteral("Got NULL for device reference when trying to get mode."));
        return QStringList();
    }
    QStringList names;
    QuvTypeRef list = QuvDeviceGetModes(device);
    // A null list counts as empty. An element without text still adds an empty string, so
    // positions in the result match those in the framework's array.
    const QuvIndex count = list ? QuvArrayGetCount(list) : 0;
    for (QuvIndex index = 0; index < count; ++index)
        names << textOf(QuvArrayGetValueAtIndex(list, index));
    return names;
}

// The signal carries the device code alone, so a receiver that needs the new state has to ask
// isConnected(), isAvailable() or isEnabled().
void DeviceSDKWrapper::deviceCallback(void* context, QuvDeviceRef device, unsigned int)
{
    auto* wrapper = static_cast<DeviceSDKWrapper*>(context);
    if (!device) {
        logInfo(QStringLiteral("Device callback for unknown device."));
        return;
    }
    emit wrapper->sgDeviceState(deviceCodeOfName(QuvDeviceGetName(device)));
}

void DeviceSDKWrapper::responseCallback(void* context, QuvTypeRef response)
{
    if (!QuvDeviceCommandResponseGetSourceDeviceName(response))
        return;
    // Holds the response for as long as the handler and any directly connected slots use it.
    QuvRetain(response);
    static_cast<DeviceSDKWrapper*>(context)->onControlResponseCallbackImpl(response);
    QuvRelease(response);
}

void DeviceSDKWrapper::onControlResponseCallbackImpl(QuvTypeRef response)
{
    // A copy owned here, so it is released at the end; reportResponse() merely borrows it.
    QuvTypeRef command = QuvDeviceCommandResponseCopyCommand(response);
    if (!command)
        return;
    // Only the response to the last command sent is reported.
    if (m_lastReceipt && QuvEqual(QuvDeviceCommandGetReceipt(command), m_lastReceipt))
        reportResponse(response, command);
    QuvRelease(command);
}

void DeviceSDKWrapper::reportResponse(QuvTypeRef response, QuvTypeRef command)
{
    const MeasurementDevice device = deviceCodeOfName(QuvDeviceCommandResponseGetSourceDeviceName(response));
    const int code = QuvDeviceCommandResponseGetCode(response);
    // An error doesn't end the report. A failed lock emits sgDeviceError and then
    // sgLockCommand(false), so receivers of either signal learn of it. A command named neither
    // Measure, Lock nor SetMode, such as enabling, gives no signal on success.
    if (code != 0) {
        logInfo(QStringLiteral("DeviceSDKWrapper::onControlResponseCallbackImpl - Error response code: %1 emitting "
                               "sgDeviceError... ")
                    .arg(code));
        emit sgDeviceError(code, device);
    }
    QuvTypeRef name = QuvDeviceCommandGetCommandName(command);
    if (QuvEqual(name, measureCommandName)) {
        // The set is judged by its presence, not by the response code. Its wrapper object goes to
        // the receiver by pointer and isn't kept here.
        QuvTypeRef measurementSet = QuvDeviceCommandResponseCopyMeasurementSet(response);
        if (measurementSet)
            emit sgMeasurementSetReceived(new QuvMeasurementSetWrapper(measurementSet), device);
        else
            logInfo(QStringLiteral("DeviceSDKWrapper::onControlResponseCallbackImpl - measurement set is NULL Exiting... "));
    } else if (QuvEqual(name, lockCommandName)) {
        emit sgLockCommand(code == 0);
    } else if (QuvEqual(name, setModeCommandName)) {
        emit sgSetModeCommand(code == 0);
    }
}
