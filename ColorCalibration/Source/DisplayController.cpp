/*
 * Runs the common part of a monitor's controller: its settings, protocol values, connection
 * pointers and the stock answers that a monitor family overrides. The constructor fills the
 * parameter table, makes the state and ties the calibration thread to the monitor timer; the
 * destructor stops that thread before it frees anything. Traffic goes through m_connection, which
 * points at either the owned connection or the loopback and may be null. faultTolerantWrite()
 * repeats a failed write, while sendLiteral() tries once. Stock answers either log an error and
 * return false, or return a plain value so that the caller carries on.
 */
#include "DisplayController.h"

#include "CalibrationClock.h"
#include "CalibrationState.h"
#include "DisplayColorSpace.h"
#include "DisplayConnection.h"
#include "Logger.h"
#include "LoopbackConnection.h"
#include "SourceLocation.h"

#include <Quartzel/QuartzelDisplays.h>

#include <QTimer>

const QString DisplayController::datHostAddress = QStringLiteral("datHostAddress");
const QString DisplayController::datMonitorAddress = QStringLiteral("datMonitorAddress");
const QString DisplayController::datPacketSizeBaseValue = QStringLiteral("datPacketSizeBaseValue");
const QString DisplayController::datCommand0 = QStringLiteral("datCommand0");
const QString DisplayController::datCommand1 = QStringLiteral("datCommand1");
const QString DisplayController::datBrightness = QStringLiteral("datBrightness");
const QString DisplayController::datContrast = QStringLiteral("datContrast");
const QString DisplayController::datVCPSet = QStringLiteral("datVCPSet");
const QString DisplayController::datVCPGet = QStringLiteral("datVCPGet");
const QString DisplayController::CALIBRATION_FILE_EXTENSION = QStringLiteral(".xml");

QMap<ColorCalibrator::eDisplayColorSpace, DisplayColorSpace*> DisplayController::_colorSpaceMap;
int DisplayController::_currentClockSpeedKHz = 0;
int DisplayController::_currentLatencyTimer = 0;
bool DisplayController::_fakeOpen = false;

DisplayController::DisplayController() : QObject(nullptr)
{
    // These are defaults. The base constructor runs first, so a family can replace an entry from
    // its own constructor with setParameter(), because QMap::insert() overwrites the value of an
    // existing key.
    m_parameters.insert(datHostAddress, 0x51);
    m_parameters.insert(datMonitorAddress, 0x6E);
    m_parameters.insert(datPacketSizeBaseValue, 0x80);
    m_parameters.insert(datCommand0, 0xF0);
    m_parameters.insert(datCommand1, 0xF1);
    m_parameters.insert(datBrightness, 0x10);
    m_parameters.insert(datContrast, 0x12);
    m_parameters.insert(datVCPSet, 0x03);
    m_parameters.insert(datVCPGet, 0x01);
    // A virtual call made in a constructor runs this class's version even when a family overrides
    // it, since the derived part does not exist yet. The same holds for newState() below.
    enableReadCommands(true);
    // The thread needs its way back to the controller before it can run an operation, so this is
    // set ahead of the registration and the signal connections.
    m_thread.controller = this;
    Logger::getInstance()->attach(&m_thread);
    newState();
    // The timer has no parent, so Qt will not delete it along with the controller; the destructor
    // has to.
    m_monitorTimer = new QTimer;
    m_monitorTimer->setInterval(MonitorIntervalMs);
    // A coarse timer may fire up to 5 % early: the watch never ends a wait before its time.
    m_monitorTimer->setTimerType(Qt::PreciseTimer);
    connect(m_monitorTimer, &QTimer::timeout, this, &DisplayController::onMonitorTimeout);
    // With Qt's default connection type, a signal emitted from the worker thread is queued and the
    // slot runs in the controller's own thread. That matters because a QTimer may be started and
    // stopped only from the thread it lives in.
    connect(&m_thread, &CalibrateThread::sgEnableMonitor, this, &DisplayController::onEnableMonitor);
}

