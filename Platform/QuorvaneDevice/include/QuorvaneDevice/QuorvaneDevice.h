/*
 * QuorvaneDevice: the device framework's C interface.
 *
 * Every object is an opaque, reference-counted QuvTypeRef. Functions named
 * ...Create..., ...Copy... and QuvDeviceSend...Command (except QuvDeviceSendCommand)
 * hand the caller one reference to give back with QuvRelease; every other
 * function returns an object that stays owned by its container (retain it to keep
 * it). QuvRelease and every reader accept NULL.
 *
 * Callbacks are delivered on the thread that first asked for the distributed
 * centre (the GUI thread): from the Qt event loop and from
 * QuvDeviceCenterRunLoopOnce. Delivery is re-entrant: a callback may pump the run
 * loop or open a modal dialog.
 */
#ifndef QUORVANEDEVICE_QUORVANEDEVICE_H
#define QUORVANEDEVICE_QUORVANEDEVICE_H

#include <stddef.h>
#include <stdint.h>

#if defined(QUORVANEDEVICE_BUILDING)
#define QUV_DEVICE_EXPORT __attribute__((visibility("default")))
#else
#define QUV_DEVICE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuvOpaqueObject* QuvTypeRef;
typedef QuvTypeRef QuvDeviceRef;
typedef unsigned long QuvTypeID;
typedef long QuvIndex;

/* Calibration status of a device. */
typedef int32_t QuvCalibrationStatus;
enum {
    QuvCalibrationStatusUnknown = -1,
    QuvCalibrationStatusNotCalibrated = 0,
    QuvCalibrationStatusCalibrated = 1,
    QuvCalibrationStatusExpired = 2
};

/* What changed on a device (valid while a change event is being delivered). */
typedef uint32_t QuvDeviceChangeFlags;
enum {
    QuvDeviceChangeCalibrationStatus = 0x1,
    QuvDeviceChangeEnabled = 0x2,
    QuvDeviceChangeMode = 0x4,
    QuvDeviceChangeModes = 0x8,
    QuvDeviceChangeConnected = 0x10,
    QuvDeviceChangeAvailable = 0x20,
    QuvDeviceChangeSoftwareMeasureAvailable = 0x100,
    QuvDeviceChangeAttributes = 0x400
};

/* Kinds of device events passed to device observers. */
enum {
    QuvDeviceEventAdded = 1,
    QuvDeviceEventRemoved = 2,
    QuvDeviceEventChanged = 3
};

/* Levels of the framework's own log. */
enum {
    QuvLogLevelDebug = 0,
    QuvLogLevelInfo = 1,
    QuvLogLevelWarning = 2,
    QuvLogLevelError = 3
};

/* Status codes the framework itself puts into responses. */
enum {
    QuvDeviceErrorNotConnected = 1,
    QuvDeviceErrorCommandTimedOut = -1024,
    QuvDeviceErrorMeasurementCanceled = -1023
};

typedef void (*QuvDeviceObserverCallback)(void* context, QuvDeviceRef device, unsigned int kind);
typedef void (*QuvCommandResponseObserverCallback)(void* context, QuvTypeRef response);

/* Reference counting and kinds */
QUV_DEVICE_EXPORT QuvTypeRef QuvRetain(QuvTypeRef object);
QUV_DEVICE_EXPORT void QuvRelease(QuvTypeRef object);
QUV_DEVICE_EXPORT int QuvEqual(QuvTypeRef a, QuvTypeRef b);
QUV_DEVICE_EXPORT QuvTypeID QuvGetTypeID(QuvTypeRef object);
QUV_DEVICE_EXPORT QuvTypeID QuvStringGetTypeID(void);
QUV_DEVICE_EXPORT QuvTypeID QuvNumberGetTypeID(void);
QUV_DEVICE_EXPORT QuvTypeID QuvDictionaryGetTypeID(void);

/* Strings (UTF-8). Constant strings are interned and live until the process ends. */
QUV_DEVICE_EXPORT QuvTypeRef QuvConstStringCreateWithCString(const char* text);
QUV_DEVICE_EXPORT QuvTypeRef QuvStringCreateWithCString(const char* text);
/* Encoding 0 is UTF-8, the only encoding offered. */
QUV_DEVICE_EXPORT QuvTypeRef QuvStringWithCStringUsingEncoding(const char* text, int encoding);
QUV_DEVICE_EXPORT const char* QuvStringGetCString(QuvTypeRef string);
/* "true", "yes" and a non-zero leading number give 1 (letter case ignored). */
QUV_DEVICE_EXPORT int QuvStringGetBoolValue(QuvTypeRef string);
/* Leading decimal number of the text; 0 when there is none. */
QUV_DEVICE_EXPORT double QuvStringGetDoubleValue(QuvTypeRef string);
QUV_DEVICE_EXPORT int QuvStringGetIntValue(QuvTypeRef string);

