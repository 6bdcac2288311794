/*
 * Builds the results page of the uniformity check and keeps its number grid, 3-D relief and
 * controls in step with the shared record. Showing the page runs onUpdateView, which lists the
 * saved measurement files, loads one if the record has no file of its own, and then rebuilds the
 * grid. A change of grey, result type or threshold updates the view's own state first, then
 * rebuilds the grid and refreshes the relief if it is in use. Thresholds are kept between sessions
 * through QSettings, read on construction and written on destruction.
 */
#include "DisplayUniformityResultsView.h"

#include "ArdleStyleSliderWidget.h"
#include "AssetsModel.h"
#include "Cxf3UniformityFile.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformityMeasurementModel.h"
#include "DisplayUniformityResult3DView.h"
#include "DisplayUniformityResultsModel.h"
#include "EditionFacts.h"
#include "Exception.h"
#include "FormBuilding.h"
#include "GridWidget.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace UniformityResultsForm {

QFrame* line(QWidget* parent, const char* name)
{
    auto* frame = FormBuilding::make<QFrame>(parent, name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setStyleSheet(QStringLiteral("imageline"));
    return frame;
}

QPushButton* expander(QWidget* parent, const char* name, const char* helpKey)
{
    auto* button = FormBuilding::make<QPushButton>(parent, name);
    FormBuilding::setFixed(button, 180, 24);
    button->setFont(FormBuilding::pointFont(11, true));
    button->setStyleSheet(QStringLiteral("expandablebutton"));
    button->setCheckable(true);
    button->setChecked(true);
    button->setFlat(true);
    button->setIcon(FormBuilding::sectionIcon());
    button->setWhatsThis(QLatin1String(helpKey));
    return button;
}

QLabel* rowLabel(QWidget* parent, const char* name, const char* helpKey)
{
    auto* label = FormBuilding::make<QLabel>(parent, name);
    label->setFixedWidth(180);
    label->setFont(FormBuilding::pointFont(11));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWhatsThis(QLatin1String(helpKey));
    return label;
}

ArdleStyleSliderWidget* slider(QWidget* parent, const char* name, const char* helpKey)
{
    auto* slider = FormBuilding::make<ArdleStyleSliderWidget>(parent, name);
    slider->setFixedWidth(232);
    slider->setWhatsThis(QLatin1String(helpKey));
    return slider;
}

QPushButton* miniButton(QWidget* parent, const char* name, const char* style, int width)
{
    auto* button = FormBuilding::make<QPushButton>(parent, name);
    FormBuilding::setFixed(button, width, 22);
    button->setStyleSheet(QLatin1String(style));
    button->setCheckable(true);
    button->setFlat(true);
    button->setWhatsThis(QStringLiteral("separationinks"));
    return button;
}

QIcon gridIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/IconGenPatches_15x11.png"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/IconGenPatchesDisabled_15x11.png"), QSize(), QIcon::Disabled, QIcon::Off);
    return icon;
}

// The caller owns the returned object; both callers here wrap it in a unique_ptr. Reading and
// writing share this function, so they use the same organisation and application names and the
// stored thresholds are found again. Without edition facts, the names set on QCoreApplication
// serve instead.
QSettings* settingsStore()
{
    EditionFacts* facts = EditionFacts::instance();
    return new QSettings(facts ? facts->organizationName() : QCoreApplication::organizationName(),
                         facts ? facts->applicationName() : QCoreApplication::applicationName());
}

// The constructor reads these keys and the destructor writes them. Renaming one leaves the value
// stored under the old name unread, and that threshold starts again at its default of 10.
const char* const luminanceKey = "UniformityThresholdDeltaL";
const char* const deltaEKey = "UniformityThresholdDeltaE";
const char* const deltaEabKey = "UniformityThresholdDeltaEab";

}

namespace Ui {

// Both panels have to exist before retranslateUi, which sets text on their widgets without
// checking them, and before connectSlotsByName, which looks only at child objects that are already
// there.
void DisplayUniformityResultsForm::setupUi(QWidget* form)
{
    using namespace FormBuilding;
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("DisplayUniformityResultsForm"));
    form->resize(1280, 662);
    form->setMinimumWidth(850);
    form->setMaximumSize(4400, 2200);
    form->setStyleSheet(QStringLiteral("setuppage"));
    auto* formLayout = layout<QHBoxLayout>(form, "horizontalLayout", 0, QMargins(0, 0, 0, 0));
    setupControlPanel(form);
    formLayout->addWidget(_controlWidget);
    setupResultPanel(form);
    formLayout->addWidget(widget_3);
    retranslateUi(form);
    // Qt links slots to children by name, so on__cbGreyLevels_activated belongs to the activated
    // signal of _cbGreyLevels. Renaming a widget or its slot breaks the link at run time, without
    // a compile error. Checked states set before this call run no handler.
    QMetaObject::connectSlotsByName(form);
}

