/*
 * Runs the lighting page: controls on the left choose where the viewing illuminant comes from, and
 * the right side shows its spectrum or the measuring instrument. User choices and file loads go
 * into LightingParametersModel, and onUpdateView fills the controls and the curve back from it, so
 * the model holds the illuminant and the page mirrors it. Choosing to measure swaps the right side
 * to the instrument until a result is saved, kept or cancelled. Signals from the model and the
 * instrument are connected only between show and hide, while the form's own slots are bound by
 * object name in setupUi, which has to run before anything else touches the form.
 */
#include "LightingParametersView.h"

#include "ArdleStyleSliderWidget.h"
#include "DeviceStatusControlBase.h"
#include "EditionFacts.h"
#include "IlluminantNames.h"
#include "LightingParametersModel.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "OverrideCursor.h"
#include "QuartzelSDKWrapper.h"
#include "ReflectionContainerWidget.h"
#include "SpectralCurvePlot.h"
#include "Utilities.h"
#include "VexaAmbient.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace LightingPage {

// Item data role under which each row of the source list carries its key, so that a slot can read
// the key from the item instead of relying on the row number.
constexpr int SourceKeyRole = Qt::UserRole + 1;
// Source keys are also the keys of illuminantSourceNames: 0 is a CIE illuminant, 1 a daylight
// temperature, 2 a saved measurement, 3 a new measurement and 4 the measured spectrum already held
// by the model.
constexpr int MeasureSource = 3;
// Doubles as the end of the loop in initView, which leaves this source out of the list until a
// measured spectrum exists.
constexpr int FromMeasurementSource = 4;
// Includes the dot, so it can be appended to a bare name and compared with the end of a path as it
// is.
const QLatin1String settingsSuffix(".lxf");

eWorkflowType currentType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

QFrame* imageLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMinimumHeight(10);
    line->setStyleSheet(QStringLiteral("imageline"));
    return line;
}

// Builds the right-aligned caption of a control row. Minimum and maximum height are the same, so
// the height is fixed, while the width may vary from 180 to 200 pixels and keeps the controls
// beside the captions roughly aligned.
QLabel* rowLabel(QWidget* parent, const char* name, int height, const QString& help)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumSize(180, height);
    label->setMaximumSize(200, height);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWhatsThis(help);
    label->setMouseTracking(true);
    return label;
}

// A page of a stacked widget holding one row widget with a horizontal layout.
QWidget* controlPage(QStackedWidget* stack, const char* pageName, const char* rowName, QWidget*& row)
{
    auto* page = new QWidget(stack);
    page->setObjectName(QLatin1String(pageName));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    row = new QWidget(page);
    row->setObjectName(QLatin1String(rowName));
    // The layout installs itself on the row, and callers add their controls through row->layout().
    // The row itself goes back through the reference parameter, the page as the return value.
    new QHBoxLayout(row);
    layout->addWidget(row);
    stack->addWidget(page);
    return page;
}

// Stores a help key, not a readable text, as the What's This string. Mouse tracking makes the
// widget receive move events with no button pressed.
void setHelp(QWidget* widget, const QString& key)
{
    widget->setWhatsThis(key);
    widget->setMouseTracking(true);
}

}

