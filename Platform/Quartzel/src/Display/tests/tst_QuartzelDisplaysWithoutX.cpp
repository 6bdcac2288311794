/*
 * Calls the Quv display functions in a process that cannot reach an X server and checks their
 * statuses, outputs and side effects. initTestCase cuts off the display and the system bus first,
 * and the later tests depend on that. Status and count variables start at values the calls are
 * expected to replace, so an output left unwritten shows as a failure. The curve extraction tests
 * work on files in a temporary folder, since reading calibration curves needs a profile but no
 * display.
 */
#include "LcmsProfiles.h"
#include "DisplayFixtures.h"
#include "Quartzel.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

// The display functions of the engine interface with no display to reach:
// clean statuses, defined outputs, nothing written.
class TestQuartzelDisplaysWithoutX : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Both variables are set before the first engine call, as a connection opened earlier
        // would not notice the change. The bus address names a socket that does not exist, so a
        // lookup over the system bus fails too.
        qunsetenv("DISPLAY");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent");
    }

    void noDisplayFound()
    {
        int count = -1;
        KZRStatus status = -1;
        QuvDisplayInfoRef* list = QuvGetDisplayList(&count, &status, 1);
        QVERIFY(!list);
        QCOMPARE(count, 0);
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);
        // The list is null and count is 0 at this point, so this also exercises releasing an empty
        // result.
        QuvDisplayInfoListRelease(list, count);

        uint16_t values[768] = {};
        QuvSetLUTs(0, values, 768, &status);
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);
        count = 5;
        QuvGetCurrentLUTs(0, values, &count, &status);
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);
        QCOMPARE(count, 0);

        // If the call failed without clearing its outputs, the sum below would stay at 36.
        uint32_t manufacturer = 9, model = 9, serial = 9, date = 9;
        QuvGet_mmod_TagInfo(0, &manufacturer, &model, &serial, &date, &status);
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);
        QCOMPARE(manufacturer + model + serial + date, 0u);

        QVERIFY(!QuvDisplayProfileGetPathWithMonitorIndex(0, &status));
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);

        // The file is a proper display profile, so the status has to report the missing display
        // and not the file.
        QTemporaryDir folder;
        QVERIFY(DisplayFixtures::writeFile(folder.filePath("d.icc"), LcmsProfiles::displayProfile()));
        QuvUniStringRef path = QuvUniStringCreate(folder.filePath("d.icc").toUtf8().constData());
        QuvInstallActivateDisplayProfile(path, 0, &status);
        QuvUniStringRelease(path);
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);
        // entryList is empty for a missing folder as well as for an empty one, so the folder
        // itself may exist but must hold no file. A file left there before the run would fail this
        // check.
        QVERIFY(QDir(QDir::homePath() + "/.local/share/icc").entryList(QDir::Files).isEmpty());
    }

    // No display is reachable here either, so a function that looked for one before checking its
    // arguments would answer KZR_NO_DISPLAYS_FOUND and fail the comparison.
    void argumentErrorsComeFirst()
    {
        KZRStatus status = -1;
        QVERIFY(!QuvGetDisplayList(nullptr, &status, 1));
        QCOMPARE(status, KZR_INVALID_PTR);
        uint16_t values[768] = {};
        // One value short of the 768 that three channels of 256 entries need.
        QuvSetLUTs(0, values, 767, &status);
        QCOMPARE(status, KZR_ERROR_SET_LUTS);
        QuvGetCurrentLUTs(0, nullptr, nullptr, &status);
        QCOMPARE(status, KZR_INVALID_PTR);
        uint32_t a = 0;
        QuvGet_mmod_TagInfo(0, &a, nullptr, &a, &a, &status);
        QCOMPARE(status, KZR_INVALID_PTR);

        QTemporaryDir folder;
        QVERIFY(DisplayFixtures::writeFile(folder.filePath("lab.icc"), LcmsProfiles::labProfile()));
        QuvUniStringRef path = QuvUniStringCreate(folder.filePath("lab.icc").toUtf8().constData());
        // A Lab profile can be read but is not a display profile, so its kind has to be judged
        // before display 0 is looked for.
        QuvInstallActivateDisplayProfile(path, 0, &status);
        QuvUniStringRelease(path);
        QCOMPARE(status, KZR_PROFILE_NOT_VALID);
    }

    // The calibration curves read from the file alone, with or without a display.
    void extractsCalibrationCurves_data()
    {
        QTest::addColumn<QVector<quint16>>("calibration");
        QTest::addColumn<QVector<quint16>>("expected");
        QVector<quint16> curves(768), linear(768);
        // The three curves differ so that swapped channels show, and they stay within 16 bits: red
        // ends at 255 * 200 = 51000, green at 26500 and blue at 27285. The linear table ends at
        // 255 * 257 = 65535.
        for (int i = 0; i < 256; ++i) {
            curves[i] = quint16(i * 200);
            curves[256 + i] = quint16(1000 + i * 100);
            curves[512 + i] = quint16(65535 - i * 150);
            linear[i] = linear[256 + i] = linear[512 + i] = quint16(i * 257);
        }
        QTest::newRow("vcgt") << curves << curves;
        QTest::newRow("no vcgt: linear") << QVector<quint16>() << linear;
    }

    void extractsCalibrationCurves()
    {
        QFETCH(QVector<quint16>, calibration);
        QFETCH(QVector<quint16>, expected);
        QTemporaryDir folder;
        QVERIFY(DisplayFixtures::writeFile(folder.filePath("d.icc"), LcmsProfiles::displayProfile(calibration)));
        QuvUniStringRef path = QuvUniStringCreate(folder.filePath("d.icc").toUtf8().constData());

        // The filler 7 occurs in neither expected table, so an entry that was not written fails
        // the comparison.
        QVector<quint16> lut(768, 7);
        int count = -1;
        KZRStatus status = -1;
        QuvProfileExtractLutData(path, lut.data(), &count, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 768);
        QCOMPARE(lut, expected);

        count = -1;
        // A null buffer asks for the entry count alone; the same function is then called again
        // with a buffer to fill.
        QuvProfileExtractDisplayLutData(path, nullptr, &count, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 768);
        lut.fill(7);
        QuvProfileExtractDisplayLutData(path, lut.data(), &count, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 768);
        QCOMPARE(lut, expected);
        QuvUniStringRelease(path);
    }

    void extractionRefusesWhatHasNoCurves_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("expected");
        QTest::newRow("missing") << "none.icc" << QByteArray() << int(KZR_FILE_OPEN_ERROR);
        QTest::newRow("not ICC") << "text.icc" << QByteArray("no profile at all") << int(KZR_NOT_VALID_ICC);
        QTest::newRow("not a display profile") << "lab.icc" << LcmsProfiles::labProfile() << int(KZR_PROFILE_NOT_VALID);
    }

    void extractionRefusesWhatHasNoCurves()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(int, expected);
        QTemporaryDir folder;
        // Empty bytes mark the row whose file must not exist.
        if (!bytes.isEmpty())
            QVERIFY(DisplayFixtures::writeFile(folder.filePath(file), bytes));
        QuvUniStringRef path = QuvUniStringCreate(folder.filePath(file).toUtf8().constData());
        QVector<quint16> lut(768, 7);
        int count = -1;
        KZRStatus status = -1;
        QuvProfileExtractLutData(path, lut.data(), &count, &status);
        QCOMPARE(int(status), expected);
        QCOMPARE(count, 0);
        // A refused call reports 0 entries and must leave the caller's buffer as it was, still all
        // 7.
        QCOMPARE(lut, QVector<quint16>(768, 7));
        count = -1;
        QuvProfileExtractDisplayLutData(path, nullptr, &count, &status);
        QCOMPARE(int(status), expected);
        QCOMPARE(count, 0);
        QuvUniStringRelease(path);

        // A null handle has a status of its own, apart from the KZR_FILE_OPEN_ERROR of a path that
        // leads nowhere.
        QuvProfileExtractLutData(nullptr, lut.data(), &count, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
    }

    void displayRecordsAcceptNull()
    {
        QVERIFY(!QuvDisplayInfoGetDisplayName(nullptr));
        QVERIFY(!QuvDisplayInfoGetDeviceName(nullptr));
        QVERIFY(!QuvDisplayInfoGetDisplayHardwareId(nullptr));
        QVERIFY(!QuvDisplayInfoGetManufacturerId(nullptr));
        QVERIFY(!QuvDisplayInfoGetSerialNumberCopy(nullptr));
        // The answer is -1 because 0 is a real id, that of the first display.
        QCOMPARE(QuvDisplayInfoGetDisplayId(nullptr), -1);
        QVERIFY(!QuvDisplayInfoGetIsPrimary(nullptr));
        QVERIFY(!QuvDisplayInfoGetIsAppleDisplay(nullptr));
        QCOMPARE(QuvDisplayInfoGetFrequency(nullptr), 0u);
        // A handle of another family is refused, not misread.
        QuvUniStringRef string = QuvUniStringCreate("not a display");
        // The cast passes a live string handle, so a null check is not enough here: the getter has
        // to recognise the kind of object behind the pointer.
        QVERIFY(!QuvDisplayInfoGetDisplayName(reinterpret_cast<QuvDisplayInfoRef>(string)));
        QuvUniStringRelease(string);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelDisplaysWithoutX)
#include "tst_QuartzelDisplaysWithoutX.moc"
