#pragma once

#include <QString>

class OBCInfo;
class TestChartInfo;

// The program's gateway to the colour engine's chart generator for printer
// test charts.
class TestChartWrapper
{
public:
    TestChartWrapper() = default;
    virtual ~TestChartWrapper() = default;

    // The OBC grey patches from the chart's measured patches (M0 and M2
    // spectra, the white patch) and the grey standards of the OBC chart's
    // gloss level; they replace the OBC chart's grey patches. Runs on a worker
    // thread: it touches no member. A missing white patch is told to the user
    // on the GUI thread; every other failure is logged and leaves the OBC
    // chart as it was.
    bool generateOBCGrayValues(const TestChartInfo& chart, OBCInfo& obc);

    static QString whitePatchMissingText();
};
