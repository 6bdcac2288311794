/*
 * Tells the version of a CxF document, reads its targets and custom attributes into a chart, and
 * writes colour groups and attributes into the engine stream. A chart load parses first, then
 * reads patches, then attributes, and stops at the first failure; m_patches and m_attributes keep
 * what was read for later lookups. Failed engine calls are mostly logged and turned into false,
 * while fileVersion and addCurrentVersionInfo throw. One attributes handler is shared by the
 * documents of the whole program.
 */
#include "Cxf3PatchSetFile.h"

#include "ColorToolsLogger.h"
#include "CurrentWorkflowType.h"
#include "CxfMessages.h"
#include "EngineAttributeMap.h"
#include "Exception.h"
#include "LogStream.h"
#include "Logger.h"
#include "PatchVec.h"
#include "RgbColorValue.h"
#include "TestChartInfo.h"

#include <QVector>

// versionFromInfo compares with these strings exactly, and addCurrentVersionInfo stamps
// Application and Version into written documents. Changing one changes which existing documents
// are recognised.
const QString Cxf3PatchSetFile::Creator = QStringLiteral("Quorvane - Quartzel");
const QString Cxf3PatchSetFile::Application = QStringLiteral("Palimor");
const QString Cxf3PatchSetFile::Version = QStringLiteral("1.1.0");
const QString Cxf3PatchSetFile::TargetGroup = QStringLiteral("Target");
const QString Cxf3PatchSetFile::UndefinedTargetGroup = QStringLiteral("TargetNotYetDefined");

namespace {

constexpr int PatchSetStep = 6;

Cxf3PatchSetFile::AttributesHandler& attributesHandler()
{
    // Created on first use, so a handler can be registered even while other static objects are
    // still being set up.
    static Cxf3PatchSetFile::AttributesHandler handler;
    return handler;
}

}

Cxf3PatchSetFile::Cxf3PatchSetFile(LogStream* log)
    : CxfIO(log)
{
    // The position in this list is the group's index in m_chartGroups, so the order, the loop's 4
    // and the array have to change together. The strings belong to this object until the
    // destructor releases them.
    const char* names[] = {"CorePatch", "BaseSpotPatch", "SpotPatch", "ImagePatch"};
    for (int i = 0; i < 4; ++i)
        m_chartGroups[i] = QuvUniStringCreateFromUtf8(names[i]);
}

Cxf3PatchSetFile::~Cxf3PatchSetFile()
{
    for (QuvUniStringRef& group : m_chartGroups) {
        if (group)
            QuvUniStringRelease(group);
        group = nullptr;
    }
}

void Cxf3PatchSetFile::setWorkflowAttributesHandler(AttributesHandler handler)
{
    attributesHandler() = std::move(handler);
}

void Cxf3PatchSetFile::passWorkflowAttributes(const QMap<QString, QString>& attributes)
{
    if (attributesHandler())
        attributesHandler()(attributes);
}

// Two outcomes must be kept apart: a file that cannot be read, or has no version information,
// shows a message and throws; one with information that matches nothing known returns the unknown
// code.
int Cxf3PatchSetFile::fileVersion(const QString& path)
{
    QString text;
    if (!CxfIO::readTextFile(path, text)) {
        const QString message = QStringLiteral("Could not open file: \n\n%1").arg(path);
        CxfMessages::critical(message);
        throw Exception(message);
    }
    QString creator, application, version;
    if (!CxfIO::getVersionInfo(text, creator, application, version)) {
        const QString message = QStringLiteral("Error reading CxF version information: \n\n%1").arg(path);
        CxfMessages::critical(message);
        throw Exception(message);
    }
    return versionFromInfo(creator, application, version);
}

// Same decision for a text already in memory, but without message or exception: unreadable version
// information gives the unknown code.
int Cxf3PatchSetFile::textVersion(const QString& text)
{
    QString creator, application, version;
    if (!CxfIO::getVersionInfo(text, creator, application, version))
        return CxfVersionUnknown;
    return versionFromInfo(creator, application, version);
}

// The creator is tested first, then the application. With the right creator, any other application
// means 1.0 whatever its version string says; with the right application, "1.1.0" gives 1.1 and
// "1.2.0" is unknown.
int Cxf3PatchSetFile::versionFromInfo(const QString& creator, const QString& application, const QString& version)
{
    if (creator != Creator)
        return CxfVersionUnknown;
    if (application != Application)
        return CxfVersion1_0;
    return version == Version ? CxfVersion1_1 : CxfVersionUnknown;
}

