/*
 * Builds and runs the page on which a patch chart is laid out: controls for instrument, patch size
 * and grid on the left, a fitted preview on the right. The settings live in the current chart
 * workflow and its model, which are looked up when needed, as there may be none. After a grid or
 * instrument change has been written there, onUpdateView reads the result back into the controls
 * and redraws the preview. A grid change or a loaded chart also takes the green mark off the
 * Measurement step.
 */
#include "DefinePatchChartView.h"

#include "ArdleStyleSliderWidget.h"
#include "ColorChartView.h"
#include "Exception.h"
#include "Logger.h"
#include "MeasurePrintChartWorkflow.h"
#include "MeasurementModel.h"
#include "OverrideCursor.h"
#include "QuvShrinkWidget.h"
#include "TestChartInfo.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace DefineChartPage {

eWorkflowType currentType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

// Both ends count: 5 and 8 are chart readers, 4 and 9 are not. onUpdateView uses this to decide
// whether the patch size sliders appear.
bool isChartReader(int device)
{
    return device >= 5 && device <= 8;
}

// Two separate numbers, not a range: device 2 gets no legacy row.
bool offersLegacyCharts(int device)
{
    return device == 1 || device == 3;
}

QFrame* imageLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(10);
    line->setStyleSheet(QStringLiteral("imageline"));
    return line;
}

// The help topic is optional. Where one is given it becomes the What's This text, and mouse
// tracking is switched on so that moves over the label are reported without a pressed button.
QLabel* label(QWidget* parent, const char* name, const QString& help = QString())
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (!help.isEmpty()) {
        label->setWhatsThis(help);
        label->setMouseTracking(true);
    }
    return label;
}

QLabel* captionLabel(QWidget* parent, const char* name, const QString& help = QString())
{
    QLabel* caption = label(parent, name, help);
    caption->setFixedWidth(180);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setWordWrap(true);
    return caption;
}

// The expandable section buttons: checkable, on, with the open and closed picture.
QPushButton* sectionButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(180, 24);
    QFont bold = button->font();
    bold.setPointSize(11);
    bold.setBold(true);
    button->setFont(bold);
    button->setStyleSheet(QStringLiteral("expandablebutton"));
    button->setFlat(true);
    button->setCheckable(true);
    // setChecked does not emit clicked, so no slot runs for it; the on state therefore has to
    // match sections that start out visible.
    button->setChecked(true);
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/Expert open.png")), QIcon::Normal, QIcon::On);
    icon.addPixmap(QPixmap(QStringLiteral(":/Expert close.png")), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    return button;
}

ArdleStyleSliderWidget* slider(QWidget* parent, const char* name, float lower, float upper, int decimals)
{
    auto* slider = new ArdleStyleSliderWidget(parent);
    // connectSlotsByName finds the slider by this name: "_tssRowCount" leads to
    // on__tssRowCount_dataChanged, with two underscores because the name itself starts with one.
    // Renaming just one side breaks the connection without a build error.
    slider->setObjectName(QLatin1String(name));
    slider->setLowerLimit(lower);
    slider->setUpperLimit(upper);
    slider->setNumDecimal(decimals);
    return slider;
}

QHBoxLayout* row(QWidget* parent)
{
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

}

