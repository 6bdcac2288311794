#pragma once

#include <QGraphicsView>

// The view of the scanned-image scene; its zoom follows a slider in steps of
// 1.05 from level -24 to 24.
class ScanTargetGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ScanTargetGraphicsView(QWidget* parent = nullptr);

    // Scales by the steps without changing the level; false at the limits.
    bool zoomBy(int steps);

    int zoomLevel = 0;

public slots:
    void onSliderValueChanged(int value);

signals:
    // The page is to set its starting view before the first step away from 0.
    void sgResizeImage();
};
