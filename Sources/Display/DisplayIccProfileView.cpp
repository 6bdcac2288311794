/*
 * Runs the ICC profile page of the display and projector workflows, from naming and building the
 * profile to results, video LUT curves and before/after pictures. A finished build enters through
 * onProfileCreationFinish, which has the model compute the results and install the profile, then
 * fills the labels, curves and chromaticity diagram from the model and its options record. The
 * before/after side also decides which profile is active on the display, so hiding the page
 * activates the new one again. The chosen preview image lives in WorkflowSettings as a custom flag
 * with two paths, and the preview handlers read their image back from there.
 */
#include "DisplayIccProfileView.h"

#include "AmbientMonitorIntervalNames.h"
#include "AmbientMonitorModeNames.h"
#include "ChromaticityWidget.h"
#include "ColorToolsLogger.h"
#include "Customization.h"
#include "Cxf3DisplayMeasurementFile.h"
#include "DisplayIccProfileModel.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "EditProfileList.h"
#include "Logger.h"
#include "LutsPlot.h"
#include "OverrideCursor.h"
#include "QuartzelSDKWrapper.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QUrl>

namespace DisplayIccProfileViewDetail {

QString applicationName()
{
    return Customization::getInstance()->applicationName();
}

// Formats a luminance with three decimals, so 0.25 becomes "0.250 cd/m²". The superscript two is
// given as its two UTF-8 bytes, which keeps the text independent of the encoding of the source
// file.
QString candela(double value)
{
    return QStringLiteral("%1 cd/m").arg(value, 0, 'f', 3) + QString::fromUtf8("\xC2\xB2");
}

// Decides which page opens after a successful build: the easy workflows go to the preview
// pictures, the others to the results.
bool isBasicMode(int type)
{
    return type == static_cast<int>(eWorkflowType::DisplayProfileEasy)
        || type == static_cast<int>(eWorkflowType::ProjectorProfileEasy);
}

}

DisplayIccProfileView::DisplayIccProfileView(DisplayIccProfileModel* model, QWidget* parent)
    : IccProfileView(model, parent)
    , m_displayModel(model)
{
    connect(model, &IccProfileModel::sgProfileCreationFinish, this,
            [this](bool result, const QString& lastError, int status) { onProfileCreationFinish(result, lastError, status); });
    connect(model, &IccProfileModel::sgProfileLoaded, this, &DisplayIccProfileView::onProfileLoaded);
    m_form.profileVersionButton->hide();
    m_form.versionLine->hide();
    m_form.profileVersionWidget->hide();

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("previewLabel"));
    m_previewLabel->setAlignment(Qt::AlignCenter);
    // The container shows this label, so updatePreviewPicture changes the label's pixmap and then
    // asks the container to refresh its reflection.
    m_form._reflectionContainerWidgetImage->setWidget(m_previewLabel);

    // The order of entries matters to the handlers: samples first, then a separator, with
    // "Custom..." last. Three samples take indexes 0 to 2, the separator 3 and "Custom..." 4;
    // without samples there is no separator and "Custom..." is index 0. Custom is recognised by
    // being the last index, so a new entry must go before it.
    m_form.cbPreviewImages->clear();
    const QStringList samples = WorkspaceUtilities::previewImageNames();
    if (!samples.isEmpty()) {
        m_form.cbPreviewImages->addItems(samples);
        m_form.cbPreviewImages->insertSeparator(m_form.cbPreviewImages->count());
    }
    m_form.cbPreviewImages->addItem(tr("Custom..."));

    // Needs the filled combo box, because it finds the stored image by its entry text or by the
    // last index.
    selectPreviewImage();
    fillMonitoringCombos();
    on_ambientMonitoringButton_clicked(true);
    // Drag and drop events go to the page widget and not to this view, so the page must accept
    // drops and the event filter hands them on to the view's own handlers.
    m_form.customImagePage->setAcceptDrops(true);
    m_form.customImagePage->installEventFilter(this);
    m_form.chromaticityWidget->hideLuminanceAndWhitePoint();
}

DisplayIccProfileView::~DisplayIccProfileView() = default;

