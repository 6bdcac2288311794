/*
 * Drives the real main window through its patch-set, editor, viewer, data-set and profile pages
 * and checks what the user would see. One window and one model factory are built before the first
 * test and shared by the tests that work in the window, so the workflow, the chart and the visible
 * page carry over from one to the next. Such a test therefore first switches the workflow with
 * start() and, where it needs a page, brings it up with showStep(). Input comes as clicks, drops,
 * directly called slots or hand-emitted signals, and results are read from models, labels, the
 * step button or rendered pixels. The grid scene tests at the end build their own chart, model and
 * scene and leave the window alone.
 */
#include "AppLayout.h"
#include "Cxf3MeasurementFile.h"
#include "Cxf3PatchSetFile.h"
#include "CxfWrapper.h"
#include "LabColorValue.h"
#include "ColorToolsLogger.h"
#include "EngineString.h"
#include "MainFrame.h"
#include "MeasurementViewBase.h"
#include "ModalAnswer.h"
#include "MeasurementModel.h"
#include "NoTestChartMeasurementModel.h"
#include "PatchControlItem.h"
#include "PatchGridScene.h"
#include "CmykColorValue.h"
#include "DataSetView.h"
#include "DataAnalysisModel.h"
#include "DropEvents.h"
#include "ColorChart.h"
#include "ColorChartView.h"
#include "ColorSample.h"
#include "MeasuredColorValue.h"
#include "ModelFactory.h"
#include "PatchSetEditorModel.h"
#include "PatchSetEditorView.h"
#include "PatchSetForm.h"
#include "PatchSetModel.h"
#include "PatchSetView.h"
#include "PatchViewerWidget.h"
#include "PrinterIccProfileModel.h"
#include "PrinterIccProfileView.h"
#include "PrinterProfileSettingsView.h"
#include "PathHandler.h"
#include "QOcProxyStyle.h"
#include "ReferenceChartFiles.h"
#include "SlidingStackedWidget.h"
#include "SpectralColorValue.h"
#include "SpectralCurvePlot.h"
#include "StartUp.h"
#include "StringsFactory.h"
#include "StepArea.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"

#include <QComboBox>
#include <QDropEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include "CmykColorValue.h"
#include <QDir>
#include <QFileInfo>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>
#include <qwt_plot_curve.h>

#include <memory>

// The patch-set pages in the main window: the printer patch-set step, the
// patch-set editor and the patch viewer, with screenshots of each page
// (build/screenshots/patchsets).
namespace {

// A smooth 36-band reflectance from 380 nm, higher towards the long waves.
QVector<double> spectrum(double low, double high)
{
    // Dividing by 35.0 makes the first band equal low and the last equal high: spectrum(0.05,
    // 1.25) starts at 0.05 and ends at 1.25. An integer divisor would not hurt here, since the
    // product is already a double, but 36 would leave the top value unreached.
    QVector<double> values;
    for (int i = 0; i < 36; ++i)
        values << low + (high - low) * i / 35.0;
    return values;
}

// Gives a patch with a single M1 reading and no target colour. Row and column count from 0 while
// the page counts from 1, so the viewer shows this patch as row 1, column 1, page 1.
Quvx::Patch measuredPatch(const QVector<double>& reflectance)
{
    Quvx::Patch patch;
    patch.location.page = 1;
    patch.location.row = 0;
    patch.location.column = 0;
    // The reading is built with the address of its patch, filled with the spectrum, and only then
    // handed to the patch.
    auto* measured = new Quvx::MeasuredColorValue(ILLUMINATION_M1, &patch);
    measured->addColorValue(new Quvx::SpectralColorValue(reflectance, KOVA));
    patch.addMeasuredColor(measured);
    return patch;
}

}

// Qt Test calls the private slots in the order they are declared here, with initTestCase() before
// and cleanupTestCase() after them. A slot ending in _data is not a test: it supplies the rows for
// the slot of the same name, which then runs once per row. Moving a slot changes the window state
// that the later ones begin with.
class tst_PatchSetPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printerPatchSetStep();
    void printerPageDividers_data();
    void printerPageDividers();
    void patchSetFileDroppedOnThePage();
    void editorEditsPatches();
    void cxfGroupChoiceWithoutWaitCursor_data();
    void cxfGroupChoiceWithoutWaitCursor();
    void viewerShowsSpectralValues();
    void dataSetSwatchOpensItsOwnPatch();
    void reflectanceCurvesTakeTheCaptionColours_data();
    void reflectanceCurvesTakeTheCaptionColours();
    void dataSetPatchShowsItsChartPlace_data();
    void dataSetPatchShowsItsChartPlace();
    void profileStepShowsTheOutcomeWithItsMessage();
    void settingsCheckBoxesShowTheirState();
    void referenceChartsAtStart();
    void gridSceneFollowsMeasurement_data();
    void gridSceneFollowsMeasurement();
    void gridScenePaintsReplacedPatches_data();
    void gridScenePaintsReplacedPatches();
    void gridSceneShowsReadingsAloneForChartsWithoutAFile_data();
    void gridSceneShowsReadingsAloneForChartsWithoutAFile();

private:
    // Switches the window to a workflow. The tests pass colour space 1 along with CMYK patches and
    // 0 for the RGB set.
    void start(eWorkflowType type, int colorSpace);
    // Makes a step's page the visible one and waits until it is.
    void showStep(WorkflowButton* button, QWidget* page);
    void screenshot(const QString& name);

    // Declared ahead of the factory, which is given its address, so that it is destroyed after the
    // factory and the window.
    TestChartWrapper m_wrapper;
    std::unique_ptr<ModelFactory> m_factory;
    std::unique_ptr<MainFrame> m_frame;
    // Folder for the screenshots, without a closing slash; screenshot() adds the slash and the
    // suffix.
    QString m_shots;
};

