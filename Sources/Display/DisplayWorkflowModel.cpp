#include "DisplayWorkflowModel.h"

#include "ColorToolsLogger.h"
#include "Cxf3DisplayMeasurementFile.h"
#include "DisplayProfileOptionsInfo.h"

#include <QFileInfo>

namespace {

// The whole workflow document: settings, profile settings and patch set.
constexpr int WholeWorkflowStep = 39;

LogStream* displayLogStream()
{
    Quvx::ColorToolsLogger::getInstance();
    return Quvx::ColorToolsLogger::getStream(1);
}

}

DisplayWorkflowModel::DisplayWorkflowModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements)
    : QObject(nullptr)
    , m_options(options)
    , m_measurements(measurements)
{
}

bool DisplayWorkflowModel::saveWorkflow(const QString& path, const QMap<QString, QString>& attributes)
{
    Cxf3DisplayMeasurementFile document(displayLogStream());
    return document.saveWorkflowFile(*m_options, *m_measurements, attributes, path, true);
}

bool DisplayWorkflowModel::openWorkflow(const QString& path, QMap<QString, QString>& attributes)
{
    Cxf3DisplayMeasurementFile document(displayLogStream());
    if (!document.loadWorkflowFile(path, *m_options, *m_measurements, attributes, WholeWorkflowStep))
        return false;
    const QString title = QFileInfo(path).completeBaseName();
    m_options->setName(title);
    emit sgUpdateIndependentTitleString(title);
    emit sgWorkflowDropped();
    return true;
}

bool DisplayWorkflowModel::loadWorkflow(const QString& path, QMap<QString, QString>& attributes)
{
    return openWorkflow(path, attributes);
}
