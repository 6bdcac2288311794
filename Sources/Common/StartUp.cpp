#include "StartUp.h"

#include "ColorToolsLogger.h"
#include "Customization.h"
#include "Exception.h"
#include "Logger.h"
#include "MainFrame.h"
#include "PowerAwareApplication.h"
#include "QOcProxyStyle.h"
#include "StringsFactory.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <QFile>
#include <QSplashScreen>
#include <QTextStream>
#include <QtDebug>

#include <memory>

// Resources of a static library must be registered from the global namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace StartUp {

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

static int runEventLoop(PowerAwareApplication& app)
{
    QPixmap splashPicture(Customization::getInstance()->splashImage());
    std::unique_ptr<QSplashScreen> splash;
    if (!splashPicture.isNull()) {
        splash = std::make_unique<QSplashScreen>(splashPicture);
        splash->show();
    }

    app.setStyle(new QOcProxyStyle());
    if (!applyStyleSheet(app, QStringLiteral(":/stylesheet.qss")))
        return ExitNoStyleSheet;
    // The main log file starts empty in every run.
    Logger::mainLog();
    WorkspaceUtilities::ensureSpotColorsFolder();

    // After the translators, so that the texts come in the user's language.
    StringsFactory::getInstance()->init();
    WorkflowSettings::instance();

    if (splash)
        splash->showMessage(QObject::tr("Loading user interface..."), Qt::AlignBottom | Qt::AlignHCenter, Qt::white);
    MainFrame mainFrame;
    mainFrame.setWindowTitle(Customization::getInstance()->applicationName());
    mainFrame.show();
    if (splash)
        splash->finish(&mainFrame);

    app.exec();
    delete WorkflowSettings::instance();
    delete StringsFactory::getInstance();
    return ExitNormal;
}

int run(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    PowerAwareApplication app(argc, argv);
    registerResources();

    try {
        applyEditionNames();
        Quvx::ColorToolsLogger::getInstance();
        return runEventLoop(app);
    } catch (const Exception& e) {
        qCritical().noquote() << "Palimor stopped:" << e.text();
        return ExitException;
    } catch (const std::exception& e) {
        qCritical().noquote() << "Palimor stopped:" << e.what();
        return ExitException;
    }
}

}
