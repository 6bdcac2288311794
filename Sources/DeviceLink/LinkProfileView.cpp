/*
 * Shows the build page of a device link profile: its name, its hot folders, the progress of a
 * build and the results. A build starts only with a valid name, is followed by a timer that calls
 * the workflow, and ends in onProfileCreationFinish, which chooses the page to show. The settings
 * behind a result are remembered in m_resultSettings, so that showEvent can drop results that no
 * longer match the workflow. Dropping an existing link goes the other way: its metadata supplies
 * the source and destination profiles, which are passed on by signal before the settings are.
 */
#include "LinkProfileView.h"

#include "CxfMessages.h"
#include "Exception.h"
#include "LinkProfileModel.h"
#include "LinkProfileWorkflow.h"
#include "OverrideCursor.h"
#include "QuartzelSDKWrapper.h"
#include "QuvShrinkWidget.h"
#include "WorkflowModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>

namespace LinkProfileViewDetail {

// In milliseconds, as QTimer takes it, so the workflow is called once a second during a build.
constexpr int ProgressInterval = 1000;
constexpr int NoColorSpace = 29;

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

}


LinkProfileView::LinkProfileView(IccProfileModel* model, QWidget* parent)
    : IccProfileView(model, parent)
{
    m_form.profileVersionButton->hide();
    m_form.versionLine->hide();
    m_form.profileVersionWidget->hide();
    // While the base constructor runs, a call to setModel cannot reach this class's version, so it
    // is made here to set m_linkModel. A model of the wrong type makes the constructor throw.
    setModel(model);
    setDisplayLayout(false);
}

void LinkProfileView::setModel(IccProfileModel* model)
{
    // The type is checked before any member changes, so a refused model leaves the view as it was.
    // A null pointer is refused too, since the cast yields null for it.
    auto* linkModel = qobject_cast<LinkProfileModel*>(model);
    if (!linkModel)
        throw Exception(QStringLiteral("%1: LinkProfileView: model must be LinkProfileModel."));
    IccProfileView::setModel(model);
    m_linkModel = linkModel;
    // The unique connection keeps onResetView from running twice per signal when the same model is
    // set again.
    connect(linkModel, &IccProfileModel::sgResetView, this, &LinkProfileView::onResetView, Qt::UniqueConnection);
}

bool LinkProfileView::isProgressTimerRunning() const
{
    return m_progressTimer && m_progressTimer->isActive();
}

void LinkProfileView::onIterativeProfileClicked()
{
    const QString path = m_model->profilePath();
    if (path.isEmpty()) {
        WorkFlow::showWarningMessage(tr("No profile to load."));
        return;
    }
    emit sgStartIterativeProfileWithProfileName(path, eWorkflowType::PrinterProfileOptimization);
}

// A new timer for each build; it reaches the workflow that is current when the build starts.
void LinkProfileView::onRunProgressTimer(bool run)
{
    if (run) {
        // Deleting the old timer also drops its connection to the workflow of the previous build.
        // Without a current workflow the new timer is created but not started, so
        // isProgressTimerRunning answers false.
        delete m_progressTimer;
        m_progressTimer = new QTimer(this);
        if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow()) {
            // This connection is resolved by name at run time, so renaming onProfileTimeout would
            // still compile and only fail when a build starts.
            connect(m_progressTimer, SIGNAL(timeout()), workflow, SLOT(onProfileTimeout()));
            m_progressTimer->start(LinkProfileViewDetail::ProgressInterval);
        }
        return;
    }
    stopProgressTimer(m_progressTimer);
}

void LinkProfileView::onProfileCreationFinish(bool result, const QString& /*text*/, int xrStatus)
{
    // The step shows the outcome before the message about it waits for the user.
    onRunProgressTimer(false);
    emit sgWorkflowStepSetGreen(eWorkflowStep::DeviceLinkProfile, result);
    IccProfileView::onProfileCreationFinish(result, xrStatus);
    // There are three outcomes. A result with status 0 shows the results page and rebuilds the
    // asset view; a result with another status goes back to the page for a profile not generated,
    // without the error message; no result brings the message and leaves the page as it is.
    if (result && xrStatus == 0) {
        m_form.profileViewStackedWidget->setCurrentWidget(createdProfilePage());
        emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
    } else if (result)
        m_form.profileViewStackedWidget->setCurrentWidget(m_form.profileNotGenPage);
    else
        WorkFlow::showCriticalMessage(tr("Error creating profile"));
    onUpdateView();
}

QWidget* LinkProfileView::createdProfilePage()
{
    fillLinkResults();
    return m_form.linkResultsPage;
}

