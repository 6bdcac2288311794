// The value objects of the device framework's C interface: strings, numbers,
// arrays, dictionaries, data and its coder, equality, reference counting, the
// constant texts and the exported names.

#include "DeviceProbe.h"
#include "TestEnvironment.h"

#include "QuorvaneDevice/Simulator.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <cstring>

// Exercises the C interface of the device framework from a client's side: values are made through
// the exported functions, read back and released. Most of the tests need no instrument;
// coderRoundTripAndRawData plugs simulated ones into the shared World and resets it before and
// after, so that nothing leaks into other tests. Tests with a _data partner run once per table
// row, which Qt Test fills in first. The last test compares the header's text with the symbol
// table of the staged library.
class tst_DeviceValues : public QObject
{
    Q_OBJECT

private slots:
    void constantStringsAreInterned();
    void stringReaders_data();
    void stringReaders();
    void nullArgumentsAreHarmless();
    void dictionariesKeepInsertionOrder();
    void equality();
    void receiptsAreUniqueAndEqualToTheirCopies();
    void commandArgumentsAndInfo();
    void coderRoundTripAndRawData();
    void constantTexts_data();
    void constantTexts();
    void exportedNamesAreExactlyTheHeaders();
};

void tst_DeviceValues::constantStringsAreInterned()
{
    // Both creates must hand back the same object: the comparison of a and b below is one of
    // pointers, not of texts.
    QuvTypeRef a = QuvConstStringCreateWithCString("Vexa");
    QuvTypeRef b = QuvConstStringCreateWithCString("Vexa");
    QCOMPARE(a, b);
    QCOMPARE(QuvGetTypeID(a), QuvStringGetTypeID());
    // Releasing a constant string never destroys it.
    QuvRelease(a);
    // Two creates are now matched by two releases, so an ordinarily counted object would be gone.
    // b is the same object and must still read "Vexa".
    QuvRelease(a);
    QCOMPARE(QString::fromUtf8(QuvStringGetCString(b)), QStringLiteral("Vexa"));
    QVERIFY(QuvEqual(a, kQuvDeviceIdentifierVexa));
}

void tst_DeviceValues::stringReaders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boolValue");
    QTest::addColumn<double>("doubleValue");
    QTest::addColumn<int>("intValue");
    // Words count only for the boolean reader, in either case of letters; the number readers give
    // 0 for them.
    QTest::newRow("true") << "true" << 1 << 0.0 << 0;
    QTest::newRow("TRUE") << "TRUE" << 1 << 0.0 << 0;
    QTest::newRow("yes") << "yes" << 1 << 0.0 << 0;
    QTest::newRow("false") << "false" << 0 << 0.0 << 0;
    // The number readers stop at the first letter, so "12abc" gives 12, and a number other than
    // zero counts as true.
    QTest::newRow("leading number") << "12abc" << 1 << 12.0 << 12;
    // Cutting off the fraction and rounding both give 283, so this row does not settle which of
    // them the integer reader does.
    QTest::newRow("decimal") << "283.299988" << 1 << 283.299988 << 283;
    // The boolean reader answers exactly 1 for a negative number too, not the number itself.
    QTest::newRow("negative") << "-1" << 1 << -1.0 << -1;
    QTest::newRow("zero") << "0" << 0 << 0.0 << 0;
    QTest::newRow("empty") << "" << 0 << 0.0 << 0;
}

void tst_DeviceValues::stringReaders()
{
    QFETCH(QString, text);
    // The temporary UTF-8 buffer dies at the end of this statement, so the readers below work only
    // if the string keeps its own copy.
    QuvTypeRef s = QuvStringCreateWithCString(text.toUtf8().constData());
    QFETCH(int, boolValue);
    QCOMPARE(QuvStringGetBoolValue(s), boolValue);
    QFETCH(double, doubleValue);
    // QCOMPARE allows doubles a small relative difference, but where 0.0 is expected only an exact
    // zero passes.
    QCOMPARE(QuvStringGetDoubleValue(s), doubleValue);
    QFETCH(int, intValue);
    QCOMPARE(QuvStringGetIntValue(s), intValue);
    QuvRelease(s);
}

void tst_DeviceValues::nullArgumentsAreHarmless()
{
    QuvRelease(nullptr);
    QCOMPARE(QuvStringGetCString(nullptr), nullptr);
    QCOMPARE(QuvArrayGetCount(nullptr), QuvIndex(0));
    QCOMPARE(QuvDictionaryGetObjectForKey(nullptr, nullptr), nullptr);
    // Two nulls are not equal, unlike in a plain pointer comparison, so QuvEqual cannot tell that
    // two values are both absent.
    QCOMPARE(QuvEqual(nullptr, nullptr), 0);
    QCOMPARE(QuvGetTypeID(nullptr), QuvTypeID(0));
    QCOMPARE(QuvDeviceCommandResponseCopyCommand(nullptr), nullptr);
    QCOMPARE(QuvMeasurementColorCopySpectralRange(nullptr), nullptr);
    // A string asked for as a number reads as 0, not as garbage.
    QCOMPARE(QuvNumberGetInteger(kQuvDeviceTrue), 0);
    // An encoding number that is not supported yields null instead of a string;
    // commandArgumentsAndInfo passes 0 for UTF-8 text.
    QCOMPARE(QuvStringWithCStringUsingEncoding("x", 7), nullptr);
}

