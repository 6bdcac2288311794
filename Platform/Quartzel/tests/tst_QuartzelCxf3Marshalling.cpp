/*
 * Checks the calls that turn whole sets of target and measured colours into one XML document and
 * back. Printer data is written and read by its own pair of calls and display data is written and
 * then read through a stream; for the other kinds documentWith() builds a document group by group
 * and the slot unmarshals it. Expected sets live in Colors objects, which own their handles, and
 * compare() holds the returned arrays against them. The group names decide which output array a
 * set lands in, so they must match those the engine looks for.
 */
#include "Cxf3TestSupport.h"
#include "TestEnvironment.h"

// Whole documents of measurement data: what a marshalling call writes, its
// unmarshalling call gives back; documents without the data give a status
// and an error text.
using namespace Cxf3Test;

namespace {

// Keeps ownership and plain handles side by side: handles[i] points at the colour held by
// owned[i]. The engine takes an array of bare handles, which a vector of owning objects cannot
// give. Fill it through add() alone, so that the two vectors stay in step.
struct Colors {
    std::vector<Color> owned;
    std::vector<QuvColorRef> handles;

    void add(Color color)
    {
        // The handle is taken before the move, because color gives up its colour on the next line.
        handles.push_back(color.get());
        owned.push_back(std::move(color));
    }
    const QuvColorRef* data() const { return handles.empty() ? nullptr : handles.data(); }
    int count() const { return int(handles.size()); }
};

// Only the first number varies: cmyk(2, 30) gives 30 and 31, each followed by 10.5, 20.25 and 0.
// Different offsets keep two sets apart, so that swapped arrays fail the comparison.
Colors cmyk(int count, double offset = 0)
{
    Colors colors;
    for (int i = 0; i < count; ++i)
        colors.add(withLocation(EngineTest::color({offset + i, 10.5, 20.25, 0}, kQuvColorSpace_CMYK), 1, i + 1,
                                QStringLiteral("P%1").arg(i + 1)));
    return colors;
}

// Each further colour raises the value by 0.01: spectra(3, 0.1) asks spectrum() for 0.1, 0.11 and
// 0.12. That makes a changed order visible, and different bases do the same for swapped sets.
Colors spectra(int count, double base)
{
    Colors colors;
    for (int i = 0; i < count; ++i)
        colors.add(EngineTest::color(spectrum(base + 0.01 * i), kQuvColorSpace_Spectral));
    return colors;
}

// A failed check leaves only this helper: the failure is recorded, but the calling slot goes on.
// The count is compared first because it bounds the loop over both arrays. Only the coordinates
// and their order are compared, so maps or tags need checks of their own.
void compare(const QuvColorRef* actual, int actualCount, const Colors& expected)
{
    QCOMPARE(actualCount, expected.count());
    QVERIFY(actual);
    for (int i = 0; i < actualCount; ++i)
        QCOMPARE(EngineTest::coordinates(actual[i]), EngineTest::coordinates(expected.handles[size_t(i)]));
}

// Takes over the string and releases it, so the caller must not use the handle again.
QString textOf(QuvUniStringRef string)
{
    const QString result = toQString(string);
    QuvUniStringRelease(string);
    return result;
}

// A document with the given groups, written through a stream.
QByteArray documentWith(const QList<QPair<QString, const Colors*>>& groups, bool measured = false)
{
    Stream stream;
    for (const auto& [group, colors] : groups) {
        std::vector<Color> copies;
        // Color releases what it holds, while these handles still belong to the caller's set.
        // Wrapping them directly would release each colour twice, so copies are made.
        for (QuvColorRef handle : colors->handles)
            copies.push_back(Color(QuvColorCopy(handle, nullptr)));
        // Target and GrayTarget are written as plain colours even when measured is set. Any other
        // group then gets a specification named after it, for example M0_Gray_spec.
        if (measured && group != "Target" && group != "GrayTarget")
            addMeasuredColors(stream, group, group + "_spec", copies);
        else
            addColors(stream, group, copies);
    }
    // Each document gets these two attributes, which is why slots below expect a size of 2.
    Map attributes = makeMap({{"TitleString", "Graukarte"}, {"GlossLevel", "2"}});
    QuvCxf3AddCustomAttributes(stream, attributes.get(), nullptr);
    return write(stream);
}

}

