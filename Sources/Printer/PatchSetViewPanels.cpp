// The printer patch-set page's colour panels: spot colours and picture
// colours of the optimisation workflow, and the extra-ink editor of CMYK+N
// charts.
#include "PatchSetView.h"

#include "ArdleStyleSliderWidget.h"
#include "ColorChartView.h"
#include "Customization.h"
#include "FileUtilities.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "PatchSetModel.h"
#include "PatchSetScene.h"
#include "PatchVec.h"
#include "QuartzelSDKWrapper.h"
#include "QuvGlossyButton.h"
#include "QuvShrinkWidget.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "Utilities.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QFileDialog>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>

#include <memory>

namespace PatchSetViewPanelsDetail {

int workflowType()
{
    return WorkflowModel::getWorkflowType();
}

QString folderOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalPath();
}

}

// Spot colours.

void PatchSetView::on__loadSpotBtn_clicked(bool)
{
    // The default folder is used only while no folder is remembered from an earlier choice.
    if (spotFolder.isEmpty())
        spotFolder = WorkspaceUtilities::spotColorsFolder();
    const QString path = QFileDialog::getOpenFileName(this, tr("Select a CxF File"), spotFolder, tr("CxF Library (*.cxf )"));
    // Cancelling gives an empty path, which empties the remembered folder too, so the next click
    // starts from the default folder again. loadSpotFile ignores the empty path.
    spotFolder = PatchSetViewPanelsDetail::folderOf(path);
    loadSpotFile(path);
}

void PatchSetView::loadSpotFile(const QString& path)
{
    if (path.isEmpty())
        return;
    bool loaded = false;
    {
        // The block destroys the cursor object before the error box opens, so the box does not
        // appear under a wait cursor.
        OverrideCursor cursor(Qt::WaitCursor);
        loaded = model->loadSpotColorFile(path, true);
    }
    if (!loaded) {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"),
                                 tr("Unable to extract color(s) from file %1").arg(QFileInfo(path).fileName()));
        return;
    }
    // The patches are drawn from the model, so this must follow the load. Only then does the stack
    // switch from the hint to the display page.
    drawPatches(_spotPatchView, QStringLiteral("Spot"));
    _spotStackWidget->setCurrentIndex(spotDisplayPage);
    onUpdateView();
}

void PatchSetView::on__spotDropAreaWidget_filesDropped(QStringList& flist)
{
    // Only the first of several dropped files is loaded.
    if (!flist.isEmpty())
        loadSpotFile(flist.first());
}

void PatchSetView::on__spotDropAreaWidget_colorsDropped(QuvColorVec_t& clist)
{
    // A disabled panel takes no colours. on_cbSourceProfiles_activated disables it when no profile
    // is chosen outside the QA workflow.
    if (!_additionalPatchesWidget->isEnabled())
        return;
    // The vector is a new container, but it holds pointers to the dropped colours, not copies of
    // them.
    model->addSpotColorRefs(QVector<_QuvColor*>(clist.begin(), clist.end()));
    drawPatches(_spotPatchView, QStringLiteral("Spot"));
    _spotStackWidget->setCurrentIndex(spotDisplayPage);
    onUpdateView();
}

void PatchSetView::on__removeSpotBtn_clicked(bool)
{
    // Redrawing after the removal clears the old patches from the view before the hint page
    // returns.
    model->removeSpotColors();
    drawPatches(_spotPatchView, QStringLiteral("Spot"));
    _spotStackWidget->setCurrentIndex(spotHintPage);
}

void PatchSetView::onUpdateSpotColorView()
{
    drawPatches(_spotPatchView, QStringLiteral("Spot"));
    _spotStackWidget->setCurrentIndex(spotDisplayPage);
    onUpdateView();
}

void PatchSetView::on__spotColorSlider_dataChanged(float spotColorValue)
{
    OverrideCursor cursor(Qt::WaitCursor);
    // The cast cuts the fraction, so a slider value of 12.9 asks for 12 patches.
    model->setColorCorrectionPatchCount(int(spotColorValue));
}

void PatchSetView::addDroppedSpotColors(QuvColorVec_t& colors)
{
    if (!_additionalPatchesWidget->isEnabled())
        return;
    Quvx::PatchList_t patches;
    // The vector works on the list it is given, which is why patches can be passed to the model
    // once both steps have succeeded.
    Quvx::PatchVec vec(patches);
    // The conversion needs the targets, so it runs only if adding them worked. If either step
    // fails, the list is discarded and the model keeps the spot colours it had.
    if (vec.quvAddTargets(colors.data(), colors.size()) && vec.updateTargetsWithProfile(model->optimizeProfile())) {
        model->setSpotColors(patches);
        return;
    }
    Logger::mainLog()->error(
        LOG_LOCATION,
        QStringLiteral("Failed to convert spectral color to lab or lab to profile color space with profile : [%1]")
            .arg(model->optimizeProfile()));
    QMessageBox::critical(this, Customization::getInstance()->applicationName(),
                          tr("Error converting spot colors to RGB using the current profile."));
}

// The picture.

