// Every command the controller family sends, byte for byte, through a
// recording connection and as the loopback shows it; replies, retries and
// the value loops on the hub controller.

#include "CalException.h"
#include "CalibrationTestSupport.h"
#include "Harnby4kDisplayController.h"
#include "HarnbyDisplayController.h"
#include "IMeasureObserver.h"
#include "TarnelDisplayController.h"
#include "TarnelHubDisplayController.h"
#include "Util.h"
#include "XYZColorValue.h"

#include <Quartzel/QuartzelColors.h>
#include <Quartzel/QuartzelDisplays.h>

#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QtTest>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

using namespace CalibrationTest;

namespace framestest {

// Keeps the texts it is sent in order of arrival. The loopback tests attach one and compare its
// first line with the expected frame. Status numbers are dropped.
class TextObserver : public IMessageObserver
{
public:
    void update(const std::string& text) override { lines << QString::fromStdString(text); }
    void statusUpdate(int) override {}
    QStringList lines;
};

// What the loopback shows for a frame: every byte but the last, then "<cksum>".
QString loopbackText(const QString& frame)
{
    const std::vector<unsigned char> bytes = bytesOf(frame);
    QString text;
    // The condition adds to i instead of subtracting from size(), which would wrap round for an
    // empty frame. Bytes are written without padding: "6E 00 9A" becomes "0x6e 0x0 <cksum>".
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        text += QStringLiteral("0x%1 ").arg(bytes[i], 0, 16);
    return text + QStringLiteral("<cksum>");
}

// A controller on a recording connection.
template <typename Controller>
struct Rig {
    // The controller is given the connection, and the raw pointer stays here so that tests can
    // script replies and read the recorded transfers. Rig itself does not delete it.
    Rig() : controller(std::make_unique<Controller>()), connection(new ScriptedConnection)
    {
        controller->setDisplayConnection(connection);
        // The hub connection's delays of kinds 0 and 1.
        if (std::is_same<Controller, TarnelHubDisplayController>::value) {
            // Without these two values the hub tests would not see the 800 that hubQueries and
            // hubLevels expect among the recorded settles. The other controllers keep the
            // connection's own delays.
            connection->setCommandDelay(ColorCalibrator::Short, 800);
            connection->setCommandDelay(ColorCalibrator::Medium, 800);
        }
    }
    std::unique_ptr<Controller> controller;
    ScriptedConnection* connection;
};

using HubOperation = std::function<bool(TarnelHubDisplayController&)>;

// One row of the hub table: a name for failure messages, the expected bytes in hex, and the call
// that must produce them. The operation returns the controller's own result, so a refused command
// fails the row too.
struct FrameCase {
    const char* name;
    const char* frame;
    HubOperation operation;
};

// A straight ramp of 1024 entries in steps of 64. The last is 64 * 1023 = 65472, which still fits
// in 16 bits, so the cast loses nothing.
std::vector<unsigned short> rampLut()
{
    std::vector<unsigned short> lut(1024);
    for (size_t i = 0; i < lut.size(); ++i)
        lut[i] = (unsigned short)(64 * i);
    return lut;
}

// Builds a reply of zeros with a few bytes set by position: reply({{8, 0x01}, {9, 0x2C}}) has 20
// bytes and carries 300, high byte first, at 8 and 9. Positions are not checked and must be below
// size.
std::vector<unsigned char> reply(std::initializer_list<std::pair<size_t, unsigned char>> bytes, size_t size = 20)
{
    std::vector<unsigned char> data(size, 0);
    for (const auto& byte : bytes)
        data[byte.first] = byte.second;
    return data;
}

}

namespace framestest {

// Scaling factors the engine answers while a test scripts them; the real engine otherwise.
struct ScriptedUniformity {
    // While false, the replaced engine functions below pass their calls straight on, so other
    // tests work with the real engine.
    bool active = false;
    std::vector<std::array<double, 3>> factors;
    KZRStatus failWith = 0;
    int calls = 0;
    // The array whose storage is given to the controller. It must not change until the release, or
    // the pointer the controller holds would go stale.
    std::vector<QuvColorRef> handedOut;
    QuvColorRef first = nullptr;
    // Noted so that a test can see that the release happened. The colour behind it is gone by
    // then, so it may be compared but not used.
    QuvColorRef released = nullptr;
} scriptedUniformity;

// The white calls that reach the uniformity object, and a status they fail with.
QStringList whiteCalls;
KZRStatus whiteFailure = 0;

// Finds the engine's own function behind one that this program defines under the same name.
// RTLD_NEXT starts the search after the calling module; a plain lookup would find the replacement
// again and recurse. The template argument must be the exact pointer type, since the cast checks
// nothing.
template <typename Function>
Function engineFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}

// Takes the engine's place for the controller's call, because the program's definition is found
// before the library's. With the script active it answers from the given factors and leaves the
// unified object alone.
QuvColorRef* QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness(QuvDisplayUnifiedObjectRef object,
                                                                                      int* count, int64_t* reserved,
                                                                                      KZRStatus* status) noexcept
{
    using framestest::scriptedUniformity;
    if (!scriptedUniformity.active)
        return framestest::engineFunction<decltype(&QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness)>(
            "QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness")(object, count, reserved, status);
    // Counted before the status is looked at, so scripted failures are included.
    ++scriptedUniformity.calls;
    *status = scriptedUniformity.failWith;
    // On failure the count is left untouched and null is returned, so the caller has to look at
    // the status before using either.
    if (*status != 0)
        return nullptr;
    scriptedUniformity.handedOut.clear();
    for (const std::array<double, 3>& f : scriptedUniformity.factors)
        scriptedUniformity.handedOut.push_back(QuvColorCreate(f.data(), 3, kQuvColorSpace_RGB, nullptr, status));
    // Needs at least one factor, since front() on an empty vector is undefined. The first colour
    // is remembered because the list is later released through it.
    scriptedUniformity.first = scriptedUniformity.handedOut.front();
    *count = int(scriptedUniformity.handedOut.size());
    // The pointer leads into the vector's own storage, so the caller gets the list without a copy
    // and must not free the array itself.
    return scriptedUniformity.handedOut.data();
}

// Watches for the release of the scripted list. The controller frees such a list by releasing its
// first colour alone, so that colour stands for all of them; other colours go on to the engine one
// by one.
void QuvColorRelease(QuvColorRef color) noexcept
{
    using framestest::scriptedUniformity;
    const auto release = framestest::engineFunction<decltype(&QuvColorRelease)>("QuvColorRelease");
    if (scriptedUniformity.active && color && color == scriptedUniformity.first) {
        // The scripted list goes as the engine's does: all of it through its first colour.
        scriptedUniformity.released = color;
        // Calls the engine's function directly. Going through this replacement would match the
        // first colour again and start over.
        for (QuvColorRef handed : scriptedUniformity.handedOut)
            release(handed);
        scriptedUniformity.handedOut.clear();
        // Forgetting the first colour makes a later release of an equal pointer an ordinary one.
        // The engine may well reuse the address for a new colour.
        scriptedUniformity.first = nullptr;
        return;
    }
    release(color);
}

void QuvDisplayUniformityObjectSetWhiteChromaticity(QuvDisplayUniformObjectRef object, QuvColorRef xy,
                                                    KZRStatus* status) noexcept
{
    // Room for three coordinates, which is why other counts are not fetched and are recorded as
    // zeros. With two coordinates x and y are at 0 and 1, with three they are at 1 and 2 behind
    // the luminance.
    double v[3] = {0, 0, 0};
    KZRStatus ignored = 0;
    const int n = QuvColorGetNumberOfCoordinates(xy, &ignored);
    if (n >= 2 && n <= 3)
        QuvColorGetCoordinates(xy, v, &ignored);
    framestest::whiteCalls << QStringLiteral("xy %1 %2").arg(v[n == 3 ? 1 : 0]).arg(v[n == 3 ? 2 : 1]);
    framestest::engineFunction<decltype(&QuvDisplayUniformityObjectSetWhiteChromaticity)>(
        "QuvDisplayUniformityObjectSetWhiteChromaticity")(object, xy, status);
    // Set after the real call, so the caller sees a failure although the engine has already taken
    // the value. A real status is only replaced when a failure is scripted.
    if (framestest::whiteFailure)
        *status = framestest::whiteFailure;
}

void QuvDisplayUniformityObjectSetWhiteChromaticityToStandard(QuvDisplayUniformObjectRef object, int illuminant,
                                                              KZRStatus* status) noexcept
{
    // Recorded as the number that arrives, after any translation by the controller:
    // uniformityWhiteHandOver sets D65 and finds a 3 here.
    framestest::whiteCalls << QStringLiteral("standard %1").arg(illuminant);
    framestest::engineFunction<decltype(&QuvDisplayUniformityObjectSetWhiteChromaticityToStandard)>(
        "QuvDisplayUniformityObjectSetWhiteChromaticityToStandard")(object, illuminant, status);
    if (framestest::whiteFailure)
        *status = framestest::whiteFailure;
}

void QuvDisplayUniformityObjectSetWhitePointType(QuvDisplayUniformObjectRef object, int type, KZRStatus* status) noexcept
{
    // The type call has no scripted failure; its status is the engine's own.
    framestest::whiteCalls << QStringLiteral("type %1").arg(type);
    framestest::engineFunction<decltype(&QuvDisplayUniformityObjectSetWhitePointType)>(
        "QuvDisplayUniformityObjectSetWhitePointType")(object, type, status);
}

namespace framestest {

// Patches of a synthetic panel: RGB shown, XYZ from its primaries, kept alive for the controller.
struct SyntheticPanel {
    // XYZ of each primary at full drive. They add up to a white of X 41.2 + 35.8 + 18.0 = 95.0, Y
    // 21.3 + 71.5 + 7.2 = 100.0 and Z 1.9 + 11.9 + 95.0 = 108.8.
    std::array<double, 3> red{41.2, 21.3, 1.9}, green{35.8, 71.5, 11.9}, blue{18.0, 7.2, 95.0};
    // Owns the colour objects behind the raw pointers in the target and measurement lists. Each is
    // allocated separately, so growth of this vector does not move them.
    std::vector<std::unique_ptr<CVAL::ColorValue>> keep;

    // Purely additive and linear: the drives are light shares from 0 to 1, not coded values, and
    // no gamma is applied. xyz(0.5, 0.5, 0.5) is half of white in X, Y and Z.
    std::array<double, 3> xyz(double r, double g, double b) const
    {
        return {red[0] * r + green[0] * g + blue[0] * b, red[1] * r + green[1] * g + blue[1] * b,
                red[2] * r + green[2] * g + blue[2] * b};
    }
    // Adds one patch to both lists at once. The controller pairs target and measurement by index
    // and refuses lists of different length, so they must grow together.
    void add(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measured, const QColor& shown,
             const std::array<double, 3>& value)
    {
        keep.push_back(std::make_unique<CVAL::RgbColorValue>(shown));
        targets << *keep.back();
        keep.push_back(std::make_unique<CVAL::XYZColorValue>(std::vector<double>{value[0], value[1], value[2]}));
        measured << *keep.back();
    }
    // Red, green, blue and white at full drive, handed to the controller.
    bool measurePrimaries(DisplayController& controller)
    {
        // All three primaries are needed. uniformityFactorCodes shows the engine refusing a
        // reference that has white alone.
        QVector<_QuvColor*> targets, measured;
        add(targets, measured, Qt::red, xyz(1, 0, 0));
        add(targets, measured, Qt::green, xyz(0, 1, 0));
        add(targets, measured, Qt::blue, xyz(0, 0, 1));
        add(targets, measured, Qt::white, xyz(1, 1, 1));
        return controller.uniformitySetPrimaryMeasurements(targets, measured);
    }
    bool measureCell(DisplayController& controller, unsigned long row, unsigned long column,
                     const std::array<double, 3>& white)
    {
        // A grid cell is measured with one white patch. Row and column count from 0 on the
        // measuring grid, not on the finer grid of the device.
        QVector<_QuvColor*> targets, measured;
        add(targets, measured, Qt::white, white);
        return controller.uniformitySetGridMeasurements(row, column, targets, measured);
    }
};

QuvDisplayUnifiedObjectRef newUnifiedObject()
{
    KZRStatus status = 0;
    QuvDisplayMatchingParamsRef params = QuvDisplayMatchingParamsCreate(&status);
    QuvDisplayUnifiedObjectRef unified = QuvDisplayUnifiedObjectRefCreate(params, &status);
    // The parameters are needed only to create the object and are released here. The object
    // belongs to the caller, who detaches it from the controller and then releases it. Failure
    // shows as null, which the tests check.
    QuvDisplayMatchingParamsRelease(params);
    return unified;
}

}

