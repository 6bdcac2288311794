#pragma once

#include <QString>
#include <QStringList>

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
    // The print panel whose printer list also offers destinations the
    // system does not know (listed first; `current` is chosen when it is
    // one of them). The one picked comes back in *picked, empty when the
    // user printed to a system printer or a file.
    bool runPrint(QPrinter& printer, int pageCount, QWidget* parent, const QStringList& others,
                  const QString& current, QString* picked);

    static PrintDialogs& current();
    // Null puts Qt's dialogs back; the caller keeps ownership.
    static void install(PrintDialogs* dialogs);

private:
    QStringList m_others;
    QString m_current;
    QString* m_picked = nullptr;
};