void tst_PatchSetPages::initTestCase()
{
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    PathHandler::registerPath("IMAGES", AppLayout::imagesDir());
    StartUp::applyEditionNames();
    StringsFactory::getInstance()->init(); // as at start-up
    // The application takes ownership of the style, so nothing here deletes it. The style goes in
    // before the style sheet and before any widget exists.
    QApplication::setStyle(new QOcProxyStyle());
    QVERIFY(StartUp::applyStyleSheet(*qApp, QStringLiteral(":/stylesheet.qss")));
    // By default Qt quits when the last visible window closes, which must not happen while tests
    // open and close windows.
    QApplication::setQuitOnLastWindowClosed(false);
    WorkflowSettings::instance()->setUseEasyMode(false);
    m_shots = QStringLiteral(PALIMOR_SCREENSHOT_DIR "/patchsets");
    // Creates missing parent folders too and succeeds if the folder is already there. Saving a
    // screenshot would fail without it.
    QDir().mkpath(m_shots);
    // The window receives the factory as a raw pointer, so the factory has to be made first and
    // outlive the window.
    m_factory.reset(new ModelFactory(&m_wrapper, CxfWrapper::getInstance()));
    m_frame.reset(new MainFrame(m_factory.get()));
    m_frame->stepArea()->setSpeed(50);
    m_frame->resize(1280, 900);
    m_frame->show();
    // Clicks and screen grabs need a window that is really on the screen; show() alone does not
    // wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

void tst_PatchSetPages::cleanupTestCase()
{
    // Reverse order of creation: the window still holds the factory's pointer while it is being
    // destroyed.
    m_frame.reset();
    m_factory.reset();
}

// A failing QCOMPARE or QVERIFY in a helper leaves only the helper. The failure is recorded, but
// the calling test goes on with its next line.
void tst_PatchSetPages::start(eWorkflowType type, int colorSpace)
{
    m_frame->onWorkFlowTypeChanged(type, colorSpace);
    QCOMPARE(MainFrame::workflowType(), type);
}

void tst_PatchSetPages::showStep(WorkflowButton* button, QWidget* page)
{
    // The button is clicked only if another page is current, so a call for the page already in
    // front just waits for it.
    if (m_frame->stepArea()->currentWidget() != page)
        button->click();
    // The step change is awaited first, then the page's own visibility, because the pages slide
    // and are not in place right after the click.
    QVERIFY(PalimorTest::stepShown(m_frame.get(), page));
    QTRY_VERIFY(page->isVisible());
}

// What the screen shows of the window.
void tst_PatchSetPages::screenshot(const QString& name)
{
    // qWait() runs the event loop, so pending repaints reach the screen before it is grabbed.
    QTest::qWait(100);
    // A widget has a window handle only once its native window exists, so this works only after
    // the show() in initTestCase().
    QScreen* screen = m_frame->windowHandle()->screen();
    const QImage shot = screen->grabWindow(m_frame->winId()).toImage();
    QVERIFY(!shot.isNull());
    // The image format follows from the .png suffix.
    QVERIFY(shot.save(m_shots + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Advanced CMYK profiling starts from the default set; the page shows it.
void tst_PatchSetPages::printerPatchSetStep()
{
    QVERIFY(m_frame->patchSetModel());
    QVERIFY(m_frame->patchSetView());
    start(eWorkflowType::PrinterProfilePro, 1);
    showStep(m_frame->workflowView()->patchSetButton(), m_frame->patchSetView());
    // The pointer is fetched once and used again after the second start(), so the test relies on
    // the window keeping the same model across the change of colour space.
    PatchSetModel* model = m_frame->patchSetModel();
    // These two counts pin the default CMYK set. Replacing that set with another one means
    // changing the numbers here.
    QCOMPARE(model->corePatchCount(), 2033);
    QCOMPARE(model->imageColorCount(), 20);
    screenshot(QStringLiteral("patch-set-cmyk"));

    start(eWorkflowType::PrinterProfilePro, 0);
    showStep(m_frame->workflowView()->patchSetButton(), m_frame->patchSetView());
    // For RGB the test asks only for a set that is not empty, not for an exact size.
    QVERIFY(model->corePatchCount() > 0);
    screenshot(QStringLiteral("patch-set-rgb"));
}

void tst_PatchSetPages::printerPageDividers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maximumHeight");
    QTest::addColumn<bool>("tracking");
    // Six dividers share the same limits, so they differ only in the name by which the form is
    // searched.
    for (const char* name : {"line_15", "lineInkSetup", "lineGeneric", "lineOptimization", "lineInkLimiting",
                             "lineLinearization"})
        QTest::newRow(name) << QString::fromLatin1(name) << 10 << true;
    // QWIDGETSIZE_MAX is Qt's value for a widget without a height limit, so this row states that
    // no maximum was set.
    QTest::newRow("line") << QStringLiteral("line") << QWIDGETSIZE_MAX << false;
}

// The form gives the panel's dividers a height of 10 (the application style
// sheet may draw them thinner); the one above the ink set-up only gets its
// minimum.
void tst_PatchSetPages::printerPageDividers()
{
    QFETCH(QString, name);
    QFETCH(int, maximumHeight);
    QFETCH(bool, tracking);
    // The host is never shown. It owns the widgets that setupUi() creates, while the form object
    // merely points to them.
    QWidget host;
    Ui::patchSetForm form;
    form.setupUi(&host);
    // findChild() looks for the object name, here the plain row name, and returns null if the form
    // has no such frame.
    auto* line = host.findChild<QFrame*>(name);
    QVERIFY(line);
    QCOMPARE(line->minimumHeight(), 10);
    QCOMPARE(line->maximumHeight(), maximumHeight);
    QCOMPARE(line->frameShape(), QFrame::HLine);
    // Compares the text of the property only; nothing here looks at how the line is drawn.
    QCOMPARE(line->styleSheet(), QStringLiteral("imageline"));
    QCOMPARE(line->hasMouseTracking(), tracking);
}

// A patch-set file (a name with a blank) dropped on the page is loaded and titled by its name.
void tst_PatchSetPages::patchSetFileDroppedOnThePage()
{
    start(eWorkflowType::PrinterProfilePro, 1);
    PatchSetView* page = m_frame->patchSetView();
    showStep(m_frame->workflowView()->patchSetButton(), page);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Drop Set.pxf"));
    // A separate editor model writes the file, so the window's own editor and its chart stay
    // untouched.
    PatchSetEditorModel editor(CxfWrapper::getInstance());
    Quvx::PatchList_t patches;
    // Cyan rises as magenta falls, which makes the patches all different: the first is 0/100/20/0
    // and the last 59/41/20/0.
    for (int k = 0; k < 60; ++k) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{double(k), 100.0 - k, 20, 0}));
        patches.append(patch);
    }
    // The colour space is set before saving and matches the 1 the workflow was started with.
    editor.chart().colorSpace = 1;
    editor.chart().setCorePatches(patches);
    QVERIFY(editor.savePatchSet(path, QStringLiteral("Patch set files (*.pxf)")));

    // The chart and measuring steps redraw from the loaded set.
    QSignalSpy chartRedrawn(m_frame->testChartModel(), &TestChartModel::sgUpdateView);
    // The spies are made after start() and showStep(), so redraws caused by those calls are not
    // counted. Both checks ask for at least one signal, since loading may send more.
    QSignalSpy measurementRedrawn(m_factory->measurementModel(), &MeasurementModel::sgUpdateView);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint centre = page->rect().center();
    // Both events keep only a pointer to the mime data, which must therefore live until the drop
    // has been handled.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    // In a real drag Qt delivers no drop to a widget that refused the enter event. As the events
    // are sent by hand here, the acceptance has to be checked explicitly.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Must exist before the drop is sent, because the question that it answers may open while the
    // event is still being handled.
    ModalAnswer modal;
    QApplication::sendEvent(page, &drop);
    // The page offers to copy the file into the workspace first.
    QTRY_COMPARE(modal.seen.size(), 1);
    QVERIFY(modal.seen.first().contains(QStringLiteral("copy this file")));
    // Loading may finish after sendEvent() returns, hence the retry. The title is the file name
    // without its suffix, with the blank kept.
    QTRY_COMPARE(m_frame->patchSetModel()->testChartInfo()->title(), QStringLiteral("Drop Set"));
    QCOMPARE(m_frame->patchSetModel()->corePatchCount(), 60);
    QVERIFY(chartRedrawn.count() >= 1);
    QVERIFY(measurementRedrawn.count() >= 1);
    screenshot(QStringLiteral("patch-set-dropped"));
}

