/*
 * Drives the profile page: it moves names and folder choices between the form and the model,
 * starts a build and shows how it ended. A build passes through onCreateAndSaveProfile, which asks
 * the model for permission, lets onStartProfileCreation settle the overwrite question and switch
 * the page, then has the model start; onProfileCreationFinish later restores the buttons and picks
 * the final page. The model is held through a QPointer that turns null when the model is deleted,
 * so handlers test it before use. The flag m_proceed carries the overwrite answer from one method
 * to the other, and m_signalsConnected keeps the focus connection to one while the page is shown.
 * Many slots are empty or only log, to be overridden by derived pages.
 */
#include "IccProfileView.h"

#include "ChromaticityWidget.h"
#include "EditionFacts.h"
#include "EditProfileList.h"
#include "FileUtilities.h"
#include "GamutDescription.h"
#include "GamutWindow.h"
#include "IccProfileModel.h"
#include "Logger.h"
#include "LutsPlot.h"
#include "QuvShrinkWidget.h"
#include "StringsFactory.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

QString applicationName()
{
    return EditionFacts::instance()->applicationName();
}

// The range includes both ends: 3, 4 and 5 count, 2 and 6 do not. showEvent uses it to choose the
// title and to hide a label.
bool isBasicModeType(int type)
{
    return type >= 3 && type <= 5;
}

}

