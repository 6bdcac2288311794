// Draws the pictures of the scanner pages into Resources/ with QPainter: the
// 24 x 18 tool buttons, a 250 x 165 sketch of each target kind, the
// horizontal scroll bar pieces of the control columns (from the vertical
// ones), and the scene's 32 x 32 cursors into Resources/Images/. Built and run by tools/draw-scanner-pictures.sh.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextStream>
#include <QTransform>

#include <functional>

namespace {

// The source root, set in main before anything is drawn; save and scrollBars build their paths
// from it.
QString g_root;
// Dark glyphs on the light mini buttons.
const QColor Ink(55, 55, 55);

// Writes a PNG below Resources/. The path may hold subfolders, as in Scanner/HCT.png: the part
// before the last slash is created first, since QImage::save makes no folders.
void save(const QImage& image, const QString& path)
{
    const QString file = g_root + QLatin1String("/Resources/") + path;
    QDir().mkpath(file.section(QLatin1Char('/'), 0, -2));
    if (!image.save(file, "PNG"))
        QTextStream(stderr) << "cannot write " << file << "\n";
}

// Runs sign on a transparent canvas, so whatever it leaves unpainted lets the button or page show
// through. The painter is ended before the image is saved.
void draw(const QString& path, int w, int h, const std::function<void(QPainter&)>& sign)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sign(p);
    p.end();
    save(image, path);
}

