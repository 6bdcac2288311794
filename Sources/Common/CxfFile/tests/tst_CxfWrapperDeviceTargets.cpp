/*
 * Tests turning measured colours into device targets with a CMYK profile, and two small helpers
 * for user maps and colour space lists. Colours are built with EngineColors, and for the file
 * tests writeGroups stores them through the engine's stream functions. CxfWrapper then reads them,
 * and the tests check which colour spaces each resulting patch has. Failures are recognised by
 * their log entries, as the message handler discards its texts.
 */
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "QuartzelUtilities.h"
#include "TestEnvironment.h"

#include <numeric>

#include <QTemporaryDir>

using namespace CxfTest;

namespace {

// The profile comes from the staged application directory, so the tests need a complete stage to
// run.
QString cmykProfile()
{
    return PalimorTest::stageDir() + QStringLiteral("/Resources/Profiles/CMYK-Profile.icc");
}

// Writes groups of colours as a CxF3 file.
bool writeGroups(const QString& path, const QList<QPair<QString, EngineColors*>>& groups)
{
    // One status goes through all the engine calls and is checked once, just before the bytes are
    // written. The text buffer and the stream are handed back to the engine whether or not that
    // succeeded. The colour lists are only borrowed and must live until the call returns.
    KZRStatus status = KZR_SUCCESS;
    const QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    for (const auto& group : groups) {
        EngineString name(group.first);
        QuvCxf3AddColors(stream, name.uniString(), group.second->data(), group.second->count(), nullptr, nullptr,
                         &status);
    }
    char* text = nullptr;
    int length = 0;
    QuvCxf3WriteStream(stream, &text, &length, &status);
    const bool written = text && status == KZR_SUCCESS && writeBytes(path, QByteArray(text, length));
    QuvUniCStringRelease(text);
    QuvCxf3CloseStream(stream, &status);
    return written;
}

// The spaces are tried in a fixed order, so results can be compared as whole lists: spectral
// first, then L*a*b*, then CMYK.
QList<QuvColorSpace> targetSpaces(const Quvx::Patch& patch)
{
    QList<QuvColorSpace> spaces;
    for (QuvColorSpace space : {kQuvColorSpace_Spectral, kQuvColorSpace_Lab, kQuvColorSpace_CMYK}) {
        Quvx::ColorValue* value = nullptr;
        if (patch.targetColor(space, value))
            spaces << space;
    }
    return spaces;
}

}

