// Construction, page events and the refresh of the display settings page.
#include "DisplayProfileOptionsView.h"

#include "ArdleStyleSliderWidget.h"
#include "AssetsModel.h"
#include "ChromaticityWidget.h"
#include "ConfirmationMessage.h"
#include "Customization.h"
#include "DeviceDisplayMeasurementBase.h"
#include "DeviceSettings.h"
#include "DisplayOptionTables.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "Logger.h"
#include "PrintingNames.h"
#include "RGBPrimariesWidget.h"
#include "Utilities.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>

namespace DisplayOptionsViewParts {

// The confirmation waits this long after the page is shown.
constexpr int confirmationDelayMs = 350;

}

// The order of setup matters. The widgets must exist before initControls() fills them, and the
// model's signals are connected after that fill, so nothing the model emits during it reaches the
// slots of a half-prepared page. The model and its options record must already be usable here,
// because the start values are read from them.
DisplayProfileOptionsView::DisplayProfileOptionsView(DisplayProfileOptionsModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    m_deviceSettings = DeviceSettings::instance();
    m_ui.setupUi(this);
    setAcceptDrops(true);
    DisplayProfileOptionsInfo* record = m_model->optionsRecord();
    // The reader is set for the whole ChromaticityWidget class, not for one widget. It holds the
    // record pointer rather than the view and reads the record at each call, so it reports the
    // current white point. The list is Y, x, y, hence positions 1 and 2; with fewer than three
    // values isKnown, x and y keep their initial state.
    ChromaticityWidget::setWhitePointReader([record] {
        ChromaticityWidget::WhitePointSetting setting;
        setting.isNative = record->isNativeWhitePoint();
        const QList<double> values = record->whitePointValues();
        if (values.size() >= 3) {
            setting.isKnown = true;
            setting.x = values.at(1);
            setting.y = values.at(2);
        }
        return setting;
    });
    initControls();
    connectModelSignals();
    setObjectName(QStringLiteral("_displayProfileOptionsView"));
    m_lastScreen = nullptr;
    m_settingsTitle = QStringLiteral("Default Display Settings");
    m_luminanceTypeBeforeMeasure = m_model->luminanceType();
    m_whiteTypeBeforeMeasure = m_model->whitePointType();
    m_ui.primariesWidget->setVisible(Customization::getInstance()->isHardwareCalibrationDisplay());
    m_ui.luminanceWarningWidget->hide();

    m_blackLuminanceDelegate.saveAllowed = false;
    m_blackLuminanceDelegate.patchColor = QStringLiteral("rgb(0, 0, 0)");
    m_blackLuminanceDelegate.patchButtonText = tr("Black Patch...");
    m_blackLuminanceDelegate.instructionText =
        tr("Click the Black Patch button and drag the black patch window to the target display. Mount the device in "
           "the center of the black patch window and click the Measure button.");
    // Each of the three delegates reports through the same signal but to its own slot, which is
    // how a kept reading ends up as black luminance, white point or white luminance.
    connect(&m_blackLuminanceDelegate, &DisplayPatchMeasureDelegate::sgKeepMeasurement, this,
            &DisplayProfileOptionsView::onKeepMeasuredBlackLuminance);
    m_whitePatchDelegate.instructionText =
        tr("Click the White Patch button and drag the white patch window to the target display. Mount the device in "
           "the center of the white patch window and click the Measure button.");
    connect(&m_whitePatchDelegate, &DisplayPatchMeasureDelegate::sgKeepMeasurement, this,
            &DisplayProfileOptionsView::onKeepWhitePointMeasurement);
    connect(&m_whiteLuminanceDelegate, &DisplayPatchMeasureDelegate::sgKeepMeasurement, this,
            &DisplayProfileOptionsView::onKeepWhiteLuminanceMeasurement);
    connect(this, &DisplayProfileOptionsView::sgMoveMainFrame, this, &DisplayProfileOptionsView::onMoveMainFrame);
}

