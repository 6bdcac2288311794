#pragma once

#include <QColor>
#include <QWidget>

// The full-screen measuring pages' patch view: while painting is on it
// fills itself with exactly the colour asked for (no colour management, so
// the display's video LUT is the only thing between the value and the
// light), with an optional message over the patch.
class ScreenPatchesPainter : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenPatchesPainter(QWidget* parentPage);

    void setColorToDraw(const QColor& color);
    QColor colorToDraw() const { return m_color; }
    void setStartPainting(bool start);
    bool isPainting() const { return m_painting; }
    // Overlay hook of the measuring pages; draws nothing on this platform.
    void drawOverlay(QWidget* page, const QColor& color, int displayIndex, bool drawsOverlay);
    void setMessage(const QString& message);
    void clearMessage();
    QString message() const { return m_message; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::black;
    bool m_painting = false;
    QString m_message;
};
