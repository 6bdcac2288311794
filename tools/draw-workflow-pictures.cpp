// Draws the pictures of the workflow bar, the profile page, the colorimeter
// instructions and the asset browser into Resources/ with QPainter. Built and run by
// tools/draw-workflow-pictures.sh; the PNGs are committed, so run it again only
// to change them. Step pictures are round flat discs with a white sign, 75 x 75;
// title pictures are 16 x 16 signs without a disc.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Draws small sign-like pictures with QPainter and writes them as PNG files, plus one JPEG, below
// Resources in the source root given on the command line. main stores that root in g_root and then
// runs either one group of pictures or all of them; each group function builds its images and
// passes them to save, which reads g_root, so the root must be set before any drawing starts.
// Small shape helpers such as page, monitor and tick are combined into signs. drawSigned and step
// hand a sign a painter scaled to a 100 x 100 space, while instruction and several local lambdas
// hand over a painter in real pixels, so a helper's coordinates mean different sizes in each.
// Helpers leave their last pen and brush set on the painter, and later drawing sometimes relies on
// that.
QString g_root;

using Sign = std::function<void(QPainter&)>;

// The shared palette. Besides colouring the step discs, these serve as inks: lists of the four
// process colours use Cyan, Magenta, Yellow and Dark, with Dark in the place of black. A change
// here therefore reaches discs, signs and ink patches alike.
const QColor White(255, 255, 255);
const QColor Blue(0x2f, 0x6f, 0xb3);
const QColor Slate(0x5b, 0x6b, 0x7a);
const QColor Green(0x2e, 0x9e, 0x6b);
const QColor Orange(0xd9, 0x82, 0x2b);
const QColor Purple(0x7d, 0x4b, 0xa8);
const QColor Teal(0x1f, 0x8a, 0x9a);
const QColor Red(0xc0, 0x39, 0x2b);
const QColor Grey(0xb0, 0xb0, 0xb0);
const QColor Dark(0x3a, 0x3a, 0x3a);
const QColor Cyan(0x00, 0xa0, 0xe0);
const QColor Magenta(0xe0, 0x1f, 0x8c);
const QColor Yellow(0xf5, 0xd0, 0x1e);

// The path is relative to Resources and may contain subfolders. A failed write prints one line to
// stderr and returns normally, so the run goes on with the next picture.
void save(const QImage& image, const QString& path)
{
    const QString file = g_root + QLatin1String("/Resources/") + path;
    // section(0, -2) keeps everything but the last part: root/Resources/Marsk/a.png gives
    // root/Resources/Marsk. mkpath makes all missing parents and is content when the folder
    // already exists. Without it QImage could not write into a new subfolder.
    QDir().mkpath(file.section(QLatin1Char('/'), 0, -2));
    // The format is named explicitly, so it does not depend on the extension in the path.
    if (!image.save(file, "PNG"))
        QTextStream(stderr) << "cannot write " << file << "\n";
}

// An empty transparent picture of w x h.
QImage canvas(int w, int h)
{
    // QImage leaves the pixels of a new image uninitialised, so the fill is needed before anything
    // is painted. The premultiplied format is the alpha format that QPainter blends into most
    // directly.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The width is in the painter's current units and scales with its transform. In the 100 x 100
// space a width of 4 becomes 3 pixels on a 75 pixel picture, but only 0.64 pixels on a 16 pixel
// one, which is why title pictures pass widths around 9.
QPen pen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A drop area's hint: a dashed frame, and an arrow down at either end.
void dropHintFrame(QPainter& p)
{
    // The callers do not switch antialiasing on themselves. Setting it here covers the rest of
    // their picture too, so the frame has to be drawn before the other parts.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The 2 wide pen is centred on the outline. Insetting the rectangle by 1 makes the stroke
    // cover exactly 0 to 144 and 0 to 39, so no edge of the frame is cut off.
    p.drawRoundedRect(QRectF(1, 1, 142, 37), 6, 6);
}

// Works in pixels of the 144 x 39 hint, so any scaling used for the middle part must be undone
// before the call. The two arrows at x = 20 and x = 124 mirror each other about the middle, 72.
void dropHintArrows(QPainter& p)
{
    p.setPen(pen(QColor(0x90, 0x90, 0x90), 2.5));
    for (double x : {20.0, 124.0}) {
        p.drawLine(QPointF(x, 10), QPointF(x, 28));
        p.drawPolyline(QPolygonF({QPointF(x - 6, 22), QPointF(x, 28), QPointF(x + 6, 22)}));
    }
}

// A picture of w x h whose sign is drawn in a 100 x 100 space.
void drawSigned(const QString& path, int w, int h, const Sign& sign)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Width and height are scaled separately, so the 100 x 100 space always fills the picture. On
    // a picture that is not square a circle becomes an ellipse, unless the sign corrects for it
    // with a scale of its own.
    p.scale(w / 100.0, h / 100.0);
    sign(p);
    // Ending the painter releases the image, so that save gets the finished pixels. The same order
    // is kept wherever an image is built by hand.
    p.end();
    save(image, path);
}

// A 75 x 75 step picture: a disc in the step's colour with a white sign.
void step(const QString& path, const QColor& disc, const std::function<void(QPainter&, const QColor&)>& sign,
          int size = 75)
{
    // Capturing by reference is enough here because drawSigned calls the sign before it returns.
    // Nothing keeps the lambda for later.
    drawSigned(path, size, size, [&](QPainter& p) {
        // The rim is the disc's colour with its brightness divided by 1.25. With a 2.5 wide pen
        // the ellipse from 3 to 97 reaches from 1.75 to 98.25, so the disc stays inside the
        // picture.
        p.setPen(pen(disc.darker(125), 2.5));
        p.setBrush(disc);
        p.drawEllipse(QRectF(3, 3, 94, 94));
        // The disc's pen and brush are still set when the sign starts. A sign has to choose its
        // own before drawing, or its shapes come out in the disc's colour and vanish against it.
        sign(p, White);
    });
}

// --- signs, in the 100 x 100 space ----------------------------------------

void page(QPainter& p, const QRectF& r, const QColor& ink, qreal width = 4)
{
    // The folded corner takes 28 percent of the width, about 12.3 for a page 44 wide. It is used
    // for both directions, which keeps the fold at 45 degrees.
    const qreal fold = r.width() * 0.28;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(ink, width));
    // Only the outline is drawn, so whatever is below the page shows through. The empty brush and
    // the ink pen stay set after the call, and some signs go on drawing with them.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // An open line for the two inner edges of the fold. The slanted edge is already part of the
    // outline.
    p.drawPolyline(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                              QPointF(r.right(), r.top() + fold)}));
}

// The profile sign: a page with a colour gamut triangle.
void profileSign(QPainter& p, const QColor& ink, bool coloured = true)
{
    page(p, QRectF(28, 20, 44, 58), ink);
    // The triangle stands inside the page, with its base at y = 66 and its top at (50, 38).
    const QPointF r(60, 66), g(50, 38), b(38, 66);
    p.setPen(Qt::NoPen);
    if (coloured) {
        // The gradient runs along the base from b to r, x = 38 to 60, and does not change
        // vertically. The top corner at x = 50 lies at (50 - 38) / 22 = 0.55, close to the green
        // stop at 0.5, so each corner gets about its own colour.
        QLinearGradient gradient(b, r);
        gradient.setColorAt(0, QColor(0x4a, 0x8c, 0xff));
        gradient.setColorAt(0.5, QColor(0x5c, 0xd6, 0x5c));
        gradient.setColorAt(1, QColor(0xff, 0x5a, 0x4a));
        p.setBrush(gradient);
    } else {
        // A flat triangle in the ink, used for the greyed-out picture, where the coloured gradient
        // would look active.
        p.setBrush(ink);
    }
    p.drawPolygon(QPolygonF({r, g, b}));
}

// Draws eight teeth around a disc and then paints the hole over the middle. The hole is not cut
// out: it is filled with the given colour, so the caller passes the colour that should appear
// behind the gear, such as the Slate of the step's disc.
void gear(QPainter& p, const QPointF& c, qreal radius, const QColor& ink, const QColor& hole)
{
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        // Points are rotated first and moved to c afterwards, because QTransform applies the last
        // added operation first. Swapping the two calls would swing the teeth around the origin
        // instead of the gear's centre.
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        // Each tooth reaches from 0.65 to 1.25 radii away from the centre. The disc of one radius
        // covers the inner part, leaving a quarter radius sticking out: 3 units for a radius of
        // 12.
        teeth.addPolygon(t.map(QPolygonF(QRectF(-radius * 0.22, -radius * 1.25, radius * 0.44, radius * 0.6))));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(teeth);
    p.drawEllipse(c, radius, radius);
    p.setBrush(hole);
    p.drawEllipse(c, radius * 0.42, radius * 0.42);
}

// The rectangle is the screen alone. The stand hangs below it, its foot 9 units under the bottom
// edge plus half the pen, so the caller must leave that room. With a bottom of 68 and a pen of 9
// the picture reaches down to 81.5.
void monitor(QPainter& p, const QRectF& screen, const QColor& ink, qreal width = 4)
{
    p.setPen(pen(ink, width));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(screen, 3, 3);
    const qreal x = screen.center().x();
    p.drawLine(QPointF(x, screen.bottom()), QPointF(x, screen.bottom() + 8));
    p.drawLine(QPointF(x - 12, screen.bottom() + 9), QPointF(x + 12, screen.bottom() + 9));
}

// The lens size follows the body height and its place follows the right edge. A body 44 x 20 at
// (18, 52) gets a lens of radius 6 at (51, 62). The two feet reach 5 units below the body, plus
// half the pen.
void projector(QPainter& p, const QRectF& body, const QColor& ink, qreal width = 4)
{
    p.setPen(pen(ink, width));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, 4, 4);
    const qreal r = body.height() * 0.3;
    p.drawEllipse(QPointF(body.right() - r - 5, body.center().y()), r, r);
    p.drawLine(QPointF(body.left() + 8, body.bottom()), QPointF(body.left() + 8, body.bottom() + 5));
    p.drawLine(QPointF(body.right() - 8, body.bottom()), QPointF(body.right() - 8, body.bottom() + 5));
}

// A colorimeter puck seen from the front, hanging on a cord.
void puck(QPainter& p, const QPointF& c, qreal r, const QColor& body, const QColor& lens)
{
    // The cord is left to the caller, which draws it first so that the puck covers its lower end.
    // The lens can take the background's colour, and then looks like a hole through the puck.
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    p.setBrush(lens);
    p.drawEllipse(c, r * 0.45, r * 0.45);
}

void patchGrid(QPainter& p, const QRectF& r, int columns, int rows, qreal gap)
{
    // The colours are used row by row and start over after nine. The 9 in the loop below is the
    // length of this list and has to follow it if a colour is added or removed.
    static const QColor colours[] = {QColor(0xe0, 0x3c, 0x31), QColor(0xf5, 0xa6, 0x23), QColor(0xf8, 0xe7, 0x1c),
                                     QColor(0x7e, 0xd3, 0x21), QColor(0x2b, 0xb0, 0x8f), QColor(0x35, 0x7d, 0xe8),
                                     QColor(0x8b, 0x57, 0xe5), QColor(0xe0, 0x4f, 0xa3), QColor(0x9b, 0x9b, 0x9b)};
    // The gaps lie only between cells, so the grid fills the rectangle to its edges. For a width
    // of 42, three columns and a gap of 3, each cell is (42 - 6) / 3 = 12 wide. Both counts must
    // be at least 1.
    const qreal w = (r.width() - gap * (columns - 1)) / columns;
    const qreal h = (r.height() - gap * (rows - 1)) / rows;
    p.setPen(Qt::NoPen);
    int k = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            p.setBrush(colours[k++ % 9]);
            p.drawRoundedRect(QRectF(r.left() + x * (w + gap), r.top() + y * (h + gap), w, h), 1.5, 1.5);
        }
    }
}

// The size s is half the tick's width, and at is the height at which the short stroke starts. With
// s = 6 the line goes from (-6, 0) down to (-2.1, 3.9) and up to (6, -4.2), relative to that
// point.
void tick(QPainter& p, const QPointF& at, qreal s, const QColor& ink, qreal width)
{
    p.setPen(pen(ink, width));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({at + QPointF(-s, 0), at + QPointF(-s * 0.35, s * 0.65), at + QPointF(s, -s * 0.7)}));
}

void sliders(QPainter& p, const QRectF& r, const QColor& ink, qreal width)
{
    p.setPen(pen(ink, width));
    const qreal knobs[] = {0.3, 0.7, 0.5};
    for (int i = 0; i < 3; ++i) {
        // Each line lies in the middle of its third. For a rectangle from 30 to 58 they fall at
        // about 34.7, 44 and 53.3.
        const qreal y = r.top() + r.height() * (i + 0.5) / 3;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setBrush(ink);
        // The knob is outlined with the same pen, which adds half the width to its radius: 1.6
        // times the width altogether, or 4.8 for a pen of 3.
        p.drawEllipse(QPointF(r.left() + r.width() * knobs[i], y), width * 1.1, width * 1.1);
    }
}

