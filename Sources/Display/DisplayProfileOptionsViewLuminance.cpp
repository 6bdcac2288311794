// The luminance section of the display settings page.
#include "DisplayProfileOptionsView.h"

#include "ArdleStyleSliderWidget.h"
#include "ChromaticityWidget.h"
#include "Customization.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "Exception.h"
#include "LuminanceSourceTypes.h"
#include "PrintingNames.h"
#include "WorkflowSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>

void DisplayProfileOptionsView::fillLuminanceComboBox(bool hasMeasurement)
{
    m_ui.luminanceComboBox->clear();
    LuminanceSourceTypes sources;
    // The available entries depend on saved measurements, a fresh measurement and the easy
    // workflow, so positions can shift from one filling to the next and have to be worked out
    // again.
    m_luminanceEntries = sources.luminanceChoices(!m_model->savedMeasurementNames().isEmpty(), hasMeasurement,
                                                  workflowType() == eWorkflowType::DisplayProfileEasy);
    const int last = WorkflowSettings::instance()->lastLuminanceTypeSelected();
    int defaultPosition = 0;
    for (int position = 0; position < m_luminanceEntries.size(); ++position) {
        const auto& entry = m_luminanceEntries.at(position);
        // A separator takes up a row of the combo box, just as it takes a place in the entry list.
        // With the entries 80, "-", 120, the last is at position 2 in both, which lets
        // m_luminanceIndex serve as the row number.
        if (entry.second == QLatin1String("-"))
            m_ui.luminanceComboBox->insertSeparator(m_ui.luminanceComboBox->count());
        else
            m_ui.luminanceComboBox->addItem(entry.second);
        // The value -1 is left out because it stands for no choice. If the remembered type is not
        // among the entries, m_luminanceIndex keeps its earlier value.
        if (entry.first == last && entry.first != -1)
            m_luminanceIndex = position;
        if (entry.first == Luminance120)
            defaultPosition = position;
    }
    // With nothing remembered, the entry for 120 is selected, or the first row if the list has
    // none.
    if (last == -1)
        m_luminanceIndex = defaultPosition;
    m_ui.luminanceComboBox->setCurrentIndex(m_luminanceIndex);
}

void DisplayProfileOptionsView::onUpdateLuminanceComboBox(bool hasWhiteMeasurement)
{
    fillLuminanceComboBox(hasWhiteMeasurement);
}

void DisplayProfileOptionsView::on_luminanceComboBox_activated(QString luminance)
{
    const int value = entryValue(m_luminanceEntries, luminance);
    // A text that is not in the entry list gives -1 and changes neither the model nor the
    // settings.
    if (value == -1)
        return;
    handleLuminanceSelection(static_cast<eLuminance>(value), true);
    // Written after the handler, since luminance and type are read from the model it has just set.
    // For a new measurement the handler has already put the former settings aside, so overwriting
    // them here loses nothing.
    WorkflowSettings* settings = WorkflowSettings::instance();
    settings->setLastLuminanceValue(m_model->luminance());
    settings->setLastLuminanceTypeSelected(value);
    settings->setLastLuminanceSourceSelected(m_model->luminanceType());
}

void DisplayProfileOptionsView::checkNativeLuminanceAllowed()
{
    // The message travels as an exception to handleLuminanceSelection, which shows it and puts the
    // combo box back. A caller outside such a try block would have to catch it itself.
    if (m_model->hasFixedBlackPoint())
        throw Exception(tr("To select Native luminance, \nyou cannot have a contrast ratio with a fixed black point."));
}

