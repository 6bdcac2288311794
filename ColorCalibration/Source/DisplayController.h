/*
 * Sets the contract between the calibration engine and the monitor families. Pure virtual
 * functions are the commands a family must supply, the other virtuals have a default in this
 * class, and the non-virtual functions are services that stay the same for every monitor.
 * Operations run on m_thread, which calls back into the controller, so stopThread() has to come
 * before deletion. Targets and results are kept in the calibration state, while the send and
 * receive functions deal with the monitor itself.
 */
#pragma once

// The base of every display controller: one monitor with its connection, its
// calibration thread, its calibration state and targets, and the protocol
// constants by name. The calibration engine calls its virtual interface; the
// monitor families below it supply the command sets.

#include "CalibrateThread.h"
#include "CalibrationPatch.h"
#include "ColorCalibrator.h"

#include <Quartzel/QuartzelTypes.h>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

// Declared by name only, since this header just uses pointers and references to them. A source
// file that deletes one must include its full header, or the destructor would not be run properly.
class CalibrationState;
class DisplayColorSpace;
class DisplayConnection;
class IMeasureObserver;
class IMessageObserver;
class LoopbackConnection;
class QTimer;

namespace CVAL {
class xyColorValue;
}

class DisplayController : public QObject
{
    Q_OBJECT

public:
    enum eLut : int { InputLut = 0, OutputLut = 1 };
    // The two formats differ only for negative numbers. In 16 bits, -1 is 0x8001 as sign and
    // magnitude but 0xFFFF as two's complement.
    enum eDataEncoding : int { SignAndMagnitude = 1, TwosComplement = 2 };

    // These keys are built during static initialisation, in an order that C++ does not fix between
    // source files. Static objects elsewhere must not rely on them in their own constructors.
    static const QString datHostAddress;
    static const QString datMonitorAddress;
    static const QString datPacketSizeBaseValue;
    static const QString datCommand0;
    static const QString datCommand1;
    static const QString datBrightness;
    static const QString datContrast;
    static const QString datVCPSet;
    static const QString datVCPGet;
    static const QString CALIBRATION_FILE_EXTENSION;

    // Shared by all controllers and owner of its entries. A controller's destructor deletes them
    // and empties the map, so a pointer taken from it must not be kept beyond that.
    static QMap<ColorCalibrator::eDisplayColorSpace, DisplayColorSpace*> _colorSpaceMap;
    static int _currentClockSpeedKHz;
    static int _currentLatencyTimer;
    static bool _fakeOpen;

    // The measurement watch's interval before scaling.
    static constexpr int MonitorIntervalMs = 40000;

    // By the time this destructor runs, the family's part of the object is already gone. An
    // operation still running would then call virtual functions that no longer reach the family,
    // which is why owners call stopThread() beforehand.
    ~DisplayController() override;

    // Controllers for a display identifier (the caller owns them).
    static DisplayController* createController(const QString& identifier);
    static DisplayController* factory(const QString& identifier, const QString& serialNumber);
    // The index is taken by non-const reference, so the call can change it and a literal cannot be
    // passed.
    static DisplayController* factory(const QString& identifier, int& index);

    // Connection plumbing.
    virtual bool attachLoopback(IMessageObserver* observer);
    virtual bool detachLoopback(IMessageObserver* observer);
    virtual bool scan(std::vector<unsigned short>& indexes);
    virtual bool open(const QString& serialNumber) = 0;
    virtual bool open(int index) = 0;
    virtual bool isOpen();
    virtual bool close();
    virtual void inhibitClose(bool inhibit);
    virtual void closeInhibited();
    virtual bool setDisplayConnection(DisplayConnection* connection);
    virtual bool isMultipleConnectionSupported();
    virtual bool useCoefficientScaling();
    virtual double setMinMatrixCoefficient(double value);
    virtual double minMatrixCoefficient();
    virtual double setMinMatrixDiagonalCoefficient(double value);
    virtual double minMatrixDiagonalCoefficient();
    virtual double setMaxMatrixCoefficient(double value);
    virtual double maxMatrixCoefficient();
    virtual double setMaxMatrixDiagonalCoefficient(double value);
    virtual double maxMatrixDiagonalCoefficient();