// Fills both combo boxes in ascending key order, as QMap iterates. Modes are later looked up by
// their text, while intervals carry their key as item data, so in neither list may the index be
// taken for the key.
void DisplayIccProfileView::fillMonitoringCombos()
{
    const QMap<int, QString>& modes = ambientMonitorModeNames();
    m_form.cbAmbientMonitorMode->clear();
    for (auto it = modes.cbegin(); it != modes.cend(); ++it)
        m_form.cbAmbientMonitorMode->addItem(it.value());
    // The setting holds the name of the mode, not its number. A missing or unknown name gives mode
    // 0, and the result is passed to the model at once so that combo box and model start out
    // equal.
    const QString stored = QSettings().value(QStringLiteral("Ambient Mode")).toString();
    const int mode = modes.key(stored, 0);
    m_form.cbAmbientMonitorMode->setCurrentIndex(m_form.cbAmbientMonitorMode->findText(modes.value(mode)));
    m_displayModel->setAmbientMonitorMode(mode);

    const QMap<int, QString>& intervals = ambientMonitorIntervalNames();
    m_form.cbMonitorInterval->clear();
    for (auto it = intervals.cbegin(); it != intervals.cend(); ++it)
        m_form.cbMonitorInterval->addItem(it.value(), it.key());
}

// Loads the model's ambient monitoring choices into the widgets. Setting a combo index from code
// does not emit activated, so the mode handler is called directly; it also enables or disables the
// interval row and writes the mode back to the model.
void DisplayIccProfileView::showMonitoringChoices()
{
    const QString mode = m_displayModel->ambientMonitorMode();
    m_form.cbAmbientMonitorMode->setCurrentIndex(m_form.cbAmbientMonitorMode->findText(mode));
    on_cbAmbientMonitorMode_activated(mode);
    m_form.lblAmbientMode->setText(mode);
    m_form.cbMonitorInterval->setCurrentIndex(m_form.cbMonitorInterval->findData(m_displayModel->ambientMonitorInterval()));
}

void DisplayIccProfileView::setMonitoringRowsVisible(bool visible)
{
    m_form.ambientLightButtonWidget->setVisible(visible);
    m_form.ambientMonitoringWidget->setVisible(visible);
    m_form.profileReminderWidget->setVisible(visible);
}

// Refreshes what depends on the page being visible or on the current display. The tray check comes
// last so that it wins: without a tray application the monitoring rows are hidden even in an
// edition that shows the display options.
void DisplayIccProfileView::showEvent(QShowEvent* event)
{
    IccProfileView::showEvent(event);
    setDisplayLayout(true);
    updatePreviewPicture(true);
    m_form.chromaticityWidget->redraw();
    m_form.gamutButton->show();
    m_form.compareProfileButton->hide();
    Customization* edition = Customization::getInstance();
    if (edition->showsDisplayIccOptions()) {
        // The combo index is the number of weeks itself, 0 to 4, and
        // on_cbProfileReminder_activated hands the index back the same way. The entries in the
        // form must keep that order.
        m_form.cbProfileReminder->setCurrentIndex(m_displayModel->profileReminder());
        showMonitoringChoices();
    } else {
        setMonitoringRowsVisible(false);
    }
    if (!edition->supportsTrayApplication())
        setMonitoringRowsVisible(false);
}

void DisplayIccProfileView::hideEvent(QHideEvent* event)
{
    IccProfileView::hideEvent(event);
    // The user may leave while the before side is active, which would keep the old profile on the
    // display. The explicit call is needed because setChecked emits toggled just when the state
    // changes, so it does nothing if the after button is already checked.
    m_displayModel->activateNewProfile();
    m_form.afterButton->setChecked(true);
}

void DisplayIccProfileView::resizeEvent(QResizeEvent* event)
{
    IccProfileView::resizeEvent(event);
    // Scales again from the full-size m_previewPicture and not from the label's pixmap, so
    // repeated resizing does not add up blur.
    updatePreviewPicture(true);
}

