#include "PrintDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace PrintDialogsDetail {

PrintDialogs* installed = nullptr;

}

PrintDialogs::~PrintDialogs() = default;

bool PrintDialogs::runPageSetup(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintDialogs::runPrint(QPrinter& printer, int pageCount, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

PrintDialogs& PrintDialogs::current()
{
    static PrintDialogs qtDialogs;
    return PrintDialogsDetail::installed ? *PrintDialogsDetail::installed : qtDialogs;
}

void PrintDialogs::install(PrintDialogs* dialogs)
{
    PrintDialogsDetail::installed = dialogs;
}