DisplayController::~DisplayController()
{
    // Owners stop the thread first (stopThread); this is the last guard.
    stopThread();
    // The logger holds the address of m_thread, a member that is destroyed after this body ends.
    // It must be detached here, or the logger would keep a dangling pointer.
    Logger::getInstance()->detach(&m_thread);
    qDeleteAll(_colorSpaceMap);
    // The map is static and outlives this object, so it must not be left holding the pointers that
    // were just deleted.
    _colorSpaceMap.clear();
    releaseUniformityObject();
    discardState();
    // Only the two owners are deleted. m_connection is an alias of one of them, so deleting it as
    // well would free the same object twice; it is just set to null.
    delete m_ownedConnection;
    m_ownedConnection = nullptr;
    delete m_loopback;
    m_loopback = nullptr;
    m_connection = nullptr;
    delete m_monitorTimer;
    m_monitorTimer = nullptr;
}

unsigned short DisplayController::parameter(const QString& key)
{
    // An unknown key reads as 0. Since operator[] on a non-const QMap also inserts the missing
    // key, hasParameter() answers true for it from then on.
    return m_parameters[key];
}

bool DisplayController::notYetImplemented(const QString& location)
{
    // An empty location falls back to this helper's own position, so callers pass CAL_LOCATION to
    // have the log name the place that was really called.
    Logger::getInstance()->error(location.isEmpty() ? CAL_LOCATION : location, QStringLiteral("Not Yet Implemented."));
    return false;
}

bool DisplayController::notSupported(const QString& location)
{
    Logger::getInstance()->error(location.isEmpty() ? CAL_LOCATION : location,
                                 QStringLiteral("This operation does not apply to the selected display."));
    return false;
}

bool DisplayController::notImplemented(const QString& location, const QString& operation)
{
    Logger::getInstance()->error(location, QStringLiteral("%1() not implemented.").arg(operation));
    return false;
}

// Returns true when the connection is missing, so callers use it as a guard and leave at once. The
// error is already logged here, and they need not log it again.
bool DisplayController::noConnection(const QString& location)
{
    if (m_connection)
        return false;
    Logger::getInstance()->error(location, QStringLiteral("No connection."));
    return true;
}

QString DisplayController::f4arg(double value)
{
    // Pads to eight characters with four decimals, so columns line up in the log: 0.3127 becomes
    // two spaces and 0.3127. The width is a minimum, and a longer number is printed whole.
    return QStringLiteral("%1").arg(value, 8, 'f', 4, QLatin1Char(' '));
}

QString DisplayController::i4arg(int value)
{
    // Pads to at least four characters: 42 becomes two spaces and 42, while 12345 keeps all five
    // digits.
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char(' '));
}

QString DisplayController::hex2arg(unsigned int value)
{
    return Logger::hex2arg(value);
}

// ---- Connection plumbing ----------------------------------------------------

bool DisplayController::setDisplayConnection(DisplayConnection* connection)
{
    // The controller takes ownership, so the previous connection is deleted unless the same
    // pointer is passed in again, which would otherwise be freed and then kept. Passing null drops
    // the connection and returns false.
    if (m_ownedConnection != connection)
        delete m_ownedConnection;
    m_ownedConnection = connection;
    // Also ends any use of the loopback, because traffic follows m_connection.
    m_connection = connection;
    return connection != nullptr;
}

bool DisplayController::attachLoopback(IMessageObserver* observer)
{
    // This class never creates a loopback itself, so attaching fails until a family has set
    // m_loopback.
    if (!m_loopback)
        return false;
    m_loopback->attach(observer);
    // Only the active pointer moves. The real connection stays in m_ownedConnection, from where
    // detachLoopback() brings it back.
    m_connection = m_loopback;
    return true;
}

