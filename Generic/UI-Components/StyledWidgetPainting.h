#pragma once

class QPainter;
class QWidget;

// Paints the widget's style-sheet background, which plain QWidget
// subclasses do not do by themselves.
void paintStyledBackground(QWidget* widget);
void paintStyledBackground(QWidget* widget, QPainter& painter);
