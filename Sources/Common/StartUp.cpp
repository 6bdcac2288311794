#include "StartUp.h"

#include "AppLayout.h"
#include "AppcastItem.h"
#include "ColorToolsLogger.h"
#include "CreateProfileThread.h"
#include "CrossLibraryLinker.h"
#include "CxfWrapper.h"
#include "Customization.h"
#include "DeviceSDKWrapper.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileWrapper.h"
#include "DisplayQAReferenceInfo.h"
#include "DisplayUniformityInfo.h"
#include "Exception.h"
#include "FacadeProfileBuildEngine.h"
#include "Logger.h"
#include "MainFrame.h"
#include "ModelFactory.h"
#include "PalimorSettings.h"
#include "PathHandler.h"
#include "PowerAwareApplication.h"
#include "QuartzelSDKWrapper.h"
#include "QOcProxyStyle.h"
#include "StringsFactory.h"
#include "TestChartWrapper.h"
#include "UpdateChecker.h"
#include "Utilities.h"
#include "VexaGen2DeviceController.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSplashScreen>
#include <QTextStream>
#include <QTranslator>
#include <QtDebug>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

// Resources of a static library must be registered from the global namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace StartUp {

const char* const ActivationMessage = "activate";

namespace {

// A second start waits no longer than this for the running instance.
constexpr int ActivationTimeoutMs = 1000;

void showSplashMessage(QSplashScreen* splash, const QString& text)
{
    if (splash)
        splash->showMessage(text, Qt::AlignBottom | Qt::AlignHCenter, Qt::white);
}

std::unique_ptr<QSplashScreen> showSplash()
{
    const QPixmap picture(Customization::getInstance()->splashImage());
    if (picture.isNull())
        return nullptr;
    auto splash = std::make_unique<QSplashScreen>(picture);
    splash->show();
    return splash;
}

bool loadTranslator(QCoreApplication& app, const QString& fileName, const QStringList& folders)
{
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(&app);
        if (translator->load(fileName, folder)) {
            app.installTranslator(translator);
            return true;
        }
        delete translator;
    }
    Logger::mainLog()->info(QStringLiteral("Translation file %1 not loaded from %2").arg(fileName, folders.join(QStringLiteral(", "))));
    return false;
}

void logEscapedException(const QString& text)
{
    qCritical().noquote() << "Palimor stopped:" << text;
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Exception: ") + text);
}

// The user hears of a newer version; nothing is downloaded.
void reportUpdate(const AppcastItem& item)
{
    const QString appName = Customization::getInstance()->applicationName();
    Logger::mainLog()->info(QStringLiteral("Update available: %1 %2").arg(appName, item.displayVersion));
    QString text = QObject::tr("A new version of %1 is available: %2.").arg(appName.toHtmlEscaped(), item.displayVersion.toHtmlEscaped());
    const QUrl link = item.releaseNotesUrl.isEmpty() ? item.downloadUrl : item.releaseNotesUrl;
    if (!link.isEmpty())
        text += QStringLiteral("<br><a href=\"%1\">%2</a>").arg(link.toString(QUrl::FullyEncoded).toHtmlEscaped(), QObject::tr("More information"));
    auto* box = new QMessageBox(QMessageBox::Information, appName, text, QMessageBox::Ok, Utilities::getInstance()->mainWindow());
    box->setTextFormat(Qt::RichText);
    box->setTextInteractionFlags(Qt::TextBrowserInteraction);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

QString updateFeed()
{
    const QString userFeed = PalimorSettings::instance()->updateServer();
    return userFeed.isEmpty() ? Customization::getInstance()->updateFeedUrl() : userFeed;
}

int runProgram(PowerAwareApplication& app);

// The signal handler only writes one byte; the loop does the rest.
int s_signalSockets[2] = {-1, -1};
// Set once a termination signal was taken, also in an event pass before exec().
bool s_terminationRequested = false;

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_signalSockets[0], &byte, 1);
}

}

