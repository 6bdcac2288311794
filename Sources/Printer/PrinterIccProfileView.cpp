/*
 * Runs the profile step page of the printer workflows on top of the common profile page. User
 * actions go into the model, and the page is then refilled from it by onUpdateView(), so the model
 * holds the lasting state and the widgets only mirror it. While a build runs, a timer polls the
 * engine for progress; onProfileCreationFinish() stops it, reports the outcome and refreshes the
 * page. addLoadedProfile() is a separate path that reads measurements out of a profile and passes
 * them to the gamut view.
 */
#include "PrinterIccProfileView.h"

#include "Cxf3ProfileFile.h"
#include "EditProfileList.h"
#include "EditionFacts.h"
#include "FileUtilities.h"
#include "PatchVec.h"
#include "PrinterIccProfileModel.h"
#include "QuartzelSDKWrapper.h"
#include "QuvShrinkWidget.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace PrinterIccProfileViewDetail {

// Milliseconds between two progress polls.
const int ProgressInterval = 1000;
// A finish with this status is not reported as an error.
const int StatusCancelled = 53;
const int StatusTargetInvalidData = 79;

QString applicationName()
{
    return EditionFacts::instance()->applicationName();
}

// Failures in addLoadedProfile() are shown here; the box is modal, so the method returns to its
// caller only after the user has closed it.
void loadingError(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(), PrinterIccProfileView::tr("Profile loading error"), text,
                          QMessageBox::Ok);
}

}

// The hidden controls belong to the shared form of the base page, which creates them for its other
// users too. They are hidden here rather than removed, so base code can go on using them.
PrinterIccProfileView::PrinterIccProfileView(IccProfileModel* model, QWidget* parent)
    : IccProfileView(model, parent)
{
    m_form.profileVersionButton->hide();
    m_form.versionLine->hide();
    m_form.profileVersionWidget->hide();
    setDisplayLayout(false);
    m_form.titleBarWidget->show();
    for (QWidget* widget : {static_cast<QWidget*>(m_form.gamutButton), static_cast<QWidget*>(m_form.resultsButton),
                            static_cast<QWidget*>(m_form.lutsButton), static_cast<QWidget*>(m_form.baButton),
                            static_cast<QWidget*>(m_form.cbPreviewImages), static_cast<QWidget*>(m_form.beforeButton),
                            static_cast<QWidget*>(m_form.afterButton)})
        widget->hide();
    // Null when the page was given another kind of model, and reset by QPointer once the model is
    // deleted. The slots therefore test it at each use instead of relying on this one check.
    m_printerModel = qobject_cast<PrinterIccProfileModel*>(model);
    if (m_printerModel) {
        connect(m_printerModel, &IccProfileModel::sgProfileCreationFinish, this,
                &PrinterIccProfileView::onProfileCreationFinish);
        connect(m_printerModel, &IccProfileModel::sgProfileLoaded, this, &PrinterIccProfileView::onProfileLoaded);
        // A new workflow has no profile yet: its step is not done, whatever the last run built.
        connect(m_printerModel, &IccProfileModel::sgWorkFlowTypeChanged, this,
                [this] { emit sgWorkflowStepSetGreen(eWorkflowStep::IccProfile, false); });
    }
}

PrinterIccProfileView::~PrinterIccProfileView() = default;

void PrinterIccProfileView::on_compareProfileButton_clicked()
{
    profileList()->raise();
    profileList()->show();
}

// Shows the file name with its suffix but hands the chart title on without it. completeBaseName()
// drops only the last suffix: "Gloss.v2.icc" stays whole in the field and gives the title
// "Gloss.v2".
void PrinterIccProfileView::showProfileName(const QString& profilePath)
{
    const QFileInfo profile(profilePath);
    m_form.profileNameLineEdit->setText(profile.fileName());
    if (m_printerModel)
        m_printerModel->setChartTitle(profile.completeBaseName());
}

void PrinterIccProfileView::onProfileLoaded()
{
    IccProfileView::onProfileLoaded();
    if (m_model)
        showProfileName(m_model->profilePath());
}

// The flag stored here also decides where addLoadedProfile() takes its colours from: the embedded
// CxF data when set, the AToB tables when not.
void PrinterIccProfileView::on__enableCxfChk_clicked(bool checked)
{
    IccProfileView::on__enableCxfChk_clicked(checked);
    if (m_model)
        m_model->setIncludeCxfData(checked);
}

// Qt emits activated only for a choice made by the user, so refilling the combo box in
// onUpdateView() does not come back here and overwrite the model's folder.
void PrinterIccProfileView::on_cbHotFolder_activated(const QString& text)
{
    if (!m_printerModel)
        return;
    m_printerModel->setHotFolder(text);
    updateHotFolderButtons();
}

