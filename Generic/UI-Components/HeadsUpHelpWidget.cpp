#include "HeadsUpHelpWidget.h"

#include "PalimorSettings.h"
#include "SettingValue.h"

namespace HeadsUpHelpFading {
constexpr int FadeDuration = 350;
constexpr int ShownOpacity = 200;
}

HeadsUpHelpWidget::HeadsUpHelpWidget(QWidget* parent)
    : FadingOverlay(parent)
{
    setupUi(this);
    connect(btnClose, &QPushButton::clicked, this, &HeadsUpHelpWidget::fadeOut);
    connect(_showAtStartupCheckBox, &QCheckBox::toggled, this, &HeadsUpHelpWidget::storeShownAtStartup);
}

bool HeadsUpHelpWidget::isShownAtStartup() const
{
    if (settingsKey.isEmpty())
        return true;
    return SettingValue::readBool(*PalimorSettings::instance(), settingsKey, true);
}

void HeadsUpHelpWidget::fadeIn()
{
    _showAtStartupCheckBox->setChecked(isShownAtStartup());
    setOpacity(0);
    show();
    raise();
    fadeTo(HeadsUpHelpFading::ShownOpacity, HeadsUpHelpFading::FadeDuration);
}

void HeadsUpHelpWidget::fadeOut()
{
    fadeTo(0, HeadsUpHelpFading::FadeDuration);
}

void HeadsUpHelpWidget::fadeFinished(int opacity)
{
    if (opacity <= 0)
        hide();
}

void HeadsUpHelpWidget::storeShownAtStartup(bool shown)
{
    if (settingsKey.isEmpty())
        return;
    PalimorSettings::instance()->setValue(settingsKey, shown);
    PalimorSettings::instance()->sync();
}
