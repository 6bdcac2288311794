#include "DisplayUniformitySelectView.h"

#include "ColorChart.h"
#include "ColorChartView.h"
#include "ColorSample.h"
#include "Customization.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformitySelectModel.h"
#include "FormBuilding.h"
#include "MultipleDisplaySelectorWidget.h"
#include "ReflectionContainerWidget.h"
#include "RgbColorValue.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QVBoxLayout>

namespace Ui {

namespace {

QLabel* rowCaption(QWidget* parent, const char* name, const char* helpKey)
{
    auto* label = FormBuilding::make<QLabel>(parent, name);
    FormBuilding::setFixed(label, 180, 22);
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    FormBuilding::setHelp(label, helpKey);
    return label;
}

// A caption and a value label, both with the help key.
QHBoxLayout* labelRow(QWidget* parent, const char* layoutName, QLabel*& caption, const char* captionName,
                      QLabel*& value, const char* valueName, const char* helpKey)
{
    auto* row = FormBuilding::layout<QHBoxLayout>(nullptr, layoutName);
    caption = rowCaption(parent, captionName, helpKey);
    row->addWidget(caption);
    row->addItem(FormBuilding::fixedH(10));
    value = FormBuilding::make<QLabel>(parent, valueName);
    FormBuilding::setHelp(value, helpKey);
    row->addWidget(value);
    return row;
}

QFrame* imageLine(QWidget* parent, const char* name)
{
    auto* frame = FormBuilding::make<QFrame>(parent, name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setStyleSheet(QStringLiteral("imageline"));
    return frame;
}

}

void DisplayUniformitySelectForm::setupUi(QWidget* form)
{
    using namespace FormBuilding;
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("DisplayUniformitySelectForm"));
    form->resize(888, 452);
    form->setMaximumSize(5600, 4500);
    form->setStyleSheet(QStringLiteral("setuppage"));
    auto* horizontalLayout = layout<QHBoxLayout>(form, "horizontalLayout");

    controlWidget = make<QWidget>(form, "controlWidget");
    controlWidget->setFixedWidth(450);
    controlWidget->setMaximumHeight(4500);
    auto* left = layout<QVBoxLayout>(controlWidget, "verticalLayout", 0, 10, 10, 5, 0);

    auto* titleRow = layout<QHBoxLayout>(nullptr, "horizontalLayout_title");
    lblDisplaySelectIcon = make<QLabel>(controlWidget, "lblDisplaySelectIcon");
    setFixed(lblDisplaySelectIcon, 25, 25);
    lblDisplaySelectIcon->setScaledContents(true);
    titleRow->addWidget(lblDisplaySelectIcon);
    displayNameTitleLabel = make<QLabel>(controlWidget, "displayNameTitleLabel");
    setFixedHeight(displayNameTitleLabel, 26);
    displayNameTitleLabel->setFont(pointFont(8));
    displayNameTitleLabel->setStyleSheet(QStringLiteral("headline"));
    titleRow->addWidget(displayNameTitleLabel);
    titleRow->addItem(expandingH());
    left->addLayout(titleRow);

    line_4 = imageLine(controlWidget, "line_4");
    line_4->setMinimumSize(400, 10);
    left->addWidget(line_4);

    multipleDisplayWidget = make<MultipleDisplaySelectorWidget>(controlWidget, "multipleDisplayWidget");
    left->addWidget(multipleDisplayWidget);

    left->addLayout(labelRow(controlWidget, "horizontalLayout_profile", lblMeasurementCondition_5,
                             "lblMeasurementCondition_5", displayProfileLabel, "displayProfileLabel",
                             "currentdisplayprofile"));

    gridSizeWidget = make<QWidget>(controlWidget, "gridSizeWidget");
    setHelp(gridSizeWidget, "displayuniformitygridsize");
    auto* gridRow = layout<QHBoxLayout>(gridSizeWidget, "horizontalLayout_grid", -1, 0, 0, 0, 0);
    lblMeasurementCondition_6 = rowCaption(gridSizeWidget, "lblMeasurementCondition_6", "displayuniformitygridsize");
    gridRow->addWidget(lblMeasurementCondition_6);
    gridRow->addItem(fixedH(10));
    cbGridType = make<QComboBox>(gridSizeWidget, "cbGridType");
    cbGridType->setMinimumSize(170, 22);
    setHelp(cbGridType, "displayuniformitygridsize");
    gridRow->addWidget(cbGridType);
    gridRow->addItem(expandingH());
    left->addWidget(gridSizeWidget);

    left->addLayout(labelRow(controlWidget, "horizontalLayout_chart", lblMeasurementCondition_3,
                             "lblMeasurementCondition_3", chartNameLabel, "chartNameLabel", "reference"));

    measurementInstrumentWidget = make<QWidget>(controlWidget, "measurementInstrumentWidget");
    auto* instrumentLayout = layout<QVBoxLayout>(measurementInstrumentWidget, "verticalLayout_instrument");
    for (QWidget** empty : {&deltaEWidget, &toleranceWidget}) {
        *empty = make<QWidget>(measurementInstrumentWidget, empty == &deltaEWidget ? "deltaEWidget" : "toleranceWidget");
        auto* row = layout<QHBoxLayout>(*empty, empty == &deltaEWidget ? "horizontalLayout_deltaE" : "horizontalLayout_tolerance");
        row->addItem(expandingH());
        instrumentLayout->addWidget(*empty);
    }
    left->addWidget(measurementInstrumentWidget);

    line = imageLine(controlWidget, "line");
    left->addWidget(line);
    left->addItem(expandingV());
    horizontalLayout->addWidget(controlWidget);