// Add, move, edit and delete rows; each reaches the editor's chart.
void tst_PatchSetPages::editorEditsPatches()
{
    start(eWorkflowType::PatchSetEditor, 1);
    PatchSetEditorView* page = m_frame->patchSetEditorView();
    PatchSetEditorModel* model = m_frame->patchSetEditorModel();
    showStep(m_frame->workflowView()->btnPatchSetEditor(), page);
    auto* add = page->findChild<QPushButton*>(QStringLiteral("_btnAddPatch"));
    auto* remove = page->findChild<QPushButton*>(QStringLiteral("_btnDeletePatch"));
    auto* up = page->findChild<QPushButton*>(QStringLiteral("_btnMoveUp"));
    auto* table = page->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QVERIFY(add && remove && up && table);
    // The editor may already hold patches, so later counts are relative to this one. Starting from
    // none, three clicks give rows 0 to 2 and last becomes 2.
    const int before = model->chart().patchesRef().size();
    for (int i = 0; i < 3; ++i)
        add->click();
    QCOMPARE(model->chart().patchesRef().size(), before + 3);
    QCOMPARE(table->rowCount(), before + 3);

    // A value typed into the last row's first channel reaches the model.
    const int last = table->rowCount() - 1;
    // Channels start at table column 1. Setting the item's text makes the table report a changed
    // item, which is how the value gets to the model without a keyboard edit.
    table->item(last, 1)->setText(QStringLiteral("42"));
    // targetColor() returns its success and hands the colour back through this pointer. It is
    // asked again after each change, because a pointer from before a move or delete need not
    // belong to the same patch.
    Quvx::ColorValue* target = nullptr;
    QVERIFY(model->chart().patchesRef().at(last).targetColor(target));
    QCOMPARE(qRound(target->coordinates().at(0)), 42);

    // Moved up one row, then deleted.
    table->setCurrentCell(last, 1);
    // The button works on the current row, so the row is made current first. With last = 2, the
    // patch with 42 moves from row 2 to row 1.
    up->click();
    QVERIFY(model->chart().patchesRef().at(last - 1).targetColor(target));
    QCOMPARE(qRound(target->coordinates().at(0)), 42);
    // The moved row is selected explicitly, so the deletion does not depend on whether the
    // selection follows a moved patch.
    table->setCurrentCell(last - 1, 1);
    remove->click();
    QCOMPARE(model->chart().patchesRef().size(), before + 2);
    // The count alone would not tell which row was deleted. The value 42 serves as a mark, and its
    // absence shows that the right one went; this needs a starting set with no 42 in its first
    // channel.
    for (const Quvx::Patch& patch : model->chart().patchesRef()) {
        QVERIFY(patch.targetColor(target));
        QVERIFY(qRound(target->coordinates().at(0)) != 42);
    }
    screenshot(QStringLiteral("patch-set-editor"));
}

void tst_PatchSetPages::cxfGroupChoiceWithoutWaitCursor_data()
{
    // The workflow type travels as an int, which QFETCH can store without the enum being
    // registered as a meta type.
    QTest::addColumn<int>("type");
    QTest::newRow("printer patch-set step") << int(eWorkflowType::PrinterProfilePro);
    QTest::newRow("patch-set editor") << int(eWorkflowType::PatchSetEditor);
}

// A ".cxf" file with two CMYK groups dropped on the page asks which to take;
// the question is shown with the arrow, and no wait cursor is left after it.
void tst_PatchSetPages::cxfGroupChoiceWithoutWaitCursor()
{
    QFETCH(int, type);
    start(eWorkflowType(type), 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Two groups.cxf"));
    {
        // The writer lives in a block of its own, so it is gone before the page opens the file.
        Cxf3PatchSetFile1_1 document(Quvx::ColorToolsLogger::getStream(0));
        Quvx::PatchList_t first;
        Quvx::PatchList_t second;
        // The groups have equal sizes but different inks: cyan 0 to 11 in the first, magenta 0 to
        // 55 with 10 of black in the second. The casts are needed because an int variable may not
        // be narrowed inside braces.
        for (int k = 0; k < 12; ++k) {
            Quvx::Patch patch;
            patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{double(k), 0, 0, 0}));
            first.append(patch);
            Quvx::Patch other;
            other.addTargetColor(new Quvx::CmykColorValue(QVector<double>{0, double(5 * k), 0, 10}));
            second.append(other);
        }
        // Each call adds one named group. Two groups of the same colour space are what makes the
        // page ask.
        QVERIFY(document.addTargets(EngineString(QStringLiteral("Press_A")), kQuvColorSpace_CMYK, first));
        QVERIFY(document.addTargets(EngineString(QStringLiteral("Press_B")), kQuvColorSpace_CMYK, second));
        QVERIFY(document.writeFile(path));
    }
    QStringList cursors;
    ModalAnswer answers(QMessageBox::No);
    // Runs while the dialog is open and notes the cursor the user would see at that moment.
    answers.onDialog = [&cursors](QDialog*) {
        // A null override cursor means that widgets show their own cursors, here the plain arrow.
        // A wait cursor still set would appear in the list as its shape number.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        cursors << (cursor ? QString::number(cursor->shape()) : QStringLiteral("none"));
    };
    if (type == int(eWorkflowType::PatchSetEditor))
        m_frame->patchSetEditorView()->onPatchSetDropped(path);
    else
        m_frame->patchSetView()->onPatchSetDropped(path);
    // Checked without waiting, so the question must have been asked and answered before
    // onPatchSetDropped() returned.
    QCOMPARE(answers.seen.filter(QStringLiteral("ComboPickerDialog")).size(), 1);
    // The list must have exactly one entry, which also fails the test if the callback ran for a
    // second dialog or for none.
    QCOMPARE(cursors, QStringList{"none"});
    // Override cursors form a stack, so a null here means that each one set during loading was
    // also taken back.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Lab under the chosen illuminant and observer equals the engine's; the
