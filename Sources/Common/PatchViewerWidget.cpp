/*
 * Shows one patch in folding panels: its target colour, its values measured under M0, M1 and M2,
 * its densities, a spectral plot and a chromaticity mark. showPatch first works out what the patch
 * holds, then shows or hides panels, then fills the labels, so later steps rely on the flags and
 * condition list set by earlier ones. The slots of the choice boxes change an illuminant,
 * observer, notation or density standard and run showMeasuredValues again on the patch kept.
 * Values are calculated from a spectrum where there is one, and otherwise taken from stored Lab or
 * XYZ.
 */
#include "PatchViewerWidget.h"

#include "ByFirstColorSpace.h"
#include "CGATSFile.h"
#include "ChromaticityWidget.h"
#include "DensityColorValue.h"
#include "LabColorValue.h"
#include "LchColorValue.h"
#include "LightingParametersModel.h"
#include "MeasuredColorValue.h"
#include "OptionNames.h"
#include "PalimorSettings.h"
#include "SpectralColorValue.h"
#include "SpectralCurvePlot.h"
#include "TestChartInfo.h"
#include "Utilities.h"
#include "WorkflowModel.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace PatchViewerDetail {

// The position in this array is the condition number used throughout: it picks the labels in
// conditionLabels, the entry in the local has arrays and the curve name, so the order must stay
// M0, M1, M2.
const eIlluminationMode Conditions[] = {ILLUMINATION_M0, ILLUMINATION_M1, ILLUMINATION_M2};

// The width is a minimum, filled with spaces on the left: 3.14159 with 1 decimal and width 5 gives
// two spaces and then 3.1. Longer numbers are not cut.
QString number(double value, int decimals, int width = 0)
{
    return QStringLiteral("%1").arg(value, width, 'f', decimals, QLatin1Char(' '));
}

QString sampleSwatchStyle(const QColor& colour)
{
    return QStringLiteral("background-color: rgb( %1, %2, %3 );").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// A null measurement counts as holding nothing, so callers can pass on what they found without a
// check. On success the value refers to the colour in the space asked for.
bool holds(const Quvx::MeasuredColorValue* measured, QuvColorSpace colorSpace, Quvx::ColorValue*& value)
{
    return measured && measured->color().colorValue(colorSpace, value);
}

// Looks the name up backwards, from value to key. An unknown name, such as one left in the
// settings, falls back to 0.
int densityIndexOfName(const QString& name)
{
    const OptionNameTable& names = densityStatusNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return 0;
}

}

PatchViewerWidget::PatchViewerWidget(LightingParametersModel* lightingModel, int plotMode)
    : QWidget(nullptr)
    , lightingModel(lightingModel)
{
    // Creates the child widgets, so it has to come before every line that touches one.
    setupUi(this);
    // Has to be known before fillDensityStandards runs, which selects this entry.
    m_densityIndex = PatchViewerDetail::densityIndexOfName(PalimorSettings::instance()->selectedDensityType());
    setObjectName(QStringLiteral("_patchViewerWidget"));
    _chromaticityWidget->hideLuminanceAndWhitePoint();
    _chromaticityWidget->hideSwitchButtonsAndLuminance();
    _cbCieIlluminants->clear();
    if (const ViewingIlluminantMap* illuminants = LightingParametersModel::viewingIlluminants()) {
        // The map key travels with each entry as its item data; the slot and the reset in
        // showMeasuredValues read the illuminant back from there, not from the row number.
        for (auto it = illuminants->cbegin(); it != illuminants->cend(); ++it)
            _cbCieIlluminants->addItem(it.value().name(), int(it.key()));
    }
    _spectralCurvePlot->initPlot(plotMode, true);
    fillDensityStandards();
}

PatchViewerWidget::~PatchViewerWidget() = default;

void PatchViewerWidget::fillDensityStandards()
{
    _cbDensityStandards->clear();
    const OptionNameTable& names = densityStatusNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        _cbDensityStandards->addItem(it.value());
    // The index is a key of the name table but is used here as a row, which works as long as the
    // keys count up from 0 without gaps.
    _cbDensityStandards->setCurrentIndex(m_densityIndex);
}

