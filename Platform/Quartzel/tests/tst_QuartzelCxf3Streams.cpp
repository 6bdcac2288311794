/*
 * Drives the CxF3 stream interface from building a document to writing, reading and querying it.
 * Small helpers make fixed colours and measurement records, and a table of named builders turns
 * them into sample documents for the round-trip test. Most other tests start from a record of
 * their own or from ourDocument, write it to text, read it into a fresh stream and query the
 * result. Because the sample values reappear as literal text and expected numbers in later tests,
 * the helpers and those expectations have to change together.
 */
#include "Cxf3TestSupport.h"
#include "TestEnvironment.h"

#include <functional>
#include <thread>

// CxF3 streams: documents written, read and written again give the same
// text; version stamps, measurement records, calibration-standard tags,
// custom attributes; bad documents give a status and keep what was loaded.
using namespace Cxf3Test;

namespace {

using Builder = std::function<void(QuvStreamHandle)>;

// The first colour's coordinates are expected again in groupWithSeveralColorSpaces, and its
// location entries in colorsCarryTheirLocation.
std::vector<Color> labColors()
{
    std::vector<Color> colors;
    colors.push_back(withLocation(EngineTest::color({52.5, -3.25, 17.125}, kQuvColorSpace_Lab), 1, 1, "A1"));
    colors.push_back(withLocation(EngineTest::color({95.0, 0.1, -2.0}, kQuvColorSpace_Lab), 1, 2, "A2"));
    return colors;
}

// With the default 36 bands, a start of 380 and a step of 10, as documentFollowsTheStandardLayout
// expects, the last band lies at 380 + 35 * 10 = 730. The levels 0.05 and 0.7 tell the two patches
// apart when they are read back.
std::vector<Color> spectralColors(int count = 36)
{
    std::vector<Color> colors;
    colors.push_back(withLocation(EngineTest::color(spectrum(0.05, count), kQuvColorSpace_Spectral), 1, 1, "A1"));
    colors.push_back(withLocation(EngineTest::color(spectrum(0.7, count), kQuvColorSpace_Spectral), 1, 2, "A2"));
    return colors;
}

// The cyan value 12.5 is searched for as "<cc:Cyan>12.5</cc:Cyan>" by the layout test and by the
// rows that damage a document. With another value those replacements would find nothing and leave
// the document intact.
std::vector<Color> cmykTargets()
{
    std::vector<Color> colors;
    colors.push_back(withLocation(EngineTest::color({0, 0, 0, 0}, kQuvColorSpace_CMYK), 1, 1, "A1"));
    colors.push_back(withLocation(EngineTest::color({12.5, 40, 100, 3.3}, kQuvColorSpace_CMYK), 1, 2, "A2"));
    return colors;
}

void stamp(QuvStreamHandle stream, const QString& application, const QString& version)
{
    QuvCxf3SetAppVersion(stream, text(application).get(), text(version).get(), nullptr);
}

// Adds one complete measurement: a condition, the colours that refer to it and its settings. The
// condition id comes from the group name, so "M2_Measurement" gets "M2_Measurement_spec", and
// measurementRecords builds the same id to look the record up.
void addRecord(QuvStreamHandle stream, const QString& group, int condition, int filter, int deviceClass,
               const std::vector<Color>& colors)
{
    const QString id = group + "_spec";
    // The condition has to exist before the setters below run, since an unknown id gives
    // KZR_COLORSPEC_ID_NOT_FOUND.
    QuvCxf3AddMeasurementCondition(stream, text(id).get(), nullptr);
    // In a helper, a failed QCOMPARE marks the running test as failed but returns only from the
    // helper, so the settings below are then skipped and the caller goes on.
    QCOMPARE(addMeasuredColors(stream, group, id, colors), KZR_SUCCESS);
    QuvCxf3SetMeasurementIllumination(stream, text(id).get(), condition, nullptr);
    QuvCxf3SetMeasurementType(stream, text(id).get(), 1, deviceClass, nullptr);
    QuvCxf3SetMeasurementFilterType(stream, text(id).get(), filter, nullptr);
}

// One document per kind the program writes.
const QMap<QString, Builder>& builders()
{
    // Built once, on the first call. The keys are the names of the test rows and also the lookup
    // keys, and QMap returns them sorted. Looking up a name that is not here gives an empty
    // function, and calling that throws std::bad_function_call.
    static const QMap<QString, Builder> table = {
        {"spectral measurement 1.1", [](QuvStreamHandle s) {
             // This entry is also the source of ourDocument. The last three numbers of its M2
             // record, all 2, appear in the text as M2_UVExcluded, Filter_UVExcluded and
             // DeviceClass_Scanning.
             stamp(s, "Palimor", "1.1.0");
             QCOMPARE(addColors(s, "Target", cmykTargets()), KZR_SUCCESS);
             addRecord(s, "M0_Measurement", 0, 1, 2, spectralColors());
             addRecord(s, "M2_Measurement", 2, 2, 2, spectralColors());
             QuvCxf3SetCalibrationStandard(s, text("M2_Measurement").get(), 2, text("PELD").get(), nullptr);
         }},
        {"Lab measurement 1.0", [](QuvStreamHandle s) {
             QCOMPARE(addColors(s, "Target", cmykTargets()), KZR_SUCCESS);
             addRecord(s, "Measurement", 2, 2, 1, labColors());
             // Kind 1 takes no name; calibrationStandardTags expects it to read back as "KOVA".
             // Kind 2 carries its name along, as in the entry above.
             QuvCxf3SetCalibrationStandard(s, text("Measurement").get(), 1, nullptr, nullptr);
         }},
        {"31-band spectra", [](QuvStreamHandle s) { addRecord(s, "M1_Measurement", 1, 5, 0, spectralColors(31)); }},
        {"device values", [](QuvStreamHandle s) {
             std::vector<Color> rgb;
             rgb.push_back(EngineTest::color({0, 128, 255}, kQuvColorSpace_RGB));
             // The fractions would show any rounding of device values to whole numbers, since the
             // coordinates are compared after the round trip.
             rgb.push_back(EngineTest::color({127.5, 0.25, 85.3}, kQuvColorSpace_RGB));
             std::vector<Color> plus2;
             plus2.push_back(EngineTest::color({1, 2, 3, 4, 55.5, 66}, kQuvColorSpace_CMYKPlus2));
             QCOMPARE(addColors(s, "RGBTarget", rgb), KZR_SUCCESS);
             QCOMPARE(addColors(s, "Target", plus2), KZR_SUCCESS);
         }},
        {"emissive display", [](QuvStreamHandle s) {
             Color xyz = EngineTest::color({95.04, 100, 108.88}, kQuvColorSpace_XYZ);
             // The flag has to be set before the colour is moved into the list, because xyz no
             // longer holds it afterwards.
             QuvColorSetEmmisive(xyz.get(), 1, nullptr);
             std::vector<Color> values;
             values.push_back(std::move(xyz));
             QCOMPARE(addColors(s, "Measurement", values), KZR_SUCCESS);
         }},
        {"attributes and names", [](QuvStreamHandle s) {
             stamp(s, "Palimor", "1.1.0");
             std::vector<Color> colors;
             // Letters and signs outside ASCII, here and in the group name, have to come through
             // the UTF-8 text unchanged.
             colors.push_back(withLocation(EngineTest::color({50, 10, -10}, kQuvColorSpace_Lab), 2, 3, "Grün ☀ «A»"));
             QCOMPARE(addColors(s, "Ziel_Größe", colors), KZR_SUCCESS);
             // The characters <, & and the double quote have to be escaped in XML, or the text
             // could not be read back. The empty value has to survive as well.
             Map attributes = makeMap({{"TitleString", "Prüfkarte 日本"}, {"Quote", "a<b & \"c\""}, {"Empty", ""}});
             QuvCxf3AddCustomAttributes(s, attributes.get(), nullptr);
         }},
    };
    return table;
}

// Every colour space the engine knows, one group each.
void addEverySpace(QuvStreamHandle stream)
{
    // Numbers without a known coordinate count are skipped, so gaps in the range do no harm. A new
    // space numbered above 28 needs this limit raised.
    for (int space = 0; space <= 28; ++space) {
        int count = 0;
        if (!QuvColorSpaceCoordinateCount(space, &count))
            continue;
        std::vector<double> values;
        // Each coordinate of a colour differs, so swapped channels show up. A four-channel space 3
        // gets 3.125, 3.25, 3.375 and 3.5; eighths are exact in a double, so the values themselves
        // carry no rounding error.
        for (int i = 0; i < count; ++i)
            values.push_back(0.125 * (i + 1) + space);
        std::vector<Color> colors;
        colors.push_back(EngineTest::color(values, space));
        QCOMPARE(addColors(stream, QStringLiteral("Space%1").arg(space), colors), KZR_SUCCESS);
    }
}

// Same groups, same colours, coordinates and locations in both streams.
void compareStreams(QuvStreamHandle expected, QuvStreamHandle actual)
{
    // The names are compared as a list, so the order of the groups counts too.
    QCOMPARE(groupNames(actual), groupNames(expected));
    for (const QString& group : groupNames(expected)) {
        const std::vector<QuvColorRef> a = colorsOf(expected, group);
        const std::vector<QuvColorRef> b = colorsOf(actual, group);
        QCOMPARE(b.size(), a.size());
        for (size_t i = 0; i < a.size(); ++i) {
            QCOMPARE(QuvColorGetColorSpace(b[i], nullptr), QuvColorGetColorSpace(a[i], nullptr));
            QCOMPARE(EngineTest::coordinates(b[i]), EngineTest::coordinates(a[i]));
            // Locations are compared only where the expected colour has one. Reading gives a
            // colour without a location a made-up SampleID and SampleName, so a strict comparison
            // would fail for the colours added without one.
            const auto location = userMapOf(a[i], "Location");
            if (!location.isEmpty())
                QCOMPARE(userMapOf(b[i], "Location"), location);
        }
    }
}

QByteArray ourDocument()
{
    Stream stream;
    builders().value("spectral measurement 1.1")(stream);
    return write(stream);
}

}

