#include "MainFrame.h"

#include "ColorToolsLogger.h"
#include "LogMessageObserver.h"
#include "LogStream.h"
#include "Logger.h"
#include "PalimorSettings.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>

namespace {

const QString GeometryKey = QStringLiteral("geometry");
const QString StateKey = QStringLiteral("state");

QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

}

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrame"));
    setCentralWidget(new QWidget(this));
    // Other parts find the main window by its menu bar.
    menuBar();
    setAcceptDrops(true);
    resize(1280, 800);
    attachLogObservers();
    restoreWindowLayout();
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

// A stored layout that cannot be read leaves the window as built.
void MainFrame::restoreWindowLayout()
{
    PalimorSettings* settings = PalimorSettings::instance();
    restoreGeometry(settings->value(GeometryKey).toByteArray());
    restoreState(settings->value(StateKey).toByteArray());
}

void MainFrame::storeWindowLayout()
{
    PalimorSettings* settings = PalimorSettings::instance();
    settings->setValue(GeometryKey, saveGeometry());
    settings->setValue(StateKey, saveState());
    settings->sync();
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    storeWindowLayout();
    QMainWindow::closeEvent(event);
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    for (const QString& path : files)
        dispatchDroppedFile(path);
}

void MainFrame::dispatchDroppedFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    // The workflow pages take their files here, by workflow and extension, once they exist.
    Logger::mainLog()->info(QStringLiteral("No page takes dropped files of type \"%1\": %2").arg(extension, path));
}
