#pragma once

#include "ColorValueTypes.h"
#include "IlluminationModeList.h"
#include "WorkflowTypes.h"

#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QRectF>
#include <QString>

Q_DECLARE_METATYPE(eIlluminationMode)

class DisplayWorkflow;
class IccProfileModel;
class LinkProfileWorkflow;
class MeasurePrintChartWorkflow;
class MeasurementModel;
class QGraphicsScene;
class ScannerProfileWorkflow;
class AdvancedEditorWorkflow;
class LoadCalibrationWorkflow;
class QGraphicsView;
class TestChartInfo;

// The one current workflow object, made for the current workflow type and
// replaced (never reused) whenever the user switches workflow or loads a
// workflow document. Pages ask it workflow-wide questions and show their
// messages through its message boxes.
class WorkFlow : public QObject
{
    Q_OBJECT
public:
    using AttributeMap = QMap<QString, QString>;

    explicit WorkFlow(eWorkflowType type);
    ~WorkFlow() override;

    // Replaces the current workflow: deactivates and deletes the old one, asks
    // the edition for a new one of the type, publishes it, then onCreated and
    // activate. Null only when the edition made none.
    static WorkFlow* createInstance(eWorkflowType type);
    // The page host of the measure step (built above this library): told
    // after a workflow was created and before it is deleted.
    class MeasurementPageHost
    {
    public:
        virtual ~MeasurementPageHost() = default;
        virtual void activate() = 0;
        virtual void deactivate() = 0;
    };
    static void setMeasurementPageHost(MeasurementPageHost* host) { s_measurementPageHost = host; }
    static MeasurementPageHost* measurementPageHost() { return s_measurementPageHost; }
    // The current workflow; throws Exception when there is none.
    static WorkFlow* getInstance();
    // The current workflow or null, for callers that may run before the first.
    static WorkFlow* currentInstance() { return s_current; }
    // The type the most recent workflow object was made for.
    static eWorkflowType workflowType() { return s_type; }

    // The current workflow as display workflow; null (and a main-log error
    // line) otherwise.
    static DisplayWorkflow* getDisplayWorkflow();
    // The current workflow as chart-measuring workflow; null otherwise.
    static MeasurePrintChartWorkflow* getMeasurePrintChartWorkflow();
    // The current workflow as device-link workflow; null (and a main-log
    // error line) otherwise.
    static LinkProfileWorkflow* getLinkProfileWorkflow();
    // The current workflow as scanner workflow; null when there is none or
    // it is of another class.
    static ScannerProfileWorkflow* getScannerProfileWorkflow();
    // The current workflow as advanced editor workflow; null (and a main-log
    // error line) otherwise.
    static AdvancedEditorWorkflow* getAdvancedEditorWorkflow();
    // The current workflow as load-calibration workflow; null (and a
    // main-log error line) otherwise.
    static LoadCalibrationWorkflow* getLoadCalibrationWorkflow();

    // Models the main window makes once and the workflow objects hand out.
    static void setSharedMeasurementModel(MeasurementModel* model);
    static MeasurementModel* sharedMeasurementModel() { return s_measurementModel; }
    static void setDisplayIccProfileModel(IccProfileModel* model);
    static void setPrinterIccProfileModel(IccProfileModel* model);

