#pragma once

#include <QString>

#include <functional>
#include <memory>

class QApplication;
class QWidget;
class MainFrame;
class QCoreApplication;
class QSplashScreen;
class UpdateChecker;

// The program's start-up sequence, main loop and shutdown.
namespace StartUp {

// Exit statuses of the program.
enum ExitStatus { ExitNormal = 0, ExitNoStyleSheet = -1, ExitException = 2 };

// Message a second start sends to the running instance so that it comes to the front.
extern const char* const ActivationMessage;

// Runs the whole program and returns its exit status.
int run(int argc, char* argv[]);

// Runs body and returns its status; an exception escaping it is written to
// the main log and gives ExitException.
int runGuarded(const std::function<int()>& body);

// Sets the edition's organisation and application names on the application.
void applyEditionNames();

// Keeps the main window's pages plain (non-native) widgets when an OpenGL
// view makes its own native window, so that the pages slide and repaint as
// drawn; before the first native window.
void keepNativeWindowsApart();

// Makes the program's own cross-library registry the one in use and enters
// the images folder under "IMAGES" in the path registry.
void registerSharedPaths();

// Reads the style sheet at path and applies it to the application; false when
// the file cannot be opened.
bool applyStyleSheet(QApplication& app, const QString& path);

// Installs the edition's, Qt's and Qt base's translations for the language
// from folder (Qt's also from Qt's own folder). Files that cannot be loaded
// are logged and skipped. Returns how many were installed.
int installTranslators(QCoreApplication& app, const QString& folder, const QString& language);

// Makes SIGTERM, SIGINT and SIGHUP (the session ending) close the window
// the way the user does, without its questions, so that the loop ends and
// the layout is stored.
void closeOnTerminationSignals(MainFrame* window);

// Starts the update check when the user wants one at start-up: the feed is
// the user's "UpdateServer", else the edition's. Null when no check runs.
std::unique_ptr<UpdateChecker> startUpdateCheck(QSplashScreen* splash);

}