void DisplayIccProfileView::onUpdateView()
{
    m_form._titleLabel->setText(m_displayModel->options()->name());
    m_form.includecxfWidget->setVisible(WorkflowModel::getWorkflowType() == 0);
    m_form.profileNameLineEdit->setText(m_displayModel->profileName());
    // With the focus on the name and all of its text selected, the user can type a new name
    // straight over the proposed one. The text has to be set first, since setting it drops a
    // selection.
    m_form.profileNameLineEdit->setFocus(Qt::OtherFocusReason);
    m_form.profileNameLineEdit->selectAll();
}

// The achieved results shown follow the model's, which new measurements clear.
void DisplayIccProfileView::onResetView()
{
    IccProfileView::onResetView();
    QString cct, xy, uv;
    m_displayModel->achievedWhitePointTexts(cct, xy, uv);
    m_form.lblAchievedWhitePoint->setText(cct);
    m_form.lblAchievedWhitexy->setText(m_form.chromaticityWidget->isUPrimeVPrimeView() ? uv : xy);
    m_form.lblAchievedLuminance->setText(m_displayModel->achievedLuminanceText());
    m_form.lblAchievedContrastRatio->setText(m_displayModel->achievedContrastText());
    m_form.lblRedChroma->setText(m_displayModel->redPrimaryText());
    m_form.lblGreenChroma->setText(m_displayModel->greenPrimaryText());
    m_form.lblBlueChroma->setText(m_displayModel->bluePrimaryText());
    // The achieved black comes from the options record, unlike the results above, which the model
    // keeps as ready texts.
    const double black = m_displayModel->options()->measuredBlack().Y();
    m_form.lblAchievedBlackPoint->setText(DisplayIccProfileViewDetail::candela(black));
}

void DisplayIccProfileView::on_createProfileButton_clicked()
{
    onCreateAndSaveProfile();
}

void DisplayIccProfileView::on_cancelProfileButton_clicked()
{
}

void DisplayIccProfileView::on__enableCxfChk_clicked(bool checked)
{
    IccProfileView::on__enableCxfChk_clicked(checked);
    m_displayModel->setIncludeCxfData(checked);
}

// Turns the chosen name back into its mode key, with 0 for a name that is not in the list. Mode 0
// disables the check interval. The label gets the same text because it stands in for the combo box
// while the monitoring rows are folded away.
void DisplayIccProfileView::on_cbAmbientMonitorMode_activated(const QString& text)
{
    const int mode = ambientMonitorModeNames().key(text, 0);
    m_form.checkIntervalWidget->setEnabled(mode != 0);
    m_displayModel->setAmbientMonitorMode(mode);
    m_form.lblAmbientMode->setText(text);
}

void DisplayIccProfileView::on_cbProfileReminder_activated(int index)
{
    m_displayModel->setProfileReminder(index);
}

// Folds the monitoring rows in or out. The rows and the mode label exclude each other, so the
// current mode stays readable when the rows are folded.
void DisplayIccProfileView::on_ambientMonitoringButton_clicked(bool checked)
{
    m_form.ambientMonitoringWidget->setVisible(checked);
    m_form.lblAmbientMode->setVisible(!checked);
}

void DisplayIccProfileView::on_cbMonitorInterval_activated(int index)
{
    m_displayModel->setAmbientMonitorInterval(m_form.cbMonitorInterval->itemData(index).toInt());
}

// Clears the preview controls away for the gamut, LUT and results pages. on_baButton_clicked
// brings them back, the load and restore buttons just for a custom image.
void DisplayIccProfileView::hideImageControls()
{
    for (QWidget* widget : {static_cast<QWidget*>(m_form.beforeButton), static_cast<QWidget*>(m_form.afterButton),
                            static_cast<QWidget*>(m_form.cbPreviewImages), static_cast<QWidget*>(m_form.btnLoadImage),
                            static_cast<QWidget*>(m_form.btnRestoreImage)})
        widget->hide();
}

void DisplayIccProfileView::on_gamutButton_clicked()
{
    hideImageControls();
    m_form.viewStackedWidget->setCurrentWidget(m_form.gamutPage);
    m_form.gamutButton->setChecked(true);
    repaint();
}

void DisplayIccProfileView::on_lutsButton_clicked()
{
    hideImageControls();
    m_form.viewStackedWidget->setCurrentWidget(m_form.lutsPage);
    m_form.lutsWidget->show();
    setSlotButtonsVisible(false);
    m_form.lutsButton->setChecked(true);
}

