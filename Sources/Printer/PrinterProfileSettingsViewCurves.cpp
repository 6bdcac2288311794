// The curve area of the profile settings page: switching between the curve
// and the preview, and the ink buttons that show the black or an extra ink.
#include "PrinterProfileSettingsView.h"

#include "ArdleStyleSliderWidget.h"
#include "BlackCurvePlot.h"
#include "PlusNColor.h"
#include "PrinterProfileSettingsModel.h"
#include "ProfileSettingsInfo.h"
#include "WorkflowModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

// Slots of both curve buttons end here. A button switching off is ignored, so the page changes
// once for the button that was turned on.
void PrinterProfileSettingsView::showCurvePage(bool checked)
{
    if (!checked)
        return;
    _stackedWidget->setCurrentWidget(_curveWidgetPage);
    updateLayout();
    // Checking both buttons keeps the twins in step. Turning on the second one fires its toggled
    // slot and runs this method again, but by then both are checked, setChecked emits nothing more
    // and the calls stop.
    _curveButton->setChecked(true);
    _curveButton2->setChecked(true);
}

// Works like showCurvePage for the two preview buttons: the nested call from the twin button ends
// as soon as both are checked.
void PrinterProfileSettingsView::showPreviewPage(bool checked)
{
    if (!checked)
        return;
    _stackedWidget->setCurrentWidget(_previewWidgetPage);
    _previewButton->setChecked(true);
    _previewButton2->setChecked(true);
}

void PrinterProfileSettingsView::on__curveButton_toggled(bool checked)
{
    showCurvePage(checked);
}

void PrinterProfileSettingsView::on__curveButton2_toggled(bool checked)
{
    showCurvePage(checked);
}

void PrinterProfileSettingsView::on__previewButton_toggled(bool checked)
{
    showPreviewPage(checked);
}

void PrinterProfileSettingsView::on__previewButton2_toggled(bool checked)
{
    showPreviewPage(checked);
}

void PrinterProfileSettingsView::on__cmyk0Button_toggled(bool checked)
{
    // Returning here leaves _currentInk and the controls as they were. The model test has to come
    // before settings() further down, which dereferences _model.
    if (!checked || !_model || WorkflowModel::getColorSpace() <= 0)
        return;
    // Must be set before the controls are filled. If the tick of _intelligentBlackCheckBox changes
    // below, its slot stores the value under _currentInk, and an old ink number would send the
    // black value to that ink.
    _currentInk = 0;
    _inkCurveLabel->setText(tr("Black curve"));
    _blackCurvePlot->setLeftAxisTitle(QStringLiteral("K%"));
    _intelligentBlackLabel->setText(tr("Intelligent black:"));
    _intelligentBlackLabel->setWhatsThis(QStringLiteral("useintelligentblack"));
    setFullBlackControlsEnabled(!_maxBlackCheckBox->isChecked());
    // The casts give the list one element type, which the range-for needs to deduce it. These are
    // the widgets that showExtraInkControls hides, plus the neutral amount label, which stays in
    // use for both kinds of ink.
    for (QWidget* widget : {static_cast<QWidget*>(_inkCoverageLabel), static_cast<QWidget*>(_inkLimitTss),
                            static_cast<QWidget*>(_useMaxBlackLabel), static_cast<QWidget*>(_maxBlackCheckBox),
                            static_cast<QWidget*>(_maxBlackNeutralAmountLabel), static_cast<QWidget*>(_blackWidthLabel),
                            static_cast<QWidget*>(_blackWidthTss)})
        widget->show();
    _inkCurveImageLabel->setStyleSheet(QStringLiteral("background-color: rgb(0,0,0); border-radius: 3px;"));
    resetSeparationControls();
    _model->updateCurve(0);
    _blackCurvePlot->setColors(Qt::black, Qt::white);

    const ProfileSettingsInfo* record = settings();
    _intelligentBlackCheckBox->setChecked(record->intelligentBlack());
    // The custom curve has no place on the preset slider.
    if (record->blackCurveType() >= 0 && record->blackCurveType() <= 7)
        _separationRangeTss->setData(record->blackCurveType());
    _maxBlackNeutralAmountTss->setData(float(record->maxBlack()));
    _blackStartHueLikenessTss->setData(record->blackStart());
}