// The class-wide reader is cleared first because its lambda would otherwise go on reading a record
// this page no longer vouches for. The delegates are members and are destroyed after this body has
// run, so their signals are cut here to keep a late reading from reaching the slots of a view that
// is being taken apart.
DisplayProfileOptionsView::~DisplayProfileOptionsView()
{
    ChromaticityWidget::setWhitePointReader(nullptr);
    dropDeviceWidget();
    delete m_measurementsConfirmation;
    for (DisplayPatchMeasureDelegate* delegate : std::initializer_list<DisplayPatchMeasureDelegate*>{
             &m_whiteLuminanceDelegate, &m_whitePatchDelegate, &m_blackLuminanceDelegate})
        disconnect(delegate, &DisplayPatchMeasureDelegate::sgKeepMeasurement, this, nullptr);
}

// Asked anew at each call and not cached, so code that runs during a workflow change sees whatever
// WorkflowModel holds at that moment.
eWorkflowType DisplayProfileOptionsView::workflowType() const
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

// Matches the text exactly and returns the value of the first entry that has it. Since -1 means
// that nothing matched, no entry may use -1 as its value.
int DisplayProfileOptionsView::entryValue(const ChoiceEntries& entries, const QString& text)
{
    for (const auto& entry : entries) {
        if (entry.second == text)
            return entry.first;
    }
    return -1;
}

// The reverse of entryValue(): the first entry with the value gives the text, and an unknown value
// gives an empty string, which callers have to tell apart from a real entry.
QString DisplayProfileOptionsView::entryText(const ChoiceEntries& entries, int value)
{
    for (const auto& entry : entries) {
        if (entry.first == value)
            return entry.second;
    }
    return QString();
}

// The display profile step depends on the measurement step, so both lose their green mark together
// once the measured data has been reset in the model.
void DisplayProfileOptionsView::invalidateMeasurements(const QString& logLine)
{
    Logger::displayInfo(logLine);
    m_model->resetDisplayMeasurementInfo();
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, false);
    emit sgWorkflowStepSetGreen(eWorkflowStep::IccDisplayProfile, false);
}

// Rule checks raise the program's exception; the page shows its text.
void DisplayProfileOptionsView::showRuleFailure(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(), Customization::getInstance()->applicationName(), text,
                          QMessageBox::Ok);
}

// Brings the controls to their start state from the model, once, while the page is built. Ranges
// go in before values, so a slider already has its limits when setData() is called. What depends
// on the current workflow or on later changes of the record is set again by onUpdateView().
void DisplayProfileOptionsView::initControls()
{
    const eWorkflowType type = workflowType();
    fillWhitePointComboBox(type);
    // The limits are in kelvin, the unit the model takes for a white point temperature.
    m_ui.colorTempSliderAsl->setLowerLimit(5000);
    m_ui.colorTempSliderAsl->setUpperLimit(9300);
    for (ArdleStyleSliderWidget* slider : {m_ui.xAsl, m_ui.yAsl}) {
        slider->setNumDecimal(3);
        slider->setLowerLimit(0.0f);
        slider->setUpperLimit(1.0f);
    }
    for (ArdleStyleSliderWidget* slider : {m_ui.uAsl, m_ui.vAsl}) {
        slider->setNumDecimal(3);
        slider->setLowerLimit(0.0f);
        slider->setUpperLimit(0.6f);
    }
    const QList<double> white = m_model->whitePointValues();
    if (white.size() >= 3) {
        m_ui.xAsl->setData(static_cast<float>(white.at(1)));
        m_ui.yAsl->setData(static_cast<float>(white.at(2)));
        double u = 0.0;
        double v = 0.0;
        // The u', v' sliders show the same white point as the x, y sliders in other coordinates.
        // For x 0.3127 and y 0.3290, u' is 4x / (-2x + 12y + 3), about 0.198, and v' is 9y over
        // the same divisor, about 0.468. When the conversion reports failure, the two sliders are
        // left as they are.
        if (RGBPrimariesWidget::xyToUVPrime(u, v, white.at(1), white.at(2))) {
            m_ui.uAsl->setData(static_cast<float>(u));
            m_ui.vAsl->setData(static_cast<float>(v));
        }
    }
    fillLuminanceComboBox(false);
    m_ui.luminanceStackedWidget->hide();
    m_ui.luminanceSliderAsl->setLowerLimit(40);
    m_ui.luminanceSliderAsl->setUpperLimit(static_cast<float>(Customization::getInstance()->luminanceLimit()));
    m_ui.luminanceSliderAsl->setData(static_cast<float>(m_model->luminance()));
    fillContrastRatioComboBox();
    m_ui.contrastRatioAsl->setLowerLimit(10);
    m_ui.contrastRatioAsl->setUpperLimit(1000);
    // A plain start value, not read from the model; onUpdateView() replaces it with the record's
    // ratio when the contrast type is the custom one.
    m_ui.contrastRatioAsl->setData(200);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_ui.whitePointStackedWidget, m_ui.luminanceStackedWidget,
                                                           m_ui.deviceStatusForLuminance, m_ui.deviceStatusForWhitePoint})
        widget->hide();
    // Taking the luminance from the white point needs a measured white point, so the choice starts
    // disabled. onUpdateView() enables it once the white point type is one of the two measured
    // ones.
    m_ui.sameAsWhiteWidget->setEnabled(false);
    fillMeasurementFiles();
    fillGammaComboBox();
    m_ui.gammaAsl->setLowerLimit(1.0f);
    m_ui.gammaAsl->setUpperLimit(3.0f);
    m_ui.gammaAsl->setNumDecimal(2);
    m_ui.lblDisplayProfileOptionsIcon->setPixmap(
        QPixmap(Customization::getInstance()->workflowButtonResourcePrefix() + QStringLiteral("Display-Profiling-Opt-75x75.png")));
    Customization* edition = Customization::getInstance();
    const QSettings settings(edition->organizationName(), edition->applicationName());
    // A missing key counts as false, so the message shows until the setting has been stored as
    // true.
    m_ui.warmupMessageWidget->setVisible(!settings.value(QStringLiteral("HideWarmupMessage"), false).toBool());
}

