#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

// A frameless full-screen window in one colour, as the program shows the
// patches that a calibration measures.
class PatchWindow : public QWidget
{
public:
    PatchWindow()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }
    void show(const QColor& color)
    {
        m_color = color;
        ++shown;
        if (!isVisible())
            QWidget::show();
        repaint();
    }
    // How many patches were shown.
    int shown = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }

private:
    QColor m_color = Qt::black;
};
