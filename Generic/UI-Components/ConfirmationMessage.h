#pragma once

#include <QMessageBox>

class QCheckBox;

// A message box with a "do not show again" check box. The text is also the
// key of the stored answer in the native settings store: once the user ticks
// the box and answers with a button that does not reject, that answer is
// given at once the next time, without showing the box.
class ConfirmationMessage : public QMessageBox
{
    Q_OBJECT
public:
    ConfirmationMessage(QMessageBox::Icon icon, const QString& title, const QString& text,
                        const QString& checkBoxLabel, QMessageBox::StandardButtons buttons, QWidget* parent);

    int exec() override;

private:
    bool storedAnswer(int& answer) const;
    void storeAnswer(int answer) const;

    QString m_key;
    QCheckBox* m_checkBox;
};