void DisplayUniformityResultsForm::setupControlPanel(QWidget* form)
{
    using namespace FormBuilding;
    using namespace UniformityResultsForm;
    _controlWidget = make<QWidget>(form, "_controlWidget");
    _controlWidget->setFixedWidth(450);
    auto* column = layout<QVBoxLayout>(_controlWidget, "verticalLayout_2", -1, QMargins(10, 10, 5, 0));

    auto* titleRow = layout<QHBoxLayout>(nullptr, "horizontalLayout_title");
    lblDataAnalysisIcon = make<QLabel>(_controlWidget, "lblDataAnalysisIcon");
    setFixed(lblDataAnalysisIcon, 25, 25);
    lblDataAnalysisIcon->setScaledContents(true);
    lblDataAnalysisIcon->setPixmap(QPixmap(QStringLiteral(":/IconQAReport.png")));
    titleRow->addWidget(lblDataAnalysisIcon);
    _displayNameLabel = make<QLabel>(_controlWidget, "_displayNameLabel");
    _displayNameLabel->setFixedHeight(26);
    _displayNameLabel->setStyleSheet(QStringLiteral("headline"));
    titleRow->addWidget(_displayNameLabel);
    column->addLayout(titleRow);

    _selectMeasurementLine = line(_controlWidget, "_selectMeasurementLine");
    _selectMeasurementLine->setMinimumHeight(10);
    column->addWidget(_selectMeasurementLine);
    auto* selectRow = layout<QHBoxLayout>(nullptr, "horizontalLayout_select");
    _selectMeasurementButton = expander(_controlWidget, "_selectMeasurementButton", "perceptual");
    selectRow->addWidget(_selectMeasurementButton);
    selectRow->addItem(expandingH());
    _dateTimeLabel = make<QLabel>(_controlWidget, "_dateTimeLabel");
    _dateTimeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    selectRow->addWidget(_dateTimeLabel);
    column->addLayout(selectRow);
    _selectMeasurementWidget = make<QuvShrinkWidget>(_controlWidget, "_selectMeasurementWidget");
    auto* fileRow = layout<QHBoxLayout>(_selectMeasurementWidget, "horizontalLayout_file");
    label_14 = make<QLabel>(_selectMeasurementWidget, "label_14");
    label_14->setMinimumSize(180, 24);
    label_14->setMaximumSize(180, 48);
    label_14->setFont(pointFont(11));
    label_14->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_14->setWordWrap(true);
    label_14->setWhatsThis(QStringLiteral("contrast"));
    fileRow->addWidget(label_14);
    _loadFileAsw = slider(_selectMeasurementWidget, "_loadFileAsw", "contrast");
    fileRow->addWidget(_loadFileAsw);
    column->addWidget(_selectMeasurementWidget);

    line_17 = line(_controlWidget, "line_17");
    column->addWidget(line_17);
    _advancedSettingsButton = expander(_controlWidget, "_advancedSettingsButton", "tolerancelevel");
    column->addWidget(_advancedSettingsButton);
    _advancedSettingsWidget = make<QuvShrinkWidget>(_controlWidget, "_advancedSettingsWidget");
    auto* rows = new QGridLayout(_advancedSettingsWidget);
    rows->setObjectName(QStringLiteral("gridLayout_thresholds"));
    label = rowLabel(_advancedSettingsWidget, "label", "deltaluminance");
    _deltaLThresholdSlider = slider(_advancedSettingsWidget, "_deltaLThresholdSlider", "deltaluminance");
    label_2 = rowLabel(_advancedSettingsWidget, "label_2", "deltawhitepoint");
    _deltaEThresholdSlider = slider(_advancedSettingsWidget, "_deltaEThresholdSlider", "deltawhitepoint");
    label_3 = rowLabel(_advancedSettingsWidget, "label_3", "deltawhitepoint");
    _deltaEabThresholdSlider = slider(_advancedSettingsWidget, "_deltaEabThresholdSlider", "deltawhitepoint");
    rows->addWidget(label, 0, 0);
    rows->addWidget(_deltaLThresholdSlider, 0, 1);
    rows->addWidget(label_2, 1, 0);
    rows->addWidget(_deltaEThresholdSlider, 1, 1);
    rows->addWidget(label_3, 2, 0);
    rows->addWidget(_deltaEabThresholdSlider, 2, 1);
    column->addWidget(_advancedSettingsWidget);
    line_18 = line(_controlWidget, "line_18");
    column->addWidget(line_18);
    column->addItem(expandingV());
}

