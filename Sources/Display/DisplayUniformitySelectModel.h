#pragma once

#include "WorkflowTypes.h"

#include <QObject>
#include <QString>

struct DisplayInfo;
class DisplayUniformityInfo;

// Model of the uniformity grid selection step: the display and the grid
// go straight into the shared uniformity record.
class DisplayUniformitySelectModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayUniformitySelectModel(DisplayUniformityInfo* record, QObject* parent = nullptr);
    ~DisplayUniformitySelectModel() override;

    void createPatches();
    void setGridSize(int gridIndex);
    QString profileFileName() const;
    void selectDisplay(const DisplayInfo& display, int displayIndex);
    void notifyWorkflowChanged();
    DisplayUniformityInfo* record() const { return m_record; }

signals:
    void sgUpdateView();
    void sgWorkflowChanged(eWorkflowType workflow);

private:
    DisplayUniformityInfo* m_record;
};