// Builds the widget tree by hand: the fixed 450 pixel control column on the left and the curve
// area, which takes the remaining width, on the right. Both sides end in a stacked widget whose
// pages are switched later. Texts and slot connections come last because they need the finished
// widgets.
void Ui_LightingParametersForm::setupUi(QWidget* form)
{
    using namespace LightingPage;
    form->setObjectName(QStringLiteral("LightingParametersForm"));
    form->resize(887, 518);
    form->setMaximumSize(5600, 4500);
    form->setStyleSheet(QStringLiteral("setuppage"));
    setHelp(form, QStringLiteral("lightingparameters"));
    horizontalLayout = new QHBoxLayout(form);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    _controlWidget = new QWidget(form);
    _controlWidget->setObjectName(QStringLiteral("_controlWidget"));
    _controlWidget->setFixedWidth(450);
    controlLayout = new QVBoxLayout(_controlWidget);
    controlLayout->setContentsMargins(10, 10, 5, 0);
    headerLayout = new QHBoxLayout();
    label_4 = new QLabel(_controlWidget);
    label_4->setObjectName(QStringLiteral("label_4"));
    label_4->setMaximumSize(25, 25);
    label_4->setPixmap(QPixmap(QStringLiteral(":/Lighting-Param-icon-16x16.png")));
    label_4->setScaledContents(false);
    _lightingParametersLabel = new QLabel(_controlWidget);
    _lightingParametersLabel->setObjectName(QStringLiteral("_lightingParametersLabel"));
    _lightingParametersLabel->setMinimumSize(100, 26);
    _lightingParametersLabel->setMaximumHeight(26);
    QFont headline = _lightingParametersLabel->font();
    headline.setPointSize(8);
    _lightingParametersLabel->setFont(headline);
    _lightingParametersLabel->setStyleSheet(QStringLiteral("headline"));
    setHelp(_lightingParametersLabel, QStringLiteral("lightingparameters"));
    headerLayout->addWidget(label_4);
    headerLayout->addWidget(_lightingParametersLabel, 1);
    controlLayout->addLayout(headerLayout);
    line_3 = imageLine(_controlWidget, "line_3");
    controlLayout->addWidget(line_3);

    illuminantWidget = new QWidget(_controlWidget);
    illuminantWidget->setObjectName(QStringLiteral("illuminantWidget"));
    illuminantLayout = new QHBoxLayout(illuminantWidget);
    illuminantLayout->setContentsMargins(0, 0, 0, 0);
    ambientLightButton = new QPushButton(illuminantWidget);
    ambientLightButton->setObjectName(QStringLiteral("ambientLightButton"));
    ambientLightButton->setMinimumSize(180, 24);
    ambientLightButton->setMaximumHeight(24);
    QFont bold = ambientLightButton->font();
    bold.setPointSize(11);
    bold.setBold(true);
    ambientLightButton->setFont(bold);
    ambientLightButton->setCheckable(true);
    ambientLightButton->setChecked(true);
    ambientLightButton->setFlat(true);
    ambientLightButton->setStyleSheet(QStringLiteral("expandablebutton"));
    setHelp(ambientLightButton, QStringLiteral("lightingparameters"));
    cbIlluminantType = new QComboBox(illuminantWidget);
    cbIlluminantType->setObjectName(QStringLiteral("cbIlluminantType"));
    cbIlluminantType->setMinimumSize(232, 22);
    cbIlluminantType->setMaximumHeight(22);
    QPalette palette = cbIlluminantType->palette();
    // A palette keeps a separate colour for each group, so the colour is set for all three to look
    // the same when the window is inactive or the box disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Light, Qt::white);
    cbIlluminantType->setPalette(palette);
    QFont eleven = cbIlluminantType->font();
    eleven.setPointSize(11);
    cbIlluminantType->setFont(eleven);
    cbIlluminantType->setMaxVisibleItems(20);
    setHelp(cbIlluminantType, QStringLiteral("lightingparameters"));
    illuminantLayout->addWidget(ambientLightButton);
    illuminantLayout->addWidget(cbIlluminantType);
    illuminantLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    controlLayout->addWidget(illuminantWidget);

    stackedWidget = new QStackedWidget(_controlWidget);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    ciePage = controlPage(stackedWidget, "ciePage", "cieWidget", cieWidget);
    label = rowLabel(cieWidget, "label", 24, QStringLiteral("cieilluminant"));
    cbCieIlluminants = new QComboBox(cieWidget);
    cbCieIlluminants->setObjectName(QStringLiteral("cbCieIlluminants"));
    cbCieIlluminants->setFixedSize(232, 22);
    QFont normal = cbCieIlluminants->font();
    normal.setPointSize(11);
    normal.setBold(false);
    cbCieIlluminants->setFont(normal);
    setHelp(cbCieIlluminants, QStringLiteral("cieilluminant"));
    cieWidget->layout()->addWidget(label);
    cieWidget->layout()->addWidget(cbCieIlluminants);

    saveMeasurementsPage = controlPage(stackedWidget, "saveMeasurementsPage", "savedMeasurementsWidget",
                                       savedMeasurementsWidget);
    label_2 = rowLabel(savedMeasurementsWidget, "label_2", 24, QStringLiteral("illuminantmeasurement"));
    cbAmbientMeasurements = new QComboBox(savedMeasurementsWidget);
    cbAmbientMeasurements->setObjectName(QStringLiteral("cbAmbientMeasurements"));
    cbAmbientMeasurements->setFixedSize(205, 22);
    setHelp(cbAmbientMeasurements, QStringLiteral("illuminantmeasurement"));
    removeMeasurementButton = new QPushButton(savedMeasurementsWidget);
    removeMeasurementButton->setObjectName(QStringLiteral("removeMeasurementButton"));
    removeMeasurementButton->setFixedSize(22, 22);
    removeMeasurementButton->setFlat(true);
    removeMeasurementButton->setStyleSheet(QStringLiteral("btn_minus"));
    setHelp(removeMeasurementButton, QStringLiteral("illuminantmeasurement"));
    savedMeasurementsWidget->layout()->addWidget(label_2);
    savedMeasurementsWidget->layout()->addWidget(cbAmbientMeasurements);
    savedMeasurementsWidget->layout()->addWidget(removeMeasurementButton);

    colorTempPage = controlPage(stackedWidget, "colorTempPage", "colorTempWidget", colorTempWidget);
    label_3 = rowLabel(colorTempWidget, "label_3", 22, QStringLiteral("colortemperature"));
    colorTempTss = new ArdleStyleSliderWidget(colorTempWidget);
    colorTempTss->setObjectName(QStringLiteral("colorTempTss"));
    colorTempTss->setMinimumSize(232, 24);
    colorTempTss->setFocusPolicy(Qt::StrongFocus);
    setHelp(colorTempTss, QStringLiteral("colortemperature"));
    colorTempWidget->layout()->addWidget(label_3);
    colorTempWidget->layout()->addWidget(colorTempTss);

    deviceStatusPage = new QWidget(stackedWidget);
    deviceStatusPage->setObjectName(QStringLiteral("deviceStatusPage"));
    auto* statusPageLayout = new QVBoxLayout(deviceStatusPage);
    statusPageLayout->setContentsMargins(0, 0, 0, 0);
    deviceStatusWidget = new QWidget(deviceStatusPage);
    deviceStatusWidget->setObjectName(QStringLiteral("deviceStatusWidget"));
    deviceStatusWidget->setFixedSize(350, 100);
    // Left empty here; the constructor puts the instrument's status control into this layout.
    new QVBoxLayout(deviceStatusWidget);
    statusPageLayout->addWidget(deviceStatusWidget);
    stackedWidget->addWidget(deviceStatusPage);

    fromMeasurementPage = new QWidget(stackedWidget);
    fromMeasurementPage->setObjectName(QStringLiteral("fromMeasurementPage"));
    auto* fromLayout = new QVBoxLayout(fromMeasurementPage);
    widget_2 = new QWidget(fromMeasurementPage);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    fromLayout->addWidget(widget_2);
    stackedWidget->addWidget(fromMeasurementPage);
    stackedWidget->setCurrentWidget(deviceStatusPage);
    controlLayout->addWidget(stackedWidget);
    line_4 = imageLine(_controlWidget, "line_4");
    controlLayout->addWidget(line_4);
    controlLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addWidget(_controlWidget);

    _blackCurveWidget = new QWidget(form);
    _blackCurveWidget->setObjectName(QStringLiteral("_blackCurveWidget"));
    _blackCurveWidget->setMinimumWidth(300);
    curveLayout = new QVBoxLayout(_blackCurveWidget);
    curveLayout->setContentsMargins(30, 30, 30, 60);
    illuminantStackedWidget = new QStackedWidget(_blackCurveWidget);
    illuminantStackedWidget->setObjectName(QStringLiteral("illuminantStackedWidget"));
    illuminantStackedWidget->setStyleSheet(QStringLiteral("miniframe"));
    illuminantCurvePage = new QWidget(illuminantStackedWidget);
    illuminantCurvePage->setObjectName(QStringLiteral("illuminantCurvePage"));
    auto* curvePageLayout = new QVBoxLayout(illuminantCurvePage);
    curvePageLayout->setContentsMargins(0, 0, 0, 0);
    widget = new QWidget(illuminantCurvePage);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setStyleSheet(QStringLiteral("miniframe"));
    widgetLayout = new QHBoxLayout(widget);
    widgetLayout->setContentsMargins(20, 20, 20, 20);
    _reflectionContainerWidget = new ReflectionContainerWidget(widget);
    _reflectionContainerWidget->setObjectName(QStringLiteral("_reflectionContainerWidget"));
    _reflectionContainerWidget->setMinimumSize(100, 100);
    _reflectionContainerWidget->setFont(QFont(QStringLiteral("Arial"), 12));
    // Stretching spacers on both sides keep the plot container centred, since fitPlotWidth gives
    // it a fixed width that is often smaller than the page.
    widgetLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    widgetLayout->addWidget(_reflectionContainerWidget);
    widgetLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    curvePageLayout->addWidget(widget);
    illuminantStackedWidget->addWidget(illuminantCurvePage);
    devicePage = new QWidget(illuminantStackedWidget);
    devicePage->setObjectName(QStringLiteral("devicePage"));
    // Stays empty until the constructor adds the instrument widget.
    devicePageLayout = new QGridLayout(devicePage);
    illuminantStackedWidget->addWidget(devicePage);
    illuminantStackedWidget->setCurrentWidget(illuminantCurvePage);
    curveLayout->addWidget(illuminantStackedWidget);
    horizontalLayout->addWidget(_blackCurveWidget, 1);

    retranslateUi(form);
    // Binds slots named on_<object name>_<signal> to the children of the form. It finds only
    // objects that already exist and carry their object name, so it must stay at the end, and
    // renaming a control or its slot silently breaks the connection.
    QMetaObject::connectSlotsByName(form);
}

