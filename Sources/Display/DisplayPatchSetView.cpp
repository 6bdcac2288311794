/*
 * Shows the display patch sets on four stacked pages (all, default, spot and image) and keeps them
 * in step with the model's store. Store lists 0 and 1 feed the default page, 2 the spot page and 3
 * the image page; the first page joins all four. An edit runs from page to store in
 * onIterativePatchesChanged(), a load or size change from store to pages in refreshPages(), and
 * m_refreshing keeps the second from setting off the first. Both then signal the measurement
 * step's state and recount the patches.
 */
#include "DisplayPatchSetView.h"
#include "SaveFileDialog.h"

#include "BasePatchSetModel.h"
#include "BasePatchSetView.h"
#include "Customization.h"
#include "FormBuilding.h"
#include "DisplayOptionTables.h"
#include "DisplayPatchSetModel.h"
#include "DisplayProfileOptionsInfo.h"
#include "ImagePatchSetModel.h"
#include "OverrideCursor.h"
#include "PatchVec.h"
#include "QuartzelSDKWrapper.h"
#include "ReflectionContainerWidget.h"
#include "SpotColorPatchSetModel.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPalette>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace DisplayPatchSetPage {

// Includes the dot, since it is appended to file names, put into the "*%1" dialog filters and
// compared with the end of paths.
const char* const extension = ".dptf";

// Draws a patch-set page again from its model.
void redraw(BasePatchSetView* page)
{
    // Called by name through the meta-object system, so renaming the page's onUpdateView would
    // still compile and fail only at run time.
    QMetaObject::invokeMethod(page, "onUpdateView");
}

void warn(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(), text,
                         QMessageBox::Ok);
}

QPushButton* pageButton(QWidget* parent, const char* name, const char* styleClass, const char* icon,
                        const char* disabledIcon)
{
    auto* button = FormBuilding::make<QPushButton>(parent, name);
    FormBuilding::setStyleClass(button, styleClass);
    QIcon picture;
    picture.addFile(QString::fromLatin1(icon), QSize(), QIcon::Normal, QIcon::Off);
    picture.addFile(QString::fromLatin1(icon), QSize(), QIcon::Normal, QIcon::On);
    // Without its own picture for the disabled state Qt would derive one from the normal icon.
    picture.addFile(QString::fromLatin1(disabledIcon), QSize(), QIcon::Disabled, QIcon::Off);
    button->setIcon(picture);
    button->setCheckable(true);
    button->setFlat(true);
    button->setMinimumWidth(26);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

QPushButton* heading(QWidget* parent, const char* name, const char* help)
{
    auto* button = FormBuilding::make<QPushButton>(parent, name);
    button->setMinimumSize(180, 24);
    button->setMaximumSize(260, 48);
    FormBuilding::setStyleClass(button, "expandablebutton");
    button->setFlat(true);
    FormBuilding::setHelp(button, help);
    return button;
}

QFrame* inkLine(QWidget* parent, const char* name)
{
    QFrame* line = FormBuilding::separator(parent, name);
    line->setFixedHeight(10);
    return line;
}

// Declared ahead because countSection() uses it before its definition.
QHBoxLayout* countRow(const char* name, QPushButton* button, QLabel* count);

// The names of a heading with its patch count: button, count label, row, line below, help topic.
struct CountNames
{
    const char* button;
    const char* count;
    const char* row;
    const char* line;
    const char* help;
};

// Builds one heading block and adds it to the column. The last four parameters are references to
// pointers, so the form's own members receive the widgets created here.
void countSection(QWidget* parent, QVBoxLayout* column, const CountNames& names, QPushButton*& button, QLabel*& count,
                  QHBoxLayout*& row, QFrame*& line)
{
    button = heading(parent, names.button, names.help);
    count = FormBuilding::make<QLabel>(parent, names.count);
    FormBuilding::setHelp(count, names.help);
    row = countRow(names.row, button, count);
    column->addLayout(row);
    line = inkLine(parent, names.line);
    column->addWidget(line);
}

QHBoxLayout* countRow(const char* name, QPushButton* button, QLabel* count)
{
    // Made without a parent; the row gets one when the caller adds it to a column with
    // addLayout().
    auto* row = FormBuilding::layout<QHBoxLayout>(nullptr, name, 0);
    row->addWidget(button);
    row->addItem(FormBuilding::fixedH(7));
    row->addWidget(count);
    row->addItem(FormBuilding::expandingH());
    return row;
}

}