void LinkProfileView::fillLinkResults()
{
    const QString created = LinkProfileViewDetail::fileName(m_model->profilePath());
    m_form.profileNameLineEdit->setText(created);
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow()) {
        // Emptied first so that no entry of an earlier link remains. showEvent compares this map
        // with one filled by the same call, and a leftover key would make equal settings look
        // different.
        m_resultSettings.clear();
        workflow->writeSettingsAttributes(m_resultSettings);
        m_form.lblSourceProfile->setText(
            tr("Source Profile: %1").arg(LinkProfileViewDetail::fileName(workflow->profilePath(0))));
        m_form.lblDestinationProfile->setText(
            tr("Destination Profile: %1").arg(LinkProfileViewDetail::fileName(workflow->profilePath(1))));
        m_form.lblDeviceLinkProfile->setText(tr("Device Link Profile: %1").arg(created));
    }
}

void LinkProfileView::onProfileLoaded()
{
    IccProfileView::onProfileLoaded();
    m_form.profileNameLineEdit->setText(LinkProfileViewDetail::fileName(m_model->profilePath()));
}

void LinkProfileView::onUpdateView()
{
    if (!m_model)
        return;
    m_form.profileNameLineEdit->setText(LinkProfileViewDetail::fileName(m_model->profileName()));
    // The casts give the list a single element type, which a braced list in a loop needs. Of these
    // three, only includecxfWidget is shown again further down, and not for the PrinterProfileEasy
    // workflow.
    for (QWidget* widget : {m_form.includecxfWidget, static_cast<QWidget*>(m_form._enableCxfChk),
                            static_cast<QWidget*>(m_form.enableCxfLbl)})
        widget->hide();
    for (QWidget* widget : {m_form.includecxfWidget, static_cast<QWidget*>(m_form._enableCxfChk),
                            static_cast<QWidget*>(m_form.enableCxfLbl),
                            static_cast<QWidget*>(m_form._disableCxfWarningIcn),
                            static_cast<QWidget*>(m_form._disableCxfWarningLbl)})
        widget->setWhatsThis(QString());
    m_form.cbHotFolder->clear();
    m_form.cbHotFolder->insertItems(0, m_linkModel->hotFolders());
    m_form.includecxfWidget->setVisible(WorkflowModel::getWorkflowType() != static_cast<int>(eWorkflowType::PrinterProfileEasy));
    // MatchFixedString ignores case. A hot folder that is not in the list gives -1, which leaves
    // the box without a selection.
    m_form.cbHotFolder->setCurrentIndex(
        m_form.cbHotFolder->findText(m_linkModel->hotFolder(), Qt::MatchFixedString));
    IccProfileView::onUpdateView();
    // These lines follow the base class's refresh so that they have the last word. Selecting the
    // whole name lets the user type over it, but it also means that each refresh takes the focus
    // to this field.
    m_form.profileNameLineEdit->setFocus(Qt::OtherFocusReason);
    m_form.profileNameLineEdit->selectAll();
    m_form.compareProfileButton->hide();
}

void LinkProfileView::onResetView()
{
    // The buttons are put back before the model is checked, so this part works without a model;
    // enabling the button and filling in the names need one.
    m_form.createProfileButton->show();
    for (QWidget* widget : {static_cast<QWidget*>(m_form.cancelProfileButton),
                            static_cast<QWidget*>(m_form.btnLoadImage), static_cast<QWidget*>(m_form.btnRestoreImage)})
        widget->hide();
    if (!m_model)
        return;
    m_form.createProfileButton->setEnabled(m_model->isAllowedToMakeProfile());
    m_form._titleLabel->setText(m_model->profileName());
    m_form.profileNameLineEdit->setText(m_model->profileName());
}

// Also when a workflow starts or a profile is chosen: Save follows the new data.
void LinkProfileView::onClearLinkProfileResults()
{
    m_form.profileViewStackedWidget->setCurrentWidget(m_form.profileNotGenPage);
    if (m_model)
        m_form.createProfileButton->setEnabled(m_model->isAllowedToMakeProfile());
}

bool LinkProfileView::isValidLinkName(const QString& name)
{
    // Anchored at both ends, so the whole name has to fit: "Press 4+5, v1.2" passes, while "a/b",
    // an empty name or one of 61 characters does not. Letters with accents fail as well. The
    // expression is static so that it is built only once.
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9. _\\-+,]{1,60}$"));
    return allowed.match(name).hasMatch();
}

bool LinkProfileView::checkNameField()
{
    if (isValidLinkName(m_form.profileNameLineEdit->text()))
        return true;
    WorkFlow::showCriticalMessage(
        tr("The profile name can only be 60 characters long and can only contain the following characters: \n "
           "[a-z][A-Z][0-9]. _-+,\n Please remove all other characters from the name and try again."));
    return false;
}

void LinkProfileView::on_createProfileButton_clicked()
{
    // Only checks the field. The name is handed to the model in
    // on_profileNameLineEdit_editingFinished.
    if (checkNameField())
        onCreateAndSaveProfile();
}

void LinkProfileView::on_profileNameLineEdit_editingFinished()
{
    // With an invalid name the model keeps the last accepted one, while the field still shows what
    // was typed.
    if (checkNameField() && m_linkModel)
        m_linkModel->setProfileName(m_form.profileNameLineEdit->text());
}

