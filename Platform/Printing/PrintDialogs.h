#pragma once

class QPrinter;
class QWidget;

// The page-layout dialog and the print panel of a print object. The program
// uses Qt's own; tests install their own answers.
class PrintDialogs
{
public:
    virtual ~PrintDialogs();

    // Paper and orientation of the printer; true on OK.
    virtual bool runPageSetup(QPrinter& printer, QWidget* parent);
    // The printer, paper size and orientation (no copies, no page range)
    // for pageCount pages; true on OK.
    virtual bool runPrint(QPrinter& printer, int pageCount, QWidget* parent);

    static PrintDialogs& current();
    // Null puts Qt's dialogs back; the caller keeps ownership.
    static void install(PrintDialogs* dialogs);
};
