/*
 * Checks on the real primary screen that a painter widget fills it with exactly one colour, by
 * grabbing the screen and counting the pixels that differ. One full-screen page is made before the
 * first test and shared by the tests, so each colour test sets its colour and starts the painting
 * itself. What is on the screen lags behind the calls, so screenShows() repeats the grab until no
 * pixel differs or three seconds have passed.
 */
#include "ScreenPatchesPainter.h"
#include "TestEnvironment.h"

#include <QScreen>
#include <QVBoxLayout>

#include <limits>

namespace {

// A full-screen measuring page on the screen: frameless, on top, with the
// painter filling it as the measuring pages lay it out.
class MeasuringPage : public QWidget
{
public:
    explicit MeasuringPage(QScreen* screen)
        : painter(new ScreenPatchesPainter(this))
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        auto* layout = new QVBoxLayout(this);
        // A margin would leave a strip of the page's own background at the screen edges and spoil
        // the exact pixel counts.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(painter, 1);
        setGeometry(screen->geometry());
    }

    ScreenPatchesPainter* painter;
};

// Pending events, paints among them, are handled first so that the grab is not of an older state.
// The conversion to RGB32 gives each pixel 32 bits, which the QRgb row pointer in
// pixelsOtherThan() depends on.
QImage screenImage(QScreen* screen)
{
    QCoreApplication::processEvents();
    return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels of the image that are not the colour; an empty grab counts as all wrong.
int pixelsOtherThan(const QImage& image, const QColor& color)
{
    if (image.isNull())
        return std::numeric_limits<int>::max();
    // The top byte carries no colour in RGB32, so both sides are masked: for (12, 34, 251) only
    // 0x0c22fb is compared.
    const QRgb wanted = color.rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (row[x] & 0xffffff) != (wanted & 0xffffff) ? 1 : 0;
    }
    return count;
}

bool screenShows(QScreen* screen, const QColor& color)
{
    return QTest::qWaitFor([&] { return pixelsOtherThan(screenImage(screen), color) == 0; }, 3000);
}

}

class TestScreenPatchesPainter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_screen = QGuiApplication::primaryScreen();
        m_page = new MeasuringPage(m_screen);
        m_page->showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(m_page));
    }

    // The painter is a child of the page and is deleted with it.
    void cleanupTestCase() { delete m_page; }

    void grabCoversTheWholeScreen()
    {
        const QImage image = screenImage(m_screen);
        // The grab is measured in device pixels, the geometry in device-independent ones: 1920 x
        // 1080 at a ratio of 2 gives an image of 3840 x 2160.
        QCOMPARE(image.size(), m_screen->geometry().size() * m_screen->devicePixelRatio());
        QCOMPARE(m_page->painter->size(), m_screen->geometry().size());
    }

    void fillsTheScreenWithExactlyTheColour_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::newRow("black") << QColor(0, 0, 0);
        QTest::newRow("white") << QColor(255, 255, 255);
        // One step above black in each channel: the exact comparison fails if any conversion on
        // the way to the screen rounds it off.
        QTest::newRow("dark grey") << QColor(1, 1, 1);
        QTest::newRow("red primary") << QColor(255, 0, 0);
        QTest::newRow("odd values") << QColor(12, 34, 251);
        QTest::newRow("mid grey") << QColor(128, 128, 128);
    }

    void fillsTheScreenWithExactlyTheColour()
    {
        QFETCH(QColor, color);
        ScreenPatchesPainter* painter = m_page->painter;
        painter->setColorToDraw(color);
        painter->setStartPainting(true);
        QVERIFY(painter->isPainting());
        QVERIFY2(screenShows(m_screen, color),
                 qPrintable(QString("%1 pixels differ").arg(pixelsOtherThan(screenImage(m_screen), color))));
    }

    void overlayHookDrawsNothing()
    {
        ScreenPatchesPainter* painter = m_page->painter;
        painter->setColorToDraw(QColor(40, 200, 90));
        painter->setStartPainting(true);
        QVERIFY(screenShows(m_screen, QColor(40, 200, 90)));
        painter->drawOverlay(m_page, QColor(255, 255, 255), 0, true);
        // repaint() paints at once, so the count is taken after a paint that follows the hook
        // call. White drawn by the hook would show up as differing pixels.
        m_page->repaint();
        QCOMPARE(pixelsOtherThan(screenImage(m_screen), QColor(40, 200, 90)), 0);
    }

    void messageIsShownOverThePatchAndCleared()
    {
        ScreenPatchesPainter* painter = m_page->painter;
        painter->setColorToDraw(QColor(200, 200, 200));
        painter->setStartPainting(true);
        QVERIFY(screenShows(m_screen, QColor(200, 200, 200)));
        painter->setMessage("Measuring the uniformity");
        // The text covers just a part of the patch, and its shape depends on the font. More than
        // 20 changed pixels are enough to show that it is there.
        QVERIFY(QTest::qWaitFor([&] { return pixelsOtherThan(screenImage(m_screen), QColor(200, 200, 200)) > 20; }));
        painter->clearMessage();
        QVERIFY(screenShows(m_screen, QColor(200, 200, 200)));
    }

    void stoppedPainterShowsBlack()
    {
        ScreenPatchesPainter* painter = m_page->painter;
        painter->setColorToDraw(QColor(255, 255, 0));
        painter->setStartPainting(true);
        QVERIFY(screenShows(m_screen, QColor(255, 255, 0)));
        // Yellow is still the colour to draw, so the black comes from the stopped state alone.
        painter->setStartPainting(false);
        QVERIFY(!painter->isPainting());
        QVERIFY(screenShows(m_screen, QColor(0, 0, 0)));
        // Set while the painter is stopped; the colour must be kept and appear once painting
        // starts again.
        painter->setColorToDraw(QColor(0, 0, 255));
        painter->setStartPainting(true);
        QVERIFY(screenShows(m_screen, QColor(0, 0, 255)));
    }

private:
    // The application owns the screen, whereas the page belongs to this class and lives from
    // initTestCase() to cleanupTestCase().
    QScreen* m_screen = nullptr;
    MeasuringPage* m_page = nullptr;
};

PALIMOR_TEST_MAIN(TestScreenPatchesPainter)
#include "tst_ScreenPatchesPainter.moc"
