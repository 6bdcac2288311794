// Each simulated instrument's main path as a client sees it through the C
// interface: identity, attributes, modes, calibration steps, commands and the
// shapes of the measurements it reports.

#include "DeviceProbe.h"
#include "TestEnvironment.h"

#include "QuorvaneDevice/Simulator.h"

#include <QThread>

#include <memory>

using quvsim::World;

namespace {

// Plugs simulated instruments into a freshly reset world and follows what a client would get back.
// A case sends commands by name with text arguments through a DeviceProbe, waits until the
// response is recorded, and only then reads codes, attributes or measurements. The probe keeps
// earlier responses, so a case that repeats a command waits for their count to grow. What no
// command can cause, such as a button press, a turned diffuser or a lost device, is done on the
// Instrument in the World. Objects from Copy, Create and Send calls are released by the case,
// those from Get calls are not.
QuvTypeRef attribute(QuvDeviceRef device, const char* key)
{
    return QuvDeviceGetAttributeForKey(device, DeviceProbe::text(key));
}

// Reads through QuvDeviceGetAttribute and gives text, whereas attribute() above hands out the
// object with its type, for example a number for ProductType.
QString attributeText(QuvDeviceRef device, const char* key)
{
    return DeviceProbe::textOf(QuvDeviceGetAttribute(device, DeviceProbe::text(key)));
}

// Keeps the order the device reports, so the comparisons below check the order of the modes as
// well as their names.
QStringList modesOf(QuvDeviceRef device)
{
    QStringList modes;
    QuvTypeRef array = QuvDeviceGetModes(device);
    for (QuvIndex i = 0; i < QuvArrayGetCount(array); ++i)
        modes << DeviceProbe::textOf(QuvArrayGetValueAtIndex(array, i));
    return modes;
}

// The features are a dictionary held under one attribute, so this takes two look-ups: the
// dictionary first, then the key in it.
bool feature(QuvDeviceRef device, const char* key)
{
    return QuvNumberGetBoolean(QuvDictionaryGetObjectForKey(attribute(device, "Features"), DeviceProbe::text(key))) != 0;
}


}

// Qt Test runs the slots in the order declared, but init() resets the world in between, so no case
// may count on what an earlier one plugged or set.
class tst_SimulatedInstruments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void colorimeterIdentityAndCorrections();
    void colorimeterCommandsAndPayloads();
    void colorimeterDiffuserSwitchesToAmbient();
    void handHeldSecondGeneration();
    void handHeldCalibrationSteps();
    void handHeldButtonStartsCalibration();
    void handHeldEmissionAndAmbientPayloads();
    void handHeldFirstGenerationLacksNewParts();
    void scanningTable();
    void chartReader();
    void olderColorimeterAndAllInOne();
    void flagsAndLaunchErrors();
    void twoDevicesOfOneName();
    void unknownCommandsAndModes();
    void commandsFromAnotherThread();
    void longCalibrationOutlastsTheCommandTimeout_data();
    void longCalibrationOutlastsTheCommandTimeout();

private:
};

void tst_SimulatedInstruments::initTestCase()
{
    // Without a settings file a user finds a colorimeter and a hand-held.
    QStringList models;
    // Runs before init() resets the world for the first time, so these are the instruments the
    // simulator starts with.
    for (quvsim::Instrument* instrument : World::instance().instruments())
        models << instrument->model();
    // The parentheses round the list keep its comma from being read as one between macro
    // arguments.
    QCOMPARE(models, (QStringList{"Lumo3", "VexaGen2"}));
}

// Runs before each case and each data row, so neither instruments nor a changed time scale carry
// over. The wait at the end lets work still under way finish before the case begins.
void tst_SimulatedInstruments::init()
{
    World::instance().reset();
    World::instance().setTimeScale(0);
    World::instance().setCommandTimeout(30000);
    QVERIFY(World::instance().waitUntilIdle());
}