    _colorChartWidget = make<QWidget>(form, "_colorChartWidget");
    _colorChartWidget->setMinimumWidth(300);
    auto* right = layout<QVBoxLayout>(_colorChartWidget, "verticalLayout_chart", -1, 30, 30, 30, 60);
    widget = make<QWidget>(_colorChartWidget, "widget");
    widget->setStyleSheet(QStringLiteral("miniframe"));
    auto* frameLayout = layout<QVBoxLayout>(widget, "verticalLayout_frame", -1, 20, 20, 20, 20);
    reflectionContainerWidget = new ReflectionContainerWidget(widget);
    reflectionContainerWidget->setObjectName(QStringLiteral("reflectionContainerWidget"));
    frameLayout->addWidget(reflectionContainerWidget);
    _colorChartView = new ColorChartView(reflectionContainerWidget);
    _colorChartView->setObjectName(QStringLiteral("_colorChartView"));
    _colorChartView->setMinimumSize(200, 320);
    _colorChartView->setStyleSheet(QStringLiteral("background: transparent"));
    _colorChartView->setFocusPolicy(Qt::NoFocus);
    _colorChartView->setFrameShape(QFrame::NoFrame);
    _colorChartView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _colorChartView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    right->addWidget(widget);
    horizontalLayout->addWidget(_colorChartWidget);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void DisplayUniformitySelectForm::retranslateUi(QWidget* form)
{
    const char* context = "DisplayUniformitySelectForm";
    form->setWindowTitle(QCoreApplication::translate(context, "Form"));
    lblDisplaySelectIcon->setText(QString());
    displayNameTitleLabel->setText(QCoreApplication::translate(context, "Reference"));
    lblMeasurementCondition_5->setText(QCoreApplication::translate(context, "Current display profile:"));
    displayProfileLabel->setText(QCoreApplication::translate(context, "Default profile name"));
    lblMeasurementCondition_6->setText(QCoreApplication::translate(context, "Grid size:"));
    lblMeasurementCondition_3->setText(QString());
    chartNameLabel->setText(QString());
}

}

DisplayUniformitySelectView::DisplayUniformitySelectView(DisplayUniformitySelectModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setupView();
    connect(m_model, &DisplayUniformitySelectModel::sgUpdateView, this, &DisplayUniformitySelectView::onUpdateView);
    connect(m_model, &DisplayUniformitySelectModel::sgWorkflowChanged, this,
            &DisplayUniformitySelectView::onWorkflowChanged);
}

DisplayUniformitySelectView::~DisplayUniformitySelectView()
{
    m_form._colorChartView->setScene(nullptr);
    delete m_scene;
}

void DisplayUniformitySelectView::setupView()
{
    m_form.setupUi(this);
    m_scene = new ColorChart(this);
    m_form._colorChartView->setInteractive(true);
    m_form._colorChartView->setAlignment(Qt::AlignCenter);
    m_form._colorChartView->setRenderHint(QPainter::Antialiasing);
    m_scene->setSceneRect(0, 0, 10000, 10000);
    m_form._colorChartView->setScene(m_scene);
    m_form.lblDisplaySelectIcon->setPixmap(
        QPixmap(Customization::getInstance()->workflowButtonResourcePrefix() + QStringLiteral("PhotoButtonDisplayHover.png")));
    m_form.reflectionContainerWidget->setWidget(m_form._colorChartView);
}

void DisplayUniformitySelectView::fitPreview()
{
    m_form._colorChartView->fitInView(QRectF(0, 0, 11000, 11000), Qt::KeepAspectRatio);
}

void DisplayUniformitySelectView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    DisplayUniformityInfo* record = m_model->record();
    m_model->createPatches();
    record->patchesDisplayName = record->displayName;
    fillGridSizes();
    onUpdateView();
    m_form.multipleDisplayWidget->show();
    fitPreview();
}

void DisplayUniformitySelectView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPreview();
}

void DisplayUniformitySelectView::fillGridSizes()
{
    m_form.cbGridType->clear();
    QMap<int, QString> names;
    if (!Customization::getInstance()->uniformityGridNames(names))
        return;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        m_form.cbGridType->addItem(QIcon(), it.value(), it.key());
    if (m_form.cbGridType->count() == 0)
        return;
    m_model->setGridSize(m_form.cbGridType->itemData(0).toInt());
    drawGridPreview();
}

void DisplayUniformitySelectView::onUpdateView()
{
    const DisplayUniformityInfo* record = m_model->record();
    m_form.displayProfileLabel->setText(m_model->profileFileName());
    m_form.displayNameTitleLabel->setText(record->patchesDisplayName.isEmpty() ? record->displayName
                                                                                : record->patchesDisplayName);
    drawGridPreview();
}

void DisplayUniformitySelectView::drawGridPreview()
{
    m_scene->clear();
    const int n = m_model->record()->gridSize;
    Quvx::Patch white;
    white.addTargetColor(new Quvx::RgbColorValue(QVector<double>{255, 255, 255}));
    const int size = 10000 / (n + 1);
    const int pitch = size + 500;
    for (int i = 0; i < n * n; ++i) {
        auto* sample = new ColorSample(white, size);
        m_scene->addItem(sample);
        sample->setPos(100 + (i / n) * pitch, 100 + (i % n) * pitch);
    }
    fitPreview();
    m_form._colorChartView->update();
}

void DisplayUniformitySelectView::on_multipleDisplayWidget_displaySelected(DisplayInfo display)
{
    m_model->selectDisplay(display, display.displayId);
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayUniformity, true);
}

void DisplayUniformitySelectView::onWorkflowChanged(eWorkflowType)
{
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayUniformityMeasurement, false);
}

void DisplayUniformitySelectView::on_cbGridType_activated(int index)
{
    m_model->setGridSize(m_form.cbGridType->itemData(index).toInt());
    drawGridPreview();
}
