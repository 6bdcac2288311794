/*
 * Shows the model's patch list as a table and writes edits back to it. A table row has the index
 * of its patch in the list, column 0 holds a colour swatch and column n holds channel n - 1. A
 * change of colour space sets the workflow, clears the chart's patches and rebuilds the headers;
 * the model's update signal rebuilds and refills the table. Code that writes cells has to silence
 * the table's signals first, or onCellChanged would take the writes for user input. An extra ink
 * is edited in a separate box, and currentInk is 0 while none is selected.
 */
#include "PatchSetEditorView.h"

#include "ArdleStyleSliderWidget.h"
#include "CmykColorValue.h"
#include "Customization.h"
#include "EightColorValue.h"
#include "FiveColorValue.h"
#include "LabColorValue.h"
#include "LockLabel.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "PatchSetEditorModel.h"
#include "PrintingOptionNames.h"
#include "ProfileFileKinds.h"
#include "QuartzelSDKWrapper.h"
#include "QuvGlossyButton.h"
#include "QuvShrinkWidget.h"
#include "RgbColorValue.h"
#include "SaveFileDialog.h"
#include "SevenColorValue.h"
#include "SixColorValue.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidget>

#include <memory>

namespace PatchSetEditorViewDetail {

// The index is the colour space number: 0 is RGB, 1 is CMYK, and 2 to 5 are CMYK with one to four
// extra inks. The tests on 0, 1 and the range 2 to 5 further down rest on the same numbering.
const char* const ColorSpacePictures[] = {
    ":/miroskin/LandingPage/Colorspace-RGB-93x10.png",     ":/miroskin/LandingPage/Colorspace-CMYK-93x10.png",
    ":/miroskin/LandingPage/Colorspace-CMYK1-93x10.png",   ":/miroskin/LandingPage/Colorspace-CMYK12-93x10.png",
    ":/miroskin/LandingPage/Colorspace-CMYK123-93x10.png", ":/miroskin/LandingPage/Colorspace-CMYK1234-93x10.png"};

int colorSpace()
{
    return WorkflowModel::getColorSpace();
}

int channelCount()
{
    return channelCountOfChartColorSpace(colorSpace());
}

// A new patch's device value of the colour space: white paper.
Quvx::ColorValue* newDeviceValue(int channels)
{
    // The caller owns the result. RGB white is 255 in its three channels, while bare paper in an
    // ink space is 0 in every channel.
    switch (channels) {
    case 3:
        return new Quvx::RgbColorValue(255, 255, 255);
    case 4:
        return new Quvx::CmykColorValue(QVector<double>(4, 0.0));
    case 5:
        return new Quvx::FiveColorValue(QVector<double>(5, 0.0));
    case 6:
        return new Quvx::SixColorValue(QVector<double>(6, 0.0));
    case 7:
        return new Quvx::SevenColorValue(QVector<double>(7, 0.0));
    case 8:
        return new Quvx::EightColorValue(QVector<double>(8, 0.0));
    // The null result makes on__btnAddPatch_clicked return before it touches the list or the
    // table.
    default:
        return nullptr;
    }
}

QString applicationName()
{
    return Customization::getInstance()->applicationName();
}

}

PatchSetEditorView::PatchSetEditorView(PatchSetEditorModel* model, QWidget* parent)
    : QWidget(parent)
    , model(model)
{
    setupUi(this);
    tableWidget->setTabKeyNavigation(true);
    initInkControls();
    // The number in this signal arrives as a combo index; the slot then finds the colour space by
    // the text of that entry.
    connect(model, &PatchSetEditorModel::sgColorSpaceChanged, this, &PatchSetEditorView::on_cbColorSpace_activated);
    connect(model, &PatchSetEditorModel::sgUpdateView, this, &PatchSetEditorView::onUpdateView);
    connectTable();
    rebuildTable(true);
    fillColorSpaceCombo();
}

PatchSetEditorView::~PatchSetEditorView() = default;

QList<Quvx::Patch>& PatchSetEditorView::patchList()
{
    // This refers into the model's chart, so changes made through it need no copying back. Fetch
    // it again after storePatchList, which sets the chart's patches anew.
    return model->chart().patchesRef();
}

