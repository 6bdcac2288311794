/*
 * Exercises the display uniformity page and its measurement step against one shared record,
 * checking the grid preview, display choice, grey levels, saving and import. The select model is
 * built on the record and the select view on that model; the measurement tests build their own
 * model and view on the same record. Tests drive the views through slots, combo signals and show
 * events, then read the outcome from the record, signal spies and the folder of saved files. The
 * record is reset before each test, while the workflow type and saved files outlive a single test.
 */
#include "ColorChart.h"
#include "ColorSample.h"
#include "DisplayFixtures.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformitySelectModel.h"
#include "DisplayUniformitySelectView.h"
#include "DisplayUniformityMeasurementModel.h"
#include "DisplayUniformityMeasurementView.h"
#include "GridWidget.h"
#include "MeasuredColorValue.h"
#include "ModalAnswer.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QStackedWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Picks the ColorSample items out of the scene and skips whatever else it draws. The size is that
// of the last sample visited and stays 0 when there is none, so a caller should check the count as
// well.
QList<QPointF> squareOrigins(const ColorChart& scene, qreal& size)
{
    QList<QPointF> origins;
    size = 0;
    for (QGraphicsItem* item : scene.items()) {
        if (auto* sample = dynamic_cast<ColorSample*>(item)) {
            origins << sample->pos();
            size = sample->size();
        }
    }
    // Scene order says nothing about position, so the points are put in column order: by x, then
    // by y within equal x.
    std::sort(origins.begin(), origins.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    return origins;
}

// Reduces the points to their column positions (xs true) or row positions (xs false). Nine origins
// of a 3x3 grid give three values, each of them shared by three squares.
QList<qreal> distinct(const QList<QPointF>& points, bool xs)
{
    QList<qreal> values;
    for (const QPointF& point : points) {
        const qreal value = xs ? point.x() : point.y();
        // The comparison is exact, so two squares of one column must have been given the very same
        // coordinate to count once.
        if (!values.contains(value))
            values << value;
    }
    std::sort(values.begin(), values.end());
    return values;
}

// Every grey of every cell measured, Y falling away from the centre.
void measureAll(DisplayUniformityInfo& record)
{
    for (int cell = 0; cell < record.uniformityPatches.size(); ++cell)
        for (Quvx::Patch& patch : record.uniformityPatches[cell]) {
            auto* value = new Quvx::MeasuredColorValue(ILLUMINATION_EMISSIVE, nullptr);
            // The three greys of a cell get the same reading, so a value identifies its cell: cell
            // 0 has Y 120, cell 4 has Y 116 and cell 8 has Y 112. The import test relies on this
            // for cell 4.
            const double y = 120.0 - cell;
            value->addColorValue(new Quvx::XYZColorValue(0.95 * y, y, 1.08 * y));
            patch.setMeasuredColor(value);
        }
}

// Lists the saved measurement files for an n by n grid. The folder can hold files of earlier
// tests, so callers compare two listings rather than expect a fixed number.
QStringList savedFiles(int n)
{
    return QDir(WorkspaceUtilities::displayUniformityMeasurementsFolder(n)).entryList({"*.duxf"}, QDir::Files);
}

}

class tst_DisplayUniformitySelect : public QObject
{
    Q_OBJECT

    DisplayUniformityInfo record;
    // Declared after the record and before the view, so that each object outlives the one built on
    // its address.
    std::unique_ptr<DisplayUniformitySelectModel> model;
    std::unique_ptr<DisplayUniformitySelectView> view;