// Model and page live in the same thread, so with Qt's default connection type these slots run
// inside the model's emit: the page has been refreshed by the time the emitting model method goes
// on.
void DisplayProfileOptionsView::connectModelSignals()
{
    connect(m_model, &DisplayProfileOptionsModel::sgWorkflowChanged, this, &DisplayProfileOptionsView::onWorkflowChanged);
    connect(m_model, &DisplayProfileOptionsModel::sgUpdateView, this, &DisplayProfileOptionsView::onUpdateView);
    connect(m_model, &DisplayProfileOptionsModel::sgUpdateWhitePoints, this,
            &DisplayProfileOptionsView::onUpdateWhitePoints);
    connect(m_model, &DisplayProfileOptionsModel::sgUpdateAmbientFilenames, this,
            &DisplayProfileOptionsView::onUpdateAmbientFilenames);
    connect(m_model, &DisplayProfileOptionsModel::sgWhitePointMeasured, this,
            &DisplayProfileOptionsView::onWhitePointMeasured);
    connect(m_model, &DisplayProfileOptionsModel::sgLuminanceMeasured, this,
            &DisplayProfileOptionsView::onLuminanceMeasured);
    connect(m_model, &DisplayProfileOptionsModel::sgUpdateLuminanceComboBox, this,
            &DisplayProfileOptionsView::onUpdateLuminanceComboBox);
    connect(m_ui.chromaticityWidget, &ChromaticityWidget::sgShoeSoleViewChanged, this,
            &DisplayProfileOptionsView::onShoeSoleViewChanged);
}

// A QMap is walked in key order, so the names are added by ascending gamma type. The type then
// serves directly as the list index, which needs the keys to run 0, 1, 2 and so on without a gap.
// selectGammaType() searches by name and does not depend on that.
void DisplayProfileOptionsView::fillGammaComboBox()
{
    m_ui.gammaComboBox->clear();
    const QMap<int, QString> names = gammaTypeNames();
    for (const QString& name : names)
        m_ui.gammaComboBox->addItem(name);
    m_ui.gammaComboBox->setCurrentIndex(m_model->gammaType());
}

// Changes the list and the model together. A type without a name, or a name not in the list, gives
// index -1, which clears the selection and leaves the model's gamma type as it was. The test for
// an empty name keeps findText() from matching an entry without text.
void DisplayProfileOptionsView::selectGammaType(int type)
{
    const QString name = gammaTypeNames().value(type);
    const int index = name.isEmpty() ? -1 : m_ui.gammaComboBox->findText(name, Qt::MatchExactly);
    m_ui.gammaComboBox->setCurrentIndex(index);
    if (index >= 0)
        m_model->setGammaType(name);
}

