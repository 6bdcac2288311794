/*
 * Builds the quality report of a printer check as XML in memory and then writes it to disk in one
 * go. saveFile() runs a ReportBuilder inside a guarded step, and the helpers throw through
 * FAIL_REPORT when a patch lacks usable data; the file is written only after that step reports
 * success. The builder walks the control wedge twice, once for references and once for samples.
 * Reference i and sample i belong to the same wedge patch, and the Lab values collected in the
 * first walk give the colour differences of the second.
 */
#include "XMLIDEAllianceFile.h"

#include "CGATSWriting.h"
#include "WholeFile.h"

#include <ControlWedgeNames.h>
#include <DeviceModelNames.h>
#include <Exception.h>
#include <IDEAllianceOptionsInfo.h>
#include <LabColorValue.h>
#include <Logger.h>
#include <MeasuredColorValue.h>
#include <PatchMatching.h>
#include <PrinterQAInfo.h>
#include <QuartzelSDKWrapper.h>
#include <SpectralColorValue.h>
#include <TestChartInfo.h>
#include <WorkflowTypes.h>

#include <QCoreApplication>
#include <QDomDocument>

#include <algorithm>
#include <cmath>

// The text follows the function name as it stands, with its own separator.
#define FAIL_REPORT(text) \
    throw new Exception(QStringLiteral("%1 XMLIDEAllianceFile::saveFile()" text).arg(LOG_LOCATION))