    // A failed QVERIFY in here returns from this helper only; the calling test is marked as failed
    // but runs on.
    void showPage()
    {
        // Showing a visible widget does nothing, so it is hidden first. That makes a second call
        // within one test a real new showing, which is what resets the grid and refreshes the
        // names.
        view->hide();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

private slots:
    void init()
    {
        // No display to pick on its own (a single display is chosen when shown).
        DisplaySelector::getInstance()->setDisplays({});
        // The record is a member of the test object and would otherwise carry the patches and
        // names of the previous test into the new model.
        record.reset();
        model = std::make_unique<DisplayUniformitySelectModel>(&record);
        view = std::make_unique<DisplayUniformitySelectView>(model.get());
        view->resize(900, 500);
    }

    void cleanup()
    {
        // The view goes first because it was built on a raw pointer to the model.
        view.reset();
        model.reset();
    }

    // With the selector emptied in init, both the name and the profile labels must be blank, while
    // the fixed caption is still there.
    void beforeAnyDisplay()
    {
        showPage();
        QCOMPARE(view->form().displayNameTitleLabel->text(), QString());
        QCOMPARE(view->form().displayProfileLabel->text(), QString());
        QCOMPARE(view->form().lblMeasurementCondition_6->text(), QString("Grid size:"));
    }

    void gridPreview_data()
    {
        QTest::addColumn<QString>("monitor");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("gridSize");
        QTest::addColumn<qreal>("squareSize");
        QTest::addColumn<QList<qreal>>("places");
        // Places are the square size plus a gap of 500, starting at 100: 100 + 2500 + 500 = 3100
        // for three squares a side, and 100 + 1666 + 500 = 2266 for five. The same list serves for
        // columns and rows.
        QTest::newRow("3x3 only") << "Monitor TG1530" << 0 << 3 << qreal(2500) << QList<qreal>{100, 3100, 6100};
        QTest::newRow("3x3 of two") << "Monitor TG1640" << 0 << 3 << qreal(2500) << QList<qreal>{100, 3100, 6100};
        QTest::newRow("5x5") << "Monitor TG1640" << 1 << 5 << qreal(1666)
                             << QList<qreal>{100, 2266, 4432, 6598, 8764};
    }

    void gridPreview()
    {
        QFETCH(QString, monitor);
        QFETCH(int, choice);
        QFETCH(int, gridSize);
        QFETCH(qreal, squareSize);
        QFETCH(QList<qreal>, places);
        // Put in place before the page is shown, so that the page appears with this monitor's
        // grids on offer.
        DisplayTest::useDisplay(monitor);
        showPage();
        QComboBox* grids = view->form().cbGridType;
        QCOMPARE(grids->count(), monitor.contains("TG1530") ? 1 : 2);
        QCOMPARE(grids->itemText(0), QString("3x3 Grid"));
        if (choice > 0) {
            grids->setCurrentIndex(choice);
            // QComboBox emits activated only for a choice made by the user, not for
            // setCurrentIndex, so the test emits it itself. Rows with choice 0 skip this and check
            // the grid that showing alone sets up.
            emit grids->activated(choice);
        }
        QCOMPARE(record.gridSize, gridSize);
        QCOMPARE(record.uniformityPatches.size(), gridSize * gridSize);
        // The outer list holds one entry per grid cell, the inner one the three greys measured
        // there.
        QCOMPARE(record.uniformityPatches.first().size(), 3);
        qreal size = 0;
        const QList<QPointF> origins = squareOrigins(*view->previewScene(), size);
        QCOMPARE(origins.size(), gridSize * gridSize);
        QCOMPARE(size, squareSize);
        QCOMPARE(distinct(origins, true), places);
        QCOMPARE(distinct(origins, false), places);
    }

    void showingAgainReturnsToTheFirstGrid()
    {
        showPage();
        // The signal alone is enough to switch the record to 5x5; the second showing must then
        // bring it back to 3x3 with nine cells.
        emit view->form().cbGridType->activated(1);
        QCOMPARE(record.gridSize, 5);
        showPage();
        QCOMPARE(view->form().cbGridType->currentIndex(), 0);
        QCOMPARE(record.gridSize, 3);
        QCOMPARE(record.uniformityPatches.size(), 9);
    }

    void choosingADisplay()
    {
        showPage();
        QSignalSpy green(view.get(), &DisplayUniformitySelectView::sgWorkflowStepSetGreen);
        // The name is left empty on purpose: the display index must be taken over and the step
        // marked even so.
        DisplayInfo unnamed;
        unnamed.displayId = 4;
        view->on_multipleDisplayWidget_displaySelected(unnamed);
        QCOMPARE(green.count(), 1);
        QCOMPARE(green.first().at(0).value<eWorkflowStep>(), eWorkflowStep::DisplayUniformity);
        QCOMPARE(green.first().at(1).toBool(), true);
        QCOMPARE(record.displayIndex, 4);
        // No profile for that index: an empty file name.
        QCOMPARE(view->form().displayProfileLabel->text(), QString());

        DisplayInfo named;
        named.name = "Studio Monitor";
        named.displayId = 2;
        view->on_multipleDisplayWidget_displaySelected(named);
        // Choosing sets displayName at once, whereas patchesDisplayName and the title label are
        // checked only after a new showing.
        QCOMPARE(record.displayName, QString("Studio Monitor"));
        // The measured name follows at the next showing.
        showPage();
        QCOMPARE(record.patchesDisplayName, QString("Studio Monitor"));
        QCOMPARE(view->form().displayNameTitleLabel->text(), QString("Studio Monitor"));
    }

    void workflowChangeClearsTheMeasurementStep()
    {
        QSignalSpy green(view.get(), &DisplayUniformitySelectView::sgWorkflowStepSetGreen);
        QSignalSpy changed(model.get(), &DisplayUniformitySelectModel::sgWorkflowChanged);
        // Lowered first, so that finding it raised below is the effect of the workflow change and
        // not left over from an earlier test.
        WorkflowSettings::instance()->setNeedToClearCalibration(false);
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayUniformity, -1);
        model->notifyWorkflowChanged();
        QVERIFY(WorkflowSettings::instance()->needToClearCalibration());
        QCOMPARE(changed.count(), 1);
        // The spy sits on the view while the notice is given to the model, so this also proves
        // that the two are connected. The step is reported once, with false.
        QCOMPARE(green.count(), 1);
        QCOMPARE(green.first().at(0).value<eWorkflowStep>(), eWorkflowStep::DisplayUniformityMeasurement);
        QCOMPARE(green.first().at(1).toBool(), false);
    }

