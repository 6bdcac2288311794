/*
 * Declares a Qt page that turns user input on its form into changes of a patch-set model and shows
 * the result as charts and scenes. Input arrives through slots, from the form's widgets, drops,
 * timers and the rest of the program, and the page reports outward through its sg signals. Private
 * helpers fill the lists, draw the patches and open or close sections. What the page keeps itself
 * is display state: the current ink, folders, page indices, the profile map and the pending
 * warning or help.
 */
#pragma once

#include "PatchSetForm.h"
#include "PlusNColor.h"
#include "WorkflowTypes.h"

#include "Quartzel/QuartzelTypes.h"

#include <QFileInfo>
#include <QMap>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Forward declarations are enough here because these types appear only as pointers. QTimer needs
// its full header since one timer is held by value.
class ColorChart;
class ColorChartView;
class ConfirmationMessage;
class HeadsUpHelpWidget;
class PatchSetModel;
class PatchSetScene;
class QGraphicsScene;
class QGraphicsView;

// The page of the printer workflows' patch-set step: the patch count,
// weighting, scrambling, ink limit and linearization of the generated
// patches, the profile to optimise, spot colours, picture colours and the
// extra inks of CMYK+N charts, with the chart's patches on the right (all,
// generated, spot and picture colours). A view over the application's
// patch-set model, which does every computation.
class PatchSetView : public QWidget, public Ui::patchSetForm
{
    Q_OBJECT
public:
    // The parent takes Qt ownership of the page, while the model is handed in separately and has
    // to outlive every use the page makes of it.
    PatchSetView(PatchSetModel* model, QWidget* parent);
    ~PatchSetView() override;

    // Tells the page whether the main window's help panel is open; the main
    // window installs it.
    static void setHelpPanelOpenQuery(std::function<bool()> query);

