#include "ComboPopupDeferral.h"

#include <QComboBox>
#include <QEvent>

namespace {

const char* const HeldChanges = "_heldChanges";
enum Held { HeldStyle = 1, HeldFont = 2 };

bool hasPopup(const QComboBox* box)
{
    for (const QObject* child : box->children()) {
        if (child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow())
            return true;
    }
    return false;
}

}

bool ComboPopupDeferral::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FontChange && type != QEvent::StyleChange && type != QEvent::Show)
        return false;
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box)
        return false;
    const int held = box->property(HeldChanges).toInt();
    if (type == QEvent::Show) {
        if (held) {
            box->setProperty(HeldChanges, QVariant());
            if (held & HeldStyle) {
                QEvent change(QEvent::StyleChange);
                QCoreApplication::sendEvent(box, &change);
            }
            if (held & HeldFont) {
                QEvent change(QEvent::FontChange);
                QCoreApplication::sendEvent(box, &change);
            }
        }
        return false;
    }
    if (box->isVisible() || hasPopup(box))
        return false;
    box->setProperty(HeldChanges, held | (type == QEvent::StyleChange ? HeldStyle : HeldFont));
    return true;
}