void tst_DeviceValues::dictionariesKeepInsertionOrder()
{
    QuvTypeRef dictionary = QuvDictionaryCreate();
    QCOMPARE(QuvGetTypeID(dictionary), QuvDictionaryGetTypeID());
    QuvTypeRef one = QuvStringCreateWithCString("1");
    QuvTypeRef two = QuvStringCreateWithCString("2");
    // The object comes before the key: this stores "1" under "b".
    QuvDictionarySetObjectForKey(dictionary, one, DeviceProbe::text("b"));
    QuvDictionarySetObjectForKey(dictionary, two, DeviceProbe::text("a"));
    // Setting "b" again replaces "1" by "2" but keeps the key's place. The count stays 2 and index
    // 0 is still "b", although it was set last.
    QuvDictionarySetObjectForKey(dictionary, two, QuvConstStringCreateWithCString("b"));
    // The dictionary has to hold references of its own, because "2" is read from it after the test
    // has let go of both strings.
    QuvRelease(one);
    QuvRelease(two);
    QCOMPARE(QuvDictionaryGetCount(dictionary), QuvIndex(2));
    QCOMPARE(DeviceProbe::textOf(QuvDictionaryGetKeyAtIndex(dictionary, 0)), QStringLiteral("b"));
    QCOMPARE(DeviceProbe::textOf(QuvDictionaryGetObjectForKey(dictionary, DeviceProbe::text("b"))), QStringLiteral("2"));
    // An index equal to the count is already out of range and gives null.
    QCOMPARE(QuvDictionaryGetKeyAtIndex(dictionary, 2), nullptr);
    QuvRelease(dictionary);
}

void tst_DeviceValues::equality()
{
    QuvTypeRef a = QuvStringCreateWithCString("Measure");
    QVERIFY(QuvEqual(a, kQuvDeviceCommandMeasure));
    QVERIFY(!QuvEqual(a, kQuvDeviceCommandCalibrate));
    QVERIFY(QuvEqual(a, a));
    QuvRelease(a);
    QuvTypeRef command = QuvDeviceCommandCreate(kQuvDeviceCommandMeasure);
    // A command is never equal to a string, even to the one that is its name: the types have to
    // match first.
    QVERIFY(!QuvEqual(command, kQuvDeviceCommandMeasure));
    QuvRelease(command);
}

void tst_DeviceValues::receiptsAreUniqueAndEqualToTheirCopies()
{
    QuvTypeRef first = QuvReceiptCreate(DeviceProbe::text(""));
    QuvTypeRef second = QuvReceiptCreate(DeviceProbe::text(""));
    QVERIFY(first && second);
    // Both receipts come from the same argument and still differ, so a receipt can tell apart two
    // sendings of the same command.
    QVERIFY(!QuvEqual(first, second));
    QVERIFY(QuvEqual(first, first));
    QuvRelease(first);
    QuvRelease(second);
}

void tst_DeviceValues::commandArgumentsAndInfo()
{
    QuvTypeRef command = QuvDeviceCommandCreate(kQuvDeviceCommandSetAttribute);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceCommandGetCommandName(command)), QStringLiteral("SetAttribute"));
    // A command that was created but not sent has no receipt yet.
    QCOMPARE(QuvDeviceCommandGetReceipt(command), nullptr);
    QuvDeviceCommandSetArgument(command, DeviceProbe::text("key"), DeviceProbe::text("LowResolutionScan"));
    // The second value replaces the first. The argument's name, here the word "key" itself, comes
    // before the value, the reverse of QuvDictionarySetObjectForKey.
    QuvDeviceCommandSetArgument(command, DeviceProbe::text("key"), DeviceProbe::text("Recognition"));
    QCOMPARE(DeviceProbe::textOf(QuvDeviceCommandGetArgument(command, DeviceProbe::text("key"))), QStringLiteral("Recognition"));
    QCOMPARE(QuvDeviceCommandGetArgument(command, DeviceProbe::text("value")), nullptr);
    QuvRelease(command);

    QuvTypeRef info = QuvDictionaryCreate();
    // The letter outside ASCII shows that UTF-8 text gets through the string, the dictionary and
    // the command unchanged.
    QuvTypeRef path = QuvStringWithCStringUsingEncoding("/tmp/ä.edr", 0);
    QuvDictionarySetObjectForKey(info, path, DeviceProbe::text("filename"));
    // Entries of the dictionary become arguments of the command, so "filename" can be read back by
    // name.
    QuvTypeRef withInfo = QuvDeviceCommandWithInfo(DeviceProbe::text("AddCalibrationFromFile"), info, 0);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceCommandGetArgument(withInfo, DeviceProbe::text("filename"))), QStringLiteral("/tmp/ä.edr"));
    // Neither maker has "Create" in its name, yet the caller owns what both return and releases
    // it.
    QuvRelease(withInfo);
    QuvRelease(path);
    QuvRelease(info);
}

