/*
 * Declares the texts that the instrument code uses for device kinds, commands, arguments,
 * attributes and their values. They are std::string objects, so comparisons go by content and they
 * pass directly to Command and to the Device readers. As they are filled during static
 * initialisation, a static initialiser in another source file must not rely on them being ready.
 */
#pragma once

#include <string>

// The device framework's identifiers as the program keeps them: texts copied
// once at load from the framework's constants of the same names.
namespace QuorvaneDevice {

// The extern is needed because a const at namespace scope is otherwise private to each source
// file. The registry compares the requested identifier with these and uses it as the key of the
// controller map.
extern const std::string kQuvDeviceIdentifierVexa;
extern const std::string kQuvDeviceIdentifierGantrel;
extern const std::string kQuvDeviceIdentifierOstrel;
// The registry does not test for this identifier. It recognises its Lumo3 controller by
// lumo3ModelIdentifier, declared at the end.
extern const std::string kQuvDeviceIdentifierLumo;
extern const std::string kQuvDeviceIdentifierNubo;
// Command names, of the kind that Command's text constructor takes. The name is fixed when the
// command is made, and Command has no setter for it.
extern const std::string kQuvDeviceCommandBeginCalibrate;
extern const std::string kQuvDeviceCommandCalibrate;
extern const std::string kQuvDeviceVexaCommandCalibrateBlack;
extern const std::string kQuvDeviceCommandClearCalibration;
extern const std::string kQuvDeviceCommandBeginMeasure;
extern const std::string kQuvDeviceCommandMeasure;
extern const std::string kQuvDeviceCommandSetMode;
extern const std::string kQuvDeviceCommandCancelMeasure;
extern const std::string kQuvDeviceOstrelCommandPrescan;
extern const std::string kQuvDeviceCommandSetAttribute;
extern const std::string kQuvDeviceCommandSetAttributes;
extern const std::string kQuvDeviceLumo3CommandGetCalibrations;
extern const std::string kQuvDeviceLumo3CommandSetLed;
extern const std::string kQuvDeviceGantrelCommandSetDevicePosition;
// Argument names follow. They go second in Command's setters, after the value, and swapping the
// two still compiles because both can be std::string.
extern const std::string kQuvDeviceCommandArgSource;
extern const std::string kQuvDeviceCommandArgHardware;
// The chart corners are separate X and Y arguments, so a position takes two setter calls.
// setFloatArgumentForKey writes 12.5 as 12.500000.
extern const std::string kQuvDeviceGantrelCmdArgChartTopLeftX;
extern const std::string kQuvDeviceGantrelCmdArgChartTopLeftY;
extern const std::string kQuvDeviceGantrelCmdArgChartBotLeftX;
extern const std::string kQuvDeviceGantrelCmdArgChartBotLeftY;
extern const std::string kQuvDeviceGantrelCmdArgChartBotRightX;
extern const std::string kQuvDeviceGantrelCmdArgChartBotRightY;
// Counts suit setIntArgumentForKey, which writes 12 as plain 12. The float setter would write
// 12.000000.
extern const std::string kQuvDeviceGantrelCmdArgChartNumberOfRows;
extern const std::string kQuvDeviceGantrelCmdArgChartNumberOfColumns;
extern const std::string kQuvDeviceGantrelCmdArgChartNumberOfColumnsInLastRow;
extern const std::string kQuvDeviceGantrelCmdArgChartRowToScan;
extern const std::string kQuvDeviceGantrelCmdArgChartNumberOfMeasurementsPerSpot;
// Mode names are texts like those Device::mode and Device::modes return, so they can be compared
// directly with either.
extern const std::string kQuvDeviceModeSpotEmission;
extern const std::string kQuvDeviceModeSpotReflectance;
extern const std::string kQuvDeviceModeSpotAmbientLight;
extern const std::string kQuvDeviceModeScanningReflectance;
extern const std::string kQuvDeviceModeScanningReflectanceDual;
extern const std::string kQuvDeviceModeSpotReflectanceDual;
// Attribute names serve as keys for the Device readers. Pick the reader by the value's type, as
// stringAttributeForKey gives an empty string for a number and the int reader gives -1 for a
// missing value.
extern const std::string kQuvDeviceAttributeLowResolutionScan;
extern const std::string kQuvDeviceAttributeIlluminationMode;
extern const std::string kQuvDeviceAttributeCalibratesOnButtonPress;
extern const std::string kQuvDeviceAttributeAvailableIlluminations;
extern const std::string kQuvDeviceAttributeIllumination;
extern const std::string kQuvDeviceLastLaunchErrorCode;
extern const std::string kQuvDeviceHardwareRevision;
// These are texts and not bools, so they pass through setArgumentForKey. As C++ values they have
// no truth of their own and must be compared.
extern const std::string kQuvDeviceTrue;
extern const std::string kQuvDeviceFalse;
extern const std::string kQuvDeviceIlluminationM0;
extern const std::string kQuvDeviceIlluminationM1;
extern const std::string kQuvDeviceIlluminationM2;
// Names with Attribute are keys, while the scanning direction, recognition and indicator names
// further down are values that go with them.
extern const std::string kQuvDeviceVexaAttributeOnMeasurementSuccessNoLedIndication;
extern const std::string kQuvDeviceVexaAttributeScanningDirection;
extern const std::string kQuvDeviceVexaAttributeRecognition;
extern const std::string kQuvDeviceVexaAttributeNumberOfPatchesPerLine;
extern const std::string kQuvDeviceVexaAttributeAdaptiveMeasurements;
extern const std::string kQuvDeviceVexaAttributeLastScanningDirection;
extern const std::string kQuvDeviceVexaAttributePrecisionCalibration;
extern const std::string kQuvDeviceVexaAttributeIndicatorLed;
// These values differ from the last scanning direction values below, which have their own set and
// include an undefined case.
extern const std::string kQuvDeviceVexaScanningDirectionForward;
extern const std::string kQuvDeviceVexaScanningDirectionBackward;
extern const std::string kQuvDeviceVexaRecognitionPosition;
extern const std::string kQuvDeviceVexaRecognitionBasic;
extern const std::string kQuvDeviceVexaLastScanningDirectionRightToLeft;
extern const std::string kQuvDeviceVexaLastScanningDirectionLeftToRight;
extern const std::string kQuvDeviceVexaLastScanningDirectionUndefined;
// A row of alternative values for one indicator attribute, so setting a new one takes the place of
// combining several.
extern const std::string kQuvDeviceVexaIndicatorLedMeasureFailed;
extern const std::string kQuvDeviceVexaIndicatorLedMeasureWrongRow;
extern const std::string kQuvDeviceVexaIndicatorLedWaitForScanLeft;
extern const std::string kQuvDeviceVexaIndicatorLedWaitForScanRight;
extern const std::string kQuvDeviceVexaIndicatorLedWaitForScan;
extern const std::string kQuvDeviceVexaIndicatorLedOff;
extern const std::string kQuvDeviceVexaIndicatorLedMeasureSucceeded;
// Look these up in the map from Device::features with find. The index operator would insert a
// false entry for a missing key and hide the difference between absent and false.
extern const std::string kQuvDeviceVexaFeatureHasUVCutFilter;
extern const std::string kQuvDeviceVexaFeatureHasZebraRulerSensor;
extern const std::string kQuvDeviceVexaFeatureHasIndicatorLed;
extern const std::string kQuvDeviceVexaFeatureHasAmbientLight;
extern const std::string kQuvDeviceVexaFeatureHasLowResolution;
extern const std::string kQuvDeviceVexaFeatureHasUVLed;
extern const std::string kQuvDeviceVexaFeatureHasWavelengthLed;
extern const std::string kQuvDeviceGantrelAttributeEnableElectrostaticFoil;
extern const std::string kQuvDeviceGantrelAttributeEnableElectrostaticFoilButton;
// The mode attribute is the key, and the three names after it are its possible values.
extern const std::string kQuvDeviceLumo3AttributeScreenMeasureMode;
extern const std::string kQuvDeviceLumo3ScreenMeasureModeCRT;
extern const std::string kQuvDeviceLumo3ScreenMeasureModeLCD;
extern const std::string kQuvDeviceLumo3ScreenMeasureModeBurst;
extern const std::string kQuvDeviceLumo3AIOModeSupported;
// Device::boolAttributeForKey returns true for a missing attribute, so a yes or no key such as
// this one needs an existence check where absence matters.
extern const std::string kQuvDeviceOstrelAttributeIsChartInDevice;
extern const std::string kQuvDeviceOstrelAttributeChartType;
extern const std::string kQuvDeviceOstrelAttributeChartWidth;
// For a numeric key like this, the bool form of intAttributeForKey tells a missing value from a
// real one, while the plain form gives -1 for both.
extern const std::string kQuvDeviceOstrelAttributeChartNumberOfRows;
extern const std::string kQuvDeviceOstrelAttributeChartNumberOfColumns;
extern const std::string kQuvDeviceOstrelAttributeChartPatchWidth;
extern const std::string kQuvDeviceOstrelAttributeChartPatchHeight;
extern const std::string kQuvDeviceOstrelAttributeChartLargeBarWidth;
extern const std::string kQuvDeviceOstrelAttributeChartDistanceToLargeBar;
extern const std::string kQuvDeviceOstrelAttributeChartLargeBarHeight;
extern const std::string kQuvDeviceOstrelAttributeChartMarkerDistance;
extern const std::string kQuvDeviceOstrelAttributeChartDistanceToFirstField;
extern const std::string kQuvDeviceOstrelAttributeChartDistanceToFirstLineY;
extern const std::string kQuvDeviceOstrelAttributeBarCodeText;
extern const std::string kQuvDeviceOstrelAttributeIsXl;
// Values for the chart type attribute above, not keys.
extern const std::string kQuvDeviceOstrelChartTypeBarcodeChartInfo;
extern const std::string kQuvDeviceOstrelChartTypeNative;

}

// The model identifiers the controllers and their users share.
extern const std::string& vexaModelIdentifier;
// This is declared outside the namespace, as its neighbour is, and code inside the namespace still
// finds it by ordinary lookup. It is a string object of its own, while vexaModelIdentifier is a
// reference to a string held elsewhere.
extern const std::string lumo3ModelIdentifier;
