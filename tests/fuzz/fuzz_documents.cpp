// The program's own CxF3 documents through the loaders the pages call. The
// first byte chooses the kind (its value modulo 9), the rest is the file:
//   0 ".pxf"  patch set      CxfWrapper::deSerializeTestChartInfoFromCxf, patch-set step
//   1 ".txf"  test chart     the same, test-chart step, and the chart's "MeasurementDevice"
//   2 ".mxf"  measurements   Cxf3MeasurementFile::open, load, getCustomAttributes
//   3 ".pwxf" printer workflow  Cxf3OBCProfileFile::open, loadWorkflow
//   4 ".lxf"  lighting       CxfWrapper::readCxfFile, deSerializeViewIlluminantFromCxf
//   5 ".sxf"  profile settings  CxfWrapper::readCxfFile, deSerializeProfileSettingsFromCxf
//   6 ".dpsf" display profile settings  profileParamsFromCxf, the options' loadFromDisplayParams
//   7 ".dwxf" display workflow  Cxf3DisplayMeasurementFile::loadWorkflowFile
//   8 ".dmxf" display measurements  Cxf3DisplayMeasurementFile::loadFile
// What loads is written again by the program's own writer of that kind.
#include <Cxf3DisplayMeasurementFile.h>
#include <Cxf3MeasurementFile.h>
#include <Cxf3OBCProfileFile.h>
#include <CxfIO.h>
#include <CxfWrapper.h>
#include <CurrentWorkflowType.h>
#include <DisplayMeasurementInfo.h>
#include <DisplayProfileOptionsInfo.h>
#include <EngineString.h>
#include <Exception.h>
#include <LightingInfo.h>
#include <OBCInfo.h>
#include <PrinterQAInfo.h>
#include <ProfileSettingsInfo.h>
#include <TestChartInfo.h>
#include <ViewingIlluminant.h>
#include <WorkflowTypes.h>

#include "FuzzApplication.h"

#include <memory>

