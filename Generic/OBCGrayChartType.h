#pragma once

#include <QMetaType>

// The grey chart of optical-brightener compensation: the standard chart, or
// the one for the second-generation hand-held and table instruments.
enum OBCGrayChartType : int { OBCGrayChartStandard = 0, OBCGrayChartSecondGeneration = 1 };

Q_DECLARE_METATYPE(OBCGrayChartType)