// reflectance axis rises above 1 for a brighter-than-white sample.
void tst_PatchSetPages::viewerShowsSpectralValues()
{
    PatchViewerWidget* viewer = m_frame->patchViewerWidget();
    QVERIFY(viewer);
    // The top band of 1.25 lies above 1, the reflectance of a perfect white, so a fixed axis would
    // cut the curve off.
    const QVector<double> reflectance = spectrum(0.05, 1.25);
    viewer->showPatch(measuredPatch(reflectance));
    m_frame->setPatchViewerVisible(true);
    QTRY_VERIFY(viewer->isVisible());

    // The expected values come from the same spectrum, converted with the illuminant and observer
    // the viewer has selected, so the test holds for whatever choice is active.
    Quvx::SpectralColorValue engine(reflectance, KOVA);
    Quvx::LabColorValue lab;
    QVERIFY(engine.convertTo(lab, QuvIlluminantType(viewer->illuminant()), QuvObserverType(viewer->observer())));
    // The object name must exist in the viewer: findChild() returns null for an unknown one, and
    // the text is read from the result at once.
    auto label = [&](const char* name) { return viewer->findChild<QLabel*>(QLatin1String(name))->text().trimmed(); };
    // The label shows two decimals, so the expected value is formatted the same way and compared
    // as text.
    QCOMPARE(label("_labelM1L_val"), QString::number(lab.L(), 'f', 2));
    QCOMPARE(label("_labelM1a_val"), QString::number(lab.a(), 'f', 2));
    QCOMPARE(label("_labelM1b_val"), QString::number(lab.b(), 'f', 2));
    QVERIFY(viewer->spectralMaximum() >= 1.25);
    // The patch lies at row 0, column 0, and the viewer counts both from 1. The page text has no
    // blank after its colon, unlike the other two.
    QVERIFY(label("_locationLabel").contains(QStringLiteral("Row: 1")));
    QVERIFY(label("_locationLabel").contains(QStringLiteral("Column: 1")));
    QVERIFY(label("_locationLabel").contains(QStringLiteral("Page:1")));
    // Minus Paper needs the chart's white patch.
    auto* minusPaper = viewer->findChild<QWidget*>(QStringLiteral("_checkBoxMinusPaper"));
    QVERIFY(minusPaper);
    // Builds a patch with cyan only. cmyk(0) has no ink at all and so stands for the white patch,
    // while cmyk(100) does not.
    auto cmyk = [](double c) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{c, 0, 0, 0}));
        return patch;
    };
    // This is the factory's shared chart, not a copy, so the patches set here stay in it for the
    // following tests until one replaces them.
    TestChartInfo* chart = m_factory->testChartInfo();
    chart->colorSpace = 1;
    chart->setCorePatches(Quvx::PatchList_t{cmyk(0), cmyk(100)});
    // The patch is shown again after each change of the chart, because the check box is judged by
    // the state found after showPatch().
    viewer->showPatch(measuredPatch(reflectance));
    QVERIFY(minusPaper->isEnabled());
    screenshot(QStringLiteral("patch-viewer"));
    // Without the inkless patch the chart has no white to subtract, and the box must be disabled.
    chart->setCorePatches(Quvx::PatchList_t{cmyk(100)});
    viewer->showPatch(measuredPatch(reflectance));
    QVERIFY(!minusPaper->isEnabled());
    // A measure page that starts a scan takes the main window back to the workflow.
    MeasurementViewBase::leavePatchViewer();
    // leavePatchViewer() is static and gets no window, so its effect is read from the main
    // window's page stack.
    QCOMPARE(m_frame->mainPages()->currentWidget(), m_frame->workflowPage());
    QTRY_VERIFY(!viewer->isVisible());
}

