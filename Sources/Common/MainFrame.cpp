#include "MainFrame.h"

#include "ColorToolsLogger.h"
#include "LogMessageObserver.h"
#include "LogStream.h"
#include "Logger.h"

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrame"));
    setCentralWidget(new QWidget(this));
    resize(1280, 800);
    attachLogObservers();
}

// Each colour-tools stream writes into its own log file for the whole run.
void MainFrame::attachLogObservers()
{
    static const char* const streamNames[] = {"MAIN", "DISPLAY", "LINKPROFILE", "SCANNER", "MEASUREMENT", "QUALITY"};
    static const char* const fileSuffixes[] = {"Logger.txt", "DisplayLogger.txt", "LinkLogger.txt",
                                               "ScannerLogger.txt", "MeasurementLogger.txt", "QualityLogger.txt"};
    static bool attached = false;
    Quvx::ColorToolsLogger* registry = Quvx::ColorToolsLogger::getInstance();
    if (attached || !registry)
        return;
    attached = true;
    for (int id = 0; id < Quvx::ColorToolsLogger::StreamCount; ++id) {
        registry->addStream(id, QString::fromLatin1(streamNames[id]));
        Logger* writer = Logger::getInstance(Logger::applicationLogName(QString::fromLatin1(fileSuffixes[id])));
        // The streams outlive the window, so their observers live until the process ends.
        Quvx::ColorToolsLogger::getStream(id)->attach(new LogMessageObserver(writer));
    }
}