class TestQuartzelCxf3Streams : public QObject
{
    Q_OBJECT
private slots:
    void roundTripGivesTheSameText_data()
    {
        QTest::addColumn<QString>("document");
        for (const QString& name : builders().keys())
            QTest::newRow(qPrintable(name)) << name;
        // The empty name selects addEverySpace in the test below instead of a table entry.
        QTest::newRow("every colour space") << QString();
    }
    // Comparing the two texts shows that reading loses nothing that was written. A value already
    // lost in the first write would be missing from both texts, so the streams themselves are
    // compared as well.
    void roundTripGivesTheSameText()
    {
        QFETCH(QString, document);
        Stream original;
        if (document.isEmpty())
            addEverySpace(original);
        else
            builders().value(document)(original);
        const QByteArray first = write(original);
        QVERIFY(first.startsWith("<?xml"));

        Stream reread;
        QCOMPARE(read(reread, first), KZR_SUCCESS);
        const QByteArray second = write(reread);
        QCOMPARE(QString::fromUtf8(second), QString::fromUtf8(first));
        compareStreams(original, reread);
    }

    // Looks for literal pieces of the text, since a round trip alone would also pass if writer and
    // reader agreed on a wrong element name. Spacing, attribute order and number format inside
    // each piece therefore matter.
    void documentFollowsTheStandardLayout()
    {
        const QString document = QString::fromUtf8(ourDocument());
        QVERIFY(document.contains("<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">"));
        QVERIFY(document.contains("<cc:Creator>Quorvane - Quartzel</cc:Creator>"));
        QVERIFY(document.contains("<cc:Object ObjectType=\"M2_Measurement\" Name=\"A2\""));
        QVERIFY(document.contains("<cc:ReflectanceSpectrum StartWL=\"380\" ColorSpecification=\"M2_Measurement_spec\">"));
        QVERIFY(document.contains("<cc:ColorSpecification Id=\"M2_Measurement_spec\">"));
        QVERIFY(document.contains("<cc:DeviceIllumination>M2_UVExcluded</cc:DeviceIllumination>"));
        QVERIFY(document.contains("<cc:DeviceFilter>Filter_UVExcluded</cc:DeviceFilter>"));
        QVERIFY(document.contains("<cc:DeviceClass>DeviceClass_Scanning</cc:DeviceClass>"));
        QVERIFY(document.contains("<cc:CalibrationStandard>PELD</cc:CalibrationStandard>"));
        QVERIFY(document.contains("<cc:WavelengthRange StartWL=\"380\" Increment=\"10\"/>"));
        QVERIFY(document.contains("<cc:Cyan>12.5</cc:Cyan>"));
    }

    void versionStamp_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("version");
        QTest::newRow("version 1.1") << "Palimor" << "1.1.0";
        QTest::newRow("other application") << "Orvelia" << "1.1.0";
        QTest::newRow("other version") << "Palimor" << "1.0.2";
        // Without a stamp the probe still succeeds and names the creator, while application and
        // version come back empty.
        QTest::newRow("no stamp") << QString() << QString();
    }
    void versionStamp()
    {
        QFETCH(QString, application);
        QFETCH(QString, version);
        Stream stream;
        if (!application.isEmpty())
            stamp(stream, application, version);
        const QByteArray document = write(stream);
        QuvUniStringRef creator = nullptr, app = nullptr, ver = nullptr;
        KZRStatus status = -1;
        // The probe works on the text itself, so no stream has to be opened or loaded first.
        QVERIFY(QuvCxf3GetFileVersionOnly(document.constData(), &creator, &app, &ver, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(toQString(creator), QStringLiteral("Quorvane - Quartzel"));
        QCOMPARE(toQString(app), application);
        QCOMPARE(toQString(ver), version);
        for (QuvUniStringRef string : {creator, app, ver})
            QuvUniStringRelease(string);
    }

    void versionProbeRefusesOtherTexts_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("status");
        QTest::newRow("plain text") << QByteArray("Patch set 1\nA1 0 0 0 0\n") << int(KZR_FILE_PARSE_ERROR);
        // Well-formed XML with another root is a wrong format, whereas text that cannot be parsed
        // is a parse error.
        QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>")
                                   << int(KZR_INVALID_FILE_FORMAT);
        QTest::newRow("empty") << QByteArray("") << int(KZR_FILE_PARSE_ERROR);
        // The row counts on 160 bytes ending inside the stamp. A change in the length of the
        // document's opening lines can move the cut elsewhere.
        QTest::newRow("cut in its stamp") << ourDocument().left(160) << int(KZR_FILE_PARSE_ERROR);
    }
    void versionProbeRefusesOtherTexts()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, status);
        QuvUniStringRef creator = nullptr, app = nullptr, ver = nullptr;
        KZRStatus answer = -1;
        QVERIFY(!QuvCxf3GetFileVersionOnly(document.constData(), &creator, &app, &ver, &answer));
        QCOMPARE(answer, status);
        QVERIFY(!creator && !app && !ver);
    }