void PrinterIccProfileView::on_btnHotFolferPlus_clicked()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Select Folder"), QString(), QFileDialog::ShowDirsOnly);
    // An empty string means that the folder dialog was cancelled.
    if (folder.isEmpty() || !m_printerModel)
        return;
    // Writability is tested before the folder enters the list, since created profiles are to be
    // copied there. A refused folder leaves both the list and the selection unchanged.
    if (FileUtilities::instance()->isFolderWritable(folder)) {
        m_printerModel->addHotFolder(folder);
        onUpdateView();
        return;
    }
    QMessageBox::warning(QApplication::activeWindow(), PrinterIccProfileViewDetail::applicationName(),
                         tr("The selected folder is not writable. Profile can not be saved to this folder."),
                         QMessageBox::Ok);
}

void PrinterIccProfileView::on_btnHotFolferMinus_clicked()
{
    if (!m_printerModel)
        return;
    m_printerModel->removeHotFolder(m_form.cbHotFolder->currentText());
    // The model has picked a new selection by now, so the combo box is refilled from it rather
    // than edited in place.
    onUpdateView();
}

void PrinterIccProfileView::onRunProgressTimer(bool run)
{
    if (run) {
        // A second start replaces the running timer. Without the delete the old one would live on
        // as a child of the page and poll alongside the new one.
        delete m_progressTimer;
        m_progressTimer = new QTimer(this);
        connect(m_progressTimer, &QTimer::timeout, this, &PrinterIccProfileView::onTimeout);
        m_progressTimer->start(PrinterIccProfileViewDetail::ProgressInterval);
        return;
    }
    stopProgressTimer(m_progressTimer);
}

// The optimisation has its own progress counter in the engine, so the workflow type decides which
// one is read. For a type not listed here progress stays 0 and is emitted as 0%.
void PrinterIccProfileView::onTimeout()
{
    const int type = WorkflowModel::getWorkflowType();
    int progress = 0;
    if (type == static_cast<int>(eWorkflowType::PrinterProfileOptimization))
        progress = QuartzelSDKWrapper::instance()->profileOptimizationProgress();
    else if (type == 5 || type == 6 || type == 8)
        progress = QuartzelSDKWrapper::instance()->profileBuildProgress();
    // A negative value is no percentage; skipping it leaves the last shown progress standing.
    if (progress < 0)
        return;
    emit sgUpdateProgressValue(progress);
    emit sgUpdateMetaInfo(QStringLiteral("%1%").arg(progress));
}

