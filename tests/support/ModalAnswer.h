#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "ModalToAnswer.h"

// Answers the modal dialogs that code under test opens, each after a
// person's moment (PalimorTest::modalToAnswer): each one seen is recorded (its text for message boxes, the class name otherwise) and closed
// with the given message-box button, or with accept/reject for other dialogs.
class ModalAnswer : public QObject
{
    Q_OBJECT
public:
    explicit ModalAnswer(QMessageBox::StandardButton button = QMessageBox::Ok, bool acceptDialogs = true)
        : m_button(button)
        , m_acceptDialogs(acceptDialogs)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswer::answer);
        m_timer.start(5);
    }

    QStringList seen;
    QList<QMessageBox::Icon> icons;
    QStringList titles;
    // The informative text of each message box seen.
    QStringList details;
    // The default button of each message box seen (NoButton when it has none).
    QList<QMessageBox::StandardButton> defaults;
    // Buttons for the next message boxes, in turn, before the default one.
    QList<QMessageBox::StandardButton> nextButtons;
    // Runs on each other dialog before it is closed; it may close it itself.
    std::function<void(QDialog*)> onDialog;

private:
    void answer()
    {
        QWidget* modal = PalimorTest::modalToAnswer();
        if (!modal)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            icons << box->icon();
            titles << box->windowTitle();
            details << box->informativeText();
            QAbstractButton* preset = box->defaultButton();
            defaults << (preset ? box->standardButton(preset) : QMessageBox::NoButton);
            const QMessageBox::StandardButton choice = nextButtons.isEmpty() ? m_button : nextButtons.takeFirst();
            QAbstractButton* button = box->button(choice);
            if (button)
                button->click();
            else
                box->reject();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            seen << QString::fromLatin1(dialog->metaObject()->className());
            if (onDialog)
                onDialog(dialog);
            // A dialog that onDialog closed keeps its answer.
            if (dialog->isVisible())
                m_acceptDialogs ? dialog->accept() : dialog->reject();
        }
    }

    QTimer m_timer;
    QMessageBox::StandardButton m_button;
    bool m_acceptDialogs;
};
