/*
 * Fills the two data sets of a DataAnalysisModel and checks what the two DataSetView pages on it
 * show and send. Most tests write patches and names straight into the model, emit its update
 * signal by hand, and read the page at once, so the page has to redraw within that emit. What the
 * user would see is read from the ColorSample items in the page's scene, from the labels, and from
 * the signals the page sends. The tests share the one WorkFlow made in initTestCase, but each
 * builds its own Pages, so no patches carry over.
 */
#include "AppLayout.h"
#include "ColorChart.h"
#include "ColorChartView.h"
#include "CmykColorValue.h"
#include "ColorSample.h"
#include "DataAnalysisModel.h"
#include "DataSetView.h"
#include "DensityColorValue.h"
#include "IlluminationConditionWidget.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "PrinterChartFixtures.h"
#include "QuvShrinkWidget.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "XYZColorValue.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The members depend on each other in the order they stand: the model keeps a pointer to the
// chart, and both views are built on the model. They are destroyed in reverse, so the views go
// before the model and the model before the chart. Reordering them would break both.
struct Pages
{
    TestChartInfo chart;
    DataAnalysisModel model{nullptr, &chart, nullptr, nullptr};
    DataSetView a{&model, DataSetA};
    DataSetView b{&model, DataSetB};
};

// Both sets named, four patches in the given one, shown on its page.
DataSetView& showFourPatches(Pages& pages, int set)
{
    // The two names differ in their last part, so a page that showed the other set's name could be
    // told apart.
    pages.model.dataSetAName = QStringLiteral("/data/set/first.txt");
    pages.model.dataSetBName = QStringLiteral("/data/set/palimor_adv1.icc");
    pages.model.patches(set) = FacadeTest::cmykPatches(2).mid(0, 4);
    // Writing the fields does not tell the page anything; the signal does. Names and patches must
    // both be in place by then, as the page reads them during the emit.
    emit(set == DataSetA ? pages.model.sgUpdateDataSetA() : pages.model.sgUpdateDataSetB());
    return set == DataSetA ? pages.a : pages.b;
}

// Collects the patch items of a page and skips whatever else the scene holds. The scene lists its
// topmost items first, not in patch order, so callers must not take an index here for a patch
// number. The scene keeps ownership of the items.
QList<ColorSample*> swatches(const ColorChart* scene)
{
    QList<ColorSample*> found;
    for (QGraphicsItem* item : scene->items()) {
        if (auto* sample = dynamic_cast<ColorSample*>(item))
            found << sample;
    }
    return found;
}