    // Calibration hooks.
    virtual bool start();
    virtual bool startLuminanceCalibration(double luminance);
    virtual bool contrastCalibration();
    virtual bool startSendCalibration();
    virtual bool finalizeCalibration();
    virtual bool faultTolerantWrite(const std::vector<unsigned char>& bytes, const QString& description,
                                    bool withDelay, bool logRetries);
    // The table is chosen by eLut, so input and output tables may have different lengths.
    virtual unsigned int lutCount(eLut lut) const;
    virtual bool lutProgress(float& fraction);
    virtual bool measure(CVAL::RgbColorValue& target, CVAL::YxyColorValue* measurement);
    virtual bool checkCanceled();

    virtual bool sendRedPreLUT(const std::vector<unsigned short>& lut);
    virtual bool sendGreenPreLUT(const std::vector<unsigned short>& lut);
    virtual bool sendBluePreLUT(const std::vector<unsigned short>& lut);
    virtual bool sendRedPostLUT(const std::vector<unsigned short>& lut);
    virtual bool sendGreenPostLUT(const std::vector<unsigned short>& lut);
    virtual bool sendBluePostLUT(const std::vector<unsigned short>& lut);
    virtual bool sendLiteral(const std::vector<unsigned char>& bytes);
    // Pure, like the other commands marked so below: a family cannot be instantiated until it has
    // supplied every one of them.
    virtual bool sendDisableControls() = 0;
    virtual bool sendEnableControls() = 0;
    virtual bool initializeUniformity();
    virtual bool sendUniformity();

    // Brightness and contrast with verification.
    virtual bool sendBrightnessAndVerify(double brightness);
    virtual bool receiveBrightnessAndRetry(double& brightness);
    // Works with a double, while sendContrast() takes the whole number that goes to the monitor.
    // Keep the two levels of call apart when adding an override.
    virtual bool sendContrastAndVerify(double contrast);
    virtual bool receiveContrastAndRetry(double& contrast);