// Builds the widget tree in display order, then sets the texts, then connects. The form has to be
// the object that declares the slots, because connectSlotsByName looks for them there.
void Ui_DefinePatchChartForm::setupUi(QWidget* form)
{
    using namespace DefineChartPage;
    form->setObjectName(QStringLiteral("DefinePatchChartForm"));
    form->setMinimumSize(0, 0);
    form->setStyleSheet(QStringLiteral("setuppage"));
    horizontalLayout = new QHBoxLayout(form);
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    _controlWidget = new QWidget(form);
    _controlWidget->setObjectName(QStringLiteral("_controlWidget"));
    _controlWidget->setFixedWidth(450);
    _controlWidget->setMouseTracking(true);
    controlLayout = new QVBoxLayout(_controlWidget);
    controlLayout->setSpacing(0);
    controlLayout->setContentsMargins(10, 10, 5, 0);
    titleHLayout = new QHBoxLayout();
    titleHLayout->setSpacing(6);
    pageIcon = label(_controlWidget, "pageIcon");
    pageIcon->setMaximumSize(25, 25);
    pageIcon->setPixmap(QPixmap(QStringLiteral(":/Patchset-icon-16x16.png")));
    pageIcon->setScaledContents(false);
    _lblTitle = label(_controlWidget, "_lblTitle");
    _lblTitle->setMinimumHeight(26);
    _lblTitle->setStyleSheet(QStringLiteral("headline"));
    titleHLayout->addWidget(pageIcon);
    titleHLayout->addWidget(_lblTitle, 1);
    controlLayout->addLayout(titleHLayout);
    line_15 = imageLine(_controlWidget, "line_15");
    controlLayout->addWidget(line_15);

    _deviceSetupWidget = new QWidget(_controlWidget);
    _deviceSetupWidget->setObjectName(QStringLiteral("_deviceSetupWidget"));
    QHBoxLayout* deviceRow = row(_deviceSetupWidget);
    _btnDeviceSetup = sectionButton(_deviceSetupWidget, "_btnDeviceSetup");
    _cbxDeviceType = new QComboBox(_deviceSetupWidget);
    _cbxDeviceType->setObjectName(QStringLiteral("_cbxDeviceType"));
    _cbxDeviceType->setFixedSize(225, 22);
    deviceRow->addWidget(_btnDeviceSetup);
    deviceRow->addWidget(_cbxDeviceType);
    deviceRow->addStretch(1);
    controlLayout->addWidget(_deviceSetupWidget);

    _legacyChartWidget = new QWidget(_controlWidget);
    _legacyChartWidget->setObjectName(QStringLiteral("_legacyChartWidget"));
    _legacyChartWidget->setWhatsThis(QStringLiteral("legacycharts"));
    _legacyChartWidget->setMouseTracking(true);
    QHBoxLayout* legacyRow = row(_legacyChartWidget);
    lblLegacyCharts = captionLabel(_legacyChartWidget, "lblLegacyCharts", QStringLiteral("legacycharts"));
    lblLegacyCharts->setMinimumHeight(24);
    lblLegacyCharts->setMaximumHeight(48);
    _ckbUseLegacyCharts = new QCheckBox(_legacyChartWidget);
    _ckbUseLegacyCharts->setObjectName(QStringLiteral("_ckbUseLegacyCharts"));
    _ckbUseLegacyCharts->setChecked(false);
    _ckbUseLegacyCharts->setWhatsThis(QStringLiteral("legacycharts"));
    _ckbUseLegacyCharts->setMouseTracking(true);
    legacyRow->addWidget(lblLegacyCharts);
    legacyRow->addWidget(_ckbUseLegacyCharts);
    legacyRow->addStretch(1);
    controlLayout->addWidget(_legacyChartWidget);

    _patchLayoutWidget = new QuvShrinkWidget(_controlWidget);
    _patchLayoutWidget->setObjectName(QStringLiteral("_patchLayoutWidget"));
    auto* sizeGrid = new QGridLayout(_patchLayoutWidget);
    sizeGrid->setContentsMargins(0, 0, 0, 0);
    label_15 = captionLabel(_patchLayoutWidget, "label_15", QStringLiteral("patchwidth"));
    // Both size sliders run from 6 to 12 mm with one decimal and start at the lower limit. The
    // values are set before the slots are connected, so building the page does not store a patch
    // size.
    _patchWidthSlider = slider(_patchLayoutWidget, "_patchWidthSlider", 6.0f, 12.0f, 1);
    _patchWidthSlider->setData(6.0f);
    _patchWidthSlider->setWhatsThis(QStringLiteral("patchwidth"));
    _unitLabePatchHeight = label(_patchLayoutWidget, "_unitLabePatchHeight");
    _unitLabePatchHeight->setFixedWidth(20);
    _unitLabePatchHeight->setFont(QFont(QStringLiteral("Calibri"), 12));
    label_16 = captionLabel(_patchLayoutWidget, "label_16", QStringLiteral("patchheight"));
    _patchHeightSlider = slider(_patchLayoutWidget, "_patchHeightSlider", 6.0f, 12.0f, 1);
    _patchHeightSlider->setData(6.0f);
    _patchHeightSlider->setWhatsThis(QStringLiteral("patchheight"));
    _unitLabePatchWidth = label(_patchLayoutWidget, "_unitLabePatchWidth");
    _unitLabePatchWidth->setFixedWidth(20);
    sizeGrid->addWidget(label_15, 0, 0);
    sizeGrid->addWidget(_patchWidthSlider, 0, 1);
    // The label named after the height stands in the width row, and the one named after the width
    // in the height row; go by the grid position. Both read mm.
    sizeGrid->addWidget(_unitLabePatchHeight, 0, 2);
    sizeGrid->addWidget(label_16, 1, 0);
    sizeGrid->addWidget(_patchHeightSlider, 1, 1);
    sizeGrid->addWidget(_unitLabePatchWidth, 1, 2);
    controlLayout->addWidget(_patchLayoutWidget);
    line_16 = imageLine(_controlWidget, "line_16");
    controlLayout->addWidget(line_16);

    // Stands outside _rowColWidget, so the button stays reachable when it hides that section.
    _patchLayoutButtonRow = new QWidget(_controlWidget);
    _patchLayoutButtonRow->setObjectName(QStringLiteral("_patchLayoutButtonRow"));
    QHBoxLayout* layoutRow = row(_patchLayoutButtonRow);
    _btnPatchLayout = sectionButton(_patchLayoutButtonRow, "_btnPatchLayout");
    _patchGridCount = label(_patchLayoutButtonRow, "_patchGridCount");
    layoutRow->addWidget(_btnPatchLayout);
    layoutRow->addWidget(_patchGridCount, 1);
    controlLayout->addWidget(_patchLayoutButtonRow);

    _rowColWidget = new QWidget(_controlWidget);
    _rowColWidget->setObjectName(QStringLiteral("_rowColWidget"));
    auto* rowColColumn = new QVBoxLayout(_rowColWidget);
    rowColColumn->setContentsMargins(0, 0, 0, 0);
    _subRowColWidget = new QWidget(_rowColWidget);
    _subRowColWidget->setObjectName(QStringLiteral("_subRowColWidget"));
    rowColLayout = new QGridLayout(_subRowColWidget);
    rowColLayout->setContentsMargins(0, 0, 0, 0);
    lblRows = captionLabel(_subRowColWidget, "lblRows");
    lblRows->setFixedHeight(24);
    lblCols = captionLabel(_subRowColWidget, "lblCols");
    lblCols->setFixedHeight(24);
    _tssRowCount = slider(_subRowColWidget, "_tssRowCount", 1.0f, 100.0f, 0);
    _tssColCount = slider(_subRowColWidget, "_tssColCount", 1.0f, 100.0f, 0);
    for (ArdleStyleSliderWidget* count : {_tssRowCount, _tssColCount})
        count->setFixedSize(232, 24);
    _lblRowCount = label(_subRowColWidget, "_lblRowCount");
    _lblColumnCount = label(_subRowColWidget, "_lblColumnCount");
    for (QLabel* count : {_lblRowCount, _lblColumnCount}) {
        count->setFixedHeight(24);
        count->setStyleSheet(QStringLiteral("datalabel"));
    }
    rowColLayout->addWidget(lblRows, 0, 0);
    rowColLayout->addWidget(lblCols, 1, 0);
    rowColLayout->addItem(new QSpacerItem(6, 6, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    // Sliders and count labels have their own columns in the same rows; setReferenceChartMode
    // shows one pair and hides the other.
    rowColLayout->addWidget(_tssRowCount, 0, 2);
    rowColLayout->addWidget(_tssColCount, 1, 2);
    rowColLayout->addWidget(_lblRowCount, 0, 3);
    rowColLayout->addWidget(_lblColumnCount, 1, 3);
    rowColLayout->setColumnStretch(3, 1);
    rowColColumn->addWidget(_subRowColWidget);
    _subPageWidget = new QWidget(_rowColWidget);
    _subPageWidget->setObjectName(QStringLiteral("_subPageWidget"));
    QHBoxLayout* pagesRow = row(_subPageWidget);
    lblPages = captionLabel(_subPageWidget, "lblPages");
    lblPages->setFixedHeight(24);
    _lblPageCount = label(_subPageWidget, "_lblPageCount");
    _lblPageCount->setFixedHeight(24);
    _lblPageCount->setStyleSheet(QStringLiteral("datalabel"));
    pagesRow->addWidget(lblPages);
    pagesRow->addWidget(_lblPageCount, 1);
    rowColColumn->addWidget(_subPageWidget);
    controlLayout->addWidget(_rowColWidget);
    controlLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addWidget(_controlWidget, 0);

    _chartWidget = new QWidget(form);
    _chartWidget->setObjectName(QStringLiteral("_chartWidget"));
    _chartWidget->setMinimumWidth(400);
    auto* chartLayout = new QVBoxLayout(_chartWidget);
    chartLayout->setContentsMargins(30, 30, 30, 60);
    widget = new QWidget(_chartWidget);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setStyleSheet(QStringLiteral("miniframe"));
    auto* frameLayout = new QVBoxLayout(widget);
    frameLayout->setContentsMargins(20, 20, 20, 20);
    _chartGridView = new ColorChartView(widget);
    _chartGridView->setObjectName(QStringLiteral("_chartGridView"));
    _chartGridView->setFrameShape(QFrame::NoFrame);
    _chartGridView->setLineWidth(1);
    _chartGridView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _chartGridView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frameLayout->addWidget(_chartGridView);
    chartLayout->addWidget(widget);
    horizontalLayout->addWidget(_chartWidget, 1);

    retranslateUi(form);
    // Has to come last: it connects the children that exist and are named by now, and a widget
    // added after it would get no slot.
    QMetaObject::connectSlotsByName(form);
}

// Texts go through DefinePatchChartView::tr so that they are looked up in that class's context.
// The counters get placeholders such as "0" and "(rows)", so a call on a page in use wipes the
// shown numbers until the next onUpdateView.
void Ui_DefinePatchChartForm::retranslateUi(QWidget* form)
{
    form->setWindowTitle(DefinePatchChartView::tr("Form"));
    _lblTitle->setText(DefinePatchChartView::tr("Define Chart"));
    _btnDeviceSetup->setText(DefinePatchChartView::tr("Device setup"));
    lblLegacyCharts->setText(DefinePatchChartView::tr("Use legacy charts:"));
    label_15->setText(DefinePatchChartView::tr("Patch width:"));
    _unitLabePatchHeight->setText(DefinePatchChartView::tr("mm"));
    label_16->setText(DefinePatchChartView::tr("Patch height:"));
    _unitLabePatchWidth->setText(DefinePatchChartView::tr("mm"));
    _btnPatchLayout->setText(DefinePatchChartView::tr("Patch Layout"));
    _patchGridCount->setText(DefinePatchChartView::tr("0"));
    lblRows->setText(DefinePatchChartView::tr("Rows per page:"));
    lblCols->setText(DefinePatchChartView::tr("Columns per page:"));
    _lblRowCount->setText(DefinePatchChartView::tr("(rows)"));
    _lblColumnCount->setText(DefinePatchChartView::tr("(cols)"));
    lblPages->setText(DefinePatchChartView::tr("Pages:"));
    _lblPageCount->setText(DefinePatchChartView::tr("(pages)"));
}

// The scene is created without a parent, so this class owns it and frees it in the destructor.
// setupUi comes first, as the lines after it use the widgets it creates.
DefinePatchChartView::DefinePatchChartView(QWidget* parent)
    : QWidget(parent)
    , m_scene(new QGraphicsScene)
{
    m_form.setupUi(this);
    setObjectName(QStringLiteral("_definePatchChartView"));
    m_scene->setSceneRect(0, 0, 1000, 1000);
    m_form._chartGridView->setScene(m_scene);
    m_form._lblRowCount->setText(QStringLiteral("0"));
    m_form._lblColumnCount->setText(QStringLiteral("0"));
    setReferenceChartMode(false);
}

DefinePatchChartView::~DefinePatchChartView()
{
    // The view is a child widget and is destroyed after this body has run, so it is detached
    // before the scene it shows goes away.
    m_form._chartGridView->setScene(nullptr);
    delete m_scene;
}

// In reference mode the grid is read-only: labels and the page count replace the row and column
// sliders. Just the visibility changes here; onUpdateView writes the pair that is in use, so a
// switch on a visible page needs an update to show current numbers.
void DefinePatchChartView::setReferenceChartMode(bool referenceMode)
{
    m_referenceChartMode = referenceMode;
    m_form._lblRowCount->setVisible(referenceMode);
    m_form._lblColumnCount->setVisible(referenceMode);
    m_form._subPageWidget->setVisible(referenceMode);
    m_form._tssRowCount->setVisible(!referenceMode);
    m_form._tssColCount->setVisible(!referenceMode);
}

void DefinePatchChartView::clearChartScene()
{
    m_scene->clear();
}

void DefinePatchChartView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (MeasurePrintChartWorkflow* workflow = WorkFlow::getMeasurePrintChartWorkflow())
        m_form._controlWidget->setWhatsThis(workflow->helpTopic());
    onUpdateView();
}

void DefinePatchChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeGrid();
}