namespace {

using PalimorFuzz::scratch;

// The extension table and the switch in LLVMFuzzerTestOneInput both have to cover this number. A
// change also moves the modulo, so existing inputs switch kind: a first byte of 9 means 0 now and
// would mean 9 with ten kinds.
constexpr int Kinds = 9;
const char* const extensions[Kinds] = {".pxf", ".txf", ".mxf", ".pwxf", ".lxf", ".sxf", ".dpsf", ".dwxf", ".dmxf"};

// The type is set through a static call instead of an argument, so the chart, measurement, printer
// and display loaders make it their first step, ahead of any parsing.
void setWorkflow(eWorkflowType type)
{
    CurrentWorkflowType::set(int(type), 0);
}

QString readText(const QString& path)
{
    QString text;
    CxfWrapper::getInstance()->readCxfFile(path, text);
    return text;
}

// Serves kinds 0 and 1. The step goes to the deserializer and also picks the writer's last
// argument: 1 for a patch set, 2 for a test chart; loadMeasurements passes 3 there.
void loadChart(const QString& path, eWorkflowStep step)
{
    setWorkflow(eWorkflowType::PrinterProfilePro);
    CxfWrapper* wrapper = CxfWrapper::getInstance();
    EngineString text(readText(path));
    TestChartInfo chart;
    // The attribute's value is dropped. The lookup runs before the chart is parsed, so it also
    // sees text that the deserializer rejects.
    if (step == eWorkflowStep::TestChart)
        wrapper->customAttributeFromCxf(text.text(), QStringLiteral("MeasurementDevice"));
    if (wrapper->deSerializeTestChartInfoFromCxf(text, &chart, int(eWorkflowType::PrinterProfilePro), int(step)))
        wrapper->serializeTestChartInfoToCxf(chart, step == eWorkflowStep::PatchSet ? 1 : 2);
}

void loadMeasurements(const QString& path)
{
    setWorkflow(eWorkflowType::PrinterProfilePro);
    int version = 0;
    std::unique_ptr<Cxf3MeasurementFile> file;
    try {
        // open hands back a raw pointer that the unique_ptr takes over, so the file object is
        // deleted on each way out. A rejected file may arrive as an Exception and ends the input
        // normally; an unrelated exception type would escape and stop the fuzzer.
        file.reset(Cxf3MeasurementFile::open(path, version));
    } catch (const Exception&) {
        return;
    }
    TestChartInfo chart;
    QMap<QString, QString> attributes;
    // The order of the chain matters: the attributes are asked for only after a successful load,
    // and the writer gets the chart only when both succeeded.
    if (file && file->load(chart, int(eWorkflowType::PrinterProfilePro)) && file->getCustomAttributes(attributes))
        CxfWrapper::getInstance()->serializeTestChartInfoToCxf(chart, 3);
}

void loadPrinterWorkflow(const QString& path)
{
    setWorkflow(eWorkflowType::PrinterProfileOBC);
    int version = 0;
    std::unique_ptr<Cxf3OBCProfileFile> file;
    try {
        file.reset(Cxf3OBCProfileFile::open(path, version));
    } catch (const Exception&) {
        return;
    }
    TestChartInfo chart;
    OBCInfo obc;
    ProfileSettingsInfo settings;
    LightingInfo lighting;
    PrinterQAInfo qa;
    QMap<QString, QString> attributes;
    // loadWorkflow takes six objects to fill, but qa goes no further: the writer takes only the
    // other five.
    if (file && file->loadWorkflow(chart, obc, settings, lighting, attributes, qa))
        CxfWrapper::getInstance()->serializePrinterWorkflowToCxf(chart, obc, settings, lighting, attributes);
}

void loadLighting(const QString& path)
{
    ViewingIlluminant illuminant;
    CxfWrapper* wrapper = CxfWrapper::getInstance();
    if (wrapper->deSerializeViewIlluminantFromCxf(readText(path), illuminant))
        wrapper->serializeViewIlluminantToCxf(illuminant);
}

void loadProfileSettings(const QString& path)
{
    ProfileSettingsInfo settings;
    CxfWrapper* wrapper = CxfWrapper::getInstance();
    if (wrapper->deSerializeProfileSettingsFromCxf(readText(path), settings, true))
        wrapper->serializeProfileSettingsToCxf(settings);
}

void loadDisplaySettings(const QString& path)
{
    setWorkflow(eWorkflowType::DisplayProfile);
    CxfWrapper* wrapper = CxfWrapper::getInstance();
    // The reference belongs to this function until the release at its end. A return added between
    // the two would leak it for each input that parses.
    QuvProfileParamsRef params = wrapper->profileParamsFromCxf(readText(path));
    if (!params)
        return;
    DisplayProfileOptionsInfo options;
    // The display profile settings step.
    if (options.loadFromDisplayParams(params, 17))
        wrapper->displayProfileOptionsToCxf(options, int(eWorkflowType::DisplayProfile));
    QuvProfileDisplayParamsRelease(params);
}

// Kinds 7 and 8 share this loader and its writer. loadFile takes no attributes, so for kind 8 the
// map is still empty when the workflow is saved.
void loadDisplayDocument(const QString& path, bool workflow)
{
    setWorkflow(eWorkflowType::DisplayProfile);
    DisplayProfileOptionsInfo options;
    DisplayMeasurementInfo store;
    QMap<QString, QString> attributes;
    Cxf3DisplayMeasurementFile document(CxfIO::documentLogStream());
    // 39 reads the whole workflow, 19 the measurements with their flare.
    const bool loaded = workflow ? document.loadWorkflowFile(path, options, store, attributes, 39)
                                 : document.loadFile(path, options, store, 19);
    if (loaded)
        Cxf3DisplayMeasurementFile(CxfIO::documentLogStream())
            .saveWorkflowFile(options, store, attributes, scratch(QStringLiteral("written.dwxf")), true);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PalimorFuzz::prepareProcess("fuzz_documents");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // data[0] is unsigned, so the remainder lies in 0 to 8 and is a valid index into extensions. A
    // first byte of 11 gives 2, a ".mxf" file.
    const int kind = data[0] % Kinds;
    const QString path = scratch(QStringLiteral("input") + QLatin1String(extensions[kind]));
    // An input of a single byte is allowed and makes an empty file, since size - 1 is then 0.
    PalimorFuzz::writeInput(path, data + 1, size - 1);
    switch (kind) {
    case 0:
        loadChart(path, eWorkflowStep::PatchSet);
        break;
    case 1:
        loadChart(path, eWorkflowStep::TestChart);
        break;
    case 2:
        loadMeasurements(path);
        break;
    case 3:
        loadPrinterWorkflow(path);
        break;
    case 4:
        loadLighting(path);
        break;
    case 5:
        loadProfileSettings(path);
        break;
    case 6:
        loadDisplaySettings(path);
        break;
    case 7:
        loadDisplayDocument(path, true);
        break;
    default:
        loadDisplayDocument(path, false);
        break;
    }
    return 0;
}