// Unlike most of the helpers this one has fixed places in the 100 x 100 space, so only colour and
// line width can be chosen. Nothing is filled, so the body's lower edge shows across the sheet
// that comes out of it.
void printer(QPainter& p, const QColor& ink, qreal width)
{
    p.setPen(pen(ink, width));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(32, 22, 36, 18));
    p.drawRoundedRect(QRectF(20, 40, 60, 28), 5, 5);
    p.drawRect(QRectF(32, 58, 36, 22));
}

// Fixed in the 100 x 100 space like the printer sign, spanning about 30 to 70 across and 18 to 80
// down.
void bulb(QPainter& p, const QColor& ink, qreal width)
{
    p.setPen(pen(ink, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath glass;
    glass.moveTo(42, 66);
    glass.cubicTo(42, 56, 30, 50, 30, 38);
    // Starts at the left end of the circle, (30, 38), where the curve before it stops, so no
    // joining line appears. Angles count anticlockwise in Qt, and the negative sweep therefore
    // goes clockwise over the top to (70, 38).
    glass.arcTo(QRectF(30, 18, 40, 40), 180, -180);
    glass.cubicTo(70, 50, 58, 56, 58, 66);
    glass.closeSubpath();
    p.drawPath(glass);
    p.drawLine(QPointF(43, 73), QPointF(57, 73));
    p.drawLine(QPointF(45, 80), QPointF(55, 80));
}

// Draws a thin frame and then a filled mountain line and sun, all as fractions of the rectangle.
// The pen width affects only the frame, because the filled parts are drawn without a pen.
void photo(QPainter& p, const QRectF& r, const QColor& ink, qreal width)
{
    p.setPen(pen(ink, width));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({QPointF(r.left(), r.bottom()), QPointF(r.left() + r.width() * 0.38, r.top() + r.height() * 0.4),
                             QPointF(r.left() + r.width() * 0.62, r.bottom() - r.height() * 0.25),
                             QPointF(r.left() + r.width() * 0.75, r.top() + r.height() * 0.6), QPointF(r.right(), r.bottom())}));
    // Both radii come from the width, so the sun is round in the current space whatever the
    // rectangle's shape. A painter scaled unevenly still flattens it.
    p.drawEllipse(QPointF(r.right() - r.width() * 0.2, r.top() + r.height() * 0.28), r.width() * 0.09, r.width() * 0.09);
}

// The pixel size is measured before the painter's scaling: 30 in a 75 pixel step picture comes out
// as 22.5 pixels. When DejaVu Sans is not installed Qt substitutes another font, so a run on such
// a machine changes the look of every picture with letters.
void letter(QPainter& p, const QRectF& r, const QString& text, const QColor& ink, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, text);
}

// --- the pictures ----------------------------------------------------------

void drawStepPictures()
{
    // Only part of the step pictures go into this folder. The others spell out their whole path
    // below Resources.
    const QString buttons = QStringLiteral("miroskin/workflowbuttons/");
    step(buttons + "Profile-icon-75x75.png", Blue, [](QPainter& p, const QColor& ink) { profileSign(p, ink); });
    step(buttons + "Profile-settings-75x75.png", Slate, [](QPainter& p, const QColor& ink) {
        page(p, QRectF(24, 20, 40, 54), ink);
        // The hole has the disc's own colour and so looks cut through. The gear is drawn after the
        // page and overlaps its lower right corner.
        gear(p, QPointF(64, 64), 12, ink, Slate);
    });
    step(buttons + "Display-Measurement-75x75.png", Green, [](QPainter& p, const QColor& ink) {
        monitor(p, QRectF(20, 24, 60, 40), ink);
        p.setPen(pen(ink, 2.5));
        p.drawLine(QPointF(50, 24), QPointF(50, 34));
        // The cord ends at y = 34, which is exactly the top of the puck at 44 with radius 10.
        puck(p, QPointF(50, 44), 10, ink, Green);
    });
    step(buttons + "Display-Profiling-Opt-75x75.png", Teal, [](QPainter& p, const QColor& ink) {
        monitor(p, QRectF(20, 24, 60, 40), ink);
        sliders(p, QRectF(30, 30, 40, 28), ink, 3);
    });
    step(buttons + "PrinterQA-reference-75x75.png", Orange, [](QPainter& p, const QColor& ink) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // A white card with the patches set 5 units in from its edge, followed by a white badge
        // over the lower right corner that carries the tick. The badge has to come after the grid,
        // which would otherwise cover it.
        p.drawRoundedRect(QRectF(24, 22, 52, 52), 4, 4);
        patchGrid(p, QRectF(29, 27, 42, 42), 3, 3, 3);
        p.setPen(pen(Orange.darker(125), 2));
        p.setBrush(ink);
        p.drawEllipse(QPointF(70, 70), 11, 11);
        tick(p, QPointF(70, 71), 6, Orange, 3.5);
    });
    step(buttons + "Trending-icon-75x75.png", Purple, [](QPainter& p, const QColor& ink) {
        p.setPen(pen(ink, 4));
        p.drawPolyline(QPolygonF({QPointF(24, 24), QPointF(24, 74), QPointF(76, 74)}));
        p.drawPolyline(QPolygonF({QPointF(30, 62), QPointF(43, 48), QPointF(54, 56), QPointF(72, 34)}));
        p.drawPolyline(QPolygonF({QPointF(62, 33), QPointF(72, 33), QPointF(72, 43)}));
    });
    const auto report = [](QPainter& p, const QColor& ink) {
        p.setPen(pen(ink, 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(28, 24, 44, 54), 4, 4);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(40, 19, 20, 9), 2, 2);
        // Rows at y = 40, 52 and 64. The board ends at 78, so a fourth row at 76 would already sit
        // on its lower edge.
        for (int i = 0; i < 3; ++i) {
            const qreal y = 40 + i * 12;
            tick(p, QPointF(38, y), 4, ink, 3);
            p.setPen(pen(ink, 3));
            p.drawLine(QPointF(47, y), QPointF(64, y));
        }
    };
    step(buttons + "QAreport-icon-75x75.png", Orange, report);
    step(buttons + "IconQAReport.png", Purple, [](QPainter& p, const QColor& ink) {
        page(p, QRectF(26, 20, 48, 60), ink);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // The bars stand on the line y = 72, so each starts at 72 minus its height. They are 6
        // wide and 9 apart, running from x = 33 to 66 inside a page that spans 26 to 74.
        const qreal heights[] = {14, 24, 18, 30};
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(33 + i * 9, 72 - heights[i], 6, heights[i]));
    });
    step(buttons + "IconPatchSet.png", Red, [](QPainter& p, const QColor& ink) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(22, 22, 56, 56), 5, 5);
        patchGrid(p, QRectF(27, 27, 46, 46), 3, 3, 3);
    });
    step(buttons + "PhotoButtonDisplayHover.png", Teal, [](QPainter& p, const QColor& ink) {
        monitor(p, QRectF(20, 24, 60, 40), ink);
        // The monitor already gives the frame, so the photo's own frame is thinned until it
        // practically disappears. A width of 0 would not do that: Qt treats it as a cosmetic pen
        // and draws a full one pixel line.
        photo(p, QRectF(28, 31, 44, 26), ink, 0.01);
    });
    step(buttons + "Lighting-settings-75x75.png", QColor(0xe0, 0xa8, 0x1c), [](QPainter& p, const QColor& ink) {
        bulb(p, ink, 4);
    });
    step(buttons + "Data-Comparision-icon-75x75.png", Slate, [](QPainter& p, const QColor& ink) {
        p.setPen(pen(ink, 4));
        // Without clearing the brush the second circle would be filled with the disc's colour and
        // hide the part of the first one that it overlaps.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(40, 50), 17, 17);
        p.drawEllipse(QPointF(60, 50), 17, 17);
    });
    step(QStringLiteral("Data-Comparision-Aicon-75x75.png"), Slate, [](QPainter& p, const QColor& ink) {
        page(p, QRectF(28, 20, 44, 58), ink);
        // The box starts 10 units below the top of the page, which puts the letter's middle at y =
        // 53, slightly below the page's own, and keeps it clear of the folded corner.
        letter(p, QRectF(28, 30, 44, 46), QStringLiteral("A"), ink, 30);
    });
    step(QStringLiteral("Data-Comparision-Bicon-75x75.png"), Slate, [](QPainter& p, const QColor& ink) {
        page(p, QRectF(28, 20, 44, 58), ink);
        letter(p, QRectF(28, 30, 44, 46), QStringLiteral("B"), ink, 30);
    });
    step(QStringLiteral("miroskin/Projector-Measurement-75x75.png"), Green, [](QPainter& p, const QColor& ink) {
        projector(p, QRectF(18, 52, 44, 20), ink);
        p.setPen(pen(ink, 2.5));
        p.drawLine(QPointF(58, 56), QPointF(78, 30));
        p.drawLine(QPointF(58, 68), QPointF(80, 50));
        puck(p, QPointF(36, 34), 9, ink, Green);
    });
    step(QStringLiteral("miroskin/Projector-Profiling-Opt-75x75.png"), Teal, [](QPainter& p, const QColor& ink) {
        projector(p, QRectF(20, 56, 50, 20), ink);
        sliders(p, QRectF(26, 22, 48, 26), ink, 3);
    });
    step(QStringLiteral("IconTestChart.png"), Red, [](QPainter& p, const QColor& ink) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(28, 18, 44, 64));
        // Twelve cells with nine colours: the last row repeats the first three.
        patchGrid(p, QRectF(32, 24, 36, 52), 3, 4, 2.5);
    });
    step(QStringLiteral("ControlWedge-75x75.png"), Red, [](QPainter& p, const QColor& ink) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(16, 40, 68, 20), 3, 3);
        patchGrid(p, QRectF(19, 43, 62, 14), 6, 1, 2);
    });
    step(QStringLiteral("IconMeasurementData.png"), Green, [](QPainter& p, const QColor& ink) {
        p.setPen(pen(ink, 4));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(24, 24), QPointF(24, 74), QPointF(76, 74)}));
        QPainterPath curve;
        curve.moveTo(30, 64);
        curve.cubicTo(40, 20, 48, 28, 54, 46);
        // The first control point continues the direction in which the curve before arrived, from
        // (48, 28) through (54, 46) to (60, 64), so the two pieces join without a corner.
        curve.cubicTo(60, 64, 66, 34, 74, 30);
        p.drawPath(curve);
    });
    step(QStringLiteral("Linearization-icons-75x75.png"), Purple, [](QPainter& p, const QColor& ink) {
        p.setPen(pen(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(24, 24, 52, 52));
        // The dashed diagonal is the straight reference line. The solid curve starts and ends at
        // the same two corners and bows above it.
        p.setPen(QPen(ink, 2.5, Qt::DashLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 76), QPointF(76, 24));
        p.setPen(pen(ink, 4));
        QPainterPath curve;
        curve.moveTo(24, 76);
        curve.cubicTo(36, 44, 52, 30, 76, 24);
        p.drawPath(curve);
    });
    step(QStringLiteral("IconOBCParameters.png"), QColor(0x5a, 0x4f, 0xcf), [](QPainter& p, const QColor& ink) {
        page(p, QRectF(30, 34, 40, 44), ink);
        p.setPen(pen(ink, 3.5));
        p.drawLine(QPointF(50, 16), QPointF(50, 27));
        p.drawLine(QPointF(34, 20), QPointF(40, 29));
        p.drawLine(QPointF(66, 20), QPointF(60, 29));
        letter(p, QRectF(30, 44, 40, 30), QStringLiteral("UV"), ink, 15);
    });
    step(QStringLiteral("PrinterIconSmall.png"), Blue, [](QPainter& p, const QColor& ink) { printer(p, ink, 4); });
    step(QStringLiteral("IconDuruvAzovovo.png"), Orange, [](QPainter& p, const QColor& ink) {
        // A swatch fan.
        const QColor colours[] = {Cyan, Magenta, Yellow};
        for (int i = 0; i < 3; ++i) {
            // Saving and restoring keeps each card's turn separate. Otherwise the rotations would
            // add up from card to card.
            p.save();
            p.translate(50, 76);
            // The cards turn by -25, 0 and 25 degrees about the point (50, 76), which lies just
            // above their lower ends. Later cards cover earlier ones.
            p.rotate(-25 + i * 25);
            p.setPen(pen(ink, 2.5));
            p.setBrush(ink);
            p.drawRoundedRect(QRectF(-8, -54, 16, 56), 3, 3);
            p.setPen(Qt::NoPen);
            p.setBrush(colours[i]);
            p.drawRect(QRectF(-5, -50, 10, 14));
            p.restore();
        }
    });
    step(QStringLiteral("Marsk/Save&Load_C_75x75png.png"), Slate, [](QPainter& p, const QColor& ink) {
        monitor(p, QRectF(20, 30, 60, 38), ink);
        p.setPen(pen(ink, 4));
        p.drawLine(QPointF(50, 16), QPointF(50, 54));
        p.drawPolyline(QPolygonF({QPointF(41, 45), QPointF(50, 54), QPointF(59, 45)}));
    });
    step(QStringLiteral("Scanner/Scanner-Target-75x75.png"), Teal, [](QPainter& p, const QColor& ink) {
        p.setPen(pen(ink, 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(18, 56, 64, 18), 4, 4);
        p.drawLine(QPointF(26, 65), QPointF(62, 65));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(32, 20, 36, 30));
        patchGrid(p, QRectF(35, 23, 30, 24), 3, 2, 2);
    });
    step(QStringLiteral("Scanner/Scanner-reference-75x75.png"), Teal, [](QPainter& p, const QColor& ink) {
        page(p, QRectF(28, 20, 44, 58), ink);
        p.setPen(pen(ink, 3));
        // No brush is set here because page leaves the painter with an empty one. That keeps this
        // ring open; only the small dot after it is filled.
        p.drawEllipse(QPointF(50, 54), 12, 12);
        p.setBrush(ink);
        p.drawEllipse(QPointF(50, 54), 4, 4);
    });
    step(QStringLiteral("Stavro/tools.png"), Slate, [](QPainter& p, const QColor& ink) {
        // A wrench.
        p.save();
        p.translate(50, 50);
        // The wrench is built upright around the origin and then turned, which points its head to
        // the upper left.
        p.rotate(-45);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(-5, -10, 10, 40), 4, 4);
        p.drawEllipse(QPointF(0, -20), 14, 14);
        p.setBrush(Slate);
        // The jaw's opening is painted over the round head in the disc's colour rather than cut
        // out, so it has to change together with the colour passed to step.
        p.drawRect(QRectF(-5, -38, 10, 18));
        p.restore();
    });
    // The profile page's picture before a profile exists: the profile sign greyed out.
    const auto disabledProfile = [](const QString& path) {
        // Ignores the white ink that step offers and uses a slightly duller one, with the triangle
        // in the same flat colour.
        step(path, Grey, [](QPainter& p, const QColor&) { profileSign(p, QColor(0xf0, 0xf0, 0xf0), false); });
    };
    disabledProfile(QStringLiteral("miroskin/Profile-icon-disabled-75x75.png"));
}