    // Modal message boxes titled with the application name, parented to the
    // active window, with an arrow cursor while open.
    static void showCriticalMessage(const QString& message);
    static void showInformationMessage(const QString& message);
    static void showWarningMessage(const QString& message);
    // True when the user answered Yes; the default button is the one given,
    // else the box's own choice.
    static bool showQuestionMessage(const QString& message,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    virtual void setCurrentStep(eWorkflowStep step);
    virtual bool saveWorkflow(const QString& path, AttributeMap& attributes);
    virtual bool saveCustomAttributes(AttributeMap& attributes);
    virtual bool loadWorkflow(const QString& path, AttributeMap& attributes);
    virtual bool loadCustomAttributes(AttributeMap& attributes);
    virtual MeasurementModel* measurementModel();
    virtual IccProfileModel* iccProfileModel();
    virtual void setUseLegacyCharts(bool legacy);
    virtual void setMeasurementCondition(int dataSet, eIlluminationMode condition);
    virtual bool hasImportButton(eWorkflowStep step);
    virtual void drawChartPreview(QGraphicsScene& scene, QGraphicsView* view, QRectF& sceneRect);
    virtual void refreshChart();
    virtual void setPrinterInfoShown(bool shown);
    virtual bool isPrinterInfoShown();
    virtual QString helpTopic();
    virtual bool canImport(TestChartInfo& chart);
    virtual bool checkImportColorSpace(TestChartInfo& chart);
    virtual bool checkImportPatchSize(TestChartInfo& chart);
    virtual void onCreated();
    virtual void activate();
    virtual void deactivate();
    // Builds the profile file on the profile thread, for workflows that build
    // it themselves; false for the others.
    virtual bool buildProfile(const QString& outputPath, int& status);

    // Measurement conditions per data set (0 = A, 1 = B).
    void setIlluminationModes(int dataSet, const Quvx::IlluminationModeList& modes);
    Quvx::IlluminationModeList illuminationModes(int dataSet) const;
    // The selected condition; -1 when the data set has none.
    int measurementCondition(int dataSet) const;
    // Forgets the selected condition; the choice list stays.
    void removeIlluminationModes(int dataSet);
    void setMismatchDialogEnabled(int index, bool enabled);
    bool isMismatchDialogEnabled() const { return m_mismatchDialogEnabled; }
    void clearMismatchWarning();
    QString mismatchWarning() const { return m_mismatchWarning; }
    QString mismatchAdvice() const { return m_mismatchAdvice; }
    bool conditionChangedByDialog() const { return m_conditionChangedByDialog; }
    // Stores the standard unless the data set holds one other than -1.
    void setCalibrationStandard(int dataSet, int standard);
    int calibrationStandard(int dataSet) const { return m_calibrationStandards.value(dataSet, -1); }
    QString dataSetLabelA() const { return m_labelA; }
    QString dataSetLabelB() const { return m_labelB; }
    // Short names of the two data sets' conditions, as the mismatch texts use them.
    QString conditionNameA() const { return m_conditionNameA; }
    QString conditionNameB() const { return m_conditionNameB; }

    // Checks a loaded chart's colour space against the current one; throws
    // Exception "Command canceled." after telling the user of a refusal.
    bool checkChartColorSpace(TestChartInfo& chart);

signals:
    void sgUpdateIllumination(eIlluminationMode selected);

protected:
    void setDataSetLabels(const QString& labelA, const QString& labelB);
    // This object as scanner workflow; null for the other workflows.
    virtual ScannerProfileWorkflow* asScannerProfileWorkflow();
    // This object as advanced editor workflow; null for the other workflows.
    virtual AdvancedEditorWorkflow* asAdvancedEditorWorkflow();
    // This object as load-calibration workflow; null for the other workflows.
    virtual LoadCalibrationWorkflow* asLoadCalibrationWorkflow();

private slots:
    void onUnblockMconditionDialog();

private:
    void buildMismatchTexts();
    void showMismatchDialog();
    void applyDialogChoice(int dataSet, const Quvx::IlluminationModeList& choices, int chosen);

    static WorkFlow* s_current;
    static MeasurementPageHost* s_measurementPageHost;
    static eWorkflowType s_type;
    static MeasurementModel* s_measurementModel;
    static IccProfileModel* s_displayProfileModel;
    static IccProfileModel* s_printerProfileModel;

    QMap<int, Quvx::IlluminationModeList> m_conditionChoices;
    QMap<int, int> m_selectedConditions;
    QMap<int, int> m_calibrationStandards;
    QString m_mismatchTitle;
    QString m_mismatchAdvice;
    QString m_mismatchWarning;
    QString m_labelA;
    QString m_conditionNameA;
    QString m_labelB;
    QString m_conditionNameB;
    bool m_conditionChangedByDialog = false;
    bool m_mismatchDialogEnabled = true;
    bool m_mismatchDialogBlocked = false;
    bool m_printerInfoShown = true;
};