void PatchSetEditorView::connectTable()
{
    // Calls of connectTable and disconnectTable have to alternate: connecting twice in a row would
    // make Qt run both slots twice for one signal.
    connect(tableWidget, &QTableWidget::cellChanged, this, &PatchSetEditorView::onCellChanged);
    connect(tableWidget, &QTableWidget::currentCellChanged, this, &PatchSetEditorView::onCurrentCellChanged);
}

void PatchSetEditorView::disconnectTable()
{
    disconnect(tableWidget, &QTableWidget::cellChanged, this, &PatchSetEditorView::onCellChanged);
    disconnect(tableWidget, &QTableWidget::currentCellChanged, this, &PatchSetEditorView::onCurrentCellChanged);
}

void PatchSetEditorView::fillColorSpaceCombo()
{
    cbColorSpace->clear();
    const OptionNameTable names = printerTypeNames();
    // The item data true is the mark that on_cbColorSpace_activated looks for; it ignores an entry
    // without it.
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        cbColorSpace->addItem(it.value(), true);
}

// The edited list becomes the chart's generated patches; a loaded set's
// picture and spot categories are part of that list already and would
// otherwise come back twice.
void PatchSetEditorView::storePatchList()
{
    TestChartInfo& chart = model->chart();
    // This has to be a copy. The clear calls below change the chart that patchesRef refers into,
    // and the full list is still needed for setPatches.
    const Quvx::PatchList_t patches = chart.patchesRef();
    if (chart.imagePatchCount() > 0)
        chart.clearImagePatches();
    if (chart.spotPatchCount() > 0)
        chart.clearSpotColors();
    chart.setPatches(patches, QStringLiteral("Core"));
}

void PatchSetEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The workflow decides the colour space and the combo follows it. The call below also clears
    // the chart's patches, so the save button's state at the end is taken from the list as it is
    // after that.
    const int space = PatchSetEditorViewDetail::colorSpace();
    onColorSpaceChanged(space);
    // findText returns -1 for a name that is not in the combo, and the combo then keeps its entry.
    const int entry = cbColorSpace->findText(printerTypeNames().value(space), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        cbColorSpace->setCurrentIndex(entry);
    rebuildTable(true);
    emit sgEnableSaveButton(!patchList().isEmpty());
}

void PatchSetEditorView::on_cbColorSpace_activated(int index)
{
    // The call may come from the model's signal, when the combo has not moved yet. setCurrentIndex
    // does not emit activated, so the slot does not trigger itself.
    cbColorSpace->setCurrentIndex(index);
    // An index outside the combo gives an invalid QVariant, which differs from true, so it ends
    // here as well.
    if (cbColorSpace->itemData(index) != QVariant(true))
        return;
    const OptionNameTable names = printerTypeNames();
    // The entry texts come from the same name table, so the reverse lookup finds the number; an
    // unknown text would give 0, which is RGB.
    const int space = names.key(cbColorSpace->itemText(index), 0);
    onColorSpaceChanged(space);
}

void PatchSetEditorView::setColorSpacePixmap(int space)
{
    if (space >= 0 && space <= 5)
        lblColorSpacePixmap->setPixmap(QPixmap(QString::fromLatin1(PatchSetEditorViewDetail::ColorSpacePictures[space])));
}

