#pragma once

#include "FadingOverlay.h"

class QCheckBox;

// The overlay over the workflow bar that explains dragging assets onto the
// steps; it covers its parent whole. Its check box is the native setting
// "Show Drag Intro".
class DragIntroWidget : public FadingOverlay
{
    Q_OBJECT
public:
    explicit DragIntroWidget(QWidget* parent);

    // Reports itself shown, takes its box from "Show Drag Intro" and fades in to 240.
    void fadeIn();
    void fadeOut();
    bool isShownAtStartup() const;

signals:
    // Whether the overlay is showing: true when a fade in starts and when a
    // fade ends above 0, false when a fade ends at 0 (it is then hidden).
    void sgDragIntroWidgetUpdate(bool showing);

protected:
    void fadeFinished(int opacity) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void storeShownAtStartup(bool shown);

    QCheckBox* m_showAtStartupCheckBox;
};
