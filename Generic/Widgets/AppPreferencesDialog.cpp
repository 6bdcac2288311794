/*
 * Reads the tray switch from the settings at each showing and writes it back only on Ok, so a
 * cancelled change is gone the next time the dialog appears.
 */
#include "AppPreferencesDialog.h"

#include "SettingValue.h"
#include "ui_AppPreferencesForm.h"

#include <WholeFileSettings.h>


namespace {
const QString launchTrayKey = QStringLiteral("LaunchTrayAtStartup");
}

AppPreferencesDialog::AppPreferencesDialog(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AppPreferencesForm>())
{
    ui->setupUi(this);
}

// Defined here because unique_ptr needs the complete form class to delete it.
AppPreferencesDialog::~AppPreferencesDialog() = default;

void AppPreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QSettings settings;
    ui->launchTrayAtStartupChkBox->setChecked(SettingValue::readBool(settings, launchTrayKey, true));
    // As tall as its wrapped text needs at its width.
    if (hasHeightForWidth())
        resize(width(), qMax(height(), heightForWidth(width())));
}

// setupUi connects this slot by its name, so it must keep matching the object name buttonBox.
void AppPreferencesDialog::on_buttonBox_accepted()
{
    WholeFileSettings settings;
    settings.setValue(launchTrayKey, ui->launchTrayAtStartupChkBox->isChecked());
    accept();
}

void AppPreferencesDialog::on_buttonBox_rejected()
{
    reject();
}
