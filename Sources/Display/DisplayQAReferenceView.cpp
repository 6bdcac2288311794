/*
 * Builds the reference page of display and projector QA and turns its choices into the patch list
 * the model holds. Four sources (standard, spot, image, custom), each a model with a view, share a
 * stack whose index matches the patch set type box. Patches reach the model through
 * onPatchesChanged, which also marks the measurement steps undone. Picking a standard starts a
 * chain: the slot stores the choice, shows a wait state and leaves the load to a timer, and a
 * standard with references then starts a second such load for one of them.
 */
#include "DisplayQAReferenceView.h"
#include "SaveFileDialog.h"

#include "BasePatchSetView.h"
#include "ColorValue.h"
#include "CustomPatchSetModel.h"
#include "Customization.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayQAReferenceModel.h"
#include "FormBuilding.h"
#include "ImagePatchSetModel.h"
#include "MeasuredColorValue.h"
#include "MultipleDisplaySelectorWidget.h"
#include "QuitDisplayHandler.h"
#include "ReflectionContainerWidget.h"
#include "SpotColorPatchSetModel.h"
#include "StandardPatchSetModel.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace DisplayQAReferencePage {

const char* const extension = ".mxf";
// The bytes C2 AE are the registered sign in UTF-8, so this has to be read with fromUtf8; as
// Latin-1 it would become two characters and match no entry.
const char* const referenceChartEntry = "Quorvane Swatchel\xC2\xAE Classic Mini";

bool inQAWorkflow(int type)
{
    return type == int(eWorkflowType::DisplayQA) || type == int(eWorkflowType::ProjectorQA);
}

bool isReferenceStep(eWorkflowStep step)
{
    return step == eWorkflowStep::DisplayQAReference || step == eWorkflowStep::ProjectorQAReference;
}

// A caption of the left column: 180 wide, word-wrapped, right-aligned.
QLabel* caption(QWidget* parent, const char* name, const char* help, int minimumHeight = 0)
{
    QLabel* label = FormBuilding::descriptionLabel(parent, name);
    label->setWordWrap(true);
    // A height of 0, the default, leaves the label's own minimum untouched.
    if (minimumHeight > 0)
        label->setMinimumHeight(minimumHeight);
    FormBuilding::setHelp(label, help);
    return label;
}

QComboBox* choice(QWidget* parent, const char* name)
{
    auto* box = FormBuilding::make<QComboBox>(parent, name);
    box->setMinimumSize(230, 22);
    FormBuilding::setHelp(box, "patchsettype");
    return box;
}

// A row widget holding a caption and a choice.
QWidget* choiceRow(QWidget* parent, const char* name, const char* layoutName, QHBoxLayout*& row, QLabel* label,
                   QComboBox* box)
{
    auto* widget = FormBuilding::make<QWidget>(parent, name);
    row = FormBuilding::layout<QHBoxLayout>(widget, layoutName, -1, QMargins(0, 0, 0, 0));
    // Label and box arrive without a parent. The row adopts them, so Qt deletes them with it, and
    // connectSlotsByName can find the box among the host's children.
    label->setParent(widget);
    box->setParent(widget);
    FormBuilding::addLabelledControl(row, label, box);
    return widget;
}

// The reference printing conditions of a standard, by name.
QStringList referenceNames(int standardIndex)
{
    QStringList names = referencePrintingConditions(standardIndex).values();
    // Sorting fixes the order in the box and also decides which installed reference
    // loadStandardFile picks first.
    std::sort(names.begin(), names.end());
    return names;
}

// The flag picks the kind of box only. The call blocks until the user presses OK, so callers take
// their wait cursor down first.
void warn(const QString& title, const QString& text, bool information)
{
    if (information)
        QMessageBox::information(QApplication::activeWindow(), title, text, QMessageBox::Ok);
    else
        QMessageBox::warning(QApplication::activeWindow(), title, text, QMessageBox::Ok);
}

}

