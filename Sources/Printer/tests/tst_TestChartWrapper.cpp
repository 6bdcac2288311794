/*
 * Drives a TestChartWrapper with fixture charts and checks what comes back: patch counts, layout
 * numbers, page images and geometry. Effects that the return values do not show are read from
 * outside, from log text added since a snapshot, from the ink names in a saved TIFF and from a
 * JSON manifest looked up by the hash of the saved page. Order matters within a case: a generator
 * has to be built by createGenerator(), generateOBCChartImage() or pageImage() before geometry is
 * compared, and the log snapshot has to precede the call being judged.
 */
#include "ModalAnswer.h"
#include "LogText.h"
#include "MeasuredColorValue.h"
#include "OBCInfo.h"
#include "LinearizationFixture.h"
#include "CmykChartFixture.h"
#include "ObcChartFixture.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "ChartReaderChartInfo.h"
#include "CmykColorValue.h"
#include "Cxf3MeasurementFile.h"
#include "MeasurementModel.h"
#include "PatchVec.h"
#include "PlusNColor.h"
#include "PrintingOptionNames.h"
#include "StringsFactory.h"
#include "TestChartInfo.h"
#include "WorkspaceUtilities.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The wrapper with the preview it keeps in view.
struct PreviewWrapper : TestChartWrapper {
    using TestChartWrapper::pagePixmap;
};

// True when the patch was measured under the given condition and that measurement holds a spectral
// value of exactly 36 coordinates; a spectrum of another length counts as missing.
bool hasSpectrum(const Quvx::Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    // The order of the && terms matters: measured and value start as null and are dereferenced
    // only after the lookup that fills them has succeeded.
    return patch.measuredColor(condition, measured) && measured->color().colorValue(kQuvColorSpace_Spectral, value)
        && value->coordinates().size() == 36;
}

void fillCmyk(TestChartInfo& chart, int n)
{
    CmykChartFixture::fill(chart, n);
}

// Works as long as the log only grows after the snapshot: the length of the old text is cut off
// the front, so a case sees its own lines and not those of earlier cases.
QString addedLog(const QString& before)
{
    return PalimorTest::mainLogText().mid(before.size());
}

// The simulator's manifest of a saved page, from the state folder the test
// environment gives.
QJsonObject manifestOf(const QString& pageFile)
{
    // The home folder path is used only when XDG_STATE_HOME is not set at all; a variable that is
    // set but empty is taken as it is.
    const QString stateFolder = qEnvironmentVariable("XDG_STATE_HOME", QDir::homePath() + QStringLiteral("/.local/state"));
    QFile page(pageFile);
    // An unreadable page or manifest gives an empty object, whose "layout" then reads as 0. No row
    // expects layout 0, so a lost manifest fails the comparison instead of passing unnoticed.
    if (!page.open(QIODevice::ReadOnly))
        return QJsonObject();
    // The manifest is named by the SHA-256 of the page's bytes in hex, so it can be found only
    // while the file is exactly as it was saved.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(page.readAll(), QCryptographicHash::Sha256).toHex());
    QFile manifest(stateFolder + QStringLiteral("/quorvane-device/manifests/") + hash + QStringLiteral(".json"));
    if (!manifest.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(manifest.readAll()).object();
}

// Returns the ink names of a TIFF in sample order, or an empty list when the file does not open or
// has no ink names tag.
QStringList tiffInkNames(const QString& path)
{
    QStringList names;
    // The deleter closes the file on each return path and is not run for a null handle, so a
    // failed open needs no handling of its own.
    std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(TIFFOpen(QFile::encodeName(path).constData(), "r"), &TIFFClose);
    // libtiff keeps the ownership of this text. It is valid only while the handle is open, which
    // is why the names are copied into QStrings before the function returns.
    char* text = nullptr;
    uint16_t samples = 0;
    if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_INKNAMES, &text) || !text)
        return names;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    // The tag holds the names back to back, each ended by a null byte. After "Cyan" the pointer
    // moves 4 + 1 = 5 bytes and stands on the next name. The loop counts samples, so it relies on
    // the page having one name per sample.
    for (int i = 0; i < samples; ++i) {
        names << QString::fromUtf8(text);
        text += std::strlen(text) + 1;
    }
    return names;
}

