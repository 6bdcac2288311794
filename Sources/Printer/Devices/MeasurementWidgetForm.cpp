/*
 * Hosts the measure pages in one grid cell and keeps exactly one of them current, picked from the
 * chart's device code and the state of the connected instrument. The constructor builds the pages
 * up front and files them in a table by code; switching hides one and shows another, without
 * deleting any. Main window requests go down to the current page, and the signals of that page
 * come back up through connections made when it is chosen and cut when it is replaced. Model
 * signals are handled apart from this, through activate and deactivate.
 */
#include "MeasurementWidgetForm.h"

#include "DeviceConstants.h"
#include "GantrelMeasurementView.h"
#include "GantrelDeviceController.h"
#include "MeasurementModel.h"
#include "MeasurementViewBase.h"
#include "OstrelMeasurementView.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "Utilities.h"
#include "VexaDeviceController.h"
#include "VexaGen2MeasurementView.h"
#include "VexaMeasurementView.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMetaObject>

MeasurementWidgetForm::MeasurementWidgetForm(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MeasurementWidgetForm"));
    resize(897, 709);
    setMaximumSize(5600, 4500);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("setuppage"));
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    contentWidget = new QWidget(this);
    contentWidget->setObjectName(QStringLiteral("contentWidget"));
    contentWidget->setMinimumWidth(300);
    contentWidget->setMouseTracking(true);
    gridLayout_2 = new QGridLayout(contentWidget);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(0);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(contentWidget, 0, 0);
    setWindowTitle(QCoreApplication::translate("MeasurementWidgetForm", "Form"));
    QMetaObject::connectSlotsByName(this);

    // Made in their holder: moving a built page there would resolve its style sheet again.
    MeasurementModel* model = workflowModel();
    // The pages are children of contentWidget, which deletes them, so the table only borrows its
    // pointers. The keys are the codes pageCodeForChart returns.
    pageTable.insert(0, new VexaMeasurementView(model, contentWidget));
    pageTable.insert(1, new VexaGen2MeasurementView(model, contentWidget));
    auto* table = new GantrelMeasurementView(model, contentWidget);
    pageTable.insert(2, table);
    pageTable.insert(3, new GantrelGen2MeasurementView(model, contentWidget));
    // Codes 2 and 4 share one page object, so moving between them counts as no change of page in
    // onUpdateDeviceView.
    pageTable.insert(4, table);
    auto* reader = new OstrelMeasurementView(model, contentWidget);
    for (int code = 5; code <= 8; ++code)
        pageTable.insert(code, reader);
    // Shared pages come up more than once here, the reader four times. That does no harm: hiding
    // is repeatable, and Qt keeps a single entry when the same filter is installed again.
    for (MeasurementViewBase* page : qAsConst(pageTable)) {
        page->hide();
        page->installEventFilter(this);
    }
    onUpdateDeviceView();
}

MeasurementWidgetForm::~MeasurementWidgetForm()
{
    // The shown page is hidden by the window's end, after this part is gone:
    // what it says then must not reach the form.
    if (shownPage)
        disconnectPage(shownPage);
    WorkFlow::setMeasurementPageHost(nullptr);
}

// Prefers the running workflow's model and falls back to the shared one when no workflow is
// current. It is looked up afresh for every use because the current workflow can change during the
// form's life.
MeasurementModel* MeasurementWidgetForm::workflowModel()
{
    WorkFlow* workflow = WorkFlow::currentInstance();
    return workflow ? workflow->measurementModel() : WorkFlow::sharedMeasurementModel();
}

