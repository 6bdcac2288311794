/*
 * Builds parameters and colour lists through the engine, writes them as CxF3 text, reads that text
 * into a fresh Stream and compares the result with what went in. The builders in the anonymous
 * namespace use fixed values, and many expected numbers in the tests are theirs, so a change in a
 * builder has to be followed there. Parameters are compared mostly by marshalling them again,
 * after the creation dates have been taken out. Other tests pass missing, damaged or mismatched
 * input and check the status, and in some cases the error text as well.
 */
#include "Cxf3TestSupport.h"
#include "TestEnvironment.h"

#include <QRegularExpression>

#include <functional>

// The engine's display, printer and device-link parameters in CxF3
// documents: marshalled and unmarshalled they are the same parameters, and
// the printer-workflow, OBC and ambient documents give back what they were
// given.
using namespace Cxf3Test;

namespace {

// Owns one engine handle and releases it at the end of the scope. The release function is a
// template argument, so the object holds nothing but the handle. Copying is deleted because two
// owners would release the same handle twice. Params uses it for printer, display and device-link
// parameters alike, as they share one handle type and one release function.
template <class Handle, void (*Release)(Handle) noexcept>
struct Owned {
    // Public because some tests need the bare handle, for example to choose between it and nullptr
    // in a conditional expression.
    Handle handle;
    explicit Owned(Handle h) : handle(h) {}
    Owned(const Owned&) = delete;
    ~Owned() { Release(handle); }
    // Lets the object be passed straight to engine functions. Ownership stays here, so the handle
    // must not be kept beyond the life of this object.
    operator Handle() const { return handle; }
};
using Params = Owned<QuvProfileParamsRef, QuvProfilePrinterParamsRelease>;

// The handles are borrowed: the colours have to outlive the result. Where the tests write
// handlesOf(x).data() as an argument, the temporary vector lives until the end of that full
// expression, long enough for the call but not for a pointer kept afterwards.
std::vector<QuvColorRef> handlesOf(const std::vector<Color>& colors)
{
    std::vector<QuvColorRef> handles;
    for (const Color& color : colors)
        handles.push_back(color.get());
    return handles;
}

// Each spectrum differs from its neighbour, so a list that comes back in the wrong order is
// noticed: spectra(3, 0.3) uses 0.30, 0.31 and 0.32. Tests pick different bases for M0 and M2 so
// that the two lists cannot be swapped unseen.
std::vector<Color> spectra(int count, double base)
{
    std::vector<Color> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back(EngineTest::color(spectrum(base + 0.01 * i), kQuvColorSpace_Spectral));
    return colors;
}

// Only the first of the six channels changes with the index: entry 2 is {20, 20, 30, 40, 50,
// 60.5}. The 60.5 at the end shows whether fractions and the last extra channel survive.
std::vector<Color> cmykPlus2(int count)
{
    std::vector<Color> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back(EngineTest::color({10.0 * i, 20, 30, 40, 50, 60.5}, kQuvColorSpace_CMYKPlus2));
    return colors;
}

// Printer parameters with every kind of setting: sub-objects, names,
// attributes and OBC parameters with their colours.
QuvProfileParamsRef printerParams()
{
    // The caller owns the result and wraps it in Params. The sub-objects are created, handed to
    // their setter and released at once, while the parameters go on being used.
    QuvProfileParamsRef params = QuvProfilePrinterParamsCreate(nullptr);
    QuvProfilePrinterParamsSetProfileVersion(params, 2, nullptr);
    QuvInkLimitRef limit = QuvInkLimitCreate(kQuvColorSpace_CMYKPlus2, 320, nullptr);
    QuvProfilePrinterParamsSetInkLimit(params, limit, nullptr);
    QuvInkLimitRelease(limit);
    // Two parallel arrays of three curve points; the 3 in the call is the length of both. The
    // middle black value 45.5 and the width 42.5 are read back in printerParametersReadBack.
    const double black[] = {0, 45.5, 100}, lightness[] = {100, 50, 0};
    QuvBlackGenerationRef generation = QuvBlackGenerationCreate(false, true, black, lightness, 3, -1, 42.5, nullptr);
    QuvProfilePrinterParamsSetBlackGeneration(params, generation, nullptr);
    QuvBlackGenerationRelease(generation);
    const double amounts[] = {0, 0.5, 1}, positions[] = {0, 56, 100};
    QuvInkGenerationRef ink = QuvInkGenerationCreate(true, amounts, positions, 3, nullptr, 30, 70);
    // Set for index 2 alone. The read-back test expects settings at 2 and none at 1, so the index
    // itself has to survive the document.
    QuvProfilePrinterParamsSetExtraColorInkGeneration(params, ink, 2, nullptr);
    QuvInkGenerationRelease(ink);
    String orange = text("Orange"), green = text("Grün");
    // The array borrows the handles of the two strings, which therefore are named variables that
    // live past the call. The umlaut takes a non-ASCII name through the XML.
    const QuvUniStringRef names[] = {orange.get(), green.get()};
    QuvProfilePrinterParamsSetExtraColorNames(params, names, 2, nullptr);
    // Differs from the 50.0 that default parameters report, so a lost value cannot pass for a kept
    // one. The row with the broken number searches the document for this very text, "61.25".
    QuvProfilePrinterParamsSetSaturation(params, 61.25, nullptr);
    QuvProfilePrinterParamsSetTableBitDepth(params, 8, nullptr);
    QuvProfilePrinterParamsSetTableSizeAToBWithEnum(params, 4, kQuvColorSpace_CMYKPlus2, nullptr);
    QuvProfilePrinterParamsSetColorSpace(params, kQuvColorSpace_CMYKPlus2, nullptr);
    QuvProfilePrinterParamsSetChromaticAdaptation(params, 5, nullptr);
    QuvProfilePrinterParamsSetEnableCxfData(params, true, nullptr);
    QuvIlluminantRef illuminant = QuvIlluminantCreateForStandard(kQuvIlluminant_D65, nullptr);
    QuvViewingEnvironmentRef lighting = QuvViewingEnvironmentCreateWithIlluminant(illuminant, nullptr);
    QuvProfilePrinterParamsSetViewIlluminant(params, lighting, nullptr);
    QuvViewingEnvironmentRelease(lighting);
    QuvIlluminantRelease(illuminant);
    // These two entries turn up again as the attributes of the printer-workflow document, and
    // "Titel" is the one that uvIncludedAndExcludedData overrides.
    Map attributes = makeMap({{"TableType", "3"}, {"Titel", "Prüfkarte"}});
    QuvProfilePrinterParamsSetCustomAttributes(params, attributes.get(), nullptr);

    QuvProfileOBCParamsRef obc = QuvProfileOBCParamsCreate(nullptr);
    const std::vector<Color> grayTargets = cmykPlus2(2), grayM0 = spectra(2, 0.6), grayM2 = spectra(2, 0.5);
    // The setter takes the M2 spectra before the M0 spectra, while
    // QuvProfileOBCParamsGetGrayPatches gives M0 first. Both lists have the same type, so the
    // compiler would not notice a swap.
    QuvProfileOBCParamsSetGrayPatches(obc, handlesOf(grayTargets).data(), handlesOf(grayM2).data(),
                                      handlesOf(grayM0).data(), 2, nullptr);
    const std::vector<Color> m0 = spectra(3, 0.3), m2 = spectra(3, 0.25);
    // Here the order is M0, then M2, unlike in the call for the grey patches.
    QuvProfileOBCParamsSetMeasuredUVSpectrals(obc, handlesOf(m0).data(), handlesOf(m2).data(), 3, nullptr);
    Map obcAttributes = makeMap({{"GrayChartType", "1"}});
    QuvProfileOBCParamsSetOBCCustomAttributes(obc, obcAttributes.get(), nullptr);
    // Attached only after it has been filled, so the result does not depend on whether later
    // changes to obc would still reach the parameters.
    QuvProfilePrinterParamsSetOBCParams(params, obc, nullptr);
    QuvProfileOBCParamsRelease(obc);
    return params;
}

// The caller owns the result. Contrast ratio, ambient value and white point are read back one by
// one in displayParametersFromAStream; the other settings are covered by comparing marshalled
// texts.
QuvProfileParamsRef displayParams()
{
    QuvProfileParamsRef params = QuvProfileDisplayParamsCreate(nullptr);
    QuvProfileDisplayParamsSetContrastRatio(params, 850, nullptr);
    // The five values all differ, so a reader that mixed up two of them would change the text
    // marshalled a second time.
    QuvProfileDisplayParamsSetCustomGamma(params, 2.4, 1, 0.055, 0.1, 0.2, nullptr);
    Color white = EngineTest::color({100, 0.3457, 0.3585}, kQuvColorSpace_Yxy);
    QuvProfileDisplayParamsSetMeasuredWhitePoint(params, text("Paper D50 (Lumo)").get(), white.get(), nullptr);
    QuvProfileDisplayParamsSet_mmod_TagInfo(params, 0x4D52, 0x2701, 123456789u, 0x1A2B, nullptr);
    QuvProfileDisplayParamsSetAmbient(params, 64.5, nullptr);
    Map attributes = makeMap({{"Whitepoint_Measurement_Mode", "1"}});
    QuvProfileDisplayParamsSetCustomAttributes(params, attributes.get(), nullptr);
    return params;
}

QuvProfileParamsRef linkParams()
{
    QuvProfileParamsRef params = QuvLinkProfileParamsCreate(kQuvColorSpace_CMYK, kQuvColorSpace_RGB, nullptr);
    QuvLinkProfileParamsSetGamutMapping(params, 3, nullptr);
    QuvLinkProfileParamsSetInkLimit(params, 300, nullptr);
    QuvLinkProfileParamsSetPreserveColorWithSpreadAndMappingSettings(params, COMPONENT_BLACK, 20, 10, 1, nullptr);
    QuvLinkProfileParamsSetTableDimensions(params, 17, nullptr);
    std::vector<Color> targets;
    targets.push_back(EngineTest::color({255, 0, 0}, kQuvColorSpace_RGB));
    const std::vector<Color> measured = spectra(1, 0.4);
    // The two lists run in parallel and share the count: target i belongs to measured spectrum i,
    // here a single pair.
    QuvLinkProfileParamsSetSourceData(params, handlesOf(targets).data(), handlesOf(measured).data(), 1, nullptr);
    return params;
}

// Copies the engine's text into a QString and releases the original, so callers have nothing to
// free. Callers that do not care about the status may leave it out.
QString marshal(QuvProfileParamsRef params, KZRStatus* status = nullptr)
{
    QuvUniStringRef text = QuvMarshalProfileParamsToCxf3(params, nullptr, status);
    const QString result = toQString(text);
    QuvUniStringRelease(text);
    return result;
}

// The text without its creation dates, which follow the clock.
QString withoutDates(QString document)
{
    // Takes out the whole element. [^<]* cannot run past the next tag, so each date is removed by
    // itself and the text between two dates stays. Two documents marshalled at different moments
    // can then be compared as strings.
    return document.remove(QRegularExpression("<cc:CreationDate>[^<]*</cc:CreationDate>"));
}

// Gives the bytes of a stream that holds only what fill put into it. A failing QCOMPARE or QVERIFY
// inside the lambda returns from the lambda alone: the failure is recorded, but the stream is
// still written and the test carries on.
QByteArray writtenWith(const std::function<void(QuvStreamHandle)>& fill)
{
    Stream stream;
    fill(stream);
    return write(stream);
}

}

