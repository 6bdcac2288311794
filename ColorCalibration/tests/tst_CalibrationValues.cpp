// The calibration library's colour values, colour-space presets and the
// uniformity grid.

#include "CalibrationTestSupport.h"
#include "DisplayColorSpace.h"
#include "InterpolateLinear.h"
#include "PatchVec.h"
#include "UniformityGrid.h"
#include "XYZColorValue.h"

#include "TestEnvironment.h"

#include <Quartzel/QuartzelColors.h>

#include <QtTest>

using namespace CalibrationTest;

// Feeds colour values, presets, grids and the interpolator small inputs with results worked out
// beforehand, with no monitor or connection involved. Qt Test calls the private slots in order and
// runs a slot once per row when a slot of the same name ending in _data exists. Each slot builds
// its own objects, so no state passes from one to the next. Refused input shows up twice, as a
// false or default result and as a log line, so those slots start a LogRecorder before the call
// and check both.
class CalibrationValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void rgbValuesAndQColor();
    void conversions_data();
    void conversions();
    void missingCoordinatesAndSetters();
    void engineColours();
    void copiesNeverShareTheEngineHandle();
    void patchListsToEngineColours();
    void daylightWhite();
    void presets_data();
    void presets();
    void whitePointAndToneSetters();
    void namesAndTypes();
    void transferFunctionNeeds1024Points();
    void unknownType();
    void gridLoadsAsGiven();
    void gridWidensRows();
    void gridRefusesBadInput_data();
    void gridRefusesBadInput();
    void interpolation();
};

void CalibrationValuesTest::rgbValuesAndQColor()
{
    // A default RGB colour holds the marker for a missing coordinate in its three channels. Two of
    // them are compared with the literal -10000, so changing the constant alone would be noticed
    // here.
    CVAL::RgbColorValue empty;
    QCOMPARE(empty.R(), CVAL::ColorValue::NOT_A_COORDINATE);
    QCOMPARE(empty.G(), -10000.0);
    QCOMPARE(empty.B(), -10000.0);

    // Channels stay on the 0 to 255 scale and are not normalised: 128 is stored as 128.0. The way
    // back to QColor yields an opaque colour.
    CVAL::RgbColorValue orange(QColor(255, 128, 0));
    QCOMPARE(orange.coordinates(), (std::vector<double>{255, 128, 0}));
    const QColor color = orange;
    QCOMPARE(color.red(), 255);
    QCOMPARE(color.green(), 128);
    QCOMPARE(color.blue(), 0);
    QCOMPARE(color.alpha(), 255);

    // setValue leaves the cache alone until the next conversion.
    CVAL::RgbColorValue value(QColor(1, 2, 3));
    value.setValue(10, 20, 30);
    // A conversion that handed back the colour remembered from the constructor would give 1, 2, 3
    // here.
    const QColor converted = value;
    QCOMPARE(converted, QColor(10, 20, 30));
}

void CalibrationValuesTest::conversions_data()
{
    QTest::addColumn<double>("X");
    QTest::addColumn<double>("Y");
    QTest::addColumn<double>("Z");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // The sum is 95.047 + 100 + 108.883 = 303.93, so x = 95.047 / 303.93 = 0.31273 and y = 100 /
    // 303.93 = 0.32902.
    QTest::newRow("D65") << 95.047 << 100.0 << 108.883 << 0.3127 << 0.3290;
    QTest::newRow("equal energy") << 50.0 << 50.0 << 50.0 << 1.0 / 3 << 1.0 / 3;
}

void CalibrationValuesTest::conversions()
{
    QFETCH(double, X);
    QFETCH(double, Y);
    QFETCH(double, Z);
    QFETCH(double, x);
    QFETCH(double, y);
    CVAL::XYZColorValue xyz({X, Y, Z});
    CVAL::YxyColorValue yxy;
    QVERIFY(xyz.convertTo(yxy));
    QCOMPARE(yxy.Y(), Y);
    // The expected chromaticities have four decimals, so half a unit of the fourth is allowed. Y
    // is carried over unchanged and can be compared directly.
    QVERIFY(qAbs(yxy.x() - x) < 5e-5);
    QVERIFY(qAbs(yxy.y() - y) < 5e-5);
    CVAL::XYZColorValue back;
    QVERIFY(yxy.convertTo(back));
    // The way back starts from the unrounded x and y, which is why this tolerance can be so much
    // tighter than the one above.
    QVERIFY(qAbs(back.X() - X) < 1e-9 && qAbs(back.Z() - Z) < 1e-9);
}

