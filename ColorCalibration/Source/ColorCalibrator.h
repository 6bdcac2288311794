/*
 * Gives the program one object through which a monitor is selected, calibrated, queried and
 * tested. Callers take the instance from getInstance(), select a display, attach their observers
 * and then start operations; the work itself is passed to a DisplayController held in a static
 * pointer. Results usually come back through reference parameters, with a bool telling whether the
 * call worked. The service operations that need a controller check for one first and give false
 * when none is selected. Clock speed, latency timer and the fake-open switch live in static
 * members of DisplayController, so they can be set before a display is chosen.
 */
#pragma once

// The calibration library's entry point for the program: it owns the current
// display controller, selects and replaces it, attaches the program's
// observers, starts the calibration operations and forwards every other
// request to the controller. It also carries the enumerations that the whole
// library and the program share. No exception leaves it.

#include "CalibrationExport.h"

#include <Quartzel/QuartzelTypes.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>

#include <vector>

// Forward declarations are enough for the pointers, references and member function pointer used
// below, and they keep the controller, logger and observer headers out of the code that includes
// this one.
class DisplayController;
class FileObserver;
class IMeasureObserver;
class IMessageObserver;
class Logger;
namespace CVAL {
// Appears here just as the element type of a list passed by reference. Code that builds or reads
// such a list needs the full class.
class CalibrationPatch;
}

// X11 defines None as a macro; keep it away from the enumerations.
#pragma push_macro("None")
#undef None

// The enumerations are nested here, so other library classes name them through this class, as
// DisplayColorSpace does with ColorCalibrator::eDisplayColorSpace. Their numbers are used as keys
// and table values elsewhere and are part of the contract, not just labels.
class CALIBRATION_EXPORT ColorCalibrator
{
public:
    // Target colour space.
    enum eDisplayColorSpace : int {
        // Lies outside the preset table, so building a DisplayColorSpace with it logs an unknown
        // colour space. DisplayColorSpace::type() also returns it for a name that it cannot find.
        None = -1,
        // From here to PALSECAM the numbers must agree with the preset rows and the name list in
        // DisplayColorSpace.cpp. NTSC, for example, is 8: it selects the row whose type is 8 and
        // the name at index 8 + 1 = 9. Renumbering an entry here alone would give it the values
        // and name of another space.
        Custom = 0,
        AdobeRGB = 1,
        sRGB = 2,
        Rec601 = 3,
        Rec709 = 4,
        DCIP3 = 5,
        SMPTEC = 6,
        // Has a preset row like the standard spaces, with a luminance of 300, the same figure that
        // DisplayColorSpace::setNativeLuminance() stores.
        Native = 7,
        NTSC = 8,
        PALSECAM = 9
    };

    // Target white by CIE daylight illuminant; -1 stands for none.
    enum eCIEIlluminant : int { D50 = 0, D55 = 1, D65 = 2, D75 = 3 };

    // The monitor preset that calibration writes to.
    enum eDisplayPreset : int { NoPreset = -1, Calibration1 = 5, Calibration2 = 6, Calibration3 = 7 };

    // Axis of the six-axis hue and saturation controls.
    enum eAxisColor : int { Red = 0, Green = 1, Blue = 2, Cyan = 3, Magenta = 4, Yellow = 5 };

    // Which scaler of a monitor built with several receives the commands.
    enum eScalarSelect : int { Right = 0, Left = 1, FrontHDMI = 2 };

    // The four settle delays of a display connection (100, 250, 1000, 4000 ms by default).
    enum eDelayTime : int { Short = 0, Medium = 1, Long = 2, ExtraLong = 3 };

    // Format of uniformity data (taken and ignored).
    enum eUniformityDataFormat : int { DefaultUniformityFormat = 0 };

    // With the constructor private and copying deleted, outside code has to obtain the object
    // here.
    static ColorCalibrator* getInstance();
    ~ColorCalibrator();
    bool shutDown();

    // Display selection.
    bool setCurrentDisplay(const QString& identifier, const QString& serialNumber);
    bool setCurrentDisplayDirect(const QString& identifier, int connectionIndex);
    bool isMultipleConnectionSupported(const QString& identifier, std::vector<unsigned short>& indexes);
    bool scan(const QString& identifier, std::vector<unsigned short>& indexes);
    void closeCurrentDisplay();
    bool displayIsSet();
    bool displayNotSet();
    // The guard of the service operations: true means that the caller must give up and return its
    // failure value. They dereference the controller pointer straight after a false result, so
    // false must be returned only while that pointer is valid. The location identifies the calling
    // place.
    bool displayNotSet(const char* location);

