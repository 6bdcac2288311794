/*
 * Paints colour values of several spaces for a display, compares the results with known or
 * separately computed colours, and reads device type and colour space from ICC profiles. Painting
 * goes from a value's coordinates through a transform that ColorValue shares between values, and
 * the result is then stored in the value itself. Failed transforms are remembered too, so what one
 * test leaves in that shared cache is seen by the tests after it. The slots run in the order of
 * their declaration, and two of them count on their colour space not having been painted before.
 */
#include "ColorValueTestSupport.h"

#include "CmykColorValue.h"
#include "IccFixtures.h"
#include "LabColorValue.h"
#include "ProfilesDirectory.h"
#include "RgbColorValue.h"
#include "xyColorValue.h"

#include <Quartzel.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace Quvx;
using namespace ColorValueTest;

// The temporary folder lives as long as the test object, so profiles written while the rows of
// profileDeviceTypes_data() are built still exist when those rows run.
class TestDisplayColors : public QObject
{
    Q_OBJECT

    QTemporaryDir fixtures;
    // The name is appended without a separator, so profilesFolder() has to end with one.
    QString builtin(const QString& name) { return ProfilesDirectory::getInstance()->profilesFolder() + name; }

private slots:
    void initTestCase()
    {
        useStagedApplication();
        // A failure here makes QtTest skip the test functions, so a badly staged application shows
        // up once, at its cause.
        QVERIFY(QFile::exists(ProfilesDirectory::getInstance()->labProfilePath()));
    }

    void currentDisplayWithoutActiveWindowIsThePrimaryScreen()
    {
        QVERIFY(!QApplication::activeWindow());
        QCOMPARE(ColorValue::currentDisplay(), 0);
        // L* 50 is a luminance of about 0.184, which the sRGB curve encodes as about 0.466, or 119
        // of 255. Zero a* and b* must give three equal channels.
        LabColorValue lab(50.0, 0.0, 0.0);
        QColor& current = lab.displayRGB(-1);
        // Addresses are compared, not colours: -1 has to resolve to the current display and return
        // the very entry stored for display 0, not a second one of equal colour.
        QCOMPARE(&current, &lab.displayRGB(0));
        // Through the Lab profile and, without a display profile, sRGB.
        QVERIFY2(qAbs(current.red() - 119) <= 1 && current.red() == current.green() && current.green() == current.blue(),
                 qPrintable(current.name()));
        QCOMPARE(current.alpha(), 255);
    }

