/*
 * Tests the grey chart of the OBC step from its smallest part up to the whole page. Labels are
 * painted on a recording device that keeps text positions and lines, the two scene types are
 * checked by the positions of their items, and clicks are sent to them as mouse events. The page
 * tests run on a fresh set of records, models and page, with workflow type and colour space set
 * beforehand. A letter picked in a scene or in a combo box ends up as an index in the OBC record,
 * and from there decides whether the step turns green. A scene draws by chart state: -1 for no
 * chart, 0 for one being computed, 1 for a finished one.
 */
#include "ObcChartFixture.h"

#include "ModalAnswer.h"

#include <LabelWithoutPatch.h>
#include <MeasurementModel.h>
#include <OBCInfo.h>
#include <OBCParametersModel.h>
#include <OBCParametersView.h>
#include <TestChartWrapper.h>
#include <WorkFlow.h>
#include <WorkflowModel.h>
#include <OBCTestChartScene.h>
#include <PatchGridScene.h>
#include <PatchSetScene.h>
#include <LogText.h>
#include <TestEnvironment.h>

#include <QComboBox>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QGraphicsTextItem>
#include <QPaintEngine>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A paint device that records where text and lines are drawn.
class RecordingEngine : public QPaintEngine
{
public:
    // Claims all features, so that QPainter passes text and lines on as they are instead of
    // emulating them by other drawing calls.
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    // Must return true, otherwise QPainter stays inactive and nothing is recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // The position is the start of the baseline, rounded to whole pixels so that it can be
    // compared exactly.
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override
    {
        texts << qMakePair(p.toPoint(), textItem.text());
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->lines << lines[i];
    }
    // QPainter may deliver lines as integers or as floating-point numbers. Both overloads fill the
    // same list, so the test need not know which one was used.
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->lines << lines[i].toLine();
    }
    Type type() const override { return User; }

    QList<QPair<QPoint, QString>> texts;
    QList<QLine> lines;
};

// The smallest device a QPainter can work on. Its fixed size and resolution keep the recorded
// positions independent of the screen on which the test runs.
class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            // Width and height share this value; it only has to be larger than the labels painted,
            // 40 by 20 at most.
            return 200;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        default:
            return 1;
        }
    }
    // Mutable because paintEngine() is const but has to return a pointer that can be changed.
    mutable RecordingEngine engine;
};

// Ascending order goes from the bottom item to the top one, and among siblings of equal depth in
// the order of insertion. Without it the order would be reversed.
QList<QGraphicsItem*> itemsOf(QGraphicsScene& scene, const std::function<bool(QGraphicsItem*)>& keep)
{
    QList<QGraphicsItem*> kept;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        if (keep(item))
            kept << item;
    }
    return kept;
}

// The tests address patches by position in this list, so it must keep the drawing order: column by
// column, 18 to a column. dynamic_cast picks them out, as graphics items are not necessarily
// QObjects.
QList<PatchWithLabel*> patchesOf(QGraphicsScene& scene)
{
    QList<PatchWithLabel*> patches;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        if (auto* patch = dynamic_cast<PatchWithLabel*>(item))
            patches << patch;
    }
    return patches;
}

// Cycles through the values 1 to 9, so patch 0 and patch 9 are alike. 72 of them fill a chart of 4
// columns with 18 rows.
QList<Quvx::Patch> greys(int count)
{
    QList<Quvx::Patch> patches;
    for (int i = 0; i < count; ++i)
        patches << ObcChartFixture::printedPatch(1 + i % 9, 0, true);
    return patches;
}

// Sends only the release of the left button, which is the event the scenes react to. sendEvent()
// returns after the event was handled, so the outcome can be checked on the next line.
void release(QGraphicsScene& scene, const QPointF& at)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseRelease);
    event.setScenePos(at);
    event.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &event);
}

}

// The OBC step's grey chart: its scenes with patches, labels, selectors and
// overlays, the row labels without patches, and the OBC page.
class tst_OBCGrayChart : public QObject
{
    Q_OBJECT
private slots:
    // Resources linked in from a static library are not registered by themselves; this makes the
    // pictures available before a page or scene asks for them.
    void initTestCase() { Q_INIT_RESOURCE(palimor); }

