#include "SelectProfilesView.h"

#include "LinkProfileWorkflow.h"
#include "PrintingNames.h"
#include "QuartzelUtilities.h"
#include "StringsFactory.h"
#include "TestChartInfo.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStackedWidget>
#include <QVBoxLayout>

SelectProfilesView::SelectProfilesView(bool isSource, QWidget* parent)
    : QWidget(parent)
    , m_side(isSource ? 0 : 1)
    , m_step(isSource ? eWorkflowStep::SelectSourceProfile : eWorkflowStep::SelectDestinationProfile)
{
    setObjectName(QStringLiteral("SelectProfilesForm"));
    setStyleSheet(QStringLiteral("setuppage"));
    auto* layout = new QVBoxLayout(this);
    m_titleLabel = new QLabel(tr("Profile Name"), this);
    m_titleLabel->setObjectName(QStringLiteral("_titleLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral("headline"));
    layout->addWidget(m_titleLabel);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("profileViewStackedWidget"));
    m_promptPage = new QWidget(m_stack);
    m_promptPage->setObjectName(QStringLiteral("profilePromptPage"));
    auto* prompt = new QLabel(tr("Load or drop a profile."), m_promptPage);
    prompt->setObjectName(QStringLiteral("lblProfilePrompt"));
    prompt->setStyleSheet(QStringLiteral("gray_text"));
    (new QVBoxLayout(m_promptPage))->addWidget(prompt, 0, Qt::AlignCenter);
    m_optionsPage = new QWidget(m_stack);
    m_optionsPage->setObjectName(QStringLiteral("optionsPage"));
    new QFormLayout(m_optionsPage);
    m_measurementGeometry = addRow(m_optionsPage, QStringLiteral("lblMeasGeo"), tr("Measurement geometry:"));
    m_printerInfo = addRow(m_optionsPage, QStringLiteral("lblPrinterInfo"), tr("Printer Information"));
    m_printerType = addRow(m_optionsPage, QStringLiteral("lblPrinterType"), tr("Type:"));
    m_paperInfo = addRow(m_optionsPage, QStringLiteral("lblPaperInfo"), tr("Paper Information"));
    m_paperType = addRow(m_optionsPage, QStringLiteral("lblPaperType"), tr("Type:"));
    m_stack->addWidget(m_promptPage);
    m_stack->addWidget(m_optionsPage);
    m_stack->setCurrentWidget(m_optionsPage);
    layout->addWidget(m_stack, 1);
}

QLabel* SelectProfilesView::addRow(QWidget* page, const QString& name, const QString& caption)
{
    auto* value = new QLabel(tr("?"), page);
    value->setObjectName(name);
    value->setStyleSheet(QStringLiteral("datalabel"));
    static_cast<QFormLayout*>(page->layout())->addRow(caption, value);
    return value;
}

void SelectProfilesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setCurrentStep(m_step);
    onUpdateView();
}

void SelectProfilesView::onUpdateView()
{
    StringsFactory* strings = StringsFactory::getInstance();
    if (strings->measurementGeometry.isEmpty())
        strings->init();
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    TestChartInfo* chart = workflow->profileChartInfo(m_side);
    const bool loaded = chart && chart->hasAnyMeasurement();
    if (loaded)
        showLoaded(*workflow, *chart);
    else
        showEmpty();
    emit sgWorkflowStepSetGreen(m_step, loaded);
}

void SelectProfilesView::showLoaded(LinkProfileWorkflow& workflow, TestChartInfo& chart)
{
    m_stack->setCurrentWidget(m_optionsPage);
    m_titleLabel->setText(QFileInfo(workflow.profilePath(m_side)).fileName());
    m_measurementGeometry->setText(StringsFactory::getInstance()->measurementGeometry);
    PrinterTypes names;
    m_printerInfo->setText(names.printingProcessNames().value(chart.printerType));
    m_printerType->setText(chart.printerName);
    m_paperInfo->setText(names.paperTypeNames().value(chart.paperType));
    m_paperType->setText(chart.paper);
    emitColorSpaceName(workflow);
}

void SelectProfilesView::showEmpty()
{
    m_stack->setCurrentWidget(m_promptPage);
    m_titleLabel->setText(tr("Profile Name"));
    for (QLabel* label : {m_measurementGeometry, m_printerInfo, m_printerType, m_paperInfo, m_paperType})
        label->setText(tr("?"));
    // Either page clears both step buttons.
    emit sgUpdateMetaInfoSource(QString());
    emit sgUpdateMetaInfoDestination(QString());
}

// Nothing is sent for a profile without a colour space.
bool SelectProfilesView::emitColorSpaceName(LinkProfileWorkflow& workflow)
{
    int code = 0;
    if (!workflow.profileColorSpace(m_side, code))
        return false;
    emitMetaInfo(QuartzelUtilities::colorSpaceShortName(static_cast<QuvColorSpace>(code)));
    return true;
}

void SelectProfilesView::emitMetaInfo(const QString& text)
{
    if (m_side == 0)
        emit sgUpdateMetaInfoSource(text);
    else
        emit sgUpdateMetaInfoDestination(text);
}

void SelectProfilesView::onIlluminationChanged(eIlluminationMode mode)
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    workflow->removeIlluminationModes(LinkProfileWorkflow::dataSetOfProfile(m_side));
    workflow->setMeasurementCondition(m_side, mode);
    onUpdateView();
}

void SelectProfilesView::onProfileDropped(QString profilePath)
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow || profilePath.isEmpty())
        return;
    if (!workflow->loadProfile(m_side, profilePath)) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Palimor"), tr("Cannot load profile"),
                             QMessageBox::Ok);
        return;
    }
    emitColorSpaceName(*workflow);
    emit sgWorkflowStepSetGreen(m_step, true);
}