using namespace framestest;

class HubControllerFramesTest : public QObject
{
    Q_OBJECT

private slots:
    // Set once for all tests here: waits are checked through the connection's recorded settles, so
    // real time need not pass.
    void initTestCase() { CalibrationClock::setTimeScale(0.0); }
    void hubFrames();
    void hubTable();
    void hubQueries();
    void firmwareVersion();
    void applyRetries();
    void serialNumbers();
    void hubLevels();
    void finishCalibration();
    void harnbyFrames();
    void harnbyTransfers();
    void harnbyOpenBySerialNumber();
    void harnbyColorState();
    void harnbyMatrixCodes_data();
    void harnbyMatrixCodes();
    void harnbyUniformity();
    void compressedLuts();
    void mstarCommands();
    void tarnelFrames();
    void tarnelMatrixCodes_data();
    void tarnelMatrixCodes();
    void matrixRefusals();
    void readyAndStatusQueries();
    void preLutImage();
    void postLutImage();
    void lutUploadFailures();
    void lutSizesRefused();
    void calibrationTime();
    void uniformityPacking();
    void uniformityBlocks();
    void uniformityEngineGuards();
    void uniformityEngineCalls();
    void uniformityFactorCodes();
    void uniformityWhiteHandOver();
};

// Runs each command twice on its own controller: first for the recorded bytes, then with a
// loopback observer attached. The second run must show the frame exactly when the first went out
// as a write without a delay.
void HubControllerFramesTest::hubFrames()
{
    // The length byte is 0x80 plus the bytes that follow it up to the checksum, which is the XOR
    // of all bytes before it. For brightness 50, 6E ^ 51 ^ 84 ^ 03 ^ 10 ^ 00 ^ 32 = 9A. Values go
    // high byte first: 300 is 01 2C. The preset frames carry one more zero behind their checksum.
    const FrameCase cases[] = {
        {"brightness 50", "6E 51 84 03 10 00 32 9A", [](auto& c) { return c.sendMccsBrightness(50); }},
        {"brightness 300", "6E 51 84 03 10 01 2C 85", [](auto& c) { return c.sendMccsBrightness(300); }},
        {"contrast 75", "6E 51 84 03 12 00 4B E1", [](auto& c) { return c.sendMccsContrast(75); }},
        {"brightness through the family", "6E 51 84 03 10 00 32 9A", [](auto& c) { return c.sendBrightness(50); }},
        {"factory reset", "6E 51 84 03 04 00 01 BD", [](auto& c) { return c.sendFactoryReset(); }},
        {"preset CAL1", "6E 51 84 F0 22 01 68 00",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); return c.sendCurrentPreset(); }},
        {"preset CAL2", "6E 51 84 F0 22 02 6B 00",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration2); return c.sendCurrentPreset(); }},
        {"preset CAL3", "6E 51 84 F0 22 03 6A 00",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration3); return c.sendCurrentPreset(); }},
        {"initialise colour state", "6E 51 83 F0 60 00 2C", [](auto& c) { return c.sendInitializeColorState(); }},
        {"apply colour state", "6E 51 83 F0 60 FF D3", [](auto& c) { return c.sendApplyColorState(); }},
        {"close colour state", "6E 51 82 F0 66 2B", [](auto& c) { return c.sendCloseColorState(); }},
        {"disable controls", "6E 51 82 F0 55 18", [](auto& c) { return c.sendDisableControls(); }},
        {"enable controls", "6E 51 82 F0 56 1B", [](auto& c) { return c.sendEnableControls(); }},
        {"factory screen", "6E 51 82 F1 80 CC", [](auto& c) { return c.sendFactoryScreen(); }},
        {"uniformity on CAL1", "6E 51 83 F0 79 01 34",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); return c.setUniformity(true); }},
        {"uniformity off CAL2", "6E 51 83 F0 7A 00 36",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration2); return c.setUniformity(false); }},
        {"uniformity start", "6E 51 82 F0 70 3D", [](auto& c) { return c.uniformityStart(); }},
        {"uniformity save", "6E 51 82 F0 73 3E", [](auto& c) { return c.uniformitySave(); }},
        {"model grid 18 x 32", "6E 51 89 F0 71 00 00 20 00 12 00 01 04",
         [](auto& c) { c.setUniGridSize(18, 32); c.sendAllUniformityValues(true); return c.uniformitySetGridSize(5, 5); }},
        {"identity matrix", "6E 51 95 F0 20 12 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 68",
         [](auto& c) { return c.sendColorMatrix({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, {0, 0, 0}); }},
        {"calibration time CAL1", "6E 51 88 F0 40 01 05 03 15 09 07 1B",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); return c.setCalibrationDateAndTime(); }},
    };
    // The calibration time frame contains the current time, so the clock is fixed. Day, month,
    // year from 2000, hour and minute become 05 03 15 09 07, where 15 is hex for 21.
    CalibrationClock::setCurrentDateTime(QDateTime(QDate(2021, 3, 5), QTime(9, 7)));
    for (const FrameCase& frameCase : cases) {
        // A new rig for each row keeps a preset or grid size set by one row from reaching the
        // next.
        Rig<TarnelHubDisplayController> rig;
        QVERIFY2(frameCase.operation(*rig.controller), frameCase.name);
        QVERIFY2(!rig.connection->writes().isEmpty(), frameCase.name);
        QCOMPARE(rig.connection->writes().first(), QString::fromLatin1(frameCase.frame));
        // The loopback shows plain writes; a write with a delay shows nothing.
        const bool shown = rig.connection->transfers.front().delay < 0;
        TextObserver loop;
        QVERIFY(rig.controller->attachLoopback(&loop));
        frameCase.operation(*rig.controller);
        // An equality with a flag, so it fails in both directions: when a plain write is not shown
        // and when a delayed one is. value(0) is an empty string when no line arrived.
        QCOMPARE(loop.lines.value(0) == loopbackText(QString::fromLatin1(frameCase.frame)), shown);
        // The observer lives on this block's stack and has to be detached before it ends.
        QVERIFY(rig.controller->detachLoopback(&loop));
    }
    CalibrationClock::setCurrentDateTime(QDateTime());
}

void HubControllerFramesTest::hubTable()
{
    TarnelHubDisplayController hub;
    const QMap<QString, unsigned short> table = hub.parameters();
    QCOMPARE(table.value(QStringLiteral("datMonitorAddress")), (unsigned short)0x6E);
    QCOMPARE(table.value(QStringLiteral("datSetPreset")), (unsigned short)0x22);
    QCOMPARE(table.value(QStringLiteral("datPreGamma")), (unsigned short)0x34);
    QCOMPARE(table.value(QStringLiteral("datChannelBlue")), (unsigned short)0x12);
    QCOMPARE(table.value(QStringLiteral("datFirmwareVersion1")), (unsigned short)0xF1);
    // The size is checked along with single entries, so an added or dropped parameter is noticed
    // even if the entries above stay right.
    QCOMPARE(table.size(), 20);
    QCOMPARE(hub.subOpcodes().value(QStringLiteral("subOpcPreset2")), (unsigned short)2);
    QCOMPARE(hub.subOpcodes().value(QStringLiteral("subOpcUniformityPreset3")), (unsigned short)0x7B);
    QCOMPARE(hub.subOpcodes().value(QStringLiteral("subOpcCalTimePreset1")), (unsigned short)1);
    QVERIFY(!hub.readCommandsEnabled());
    QCOMPARE(hub.writeAttempts(), 1);
    // The diagonal limits are the other limits moved out by one, because a diagonal element is
    // sent as its distance from 1: 1.9995 goes out as 0.9995.
    QCOMPARE(hub.minMatrixCoefficient(), -0.9995);
    QCOMPARE(hub.minMatrixDiagonalCoefficient(), -1.9995);
    QCOMPARE(hub.maxMatrixCoefficient(), 0.9995);
    QCOMPARE(hub.maxMatrixDiagonalCoefficient(), 1.9995);
    QVERIFY(hub.isMultipleConnectionSupported() && hub.useCoefficientScaling());
    // The hub ignores this setter and goes on reporting support. The Tarnel controller starts
    // without support and does follow it, as tarnelFrames shows.
    hub.setFirmwareVersionSupported(false);
    QVERIFY(hub.isFirmwareVersionSupported());
    QVERIFY(hub.shouldUseAdjustBrightnessForChromaIssue());
    QCOMPARE(hub.serialNumberLength(), 12);
    LogRecorder log;
    std::vector<unsigned char> values;
    int delay = 0;
    // Joined with && so that all four calls run only if each returns false. Two of the four also
    // log the message counted below.
    QVERIFY(!hub.setByteDelay(5) && !hub.byteDelay(delay) && !hub.getHueSaturation(values) && !hub.resetUniformity());
    QCOMPARE(log.count(QStringLiteral("This operation does not apply to the selected display.")), 2);
}

// Queries are a write, a wait and a read. The reply carries the level high byte first at bytes 8
// and 9, so 01 2C is 300. Brightness asks for 20 bytes and contrast for 11.
void HubControllerFramesTest::hubQueries()
{
    Rig<TarnelHubDisplayController> rig;
    ScriptedConnection& connection = *rig.connection;
    unsigned short value = 7;
    connection.reply(reply({{8, 0x01}, {9, 0x2C}}));
    QVERIFY(rig.controller->receiveMccsBrightness(value));
    QCOMPARE(value, (unsigned short)300);
    QCOMPARE(connection.writes(), QStringList{"6E 51 82 01 10 AC"});
    QCOMPARE(connection.readSizes(), QList<size_t>{20});
    QCOMPARE(connection.settles, QList<int>{800});
    QCOMPARE(connection.transfers[1].address, (unsigned char)0x6E);
    connection.clear();
    connection.reply(reply({{8, 0x00}, {9, 0x2A}}, 11));
    QVERIFY(rig.controller->receiveMccsContrast(value));
    QCOMPARE(value, (unsigned short)42);
    QCOMPARE(connection.writes(), QStringList{"6E 51 82 01 12 AE"});
    QCOMPARE(connection.readSizes(), QList<size_t>{11});
    // A failed read sets the caller's value to 0 and does not leave the earlier 42 standing. A
    // refused request does the same below, so callers must go by the result and not by the value.
    connection.failReads = true;
    QVERIFY(!rig.controller->receiveMccsBrightness(value));
    QCOMPARE(value, (unsigned short)0);
    connection.failReads = false;
    connection.acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    value = 9;
    QVERIFY(!rig.controller->receiveMccsContrast(value));
    QCOMPARE(value, (unsigned short)0);

    // The ready query goes out through the delay write and is answered at byte 9.
    connection.acceptWrite = nullptr;
    connection.clear();
    // Byte 7 is set to the opposite of byte 9 here and in the next reply. It is the byte the
    // Tarnel controller reads for the same question, so the pair proves which one the hub uses.
    connection.reply(reply({{9, 1}, {7, 0}}, 11));
    QVERIFY(rig.controller->isReadyToReceive());
    QCOMPARE(connection.writes(), QStringList{"6E 51 82 F1 50 1C"});
    // This is the delay passed with the write, kept apart from the settles. A value below 0 marks
    // a write without one, which hubFrames relies on.
    QCOMPARE(connection.transfers[0].delay, 100);
    QCOMPARE(connection.readSizes(), QList<size_t>{11});
    connection.reply(reply({{7, 1}, {9, 0}}, 11));
    QVERIFY(!rig.controller->isReadyToReceive());
    // Replies of zeros: not ready, a level of 0.
    connection.reply(reply({}, 11));
    QVERIFY(!rig.controller->isReadyToReceive());
    connection.reply(reply({}, 20));
    value = 5;
    QVERIFY(rig.controller->receiveMccsBrightness(value));
    QCOMPARE(value, (unsigned short)0);
}