// Reflectance of a CMYK print: each ink absorbs its part of the spectrum.
Quvx::PatchList_t marker()
{
    Quvx::PatchList_t patches;
    patches.append(ObcChartFixture::printedPatch(5, 0, true));
    return patches;
}

}

// Qt Test finds the cases by their slot names and runs a slot named like a case plus _data first
// to fill its rows. Renaming a case means renaming its _data slot too, and the column names and
// types must match the QFETCH lines.
class tst_TestChartWrapper : public QObject
{
    Q_OBJECT

private slots:
    void greyValuesFromAMeasuredChart()
    {
        TestChartInfo chart;
        ObcChartFixture::fill(chart);
        OBCInfo obc;
        obc.setGlossLevel(0);
        TestChartWrapper wrapper;
        const QString before = PalimorTest::mainLogText();
        QVERIFY(wrapper.generateOBCGrayValues(chart, obc));
        const QString added = PalimorTest::mainLogText().mid(before.size());
        // The two log lines show that the engine call was both entered and left; the failing cases
        // below look for the absence of the first one.
        QVERIFY(added.contains(QStringLiteral("Calling QuvOpticalBrightenerValuesCreate()")));
        QVERIFY(added.contains(QStringLiteral("Back from calling QuvOpticalBrightenerValuesCreate()")));
        // Four grey standards, one column of rows A to R each.
        QCOMPARE(obc.patches().size(), 72);
        // The rows A to R are 18, so four columns make the 72 above. Both an M0 and an M2 spectrum
        // are required on each grey, besides a CMYK target.
        for (const Quvx::Patch& grey : obc.patches()) {
            Quvx::ColorValue* target = nullptr;
            QVERIFY(grey.targetColor(kQuvColorSpace_CMYK, target));
            QVERIFY(hasSpectrum(grey, ILLUMINATION_M0));
            QVERIFY(hasSpectrum(grey, ILLUMINATION_M2));
        }
    }