void drawTitlePictures()
{
    // One unit is only 0.16 pixels here. Signs shared with the step pictures therefore get thicker
    // pens and larger rectangles: a pen of 9 gives a line of about 1.4 pixels.
    const auto small = [](const QString& path, const Sign& sign) { drawSigned(path, 16, 16, sign); };
    small(QStringLiteral("Display-icon-16x16.png"), [](QPainter& p) { monitor(p, QRectF(8, 12, 84, 56), Dark, 9); });
    small(QStringLiteral("DisplayQA-icon-16x16.png"), [](QPainter& p) {
        monitor(p, QRectF(8, 12, 84, 56), Dark, 9);
        tick(p, QPointF(50, 40), 18, Green, 10);
    });
    small(QStringLiteral("Projector-icon-16x16.png"), [](QPainter& p) { projector(p, QRectF(6, 30, 88, 40), Dark, 9); });
    small(QStringLiteral("Printer-CMYK-icon-16x16.png"), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        const QColor inks[] = {Cyan, Magenta, Yellow, Dark};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(inks[i]);
            // i % 2 picks the column and i / 2 the row, so the four inks land at (2, 2), (52, 2),
            // (2, 52) and (52, 52).
            p.drawEllipse(QRectF(2 + (i % 2) * 50, 2 + (i / 2) * 50, 46, 46));
        }
    });
    small(QStringLiteral("Printer-RGB-icon-16x16.png"), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        const QColor inks[] = {QColor(0xe0, 0x3c, 0x31), QColor(0x3c, 0xb0, 0x3c), QColor(0x35, 0x7d, 0xe8)};
        const QPointF centres[] = {QPointF(50, 30), QPointF(30, 66), QPointF(70, 66)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(inks[i]);
            p.drawEllipse(centres[i], 27, 27);
        }
    });
    small(QStringLiteral("PrinterQA-icon-16x16.png"), [](QPainter& p) {
        printer(p, Dark, 8);
        tick(p, QPointF(50, 54), 14, Green, 9);
    });
    small(QStringLiteral("Profile-icon-16x16.png"), [](QPainter& p) { profileSign(p, Dark); });
    small(QStringLiteral("Lighting-Param-icon-16x16.png"), [](QPainter& p) { bulb(p, Dark, 9); });
    small(QStringLiteral("Data-Comparision-icon-16x16.png"), [](QPainter& p) {
        p.setPen(pen(Dark, 9));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(34, 50), 27, 27);
        p.drawEllipse(QPointF(66, 50), 27, 27);
    });
    small(QStringLiteral("Swatchel-PROOF-icon-16x16.png"), [](QPainter& p) {
        const QColor colours[] = {Cyan, Magenta, Yellow};
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(50, 94);
            p.rotate(-30 + i * 30);
            p.setPen(pen(Dark, 5));
            p.setBrush(colours[i]);
            p.drawRoundedRect(QRectF(-12, -88, 24, 86), 5, 5);
            p.restore();
        }
    });
    small(QStringLiteral("Marsk/Save_Load_C_16x16.png"), [](QPainter& p) {
        monitor(p, QRectF(8, 22, 84, 50), Dark, 9);
        p.setPen(pen(Blue, 10));
        p.drawLine(QPointF(50, 4), QPointF(50, 50));
        p.drawPolyline(QPolygonF({QPointF(34, 36), QPointF(50, 52), QPointF(66, 36)}));
    });
    // The printer title picture of the bar before a workflow names its own.
    drawSigned(QStringLiteral("miroskin/workflowbuttons/PhotoButtonPrinterHover.png"), 22, 22,
               [](QPainter& p) { printer(p, Dark, 8); });
}

void drawPageParts()
{
    // Mini buttons of the profile page: ink patches and view signs.
    const QColor inks[] = {Yellow, Magenta, Dark, Cyan};
    // Read with the same index as the colours above, so both lists must stay in the same order.
    // The name goes into the file name, which is why Dark is written out as Black.
    const char* names[] = {"Yellow", "Magenta", "Black", "Cyan"};
    for (int i = 0; i < 4; ++i) {
        drawSigned(QStringLiteral("miroskin/minibuttons/%1-patch-14x14.png").arg(QLatin1String(names[i])), 14, 14,
                   [&](QPainter& p) {
                       p.setPen(pen(QColor(0x50, 0x50, 0x50), 7));
                       p.setBrush(inks[i]);
                       p.drawRoundedRect(QRectF(6, 6, 88, 88), 14, 14);
                   });
    }
    // These signs are drawn in real pixels of a 24 x 16 picture, not in the 100 x 100 space, so
    // their coordinates and pen widths are much smaller than in the signs above.
    const auto mini = [](const QString& path, const Sign& sign) {
        QImage image = canvas(24, 16);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        sign(p);
        p.end();
        save(image, path);
    };
    mini(QStringLiteral("miroskin/minibuttons/Chromaticity-button_24x16.png"), [](QPainter& p) {
        QPainterPath horseshoe;
        // The two curves go up the left side and down the right. Closing the path adds the
        // straight line along the bottom from (21, 14) back to (6, 14).
        horseshoe.moveTo(6, 14);
        horseshoe.cubicTo(2, 6, 8, 1, 11, 1);
        horseshoe.cubicTo(15, 2, 19, 9, 21, 14);
        horseshoe.closeSubpath();
        QLinearGradient gradient(4, 14, 21, 14);
        gradient.setColorAt(0, QColor(0x35, 0x7d, 0xe8));
        gradient.setColorAt(0.5, QColor(0x3c, 0xb0, 0x3c));
        gradient.setColorAt(1, QColor(0xe0, 0x3c, 0x31));
        p.setPen(pen(Dark, 1));
        p.setBrush(gradient);
        p.drawPath(horseshoe);
    });
    mini(QStringLiteral("Glossyicon_CIELab.png"), [](QPainter& p) {
        p.setPen(pen(Dark, 1));
        p.drawLine(QPointF(12, 1), QPointF(12, 15));
        p.drawLine(QPointF(4, 8), QPointF(20, 8));
        p.setPen(pen(Purple, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(19, 7), QPointF(15, 14), QPointF(7, 13), QPointF(5, 6)}));
    });
    mini(QStringLiteral("Icon_KLCurve.png"), [](QPainter& p) {
        p.setPen(pen(Dark, 1));
        p.drawPolyline(QPolygonF({QPointF(4, 1), QPointF(4, 15), QPointF(20, 15)}));
        QPainterPath curve;
        curve.moveTo(4, 15);
        curve.cubicTo(9, 6, 14, 3, 20, 2);
        p.setPen(pen(Blue, 1.5));
        // A new painter has no brush, so the open curve is only stroked. With a brush set, Qt
        // would fill the area between the curve and its closing line.
        p.drawPath(curve);
    });
    mini(QStringLiteral("Icon_Image.png"), [](QPainter& p) {
        // Brings this one sign back to the 100 x 100 space that the photo coordinates are chosen
        // for. The scales differ, so the pen of 6 becomes 1.44 pixels on upright lines and 0.96 on
        // level ones.
        p.scale(0.24, 0.16);
        photo(p, QRectF(14, 8, 72, 84), Dark, 6);
    });
    // The thin line between the profile page's graph and its results.
    {
        QImage image = canvas(400, 3);
        QPainter p(&image);
        // Whole pixel rows without antialiasing: the first row dark, the second lighter. The third
        // row stays transparent.
        p.fillRect(QRect(0, 0, 400, 1), QColor(0x28, 0x28, 0x28));
        p.fillRect(QRect(0, 1, 400, 1), QColor(0x82, 0x82, 0x82));
        p.end();
        save(image, QStringLiteral("miroskin/Divider.png"));
    }
    // The custom picture page's hint: drop a picture here.
    {
        QImage image = canvas(144, 39);
        QPainter p(&image);
        dropHintFrame(p);
        p.save();
        p.translate(52, 6);
        // The 100 x 100 picture shrinks to 40 x 27 at (52, 6), which centres it on (72, 19.5), the
        // middle of the hint. The restore afterwards is needed because the arrows are given in
        // pixels of the whole hint.
        p.scale(0.4, 0.27);
        photo(p, QRectF(0, 0, 100, 100), QColor(0x90, 0x90, 0x90), 5);
        p.restore();
        dropHintArrows(p);
        p.end();
        save(image, QStringLiteral("DropImageHint_144x39.png"));
    }
    // The spot colour page's hint: drop colours here.
    {
        QImage image = canvas(144, 39);
        QPainter p(&image);
        dropHintFrame(p);
        const QColor swatches[] = {QColor(0x2f, 0x8f, 0xd0), QColor(0xd8, 0x3a, 0x6a), QColor(0xf0, 0xc0, 0x30)};
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(swatches[i]);
            // The swatches start at x = 48, 65 and 82 and the last one ends at 96, so the row is
            // centred on 72 between the two arrows.
            p.drawRoundedRect(QRectF(48 + i * 17, 11, 14, 17), 2, 2);
        }
        dropHintArrows(p);
        p.end();
        save(image, QStringLiteral("DropSpotHint_144x39.png"));
    }
    // The arrow between two steps of the bar.
    drawSigned(QStringLiteral("workflownexticon.png"), 24, 24, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8a, 0x8a, 0x8a));
        // One outline for the whole arrow: a shaft from y = 38 to 62 and a head from 20 to 80 with
        // its tip at (88, 50).
        p.drawPolygon(QPolygonF({QPointF(14, 38), QPointF(52, 38), QPointF(52, 20), QPointF(88, 50), QPointF(52, 80),
                                 QPointF(52, 62), QPointF(14, 62)}));
    });
    // The link buttons beside the bar's link texts.
    drawSigned(QStringLiteral("miroskin/LinkButton.png"), 20, 20, [](QPainter& p) {
        p.setPen(pen(White, 8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(8, 8, 84, 84));
        p.drawPolyline(QPolygonF({QPointF(42, 28), QPointF(64, 50), QPointF(42, 72)}));
    });
}

void drawEditionPictures()
{
    // The edition's picture asking to plug the instrument in: a USB plug and its sign.
    drawSigned(QStringLiteral("Marendo/USB-connect.png"), 128, 128, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xee, 0xf2, 0xf6));
        p.drawEllipse(QRectF(3, 3, 94, 94));
        p.setPen(pen(Blue, 4));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(50, 22), QPointF(50, 78));
        // The two branches leave the stem at different heights, y = 62 and y = 56. The circle and
        // the square drawn afterwards cover their upper ends.
        p.drawPolyline(QPolygonF({QPointF(50, 62), QPointF(34, 50), QPointF(34, 40)}));
        p.drawPolyline(QPolygonF({QPointF(50, 56), QPointF(66, 44), QPointF(66, 36)}));
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({QPointF(50, 12), QPointF(57, 24), QPointF(43, 24)}));
        p.drawEllipse(QPointF(50, 80), 6, 6);
        p.drawEllipse(QPointF(34, 38), 5, 5);
        p.drawRect(QRectF(61, 30, 10, 8));
    });
}