// Sends the version request, waits, reads 12 bytes and takes major and minor from bytes 8 and 9.
// The outputs are written only when the reply is accepted.
void HubControllerFramesTest::firmwareVersion()
{
    LogRecorder log;
    Rig<TarnelHubDisplayController> rig;
    rig.connection->reply(reply({{2, 0x89}, {5, 0}, {8, 2}, {9, 7}}, 12));
    unsigned char major = 0;
    unsigned char minor = 0;
    QVERIFY(rig.controller->firmwareVersion(major, minor));
    QCOMPARE(int(major), 2);
    QCOMPARE(int(minor), 7);
    QCOMPARE(rig.connection->writes(), QStringList{"6E 51 82 F1 00 4C"});
    QCOMPARE(rig.connection->settles, (QList<int>{100, 100}));
    const int first = log.lines.indexOf(QStringLiteral("firmware version reply: "));
    QVERIFY(first >= 0);
    // The dump follows its heading and the version line, so byte n stands at first + 2 + n: byte 8
    // at first + 10 and byte 11 at first + 13.
    QCOMPARE(log.lines.at(first + 1), QStringLiteral("major:2 minor:7"));
    QCOMPARE(log.lines.at(first + 2), QStringLiteral(": [0] 0x00"));
    QCOMPARE(log.lines.at(first + 10), QStringLiteral(": [8] 0x02"));
    QCOMPARE(log.lines.at(first + 13), QStringLiteral(": [11] 0x00"));

    // Byte 2 is the same 0x89 as in the accepted reply. What changes is byte 5, and a 1 there gets
    // the reply refused. The numbers in the message are decimal: 241 is 0xF1 and 137 is 0x89.
    rig.connection->reply(reply({{2, 0x89}, {5, 1}, {8, 3}, {9, 1}}, 12));
    QVERIFY(!rig.controller->firmwareVersion(major, minor));
    QVERIFY(log.contains(QStringLiteral("Bad Tarnel firmwareVersion reply: expected opcode 241, got 137.")));
    // The 3 and 1 of the refused reply have not reached the caller, who still holds 2 and 7.
    QCOMPARE(int(major), 2);
    QCOMPARE(int(minor), 7);
    rig.connection->failReads = true;
    QVERIFY(!rig.controller->firmwareVersion(major, minor));
    QVERIFY(log.contains(QStringLiteral("READ firmwareVersion reply failed.")));
}

// Applying the colour state is tried up to ten times with a wait of 100 after each failure, while
// initialising is tried once. The state counts as open until an apply or a close has been
// accepted.
void HubControllerFramesTest::applyRetries()
{
    LogRecorder log;
    CategoryRecorder files;
    Rig<TarnelHubDisplayController> rig;
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(rig.controller->sendInitializeColorState() == false);
    // The refused initialise did not open the state, so it is opened by hand. Otherwise the check
    // after the failed apply would prove nothing.
    rig.controller->openColorState();
    QVERIFY(!rig.controller->sendApplyColorState());
    // One write from the initialise and ten from the apply. The settles below number ten because
    // the initialise does not wait.
    QCOMPARE(rig.connection->writeCount(), 11);
    QCOMPARE(rig.connection->settles, QVector<int>(10, 100).toList());
    QCOMPARE(log.count(QStringLiteral("retry ------------------------")), 10);
    QCOMPARE(files.lines[Logger::LOG_CONNECTION].count(QStringLiteral("retry ------------------------")), 10);
    QVERIFY(rig.controller->isColorStateOpen());

    rig.connection->clear();
    // Write numbers start at 1 again after clear(). Accepting the third shows that the retries end
    // at the first success.
    rig.connection->acceptWrite = [](int number, const std::vector<unsigned char>&) { return number == 3; };
    QVERIFY(rig.controller->sendApplyColorState());
    QCOMPARE(rig.connection->writeCount(), 3);
    QVERIFY(!rig.controller->isColorStateOpen());
    rig.connection->acceptWrite = nullptr;
    QVERIFY(rig.controller->sendInitializeColorState());
    QVERIFY(rig.controller->isColorStateOpen());
    QVERIFY(rig.controller->sendCloseColorState());
    QVERIFY(!rig.controller->isColorStateOpen());
}

void HubControllerFramesTest::serialNumbers()
{
    Rig<TarnelHubDisplayController> rig;
    // 17 bytes are five of header and twelve of serial number, which is why the characters are
    // stored from index 5.
    std::vector<unsigned char> answer = reply({}, 17);
    const QByteArray serial("TG1640A00042");
    for (int i = 0; i < 12; ++i)
        answer[size_t(5 + i)] = (unsigned char)serial[i];
    rig.connection->reply(answer);
    // The serial number is appended to the caller's text and does not replace it, so a caller who
    // wants it alone must pass an empty string.
    QString text = QStringLiteral("kept ");
    QVERIFY(rig.controller->getSerialNumber(text));
    QCOMPARE(text, QStringLiteral("kept TG1640A00042"));
    QCOMPARE(rig.connection->writes(), QStringList{"6E 51 82 F1 44 08"});
    QCOMPARE(rig.connection->readSizes(), QList<size_t>{17});

    const struct {
        const char* expected;
        bool match;
    } cases[] = {{"TG1640A00042", true}, {"KQT TG1640A00042 B", true}, {"tg1640a00042", false}, {"A00042", false}};
    // The display's whole twelve characters must occur somewhere in the expected text, with the
    // same case. Extra text around them is fine; "A00042" is only a part of the number and does
    // not match.
    for (const auto& matchCase : cases) {
        rig.connection->reply(answer);
        QCOMPARE(rig.controller->matchSerialNumber(QString::fromLatin1(matchCase.expected)), matchCase.match);
    }
    // Zero bytes are characters too.
    std::vector<unsigned char> padded = reply({{5, 'A'}, {6, 'B'}}, 17);
    rig.connection->reply(padded);
    // The number read is "AB" followed by ten zero characters, and the two-character text cannot
    // contain that. Padding is not trimmed.
    QVERIFY(!rig.controller->matchSerialNumber(QStringLiteral("AB")));
    rig.connection->failReads = true;
    text.clear();
    QVERIFY(!rig.controller->getSerialNumber(text));
    QVERIFY(text.isEmpty());
}

// With read commands off, the level is sent and success means the write was accepted. With them
// on, the level is read back after a wait and compared.
void HubControllerFramesTest::hubLevels()
{
    Rig<TarnelHubDisplayController> rig;
    // The fraction is cut off, not rounded: 50.9 goes out as 0x32, which is 50. The read-back
    // further down answers 50 and is accepted for the same 50.9.
    QVERIFY(rig.controller->sendBrightnessAndVerify(50.9));
    QCOMPARE(rig.connection->writes(), QStringList{"6E 51 84 03 10 00 32 9A"});
    QVERIFY(rig.connection->readSizes().isEmpty());
    rig.connection->clear();
    rig.controller->enableReadCommands(true);
    rig.connection->reply(reply({{8, 0}, {9, 50}}));
    QVERIFY(rig.controller->sendBrightnessAndVerify(50.9));
    QCOMPARE(rig.connection->writes(), (QStringList{"6E 51 84 03 10 00 32 9A", "6E 51 82 01 10 AC"}));
    QCOMPARE(rig.connection->settles.first(), 800);
    rig.connection->clear();
    rig.controller->enableReadCommands(false);
    // There is no lower bound on the level. -1 becomes FF FF in 16 bits and is sent like any other
    // value.
    QVERIFY(rig.controller->sendContrastAndVerify(-1));
    QCOMPARE(rig.connection->writes().first(), QStringLiteral("6E 51 84 03 12 FF FF AA"));
    rig.connection->clear();
    // With no attempts allowed the loop body does not run, so nothing is written and the result is
    // false.
    rig.controller->setWriteAttempts(0);
    QVERIFY(!rig.controller->sendBrightnessAndVerify(50));
    QCOMPARE(rig.connection->transfers.size(), size_t(0));
}

// Ends a calibration whose apply command is refused. The failure arrives through the sgComplete
// signal as well as the result, and the caller's code keeps its 1.
void HubControllerFramesTest::finishCalibration()
{
    Rig<TarnelHubDisplayController> rig;
    CalibrationClock::setCurrentDateTime(QDateTime(QDate(2021, 3, 5), QTime(9, 7)));
    rig.controller->setSupportsCalibrationTime(true);
    rig.controller->setCurrentPreset(ColorCalibrator::Calibration1);
    QVERIFY(rig.controller->stateSetColorSpace(ColorCalibrator::Native));
    QVERIFY(rig.controller->setNativeLuminance());
    QSignalSpy complete(&rig.controller->calibrationThread(), &CalibrateThread::sgComplete);
    // Byte 4 is the opcode. Refusing 0x60 alone lets the calibration time and the other commands
    // through, so only the colour state fails.
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>& bytes) { return bytes[4] != 0x60; };
    unsigned int code = 1;
    QVERIFY(!rig.controller->finishCalibration(nullptr, code));
    QCOMPARE(code, 1u);
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.last().at(0).toInt(), int(IMeasureObserver::APPLY_COLORSPACE_FAILED));
    // The ten attempts of sendApplyColorState, as in applyRetries. The calibration time is sent in
    // the same run, although the apply fails.
    QCOMPARE(rig.connection->writes().count(QStringLiteral("6E 51 83 F0 60 FF D3")), 10);
    QVERIFY(rig.connection->writes().contains(QStringLiteral("6E 51 88 F0 40 01 05 03 15 09 07 1B")));
    CalibrationClock::setCurrentDateTime(QDateTime());
}