// Keeps its own copy of the patch, because the slots refill the labels from it later. The order of
// the calls matters: flags, then panels and the condition list, then values.
void PatchViewerWidget::showPatch(const Quvx::Patch& shown)
{
    patch = shown;
    updateAvailability();
    updatePanels();
    showTargetValues();
    TestChartInfo* chart = lightingModel ? lightingModel->testChartInfo() : nullptr;
    // The paper patch is looked up before the measured values are shown, since the density labels
    // subtract it.
    const bool paperFound = chart && Utilities::getInstance()->findWhitePatch(paperPatch, chart->patchesRef());
    // Drops the paper of an earlier chart, so that its density is not subtracted from this patch.
    if (!paperFound)
        paperPatch = Quvx::Patch();
    _checkBoxMinusPaper->setEnabled(paperFound);
    showMeasuredValues();
    const Quvx::PatchLocation& location = patch.location;
    const QString id = location.sampleId < 0 ? tr("N/A") : QStringLiteral("%1").arg(location.sampleId, 0, 10);
    const QString name = location.sampleName.isEmpty() ? tr("N/A") : location.sampleName;
    // Both texts are put in with one call, so a sample name that itself contains %1 or %2 is shown
    // as it is.
    _sampleLabel->setText(tr("ID: %1    Name: %2").arg(id, name));
    // Rows and columns are stored from 0 and shown from 1; the page is shown as stored. Row 0,
    // column 4 reads as row 1, column 5.
    _locationLabel->setText(tr("Row: %1    Column: %2    Page:%3")
                                .arg(location.row + 1, 0, 10)
                                .arg(location.column + 1, 0, 10)
                                .arg(location.page, 0, 10));
    updateSpectralPlot();
}

// True only with a usable pointer: the lookup must succeed and yield something other than null. On
// failure the pointer may still be null, so callers check the result first.
bool PatchViewerWidget::measuredValue(eIlluminationMode condition, Quvx::MeasuredColorValue*& measured) const
{
    measured = nullptr;
    return patch.measuredColor(condition, measured) && measured;
}

// Sets the flags that the other methods go by, and has to run again for each new patch before any
// of them.
void PatchViewerWidget::updateAvailability()
{
    Quvx::ColorValue* target = nullptr;
    const int channels = patch.targetColor(target) ? target->coordinates().size() : 0;
    // The limits of 3 and 8 channels also protect showTargetValues, which uses the channel count
    // less 3 as an index into six button texts and has eight pairs of labels.
    showTarget = WorkflowModel::getWorkflowType() != int(eWorkflowType::MeasureChart) && channels >= 3 && channels <= 8;
    Quvx::MeasuredColorValue* found = nullptr;
    // A spectrum is enough for reflectance, density, Lab and XYZ alike, since the others are
    // calculated from it. Without one, Lab and XYZ each depend on a stored value and density is
    // not offered.
    const bool spectral = findMeasuredColorValueInSpaces(patch, Quvx::singleColorSpaceList(kQuvColorSpace_Spectral), found);
    showReflectance = spectral;
    showDensity = spectral;
    showLab = spectral || findMeasuredColorValueInSpaces(patch, Quvx::singleColorSpaceList(kQuvColorSpace_Lab), found);
    showXYZ = spectral || findMeasuredColorValueInSpaces(patch, Quvx::singleColorSpaceList(kQuvColorSpace_XYZ), found);
    hasM0 = measuredValue(ILLUMINATION_M0, found);
    hasM1 = measuredValue(ILLUMINATION_M1, found);
    hasM2 = measuredValue(ILLUMINATION_M2, found);
    showSampleVisualization = hasM0 || hasM1 || hasM2;
}

