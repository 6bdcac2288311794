/*
 * Asks the engine for groups of device colours around three spot colours and checks how many come
 * back, their order, their range and the location strings attached to them. LittleCMS converts the
 * patches back to L*a*b* through the same device profile, which tells how far they lie from their
 * spot. A second test passes unusable arguments and expects a particular status for each. Both go
 * mainly through makeClusters(), whose result releases the patches when it goes out of scope.
 */
#include "PrinterTestSupport.h"

#include <QTemporaryDir>

// Correction patches around spot colours: device colours with locations.
using namespace EngineTest;
using namespace PrinterTest;

namespace {

// The list is built once and lives to the end of the program, so the returned reference stays
// valid. Its order decides the expected row of each cluster.
const std::vector<cmsCIELab>& spotColours()
{
    static const std::vector<cmsCIELab> spots = {{60, 20, 10}, {50, -20, -15}, {80, 5, 40}};
    return spots;
}

// Owns the returned handles and releases them in its destructor. A copy would release them a
// second time, which is why makeClusters() hands the object around by unique_ptr.
struct Clusters {
    QuvColorRef* colors = nullptr;
    int count = -1;
    KZRStatus status = -1;
    ~Clusters()
    {
        // After a refusal colors is null and the loop does not run, whatever count holds.
        for (int i = 0; colors && i < count; ++i)
            QuvColorRelease(colors[i]);
    }
};

std::unique_ptr<Clusters> makeClusters(const QString& device, const QString& lab,
                                       const std::vector<cmsCIELab>& spots, int option)
{
    // This local list owns the spot handles and must stay alive until the engine call has
    // returned.
    const ColorList colors = labColors(spots);
    auto clusters = std::make_unique<Clusters>();
    clusters->colors = QuvSpotClusterCreateSpecifiedCount(text(device).get(), text(lab).get(), colors.handles.data(),
                                                          int(colors.handles.size()), &clusters->count, option,
                                                          &clusters->status);
    return clusters;
}

}

class TestQuartzelSpotColors : public QObject
{
    Q_OBJECT
private slots:
    void clusters_data()
    {
        QTest::addColumn<QString>("profile");
        // Option 0 to 3 stands for 1, 5, 17 or 25 patches per spot. The scale column is the
        // largest device value allowed, and format tells LittleCMS how the doubles are laid out.
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("perSpot");
        QTest::addColumn<int>("space");
        QTest::addColumn<double>("scale");
        QTest::addColumn<unsigned>("format");
        const QString cmyk = QStringLiteral("CMYK-Profile.icc");
        QTest::newRow("CMYK, none") << cmyk << 0 << 1 << int(kQuvColorSpace_CMYK) << 100.0 << unsigned(TYPE_CMYK_DBL);
        QTest::newRow("CMYK, 5") << cmyk << 1 << 5 << int(kQuvColorSpace_CMYK) << 100.0 << unsigned(TYPE_CMYK_DBL);
        QTest::newRow("CMYK, 17") << cmyk << 2 << 17 << int(kQuvColorSpace_CMYK) << 100.0 << unsigned(TYPE_CMYK_DBL);
        QTest::newRow("CMYK, 25") << cmyk << 3 << 25 << int(kQuvColorSpace_CMYK) << 100.0 << unsigned(TYPE_CMYK_DBL);
        QTest::newRow("sRGB, 17") << "sRGB-Profile.icc" << 2 << 17 << int(kQuvColorSpace_RGB) << 255.0
                                  << unsigned(TYPE_RGB_DBL);
        // Describes six channels of doubles. LittleCMS writes the size of a double as 0 bytes,
        // because 8 does not fit the three bits of that field.
        QTest::newRow("CMYK+2, 5") << "CMYK_2-Profile.icc" << 1 << 5 << int(kQuvColorSpace_CMYKPlus2) << 100.0
                                   << unsigned(COLORSPACE_SH(PT_MCH6) | CHANNELS_SH(6) | BYTES_SH(0) | FLOAT_SH(1));
    }

