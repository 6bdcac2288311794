// Fault injection: rules make the simulated instruments answer with an error,
// late, never, unplug at a chosen moment, or spoil what they report.

#include "DeviceProbe.h"
#include "TestEnvironment.h"

#include "QuorvaneDevice/Simulator.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

using quvsim::World;

namespace {

// Feeds JSON rules to the simulated world and checks what a client then sees of them. The "when"
// part of a rule picks a command or a time, the "then" part says what happens. Tests that need an
// instrument plug it through a DeviceProbe, add the rule, send commands and read the responses and
// events the probe has gathered. World is one instance for the whole program, so init() puts it
// back to a known state before each test; a test that needs real delays sets its own time scale
// after that.
QJsonObject json(const char* text)
{
    // Text that does not parse gives an empty object and no error, so a typing mistake in a rule
    // is not reported here.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Returns the rule's id, or a negative number after printing the reason. Callers check it with
// QVERIFY, because after a refusal the instruments would simply behave normally and the test would
// fail somewhere less telling.
int addRule(const char* rule)
{
    QString error;
    const int id = World::instance().addRule(json(rule), &error);
    if (id < 0)
        qWarning("rule refused: %s", qPrintable(error));
    return id;
}


}

class tst_FaultInjection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void errorCodeOnTheNthCommand();
    void errorCodeOnEveryOtherCommand();
    void delayedResponse();
    void droppedResponseTimesOut();
    void unplugWhileIntegrating();
    void unplugAnswersPendingWithCodeOne();
    void emptyMeasurementSet();
    void spoiledPayloads_data();
    void spoiledPayloads();
    void responseWithoutCommand();
    void stateFaultsComeBeforeTheResponse();
    void timedRules();
    void buttonReadingsObeyRulesToo();
    void malformedRulesAreRefused();
    void timedRulesBeyondADayAreRefused_data();
    void timedRulesBeyondADayAreRefused();

private:
    // Returns null if no response comes in time. The response stays with the probe, so callers
    // read it without releasing it.
    QuvTypeRef measure(DeviceProbe& probe, QuvDeviceRef device);
};

// Qt Test calls this before every test function and before every row of a table.
void tst_FaultInjection::init()
{
    World::instance().reset();
    // A scale of 0 removes simulated delays; tests about timing choose a larger one.
    World::instance().setTimeScale(0);
    World::instance().setCommandTimeout(30000);
    // Without noise, readings depend only on the instrument's settings and the rules.
    World::instance().display(0)->setNoise(0);
    QVERIFY(World::instance().waitUntilIdle());
}


// Sends Measure and waits for its response; returns that response.
QuvTypeRef tst_FaultInjection::measure(DeviceProbe& probe, QuvDeviceRef device)
{
    // The probe keeps old responses, so the wait is for one more than before. Otherwise a second
    // call would return at once with the first call's response.
    const int before = probe.responsesTo(QStringLiteral("Measure")).size();
    QuvRelease(probe.send(device, QStringLiteral("Measure")));
    if (!probe.waitFor([&] { return probe.responsesTo(QStringLiteral("Measure")).size() > before; }))
        return nullptr;
    return probe.responsesTo(QStringLiteral("Measure")).last().response;
}