    // The measurement step: its grey-level choice over the result grid.
    void measurementStepGreyLevels()
    {
        DisplayUniformityMeasurementModel measurement(&record);
        DisplayUniformityMeasurementView step(&measurement, nullptr);
        QComboBox* greys = step.form().cbGreyLevels;
        QCOMPARE(greys->count(), 3);
        QCOMPARE(greys->itemText(2), QString("Dark Gray(63, 63, 63)"));
        // The item data equals the item's index, the same number that the grid later holds as its
        // grey level.
        QCOMPARE(greys->itemData(1).toInt(), 1);
        QCOMPARE(greys->currentIndex(), 0);
        step.resize(900, 600);
        step.show();
        QVERIFY(step.grid());
        QCOMPARE(step.grid()->kinds(), (QList<int>{0, 8}));
        QCOMPARE(step.grid()->greyLevel, 0);
        // The connection follows visibility: it is there once the step has been shown and gone
        // after hide().
        QVERIFY(step.isConnected());
        QCOMPARE(step.form().colorGridStackWidget->currentWidget(), step.form().deviceCalibrationPage);
        step.on_cbGreyLevels_activated(2);
        QCOMPARE(step.grid()->greyLevel, 2);
        // An empty record leaves the grid as it was.
        GridWidget* before = step.grid();
        record.uniformityPatches.clear();
        step.onUpdateView();
        // Pointer equality shows that the widget was kept, not replaced by an equal one.
        QCOMPARE(step.grid(), before);
        step.hide();
        QVERIFY(!step.isConnected());
    }

