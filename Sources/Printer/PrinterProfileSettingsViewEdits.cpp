// The user's edits on the profile settings page: value slots, couplings
// between controls, the two "Use Default" boxes and the section headers.
#include "PrinterProfileSettingsView.h"

#include "ArdleStyleSliderWidget.h"
#include "OptionNames.h"
#include "OverrideCursor.h"
#include "PrinterProfileSettingsModel.h"
#include "PrintingOptionNames.h"
#include "ProfileSettingsInfo.h"
#include "QuvShrinkWidget.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace ProfileSettingsEditParts {

// Turns a name shown in a combo box back into its code, the reverse of the value(code) lookup that
// the table type slot makes on the same tables.
int keyOfName(const OptionNameTable& table, const QString& name)
{
    return OptionTable::code(table, name, 0);
}

}

// Dereferences _model without a test, so callers need a model. Slots that can run before there is
// one check _model first.
ProfileSettingsInfo* PrinterProfileSettingsView::settings() const
{
    return _model->profileSettingsInfo();
}

// Goes through the model's signal instead of rendering here, so whatever is connected to the model
// takes part in the refresh.
void PrinterProfileSettingsView::refreshPreview()
{
    emit _model->sgRefreshPreviewImage();
}

// Called after an edit, because the values no longer match the defaults. Unticking the box sends
// its slot a state other than Qt::Checked, which that slot ignores, so no defaults are applied
// again.
void PrinterProfileSettingsView::clearSeparationDefault()
{
    if (!_separationsAtDefault)
        return;
    _defaultSeparationsCheckBox->setChecked(false);
    _separationsAtDefault = false;
}

// Same scheme as clearSeparationDefault, with its own flag, so an edit in one group leaves the
// other group's box alone.
void PrinterProfileSettingsView::clearAdvancedDefault()
{
    if (!_advancedAtDefault)
        return;
    _defaultAdvancedCheckBox->setChecked(false);
    _advancedAtDefault = false;
}

// One slider serves the black and the extra inks, and _currentInk decides where its value goes.
// With _currentInk 0, type 4 goes to the model as the black curve; with _currentInk 2, type 3
// becomes the curve of ink 2 in the settings.
void PrinterProfileSettingsView::storeBlackCurve(int type)
{
    if (_currentInk == 0)
        _model->setBlackCurveType(type);
    else
        settings()->setInkCurve(_currentInk, type);
}

void PrinterProfileSettingsView::storeBlackStart(float value)
{
    // The black start is kept as a whole number, so 30.7 is stored as 30. The hue likeness of an
    // extra ink keeps its fraction.
    if (_currentInk == 0)
        _model->setBlackStart(static_cast<int>(value));
    else
        settings()->setHueLikeness(_currentInk, value);
}

// Same routing by _currentInk: the value is the maximum black for ink 0 and the neutral amount for
// the others. Neither is rounded here.
void PrinterProfileSettingsView::storeMaxBlack(float value)
{
    if (_currentInk == 0)
        _model->setMaxBlack(value);
    else
        settings()->setNeutralAmount(_currentInk, value);
}

void PrinterProfileSettingsView::onInkLimitDataChanged(float newValue)
{
    // Limits under 120 are raised before they are stored: a value of 100 is kept as 120.
    settings()->setInkLimit(qMax(120.0f, newValue));
    refreshPreview();
    clearSeparationDefault();
}

void PrinterProfileSettingsView::onBlackWidthDataChanged(float newValue)
{
    settings()->setBlackWidth(static_cast<int>(newValue));
    refreshPreview();
    clearSeparationDefault();
}

void PrinterProfileSettingsView::onBlackStartHueLikenessDataChanged(float newValue)
{
    storeBlackStart(newValue);
    clearSeparationDefault();
}

void PrinterProfileSettingsView::onMaxBlackNeutralAmountDataChanged(float newValue)
{
    storeMaxBlack(newValue);
    clearSeparationDefault();
}