void tst_DeviceValues::coderRoundTripAndRawData()
{
    // The coder's data comes from responses; a raw data object (not encoded by the
    // coder) must not decode into anything.
    QuvTypeRef center = DeviceProbe::center();
    Q_UNUSED(center)
    quvsim::World::instance().reset();
    // Simulated durations are multiplied by this scale, so 0 makes the instruments answer without
    // real waiting.
    quvsim::World::instance().setTimeScale(0);
    // The firmware number given here is what GetOption reports below, as the three bytes "262".
    quvsim::Instrument* table = quvsim::World::instance().plug(QStringLiteral("Gantrel"), QString(), {{"firmware", 262}});
    quvsim::Instrument* lumo3 = quvsim::World::instance().plug(QStringLiteral("Lumo3"));
    DeviceProbe probe;
    QVERIFY(probe.waitForDevice("Gantrel") && probe.waitForDevice("Lumo3"));
    Q_UNUSED(table)
    Q_UNUSED(lumo3)

    QuvRelease(probe.send(probe.device("Gantrel"), "GetOption", {{"key", "ZylT_FirmwareVersion"}}));
    QVERIFY(probe.waitForResponse("GetOption"));
    // The data is borrowed from the response, which the probe keeps, so it is not released here.
    QuvTypeRef data = QuvDeviceCommandResponseGetData(probe.response("GetOption")->response);
    QCOMPARE(QuvDataGetLength(data), QuvIndex(3));
    // The buffer is zeroed and longer than the answer, so the copied bytes end in a null and
    // QByteArray(bytes) stops after three.
    char bytes[8] = {};
    QCOMPARE(QuvDataGetBytes(data, bytes, sizeof bytes), QuvIndex(3));
    QCOMPARE(QByteArray(bytes), QByteArray("262"));
    QCOMPARE(QuvCoderCopyDecodedObjectFromData(data), nullptr);

    QuvRelease(probe.send(probe.device("Lumo3"), "GetCalibrations"));
    QVERIFY(probe.waitForResponse("GetCalibrations"));
    // The decoded array is a new object and is released at the end; the entries taken from it are
    // borrowed and must not be used after that.
    QuvTypeRef decoded = QuvCoderCopyDecodedObjectFromData(QuvDeviceCommandResponseGetData(probe.response("GetCalibrations")->response));
    // Besides checking the content, this makes sure that index 0 and the last index exist.
    QVERIFY(QuvArrayGetCount(decoded) > 20);
    QuvTypeRef first = QuvArrayGetValueAtIndex(decoded, 0);
    QCOMPARE(QuvGetTypeID(first), QuvDictionaryGetTypeID());
    QCOMPARE(DeviceProbe::textOf(QuvDictionaryGetObjectForKey(first, DeviceProbe::text("InternalKey"))), QStringLiteral("Generic Type 1"));
    QCOMPARE(DeviceProbe::textOf(QuvDictionaryGetObjectForKey(first, DeviceProbe::text("Type"))), QStringLiteral("1"));
    QuvTypeRef last = QuvArrayGetValueAtIndex(decoded, QuvArrayGetCount(decoded) - 1);
    QCOMPARE(DeviceProbe::textOf(QuvDictionaryGetObjectForKey(last, DeviceProbe::text("Type"))), QStringLiteral("-1"));
    QuvRelease(decoded);
    quvsim::World::instance().reset();
}