// Sets the fixed captions in the translation context of LightingParametersView. The entries of the
// combo boxes are not set here; they come from the illuminant map, the source names and the saved
// measurements.
void Ui_LightingParametersForm::retranslateUi(QWidget* form)
{
    form->setWindowTitle(LightingParametersView::tr("Form"));
    _lightingParametersLabel->setText(LightingParametersView::tr("Lighting"));
    ambientLightButton->setText(LightingParametersView::tr("Ambient light"));
    label->setText(LightingParametersView::tr("CIE illuminant:"));
    label_2->setText(LightingParametersView::tr("Saved Measurements:"));
    label_3->setText(LightingParametersView::tr("Color temperature:"));
}

// The form comes first, then the plot, because initView configures both. No model or instrument
// signal is connected here; that waits for showEvent.
LightingParametersView::LightingParametersView(LightingParametersModel* model, int plotMode, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_title(tr("Default Lighting"))
    , m_sources(new QStandardItemModel(this))
{
    m_form.setupUi(this);
    m_plot = new SpectralCurvePlot(this);
    m_plot->setObjectName(QStringLiteral("spectralCurvePlot"));
    setObjectName(QStringLiteral("_lightingParametersView"));
    setAcceptDrops(true);
    initView(plotMode);
    m_form._reflectionContainerWidget->setWidget(m_plot);
    // Created without a parent; adding it to the device page's layout below makes that page its
    // parent, which then deletes it.
    m_instrument = new LightingInstrumentWidget;
    m_form.deviceStatusWidget->layout()->addWidget(m_instrument->statusControl());
    m_form.devicePageLayout->addWidget(m_instrument);
    m_form.illuminantStackedWidget->setCurrentWidget(m_form.illuminantCurvePage);
}

// Puts the plot, the temperature slider and the two fixed lists into their starting state. It runs
// once from the constructor and selects no source; the model's choice is applied by onUpdateView
// when the page is shown.
void LightingParametersView::initView(int plotMode)
{
    m_plot->setGradientBackground(true);
    m_plot->initPlot(plotMode, true);
    m_form._reflectionContainerWidget->updateReflection();
    // The slider covers 2500 to 9500 kelvin and starts at 5000 until the model supplies its own
    // temperature.
    m_form.colorTempTss->setLowerLimit(2500.0f);
    m_form.colorTempTss->setUpperLimit(9500.0f);
    m_form.colorTempTss->setData(5000.0f);
    m_form.cbCieIlluminants->clear();
    // Entries follow the key order of the map. Each carries its illuminant type as item data,
    // which on_cbCieIlluminants_activated reads and onUpdateView searches for. With no map the
    // list stays empty.
    if (const ViewingIlluminantMap* illuminants = LightingParametersModel::viewingIlluminants()) {
        for (auto it = illuminants->cbegin(); it != illuminants->cend(); ++it)
            m_form.cbCieIlluminants->addItem(it.value().name(), int(it.key()));
    }
    const OptionNameTable names = illuminantSourceNames();
    // Creates rows 0 to 3 with the key equal to the row. onUpdateView relies on that when it uses
    // the illuminant kind directly as the row to select.
    for (int key = 0; key < LightingPage::FromMeasurementSource; ++key) {
        auto* item = new QStandardItem(names.value(key));
        item->setData(key, LightingPage::SourceKeyRole);
        m_sources->setItem(key, item);
    }
    m_form.cbIlluminantType->setModel(m_sources);
    // A combo box may select a row by itself when it gets a model, so the selection is cleared
    // until the illuminant is known.
    m_form.cbIlluminantType->setCurrentIndex(-1);
}

// Refreshes before connecting, because changes made in the model while the page was hidden did not
// reach it.
void LightingParametersView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_form.label_4->setVisible(LightingPage::currentType() != eWorkflowType::PrinterProfileEasy);
    onUpdateView();
    fitPlotWidth();
    connectSignals();
}