    // Runs before each test. The workflow comes first, as the page is built for the type and
    // colour space in force, then the records, then the models that point to them, and the page
    // last.
    void init()
    {
        WorkFlow::createInstance(eWorkflowType::PrinterProfileOBC);
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
        m_chart.reset(new TestChartInfo);
        m_obc.reset(new OBCInfo);
        m_wrapper.reset(new TestChartWrapper);
        m_measurements.reset(new MeasurementModel(m_chart.get()));
        m_model.reset(new OBCParametersModel(nullptr, m_wrapper.get(), m_chart.get(), m_obc.get()));
        m_page.reset(new OBCParametersView(m_measurements.get(), m_model.get()));
        m_page->resize(900, 600);
    }

    // The page goes before the models it points to, and the OBC model before the records. The
    // records themselves are replaced by the next init(), when nothing refers to them any longer.
    void cleanup()
    {
        m_page.reset();
        m_model.reset();
        m_measurements.reset();
    }

    void pageStartsWithTheFormDefaults()
    {
        QCOMPARE(m_page->objectName(), QStringLiteral("_obcParametersView"));
        // Without a parent widget the unique_ptr is the only owner, and nothing deletes the page a
        // second time.
        QVERIFY(!m_page->parent());
        for (QComboBox* box : {m_page->_N8ComboBox, m_page->_N65ComboBox, m_page->_N5ComboBox, m_page->_N35ComboBox}) {
            // "-" for no choice and then the letters A to S: 1 + 19 = 20 entries, with S at index
            // 19.
            QCOMPARE(box->count(), 20);
            QCOMPARE(box->currentText(), QStringLiteral("-"));
            QCOMPARE(box->itemText(19), QStringLiteral("S"));
        }
        QVERIFY(m_page->_highGlossRadioButton->isChecked());
        QVERIFY(!m_page->_matteRadioButton->isChecked());
        QVERIFY(!m_page->_generateGreyChartButton->isEnabled());
        for (QWidget* panel : {m_page->basicConditionsWidget, m_page->glossLevelWidget, m_page->uvConditionWidget})
            QVERIFY(!panel->isHidden());
        QCOMPARE(m_page->_grayChartTypeComboBox->count(), 2);
        // The scene is a child of the view and disappears with it.
        QCOMPARE(m_page->scene()->parent(), m_page->graphicsView());
        QCOMPARE(m_page->graphicsView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        // The panel starts open, so a single click on its button folds it away.
        m_page->uvConditionButton->click();
        QVERIFY(m_page->uvConditionWidget->isHidden());
        m_page->_matteRadioButton->click();
        // Matte is stored as 1 and high gloss as 0. Both directions are checked, since 0 could
        // also be a value that was never written.
        QCOMPARE(m_obc->glossLevel(), 1);
        QVERIFY(!m_page->_highGlossRadioButton->isChecked());
        m_page->_highGlossRadioButton->click();
        QCOMPARE(m_obc->glossLevel(), 0);
    }

    void showingWithoutAChartVeilsIt()
    {
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        // Showing the page does not start a computation: the state stays at "no chart", printing
        // is disabled, but the button remains visible.
        QCOMPARE(m_model->grayChartState(), -1);
        QVERIFY(!m_page->_btnPrint->isEnabled());
        QVERIFY(!m_page->_btnPrint->isHidden());
        const QList<QGraphicsItem*> texts = itemsOf(*m_page->scene(), [](QGraphicsItem* item) {
            return item->type() == QGraphicsTextItem::Type;
        });
        // One text item in the whole scene: in this state the veil's message is there, and no
        // other text.
        QCOMPARE(texts.size(), 1);
        QCOMPARE(static_cast<QGraphicsTextItem*>(texts.first())->toPlainText(),
                 QStringLiteral("Test chart was not generated."));
        // Extra inks print nothing from here.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 3);
        // The change of colour space is not signalled to the page, so it is told to update. For
        // colour space 3 the print button disappears altogether instead of being disabled.
        m_page->onUpdateView();
        QVERIFY(m_page->_btnPrint->isHidden());
    }

    void lettersCompleteTheStepOnlyWithN8()
    {
        m_obc->setPatches(greys(72));
        // Patches put straight into the record are not noticed by the model; this call makes it
        // look again and move to state 1.
        m_model->onTestChartInfoUpdated();
        QCOMPARE(m_model->grayChartState(), 1);
        QList<bool> obcStep;
        // Keeps only the signals for the OBC step, in order of arrival, so that last() is its
        // present colour.
        connect(m_page.get(), &OBCParametersView::sgWorkflowStepSetGreen, this,
                [&obcStep](eWorkflowStep step, bool green) {
                    if (step == eWorkflowStep::OBC)
                        obcStep << green;
                });
        m_page->onGrayPatchLetterClicked(QStringLiteral("E"), OBCColumnN65);
        // Letters are stored from 0, so E is 4.
        QCOMPARE(m_obc->n65Index(), 4);
        QCOMPARE(m_page->_N65ComboBox->currentText(), QStringLiteral("E"));
        // A letter in the N65 column alone leaves the step unfinished.
        QCOMPARE(obcStep, QList<bool>{false});
        // The box has "-" in front: entry 3 is the letter C, stored as 3 - 1 = 2. Entry 0 below
        // becomes -1, no choice, and takes the green away again.
        m_page->on__N8ComboBox_activated(3);
        QCOMPARE(m_obc->n8Index(), 2);
        QCOMPARE(m_page->scene()->selectedLetter(OBCColumnN8), QStringLiteral("C"));
        QCOMPARE(obcStep.last(), true);
        m_page->on__N8ComboBox_activated(0);
        QCOMPARE(m_obc->n8Index(), -1);
        QCOMPARE(obcStep.last(), false);

        // A new chart type keeps the letters and marks them on its scene.
        m_page->on__N8ComboBox_activated(2);
        // The page replaces its scene here, so a pointer to the old one must not be kept; the
        // checks below ask for scene() afresh.
        m_page->on__grayChartTypeComboBox_activated(1);
        QCOMPARE(m_obc->grayChartType, 1);
        QVERIFY(qobject_cast<OBCVexaGen2TestChartScene*>(m_page->scene()));
        QCOMPARE(m_page->scene()->selectedLetter(OBCColumnN8), QStringLiteral("B"));
        QCOMPARE(m_page->scene()->selectedLetter(OBCColumnN65), QStringLiteral("E"));
        QCOMPARE(m_obc->n65Index(), 4);
        // The letter is not only remembered: its marker is shown on the new scene as well.
        QVERIFY(m_page->scene()->selector(OBCColumnN8)->isVisible());
    }

    void printAndSaveNeedAOnePageChart()
    {
        // Answers message boxes while it lives and records their texts in order. Without it the
        // first box would wait for a click and block the test.
        ModalAnswer answer;
        m_page->on__btnPrint_clicked();
        m_page->on__btnSaveAs_clicked();
        QCOMPARE(answer.seen, (QStringList{QStringLiteral("Please regenerate the gray chart before printing"),
                                          QStringLiteral("Please regenerate the gray chart before saving the image")}));
    }

    void measurementFilesOutsideTheOBCWorkflowAreIgnored()
    {
        QTemporaryDir folder;
        // The suffix is in capitals, so the file must be recognised regardless of case for the
        // second half of the test to reach the reader.
        const QString path = folder.filePath(QStringLiteral("grey.OXF"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a document");
        file.close();
        QSignalSpy green(m_page.get(), &OBCParametersView::sgWorkflowStepSetGreen);
        // In another workflow the drop has to be ignored before the file is opened: no message and
        // no step signal.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        {
            ModalAnswer answer;
            m_page->onMeasurementDropped(path);
            // Gives delayed work the chance to run, so that a late message would be seen too.
            QTest::qWait(20);
            QVERIFY(answer.seen.isEmpty());
            QCOMPARE(green.size(), 0);
        }
        // In the OBC workflow the file is read; a file that is not CxF3 is
        // refused by the reader, and the command ends there.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
        // Made only after the one in the block above is gone, so the two do not answer boxes at
        // the same time.
        ModalAnswer answer(QMessageBox::No, true);
        m_page->onMeasurementDropped(path);
        // Two boxes appear on the way, the second with the reader's error. The command then ends
        // in the log entry checked below, leaving steps and chart state untouched.
        QCOMPARE(answer.seen.size(), 2);
        QVERIFY(answer.seen.at(1).startsWith(QStringLiteral("Error reading CxF version information")));
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("CMD caught exception; command canceled.")));
        QCOMPARE(green.size(), 0);
        QCOMPARE(m_model->grayChartState(), -1);
    }

