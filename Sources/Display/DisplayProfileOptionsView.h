/*
 * Couples the controls of one Qt form to a display options model. In the contrast section a slot
 * takes the value the user chose, passes it to the model and shows or hides the matching detail
 * page; a refused choice arrives as an Exception, and the combo box returns to the last accepted
 * row. Measured values take another path, since the page hands one of its own delegates to
 * startDeviceMeasurement. Changing flare or ambient light control also calls
 * invalidateMeasurements. The model is used there without a null test, so it must be set before a
 * slot runs and outlive the page's use of it.
 */
#pragma once

#include "DisplayInfo.h"
#include "DisplayOptionNames.h"
#include "DisplayProfileOptionsForm.h"
#include "SettingsMeasureDelegates.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <array>
#include <memory>

// Forward declarations are enough here because these classes appear only as pointers. A source
// file that calls into one of them must include its header, as the contrast section does for the
// model.
class ConfirmationMessage;
class DeviceDisplayMeasurementBase;
class DeviceSettings;
class DisplayProfileOptionsModel;
class DisplayUniformityMeasurementModel;

namespace Quvx {
// Appears only as a reference in slot parameters, so the incomplete type suffices for the
// declarations.
class MeasuredColorValue;
}

// The choices of the display white point: eWhitePoint.
enum eWhitePoint {
    // The numbers are written out and the enum converts to int by itself. Inserting a choice in
    // the middle and renumbering the rest would change the meaning of a choice kept elsewhere as
    // an int.
    WhitePointD50 = 0,
    WhitePointD55 = 1,
    WhitePointD65 = 2,
    WhitePointD75 = 3,
    WhitePointNative = 4,
    WhitePointTemperature = 5,
    WhitePointXy = 6,
    WhitePointUv = 7,
    WhitePointSaved = 8,
    WhitePointMeasure = 9,
    WhitePointFromMeasurement = 10,
};

// The page of the "Display Settings" (or "Projector Settings") step: display
// and technology, white point, luminance, gamma, colour space, contrast,
// flare and ambient light, presets and warm-up advice, beside the
// chromaticity diagram or the measuring instrument. Every choice goes at
// once through the step model into the shared options record.
class DisplayProfileOptionsView : public QWidget
{
    Q_OBJECT
public:
    explicit DisplayProfileOptionsView(DisplayProfileOptionsModel* model, QWidget* parent = nullptr);
    ~DisplayProfileOptionsView() override;
    // Holds the settings column with its wrapped texts on all their lines.
    QSize minimumSizeHint() const override;

    // Gives callers the live controls, not a copy. The reference is valid only as long as the
    // page, and setting a control through it may fire the page's own slots.
    Ui::DisplayProfileOptionsForm& form() { return m_ui; }
    DisplayProfileOptionsModel* model() const { return m_model; }
    QString settingsTitle() const { return m_settingsTitle; }
    // The uniformity model that follows the display chosen here.
    void setUniformityModel(DisplayUniformityMeasurementModel* model) { m_uniformityModel = model; }

    // The three delegate accessors return references to members, so a caller must not keep one
    // beyond the life of the page.
    WhiteLuminanceMeasureDelegate& whiteLuminanceDelegate() { return m_whiteLuminanceDelegate; }
    WhitePatchMeasureDelegate& whitePatchDelegate() { return m_whitePatchDelegate; }
    BlackLuminanceMeasureDelegate& blackLuminanceDelegate() { return m_blackLuminanceDelegate; }
    // Covers the white measurement only. Luminance has its own flag, and a black luminance
    // measurement is reported by neither of the two.
    bool isMeasuringWhite() const { return m_measuringWhite; }
    bool isMeasuringLuminance() const { return m_measuringLuminance; }

