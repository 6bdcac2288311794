/*
 * Implements the version 1.0 measurement document and the ground on which the version 1.1 class
 * builds. The static openers choose the class by document version, and openFromProfile() also
 * takes the CxF text out of a profile and gives it to the new document unparsed. Reading parses
 * first, then CxfWrapper turns the CxF data into patches and attributes, which load() passes on to
 * a chart. Saving a chart does not go through the engine stream: the serialiser delivers text that
 * is written to the file path. The helpers that add measured colours do use the stream and convert
 * patches to engine colours first.
 */
#include "Cxf3MeasurementFile.h"

#include "ColorToolsLogger.h"
#include "ColorValue.h"
#include "CurrentWorkflowType.h"
#include "CxfVersionedDocument.h"
#include "CxfWrapper.h"
#include "TestChartInfo.h"
#include "WholeFile.h"
#include "WorkflowSettings.h"
#include "Cxf3MeasurementOnlyFile1_1.h"
#include "Exception.h"
#include "LabColorValue.h"
#include "LogStream.h"
#include "Logger.h"
#include "PatchVec.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

constexpr int MeasurementContent = 3;

}

const QString Cxf3MeasurementFile::MeasurementType = QStringLiteral("Measurement");
const QString Cxf3MeasurementFile::UndefinedMeasurementGroup = QStringLiteral("MeasurementNotYetDefined");

QMap<QString, QString>& insertAttributes(QMap<QString, QString>& into, const QMap<QString, QString>& from)
{
    // Walks backwards so that, should a key occur more than once in from, the pair that comes
    // first in iteration order is inserted last and stays. With A=0, B=2 in into and A=1 in from,
    // the result is A=1, B=2.
    for (auto pair = from.constEnd(); pair != from.constBegin();) {
        --pair;
        into.insert(pair.key(), pair.value());
    }
    return into;
}

Cxf3MeasurementFile::Cxf3MeasurementFile(LogStream* log)
    : Cxf3PatchSetFile1_1(log)
{
    // This reference belongs to the document and is released in the destructor.
    m_objectType = QuvUniStringCreateFromUtf8(MeasurementType.toUtf8().constData());
}

Cxf3MeasurementFile::~Cxf3MeasurementFile()
{
    // The document owns both engine references. The printer parameters start as null and are
    // replaced when a version 1.1 document saves its measurements.
    if (m_objectType)
        QuvUniStringRelease(m_objectType);
    QuvProfilePrinterParamsRelease(m_profileParams);
}

Cxf3MeasurementFile* Cxf3MeasurementFile::create(const QString& path, bool full, int version)
{
    Cxf3MeasurementFile* document = nullptr;
    LogStream* log = documentLogStream();
    if (version == CxfVersion1_1) {
        document = full ? new Cxf3MeasurementFile1_1(log) : new Cxf3MeasurementOnlyFile1_1(log);
    } else if (version == CxfVersion1_0) {
        // Thrown before anything is allocated, so the caller has nothing to clean up. An unknown
        // version takes neither branch and ends as a null result, which callers have to expect.
        if (!full)
            throw Exception(QStringLiteral("%1: v1.0 does not support this measurement file format.").arg(LOG_LOCATION));
        document = new Cxf3MeasurementFile(log);
    }
    if (document)
        document->setFilePath(path);
    return document;
}

Cxf3MeasurementFile* Cxf3MeasurementFile::open(const QString& path, int& version)
{
    return CxfVersionedDocument<Cxf3MeasurementFile, Cxf3MeasurementFile1_1>::open(path, version);
}

