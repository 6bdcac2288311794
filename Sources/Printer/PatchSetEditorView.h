#pragma once

#include "PatchSetEditorForm.h"
#include "PlusNColor.h"
#include "WorkflowTypes.h"

#include <QWidget>

class PatchSetEditorModel;

namespace Quvx {
class Patch;
}

// The page of the patch-set editor tool: the editor model's patch set as a
// table of device values (one row per patch, a swatch and one editable
// column per channel), the colour-space choice, the extra inks of CMYK+N
// sets, and buttons that add, delete, clear and move patches. Loads and saves
// through the model.
class PatchSetEditorView : public QWidget, public Ui::PatchSetEditorForm
{
    Q_OBJECT
public:
    PatchSetEditorView(PatchSetEditorModel* model, QWidget* parent);
    ~PatchSetEditorView() override;

    int currentInkNumber() const { return currentInk; }

signals:
    void sgRebuildAssetView(eWorkflowType type);
    void sgEnableSaveButton(bool enable);
    void sgUpdateMetaInfo(QString info);

public slots:
    void onUpdateView();
    void onPatchSetDropped(QString patchSetPath, QString strSelected);
    void onPatchSetDropped(QString patchSetPath);
    void onProfileDropped(QString profilePath);
    void onImportButtonPressed(eWorkflowStep step);
    void onSaveButtonPressed(eWorkflowStep step);
    void onLoadInPatchSetEditorPage(QString fullFileName);

private slots:
    void on__5Button_clicked();
    void on__6Button_clicked();
    void on__7Button_clicked();
    void on__8Button_clicked();
    void on__applyButton_clicked();
    void on__cancelButton_clicked();
    void on__LSlider_dataChanged(float data);
    void on__ASlider_dataChanged(float data);
    void on__BSlider_dataChanged(float data);
    void on__btnMoveUp_clicked();
    void on__btnMoveDown_clicked();
    void on__btnDeletePatch_clicked();
    void on__btnAddPatch_clicked();
    void on__btnClearPatches_clicked();
    void on_cbColorSpace_activated(int index);
    void onCellChanged(int row, int column);
    void onCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void onColorSpaceChanged(TestChartColorSpace colorSpace);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildTable(bool reset);
    void fillColorSpaceCombo();
    void setColorSpacePixmap(int colorSpace);
    void connectTable();
    void disconnectTable();
    void fillTable();
    void fillRow(int row, const Quvx::Patch& patch);
    void setSwatch(int row, const QColor& colour);
    void setRowHeaderWidth();
    void updateMoveButtons(int row);
    void swapRows(int row, int other);
    void showExtraInkButtons(const QList<PlusNColor>& inks);
    void selectExtraInk(int ink, bool apply);
    void applyExtraInk(bool refresh);
    void commitExtraInk(PlusNColor& ink);
    void onInkButtonClicked(int ink);
    QList<Quvx::Patch>& patchList();
    void storePatchList();
    // The patch's display colour, computed for every screen; the last one counts.
    static QColor displayColor(Quvx::ColorValue* value);

    PatchSetEditorModel* model;
    int currentInk = 0;
};