    // The green column is the expected outcome and is true only when the run succeeded and the
    // grid is complete.
    void measurementRunEnds_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("green");
        QTest::newRow("complete run saved") << true << true << true;
        QTest::newRow("failed run dropped") << false << true << false;
        QTest::newRow("incomplete grid not saved") << true << false << false;
    }

    // A successful run writes a new file and marks the step; an
    // unsuccessful one drops the measurements and writes nothing.
    void measurementRunEnds()
    {
        QFETCH(bool, success);
        QFETCH(bool, complete);
        QFETCH(bool, green);
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayUniformity, -1);
        record.displayName = QStringLiteral("Studio");
        measureAll(record);
        // One missing grey in one cell is enough to make the grid incomplete: cell 3 keeps its
        // other two readings.
        if (!complete)
            record.uniformityPatches[3][1].clearMeasurements();
        DisplayUniformityMeasurementModel measurement(&record);
        DisplayUniformityMeasurementView step(&measurement, nullptr);
        QSignalSpy steps(&step, &DisplayUniformityMeasurementView::sgWorkflowStepSetGreen);
        QSignalSpy assets(&step, &DisplayUniformityMeasurementView::sgRebuildAssetView);
        QSignalSpy measured(&measurement, &DisplayUniformityMeasurementModel::sgDisplayUniformityMeasurements);
        const QStringList before = savedFiles(3);
        // The model's handler runs before the view's. The model announces measurements for a
        // successful run even when the grid is incomplete; completeness decides only about saving
        // and marking the step.
        measurement.onMeasurementsDone(success);
        step.onMeasurementsDone(success);
        QCOMPARE(measured.count(), success ? 1 : 0);
        // The step is reported once in all three cases; only the flag differs. The asset view is
        // rebuilt only when a file was written.
        QCOMPARE(steps.count(), 1);
        QCOMPARE(steps.first().at(0).value<eWorkflowStep>(), eWorkflowStep::DisplayUniformityMeasurement);
        QCOMPARE(steps.first().at(1).toBool(), green);
        QCOMPARE(assets.count(), green ? 1 : 0);
        const QStringList after = savedFiles(3);
        QCOMPARE(after.size(), before.size() + (green ? 1 : 0));
        if (green) {
            // QDir sorts by name, so last() is the last in the alphabet and not the newest. This
            // holds because "uni_Studio_" sorts after the "uni_Imported_" files of the import
            // test.
            QVERIFY(after.last().startsWith(QStringLiteral("uni_Studio_")));
            QVERIFY(record.hasAllMeasurements());
        }
        if (!success) {
            // Dropping the measurements keeps the layout of nine cells with three greys, so the
            // next run finds patches to fill.
            QCOMPARE(record.uniformityPatches.size(), 9);
            QCOMPARE(record.uniformityPatches.first().size(), 3);
            Quvx::MeasuredColorValue* value = nullptr;
            QVERIFY(!record.uniformityPatches[4][0].measuredColor(ILLUMINATION_EMISSIVE, value));
        }
    }

    // A saved run comes back through Import with the same readings; a
    // damaged file is refused with a message and changes nothing.
    void importReadsASavedRun()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayUniformity, -1);
        record.displayName = QStringLiteral("Imported");
        measureAll(record);
        DisplayUniformityMeasurementModel measurement(&record);
        DisplayUniformityMeasurementView step(&measurement, nullptr);
        step.saveMeasurements();
        const QStringList files = QDir(WorkspaceUtilities::displayUniformityMeasurementsFolder(3))
                                      .entryList({QStringLiteral("uni_Imported_*.duxf")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString saved = WorkspaceUtilities::displayUniformityMeasurementsFolder(3) + QLatin1Char('/') + files.first();
        // Replaces the measured patches with empty ones, so that the readings found later can only
        // have come from the file.
        record.createUniformityPatches(1);
        QVERIFY(!record.hasAllMeasurements());

        QSignalSpy steps(&step, &DisplayUniformityMeasurementView::sgWorkflowStepSetGreen);
        QString chosen = saved;
        ModalAnswer answer(QMessageBox::Ok);
        // The lambda holds a reference to chosen, so assigning a new path later redirects the next
        // import without a new answer. For this, chosen has to outlive the answer.
        answer.onDialog = [&chosen](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(chosen);
        };
        step.onImportButtonPressed(eWorkflowStep::DisplayUniformityMeasurement);
        QCOMPARE(steps.count(), 1);
        QCOMPARE(steps.first().at(1).toBool(), true);
        QVERIFY(record.hasAllMeasurements());
        Quvx::MeasuredColorValue* value = nullptr;
        Quvx::ColorValue* xyz = nullptr;
        QVERIFY(record.uniformityPatches[4][2].measuredColor(ILLUMINATION_EMISSIVE, value) && value);
        QVERIFY(value->color().colorValue(kQuvColorSpace_XYZ, xyz) && xyz);
        // Cell 4 was given Y = 120 - 4 = 116. Scaling by 1000 and rounding compares it to three
        // decimals, which leaves room for the conversion to text and back.
        QCOMPARE(qRound(xyz->coordinates().value(1) * 1000), 116000);

        QFile damaged(QDir::temp().filePath(QStringLiteral("damaged.duxf")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        QFile original(saved);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Only the first 300 bytes are kept, which cuts the document off. The file is closed
        // before the import so that the bytes are on disk when it is read.
        damaged.write(original.readAll().left(300));
        damaged.close();
        chosen = damaged.fileName();
        step.onImportButtonPressed(eWorkflowStep::DisplayUniformityMeasurement);
        QCOMPARE(steps.count(), 2);
        // The refused import reports the step with false, yet the readings of the first import are
        // still complete.
        QCOMPARE(steps.last().at(1).toBool(), false);
        QVERIFY(answer.seen.contains(QStringLiteral("Unable to load the measurements.")));
        QVERIFY(record.hasAllMeasurements());
    }

    // Import acts on the measurement step only; a cancelled dialog changes nothing.
    void importOnlyOnTheMeasurementStep()
    {
        DisplayUniformityMeasurementModel measurement(&record);
        DisplayUniformityMeasurementView step(&measurement, nullptr);
        QSignalSpy steps(&step, &DisplayUniformityMeasurementView::sgWorkflowStepSetGreen);
        ModalAnswer answer(QMessageBox::Cancel, false);
        step.onImportButtonPressed(eWorkflowStep::DisplayUniformity);
        QVERIFY(answer.seen.isEmpty());
        step.onImportButtonPressed(eWorkflowStep::DisplayUniformityMeasurement);
        // Just one dialog was seen over both calls, so the one for the other step returned without
        // asking.
        QCOMPARE(answer.seen.size(), 1);
        QVERIFY(steps.isEmpty());
        QCOMPARE(record.uniformityPatches.size(), 9);
    }
};

// The test class with Q_OBJECT is defined in this source, so the moc output has to be included
// here; without it the meta-object code would be missing at link time.
PALIMOR_TEST_MAIN(tst_DisplayUniformitySelect)
#include "tst_DisplayUniformitySelect.moc"