void DefinePatchChartView::resizeGrid()
{
    // A resize can arrive before the first preview; an empty rectangle gives no scale to fit to.
    if (m_previewRect.isEmpty())
        return;
    // The view scrolls over the preview only, so that fitting can centre it
    // wherever the workflow drew it in the scene.
    m_form._chartGridView->setSceneRect(m_previewRect);
    m_form._chartGridView->fitInView(m_previewRect, Qt::KeepAspectRatio);
}

void DefinePatchChartView::onTestChartInfoUpdated()
{
    onUpdateView();
}

void DefinePatchChartView::onUpdateView()
{
    MeasurePrintChartWorkflow* workflow = WorkFlow::getMeasurePrintChartWorkflow();
    MeasurementModel* model = workflow ? workflow->measurementModel() : nullptr;
    if (!model || !model->testChartInfo())
        return;
    TestChartInfo& chart = *model->testChartInfo();
    const int device = chart.measurementDevice();
    // findData gives -1 for an instrument that is not in the list, which leaves the box without a
    // selection. setCurrentIndex does not emit activated, so this does not run the handler for a
    // user's choice.
    m_form._cbxDeviceType->setCurrentIndex(m_form._cbxDeviceType->findData(device));
    // The size sliders need both conditions: device 6 shows them in the MeasureChart workflow but
    // not in the MeasureReferenceChart one.
    m_form._patchLayoutWidget->setVisible(DefineChartPage::currentType() == eWorkflowType::MeasureChart &&
                                          DefineChartPage::isChartReader(device));
    m_form._legacyChartWidget->setVisible(DefineChartPage::offersLegacyCharts(device));
    OverrideCursor wait(Qt::WaitCursor);
    // Draws into the scene and hands back the area in m_previewRect, which resizeGrid needs at the
    // end.
    workflow->drawChartPreview(*m_scene, m_form._chartGridView, m_previewRect);
    m_form._lblTitle->setText(chart.title().isEmpty() ? tr("Define Chart") : chart.title());
    m_form._patchGridCount->setText(QString::number(chart.patchCount()));
    if (m_referenceChartMode) {
        m_form._lblRowCount->setText(QString::number(workflow->numberOfRows()));
        m_form._lblColumnCount->setText(QString::number(workflow->numberOfColumns()));
    } else {
        // These sliders feed changeGrid, which calls back into this method; they are given the
        // counts the workflow already holds, so that page and workflow agree.
        m_form._tssRowCount->setData(float(workflow->numberOfRows()));
        m_form._tssColCount->setData(float(workflow->numberOfColumns()));
    }
    m_form._lblPageCount->setText(QString::number(workflow->pageCount()));
    resizeGrid();
}

