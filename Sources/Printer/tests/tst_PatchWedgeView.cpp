#include "AppLayout.h"
#include "ColorChart.h"
#include "ColorChartView.h"
#include "ColorSample.h"
#include "ControlWedgeNames.h"
#include "ControlWedgeView.h"
#include "CxfWrapper.h"
#include "ModelFactory.h"
#include "TestChartModel.h"
#include "TestChartWrapper.h"
#include "PatchWedgeView.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Page
{
    PrinterQAInfo qa;
    TestChartInfo shared;
    ReferenceQASettingsModel model{nullptr, &shared, &qa};
    PatchWedgeView view{&model, nullptr, nullptr};

    Page()
    {
        view.resetWorkflowSteps();
        view.fillControlWedgeComboBox();
    }
};

// The largest x and y of the swatches and their count.
QPointF lastSwatch(const ColorChart* scene, int& count)
{
    QPointF last;
    count = 0;
    for (QGraphicsItem* item : scene->items()) {
        if (!dynamic_cast<ColorSample*>(item))
            continue;
        ++count;
        last.setX(qMax(last.x(), item->pos().x()));
        last.setY(qMax(last.y(), item->pos().y()));
    }
    return last;
}

}

class tst_PatchWedgeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(palimor);
        // The staged tree holds the profiles the swatches are drawn through.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
    }

    void theListOffersTheNamedWedges()
    {
        Page page;
        QCOMPARE(page.view._controlWedgeComboBox->count(), controlWedgeNames().size());
        QCOMPARE(page.view._controlWedgeComboBox->itemData(5).toInt(), 5);
        QCOMPARE(page.view._controlWedgeComboBox->itemData(6).toInt(), 8);
    }

    void swatchGrid_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("patches");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("columns");
        QTest::newRow("54 patches") << 0 << 54 << 1250 << 8;
        QTest::newRow("72 patches") << 10 << 72 << 1111 << 9;
        QTest::newRow("1674 patches") << 14 << 1674 << 243 << 41;
    }

    void swatchGrid()
    {
        QFETCH(int, type);
        QFETCH(int, patches);
        QFETCH(int, cell);
        QFETCH(int, columns);
        Page page;
        QSignalSpy meta(&page.view, &PatchWedgeView::sgUpdateMetaInfo);
        QSignalSpy steps(&page.view, &PatchWedgeView::sgWorkflowStepSetGreen);
        emit page.view._controlWedgeComboBox->activated(page.view._controlWedgeComboBox->findData(type));
        QCOMPARE(page.model.controlWedgeType(), type);
        QCOMPARE(meta.last().first().toString(), QString::number(patches));
        int count = 0;
        const QPointF last = lastSwatch(page.view.scene(), count);
        QCOMPARE(count, patches);
        QCOMPARE(int(last.x()), (columns - 1) * cell);
        QCOMPARE(int(last.y()), ((patches + columns - 1) / columns - 1) * cell);
        QCOMPARE(steps.count(), 3);
        QCOMPARE(page.view._patchWedgeTitleLabel->text(), controlWedgeNames().value(type));
        QCOMPARE(page.shared.title(), controlWedgeNames().value(type));
        QVERIFY(page.shared.controlWedge);
    }

    void anEmptyWedgeDrawsNothing()
    {
        Page page;
        page.model.wedgeChart().setPatches({}, QStringLiteral("Core"));
        QSignalSpy meta(&page.view, &PatchWedgeView::sgUpdateMetaInfo);
        page.view.onDrawControlWedgePatches();
        QCOMPARE(meta.last().first().toString(), QStringLiteral("0"));
        QVERIFY(page.view.scene()->items().isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void theShownTypeIsNotSetUpAgain()
    {
        Page page;
        const int index = page.view._controlWedgeComboBox->findData(8);
        emit page.view._controlWedgeComboBox->activated(index);
        page.shared.controlWedge = false;
        QSignalSpy reset(&page.model, &ReferenceQASettingsModel::sgResetReferenceChart);
        emit page.view._controlWedgeComboBox->activated(index);
        QCOMPARE(reset.count(), 0);
        QVERIFY(page.shared.controlWedge);
        // A dropped layout of the shown type is not set up again either.
        page.shared.setTitle(QString());
        Quvx::PatchList_t dropped;
        page.view.onControlWedgeDropped(8, dropped);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(page.shared.title(), controlWedgeNames().value(8));
    }

    void showingWithoutAWedgeSetsUpTheFirst()
    {
        Page page;
        QCOMPARE(page.model.controlWedgeType(), -1);
        page.view.show();
        QCOMPARE(page.model.controlWedgeType(), 0);
        QCOMPARE(page.view._controlWedgeComboBox->currentIndex(), 0);
        QCOMPARE(page.shared.measurementDevice(), 0);
        QCOMPARE(page.shared.patchCount(), 54);
        page.view.resize(500, 300);
        page.view.resize(1200, 900);
        QVERIFY(page.view.chartView()->mapToScene(page.view.chartView()->viewport()->rect())
                    .boundingRect()
                    .contains(QRectF(0, 0, 10000, 10000).adjusted(1, 1, -1, -1)));
    }

    // The wedge print-file page: what it offers by wedge type.
    void controlWedgePageOffers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("2009 wedge") << 0 << "Adobe PDF Files (*.pdf)"
                                    << QStringList{"Vexa", "Vexa 2", "Gantrel", "Gantrel 2", "Gantrel (Compatibility Mode)"}
                                    << true;
        QTest::newRow("strip on Gantrel") << 12 << "TIFF Files (*.tif)\nAdobe PDF Files (*.pdf)"
                                          << QStringList{"Gantrel", "Gantrel 2", "Gantrel (Compatibility Mode)"}
                                          << false;
    }

    void controlWedgePageOffers()
    {
        QFETCH(int, type);
        QFETCH(QString, filters);
        QFETCH(QStringList, devices);
        QFETCH(bool, enabled);
        TestChartWrapper wrapper;
        ModelFactory factory(&wrapper, CxfWrapper::getInstance());
        std::unique_ptr<TestChartModel> charts(factory.createTestChartModel());
        Page page;
        page.model.setUpControlWedge(type, false);
        ControlWedgeView view(charts.get(), &page.model);
        QCOMPARE(view.getSaveAsFilters(), filters);
        view.updatePreviewImage();
        QComboBox* list = view.findChild<QComboBox*>(QStringLiteral("deviceTypeComboBox"));
        QVERIFY(list);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QCOMPARE(shown, devices);
        QCOMPARE(list->isEnabled(), enabled);
        // A format the wedge does not offer writes nothing.
        QTemporaryDir folder;
        page.model.setUpControlWedge(3, false);
        QVERIFY(!view.saveTestChartImage(folder.filePath(QStringLiteral("w.eps")), ChartImageEps));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("w.eps"))));
    }

    // The page with the Media Wedge V3 drawn (build/screenshots/printerqa/wedge-page.png).
    void wedgePageScreenshot()
    {
        Page page;
        emit page.view._controlWedgeComboBox->activated(page.view._controlWedgeComboBox->findData(8));
        page.view.resize(1100, 700);
        page.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        const QImage shot = page.view.grab().toImage();
        QVERIFY(!shot.isNull());
        const QString folder = QStringLiteral(PALIMOR_SCREENSHOT_DIR "/printerqa");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(shot.save(folder + QStringLiteral("/wedge-page.png")));
        // The first swatch (solid cyan) is drawn in colour at the chart's top left.
        ColorChartView* view = page.view.chartView();
        const QPoint first = view->mapTo(&page.view, view->mapFromScene(QPointF(300, 300)));
        const QColor swatch = shot.pixelColor(first * shot.devicePixelRatio());
        QVERIFY2(swatch.saturation() > 60, qPrintable(swatch.name()));
    }
};

PALIMOR_TEST_MAIN(tst_PatchWedgeView)
#include "tst_PatchWedgeView.moc"