// Cuts the connections first, so that no later model or instrument signal updates a hidden page.
void LightingParametersView::hideEvent(QHideEvent* event)
{
    disconnectSignals();
    QWidget::hideEvent(event);
}

void LightingParametersView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPlotWidth();
}

// Connects the model's update signal and the instrument's three outcomes: saved to a file, kept as
// a value, or cancelled.
void LightingParametersView::connectSignals()
{
    // Show events can repeat without a hide between them. A second set of connections would run
    // each slot twice for one signal.
    if (m_connected)
        return;
    m_connected = true;
    connect(m_model, &LightingParametersModel::sgUpdateView, this, &LightingParametersView::onUpdateView);
    connect(m_instrument, &LightingInstrumentWidget::sgSavedMeasurements, this, &LightingParametersView::onSavedMeasurements);
    // onDone is overloaded, so the cast picks the version that takes the measured value; the one
    // below picks the version for a cancelled measurement.
    connect(m_instrument, &LightingInstrumentWidget::sgMeasurementKept, this,
            static_cast<void (LightingParametersView::*)(const Quvx::MeasuredColorValue&, bool)>(&LightingParametersView::onDone));
    connect(m_instrument, &LightingInstrumentWidget::sgCancelled, this,
            static_cast<void (LightingParametersView::*)(bool)>(&LightingParametersView::onDone));
}

