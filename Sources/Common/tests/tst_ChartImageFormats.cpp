/*
 * Pins down how a chart's image format is chosen: which filters a colour space offers, which
 * format a file name means, and which of the two decides on saving. Formats are numbers, 0 for
 * TIFF, 1 for PDF and 2 for EPS, and tables of rows feed the checks. The functions under test are
 * free functions, so no state passes between the tests and their order does not matter.
 */
#include <ChartImageFormats.h>
#include <TestEnvironment.h>

#include <QtTest>

// The save-as formats of printed charts, their filters and extensions.
class tst_ChartImageFormats : public QObject
{
    Q_OBJECT
private slots:
    void offersFiltersByColorSpace_data();
    void offersFiltersByColorSpace();
    void mapsFileNamesToFormats_data();
    void mapsFileNamesToFormats();
    void checksFormatNumbers_data();
    void checksFormatNumbers();
    void formatToWriteFollowsOfferedEndingOrFilter_data();
    void formatToWriteFollowsOfferedEndingOrFilter();
};

void tst_ChartImageFormats::offersFiltersByColorSpace_data()
{
    const QString tiff = QStringLiteral("TIFF Files (*.tif)");
    const QString pdf = QStringLiteral("Adobe PDF Files (*.pdf)");
    const QString eps = QStringLiteral("EPS Files (*.eps)");
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<QStringList>("filters");
    // Colour spaces 0 and 1 get all three formats. From 2 upwards only EPS is offered, and -1 is
    // handled like those rather than like 0.
    QTest::newRow("RGB") << 0 << QStringList{tiff, pdf, eps};
    QTest::newRow("CMYK") << 1 << QStringList{tiff, pdf, eps};
    QTest::newRow("CMYK+1") << 2 << QStringList{eps};
    QTest::newRow("CMYK+4") << 5 << QStringList{eps};
    QTest::newRow("none counts as large") << -1 << QStringList{eps};
}

void tst_ChartImageFormats::offersFiltersByColorSpace()
{
    QFETCH(int, colorSpace);
    QFETCH(QStringList, filters);
    QCOMPARE(chartImageSaveAsFilters(colorSpace), filters);
    // EPS stands last in both lists, so last() is the EPS filter in each row. This ties the enum
    // value to its place in the list of names.
    QCOMPARE(chartImageFilterNames().value(ChartImageEps), filters.last());
}

void tst_ChartImageFormats::mapsFileNamesToFormats_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("format");
    QTest::newRow("pdf") << "/tmp/chart.pdf" << 1;
    QTest::newRow("eps") << "/tmp/chart.eps" << 2;
    QTest::newRow("tif") << "/tmp/chart.tif" << 0;
    // The ending is compared with its case, so PDF in capitals is not recognised and falls back to
    // TIFF like an unknown or absent ending.
    QTest::newRow("capital suffix is TIFF") << "/tmp/chart.PDF" << 0;
    QTest::newRow("no suffix is TIFF") << "/tmp/chart" << 0;
    QTest::newRow("other suffix is TIFF") << "/tmp/chart.png" << 0;
}

void tst_ChartImageFormats::mapsFileNamesToFormats()
{
    QFETCH(QString, fileName);
    QFETCH(int, format);
    QCOMPARE(chartImageFormatOfFile(fileName), format);
    // One extension per format; a new format has to extend this list and the numbers checked in
    // this class.
    QCOMPARE(chartImageExtensions.size(), 3);
}

void tst_ChartImageFormats::checksFormatNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("format");
    // The rows test both edges of the range: 0 and 2 are returned unchanged, while 3 and -1 give
    // -1.
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("3") << 3 << -1;
    QTest::newRow("-1") << -1 << -1;
}

void tst_ChartImageFormats::checksFormatNumbers()
{
    QFETCH(int, number);
    QFETCH(int, format);
    QCOMPARE(toChartImageFormat(number), format);
}

void tst_ChartImageFormats::formatToWriteFollowsOfferedEndingOrFilter_data()
{
    const QString tiff = QStringLiteral("TIFF Files (*.tif)");
    const QString pdf = QStringLiteral("Adobe PDF Files (*.pdf)");
    const QString eps = QStringLiteral("EPS Files (*.eps)");
    const QString all = QStringList{tiff, pdf, eps}.join('\n');
    const QString tiffEps = QStringList{tiff, eps}.join('\n');
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<int>("format");
    // An ending wins if its format is among the offered filters, even against the filter chosen in
    // the dialog. Case is ignored here, unlike in chartImageFormatOfFile, so c.PDF gives 1.
    QTest::newRow("offered ending over the filter") << "/tmp/c.pdf" << tiff << all << 1;
    QTest::newRow("offered ending in capitals") << "/tmp/c.PDF" << eps << all << 1;
    QTest::newRow("unknown ending takes the filter") << "/tmp/c.v2" << eps << all << 2;
    QTest::newRow("no ending takes the filter") << "/tmp/c" << pdf << all << 1;
    // The filters offer only TIFF and EPS, so the ending pdf does not count and the chosen filter
    // gives 0. In the next row tif is not offered either, and the result is 2.
    QTest::newRow("ending not offered takes the filter") << "/tmp/c.pdf" << tiff << tiffEps << 0;
    QTest::newRow("EPS alone") << "/tmp/c.tif" << eps << eps << 2;
    // Neither the ending v2 nor the chosen filter names a format, so the result is TIFF.
    QTest::newRow("no filter names a format") << "/tmp/c.v2" << "All files (*)" << tiffEps << 0;
}

void tst_ChartImageFormats::formatToWriteFollowsOfferedEndingOrFilter()
{
    QFETCH(QString, fileName);
    QFETCH(QString, chosen);
    QFETCH(QString, filters);
    QFETCH(int, format);
    QCOMPARE(chartImageFormatToWrite(fileName, chosen, filters), format);
}

PALIMOR_TEST_GUILESS_MAIN(tst_ChartImageFormats)
#include "tst_ChartImageFormats.moc"