void DisplayIccProfileView::on_resultsButton_clicked()
{
    prepareDisplayResults();
}

void DisplayIccProfileView::on_compareProfileButton_clicked()
{
    profileList()->raise();
    profileList()->show();
}

void DisplayIccProfileView::onProfileLoaded()
{
    IccProfileView::onProfileLoaded();
    // The name field shows the file name with its extension, while the options record gets it
    // without the last one: "Office.v2.icc" gives "Office.v2.icc" in the field and "Office.v2" in
    // the record.
    const QFileInfo saved(m_displayModel->profilePath());
    m_form.profileNameLineEdit->setText(saved.fileName());
    m_displayModel->options()->setName(saved.completeBaseName());
    m_form.profileViewStackedWidget->setCurrentWidget(m_form.optionsPage);
    m_form.chromaticityWidget->redraw();
    m_form.chromaticityWidget->applyGreyBackground();
}

// Ends a build. The steps depend on their order: results are computed before the base class
// reports, the profile is installed before its LUT is read, and the after button is checked before
// the preview picks its side. A failed build shows its error, turns display QA off and leaves
// before any of the install steps.
void DisplayIccProfileView::onProfileCreationFinish(bool result, const QString& lastError, int xrStatus)
{
    // This can differ from result, as it also weighs the status. The error path below follows
    // built, whereas the step's green mark and the status given to the base class follow result.
    const bool built = isCompletedOrCancelled(result, xrStatus);
    // The new profile's results are on the page before its saved message shows.
    if (built && m_displayModel->computeResults())
        showResultTexts();
    // A display build that failed keeps status 0: the base page must not
    // take it for a saved profile.
    IccProfileView::onProfileCreationFinish(result, result ? xrStatus : -1);
    emit sgWorkflowStepSetGreen(eWorkflowStep::IccDisplayProfile, result);
    if (!built) {
        int status = xrStatus;
        showProfileCreationError(lastError, status);
        emit sgEnableDisplayQA(false);
        return;
    }
    // A profile that could not be installed shows no results.
    if (!m_displayModel->installCreatedProfile())
        m_displayModel->resetResults();
    constexpr int points = DisplayIccProfileModel::LutPoints;
    double x[points];
    double red[points];
    double green[points];
    double blue[points];
    // The curves are drawn over the entry index, 0 to 255.
    for (int i = 0; i < points; ++i)
        x[i] = i;
    // The three arrays are not initialised and the model leaves them untouched when the profile
    // has no complete LUT, so they may be read only after a true return.
    if (m_displayModel->videoLutCurves(red, green, blue)) {
        m_form.lutsWidget->setCurveR(x, red, points);
        m_form.lutsWidget->setCurveG(x, green, points);
        m_form.lutsWidget->setCurveB(x, blue, points);
    }
    m_form.lutsWidget->show();
    // on_baButton_clicked reads this button to choose the picture, so it has to be checked before
    // the basic mode branch runs.
    m_form.afterButton->setChecked(true);
    const int type = WorkflowModel::getWorkflowType();
    if (DisplayIccProfileViewDetail::isBasicMode(type)) {
        showResultTexts();
        on_baButton_clicked();
        m_form.baButton->setChecked(true);
        m_form.viewStackedWidget->setCurrentWidget(m_form.baPage);
    } else {
        prepareDisplayResults();
        m_form.resultsButton->setChecked(true);
    }
    emit sgRebuildAssetView(static_cast<eWorkflowType>(type));
    emit sgEnableDisplayQA(true);
    const QFileInfo saved(m_displayModel->profilePath());
    m_form.profileNameLineEdit->setText(saved.fileName());
    m_displayModel->options()->setName(saved.completeBaseName());
}

void DisplayIccProfileView::prepareDisplayResults()
{
    hideImageControls();
    m_form.viewStackedWidget->setCurrentWidget(m_form.resultsPage);
    showResultTexts();
    setSlotButtonsVisible(false);
    m_form.resultsButton->setChecked(true);
}

