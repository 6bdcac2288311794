/*
 * Saves and loads printer and printer QA workflow documents over records that it is given and does
 * not own. Loading goes in two passes: a document is first read into copies of the records, and
 * only if that succeeds is it read again into the real ones. loadWorkflow tries the printer reader
 * first and the QA reader second, then sends the title and the view update. QA documents work on
 * the chart of the measurement model where there is one, printer documents on the model's own
 * chart.
 */
#include "CreateProfileWorkflowModel.h"

#include "Cxf3ControlWedgeMeasurementFile.h"
#include "Cxf3OBCProfileFile.h"
#include "Exception.h"
#include "LightingInfo.h"
#include "Logger.h"
#include "MeasurementModel.h"
#include "OBCInfo.h"
#include "PrinterQAInfo.h"
#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"

#include <memory>

namespace {

// Passed by both saveWorkflow and saveQAWorkflow, so the two kinds of document are created with
// the same version.
const int JobFileVersion1_1 = 3;

// The version probe has already shown its message when it throws.
template<typename Document>
std::unique_ptr<Document> openDocument(const QString& path)
{
    // Filled by open and not used further; callers only need to know whether there is a document.
    int version = 0;
    try {
        return std::unique_ptr<Document>(Document::open(path, version));
    } catch (const Exception& error) {
        // Logged only, with null as the answer, so each caller has to test the pointer before
        // using it.
        Logger::mainLog()->error(LOG_LOCATION, QString::fromUtf8(error.what()));
    }
    return nullptr;
}

// Keeps the workflows' shared measurement model out of a trial read.
class DetachedMeasurementModel
{
public:
    DetachedMeasurementModel()
        : m_model(WorkFlow::sharedMeasurementModel())
    {
        // Cleared for the lifetime of this object and put back by the destructor, which also runs
        // when the read returns early or throws. Copying is ruled out because a copy would put the
        // model back too soon.
        WorkFlow::setSharedMeasurementModel(nullptr);
    }
    ~DetachedMeasurementModel() { WorkFlow::setSharedMeasurementModel(m_model); }
    DetachedMeasurementModel(const DetachedMeasurementModel&) = delete;
    DetachedMeasurementModel& operator=(const DetachedMeasurementModel&) = delete;

private:
    MeasurementModel* m_model;
};

std::unique_ptr<Cxf3OBCProfileFile> openJobFile(const QString& path)
{
    return openDocument<Cxf3OBCProfileFile>(path);
}

std::unique_ptr<Cxf3ControlWedgeMeasurementFile> openQAFile(const QString& path, TestChartInfo* chart)
{
    std::unique_ptr<Cxf3ControlWedgeMeasurementFile> file = openDocument<Cxf3ControlWedgeMeasurementFile>(path);
    // The chart has to be set before the wedge data is read. The file gets only its address, so
    // the chart must outlive the file.
    if (file)
        file->setMeasuredChart(chart);
    return file;
}

}

CreateProfileWorkflowModel::CreateProfileWorkflowModel(TestChartInfo* chart, OBCInfo* obc,
                                                       ProfileSettingsInfo* settings, LightingInfo* lighting,
                                                       MeasurementModel* measurementModel, CxfWrapper* cxfWrapper,
                                                       QObject* parent)
    : QObject(parent)
    , m_chart(chart)
    , m_obc(obc)
    , m_settings(settings)
    , m_lighting(lighting)
    , m_measurementModel(measurementModel)
    , m_cxfWrapper(cxfWrapper)
{
}

int CreateProfileWorkflowModel::colorSpace() const
{
    // -1 stands for having no chart.
    return m_chart ? m_chart->colorSpace : -1;
}

QString CreateProfileWorkflowModel::profileFileName() const
{
    return m_settings ? m_settings->profileFileName : QString();
}

bool CreateProfileWorkflowModel::hasRecords() const
{
    // The measurement model is left out on purpose: measuredChart() copes without one.
    return m_chart && m_obc && m_settings && m_lighting;
}

bool CreateProfileWorkflowModel::saveWorkflow(const QString& path, QMap<QString, QString>& attributes)
{
    // Added before the records are checked, so the caller's map gets the entry even when saving
    // then fails; without settings the name is empty.
    attributes.insert(QStringLiteral("ProfileFilename"), profileFileName());
    if (!hasRecords())
        return false;
    std::unique_ptr<Cxf3OBCProfileFile> file(Cxf3OBCProfileFile::create(path, JobFileVersion1_1));
    return file && file->saveOBCWorkflow(*m_chart, *m_obc, *m_settings, *m_lighting, attributes);
}

TestChartInfo* CreateProfileWorkflowModel::measuredChart() const
{
    // The model's chart wins even when it is null; m_chart steps in only when there is no model at
    // all. Callers therefore test the result.
    return m_measurementModel ? m_measurementModel->testChartInfo() : m_chart;
}

