#include "CreateProfileWorkflowModel.h"

#include "Cxf3OBCProfileFile.h"
#include "Exception.h"
#include "LightingInfo.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "PrinterQAInfo.h"
#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"

#include <memory>

namespace {

const int JobFileVersion1_1 = 3;

// The version probe has already shown its message when it throws.
std::unique_ptr<Cxf3OBCProfileFile> openJobFile(const QString& path)
{
    int version = 0;
    try {
        return std::unique_ptr<Cxf3OBCProfileFile>(Cxf3OBCProfileFile::open(path, version));
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, QString::fromUtf8(error.what()));
    }
    return nullptr;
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
    return m_chart ? m_chart->colorSpace : -1;
}

QString CreateProfileWorkflowModel::profileFileName() const
{
    return m_settings ? m_settings->profileFileName : QString();
}

bool CreateProfileWorkflowModel::hasRecords() const
{
    return m_chart && m_obc && m_settings && m_lighting;
}

bool CreateProfileWorkflowModel::saveWorkflow(const QString& path, QMap<QString, QString>& attributes)
{
    attributes.insert(QStringLiteral("ProfileFilename"), profileFileName());
    if (!hasRecords())
        return false;
    std::unique_ptr<Cxf3OBCProfileFile> file(Cxf3OBCProfileFile::create(path, JobFileVersion1_1));
    return file && file->saveOBCWorkflow(*m_chart, *m_obc, *m_settings, *m_lighting, attributes);
}

bool CreateProfileWorkflowModel::saveQAWorkflow(const QString& path, PrinterQAInfo&, QMap<QString, QString>&)
{
    Logger::mainLog()->error(LOG_LOCATION,
                             QStringLiteral("Printer QA workflow files cannot be written yet.\nfile: %1").arg(path));
    return false;
}

bool CreateProfileWorkflowModel::documentReads(const QString& path, PrinterQAInfo& qaInfo) const
{
    std::unique_ptr<Cxf3OBCProfileFile> file = openJobFile(path);
    if (!file)
        return false;
    TestChartInfo chart(*m_chart);
    OBCInfo obc;
    obc = *m_obc;
    ProfileSettingsInfo settings;
    LightingInfo lighting(*m_lighting);
    PrinterQAInfo qa;
    qa = qaInfo;
    QMap<QString, QString> attributes;
    return file->loadWorkflow(chart, obc, settings, lighting, attributes, qa);
}

bool CreateProfileWorkflowModel::loadWorkflow(const QString& path, PrinterQAInfo& qaInfo,
                                              QMap<QString, QString>& attributes)
{
    if (!hasRecords() || !documentReads(path, qaInfo))
        return false;
    std::unique_ptr<Cxf3OBCProfileFile> file = openJobFile(path);
    if (!file || !file->loadWorkflow(*m_chart, *m_obc, *m_settings, *m_lighting, attributes, qaInfo))
        return false;
    emit sgUpdateIndependentTitleString(file->name());
    emit sgUpdateView();
    return true;
}
