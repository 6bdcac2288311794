/*
 * Checks the conversions between Qt types and the colour engine: EngineString texts,
 * case-insensitive comparisons, lookup tables, colours, number arrays and name/value maps. The
 * test class has no fields, so the tests do not depend on their order, and engine objects they
 * create directly are released in the same test. Arrays are preset with marker values to show
 * which slots a call leaves untouched. Null maps are passed on purpose to pin down what each
 * helper returns when the engine refuses.
 */
#include "BlackCoordinate.h"
#include "Color.h"
#include "EngineString.h"
#include "LabColorValue.h"
#include "QuartzelUtilities.h"
#include "TestEnvironment.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QTest>

namespace {

// Decodes through the engine's own UTF-8 export, so these checks do not lean on fromUniString or
// EngineString.
QString engineText(QuvUniStringRef string)
{
    return QString::fromUtf8(QuvUniStringToUtf8(string));
}

}

class TestQuartzelUtilities : public QObject
{
    Q_OBJECT

private slots:
    void adaptorRoundTrips()
    {
        // The u-umlaut takes two bytes in UTF-8, and U+1F308 takes four bytes there and a
        // surrogate pair in QString. A conversion that works one unit at a time would break on
        // them.
        const QString text = QString::fromUtf8("Gr\u00fcn \U0001F308 Profil");
        EngineString adaptor(text);
        QCOMPARE(QString::fromUtf8(adaptor.toUtf8()), text);
        QCOMPARE(EngineString(adaptor.toWide()).text(), text);
        QCOMPARE(engineText(adaptor.uniString()), text);
        // createUniString gives the caller a string to release, whereas the result of uniString is
        // used above without a release.
        QuvUniStringRef owned = adaptor.createUniString();
        QCOMPARE(EngineString(owned).text(), text);
        QuvUniStringRelease(owned);
        // Copies share the text only.
        EngineString copy(adaptor);
        QCOMPARE(copy.text(), text);
        QVERIFY(copy.uniString() != adaptor.uniString());
    }

    void nullAndEmptyTexts()
    {
        // The cast picks the constructor for engine strings; the one further down picks the
        // constructor for wide text.
        const EngineString fromNull(static_cast<QuvUniStringRef>(nullptr));
        QVERIFY(fromNull.text().isEmpty());
        EngineString empty(fromNull);
        QuvUniStringRef string = empty.uniString();
        // Even an empty text that came from null yields a real engine string, not a null
        // reference.
        QVERIFY(string);
        QCOMPARE(engineText(string), QString());
        QVERIFY(EngineString(static_cast<const wchar_t*>(nullptr)).text().isEmpty());
    }

    void assignmentReplacesEverything()
    {
        EngineString adaptor(QStringLiteral("first"));
        // Asking for every form first means that a kept conversion of "first" would show up after
        // the assignment.
        adaptor.toUtf8();
        adaptor.toWide();
        adaptor.uniString();
        adaptor = QStringLiteral("second");
        QCOMPARE(QString::fromUtf8(adaptor.toUtf8()), QStringLiteral("second"));
        QCOMPARE(engineText(adaptor.uniString()), QStringLiteral("second"));
        EngineString other(QStringLiteral("third"));
        adaptor = other;
        QCOMPARE(adaptor.text(), QStringLiteral("third"));
    }

    void caseInsensitiveComparisons()
    {
        QVERIFY(endsWithIgnoringCase(QStringLiteral("Profile.ICC"), QStringLiteral(".icc")));
        QVERIFY(!endsWithIgnoringCase(QStringLiteral("Profile.icm"), QStringLiteral(".icc")));
        QVERIFY(equalsIgnoringCase(QStringLiteral("Palimor"), QStringLiteral("PALIMOR")));
        // A text that is only the beginning of the other must not count as equal.
        QVERIFY(!equalsIgnoringCase(QStringLiteral("Palimor"), QStringLiteral("Palimo")));
    }