void CalibrationValuesTest::missingCoordinatesAndSetters()
{
    LogRecorder log;
    // A default XYZ colour adds up to zero, unlike the RGB default with its markers. x and y are
    // quotients by that sum, so the conversion has to refuse, and the target keeps its 7.
    CVAL::XYZColorValue black;
    CVAL::YxyColorValue untouched({7, 0.2, 0.3});
    QVERIFY(!black.convertTo(untouched));
    QCOMPARE(log.count(QStringLiteral("Cannot convert XYZ to Yxy when X+Y+Z == 0.")), 1);
    QCOMPARE(untouched.Y(), 7.0);

    // The conversion divides by y, and a y of 0.0005 is already refused although it is not exactly
    // zero.
    CVAL::YxyColorValue dim({100, 0.3127, 0.0005});
    CVAL::XYZColorValue out;
    QVERIFY(!dim.convertTo(out));
    QVERIFY(log.contains(QStringLiteral("Cannot convert Yxy to XYZ when y == 0.")));
    CVAL::YxyColorValue d65({100, 0.3127, 0.3290});
    QVERIFY(d65.convertTo(out));
    // X = 0.3127 / 0.3290 * 100 = 95.046 and Z = (1 - 0.3127 - 0.3290) / 0.3290 * 100 = 108.906.
    // The same target that was just refused can be filled afterwards.
    QVERIFY(qAbs(out.X() - 95.046) < 5e-4 && qAbs(out.Z() - 108.906) < 5e-4);

    CVAL::xyColorValue white;
    white.setValue(0.64, 0.33);
    QCOMPARE(white.x(), 0.64);
    QCOMPARE(white.y(), 0.33);
    // Built from an empty list, the colour has no place for x: the setter changes nothing and the
    // getter answers with the missing-coordinate marker.
    CVAL::xyColorValue none{std::vector<double>()};
    none.setx(0.3);
    QCOMPARE(none.x(), -10000.0);
}

void CalibrationValuesTest::engineColours()
{
    LogRecorder log;
    CVAL::XYZColorValue xyz({10, 20, 30});
    _QuvColor* handle = xyz;
    QVERIFY(handle);
    CVAL::YxyColorValue yxy({1, 2, 3});
    // Assigning from an engine colour needs the same colour space on both sides; nothing is
    // converted. The log gives the spaces as numbers, 0 for the XYZ source and 4 for the Yxy
    // target, which keeps its 1, 2, 3.
    yxy = handle;
    QVERIFY(log.contains(QStringLiteral("Attempt to assign color from colorspace 0 to colorspace 4.")));
    QCOMPARE(yxy.Y(), 1.0);

    CVAL::XYZColorValue copy;
    copy = handle;
    QCOMPARE(copy.coordinates(), (std::vector<double>{10, 20, 30}));
    // Every conversion makes a fresh colour.
    _QuvColor* second = xyz;
    QVERIFY(second);
    // A typed null selects the assignment from an engine colour; the refusal is visible in the log
    // alone, since an assignment has no result to test.
    _QuvColor* none = nullptr;
    copy = none;
    QVERIFY(log.contains(QStringLiteral("NULL QuvColorRef.")));
}

void CalibrationValuesTest::copiesNeverShareTheEngineHandle()
{
    CVAL::CalibrationPatch patch;
    patch.target.setValue(1, 2, 3);
    // Converting before copying matters: a colour that keeps its engine handle would hold one at
    // the moment the patch is copied and assigned.
    QVERIFY(static_cast<_QuvColor*>(patch.target));
    // Both patches release their own handle (or none): no double release.
    CVAL::CalibrationPatch copy(patch);
    CVAL::CalibrationPatch assigned;
    assigned = patch;
    QCOMPARE(copy.target.coordinates(), patch.target.coordinates());
    QCOMPARE(assigned.measurement.coordinates(), (std::vector<double>{0, 0, 0}));
}

