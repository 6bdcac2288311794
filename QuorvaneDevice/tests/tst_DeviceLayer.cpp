/*
 * Checks the classes that wrap the device framework: name tables, identifiers, the owning and
 * non-owning holders, attribute reading, and the centre that keeps one Device for a path and
 * passes callbacks on to observers. Tests with an instrument plug it into the simulated world,
 * wait until the centre has a Device for its path, and then read or send through that Device.
 * Changes arrive later, so they are awaited and not read back at once. The world is reset after
 * every slot, which is why the slots do not unplug for themselves.
 */
#include "Command.h"
#include "CommandResponse.h"
#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceException.h"
#include "DeviceModelNames.h"
#include "DeviceTestSupport.h"
#include "ICommandResponseObserver.h"
#include "IDeviceObserver.h"
#include "Measurement.h"
#include "MeasurementConditionNames.h"
#include "TestEnvironment.h"

#include <QuorvaneDevice/Simulator.h>

#include <QtTest>

using namespace QuorvaneDevice;
using DeviceTest::waitFor;

namespace {

// Gives the message of a DeviceException, or a null string when nothing was thrown, so a missing
// exception shows up as a failed comparison. Exceptions of other types pass through to the test.
QString thrownText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const DeviceException& exception) {
        return QString::fromStdString(exception.message());
    }
    return QString();
}

// Null until the centre has handled the arrival, and null again after the removal, so callers wait
// on it. The pointer is the centre's and is not deleted here.
Device* cachedDevice(quvsim::Instrument* instrument)
{
    return DeviceCenter::distributedCenter()->deviceByPath(instrument->path().toStdString());
}

// Raises from inside the framework's callback.
class ThrowingObserver : public IDeviceObserver, public ICommandResponseObserver
{
public:
    void deviceChanged(const Device&, unsigned int) override
    {
        // Counted before throwing; after it the line would not be reached and the test could not
        // tell that the callback ran.
        ++calls;
        THROW_DEVICE_EXCEPTION("observer failed");
    }
    void commandResponseReceived(const CommandResponse& response) override
    {
        // Recorded before the throw for the same reason: the name is the proof that the response
        // got this far.
        names << QString::fromStdString(response.command().name());
        THROW_DEVICE_EXCEPTION("observer failed");
    }
    int calls = 0;
    QStringList names;
};

}

class TestDeviceLayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        DeviceCenter::distributedCenter();
        quvsim::World::instance().setTimeScale(0);
    }
    // QtTest runs this after each test function and each data row, after a failed one too, so no
    // instrument carries over.
    void cleanup() { quvsim::World::instance().reset(); }

    void conditionNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("labels") << 1
                                << QStringList{"?", "M0 (UV Included)", "M1 (D50)", "M2 (UV Excluded)", "Custom",
                                               "Ambient Measurements", "Emissive Measurements"};
        // The names stand in key order starting at -1, and "Esv" is looked up as 5 further down.
        // Seven names from -1 to 5 leave no gap, so "Cus" has key 3.
        QTest::newRow("short codes") << 2 << QStringList{"?", "M0", "M1", "M2", "Cus", "Amb", "Esv"};
        // This kind has five names: it stops at "Custom" and has no entries for ambient and
        // emissive measurements.
        QTest::newRow("bracketed") << 3
                                   << QStringList{"Unknown", "UV included [M0]", "[M1]", "UV excluded [M2]", "Custom"};
        // A kind without a table gives an empty map, not an exception.
        QTest::newRow("other kind") << 4 << QStringList{};
    }
    void conditionNames()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, names);
        MeasurementConditionNames* tables = MeasurementConditionNames::instance();
        // Both calls must give the same object; the reference taken below points into its tables.
        QCOMPARE(tables, MeasurementConditionNames::instance());
        const QMap<int, QString>& table = tables->names(kind);
        // QMap sorts by key, so the values come out in the order of the condition codes, whatever
        // order they were inserted in.
        QCOMPARE(table.values(), names);
        if (!names.isEmpty())
            QCOMPARE(table.firstKey(), -1);
    }

    void conditionLookups()
    {
        MeasurementConditionNames* tables = MeasurementConditionNames::instance();
        // Code 3, "Cus" among the short codes, is left out of this list.
        QCOMPARE(tables->conditions(), (QList<int>{0, 1, 2, 4, 5}));
        // Asked a second time to show that the list is not built up further with each call.
        QCOMPARE(tables->conditions(), (QList<int>{0, 1, 2, 4, 5}));
        QCOMPARE(tables->codeForName("UV included [M0]", 3), 0);
        // A name counts within its own kind: "M0" is a short code of kind 2, while kind 1 spells
        // it "M0 (UV Included)".
        QCOMPARE(tables->codeForName("M0", 1), -1);
        // Here -1 is the key of the entry itself, so the result looks the same as for a name that
        // was not found.
        QCOMPARE(tables->codeForName("Unknown", 3), -1);
        QCOMPARE(tables->codeForName("Esv", 2), 5);
        QCOMPARE(tables->codeForName("M0", 7), -1);
        // Of the conditions listed above, 4 and 5 have no illumination in the engine.
        QCOMPARE(tables->engineIlluminations(), (QMap<int, int>{{0, 0}, {1, 1}, {2, 2}}));
    }

    void deviceModels()
    {
        // QMap gives its keys in ascending order, so these lists are sorted and check which models
        // are offered, not how they are arranged.
        QCOMPARE(deviceModelNamesForKind(eWorkflowType::PrinterProfileOBC).keys(), (QList<MeasurementDevice>{1, 3, 5, 6, 7, 8}));
        QCOMPARE(deviceModelNamesForKind(eWorkflowType::MeasureChart).keys(), (QList<MeasurementDevice>{0, 1, 2, 3}));
        QCOMPARE(deviceModelNamesForKind(eWorkflowType::PrinterQA).keys(), (QList<MeasurementDevice>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(deviceModelNames().keys(), (QList<MeasurementDevice>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // The table with the meter adds number 10 and lacks 9, which the plain table above does
        // have.
        QCOMPARE(deviceModelNamesWithMeter().value(10), QString("StavroMeter"));
        QVERIFY(!deviceModelNamesWithMeter().contains(9));
        QCOMPARE(handheldModelNames().values(), (QStringList{"Vexa", "Vexa 2", "Gantrel", "Gantrel 2"}));
        QCOMPARE(chartReaderModelNames().values(), (QStringList{"Ostrel", "Ostrel XL", "Ostrel 2", "Ostrel 2 XL"}));
        QCOMPARE(scanModeNames().value(4), QString("Dual Spot"));
        // Numbers without a chart device give -1, including 9, which has a name in the plain
        // table.
        QCOMPARE(chartDeviceCode(9), -1);
        QCOMPARE(chartDeviceCode(11), -1);
        QCOMPARE(chartDeviceCode(-1), -1);
        // The code is not the model number and need not be unique: 7 shares its code with 5, while
        // 8 becomes 10 and 10 becomes 13.
        QCOMPARE(chartDeviceCode(7), chartDeviceCode(5));
        QCOMPARE(chartDeviceCode(8), 10);
        QCOMPARE(chartDeviceCode(10), 13);
    }

    void identifiersAreTheFrameworks()
    {
        // The same names exist in the namespace and globally. With the using directive above, an
        // unqualified name would be ambiguous, so both sides are qualified.
        QCOMPARE(QuorvaneDevice::kQuvDeviceAttributeIllumination, std::string(QuvStringGetCString(::kQuvDeviceAttributeIllumination)));
        QCOMPARE(QuorvaneDevice::kQuvDeviceGantrelCmdArgChartRowToScan,
                 std::string(QuvStringGetCString(::kQuvDeviceGantrelCmdArgChartRowToScan)));
        QCOMPARE(QuorvaneDevice::kQuvDeviceOstrelChartTypeBarcodeChartInfo,
                 std::string(QuvStringGetCString(::kQuvDeviceOstrelChartTypeBarcodeChartInfo)));
        QCOMPARE(vexaModelIdentifier, std::string(QuvStringGetCString(::kQuvDeviceIdentifierVexa)));
        QCOMPARE(lumo3ModelIdentifier, std::string("Lumo3"));
    }

    void holders()
    {
        // A null reference is refused at construction; the two calls pass false and true to show
        // that the flag does not change this.
        QCOMPARE(thrownText([] { Device(nullptr, false); }), QString("NULL value"));
        QCOMPARE(thrownText([] { Measurement(nullptr, true); }), QString("NULL value"));

        Command command("Measure");
        QVERIFY(command.isOwned());
        Command copy(command);
        // The copy equals its source but does not own the reference, which leaves a single owner.
        QVERIFY(!copy.isOwned());
        QVERIFY(copy.isEqualTo(command));
        // Assigning an object to itself must not lose the reference it holds; the two checks after
        // it read through that reference.
        copy = copy;
        QVERIFY(copy.typeRef());
        QCOMPARE(copy.name(), std::string("Measure"));

        // Empties the holder while the object lives on. From here on reading, copying, assigning
        // to it and emptying it again throw the same message.
        copy.deallocate();
        QCOMPARE(thrownText([&] { copy.name(); }), QString("NULL QuvTypeRef"));
        QCOMPARE(thrownText([&] { Command again(copy); }), QString("NULL QuvTypeRef"));
        // The source is intact here; it is the empty target that makes the assignment throw.
        QCOMPARE(thrownText([&] { copy = command; }), QString("NULL QuvTypeRef"));
        QCOMPARE(thrownText([&] { copy.deallocate(); }), QString("NULL QuvTypeRef"));
        // Written out instead of using thrownText, because the place stored in the exception is
        // checked as well as its message.
        try {
            copy.argumentForKey("x");
            QFAIL("an empty holder reads nothing");
        } catch (const DeviceException& exception) {
            QVERIFY(QString::fromStdString(exception.file()).endsWith("Command.cpp"));
            // The full signature is compared, so changing that of argumentForKey means changing
            // this text too.
            QCOMPARE(QString::fromStdString(exception.function()),
                     QString("std::string QuorvaneDevice::Command::argumentForKey(const std::string&) const"));
            // Checked for being positive alone, so that edits in Command.cpp that move the line do
            // not break the test.
            QVERIFY(exception.line() > 0);
            QCOMPARE(QString(exception.what()), QString("NULL QuvTypeRef"));
        }
    }

    void commandArguments()
    {
        Command command("SetAttribute");
        command.setIntArgumentForKey(5, "count");
        command.setFloatArgumentForKey(0.5f, "half");
        // Floats are stored as text with six decimals. The float nearest to 137.2 is about
        // 137.199997, hence the text expected below, while 0.5 is exact and reads "0.500000".
        command.setFloatArgumentForKey(137.2f, "y");
        command.setArgumentForKey("yes", "value");
        QCOMPARE(command.argumentForKey("count"), std::string("5"));
        QCOMPARE(command.argumentForKey("half"), std::string("0.500000"));
        QCOMPARE(command.argumentForKey("y"), std::string("137.199997"));
        QCOMPARE(command.argumentForKey("value"), std::string("yes"));
        QCOMPARE(command.argumentForKey("absent"), std::string());
        QCOMPARE(command.floatAttributeForKey("half"), 0.5f);
        // An absent argument reads as 0 here, whereas an absent device attribute reads as -1 in
        // the next test.
        QCOMPARE(command.floatAttributeForKey("absent"), 0.0f);
    }

    void deviceAttributes()
    {
        quvsim::Instrument* instrument = quvsim::World::instance().plug("VexaGen2");
        QVERIFY(waitFor([&] { return cachedDevice(instrument); }));
        Device* device = cachedDevice(instrument);
        QCOMPARE(QString::fromStdString(device->path()), instrument->path());
        QCOMPARE(QString::fromStdString(device->serialNumber()), instrument->serialNumber());
        QVERIFY(device->connected() && device->available() && device->enabled());

        instrument->setAttribute("Count", "12abc");
        instrument->setAttribute("Word", "none");
        instrument->setAttribute("Nested", QVariantMap{{"a", 1}});
        // The Device sees a change only after the world has passed it on, so the values are
        // awaited before they are read as numbers.
        QVERIFY(waitFor([&] { return device->stringAttributeForKey("Count") == "12abc"; }));
        QVERIFY(waitFor([&] { return device->stringAttributeForKey("Word") == "none"; }));
        int value = 7;
        // Leading digits count and the rest is dropped: "12abc" gives 12. A text without digits
        // gives 0, and a missing key gives -1.
        QCOMPARE(device->intAttributeForKey("Count"), 12);
        QCOMPARE(device->intAttributeForKey("Word"), 0);
        QCOMPARE(device->intAttributeForKey("Missing"), -1);
        QVERIFY(!device->intAttributeForKey("Missing", value));
        QCOMPARE(device->floatAttributeForKey("Missing"), -1.0f);
        // A missing key reads as true, while the nested value further down reads as false; a
        // caller who must tell a missing key apart cannot use this form.
        QVERIFY(device->boolAttributeForKey("Missing"));
        QCOMPARE(device->stringAttributeForKey("Missing"), std::string());
        // The return value says whether the key exists, not whether it holds a number: "Nested"
        // gives true with -1, "Missing" gives false.
        QVERIFY(device->intAttributeForKey("Nested", value));
        QCOMPARE(value, -1);
        QCOMPARE(device->intAttributeForKey("Nested"), -1);
        QCOMPARE(device->floatAttributeForKey("Nested"), -1.0f);
        QVERIFY(!device->boolAttributeForKey("Nested"));
        QCOMPARE(device->intAttributeForKey(QuorvaneDevice::kQuvDeviceLastLaunchErrorCode), 0);

        const std::map<std::string, std::string> attributes = device->attributes();
        QCOMPARE(attributes.at("Word"), std::string("none"));
        // The launch error code can be read by its key, as just done, but does not appear in the
        // map; the same check is made for "Features", which has its own method.
        QVERIFY(attributes.find(QuorvaneDevice::kQuvDeviceLastLaunchErrorCode) == attributes.end());
        QVERIFY(attributes.find("Features") == attributes.end());
        const std::map<std::string, bool> features = device->features();
        // at() throws when a key is absent, so both features must be listed, one as true and one
        // as false.
        QVERIFY(features.at(QuorvaneDevice::kQuvDeviceVexaFeatureHasUVLed));
        QVERIFY(!features.at(QuorvaneDevice::kQuvDeviceVexaFeatureHasUVCutFilter));
        QVERIFY(!device->modes().empty());
    }

    void centreKeepsOneDevicePerPath()
    {
        DeviceCenter* center = DeviceCenter::distributedCenter();
        QVERIFY(!center->deviceByPath("nowhere"));
        quvsim::Instrument* instrument = quvsim::World::instance().plug("Lumo3");
        QVERIFY(waitFor([&] { return cachedDevice(instrument); }));
        Device* first = cachedDevice(instrument);
        instrument->setAttribute("Word", "changed");
        QVERIFY(waitFor([&] { return first->stringAttributeForKey("Word") == "changed"; }));
        // A changed attribute updates the Device in place. Pointers held by others stay valid
        // across it, which a newly made Device would break.
        QCOMPARE(cachedDevice(instrument), first);
        quvsim::World::instance().unplug(instrument);
        QVERIFY(waitFor([&] { return !cachedDevice(instrument); }));
    }

    void callbacksSwallowObserverFailures()
    {
        DeviceCenter* center = DeviceCenter::distributedCenter();
        ThrowingObserver observer;
        center->registerDeviceObserver(&observer, std::string());
        // The same object observes devices and responses; each registration is undone below with
        // the identifier it was made with.
        center->registerCommandResponseObserver(&observer, "Lumo3", true);
        quvsim::Instrument* instrument = quvsim::World::instance().plug("Lumo3");
        QVERIFY(waitFor([&] { return observer.calls > 0; }));
        Device* device = nullptr;
        // The assignment inside the condition is meant: the wait ends as soon as the lookup gives
        // a Device, and keeps it. It also shows that the centre goes on working after an observer
        // has thrown.
        QVERIFY(waitFor([&] { return (device = cachedDevice(instrument)); }));
        device->sendCommand(Command("Measure"));
        QVERIFY(waitFor([&] { return observer.names.contains("Measure"); }));
        center->unregisterDeviceObserver(&observer, std::string());
        center->unregisterCommandResponseObserver(&observer, "Lumo3");
        const int calls = observer.calls;
        instrument->setAttribute("Word", "again");
        // The condition cannot become true, so this just lets events run for the given time; a
        // call still reaching the observer would raise the count.
        waitFor([] { return false; }, 100);
        QCOMPARE(observer.calls, calls);
        QCOMPARE(thrownText([&] { center->registerDeviceObserver(nullptr, "Lumo3"); }), QString("NULL value"));
    }
};

PALIMOR_TEST_MAIN(TestDeviceLayer)
#include "tst_DeviceLayer.moc"
