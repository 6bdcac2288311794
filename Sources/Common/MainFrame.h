#pragma once

#include <QMainWindow>

// The program's main window.
class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainFrame(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Every file dropped on the window comes here, one call per file, with
    // its local path; the workflow pages take files by extension.
    virtual void dispatchDroppedFile(const QString& path);

private:
    void attachLogObservers();
    void restoreWindowLayout();
    void storeWindowLayout();
};
