#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class ComboPickerForm;
}

// A small dialog that asks for one choice out of a list, under a prompt.
class ComboPickerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ComboPickerDialog(QWidget* parent);
    ~ComboPickerDialog() override;

    void setPrompt(const QString& prompt);
    // Appends the choices to the list.
    void addChoices(const QStringList& choices);
    // The chosen entry, -1 when the list is empty.
    int currentIndex() const;

private:
    std::unique_ptr<Ui::ComboPickerForm> m_ui;
};