void tst_SimulatedInstruments::colorimeterIdentityAndCorrections()
{
    DeviceProbe probe;
    QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
    QVERIFY(lumo3);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetName(lumo3)), QStringLiteral("Lumo3"));
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetSerialNumber(lumo3)), QStringLiteral("3000001"));
    // The first thing a client hears of an instrument must be that it was added.
    QCOMPARE(probe.events.first().kind, unsigned(QuvDeviceEventAdded));
    QVERIFY(QuvDeviceGetConnected(lumo3) && QuvDeviceGetAvailable(lumo3) && QuvDeviceGetEnabled(lumo3));
    // The type is checked before the value because attributes differ in kind: ProductType is a
    // number object, while AIOModeSupported below is the text "false".
    QCOMPARE(QuvGetTypeID(attribute(lumo3, "ProductType")), QuvNumberGetTypeID());
    QCOMPARE(QuvNumberGetInteger(attribute(lumo3, "ProductType")), 1);
    QCOMPARE(attributeText(lumo3, "AIOModeSupported"), QStringLiteral("false"));
    QCOMPARE(attributeText(lumo3, "Calibration_InternalKey"), QStringLiteral("Generic Type 9"));
    QCOMPARE(modesOf(lumo3), (QStringList{"SpotEmission", "SpotAmbientLight"}));
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetMode(lumo3)), QStringLiteral("SpotEmission"));
    // The colorimeter has status 1 as soon as it is plugged; the hand-held starts at 0 and has to
    // be calibrated first.
    QCOMPARE(QuvDeviceGetCalibrationStatus(lumo3), QuvCalibrationStatus(1));

    QuvRelease(probe.send(lumo3, "GetCalibrations"));
    QVERIFY(probe.waitForResponse("GetCalibrations"));
    // The list travels encoded as data in the response. Decoding makes a new object, which is
    // released once the keys have been copied out of it.
    QuvTypeRef list = QuvCoderCopyDecodedObjectFromData(QuvDeviceCommandResponseGetData(probe.response("GetCalibrations")->response));
    QStringList keys;
    for (QuvIndex i = 0; i < QuvArrayGetCount(list); ++i)
        keys << DeviceProbe::textOf(QuvDictionaryGetObjectForKey(QuvArrayGetValueAtIndex(list, i), DeviceProbe::text("InternalKey")));
    QuvRelease(list);
    // Checks only that these keys are there, so the list may hold further corrections.
    for (const char* key : {"Generic Type 2", "Generic Type 9", "Generic Type 17", "Generic Type 22", "__Generic CMF__", "JTF3928"})
        QVERIFY2(keys.contains(QLatin1String(key)), key);
}

void tst_SimulatedInstruments::colorimeterCommandsAndPayloads()
{
    DeviceProbe probe;
    QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
    QVERIFY(lumo3);
    // Taken after the plug, so the event for the added device is not counted: one changed
    // attribute must add exactly one event.
    const int before = probe.events.size();
    QuvRelease(probe.send(lumo3, "SetAttribute", {{"key", "Calibration_InternalKey"}, {"value", "Generic Type 2"}}));
    QVERIFY(probe.waitForResponse("SetAttribute"));
    QCOMPARE(probe.response("SetAttribute")->code, 0);
    // The attribute change is told before the response.
    QCOMPARE(probe.events.size(), before + 1);
    // Compared as a whole, so a further flag beside the attribute change would fail.
    QCOMPARE(probe.events.last().changes, QuvDeviceChangeFlags(QuvDeviceChangeAttributes));
    QCOMPARE(attributeText(lumo3, "Calibration_InternalKey"), QStringLiteral("Generic Type 2"));

    // This model reports AIOModeSupported as false. The value is refused with code 9 and the
    // attribute keeps its old one, LCD.
    QuvRelease(probe.send(lumo3, "SetAttribute", {{"key", "ScreenMeasureMode"}, {"value", "AIO"}}));
    // One SetAttribute response is already recorded from above, so the count is awaited.
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("SetAttribute").size() == 2; }));
    QCOMPARE(probe.responsesTo("SetAttribute").last().code, 9);
    QCOMPARE(attributeText(lumo3, "ScreenMeasureMode"), QStringLiteral("LCD"));

    QuvRelease(probe.send(lumo3, "SetLed", {{"LEDConfig", "PULSE"}, {"LEDOffTime", "7.5"}, {"LEDOnTime", "1.4"}, {"LEDRepetition", "128"}}));
    QVERIFY(probe.waitForResponse("SetLed"));
    // The state is the configuration followed by off time, on time and repetition: PULSE, 7.5, 1.4
    // and 128.
    QCOMPARE(World::instance().instrument("Lumo3")->ledState(), QStringLiteral("PULSE 7.5/1.4/128"));

    // Nothing painted under it: the reading is black, never negative.
    QuvRelease(probe.send(lumo3, "Measure"));
    QVERIFY(probe.waitForResponse("Measure"));
    QuvTypeRef set = nullptr;
    // The helper also fills in the set the measurement was taken from. The set must live as long
    // as the measurement is used and is released last.
    QuvTypeRef measurement = measurementOf(probe.response("Measure")->response, 0, &set);
    QCOMPARE(DeviceProbe::textOf(QuvMeasurementGetMode(measurement)), QStringLiteral("Emissive"));
    QCOMPARE(colorSpaces(measurement), (QStringList{"XYZ", "yxY"}));
    const QVector<double> xyz = colorValues(QuvMeasurementGetColorForColorSpace(measurement, DeviceProbe::text("XYZ")));
    QCOMPARE(xyz.size(), 3);
    for (double v : xyz)
        QVERIFY(v >= 0);
    // A colorimeter's colour has no wavelengths and gives null here, where the hand-held's
    // spectrum gives its first and last wavelength.
    QCOMPARE(QuvMeasurementColorCopySpectralRange(QuvMeasurementGetColorAtIndex(measurement, 0)), nullptr);
    QuvRelease(set);
}