// Adds the pages of _stackedWidget in a fixed order, since the index set at the end counts on it:
// 0 trend, 1 grid, 2 relief, 3 no entry, 4 empty. The toggle handlers switch by page widget and do
// not depend on the order.
void DisplayUniformityResultsForm::setupResultPanel(QWidget* form)
{
    using namespace FormBuilding;
    using namespace UniformityResultsForm;
    widget_3 = make<QWidget>(form, "widget_3");
    widget_3->setMinimumWidth(460);
    auto* column = layout<QVBoxLayout>(widget_3, "verticalLayout_3", -1, QMargins(30, 30, 30, 60));

    widget_7 = make<QWidget>(widget_3, "widget_7");
    widget_7->setFixedHeight(28);
    widget_7->setStyleSheet(QStringLiteral("minititlebar"));
    auto* bar = layout<QHBoxLayout>(widget_7, "horizontalLayout_bar", 0, QMargins(0, 0, 0, 0));
    bar->addItem(expandingH());
    _dataGridButton = miniButton(widget_7, "_dataGridButton", "minibutton_left", 27);
    _dataGridButton->setChecked(true);
    // Auto-exclusive buttons with the same parent form one group, so checking this button or
    // _dataGrid3DButton unchecks the other. Both have to stay children of widget_7 for that.
    _dataGridButton->setAutoExclusive(true);
    _dataGridButton->setIcon(gridIcon());
    bar->addWidget(_dataGridButton);
    _dataGrid3DButton = miniButton(widget_7, "_dataGrid3DButton", "minibutton_right", 28);
    _dataGrid3DButton->setAutoExclusive(true);
    _dataGrid3DButton->setIcon(QIcon(QStringLiteral(":/miroskin/minibuttons/Curve-icon-24x16.png")));
    bar->addWidget(_dataGrid3DButton);
    bar->addItem(expandingH());
    _cbGreyLevels = make<QComboBox>(widget_7, "_cbGreyLevels");
    _cbGreyLevels->setMinimumSize(200, 22);
    bar->addWidget(_cbGreyLevels);
    bar->addItem(expandingH());
    _cbResultsType = make<QComboBox>(widget_7, "_cbResultsType");
    _cbResultsType->setMinimumSize(200, 22);
    bar->addWidget(_cbResultsType);
    bar->addItem(expandingH());
    column->addWidget(widget_7);

    _stackedWidget = make<QStackedWidget>(widget_3, "_stackedWidget");
    _stackedWidget->setMinimumSize(400, 300);
    column->addWidget(_stackedWidget);
    column->addItem(expandingV());

    // Page 0: the trend curve (never shown).
    _trendViewPage = make<QWidget>(_stackedWidget, "_trendViewPage");
    auto* trendLayout = layout<QVBoxLayout>(_trendViewPage, "verticalLayout_trend");
    _curveWidget = make<QWidget>(_trendViewPage, "_curveWidget");
    _curveWidget->setMinimumWidth(200);
    trendLayout->addWidget(_curveWidget);
    auto* curveLayout = layout<QVBoxLayout>(_curveWidget, "verticalLayout_curve");
    widget_5 = make<QWidget>(_curveWidget, "widget_5");
    widget_5->setStyleSheet(QStringLiteral("minititlebar"));
    auto* curveBar = layout<QHBoxLayout>(widget_5, "horizontalLayout_curveBar");
    _dataGridButton2 = miniButton(widget_5, "_dataGridButton2", "minibutton_left", 27);
    _dataGridButton2->setChecked(true);
    _dataGridButton2->setIcon(gridIcon());
    curveBar->addWidget(_dataGridButton2);
    _trendViewButton = miniButton(widget_5, "_trendViewButton", "minibutton_right", 28);
    _trendViewButton->setIcon(QIcon(QStringLiteral(":/miroskin/minibuttons/Curve-icon-24x16.png")));
    curveBar->addWidget(_trendViewButton);
    _inkCurveLabel = make<QLabel>(widget_5, "_inkCurveLabel");
    _inkCurveLabel->setAlignment(Qt::AlignCenter);
    _inkCurveLabel->setMinimumSize(248, 28);
    curveBar->addWidget(_inkCurveLabel);
    curveLayout->addWidget(widget_5);
    widget = make<QWidget>(_curveWidget, "widget");
    widget->setStyleSheet(QStringLiteral("miniframe"));
    auto* frameLayout = layout<QVBoxLayout>(widget, "verticalLayout_frame", -1, QMargins(20, 20, 20, 20));
    _reflectionContainerWidgetCurve = new ReflectionContainerWidget(widget);
    _reflectionContainerWidgetCurve->setObjectName(QStringLiteral("_reflectionContainerWidgetCurve"));
    _reflectionContainerWidgetCurve->setMinimumSize(220, 220);
    _reflectionContainerWidgetCurve->setStyleSheet(QStringLiteral("diagram"));
    frameLayout->addWidget(_reflectionContainerWidgetCurve);
    curveLayout->addWidget(widget);
    _stackedWidget->addWidget(_trendViewPage);

    // Page 1: the result grid.
    _dataGridPage = make<QWidget>(_stackedWidget, "_dataGridPage");
    auto* gridPageLayout = layout<QVBoxLayout>(_dataGridPage, "verticalLayout_gridPage");
    _dataGridWidget = make<QWidget>(_dataGridPage, "_dataGridWidget");
    _dataGridWidget->setMinimumWidth(300);
    _dataGridWidget->setStyleSheet(QStringLiteral("miniframe"));
    gridPageLayout->addWidget(_dataGridWidget);
    auto* gridFrameLayout = layout<QVBoxLayout>(_dataGridWidget, "verticalLayout_gridFrame");
    _imageStackedWidget = make<QStackedWidget>(_dataGridWidget, "_imageStackedWidget");
    gridFrameLayout->addWidget(_imageStackedWidget);
    _standardImagePage = make<QWidget>(_imageStackedWidget, "_standardImagePage");
    auto* imageLayout = layout<QVBoxLayout>(_standardImagePage, "verticalLayout_image");
    _reflectionContainerWidgetImage = new ReflectionContainerWidget(_standardImagePage);
    _reflectionContainerWidgetImage->setObjectName(QStringLiteral("_reflectionContainerWidgetImage"));
    _reflectionContainerWidgetImage->setMinimumSize(220, 220);
    _reflectionContainerWidgetImage->setStyleSheet(QStringLiteral("background: transparent"));
    imageLayout->addWidget(_reflectionContainerWidgetImage);
    _imageStackedWidget->addWidget(_standardImagePage);
    _customImagePage = make<QWidget>(_imageStackedWidget, "_customImagePage");
    auto* customLayout = layout<QVBoxLayout>(_customImagePage, "verticalLayout_custom");
    customLayout->addItem(expandingV());
    // The layout given to this widget stays empty until rebuildGrid adds a GridWidget. That method
    // calls layout() without a check, so the layout has to be installed here.
    _measurementGridWidget = make<QWidget>(_customImagePage, "_measurementGridWidget");
    _measurementGridWidget->setMinimumSize(100, 300);
    layout<QVBoxLayout>(_measurementGridWidget, "verticalLayout_measurementGrid");
    customLayout->addWidget(_measurementGridWidget);
    customLayout->addItem(expandingV());
    _imageStackedWidget->addWidget(_customImagePage);
    _imageStackedWidget->setCurrentIndex(1);
    _loadResetBtnWidget = make<QWidget>(_dataGridWidget, "_loadResetBtnWidget");
    _loadResetBtnWidget->setFixedHeight(22);
    layout<QHBoxLayout>(_loadResetBtnWidget, "horizontalLayout_loadReset")->addItem(expandingH());
    gridFrameLayout->addWidget(_loadResetBtnWidget);
    _stackedWidget->addWidget(_dataGridPage);

    // Page 2: the 3-D relief.
    _dataGrid3DPage = make<QWidget>(_stackedWidget, "_dataGrid3DPage");
    auto* reliefPageLayout = layout<QVBoxLayout>(_dataGrid3DPage, "verticalLayout_relief");
    widget_4 = make<QWidget>(_dataGrid3DPage, "widget_4");
    widget_4->setMinimumWidth(461);
    reliefPageLayout->addWidget(widget_4);
    // The relief view is made when the page first turns to it (result3DView).
    layout<QVBoxLayout>(widget_4, "verticalLayout_reliefFrame");
    _stackedWidget->addWidget(_dataGrid3DPage);

    _noEntryPage = make<QWidget>(_stackedWidget, "_noEntryPage");
    _noEntryPage->setStyleSheet(QStringLiteral("miniframe"));
    label_4 = make<QLabel>(_noEntryPage, "label_4");
    label_4->setPixmap(QPixmap(QStringLiteral(":/Preview-Not-available-70x70.png")));
    label_4->setAlignment(Qt::AlignCenter);
    layout<QVBoxLayout>(_noEntryPage, "verticalLayout_noEntry")->addWidget(label_4);
    _stackedWidget->addWidget(_noEntryPage);

    _emptyWidgetPage = make<QWidget>(_stackedWidget, "_emptyWidgetPage");
    _emptyWidget = make<QWidget>(_emptyWidgetPage, "_emptyWidget");
    layout<QVBoxLayout>(_emptyWidgetPage, "verticalLayout_empty")->addWidget(_emptyWidget);
    _stackedWidget->addWidget(_emptyWidgetPage);
    _stackedWidget->setCurrentIndex(1);
}

