/*
 * Loads and stores the chart readings, gray patches and attributes of an OBC document. Version 1.0
 * arrives as text that CxfWrapper deserialises in one call; version 1.1 is read from the engine
 * stream, the chart first, then the gray targets, the attributes and the gray readings. Either way
 * applyLoadedData hands the result to the model's chart and OBC record. Gray readings are laid on
 * the patches that the gray targets created, so the targets have to be read first. Saving a 1.1
 * document fills the stream and calls saveFile only when that succeeded.
 */
#include "Cxf3OBCParametersFile.h"

#include "ColorValue.h"
#include "CurrentWorkflowType.h"
#include "CxfVersionedDocument.h"
#include "CxfWrapper.h"
#include "LogStream.h"
#include "Logger.h"
#include "MeasurementModel.h"
#include "OBCInfo.h"
#include "OBCParametersModel.h"
#include "PatchVec.h"
#include "PrintingOptionNames.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"

#include <QFileInfo>

// Both the writer and the reader look up the gray groups by these ids, so changing one makes the
// grays of existing documents impossible to find.
const QString Cxf3OBCParametersFile::GrayTargetGroup = QStringLiteral("GrayTarget");
const QString Cxf3OBCParametersFile::GrayGroup = QStringLiteral("Gray");

namespace {

constexpr int OBCWorkflow = 8;

using ParametersVersions = CxfVersionedDocument<Cxf3OBCParametersFile, Cxf3OBCParametersFile1_1>;

}

Cxf3OBCParametersFile::Cxf3OBCParametersFile(LogStream* log)
    : Cxf3MeasurementFile1_1(log)
{
}

Cxf3OBCParametersFile1_1::Cxf3OBCParametersFile1_1(LogStream* log)
    : Cxf3OBCParametersFile(log)
{
}

Cxf3OBCParametersFile* Cxf3OBCParametersFile::create(const QString& path, int version)
{
    return ParametersVersions::create(path, version);
}

Cxf3OBCParametersFile* Cxf3OBCParametersFile::open(const QString& path, int& version)
{
    return ParametersVersions::open(path, version);
}

// Only the name and the text are set here, no file path; the 1.0 loadFromProfile relies on that
// and then uses the stored text instead of going back to the profile. With no text in the profile,
// version keeps the caller's value.
Cxf3OBCParametersFile* Cxf3OBCParametersFile::openFromProfile(const QString& profilePath, int& version)
{
    const QString text = CxfWrapper::getInstance()->getCxfFromProfile(profilePath);
    if (text.isEmpty())
        return nullptr;
    // textVersion gives the unknown code for text it cannot place instead of throwing, so an
    // unsupported document ends as null with version set.
    version = textVersion(text);
    Cxf3OBCParametersFile* document = ParametersVersions::ofVersion(version);
    if (document) {
        // For "press.v2.icc" the name is "press.v2": only the last suffix goes. applyLoadedData
        // makes it the chart title.
        document->setName(QFileInfo(profilePath).completeBaseName());
        document->setDocumentText(text);
    }
    return document;
}

bool Cxf3OBCParametersFile::deserializeOBCData(const QString& text)
{
    // The call needs the enum type, so it works on a local copy that is stored back only on
    // success; a failed read leaves m_calibrationStandard as it was.
    auto standard = static_cast<eDeviceCalibrationStandard>(m_calibrationStandard);
    if (!CxfWrapper::getInstance()->deSerializeOBCDataFromCxf(text, m_patches, m_grayPatches, attributes(), standard,
                                                              false, OBCWorkflow)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("deSerializeOBCDataFromCxf() failed."));
        return false;
    }
    m_calibrationStandard = standard;
    return true;
}

bool Cxf3OBCParametersFile::load(OBCParametersModel* model)
{
    if (!parse())
        return false;
    return loadText(documentText(), model);
}

bool Cxf3OBCParametersFile::loadFromProfile(OBCParametersModel* model)
{
    const QString path = filePath();
    return loadText(path.isEmpty() ? documentText() : CxfWrapper::getInstance()->getCxfFromProfile(path), model);
}