    // Observers.
    bool attach(IMessageObserver* observer);
    bool detach(IMessageObserver* observer);
    bool attach(FileObserver* observer);
    bool detach(FileObserver* observer);
    bool attach(IMeasureObserver* observer);
    bool detach(IMeasureObserver* observer);
    // Detaches the observer if the current display's operations report to it,
    // after the running one has ended; for an observer about to be deleted.
    void release(IMeasureObserver* observer);
    bool attachLoopback(IMessageObserver* observer);
    bool detachLoopback(IMessageObserver* observer);

    // Operations and run settings.
    bool start();
    bool contrastCalibration();
    bool startLuminanceCalibration(double luminance);
    bool startSendCalibration();
    bool finalizeCalibration();
    bool desiredLuminance(double& luminance);
    bool achievedLuminance(double& luminance);
    bool enableLuminanceCalibration(bool on);
    bool setDemoData(QList<CVAL::CalibrationPatch>& patches);
    bool lutProgress(float& fraction);
    bool setConstantBrightness(bool on);
    bool setDoingUniformity(bool on);
    bool isUsingContrastAdjustment();
    bool setUsingContrastAdjustment(bool on);
    bool useCoefficientScaling();
    double setMinMatrixCoefficient(double value);
    double setMaxMatrixCoefficient(double value);
    double minMatrixCoefficient();
    double maxMatrixCoefficient();

    // Calibration targets.
    bool setColorSpace(eDisplayColorSpace type);
    eDisplayColorSpace colorSpace();
    bool colorSpaceName(QString& name);
    bool standardLuminance(eDisplayColorSpace type, double& luminance);
    // The white can be given as chromaticity coordinates, a temperature, a daylight illuminant or
    // the panel's own white. DisplayColorSpace remembers a single kind of white point, so a later
    // setter there replaces the kind chosen by an earlier one.
    bool setWhitePoint(double x, double y);
    bool setWhitePoint(double kelvin);
    bool whitePoint(double& x, double& y);
    bool setWhitePointIlluminant(eCIEIlluminant illuminant);
    bool whitePointIlluminant(eCIEIlluminant& illuminant);
    bool setWhitePointNative();
    bool isWhitePointNative();
    bool whitePointName(QString& name);
    bool setGamma(double gamma);
    bool gamma(double& gamma);
    // Selects the sRGB curve in place of a plain exponent. In DisplayColorSpace this is a flag
    // beside the stored gamma, and setting a numeric gamma clears it again.
    bool setGammaSrgb();
    bool isGammaSrgb();
    bool setRedPrimary(double x, double y);
    bool setGreenPrimary(double x, double y);
    bool setBluePrimary(double x, double y);
    bool redPrimary(double& x, double& y);
    bool greenPrimary(double& x, double& y);
    bool bluePrimary(double& x, double& y);
    bool setLuminance(double luminance);
    bool setNativeLuminance();
    bool isNativeLuminance();
    bool luminance(double& luminance);
    bool setContrastRatio(double ratio);
    bool setContrastRatioNative();

    // Presets.
    bool setCurrentPreset(eDisplayPreset preset);
    eDisplayPreset currentPreset();
    bool sendCurrentPreset();
    bool setCalibrationFlag(bool flag);
    bool getCalibrationTime(QDateTime* dateTime, eDisplayPreset preset);
    bool setCalTimeForCurrentPreset();