// The colorimeter instruction pictures, 160 x 120: a monitor and the Lumo3 puck.
void drawColorimeterPictures()
{
    const QString folder = QStringLiteral("deviceimages/Lumo3/");
    // The same four values appear again further down as Frame, Screen, Body and Lens for the other
    // instruction pictures. Change both places together, or the pictures of one instrument stop
    // matching.
    const QColor frame(0x3a, 0x3f, 0x45), screen(0xdd, 0xe6, 0xee), body(0x2a, 0x2a, 0x2a), lens(0x8f, 0xb8, 0xde);
    // Like instruction, but it puts the instrument's folder before the name. The sign draws in
    // pixels of a 160 x 120 picture.
    const auto draw = [&](const QString& name, const std::function<void(QPainter&)>& sign) {
        QImage image = canvas(160, 120);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        sign(p);
        p.end();
        save(image, folder + name);
    };
    // Draws the monitor with a screen from (20, 14) to (140, 88). Its centre is (80, 51), and the
    // place mark, the patch and the puck in the pictures below are set to that point. It leaves no
    // pen and the frame's brush behind, so the caller sets its own.
    const auto front = [&](QPainter& p, const QColor& shown) {
        p.setPen(Qt::NoPen);
        p.setBrush(frame);
        p.drawRoundedRect(QRectF(14, 8, 132, 86), 5, 5);
        p.setBrush(shown);
        p.drawRect(QRectF(20, 14, 120, 74));
        p.setBrush(frame);
        p.drawRect(QRectF(74, 94, 12, 12));
        p.drawRoundedRect(QRectF(52, 104, 56, 8), 3, 3);
    };
    // Where to hang the puck: a dashed place mark in the screen's centre and the puck beside it.
    draw(QStringLiteral("Lumo3-MonitorCal_place_sm.png"), [&](QPainter& p) {
        front(p, screen);
        p.setPen(QPen(Green, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(80, 51), 17, 17);
        p.setPen(pen(body, 2));
        QPainterPath cord;
        cord.moveTo(118, 4);
        // The cord ends at y = 40, just inside the puck, whose top is at 38. The puck is drawn
        // next and hides the end.
        cord.cubicTo(118, 20, 122, 30, 122, 40);
        p.drawPath(cord);
        puck(p, QPointF(122, 50), 12, body, lens);
        p.setPen(pen(Green, 3));
        // The arrow lies in the gap between the puck, which ends at x = 110, and the dashed mark,
        // which ends at x = 97.
        p.drawLine(QPointF(106, 51), QPointF(100, 51));
        p.drawPolyline(QPolygonF({QPointF(104, 46), QPointF(99, 51), QPointF(104, 56)}));
    });
    // Measuring: the puck on the screen's centre over a shown colour patch.
    draw(QStringLiteral("Lumo3-DisplayMeasure01_sm.png"), [&](QPainter& p) {
        front(p, screen);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x35, 0x7d, 0xe8));
        p.drawRect(QRectF(52, 24, 56, 54));
        p.setPen(pen(body, 2));
        p.drawLine(QPointF(80, 2), QPointF(80, 38));
        puck(p, QPointF(80, 51), 14, body, lens);
        p.setPen(pen(White, 2));
        p.setBrush(Qt::NoBrush);
        // drawArc takes sixteenths of a degree, counted anticlockwise from the right. The two arcs
        // cover 30 to 150 and 210 to 330 degrees, one above and one below the puck, with a gap of
        // 60 degrees at either side.
        p.drawArc(QRectF(58, 29, 44, 44), 30 * 16, 120 * 16);
        p.drawArc(QRectF(58, 29, 44, 44), 210 * 16, 120 * 16);
    });
    // Seen from the side: the puck must rest flat on the screen, the monitor tilted back.
    draw(QStringLiteral("Lumo3-MeasureResting01_sm.png"), [&](QPainter& p) {
        p.save();
        // The origin becomes the monitor's lower end, so the turn tilts it about its foot.
        // Everything up to the restore is placed in the tilted frame, which keeps the puck
        // parallel to the screen.
        p.translate(70, 100);
        p.rotate(-12);
        p.setPen(Qt::NoPen);
        p.setBrush(frame);
        p.drawRoundedRect(QRectF(-6, -92, 12, 92), 3, 3);
        p.setBrush(screen);
        p.drawRect(QRectF(6, -86, 2, 80));
        p.setBrush(body);
        // The puck starts at x = 8, exactly where the screen's strip from 6 to 8 ends, so no gap
        // shows between them. The lens lies on that same side, facing the screen.
        p.drawRoundedRect(QRectF(8, -58, 12, 28), 3, 3);
        p.setBrush(lens);
        p.drawRect(QRectF(8, -50, 2, 12));
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(frame);
        // The stand is drawn after the restore and so stays upright while the monitor leans.
        p.drawRect(QRectF(60, 100, 10, 8));
        p.drawRoundedRect(QRectF(40, 106, 60, 8), 3, 3);
        tick(p, QPointF(122, 40), 12, Green, 5);
        p.setPen(pen(body, 2));
        p.setBrush(Qt::NoBrush);
        QPainterPath cord;
        cord.moveTo(70, 4);
        cord.cubicTo(82, 10, 90, 20, 91, 36);
        p.drawPath(cord);
    });
}


// --- the full-screen measuring pages ---------------------------------------

// A 160 x 120 instruction picture.
void instruction(const QString& path, const std::function<void(QPainter&)>& sign)
{
    // The common way to write an instruction picture. The sign gets an antialiased painter in real
    // pixels, so its coordinates run to 160 and 120 and no scaling evens out a shape placed too
    // far out.
    QImage image = canvas(160, 120);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sign(p);
    p.end();
    save(image, path);
}

// Colours shared by the helpers below. HandHeld is the first generation of the hand-held
// instrument and HandHeld2 the second; the device with the dial uses HandHeld2 as well.
const QColor Frame(0x3a, 0x3f, 0x45);
const QColor Screen(0xdd, 0xe6, 0xee);
const QColor Body(0x2a, 0x2a, 0x2a);
const QColor Lens(0x8f, 0xb8, 0xde);
const QColor HandHeld(0x5b, 0x66, 0x70);
const QColor HandHeld2(0x2f, 0x5f, 0x8a);

// A monitor seen from the front, its screen in the given colour.
void frontMonitor(QPainter& p, const QRectF& r, const QColor& shown)
{
    // The rectangle is the casing only. Neck and foot reach 16 pixels below it, so a casing that
    // ends at 94 needs the picture down to 110.
    p.setPen(Qt::NoPen);
    p.setBrush(Frame);
    p.drawRoundedRect(r, 5, 5);
    p.setBrush(shown);
    // The border is 6 pixels wide but 12 at the bottom, which shifts the screen's middle upwards.
    // For the casing (14, 8, 132, 86) the screen runs from (20, 14) to (140, 82), centred on (80,
    // 48).
    p.drawRect(r.adjusted(6, 6, -6, -12));
    p.setBrush(Frame);
    p.drawRect(QRectF(r.center().x() - 6, r.bottom(), 12, 10));
    p.drawRoundedRect(QRectF(r.center().x() - 26, r.bottom() + 9, 52, 7), 3, 3);
}

// A projection screen on its stand with a projector throwing light at it.
void projection(QPainter& p, const QColor& light)
{
    p.setPen(pen(Frame, 2));
    p.setBrush(Screen);
    p.drawRect(QRectF(8, 10, 100, 66));
    p.drawLine(QPointF(58, 76), QPointF(58, 108));
    p.drawLine(QPointF(40, 110), QPointF(76, 110));
    p.setPen(Qt::NoPen);
    // The beam takes the light's colour with an alpha of 70, so the projection screen stays
    // visible through it. An opaque colour would hide most of the screen.
    p.setBrush(QColor(light.red(), light.green(), light.blue(), 70));
    p.drawPolygon(QPolygonF({QPointF(140, 96), QPointF(12, 14), QPointF(12, 72)}));
    p.setBrush(Frame);
    // Drawn after the beam so that the projector covers the point where the beam starts.
    p.drawRoundedRect(QRectF(128, 88, 28, 16), 3, 3);
    p.setBrush(Lens);
    p.drawEllipse(QPointF(133, 96), 4, 4);
}

// The hand-held spectrophotometer from above; the second generation is blue.
void handHeld(QPainter& p, const QPointF& c, qreal angle, bool secondGeneration)
{
    p.save();
    // Moving first and turning second makes the instrument turn about its own middle, c. The angle
    // is in degrees and counts clockwise on the screen.
    p.translate(c);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(secondGeneration ? HandHeld2 : HandHeld);
    p.drawRoundedRect(QRectF(-12, -24, 24, 48), 9, 9);
    p.setBrush(QColor(0x1e, 0x23, 0x27));
    // This dark circle marks one end of the body, at (0, 14) before turning. An angle of 90 moves
    // it to the left end and -90 to the right end, which is how callers choose the direction in
    // which the instrument points.
    p.drawEllipse(QPointF(0, 14), 5, 5);
    p.setBrush(White);
    p.drawRect(QRectF(-7, -16, 14, 8));
    p.restore();
}

// The ambient head: a white dome over the optics.
void ambientHead(QPainter& p, const QPointF& c, qreal r)
{
    p.setPen(pen(Grey, 1.5));
    p.setBrush(White);
    // Half a turn from the right over the top, closed by a straight line. The point c is thus the
    // middle of the flat base and the dome rises by r above it, so callers set c near the
    // instrument's upper edge.
    p.drawChord(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, 180 * 16);
}