void HubControllerFramesTest::harnbyFrames()
{
    using Operation = std::function<bool(HarnbyDisplayController&)>;
    // The queries have no scripted reply and return false, so their rows negate the result and
    // only the frame counts. A grid of 3 x 5 is sent as 0B and 07, columns first, because each
    // side becomes twice its size plus one. In the matrix 1.0 is 0x0400, low byte first, and 1E
    // counts 30 bytes: nine elements and six offsets of two bytes each.
    const struct {
        const char* name;
        const char* frame;
        Operation operation;
    } cases[] = {
        {"serial number", "6E 51 82 F0 44 09", [](auto& c) { QString s; return !c.getSerialNumber(s); }},
        {"ready query", "6E 51 82 F1 50 1C", [](auto& c) { return !c.isReadyToReceive(); }},
        {"factory screen", "6E 51 82 F1 80 CC", [](auto& c) { return c.sendFactoryScreen(); }},
        {"disable controls", "6E 51 82 F1 55 19", [](auto& c) { return c.sendDisableControls(); }},
        {"enable controls", "6E 51 82 F1 56 1A", [](auto& c) { return c.sendEnableControls(); }},
        {"VCP brightness 100", "6E 51 84 03 10 00 64 CC", [](auto& c) { return c.sendVCPBrightness(100); }},
        {"VCP contrast 50", "6E 51 84 03 12 00 32 98", [](auto& c) { return c.sendVCPContrast(50); }},
        {"VCP brightness request", "6E 51 82 01 10 AC", [](auto& c) { unsigned short v; return !c.receiveVCPBrightness(v); }},
        {"VCP contrast request", "6E 51 82 01 12 AE", [](auto& c) { unsigned short v; return !c.receiveVCPContrast(v); }},
        {"initialise colour state", "6E 51 83 F1 60 00 2D", [](auto& c) { return c.sendInitializeColorState(); }},
        {"apply colour state", "6E 51 83 F1 60 FF D2", [](auto& c) { return c.sendApplyColorState(); }},
        {"close colour state", "6E 51 82 F1 66 2A", [](auto& c) { return c.sendCloseColorState(); }},
        {"preset CAL1", "6E 51 84 03 F0 00 05 4D",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); return c.sendCurrentPreset(); }},
        {"identity matrix", "6E 51 A2 F1 20 1E 00 00 04 00 00 00 00 00 00 00 04 00 00 00 00 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00 00 56",
         [](auto& c) { return c.sendColorMatrix({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, {0, 0, 0}); }},
        {"uniformity on", "6E 51 83 F1 79 01 35",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); return c.setUniformity(true); }},
        {"uniformity off", "6E 51 83 F1 79 00 34",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); return c.setUniformity(false); }},
        {"uniformity state", "6E 51 82 F0 79 34",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); bool on; return !c.getUniformity(on); }},
        {"grid 3 x 5", "6E 51 89 F0 71 00 00 0B 00 07 00 01 3A", [](auto& c) { return c.uniformitySetGridSize(3, 5); }},
        {"uniformity save", "6E 51 82 F1 73 3F", [](auto& c) { return c.uniformitySave(); }},
    };
    for (const auto& frameCase : cases) {
        Rig<HarnbyDisplayController> rig;
        QVERIFY2(frameCase.operation(*rig.controller), frameCase.name);
        // value(0) gives an empty string when nothing was written, so a silent command fails the
        // comparison and does not read past the list.
        QCOMPARE(rig.connection->writes().value(0), QString::fromLatin1(frameCase.frame));
        const bool shown = rig.connection->transfers.front().delay < 0;
        TextObserver loop;
        rig.controller->attachLoopback(&loop);
        frameCase.operation(*rig.controller);
        QCOMPARE(loop.lines.value(0) == loopbackText(QString::fromLatin1(frameCase.frame)), shown);
    }
    std::vector<unsigned char> pair{0x6E, 0x51};
    // The checksum is the XOR of all bytes given: 6E ^ 51 = 3F, and a single byte is its own
    // checksum.
    QCOMPARE(int(HarnbyDisplayController::checksum(pair)), 0x3F);
    std::vector<unsigned char> single{0x6E};
    QCOMPARE(int(HarnbyDisplayController::checksum(single)), 0x6E);
}

// Long data is cut into packets of at most 100 bytes with a running number: 250 bytes go as 100,
// 100 and 50. Each packet has nine bytes in front and a checksum behind, so the last is 9 + 50 + 1
// = 60 bytes long.
void HubControllerFramesTest::harnbyTransfers()
{
    LogRecorder log;
    Rig<HarnbyDisplayController> rig;
    ScriptedConnection& connection = *rig.connection;
    std::vector<unsigned char> data(250);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (unsigned char)i;
    QVERIFY(rig.controller->sendData(data, HarnbyDisplayController::opcPreGamma, HarnbyDisplayController::subOpcRedData,
                                     QStringLiteral("blocks")));
    const QStringList writes = connection.writes();
    QCOMPARE(writes.size(), 3);
    // The text of nine bytes is 9 * 3 - 1 = 26 characters. EA is 0x80 + 106, six command bytes and
    // 100 of data; 64 is the data length and the last byte the packet number. The short packet has
    // B8 for 6 + 50.
    QCOMPARE(writes[0].left(26), QStringLiteral("6E 51 EA F1 34 10 64 00 00"));
    QCOMPARE(writes[1].left(26), QStringLiteral("6E 51 EA F1 34 10 64 00 01"));
    QCOMPARE(writes[2].left(26), QStringLiteral("6E 51 B8 F1 34 10 32 00 02"));
    QCOMPARE(connection.transfers[2].bytes.size(), size_t(60));
    // Byte 9 is the first data byte. In the second packet it is data[100], whose value is 100, so
    // no byte was lost or sent twice at the seam.
    QCOMPARE(int(connection.transfers[1].bytes[9]), 100);
    // Two waits for three packets: they lie between packets, and none follows the last. The status
    // below is sent once for the transfer, not per packet.
    QCOMPARE(connection.settles, (QList<int>{100, 100}));
    QCOMPARE(log.statuses, QList<int>{IMessageObserver::CAL_LUT_DATA_BLOCK});
    std::vector<unsigned char> none;
    connection.clear();
    // Empty data is a success with nothing sent.
    QVERIFY(rig.controller->sendData(none, HarnbyDisplayController::opcPreGamma, HarnbyDisplayController::subOpcRedData,
                                     QStringLiteral("none")));
    QCOMPARE(connection.writeCount(), 0);
    std::vector<unsigned char> hundred(100, 1);
    QVERIFY(rig.controller->sendData(hundred, HarnbyDisplayController::opcPostGamma,
                                     HarnbyDisplayController::subOpcBlueData, QStringLiteral("one")));
    // Exactly 100 bytes fill one packet, with no empty second one: 9 + 100 + 1 = 110.
    QCOMPARE(connection.transfers[0].bytes.size(), size_t(110));

    // One attempt only; with the wait flag and a monitor not ready, no packet.
    connection.clear();
    connection.acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!rig.controller->sendDisableControls());
    QCOMPARE(connection.writeCount(), 1);
    QVERIFY(log.contains(QStringLiteral("sendDisableControls failed.")));
    connection.clear();
    connection.acceptWrite = nullptr;
    // For this controller a 1 at byte 4 means busy and a 0 means ready, the reverse of the hub's
    // and Tarnel's readings. uniformityStart asks first and holds its own packet back while the
    // monitor is busy.
    connection.reply(reply({{4, 1}}, 6));
    QVERIFY(!rig.controller->uniformityStart());
    QCOMPARE(connection.writes(), QStringList{"6E 51 82 F1 50 1C"});
    QCOMPARE(connection.settles, (QList<int>{1, 50}));
    QVERIFY(log.contains(QStringLiteral("ReadyToReceive failed.")));
    QVERIFY(log.contains(QStringLiteral("uniformityStart() failed.")));
    connection.clear();
    connection.reply(reply({{4, 0}}, 6));
    QVERIFY(rig.controller->uniformityStart());
    QCOMPARE(connection.writes(), (QStringList{"6E 51 82 F1 50 1C", "6E 51 82 F0 70 3D"}));

    QCOMPARE(rig.controller->serialNumberLength(), 12);
    QCOMPARE(rig.controller->clockSpeedI2C(), 0);
    int delay = 0;
    QVERIFY(!rig.controller->setByteDelay(3) && !rig.controller->byteDelay(delay));
    QVERIFY(!rig.controller->isMultipleConnectionSupported());
    QVERIFY(rig.controller->wakeUpCardReader(QString()));
    unsigned long count = 0;
    QVERIFY(!rig.controller->isReadyToTransmit(count));
}

// Opens the indexes 0 to 9 in turn, reads the serial number of each and closes it again when it
// does not match. The search ends at the first match.
void HubControllerFramesTest::harnbyOpenBySerialNumber()
{
    LogRecorder log;
    Rig<TarnelHubDisplayController> rig;
    std::vector<unsigned char> answer = reply({}, 17);
    for (int i = 0; i < 12; ++i)
        answer[size_t(5 + i)] = (unsigned char)('0' + i % 10);
    // One reply for each index that will be tried.
    for (int i = 0; i < 10; ++i)
        rig.connection->reply(answer);
    QVERIFY(!rig.controller->open(QStringLiteral("NOBODY")));
    QCOMPARE(rig.connection->opens, (QList<unsigned short>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(rig.connection->closes, 10);
    // A new connection is given 2000 before it is asked for its serial number.
    QCOMPARE(rig.connection->settles.first(), 2000);
    QVERIFY(log.contains(QStringLiteral("Could not match display serial number 'NOBODY'.")));
    QVERIFY(log.contains(QStringLiteral("Scanning indexes 0..9.")));

    // Unopenable indexes are passed over; the match leaves the connection open.
    Rig<TarnelHubDisplayController> second;
    // Indexes 0 to 2 cannot be opened. They show in the list of attempts but use up no reply, so
    // the single scripted one is left for index 3.
    second.connection->openable = [](unsigned short index) { return index >= 3; };
    second.connection->reply(answer);
    QVERIFY(second.controller->open(QStringLiteral("KQT 012345678901")));
    QCOMPARE(second.connection->opens, (QList<unsigned short>{0, 1, 2, 3}));
    QVERIFY(second.controller->isOpen());
    QVERIFY(second.controller->open(5));
}

// The Harnby controller keeps the same open and closed bookkeeping as the hub: a refused apply
// leaves the state open, and an accepted close ends it.
void HubControllerFramesTest::harnbyColorState()
{
    LogRecorder log;
    Rig<HarnbyDisplayController> rig;
    QVERIFY(rig.controller->sendInitializeColorState());
    QVERIFY(rig.controller->isColorStateOpen());
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!rig.controller->sendApplyColorState());
    QVERIFY(rig.controller->isColorStateOpen());
    rig.connection->acceptWrite = nullptr;
    QVERIFY(rig.controller->sendCloseColorState());
    QVERIFY(!rig.controller->isColorStateOpen());

    // A number outside the known presets falls back to code 5, the one Calibration1 has, with a
    // log line. NoPreset is different: the command is refused and nothing goes out.
    rig.controller->setCurrentPreset(ColorCalibrator::eDisplayPreset(4));
    QCOMPARE(int(rig.controller->currentPresetCode()), 5);
    QVERIFY(log.contains(QStringLiteral("Unknown display preset code 4. Using 5.")));
    rig.controller->setCurrentPreset(ColorCalibrator::Calibration3);
    QCOMPARE(int(rig.controller->currentUniformityPresetCode()), 0x7B);
    rig.controller->setCurrentPreset(ColorCalibrator::NoPreset);
    rig.connection->clear();
    QVERIFY(!rig.controller->sendCurrentPreset());
    QCOMPARE(rig.connection->writeCount(), 0);
    QVERIFY(log.contains(QStringLiteral("No preset selected.")));
    rig.controller->setCurrentPreset(ColorCalibrator::Calibration1);
    QVERIFY(rig.controller->sendCurrentPreset());
    QCOMPARE(rig.connection->transfers[0].name, QStringLiteral("sendCurrentPreset(0x05)"));
}

// The codes are fixed point with 1024 for 1.0, cut towards zero and kept in 14 bits, negatives as
// two's complement. 7.999 * 1024 = 8190.9 gives 8190 = 0x1FFE, and -7.999 gives 0x4000 - 0x1FFE =
// 0x2002. The range ends before 8 on both sides. A code of -1 marks a refusal.
void HubControllerFramesTest::harnbyMatrixCodes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("code");
    QTest::newRow("1.0") << 1.0 << 0x0400;
    QTest::newRow("-1.0") << -1.0 << 0x3C00;
    QTest::newRow("0.5") << 0.5 << 0x0200;
    QTest::newRow("-0.5") << -0.5 << 0x3E00;
    QTest::newRow("0.25") << 0.25 << 0x0100;
    QTest::newRow("7.999") << 7.999 << 0x1FFE;
    QTest::newRow("-7.999") << -7.999 << 0x2002;
    QTest::newRow("-0.001") << -0.001 << 0x3FFF;
    QTest::newRow("0.0009") << 0.0009 << 0;
    QTest::newRow("-0.0") << -0.0 << 0;
    QTest::newRow("8.0") << 8.0 << -1;
    QTest::newRow("-8.0") << -8.0 << -1;
    QTest::newRow("NaN") << std::nan("") << -1;
}

void HubControllerFramesTest::harnbyMatrixCodes()
{
    QFETCH(double, value);
    QFETCH(int, code);
    HarnbyDisplayController controller;
    // A start value that no row expects shows that a refused number leaves the output unwritten.
    unsigned short encoded = 0xABCD;
    QCOMPARE(controller.encodeMatrix(value, encoded), code >= 0);
    QCOMPARE(int(encoded), code >= 0 ? code : 0xABCD);
}

