/*
 * Runs the scanner's profile page: it fills the name, version and hot folder fields from the
 * current model, starts a build, and switches between the not-generated page and the results page
 * with the scan's statistics. The model can change while the page lives: hooks on
 * ScannerProfileWorkflow lead to setModel, whose call of setLocalModel moves the signal
 * connections to the new model. m_connected ties the finish and load signals to the time the page
 * is shown, so showEvent and hideEvent have to stay a matching pair. The scanner model is held in
 * a QPointer that can turn null, hence the checks before its use.
 */
#include "ScannerIccProfileView.h"

#include "ChromaticityWidget.h"
#include "Customization.h"
#include "Exception.h"
#include "FileUtilities.h"
#include "OptionNames.h"
#include "PalimorSettings.h"
#include "ScannerIccProfileModel.h"
#include "ScannerProfileWorkflow.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

ScannerIccProfileView::ScannerIccProfileView(IccProfileModel* model, QWidget* parent)
    : IccProfileView(model, parent)
{
    // Throws for a wrong model type, so the lines below can count on m_scannerModel being set.
    setLocalModel(model);
    m_pageModel = m_scannerModel;
    m_form.customImagePage->setAcceptDrops(true);
    m_form.chromaticityWidget->hideLuminanceAndWhitePoint();
    // The hooks are reached through a static function and capture this page, so they must not
    // outlive it; the destructor clears both.
    ScannerProfileWorkflow::PageHooks& hooks = ScannerProfileWorkflow::pageHooks();
    hooks.setIccModel = [this](ScannerIccProfileModel* next) { setModel(next); };
    hooks.releaseIccModel = [this](ScannerIccProfileModel* leaving) {
        // Falls back to the page's own model only if the leaving one is still on show. If another
        // workflow has already lent its model, that one stays.
        if (m_scannerModel == leaving && m_pageModel && m_pageModel != leaving)
            setModel(m_pageModel);
    };
}

ScannerIccProfileView::~ScannerIccProfileView()
{
    // Both lambdas hold this page's address; a workflow calling one after the page is gone would
    // reach a deleted object.
    ScannerProfileWorkflow::pageHooks().setIccModel = nullptr;
    ScannerProfileWorkflow::pageHooks().releaseIccModel = nullptr;
}

void ScannerIccProfileView::setLocalModel(IccProfileModel* mdl)
{
    // qobject_cast gives null for a null pointer as well as for another model class, so both end
    // in the exception.
    auto* scanner = qobject_cast<ScannerIccProfileModel*>(mdl);
    if (!scanner) {
        m_scannerModel = nullptr;
        throw Exception(QStringLiteral("%1: ScannerIccProfileView: model must be ScannerIccProfileModel."));
    }
    // The old model has to be disconnected before m_scannerModel is overwritten, as
    // connectScannerModel works on whatever that member points to. On a hidden page nothing is
    // connected here; the next showEvent does it.
    const bool wasConnected = m_connected;
    if (wasConnected)
        connectScannerModel(false);
    m_scannerModel = scanner;
    // Not bound to visibility, unlike the signals in connectScannerModel. The unique connection
    // keeps a repeated call with the same model from running the slot twice per signal.
    connect(scanner, &IccProfileModel::sgReadyToMakeProfile, this, &IccProfileView::onReadyToMakeProfile,
            Qt::UniqueConnection);
    if (wasConnected)
        connectScannerModel(true);
}

void ScannerIccProfileView::setModel(IccProfileModel* model)
{
    // The base page keeps its own pointer, m_model, next to m_scannerModel; both have to be set
    // here so that they name the same object.
    IccProfileView::setModel(model);
    setLocalModel(model);
}

// The empty body keeps the base page's resize handling from running.
void ScannerIccProfileView::resizeEvent(QResizeEvent*)
{
}

// Connects or disconnects the two signals that matter only while the page is shown. It leaves
// m_connected alone: the callers keep that flag, and setLocalModel relies on it being unchanged
// between its two calls.
void ScannerIccProfileView::connectScannerModel(bool connectIt)
{
    if (!m_scannerModel)
        return;
    if (connectIt) {
        connect(m_scannerModel, &IccProfileModel::sgProfileCreationFinish, this,
                &ScannerIccProfileView::onProfileCreationFinish, Qt::UniqueConnection);
        connect(m_scannerModel, &IccProfileModel::sgProfileLoaded, this, &ScannerIccProfileView::onProfileLoaded,
                Qt::UniqueConnection);
    } else {
        disconnect(m_scannerModel, &IccProfileModel::sgProfileCreationFinish, this,
                   &ScannerIccProfileView::onProfileCreationFinish);
        disconnect(m_scannerModel, &IccProfileModel::sgProfileLoaded, this, &ScannerIccProfileView::onProfileLoaded);
    }
}