// A desk lamp shining down on the work surface.
void lamp(QPainter& p)
{
    p.setPen(pen(Frame, 3));
    p.drawLine(QPointF(20, 104), QPointF(30, 40));
    p.drawLine(QPointF(30, 40), QPointF(62, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(Frame);
    p.drawPolygon(QPolygonF({QPointF(56, 14), QPointF(82, 26), QPointF(72, 38)}));
    p.setBrush(QColor(0xf5, 0xd0, 0x1e, 90));
    // The light falls between x = 66 and 150 on the desk. Pictures that use the lamp put the
    // instrument at about x = 110, inside that cone.
    p.drawPolygon(QPolygonF({QPointF(70, 30), QPointF(66, 104), QPointF(150, 104)}));
    p.setPen(pen(Frame, 2));
    p.drawLine(QPointF(8, 106), QPointF(152, 106));
}

// A curved arrow: turn the diffuser.
void turnArrow(QPainter& p, const QPointF& c, qreal r, const QColor& ink)
{
    p.setPen(pen(ink, 3));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 30 degrees and runs anticlockwise for 240 degrees, ending at the bottom.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 30 * 16, 240 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The cosine and sine of 30 degrees, 0.87 and 0.5, place the head at the start of the arc,
    // with y negative because pixel rows count downwards. The arrow therefore shows a clockwise
    // turn.
    const QPointF tip = c + QPointF(r * 0.87, -r * 0.5);
    p.drawPolygon(QPolygonF({tip + QPointF(-7, -3), tip + QPointF(5, -6), tip + QPointF(1, 6)}));
}

void drawFullScreenPictures()
{
    // Indicator window pictures: monitor, monitor with the uniformity grid, projector.
    drawSigned(QStringLiteral("LCD_Monitor.png"), 53, 70, [](QPainter& p) {
        // The picture is 53 x 70, so drawSigned scales by 0.53 across and 0.70 down. The extra 53
        // / 70 brings the vertical scale to 0.53 as well, and the monitor is not stretched. The
        // space is then about 132 units high.
        p.scale(1.0, 53.0 / 70.0);
        monitor(p, QRectF(8, 20, 84, 60), White, 5);
    });
    drawSigned(QStringLiteral("LCD_MonitorUniformity.png"), 53, 70, [](QPainter& p) {
        p.scale(1.0, 53.0 / 70.0);
        monitor(p, QRectF(8, 20, 84, 60), White, 5);
        p.setPen(pen(White, 2));
        // Two lines each way divide the screen into thirds: 84 / 3 = 28 puts the upright ones at x
        // = 36 and 64, and 60 / 3 = 20 puts the level ones at y = 40 and 60.
        for (int i = 1; i < 3; ++i) {
            p.drawLine(QPointF(8 + 28 * i, 20), QPointF(8 + 28 * i, 80));
            p.drawLine(QPointF(8, 20 + 20 * i), QPointF(92, 20 + 20 * i));
        }
    });
    drawSigned(QStringLiteral("Projector.png"), 53, 40, [](QPainter& p) { projector(p, QRectF(10, 25, 80, 45), White, 5); });

    // Previous and Next button arrows, white when enabled, dark grey when not.
    const auto arrowSign = [](bool back, const QColor& ink) {
        // The returned sign runs after arrowSign has returned, so the direction and the colour
        // must be captured by value. References to the parameters would no longer be valid by
        // then.
        return [back, ink](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(back ? QPolygonF({QPointF(70, 15), QPointF(70, 85), QPointF(20, 50)})
                               : QPolygonF({QPointF(30, 15), QPointF(30, 85), QPointF(80, 50)}));
        };
    };
    drawSigned(QStringLiteral("IconBackEnabled.png"), 16, 16, arrowSign(true, White));
    drawSigned(QStringLiteral("IconBackDisabled.png"), 16, 16, arrowSign(true, QColor(100, 100, 100)));
    drawSigned(QStringLiteral("IconNextEnabled.png"), 16, 16, arrowSign(false, White));
    drawSigned(QStringLiteral("IconNextDisabled.png"), 16, 16, arrowSign(false, QColor(100, 100, 100)));

    // The gauge: red at both ends, green in the middle, a tick at the target.
    QImage gauge = canvas(21, 129);
    {
        // The surrounding braces destroy the painter before the image is saved, which does the
        // work of the end call used elsewhere.
        QPainter p(&gauge);
        QLinearGradient ramp(0, 0, 0, 129);
        ramp.setColorAt(0, Red);
        // Two stops in the same green keep the middle fifth even, from about pixel 52 to 77,
        // instead of a single green row.
        ramp.setColorAt(0.4, Green);
        ramp.setColorAt(0.6, Green);
        ramp.setColorAt(1, Red);
        p.setPen(QPen(Dark, 1));
        p.setBrush(ramp);
        // The half pixel offsets place the one pixel outline on whole pixels: columns 5 and 15,
        // rows 0 and 128. The target line at 64.5 then lies on the middle row of 129.
        p.drawRect(QRectF(5.5, 0.5, 10, 128));
        p.setPen(QPen(White, 1));
        p.drawLine(QPointF(3, 64.5), QPointF(18, 64.5));
    }
    save(gauge, QStringLiteral("QualityIndicatorBckgrndV.png"));
    QImage thumb = canvas(21, 5);
    {
        QPainter p(&thumb);
        p.setPen(QPen(Dark, 1));
        p.setBrush(White);
        p.drawRect(QRectF(0.5, 0.5, 20, 4));
    }
    save(thumb, QStringLiteral("QualityIndicatorThumbV.png"));
    const auto gaugeArrow = [](bool up) {
        return [up](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Orange);
            // The two outlines mirror each other from top to bottom: each y of one is 100 minus
            // the y of the other. A change to one needs the same change in the other.
            p.drawPolygon(up ? QPolygonF({QPointF(50, 10), QPointF(88, 60), QPointF(64, 60), QPointF(64, 90),
                                          QPointF(36, 90), QPointF(36, 60), QPointF(12, 60)})
                             : QPolygonF({QPointF(50, 90), QPointF(88, 40), QPointF(64, 40), QPointF(64, 10),
                                          QPointF(36, 10), QPointF(36, 40), QPointF(12, 40)}));
        };
    };
    drawSigned(QStringLiteral("Arrow1_UP.png"), 24, 24, gaugeArrow(true));
    drawSigned(QStringLiteral("Arrow1_Down.png"), 24, 24, gaugeArrow(false));
    drawSigned(QStringLiteral("OK2.png"), 24, 24, [](QPainter& p) { tick(p, QPointF(50, 52), 34, Green, 14); });

    // The colorimeter's ambient, flare and projector pictures.
    const QString lumo = QStringLiteral("deviceimages/Lumo3/");
    instruction(lumo + QStringLiteral("Lumo3-AmbientMode_sm.png"), [](QPainter& p) {
        lamp(p);
        puck(p, QPointF(110, 94), 11, Body, Lens);
        ambientHead(p, QPointF(110, 86), 8);
        tick(p, QPointF(138, 22), 10, Green, 4);
    });
    instruction(lumo + QStringLiteral("Lumo3-AmbientMeasurement_sm.png"), [](QPainter& p) {
        puck(p, QPointF(80, 60), 26, Body, Lens);
        turnArrow(p, QPointF(80, 60), 38, Orange);
        p.setPen(pen(Red, 4));
        p.drawLine(QPointF(130, 14), QPointF(150, 34));
        p.drawLine(QPointF(150, 14), QPointF(130, 34));
    });
    instruction(lumo + QStringLiteral("Lumo3-FlareMeasure_sm.png"), [](QPainter& p) {
        frontMonitor(p, QRectF(8, 14, 86, 70), Qt::black);
        puck(p, QPointF(134, 50), 12, Body, Lens);
        p.setPen(QPen(Green, 2, Qt::DashLine));
        // The dashed line spans the space between the monitor's right edge at 94 and the puck's
        // left edge at 122, the distance that the label below names.
        p.drawLine(QPointF(120, 50), QPointF(96, 50));
        letter(p, QRectF(100, 64, 60, 20), QStringLiteral("30 cm"), Dark, 12);
    });
    instruction(lumo + QStringLiteral("Lumo3-ProjectorScreen_sm.png"), [](QPainter& p) {
        projection(p, White);
        p.setPen(QPen(Green, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The mark is on the centre of the projection screen: 8 + 50 = 58 and 10 + 33 = 43.
        p.drawEllipse(QPointF(58, 43), 10, 10);
        puck(p, QPointF(100, 100), 8, Body, Lens);
    });
    instruction(lumo + QStringLiteral("Lumo3-ProjectorMeasure01_sm.png"), [](QPainter& p) {
        projection(p, QColor(0x35, 0x7d, 0xe8));
        puck(p, QPointF(100, 100), 8, Body, Lens);
        p.setPen(pen(White, 2));
        p.drawLine(QPointF(94, 94), QPointF(64, 48));
    });

    // The hand-held spectrophotometer's pictures, first and second generation.
    for (bool second : {false, true}) {
        // The second generation has its own folder. Most of its names also differ from the first
        // generation's, so both are spelled out in each call, and a new picture needs a name for
        // each generation.
        const QString folder = QStringLiteral("deviceimages/") + (second ? QStringLiteral("VexaGen2/") : QString());
        instruction(folder + (second ? QStringLiteral("Vexa_AmbientLight_sm.png") : QStringLiteral("VexaLuminationAmbient_sm.png")),
                    [second](QPainter& p) {
                        lamp(p);
                        handHeld(p, QPointF(112, 80), 0, second);
                        ambientHead(p, QPointF(112, 58), 10);
                    });
        instruction(folder + QStringLiteral("Vexa-FlareMeasure_sm.png"),
                    [second](QPainter& p) {
                        frontMonitor(p, QRectF(8, 14, 86, 70), Qt::black);
                        // Turned by 90 degrees, the end with the dark circle points left, towards
                        // the monitor.
                        handHeld(p, QPointF(134, 50), 90, second);
                        p.setPen(QPen(Green, 2, Qt::DashLine));
                        p.drawLine(QPointF(112, 50), QPointF(96, 50));
                    });
        instruction(folder + (second ? QStringLiteral("Vexa_ProjectorScreen_sm.png") : QStringLiteral("ProjectorScreen_sm.png")),
                    [second](QPainter& p) {
                        projection(p, White);
                        handHeld(p, QPointF(100, 96), -35, second);
                    });
        instruction(folder + (second ? QStringLiteral("Vexa_DisplaySetup_sm.png") : QStringLiteral("VexaMonitorCal_place_sm.png")),
                    [second](QPainter& p) {
                        frontMonitor(p, QRectF(14, 8, 132, 86), Screen);
                        p.setPen(QPen(Green, 2, Qt::DashLine));
                        p.setBrush(Qt::NoBrush);
                        p.drawEllipse(QPointF(80, 44), 16, 16);
                        handHeld(p, QPointF(80, 48), 0, second);
                    });
    }
}

// --- the single-measurement panels: calibration and measuring pictures ----

// The white calibration tile on its plate.
void calibrationTile(QPainter& p, const QPointF& c)
{
    // The point c is the middle of both the plate, 88 x 32, and the white tile of radius 11 on it.
    p.setPen(pen(Frame, 2));
    p.setBrush(QColor(0x9a, 0xa3, 0xab));
    p.drawRoundedRect(QRectF(c.x() - 44, c.y() - 16, 88, 32), 5, 5);
    p.setBrush(White);
    p.drawEllipse(c, 11, 11);
}

// A sheet of paper under the light of a viewing booth.
void booth(QPainter& p)
{
    p.setPen(pen(Frame, 2));
    p.setBrush(QColor(0xe8, 0xe4, 0xd8));
    p.drawRect(QRectF(14, 10, 132, 96));
    p.setBrush(QColor(0xf5, 0xd0, 0x1e, 120));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(20, 12, 120, 6));
    p.setPen(pen(Grey, 1.5));
    p.setBrush(White);
    // The sheet is 80 wide at the front and 60 at the back, which makes it look as if it lies flat
    // in the booth.
    p.drawPolygon(QPolygonF({QPointF(40, 98), QPointF(120, 98), QPointF(110, 78), QPointF(50, 78)}));
}

void drawMeasurementWidgetPictures()
{
    const QString lumo = QStringLiteral("deviceimages/Lumo3/");
    instruction(lumo + QStringLiteral("Lumo3-DisplayCal_White_sm.png"), [](QPainter& p) {
        frontMonitor(p, QRectF(14, 8, 132, 86), Screen);
        p.setPen(pen(Frame, 1.5));
        p.setBrush(White);
        // The white patch has a thin outline because white hardly stands out from the pale screen.
        // It is centred on (80, 46), and so is the puck drawn over it.
        p.drawRect(QRectF(58, 24, 44, 44));
        puck(p, QPointF(80, 46), 14, Body, Lens);
    });
    instruction(lumo + QStringLiteral("Lumo3-WhitePaper_sm.png"), [](QPainter& p) {
        booth(p);
        puck(p, QPointF(80, 56), 12, Body, Lens);
        p.setPen(QPen(Green, 2, Qt::DashLine));
        // Runs from the puck's lower edge at 56 + 12 = 68 down onto the sheet, which starts at 78.
        p.drawLine(QPointF(80, 68), QPointF(80, 86));
    });
    for (bool second : {false, true}) {
        const QString folder = QStringLiteral("deviceimages/") + (second ? QStringLiteral("VexaGen2/") : QString());
        instruction(folder + (second ? QStringLiteral("Vexa_Calibrating_sm.png") : QStringLiteral("DevicePage_sm.png")),
                    [second](QPainter& p) {
                        // The plate covers y = 68 to 100 and the instrument reaches down to 76.
                        // Drawing the plate first lets the instrument stand in front of its upper
                        // edge.
                        calibrationTile(p, QPointF(80, 84));
                        handHeld(p, QPointF(80, 52), 0, second);
                        p.setPen(QPen(Green, 2, Qt::DashLine));
                        p.drawLine(QPointF(80, 78), QPointF(80, 70));
                    });
        instruction(folder + (second ? QStringLiteral("Vexa_MonitorCal_white_sm.png")
                                     : QStringLiteral("VexaMonitorCal_white_sm.png")),
                    [second](QPainter& p) {
                        frontMonitor(p, QRectF(14, 8, 132, 86), Screen);
                        p.setPen(pen(Frame, 1.5));
                        p.setBrush(White);
                        p.drawRect(QRectF(54, 18, 52, 56));
                        handHeld(p, QPointF(80, 48), 0, second);
                    });
        instruction(folder + (second ? QStringLiteral("Vexa_WhitePaper_sm.png") : QStringLiteral("VexaWhitePaper_sm.png")),
                    [second](QPainter& p) {
                        booth(p);
                        handHeld(p, QPointF(80, 50), 0, second);
                    });
    }
    const QString plain = QStringLiteral("deviceimages/");
    instruction(plain + QStringLiteral("DevicePageAmbient_sm.png"), [](QPainter& p) {
        calibrationTile(p, QPointF(80, 90));
        handHeld(p, QPointF(80, 50), 0, false);
        // Here the dome sits at the instrument's lower end, between it and the tile, unlike the
        // lamp pictures, where it is on top.
        ambientHead(p, QPointF(80, 78), 9);
    });
    instruction(plain + QStringLiteral("VexaLuminationRemove_sm.png"), [](QPainter& p) {
        lamp(p);
        handHeld(p, QPointF(112, 76), 0, false);
        ambientHead(p, QPointF(112, 54), 10);
        p.setPen(pen(Orange, 3));
        p.drawLine(QPointF(132, 24), QPointF(150, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(Body);
        p.drawEllipse(QPointF(142, 34), 7, 4);
    });
    instruction(plain + QStringLiteral("ProjectorDevicePage_sm.png"), [](QPainter& p) {
        p.setPen(pen(Frame, 3));
        // The stand is built from the foot line at 110 through the pole to a plate at 66. The dark
        // strip from 58 to 64 is drawn last and covers the instrument's lower end, which also
        // stops at 64.
        p.drawLine(QPointF(80, 110), QPointF(80, 74));
        p.drawLine(QPointF(60, 110), QPointF(100, 110));
        p.setBrush(QColor(0x9a, 0xa3, 0xab));
        p.drawRect(QRectF(62, 66, 36, 10));
        handHeld(p, QPointF(80, 40), 0, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Body);
        p.drawRect(QRectF(66, 58, 28, 6));
    });

    // The connection page's not-connected instrument, the error page's and the warning signs.
    drawSigned(QStringLiteral("miroskin/Devices/Device-Status-not-connected-64x52.png"), 64, 52, [](QPainter& p) {
        p.setPen(QPen(Grey, 4, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(30, 8, 40, 84), 14, 14);
        p.setPen(pen(Red, 7));
        p.drawLine(QPointF(18, 18), QPointF(82, 82));
    });
    drawSigned(QStringLiteral("miroskin/OBC_No.png"), 48, 48, [](QPainter& p) {
        p.setPen(pen(Red, 9));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(50, 50), 40, 40);
        // From the centre to (22, 22) is about 39.6 units, so the bar's ends lie on the ring of
        // radius 40.
        p.drawLine(QPointF(22, 22), QPointF(78, 78));
    });
    drawSigned(QStringLiteral("warning.png"), 16, 16, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Yellow);
        p.drawPolygon(QPolygonF({QPointF(50, 6), QPointF(96, 92), QPointF(4, 92)}));
        p.setBrush(Dark);
        p.drawRect(QRectF(45, 32, 10, 34));
        p.drawEllipse(QPointF(50, 78), 6, 6);
    });
}

// --- the asset browser: tree, drag and badge pictures ------------------------

// A document page with a band in the kind's colour and the kind's letters.
void documentSign(QPainter& p, const QColor& band, const QString& kind, bool withLetters)
{
    const QRectF sheet(16, 6, 68, 88);
    // The small variant without letters needs the thicker pen: 7 units are 1.1 pixels at 16 x 16,
    // about the same as 3 units at 32 x 32.
    p.setPen(pen(Dark, withLetters ? 3 : 7));
    // The sheet is filled with white, unlike the one from page, so a drag picture stays readable
    // over any background.
    p.setBrush(White);
    const qreal fold = 20;
    QPainterPath path;
    path.moveTo(sheet.left(), sheet.top());
    path.lineTo(sheet.right() - fold, sheet.top());
    path.lineTo(sheet.right(), sheet.top() + fold);
    path.lineTo(sheet.right(), sheet.bottom());
    path.lineTo(sheet.left(), sheet.bottom());
    path.closeSubpath();
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    // The band lies below the fold and leaves 2 units at each side. It is drawn after the sheet,
    // and the letters are centred in the same rows, y = 52 to 82.
    p.drawRect(QRectF(sheet.left() + 2, 52, sheet.width() - 4, 30));
    // Names of more than three letters get the smaller size so that they fit the band: PXF uses 21
    // and DPXF uses 17. The kind is not read when letters are off.
    if (withLetters)
        letter(p, QRectF(sheet.left(), 52, sheet.width(), 30), kind, White, kind.size() > 3 ? 17 : 21);
}

struct DocumentKind
{
    // Goes into the file name and, apart from the profile's entry, is also the text on the band.
    const char* name;
    QColor band;
};

// A rounded badge with a dark rim; the count is painted on it by the program.
void badge(const QString& path, int w, int h)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(White, 2));
    p.setBrush(Red);
    // The radius is half the inner height, which makes the ends half circles: for a height of 26
    // it is 12. A badge of equal sides becomes a circle and a wider one a pill. The inset of 1
    // keeps the 2 pixel rim inside the image.
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), (h - 2) / 2.0, (h - 2) / 2.0);
    p.end();
    save(image, path);
}