namespace Ui {

void DisplayPatchSetForm::setupUi(QWidget* host)
{
    using namespace DisplayPatchSetPage;
    // A name already given to the host is kept.
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("DisplayPatchSetForm"));
    host->resize(1139, 937);
    host->setMaximumSize(4400, 2200);
    host->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    host->setMouseTracking(true);
    QPalette palette = host->palette();
    palette.setColor(QPalette::Light, QColor(255, 255, 255, 0));
    host->setPalette(palette);
    FormBuilding::setStyleClass(host, "setuppage");
    horizontalLayout_23 = FormBuilding::layout<QHBoxLayout>(host, "horizontalLayout_23", 0, QMargins(0, 0, 0, 0));

    _controlWidget = FormBuilding::make<QWidget>(host, "_controlWidget");
    _controlWidget->setFixedWidth(450);
    _controlWidget->setMouseTracking(true);
    verticalLayout_3 = FormBuilding::layout<QVBoxLayout>(_controlWidget, "verticalLayout_3", 0, QMargins(10, 10, 5, 0));
    horizontalLayout_7 = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_7", 6);
    lblDisplayPatchSetIcon = FormBuilding::make<QLabel>(_controlWidget, "lblDisplayPatchSetIcon");
    lblDisplayPatchSetIcon->setMaximumSize(25, 25);
    lblDisplayPatchSetIcon->setScaledContents(true);
    displayPatchSetTitleLabel = FormBuilding::make<QLabel>(_controlWidget, "displayPatchSetTitleLabel");
    displayPatchSetTitleLabel->setFixedHeight(26);
    FormBuilding::setStyleClass(displayPatchSetTitleLabel, "headline");
    horizontalLayout_7->addWidget(lblDisplayPatchSetIcon);
    horizontalLayout_7->addWidget(displayPatchSetTitleLabel);
    horizontalLayout_7->addItem(FormBuilding::expandingH());
    verticalLayout_3->addLayout(horizontalLayout_7);
    lineInkSetup_2 = inkLine(_controlWidget, "lineInkSetup_2");
    verticalLayout_3->addWidget(lineInkSetup_2);

    defaultPatchesBtn = FormBuilding::make<QPushButton>(_controlWidget, "defaultPatchesBtn");
    defaultPatchesBtn->setFixedSize(180, 24);
    FormBuilding::setStyleClass(defaultPatchesBtn, "expandablebutton");
    defaultPatchesBtn->setCheckable(true);
    // Starts checked to match patchesTypeWidget, which starts visible;
    // on_defaultPatchesBtn_clicked() then keeps the two in step.
    defaultPatchesBtn->setChecked(true);
    defaultPatchesBtn->setFlat(true);
    QIcon expander;
    // The On picture goes with the unfolded size row, the Off picture with the hidden one.
    expander.addFile(QStringLiteral(":/Expert open.png"), QSize(), QIcon::Normal, QIcon::On);
    expander.addFile(QStringLiteral(":/Expert close.png"), QSize(), QIcon::Normal, QIcon::Off);
    defaultPatchesBtn->setIcon(expander);
    FormBuilding::setHelp(defaultPatchesBtn, "displaypatchset");
    _defaultOptimizationPatchesLabel = FormBuilding::make<QLabel>(_controlWidget, "_defaultOptimizationPatchesLabel");
    FormBuilding::setHelp(_defaultOptimizationPatchesLabel, "displaypatchset");
    smartPatchHdrLayout = countRow("smartPatchHdrLayout", defaultPatchesBtn, _defaultOptimizationPatchesLabel);
    verticalLayout_3->addLayout(smartPatchHdrLayout);

