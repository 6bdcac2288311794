/*
 * Compares the engine's colour transforms with direct calls to LittleCMS on the same profile
 * files. A test makes a transform from two profiles, sends colours through transformed, and checks
 * the coordinates against referenceTransform, against fixed numbers or against a way back. The
 * engine and LittleCMS scale some spaces differently, so RGB and gray are converted by 255 and XYZ
 * by 100 before a comparison. Other tests cover refused inputs, chains of profile handles and use
 * from several threads. Two tests need system profiles and are skipped where those are missing.
 */
#include "EngineTestSupport.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <lcms2.h>

#include <cmath>
#include <thread>

// Colour transforms through ICC profiles: the engine's answers are LittleCMS's
// own, in the engine's scales (RGB 0-255, XYZ with Y = 100).
using namespace EngineTest;

namespace {

// The ICC number of this intent, which LittleCMS uses as well, so the same constant goes to the
// engine and to the reference.
constexpr int AbsoluteColorimetric = 3;

QString builtin(const QString& name)
{
    return PalimorTest::stageDir() + "/Resources/Profiles/" + name;
}

QByteArray builtinPath(const QString& name)
{
    return QFile::encodeName(builtin(name));
}

Transform twoProfileTransform(const QString& source, const QString& destination, KZRStatus* status = nullptr,
                              int intent = AbsoluteColorimetric)
{
    // The encoded names are temporaries; they live until the end of this full expression and so
    // through the call.
    return Transform(QuvTransformCreateHandleFromTwoProfiles(QFile::encodeName(source).constData(),
                                                             QFile::encodeName(destination).constData(), intent,
                                                             status));
}

std::vector<double> transformed(QuvTransformRef transform, const Color& input, KZRStatus* status = nullptr)
{
    Color result(QuvTransformDoTransform(transform, input.get(), status));
    // An empty result stands for a refusal. Since near compares sizes first, a refusal cannot
    // match a colour.
    return result ? coordinates(result.get()) : std::vector<double>();
}

// The same colours straight through LittleCMS, in its own scales.
std::vector<double> referenceTransform(const QByteArray& source, cmsUInt32Number inputFormat,
                                       const QByteArray& destination, cmsUInt32Number outputFormat,
                                       const std::vector<double>& input, int outputChannels)
{
    // The profiles are opened anew for each colour, so the reference shares no transform with the
    // engine.
    cmsHPROFILE from = cmsOpenProfileFromFile(source.constData(), "r");
    cmsHPROFILE to = cmsOpenProfileFromFile(destination.constData(), "r");
    cmsHTRANSFORM transform = cmsCreateTransform(from, inputFormat, to, outputFormat, AbsoluteColorimetric, 0);
    // The output must hold as many doubles as outputFormat has channels, 3 for Lab and 4 for CMYK;
    // cmsDoTransform is not told its size.
    std::vector<double> output(size_t(outputChannels), 0.0);
    cmsDoTransform(transform, input.data(), output.data(), 1);
    cmsDeleteTransform(transform);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
    return output;
}

bool near(const std::vector<double>& a, const std::vector<double>& b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Written as a negated comparison so that a NaN, which fails such comparisons, counts as a
        // difference.
        if (!(std::abs(a[i] - b[i]) <= tolerance))
            return false;
    }
    return true;
}

std::vector<std::vector<double>> rgbGrid()
{
    // 5 x 3 x 3 = 45 colours from black to white, in the same order on each call;
    // transformsOnSeveralThreads relies on that order to match results by index.
    std::vector<std::vector<double>> colors;
    for (double r : {0.0, 64.0, 128.0, 200.0, 255.0})
        for (double g : {0.0, 100.0, 255.0})
            for (double b : {0.0, 33.0, 255.0})
                colors.push_back({r, g, b});
    return colors;
}

}