// Shared by both sliders; rows selects which count is set. The patches are rebuilt after the new
// count is in place and before onUpdateView reads and draws them. The cast cuts off any fraction,
// so 12.9 would give 12.
void DefinePatchChartView::changeGrid(bool rows, float value)
{
    MeasurePrintChartWorkflow* workflow = WorkFlow::getMeasurePrintChartWorkflow();
    if (!workflow)
        return;
    if (rows)
        workflow->setNumberOfRows(static_cast<int>(value));
    else
        workflow->setNumberOfColumns(static_cast<int>(value));
    workflow->buildChartPatches();
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, false);
    onUpdateView();
}

void DefinePatchChartView::on__tssRowCount_dataChanged(float data)
{
    changeGrid(true, data);
}

void DefinePatchChartView::on__tssColCount_dataChanged(float data)
{
    changeGrid(false, data);
}

void DefinePatchChartView::on__patchWidthSlider_dataChanged(float)
{
    storePatchSize();
}

void DefinePatchChartView::on__patchHeightSlider_dataChanged(float)
{
    storePatchSize();
}

void DefinePatchChartView::storePatchSize()
{
    MeasurePrintChartWorkflow* workflow = WorkFlow::getMeasurePrintChartWorkflow();
    MeasurementModel* model = workflow ? workflow->measurementModel() : nullptr;
    if (!model || !model->testChartInfo())
        return;
    // Reads the stored geometry first, replaces the lengths and writes it all back, so fields that
    // fillChartReaderLengths leaves alone keep their values. Both sliders are read here, which is
    // why their slots ignore the value they receive.
    ChartReaderChartInfo geometry;
    model->chartReaderChartInfo(geometry);
    MeasurementModel::fillChartReaderLengths(geometry, m_form._patchWidthSlider->data(),
                                             m_form._patchHeightSlider->data(),
                                             model->testChartInfo()->numberOfColumns());
    model->storeChartReaderChartInfo(geometry);
}