class TestQuartzelCxf3Marshalling : public QObject
{
    Q_OBJECT
private slots:
    void printerQAWorkflowRoundTrip()
    {
        // With 3 wedge and 5 reference patches, an exchange of the two halves cannot pass the
        // count checks. The umlaut in the attributes tests that text outside ASCII survives as
        // well.
        const Colors wedgeTargets = cmyk(3), wedgeM2 = spectra(3, 0.1), referenceTargets = cmyk(5, 50),
                     referenceM2 = spectra(5, 0.4);
        Map attributes = makeMap({{"ControlWedgeType", "Fogra MediaWedge"}, {"ReferenceFileName", "Referenz ä.cxf"}});
        KZRStatus status = -1;
        QuvUniStringRef error = nullptr;
        const QString document = textOf(QuvPrinterQAWorkflowMarshalToCxf3(
            wedgeTargets.count(), wedgeTargets.data(), wedgeM2.data(), referenceTargets.count(), referenceTargets.data(),
            referenceM2.data(), attributes.get(), &error, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(!error);

        Stream stream;
        int wedgeCount = 0, referenceCount = 0;
        QuvColorRef *wt = nullptr, *wm = nullptr, *rt = nullptr, *rm = nullptr;
        Map read = makeMap({});
        // The temporary made by text() lives until the end of the statement, so its string is
        // valid during the call and no longer.
        QuvPrinterQAWorkflowUnMarshalFromCxf3(stream, text(document).get(), &wedgeCount, &wt, &wm, &referenceCount, &rt,
                                              &rm, read.get(), &error, &status);
        QCOMPARE(status, KZR_SUCCESS);
        compare(wt, wedgeCount, wedgeTargets);
        compare(wm, wedgeCount, wedgeM2);
        compare(rt, referenceCount, referenceTargets);
        compare(rm, referenceCount, referenceM2);
        QCOMPARE(entriesOf(read.get()), entriesOf(attributes.get()));
        QCOMPARE(userMapOf(wt[2], "Location"), userMapOf(wedgeTargets.handles[2], "Location"));
    }

    // The program passes no array (and a count) for what it could not collect.
    void printerQAWithoutReference()
    {
        const Colors wedgeTargets = cmyk(2), wedgeM2 = spectra(2, 0.1);
        KZRStatus status = -1;
        // The 7 comes with null arrays, so it must be ignored; going by it would read seven
        // handles through a null pointer.
        const QString document = textOf(QuvPrinterQAWorkflowMarshalToCxf3(
            2, wedgeTargets.data(), wedgeM2.data(), 7, nullptr, nullptr, nullptr, nullptr, &status));
        QCOMPARE(status, KZR_SUCCESS);
        Stream stream;
        int wedgeCount = 0, referenceCount = -1;
        QuvColorRef *wt = nullptr, *wm = nullptr, *rt = nullptr, *rm = nullptr;
        QuvPrinterQAWorkflowUnMarshalFromCxf3(stream, text(document).get(), &wedgeCount, &wt, &wm, &referenceCount, &rt,
                                              &rm, nullptr, nullptr, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(wedgeCount, 2);
        QCOMPARE(referenceCount, 0);
        QVERIFY(!rt && !rm);
    }

    void unmarshallingRefusesOtherDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("status");
        // The group lists below hold only the address of lab, so it has to outlive the
        // documentWith() calls.
        const Colors lab = [] {
            Colors colors;
            colors.add(EngineTest::color({50, 0, 0}, kQuvColorSpace_Lab));
            return colors;
        }();
        // Three different failures: well-formed XML of another kind, a proper document cut off
        // after 300 bytes, and a complete one whose only group is none that the two calls look
        // for.
        QTest::newRow("not CxF3") << QByteArray("<?xml version=\"1.0\"?><svg/>") << int(KZR_INVALID_FILE_FORMAT);
        QTest::newRow("truncated") << documentWith({{"Target", &lab}}).left(300) << int(KZR_FILE_PARSE_ERROR);
        QTest::newRow("other groups") << documentWith({{"Standard", &lab}}) << int(KZR_CXF_NO_DATA);
    }
    void unmarshallingRefusesOtherDocuments()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, status);
        Stream stream;
        int count = -1, grayCount = -1;
        QuvColorRef* colors[6] = {};
        QuvUniStringRef error = nullptr;
        KZRStatus answer = -1;
        QuvOBCDataUnMarshalFromCxf3(stream, text(QString::fromUtf8(document)).get(), &count, &colors[0], &colors[1],
                                    &colors[2], &grayCount, &colors[3], &colors[4], &colors[5], nullptr, &error,
                                    &answer);
        QCOMPARE(answer, status);
        QVERIFY(!textOf(error).isEmpty());
        // The count keeps its start value on failure, so a caller has to go by the status and not
        // by the count.
        QCOMPARE(count, -1);

        // textOf() has released the first string, so the pointer is cleared before it is used
        // again. The same stream serves the second call, as a refused document must leave it
        // usable.
        error = nullptr;
        QuvColorRef *wt = nullptr, *wm = nullptr;
        QuvPrinterQAWorkflowUnMarshalFromCxf3(stream, text(QString::fromUtf8(document)).get(), &count, &wt, &wm,
                                              &grayCount, &wt, &wm, nullptr, &error, &answer);
        QCOMPARE(answer, status);
        QVERIFY(!textOf(error).isEmpty());
    }