// Covers switching, grid size and scaling data. Sizes are checked before anything is sent, so a
// refused one leaves the connection without a write.
void HubControllerFramesTest::harnbyUniformity()
{
    LogRecorder log;
    Rig<HarnbyDisplayController> rig;
    rig.controller->setCurrentPreset(ColorCalibrator::Calibration1);
    QVERIFY(rig.controller->setUniformity(true));
    QCOMPARE(rig.connection->transfers[0].name, QStringLiteral("setUniformity(0x79, 1)"));
    rig.connection->reply(reply({{4, 2}, {9, 1}}, 10));
    // Starts as true so that the false below must have been written by the call. The reply has a 2
    // at byte 4, and the 1 at byte 9 does not turn it on.
    bool on = true;
    QVERIFY(rig.controller->getUniformity(on));
    QVERIFY(!on);
    QCOMPARE(rig.connection->readSizes(), QList<size_t>{10});
    QVERIFY(rig.controller->uniformitySetGridSize(3, 5));
    // The device grid has a point on each measured cell's centre and on the edges between and
    // around them, 2 * n + 1 per side: 3 becomes 7 and 5 becomes 11.
    QCOMPARE(rig.connection->transfers.back().name, QStringLiteral("uniformitySetGridSize(7, 11)"));
    rig.connection->clear();
    QVERIFY(!rig.controller->uniformitySetGridSize(0, 5));
    QVERIFY(!rig.controller->uniformitySetGridSize(3, 63));
    QCOMPARE(rig.connection->writeCount(), 0);
    QVERIFY(log.contains(QStringLiteral("Bad ROW dimension '0'. Must be in the range 1 to 62.")));
    QVERIFY(log.contains(QStringLiteral("Bad COLUMN dimension '63'. Must be in the range 1 to 62.")));
    QVERIFY(log.contains(QStringLiteral("uniformityGridValidSize() failed.")));
    QVERIFY(rig.controller->uniformityGridValidSize(62, 1));

    // Blocks of 50 values, numbered, each value low byte first.
    rig.controller->setGridRows(3);
    rig.controller->setGridColumns(5);
    // 120 values make blocks of 50, 50 and 20. The length counts bytes, so it is 64 for a full
    // block and 28 for the last; E9 is 0x80 + 5 + 100 and AD is 0x80 + 5 + 40.
    std::vector<unsigned short> values(120, 0x0102);
    QVERIFY(rig.controller->uniformitySetScaling(values));
    const QStringList blocks = rig.connection->writes();
    QCOMPARE(blocks.size(), 3);
    QCOMPARE(blocks[0].left(23), QStringLiteral("6E 51 E9 F1 72 64 00 00"));
    QCOMPARE(blocks[1].left(23), QStringLiteral("6E 51 E9 F1 72 64 00 01"));
    QCOMPARE(blocks[2].left(23), QStringLiteral("6E 51 AD F1 72 28 00 02"));
    // The header is eight bytes, 24 characters with their blanks, so this is the first value:
    // 0x0102 with its low byte in front.
    QCOMPARE(blocks[0].mid(24, 5), QStringLiteral("02 01"));
    rig.connection->clear();
    // A full block with nothing left over must not be followed by an empty one.
    std::vector<unsigned short> fifty(50, 1);
    QVERIFY(rig.controller->uniformitySetScaling(fifty));
    QCOMPARE(rig.connection->writeCount(), 1);
    std::vector<unsigned short> two{0x0123, 0x0456};
    QVERIFY(rig.controller->uniformitySendDataBlock(two.begin(), two.end(), 0));
    QCOMPARE(rig.connection->writes().last(), QStringLiteral("6E 51 89 F1 72 04 00 00 23 01 56 04 41"));
    rig.connection->clear();
    rig.controller->setGridRows(31); // a device grid of 63 rows
    QVERIFY(!rig.controller->uniformitySetScaling(fifty));
    QCOMPARE(rig.connection->writeCount(), 0);
    rig.connection->clear();
    QVERIFY(rig.controller->uniformitySave());
    QCOMPARE(rig.connection->settles, QList<int>{100});
}

// A LUT goes out in two transfers, the steep places first and the data second. The same opcode
// carries both, 0x34 before and 0x30 behind the matrix, and the byte after it tells them apart:
// 0x20 and 0x10 for red, 0x22 and 0x12 for blue.
void HubControllerFramesTest::compressedLuts()
{
    Util::setAppPathOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    Rig<HarnbyDisplayController> rig;
    // All the rise sits between entries 511 and 512, from 0 to 65535, so the steep transfer cannot
    // be empty.
    std::vector<unsigned short> lut(1024);
    for (size_t i = 0; i < lut.size(); ++i)
        lut[i] = i < 512 ? 0 : 65535; // one step the deltas cannot carry
    QVERIFY(rig.controller->sendRedPreLUT(lut));
    QVERIFY(rig.connection->writeCount() >= 2);
    // These references point into the recorded transfers and are dead after the next clear(). The
    // blue checks further down fetch their bytes anew for that reason.
    const std::vector<unsigned char>& steep = rig.connection->transfers.front().bytes;
    const std::vector<unsigned char>& data = rig.connection->transfers.back().bytes;
    QCOMPARE(int(steep[3]), 0xF1);
    QCOMPARE(int(steep[4]), 0x34);
    QCOMPARE(int(steep[5]), 0x20);
    QCOMPARE(int(data[4]), 0x34);
    QCOMPARE(int(data[5]), 0x10);
    rig.connection->clear();
    QVERIFY(rig.controller->sendBluePostLUT(lut));
    QCOMPARE(int(rig.connection->transfers.front().bytes[4]), 0x30);
    QCOMPARE(int(rig.connection->transfers.front().bytes[5]), 0x22);
    QCOMPARE(int(rig.connection->transfers.back().bytes[5]), 0x12);

    // A failed steep transfer keeps the data back.
    rig.connection->clear();
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!rig.controller->sendGreenPreLUT(lut));
    // The data would be useless without the steep places, so the one refused write is also the
    // last.
    QCOMPARE(rig.connection->writeCount(), 1);
    Util::setAppPathOverride(QString());
}

// This controller has its own opcodes and sends to 37. Its colour state is no session:
// initialising sends three commands and leaves the state closed, and closing sends nothing.
void HubControllerFramesTest::mstarCommands()
{
    LogRecorder log;
    Rig<Harnby4kDisplayController> rig;
    ScriptedConnection& connection = *rig.connection;
    QVERIFY(!rig.controller->readCommandsEnabled());
    QVERIFY(rig.controller->sendBrightness(50));
    QVERIFY(rig.controller->sendContrast(75));
    QVERIFY(rig.controller->sendBrightness(0x1234));
    // The checksum starts from 6E although the frame starts with 37: 6E ^ 51 ^ 84 ^ F0 ^ 10 ^ 00 ^
    // 32 = 69. The value goes high byte first, so 0x1234 is 12 34.
    QCOMPARE(connection.writes(), (QStringList{"37 51 84 F0 10 00 32 69", "37 51 84 F0 12 00 4B 12", "37 51 84 F0 10 12 34 7D"}));
    connection.clear();
    // The level is read from bytes 2 and 3, where the hub uses 8 and 9. The 9 at byte 8 is there
    // to catch a read at the wrong place.
    connection.reply(reply({{2, 0x01}, {3, 0x2C}, {8, 9}}, 10));
    unsigned short value = 0;
    QVERIFY(rig.controller->receiveBrightness(value));
    QCOMPARE(value, (unsigned short)300);
    QCOMPARE(connection.writes(), QStringList{"37 51 82 F1 10 5C"});
    QCOMPARE(connection.readSizes(), QList<size_t>{10});
    QCOMPARE(connection.settles, QList<int>{250});
    QCOMPARE(connection.transfers[1].address, (unsigned char)0x37);

    connection.clear();
    QVERIFY(rig.controller->sendInitializeColorState());
    // The first command is an identity matrix with nine codes of two bytes, high byte first, where
    // 1.0 is 04 00. Two short commands follow it, and they are held back when the matrix is
    // refused.
    QCOMPARE(connection.writes(), (QStringList{"37 51 94 F0 18 04 00 00 00 00 00 00 00 04 00 00 00 00 00 00 00 04 00 47",
                                               "37 51 82 F0 36 7B", "37 51 82 F0 35 78"}));
    QVERIFY(!rig.controller->isColorStateOpen());
    connection.clear();
    connection.acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!rig.controller->sendInitializeColorState());
    QCOMPARE(connection.writeCount(), 1);
    QVERIFY(!rig.controller->sendApplyColorState());
    // A refused apply returns at once. Only an accepted one is followed by the wait of 4000.
    QVERIFY(connection.settles.isEmpty());
    connection.acceptWrite = nullptr;
    connection.clear();
    QVERIFY(rig.controller->sendApplyColorState());
    QCOMPARE(connection.writes(), QStringList{"37 51 82 F0 02 4F"});
    QCOMPARE(connection.settles, QList<int>{4000});
    connection.clear();
    QVERIFY(rig.controller->sendCloseColorState());
    QCOMPARE(connection.writeCount(), 0);
    QVERIFY(!rig.controller->sendColorMatrix(std::vector<double>(8, 0.0), {}, {}));
    QVERIFY(log.contains(QStringLiteral("Bad matrix size: expected 9, got 8.")));
    // The offsets may be empty here. They are not part of this controller's frame, and only the
    // matrix size is checked.
    QVERIFY(rig.controller->sendColorMatrix({1, 0, 0, 0, 1, 0, 0, 0, 1}, {}, {}));
    // Both bad elements are logged, so encoding goes through the whole matrix before it is
    // refused. The write count stays at the one from the valid matrix above.
    QVERIFY(!rig.controller->sendColorMatrix({9, 0, 0, 0, 1, 0, 0, 0, -8}, {}, {}));
    QVERIFY(log.contains(QStringLiteral("Error encoding matrix value [0] = 9. Matrix not sent.")));
    QVERIFY(log.contains(QStringLiteral("Error encoding matrix value [8] = -8. Matrix not sent.")));
    QCOMPARE(connection.writeCount(), 1);
}

