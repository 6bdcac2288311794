// The LUT compressor and its run-time compression library, with a staged
// library whose answers the test chooses.

#include "CalibrationTestSupport.h"
#include "DynamicLibrary.h"
#include "HarnbyDisplayCompressionMac.h"
#include "TarnelHubDisplayController.h"
#include "Util.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

using namespace CalibrationTest;

namespace compressortest {

using SetScript = void (*)(int, int, const uint8_t*, uint16_t, int);
using Calls = int (*)();
using Value = int (*)(int);

// An application tree whose Frameworks folder holds the given library as the compressor.
class StagedTree
{
public:
    explicit StagedTree(const QString& library)
    {
        // The bin folder must exist although nothing is put in it, because the library path goes
        // through bin/.. to reach Frameworks.
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Frameworks"));
        // An empty name leaves Frameworks empty, which stages an application without the library.
        if (!library.isEmpty())
            QFile::copy(library, m_dir.path() + QStringLiteral("/Frameworks/libCompression.so.1"));
        Util::setAppPathOverride(m_dir.path() + QStringLiteral("/bin"));
    }
    ~StagedTree()
    {
        // The libraries are freed while their file still exists: m_dir deletes the tree only after
        // this body has run.
        DynamicLibrary::freeAll();
        Util::setAppPathOverride(QString());
    }
    QString libraryPath() const
    {
        // The bin/.. part stays as written because libraryAbsentIsTriedAgain compares this text
        // with the logged path.
        return m_dir.path() + QStringLiteral("/bin/../Frameworks/libCompression.so.1");
    }

private:
    QTemporaryDir m_dir;
};

}

using namespace compressortest;

// Before each test the scripted library is staged and loaded through the test's own handle.
// Answers set there reach the compressor because both load the same file. A test that needs
// another library stages a second tree, whose path override replaces the first.
class LutCompressorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void libraryAbsentIsTriedAgain();
    void functionMissing();
    void valuesReachTheLibraryIn14Bits();
    void noSteepValues();
    void steepArray();
    void sizeQueryFails();
    void compressionFails();
    void clearRange();
    void ourLibraryThroughTheController();

private:
    void script(int sizeResult, int compressResult, const QByteArray& range, uint16_t word);

    std::unique_ptr<StagedTree> m_tree;
    QLibrary* m_library = nullptr;
};

void LutCompressorTest::init()
{
    m_tree = std::make_unique<StagedTree>(QStringLiteral(SCRIPTED_COMPRESSION));
    m_library = new QLibrary(m_tree->libraryPath());
    QVERIFY(m_library->load());
}

void LutCompressorTest::cleanup()
{
    // The handle is given up first, since resetting the tree deletes the file it was loaded from.
    m_library->unload();
    delete m_library;
    m_library = nullptr;
    m_tree.reset();
}

// Must run before the compressor is used. A result of 0 means success. The range is passed without
// a length, and each caller supplies six bytes; the word follows them in the steep array. The
// final 4 matches the four data bytes expected in valuesReachTheLibraryIn14Bits.
void LutCompressorTest::script(int sizeResult, int compressResult, const QByteArray& range, uint16_t word)
{
    auto set = reinterpret_cast<SetScript>(m_library->resolve("scriptedCompressionSet"));
    QVERIFY(set);
    set(sizeResult, compressResult, reinterpret_cast<const uint8_t*>(range.constData()), word, 4);
}

void LutCompressorTest::libraryAbsentIsTriedAgain()
{
    StagedTree empty{QString()};
    LogRecorder log;
    CategoryRecorder files;
    HarnbyDisplayCompressionMac compressor;
    // Filled outputs make it visible that a failed load leaves both untouched.
    std::vector<unsigned char> steep{1};
    std::vector<unsigned char> data{2};
    QVERIFY(!compressor.getCompressedData({1, 2, 3}, steep, data));
    QVERIFY(!compressor.getCompressedData({1, 2, 3}, steep, data));
    // Two messages for two calls show that a failed load is not remembered: the second call tries
    // again.
    QCOMPARE(log.count(QStringLiteral("Loading compression library at '%1'.").arg(empty.libraryPath())), 2);
    QCOMPARE(log.count(QStringLiteral("Could not load compression library.")), 2);
    QVERIFY(files.lines[Logger::LOG_COMPRESSION].contains(QStringLiteral("getCompressionData() failed.")));
    QCOMPARE(steep, std::vector<unsigned char>{1});
    QCOMPARE(data, std::vector<unsigned char>{2});
}

void LutCompressorTest::functionMissing()
{
    StagedTree withoutFunction{QStringLiteral(SCRIPTED_COMPRESSION_WITHOUT_FUNCTION)};
    LogRecorder log;
    HarnbyDisplayCompressionMac compressor;
    QVERIFY(!compressor.isLoaded());
    QVERIFY(log.contains(QStringLiteral("Could not initialize compression library.")));
    QVERIFY(!compressor.isLoaded());
    QCOMPARE(log.count(QStringLiteral("Loading library")), 2);
}

void LutCompressorTest::valuesReachTheLibraryIn14Bits()
{
    script(0, 0, QByteArray(6, 0), 0);
    HarnbyDisplayCompressionMac compressor;
    std::vector<unsigned char> steep;
    std::vector<unsigned char> data;
    // The two low bits are dropped without rounding: 0xFFFF >> 2 is 0x3FFF, 4 >> 2 is 1 and 3 >> 2
    // is 0.
    QVERIFY(compressor.getCompressedData({0xFFFF, 0x0004, 0x0003}, steep, data));
    auto value = reinterpret_cast<Value>(m_library->resolve("scriptedCompressionValue"));
    QCOMPARE(value(0), 0x3FFF);
    QCOMPARE(value(1), 0x0001);
    QCOMPARE(value(2), 0x0000);
    QCOMPARE(data, (std::vector<unsigned char>{0xA0, 0xA1, 0xA2, 0xA3}));
}