class TestQuartzelTransforms : public QObject
{
    Q_OBJECT
private slots:
    void sRGBToLabAgreesWithLittleCms()
    {
        KZRStatus status = -1;
        Transform transform = twoProfileTransform(builtin("sRGB-Profile.icc"), builtin("Lab-Profile.icm"), &status);
        QCOMPARE(status, KZR_SUCCESS);
        for (const auto& rgb : rgbGrid()) {
            const std::vector<double> lab = transformed(transform.get(), color(rgb, kQuvColorSpace_RGB), &status);
            QCOMPARE(status, KZR_SUCCESS);
            // LittleCMS takes RGB doubles from 0 to 1, so 200 becomes 0.784. Lab has the same
            // scale on both sides and is compared as it comes.
            const std::vector<double> reference =
                referenceTransform(builtinPath("sRGB-Profile.icc"), TYPE_RGB_DBL, builtinPath("Lab-Profile.icm"),
                                   TYPE_Lab_DBL, {rgb[0] / 255, rgb[1] / 255, rgb[2] / 255}, 3);
            QVERIFY2(near(lab, reference, 1e-9), qPrintable(show(lab) + " / " + show(reference)));
        }
    }

    // Published D50 L*a*b* of the sRGB primaries (Bradford adaptation).
    void sRGBPrimariesInLab()
    {
        Transform transform = twoProfileTransform(builtin("sRGB-Profile.icc"), builtin("Lab-Profile.icm"));
        const struct {
            std::vector<double> rgb, lab;
        } cases[] = {{{255, 0, 0}, {54.29, 80.81, 69.89}},
                     {{0, 255, 0}, {87.82, -79.29, 80.99}},
                     {{0, 0, 255}, {29.57, 68.29, -112.03}},
                     {{255, 255, 255}, {100.0, 0.0, 0.0}}};
        for (const auto& c : cases) {
            const std::vector<double> lab = transformed(transform.get(), color(c.rgb, kQuvColorSpace_RGB));
            // The expected values have two decimals, so the tolerance is 0.05 here and not the
            // 1e-9 used against LittleCMS.
            QVERIFY2(near(lab, c.lab, 0.05), qPrintable(show(lab)));
        }
    }

    void labBackToRGB()
    {
        Transform toLab = twoProfileTransform(builtin("sRGB-Profile.icc"), builtin("Lab-Profile.icm"));
        Transform toRGB = twoProfileTransform(builtin("Lab-Profile.icm"), builtin("sRGB-Profile.icc"));
        for (const auto& rgb : rgbGrid()) {
            const std::vector<double> lab = transformed(toLab.get(), color(rgb, kQuvColorSpace_RGB));
            KZRStatus status = -1;
            // The second transform gets the unrounded Lab of the first, so the tolerance of 0.01
            // on a scale of 255 covers the error of both directions together.
            const std::vector<double> back = transformed(toRGB.get(), color(lab, kQuvColorSpace_Lab), &status);
            QCOMPARE(status, KZR_SUCCESS);
            QVERIFY2(near(back, rgb, 0.01), qPrintable(show(back)));
        }
    }

    void xyzResultsAreScaledToY100()
    {
        Transform transform = twoProfileTransform(builtin("sRGB-Profile.icc"), builtin("XYZ-Profile.icc"));
        KZRStatus status = -1;
        Color white = color({255, 255, 255}, kQuvColorSpace_RGB);
        Color result(QuvTransformDoTransform(transform.get(), white.get(), &status));
        QCOMPARE(QuvColorGetColorSpace(result.get(), nullptr), int(kQuvColorSpace_XYZ));
        // These are the D50 white's XYZ times 100; in LittleCMS's own scale they would be 0.9642,
        // 1 and 0.8249.
        QVERIFY2(near(coordinates(result.get()), {96.42, 100.0, 82.49}, 0.01), qPrintable(show(coordinates(result.get()))));
    }

    // One colour given as Lab, LCh, XYZ and Yxy reaches the same RGB.
    void connectionColorsInAnyForm()
    {
        Transform transform = twoProfileTransform(builtin("Lab-Profile.icm"), builtin("sRGB-Profile.icc"));
        // LittleCMS derives the other three forms from this one Lab colour, so they differ only by
        // rounding. The step from Lab to XYZ uses D50, the white of the ICC connection space.
        const cmsCIELab lab{52.0, 30.0, -20.0};
        cmsCIELCh lch;
        cmsLab2LCh(&lch, &lab);
        cmsCIEXYZ xyz;
        cmsLab2XYZ(cmsD50_XYZ(), &xyz, &lab);
        cmsCIExyY xyY;
        cmsXYZ2xyY(&xyY, &xyz);
        // The Lab form gives the answer the others have to reach. In the forms below X, Y and Z
        // are multiplied by 100, but x and y are ratios and stay unscaled.
        const std::vector<double> expected = transformed(transform.get(), color({lab.L, lab.a, lab.b}, kQuvColorSpace_Lab));
        const struct {
            const char* name;
            std::vector<double> values;
            QuvColorSpace space;
        } forms[] = {{"LCh", {lch.L, lch.C, lch.h}, kQuvColorSpace_LCh},
                     {"XYZ", {100 * xyz.X, 100 * xyz.Y, 100 * xyz.Z}, kQuvColorSpace_XYZ},
                     {"Yxy", {100 * xyY.Y, xyY.x, xyY.y}, kQuvColorSpace_Yxy}};
        for (const auto& form : forms) {
            KZRStatus status = -1;
            const std::vector<double> rgb = transformed(transform.get(), color(form.values, form.space), &status);
            QCOMPARE(status, KZR_SUCCESS);
            QVERIFY2(near(rgb, expected, 1e-6), form.name);
        }
    }

