/*
 * Builds the name tables for the measuring devices by picking model numbers out of one full list.
 * The static tables are filled on their first call and keep the language of that moment, while the
 * one chosen by workflow type is built anew each time.
 */
#include "DeviceModelNames.h"

#include <QObject>

namespace {

MeasurementDeviceMap_t pick(const MeasurementDeviceMap_t& all, std::initializer_list<MeasurementDevice> codes)
{
    MeasurementDeviceMap_t result;
    // A code missing from the full list would still be inserted, with an empty name.
    for (MeasurementDevice code : codes)
        result.insert(code, all.value(code));
    return result;
}

// Every name; "Gantrel 2" is translated only in the hand-held table.
MeasurementDeviceMap_t allModels()
{
    return {{-1, QObject::tr("unknown")},
            {0, QStringLiteral("Vexa")},
            {1, QObject::tr("Vexa 2")},
            {2, QStringLiteral("Gantrel")},
            {3, QStringLiteral("Gantrel 2")},
            {4, QObject::tr("Gantrel (Compatibility Mode)")},
            {5, QStringLiteral("Ostrel")},
            {6, QStringLiteral("Ostrel XL")},
            {7, QStringLiteral("Ostrel 2")},
            {8, QStringLiteral("Ostrel 2 XL")},
            {9, QStringLiteral("Lumo")},
            {10, QStringLiteral("StavroMeter")}};
}

}

MeasurementDeviceMap_t deviceModelNames()
{
    static const MeasurementDeviceMap_t names = pick(allModels(), {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    return names;
}

MeasurementDeviceMap_t deviceModelNamesWithMeter()
{
    static const MeasurementDeviceMap_t names = pick(allModels(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 10});
    return names;
}

MeasurementDeviceMap_t handheldModelNames()
{
    // Not const, because one picked name is replaced afterwards; callers get a copy and can't
    // alter the table.
    static MeasurementDeviceMap_t names;
    if (names.isEmpty()) {
        names = pick(allModels(), {0, 1, 2, 3});
        names[3] = QObject::tr("Gantrel 2");
    }
    return names;
}

MeasurementDeviceMap_t chartReaderModelNames()
{
    static const MeasurementDeviceMap_t names = pick(allModels(), {5, 6, 7, 8});
    return names;
}

MeasurementDeviceMap_t deviceModelNamesForKind(eWorkflowType workflowType)
{
    if (workflowType == eWorkflowType::PrinterProfileOBC)
        return pick(allModels(), {1, 3, 5, 6, 7, 8});
    if (workflowType == eWorkflowType::MeasureChart)
        return pick(allModels(), {0, 1, 2, 3});
    return pick(allModels(), {0, 1, 2, 3, 4, 5, 6, 7, 8});
}

QMap<int32_t, QString> scanModeNames()
{
    static const QMap<int32_t, QString> names = {{1, QObject::tr("Single Scan")},
                                                 {2, QObject::tr("Dual Scan")},
                                                 {3, QObject::tr("Single Spot")},
                                                 {4, QObject::tr("Dual Spot")}};
    return names;
}

MeasurementDevice chartReaderModel(bool secondGeneration, bool xl)
{
    // Second generation without XL gives 7, first generation with XL gives 6.
    return secondGeneration ? (xl ? 8 : 7) : (xl ? 6 : 5);
}

int chartDeviceCode(MeasurementDevice device)
{
    // Indexed by model number. Both chart reader generations share codes: 5 and 7 give 9, 6 and 8
    // give 10. Model 9 has none, and the range check turns the unknown model -1 into -1 as well.
    static const int codes[] = {3, 4, 6, 7, 2, 9, 10, 9, 10, -1, 13};
    return device >= 0 && device <= 10 ? codes[device] : -1;
}