    void clusters()
    {
        QFETCH(QString, profile);
        QFETCH(int, option);
        QFETCH(int, perSpot);
        QFETCH(int, space);
        QFETCH(double, scale);
        QFETCH(unsigned, format);
        const auto clusters = makeClusters(builtinProfile(profile), builtinProfile("Lab-Profile.icm"), spotColours(),
                                           option);
        QCOMPARE(clusters->status, KZR_SUCCESS);
        QCOMPARE(clusters->count, perSpot * int(spotColours().size()));
        const LcmsLab judge(builtinProfile(profile), format);
        // LittleCMS expects RGB doubles from 0 to 1 but ink values in percent. RGB is therefore
        // divided by 255 and the ink spaces are left as they are.
        const double deviceScale = space == kQuvColorSpace_RGB ? 255.0 : 1.0;
        for (int i = 0; i < clusters->count; ++i) {
            QuvColorRef patch = clusters->colors[i];
            KZRStatus status = -1;
            QCOMPARE(QuvColorGetColorSpace(patch, &status), space);
            std::vector<double> device = coordinates(patch);
            // Runs before the values are rescaled in place, because the limit is in the engine's
            // own units. The small margin admits rounding errors at both ends.
            for (double value : device)
                QVERIFY(value >= -1e-9 && value <= scale + 1e-9);
            // Clusters follow one another in the order of the spots. With 17 per spot, patch 20 is
            // member 3 of spot 1: row 1, column 3, SampleID 21 and the name "Spot 2-4", since ID
            // and name count from one.
            const int spot = i / perSpot, member = i % perSpot;
            QCOMPARE(locationValue(patch, "Row"), QString::number(spot));
            QCOMPARE(locationValue(patch, "Column"), QString::number(member));
            QCOMPARE(locationValue(patch, "Page"), QStringLiteral("1"));
            QCOMPARE(locationValue(patch, "SampleID"), QString::number(i + 1));
            QCOMPARE(locationValue(patch, "SampleName"), QString("Spot %1-%2").arg(spot + 1).arg(member + 1));

            // The first patch of a cluster is the spot colour itself, the
            // others lie around it.
            for (double& value : device)
                value /= deviceScale;
            const double distance = deltaE(judge.lab(device.data()), spotColours()[size_t(spot)]);
            if (member == 0)
                QVERIFY2(distance < 1.5, qPrintable(QString::number(distance)));
            else
                QVERIFY2(distance > 1.0 && distance < 12.0, qPrintable(QString::number(distance)));
        }
    }

    void refusals()
    {
        const QString cmyk = builtinProfile("CMYK-Profile.icc"), lab = builtinProfile("Lab-Profile.icm");
        // The options run from 0 to 3, so -1 and 4 are the nearest values outside on either side.
        QCOMPARE(makeClusters(cmyk, lab, spotColours(), -1)->status, KZR_BAD_PARAMETER);
        QCOMPARE(makeClusters(cmyk, lab, spotColours(), 4)->status, KZR_BAD_PARAMETER);
        QCOMPARE(makeClusters(cmyk, lab, {}, 1)->status, KZR_BAD_PARAMETER);
        QCOMPARE(makeClusters(cmyk, builtinProfile("sRGB-Profile.icc"), spotColours(), 1)->status,
                 KZR_COLORSPACE_MISMATCH);
        QCOMPARE(makeClusters(lab, lab, spotColours(), 1)->status, KZR_COLORSPACE_NOTSUPPORTED);
        // A new, empty folder guarantees that the profile named next does not exist.
        QTemporaryDir folder;
        const auto missing = makeClusters(folder.filePath("none.icc"), lab, spotColours(), 1);
        QCOMPARE(missing->status, KZR_FILE_OPEN_ERROR);
        QVERIFY(!missing->colors);

        const Color spot = labColor(spotColours().front());
        const Color rgb = color({1, 2, 3}, kQuvColorSpace_RGB);
        QuvColorRef one[1] = {spot.get()};
        QuvColorRef wrong[1] = {rgb.get()};
        KZRStatus status = -1;
        QVERIFY(!QuvSpotClusterCreateSpecifiedCount(text(cmyk).get(), text(lab).get(), one, 1, nullptr, 1, &status));
        QCOMPARE(status, KZR_INVALID_PTR);
        // The odd start value shows whether a refused call writes to count: it must still be -5
        // after the colour space mismatch.
        int count = -5;
        QVERIFY(!QuvSpotClusterCreateSpecifiedCount(text(cmyk).get(), text(lab).get(), wrong, 1, &count, 1, &status));
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        QCOMPARE(count, -5);
        // A null path is reported as an invalid handle, unlike the path to a file that does not
        // exist, which gives a file error.
        QVERIFY(!QuvSpotClusterCreateSpecifiedCount(nullptr, text(lab).get(), one, 1, &count, 1, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelSpotColors)
#include "tst_QuartzelSpotColors.moc"