void LightingParametersView::disconnectSignals()
{
    if (!m_connected)
        return;
    disconnect(m_model, &LightingParametersModel::sgUpdateView, this, &LightingParametersView::onUpdateView);
    // Null for the signal and the slot drops every connection from the instrument to this view, so
    // an instrument signal added to connectSignals needs no line of its own here.
    disconnect(m_instrument, nullptr, this, nullptr);
    m_instrument->detachFromDevice();
    m_connected = false;
}

// Finds a source by its shown text, compared exactly, and returns -1 when it is not listed.
// Callers pass text from illuminantSourceNames, the same table that filled the rows.
int LightingParametersView::sourceRow(const QString& text) const
{
    for (int row = 0; row < m_sources->rowCount(); ++row) {
        if (m_sources->item(row) && m_sources->item(row)->text() == text)
            return row;
    }
    return -1;
}

// Adds the measured spectrum as a source once the model holds one. The search for its text
// prevents a second entry, since onUpdateView calls this on every refresh. Once added, the row
// stays.
void LightingParametersView::updateIlluminantTypeItems()
{
    const QString text = illuminantSourceNames().value(LightingPage::FromMeasurementSource);
    if (!m_model->hasMeasuredSpectrum() || sourceRow(text) != -1)
        return;
    auto* item = new QStandardItem(text);
    item->setData(LightingPage::FromMeasurementSource, LightingPage::SourceKeyRole);
    m_sources->setItem(LightingPage::FromMeasurementSource, item);
}

// Switches the left-hand page and fits the stack to it. A stacked widget takes its size hint from
// the largest of its pages but leaves out directions set to Ignored, so the page being left is set
// to Ignored and no longer holds the stack at its size.
void LightingParametersView::showControlPage(QWidget* page)
{
    if (QWidget* current = m_form.stackedWidget->currentWidget())
        current->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_form.stackedWidget->setCurrentWidget(page);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_form.stackedWidget->adjustSize();
}

