/*
 * Shows an instrument's calibration picture centred in a label and scales pictures for derived
 * widgets, which draw the current state in updatePicture.
 */
#include "DeviceBaseCalibration.h"

#include "ReflectionContainerWidget.h"
#include "Utilities.h"

#include <QLabel>

DeviceBaseCalibration::DeviceBaseCalibration(QWidget* parent)
    : QWidget(parent)
    , pictureLabel(new QLabel(this))
{
    pictureLabel->setAlignment(Qt::AlignCenter);
}

void DeviceBaseCalibration::refreshPicture()
{
    updatePicture();
    Utilities::getInstance()->processDeviceEvents();
}

QPixmap DeviceBaseCalibration::scaledInto(const QPixmap& picture, ReflectionContainerWidget* container)
{
    QSize size = container->contentSize();
    // One short side replaces both: 600 x 150 becomes 350 x 200.
    if (size.width() < 350 || size.height() < 200)
        size = QSize(350, 200);
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
