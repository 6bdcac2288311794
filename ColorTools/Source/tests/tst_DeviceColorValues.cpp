/*
 * Checks the values that describe a device's colorants: RGB, CMYK and CMYK with one to four extra
 * inks. It covers their coordinate and colour space checks, white detection, ink names, text and
 * conversion to QColor, and then the conversions that run through profile files. Those need the
 * setup from initTestCase, which Qt Test calls before the other slots. Constructors keep
 * coordinates that the checks refuse, and several tests use this to build bad values on purpose.
 */
#include "ColorValueTestSupport.h"

#include "CmykColorValue.h"
#include "EightColorValue.h"
#include "FiveColorValue.h"
#include "LabColorValue.h"
#include "ProfilesDirectory.h"
#include "RgbColorValue.h"
#include "SevenColorValue.h"
#include "SixColorValue.h"

#include <QFile>

#include <memory>

using namespace Quvx;
using namespace ColorValueTest;

class TestDeviceColorValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStagedApplication(); }

    void whiteness_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVector<double>>("coordinates");
        QTest::addColumn<bool>("white");
        QTest::newRow("RGB 255") << "RGB" << QVector<double>{255, 255, 255} << true;
        QTest::newRow("RGB 255.005") << "RGB" << QVector<double>{255.005, 255.005, 255.005} << true;
        // RGB white has no slack below 255, so 254.999 already fails, while anything above still
        // counts.
        QTest::newRow("RGB 254.999") << "RGB" << QVector<double>{254.999, 255, 255} << false;
        QTest::newRow("RGB empty") << "RGB" << QVector<double>{} << true;
        QTest::newRow("CMYK 0.009") << "CMYK" << QVector<double>{0.009, 0, 0, 0} << true;
        // For inks the limit is 0.01 exclusive: 0.009 is still white and 0.01 is not.
        QTest::newRow("CMYK 0.01") << "CMYK" << QVector<double>{0.01, 0, 0, 0} << false;
        QTest::newRow("CMYK empty") << "CMYK" << QVector<double>{} << true;
        // The CMYK part is empty here, so the test must look at the extra inks as well to see the
        // 0.5.
        QTest::newRow("6 colours with ink") << "6" << QVector<double>{0, 0, 0, 0, 0, 0.5} << false;
    }
    void whiteness()
    {
        QFETCH(QString, kind);
        QFETCH(QVector<double>, coordinates);
        QFETCH(bool, white);
        // The check refuses 255.005; the constructors keep what they are given.
        const std::unique_ptr<ColorValue> value(kind == "RGB" ? static_cast<ColorValue*>(new RgbColorValue(coordinates))
                                                : kind == "CMYK" ? static_cast<ColorValue*>(new CmykColorValue(coordinates))
                                                                 : new SixColorValue(coordinates));
        QCOMPARE(value->isWhite(), white);
    }

    void rgbCheck()
    {
        LogCapture log;
        RgbColorValue value(300.0, 0.0, 0.0);
        // The constructor logs the bad value yet keeps it, whereas setCoordinates below refuses
        // the same numbers.
        QCOMPARE(value.coordinates(), QVector<double>({300.0, 0.0, 0.0}));
        QVERIFY(log.has("RgbColorValue: bad coordinate value(s) = (300, 0, 0)."));
        QVERIFY(!value.setCoordinates({300.0, 0.0, 0.0}));
        QVERIFY(value.setCoordinates({1.0, 2.0, 3.0}));
        QVERIFY(!value.setCoordinates({1.0, 2.0}));
        QCOMPARE(value.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        QVERIFY(log.has("RgbColorValue: Expected 3 coordinates, got 2."));
    }

    void cmykChecks_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<QVector<double>>("coordinates");
        QTest::addColumn<QString>("message");
        // The position in the message counts from 1, so 130 is reported as coordinate 3.
        QTest::newRow("yellow over 100") << 9 << QVector<double>{10, 20, 130, 0}
                                         << "Bad CMYK value in coordinate 3 of 4: (10 20 130 0).";
        QTest::newRow("negative black") << 9 << QVector<double>{1.25, 0, 0, -1}
                                        << "Bad CMYK value in coordinate 4 of 4: (1.25 0 0 -1).";
        // The count is checked against the value's own class: space 13 needs five numbers and
        // space 16 needs eight.
        QTest::newRow("five colours, four values") << 13 << QVector<double>{1, 2, 3, 4} << "Expected 5 coordinates, got 4.";
        QTest::newRow("eight colours, nine values") << 16 << QVector<double>(9, 1.0) << "Expected 8 coordinates, got 9.";
        QTest::newRow("valid") << 15 << QVector<double>(7, 100.0) << "";
    }
    void cmykChecks()
    {
        QFETCH(int, space);
        QFETCH(QVector<double>, coordinates);
        QFETCH(QString, message);
        LogCapture log;
        const std::unique_ptr<ColorValue> empty(ColorValue::colorValueFactory(space));
        // Clearing the log after construction leaves just the messages of checkCoordinates for the
        // exact comparison below.
        log.clear();
        QCOMPARE(empty->checkCoordinates(coordinates), message.isEmpty());
        QCOMPARE(log.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void extraInkValues()
    {
        EightColorValue eight;
        QCOMPARE(eight.colorSpace(), kQuvColorSpace_CMYKPlus4);
        QVERIFY(!eight.hasCoordinates());
        // Reading an ink of an empty value gives the marker NOT_A_COORDINATE, not 0, which would
        // be a valid amount.
        QCOMPARE(eight.plus4(), ColorValue::NOT_A_COORDINATE);
        FiveColorValue five(QVector<double>{1, 2, 3, 4, 5});
        // The extra ink follows cyan, magenta, yellow and black, so the fifth number is plus1 and
        // the fourth is K.
        QCOMPARE(five.plus1(), 5.0);
        QCOMPARE(five.K(), 4.0);

        QString name = "untouched";
        // An extra ink has no name until one is set, and the failed query leaves the caller's
        // string as it was.
        QVERIFY(!five.getInkName(PlusColorNamer::FIVE_COLOR_INDEX, name));
        QCOMPARE(name, QString("untouched"));
        five.setInkName(PlusColorNamer::FIVE_COLOR_INDEX, "Orange");
        // The name set under FIVE_COLOR_INDEX is found at 4, so ink indexes count from 0.
        QVERIFY(five.getInkName(4, name));
        QCOMPARE(name, QString("Orange"));
        FiveColorValue copy(five);
        // Copying takes the coordinates but not the ink names, so code that needs the names must
        // set them again on the copy.
        QVERIFY(!copy.getInkName(4, name));
        QCOMPARE(copy.coordinates(), five.coordinates());
    }

    void colorSpaceChecks()
    {
        LogCapture log;
        SevenColorValue seven;
        QVERIFY(seven.checkColorSpace(kQuvColorSpace_CMYKPlus3));
        // The check wants an exact match: plain CMYK does not pass as seven colours, and CMYK+1
        // does not pass as CMYK.
        QVERIFY(!seven.checkColorSpace(kQuvColorSpace_CMYK));
        QVERIFY(log.has("SevenColorValue::checkColorSpace(): QuvColorRef must be 7Color (found colorspace=9)."));
        CmykColorValue cmyk;
        QVERIFY(!cmyk.checkColorSpace(kQuvColorSpace_CMYKPlus1));
        QVERIFY(log.has("CmykColorValue::checkColorSpace(): QuvColorRef must be CMYK (found colorspace=13)."));
    }

    void engineColorOfAnotherSpaceIsRefused()
    {
        LogCapture log;
        RgbColorValue rgb(1.0, 2.0, 3.0);
        const double lab[3] = {50, 0, 0};
        QuvColorRef color = QuvColorCreate(lab, 3, kQuvColorSpace_Lab, nullptr, nullptr);
        // The Lab colour is refused by the colour space check, and both the space and the numbers
        // of rgb stay as they were.
        rgb = color;
        // The caller created this colour and still has to release it after the assignment.
        QuvColorRelease(color);
        QCOMPARE(rgb.colorSpace(), kQuvColorSpace_RGB);
        QCOMPARE(rgb.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        QVERIFY(log.has("RgbColorValue::checkColorSpace(): QuvColorRef must be RGB (found colorspace=1)."));
    }

    void qcolorConversions()
    {
        RgbColorValue rgb(0.0, 128.0, 255.0);
        const QColor colour = rgb;
        QCOMPARE(colour, QColor(0, 128, 255, 255));
        RgbColorValue empty;
        QVERIFY(!QColor(empty).isValid());
        // The constructor stores 300, but no valid QColor can be made from it.
        RgbColorValue tooBright(QVector<double>{300, 0, 0});
        QVERIFY(!QColor(tooBright).isValid());

        CmykColorValue cmyk(QVector<double>{0, 50, 100, 12.5});
        const QColor ink = cmyk;
        // Percentages are divided by 100, so 50 becomes 0.5 and 12.5 becomes 0.125. The tolerance
        // allows for QColor's own rounding.
        QVERIFY(qAbs(ink.magentaF() - 0.5) < 1e-3 && qAbs(ink.blackF() - 0.125) < 1e-3);
        // An incomplete value leaves the colour made before.
        CmykColorValue partial(QVector<double>{0, 50, 100, 12.5});
        // This conversion has to come before the assignment, since it makes the colour that the
        // value then keeps.
        const QColor before = partial;
        partial = CmykColorValue(QVector<double>{10, 10});
        QCOMPARE(QColor(partial), before);
        CmykColorValue empty4;
        // In contrast to partial, no colour was ever made for this value, so there is none to fall
        // back on and the result is invalid.
        QVERIFY(!QColor(empty4).isValid());

        CmykColorValue fromColour(QColor::fromCmykF(0.25, 0.5, 0.75, 0.1));
        QVERIFY(near(fromColour.coordinates(), {25, 50, 75, 10}, 0.01));
    }

    void cmykText()
    {
        CmykColorValue cmyk(QVector<double>{0, 50, 100, 12.5});
        QCOMPARE(cmyk.toString(), QString("CMYK = { 0 50 100 12.5 }"));
        SixColorValue six(QVector<double>{1, 2, 3, 4, 5, 6});
        // The text of a six-colour value is the CMYK one and leaves out the two extra inks.
        QCOMPARE(six.toString(), QString("CMYK = { 1 2 3 4 }"));
    }

    void srgbConversions()
    {
        RgbColorValue rgb(10.0, 20.0, 30.0);
        RgbColorValue out;
        QVERIFY(rgb.convertToSrgb(out));
        // RGB coordinates pass through unchanged, as if they were sRGB already.
        QCOMPARE(out.coordinates(), rgb.coordinates());

        CmykColorValue paper(QVector<double>{0, 0, 0, 0});
        QVERIFY(paper.convertToSrgb(out));
        // No ink means bare paper, which is near white. The limits leave room for the paper tint
        // in the profile.
        QVERIFY2(out.R() > 220 && out.G() > 220 && out.B() > 210, qPrintable(show(out.coordinates())));
        // out is reused for cyan, so the paper result must be saved first.
        const QVector<double> paperFirst = out.coordinates();
        CmykColorValue cyan(QVector<double>{100, 0, 0, 0});
        QVERIFY(cyan.convertToSrgb(out));
        // Cyan ink absorbs red, so red must be the lowest channel.
        QVERIFY2(out.R() < out.G() && out.R() < out.B(), qPrintable(show(out.coordinates())));
        // The profile's transform is made once: paper again gives what it gave first.
        QVERIFY(paper.convertToSrgb(out));
        // Exact equality is meant here: a transform disturbed by the cyan conversion in between
        // would show up as a difference.
        QCOMPARE(out.coordinates(), paperFirst);
        EightColorValue eight(QVector<double>{0, 0, 0, 100, 0, 0, 0, 0});
        QVERIFY(eight.convertToSrgb(out));
        // Black ink alone must come out dark and nearly neutral, with neighbouring channels at
        // most 3 apart.
        QVERIFY2(out.R() < 60 && near(out.R(), out.G(), 3.0) && near(out.G(), out.B(), 3.0),
                 qPrintable(show(out.coordinates())));
    }

    // Colours beyond the sRGB gamut (solid press inks, saturated Lab) come
    // back clipped to 0-255: an sRGB value is a colour to paint, never an
    // invalid one that would show as black.
    void srgbOfOutOfGamutColoursIsClipped_data()
    {
        QTest::addColumn<QString>("space");
        QTest::addColumn<QVector<double>>("values");
        QTest::newRow("solid cyan") << "CMYK" << QVector<double>{100, 0, 0, 0};
        QTest::newRow("cyan and yellow") << "CMYK" << QVector<double>{100, 0, 100, 0};
        QTest::newRow("solid yellow") << "CMYK" << QVector<double>{0, 0, 100, 0};
        QTest::newRow("saturated green Lab") << "Lab" << QVector<double>{50, -90, 60};
        QTest::newRow("saturated blue Lab") << "Lab" << QVector<double>{30, 60, -110};
    }

    void srgbOfOutOfGamutColoursIsClipped()
    {
        QFETCH(QString, space);
        QFETCH(QVector<double>, values);
        std::unique_ptr<ColorValue> value;
        if (space == QLatin1String("CMYK"))
            value = std::make_unique<CmykColorValue>(values);
        else
            value = std::make_unique<LabColorValue>(values[0], values[1], values[2]);
        RgbColorValue out;
        QVERIFY(value->convertToSrgb(out));
        const QVector<double> rgb = out.coordinates();
        QCOMPARE(rgb.size(), 3);
        bool clipped = false;
        for (double channel : rgb) {
            QVERIFY2(channel >= 0.0 && channel <= 255.0, qPrintable(show(rgb)));
            // Clipping sets a channel to the limit itself, so comparing with exactly 0 or 255 is
            // sound.
            clipped = clipped || channel == 0.0 || channel == 255.0;
        }
        // Without a channel at a limit the colour would lie inside the gamut and the row would
        // prove nothing about clipping.
        QVERIFY2(clipped, qPrintable(show(rgb)));
        // A channel outside 0 to 255 would give an invalid QColor, as qcolorConversions shows.
        QVERIFY(QColor(out).isValid());
    }

    void failedSrgbConversionLeavesBlack()
    {
        LogCapture log;
        const QString profile = ProfilesDirectory::getInstance()->cmykPlus2ProfilePath();
        // QFile::copy does not overwrite, so the profile has to be removed first. The test's
        // source text takes its place, and the transform cannot be made from that. The profile is
        // not put back, so a later test must not rely on converting six-colour values.
        QVERIFY(QFile::remove(profile));
        QVERIFY(QFile::copy(QFINDTESTDATA("tst_DeviceColorValues.cpp"), profile));
        SixColorValue six(QVector<double>{0, 0, 0, 0, 0, 0});
        RgbColorValue out(1.0, 1.0, 1.0);
        QVERIFY(!six.convertToSrgb(out));
        // The output held 1, 1, 1 before, so the zeros were written by the failed conversion.
        QCOMPARE(out.coordinates(), QVector<double>({0.0, 0.0, 0.0}));
        // Just the start is compared, because the engine's error follows it.
        QVERIFY(log.texts().last().startsWith(
            "DeviceDependentColorValue::convertToSrgb(): QuvTransformCreateHandleFromTwoProfiles() failed. Error="));
    }

    void labThroughPrinterProfiles()
    {
        const QString cmyk = ProfilesDirectory::getInstance()->cmykProfilePath();
        LabColorValue lab(60.0, 10.0, -20.0);
        ColorValue* device = nullptr;
        QVERIFY(lab.convertWithProfile(cmyk, device));
        // convertWithProfile hands over a new value through the pointer, and the caller has to
        // delete it.
        std::unique_ptr<ColorValue> owned(device);
        QCOMPARE(device->colorSpace(), kQuvColorSpace_CMYK);
        LabColorValue back(0.0, 0.0, 0.0);
        // The ink amounts go back through the same profile into a value that starts at 0, so a
        // match with lab must come from the import.
        QVERIFY(back.importWithProfile(cmyk, device->coordinates()));
        // The way to inks and back is not exact, so a deviation of up to 2 is accepted.
        QVERIFY2(near(back.coordinates(), lab.coordinates(), 2.0), qPrintable(show(back.coordinates())));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestDeviceColorValues)
#include "tst_DeviceColorValues.moc"