void HubControllerFramesTest::tarnelFrames()
{
    using Operation = std::function<bool(TarnelDisplayController&)>;
    // These frames have the hub's layout behind another first byte, and their checksums again
    // start from 6E: 6E ^ 51 ^ 82 ^ F0 ^ 56 = 1B. Queries return true whatever the controller
    // answers, since only the bytes sent are compared here.
    const struct {
        const char* name;
        const char* frame;
        Operation operation;
    } cases[] = {
        {"enable controls", "37 51 82 F0 56 1B", [](auto& c) { return c.sendEnableControls(); }},
        {"disable controls", "37 51 82 F0 55 18", [](auto& c) { return c.sendDisableControls(); }},
        {"preset CAL2", "37 51 83 F0 22 02 6C",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration2); return c.sendCurrentPreset(); }},
        {"preset CAL1", "37 51 83 F0 22 01 6F",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); return c.sendCurrentPreset(); }},
        {"initialise colour state", "37 51 83 F0 60 00 2C", [](auto& c) { return c.sendInitializeColorState(); }},
        {"apply colour state", "37 51 83 F0 60 FF D3", [](auto& c) { return c.sendApplyColorState(); }},
        {"close colour state", "37 51 82 F0 66 2B", [](auto& c) { return c.sendCloseColorState(); }},
        {"firmware request", "37 51 82 F1 00 4C", [](auto& c) { unsigned char a, b; c.firmwareVersion(a, b); return true; }},
        {"brightness request", "37 51 82 F1 10 5C", [](auto& c) { unsigned short v; c.receiveMccsBrightness(v); return true; }},
        {"contrast request", "37 51 82 F1 12 5E", [](auto& c) { unsigned short v; c.receiveMccsContrast(v); return true; }},
        {"ready query", "37 51 82 F1 50 1C", [](auto& c) { c.isReadyToReceive(); return true; }},
        {"identity matrix", "37 51 95 F0 20 12 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 68",
         [](auto& c) { return c.sendColorMatrix({1, 0, 0, 0, 1, 0, 0, 0, 1}, {}, {}); }},
        {"uniformity on CAL1", "37 51 83 F0 79 01 34",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); return c.setUniformity(true); }},
        {"uniformity off CAL2", "37 51 83 F0 7A 00 36",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration2); return c.setUniformity(false); }},
        {"uniformity state CAL1", "37 51 82 F1 79 35",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); bool on; c.getUniformity(on); return true; }},
        {"uniformity save", "37 51 82 F0 73 3E", [](auto& c) { return c.uniformitySave(); }},
        {"calibration time CAL1", "37 51 88 F0 40 01 05 03 15 09 07 1B",
         [](auto& c) { c.setCurrentPreset(ColorCalibrator::Calibration1); return c.setCalibrationDateAndTime(); }},
        {"calibration time request CAL2", "37 51 83 F1 40 02 0F 00 00 00 00 00",
         [](auto& c) { QDateTime t; c.getCalibrationDateAndTime(&t, ColorCalibrator::Calibration2); return true; }},
    };
    CalibrationClock::setCurrentDateTime(QDateTime(QDate(2021, 3, 5), QTime(9, 7)));
    for (const auto& frameCase : cases) {
        Rig<TarnelDisplayController> rig;
        // The polled writes find the scaler ready.
        rig.connection->reply(reply({{7, 1}, {9, 1}}, 12));
        QVERIFY2(frameCase.operation(*rig.controller), frameCase.name);
        QStringList writes = rig.connection->writes();
        // Some commands ask for readiness first, and how often is not what this test is about, so
        // those queries are dropped. In the ready query's own row that can empty the list, and the
        // default in the comparison then stands for it.
        writes.removeAll(QStringLiteral("37 51 82 F1 50 1C"));
        const QString expected = QString::fromLatin1(frameCase.frame);
        QCOMPARE(writes.value(0, QStringLiteral("37 51 82 F1 50 1C")), expected);
    }
    CalibrationClock::setCurrentDateTime(QDateTime());
    Rig<TarnelDisplayController> rig;
    // Nothing has to be switched on this controller: the call succeeds without a write.
    QVERIFY(rig.controller->sendSwitchBusToMaster());
    QCOMPARE(rig.connection->writeCount(), 0);
    QVERIFY(!rig.controller->isFirmwareVersionSupported());
    rig.controller->setFirmwareVersionSupported(true);
    QVERIFY(rig.controller->isFirmwareVersionSupported());
    LogRecorder log;
    QCOMPARE(int(rig.controller->getPresetCode(ColorCalibrator::Calibration1)), 1);
    QCOMPARE(int(rig.controller->getPresetCode(ColorCalibrator::Calibration3)), 3);
    // An unknown preset falls back to 1 here, where the Harnby controller falls back to 5.
    QCOMPARE(int(rig.controller->getPresetCode(ColorCalibrator::eDisplayPreset(4))), 1);
    QVERIFY(log.contains(QStringLiteral("Unknown display preset code 4. Using 1.")));
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(!rig.controller->sendApplyColorState());
    // Even a refused apply is followed by the wait of 4000, and there is no retry. The hub waits
    // 100 and tries again.
    QCOMPARE(rig.connection->settles, QList<int>{4000});
}

// The rows agree with this: multiply by 2048, round down, keep the low 11 bits, shift left by 5,
// and set bit 0 for negatives. 0.1 gives 204 = 0xCC and 0x1980; -0.1 gives -205, whose low bits
// are 0x733, and 0xE661. Larger numbers wrap because only 11 bits are kept: 1.5 gives 3072 and the
// same code as 0.5.
void HubControllerFramesTest::tarnelMatrixCodes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("code");
    QTest::newRow("0.5") << 0.5 << 0x8000;
    QTest::newRow("-0.5") << -0.5 << 0x8001;
    QTest::newRow("-0.25") << -0.25 << 0xC001;
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("-0.0") << -0.0 << 0;
    QTest::newRow("0.9995") << 0.9995 << 0xFFC0;
    QTest::newRow("-0.9995") << -0.9995 << 0x0021;
    QTest::newRow("0.1") << 0.1 << 0x1980;
    QTest::newRow("-0.1") << -0.1 << 0xE661;
    QTest::newRow("1.5 wraps") << 1.5 << 0x8000;
    QTest::newRow("-1.5 wraps") << -1.5 << 0x8001;
    QTest::newRow("-1 wraps") << -1.0 << 0x0001;
    QTest::newRow("huge wraps") << 1e12 << 0x0000;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << -1;
    QTest::newRow("NaN") << std::nan("") << -1;
}

void HubControllerFramesTest::tarnelMatrixCodes()
{
    QFETCH(double, value);
    QFETCH(int, code);
    TarnelHubDisplayController controller;
    // As in harnbyMatrixCodes, the odd start value must survive a refusal. Here only infinity and
    // NaN are refused, and range is no reason.
    unsigned short encoded = 0xABCD;
    QCOMPARE(controller.encodeMatrix(value, encoded), code >= 0);
    QCOMPARE(int(encoded), code >= 0 ? code : 0xABCD);
}

