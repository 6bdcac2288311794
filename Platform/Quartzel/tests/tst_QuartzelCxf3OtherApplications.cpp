/*
 * Reads CxF3 documents that come from outside the engine and checks what the query functions
 * answer about their groups, colours, samplings and measurement records. Most slots load the same
 * press-proof file into a local Stream and ask about one aspect of it; the others use a minimal
 * file or a document built in memory. The helpers in the anonymous namespace turn out-parameters
 * into plain values that QCOMPARE can compare in one step. The test class holds no data, so no
 * slot depends on another having run first.
 */
#include "Cxf3TestSupport.h"
#include "TestEnvironment.h"

#include <QFile>

// CxF3 documents written by other applications after ISO 17972-1: their
// objects, colour values, ColorSpecifications and version stamp read the
// way the program's reader asks for them.
using namespace Cxf3Test;

namespace {

// A file that cannot be opened gives an empty array and no failure here, so the caller has to
// notice it, either by testing for emptiness or by the status of the read that follows.
QByteArray dataFile(const QString& name)
{
    QFile file(PalimorTest::dataDir() + "/cxf3/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pointer starts as null, so a query that sets nothing gives an empty vector. The values are
// copied, in the order the engine lists them, and the tests compare that order too.
std::vector<int> spacesOf(QuvStreamHandle stream, const QString& group)
{
    int* spaces = nullptr;
    int count = 0;
    QuvCxf3GetColorSpacesForGroupID(stream, text(group).get(), &spaces, &count, nullptr);
    return spaces ? std::vector<int>(spaces, spaces + count) : std::vector<int>();
}

// Gives start, end and interval in that order, in nanometres. {400, 700, 10} stands for 31 bands,
// since (700 - 400) / 10 + 1 = 31.
std::vector<double> spectralParams(QuvColorRef color)
{
    double start = 0, end = 0, interval = 0;
    QuvColorGetSpectralParams(color, &start, &end, &interval, nullptr);
    return {start, end, interval};
}

// Folds the answer into one int so that a data row can expect a value or a failure alike. The code
// counts only when the call returns true and the status is KZR_SUCCESS; otherwise the result is
// -100 - status. A call that fails without setting the status gives -100 - (-1) = -99.
int recordCode(QuvStreamHandle stream, const QString& id, bool filter)
{
    int code = -1;
    KZRStatus status = -1;
    const bool read = filter ? QuvCxf3GetMeasurementFilterType(stream, text(id).get(), &code, &status)
                             : QuvCxf3GetMeasurementIllumination(stream, text(id).get(), &code, &status);
    return read && status == KZR_SUCCESS ? code : -100 - status;
}

}

// Qt Test runs the private slots and pairs a slot ending in _data with the test of the same name,
// so the two have to be renamed together.
class TestQuartzelCxf3OtherApplications : public QObject
{
    Q_OBJECT
private slots:
    void versionStampOfAnotherCreator()
    {
        const QByteArray document = dataFile("press-proof-other-application.cxf");
        // Checked first so that a missing data file is reported as such and not as a wrong version
        // stamp.
        QVERIFY(!document.isEmpty());
        QuvUniStringRef creator = nullptr, application = nullptr, version = nullptr;
        // Works on the raw bytes without a Stream. No length is passed, so the call relies on the
        // terminating null that QByteArray keeps behind its data.
        QVERIFY(QuvCxf3GetFileVersionOnly(document.constData(), &creator, &application, &version, nullptr));
        QCOMPARE(toQString(creator), QStringLiteral("Orvelia ColorDesk 4.2"));
        QCOMPARE(toQString(application), QString());
        QCOMPARE(toQString(version), QString());
        for (QuvUniStringRef string : {creator, application, version})
            QuvUniStringRelease(string);
    }

    // Each object holds CMYK, an M0 spectrum with L*a*b* and an M2 spectrum:
    // the device values stay in "Target", each measurement condition gets a
    // group of its own.
    void objectsWithDeviceValuesAndMeasurements()
    {
        Stream stream;
        QCOMPARE(read(stream, dataFile("press-proof-other-application.cxf")), KZR_SUCCESS);
        // The order is part of the expectation. A group split off for a measurement is named after
        // the object type and the specification id, as in "Target" + "_" + "CS_M0".
        QCOMPARE(groupNames(stream), (QStringList{"Target", "Target_CS_M0", "Target_CS_M2", "Standard", "Swatch",
                                                  "Swatch_CS_sRGB", "Screen"}));
        QCOMPARE(spacesOf(stream, "Target"), std::vector<int>{kQuvColorSpace_CMYK});
        QCOMPARE(spacesOf(stream, "Target_CS_M0"), (std::vector<int>{kQuvColorSpace_Spectral, kQuvColorSpace_Lab}));

        const std::vector<QuvColorRef> targets = colorsOf(stream, "Target");
        QCOMPARE(targets.size(), size_t(4));
        // Index 3 is the fourth object, the one with SampleID 4. Vectors of double are compared
        // with ==, so the values have to come through exactly, while QCOMPARE on two single
        // doubles allows for rounding.
        QCOMPARE(EngineTest::coordinates(targets[3]), (std::vector<double>{10, 60, 80, 25}));
        const QList<QPair<QString, QString>> location = {{"SampleID", "4"}, {"SampleName", "Brown"}};
        QCOMPARE(userMapOf(targets[3], "Location"), location);
        const QList<QPair<QString, QString>> chart = {{"Row", "2"}, {"Column", "2"}};
        QCOMPARE(userMapOf(targets[3], "Chart"), chart);

        const std::vector<QuvColorRef> m0 = colorsOf(stream, "Target_CS_M0");
        // Four, although the group also holds four L*a*b* values: this list carries the spectra
        // only, and the others are asked for by colour space below.
        QCOMPARE(m0.size(), size_t(4));
        QCOMPARE(QuvColorGetNumberOfCoordinates(m0[0], nullptr), 31);
        QCOMPARE(spectralParams(m0[0]), (std::vector<double>{400, 700, 10}));
        QCOMPARE(EngineTest::coordinates(m0[0]).front(), 0.8701);
        QuvColorRef* labs = nullptr;
        int count = 0;
        QuvCxf3GetColorsByColorSpace(stream, text("Target_CS_M0").get(), kQuvColorSpace_Lab, &labs, &count, nullptr);
        QCOMPARE(count, 4);
        QCOMPARE(EngineTest::coordinates(labs[1]), (std::vector<double>{55.3, -37.1, -50.2}));
        // The L*a*b* value carries the location of the object it came from, so index 1 answers
        // with SampleID 2 just as a spectrum of that object would be expected to.
        QCOMPARE(userMapOf(labs[1], "Location"), (QList<QPair<QString, QString>>{{"SampleID", "2"}, {"SampleName", "Cyan"}}));
    }

    void measurementConditionsFromTheColorSpecifications_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("illumination");
        QTest::addColumn<int>("filter");
        QTest::newRow("M0") << "Target_CS_M0" << "CS_M0" << 0 << 1;
        QTest::newRow("M2") << "Target_CS_M2" << "CS_M2" << 2 << 2;
        // This group has a measurement id but no device record, so both queries fail. The expected
        // number is built the way recordCode reports a failed call.
        QTest::newRow("no device") << "Standard" << "CS_Spot" << -100 - int(KZR_NOT_PRESENT)
                                   << -100 - int(KZR_NOT_PRESENT);
    }
    void measurementConditionsFromTheColorSpecifications()
    {
        QFETCH(QString, group);
        QFETCH(QString, id);
        QFETCH(int, illumination);
        QFETCH(int, filter);
        Stream stream;
        QCOMPARE(read(stream, dataFile("press-proof-other-application.cxf")), KZR_SUCCESS);
        // The lookup is checked in both directions: the group gives its id, and the id leads back
        // to the same group. "Standard" shows that the id need not be part of the group name.
        QCOMPARE(stringOut([&](QuvUniStringRef* out) { QuvCxf3GetMeasurementID(stream, text(group).get(), out, nullptr); }), id);
        QCOMPARE(stringOut([&](QuvUniStringRef* out) {
                     QuvCxf3GetColorGroupForMeasurement(stream, text(id).get(), out, nullptr);
                 }),
                 group);
        QCOMPARE(recordCode(stream, id, false), illumination);
        QCOMPARE(recordCode(stream, id, true), filter);
    }

    void calibrationStandardOfAnotherApplication()
    {
        Stream stream;
        QCOMPARE(read(stream, dataFile("press-proof-other-application.cxf")), KZR_SUCCESS);
        QCOMPARE(stringOut([&](QuvUniStringRef* out) {
                     QuvCxf3GetCalibrationStandard(stream, text("Target_CS_M2").get(), out, nullptr);
                 }),
                 QStringLiteral("XRGA"));
        // A group without a calibration standard answers with an empty string; the "XRGA" of the
        // other group must not spill over.
        QCOMPARE(stringOut([&](QuvUniStringRef* out) {
                     QuvCxf3GetCalibrationStandard(stream, text("Standard").get(), out, nullptr);
                 }),
                 QString());
    }

    void spectraOfOtherSamplings()
    {
        Stream stream;
        QCOMPARE(read(stream, dataFile("press-proof-other-application.cxf")), KZR_SUCCESS);
        const std::vector<QuvColorRef> standards = colorsOf(stream, "Standard");
        QCOMPARE(standards.size(), size_t(2));
        QCOMPARE(QuvColorGetColorSpace(standards[0], nullptr), kQuvColorSpace_Spectral);
        // An even sampling keeps its own interval of 20 nm, which makes (720 - 380) / 20 + 1 = 18
        // bands.
        QCOMPARE(spectralParams(standards[0]), (std::vector<double>{380, 720, 20}));
        QCOMPARE(QuvColorGetColorSpace(standards[1], nullptr), kQuvColorSpace_Lab); // violet has L*a*b* only

        // Unevenly sampled (400, 450, 520 nm): read linearly onto the 10 nm
        // bands within the measured range; the object's sRGB value reads too.
        const std::vector<QuvColorRef> uneven = colorsOf(stream, "Swatch");
        QCOMPARE(uneven.size(), size_t(1));
        // The range ends at the last measured wavelength, with nothing extrapolated beyond it:
        // (520 - 400) / 10 + 1 = 13 bands.
        QCOMPARE(spectralParams(uneven[0]), (std::vector<double>{400, 520, 10}));
        const std::vector<double> bands = EngineTest::coordinates(uneven[0]);
        QCOMPARE(bands.size(), size_t(13));
        QCOMPARE(bands[0], 0.2);
        // Band 1 is 410 nm, a fifth of the way from 0.2 at 400 nm to 0.3 at 450 nm: 0.2 + 0.1 * 10
        // / 50 = 0.22.
        QVERIFY(qFuzzyCompare(bands[1], 0.22));
        QCOMPARE(bands[5], 0.3);
        // Band 6 is 460 nm, in the wider gap from 450 to 520 nm: 0.3 + 0.1 * 10 / 70. Bands 0, 5
        // and 12 fall on measured wavelengths and give the measured values.
        QVERIFY(qFuzzyCompare(bands[6], 0.3 + 0.1 / 7));
        QCOMPARE(bands[12], 0.4);
        const std::vector<QuvColorRef> srgb = colorsOf(stream, "Swatch_CS_sRGB");
        QCOMPARE(srgb.size(), size_t(1));
        QCOMPARE(EngineTest::coordinates(srgb[0]), (std::vector<double>{255, 128, 0}));
        const std::vector<QuvColorRef> screen = colorsOf(stream, "Screen");
        // RGB values stay on the 0 to 255 scale and keep their fractions; rounding to whole steps
        // would lose 127.5 and 0.5.
        QCOMPARE(EngineTest::coordinates(screen[0]), (std::vector<double>{255, 127.5, 0.5}));
    }

    // A spectrum whose document states no sampling reads as the engine's
    // default for its length: 31 bands from 400 nm, 36 from 380 nm.
    void spectrumWithoutSampling_data()
    {
        QTest::addColumn<int>("bands");
        QTest::addColumn<double>("start");
        QTest::newRow("31 bands") << 31 << 400.0;
        QTest::newRow("36 bands") << 36 << 380.0;
    }
    void spectrumWithoutSampling()
    {
        QFETCH(int, bands);
        QFETCH(double, start);
        QStringList values;
        // The bands share one value because only their number decides the sampling.
        for (int i = 0; i < bands; ++i)
            values << QString::number(0.5);
        // The spectrum refers to a specification "cs" that the document does not contain, which is
        // what leaves the sampling unstated. The ObjectType "Sample" becomes the group name used
        // below.
        const QString document = QStringLiteral(
            "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\"><Resources><ObjectCollection>"
            "<Object ObjectType=\"Sample\" Name=\"S\" Id=\"s\"><CreationDate>2024-01-01T00:00:00Z</CreationDate>"
            "<ColorValues><ReflectanceSpectrum ColorSpecification=\"cs\">%1</ReflectanceSpectrum></ColorValues>"
            "</Object></ObjectCollection></Resources></CxF>").arg(values.join(' '));
        Stream stream;
        QCOMPARE(read(stream, document.toUtf8()), KZR_SUCCESS);
        const std::vector<QuvColorRef> colors = colorsOf(stream, "Sample");
        QCOMPARE(colors.size(), size_t(1));
        // The end follows from start and count: 400 + 10 * 30 = 700 and 380 + 10 * 35 = 730.
        QCOMPARE(spectralParams(colors[0]), (std::vector<double>{start, start + 10.0 * (bands - 1), 10}));
    }

    // Written by the engine, such a document keeps its colours and then
    // round-trips unchanged.
    void writtenAgainKeepsTheColors()
    {
        Stream stream;
        QCOMPARE(read(stream, dataFile("press-proof-other-application.cxf")), KZR_SUCCESS);
        const QByteArray first = write(stream);
        QVERIFY(first.contains("<cc:CalibrationStandard>XRGA</cc:CalibrationStandard>"));
        QVERIFY(first.contains("<cc:Manufacturer>Orvelia</cc:Manufacturer>"));
        QVERIFY(first.contains("<cc:Method>E308_Table6</cc:Method>"));
        Stream again;
        QCOMPARE(read(again, first), KZR_SUCCESS);
        // Compared with the engine's first output and not with the data file, whose layout belongs
        // to another application. From the first writing on, the text has to be stable byte for
        // byte.
        QCOMPARE(write(again), first);
        QStringList groups = groupNames(stream);
        QCOMPARE(groupNames(again), groups);
        for (const QString& group : groups) {
            const std::vector<QuvColorRef> expected = colorsOf(stream, group);
            const std::vector<QuvColorRef> actual = colorsOf(again, group);
            // The sizes are compared before the loop, which indexes both lists by the expected
            // count.
            QCOMPARE(actual.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                QCOMPARE(EngineTest::coordinates(actual[i]), EngineTest::coordinates(expected[i]));
                // Only spectra are asked for a sampling; the groups also hold CMYK, L*a*b* and RGB
                // colours.
                if (QuvColorGetColorSpace(expected[i], nullptr) == kQuvColorSpace_Spectral)
                    QCOMPARE(spectralParams(actual[i]), spectralParams(expected[i]));
            }
        }
    }

    void defaultNamespaceWithoutFileInformation()
    {
        const QByteArray document = dataFile("minimal-default-namespace.cxf");
        Stream stream;
        QCOMPARE(read(stream, document), KZR_SUCCESS);
        QCOMPARE(groupNames(stream), QStringList{"Standard"});
        const std::vector<QuvColorRef> colors = colorsOf(stream, "Standard");
        QCOMPARE(colors.size(), size_t(1));
        QCOMPARE(EngineTest::coordinates(colors[0]), (std::vector<double>{50.5, 70.25, 45}));
        QuvUniStringRef creator = nullptr, application = nullptr, version = nullptr;
        // The query still succeeds for a document without file information; it is the creator that
        // comes out empty.
        QVERIFY(QuvCxf3GetFileVersionOnly(document.constData(), &creator, &application, &version, nullptr));
        QCOMPARE(toQString(creator), QString());
        for (QuvUniStringRef string : {creator, application, version})
            QuvUniStringRelease(string);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class.
PALIMOR_TEST_GUILESS_MAIN(TestQuartzelCxf3OtherApplications)
#include "tst_QuartzelCxf3OtherApplications.moc"
