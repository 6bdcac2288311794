#pragma once

#include "IDisplayWorkflowDocuments.h"

#include <QMap>
#include <QObject>
#include <QString>

class DisplayMeasurementInfo;
class DisplayProfileOptionsInfo;

// Saves a whole display or projector workflow (the options with all three
// setting steps, the measurement sets, the flare measurements and the
// workflow's attributes) as one CxF3 workflow document, and opens one again.
class DisplayWorkflowModel : public QObject, public IDisplayWorkflowDocuments
{
    Q_OBJECT
public:
    DisplayWorkflowModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements);

    bool saveWorkflow(const QString& path, const QMap<QString, QString>& attributes) override;
    // Reads the document into the records; on success the options take the
    // file's base name and the two signals follow. Fills the attributes.
    bool openWorkflow(const QString& path, QMap<QString, QString>& attributes);
    bool loadWorkflow(const QString& path, QMap<QString, QString>& attributes) override;

signals:
    void sgUpdateIndependentTitleString(QString titleString);
    void sgWorkflowDropped();

private:
    DisplayProfileOptionsInfo* m_options;
    DisplayMeasurementInfo* m_measurements;
};