// A matrix is checked and encoded in full before the frame goes out, so one bad element means no
// write at all.
void HubControllerFramesTest::matrixRefusals()
{
    LogRecorder log;
    Rig<TarnelHubDisplayController> rig;
    QVERIFY(!rig.controller->sendColorMatrix(std::vector<double>(8, 0.5), {}, {}));
    QVERIFY(log.contains(QStringLiteral("Bad matrix size: expected 9, got 8.")));
    QVERIFY(!rig.controller->sendColorMatrix({1, 0, std::nan(""), 0, 1, 0, 0, 0, 1}, {}, {}));
    QVERIFY(log.contains(QStringLiteral("Error encoding matrix value [2] = nan. Matrix not sent.")));
    QCOMPARE(rig.connection->writeCount(), 0);
    // Diagonals and off-diagonals at the limits; a diagonal of 0 wraps as the scaler's format does.
    QVERIFY(rig.controller->sendColorMatrix({1.9995, 0.9995, -0.9995, 0, 1, 0, 0, 0, 0}, {}, {}));
    // Six header bytes come first, then two bytes per element with the low one in front. Element n
    // is therefore at 6 + 2 * n, and the last, element 8, is at 22.
    const std::vector<unsigned char>& frame = rig.connection->transfers[0].bytes;
    QCOMPARE(int(frame[6] | frame[7] << 8), 0xFFC0);
    QCOMPARE(int(frame[8] | frame[9] << 8), 0xFFC0);
    QCOMPARE(int(frame[10] | frame[11] << 8), 0x0021);
    QCOMPARE(int(frame[22] | frame[23] << 8), 0x0001);
    Rig<HarnbyDisplayController> harnby;
    // The Harnby frame carries the offsets, so their sizes are checked and each must hold three
    // values. The hub accepts empty ones above.
    QVERIFY(!harnby.controller->sendColorMatrix(std::vector<double>(9, 0.0), {0, 0}, {0, 0, 0}));
    QVERIFY(log.contains(QStringLiteral("Bad input offset size: expected 3, got 2.")));
    QVERIFY(!harnby.controller->sendColorMatrix({9.5, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, {0, 0, 0}));
    QVERIFY(log.contains(QStringLiteral("Matrix value 9.5 out-of-range.")));
    QVERIFY(log.contains(QStringLiteral("Error encoding matrix value [0] = 9.5. Matrix not sent.")));
    QVERIFY(!harnby.controller->sendColorMatrix(std::vector<double>(9, 0.0), {0, 0, 0}, {0, 0, 9}));
    QVERIFY(log.contains(QStringLiteral("Error encoding output offset [2] = 9. Matrix not sent.")));
    QCOMPARE(harnby.connection->writeCount(), 0);
}

void HubControllerFramesTest::readyAndStatusQueries()
{
    LogRecorder log;
    Rig<TarnelDisplayController> rig;
    // The readiness query of this controller looks at byte 7, while the status query below looks
    // at byte 9 and takes the status from byte 5. The replies set one of the two against the other
    // to tell them apart.
    rig.connection->reply(reply({{7, 1}, {9, 0}}, 12));
    QVERIFY(rig.controller->isReadyToReceive());
    QCOMPARE(rig.connection->readSizes(), QList<size_t>{12});
    unsigned char status = 0;
    rig.connection->reply(reply({{5, 0x5A}, {9, 1}}, 12));
    QVERIFY(rig.controller->sendGetReadyToReceiveStatus(status));
    QCOMPARE(int(status), 0x5A);
    rig.connection->reply(reply({{5, 0x5A}, {9, 0}, {7, 1}}, 12));
    QVERIFY(!rig.controller->sendGetReadyToReceiveStatus(status));
    QVERIFY(log.contains(QStringLiteral("Tarnel sendGetReadyToReceiveStatus: not ready yet.")));
    rig.connection->reply(reply({{5, 0x5A}, {9, 1}}, 12));
    QVERIFY(rig.controller->verifyGammaDataChecksum(0x5A));
    // The checksum comes back as the status byte, so verifying is a status query and a comparison.
    // In the logged text the received value is padded to two places with a blank, hence "0x 5".
    rig.connection->reply(reply({{5, 0x05}, {9, 1}}, 12));
    QVERIFY(!rig.controller->verifyGammaDataChecksum(0x5A));
    QVERIFY(log.contains(QStringLiteral("Tarnel Gamma checksum failure: expected 0x5a, received 0x 5.")));
}

// Checks the packed table as bytes and then the upload that carries it. The 197 bytes go as 100
// and 97.
void HubControllerFramesTest::preLutImage()
{
    const std::vector<unsigned char> image = TarnelDisplayController::preLutImage(rampLut());
    QCOMPARE(image.size(), size_t(197));
    QCOMPARE(hexText(std::vector<unsigned char>(image.begin(), image.begin() + 12)),
             QStringLiteral("00 02 00 40 06 00 80 0A 00 C0 0E 00"));
    QCOMPARE(hexText(std::vector<unsigned char>(image.end() - 8, image.end())), QStringLiteral("FC 0F E0 FF C0 00 07 1F"));

    Rig<TarnelHubDisplayController> rig;
    QVERIFY(rig.controller->sendRedPreLUT(rampLut()));
    QCOMPARE(rig.connection->writeCount(), 2);
    const auto& first = rig.connection->transfers[0].bytes;
    const auto& second = rig.connection->transfers[1].bytes;
    // In these headers the two bytes after the length are the offset in the image, low byte first,
    // where the Harnby packets have a number. The second starts at 64 00, which is 100, and E7 is
    // 0x80 + 6 + 97.
    QCOMPARE(hexText(std::vector<unsigned char>(first.begin() + 2, first.begin() + 9)), QStringLiteral("EA F0 34 10 64 00 00"));
    QCOMPARE(first.size(), size_t(110));
    QCOMPARE(hexText(std::vector<unsigned char>(second.begin() + 2, second.begin() + 9)), QStringLiteral("E7 F0 34 10 61 64 00"));
    QCOMPARE(second.size(), size_t(107));
    rig.connection->clear();
    // Green and blue succeed without sending anything. Only the red call uploads the table on this
    // controller.
    QVERIFY(rig.controller->sendGreenPreLUT(rampLut()) && rig.controller->sendBluePreLUT(rampLut()));
    QCOMPARE(rig.connection->writeCount(), 0);

    std::vector<unsigned short> values(4, 0);
    // Fills the given count with evenly spaced values, both ends included and fractions cut off:
    // from 100 to 200 in three steps of 33.3 gives 100, 133, 166, 200. A count of 0 touches
    // nothing.
    QVERIFY(rig.controller->interpolateLUTValue(4, 100, 200, values));
    QCOMPARE(values, (std::vector<unsigned short>{100, 133, 166, 200}));
    std::vector<unsigned short> untouched{9};
    QVERIFY(rig.controller->interpolateLUTValue(0, 1, 2, untouched));
    QCOMPARE(untouched, std::vector<unsigned short>{9});
}

// The table behind the matrix is larger, 2182 bytes, and here blue is sent as well as red, with
// its own channel byte.
void HubControllerFramesTest::postLutImage()
{
    const std::vector<unsigned char> image = TarnelDisplayController::postLutImage(rampLut());
    QCOMPARE(image.size(), size_t(2182));
    QCOMPARE(hexText(std::vector<unsigned char>(image.begin() + 44, image.begin() + 68)),
             QStringLiteral("00 00 00 01 00 02 00 04 00 05 00 07 00 08 00 0A 00 0B 00 0D 00 0E 00 10"));
    QCOMPARE(hexText(std::vector<unsigned char>(image.end() - 8, image.end())), QStringLiteral("3F D0 3F E0 3F F0 3F F0"));
    // Values are stored in 14 bits, high byte first. 512 is ramp entry 8 and becomes 128; the
    // ramp's last entry, 65472, becomes 16368 = 0x3FF0, which ends the image.
    QCOMPARE(int(image[148] << 8 | image[149]), 512 >> 2);

    Rig<TarnelHubDisplayController> rig;
    QVERIFY(rig.controller->sendRedPostLUT(rampLut()));
    // 21 full commands carry 2100 bytes and the 22nd the remaining 82. Its header says so: length
    // 52 and offset 34 08, low byte first, which is 0x0834 = 2100.
    QCOMPARE(rig.connection->writeCount(), 22);
    const auto& last = rig.connection->transfers.back().bytes;
    QCOMPARE(hexText(std::vector<unsigned char>(last.begin() + 2, last.begin() + 9)), QStringLiteral("D8 F0 30 10 52 34 08"));
    QCOMPARE(rig.connection->transfers.back().name, QStringLiteral("PostLUTs"));
    rig.connection->clear();
    QVERIFY(rig.controller->sendBluePostLUT(rampLut()));
    QCOMPARE(int(rig.connection->transfers[0].bytes[5]), 0x12);
    std::vector<unsigned char> three{1, 2, 3};
    unsigned char status = 0;
    rig.connection->clear();
    // A command built by hand: nine bytes in front, three of data and the checksum make 13. The
    // length byte counts the data and the six command bytes before it.
    QVERIFY(rig.controller->sendGammaCommand(0x30, 0x11, 0, three, QStringLiteral("x"), 3, status));
    QCOMPARE(rig.connection->transfers[0].bytes.size(), size_t(13));
    QCOMPARE(int(rig.connection->transfers[0].bytes[2]), 0x80 + 9);
}

// An upload goes on after a refused command and still returns true, even when all of them are
// refused. The result therefore says nothing about delivery.
void HubControllerFramesTest::lutUploadFailures()
{
    Rig<TarnelHubDisplayController> rig;
    rig.connection->acceptWrite = [](int number, const std::vector<unsigned char>&) { return number != 1; };
    QVERIFY(rig.controller->sendRedPreLUT(rampLut()));
    QCOMPARE(rig.connection->writeCount(), 2);
    const auto& second = rig.connection->transfers[1].bytes;
    QCOMPARE(int(second[6]), 97);
    // After an accepted first command this offset would be 100. The refused one did not move it
    // on, so the 97 bytes go out with offset 0.
    QCOMPARE(int(second[7]), 0);
    rig.connection->clear();
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    QVERIFY(rig.controller->sendRedPreLUT(rampLut()));
    QVERIFY(rig.controller->sendGreenPostLUT(rampLut()));

    // A canceled run stops an upload at the next command.
    rig.connection->clear();
    // The controller's own thread object carries the cancel flag, and sendGammaCommand looks at it
    // before it writes. The exception leaves sendRedPostLUT before any command is out.
    rig.controller->calibrationThread().cancel(34);
    QString text;
    // Caught by hand because the message is compared too. Without an exception the text stays
    // empty and the comparison fails.
    try {
        rig.controller->sendRedPostLUT(rampLut());
    } catch (const CalException& e) {
        text = e.message();
    }
    QCOMPARE(text, QStringLiteral("Canceled in sendGammaCommand()."));
    QCOMPARE(rig.connection->writeCount(), 0);
}

void HubControllerFramesTest::lutSizesRefused()
{
    LogRecorder log;
    Rig<TarnelHubDisplayController> rig;
    // One too few, one too many and none. A wrong size is logged and skipped, yet the call returns
    // true, so only the log tells a caller.
    for (size_t size : {size_t(1023), size_t(1025), size_t(0)}) {
        std::vector<unsigned short> lut(size, 100);
        QVERIFY(rig.controller->sendRedPreLUT(lut));
        QVERIFY(rig.controller->sendRedPostLUT(lut));
    }
    QCOMPARE(rig.connection->writeCount(), 0);
    QVERIFY(log.contains(QStringLiteral("PreLUTs: a LUT of 1023 entries was refused (1024 expected); nothing sent.")));
    QVERIFY(log.contains(QStringLiteral("PostLUTs: a LUT of 1025 entries was refused (1024 expected); nothing sent.")));
}

// The reply holds day, month, year from 2000, hour and minute at bytes 6 to 10, the order in which
// the time is sent. 21 is read as 2021.
void HubControllerFramesTest::calibrationTime()
{
    Rig<TarnelHubDisplayController> rig;
    rig.connection->reply(reply({{6, 5}, {7, 3}, {8, 21}, {9, 9}, {10, 7}}, 13));
    QDateTime time;
    QVERIFY(rig.controller->getCalibrationDateAndTime(&time, ColorCalibrator::Calibration2));
    QCOMPARE(time, QDateTime(QDate(2021, 3, 5), QTime(9, 7)));
    QCOMPARE(rig.connection->writes(), QStringList{"6E 51 83 F1 40 02 0F 00 00 00 00 00"});
    QCOMPARE(rig.connection->readSizes(), QList<size_t>{13});
    // Day 0 of month 13 is no date. The call fails and clears the caller's time, which still held
    // the earlier result.
    rig.connection->reply(reply({{6, 0}, {7, 13}}, 13));
    QVERIFY(!rig.controller->getCalibrationDateAndTime(&time, ColorCalibrator::Calibration1));
    QVERIFY(time.isNull());
    // A failed request is still followed by the read.
    rig.connection->clear();
    rig.connection->acceptWrite = [](int, const std::vector<unsigned char>&) { return false; };
    rig.connection->reply(reply({{6, 1}, {7, 1}, {8, 22}, {9, 0}, {10, 0}}, 13));
    // The request is refused, but the result comes from the read alone: the scripted reply is
    // decoded as 1 January 2022.
    QVERIFY(rig.controller->getCalibrationDateAndTime(&time, ColorCalibrator::Calibration1));
    QCOMPARE(time.date(), QDate(2022, 1, 1));
    rig.connection->failReads = true;
    QVERIFY(!rig.controller->getCalibrationDateAndTime(&time, ColorCalibrator::Calibration1));
}

// Packs three values per grid point into five bytes and gives them back as words, low byte first.
// The vector is converted in place, so its size changes.
void HubControllerFramesTest::uniformityPacking()
{
    TarnelHubDisplayController controller;
    controller.sendAllUniformityValues(true);
    controller.setUniGridSize(1, 3);
    std::vector<unsigned short> values{8191, 8191, 8191, 0, 0, 0, 4000, 6000, 2000};
    QVERIFY(controller.uniformityScaleValues(values));
    // The codes agree with 4095 less half the value, 12 bits each: 8191 gives 0 and 0 gives FFF.
    // The third point gives 82F, 447 and C17, packed as 08 2F 4C 47 17 with the top digits of
    // green and blue sharing a byte. Three points fill 15 bytes, and zeros make them up to ten
    // words.
    QCOMPARE(values, (std::vector<unsigned short>{0x0000, 0x0000, 0x0F00, 0xFFFF, 0xFFFF, 0x2F08, 0x474C, 0x0017, 0x0000,
                                                 0x0000}));
    LogRecorder log;
    // A 1 x 3 grid needs nine values. With eight the call fails and leaves the vector as it was.
    std::vector<unsigned short> wrong(8, 1);
    QVERIFY(!controller.uniformityScaleValues(wrong));
    QVERIFY(log.contains(QStringLiteral("Failed to load uniformity values.")));
    QCOMPARE(wrong.size(), size_t(8));

    std::vector<unsigned char> header(8, 0);
    TarnelDisplayController tarnel;
    // Writes into the eight bytes already there, so the header must have that size beforehand. E9
    // is 0x80 plus 5 + 100, and the last byte is the block number.
    QVERIFY(tarnel.uniformityAddDataCommand(header, 100, 3));
    QCOMPARE(hexText(header), QStringLiteral("37 51 E9 F0 72 64 00 03"));
    unsigned long rows = 1;
    unsigned long columns = 1;
    tarnel.sendAllUniformityValues(true);
    // All values were asked for, but this controller was given no model grid. The call fails and
    // sets the row count to 0, so the 1 put in before is gone.
    QVERIFY(!tarnel.uniformityDeviceGridSize(rows, columns));
    QCOMPARE(rows, 0ul);
}

// With all values sent, the model's 18 x 32 is the device grid, while 5 x 5 stays the grid of
// measured cells. The two are kept side by side.
void HubControllerFramesTest::uniformityBlocks()
{
    Rig<TarnelHubDisplayController> rig;
    TarnelHubDisplayController& hub = *rig.controller;
    hub.sendAllUniformityValues(true);
    hub.setUniGridSize(18, 32);
    QVERIFY(hub.uniformitySetGridSize(5, 5));
    unsigned long rows = 0;
    unsigned long columns = 0;
    QVERIFY(hub.uniformityDeviceGridSize(rows, columns));
    QCOMPARE(rows, 18ul);
    QCOMPARE(columns, 32ul);
    QCOMPARE(hub.gridRows(), 5ul);
    rig.connection->clear();
    std::vector<unsigned short> values(18 * 32 * 3, 4095);
    QVERIFY(hub.uniformitySetScaling(values));
    // 576 points, five bytes each, in words of 50 per block.
    QCOMPARE(rig.connection->writeCount(), 29);
    QCOMPARE(int(rig.connection->transfers[0].bytes[2]), 0xE9);
    QCOMPARE(int(rig.connection->transfers[0].bytes[3]), 0xF0);
    QCOMPARE(int(rig.connection->transfers.back().bytes[7]), 28);
    LogRecorder log;
    rig.connection->clear();
    // 100 values do not fill 576 points of three. Packing comes before sending, so its failure
    // leaves no write behind.
    std::vector<unsigned short> misfit(100, 1);
    QVERIFY(!hub.uniformitySetScaling(misfit));
    QCOMPARE(rig.connection->writeCount(), 0);
    QVERIFY(log.contains(QStringLiteral("Failed to load uniformity values.")));
    QVERIFY(!hub.uniformitySetGridSize(63, 5));
    QVERIFY(!hub.uniformitySetGridSize(0, 5));
    QCOMPARE(rig.connection->writeCount(), 0);
    QVERIFY(log.contains(QStringLiteral("uniformityGridValidSize() failed.")));
}

// The calls have an order: a calibration run provides the unified object, then come the primaries,
// then the grid cells, then the computation. Each step taken too early is refused with a message
// of its own.
void HubControllerFramesTest::uniformityEngineGuards()
{
    LogRecorder log;
    TarnelHubDisplayController hub;
    std::vector<unsigned short> values;
    QVERIFY(!hub.uniformityComputeScaling(values));
    QVERIFY(log.contains(QStringLiteral("Primary measurements for uniformity have not been set.")));
    QVERIFY(values.empty());
    QVector<_QuvColor*> targets;
    QVector<_QuvColor*> measured(1, nullptr);
    // The list sizes are compared before the engine object is looked at, so this fails for the
    // sizes although no object is set either. With equal sizes the next call gets as far as the
    // missing object.
    QVERIFY(!hub.uniformitySetPrimaryMeasurements(targets, measured));
    QVERIFY(log.contains(QStringLiteral("Target size (0) does not match measurement size (1).")));
    QVERIFY(!hub.uniformitySetGridMeasurements(0, 0, targets, measured));
    targets.append(nullptr);
    QVERIFY(!hub.uniformitySetPrimaryMeasurements(targets, measured));
    QVERIFY(log.contains(QStringLiteral("Uniformity needs a calibration run first.")));
    QVERIFY(!hub.setUniformityWhitePoint());
    QVERIFY(log.contains(QStringLiteral("Uniformity colorspace has not been set.")));
    BaseController base;
    unsigned long rows = 0;
    unsigned long columns = 0;
    QVERIFY(!base.uniformityDeviceGridSize(rows, columns));
    QVERIFY(log.contains(QStringLiteral("Uniformity grid size has not been set.")));
    QVERIFY(base.uniformitySetGridSize(5, 5));
    QVERIFY(base.uniformityDeviceGridSize(rows, columns));
    QCOMPARE(rows, 11ul);
    // The position is the index over the last index. Row 5 of 11 is cell 2 of 5 on the device
    // grid, and 5 / 10 = 0.5, the middle of the screen.
    QCOMPARE(base.deviceRowPosition(2 * 2 + 1), 0.5f);
    QCOMPARE(base.uniformityValueRange(), 8191);
    QVERIFY(!base.uniformitySetScaling(values) && !base.uniformitySave());
}

// Goes through the whole sequence with the real engine: grid size, primaries, all 25 cells, then
// the factors for 576 points. Later it breaks single cells to see how refusals are reported.
void HubControllerFramesTest::uniformityEngineCalls()
{
    // A panel whose cells lose up to 12 % towards the corners, measured through a real unified object.
    QuvDisplayUnifiedObjectRef unified = newUnifiedObject();
    QVERIFY(unified);
    LogRecorder log;
    CategoryRecorder files;
    TarnelHubDisplayController hub;
    SyntheticPanel panel;
    hub.setUnifiedObject(unified);
    hub.setUniformityBrightness(70);
    hub.setUniGridSize(18, 32);
    QVERIFY(hub.uniformitySetGridSize(5, 5) == false); // no connection: the command fails, the grid is kept
    QCOMPARE(hub.gridRows(), 5ul);
    QVERIFY(panel.measurePrimaries(hub));
    QCOMPARE(files.lines[Logger::LOG_UNIFORMITY].filter(QStringLiteral("primary: [")).size(), 4);
    std::vector<unsigned short> values;
    // The primaries alone are not enough: the computation refuses to run until the grid cells are
    // in.
    QVERIFY(!hub.uniformityComputeScaling(values));
    QVERIFY(log.contains(QStringLiteral("Grid measurements for uniformity have not been set.")));
    for (unsigned long row = 0; row < 5; ++row) {
        for (unsigned long column = 0; column < 5; ++column) {
            // The squared distance from the centre cell, scaled to 1 in the corners: row 0, column
            // 0 gives (1 + 1) / 2 = 1, and row 2, column 2 gives 0. Dividing by 2.0 keeps the odd
            // rows from being cut to whole numbers.
            const double reach = (std::pow(row / 2.0 - 1.0, 2) + std::pow(column / 2.0 - 1.0, 2)) / 2.0;
            QVERIFY(panel.measureCell(hub, row, column, panel.xyz(1 - 0.12 * reach, 1 - 0.10 * reach, 1 - 0.11 * reach)));
        }
    }
    QVERIFY(files.lines[Logger::LOG_UNIFORMITY].contains(QStringLiteral("GridRowPosition: 0.5, GridColumnPosition: 0.5\n")));
    const int before = files.lines[Logger::LOG_UNIFORMITY].size();
    QVERIFY(hub.uniformityComputeScaling(values));
    QCOMPARE(values.size(), size_t(1728));
    // The darkest corner keeps full drive, the centre is reduced to it, nothing above the range.
    QCOMPARE(int(values[0]), 8191);
    // Values lie row by row with three per point, so row 9, column 16 of the 18 x 32 grid starts
    // at (9 * 32 + 16) * 3 = 912.
    const size_t centre = size_t((9 * 32 + 16) * 3);
    // The corner keeps 88 % of its red, so the centre should come down to about 0.88 * 8191 =
    // 7208. The bounds are 6962 and 7536, wide enough for the engine's interpolation.
    QVERIFY2(values[centre] < 8191 * 0.92 && values[centre] > 8191 * 0.85, qPrintable(QString::number(values[centre])));
    QVERIFY(*std::max_element(values.begin(), values.end()) <= 8191);
    // One line per location, each one group longer than the last.
    const QStringList lines = files.lines[Logger::LOG_UNIFORMITY].mid(before);
    QCOMPARE(lines.first(), QStringLiteral("Uniformity scaling factors:"));
    // A heading and 18 * 32 lines. The text is built up without being cleared between points, so
    // the last line repeats all before it and holds 576 groups.
    QCOMPARE(lines.size(), 1 + 576);
    QCOMPARE(lines[1].count(QLatin1Char('(')), 1);
    QCOMPARE(lines[576].count(QLatin1Char('(')), 576);
    QVERIFY(lines[576].startsWith(lines[575]));

    // A cell outside the grid and a measured colour that is no number: the engine's refusals, reported.
    QVERIFY(!panel.measureCell(hub, 7, 0, panel.xyz(1, 1, 1)));
    QVERIFY(log.contains(QStringLiteral("QuvDisplayUnifiedObjectSetSecondaryPatches failed, err = 48.")));
    QVERIFY(!panel.measureCell(hub, 1, 1, {std::nan(""), 1, 1}));
    // The 25 good cells no longer count after the refusals. A new computation needs accepted grid
    // measurements again.
    QVERIFY(!hub.uniformityComputeScaling(values));
    QVERIFY(log.contains(QStringLiteral("Grid measurements for uniformity have not been set.")));
    // The controller lets go of the object before the test releases it, so it is not left with a
    // pointer to freed memory.
    hub.setUnifiedObject(nullptr);
    QuvDisplayUnifiedObjectRefRelease(unified);
}

void HubControllerFramesTest::uniformityFactorCodes()
{
    // Factors the engine answers, scripted: the controller's codes and the release through the first colour.
    QuvDisplayUnifiedObjectRef unified = newUnifiedObject();
    QVERIFY(unified);
    LogRecorder log;
    TarnelHubDisplayController hub;
    SyntheticPanel panel;
    hub.setUnifiedObject(unified);
    // Four device points need four sets of factors, which is why the script below has four
    // triples. The measuring grid is a single cell.
    hub.setUniGridSize(2, 2);
    hub.uniformitySetGridSize(1, 1);
    // The engine refuses a reference without red, green and blue: reported with its status.
    CVAL::RgbColorValue white(QColor(255, 255, 255));
    CVAL::XYZColorValue measured({95, 100, 108});
    QVector<_QuvColor*> targets{white};
    QVector<_QuvColor*> measurements{measured};
    QVERIFY(!hub.uniformitySetPrimaryMeasurements(targets, measurements));
    QVERIFY(log.contains(QStringLiteral("QuvDisplayUnifiedObjectSetPrimaryTarget failed, err = 79.")));
    QVERIFY(panel.measurePrimaries(hub));
    QVERIFY(panel.measureCell(hub, 0, 0, panel.xyz(1, 1, 1)));
    // A factor becomes factor * 8191 with the fraction cut off and the range as its upper limit:
    // 0.5 gives 4095, 0.99995 gives 8190, 0.25 gives 2047 and 0.75 gives 6143. 1.2 would be 9829
    // and is held at 8191.
    scriptedUniformity.factors = {{0.5, 1.0, 0.99995}, {1.2, 0.0, 0.25}, {1, 1, 1}, {0.75, 0.5, 1}};
    // Switched on only after the measurements, so the engine has really taken them and just the
    // computation is scripted. The factors must be in place by then.
    scriptedUniformity.active = true;
    std::vector<unsigned short> values;
    QVERIFY(hub.uniformityComputeScaling(values));
    QCOMPARE(scriptedUniformity.calls, 1);
    const std::vector<unsigned short> expected{4095, 8191, 8190, 8191, 0, 2047, 8191, 8191, 8191, 6143, 4095, 8191};
    QCOMPARE(values, expected);
    // Shows that the controller gave the list back. The replaced release saw the first colour and
    // freed all four with it.
    QVERIFY(scriptedUniformity.released != nullptr);
    QVERIFY(scriptedUniformity.handedOut.empty());
    scriptedUniformity.failWith = KZR_BAD_VALUE;
    values.clear();
    QVERIFY(!hub.uniformityComputeScaling(values));
    QVERIFY(log.contains(QStringLiteral(
        "QuvDisplayUnifiedObjectComputeCalibrationAndGetScalingValuesAndBrightness failed. err = 46.")));
    QVERIFY(values.empty());
    // A fresh value turns the script off and drops its pointers, so the tests that follow reach
    // the real engine again.
    scriptedUniformity = {};
    hub.setUnifiedObject(nullptr);
    QuvDisplayUnifiedObjectRefRelease(unified);
}

void HubControllerFramesTest::uniformityWhiteHandOver()
{
    // What reaches the uniformity object for each kind of white.
    LogRecorder log;
    CategoryRecorder files;
    TarnelHubDisplayController hub;
    // The colour space has to come first: setUniformityWhitePoint refuses to work without one, as
    // uniformityEngineGuards shows.
    QVERIFY(hub.stateSetColorSpace(ColorCalibrator::sRGB));
    QVERIFY(hub.setWhitePointNative());
    // Cleared before each hand-over, so calls that the setters themselves may cause do not count.
    whiteCalls.clear();
    QVERIFY(hub.setUniformityWhitePoint());
    // A native white is handed over as a type alone. The other kinds give the chromaticity first
    // and then type 1.
    QCOMPARE(whiteCalls, QStringList{QStringLiteral("type 0")});
    QVERIFY(files.lines[Logger::LOG_UNIFORMITY].contains(QStringLiteral("\nWhitepoint = NATIVE")));
    QVERIFY(hub.setWhitePoint(0.3457, 0.3585));
    whiteCalls.clear();
    QVERIFY(hub.setUniformityWhitePoint());
    QCOMPARE(whiteCalls, (QStringList{QStringLiteral("xy 0.3457 0.3585"), QStringLiteral("type 1")}));
    // A recorded illuminant is handed over even after a later chromaticity.
    QVERIFY(hub.setWhitePointIlluminant(ColorCalibrator::D65));
    QVERIFY(hub.setWhitePoint(0.3457, 0.3585));
    whiteCalls.clear();
    QVERIFY(hub.setUniformityWhitePoint());
    QCOMPARE(whiteCalls, (QStringList{QStringLiteral("standard 3"), QStringLiteral("type 1")}));
    QVERIFY(files.lines[Logger::LOG_UNIFORMITY].contains(QStringLiteral("\nWhitepoint = CUSTOM")));
    // An engine refusal ends the hand-over with its status.
    whiteFailure = KZR_BAD_VALUE;
    // The illuminant is still recorded, so the scripted failure comes from the standard call, and
    // it is reported under the general name of the chromaticity function.
    QVERIFY(!hub.setUniformityWhitePoint());
    QVERIFY(log.contains(QStringLiteral("QuvDisplayUniformityObjectSetWhiteChromaticity failed. err = 46.")));
    // This is a global that the replaced functions read, so it must be 0 again for whatever runs
    // afterwards.
    whiteFailure = 0;
}

PALIMOR_TEST_GUILESS_MAIN(HubControllerFramesTest)
#include "tst_HubControllerFrames.moc"
