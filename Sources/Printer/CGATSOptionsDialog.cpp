/*
 * Lets the user choose what a CGATS export of one chart contains and keeps the choices in a public
 * record. setupUi connects the slots to the widgets by object name, so a check box slot writes its
 * field even when code changes the tick. The constructor therefore works in a fixed order: chart
 * data first, then the wanted condition and the record, then the density and illuminant lists.
 * Density and minus-paper choices also go straight to the program settings. Target colours
 * computed from a profile are written into the chart itself, not into the record.
 */
#include "CGATSOptionsDialog.h"

#include <CGATSFile.h>
#include <LabColorValue.h>
#include <LightingParametersModel.h>
#include <Logger.h>
#include <MeasuredColorValue.h>
#include <OptionNames.h>
#include <OverrideCursor.h>
#include <PalimorSettings.h>
#include <Patch.h>
#include <TestChartInfo.h>
#include <WorkspaceUtilities.h>

#include <QButtonGroup>
#include <QFileDialog>

namespace {

// A partially checked box counts as ticked too.
bool ticked(int state)
{
    return state != Qt::Unchecked;
}

// Only the yes or no is used; the value found is dropped.
bool hasMeasuredValueWith(const Quvx::Patch& patch, QuvColorSpace colorSpace)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    return CGATSFile::firstMeasuredValueWith(patch, {colorSpace}, measured);
}

// The first space in the list for which the patch has a target gives the name, so the order
// decides if several match. The names count the inks: CMYKPlus2 is four plus two, hence 6Color.
// Without a match the name is empty.
QString inkColorSpaceName(const Quvx::Patch& patch)
{
    static const QList<QPair<QuvColorSpace, const char*>> spaces{
        {kQuvColorSpace_RGB, "RGB"},          {kQuvColorSpace_CMYK, "CMYK"},
        {kQuvColorSpace_CMYKPlus1, "5Color"}, {kQuvColorSpace_CMYKPlus2, "6Color"},
        {kQuvColorSpace_CMYKPlus3, "7Color"}, {kQuvColorSpace_CMYKPlus4, "8Color"}};
    Quvx::ColorValue* value = nullptr;
    for (const auto& space : spaces) {
        if (patch.targetColor(space.first, value))
            return QLatin1String(space.second);
    }
    return QString();
}

}