void drawScrollPictures()
{
    QImage track = canvas(18, 64);
    QPainter p(&track);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe4, 0xe4, 0xe4));
    // A band 10 pixels wide in the middle of the 18, filled from the top edge to the bottom edge
    // without rounded ends.
    p.drawRect(QRectF(4, 0, 10, 64));
    p.end();
    save(track, QStringLiteral("scroll-background-vertical.png"));
    drawSigned(QStringLiteral("scroll-selector-vertical.png"), 18, 40, [](QPainter& q) {
        q.setPen(Qt::NoPen);
        q.setBrush(Grey);
        // In pixels the handle runs from about x = 4 to 14, the same as the track. The radii 28
        // and 12 look unequal but come out as about 5 pixels each, because this picture is scaled
        // by 0.18 across and 0.40 down.
        q.drawRoundedRect(QRectF(22, 2, 56, 96), 28, 12);
    });
    const auto arrow = [](bool down) {
        return [down](QPainter& q) {
            q.setPen(Qt::NoPen);
            q.setBrush(Slate);
            // Pointing down, the tip is at 70 and the base at 35; pointing up, both are mirrored
            // about 50.
            const qreal tip = down ? 70 : 30;
            const qreal base = down ? 35 : 65;
            q.drawPolygon(QPolygonF({QPointF(25, base), QPointF(75, base), QPointF(50, tip)}));
        };
    };
    drawSigned(QStringLiteral("scroll-button-bottom.png"), 18, 28, arrow(true));
    drawSigned(QStringLiteral("scroll-button-top.png"), 18, 28, arrow(false));
}

void drawAssetPictures()
{
    // Several kinds share a band colour, so at this size it is the letters that tell them apart.
    const DocumentKind kinds[] = {
        {"ICC_Profile", Blue},          {"PXF", Red},   {"TXF", Orange}, {"MXF", Green},  {"RXF", Teal},
        {"OXF", Purple},                {"SXF", Slate}, {"LXF", QColor(0xe0, 0xa8, 0x1c)}, {"PWXF", Dark},
        {"DPXF", Blue},                 {"DPSF", Slate}, {"DMXF", Green}, {"DWXF", Dark}, {"PMXF", Green},
        {"PPSF", Slate},                {"PJXF", Dark},
    };
    for (const DocumentKind& kind : kinds) {
        const QString name = QString::fromLatin1(kind.name);
        // The profile's name is too long for the band, so a short form is shown while the file
        // keeps the full name.
        const QString shown = name == QLatin1String("ICC_Profile") ? QStringLiteral("ICC") : name;
        drawSigned(QStringLiteral("DragIcons/%1-Icon-32x32.png").arg(name), 32, 32,
                   [&](QPainter& p) { documentSign(p, kind.band, shown, true); });
    }
    drawSigned(QStringLiteral("DragIcons/MXF-Icon-48x48.png"), 48, 48,
               [](QPainter& p) { documentSign(p, Green, QStringLiteral("MXF"), true); });
    // At 16 x 16 there is no room for letters and the band colour is the only difference. Kinds of
    // the same colour get the same picture under different names.
    const DocumentKind smallKinds[] = {{"DPXF", Blue}, {"DPSF", Slate}, {"DMXF", Green}, {"PPXF", Teal},
                                       {"PPSF", Slate}, {"PMXF", Green}, {"RXF", Teal}};
    for (const DocumentKind& kind : smallKinds) {
        drawSigned(QStringLiteral("DragIcons/%1-Icon-16x16.png").arg(QString::fromLatin1(kind.name)), 16, 16,
                   [&](QPainter& p) { documentSign(p, kind.band, QString(), false); });
    }
    badge(QStringLiteral("DragIcons/Drag-Badge-1-2-26x26.png"), 26, 26);
    badge(QStringLiteral("DragIcons/Drag-Badge-3-26x36.png"), 36, 26);

    const auto small = [](const QString& path, const Sign& sign) { drawSigned(path, 16, 16, sign); };
    small(QStringLiteral("Patchset-icon-16x16.png"), [](QPainter& p) { patchGrid(p, QRectF(6, 6, 88, 88), 3, 3, 6); });
    small(QStringLiteral("Testchart-icon-16x16.png"), [](QPainter& p) {
        page(p, QRectF(14, 4, 72, 92), Dark, 7);
        patchGrid(p, QRectF(26, 34, 48, 50), 3, 3, 5);
    });
    small(QStringLiteral("Measurements-icon-16x16.png"), [](QPainter& p) {
        page(p, QRectF(14, 4, 72, 92), Dark, 7);
        p.setPen(pen(Green, 9));
        p.drawPolyline(QPolygonF({QPointF(26, 78), QPointF(42, 52), QPointF(56, 64), QPointF(74, 34)}));
    });
    small(QStringLiteral("UV-settings-icon-16x16.png"), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Purple);
        p.drawEllipse(QPointF(50, 50), 22, 22);
        p.setPen(pen(Purple, 8));
        // Eight rays at steps of 45 degrees, from 32 to 46 units off the centre. The pen's round
        // ends add 4 at each end, so a ray starts 6 units outside the disc of radius 22 and just
        // reaches the picture's edge.
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.translate(50, 50);
            t.rotate(i * 45);
            p.drawLine(t.map(QPointF(0, -32)), t.map(QPointF(0, -46)));
        }
    });
    small(QStringLiteral("Profile-settings-icon-16x16.png"), [](QPainter& p) {
        page(p, QRectF(10, 4, 60, 80), Dark, 7);
        // The hole is filled with white, since there is no disc here whose colour it could take.
        gear(p, QPointF(70, 70), 17, Dark, White);
    });
    small(QStringLiteral("miroskin/LandingPage/Workflow-Folder-icon-16x16.png"), [](QPainter& p) {
        p.setPen(pen(Dark, 6));
        p.setBrush(QColor(0xf2, 0xc9, 0x4c));
        QPainterPath folder;
        folder.moveTo(6, 22);
        folder.lineTo(38, 22);
        folder.lineTo(46, 32);
        folder.lineTo(94, 32);
        folder.lineTo(94, 84);
        folder.lineTo(6, 84);
        folder.closeSubpath();
        p.drawPath(folder);
    });
    // The scroll bar pictures are drawn as part of this group; main does not call their function
    // itself.
    drawScrollPictures();
}


// The patch-set pages: the extra-ink box's swatch cards, the editor's
// colour-space strips and table buttons, and the measuring grid's markers.
void drawPatchSetPictures()
{
    // Two stacked swatch cards, tilted against each other.
    drawSigned(QStringLiteral("miroskin/Patches.png"), 60, 45, [](QPainter& p) {
        const QColor cards[] = {Cyan, Magenta};
        for (int i = 0; i < 2; ++i) {
            p.save();
            p.translate(50, 55);
            // The second card is turned the other way and drawn over the first, so a part of both
            // colours stays visible.
            p.rotate(i == 0 ? -12 : 8);
            p.setPen(pen(Grey, 3));
            p.setBrush(White);
            p.drawRoundedRect(QRectF(-28, -40, 56, 76), 5, 5);
            p.setPen(Qt::NoPen);
            p.setBrush(cards[i]);
            p.drawRoundedRect(QRectF(-22, -34, 44, 44), 3, 3);
            p.restore();
        }
    });
    // Colour-space strips: one cell per device channel.
    const QColor ExtraInks[] = {Orange, Green, Purple, Teal};
    const struct
    {
        const char* name;
        QList<QColor> inks;
    } strips[] = {
        {"RGB", {QColor(0xe0, 0x20, 0x20), QColor(0x20, 0xb0, 0x40), QColor(0x20, 0x50, 0xe0)}},
        {"CMYK", {Cyan, Magenta, Yellow, Dark}},
        {"CMYK1", {Cyan, Magenta, Yellow, Dark, ExtraInks[0]}},
        {"CMYK12", {Cyan, Magenta, Yellow, Dark, ExtraInks[0], ExtraInks[1]}},
        {"CMYK123", {Cyan, Magenta, Yellow, Dark, ExtraInks[0], ExtraInks[1], ExtraInks[2]}},
        {"CMYK1234", {Cyan, Magenta, Yellow, Dark, ExtraInks[0], ExtraInks[1], ExtraInks[2], ExtraInks[3]}},
    };
    for (const auto& strip : strips) {
        QImage image = canvas(93, 10);
        QPainter p(&image);
        // The cells share the 93 pixels evenly: 31 for three channels, 23.25 for four and about
        // 11.6 for eight. Each is filled one pixel narrower, which leaves a gap, and with
        // antialiasing off the edges fall on whole pixels.
        const qreal cell = 93.0 / strip.inks.size();
        for (int i = 0; i < strip.inks.size(); ++i)
            p.fillRect(QRectF(i * cell + 0.5, 0.5, cell - 1, 9), strip.inks.at(i));
        p.end();
        save(image, QStringLiteral("miroskin/LandingPage/Colorspace-%1-93x10.png").arg(QLatin1String(strip.name)));
    }
    // The table buttons: plus, minus, a circular arrow, arrows up and down.
    drawSigned(QStringLiteral("miroskin/Plus_Normal.png"), 16, 16, [](QPainter& p) {
        p.setPen(pen(Green, 16));
        p.drawLine(QPointF(50, 18), QPointF(50, 82));
        p.drawLine(QPointF(18, 50), QPointF(82, 50));
    });
    drawSigned(QStringLiteral("miroskin/Minus_Normal.png"), 16, 16, [](QPainter& p) {
        p.setPen(pen(Red, 16));
        p.drawLine(QPointF(18, 50), QPointF(82, 50));
    });
    drawSigned(QStringLiteral("miroskin/Refresh-Icon-pressed-16x16.png"), 16, 16, [](QPainter& p) {
        p.setPen(pen(Dark, 12));
        p.setBrush(Qt::NoBrush);
        // Starts at 60 degrees and runs anticlockwise for 290, leaving a gap at the upper right.
        p.drawArc(QRectF(18, 18, 64, 64), 60 * 16, 290 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Dark);
        // The head sits at the start of the arc, at about (66, 22), and points right, so the arrow
        // goes clockwise.
        p.drawPolygon(QPolygonF({QPointF(58, 4), QPointF(86, 22), QPointF(56, 38)}));
    });
    for (const bool up : {true, false}) {
        drawSigned(up ? QStringLiteral("miroskin/tree_up.png") : QStringLiteral("miroskin/tree_open.png"), 16, 16,
                   [up](QPainter& p) {
                       p.setPen(Qt::NoPen);
                       p.setBrush(Dark);
                       p.drawPolygon(up ? QPolygonF({QPointF(50, 15), QPointF(88, 75), QPointF(12, 75)})
                                        : QPolygonF({QPointF(12, 25), QPointF(88, 25), QPointF(50, 85)}));
                   });
    }
    // Markers of the measuring grid: a frame with a clear middle, so that
    // the patches under it stay visible and clickable.
    for (const bool vertical : {false, true}) {
        QImage image = canvas(1000, 80);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(vertical ? Orange : QColor(0x30, 0xc0, 0xff), 8));
        p.setBrush(Qt::NoBrush);
        // With a pen of 8 the inset of 4 makes the frame cover the picture exactly, 0 to 1000 and
        // 0 to 80. Both markers have the same size and shape and differ only in colour.
        p.drawRoundedRect(QRectF(4, 4, 992, 72), 12, 12);
        p.end();
        save(image, vertical ? QStringLiteral("miroskin/Vertical-slider-1000-80.png")
                             : QStringLiteral("miroskin/Monster-slider-1000-80.png"));
    }
}

}