    void droppedOBCFileFillsTheStep()
    {
        QTemporaryDir folder;
        // Chart and OBC record are both filled, because the file saved below has to hold both for
        // the drop to restore the step.
        ObcChartFixture::fill(*m_chart);
        m_obc->setPatches(greys(72));
        // Index 4 is the letter E, which must reappear in the box after the drop.
        m_obc->setN8Index(4);
        const QString path = folder.filePath(QStringLiteral("Glossy.oxf"));
        QVERIFY(m_model->saveMeasurementFileWithOBC(path));
        // Empties both records, so whatever is found afterwards can only come from the file.
        m_chart->reset();
        m_obc->clear();
        QSignalSpy green(m_page.get(), &OBCParametersView::sgWorkflowStepSetGreen);
        QSignalSpy dropped(m_page.get(), &OBCParametersView::sgOBCMeasurementDropped);
        ModalAnswer answer(QMessageBox::No, true);
        m_page->onMeasurementDropped(path);
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(m_model->grayChartState(), 1);
        QCOMPARE(m_obc->patches().size(), 72);
        QCOMPARE(m_page->_N8ComboBox->currentText(), QStringLiteral("E"));
        QVERIFY(m_page->_generateGreyChartButton->isEnabled());
        // Steps can be reported more than once and also with false; only those turned green are
        // collected, as numbers.
        QList<int> steps;
        for (const QList<QVariant>& signal : green) {
            if (signal.at(1).toBool())
                steps << int(signal.at(0).value<eWorkflowStep>());
        }
        // On failure the message gives the number of green steps found.
        QVERIFY2(steps.contains(6) && steps.contains(7) && steps.contains(8) && steps.contains(11),
                 qPrintable(QStringLiteral("%1").arg(steps.size())));
        QVERIFY(answer.seen.isEmpty() || !answer.seen.contains(QStringLiteral("Please load a valid measurement file")));
    }


