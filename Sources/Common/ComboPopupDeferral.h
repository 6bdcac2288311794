#pragma once

#include <QObject>

// A combo box makes its popup list the first time its font or style changes,
// and a page being built and styled changes both many times. Watching the
// whole application, this holds those changes back from a combo box that has
// not been shown and has no popup yet, and delivers them once, as the combo
// box shows: the popups of pages never shown are not made.
class ComboPopupDeferral : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