void LinkProfileView::on_cancelProfileButton_clicked()
{
    if (m_model)
        m_model->cancelProfileCreation();
    onRunProgressTimer(false);
    // Greyed at once so that a second click cannot ask for the same cancellation again.
    m_form.cancelProfileButton->setEnabled(false);
}

void LinkProfileView::on_cbHotFolder_activated(const QString& text)
{
    m_linkModel->setHotFolder(text);
    updateHotFolderButtons();
}

void LinkProfileView::on_btnHotFolferPlus_clicked()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Select Folder"), QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    m_linkModel->addHotFolder(folder);
    onUpdateView();
}

void LinkProfileView::on_btnHotFolferMinus_clicked()
{
    m_linkModel->removeHotFolder(m_form.cbHotFolder->currentText());
    onUpdateView();
}

void LinkProfileView::updateHotFolderButtons()
{
    m_form.btnHotFolferMinus->setEnabled(m_linkModel->isHotFolderUsed());
}

void LinkProfileView::on__enableCxfChk_clicked(bool checked)
{
    // The double underscore in the method name is needed: Qt's connection by name expects on_, the
    // object name and the signal, and the object name itself begins with an underscore.
    IccProfileView::on__enableCxfChk_clicked(checked);
    m_linkModel->setIncludeCxfData(checked);
}

void LinkProfileView::showEvent(QShowEvent* event)
{
    if (auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance()))
        workflow->setCurrentStep(eWorkflowStep::DeviceLinkProfileSettings);
    IccProfileView::showEvent(event);
    // Results of a link made with other settings than the workflow's now are gone.
    if (m_form.profileViewStackedWidget->currentWidget() == m_form.linkResultsPage) {
        // Without a link workflow this map stays empty, so results that were stored with settings
        // are cleared in that case too.
        QMap<QString, QString> settings;
        if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
            workflow->writeSettingsAttributes(settings);
        if (settings != m_resultSettings)
            onClearLinkProfileResults();
    }
}

void LinkProfileView::hideEvent(QHideEvent* event)
{
    IccProfileView::hideEvent(event);
}

bool LinkProfileView::passOnProfile(const QMap<QString, QString>& metaData, const QString& key, const QString& warning,
                                    void (LinkProfileView::*signal)(QString))
{
    // A missing key is no failure: there is nothing to pass on, and the caller goes on to the
    // other side. Only a key whose file does not exist warns and returns false. The warning has to
    // contain %1 for the path.
    if (!metaData.contains(key))
        return true;
    const QString path = metaData.value(key);
    if (!QFileInfo::exists(path)) {
        WorkFlow::showWarningMessage(warning.arg(path));
        return false;
    }
    emit(this->*signal)(path);
    return true;
}

void LinkProfileView::onProfileDropped(QString profilePath)
{
    // Guarded: the sides' loads ask and warn, and the workflow may be replaced
    // under their dialogs; a replaced one is left alone.
    const QPointer<LinkProfileWorkflow> workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
    if (!workflow || profilePath.isEmpty())
        return;
    OverrideCursor wait(Qt::WaitCursor);
    // Both sides' profiles take one answer to the measurement-condition question.
    CxfMessages::OneCondition oneCondition;
    QMap<QString, QString> metaData;
    QuartzelSDKWrapper::instance()->profileMetaData(profilePath, metaData);
    // The source goes first, and if it fails the destination is not tried. If the destination
    // fails, the source has already been passed on and stays so.
    if (!passOnProfile(metaData, QStringLiteral("DeviceLinkSourceProfileName"),
                       tr("Cannot load source profile:\n%1"), &LinkProfileView::sgSourceProfileDropped)
        || !passOnProfile(metaData, QStringLiteral("DeviceLinkDestinationProfileName"),
                          tr("Cannot load destination profile:\n%1"), &LinkProfileView::sgDestinationProfileDropped))
        return;
    if (!workflow)
        return;
    LinkProfileInfo settings;
    int code = LinkProfileViewDetail::NoColorSpace;
    // Read after both sides were passed on, so that the codes can reflect the profiles just taken
    // over. A failed lookup leaves the default in the settings.
    if (workflow->profileColorSpace(0, code))
        settings.sourceColorSpace = code;
    if (workflow->profileColorSpace(1, code))
        settings.destinationColorSpace = code;
    settings.settingsFromAttributeMap(metaData);
    // The workflow's own paths are set after the attribute map so that they win over any names the
    // metadata put there.
    settings.sourceProfileName = workflow->profilePath(0);
    settings.destinationProfileName = workflow->profilePath(1);
    m_form.createProfileButton->setEnabled(m_model->isAllowedToMakeProfile());
    emit sgDeviceLinkProfileSettingsDropped(settings);
    // The page names the link it now holds: saving it asks before overwriting.
    if (workflow && metaData.contains(QStringLiteral("DeviceLinkSourceProfileName"))) {
        // completeBaseName cuts only the last suffix, so "press.v2.icc" becomes "press.v2". The
        // workflow is tested once more because listeners of the signal above may have replaced it.
        m_model->setProfileName(QFileInfo(profilePath).completeBaseName());
        onResetView();
    }
}