// Writes target and achieved values side by side and places the markers in the diagram. White
// point, primaries and black point are left to onChromaticityCoordinatesChanged, so the same code
// serves a fresh result and a switch of the diagram's coordinates.
void DisplayIccProfileView::showResultTexts()
{
    onChromaticityCoordinatesChanged(m_form.chromaticityWidget->isUPrimeVPrimeView());
    m_form.lblTargetLuminance->setText(m_displayModel->targetLuminanceText());
    m_form.lblAchievedLuminance->setText(m_displayModel->achievedLuminanceText());
    m_form.lblTargetContrastRatio->setText(m_displayModel->targetContrastText());
    m_form.lblAchievedContrastRatio->setText(m_displayModel->achievedContrastText());
    // The three contrast widgets share one condition, so the row appears or disappears as a whole.
    const bool contrast = Customization::getInstance()->showsColorSpaceEmulation();
    m_form.lblContrastRatio->setVisible(contrast);
    m_form.lblTargetContrastRatio->setVisible(contrast);
    m_form.lblAchievedContrastRatio->setVisible(contrast);
    // A point this run has not (a native white target, no profile yet) shows
    // no marker: one left from a run before would pass for this one's.
    QList<double> xy;
    // The marker is given in x, y whichever coordinates the diagram shows; the choice between xy
    // and u'v' affects the label texts.
    if (m_displayModel->targetWhitePointXy(xy))
        m_form.chromaticityWidget->setWhitePoint(Qt::black, xy.at(0), xy.at(1));
    else
        m_form.chromaticityWidget->clearWhitePoint();
    if (m_displayModel->achievedWhitePointXy(xy))
        m_form.chromaticityWidget->setSecondWhitePoint(Qt::red, xy.at(0), xy.at(1));
    else
        m_form.chromaticityWidget->clearSecondWhitePoint();
    // The display's gamut: the triangle of its measured primaries.
    QList<double> primaries;
    // The list holds six values in the order red x, red y, green x, green y, blue x, blue y, and
    // it may be indexed only after a true return.
    if (m_displayModel->achievedPrimariesXy(primaries))
        m_form.chromaticityWidget->setPrimaries(primaries.at(0), primaries.at(1), primaries.at(2), primaries.at(3),
                                                primaries.at(4), primaries.at(5));
}

// Rewrites the labels that depend on the coordinate system, together with the colour temperatures,
// primaries and black points. The model supplies both notations and the flag picks one, so
// switching needs no new calculation.
void DisplayIccProfileView::onChromaticityCoordinatesChanged(bool isUPrimeVPrime)
{
    using DisplayIccProfileViewDetail::candela;
    QString targetCct, targetXy, targetUv;
    QString achievedCct, achievedXy, achievedUv;
    m_displayModel->targetWhitePointTexts(targetCct, targetXy, targetUv);
    m_displayModel->achievedWhitePointTexts(achievedCct, achievedXy, achievedUv);
    m_form.lblTargetWhitePoint->setText(targetCct);
    m_form.lblAchievedWhitePoint->setText(achievedCct);
    m_form.lblRedChroma->setText(m_displayModel->redPrimaryText());
    m_form.lblGreenChroma->setText(m_displayModel->greenPrimaryText());
    m_form.lblBlueChroma->setText(m_displayModel->bluePrimaryText());
    m_form.lblTargetWhitexy->setText(isUPrimeVPrime ? targetUv : targetXy);
    m_form.lblAchievedWhitexy->setText(isUPrimeVPrime ? achievedUv : achievedXy);

    DisplayProfileOptionsInfo* options = m_displayModel->options();
    QString blackTarget;
    // The black target is a luminance for types 1, 4 and 5 and a word for 0, 2 and 3. Type 1 with
    // a custom black of 0.3 shows "0.300 cd/m²", while type 0 shows "Native". An unknown type is
    // logged and leaves the label empty.
    switch (options->contrastRatioType()) {
    case 0:
        blackTarget = tr("Native");
        break;
    case 1:
    case 4:
        blackTarget = candela(options->customBlackLuminance());
        break;
    case 2:
        blackTarget = tr("ISO");
        break;
    case 3:
        blackTarget = tr("From profile");
        break;
    case 5:
        blackTarget = candela(options->measuredBlackLuminance());
        break;
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unknown Contrast Ratio type."));
        break;
    }
    m_form.lblTargetBlackPoint->setText(blackTarget);
    m_form.lblAchievedBlackPoint->setText(candela(options->measuredBlack().Y()));
}