void PrinterProfileSettingsView::onSeparationsRangeDataChanged(float newValue)
{
    // Black takes the types 0 to 7, an extra ink 0 to 4. A value outside the range is not stored,
    // but the curve is still updated from the settings and the default mark still goes. Fractions
    // are cut off, so 3.9 is stored as 3.
    const float highest = _currentInk == 0 ? 7.0f : 4.0f;
    if (newValue >= 0.0f && newValue <= highest)
        storeBlackCurve(static_cast<int>(newValue));
    _model->updateCurve(_currentInk);
    clearSeparationDefault();
}

void PrinterProfileSettingsView::onSmoothnessDataChanged(float newValue)
{
    settings()->setSmoothness(newValue);
    refreshPreview();
    clearAdvancedDefault();
}

// Runs after a manual change of contrast, saturation or gray. Setting the index from code does not
// emit activated, so applyPerceptualPreset is not started and the value just chosen by the user
// survives.
void PrinterProfileSettingsView::markPerceptualCustom()
{
    _perceptualRenderingComboBox->setCurrentIndex(0);
    settings()->setPerceptualType(0);
}

void PrinterProfileSettingsView::onContrastDataChanged(float newValue)
{
    // The slider is centred on 0 and the stored value on 50: slider -20 is stored as 30, slider 40
    // as 90. applyPerceptualPreset subtracts the same 50 on the way back, so both places must
    // change together.
    settings()->setContrast(newValue + 50);
    refreshPreview();
    markPerceptualCustom();
}

void PrinterProfileSettingsView::onSaturationDataChanged(float newValue)
{
    settings()->setSaturation(newValue + 50);
    refreshPreview();
    markPerceptualCustom();
}

void PrinterProfileSettingsView::onNeutralizeGrayDataChanged(float newValue)
{
    // Unlike contrast and saturation, this value has the same scale on the slider and in the
    // settings, so no 50 is added.
    settings()->setNeutralizeGray(newValue);
    refreshPreview();
    markPerceptualCustom();
}

void PrinterProfileSettingsView::on__maxBlackCheckBox_stateChanged(int state)
{
    // stateChanged also fires when code sets the box, so this slot can run without a click, for
    // example from the separation defaults.
    if (!_model)
        return;
    const bool fullBlack = state == Qt::Checked;
    settings()->useMaximumBlack = fullBlack;
    refreshPreview();
    setFullBlackControlsEnabled(!fullBlack);
    // Full black replaces the curve by the no-entry page, and taking the tick away brings back the
    // curve page that was shown before.
    if (fullBlack)
        showNoEntryPage();
    else
        showPreviousCurvePage();
    clearSeparationDefault();
}

void PrinterProfileSettingsView::on__intelligentBlackCheckBox_stateChanged(int state)
{
    if (!_model)
        return;
    // The one check box stands for the black or for the selected extra ink. The preview is
    // refreshed in the black case alone.
    if (_currentInk == 0) {
        settings()->setIntelligentBlack(state != 0);
        refreshPreview();
    } else {
        settings()->setIntelligentInk(_currentInk, state != 0);
    }
    clearSeparationDefault();
}

// Called once a table size or the bit depth was chosen by hand, since the tables then no longer
// follow a preset. Entry 0 and type 0 mean custom. The flag makes later calls return at once until
// a preset is picked again.
void PrinterProfileSettingsView::forceCustomTableType()
{
    if (_customTableType)
        return;
    // While this is up, the slots that test it return at once, so they cannot overwrite the
    // settings during the change.
    _blockSettingsUpdate = true;
    _tableSizeComboBox->setCurrentIndex(0);
    settings()->setTableType(0);
    _customTableType = true;
    _blockSettingsUpdate = false;
}

void PrinterProfileSettingsView::on__aToBTableSizeComboBox_activated(QString text)
{
    settings()->setAToBTableSize(ProfileSettingsEditParts::keyOfName(aToBTableSizeNames(), text));
    forceCustomTableType();
}

void PrinterProfileSettingsView::on__bToATableSizeComboBox_activated(QString text)
{
    settings()->setBToATableSize(ProfileSettingsEditParts::keyOfName(bToATableSizeNames(), text));
    forceCustomTableType();
}