    void failuresLeaveTheGreyPatches_data()
    {
        QTest::addColumn<bool>("withWhite");
        QTest::addColumn<bool>("withM2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        // The two failures are reported in different ways: a missing white patch gives a message
        // to the user, missing M2 spectra give a log line. An empty message column means that no
        // message may appear, while an empty log column means that the log text is not compared.
        QTest::newRow("no white patch") << false << true << TestChartWrapper::whitePatchMissingText() << QString();
        QTest::newRow("M0 only") << true << false << QString()
                                 << QStringLiteral("TestChartWrapper::generateOBCGrayValues(): Error extracting M2 spectrals.");
    }

    void failuresLeaveTheGreyPatches()
    {
        QFETCH(bool, withWhite);
        QFETCH(bool, withM2);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        TestChartInfo chart;
        ObcChartFixture::fill(chart, withWhite, withM2);
        OBCInfo obc;
        // One patch is put in beforehand so that the size check can tell a kept list (1) from an
        // emptied one (0) or a newly filled one.
        obc.setPatches(marker());
        TestChartWrapper wrapper;
        // Has to exist before the call, since the messages shown during the call are read from its
        // seen list afterwards.
        ModalAnswer answer;
        const QString before = PalimorTest::mainLogText();
        QVERIFY(!wrapper.generateOBCGrayValues(chart, obc));
        QCOMPARE(obc.patches().size(), 1);
        QCOMPARE(answer.seen, message.isEmpty() ? QStringList() : QStringList{message});
        const QString added = PalimorTest::mainLogText().mid(before.size());
        if (!logged.isEmpty())
            QVERIFY2(added.contains(logged), qPrintable(added));
        // Both failures must be noticed before the engine is called, not after.
        QVERIFY(!added.contains(QStringLiteral("Calling QuvOpticalBrightenerValuesCreate()")));
    }

    void aGlossLevelWithoutStandardsStillReachesTheEngine()
    {
        TestChartInfo chart;
        ObcChartFixture::fill(chart);
        OBCInfo obc;
        obc.setGlossLevel(-1);
        QVERIFY(obc.referenceGrayStandards().isEmpty());
        TestChartWrapper wrapper;
        const QString before = PalimorTest::mainLogText();
        const bool result = wrapper.generateOBCGrayValues(chart, obc);
        const QString added = PalimorTest::mainLogText().mid(before.size());
        QVERIFY(added.contains(QStringLiteral("Back from calling QuvOpticalBrightenerValuesCreate()")));
        // The result itself is left open; the case ties it to the log. It must be false exactly
        // when the text with the trailing full stop was logged, and that full stop is what sets
        // this search apart from the one above.
        QCOMPARE(result, !added.contains(QStringLiteral("calling QuvOpticalBrightenerValuesCreate().")));
    }
    void anEmptyGreyListGivesNoGreyChart()
    {
        OBCInfo obc;
        TestChartWrapper wrapper;
        const QString before = PalimorTest::mainLogText();
        QVERIFY(wrapper.generateOBCChartImage(obc, 200, 260).isNull());
        const QString added = addedLog(before);
        QVERIFY(added.indexOf(QStringLiteral("No grey patches available")) >= 0);
        // Comparing positions checks the order too: the cause must be logged before the failure
        // that follows from it. The check above rules out -1 for the cause, so a missing second
        // line fails here.
        QVERIFY(added.indexOf(QStringLiteral("Error initializing OBC chart")) > added.indexOf(QStringLiteral("No grey patches available")));
        // With no generator built, the layout setters must report failure.
        QVERIFY(!wrapper.setOBCLayout(0));
        QVERIFY(!wrapper.setOBCInstrumentLayout(1));
    }

    void greyChartLayoutFollowsTheGreyChartType_data()
    {
        QTest::addColumn<int>("grayChartType");
        QTest::addColumn<int>("layout");
        QTest::newRow("standard") << 0 << 11;
        QTest::newRow("second generation") << 1 << 12;
    }

    void greyChartLayoutFollowsTheGreyChartType()
    {
        QFETCH(int, grayChartType);
        QFETCH(int, layout);
        TestChartInfo chart;
        ObcChartFixture::fill(chart);
        OBCInfo obc;
        obc.setGlossLevel(0);
        obc.grayChartType = grayChartType;
        TestChartWrapper wrapper;
        // The greys have to be generated first, because generateOBCChartImage() builds its chart
        // from the patches stored in obc and fails on an empty list.
        QVERIFY(wrapper.generateOBCGrayValues(chart, obc));
        // The greys come standard by standard: one column for each of the four standards.
        const int greys = obc.patches().size();
        // The count must divide by four for the row check below to be exact: 72 greys, for
        // instance, give 72 / 4 = 18 rows in 4 columns.
        QVERIFY(greys > 0 && greys % 4 == 0 && greys <= 72);
        QCOMPARE(wrapper.generateOBCChartImage(obc, 216, 279).size(), QSize(216, 279));
        QCOMPARE(wrapper.numberOfRows(), greys / 4);
        QCOMPARE(wrapper.numberOfColumns(), 4);
        // The 216 by 279 above is the size of the returned image. The paper has its own width in
        // centimetres: 8.5 inches times 2.54 is 21.59.
        QCOMPARE(wrapper.absolutePaperWidth(), 21.59);
        QCOMPARE(wrapper.printMarginLeft(), 0.5);
        QTemporaryDir state;
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        const QString file = state.path() + QStringLiteral("/grey.tif");
        QCOMPARE(wrapper.saveTestChart(file, 0), 1);
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
        // The layout number is taken from the manifest of the saved page, so this checks what
        // reached the device side and not just what the wrapper was told.
        QCOMPARE(manifestOf(file).value(QStringLiteral("layout")).toInt(), layout);
    }

    void aChartWithoutPatchesBuildsNoGenerator()
    {
        TestChartInfo chart;
        TestChartWrapper wrapper;
        QCOMPARE(wrapper.createGenerator(chart), 0);
        QString before = PalimorTest::mainLogText();
        QCOMPARE(wrapper.numberOfRows(), -1);
        QCOMPARE(wrapper.headerEdgeAbsolute(), -1.0);
        QCOMPARE(wrapper.printMarginRight(), -1.0);
        // These three getters each log the missing generator as well as returning -1, hence three
        // lines for three calls.
        QCOMPARE(addedLog(before).count(QStringLiteral("Test chart not initialized: 47")), 3);
        before = PalimorTest::mainLogText();
        // The getters from here on return the same -1 but must stay silent; the snapshot is taken
        // anew so that the three lines above do not count.
        QCOMPARE(wrapper.numberOfPages(), -1);
        QCOMPARE(wrapper.stripCount(), -1);
        QCOMPARE(wrapper.minimumPatchWidth(), -1.0);
        QCOMPARE(wrapper.maximumPatchWidth(), -1.0);
        QCOMPARE(wrapper.minimumPatchHeight(), -1.0);
        QCOMPARE(wrapper.maximumPatchHeight(), -1.0);
        QCOMPARE(wrapper.minimumHeaderEdgeSize(), -1.0);
        QCOMPARE(addedLog(before), QString());
        // Saving without a generator reports 0 pages and must not leave a file behind.
        QCOMPARE(wrapper.saveTestChart(QStringLiteral("/tmp/never.tif"), 0), 0);
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/never.tif")));
    }

    void layoutFollowsDeviceModeAndLegacyChart_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<int>("layout");
        QTest::newRow("Vexa") << 0 << 2 << false << 3;
        QTest::newRow("Vexa 2") << 1 << 2 << false << 4;
        // Same device and mode as the row above: the legacy flag alone takes the layout back from
        // 4 to 3, the one that device 0 uses.
        QTest::newRow("Vexa 2 legacy chart") << 1 << 2 << true << 3;
        QTest::newRow("Gantrel") << 2 << 1 << false << 6;
        // For device 3 the measurement mode decides: mode 1 shares layout 6 with device 2, mode 2
        // gets layout 7.
        QTest::newRow("Gantrel 2 single scan") << 3 << 1 << false << 6;
        QTest::newRow("Gantrel 2 dual scan") << 3 << 2 << false << 7;
        QTest::newRow("Gantrel compatibility") << 4 << 1 << false << 2;
        QTest::newRow("Ostrel 2") << 7 << 2 << false << 9;
        QTest::newRow("Ostrel XL") << 6 << 2 << false << 10;
        QTest::newRow("StavroMeter") << 10 << 1 << false << 13;
    }