// A measurement the engine cannot take throws; the file is then not written.
bool CreateProfileWorkflowModel::saveQAWorkflow(const QString& path, PrinterQAInfo& qaInfo,
                                                QMap<QString, QString>& attributes)
{
    std::unique_ptr<Cxf3ControlWedgeMeasurementFile> file(Cxf3ControlWedgeMeasurementFile::create(path, JobFileVersion1_1));
    if (!file || !measuredChart())
        return false;
    file->setMeasuredChart(measuredChart());
    try {
        return file->saveWedgeWorkflow(qaInfo, attributes);
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, error.text());
    }
    return false;
}

bool CreateProfileWorkflowModel::documentReads(const QString& path, PrinterQAInfo& qaInfo, QString& title,
                                               bool& refused) const
{
    refused = false;
    std::unique_ptr<Cxf3OBCProfileFile> file = openJobFile(path);
    if (!file)
        return false;
    // Only the real read hands the document to the shared measurement model.
    const DetachedMeasurementModel detached;
    // The copies start from the current records, all but the profile settings, which start from
    // their defaults. Dereferencing the members relies on loadWorkflow having called hasRecords()
    // first.
    TestChartInfo chart(*m_chart);
    OBCInfo obc;
    obc = *m_obc;
    ProfileSettingsInfo settings;
    LightingInfo lighting(*m_lighting);
    PrinterQAInfo qa;
    qa = qaInfo;
    QMap<QString, QString> attributes;
    const bool read = file->loadWorkflow(chart, obc, settings, lighting, attributes, qa);
    // Can be asked only after the read, as can the title. Both are handed out even when the read
    // failed.
    refused = file->refusedValue();
    title = file->independentTitle();
    return read;
}


bool CreateProfileWorkflowModel::qaDocumentReads(const QString& path, PrinterQAInfo& qaInfo) const
{
    // Declared before the file that holds its address, so it is destroyed after it. loadWorkflow
    // has already made sure that measuredChart() is not null.
    TestChartInfo chart(*measuredChart());
    std::unique_ptr<Cxf3ControlWedgeMeasurementFile> file = openQAFile(path, &chart);
    PrinterQAInfo qa;
    qa = qaInfo;
    QMap<QString, QString> attributes;
    return file && file->loadWedgeWorkflow(qa, attributes);
}

bool CreateProfileWorkflowModel::loadQADocument(const QString& path, PrinterQAInfo& qaInfo,
                                                QMap<QString, QString>& attributes, QString& title)
{
    // The real read: it goes into the live chart and the caller's QA record, so it runs only after
    // qaDocumentReads has succeeded on the same path.
    std::unique_ptr<Cxf3ControlWedgeMeasurementFile> file = openQAFile(path, measuredChart());
    if (!file || !file->loadWedgeWorkflow(qaInfo, attributes))
        return false;
    title = file->independentTitle();
    return true;
}

// Quiet about a file it cannot read: the load that follows tells the user.
bool CreateProfileWorkflowModel::readAttributes(const QString& path, QMap<QString, QString>& attributes)
{
    QString text;
    // Checking the version from the text first keeps openJobFile, whose probe shows a message,
    // away from files of unknown version.
    if (!CxfIO::readTextFile(path, text) || Cxf3PatchSetFile::textVersion(text) == CxfVersionUnknown)
        return false;
    std::unique_ptr<Cxf3OBCProfileFile> file = openJobFile(path);
    return file && file->parse() && file->getCustomAttributes(attributes);
}

// A file that is no CxF3 document of a known version fails the first probe;
// the printer QA reader is then not tried.
bool CreateProfileWorkflowModel::loadWorkflow(const QString& path, PrinterQAInfo& qaInfo,
                                              QMap<QString, QString>& attributes)
{
    if (!hasRecords())
        return false;
    std::unique_ptr<Cxf3OBCProfileFile> file = openJobFile(path);
    if (!file)
        return false;
    QString title;
    bool refused = false;
    // A printer document passes here and is read again into the records. A QA document fails with
    // refused false and goes on to the two QA steps. A refused document stops at once, since the
    // user has been told already.
    if (documentReads(path, qaInfo, title, refused)) {
        if (!file->loadWorkflow(*m_chart, *m_obc, *m_settings, *m_lighting, attributes, qaInfo))
            return false;
    } else if (refused || !measuredChart() || !qaDocumentReads(path, qaInfo)
               || !loadQADocument(path, qaInfo, attributes, title)) {
        return false;
    }
    // Sent only after a successful load, the title before the view update.
    emit sgUpdateIndependentTitleString(title);
    emit sgUpdateView();
    return true;
}