    patchesTypeWidget = FormBuilding::make<QWidget>(_controlWidget, "patchesTypeWidget");
    horizontalLayout = FormBuilding::layout<QHBoxLayout>(patchesTypeWidget, "horizontalLayout", 0, QMargins(0, 0, 0, 0));
    label_2 = FormBuilding::descriptionLabel(patchesTypeWidget, "label_2");
    label_2->setWordWrap(true);
    FormBuilding::setHelp(label_2, "displaypatchset");
    _defaultOptimizationPatchesComboBox =
        FormBuilding::make<QComboBox>(patchesTypeWidget, "_defaultOptimizationPatchesComboBox");
    _defaultOptimizationPatchesComboBox->setMinimumWidth(232);
    FormBuilding::setHelp(_defaultOptimizationPatchesComboBox, "displaypatchset");
    horizontalLayout->addWidget(label_2);
    horizontalLayout->addItem(FormBuilding::fixedH(7, 20));
    horizontalLayout->addWidget(_defaultOptimizationPatchesComboBox);
    horizontalLayout->addItem(FormBuilding::expandingH());
    verticalLayout_3->addWidget(patchesTypeWidget);
    lineInkSetup_3 = inkLine(_controlWidget, "lineInkSetup_3");
    verticalLayout_3->addWidget(lineInkSetup_3);

    // The braces fill CountNames in its field order: button, count, row, line, help. A swap would
    // compile, as all five are plain strings, but give the widgets wrong names and help topics.
    countSection(_controlWidget, verticalLayout_3, {"pushButton_2", "_lblSpotColorTotal", "spotColorHdrLayout",
                                                    "lineInkSetup_4", "displaypatchesfromspotcolors"},
                 pushButton_2, _lblSpotColorTotal, spotColorHdrLayout, lineInkSetup_4);
    countSection(_controlWidget, verticalLayout_3, {"pushButton_3", "_lblImageColorTotal", "patchesFromImageLayout",
                                                    "lineInkLimiting", "patchesfromimage"},
                 pushButton_3, _lblImageColorTotal, patchesFromImageLayout, lineInkLimiting);
    verticalLayout_3->addItem(FormBuilding::expandingV());
    horizontalLayout_23->addWidget(_controlWidget);

    _colorChartWidget = FormBuilding::make<QWidget>(host, "_colorChartWidget");
    _colorChartWidget->setMinimumWidth(300);
    _colorChartWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _colorChartWidget->setMouseTracking(true);
    FormBuilding::setStyleClass(_colorChartWidget, "n_color_flat");
    verticalLayout_5 = FormBuilding::layout<QVBoxLayout>(_colorChartWidget, "verticalLayout_5", 0, QMargins(30, 30, 30, 60));
    _selectorWidget = FormBuilding::make<QWidget>(_colorChartWidget, "_selectorWidget");
    _selectorWidget->setFixedHeight(28);
    FormBuilding::setStyleClass(_selectorWidget, "minititlebar");
    horizontalLayout_15 = FormBuilding::layout<QHBoxLayout>(_selectorWidget, "horizontalLayout_15", 0, QMargins(0, 0, 0, 0));
    _allBtn = pageButton(_selectorWidget, "_allBtn", "minibutton_left", ":/IconAllPatches_20x11.png",
                         ":/IconAllPatchesDisabled_20x11.png");
    _allBtn->setChecked(true);
    _genBtn = pageButton(_selectorWidget, "_genBtn", "minibutton_center", ":/IconGenPatches_15x11.png",
                         ":/IconGenPatchesDisabled_15x11.png");
    _spotBtn = pageButton(_selectorWidget, "_spotBtn", "minibutton_center", ":/IconSpotColors_9x13.png",
                          ":/IconSpotColorsDisabled_9x13.png");
    _imgBtn = pageButton(_selectorWidget, "_imgBtn", "minibutton_right", ":/Icon_Image.png",
                         ":/Icon_ImageDisabled_24x16.png");
    buttonGroup = new QButtonGroup(host);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    // In an exclusive group, checking one button unchecks the one before, and a click on the
    // checked button leaves it checked, so one page button stays on.
    buttonGroup->setExclusive(true);
    horizontalLayout_15->addItem(FormBuilding::fixedH(3));
    for (QPushButton* button : {_allBtn, _genBtn, _spotBtn, _imgBtn}) {
        buttonGroup->addButton(button);
        horizontalLayout_15->addWidget(button);
    }
    horizontalLayout_15->addItem(FormBuilding::expandingH());
    verticalLayout_5->addWidget(_selectorWidget);
    _displayWidget = FormBuilding::make<QWidget>(_colorChartWidget, "_displayWidget");
    FormBuilding::setStyleClass(_displayWidget, "miniframe");
    verticalLayout_4 = FormBuilding::layout<QVBoxLayout>(_displayWidget, "verticalLayout_4", 0, QMargins(20, 20, 20, 20));
    _reflectionContainerWidget = FormBuilding::make<ReflectionContainerWidget>(_displayWidget, "_reflectionContainerWidget");
    FormBuilding::setStyleClass(_reflectionContainerWidget, "miniframe");
    verticalLayout_11 = nullptr;
    // Created here but placed only later: the view fills the stack with its pages and then hands
    // it to the container with setWidget().
    _stackWidget = FormBuilding::make<QStackedWidget>(_reflectionContainerWidget, "_stackWidget");
    verticalLayout_4->addWidget(_reflectionContainerWidget);
    verticalLayout_5->addWidget(_displayWidget, 1);
    horizontalLayout_23->addWidget(_colorChartWidget);