    // White point and luminance operations the page's sections share.
    void setWhitePoint(eWhitePoint choice, bool updateSameAsWhite, bool invalidate);
    void fillWhitePointComboBox(eWorkflowType type);
    void setWhiteXyFromTemperature(int kelvin);
    void updateWhiteXy();
    void updateWhiteUv();
    void restoreWhitePointSelection();
    void selectCieIlluminant(eCIEIlluminant illuminant);
    void handleLuminanceSelection(eLuminance choice, bool invalidate);
    void fillLuminanceComboBox(bool hasMeasurement);
    void checkNativeLuminanceAllowed();
    void fillContrastRatioComboBox();
    bool loadContrastRatioProfiles();
    // Throws an Exception while the luminance is native. Call it inside a try block, as the
    // contrast slot does, because Qt does not support exceptions that leave a slot through its
    // event loop.
    void checkFixedWhiteLuminance();
    void showCustomBlackLuminance();
    void showMeasuredBlackLuminance();
    // Takes the address of the delegate, not a copy, so the delegate must live as long as the
    // measurement may use it. The page passes its own member for black luminance, which meets
    // this.
    void startDeviceMeasurement(DisplayPatchMeasureDelegate* delegate, int source);
    void setControlsDisabled(bool disabled);
    void fillMeasureModes(bool ambientOnly);
    int fillMeasurementFiles();
    void initControls();
    void connectModelSignals();
    void fillPresets();
    void fillGammaComboBox();
    void selectGammaType(int type);

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgEnableWorkflowButton(eWorkflowButton btn, bool enable);
    void sgRebuildAssetView(eWorkflowType type);
    void sgEnableSaveButton(bool enable);
    void sgMeasurementInProgress(bool inProgress);
    void sgMoveMainFrame();

public slots:
    void onImportButtonPressed(eWorkflowStep workflowStep);
    void onSaveButtonPressed(eWorkflowStep workflowStep);
    void onLoadInDisplayProfileOptionsPage(QString filePath);
    void onDisplayProfileOptionsDropped(QString displayProfileOptionsPath);
    void onIccProfileDropped(QString profilePath);
    void onSetDisplaySettingsTitleString(QString titleString);
    void onMoveMainFrame();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Qt delivers a drop only after the drag was accepted on entry, so the data accepted here and
    // the data handled in dropEvent have to agree.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Qt sends show and hide events each time the visibility changes, not once per page, so work
    // done in these two handlers has to tolerate being repeated.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void onWorkflowChanged(eWorkflowType workflow);
    void resetDisplayMeasurementInfo();
    // The on_object_signal names follow the pattern that Qt's connectSlotsByName searches for.
    // Where a link is made that way, renaming the control or the slot breaks it without a compile
    // error.
    void on_multiDisplayWidget_displaySelected(DisplayInfo di);
    void on_multiDisplayWidget_noDisplaysFound();
    void on_whitePointComboBox_activated(QString illuminant);
    void on_colorTempSliderAsl_dataChanged(float colorTempValue);
    void on_xAsl_dataChanged(float xValue);
    void on_yAsl_dataChanged(float yValue);
    void on_uAsl_dataChanged(float xValue);
    void on_vAsl_dataChanged(float yValue);
    void on_cbWhitePointMeasurements_activated(QString filename);
    void on_rmWhiteMeasureButton_pressed();
    void onUpdateWhitePoints(eWorkflowType val);
    void on_cbMeasureModes_activated(QString modeSelected);
    void setStandardWhiteInComboBox(eWhitePoint wp);
    void onSetWhitePointCIEIlluminant(eCIEIlluminant whitepointCIE);
    void onSetNativeWhitePoint();
    void onSetWhitePointTemp(int colorTemp);
    void onSetWhitePointXy(QList<double> whiteXy);
    void onSetWhitePointuv(QList<double> whiteYxy);
    void onSetMeasuredWhitePoint(QString filename);
    // The non-const reference lets the slot work on the sender's object and ties it to direct
    // connections: Qt cannot queue an argument of this kind for another thread.
    void onSetWhiteFromMeasurement(Quvx::MeasuredColorValue& pmd);
    void onWhitePointMeasured(double x, double y);
    void on_luminanceComboBox_activated(QString luminance);
    void on_luminanceSliderAsl_dataChanged(float colorTempValue);
    void on_cbLuminanceMeasurements_activated(QString filename);
    void on_rmLumMeasureButton_pressed();
    void onUpdateLuminanceComboBox(bool hasWhiteMeasurement);
    void on_cbLumMeasureModes_activated(QString modeSelected);
    // QCheckBox emits stateChanged also when code sets the box, so updating this control from the
    // program runs the slot as well.
    void on_chkSameAsWhite_stateChanged(int state);
    // QCheckBox emits clicked only for a click, not for setChecked. The program can therefore show
    // a stored flare setting without dropping the measurements.
    void on_chkFlare_clicked(bool checked);
    void on_chkAmbientLightSmartControl_clicked(bool checked);
    void updateSameAsWhiteWidget(eWhitePoint whitePointSelection);
    void setStandardLuminaceInComboBox(eLuminance lum);
    void onSetLuminance(eLuminance lum);
    void onSetNativeLuminance();
    void onSetCustomLuminance(int lumCd);
    void onSetMeasuredLuminance(QString filename);
    void onSetSameAsWhiteLuminance();
    void onLuminanceMeasured(double lum);
    void onSetLumFromMeasurement();
    void onSavedMeasurements(QString fileName, bool isWhite);
    void onCancelled(bool isWhite);
    // An open luminance measurement ends unkept: the luminance and the
    // remembered choice return to those before "Measure...".
    void dropLuminanceMeasurement();
    void onDeviceOnline(bool deviceIsOnline);
    void on_cbContrastRatio_activated(QString contrast);
    void on_contrastRatioAsl_dataChanged(float data);
    void on_cbProfileContrastRatio_activated(int index);
    void showBlackLuminanceMeasurementPage();
    void onKeepMeasuredBlackLuminance(Quvx::MeasuredColorValue& mc);
    void onDrawXyPlot();
    void onUpdateView();
    void onUpdateColorSpaceControls();
    void on_edCustomBlackPointLum_returnPressed();
    void on_edCustomBlackPointLum_editingFinished();
    void onIlluminantSaveAsFilename(QString illuminantFileName);
    void onUpdateAmbientFilenames();
    void timeout();
    void on_primariesWidget_sgUseCustomColorSpace(bool isCustomColorSpace);
    void onShoeSoleViewChanged(bool isUPrimeVPrime);
    void on_gammaComboBox_activated(QString gammaTypeSelected);
    void on_gammaAsl_dataChanged(float gammaValue);
    void on_presetCombobox_activated(QString presetSelected);
    void onKeepWhitePointMeasurement(Quvx::MeasuredColorValue& pmd);
    void onKeepWhiteLuminanceMeasurement(Quvx::MeasuredColorValue& pmd);
    // Reached from the Return key, from the end of editing and from choosing the custom black
    // point, so it has to cope with text that has not changed.
    void updateCustomBlackLuminance();
    void on_chkWarmupMessage_clicked(bool checked);
    void showHighLuminanceWarning(eLuminance eLum);

private:
    using ChoiceEntries = QList<QPair<int, QString>>;