// Sample and custom images have separate path settings, and the flag tells which one counts.
// Choosing a sample therefore keeps the last custom path, which on_cbPreviewImages_activated
// offers again later.
void DisplayIccProfileView::storePreviewImage(bool custom, const QString& path)
{
    WorkflowSettings* settings = WorkflowSettings::instance();
    settings->setLastLoadedBAImageTypeCustom(custom);
    if (custom)
        settings->setLastLoadedCustomBAImage(path);
    else
        settings->setLastLoadedBAImage(path);
}

QString DisplayIccProfileView::storedPreviewImage() const
{
    WorkflowSettings* settings = WorkflowSettings::instance();
    return settings->lastLoadedBAImageTypeCustom() ? settings->lastLoadedCustomBAImage()
                                                   : settings->lastLoadedBAImage();
}

// Brings the combo box and the stored choice into line before a preview is shown. A stored file
// that is gone is replaced by the first sample, a stored sample is looked up in the list, and a
// custom image selects the last entry.
void DisplayIccProfileView::selectPreviewImage()
{
    WorkflowSettings* settings = WorkflowSettings::instance();
    QComboBox* combo = m_form.cbPreviewImages;
    const bool custom = settings->lastLoadedBAImageTypeCustom();
    QString path = storedPreviewImage();
    // Used when no sample can be selected. The emptied path makes showPreview open the page for
    // loading an image, and the callers return at once so that the final store does not write a
    // path over it.
    const auto fallBackToCustom = [combo, settings]() {
        combo->setCurrentIndex(0);
        settings->setLastLoadedBAImageTypeCustom(true);
        settings->setLastLoadedCustomBAImage(QString());
    };
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        // With no samples the first entry is "Custom...", which gives a path that does not exist
        // and so leads to the fallback.
        path = WorkspaceUtilities::previewImagesFolder() + QDir::separator() + combo->itemText(0);
        if (!QFileInfo::exists(path)) {
            fallBackToCustom();
            return;
        }
        combo->setCurrentIndex(0);
    } else if (!custom) {
        // The setting holds a full path but the combo box holds bare file names, so only the name
        // part is compared: a path ending in "/portrait.tif" matches the entry "portrait.tif".
        const int index = combo->findText(QFileInfo(path).fileName());
        if (index < 0) {
            fallBackToCustom();
            return;
        }
        combo->setCurrentIndex(index);
    } else {
        combo->setCurrentIndex(combo->count() - 1);
    }
    storePreviewImage(custom, path);
}

// Returns true only when a picture was produced. An empty path or a missing file opens the page
// for loading an image without a message, while a file that exists but cannot be transformed
// brings up the error box. Callers use the result to enable buttons or to store the path.
bool DisplayIccProfileView::showPreview(const QString& path, bool after, bool useLinearProfile)
{
    {
        // Lives in the inner block, so it is destroyed before the error box opens and the user is
        // not left with a wait cursor over the message.
        OverrideCursor wait(Qt::WaitCursor);
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            m_form.viewStackedWidget->setCurrentWidget(m_form.customImagePage);
            m_form.btnRestoreImage->setEnabled(false);
            return false;
        }
        // A failed transformation also replaces the previous picture with a null one, after which
        // updatePreviewPicture does nothing until a later image succeeds.
        m_previewPicture = m_displayModel->previewImage(path, after, useLinearProfile);
        if (!m_previewPicture.isNull()) {
            // The page must be switched first, because updatePreviewPicture returns early while
            // neither the preview page nor the custom image page is visible.
            m_form.viewStackedWidget->setCurrentWidget(m_form.baPage);
            updatePreviewPicture(true);
            return true;
        }
    }
    QMessageBox::critical(QApplication::activeWindow(), tr("Image error"),
                          tr("There was an error loading the specified image. Please make sure the image has an "
                             "embedded profile and it is an 8-bit image."));
    return false;
}