void DisplayProfileOptionsView::showTitle()
{
    switch (workflowType()) {
    case eWorkflowType::DisplayProfileEasy:
        m_ui.displayProfileOptionsTitleLabel->setText(tr("Choose your display's target white point and luminance"));
        break;
    case eWorkflowType::ProjectorProfileEasy:
        m_ui.displayProfileOptionsTitleLabel->setText(tr("Choose your projector's target white point"));
        break;
    default:
        m_ui.displayProfileOptionsTitleLabel->setText(m_model->optionsRecord()->name());
    }
}

// Carries the record's state to the controls: white point, luminance, contrast, then gamma. While
// a measurement is open, its section shows the device page instead of the stored choice. This is
// not a pure read: the illuminant, gamma type and gamma value are written back to the model on the
// way, so a call can change the record as well as the page.
void DisplayProfileOptionsView::onUpdateView()
{
    // The colour spaces are filled in before setPrimaries() further down hands the widget the
    // model's current one.
    m_ui.primariesWidget->fillColorSpaces();
    // Read again although initControls() has set it, so that a changed limit is in force before
    // the stored luminance is put on the slider below.
    m_ui.luminanceSliderAsl->setUpperLimit(static_cast<float>(Customization::getInstance()->luminanceLimit()));
    onUpdateColorSpaceControls();
    // Back to the idle layout first: no device status, the chromaticity page in front, controls
    // enabled. The measuring branches below then turn on just what an open measurement needs.
    m_ui.deviceStatusForWhitePoint->hide();
    m_ui.deviceStatusForLuminance->hide();
    m_ui.deviceStackedWidget->setCurrentWidget(m_ui.shoeSolePage);
    setControlsDisabled(false);

    if (m_measuringWhite) {
        m_ui.deviceStatusForWhitePoint->show();
        m_ui.deviceStackedWidget->setCurrentWidget(m_ui.devicePage);
        m_ui.sameAsWhiteWidget->hide();
    } else {
        m_ui.sameAsWhiteWidget->show();
        // A workflow opened from its document did not start here: the list
        // was filled for the workflow the page was built in, or not at all.
        const eWorkflowType current = workflowType();
        const bool profiling = current == eWorkflowType::DisplayProfile || current == eWorkflowType::DisplayProfileEasy
            || current == eWorkflowType::ProjectorProfile || current == eWorkflowType::ProjectorProfileEasy;
        // This has to come before the switch, which selects entries in the list. Comparing the
        // types avoids refilling a list that already suits the workflow.
        if (profiling && m_whitePointListType != current)
            fillWhitePointComboBox(current);
        const int type = m_model->whitePointType();
        switch (type) {
        case DisplayProfileOptionsInfo::DaylightTemperature:
            showWhitePointPage(m_ui.colorTempPage);
            m_ui.colorTempSliderAsl->setData(static_cast<float>(m_model->whitePointTemperature()));
            setWhiteXyFromTemperature(m_model->whitePointTemperature());
            setStandardWhiteInComboBox(WhitePointTemperature);
            break;
        case DisplayProfileOptionsInfo::Yxy:
            onSetWhitePointXy(m_model->whitePointValues());
            break;
        case DisplayProfileOptionsInfo::UPrimeVPrime:
            onSetWhitePointuv(m_model->whitePointChromaticity());
            break;
        case DisplayProfileOptionsInfo::Illuminant:
            m_model->setWhitePointIlluminant(static_cast<eCIEIlluminant>(m_model->whitePointIlluminant()));
            onDrawXyPlot();
            m_ui.whitePointStackedWidget->hide();
            // Illuminants 0 to 3 share their numbers with the choices of the list, so 2 selects
            // choice 2. A higher one has no choice of its own: 5 is passed on as -1.
            setStandardWhiteInComboBox(static_cast<eWhitePoint>(
                m_model->whitePointIlluminant() > 3 ? -1 : m_model->whitePointIlluminant()));
            break;
        case DisplayProfileOptionsInfo::Native:
            setStandardWhiteInComboBox(WhitePointNative);
            m_ui.whitePointStackedWidget->hide();
            break;
        case DisplayProfileOptionsInfo::Measured:
            onSetMeasuredWhitePoint(m_model->measuredWhitePointFile());
            break;
        case DisplayProfileOptionsInfo::FromMeasurement:
            onSetWhiteFromMeasurement(m_model->whitePointMeasurement());
            break;
        default:
            break;
        }
        // The measured types are tested first, so they win whatever their numbers are. Other types
        // from 0 to 4 disable the choice, and a value outside both groups, such as -1, leaves it
        // as it was.
        if (type == DisplayProfileOptionsInfo::Measured || type == DisplayProfileOptionsInfo::FromMeasurement)
            m_ui.sameAsWhiteWidget->setEnabled(true);
        else if (type >= 0 && type <= 4)
            m_ui.sameAsWhiteWidget->setEnabled(false);
    }
    m_ui.deviceStatusForWhitePoint->setVisible(m_measuringWhite);

    // Independent of the white point section: with both flags set both status widgets show, and
    // when neither is set the chromaticity page chosen above stays in front.
    if (m_measuringLuminance) {
        m_ui.deviceStatusForLuminance->show();
        m_ui.deviceStackedWidget->setCurrentWidget(m_ui.devicePage);
    } else {
        switch (m_model->luminanceType()) {
        case DisplayProfileOptionsInfo::LuminanceStandard: {
            m_ui.luminanceStackedWidget->hide();
            const int choice = indexFromLuminance(m_model->luminance());
            setStandardLuminaceInComboBox(static_cast<eLuminance>(choice));
            break;
        }
        case DisplayProfileOptionsInfo::LuminanceCustom:
            showLuminancePage(m_ui.manualLumPage);
            m_ui.luminanceSliderAsl->setData(static_cast<float>(m_model->luminance()));
            setStandardLuminaceInComboBox(LuminanceCustom);
            break;
        case DisplayProfileOptionsInfo::LuminanceMeasured:
            onSetMeasuredLuminance(m_model->measuredLuminanceFile());
            break;
        case DisplayProfileOptionsInfo::LuminanceNative:
            m_ui.luminanceStackedWidget->hide();
            setStandardLuminaceInComboBox(LuminanceNative);
            break;
        case DisplayProfileOptionsInfo::LuminanceSameAsWhite:
            onSetSameAsWhiteLuminance();
            break;
        case DisplayProfileOptionsInfo::LuminanceFromMeasurement:
            onSetLumFromMeasurement();
            break;
        default:
            break;
        }
    }
    m_ui.deviceStatusForLuminance->setVisible(m_measuringLuminance);

    const int contrastType = m_model->contrastRatioType();
    switch (contrastType) {
    case DisplayProfileOptionsInfo::ContrastCustom:
        m_ui.contrastRatioAsl->setData(static_cast<float>(m_model->contrastRatio()));
        showContrastPage(m_ui.customRatioPage);
        break;
    case DisplayProfileOptionsInfo::FromPrinterProfile: {
        showContrastPage(m_ui.fromPrinterProfilePage);
        m_ui.lblExtractedContrastRatio->setText(QString::number(m_model->contrastRatio()));
        // The record holds a path while the list holds file names, so just the name part is
        // compared. A profile missing from the list gives -1, which qMax() turns into 0, selecting
        // the first entry; the label above still shows the record's own ratio.
        const int index = m_ui.cbProfileContrastRatio->findText(QFileInfo(m_model->contrastRatioProfile()).fileName(),
                                                                 Qt::MatchExactly);
        m_ui.cbProfileContrastRatio->setCurrentIndex(qMax(0, index));
        break;
    }
    case DisplayProfileOptionsInfo::CustomBlackPoint:
        showCustomBlackLuminance();
        showContrastPage(m_ui.customBlackPointPage);
        break;
    case DisplayProfileOptionsInfo::MeasuredBlackPoint:
        showMeasuredBlackLuminance();
        showContrastPage(m_ui.measuredBlackPointPage);
        break;
    // These two types have nothing to adjust, so the stack is hidden rather than switched to a
    // page.
    case DisplayProfileOptionsInfo::ContrastNative:
    case DisplayProfileOptionsInfo::IccPcsBlackPoint:
        m_ui.contrastRatioStackedWidget->hide();
        break;
    default:
        // An unknown type is logged and the refresh goes on, so gamma, check boxes and buttons are
        // still brought up to date.
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unknown contrast ratio type %1.").arg(contrastType));
    }

    const int gammaType = m_model->gammaType();
    const bool sRGB = gammaType == DisplayProfileOptionsInfo::GammaSRGB;
    // The standard and sRGB types stand for a fixed 2.2 here. With 1.8 stored, either of them
    // shows 2.2 and setGammaValue() below puts 2.2 in place of the 1.8, while another type keeps
    // 1.8. The value is worked out before selectGammaType() touches the model and stored after it,
    // so the slider and the model end with the same number.
    const double gamma = (gammaType == DisplayProfileOptionsInfo::GammaStandard || sRGB) ? 2.2 : m_model->gammaValue();
    m_ui.primariesWidget->setPrimaries(m_model->colorSpace());
    m_ui.gammaAsl->setEnabled(!sRGB);
    m_ui.gammaLabel->setEnabled(!sRGB);
    selectGammaType(gammaType);
    m_ui.gammaAsl->setData(static_cast<float>(gamma));
    m_model->setGammaValue(gamma);

    m_ui.chkFlare->setChecked(m_model->flareCorrection());
    m_ui.chkAmbientLightSmartControl->setChecked(m_model->ambientLightSmartControl());
    // Selected by name, not by number, so the order of the list is free to differ from the order
    // of the types. A type whose name is not in the list leaves nothing selected.
    m_ui.cbContrastRatio->setCurrentIndex(
        m_ui.cbContrastRatio->findText(blackPointOptionNames().value(contrastType, QString()), Qt::MatchExactly));
    emit sgEnableWorkflowButton(eWorkflowButton::LoadWorkflow, true);
    emit sgEnableWorkflowButton(eWorkflowButton::SaveWorkflow, true);
}