    // Drops the display measurements and un-greens the measuring and profile steps.
    void invalidateMeasurements(const QString& logLine);
    // The three page helpers take the page widget instead of an index, so callers do not depend on
    // the order of pages in a stack. Contrast choices without details hide their stack instead.
    void showWhitePointPage(QWidget* page);
    void showLuminancePage(QWidget* page);
    void showContrastPage(QWidget* page);
    void showTitle();
    // Receives the text of a caught Exception. It only informs the user; putting the control back
    // to the accepted choice is left to the caller.
    void showRuleFailure(const QString& text);
    // The "measured data" warning is up, in its own event loop.
    bool isConfirmationShown() const;
    // Qt runs a slot once for each connection made, so connecting the same widget twice without
    // disconnecting would handle every reading twice.
    void connectDeviceWidget();
    void disconnectDeviceWidget();
    void dropDeviceWidget();
    // Static, so the lookup depends on nothing but the table passed in, and the same helper suits
    // the white point and the luminance lists.
    static int entryValue(const ChoiceEntries& entries, const QString& text);
    static QString entryText(const ChoiceEntries& entries, int value);
    eWorkflowType workflowType() const;

    Ui::DisplayProfileOptionsForm m_ui;
    DeviceSettings* m_deviceSettings = nullptr;
    // The one raw pointer here without a default value, so the constructor has to set it.
    DisplayProfileOptionsModel* m_model;
    // Null by default, so code that uses it must allow for setUniformityModel not having been
    // called.
    DisplayUniformityMeasurementModel* m_uniformityModel = nullptr;
    // The instrument's measuring widget while a measurement is open; owned.
    DeviceDisplayMeasurementBase* m_deviceWidget = nullptr;
    QString m_settingsTitle;
    ChoiceEntries m_whitePointEntries;
    // The workflow the white-point list was filled for.
    eWorkflowType m_whitePointListType = eWorkflowType::Unknown;
    ChoiceEntries m_luminanceEntries;
    QList<QString> m_savedMeasurementNames;
    int m_whiteTypeBeforeMeasure = 0;
    int m_luminanceTypeBeforeMeasure = 0;
    // The remembered luminance choice ("LastLuminanceValue", "...TypeSelected",
    // "...SourceSelected") before "Measure..." wrote its own.
    std::array<int, 3> m_luminanceSettingsBeforeMeasure{{-1, -1, -1}};
    int m_luminanceIndex = 0;
    // The contrast row last accepted. The contrast slot writes it only after a choice went through
    // without an exception, uses it to undo a refused one, and fillContrastRatioComboBox selects
    // it again after rebuilding the list.
    int m_contrastRatioIndex = 0;
    int m_whiteMeasureMode = -1;
    int m_luminanceMeasureMode = -1;
    bool m_deviceSignalsConnected = false;
    bool m_measuringWhite = false;
    bool m_measuringLuminance = false;
    // The record was just reset for a new workflow and the page has not shown it yet.
    bool m_recordFresh = false;
    // Inside on_primariesWidget_sgUseCustomColorSpace.
    bool m_applyingPrimaries = false;
    bool m_displaysEnumerationFailed = false;
    // Set while the Return key's text is being handled, so that the editingFinished signal that
    // follows does not process it again.
    bool m_blackLuminanceReturnPressed = false;
    // The nested event loop of the warning keeps delivering signals, so slots of this page can be
    // entered while the box is still open.
    ConfirmationMessage* m_measurementsConfirmation = nullptr;
    // The delegates are held by value and their addresses are handed out. A QWidget cannot be
    // copied, so those addresses stay fixed until the page is destroyed.
    WhiteLuminanceMeasureDelegate m_whiteLuminanceDelegate;
    WhitePatchMeasureDelegate m_whitePatchDelegate;
    BlackLuminanceMeasureDelegate m_blackLuminanceDelegate;
    // QPointer turns null by itself when the screen object is destroyed, for example after a
    // monitor is unplugged, so test it before use.
    QPointer<QScreen> m_lastScreen;
};
