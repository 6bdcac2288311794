#pragma once

#include <QString>

class QWidget;

namespace SaveFileDialog {

// QFileDialog::getSaveFileName, except that a name typed without an ending
// gets the first ending of the chosen filter before the dialog closes (and
// so before it asks about replacing a file of that name). The chosen filter
// is returned through selectedFilter, which also gives the one shown first.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filters,
                        QString* selectedFilter = nullptr);

// The first ending a filter names ("tif" for "TIFF Files (*.tif *.tiff)"),
// or an empty string.
QString filterExtension(const QString& filter);

}
