#ifndef QUARTZEL_H
#define QUARTZEL_H

/* The Quartzel colour engine: a plain C interface (names beginning with Quv)
   over colours, colorimetry, ICC profiles and transforms, display and printer
   profiling, charts and CxF3 documents. See QuartzelTypes.h for the
   conventions every function follows. */

#include "Quartzel/QuartzelTypes.h"
#include "Quartzel/QuartzelStrings.h"
#include "Quartzel/QuartzelColors.h"
#include "Quartzel/QuartzelColorimetry.h"
#include "Quartzel/QuartzelProfiles.h"
#include "Quartzel/QuartzelDisplays.h"
#include "Quartzel/QuartzelPrinterProfiles.h"
#include "Quartzel/QuartzelCharts.h"
#include "Quartzel/QuartzelCxf3.h"

#endif
