#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class ReflectionContainerWidget;

// The base of the instruments' calibration pictures: one picture of the
// instrument, scaled into the reflection container of the derived widget's
// form and refreshed by the measure page when the instrument comes online.
class DeviceBaseCalibration : public QWidget
{
public:
    explicit DeviceBaseCalibration(QWidget* parent);

    // Updates the picture, then lets the instrument framework's events run once.
    void refreshPicture();

    // The picture of the instrument's present state, scaled and shown.
    virtual void updatePicture() = 0;

    QLabel* label() const { return pictureLabel; }
    const QPixmap& shownPicture() const { return scaledPicture; }

    // A picture scaled into the container's content size, at least 350 x 200.
    static QPixmap scaledInto(const QPixmap& picture, ReflectionContainerWidget* container);

protected:
    QPixmap picture;
    QPixmap scaledPicture;
    QLabel* pictureLabel;
};