void PatchSetView::on__loadImgBtn_clicked(bool)
{
    if (imageFolder.isEmpty())
        imageFolder = FileUtilities::instance()->picturesFolder();
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Image"), imageFolder,
                                                      tr("Image Files (*.jpg *.jpeg *.tif *.TIFF *.png)"));
    // As with the spot colours, a cancelled dialog empties the remembered folder and the next one
    // opens in the pictures folder.
    imageFolder = PatchSetViewPanelsDetail::folderOf(path);
    loadImageFile(path);
}

void PatchSetView::loadImageFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QStringList supported = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
                                   QStringLiteral("tiff"), QStringLiteral("png")};
    // Lower-casing lets "Scan.TIFF" match the entry "tiff". The same list also builds the error
    // text, so the two cannot disagree.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!supported.contains(suffix)) {
        QMessageBox::critical(this, Customization::getInstance()->applicationName(),
                              tr("Image file format '%1' not supported. Supported extensions are (%2).")
                                  .arg(suffix, supported.join(QStringLiteral(", "))));
        return;
    }
    bool extracted = false;
    {
        OverrideCursor cursor(Qt::WaitCursor);
        // The slider's present value sets how many colours are asked for, so a new picture follows
        // the amount already chosen.
        extracted = model->loadImageColors(path, int(_imagesSlider->data()), true);
    }
    if (!extracted)
        QMessageBox::information(QApplication::activeWindow(), tr("Error"),
                                 tr("Unable to extract color from image %1").arg(QFileInfo(path).fileName()));
    drawImagePatches();
    // Clearing the scene deletes the previous picture's item; without it pictures would pile up on
    // top of each other.
    imageScene->clear();
    const QPixmap picture(path);
    imageRect = picture.rect();
    _imgImageView->setBackgroundBrush(QBrush(Qt::transparent));
    _imgPatchView->setBackgroundBrush(QBrush(Qt::transparent));
    imageScene->addPixmap(picture);
    // The rectangle is set explicitly because a scene that works out its own only grows, and a
    // small picture after a large one would keep the large area.
    imageScene->setSceneRect(imageRect.x(), imageRect.y(), imageRect.width(), imageRect.height());
    _imgFilenameLbl->setText(QFileInfo(path).fileName());
    _imgStackWidget->setCurrentIndex(imageDisplayPage);
    _imgFilenameLbl->show();
    _imgImageView->show();
    onUpdateView();
}

// The scene needs its model and owner before it draws. Its rectangle is then fitted to the new
// items, since the number of patches may have shrunk.
void PatchSetView::drawImagePatches()
{
    patchSetScene->model = model;
    patchSetScene->owner = this;
    patchSetScene->drawPatchesByColumn(QStringLiteral("Image"), 2);
    patchSetScene->setSceneRect(patchSetScene->itemsBoundingRect());
}

void PatchSetView::on__imgDropAreaWidget_filesDropped(QStringList& flist)
{
    if (!flist.isEmpty())
        loadImageFile(flist.first());
}

void PatchSetView::on__removeImgBtn_clicked(bool)
{
    model->removeImage();
    drawPatches(_imgPatchView, QStringLiteral("Image"));
    _imgStackWidget->setCurrentIndex(imageHintPage);
}

void PatchSetView::on__imagesSlider_dataChanged(float data)
{
    {
        OverrideCursor cursor(Qt::WaitCursor);
        model->setImageColorCount(int(data));
    }
    drawImagePatches();
    // A new colour count changes the extent of the patches, so the view is fitted again after they
    // are redrawn.
    _imgPatchView->fitInView(patchSetScene->itemsBoundingRect(), Qt::KeepAspectRatio);
}

// The extra inks.

void PatchSetView::setupInkButtons(const QList<PlusNColor>& inks)
{
    for (QuvGlossyButton* button : {_8Button, _7Button, _6Button, _5Button})
        button->hide();
    if (PatchSetViewPanelsDetail::workflowType() == int(eWorkflowType::PrinterProfileLinearization))
        return;
    const int colorSpace = WorkflowModel::getColorSpace();
    // The labels follow the colour space: 0 shows R, G and B, and anything above it shows C, M, Y
    // and K.
    lblR->setVisible(colorSpace == 0);
    lblG->setVisible(colorSpace == 0);
    lblB->setVisible(colorSpace == 0);
    for (QLabel* label : {static_cast<QLabel*>(lblC), static_cast<QLabel*>(lblM), static_cast<QLabel*>(lblY),
                          static_cast<QLabel*>(lblK)})
        label->setVisible(colorSpace > 0);
    if (inks.isEmpty() || colorSpace < 2)
        return;
    // At most four inks have a button. Positions count from 0 and ink numbers from 1: with six
    // inks the loop runs from position 3 down to 0 and shows inks 4 to 1.
    for (int position = qMin(inks.size(), 4) - 1; position >= 0; --position)
        showInkButton(position + 1, inks.at(position));
    Utilities::getInstance()->processDeviceEvents();
}