    void layoutFollowsDeviceModeAndLegacyChart()
    {
        QFETCH(int, device);
        QFETCH(int, mode);
        QFETCH(bool, legacy);
        QFETCH(int, layout);
        QTemporaryDir state;
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        TestChartInfo chart;
        fillCmyk(chart, 12);
        chart.setPaperFormat(12); // A6: small pages are quick to write
        chart.setMeasurementDevice(device);
        chart.measurementMode = mode;
        chart.useLegacyTestChart = legacy;
        TestChartWrapper wrapper;
        // createGenerator() returns the number of patches it took over, here all 12, and must run
        // after the device, mode and legacy flag are set, since the saved page is made from that
        // generator.
        QCOMPARE(wrapper.createGenerator(chart), 12);
        const QString file = state.path() + QStringLiteral("/page.tif");
        QCOMPARE(wrapper.saveTestChart(file, 0), 1);
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
        QCOMPARE(manifestOf(file).value(QStringLiteral("layout")).toInt(), layout);
    }

    void paperGoesOutInEngineUnits()
    {
        TestChartInfo chart;
        fillCmyk(chart, 10);
        chart.setStandardPaperSize(true);
        chart.setPaperFormat(16);
        chart.setPaperOrientation(0);
        TestChartWrapper wrapper;
        wrapper.createGenerator(chart);
        QCOMPARE(wrapper.absolutePaperWidth(), 21.59);
        QCOMPARE(wrapper.dimensionUnit(), 0);
        // With the flag off, the page size in centimetres counts instead of the paper format. The
        // generator has to be built again, because the wrapper answers from the one built last.
        chart.setStandardPaperSize(false);
        chart.setPageWidthCm(21.0);
        chart.setPageHeightCm(29.7);
        wrapper.createGenerator(chart);
        QCOMPARE(wrapper.absolutePaperWidth(), 21.0);
        QCOMPARE(wrapper.absolutePaperHeight(), 29.7);
        QCOMPARE(wrapper.printMarginTop(), 0.5);
    }

