#pragma once

#include <QString>

class QApplication;

// The program's start-up sequence, main loop and shutdown.
namespace StartUp {

// Exit statuses of the program.
enum ExitStatus { ExitNormal = 0, ExitNoStyleSheet = -1, ExitException = 2 };

// Runs the whole program and returns its exit status.
int run(int argc, char* argv[]);

// Sets the edition's organisation and application names on the application.
void applyEditionNames();

// Reads the style sheet at path and applies it to the application; false when
// the file cannot be opened.
bool applyStyleSheet(QApplication& app, const QString& path);

}
