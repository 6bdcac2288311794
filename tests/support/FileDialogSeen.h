#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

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

// Answers a save dialog as a user does (for ModalAnswer::onDialog): the
// filter chosen, the folder opened and the name typed into the name field.
inline std::function<void(QDialog*)> saveAs(const QString& path, const QString& filter)
{
    return [path, filter](QDialog* dialog) {
        auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
        if (!fileDialog)
            return;
        if (!filter.isEmpty())
            fileDialog->selectNameFilter(filter);
        const QFileInfo target(path);
        fileDialog->setDirectory(target.absolutePath());
        auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            fileDialog->selectFile(path);
            return;
        }
        QApplication::setActiveWindow(fileDialog);
        name->setFocus(Qt::MouseFocusReason);
        name->clear();
        QTest::keyClicks(name, target.fileName());
    };
}

}