    void measuringProfileIsNotUsedForPainting()
    {
        // While a display is measured its profile is the linear one; swatches painted through it
        // would come out far too dark (L* 62 as about L* 33).
        const ProfilesDirectory* profiles = ProfilesDirectory::getInstance();
        // sRGB stands in for the linear profile, for a linear profile in some other folder, and
        // for an empty path, which means that the display has no profile. An ordinary display
        // profile comes back unchanged.
        QCOMPARE(ColorValue::paintingProfilePath(profiles->linearProfilePath()), profiles->srgbProfilePath());
        QCOMPARE(ColorValue::paintingProfilePath("/home/u/.local/share/icc/Quorvane_LinearProfile.icc"),
                 profiles->srgbProfilePath());
        QCOMPARE(ColorValue::paintingProfilePath(QString()), profiles->srgbProfilePath());
        QCOMPARE(ColorValue::paintingProfilePath("/p/Office_15-12-2026.icc"), QStringLiteral("/p/Office_15-12-2026.icc"));

        // L* 62 painted through the chosen profile keeps its lightness.
        KZRStatus status = KZR_SUCCESS;
        // The handle belongs to the caller and is released below, once the colour has been
        // converted.
        _QuvTransform* toScreen = ColorValue::createHandleFromTwoProfiles(
            profiles->labProfilePath(), ColorValue::paintingProfilePath(profiles->linearProfilePath()), status);
        QVERIFY(toScreen);
        LabColorValue lab(62.0, 27.0, 18.0);
        RgbColorValue rgb;
        QVERIFY(lab.setDisplayRGB(toScreen, rgb));
        QuvTransformRelease(toScreen);
        // Undoes the sRGB curve for a channel of 0 to 255: 119 becomes 0.467 and then about 0.184.
        // Below 0.04045 the curve is a straight line.
        const auto linear = [](double v) {
            v /= 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const double y = 0.2126 * linear(rgb.R()) + 0.7152 * linear(rgb.G()) + 0.0722 * linear(rgb.B());
        // The cube root form of L* holds only above a luminance of about 0.0089. L* 62 lies well
        // above it, at about 0.304.
        const double lightness = 116.0 * std::cbrt(y) - 16.0;
        QVERIFY2(qAbs(lightness - 62.0) < 1.5, qPrintable(QString::number(lightness)));
    }

    void transformKeys()
    {
        // Both keys fit display * 1000 + colour space: 0 * 1000 + 17 and 2 * 1000 + 1. Displays
        // can't share a key as long as the numbers of the spaces stay below 1000.
        QCOMPARE(ColorValue::transformKey(0, kQuvColorSpace_LCh), 17);
        QCOMPARE(ColorValue::transformKey(2, kQuvColorSpace_Lab), 2001);
    }

    // The failed attempt to make a transform is kept, so the second value does not try again: one
    // message about the transform, but one from displayRGB() for each value. An earlier test that
    // painted an xy value on display 0 would use up the single message and break the count.
    void failedTransformPaintsBlackAndIsReportedOnce()
    {
        LogCapture log;
        xyColorValue first(QVector<double>{0.3, 0.3});
        xyColorValue second(QVector<double>{0.4, 0.4});
        QCOMPARE(first.displayRGB(0), QColor(0, 0, 0, 255));
        QCOMPARE(second.displayRGB(0), QColor(0, 0, 0, 255));
        int transformFailures = 0;
        for (const QString& text : log.texts())
            transformFailures += text.startsWith("QuvTransformCreateHandleFromTwoProfiles() failed. Error=");
        QCOMPARE(transformFailures, 1);
        QCOMPARE(log.count("ColorValue::displayRGB(): setDisplayRGB() failed. ColorSpace=18, Display=0"), 2);
    }

    // Has to be the first test that paints CMYK on display 0. With a working transform already in
    // the cache, taking the profile away would change nothing and the first swatch would not be
    // black.
    void clearedTransformsAreMadeAgain()
    {
        // A CMYK profile that goes missing paints black until the cache forgets it.
        const QString cmyk = ProfilesDirectory::getInstance()->cmykProfilePath();
        const QString keep = fixtures.path() + "/kept-cmyk.icc";
        QVERIFY(QFile::rename(cmyk, keep));
        CmykColorValue ink(QVector<double>{0.0, 0.0, 0.0, 0.0});
        QCOMPARE(ink.displayRGB(0), QColor(0, 0, 0, 255));
        QVERIFY(QFile::rename(keep, cmyk));
        // A new value is needed because ink keeps the black it has stored. That this one is black
        // as well, with the file back in place, shows that the failure itself is cached.
        CmykColorValue again(QVector<double>{0.0, 0.0, 0.0, 0.0});
        QCOMPARE(again.displayRGB(0), QColor(0, 0, 0, 255));

        // An empty set of colour spaces clears nothing; it does not stand for all of them.
        ColorValue::clearTransforms({});
        CmykColorValue unchanged(QVector<double>{0.0, 0.0, 0.0, 0.0});
        QCOMPARE(unchanged.displayRGB(0), QColor(0, 0, 0, 255));

        ColorValue::clearTransforms({kQuvColorSpace_CMYK});
        CmykColorValue paper(QVector<double>{0.0, 0.0, 0.0, 0.0});
        QVERIFY2(paper.displayRGB(0).lightness() > 200, qPrintable(paper.displayRGB(0).name()));
        // The stored colour of a value changes only when it is asked for again.
        QCOMPARE(ink.displayRGB(0), QColor(0, 0, 0, 255));
        QColor refreshed;
        // updateRGB() converts again with the transform now in the cache, so ink arrives at the
        // colour of paper.
        QVERIFY(ink.updateRGB(0, refreshed));
        QCOMPARE(refreshed, paper.displayRGB(0));
    }

    void newCoordinatesRepaint()
    {
        LabColorValue lab(20.0, 0.0, 0.0);
        // Taken as a copy, because displayRGB() returns a reference to the colour stored in lab,
        // which the new coordinates change. L* 20 gives a red of about 48 and L* 90 one of about
        // 226, well over the 100 asked for.
        const QColor dark = lab.displayRGB(0);
        QVERIFY(lab.setCoordinates({90.0, 0.0, 0.0}));
        QVERIFY(lab.displayRGB(0).red() > dark.red() + 100);
        // A copy carries the stored colours.
        LabColorValue copy(lab);
        QCOMPARE(copy.displayRGB(0), lab.displayRGB(0));
    }


    // A CMYK swatch is painted as the engine converts its inks through the
    // built-in CMYK profile to the screen (sRGB here, no display profile),
    // clipped and truncated to 8 bits; so is its sRGB conversion.
    void cmykSwatchesFollowTheProfile_data()
    {
        QTest::addColumn<QVector<double>>("inks");
        // Marks single inks at full strength. Only these are also compared with the plain ink
        // formula.
        QTest::addColumn<bool>("solid");
        QTest::newRow("paper") << QVector<double>{0, 0, 0, 0} << false;
        QTest::newRow("cyan") << QVector<double>{100, 0, 0, 0} << true;
        QTest::newRow("magenta") << QVector<double>{0, 100, 0, 0} << true;
        QTest::newRow("yellow") << QVector<double>{0, 0, 100, 0} << true;
        QTest::newRow("black") << QVector<double>{0, 0, 0, 100} << true;
        QTest::newRow("cyan and magenta") << QVector<double>{100, 100, 0, 0} << false;
        QTest::newRow("tint") << QVector<double>{20, 40, 60, 10} << false;
        QTest::newRow("320 % ink") << QVector<double>{80, 70, 70, 100} << false;
    }

    void cmykSwatchesFollowTheProfile()
    {
        QFETCH(QVector<double>, inks);
        QFETCH(bool, solid);
        const ProfilesDirectory* profiles = ProfilesDirectory::getInstance();
        KZRStatus status = KZR_SUCCESS;
        // The expected colour is made with the engine directly, so it does not depend on the cache
        // or the conversions of ColorValue.
        QuvTransformRef transform = QuvTransformCreateHandleFromTwoProfiles(
            QFile::encodeName(profiles->cmykProfilePath()).constData(),
            QFile::encodeName(profiles->srgbProfilePath()).constData(), 3, &status);
        QVERIFY(transform && status == KZR_SUCCESS);
        QuvColorRef source = QuvColorCreate(inks.constData(), 4, kQuvColorSpace_CMYK, nullptr, &status);
        QuvColorRef result = QuvTransformDoTransform(transform, source, &status);
        double rgb[3] = {-1, -1, -1};
        if (result)
            QuvColorGetCoordinates(result, rgb, &status);
        QuvColorRelease(result);
        QuvColorRelease(source);
        QuvTransformRelease(transform);
        // Checked only after the three releases, because a failing QCOMPARE returns from the test
        // at once.
        QCOMPARE(status, KZR_SUCCESS);
        // Truncates first and clips afterwards: 254.9 becomes 254, 260.3 becomes 255 and -3.2
        // becomes 0. Rounding here would put the expected colour one step off in some channels.
        const auto channel = [](double v) { return qBound(0, int(v), 255); };
        const QColor engine(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));

        CmykColorValue swatch(inks);
        QCOMPARE(swatch.displayRGB(0), engine);
        RgbColorValue srgb;
        QVERIFY(swatch.convertToSrgb(srgb));
        QCOMPARE(QColor(channel(srgb.R()), channel(srgb.G()), channel(srgb.B())), engine);
        if (solid) {
            // A press ink, not the display primary of a plain ink formula.
            const QColor plain = QColor::fromCmykF(inks[0] / 100, inks[1] / 100, inks[2] / 100, inks[3] / 100).toRgb();
            // The largest difference of a single channel. The formula turns full black into 0, 0,
            // 0, so there some channel of the engine's colour has to exceed 12.
            const int apart = qMax(qMax(qAbs(engine.red() - plain.red()), qAbs(engine.green() - plain.green())),
                                   qAbs(engine.blue() - plain.blue()));
            QVERIFY2(apart > 12, qPrintable(engine.name()));
        }
    }

