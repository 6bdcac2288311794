/*
 * Draws a PDF into a buffer through a QPdfWriter and hands back the bytes only when they begin and
 * end as a PDF does. The QPrinter is never painted on; it only lends its page layout and
 * resolution.
 */
#include "PdfInMemory.h"

#include <QBuffer>
#include <QPdfWriter>

namespace PdfInMemory {

QByteArray make(QPrinter::PrinterMode mode, const QString& creator,
                const std::function<bool(QPagedPaintDevice& device)>& paint)
{
    QPrinter setup(mode);
    setup.setOutputFormat(QPrinter::PdfFormat);
    setup.setPageOrientation(QPageLayout::Landscape);
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        // The block destroys the writer before the buffer is read, so nothing of it can still be
        // waiting to be written.
        QPdfWriter writer(&document);
        writer.setPageLayout(setup.pageLayout());
        writer.setResolution(setup.resolution());
        writer.setCreator(creator);
        if (!paint(writer))
            return QByteArray();
    }
    const QByteArray bytes = document.data();
    // The trailer is written last: without it the painting never finished.
    const bool whole = bytes.startsWith("%PDF-") && bytes.right(32).trimmed().endsWith("%%EOF");
    return whole ? bytes : QByteArray();
}

}
