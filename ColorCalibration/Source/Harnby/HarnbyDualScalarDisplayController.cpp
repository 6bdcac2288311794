/*
 * Brings calibration data to a monitor with two scalers over one connection. Both open methods
 * scan, open a device and route the multiplexer to the right scaler before they report success.
 * LUT, colour state, matrix and level calls pass their arguments straight to base commands.
 * Uniformity values take a longer path: one grid is loaded, then read out and sent for the left
 * and then the right scaler. sendScalarData stores the current half in m_scalar, and
 * uniformityAddDataCommand stamps it on a data block. setDestination changes the multiplexer route
 * without touching m_scalar.
 */
#include "HarnbyDualScalarDisplayController.h"

#include "CalException.h"
#include "DisplayConnection.h"
#include "IMeasureObserver.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "UniformityGrid.h"

const QString HarnbyDualScalarDisplayController::datMuxAddress = QStringLiteral("datMuxAddress");
const QString HarnbyDualScalarDisplayController::datMuxConfigurationRegister = QStringLiteral("datMuxConfigurationRegister");
const QString HarnbyDualScalarDisplayController::datMuxOutputRegister = QStringLiteral("datMuxOutputRegister");
const QString HarnbyDualScalarDisplayController::datMuxAllOutput = QStringLiteral("datMuxAllOutput");
const QString HarnbyDualScalarDisplayController::datScalarRight = QStringLiteral("datScalarRight");
const QString HarnbyDualScalarDisplayController::datScalarLeft = QStringLiteral("datScalarLeft");
const QString HarnbyDualScalarDisplayController::datScalarFrontHDMI = QStringLiteral("datScalarFrontHDMI");

HarnbyDualScalarDisplayController::HarnbyDualScalarDisplayController()
{
    m_scalar = ColorCalibrator::Right;
    // Worked out once from the grid sizes the base constructor left: 4 rows would give 2 * 4 + 1 =
    // 9. A later change to m_gridRows or m_gridColumns does not reach these two by itself.
    m_deviceGridRows = 2 * m_gridRows + 1;
    m_deviceGridColumns = 2 * m_gridColumns + 1;
    m_readCommandsEnabled = false;
    setParameter(datMonitorAddress, 0x37);
    // The multiplexer's address, registers and scaler codes are stored under keys and looked up
    // again at each write, so setDestination works with the values held at the time of the call.
    setParameter(datMuxAddress, 0x41);
    setParameter(datMuxConfigurationRegister, 3);
    setParameter(datMuxOutputRegister, 1);
    setParameter(datMuxAllOutput, 0);
    setParameter(datScalarRight, 0);
    setParameter(datScalarLeft, 2);
    setParameter(datScalarFrontHDMI, 4);
    setParameter(datSetColorMatrix, 0x20);
    setParameter(datDisableControls, 0x55);
    setParameter(datEnableControls, 0x56);
}

HarnbyDualScalarDisplayController::~HarnbyDualScalarDisplayController() = default;

// The address goes first because the connection takes the first byte of a command as the I2C
// device address. With the defaults, the configure step of setDestination becomes 0x41, 3, 0xF0.
bool HarnbyDualScalarDisplayController::writeMultiplexer(unsigned char reg, unsigned char value, const QString& name)
{
    return faultTolerantWrite({byteOf(datMuxAddress), reg, value}, name, false, true);
}

// Three writes in a fixed order, polarity, configuration, then output, and the first failure ends
// the sequence. The route is therefore selected only once the multiplexer has accepted its setup.
// m_scalar stays as it was, so selectedScalar() does not report a route chosen here.
bool HarnbyDualScalarDisplayController::setDestination(ColorCalibrator::eScalarSelect scalar)
{
    if (!writeMultiplexer(2, 0, QStringLiteral("setDestination: polarity")))
        return false;
    if (!writeMultiplexer(byteOf(datMuxConfigurationRegister), 0xF0, QStringLiteral("setDestination: configure")))
        return false;
    unsigned char output = 0;
    // Turns the enum into the stored code: with the defaults Right gives 0, Left 2 and FrontHDMI
    // 4. Another value is refused before the output register is written, though polarity and
    // configuration have been sent by then.
    switch (scalar) {
    case ColorCalibrator::Right: output = byteOf(datScalarRight); break;
    case ColorCalibrator::Left: output = byteOf(datScalarLeft); break;
    case ColorCalibrator::FrontHDMI: output = byteOf(datScalarFrontHDMI); break;
    default:
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Undefined destination %1.").arg(int(scalar)));
        return false;
    }
    return writeMultiplexer(byteOf(datMuxOutputRegister), output, QStringLiteral("setDestination: select"));
}