void tst_SimulatedInstruments::colorimeterDiffuserSwitchesToAmbient()
{
    DeviceProbe probe;
    QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
    QVERIFY(lumo3);
    // Set before the diffuser moves, so the light is in place by the time the instrument measures.
    World::instance().ambient()->setIlluminance(400);
    World::instance().instrument("Lumo3")->setDiffuser(quvsim::Diffuser::Ambient);
    // No command was sent, so there is no response to wait for; the change event tells of the
    // switch. The flag is tested with & because others may be set with it. The list has a last
    // entry, since the plug already recorded one.
    QVERIFY(probe.waitFor([&] { return probe.events.last().changes & QuvDeviceChangeMode; }));
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetMode(lumo3)), QStringLiteral("SpotAmbientLight"));
    QCOMPARE(attributeText(lumo3, "SensorPosition"), QStringLiteral("Ambient"));

    QuvRelease(probe.send(lumo3, "Measure"));
    QVERIFY(probe.waitForResponse("Measure"));
    QuvTypeRef set = nullptr;
    QuvTypeRef measurement = measurementOf(probe.response("Measure")->response, 0, &set);
    QCOMPARE(DeviceProbe::textOf(QuvMeasurementGetMode(measurement)), QStringLiteral("Ambient"));
    QCOMPARE(colorSpaces(measurement), (QStringList{"XYZ", "yxY", "LUX"}));
    // Copy gives an array the case owns, with the value as text, so it is converted before the
    // comparison: for 400 lux anything between 360 and 440 passes.
    QuvTypeRef lux = QuvMeasurementCopyColorValuesForColorSpace(measurement, DeviceProbe::text("LUX"));
    QCOMPARE(QuvArrayGetCount(lux), QuvIndex(1));
    QVERIFY2(qAbs(QuvStringGetDoubleValue(QuvArrayGetValueAtIndex(lux, 0)) - 400) < 40,
             qPrintable(DeviceProbe::textOf(QuvArrayGetValueAtIndex(lux, 0))));
    QuvRelease(lux);
    QuvRelease(set);
}

void tst_SimulatedInstruments::handHeldSecondGeneration()
{
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"));
    QVERIFY(vexa);
    // Both generations go by the device name Vexa; the model name VexaGen2 serves for plugging.
    // The world finds the instrument by the device name too, as used below.
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetName(vexa)), QStringLiteral("Vexa"));
    QCOMPARE(attributeText(vexa, "HardwareRevision"), QStringLiteral("F"));
    QVERIFY(feature(vexa, "HasUVLed") && feature(vexa, "HasIndicatorLed") && feature(vexa, "HasAmbientLight"));
    QVERIFY(!feature(vexa, "HasUVCutFilter"));
    // The two Dual modes are what the first generation lacks; the case on that generation checks
    // for their absence.
    QCOMPARE(modesOf(vexa), (QStringList{"SpotReflectance", "ScanningReflectance", "SpotEmission", "SpotAmbientLight",
                                         "SpotReflectanceDual", "ScanningReflectanceDual"}));
    QCOMPARE(attributeText(vexa, "ScanningDirection"), QStringLiteral("1"));
    QCOMPARE(attributeText(vexa, "IlluminationMode"), QStringLiteral("1"));
    QCOMPARE(attributeText(vexa, "OnMeasurementSuccessNoLedIndication"), QStringLiteral("false"));
    QCOMPARE(QuvNumberGetInteger(attribute(vexa, "LastLaunchErrorCode")), 0);

    QuvRelease(probe.send(vexa, "SetAttribute", {{"key", "ScanningDirection"}, {"value", "2"}}));
    // Sent without waiting for the first answer. The responses come in the order sent, so index 0
    // is the accepted "2" and index 1 the refused word, which leaves "2" in place.
    QuvRelease(probe.send(vexa, "SetAttribute", {{"key", "ScanningDirection"}, {"value", "Backward"}}));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("SetAttribute").size() == 2; }));
    QCOMPARE(probe.responsesTo("SetAttribute")[0].code, 0);
    QCOMPARE(probe.responsesTo("SetAttribute")[1].code, 9);
    QCOMPARE(attributeText(vexa, "ScanningDirection"), QStringLiteral("2"));

    QuvRelease(probe.send(vexa, "SetAttribute", {{"key", "IndicatorLed"}, {"value", "WaitForScanLeft"}}));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("SetAttribute").size() == 3; }));
    QCOMPARE(World::instance().instrument("Vexa")->ledState(), QStringLiteral("WaitForScanLeft"));

    // Besides setting an attribute, this makes the instrument report a LampRestore, a response to
    // a command the client never sent by that name.
    QuvRelease(probe.send(vexa, "SetAttribute", {{"key", "SimulateLampRestore"}, {"value", "yes"}}));
    QVERIFY(probe.waitForResponse("LampRestore"));
    QCOMPARE(probe.response("LampRestore")->code, 0);
}