// The colour of the swatch's lower right half, the reading's.
QColor readingHalf(ColorSample& sample)
{
    // Scaling brings a swatch of whatever size to 100 by 100 pixels, so one sampling point fits
    // them all. A lone patch has a cell of 5000, which gives a factor of 0.02, and image pixel
    // (80, 80) is then the item's point (4000, 4000).
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(100 / sample.size(), 100 / sample.size());
    // Painted directly, without a scene or view, so ColorSample::paint has to manage with a null
    // option and a null widget.
    sample.paint(&painter, nullptr, nullptr);
    painter.end();
    // The halves meet on the diagonal from lower left to upper right, where x + y is 100. At (80,
    // 80) the sum is 160, well inside the lower right half and away from a blended edge.
    return image.pixelColor(80, 80);
}

}

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// only fills the rows for the slot of the same name without it, which then runs once for each row.
class tst_DataSetView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(palimor);
        // Set before the WorkFlow is created, so that a lookup under the application directory
        // during its creation already goes to the staged tree.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        WorkFlow::createInstance(eWorkflowType::DataAnalysis);
    }

    // Patches fill a square grid of side + 1 columns inside the 10000 square.
    void gridOfSwatches_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("cell");
        // Not the place of the last patch, but the largest x and the largest y over all swatches,
        // each taken by itself.
        QTest::addColumn<QPointF>("last");
        QTest::newRow("1") << 1 << 5000 << QPointF(0, 0);
        // The root of 10 rounds down to 3, so there are 4 columns of 10000 / 4 = 2500. Ten patches
        // need three rows, which puts the largest x at 3 * 2500 and the largest y at 2 * 2500. The
        // tenth patch itself is at (2500, 5000).
        QTest::newRow("10") << 10 << 2500 << QPointF(7500, 5000);
        // An exact square still gets the extra column: side 4 gives 5 columns of 2000. The
        // sixteenth patch starts a fourth row, hence y = 3 * 2000.
        QTest::newRow("16") << 16 << 2000 << QPointF(8000, 6000);
    }

    void gridOfSwatches()
    {
        QFETCH(int, count);
        QFETCH(int, cell);
        QFETCH(QPointF, last);
        Pages pages;
        pages.model.dataSetB = FacadeTest::cmykPatches(2).mid(0, count);
        pages.model.dataSetBName = QStringLiteral("/data/set/second.txt");
        // A spy records only what is sent after it is made, so it has to exist before the emit.
        QSignalSpy meta(&pages.b, &DataSetView::sgUpdateMetaInfo);
        emit pages.model.sgUpdateDataSetB();
        QCOMPARE(meta.count(), 1);
        // The first argument of the meta info is the patch count as text.
        QCOMPARE(meta.first().first().toString(), QString::number(count));
        const QList<ColorSample*> samples = swatches(pages.b.scene());
        QCOMPARE(samples.size(), count);
        QPointF farthest;
        for (const ColorSample* sample : samples) {
            QCOMPARE(int(sample->size()), cell);
            // Mode 0 goes with a set whose first patch has a target; measuredOnlySetShowsReadings
            // has the other case, mode 2.
            QCOMPARE(sample->displayMode(), 0);
            farthest.setX(qMax(farthest.x(), sample->pos().x()));
            farthest.setY(qMax(farthest.y(), sample->pos().y()));
        }
        QCOMPARE(farthest, last);
        // Only the last part of the stored path is shown.
        QCOMPARE(pages.b._dataSetBFileNameLabel->text(), QStringLiteral("second.txt"));
        // Page A does not follow data set B.
        QVERIFY(swatches(pages.a.scene()).isEmpty());
    }

    // An emptied set clears the scene; the file name stays, and so do its panels.
    void emptySetKeepsTheLabels()
    {
        Pages pages;
        pages.model.dataSetA = FacadeTest::cmykPatches(2).mid(0, 4);
        pages.model.dataSetAName = QStringLiteral("/data/first.mxf");
        emit pages.model.sgUpdateDataSetA();
        QCOMPARE(pages.a._dataSetAFileNameLabel->text(), QStringLiteral("first.mxf"));
        // Empties the list alone and leaves the name in the model, which is why the label
        // survives. Going through clearDataSetA gives a different result, see
        // emptiedSetEmptiesItsPage.
        pages.model.dataSetA.clear();
        // Made after the first update, so its first entry belongs to the emptied set and not to
        // the four patches.
        QSignalSpy meta(&pages.a, &DataSetView::sgUpdateMetaInfo);
        emit pages.model.sgUpdateDataSetA();
        QCOMPARE(meta.first().first().toString(), QStringLiteral("0"));
        QVERIFY(swatches(pages.a.scene()).isEmpty());
        QCOMPARE(pages.a._dataSetAFileNameLabel->text(), QStringLiteral("first.mxf"));
        // The reset empties the names and reports the step as not done.
        QSignalSpy green(&pages.a, &DataSetView::sgWorkflowStepSetGreen);
        pages.a.resetView();
        QCOMPARE(green.count(), 1);
        // The signal carries the step and then whether it is done. Page A must name its own step
        // here.
        QCOMPARE(green.first().at(0).value<eWorkflowStep>(), eWorkflowStep::DataSetA);
        QCOMPARE(green.first().at(1).toBool(), false);
        QVERIFY(pages.a._dataSetAFileNameLabel->text().isEmpty());
    }

    // A first patch with readings and no target shows every patch measured.
    void measuredOnlySetShowsReadings()
    {
        Pages pages;
        Quvx::PatchList_t patches = FacadeTest::cmykPatches(2).mid(0, 3);
        // Only the first patch loses its targets; the other two keep theirs. That all three still
        // come out in mode 2 shows that the first patch decides for the whole set.
        patches[0].clearTargets();
        pages.model.dataSetA = patches;
        emit pages.model.sgUpdateDataSetA();
        const QList<ColorSample*> samples = swatches(pages.a.scene());
        // Without this count the loop below would pass on an empty page.
        QCOMPARE(samples.size(), 3);
        for (const ColorSample* sample : samples)
            QCOMPARE(sample->displayMode(), 2);
    }

    // The lower right half of a swatch shows the reading, whatever colour
    // space the reading lists first.
    void readingHalfShowsTheReading_data()
    {
        // Names the colour value that is put into the reading ahead of L*a*b*.
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("set");
        QTest::newRow("L*a*b* only") << "" << int(DataSetA);
        QTest::newRow("spectrum first") << "spectral" << int(DataSetA);
        QTest::newRow("density first") << "density" << int(DataSetA);
        // CGATS files list XYZ before L*a*b*.
        QTest::newRow("XYZ first, data set A") << "xyz" << int(DataSetA);
        QTest::newRow("XYZ first, data set B") << "xyz" << int(DataSetB);
    }
    void readingHalfShowsTheReading()
    {
        QFETCH(QString, first);
        QFETCH(int, set);
        Pages pages;
        Quvx::Patch patch;
        // The target keeps the set from counting as measured only, so the swatch has a target half
        // and a reading half.
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{0, 0, 0, 0}));
        auto* reading = new Quvx::MeasuredColorValue(ILLUMINATION_M1, &patch);
        if (first == QLatin1String("spectral"))
            reading->addColorValue(new Quvx::SpectralColorValue(QVector<double>(36, 0.55), KOVA));
        else if (first == QLatin1String("density"))
            reading->addColorValue(new Quvx::DensityColorValue(0.4, 0.3, 0.2, kQuvColorSpace_DensityStatusT));
        else if (first == QLatin1String("xyz"))
            reading->addColorValue(new Quvx::XYZColorValue(51.31, 53.21, 43.89));
        // Comes last on purpose, so that a page which simply took the first value would pick the
        // other one. The XYZ row holds the same colour: Y 53.21 gives L* = 116 * 0.8103 - 16,
        // about 78, and X and Z stand in the proportions of D50 white, so a* and b* are 0.
        reading->addColorValue(new Quvx::LabColorValue(78.0, 0.0, 0.0));
        patch.addMeasuredColor(reading);
        if (set == DataSetA) {
            pages.model.dataSetA = {patch};
            emit pages.model.sgUpdateDataSetA();
        } else {
            pages.model.dataSetB = {patch};
            emit pages.model.sgUpdateDataSetB();
        }
        const QList<ColorSample*> samples = swatches((set == DataSetA ? pages.a : pages.b).scene());
        // A failed QCOMPARE leaves the function, so first() below is not reached with an empty
        // list.
        QCOMPARE(samples.size(), 1);
        // Light grey, as L* 78 is, not the near black of a colour that has no display colour.
        const QColor half = readingHalf(*samples.first());
        // Lightness runs from 0 to 255. A grey of L* 78 is about 193 in sRGB, so 150 leaves room
        // for differences in conversion and still rules out a near black.
        QVERIFY2(half.lightness() > 150, qPrintable(half.name()));
        // Red and blue close together mean a grey without a strong tint.
        QVERIFY2(qAbs(half.red() - half.blue()) < 30, qPrintable(half.name()));
        // A flat spectrum of 0.55 is about L* 79 and not 78, so that row is held only to being
        // light and neutral. The other rows must match the L*a*b* colour to within 2 levels, which
        // allows for rounding.
        if (first != QLatin1String("spectral")) {
            const QColor lab = Quvx::LabColorValue(78.0, 0.0, 0.0).displayRGB(-1);
            QVERIFY2(qAbs(half.red() - lab.red()) <= 2 && qAbs(half.blue() - lab.blue()) <= 2,
                     qPrintable(half.name() + QLatin1String(" for ") + lab.name()));
        }
    }

    // A set emptied after a file was shown (a refused comparison file) leaves
    // its page empty: no swatches, no file name.
    void emptiedSetEmptiesItsPage_data()
    {
        QTest::addColumn<int>("set");
        QTest::newRow("A") << int(DataSetA);
        QTest::newRow("B") << int(DataSetB);
    }
    // Unlike emptySetKeepsTheLabels, this goes through the model's own clear functions. The test
    // emits no update signal afterwards, so those functions must notify the page themselves.
    void emptiedSetEmptiesItsPage()
    {
        QFETCH(int, set);
        Pages pages;
        DataSetView& page = showFourPatches(pages, set);
        QLabel* name = set == DataSetA ? page._dataSetAFileNameLabel : page._dataSetBFileNameLabel;
        // The page has to be filled first, or the checks for emptiness further down would prove
        // nothing.
        QCOMPARE(swatches(page.scene()).size(), 4);
        QVERIFY(!name->text().isEmpty());
        QSignalSpy meta(&page, &DataSetView::sgUpdateMetaInfo);
        if (set == DataSetA)
            pages.model.clearDataSetA();
        else
            pages.model.clearDataSetB();
        QVERIFY(swatches(page.scene()).isEmpty());
        QCOMPARE(name->text(), QString());
        // Clearing may send the meta info more than once, so only the last message has to say 0.
        // The check for an empty spy protects last().
        QVERIFY(!meta.isEmpty());
        QCOMPARE(meta.last().first().toString(), QStringLiteral("0"));
    }

    // The file name keeps a gap after its right-aligned "Filename:" caption.
    void fileNameStandsApartFromItsCaption_data()
    {
        QTest::addColumn<int>("set");
        QTest::newRow("A") << int(DataSetA);
        QTest::newRow("B") << int(DataSetB);
    }
    void fileNameStandsApartFromItsCaption()
    {
        QFETCH(int, set);
        Pages pages;
        DataSetView& page = showFourPatches(pages, set);
        page.resize(1000, 700);
        page.show();
        // The labels get their final places only once the layout has run for the shown window, so
        // nothing may be measured before this.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLabel* caption = set == DataSetA ? page._fileNameALabel_2 : page._fileNameBLabel_2;
        QLabel* name = set == DataSetA ? page._dataSetAFileNameLabel : page._dataSetBFileNameLabel;
        QVERIFY(!name->text().isEmpty());
        // Both ends are mapped to the page, because positions in two labels cannot be compared
        // directly. The caption is right-aligned, so its text ends at the right edge of its
        // contents.
        const int captionEnd = caption->mapTo(&page, caption->contentsRect().topRight()).x();
        // A label's indent is -1 when none is set; qMax keeps that from moving the start one pixel
        // to the left.
        const int nameStart = name->mapTo(&page, name->contentsRect().topLeft()).x() + qMax(0, name->indent());
        QVERIFY2(nameStart - captionEnd >= 4, qPrintable(QString::number(nameStart - captionEnd)));
    }

    // A reading held as XYZ alone shows as the colour it is: off a print
    // (M0 to M2) the colour its L*a*b* under D50 gives, on either page;
    // a screen's light keeps the XYZ's own screen colour.
    void xyzOnlyReadingShowsItsColour_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<int>("set");
        QTest::newRow("M0, data set A") << int(ILLUMINATION_M0) << int(DataSetA);
        QTest::newRow("M2, data set B") << int(ILLUMINATION_M2) << int(DataSetB);
        QTest::newRow("emissive, data set B") << int(ILLUMINATION_EMISSIVE) << int(DataSetB);
    }
    void xyzOnlyReadingShowsItsColour()
    {
        QFETCH(int, condition);
        QFETCH(int, set);
        Pages pages;
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{0, 70, 0, 0}));
        auto* reading = new Quvx::MeasuredColorValue(eIlluminationMode(condition), &patch);
        // FOGRA39L's M70: L*a*b* 60.84, 50.59, -6.74.
        reading->addColorValue(new Quvx::XYZColorValue(42.93, 29.06, 27.82));
        patch.addMeasuredColor(reading);
        pages.model.patches(set) = {patch};
        emit(set == DataSetA ? pages.model.sgUpdateDataSetA() : pages.model.sgUpdateDataSetB());
        const QList<ColorSample*> samples = swatches((set == DataSetA ? pages.a : pages.b).scene());
        QCOMPARE(samples.size(), 1);
        const QColor half = readingHalf(*samples.first());
        // The L*a*b* figures follow from the XYZ under D50: Y 29.06 gives a cube root of 0.6624
        // and L* = 116 * 0.6624 - 16 = 60.84; X / 96.42 gives 0.7636 and a* = 500 * (0.7636 -
        // 0.6624), about 50.6. The emissive row expects the direct XYZ conversion instead, so the
        // condition alone decides which way is taken.
        const QColor expected = condition == ILLUMINATION_EMISSIVE
            ? Quvx::XYZColorValue(42.93, 29.06, 27.82).displayRGB(-1)
            : Quvx::LabColorValue(60.84, 50.59, -6.74).displayRGB(-1);
        QVERIFY2(qAbs(half.red() - expected.red()) <= 2 && qAbs(half.green() - expected.green()) <= 2
                     && qAbs(half.blue() - expected.blue()) <= 2,
                 qPrintable(half.name() + QLatin1String(" for ") + expected.name()));
    }

    // Each page shows only its own panel.
    void pageShowsItsOwnPanel()
    {
        Pages pages;
        pages.a.onUpdateView();
        pages.b.onUpdateView();
        // The pages are never shown in this test, so isVisible would be false for every panel.
        // isHidden tells whether a panel itself was hidden, which works without a window.
        QVERIFY(!pages.a.dataSetAHeader->isHidden() && pages.a.dataSetBHeader->isHidden());
        QVERIFY(pages.b.dataSetAWidget->isHidden() && !pages.b.dataSetBWidget->isHidden());
        pages.a._dataSetAButton->click();
        QVERIFY(pages.a.dataSetAWidget->isHidden());
    }

    // The import button reaches the page of its step; a cancelled choice sends nothing.
    void importAsksOnTheShownStep()
    {
        Pages pages;
        // The chooser captures this by reference, so clearing it later changes what the next call
        // returns.
        QString answer = QStringLiteral("/data/b.txt");
        int asked = 0;
        QString filter;
        // Takes the place of the file dialog, which would block the test, and records the calls
        // and the filter. It refers to local variables, so it may be called only while this
        // function runs.
        auto chooser = [&](QWidget*, const QString&, const QString&, const QString& f) {
            ++asked;
            filter = f;
            return answer;
        };
        pages.a.setFileChooser(chooser);
        pages.b.setFileChooser(chooser);
        QSignalSpy loadA(&pages.a, &DataSetView::sgLoadInDataSetAPage);
        QSignalSpy loadB(&pages.b, &DataSetView::sgLoadInDataSetBPage);
        // Both pages are told of the same step, DataSetB. Page A must neither ask nor send, so the
        // chooser runs once in all.
        pages.a.onImportButtonPressed(eWorkflowStep::DataSetB);
        pages.b.onImportButtonPressed(eWorkflowStep::DataSetB);
        QCOMPARE(asked, 1);
        QCOMPARE(loadA.count(), 0);
        QCOMPARE(loadB.count(), 1);
        QCOMPARE(loadB.first().first().toString(), answer);
        QVERIFY(filter.contains(QStringLiteral("Measurement files (*.rmxf)")));
        // An empty path is what a cancelled file dialog returns. The page asks again, which takes
        // the count to 2, but sends no second load signal.
        answer.clear();
        pages.b.onImportButtonPressed(eWorkflowStep::DataSetB);
        QCOMPARE(asked, 2);
        QCOMPARE(loadB.count(), 1);
    }

    // A condition chosen on the page becomes the data set's condition.
    void chosenConditionReachesTheModel()
    {
        Pages pages;
        Quvx::IlluminationModeList choices;
        choices << ILLUMINATION_M0 << ILLUMINATION_M2;
        pages.model.setMeasurementConditionChoices(DataSetA, choices);
        // Emitted by hand in place of a user's choice. M2 is the second of the choices, so a model
        // that just fell back to the first would fail.
        emit pages.a.illuminationConditionAWidget->sgActiveIllumination(ILLUMINATION_M2);
        QCOMPARE(pages.model.getSelectedMeasurementCondition(DataSetA), int(ILLUMINATION_M2));
    }

    // The page of data set A with 16 patches (build/screenshots/dataanalysis/data-set-page.png).
    void dataSetPageScreenshot()
    {
        Pages pages;
        // No update signal is emitted in this test, so the page has to take the patches from the
        // model by itself when it is shown; the count of 16 at the end depends on that.
        pages.model.dataSetA = FacadeTest::cmykPatches(2);
        pages.model.dataSetAName = QStringLiteral("/data/first.mxf");
        pages.a.resize(1000, 600);
        pages.a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages.a));
        const QImage shot = pages.a.grab().toImage();
        QVERIFY(!shot.isNull());
        const QString folder = QStringLiteral(PALIMOR_SCREENSHOT_DIR "/dataanalysis");
        // mkpath also succeeds when the folder is already there, so repeated runs pass.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(shot.save(folder + QStringLiteral("/data-set-page.png")));
        QCOMPARE(swatches(pages.a.scene()).size(), 16);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after the
// class, for its meta-object code to be built.
PALIMOR_TEST_MAIN(tst_DataSetView)
#include "tst_DataSetView.moc"
