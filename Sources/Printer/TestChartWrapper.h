#pragma once

#include "Patch.h"

#include <Quartzel.h>

#include <QPixmap>
#include <QString>
#include <QVector>

class OBCInfo;
class TestChartInfo;
struct ChartReaderChartInfo;

// The program's gateway to the colour engine's chart generator for printer
// test charts: builds and configures the generator from a chart record,
// answers the layout queries for the chart built last, renders pages for the
// preview, saves page files, generates the chart's patches and the OBC grey
// chart. Failures are logged to the main log and reported as 0, false, -1,
// -1.0 or a null pixmap.
class TestChartWrapper
{
public:
    TestChartWrapper();
    virtual ~TestChartWrapper();
    TestChartWrapper(const TestChartWrapper&) = delete;
    TestChartWrapper& operator=(const TestChartWrapper&) = delete;

    // Building, configuring, rendering and saving.
    int createGenerator(TestChartInfo& chart);
    bool configureGenerator(TestChartInfo& chart);
    QPixmap pageImage(TestChartInfo& chart, int page, int width, int height);
    QPixmap renderFirstPage(int width, int height);
    bool setInstrumentLayoutType(bool legacy);
    bool chartReaderChartInfo(ChartReaderChartInfo& info);
    virtual int saveTestChart(const QString& path, int format);

    // Layout queries of the chart built last.
    int numberOfPages();
    int numberOfRows();
    int numberOfColumns();
    int maximumNumberOfRows();
    int stripCount();
    int paperOrientation();
    int dimensionUnit();
    int headerEdgePercent();
    double headerEdgeAbsolute();
    double minimumHeaderEdgeSize();
    double maximumHeaderEdgeSize();
    double patchWidthPercent();
    double patchHeightPercent();
    double patchWidthAbsolute();
    double patchHeightAbsolute();
    double minimumPatchWidth();
    double maximumPatchWidth();
    double minimumPatchHeight();
    double maximumPatchHeight();
    double absolutePaperWidth();
    double absolutePaperHeight();
    double printablePaperWidth();
    double printablePaperHeight();
    double printMarginTop();
    double printMarginBottom();
    double printMarginLeft();
    double printMarginRight();

    // Patch generation.
    int generatePatchSet(int chartType, int darkLightRatio, int patchCount, TestChartInfo& chart);
    int getLinearizationPatchSet(int stepsPerChannel, TestChartInfo& chart);
    static QuvColorRef* createExtraInkChart(int engineChartType, QuvInkLimitRef inkLimit, int darkLightRatio,
                                            int patchCount, int& count, QuvColorRef* targets, QuvColorRef* measured,
                                            int measuredCount, TestChartInfo& chart);
    static bool measuredEngineColors(const Quvx::PatchList_t& patches, int condition,
                                     const QVector<QuvColorSpace>& colorSpaces, QVector<_QuvColor*>& out);

    // The OBC grey patches from the chart's measured patches (M0 and M2
    // spectra, the white patch) and the grey standards of the OBC chart's
    // gloss level; they replace the OBC chart's grey patches. Runs on a worker
    // thread: it touches no member. A missing white patch is told to the user
    // on the GUI thread; every other failure is logged and leaves the OBC
    // chart as it was.
    bool generateOBCGrayValues(const TestChartInfo& chart, OBCInfo& obc);
    QPixmap generateOBCChartImage(OBCInfo& obc, int width, int height);
    bool initOBCChart(OBCInfo& obc);
    bool setOBCLayout(int grayChartType);
    bool setOBCInstrumentLayout(int grayChartType);

    static QString whitePatchMissingText();
    // The engine's instrument layout of a measuring device; -1 for none.
    static int instrumentLayoutForDevice(int device);

protected:
    QuvTestChartGeneratorRef generator() const { return m_generator; }
    void releaseGenerator();
    void releasePageBitmap();

private:
    template <typename Result, typename Call>
    Result ask(Call call, bool loggedWhenMissing, const char* failure, Result failed);
    void printMargins(double& top, double& bottom, double& left, double& right, bool& ok);
    double printMargin(int which);
    QPixmap renderPage(int page, int width, int height);

    QuvTestChartGeneratorRef m_generator = nullptr;
    QuvBitmapRef m_pageBitmap = nullptr;
    QPixmap m_pagePixmap;
    QuvUniStringRef m_infoFormat = nullptr;
};