// Rebuilds the list from the name table and selects the stored version, or entry 1 of the table if
// none is stored. A stored name that matches no item makes findText return -1, and the first item
// is taken. Selecting by code does not emit textActivated, so filling the box never writes the
// setting back.
void ScannerIccProfileView::fillVersionBox()
{
    QComboBox* box = m_form.versionComboBox;
    box->clear();
    const OptionNameTable names = iccVersionNames();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        box->addItem(it.value());
    const QString stored =
        PalimorSettings::instance()->value(QStringLiteral("Scanner Icc Version"), names.value(1)).toString();
    const int index = box->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

void ScannerIccProfileView::showEvent(QShowEvent* event)
{
    fillVersionBox();
    setDisplayLayout(false);
    // Qt can send a show event again without a hide event handled in between, for example when a
    // minimised window is restored; the flag keeps the connections single.
    if (!m_connected) {
        connectScannerModel(true);
        connect(m_form.versionComboBox, &QComboBox::textActivated, this,
                &ScannerIccProfileView::on_versionComboBox_activated, Qt::UniqueConnection);
        m_connected = true;
    }
    IccProfileView::showEvent(event);
    // Comes after the base handler so that the choice made here stands: a model that already has a
    // profile path opens on the results, otherwise on the not-generated page.
    showResults(m_model && !m_model->profilePath().isEmpty());
    showMissingData();
}

// From here until the next show the page hears nothing of finished or loaded profiles; showEvent
// then picks the page again from the model's profile path.
void ScannerIccProfileView::hideEvent(QHideEvent* event)
{
    if (m_connected) {
        connectScannerModel(false);
        disconnect(m_form.versionComboBox, &QComboBox::textActivated, this,
                   &ScannerIccProfileView::on_versionComboBox_activated);
        m_connected = false;
    }
    IccProfileView::hideEvent(event);
}

void ScannerIccProfileView::onUpdateView()
{
    if (!m_scannerModel)
        return;
    m_form.profileNameLineEdit->setText(m_scannerModel->profileName());
    // Cleared first, since addItems appends and each refresh would otherwise repeat the folders.
    m_form.cbHotFolder->clear();
    m_form.cbHotFolder->addItems(m_scannerModel->hotFolders());
    const int type = WorkflowModel::getWorkflowType();
    // The widget is hidden for workflow types 3, 4 and 16 and shown for the others.
    m_form.includecxfWidget->setVisible(type != 16 && type != 3 && type != 4);
    // If the model's folder is not in the list, findText gives -1 and the box is left without a
    // selection.
    m_form.cbHotFolder->setCurrentIndex(
        m_form.cbHotFolder->findText(m_scannerModel->hotFolder(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    IccProfileView::onUpdateView();
    // With the whole name selected, the first key typed replaces it.
    m_form.profileNameLineEdit->setFocus(Qt::OtherFocusReason);
    m_form.profileNameLineEdit->selectAll();
}

void ScannerIccProfileView::on_cbHotFolder_activated(const QString& text)
{
    if (!m_scannerModel)
        return;
    m_scannerModel->selectHotFolder(text);
    // The minus button depends on the model's folder choice, so it is refreshed after the model
    // has changed.
    updateHotFolderButtons();
}

void ScannerIccProfileView::updateHotFolderButtons()
{
    m_form.btnHotFolferMinus->setEnabled(m_scannerModel && m_scannerModel->isHotFolderUsed());
}

void ScannerIccProfileView::on_btnHotFolferPlus_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select Folder"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string. The model is checked after the dialog because
    // its event loop may run long enough for the workflow to delete the model.
    if (folder.isEmpty() || !m_scannerModel)
        return;
    if (FileUtilities::instance()->isFolderWritable(folder)) {
        m_scannerModel->addHotFolder(folder);
        onUpdateView();
        return;
    }
    QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                         tr("The selected folder is not writable. Profile can not be saved to this folder."),
                         QMessageBox::Ok);
}

void ScannerIccProfileView::on_btnHotFolferMinus_clicked()
{
    if (!m_scannerModel)
        return;
    m_scannerModel->removeHotFolder(m_form.cbHotFolder->currentText());
    onUpdateView();
}

void ScannerIccProfileView::on_createProfileButton_clicked()
{
    // Without the scan's patches or their reference values the build cannot
    // start: the user is told which step still wants its part.
    const QString missing = missingDataText();
    if (!missing.isEmpty())
        WorkFlow::showWarningMessage(missing);
    onCreateAndSaveProfile();
}

// Patches are asked for first, as reference values mean nothing without them. The text is also
// empty when there is no model or workflow, so an empty result alone does not prove that the data
// is complete.
QString ScannerIccProfileView::missingDataText() const
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    if (!m_scannerModel || !workflow || m_scannerModel->isDataComplete())
        return QString();
    if (workflow->patches().isEmpty())
        return tr("The profile cannot be saved: the patches of the scan have not been read.\n\nSet the four crop "
                  "marks of the target on the Load Target step, then choose its reference file on the Reference "
                  "step.");
    return tr("The profile cannot be saved: the scanned patches have no reference values.\n\nChoose the reference "
              "file of the target on the Reference step.");
}

// The page without a profile says what the build still wants, or how to start it.
void ScannerIccProfileView::showMissingData()
{
    // Taken on the first call, before the label is overwritten; later the label may hold a reason
    // instead of the start text.
    if (m_startText.isEmpty())
        m_startText = m_form.label_5->text();
    const QString missing = missingDataText();
    // The reasons run longer than the page is wide.
    m_form.label_5->setWordWrap(true);
    m_form.label_5->setText(missing.isEmpty() ? m_startText : missing);
}

// A scanner build cannot be cancelled.
void ScannerIccProfileView::on_cancelProfileButton_clicked()
{
}

void ScannerIccProfileView::on__enableCxfChk_clicked(bool checked)
{
    IccProfileView::on__enableCxfChk_clicked(checked);
    if (m_model)
        m_model->setIncludeCxfData(checked);
}

void ScannerIccProfileView::on_versionComboBox_activated(const QString& versionSelected)
{
    if (m_scannerModel)
        m_scannerModel->onVersionSelected(versionSelected);
}

void ScannerIccProfileView::onProfileLoaded()
{
    IccProfileView::onProfileLoaded();
    if (m_model)
        m_form.profileNameLineEdit->setText(QFileInfo(m_model->profilePath()).fileName());
}

// checkScanQuality returns true when it has something to report and then fills the message;
// otherwise the note from an earlier scan is hidden.
void ScannerIccProfileView::showScanNote()
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    QString message;
    if (workflow && workflow->checkScanQuality(message)) {
        m_form.lblScanResults->setText(message);
        m_form.scanResultsWidget->show();
    } else {
        m_form.scanResultsWidget->hide();
    }
}