    void obcData()
    {
        const Colors targets = cmyk(4), m0 = spectra(4, 0.3), m2 = spectra(4, 0.2), gray = cmyk(2, 30),
                     grayM0 = spectra(2, 0.5), grayM2 = spectra(2, 0.45);
        // UVMeasurement has to come back as the M0 set and VISMeasurement as the M2 set. Outputs 0
        // to 2 take targets, M0 and M2, and 3 to 5 the same for the grey patches, with count and
        // grayCount as the lengths of the two halves.
        const QByteArray document = documentWith({{"Target", &targets}, {"UVMeasurement", &m0},
                                                  {"VISMeasurement", &m2}, {"GrayTarget", &gray},
                                                  {"M0_Gray", &grayM0}, {"M2_Gray", &grayM2}},
                                                 true);
        Stream stream;
        int count = 0, grayCount = 0;
        QuvColorRef* colors[6] = {};
        Map attributes = makeMap({});
        KZRStatus status = -1;
        QuvOBCDataUnMarshalFromCxf3(stream, text(QString::fromUtf8(document)).get(), &count, &colors[0], &colors[1],
                                    &colors[2], &grayCount, &colors[3], &colors[4], &colors[5], attributes.get(),
                                    nullptr, &status);
        QCOMPARE(status, KZR_SUCCESS);
        compare(colors[0], count, targets);
        compare(colors[1], count, m0);
        compare(colors[2], count, m2);
        compare(colors[3], grayCount, gray);
        compare(colors[4], grayCount, grayM0);
        compare(colors[5], grayCount, grayM2);
        QCOMPARE(entriesOf(attributes.get()).size(), 2);
    }

    void obcDataIncomplete_data()
    {
        QTest::addColumn<int>("m2Count");
        QTest::addColumn<bool>("withGray");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // The first row sets 3 M2 spectra against 4 targets while all groups are present; the
        // second has full sets of 4 but leaves out the grey groups. The texts are compared word
        // for word, so rewording a message in the engine breaks these rows.
        QTest::newRow("M2 values missing") << 3 << true << int(KZR_CXF_MARSHAL_DATA_SIZE_MISMATCH)
                                           << "4 targets but 3 M2 measurements";
        QTest::newRow("no gray patches") << 4 << false << int(KZR_CXF_NO_DATA)
                                         << "the document holds no grey targets";
    }
    void obcDataIncomplete()
    {
        QFETCH(int, m2Count);
        QFETCH(bool, withGray);
        QFETCH(int, status);
        QFETCH(QString, error);
        const Colors targets = cmyk(4), m0 = spectra(4, 0.3), m2 = spectra(m2Count, 0.2), gray = cmyk(2, 30),
                     grayM0 = spectra(2, 0.5), grayM2 = spectra(2, 0.45);
        QList<QPair<QString, const Colors*>> groups = {
            {"Target", &targets}, {"UVMeasurement", &m0}, {"VISMeasurement", &m2}};
        if (withGray)
            groups << QPair<QString, const Colors*>("GrayTarget", &gray) << QPair<QString, const Colors*>("M0_Gray", &grayM0)
                   << QPair<QString, const Colors*>("M2_Gray", &grayM2);
        Stream stream;
        int count = -1, grayCount = -1;
        QuvColorRef* colors[6] = {};
        QuvUniStringRef text = nullptr;
        KZRStatus answer = -1;
        // The qualified name is needed because the local variable text hides the helper function.
        QuvOBCDataUnMarshalFromCxf3(stream, Cxf3Test::text(QString::fromUtf8(documentWith(groups, true))).get(), &count,
                                    &colors[0], &colors[1], &colors[2], &grayCount, &colors[3], &colors[4], &colors[5],
                                    nullptr, &text, &answer);
        QCOMPARE(answer, status);
        QCOMPARE(textOf(text), error);
        // Still -1 although the four targets themselves were complete: the count must not be
        // written before the sets have passed their checks.
        QCOMPARE(count, -1);
    }