namespace {

const char* const schemaHost = "http://www.idealliance.org";
const char* const conditionId = "MeasurementCondition.2257";

// Keeps six significant digits, so 12.3456789 becomes 12.3457, and very small values switch to an
// exponent, as in 1e-05.
QString general(double value)
{
    return QString::number(value, 'g', 6);
}

QDomElement appendElement(QDomNode parent, const QString& name)
{
    // The parent must already belong to a document, since that document creates the element. Qt's
    // DOM handles share their node, so the by-value parent still changes the real tree, and
    // attributes set later through the returned handle show up there.
    QDomElement element = parent.ownerDocument().createElement(name);
    parent.appendChild(element);
    return element;
}

void setAttributes(QDomElement& element, std::initializer_list<std::pair<const char*, QString>> attributes)
{
    for (const auto& attribute : attributes)
        element.setAttribute(QLatin1String(attribute.first), attribute.second);
}

QString schemaUri(const char* path)
{
    return QLatin1String(schemaHost) + QLatin1String(path);
}

// The L*a*b* of the patch's first Lab measurement, else of its first
// spectrum for D50 and 2 degrees.
QVector<double> measuredLab(const Quvx::Patch& patch)
{
    // All measurements are searched for a Lab value before a spectrum is considered: a Lab value
    // in the second measurement beats a spectrum in the first. Both returns have passed the check
    // for three coordinates, so callers index 0 to 2 without testing.
    for (Quvx::MeasuredColorValue* measured : patch.measuredColors()) {
        Quvx::ColorValue* lab = nullptr;
        if (measured->color().colorValue(kQuvColorSpace_Lab, lab)) {
            if (lab->coordinates().size() != 3)
                FAIL_REPORT(" : coordinates.size() != 3");
            return lab->coordinates();
        }
    }
    for (Quvx::MeasuredColorValue* measured : patch.measuredColors()) {
        Quvx::ColorValue* spectrum = nullptr;
        if (measured->color().colorValue(kQuvColorSpace_Spectral, spectrum)) {
            Quvx::LabColorValue lab;
            if (!static_cast<Quvx::SpectralColorValue*>(spectrum)->convertTo(lab, kQuvIlluminant_D50,
                                                                              kQuvObserver_CIE1931_2deg))
                FAIL_REPORT(" : error converting to Lab");
            if (lab.coordinates().size() != 3)
                FAIL_REPORT(" : coordinates.size() != 3");
            return lab.coordinates();
        }
    }
    FAIL_REPORT(" : did not find spectrals or labs.");
}

QVector<double> cmykTarget(const Quvx::Patch& patch)
{
    Quvx::ColorValue* target = nullptr;
    if (!patch.targetColor(target))
        FAIL_REPORT("error calling targetColor()");
    // Later code takes these as C, M, Y and K, so a target with another number of coordinates ends
    // the report.
    if (target->coordinates().size() != 4)
        FAIL_REPORT(" : coordinates.size() != 4");
    return target->coordinates();
}

void setSpectrum(QDomElement& element, const Quvx::Patch& patch)
{
    // Only the first spectral measurement is written; without one the element simply lacks the
    // three attributes.
    for (Quvx::MeasuredColorValue* measured : patch.measuredColors()) {
        Quvx::ColorValue* value = nullptr;
        if (!measured->color().colorValue(kQuvColorSpace_Spectral, value))
            continue;
        const auto* spectrum = static_cast<Quvx::SpectralColorValue*>(value);
        const Quvx::SpectralRange& range = spectrum->range();
        QStringList bands;
        for (double band : spectrum->coordinates())
            bands.append(QString::number(band, 'f', 2));
        // The last band lies count - 1 steps after the first: start 380, interval 10 and 36 bands
        // end at 730.
        setAttributes(element, {{"SpectrumStart", QString::number(range.start, 'f', 1)},
                                {"SpectrumEnd", QString::number(range.start + (range.count - 1) * range.interval, 'f', 1)},
                                {"Spectrum", bands.join(QLatin1Char(' '))}});
        return;
    }
}

// The type decides: a solid gives 100, a tint its largest component cut to a whole number, so 0,
// 49.9, 0, 0 gives 49. Other types, such as Overprint and Substrate, give 0.
int tint(const QString& type, const QVector<double>& cmyk)
{
    if (type.contains(QLatin1String("Solid")))
        return 100;
    if (!type.contains(QLatin1String("Tint")))
        return 0;
    int largest = 0;
    for (double component : cmyk)
        largest = std::max(largest, int(std::trunc(component)));
    return largest;
}

QString greyPatchName(int wedgePatchCount, const QString& key)
{
    // The number of wedge patches selects the table. An unlisted count, or a key the table does
    // not hold, gives an empty string, which makes nameAndType() build a name from the ink values.
    switch (wedgePatchCount) {
    case 54:
        return g7AimTable54().value(key);
    case 300:
        return g7AimTable300().value(key);
    case 1617:
        return g7AimTable1617().value(key);
    case 1650:
        return g7AimTable1650().value(key);
    default:
        return QString();
    }
}

// Builds the report of one save; a report that cannot be made throws.
class ReportBuilder
{
public:
    // The patch lists and options are held by reference, so both arguments have to outlive the
    // builder. One builder serves one build(), because the document and the collected Lab values
    // grow and are not reset.
    ReportBuilder(const PrinterQAInfo& printerQA, const IDEAllianceOptionsInfo& options)
        : wedge(printerQA.controlWedgePatches)
        , references(printerQA.referencePatches)
        , options(options)
        , n(wedge.size())
    {
    }

