#include "AppLayout.h"
#include "ColorChart.h"
#include "ColorSample.h"
#include "LabColorValue.h"
#include "RgbColorValue.h"
#include "TestEnvironment.h"

#include <QGraphicsView>
#include <QPainter>
#include <QVBoxLayout>

// Stands in for the main window: the patch viewer slot that a double click reaches.
class ViewerWindow : public QWidget
{
    Q_OBJECT
public:
    QList<int> shown;
public slots:
    void onShowPatchViewerDialog(int index) { shown.append(index); }
};

namespace {

constexpr int side = 100;

Quvx::Patch redPatch()
{
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(255, 0, 0));
    return patch;
}

Quvx::Patch redPatchReadBlue()
{
    Quvx::Patch patch = redPatch();
    patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::RgbColorValue(0, 0, 255));
    return patch;
}

QColor targetOf(const Quvx::Patch& patch)
{
    Quvx::ColorValue* value = nullptr;
    return patch.targetColor(value) ? value->displayRGB(-1) : QColor();
}

QColor readingOf(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* reading = nullptr;
    Quvx::ColorValue* value = nullptr;
    patch.measuredColorByIndex(0, reading);
    return reading->color().colorValue(value) ? value->displayRGB(-1) : QColor();
}

// The item drawn alone on white; pixel (x, y) of the square is image pixel (x + 5, y + 5).
QImage render(ColorSample* sample)
{
    ColorChart scene(nullptr);
    scene.addItem(sample);
    QImage image(side + 10, side + 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), QRectF(-5, -5, side + 10, side + 10));
    painter.end();
    scene.removeItem(sample);
    return image;
}

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x + 5, y + 5);
}

}

class TestColorSample : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Display colours go through the program's built-in profiles.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    }

    void boundingRectReachesBeyondTheSquare()
    {
        ColorSample sample(redPatch(), 40);
        QCOMPARE(sample.boundingRect(), QRectF(-5, -5, 50, 50));
        QVERIFY(!sample.parentItem());
        QCOMPARE(sample.displayMode(), 0);
        QVERIFY(!sample.matchDisplay() && !sample.matched());
    }

    void keepsItsOwnCopy()
    {
        Quvx::Patch patch = redPatch();
        ColorSample sample(patch, side);
        patch.clearTargets();
        Quvx::ColorValue* target = nullptr;
        QVERIFY(sample.patch().targetColor(target));
    }

    void drawnModes()
    {
        const Quvx::Patch patch = redPatchReadBlue();
        const QColor target = targetOf(patch);
        const QColor reading = readingOf(patch);
        QVERIFY2(target.red() > 200 && target.blue() < 60, qPrintable(target.name()));
        QVERIFY(reading.blue() > 200 && reading.red() < 60);

        auto* split = new ColorSample(patch, side);
        split->setBorderWidth(0);
        split->setRounded(false);
        QImage image = render(split);
        QCOMPARE(at(image, 20, 20), target);
        QCOMPARE(at(image, 80, 80), reading);
        QCOMPARE(at(image, 90, 5), target);
        QCOMPARE(at(image, 5, 90), target);
        QCOMPARE(at(image, 97, 50), reading);
        QCOMPARE(at(image, -3, -3), QColor(Qt::white));

        split->setDisplayMode(1);
        image = render(split);
        QCOMPARE(at(image, 80, 80), target);
        split->setDisplayMode(2);
        image = render(split);
        QCOMPARE(at(image, 20, 20), reading);
        QCOMPARE(at(image, 80, 80), reading);
        delete split;

        // Without readings every mode shows the target.
        for (int mode : {0, 1, 2}) {
            auto* plain = new ColorSample(redPatch(), side);
            plain->setBorderWidth(0);
            plain->setRounded(false);
            plain->setDisplayMode(mode);
            image = render(plain);
            QCOMPARE(at(image, 80, 80), target);
            QCOMPARE(at(image, 20, 20), target);
            delete plain;
        }
    }

    void bordersAndCorners()
    {
        auto* sample = new ColorSample(redPatch(), side);
        sample->setBorderWidth(4);
        sample->setBorderColor(Qt::black);
        sample->setRounded(false);
        QImage image = render(sample);
        QCOMPARE(at(image, 0, 50), QColor(Qt::black));
        QCOMPARE(at(image, 50, 50), targetOf(redPatch()));
        // Rounded corners leave the corner pixel unpainted.
        sample->setBorderWidth(0);
        sample->setRounded(true);
        image = render(sample);
        QCOMPARE(at(image, 0, 0), QColor(Qt::white));
        QCOMPARE(at(image, 50, 0), targetOf(redPatch()));
        sample->setRounded(false);
        image = render(sample);
        QCOMPARE(at(image, 0, 0), targetOf(redPatch()));
        delete sample;
    }

    void matchOpacity_data()
    {
        QTest::addColumn<bool>("matchDisplay");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("off") << false << false << 1.0;
        QTest::newRow("off, matched") << false << true << 1.0;
        QTest::newRow("on, matched") << true << true << 1.0;
        QTest::newRow("on, unmatched") << true << false << 0.1;
    }

    void matchOpacity()
    {
        QFETCH(bool, matchDisplay);
        QFETCH(bool, matched);
        QFETCH(qreal, opacity);
        auto* sample = new ColorSample(redPatch(), side);
        sample->setBorderWidth(0);
        sample->setRounded(false);
        sample->setMatched(matched);
        sample->setMatchDisplay(matchDisplay);
        QCOMPARE(sample->opacity(), opacity);
        const QImage image = render(sample);
        const QColor drawn = at(image, 50, 50);
        const QColor target = targetOf(redPatch());
        // The swatch is blended over white with its opacity.
        QVERIFY(qAbs(drawn.green() - qRound(255 * (1 - opacity) + target.green() * opacity)) <= 1);
        delete sample;
    }

    void doubleClickOpensThePatchViewer()
    {
        ViewerWindow window;
        auto* layout = new QVBoxLayout(&window);
        ColorChart scene(nullptr);
        auto* view = new QGraphicsView(&scene);
        layout->addWidget(view);
        Quvx::Patch patch = redPatch();
        patch.index = 7;
        auto* sample = new ColorSample(patch, side, view);
        scene.addItem(sample);
        window.resize(300, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A double click beside the swatch opens nothing.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                           view->mapFromScene(QPointF(side + 30, side + 30)));
        QVERIFY(window.shown.isEmpty());
        const QPoint center = view->mapFromScene(QPointF(side / 2.0, side / 2.0));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, center);
        QCOMPARE(window.shown, QList<int>{7});
    }
};

PALIMOR_TEST_MAIN(TestColorSample)
#include "tst_ColorSample.moc"