void DisplayUniformityResultsForm::retranslateUi(QWidget* form)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("DisplayUniformityResultsForm", text); };
    form->setWindowTitle(tr("Form"));
    _displayNameLabel->setText(tr("Display Name"));
    _selectMeasurementButton->setText(tr("Select"));
    label_14->setText(tr("Select Measurement"));
    _advancedSettingsButton->setText(tr("Tolerance Level     "));
    label->setText(tr("Luminance % \u2206:"));
    label_2->setText(tr("\u2206E (2000):"));
    label_3->setText(tr("\u2206Eab (2000):"));
    _dataGridButton->setToolTip(tr("Numeric Results"));
    _dataGrid3DButton->setToolTip(tr("3D View"));
    _dataGridButton2->setToolTip(tr("Numeric Results"));
    _trendViewButton->setToolTip(tr("Trend View"));
    _inkCurveLabel->setText(tr("Trends"));
}

}

// The order matters: the widgets are built first, then the sliders get their ranges and stored
// values, and only then are the change handlers connected, so restoring a threshold cannot run a
// handler. The model pointer is used without a check, so it has to be valid now and while the view
// is in use.
DisplayUniformityResultsView::DisplayUniformityResultsView(DisplayUniformityResultsModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setupUi(this);
    if (EditionFacts* facts = EditionFacts::instance())
        lblDataAnalysisIcon->setPixmap(QPixmap(facts->workflowButtonResourcePrefix() + QStringLiteral("IconQAReport.png")));
    // Hidden widgets still exist, so code that sets the file slider, the date label or the 3-D
    // button goes on working without checks. The casts give the braced list the single element
    // type it needs.
    for (QWidget* hidden : {static_cast<QWidget*>(_selectMeasurementLine), static_cast<QWidget*>(_selectMeasurementWidget),
                            static_cast<QWidget*>(_selectMeasurementButton), static_cast<QWidget*>(_dateTimeLabel),
                            static_cast<QWidget*>(_trendViewButton), static_cast<QWidget*>(_dataGrid3DButton)})
        hidden->hide();

    _deltaLThresholdSlider->setLowerLimit(0);
    _deltaLThresholdSlider->setUpperLimit(40);
    _deltaEThresholdSlider->setLowerLimit(0);
    _deltaEThresholdSlider->setUpperLimit(20);
    _deltaEabThresholdSlider->setLowerLimit(0);
    _deltaEabThresholdSlider->setUpperLimit(20);
    {
        const std::unique_ptr<QSettings> settings(UniformityResultsForm::settingsStore());
        // A missing key gives 10, which lies inside each slider range: 0 to 40 for luminance and 0
        // to 20 for the other two.
        m_deltaLThreshold = settings->value(QLatin1String(UniformityResultsForm::luminanceKey), 10.0).toDouble();
        m_deltaEThreshold = settings->value(QLatin1String(UniformityResultsForm::deltaEKey), 10.0).toDouble();
        m_deltaEabThreshold = settings->value(QLatin1String(UniformityResultsForm::deltaEabKey), 10.0).toDouble();
    }
    // The sliders need the restored values too, since rebuildGrid reads its thresholds from them
    // and not from the members.
    _deltaLThresholdSlider->setStoredData(m_deltaLThreshold);
    _deltaEThresholdSlider->setStoredData(m_deltaEThreshold);
    _deltaEabThresholdSlider->setStoredData(m_deltaEabThreshold);

    m_imageLabel = new QLabel(this);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    _reflectionContainerWidgetImage->setWidget(m_imageLabel);
    setObjectName(QStringLiteral("_displayUniformityResultsView"));

    connect(m_model, &DisplayUniformityResultsModel::sgUpdateView, this, &DisplayUniformityResultsView::onUpdateView);
    connect(_deltaLThresholdSlider, &ArdleStyleSliderWidget::dataChanged, this,
            &DisplayUniformityResultsView::onDeltaLThresholdChanged);
    connect(_deltaEThresholdSlider, &ArdleStyleSliderWidget::dataChanged, this,
            &DisplayUniformityResultsView::onDeltaEThresholdChanged);
    connect(_deltaEabThresholdSlider, &ArdleStyleSliderWidget::dataChanged, this,
            &DisplayUniformityResultsView::onDeltaEabThresholdChanged);

    _stackedWidget->setCurrentWidget(_dataGridPage);

    fillGreyLevels();
    fillResultTypes();
    // Set by hand because QComboBox emits activated for a choice by the user, not for
    // setCurrentIndex while the lists are filled. The two kinds match those for result type 0 in
    // on__cbResultsType_activated.
    m_kinds = {eUniformityResultKind::Luminance, eUniformityResultKind::LuminanceDelta};
    m_greyLevel = 0;
    m_resultsType = 0;
}

