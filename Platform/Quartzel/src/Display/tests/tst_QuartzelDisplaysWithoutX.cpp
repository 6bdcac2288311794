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
        QuvDisplayInfoListRelease(list, count);

        uint16_t values[768] = {};
        QuvSetLUTs(0, values, 768, &status);
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);
        count = 5;
        QuvGetCurrentLUTs(0, values, &count, &status);
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);
        QCOMPARE(count, 0);

        uint32_t manufacturer = 9, model = 9, serial = 9, date = 9;
        QuvGet_mmod_TagInfo(0, &manufacturer, &model, &serial, &date, &status);
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);
        QCOMPARE(manufacturer + model + serial + date, 0u);

        QVERIFY(!QuvDisplayProfileGetPathWithMonitorIndex(0, &status));
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);

        QTemporaryDir folder;
        QVERIFY(DisplayFixtures::writeFile(folder.filePath("d.icc"), LcmsProfiles::displayProfile()));
        QuvUniStringRef path = QuvUniStringCreate(folder.filePath("d.icc").toUtf8().constData());
        QuvInstallActivateDisplayProfile(path, 0, &status);
        QuvUniStringRelease(path);
        QCOMPARE(status, KZR_NO_DISPLAYS_FOUND);
        QVERIFY(QDir(QDir::homePath() + "/.local/share/icc").entryList(QDir::Files).isEmpty());
    }

    void argumentErrorsComeFirst()
    {
        KZRStatus status = -1;
        QVERIFY(!QuvGetDisplayList(nullptr, &status, 1));
        QCOMPARE(status, KZR_INVALID_PTR);
        uint16_t values[768] = {};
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
        QuvInstallActivateDisplayProfile(path, 0, &status);
        QuvUniStringRelease(path);
        QCOMPARE(status, KZR_PROFILE_NOT_VALID);
    }

    void displayRecordsAcceptNull()
    {
        QVERIFY(!QuvDisplayInfoGetDisplayName(nullptr));
        QVERIFY(!QuvDisplayInfoGetDeviceName(nullptr));
        QVERIFY(!QuvDisplayInfoGetDisplayHardwareId(nullptr));
        QVERIFY(!QuvDisplayInfoGetManufacturerId(nullptr));
        QVERIFY(!QuvDisplayInfoGetSerialNumberCopy(nullptr));
        QCOMPARE(QuvDisplayInfoGetDisplayId(nullptr), -1);
        QVERIFY(!QuvDisplayInfoGetIsPrimary(nullptr));
        QVERIFY(!QuvDisplayInfoGetIsAppleDisplay(nullptr));
        QCOMPARE(QuvDisplayInfoGetFrequency(nullptr), 0u);
        // A handle of another family is refused, not misread.
        QuvUniStringRef string = QuvUniStringCreate("not a display");
        QVERIFY(!QuvDisplayInfoGetDisplayName(reinterpret_cast<QuvDisplayInfoRef>(string)));
        QuvUniStringRelease(string);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelDisplaysWithoutX)
#include "tst_QuartzelDisplaysWithoutX.moc"
