#pragma once

#include "Quartzel/QuartzelTypes.h"

#include <QString>

class QMimeData;

// Engine colours carried by drag and drop between applications: the engine's
// colour-array bytes under the MIME type "com.quorvane.quartzel.quvcolor.array".
namespace ColorDragData {

QString mimeType();
bool hasColors(const QMimeData& data);
// Puts the colours into the drag data; false when there are none or the
// engine cannot encode them.
bool setColors(QMimeData& data, const QuvColorVec_t& colors);
// New engine colours read from the drag data, which the caller releases
// (releaseColors); empty when the data holds none or is unreadable.
QuvColorVec_t colors(const QMimeData& data);
void releaseColors(QuvColorVec_t& colors);

}