    // Uniformity correction.
    bool setUniformity(bool on);
    bool getUniformity(bool& on);
    bool resetUniformity();
    bool uniformityStart();
    bool uniformitySave();
    bool uniformitySetGridSize(int rows, int columns);
    bool uniformityDeviceGridSize(unsigned long& rows, unsigned long& columns);
    bool uniformitySetFormat(eUniformityDataFormat format);
    bool uniformitySetScaling(std::vector<unsigned short>& values);
    bool uniformityComputeScaling(std::vector<unsigned short>& values);
    bool uniformityQuickScaling(std::vector<unsigned short>& values);
    bool uniformitySetPrimaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measurements);
    bool uniformitySetGridMeasurements(unsigned long row, unsigned long column, QVector<_QuvColor*>& targets,
                                       QVector<_QuvColor*>& measurements);

    // Stored calibration state.
    bool isSaveCalibrationSupported();
    bool stateSave(const QString& profileName, const QString& displayIdentifier);
    bool stateLoad(const QString& profileName, const QString& displayIdentifier);
    bool stateView(const QString& fileName, QString& text);
    bool readCalibrationHeader(const QString& fileName, QString& variant, QString& schema, QString& identifier);
    bool stateIsCalibrationLoaded();
    bool stateSetColorMatrix(std::vector<double>& matrix);
    bool stateColorMatrix(std::vector<double>& matrix);
    bool stateSetCalibrationPath(const QString& path);
    bool stateCalibrationPath(QString& path);
    bool stateProfileName(QString& name);
    bool sendPreLutFromState();
    bool sendPostLutFromState();
    bool setOptimimContrastFromState();

    // Colour state, matrix and LUTs outside a calibration run.
    bool testInitColorSpace();
    bool testApplyColorSpace();
    bool testCloseColorSpace();
    bool testSendColorMatrix(double m1, double m2, double m3, double m4, double m5, double m6, double m7, double m8,
                             double m9, double m10, double m11, double m12, double m13, double m14, double m15);
    bool sendLinearPreLUT();
    bool testSetPreLUT(double exponent);
    bool testSetPostLUT(unsigned int halfScaleMask);

    // Display information and controls.
    bool getSerialNumber(QString& serialNumber);
    bool firmwareVersion(unsigned char& major, unsigned char& minor);
    bool isFirmwareVersionSupported();
    bool sendDisableOsdControls();
    bool sendEnableOsdControls();
    bool getHueSaturation(std::vector<unsigned char>& values);
    bool setHue(eAxisColor axis, unsigned char value);
    bool setSaturation(eAxisColor axis, unsigned char value);

    // Service and test operations below the calibration level.
    bool setBacklight(double value);
    bool getBacklight(double& value);
    bool setContrast(double value);
    bool contrast(double& value);
    // This and test_sendContrast() use the controller's plain send instead of the verifying one
    // behind setBacklight() and setContrast(), and they send whole numbers.
    bool test_sendBackLight(double value);
    bool test_sendContrast(double value);
    bool testReadyToReceive();
    bool testGetColorMatrix();
    // The six raw uploads send the table without the controller's data encoding, so the caller
    // must supply words that are already in the form the display expects.
    bool testSendRedPreLUT(std::vector<unsigned short>& lut);
    bool testSendGreenPreLUT(std::vector<unsigned short>& lut);
    bool testSendBluePreLUT(std::vector<unsigned short>& lut);
    bool testSendRedPostLUT(std::vector<unsigned short>& lut);
    bool testSendGreenPostLUT(std::vector<unsigned short>& lut);
    bool testSendBluePostLUT(std::vector<unsigned short>& lut);
    bool testInitUniformity();
    bool testSendUniformity();
    bool encode(double value, unsigned short& code);
    bool testPreEncode(double value, unsigned short& code);
    bool testPostEncode(double value, unsigned short& code);
    bool testMatrixEncode(double value, unsigned short& code);
    bool testSetEncodingSignMagnitude();
    bool testSetEncodingTwosComplement();
    bool testCompression(const std::vector<unsigned short>& lut, std::vector<unsigned char>& steep,
                         std::vector<unsigned char>& data);
    bool testReset();
    bool setCommandDelay(eDelayTime which, int milliseconds);
    bool commandDelay(eDelayTime which, int& milliseconds);
    // Works without a display, in which case it reports the speed stored for the library as a
    // whole.
    bool testGetClockSpeed(int& kiloHertz);
    bool testSetClockSpeed(int kiloHertz);
    bool testGetLatencyTimer(int& value);
    bool testSetLatencyTimer(int value);
    bool testGetByteDelay(int& delay);
    bool testSetByteDelay(int delay);
    bool setDestination(eScalarSelect scalar);
    // Has no result: without a display the request is dropped and is not kept for a display
    // selected later. Call it after the selection.
    void enableReadCommands(bool on);
    bool readCommandsEnabled(bool& on);
    bool sendLiteral(const std::vector<unsigned char>& bytes);
    bool sendFactoryScreen();
    bool testFactoryReset();
    bool testBadLengthCommand();
    bool checkHybridModeOn();
    // Returns the previous setting, not success, so false merely means that the switch was off
    // before the call.
    bool testSetFakeOpen(bool on);

private:
    ColorCalibrator();
    ColorCalibrator(const ColorCalibrator&) = delete;
    ColorCalibrator& operator=(const ColorCalibrator&) = delete;

    // Ends the current controller's operation, closes and deletes it.
    static void releaseCurrentDisplay();
    bool sendPostLuts(const std::vector<unsigned short>& red, const std::vector<unsigned short>& green,
                      const std::vector<unsigned short>& blue);
    // The send argument picks one of the controller's six LUT uploads, which lets the public test
    // functions share one sequence of switching the encoding off, sending and restoring it.
    bool sendRawLut(bool (DisplayController::*send)(const std::vector<unsigned short>&),
                    std::vector<unsigned short>& lut);

    Logger* m_logger = nullptr;

    // Static like the controller pointer below, so that getInstance() can reach it without an
    // object.
    static ColorCalibrator* _instance;
    // Null while no display is selected. The controller is owned here and deleted by
    // releaseCurrentDisplay(), so a copy of this pointer must not be kept across a change or
    // closing of the display.
    static DisplayController* _currentController;
};

#pragma pop_macro("None")
