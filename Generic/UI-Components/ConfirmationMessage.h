#pragma once

#include <QMessageBox>

class QCheckBox;

// A message box with a "do not show again" check box. The text is also the
// key of the stored answer in the native settings store: once the user ticks
// the box and answers with a button that does not reject, that answer is
// given at once the next time, without showing the box. A stored -1 counts as
// no answer.
class ConfirmationMessage : public QMessageBox
{
    Q_OBJECT
public:
    ConfirmationMessage(QMessageBox::Icon icon, const QString& title, const QString& text,
                        const QString& checkBoxLabel, QMessageBox::StandardButtons buttons, QWidget* parent);
    // The program's warning: window-modal, titled with the application name,
    // with the edition's warning picture, the detail as informative text and
    // the box "Do not show again.".
    ConfirmationMessage(const QString& text, const QString& detailText, QWidget* parent,
                        QMessageBox::StandardButtons buttons);

    // A box deleted while it is up returns Rejected and stores nothing.
    int exec() override;
    // True while no answer is stored for this message.
    bool isChoicePending() const;

private:
    bool storedAnswer(int& answer) const;
    void storeAnswer(int answer) const;

    QString m_key;
    QCheckBox* m_checkBox;
};