// Decides which blocks are visible, first by workflow and then by edition. The four settings after
// the switch apply to any workflow, and because showEvent() calls onUpdateView() after its own
// visibility changes, the values set here are the ones that last. In the easy display workflow it
// also sets the record's contrast to native.
void DisplayProfileOptionsView::onUpdateColorSpaceControls()
{
    Customization* edition = Customization::getInstance();
    const bool hardware = edition->isHardwareCalibrationDisplay();
    switch (workflowType()) {
    case eWorkflowType::DisplayProfile:
        m_ui.sameAsWhiteWidget->show();
        m_ui.ambientLightControlWidget->setVisible(edition->showsColorSpaceTitle());
        m_ui.flareCorrectWidget->setVisible(edition->showsColorSpaceDetails());
        m_ui.primariesWidget->setVisible(hardware);
        fillMeasureModes(false);
        break;
    case eWorkflowType::DisplayProfileEasy:
        m_ui.sameAsWhiteWidget->hide();
        m_ui.ambientLightControlWidget->setVisible(edition->showsColorSpaceTitle());
        m_ui.flareCorrectWidget->hide();
        m_ui.primariesWidget->setVisible(hardware);
        m_model->setNativeContrastRatio();
        fillMeasureModes(true);
        break;
    case eWorkflowType::ProjectorProfile:
    case eWorkflowType::ProjectorProfileEasy:
        m_ui.sameAsWhiteWidget->setVisible(workflowType() == eWorkflowType::ProjectorProfile);
        m_ui.ambientLightControlWidget->hide();
        m_ui.flareCorrectWidget->hide();
        m_ui.primariesWidget->hide();
        break;
    default:
        break;
    }
    m_ui.luminanceControlsWidget->setVisible(edition->isColorSpaceTargetType());
    m_ui.whitePointWidget->setVisible(edition->showsColorSpaceSelector());
    m_ui.gammaWidget->setVisible(edition->showsColorSpacePrimaries());
    m_ui.contrastRatioWidget->setVisible(edition->showsColorSpaceEmulation());
    showTitle();
    restoreWhitePointSelection();
}