    void wrongInputsGiveStatuses()
    {
        Transform transform = twoProfileTransform(builtin("sRGB-Profile.icc"), builtin("Lab-Profile.icm"));
        KZRStatus status = -1;
        QVERIFY(transformed(transform.get(), color({0, 0, 0, 100}, kQuvColorSpace_CMYK), &status).empty());
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        // The transform starts from RGB, so a Lab colour is refused too. The forms in
        // connectionColorsInAnyForm are taken because the source profile there is Lab.
        QVERIFY(transformed(transform.get(), color({50, 0, 0}, kQuvColorSpace_Lab), &status).empty());
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        QVERIFY(!QuvTransformDoTransform(nullptr, color({1, 2, 3}, kQuvColorSpace_RGB).get(), &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QVERIFY(!QuvTransformDoTransform(transform.get(), nullptr, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
        Transform fromLab = twoProfileTransform(builtin("Lab-Profile.icm"), builtin("sRGB-Profile.icc"));
        // Yxy is accepted for a Lab source, but with y = 0 the step to XYZ would divide by zero,
        // since X = x * Y / y. The engine has to answer with a status and no colour.
        QVERIFY(transformed(fromLab.get(), color({50, 0.3, 0}, kQuvColorSpace_Yxy), &status).empty());
        QCOMPARE(status, KZR_MATH_ERROR);
    }

    void creationRefusals()
    {
        KZRStatus status = -1;
        QVERIFY(!twoProfileTransform(builtin("none.icc"), builtin("sRGB-Profile.icc"), &status));
        QCOMPARE(status, KZR_FILE_OPEN_ERROR);
        // Both names are good here, so the intent alone is refused: ICC intents run from 0 to 3.
        QVERIFY(!twoProfileTransform(builtin("sRGB-Profile.icc"), builtin("sRGB-Profile.icc"), &status, 7));
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QVERIFY(!QuvTransformCreateHandleFromTwoProfiles(nullptr, "x", 3, &status));
        QCOMPARE(status, KZR_INVALID_PTR);
        Profile srgb = openProfile(builtin("sRGB-Profile.icc"));
        // The first handle is good, so the check has to look beyond the first entry of the array.
        QuvProfileRef profiles[] = {srgb.get(), nullptr};
        const int intent[] = {AbsoluteColorimetric};
        QVERIFY(!QuvTransformCreate(profiles, 2, intent, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QVERIFY(!QuvTransformCreate(profiles, 0, intent, &status));
        QCOMPARE(status, KZR_BAD_PARAMETER);
        QVERIFY(!QuvTransformCreate(profiles, 1, nullptr, &status));
        QCOMPARE(status, KZR_INVALID_PTR);
    }

    // The program passes one intent for a two-profile chain.
    void profileChainWithOneIntent()
    {
        Profile srgb = openProfile(builtin("sRGB-Profile.icc"));
        Profile lab = openProfile(builtin("Lab-Profile.icm"));
        QuvProfileRef profiles[] = {srgb.get(), lab.get()};
        // A single int is passed by address for two profiles. Reading a second intent would run
        // past it, so the engine may take only the first.
        const int intent = AbsoluteColorimetric;
        KZRStatus status = -1;
        Transform chain(QuvTransformCreate(profiles, 2, &intent, &status));
        QCOMPARE(status, KZR_SUCCESS);
        srgb.reset(); // a transform outlives its profiles
        lab.reset();
        Transform direct = twoProfileTransform(builtin("sRGB-Profile.icc"), builtin("Lab-Profile.icm"));
        Color orange = color({255, 128, 0}, kQuvColorSpace_RGB);
        QVERIFY(near(transformed(chain.get(), orange), transformed(direct.get(), orange), 1e-12));
    }

    void realProfilesAgreeWithLittleCms()
    {
        const QString dir = QStringLiteral("/usr/share/color/icc");
        const QStringList rgbProfiles = {"compatibleWithAdobeRGB1998.icc", "LStar-RGB.icc", "sRGB.icc"};
        // sRGB.icc stands for the whole set: where it is present, the other files, Gray.icc
        // included, are expected too.
        if (!QFileInfo::exists(dir + "/sRGB.icc"))
            QSKIP("icc-profiles-free is not installed (no /usr/share/color/icc/sRGB.icc)");
        for (const QString& file : rgbProfiles) {
            const QString path = dir + "/" + file;
            Transform transform = twoProfileTransform(path, builtin("Lab-Profile.icm"));
            QVERIFY2(transform, qPrintable(file));
            for (const auto& rgb : rgbGrid()) {
                const std::vector<double> lab = transformed(transform.get(), color(rgb, kQuvColorSpace_RGB));
                const std::vector<double> reference =
                    referenceTransform(QFile::encodeName(path), TYPE_RGB_DBL, builtinPath("Lab-Profile.icm"),
                                       TYPE_Lab_DBL, {rgb[0] / 255, rgb[1] / 255, rgb[2] / 255}, 3);
                QVERIFY2(near(lab, reference, 1e-9), qPrintable(file + ": " + show(lab) + " / " + show(reference)));
            }
        }
        Transform gray = twoProfileTransform(dir + "/Gray.icc", builtin("Lab-Profile.icm"));
        // Gray runs from 0 to 255 in the engine and from 0 to 1 in LittleCMS, so 127.5 corresponds
        // to the 0.5 below.
        const std::vector<double> mid = transformed(gray.get(), color({127.5}, kQuvColorSpace_Gray));
        const std::vector<double> reference = referenceTransform(QFile::encodeName(dir + "/Gray.icc"), TYPE_GRAY_DBL,
                                                                 builtinPath("Lab-Profile.icm"), TYPE_Lab_DBL, {0.5}, 3);
        QVERIFY(near(mid, reference, 1e-9));
    }

    void cmykProfileAgreesWithLittleCms()
    {
        const QString cmyk = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
        if (!QFileInfo::exists(cmyk))
            QSKIP("no CMYK profile on this machine (/usr/share/color/icc/ghostscript/default_cmyk.icc)");
        Transform toLab = twoProfileTransform(cmyk, builtin("Lab-Profile.icm"));
        Transform toCmyk = twoProfileTransform(builtin("Lab-Profile.icm"), cmyk);
        // Ink values are percentages in both scales, so they go to the engine and to LittleCMS
        // unchanged.
        const std::vector<std::vector<double>> inks = {{0, 0, 0, 0}, {100, 0, 0, 0}, {20, 40, 60, 10}, {0, 0, 0, 100}};
        for (const auto& ink : inks) {
            const std::vector<double> lab = transformed(toLab.get(), color(ink, kQuvColorSpace_CMYK));
            QVERIFY(near(lab, referenceTransform(QFile::encodeName(cmyk), TYPE_CMYK_DBL, builtinPath("Lab-Profile.icm"),
                                                 TYPE_Lab_DBL, ink, 3), 1e-9));
            KZRStatus status = -1;
            // The way back is compared with LittleCMS's own answer and not with the starting inks,
            // as different ink mixes can share one Lab colour.
            const std::vector<double> back = transformed(toCmyk.get(), color(lab, kQuvColorSpace_Lab), &status);
            QCOMPARE(status, KZR_SUCCESS);
            QVERIFY(near(back, referenceTransform(builtinPath("Lab-Profile.icm"), TYPE_Lab_DBL, QFile::encodeName(cmyk),
                                                  TYPE_CMYK_DBL, lab, 4), 1e-9));
        }
    }

    // The built-in printer profiles: paper is the lightest colour, every ink
    // colours it, and Lab through the reverse table comes back close.
    void builtinPrinterProfiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("space");
        QTest::newRow("CMYK") << "CMYK-Profile.icc" << int(kQuvColorSpace_CMYK);
        QTest::newRow("CMYK + 1") << "CMYK_1-Profile.icc" << int(kQuvColorSpace_CMYKPlus1);
        QTest::newRow("CMYK + 4") << "CMYK_4-Profile.icc" << int(kQuvColorSpace_CMYKPlus4);
    }
    void builtinPrinterProfiles()
    {
        QFETCH(QString, file);
        QFETCH(int, space);
        Transform toLab = twoProfileTransform(builtin(file), builtin("Lab-Profile.icm"));
        Transform toInks = twoProfileTransform(builtin("Lab-Profile.icm"), builtin(file));
        // One file serves both directions, so it has to lead from inks to Lab and from Lab to
        // inks.
        QVERIFY(toLab && toInks);
        // Four inks for plain CMYK, five for CMYKPlus1 and one more for each following value.
        // CMYKPlus4 lies three further on and gets 3 + 5 = 8; the formula needs these enum values
        // to be consecutive.
        const int channels = space == kQuvColorSpace_CMYK ? 4 : space - kQuvColorSpace_CMYKPlus1 + 5;
        std::vector<double> paper(size_t(channels), 0.0);
        const std::vector<double> white = transformed(toLab.get(), color(paper, space));
        // A refused transform gives an empty vector, so the size is tested before the coordinates
        // are read.
        QVERIFY2(white.size() == 3 && white[0] > 90.0 && std::fabs(white[1]) < 3.0 && std::fabs(white[2]) < 3.0,
                 qPrintable(show(white)));
        for (int ink = 0; ink < channels; ++ink) {
            std::vector<double> solid = paper;
            solid[size_t(ink)] = 100.0;
            const std::vector<double> lab = transformed(toLab.get(), color(solid, space));
            // A full ink must move at least one of L, a and b by more than 10 and must also be
            // darker than paper, which catches a channel the profile ignores.
            QVERIFY2(lab.size() == 3 && !near(lab, white, 10.0) && lab[0] < white[0], qPrintable(show(lab)));
        }
        for (const std::vector<double>& lab : std::vector<std::vector<double>>{{70, 5, -10}, {50, -10, 5}, {30, 0, 0}, {85, 0, 20}}) {
            KZRStatus status = -1;
            const std::vector<double> inks = transformed(toInks.get(), color(lab, kQuvColorSpace_Lab), &status);
            QCOMPARE(status, KZR_SUCCESS);
            QCOMPARE(int(inks.size()), channels);
            const std::vector<double> back = transformed(toLab.get(), color(inks, space));
            // Lab is compared and not ink amounts; 2 units per coordinate are allowed, as the inks
            // come from interpolation in a table.
            QVERIFY2(near(back, lab, 2.0), qPrintable(show(back)));
        }
    }

    // Transforms made and used on several threads at once give the answers
    // of one thread.
    void transformsOnSeveralThreads()
    {
        Transform single = twoProfileTransform(builtin("sRGB-Profile.icc"), builtin("Lab-Profile.icm"));
        std::vector<std::vector<double>> expected;
        for (const auto& rgb : rgbGrid())
            expected.push_back(transformed(single.get(), color(rgb, kQuvColorSpace_RGB)));
        // One counter per thread, so no two threads write the same element. The test macros are
        // left to the main thread after the join.
        std::vector<int> mismatches(4, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // The index t is copied because the loop goes on changing it; the rest is taken by
            // reference and outlives the threads, which are joined below.
            threads.emplace_back([&, t] {
                for (int round = 0; round < 20; ++round) {
                    // Each round makes its own transform, so 4 x 20 = 80 creations can overlap
                    // with transforms running on other threads.
                    Transform own = twoProfileTransform(builtin("sRGB-Profile.icc"), builtin("Lab-Profile.icm"));
                    const auto grid = rgbGrid();
                    for (size_t i = 0; i < grid.size(); ++i) {
                        // Tolerance 0 asks for the very same doubles, as the same steps are done
                        // on the same input.
                        if (!near(transformed(own.get(), color(grid[i], kQuvColorSpace_RGB)), expected[i], 0.0))
                            ++mismatches[size_t(t)];
                    }
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(mismatches, std::vector<int>(4, 0));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelTransforms)
#include "tst_QuartzelTransforms.moc"