// Saves the members, not the whole numbers used by the grid, so a threshold of 7.6 is stored as
// 7.6 although the grid was given 7.
DisplayUniformityResultsView::~DisplayUniformityResultsView()
{
    const std::unique_ptr<QSettings> settings(UniformityResultsForm::settingsStore());
    settings->setValue(QLatin1String(UniformityResultsForm::luminanceKey), m_deltaLThreshold);
    settings->setValue(QLatin1String(UniformityResultsForm::deltaEKey), m_deltaEThreshold);
    settings->setValue(QLatin1String(UniformityResultsForm::deltaEabKey), m_deltaEabThreshold);
}

// QMap runs in ascending key order, so the smallest key comes first and is selected. The key is
// stored as item data, and the handler reads that instead of the list position, so keys may have
// gaps.
void DisplayUniformityResultsView::fillGreyLevels()
{
    _cbGreyLevels->clear();
    const QMap<int, QString> names = uniformityPatchColorNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        _cbGreyLevels->addItem(QIcon(), it.value(), it.key());
    _cbGreyLevels->setCurrentIndex(0);
}

// Works like fillGreyLevels. Gaps matter here, as the handler's switch knows the keys 0, 6 and 8:
// if the list held just those, position 1 would stand for key 6.
void DisplayUniformityResultsView::fillResultTypes()
{
    _cbResultsType->clear();
    const QMap<int, QString> names = uniformityMetricNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        _cbResultsType->addItem(QIcon(), it.value(), it.key());
    _cbResultsType->setCurrentIndex(0);
}

