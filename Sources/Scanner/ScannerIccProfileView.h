#pragma once

#include "IccProfileView.h"
#include "WorkflowTypes.h"

#include <QPointer>

class ScannerIccProfileModel;

// The scanner workflow's ICC profile page: the common profile page with the
// version box, the hot folders, the scan's six statistics and, when the scan
// looks faulty, a note on what to do. One page for the whole program; each
// scanner workflow hands it its own model.
class ScannerIccProfileView : public IccProfileView
{
    Q_OBJECT
public:
    // Throws Exception unless the model is a ScannerIccProfileModel.
    explicit ScannerIccProfileView(IccProfileModel* model, QWidget* parent = nullptr);
    ~ScannerIccProfileView() override;

    void setModel(IccProfileModel* model) override;
    ScannerIccProfileModel* scannerModel() const { return m_scannerModel; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgRebuildAssetView(eWorkflowType type);

public slots:
    virtual void onProfileCreationFinish(bool result, const QString& lastError, int xrStatus);
    void on_cbHotFolder_activated(const QString& text) override;
    void on_btnHotFolferPlus_clicked() override;
    void on_btnHotFolferMinus_clicked() override;
    void onProfileLoaded() override;
    void onUpdateView() override;
    void on__enableCxfChk_clicked(bool checked) override;
    void on_createProfileButton_clicked() override;
    void on_cancelProfileButton_clicked() override;
    void on_versionComboBox_activated(const QString& versionSelected);
    void setLocalModel(IccProfileModel* mdl);

public:
    void updateHotFolderButtons() override;
    virtual void showResults(bool show);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Why the build cannot start and where to mend it; empty when it can.
    QString missingDataText() const;
    void showMissingData();
    void fillVersionBox();
    void showScanNote();
    void connectScannerModel(bool connect);

    // The workflow owns the model and may delete it before this page.
    QPointer<ScannerIccProfileModel> m_scannerModel;
    // The model the page was made with; shown while no workflow lends one.
    QPointer<ScannerIccProfileModel> m_pageModel;
    bool m_connected = false;
    // The not-generated page's own text, shown once the build has its data.
    QString m_startText;
};