// Touches a panel only when its flag differs from the last patch, so a panel the user has folded
// stays folded while similar patches are stepped through.
void PatchViewerWidget::updatePanels()
{
    struct Panel
    {
        int flag;
        QPushButton* button;
        QList<QWidget*> widgets;
    };
    // The order here must match the flags array at the end of the method, because both are
    // compared by position through lastPanelFlags.
    const Panel panels[] = {
        {showTarget, _targetButton, {_targetWidget, _lineTarget}},
        {showSampleVisualization, _sampleVisualizationButton, {_sampleVisualizationWidget, _lineSampleVisualization}},
        {showReflectance, _reflectanceButton, {_spectralWidget, _lineReflectance}},
        {showLab, _cieLabButton, {_cieLabWidget, _cbLabLch, _lineLab}},
        {showXYZ, _cieXYZButton, {_cieXYZWidget, _cbXYZxyY, _lineXYZ}},
        {showDensity, _densityButton, {_densityWidget, _lineDensity}},
    };
    for (int i = 0; i < 6; ++i) {
        const Panel& panel = panels[i];
        if (panel.flag == lastPanelFlags[i])
            continue;
        panel.button->setVisible(panel.flag);
        // Setting the check mark in code does not emit clicked, so the folding slots don't run and
        // the widgets are shown or hidden directly below.
        panel.button->setChecked(panel.flag);
        for (QWidget* widget : panel.widgets)
            widget->setVisible(panel.flag);
    }
    // Rebuilt for each patch in the order M0, M1, M2. Its first entry is the condition marked in
    // the chromaticity diagram: a patch with M1 and M2 uses M1.
    conditions.clear();
    const int has[] = {hasM0, hasM1, hasM2};
    for (int c = 0; c < 3; ++c) {
        if (has[c])
            conditions.append(PatchViewerDetail::Conditions[c]);
        for (QWidget* column : conditionLabels(c).columns)
            column->setVisible(has[c]);
    }
    // A preliminary state; showMeasuredValues decides again once it knows whether a spectrum could
    // really be converted.
    _cbCieIlluminants->setEnabled(showReflectance);
    _cbCieObservers->setEnabled(showReflectance);
    const int flags[] = {showTarget, showSampleVisualization, showReflectance, showLab, showXYZ, showDensity};
    std::copy(std::begin(flags), std::end(flags), lastPanelFlags);
}

// Gathers the labels of one condition so that the fill methods need no case of their own per
// condition. The lists follow the member order of ConditionLabels, and in the density lists
// position 0 is the visual value, followed by red, green and blue. Any number other than 0 or 1
// gives the M2 set.
PatchViewerWidget::ConditionLabels PatchViewerWidget::conditionLabels(int condition) const
{
    switch (condition) {
    case 0:
        return {{_widgetLabM0, _widgetXxzM0, _widgetVisualSampleM0, _widgetDensityM0},
                {_labelM0L, _labelM0a, _labelM0b},
                {_labelM0L_val, _labelM0a_val, _labelM0b_val},
                _visualLabelM0,
                {_labelM0VISUAL, _labelM0RED, _labelM0GREEN, _labelM0BLUE},
                {_labelM0VISUAL_val, _labelM0RED_val, _labelM0GREEN_val, _labelM0BLUE_val},
                {_labelM0X, _labelM0Y, _labelM0Z},
                {_labelM0X_val, _labelM0Y_val, _labelM0Z_val}};
    case 1:
        return {{_widgetLabM1, _widgetXxzM1, _widgetVisualSampleM1, _widgetDensityM1},
                {_labelM1L, _labelM1a, _labelM1b},
                {_labelM1L_val, _labelM1a_val, _labelM1b_val},
                _visualLabelM1,
                {_labelM1VISUAL, _labelM1RED, _labelM1GREEN, _labelM1BLUE},
                {_labelM1VISUAL_val, _labelM1RED_val, _labelM1GREEN_val, _labelM1BLUE_val},
                {_labelM1X, _labelM1Y, _labelM1Z},
                {_labelM1X_val, _labelM1Y_val, _labelM1Z_val}};
    default:
        return {{_widgetLabM2, _widgetXxzM2, _widgetVisualSampleM2, _widgetDensityM2},
                {_labelM2L, _labelM2a, _labelM2b},
                {_labelM2L_val, _labelM2a_val, _labelM2b_val},
                _visualLabelM2,
                {_labelM2VISUAL, _labelM2RED, _labelM2GREEN, _labelM2BLUE},
                {_labelM2VISUAL_val, _labelM2RED_val, _labelM2GREEN_val, _labelM2BLUE_val},
                {_labelM2X, _labelM2Y, _labelM2Z},
                {_labelM2X_val, _labelM2Y_val, _labelM2Z_val}};
    }
}