    virtual bool getSerialNumber(QString& serialNumber) = 0;
    // Depends on the family's getSerialNumber(), so the monitor must be able to answer before a
    // match can succeed.
    virtual bool matchSerialNumber(const QString& serialNumber);
    virtual void noMatchingSerialNumber(const QString& serialNumber);
    virtual bool getHueSaturation(std::vector<unsigned char>& values);
    virtual bool sendHue(ColorCalibrator::eAxisColor axis, unsigned char value);
    virtual bool sendSaturation(ColorCalibrator::eAxisColor axis, unsigned char value);
    virtual bool firmwareVersion(unsigned char& major, unsigned char& minor);
    virtual bool isFirmwareVersionSupported();
    virtual void setFirmwareVersionSupported(bool supported);
    virtual bool sendInitializeColorState() = 0;
    // Takes no arguments, so whatever it applies must have been sent or stored beforehand.
    virtual bool sendApplyColorState() = 0;
    virtual bool sendCloseColorState() = 0;
    virtual bool isColorStateOpen();
    virtual void openColorState();
    virtual void closeColorState();
    virtual bool isReadyToReceive() = 0;
    virtual bool isReadyToTransmit(unsigned long& count) = 0;
    virtual bool sendColorMatrix(const std::vector<double>& matrix, const std::vector<double>& inputOffsets,
                                 const std::vector<double>& outputOffsets) = 0;
    virtual bool receiveColorMatrix(std::vector<double>& matrix);
    virtual bool sendFactoryDefaultLuminance();
    virtual bool sendMaxLuminance();
    virtual bool setCalibrationFlag(bool flag);
    virtual bool encodeMatrix(double value, unsigned short& code) = 0;
    virtual void setCurrentPreset(ColorCalibrator::eDisplayPreset preset);
    // Sends two preset commands, not one, so the monitor passes briefly through another preset.
    virtual bool restoreCurrentPreset();
    virtual bool setContrastRatioNative();
    virtual bool setContrastRatio(double ratio);
    virtual bool isContrastRatioNative();
    virtual double contrastRatio();
    virtual int contrastClippingThreshold() const;
    virtual bool isUsingContrastAdjustment();
    virtual void setUsingContrastAdjustment(bool on);
    virtual bool supportsCalibrationTime();
    virtual void setSupportsCalibrationTime(bool on);
    virtual bool setConstantBrightness(bool on);
    virtual bool isConstantBrightness();
    virtual bool setUseUnifiedAPI(bool on);
    virtual bool useUnifiedAPI();
    virtual bool shouldSetTargetBrightnessBeforeCal();
    virtual void setTargetBrightnessBeforeCal(bool on);
    virtual bool shouldUseAdjustBrightnessForChromaIssue();
    virtual bool setDoingUniformity(bool on);
    virtual bool isDoingUniformity();
    virtual bool finishCalibration(IMeasureObserver* observer, unsigned int& resultCode) = 0;
    virtual bool setUniformity(bool on);
    virtual bool getUniformity(bool& on);
    virtual bool resetUniformity();
    virtual bool uniformityStart();
    virtual bool uniformitySetGridSize(int rows, int columns);
    virtual bool uniformityDeviceGridSize(unsigned long& rows, unsigned long& columns);
    virtual bool uniformitySetPrimaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measurements);
    virtual bool uniformitySetGridMeasurements(unsigned long row, unsigned long column, QVector<_QuvColor*>& targets,
                                               QVector<_QuvColor*>& measurements);
    virtual bool uniformityComputeScaling(std::vector<unsigned short>& values);
    virtual bool uniformityQuickScaling(std::vector<unsigned short>& values);
    virtual bool uniformitySetScaling(std::vector<unsigned short>& values);
    virtual bool uniformitySave();
    virtual ColorCalibrator::eDisplayPreset currentPreset() const;
    // Takes the preset from what setCurrentPreset() stored, so the two are called in that order.
    virtual bool sendCurrentPreset() = 0;
    virtual bool setCommandDelay(ColorCalibrator::eDelayTime kind, int milliseconds);
    virtual bool commandDelay(ColorCalibrator::eDelayTime kind, int& milliseconds);
    virtual bool setDestination(ColorCalibrator::eScalarSelect scalar);
    virtual bool shutDown();
    virtual bool setCalibrationDateAndTime();
    virtual bool getCalibrationDateAndTime(QDateTime* dateTime, ColorCalibrator::eDisplayPreset preset);

    // Calibration state.
    virtual bool newState();
    // The base destructor calls this class's version, never an override. A family that keeps extra
    // state has to free it in its own destructor.
    virtual void discardState();
    virtual bool isSaveCalibrationSupported();
    virtual bool stateIsCalibrationLoaded();
    virtual bool stateSetColorSpace(ColorCalibrator::eDisplayColorSpace type);
    virtual ColorCalibrator::eDisplayColorSpace stateColorSpace() const;
    virtual bool stateColorSpaceName(QString& name);
    virtual bool stateSetOptimumContrast(double contrast);
    virtual bool stateOptimumContrast(double& contrast);
    virtual bool stateSetBrightness(double brightness);
    virtual bool stateBrightness(double& brightness);
    virtual bool stateSetColorMatrix(std::vector<double>& matrix);
    virtual bool stateColorMatrix(std::vector<double>& matrix);
    // These state functions take non-const references, the setters included, so a caller needs a
    // named vector and cannot pass a temporary or a const one.
    virtual bool stateSetRedPreLUT(std::vector<unsigned short>& lut);
    virtual bool stateRedPreLUT(std::vector<unsigned short>& lut);
    virtual bool stateSetGreenPreLUT(std::vector<unsigned short>& lut);
    virtual bool stateGreenPreLUT(std::vector<unsigned short>& lut);
    virtual bool stateSetBluePreLUT(std::vector<unsigned short>& lut);
    virtual bool stateBluePreLUT(std::vector<unsigned short>& lut);
    virtual bool stateSetRedPostLUT(std::vector<unsigned short>& lut);
    virtual bool stateRedPostLUT(std::vector<unsigned short>& lut);
    virtual bool stateSetGreenPostLUT(std::vector<unsigned short>& lut);
    virtual bool stateGreenPostLUT(std::vector<unsigned short>& lut);
    virtual bool stateSetBluePostLUT(std::vector<unsigned short>& lut);
    virtual bool stateBluePostLUT(std::vector<unsigned short>& lut);

    // Calibration targets (in the state's colour space).
    virtual bool setLuminance(double luminance);
    // The value comes through the argument and the result is only a success flag, so test it
    // before using the value. The other getters of this shape follow the same pattern.
    virtual bool luminance(double& luminance);
    virtual bool setNativeLuminance();
    virtual bool isNativeLuminance();
    virtual bool whitePointName(QString& name);
    virtual int whitePointType();
    virtual bool setWhitePoint(double x, double y);
    // The number of arguments decides the meaning: setWhitePoint(0.3127, 0.3290) gives
    // chromaticity coordinates, and setWhitePoint(6500) a colour temperature in kelvin.
    virtual bool setWhitePoint(double kelvin);
    virtual bool whitePoint(CVAL::xyColorValue& white);
    virtual bool setWhitePointIlluminant(ColorCalibrator::eCIEIlluminant illuminant);
    virtual ColorCalibrator::eCIEIlluminant whitePointIlluminant();
    virtual bool setWhitePointNative();
    virtual bool isWhitePointNative();
    virtual bool setGamma(double gamma);
    virtual bool gamma(double& gamma);
    virtual bool setGammaSrgb();
    virtual bool isGammaSrgb();
    virtual bool setRedPrimary(double x, double y);
    virtual bool setGreenPrimary(double x, double y);
    virtual bool setBluePrimary(double x, double y);
    virtual bool redPrimary(CVAL::xyColorValue& primary);
    virtual bool greenPrimary(CVAL::xyColorValue& primary);
    virtual bool bluePrimary(CVAL::xyColorValue& primary);

    virtual bool sendFactoryScreen();
    virtual bool testCompression(const std::vector<unsigned short>& lut, std::vector<unsigned char>& steep,
                                 std::vector<unsigned char>& data);
    virtual bool testPreEncode(double value, unsigned short& code);
    virtual bool testPostEncode(double value, unsigned short& code);
    virtual bool sendBadLengthCommand();
    virtual bool enableEncoding(bool on);
    virtual bool isEncodingEnabled();
    virtual bool testSetEncoding(eDataEncoding encoding);
    virtual bool testMatrixEncode(double value, unsigned short& code);
    virtual bool testReset();
    virtual bool sendFactoryReset();
    // This and the next three carry the raw whole-number level of a single command. The forms with
    // a double further up are the ones that check or repeat.
    virtual bool sendBrightness(unsigned short value) = 0;
    virtual bool receiveBrightness(unsigned short& value) = 0;
    virtual bool sendContrast(unsigned short value) = 0;
    virtual bool receiveContrast(unsigned short& value) = 0;
    virtual int clockSpeedI2C();
    virtual bool setClockSpeedI2C(int kiloHertz);
    virtual bool sendClockSpeedI2C(int kiloHertz);
    virtual bool setByteDelay(int delay);
    virtual bool byteDelay(int& delay);
    // Also called by the base constructor, where an override is not reached; a family that needs
    // another start value sets it in its own constructor.
    virtual void enableReadCommands(bool on);
    virtual bool readCommandsEnabled();
    virtual bool setUniGridSize(unsigned long rows, unsigned long columns);
    virtual bool isHybridMode();
    virtual bool sendStatePostLut();
    virtual bool sendStatePreLut();
    virtual int serialNumberLength() = 0;
    virtual bool notImplemented(const QString& location, const QString& operation);
    // An override must keep the device row count in step with the row count, because
    // deviceRowPosition() divides by the row count alone and the two would no longer match.
    virtual void setGridRows(unsigned long rows);
    virtual unsigned long gridRows();
    virtual void setGridColumns(unsigned long columns);
    virtual unsigned long gridColumns();
    virtual unsigned long deviceGridRows();
    virtual unsigned long deviceGridColumns();
    virtual float deviceRowPosition(unsigned long index);
    virtual float deviceColumnPosition(unsigned long index);
    // Both iterators must come from the same vector, and it must not be resized during the call,
    // since that would invalidate them.
    virtual bool uniformitySendDataBlock(std::vector<unsigned short>::iterator first,
                                         std::vector<unsigned short>::iterator last, unsigned long block);
    virtual int uniformityValueRange();

    // The measure observer and the engine objects.
    bool attach(IMeasureObserver* observer);
    bool detach(IMeasureObserver* observer);
    // The pointer is passed by reference so that the call can fill in the caller's variable; the
    // bool is separate from it.
    bool observer(IMeasureObserver*& observer);
    void setUnifiedObject(QuvDisplayUnifiedObjectRef object);
    // Hands out the stored pointer without taking a reference, so the caller must not release it
    // on account of this call.
    QuvDisplayUnifiedObjectRef unifiedObject() const { return m_unifiedObject; }
    void releaseUniformityObject();
    bool createUniformityObject();
    bool setUniformityWhitePoint();
    bool setOptimumContrast();
    void sendAllUniformityValues(bool on);
    bool shouldSendAllUniformityValues();
    void setUniformityBrightness(double brightness) { m_uniformityBrightness = brightness; }
    // True once scaling values of the current uniformity measurements were computed.
    bool hasUniformityScaling() const { return m_uniformityScaled; }
    // Scales the uniformity correction's factors by share (of the current
    // ones) and uploads them again: the fine step of the white's luminance,
    // below the backlight's whole levels.
    bool trimUniformityLuminance(double share);
    double uniformityBrightness() const { return m_uniformityBrightness; }
    // Sets a flag and nothing more; code that starts a luminance calibration has to ask for it.
    void enableLuminanceCalibration(bool on) { m_luminanceCalibrationEnabled = on; }
    bool isLuminanceCalibrationEnabled() const { return m_luminanceCalibrationEnabled; }
    void setDemoData(const QList<CVAL::CalibrationPatch>& patches) { m_demoData = patches; }
    // Refers to the controller's own list, so it changes with the next setDemoData() and is not to
    // be used after the controller is gone. Copy the list to keep it.
    const QList<CVAL::CalibrationPatch>& demoData() const { return m_demoData; }
    // faultTolerantWrite() takes its choice from its own withDelay argument and does not look at
    // this flag, so a caller has to hand it on.
    void setDelayedWrites(bool on) { m_delayedWrites = on; }
    bool delayedWrites() const { return m_delayedWrites; }
    // Counts all tries, the first one included: 1 means no repeat, and 0 or less makes
    // faultTolerantWrite() fail without writing.
    void setWriteAttempts(int attempts) { m_writeAttempts = attempts; }
    int writeAttempts() const { return m_writeAttempts; }
    // Refers to a member, so it is valid only as long as the controller.
    CalibrateThread& calibrationThread() { return m_thread; }
    // Cancels a running operation and returns when its thread has ended; the
    // owner calls it before deleting the controller, whose functions the thread calls.
    void stopThread();
    // The controller keeps ownership. Do not hold this pointer across discardState().
    CalibrationState* state() const { return m_state; }
    bool isMonitorEnabled() const { return m_monitorEnabled; }
    // May be read from anywhere, but start or stop the timer only in the thread it lives in, as Qt
    // requires.
    QTimer* monitorTimer() const { return m_monitorTimer; }
    unsigned long uniGridRows() const { return m_uniGridRows; }
    unsigned long uniGridColumns() const { return m_uniGridColumns; }
    // Null before a connection is set. While a loopback is attached this is the loopback and not
    // the monitor's connection.
    DisplayConnection* activeConnection() const { return m_connection; }
    // Not const, because looking up a missing key adds it with the value 0. Ask hasParameter()
    // first when 0 has to be told apart from a missing key.
    unsigned short parameter(const QString& key);
    bool hasParameter(const QString& key) const { return m_parameters.contains(key); }
    // Returns a copy, as subOpcodes() does, so changes to it do not reach the controller. Qt
    // shares the data until one side is modified, which keeps the copy cheap.
    QMap<QString, unsigned short> parameters() const { return m_parameters; }
    QMap<QString, unsigned short> subOpcodes() const { return m_subOpcodes; }

    // State files.
    QString calibrationFileForProfile(const QString& profile);
    bool stateSave(const QString& profile, const QString& displayIdentifier);
    bool stateLoad(const QString& profile, const QString& displayIdentifier);
    bool stateView(const QString& path, QString& text);
    bool readCalibrationHeader(const QString& path, QString& variant, QString& schema, QString& identifier);
    static bool encrypt(QString& text);
    static bool decrypt(QString& text);

    // Targets.
    bool colorSpaceNotSet(const char* location);
    bool calibrationNotLoaded(const char* location);
    static void createColorSpaces();
    static bool standardLuminance(ColorCalibrator::eDisplayColorSpace type, double& luminance);

    // Log formatting.
    static QString f4arg(double value);
    static QString i4arg(int value);
    static QString hex2arg(unsigned int value);