// Starts from the device code stored with the chart, a negative one counting as 1, then refines
// codes 1 and 3 by the hardware found. Other codes pass through unchanged.
int MeasurementWidgetForm::pageCodeForChart()
{
    MeasurementModel* model = workflowModel();
    TestChartInfo* chart = model ? model->testChartInfo() : nullptr;
    int code = chart ? chart->measurementDevice() : -1;
    if (code < 0)
        code = 1;
    if (code == 1) {
        auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(
            QuorvaneDevice::DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierVexa));
        // Code 0 needs a device that is present, of the new revision, and either a legacy chart or
        // no UV LED. For example, code 1 with a new-revision device that has a UV LED stays 1 for
        // a current chart and becomes 0 for a legacy one.
        if (vexa && vexa->currentStep() != QuorvaneDevice::NoDevice && vexa->isNewHardwareRevision()
            && (chart->useLegacyTestChart || !vexa->hasUVLed()))
            code = 0;
    } else if (code == 3) {
        auto* table = dynamic_cast<QuorvaneDevice::GantrelDeviceController*>(
            QuorvaneDevice::DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierGantrel));
        // Being connected is not enough to leave code 3: with a legacy chart on a new-revision
        // table, the result is still 3 while the step is NoDevice, and 2 once the step has moved
        // on.
        if (table && table->isConnected() && table->isNewHardwareRevision()
            && (!table->hasUVLed() || chart->useLegacyTestChart))
            code = table->currentStep() == QuorvaneDevice::NoDevice ? 3 : 2;
    }
    return code;
}

// Brings the shown page in line with the chart and device. It runs from the constructor, on every
// show and whenever the current page asks for it, so it has to be cheap and repeatable when
// nothing has changed.
void MeasurementWidgetForm::onUpdateDeviceView()
{
    MeasurementViewBase* chosen = pageTable.value(pageCodeForChart());
    MeasurementModel* model = workflowModel();
    // The same page only takes the current model. Going on would connect its signals a second
    // time, and the form would then pass each of them on twice.
    if (chosen && chosen == shownPage) {
        shownPage->setModel(model);
        return;
    }
    if (shownPage) {
        // The old page is silenced before it is hidden, so nothing it emits while going away
        // reaches the form. It also leaves the layout, since the next page takes the same cell.
        disconnectPage(shownPage);
        shownPage->disconnectModelSignals();
        gridLayout_2->removeWidget(shownPage);
        shownPage->hide();
    }
    shownPage = chosen;
    if (!shownPage || !model)
        return;
    shownPage->setModel(model);
    // Connected after the model is set, so signals the page emits while taking the model are not
    // passed on.
    connectPage(shownPage);
    gridLayout_2->addWidget(shownPage, 0, 0);
    shownPage->show();
}

// Most connections join signal to signal, so the form re-emits without code of its own. Must be
// paired with disconnectPage before another page is connected.
void MeasurementWidgetForm::connectPage(MeasurementViewBase* page)
{
    connect(page, &MeasurementViewBase::sgRefreshAssetView, this, &MeasurementWidgetForm::sgRefreshAssetView);
    connect(page, &MeasurementViewBase::sgRebuildAssetView, this, &MeasurementWidgetForm::sgRebuildAssetView);
    connect(page, &MeasurementViewBase::sgWorkflowStepSetGreen, this, &MeasurementWidgetForm::sgWorkflowStepSetGreen);
    connect(page, &MeasurementViewBase::sgEnableIterativeWorkflow, this,
            &MeasurementWidgetForm::sgEnableIterativeWorkflow);
    connect(page, &MeasurementViewBase::sgMeasurementInProgress, this, &MeasurementWidgetForm::sgMeasurementInProgress);
    connect(page, &MeasurementViewBase::sgEnableSaveButton, this, &MeasurementWidgetForm::sgEnableSaveButton);
    connect(page, &MeasurementViewBase::sgEnableWorkflowButton, this, &MeasurementWidgetForm::sgEnableWorkflowButton);
    connect(page, &MeasurementViewBase::sgMeasurementsLoaded, this, &MeasurementWidgetForm::sgMeasurementsLoaded);
    connect(page, &MeasurementViewBase::sgUpdateDeviceView, this, &MeasurementWidgetForm::onUpdateDeviceView);
    connect(page, &MeasurementViewBase::sgLaunchConfirmationDialog, this,
            &MeasurementWidgetForm::onLaunchConfirmationDialog);
    // Remembered so that disconnectPage cuts the link to this same object, even if the application
    // model is a different one by then. The guarded pointer turns null if the model is destroyed
    // first.
    qaSettingsModel = ReferenceQASettingsModel::applicationModel();
    if (qaSettingsModel)
        connect(qaSettingsModel, &ReferenceQASettingsModel::sgUpdateView, page, &MeasurementViewBase::onUpdateView);
}

