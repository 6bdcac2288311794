#pragma once

#include <QApplication>

// The application object.
class PowerAwareApplication : public QApplication
{
    Q_OBJECT
public:
    PowerAwareApplication(int& argc, char** argv);
};