public slots:
    void onEnableMonitor(bool enable);
    void onMonitorTimeout();
    void onRefreshMonitor();

protected:
    // Protected, since only a family's constructor may run it; other code gets its controllers
    // from the factories.
    DisplayController();

    // Returns false in every case, so an unsupported function can log and answer in one return
    // statement.
    bool notYetImplemented(const QString& location = QString());
    bool notSupported(const QString& location = QString());
    bool noConnection(const QString& location);
    DisplayColorSpace* colorSpace() const;
    // Adds or replaces an entry, so a family can call it to override a default that the base
    // constructor has put in.
    void setParameter(const QString& key, unsigned short value) { m_parameters.insert(key, value); }
    void setSubOpcode(const QString& key, unsigned short value) { m_subOpcodes.insert(key, value); }
    // Uses value(), which returns 0 for a missing key without adding it. That is why this lookup
    // can be const while parameter() cannot.
    unsigned short subOpcode(const QString& key) const { return m_subOpcodes.value(key, 0); }
    // Prepares and starts the operation on the calibration thread; false
    // (logged) while another operation runs there.
    bool startThread(int operation, const std::function<void()>& prepare = {});
    // Reads the monitor's serial number and compares it with the one asked for, either way round.
    bool compareSerialNumber(const QString& serialNumber, bool wantedHoldsFound);
    // Scaling values of the uniformity grid from the engine, factors times range.
    bool computeScalingValues(std::vector<unsigned short>& values, unsigned short range);
    // The flag selects the level, true for brightness and false for contrast, so one function can
    // serve both pairs of public calls.
    bool verifyLevel(bool brightness, double value);
    bool receiveLevel(bool brightness, double& value);

    // A direct member, so it is destroyed after the destructor body, once it has been stopped and
    // detached from the logger. Moving that work out of the body would break the order.
    CalibrateThread m_thread;
    // Where traffic goes now. It owns nothing and equals m_ownedConnection, m_loopback or null.
    DisplayConnection* m_connection = nullptr;
    // The owning pointer, kept apart from m_connection so that the real connection survives while
    // the loopback is in use.
    DisplayConnection* m_ownedConnection = nullptr;
    // Created by a family but deleted by this class, so a family must not delete it as well.
    LoopbackConnection* m_loopback = nullptr;
    // A single pointer, so there is one observer at a time. The destructor does not delete it, and
    // it stays the property of whoever attached it.
    IMeasureObserver* m_observer = nullptr;
    // An engine handle and not a C++ object: the destructor lets it go through
    // releaseUniformityObject() and not with delete.
    QuvDisplayUniformObjectRef m_uniformityObject = nullptr;
    bool m_primariesMeasured = false;
    bool m_gridMeasured = false;
    bool m_delayedWrites = false;
    bool m_readCommandsEnabled = true;
    QuvDisplayUnifiedObjectRef m_unifiedObject = nullptr;
    double m_uniformityBrightness = 0.0;
    // The share of the engine's uniformity factors sent to the monitor.
    double m_uniformityTrim = 1.0;
    // Goes back to false together with the trim when another unified object is set. Otherwise a
    // share worked out for the earlier factors would be applied to the new ones.
    bool m_uniformityScaled = false;
    // Derived by setGridRows() and never set on its own. It is 0 until then, although a row count
    // of 0 passed to the setter would give 1.
    unsigned long m_deviceGridRows = 0;
    unsigned long m_deviceGridColumns = 0;
    bool m_sendAllUniformityValues = false;
    ColorCalibrator::eDisplayPreset m_currentPreset = ColorCalibrator::NoPreset;
    bool m_luminanceCalibrationEnabled = true;
    bool m_colorStateOpen = false;
    bool m_encodingEnabled = true;
    QList<CVAL::CalibrationPatch> m_demoData;
    // At most seven writes in all, not seven repeats after the first.
    int m_writeAttempts = 7;
    // Negative on purpose: -1.0 marks native contrast, a value that no real ratio can take.
    double m_contrastRatio = -1.0;
    bool m_constantBrightness = false;
    bool m_doingUniformity = false;
    bool m_usingContrastAdjustment = true;
    bool m_useUnifiedAPI = false;
    bool m_supportsCalibrationTime = false;
    bool m_targetBrightnessBeforeCal = false;
    QMap<QString, unsigned short> m_parameters;
    QMap<QString, unsigned short> m_subOpcodes;
    CalibrationState* m_state = nullptr;
    int m_lutProgressTotal = 0;
    int m_lutProgressDone = 0;
    unsigned long m_gridRows = 0;
    unsigned long m_gridColumns = 0;
    // Separate from the grid above: setUniGridSize() stores this pair as given and derives no
    // device counts from it.
    unsigned long m_uniGridRows = 0;
    unsigned long m_uniGridColumns = 0;
    QTimer* m_monitorTimer = nullptr;
    bool m_monitorEnabled = false;
    // All four limits start at 0.0, so a family has to set them before use; limiting a coefficient
    // to the range 0 to 0 would turn every value into 0.
    double m_minMatrixCoefficient = 0.0;
    double m_maxMatrixCoefficient = 0.0;
    double m_minMatrixDiagonalCoefficient = 0.0;
    double m_maxMatrixDiagonalCoefficient = 0.0;
};