// A double click on a swatch of data set A shows that patch, not the one at
// its place in the chart a previous workflow measured.
void tst_PatchSetPages::dataSetSwatchOpensItsOwnPatch()
{
    // The readings run from lightness to lightness + 3, so the displayed L value tells both the
    // set and the patch: 20 to 23 belong to the chart, 70 to 73 to data set A.
    const auto labPatches = [](double lightness) {
        Quvx::PatchList_t patches;
        for (int k = 0; k < 4; ++k) {
            Quvx::Patch patch;
            patch.index = k;
            patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{25.0 * k, 0, 0, 0}));
            patch.addMeasuredColor(ILLUMINATION_M1, new Quvx::LabColorValue(lightness + k, 1.0, -1.0));
            patches.append(patch);
        }
        return patches;
    };
    // Put into the shared chart before the workflow changes, as the leftover of an earlier
    // measurement that must not be shown.
    m_factory->testChartInfo()->setCorePatches(labPatches(20));
    start(eWorkflowType::DataAnalysis, 1);
    DataAnalysisModel* analysis = m_frame->dataCompareModel();
    QVERIFY(analysis);
    DataSetView* page = m_frame->dataSetView(1);
    showStep(m_frame->workflowView()->dataSetAButton(), page);
    analysis->dataSetA = labPatches(70);
    analysis->dataSetAName = QStringLiteral("/data/press run.mxf");
    // Filling the model's fields does not tell the page anything; the signal does, so it is sent
    // after both fields are set.
    emit analysis->sgUpdateDataSetA();
    QGraphicsView* view = page->chartView();
    // Four swatches in rows of three: the third ends the first row.
    ColorSample* third = nullptr;
    // The scene's item order says nothing about layout, so the swatch is found by position: the
    // largest x in the row at y = 0. That is the patch with k = 2.
    for (QGraphicsItem* item : page->scene()->items()) {
        auto* sample = dynamic_cast<ColorSample*>(item);
        if (sample && qFuzzyIsNull(sample->pos().y()) && (!third || sample->pos().x() > third->pos().x()))
            third = sample;
    }
    QVERIFY(third);
    // The centre is taken in the swatch's own coordinates, mapped to the scene and then to the
    // view, so scaling and scrolling do not matter.
    const QPointF centre = third->mapToScene(QPointF(third->size() / 2, third->size() / 2));
    QApplication::setActiveWindow(m_frame.get());
    // A graphics view receives its mouse events through the viewport, so the double click goes
    // there and not to the view.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(centre));
    PatchViewerWidget* viewer = m_frame->patchViewerWidget();
    QTRY_VERIFY(viewer->isVisible());
    // 70 + 2 gives 72.00. Looking the patch up in the chart would have shown 22.00.
    QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("_labelM1L_val"))->text().trimmed(), QStringLiteral("72.00"));
    // Returns the window from the viewer, so the next test does not start with it open.
    m_frame->setPatchViewerVisible(false);
}

void tst_PatchSetPages::reflectanceCurvesTakeTheCaptionColours_data()
{
    QTest::addColumn<int>("condition");
    QTest::newRow("M0") << int(ILLUMINATION_M0);
    QTest::newRow("M1") << int(ILLUMINATION_M1);
    QTest::newRow("M2") << int(ILLUMINATION_M2);
}

// A patch read under M0, M1 and M2, opened with a double click on its
// swatch: each condition's reflectance curve is drawn in the colour of the
// condition's caption above its values.
void tst_PatchSetPages::reflectanceCurvesTakeTheCaptionColours()
{
    // One condition is checked per row, though the patches carry all three readings each time.
    QFETCH(int, condition);
    Quvx::PatchList_t patches;
    for (int k = 0; k < 4; ++k) {
        Quvx::Patch patch;
        patch.index = k;
        patch.location.page = 1;
        patch.location.column = k;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{25.0 * k, 0, 0, 0}));
        // The cast relies on M0, M1 and M2 having the values 0, 1 and 2. Each spectrum lies 0.1
        // above the previous one, for example 0.05 to 0.5 and then 0.15 to 0.6, so the curves do
        // not cover each other.
        for (int c = 0; c < 3; ++c)
            patch.addMeasuredColor(eIlluminationMode(c),
                                   new Quvx::SpectralColorValue(spectrum(0.05 + 0.1 * c, 0.5 + 0.1 * c), KOVA));
        patches << patch;
    }
    m_factory->testChartInfo()->setCorePatches(patches);
    start(eWorkflowType::DataAnalysis, 1);
    DataAnalysisModel* analysis = m_frame->dataCompareModel();
    QVERIFY(analysis);
    DataSetView* page = m_frame->dataSetView(1);
    showStep(m_frame->workflowView()->dataSetAButton(), page);
    analysis->dataSetA = patches;
    analysis->dataSetAName = QStringLiteral("/data/three conditions.mxf");
    emit analysis->sgUpdateDataSetA();
    ColorSample* first = nullptr;
    // Finds the top left swatch: the smallest y wins, and within the same row the smallest x.
    for (QGraphicsItem* item : page->scene()->items()) {
        auto* sample = dynamic_cast<ColorSample*>(item);
        if (sample && (!first || sample->pos().y() < first->pos().y()
                       || (sample->pos().y() == first->pos().y() && sample->pos().x() < first->pos().x())))
            first = sample;
    }
    QVERIFY(first);
    QGraphicsView* view = page->chartView();
    const QPointF centre = first->mapToScene(QPointF(first->size() / 2, first->size() / 2));
    QApplication::setActiveWindow(m_frame.get());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(centre));
    PatchViewerWidget* viewer = m_frame->patchViewerWidget();
    QTRY_VERIFY(viewer->isVisible());

    // The enum value doubles as the number in the name: condition 1 gives M1, which must match
    // both the curve's title and the caption's text.
    const QString name = QStringLiteral("M%1").arg(condition);
    auto* plot = viewer->findChild<SpectralCurvePlot*>(QStringLiteral("_spectralCurvePlot"));
    QVERIFY(plot && plot->isVisible());
    QwtPlotCurve* curve = nullptr;
    // The list is filtered to curve items, which is what makes the static cast to QwtPlotCurve
    // valid.
    for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        if (item->title().text() == name)
            curve = static_cast<QwtPlotCurve*>(item);
    }
    QVERIFY(curve);
    // The caption of the condition in every section that has one.
    int captions = 0;
    // Goes through all labels of the viewer, skipping hidden captions and those of other
    // conditions.
    for (QLabel* caption : viewer->findChildren<QLabel*>()) {
        if (caption->text() != name || !caption->isVisible())
            continue;
        ++captions;
        // The colour is read from the palette role the label paints its text with. Comparing names
        // compares red, green and blue and leaves out transparency.
        QCOMPARE(caption->palette().color(caption->foregroundRole()).name(), curve->pen().color().name());
    }
    // Without this check the loop would pass even if no caption had been found.
    QVERIFY(captions > 0);
    m_frame->setPatchViewerVisible(false);
    // Waits for the viewer to disappear. Otherwise the next row's wait for a visible viewer could
    // succeed on this one.
    QTRY_VERIFY(!viewer->isVisible());
}

void tst_PatchSetPages::dataSetPatchShowsItsChartPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("header");
    // An empty header selects the measurement file; any other header is the beginning of a text
    // file.
    QTest::newRow("measurement file") << QStringLiteral("press.mxf") << QByteArray();
    QTest::newRow("CGATS") << QStringLiteral("press.txt") << QByteArray("CGATS.17\n");
    QTest::newRow("Lathmark CGATS") << QStringLiteral("lathmark.txt")
                                    << QByteArray("CGATS.17\nORIGINATOR\t\"LOGO\"\n");
}