void CalibrationValuesTest::patchListsToEngineColours()
{
    QList<CVAL::CalibrationPatch> patches;
    for (int i = 0; i < 3; ++i) {
        CVAL::CalibrationPatch patch;
        // Target red is 10 * i and measured Y is i, so a value read back later tells which patch
        // it came from.
        patch.target.setValue(10 * i, 0, 0);
        patch.measurement.setValue(i, 0.3, 0.3);
        patches << patch;
    }
    CVAL::PatchVec vec(patches);
    QVector<_QuvColor*> targets;
    QVector<_QuvColor*> measured;
    QVERIFY(vec.quvTargets(targets));
    QVERIFY(vec.quvMeasurements(measured));
    QCOMPARE(targets.size(), 3);
    CVAL::RgbColorValue second;
    // Both vectors follow the order of the patch list: entry 1 has red 10 * 1, and entry 2 of the
    // measurements has Y = 2.
    second = targets[1];
    QCOMPARE(second.R(), 10.0);
    CVAL::YxyColorValue third;
    third = measured[2];
    QCOMPARE(third.Y(), 2.0);
    // The caller has to release the colours it was given, here three targets and three
    // measurements.
    for (_QuvColor* color : targets + measured)
        QuvColorRelease(color);
}

void CalibrationValuesTest::daylightWhite()
{
    CVAL::YxyColorValue white;
    QVERIFY(white.fromTemperature(6500, false));
    // The daylight curve at 6500 K gives x = 0.3128 and y = 0.3292. A black body of the same
    // temperature lies near y = 0.324, far outside the tolerance, so this tells the two curves
    // apart.
    QVERIFY(qAbs(white.x() - 0.3128) < 0.0005);
    QVERIFY(qAbs(white.y() - 0.3292) < 0.0005);
}

void CalibrationValuesTest::presets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("luminance");
    QTest::addColumn<double>("gamma");
    // A negative whiteX marks a row whose white comes from the engine, so the test asks just for a
    // plausible value.
    QTest::addColumn<double>("whiteX");
    QTest::addColumn<double>("redX");
    QTest::newRow("custom") << 0 << "custom" << 250.0 << 2.2 << 0.313 << 0.64;
    // Adobe RGB, sRGB, DCI-P3 and native leave gamma and the red primary at 0. They are the rows
    // for which isNonQuartzel must answer false; custom, NTSC and PAL/SECAM carry their own
    // figures.
    QTest::newRow("Adobe RGB") << 1 << "Adobe RGB" << 250.0 << 0.0 << 0.3127 << 0.0;
    QTest::newRow("sRGB") << 2 << "sRGB" << 120.0 << 0.0 << 0.3127 << 0.0;
    QTest::newRow("DCI-P3") << 5 << "DCI-P3" << 50.0 << 0.0 << -1.0 << 0.0;
    QTest::newRow("native") << 7 << "native" << 300.0 << 0.0 << -1.0 << 0.0;
    QTest::newRow("NTSC") << 8 << "NTSC" << 120.0 << 2.2 << 0.31 << 0.67;
    QTest::newRow("PAL/SECAM") << 9 << "PAL/SECAM" << 120.0 << 2.8 << 0.313 << 0.64;
}

void CalibrationValuesTest::presets()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(double, luminance);
    QFETCH(double, gamma);
    QFETCH(double, whiteX);
    QFETCH(double, redX);
    // The braces are needed: with round brackets this line would declare a function with a
    // parameter called type.
    DisplayColorSpace space{ColorCalibrator::eDisplayColorSpace(type)};
    QCOMPARE(space.name(), name);
    QCOMPARE(space.m_luminance, luminance);
    QCOMPARE(space.m_gamma, gamma);
    QCOMPARE(space.m_redPrimary.x(), redX);
    // A preset has white coordinates but no chosen white point: type and illuminant stay at -1
    // until a setter is called.
    QCOMPARE(space.m_whitePointType, -1);
    QCOMPARE(int(space.m_whitePointIlluminant), -1);
    QCOMPARE(space.m_sRGBGamma, false);
    QCOMPARE(space.isCustom(), type == 0);
    if (whiteX > 0)
        QVERIFY(qAbs(space.m_whitePoint.x() - whiteX) < 5e-4);
    else
        QVERIFY(space.m_whitePoint.x() > 0.25); // the engine's white of the space
    QCOMPARE(DisplayColorSpace::isNonQuartzel(ColorCalibrator::eDisplayColorSpace(type)), type == 0 || type >= 8);
}