void tst_SimulatedInstruments::handHeldCalibrationSteps()
{
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"));
    QVERIFY(vexa);
    QCOMPARE(QuvDeviceGetCalibrationStatus(vexa), QuvCalibrationStatus(0));
    // The receipt is kept, as it ties the final response to this command. No placement was set, so
    // a freshly plugged hand-held sits where calibration succeeds.
    QuvTypeRef receipt = probe.send(vexa, "Calibrate");
    QVERIFY(probe.waitForResponse("Calibrate"));
    const DeviceProbe::Response* begin = probe.response("BeginCalibrate");
    QVERIFY(begin);
    // The notice that calibration begins carries a receipt of its own, so a client that matches
    // receipts does not take the start for the end.
    QVERIFY(!QuvEqual(begin->receipt, receipt));
    QVERIFY(QuvEqual(probe.response("Calibrate")->receipt, receipt));
    QCOMPARE(probe.response("Calibrate")->code, 0);
    QCOMPARE(QuvDeviceGetCalibrationStatus(vexa), QuvCalibrationStatus(1));
    QuvRelease(receipt);

    // The calibration above does not cover black: this stays false until CalibrateBlack, and
    // ClearCalibration below takes back both.
    QCOMPARE(attributeText(vexa, "IsBlackCalibrated"), QStringLiteral("false"));
    QuvRelease(probe.send(vexa, "CalibrateBlack"));
    QVERIFY(probe.waitForResponse("CalibrateBlack"));
    QCOMPARE(attributeText(vexa, "IsBlackCalibrated"), QStringLiteral("true"));

    QuvRelease(probe.send(vexa, "ClearCalibration"));
    QVERIFY(probe.waitForResponse("ClearCalibration"));
    QCOMPARE(QuvDeviceGetCalibrationStatus(vexa), QuvCalibrationStatus(0));
    QCOMPARE(attributeText(vexa, "IsBlackCalibrated"), QStringLiteral("false"));

    // Off the tile the calibration fails with "wrong sensor position".
    World::instance().instrument("Vexa")->place(quvsim::Placement::Air);
    QuvRelease(probe.send(vexa, "Calibrate"));
    // The first, successful Calibrate is still recorded, so the second response is the one to wait
    // for.
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Calibrate").size() == 2; }));
    QCOMPARE(probe.responsesTo("Calibrate").last().code, 31);
}

void tst_SimulatedInstruments::handHeldButtonStartsCalibration()
{
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("Vexa"));
    QVERIFY(vexa);
    quvsim::Instrument* instrument = World::instance().instrument("Vexa");
    // Put on the tile first, so that a missing calibration after the press is due to the setting
    // and not to the place.
    instrument->place(quvsim::Placement::WhiteTile);
    QVERIFY(instrument->pressButton());
    // There is no response to wait for when nothing should happen, so the simulator is run until
    // idle; only then does a missing response mean anything.
    World::instance().waitUntilIdle();
    QVERIFY2(!probe.response("Calibrate"), "calibration on the button is off until switched on");

    QuvRelease(probe.send(vexa, "SetAttribute", {{"key", "CalibratesOnButtonPress"}, {"value", "true"}}));
    QVERIFY(probe.waitForResponse("SetAttribute"));
    QVERIFY(instrument->pressButton());
    QVERIFY(probe.waitForResponse("Calibrate"));
    // The source tells a client that the button started this calibration and not one of its own
    // commands.
    QCOMPARE(probe.response("BeginCalibrate")->source, QStringLiteral("hardware"));
    QCOMPARE(probe.response("Calibrate")->source, QStringLiteral("hardware"));
    QCOMPARE(QuvDeviceGetCalibrationStatus(vexa), QuvCalibrationStatus(1));
}

