/*
 * Saves printer-QA results made by hand with XMLIDEAllianceFile and reads the reports back through
 * QDomDocument. makePatch() supplies wedge and reference patches; saveFile() looks up a reference
 * for each wedge patch by its CMYK target, so a report has one Reference and one Sample per wedge
 * patch, both in wedge order. elements() and single() fetch the nodes to compare. The tests share
 * one temporary folder and keep apart by using different names in it. The failure tests check that
 * an unsuccessful save leaves an existing file unchanged and creates no new one.
 */
#include "CgatsTestSupport.h"

#include <CmykColorValue.h>
#include <DeviceModelNames.h>
#include <IDEAllianceOptionsInfo.h>
#include <LabColorValue.h>
#include <MeasuredColorValue.h>
#include <PrinterQAInfo.h>
#include <RgbColorValue.h>
#include <SpectralColorValue.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <XMLIDEAllianceFile.h>

#include <QDomDocument>
#include <QtTest>

#include <cmath>

namespace {

// A patch with the CMYK target (none when empty), measured under M0 in
// L*a*b* (none when empty) and as a flat spectrum (none when negative).
Quvx::Patch makePatch(const QVector<double>& cmyk, const QVector<double>& lab, double spectralLevel = -1.0)
{
    Quvx::Patch patch;
    if (!cmyk.isEmpty())
        patch.addTargetColor(new Quvx::CmykColorValue(cmyk));
    // With neither kind of value the patch gets no measurement object at all, which is how the
    // tests make an unmeasured patch. A level of 0 still counts as a spectrum, because only
    // negative levels mean none.
    if (lab.isEmpty() && spectralLevel < 0)
        return patch;
    auto* measured = new Quvx::MeasuredColorValue(ILLUMINATION_M0, &patch);
    if (!lab.isEmpty())
        measured->addColorValue(new Quvx::LabColorValue(lab));
    // The report gives 380 to 730 nm for these values, and 36 bands cover that range in steps of
    // 10 nm: (730 - 380) / 10 + 1 = 36.
    if (spectralLevel >= 0)
        measured->addColorValue(new Quvx::SpectralColorValue(QVector<double>(36, spectralLevel), KOVA));
    patch.addMeasuredColor(measured);
    return patch;
}

QDomDocument readReport(const QString& path)
{
    QFile file(path);
    QDomDocument document;
    QString error;
    // Parsing runs without namespace processing, so prefixed attributes are read under their full
    // names, such as xsi:schemaLocation. If the file cannot be opened, the warning has no reason
    // after the colon.
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file, &error))
        qWarning("report not readable: %s", qPrintable(error));
    return document;
}

QList<QDomElement> elements(const QDomDocument& document, const QString& tag)
{
    // Nodes come in document order, which the tests rely on when they take the first or second
    // one. QDom elements are shared handles, so the list can be used after a temporary document is
    // gone.
    QList<QDomElement> found;
    const QDomNodeList nodes = document.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        found.append(nodes.at(i).toElement());
    return found;
}

QDomElement single(const QDomDocument& document, const QString& tag)
{
    const QList<QDomElement> found = elements(document, tag);
    // A missing tag and a repeated one both give a null element. Its attributes read as empty
    // strings, so a comparison with a real value then fails instead of crashing.
    return found.size() == 1 ? found.first() : QDomElement();
}