    void tables()
    {
        QCOMPARE(QuartzelUtilities::daylightTemperature(0), 5003);
        QCOMPARE(QuartzelUtilities::daylightTemperature(2), 6504);
        QCOMPARE(QuartzelUtilities::daylightTemperature(3), 7504);
        QCOMPARE(QuartzelUtilities::daylightTemperature(4), -1);
        QCOMPARE(QuartzelUtilities::daylightTemperature(-1), -1);

        // The position in the list is the colour-space number: 9 has 4 coordinates, 12 has 36, 13
        // to 16 run from 5 to 8, and 11 and 18 have no count.
        const QList<int> counts = {3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 3, -1, 36, 5, 6, 7, 8, 3, -1};
        for (int space = 0; space < counts.size(); ++space)
            QCOMPARE(QuartzelUtilities::coordinateCount(space), counts[space]);
        QCOMPARE(QuartzelUtilities::coordinateCount(29), -1);

        QCOMPARE(QuartzelUtilities::colorSpaceShortName(1), QStringLiteral("Lab"));
        QCOMPARE(QuartzelUtilities::colorSpaceShortName(6), QStringLiteral("Gray"));
        QCOMPARE(QuartzelUtilities::colorSpaceShortName(13), QStringLiteral("5 CLR"));
        QCOMPARE(QuartzelUtilities::colorSpaceShortName(17), QStringLiteral("Lch"));
        // Space 12 has a coordinate count but no short name, so an empty name does not mean an
        // unknown space.
        QCOMPARE(QuartzelUtilities::colorSpaceShortName(12), QString());

        // The keys are single bits, not channel counts: 1, 2 and 4 all mean 3 channels, then each
        // doubling adds one, from 8 with 4 up to 128 with 8.
        const QMap<int, int> channels = {{1, 3}, {2, 3}, {4, 3}, {8, 4}, {16, 5}, {32, 6}, {64, 7}, {128, 8}, {256, -1}, {0, -1}};
        for (auto kind = channels.cbegin(); kind != channels.cend(); ++kind)
            QCOMPARE(QuartzelUtilities::channelCountForProfileKind(kind.key()), kind.value());
        // Here the position is the channel count. The result 29 means that no device space fits,
        // as for 2 or 9 channels; 6 channels give 14, whose coordinate count is 6 again.
        const QList<int> spaces = {29, 29, 29, 5, 9, 13, 14, 15, 16, 29};
        for (int count = 0; count < spaces.size(); ++count)
            QCOMPARE(QuartzelUtilities::deviceColorSpaceForChannelCount(count), spaces[count]);
    }

    void deviceColours()
    {
        // The number of values alone decides the colour space: four values give 9.
        QuvColorRef cmyk = QuartzelUtilities::deviceColorFromList({10, 20, 30, 40});
        QVERIFY(cmyk);
        KZRStatus status = KZR_SUCCESS;
        QCOMPARE(QuvColorGetColorSpace(cmyk, &status), 9);
        double values[4] = {};
        QuvColorGetCoordinates(cmyk, values, &status);
        QCOMPARE(values[3], 40.0);
        QuvColorRelease(cmyk);
    }

    void daylightChromaticities()
    {
        const QList<double> d65 = QuartzelUtilities::daylightChromaticity(2);
        QCOMPARE(d65.size(), 2);
        QVERIFY(qAbs(d65[0] - 0.3127) < 0.0005);
        QVERIFY(qAbs(d65[1] - 0.3290) < 0.0005);
        // 5003 is the table's temperature for index 0, so this checks D50 without going through
        // the index.
        const QList<double> d50 = QuartzelUtilities::convertColorTempTo_xy(5003);
        QVERIFY(qAbs(d50[0] - 0.3457) < 0.0005);
        QVERIFY(qAbs(d50[1] - 0.3585) < 0.0005);
        // -1 K is no daylight: the engine refuses it and nothing comes back.
        QVERIFY(QuartzelUtilities::daylightChromaticity(4).isEmpty());
    }

    void preferredColorSpaces()
    {
        Quvx::Color empty;
        // A colour without any values gives 29, the same answer as a channel count without a
        // device space.
        QCOMPARE(QuartzelUtilities::preferredColorSpace(empty), 29);
        Quvx::Color lab;
        lab.addColorValue(new Quvx::LabColorValue(50, 0, 0, 1, 0));
        QCOMPARE(QuartzelUtilities::preferredColorSpace(lab), 1);
        Quvx::Color xyz;
        xyz.addColorValue(new Quvx::XYZColorValue(20, 21, 22));
        QCOMPARE(QuartzelUtilities::preferredColorSpace(xyz), 0);
        xyz.addColorValue(new Quvx::LabColorValue(50, 0, 0, 1, 0));
        // The same colour moves from 0 to 1 once a Lab value joins its XYZ value.
        QCOMPARE(QuartzelUtilities::preferredColorSpace(xyz), 1);
    }