Cxf3MeasurementFile* Cxf3MeasurementFile::openFromProfile(const QString& profilePath, int& version)
{
    LogStream* log = documentLogStream();
    EngineString path(profilePath);
    KZRStatus status = KZR_SUCCESS;
    const QuvStreamHandle stream = QuvCxf3ProfileOpenStream(path.uniString(), &status);
    if (status != KZR_SUCCESS) {
        log->error(LOG_LOCATION,
                   QStringLiteral("QuvCxf3ProfileOpenStream() failed, error = %1.").arg(static_cast<int>(status)));
        return nullptr;
    }
    // These start as null because the release loop below also runs when the version query fails
    // and must then release just the strings that were really delivered.
    QuvUniStringRef creator = nullptr, application = nullptr, stamp = nullptr;
    Cxf3MeasurementFile* document = nullptr;
    if (!QuvCxf3ProfileGetVersionInfo(stream, &creator, &application, &stamp, &status)) {
        log->error(LOG_LOCATION,
                   QStringLiteral("QuvCxf3ProfileGetVersionInfo() failed, error = %1.").arg(static_cast<int>(status)));
    } else {
        // The version goes to the caller even when it is neither 1.0 nor 1.1; the result is then
        // null while version tells what was found. If the query fails, version keeps its old
        // value.
        version = versionFromInfo(EngineString(creator), EngineString(application), EngineString(stamp));
        if (version == CxfVersion1_0)
            document = new Cxf3MeasurementFile(log);
        else if (version == CxfVersion1_1)
            document = new Cxf3MeasurementFile1_1(log);
    }
    for (QuvUniStringRef string : {creator, application, stamp}) {
        if (string)
            QuvUniStringRelease(string);
    }
    if (document) {
        // Only the last suffix is dropped: "press.v2.icc" gives the name "press.v2".
        document->setName(QFileInfo(profilePath).completeBaseName());
        QuvUniStringRef text = nullptr;
        if (QuvCxf3ProfileGetCxfData(stream, &text, &status))
            document->setDocumentText(EngineString(text).text());
        if (text)
            QuvUniStringRelease(text);
    }
    // Reached with or without a document, so the stream is closed on every path that got past
    // opening it.
    QuvCxf3CloseStream(stream, &status);
    return document;
}

bool Cxf3MeasurementFile::load(TestChartInfo& chart, int workflowType)
{
    if (!parse())
        return false;
    // Goes in as the standard wanted, with -1 for no conversion, and is stored back after the
    // call, so m_calibrationStandard holds what the call left in it.
    auto standard = static_cast<eDeviceCalibrationStandard>(m_calibrationStandard);
    if (!CxfWrapper::getInstance()->deSerializeMeasurementsFromCxf(streamHandle(), m_patches, attributes(), standard,
                                                                   false, -1, 0)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("deSerializeMeasurementsFromCxf() failed."));
        return false;
    }
    m_calibrationStandard = standard;
    const QMap<QString, QString> copy = attributeMap();
    // The attributes are applied first so that the calibration, condition, patches and title set
    // below have the last word over anything the attributes carried.
    chart.fromAttributeMap(copy, static_cast<eWorkflowType>(workflowType), eWorkflowStep::Measurement);
    chart.setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(m_calibrationStandard), static_cast<eWorkflowType>(workflowType));
    chart.setSelectedMeasurementCondition(ILLUMINATION_M2);
    chart.setCorePatches(m_patches);
    chart.setTitle(m_name);
    return true;
}

bool Cxf3MeasurementFile::readPatches(Quvx::PatchList_t& patches, QMap<QString, QString>& attributes)
{
    if (!parse())
        return false;
    // Fills the caller's containers and leaves m_patches alone, unlike load(). The serialiser gets
    // the parsed document as text here, not the stream handle.
    if (!CxfWrapper::getInstance()->deSerializeMeasurementsFromCxf(writeToString(), patches, attributes)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Failed to deSerialize and update from file: %1").arg(filePath()));
        return false;
    }
    return true;
}

bool Cxf3MeasurementFile::writeTestChart(TestChartInfo& chart)
{
    if (!chart.hasMeasurements()) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("No measurement patches available: %1").arg(filePath()));
        return false;
    }
    // A chart the serialiser refuses (it logs why) leaves the file as it was.
    const QString document = CxfWrapper::getInstance()->serializeTestChartInfoToCxf(chart, MeasurementContent);
    if (document.isEmpty())
        return false;
    QString error;
    if (!WholeFile::writeText(filePath(), document, &error)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not save file, error opening file: %1").arg(filePath()));
        Logger::mainLog()->error(LOG_LOCATION, error);
        return false;
    }
    // Recorded only after the write succeeded, so a failed save does not become the last chart of
    // the current workflow.
    WorkflowSettings::instance()->setLastTestChart(CurrentWorkflowType::type(), filePath());
    return true;
}

bool Cxf3MeasurementFile::colorGroupName(int condition, const QString& objectType, EngineString& out)
{
    Q_UNUSED(condition)
    Q_UNUSED(objectType)
    Q_UNUSED(out)
    return false;
}

bool Cxf3MeasurementFile::calibrationStandard(int& standard)
{
    // Answers true even while the standard is still -1, so callers have to test the value and not
    // just the result.
    standard = m_calibrationStandard;
    return true;
}

void Cxf3MeasurementFile::setProfileParams()
{
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3AddProfileParams(streamHandle(), m_profileParams, &status);
    if (status != KZR_SUCCESS) {
        throw Exception(QStringLiteral("Cxf3MeasurementFile::setProfileParams(): QuvCxf3AddProfileParams() failed. "
                                       "Error = %1.")
                            .arg(static_cast<int>(status)));
    }
}