namespace Ui {

void DisplayQAReferenceForm::setupUi(QWidget* host)
{
    using namespace DisplayQAReferencePage;
    // A host that already has a name keeps it.
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("DisplayQAReferenceForm"));
    host->resize(866, 647);
    host->setMaximumSize(5600, 4500);
    FormBuilding::setStyleClass(host, "setuppage");
    horizontalLayout = FormBuilding::layout<QHBoxLayout>(host, "horizontalLayout", 0, QMargins(0, 0, 0, 0));

    controlWidget = FormBuilding::make<QWidget>(host, "controlWidget");
    controlWidget->setFixedWidth(450);
    verticalLayout_4 = FormBuilding::layout<QVBoxLayout>(controlWidget, "verticalLayout_4", 6, QMargins(10, 10, 5, 0));
    horizontalLayout_15 = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_15");
    lblQAReferenceIcon = FormBuilding::pictureLabel(controlWidget, "lblQAReferenceIcon", ":/miroskin/workflowbuttons/PrinterQA-reference-75x75.png");
    lblQAReferenceIcon->setMaximumSize(25, 25);
    lblQAReferenceIcon->setScaledContents(true);
    displayQAReferenceTitleLabel = FormBuilding::make<QLabel>(controlWidget, "displayQAReferenceTitleLabel");
    displayQAReferenceTitleLabel->setMinimumHeight(26);
    displayQAReferenceTitleLabel->setFont(FormBuilding::pointFont(8));
    FormBuilding::setStyleClass(displayQAReferenceTitleLabel, "headline");
    horizontalLayout_15->addWidget(lblQAReferenceIcon);
    horizontalLayout_15->addWidget(displayQAReferenceTitleLabel);
    horizontalLayout_15->addItem(FormBuilding::expandingH());
    verticalLayout_4->addLayout(horizontalLayout_15);
    line_4 = FormBuilding::separator(controlWidget, "line_4");
    line_4->setMinimumSize(400, 10);
    verticalLayout_4->addWidget(line_4);

    multipleDisplayWidget = FormBuilding::make<MultipleDisplaySelectorWidget>(controlWidget, "multipleDisplayWidget");
    verticalLayout_4->addWidget(multipleDisplayWidget);

    horizontalLayout_4 = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_4");
    lblMeasurementCondition_5 = caption(controlWidget, "lblMeasurementCondition_5", "currentdisplayprofile", 22);
    lblMeasurementCondition_5->setWordWrap(false);
    displayProfileLabel = FormBuilding::make<QLabel>(controlWidget, "displayProfileLabel");
    FormBuilding::setHelp(displayProfileLabel, "currentdisplayprofile");
    FormBuilding::addLabelledControl(horizontalLayout_4, lblMeasurementCondition_5, displayProfileLabel);
    verticalLayout_4->addLayout(horizontalLayout_4);

    measurementInstrumentWidget = FormBuilding::make<QWidget>(controlWidget, "measurementInstrumentWidget");
    verticalLayout_2 =
        FormBuilding::layout<QVBoxLayout>(measurementInstrumentWidget, "verticalLayout_2", -1, QMargins(0, 0, 0, 0));
    // Created without a parent on purpose: choiceRow makes the row widget and moves both into it.
    // The two rows of the standard block below are built the same way.
    _lblPatchSetType = caption(nullptr, "_lblPatchSetType", "patchsettype", 22);
    _patchSetTypeComboBox = choice(nullptr, "_patchSetTypeComboBox");
    _patchSetTypeWidget = choiceRow(measurementInstrumentWidget, "_patchSetTypeWidget", "horizontalLayout_6",
                                    horizontalLayout_6, _lblPatchSetType, _patchSetTypeComboBox);
    verticalLayout_2->addWidget(_patchSetTypeWidget);
    verticalLayout_4->addWidget(measurementInstrumentWidget);

