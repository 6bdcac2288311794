/*
 * Collects spot colours from dropped colours or a CxF file in a chart record and shows them on a
 * page. The view's slots pass input to the model, which converts it through the wrapper with the
 * target profile, adds it to the chart and emits sgPatchesChanged. The view answers that signal by
 * redrawing and then sends its own sgViewPatchesChanged with the name and the list. Both sides
 * work on one list, the chart's spot patches. The target profile path is read while loading, so it
 * has to be set before a load.
 */
#include "SpotColorPatchSetModel.h"

#include "ColorChartView.h"
#include "CxfWrapper.h"
#include "DropAreaWidget.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

SpotColorPatchSetModel::SpotColorPatchSetModel(CxfWrapper* cxfWrapper)
    : m_chartInfo(new TestChartInfo)
    , m_cxfWrapper(cxfWrapper)
{
    m_chartInfo->reset();
}

SpotColorPatchSetModel::~SpotColorPatchSetModel()
{
    delete m_chartInfo;
}

CxfWrapper* SpotColorPatchSetModel::wrapper() const
{
    // Looked up on each call, so a model built with a null wrapper follows the shared instance.
    return m_cxfWrapper ? m_cxfWrapper : CxfWrapper::getInstance();
}

void SpotColorPatchSetModel::setTargetColorProfilePath(const QString& path)
{
    // The path goes to the base class and to the chart record, so that both name the same profile.
    BasePatchSetModel::setTargetColorProfilePath(path);
    m_chartInfo->setOptimizeProfile(path);
}

Quvx::PatchList_t* SpotColorPatchSetModel::patches()
{
    // This is the chart's own list, not a copy: a change made through the pointer changes the
    // chart, and the pointer must not outlive the model.
    return &m_chartInfo->spotPatchesRef();
}

void SpotColorPatchSetModel::setPatches(Quvx::PatchList_t& patches, const QString& name)
{
    // The chart comes first because patches() reads from it; whatever runs after this line already
    // finds the new list there.
    m_chartInfo->setSpotColors(patches);
    BasePatchSetModel::setPatches(patches, name);
}

void SpotColorPatchSetModel::clearPatches(bool notify)
{
    m_chartInfo->clearSpotColors();
    BasePatchSetModel::clearPatches(notify);
}

bool SpotColorPatchSetModel::loadFromColors(QuvColorVec_t& colors)
{
    // Converting into a local list leaves the chart's patches untouched when the conversion fails;
    // only the set's name is cleared then.
    Quvx::PatchList_t converted;
    if (!wrapper()->colorsToDeviceFromQuvColorRef(colors.data(), static_cast<int>(colors.size()),
                                                  m_targetColorProfilePath, converted)) {
        patchSetName.clear();
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error loading spot patches"));
        return false;
    }
    m_chartInfo->addSpotColors(converted);
    patchSetName = BasePatchSetModel::tr("Spot Colors");
    // Name and condition are set before the signal, since the view reads patchSetName while
    // handling it.
    selectDisplayQACondition(ILLUMINATION_M2);
    emit sgPatchesChanged();
    return true;
}

bool SpotColorPatchSetModel::loadFromFile(const QString& path)
{
    Quvx::PatchList_t read;
    if (!wrapper()->readMeasurementsFromFile(m_targetColorProfilePath, path, read)) {
        patchSetName.clear();
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error loading patch file : %1").arg(path));
        return false;
    }
    m_chartInfo->addSpotColors(read);
    // The first patch with a spectral target decides for the whole file. If patches 1 and 2 have
    // no spectrum and patch 3 has one, patch 3 sets the standard and the rest are not looked at.
    // Without any spectrum the standard stays unknown.
    int standard = CALIBRATION_STANDARD_UNKNOWN;
    // The data's standard is the one their spectra carry.
    for (const Quvx::Patch& patch : read) {
        Quvx::ColorValue* value = nullptr;
        Quvx::SpectralColorValue* spectrum = nullptr;
        if (patch.targetColor(kQuvColorSpace_Spectral, value) && value->toSpectral(spectrum)) {
            standard = spectrum->calibrationStandard();
            break;
        }
    }
    m_chartInfo->setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(standard),
                                           static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
    // Only the last suffix is dropped: "brand.v2.cxf" gives the name "brand.v2".
    patchSetName = QFileInfo(path).completeBaseName();
    selectDisplayQACondition(ILLUMINATION_M2);
    emit sgPatchesChanged();
    return true;
}

