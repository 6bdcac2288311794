// Draws the pictures of the printer chart pages into Resources/ with
// QPainter: the RGB and CMYK badges of the chosen printer, the no-printer
// icon, the portrait and landscape page buttons, the margin sketch, the page
// arrows (normal and disabled), the proof page's icon and the reference-card
// overlay with its 24 holes. Built and run by tools/draw-chart-pictures.sh.
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextStream>

#include <functional>

namespace {

QString g_root;
const QColor Ink(55, 55, 55);

void draw(const QString& path, int w, int h, const std::function<void(QPainter&)>& sign)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sign(p);
    p.end();
    const QString file = g_root + QLatin1String("/Resources/") + path;
    QDir().mkpath(file.section(QLatin1Char('/'), 0, -2));
    if (!image.save(file, "PNG"))
        QTextStream(stderr) << "cannot write " << file << "\n";
}

// Overlapping discs of the primaries with the model's name beside them, the
// name in the pages' own text colour: the badges stand on the dark page ground.
void badge(const QString& path, const QString& name, const QList<QColor>& colours)
{
    draw(path, 90, 24, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < colours.size(); ++i) {
            p.setBrush(colours.at(i));
            p.drawEllipse(QRectF(4 + i * 9, 4, 16, 16));
        }
        p.setPen(Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        font.setBold(true);
        // The name sits between the last disc and a 3 px right margin,
        // the font shrunk until it fits.
        const int left = 4 + (colours.size() - 1) * 9 + 16 + 5;
        const int room = 90 - 3 - left;
        while (font.pixelSize() > 8 && QFontMetrics(font).boundingRect(name).width() > room)
            font.setPixelSize(font.pixelSize() - 1);
        p.setFont(font);
        p.drawText(QRectF(left, 0, room, 24), Qt::AlignLeft | Qt::AlignVCenter, name);
    });
}

// A sheet with a grid of patches.
void sheet(QPainter& p, const QRectF& page)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(page);
    const QColor patches[] = {QColor(0, 170, 220), QColor(220, 0, 130), QColor(250, 220, 0), QColor(40, 40, 40)};
    const int columns = 3;
    const int rows = page.height() > page.width() ? 4 : 3;
    const double w = (page.width() - 6) / columns;
    const double h = (page.height() - 6) / rows;
    p.setPen(Qt::NoPen);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            p.setBrush(patches[(r + c) % 4]);
            p.drawRect(QRectF(page.left() + 3 + c * w + 0.5, page.top() + 3 + r * h + 0.5, w - 1, h - 1));
        }
}

void arrow(const QString& path, bool left, const QColor& colour)
{
    draw(path, 14, 14, [&](QPainter& p) {
        QPainterPath shape;
        if (left) {
            shape.moveTo(10, 2);
            shape.lineTo(3, 7);
            shape.lineTo(10, 12);
        } else {
            shape.moveTo(4, 2);
            shape.lineTo(11, 7);
            shape.lineTo(4, 12);
        }
        p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    });
}

// The reference card: a grey card of the chart's proportions whose 24
// windows (4 across, 6 down) let the printed patches show through.
void card()
{
    draw(QStringLiteral("Swatchel_Shadow_holes.png"), 400, 517, [](QPainter& p) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(6, 6, 388, 505), 10, 10);
        QPainterPath holes;
        const double w = 388.0 / 4;
        const double h = 505.0 / 6;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                holes.addRect(QRectF(6 + c * w + w * 0.25, 6 + r * h + h * 0.25, w * 0.5, h * 0.5));
        p.fillPath(outline.translated(3, 4).subtracted(holes.translated(3, 4)), QColor(0, 0, 0, 70));
        p.fillPath(outline.subtracted(holes), QColor(128, 128, 128));
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.drawPath(outline.subtracted(holes));
    });
}

}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 1;
    g_root = QString::fromLocal8Bit(argv[1]);
    badge(QStringLiteral("RGB.png"), QStringLiteral("RGB"), {QColor(230, 30, 30), QColor(30, 180, 60), QColor(40, 80, 230)});
    badge(QStringLiteral("CMYK.png"), QStringLiteral("CMYK"),
          {QColor(0, 170, 220), QColor(220, 0, 130), QColor(250, 220, 0), QColor(30, 30, 30)});
    draw(QStringLiteral("No_Device.png"), 16, 16, [](QPainter& p) {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(235, 235, 235));
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 7), 1.5, 1.5);
        p.drawRect(QRectF(4.5, 1.5, 7, 4));
        p.setPen(QPen(QColor(200, 30, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
    });
    draw(QStringLiteral("IconTestChartPortrait.png"), 25, 30, [](QPainter& p) { sheet(p, QRectF(2.5, 1.5, 20, 27)); });
    draw(QStringLiteral("IconTestChartLandscape.png"), 30, 40,
         [](QPainter& p) { sheet(p, QRectF(1.5, 9.5, 27, 20)); });
    draw(QStringLiteral("miroskin/Margin_Setup.png"), 180, 96, [](QPainter& p) {
        const QRectF page(110, 8, 60, 80);
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(page);
        p.setPen(QPen(QColor(0, 140, 200), 1, Qt::DashLine));
        p.setBrush(QColor(0, 140, 200, 40));
        p.drawRect(page.adjusted(8, 8, -8, -8));
        p.setPen(QPen(Ink, 1));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        p.setFont(font);
        const char* const labels[] = {"top", "left", "right", "bottom"};
        for (int i = 0; i < 4; ++i)
            p.drawText(QRectF(0, 4 + i * 24, 100, 20), Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(labels[i]));
    });
    arrow(QStringLiteral("miroskin/minibuttons/Left-arrow-14x14.png"), true, Ink);
    arrow(QStringLiteral("miroskin/minibuttons/Left-arrow-disabled-14x14.png"), true, QColor(175, 175, 175));
    arrow(QStringLiteral("miroskin/minibuttons/Right-arrow-14x14.png"), false, Ink);
    arrow(QStringLiteral("miroskin/minibuttons/Right-arrow-disabled-14x14.png"), false, QColor(175, 175, 175));
    draw(QStringLiteral("IconDuruvAzovovo_mini.png"), 16, 16, [](QPainter& p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(128, 128, 128));
        p.drawRoundedRect(QRectF(1.5, 0.5, 13, 15), 2, 2);
        p.setPen(Qt::NoPen);
        const QColor colours[] = {QColor(200, 80, 60), QColor(60, 150, 80), QColor(60, 90, 190), QColor(230, 200, 40)};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) {
                p.setBrush(colours[(r * 2 + c) % 4]);
                p.drawRect(QRectF(3.5 + c * 5, 2.5 + r * 4.3, 3.5, 3));
            }
    });
    card();
    return 0;
}