void PatchSetEditorView::onColorSpaceChanged(TestChartColorSpace space)
{
    // The workflow has to be set first, because rebuildTable reads the colour space and the
    // channel count back from WorkflowModel.
    WorkflowModel::setWorkflowType(eWorkflowType::PatchSetEditor, space);
    setColorSpacePixmap(space);
    _plusNColorWidget->setVisible(space >= 2 && space <= 5);
    const QList<QLabel*> rgb = {lblR, lblG, lblB};
    const QList<LockLabel*> cmyk = {lblC, lblM, lblY, lblK};
    if (space >= 2) {
        _plusNColorWidget->setBackgroundPicture(QStringLiteral(":/1.png"));
        _plusNColorWidget->setPaintsBackgroundPicture(true);
        // With extra inks the four CMYK labels are shown locked beside the ink buttons; plain CMYK
        // shows them unlocked.
        for (LockLabel* label : cmyk) {
            label->setLocked(true);
            label->show();
        }
        for (QLabel* label : rgb)
            label->hide();
    } else {
        _plusNColorWidget->setPaintsBackgroundPicture(false);
        for (LockLabel* label : cmyk)
            label->setLocked(false);
        // A negative number stands for no usable colour space: the labels, the chart and the table
        // stay as they are.
        if (space < 0)
            return;
        for (QLabel* label : rgb)
            label->setVisible(space == 0);
        for (LockLabel* label : cmyk)
            label->setVisible(space == 1);
    }
    // Old patches hold values of the former space and would not fit the new columns; an RGB patch
    // has three values where CMYK needs four.
    model->chart().clearPatches();
    rebuildTable(true);
    emit sgRebuildAssetView(eWorkflowType::PatchSetEditor);
}

void PatchSetEditorView::rebuildTable(bool reset)
{
    // Without reset, the chart's colour space and the ink buttons are updated and the table keeps
    // its contents. With reset the table ends up with headers and no rows, and fillTable has to
    // follow if the list has patches.
    const int space = PatchSetEditorViewDetail::colorSpace();
    const int channels = PatchSetEditorViewDetail::channelCount();
    model->chart().colorSpace = space;
    _colorSpaceIndicatorWidget->setVisible(space >= 2 && space <= 5);
    QStringList headers = {QStringLiteral(" ")};
    if (space == 0)
        headers << tr("Red") << tr("Green") << tr("Blue");
    else if (space >= 1)
        headers << tr("Cyan") << tr("Magenta") << tr("Yellow") << tr("Black");
    QList<PlusNColor> inks;
    // Space 3 gives inks 1 and 2, so the headers are the blank one, four for CMYK and two ink
    // names, seven in total. For spaces 0 and 1 the loop does not run.
    for (int ink = 1; ink <= space - 1 && ink <= 4; ++ink) {
        inks << model->plusNColor(ink);
        headers << inks.last().name();
    }
    if (space >= 2 && space <= 5) {
        showExtraInkButtons(inks);
        // An open ink box goes back to the first ink. Passing false drops the values in the box
        // instead of storing them.
        if (_plusNColorWidget->isVisible()) {
            selectExtraInk(1, false);
            _5Button->setEnabled(true);
        }
    }
    if (!reset)
        return;
    // clear also removes the header labels, and setHorizontalHeaderLabels needs the new column
    // count, so the labels are set after both.
    tableWidget->clear();
    tableWidget->setRowCount(0);
    tableWidget->setColumnCount(channels + 1);
    tableWidget->setColumnWidth(0, 30);
    // Sorting would break the rule that a row number is also an index into the patch list.
    tableWidget->setSortingEnabled(false);
    tableWidget->setHorizontalHeaderLabels(headers);
    tableWidget->horizontalHeader()->setStretchLastSection(true);
    tableWidget->setShowGrid(true);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    updateMoveButtons(0);
}

void PatchSetEditorView::onUpdateView()
{
    OverrideCursor cursor(Qt::WaitCursor);
    rebuildTable(true);
    fillTable();
}

void PatchSetEditorView::fillTable()
{
    // setItem emits cellChanged. With the slots connected, each filled cell would be parsed as an
    // edit and storePatchList would replace the list while this loop is reading it.
    disconnectTable();
    const QList<Quvx::Patch>& patches = patchList();
    for (int row = 0; row < patches.size(); ++row) {
        // The table must have no rows at the start, as after rebuildTable(true); otherwise the new
        // rows would push old ones down and the indexes would no longer match.
        tableWidget->insertRow(row);
        fillRow(row, patches.at(row));
    }
    connectTable();
    setRowHeaderWidth();
}

QColor PatchSetEditorView::displayColor(Quvx::ColorValue* value)
{
    const int screens = QGuiApplication::screens().size();
    // Without a screen the loop below does not run, and the colour for index -1 is the result.
    QColor colour = screens > 0 ? QColor() : value->displayRGB(-1);
    for (int screen = 0; screen < screens; ++screen)
        colour = value->displayRGB(screen);
    return colour;
}

