#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace PalimorTest {

// A person reads a dialog for a moment before answering it; meanwhile the
// program's timers and queued work run in the dialog's event loop, as they do
// in front of a person. Tests answer no sooner.
constexpr int AnswerDelayMs = 250;

// The active modal widget once it has been up for AnswerDelayMs, else null.
// Polled from a timer; the widget returned is to be answered at once (it is
// then timed afresh if it stays open). A file dialog's name field has taken
// the focus by then, and QFileDialog::selectFile() leaves a focused field as
// typed: the field lets go of the focus, so that a chosen file fills it in.
inline QWidget* modalToAnswer()
{
    static QPointer<QWidget> seen;
    static QElapsedTimer since;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return nullptr;
    if (modal != seen) {
        seen = modal;
        since.start();
        return nullptr;
    }
    if (since.elapsed() < AnswerDelayMs)
        return nullptr;
    seen = nullptr;
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->clearFocus();
    }
    return modal;
}

}
