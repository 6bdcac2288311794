#include "SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The dialog takes the ending of the filter chosen when the user saves; the
// class adds no signals or slots of its own.
class FilterSuffixDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        setDefaultSuffix(SaveFileDialog::filterExtension(selectedNameFilter()));
        QFileDialog::accept();
    }
};

}

namespace SaveFileDialog {

QString filterExtension(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    return pattern.match(filter).captured(1);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filters,
                        QString* selectedFilter)
{
    FilterSuffixDialog dialog(parent, caption, path, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

}