void CalibrationValuesTest::whitePointAndToneSetters()
{
    LogRecorder log;
    DisplayColorSpace space(ColorCalibrator::sRGB);
    // Illuminant names are matched by case, so "d65" is refused and the space stays as it was.
    QVERIFY(!space.setWhitePointIlluminant(QStringLiteral("d65")));
    QCOMPARE(space.m_whitePointType, -1);
    QVERIFY(space.setWhitePointIlluminant(QStringLiteral("D65")));
    QCOMPARE(int(space.m_whitePointIlluminant), 2);
    QString name;
    QVERIFY(space.whitePointName(name));
    QCOMPARE(name, QStringLiteral("D65"));

    CVAL::xyColorValue white;
    white.setValue(0.3127, 0.329);
    QVERIFY(space.setWhitePoint(white));
    // White given as coordinates replaces the named illuminant, even though these are the
    // coordinates of D65.
    QVERIFY(!space.whitePointName(name));
    QVERIFY(!space.isWhitePointNative());
    QVERIFY(log.contains(QStringLiteral("setWhitePoint(0.3127, 0.329)")));
    QVERIFY(space.setWhitePointNative());
    QVERIFY(space.isWhitePointNative());

    QVERIFY(space.setNativeLuminance());
    // An explicit luminance cancels the native one; likewise a numeric gamma below switches the
    // sRGB curve off. The later call wins.
    QVERIFY(space.setLuminance(160));
    QCOMPARE(space.m_nativeLuminance, false);
    QCOMPARE(space.m_luminance, 160.0);
    QCOMPARE(space.m_brightness, 100.0);
    QVERIFY(space.setsRGBGamma());
    QVERIFY(space.setGamma(2.4));
    QCOMPARE(space.m_sRGBGamma, false);
    QCOMPARE(space.m_gamma, 2.4);
    QVERIFY(log.contains(QStringLiteral("gamma(2.4)")));
    QVERIFY(log.contains(QStringLiteral("set native luminance")));
    QVERIFY(log.contains(QStringLiteral("setLuminance(160)")));
    // True means that the space is predefined. The text passed in is the caller's position and
    // goes into the log line.
    QVERIFY(space.typeNotCustom(QStringLiteral("here.cpp:1")));
    QVERIFY(log.contains(QStringLiteral("ERROR here.cpp:1 : Cannot alter predefined colorspace.")));
}

void CalibrationValuesTest::namesAndTypes()
{
    // Space names ignore case, unlike illuminant names, but must match as a whole: "Adobe" does
    // not find "Adobe RGB".
    QCOMPARE(int(DisplayColorSpace::type(QStringLiteral("SRGB"))), 2);
    QCOMPARE(int(DisplayColorSpace::type(QStringLiteral("unknown"))), -1);
    QCOMPARE(int(DisplayColorSpace::type(QStringLiteral("Adobe"))), -1);
    QCOMPARE(int(DisplayColorSpace::type(QStringLiteral("pal/secam"))), 9);
    QVERIFY(!DisplayColorSpace::isNonQuartzel(ColorCalibrator::None));
}

void CalibrationValuesTest::transferFunctionNeeds1024Points()
{
    LogRecorder log;
    DisplayColorSpace space(ColorCalibrator::Custom);
    QVERIFY(space.setTransferFunction(std::vector<double>(1024, 0.5)));
    // The refused table holds 0.1 where the accepted one holds 0.5, so the last two checks show
    // that a refusal keeps the earlier table.
    QVERIFY(!space.setTransferFunction(std::vector<double>(1023, 0.1)));
    QVERIFY(log.contains(QStringLiteral("Transfer function requires 1024 data points.")));
    QCOMPARE(space.m_transferTable.size(), size_t(1024));
    QCOMPARE(space.m_transferTable[0], 0.5);
}

void CalibrationValuesTest::unknownType()
{
    LogRecorder log;
    // A constructor has no result to return, so the log line and the empty name are what tell an
    // unknown type apart.
    DisplayColorSpace space(ColorCalibrator::eDisplayColorSpace(12));
    QVERIFY(log.contains(QStringLiteral("Unknown display colorspace 12.")));
    QCOMPARE(space.name(), QString());
    QVERIFY(!space.isCustom());
}

void CalibrationValuesTest::gridLoadsAsGiven()
{
    UniformityGrid grid;
    grid.setSize(1, 3);
    std::vector<unsigned short> values{1, 2, 3, 4, 5, 6, 7, 8, 9};
    QVERIFY(grid.loadWithoutInterpolation(values));
    // Values lie point after point with three components each. Column 1, component 2 is index 1 *
    // 3 + 2 = 5, which holds 6; column 2, component 0 is index 6, which holds 7.
    QCOMPARE(int(grid.at(0, 1, UniformityGrid::Component2, false)), 6);
    QCOMPARE(int(grid.at(0, 2, UniformityGrid::Component0, false)), 7);
    // Three columns count as 3 when taken as given and as 6 when interpolated, for two halves of
    // three.
    QCOMPARE(grid.outputValuesPerRow(true), 6ul);
    QCOMPARE(grid.outputValuesPerRow(false), 3ul);
    LogRecorder log;
    QCOMPARE(int(grid.at(0, 0, UniformityGrid::eScalingComponent(3), false)), 8191);
    QVERIFY(log.contains(QStringLiteral("This should never happen.")));
    std::vector<unsigned short> out{42};
    // A grid loaded without interpolation has no widened rows to hand out, so the call refuses and
    // leaves the 42 in place.
    QVERIFY(!grid.toVector(out));
    QCOMPARE(out, std::vector<unsigned short>{42});
    QCOMPARE(UniformityGrid::valueRange(), 8191);
}