// Every slot builds its own streams and parameters, and the class has no members, so the slots do
// not influence each other.
class TestQuartzelCxf3Params : public QObject
{
    Q_OBJECT
private slots:
    void parametersRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("printer") << 0;
        QTest::newRow("display") << 1;
        QTest::newRow("device link") << 2;
    }
    void parametersRoundTrip()
    {
        QFETCH(int, kind);
        // Kind 0 is printer and 1 is display; any other number picks the device link, so a new row
        // needs its own branch here.
        Params original(kind == 0 ? printerParams() : kind == 1 ? displayParams() : linkParams());
        KZRStatus status = -1;
        const QString document = marshal(original, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(document.contains("<qz:ProfileParams Kind="));

        Stream stream;
        QuvUniStringRef error = nullptr;
        // The call does two things: it returns new parameters, which Params owns, and it leaves
        // the document in the stream, where the last comparison finds it.
        Params read(QuvUnmarshalProfileParamsFromCxf3(stream, text(document).get(), &error, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(read.handle && !error);
        // Marshalling again stamps a new creation date, hence the comparison without dates.
        QCOMPARE(withoutDates(marshal(read)), withoutDates(document));
        // The dates are compared here as well, because this is the original text and not a newly
        // marshalled one.
        QCOMPARE(QString::fromUtf8(write(stream)), document); // the stream keeps the text as it was
    }

    // Completes the round trip above. A setting that the writer drops would be missing from both
    // texts there and go unnoticed; here the getters are compared with the values from
    // printerParams.
    void printerParametersReadBack()
    {
        Params original(printerParams());
        Stream stream;
        Params read(QuvUnmarshalProfileParamsFromCxf3(stream, text(marshal(original)).get(), nullptr, nullptr));
        QCOMPARE(QuvProfilePrinterParamsGetSaturation(read, nullptr), 61.25);
        QCOMPARE(QuvProfilePrinterParamsGetTableSizeAToBEnum(read, nullptr), 4);
        // The functions ending in Copy give the caller an object of its own, which has to be
        // released.
        QuvInkLimitRef limit = QuvProfilePrinterParamsInkLimitCopy(read, nullptr);
        QCOMPARE(QuvInkLimitGetInkValue(limit, nullptr), 320);
        QuvInkLimitRelease(limit);
        QuvBlackGenerationRef generation = QuvProfilePrinterParamsBlackGenerationCopy(read, nullptr);
        double black[3] = {}, lightness[3] = {};
        QuvBlackGenerationGetCurvePoints(generation, black, lightness, 3, nullptr);
        QCOMPARE(black[1], 45.5);
        QCOMPARE(QuvBlackGenerationGetBlackWidth(generation, nullptr), 42.5);
        QuvBlackGenerationRelease(generation);
        QVERIFY(QuvProfilePrinterParamsHasViewIlluminant(read, nullptr));
        QVERIFY(QuvProfilePrinterParamsHasExtraColorInkGeneration(read, 2, nullptr));
        QVERIFY(!QuvProfilePrinterParamsHasExtraColorInkGeneration(read, 1, nullptr));
        const QList<QPair<QString, QString>> attributes = {{"TableType", "3"}, {"Titel", "Prüfkarte"}};
        QCOMPARE(entriesOf(QuvProfilePrinterParamsGetCustomAttributes(read, nullptr)), attributes);
        // Not released here, unlike the results of the Copy functions; it is used only while read
        // is alive.
        QuvProfileOBCParamsRef obc = QuvProfilePrinterParamsGetOBCParams(read, nullptr);
        QuvColorRef *targets = nullptr, *m0 = nullptr, *m2 = nullptr;
        int count = 0;
        QuvProfileOBCParamsGetGrayPatches(obc, &targets, &m0, &m2, &count, nullptr);
        QCOMPARE(count, 2);
        // Entry 1 of spectra(2, 0.6). The sum is written as the builder computes it, since the
        // literal 0.61 might differ in the last bit and the vectors are compared exactly.
        QCOMPARE(EngineTest::coordinates(m0[1]), spectrum(0.6 + 0.01));
        QCOMPARE(EngineTest::coordinates(targets[1]), (std::vector<double>{10, 20, 30, 40, 50, 60.5}));
    }

    void displayParametersFromAStream()
    {
        Params original(displayParams());
        // Takes the other way into a document: the parameters are added to a stream and written
        // from there, and no marshalled text is involved.
        const QByteArray document = writtenWith([&](QuvStreamHandle stream) {
            QuvCxf3AddProfileParams(stream, original, nullptr);
        });
        Stream stream;
        QCOMPARE(read(stream, document), KZR_SUCCESS);
        // QuvCxf3GetDisplayProfileParams fills parameters that exist already, so the test has to
        // create them first. Their kind matters, as the printer parameters further down show.
        Params filled(QuvProfileDisplayParamsCreate(nullptr));
        KZRStatus status = -1;
        QuvCxf3GetDisplayProfileParams(stream, filled, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvProfileDisplayParamsGetContrastRatio(filled, nullptr), 850.0);
        QCOMPARE(QuvProfileDisplayParamsGetAmbient(filled, nullptr), 64.5);
        QuvUniStringRef name = nullptr;
        QuvColorRef white = nullptr;
        QuvProfileDisplayParamsGetMeasuredWhitePoint(filled, &name, &white, nullptr);
        QCOMPARE(toQString(name), QStringLiteral("Paper D50 (Lumo)"));
        QCOMPARE(EngineTest::coordinates(white), (std::vector<double>{100, 0.3457, 0.3585}));
        // The getter hands over the colour, so it is released once its coordinates have been
        // compared.
        QuvColorRelease(white);
        QCOMPARE(withoutDates(marshal(filled)), withoutDates(marshal(original)));

        Params printer(QuvProfilePrinterParamsCreate(nullptr));
        // The stream does hold display parameters; it is the target of the wrong kind that is
        // refused.
        QuvCxf3GetDisplayProfileParams(stream, printer, &status);
        QCOMPARE(status, KZR_TYPE_MISMATCH);
        // With a target of the right kind but nothing in the stream, the answer is a different
        // status, so a caller can tell the two cases apart.
        Stream empty;
        QuvCxf3GetDisplayProfileParams(empty, filled, &status);
        QCOMPARE(status, KZR_CXF_NO_DATA);
    }

    void unmarshallingRefusesDocumentsWithoutParameters_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("status");
        QTest::newRow("not CxF3") << QByteArray("Lighting: D50") << int(KZR_FILE_PARSE_ERROR);
        // A document written from an empty stream is well-formed CxF3 and merely lacks parameters,
        // so it gets another status than text that cannot be parsed.
        QTest::newRow("no parameters") << write(Stream()) << int(KZR_CXF_NO_DATA);
        QByteArray broken = marshal(Params(printerParams())).toUtf8();
        // Depends on the exact attribute text that the writer produces. If that layout or the
        // saturation in printerParams changes, nothing is replaced, the document stays valid and
        // the row fails.
        broken.replace("Name=\"Saturation\" Value=\"61.25\"", "Name=\"Saturation\" Value=\"sixty\"");
        QTest::newRow("value that is no number") << broken << int(KZR_CXF_MARSHAL_ERROR);
        QByteArray unknown = marshal(Params(printerParams())).toUtf8();
        unknown.replace("Kind=\"Printer\"", "Kind=\"Scanner\"");
        QTest::newRow("unknown kind") << unknown << int(KZR_CXF_MARSHAL_ERROR);
    }
    void unmarshallingRefusesDocumentsWithoutParameters()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, status);
        Stream stream;
        QuvUniStringRef error = nullptr;
        KZRStatus answer = -1;
        // Refusal shows in three ways: no parameters are returned, the status names the reason and
        // the error text is filled. That text belongs to the caller and is released below.
        QVERIFY(!QuvUnmarshalProfileParamsFromCxf3(stream, text(QString::fromUtf8(document)).get(), &error, &answer));
        QCOMPARE(answer, status);
        QVERIFY(!toQString(error).isEmpty());
        QuvUniStringRelease(error);
    }

    void spotColorNamesNameTheExtraInks()
    {
        Params params(printerParams());
        const QByteArray document = writtenWith([&](QuvStreamHandle stream) {
            // The group has to be in the stream before the names are added, because they are
            // attached to a group looked up by its name.
            addColors(stream, "Target", cmykPlus2(2));
            KZRStatus status = -1;
            QuvCxf3AddSpotColorNames(stream, text("Target").get(), params, &status);
            QCOMPARE(status, KZR_SUCCESS);
            // Both refused calls come after the successful one, so the checks on the document also
            // show that they left the names already added in place.
            QuvCxf3AddSpotColorNames(stream, text("Missing").get(), params, &status);
            QCOMPARE(status, KZR_COLORGROUP_ID_NOT_FOUND);
            Params display(QuvProfileDisplayParamsCreate(nullptr));
            QuvCxf3AddSpotColorNames(stream, text("Target").get(), display, &status);
            QCOMPARE(status, KZR_HANDLE_NOT_VALID);
        });
        QVERIFY(document.contains("<cc:Name>Orange</cc:Name>"));
        QVERIFY(document.contains("<cc:Name>Grün</cc:Name>"));
        Stream stream;
        QCOMPARE(read(stream, document), KZR_SUCCESS);
        // Names added to a group have to survive reading and writing byte for byte, the umlaut
        // included.
        QCOMPARE(write(stream), document);
    }

    // The printer-workflow documents (version 1.0 layout): targets, M2 values
    // and the parameters, whose attributes become the document's.
    void printerWorkflowData()
    {
        Params params(printerParams());
        const std::vector<Color> targets = cmykPlus2(3), m2 = spectra(3, 0.2);
        const QByteArray document = writtenWith([&](QuvStreamHandle stream) {
            KZRStatus status = -1;
            // The measured values come before the targets, as they do in the out-parameters of
            // QuvDataUnmarshalFromCxf3 below. The arrays have one element type, so the order is
            // easily confused; the comparisons further down would show it.
            QVERIFY(QuvCxf3AddData(stream, 3, handlesOf(m2).data(), handlesOf(targets).data(), params, nullptr, nullptr,
                                   &status));
            QCOMPARE(status, KZR_SUCCESS);
            QuvCxf3SetCalibrationStandard(stream, text("Measurement").get(), 1, nullptr, &status);
            QCOMPARE(status, KZR_SUCCESS);
        });
        Stream again;
        QCOMPARE(read(again, document), KZR_SUCCESS);
        QCOMPARE(write(again), document);

        Stream stream;
        QuvColorRef *measured = nullptr, *targetOut = nullptr;
        int count = 0;
        QuvProfileParamsRef read = nullptr;
        KZRStatus status = -1;
        // Parses the text into the stream and gives back colours, count and parameters in one
        // call. The stream keeps the document, which is why the attributes and the calibration
        // standard can be asked for afterwards.
        QuvDataUnmarshalFromCxf3(stream, text(QString::fromUtf8(document)).get(), &measured, &targetOut, &count, &read,
                                 nullptr, nullptr, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 3);
        QCOMPARE(EngineTest::coordinates(targetOut[2]), EngineTest::coordinates(targets[2].get()));
        QCOMPARE(EngineTest::coordinates(measured[1]), EngineTest::coordinates(m2[1].get()));
        // The parameters are compared as a whole through their marshalled text, so the OBC colours
        // and the attributes count as well.
        QCOMPARE(withoutDates(marshal(read)), withoutDates(marshal(params)));
        Map attributes = makeMap({});
        QuvCxf3GetCustomAttributes(stream, attributes.get(), nullptr);
        // Two entries, "TableType" and "Titel", which were set on the printer parameters and never
        // added to the stream directly.
        QCOMPARE(entriesOf(attributes.get()).size(), 2);
        QCOMPARE(stringOut([&](QuvUniStringRef* out) {
                     QuvCxf3GetCalibrationStandard(stream, text("Measurements").get(), out, nullptr);
                 }),
                 QStringLiteral("KOVA"));
    }

    void obcGroupsWithProcessFileParams_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("withChartGroups");
        // The rows differ in two ways: whether the reader is told the group names, and whether the
        // document has chart measurements besides the greys.
        QTest::newRow("process-file parameters") << true << true;
        QTest::newRow("greys only") << true << false;
        QTest::newRow("no process-file parameters") << false << true;
    }

    // An OBC job keeps its grey chart as colour groups; read with the
    // process-file parameters that name them, the printer parameters get OBC
    // parameters from those groups and the document's attributes.
    void obcGroupsWithProcessFileParams()
    {
        QFETCH(bool, named);
        QFETCH(bool, withChartGroups);
        // Default parameters without any OBC parameters, so those found after reading can only
        // have been put together from the colour groups.
        Params params(QuvProfilePrinterParamsCreate(nullptr));
        const std::vector<Color> targets = cmykPlus2(3), grayTargets = cmykPlus2(2);
        const std::vector<Color> chartM0 = spectra(3, 0.4), chartM2 = spectra(3, 0.3);
        const std::vector<Color> grayM0 = spectra(2, 0.6), grayM2 = spectra(2, 0.5);
        Map attributes = makeMap({{"N8Index", "1"}, {"TitleString", "Graukarte Ü"}});
        const QByteArray document = writtenWith([&](QuvStreamHandle stream) {
            QCOMPARE(addColors(stream, "Target", targets), KZR_SUCCESS);
            // The grey groups are written in every row; only the chart measurements are left out
            // for "greys only".
            if (withChartGroups) {
                QCOMPARE(addMeasuredColors(stream, "M0_Messung", "M0_Messung_spec", chartM0), KZR_SUCCESS);
                QCOMPARE(addMeasuredColors(stream, "M2_Messung", "M2_Messung_spec", chartM2), KZR_SUCCESS);
            }
            QCOMPARE(addColors(stream, "GrauZiel", grayTargets), KZR_SUCCESS);
            QCOMPARE(addMeasuredColors(stream, "M0_Grau", "M0_Grau_spec", grayM0), KZR_SUCCESS);
            QCOMPARE(addMeasuredColors(stream, "M2_Grau", "M2_Grau_spec", grayM2), KZR_SUCCESS);
            QuvCxf3AddCustomAttributes(stream, attributes.get(), nullptr);
            QuvCxf3AddProfileParams(stream, params, nullptr);
        });
        QuvCxf3ProcessFileParamsRef names = QuvCxf3ProcessFileParamsCreate(nullptr);
        // Maps the role a group plays to its name in this document. The names are unlike the
        // "UVMeasurement" and "VISMeasurement" of the UV data writer, so the reader depends on
        // this map to find the groups.
        Map groups = makeMap({{"OBCGrayValuesObjectType", "GrauZiel"}, {"GrayUVIncludeObjectType", "M0_Grau"},
                              {"OBCGrayUVExcludeObjectType", "M2_Grau"}, {"UVMeasurementsObjectType", "M0_Messung"},
                              {"VisMeasurementsObjectType", "M2_Messung"}});
        QuvCxf3ProcessFileParamsSetColorGroupNames(names, groups.get(), nullptr);
        Stream stream;
        QuvColorRef *measured = nullptr, *targetOut = nullptr;
        int count = 0;
        QuvProfileParamsRef read = nullptr;
        KZRStatus status = -1;
        QuvDataUnmarshalFromCxf3(stream, text(QString::fromUtf8(document)).get(), &measured, &targetOut, &count, &read,
                                 nullptr, named ? names : nullptr, &status);
        // The names are needed during reading only; they are released before the results are
        // examined.
        QuvCxf3ProcessFileParamsRelease(names);
        QCOMPARE(status, KZR_SUCCESS);
        // The same in all three rows, since the count follows the "Target" group, which is always
        // written, and not the chart measurements.
        QCOMPARE(count, 3);
        QuvProfileOBCParamsRef obc = QuvProfilePrinterParamsGetOBCParams(read, &status);
        // OBC parameters are there exactly when the names were passed. Without them the same
        // groups stay ordinary colour groups and there is nothing more to compare.
        QCOMPARE(bool(obc), named);
        if (!named)
            return;
        QuvColorRef *grayTargetOut = nullptr, *grayM0Out = nullptr, *grayM2Out = nullptr;
        int grayCount = 0;
        // The order is targets, M0, M2. The bases 0.6 and 0.5 tell the two lists of spectra apart.
        QuvProfileOBCParamsGetGrayPatches(obc, &grayTargetOut, &grayM0Out, &grayM2Out, &grayCount, &status);
        QCOMPARE(grayCount, 2);
        QCOMPARE(EngineTest::coordinates(grayM0Out[1]), EngineTest::coordinates(grayM0[1].get()));
        QCOMPARE(EngineTest::coordinates(grayM2Out[1]), EngineTest::coordinates(grayM2[1].get()));
        QCOMPARE(EngineTest::coordinates(grayTargetOut[0]), EngineTest::coordinates(grayTargets[0].get()));
        QuvColorRef *m0Out = nullptr, *m2Out = nullptr;
        // Starts at -1 so that the 0 expected for "greys only" has to come from the call and is
        // not merely the initial value.
        int spectraCount = -1;
        QuvProfileOBCParamsGetMeasuredUVSpectrals(obc, &m0Out, &m2Out, &spectraCount, &status);
        QCOMPARE(spectraCount, withChartGroups ? 3 : 0);
        if (withChartGroups)
            QCOMPARE(EngineTest::coordinates(m2Out[2]), EngineTest::coordinates(chartM2[2].get()));
        const auto own = entriesOf(QuvProfilePrinterParamsGetCustomAttributes(read, &status));
        // Asks whether the entries are among the attributes and leaves room for others beside
        // them.
        QVERIFY(own.contains(qMakePair(QStringLiteral("TitleString"), QStringLiteral("Graukarte Ü"))));
        QVERIFY(own.contains(qMakePair(QStringLiteral("N8Index"), QStringLiteral("1"))));
    }

    void printerWorkflowWithTargetsOnly()
    {
        const std::vector<Color> targets = cmykPlus2(2);
        const QByteArray document = writtenWith([&](QuvStreamHandle stream) {
            // The measured values and the parameters are null: a document with targets alone is
            // accepted by the writer.
            QVERIFY(QuvCxf3AddData(stream, 2, nullptr, handlesOf(targets).data(), nullptr, nullptr, nullptr, nullptr));
        });
        Stream stream;
        // An address that is neither null nor usable, so the check below proves that the call
        // itself set the pointer to null. It is compared but never dereferenced.
        QuvColorRef *measured = reinterpret_cast<QuvColorRef*>(1), *targetOut = nullptr;
        int count = 0;
        QuvProfileParamsRef read = nullptr;
        KZRStatus status = -1;
        QuvDataUnmarshalFromCxf3(stream, text(QString::fromUtf8(document)).get(), &measured, &targetOut, &count, &read,
                                 nullptr, nullptr, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 2);
        QVERIFY(!measured);
        QVERIFY(read); // the engine's default printer parameters
        QCOMPARE(QuvProfilePrinterParamsGetSaturation(read, nullptr), 50.0);
    }

    void dataWriterRefusesMissingArrays()
    {
        Stream stream;
        const std::vector<Color> targets = cmykPlus2(2);
        KZRStatus status = -1;
        QuvUniStringRef error = nullptr;
        // A count of 2 with targets but without the M0 and M2 arrays. The stream is empty
        // beforehand, so any group found afterwards would have been left by this call.
        QVERIFY(!QuvCxf3AddUvInclUvExclData(stream, 2, handlesOf(targets).data(), nullptr, nullptr, nullptr, nullptr,
                                            &error, &status));
        QCOMPARE(status, KZR_INVALID_PTR);
        QVERIFY(!toQString(error).isEmpty());
        QuvUniStringRelease(error);
        QVERIFY(groupNames(stream).isEmpty()); // nothing half written
    }

    void uvIncludedAndExcludedData()
    {
        Params params(printerParams());
        const std::vector<Color> targets = cmykPlus2(2), m0 = spectra(2, 0.35), m2 = spectra(2, 0.3);
        // "Titel" is also among the attributes of printerParams, with another value, while "Extra"
        // is new. The pair shows how the two sources are merged.
        Map attributes = makeMap({{"Titel", "Überschrieben"}, {"Extra", "1"}});
        const QByteArray document = writtenWith([&](QuvStreamHandle stream) {
            QVERIFY(QuvCxf3AddUvInclUvExclData(stream, 2, handlesOf(targets).data(), handlesOf(m0).data(),
                                               handlesOf(m2).data(), params, attributes.get(), nullptr, nullptr));
        });
        Stream stream;
        QCOMPARE(read(stream, document), KZR_SUCCESS);
        QCOMPARE(groupNames(stream), (QStringList{"Target", "UVMeasurement", "VISMeasurement"}));
        int code = -1;
        // The measurement id is the group name followed by "_spec". The codes 1 for this filter
        // and 2 for the illumination below match the M0 and M2 rows in
        // tst_QuartzelCxf3OtherApplications.cpp.
        QVERIFY(QuvCxf3GetMeasurementFilterType(stream, text("UVMeasurement_spec").get(), &code, nullptr));
        QCOMPARE(code, 1);
        QVERIFY(QuvCxf3GetMeasurementIllumination(stream, text("VISMeasurement_spec").get(), &code, nullptr));
        QCOMPARE(code, 2);
        Map read = makeMap({});
        QuvCxf3GetCustomAttributes(stream, read.get(), nullptr);
        // An attribute passed directly wins over one from the parameters but keeps its place in
        // the list; new ones follow at the end.
        const QList<QPair<QString, QString>> expected = {{"TableType", "3"}, {"Titel", "Überschrieben"}, {"Extra", "1"}};
        QCOMPARE(entriesOf(read.get()), expected);
    }

    void measurementDataWithAttributes()
    {
        const std::vector<Color> targets = cmykPlus2(4), m2 = spectra(4, 0.15);
        Map attributes = makeMap({{"MeasurementDevice", "9"}});
        const QByteArray document = writtenWith([&](QuvStreamHandle stream) {
            KZRStatus status = -1;
            // No parameters are passed here, so the attributes read back below can come only from
            // the map.
            QuvCxf3AddMeasurementDataWithCustomAttributes(stream, 4, handlesOf(m2).data(), handlesOf(targets).data(),
                                                          nullptr, attributes.get(), nullptr, &status);
            QCOMPARE(status, KZR_SUCCESS);
        });
        Stream stream;
        QuvColorRef *measured = nullptr, *targetOut = nullptr;
        int count = 0;
        Map read = makeMap({});
        KZRStatus status = -1;
        // The attributes are written into a map that the caller provides, so it has to exist
        // before the call.
        QuvMeasurementDataWithCustomAttributesUnmarshalFromCxf3(stream, text(QString::fromUtf8(document)).get(),
                                                                &measured, &targetOut, &count, 0, read.get(), nullptr,
                                                                &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 4);
        QCOMPARE(EngineTest::coordinates(measured[3]), EngineTest::coordinates(m2[3].get()));
        QCOMPARE(entriesOf(read.get()), entriesOf(attributes.get()));
    }

    void obcDataRoundTrip()
    {
        Params params(printerParams());
        // Three patches and two greys: with different lengths, a mix-up of the two counts is
        // noticed. The four lists of spectra have different bases for the same reason.
        const std::vector<Color> targets = cmykPlus2(3), m0 = spectra(3, 0.4), m2 = spectra(3, 0.38),
                                 gray = cmykPlus2(2), grayM0 = spectra(2, 0.7), grayM2 = spectra(2, 0.66);
        Map attributes = makeMap({{"N8Index", "2"}});
        const QByteArray document = writtenWith([&](QuvStreamHandle stream) {
            KZRStatus status = -1;
            QVERIFY(QuvCxf3AddOBCData(stream, 3, handlesOf(targets).data(), handlesOf(m0).data(), handlesOf(m2).data(),
                                      2, handlesOf(gray).data(), handlesOf(grayM0).data(), handlesOf(grayM2).data(),
                                      params, attributes.get(), nullptr, &status));
            QCOMPARE(status, KZR_SUCCESS);
        });
        Stream stream;
        int count = 0, grayCount = 0;
        // The slots follow the order of the writer's arguments: targets, M0 and M2 of the chart,
        // then targets, M0 and M2 of the greys. So colors[1][2] is the third chart M0 and
        // colors[5][1] the second grey M2.
        QuvColorRef* colors[6] = {};
        KZRStatus status = -1;
        QuvOBCDataUnMarshalFromCxf3(stream, text(QString::fromUtf8(document)).get(), &count, &colors[0], &colors[1],
                                    &colors[2], &grayCount, &colors[3], &colors[4], &colors[5], nullptr, nullptr,
                                    &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 3);
        QCOMPARE(grayCount, 2);
        QCOMPARE(EngineTest::coordinates(colors[1][2]), EngineTest::coordinates(m0[2].get()));
        QCOMPARE(EngineTest::coordinates(colors[5][1]), EngineTest::coordinates(grayM2[1].get()));
    }

    void ambientData_data()
    {
        QTest::addColumn<bool>("withParams");
        QTest::newRow("with luminance and lux") << true;
        QTest::newRow("colour only") << false;
    }
    void ambientData()
    {
        QFETCH(bool, withParams);
        Params params(QuvProfileDisplayParamsCreate(nullptr));
        // Luminance and lux travel as custom attributes of the display parameters, so without
        // parameters the document holds the colour alone.
        Map attributes = makeMap({{"Orvy_Luminance", "0.123457"}, {"Lux", "250"}});
        QuvProfileDisplayParamsSetCustomAttributes(params, attributes.get(), nullptr);
        Color yxy = EngineTest::color({80.5, 0.3457, 0.3585}, kQuvColorSpace_Yxy);
        QuvColorSetEmmisive(yxy.get(), 1, nullptr);
        QuvColorRef handle = yxy.get();
        KZRStatus status = -1;
        QuvUniStringRef document =
            QuvAmbientDataMarshalToCxf3(1, &handle, withParams ? params.handle : nullptr, nullptr, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // Checked for both rows: the ambient mark has to be written whether or not parameters are
        // given.
        QVERIFY(toQString(document).contains("<cc:DeviceIllumination>Ambient</cc:DeviceIllumination>"));

        Stream stream;
        QuvColorRef* colors = nullptr;
        int count = 0;
        // A non-null start value that is never dereferenced; in the row without parameters the
        // call has to replace it with null.
        QuvProfileParamsRef read = reinterpret_cast<QuvProfileParamsRef>(1);
        QuvAmbientDataUnmarshalFromCxf3(stream, document, &colors, &count, &read, nullptr, &status);
        // The text can go as soon as it has been read; the colour and the attributes are checked
        // after its release.
        QuvUniStringRelease(document);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 1);
        QCOMPARE(EngineTest::coordinates(colors[0]), (std::vector<double>{80.5, 0.3457, 0.3585}));
        if (withParams)
            QCOMPARE(entriesOf(QuvProfileDisplayParamsGetCustomAttributes(read, nullptr)), entriesOf(attributes.get()));
        else
            QVERIFY(!read);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelCxf3Params)
#include "tst_QuartzelCxf3Params.moc"