void PatchSetEditorView::setSwatch(int row, const QColor& colour)
{
    auto* swatch = new QLabel;
    swatch->setStyleSheet(QStringLiteral("background-color:rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    // The table takes ownership of the label and deletes the swatch it replaces, so a repeated
    // call for the same row leaks nothing.
    tableWidget->setCellWidget(row, 0, swatch);
}

void PatchSetEditorView::fillRow(int row, const Quvx::Patch& patch)
{
    Quvx::ColorValue* target = nullptr;
    // A patch without a target colour leaves the row's cells as they were.
    if (!patch.targetColor(target))
        return;
    setSwatch(row, displayColor(target));
    const QVector<double>& values = target->coordinates();
    // Value i goes to column i + 1, right of the swatch. The text has at most six significant
    // digits, while the patch keeps its full value. setItem deletes the item it replaces, so
    // swapRows can use this on filled rows.
    for (int i = 0; i < values.size(); ++i)
        tableWidget->setItem(row, i + 1, new QTableWidgetItem(QStringLiteral("%1").arg(values.at(i))));
}

void PatchSetEditorView::setRowHeaderWidth()
{
    const int count = patchList().size();
    // The header widens with the digits of the row number: 99 patches fit in 30, 100 need 34 and
    // 1000 need 38.
    tableWidget->verticalHeader()->setFixedWidth(count < 100 ? 30 : count < 1000 ? 34 : 38);
}

void PatchSetEditorView::onCellChanged(int row, int column)
{
    QList<Quvx::Patch>& patches = patchList();
    if (row >= patches.size()) {
        updateMoveButtons(row);
        return;
    }
    QTableWidgetItem* item = tableWidget->item(row, column);
    bool ok = false;
    const double number = item ? item->data(Qt::DisplayRole).toString().toDouble(&ok) : 0.0;
    Quvx::ColorValue* target = nullptr;
    if (!item || !patches[row].targetColor(target) || target->coordinates().size() < column) {
        updateMoveButtons(row);
        return;
    }
    // RGB values run from 0 to 255 and inks from 0 to 100, both ends included.
    const double limit = PatchSetEditorViewDetail::colorSpace() == 0 ? 255 : 100;
    QVector<double> values = target->coordinates();
    if (!ok || number < 0 || number > limit) {
        // The old value is put back. Without the blocker this write would call onCellChanged
        // again; the view still repaints, because the item model's signals are not blocked.
        const QSignalBlocker blocker(tableWidget);
        item->setData(Qt::DisplayRole, values.at(column - 1));
        return;
    }
    values[column - 1] = number;
    target->setCoordinates(values);
    // The colour is computed before storePatchList sets the chart's patches anew, since the target
    // pointer and the list reference should not be used after that.
    const QColor colour = displayColor(target);
    patches[row].setTargetColor(target);
    storePatchList();
    setSwatch(row, colour);
    updateMoveButtons(row);
}

void PatchSetEditorView::onCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn)
{
    const int lastColumn = tableWidget->columnCount() - 1;
    const int lastRow = tableWidget->rowCount() - 1;
    // Tab from the last cell of the table wraps to the first cell, and this is taken as a request
    // for another patch.
    if (previousRow == lastRow && previousColumn == lastColumn && currentRow == 0 && currentColumn == 0) {
        on__btnAddPatch_clicked();
    } else if (previousRow >= 0 && previousColumn == lastColumn) {
        // Tab from the end of a row lands on the swatch of the next one; this moves on to its
        // first channel. The nested signal then has column 0 as the previous column, so it is not
        // redirected again.
        tableWidget->setCurrentCell(previousRow + 1, 1, QItemSelectionModel::Select | QItemSelectionModel::Current);
    }
    updateMoveButtons(tableWidget->currentRow());
}

void PatchSetEditorView::on__btnAddPatch_clicked()
{
    std::unique_ptr<Quvx::ColorValue> value(PatchSetEditorViewDetail::newDeviceValue(PatchSetEditorViewDetail::channelCount()));
    if (!value)
        return;
    Quvx::Patch patch;
    patch.addTargetColor(*value);
    Quvx::ColorValue* target = nullptr;
    patch.targetColor(target);
    displayColor(target);
    QList<Quvx::Patch>& patches = patchList();
    patches.append(patch);
    setRowHeaderWidth();
    storePatchList();
    // The new row number equals the index of the appended patch as long as table and list had the
    // same length before. The list is fetched again for fillRow, since it was stored in between.
    const int row = tableWidget->rowCount();
    {
        const QSignalBlocker blocker(tableWidget);
        tableWidget->insertRow(row);
        fillRow(row, patchList().at(row));
    }
    emit sgEnableSaveButton(true);
    // This runs after the blocker has ended, so that onCurrentCellChanged sees the new row and
    // updates the move buttons.
    tableWidget->setCurrentCell(row, 1, QItemSelectionModel::Select | QItemSelectionModel::Current);
    emit sgUpdateMetaInfo(QStringLiteral("%1").arg(patchList().size()));
}

void PatchSetEditorView::on__btnDeletePatch_clicked()
{
    const int row = tableWidget->currentRow();
    QList<Quvx::Patch>& patches = patchList();
    if (row < 0 || row >= patches.size()) {
        updateMoveButtons(0);
        return;
    }
    // The list shrinks before the table, because removing a row can change the current cell, and
    // the slot for that reads the list's size.
    patches.removeAt(row);
    tableWidget->removeRow(row);
    if (patches.isEmpty())
        emit sgEnableSaveButton(false);
    updateMoveButtons(row);
    emit sgUpdateMetaInfo(QStringLiteral("%1").arg(patches.size()));
}

void PatchSetEditorView::swapRows(int row, int other)
{
    QList<Quvx::Patch>& patches = patchList();
    // Both indexes must be valid; the two move slots check this. The rows are written again from
    // the swapped list, with signals off so that the writes do not count as edits.
    patches.swapItemsAt(row, other);
    const QSignalBlocker blocker(tableWidget);
    fillRow(row, patches.at(row));
    fillRow(other, patches.at(other));
}

void PatchSetEditorView::on__btnMoveUp_clicked()
{
    const int row = tableWidget->currentRow();
    if (row < 0 || row >= patchList().size()) {
        updateMoveButtons(0);
        return;
    }
    _btnMoveDown->setEnabled(true);
    if (row == 0)
        return;
    swapRows(row, row - 1);
    tableWidget->setCurrentCell(row - 1, 1, QItemSelectionModel::Select | QItemSelectionModel::Current);
    if (row - 1 == 0)
        _btnMoveUp->setEnabled(false);
}

void PatchSetEditorView::on__btnMoveDown_clicked()
{
    const int row = tableWidget->currentRow();
    const int count = patchList().size();
    if (row < 0 || row >= count) {
        updateMoveButtons(0);
        return;
    }
    _btnMoveUp->setEnabled(true);
    if (row >= count - 1)
        return;
    // With five patches and row 3, patches 3 and 4 change places, the selection follows to row 4,
    // and Down is switched off there.
    swapRows(row, row + 1);
    tableWidget->setCurrentCell(row + 1, 1, QItemSelectionModel::Select | QItemSelectionModel::Current);
    if (row + 1 == count - 1)
        _btnMoveDown->setEnabled(false);
}

void PatchSetEditorView::on__btnClearPatches_clicked()
{
    OverrideCursor cursor(Qt::ArrowCursor);
    const auto answer = QMessageBox::information(
        QApplication::activeWindow(), PatchSetEditorViewDetail::applicationName(),
        tr("This action will remove all patches from the editor.\nAre you sure you want to proceed?"),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    tableWidget->clear();
    tableWidget->clearContents();
    patchList().clear();
    // Storing the empty list also clears the image and spot categories. rebuildTable then restores
    // the headers that clear removed.
    storePatchList();
    emit sgEnableSaveButton(false);
    rebuildTable(true);
    emit sgUpdateMetaInfo(QStringLiteral("%1").arg(patchList().size()));
}

void PatchSetEditorView::updateMoveButtons(int row)
{
    const int rows = tableWidget->rowCount();
    bool up = false;
    bool down = false;
    if (row == 0) {
        down = true;
    } else if (row > 0 && row == rows - 1) {
        up = true;
    } else if (row > 0 && row < rows - 1) {
        up = down = true;
    }
    // Row 0 of a single patch has just been given Down, so this test has to come after the others.
    // A row outside the table leaves both buttons off.
    if (patchList().size() < 2)
        up = down = false;
    _btnMoveUp->setEnabled(up);
    _btnMoveDown->setEnabled(down);
}

// The extra inks.

void PatchSetEditorView::showExtraInkButtons(const QList<PlusNColor>& inks)
{
    // Hiding the four buttons first removes those of the previous space: going from space 5 to 3
    // leaves buttons 1 and 2.
    for (int ink = 1; ink <= 4; ++ink)
        inkButton(ink)->hide();
    for (int i = 0; i < inks.size() && i < 4; ++i)
        showInkButton(i + 1, inks.at(i));
}

void PatchSetEditorView::onInkButtonClicked(int ink)
{
    _plusNColorWidget->setBackgroundPicture(QStringLiteral(":/%1.png").arg(ink));
    if (currentInk == ink)
        return;
    selectExtraInk(ink, true);
    inkButton(ink)->setEnabled(true);
}

void PatchSetEditorView::on__5Button_clicked()
{
    onInkButtonClicked(1);
}

void PatchSetEditorView::on__6Button_clicked()
{
    onInkButtonClicked(2);
}

void PatchSetEditorView::on__7Button_clicked()
{
    onInkButtonClicked(3);
}

void PatchSetEditorView::on__8Button_clicked()
{
    onInkButtonClicked(4);
}

void PatchSetEditorView::selectExtraInk(int ink, bool apply)
{
    // Values set for the previous ink are stored before the switch. applyExtraInk resets
    // currentInk to 0, so the new number has to be assigned afterwards.
    if (apply && currentInk != 0 && currentInk != ink)
        applyExtraInk(false);
    currentInk = ink;
    PlusNColor color = model->plusNColor(ink);
    color.setChannel(ink);
    showInkInBox(color, model->isDefaultPlusNColor(ink));
}

void PatchSetEditorView::on__LSlider_dataChanged(float)
{
    // The three sliders end here and their value is not used; inkTuned takes no argument.
    inkTuned();
}

void PatchSetEditorView::on__ASlider_dataChanged(float data)
{
    on__LSlider_dataChanged(data);
}

void PatchSetEditorView::on__BSlider_dataChanged(float data)
{
    on__LSlider_dataChanged(data);
}

void PatchSetEditorView::on__applyButton_clicked()
{
    applyExtraInk(true);
}

void PatchSetEditorView::applyExtraInk(bool refresh)
{
    OverrideCursor cursor(Qt::WaitCursor);
    // Starting from the model's ink keeps whatever the box does not set. The channel is set
    // because commitExtraInk stores the ink under it.
    PlusNColor ink = model->plusNColor(currentInk);
    ink.setChannel(currentInk);
    takeInkFromBox(ink);
    commitExtraInk(ink);
    // The box must be hidden before rebuildTable, which would otherwise find it visible and select
    // ink 1 again.
    _plusNColorWidget->hide();
    currentInk = 0;
    rebuildTable(refresh);
    if (refresh)
        fillTable();
}

void PatchSetEditorView::commitExtraInk(PlusNColor& ink)
{
    // If the button cannot be painted, the model keeps its old ink.
    if (!paintInkButton(ink, LOG_LOCATION))
        return;
    model->setPlusNColor(ink.channel(), ink);
    model->refreshDisplayColors();
}

void PatchSetEditorView::on__cancelButton_clicked()
{
    // Nothing is read from the box, so the ink in the model stays as it was.
    currentInk = 0;
    _plusNColorWidget->hide();
    for (int ink = 1; ink <= 4; ++ink)
        inkButton(ink)->setEnabled(true);
}

// Loading and saving.

void PatchSetEditorView::onLoadInPatchSetEditorPage(QString fullFileName)
{
    if (ProfileFileKinds::isProfileFile(fullFileName))
        onProfileDropped(fullFileName);
    else
        onPatchSetDropped(fullFileName, QString());
}

void PatchSetEditorView::onImportButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::PatchSetEditor)
        return;
    // Two of the filters share the extension .txt, so the chosen filter goes along to tell CGATS
    // from tab-delimited text.
    QString selected;
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Select patch set"), WorkspaceUtilities::patchSetsFolder(PatchSetEditorViewDetail::colorSpace()),
        tr("Patch sets (*.pxf );;CGATS files (*.txt);;Cxf files (*.cxf);;Chromabin XML files (*.xml);;Tab Delimited Text "
           "files (TDT) (*.txt)"),
        &selected);
    if (!path.isEmpty())
        onPatchSetDropped(path, selected);
}