// Rebuilds the page from the model at each show, so changes made to the record while the page was
// hidden appear. Unlike hideEvent() it does not test spontaneous(), so a restored window goes
// through the same steps.
void DisplayProfileOptionsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Customization* edition = Customization::getInstance();
    m_ui.displayProfileOptionsTitleLabel->setText(m_model->optionsRecord()->name());
    m_ui.presetWidget->hide();
    const eWorkflowType type = workflowType();
    switch (type) {
    case eWorkflowType::DisplayProfile:
        m_ui.lblDisplayProfileOptionsIcon->show();
        m_ui.luminanceControlsWidget->show();
        fillMeasureModes(false);
        m_ui.whitePointWidget->show();
        m_ui.gammaWidget->show();
        break;
    case eWorkflowType::DisplayProfileEasy:
        m_ui.lblDisplayProfileOptionsIcon->hide();
        m_ui.luminanceControlsWidget->show();
        m_model->setNativeContrastRatio();
        fillMeasureModes(true);
        m_ui.presetWidget->setVisible(edition->useAlternateStyle());
        if (edition->useAlternateStyle())
            fillPresets();
        m_ui.whitePointWidget->hide();
        m_ui.gammaWidget->hide();
        break;
    case eWorkflowType::ProjectorProfile:
        m_ui.lblDisplayProfileOptionsIcon->show();
        m_ui.luminanceControlsWidget->hide();
        break;
    case eWorkflowType::ProjectorProfileEasy:
        m_ui.lblDisplayProfileOptionsIcon->hide();
        m_ui.luminanceControlsWidget->hide();
        break;
    default:
        break;
    }
    const bool projector = type == eWorkflowType::ProjectorProfile || type == eWorkflowType::ProjectorProfileEasy;
    m_ui.contrastRatioWidget->setVisible(edition->showsColorSpaceEmulation());
    m_ui.ambientLightControlWidget->setVisible(!projector && edition->showsColorSpaceTitle());
    m_ui.flareCorrectWidget->setVisible(type == eWorkflowType::DisplayProfile && edition->showsColorSpaceDetails());
    showTitle();
    m_ui.chromaticityWidget->setCoordinateButtonsVisible(edition->showsCoordinateButtons());
    fillMeasurementFiles();
    onUpdateView();
    // Set by onWorkflowChanged() and cleared by the next show. Clearing it after onUpdateView()
    // keeps it set during the whole refresh.
    m_recordFresh = false;
    m_ui.chromaticityWidget->redraw();
    // Takes back one waiting cursor set before the page was opened; Qt ignores the call when there
    // is none.
    QApplication::restoreOverrideCursor();
    if (m_displaysEnumerationFailed) {
        QMessageBox::warning(QApplication::activeWindow(), edition->applicationName(),
                             tr("Failed to enumerate the displays correctly. Please re-start the application."),
                             QMessageBox::Ok);
    }
    // A warning still open (the window restored, the page shown again under
    // it) stays: it is running its own event loop.
    if (m_model->hasDisplayMeasurements() && !isConfirmationShown()) {
        delete m_measurementsConfirmation;
        m_measurementsConfirmation =
            new ConfirmationMessage(tr("You currently have measured data."),
                                    tr("Any changes made to the display settings will result in invalidating the "
                                       "measurements."),
                                    Utilities::getInstance()->mainWindow(), QMessageBox::Ok);
        // Calling exec() here would start a nested event loop inside showEvent(). The timer lets
        // the event finish and the page appear before the message opens over it.
        QTimer::singleShot(DisplayOptionsViewParts::confirmationDelayMs, this, &DisplayProfileOptionsView::timeout);
    }
}

