#pragma once

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include <functional>

namespace PalimorTest {

// What a file dialog showed when it opened (for ModalAnswer::onDialog); it
// then picks the given file.
struct FileDialogSeen
{
    QString title;
    QString folder;
    QStringList files;
    QString filter;

    std::function<void(QDialog*)> choose(const QString& path)
    {
        return [this, path](QDialog* dialog) {
            auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
            if (!fileDialog)
                return;
            title = fileDialog->windowTitle();
            folder = fileDialog->directory().absolutePath();
            files = fileDialog->selectedFiles();
            filter = fileDialog->selectedNameFilter();
            fileDialog->selectFile(path);
        };
    }
};

}
