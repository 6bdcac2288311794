#include "LinkProfileSettingsView.h"

#include "LinkProfileWorkflow.h"
#include "OptionNames.h"

#include <QComboBox>
#include <QFormLayout>

namespace {

// The record's ICC version as an entry of the version list.
int versionEntry(const LinkProfileSettingsData& settings)
{
    return settings.profileVersionVariant == 2 ? 2 : settings.profileVersion;
}

}

LinkProfileSettingsView::LinkProfileSettingsView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LinkProfileSettingsForm"));
    setStyleSheet(QStringLiteral("setuppage"));
    auto* layout = new QFormLayout(this);
    m_cbVersion = new QComboBox(this);
    m_cbVersion->setObjectName(QStringLiteral("cbVersion"));
    m_cbVersion->setWhatsThis(QStringLiteral("iccprofileversion"));
    layout->addRow(tr("ICC profile version:"), m_cbVersion);
    fillVersionList();
    connect(m_cbVersion, &QComboBox::textActivated, this,
            &LinkProfileSettingsView::on_cbVersion_activated);
}

void LinkProfileSettingsView::fillVersionList()
{
    m_cbVersion->clear();
    const OptionNameTable names = iccVersionNames();
    for (const QString& name : names)
        m_cbVersion->addItem(name);
    // Made with the main window, usually before any device-link workflow.
    if (auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance()))
        m_cbVersion->setCurrentIndex(workflow->linkSettings().profileVersion);
}

void LinkProfileSettingsView::onUpdateView()
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        m_cbVersion->setCurrentIndex(versionEntry(workflow->linkSettings()));
}

void LinkProfileSettingsView::on_cbVersion_activated(const QString& versionSelected)
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setProfileVersion(versionSelected);
    onUpdateView();
}