// Refreshes on each show event, so changes made to the record while the page was hidden appear
// when it comes back.
void DisplayUniformityResultsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    onUpdateView();
}

void DisplayUniformityResultsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    adjustTrendWidth();
}

// The grid size in the record picks the folder. onLoadFileDataChanged appends the file name
// directly, so the returned path has to end with a separator.
QString DisplayUniformityResultsView::gridFolder() const
{
    return WorkspaceUtilities::displayUniformityMeasurementsFolder(m_model->uniformityInfo()->gridSize);
}

// patchesDisplayName wins, and displayName fills in when it is empty. onLoadFileDataChanged calls
// this again, because a load works on the same record and may change the name.
void DisplayUniformityResultsView::showDisplayName()
{
    const DisplayUniformityInfo* record = m_model->uniformityInfo();
    _displayNameLabel->setText(record->patchesDisplayName.isEmpty() ? record->displayName : record->patchesDisplayName);
}

// Brings the whole page in line with the record. The file list is built afresh each time, then a
// file may be loaded, and the grid and relief are refreshed last so that they show the cells as
// that load left them.
void DisplayUniformityResultsView::onUpdateView()
{
    const DisplayUniformityInfo* record = m_model->uniformityInfo();
    showDisplayName();
    m_files.clear();
    const QStringList names = AssetsModel::getDisplayUniformityMeasurements(record->gridSize);
    for (const QString& name : names) {
        if (name.contains(record->displayName, Qt::CaseSensitive))
            m_files.append(name);
    }
    if (!m_files.isEmpty()) {
        _loadFileAsw->setLowerLimit(1);
        _loadFileAsw->setUpperLimit(m_files.size());
        // Cells that came from a file (measured and saved, or loaded) are
        // shown as they are; only a record without one takes the newest file.
        const bool ownFile = !record->measurementFile.isEmpty();
        // The slider counts from 1 and the list from 0. With three files and the record's file at
        // index 1, the slider goes to 2; if the file is not in the list, indexOf gives -1 and the
        // slider goes to 3, the last one.
        const int shown = ownFile ? m_files.indexOf(QFileInfo(record->measurementFile).fileName()) : -1;
        _loadFileAsw->setData(shown >= 0 ? shown + 1 : m_files.size());
        // A successful load sets measurementFile, so the next update finds a file of its own and
        // does not load again. After a failed load the field stays empty and the next update tries
        // once more.
        if (!ownFile)
            onLoadFileDataChanged(m_files.size() - 1);
    } else {
        _loadFileAsw->setLowerLimit(0);
        _loadFileAsw->setUpperLimit(0);
    }
    rebuildGrid();
    adjustTrendWidth();
    if (_dataGrid3DView) {
        _dataGrid3DView->setGridSize(record->gridSize);
        _dataGrid3DView->updateSurfaces();
    }
}