    retranslateUi(host);
    // Connects slots such as on__allBtn_clicked by name: "on_", the object name "_allBtn", then
    // "_clicked". The names given to the widgets above must therefore match the slots, and the
    // widgets must exist by now; a mismatch leaves a button without effect.
    QMetaObject::connectSlotsByName(host);
}

void DisplayPatchSetForm::retranslateUi(QWidget* host)
{
    auto text = [](const char* source) { return QCoreApplication::translate("DisplayPatchSetForm", source); };
    host->setWindowTitle(text("Form"));
    displayPatchSetTitleLabel->setText(text("Default Patch Set"));
    defaultPatchesBtn->setText(text("Default Patches"));
    // The numbers set here and for the spot and image totals are placeholders until
    // updatePatchCounts() writes the real ones.
    _defaultOptimizationPatchesLabel->setText(text("75"));
    label_2->setText(text("Patch set size:"));
    pushButton_2->setText(text("Patches from spot colors"));
    _lblSpotColorTotal->setText(text("0"));
    pushButton_3->setText(text("Patches from Image"));
    _lblImageColorTotal->setText(text("0"));
    _allBtn->setToolTip(text("All patches."));
    _genBtn->setToolTip(text("Default optimization patches"));
    _spotBtn->setToolTip(text("Load spot color patches."));
    _imgBtn->setToolTip(text("Extract patches from an image."));
}

}