// Applies a choice to the model and shows the page that belongs to it. With invalidate set,
// existing measurements are dropped too; callers that merely repeat the current choice pass false.
void DisplayProfileOptionsView::handleLuminanceSelection(eLuminance choice, bool invalidate)
{
    m_ui.deviceStatusForLuminance->hide();
    m_ui.sameAsWhiteWidget->show();
    setControlsDisabled(false);
    // The device area may be in use for a white measurement, which must not lose its page.
    if (!m_measuringWhite)
        m_ui.deviceStackedWidget->setCurrentWidget(m_ui.shoeSolePage);
    // Read before the flag is cleared below, because the measuring case has to know whether it was
    // already active.
    const bool wasMeasuring = m_measuringLuminance;
    if (m_measuringLuminance) {
        m_measuringLuminance = false;
        // Leaving the measuring state refills the white point list and refreshes the page before
        // the new choice is applied.
        fillWhitePointComboBox(workflowType());
        onUpdateView();
    }
    try {
        switch (choice) {
        case Luminance80:
        case Luminance100:
        case Luminance120:
        case Luminance160:
        case Luminance250:
            m_model->setLuminanceType(DisplayProfileOptionsInfo::LuminanceStandard);
            // The enumerator itself is handed over as the luminance, which is why the five fixed
            // levels can share this branch.
            m_model->setStandardLuminance(choice);
            m_ui.luminanceStackedWidget->hide();
            onDrawXyPlot();
            break;
        case LuminanceNative:
            // The check comes before the first change to the model, so a refusal leaves the former
            // luminance type and value standing.
            checkNativeLuminanceAllowed();
            m_model->setLuminanceType(DisplayProfileOptionsInfo::LuminanceNative);
            m_model->setNativeLuminance();
            m_ui.luminanceStackedWidget->hide();
            onDrawXyPlot();
            break;
        case LuminanceCustom:
            m_model->setLuminanceType(DisplayProfileOptionsInfo::LuminanceCustom);
            // The slider's fraction is cut off, not rounded: 120.7 is stored as 120.
            m_model->setCustomLuminance(static_cast<int>(m_ui.luminanceSliderAsl->data()));
            showLuminancePage(m_ui.manualLumPage);
            onDrawXyPlot();
            break;
        case LuminanceSaved:
            showLuminancePage(m_ui.measureLumPage);
            if (!m_model->savedMeasurementNames().isEmpty()) {
                // The list shows names without an extension, so it is added for the file. With no
                // saved measurement the page appears but the model is left alone.
                m_model->setMeasuredLuminanceFile(m_ui.cbLuminanceMeasurements->currentText() + QStringLiteral(".cxf"),
                                                  DisplayProfileOptionsInfo::LuminanceMeasured);
            }
            onDrawXyPlot();
            break;
        case LuminanceMeasure:
            m_luminanceTypeBeforeMeasure = m_model->luminanceType();
            // Choosing the measurement again while it is active must not overwrite the settings
            // put aside the first time, as by then they already describe the measurement and no
            // longer the choice before it.
            if (!wasMeasuring) {
                WorkflowSettings* settings = WorkflowSettings::instance();
                m_luminanceSettingsBeforeMeasure = {{settings->lastLuminanceValue(), settings->lastLuminanceTypeSelected(),
                                                     settings->lastLuminanceSourceSelected()}};
            }
            m_model->setLuminanceType(DisplayProfileOptionsInfo::LuminanceMeasured);
            m_measuringLuminance = true;
            showLuminancePage(m_ui.takeLumMeasurementPage);
            m_ui.cbLumMeasureModes->setCurrentIndex(0);
            m_ui.deviceStatusForLuminance->show();
            // Setting the row from code does not emit activated, so the slot is called with the
            // first source name to match row 0.
            on_cbLumMeasureModes_activated(measurementSourceNames(true).value(0));
            showHighLuminanceWarning(choice);
            // Leaves before the invalidation, because nothing has been measured yet and the former
            // results still apply.
            return;
        case LuminanceFromMeasurement:
            m_model->setLuminanceType(DisplayProfileOptionsInfo::LuminanceFromMeasurement);
            showLuminancePage(m_ui.fromMeasurementLumPage);
            m_ui.lblFromLumMeasurementType->setText(measurementSourceNames(false).value(m_luminanceMeasureMode));
            onDrawXyPlot();
            break;
        // Also reached when a text was not found and its -1 was cast to the enumeration. The page
        // is hidden and the model keeps its values.
        default:
            m_ui.luminanceStackedWidget->hide();
        }
        if (invalidate)
            invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::handleLuminanceSelection ======"));
        showHighLuminanceWarning(choice);
    } catch (const Exception& rule) {
        showRuleFailure(rule.text());
        // The combo box returns to the row in m_luminanceIndex, so it does not go on showing the
        // refused choice.
        m_ui.luminanceComboBox->setCurrentIndex(m_luminanceIndex);
    }
}

void DisplayProfileOptionsView::on_luminanceSliderAsl_dataChanged(float colorTempValue)
{
    // Passes false so that dragging the slider does not invalidate the measurements at every step.
    // The handler reads the slider itself; the argument is used for the remembered setting.
    handleLuminanceSelection(LuminanceCustom, false);
    WorkflowSettings::instance()->setLastLuminanceValue(static_cast<int>(colorTempValue));
    onDrawXyPlot();
}

void DisplayProfileOptionsView::on_cbLuminanceMeasurements_activated(QString filename)
{
    m_model->loadMeasurement(filename, false);
}

void DisplayProfileOptionsView::on_chkSameAsWhite_stateChanged(int state)
{
    // A partly checked box counts as not ticked.
    const bool ticked = state == Qt::Checked;
    if (ticked) {
        m_model->setLuminanceSameAsWhite();
    } else {
        const int value = entryValue(m_luminanceEntries, m_ui.luminanceComboBox->currentText());
        // Unticking applies the combo box entry again, since the model was following the white
        // point until now, and the measurements are invalidated with it.
        handleLuminanceSelection(static_cast<eLuminance>(value), true);
    }
    m_ui.luminanceComboBox->setEnabled(!ticked);
    m_ui.luminanceStackedWidget->setEnabled(!ticked);
}

