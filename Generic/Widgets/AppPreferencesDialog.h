#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AppPreferencesForm;
}

// The "Settings" dialog of the landing page: whether the companion tray
// program starts with the system ("LaunchTrayAtStartup", default true).
// Only Ok stores the choice.
class AppPreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AppPreferencesDialog(QWidget* parent);
    ~AppPreferencesDialog() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_buttonBox_rejected();
    void on_buttonBox_accepted();

private:
    std::unique_ptr<Ui::AppPreferencesForm> ui;
};
