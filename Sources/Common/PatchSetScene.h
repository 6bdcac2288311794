#pragma once

#include <QGraphicsItem>
#include <QGraphicsScene>

class PatchSetModel;

// Shows one patch category of the printer patch-set model as swatches
// stacked in short columns.
class PatchSetScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit PatchSetScene(QObject* parent);
    ~PatchSetScene() override;

    // Columns of rowsPerColumn swatches, 3000 units each, left to right; an
    // empty category leaves the scene as it is.
    void drawPatchesByColumn(const QString& category, int rowsPerColumn);

    PatchSetModel* model = nullptr;
    QWidget* owner = nullptr;
};

// A rectangular swatch with a one-line label (the OBC chart's lettered greys).
class PatchWithLabel : public QGraphicsItem
{
public:
    PatchWithLabel(int width, int height, const QColor& colour, const QString& label, int index);
    ~PatchWithLabel() override;

    QString label() const { return m_label; }
    int index() const { return m_index; }
    QColor colour() const { return m_colour; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Whether the label is painted; the item keeps its label either way.
    bool showLabel = true;

private:
    int m_width;
    int m_height;
    QColor m_colour;
    QString m_label;
    int m_index;
};