    void measurementData_data()
    {
        QTest::addColumn<QString>("measuredGroup");
        // All three group names have to end up in the same output array.
        QTest::newRow("plain measurements") << "Measurement";
        QTest::newRow("UV-excluded measurements") << "VISMeasurement";
        QTest::newRow("version 1.1 M2 group") << "M2_Measurement";
    }
    void measurementData()
    {
        QFETCH(QString, measuredGroup);
        const Colors targets = cmyk(3), measured = spectra(3, 0.25);
        const QByteArray document = documentWith({{"Target", &targets}, {measuredGroup, &measured}}, true);
        Stream stream;
        QuvColorRef *targetOut = nullptr, *measuredOut = nullptr;
        int count = 0;
        Map attributes = makeMap({});
        KZRStatus status = -1;
        // This call takes the measured array before the targets, the reverse of the OBC call's
        // order.
        QuvMeasurementDataWithCustomAttributesUnmarshalFromCxf3(stream, text(QString::fromUtf8(document)).get(),
                                                                &measuredOut, &targetOut, &count, 0, attributes.get(),
                                                                nullptr, &status);
        QCOMPARE(status, KZR_SUCCESS);
        compare(targetOut, count, targets);
        compare(measuredOut, count, measured);
        QCOMPARE(entriesOf(attributes.get()).value(0), (QPair<QString, QString>("TitleString", "Graukarte")));
    }

    void measurementDataWithoutMeasurements()
    {
        const Colors targets = cmyk(3);
        Stream stream;
        QuvColorRef *targetOut = nullptr, *measuredOut = nullptr;
        int count = -1;
        QuvUniStringRef error = nullptr;
        KZRStatus status = -1;
        // Targets alone are not enough here, whereas the patch call below accepts a document
        // without measurements.
        QuvMeasurementDataWithCustomAttributesUnmarshalFromCxf3(
            stream, text(QString::fromUtf8(documentWith({{"Target", &targets}}))).get(), &measuredOut, &targetOut,
            &count, 0, nullptr, &error, &status);
        QCOMPARE(status, KZR_CXF_NO_DATA);
        QCOMPARE(textOf(error), QStringLiteral("the document holds no measured colours"));
        QCOMPARE(count, -1);
    }

    void patchData_data()
    {
        QTest::addColumn<QString>("targetGroup");
        QTest::addColumn<bool>("withMeasurements");
        QTest::newRow("targets") << "Target" << false;
        QTest::newRow("targets and measurements") << "Target" << true;
        // Neither this group nor CorePatch is called Target, yet their colours must be returned as
        // the patch colours.
        QTest::newRow("placeholder") << "TargetNotYetDefined" << false;
        QTest::newRow("device colours of another name") << "CorePatch" << false;
    }
    void patchData()
    {
        QFETCH(QString, targetGroup);
        QFETCH(bool, withMeasurements);
        const Colors targets = cmyk(2), measured = spectra(2, 0.6);
        QList<QPair<QString, const Colors*>> groups = {{targetGroup, &targets}};
        if (withMeasurements)
            groups.append({"Measurement", &measured});
        Stream stream;
        QuvColorRef *colors = nullptr, *further = nullptr;
        int count = 0;
        Map attributes = makeMap({});
        KZRStatus status = -1;
        // documentWith() runs without its measured flag, so the Measurement group is written as
        // plain colours, and the call has to return it in further all the same.
        QuvPatchDataWithCustomAttributesUnmarshalFromCxf3(stream, text(QString::fromUtf8(documentWith(groups))).get(),
                                                          &colors, &count, &further, attributes.get(), nullptr, &status);
        QCOMPARE(status, KZR_SUCCESS);
        compare(colors, count, targets);
        // further has no count of its own: null stands for no measurements, and otherwise it is as
        // long as colors.
        if (withMeasurements)
            compare(further, count, measured);
        else
            QVERIFY(!further);
        QCOMPARE(entriesOf(attributes.get()).size(), 2);
    }