void MeasurementWidgetForm::disconnectPage(MeasurementViewBase* page)
{
    // Drops every connection from the page to the form at once, so a signal added to connectPage
    // needs no counterpart here. The event filter is not a connection and stays installed.
    disconnect(page, nullptr, this, nullptr);
    if (qaSettingsModel)
        disconnect(qaSettingsModel, &ReferenceQASettingsModel::sgUpdateView, page, &MeasurementViewBase::onUpdateView);
    qaSettingsModel = nullptr;
}

void MeasurementWidgetForm::activate()
{
    // Without a current workflow, workflowModel would give the shared model, and the page's model
    // signals must not be connected on its account.
    if (!WorkFlow::currentInstance() || !shownPage)
        return;
    // The model comes first, so the page is already on the current workflow's model when its
    // signals are connected.
    shownPage->setModel(workflowModel());
    shownPage->connectModelSignals();
}

void MeasurementWidgetForm::deactivate()
{
    if (shownPage)
        shownPage->disconnectModelSignals();
}

void MeasurementWidgetForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The chart or the instrument may have changed while the form was hidden, so the choice of
    // page is made again.
    onUpdateDeviceView();
}

bool MeasurementWidgetForm::eventFilter(QObject* watched, QEvent* event)
{
    // Shown with the container, a page shows before the container does: it
    // must already be on the current workflow's model then.
    if (event->type() == QEvent::Show) {
        auto* page = qobject_cast<MeasurementViewBase*>(watched);
        MeasurementModel* model = workflowModel();
        if (page && model)
            page->setModel(model);
    }
    // The base returns false, so the page still receives its own show event.
    return QWidget::eventFilter(watched, event);
}

void MeasurementWidgetForm::onImportButtonPressed(eWorkflowStep step)
{
    // Import requests for other steps are dropped, whereas onSaveButtonPressed hands on whatever
    // step it is given.
    if (shownPage && step == eWorkflowStep::Measurement)
        shownPage->onImportButtonPressed(eWorkflowStep::Measurement);
}

void MeasurementWidgetForm::onProfileDropped(QString profileName)
{
    if (shownPage)
        shownPage->onProfileDropped(profileName);
}

void MeasurementWidgetForm::onMeasurementDropped(QString fileName)
{
    if (shownPage)
        shownPage->onMeasurementDropped(fileName);
}

void MeasurementWidgetForm::onMeasurementsDropped(QStringList fileNames)
{
    if (shownPage)
        shownPage->onMeasurementsDropped(fileNames);
}

void MeasurementWidgetForm::onLoadInMeasurementPage(QString fileName)
{
    if (!shownPage)
        return;
    // The file's ending alone decides: "Proof.ICC" is loaded as a profile, "run1.txt" as a
    // measurement. The contents are not looked at here.
    if (fileName.endsWith(QLatin1String(".icc"), Qt::CaseInsensitive)
        || fileName.endsWith(QLatin1String(".icm"), Qt::CaseInsensitive))
        shownPage->onProfileDropped(fileName);
    else
        shownPage->onMeasurementDropped(fileName);
}

void MeasurementWidgetForm::onSaveButtonPressed(eWorkflowStep step)
{
    if (shownPage)
        shownPage->onSaveButtonPressed(step);
}

void MeasurementWidgetForm::onUpdateView()
{
    if (shownPage)
        shownPage->onUpdateView();
}

void MeasurementWidgetForm::onLaunchConfirmationDialog(bool result)
{
    Utilities::getInstance()->showMeasurementResult(result);
}
