// Holds the instance lock of the id given as argument and prints what it
// receives, one line each; "quit" ends it.
#include "SingleInstanceGuard.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    SingleInstanceGuard guard(QString::fromLocal8Bit(argv[1]));
    if (guard.isRunning()) {
        std::printf("running\n");
        return 1;
    }
    QObject::connect(&guard, &SingleInstanceGuard::messageReceived, [&app](const QString& message) {
        std::printf("message: %s\n", message.toUtf8().constData());
        std::fflush(stdout);
        if (message == QLatin1String("quit"))
            app.quit();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
