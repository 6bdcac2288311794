#include "LinkProfileView.h"

#include "Exception.h"
#include "LinkProfileModel.h"
#include "LinkProfileWorkflow.h"
#include "QuvShrinkWidget.h"
#include "WorkflowModel.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

constexpr int ProgressInterval = 1000;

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
    setModel(model);
    setDisplayLayout(false);
}

void LinkProfileView::setModel(IccProfileModel* model)
{
    auto* linkModel = qobject_cast<LinkProfileModel*>(model);
    if (!linkModel)
        throw Exception(QStringLiteral("%1: LinkProfileView: model must be LinkProfileModel."));
    IccProfileView::setModel(model);
    m_linkModel = linkModel;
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
        delete m_progressTimer;
        m_progressTimer = new QTimer(this);
        if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow()) {
            connect(m_progressTimer, SIGNAL(timeout()), workflow, SLOT(onProfileTimeout()));
            m_progressTimer->start(ProgressInterval);
        }
        return;
    }
    stopProgressTimer(m_progressTimer);
}

void LinkProfileView::onProfileCreationFinish(bool result, const QString& /*text*/, int xrStatus)
{
    IccProfileView::onProfileCreationFinish(result, xrStatus);
    emit sgWorkflowStepSetGreen(eWorkflowStep::DeviceLinkProfile, result);
    if (result && xrStatus == 0)
        showLinkResults();
    else if (result)
        m_form.profileViewStackedWidget->setCurrentWidget(m_form.profileNotGenPage);
    else
        WorkFlow::showCriticalMessage(tr("Error creating profile"));
    onRunProgressTimer(false);
    onUpdateView();
}

void LinkProfileView::showLinkResults()
{
    const QString created = fileName(m_model->profilePath());
    m_form.profileNameLineEdit->setText(created);
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow()) {
        m_form.lblSourceProfile->setText(tr("Source Profile: %1").arg(fileName(workflow->profilePath(0))));
        m_form.lblDestinationProfile->setText(tr("Destination Profile: %1").arg(fileName(workflow->profilePath(1))));
        m_form.lblDeviceLinkProfile->setText(tr("Device Link Profile: %1").arg(created));
    }
    m_form.profileViewStackedWidget->setCurrentWidget(m_form.linkResultsPage);
    emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
}

void LinkProfileView::onProfileLoaded()
{
    IccProfileView::onProfileLoaded();
    m_form.profileNameLineEdit->setText(fileName(m_model->profilePath()));
}

void LinkProfileView::onUpdateView()
{
    if (!m_model)
        return;
    m_form.profileNameLineEdit->setText(fileName(m_model->profileName()));
    for (QWidget* widget : {m_form.includecxfWidget, static_cast<QWidget*>(m_form._enableCxfChk),
                            static_cast<QWidget*>(m_form.enableCxfLbl)})
        widget->hide();
    for (QWidget* widget : {m_form.includecxfWidget, static_cast<QWidget*>(m_form._enableCxfChk),
                            static_cast<QWidget*>(m_form.enableCxfLbl),
                            static_cast<QWidget*>(m_form._disableCxfWarningIcn),
                            static_cast<QWidget*>(m_form._disableCxfWarningLbl)})
        widget->setWhatsThis(QString());
    m_form.includecxfWidget->setVisible(WorkflowModel::getWorkflowType() != static_cast<int>(eWorkflowType::PrinterProfileEasy));
    IccProfileView::onUpdateView();
    m_form.profileNameLineEdit->setFocus(Qt::OtherFocusReason);
    m_form.profileNameLineEdit->selectAll();
    m_form.compareProfileButton->hide();
}

void LinkProfileView::onResetView()
{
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

void LinkProfileView::onClearLinkProfileResults()
{
    m_form.profileViewStackedWidget->setCurrentWidget(m_form.profileNotGenPage);
}