bool DisplayController::detachLoopback(IMessageObserver* observer)
{
    if (m_loopback)
        m_loopback->detach(observer);
    // Runs even when there is no loopback, and leaves m_connection null if no real connection was
    // ever set. Detaching one observer ends the redirection, whether or not others are still
    // attached.
    m_connection = m_ownedConnection;
    return true;
}

bool DisplayController::scan(std::vector<unsigned short>& indexes)
{
    // Unlike the calls below, a missing connection is answered with false and no log entry.
    return m_connection ? m_connection->scan(indexes) : false;
}

bool DisplayController::isOpen()
{
    if (noConnection(CAL_LOCATION))
        return false;
    return m_connection->isOpen();
}

bool DisplayController::close()
{
    if (noConnection(CAL_LOCATION))
        return false;
    return m_connection->close();
}

void DisplayController::inhibitClose(bool) {}

void DisplayController::closeInhibited() {}

bool DisplayController::setCommandDelay(ColorCalibrator::eDelayTime kind, int milliseconds)
{
    if (noConnection(CAL_LOCATION))
        return false;
    return m_connection->setCommandDelay(kind, milliseconds);
}

bool DisplayController::commandDelay(ColorCalibrator::eDelayTime kind, int& milliseconds)
{
    if (noConnection(CAL_LOCATION))
        return false;
    return m_connection->commandDelay(kind, milliseconds);
}

bool DisplayController::sendLiteral(const std::vector<unsigned char>& bytes)
{
    if (noConnection(CAL_LOCATION))
        return false;
    return m_connection->writeLiteral(bytes, QStringLiteral("sendLiteral"), true);
}

// Makes up to m_writeAttempts tries and stops at the first that succeeds. There is no pause
// between tries in this loop. With a limit of zero or less nothing is written and the result is
// false.
bool DisplayController::faultTolerantWrite(const std::vector<unsigned char>& bytes, const QString& description,
                                           bool withDelay, bool logRetries)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("DisplayController::faultTolerantWrite"));
    for (int attempt = 0; attempt < m_writeAttempts; ++attempt) {
        // The connection is tested on every pass, so a missing one uses up the tries and ends as a
        // failed write instead of a null access. logRetries reaches the transport only on the
        // delayed path; the plain path asks for verbose output regardless.
        const bool written = m_connection && (withDelay ? m_connection->writeLiteralWithDelay(bytes, description, 100, logRetries)
                                                        : m_connection->writeLiteral(bytes, description, true));
        if (written)
            return true;
        // Logged after each failed try, the last one included: seven failures give seven of these
        // lines and then the final message.
        if (logRetries)
            logger->message(QStringLiteral("DisplayController::faultTolerantWrite retry ----------------"));
    }
    logger->message(QStringLiteral("DisplayController::faultTolerantWrite failed."));
    return false;
}

// ---- Serial numbers ---------------------------------------------------------

bool DisplayController::matchSerialNumber(const QString& serialNumber)
{
    // Accepts a partial number: asking for 1234 matches a monitor that reports AB1234. An empty
    // request matches any monitor whose number can be read, since every string contains the empty
    // one.
    return compareSerialNumber(serialNumber, false);
}

bool DisplayController::compareSerialNumber(const QString& serialNumber, bool wantedHoldsFound)
{
    QString found;
    // A number that cannot be read counts as no match, and nothing is logged here for that case.
    if (!getSerialNumber(found))
        return false;
    const QString line = QStringLiteral("Serial number '%1', found '%2'.").arg(serialNumber, found);
    Logger::getInstance()->message(Logger::LOG_CONNECTION, line);
    Logger::getInstance()->message(line);
    // The flag turns the test round. When true, the requested text may be the longer one, so a
    // request for AB1234 matches a monitor that reports only 1234. Letter case counts both ways.
    return wantedHoldsFound ? serialNumber.contains(found, Qt::CaseSensitive)
                            : found.contains(serialNumber, Qt::CaseSensitive);
}