    void blackCurvePoints()
    {
        double x[3] = {-1, -1, -1};
        double y[3] = {-1, -1, -1};
        // An empty list gives -1 rather than 0 and writes nothing, so callers must test for a
        // negative count.
        QCOMPARE(QuartzelUtilities::blackCurvePointArrays({}, x, y), -1);
        QCOMPARE(x[0], -1.0);
        QCOMPARE(QuartzelUtilities::blackCurvePointArrays({BlackCoordinate(0, 0)}, nullptr, y), -1);
        QCOMPARE(QuartzelUtilities::blackCurvePointArrays({BlackCoordinate(0, 1), BlackCoordinate(50, 60)}, x, y), 2);
        QCOMPARE(x[1], 50.0);
        QCOMPARE(y[0], 1.0);
        // Two points fill two slots and the third keeps its marker; the arrays need room for as
        // many entries as the list has.
        QCOMPARE(x[2], -1.0);
    }

    void arrays()
    {
        const double values[] = {1, 2, 3, 4};
        QCOMPARE(QuartzelUtilities::listFromArray(values, 3), QList<double>({1, 2, 3}));
        QCOMPARE(QuartzelUtilities::vectorFromArray(values, 2), QVector<double>({1, 2}));
        // The last argument is a count, not an end index: two values from position 2 are 3 and 4.
        QCOMPARE(QuartzelUtilities::listFromArrayRange(values, 2, 2), QList<double>({3, 4}));
        double out[3] = {};
        QuartzelUtilities::copyToArray(QList<double>{7, 8}, out);
        QCOMPARE(out[1], 8.0);
        QCOMPARE(out[2], 0.0);
    }

    void mapsBothWays()
    {
        KZRStatus status = KZR_SUCCESS;
        QuvNameValueMapRef map = QuvNameValueMapCreate(&status);
        // The non-ASCII key and the empty value must both survive the round trip.
        const QMap<QString, QString> entries = {{"TableType", "2"}, {QString::fromUtf8("Gr\u00fcn"), "ja"}, {"Empty", ""}};
        QuartzelUtilities::qMapToNameValueMap(map, entries);
        QCOMPARE(QuartzelUtilities::nameValueMapToQMap(map), entries);

        // Loading merges into the given map: "Kept" stays, while "TableType" changes from "old" to
        // "2".
        QMap<QString, QString> merged = {{"Kept", "1"}, {"TableType", "old"}};
        QVERIFY(QuartzelUtilities::loadCxf3NameValueMap(map, merged));
        QCOMPARE(merged.value("Kept"), QStringLiteral("1"));
        QCOMPARE(merged.value("TableType"), QStringLiteral("2"));

        QString error;
        QMap<QString, QString> into = {{"Kept", "1"}};
        QVERIFY(QuartzelUtilities::nameValueMapToQMapWithError(map, into, error));
        // The three entries of the engine map join the one already there; the target is not
        // cleared first.
        QCOMPARE(into.size(), 4);
        QVERIFY(error.isEmpty());
        QuvNameValueMapRelease(map);
    }

    void refusedMapsGiveErrors()
    {
        QString error;
        QVERIFY(!QuartzelUtilities::qMapToNameValueMapWithError(nullptr, {{"Key", "v"}}, error));
        QCOMPARE(error, QStringLiteral("Error converting QMap entry to QuvnameValueMap entry. key: Key"));
        QMap<QString, QString> into;
        QVERIFY(!QuartzelUtilities::nameValueMapToQMapWithError(nullptr, into, error));
        QCOMPARE(error, QStringLiteral("Error converting QuvnameValueMap to QMap."));
        // This form returns only a map, so a caller can't tell a refused map from an empty one.
        QVERIFY(QuartzelUtilities::nameValueMapToQMap(nullptr).isEmpty());
        QVERIFY(!QuartzelUtilities::loadCxf3NameValueMap(nullptr, into));
        QVERIFY(!QuartzelUtilities::addNameValue(nullptr, "a", "b"));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelUtilities)
#include "tst_QuartzelUtilities.moc"