// Brings the whole page in line with the model: title, list of sources, curve, saved measurements,
// then the selected source and its control page. The combo boxes send activated only for a choice
// by the user, so the indexes set here do not call the slots that write to the model.
void LightingParametersView::onUpdateView()
{
    m_form._lightingParametersLabel->setText(m_title);
    updateIlluminantTypeItems();
    m_form.removeMeasurementButton->setEnabled(m_model->canRemoveSavedMeasurement());
    m_plot->clearCurves();
    m_form._reflectionContainerWidget->updateReflection();
    plotSpectrum(m_model->lightingInfo()->illuminant().spectrum().coordinates(), m_form.cbCieIlluminants->currentText());
    const QStringList saved = m_model->savedMeasurementNames();
    m_form.cbAmbientMeasurements->clear();
    m_form.cbAmbientMeasurements->addItems(saved);
    // findText gives -1 when the last used name is no longer in the list, which leaves the box
    // without a selection.
    m_form.cbAmbientMeasurements->setCurrentIndex(
        m_form.cbAmbientMeasurements->findText(m_model->lastSavedMeasurementName(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Key 2 is the saved-measurement source. Its row stays visible but cannot be chosen while
    // there is no saved measurement.
    const int savedRow = sourceRow(illuminantSourceNames().value(2));
    if (savedRow >= 0)
        m_sources->item(savedRow)->setEnabled(!saved.isEmpty());
    const int kind = m_model->illuminantKind();
    // The page being left stops counting towards the size of the stack, as in showControlPage; the
    // page that ends up current gets its normal policy back after the switch.
    if (QWidget* current = m_form.stackedWidget->currentWidget())
        current->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_form.cbIlluminantType->setCurrentIndex(kind);
    switch (kind) {
    case 0:
        m_form.cbCieIlluminants->setCurrentIndex(m_form.cbCieIlluminants->findData(m_model->standardIlluminantType()));
        m_form.stackedWidget->setCurrentWidget(m_form.ciePage);
        break;
    case 1:
        m_form.colorTempTss->setData(static_cast<float>(m_model->daylightTemperature()));
        m_form.stackedWidget->setCurrentWidget(m_form.colorTempPage);
        break;
    // The model reports one kind for all measurements, and the name tells them apart. With a name
    // it is a saved one and the saved list is shown; with an empty name it is the unsaved
    // spectrum, so the source selection moves from row 2 to row 4.
    case 2:
        if (!m_model->lastSavedMeasurementName().isEmpty()) {
            if (saved.isEmpty())
                on_cbCieIlluminants_activated(m_form.cbCieIlluminants->currentIndex());
            m_form.stackedWidget->setCurrentWidget(m_form.saveMeasurementsPage);
        } else {
            m_form.cbIlluminantType->setCurrentIndex(LightingPage::FromMeasurementSource);
            m_form.stackedWidget->setCurrentWidget(m_form.fromMeasurementPage);
        }
        break;
    // Any other kind keeps the control page that is already showing.
    default:
        break;
    }
    m_form.stackedWidget->currentWidget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_form.stackedWidget->adjustSize();
    Utilities::getInstance()->processDeviceEvents();
}

// The largest value drawn only grows; the curve is drawn as the plot draws a light.
void LightingParametersView::plotSpectrum(const QVector<double>& values, const QString& name)
{
    // A spectrum from 380 to 730 nm in steps of 10 has (730 - 380) / 10 + 1 = 36 values; a list of
    // any other length is not drawn.
    if (values.size() != 36)
        return;
    double peak = 0.0;
    const QVector<double> drawn = m_plot->emissionCurve(values, &peak);
    // Keeps curves comparable across refreshes. After a peak of 120, a curve peaking at 80 is
    // still drawn against 120, while one peaking at 150 raises the axis to 150.
    m_largestValue = qMax(m_largestValue, peak);
    m_plot->setYAxisMaximum(m_largestValue);
    m_plot->addSpectrum(drawn, name);
    m_form._reflectionContainerWidget->updateReflection();
}

// Draws every spectrum dropped so far, not just the newest, so they can be compared in one plot.
// They are passed without a name.
void LightingParametersView::plotDroppedSpectra()
{
    for (const Quvx::SpectralColorValue& spectrum : qAsConst(m_droppedSpectra))
        plotSpectrum(spectrum.coordinates(), QString());
}

// Keeps the plot no wider than it is high, and at least 30 pixels narrower than the right side.
// With a content height of 400, a side 800 wide gives 400 and a side 380 wide gives 350. The lower
// bound of 0 covers a side narrower than 30.
void LightingParametersView::fitPlotWidth()
{
    ReflectionContainerWidget* container = m_form._reflectionContainerWidget;
    container->setFixedWidth(qMax(0, qMin(container->contentSize().height(), m_form._blackCurveWidget->width() - 30)));
    container->updateReflection();
}

// Applies the source picked by the user. Measuring only opens the instrument and leaves the model
// alone until a result arrives; the other sources hand the current value of their control to the
// model at once.
void LightingParametersView::on_cbIlluminantType_activated(int index)
{
    m_form.illuminantStackedWidget->setCurrentWidget(m_form.illuminantCurvePage);
    const QStandardItem* item = m_sources->item(index);
    // A row without an item gives -1, which matches no source and so changes nothing in the model.
    const int key = item ? item->data(LightingPage::SourceKeyRole).toInt() : -1;
    if (key == LightingPage::MeasureSource) {
        showControlPage(m_form.deviceStatusPage);
        m_form.illuminantStackedWidget->setCurrentWidget(m_form.devicePage);
        m_instrument->resetMeasurement();
        emit sgMeasurementInProgress(true);
    } else {
        // Sent for each source other than measuring, because the user may be leaving a measurement
        // that was under way.
        emit sgMeasurementInProgress(false);
        switch (key) {
        case 0:
            on_cbCieIlluminants_activated(m_form.cbCieIlluminants->currentIndex());
            break;
        case 1: {
            ArdleStyleSliderWidget* slider = m_form.colorTempTss;
            // The slider can offer zero as an extra first value below its range. With that option
            // on and a lower limit of 2500, a reading of 2500 is passed on as 0, while 2600 is
            // passed on as it is.
            const bool zero = slider->useZeroValueAsFirstValue() && slider->data() <= slider->lowerLimit();
            m_model->setDaylightTemperature(zero ? 0.0 : double(slider->data()));
            break;
        }
        case 2:
            // With nothing selected, currentText would be empty, so the first saved measurement is
            // taken if there is one.
            if (m_form.cbAmbientMeasurements->currentIndex() < 0 && !m_model->savedMeasurementNames().isEmpty())
                m_form.cbAmbientMeasurements->setCurrentIndex(0);
            m_model->selectSavedMeasurement(m_form.cbAmbientMeasurements->currentText());
            break;
        case LightingPage::FromMeasurementSource:
            m_form.stackedWidget->setCurrentWidget(m_form.fromMeasurementPage);
            m_model->useMeasuredSpectrum();
            break;
        default:
            break;
        }
    }
    Utilities::getInstance()->processDeviceEvents();
    emit sgUpdateWhitePointValues();
}

// Passes on the illuminant type stored with the entry, not its row. It is also called directly by
// other methods of this view to apply the current entry again.
void LightingParametersView::on_cbCieIlluminants_activated(int index)
{
    m_model->setCieIlluminant(m_form.cbCieIlluminants->itemData(index).toInt());
    emit sgUpdateWhitePointValues();
}

// Bound by name to the slider's dataChanged signal. It passes the value unchanged, without the
// zero handling used when the source itself is chosen.
void LightingParametersView::on_colorTempTss_dataChanged(float data)
{
    m_model->setDaylightTemperature(double(data));
}

void LightingParametersView::on_cbAmbientMeasurements_activated(const QString& text)
{
    m_model->selectSavedMeasurement(text);
}

// Removes the entry shown in the box by its name. The list is not edited here; onUpdateView
// refills it from the model.
void LightingParametersView::on_removeMeasurementButton_clicked()
{
    m_model->removeSavedMeasurement(m_form.cbAmbientMeasurements->currentText());
}

// Takes a file name, unlike the combo box slot above, which passes the name shown in the list.
void LightingParametersView::onIlluminantSaveAsFilename(QString illuminantFileName)
{
    m_model->selectSavedMeasurementFile(illuminantFileName);
}

// Only remembers the title; the label takes it over at the next onUpdateView.
void LightingParametersView::onSetLightingParametersTitleString(QString titleString)
{
    m_title = titleString;
}

// Common end of a successful measurement: shows the curve again, releases the instrument and
// reports that measuring is over. Callers store the result in the model first.
void LightingParametersView::endMeasurement()
{
    m_form.illuminantStackedWidget->setCurrentWidget(m_form.illuminantCurvePage);
    m_instrument->detachFromDevice();
    emit sgMeasurementInProgress(false);
}

void LightingParametersView::onSavedMeasurements(QString fileName, bool)
{
    m_model->selectSavedMeasurementFile(fileName);
    endMeasurement();
}

void LightingParametersView::onDone(const Quvx::MeasuredColorValue& measured, bool)
{
    m_model->setMeasuredIlluminant(measured);
    endMeasurement();
}

// Ends a cancelled measurement. The model was not changed, so a refresh from it puts the source
// list and control page back to the illuminant in use before measuring was chosen.
void LightingParametersView::onDone(bool)
{
    m_form.illuminantStackedWidget->setCurrentWidget(m_form.illuminantCurvePage);
    onUpdateView();
    m_instrument->detachFromDevice();
    emit sgMeasurementInProgress(false);
}

// Requests meant for other workflow steps are ignored. A cancelled dialog returns an empty name
// and changes nothing; a chosen file takes the same path as a dropped one.
void LightingParametersView::onImportButtonPressed(eWorkflowStep workflowStep)
{
    if (workflowStep != eWorkflowStep::LightingParameters)
        return;
    const QString file = QFileDialog::getOpenFileName(this, tr("Select Lighting Settings"),
                                                      WorkspaceUtilities::lightingParametersFolder(),
                                                      tr("Lighting Settings (*.lxf )"));
    if (!file.isEmpty())
        onLightingParametersDropped(file);
}

// Suggests the title on the page as the file name and lets the model write the file. The label and
// the asset view change only after a successful save.
void LightingParametersView::onSaveButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::LightingParameters)
        return;
    QString name = m_form._lightingParametersLabel->text();
    if (name.isEmpty())
        name = tr("My lighting parameters");
    name += LightingPage::settingsSuffix;
    // Folder and name are joined without a separator, so the folder string has to end in one.
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Lighting Settings"),
                                                      WorkspaceUtilities::lightingParametersFolder() + name,
                                                      tr("Lighting Settings files (*%1)").arg(LightingPage::settingsSuffix));
    if (path.isEmpty())
        return;
    bool saved = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        saved = m_model->saveLightingSettings(path);
    }
    if (saved) {
        // completeBaseName cuts only the last suffix, so "Office.v2.lxf" becomes "Office.v2".
        m_form._lightingParametersLabel->setText(QFileInfo(path).completeBaseName());
        emit sgRebuildAssetView(LightingPage::currentType());
    } else {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to save Lighting Settings."),
                                 QMessageBox::Ok);
    }
}