    void measurementRecords_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("condition");
        QTest::addColumn<int>("filter");
        QTest::newRow("M0") << "M0_Measurement" << 0 << 1;
        QTest::newRow("M1") << "M1_Measurement" << 1 << 5;
        QTest::newRow("M2") << "M2_Measurement" << 2 << 2;
        // Shows that the lookups do not depend on the group name ending in "_Measurement".
        QTest::newRow("gray M2") << "M2_Gray" << 2 << 2;
    }
    // Follows the link between group and condition in both directions after a write and a read:
    // from the group to its id, from the id to the group, and from the id to the colours.
    void measurementRecords()
    {
        QFETCH(QString, group);
        QFETCH(int, condition);
        QFETCH(int, filter);
        Stream written;
        addRecord(written, group, condition, filter, 2, spectralColors());
        Stream stream;
        QCOMPARE(read(stream, write(written)), KZR_SUCCESS);

        const QString id = group + "_spec";
        QCOMPARE(stringOut([&](QuvUniStringRef* out) { QuvCxf3GetMeasurementID(stream, text(group).get(), out, nullptr); }), id);
        QCOMPARE(stringOut([&](QuvUniStringRef* out) {
                     QVERIFY(QuvCxf3GetColorGroupForMeasurement(stream, text(id).get(), out, nullptr));
                 }),
                 group);
        int code = -1;
        KZRStatus status = -1;
        QVERIFY(QuvCxf3GetMeasurementIllumination(stream, text(id).get(), &code, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(code, condition);
        QVERIFY(QuvCxf3GetMeasurementFilterType(stream, text(id).get(), &code, &status));
        QCOMPARE(code, filter);
        QuvColorRef* colors = nullptr;
        int count = 0;
        QVERIFY(QuvCxf3GetColorsByMeasurementID(stream, text(id).get(), &colors, &count, &status));
        QCOMPARE(count, 2);
        // Index 1 is the second patch of spectralColors, so this checks the order of the colours
        // as well as their values.
        QCOMPARE(EngineTest::coordinates(colors[1]), spectrum(0.7));
    }

    // The steps build on each other: the stream starts empty, then gets a condition with no
    // settings and no colours. The same kind of query therefore fails first for the unknown id and
    // later for the absent value.
    void measurementRecordErrors()
    {
        Stream stream;
        KZRStatus status = -1;
        // An unlikely start value, compared below to show that a failed query leaves its output
        // alone.
        int code = -7;
        QVERIFY(!QuvCxf3GetMeasurementIllumination(stream, text("M0_Measurement_spec").get(), &code, &status));
        QCOMPARE(status, KZR_COLORSPEC_ID_NOT_FOUND);
        QCOMPARE(code, -7);
        QuvCxf3SetMeasurementIllumination(stream, text("nothing_spec").get(), 0, &status);
        QCOMPARE(status, KZR_COLORSPEC_ID_NOT_FOUND);

        QuvCxf3AddMeasurementCondition(stream, text("M2_Measurement_spec").get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        // The id is known by now, so the answer is KZR_NOT_PRESENT for the filter that was never
        // set, not KZR_COLORSPEC_ID_NOT_FOUND.
        QVERIFY(!QuvCxf3GetMeasurementFilterType(stream, text("M2_Measurement_spec").get(), &code, &status));
        QCOMPARE(status, KZR_NOT_PRESENT);
        QuvCxf3SetMeasurementFilterType(stream, text("M2_Measurement_spec").get(), 9, &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        // The 1 is the value addRecord uses successfully, so it is the device class 7 that gets
        // refused.
        QuvCxf3SetMeasurementType(stream, text("M2_Measurement_spec").get(), 1, 7, &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QuvColorRef* colors = nullptr;
        int count = -1;
        // A condition that no colour refers to has no data, and the count keeps its start value of
        // -1.
        QVERIFY(!QuvCxf3GetColorsByMeasurementID(stream, text("M2_Measurement_spec").get(), &colors, &count, &status));
        QCOMPARE(status, KZR_CXF_NO_DATA);
        QCOMPARE(count, -1);
        QVERIFY(!QuvCxf3GetColorGroupForMeasurement(stream, text("M2_Measurement_spec").get(), nullptr, &status));
        QCOMPARE(status, KZR_NO_COLORGROUP_FOR_COLORSPEC);
    }

    void calibrationStandardTags_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("unknown") << "Measurement" << 0 << QString() << int(KZR_SUCCESS) << "";
        QTest::newRow("KOVA") << "Measurement" << 1 << QString() << int(KZR_SUCCESS) << "KOVA";
        QTest::newRow("PELD") << "Measurement" << 2 << "PELD" << int(KZR_SUCCESS) << "PELD";
        QTest::newRow("Reference") << "Measurement" << 2 << "Reference" << int(KZR_SUCCESS) << "Reference";
        // The tag is set under "Measurements" although the group is called "Measurement"; the
        // engine treats the two as the same object. "UVMeasurement" in the last row gets no such
        // match.
        QTest::newRow("plural name") << "Measurements" << 2 << "VORQ" << int(KZR_SUCCESS) << "VORQ";
        QTest::newRow("named without name") << "Measurement" << 2 << "" << int(KZR_BAD_PARAMETER) << "";
        QTest::newRow("kind 3") << "Measurement" << 3 << "NIST" << int(KZR_BAD_PARAMETER) << "";
        QTest::newRow("no such group") << "UVMeasurement" << 1 << QString() << int(KZR_COLORGROUP_ID_NOT_FOUND)
                                       << "";
    }
    void calibrationStandardTags()
    {
        QFETCH(QString, object);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QString, readBack);
        Stream written;
        addRecord(written, "Measurement", 2, 2, 2, labColors());
        KZRStatus answer = -1;
        // A null name is passed on as a null pointer and an empty one as an empty string. The
        // distinction lets the table cover both kind 1 with no name at all and kind 2 with an
        // empty name, which is refused.
        QuvCxf3SetCalibrationStandard(written, text(object).get(), kind, name.isNull() ? nullptr : text(name).get(),
                                      &answer);
        QCOMPARE(answer, status);
        Stream stream;
        // Rows that were refused go through the write and read too, where an empty answer shows
        // that the refused tag left nothing behind.
        QCOMPARE(read(stream, write(written)), KZR_SUCCESS);
        for (const QString& asked : {QStringLiteral("Measurement"), QStringLiteral("Measurements")}) {
            const QString standard = stringOut([&](QuvUniStringRef* out) {
                QuvCxf3GetCalibrationStandard(stream, text(asked).get(), out, &answer);
            });
            QCOMPARE(answer, KZR_SUCCESS);
            QCOMPARE(standard, readBack);
        }
    }

    void customAttributesLastValueWins()
    {
        Stream written;
        Map first = makeMap({{"TableType", "3"}, {"Größe", "A4"}});
        Map second = makeMap({{"SelectedMeasurementCondition", "M2"}, {"TableType", "4"}});
        QuvCxf3AddCustomAttributes(written, first.get(), nullptr);
        QuvCxf3AddCustomAttributes(written, second.get(), nullptr);
        Stream stream;
        QCOMPARE(read(stream, write(written)), KZR_SUCCESS);
        // The map already holds an entry, which shows that the engine adds to the caller's map
        // without clearing it.
        Map attributes = makeMap({{"Kept", "yes"}});
        KZRStatus status = -1;
        QuvCxf3GetCustomAttributes(stream, attributes.get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        // The order counts. TableType keeps the place of its first setting but has the later value
        // 4, and the attribute that only the second map brought comes last.
        const QList<QPair<QString, QString>> expected = {
            {"Kept", "yes"}, {"TableType", "4"}, {"Größe", "A4"}, {"SelectedMeasurementCondition", "M2"}};
        QCOMPARE(entriesOf(attributes.get()), expected);
    }

    // The engine's own data in CustomResources survives a read and a write;
    // other applications' custom resources are passed over.
    void privateDataIsKept()
    {
        QByteArray document = write(Stream());
        const QByteArray custom =
            "<cc:CustomResources>"
            "<qz:Quartzel xmlns:qz=\"urn:quorvane:quartzel:cxf3\">"
            "<qz:ProfileParams Kind=\"Printer\"><qz:Number Name=\"Saturation\" Value=\"62.5\"/>"
            "<qz:Group Name=\"InkLimit\"><qz:Integer Name=\"Percent\" Value=\"300\"/></qz:Group>"
            "</qz:ProfileParams></qz:Quartzel>"
            "<other:Press xmlns:other=\"http://example.org/press\"><other:Speed>9</other:Speed></other:Press>"
            "</cc:CustomResources>";
        // An empty document serves as the frame, with the resources placed just before the closing
        // root tag so that the text stays well-formed.
        document.replace("</cc:CxF>", custom + "</cc:CxF>");
        Stream stream;
        QCOMPARE(read(stream, document), KZR_SUCCESS);
        const QByteArray first = write(stream);
        QVERIFY(first.contains("<qz:Number Name=\"Saturation\" Value=\"62.5\"/>"));
        QVERIFY(first.contains("<qz:Integer Name=\"Percent\" Value=\"300\"/>"));
        QVERIFY(!first.contains("Press"));
        Stream again;
        QCOMPARE(read(again, first), KZR_SUCCESS);
        // The first written text is already without the foreign resource, so from here on reading
        // and writing must change nothing.
        QCOMPARE(write(again), first);
    }

    void groupWithSeveralColorSpaces()
    {
        Stream stream;
        QCOMPARE(addColors(stream, "Measurement", spectralColors()), KZR_SUCCESS);
        // Adding to an existing group extends it and does not replace the spectra already there.
        QCOMPARE(addColors(stream, "Measurement", labColors()), KZR_SUCCESS);
        int* spaces = nullptr;
        int count = 0;
        KZRStatus status = -1;
        QuvCxf3GetColorSpacesForGroupID(stream, text("Measurement").get(), &spaces, &count, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // The spaces are listed in the order in which their colours were added.
        QCOMPARE(std::vector<int>(spaces, spaces + count), (std::vector<int>{kQuvColorSpace_Spectral, kQuvColorSpace_Lab}));
        QuvColorRef* colors = nullptr;
        QuvCxf3GetColorsByColorSpace(stream, text("Measurement").get(), kQuvColorSpace_Lab, &colors, &count, &status);
        QCOMPARE(count, 2);
        QCOMPARE(EngineTest::coordinates(colors[0]), (std::vector<double>{52.5, -3.25, 17.125}));
        QuvCxf3GetColorsByColorSpace(stream, text("Measurement").get(), kQuvColorSpace_CMYK, &colors, &count, &status);
        // The group exists but holds no CMYK colours, hence missing data and not an unknown group.
        QCOMPARE(status, KZR_CXF_NO_DATA);
    }

    void colorsCarryTheirLocation()
    {
        Stream written;
        std::vector<Color> colors = labColors();
        colors.push_back(EngineTest::color({10, 20, 30}, kQuvColorSpace_Lab)); // no location
        QCOMPARE(addColors(written, "Target", colors), KZR_SUCCESS);
        Stream stream;
        // This has to stay above the next declaration, whose local name hides the read helper for
        // the rest of the function.
        QCOMPARE(read(stream, write(written)), KZR_SUCCESS);
        const std::vector<QuvColorRef> read = colorsOf(stream, "Target");
        QCOMPARE(read.size(), size_t(3));
        const QList<QPair<QString, QString>> first = {
            {"Row", "1"}, {"Column", "1"}, {"Page", "1"}, {"SampleID", "11"}, {"SampleName", "A1"}};
        QCOMPARE(userMapOf(read[0], "Location"), first);
        // The colour without a location is the third in its group and gets "3" as both its id and
        // its name, with no row, column or page.
        const QList<QPair<QString, QString>> synthesized = {{"SampleID", "3"}, {"SampleName", "3"}};
        QCOMPARE(userMapOf(read[2], "Location"), synthesized);
    }

    // A document the user cannot use gives a status and leaves what the
    // stream held before.
    void badDocumentsKeepTheLoadedOne_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("status");
        const QByteArray ours = ourDocument();
        QTest::newRow("not XML") << QByteArray("CGATS.17\nBEGIN_DATA\n") << int(KZR_FILE_PARSE_ERROR);
        QTest::newRow("not CxF3") << QByteArray("<?xml version=\"1.0\"?><Palette/>") << int(KZR_INVALID_FILE_FORMAT);
        QTest::newRow("truncated") << ours.left(ours.size() / 2) << int(KZR_FILE_PARSE_ERROR);
        // Dropping four bytes cuts into the closing root tag, so a reader that stops after the
        // last colour data would miss the damage.
        QTest::newRow("last tag cut") << ours.left(ours.size() - 4) << int(KZR_FILE_PARSE_ERROR);
        QByteArray badNumber = ours;
        // The decimal separator has to be a point whatever the locale, so a comma makes the whole
        // document unreadable.
        badNumber.replace("<cc:Cyan>12.5</cc:Cyan>", "<cc:Cyan>12,5</cc:Cyan>");
        QTest::newRow("number with a comma") << badNumber << int(KZR_FILE_PARSE_ERROR);
        QByteArray lacking = ours;
        lacking.replace("<cc:Cyan>12.5</cc:Cyan>", "");
        QTest::newRow("colour without a channel") << lacking << int(KZR_FILE_PARSE_ERROR);
        // XML allows a single root element, so a second one after the end is an error even though
        // the document before it is complete.
        QTest::newRow("trailing garbage") << ours + "<more/>" << int(KZR_FILE_PARSE_ERROR);
    }
    void badDocumentsKeepTheLoadedOne()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, status);
        Stream stream;
        QCOMPARE(read(stream, ourDocument()), KZR_SUCCESS);
        // The state is taken as written text before the bad read and compared with a second write
        // afterwards, which would reveal a partly applied document.
        const QByteArray before = write(stream);
        KZRStatus answer = -1;
        QVERIFY(!QuvCxf3ReadStream(stream, document.constData(), &answer));
        QCOMPARE(answer, status);
        QCOMPARE(write(stream), before);
    }

    void measurementGroupWithoutColors()
    {
        // Takes the colour values out of both M2 objects by editing the text, leaving the objects
        // in place. This relies on spectralColors giving the group exactly two patches.
        QByteArray document = ourDocument();
        // An object of the group whose colour values are gone.
        const int start = document.indexOf("<cc:ColorValues>", document.indexOf("ObjectType=\"M2_Measurement\""));
        const int end = document.indexOf("</cc:ColorValues>", start) + int(strlen("</cc:ColorValues>"));
        document.remove(start, end - start);
        // The search starts where the first block was removed. The first object's ObjectType lies
        // before that point, so the next match belongs to the second object.
        const int next = document.indexOf("<cc:ColorValues>", document.indexOf("ObjectType=\"M2_Measurement\"", start));
        document.remove(next, document.indexOf("</cc:ColorValues>", next) + int(strlen("</cc:ColorValues>")) - next);
        Stream stream;
        QCOMPARE(read(stream, document), KZR_SUCCESS);
        QVERIFY(groupNames(stream).contains("M2_Measurement"));
        KZRStatus status = -1;
        // The group is still listed, so asking for its colours gives missing data, unlike the
        // KZR_COLORGROUP_ID_NOT_FOUND of a group that does not exist.
        QVERIFY(colorsOf(stream, "M2_Measurement", &status).empty());
        QCOMPARE(status, KZR_CXF_NO_DATA);
        QuvUniStringRef id = nullptr;
        QuvCxf3GetMeasurementID(stream, text("M2_Measurement").get(), &id, &status);
        // The reference to the condition sits on the colour values, so it went with them, although
        // the condition itself is still in the document.
        QCOMPARE(status, KZR_NO_COLORSPEC_IN_COLORGROUP);
        QVERIFY(!id);
        QCOMPARE(colorsOf(stream, "M0_Measurement", &status).size(), size_t(2));
    }

    void handlesAndArguments()
    {
        KZRStatus status = -1;
        // Zero is refused as no handle at all, while a handle that was valid and has been closed
        // fails in the lookup; the two give different statuses.
        QuvCxf3CloseStream(0, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QuvStreamHandle handle = QuvCxf3OpenStream(&status);
        QVERIFY(handle != 0);
        QuvCxf3CloseStream(handle, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvCxf3CloseStream(handle, &status);
        QCOMPARE(status, KZR_HANDLE_LOOKUP_ERROR);
        QVERIFY(!QuvCxf3ReadStream(handle, "<x/>", &status));
        QCOMPARE(status, KZR_HANDLE_LOOKUP_ERROR);

        Stream stream;
        QVERIFY(!QuvCxf3ReadStream(stream, nullptr, &status));
        QCOMPARE(status, KZR_INVALID_PTR);
        QCOMPARE(addColors(stream, "", labColors()), KZR_BAD_PARAMETER);
        QCOMPARE(addColors(stream, "Target", {}), KZR_BAD_PARAMETER);
        // The two refused calls above must not have created the group, so it is still unknown.
        QVERIFY(colorsOf(stream, "Target", &status).empty());
        QCOMPARE(status, KZR_COLORGROUP_ID_NOT_FOUND);

        char* message = nullptr;
        QuvCxf3WriteStream(handle, &message, nullptr, &status);
        QCOMPARE(status, KZR_HANDLE_LOOKUP_ERROR);
        // A failed write still hands out a string, which the caller has to release like a
        // document.
        QVERIFY(message && *message); // the text is the error
        QuvUniCStringRelease(message);
    }

    // Holds colour references across a second read that replaces the document. They have to keep
    // their values although the stream no longer lists the group they came from.
    void colorsStayValidUntilTheStreamCloses()
    {
        Stream stream;
        QCOMPARE(read(stream, ourDocument()), KZR_SUCCESS);
        const std::vector<QuvColorRef> before = colorsOf(stream, "M2_Measurement");
        QCOMPARE(read(stream, write(Stream())), KZR_SUCCESS); // an empty document replaces it
        QVERIFY(groupNames(stream).isEmpty());
        QCOMPARE(EngineTest::coordinates(before[0]), spectrum(0.05));
    }

    // Runs 4 * 25 = 100 round trips. Each pass has its own stream and the threads share only the
    // document, which they just read. Failures are counted in an atomic and compared after the
    // join, so the test macros run on the main thread only.
    void streamsOnSeveralThreads()
    {
        const QByteArray document = ourDocument();
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < 25; ++i) {
                    Stream stream;
                    if (read(stream, document) != KZR_SUCCESS || write(stream) != document)
                        ++failures;
                }
            });
        }
        // The threads hold references to the local document and counter, so they have to finish
        // before this function returns.
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
    }
};

// The moc output is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
PALIMOR_TEST_GUILESS_MAIN(TestQuartzelCxf3Streams)
#include "tst_QuartzelCxf3Streams.moc"