bool Cxf3OBCParametersFile::loadText(const QString& text, OBCParametersModel* model)
{
    if (text.isEmpty()) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("Cxf3OBCParametersFile::loadFromProfile(): No CxF measurement data."));
        return false;
    }
    return deserializeOBCData(text) && applyLoadedData(model);
}

bool Cxf3OBCParametersFile::applyLoadedData(OBCParametersModel* model)
{
    TestChartInfo& chart = *model->testChartInfo();
    const auto type = static_cast<eWorkflowType>(CurrentWorkflowType::type());
    chart.reset();
    chart.setPatches(m_patches, QStringLiteral("Core"));
    chart.setTitle(name());
    chart.fromAttributeMap(attributeMap(), type, eWorkflowStep::Measurement);
    chart.setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(m_calibrationStandard), type);
    OBCInfo& obc = *model->obcInfo();
    obc.clear();
    obc.setPatches(m_grayPatches);
    obc.fromAttributeMap(attributeMap());
    // The device is read from the chart only after its attributes are in, and it picks the gray
    // chart: 1 and 3 give type 1, while 2, like every other value, gives type 0.
    const int device = chart.measurementDevice();
    obc.onGrayChartUpdated(device == 1 || device == 3 ? OBCGrayChartType(1) : OBCGrayChartType(0));
    return model->notifyOBCDataLoaded(this);
}

bool Cxf3OBCParametersFile::saveOBCMeasurements(OBCParametersModel* model)
{
    return model->saveMeasurementFileWithOBC(filePath());
}

bool Cxf3OBCParametersFile::saveOBCFile(OBCParametersModel* model)
{
    return saveOBCMeasurements(model);
}

// A document that fails half-way gives the chart back as it was; the OBC
// record only gets the document's data once every part of it was read.
bool Cxf3OBCParametersFile1_1::load(OBCParametersModel* model)
{
    TestChartInfo& chart = *model->testChartInfo();
    // Reading fills the model's own chart directly, so the copy has to be taken before
    // readOBCDocument starts.
    const TestChartInfo before(chart);
    if (!readOBCDocument(model)) {
        chart = before;
        return false;
    }
    return applyLoadedData(model);
}

bool Cxf3OBCParametersFile1_1::loadChartMeasurements(TestChartInfo& chart)
{
    if (!Cxf3MeasurementFile1_1::load(chart, CurrentWorkflowType::type())) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3MeasurementFile1_1::load() failed."));
        return false;
    }
    if (WorkFlow* workflow = WorkFlow::currentInstance()) {
        workflow->removeIlluminationModes(0);
        if (MeasurementModel* measurements = workflow->measurementModel())
            measurements->applyLoadedMeasurements(this);
    }
    return true;
}

bool Cxf3OBCParametersFile1_1::readOBCDocument(OBCParametersModel* model)
{
    if (!loadChartMeasurements(*model->testChartInfo()))
        return false;
    // The first patch stands for the whole chart: only its M0 and M2 readings are looked for, and
    // the empty test must come first since first() needs an element. measured is a mere output
    // slot; its value is not used.
    Quvx::MeasuredColorValue* measured = nullptr;
    if (m_patches.isEmpty() || !m_patches.first().measuredColor(ILLUMINATION_M0, measured) ||
        !m_patches.first().measuredColor(ILLUMINATION_M2, measured)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3OBCParametersFile1_1::load(): Both M0 and M2 "
                                                        "measurements are required for OBC."));
        return false;
    }
    // The scratch record takes the place of the model's until everything was read. It also tests
    // that the attributes can be converted; applyLoadedData later fills the real record from
    // m_grayPatches and the attribute map.
    OBCInfo scratch;
    if (!loadGrayTargets(scratch) || !loadOBCAttributes(scratch))
        return false;
    QString id;
    const bool m0 = readConditionMeasurements(ILLUMINATION_M0, GrayGroup, m_grayPatches, id);
    const bool m2 = readConditionMeasurements(ILLUMINATION_M2, GrayGroup, m_grayPatches, id);
    if (!m0 || !m2) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Cxf3OBCParametersFile1_1::load(): Both M0 and M2 gray "
                                                        "measurements are required for OBC."));
        return false;
    }
    return true;
}