// Rebuilds the whole page from the model. profileName() may derive a name from the chart title and
// store it, so this refresh can also change the model. The name ends up focused and selected,
// ready to be typed over.
void PrinterIccProfileView::onUpdateView()
{
    if (!m_printerModel)
        return;
    m_form._titleLabel->setText(m_printerModel->chartTitle());
    m_form.profileNameLineEdit->setText(m_printerModel->profileName());
    m_form.cbHotFolder->clear();
    m_form.cbHotFolder->addItems(m_printerModel->hotFolders());
    m_form.includecxfWidget->setVisible(WorkflowModel::getWorkflowType()
                                        != static_cast<int>(eWorkflowType::PrinterProfileEasy));
    // This has to follow addItems(), because clear() has dropped the selection. The match is exact
    // and case-sensitive; a folder that is not in the list gives -1, which leaves nothing
    // selected.
    m_form.cbHotFolder->setCurrentIndex(
        m_form.cbHotFolder->findText(m_printerModel->hotFolder(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    IccProfileView::onUpdateView();
    showMissingData();
    m_form.profileNameLineEdit->setFocus(Qt::OtherFocusReason);
    m_form.profileNameLineEdit->selectAll();
}

void PrinterIccProfileView::showMissingData()
{
    // The form's own text is kept before the first overwrite, so that it can return once the chart
    // data suffice. Reading it later would pick up a missing-data message instead.
    if (m_startText.isEmpty())
        m_startText = m_form.label_5->text();
    const QString missing = m_printerModel ? m_printerModel->missingDataText() : QString();
    m_form.label_5->setWordWrap(true);
    m_form.label_5->setText(missing.isEmpty() ? m_startText : missing);
}

// The translated "None" entry cannot be removed, so the minus button is enabled only while a real
// folder is selected.
void PrinterIccProfileView::updateHotFolderButtons()
{
    m_form.btnHotFolferMinus->setEnabled(m_printerModel && m_printerModel->isHotFolderUsed());
}

void PrinterIccProfileView::updateDistributionAvailability()
{
    IccProfileView::updateDistributionAvailability();
    m_form.hotFolderWarning->setVisible(!isHotFolderWritable());
}

// The checks run from cheap to specific: the file must open, its data must load, its colour space
// must be readable and at least one measurement condition must be present. Each of these failures
// shows its own message and leaves the gamut view untouched.
bool PrinterIccProfileView::addLoadedProfile(const QString& profilePath, bool replace)
{
    int version = 0;
    std::unique_ptr<Cxf3ProfileFile> file(Cxf3ProfileFile::openFromProfile(profilePath, version));
    if (!file) {
        PrinterIccProfileViewDetail::loadingError(tr("Unsupported profile type."));
        return false;
    }
    TestChartInfo chart;
    // Set before loading, so that the reader already knows the standard when it reads the
    // measurements; -1 stands for no conversion.
    file->setCalibrationStandard(static_cast<int>(m_measurementCalibration));
    bool read = false;
    if (m_model && m_model->includeCxfData()) {
        read = file->load(chart, WorkflowModel::getWorkflowType());
    } else if (m_model) {
        // The AToB route needs a measurement condition, and takes the first one of the first
        // measured patch. With no measured patches there is no condition, loadFromAToB() is not
        // called and the loading error is shown.
        const QList<Quvx::Patch> patches = m_model->measuredPatches();
        const Quvx::IlluminationModeList conditions =
            patches.isEmpty() ? Quvx::IlluminationModeList() : patches.first().mConditionList();
        read = !conditions.isEmpty() && file->loadFromAToB(chart, static_cast<int>(conditions.first()));
    }
    if (!read) {
        PrinterIccProfileViewDetail::loadingError(tr("Error loading data from profile."));
        return false;
    }
    QuvColorSpace colorSpace = kQuvColorSpace_None;
    // Only the success of this call matters here; the colour space itself is not used further.
    if (!file->profileColorSpace(colorSpace)) {
        PrinterIccProfileViewDetail::loadingError(tr("Error reading colorspace."));
        return false;
    }
    Quvx::IlluminationModeList conditions;
    if (!Quvx::PatchVec(chart.patchesRef()).getMeasurementConditions(conditions) || conditions.isEmpty()) {
        PrinterIccProfileViewDetail::loadingError(tr("Cannot load this profile. No measurements found."));
        return false;
    }
    if (!chart.hasAnyMeasurement())
        return true;
    // Tells the gamut view whether the condition selected in the chart has measurements, as
    // opposed to some other condition only.
    const bool complete =
        chart.hasMeasurementsForCondition(static_cast<eIlluminationMode>(chart.selectedMeasurementCondition()));
    if (!addProfileToGamutView(chart.patches(), complete, profilePath, replace))
        return false;
    refreshGamutView();
    return true;
}

void PrinterIccProfileView::on_createProfileButton_clicked()
{
    // Without complete chart data the build cannot start: the user is told
    // what is missing and where to get it.
    const QString missing = m_printerModel ? m_printerModel->missingDataText() : QString();
    if (!missing.isEmpty()) {
        showMissingData();
        WorkFlow::showWarningMessage(missing);
    }
    onCreateAndSaveProfile();
}

// Polling ends and the button is disabled at once, without waiting for the build to wind down, so
// a second click cannot send another cancel.
void PrinterIccProfileView::on_cancelProfileButton_clicked()
{
    if (m_model)
        m_model->cancelProfileCreation();
    onRunProgressTimer(false);
    m_form.cancelProfileButton->setEnabled(false);
}

void PrinterIccProfileView::onProfileCreationFinish(bool success, const QString& lastError, int status)
{
    // Invalid target data still give a profile, copied to its destinations;
    // a failed build is never shown as created, and a cancel is no error.
    if (success && status == PrinterIccProfileViewDetail::StatusTargetInvalidData)
        status = 0;
    // The step shows the outcome before the message about it waits for the user.
    onRunProgressTimer(false);
    emit sgWorkflowStepSetGreen(eWorkflowStep::IccProfile, success);
    // The base page must not take a failure with status 0 for a success, so it gets -1 instead.
    // Traced through: (true, 79) arrives as 0, (false, 0) as -1 and (false, 53) as 53.
    IccProfileView::onProfileCreationFinish(success, success || status != 0 ? status : -1);
    if (status == 0 && success) {
        // This sets the chart title from the created file before onUpdateView() below reads the
        // title back from the model.
        if (m_model)
            showProfileName(m_model->profilePath());
        emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
    } else if (status != PrinterIccProfileViewDetail::StatusCancelled) {
        showProfileCreationError(lastError, status);
    }
    onUpdateView();
}

// Only remembered here; it takes effect the next time addLoadedProfile() reads a profile.
void PrinterIccProfileView::onSetMeasurementCalibration(eDeviceCalibrationStandard standard)
{
    m_measurementCalibration = standard;
}

// Both iterative workflows start from the profile the model currently points to. Without a path
// the user gets a warning and no signal is sent, so receivers of the signal can count on a
// non-empty path.
void PrinterIccProfileView::startIterative(eWorkflowType type)
{
    const QString path = m_model ? m_model->profilePath() : QString();
    if (path.isEmpty()) {
        QMessageBox::warning(QApplication::activeWindow(), PrinterIccProfileViewDetail::applicationName(), tr("No profile to load."),
                             QMessageBox::Ok);
        return;
    }
    emit sgStartIterativeProfileWithProfileName(path, type);
}

void PrinterIccProfileView::onIterativeProfileClicked()
{
    startIterative(eWorkflowType::PrinterProfileOptimization);
}

void PrinterIccProfileView::onDuruvAzovovoClicked()
{
    startIterative(eWorkflowType::SwatchelProof);
}