    _standardWidget = FormBuilding::make<QWidget>(controlWidget, "_standardWidget");
    verticalLayout = FormBuilding::layout<QVBoxLayout>(_standardWidget, "verticalLayout", -1, QMargins(0, 0, 0, 0));
    lblStandard = caption(nullptr, "lblStandard", "patchsettype");
    _standardComboBox = choice(nullptr, "_standardComboBox");
    IndustryStandardWidget = choiceRow(_standardWidget, "IndustryStandardWidget", "horizontalLayout_3",
                                       horizontalLayout_3, lblStandard, _standardComboBox);
    _lblReferences = caption(nullptr, "_lblReferences", "patchsettype");
    _referencesComboBox = choice(nullptr, "_referencesComboBox");
    ReferencesWidget = choiceRow(_standardWidget, "ReferencesWidget", "horizontalLayout_5", horizontalLayout_5,
                                 _lblReferences, _referencesComboBox);
    verticalLayout->addWidget(IndustryStandardWidget);
    verticalLayout->addWidget(ReferencesWidget);
    verticalLayout_4->addWidget(_standardWidget);
    line = FormBuilding::separator(controlWidget, "line");
    verticalLayout_4->addWidget(line);
    verticalLayout_4->addItem(FormBuilding::expandingV());
    horizontalLayout->addWidget(controlWidget);

    _colorChartWidget = FormBuilding::make<QWidget>(host, "_colorChartWidget");
    _colorChartWidget->setMinimumWidth(300);
    _colorChartWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    FormBuilding::setStyleClass(_colorChartWidget, "n_color_flat");
    verticalLayout_5 = FormBuilding::layout<QVBoxLayout>(_colorChartWidget, "verticalLayout_5", -1, QMargins(30, 30, 30, 60));
    _displayWidget = FormBuilding::make<QWidget>(_colorChartWidget, "_displayWidget");
    FormBuilding::setStyleClass(_displayWidget, "miniframe");
    verticalLayout_6 = FormBuilding::layout<QVBoxLayout>(_displayWidget, "verticalLayout_6", -1, QMargins(20, 20, 20, 20));
    _reflectionContainerWidget =
        FormBuilding::make<ReflectionContainerWidget>(_displayWidget, "_reflectionContainerWidget");
    FormBuilding::setStyleClass(_reflectionContainerWidget, "miniframe");
    _stackWidget = FormBuilding::make<QStackedWidget>(_reflectionContainerWidget, "_stackWidget");
    verticalLayout_6->addWidget(_reflectionContainerWidget);
    verticalLayout_5->addWidget(_displayWidget, 1);
    horizontalLayout->addWidget(_colorChartWidget);

    // The texts go in before the slots are connected. Filling the boxes changes their current
    // index, and the view calls setupUi before it creates its models, so a slot running here would
    // use pointers that are not set yet.
    retranslateUi(host);
    // Connects slots named on_<object name>_<signal>, so the object names given above are part of
    // the wiring. Renaming a box or the display selector without its slot silently breaks the
    // connection.
    QMetaObject::connectSlotsByName(host);
}

void DisplayQAReferenceForm::retranslateUi(QWidget* host)
{
    auto text = [](const char* source) { return QCoreApplication::translate("DisplayQAReferenceForm", source); };
    host->setWindowTitle(text("Form"));
    displayQAReferenceTitleLabel->setText(text("Reference"));
    lblMeasurementCondition_5->setText(text("Current display profile:"));
    displayProfileLabel->setText(text("Default profile name"));
    _lblPatchSetType->setText(text("Patch Set Type:"));
    lblStandard->setText(text("Industry Standard Targets:"));
    _lblReferences->setText(text("References:"));
    // clear() loses the selection, so the index is kept across the refill. On the first call the
    // box is empty and gives -1, which max turns into 0, the first entry.
    const int type = _patchSetTypeComboBox->currentIndex();
    _patchSetTypeComboBox->clear();
    _patchSetTypeComboBox->addItems({text("Standard"), text("Spot"), text("Image")});
    _patchSetTypeComboBox->setCurrentIndex(std::max(type, 0));
    const int standard = _standardComboBox->currentIndex();
    _standardComboBox->clear();
    _standardComboBox->addItems({text("IDEAlliance ISO 12647-7 2009"), text("Ugra/Fogra Media Wedge CMYK v3"),
                                 text("IT8.7-4 CMYK Visual"), text("IT8.7-3 CMYK Visual"),
                                 text("Quorvane Swatchel\xC2\xAE Classic")});
    _standardComboBox->setCurrentIndex(std::max(standard, 0));
}

}

