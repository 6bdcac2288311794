#pragma once

#include <lcms2.h>

// A printer profile of CMYK with 0 to 4 extra inks (ICC v4, Lab PCS), or
// null when LittleCMS cannot make it.
cmsHPROFILE makeBuiltinPrinterProfile(int extraInks);
