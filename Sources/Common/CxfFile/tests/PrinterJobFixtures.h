#pragma once

#include "LightingInfo.h"
#include "PrinterParamsSteps.h"
#include "ProfileSettingsInfo.h"

#include <QStringList>

namespace CxfTest {

// Parameter steps that set up a CMYK build with the job embedded straight
// through the engine, noting each call in calls.
inline PrinterParamsSteps cmykBuildSteps(QStringList& calls)
{
    PrinterParamsSteps steps;
    steps.fromSettings = [&calls](QuvProfilePrinterParamsRef params, ProfileSettingsInfo&) {
        calls << QStringLiteral("settings");
        KZRStatus status = KZR_SUCCESS;
        QuvProfilePrinterParamsSetColorSpace(params, kQuvColorSpace_CMYK, &status);
        QuvInkLimitRef limit = QuvInkLimitCreate(kQuvColorSpace_CMYK, 300, &status);
        QuvProfilePrinterParamsSetInkLimit(params, limit, &status);
        QuvInkLimitRelease(limit);
        QuvProfilePrinterParamsSetTableSizeAToBWithEnum(params, 1, kQuvColorSpace_CMYK, &status);
        QuvProfilePrinterParamsSetTableSizeBToAWithEnum(params, 1, &status);
        QuvProfilePrinterParamsSetEnableCxfData(params, true, &status);
        return status == KZR_SUCCESS;
    };
    steps.viewIlluminant = [&calls](QuvProfilePrinterParamsRef, LightingInfo&) {
        calls << QStringLiteral("lighting");
        return true;
    };
    return steps;
}

}
