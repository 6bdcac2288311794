/*
 * Checks the engine's string handles and name/value maps through their C functions. The small
 * helpers turn handles into std::string, with visible markers for a null, so a test can compare a
 * map's whole contents with one line of text. Strings handed out by the engine are released by the
 * code that asked for them, and several tests release one object and then read another to show
 * that the two do not depend on each other. Status variables start at -1, so a call that leaves
 * its status unwritten is noticed.
 */
#include "Quartzel.h"
#include "TestEnvironment.h"

#include <string>

// Engine strings and name/value maps.
namespace {

std::string utf8Of(QuvUniStringRef string)
{
    char* copy = QuvUniStringCopyCStringData(string);
    // The text is taken over before the C copy is released. A null copy gives the marker, and the
    // release below then receives null, which nullIsRefusedQuietly checks to be allowed.
    std::string text = copy ? copy : "<null>";
    QuvUniCStringRelease(copy);
    return text;
}

QuvUniStringRef text(const char* utf8)
{
    return QuvUniStringCreate(utf8);
}

void addValue(QuvNameValueMapRef map, const char* name, const char* value)
{
    QuvUniStringRef nameString = text(name);
    QuvUniStringRef valueString = text(value);
    KZRStatus status = -1;
    QuvNameValueMapAddValue(map, nameString, valueString, &status);
    // Both strings go back right after the add, although later lookups still need their text, so
    // the map has to hold them on its own.
    QuvUniStringRelease(nameString);
    QuvUniStringRelease(valueString);
    // A failed comparison here leaves only this helper; the calling test is marked as failed but
    // runs on.
    QCOMPARE(status, KZR_SUCCESS);
}

std::string valueOf(QuvNameValueMapRef map, const char* name, KZRStatus* status)
{
    QuvUniStringRef nameString = text(name);
    QuvUniStringRef value = QuvNameValueMapGetValue(map, nameString, status);
    QuvUniStringRelease(nameString);
    const std::string result = value ? utf8Of(value) : "<absent>";
    QuvUniStringRelease(value);
    return result;
}

// "name=value" pairs in the order the map reports its names.
std::string entriesOf(QuvNameValueMapRef map)
{
    int count = -1;
    KZRStatus status = -1;
    QuvUniStringRef* names = QuvNameValueMapGetNames(map, &count, &status);
    if (status != KZR_SUCCESS)
        return "<failed>";
    std::string result;
    for (int i = 0; i < count; ++i) {
        KZRStatus valueStatus = -1;
        const std::string name = utf8Of(names[i]);
        // The name goes back in as a new string, so the lookup has to match by text and not by
        // handle. A name without a value would show the absent marker.
        result += (i ? " " : "") + name + "=" + valueOf(map, name.c_str(), &valueStatus);
    }
    for (int i = 0; i < count; ++i)
        QuvUniStringRelease(names[i]);
    return result;
}

}

class TestQuartzelStrings : public QObject
{
    Q_OBJECT
private slots:
    void roundTripsThroughEveryForm_data()
    {
        // The rows cover each UTF-8 length: one byte a character for ASCII, two for the accented
        // letters, three for CJK and four beyond the basic plane.
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << "sRGB-Profile.icc";
        QTest::newRow("empty") << "";
        QTest::newRow("latin") << QString::fromUtf8("Größe ½ café");
        QTest::newRow("cjk") << QString::fromUtf8("色彩管理");
        QTest::newRow("beyond the basic plane") << QString::fromUtf8("patch 🎨 𝔸");
    }
    void roundTripsThroughEveryForm()
    {
        QFETCH(QString, text);
        const QByteArray utf8 = text.toUtf8();
        QuvUniStringRef fromUtf8 = QuvUniStringCreate(utf8.constData());
        QVERIFY(fromUtf8);
        QCOMPARE(QByteArray(QuvUniStringToUtf8(fromUtf8)), utf8);
        QCOMPARE(QByteArray::fromStdString(utf8Of(fromUtf8)), utf8);
        const std::wstring wide = QuvUniStringToWide(fromUtf8);
        QCOMPARE(QString::fromStdWString(wide), text);

        QuvUniStringRef fromWide = QuvUniStringCreateFromWide(wide.c_str());
        QCOMPARE(QByteArray::fromStdString(utf8Of(fromWide)), utf8);
        QuvUniStringRef fromUtf8Alias = QuvUniStringCreateFromUtf8(utf8.constData());
        QCOMPARE(QByteArray(QuvUniStringToUtf8(fromUtf8Alias)), utf8);
        QuvUniStringRelease(fromUtf8);
        QuvUniStringRelease(fromWide);
        QuvUniStringRelease(fromUtf8Alias);
    }