void tst_SimulatedInstruments::handHeldEmissionAndAmbientPayloads()
{
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"));
    QVERIFY(vexa);
    // This case uses the dedicated function for setting the mode instead of sending a command by
    // name. The created string belongs to the case and is released after the call, like the
    // receipt the call returns.
    QuvTypeRef mode = QuvStringCreateWithCString("SpotEmission");
    QuvRelease(QuvDeviceSendSetModeCommand(vexa, mode));
    QuvRelease(mode);
    QVERIFY(probe.waitForResponse("SetMode"));
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetMode(vexa)), QStringLiteral("SpotEmission"));
    QuvRelease(probe.send(vexa, "Measure"));
    QVERIFY(probe.waitForResponse("Measure"));
    QuvTypeRef set = nullptr;
    QuvTypeRef measurement = measurementOf(probe.response("Measure")->response, 0, &set);
    QCOMPARE(DeviceProbe::textOf(QuvMeasurementGetMode(measurement)), QStringLiteral("Emissive"));
    QCOMPARE(colorSpaces(measurement), (QStringList{"Spectral", "XYZ"}));
    QuvTypeRef spectral = QuvMeasurementGetColorForColorSpace(measurement, DeviceProbe::text("Spectral"));
    // 36 values from 380 to 730 nm: 35 steps of 10 nm and both ends counted.
    QCOMPARE(colorValues(spectral).size(), 36);
    QuvTypeRef range = QuvMeasurementColorCopySpectralRange(spectral);
    QCOMPARE(QuvArrayGetCount(range), QuvIndex(2));
    QCOMPARE(QuvStringGetDoubleValue(QuvArrayGetValueAtIndex(range, 0)), 380.0);
    QCOMPARE(QuvStringGetDoubleValue(QuvArrayGetValueAtIndex(range, 1)), 730.0);
    QuvRelease(range);
    // Released here because the ambient measurement below puts a new set into the same variable.
    QuvRelease(set);

    World::instance().ambient()->setIlluminance(300);
    mode = QuvStringCreateWithCString("SpotAmbientLight");
    QuvRelease(QuvDeviceSendSetModeCommand(vexa, mode));
    QuvRelease(mode);
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("SetMode").size() == 2; }));
    QuvRelease(probe.send(vexa, "Measure"));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 2; }));
    // Takes the last response: the first one in the list is still the emission measurement.
    measurement = measurementOf(probe.responsesTo("Measure").last().response, 0, &set);
    QCOMPARE(DeviceProbe::textOf(QuvMeasurementGetMode(measurement)), QStringLiteral("Ambient"));
    // Ambient light comes as a spectrum and lux, without the XYZ that the emission measurement
    // carries.
    QCOMPARE(colorSpaces(measurement), (QStringList{"Spectral", "LUX"}));
    const QVector<double> lux = colorValues(QuvMeasurementGetColorForColorSpace(measurement, DeviceProbe::text("LUX")));
    QCOMPARE(lux.size(), 1);
    // Within 10 of 300 lux, a closer limit than the 40 of 400 the colorimeter is allowed.
    QVERIFY2(qAbs(lux[0] - 300) < 10, qPrintable(QString::number(lux[0])));
    // Irradiance in W/(m² nm) stays far below the 2.0 that would read as percent.
    for (double v : colorValues(QuvMeasurementGetColorForColorSpace(measurement, DeviceProbe::text("Spectral"))))
        QVERIFY(v >= 0 && v < 2.0);
    QuvRelease(set);
}

void tst_SimulatedInstruments::handHeldFirstGenerationLacksNewParts()
{
    DeviceProbe probe;
    // The filter is an option given at the plug; the first generation here has it and the second,
    // plugged without it, does not.
    QuvDeviceRef vexa = probe.plug(QStringLiteral("Vexa"), {{"uvCutFilter", true}});
    QVERIFY(vexa);
    QCOMPARE(attributeText(vexa, "HardwareRevision"), QStringLiteral("D"));
    QVERIFY(!feature(vexa, "HasUVLed") && !feature(vexa, "HasLowResolution"));
    QVERIFY(feature(vexa, "HasUVCutFilter"));
    QCOMPARE(attributeText(vexa, "IlluminationMode"), QStringLiteral("0"));
    QVERIFY(!modesOf(vexa).contains(QStringLiteral("ScanningReflectanceDual")));
    // An attribute the instrument does not have gives null, not an empty text. The second
    // generation answers "1" for the same key.
    QVERIFY(!QuvDeviceGetAttribute(vexa, DeviceProbe::text("ScanningDirection")));
    QuvRelease(probe.send(vexa, "SetMode", {{"Mode", "ScanningReflectanceDual"}}));
    QVERIFY(probe.waitForResponse("SetMode"));
    // A mode missing from the device's own list is refused with code 7.
    QCOMPARE(probe.response("SetMode")->code, 7);
    QuvRelease(probe.send(vexa, "SetAttribute", {{"key", "SimulateLampRestore"}, {"value", "yes"}}));
    QVERIFY(probe.waitForResponse("SetAttribute"));
    // Refused through the SetAttribute response itself. The code is 15, the one other models give
    // for commands they do not know, and not the 9 given for a bad value.
    QCOMPARE(probe.response("SetAttribute")->code, 15);
}