void DisplayIccProfileView::updatePreviewPicture(bool scaled)
{
    if (m_previewPicture.isNull())
        return;
    // A page counts as visible only if the whole view is shown. A picture made while the view is
    // hidden is kept and drawn by showEvent.
    if (!m_form.baPage->isVisible() && !m_form.customImagePage->isVisible())
        return;
    ReflectionContainerWidget* container = m_form._reflectionContainerWidgetImage;
    if (scaled) {
        // The container may have no room yet, in which case the picture goes in unscaled.
        // Otherwise it is fitted with its proportions kept: 3000 by 2000 pixels in a room of 600
        // by 600 become 600 by 400.
        const QSize room = container->contentSize();
        m_previewLabel->setPixmap(
            room.isEmpty() ? m_previewPicture
                           : m_previewPicture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        m_previewLabel->setPixmap(m_previewPicture);
    }
    container->refreshReflection();
}

void DisplayIccProfileView::on_baButton_clicked()
{
    m_form.beforeButton->show();
    m_form.afterButton->show();
    m_form.cbPreviewImages->show();
    selectPreviewImage();
    // Read after selectPreviewImage, which may have changed the flag when the stored image was
    // gone.
    const bool custom = WorkflowSettings::instance()->lastLoadedBAImageTypeCustom();
    m_form.btnLoadImage->setVisible(custom);
    m_form.btnRestoreImage->setVisible(custom);
    if (custom) {
        m_form.btnLoadImage->setEnabled(true);
        m_form.btnRestoreImage->setEnabled(true);
    }
    // Without a picture there is nothing to compare, so both side buttons are disabled until a
    // preview succeeds.
    const bool ok = showPreview(storedPreviewImage(), m_form.afterButton->isChecked(), false);
    m_form.beforeButton->setEnabled(ok);
    m_form.afterButton->setEnabled(ok);
    m_form.baButton->setChecked(true);
    setSlotButtonsVisible(false);
    repaint();
}

void DisplayIccProfileView::on_cbPreviewImages_activated(int index)
{
    QComboBox* combo = m_form.cbPreviewImages;
    const bool custom = index == combo->count() - 1;
    m_form.btnLoadImage->setVisible(custom);
    m_form.btnRestoreImage->setVisible(custom);
    const QString stored = WorkflowSettings::instance()->lastLoadedCustomBAImage();
    // "Custom..." with no remembered image falls through to the page for loading one. A sample, or
    // a custom image used before, is shown directly.
    if (!custom || !stored.isEmpty()) {
        m_form.viewStackedWidget->setCurrentWidget(m_form.baPage);
        m_form.beforeButton->setEnabled(true);
        m_form.afterButton->setEnabled(true);
        const QString path =
            custom ? stored : WorkspaceUtilities::previewImagesFolder() + QDir::separator() + combo->itemText(index);
        // The choice is stored only after it could be shown, so an unreadable image does not
        // replace the remembered one.
        if (showPreview(path, m_form.afterButton->isChecked(), false))
            storePreviewImage(custom, path);
        return;
    }
    m_form.viewStackedWidget->setCurrentWidget(m_form.customImagePage);
    m_form.btnRestoreImage->setEnabled(false);
    m_form.beforeButton->setEnabled(false);
    m_form.afterButton->setEnabled(false);
}

// Switches the display's active profile together with the picture, since the picture is
// transformed for the profile in use. If the activation fails, the old picture stays.
void DisplayIccProfileView::on_afterButton_toggled(bool checked)
{
    const QString image = storedPreviewImage();
    if (checked) {
        if (m_displayModel->activateNewProfile())
            showPreview(image, true, false);
    } else if (m_displayModel->activateBeforeProfile()) {
        // A display without an earlier profile has nothing to show as its before state, so the
        // linear profile takes its place.
        showPreview(image, false, !m_displayModel->previousProfileExists());
    }
}

void DisplayIccProfileView::on_btnLoadImage_clicked()
{
    // A cancelled dialog returns an empty path, which loadCustomImage ignores.
    loadCustomImage(QFileDialog::getOpenFileName(this, tr("Select Image"), QDir::homePath(),
                                                 tr("Images (*.tif *.tiff)")));
}

// Common end of the file dialog and the drop. The settings change only if the image could be
// shown, and the restore, before and after buttons follow the same outcome.
void DisplayIccProfileView::loadCustomImage(const QString& path)
{
    if (path.isEmpty())
        return;
    const bool ok = showPreview(path, m_form.afterButton->isChecked(), false);
    if (ok) {
        WorkflowSettings::instance()->setLastLoadedBAImageTypeCustom(true);
        WorkflowSettings::instance()->setLastLoadedCustomBAImage(path);
    }
    m_form.btnRestoreImage->setEnabled(ok);
    m_form.afterButton->setEnabled(ok);
    m_form.beforeButton->setEnabled(ok);
}

// Returns to the page for loading an image and forgets the custom one. With the path cleared,
// choosing "Custom..." again leads back to this page, and with the flag off the next preview uses
// the last sample.
void DisplayIccProfileView::on_btnRestoreImage_clicked()
{
    m_form.viewStackedWidget->setCurrentWidget(m_form.customImagePage);
    m_form.btnRestoreImage->setEnabled(false);
    m_form.afterButton->setEnabled(false);
    m_form.beforeButton->setEnabled(false);
    WorkflowSettings::instance()->setLastLoadedBAImageTypeCustom(false);
    WorkflowSettings::instance()->setLastLoadedCustomBAImage(QString());
}

// Returning true ends the handling of the two drag events here, so the page itself does not see
// them. Other events, and those of other widgets, go to the base class.
bool DisplayIccProfileView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form.customImagePage) {
        if (event->type() == QEvent::DragEnter) {
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::Drop) {
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        }
    }
    return IccProfileView::eventFilter(watched, event);
}