CGATSOptionsDialog::CGATSOptionsDialog(TestChartInfo* chart, const CGATSOptionsInfo& options, QWidget* parent)
    : QDialog(parent), chart(chart)
{
    setupUi(this);
    connect(_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    this->options = options;
    // Set here whatever version the caller's record holds.
    this->options.cgatsVersion = 2;
    groupRadioButtons();
    // Filling the combo box in offerChartData runs its slot, which overwrites
    // measurementCondition, so the value is put aside first and handed to selectCondition.
    const int condition = this->options.measurementCondition;
    offerChartData();
    selectCondition(condition);
    showRecord();
    fillDensityStandards();
    fillIlluminants();
    // Opens tall enough for every row in the program's style.
    ensurePolished();
    // expandedTo takes the larger value for width and height separately: 400 x 300 with a hint of
    // 350 x 500 becomes 400 x 500. The dialog grows here but never shrinks.
    resize(size().expandedTo(sizeHint()));
}

// Each pair gets its own exclusive group, so that a choice in one pair does not release a button
// in another. The first button is only a starting state; showRecord later checks the one that fits
// the record.
void CGATSOptionsDialog::groupRadioButtons()
{
    const auto group = [this](QRadioButton* first, QRadioButton* second) {
        auto* buttons = new QButtonGroup(this);
        buttons->setExclusive(true);
        buttons->addButton(first);
        buttons->addButton(second);
        first->setChecked(true);
        return buttons;
    };
    scaleGroup = group(_zeroToOneRadioButton, _zeroToHundredRadioButton);
    rangeGroup = group(_380To730RadioButton, _400To700RadioButton);
    separatorGroup = group(_periodRadioButton, _commaRadioButton);
}

// Reads what can be offered from the first patch, which stands for the whole chart. An empty chart
// keeps only the entry for all data sets and skips the rest, since the calls below need a patch.
void CGATSOptionsDialog::offerChartData()
{
    _measurementConditionComboBox->clear();
    _measurementConditionComboBox->addItem(tr("Save all available data sets"));
    if (chart->patchesRef().isEmpty())
        return;
    const Quvx::Patch& first = chart->patchesRef().first();
    _measurementConditionComboBox->addItems(first.mConditionList().toStringList(ILLUM_STRING_LABEL));
    _measurementConditionComboBox->setCurrentIndex(0);
    updateColorSpaceLabel();
    // The record's flag, not the patch, decides here whether ink values count as present. Without
    // them the button that computes them from a profile is shown instead.
    const bool inkValues = options.writeInkColorValues;
    lblColorSpace->setEnabled(inkValues);
    _inkColorsCheckBox->setEnabled(inkValues);
    _inkColorsCheckBox->setChecked(inkValues);
    _generateTargetColorsButton->setVisible(!inkValues);
    enableDataOptions();
}

// Enables what the first patch can serve; the chart must have at least one patch. A spectrum also
// opens XYZ, xyY, Lab and Lch, because these can be computed from it. With only Lab measured, Lab
// and Lch are enabled and Lab is ticked, while XYZ, xyY and the spectral options are disabled.
void CGATSOptionsDialog::enableDataOptions()
{
    const Quvx::Patch& first = chart->patchesRef().first();
    const bool spectrum = hasMeasuredValueWith(first, kQuvColorSpace_Spectral);
    const bool lab = hasMeasuredValueWith(first, kQuvColorSpace_Lab);
    const bool xyz = hasMeasuredValueWith(first, kQuvColorSpace_XYZ);

    _xyzCheckBox->setChecked(false);
    _xyYCheckBox->setChecked(false);
    for (QWidget* widget : {static_cast<QWidget*>(_xyzCheckBox), static_cast<QWidget*>(_xyzLabel),
                            static_cast<QWidget*>(_xyYCheckBox), static_cast<QWidget*>(_xyYLabel)})
        widget->setEnabled(xyz || spectrum);

    for (QWidget* widget : {static_cast<QWidget*>(_LabCheckBox), static_cast<QWidget*>(_LabLabel),
                            static_cast<QWidget*>(_LchCheckBox), static_cast<QWidget*>(_LchLabel)})
        widget->setEnabled(lab || spectrum);
    _LabCheckBox->setChecked(lab || spectrum);
    _LchCheckBox->setChecked(false);

    _spectrumCheckBox->setChecked(spectrum);
    _densityCheckBox->setChecked(false);
    // All of these depend on a measured spectrum, so they are switched together.
    const QList<QWidget*> spectral{_spectrumCheckBox, _spectrumLabel,     _cbCieIlluminants,
                                   _cbCieObservers,   _label_Illuminant,  _label_Observer,
                                   _label_Density,    _densityCheckBox,   _densityStandardsComboBox,
                                   _minusPaperCheckBox, _minusPaperLabel, _label_Range,
                                   _380To730RadioButton, _400To700RadioButton};
    for (QWidget* widget : spectral)
        widget->setEnabled(spectrum);
    _380To730RadioButton->setChecked(true);
    if (!spectrum)
        _cbCieObservers->setCurrentIndex(0);
}

// Needs at least one patch, which both callers check first. The label becomes empty when the patch
// has no target in a listed space.
void CGATSOptionsDialog::updateColorSpaceLabel()
{
    lblColorSpace->setText(inkColorSpaceName(chart->patchesRef().first()));
}

// Picks the entry whose text contains the name of the condition, ignoring case. Condition 1 looks
// for "M1 (D50)"; a condition outside 0 to 2, or one the chart does not offer, falls back to entry
// 0, all data sets.
void CGATSOptionsDialog::selectCondition(int condition)
{
    static const char* const names[] = {"M0 (UV Included)", "M1 (D50)", "M2 (UV Excluded)"};
    int entry = 0;
    if (condition >= 0 && condition <= 2) {
        const QString name = tr(names[condition]);
        for (int i = 0; i < _measurementConditionComboBox->count(); ++i) {
            if (_measurementConditionComboBox->itemText(i).contains(name, Qt::CaseInsensitive)) {
                entry = i;
                break;
            }
        }
    }
    _measurementConditionComboBox->setCurrentIndex(entry);
    // setCurrentIndex emits nothing when the entry is already current, so the slot is called
    // directly to make the record agree with the entry shown.
    on__measurementConditionComboBox_currentIndexChanged(_measurementConditionComboBox->currentText());
}

void CGATSOptionsDialog::showRecord()
{
    // A copy, because setChecked runs slots that write to options while the widgets are being
    // filled.
    const CGATSOptionsInfo record = options;
    _idCheckBox->setChecked(record.writeSampleID);
    _nameCheckBox->setChecked(record.writeSampleName);
    _xyzCheckBox->setChecked(record.writeXYZ);
    _xyYCheckBox->setChecked(record.writexyY);
    _inkColorsCheckBox->setChecked(record.writeInkColorValues);
    _LabCheckBox->setChecked(record.writeLab);
    _LchCheckBox->setChecked(record.writeLch);
    _spectrumCheckBox->setChecked(record.writeSpectrum);
    _densityCheckBox->setChecked(record.writeDensity);
    _minusPaperCheckBox->setChecked(record.writeMinusPaper);
    // This box and the radio buttons below report through activated and clicked, which code
    // changes do not emit, so setting them leaves the record alone.
    _sampleNameComboBox->setCurrentIndex(record.writeSampleNameLocationCode ? 1 : 0);
    (record.use0_1Scale ? _zeroToOneRadioButton : _zeroToHundredRadioButton)->setChecked(true);
    (record.use380_730Range ? _380To730RadioButton : _400To700RadioButton)->setChecked(true);
    (record.usePeriodSeparator ? _periodRadioButton : _commaRadioButton)->setChecked(true);
}

// Lists the density names with their keys as item data and shows the stored one. A stored name
// that is not in the table selects the first entry. Selecting by code does not emit activated, so
// the setting is not written back.
void CGATSOptionsDialog::fillDensityStandards()
{
    const OptionNameTable names = densityStatusNames();
    const QString stored = PalimorSettings::instance()->selectedDensityType();
    _densityStandardsComboBox->clear();
    int selected = 0;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // The count before adding is the index this entry is about to get: with two entries
        // present, the third gets index 2.
        if (it.value() == stored)
            selected = _densityStandardsComboBox->count();
        _densityStandardsComboBox->addItem(it.value(), it.key());
    }
    _densityStandardsComboBox->setCurrentIndex(selected);
}

