#include "SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// The dialog gives the typed name the ending of the chosen filter when the
// user saves, so that the question about replacing a file asks about the
// name that will be written; the class adds no signals or slots of its own.
class FilterSuffixDialog : public QFileDialog
{
public:
    FilterSuffixDialog(QWidget* parent, const QString& caption, const QString& path, const QString& filters,
                       SaveFileDialog::Endings endings)
        : QFileDialog(parent, caption, path, filters)
        , m_filters(filters)
        , m_endings(endings)
    {
    }

    void accept() override
    {
        const QString typed = selectedFiles().value(0);
        if (!typed.isEmpty() && !QFileInfo(typed).isDir()) {
            auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The name field keeps what was typed, a folder included; only
            // its ending changes.
            if (field && !field->text().isEmpty())
                field->setText(named(field->text()));
            else if (named(typed) != typed)
                selectFile(named(typed));
        }
        QFileDialog::accept();
    }

private:
    QString named(const QString& path) const
    {
        return SaveFileDialog::withFilterExtension(path, selectedNameFilter(), m_filters, m_endings);
    }

    QString m_filters;
    SaveFileDialog::Endings m_endings;
};

// The ending of extensions that the file name ends in (after a dot, any
// letter case), or an empty string.
QString endingOf(const QString& name, const QStringList& extensions)
{
    for (const QString& extension : extensions) {
        if (name.size() > extension.size() + 1 && name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
            return extension;
    }
    return QString();
}

// The dialog takes what follows a name's last dot for its ending and puts
// a filter's ending in its place; a proposed name with dots of its own
// ("IT8.7-4 chart") gets the filter's ending added, so that only that one
// changes.
QString proposedPath(const QString& path, const QString& filter, const QString& filters)
{
    const QFileInfo info(path);
    const QString own = SaveFileDialog::filterExtension(filter);
    if (own.isEmpty() || info.fileName().isEmpty() || info.isDir() || info.suffix().isEmpty()
        || !endingOf(info.fileName(), SaveFileDialog::filterExtensions(filters)).isEmpty())
        return path;
    return path + QLatin1Char('.') + own;
}

}

namespace SaveFileDialog {

QString filterExtension(const QString& filter)
{
    return filterExtensions(filter).value(0);
}

QStringList filterExtensions(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    QStringList extensions;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(filter);
    while (matches.hasNext())
        extensions << matches.next().captured(1);
    return extensions;
}

QString withFilterExtension(const QString& path, const QString& selectedFilter, const QString& filters,
                            Endings endings)
{
    const QStringList own = filterExtensions(selectedFilter);
    if (own.isEmpty() || path.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    if (!endingOf(name, own).isEmpty())
        return path;
    const QString offered = endingOf(name, filterExtensions(filters));
    if (offered.isEmpty())
        return path + QLatin1Char('.') + own.first();
    if (endings == Endings::KeepOffered)
        return path;
    return path.left(path.size() - offered.size()) + own.first();
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filters,
                        QString* selectedFilter, Endings endings)
{
    FilterSuffixDialog dialog(parent, caption, path, filters, endings);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    const QString proposed = proposedPath(path, dialog.selectedNameFilter(), filters);
    if (proposed != path)
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString chosenFilter = dialog.selectedNameFilter();
    if (selectedFilter)
        *selectedFilter = chosenFilter;
    return withFilterExtension(dialog.selectedFiles().value(0), chosenFilter, filters, endings);
}

}