// The display setting pages: the chromaticity picture of the custom white
// point dialog (x = 0, y = 0 at pixel 31, 619; 466.67 pixels per x unit and
// 618.89 per y unit), the display selector's monitor, the patch-set page
// buttons.
void drawDisplaySetupPictures()
{
    {
        // The CIE 1931 spectral locus, 380 nm to 700 nm (CIE 015 tables).
        const QPointF locus[] = {
            {0.1741, 0.0050}, {0.1738, 0.0049}, {0.1733, 0.0048}, {0.1726, 0.0048}, {0.1714, 0.0051},
            {0.1689, 0.0069}, {0.1644, 0.0109}, {0.1566, 0.0177}, {0.1440, 0.0297}, {0.1241, 0.0578},
            {0.1096, 0.0868}, {0.0913, 0.1327}, {0.0687, 0.2007}, {0.0454, 0.2950}, {0.0235, 0.4127},
            {0.0082, 0.5384}, {0.0039, 0.6548}, {0.0139, 0.7502}, {0.0389, 0.8120}, {0.0743, 0.8338},
            {0.1142, 0.8262}, {0.1547, 0.8059}, {0.2296, 0.7543}, {0.3016, 0.6923}, {0.3731, 0.6245},
            {0.4441, 0.5547}, {0.5125, 0.4866}, {0.5752, 0.4242}, {0.6270, 0.3725}, {0.6658, 0.3340},
            {0.6915, 0.3083}, {0.7079, 0.2920}, {0.7190, 0.2809}, {0.7260, 0.2740}, {0.7300, 0.2700},
            {0.7334, 0.2666}, {0.7347, 0.2653}};
        // Turns a chromaticity into a pixel; y is subtracted because pixel rows count downwards.
        // The point (0.3127, 0.3290) lands at about (176.9, 415.4). The pixel loop below contains
        // the inverse with the same numbers, so the two must be changed together.
        const auto toPixel = [](double x, double y) { return QPointF(31 + x * 466.6666666666667, 619 - y * 618.8888888888889); };
        // The axes end at x = 0.8, which is pixel 404, and start at row 619. The rest of the 800 x
        // 1025 picture stays white apart from the labels.
        QImage image(800, 1025, QImage::Format_ARGB32_Premultiplied);
        image.fill(White);
        // The points go in by rising wavelength, so the order of the table is the order of the
        // outline. Both the filling test and drawPolygon close it with the straight line from the
        // last point back to the first.
        QPolygonF outline;
        for (const QPointF& point : locus)
            outline << toPixel(point.x(), point.y());
        for (int py = 0; py < image.height(); ++py) {
            for (int px = 0; px < image.width(); ++px) {
                // Only pixels inside the horseshoe are coloured; the others keep the white fill.
                if (!outline.containsPoint(QPointF(px, py), Qt::OddEvenFill))
                    continue;
                // The inverse of toPixel for this pixel.
                const double x = (px - 31) / 466.6666666666667;
                const double y = (619 - py) / 618.8888888888889;
                // Guards the two divisions by y that follow.
                if (y <= 0.0)
                    continue;
                // The colour is taken at luminance Y = 1, which gives X = x / y and Z = (1 - x -
                // y) / y. This is why the middle term of each row in the matrix below, from XYZ to
                // linear sRGB, is a plain number. For x = 0.3127 and y = 0.3290 all three channels
                // come out at about 1, which is white.
                const double X = x / y;
                const double Z = (1 - x - y) / y;
                double rgb[3] = {3.2406 * X - 1.5372 - 0.4986 * Z, -0.9689 * X + 1.8758 + 0.0415 * Z,
                                 0.0557 * X - 0.2040 + 1.0570 * Z};
                double top = 0.0;
                for (double& c : rgb) {
                    // Colours outside the sRGB range give negative channels, which are cut to 0.
                    c = std::max(0.0, c);
                    top = std::max(top, c);
                }
                for (double& c : rgb)
                    c = std::pow(c / top, 1 / 2.2);
                image.setPixelColor(px, py, QColor::fromRgbF(rgb[0], rgb[1], rgb[2]));
            }
        }
        // The painter starts only after the pixels are set, so the grid, the outline and the
        // labels lie on top of the colours.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(QColor(0xc8, 0xc8, 0xc8), 1));
        for (int i = 1; i <= 9; ++i) {
            // There are eight upright lines but nine level ones, because the diagram covers x up
            // to 0.8 and y up to 0.9.
            if (i <= 8)
                p.drawLine(toPixel(i / 10.0, 0), toPixel(i / 10.0, 0.9));
            p.drawLine(toPixel(0, i / 10.0), toPixel(0.8, i / 10.0));
        }
        // Outline and axes come after the light grid so that they cover it where they meet.
        p.setPen(pen(Dark, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(outline);
        p.drawLine(toPixel(0, 0), toPixel(0.8, 0));
        p.drawLine(toPixel(0, 0), toPixel(0, 0.9));
        QFont font;
        font.setPixelSize(18);
        p.setFont(font);
        // The offset moves each label left by about half its width and puts its baseline 28 pixels
        // below the axis.
        for (int i = 0; i <= 8; ++i)
            p.drawText(toPixel(i / 10.0, 0) + QPointF(-12, 28), QString::number(i / 10.0, 'f', 1));
        // Starts at 1 because the row below the x axis already shows 0.0 at the origin. The labels
        // are right-aligned in a column that ends at 29, two pixels left of the axis at 31.
        for (int i = 1; i <= 9; ++i)
            p.drawText(QRectF(0, toPixel(0, i / 10.0).y() - 10, 29, 20), Qt::AlignRight, QString::number(i / 10.0, 'f', 1));
        p.drawText(toPixel(0.4, 0) + QPointF(-4, 60), QStringLiteral("x"));
        p.drawText(QPointF(4, toPixel(0, 0.95).y()), QStringLiteral("y"));
        p.end();
        save(image, QStringLiteral("ShoeSole.png"));
    }
    drawSigned(QStringLiteral("LCD_MonitorLarge.png"), 64, 64, [](QPainter& p) { monitor(p, QRectF(10, 14, 80, 54), Dark, 6); });
    // Like mini on the profile page, drawing in real pixels, but for any size.
    const auto small = [](const QString& path, int w, int h, const Sign& sign) {
        QImage image = canvas(w, h);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        sign(p);
        p.end();
        save(image, path);
    };
    for (const bool enabled : {true, false}) {
        const QColor ink = enabled ? Dark : Grey;
        // The grey set has the same base names with Disabled inserted, for example
        // IconAllPatchesDisabled_20x11.png.
        const QString state = enabled ? QString() : QStringLiteral("Disabled");
        small(QStringLiteral("IconAllPatches%1_20x11.png").arg(state), 20, 11, [&](QPainter& p) {
            p.scale(0.2, 0.11);
            patchGrid(p, QRectF(4, 6, 92, 88), 4, 2, 8);
            // The frame is drawn over the patches, and it alone follows the state; the patches
            // keep their colours in both pictures.
            p.setPen(pen(ink, 6));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(4, 6, 92, 88));
        });
        small(QStringLiteral("IconGenPatches%1_15x11.png").arg(state), 15, 11, [&](QPainter& p) {
            p.setPen(pen(ink, 1));
            for (int i = 0; i < 3; ++i) {
                // The enabled boxes have the grey levels 60, 130 and 200. The disabled ones, 150,
                // 180 and 210, are lighter and closer together, so the picture looks faded.
                const int level = enabled ? 60 + i * 70 : 150 + i * 30;
                p.setBrush(QColor(level, level, level));
                p.drawRect(QRectF(1 + i * 4.5, 2, 3.5, 7));
            }
        });
        small(QStringLiteral("IconSpotColors%1_9x13.png").arg(state), 9, 13, [&](QPainter& p) {
            p.setPen(pen(ink, 1));
            p.setBrush(enabled ? Magenta : Grey);
            p.drawEllipse(QRectF(1, 1, 7, 7));
            p.setBrush(enabled ? Cyan : Grey);
            p.drawEllipse(QRectF(1, 6, 6, 6));
        });
    }
    small(QStringLiteral("Icon_ImageDisabled_24x16.png"), 24, 16, [](QPainter& p) {
        p.scale(0.24, 0.16);
        // The same rectangle and pen as in Icon_Image.png, in grey, so the picture does not move
        // when the button changes its state. Keep the two alike.
        photo(p, QRectF(14, 8, 72, 84), Grey, 6);
    });
}

// The advanced calibration editor's test picture: a sky and land scene over a
// grey ramp and two rows of colour patches (primaries, secondaries, skin and
// foliage tones), for judging hue and saturation changes.
void drawEditorPictures()
{
    const int w = 960;
    const int h = 640;
    // A format without alpha, because JPEG stores none. The dark fill is what shows between the
    // colour patches.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 40, 40));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(32, 86, 170));
    sky.setColorAt(1, QColor(170, 205, 235));
    p.fillRect(QRectF(0, 0, w, 300), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 120));
    p.drawEllipse(QPointF(760, 90), 48, 48);
    QPainterPath hills;
    hills.moveTo(0, 300);
    hills.cubicTo(200, 190, 380, 250, 520, 230);
    hills.cubicTo(680, 210, 820, 260, w, 220);
    // Takes the hills down to y = 300 at the right edge, and closing the path runs back along that
    // line to the start. The grey ramp begins at the same height, so no background shows between
    // them.
    hills.lineTo(w, 300);
    hills.closeSubpath();
    p.setBrush(QColor(66, 128, 62));
    p.drawPath(hills);
    // The ramp spans the full width, black at the left edge and white at the right, so a pixel's
    // grey level follows directly from its x.
    QLinearGradient ramp(0, 0, w, 0);
    ramp.setColorAt(0, Qt::black);
    ramp.setColorAt(1, Qt::white);
    p.fillRect(QRectF(0, 300, w, 60), ramp);
    const QColor patches[16] = {QColor(220, 30, 30),   QColor(30, 190, 60),   QColor(40, 70, 220),
                                QColor(0, 180, 220),   QColor(215, 40, 160),  QColor(240, 215, 30),
                                QColor(115, 82, 68),   QColor(194, 150, 130), QColor(230, 180, 150),
                                QColor(98, 122, 157),  QColor(87, 108, 67),   QColor(133, 128, 177),
                                QColor(103, 189, 170), QColor(214, 126, 44),  QColor(80, 91, 166),
                                QColor(193, 90, 99)};
    const qreal cell = w / 8.0;
    for (int i = 0; i < 16; ++i) {
        // Eight patches per row in cells of 120, each 108 x 122. The rows start at 372 and 506,
        // which leaves 12 pixels below the ramp, between the rows and under the last one.
        const QRectF r((i % 8) * cell + 6, 372 + (i / 8) * 134, cell - 12, 122);
        p.setBrush(patches[i]);
        p.drawRoundedRect(r, 6, 6);
    }
    p.end();
    const QString file = g_root + QLatin1String("/Resources/TestImageComposition.jpg");
    // The picture is written here because save writes only PNG. The last argument is the JPEG
    // quality on a scale up to 100.
    if (!image.save(file, "JPG", 90))
        QTextStream(stderr) << "cannot write " << file << "\n";
}

// --- the printer measure pages ---------------------------------------------

// A printed chart lying on the desk: rows of patches on white paper.
void chartSheet(QPainter& p, const QRectF& r)
{
    p.setPen(pen(Grey, 1.5));
    p.setBrush(White);
    p.drawRect(r);
    const QColor inks[] = {Cyan, Magenta, Yellow, Dark, Blue, Red, Green, Orange};
    const int columns = 8;
    const int rows = 4;
    // The patches keep a margin of 6 from the paper's edge. On a sheet of 132 x 78 a cell is 15 x
    // 16.5, and each patch is drawn one pixel smaller to leave a white line.
    const qreal w = (r.width() - 12) / columns;
    const qreal h = (r.height() - 12) / rows;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Each row starts three inks further on, so the same ink does not stand in one column:
            // the rows begin with Cyan, Dark, Green and Magenta.
            QColor ink = inks[(row * 3 + column) % 8];
            // The alpha falls from 255 in the first column to 115 in the eighth. The white paper
            // shows through more and more, which gives lighter tints towards the right.
            ink.setAlpha(255 - column * 20);
            p.setBrush(ink);
            p.drawRect(QRectF(r.left() + 6 + column * w, r.top() + 6 + row * h, w - 1, h - 1));
        }
    }
}