bool Cxf3MeasurementFile::measurementCondition(int& condition)
{
    condition = ILLUMINATION_M2;
    return true;
}

bool Cxf3MeasurementFile::addMeasuredColors(const QString& objectType, Quvx::PatchList_t& patches,
                                            QuvProfileDisplayParamsRef displayParams)
{
    if (patches.isEmpty())
        return false;
    // The lambda holds patches by reference, which is fine because addMeasuredGroup() runs it
    // before returning and does not keep it. The condition is fixed to M2.
    return addMeasuredGroup(objectType, displayParams, [&patches](QVector<_QuvColor*>& colors) {
        return measuredHandles(patches, ILLUMINATION_M2, colors);
    });
}

bool Cxf3MeasurementFile::addMeasuredGroup(const QString& group, QuvProfileDisplayParamsRef displayParams,
                                           const std::function<bool(QVector<_QuvColor*>&)>& collect)
{
    // Declared outside the try block so that the message is released after success and after a
    // caught exception alike.
    QuvUniStringRef message = nullptr;
    bool added = false;
    try {
        QVector<_QuvColor*> colors;
        // Nothing has been asked of the engine yet, so message is still null and leaving early
        // loses nothing.
        if (!collect(colors))
            return false;
        EngineString name(group);
        KZRStatus status = KZR_SUCCESS;
        QuvCxf3AddColors(streamHandle(), name.uniString(), colors.constData(), colors.size(), displayParams, &message,
                         &status);
        if (status != KZR_SUCCESS) {
            // Caught a few lines below: an engine failure reaches the caller as false plus a log
            // entry, not as an exception. The message text is copied into the exception before the
            // handle is released.
            throw Exception(QStringLiteral("QuvCxf3AddColors() failed: Error %1 = %2")
                                .arg(static_cast<int>(status))
                                .arg(EngineString(message).text()));
        }
        added = true;
    } catch (const Exception& error) {
        logStream()->error(LOG_LOCATION, error.text());
    } catch (...) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Unexpected exception."));
    }
    if (message)
        QuvUniStringRelease(message);
    return added;
}

bool Cxf3MeasurementFile::getMeasuredColors(const QString& objectType, QuvColorSpace colorSpace, int condition,
                                            Quvx::PatchList_t& patches)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    // The group is looked up by its name and colour space alone. The condition plays no part in
    // finding it and just says under which illumination the colours are stored in the patches.
    if (!getColors(objectType, colorSpace, colors, count, false)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("getMeasuredColors(): getColorObjects() failed."));
        return false;
    }
    return Quvx::PatchVec(patches).quvAddMeasurements(static_cast<eIlluminationMode>(condition), colors,
                                                      static_cast<unsigned long>(count));
}

bool Cxf3MeasurementFile::addMeasurementCondition()
{
    logStream()->message(QStringLiteral("[NYI]: Cxf3MeasurementFile::addMeasurementCondition()."));
    return false;
}

bool Cxf3MeasurementFile::measurementIdOf(const QString& group, QString& id)
{
    // For example "M0_Measurement" becomes "M0_Measurement_spec". Saving and loading both build
    // the id here, so a change to the suffix would cut off documents already written.
    id = group + QStringLiteral("_spec");
    return true;
}

bool Cxf3MeasurementFile::addUndefinedMeasurement()
{
    // Builds a single patch measured as L*a*b* 0, 0, 0 under M0, which stands in as a group of its
    // own for measurements that do not exist yet. The patch is appended before its colour is set,
    // since first() needs an element to refer to.
    Quvx::PatchList_t placeholder;
    placeholder.append(Quvx::Patch());
    placeholder.first().addMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(0, 0, 0, kQuvIlluminant_D50, 0));
    QVector<_QuvColor*> colors;
    if (!Quvx::PatchVec(placeholder).quvMeasurements(ILLUMINATION_M0, kQuvColorSpace_Lab, colors)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("quvMeasurements() failed."));
        return false;
    }
    EngineString group(UndefinedMeasurementGroup);
    return addColorGroup(group, colors);
}

bool Cxf3MeasurementFile::measuredHandles(Quvx::PatchList_t& patches, int condition, QVector<_QuvColor*>& out)
{
    // A patch may hold several values for a condition; the order of the list from
    // printMeasurementColorSpaces() decides which one is taken.
    return Quvx::PatchVec(patches).quvMeasurements(static_cast<eIlluminationMode>(condition),
                                                   Quvx::ColorValue::printMeasurementColorSpaces(), out);
}