// 36 equal bands as the report writes them.
QString flatSpectrum(const QString& band)
{
    return QVector<QString>(36, band).toList().join(QLatin1Char(' '));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which cannot pass for the earlier report in the
    // failure tests.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// QFETCH and addColumn() carry values in a QVariant, so the patch list type has to be declared to
// the meta-type system. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Quvx::PatchList_t)

// The XML print-quality report of a printer-QA result.
class tst_XMLIDEAllianceFile : public QObject
{
    Q_OBJECT
private slots:
    void writesWedgeBesideItsReferences();
    void namesTypesAndTints_data();
    void namesTypesAndTints();
    void emptyWedgeAndEmptyOptions();
    void equalTargetsShareFirstReference();
    void failedReportKeepsOldFile_data();
    void failedReportKeepsOldFile();
    void unwritableTargetChangesNothing();

private:
    // Lives as long as the test object, so files stay for the whole run. Data rows of one test
    // write the same file name again and again.
    QTemporaryDir dir;
};

void tst_XMLIDEAllianceFile::writesWedgeBesideItsReferences()
{
    PrinterQAInfo qa;
    // The first wedge patch has only L*a*b* and the second only a spectrum, so both ways of
    // getting the sample color are used.
    qa.controlWedgePatches = {makePatch({100, 0, 0, 0}, {53, 14, -10}), makePatch({0, 0, 0, 0}, {}, 0.8)};
    // The references are in the opposite order to the wedge, so pairing by position would give
    // wrong results. The first has 0.05 black and must still be found for the wedge patch with
    // pure zeros.
    qa.referencePatches = {makePatch({0, 0, 0, 0.05}, {95, 0, 0}, 0.9), makePatch({100, 0, 0, 0}, {50, 10, -10})};
    TestChartInfo chart;
    chart.setMeasurementDevice(2);
    IDEAllianceOptionsInfo options;
    options.companyName = QStringLiteral("Druckerei Nord");
    options.location = QStringLiteral("Kiel");
    // The ampersand here and the angle brackets in the description have to be escaped in the file,
    // or it could not be parsed. Reading them back unchanged proves that.
    options.client = QStringLiteral("Smith & Sons");
    options.brand = QStringLiteral("Spring");
    options.jobID = QStringLiteral("PROCESS-XYZ");
    options.substrate = QStringLiteral("Gloss 115");
    options.printedOn = QStringLiteral("Mon Dec 14 2026");
    options.description = QStringLiteral("Weekly <check>");

    const QString path = dir.filePath(QStringLiteral("report.xml"));
    QVERIFY(XMLIDEAllianceFile(&qa, Logger::mainLog()).saveFile(path, &chart, &options));

    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    QVERIFY(bytes.contains("\n    <Context>\n        <JobInformation>"));
    // The job ID is set above but must not reach the report in any place.
    QVERIFY(!bytes.contains("PROCESS-XYZ"));
    const QDomDocument report = readReport(path);
    const QDomElement root = report.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("QualityReport"));
    QCOMPARE(root.attribute("Version"), QStringLiteral("1.0"));
    QCOMPARE(root.attribute("Type"), QStringLiteral("Measurement"));
    QCOMPARE(root.attribute("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    // The attribute lists pairs of a namespace and its schema file, hence four parts. The first
    // part of each pair must repeat the namespace declared on the root.
    const QStringList locations = root.attribute("xsi:schemaLocation").split(' ');
    QCOMPARE(locations.size(), 4);
    QVERIFY(locations[0].endsWith("/2011/qualityreport") && locations[1].endsWith("/2011/qualityreport.xsd"));
    QVERIFY(locations[2].endsWith("/2011/epq.1.0") && locations[3].endsWith("/2011/epq.1.0.xsd"));
    QCOMPARE(root.attribute("xmlns"), locations[0]);
    QCOMPARE(root.attribute("xmlns:epq"), locations[2]);

    const QDomElement printedBy = single(report, "PrintedBy");
    QCOMPARE(printedBy.attribute("CompanyName"), options.companyName);
    QCOMPARE(printedBy.attribute("Printer"), options.companyName);
    QCOMPARE(printedBy.attribute("Location"), options.location);
    QCOMPARE(single(report, "PrintedFor").attribute("CompanyName"), options.client);
    QCOMPARE(single(report, "PrintedFor").attribute("Brand"), options.brand);
    QCOMPARE(single(report, "JobDescription").text(), options.description);
    QCOMPARE(single(report, "ItemDescription").text(), QStringLiteral("-"));
    QCOMPARE(single(report, "ProductionInformation").attribute("PrintMethod"), QStringLiteral("-"));
    QCOMPARE(single(report, "MeasurementInformation").attribute("PrintedOn"), options.printedOn);
    const QString model = single(report, "MeasurementDevice").attribute("Model");
    // The table lookup below returns an empty string for an unknown device, so two empty strings
    // would compare as equal. This check rules that out.
    QVERIFY(!model.isEmpty());
    QCOMPARE(model, deviceModelNamesForKind(eWorkflowType::PrinterQA).value(2));
    QCOMPARE(single(report, "TransactionInfo").attribute("Identifier"), QStringLiteral("ST0"));
    QCOMPARE(single(report, "MeasurementCondition").attribute("Illuminant"), QStringLiteral("D50"));
    QCOMPARE(single(report, "Substrate").attribute("Name"), options.substrate);

    // Each wedge patch against the reference of its CMYK target, named by the reference's own target.
    const QList<QDomElement> references = elements(report, "Reference");
    QCOMPARE(references.size(), 2);
    // Cyan comes first because the references follow the wedge, although it is second in
    // referencePatches.
    const QDomElement cyan = references[0];
    QCOMPARE(cyan.attribute("Id"), QStringLiteral("Reference.0"));
    QCOMPARE(cyan.attribute("MeasurementConditionId"), QStringLiteral("MeasurementCondition.2257"));
    QCOMPARE(QStringList({cyan.attribute("L"), cyan.attribute("a"), cyan.attribute("b")}),
             QStringList({"50", "10", "-10"}));
    QCOMPARE(QStringList({cyan.attribute("Name"), cyan.attribute("Type"), cyan.attribute("Tint")}),
             QStringList({"Cyan", "Solid", "100"}));
    QCOMPARE(cyan.attribute("Filter"), QStringLiteral("unknown"));
    // This reference was made without a spectrum, so the attributes are left out and not written
    // empty.
    QVERIFY(!cyan.hasAttribute("SpectrumStart") && !cyan.hasAttribute("Spectrum"));
    // The name comes from the target of the reference, not of the wedge patch. Its 0.05 black is
    // enough for Black and Tint, and the tint is cut to 0.
    const QDomElement paper = references[1];
    QCOMPARE(QStringList({paper.attribute("Name"), paper.attribute("Type"), paper.attribute("Tint")}),
             QStringList({"Black", "Tint", "0"}));
    QCOMPARE(paper.attribute("SpectrumStart"), QStringLiteral("380.0"));
    QCOMPARE(paper.attribute("SpectrumEnd"), QStringLiteral("730.0"));
    QCOMPARE(paper.attribute("Spectrum"), flatSpectrum(QStringLiteral("0.90")));

    const QList<QDomElement> samples = elements(report, "Sample");
    QCOMPARE(samples.size(), 2);
    QCOMPARE(samples[0].attribute("ReferenceId"), QStringLiteral("Reference.0"));
    QCOMPARE(QStringList({samples[0].attribute("L"), samples[0].attribute("a"), samples[0].attribute("b")}),
             QStringList({"53", "14", "-10"}));
    // The differences to the reference are 3, 4 and 0, so the distance is the square root of 9 +
    // 16, which is 5.
    QCOMPARE(samples[0].attribute("DeltaE"), QStringLiteral("5"));
    QCOMPARE(samples[0].attribute("Name"), QStringLiteral("Cyan"));
    QVERIFY(samples[0].hasAttribute("ColorbarIndex") && !samples[0].hasAttribute("SpectrumStart"));

    // Measured only as a spectrum: L*a*b* for D50 and 2 degrees.
    const QDomElement white = samples[1];
    // The expected color comes from the same library conversion, with the illuminant and observer
    // spelled out, so a report made for other conditions would differ.
    Quvx::LabColorValue lab;
    QVERIFY(Quvx::SpectralColorValue(QVector<double>(36, 0.8), KOVA)
                .convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
    const QVector<double> sampleLab = lab.coordinates();
    QCOMPARE(white.attribute("L"), QString::number(sampleLab[0], 'g', 6));
    QCOMPARE(white.attribute("a"), QString::number(sampleLab[1], 'g', 6));
    // A check that does not lean on the library: for a flat reflectance of 0.8, L* is 116 times
    // the cube root of 0.8 minus 16, about 91.7.
    QVERIFY(std::abs(white.attribute("L").toDouble() - 91.6) < 1.0);
    // The distance counts from the stored L*a*b* of the reference, 95 0 0. Its spectrum of 0.9
    // would give an L* of about 96 and a clearly different result. The tolerance allows for the
    // rounding in the written text.
    const double deltaE = std::sqrt(std::pow(95 - sampleLab[0], 2) + std::pow(sampleLab[1], 2) + std::pow(sampleLab[2], 2));
    QVERIFY(std::abs(white.attribute("DeltaE").toDouble() - deltaE) < 1e-4);
    // The sample is named by its own target of four zeros, so it is Substrate while its reference
    // is Black.
    QCOMPARE(QStringList({white.attribute("Name"), white.attribute("Type"), white.attribute("Tint")}),
             QStringList({"Substrate", "Substrate", "0"}));
    QCOMPARE(white.attribute("Spectrum"), flatSpectrum(QStringLiteral("0.80")));

    const QList<QDomElement> families = elements(report, "Family");
    QCOMPARE(families.size(), 2);
    QCOMPARE(families[0].attribute("Name"), QStringLiteral("Reg"));
    QCOMPARE(families[0].firstChildElement().tagName(), QStringLiteral("Samples"));
    QCOMPARE(families[1].attribute("Score"), QStringLiteral("4.68"));
    QCOMPARE(families[1].firstChildElement().tagName(), QStringLiteral("Defects"));
}

void tst_XMLIDEAllianceFile::namesTypesAndTints_data()
{
    // The number of patches in the wedge decides which table of grey patches applies, so the same
    // color can get different types.
    QTest::addColumn<int>("wedgeSize");
    QTest::addColumn<QVector<double>>("cmyk");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("tint");

    const QVector<double> highlightRange{50, 40, 40, 0};
    const QVector<double> highlightContrast{25.1, 18.82, 18.82, 0};
    // With 54 patches this color is a known grey patch. One patch more in the next row and no
    // table applies, so it becomes an ordinary Overprint.
    QTest::newRow("54: grey table") << 54 << highlightRange << "C50 M40 Y40 K0" << "G7_HR" << "0";
    QTest::newRow("55: no table") << 55 << highlightRange << "C50 M40 Y40 K0" << "Overprint" << "0";
    QTest::newRow("300: contrast patch") << 300 << highlightContrast << "C25.1 M18.82 Y18.82 K0" << "G7_HC" << "0";
    // Same color as in the row above, but in a wedge of 1650 patches it counts as grey and not as
    // a contrast patch.
    QTest::newRow("1650: the same as grey") << 1650 << highlightContrast << "C25.1 M18.82 Y18.82 K0" << "G7_GRAY"
                                            << "0";
    QTest::newRow("1617: three-colour black") << 1617 << QVector<double>{100, 100, 100, 0} << "C100 M100 Y100 K0"
                                              << "G7_GRAY" << "0";
    // Outside the table, fractions are written with two decimals and whole values with none: 12.5
    // becomes 12.50, and 0.004 becomes 0.00 while a true zero stays 0.
    QTest::newRow("54: not in the table") << 54 << QVector<double>{12.5, 40, 0.004, 0} << "C12.50 M40 Y0.00 K0"
                                          << "Overprint" << "0";
    // The tint is cut, not rounded, so 40.7 gives 40.
    QTest::newRow("cyan tint") << 1 << QVector<double>{40.7, 0, 0, 0} << "Cyan" << "Tint" << "40";
    QTest::newRow("black solid") << 1 << QVector<double>{0, 0, 0, 100} << "Black" << "Solid" << "100";
    // Slightly less than 100 still counts as solid: 99.995 does, while 99.99 in the next row is a
    // tint and is cut to 99.
    QTest::newRow("black 99.995") << 1 << QVector<double>{0, 0, 0, 99.995} << "Black" << "Solid" << "100";
    QTest::newRow("magenta 99.99") << 1 << QVector<double>{0, 99.99, 0, 0} << "Magenta" << "Tint" << "99";
    // Ink below 0.01 counts as none. The 0.009 cyan neither turns this into an overprint nor, in
    // the next row as magenta, keeps the patch from being paper white.
    QTest::newRow("yellow below 0.01 others") << 1 << QVector<double>{0.009, 0, 62, 0} << "Yellow" << "Tint" << "62";
    QTest::newRow("paper white") << 1 << QVector<double>{0, 0.009, 0, 0} << "Substrate" << "Substrate" << "0";
}

void tst_XMLIDEAllianceFile::namesTypesAndTints()
{
    QFETCH(int, wedgeSize);
    QFETCH(QVector<double>, cmyk);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, tint);
    PrinterQAInfo qa;
    // The table depends on the wedge size alone, so the wedge is filled with copies of one patch.
    // They all find the single reference added below.
    for (int i = 0; i < wedgeSize; ++i)
        qa.controlWedgePatches.append(makePatch(cmyk, {60, 1, 2}));
    qa.referencePatches = {makePatch(cmyk, {61, 1, 2})};
    TestChartInfo chart;
    IDEAllianceOptionsInfo options;
    const QString path = dir.filePath(QStringLiteral("names.xml"));
    QVERIFY(XMLIDEAllianceFile(&qa, Logger::mainLog()).saveFile(path, &chart, &options));

    const QDomDocument report = readReport(path);
    const QList<QDomElement> references = elements(report, "Reference");
    const QList<QDomElement> samples = elements(report, "Sample");
    // There is one Reference element for each wedge patch, even though the result has just one
    // reference patch.
    QCOMPARE(references.size(), wedgeSize);
    QCOMPARE(samples.size(), wedgeSize);
    for (const QDomElement& element : {references.first(), samples.first(), samples.last()}) {
        QCOMPARE(element.attribute("Name"), name);
        QCOMPARE(element.attribute("Type"), type);
        QCOMPARE(element.attribute("Tint"), tint);
    }
    // Ids count from 0, so a wedge of 54 ends with Sample.53.
    QCOMPARE(samples.last().attribute("Id"), QStringLiteral("Sample.%1").arg(wedgeSize - 1));
    // The colors differ only in L*, 60 against 61.
    QCOMPARE(samples.last().attribute("DeltaE"), QStringLiteral("1"));
}

void tst_XMLIDEAllianceFile::emptyWedgeAndEmptyOptions()
{
    PrinterQAInfo qa;
    // A reference is at hand but no wedge patch asks for it, so it must not show up in the report.
    qa.referencePatches = {makePatch({0, 0, 0, 0}, {95, 0, 0})};
    TestChartInfo chart;
    // A device number without a model name must give Unknown and not stop the report.
    chart.setMeasurementDevice(9);
    IDEAllianceOptionsInfo options;
    const QString path = dir.filePath(QStringLiteral("empty.xml"));
    QVERIFY(XMLIDEAllianceFile(&qa, Logger::mainLog()).saveFile(path, &chart, &options));

    const QDomDocument report = readReport(path);
    // readReport() returns a null document if the file cannot be opened, and several of the checks
    // for emptiness below would hold for that too.
    QVERIFY(!report.isNull());
    QVERIFY(single(report, "References").firstChildElement().isNull());
    QVERIFY(single(report, "Measured").firstChildElement("Samples").firstChildElement().isNull());
    QVERIFY(elements(report, "Reference").isEmpty() && elements(report, "Sample").isEmpty());
    QCOMPARE(single(report, "MeasurementDevice").attribute("Model"), QStringLiteral("Unknown"));
    const QDomElement substrate = single(report, "Substrate");
    QVERIFY(substrate.hasAttribute("Name") && substrate.attribute("Name").isEmpty());
    const QDomElement printedBy = single(report, "PrintedBy");
    // An absent attribute also reads as an empty string, so hasAttribute() is needed to show that
    // the empty value was really written.
    for (const char* attribute : {"CompanyName", "Printer", "Location"})
        QVERIFY(printedBy.hasAttribute(attribute) && printedBy.attribute(attribute).isEmpty());
    QVERIFY(single(report, "PrintedFor").attribute("Brand").isEmpty());
    QVERIFY(single(report, "MeasurementInformation").attribute("PrintedOn").isEmpty());
    QVERIFY(single(report, "JobDescription").text().isEmpty());
    // The two Family elements are expected without samples as well, so they do not depend on the
    // wedge.
    QCOMPARE(elements(report, "Family").size(), 2);
}

void tst_XMLIDEAllianceFile::equalTargetsShareFirstReference()
{
    PrinterQAInfo qa;
    qa.controlWedgePatches = {makePatch({0, 100, 0, 0}, {49, 70, -3}), makePatch({0, 100, 0, 0}, {47, 72, -3})};
    // Both references fit the wedge target within the tolerance, and the second even exactly. The
    // first one in the list is taken, not the closest.
    qa.referencePatches = {makePatch({0, 100, 0, 0.05}, {48, 71, -2}), makePatch({0, 100, 0, 0}, {20, 0, 0})};
    TestChartInfo chart;
    IDEAllianceOptionsInfo options;
    const QString path = dir.filePath(QStringLiteral("twins.xml"));
    QVERIFY(XMLIDEAllianceFile(&qa, Logger::mainLog()).saveFile(path, &chart, &options));

    const QList<QDomElement> references = elements(readReport(path), "Reference");
    QCOMPARE(references.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(references[i].attribute("Id"), QStringLiteral("Reference.%1").arg(i));
        QCOMPARE(references[i].attribute("L"), QStringLiteral("48"));
        QCOMPARE(references[i].attribute("b"), QStringLiteral("-2"));
        // Two inks are above zero, so the name lists all four values, including the 0.05 black
        // that only the reference has.
        QCOMPARE(references[i].attribute("Name"), QStringLiteral("C0 M100 Y0 K0.05"));
    }
}

void tst_XMLIDEAllianceFile::failedReportKeepsOldFile_data()
{
    QTest::addColumn<Quvx::PatchList_t>("wedge");
    QTest::addColumn<Quvx::PatchList_t>("references");
    QTest::addColumn<QString>("message");

    const Quvx::Patch measuredWhite = makePatch({0, 0, 0, 0}, {95, 0, 0});
    // The tolerance excludes its own limit: a difference of 0.1 finds no reference, while 0.05
    // does in the tests above.
    QTest::newRow("no reference within 0.1") << Quvx::PatchList_t{makePatch({0, 0, 0, 0.1}, {95, 0, 0})}
                                             << Quvx::PatchList_t{measuredWhite} << " : could not find patch";
    // Put behind a good patch in the next row, so the failure comes after part of the report has
    // already been worked out.
    Quvx::Patch labTargetOnly = makePatch({}, {95, 0, 0});
    labTargetOnly.addTargetColor(new Quvx::LabColorValue(95, 0, 0));
    QTest::newRow("wedge patch without CMYK target") << Quvx::PatchList_t{measuredWhite, labTargetOnly}
                                                     << Quvx::PatchList_t{measuredWhite} << " : could not find patch";
    QTest::newRow("reference not measured") << Quvx::PatchList_t{measuredWhite}
                                            << Quvx::PatchList_t{makePatch({0, 0, 0, 0}, {})}
                                            << " : did not find spectrals or labs.";
    QTest::newRow("wedge patch not measured") << Quvx::PatchList_t{measuredWhite, makePatch({0, 0, 0, 0}, {})}
                                              << Quvx::PatchList_t{measuredWhite}
                                              << " : did not find spectrals or labs.";
    // The CMYK target is second here. The reference is still found through it, but the naming step
    // takes the first target, which has three coordinates and not four.
    Quvx::Patch rgbFirst = makePatch({}, {95, 0, 0});
    rgbFirst.addTargetColor(new Quvx::RgbColorValue(255, 255, 255));
    rgbFirst.addTargetColor(new Quvx::CmykColorValue(QVector<double>{0, 0, 0, 0}));
    QTest::newRow("reference's first target not CMYK") << Quvx::PatchList_t{measuredWhite}
                                                       << Quvx::PatchList_t{rgbFirst} << " : coordinates.size() != 4";
}

void tst_XMLIDEAllianceFile::failedReportKeepsOldFile()
{
    QFETCH(Quvx::PatchList_t, wedge);
    QFETCH(Quvx::PatchList_t, references);
    QFETCH(QString, message);
    PrinterQAInfo qa;
    qa.controlWedgePatches = wedge;
    qa.referencePatches = references;
    TestChartInfo chart;
    IDEAllianceOptionsInfo options;
    const QString path = CgatsTest::writeFile(dir, QStringLiteral("old.xml"), "the earlier report\n");
    const QString newPath = dir.filePath(QStringLiteral("never.xml"));
    const QString text = QStringLiteral("XMLIDEAllianceFile::saveFile()") + message;
    // Some rows expect the same message and the log keeps growing, so finding the text once would
    // prove nothing. The test compares counts instead.
    const int before = CgatsTest::mainLogText().count(text);

    XMLIDEAllianceFile writer(&qa, Logger::mainLog());
    QVERIFY(!writer.saveFile(path, &chart, &options));
    QCOMPARE(fileBytes(path), QByteArray("the earlier report\n"));
    // The second save with the same writer fails in the same way, now for a path where no file
    // exists yet. Together the two calls add two messages.
    QVERIFY(!writer.saveFile(newPath, &chart, &options));
    QVERIFY(!QFile::exists(newPath));

    const QString log = CgatsTest::mainLogText();
    QCOMPARE(log.count(text), before + 2);
    // Trimming removes the line end of the log, otherwise the last section would be empty. The
    // failure must be the final entry and be logged as INFO.
    const QString lastLine = log.trimmed().section(QLatin1Char('\n'), -1);
    QVERIFY2(lastLine.contains(QLatin1String("INFO")) && lastLine.endsWith(text), qPrintable(lastLine));
}

void tst_XMLIDEAllianceFile::unwritableTargetChangesNothing()
{
    PrinterQAInfo qa;
    qa.controlWedgePatches = {makePatch({0, 0, 0, 0}, {95, 0, 0})};
    // Wedge and references are the same patches, so the report itself can be made and only the
    // target path can cause the failure.
    qa.referencePatches = qa.controlWedgePatches;
    TestChartInfo chart;
    IDEAllianceOptionsInfo options;
    const QString logBefore = CgatsTest::mainLogText();
    XMLIDEAllianceFile writer(&qa, Logger::mainLog());
    QVERIFY(!writer.saveFile(dir.filePath(QStringLiteral("missing/folder/report.xml")), &chart, &options));
    // A missing folder is not created on the way, so the caller has to provide it.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    // A folder already has this name. The save must fail and the folder must still be there
    // afterwards.
    QVERIFY(!writer.saveFile(dir.filePath(QStringLiteral("taken")), &chart, &options));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
    // Unlike a failure in the data, a target that cannot be written adds nothing to the main log,
    // so the return value is the sign to watch.
    QCOMPARE(CgatsTest::mainLogText(), logBefore);
}

PALIMOR_TEST_MAIN(tst_XMLIDEAllianceFile)
#include "tst_XMLIDEAllianceFile.moc"