void DefinePatchChartView::on__cbxDeviceType_activated(int idx)
{
    MeasurePrintChartWorkflow* workflow = WorkFlow::getMeasurePrintChartWorkflow();
    MeasurementModel* model = workflow ? workflow->measurementModel() : nullptr;
    if (!model || !model->testChartInfo())
        return;
    // The list position is not the device number; the number was attached to the entry in
    // onSetDeviceChoices and is read back from there.
    model->testChartInfo()->setMeasurementDevice(m_form._cbxDeviceType->itemData(idx).toInt());
    // The rows that depend on the instrument follow the choice.
    onUpdateView();
}

void DefinePatchChartView::on__ckbUseLegacyCharts_clicked(bool checked)
{
    if (WorkFlow* workflow = WorkFlow::currentInstance())
        workflow->setUseLegacyCharts(checked);
}

void DefinePatchChartView::on__btnPatchLayout_clicked(bool checked)
{
    // Hides rows, columns and page count in one go, as they share this container; which of them
    // show inside it is still up to setReferenceChartMode.
    m_form._rowColWidget->setVisible(checked);
}

void DefinePatchChartView::on__btnDeviceSetup_clicked(bool)
{
}

void DefinePatchChartView::onSetDeviceChoices(MeasurementDeviceMap_t devMap)
{
    // Emptied first so that a repeated call replaces the entries instead of adding to them. The
    // list is filled even without a chart; the selection is then left as the filling made it.
    m_form._cbxDeviceType->clear();
    // Keys are stored as int because findData is later called with an int device number and
    // compares it with this data.
    for (auto it = devMap.cbegin(); it != devMap.cend(); ++it)
        m_form._cbxDeviceType->addItem(it.value(), int(it.key()));
    MeasurePrintChartWorkflow* workflow = WorkFlow::getMeasurePrintChartWorkflow();
    MeasurementModel* model = workflow ? workflow->measurementModel() : nullptr;
    if (!model || !model->testChartInfo())
        return;
    TestChartInfo& chart = *model->testChartInfo();
    m_form._cbxDeviceType->setCurrentIndex(m_form._cbxDeviceType->findData(chart.measurementDevice()));
    chart.setMeasurementDevice(chart.measurementDevice());
}