void PatchViewerWidget::showTargetValues()
{
    Quvx::ColorValue* target = nullptr;
    // Leaving the old texts is harmless when the flag is off, since updatePanels has hidden the
    // panel.
    if (!showTarget || !patch.targetColor(target))
        return;
    const QColor& colour = target->displayRGB(-1);
    _targetColorLabel->setStyleSheet(
        QStringLiteral("background-color:rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    const QVector<double>& values = target->coordinates();
    const int n = values.size();
    QLabel* names[] = {_label1Color, _label2Color, _label3Color, _label4Color,
                       _label5Color, _label6Color, _label7Color, _label8Color};
    QLabel* valueLabels[] = {_label1Color_val, _label2Color_val, _label3Color_val, _label4Color_val,
                             _label5Color_val, _label6Color_val, _label7Color_val, _label8Color_val};
    const char* const buttonTexts[] = {"RGB", "CMYK", "5 Color", "6 Color", "7 Color", "8 Color"};
    // The flag checked above keeps n between 3 and 8: 3 gives RGB at index 0, 4 gives CMYK and 8
    // gives the last entry.
    _targetButton->setText(tr(buttonTexts[n - 3]));
    // The empty fourth name blanks the label that a four-channel patch would use for K.
    const QStringList firstNames = n == 3 ? QStringList{QStringLiteral("R:"), QStringLiteral("G:"), QStringLiteral("B:"), QString()}
                                          : QStringList{QStringLiteral("C:"), QStringLiteral("M:"), QStringLiteral("Y:"), QStringLiteral("K:")};
    for (int k = 0; k < 4; ++k)
        names[k]->setText(firstNames.at(k));
    TestChartInfo* chart = lightingModel ? lightingModel->testChartInfo() : nullptr;
    const char* const formTexts[] = {"5:", "6:", "7:", "8:"};
    // Channels 5 to 8 take the chart's own ink name, where channel 5 is extra colour 1, and fall
    // back to the bare number. Channels beyond n get an empty text, which removes what the
    // previous patch left there.
    for (int k = 5; k <= 8; ++k) {
        QString text;
        if (k <= n) {
            const QString inkName = chart ? chart->plusNColor(k - 4).name() : QString();
            text = inkName.isEmpty() ? QCoreApplication::translate("PatchViewerWidgetForm", formTexts[k - 5])
                                     : QStringLiteral("%1:").arg(inkName);
        }
        names[k - 1]->setText(text);
    }
    for (int k = 1; k <= 8; ++k)
        valueLabels[k - 1]->setText(k <= n ? PatchViewerDetail::number(values.at(k - 1), 2, 4) : QString());
}

// The box picks the notation, L a b at entry 0 and L c h at entry 1. If the conversion to Lch
// fails, the labels keep their former text. The swatch is coloured from the Lab value in either
// case.
void PatchViewerWidget::fillLabLabels(const ConditionLabels& labels, Quvx::LabColorValue& lab)
{
    using PatchViewerDetail::number;
    if (_cbLabLch->currentIndex() == 0) {
        const QString names[] = {QStringLiteral("L:"), QStringLiteral("a:"), QStringLiteral("b:")};
        const double values[] = {lab.L(), lab.a(), lab.b()};
        for (int i = 0; i < 3; ++i) {
            labels.labNames[i]->setText(names[i]);
            labels.labValues[i]->setText(number(values[i], 2));
        }
    } else if (_cbLabLch->currentIndex() == 1) {
        Quvx::LchColorValue lch;
        if (lab.convertTo(lch)) {
            const QString names[] = {QStringLiteral("L:"), QStringLiteral("c:"), QStringLiteral("h:")};
            const double values[] = {lch.L(), lch.c(), lch.h()};
            for (int i = 0; i < 3; ++i) {
                labels.labNames[i]->setText(names[i]);
                labels.labValues[i]->setText(number(values[i], 2));
            }
        }
    }
    labels.swatch->setStyleSheet(PatchViewerDetail::sampleSwatchStyle(lab.displayRGB(-1)));
}

// Works like the Lab labels, with three decimals: entry 0 shows X, Y, Z and entry 1 shows x, y and
// then the luminance Y.
void PatchViewerWidget::fillXyzLabels(const ConditionLabels& labels, Quvx::XYZColorValue& xyz)
{
    using PatchViewerDetail::number;
    if (_cbXYZxyY->currentIndex() == 0) {
        const QString names[] = {QStringLiteral("X:"), QStringLiteral("Y:"), QStringLiteral("Z:")};
        const double values[] = {xyz.X(), xyz.Y(), xyz.Z()};
        for (int i = 0; i < 3; ++i) {
            labels.xyzNames[i]->setText(names[i]);
            labels.xyzValues[i]->setText(number(values[i], 3));
        }
    } else if (_cbXYZxyY->currentIndex() == 1) {
        Quvx::YxyColorValue yxy;
        if (xyz.convertTo(yxy)) {
            const QString names[] = {QStringLiteral("x:"), QStringLiteral("y:"), QStringLiteral("Y:")};
            const double values[] = {yxy.x(), yxy.y(), yxy.Y()};
            for (int i = 0; i < 3; ++i) {
                labels.xyzNames[i]->setText(names[i]);
                labels.xyzValues[i]->setText(number(values[i], 3));
            }
        }
    }
}

// Unchecking the minus-paper box runs its slot, a complete refresh without
// paper, before this one goes on.
void PatchViewerWidget::fillDensityLabels(const ConditionLabels& labels, eIlluminationMode condition,
                                          const Quvx::SpectralColorValue& spectrum)
{
    using PatchViewerDetail::number;
    const QuvColorSpace standard = QuvColorSpace(densityColorSpaceFromIndex(m_densityIndex));
    // The paper densities start at zero, so with the box unchecked the subtractions below change
    // nothing.
    Quvx::DensityColorValue visualPaper(0, 0, 0, kQuvColorSpace_DensityISOVisual);
    Quvx::DensityColorValue standardPaper(0, 0, 0, standard);
    if (_checkBoxMinusPaper->isChecked()) {
        Utilities* utilities = Utilities::getInstance();
        // Both densities are needed, one for the visual value and one for the chosen standard.
        if (utilities->patchDensity(paperPatch, condition, visualPaper)
            && utilities->patchDensity(paperPatch, condition, standardPaper)) {
            _checkBoxMinusPaper->setEnabled(true);
        } else {
            _checkBoxMinusPaper->setChecked(false);
            _checkBoxMinusPaper->setEnabled(false);
        }
    }
    Quvx::DensityColorValue visual(kQuvColorSpace_DensityISOVisual);
    Quvx::DensityColorValue sample(standard);
    // A spectrum that can't be converted leaves the four density labels as they were.
    if (!spectrum.convertTo(visual) || !spectrum.convertTo(sample))
        return;
    // Entries 0 to 4 show four numbers: the visual density, read from the blue channel, and then
    // red, green and blue as C, M and Y. A visual density of 1.50 on paper of 0.10 shows as 1.40.
    if (m_densityIndex >= 0 && m_densityIndex <= 4) {
        labels.densityNames[0]->setText(tr("Visual:"));
        labels.densityValues[0]->setText(number(visual.blue() - visualPaper.blue(), 2));
        const QString names[] = {QStringLiteral("C:"), QStringLiteral("M:"), QStringLiteral("Y:")};
        const double values[] = {sample.red() - standardPaper.red(), sample.green() - standardPaper.green(),
                                 sample.blue() - standardPaper.blue()};
        for (int i = 0; i < 3; ++i) {
            labels.densityNames[i + 1]->setText(names[i]);
            labels.densityValues[i + 1]->setText(number(values[i], 2));
        }
        return;
    }
    // The remaining standards give one number, also read from the blue channel. The other three
    // label pairs are emptied so that no C, M and Y values stay from a previous choice.
    labels.densityNames[0]->setText(m_densityIndex == 5 ? tr("Type 1:") : tr("Type 2:"));
    labels.densityValues[0]->setText(number(sample.blue() - standardPaper.blue(), 2));
    for (int i = 1; i < 4; ++i) {
        labels.densityNames[i]->setText(QString());
        labels.densityValues[i]->setText(QString());
    }
}

// Takes the best source for each condition: a spectrum, then stored Lab, then stored XYZ. Only a
// spectrum can follow the chosen illuminant and observer or yield densities. The choice is made
// per condition, so M0 may come from a spectrum and M1 from Lab.
void PatchViewerWidget::showMeasuredValues()
{
    const int has[] = {hasM0, hasM1, hasM2};
    bool spectralUsed = false;
    Quvx::LabColorValue lab;
    Quvx::XYZColorValue xyz;
    for (int c = 0; c < 3; ++c) {
        if (!has[c])
            continue;
        const eIlluminationMode condition = PatchViewerDetail::Conditions[c];
        const ConditionLabels labels = conditionLabels(c);
        Quvx::MeasuredColorValue* measured = nullptr;
        if (!measuredValue(condition, measured))
            continue;
        Quvx::ColorValue* value = nullptr;
        Quvx::SpectralColorValue* spectrum = nullptr;
        if (PatchViewerDetail::holds(measured, kQuvColorSpace_Spectral, value) && value->toSpectral(spectrum)) {
            const bool labDone = spectrum->convertTo(lab, QuvIlluminantType(m_illuminant), QuvObserverType(m_observer));
            bool xyzDone = false;
            // XYZ is derived from the Lab value, so it is tried only once that exists. Densities
            // come straight from the spectrum and are filled in even when the Lab conversion
            // fails.
            if (labDone) {
                spectralUsed = true;
                xyzDone = lab.convertTo(xyz);
                fillLabLabels(labels, lab);
            }
            fillDensityLabels(labels, condition, *spectrum);
            if (labDone && xyzDone)
                fillXyzLabels(labels, xyz);
        } else if (PatchViewerDetail::holds(measured, kQuvColorSpace_Lab, value)) {
            Quvx::LabColorValue* stored = nullptr;
            if (value->toLab(stored)) {
                // Works on a copy, so the value held by the patch is not touched. Stored Lab is
                // shown as it is, whatever illuminant is chosen.
                lab = *stored;
                fillLabLabels(labels, lab);
                if (lab.convertTo(xyz))
                    fillXyzLabels(labels, xyz);
            }
        } else if (PatchViewerDetail::holds(measured, kQuvColorSpace_XYZ, value)) {
            // Stored XYZ fills just its own labels; the Lab labels and the swatch are not set from
            // it.
            if (auto* stored = dynamic_cast<Quvx::XYZColorValue*>(value)) {
                xyz = *stored;
                fillXyzLabels(labels, xyz);
            }
        }
    }
    if (spectralUsed) {
        _cbCieIlluminants->setEnabled(true);
        _cbCieObservers->setEnabled(true);
    } else {
        // Stored values can't be recalculated for another light, so both choices go back to their
        // first entry and are locked. Changing the index in code doesn't emit activated, so the
        // two members are set by hand to match the boxes.
        _cbCieIlluminants->setCurrentIndex(0);
        _cbCieObservers->setCurrentIndex(0);
        _cbCieIlluminants->setEnabled(false);
        _cbCieObservers->setEnabled(false);
        m_illuminant = _cbCieIlluminants->itemData(0).toInt();
        m_observer = 0;
    }
    // Comes after the reset above, so that the mark is calculated with the same illuminant and
    // observer as the labels.
    if (!conditions.isEmpty())
        showChromaticity(conditions.first());
}

// Marks the patch's x and y in the diagram, going from Lab through XYZ to xyY. It uses a spectrum
// or stored Lab; a condition with neither returns early and marks nothing.
void PatchViewerWidget::showChromaticity(eIlluminationMode condition)
{
    if (condition != ILLUMINATION_M0 && condition != ILLUMINATION_M1 && condition != ILLUMINATION_M2)
        return;
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!measuredValue(condition, measured))
        return;
    Quvx::LabColorValue lab;
    Quvx::ColorValue* value = nullptr;
    Quvx::SpectralColorValue* spectrum = nullptr;
    Quvx::LabColorValue* stored = nullptr;
    if (PatchViewerDetail::holds(measured, kQuvColorSpace_Spectral, value) && value->toSpectral(spectrum)) {
        if (!spectrum->convertTo(lab, QuvIlluminantType(m_illuminant), QuvObserverType(m_observer)))
            return;
    } else if (PatchViewerDetail::holds(measured, kQuvColorSpace_Lab, value) && value->toLab(stored)) {
        lab = *stored;
    } else {
        return;
    }
    Quvx::XYZColorValue xyz;
    Quvx::YxyColorValue yxy;
    if (lab.convertTo(xyz) && xyz.convertTo(yxy))
        _chromaticityWidget->setMarkedPoint(Qt::black, yxy.x(), yxy.y());
}

void PatchViewerWidget::updateSpectralPlot()
{
    // The axis starts at 1.0 for each patch and is raised below once a curve is added, so a patch
    // without spectra shows an empty plot from 0 to 1.
    _spectralCurvePlot->setYAxisMaximum(1.0);
    _spectralCurvePlot->clearCurves();
    for (int c = 0; c < 3; ++c) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* value = nullptr;
        // Curves are drawn only for spectra with exactly 36 values; a condition with any other
        // number is passed over and the next one is tried.
        if (!measuredValue(PatchViewerDetail::Conditions[c], measured)
            || !PatchViewerDetail::holds(measured, kQuvColorSpace_Spectral, value) || value->coordinates().size() != 36)
            continue;
        // A copy, so that clipping the values for the plot leaves the measurement unchanged.
        QVector<double> values = value->coordinates();
        for (double& v : values) {
            // A reading of -0.02 is drawn as 0, while 1.08 raises the maximum to at least 1.08.
            // The maximum is a member and carries over to later patches, which keeps the curves
            // comparable from one patch to the next.
            v = qMax(0.0, v);
            m_spectralMaximum = qMax(m_spectralMaximum, v);
        }
        _spectralCurvePlot->setYAxisMaximum(m_spectralMaximum);
        _spectralCurvePlot->addSpectrum(values, QStringLiteral("M%1").arg(c));
    }
    if (!conditions.isEmpty())
        showChromaticity(conditions.first());
}