/* Numbers (also booleans) */
QUV_DEVICE_EXPORT int QuvNumberGetInteger(QuvTypeRef number);
QUV_DEVICE_EXPORT double QuvNumberGetFloat(QuvTypeRef number);
QUV_DEVICE_EXPORT int QuvNumberGetBoolean(QuvTypeRef number);

/* Arrays */
QUV_DEVICE_EXPORT QuvIndex QuvArrayGetCount(QuvTypeRef array);
QUV_DEVICE_EXPORT QuvTypeRef QuvArrayGetValueAtIndex(QuvTypeRef array, QuvIndex index);

/* Dictionaries: string keys, insertion order kept. */
QUV_DEVICE_EXPORT QuvTypeRef QuvDictionaryCreate(void);
/* Retains the value; an equal key is replaced in place. */
QUV_DEVICE_EXPORT void QuvDictionarySetObjectForKey(QuvTypeRef dictionary, QuvTypeRef value, QuvTypeRef key);
QUV_DEVICE_EXPORT QuvIndex QuvDictionaryGetCount(QuvTypeRef dictionary);
QUV_DEVICE_EXPORT QuvTypeRef QuvDictionaryGetKeyAtIndex(QuvTypeRef dictionary, QuvIndex index);
QUV_DEVICE_EXPORT QuvTypeRef QuvDictionaryGetObjectForKey(QuvTypeRef dictionary, QuvTypeRef key);

/* Data */
QUV_DEVICE_EXPORT QuvIndex QuvDataGetLength(QuvTypeRef data);
/* Copies at most length bytes into buffer; returns the number copied. */
QUV_DEVICE_EXPORT QuvIndex QuvDataGetBytes(QuvTypeRef data, void* buffer, QuvIndex length);
/* Decodes data the framework encoded (response data of GetCalibrations and the like). */
QUV_DEVICE_EXPORT QuvTypeRef QuvCoderCopyDecodedObjectFromData(QuvTypeRef data);

/* The framework's own log */
QUV_DEVICE_EXPORT void QuvLogWithLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
QUV_DEVICE_EXPORT int QuvLogGetLevel(void);

/* Device centre */
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCenterGetDistributedCenter(void);
QUV_DEVICE_EXPORT void QuvDeviceCenterRegisterSourceName(QuvTypeRef center, QuvTypeRef sourceName);
/* A NULL name observes every device. (context, name) identifies a registration. */
QUV_DEVICE_EXPORT void QuvDeviceCenterRegisterDeviceObserver(QuvTypeRef center, void* context, QuvTypeRef deviceName,
                                                             QuvDeviceObserverCallback callback);
QUV_DEVICE_EXPORT void QuvDeviceCenterUnregisterDeviceObserver(QuvTypeRef center, void* context, QuvTypeRef deviceName);
/* Every response of a matching device is delivered, solicited or not, whoever sent the command. */
QUV_DEVICE_EXPORT void QuvDeviceCenterRegisterCommandResponseObserver(QuvTypeRef center, void* context,
                                                                      QuvTypeRef deviceName,
                                                                      QuvCommandResponseObserverCallback callback,
                                                                      int allResponses);
QUV_DEVICE_EXPORT void QuvDeviceCenterUnregisterCommandResponseObserver(QuvTypeRef center, void* context,
                                                                        QuvTypeRef deviceName);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCenterCopyDevicesWithName(QuvTypeRef center, QuvTypeRef deviceName);
QUV_DEVICE_EXPORT QuvDeviceRef QuvDeviceCenterGetDeviceByPath(QuvTypeRef center, QuvTypeRef path);
QUV_DEVICE_EXPORT QuvDeviceRef QuvDeviceCenterGetDeviceByName(QuvTypeRef center, QuvTypeRef deviceName);
/* Delivers the callbacks pending on entry; returns how many events were delivered. */
QUV_DEVICE_EXPORT int QuvDeviceCenterRunLoopOnce(QuvTypeRef center);
/* 1 once the devices present when the framework started have been reported
 * (their added events delivered), 0 while that first enumeration runs. */
QUV_DEVICE_EXPORT int QuvDeviceCenterIsEnumerationFinished(QuvTypeRef center);