    // The two answers are independent: the scanner has no device type (0) but an RGB colour space,
    // while the grey printer has neither. In the last column 0 is a real answer, RGB, and -1 means
    // none.
    void profileDeviceTypes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<int>("colorSpace");
        const QString folder = fixtures.path();
        QTest::newRow("display") << IccFixtures::displayProfile(folder) << 1 << 0;
        QTest::newRow("RGB printer") << IccFixtures::rgbPrinterProfile(folder) << 4 << 0;
        QTest::newRow("CMYK printer") << builtin("CMYK-Profile.icc") << 8 << 1;
        QTest::newRow("CMYK+2 printer") << builtin("CMYK_2-Profile.icc") << 32 << 3;
        QTest::newRow("CMYK+4 printer") << builtin("CMYK_4-Profile.icc") << 128 << 5;
        QTest::newRow("grey printer") << IccFixtures::grayPrinterProfile(folder) << 0 << -1;
        QTest::newRow("device link") << IccFixtures::deviceLinkProfile(folder) << 256 << 1;
        QTest::newRow("scanner") << IccFixtures::inputProfile(folder) << 0 << 0;
        QTest::newRow("Lab identity") << builtin("Lab-Profile.icm") << 0 << -1;
    }
    void profileDeviceTypes()
    {
        QFETCH(QString, path);
        QFETCH(int, deviceType);
        QFETCH(int, colorSpace);
        QVERIFY(!path.isEmpty());
        LogCapture log;
        QCOMPARE(ColorValue::getProfileDeviceType(path), deviceType);
        QCOMPARE(ColorValue::getProfileColorSpace(path), colorSpace);
        // A profile of an unsupported kind is read without a message, even where the answers are 0
        // and -1. The log is what sets it apart from a file that can't be opened.
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
    }

    void unreadableProfiles()
    {
        LogCapture log;
        const QString missing = fixtures.path() + "/missing.icc";
        QCOMPARE(ColorValue::getProfileDeviceType(missing), 0);
        QCOMPARE(ColorValue::getProfileColorSpace(missing), -1);
        // One message for each of the two calls; neither remembers that the other has failed.
        QCOMPARE(log.lines().size(), 2);
        QVERIFY(log.texts().at(0).startsWith(QString("Failed to open profile: %1; error: ").arg(missing)));

        KZRStatus status = -1;
        QVERIFY(!ColorValue::createHandleFromTwoProfiles(missing, builtin("sRGB-Profile.icc"), status));
        QVERIFY(status != KZR_SUCCESS);
        // The status still holds the failure of the call before, so the success checked below must
        // have been written by this one.
        QuvTransformRef transform =
            ColorValue::createHandleFromTwoProfiles(builtin("Lab-Profile.icm"), builtin("sRGB-Profile.icc"), status);
        QVERIFY(transform);
        QCOMPARE(status, KZR_SUCCESS);
        QuvTransformRelease(transform);
        // Still two lines: createHandleFromTwoProfiles() reports a failure through its result and
        // status and leaves the logging to its caller.
        QCOMPARE(log.lines().size(), 2);
    }
};

// Q_OBJECT is used in a source file here, so the moc output has to be included after the class.
PALIMOR_TEST_MAIN(TestDisplayColors)
#include "tst_DisplayColors.moc"