// The plot is sized by hand to its panel, less 40 in width, so each change of the panel's size or
// of the folding has to call this.
void PatchViewerWidget::fitPlot()
{
    _spectralCurvePlot->resize(_spectralWidget->width() - 40, _spectralWidget->height());
}

void PatchViewerWidget::resizeEvent(QResizeEvent* event)
{
    // The base class goes first; the diagram and the plot are then drawn for the new size.
    QWidget::resizeEvent(event);
    _chromaticityWidget->redraw();
    fitPlot();
}

// Sizes may not be settled while the widget is hidden, so the diagram and plot are fitted again
// when it appears.
void PatchViewerWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _chromaticityWidget->redraw();
    fitPlot();
}

// The name is stored in the settings, from which the constructor picks the same standard next
// time. Only the measured values depend on it, so the plot and target are left alone.
void PatchViewerWidget::on__cbDensityStandards_activated(QString densitySelected)
{
    m_densityIndex = PatchViewerDetail::densityIndexOfName(densitySelected);
    PalimorSettings::instance()->setSelectedDensityType(densitySelected);
    showMeasuredValues();
}

void PatchViewerWidget::on__cbCieIlluminants_activated(int index)
{
    m_illuminant = _cbCieIlluminants->itemData(index).toInt();
    showMeasuredValues();
}