// Stops exceptions here, since letting one escape from a slot into Qt's event loop is not
// supported. Failures end up in the log, and steps finished before the throw, such as a copied
// file, stay in effect.
void DefinePatchChartView::onDefineChartDropped(QString fileName)
{
    try {
        loadDroppedFile(fileName);
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, error.text());
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CMD caught exception; command canceled."));
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CMD caught unexpected exception; command canceled."));
    }
}

void DefinePatchChartView::loadDroppedFile(const QString& fileName)
{
    // Lower case makes the test independent of how the name is written: "Chart.CMXF" gives cmxf. A
    // file with another suffix is ignored without a message.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool measureChart = suffix == QLatin1String("cmxf");
    if (!measureChart && suffix != QLatin1String("rmxf"))
        return;
    MeasurePrintChartWorkflow* workflow = WorkFlow::getMeasurePrintChartWorkflow();
    if (!workflow)
        return;
    const eWorkflowType type = DefineChartPage::currentType();
    const int colorSpace = WorkflowModel::getColorSpace();
    // Stays empty when the file kind does not fit the workflow type: an rmxf file dropped in the
    // MeasureChart workflow is not copied, yet loading it is still tried below.
    QString folder;
    if (type == eWorkflowType::MeasureChart && measureChart)
        folder = WorkspaceUtilities::measureChartMeasurementsFolder(colorSpace);
    else if (type == eWorkflowType::MeasureReferenceChart && !measureChart)
        folder = WorkspaceUtilities::measureReferenceMeasurementsFolder(colorSpace);
    // Testing the folder first keeps a copy from being tried without a target, and the asset view
    // is rebuilt just when the copy succeeded. A failed copy does not stop the load, which is
    // given the dropped file's own path.
    if (!folder.isEmpty() && WorkspaceUtilities::copyFileToAssets(folder, fileName))
        emit sgRebuildAssetView(type);
    bool loaded = false;
    {
        // The inner block ends the wait cursor before the signal and the redraw, which sets its
        // own.
        OverrideCursor wait(Qt::WaitCursor);
        loaded = workflow->loadChart(fileName);
    }
    // A refused chart leaves the page and the Measurement step as they are, though a copy made
    // above remains.
    if (!loaded)
        return;
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, false);
    onUpdateView();
}
