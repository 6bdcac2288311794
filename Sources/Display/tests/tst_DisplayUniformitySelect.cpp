#include "ColorChart.h"
#include "ColorSample.h"
#include "DisplayFixtures.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformitySelectModel.h"
#include "DisplayUniformitySelectView.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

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
    std::sort(origins.begin(), origins.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    return origins;
}

QList<qreal> distinct(const QList<QPointF>& points, bool xs)
{
    QList<qreal> values;
    for (const QPointF& point : points) {
        const qreal value = xs ? point.x() : point.y();
        if (!values.contains(value))
            values << value;
    }
    std::sort(values.begin(), values.end());
    return values;
}

}

class tst_DisplayUniformitySelect : public QObject
{
    Q_OBJECT

    DisplayUniformityInfo record;
    std::unique_ptr<DisplayUniformitySelectModel> model;
    std::unique_ptr<DisplayUniformitySelectView> view;

    void showPage()
    {
        view->hide();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

private slots:
    void init()
    {
        // No display to pick on its own (a single display is chosen when shown).
        DisplaySelector::getInstance()->setDisplays({});
        record.reset();
        model = std::make_unique<DisplayUniformitySelectModel>(&record);
        view = std::make_unique<DisplayUniformitySelectView>(model.get());
        view->resize(900, 500);
    }

    void cleanup()
    {
        view.reset();
        model.reset();
    }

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
        DisplayTest::useDisplay(monitor);
        showPage();
        QComboBox* grids = view->form().cbGridType;
        QCOMPARE(grids->count(), monitor.contains("TG1530") ? 1 : 2);
        QCOMPARE(grids->itemText(0), QString("3x3 Grid"));
        if (choice > 0) {
            grids->setCurrentIndex(choice);
            emit grids->activated(choice);
        }
        QCOMPARE(record.gridSize, gridSize);
        QCOMPARE(record.uniformityPatches.size(), gridSize * gridSize);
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
        WorkflowSettings::instance()->setNeedToClearCalibration(false);
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayUniformity, -1);
        model->notifyWorkflowChanged();
        QVERIFY(WorkflowSettings::instance()->needToClearCalibration());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(green.count(), 1);
        QCOMPARE(green.first().at(0).value<eWorkflowStep>(), eWorkflowStep::DisplayUniformityMeasurement);
        QCOMPARE(green.first().at(1).toBool(), false);
    }
};

PALIMOR_TEST_MAIN(tst_DisplayUniformitySelect)
#include "tst_DisplayUniformitySelect.moc"