void CalibrationValuesTest::gridWidensRows()
{
    UniformityGrid grid;
    grid.setSize(1, 3);
    std::vector<unsigned short> values{10, 0, 0, 20, 0, 0, 30, 0, 0};
    QVERIFY(grid.load(values));
    QList<int> left;
    QList<int> right;
    for (unsigned long column = 0; column < 3; ++column)
        left << grid.at(0, column, UniformityGrid::Component0, true);
    grid.setScalar(ColorCalibrator::Right);
    for (unsigned long column = 0; column < 3; ++column)
        right << grid.at(0, column, UniformityGrid::Component0, true);
    // The row 10, 20, 30 widens to 10, 15, 20, 25, 30. Left is the default and takes the first
    // three, right the last three, and the middle 20 belongs to both.
    QCOMPARE(left, (QList<int>{10, 15, 20}));
    QCOMPARE(right, (QList<int>{20, 25, 30}));

    // Neighbours 5 and 10, either way round, meet at 7.
    UniformityGrid midpoint;
    midpoint.setSize(1, 2);
    // Component 0 rises from 5 to 10 and component 1 falls from 10 to 5. The mean 7.5 is rounded
    // down both ways; cutting the step of -2.5 to -2 would give 8 on the falling side.
    std::vector<unsigned short> pair{5, 10, 0, 10, 5, 0};
    QVERIFY(midpoint.load(pair));
    QCOMPARE(int(midpoint.at(0, 1, UniformityGrid::Component0, true)), 7);
    QCOMPARE(int(midpoint.at(0, 1, UniformityGrid::Component1, true)), 7);
}

void CalibrationValuesTest::gridRefusesBadInput_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    // Size and data are both absent in this row, and the message shows that missing data is
    // reported first.
    QTest::newRow("empty") << 0 << 0 << 0 << "No data.";
    QTest::newRow("no size") << 0 << 0 << 9 << "Must set grid size before loading values.";
    // A grid of 2 x 3 points needs 2 * 3 * 3 = 18 values.
    QTest::newRow("one short") << 2 << 3 << 17 << "Number of measurements (17) is inconsistent with grid size (r=2 x c=3 x 3).";
}

void CalibrationValuesTest::gridRefusesBadInput()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, count);
    QFETCH(QString, error);
    // Both ways of loading must refuse the same input with the same message. Zero rows mean that
    // setSize is not called at all.
    for (bool widened : {false, true}) {
        LogRecorder log;
        UniformityGrid grid;
        if (rows > 0)
            grid.setSize(rows, columns);
        std::vector<unsigned short> values(size_t(count), 1);
        QVERIFY(!(widened ? grid.load(values) : grid.loadWithoutInterpolation(values)));
        QVERIFY2(log.contains(error), qPrintable(log.lines.join('\n')));
    }
}

void CalibrationValuesTest::interpolation()
{
    LogRecorder log;
    InterpolateLinear fresh;
    // Without a distance there is nothing to divide by, so the answer is 0 and a log line.
    QCOMPARE(fresh.interpolate(10, 20, 1), 0);
    QVERIFY(log.contains(QStringLiteral("Interpolate: must setDeltaX() first.")));
    InterpolateLinear line;
    // Over the distance 0 to 2, position 1 is the middle: 10 and 20 give 15, while 10 and 5 give
    // 7.5, cut to 7.
    line.setDeltaX(0, 2);
    QCOMPARE(line.interpolate(10, 20, 1), 15);
    QCOMPARE(line.interpolate(10, 5, 1), 7);
}

// The class with Q_OBJECT sits in a source file, so its generated meta-object code has to be
// included after it, or linking fails.
PALIMOR_TEST_GUILESS_MAIN(CalibrationValuesTest)
#include "tst_CalibrationValues.moc"