// Takes every drag, whatever it carries, because Qt delivers a drop only after the drag was
// accepted. The file type is checked in dropEvent.
void LightingParametersView::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void LightingParametersView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    // Uses only the first of several dropped files.
    QString path = urls.first().toString();
    if (path.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        path.remove(0, 7);
    if (path.endsWith(LightingPage::settingsSuffix, Qt::CaseSensitive))
        onLightingParametersDropped(path);
}

// Chooses the loader by suffix, ignoring case: lighting settings go one way, ICC profiles the
// other, and other files are ignored.
void LightingParametersView::onLoadInLightingParametersPage(QString filePath)
{
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    if (suffix == QLatin1String("lxf"))
        onLightingParametersDropped(filePath);
    else if (suffix == QLatin1String("icc") || suffix == QLatin1String("icm"))
        onIccProfileDropped(filePath);
}

// Handles two kinds of file. Lighting settings are copied to the assets and loaded into the model;
// any other file is read as text and its spectrum is only added to the plot, leaving the model's
// illuminant as it is.
void LightingParametersView::onLightingParametersDropped(QString fileName)
{
    if (fileName.endsWith(LightingPage::settingsSuffix, Qt::CaseInsensitive)) {
        QString folder = WorkspaceUtilities::lightingParametersFolder();
        // A failed copy only skips the rebuild of the asset view; the settings are loaded either
        // way.
        if (WorkspaceUtilities::copyFileToAssets(folder, fileName))
            emit sgRebuildAssetView(LightingPage::currentType());
        bool loaded = false;
        {
            OverrideCursor wait(Qt::WaitCursor);
            loaded = m_model->loadLightingSettings(fileName);
        }
        reportLoadResult(loaded, fileName);
        return;
    }
    m_plot->setGradientBackground(true);
    m_plot->initPlot(2, false);
    Quvx::MeasuredColorValue measured(ILLUMINATION_AMBIENT, nullptr);
    if (!m_model->readMeasurementFromAscii(fileName, measured)) {
        Logger::mainLog()->error(
            LOG_LOCATION, QStringLiteral("LightingParametersView::onLightingParametersDropped(%1): File open error.").arg(fileName));
        return;
    }
    Quvx::ColorValue* value = nullptr;
    Quvx::SpectralColorValue* spectrum = nullptr;
    // The order of the two tests matters: value is used only after colorValue has succeeded in
    // providing it. Both pointers start as null and are filled by these calls.
    if (!measured.color().colorValue(kQuvColorSpace_Spectral, value) || !value->toSpectral(spectrum)) {
        Logger::mainLog()->error(
            LOG_LOCATION, QStringLiteral("LightingParametersView::onLightingParametersDropped(%1): No spectral data.").arg(fileName));
        return;
    }
    // Too few values to be a usable spectrum. This case is shown to the user, whereas the two
    // failures above are only logged.
    if (spectrum->coordinates().size() < 31) {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"),
                                 tr("Unable to read illuminant data from %1").arg(QFileInfo(fileName).fileName()),
                                 QMessageBox::Ok);
        return;
    }
    m_plot->addUvCurve(false);
    // Takes the part after the last separator, so "/tmp/lamp.txt" gives the title "lamp.txt".
    m_plot->setTitle(fileName.section(QDir::separator(), -1));
    // Stores a copy, so the spectrum outlives the local measured value.
    m_droppedSpectra.append(*spectrum);
    plotDroppedSpectra();
    m_form._reflectionContainerWidget->updateReflection();
}

