/*
 * Runs the page set-up dialog and the print panel, Qt's own or those of an installed replacement.
 * The longer runPrint parks the extra destinations in members, calls the virtual runPrint and
 * clears them again, so a replacement that overrides the shorter form is reached through both. The
 * shorter form puts the extras at the head of the printer list and reports a picked one through
 * m_picked.
 */
#include "PrintDialogs.h"

#include <QComboBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QEvent>
#include <QPrinter>

namespace PrintDialogsDetail {

PrintDialogs* installed = nullptr;

// Picks an entry of the printer list when the panel has been shown.
class ChooseOnShow : public QObject
{
public:
    ChooseOnShow(QComboBox* printers, int index, QObject* parent)
        : QObject(parent)
        , m_printers(printers)
        , m_index(index)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Chooses again on each Show, and the event is passed on so that the dialog still handles
        // it.
        if (event->type() == QEvent::Show)
            m_printers->setCurrentIndex(m_index);
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_printers;
    int m_index;
};

// Qt's print panel names its printer list "printers".
QComboBox* printerList(QPrintDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("printers"));
}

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
    QComboBox* printers = m_others.isEmpty() ? nullptr : PrintDialogsDetail::printerList(dialog);
    if (printers) {
        // The extras take rows 0 to m_others.size() - 1, which is how a picked one is recognised
        // after the dialog: with two extras the other printers start at row 2.
        for (int n = 0; n < m_others.size(); ++n)
            printers->insertItem(n, m_others.at(n));
        // Showing the panel selects the system printer of the print object;
        // the destination of the page is chosen as the panel shows.
        const int chosen = m_others.indexOf(m_current);
        if (chosen >= 0)
            dialog.installEventFilter(new PrintDialogsDetail::ChooseOnShow(printers, chosen, &dialog));
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printers && m_picked && printers->currentIndex() >= 0 && printers->currentIndex() < m_others.size()) {
        *m_picked = m_others.at(printers->currentIndex());
        // PrintSession looks at the output file name before the picked destination, so a name left
        // here would send the pages to a file.
        printer.setOutputFileName(QString());
    }
    return true;
}

bool PrintDialogs::runPrint(QPrinter& printer, int pageCount, QWidget* parent, const QStringList& others,
                            const QString& current, QString* picked)
{
    // Cleared before the panel runs, so that Cancel leaves it empty too.
    if (picked)
        picked->clear();
    m_others = others;
    m_current = current;
    m_picked = picked;
    const bool accepted = runPrint(printer, pageCount, parent);
    m_others.clear();
    m_current.clear();
    m_picked = nullptr;
    return accepted;
}

PrintDialogs& PrintDialogs::current()
{
    static PrintDialogs qtDialogs;
    return PrintDialogsDetail::installed ? *PrintDialogsDetail::installed : qtDialogs;
}

void PrintDialogs::install(PrintDialogs* dialogs)
{
    // Only the pointer is kept, so the object must live until another one or null is installed.
    PrintDialogsDetail::installed = dialogs;
}