void PatchSetView::onInkButtonClicked(int ink)
{
    _plusNColorWidget->setBackgroundPicture(QStringLiteral(":/%1.png").arg(ink));
    // A second click on the ink already being edited must not select it again, as selectInk would
    // first apply the unfinished edit.
    if (currentInk == ink)
        return;
    // The numbers 1 to 4 passed by the click handlers are ink numbers, not the 5 to 8 in the
    // button names.
    selectInk(ink, true);
    inkButton(ink)->setEnabled(true);
}

void PatchSetView::on__5Button_clicked()
{
    onInkButtonClicked(1);
}

void PatchSetView::on__6Button_clicked()
{
    onInkButtonClicked(2);
}

void PatchSetView::on__7Button_clicked()
{
    onInkButtonClicked(3);
}

void PatchSetView::on__8Button_clicked()
{
    onInkButtonClicked(4);
}

void PatchSetView::selectInk(int ink, bool applyFirst)
{
    const int type = PatchSetViewPanelsDetail::workflowType();
    // Only the Pro and OBC workflows edit inks; for the others the selection is dropped, with 0
    // meaning that no ink is selected.
    if (type != int(eWorkflowType::PrinterProfilePro) && type != int(eWorkflowType::PrinterProfileOBC)) {
        currentInk = 0;
        return;
    }
    // The edit in progress is applied before currentInk changes, because on__applyButton_clicked
    // reads currentInk to know which ink to store. It also sets currentInk to 0 and hides the box,
    // so the new selection has to come after it.
    if (currentInk != 0 && applyFirst)
        on__applyButton_clicked();
    currentInk = ink;
    PlusNColor color = model->plusNColor(ink);
    color.setChannel(ink);
    showInkInBox(color, model->isDefaultPlusNColor(ink));
}

void PatchSetView::on__applyButton_clicked()
{
    OverrideCursor cursor(Qt::WaitCursor);
    // The stored ink is the starting point, and the values from the box are then laid over it.
    PlusNColor ink = model->plusNColor(currentInk);
    ink.setChannel(currentInk);
    takeInkFromBox(ink);
    applyInkColor(ink);
    _plusNColorWidget->hide();
    currentInk = 0;
}

void PatchSetView::applyInkColor(PlusNColor& ink)
{
    // The button is painted first, and if that fails the model keeps its old ink.
    if (!paintInkButton(ink, LOG_LOCATION))
        return;
    // The ink has to be stored before the refresh, which works out the display colours from the
    // model.
    model->setPlusNColor(ink.channel(), ink);
    model->refreshDisplayColors(true);
}

void PatchSetView::on__cancelButton_clicked()
{
    // Nothing from the box is written to the model here, so the ink keeps its stored values.
    currentInk = 0;
    _plusNColorWidget->hide();
    for (QuvGlossyButton* button : {_5Button, _6Button, _7Button, _8Button})
        button->setEnabled(true);
}

void PatchSetView::on__LSlider_dataChanged(float)
{
    inkTuned();
}

void PatchSetView::on__ASlider_dataChanged(float)
{
    // The handlers ignore the slider's value, so 0 serves as a filler and all three sliders end in
    // inkTuned.
    on__LSlider_dataChanged(0);
}

void PatchSetView::on__BSlider_dataChanged(float)
{
    on__LSlider_dataChanged(0);
}

// The same drop area serves two purposes: spot colours for optimisation and an extra ink's colour
// for Pro. Other types ignore the drop.
void PatchSetView::on_dropAreaWidget_colorsDropped(QuvColorVec_t& clist)
{
    const int type = PatchSetViewPanelsDetail::workflowType();
    if (type == int(eWorkflowType::PrinterProfileOptimization))
        addDroppedSpotColors(clist);
    else if (type == int(eWorkflowType::PrinterProfilePro))
        takeDroppedInkColor(clist);
}

void PatchSetView::takeDroppedInkColor(QuvColorVec_t& colors)
{
    if (colors.empty())
        return;
    // Only the first dropped colour counts, as the box edits a single ink. The factory may return
    // null, which is logged and ends the drop.
    std::unique_ptr<Quvx::ColorValue> value(Quvx::ColorValue::colorValueFactory(colors.front()));
    if (!value) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to convert the dropped colors to standard measurements."));
        return;
    }
    Quvx::SpectralColorValue* spectrum = nullptr;
    Quvx::LabColorValue lab;
    // The colour passes through a spectrum to L*a*b* for D50 and the 2 degree observer. The
    // sliders are not touched unless both conversions succeed.
    if (!value->toSpectral(spectrum) || !spectrum->convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to convert the dropped spectrals to labs"));
        return;
    }
    _LSlider->setData(float(lab.L()));
    _ASlider->setData(float(lab.a()));
    _BSlider->setData(float(lab.b()));
    updateInkSwatch();
    // Selecting the whole name and giving it the focus lets the user type a new one straight over
    // it.
    _plusNColorNameLineEdit->selectAll();
    _plusNColorNameLineEdit->setFocus(Qt::OtherFocusReason);
    dropBoxLabel->hide();
    dropIconLabel->hide();
}