// Takes the lighting from a printer profile. A profile that does not fit the current colour space
// and workflow is turned away before the model is touched.
void LightingParametersView::onIccProfileDropped(QString fullfilePath)
{
    if (!QuartzelSDKWrapper::instance()->checkProfileForWorkflow(fullfilePath, WorkflowModel::getColorSpace(),
                                                                 LightingPage::currentType()))
        return;
    // Makes the path absolute when its leading slash is missing: "Users/a.icc" becomes
    // "/Users/a.icc".
    if (!fullfilePath.startsWith(QLatin1Char('/')))
        fullfilePath.prepend(QLatin1Char('/'));
    bool loaded = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        loaded = m_model->loadFromProfile(fullfilePath);
    }
    reportLoadResult(loaded, fullfilePath);
}

// Common end of loading settings and profiles. On success the file's base name becomes the title;
// on failure the title stays and the user gets a warning.
void LightingParametersView::reportLoadResult(bool success, const QString& fileName)
{
    if (success) {
        // Kept in m_title as well as in the label, because onUpdateView rewrites the label from
        // m_title and would otherwise bring back the old title.
        m_title = QFileInfo(fileName).completeBaseName();
        m_form._lightingParametersLabel->setText(m_title);
        emit sgRefreshAssetView(LightingPage::currentType(), eWorkflowStep::LightingParameters);
        return;
    }
    QMessageBox::warning(QApplication::activeWindow(), EditionFacts::instance()->applicationName(),
                         tr("Failed to load %1 Lighting Settings file.").arg(QFileInfo(fileName).fileName()),
                         QMessageBox::Ok);
}