// An unknown version gives null with version still set, and fileVersion's exceptions pass through.
// The object comes from new and is handed to the caller unparsed.
Cxf3PatchSetFile* Cxf3PatchSetFile::open(const QString& path, int& version)
{
    version = fileVersion(path);
    Cxf3PatchSetFile* document = nullptr;
    if (version == CxfVersion1_1)
        document = new Cxf3PatchSetFile1_1(documentLogStream());
    else if (version == CxfVersion1_0)
        document = new Cxf3PatchSetFile(documentLogStream());
    if (document)
        document->setFilePath(path);
    return document;
}

void Cxf3PatchSetFile::addCurrentVersionInfo()
{
    EngineString application(Application);
    EngineString version(Version);
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3SetAppVersion(streamHandle(), application.uniString(), version.uniString(), &status);
    if (status != KZR_SUCCESS) {
        throw Exception(QStringLiteral("[%1] addCurrentVersionInfo(): QuvCxf3SetAppVersion failed. Error = %2.")
                            .arg(LOG_LOCATION)
                            .arg(static_cast<int>(status)));
    }
}

bool Cxf3PatchSetFile::loadTestChart(TestChartInfo& chart)
{
    return parse() && loadPatches(chart) && loadTestChartAttributes(chart);
}

bool Cxf3PatchSetFile::readGroup(EngineString& group, QuvColorRef*& colors, int& count, KZRStatus& status)
{
    // The outputs are reset on each call because getTargetPatches tries two groups with the same
    // variables; the first attempt must not leave its error or colours behind.
    status = KZR_SUCCESS;
    colors = nullptr;
    count = 0;
    QuvCxf3GetColors(streamHandle(), group.uniString(), &colors, &count, &status);
    return status == KZR_SUCCESS;
}

bool Cxf3PatchSetFile::getTargetPatches(Quvx::PatchList_t& patches)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    EngineString undefined(UndefinedTargetGroup);
    // Finding the placeholder group means the document has no targets: that is success, with
    // patches left as they are. A document with real targets fails this read, so nothing is
    // logged.
    if (readGroup(undefined, colors, count, status))
        return true;
    EngineString target(TargetGroup);
    if (!readGroup(target, colors, count, status)) {
        logStream()->error(LOG_LOCATION, QStringLiteral("Error getting target colors. targetID=%1, error=%2.")
                                             .arg(TargetGroup)
                                             .arg(static_cast<int>(status)));
        return false;
    }
    Quvx::PatchVec vec(patches);
    if (!vec.quvAddTargets(colors, static_cast<unsigned long>(count))) {
        logStream()->error(LOG_LOCATION, QStringLiteral("quvAddTargets() failed."));
        return false;
    }
    return true;
}

bool Cxf3PatchSetFile::loadPatches(TestChartInfo& chart)
{
    if (!getTargetPatches(m_patches))
        return false;
    chart.setPatches(m_patches, QStringLiteral("All"));
    return true;
}

bool Cxf3PatchSetFile::loadTestChartAttributes(TestChartInfo& chart)
{
    if (!getCustomAttributes(m_attributes))
        return false;
    const QMap<QString, QString> copy = m_attributes;
    chart.fromAttributeMap(copy, static_cast<eWorkflowType>(CurrentWorkflowType::type()), static_cast<eWorkflowStep>(PatchSetStep));
    return true;
}

bool Cxf3PatchSetFile::getCustomAttributes(QMap<QString, QString>& attributes)
{
    KZRStatus status = KZR_SUCCESS;
    EngineAttributeMap map;
    if (!map.isValid(status)) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("QuvNameValueMapCreate() failed. Error = %1.").arg(static_cast<int>(status)));
        return false;
    }
    QuvCxf3GetCustomAttributes(streamHandle(), map.handle(), &status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION, QStringLiteral("QuvCxf3GetCustomAttributes() failed. Error = %1.")
                                             .arg(static_cast<int>(status)));
        return false;
    }
    // Assigned only after the read succeeded, so on failure the caller's map is unchanged.
    attributes = map.toQMap();
    return true;
}

