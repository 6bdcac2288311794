#pragma once

#include "PageImage.h"

#include <QList>
#include <QSizeF>
#include <QString>

class QIODevice;

// The PDF that carries image pages to a printer: one page of the paper's size
// per image, the image at its physical size (pixels over resolution) centred
// on the paper and never scaled; its samples pass through untouched as
// DeviceGray, DeviceRGB or DeviceCMYK, or as ICCBased with the profile the
// image is tagged with.
namespace PrintDocument {

bool write(QIODevice& device, const QList<PageImage>& pages, const QSizeF& paperPoints);
// Written whole (a temporary, then renamed); false with the reason.
bool write(const QString& path, const QList<PageImage>& pages, const QSizeF& paperPoints, QString* error);

}
