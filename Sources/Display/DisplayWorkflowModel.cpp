/*
 * Moves a whole display workflow between a CxF3 document and the two record objects passed to the
 * constructor, which the model shares by pointer. Saving writes them out with the caller's
 * attributes. Opening fills them, names the options after the file, passes the measurements to the
 * profile engine and then emits two signals, in that order.
 */
#include "DisplayWorkflowModel.h"

#include "ColorToolsLogger.h"
#include "CurrentWorkflowType.h"
#include "Cxf3DisplayMeasurementFile.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileWrapper.h"
#include "WorkflowModel.h"

#include <QFileInfo>

namespace DisplayWorkflowDocument {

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
    Cxf3DisplayMeasurementFile document(DisplayWorkflowDocument::displayLogStream());
    return document.saveWorkflowFile(*m_options, *m_measurements, attributes, path, true);
}

bool DisplayWorkflowModel::openWorkflow(const QString& path, QMap<QString, QString>& attributes)
{
    Cxf3DisplayMeasurementFile document(DisplayWorkflowDocument::displayLogStream());
    // A failed load leaves before the rename, the engine update and the signals, so listeners hear
    // only of documents that were read.
    if (!document.loadWorkflowFile(path, *m_options, *m_measurements, attributes, DisplayWorkflowDocument::WholeWorkflowStep))
        return false;
    // Drops only the last suffix: "hall.east.cxf" gives "hall.east".
    const QString title = QFileInfo(path).completeBaseName();
    m_options->setName(title);
    // A fresh engine object takes every complete measurement set and the flare.
    DisplayProfileWrapper::setProfileObjectMeasurements(m_options, m_measurements, CurrentWorkflowType::type());
    emit sgUpdateIndependentTitleString(title);
    emit sgWorkflowDropped();
    return true;
}

bool DisplayWorkflowModel::loadWorkflow(const QString& path, QMap<QString, QString>& attributes)
{
    return openWorkflow(path, attributes);
}