// Just two observers are offered: row 1 gives 1, and any other row, including -1 for none, gives
// 0.
void PatchViewerWidget::on__cbCieObservers_activated(int index)
{
    m_observer = index == 1 ? 1 : 0;
    showMeasuredValues();
}

void PatchViewerWidget::on__cbLabLch_activated(int)
{
    showMeasuredValues();
}

void PatchViewerWidget::on__cbXYZxyY_activated(int)
{
    showMeasuredValues();
}

void PatchViewerWidget::on__checkBoxMinusPaper_stateChanged(int state)
{
    showMeasuredValues();
    // A check box reports 0 for unchecked and 2 for checked, hence the comparison with 0.
    PalimorSettings::instance()->setMinusPaper(state != 0);
}

// The folding slots act on a user's click and get the button's new state, so checked means
// unfolded. lastPanelFlags is not changed, which is why updatePanels leaves the user's choice
// alone.
void PatchViewerWidget::on__targetButton_clicked(bool checked)
{
    _targetWidget->setVisible(checked);
    _lineTarget->setVisible(checked);
}

void PatchViewerWidget::on__reflectanceButton_clicked(bool checked)
{
    _spectralWidget->setVisible(checked);
    // Folding a panel changes the room left for the others, so the plot is fitted again here and
    // in the slots below.
    fitPlot();
}

void PatchViewerWidget::on__cieLabButton_clicked(bool checked)
{
    _cieLabWidget->setVisible(checked);
    fitPlot();
}

void PatchViewerWidget::on__cieXYZButton_clicked(bool checked)
{
    // The diagram belongs with the XYZ values, so it is redrawn before they are unfolded.
    _chromaticityWidget->redraw();
    _cieXYZWidget->setVisible(checked);
    fitPlot();
}

void PatchViewerWidget::on__sampleVisualizationButton_clicked(bool checked)
{
    _sampleVisualizationWidget->setVisible(checked);
    fitPlot();
}

void PatchViewerWidget::on__densityButton_clicked(bool checked)
{
    _densityWidget->setVisible(checked);
    fitPlot();
}