    void labelPaintsItsTextAndUnderline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("textAt");
        QTest::addColumn<bool>("line");
        // The expected positions fit one pattern: x is 10 in columns 0 and 1 and the width less 15
        // in columns 2 and 3, and y is half the height, rounded down, plus 5. So 30 by 15 in
        // column 3 gives (15, 12), and height 1 gives 0 + 5 = 5, below the label itself. A capital
        // S is the one text here without an underline; the small s shows that case matters.
        QTest::newRow("S in column 0") << "S" << 0 << 20 << 15 << QPoint(10, 12) << false;
        QTest::newRow("letter in column 3") << "B" << 3 << 30 << 15 << QPoint(15, 12) << true;
        QTest::newRow("height 1") << "C" << 1 << 40 << 1 << QPoint(10, 5) << true;
        QTest::newRow("lower-case s underlined") << "s" << 2 << 40 << 20 << QPoint(25, 15) << true;
    }

    void labelPaintsItsTextAndUnderline()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QPoint, textAt);
        QFETCH(bool, line);
        LabelWithoutPatch label(width, height, text, column);
        QCOMPARE(label.boundingRect(), QRectF(0, 0, width, height));
        RecordingDevice device;
        {
            // The inner block ends the painter, and with it the painting, before the recorded
            // lists are read.
            QPainter painter(&device);
            label.paint(&painter, nullptr, nullptr);
        }
        QCOMPARE(device.engine.texts.size(), 1);
        QCOMPARE(device.engine.texts.first().first, textAt);
        QCOMPARE(device.engine.texts.first().second, text);
        // The underline runs along the lower edge over the full width, from (0, height) to (width,
        // height).
        const QList<QLine> expected = line ? QList<QLine>{QLine(0, height, width, height)} : QList<QLine>();
        QCOMPARE(device.engine.lines, expected);
    }

    void baseSceneLaysOutTheGrid()
    {
        OBCTestChartScene scene;
        scene.setSceneRect(0, 0, 800, 600);
        scene.drawGrayChart(greys(72), 1);
        // Column c starts at list position c * 18, so position 17 is the last row of the first
        // column, labelled R.
        const QList<PatchWithLabel*> patches = patchesOf(scene);
        QCOMPARE(patches.size(), 72);
        // Column by column: patch 18 is column 1, row "A".
        QCOMPARE(patches.at(0)->pos(), QPointF(8, 30));
        QCOMPARE(patches.at(17)->pos(), QPointF(8, 30 + 17 * 28));
        QCOMPARE(patches.at(17)->label(), QStringLiteral("R"));
        for (int column = 0; column < 4; ++column) {
            // The step of 196 is a quarter of the width inside margins of 8: (800 - 16) / 4.
            // Patches are 193 wide, which leaves a gap of 3.
            QCOMPARE(patches.at(column * 18)->pos().x(), 8.0 + column * 196);
            // The index in the patch is not the position in the list: the first patch of column 2
            // stands at position 36 but has index 2.
            QCOMPARE(patches.at(column * 18)->index(), column);
            QCOMPARE(patches.at(column * 18)->boundingRect(), QRectF(0, 0, 193, 28));
            QVERIFY(patches.at(column * 18)->showLabel);
        }
        // Column 3, row 17: x = 8 + 3 * 196 = 596, y = 30 + 17 * 28 = 506.
        QCOMPARE(patches.last()->pos(), QPointF(596, 506));
        QVERIFY(patches.first()->colour() != QColor(Qt::gray));
        // A drawn chart has one selector per column from the beginning, hidden until a letter is
        // picked.
        for (int column = 0; column < 4; ++column) {
            QVERIFY(scene.selector(static_cast<OBCColumnIndex>(column)));
            QVERIFY(!scene.selector(static_cast<OBCColumnIndex>(column))->isVisible());
        }
    }

    void secondGenerationSceneLabelsTheRowsBeside()
    {
        OBCVexaGen2TestChartScene scene;
        scene.setSceneRect(0, 0, 800, 600);
        scene.drawGrayChart(greys(72), 1);
        const QList<PatchWithLabel*> patches = patchesOf(scene);
        QCOMPARE(patches.size(), 72);
        for (int column = 0; column < 4; ++column) {
            // The patches begin at 60 to leave room for the row letters on the left, and stand
            // closer together: 170 apart and 167 wide. The last column covers 570 to 737.
            QCOMPARE(patches.at(column * 18)->pos(), QPointF(60 + column * 170, 30));
            QCOMPARE(patches.at(column * 18)->boundingRect(), QRectF(0, 0, 167, 28));
            QVERIFY(!patches.at(column * 18)->showLabel);
        }
        QList<LabelWithoutPatch*> labels;
        for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
            if (auto* label = dynamic_cast<LabelWithoutPatch*>(item))
                labels << label;
        }
        // Two labels for each of the 18 rows, left and right one after the other: positions 0 and
        // 1 belong to row A, position 35 is the right label of row R.
        QCOMPARE(labels.size(), 36);
        QCOMPARE(labels.at(0)->pos(), QPointF(8, 30));
        QCOMPARE(labels.at(0)->column(), 0);
        QCOMPARE(labels.at(1)->pos(), QPointF(458, 30));
        QCOMPARE(labels.at(1)->column(), 3);
        // From 458 the right label reaches to 792, which keeps the margin of 8 from the scene's
        // edge at 800.
        QCOMPARE(labels.at(1)->boundingRect().width(), 334.0);
        QCOMPARE(labels.at(35)->text(), QStringLiteral("R"));
    }

    void shortListsDrawGrey_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("ten") << 10;
    }

    void shortListsDrawGrey()
    {
        QFETCH(int, count);
        OBCTestChartScene scene;
        scene.setSceneRect(0, 0, 400, 500);
        scene.drawGrayChart(greys(count), 1);
        const QList<PatchWithLabel*> patches = patchesOf(scene);
        // The grid is complete whatever the length of the list; positions beyond its end are drawn
        // in plain grey and the list is not read there.
        QCOMPARE(patches.size(), 72);
        for (int i = count; i < 72; ++i)
            QCOMPARE(patches.at(i)->colour(), QColor(Qt::gray));
    }

    void clicksMoveTheSelectorAndReportTheLetter()
    {
        OBCTestChartScene scene;
        scene.setSceneRect(0, 0, 800, 600);
        scene.drawGrayChart(greys(72), 1);
        QSignalSpy clicked(&scene, &OBCTestChartScene::sgGrayPatchLetterClicked);
        // Row "C" of the N5 column: hidden selector, placed at once.
        release(scene, QPointF(400 + 20, 30 + 2 * 28 + 5));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("C"));
        QCOMPARE(clicked.at(0).at(1).value<OBCColumnIndex>(), OBCColumnN5);
        PixmapItem* selector = scene.selector(OBCColumnN5);
        QVERIFY(selector->isVisible());
        QCOMPARE(selector->pos(), QPointF(400, 86));
        // No animation was made: a hidden selector has no earlier place from which it could slide.
        QVERIFY(selector->findChildren<QPropertyAnimation*>().isEmpty());
        // A visible selector slides.
        release(scene, QPointF(400 + 20, 30 + 5 * 28 + 5));
        // The new letter counts at once, while the selector is still on its way.
        QCOMPARE(scene.selectedLetter(OBCColumnN5), QStringLiteral("F"));
        QCOMPARE(selector->findChildren<QPropertyAnimation*>().size(), 1);
        // Waits for the end of the slide: row F is at 30 + 5 * 28 = 170.
        QTRY_COMPARE(selector->pos(), QPointF(400, 170));
        // Empty space and the white ground select nothing.
        release(scene, QPointF(2, 2));
        // The last row ends at 506 + 28 = 534, so this point is below the chart, and the one
        // before is in the corner margin. Neither may add a signal to the two already counted.
        release(scene, QPointF(400, 590));
        QCOMPARE(clicked.size(), 2);
    }

    void redrawKeepsTheLettersOverlaysForgetThem()
    {
        OBCTestChartScene scene;
        scene.setSceneRect(0, 0, 800, 600);
        scene.drawGrayChart(greys(72), 1);
        QVERIFY(scene.selectLetter(QStringLiteral("D"), OBCColumnN8));
        QVERIFY(scene.selectLetter(QStringLiteral("Q"), OBCColumnN35));
        // The grid has 18 rows, A to R. S has no patch, so the choice is refused and the column's
        // selector stays hidden.
        QVERIFY(!scene.selectLetter(QStringLiteral("S"), OBCColumnN65));
        QVERIFY(!scene.selector(OBCColumnN65)->isVisible());

        scene.clear();
        // clear() deletes the items, selectors among them. The scene must then answer null instead
        // of an old pointer, and refuse letters until a chart is drawn again.
        QVERIFY(!scene.selector(OBCColumnN8));
        QVERIFY(scene.selectLetter(QStringLiteral("D"), OBCColumnN8) == false);
        QCOMPARE(scene.selectedLetter(OBCColumnN8), QString());
        // Neither a null patch nor a column outside 0 to 3 may do harm here, even with the
        // selectors gone.
        scene.moveSelector(nullptr, static_cast<OBCColumnIndex>(7));
        QVERIFY(scene.selectLetter(QStringLiteral("Q"), OBCColumnN35) == false);
    }

    void redrawInStateOnePutsThePicksBack()
    {
        OBCTestChartScene scene;
        scene.setSceneRect(0, 0, 800, 600);
        scene.drawGrayChart(greys(72), 1);
        QVERIFY(scene.selectLetter(QStringLiteral("D"), OBCColumnN8));
        QVERIFY(scene.selectLetter(QStringLiteral("Q"), OBCColumnN35));
        scene.clear();
        // Drawing in state 1 creates new selectors and puts them on the letters picked before
        // clear().
        scene.drawGrayChart(greys(72), 1);
        // D is row 3, at 30 + 84 = 114; Q below is row 16, at 30 + 448 = 478.
        QCOMPARE(scene.selector(OBCColumnN8)->pos(), QPointF(8, 30 + 3 * 28));
        QVERIFY(scene.selector(OBCColumnN8)->isVisible());
        QCOMPARE(scene.selector(OBCColumnN35)->pos(), QPointF(596, 30 + 16 * 28));
        QVERIFY(!scene.selector(OBCColumnN5)->isVisible());
        // Picks that are restored are placed directly; a slide on each redraw would suggest that
        // something had changed.
        QVERIFY(scene.selector(OBCColumnN8)->findChildren<QPropertyAnimation*>().isEmpty());
    }

    void overlaysVeilTheChart_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPointF>("textAt");
        QTest::addColumn<bool>("picture");
        // The positions refer to a scene of 800 by 600 with its centre at (400, 300): this text
        // starts 80 left of the centre, the longer one below 110. Only the missing chart comes
        // with a picture.
        QTest::newRow("no chart") << -1 << "Test chart was not generated." << QPointF(320, 300) << true;
        QTest::newRow("computing") << 0 << "Test chart generation in progress..." << QPointF(290, 300) << false;
    }

    void overlaysVeilTheChart()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(QPointF, textAt);
        QFETCH(bool, picture);
        // The veil must look the same on both kinds of scene, so the same numbers are checked for
        // each.
        for (bool secondGeneration : {false, true}) {
            std::unique_ptr<OBCTestChartScene> scene(secondGeneration ? new OBCVexaGen2TestChartScene
                                                                      : new OBCTestChartScene);
            scene->setSceneRect(0, 0, 800, 600);
            scene->drawGrayChart(greys(72), 1);
            QVERIFY(scene->selectLetter(QStringLiteral("B"), OBCColumnN8));
            scene->clear();
            // A full list is passed on purpose: the state alone decides that the chart is veiled,
            // and drawing in this state also drops the letter B picked before.
            scene->drawGrayChart(greys(72), state);
            QCOMPARE(scene->selectedLetter(OBCColumnN8), QString());
            QVERIFY(!scene->selector(OBCColumnN8));
            const QList<QGraphicsItem*> texts =
                itemsOf(*scene, [](QGraphicsItem* item) { return item->type() == QGraphicsTextItem::Type; });
            QCOMPARE(texts.size(), 1);
            auto* message = static_cast<QGraphicsTextItem*>(texts.first());
            QCOMPARE(message->toPlainText(), text);
            QCOMPARE(message->pos(), textAt);
            QCOMPARE(message->font().pixelSize(), 12);
            const QList<QGraphicsItem*> pictures =
                itemsOf(*scene, [](QGraphicsItem* item) { return item->type() == QGraphicsPixmapItem::Type; });
            // No selectors exist at this point, so a pixmap item in the scene can only be the
            // veil's picture.
            QCOMPARE(pictures.size(), picture ? 1 : 0);
            if (picture)
                QCOMPARE(pictures.first()->pos(), QPointF(370, 240));
            // The veil lies over the whole chart: clicks select nothing.
            QSignalSpy clicked(scene.get(), &OBCTestChartScene::sgGrayPatchLetterClicked);
            // Without the veil this point would hit row C of the first column, which covers 86 to
            // 114 in height on both kinds of scene.
            release(*scene, QPointF(100, 100));
            QCOMPARE(clicked.size(), 0);
        }
    }

private:
    // Records first, then models, then the page: members are destroyed in reverse order, so
    // nothing outlives what it points to even without cleanup().
    std::unique_ptr<TestChartInfo> m_chart;
    std::unique_ptr<OBCInfo> m_obc;
    std::unique_ptr<TestChartWrapper> m_wrapper;
    std::unique_ptr<MeasurementModel> m_measurements;
    std::unique_ptr<OBCParametersModel> m_model;
    std::unique_ptr<OBCParametersView> m_page;
};

PALIMOR_TEST_MAIN(tst_OBCGrayChart)
#include "tst_OBCGrayChart.moc"