// Sorts a finished build into three outcomes. Result true with status 0 or 79 shows the profile;
// true with 53 shows the unsuccessful result message and stops; everything else ends in the error
// message. For example, true with status 12 shows the not-generated page, passes both inner checks
// and reaches the error text at the end.
void ScannerIccProfileView::onProfileCreationFinish(bool result, const QString& lastError, int xrStatus)
{
    emit sgWorkflowStepSetGreen(eWorkflowStep::IccScannerProfile, result);
    emit sgRunProgressTimer(false);
    emit sgUpdateProgressValue(-1);
    if (result) {
        showResults(xrStatus == 0 || xrStatus == 79);
        emit sgWorkflowStepSetGreen(eWorkflowStep::IccScannerProfile, true);
        if (xrStatus == 0 || xrStatus == 79) {
            if (m_scannerModel)
                m_scannerModel->onProfileFinished();
            const QFileInfo profile(m_model ? m_model->profilePath() : QString());
            m_form.profileNameLineEdit->setText(profile.fileName());
            // completeBaseName drops only the last suffix: "Scan.v2.icc" gives "Scan.v2".
            m_form._titleLabel->setText(profile.completeBaseName());
            showScanNote();
            showCreationResultMessage(true);
            return;
        }
        if (xrStatus == 53) {
            showCreationResultMessage(false);
            return;
        }
    } else {
        showResults(false);
        emit sgWorkflowStepSetGreen(eWorkflowStep::IccScannerProfile, false);
    }
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    QString message;
    int status = xrStatus;
    // A reported problem with the scan takes precedence over the build's own error text, since it
    // tells the user what to do about it.
    if (workflow && workflow->checkScanQuality(message))
        showProfileCreationError(message, status);
    else
        showProfileCreationError(lastError, status);
}

void ScannerIccProfileView::showResults(bool show)
{
    m_form.createProfileButton->show();
    m_form.cancelProfileButton->hide();
    if (!show) {
        m_form.profileViewStackedWidget->setCurrentWidget(m_form.profileNotGenPage);
        return;
    }
    m_form.profileViewStackedWidget->setCurrentWidget(m_form.scannerResultsPage);
    // All six are reset first, because a getter that returns false leaves its label untouched and
    // the figure of an earlier profile would remain.
    QLabel* labels[6] = {m_form.lblDeltaEAll, m_form.lblDeltaECMC, m_form.lblInGamut, m_form.lblOutGamut,
                         m_form.lblDeltaEInGamut, m_form.lblDeltaE_CMCInGamut};
    for (QLabel* label : labels)
        label->setText(tr("N\\A"));
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    if (!workflow)
        return;
    const auto number = [](double value) { return QString::number(value, 'f', 2); };
    double value = 0;
    if (workflow->averageDeltaEAll(value))
        m_form.lblDeltaEAll->setText(number(value));
    if (workflow->averageDeltaECMC(value))
        m_form.lblDeltaECMC->setText(number(value));
    // The workflow supplies only the share inside the gamut; the other is the rest to 100. A value
    // of 97.25 shows as "97.25%" and "2.75%".
    if (workflow->percentInGamut(value)) {
        m_form.lblInGamut->setText(QStringLiteral("%1%").arg(number(value)));
        m_form.lblOutGamut->setText(QStringLiteral("%1%").arg(number(100.0 - value)));
    }
    if (workflow->averageDeltaEInGamut(value))
        m_form.lblDeltaEInGamut->setText(number(value));
    if (workflow->averageDeltaECMCInGamut(value))
        m_form.lblDeltaE_CMCInGamut->setText(number(value));
}