void tst_SimulatedInstruments::scanningTable()
{
    DeviceProbe probe;
    QuvDeviceRef table = probe.plug(QStringLiteral("Gantrel2"));
    QVERIFY(table);
    // Plugged by its model, Gantrel2, but known to clients and to the world's look-up as Gantrel.
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetName(table)), QStringLiteral("Gantrel"));
    QCOMPARE(attributeText(table, "Recognition"), QStringLiteral("Basic"));
    QCOMPARE(attributeText(table, "EnableElectrostaticFoilButton"), QStringLiteral("no"));
    QVERIFY(feature(table, "HasUVLed"));

    QuvTypeRef receipt = probe.send(table, "Calibrate");
    QVERIFY(probe.waitForResponse("Calibrate"));
    QVERIFY(probe.response("BeginCalibrate"));
    // As with the hand-held, the start is reported apart and the final response carries the
    // command's receipt.
    QVERIFY(QuvEqual(probe.response("Calibrate")->receipt, receipt));
    QuvRelease(receipt);

    QuvRelease(probe.send(table, "SetAttribute", {{"key", "EnableElectrostaticFoil"}, {"value", "yes"}}));
    QVERIFY(probe.waitForResponse("SetAttribute"));
    QCOMPARE(probe.response("SetAttribute")->code, 9);  // the foil button comes first

    // The digits are what 283.3 and 137.2 become in single precision. The text must be taken as it
    // stands, without rounding.
    QuvRelease(probe.send(table, "SetDevicePosition", {{"x", "283.299988"}, {"y", "137.199997"}}));
    QVERIFY(probe.waitForResponse("SetDevicePosition"));
    QCOMPARE(World::instance().instrument("Gantrel")->armPosition(), QPointF(283.299988, 137.199997));

    QuvRelease(probe.send(table, "SetMode", {{"Mode", "SpotReflectance"}}));
    QVERIFY(probe.waitForResponse("SetMode"));
    // Moves the arm on the instrument itself, as a hand would, so no command tells the client
    // where it is; the position has to come with the measurement.
    World::instance().instrument("Gantrel")->moveArm(QPointF(30.5, 41.25));
    QVERIFY(World::instance().instrument("Gantrel")->pressButton());
    QVERIFY(probe.waitForResponse("Measure"));
    const DeviceProbe::Response* corner = probe.response("Measure");
    // The button started the measurement, so the response names the hardware as its source
    // although no Measure was sent.
    QCOMPARE(corner->source, QStringLiteral("hardware"));
    QuvTypeRef set = nullptr;
    QuvTypeRef measurement = measurementOf(corner->response, 0, &set);
    QuvTypeRef first = QuvMeasurementGetColorAtIndex(measurement, 0);
    // The arm's position travels as attributes of the colour, written as text with six decimals:
    // 30.5 becomes 30.500000.
    QCOMPARE(colorAttribute(first, "x"), QStringLiteral("30.500000"));
    QCOMPARE(colorAttribute(first, "y"), QStringLiteral("41.250000"));
    QCOMPARE(colorSpaces(measurement), (QStringList{"Spectral", "Lab", "XYZ"}));
    QCOMPARE(colorAttribute(first, "Illumination"), QStringLiteral("M0"));
    QuvRelease(set);
}

void tst_SimulatedInstruments::chartReader()
{
    DeviceProbe probe;
    QuvDeviceRef reader = probe.plug(QStringLiteral("Ostrel2XL"));
    QVERIFY(reader);
    // The spelling of yes and no differs between instruments: YES and NO here, true and false on
    // the colorimeter, yes and no on the table. A comparison written for one does not fit another.
    QCOMPARE(attributeText(reader, "IsXl"), QStringLiteral("YES"));
    QCOMPARE(attributeText(reader, "IsChartInDevice"), QStringLiteral("NO"));
    // Asks for the attribute as an array, which is got and not copied, so it is not released.
    QuvTypeRef illuminations = QuvDeviceGetAttributeForKeyAsArray(reader, DeviceProbe::text("AvailableIlluminations"));
    QCOMPARE(QuvArrayGetCount(illuminations), QuvIndex(3));
    QCOMPARE(DeviceProbe::textOf(QuvArrayGetValueAtIndex(illuminations, 1)), QStringLiteral("M1"));

    QuvRelease(probe.send(reader, "Prescan"));
    QVERIFY(probe.waitForResponse("Prescan"));
    // The reader reports no chart in the device, and the prescan ends with code 19. The
    // colorimeter, which has no such command, answers 15.
    QCOMPARE(probe.response("Prescan")->code, 19);

    // Two keys but only one value: the whole command is refused with code 9.
    QuvRelease(probe.send(reader, "SetAttributes", {{"keys", "ChartType,IlluminationMode"}, {"values", "BarcodeChartInfo"}}));
    QVERIFY(probe.waitForResponse("SetAttributes"));
    QCOMPARE(probe.response("SetAttributes")->code, 9);
    // Keys and values are paired by their position in the comma-separated texts: ChartType gets
    // BarcodeChartInfo and IlluminationMode gets 0.
    QuvRelease(probe.send(reader, "SetAttributes", {{"keys", "ChartType,IlluminationMode"}, {"values", "BarcodeChartInfo,0"}}));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("SetAttributes").size() == 2; }));
    QCOMPARE(probe.responsesTo("SetAttributes").last().code, 0);
    QCOMPARE(attributeText(reader, "ChartType"), QStringLiteral("BarcodeChartInfo"));
    QCOMPARE(attributeText(reader, "IlluminationMode"), QStringLiteral("0"));

    // An error report comes back with its own command (the reader echoes it).
    QuvRelease(probe.send(reader, "SetAttribute", {{"key", "ChartType"}, {"value", "BarcodeChartInfo"}, {"ErrorCode", "43.000000"}}));
    QVERIFY(probe.waitForResponse("SetAttribute"));
    // A copy of the command, released only after its argument has been read as text.
    QuvTypeRef echoed = QuvDeviceCommandResponseCopyCommand(probe.response("SetAttribute")->response);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceCommandGetArgument(echoed, DeviceProbe::text("ErrorCode"))), QStringLiteral("43.000000"));
    QuvRelease(echoed);
}