// A chart of two columns of three patches, A1 to B3 (the letter names the
// column, the number the row), loaded as data set A: the patch viewer of
// the last swatch shows B3 in row 3, column 2, whatever file the set is.
void tst_PatchSetPages::dataSetPatchShowsItsChartPlace()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, header);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Three patches fill a column: k = 0 gives A1, k = 2 gives A3, k = 3 gives B1 and k = 5 gives
    // B3.
    const auto sampleName = [](int k) { return QString(QChar('A' + k / 3)) + QString::number(k % 3 + 1); };
    if (header.isEmpty()) {
        TestChartInfo chart;
        chart.colorSpace = 1;
        Quvx::PatchList_t patches;
        for (int k = 0; k < 6; ++k) {
            // The helper sets the place to row 0, column 0, so the fields below overwrite it. For
            // k = 5 that is row 2, column 1 and sample ID 6.
            Quvx::Patch patch = measuredPatch(spectrum(0.05 + 0.1 * k, 0.9));
            patch.index = k;
            patch.location.row = k % 3;
            patch.location.column = k / 3;
            patch.location.sampleId = k + 1;
            patch.location.sampleName = sampleName(k);
            patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{20.0 * k, 0, 0, 0}));
            patches << patch;
        }
        chart.setPatches(patches, QStringLiteral("All"));
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
        // The cast only gives access to the saving method; the document stays owned by the unique
        // pointer.
        auto* writer = dynamic_cast<Cxf3MeasurementFile1_1*>(document.get());
        QVERIFY(writer && writer->saveMeasurementsAndFile(chart, {}));
    } else {
        // The field count of 9 has to match the nine names listed, and the set count of 6 the rows
        // written below. The text has no row or column field, so the place can only come from the
        // sample names.
        QByteArray text = header
            + "MEASUREMENT_SOURCE\t\"MeasurementCondition=M1\tFilter=no\"\nNUMBER_OF_FIELDS\t9\nBEGIN_DATA_FORMAT\n"
              "SAMPLE_ID\tSAMPLE_NAME\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tLAB_L\tLAB_A\tLAB_B\nEND_DATA_FORMAT\n"
              "NUMBER_OF_SETS\t6\nBEGIN_DATA\n";
        // The last data line, for k = 5, reads 6, B3, 100, 0, 0, 0, 40, 0, 0, with tabs between
        // the values.
        for (int k = 0; k < 6; ++k)
            text += QStringLiteral("%1\t%2\t%3\t0\t0\t0\t%4\t0\t0\n")
                        .arg(k + 1)
                        .arg(sampleName(k))
                        .arg(20 * k)
                        .arg(90 - 10 * k)
                        .toLatin1();
        text += "END_DATA\n";
        // The file object ends with this block, which closes the file and writes out its buffer
        // before the drop reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    start(eWorkflowType::DataAnalysis, 1);
    DataSetView* page = m_frame->dataSetView(1);
    showStep(m_frame->workflowView()->dataSetAButton(), page);
    {
        // Not kept in the workspace.
        ModalAnswer answers(QMessageBox::No);
        // The file is dropped on the step button, not on the page, and is passed as URL text.
        PalimorTest::dropUrl(m_frame->workflowView()->dataSetAButton(), QUrl::fromLocalFile(path).toString());
    }
    // Read right after the drop, so loading must be complete when dropUrl() returns.
    QCOMPARE(m_frame->dataCompareModel()->getDataSetA().size(), 6);
    // Six swatches in rows of three: B3 ends the second row.
    ColorSample* last = nullptr;
    // Finds the bottom right swatch, the largest y first and then the largest x. The swatches run
    // in threes by patch order, not by the chart's own two columns, so this is k = 5.
    for (QGraphicsItem* item : page->scene()->items()) {
        auto* sample = dynamic_cast<ColorSample*>(item);
        if (sample && (!last || sample->pos().y() > last->pos().y()
                       || (sample->pos().y() == last->pos().y() && sample->pos().x() > last->pos().x())))
            last = sample;
    }
    QVERIFY(last);
    QGraphicsView* view = page->chartView();
    const QPointF centre = last->mapToScene(QPointF(last->size() / 2, last->size() / 2));
    QApplication::setActiveWindow(m_frame.get());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(centre));
    PatchViewerWidget* viewer = m_frame->patchViewerWidget();
    QTRY_VERIFY(viewer->isVisible());
    QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("_sampleLabel"))->text(), QStringLiteral("ID: 6    Name: B3"));
    // Row 2 and column 1 in the data are shown counted from 1. Taking the place from the swatch
    // grid instead would give row 2, column 3.
    QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("_locationLabel"))->text(),
             QStringLiteral("Row: 3    Column: 2    Page:1"));
    m_frame->setPatchViewerVisible(false);
}

// When the build ends, the step button drops its progress and turns green
// before the message about the profile waits for the user.
void tst_PatchSetPages::profileStepShowsTheOutcomeWithItsMessage()
{
    start(eWorkflowType::PrinterProfilePro, 1);
    PrinterIccProfileView* page = m_frame->printerIccProfileView();
    QVERIFY(page);
    WorkflowButton* button = m_frame->workflowView()->iccProfileButton();
    // A build under way: the progress timer runs and has shown 55 %.
    page->onRunProgressTimer(true);
    // No profile is built: the page's progress signals are sent by hand, and the next check
    // expects them to have reached the button already.
    emit page->sgUpdateProgressValue(55);
    emit page->sgUpdateMetaInfo(QStringLiteral("55%"));
    QCOMPARE(button->metaInfo(), QStringLiteral("55%"));
    // Gets the button's three states once, at the first moment a message box is seen open.
    QStringList seen;
    ModalAnswer answer;
    QTimer watcher;
    // The message box runs an event loop of its own, in which this timer keeps firing. That allows
    // a look at the button while the test itself is still inside the emit below; the isEmpty()
    // test keeps only the first look.
    connect(&watcher, &QTimer::timeout, [&] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) && seen.isEmpty())
            seen << button->metaInfo() << QString::number(button->progressValue()) << QString::number(button->isGreen());
    });
    // The short interval lets the timer fire before the message has been answered and closed.
    watcher.start(1);
    // The emit returns only after the message has been shown and answered, so the results can be
    // checked without waiting.
    emit m_frame->printerIccProfileModel()->sgProfileCreationFinish(true, QString(), 0);
    QCOMPARE(answer.seen.size(), 1);
    QVERIFY(answer.seen.first().startsWith(QStringLiteral("Profile saved successfully.")));
    // Expected are no text, a progress of -1 and a green button, the flag being written as 1. The
    // extra parentheses keep the macro from splitting the braces at their commas.
    QCOMPARE(seen, (QStringList{QString(), QStringLiteral("-1"), QStringLiteral("1")}));
}