// Tries the scanned devices in scan order and leaves the first match open. A failed scan returns
// at once, without the noMatchingSerialNumber call that follows a search in vain.
bool HarnbyDualScalarDisplayController::open(const QString& serialNumber)
{
    Logger::getInstance()->message(QStringLiteral("HarnbyDualScalarDisplayController::open(%1)").arg(serialNumber));
    std::vector<unsigned short> indexes;
    if (!m_connection || !m_connection->scan(indexes))
        return false;
    for (unsigned short index : indexes) {
        unsigned short opened = DisplayConnection::NOT_AN_INDEX;
        if (!m_connection->open(index, opened))
            continue;
        // The route has to be set before the serial number is compared, and a failed route skips
        // the comparison. Either failure closes this device so that the next index can be tried.
        if (setDestination(ColorCalibrator::Right) && matchSerialNumber(serialNumber))
            return true;
        close();
    }
    noMatchingSerialNumber(serialNumber);
    return false;
}

// Failures inside the try block are thrown as CalException so that one handler writes them to both
// logs and turns them into false. Callers see only the return value for these cases.
bool HarnbyDualScalarDisplayController::open(int index)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("HarnbyDualScalarDisplayController::open(%1)").arg(index));
    try {
        std::vector<unsigned short> indexes;
        // The list itself is not used further, but the scan is needed: HarnbyMCDisplayConnection,
        // for one, refuses an index that its last scan did not number.
        if (!m_connection || !m_connection->scan(indexes))
            throw CalException(QStringLiteral("HarnbyDualScalarDisplayController: No matching devices."));
        unsigned short opened = DisplayConnection::NOT_AN_INDEX;
        if (!m_connection->open((unsigned short)index, opened))
            throw CalException(QStringLiteral("HarnbyDualScalarDisplayController: connection open failed."));
        if (!setDestination(ColorCalibrator::Right))
            throw CalException(QStringLiteral("HarnbyDualScalarDisplayController: setDestination failed."));
        return true;
    } catch (const CalException& e) {
        logger->message(Logger::LOG_CONNECTION, e.message());
        logger->message(e.message());
        return false;
    }
}

bool HarnbyDualScalarDisplayController::shutDown()
{
    return m_connection && m_connection->shutDown();
}

// The six LUT overrides choose the ST compressed commands as the transport; the table is passed on
// as it came and the command's result is returned unchanged.
bool HarnbyDualScalarDisplayController::sendRedPreLUT(const std::vector<unsigned short>& lut)
{
    return sendSTCompressedRedPreLUT(lut);
}

bool HarnbyDualScalarDisplayController::sendGreenPreLUT(const std::vector<unsigned short>& lut)
{
    return sendSTCompressedGreenPreLUT(lut);
}

bool HarnbyDualScalarDisplayController::sendBluePreLUT(const std::vector<unsigned short>& lut)
{
    return sendSTCompressedBluePreLUT(lut);
}

bool HarnbyDualScalarDisplayController::sendRedPostLUT(const std::vector<unsigned short>& lut)
{
    return sendSTCompressedRedPostLUT(lut);
}

bool HarnbyDualScalarDisplayController::sendGreenPostLUT(const std::vector<unsigned short>& lut)
{
    return sendSTCompressedGreenPostLUT(lut);
}

bool HarnbyDualScalarDisplayController::sendBluePostLUT(const std::vector<unsigned short>& lut)
{
    return sendSTCompressedBluePostLUT(lut);
}

// Naming HarnbyDisplayController bypasses Harnby4kDisplayController, the direct base, and turns
// off virtual dispatch. Without the qualifier this method would call itself. The same holds for
// the apply, close and matrix sends below.
bool HarnbyDualScalarDisplayController::sendInitializeColorState()
{
    return HarnbyDisplayController::sendInitializeColorState();
}

bool HarnbyDualScalarDisplayController::sendApplyColorState()
{
    return HarnbyDisplayController::sendApplyColorState();
}

bool HarnbyDualScalarDisplayController::sendCloseColorState()
{
    return HarnbyDisplayController::sendCloseColorState();
}

bool HarnbyDualScalarDisplayController::sendColorMatrix(const std::vector<double>& matrix,
                                                        const std::vector<double>& inputOffsets,
                                                        const std::vector<double>& outputOffsets)
{
    return HarnbyDisplayController::sendColorMatrix(matrix, inputOffsets, outputOffsets);
}