void DisplayController::noMatchingSerialNumber(const QString& serialNumber)
{
    const QString line = QStringLiteral("Could not match display serial number '%1'.").arg(serialNumber);
    Logger::getInstance()->message(Logger::LOG_CONNECTION, line);
    Logger::getInstance()->message(line);
}

// ---- Flags and stock answers ------------------------------------------------

bool DisplayController::isMultipleConnectionSupported() { return true; }
bool DisplayController::useCoefficientScaling() { return false; }
// The assignment is the return value, so this and the three setters like it hand back the new
// limit, not the one it replaced.
double DisplayController::setMinMatrixCoefficient(double value) { return m_minMatrixCoefficient = value; }
double DisplayController::minMatrixCoefficient() { return m_minMatrixCoefficient; }
double DisplayController::setMinMatrixDiagonalCoefficient(double value) { return m_minMatrixDiagonalCoefficient = value; }
double DisplayController::minMatrixDiagonalCoefficient() { return m_minMatrixDiagonalCoefficient; }
double DisplayController::setMaxMatrixCoefficient(double value) { return m_maxMatrixCoefficient = value; }
double DisplayController::maxMatrixCoefficient() { return m_maxMatrixCoefficient; }
double DisplayController::setMaxMatrixDiagonalCoefficient(double value) { return m_maxMatrixDiagonalCoefficient = value; }
double DisplayController::maxMatrixDiagonalCoefficient() { return m_maxMatrixDiagonalCoefficient; }
// These table defaults ignore their input and answer true, so a caller that checks the result goes
// on. A family with tables to load must override them.
bool DisplayController::sendRedPreLUT(const std::vector<unsigned short>&) { return true; }
bool DisplayController::sendGreenPreLUT(const std::vector<unsigned short>&) { return true; }
bool DisplayController::sendBluePreLUT(const std::vector<unsigned short>&) { return true; }
bool DisplayController::sendRedPostLUT(const std::vector<unsigned short>&) { return true; }
bool DisplayController::sendGreenPostLUT(const std::vector<unsigned short>&) { return true; }
bool DisplayController::sendBluePostLUT(const std::vector<unsigned short>&) { return true; }
bool DisplayController::initializeUniformity() { return true; }
bool DisplayController::sendUniformity() { return true; }
bool DisplayController::getHueSaturation(std::vector<unsigned char>&) { return notSupported(CAL_LOCATION); }
bool DisplayController::sendHue(ColorCalibrator::eAxisColor, unsigned char) { return notSupported(CAL_LOCATION); }
bool DisplayController::sendSaturation(ColorCalibrator::eAxisColor, unsigned char) { return notSupported(CAL_LOCATION); }
bool DisplayController::firmwareVersion(unsigned char&, unsigned char&) { return notSupported(CAL_LOCATION); }
bool DisplayController::isFirmwareVersionSupported() { return false; }
void DisplayController::setFirmwareVersionSupported(bool) {}
bool DisplayController::isColorStateOpen() { return m_colorStateOpen; }
// Changes only the flag kept here and sends nothing; the commands to the monitor are the pure
// virtual color state functions.
void DisplayController::openColorState() { m_colorStateOpen = true; }
void DisplayController::closeColorState() { m_colorStateOpen = false; }
bool DisplayController::receiveColorMatrix(std::vector<double>&) { return notYetImplemented(CAL_LOCATION); }
bool DisplayController::setCalibrationFlag(bool) { return true; }
// Only remembers the choice. The monitor learns of it when sendCurrentPreset() is called.
void DisplayController::setCurrentPreset(ColorCalibrator::eDisplayPreset preset) { m_currentPreset = preset; }
ColorCalibrator::eDisplayPreset DisplayController::currentPreset() const { return m_currentPreset; }
bool DisplayController::setContrastRatio(double ratio) { m_contrastRatio = ratio; return true; }
// The value -1.0 stands for native contrast. It is stored and read back unchanged, so the exact
// comparison in isContrastRatioNative() is reliable, and a new controller starts out native.
bool DisplayController::setContrastRatioNative() { return setContrastRatio(-1.0); }
bool DisplayController::isContrastRatioNative() { return contrastRatio() == -1.0; }
double DisplayController::contrastRatio() { return m_contrastRatio; }
int DisplayController::contrastClippingThreshold() const { return 1500; }
bool DisplayController::isUsingContrastAdjustment() { return m_usingContrastAdjustment; }
void DisplayController::setUsingContrastAdjustment(bool on) { m_usingContrastAdjustment = on; }
bool DisplayController::supportsCalibrationTime() { return m_supportsCalibrationTime; }
void DisplayController::setSupportsCalibrationTime(bool on) { m_supportsCalibrationTime = on; }
bool DisplayController::setConstantBrightness(bool on) { m_constantBrightness = on; return true; }
bool DisplayController::isConstantBrightness() { return m_constantBrightness; }
bool DisplayController::setUseUnifiedAPI(bool on) { m_useUnifiedAPI = on; return true; }
bool DisplayController::useUnifiedAPI() { return m_useUnifiedAPI; }
bool DisplayController::shouldSetTargetBrightnessBeforeCal() { return m_targetBrightnessBeforeCal; }
void DisplayController::setTargetBrightnessBeforeCal(bool on) { m_targetBrightnessBeforeCal = on; }
bool DisplayController::shouldUseAdjustBrightnessForChromaIssue() { return false; }
bool DisplayController::setDoingUniformity(bool on) { m_doingUniformity = on; return true; }
bool DisplayController::isDoingUniformity() { return m_doingUniformity; }
bool DisplayController::setUniformity(bool) { return notSupported(CAL_LOCATION); }
bool DisplayController::getUniformity(bool&) { return notSupported(CAL_LOCATION); }
bool DisplayController::resetUniformity() { return notSupported(CAL_LOCATION); }
bool DisplayController::uniformityStart() { return notSupported(CAL_LOCATION); }
bool DisplayController::setDestination(ColorCalibrator::eScalarSelect) { return notSupported(CAL_LOCATION); }
bool DisplayController::shutDown() { return true; }
bool DisplayController::setCalibrationDateAndTime() { return notSupported(CAL_LOCATION); }
bool DisplayController::getCalibrationDateAndTime(QDateTime*, ColorCalibrator::eDisplayPreset) { return notSupported(CAL_LOCATION); }
bool DisplayController::sendFactoryScreen() { return notYetImplemented(CAL_LOCATION); }
bool DisplayController::testCompression(const std::vector<unsigned short>&, std::vector<unsigned char>&,
                                        std::vector<unsigned char>&) { return notSupported(CAL_LOCATION); }