// On the profile settings page, under the window's style sheet, the
// intelligent-black box shows its mark, and full black greys it out.
void tst_PatchSetPages::settingsCheckBoxesShowTheirState()
{
    start(eWorkflowType::PrinterProfilePro, 1);
    PrinterProfileSettingsView* page = m_frame->printerProfileSettingsView();
    QVERIFY(page);
    showStep(m_frame->workflowView()->profileSettingsButton(), page);
    QCheckBox* box = page->_intelligentBlackCheckBox;
    QTRY_VERIFY(box->isVisible() && page->_maxBlackCheckBox->isVisible());
    // The boxes may start in any state, so full black is switched off first; while it is on, the
    // other box is disabled and ignores clicks.
    if (page->_maxBlackCheckBox->isChecked())
        QTest::mouseClick(page->_maxBlackCheckBox, Qt::LeftButton);
    QVERIFY(box->isEnabled());
    if (!box->isChecked())
        QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    // grab() renders the widget itself with its current style, so windows lying over it do not
    // matter.
    const QImage ticked = box->grab().toImage();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    const QImage unticked = box->grab().toImage();
    // The box is ticked again before full black goes on, so that the greyed picture also contains
    // a mark.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(page->_maxBlackCheckBox, Qt::LeftButton);
    // Full black only disables the box; its tick has to survive.
    QVERIFY(box->isChecked() && !box->isEnabled());
    const QImage greyed = box->grab().toImage();
    // Takes full black off again, so the page is left with the box enabled and ticked.
    QTest::mouseClick(page->_maxBlackCheckBox, Qt::LeftButton);
    // Gives the lightness of the darkest pixel, from 0 for black to 255 for white. An image
    // without pixels would give 255.
    const auto darkest = [](const QImage& image) {
        int least = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                least = qMin(least, image.pixelColor(x, y).lightness());
        return least;
    };
    // The mark is darker than the empty box's frame, and paler when greyed out.
    QVERIFY2(darkest(ticked) + 60 < darkest(unticked), qPrintable(QStringLiteral("%1 %2").arg(darkest(ticked)).arg(darkest(unticked))));
    // The margin of 60 keeps small differences from passing: with a mark at 40, the greyed one
    // must be lighter than 100.
    QVERIFY2(darkest(ticked) + 60 < darkest(greyed), qPrintable(QStringLiteral("%1 %2").arg(darkest(ticked)).arg(darkest(greyed))));
}

// The main window puts the display QA's reference charts into the workspace
// once it is up.
void tst_PatchSetPages::referenceChartsAtStart()
{
    // The size is 0 for a missing file as well as for an empty one, so one condition covers both.
    // A new QFileInfo is made for each try because an existing one may return a remembered size.
    for (int chart = 0; chart < ReferenceChartFiles::ChartCount; ++chart)
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(ReferenceChartFiles::path(chart)).size() > 0,
                                  qPrintable(ReferenceChartFiles::path(chart)), PalimorTest::waitMs(10000));
}

void tst_PatchSetPages::gridSceneFollowsMeasurement_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QPoint>>("visits"); // (row, column) after first and each next, from 1
    // A -1 marks a value that is not checked. After row 3 the marker returns to row 1.
    QTest::newRow("rows") << int(PatchGridScene::Row) << QList<QPoint>{{1, -1}, {2, -1}, {3, -1}, {1, -1}};
    // Two rows are measured at a time, so the marker goes from row 1 to row 3 and then back.
    QTest::newRow("double rows") << int(PatchGridScene::DoubleRow) << QList<QPoint>{{1, -1}, {3, -1}, {1, -1}};
    QTest::newRow("columns") << int(PatchGridScene::Column) << QList<QPoint>{{-1, 1}, {-1, 2}, {-1, 1}};
    // Runs through both columns of a row before going to the next row. The list stops at row 3, so
    // the return to the start is not checked here.
    QTest::newRow("patches") << int(PatchGridScene::Patch) << QList<QPoint>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}};
}

// One chart page of three rows of two patches (a second page holds one more):
// the scene draws the page and its marker walks the measuring order.
void tst_PatchSetPages::gridSceneFollowsMeasurement()
{
    QFETCH(int, mode);
    QFETCH(QList<QPoint>, visits);
    TestChartInfo chart;
    chart.setMeasurementDevice(5);
    chart.setNumberOfRows(3);
    chart.setNumberOfColumns(2);
    Quvx::PatchList_t patches;
    // Patches 0 to 5 fill page 1, with patch 5 at row 2, column 1. Patch 6 goes to row 0, column 0
    // of page 2.
    for (int i = 0; i < 7; ++i) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{10.0 * i, 0, 0, 0}));
        patch.location.page = i < 6 ? 1 : 2;
        patch.location.row = (i % 6) / 2;
        patch.location.column = i % 2;
        patches.append(patch);
    }
    chart.setCorePatches(patches);
    MeasurementModel model(&chart);
    // The model may add patches to the seven of the chart, so only the lower limit is checked.
    QVERIFY(model.patchList().size() >= 7);
    PatchGridScene scene;
    scene.setSelectionMode(PatchGridScene::eSelectionMode(mode));
    scene.drawPage(&model, 1);
    QCOMPARE(scene.rowCount(), 3);
    QCOMPARE(scene.columnCount(), 2);
    int items = 0;
    // Only patch items are counted, as the scene may contain others such as the marker; each match
    // adds 1.
    for (QGraphicsItem* item : scene.items())
        items += dynamic_cast<PatchControlItem*>(item) != nullptr;
    QCOMPARE(items, 6);
    for (int k = 0; k < visits.size(); ++k) {
        if (k == 0)
            scene.selectFirst();
        else
            scene.selectNext();
        // The scene counts rows and columns from 1, while the patch locations set above count from
        // 0.
        if (visits.at(k).x() > 0)
            QCOMPARE(scene.currentRow(), visits.at(k).x());
        if (visits.at(k).y() > 0)
            QCOMPARE(scene.currentColumn(), visits.at(k).y());
    }
    QVERIFY(scene.hasSelection());
    // The old page's items are removed before the next page is drawn. A count of 1 afterwards
    // shows that none of the six stayed.
    scene.clearPatches();
    scene.drawPage(&model, 2);
    items = 0;
    for (QGraphicsItem* item : scene.items())
        items += dynamic_cast<PatchControlItem*>(item) != nullptr;
    QCOMPARE(items, 1);
}

