#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace SaveFileDialog {

// What happens to a name that ends in the ending of a filter other than the
// chosen one.
enum class Endings {
    // The chosen filter gives the kind of file: its ending replaces the other.
    FollowFilter,
    // The caller picks the kind of file from the ending: it stays.
    KeepOffered,
};

// QFileDialog::getSaveFileName, except that the name gets the first ending of
// the chosen filter before the dialog closes (and so before it asks about
// replacing a file of that name) when it does not end in one of that
// filter's endings: a dot inside the name is not an ending ("run.2" under
// "CGATS (*.txt)" becomes "run.2.txt"); the ending of another of the filters
// is replaced or kept as endings says. A proposed name with a dot of its own
// shows with the ending of the filter shown first, so that choosing another
// filter changes that ending only. The chosen filter is returned through
// selectedFilter, which also gives the one shown first.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filters,
                        QString* selectedFilter = nullptr, Endings endings = Endings::FollowFilter);

// The first ending a filter names ("tif" for "TIFF Files (*.tif *.tiff)"),
// or an empty string.
QString filterExtension(const QString& filter);

// Every ending a filter, or a ";;"-separated list of filters, names.
QStringList filterExtensions(const QString& filter);

// The path as the dialog returns it (see getSaveFileName).
QString withFilterExtension(const QString& path, const QString& selectedFilter, const QString& filters,
                            Endings endings = Endings::FollowFilter);

}