    // Const covers the page only: the returned pointer still lets callers change the model.
    PatchSetModel* patchSetModel() const { return model; }
    int currentInkNumber() const { return currentInk; }
    bool isHelpPending() const { return helpPending; }
    HeadsUpHelpWidget* helpOverlay() const { return helpWidget; }
    ColorChartView* allPatchesView() const { return allChartView; }
    ColorChartView* generatedPatchesView() const { return generatedChartView; }
    PatchSetScene* imagePatchScene() const { return patchSetScene; }
    // A default QRect is null, with width and height 0, so this returns a null rectangle until an
    // image area has been stored.
    QRect shownImageRect() const { return imageRect; }
    bool isWarningPending() const { return pendingWarning != nullptr; }
    // The pointer itself is the flag. A timer that has stopped but is still set counts as blocked,
    // so the pointer has to return to null before warnings may repeat.
    bool isWarningRepeatBlocked() const { return warningRepeatTimer != nullptr; }
    // Returns a reference to the live map, so later changes show through it. Copy the map to keep
    // a snapshot.
    const QMap<QString, QFileInfo>& optimizationProfiles() const { return sourceProfiles; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgUpdateMetaInfo(QString info);
    void sgUpdatePageNumInfo(QString info);
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgRebuildAssetView(eWorkflowType type);
    void sgEnableWorkflowButton(eWorkflowButton btn, bool enable);
    // The main window's Save (the patch set as a file) is offered while the page is shown.
    void sgEnableSaveButton(bool enable);

public slots:
    void onUpdateWriteProtection(bool lockWriteProtection, bool isWriteProtected);
    void onImportButtonPressed(eWorkflowStep step);
    void onSaveButtonPressed(eWorkflowStep step);
    void onWorkFlowTypeChanged();
    void updateWorkflowSteps();
    bool onOptimizeProfileDropped(QString path);
    void onShowPatchAmountWarning(bool bShow);
    void onPatchSetDropped(QString path);
    void onLoadInPatchSetPage(QString path);
    void onProfileDropped(QString profileName);
    void onFilesDropped(QStringList& flist);
    // Spot comes first, image second. Both are bool, so the compiler will not notice swapped
    // arguments.
    void onUpdateColorGroupsView(bool showSpotColors, bool showImageColors);
    void showOptimizePatches(bool show);
    // Slots of the form on_object_signal are connected by name when the form is set up. Here the
    // object is dropAreaWidget and the signal filesDropped; on__applyButton_clicked has two
    // underscores because its object is _applyButton. Renaming a widget or slot breaks the link at
    // run time, not at compile time. The non-const reference also requires a direct connection, as
    // queued ones cannot carry it.
    void on_dropAreaWidget_filesDropped(QStringList& flist);
    void on_dropAreaWidget_colorsDropped(QuvColorVec_t& clist);
    void on__imgDropAreaWidget_filesDropped(QStringList& flist);
    void on__spotDropAreaWidget_filesDropped(QStringList& flist);
    void on__spotDropAreaWidget_colorsDropped(QuvColorVec_t& clist);

private slots:
    void onUpdateView();
    void onUpdateColorPatchesView();
    void onUpdateSpotColorView();
    void onColorSpaceChanged(TestChartColorSpace colorSpace, bool fromPatchSetPage);
    // The released signal carries no state and also fires when the pointer is dragged off the
    // pressed box, so the state has to be read from the box and not assumed to have flipped.
    void on__scrambleCheckBox_released();
    void on__5Button_clicked();
    void on__6Button_clicked();
    void on__7Button_clicked();
    void on__8Button_clicked();
    void on__applyButton_clicked();
    void on__cancelButton_clicked();
    void on__numberPatchesTss_dataChanged(float data);
    void on__darkLightRatioTss_dataChanged(float data);
    void on__inkLimitingTss_dataChanged(float data);
    void on__spotColorSlider_dataChanged(float spotColorValue);
    void on__imagesSlider_dataChanged(float data);
    // QComboBox sends activated only for a user's choice, even if the same entry is picked again.
    // Filling the box or setting its index from code does not reach this slot.
    void on__linearizationComboBox_activated(QString linearizationFile);
    void on__numberOfPatchesButton_clicked(bool checked);
    void on__additionalPatchesButton_clicked(bool checked);
    void on__patchesFromImageBtn_clicked(bool checked);
    void on__inkLimitingButton_clicked(bool checked);
    void on__linearizationButton_clicked(bool checked);
    void on_cbSourceProfiles_activated(int index);
    void on__LSlider_dataChanged(float data);
    void on__ASlider_dataChanged(float data);
    void on__BSlider_dataChanged(float data);
    void on__allBtn_clicked(bool clicked);
    void on__genBtn_clicked(bool clicked);
    void on__imgBtn_clicked(bool clicked);
    void on__spotBtn_clicked(bool clicked);
    void on__loadSpotBtn_clicked(bool clicked);
    void on__removeSpotBtn_clicked(bool clicked);
    void on__loadImgBtn_clicked(bool clicked);
    void on__removeImgBtn_clicked(bool clicked);
    void onHideHelpWidget();
    void onHelpButtonClicked();
    void onOptimizeStackChanged(int index);
    void timeout();
    void repeatTimeout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Qt delivers a drop only after the drag enter was accepted, so the two handlers have to agree
    // on what they take.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static bool workflowHasMeasuredData();
    // The page's frame.
    void setupGraphicsView(QGraphicsScene* scene, QGraphicsView* view);
    void drawPatches(QGraphicsView* view, const QString& category);
    void fitViews();
    void showAllSections();
    void hideForWorkflowType(int type);
    void fillLinearizationComboBox();
    // Both parameters are plain int, so a swapped type and colour space would compile.
    void refreshForWorkflowType(int type, int colorSpace);
    // Opens one category section (generator, image or spot colours) and closes the two others.
    void openCategorySection(QPushButton* button);
    void showSection(QPushButton* header, QWidget* body, QLabel* count, bool open);
    void showStacksForPatches();

    // Files and profiles.
    void fillSourceProfiles();
    void collectSourceProfiles();
    void showProfileInks(const QString& path);

    // Colour panels.
    void loadSpotFile(const QString& path);
    void addDroppedSpotColors(QuvColorVec_t& colors);
    void loadImageFile(const QString& path);
    void drawImagePatches();
    void setupInkButtons(const QList<PlusNColor>& inks);
    void selectInk(int ink, bool applyFirst);
    void applyInkColor(PlusNColor& ink);
    void takeDroppedInkColor(QuvColorVec_t& colors);
    void onInkButtonClicked(int ink);

    ConfirmationMessage* pendingWarning = nullptr;
    QTimer* warningRepeatTimer = nullptr;
    HeadsUpHelpWidget* helpWidget = nullptr;
    // Held by value, so it is destroyed with the page and needs no delete.
    QTimer helpTimer;
    bool helpPending = true;
    int allPageIndex = 0;
    ColorChart* allChart = nullptr;
    ColorChartView* allChartView = nullptr;
    int generatedPageIndex = 1;
    ColorChart* generatedChart = nullptr;
    ColorChartView* generatedChartView = nullptr;
    // The four page indices start out distinct: 0 all, 1 generated, 2 spot, 3 image. Image is
    // declared before spot although its index is higher.
    int imagePageIndex = 3;
    PatchSetScene* patchSetScene = nullptr;
    QGraphicsScene* imageScene = nullptr;
    QRect imageRect;
    int spotPageIndex = 2;
    ColorChart* spotChart = nullptr;
    int spotHintPage = 0;
    int spotDisplayPage = 1;
    int imageHintPage = 0;
    int imageDisplayPage = 1;
    // Has no default value, unlike the pointers above, so the constructor must set it. Members
    // initialise in declaration order, so an initialiser of an earlier member cannot read it yet.
    PatchSetModel* model;
    // QMap keeps its keys sorted and unique; inserting an existing key replaces its file entry.
    QMap<QString, QFileInfo> sourceProfiles;
    int currentInk = 0;
    QString imageFolder;
    QString spotFolder;
    int lastProfileIndex = 0;
    bool fillingProfiles = false;
    int profileListColorSpace = -1;
};