QPen line(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A crop-mark corner: an L whose corner is at (x, y), arms pointing (dx, dy).
void corner(QPainter& p, qreal x, qreal y, qreal dx, qreal dy)
{
    p.drawLine(QPointF(x, y), QPointF(x + dx, y));
    p.drawLine(QPointF(x, y), QPointF(x, y + dy));
}

void toolButtons()
{
    const QString folder = QStringLiteral("Scanner/");
    draw(folder + "Autocrop-Button-24x18.png", 24, 18, [](QPainter& p) {
        p.setPen(line(Ink, 1.5));
        // The arms point away from the middle: the first mark has its corner at (5, 4) and reaches
        // out to (2, 4) and (5, 2).
        corner(p, 5, 4, -3, -2);
        corner(p, 19, 4, 3, -2);
        corner(p, 5, 14, -3, 2);
        corner(p, 19, 14, 3, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        // A four-pointed star around (12, 9), its outer tips alternating with inner corners.
        p.drawPolygon(QPolygonF({QPointF(12, 5), QPointF(13.5, 8), QPointF(16.5, 9), QPointF(13.5, 10),
                                 QPointF(12, 13), QPointF(10.5, 10), QPointF(7.5, 9), QPointF(10.5, 8)}));
    });
    draw(folder + "Manualcrop-Button-24x18.png", 24, 18, [](QPainter& p) {
        p.setPen(line(Ink, 1.5));
        p.drawLine(QPointF(12, 2), QPointF(12, 16));
        p.drawLine(QPointF(5, 9), QPointF(19, 9));
        p.drawEllipse(QPointF(12, 9), 3.5, 3.5);
    });
    draw(folder + "Erase-Button-24x18.png", 24, 18, [](QPainter& p) {
        // With the origin moved to the middle of the button, the rotation tilts the eraser in
        // place instead of swinging it around the top left corner.
        p.translate(12, 9);
        p.rotate(-35);
        p.setPen(line(Ink, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(-8, -4, 16, 8));
        p.setBrush(Ink);
        p.drawRect(QRectF(-8, -4, 6, 8));
    });
    draw(folder + "Zoom-Button-24x18.png", 24, 18, [](QPainter& p) {
        p.setPen(line(Ink, 1.8));
        p.drawEllipse(QPointF(10, 7.5), 5, 5);
        // The handle starts about 4.9 from the lens's middle, on its rim of radius 5, so the two
        // join.
        p.drawLine(QPointF(13.5, 11), QPointF(19, 16));
    });
    draw(folder + "Move-Button-24x18.png", 24, 18, [](QPainter& p) {
        p.setPen(line(Ink, 1.5));
        p.drawLine(QPointF(12, 2), QPointF(12, 16));
        p.drawLine(QPointF(4, 9), QPointF(20, 9));
        for (const QPolygonF& head : {QPolygonF({QPointF(10, 4), QPointF(12, 2), QPointF(14, 4)}),
                                      QPolygonF({QPointF(10, 14), QPointF(12, 16), QPointF(14, 14)}),
                                      QPolygonF({QPointF(6, 7), QPointF(4, 9), QPointF(6, 11)}),
                                      QPolygonF({QPointF(18, 7), QPointF(20, 9), QPointF(18, 11)})})
            p.drawPolyline(head);
    });
    // Both turn buttons share one drawing. A sense of -1 mirrors x around the button's middle,
    // which turns the clockwise arrow into the anticlockwise one.
    for (int sense : {1, -1}) {
        draw(folder + (sense > 0 ? "CW-Turn-Button-24x18.png" : "CCW-Turn-Button-24x18.png"), 24, 18,
             [sense](QPainter& p) {
                 p.translate(12, 9);
                 p.scale(sense, 1);
                 p.setPen(line(Ink, 1.6));
                 // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock,
                 // and a negative span runs clockwise. The arc goes from 160 degrees over the top
                 // to -90, at six o'clock, and the head sits on its top pointing right.
                 p.drawArc(QRectF(-6, -6, 12, 12), 160 * 16, -250 * 16);
                 p.setPen(Qt::NoPen);
                 p.setBrush(Ink);
                 p.drawPolygon(QPolygonF({QPointF(-1, -9), QPointF(4, -6), QPointF(-1, -3)}));
             });
    }
}

// A target sketch: a card with a field of rows x columns patches, crop marks
// or a frame, and a grey ramp below when it has one.
void targetSketch(const QString& name, int rows, int columns, bool ramp, bool frame, bool transparency)
{
    draw(QStringLiteral("Scanner/") + name, 250, 165, [=](QPainter& p) {
        // A transparency gets a narrower, dark card; a reflective target a wide, light one.
        const QRectF card = transparency ? QRectF(40, 8, 170, 149) : QRectF(8, 8, 234, 149);
        p.setPen(Qt::NoPen);
        p.setBrush(transparency ? QColor(40, 40, 40) : QColor(245, 245, 240));
        p.drawRoundedRect(card, 4, 4);
        // The ramp's height is taken off the field first. On the 149 high card it is 17.9: the
        // field ends 32.8 above the card's edge, the ramp starts 6 below the field and leaves
        // about 9 free beneath it.
        const qreal rampHeight = ramp ? card.height() * 0.12 : 0;
        QRectF field = card.adjusted(card.width() * 0.08, card.height() * 0.08, -card.width() * 0.08,
                                     -card.height() * 0.1 - rampHeight);
        if (frame) {
            // Drawn before the patches, which cover all but the 6 pixel border.
            p.setBrush(QColor(20, 20, 20));
            p.drawRect(field.adjusted(-6, -6, 6, 6));
        }
        const qreal w = field.width() / columns, h = field.height() / rows;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Hue runs across the columns and shifts by 23 degrees a row, wrapped to stay
                // below 360. In a 4 x 6 field the last patch has 5 x 60 + 3 x 23 = 369, so 9, with
                // saturation 60 + 585 / 4 = 206 and value 120 + 300 / 4 = 195.
                const int hue = (c * 360 / columns + r * 23) % 360;
                const int saturation = 60 + (r * 195) / std::max(rows, 1);
                p.setBrush(QColor::fromHsv(hue, std::min(saturation, 255), 120 + (r * 100) / std::max(rows, 1)));
                // The extra 0.3 overlaps the neighbours, so the card does not shimmer through at
                // fractional edges.
                p.drawRect(QRectF(field.x() + c * w, field.y() + r * h, w + 0.3, h + 0.3));
            }
        }
        if (ramp) {
            const QRectF band(field.x(), field.bottom() + card.height() * 0.04, field.width(), rampHeight);
            for (int i = 0; i < 24; ++i) {
                // From 245 at the left down to 245 - 230 = 15 at the last of the 24 steps; more
                // steps would need a smaller decrement to stay above zero.
                const int v = 245 - i * 10;
                p.setBrush(QColor(v, v, v));
                p.drawRect(QRectF(band.x() + i * band.width() / 24, band.y(), band.width() / 24 + 0.3, band.height()));
            }
        }
        // Crop marks stand in for the frame, light on the dark card and dark on the light one.
        // They start 4 pixels outside the field and reach 10, which stays within the card's
        // margins, the smallest being 11.9.
        if (!frame) {
            p.setPen(line(transparency ? QColor(230, 230, 230) : QColor(30, 30, 30), 1.5));
            corner(p, field.left() - 4, field.top() - 4, -6, -6);
            corner(p, field.right() + 4, field.top() - 4, 6, -6);
            corner(p, field.left() - 4, field.bottom() + 4, -6, 6);
            corner(p, field.right() + 4, field.bottom() + 4, 6, 6);
        }
    });
}

// After rows and columns the flags are ramp, frame and transparency. Targets with equal arguments
// get the same picture under their own file names, so changing one sketch alone means giving it
// arguments of its own.
void targetSketches()
{
    targetSketch("Swatchel24.png", 4, 6, false, true, false);
    targetSketch("SwatchelSG.png", 10, 14, false, true, false);
    targetSketch("QuvR.png", 12, 22, true, false, false);
    targetSketch("QuvT.png", 12, 22, true, false, true);
    targetSketch("K45.png", 12, 22, true, false, true);
    targetSketch("K35.png", 12, 22, true, false, true);
    targetSketch("SorrelR.png", 12, 22, true, false, false);
    targetSketch("SorrelT.png", 12, 22, true, false, true);
    targetSketch("LaserSoftR.png", 12, 22, true, false, false);
    targetSketch("LaserSoftT.png", 12, 22, true, false, true);
    targetSketch("HCT.png", 22, 29, false, false, false);
}

// The horizontal scroll bar pieces: the vertical ones of the program's
// pictures turned a quarter anticlockwise (top button to left, bottom to right).
void scrollBars()
{
    const struct {
        const char* vertical;
        const char* horizontal;
    } pieces[] = {{"scroll-background-vertical.png", "scroll-background-horizontal.png"},
                  {"scroll-selector-vertical.png", "scroll-selector-horizontal.png"},
                  {"scroll-button-top.png", "scroll-button-left.png"},
                  {"scroll-button-bottom.png", "scroll-button-right.png"}};
    for (const auto& piece : pieces) {
        // These pictures are read from Resources/ and not drawn here, so they must already be in
        // place. One that cannot be read is reported and skipped, and the others are still turned.
        const QImage vertical(g_root + QLatin1String("/Resources/") + QLatin1String(piece.vertical));
        if (vertical.isNull()) {
            QTextStream(stderr) << "cannot read " << piece.vertical << "\n";
            continue;
        }
        // With y pointing down, a negative angle turns anticlockwise. Width and height change
        // places in the result.
        save(vertical.transformed(QTransform().rotate(-90)), QString::fromLatin1(piece.horizontal));
    }
}

void cursors()
{
    draw(QStringLiteral("Images/MoveCrossHairCursor.png"), 32, 32, [](QPainter& p) {
        // The wide black pass comes first and the thin white one over it, which leaves a dark rim
        // of (3 - 1) / 2 = 1 pixel, so the cursor shows on light and dark images alike. In the
        // other order the black would hide the white.
        for (const QPair<QColor, qreal>& stroke : {qMakePair(QColor(0, 0, 0), 3.0), qMakePair(QColor(255, 255, 255), 1.0)}) {
            p.setPen(line(stroke.first, stroke.second));
            p.drawLine(QPointF(16, 3), QPointF(16, 29));
            p.drawLine(QPointF(3, 16), QPointF(29, 16));
            // The tips of the four heads coincide with the ends of the cross, at 3 and 29.
            p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(16, 3), QPointF(20, 7)}));
            p.drawPolyline(QPolygonF({QPointF(12, 25), QPointF(16, 29), QPointF(20, 25)}));
            p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(3, 16), QPointF(7, 20)}));
            p.drawPolyline(QPolygonF({QPointF(25, 12), QPointF(29, 16), QPointF(25, 20)}));
        }
    });
    for (bool in : {true, false}) {
        draw(in ? QStringLiteral("Images/ZoomInCursor.png") : QStringLiteral("Images/ZoomOutCursor.png"), 32, 32,
             [in](QPainter& p) {
                 // Outlined in the same way as the cross, with strokes of 4 and 2 pixels for a rim
                 // of 1.
                 for (const QPair<QColor, qreal>& stroke :
                      {qMakePair(QColor(0, 0, 0), 4.0), qMakePair(QColor(255, 255, 255), 2.0)}) {
                     p.setPen(line(stroke.first, stroke.second));
                     p.setBrush(Qt::NoBrush);
                     p.drawEllipse(QPointF(13, 13), 9, 9);
                     p.drawLine(QPointF(20, 20), QPointF(29, 29));
                     p.drawLine(QPointF(9, 13), QPointF(17, 13));
                     // The upright stroke makes the plus of the zoom-in cursor; without it the bar
                     // reads as a minus.
                     if (in)
                         p.drawLine(QPointF(13, 9), QPointF(13, 17));
                 }
             });
    }
}

}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Without an argument the current folder is taken as the source root. This has to precede the
    // calls below, which may run in any order because none reads what another writes.
    g_root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    toolButtons();
    targetSketches();
    scrollBars();
    cursors();
    return 0;
}
