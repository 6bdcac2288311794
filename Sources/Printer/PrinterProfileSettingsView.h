#pragma once

#include "BlackCoordinate.h"
#include "ProfileSettingsForm.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "Patch.h"

class BlackCurvePicker;
class BlackCurvePlot;
class PlusNColor;
class PrinterProfileSettingsModel;
class ProfileSettingsInfo;
class QButtonGroup;
class QLabel;

// The profile-settings step page of the printer workflows: shows and edits
// the model's profile settings record, the black or extra-ink curve and the
// print preview.
class PrinterProfileSettingsView : public QWidget, public Ui::ProfileSettingsForm
{
    Q_OBJECT
public:
    explicit PrinterProfileSettingsView(PrinterProfileSettingsModel* model, QWidget* parent = nullptr);
    ~PrinterProfileSettingsView() override;

    BlackCurvePlot* blackCurvePlot() const { return _blackCurvePlot; }
    BlackCurvePicker* blackCurvePicker() const { return _blackCurvePicker; }
    QLabel* previewImageLabel() const { return _previewImageLabel; }
    int currentInk() const { return _currentInk; }

    virtual void updateLayout();
    virtual void resetSeparationControls();

    // Swatch style sheet of an ink: its L*a*b* colour in sRGB, white when it cannot be converted.
    static QString swatchStyleSheet(const PlusNColor& ink);

signals:
    void sgRebuildAssetView(eWorkflowType type);
    void sgUpdateWhitePointValues();
    void sgUpdateProfileSettings();
    void sgEnableProfileCreation(bool value);
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgAnimateUpdate(eWorkflowStep step);

public slots:
    void onSetProfileSettingsTitleString(QString titleString);
    void onProfileSettingsUpdated(const ProfileSettingsInfo* profileSettingsInfo);
    void onColorSpaceChanged();
    void onShowBlackgenerationControls(bool show);
    void onEnableBlackgenerationControls(bool enable);
    void onUpdateCurve(QList<BlackCoordinate> curve);

    void onAddPoint(int newXvalue, int newYvalue);
    void onPointChanged(int index, int newXvalue, int newYvalue);
    void onRemovePoint(int index);
    void onSwitch2CustomMode();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillVersionComboBox();
    void makeConnections();
    void setupButtonGroups();
    void resetInkSwatches();
    void setExtraInkSwatches(const QList<PlusNColor>& inks);
    void updateInkSwatches();
    void setFullBlackControlsEnabled(bool enabled);
    void showNoEntryPage();
    void showPreviousCurvePage();
    void showControlPoints();
    void endSettingsRefresh();
    QList<QWidget*> fullBlackControls() const;

    QLabel* _previewImageLabel = nullptr;
    BlackCurvePlot* _blackCurvePlot = nullptr;
    QPixmap _previewPixmap;
    PrinterProfileSettingsModel* _model = nullptr;
    BlackCurvePicker* _blackCurvePicker = nullptr;
    QWidget* _previousCurvePage = nullptr;
    QButtonGroup* _previewChannelGroup = nullptr;
    QButtonGroup* _curvePreviewGroup = nullptr;
    QButtonGroup* _curvePreviewGroup2 = nullptr;
    QButtonGroup* _inkButtonGroup = nullptr;
    QString _titleString;
    int _previewChannel = 0;
    int _currentInk = 0;
    Quvx::Patch _whitePointPatch;
    bool _useFileWhitePoint = false;
    bool _separationsAtDefault = false;
    bool _advancedAtDefault = false;
    bool _customTableType = false;
    bool _blockSettingsUpdate = false;
};