// The model must be a DisplayPatchSetModel: the cast yields null for any other object, and the
// body uses the result without a test.
DisplayPatchSetView::DisplayPatchSetView(QObject* model, CxfWrapper* spotColorData, QWidget* parent)
    : QWidget(parent)
    , m_model(qobject_cast<DisplayPatchSetModel*>(model))
    , m_spotColorData(spotColorData)
{
    m_ui.setupUi(this);
    // The map is walked in key order, so the entry index equals the size code: 0 "Small", 1
    // "Medium", 2 "Large".
    for (const QString& name : patchSetSizeNames())
        m_ui._defaultOptimizationPatchesComboBox->addItem(name);
    // Must come before the lists are joined below, as it has the engine fill lists 0 and 1 that
    // the first two pages start with.
    m_model->resetPatches();
    m_ui.lblDisplayPatchSetIcon->setPixmap(
        QPixmap(Customization::getInstance()->resourcePrefix() + QStringLiteral("IconPatchSet.png")));

    Quvx::PatchList_t defaults = joined({0, 1});
    m_allModel = new BasePatchSetModel();
    m_allModel->setPatches(defaults, m_model->pageTitle());
    m_allView = new GenericPatchSetView(m_allModel, this);
    // The stack index is the page number that the button slots pass to showPage(): 0 all, 1
    // default, 2 spot, 3 image. Inserting in another order would make the buttons open the wrong
    // pages.
    m_ui._stackWidget->insertWidget(0, m_allView);
    m_defaultModel = new BasePatchSetModel();
    m_defaultModel->setPatches(defaults, QString());
    m_defaultView = new GenericPatchSetView(m_defaultModel, this);
    m_ui._stackWidget->insertWidget(1, m_defaultView);
    m_spotModel = new SpotColorPatchSetModel(m_spotColorData);
    m_spotView = new SpotColorPatchSetView(m_spotModel, this);
    m_ui._stackWidget->insertWidget(2, m_spotView);
    m_imageModel = new ImagePatchSetModel();
    m_imageView = new ImagePatchSetView(m_imageModel, this);
    m_ui._stackWidget->insertWidget(3, m_imageView);
    m_ui._stackWidget->setCurrentIndex(0);
    m_ui._reflectionContainerWidget->setWidget(m_ui._stackWidget);

    // Connected after the pages are filled, so signals sent while they are set up do not reach
    // these slots.
    connect(m_model, &DisplayPatchSetModel::sgWorkflowChanged, this, &DisplayPatchSetView::onWorkflowChanged);
    connect(m_model, &DisplayPatchSetModel::sgSetPageTitle, this, &DisplayPatchSetView::onSetPageTitle);
    connect(m_defaultModel, &BasePatchSetModel::sgPatchesLoaded, this, &DisplayPatchSetView::onIterativePatchesLoaded);
    // The all-patches model is left out because it only shows what the other lists hold. The list
    // type is spelled out so that each page pointer converts to the base class.
    for (BasePatchSetModel* page : std::initializer_list<BasePatchSetModel*>{m_defaultModel, m_spotModel, m_imageModel})
        connect(page, &BasePatchSetModel::sgPatchesChanged, this, &DisplayPatchSetView::onIterativePatchesChanged);
}

DisplayPatchSetView::~DisplayPatchSetView()
{
    // The views go before the models they show.
    delete m_allView;
    delete m_defaultView;
    delete m_spotView;
    delete m_imageView;
    delete m_allModel;
    delete m_defaultModel;
    delete m_spotModel;
    delete m_imageModel;
}

eWorkflowType DisplayPatchSetView::workflowType() const
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

// Appends the lists in the order asked for, so {0, 1, 2, 3} puts default patches first, then
// optimisation, spot and image patches.
Quvx::PatchList_t DisplayPatchSetView::joined(std::initializer_list<int> types) const
{
    Quvx::PatchList_t patches;
    for (int type : types)
        patches += m_model->patches(type);
    return patches;
}

// Rebuilds the store from the pages after an edit. A change raised while refreshPages() is filling
// the pages is ignored, because the store is then the source.
void DisplayPatchSetView::onIterativePatchesChanged()
{
    if (m_refreshing)
        return;
    // The reset empties the whole store and restores only lists 0 and 1, so the spot and image
    // lists must be written back after it; the other way round they would be lost.
    m_model->resetPatches();
    storePagePatches();
    // Sent once the store is complete again, so the step's state reflects the new lists.
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, m_model->hasCompleteMeasurements());
    updatePatchCounts();
}

void DisplayPatchSetView::storePagePatches()
{
    Quvx::PatchList_t spots = *m_spotModel->patches();
    // Measurements are cleared so that the spot and image lists enter the store as patches still
    // to be measured.
    Quvx::PatchVec(spots).clearMeasurements();
    m_model->setPatches(2, spots);
    Quvx::PatchList_t image = *m_imageModel->patches();
    Quvx::PatchVec(image).clearMeasurements();
    m_model->setPatches(3, image);
    m_model->optionsRecord()->setExtractedImageFilePath(m_imageModel->imageFilePath());
    // Joined only after lists 2 and 3 are stored; earlier it would show the store without them.
    Quvx::PatchList_t all = joined({0, 1, 2, 3});
    m_allModel->setPatches(all, m_model->pageTitle());
    DisplayPatchSetPage::redraw(m_allView);
}

// Runs on a choice by the user only: Qt does not send activated() for setCurrentIndex(), so
// updatePatchCounts() can set the entry without coming back here.
void DisplayPatchSetView::on__defaultOptimizationPatchesComboBox_activated(QString text)
{
    // Turns the translated name back into its code, with 0 for a text not in the table. Lists 2
    // and 3 survive a size change, and refreshPages() reads all four again.
    m_model->setPatchSetSize(patchSetSizeNames().key(text, 0));
    refreshPages();
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, m_model->hasCompleteMeasurements());
    updatePatchCounts();
}

