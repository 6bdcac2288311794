#pragma once

#include "CxfIO.h"
#include "EngineString.h"
#include "Patch.h"

#include <QMap>

#include <functional>

class TestChartInfo;

// Version codes of CxF3 documents.
enum CxfVersionCode {
    CxfVersionUnknown = 0,
    CxfVersionProfileWithoutData = 1,
    CxfVersion1_0 = 2,
    CxfVersion1_1 = 3
};

// A patch-set document of version 1.0: the targets of a chart in the group
// "Target" and the chart's settings as custom attributes. Base of every
// other document kind.
class Cxf3PatchSetFile : public CxfIO
{
public:
    static const QString Creator;
    static const QString Application;
    static const QString Version;
    static const QString TargetGroup;
    static const QString UndefinedTargetGroup;

    explicit Cxf3PatchSetFile(LogStream* log);
    ~Cxf3PatchSetFile() override;

    // The version code of a file; shows a critical message and throws
    // Exception when the file or its stamp cannot be read.
    static int fileVersion(const QString& path);
    static int textVersion(const QString& text);
    static int versionFromInfo(const QString& creator, const QString& application, const QString& version);
    // A document object of the file's version (null for others), not parsed yet.
    static Cxf3PatchSetFile* open(const QString& path, int& version);

    // Receives a workflow document's attributes (the application's workflow model).
    using AttributesHandler = std::function<void(const QMap<QString, QString>&)>;
    static void setWorkflowAttributesHandler(AttributesHandler handler);

    virtual bool loadTestChart(TestChartInfo& chart);
    virtual bool getTargetPatches(Quvx::PatchList_t& patches);
    virtual bool loadPatches(TestChartInfo& chart);
    virtual bool loadTestChartAttributes(TestChartInfo& chart);
    virtual bool getCustomAttributes(QMap<QString, QString>& attributes);
    virtual bool cachedCustomAttributes(QMap<QString, QString>& attributes);
    virtual bool readCustomAttributes(QuvNameValueMapRef map);
    virtual bool save();
    virtual bool addCustomAttributes(const QMap<QString, QString>& attributes);
    virtual bool customAttribute(const QString& key, QString& value);

    // Stamps the stream with "Palimor" "1.1.0"; throws Exception when refused.
    void addCurrentVersionInfo();

    // The older chart format: a whole chart as one colour group per patch
    // category ("CorePatch", "BaseSpotPatch", "SpotPatch", "ImagePatch"),
    // with its printer parameters, spot-colour names and attributes.
    bool saveTestChartGroups(TestChartInfo& chart);
    bool addPatchGroup(QuvUniStringRef group, Quvx::PatchList_t& patches, QuvProfilePrinterParamsRef params);
    // Reads the groups holding the workflow's chart colour space back into
    // the chart; step selects the attributes read.
    bool loadTestChartGroups(TestChartInfo& chart, int step);
    // The group's colours in the colour space as location-less target patches.
    bool readGroupTargets(const QString& group, QuvColorSpace colorSpace, Quvx::PatchList_t& patches);

    Quvx::PatchList_t& patchList() { return m_patches; }
    const QMap<QString, QString>& attributeMap() const { return m_attributes; }
    bool isWorkflowDocument() const { return m_workflowDocument; }

protected:
    using CxfIO::addCustomAttributes;
    void setWorkflowDocument() { m_workflowDocument = true; }
    QMap<QString, QString>& attributes() { return m_attributes; }
    static void passWorkflowAttributes(const QMap<QString, QString>& attributes);
    // Adds the colours as one group; logs the engine's refusal.
    bool addColorGroup(EngineString& group, const QVector<_QuvColor*>& colors);
    // Colours of a group as engine handles owned by the stream; false with the status.
    bool readGroup(EngineString& group, QuvColorRef*& colors, int& count, KZRStatus& status);

    Quvx::PatchList_t m_patches;

private:
    QMap<QString, QString> m_attributes;
    bool m_workflowDocument = false;
    // Group names of the older chart format: core, base spot, spot, image.
    QuvUniStringRef m_chartGroups[4] = {};
};

// A patch-set document of version 1.1, which can also be written.
class Cxf3PatchSetFile1_1 : public Cxf3PatchSetFile
{
public:
    explicit Cxf3PatchSetFile1_1(LogStream* log);

    virtual bool hasTargetColors();
    virtual bool addTargets(EngineString group, QuvColorSpace colorSpace, Quvx::PatchList_t& patches);
    virtual bool addUndefinedTarget();
    virtual bool loadWorkflowAttributes();
};
