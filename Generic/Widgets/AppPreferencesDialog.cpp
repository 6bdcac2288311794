#include "AppPreferencesDialog.h"
#include "AppLayout.h"

#include "SettingValue.h"
#include "ui_AppPreferencesForm.h"

#include <WholeFileSettings.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace {
const QString launchTrayKey = QStringLiteral("LaunchTrayAtStartup");
}

AppPreferencesDialog::AppPreferencesDialog(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AppPreferencesForm>())
{
    ui->setupUi(this);
}

AppPreferencesDialog::~AppPreferencesDialog() = default;

void AppPreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QSettings settings;
    ui->launchTrayAtStartupChkBox->setChecked(SettingValue::readBool(settings, launchTrayKey, true));
    // The switch is offered only when the tray program is installed beside the application.
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const bool installed = QFileInfo(AppLayout::trayExecutable(base)).isExecutable();
    ui->launchTrayAtStartupChkBox->setEnabled(installed);
    ui->launchTrayAtStartupChkBox->setToolTip(installed ? QString() : tr("The tray program is not installed."));
    // As tall as its wrapped text needs at its width.
    if (hasHeightForWidth())
        resize(width(), qMax(height(), heightForWidth(width())));
}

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
