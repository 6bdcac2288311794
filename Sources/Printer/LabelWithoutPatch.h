#pragma once

#include <QGraphicsItem>
#include <QString>

// A text cell without a colour patch on a chart picture, such as a row
// letter beside the patches; underlined unless its text holds a capital S.
class LabelWithoutPatch : public QGraphicsItem
{
public:
    LabelWithoutPatch(int width, int height, const QString& text, int column);
    ~LabelWithoutPatch() override;

    QString text() const { return m_text; }
    int column() const { return m_column; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    int m_width;
    int m_height;
    QString m_text;
    int m_column;
};
