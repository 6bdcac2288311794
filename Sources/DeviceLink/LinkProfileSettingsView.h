#pragma once

#include "BlackCoordinate.h"
#include "LinkProfileSettingsForm.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QWidget>

class BlackCurvePlot;
class LinkProfileInfo;
class LinkProfileWorkflow;

// The link choices offered for the workflow's two profiles: "Color" for an
// RGB destination or a side without colour space, the black-generation
// types otherwise, "Spectral" when both sides carry measurement data.
QMap<int, QString> linkTypeNames(bool rgbOrNoDestination, bool rgbOrNoSource, bool sourceMeasured,
                                 bool destinationMeasured);
// "Use Color Managed Solid", "Force 100% Solid", and for black "Preserve Text".
QMap<int, QString> solidInkMappingNames(bool black);

// The link settings page (step 43) of the device-link workflow. It keeps no
// settings of its own: every control reads and writes the current
// LinkProfileWorkflow's record and each change refreshes the whole page.
class LinkProfileSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit LinkProfileSettingsView(QWidget* parent = nullptr);
    ~LinkProfileSettingsView() override;

    const LinkProfileSettingsForm& form() const { return m_ui; }
    QComboBox* versionList() const { return m_ui.cbVersion; }
    BlackCurvePlot* curvePlot() const { return m_plot; }
    int currentColor() const { return m_currentColor; }
    // Greys or enables the black-generation rows and shows the plot when on.
    void setBlackGenerationEnabled(bool on);

signals:
    void sgUpdateView();
    void sgRebuildAssetView(eWorkflowType type);

public slots:
    // Refreshes every control from the record.
    void onUpdateView();
    // Takes the settings of a ".lsxf" file; names and paths stay.
    void onProfileSettingsDropped(const QString& path);
    // Takes a whole record, names and paths included.
    void onProfileSettingsDropped(const LinkProfileInfo& settings);
    // Save and Load of the navigator; only for this page's step.
    void onSaveButtonPressed(eWorkflowStep step);
    void onImportButtonPressed(eWorkflowStep step);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_btnLinkType_clicked(bool checked);
    void on_generalSettingsButton_clicked(bool checked);
    void on_btnColorPurity_clicked(bool checked);
    void on_btnCyan_clicked();
    void on_btnMagenta_clicked();
    void on_btnYellow_clicked();
    void on_btnBlack_clicked();
    void on_btnRed_clicked();
    void on_btnGreen_clicked();
    void on_btnBlue_clicked();
    void onUpdateCurve(QList<BlackCoordinate> curveVals);
    void on_cbLinkType_activated(int index);
    void on_cbBlackCurve_activated(int index);
    void on_cbTableSize_activated(int index);
    void on_cbColorMapping_activated(int index);
    void on_cbSolidInkMapping_activated(int index);
    void on_cbVersion_activated(const QString& versionSelected);
    void on_chkPreserveColor_stateChanged(int state);
    void on_chkMaxBlack_stateChanged(int state);
    void on_chkIntelligentBlack_stateChanged(int state);
    void on_sliderToneRange_dataChanged(float value);
    void on_sliderColorRange_dataChanged(float value);
    void on_sliderTotalInkCoverage_dataChanged(float value);
    void on_sliderMaxiumBlack_dataChanged(float value);
    void on_sliderBlackStart_dataChanged(float value);
    void on_sliderBlackWidth_dataChanged(float value);

private:
    void fillVersionList();
    void loadSettings();
    void fillLinkTypeList();
    void fillSolidInkMappingList();
    void updateRangeSliders();
    void resetChannelButtons(bool checked);
    void updatePreserveControls();
    void updateCurvePanel();
    void chooseColor(int color);
    void selectLinkType();
    void showTableSizeWarning(int size);
    // Changes the record of the current device-link workflow, then refreshes.
    template <class Change>
    void changeRecord(Change change);

    LinkProfileSettingsForm m_ui;
    BlackCurvePlot* m_plot = nullptr;
    int m_currentColor = 3;
    bool m_curveConnected = false;
    QMetaObject::Connection m_curveConnection;
    QMap<int, QString> m_linkTypeNames;
    QMap<int, QString> m_solidInkNames;
    int m_shownLinkType = 0;
};
