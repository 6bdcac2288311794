/*
 * Declares a page widget that sits between a settings model and a Ui form. Model signals and other
 * parts of the workflow enter through the public slots, widget edits enter through the private
 * ones, and signals report progress to the surrounding workflow. The members at the end hold what
 * the slots share: the selected ink and preview channel, the white-point patch and the flags that
 * hold back or mark updates. A subclass can adapt the layout and the separation ranges through two
 * virtual methods.
 */
#pragma once

#include "BlackCoordinate.h"
#include "ProfileSettingsForm.h"
#include "WorkflowTypes.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "Patch.h"

namespace Quvx {
// Appears here only by reference, so a declaration is enough. Quvx::Patch is stored by value in
// the class and therefore needs its full header.
class LabColorValue;
}

// These types are used below only through pointers and references, which keeps their headers out
// of every file that includes this one.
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
    // The model is borrowed: the page keeps the pointer and does not delete it. A null model
    // leaves the page without its form, and the widget accessors below then return null.
    explicit PrinterProfileSettingsView(PrinterProfileSettingsModel* model, QWidget* parent = nullptr);
    ~PrinterProfileSettingsView() override;

    BlackCurvePlot* blackCurvePlot() const { return _blackCurvePlot; }
    BlackCurvePicker* blackCurvePicker() const { return _blackCurvePicker; }
    QLabel* previewImageLabel() const { return _previewImageLabel; }
    // Black is 0 and the extra inks are 1 to 4, the same numbering the model's plusNColor uses.
    int currentInk() const { return _currentInk; }
    int previewChannel() const { return _previewChannel; }
    const QPixmap& previewPixmap() const { return _previewPixmap; }

    // Called on each resize once a model is present, so an override should stay cheap and cope
    // with a preview pixmap that is still null.
    virtual void updateLayout();
    // Also called during construction, when an override in a subclass is not yet in effect; such a
    // subclass has to call its own version afterwards.
    virtual void resetSeparationControls();

    // The profile white-point row: shows the stored white point, or converts
    // the white-point patch under the condition and stores the result.
    void updateWhitePoint(bool fromSettings, eIlluminationMode condition);
    void clearWhitePointLabels();

    // Swatch style sheet of an ink: its L*a*b* colour in sRGB, white when it cannot be converted.
    static QString swatchStyleSheet(const PlusNColor& ink);
    // Gives the same colour that swatchStyleSheet writes into its text, with the same fallback to
    // white.
    static QColor swatchColour(const PlusNColor& ink);

signals:
    void sgRebuildAssetView(eWorkflowType type);
    // Connected to the page's own onUpdateWhitePointValues without arguments, so emitting it
    // refreshes the white-point row.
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

    // In both point slots x carries L and y carries K, the reverse of the argument order of the
    // model's methods.
    void onAddPoint(int newXvalue, int newYvalue);
    void onPointChanged(int index, int newXvalue, int newYvalue);
    void onRemovePoint(int index);
    void onSwitch2CustomMode();

    void onUpdateWhitePointValues();
    void onUpdateWhitePointValues(eIlluminationMode condition);
    void onHandleWhitePointSelection();
    void onHandleWhitePointSelection(int index);
    void onMeasurementFileLoaded();

    void onRefreshPreviewImage();
    void updateImage(QString fileName);

    void onIccProfileDropped(QString fileName);
    void onProfileSettingsDropped(QString fileName);
    void onLoadInProfileSettingsPage(QString fullfilePath);
    void onImportButtonPressed(eWorkflowStep step);
    void onSaveButtonPressed(eWorkflowStep step);

