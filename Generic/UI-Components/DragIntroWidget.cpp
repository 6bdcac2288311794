#include "DragIntroWidget.h"

#include "PalimorSettings.h"
#include "SettingValue.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int FadeDuration = 250;
constexpr int ShownOpacity = 240;
const QString ShowDragIntroKey = QStringLiteral("Show Drag Intro");
}

DragIntroWidget::DragIntroWidget(QWidget* parent)
    : FadingOverlay(parent)
    , m_showAtStartupCheckBox(new QCheckBox(tr("Show this introduction"), this))
{
    auto* text = new QLabel(tr("Drag profiles, measurements and settings from the asset browser or from the "
                               "desktop onto a workflow step to load them there."),
                            this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: white;"));
    m_showAtStartupCheckBox->setStyleSheet(QStringLiteral("color: white;"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(text);
    layout->addWidget(m_showAtStartupCheckBox, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_showAtStartupCheckBox, &QCheckBox::toggled, this, &DragIntroWidget::storeShownAtStartup);
    if (parent)
        parent->installEventFilter(this);
}

void DragIntroWidget::showEvent(QShowEvent* event)
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    FadingOverlay::showEvent(event);
}

bool DragIntroWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        setGeometry(parentWidget()->rect());
    return FadingOverlay::eventFilter(watched, event);
}

bool DragIntroWidget::isShownAtStartup() const
{
    return SettingValue::readBool(*PalimorSettings::instance(), ShowDragIntroKey, true);
}

void DragIntroWidget::fadeIn()
{
    emit sgDragIntroWidgetUpdate(true);
    {
        const QSignalBlocker blocker(m_showAtStartupCheckBox);
        m_showAtStartupCheckBox->setChecked(isShownAtStartup());
    }
    show();
    fadeTo(ShownOpacity, FadeDuration);
}

void DragIntroWidget::fadeOut()
{
    fadeTo(0, FadeDuration);
}

void DragIntroWidget::fadeFinished(int opacity)
{
    if (opacity <= 0) {
        hide();
        emit sgDragIntroWidgetUpdate(false);
    } else {
        show();
        emit sgDragIntroWidgetUpdate(true);
    }
}

void DragIntroWidget::storeShownAtStartup(bool shown)
{
    PalimorSettings::instance()->setValue(ShowDragIntroKey, shown);
    PalimorSettings::instance()->sync();
}
