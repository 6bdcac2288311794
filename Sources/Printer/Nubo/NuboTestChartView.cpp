/*
 * Runs the chart page: choosing a printer sets the colour space and workflow type, and the patch
 * set model is then updated. Update signals from either model lead to onUpdateView, which redraws
 * the preview of the current page. Printing saves the pages as image files first and then passes
 * them to the print object. A derived page reuses this form and adds the choice of measuring
 * device and patch count. Throughout, colour space 1 stands for CMYK and 0 for RGB.
 */
#include "NuboTestChartView.h"

#include "ChartPrintPages.h"
#include "DeviceModelNames.h"
#include "PatchSetModel.h"
#include "PrintColorTarget.h"
#include "PrintSession.h"
#include "PrinterListUtil.h"
#include "ReflectionContainerWidget.h"
#include "TestChartModel.h"
#include "TestChartPrint.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>

namespace NuboPageDetail {

void setColorSpacePicture(QLabel* label, int colorSpace)
{
    label->setPixmap(QPixmap(colorSpace == 1 ? QStringLiteral(":/CMYK.png") : QStringLiteral(":/RGB.png")));
}

}

using namespace NuboPageDetail;

NuboTestChartView::NuboTestChartView(PatchSetModel* patchSetModel, TestChartModel* chartModel, QWidget* parent)
    : QWidget(parent)
    , m_patchSetModel(patchSetModel)
    , m_chartModel(chartModel)
{
    // Has to come first, as the following steps use the form's widgets.
    m_form.setupUi(this);
    m_printer = new TestChartPrint;
    connect(m_patchSetModel, &PatchSetModel::sgUpdateColorPatchesView, this, &NuboTestChartView::onUpdateView);
    connect(m_chartModel, &TestChartModel::sgUpdateColorPatchesView, this, &NuboTestChartView::onUpdateView);
    fillPrinterList();
    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("_previewLabel"));
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_form._reflectionContainerWidget->setWidget(m_previewLabel);
    // These parts are not used on this page; StavroCalTestChartView shows them again in its own
    // showEvent.
    m_form.testChartWidget->hide();
    m_form.measurementDeviceWidget->hide();
    m_form.pageNumberWidget->hide();
}

NuboTestChartView::~NuboTestChartView()
{
    delete m_printer;
}

// With printers present, only the list is replaced, and colour space and workflow type follow when
// the page is shown. Without any, the placeholder entry stays and the page starts as RGB.
void NuboTestChartView::fillPrinterList()
{
    const QStringList names = PrinterListUtil::getInstance()->printerNames();
    if (!names.isEmpty()) {
        m_form.cbPrinter->clear();
        m_form.cbPrinter->addItems(names);
        return;
    }
    m_colorSpace = 0;
    setColorSpacePicture(m_form.lblColorSpace, 0);
    WorkflowModel::setWorkflowType(eWorkflowType::NuboPrinterProfile, 0);
}

void NuboTestChartView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The combo box emits activated only when the user picks an entry, so the current printer is
    // applied by hand each time the page appears.
    on_cbPrinter_activated(m_form.cbPrinter->currentText());
}

// The workflow type is set every time; the chart is regenerated only when
// the colour space changed.
void NuboTestChartView::on_cbPrinter_activated(QString printerName)
{
    if (printerName.isEmpty())
        return;
    bool changed = false;
    if (PrinterListUtil::getInstance()->isCMYKPrinter(printerName)) {
        // Switching from one CMYK printer to another leaves changed at false, and the picture is
        // not loaded again.
        if (m_colorSpace != 1) {
            setColorSpacePicture(m_form.lblColorSpace, 1);
            m_colorSpace = 1;
            changed = true;
        }
        const eWorkflowType type = PrinterListUtil::isStavroPostscriptDriver(printerName) ? eWorkflowType::StavroProfile
                                                                                         : eWorkflowType::NuboPrinterProfile;
        WorkflowModel::setWorkflowType(type, 1);
    } else {
        if (m_colorSpace != 0) {
            setColorSpacePicture(m_form.lblColorSpace, 0);
            m_colorSpace = 0;
            changed = true;
        }
        WorkflowModel::setWorkflowType(eWorkflowType::NuboPrinterProfile, 0);
    }
    // Comes after setWorkflowType so that the update runs with the new type already in place.
    m_patchSetModel->updateForWorkflowType(changed);
}