// The record's illuminant changes only when the user picks an entry.
void CGATSOptionsDialog::fillIlluminants()
{
    // The map key travels as item data, so the slot can read the illuminant without relying on the
    // row number.
    const ViewingIlluminantMap* illuminants = LightingParametersModel::viewingIlluminants();
    _cbCieIlluminants->clear();
    for (auto it = illuminants->cbegin(); it != illuminants->cend(); ++it)
        _cbCieIlluminants->addItem(it.value().name(), it.key());
    _cbCieIlluminants->setCurrentIndex(0);
}

// Turns the entry's text back into the number that selectCondition understands. Text that names
// none of M0, M1 and M2 gives -1, which selectCondition shows as the first entry.
void CGATSOptionsDialog::on__measurementConditionComboBox_currentIndexChanged(const QString& text)
{
    if (text.contains(QLatin1String("M0"), Qt::CaseInsensitive))
        options.measurementCondition = 0;
    else if (text.contains(QLatin1String("M1"), Qt::CaseInsensitive))
        options.measurementCondition = 1;
    else if (text.contains(QLatin1String("M2"), Qt::CaseInsensitive))
        options.measurementCondition = 2;
    else
        options.measurementCondition = -1;
}

// The stateChanged slots below run on every change of a tick, by the user or by setChecked, and
// each keeps its own field in step.
void CGATSOptionsDialog::on__idCheckBox_stateChanged(int state) { options.writeSampleID = ticked(state); }
void CGATSOptionsDialog::on__nameCheckBox_stateChanged(int state) { options.writeSampleName = ticked(state); }
void CGATSOptionsDialog::on__sampleNameComboBox_activated(int index) { options.writeSampleNameLocationCode = index != 0; }
void CGATSOptionsDialog::on__xyzCheckBox_stateChanged(int state) { options.writeXYZ = ticked(state); }
void CGATSOptionsDialog::on__xyYCheckBox_stateChanged(int state) { options.writexyY = ticked(state); }
void CGATSOptionsDialog::on__inkColorsCheckBox_stateChanged(int state) { options.writeInkColorValues = ticked(state); }
void CGATSOptionsDialog::on__LabCheckBox_stateChanged(int state) { options.writeLab = ticked(state); }
void CGATSOptionsDialog::on__LchCheckBox_stateChanged(int state) { options.writeLch = ticked(state); }