bool Cxf3PatchSetFile::cachedCustomAttributes(QMap<QString, QString>& attributes)
{
    attributes = m_attributes;
    return true;
}

bool Cxf3PatchSetFile::readCustomAttributes(QuvNameValueMapRef map)
{
    return CxfIO::readCustomAttributes(map);
}

bool Cxf3PatchSetFile::save()
{
    logStream()->message(QStringLiteral("Cxf3PatchSetFile::save(): [NYI]."));
    return false;
}

// Can run several times on one document; a workflow save adds the OBC attributes, the settings and
// the workflow attributes one after another.
bool Cxf3PatchSetFile::addCustomAttributes(const QMap<QString, QString>& attributes)
{
    KZRStatus status = KZR_SUCCESS;
    EngineAttributeMap map;
    if (!map.isValid(status)) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("%1 -> Cxf3PatchSetFile1_1::addCustomAttributes(): QuvNameValueMapCreate() "
                                          "failed. Error code: %2")
                               .arg(LOG_LOCATION)
                               .arg(static_cast<int>(status)));
        return false;
    }
    map.insert(attributes);
    QuvCxf3AddCustomAttributes(streamHandle(), map.handle(), &status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION,
                           QStringLiteral("%1 -> Cxf3PatchSetFile1_1::addCustomAttributes(): "
                                          "QuvCxf3AddCustomAttributes() failed. Error code: %2")
                               .arg(LOG_LOCATION)
                               .arg(static_cast<int>(status)));
        return false;
    }
    return true;
}

bool Cxf3PatchSetFile::customAttribute(const QString& key, QString& value)
{
    const auto found = m_attributes.constFind(key);
    // An absent key returns false and leaves value alone, which keeps it distinct from a key
    // stored with an empty value.
    if (found == m_attributes.constEnd())
        return false;
    value = found.value();
    return true;
}

Cxf3PatchSetFile1_1::Cxf3PatchSetFile1_1(LogStream* log)
    : Cxf3PatchSetFile(log)
{
}

bool Cxf3PatchSetFile1_1::hasTargetColors()
{
    if (m_patches.isEmpty())
        return false;
    Quvx::ColorValue* value = nullptr;
    return m_patches.first().targetColor(value);
}

bool Cxf3PatchSetFile1_1::addTargets(EngineString group, QuvColorSpace colorSpace, Quvx::PatchList_t& patches)
{
    // Stamping here ties the version to the targets; a failed stamp throws instead of returning
    // false.
    addCurrentVersionInfo();
    QVector<_QuvColor*> colors;
    Quvx::PatchVec vec(patches);
    if (!vec.quvTargets(colorSpace, colors))
        return false;
    return addColorGroup(group, colors);
}

bool Cxf3PatchSetFile::addColorGroup(EngineString& group, const QVector<_QuvColor*>& colors)
{
    QuvUniStringRef message = nullptr;
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3AddColors(streamHandle(), group.uniString(), colors.constData(), colors.size(), nullptr, &message, &status);
    if (status != KZR_SUCCESS) {
        logStream()->error(LOG_LOCATION, QStringLiteral("QuvCxf3AddColors() failed. Error = %1, Msg=%2.")
                                             .arg(static_cast<int>(status))
                                             .arg(EngineString(message).text()));
    }
    // The engine's message is released here whatever the status, and only after the log line above
    // has read it.
    if (message)
        QuvUniStringRelease(message);
    return status == KZR_SUCCESS;
}

bool Cxf3PatchSetFile1_1::addUndefinedTarget()
{
    // One black RGB patch, 0/0/0, fills the group. Its colour carries no meaning, since
    // getTargetPatches looks only at whether the group can be read.
    Quvx::PatchList_t placeholder;
    placeholder.append(Quvx::Patch());
    placeholder.first().addTargetColor(new Quvx::RgbColorValue(0, 0, 0));
    return addTargets(EngineString(UndefinedTargetGroup), kQuvColorSpace_RGB, placeholder);
}

bool Cxf3PatchSetFile1_1::loadWorkflowAttributes()
{
    if (!getCustomAttributes(attributes()))
        return false;
    // The handler is called only after a successful read, with the attributes just stored in the
    // document; if none is registered, nothing happens.
    passWorkflowAttributes(attributeMap());
    return true;
}
