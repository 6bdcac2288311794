#pragma once

#include <QByteArray>
#include <QPrinter>
#include <QString>

#include <functional>

class QPagedPaintDevice;

// A PDF drawn in memory on the page set-up that a QPrinter in the given mode
// uses for PDF output (paper, margins, resolution), in landscape. Nothing
// reaches a file before the document is whole: the caller saves the bytes
// with the checked writer.
namespace PdfInMemory {

// The document `paint` draws (false from it: painting failed); empty when no
// whole PDF came out.
QByteArray make(QPrinter::PrinterMode mode, const QString& creator,
                const std::function<bool(QPagedPaintDevice& device)>& paint);

}
