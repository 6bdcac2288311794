#pragma once

#include "ChartImage.h"

#include <QString>

namespace quvsim {

// The text of the Code 128 symbol printed on a chart page, read from the
// page's pixels the way the chart reader's camera sees them; empty when the
// page shows none.
QString decodePageBarcode(const ChartPage& page, ChartColorModel model);

}