// Switches the stack in any case, but sets the buttons and redraws only for a checked click. The
// slots pass null for the spot and image pages, which are then shown as they stand.
void DisplayPatchSetView::showPage(QPushButton* button, int page, bool clicked, GenericPatchSetView* refreshed)
{
    if (clicked) {
        for (QPushButton* other : {m_ui._allBtn, m_ui._genBtn, m_ui._spotBtn, m_ui._imgBtn})
            other->setChecked(other == button);
        if (refreshed)
            DisplayPatchSetPage::redraw(refreshed);
    }
    m_ui._stackWidget->setCurrentIndex(page);
}

void DisplayPatchSetView::on__allBtn_clicked(bool clicked)
{
    showPage(m_ui._allBtn, 0, clicked, m_allView);
}

void DisplayPatchSetView::on__genBtn_clicked(bool clicked)
{
    showPage(m_ui._genBtn, 1, clicked, m_defaultView);
}

void DisplayPatchSetView::on__spotBtn_clicked(bool clicked)
{
    showPage(m_ui._spotBtn, 2, clicked, nullptr);
}

void DisplayPatchSetView::on__imgBtn_clicked(bool clicked)
{
    showPage(m_ui._imgBtn, 3, clicked, nullptr);
}

void DisplayPatchSetView::on_defaultPatchesBtn_clicked(bool checked)
{
    m_ui.patchesTypeWidget->setVisible(checked);
}

void DisplayPatchSetView::refreshAfterLoading()
{
    // Filling the default page may itself report loaded patches; the flag keeps that from starting
    // a second refresh inside the first.
    if (m_refreshing)
        return;
    refreshPages();
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, m_model->hasCompleteMeasurements());
    updatePatchCounts();
    // The save button is enabled only while this page is on show, since a load can also happen
    // when it is hidden.
    if (isVisible())
        emit sgEnableSaveButton(true);
}

// Fills all four pages from the store. The flag is up the whole time: otherwise a change signal
// from the first page would run onIterativePatchesChanged(), which resets the store and writes
// back the spot and image lists the pages still hold, losing the ones just loaded.
void DisplayPatchSetView::refreshPages()
{
    m_refreshing = true;
    Quvx::PatchList_t defaults = joined({0, 1});
    m_defaultModel->setPatches(defaults, m_model->pageTitle());
    DisplayPatchSetPage::redraw(m_defaultView);
    Quvx::PatchList_t spots = m_model->patches(2);
    m_spotModel->setPatches(spots, m_model->pageTitle());
    DisplayPatchSetPage::redraw(m_spotView);
    m_imageModel->replacePatches(m_model->patches(3));
    // The image path comes from the options record, where storePagePatches() puts it and a loaded
    // file may have changed it.
    m_imageModel->setImageFilePath(m_model->optionsRecord()->extractedImageFilePath());
    DisplayPatchSetPage::redraw(m_imageView);
    Quvx::PatchList_t all = joined({0, 1, 2, 3});
    m_allModel->setPatches(all, QString());
    DisplayPatchSetPage::redraw(m_allView);
    m_refreshing = false;
}