bool DisplayController::testPreEncode(double, unsigned short&) { return notYetImplemented(CAL_LOCATION); }
bool DisplayController::testPostEncode(double, unsigned short&) { return notYetImplemented(CAL_LOCATION); }
bool DisplayController::sendBadLengthCommand() { return notYetImplemented(CAL_LOCATION); }
// Returns the previous setting, so a caller can switch encoding off for a while and pass the
// result back afterwards to restore it.
bool DisplayController::enableEncoding(bool on) { const bool previous = m_encodingEnabled; m_encodingEnabled = on; return previous; }
bool DisplayController::isEncodingEnabled() { return m_encodingEnabled; }
bool DisplayController::testSetEncoding(eDataEncoding) { return notSupported(CAL_LOCATION); }
bool DisplayController::testMatrixEncode(double, unsigned short&) { return notSupported(CAL_LOCATION); }
bool DisplayController::testReset() { return notSupported(CAL_LOCATION); }
bool DisplayController::sendFactoryReset() { return notSupported(CAL_LOCATION); }
int DisplayController::clockSpeedI2C() { return 0; }
bool DisplayController::setClockSpeedI2C(int) { return notSupported(CAL_LOCATION); }
bool DisplayController::sendClockSpeedI2C(int) { return notSupported(CAL_LOCATION); }
bool DisplayController::setByteDelay(int) { return notSupported(CAL_LOCATION); }
bool DisplayController::byteDelay(int&) { return notSupported(CAL_LOCATION); }
void DisplayController::enableReadCommands(bool on) { m_readCommandsEnabled = on; }
bool DisplayController::readCommandsEnabled() { return m_readCommandsEnabled; }
bool DisplayController::setUniGridSize(unsigned long rows, unsigned long columns) { m_uniGridRows = rows; m_uniGridColumns = columns; return true; }
bool DisplayController::isHybridMode() { return false; }
bool DisplayController::uniformitySendDataBlock(std::vector<unsigned short>::iterator, std::vector<unsigned short>::iterator,
                                                unsigned long) { return false; }