void PatchSetEditorView::onPatchSetDropped(QString patchSetPath)
{
    onPatchSetDropped(patchSetPath, QString());
}

void PatchSetEditorView::onPatchSetDropped(QString patchSetPath, QString strSelected)
{
    // A patch set that arrives while another workflow is active is ignored without a message.
    if (WorkflowModel::getWorkflowType() != int(eWorkflowType::PatchSetEditor))
        return;
    if (model->loadPatchFile(patchSetPath, strSelected)) {
        _titleLabel->setText(model->title());
        emit sgEnableSaveButton(true);
    } else {
        QMessageBox::warning(QApplication::activeWindow(), PatchSetEditorViewDetail::applicationName(),
                             tr("Cannot load patch set file"));
    }
    emit sgUpdateMetaInfo(QStringLiteral("%1").arg(patchList().size()));
}

void PatchSetEditorView::onProfileDropped(QString profilePath)
{
    if (!QuartzelSDKWrapper::instance()->checkProfileForWorkflow(profilePath, PatchSetEditorViewDetail::colorSpace(),
                                                                 eWorkflowType(WorkflowModel::getWorkflowType())))
        return;
    bool loaded = false;
    {
        // The inner block ends the wait cursor before a message box can open; onSaveButtonPressed
        // does the same.
        OverrideCursor cursor(Qt::WaitCursor);
        loaded = model->loadPatchSetFromProfile(profilePath);
    }
    if (!loaded)
        QMessageBox::warning(QApplication::activeWindow(), PatchSetEditorViewDetail::applicationName(),
                             tr("Cannot load patch set from profile."));
    emit sgUpdateMetaInfo(QStringLiteral("%1").arg(patchList().size()));
    emit sgEnableSaveButton(loaded);
}

