#pragma once

#include "FadingOverlay.h"

class QDropEvent;

// The translucent cover laid over the workflow bar while an asset is
// dragged; it takes drops and passes each one on.
class WidgetMask : public FadingOverlay
{
    Q_OBJECT
public:
    explicit WidgetMask(QWidget* parent);

    // Covers the rectangle, comes to the front and fades in to 150.
    void fadeInAt(const QRect& rectangle);
    // Fades out; at the end the mask has an empty geometry.
    void fadeOut();

signals:
    void sgDropFile(QDropEvent* event);

protected:
    void fadeFinished(int opacity) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