bool Cxf3OBCParametersFile1_1::saveOBCMeasurements(TestChartInfo& chart, OBCInfo& obc)
{
    if (!saveMeasurements(chart, QMap<QString, QString>()))
        return false;
    Quvx::PatchList_t& grays = obc.patchesRef();
    // A chart without grays is a valid save: it ends here with neither a gray group nor OBC
    // attributes added to the document.
    if (grays.isEmpty())
        return true;
    Logger* log = Logger::mainLog();
    const auto space = static_cast<QuvColorSpace>(engineColorSpaceFromPrinterType(chart.colorSpace));
    if (!addTargets(EngineString(GrayTargetGroup), space, grays)) {
        log->error(LOG_LOCATION, QStringLiteral("Cxf3OBCParametersFile1_1::saveOBCMeasurements(): Error saving targets"));
        return false;
    }
    if (!addCustomAttributes(obc.toAttributeMap())) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Cxf3OBCParametersFile1_1::saveOBCMeasurements(): Error saving custom attributes."));
        return false;
    }
    const QVector<QuvColorSpace>& spaces = Quvx::ColorValue::printMeasurementColorSpaces();
    int index = 0;
    Quvx::MeasuredColorValue* measured = nullptr;
    // The first gray patch decides which conditions are written, and each save call gets the whole
    // list for one condition. If that patch holds M0 and M2 with printable values and a third
    // reading without one, two saves run and the third reading is skipped; index grows in the loop
    // condition, so continue still moves on.
    while (grays.first().measuredColorByIndex(index++, measured)) {
        Quvx::ColorValue* value = nullptr;
        if (!measured->color().findColorValue(spaces, value))
            continue;
        const int condition = measured->measurementCondition();
        if (!save(condition, EngineString(GrayGroup), grays, chart)) {
            log->error(LOG_LOCATION, QStringLiteral("Cxf3OBCParametersFile1_1::saveOBCMeasurements(): Error saving "
                                                    "measurements (condition=%1).")
                                         .arg(condition));
            return false;
        }
    }
    return true;
}

bool Cxf3OBCParametersFile1_1::saveOBCFile(TestChartInfo& chart, OBCInfo& obc)
{
    return saveOBCMeasurements(chart, obc) && saveFile();
}

bool Cxf3OBCParametersFile1_1::saveOBCMeasurements(OBCParametersModel* model)
{
    return saveOBCMeasurements(*model->testChartInfo(), *model->obcInfo());
}

bool Cxf3OBCParametersFile1_1::saveOBCFile(OBCParametersModel* model)
{
    return saveOBCMeasurements(model) && saveFile();
}

bool Cxf3OBCParametersFile1_1::loadGrayTargets(OBCInfo& obc)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    EngineString group(GrayTargetGroup);
    QuvCxf3GetColors(streamHandle(), group.uniString(), &colors, &count, &status);
    if (status != KZR_SUCCESS)
        return false;
    if (!Quvx::PatchVec(m_grayPatches).quvAddTargets(colors, static_cast<unsigned long>(count)))
        return false;
    // At this point the patches have only had their targets read, so a caller that reads gray
    // measurements afterwards has to hand the list over again, as loadGrayMeasurements does.
    obc.setPatches(m_grayPatches);
    return true;
}

bool Cxf3OBCParametersFile1_1::loadOBCAttributes(OBCInfo& obc)
{
    const QMap<QString, QString> copy = attributeMap();
    return obc.fromAttributeMap(copy);
}

// Needs loadGrayTargets to have run. Unlike readOBCDocument it does not insist on both conditions:
// a reading that cannot be loaded is passed over and the result is still true.
bool Cxf3OBCParametersFile1_1::loadGrayMeasurements(OBCInfo& obc)
{
    QString id;
    readConditionMeasurements(ILLUMINATION_M0, GrayGroup, m_grayPatches, id);
    readConditionMeasurements(ILLUMINATION_M2, GrayGroup, m_grayPatches, id);
    obc.setPatches(m_grayPatches);
    return true;
}
