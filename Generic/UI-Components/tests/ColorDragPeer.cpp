// The other application of the drag-and-drop tests: "encode" writes the
// sample colours as drag data to standard output; "decode" reads drag data
// from standard input and prints the colours it holds.
#include "ColorDragData.h"
#include "ColorDragSamples.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeData>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    QFile output;
    output.open(stdout, QIODevice::WriteOnly);
    QMimeData data;
    if (mode == QLatin1String("encode")) {
        QuvColorVec_t colors = ColorDragSamples::makeColors();
        const bool encoded = ColorDragData::setColors(data, colors);
        ColorDragSamples::release(colors);
        output.write(data.data(ColorDragData::mimeType()));
        return encoded ? 0 : 1;
    }
    if (mode == QLatin1String("decode")) {
        QFile input;
        input.open(stdin, QIODevice::ReadOnly);
        data.setData(ColorDragData::mimeType(), input.readAll());
        QuvColorVec_t colors = ColorDragData::colors(data);
        output.write(ColorDragSamples::describe(colors).join(QLatin1Char('\n')).toUtf8());
        const bool decoded = !colors.empty();
        ColorDragData::releaseColors(colors);
        return decoded ? 0 : 1;
    }
    return 2;
}