// The wavelength range matters only when the spectrum is written, so its two buttons follow this
// tick.
void CGATSOptionsDialog::on__spectrumCheckBox_stateChanged(int state)
{
    options.writeSpectrum = ticked(state);
    _380To730RadioButton->setEnabled(options.writeSpectrum);
    _400To700RadioButton->setEnabled(options.writeSpectrum);
}

// The setting changes at once, also when code changes the tick, and does not wait for the dialog
// to be accepted.
void CGATSOptionsDialog::on__densityCheckBox_stateChanged(int state)
{
    options.writeDensity = ticked(state);
    PalimorSettings::instance()->setIncludeDensity(options.writeDensity);
}

// Stores the shown name, the same text that fillDensityStandards compares with. The choice lives
// in the settings, not in the record.
void CGATSOptionsDialog::on__densityStandardsComboBox_activated(const QString& densitySelected)
{
    PalimorSettings::instance()->setSelectedDensityType(densitySelected);
}

void CGATSOptionsDialog::on__cbCieIlluminants_activated(int index)
{
    options.illuminant = _cbCieIlluminants->itemData(index).toInt();
}

// Entry 1 gives observer 1, and any other index gives 0.
void CGATSOptionsDialog::on__cbCieObservers_activated(int index) { options.observer = index == 1 ? 1 : 0; }

void CGATSOptionsDialog::on__minusPaperCheckBox_stateChanged(int state)
{
    options.writeMinusPaper = ticked(state);
    PalimorSettings::instance()->setMinusPaper(options.writeMinusPaper);
}

// Both buttons of a pair write the same flag, the second one inverted: clicking
// _zeroToHundredRadioButton arrives with checked true and sets use0_1Scale to false.
void CGATSOptionsDialog::on__zeroToOneRadioButton_clicked(bool checked) { options.use0_1Scale = checked; }
void CGATSOptionsDialog::on__zeroToHundredRadioButton_clicked(bool checked) { options.use0_1Scale = !checked; }
void CGATSOptionsDialog::on__380To730RadioButton_clicked(bool checked) { options.use380_730Range = checked; }
void CGATSOptionsDialog::on__400To700RadioButton_clicked(bool checked) { options.use380_730Range = !checked; }
void CGATSOptionsDialog::on__periodRadioButton_clicked(bool checked) { options.usePeriodSeparator = checked; }
void CGATSOptionsDialog::on__commaRadioButton_clicked(bool checked) { options.usePeriodSeparator = !checked; }

void CGATSOptionsDialog::on__generateTargetColorsButton_clicked()
{
    // A cancelled file dialog returns an empty path, and the chart stays as it is.
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Profile"), WorkspaceUtilities::iccProfileFolder(false),
                                                      tr("Profiles (*.icc *.icm)"));
    if (!path.isEmpty())
        generateTargetColors(path);
}

// Converts patch by patch and stops at the first failure with false. Patches before the failing
// one already have their new target by then, while the chart's colour space is still the old one.
bool CGATSOptionsDialog::generateTargetColors(const QString& profilePath)
{
    OverrideCursor wait(Qt::WaitCursor);
    const int colorSpace = Quvx::ColorValue::getProfileColorSpace(profilePath);
    if (colorSpace == -1) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CGATSOptionsDialog::extractImageColors(): colorspace is undefined."));
        return false;
    }
    for (Quvx::Patch& patch : chart->patchesRef()) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::LabColorValue lab;
        Quvx::ColorValue* device = nullptr;
        // The order matters: the measurement must be found before it is dereferenced, and the Lab
        // value must be filled before it goes through the profile. The first step that fails skips
        // the others.
        if (!CGATSFile::firstMeasuredValueWith(patch, Quvx::ColorValue::printMeasurementColorSpaces(), measured)
            || !measured->convertToDefaultLab(lab) || !lab.convertWithProfile(profilePath, device)) {
            Logger::mainLog()->error(
                LOG_LOCATION, QStringLiteral("Failed to convert LAB values to profile color space. Profiler[ %1 ]").arg(profilePath));
            return false;
        }
        patch.setTargetColor(device);
    }
    // Ink values can now be exported, but the box is only enabled; ticking it is left to the user.
    _inkColorsCheckBox->setEnabled(true);
    if (!chart->patchesRef().isEmpty())
        updateColorSpaceLabel();
    // Reached only after every patch was converted, so the chart does not take the new space after
    // a failure.
    chart->colorSpace = colorSpace;
    return true;
}