void LutCompressorTest::noSteepValues()
{
    script(0, 0, QByteArray(6, 0), 16);
    HarnbyDisplayCompressionMac compressor;
    // The 9 must disappear: success without steep values empties the array instead of leaving it
    // alone.
    std::vector<unsigned char> steep{9};
    std::vector<unsigned char> data;
    QVERIFY(compressor.getCompressedData({1, 2, 3}, steep, data));
    QVERIFY(steep.empty());
}

void LutCompressorTest::steepArray()
{
    // The bytes are the little-endian words 1, 16 and 32; the word 3 comes after them in the
    // array.
    script(0, 0, QByteArray::fromHex("010010002000"), 3);
    HarnbyDisplayCompressionMac compressor;
    std::vector<unsigned char> steep;
    std::vector<unsigned char> data;
    QVERIFY(compressor.getCompressedData(std::vector<unsigned short>(8, 100), steep, data));
    // 264 bytes are an 8-byte header and 128 two-byte entries. The entries checked here hold their
    // own index, so the last, at (262 - 8) / 2 = 127, holds 127 with a zero high byte.
    QCOMPARE(steep.size(), size_t(264));
    QCOMPARE(hexText(std::vector<unsigned char>(steep.begin(), steep.begin() + 12)),
             QStringLiteral("01 00 10 00 20 00 03 00 00 00 01 00"));
    QCOMPARE(int(steep[263]), 0);
    QCOMPARE(int(steep[262]), 127);
}

void LutCompressorTest::sizeQueryFails()
{
    script(5, 0, QByteArray(6, 0), 0);
    CategoryRecorder files;
    HarnbyDisplayCompressionMac compressor;
    std::vector<unsigned char> steep;
    std::vector<unsigned char> data{7};
    QVERIFY(!compressor.getCompressedData({1, 2, 3}, steep, data));
    const QStringList& lines = files.lines[Logger::LOG_COMPRESSION];
    QVERIFY(lines.contains(QStringLiteral("Failed to get compression size. error = 5.")));
    QVERIFY(lines.contains(QStringLiteral("getCompressionLength() failed.")));
    QVERIFY(lines.contains(QStringLiteral("getCompressionData() failed.")));
    auto calls = reinterpret_cast<Calls>(m_library->resolve("scriptedCompressionCalls"));
    // A single call means that compression is not attempted once the size query has failed.
    QCOMPARE(calls(), 1);
    // Unlike a failed load, this failure empties data.
    QVERIFY(data.empty());
}

void LutCompressorTest::compressionFails()
{
    script(0, 7, QByteArray(6, 0), 0);
    CategoryRecorder files;
    HarnbyDisplayCompressionMac compressor;
    std::vector<unsigned char> steep{4};
    std::vector<unsigned char> data;
    QVERIFY(!compressor.getCompressedData({1, 2, 3}, steep, data));
    QVERIFY(files.lines[Logger::LOG_COMPRESSION].contains(QStringLiteral("Failed to get compressed data. error = 7.")));
    QVERIFY(data.empty());
    // The steep array keeps its 4 because a failed compression does not reach the step that
    // replaces it.
    QCOMPARE(steep, std::vector<unsigned char>{4});
}

void LutCompressorTest::clearRange()
{
    script(0, 0, QByteArray::fromHex("010000000000"), 16);
    HarnbyDisplayCompressionMac compressor;
    std::vector<unsigned char> data;
    QVERIFY(compressor.getCompressionData({1, 2}, data));
    std::vector<unsigned char> steep;
    QVERIFY(compressor.getSteepData(steep));
    QCOMPARE(steep.size(), size_t(264));
    compressor.clearRange();
    // After clearing, the call still succeeds but yields no steep values, so the 264 bytes from
    // before are removed.
    QVERIFY(compressor.getSteepData(steep));
    QVERIFY(steep.empty());
}

void LutCompressorTest::ourLibraryThroughTheController()
{
    StagedTree ours{PalimorTest::stageDir() + QStringLiteral("/Frameworks/libCompression.so.1")};
    // Declared after the tree so that it is destroyed before the libraries are freed.
    TarnelHubDisplayController hub;
    std::vector<unsigned short> lut(1024);
    // In 14 bits the ramp climbs by 16 per entry to 9584 at index 599, jumps by 6799 to 0x3FFF at
    // 600, then stays flat. Only that jump needs a steep value.
    for (size_t i = 0; i < lut.size(); ++i)
        lut[i] = (unsigned short)(i < 600 ? 64 * i : 65535);
    std::vector<unsigned char> steep;
    std::vector<unsigned char> data;
    QVERIFY(hub.testCompression(lut, steep, data));
    QCOMPARE(steep.size(), size_t(264));
    QCOMPARE(int(steep[0]), 1);       // one steep value
    QCOMPARE(int(steep[1] | steep[2] << 8), 600);
    QCOMPARE(int(steep[5]), 7);       // the delta width
    QCOMPARE(int(steep[6]), 16);      // the steep width
    QCOMPARE(int(steep[8] | steep[9] << 8), 0x3FFF);
    // The first value takes 14 bits and the 1023 deltas 7 bits each: 7175 bits, rounded up to 897
    // bytes.
    QCOMPARE(data.size(), size_t((14 + 1023 * 7 + 7) / 8));
}

PALIMOR_TEST_GUILESS_MAIN(LutCompressorTest)
#include "tst_LutCompressor.moc"
