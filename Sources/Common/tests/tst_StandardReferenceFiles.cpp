/*
 * Verifies the characterisation data of the printing standards and the reference files made from
 * them. Small tables with known answers test the lookup itself, then the built-in data are checked
 * by single colours, against the control wedges, and once more after a round trip through the
 * installed files. The helpers reduce a patch to its L*a*b* coordinates and compare them within a
 * tolerance. The setup slot chooses the staged folder, the workflow type and the resources that
 * the later slots rely on.
 */
#include "AppLayout.h"
#include "CmykColorValue.h"
#include "Cxf3MeasurementFile.h"
#include "CxfMessages.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "PrinterQAInfo.h"
#include "PrintingNames.h"
#include "ReferenceQASettingsModel.h"
#include "StandardReferenceFiles.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>
#include <memory>

using StandardReferenceFiles::Characterization;

namespace {

// A characterisation file of the rows (C, M, Y, K, L*, a*, b*).
QString writeData(const QTemporaryDir& dir, const QString& name, const QVector<QVector<double>>& rows)
{
    // Eight fields are declared, the sample number and seven values, so each row passed in must
    // hold exactly seven. NUMBER_OF_SETS takes the row count, repeated colours included.
    QString text = QStringLiteral("CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                                  "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                                  "NUMBER_OF_SETS %1\nBEGIN_DATA\n")
                       .arg(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        text += QString::number(i + 1);
        for (double v : rows.at(i))
            text += QLatin1Char(' ') + QString::number(v, 'g', 10);
        text += QLatin1Char('\n');
    }
    text += QStringLiteral("END_DATA\n");
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(text.toLatin1());
    // Leaving the function destroys the QFile, which flushes and closes it; the caller therefore
    // gets the path of a complete file.
    return file.fileName();
}

// L*a*b* falling off evenly with each ink.
QVector<double> plane(const QVector<double>& cmyk)
{
    // Solid cyan {100, 0, 0, 0} gives L* 90 - 30 = 60, a* -30 and b* -20. As each coordinate is
    // linear in the inks, a linear fit has to return the same values between the grid points.
    const double c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    return {90 - 0.3 * c - 0.2 * m - 0.1 * y - 0.5 * k, 0.4 * m - 0.3 * c, 0.5 * y - 0.2 * c};
}

// Reads the M0 measurement as L*a*b*, or gives an empty vector when a step fails. The conditions
// run from left to right, so each pointer is checked before it is used. An empty result differs in
// size from a real colour, and near() then reports a mismatch.
QVector<double> measuredLab(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(ILLUMINATION_M0, measured) || !measured
        || !measured->color().colorValue(kQuvColorSpace_Lab, value) || !value)
        return {};
    return value->coordinates();
}

// The tolerance applies to each coordinate by itself, not to a colour distance, and a difference
// of exactly that amount still passes. Vectors of different length do not match.
bool near(const QVector<double>& a, const QVector<double>& b, double within)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > within)
            return false;
    }
    return true;
}

// Meant for failure messages: QString::number keeps six significant digits, so a mismatch beyond
// those does not show in the text.
QString text(const QVector<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(' '));
}

}