private slots:
    // The slots named on_ plus object name plus signal follow the pattern that
    // QMetaObject::connectSlotsByName matches, and makeConnections does not list them. The double
    // underscore comes from object names that begin with one, so renaming a form widget means
    // renaming its slot.
    void on__cbPreviewImages_activated(int index);
    void on_btnLoadImage_clicked();
    void on_btnResetImage_clicked();
    void on__combinedButton_toggled(bool checked);
    void on__cyanButton_toggled(bool checked);
    void on__magentaButton_toggled(bool checked);
    void on__yellowButton_toggled(bool checked);
    void on__blackButton_toggled(bool checked);
    void on__curveButton_toggled(bool checked);
    void on__curveButton2_toggled(bool checked);
    void on__previewButton_toggled(bool checked);
    void on__previewButton2_toggled(bool checked);
    void on__cmyk0Button_toggled(bool checked);
    void on__cmyk1Button_toggled(bool checked);
    void on__cmyk2Button_toggled(bool checked);
    void on__cmyk3Button_toggled(bool checked);
    void on__cmyk4Button_toggled(bool checked);
    void on__whitePointComboBox_activated(int index);
    void on__LSlider_dataChanged(float data);
    void on__ASlider_dataChanged(float data);
    void on__BSlider_dataChanged(float data);
    void on__loadWhitePointButton_clicked();
    // From here to onNeutralizeGrayDataChanged the names do not follow that pattern, so
    // makeConnections has to connect each slot by hand.
    void onInkLimitDataChanged(float newValue);
    void onBlackWidthDataChanged(float newValue);
    void onBlackStartHueLikenessDataChanged(float newValue);
    void onMaxBlackNeutralAmountDataChanged(float newValue);
    void onSeparationsRangeDataChanged(float newValue);
    void onSmoothnessDataChanged(float newValue);
    void onContrastDataChanged(float newValue);
    void onSaturationDataChanged(float newValue);
    void onNeutralizeGrayDataChanged(float newValue);
    void on__maxBlackCheckBox_stateChanged(int state);
    void on__intelligentBlackCheckBox_stateChanged(int state);
    void on__defaultSeparationsCheckBox_stateChanged(int state);
    void on__defaultAdvancedCheckBox_stateChanged(int state);
    void on__perceptualRenderingComboBox_activated(int index);
    void on__tableSizeComboBox_activated(int index);
    void on__bitDepthComboBox_activated(int index);
    // Receives the chosen text instead of the row, as do the next two slots, so they pair with the
    // string form of the activated signal.
    void on__aToBTableSizeComboBox_activated(QString text);
    void on__bToATableSizeComboBox_activated(QString text);
    void on__versionComboBox_activated(QString versionSelected);
    // Unlike activated, this signal also fires when code changes the row, so filling the combo box
    // or restoring a record can reach this slot as well.
    void on__chromeAdaptComboBox_currentIndexChanged(int index);
    void on__separationSettingsButton_clicked(bool checked);
    void on__perceptualRenderingButton_clicked(bool checked);
    void on__tablesButton_clicked(bool checked);
    void on__advancedSettingsButton_clicked(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
    QList<QWidget*> fullBlackControls() const;
    ProfileSettingsInfo* settings() const;
    void refreshPreview();
    void clearSeparationDefault();
    void clearAdvancedDefault();
    void forceCustomTableType();
    void applyPerceptualPreset(int index);
    void markPerceptualCustom();
    void storeBlackCurve(int type);
    void storeBlackStart(float value);
    void storeMaxBlack(float value);

    void reportSettingsLoaded(bool loaded, const QString& path);

    void restorePreviewImage();
    void fillPreviewImageComboBox();
    void storePreviewImageChoice(bool custom, const QString& path);
    void setPreviewControlsEnabled(bool enabled);
    void selectPreviewChannel(int channel, bool checked);

    void showCurvePage(bool checked);
    void showPreviewPage(bool checked);
    void selectExtraInk(int ink, bool checked);
    void showExtraInkControls(int ink);

    // White-point sources; each answers 1 loaded, 0 no file chosen, -1
    // failed or 2 another attempt scheduled.
    int loadWhitePointFromCurrentMeasurement();
    int setCustomWhitePoint();
    int loadWhitePointFromProfile();
    int loadWhitePointFromSavedMeasurement();
    int loadWhitePoint(int type);
    void updateDefaultWhitePoint(bool fromSettings);
    // The condition is passed by non-const reference, so a caller should not assume it still has
    // its old value afterwards.
    bool computePaperWhite(QList<Quvx::Patch> patches, eIlluminationMode& condition, Quvx::LabColorValue& white);
    bool convertWhitePointPatch(eIlluminationMode condition, Quvx::LabColorValue& white);
    void showWhitePointLabels(const Quvx::LabColorValue& white);
    void storeSliderWhitePoint(double L, double a, double b);

    // This label and the plot are created as child widgets, so Qt's parent ownership removes them
    // and the destructor leaves them alone.
    QLabel* _previewImageLabel = nullptr;
    BlackCurvePlot* _blackCurvePlot = nullptr;
    QPixmap _previewPixmap;
    // While the page is being shown the preview is rendered once, at the end.
    bool _previewHeld = false;
    // Cleared when showEvent starts and read at its end, where a set flag leads to one rendering.
    bool _previewWanted = false;
    PrinterProfileSettingsModel* _model = nullptr;
    BlackCurvePicker* _blackCurvePicker = nullptr;
    // The page to return to after the no-entry page. It is null until that page has been shown
    // once and never points to the no-entry page itself.
    QWidget* _previousCurvePage = nullptr;
    QButtonGroup* _previewChannelGroup = nullptr;
    QButtonGroup* _curvePreviewGroup = nullptr;
    QButtonGroup* _curvePreviewGroup2 = nullptr;
    QButtonGroup* _inkButtonGroup = nullptr;
    QString _titleString;
    int _previewChannel = 0;
    // Decides whether the plot gets editable points and whether a settings update may move the
    // separation slider; both happen only for 0, the black ink.
    int _currentInk = 0;
    Quvx::Patch _whitePointPatch;
    bool _useFileWhitePoint = false;
    bool _separationsAtDefault = false;
    bool _advancedAtDefault = false;
    bool _customTableType = false;
    // While true, onProfileSettingsUpdated drops incoming records, so the widgets keep what they
    // show. An update dropped this way is not repeated later by that slot.
    bool _blockSettingsUpdate = false;
};