void DisplayController::sendAllUniformityValues(bool on) { m_sendAllUniformityValues = on; }
bool DisplayController::shouldSendAllUniformityValues() { return m_sendAllUniformityValues; }
// The pointer is stored as it is, with no reference taken here. Setting the same object again
// keeps the scaling flag and the trim, so repeated calls within one run are harmless to them.
void DisplayController::setUnifiedObject(QuvDisplayUnifiedObjectRef object)
{
    // A new calibration run: the earlier run's uniformity scaling is not its own.
    if (object != m_unifiedObject) {
        m_uniformityScaled = false;
        m_uniformityTrim = 1.0;
    }
    m_unifiedObject = object;
}

// Sends a different preset first, so the second command is a change for the monitor and not a
// repeat. From Calibration1 the detour goes through Calibration2; from any other preset, NoPreset
// included, it goes through Calibration1.
bool DisplayController::restoreCurrentPreset()
{
    const ColorCalibrator::eDisplayPreset preset = currentPreset();
    setCurrentPreset(preset == ColorCalibrator::Calibration1 ? ColorCalibrator::Calibration2
                                                             : ColorCalibrator::Calibration1);
    // The result of the detour is ignored; only the return to the wanted preset decides success.
    sendCurrentPreset();
    // The stored preset must be put back before the second send, because sendCurrentPreset() takes
    // no argument.
    setCurrentPreset(preset);
    return sendCurrentPreset();
}

// ---- Grids ------------------------------------------------------------------

void DisplayController::setGridRows(unsigned long rows)
{
    m_gridRows = rows;
    // The device grid has a line at both edges and one midway in each cell: 4 rows give 9 device
    // rows, with indexes 0 to 8.
    m_deviceGridRows = 2 * rows + 1;
}

void DisplayController::setGridColumns(unsigned long columns)
{
    m_gridColumns = columns;
    m_deviceGridColumns = 2 * columns + 1;
}

unsigned long DisplayController::gridRows() { return m_gridRows; }
unsigned long DisplayController::gridColumns() { return m_gridColumns; }
unsigned long DisplayController::deviceGridRows() { return m_deviceGridRows; }
unsigned long DisplayController::deviceGridColumns() { return m_deviceGridColumns; }

// Turns a device row index into a share of the height. With 4 rows, index 0 gives 0.0, index 4
// gives 0.5 and index 8 gives 1.0. setGridRows() must have been called with a positive count,
// since the divisor is 0 before that.
float DisplayController::deviceRowPosition(unsigned long index)
{
    return float(double(float(index)) / (2.0 * double(m_gridRows)));
}

// The same mapping across the width, with its own divisor, so setGridColumns() is needed first
// even when the rows are already set.
float DisplayController::deviceColumnPosition(unsigned long index)
{
    return float(double(float(index)) / (2.0 * double(m_gridColumns)));
}