void tst_DeviceValues::constantTexts_data()
{
    // Constants travel through the table as integers, which Qt Test can store without registering
    // a type. quintptr is as wide as a pointer, so casting back loses nothing.
    QTest::addColumn<quintptr>("constantAddress");
    QTest::addColumn<QString>("text");
    // Texts the program also writes as literals must agree with them.
    QTest::newRow("Vexa") << quintptr(kQuvDeviceIdentifierVexa) << "Vexa";
    QTest::newRow("Lumo") << quintptr(kQuvDeviceIdentifierLumo) << "Lumo";
    QTest::newRow("Nubo") << quintptr(kQuvDeviceIdentifierNubo) << "Nubo";
    QTest::newRow("Gantrel") << quintptr(kQuvDeviceIdentifierGantrel) << "Gantrel";
    QTest::newRow("Ostrel") << quintptr(kQuvDeviceIdentifierOstrel) << "Ostrel";
    QTest::newRow("Measure") << quintptr(kQuvDeviceCommandMeasure) << "Measure";
    QTest::newRow("Calibrate") << quintptr(kQuvDeviceCommandCalibrate) << "Calibrate";
    QTest::newRow("CalibrateBlack") << quintptr(kQuvDeviceVexaCommandCalibrateBlack) << "CalibrateBlack";
    QTest::newRow("SetMode") << quintptr(kQuvDeviceCommandSetMode) << "SetMode";
    QTest::newRow("source") << quintptr(kQuvDeviceCommandArgSource) << "source";
    QTest::newRow("hardware") << quintptr(kQuvDeviceCommandArgHardware) << "hardware";
    QTest::newRow("true") << quintptr(kQuvDeviceTrue) << "true";
    QTest::newRow("false") << quintptr(kQuvDeviceFalse) << "false";
    QTest::newRow("forward") << quintptr(kQuvDeviceVexaScanningDirectionForward) << "1";
    QTest::newRow("backward") << quintptr(kQuvDeviceVexaScanningDirectionBackward) << "2";
    QTest::newRow("M1") << quintptr(kQuvDeviceIlluminationM1) << "M1";
    QTest::newRow("illumination key") << quintptr(kQuvDeviceAttributeIllumination) << "Illumination";
    QTest::newRow("chart in device") << quintptr(kQuvDeviceOstrelAttributeIsChartInDevice) << "IsChartInDevice";
    QTest::newRow("native chart") << quintptr(kQuvDeviceOstrelChartTypeNative) << "Native";
    QTest::newRow("AIO support") << quintptr(kQuvDeviceLumo3AIOModeSupported) << "AIOModeSupported";
    QTest::newRow("launch error") << quintptr(kQuvDeviceLastLaunchErrorCode) << "LastLaunchErrorCode";
    QTest::newRow("spot emission") << quintptr(kQuvDeviceModeSpotEmission) << "SpotEmission";
}

void tst_DeviceValues::constantTexts()
{
    QFETCH(quintptr, constantAddress);
    auto constant = reinterpret_cast<QuvTypeRef>(constantAddress);
    QFETCH(QString, text);
    QCOMPARE(DeviceProbe::textOf(constant), text);
    // No create precedes this release. The constant must outlive it, since the whole process
    // shares it.
    QuvRelease(constant);
    QCOMPARE(DeviceProbe::textOf(constant), text);
}

// Every Quv function and kQuv constant the header declares is exported, and the
// library exports no other name of those families.
void tst_DeviceValues::exportedNamesAreExactlyTheHeaders()
{
    QFile header(QStringLiteral(PALIMOR_SOURCE_DIR "/Platform/QuorvaneDevice/include/QuorvaneDevice/QuorvaneDevice.h"));
    QVERIFY(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    QSet<QString> declared;
    // Skips the return type and captures the Quv or kQuv name that stands right before "(" or ";".
    // In "QUV_DEVICE_EXPORT QuvTypeRef QuvDictionaryCreate(" the word QuvTypeRef is passed over,
    // because another word follows it, and QuvDictionaryCreate is taken.
    const QRegularExpression declaration(QStringLiteral("QUV_DEVICE_EXPORT [^;(]*?\\b(k?Quv\\w+)\\s*[(;]"));
    for (auto it = declaration.globalMatch(text); it.hasNext();)
        declared.insert(it.next().captured(1));
    // Without this floor, a pattern that matches nothing and an nm that prints nothing would leave
    // two empty sets, which agree.
    QVERIFY(declared.size() > 180);

    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QStringLiteral(PALIMOR_STAGE_DIR "/lib/libQuorvaneDevice.so.1")});
    QVERIFY(nm.waitForFinished());
    QSet<QString> exported;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // nm prints address, type and name, so "0000000000001234 T QuvRelease" gives "QuvRelease".
        // Shorter lines, such as the empty last one, give an empty name and drop out.
        const QString name = line.section(QLatin1Char(' '), 2);
        if (name.startsWith(QLatin1String("Quv")) || name.startsWith(QLatin1String("kQuv")))
            exported.insert(name);
    }
    // Taking the difference both ways shows which side is at fault: first names exported but not
    // declared, then names declared but not exported.
    QCOMPARE(exported - declared, QSet<QString>());
    QCOMPARE(declared - exported, QSet<QString>());
}

// The class is defined in a .cpp file, so moc's output must be included after it, or its Q_OBJECT
// members stay undefined.
PALIMOR_TEST_MAIN(tst_DeviceValues)
#include "tst_DeviceValues.moc"