bool HarnbyDualScalarDisplayController::sendBrightness(unsigned short value) { return sendVCPBrightness(value); }
bool HarnbyDualScalarDisplayController::receiveBrightness(unsigned short& value) { return receiveVCPBrightness(value); }
bool HarnbyDualScalarDisplayController::sendContrast(unsigned short value) { return sendVCPContrast(value); }
bool HarnbyDualScalarDisplayController::receiveContrast(unsigned short& value) { return receiveVCPContrast(value); }

// Native luminance has no target to set, so it counts as finished. resultCode is written only on
// failure; on success the caller finds its old value there.
bool HarnbyDualScalarDisplayController::finishCalibration(IMeasureObserver* observer, unsigned int& resultCode)
{
    if (isNativeLuminance())
        return true;
    if (m_thread.setDesiredLuminance(observer))
        return true;
    resultCode = IMeasureObserver::SET_LUMINANCE_FAILED;
    return false;
}

// Sends nothing to the monitor: the step is logged and reported as done.
bool HarnbyDualScalarDisplayController::uniformityStart()
{
    Logger::getInstance()->message(Logger::LOG_CONNECTION, QStringLiteral("<uniformityStart() command called"));
    return true;
}

bool HarnbyDualScalarDisplayController::uniformitySetGridSize(int rows, int columns)
{
    return sendGridSize(byteOf(datCommand1), rows, columns, false);
}

// block[6] is not bounds-checked, so the block must hold at least seven bytes once the header is
// filled. The scaler byte is written after fillDataHeader so that the header cannot overwrite it,
// and it comes from m_scalar, which must already name the half being sent.
bool HarnbyDualScalarDisplayController::uniformityAddDataCommand(std::vector<unsigned char>& block, unsigned long length,
                                                                 unsigned long number)
{
    fillDataHeader(block, length, number, byteOf(datCommand1));
    block[6] = (unsigned char)(int(m_scalar) & 0xFF);
    return true;
}

bool HarnbyDualScalarDisplayController::uniformitySetScaling(std::vector<unsigned short>& values)
{
    UniformityGrid grid;
    // The size is set before load so that the grid knows the layout of the flat list it receives.
    grid.setSize(deviceGridRows(), deviceGridColumns());
    Logger* logger = Logger::getInstance();
    if (!grid.load(values)) {
        logger->error(CAL_LOCATION, QStringLiteral("Failed to load uniformity values."));
        return false;
    }
    // A failure on the left half leaves the right one unsent. After both succeed, m_scalar stays
    // at Right.
    if (!sendScalarData(grid, ColorCalibrator::Left) || !sendScalarData(grid, ColorCalibrator::Right)) {
        logger->error(CAL_LOCATION, QStringLiteral("sendScalarData failed."));
        return false;
    }
    return true;
}

bool HarnbyDualScalarDisplayController::sendScalarData(UniformityGrid& grid, ColorCalibrator::eScalarSelect scalar)
{
    Logger* logger = Logger::getInstance();
    logger->message(Logger::LOG_UNIFORMITY, scalar == ColorCalibrator::Left ? QStringLiteral("\nLeft Scalar:")
                                                                            : QStringLiteral("\nRight Scalar:"));
    // The grid keeps the chosen scaler as state, so this must come before the at() calls, which
    // read the values for that half.
    grid.setScalar(scalar);
    std::vector<unsigned short> half;
    const unsigned long rows = deviceGridRows();
    const unsigned long columns = deviceGridColumns();
    // Flattens the half row by row, three components per point: 9 rows of 9 columns would give 9 *
    // 9 * 3 = 243 values. The same values are logged, one line per row.
    for (unsigned long row = 0; row < rows; ++row) {
        QString line;
        for (unsigned long column = 0; column < columns; ++column) {
            unsigned short point[3];
            for (int k = 0; k < 3; ++k) {
                point[k] = grid.at(row, column, UniformityGrid::eScalingComponent(k), true);
                half.push_back(point[k]);
            }
            line += QStringLiteral("(%1, %2, %3)\t ").arg(point[0]).arg(point[1]).arg(point[2]);
        }
        logger->message(Logger::LOG_UNIFORMITY, line);
    }
    // Stored before the base call so that data blocks built from here on carry this scaler. The
    // base version must be named explicitly: a plain uniformitySetScaling would enter this class's
    // override, which calls sendScalarData again without end.
    m_scalar = scalar;
    return HarnbyDisplayController::uniformitySetScaling(half);
}