// Common path of the four extra ink buttons. The ink number is stored first because the edit
// slots, which may run while the controls are being filled, choose their target record by
// _currentInk.
void PrinterProfileSettingsView::selectExtraInk(int ink, bool checked)
{
    if (!checked || !_model || WorkflowModel::getColorSpace() <= 0)
        return;
    _currentInk = ink;
    showExtraInkControls(ink);
}

// Turns the black controls into controls for an extra ink by giving the same widgets new texts,
// limits and values. Edits then reach the ink because storeBlackCurve, storeBlackStart and
// storeMaxBlack look at _currentInk. The caller must have set _currentInk and checked _model.
void PrinterProfileSettingsView::showExtraInkControls(int ink)
{
    _inkCurveLabel->setText(tr("Ink-L Curve"));
    _blackCurvePlot->setLeftAxisTitle(QStringLiteral("Ink%"));
    _intelligentBlackLabel->setText(tr("Intelligent ink:"));
    _intelligentBlackLabel->setWhatsThis(QStringLiteral("useintelligentink"));
    // Enabled whatever the state of the maximum black box, which decides about these controls in
    // the black view.
    _intelligentBlackLabel->setEnabled(true);
    _intelligentBlackCheckBox->setEnabled(true);
    for (QWidget* widget : {static_cast<QWidget*>(_inkCoverageLabel), static_cast<QWidget*>(_inkLimitTss),
                            static_cast<QWidget*>(_useMaxBlackLabel), static_cast<QWidget*>(_maxBlackCheckBox),
                            static_cast<QWidget*>(_blackWidthLabel), static_cast<QWidget*>(_blackWidthTss)})
        widget->hide();

    _separationsLabel->setText(tr("Ink curve:"));
    _separationsLabel->setWhatsThis(QStringLiteral("inkcurve"));
    _separationsLabel->setEnabled(true);
    // The limits 0 to 3 match the four texts set below, one for each position, so 0 reads "min"
    // and 3 reads "heavy". Limits and texts have to change together.
    _separationRangeTss->setLowerLimit(0);
    _separationRangeTss->setUpperLimit(3);
    _separationRangeTss->setEnabled(true);
    _separationRangeTss->setTextValues({tr("min"), tr("light"), tr("med"), tr("heavy")});

    _maxBlackNeutralAmountLabel->setText(tr("Saturation range:"));
    _maxBlackNeutralAmountLabel->setWhatsThis(QStringLiteral("neutralamount"));
    _maxBlackNeutralAmountLabel->setEnabled(true);
    _maxBlackNeutralAmountTss->setEnabled(true);

    _blackStartHueLikenessLabel->setText(tr("Hue range:"));
    _blackStartHueLikenessLabel->setWhatsThis(QStringLiteral("huelikeness"));
    _blackStartHueLikenessLabel->setEnabled(true);
    _blackStartHueLikenessTss->setUpperLimit(100);
    _blackStartHueLikenessTss->setEnabled(true);

    const ProfileSettingsInfo* record = settings();
    // A changed tick runs the check box slot, which stores the same value again for this ink, as
    // _currentInk already equals ink.
    _intelligentBlackCheckBox->setChecked(record->intelligentInk(ink));

    const PlusNColor inkRecord = _model->plusNColor(ink);
    const QColor colour = swatchColour(inkRecord);
    _inkCurveImageLabel->setStyleSheet(swatchStyleSheet(inkRecord));
    _blackCurvePlot->setColors(colour, colour);
    _model->updateCurve(ink);

    // The slider ends at 3, while onSeparationsRangeDataChanged accepts up to 4 for an ink. A
    // stored 4 is therefore shown at 3, "heavy".
    _separationRangeTss->setData(qMin(record->inkCurve(ink), 3));
    _maxBlackNeutralAmountTss->setData(float(record->neutralAmount(ink)));
    _blackStartHueLikenessTss->setData(float(record->hueLikeness(ink)));
}

// This slot and the next three pass on their fixed ink number, 1 to 4. Number 0 is the black and
// has its own slot, since it shows more controls and reads other fields of the record.
void PrinterProfileSettingsView::on__cmyk1Button_toggled(bool checked)
{
    selectExtraInk(1, checked);
}

void PrinterProfileSettingsView::on__cmyk2Button_toggled(bool checked)
{
    selectExtraInk(2, checked);
}

void PrinterProfileSettingsView::on__cmyk3Button_toggled(bool checked)
{
    selectExtraInk(3, checked);
}

void PrinterProfileSettingsView::on__cmyk4Button_toggled(bool checked)
{
    selectExtraInk(4, checked);
}
