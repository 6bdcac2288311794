#include "PowerAwareApplication.h"

PowerAwareApplication::PowerAwareApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}