    // Display readings are written as emissive ones in cd/m2, also when the
    // caller's colours carry no emissive tag (the measured XYZ of a patch list).
    void displayData_data()
    {
        QTest::addColumn<bool>("tagged");
        QTest::newRow("emissive colours") << true;
        QTest::newRow("plain XYZ colours") << false;
    }
    void displayData()
    {
        QFETCH(bool, tagged);
        Colors values, targets, optTargets;
        for (int i = 0; i < 3; ++i) {
            Color xyz = EngineTest::color({20.0 + i, 21.5 + i, 23.25 + i}, kQuvColorSpace_XYZ);
            // The tag has to be set before the move, after which xyz no longer holds the colour.
            // The checks below are the same for tagged and untagged colours.
            if (tagged)
                QuvColorSetEmmisive(xyz.get(), 1, nullptr);
            values.add(std::move(xyz));
            targets.add(EngineTest::color({85.0 * i, 85.0 * i, 85.0 * i}, kQuvColorSpace_RGB));
            optTargets.add(EngineTest::color({255.0, 127.5, 63.75 * i}, kQuvColorSpace_RGB));
        }
        KZRStatus status = -1;
        // The second set is incomplete: its targets only.
        const QString document = textOf(QuvDisplayDataMarshalToCxf3(3, values.data(), targets.data(), 3, nullptr,
                                                                     optTargets.data(), nullptr, nullptr, &status));
        QCOMPARE(status, KZR_SUCCESS);
        // The raw text is searched because comparing coordinates after reading would not show
        // whether the values were written as emissive.
        QVERIFY(document.contains("<cc:ColorEmissiveCIEXYZ ColorSpecification=\"Measurement_spec\">"));
        QVERIFY(document.contains("<cc:MeasurementType>Colorimetric_Emissive</cc:MeasurementType>"));
        QVERIFY(document.contains("<cc:EmissiveMode>EmissiveMode_Other</cc:EmissiveMode>"));
        QVERIFY(document.contains("<cc:LuminanceUnitsType>cd/m2</cc:LuminanceUnitsType>"));
        // D50 and an angle of 45 describe a sample lit from outside, which a display is not, so
        // both must be absent.
        QVERIFY(!document.contains("<cc:Illuminant>D50</cc:Illuminant>"));
        QVERIFY(!document.contains("<cc:IlluminationAngle>45</cc:IlluminationAngle>"));
        Stream stream;
        QCOMPARE(read(stream, document.toUtf8()), KZR_SUCCESS);
        // The list ends with OptTarget because the second set's measured array was null, and no
        // empty group may be written for it.
        QCOMPARE(groupNames(stream), (QStringList{"Target", "Measurement", "OptTarget"}));
        // From here on read names this vector and hides the helper function, so another document
        // has to be read before this line.
        const std::vector<QuvColorRef> read = colorsOf(stream, "Measurement");
        compare(read.data(), int(read.size()), values);
        const std::vector<QuvColorRef> opt = colorsOf(stream, "OptTarget");
        compare(opt.data(), int(opt.size()), optTargets);

        QuvUniStringRef error = nullptr;
        // With no colours at all the result must be a null string and not a document without
        // groups.
        QVERIFY(!QuvDisplayDataMarshalToCxf3(0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, &error, &status));
        QCOMPARE(status, KZR_CXF_NO_DATA);
        QVERIFY(!textOf(error).isEmpty());
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelCxf3Marshalling)
#include "tst_QuartzelCxf3Marshalling.moc"