/* Devices */
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceGetSerialNumber(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceGetPath(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceGetName(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceGetMode(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceGetModes(QuvDeviceRef device);
QUV_DEVICE_EXPORT int QuvDeviceGetEnabled(QuvDeviceRef device);
QUV_DEVICE_EXPORT int QuvDeviceGetConnected(QuvDeviceRef device);
QUV_DEVICE_EXPORT int QuvDeviceGetAvailable(QuvDeviceRef device);
QUV_DEVICE_EXPORT int QuvDeviceGetSoftwareMeasureAvailable(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvCalibrationStatus QuvDeviceGetCalibrationStatus(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvDeviceChangeFlags QuvDeviceGetChanges(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceGetAttributes(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceGetAttributeForKey(QuvDeviceRef device, QuvTypeRef key);
/* The attribute when it is an array, else NULL. */
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceGetAttributeForKeyAsArray(QuvDeviceRef device, QuvTypeRef key);
/* The attribute as a string (numbers in decimal); NULL for other kinds. */
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceGetAttribute(QuvDeviceRef device, QuvTypeRef key);

/* Sends a command: gives it a fresh receipt, stamps the device path, returns the
 * receipt (owned by the command). */
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceSendCommand(QuvDeviceRef device, QuvTypeRef command);
/* Convenience senders; each returns a receipt the caller releases. */
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceSendEnableCommand(QuvDeviceRef device, int enable);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceSendMeasureCommand(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceSendLockCommand(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceSendUnlockCommand(QuvDeviceRef device);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceSendSetModeCommand(QuvDeviceRef device, QuvTypeRef mode);

/* Commands: a name and string arguments. */
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCommandCreate(QuvTypeRef name);
/* A command whose arguments are the string entries of info; flags are reserved (0). */
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCommandWithInfo(QuvTypeRef name, QuvTypeRef info, int flags);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCommandGetCommandName(QuvTypeRef command);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCommandGetDevicePath(QuvTypeRef command);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCommandGetReceipt(QuvTypeRef command);
QUV_DEVICE_EXPORT void QuvDeviceCommandSetArgument(QuvTypeRef command, QuvTypeRef key, QuvTypeRef value);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCommandGetArgument(QuvTypeRef command, QuvTypeRef key);

/* Receipts: each is equal only to itself and its copies. */
QUV_DEVICE_EXPORT QuvTypeRef QuvReceiptCreate(QuvTypeRef name);

/* Command responses */
QUV_DEVICE_EXPORT int QuvDeviceCommandResponseGetCode(QuvTypeRef response);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCommandResponseCopyCommand(QuvTypeRef response);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCommandResponseGetData(QuvTypeRef response);
QUV_DEVICE_EXPORT int QuvDeviceCommandResponseContainsMeasurementSet(QuvTypeRef response);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCommandResponseCopyMeasurementSet(QuvTypeRef response);
QUV_DEVICE_EXPORT QuvTypeRef QuvDeviceCommandResponseGetSourceDeviceName(QuvTypeRef response);

/* Measurement sets, measurements and their colours */
QUV_DEVICE_EXPORT QuvIndex QuvMeasurementSetGetCount(QuvTypeRef set);
QUV_DEVICE_EXPORT QuvTypeRef QuvMeasurementSetGetMeasurementAtIndex(QuvTypeRef set, QuvIndex index);
QUV_DEVICE_EXPORT QuvIndex QuvMeasurementGetColorCount(QuvTypeRef measurement);
QUV_DEVICE_EXPORT QuvTypeRef QuvMeasurementGetColorAtIndex(QuvTypeRef measurement, QuvIndex index);
QUV_DEVICE_EXPORT QuvTypeRef QuvMeasurementGetColorForColorSpace(QuvTypeRef measurement, QuvTypeRef colorSpace);
/* Colour-space names of the colours, in order (a name may repeat). */
QUV_DEVICE_EXPORT QuvTypeRef QuvMeasurementCopyColorSpaces(QuvTypeRef measurement);
/* Values of the first colour in that space, as an array of number strings. */
QUV_DEVICE_EXPORT QuvTypeRef QuvMeasurementCopyColorValuesForColorSpace(QuvTypeRef measurement, QuvTypeRef colorSpace);
QUV_DEVICE_EXPORT QuvTypeRef QuvMeasurementGetMode(QuvTypeRef measurement);
QUV_DEVICE_EXPORT QuvIndex QuvMeasurementColorGetNumberOfValues(QuvTypeRef color);
/* Copies exactly count values; returns 1, or 0 when count differs from the number of values. */
QUV_DEVICE_EXPORT int QuvMeasurementColorGetDoubleValues(QuvTypeRef color, double* values, QuvIndex count);
/* First and last wavelength as number strings; NULL for a colour without a spectrum. */
QUV_DEVICE_EXPORT QuvTypeRef QuvMeasurementColorCopySpectralRange(QuvTypeRef color);
QUV_DEVICE_EXPORT QuvTypeRef QuvMeasurementColorGetAttribute(QuvTypeRef color, QuvTypeRef key);
QUV_DEVICE_EXPORT QuvTypeRef QuvMeasurementColorGetColorSpace(QuvTypeRef color);

/* Instrument identifiers (device names) */
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceIdentifierVexa;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceIdentifierGantrel;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceIdentifierOstrel;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceIdentifierLumo;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceIdentifierNubo;

/* Commands */
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandBeginCalibrate;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandCalibrate;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaCommandCalibrateBlack;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandClearCalibration;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandBeginMeasure;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandMeasure;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandSetMode;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandCancelMeasure;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelCommandPrescan;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandSetAttribute;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandSetAttributes;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceLumo3CommandGetCalibrations;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceLumo3CommandSetLed;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCommandSetDevicePosition;

/* Command arguments */
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandArgSource;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceCommandArgHardware;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartTopLeftX;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartTopLeftY;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartBotLeftX;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartBotLeftY;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartBotRightX;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartBotRightY;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartNumberOfRows;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartNumberOfColumns;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartNumberOfColumnsInLastRow;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartRowToScan;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelCmdArgChartNumberOfMeasurementsPerSpot;

/* Measurement modes */
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceModeSpotEmission;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceModeSpotReflectance;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceModeSpotAmbientLight;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceModeScanningReflectance;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceModeScanningReflectanceDual;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceModeSpotReflectanceDual;

/* Attribute keys and values common to several instruments */
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceAttributeLowResolutionScan;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceAttributeIlluminationMode;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceAttributeCalibratesOnButtonPress;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceAttributeAvailableIlluminations;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceAttributeIllumination;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceLastLaunchErrorCode;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceHardwareRevision;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceTrue;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceFalse;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceIlluminationM0;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceIlluminationM1;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceIlluminationM2;

/* Hand-held spectrophotometer */
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaAttributeOnMeasurementSuccessNoLedIndication;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaAttributeScanningDirection;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaAttributeRecognition;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaAttributeNumberOfPatchesPerLine;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaAttributeAdaptiveMeasurements;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaAttributeLastScanningDirection;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaAttributePrecisionCalibration;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaAttributeIndicatorLed;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaScanningDirectionForward;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaScanningDirectionBackward;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaRecognitionPosition;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaRecognitionBasic;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaLastScanningDirectionRightToLeft;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaLastScanningDirectionLeftToRight;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaLastScanningDirectionUndefined;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaIndicatorLedMeasureFailed;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaIndicatorLedMeasureWrongRow;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaIndicatorLedWaitForScanLeft;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaIndicatorLedWaitForScanRight;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaIndicatorLedWaitForScan;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaIndicatorLedOff;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaIndicatorLedMeasureSucceeded;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaFeatureHasUVCutFilter;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaFeatureHasZebraRulerSensor;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaFeatureHasIndicatorLed;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaFeatureHasAmbientLight;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaFeatureHasLowResolution;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaFeatureHasUVLed;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceVexaFeatureHasWavelengthLed;

/* Scanning table */
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelAttributeEnableElectrostaticFoil;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceGantrelAttributeEnableElectrostaticFoilButton;

/* Third-generation colorimeter */
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceLumo3AttributeScreenMeasureMode;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceLumo3ScreenMeasureModeCRT;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceLumo3ScreenMeasureModeLCD;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceLumo3ScreenMeasureModeBurst;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceLumo3AIOModeSupported;

/* Chart reader */
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeIsChartInDevice;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartType;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartWidth;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartNumberOfRows;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartNumberOfColumns;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartPatchWidth;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartPatchHeight;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartLargeBarWidth;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartDistanceToLargeBar;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartLargeBarHeight;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartMarkerDistance;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartDistanceToFirstField;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeChartDistanceToFirstLineY;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeBarCodeText;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelAttributeIsXl;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelChartTypeBarcodeChartInfo;
QUV_DEVICE_EXPORT extern const QuvTypeRef kQuvDeviceOstrelChartTypeNative;

#ifdef __cplusplus
}
#endif

#endif