void tst_SimulatedInstruments::olderColorimeterAndAllInOne()
{
    DeviceProbe probe;
    QuvDeviceRef lumo = probe.plug(QStringLiteral("Lumo"));
    QVERIFY(lumo);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetName(lumo)), QStringLiteral("Lumo"));
    // The look-up by the public name constant must lead to the very device that was plugged.
    QVERIFY(QuvEqual(QuvDeviceCenterGetDeviceByName(DeviceProbe::center(), kQuvDeviceIdentifierLumo), lumo));
    QuvRelease(probe.send(lumo, "Measure"));
    QVERIFY(probe.waitForResponse("Measure"));
    // The older colorimeter is found and named like the others but does not take Measure: code 15.
    QCOMPARE(probe.response("Measure")->code, 15);

    // The dial's position is given at the plug. Set to calibrate, the instrument offers no modes
    // at all, which the empty list below checks.
    QuvDeviceRef nubo = probe.plug(QStringLiteral("Nubo"), {{"dial", "calibrate"}});
    QVERIFY(nubo);
    QCOMPARE(attributeText(nubo, "AutoCalibratesOnButtonPress"), QStringLiteral("false"));
    QCOMPARE(modesOf(nubo), QStringList());
}

void tst_SimulatedInstruments::flagsAndLaunchErrors()
{
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"));
    QVERIFY(vexa);
    quvsim::Instrument* instrument = World::instance().instrument("Vexa");
    instrument->setAvailable(false);
    // Compared with == and not &, so availability must be the only thing the event reports as
    // changed.
    QVERIFY(probe.waitFor([&] { return probe.events.last().changes == QuvDeviceChangeAvailable; }));
    QVERIFY(!QuvDeviceGetAvailable(vexa));
    QuvRelease(probe.send(vexa, "Measure"));
    QVERIFY(probe.waitForResponse("Measure"));
    // An unavailable device and a disabled one fail with different codes, -1020 here and 12 below,
    // so a client can tell them apart.
    QCOMPARE(probe.response("Measure")->code, -1020);

    // Made available again before it is disabled, so the next failure can only come from the
    // disabling.
    instrument->setAvailable(true);
    instrument->setEnabled(false);
    QuvRelease(probe.send(vexa, "Measure"));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 2; }));
    QCOMPARE(probe.responsesTo("Measure").last().code, 12);
    QVERIFY(!QuvDeviceGetEnabled(vexa));
    // Switched off on the instrument but switched on again by the client: the command alone must
    // bring it back.
    QuvRelease(QuvDeviceSendEnableCommand(vexa, 1));
    QVERIFY(probe.waitForResponse("Enable"));
    QVERIFY(QuvDeviceGetEnabled(vexa));

    instrument->setLaunchError(28);
    // The attribute itself is polled until it shows the new code; it is 0 on a hand-held without a
    // launch error.
    QVERIFY(probe.waitFor([&] { return QuvNumberGetInteger(attribute(vexa, "LastLaunchErrorCode")) == 28; }));
}

void tst_SimulatedInstruments::twoDevicesOfOneName()
{
    DeviceProbe probe(QStringLiteral("Vexa"));
    quvsim::Instrument* a = World::instance().plug(QStringLiteral("Vexa"));
    quvsim::Instrument* b = World::instance().plug(QStringLiteral("VexaGen2"));
    // Both generations share the name the probe looks for, so it hears of two devices.
    QVERIFY(probe.waitFor([&] { return probe.events.size() == 2; }));
    QuvTypeRef devices = QuvDeviceCenterCopyDevicesWithName(DeviceProbe::center(), kQuvDeviceIdentifierVexa);
    QCOMPARE(QuvArrayGetCount(devices), QuvIndex(2));
    QuvRelease(devices);
    QVERIFY(World::instance().unplug(a));
    QVERIFY(probe.waitFor([&] { return probe.events.size() == 3; }));
    QCOMPARE(probe.events.last().kind, unsigned(QuvDeviceEventRemoved));
    // The instrument is still usable after it is unplugged: its path is read here and it is
    // plugged in again below.
    QCOMPARE(probe.events.last().path, a->path());
    QVERIFY(!a->isPlugged() && b->isPlugged());
    // With the first device gone, the look-up by name must lead to the one that is left.
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetPath(probe.device("Vexa"))), b->path());
    // The same instrument comes back, and the client sees it as one more event with that
    // instrument's path.
    QVERIFY(World::instance().replug(a));
    QVERIFY(probe.waitFor([&] { return probe.events.size() == 4; }));
    QCOMPARE(probe.events.last().path, a->path());
}