void closeOnTerminationSignals(MainFrame* window)
{
    if (s_signalSockets[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, s_signalSockets) != 0) {
        Logger::mainLog()->info(QStringLiteral("Termination signals are not handled: no socket pair."));
        return;
    }
    auto* notifier = new QSocketNotifier(s_signalSockets[1], QSocketNotifier::Read, window);
    QPointer<MainFrame> target(window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [target] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(s_signalSockets[1], &byte, 1);
        s_terminationRequested = true;
        if (target)
            target->closeUnasked();
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}

void applyEditionNames()
{
    Customization* edition = Customization::getInstance();
    QCoreApplication::setOrganizationName(edition->organizationName());
    QCoreApplication::setApplicationName(edition->applicationName());
    QCoreApplication::setApplicationVersion(QStringLiteral(PALIMOR_VERSION));
}

bool applyStyleSheet(QApplication& app, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    app.setStyleSheet(QTextStream(&file).readAll());
    return true;
}

int installTranslators(QCoreApplication& app, const QString& folder, const QString& language)
{
    const QStringList qtFolders{folder, QLibraryInfo::location(QLibraryInfo::TranslationsPath)};
    int installed = 0;
    installed += loadTranslator(app, Customization::getInstance()->translationPrefix() + language, {folder});
    installed += loadTranslator(app, QStringLiteral("qt_") + language, qtFolders);
    installed += loadTranslator(app, QStringLiteral("qtbase_") + language, qtFolders);
    return installed;
}

std::unique_ptr<UpdateChecker> startUpdateCheck(QSplashScreen* splash)
{
    if (!WorkflowSettings::instance()->checkUpdatesAtStartup() || !Utilities::getInstance()->isNetworkAvailable())
        return nullptr;
    showSplashMessage(splash, QObject::tr("Check for updates..."));
    auto checker = std::make_unique<UpdateChecker>();
    QObject::connect(checker.get(), &UpdateChecker::updateAvailable, &reportUpdate);
    QObject::connect(checker.get(), &UpdateChecker::checkFailed, [](const QString& reason) {
        Logger::mainLog()->info(QStringLiteral("Update check failed: ") + reason);
    });
    if (!checker->check(updateFeed(), QCoreApplication::applicationVersion()))
        return nullptr;
    return checker;
}

void registerSharedPaths()
{
    CrossLibraryLinker::resetRegistry();
    PathHandler::registerPath("IMAGES", AppLayout::imagesDir());
}

int runGuarded(const std::function<int()>& body)
{
    try {
        return body();
    } catch (const Exception& e) {
        logEscapedException(e.text());
    } catch (const std::exception& e) {
        logEscapedException(QString::fromLocal8Bit(e.what()));
    }
    return ExitException;
}

namespace {

int runProgram(PowerAwareApplication& app)
{
    std::unique_ptr<QSplashScreen> splash = showSplash();
    app.setStyle(new QOcProxyStyle());
    if (!applyStyleSheet(app, QStringLiteral(":/stylesheet.qss")))
        return ExitNoStyleSheet;

    CrossLibraryLinker linker;
    registerSharedPaths();
    WorkspaceUtilities::ensureSpotColorsFolder();
    // The main log file starts empty in every run.
    Logger::mainLog();

    installTranslators(app, AppLayout::translationsDir(), Utilities::getInstance()->translationLanguage(QLocale().name()));
    showSplashMessage(splash.get(), QObject::tr("Starting application..."));
    StringsFactory::getInstance()->init();
    WorkflowSettings::instance();
    CxfWrapper::getInstance();
    QuartzelSDKWrapper::instance();
    CreateProfileThread::setEngine(FacadeProfileBuildEngine::instance());
    DisplayProfileWrapper::registerWithProfileEngine();
    auto deviceSdk = std::make_unique<DeviceSDKWrapper>();
    deviceSdk->registerSource();
    Utilities::setLaterHandheldQuery(&QuorvaneDevice::VexaGen2DeviceController::measuresDisplayPatchesSlowly);
    // The printer-side records and models; destroyed after the main window.
    const auto chartWrapper = std::make_unique<TestChartWrapper>();
    const auto modelFactory = std::make_unique<ModelFactory>(chartWrapper.get(), CxfWrapper::getInstance());
    // The display records: the options record lives for the whole process,
    // the other three until the factory that hands them out is gone.
    DisplayProfileOptionsInfo* displayOptions = DisplayProfileOptionsInfo::getInstance();
    const auto displayMeasurements = std::make_unique<DisplayMeasurementInfo>();
    const auto displayUniformity = std::make_unique<DisplayUniformityInfo>();
    const auto displayQAReference = std::make_unique<DisplayQAReferenceInfo>();
    const auto displayModelFactory = std::make_unique<DisplayModelFactory>(
        displayOptions, displayMeasurements.get(), displayQAReference.get(), displayUniformity.get());
    const std::unique_ptr<UpdateChecker> updateChecker = startUpdateCheck(splash.get());

    showSplashMessage(splash.get(), QObject::tr("Loading user interface..."));
    MainFrame mainFrame(modelFactory.get(), displayModelFactory.get());
    mainFrame.setWindowTitle(Customization::getInstance()->applicationName());
    app.setActivationWindow(&mainFrame);
    closeOnTerminationSignals(&mainFrame);
    mainFrame.show();
    if (splash)
        splash->finish(&mainFrame);

    // quit() does nothing before the loop runs, so a signal taken during
    // start-up must keep the loop from starting at all; so must a window
    // closed while the splash waited for it (events run then), or the loop
    // would run on with no window and never end.
    if (!s_terminationRequested && mainFrame.isVisible())
        app.exec();
    deviceSdk.reset();
    Utilities::setLaterHandheldQuery(nullptr);
    CreateProfileThread::setEngine(nullptr);
    delete WorkflowSettings::instance();
    delete StringsFactory::getInstance();
    return ExitNormal;
}

}

void keepNativeWindowsApart()
{
    // Without it a native child turns every sibling of it and of its
    // ancestors native too: all step pages, whose moves in a slide are then
    // left undrawn.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

int run(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Plain raster windows: the OpenGL libraries load only when a gamut view
    // (a native GL child) is first made, not for the splash and main window.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    keepNativeWindowsApart();
    // Debug messages stay out of the terminal in normal use; QT_LOGGING_RULES
    // still brings them back.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    PowerAwareApplication app(argc, argv);
    registerResources();
    // A second start only brings the running instance to the front.
    if (app.isRunning()) {
        app.sendMessage(QString::fromLatin1(ActivationMessage), ActivationTimeoutMs);
        return ExitNormal;
    }

    return runGuarded([&app] {
        applyEditionNames();
        Quvx::ColorToolsLogger::getInstance();
        return runProgram(app);
    });
}

}