void DisplayPatchSetView::updatePatchCounts()
{
    // An unknown size code gives an empty name, then entry -1, and the box falls back to index 0.
    // Code 1 gives "Medium" and its entry.
    const QString sizeName = patchSetSizeNames().value(m_model->patchSetSize());
    const int entry = sizeName.isEmpty()
        ? -1
        : m_ui._defaultOptimizationPatchesComboBox->findText(sizeName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_ui._defaultOptimizationPatchesComboBox->setCurrentIndex(entry < 0 ? 0 : entry);
    // Default patches are counted in the store, spot and image patches on their page models, so
    // this belongs after a refresh or a store. With lists of 60 and 15, 12 spots and 3 images the
    // labels read 75, 12 and 3, and the signal carries "90".
    const int defaults = m_model->patches(0).size() + m_model->patches(1).size();
    const int spots = m_spotModel->patches()->size();
    const int images = m_imageModel->patches()->size();
    m_ui._defaultOptimizationPatchesLabel->setText(QString::number(defaults));
    m_ui._lblSpotColorTotal->setText(QString::number(spots));
    m_ui._lblImageColorTotal->setText(QString::number(images));
    DisplayPatchSetPage::redraw(m_allView);
    emit sgUpdateMetaInfo(QString::number(defaults + spots + images));
}

void DisplayPatchSetView::onWorkflowDropped()
{
    refreshAfterLoading();
}

void DisplayPatchSetView::onDisplayMeasurementsUpdated(QString)
{
    refreshAfterLoading();
}

void DisplayPatchSetView::onIterativePatchesLoaded()
{
    refreshAfterLoading();
}

void DisplayPatchSetView::onSetPageTitle(QString title)
{
    // The model stores a loaded title before it signals, so this assignment matters only for a
    // title that comes from elsewhere.
    if (m_model->pageTitle() != title)
        m_model->setPageTitle(title);
    m_ui.displayPatchSetTitleLabel->setText(title);
}

void DisplayPatchSetView::onLoadInDisplayPatchSetPage(QString filePath)
{
    // In the two QA workflows the file is ignored without a message, as is a file with another
    // extension in the rest.
    const eWorkflowType type = workflowType();
    if (type == eWorkflowType::DisplayQA || type == eWorkflowType::ProjectorQA)
        return;
    if (filePath.endsWith(QLatin1String(DisplayPatchSetPage::extension), Qt::CaseInsensitive))
        onDisplayPatchSetDropped(filePath);
}

void DisplayPatchSetView::onDisplayPatchSetDropped(QString filePath)
{
    QString folder = WorkspaceUtilities::displayPatchSetsFolder();
    // The asset view is rebuilt only when the copy reports success; the load below goes ahead
    // either way.
    if (WorkspaceUtilities::copyFileToAssets(folder, filePath))
        emit sgRebuildAssetView(workflowType());
    emit sgAnimateUpdate(eWorkflowStep::monitorpatchset);
    emit sgAnimateUpdate(eWorkflowStep::DisplayMeasurement);
    // The file is loaded while the argument is worked out, so the signal goes out last: true after
    // a load, false after a failure that the user has been told about.
    emit sgWorkflowStepSetGreen(eWorkflowStep::monitorpatchset, loadPatchSetFile(filePath));
}

bool DisplayPatchSetView::loadPatchSetFile(const QString& path)
{
    QString file = path;
    // Makes the path absolute: "data/a.dptf" becomes "/data/a.dptf". An empty path becomes "/",
    // which cannot be opened as a file and ends in the first warning.
    if (file.isEmpty() || !file.startsWith(QLatin1Char('/')))
        file.prepend(QLatin1Char('/'));
    // Two flags, because a file that cannot be opened and one that is no valid patch set get
    // different messages.
    bool opened = false;
    bool loaded = false;
    {
        // The block ends the wait cursor's life before a message box can open.
        OverrideCursor wait(Qt::WaitCursor);
        // Only tests whether the file can be read; it is closed again before the model opens the
        // path itself.
        QFile probe(file);
        opened = probe.open(QIODevice::ReadOnly | QIODevice::Text);
        probe.close();
        if (opened && file.endsWith(QLatin1String(DisplayPatchSetPage::extension), Qt::CaseInsensitive)
            && m_model->loadPatchSet(file)) {
            loaded = true;
            refreshAfterLoading();
        }
    }
    if (!opened) {
        DisplayPatchSetPage::warn(tr("Unable to open %1 file").arg(file));
        return false;
    }
    if (!loaded)
        DisplayPatchSetPage::warn(tr("Invalid display patch set file"));
    return loaded;
}

void DisplayPatchSetView::onIccProfileDropped(QString profilePath)
{
    // A profile that does not pass the check for the current colour space and workflow is dropped
    // before anything in the store changes.
    if (!QuartzelSDKWrapper::instance()->checkProfileForWorkflow(profilePath, WorkflowModel::getColorSpace(),
                                                                 workflowType()))
        return;
    bool loaded = false;
    {
        // Confined to the block, so the cursor object is gone before the pages are refreshed or
        // the warning shows.
        OverrideCursor wait(Qt::WaitCursor);
        loaded = m_model->loadPatchSetFromProfile(profilePath);
    }
    if (loaded)
        refreshAfterLoading();
    else
        DisplayPatchSetPage::warn(tr("Cannot load profile"));
}

void DisplayPatchSetView::onImportButtonPressed(eWorkflowStep workflowStep)
{
    // The signal carries the step it is meant for; importing needs this step and the display
    // profile workflow, while saving checks only the step.
    if (workflowStep != eWorkflowStep::monitorpatchset || workflowType() != eWorkflowType::DisplayProfile)
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Patch Set File"),
                                                      WorkspaceUtilities::displayPatchSetsFolder(),
                                                      tr("Patch Set Files (*%1)").arg(DisplayPatchSetPage::extension));
    // An empty path means the dialog was cancelled. A chosen file takes the same way as a dropped
    // one, including the copy into the assets folder.
    if (!path.isEmpty())
        onLoadInDisplayPatchSetPage(path);
}

