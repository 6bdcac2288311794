#pragma once

#include <QWidget>

// A plain widget (styled by its style sheet) that reports a mouse button
// released over it.
class ClickableWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ClickableWidget(QWidget* parent);

signals:
    void sgClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
