#pragma once

#include "Quartzel/QuartzelTypes.h"

#include <QStringList>
#include <QWidget>

// An area (holding the page's own children) that takes dropped files and
// dropped engine colours. The colours handed to colorsDropped stay the
// area's: a receiver copies what it keeps; they are released after the
// signal.
class DropAreaWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DropAreaWidget(QWidget* parent);

signals:
    void filesDropped(QStringList& paths);
    void colorsDropped(QuvColorVec_t& colors);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static bool canTake(const QMimeData* data);
    static QStringList localFiles(const QMimeData* data);
};