// Virtual methods called from here run in this class's version, because a derived page is not yet
// constructed; an override of onUpdateView, for example, first runs when the page is shown.
IccProfileView::IccProfileView(IccProfileModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_profileList(nullptr)
{
    m_profileList = new EditProfileList(this);
    m_form.setupUi(this);
    EditionFacts* edition = EditionFacts::instance();
    m_form.lblIccProfileNotYetGeneratedIcon->setPixmap(
        QPixmap(edition->styleResourcePrefix() + QStringLiteral("Profile-icon-disabled-75x75.png")));
    m_form.lblIccProfileIcon->setPixmap(
        QPixmap(edition->workflowButtonResourcePrefix() + QStringLiteral("Profile-icon-75x75.png")));
    // The click handlers flip these flags, so starting from false leaves all three groups
    // expanded, with matching icons.
    m_nameExpanded = m_versionExpanded = m_distributionExpanded = false;
    on_profileNameButton_clicked();
    on_profileVersionButton_clicked();
    on_profileDistributionButton_clicked();
    onUpdateView();
    // The gamut widget may be null, as the tests elsewhere on this page allow for, so its colours
    // and legend are set in this callback instead of here.
    m_form.gamutViewMade = [this] {
        applyGamutViewColours();
        m_form.gamutWidget->legendVisible = true;
    };
    m_form.lutsWidget->initPlot();

    // The starting page is chosen before connectModelSignals runs, so this change does not reach
    // onProfileStackedWidgetPageChanged.
    m_form.profileViewStackedWidget->setCurrentWidget(m_form.profileNotGenPage);
    for (QWidget* widget : {static_cast<QWidget*>(m_form.beforeButton), static_cast<QWidget*>(m_form.afterButton),
                            static_cast<QWidget*>(m_form.cbPreviewImages),
                            static_cast<QWidget*>(m_form.cancelProfileButton),
                            static_cast<QWidget*>(m_form.btnLoadImage), static_cast<QWidget*>(m_form.btnRestoreImage)})
        widget->hide();
    m_form.compareProfileButton->setEnabled(false);
    m_form.profileNameLineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_form._enableCxfChk->setChecked(true);
    m_form._disableCxfWarningIcn->hide();
    m_form._disableCxfWarningLbl->hide();
    m_form.sysLevelWidget->hide();
    setObjectName(QStringLiteral("_iccProfileView"));

    connectModelSignals();

    m_form.hotFolderWarning->hide();
    // A button's position here is its slot number: yellow 0, magenta 1, black 2, cyan 3. The
    // profile list's sgShowToggled uses the same numbers, so reordering the buttons would make the
    // list switch the wrong one.
    m_slotButtons = {m_form._yellowButton, m_form._magentaButton, m_form._blackButton, m_form._cyanButton};
    updateSlotButtons();
    setSlotButtonsVisible(false);
    m_form._openEditGamutListButton->hide();
    for (QPushButton* button : m_slotButtons)
        button->setChecked(true);
    // A slot number outside the button list is ignored. For example, -1 or 4 changes nothing,
    // while 2 sets the black button.
    connect(m_profileList, &EditProfileList::sgShowToggled, this, [this](int slot, bool show) {
        if (slot >= 0 && slot < m_slotButtons.size())
            m_slotButtons[slot]->setChecked(show);
    });
}

IccProfileView::~IccProfileView()
{
    // Destroying a shown page moves the focus; the page must not hear it.
    if (m_signalsConnected)
        disconnect(qApp, &QApplication::focusChanged, this, &IccProfileView::onFocusChanged);
    if (m_form.gamutWidget)
        m_form.gamutWidget->clearGamutDescriptions();
    deleteGamutDescriptions();
    // The list is also a child of this widget. Deleting it here takes it out of the parent's
    // children, so the QWidget destructor does not delete it again.
    delete m_profileList;
}

// Without a model only the form's own widgets are connected. The model's signals bring readiness,
// gamut updates, workflow changes and resets to this page.
void IccProfileView::connectModelSignals()
{
    if (m_model) {
        connect(m_model, &IccProfileModel::sgReadyToMakeProfile, this, &IccProfileView::onReadyToMakeProfile);
        connect(m_model, &IccProfileModel::sgUpdateGamutView, this, &IccProfileView::onUpdateGamutGraph);
        connect(m_model, &IccProfileModel::sgWorkFlowTypeChanged, this, &IccProfileView::onWorkFlowTypeChanged);
        connect(m_model, &IccProfileModel::sgResetView, this, &IccProfileView::onResetView);
    }
    connect(m_form.chromaticityWidget, &ChromaticityWidget::sgShoeSoleViewChanged, this,
            &IccProfileView::onChromaticityCoordinatesChanged);
    connect(m_form.profileViewStackedWidget, &QStackedWidget::currentChanged, this,
            &IccProfileView::onProfileStackedWidgetPageChanged);
}

// The display layout shows the title bar and reminder and hides the hot folder; the other layout
// does the reverse and goes to the gamut page. The ambient controls depend on the model alone, not
// on the layout.
void IccProfileView::setDisplayLayout(bool display)
{
    m_form.titleBarWidget->setVisible(display);
    if (display) {
        prepareDisplayResults();
        // A display profile needs somewhere to go: when neither folder is ticked, the system
        // folder is chosen. The handler is called outright so that the model is told Qt::Checked
        // whether or not the box's own signal reaches it.
        if (!m_form.systemLevelCheckBox->isChecked() && !m_form.userLevelCheckBox->isChecked()) {
            m_form.systemLevelCheckBox->setChecked(true);
            on_systemLevelCheckBox_stateChanged(Qt::Checked);
            m_form.systemLevelCheckBox->setEnabled(true);
        }
    } else {
        m_form.viewStackedWidget->setCurrentWidget(m_form.gamutPage);
    }
    m_form.hotFolderWidget->setVisible(!display);
    m_form.profileReminderWidget->setVisible(display);
    const bool ambient = m_model && m_model->offersAmbientMonitoring();
    m_form.ambientLightButtonWidget->setVisible(ambient);
    m_form.ambientMonitoringWidget->setVisible(ambient);
}

void IccProfileView::clearProfileSaved()
{
    m_profileSaved = false;
}

// Turns true as soon as onCreateAndSaveProfile has started a build, not when the build ends, and
// stays so until clearProfileSaved.
bool IccProfileView::isProfileSaved()
{
    return m_profileSaved;
}

// Only the pointer changes. The controls keep their old contents until onUpdateView runs, which
// happens at the latest when the page is next shown.
void IccProfileView::setModel(IccProfileModel* model)
{
    m_model = model;
}

void IccProfileView::onProfileStackedWidgetPageChanged(int index)
{
    if (index == m_form.profileViewStackedWidget->indexOf(m_form.profileNotGenPage))
        m_form.createProfileButton->setText(tr("Save Profile"));
}

// True means that a build was started, not that it succeeded; the outcome arrives through
// onProfileCreationFinish. Each refusal returns false before the model is asked to start.
bool IccProfileView::onCreateAndSaveProfile()
{
    if (!m_model)
        return false;
    // The step's data may have changed since readiness was last told: the
    // button follows the answer instead of staying enabled for nothing.
    if (!m_model->isAllowedToMakeProfile()) {
        onReadyToMakeProfile(false);
        return false;
    }
    QString errorText;
    if (!m_model->checkBeforeProfileCreation(errorText)) {
        QMessageBox::critical(this, applicationName(), errorText, QMessageBox::Ok);
        return false;
    }
    // The overwrite question runs an event loop, in which the page may be
    // given another model or lose this one: nothing is started then.
    const QPointer<IccProfileModel> model = m_model;
    // False means that an existing profile must be asked about. The method returns nothing: its
    // answer is left in m_proceed, which is read below.
    onStartProfileCreation(false);
    if (!model || model != m_model)
        return false;
    if (m_model->profileName() != m_form.profileNameLineEdit->text())
        m_model->setProfileName(m_form.profileNameLineEdit->text());
    if (!m_proceed)
        return false;
    m_model->startProfileCreation(m_model->profileName());
    onRunProgressTimer(true);
    m_profileSaved = true;
    return true;
}

void IccProfileView::on_compareProfileButton_clicked()
{
}

// Despite its name this starts no build. It decides whether one may go ahead, leaves the decision
// in m_proceed and, if so, switches the page to its building state. Passing true skips the
// question about an existing profile.
void IccProfileView::onStartProfileCreation(bool overwite)
{
    const QString name = m_model ? m_model->profileName() : QString();
    // A missing model gives an empty name as well, so this return also covers that case and
    // m_model can be used below without another test.
    if (name.isEmpty()) {
        m_proceed = false;
        QMessageBox::critical(this, applicationName(), tr("Profile file name is missing."));
        return;
    }
    m_proceed = true;
    if (m_model->profileExists(name) && !overwite) {
        const QPointer<IccProfileModel> asked = m_model;
        // Replacing a profile that may be installed is never the default.
        const QMessageBox::StandardButton answer =
            QMessageBox::question(this, applicationName(), tr("<%1> already exists.\nOverwite?").arg(name),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // A model replaced under the question was not asked about.
        if (answer != QMessageBox::Yes || !asked || asked != m_model) {
            m_proceed = false;
            // The whole name is selected so that typing replaces it at once.
            m_form.profileNameLineEdit->setFocus(Qt::OtherFocusReason);
            m_form.profileNameLineEdit->selectAll();
            return;
        }
    }
    // From here on Cancel takes the place of Create, until onProfileCreationFinish or onResetView
    // swaps them back.
    m_form.cancelProfileButton->show();
    m_form.cancelProfileButton->setEnabled(true);
    m_form.createProfileButton->hide();
    m_form.btnLoadImage->hide();
    m_form.btnRestoreImage->hide();
    m_form.profileViewStackedWidget->setCurrentWidget(m_form.profileGenPage);
    emit sgRunProgressTimer(true);
}

void IccProfileView::onCancelProfileCreation()
{
}

// The status alone chooses the page: 0 is a finished profile, 53 a cancelled build, and any other
// value leaves the page as it is. The result flag only counts for sgEnableIterativeWorkflow, which
// needs both true and status 0.
void IccProfileView::onProfileCreationFinish(bool result, int xrStatus)
{
    onUpdateGamutGraph();
    emit sgRunProgressTimer(false);
    emit sgUpdateProgressValue(-1);
    emit sgEnableIterativeWorkflow(xrStatus == 0 && result);
    m_form.createProfileButton->show();
    m_form.cancelProfileButton->hide();
    m_form.btnLoadImage->hide();
    m_form.btnRestoreImage->hide();
    if (xrStatus == 0) {
        m_form.compareProfileButton->setEnabled(true);
        // The button stays disabled after a success until onReadyToMakeProfile enables it again,
        // whereas a cancelled build can be retried at once.
        m_form.createProfileButton->setEnabled(false);
        m_form.profileViewStackedWidget->setCurrentWidget(createdProfilePage());
        showCreationResultMessage(true);
    } else if (xrStatus == 53) {
        m_form.createProfileButton->setEnabled(true);
        m_form.profileViewStackedWidget->setCurrentWidget(m_form.profileNotGenPage);
        showCreationResultMessage(false);
    }
}

QWidget* IccProfileView::createdProfilePage()
{
    return m_form.optionsPage;
}

void IccProfileView::showCreationResultMessage(bool success)
{
    const QString prefix = EditionFacts::instance()->resourcePrefix();
    const QString text = success ? tr("Profile saved successfully.\nClick \"Ok\" to dismiss this dialog,\n"
                                      "then click \"Home\" button to continue.")
                                 : tr("Profile creation has been cancelled.");
    const QString picture = prefix + (success ? QStringLiteral("glossycheckgreen.png") : QStringLiteral("RedX.png"));
    // exec() blocks until the box is dismissed, so callers switch the page first and the user sees
    // the new page behind the message.
    QMessageBox box(QMessageBox::NoIcon, applicationName(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.setIconPixmap(QPixmap(picture));
    box.exec();
}

// Statuses 127 to 131 have sentences of their own; for the rest lastError is shown as it came.
// Status 129, for example, ignores lastError and reports the missing white patch. The status is
// taken by reference but not changed.
void IccProfileView::showProfileCreationError(const QString& lastError, int& xrStatus)
{
    QString sentence;
    switch (xrStatus) {
    case 127:
        sentence = tr("There is too much variation between identical patches.");
        break;
    case 128:
        sentence = tr("The gamut of this device is not supported.");
        break;
    case 129:
        sentence = tr("The test chart is missing the white patch.");
        break;
    case 130:
        sentence = tr("The test chart's white patch is darker than other patches.");
        break;
    case 131:
        sentence = tr("The test chart's white patch is darker than the target's black patch.");
        break;
    default:
        sentence = lastError;
        break;
    }
    WorkFlow::showCriticalMessage(tr("Error creating profile.\n\n%1").arg(sentence));
}

// The result must be true even for a cancelled build: true with 0 or 53 gives true, while false
// with 53 and true with 128 both give false.
bool IccProfileView::isCompletedOrCancelled(bool result, int xrStatus)
{
    return result && (xrStatus == 0 || xrStatus == 53);
}

// The flags are set to the opposite of the wanted state because the handlers flip them. With
// collapsed true, each flag becomes true here, then false in its handler, which closes the group.
void IccProfileView::setAllOptionGroupsCollapsed(bool collapsed)
{
    m_nameExpanded = m_versionExpanded = m_distributionExpanded = collapsed;
    on_profileNameButton_clicked();
    on_profileVersionButton_clicked();
    on_profileDistributionButton_clicked();
}

// setChecked emits no stateChanged when the box is already ticked, so the handler is called
// directly to make sure the model is told. The parameter does not affect the tick; it decides
// whether the user may remove it.
void IccProfileView::forceSystemLevel(bool enable)
{
    m_form.systemLevelCheckBox->setChecked(true);
    on_systemLevelCheckBox_stateChanged(Qt::Checked);
    m_form.systemLevelCheckBox->setEnabled(enable);
}

void IccProfileView::on_gamutButton_clicked()
{
}

void IccProfileView::on_lutsButton_clicked()
{
}

void IccProfileView::on_baButton_clicked()
{
}

void IccProfileView::on_resultsButton_clicked()
{
}

void IccProfileView::on_btnLoadImage_clicked()
{
}

void IccProfileView::on_btnRestoreImage_clicked()
{
}

void IccProfileView::on_afterButton_toggled(bool)
{
}

// Only the warning follows the box here; the model's setIncludeCxfData is not called. Ticking the
// box from code emits no clicked signal, which is why the constructor hides the warning itself.
void IccProfileView::on__enableCxfChk_clicked(bool checked)
{
    m_form._disableCxfWarningIcn->setVisible(!checked);
    m_form._disableCxfWarningLbl->setVisible(!checked);
}

void IccProfileView::on_cbPreviewImages_activated(int)
{
}

void IccProfileView::onWorkFlowTypeChanged()
{
    deleteGamutDescriptions();
    if (m_form.gamutWidget)
        m_form.gamutWidget->clearGamutDescriptions();
    m_profileList->removeAllRows();
    m_profileList->reset();
    // The list is empty: nothing to compare until a profile is built or loaded.
    m_form.compareProfileButton->setEnabled(false);
    // This comes after the descriptions are dropped because onResetView picks its page by whether
    // any remain.
    onResetView();
    emit sgEnableIterativeWorkflow(false);
}

// Returns the page to its idle state: the options page if there are gamuts to show, otherwise the
// page for no profile yet. Create comes back disabled and waits for onReadyToMakeProfile.
void IccProfileView::onResetView()
{
    m_form.profileViewStackedWidget->setCurrentWidget(m_gamutDescriptions.isEmpty() ? m_form.profileNotGenPage
                                                                                     : m_form.optionsPage);
    m_form.createProfileButton->show();
    m_form.createProfileButton->setEnabled(false);
    m_form.cancelProfileButton->hide();
    m_form.btnLoadImage->hide();
    m_form.btnRestoreImage->hide();
    const QString name = m_model ? m_model->profileName() : QString();
    m_form._titleLabel->setText(name);
    // setText clears the field's modified flag, so leaving the field does not send this name back
    // to the model as if it had been typed.
    m_form.profileNameLineEdit->setText(name);
}

// This and the next two handlers do nothing but log an error; a page that offers the hot folder
// controls has to override them.
void IccProfileView::on_cbHotFolder_activated(const QString&)
{
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Derived class (using the hot folder needs to implement this.)"));
}

void IccProfileView::on_btnHotFolferPlus_clicked()
{
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Derived class (using the hot folder needs to implement this.)"));
}

void IccProfileView::on_btnHotFolferMinus_clicked()
{
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Derived class (using the hot folder needs to implement this.)"));
}

void IccProfileView::onReadyToMakeProfile(bool isReadyToMakeProfile)
{
    m_form.createProfileButton->setEnabled(isReadyToMakeProfile);
}

// The flag is flipped first, and the icon and the body then follow its new value. It is a
// reference to one of the page's members, so the state lasts until the next click.
void IccProfileView::toggleOptionGroup(bool& expanded, QPushButton* button, QuvShrinkWidget* body)
{
    expanded = !expanded;
    QIcon icon;
    icon.addFile(expanded ? QStringLiteral(":/Expert open.png") : QStringLiteral(":/Expert close.png"), QSize(),
                 QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    if (expanded)
        body->expand();
    else
        body->collapse();
}

void IccProfileView::on_profileNameButton_clicked()
{
    toggleOptionGroup(m_nameExpanded, m_form.profileNameButton, m_form.profileNameWidget);
}

void IccProfileView::on_profileVersionButton_clicked()
{
    toggleOptionGroup(m_versionExpanded, m_form.profileVersionButton, m_form.profileVersionWidget);
}

void IccProfileView::on_profileDistributionButton_clicked()
{
    toggleOptionGroup(m_distributionExpanded, m_form.profileDistributionButton, m_form.profileDistributionWidget);
}

void IccProfileView::on_profileNameLineEdit_editingFinished()
{
    // Leaving the field stores a name typed in it only: a name the program
    // put there may since have been replaced in the model.
    QLineEdit* field = m_form.profileNameLineEdit;
    if (!field->isModified())
        return;
    QString message;
    // An invalid name is reported but stays marked as modified, so it is checked again the next
    // time editing finishes. The same holds when there is no model: the name is kept for a later
    // attempt.
    if (!WorkspaceUtilities::isValidFileName(field->text(), &message)) {
        WorkFlow::showCriticalMessage(message);
        return;
    }
    if (!m_model)
        return;
    // With the mark cleared, a second editingFinished without further typing, such as Return
    // followed by leaving the field, does not store the name again.
    field->setModified(false);
    m_model->setProfileName(field->text());
}

void IccProfileView::on_userLevelCheckBox_stateChanged(int check)
{
    if (m_model)
        m_model->setSaveToUserFolder(check);
}

void IccProfileView::on_systemLevelCheckBox_stateChanged(int checkState)
{
    if (m_model)
        m_model->setSaveToSystemFolder(checkState);
}

void IccProfileView::onChromaticityCoordinatesChanged(bool isUPrimeVPrime)
{
    qDebug() << "IccProfileView::onChromaticityCoordinatesChanged " << (isUPrimeVPrime ? "true" : "false");
}

void IccProfileView::onRunProgressTimer(bool)
{
}

// The pointer is taken by reference so that the caller's own copy becomes null; a second call then
// returns without emitting anything.
void IccProfileView::stopProgressTimer(QTimer*& timer)
{
    if (!timer)
        return;
    emit sgUpdateMetaInfo(QString());
    emit sgUpdateProgressValue(-1);
    timer->stop();
    delete timer;
    timer = nullptr;
}

// Copies the model's folder choices and name into the controls, replacing whatever they show.
// Without a model the controls are left alone.
void IccProfileView::onUpdateView()
{
    if (!m_model)
        return;
    m_form.systemLevelCheckBox->setChecked(m_model->saveToSystemFolder());
    m_form.userLevelCheckBox->setChecked(m_model->saveToUserFolder());
    const bool userLevel = m_model->offersUserLevel();
    m_form.userLevelCheckBox->setVisible(userLevel);
    m_form.userLevelLabel->setVisible(userLevel);
    if (!userLevel)
        m_form.userLevelWarning->hide();
    m_form.profileNameLineEdit->setText(m_model->profileName());
    updateHotFolderButtons();
}

void IccProfileView::updateHotFolderButtons()
{
}

// A folder that cannot be written loses its tick as well as its enabled state. When it becomes
// writable again the box is enabled but not ticked, so the choice has to be made anew.
void IccProfileView::probeDistributionFolder(const QString& folder, QCheckBox* box, QWidget* warning)
{
    const bool writable = FileUtilities::instance()->isFolderWritable(folder);
    box->setEnabled(writable);
    warning->setVisible(!writable);
    if (!writable)
        box->setChecked(false);
}

void IccProfileView::updateDistributionAvailability()
{
    // The user's own folder is made when missing, as saving makes it: a fresh
    // account has none yet, and refusing it would leave only the system folder.
    QDir().mkpath(IccProfileModel::userProfileFolder());
    probeDistributionFolder(IccProfileModel::systemProfileFolder(), m_form.systemLevelCheckBox,
                            m_form.systemLevelWarning);
    probeDistributionFolder(IccProfileModel::userProfileFolder(), m_form.userLevelCheckBox, m_form.userLevelWarning);
    // Readiness is worked out again last, once both boxes have settled.
    if (m_model)
        m_model->updateReadyToMakeProfile();
}

// The text in none stands for no hot folder and passes without a probe. Without a model the answer
// is false.
bool IccProfileView::isHotFolderWritable()
{
    if (!m_model)
        return false;
    const QString folder = m_model->hotFolder();
    return folder == StringsFactory::getInstance()->none || FileUtilities::instance()->isFolderWritable(folder);
}

void IccProfileView::prepareDisplayResults()
{
}

// As with the hot folder handlers, creating and cancelling only log here, and derived pages supply
// the action, for which onCreateAndSaveProfile is available.
void IccProfileView::on_createProfileButton_clicked()
{
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Derived class (creating profiles needs to implement this.)"));
}

void IccProfileView::on_cancelProfileButton_clicked()
{
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Derived class (cancelling profiles needs to implement this.)"));
}

void IccProfileView::on_cbAmbientMonitorMode_activated(const QString&)
{
}

void IccProfileView::on_cbProfileReminder_activated(int)
{
}

void IccProfileView::on_ambientMonitoringButton_clicked(bool)
{
}

void IccProfileView::on_cbMonitorInterval_activated(int)
{
}

void IccProfileView::onFocusChanged(QWidget*, QWidget*)
{
}

void IccProfileView::showEvent(QShowEvent*)
{
    const int type = WorkflowModel::getWorkflowType();
    m_form.label->setVisible(!isBasicModeType(type));
    // The help key and the title use different ranges. Type 3 gets the display key and the basic
    // title, type 5 the general key and the basic title, and type 16 the scanner key and the
    // standard title.
    QString helpKey = QStringLiteral("profilename");
    if (type >= 1 && type <= 4)
        helpKey = QStringLiteral("displayprofilename");
    else if (type == 16 || type == 17)
        helpKey = QStringLiteral("scannerprofilename");
    for (QWidget* widget : {static_cast<QWidget*>(m_form.labelProfileName),
                            static_cast<QWidget*>(m_form.profileNameLineEdit),
                            static_cast<QWidget*>(m_form.profileNameButton)})
        widget->setWhatsThis(helpKey);
    // Basic mode keeps a title of its own.
    m_form._titleLabel->setText(isBasicModeType(type) ? tr("Name and save your profile")
                                                      : tr("Standard profile distribution"));
    m_form.chromaticityWidget->setCoordinateButtonsVisible(EditionFacts::instance()->showsCoordinateButtons());
    // The model's choices are loaded before the folders are probed, so that a box unticked for an
    // unwritable folder is not ticked again.
    onUpdateView();
    updateDistributionAvailability();
    // connect would add a second connection if show events came without a hide between them, and
    // onFocusChanged would then run twice for each change.
    if (!m_signalsConnected) {
        connect(qApp, &QApplication::focusChanged, this, &IccProfileView::onFocusChanged);
        m_signalsConnected = true;
    }
}

// A hidden page stops following the application's focus. Clearing the flag lets the next showEvent
// connect again and spares the destructor a needless disconnect.
void IccProfileView::hideEvent(QHideEvent*)
{
    if (m_signalsConnected) {
        disconnect(qApp, &QApplication::focusChanged, this, &IccProfileView::onFocusChanged);
        m_signalsConnected = false;
    }
}