    void badTextIsRepairedNotLost()
    {
        // Broken bytes turn into U+FFFD, which is EF BF BD. The cut sequence gives one mark, the
        // over-long form two and the surrogate three, one for each of its bytes. Literals are
        // split before a b because it would otherwise be read as a further hex digit.
        const struct {
            const char* bytes;
            std::string expected;
        } cases[] = {
            {"a\xff" "b", "a\xEF\xBF\xBD" "b"},               // stray byte
            {"caf\xc3", "caf\xEF\xBF\xBD"},                  // cut sequence
            {"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},        // over-long form
            {"\xed\xa0\x80x", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"}, // surrogate
        };
        for (const auto& c : cases) {
            QuvUniStringRef string = QuvUniStringCreate(c.bytes);
            QCOMPARE(utf8Of(string), c.expected);
            QuvUniStringRelease(string);
        }
        // 0x110000 lies one past the last code point and 0xD800 is half a surrogate pair, so both
        // become U+FFFD. The first value needs a wchar_t of 32 bits.
        const wchar_t invalidWide[] = {L'x', wchar_t(0x110000), wchar_t(0xD800), 0};
        QuvUniStringRef wide = QuvUniStringCreateFromWide(invalidWide);
        QCOMPARE(utf8Of(wide), std::string("x\xEF\xBF\xBD\xEF\xBF\xBD"));
        QuvUniStringRelease(wide);
    }

    void eightBitTextIsUtf8OrLatin1()
    {
        QuvUniStringRef ascii = QuvUniStringCreateFromMBCS("Profiles");
        QuvUniStringRef utf8 = QuvUniStringCreateFromMBCS("caf\xc3\xa9");
        // E9 alone is not valid UTF-8, so the text is read as Latin-1, where it is é, and comes
        // out as C3 A9.
        QuvUniStringRef latin1 = QuvUniStringCreateFromMBCS("caf\xe9");
        QCOMPARE(utf8Of(ascii), std::string("Profiles"));
        QCOMPARE(utf8Of(utf8), std::string("caf\xc3\xa9"));
        QCOMPARE(utf8Of(latin1), std::string("caf\xc3\xa9"));
        QuvUniStringRelease(ascii);
        QuvUniStringRelease(utf8);
        QuvUniStringRelease(latin1);
    }

    void nullIsRefusedQuietly()
    {
        QVERIFY(!QuvUniStringCreate(nullptr));
        QVERIFY(!QuvUniStringCreateFromUtf8(nullptr));
        QVERIFY(!QuvUniStringCreateFromWide(nullptr));
        QVERIFY(!QuvUniStringCreateFromMBCS(nullptr));
        QVERIFY(!QuvUniStringCopyCStringData(nullptr));
        QVERIFY(!QuvUniStringCopyCString(nullptr));
        QVERIFY(!QuvUniStringToWide(nullptr));
        QVERIFY(!QuvUniStringToUtf8(nullptr));
        QuvUniStringRelease(nullptr);
        QuvUniCStringRelease(nullptr);
        QuvNameValueMapRelease(nullptr);
    }

    void copiesBelongToTheCaller()
    {
        QuvUniStringRef string = text("white");
        char* copy = QuvUniStringCopyCString(string);
        // The copy can be changed without touching the string, and stays readable after the string
        // is released.
        copy[0] = 'W';
        QCOMPARE(std::string(QuvUniStringToUtf8(string)), std::string("white"));
        QuvUniStringRelease(string);
        QCOMPARE(std::string(copy), std::string("White"));
        QuvUniCStringRelease(copy);
    }

    void mapKeepsInsertionOrderAndLastValueWins()
    {
        KZRStatus status = -1;
        QuvNameValueMapRef map = QuvNameValueMapCreate(&status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(entriesOf(map), std::string());
        addValue(map, "Row", "3");
        addValue(map, "Column", "12");
        addValue(map, "Page", "1");
        // A repeated name takes the new value but keeps its first place, so Column stays between
        // Row and Page.
        addValue(map, "Column", "13");
        QCOMPARE(entriesOf(map), std::string("Row=3 Column=13 Page=1"));
        QCOMPARE(valueOf(map, "Column", &status), std::string("13"));
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(valueOf(map, "SampleID", &status), std::string("<absent>"));
        QCOMPARE(status, KZR_NOT_PRESENT);
        // Names are matched with their case: Row is there, row is not.
        QCOMPARE(valueOf(map, "row", &status), std::string("<absent>"));
        QuvNameValueMapRelease(map);
    }

    void namesAndValuesOutliveTheMap()
    {
        QuvNameValueMapRef map = QuvNameValueMapCreate(nullptr);
        addValue(map, "CreatorApp", "Palimor");
        int count = 0;
        QuvUniStringRef* names = QuvNameValueMapGetNames(map, &count, nullptr);
        QCOMPARE(count, 1);
        QuvUniStringRef name = names[0];
        QuvUniStringRef value = QuvNameValueMapGetValue(map, name, nullptr);
        // The map goes first, so both strings below must live on without it.
        QuvNameValueMapRelease(map);
        QCOMPARE(utf8Of(name), std::string("CreatorApp"));
        QCOMPARE(utf8Of(value), std::string("Palimor"));
        QuvUniStringRelease(name);
        QuvUniStringRelease(value);
    }

    void appendAddsEntriesInOrder()
    {
        QuvNameValueMapRef destination = QuvNameValueMapCreate(nullptr);
        QuvNameValueMapRef source = QuvNameValueMapCreate(nullptr);
        addValue(destination, "a", "1");
        addValue(destination, "b", "2");
        addValue(source, "c", "3");
        // The name a is already in the destination, so its value changes in place; c is new and
        // goes to the end.
        addValue(source, "a", "9");
        KZRStatus status = -1;
        QuvNameValueMapAppend(destination, source, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(entriesOf(destination), std::string("a=9 b=2 c=3"));
        QCOMPARE(entriesOf(source), std::string("c=3 a=9"));
        // Appending a map to itself must finish and change nothing, as each name is already there
        // with the same value.
        QuvNameValueMapAppend(destination, destination, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(entriesOf(destination), std::string("a=9 b=2 c=3"));
        QuvNameValueMapRelease(destination);
        QuvNameValueMapRelease(source);
    }

    void badArgumentsGiveStatuses()
    {
        QuvNameValueMapRef map = QuvNameValueMapCreate(nullptr);
        QuvUniStringRef name = text("n");
        KZRStatus status = -1;
        // The map is empty, so 7 cannot be a real answer; finding it again shows that a refused
        // call leaves the count alone.
        int count = 7;
        QuvNameValueMapAddValue(nullptr, name, name, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QuvNameValueMapAddValue(map, name, nullptr, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QVERIFY(!QuvNameValueMapGetNames(map, nullptr, &status));
        QCOMPARE(status, KZR_INVALID_PTR);
        QVERIFY(!QuvNameValueMapGetNames(nullptr, &count, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QCOMPARE(count, 7);
        // A handle of another family is refused, not misread.
        QuvNameValueMapAddValue(reinterpret_cast<QuvNameValueMapRef>(name), name, name, &status);
        QCOMPARE(status, KZR_HANDLE_NOT_VALID);
        QuvNameValueMapAppend(map, nullptr, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // None of the refused calls may have left an entry behind.
        QCOMPARE(entriesOf(map), std::string());
        QuvUniStringRelease(name);
        QuvNameValueMapRelease(map);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelStrings)
#include "tst_QuartzelStrings.moc"