// Dropping five characters removes a dot and a four-letter extension: "Photo.abcd" becomes
// "Photo". The shortened name is also what is compared with the stored last preset, so both must
// be without the extension.
void DisplayProfileOptionsView::fillPresets()
{
    m_ui.presetCombobox->clear();
    for (const QString& file : AssetsModel::displayProfileOptionsFiles())
        m_ui.presetCombobox->addItem(file.left(file.size() - 5));
    const QString last = WorkflowSettings::instance()->lastPresetSelected();
    m_ui.presetCombobox->setCurrentIndex(m_ui.presetCombobox->findText(last, Qt::MatchExactly));
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // the slot is called by hand. It gets the stored name even when the list no longer has it and
    // the index is -1.
    on_presetCombobox_activated(last);
}

// Qt marks a hide that comes from the window system, such as minimizing, as spontaneous, so an
// open luminance measurement survives that. The device widget is detached in either case.
void DisplayProfileOptionsView::hideEvent(QHideEvent* event)
{
    // Leaving the page (Home, another step) ends an open luminance measurement unkept.
    if (!event->spontaneous())
        dropLuminanceMeasurement();
    if (m_deviceWidget)
        m_deviceWidget->detachFromDevice();
    const int id = m_ui.primariesWidget->currentColorSpaceId();
    double rx = 0, ry = 0, gx = 0, gy = 0, bx = 0, by = 0;
    // The primaries set in the widget are taken into the record when the page is hidden, for
    // colour spaces 7 and 8 on hardware calibration displays. The three reads are part of the
    // condition, so one failure leaves the record's primaries untouched instead of mixing new and
    // old ones.
    if (Customization::getInstance()->isHardwareCalibrationDisplay() && (id == 7 || id == 8)
        && m_ui.primariesWidget->redPrimaryXY(rx, ry) && m_ui.primariesWidget->greenPrimaryXY(gx, gy)
        && m_ui.primariesWidget->bluePrimaryXY(bx, by)) {
        DisplayProfileOptionsInfo* record = m_model->optionsRecord();
        record->setRedPrimary(rx, ry);
        record->setGreenPrimary(gx, gy);
        record->setBluePrimary(bx, by);
    }
    QWidget::hideEvent(event);
}