void DisplayProfileOptionsView::updateSameAsWhiteWidget(eWhitePoint whitePointSelection)
{
    if (whitePointSelection == WhitePointSaved || whitePointSelection == WhitePointFromMeasurement) {
        m_ui.sameAsWhiteWidget->setEnabled(true);
        // The box has not changed, so Qt sends no signal. The slot is called by hand to apply its
        // present state to the new white point.
        on_chkSameAsWhite_stateChanged(m_ui.chkSameAsWhite->checkState());
        return;
    }
    if (whitePointSelection == WhitePointMeasure)
        return;
    const int value = entryValue(m_luminanceEntries, m_ui.luminanceComboBox->currentText());
    // A luminance measurement in progress is not started over by a change of the white point.
    if (value != LuminanceMeasure)
        handleLuminanceSelection(static_cast<eLuminance>(value), false);
    // The box is disabled but keeps its tick, which takes effect again once a saved or measured
    // white point is chosen. Until then the luminance controls must be usable, so they are enabled
    // here.
    m_ui.sameAsWhiteWidget->setEnabled(false);
    m_ui.luminanceComboBox->setEnabled(true);
    m_ui.luminanceStackedWidget->setEnabled(true);
}

void DisplayProfileOptionsView::setStandardLuminaceInComboBox(eLuminance lum)
{
    const QString text = entryText(m_luminanceEntries, lum);
    // An entry that is missing from the list selects the first row, so the combo box does not go
    // blank.
    const int index = text.isEmpty() ? -1 : m_ui.luminanceComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The combo box emits activated for choices by the user, not for this call, so showing the
    // model's state does not write it back through on_luminanceComboBox_activated.
    m_ui.luminanceComboBox->setCurrentIndex(index < 0 ? 0 : index);
    onDrawXyPlot();
    showHighLuminanceWarning(lum);
}

void DisplayProfileOptionsView::onSetLuminance(eLuminance lum)
{
    m_ui.luminanceStackedWidget->hide();
    setStandardLuminaceInComboBox(lum);
}

void DisplayProfileOptionsView::onSetNativeLuminance()
{
    m_ui.luminanceStackedWidget->hide();
    setStandardLuminaceInComboBox(LuminanceNative);
}

void DisplayProfileOptionsView::onSetCustomLuminance(int lumCd)
{
    showLuminancePage(m_ui.manualLumPage);
    // The slider is set before the combo box entry, so the page already shows the value when the
    // plot is drawn.
    m_ui.luminanceSliderAsl->setData(static_cast<float>(lumCd));
    setStandardLuminaceInComboBox(LuminanceCustom);
}

void DisplayProfileOptionsView::onSetMeasuredLuminance(QString filename)
{
    showLuminancePage(m_ui.measureLumPage);
    const QString name = QFileInfo(filename).completeBaseName();
    // findText gives -1 for an unknown name, which is raised to row 0. The measurement loaded
    // below still goes by the name that was passed in.
    m_ui.cbLuminanceMeasurements->setCurrentIndex(
        qMax(0, m_ui.cbLuminanceMeasurements->findText(name, Qt::MatchExactly)));
    setStandardLuminaceInComboBox(LuminanceSaved);
    m_model->loadMeasurement(name, false);
}

void DisplayProfileOptionsView::onSetSameAsWhiteLuminance()
{
    m_ui.luminanceStackedWidget->setEnabled(false);
    m_ui.luminanceComboBox->setEnabled(false);
    // If the tick is new, this runs on_chkSameAsWhite_stateChanged, which sets the model as well;
    // if it was already there, no signal follows. That is why the controls are also disabled
    // directly above.
    m_ui.chkSameAsWhite->setChecked(true);
    m_ui.sameAsWhiteWidget->setEnabled(true);
    onDrawXyPlot();
}

void DisplayProfileOptionsView::onLuminanceMeasured(double)
{
    // The measured value passed in is not used; the signal just causes the plot to be drawn again.
    onDrawXyPlot();
}

void DisplayProfileOptionsView::onSetLumFromMeasurement()
{
    showLuminancePage(m_ui.fromMeasurementLumPage);
    m_luminanceMeasureMode = m_model->luminanceMeasurementMode();
    m_ui.lblFromLumMeasurementType->setText(measurementSourceNames(false).value(m_luminanceMeasureMode));
    // The list has to be rebuilt with a measurement present before its entry is selected, because
    // an entry that is not found would end on the first row.
    fillLuminanceComboBox(true);
    setStandardLuminaceInComboBox(LuminanceFromMeasurement);
}

void DisplayProfileOptionsView::showHighLuminanceWarning(eLuminance eLum)
{
    // The limit is inclusive: 120 shows no warning and 121 does. The value comes from the model,
    // so callers must set the luminance first. The native choice hides the warning whatever the
    // value is.
    m_ui.luminanceWarningWidget->setVisible(eLum != LuminanceNative
                                            && Customization::getInstance()->drawsPatchOverlay()
                                            && m_model->luminance() >= 121);
}