void Ui::SpotColorPatchSetForm::setupUi(QWidget* host)
{
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("SpotColorPatchSetForm"));
    host->resize(459, 639);
    verticalLayout = new QVBoxLayout(host);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    buildSpotPage(host, verticalLayout);
    _spotPatchView->setAcceptDrops(false);
    retranslateUi(host);
    _spotStackWidget->setCurrentIndex(1);
    // Has to come last, because it connects slots by the object names of children that exist at
    // this moment.
    QMetaObject::connectSlotsByName(host);
}

void Ui::SpotColorPatchSetForm::retranslateUi(QWidget* host)
{
    host->setWindowTitle(QCoreApplication::translate("SpotColorPatchSetForm", "Form"));
    retranslateSpotPage("SpotColorPatchSetForm");
}

SpotColorPatchSetView::SpotColorPatchSetView(BasePatchSetModel* model, QWidget* parent)
    : BasePatchSetView(parent)
    , model(static_cast<SpotColorPatchSetModel*>(model))
{
    setupUi(this);
    patchScene = new QGraphicsScene(this);
    setupGraphicsView(patchScene, _spotPatchView);
    // Replaces the index 1 left by setupUi, so an empty page opens with the hint.
    _spotStackWidget->setCurrentIndex(hintPage);
    connect(this->model, &BasePatchSetModel::sgPatchesChanged, this, &SpotColorPatchSetView::onUpdateView);
}

Quvx::PatchList_t* SpotColorPatchSetView::patches()
{
    return model->patches();
}

void SpotColorPatchSetView::on__spotDropAreaWidget_filesDropped(QStringList& flist)
{
    if (!flist.isEmpty())
        loadSpotFile(flist.first());
}

void SpotColorPatchSetView::on__spotDropAreaWidget_colorsDropped(QuvColorVec_t& clist)
{
    if (!model->loadFromColors(clist))
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to extract color(s)"));
}

void SpotColorPatchSetView::loadSpotFile(const QString& path)
{
    if (path.isEmpty())
        return;
    bool loaded = false;
    {
        // The inner block ends the cursor object's life before a message box can open below.
        OverrideCursor wait(Qt::WaitCursor);
        loaded = model->loadFromFile(path);
    }
    if (!loaded)
        QMessageBox::information(QApplication::activeWindow(), tr("Error"),
                                 tr("Unable to extract color(s) from file %1").arg(QFileInfo(path).fileName()));
}

void SpotColorPatchSetView::on__loadSpotBtn_clicked(bool)
{
    if (lastCxfFolder.isEmpty())
        lastCxfFolder = WorkspaceUtilities::spotColorsFolder();
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Select a CxF File"), lastCxfFolder, tr("CxF Library (*.cxf )"));
    // A cancelled dialog gives an empty path, which resets the remembered folder; the next click
    // then starts from the spot colours folder again.
    lastCxfFolder = path.isEmpty() ? QString() : QFileInfo(path).dir().canonicalPath();
    loadSpotFile(path);
}

void SpotColorPatchSetView::on__removeSpotBtn_clicked(bool)
{
    model->clearPatches(true);
}

void SpotColorPatchSetView::resizeView()
{
    // The scale is worked out from the view's current size, so this has to run again when the page
    // is shown or its patches change.
    _spotPatchView->fitInView(QRectF(0, 0, 10000, 10000), Qt::KeepAspectRatio);
}

void SpotColorPatchSetView::onUpdateView()
{
    drawPatches(_spotPatchView);
    if (model->patches()->isEmpty()) {
        _spotStackWidget->setCurrentIndex(hintPage);
    } else {
        _spotStackWidget->setCurrentIndex(displayPage);
        resizeView();
    }
    notifyViewPatchesChanged();
}

void SpotColorPatchSetView::showEvent(QShowEvent* event)
{
    BasePatchSetView::showEvent(event);
    _removeSpotBtn->setEnabled(!model->patches()->isEmpty());
    resizeView();
}

void SpotColorPatchSetView::notifyViewPatchesChanged()
{
    _removeSpotBtn->setEnabled(!model->patches()->isEmpty());
    emit sgViewPatchesChanged(model->patchSetName, *model->patches());
}
