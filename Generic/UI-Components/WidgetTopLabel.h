#pragma once

#include <QLabel>

class QDropEvent;

// The easy-mode guide picture that points at the current workflow step. It
// takes drops and passes each one on.
class WidgetTopLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WidgetTopLabel(QWidget* parent);

signals:
    void sgDropFile(QDropEvent* event);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