void NuboTestChartView::onUpdateView()
{
    const QSize area = m_form._reflectionContainerWidget->contentSize();
    // The image is requested in the size that fits the container, so the label does not have to
    // scale it.
    const QSize fitted = m_chartModel->previewSize(area.width(), area.height());
    m_previewLabel->setPixmap(m_chartModel->pageImage(m_chartModel->currentPage(), fitted.width(), fitted.height()));
    m_form._reflectionContainerWidget->updateReflection();
}

QStringList NuboTestChartView::saveChartImagesToTemp()
{
    ChartPrintPages pages = ChartPrintPages::save(*m_chartModel);
    if (pages.files.isEmpty()) {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"),
                                 tr("Unable to save images to %1.").arg(pages.location), QMessageBox::Ok);
        // The empty list tells the print handler to stop; the user has already seen the message.
        return {};
    }
    // The member keeps the folder beyond the life of the local pages object, because the returned
    // files are still to be printed.
    m_printPages = std::move(pages.folder);
    return pages.files;
}

// The pages reach the printer through the page's print object, without
// colour management on the way; the printer maker's own driver gets its
// page images prepared for that first.
void NuboTestChartView::on__btnPrint_clicked()
{
    const QString printer = m_form.cbPrinter->currentText();
    const QStringList files = saveChartImagesToTemp();
    if (files.isEmpty())
        return;
    // Matches part of the name, so a printer listed with extra text around the model is recognised
    // too.
    if (printer.contains(QStringLiteral("Stavro 4460"))) {
        PrintColorTarget& target = m_printer->printSession().colorTarget();
        CupsDestinations::JobOptions options;
        for (const QString& file : files) {
            target.setApplicationColorMatching(options);
            target.createPrintImage(PageImage::read(file), printer);
        }
    }
    m_printer->print(files, m_colorSpace, m_chartModel->paperOrientation(), printer);
}

void NuboTestChartView::on_cbMeasurementDevices_activated(int)
{
}

void NuboTestChartView::on_cbTestChartSize_currentIndexChanged(int)
{
}

StavroCalTestChartView::StavroCalTestChartView(PatchSetModel* patchSetModel, TestChartModel* chartModel, QWidget* parent)
    : NuboTestChartView(patchSetModel, chartModel, parent)
{
    // The entries hold only names, so the activation handler has to look up the code again by
    // text.
    const MeasurementDeviceMap_t names = deviceModelNamesWithMeter();
    for (auto name = names.cbegin(); name != names.cend(); ++name)
        m_form.cbMeasurementDevices->addItem(QIcon(), name.value());
    // Filling the box does not emit activated, so the first device is passed to the model
    // explicitly.
    on_cbMeasurementDevices_activated(0);
}

void StavroCalTestChartView::showEvent(QShowEvent* event)
{
    // Calls QWidget directly and so skips the base page's step of applying the current printer.
    QWidget::showEvent(event);
    m_form.testChartWidget->show();
    m_form.measurementDeviceWidget->show();
    m_form.pageNumberWidget->show();
    m_form.paperNameWidget->hide();
}

void StavroCalTestChartView::on_cbMeasurementDevices_activated(int index)
{
    const QString text = m_form.cbMeasurementDevices->itemText(index);
    const MeasurementDeviceMap_t names = deviceModelNamesWithMeter();
    // Stays 0 when no name matches, for example when the box is empty. If two devices share a
    // name, the first in map order is used.
    int code = 0;
    for (auto name = names.cbegin(); name != names.cend(); ++name)
        if (name.value() == text) {
            code = name.key();
            break;
        }
    m_chartModel->setMeasurementDevice(code);
}

void StavroCalTestChartView::on_cbTestChartSize_currentIndexChanged(int index)
{
    // Index 0 gives 400 patches, 1 gives 800 and 2 gives 1600. Any other index, such as -1 while
    // the list is being refilled, also gives 800.
    const int count = index == 0 ? 400 : index == 2 ? 1600 : 800;
    // Leaves the model alone when the count already applies.
    if (count != m_patchSetModel->patchCount())
        m_patchSetModel->setPatchCount(count);
}