    void extraInksGoOutOnlyForExtraInkCharts_data()
    {
        QTest::addColumn<int>("chartType");
        QTest::addColumn<QStringList>("inks");
        QTest::newRow("CMYK + 3") << 17 << QStringList{QStringLiteral("Orange"), QStringLiteral("Green"), QStringLiteral("Violet")};
        // The same three named colours are set on the chart as in the row above, yet this type
        // must write numbered names, continuing after the four process inks.
        QTest::newRow("Linear CMYK + 3") << 23 << QStringList{QStringLiteral("Ink5"), QStringLiteral("Ink6"), QStringLiteral("Ink7")};
    }

    void extraInksGoOutOnlyForExtraInkCharts()
    {
        QFETCH(int, chartType);
        QFETCH(QStringList, inks);
        TestChartInfo chart;
        chart.colorSpace = 4;
        chart.setTestChartType(17);
        chart.setInkLimit(500);
        const QStringList names{QStringLiteral("Orange"), QStringLiteral("Green"), QStringLiteral("Violet")};
        // Slots count from 1 and the list from 0, hence slot - 1.
        for (int slot = 1; slot <= 3; ++slot)
            chart.setPlusNColor(slot, PlusNColor(slot, names[slot - 1], 60, 20 * slot, 30));
        TestChartWrapper wrapper;
        QCOMPARE(wrapper.generatePatchSet(17, 50, 120, chart), 120);
        // The patches are always generated as type 17 and the row's type is set only afterwards.
        // Both rows thus save the same 120 patches, and a difference in the ink names comes from
        // the chart type alone.
        chart.setTestChartType(chartType);
        chart.setPaperFormat(12);
        QCOMPARE(wrapper.createGenerator(chart), 120);
        QTemporaryDir folder;
        const QString file = folder.path() + QStringLiteral("/inks.tif");
        QVERIFY(wrapper.saveTestChart(file, 0) >= 1);
        QStringList expected{QStringLiteral("Cyan"), QStringLiteral("Magenta"), QStringLiteral("Yellow"), QStringLiteral("Black")};
        // A chart of several pages is saved as one file per page with the page and the page count
        // in the name. For two pages inks.tif becomes inks_1_2.tif, while a single page keeps the
        // plain name.
        QCOMPARE(tiffInkNames(file.left(file.size() - 4) + (wrapper.numberOfPages() > 1 ? QStringLiteral("_1_%1.tif").arg(wrapper.numberOfPages()) : QStringLiteral(".tif"))),
                 expected + inks);
    }