class tst_StandardReferenceFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Makes the application folder the staged one instead of that of the test binary; it has
        // to be set before the paths are used.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        // Registers the ":/text" entries explicitly, which Qt requires when resources are linked
        // in from a static library.
        Q_INIT_RESOURCE(palimor);
        // Replaces the handler with one that drops each message, so none can interrupt the run.
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
    }

    // The standards' own colours are their own aims.
    void dataColoursKeepTheirValues_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QVector<double>>("cmyk");
        QTest::addColumn<QVector<double>>("lab");
        const QString fogra = QStringLiteral(":/text/characterization_fogra39l.txt");
        const QString gracol = QStringLiteral(":/text/characterization_gracol2006_coated1.txt");
        // Paper rows carry no ink and the solid rows one ink at 100. "GRACoL 50 40 40" is the only
        // mixed colour here.
        QTest::newRow("FOGRA39L paper") << fogra << QVector<double>{0, 0, 0, 0} << QVector<double>{95, 0, -2};
        QTest::newRow("FOGRA39L cyan") << fogra << QVector<double>{100, 0, 0, 0} << QVector<double>{55, -37, -50};
        QTest::newRow("FOGRA39L magenta") << fogra << QVector<double>{0, 100, 0, 0} << QVector<double>{48, 74, -3};
        QTest::newRow("FOGRA39L yellow") << fogra << QVector<double>{0, 0, 100, 0} << QVector<double>{89, -5, 93};
        QTest::newRow("FOGRA39L black") << fogra << QVector<double>{0, 0, 0, 100} << QVector<double>{16, 0, 0};
        QTest::newRow("GRACoL paper") << gracol << QVector<double>{0, 0, 0, 0} << QVector<double>{95, -0.02, -1.96};
        QTest::newRow("GRACoL 50 40 40") << gracol << QVector<double>{50, 40, 40, 0}
                                         << QVector<double>{57.54, -0.12, -1.44};
        const QString fogra40 = QStringLiteral(":/text/characterization_fogra40l.txt");
        const QString swop3 = QStringLiteral(":/text/characterization_swop2006_coated3.txt");
        const QString swop5 = QStringLiteral(":/text/characterization_swop2006_coated5.txt");
        QTest::newRow("FOGRA40L paper") << fogra40 << QVector<double>{0, 0, 0, 0}
                                        << QVector<double>{89.15, -0.02, 4.63};
        QTest::newRow("FOGRA40L cyan") << fogra40 << QVector<double>{100, 0, 0, 0}
                                       << QVector<double>{54.96, -35.58, -38.27};
        QTest::newRow("SWOP 3 paper") << swop3 << QVector<double>{0, 0, 0, 0} << QVector<double>{92.5, 0, 0};
        QTest::newRow("SWOP 3 cyan") << swop3 << QVector<double>{100, 0, 0, 0}
                                     << QVector<double>{56.99, -37.23, -44.95};
        QTest::newRow("SWOP 5 paper") << swop5 << QVector<double>{0, 0, 0, 0} << QVector<double>{90.06, -0.01, 4.14};
        QTest::newRow("SWOP 5 cyan") << swop5 << QVector<double>{100, 0, 0, 0}
                                     << QVector<double>{56.56, -37.98, -40.93};
    }

    void dataColoursKeepTheirValues()
    {
        QFETCH(QString, resource);
        QFETCH(QVector<double>, cmyk);
        QFETCH(QVector<double>, lab);
        const Characterization data(resource);
        // Repeated colours count once, so this is the number of different ink combinations. All
        // five data sets must agree on it.
        QCOMPARE(data.size(), 1588);
        // The tolerance of 1e-9 demands the stored value itself; a fit through neighbouring
        // colours would not come that close.
        QVERIFY2(near(data.lab(cmyk), lab, 1e-9), qPrintable(text(data.lab(cmyk))));
    }

    // Between its colours the data gives a linear fit: on data that lie in
    // one plane, the plane itself; a colour held twice gives its mean.
    void fitAndRepeatedColours()
    {
        // Three steps for each of four inks give 3 * 3 * 3 * 3 = 81 rows. The + joins the four
        // inks and the three coordinates into the seven values that writeData expects.
        QVector<QVector<double>> rows;
        for (double c : {0, 50, 100})
            for (double m : {0, 50, 100})
                for (double y : {0, 50, 100})
                    for (double k : {0, 50, 100})
                        rows << (QVector<double>{c, m, y, k} + plane({c, m, y, k}));
        const Characterization flat(writeData(m_dir, QStringLiteral("plane.txt"), rows));
        QCOMPARE(flat.size(), 81);
        // None of these points lies on the 0/50/100 grid. {20, 35, 60, 10} must give L* 90 - 6 - 7
        // - 6 - 5 = 66, a* 8 and b* 26. The last point gives L* -8.5, so the result must not be
        // cut off at zero.
        for (const QVector<double>& cmyk : {QVector<double>{20, 35, 60, 10}, QVector<double>{3, 2, 2, 0},
                                            QVector<double>{90, 80, 80, 95}})
            QVERIFY2(near(flat.lab(cmyk), plane(cmyk), 1e-3), qPrintable(text(cmyk) + " -> " + text(flat.lab(cmyk))));

        // The first and third rows share the same inks and merge into their mean: L* (94 + 96) / 2
        // = 95, a* 0 and b* -2. Three rows thus leave two colours.
        const Characterization twice(writeData(m_dir, QStringLiteral("twice.txt"),
                                               {{0, 0, 0, 0, 94, 1, -3}, {100, 0, 0, 0, 55, -37, -50},
                                                {0, 0, 0, 0, 96, -1, -1}}));
        QCOMPARE(twice.size(), 2);
        QVERIFY(near(twice.lab({0, 0, 0, 0}), {95, 0, -2}, 1e-9));
        // A missing source gives an empty object, which callers can detect with isEmpty().
        QVERIFY(Characterization(QStringLiteral(":/text/no such data.txt")).isEmpty());
    }

    // Each standard holds every colour of every control wedge, so that any
    // wedge measured can be judged against it.
    void everyWedgeFindsItsColours()
    {
        // The model receives pointers to both objects, so they are declared before it and
        // destroyed after it.
        PrinterQAInfo qa;
        TestChartInfo shared;
        ReferenceQASettingsModel model(nullptr, &shared, &qa);
        const QVector<QVector<double>> colors =
            StandardReferenceFiles::distinctTargets(StandardReferenceFiles::builtInTargets(model));
        // There are more aims than the 1588 colours of a data set, so at least 63 of them must
        // come from the fit between the stored colours.
        QVERIFY(colors.size() > 1650);
        for (int standard = 0; standard < StandardReferenceFiles::StandardCount; ++standard) {
            // A new chart for each standard keeps patches of the previous one out of the count
            // below.
            TestChartInfo chart;
            QVERIFY(StandardReferenceFiles::makeChart(standard, colors, chart));
            QCOMPARE(chart.patchesRef().size(), colors.size());
            // measuredLab() asks for M0, so the chart has to be made for that condition.
            QCOMPARE(chart.selectedMeasurementCondition(), int(ILLUMINATION_M0));
            for (int type = 0; type < 16; ++type) {
                Quvx::PatchList_t wedge = model.wedgeTargets(type);
                QVERIFY(!wedge.isEmpty());
                // The mapping gets its own lists and a new skip table for each wedge, so one wedge
                // type leaves nothing behind for the next.
                Quvx::PatchList_t reference = chart.patchesRef();
                QHash<int, int> skip;
                QVERIFY2(ReferenceQASettingsModel::mapWedgeToReference(wedge, reference, skip),
                         qPrintable(QStringLiteral("%1, wedge %2").arg(StandardReferenceFiles::name(standard)).arg(type)));
                // Every aim is a colour in the gamut of the print.
                for (const Quvx::Patch& patch : wedge) {
                    // The aims are read from the wedge after the mapping. The size is tested first
                    // because lab[0] must not be read from an empty vector.
                    const QVector<double> lab = measuredLab(patch);
                    QVERIFY2(lab.size() == 3 && lab[0] > 5 && lab[0] < 100, qPrintable(text(lab)));
                }
            }
        }
    }

    // Written once into the reference folder, and read back as measurements.
    void installedOnceAndReadBack()
    {
        // Emptying the folder makes the first installMissing() write the references anew, even
        // when an earlier run left them there.
        QDir folder(QFileInfo(StandardReferenceFiles::path(0)).absolutePath());
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
        PrinterQAInfo qa;
        TestChartInfo shared;
        ReferenceQASettingsModel model(nullptr, &shared, &qa);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(StandardReferenceFiles::installMissing(model));
        qInfo("the references written in %lld ms", clock.elapsed());
        // One reference stands for the rest: if the second call wrote it again, its time would
        // change.
        const QDateTime written = QFileInfo(StandardReferenceFiles::path(1)).lastModified();
        QVERIFY(StandardReferenceFiles::installMissing(model));
        // A new QFileInfo is needed, since an existing object may return the time it has cached.
        QCOMPARE(QFileInfo(StandardReferenceFiles::path(1)).lastModified(), written);

        // file name, characterisation data, printing process and paper type
        const struct {
            // The rows follow the index of the standard, which is how the loop below picks them. A
            // new standard needs its row at the same position.
            const char* file;
            const char* resource;
            const char* process;
            const char* paper;
        } expected[] = {
            {"FOGRA39L.mxf", ":/text/characterization_fogra39l.txt", "Sheet-offset printing",
             "Coated offset paper | glossy"},
            {"GRACoL 2006 Coated 1.mxf", ":/text/characterization_gracol2006_coated1.txt", "Sheet-offset printing",
             "Coated offset paper | glossy"},
            {"FOGRA40L.mxf", ":/text/characterization_fogra40l.txt", "Heatset-offset printing",
             "Super calandered(SC) | uncoated"},
            {"SWOP 2006 Coated 3.mxf", ":/text/characterization_swop2006_coated3.txt", "Heatset-offset printing",
             "Coated offset paper | glossy"},
            {"SWOP 2006 Coated 5.mxf", ":/text/characterization_swop2006_coated5.txt", "Heatset-offset printing",
             "Light weight coated(LWC) | glossy"},
        };
        PrinterTypes types;
        // A mismatch ends the slot here, before the loop could index past the end of the table.
        QCOMPARE(int(std::size(expected)), StandardReferenceFiles::StandardCount);
        for (int standard = 0; standard < StandardReferenceFiles::StandardCount; ++standard) {
            const auto& made = expected[standard];
            const QString path = StandardReferenceFiles::path(standard);
            QCOMPARE(QFileInfo(path).fileName(), QString::fromUtf8(made.file));
            int version = 0;
            // The unique_ptr takes ownership of the opened document, and a null result fails the
            // next check before load() is called.
            std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::open(path, version));
            QVERIFY2(document, made.file);
            TestChartInfo chart;
            QVERIFY2(document->load(chart, int(eWorkflowType::PrinterQA)), made.file);
            // The chart holds keys for process and paper, so they are turned into names before the
            // comparison.
            QCOMPARE(types.printingProcessNames().value(chart.printerType), QString::fromUtf8(made.process));
            QCOMPARE(types.paperTypeNames().value(chart.paperType), QString::fromUtf8(made.paper));
            const Quvx::PatchList_t& patches = chart.patchesRef();
            QVERIFY(patches.size() > 1650);
            // The expected values come afresh from the characterisation data, not from the chart
            // that was written.
            const Characterization data(QString::fromUtf8(made.resource));
            for (const Quvx::Patch& patch : patches) {
                Quvx::ColorValue* target = nullptr;
                QVERIFY(patch.targetColor(kQuvColorSpace_CMYK, target));
                // After the trip through the file, each coordinate may differ by up to 0.01. The
                // target's inks are passed on in the C, M, Y, K order that lab() takes.
                QVERIFY2(near(measuredLab(patch), data.lab(target->coordinates()), 0.01), made.file);
            }
        }
    }
};

PALIMOR_TEST_MAIN(tst_StandardReferenceFiles)
#include "tst_StandardReferenceFiles.moc"