void tst_SimulatedInstruments::unknownCommandsAndModes()
{
    DeviceProbe probe;
    QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
    QVERIFY(lumo3);
    QuvRelease(probe.send(lumo3, "Prescan"));
    QVERIFY(probe.waitForResponse("Prescan"));
    // An unknown command gets code 15, a known command with a mode the device lacks gets 7.
    QCOMPARE(probe.response("Prescan")->code, 15);
    QuvRelease(probe.send(lumo3, "SetMode", {{"Mode", "SpotReflectance"}}));
    QVERIFY(probe.waitForResponse("SetMode"));
    QCOMPARE(probe.response("SetMode")->code, 7);
    // Refused commands are listed too, in the order sent: the instrument itself received them and
    // turned them down.
    QCOMPARE(World::instance().instrument("Lumo3")->receivedCommands(), (QStringList{"Prescan", "SetMode"}));
}

void tst_SimulatedInstruments::commandsFromAnotherThread()
{
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"));
    QVERIFY(vexa);
    // Null until the callback has run, so the comparison below also fails if no callback came.
    QThread* callbackThread = nullptr;
    probe.onResponse = [&](QuvTypeRef) { callbackThread = QThread::currentThread(); };
    // Only the sending happens on the worker. QThread::create leaves the thread object to its
    // caller, hence the unique_ptr.
    std::unique_ptr<QThread> worker(QThread::create([vexa] { QuvRelease(QuvDeviceSendMeasureCommand(vexa)); }));
    worker->start();
    // The thread must have ended before its object is destroyed, and the time limit keeps a stuck
    // send from hanging the test.
    QVERIFY(worker->wait(5000));
    QVERIFY(probe.waitForResponse("Measure"));
    // The response must arrive on the test's own thread, not on the one that sent the command.
    QCOMPARE(callbackThread, QThread::currentThread());
    QCOMPARE(probe.response("Measure")->code, 0);
}

// A calibration that lasts longer than the framework's command time-out
// (the precision calibration of the second-generation hand-held, one to three
// minutes, due after a lamp restore where it is enabled) is answered by its
// end, not by the time-out.
void tst_SimulatedInstruments::longCalibrationOutlastsTheCommandTimeout_data()
{
    // The four rows are all the combinations of enabled and due. Only the last has both and gets
    // the long calibration; the others show that neither condition is enough alone.
    QTest::addColumn<QString>("precision");
    QTest::addColumn<bool>("lampRestored");
    QTest::newRow("quick calibration") << QStringLiteral("no") << false;
    QTest::newRow("precision enabled, none due") << QStringLiteral("yes") << false;
    QTest::newRow("lamp restored, precision not enabled") << QStringLiteral("no") << true;
    QTest::newRow("precision calibration") << QStringLiteral("yes") << true;
}

void tst_SimulatedInstruments::longCalibrationOutlastsTheCommandTimeout()
{
    QFETCH(QString, precision);
    QFETCH(bool, lampRestored);
    // A thousandth of the real times: a 50 ms time-out against a calibration of 3 to 180 ms.
    World::instance().setTimeScale(0.001);
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"));
    QVERIFY(vexa);
    QuvRelease(probe.send(vexa, "SetAttribute", {{"key", "PrecisionCalibration"}, {"value", precision}}));
    QVERIFY(probe.waitForResponse("SetAttribute"));
    // Read back to make sure the row really runs with its setting before the calibration starts.
    QCOMPARE(attributeText(vexa, "PrecisionCalibration"), precision);
    if (lampRestored) {
        QuvRelease(probe.send(vexa, "SetAttribute", {{"key", "SimulateLampRestore"}, {"value", "yes"}}));
        // Waits for the restore itself and not just for the attribute's answer, since it is the
        // restore that makes the precision calibration due.
        QVERIFY(probe.waitForResponse("LampRestore"));
    }
    QuvRelease(probe.send(vexa, "Calibrate"));
    QVERIFY(probe.waitForResponse("Calibrate"));
    World::instance().setTimeScale(0);
    // A single answer with code 0, and a device that counts as calibrated, show that it came from
    // the end of the calibration.
    QCOMPARE(probe.responsesTo("Calibrate").size(), 1);
    QCOMPARE(probe.response("Calibrate")->code, 0);
    QCOMPARE(QuvDeviceGetCalibrationStatus(vexa), QuvCalibrationStatus(1));
}

PALIMOR_TEST_MAIN(tst_SimulatedInstruments)
#include "tst_SimulatedInstruments.moc"
