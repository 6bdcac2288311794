/*
 * Checks the models that hold colour patches, the views and scenes that draw them, and the tables
 * and chart files they are loaded from. A typical test changes a model, then compares the signal
 * counts, the positions in the graphics scene and the text in the log. The workflow type is global
 * state: two tests change it and leave it changed for those that follow. Order matters for the
 * reference charts too, since one test expects a chart file to be absent and the last one installs
 * it.
 */
#include "ModalAnswer.h"
#include "AppLayout.h"
#include "BasePatchSetModel.h"
#include "BasePatchSetView.h"
#include "CmykColorValue.h"
#include "CxfMessages.h"
#include "ColorSample.h"
#include "ImagePatchSetModel.h"
#include "LogText.h"
#include "MeasuredColorValue.h"
#include "PatchSetModel.h"
#include "PatchSetScene.h"
#include "ReferenceChartFiles.h"
#include "RgbColorValue.h"
#include "SpotColorPatchSetModel.h"
#include "StandardPatchSetModel.h"
#include "TestChartInfo.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "WedgeTables.h"
#include "WorkflowModel.h"

#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <Quartzel.h>

namespace {

QString builtinProfile(const QString& name)
{
    return PalimorTest::stageDir() + QStringLiteral("/Resources/Profiles/") + name;
}

// Only the first coordinate varies, so the patches of one list differ in a single channel. In
// rgbPatches(), index 2 gives (20, 100, 50), and lists of up to 26 patches keep the value within
// 255.
Quvx::Patch rgbPatch(int value)
{
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{double(value), 100, 50}));
    return patch;
}

Quvx::PatchList_t rgbPatches(int n)
{
    Quvx::PatchList_t patches;
    for (int i = 0; i < n; ++i)
        patches.append(rgbPatch(i * 10));
    return patches;
}

// The scene returns items in stacking order, which says nothing about the layout. Sorting by row
// and then by column lets a test write positions in reading order. The exact comparison of y works
// because swatches of one row share the same y.
QList<QPointF> swatchPositions(QGraphicsScene* scene)
{
    QList<QPointF> positions;
    for (QGraphicsItem* item : scene->items(Qt::AscendingOrder))
        positions << item->pos();
    std::sort(positions.begin(), positions.end(), [](const QPointF& a, const QPointF& b) {
        return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
    });
    return positions;
}

}