// Creates the relief on the first call and returns the same object afterwards. Code that needs it
// to exist uses this method, while code that only refreshes it tests _dataGrid3DView and does not
// create it.
DisplayUniformityResult3DView* DisplayUniformityResultsView::result3DView()
{
    if (_dataGrid3DView)
        return _dataGrid3DView;
    _dataGrid3DView = new DisplayUniformityResult3DView(widget_4);
    _dataGrid3DView->setObjectName(QStringLiteral("_dataGrid3DView"));
    widget_4->layout()->addWidget(_dataGrid3DView);
    // Qt does not show a new child at once when its parent is already on screen, so that case is
    // handled here. Otherwise the child appears along with its parent.
    if (widget_4->isVisible())
        _dataGrid3DView->show();
    _dataGrid3DView->setModel(m_model);
    // Hands over addresses, not values, so the relief can read the current thresholds when it
    // repaints. The threshold handlers therefore only call repaint, and the members must stay in
    // place as long as the relief uses them.
    _dataGrid3DView->setThresholdRefs(&m_deltaLThreshold, &m_deltaEThreshold, &m_deltaEabThreshold);
    _dataGrid3DView->setGridSize(m_model->uniformityInfo()->gridSize);
    _dataGrid3DView->updateSurfaces();
    return _dataGrid3DView;
}

// Takes an index into m_files that counts from 0, not the slider position. An index out of range
// is ignored, and a failed load leaves the grid, date and name as they were.
void DisplayUniformityResultsView::onLoadFileDataChanged(int lastIndex)
{
    if (lastIndex < 0 || lastIndex >= m_files.size())
        return;
    const QString path = gridFolder() + m_files.at(lastIndex);
    if (!loadMeasurementFile(path))
        return;
    rebuildGrid();
    _dateTimeLabel->setText(QFileInfo(path).birthTime().toString(Qt::TextDate));
    showDisplayName();
}

// Loads through a temporary measurement model built on the shared record. A missing file returns
// false quietly. A null document, a false result from the load and a thrown Exception all end in
// the same message, and measurementFile then keeps its old value.
bool DisplayUniformityResultsView::loadMeasurementFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    int version = 0;
    bool loaded = false;
    try {
        std::unique_ptr<Cxf3UniformityFile1_1> document(Cxf3UniformityFile1_1::open(path, version));
        if (document) {
            DisplayUniformityMeasurementModel measurement(m_model->uniformityInfo());
            loaded = document->loadAssetFile(path, measurement);
        }
    } catch (const Exception&) {
        // A damaged document is reported like any other unreadable file.
        loaded = false;
    }
    if (loaded) {
        m_model->uniformityInfo()->measurementFile = path;
    } else {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to load the measurements."),
                                 QMessageBox::Ok);
    }
    // Sent for both outcomes, so a failed load reports false for the measurement step. A missing
    // file returns earlier and sends nothing.
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayUniformityMeasurement, loaded);
    return loaded;
}

// Replaces the grid widget as a whole instead of updating it. With no cells it returns early and
// the previous grid, if there is one, stays. The new widget gets a pointer to the record's own
// list, so the list must stay valid while the grid uses it.
void DisplayUniformityResultsView::rebuildGrid()
{
    auto& cells = m_model->uniformityPatches();
    if (cells.isEmpty())
        return;
    delete m_grid;
    m_grid = new GridWidget(_measurementGridWidget, &cells);
    m_grid->setKinds(m_kinds);
    m_grid->greyLevel = m_greyLevel;
    // Cuts off the fraction: 9.9 becomes 9. The values come from the sliders, so these have to
    // hold the current thresholds before a rebuild.
    m_grid->luminanceThreshold = int(std::trunc(_deltaLThresholdSlider->data()));
    m_grid->deltaEThreshold = int(std::trunc(_deltaEThresholdSlider->data()));
    m_grid->deltaEabThreshold = int(std::trunc(_deltaEabThresholdSlider->data()));
    m_grid->populate();
    _measurementGridWidget->layout()->addWidget(m_grid);
}

void DisplayUniformityResultsView::on__cbGreyLevels_activated(int index)
{
    m_greyLevel = _cbGreyLevels->itemData(index).toInt();
    rebuildGrid();
    // Mode 0 is the grid and 1 the relief. A new grey needs updated surfaces before the repaint,
    // while a new result type needs the repaint alone. If the grid is showing, the relief is left
    // as it is, and on__dataGrid3DButton_toggled catches up later.
    if (m_displayMode == 1) {
        DisplayUniformityResult3DView* relief = result3DView();
        relief->greyLevel = m_greyLevel;
        relief->updateSurfaces();
        relief->repaint();
    }
}