DisplayQAReferenceView::DisplayQAReferenceView(DisplayQAReferenceModel* model, CxfWrapper* cxfWrapper, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_cxfWrapper(cxfWrapper)
{
    m_ui.setupUi(this);
    // Replaces the picture set by setupUi with the one under the customization's resource prefix.
    m_ui.lblQAReferenceIcon->setPixmap(QPixmap(Customization::getInstance()->workflowButtonResourcePrefix()
                                               + QStringLiteral("PrinterQA-reference-75x75.png")));

    // Each model is created just before the view that takes a pointer to it.
    m_standardModel = new DisplayStandardPatchSetModel();
    m_standardView = new GenericPatchSetView(m_standardModel, this);
    m_spotModel = new SpotColorPatchSetModel(m_cxfWrapper);
    m_spotView = new SpotColorPatchSetView(m_spotModel, this);
    m_imageModel = new ImagePatchSetModel();
    m_imageView = new ImagePatchSetView(m_imageModel, this);
    m_customModel = new CustomPatchSetModel(m_cxfWrapper);
    m_customView = new CustomPatchSetView(m_customModel, this);
    // The order fixes the stack indexes: 0 standard, 1 spot, 2 image, 3 custom. The patch set type
    // box uses the same numbers, so a new source must be added to both in the same place.
    for (BasePatchSetView* view : std::initializer_list<BasePatchSetView*>{m_standardView, m_spotView, m_imageView,
                                                                            m_customView})
        m_ui._stackWidget->addWidget(view);
    m_ui._reflectionContainerWidget->setWidget(m_ui._stackWidget);

    connect(m_model, &DisplayQAReferenceModel::sgUpdateView, this, &DisplayQAReferenceView::onUpdateView);
    connect(m_model, &DisplayQAReferenceModel::sgWorkflowChanged, this, &DisplayQAReferenceView::onWorkflowChanged);
    connect(m_model, &DisplayQAReferenceModel::sgReferencePatchesUpdated, this,
            &DisplayQAReferenceView::onReferencePatchesUpdated);
    for (BasePatchSetView* view : std::initializer_list<BasePatchSetView*>{m_standardView, m_spotView, m_imageView,
                                                                            m_customView})
        connect(view, &BasePatchSetView::sgViewPatchesChanged, this, &DisplayQAReferenceView::onPatchesChanged);
    // Spot and image sets also report through their models, because their targets must be copied
    // into measured values before the list is handed on.
    connect(m_spotModel, &BasePatchSetModel::sgPatchesChanged, this, &DisplayQAReferenceView::onSpotPatchesChanged);
    connect(m_imageModel, &BasePatchSetModel::sgPatchesChanged, this, &DisplayQAReferenceView::onImagePatchesChanged);
}

DisplayQAReferenceView::~DisplayQAReferenceView()
{
    // The override cursor belongs to the whole application, so it would outlast the page if a load
    // were still pending. The timer itself is dropped with this object, its receiver.
    endWait();
    // The views go before the models they show.
    delete m_standardView;
    delete m_spotView;
    delete m_imageView;
    delete m_customView;
    // The models were created without a parent, so they are deleted by hand. The wrapper passed to
    // the constructor is not deleted here.
    delete m_standardModel;
    delete m_spotModel;
    delete m_imageModel;
    delete m_customModel;
}

void DisplayQAReferenceView::markMeasurementStepsUndone()
{
    // Both workflows' steps are reset, so callers need not ask which of the two is active.
    emit sgWorkflowStepSetGreen(eWorkflowStep::DisplayQAMeasurement, false);
    emit sgWorkflowStepSetGreen(eWorkflowStep::ProjectorQAMeasurement, false);
}

void DisplayQAReferenceView::waitWhile(eWorkflowStep first, eWorkflowStep second)
{
    // Qt stacks override cursors, and each one set needs its own restore. The flag keeps this page
    // at one: if two choices are made before the first load runs, the cursor is set once, the
    // first endWait restores it and the second does nothing.
    if (!m_waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_waiting = true;
    emit sgAnimateUpdate(first);
    emit sgAnimateUpdate(second);
}

void DisplayQAReferenceView::endWait()
{
    // Without the flag, a call with no wait running could take away a cursor set by other code.
    if (m_waiting)
        QApplication::restoreOverrideCursor();
    m_waiting = false;
}

void DisplayQAReferenceView::on_multipleDisplayWidget_displaySelected(DisplayInfo di)
{
    // False means that nothing relevant changed, so the patches and the state of the steps stay as
    // they are. On a change, setDisplay has already run onUpdateView through its signal by the
    // time it returns.
    if (!m_model->setDisplay(di.name, di.displayId))
        return;
    markMeasurementStepsUndone();
    const QString profile = m_model->activeProfilePath();
    // All four sources get the new profile, whichever is showing. A standard load requested by
    // onUpdateView has not run yet, since it waits for the event loop, so it finds the new path in
    // place.
    for (BasePatchSetModel* source :
         std::initializer_list<BasePatchSetModel*>{m_standardModel, m_spotModel, m_imageModel, m_customModel})
        source->setTargetColorProfilePath(profile);
    // The empty name withdraws the previous reference; loadReferenceFile sends a name again once a
    // load succeeds.
    emit sgReferenceFileSelected(QString());
}

void DisplayQAReferenceView::onUpdateView(bool canQA)
{
    const QString fileName = m_model->activeProfileFileName();
    m_ui.displayProfileLabel->setText(fileName.isEmpty() ? tr("(No active profile)") : fileName);
    const QString baseName = QFileInfo(fileName).completeBaseName();
    // The options may be null. When present, they take the profile's name without folder or last
    // extension, so "Desk.v2.icc" gives "Desk.v2".
    if (m_model->options())
        m_model->options()->setName(baseName);
    m_ui.displayQAReferenceTitleLabel->setText(baseName);

    // A display that cannot be checked keeps its choices visible but disabled.
    m_ui._standardWidget->setEnabled(canQA);
    m_ui._patchSetTypeWidget->setEnabled(canQA);
    m_ui._referencesComboBox->setEnabled(canQA);

    // With a set other than the standard one selected, nothing is reloaded and that set's patches
    // stay as the reference.
    if (m_model->patchSetType() != 0) {
        m_ui._standardWidget->hide();
        return;
    }
    m_ui._standardWidget->show();
    const QString referenceChart = QString::fromUtf8(DisplayQAReferencePage::referenceChartEntry);
    // This runs again at every display change, so the search keeps the entry from being added
    // twice.
    if (Customization::getInstance()->showsReferenceChartChoice()
        && m_ui._standardComboBox->findText(referenceChart, Qt::MatchExactly) < 0)
        m_ui._standardComboBox->addItem(referenceChart);
    const int standard = m_standardModel->standardPatchSetType();
    // setCurrentIndex does not emit activated, which QComboBox sends for user choices only, so the
    // slot is called by hand to start the load.
    m_ui._standardComboBox->setCurrentIndex(standard);
    on__standardComboBox_activated(standard);
}

void DisplayQAReferenceView::on__patchSetTypeComboBox_currentIndexChanged(int patchSetType)
{
    m_model->setPatchSetType(patchSetType);
    BasePatchSetModel* source = nullptr;
    switch (patchSetType) {
    case 0:
        source = m_standardModel;
        break;
    case 1:
        source = m_spotModel;
        break;
    case 2:
        source = m_imageModel;
        break;
    // The Custom entry is added and selected by onMeasurementDropped after its file has loaded.
    // This case just shows the view, and returns early so that the entry is not removed below.
    case 3:
        m_ui._standardWidget->hide();
        m_ui._stackWidget->setCurrentIndex(3);
        return;
    // An index of -1, as from an empty box, ends up here; source stays null and no patches are
    // handed over.
    default:
        break;
    }
    // The chosen source's current patches become the reference at once, which also clears the
    // measurements in the record.
    if (source)
        onPatchesChanged(source->patchSetName, *source->patches());
    m_ui._standardWidget->setVisible(patchSetType == 0);
    // Leaving the custom set withdraws its entry until the next import. It sits at index 3, behind
    // the others, so removing it after a switch to 1 leaves 1 selected and does not start this
    // slot again.
    const int custom = m_ui._patchSetTypeComboBox->findText(tr("Custom"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (custom >= 0)
        m_ui._patchSetTypeComboBox->removeItem(custom);
    m_ui._stackWidget->setCurrentIndex(patchSetType);
}

void DisplayQAReferenceView::onPatchesChanged(QString patchSetName, Quvx::PatchList_t& patches)
{
    // The model drops the record's measurements along with the old reference, so a measurement
    // step shown as done would no longer be true.
    m_model->setReferencePatches(patchSetName, patches);
    markMeasurementStepsUndone();
}

// Gives the patches of a source M2 measured values copied from their targets, so that sets which
// were never measured can serve as a reference and be saved. The patches are changed in the
// source's own list and then handed on.
void DisplayQAReferenceView::takeOverTargetsAsMeasurements(BasePatchSetModel* source, bool withSpectrum)
{
    Quvx::PatchList_t& patches = *source->patches();
    for (int i = 0; i < patches.size(); ++i) {
        Quvx::Patch& patch = patches[i];
        QVector<QuvColorSpace> spaces{kQuvColorSpace_Lab};
        if (withSpectrum)
            spaces << kQuvColorSpace_Spectral;
        // A missing target colour is skipped. With a spectrum asked for, a patch that has just an
        // L*a*b* target gets an M2 value with L*a*b* alone; a patch with neither gives null and
        // stays unchanged.
        Quvx::MeasuredColorValue* measured = DisplayQAReferenceModel::newM2Value(patch, spaces, [&patch](QuvColorSpace space) {
            Quvx::ColorValue* target = nullptr;
            return patch.targetColor(space, target) ? target : nullptr;
        });
        // setMeasuredColor takes the value over when it succeeds; otherwise it is still ours to
        // delete.
        if (measured && !patch.setMeasuredColor(measured))
            delete measured;
    }
    onPatchesChanged(source->patchSetName, patches);
}

void DisplayQAReferenceView::onSpotPatchesChanged()
{
    // Spot colours carry their target spectrum along where there is one; image patches pass L*a*b*
    // only.
    takeOverTargetsAsMeasurements(m_spotModel, true);
}

void DisplayQAReferenceView::onImagePatchesChanged()
{
    takeOverTargetsAsMeasurements(m_imageModel, false);
}

void DisplayQAReferenceView::on__standardComboBox_activated(int index)
{
    // Kept in a member because the timer calls loadStandardFile without arguments. If a second
    // choice comes before the load, the later index is used.
    m_standardIndex = index;
    m_model->setStandardName(m_ui._standardComboBox->itemText(index));
    waitWhile(eWorkflowStep::DisplayQAReference, eWorkflowStep::ProjectorQAReference);
    // The load blocks this thread, so it is put off by 1 ms to let the event loop show the wait
    // state first.
    QTimer::singleShot(1, this, &DisplayQAReferenceView::loadStandardFile);
}

void DisplayQAReferenceView::loadStandardFile()
{
    bool hasReferences = false;
    const bool loaded = m_standardModel->loadStandardPatchSet(m_standardIndex, &hasReferences);
    // The wait ends here whether or not the load worked. The reference load started at the end of
    // this method begins a wait of its own.
    endWait();
    m_ui._referencesComboBox->clear();
    // Visibility follows the standard, even when the load failed, while the box is filled only
    // after a successful load.
    m_ui._lblReferences->setVisible(hasReferences);
    m_ui._referencesComboBox->setVisible(hasReferences);
    if (!hasReferences || !loaded)
        return;
    const QStringList names = DisplayQAReferencePage::referenceNames(m_standardIndex);
    m_ui._referencesComboBox->addItems(names);
    if (names.isEmpty())
        return;
    // The first reference whose data is installed; the first of all when none is.
    const auto installed = std::find_if(names.cbegin(), names.cend(), &DisplayStandardPatchSetModel::hasReferenceFile);
    // The distance from the start is the box index: if the third name is the first one installed,
    // this gives 2.
    const int first = installed == names.cend() ? 0 : int(installed - names.cbegin());
    m_ui._referencesComboBox->setCurrentIndex(first);
    // Called directly because setting the index does not emit activated. It starts the second
    // timed load, which ends in sgReferenceFileSelected.
    on__referencesComboBox_activated(names.at(first));
}

void DisplayQAReferenceView::on__referencesComboBox_activated(QString fileName)
{
    m_referenceFileName = fileName;
    waitWhile(eWorkflowStep::DisplayQAReference, eWorkflowStep::ProjectorQAReference);
    QTimer::singleShot(1, this, &DisplayQAReferenceView::loadReferenceFile);
}

void DisplayQAReferenceView::loadReferenceFile()
{
    const bool loaded = m_standardModel->loadReferenceFile(m_referenceFileName);
    // Comes before the message below, which would otherwise be shown under a wait cursor.
    endWait();
    if (loaded)
        emit sgReferenceFileSelected(m_referenceFileName);
    else
        DisplayQAReferencePage::warn(Customization::getInstance()->applicationName(), tr("Cannot accept data set."),
                                     false);
}

void DisplayQAReferenceView::onImportButtonPressed(eWorkflowStep workflowStep)
{
    // Requests for other steps or outside the two QA workflows are ignored, so the signal can be
    // shared with other pages.
    if (!DisplayQAReferencePage::isReferenceStep(workflowStep)
        || !DisplayQAReferencePage::inQAWorkflow(WorkflowModel::getWorkflowType()))
        return;
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Select Reference File"), WorkspaceUtilities::displayQAReferenceMeasurementsFolder(),
        tr("Reference Files (*%1)").arg(QString::fromLatin1(DisplayQAReferencePage::extension)));
    // A cancelled dialog gives an empty path. A chosen file takes the same route as a dropped one.
    if (!path.isEmpty())
        onMeasurementDropped(path);
}

void DisplayQAReferenceView::onMeasurementDropped(QString fullfilePath)
{
    const int type = WorkflowModel::getWorkflowType();
    if (!DisplayQAReferencePage::inQAWorkflow(type))
        return;
    const bool display = type == int(eWorkflowType::DisplayQA);
    const eWorkflowStep reference = display ? eWorkflowStep::DisplayQAReference : eWorkflowStep::ProjectorQAReference;
    const eWorkflowStep measurement =
        display ? eWorkflowStep::DisplayQAMeasurement : eWorkflowStep::ProjectorQAMeasurement;
    emit sgAnimateUpdate(reference);
    emit sgAnimateUpdate(measurement);

    QString folder = WorkspaceUtilities::displayQAReferenceMeasurementsFolder();
    // The copy feeds the asset view. If it fails, the import goes on, since the load below reads
    // the path it was given.
    if (WorkspaceUtilities::copyFileToAssets(folder, fullfilePath))
        emit sgRebuildAssetView(static_cast<eWorkflowType>(type));
    // A file that cannot be loaded stops here, before the Custom entry is selected or a step
    // changes its state.
    if (!m_customView->loadFile(fullfilePath))
        return;

    QComboBox* types = m_ui._patchSetTypeComboBox;
    // Three entries mean that Custom is not there yet. A second import while it is still selected
    // finds four and adds nothing.
    if (types->count() == 3)
        types->addItem(tr("Custom"));
    // Moving to Custom runs the type slot, which brings up the custom view. If it was already
    // current, the index does not change and the slot stays quiet.
    types->setCurrentIndex(types->findText(tr("Custom"), Qt::MatchExactly | Qt::MatchCaseSensitive));

    // The loaded file completes the reference step, while the display has still to be measured
    // against it.
    emit sgWorkflowStepSetGreen(reference, true);
    emit sgWorkflowStepSetGreen(measurement, false);
    emit sgReferenceFileSelected(QFileInfo(fullfilePath).fileName());
}

void DisplayQAReferenceView::onSaveButtonPressed(eWorkflowStep workflowStep)
{
    if (!DisplayQAReferencePage::isReferenceStep(workflowStep))
        return;
    const QString extension = QString::fromLatin1(DisplayQAReferencePage::extension);
    // Folder, set name and extension are simply joined, so a set named "Brand" is proposed as
    // "Brand.mxf" in the reference folder.
    const QString proposed =
        WorkspaceUtilities::displayQAReferenceMeasurementsFolder() + m_model->patchSetName() + extension;
    const QString path = SaveFileDialog::getSaveFileName(this, tr("Save Reference File"), proposed,
                                                      tr("Reference files (*%1)").arg(extension));
    // baseName stops at the first dot, so a bare ".mxf" has an empty one and is treated like a
    // cancelled dialog.
    if (path.isEmpty() || QFileInfo(path).baseName().isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = m_model->saveReference(path);
    // Restored before the result is looked at, so a failure message appears with the normal
    // cursor.
    QApplication::restoreOverrideCursor();
    if (saved)
        emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
    else
        DisplayQAReferencePage::warn(tr("Error"), tr("Unable to save the reference data."), true);
}

void DisplayQAReferenceView::onWorkflowChanged(eWorkflowType workflow)
{
    Q_UNUSED(workflow)
    markMeasurementStepsUndone();
    m_imageModel->clearPatches(true);
    m_spotModel->clearPatches(true);
    // The standard model is reset before the type box goes back to 0, because a change of type
    // hands over that model's patches at once and would otherwise pass on the old ones.
    m_standardModel->reset();
    m_ui._patchSetTypeComboBox->setCurrentIndex(0);
    const int standard = m_standardModel->standardPatchSetType();
    m_ui._standardComboBox->setCurrentIndex(standard);
    // Started by hand, since setting the index does not emit activated. The reload also covers the
    // case where the type was already 0 and its slot did not run.
    on__standardComboBox_activated(standard);
    emit sgReferenceFileSelected(QString());
}

void DisplayQAReferenceView::onReferencePatchesUpdated()
{
    // The info text is just the number of reference patches, renewed whenever the model takes a
    // new list.
    emit sgUpdateMetaInfo(QStringLiteral("%1").arg(m_model->referencePatches().size()));
}

void DisplayQAReferenceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can get several show events, for example when its window is restored, so this may
    // run again; showing a selector that is already visible changes nothing.
    if (m_model->referencePatches().isEmpty())
        m_ui.multipleDisplayWidget->show();
}