// The all-in-one device with its dial turned to one of four positions.
void dialDevice(QPainter& p, int position)
{
    p.setPen(Qt::NoPen);
    p.setBrush(HandHeld2);
    p.drawRoundedRect(QRectF(50, 14, 60, 92), 14, 14);
    p.setBrush(White);
    p.drawEllipse(QPointF(80, 60), 22, 22);
    p.setBrush(Frame);
    p.drawEllipse(QPointF(80, 60), 18, 18);
    // The positions 0 to 3 give -90, 0, 90 and 180 degrees. With y counting downwards that is up,
    // right, down and left.
    const qreal angle = -90 + position * 90;
    const qreal radians = angle * M_PI / 180.0;
    p.setPen(pen(White, 4));
    p.drawLine(QPointF(80, 60), QPointF(80 + 15 * std::cos(radians), 60 + 15 * std::sin(radians)));
}

// A bent arrow over the dial, from above or from below.
void dialArrow(QPainter& p, bool fromAbove, const QColor& ink)
{
    p.setPen(pen(ink, 4));
    p.setBrush(Qt::NoBrush);
    // The arc has the same centre as the dial, (80, 60), and a radius of 32 against the dial's 22,
    // so it lies around the dial when the two pictures are laid over each other.
    const QRectF arc(48, 28, 64, 64);
    p.drawArc(arc, fromAbove ? 30 * 16 : 210 * 16, 100 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const QPointF tip = fromAbove ? QPointF(59, 33) : QPointF(101, 87);
    const qreal d = fromAbove ? -1 : 1;
    p.drawPolygon(QPolygonF({tip + QPointF(-7 * d, -5 * d), tip + QPointF(7 * d, -3 * d), tip + QPointF(0, 8 * d)}));
}

void drawMeasurePagePictures()
{
    const QString devices = QStringLiteral("deviceimages/");
    // Reading a chart: the instrument drawn across a row of the sheet.
    instruction(devices + QStringLiteral("ScannerRefMeasure_sm.png"), [](QPainter& p) {
        chartSheet(p, QRectF(14, 30, 132, 78));
        // At -90 degrees the instrument lies along the row with its dark circle to the right, in
        // the direction of the arrow. The body ends at x = 70 and the arrow starts at 74.
        handHeld(p, QPointF(46, 48), -90, false);
        p.setPen(pen(Orange, 3));
        p.drawLine(QPointF(74, 48), QPointF(126, 48));
        p.drawLine(QPointF(126, 48), QPointF(118, 42));
        p.drawLine(QPointF(126, 48), QPointF(118, 54));
    });
    instruction(devices + QStringLiteral("VexaGen2/Vexa_ChartMeasure_sm.png"), [](QPainter& p) {
        chartSheet(p, QRectF(14, 30, 132, 78));
        // The same scene as the picture before, with the second generation's instrument. A change
        // of the layout belongs in both.
        handHeld(p, QPointF(46, 48), -90, true);
        p.setPen(pen(Orange, 3));
        p.drawLine(QPointF(74, 48), QPointF(126, 48));
        p.drawLine(QPointF(126, 48), QPointF(118, 42));
        p.drawLine(QPointF(126, 48), QPointF(118, 54));
    });
    // The all-in-one device's dial positions and the arrows that say where to turn it.
    const char* const dials[] = {"Nubo/BrontlCalibrate.png", "Nubo/BrontlEmissive.png", "Nubo/BrontlProjector.png",
                                 "Nubo/BrontlAmbient.png"};
    // The index is both the place in the list and the dial position, so the order of the names
    // decides where each picture's pointer stands: calibrating up, emissive right, projector down
    // and ambient left.
    for (int position = 0; position < 4; ++position)
        instruction(QString::fromLatin1(dials[position]), [position](QPainter& p) { dialDevice(p, position); });
    instruction(QStringLiteral("Nubo/ArrowCalibrateFromAbove.png"), [](QPainter& p) { dialArrow(p, true, Green); });
    instruction(QStringLiteral("Nubo/ArrowCalibrateFromBelow.png"), [](QPainter& p) { dialArrow(p, false, Green); });
    instruction(QStringLiteral("Nubo/ArrowEmissiveFromAbove.png"), [](QPainter& p) { dialArrow(p, true, Orange); });
}

// The scanning table: a chart on the table under the arm, and the arm's
// positioning helpers, one per corner, with the crosshair where the corner
// patch's centre falls when the scene places the helper.
void drawGantrelPictures()
{
    instruction(QStringLiteral("deviceimages/GantrelMeasure_sm.png"), [](QPainter& p) {
        p.setPen(pen(Frame, 2));
        p.setBrush(Screen);
        p.drawRoundedRect(QRectF(8, 22, 144, 90), 4, 4);
        chartSheet(p, QRectF(24, 34, 112, 68));
        p.setPen(pen(HandHeld, 4));
        // The arm goes over the chart and the instrument over the arm, so the instrument looks
        // mounted on it.
        p.drawLine(QPointF(12, 58), QPointF(148, 58));
        handHeld(p, QPointF(74, 58), 0, true);
    });
    struct Corner
    {
        const char* name;
        // The centre of the crosshair, in pixels of the helper picture.
        QPointF target;
        // Where the arm's line starts; it runs from here to the target.
        QPointF from;
    };
    const int width = 400;
    const int height = 420;
    // Each target lies 100 pixels from the side it is named after, and the arm comes in from the
    // opposite side. The crosshair reaches 70 pixels each way, so 30 pixels remain free at that
    // side.
    const Corner corners[] = {{"topleft", QPointF(100, 170), QPointF(300, 380)},
                              {"bottomleft", QPointF(100, 360), QPointF(300, 60)},
                              {"bottomright", QPointF(width - 100, 360), QPointF(100, 60)}};
    for (const Corner& corner : corners) {
        QImage image = canvas(width, height);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(Orange, 14));
        p.drawLine(corner.from, corner.target);
        p.setPen(pen(Frame, 8));
        p.setBrush(Qt::NoBrush);
        // Not filled, so the end of the arm stays visible inside the ring. The arm is drawn first
        // and the crosshair crosses it.
        p.drawEllipse(corner.target, 46, 46);
        p.drawLine(corner.target - QPointF(70, 0), corner.target + QPointF(70, 0));
        p.drawLine(corner.target - QPointF(0, 70), corner.target + QPointF(0, 70));
        p.end();
        save(image, QStringLiteral("miroskin/Devices/Gantrel-Positioning-helper-%1-8x.png").arg(QLatin1String(corner.name)));
    }
}

// The printer profile settings page's view buttons and its empty preview.
void drawProfileSettingsPictures()
{
    // All four inks at once: a patch split into quarters.
    drawSigned(QStringLiteral("miroskin/minibuttons/CMYK-patch-14x14.png"), 14, 14, [](QPainter& p) {
        const QColor inks[] = {Cyan, Magenta, Yellow, Dark};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(inks[i]);
            p.drawRect(QRectF(6 + (i % 2) * 44, 6 + (i / 2) * 44, 44, 44));
        }
        p.setPen(pen(QColor(0x50, 0x50, 0x50), 7));
        // The brush still has the last quarter's colour. Without clearing it the rim's rectangle
        // would be filled and cover all four inks. The rim comes last so that it lies over the
        // quarters' outer edges.
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6, 6, 88, 88), 14, 14);
    });
    // The curve view: an S-shaped tone curve on axes.
    drawSigned(QStringLiteral("miroskin/minibuttons/Curve-icon-24x16.png"), 24, 16, [](QPainter& p) {
        p.setPen(pen(QColor(0x50, 0x50, 0x50), 6));
        p.drawPolyline(QPolygonF({QPointF(12, 8), QPointF(12, 90), QPointF(90, 90)}));
        QPainterPath curve;
        curve.moveTo(14, 88);
        // Both control points lie at x = 50, one near each end's height. The curve leaves and
        // arrives almost level and is steep in the middle, which gives the S.
        curve.cubicTo(50, 86, 50, 14, 88, 12);
        p.setPen(pen(Dark, 9));
        p.drawPath(curve);
    });
    // The preview view: a small landscape picture.
    drawSigned(QStringLiteral("miroskin/minibuttons/Image-icon-24x16.png"), 24, 16, [](QPainter& p) {
        p.setPen(pen(QColor(0x50, 0x50, 0x50), 6));
        p.setBrush(QColor(0xcf, 0xe3, 0xf3));
        p.drawRect(QRectF(8, 8, 84, 84));
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        // The corners at 11 and 89 are the inner edges of the frame: the rectangle runs from 8 to
        // 92 and half its pen takes 3 more. The hill thus fills the picture without covering the
        // frame.
        p.drawPolygon(QPolygonF({QPointF(11, 89), QPointF(40, 45), QPointF(62, 72), QPointF(74, 58), QPointF(89, 89)}));
        p.setBrush(Yellow);
        p.drawEllipse(QPointF(70, 28), 10, 10);
    });
    // No preview for the settings: a crossed-out picture.
    drawSigned(QStringLiteral("Preview-Not-available-70x70.png"), 70, 70, [](QPainter& p) {
        p.setPen(pen(Grey, 4));
        p.setBrush(QColor(0xf2, 0xf2, 0xf2));
        p.drawRoundedRect(QRectF(10, 18, 80, 64), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(Grey);
        p.drawPolygon(QPolygonF({QPointF(14, 78), QPointF(40, 44), QPointF(58, 64), QPointF(68, 54), QPointF(86, 78)}));
        p.setPen(pen(Red, 6));
        // Drawn last so that the red line crosses both the frame and the mountains.
        p.drawLine(QPointF(22, 22), QPointF(78, 78));
    });
}

// The chart reader: a sheet half fed into the reader's slot, an arrow along the feed.
void drawOstrelPictures()
{
    instruction(QStringLiteral("deviceimages/Ostrel_feed_sm.png"), [](QPainter& p) {
        // The sheet reaches down to y = 72 and the reader's body starts at 66. Drawing the body
        // afterwards hides the lower end, so the sheet appears to go into the device.
        chartSheet(p, QRectF(44, 8, 72, 64));
        p.setPen(pen(Frame, 2));
        p.setBrush(Body);
        p.drawRoundedRect(QRectF(14, 66, 132, 40), 6, 6);
        p.setBrush(Dark);
        p.drawRect(QRectF(38, 70, 84, 5));
        p.setBrush(Green);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(128, 94), 4, 4);
        p.setPen(pen(Orange, 4));
        p.drawLine(QPointF(28, 20), QPointF(28, 52));
        p.drawLine(QPointF(28, 52), QPointF(20, 42));
        p.drawLine(QPointF(28, 52), QPointF(36, 42));
    });
}

int main(int argc, char** argv)
{
    // Drawing text needs this object, so it is made before any picture. Its constructor also takes
    // the options that Qt itself knows, such as -platform, out of argc and argv, which is why the
    // arguments are counted only afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        QTextStream(stderr) << "usage: draw-workflow-pictures <source root> [editor|gantrel|ostrel|profilesettings]\n";
        return 2;
    }
    // Must be set before the first drawing function runs, because the paths of all pictures are
    // built from it.
    g_root = QString::fromLocal8Bit(argv[1]);
    // "editor" draws only the calibration editor's test picture.
    if (argc == 3 && QString::fromLocal8Bit(argv[2]) == QLatin1String("editor")) {
        drawEditorPictures();
        return 0;
    }
    // "profilesettings" draws only the printer profile settings page's pictures.
    if (argc == 3 && QString::fromLocal8Bit(argv[2]) == QLatin1String("profilesettings")) {
        drawProfileSettingsPictures();
        return 0;
    }
    // "gantrel" draws only the scanning table's pictures.
    if (argc == 3 && QString::fromLocal8Bit(argv[2]) == QLatin1String("gantrel")) {
        drawGantrelPictures();
        return 0;
    }
    // "ostrel" draws only the chart reader's picture.
    if (argc == 3 && QString::fromLocal8Bit(argv[2]) == QLatin1String("ostrel")) {
        drawOstrelPictures();
        return 0;
    }
    // The full run. It is also reached when the second argument is none of the names above. A new
    // group of pictures has to be added to this list to be part of it.
    drawStepPictures();
    drawTitlePictures();
    drawPageParts();
    drawEditionPictures();
    drawColorimeterPictures();
    drawFullScreenPictures();
    drawMeasurementWidgetPictures();
    drawAssetPictures();
    drawDisplaySetupPictures();
    drawPatchSetPictures();
    drawEditorPictures();
    drawMeasurePagePictures();
    drawGantrelPictures();
    drawOstrelPictures();
    drawProfileSettingsPictures();
    return 0;
}