void PrinterProfileSettingsView::on__bitDepthComboBox_activated(int index)
{
    const int depth = index == 1 ? 8 : 16;
    // Choosing the depth already in use changes nothing, and returning here keeps the current
    // preset from turning into custom.
    if (depth == settings()->tableBitDepth())
        return;
    settings()->setTableBitDepth(depth);
    forceCustomTableType();
}

// The type comes from the item's data, not from its row. Row 0 is custom and leaves sizes and
// depth alone; rows 1 and 2 also set both table sizes and the bit depth.
void PrinterProfileSettingsView::on__tableSizeComboBox_activated(int index)
{
    if (index < 0 || _blockSettingsUpdate)
        return;
    settings()->setTableType(_tableSizeComboBox->itemData(index).toInt());
    if (index == 0) {
        _customTableType = true;
        return;
    }
    if (index != 1 && index != 2)
        return;
    // Row 1 gives size code 2 with 16 bits, row 2 gives size code 0 with 8 bits.
    const int sizeCode = index == 1 ? 2 : 0;
    const int depth = index == 1 ? 16 : 8;
    _customTableType = false;
    const QString aToBName = aToBTableSizeNames().value(sizeCode);
    const QString bToAName = bToATableSizeNames().value(sizeCode);
    for (const auto& pair : {std::make_pair(_aToBTableSizeComboBox, aToBName),
                             std::make_pair(_bToATableSizeComboBox, bToAName)}) {
        // The boxes are searched by name because their rows need not follow the size codes.
        // Without a match findText returns -1 and the box keeps its row, while the settings below
        // still get the code.
        const int item = pair.first->findText(pair.second, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            pair.first->setCurrentIndex(item);
    }
    // Reverse of on__bitDepthComboBox_activated: 8 bits is row 1, 16 bits row 0. Setting rows from
    // code does not emit activated, so forceCustomTableType stays out and the preset remains
    // selected.
    _bitDepthComboBox->setCurrentIndex(depth == 8 ? 1 : 0);
    settings()->setAToBTableSize(sizeCode);
    settings()->setBToATableSize(sizeCode);
    settings()->setTableBitDepth(depth);
}

void PrinterProfileSettingsView::applyPerceptualPreset(int index)
{
    // A row holds contrast, saturation and gray on the stored scale. Row 1 stores 90, 90 and 75,
    // and puts the sliders at 40, 40 and 75. The index is not checked here, so the caller must
    // keep it between 0 and 2.
    static const int presets[3][3] = {{50, 50, 50}, {90, 90, 75}, {75, 75, 25}};
    const int* preset = presets[index];
    _contrastTss->setData(preset[0] - 50);
    settings()->setContrast(preset[0]);
    refreshPreview();
    _saturationTss->setData(preset[1] - 50);
    settings()->setSaturation(preset[1]);
    refreshPreview();
    _neutralizeGrayTss->setData(preset[2]);
    settings()->setNeutralizeGray(preset[2]);
    refreshPreview();
}

void PrinterProfileSettingsView::on__perceptualRenderingComboBox_activated(int index)
{
    if (index < 0 || _blockSettingsUpdate)
        return;
    settings()->setPerceptualType(_perceptualRenderingComboBox->itemData(index).toInt());
    // The three rows of the preset table bound this test; a later entry has its type stored and
    // leaves the sliders as they are.
    if (index <= 2)
        applyPerceptualPreset(index);
}

void PrinterProfileSettingsView::on__versionComboBox_activated(QString versionSelected)
{
    const int code = iccVersionFromIndex(ProfileSettingsEditParts::keyOfName(iccVersionNames(), versionSelected));
    // Version 5 is written as an outer version 4 profile with an embedded version 5. For other
    // codes the embedded version is set to -1, which also clears a 5 left by an earlier choice.
    if (code == 5) {
        settings()->setProfileVersion(4);
        settings()->setEmbeddedProfileVersion(5);
    } else {
        settings()->setProfileVersion(code);
        settings()->setEmbeddedProfileVersion(-1);
    }
    clearAdvancedDefault();
}

void PrinterProfileSettingsView::on__chromeAdaptComboBox_currentIndexChanged(int index)
{
    // currentIndexChanged also fires when code changes the box, and with -1 when the box is
    // emptied, so both conditions can occur outside a user's choice.
    if (index < 0 || !_model)
        return;
    settings()->setChromaticAdaptation(_chromeAdaptComboBox->itemData(index).toInt());
    clearAdvancedDefault();
    emit sgUpdateWhitePointValues();
}

void PrinterProfileSettingsView::on__defaultSeparationsCheckBox_stateChanged(int state)
{
    if (state != Qt::Checked || !_model)
        return;
    const int colorSpace = WorkflowModel::getColorSpace();
    if (colorSpace < 0 || colorSpace > 5)
        return;
    OverrideCursor wait(Qt::WaitCursor);
    // Checking the black button makes _currentInk 0 through its slot. That has to happen before
    // the store calls below, or the default curve, start and amount would go to the selected extra
    // ink.
    if (colorSpace == 1)
        _previewButton->setChecked(true);
    else if (colorSpace >= 2)
        _cmyk0Button->setChecked(true);

    // Gives 300 for colour space 0, 400 for 1 and 800 for 5. The floor of 120 therefore has no
    // effect on these values.
    const int inkLimit = (colorSpace + 3) * 100;
    _inkLimitTss->setData(inkLimit);
    settings()->setInkLimit(qMax(120, inkLimit));
    refreshPreview();
    clearSeparationDefault();

    // Both boxes are stored through their stateChanged slots. A box already in the wanted state
    // emits nothing and its setting is not written again.
    _maxBlackCheckBox->setChecked(false);
    _intelligentBlackCheckBox->setChecked(true);

    _blackWidthTss->setData(50);
    settings()->setBlackWidth(50);
    refreshPreview();
    clearSeparationDefault();

    // The slider is set and the value then stored explicitly, the pattern used for the other
    // sliders here too. storeBlackCurve must come before updateCurve, which would otherwise draw
    // the old type.
    _separationRangeTss->setData(4);
    storeBlackCurve(4);
    _model->updateCurve(_currentInk);
    clearSeparationDefault();

    _blackStartHueLikenessTss->setData(30);
    storeBlackStart(30);
    clearSeparationDefault();

    _maxBlackNeutralAmountTss->setData(100);
    storeMaxBlack(100);
    clearSeparationDefault();
    // Raised last: with the flag down, the clear calls above return at once and leave the tick in
    // place. Raised earlier, it would make them untick the box in the middle of the work.
    _separationsAtDefault = true;
}

void PrinterProfileSettingsView::on__defaultAdvancedCheckBox_stateChanged(int state)
{
    if (state != Qt::Checked || !_model)
        return;
    _smoothnessTss->setData(50);
    settings()->setSmoothness(50);
    refreshPreview();
    clearAdvancedDefault();
    settings()->setChromaticAdaptation(0);
    // A change of row runs on__chromeAdaptComboBox_currentIndexChanged, which stores the item's
    // value, calls clearAdvancedDefault and announces new white point values. The flag must still
    // be down at that point.
    _chromeAdaptComboBox->setCurrentIndex(0);
    settings()->setProfileVersion(4);
    settings()->setEmbeddedProfileVersion(-1);
    // Selecting the row does not emit activated, so the version slot does not run and both version
    // numbers are stored by hand above.
    _versionComboBox->setCurrentIndex(1);
    _advancedAtDefault = true;
}

void PrinterProfileSettingsView::on__separationSettingsButton_clicked(bool checked)
{
    _separationSettingsWidget->setVisible(checked);
}

void PrinterProfileSettingsView::on__perceptualRenderingButton_clicked(bool checked)
{
    _perceptualRenderingWidget->setVisible(checked);
    // Remembers the open or closed state, as the two slots below do for their sections.
    // storePreviewImageChoice reads these states back when it sets the section headers.
    WorkflowSettings::instance()->setPerceptualNodeExpanded(checked);
}

void PrinterProfileSettingsView::on__tablesButton_clicked(bool checked)
{
    _tablesWidget->setVisible(checked);
    WorkflowSettings::instance()->setTablesNodeExpanded(checked);
}

void PrinterProfileSettingsView::on__advancedSettingsButton_clicked(bool checked)
{
    _advancedSettingsWidget->setVisible(checked);
    WorkflowSettings::instance()->setAdvancedNodeExpanded(checked);
}