void DisplayIccProfileView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers a drop only where the drag was accepted. The file type is checked later, in
    // dropEvent, where a wrong one can be explained to the user.
    event->acceptProposedAction();
}

// Takes the first of the dropped URLs and ignores the rest. The suffix test disregards case, so
// "SCAN.TIF" passes, and any other type gets a message and no load.
void DisplayIccProfileView::dropEvent(QDropEvent* event)
{
    if (m_form.viewStackedWidget->currentWidget() != m_form.customImagePage || !event->mimeData()->hasUrls())
        return;
    QString text = event->mimeData()->urls().first().toString();
    const QString suffix = QFileInfo(text).suffix();
    if (suffix.compare(QLatin1String("tif"), Qt::CaseInsensitive) != 0
        && suffix.compare(QLatin1String("tiff"), Qt::CaseInsensitive) != 0) {
        QMessageBox::critical(QApplication::activeWindow(), tr("Loading image"),
                              tr("There was an error loading the specified image. Only tiff images are supported."));
        return;
    }
    if (text.isEmpty())
        return;
    if (text.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        text.remove(0, 7);
    event->acceptProposedAction();
    loadCustomImage(text);
}

// Adds a profile to the gamut comparison from the measurements stored inside it. A profile that is
// not the application's own and one whose data cannot be loaded end in the same message and false;
// otherwise the result is that of addProfileToGamutView.
bool DisplayIccProfileView::addLoadedProfile(const QString& profilePath, bool replace)
{
    if (QuartzelSDKWrapper::instance()->isOwnProfile(profilePath)) {
        // The compared profile's options are read into a record of their own:
        // the run's options stay as the user set them.
        DisplayProfileOptionsInfo comparedOptions;
        // A local store as well, so reading the compared profile does not mix its patches into the
        // measurements of the current run.
        DisplayMeasurementInfo store;
        Cxf3DisplayMeasurementFile file(Quvx::ColorToolsLogger::getStream(1));
        if (file.loadFromProfile(profilePath, comparedOptions, store, 19)) {
            Quvx::PatchList_t patches;
            store.allMeasurements(patches);
            return addProfileToGamutView(patches, true, profilePath, replace);
        }
    }
    QMessageBox::information(QApplication::activeWindow(), DisplayIccProfileViewDetail::applicationName(),
                             tr("Cxf Data is not found in the loaded profile."));
    return false;
}
