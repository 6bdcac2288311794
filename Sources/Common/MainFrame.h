#pragma once

#include <QMainWindow>

// The program's main window.
class MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainFrame(QWidget* parent = nullptr);

private:
    void attachLogObservers();
};