void tst_FaultInjection::errorCodeOnTheNthCommand()
{
    DeviceProbe probe;
    QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
    // Only the second matching Measure gets code 6; the third answers normally again, hence 0, 6,
    // 0.
    QVERIFY(addRule(R"({"when": {"device": "Lumo3#*", "command": "Measure", "nth": 2}, "then": {"respond": {"code": 6}}})") > 0);
    QList<int> codes;
    // measure() waits for each response, so the codes are gathered in the order of sending.
    for (int i = 0; i < 3; ++i)
        codes << QuvDeviceCommandResponseGetCode(measure(probe, lumo3));
    QCOMPARE(codes, (QList<int>{0, 6, 0}));
    // A response with an error code brings no measurement set along.
    QVERIFY(!QuvDeviceCommandResponseContainsMeasurementSet(probe.responsesTo("Measure")[1].response));
}

void tst_FaultInjection::errorCodeOnEveryOtherCommand()
{
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"));
    QVERIFY(addRule(R"({"when": {"device": "Vexa", "command": "Calibrate", "every": 2}, "then": {"respond": {"code": 53}}})") > 0);
    // The commands go out without waiting in between, so several can be pending at once.
    for (int i = 0; i < 4; ++i)
        QuvRelease(probe.send(vexa, "Calibrate"));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Calibrate").size() == 4; }));
    QList<int> codes;
    for (const DeviceProbe::Response& r : probe.responsesTo("Calibrate"))
        codes << r.code;
    // Sorting makes the check independent of the order of the responses. Four commands with
    // "every": 2 give two failures, but which two is not checked.
    std::sort(codes.begin(), codes.end());
    QCOMPARE(codes, (QList<int>{0, 0, 53, 53}));
}

void tst_FaultInjection::delayedResponse()
{
    // Must replace the 0 set by init(), which would shrink the rule's delay to nothing.
    World::instance().setTimeScale(0.02);
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"));
    QVERIFY(addRule(R"({"when": {"command": "ClearCalibration"}, "then": {"delayMs": 25000}})") > 0);
    QElapsedTimer timer;
    timer.start();
    QuvRelease(probe.send(vexa, "ClearCalibration"));
    QVERIFY(probe.waitForResponse("ClearCalibration"));
    // The rule's 25000 ms become 500 ms at a scale of 0.02. The bound of 450 leaves some room for
    // timers that fire a little early.
    QVERIFY2(timer.elapsed() >= 450, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(probe.response("ClearCalibration")->code, 0);
}

void tst_FaultInjection::droppedResponseTimesOut()
{
    // The command timeout is scaled as well: 30000 ms become 300 ms, far below the 3000 ms the
    // probe waits.
    World::instance().setTimeScale(0.01);
    World::instance().setCommandTimeout(30000);
    DeviceProbe probe;
    QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
    QVERIFY(addRule(R"({"when": {"command": "GetCalibrations"}, "then": {"drop": true}})") > 0);
    QuvTypeRef receipt = probe.send(lumo3, "GetCalibrations");
    QVERIFY(probe.waitForResponse("GetCalibrations", 3000));
    // No answer comes from the instrument; this code is the one a command gets when its time is
    // up.
    QCOMPARE(probe.response("GetCalibrations")->code, -1024);
    // The time-out response still carries the receipt from send(), so a client can match it to its
    // command. The receipt is therefore kept until after this comparison.
    QVERIFY(QuvEqual(probe.response("GetCalibrations")->receipt, receipt));
    QuvRelease(receipt);
}

void tst_FaultInjection::unplugWhileIntegrating()
{
    World::instance().setTimeScale(0.01);
    DeviceProbe probe;
    QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
    // The rule leaves the first Measure alone and pulls the plug in the middle of the second.
    // "none" means that the pending command gets no answer at all.
    QVERIFY(addRule(R"({"when": {"device": "Lumo3#*", "command": "Measure", "nth": 2, "phase": "integrating"},
                        "then": {"unplug": {"pendingResponse": "none"}}})") > 0);
    QVERIFY(measure(probe, lumo3));
    QuvRelease(probe.send(lumo3, "Measure"));
    // events cannot be empty here, as last() requires: plugging in has already recorded an event.
    QVERIFY(probe.waitFor([&] { return probe.events.last().kind == QuvDeviceEventRemoved; }));
    QVERIFY(!World::instance().instrument("Lumo3")->isPlugged());
    // Nothing more comes: no response, no time-out.
    probe.waitFor([] { return false; }, 500);
    // The 500 ms waited are longer than the scaled timeout of 300 ms, so a time-out response would
    // have arrived by now. The one response left is that of the first Measure.
    QCOMPARE(probe.responsesTo("Measure").size(), 1);
}

void tst_FaultInjection::unplugAnswersPendingWithCodeOne()
{
    // The scale is large enough for the calibration to still be running when the unplug comes.
    World::instance().setTimeScale(0.1);
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"));
    QuvRelease(probe.send(vexa, "Calibrate"));
    // This response comes ahead of the one to Calibrate and shows that the calibration is under
    // way, with its answer still pending.
    QVERIFY(probe.waitForResponse("BeginCalibrate"));
    World::instance().unplug(World::instance().instrument("Vexa"), QStringLiteral("code1"));
    QVERIFY(probe.waitFor([&] { return probe.events.last().kind == QuvDeviceEventRemoved; }));
    // Checked without another wait, so the pending answer has to be there by the time the removal
    // is seen. It also guards the pointer used on the next line.
    QVERIFY(probe.response("Calibrate"));
    QCOMPARE(probe.response("Calibrate")->code, 1);
}

void tst_FaultInjection::emptyMeasurementSet()
{
    DeviceProbe probe;
    QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
    // The response looks like a success with code 0 and a measurement set, but the set holds no
    // measurements. A client has to look at the count as well.
    QVERIFY(addRule(R"({"when": {"command": "Measure"}, "then": {"emptySet": true}})") > 0);
    QuvTypeRef response = measure(probe, lumo3);
    QCOMPARE(QuvDeviceCommandResponseGetCode(response), 0);
    QVERIFY(QuvDeviceCommandResponseContainsMeasurementSet(response));
    QCOMPARE(probe.responsesTo("Measure").last().measurementCount, 0);
}

void tst_FaultInjection::spoiledPayloads_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("payload");
    // Each check is a word, a space and the expected value; spoiledPayloads splits it and picks
    // the reader by the word.
    QTest::addColumn<QString>("check");
    // Only the one name changes; XYZ and yxY stay as they are and in their order.
    QTest::newRow("Lux instead of LUX") << "Lumo3" << "" << R"({"colorspace": "Lux"})" << "spaces XYZ,yxY,Lux";
    QTest::newRow("no XYZ") << "VexaGen2" << "SpotEmission" << R"({"dropColorSpace": "XYZ"})" << "spaces Spectral";
    QTest::newRow("three range entries") << "VexaGen2" << "SpotEmission" << R"({"spectralRangeEntries": 3})" << "range 3";
    QTest::newRow("mode in lower case") << "VexaGen2" << "SpotReflectance" << R"({"mode": "reflective"})" << "mode reflective";
    QTest::newRow("illumination M3") << "VexaGen2" << "SpotReflectance" << R"({"illumination": "M3"})" << "illumination M3";
    QTest::newRow("negative values") << "Lumo3" << "" << R"({"negative": true})" << "first -1";
}

void tst_FaultInjection::spoiledPayloads()
{
    QFETCH(QString, model);
    QFETCH(QString, mode);
    QFETCH(QString, payload);
    QFETCH(QString, check);
    DeviceProbe probe;
    QuvDeviceRef device = probe.plug(model);
    if (!mode.isEmpty()) {
        QuvRelease(probe.send(device, "SetMode", {{"Mode", mode}}));
        QVERIFY(probe.waitForResponse("SetMode"));
    }
    // The Lux row needs the ambient diffuser, which switches a Lumo3 to SpotAmbientLight, as
    // timedRules shows. The row with negative values keeps the position the instrument was plugged
    // in with.
    if (model == QLatin1String("Lumo3") && payload.contains(QLatin1String("Lux")))
        World::instance().instrument("Lumo3")->setDiffuser(quvsim::Diffuser::Ambient);
    // The rule is kept in a variable because constData() points into it and must stay valid during
    // the call.
    const QByteArray rule = QStringLiteral(R"({"when": {"command": "Measure"}, "then": {"payload": %1}})").arg(payload).toUtf8();
    QVERIFY(addRule(rule.constData()) > 0);
    QuvTypeRef set = nullptr;
    // The set comes back through the last argument and is released only at the end, after
    // everything read from the measurement.
    QuvTypeRef measurement = measurementOf(measure(probe, device), 0, &set);
    QVERIFY(measurement);
    // "spaces XYZ,yxY,Lux" is split into "spaces" and "XYZ,yxY,Lux".
    const QString what = check.section(QLatin1Char(' '), 0, 0);
    const QString value = check.section(QLatin1Char(' '), 1);
    QuvTypeRef first = QuvMeasurementGetColorAtIndex(measurement, 0);
    if (what == QLatin1String("spaces")) {
        QCOMPARE(colorSpaces(measurement).join(QLatin1Char(',')), value);
    } else if (what == QLatin1String("range")) {
        QuvTypeRef range = QuvMeasurementColorCopySpectralRange(first);
        QCOMPARE(QString::number(QuvArrayGetCount(range)), value);
        QuvRelease(range);
    } else if (what == QLatin1String("mode")) {
        QCOMPARE(DeviceProbe::textOf(QuvMeasurementGetMode(measurement)), value);
    } else if (what == QLatin1String("illumination")) {
        QCOMPARE(colorAttribute(first, "Illumination"), value);
    } else {
        // Handles the word "first". value(0) gives 0 for an empty list, so missing values fail the
        // comparison instead of reading out of bounds.
        QCOMPARE(QString::number(colorValues(first).value(0)), value);
    }
    QuvRelease(set);
}

void tst_FaultInjection::responseWithoutCommand()
{
    DeviceProbe probe;
    QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
    int withoutCommand = 0;
    probe.onResponse = [&](QuvTypeRef response) {
        QuvTypeRef command = QuvDeviceCommandResponseCopyCommand(response);
        // With no command to look the response up by, the callback counts such responses itself.
        withoutCommand += command ? 0 : 1;
        // Null in the very case tested, which QuvRelease accepts.
        QuvRelease(command);
    };
    QVERIFY(addRule(R"({"when": {"command": "SetLed"}, "then": {"payload": {"noCommand": true}}})") > 0);
    QuvRelease(probe.send(lumo3, "SetLed", {{"LEDConfig", "OFF"}}));
    QVERIFY(probe.waitFor([&] { return withoutCommand == 1; }));
}

void tst_FaultInjection::stateFaultsComeBeforeTheResponse()
{
    DeviceProbe probe;
    // Plugged in as calibrated, so that setting the status to 0 is a real change and raises an
    // event.
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"), {{"calibrated", true}});
    QVERIFY(addRule(R"({"when": {"command": "SetLed"}, "then": {"calibrationStatus": 0, "setAttribute": {"LastLaunchErrorCode": 62}}})") > 0);
    int eventsAtResponse = -1;
    // Notes how many events had arrived at the moment of the response; -1 means that none has come
    // yet. Counting after the wait could include later events.
    probe.onResponse = [&](QuvTypeRef) { eventsAtResponse = probe.events.size(); };
    QuvRelease(probe.send(vexa, "SetLed"));
    QVERIFY(probe.waitFor([&] { return eventsAtResponse >= 0; }));
    QCOMPARE(QuvDeviceGetCalibrationStatus(vexa), QuvCalibrationStatus(0));
    QCOMPARE(QuvNumberGetInteger(QuvDeviceGetAttributeForKey(vexa, kQuvDeviceLastLaunchErrorCode)), 62);
    QCOMPARE(eventsAtResponse, 3);  // added, then the two changes
    // The flags are joined because either change may come first; together they must name both.
    QCOMPARE(probe.events[1].changes | probe.events[2].changes,
             QuvDeviceChangeFlags(QuvDeviceChangeCalibrationStatus | QuvDeviceChangeAttributes));
}

void tst_FaultInjection::timedRules()
{
    // At this scale "+20s" passes in 20 ms and "+5m" in 300 ms.
    World::instance().setTimeScale(0.001);
    DeviceProbe probe;
    QuvDeviceRef lumo3 = probe.plug(QStringLiteral("Lumo3"));
    // Starts calibrated, or the wait for status 0 below could succeed before the rule has fired.
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"), {{"calibrated", true}});
    QVERIFY(addRule(R"({"when": {"time": "+20s"}, "then": {"setDiffuser": {"device": "Lumo3#*", "position": "Ambient"}}})") >= 0);
    QVERIFY(addRule(R"({"when": {"time": "+5m"}, "then": {"calibrationStatus": {"device": "Vexa#*", "value": 0}}})") >= 0);
    // The diffuser is observed through the mode, which follows its position.
    QVERIFY(probe.waitFor([&] { return DeviceProbe::textOf(QuvDeviceGetMode(lumo3)) == QLatin1String("SpotAmbientLight"); }));
    QVERIFY(probe.waitFor([&] { return QuvDeviceGetCalibrationStatus(vexa) == 0; }));
}

void tst_FaultInjection::buttonReadingsObeyRulesToo()
{
    DeviceProbe probe;
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"), {{"calibrated", true}});
    QVERIFY(addRule(R"({"when": {"device": "Vexa#*", "command": "Measure"}, "then": {"respond": {"code": 63}}})") > 0);
    QuvRelease(probe.send(vexa, "SetMode", {{"Mode", "SpotEmission"}}));
    QVERIFY(probe.waitForResponse("SetMode"));
    // The instrument starts this Measure itself, with no command from the client, and the rule has
    // to catch it all the same.
    QVERIFY(World::instance().instrument("Vexa")->pressButton());
    QVERIFY(probe.waitForResponse("Measure"));
    QCOMPARE(probe.response("Measure")->code, 63);
    QCOMPARE(probe.response("Measure")->source, QStringLiteral("hardware"));
}

void tst_FaultInjection::malformedRulesAreRefused()
{
    QString error;
    QCOMPARE(World::instance().addRule(json(R"({"when": {"command": "Measure"}})"), &error), -1);
    QVERIFY(!error.isEmpty());
    // An unknown phase is refused rather than ignored, and the message quotes the offending word.
    QCOMPARE(World::instance().addRule(json(R"({"when": {"phase": "later"}, "then": {"drop": true}})"), &error), -1);
    QVERIFY(error.contains(QLatin1String("later")));
    QCOMPARE(World::instance().addRule(json(R"({"when": {"time": "soon"}, "then": {}})"), &error), -1);
}

void tst_FaultInjection::timedRulesBeyondADayAreRefused_data()
{
    QTest::addColumn<QByteArray>("when");
    QTest::addColumn<bool>("taken");
    // The limit itself is allowed: 1440 minutes are 86400000 ms, and the row with 86400001 ms is
    // the first value past it.
    QTest::newRow("a day") << QByteArray(R"({"time": "+1440m"})") << true;
    QTest::newRow("now") << QByteArray(R"({"afterMs": 0})") << true;
    QTest::newRow("a millisecond past a day") << QByteArray(R"({"time": "+86400001ms"})") << false;
    QTest::newRow("beyond any qint64") << QByteArray(R"({"time": "+99999999999999999999s"})") << false;
    // 9e15 fits into a qint64, whose limit is about 9.2e18, so a check for overflow alone would
    // let it through.
    QTest::newRow("within qint64, beyond a day") << QByteArray(R"({"time": "+9e15ms"})") << false;
    QTest::newRow("afterMs beyond any qint64") << QByteArray(R"({"afterMs": 1e30})") << false;
    QTest::newRow("afterMs within qint64, beyond a day") << QByteArray(R"({"afterMs": 1e18})") << false;
    // The sign after the plus makes the time negative; now, as in the row with 0, is the earliest
    // time accepted.
    QTest::newRow("before now") << QByteArray(R"({"time": "+-5s"})") << false;
}

// A time beyond any qint64 was converted regardless (undefined behaviour), and
// one within it scheduled for ever after. Both are refused with the reason,
// which the simulator's start writes to its log.
void tst_FaultInjection::timedRulesBeyondADayAreRefused()
{
    QFETCH(QByteArray, when);
    QFETCH(bool, taken);
    // No Lumo3 is plugged in: the verdict falls when the rule is added, whether or not it has an
    // instrument to act on.
    const QJsonObject rule{{"when", QJsonDocument::fromJson(when).object()},
                           {"then", json(R"({"setDiffuser": {"device": "Lumo3#*", "position": "Ambient"}})")}};
    QString error;
    QCOMPARE(World::instance().addRule(rule, &error) >= 0, taken);
    // Rules also come in through the settings, and both ways must give the same verdict.
    QCOMPARE(World::instance().applySettings(QJsonObject{{"rules", QJsonArray{rule}}}, &error), taken);
    if (!taken)
        QVERIFY2(error.contains(QStringLiteral("A timed rule fires within a day")), qPrintable(error));
}

PALIMOR_TEST_MAIN(tst_FaultInjection)
#include "tst_FaultInjection.moc"