    void pageImageWritesTheLayoutBackOnlyWithABitmap()
    {
        TestChartInfo chart;
        fillCmyk(chart, 300);
        // The last check needs pagePixmap(), which PreviewWrapper makes public.
        PreviewWrapper wrapper;
        // No real layout has -7 rows, so the value shows whether the chart was written to.
        chart.setNumberOfRows(-7);
        const QString before = PalimorTest::mainLogText();
        // Pages count from 1, so page 0 makes the rendering fail. The chart must then keep its old
        // layout, although a generator could be built from it.
        QVERIFY(wrapper.pageImage(chart, 0, 200, 260).isNull());
        QVERIFY(addedLog(before).contains(QStringLiteral("Error creating image from test chart: 27")));
        QCOMPARE(chart.numberOfRows(), -7);
        const QPixmap page = wrapper.pageImage(chart, 1, 200, 260);
        QCOMPARE(page.size(), QSize(200, 260));
        QCOMPARE(chart.numberOfRows(), wrapper.numberOfRows());
        QCOMPARE(chart.numberOfColumns(), wrapper.numberOfColumns());
        QCOMPARE(chart.numberOfPages(), wrapper.numberOfPages());
        // The chart holds the patch width as ten times the wrapper's figure, so 0.8 there is 8
        // here. The small tolerance allows for rounding in the multiplication.
        QVERIFY(std::abs(chart.patchWidthValue() - 10 * wrapper.patchWidthAbsolute()) < 1e-9);
        QVERIFY(std::abs(chart.pageHeightCm() - wrapper.absolutePaperHeight()) < 1e-9);
        QCOMPARE(wrapper.renderFirstPage(100, 130).size(), QSize(100, 130));
        // A failed render keeps the preview the wrapper holds.
        QVERIFY(wrapper.renderFirstPage(-1, 0).isNull());
        QCOMPARE(wrapper.pagePixmap().size(), QSize(100, 130));
    }

    void chartReaderGeometryComesFromTheGenerator()
    {
        TestChartInfo chart;
        fillCmyk(chart, 80);
        chart.setMeasurementDevice(7);
        TestChartWrapper wrapper;
        wrapper.createGenerator(chart);
        ChartReaderChartInfo info;
        QVERIFY(wrapper.chartReaderChartInfo(info));
        QCOMPARE(info.numberOfRows, wrapper.numberOfRows());
        QCOMPARE(info.numberOfColumns, wrapper.numberOfColumns());
        // The sizes build on each other. With 10 columns of patches 8 wide, the bar is 80, the
        // chart 80 + 28 = 108 and the distance between the markers 80 + 14 = 94.
        QCOMPARE(info.barSizeX, info.numberOfColumns * info.patchSizeX);
        QCOMPARE(info.chartSizeX, info.barSizeX + 28);
        QCOMPARE(info.markersDistance, info.barSizeX + 14);
        // Runs to the middle of the first patch row, hence half a patch height: patches 8 high
        // give 4 + 9 = 13.
        QCOMPARE(info.distBarToFirstLine, 0.5f * info.patchSizeY + 9);
        QCOMPARE(info.distancePaperEdgeToBar, 35.0f);
        QCOMPARE(info.barSizeY, 6.0f);
        QCOMPARE(info.markerPatchDistance, 10.5f);
        // The wrapper is reused with a device that has no such geometry. The call must fail and
        // log it, even though the previous generator could answer.
        chart.setMeasurementDevice(1);
        wrapper.createGenerator(chart);
        const QString before = PalimorTest::mainLogText();
        // A fresh record, because info is already filled and could not show that a failed call
        // writes nothing.
        ChartReaderChartInfo untouched;
        QVERIFY(!wrapper.chartReaderChartInfo(untouched));
        QVERIFY(addedLog(before).contains(QStringLiteral("Unable to get ostrel test chart info : 27")));
        QCOMPARE(untouched.markersDistance, 0.0f);
    }

    void linearChartsIgnoreTheOtherArguments()
    {
        TestChartInfo chart;
        chart.colorSpace = 1;
        chart.setTestChartType(20);
        chart.setNumberOfLinearSteps(28);
        TestChartWrapper wrapper;
        // Type 5, 90 and 1000 must have no effect: type 20 and the 28 steps stored in the chart
        // decide. Each of the four inks adds 28 - 1 = 27 patches and one more is counted once,
        // which makes 109.
        QCOMPARE(wrapper.generatePatchSet(5, 90, 1000, chart), 4 * 27 + 1);
        QCOMPARE(chart.patchCount(), 109);
    }

