#pragma once

#include "WorkflowTypes.h"

#include <QMap>
#include <QObject>
#include <QString>

class IDisplayWorkflowDocuments;
class IPrinterWorkflowDocuments;
class PrinterQAInfo;
class TestChartInfo;

// The application-wide workflow state: the current workflow type and the
// chart colour space that goes with it (static, shared by the whole program),
// the current step, and the saving, loading and dropping of workflow documents.
class WorkflowModel : public QObject
{
    Q_OBJECT
public:
    using AttributeMap = QMap<QString, QString>;

    // The three collaborators are not owned; any of them may be null, in which
    // case the documents it serves fail to save and load.
    WorkflowModel(PrinterQAInfo* printerQAInfo, IDisplayWorkflowDocuments* displayDocuments,
                  IPrinterWorkflowDocuments* printerDocuments, QObject* parent = nullptr);

    // The current eWorkflowType; 0 until a workflow is chosen.
    static int getWorkflowType();
    // The current chart colour space; -1 until one is chosen.
    static int getColorSpace();
    // Stores both as the current pair; emits nothing.
    static void setWorkflowType(eWorkflowType type, int colorSpace);

    // The stored texts of types and steps: empty for values without one.
    static QString workflowTypeName(eWorkflowType type);
    static QString workflowStepName(eWorkflowStep step);
    // The first value, in ascending order, whose stored text equals the text
    // exactly; Unknown when none does.
    static eWorkflowType workflowTypeFromName(const QString& name);
    static eWorkflowStep workflowStepFromName(const QString& name);

    // The workspace folder of measurements for the current type and colour space.
    static QString currentMeasurementsFolder();

    // Emits sgWorkFlowTypeChangedUpdateView with the stored pair.
    void updateView();
    eWorkflowStep getWorkflowStep() const { return m_step; }
    void setWorkflowStep(eWorkflowStep step) { m_step = step; }

    // The chart of the printer workflow documents, null without them.
    TestChartInfo* printerTestChartInfo() const;

    // The keys every document carries: "WorkflowType", "WorkflowStep",
    // "ControlWedgeType" and "ReferenceFileName".
    AttributeMap buildAttributeMap() const;

    // Rows and columns of a control-wedge layout type.
    static int controlWedgeRows(int wedgeType);
    static int controlWedgeColumns(int wedgeType);

public slots:
    void onSaveWorkFlow(QString filePath);
    void onLoadWorkFlow(QString filePath);
    void onWorkflowDropped(QString filePath);
    void updateFromAttributeMap(QMap<QString, QString> attributes);

signals:
    void sgWorkFlowTypeChanged(eWorkflowType type, TestChartColorSpace colorSpace);
    void sgWorkFlowTypeChangedUpdateView(eWorkflowType type, TestChartColorSpace colorSpace);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRebuildAssetView(eWorkflowType type);
    void sgRebuildWorkflowSelector(bool show);
    void sgWorkflowSaved(bool success);
    void sgWorkflowLoaded(bool success);
    void sgJumpToWorkflowStep(eWorkflowStep step);
    void sgQAReferenceFileSelected(const TestChartInfo& chart);
    void sgReferenceFileSelected(QString fileName);
    void sgUpdatePageNumInfo(QString pages);
    void sgInitializePatches(bool initialize);
    void sgPrinterQAInfoChanged();
    void sgAnimateUpdate(eWorkflowStep step);
    void sgCheckForSaved();

private:
    bool saveDocument(const QString& filePath);
    void loadDisplayDocument(const QString& filePath);
    void loadPrinterDocument(const QString& filePath);
    void loadOwnDocument(const QString& filePath, eWorkflowType type,
                         std::initializer_list<eWorkflowStep> animated);
    void applyLoadedState(const AttributeMap& attributes, bool typeChangeSent);
    void applyPrinterQAWorkflow();
    // Checks the wedge against the reference and announces the reference.
    void selectQAReference(const PrinterQAInfo& qaInfo);

    static eWorkflowType currentType();

    eWorkflowStep m_step = eWorkflowStep::Unknown;
    IDisplayWorkflowDocuments* m_displayDocuments;
    IPrinterWorkflowDocuments* m_printerDocuments;
    PrinterQAInfo* m_printerQAInfo;
};
