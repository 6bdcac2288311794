#pragma once

#include "DuruvAzovovoForm.h"
#include "WorkflowTypes.h"

#include <QPixmap>
#include <QWidget>

class DuruvAzovovoModel;
class QLabel;

// The steps of the proof page: the chart picture alone, then (after a print
// or a save) the picture of the reference card laid over it.
enum class eCheckerProcessStep : int { Preview = 0, Compare = 1 };

// The page of the reference-chart proof: the user picks a printer profile,
// sees its name and colour space and the reference chart as the profile
// would print it, and prints it or saves it as a TIFF with the profile
// embedded; afterwards the card picture shows over the chart for comparing.
class DuruvAzovovoView : public QWidget
{
    Q_OBJECT
public:
    explicit DuruvAzovovoView(DuruvAzovovoModel* model, QWidget* parent = nullptr);
    ~DuruvAzovovoView() override;

    DuruvAzovovoForm& form() { return m_form; }
    QLabel* chartImageLabel() const { return m_chartImageLabel; }
    eCheckerProcessStep processStep() const { return m_processStep; }
    QPixmap chartPicture() const { return m_chartPicture; }

signals:
    void sgEnableWorkflowButton(eWorkflowButton btn, bool enable);
    void sgRebuildAssetView(eWorkflowType type);

public slots:
    void setActiveProfile(QString pathName);
    void onIccProfileDropped(QString path);
    void on__outputIntentBtn_clicked(bool checked);
    void on__outOfGamutCkb_clicked(bool checked);
    void onSaveAsDuruvAzovovoButtonPressed();
    void onPrintDuruvAzovovoButtonPressed();
    void onShowView();
    void setProcessStep(eCheckerProcessStep step);
    void on__btnPrint_clicked();
    void on__btnSaveAs_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resizeChartImage(int width, int height);
    void renderChartImage();
    void refreshChartImage();
    void updateColorSpaceLabel();
    void updateTitleLabel(const QString& path);
    void showNoProfile();
    void enableOutput(bool enable);

    QLabel* m_chartImageLabel;
    DuruvAzovovoForm m_form;
    DuruvAzovovoModel* m_model;
    eCheckerProcessStep m_processStep = eCheckerProcessStep::Preview;
    QPixmap* m_cardPicture;
    QPixmap m_chartPicture;
    bool m_outOfGamutIndicator = false;
};
