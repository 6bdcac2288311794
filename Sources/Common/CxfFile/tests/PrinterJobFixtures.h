#pragma once

#include "LightingInfo.h"
#include "PrinterParamsSteps.h"
#include "ProfileSettingsInfo.h"

#include <QStringList>

#include <algorithm>

namespace CxfTest {

// Parameter steps that set up a CMYK (or RGB) build with the job embedded
// straight through the engine, noting each call in calls.
inline PrinterParamsSteps cmykBuildSteps(QStringList& calls, QuvColorSpace space = kQuvColorSpace_CMYK)
{
    PrinterParamsSteps steps;
    steps.fromSettings = [&calls, space](QuvProfilePrinterParamsRef params, ProfileSettingsInfo&) {
        calls << QStringLiteral("settings");
        KZRStatus status = KZR_SUCCESS;
        QuvProfilePrinterParamsSetColorSpace(params, space, &status);
        if (space == kQuvColorSpace_CMYK) {
            QuvInkLimitRef limit = QuvInkLimitCreate(kQuvColorSpace_CMYK, 300, &status);
            QuvProfilePrinterParamsSetInkLimit(params, limit, &status);
            QuvInkLimitRelease(limit);
        }
        QuvProfilePrinterParamsSetTableSizeAToBWithEnum(params, 1, space, &status);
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

// The log without the lines the records' unset values write (a default
// settings record's white point, the default extra inks), which every
// default printer parameters of a job make.
inline QStringList withoutRecordDefaults(QStringList lines)
{
    const QString unset = QStringLiteral("LabColorValue: bad coordinate value(s) = (-999, -999, -999).");
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const QString& line) { return line.endsWith(unset); }),
                lines.end());
    return lines;
}

}