// The column's layout gives its wrapped labels the lines they need at its
// width; its minimum leaves that out, and the display block would pay.
QSize DisplayProfileOptionsView::minimumSizeHint() const
{
    QSize size = QWidget::minimumSizeHint();
    const QLayout* column = m_ui.widget->layout();
    if (column && column->hasHeightForWidth() && m_ui.widget->width() > 0) {
        const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
        // The height can grow here but not shrink. If the column needs 400 at its present width
        // and the margins are 9 and 9, a base height of 380 becomes 418, while one of 450 stays.
        // Before the first layout the width may be 0, and the base hint is used alone.
        size.setHeight(qMax(size.height(),
                            column->minimumHeightForWidth(m_ui.widget->width()) + margins.top() + margins.bottom()));
    }
    return size;
}

void DisplayProfileOptionsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_ui.chromaticityWidget->redraw();
}

// Both lists are filled before onUpdateView(), which selects entries in them. The measured data
// was taken for the earlier workflow, so the last step resets it and takes the green mark from the
// two steps that rely on it.
void DisplayProfileOptionsView::onWorkflowChanged(eWorkflowType workflow)
{
    dropLuminanceMeasurement();
    m_recordFresh = true;
    fillLuminanceComboBox(false);
    fillWhitePointComboBox(workflow);
    onUpdateView();
    dropDeviceWidget();
    m_measuringWhite = false;
    m_measuringLuminance = false;
    invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::onWorkflowChanged ==========="));
}

// Has the effect of invalidateMeasurements() without the log line, so a further step that depends
// on the measurements has to be added in both.
void DisplayProfileOptionsView::resetDisplayMeasurementInfo()
{
    m_model->resetDisplayMeasurementInfo();
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, false);
    emit sgWorkflowStepSetGreen(eWorkflowStep::IccDisplayProfile, false);
}

bool DisplayProfileOptionsView::isConfirmationShown() const
{
    return m_measurementsConfirmation && m_measurementsConfirmation->isVisible();
}

// The message is checked again because the page can be shown twice within the delay. The second
// show then replaces the message and starts a second timer; the first timer opens the new message,
// and the second, firing inside its event loop, finds it visible and does nothing.
void DisplayProfileOptionsView::timeout()
{
    if (m_measurementsConfirmation && !isConfirmationShown())
        m_measurementsConfirmation->exec();
}

// The page is chosen before the stack is shown, so a stack hidden for a choice without a page does
// not come back with its former one. The page must already belong to the stack, as QStackedWidget
// requires. The luminance and contrast versions below work the same way.
void DisplayProfileOptionsView::showWhitePointPage(QWidget* page)
{
    m_ui.whitePointStackedWidget->setCurrentWidget(page);
    m_ui.whitePointStackedWidget->show();
}

void DisplayProfileOptionsView::showLuminancePage(QWidget* page)
{
    m_ui.luminanceStackedWidget->setCurrentWidget(page);
    m_ui.luminanceStackedWidget->show();
}

void DisplayProfileOptionsView::showContrastPage(QWidget* page)
{
    m_ui.contrastRatioStackedWidget->setCurrentWidget(page);
    m_ui.contrastRatioStackedWidget->show();
}