    QDomDocument build(int device)
    {
        document.appendChild(
            document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        QDomElement root = document.createElement(QStringLiteral("QualityReport"));
        document.appendChild(root);
        const QString reportNamespace = schemaUri("/2011/qualityreport");
        const QString epqNamespace = schemaUri("/2011/epq.1.0");
        setAttributes(root, {{"xmlns:xsi", QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")},
                             {"xsi:schemaLocation", QStringList{reportNamespace, schemaUri("/2011/qualityreport.xsd"),
                                                                epqNamespace, schemaUri("/2011/epq.1.0.xsd")}
                                                        .join(QLatin1Char(' '))},
                             {"xmlns:epq", epqNamespace},
                             {"Version", QStringLiteral("1.0")},
                             {"Type", QStringLiteral("Measurement")},
                             {"xmlns", reportNamespace}});
        addContext(root, device);
        // Must run before addSamples(), which reads the reference Lab values collected here.
        addConditions(root);
        addSamples(root);
        addEvaluation(root);
        return document;
    }

private:
    void addContext(QDomElement& root, int device)
    {
        QDomElement context = appendElement(root, QStringLiteral("Context"));
        QDomElement job = appendElement(context, QStringLiteral("JobInformation"));
        QDomElement printedBy = appendElement(job, QStringLiteral("PrintedBy"));
        setAttributes(printedBy, {{"CompanyName", options.companyName},
                                  {"Printer", options.companyName},
                                  {"Location", options.location}});
        QDomElement printedFor = appendElement(job, QStringLiteral("PrintedFor"));
        setAttributes(printedFor, {{"CompanyName", options.client}, {"Brand", options.brand}});
        // A text node lets Qt escape characters such as & and < in the description.
        appendElement(job, QStringLiteral("JobDescription")).appendChild(document.createTextNode(options.description));
        appendElement(job, QStringLiteral("ItemDescription")).appendChild(document.createTextNode(QStringLiteral("-")));

        QDomElement production = appendElement(context, QStringLiteral("ProductionInformation"));
        const QString dash = QStringLiteral("-");
        setAttributes(production, {{"Lot", dash}, {"RunLength", dash}, {"ItemsPerMeter", dash},
                                   {"TotalRollsOrSheets", dash}, {"PrintMethod", dash}});
        QDomElement measurement = appendElement(context, QStringLiteral("MeasurementInformation"));
        setAttributes(measurement, {{"PrintedOn", options.printedOn}, {"MeasuredOn", QString()},
                                    {"Sheet", dash}, {"Panel", dash}, {"Roll", dash}});
        appendElement(measurement, QStringLiteral("MeasurementDevice"))
            .setAttribute(QStringLiteral("Model"), deviceModelName(device));
        QDomElement transaction = appendElement(context, QStringLiteral("Transaction"));
        appendElement(transaction, QStringLiteral("TransactionInfo")).setAttribute(QStringLiteral("Identifier"),
                                                                                QStringLiteral("ST0"));
    }

    static QString deviceModelName(int device)
    {
        // saveFile() passes -1 when it has no chart. A number for which the table gives no name
        // ends as a translated "Unknown".
        const QString name = deviceModelNamesForKind(eWorkflowType::PrinterQA).value(device);
        return name.isEmpty() ? QCoreApplication::translate("XMLIDEAllianceFile", "Unknown") : name;
    }

    void addConditions(QDomElement& root)
    {
        QDomElement conditions = appendElement(root, QStringLiteral("Conditions"));
        QDomElement condition = appendElement(appendElement(conditions, QStringLiteral("MeasurementConditions")),
                                              QStringLiteral("MeasurementCondition"));
        const QString dash = QStringLiteral("-");
        const QString no = QStringLiteral("false");
        // This one condition carries the Id that every Reference and Sample element names, so all
        // three places must use the same constant.
        setAttributes(condition, {{"Id", QLatin1String(conditionId)}, {"Illuminant", QStringLiteral("D50")},
                                  {"Observer", QStringLiteral("TwoDeg")}, {"UVFilter", no}, {"DensityType", dash},
                                  {"SpectralPolFilter", no}, {"DensityPolFilter", no}, {"Backing", dash}});
        QDomElement referenceList = appendElement(conditions, QStringLiteral("References"));
        // The loop runs over the wedge, not over the reference list, so references come out in
        // wedge order and number i matches sample i.
        for (int i = 0; i < n; ++i)
            addReference(referenceList, wedge.at(i), i);
        QDomElement substrate = appendElement(appendElement(conditions, QStringLiteral("Substrates")),
                                              QStringLiteral("Substrate"));
        setAttributes(substrate, {{"Id", QStringLiteral("Substrate")}, {"Name", options.substrate}});
    }

    void addReference(QDomElement& referenceList, const Quvx::Patch& wedgePatch, int index)
    {
        Quvx::Patch reference;
        // Each wedge patch needs a reference patch with the same target colour, and one without a
        // partner ends the whole report. The Lab values, spectrum and name below are then taken
        // from the reference.
        if (!findPatchWithSameTarget(references, &wedgePatch, &reference))
            FAIL_REPORT(" : could not find patch");
        const QVector<double> lab = measuredLab(reference);
        // Adds three numbers per patch to a flat list, so patch i occupies places 3i to 3i + 2.
        // Skipping a patch would shift the rest and pair later samples with the wrong reference.
        referenceLabs += lab;
        const QVector<double> cmyk = cmykTarget(reference);
        const QStringList name = nameAndType(cmyk);

        QDomElement element = appendElement(referenceList, QStringLiteral("Reference"));
        setAttributes(element, {{"Id", QStringLiteral("Reference.%1").arg(index)},
                                {"MeasurementConditionId", QLatin1String(conditionId)},
                                {"L", general(lab[0])}, {"a", general(lab[1])}, {"b", general(lab[2])},
                                {"Name", name[0]}, {"ToleranceId", QString()},
                                {"Tint", QString::number(tint(name[1], cmyk))}, {"Type", name[1]},
                                {"DotValue", QString()}, {"Density", QString()}, {"Channel", QString()},
                                {"Filter", QStringLiteral("unknown")}, {"Band", QStringLiteral("unknown")}});
        setSpectrum(element, reference);
    }

    void addSamples(QDomElement& root)
    {
        QDomElement samples = appendElement(appendElement(root, QStringLiteral("Measured")), QStringLiteral("Samples"));
        for (int i = 0; i < n; ++i)
            addSample(samples, wedge.at(i), i);
    }

    void addSample(QDomElement& samples, const Quvx::Patch& patch, int index)
    {
        const QVector<double> lab = measuredLab(patch);
        QDomElement element = appendElement(samples, QStringLiteral("Sample"));
        setAttributes(element, {{"Id", QStringLiteral("Sample.%1").arg(index)},
                                {"MeasurementConditionId", QLatin1String(conditionId)},
                                {"ReferenceId", QStringLiteral("Reference.%1").arg(index)},
                                {"L", general(lab[0])}, {"a", general(lab[1])}, {"b", general(lab[2])},
                                {"Density", QString()}, {"ColorbarIndex", QString()}});
        setSpectrum(element, patch);
        const QVector<double> cmyk = cmykTarget(patch);
        const QStringList name = nameAndType(cmyk);
        setAttributes(element, {{"Tint", QString::number(tint(name[1], cmyk))}, {"Type", name[1]}, {"Name", name[0]}});

        double deltaE = 0.0;
        // For index 2 this takes places 6 to 8, the values addReference() stored for the same
        // wedge patch.
        if (!QuartzelSDKWrapper::instance()->deltaE76(referenceLabs.mid(3 * index, 3), lab, deltaE))
            FAIL_REPORT(" : error calculating DeltaE");
        setAttributes(element, {{"DeltaE", general(deltaE)}, {"DotValue", QString()}});
    }

    void addEvaluation(QDomElement& root)
    {
        QDomElement families = appendElement(
            appendElement(appendElement(root, QStringLiteral("Evaluation")), QStringLiteral("Scoring")),
            QStringLiteral("Families"));
        QDomElement registration = appendElement(families, QStringLiteral("Family"));
        registration.setAttribute(QStringLiteral("Name"), QStringLiteral("Reg"));
        appendElement(registration, QStringLiteral("Samples"));
        QDomElement visual = appendElement(families, QStringLiteral("Family"));
        setAttributes(visual, {{"Name", QStringLiteral("Visual")}, {"Score", QStringLiteral("4.68")}});
        appendElement(visual, QStringLiteral("Defects"));
    }

    // Name and type; both empty when the string has no comma.
    QStringList nameAndType(const QVector<double>& cmyk) const
    {
        // The key is text with two decimals per component, such as "50.00,40.00,40.00,0.00". The
        // lookup compares exact text, so this format has to agree with the keys of the tables.
        QStringList key;
        for (double component : cmyk)
            key.append(QString::number(component, 'f', 2));
        QString text = greyPatchName(n, key.join(QLatin1Char(',')));
        if (text.isEmpty())
            text = XMLIDEAllianceFile::patchNameFromCmyk(cmyk);
        // A name carries its type after the comma: "Cyan,Solid" gives Cyan and Solid. Parts beyond
        // the second are dropped.
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() < 2)
            return {QString(), QString()};
        return {parts[0], parts[1]};
    }

    const Quvx::PatchList_t& wedge;
    const Quvx::PatchList_t& references;
    const IDEAllianceOptionsInfo& options;
    // Members are initialised in the order of their declaration, so n has to stay below wedge,
    // whose size it takes.
    const int n;
    QDomDocument document;
    QVector<double> referenceLabs;
};

QString componentText(double component)
{
    // Whole numbers are written without decimals: 50 gives "50", while 33.3 gives "33.30" because
    // its ceiling 34 exceeds 33.
    if (std::ceil(component) <= std::trunc(component))
        return QString::number(qint64(std::trunc(component)));
    return QString::number(component, 'f', 2);
}

}

// Either pointer may be null: saveFile() returns false without printerQA, and without a logger a
// failed write goes to the main log. Only the pointers are kept, so both objects must stay alive
// until the save is done.
XMLIDEAllianceFile::XMLIDEAllianceFile(PrinterQAInfo* printerQA, Logger* logger)
    : printerQA(printerQA)
    , logger(logger)
{
}

bool XMLIDEAllianceFile::saveFile(const QString& fileName, TestChartInfo* chart, IDEAllianceOptionsInfo* options)
{
    if (!printerQA)
        return false;
    // Stands in for a null options pointer. It is declared outside the step below because the
    // builder keeps a reference to it while it works.
    const IDEAllianceOptionsInfo noOptions;
    const int device = chart ? chart->measurementDevice() : -1;
    QByteArray report;
    const bool built = CGATSWriting::runWritingStep(
        [&] {
            report = ReportBuilder(*printerQA, options ? *options : noOptions).build(device).toByteArray(4);
        },
        LOG_LOCATION, QStringLiteral("Unknown error in XMLIDEAllianceFile::saveFile()"), logger);
    if (!built)
        return false;
    bool opened = false;
    if (!WholeFile::write(fileName, report, nullptr, &opened)) {
        // A place that cannot be written is the caller's to report; a write that failed there is ours.
        if (!opened)
            return false;
        (logger ? logger : Logger::mainLog())
            ->error(LOG_LOCATION, QStringLiteral("Could not write the report file '%1'.").arg(fileName));
        return false;
    }
    return true;
}

QString XMLIDEAllianceFile::patchNameFromCmyk(const QVector<double>& cmyk)
{
    static const char* const inks[] = {"Cyan", "Magenta", "Yellow", "Black"};
    QList<int> inked;
    // Components below 0.01 count as no ink. Entries after the fourth are ignored, since there are
    // only four ink names.
    for (int i = 0; i < cmyk.size() && i < 4; ++i) {
        if (cmyk[i] >= 0.01)
            inked.append(i);
    }
    if (inked.isEmpty())
        return QStringLiteral("Substrate,Substrate");
    if (inked.size() == 1) {
        const int ink = inked.first();
        // A single ink above 99.99 is a solid, otherwise a tint: 100 gives "Cyan,Solid" and 50
        // gives "Cyan,Tint".
        return QLatin1String(inks[ink]) + (cmyk[ink] > 99.99 ? QStringLiteral(",Solid") : QStringLiteral(",Tint"));
    }
    QString name = QStringLiteral("C%1 M%2 Y%3 K%4,Overprint");
    // Each arg() call fills the lowest marker left, so the values go in as C, M, Y, K: 50, 40, 40,
    // 0 gives "C50 M40 Y40 K0,Overprint". value() supplies 0 for a component the vector lacks.
    for (int i = 0; i < 4; ++i)
        name = name.arg(componentText(cmyk.value(i)));
    return name;
}
