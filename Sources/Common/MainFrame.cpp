#include "MainFrame.h"

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrame"));
    setCentralWidget(new QWidget(this));
    resize(1280, 800);
}