void DisplayPatchSetView::onSaveButtonPressed(eWorkflowStep workflowStep)
{
    if (workflowStep != eWorkflowStep::monitorpatchset)
        return;
    // Folder, title and extension are joined as they are, with no separator added, so the folder
    // text has to end in one. The page title thus becomes the proposed file name.
    const QString proposed = WorkspaceUtilities::displayPatchSetsFolder() + m_ui.displayPatchSetTitleLabel->text()
        + QLatin1String(DisplayPatchSetPage::extension);
    const QString path = SaveFileDialog::getSaveFileName(this, tr("Save Patch Set File"), proposed,
                                                      tr("Patch Set files (*%1)").arg(DisplayPatchSetPage::extension));
    const QString fileName = QFileInfo(path).fileName();
    // Stops on a cancelled dialog and on a name with nothing before its first dot: ".dptf" is
    // refused, while "a.b.dptf" passes because its first section is "a".
    if (path.isEmpty() || fileName.section(QLatin1Char('.'), 0, 0).isEmpty())
        return;
    bool saved = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        saved = m_model->savePatchSet(path);
    }
    if (saved) {
        emit sgWorkflowStepSetGreen(eWorkflowStep::monitorpatchset, true);
        // The new file may lie in the patch-set folder, so the asset view is told to list it
        // again.
        emit sgRebuildAssetView(workflowType());
    } else {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to save the patch set data."),
                                 QMessageBox::Ok);
    }
}

void DisplayPatchSetView::onWorkflowChanged(eWorkflowType, bool initData)
{
    // Starting with fresh data empties the image and spot pages. The measurement step is marked
    // not done afterwards, so that this is the last state sent, whatever the clearing sets off.
    if (initData) {
        m_imageModel->clearPatches(true);
        m_spotModel->clearPatches(true);
        emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayMeasurement, false);
    }
    // The All button comes first in the list, and checking it makes the exclusive group release
    // the old one; Qt ignores a direct attempt to uncheck the group's checked button.
    for (QPushButton* button : {m_ui._allBtn, m_ui._genBtn, m_ui._spotBtn, m_ui._imgBtn})
        button->setChecked(button == m_ui._allBtn);
    DisplayPatchSetPage::redraw(m_allView);
    m_ui._stackWidget->setCurrentIndex(0);
}

// Brings the page up to date on each showing, as the display's profile may have changed while it
// was hidden.
void DisplayPatchSetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QString profile = m_model->currentDisplayProfilePath();
    for (BasePatchSetModel* page : std::initializer_list<BasePatchSetModel*>{m_defaultModel, m_imageModel, m_spotModel}) {
        // Only a different path is set, so a page whose profile is unchanged is left alone. The
        // all-patches model is not in the list.
        if (page->targetColorProfilePath() != profile)
            page->setTargetColorProfilePath(profile);
    }
    updatePatchCounts();
    DisplayPatchSetPage::redraw(m_defaultView);
    DisplayPatchSetPage::redraw(m_allView);
}