void tst_PatchSetPages::gridScenePaintsReplacedPatches_data()
{
    QTest::addColumn<bool>("assigned");
    // A finished measurement hands back a converted copy of the list.
    QTest::newRow("list assigned") << true;
    // Another holder's copy keeps the old patches and drops them later.
    QTest::newRow("list copied on write") << false;
}

// A shown measuring page whose chart patches are replaced under it: the
// patch items paint the patches the model holds now, never freed ones.
void tst_PatchSetPages::gridScenePaintsReplacedPatches()
{
    QFETCH(bool, assigned);
    TestChartInfo chart;
    chart.setMeasurementDevice(5);
    chart.setNumberOfRows(1);
    chart.setNumberOfColumns(2);
    Quvx::PatchList_t patches;
    for (int i = 0; i < 2; ++i) {
        Quvx::Patch patch;
        // A green target, replaced further down by a red one, so a stale item is easy to tell by
        // its colour.
        patch.addTargetColor(new Quvx::LabColorValue(60, -50, 0));
        patch.location.page = 1;
        patch.location.row = 0;
        patch.location.column = i;
        patches.append(patch);
    }
    chart.setCorePatches(patches);
    MeasurementModel model(&chart);
    PatchGridScene scene;
    scene.drawPage(&model, 1);
    QGraphicsView view(&scene);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Renders a 100 by 100 piece of the scene, starting at (90, 90), at its real size. Image pixel
    // (50, 50) is scene point (140, 140), which has to lie inside the first patch; the grey
    // filling would show if nothing were drawn there.
    const auto colourOfFirstPatch = [&scene] {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 100, 100), QRectF(90, 90, 100, 100));
        painter.end();
        return image.pixelColor(50, 50);
    };
    const QColor green = colourOfFirstPatch();
    Quvx::LabColorValue red(50, 60, 30);
    {
        // At first this copy shares its data with the model's list, and whichever of the two is
        // written to first gets data of its own.
        Quvx::PatchList_t held = model.patchList();
        if (assigned) {
            // Writing to the copy separates it, and assigning it back makes the model drop its old
            // list while the scene's items still exist.
            held[0].setTargetColor(&red);
            model.patchList() = held;
        } else {
            // Here the model's list is the one that separates, and the old patches live on in the
            // copy until the block ends.
            model.patchList()[0].setTargetColor(&red);
        }
    }
    // repaint() paints at once, after the copy has gone, so the items are drawn when the old
    // patches have lost that holder.
    view.viewport()->repaint();
    const QColor shown = colourOfFirstPatch();
    QVERIFY2(shown != green, qPrintable(shown.name()));
    // Being different from green is not enough; the colour must be exactly the one of the new
    // target.
    QCOMPARE(shown, red.displayRGB(-1));
    // The selection finds the items by the places they were drawn at.
    scene.setSelectionMode(PatchGridScene::Patch);
    // Row and column count from 1 here, so this is the second patch, placed at column 1 above.
    QVERIFY(scene.selectPatch(1, 2));
}

void tst_PatchSetPages::gridSceneShowsReadingsAloneForChartsWithoutAFile_data()
{
    QTest::addColumn<int>("kind"); // 0 a chart file, 1 a measured chart, 2 a reference chart
    QTest::addColumn<bool>("readingAlone");
    // The three rows differ in the model class and its flag, not in the patch, which is the same
    // each time.
    QTest::newRow("chart file") << 0 << false;
    QTest::newRow("measured chart without a file") << 1 << true;
    QTest::newRow("reference chart") << 2 << false;
}

// A measured patch: split into target and reading, or the reading alone
// where the model shows measured colours.
void tst_PatchSetPages::gridSceneShowsReadingsAloneForChartsWithoutAFile()
{
    QFETCH(int, kind);
    QFETCH(bool, readingAlone);
    TestChartInfo chart;
    chart.setMeasurementDevice(5);
    chart.setNumberOfRows(1);
    chart.setNumberOfColumns(1);
    Quvx::Patch patch;
    // Target and reading are kept as local values for the comparison at the end; the patch gets
    // copies of its own.
    Quvx::LabColorValue target(60, -50, 0);
    Quvx::LabColorValue reading(50, 60, 30);
    patch.addTargetColor(new Quvx::LabColorValue(target));
    auto* measured = new Quvx::MeasuredColorValue(ILLUMINATION_M1, &patch);
    measured->addColorValue(new Quvx::LabColorValue(reading));
    patch.addMeasuredColor(measured);
    patch.location.page = 1;
    patch.location.row = 0;
    patch.location.column = 0;
    chart.setCorePatches({patch});
    std::unique_ptr<MeasurementModel> model;
    // The scene uses either model through the base class. For kinds 1 and 2 the flag alone
    // separates a measured chart from a reference chart.
    if (kind == 0)
        model = std::make_unique<MeasurementModel>(&chart);
    else
        model = std::make_unique<NoTestChartMeasurementModel>(&chart, kind == 2);
    PatchGridScene scene;
    scene.drawPage(model.get(), 1);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    // The same piece of the scene as in the test before: image pixel (85, 85) is scene point (175,
    // 175) and pixel (15, 15) is (105, 105).
    scene.render(&painter, QRectF(0, 0, 100, 100), QRectF(90, 90, 100, 100));
    painter.end();
    // The lower right corner shows the reading for all three kinds, so only the upper left one
    // tells a split patch from a reading alone.
    QCOMPARE(image.pixelColor(85, 85), reading.displayRGB(-1));
    QCOMPARE(image.pixelColor(15, 15), readingAlone ? reading.displayRGB(-1) : target.displayRGB(-1));
}

// Supplies the program's main function. The moc file is included after it because the class with
// Q_OBJECT is defined in this source file and not in a header.
PALIMOR_TEST_MAIN(tst_PatchSetPages)
#include "tst_PatchSetPages.moc"
