/*
 * Keeps the device number as a Qt property on the chart object, where a property that was never
 * set reads as -1.
 */
#include "TestChartSheet.h"

#include "TestChartInfo.h"

#include <QVariant>

namespace {
const char* const PrintedDeviceProperty = "printedSheetDevice";
}

int TestChartSheet::printedDevice(const TestChartInfo& chart)
{
    const QVariant device = chart.property(PrintedDeviceProperty);
    return device.isValid() ? device.toInt() : -1;
}

void TestChartSheet::setPrintedDevice(TestChartInfo& chart, int device)
{
    chart.setProperty(PrintedDeviceProperty, device);
}