void PatchSetEditorView::onSaveButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::PatchSetEditor)
        return;
    // The name is appended to the folder as it is, so the folder string has to end with a
    // separator.
    const QString name = (_titleLabel->text().isEmpty() ? tr("My patch set") : _titleLabel->text()) + QStringLiteral(".pxf");
    QString selected;
    const QString path = SaveFileDialog::getSaveFileName(
        this, tr("Save patch set"), WorkspaceUtilities::patchSetsFolder(PatchSetEditorViewDetail::colorSpace()) + name,
        tr("Patch set files (*.pxf);;Cxf files (*.cxf);;Palimor CGATS(*.txt);;Custom CGATS(*.txt);;Lathmark5 "
           "CGATS(*.txt);;Tab Delimited Text files (TDT) (*.txt)"),
        &selected);
    if (path.isEmpty())
        return;
    bool saved = false;
    {
        OverrideCursor cursor(Qt::WaitCursor);
        saved = model->savePatchSet(path, selected);
    }
    if (!saved) {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to save patch set file."));
        return;
    }
    // completeBaseName cuts the last extension and no more: test.v2.pxf gives the title test.v2.
    _titleLabel->setText(QFileInfo(path).completeBaseName());
    emit sgRebuildAssetView(eWorkflowType(WorkflowModel::getWorkflowType()));
}
