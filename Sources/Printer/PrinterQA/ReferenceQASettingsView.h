#pragma once

#include <QPointer>
#include "IlluminationModeList.h"
#include "ReferenceQASettingsForm.h"
#include "WorkflowTypes.h"

#include <QString>
#include <QWidget>

class AssetsModel;
class ColorChart;
class ColorChartView;
class ReferenceQASettingsModel;

// The reference step of the printer quality check: picks, imports and
// accepts dropped CxF3 reference measurements, loads the chosen one into the
// model and shows its printer, paper, measurement conditions, the test
// method of the wedge and the reference swatches, those the wedge uses
// opaque and the others faded.
class ReferenceQASettingsView : public QWidget, public ReferenceQASettingsForm
{
    Q_OBJECT
public:
    ReferenceQASettingsView(ReferenceQASettingsModel* model, AssetsModel* assets, QWidget* parent = nullptr);
    ~ReferenceQASettingsView() override;

    ColorChart* scene() const { return m_scene; }
    ColorChartView* chartView() const { return m_view; }
    // The bare name of the loaded reference file; empty when none.
    QString currentReferenceFile() const { return m_referenceFile; }

    // The test method the wedge type is judged by.
    static QString testMethodText(int controlWedgeType);

public slots:
    void on__referenceMeasurementComboBox_currentIndexChanged(const QString& fileName);
    void on_illumWidget_sgActiveIllumination(eIlluminationMode iMode);
    void onMeasurementDropped(QString fullfilePath);
    void onImportButtonPressed(eWorkflowStep step);
    void onReferenceChartNameChanged(QString fileName);
    void onResetReferenceChart();

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgReferenceFileSelected(QString fileName);
    void sgRebuildAssetView(eWorkflowType type);
    void sgAnimateUpdate(eWorkflowStep step);

protected:
    virtual void connectModelSignals();
    virtual void disconnectModelSignals();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on__referenceDataButton_clicked(bool checked);
    void on__analysisCriteriaBtn_clicked(bool checked);
    void on_btnMeasurementConditions_clicked(bool checked);
    void onInitializeReferenceFile();
    void onUpdateView();

private:
    // The warning of an empty folder waits for the event loop when
    // warnLater is set, and is shown only if the page is still visible then.
    void fillReferenceComboBox(bool warnLater = false);
    // Makes the combo item of the current reference name current, without
    // loading it again.
    void selectReferenceItem();
    void warnNoReferences();
    void drawMeasurementFilePatches();
    void showWarningAndReset(const QString& text);
    // The load of onMeasurementDropped; a warning to show when it failed,
    // else an empty text.
    QString loadReference(QString path);
    QString printingProcessText() const;
    QString paperTypeText() const;
    void fitScene();
    // Lays the reference rows and the column out again for their new texts.
    void relayoutReferenceRows();
    // The printer and paper rows say "N/A".
    void clearReferenceInformation();

    // The main window deletes its models before its pages.
    QPointer<ReferenceQASettingsModel> m_model;
    AssetsModel* m_assets;
    ColorChart* m_scene;
    ColorChartView* m_view;
    QString m_referenceFile;
    bool m_filling = false;
    bool m_modelConnected = false;
};
