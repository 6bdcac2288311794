#pragma once

#include "BasePatchSetModel.h"
#include "BasePatchSetView.h"
#include "ColorDragData.h"
#include "PatchSetPageWidgets.h"

class CxfWrapper;
class QGraphicsScene;
class QVBoxLayout;
class TestChartInfo;

// A patch set of spot colours, dropped from the spot-colour manager or read
// from CxF files, kept as the spot colours of the model's own chart record;
// the patches shown are that chart's "Spot" patches.
class SpotColorPatchSetModel : public BasePatchSetModel
{
    Q_OBJECT
public:
    // Without a wrapper the shared one is used.
    explicit SpotColorPatchSetModel(CxfWrapper* cxfWrapper);
    ~SpotColorPatchSetModel() override;

    void setTargetColorProfilePath(const QString& path) override;
    Quvx::PatchList_t* patches() override;
    void setPatches(Quvx::PatchList_t& patches, const QString& name) override;
    void clearPatches(bool notify) override;

    bool loadFromColors(QuvColorVec_t& colors);
    bool loadFromFile(const QString& path);

    TestChartInfo* chartInfo() const { return m_chartInfo; }

private:
    CxfWrapper* wrapper() const;

    TestChartInfo* m_chartInfo;
    CxfWrapper* m_cxfWrapper;
};

namespace Ui {
class SpotColorPatchSetForm : public SpotPageWidgets
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    void setupUi(QWidget* host);
    void retranslateUi(QWidget* host);
};
}

class SpotColorPatchSetView : public BasePatchSetView, public Ui::SpotColorPatchSetForm
{
    Q_OBJECT
public:
    SpotColorPatchSetView(BasePatchSetModel* model, QWidget* parent);

    Quvx::PatchList_t* patches() override;
    void loadSpotFile(const QString& path);

public slots:
    void on__spotDropAreaWidget_filesDropped(QStringList& flist);
    void on__spotDropAreaWidget_colorsDropped(QuvColorVec_t& clist);
    void on__loadSpotBtn_clicked(bool clicked);
    void on__removeSpotBtn_clicked(bool clicked);

protected slots:
    void resizeView() override;
    void onUpdateView() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void notifyViewPatchesChanged();

    int hintPage = 0;
    int displayPage = 1;
    SpotColorPatchSetModel* model;
    QString lastCxfFolder;
    QGraphicsScene* patchScene;
};