    void linearizedRoad_data()
    {
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<int>("chartType");
        QTest::addColumn<QString>("measurements");
        QTest::addColumn<int>("perChannel");
        QTest::addColumn<bool>("withSteps");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("linearized");
        QTest::addColumn<QString>("logged");
        QTest::newRow("None") << 1 << 14 << StringsFactory::getInstance()->none << 7 << true << 400 << false << QString();
        QTest::newRow("empty") << 1 << 14 << QString() << 7 << true << 400 << false << QString();
        // No file of this name is written. The row still expects 400 patches and an empty log, so
        // for this colour space the measurements must not be missed.
        QTest::newRow("RGB with a file") << 0 << 13 << QStringLiteral("missing") << 7 << true << 400 << false << QString();
        // This row and the next mark the limit. One measurement fewer in the last channel, 6
        // instead of 7, brings 29 down to 28, and the patches then come out as if no measurements
        // had been given, without a log line.
        QTest::newRow("28 measurements") << 1 << 14 << QStringLiteral("lin28") << 6 << true << 400 << false << QString();
        QTest::newRow("29 measurements") << 1 << 14 << QStringLiteral("lin29") << 7 << true << 400 << true << QString();
        // The last two rows fail with 0 patches but differ in the log: a fixed chart type is
        // logged as an error, a file without the steps attribute fails silently.
        QTest::newRow("fixed type") << 1 << 5 << QStringLiteral("lin29") << 7 << true << 0 << false
                                    << QStringLiteral("Error generating target patches: 0");
        QTest::newRow("no steps attribute") << 1 << 14 << QStringLiteral("nosteps") << 7 << false << 0 << false << QString();
    }

    void linearizedRoad()
    {
        QFETCH(int, colorSpace);
        QFETCH(int, chartType);
        QFETCH(QString, measurements);
        QFETCH(int, perChannel);
        QFETCH(bool, withSteps);
        QFETCH(int, result);
        QFETCH(bool, linearized);
        QFETCH(QString, logged);
        if (measurements.startsWith(QLatin1String("lin")) || measurements == QLatin1String("nosteps"))
            QVERIFY(LinearizationFixture::writeLinearizationResults(measurements, {7, 7, 7, perChannel}, withSteps));
        // The reference: the same type and colour space without measurements. Whatever differs
        // from its targets later is due to the linearization.
        TestChartInfo plain;
        plain.colorSpace = colorSpace;
        plain.setTestChartType(chartType);
        TestChartWrapper wrapper;
        wrapper.generatePatchSet(chartType, 50, 400, plain);

        TestChartInfo chart;
        // Starts with three patches so that a failed generation can be recognised by their still
        // being there.
        fillCmyk(chart, 3);
        chart.colorSpace = colorSpace;
        chart.setTestChartType(chartType);
        chart.setLinearMeasurements(measurements);
        // Taken after the reference set is generated, so that only the second call is judged by
        // its log.
        const QString before = PalimorTest::mainLogText();
        QCOMPARE(wrapper.generatePatchSet(chartType, 50, 400, chart), result);
        const QString added = addedLog(before);
        if (logged.isEmpty())
            QCOMPARE(added, QString());
        else
            QVERIFY2(added.contains(logged), qPrintable(added));
        if (result == 0) {
            QCOMPARE(chart.patchCount(), 3); // the chart keeps its patches
            return;
        }
        Quvx::PatchVec made(chart.patchesRef());
        // Linearized means that the targets differ from the reference by more than the tolerance
        // of 0.01, hence the negation. Rows that skip the linearization must match it instead.
        QCOMPARE(!made.hasEqualTargets(plain.patchesRef(), engineColorSpaceFromPrinterType(colorSpace), 0.01), linearized);
    }
};

// The moc output is included below because a class with Q_OBJECT that is defined in a source file
// needs its meta-object code in the same translation unit.
PALIMOR_TEST_MAIN(tst_TestChartWrapper)
#include "tst_TestChartWrapper.moc"