class tst_PatchSetFamily : public QObject
{
    Q_OBJECT

private:
    // Holds the picture the tests write and is deleted together with the test object.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the application directory into the same stage tree that builtinProfile() builds
        // its paths from.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
        Q_INIT_RESOURCE(palimor);
        // Installs a handler that ignores whatever it is given, so CXF messages go nowhere during
        // these tests.
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
    }

    void baseModelKeepsANamedList()
    {
        BasePatchSetModel model;
        QSignalSpy changed(&model, &BasePatchSetModel::sgPatchesChanged);
        Quvx::PatchList_t patches = rgbPatches(3);
        model.setPatches(patches, QStringLiteral("Three"));
        QCOMPARE(model.patches()->size(), 3);
        // Passes the model its own list. If setPatches() took it by reference and cleared its
        // storage before copying, the three patches would be lost here.
        model.setPatches(*model.patches(), QStringLiteral("Renamed"));
        QCOMPARE(model.patches()->size(), 3);
        QCOMPARE(model.patchSetName, QStringLiteral("Renamed"));
        QCOMPARE(changed.count(), 2);
        // With false the list and the name are emptied silently: the count stays at the two
        // signals from setPatches().
        model.clearPatches(false);
        QVERIFY(model.patches()->isEmpty());
        QVERIFY(model.patchSetName.isEmpty());
        QCOMPARE(changed.count(), 2);
    }

    void viewDrawsSquareGrids_data()
    {
        QTest::addColumn<int>("count");
        // Index of the patch to leave without a colour, or -1 for none.
        QTest::addColumn<int>("missing");
        QTest::addColumn<QList<QPointF>>("positions");
        QTest::newRow("none") << 0 << -1 << QList<QPointF>{};
        QTest::newRow("one") << 1 << -1 << QList<QPointF>{{0, 0}};
        QTest::newRow("three") << 3 << -1 << QList<QPointF>{{0, 0}, {5000, 0}, {0, 5000}};
        // Patch 1 has no colour, so patch 2 moves up into the second cell at (5000, 0). The
        // swatches keep the size for three patches, not for the two that are drawn.
        QTest::newRow("gap filled") << 3 << 1 << QList<QPointF>{{0, 0}, {5000, 0}};
    }
    void viewDrawsSquareGrids()
    {
        QFETCH(int, count);
        QFETCH(int, missing);
        QFETCH(QList<QPointF>, positions);
        BasePatchSetModel model;
        Quvx::PatchList_t patches = rgbPatches(count);
        // A default-constructed patch has no target colour, which is what the view fails to draw
        // and logs.
        if (missing >= 0)
            patches[missing] = Quvx::Patch();
        // The view is built while the model is still empty, so the drawing below comes from the
        // model's change and not from the constructor.
        GenericPatchSetView view(&model, nullptr);
        QSignalSpy shown(&view, &BasePatchSetView::sgViewPatchesChanged);
        model.setPatches(patches, QStringLiteral("Grid"));
        QCOMPARE(swatchPositions(view.scene()), positions);
        // One signal per change, also for the row with no patches at all.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.first().first().toString(), QStringLiteral("Grid"));
        // The cell size is 10000 divided by one more than the whole part of the square root. Three
        // patches give 1 + 1 = 2 cells to a row and a size of 5000; a single patch also gets 5000.
        // The cast relies on the scene holding nothing but ColorSample items.
        for (QGraphicsItem* item : view.scene()->items())
            QCOMPARE(static_cast<ColorSample*>(item)->size(), qreal(10000 / (int(std::sqrt(double(count))) + 1)));
        if (missing >= 0)
            QVERIFY(PalimorTest::mainLogText().contains(
                QStringLiteral("BasePatchSetView::drawPatches(): Couldn't set target color %1.").arg(missing)));
    }

    void twentyFourPatchesFiveToARow()
    {
        BasePatchSetModel model;
        GenericPatchSetView view(&model, nullptr);
        // The square root of 24 is about 4.9, so a row has 4 + 1 = 5 cells of size 2000. Index 4
        // ends the first row at x = 8000, index 5 starts the second, and index 23 lands in row 4,
        // column 3, at (6000, 8000).
        Quvx::PatchList_t patches = rgbPatches(24);
        model.setPatches(patches, QString());
        const QList<QPointF> positions = swatchPositions(view.scene());
        QCOMPARE(positions.size(), 24);
        QCOMPARE(positions.at(4), QPointF(8000, 0));
        QCOMPARE(positions.at(5), QPointF(0, 2000));
        QCOMPARE(positions.last(), QPointF(6000, 8000));
    }

    void pictureModelWithoutAUsableProfile()
    {
        ImagePatchSetModel model;
        QSignalSpy extracted(&model, &ImagePatchSetModel::sgPatchesExtractedFromImage);
        QSignalSpy changed(&model, &BasePatchSetModel::sgPatchesChanged);
        // A missing file gives no signal at all and leaves the stored path empty.
        model.loadImage(QStringLiteral("/nowhere.png"), 0);
        QCOMPARE(extracted.count(), 0);
        QCOMPARE(model.imageFilePath(), QString());

        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        // Two dots in the name, to show below that the patch set is called after the part before
        // the first one.
        const QString picture = m_dir.filePath(QStringLiteral("red.sunset.png"));
        QVERIFY(image.save(picture));
        // Without a target profile the extraction reports false and the patches do not change, yet
        // the path is kept. That kept path is what makes the next step possible.
        model.loadImage(picture, 20);
        QCOMPARE(extracted.count(), 1);
        QCOMPARE(extracted.first().first().toBool(), false);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.imageFilePath(), picture);
        QVERIFY(PalimorTest::mainLogText().contains(
            QStringLiteral("ImagePatchSetModel::extractImageColors(): colorspace is undefined.")));

        // Setting the profile repeats the extraction for the stored picture, without another
        // loadImage(). This time it succeeds and brings the first change signal.
        model.setTargetColorProfilePath(builtinProfile(QStringLiteral("sRGB-Profile.icc")));
        QCOMPARE(extracted.count(), 2);
        QCOMPARE(extracted.last().first().toBool(), true);
        QCOMPARE(model.patchSetName, QStringLiteral("red"));
        QVERIFY(!model.patches()->isEmpty());
        // Only an out parameter; the returned bool is what tells whether an RGB target exists.
        Quvx::ColorValue* device = nullptr;
        QVERIFY(model.patches()->first().targetColor(kQuvColorSpace_RGB, device));
        QCOMPARE(changed.count(), 1);
        // The working copy of the picture in the temp folder must not stay behind.
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + QStringLiteral("/image_temp.png")));

        // Patches from elsewhere cut the link to the picture, so the path is emptied. Setting the
        // path again afterwards neither extracts nor signals: the four patches stay, and the two
        // changes counted are the extraction and this replacement.
        model.replacePatches(rgbPatches(4));
        QCOMPARE(model.imageFilePath(), QString());
        model.setImageFilePath(picture);
        QCOMPARE(model.colorCount(), 4);
        QCOMPARE(changed.count(), 2);
    }

    void pictureViewRefusesOtherFormats()
    {
        ImagePatchSetModel model;
        ImagePatchSetView view(&model, nullptr);
        QCOMPARE(view.objectName(), QStringLiteral("ImagePatchSetForm"));
        QCOMPARE(view._imgStackWidget->currentIndex(), 0);
        ModalAnswer answer;
        // The complaint is about the extension, so the refusal does not depend on what the file
        // holds.
        view.loadImage(QStringLiteral("/photos/picture.gif"));
        QCOMPARE(answer.seen,
                 QStringList{QStringLiteral("Image file format 'gif' not supported. Supported extensions are "
                                            "(jpg, jpeg, tif, tiff, png).")});
        QStringList empty;
        // A drop without files is ignored: the count stays at the one message from before.
        view.on__imgDropAreaWidget_filesDropped(empty);
        QCOMPARE(answer.seen.size(), 1);
    }

    void spotColoursFromDroppedColours()
    {
        SpotColorPatchSetModel model(nullptr);
        model.setTargetColorProfilePath(builtinProfile(QStringLiteral("sRGB-Profile.icc")));
        SpotColorPatchSetView view(&model, nullptr);
        QSignalSpy shown(&view, &BasePatchSetView::sgViewPatchesChanged);
        const double labs[2][3] = {{50, 40, 20}, {70, -20, 30}};
        KZRStatus status = KZR_SUCCESS;
        QuvColorVec_t colors;
        // The test owns the colours it creates here and releases them further down, after the
        // model has given up its patches.
        for (const auto& lab : labs)
            colors.push_back(QuvColorCreate(lab, 3, kQuvColorSpace_Lab, nullptr, &status));
        QVERIFY(model.loadFromColors(colors));
        QCOMPARE(model.patchSetName, QStringLiteral("Spot Colors"));
        QCOMPARE(model.patches()->size(), 2);
        // Page 1 of the stack shows while there are colours, and page 0 returns once the list is
        // empty.
        QCOMPARE(view._spotStackWidget->currentIndex(), 1);
        QCOMPARE(shown.count(), 1);
        // Called directly with the checked flag a click would pass. It takes out both patches at
        // once and leaves the remove button disabled.
        view.on__removeSpotBtn_clicked(true);
        QVERIFY(model.patches()->isEmpty());
        QCOMPARE(view._spotStackWidget->currentIndex(), 0);
        QVERIFY(!view._removeSpotBtn->isEnabled());
        for (QuvColorRef color : colors)
            QuvColorRelease(color);

        ModalAnswer answer;
        // This test never creates the file, so the extraction has to fail. The message gives the
        // file name without its folder.
        QStringList files{m_dir.filePath(QStringLiteral("Brand.Spots.cxf"))};
        view.on__spotDropAreaWidget_filesDropped(files);
        QCOMPARE(answer.seen, QStringList{QStringLiteral("Unable to extract color(s) from file Brand.Spots.cxf")});
        QVERIFY(model.patchSetName.isEmpty());
    }

    void swatchelReferenceChart()
    {
        // Stays in force after this test, until sceneStacksColumns() sets another type.
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayQA, -1);
        DisplayStandardPatchSetModel model;
        QSignalSpy changed(&model, &BasePatchSetModel::sgPatchesChanged);
        // Starts as true so that the check below proves the call wrote false.
        bool needsReference = true;
        // Set 4 needs a profile. None is set yet, so loading fails with a line in the display log
        // and no change signal.
        QVERIFY(!model.loadStandardPatchSet(4, &needsReference));
        QVERIFY(!needsReference);
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("No display profile active for DisplayName: ")));
        QCOMPARE(changed.count(), 0);

        model.setTargetColorProfilePath(builtinProfile(QStringLiteral("sRGB-Profile.icc")));
        QVERIFY(model.loadStandardPatchSet(5, &needsReference));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.patchSetName, QStringLiteral("Swatchel\u00ae 24 Patch"));
        QCOMPARE(model.patches()->size(), 24);
        // Each patch must carry an emissive measurement, holding both a spectrum and Lab, as well
        // as an RGB target. The pointers only receive results; the returned bools are the check.
        for (const Quvx::Patch& patch : *model.patches()) {
            Quvx::MeasuredColorValue* measured = nullptr;
            Quvx::ColorValue* value = nullptr;
            QVERIFY(patch.measuredColor(ILLUMINATION_EMISSIVE, measured));
            QVERIFY(measured->color().colorValue(kQuvColorSpace_Spectral, value));
            QVERIFY(measured->color().colorValue(kQuvColorSpace_Lab, value));
            QVERIFY(patch.targetColor(kQuvColorSpace_RGB, value));
        }

        // The flag does not follow the return value: set 4 failed above with false, while the
        // unknown set 7 fails with true.
        QVERIFY(!model.loadStandardPatchSet(7, &needsReference));
        QVERIFY(needsReference);
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Unsupported standardPatchSetType")));
        // Chart 2 is not installed at this point, so opening it fails. This test must therefore
        // run before referenceChartsInstalledAndRead().
        QVERIFY(!model.loadStandardPatchSet(2, &needsReference));
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Error opening stream from file: ")
                                                    + DisplayStandardPatchSetModel::referenceChartPath(2)));
        // Failed loads leave the patches loaded before them in place.
        QCOMPARE(model.patches()->size(), 24);
        // Also takes the set type back to 4, although 5 was the last one loaded successfully.
        model.reset();
        QVERIFY(model.patches()->isEmpty());
        QCOMPARE(model.standardPatchSetType(), 4);
    }

    void sceneStacksColumns()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOptimization, 0);
        TestChartWrapper wrapper;
        TestChartInfo chart;
        // The model keeps a pointer to the chart, so the patches set on the chart afterwards reach
        // the scene through it.
        PatchSetModel model(&wrapper, nullptr, &chart);
        chart.setImagePatches(rgbPatches(5));
        PatchSetScene scene(nullptr);
        scene.model = &model;
        // Two patches to a column: five of them fill x = 0 and x = 3000 with two each and leave
        // one at x = 6000. The positions below are sorted by row, so they do not show the drawing
        // order.
        scene.drawPatchesByColumn(QStringLiteral("Image"), 2);
        QCOMPARE(swatchPositions(&scene),
                 (QList<QPointF>{{0, 0}, {3000, 0}, {6000, 0}, {0, 3000}, {3000, 3000}}));
        chart.clearImagePatches();
        // Drawing an empty list leaves the old five items in the scene instead of clearing it.
        scene.drawPatchesByColumn(QStringLiteral("Image"), 2);
        QCOMPARE(scene.items().size(), 5);
        Quvx::PatchList_t broken = rgbPatches(5);
        // Drawing stops at the first patch without a colour: indices 0 to 2 appear and index 4
        // does not. The grid view differs, as it skips the gap and carries on.
        broken[3] = Quvx::Patch();
        chart.setImagePatches(broken);
        scene.drawPatchesByColumn(QStringLiteral("Image"), 2);
        QCOMPARE(scene.items().size(), 3);
        QVERIFY(PalimorTest::mainLogText().contains(
            QStringLiteral("PatchSetScene::drawPatchesByColumn(): Error getting targetColor at index 3.")));
    }

    void labelledSwatches_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("labelX");
        QTest::addColumn<QColor>("labelColour");
        // The label's side and colour follow the index: 1 puts black text on the left, 2 puts
        // white text on the right.
        QTest::newRow("left, black") << 1 << 10 << QColor(Qt::black);
        QTest::newRow("right, white") << 2 << 85 << QColor(Qt::white);
    }
    void labelledSwatches()
    {
        QFETCH(int, index);
        QFETCH(int, labelX);
        QFETCH(QColor, labelColour);
        PatchWithLabel item(100, 25, QColor(128, 128, 128), QStringLiteral("W"), index);
        QCOMPARE(item.boundingRect(), QRectF(0, 0, 100, 25));
        QCOMPARE(item.label(), QStringLiteral("W"));
        QImage image(100, 25, QImage::Format_RGB32);
        // Starts red, so the grey found later can only come from the item's own painting.
        image.fill(Qt::red);
        QPainter painter(&image);
        // Passes no style option and no widget, so paint() has to work without them.
        item.paint(&painter, nullptr, nullptr);
        painter.end();
        // A point between both label positions and near the top, where only the background shows.
        QCOMPARE(image.pixelColor(50, 3), QColor(128, 128, 128));
        // The glyph sits right of x and above the baseline 17.
        bool found = false;
        // Searches a box 8 pixels wide and 10 high for one pixel close to the label colour, since
        // smoothed glyph edges are seldom pure. The grey lies about 127 from both black and white,
        // so a limit of 60 never mistakes the background for text.
        for (int x = labelX; x < labelX + 8 && !found; ++x)
            for (int y = 8; y < 18 && !found; ++y)
                found = std::abs(image.pixelColor(x, y).lightness() - labelColour.lightness()) < 60;
        QVERIFY(found);
    }

    void wedgeTables_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<double>>("first");
        QTest::addColumn<QVector<double>>("last");
        // The first and last rows are pinned as well as the count, so a reordered or shortened
        // table is noticed.
        QTest::newRow("ISO 12647-7 2009 strip") << QString::fromLatin1(WedgeTables::IdeAlliance2009Resource) << 54
                                                << QVector<double>{100, 0, 0, 60} << QVector<double>{80, 70, 70, 100};
        QTest::newRow("Media Wedge V3 AED") << QString::fromLatin1(WedgeTables::MediaWedgeV3AedResource) << 72
                                            << QVector<double>{100, 0, 0, 0} << QVector<double>{70, 0, 0, 80};
    }
    void wedgeTables()
    {
        QFETCH(QString, resource);
        QFETCH(int, count);
        QFETCH(QVector<double>, first);
        QFETCH(QVector<double>, last);
        const WedgeTables::CmykTable table = WedgeTables::cmykTable(resource);
        QCOMPARE(table.size(), count);
        QCOMPARE(table.first(), first);
        QCOMPARE(table.last(), last);
        for (const QVector<double>& cmyk : table) {
            QCOMPARE(cmyk.size(), 4);
            // Ink values are percentages, and a single one outside 0 to 100 fails the table.
            for (double value : cmyk)
                QVERIFY(value >= 0 && value <= 100);
        }
        // Every patch says whether its values are published or made up here.
        const QVector<QString> sources = WedgeTables::sources(resource);
        // Sources run parallel to the rows, one for each. Both kinds must occur, and no other word
        // is allowed.
        QCOMPARE(sources.size(), count);
        QVERIFY(sources.contains(QStringLiteral("published")));
        QVERIFY(sources.contains(QStringLiteral("invented")));
        for (const QString& source : sources)
            QVERIFY(source == QLatin1String("published") || source == QLatin1String("invented"));
        // An unknown resource gives an empty table, so callers can tell it by its size.
        QVERIFY(WedgeTables::cmykTable(QStringLiteral(":/text/no-such-table.txt")).isEmpty());
    }

    // Written once into the workspace, then read by the display QA's standard sets.
    void referenceChartsInstalledAndRead()
    {
        // The test needs a workspace without charts; one left over would hide whether the install
        // below works.
        for (int chart = 0; chart < ReferenceChartFiles::ChartCount; ++chart)
            QVERIFY(!QFileInfo::exists(ReferenceChartFiles::path(chart)));
        QVERIFY(ReferenceChartFiles::installMissing());
        const QDateTime written = QFileInfo(ReferenceChartFiles::path(0)).lastModified();
        // A second call must succeed and leave an existing file alone, which the unchanged time of
        // chart 0 shows.
        QVERIFY(ReferenceChartFiles::installMissing());
        QCOMPARE(QFileInfo(ReferenceChartFiles::path(0)).lastModified(), written);

        // One entry per chart, so another chart needs another entry here. The 54 and 72 are the
        // row counts of the two wedge tables; -1 means that only a lower bound of 900 is checked.
        const int counts[] = {54, 72, -1, -1};
        DisplayStandardPatchSetModel model;
        for (int chart = 0; chart < ReferenceChartFiles::ChartCount; ++chart) {
            QVERIFY2(QFileInfo(ReferenceChartFiles::path(chart)).size() > 0, qPrintable(ReferenceChartFiles::path(chart)));
            bool needsReference = false;
            // These charts load although the model has no target profile, unlike set 4 in
            // swatchelReferenceChart(). Their colours arrive in referencePatches(), with
            // needsReference set to true.
            QVERIFY(model.loadStandardPatchSet(chart, &needsReference));
            QVERIFY(needsReference);
            if (counts[chart] > 0)
                QCOMPARE(model.referencePatches().size(), counts[chart]);
            else
                QVERIFY(model.referencePatches().size() > 900);
            Quvx::ColorValue* value = nullptr;
            QVERIFY(model.referencePatches().first().targetColor(kQuvColorSpace_CMYK, value));
        }
        // The wedges keep the table's order.
        bool needsReference = false;
        QVERIFY(model.loadStandardPatchSet(1, &needsReference));
        const WedgeTables::CmykTable table = WedgeTables::cmykTable(QString::fromLatin1(WedgeTables::MediaWedgeV3AedResource));
        for (int i = 0; i < table.size(); ++i) {
            Quvx::ColorValue* value = nullptr;
            QVERIFY(model.referencePatches().at(i).targetColor(kQuvColorSpace_CMYK, value));
            // Both sides are rounded to whole percents, so small differences from writing and
            // reading the file do not count: 69.8 and 70.1 both become 70.
            for (int c = 0; c < 4; ++c)
                QCOMPARE(qRound(value->coordinates().at(c)), qRound(table.at(i).at(c)));
        }
    }
};

PALIMOR_TEST_MAIN(tst_PatchSetFamily)
#include "tst_PatchSetFamily.moc"
