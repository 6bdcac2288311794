#pragma once

#include "TestChartWrapper.h"

#include <QVector>

class TestChartPrint;

// The reference-chart proof's chart: the generator laid out for the maker's
// 24-patch reference chart (layout 14, Letter portrait, no margins), with a
// print object of its own and the size of its last preview.
class DuruvAzovovoChart : public TestChartWrapper
{
public:
    DuruvAzovovoChart();
    ~DuruvAzovovoChart();

    // A generator over the colours, laid out as the reference chart.
    bool createFromColors(QuvColorRef* colors, int count);
    bool configureReferenceLayout();
    // Page 1 at the size, remembered; without a generator the last picture.
    QPixmap previewImage(int width, int height);
    QPixmap previewImage();
    // The saved page image in the engine colour space given, portrait, on the
    // print object's current printer.
    virtual void printChart(const QString& imagePath, int engineColorSpace);
    // Gamut marks per patch (0 none, 1 light, 2 dark); empty clears them.
    void setGamutWarnings(const QVector<int>& marks);

    TestChartPrint* testChartPrint() const { return m_print; }

private:
    TestChartPrint* m_print;
    int m_previewWidth = 0;
    int m_previewHeight = 0;
};