void DisplayUniformityResultsView::on__cbResultsType_activated(int index)
{
    m_resultsType = _cbResultsType->itemData(index).toInt();
    // Each supported key pairs a kind with its delta or threshold. Any other key clears the list,
    // so the grid is rebuilt with no kinds.
    switch (m_resultsType) {
    case 0:
        m_kinds = {eUniformityResultKind::Luminance, eUniformityResultKind::LuminanceDelta};
        break;
    case 6:
        m_kinds = {eUniformityResultKind::DeltaE, eUniformityResultKind::DeltaEThreshold};
        break;
    case 8:
        m_kinds = {eUniformityResultKind::DeltaEab, eUniformityResultKind::DeltaEabThreshold};
        break;
    default:
        m_kinds.clear();
        break;
    }
    rebuildGrid();
    if (m_displayMode == 1) {
        // Calling result3DView makes sure the relief exists, so the next line can use
        // _dataGrid3DView directly.
        result3DView()->resultsType = m_resultsType;
        _dataGrid3DView->repaint();
    }
}

// Keeps the full value in the member, which the destructor saves and the relief can read, and
// gives the grid only the whole part: 12.8 is kept as 12.8, but the grid gets 12.
void DisplayUniformityResultsView::onDeltaLThresholdChanged(float value)
{
    m_deltaLThreshold = value;
    // rebuildGrid makes a new grid from the slider value, so this matters when it returns early
    // for lack of cells and the old grid stays.
    if (m_grid)
        m_grid->luminanceThreshold = int(std::trunc(value));
    rebuildGrid();
    if (_dataGrid3DView)
        _dataGrid3DView->repaint();
}

void DisplayUniformityResultsView::onDeltaEThresholdChanged(float value)
{
    m_deltaEThreshold = value;
    if (m_grid)
        m_grid->deltaEThreshold = int(std::trunc(value));
    rebuildGrid();
    // The member was set above, so the repaint finds the new value behind the address it was
    // given.
    if (_dataGrid3DView)
        _dataGrid3DView->repaint();
}

void DisplayUniformityResultsView::onDeltaEabThresholdChanged(float value)
{
    m_deltaEabThreshold = value;
    if (m_grid)
        m_grid->deltaEabThreshold = int(std::trunc(value));
    rebuildGrid();
    // A threshold change does not create the relief; one made later gets the current values
    // through the same addresses.
    if (_dataGrid3DView)
        _dataGrid3DView->repaint();
}

// Checking one button of the pair unchecks the other, so both handlers run for one switch. They
// agree on the outcome, and the calls to setChecked do not go round in circles, since toggled is
// not emitted when the state stays the same.
void DisplayUniformityResultsView::on__dataGridButton_toggled(bool checked)
{
    m_displayMode = checked ? 0 : 1;
    _stackedWidget->setCurrentWidget(checked ? _dataGridPage : _dataGrid3DPage);
    _dataGridButton->setChecked(checked);
    _dataGridButton2->setChecked(checked);
    // If this switches the 3-D button on, that button's own handler runs and creates the relief,
    // which this method does not do itself.
    _dataGrid3DButton->setChecked(!checked);
}

void DisplayUniformityResultsView::on__dataGrid3DButton_toggled(bool checked)
{
    if (checked) {
        m_displayMode = 1;
        result3DView()->resultsType = m_resultsType;
        // Catches up with a grey chosen while the grid was shown. The surfaces are updated only if
        // the grey differs, but the result type is copied each time and needs just the repaint.
        if (_dataGrid3DView->greyLevel != m_greyLevel) {
            _dataGrid3DView->greyLevel = m_greyLevel;
            _dataGrid3DView->updateSurfaces();
        }
        _dataGrid3DView->repaint();
        _stackedWidget->setCurrentWidget(_dataGrid3DPage);
    } else {
        m_displayMode = 0;
        _stackedWidget->setCurrentWidget(_dataGridPage);
    }
    _dataGridButton->setChecked(!checked);
    _dataGridButton2->setChecked(!checked);
    _dataGrid3DButton->setChecked(checked);
}

// Keeps the trend container no wider than its content is high and at least 30 pixels narrower than
// the stack. With a content height of 400, a stack 900 wide gives 400 and one 420 wide gives 390.
void DisplayUniformityResultsView::adjustTrendWidth()
{
    const QSize content = _reflectionContainerWidgetCurve->contentSize();
    _reflectionContainerWidgetCurve->setFixedWidth(std::min(content.height(), _stackedWidget->width() - 30));
}