class TestCxfWrapperDeviceTargets : public QObject
{
    Q_OBJECT

private slots:
    // The staged application is set up before the tests that use its profile.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ColorValueTest::useStagedApplication();
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
    }

    // Spectral and L*a*b* groups become device targets; a group of
    // neither is passed over.
    void measurementFileBecomesDeviceTargets()
    {
        // The group sizes differ, two spectra, three L*a*b* colours and one CMYK colour, so the
        // final count tells which groups were taken.
        EngineColors spectra, labs, devices;
        spectra.add(spectrum(1), kQuvColorSpace_Spectral);
        spectra.add(spectrum(2), kQuvColorSpace_Spectral);
        labs.add({50, 10, -20}, kQuvColorSpace_Lab);
        labs.add({80, -5, 30}, kQuvColorSpace_Lab);
        labs.add({30, 0, 0}, kQuvColorSpace_Lab);
        devices.add({10, 20, 30, 40}, kQuvColorSpace_CMYK);
        const QString path = m_dir.filePath(QStringLiteral("Messung Ä.cxf"));
        QVERIFY(writeGroups(path, {{QStringLiteral("Spektren"), &spectra},
                                   {QStringLiteral("Lab"), &labs},
                                   {QStringLiteral("Geräte"), &devices}}));
        // The new patches are appended to the existing one: 1 + 2 + 3 = 6. Had the CMYK group been
        // taken as well, there would be 7.
        Quvx::PatchList_t patches = cmykPatches(1);
        QVERIFY(CxfWrapper::getInstance()->readMeasurementsFromFile(cmykProfile(), path, patches));
        // On failure the end of the log is printed, since the count alone does not say which step
        // went wrong.
        QVERIFY2(patches.size() == 6, qPrintable(mainLogText().right(1500)));
        const QList<QuvColorSpace> spectral{kQuvColorSpace_Spectral, kQuvColorSpace_Lab, kQuvColorSpace_CMYK};
        const QList<QuvColorSpace> lab{kQuvColorSpace_Lab, kQuvColorSpace_CMYK};
        // Patches 1 and 2 come from the spectra and also have L*a*b* and CMYK targets. Patches 3
        // to 5 come from L*a*b* colours and have no spectral target.
        QCOMPARE(targetSpaces(patches[1]), spectral);
        QCOMPARE(targetSpaces(patches[2]), spectral);
        for (int i = 3; i < 6; ++i)
            QCOMPARE(targetSpaces(patches[i]), lab);
        // Patch 5 has lightness 30 and patch 4 has 80. The exact ink values depend on the profile,
        // so the test asks only that the darker colour gets more ink in total.
        Quvx::ColorValue* dark = nullptr;
        Quvx::ColorValue* light = nullptr;
        QVERIFY(patches[5].targetColor(kQuvColorSpace_CMYK, dark));
        QVERIFY(patches[4].targetColor(kQuvColorSpace_CMYK, light));
        const auto sum = [](const QVector<double>& values) { return std::accumulate(values.begin(), values.end(), 0.0); };
        QVERIFY(sum(dark->coordinates()) > sum(light->coordinates()));
    }

    // Empty bytes stand for a file that is not there; the test then writes none.
    void unreadableFilesLeaveTheList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "CxF3 file not found: '%1'";
        QTest::newRow("not CxF3") << QByteArray("<html/>") << "Cxf3 stream open failed: '%1'";
    }

    void unreadableFilesLeaveTheList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(QStringLiteral("kaputt.cxf"));
        // The rows share one path, so a file left by another row has to go first.
        QFile::remove(path);
        if (!bytes.isEmpty())
            QVERIFY(writeBytes(path, bytes));
        Quvx::PatchList_t patches;
        QVERIFY(!CxfWrapper::getInstance()->readMeasurementsFromFile(cmykProfile(), path, patches));
        QVERIFY(patches.isEmpty());
        QVERIFY(mainLogText().contains(message.arg(path)));
        // With patches already in the list the same unreadable file gives true, and the list keeps
        // its two patches. The result therefore does not tell whether the file was read.
        Quvx::PatchList_t kept = cmykPatches(2);
        QVERIFY(CxfWrapper::getInstance()->readMeasurementsFromFile(cmykProfile(), path, kept));
        QCOMPARE(kept.size(), 2);
    }

    // An unusable colour does not stop the rest: of three colours the RGB one is dropped and two
    // patches remain. The log counts from zero, so the second colour appears as color 1.
    void colourWithoutLabIsLeftOut()
    {
        EngineColors colors;
        colors.add({50, 10, -20}, kQuvColorSpace_Lab);
        colors.add({0.5, 0.25, 0.125}, kQuvColorSpace_RGB);
        colors.add({60, 0, 5}, kQuvColorSpace_Lab);
        Quvx::PatchList_t patches;
        QVERIFY(CxfWrapper::getInstance()->colorsToDeviceFromQuvColorRef(colors.data(), colors.count(), cmykProfile(),
                                                                         patches));
        QCOMPARE(patches.size(), 2);
        QVERIFY(mainLogText().contains(
            QStringLiteral("CxfWrapper::colorsToDeviceFromQuvColorRef(): Unsupported colorspace %1; color 1 ignored.")
                .arg(int(kQuvColorSpace_RGB))));
    }

    // Found means that the key exists, not that its text is a number: "Feld" is found and gives 0.
    // A missing key or map gives 0 as well, so only the return value tells these cases apart.
    void userMapValuesAsIntegers_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("value");
        QTest::newRow("number") << "Location" << "Row" << true << 7;
        QTest::newRow("not a number") << "Location" << "Name" << true << 0;
        QTest::newRow("missing key") << "Location" << "Column" << false << 0;
        QTest::newRow("missing map") << "Elsewhere" << "Row" << false << 0;
    }

    void userMapValuesAsIntegers()
    {
        QFETCH(QString, map);
        QFETCH(QString, key);
        QFETCH(bool, found);
        QFETCH(int, value);
        EngineColors colors;
        QuvColorRef color = colors.add({50, 0, 0}, kQuvColorSpace_Lab);
        KZRStatus status = KZR_SUCCESS;
        QuvNameValueMapRef entries = QuvNameValueMapCreate(&status);
        QuartzelUtilities::addNameValue(entries, QStringLiteral("Row"), QStringLiteral("7"));
        QuartzelUtilities::addNameValue(entries, QStringLiteral("Name"), QStringLiteral("Feld"));
        EngineString location(QStringLiteral("Location"));
        QuvColorAddUserMap(color, location.uniString(), entries, &status);
        // The test releases its own reference before reading, so the colour must keep the entries
        // by itself.
        QuvNameValueMapRelease(entries);
        // Starts at -1 so that the 0 expected for missing entries has to come from the call.
        int read = -1;
        QCOMPARE(CxfWrapper::getInstance()->colorUserMapInt(color, map, key, read), found);
        QCOMPARE(read, value);
    }

    // The count limits the search: 9 is the third entry and is not found when only two are
    // allowed. A null list gives false even with a count of 3.
    void colourSpaceLists()
    {
        const int spaces[] = {1, 12, 9};
        QVERIFY(CxfWrapper::containsColorSpace(spaces, 3, 9));
        QVERIFY(!CxfWrapper::containsColorSpace(spaces, 2, 9));
        QVERIFY(!CxfWrapper::containsColorSpace(nullptr, 3, 1));
    }

private:
    QTemporaryDir m_dir;
};

PALIMOR_TEST_GUILESS_MAIN(TestCxfWrapperDeviceTargets)
#include "tst_CxfWrapperDeviceTargets.moc"
