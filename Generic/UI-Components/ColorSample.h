#pragma once

#include "Patch.h"

#include <QColor>
#include <QGraphicsItem>

class QWidget;

// A square colour swatch of a chart scene. It keeps its own copy of the
// patch and draws it in a size x size square at the item's origin:
//   mode 0  the target colour, split diagonally with the first reading's
//           colour when the patch has readings;
//   mode 1  the target colour only;
//   mode 2  the first reading's colour, or the target colour without one.
// With match display on, an unmatched swatch is drawn faint (opacity 0.1).
// A double click opens the patch viewer for the patch.
class ColorSample : public QGraphicsItem
{
public:
    // The owner (page or view) is not kept.
    ColorSample(const Quvx::Patch& patch, qreal size, QWidget* owner = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const Quvx::Patch& patch() const { return m_patch; }
    qreal size() const { return m_size; }

    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);
    void setBorderWidth(qreal width);
    void setBorderColor(const QColor& color);
    void setRounded(bool rounded);
    bool matchDisplay() const { return m_matchDisplay; }
    void setMatchDisplay(bool on);
    bool matched() const { return m_matched; }
    void setMatched(bool matched);

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool targetColor(QColor& color);
    bool readingColor(QColor& color);
    void updateOpacity();
    QPainterPath outline() const;

    Quvx::Patch m_patch;
    qreal m_size;
    int m_displayMode = 0;
    qreal m_borderWidth = 1.0;
    QColor m_borderColor = Qt::darkGray;
    bool m_rounded = true;
    bool m_matchDisplay = false;
    bool m_matched = false;
};
