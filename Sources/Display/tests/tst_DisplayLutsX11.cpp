/*
 * Sends LUTs and ICC profiles to display 0 and reads them back from the X server, through
 * currentLuts() for the curves and the root property _ICC_PROFILE for the profile. Most cases give
 * each profile its own curves, so the table found on the display tells which profile was loaded.
 * The LUT, the ICC folder and the workflow type are shared and not reset between cases, so a case
 * first loads the state it depends on. initTestCase() has to save the original LUT before anything
 * is written.
 */
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileTestSupport.h"
#include "DisplayProfileUtil.h"
#include "IccFixtures.h"
#include "LogText.h"
#include "LutFixtures.h"
#include "ProfilesDirectory.h"
#include "QuitDisplayHandler.h"
#include "StartUp.h"
#include "TestEnvironment.h"
#include "TestXServer.h"
#include "WorkflowModel.h"

#include <QStandardPaths>
#include <QTemporaryDir>

using LutFixtures::curves;
using LutFixtures::linear;

// Profile installation, video LUTs and the restore on quit against the test
// X server; its LUT and profile property are put back at the end.
class tst_DisplayLutsX11 : public QObject
{
    Q_OBJECT

    TestXServer* m_x = nullptr;
    // Empty when the server has no RandR output. initTestCase() then skips the cases, and
    // cleanupTestCase() has no table to write back.
    QVector<quint16> m_originalLut;
    QByteArray m_originalProfile;
    QTemporaryDir m_folder;

    // The creator goes into the profile's "CreatorApp" entry, which decides whether
    // loadLutsFromProfile() takes the curves.
    QString profile(const QString& name, const QString& creator, const QVector<quint16>& calibration)
    {
        return IccFixtures::calibratedDisplayProfile(m_folder.filePath(name), {{"CreatorApp", creator}}, calibration);
    }

    // Can be called by several cases: once the file is there, QFile::copy() fails without changing
    // it, and the result is not looked at.
    static void provideLinearProfile()
    {
        const QString linearProfile = ProfilesDirectory::getInstance()->linearProfilePath();
        QDir().mkpath(QFileInfo(linearProfile).path());
        QFile::copy(PalimorTest::stageDir() + QStringLiteral("/Resources/Profiles/Quorvane_LinearProfile.icc"), linearProfile);
    }

private slots:
    void initTestCase()
    {
        StartUp::applyEditionNames();
        // Names a socket that does not exist, so a later connection to the system bus through this
        // variable fails and the cases do not depend on the machine's services.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent");
        m_x = new TestXServer;
        m_originalLut = DisplayProfileUtil::currentLuts(0);
        if (m_originalLut.isEmpty())
            QSKIP("the X server has no RandR output");
        m_originalProfile = m_x->rootProperty("_ICC_PROFILE");
    }

    void cleanupTestCase()
    {
        if (!m_originalLut.isEmpty())
            DisplayProfileUtil::setLuts(0, m_originalLut);
        if (m_x)
            m_x->setRootProperty("_ICC_PROFILE", m_originalProfile);
        // Deleted last, since the property above is written back through it.
        delete m_x;
        WorkflowModel::setWorkflowType(eWorkflowType::Unknown, -1);
    }

    void lutsGoToTheDisplay()
    {
        QVERIFY(DisplayProfileUtil::setLuts(0, curves(0)));
        QCOMPARE(DisplayProfileUtil::currentLuts(0), curves(0));
        // A full table has 3 * 256 = 768 entries. One with 767 has to be refused as a whole,
        // leaving the earlier curves on the display.
        QVERIFY(!DisplayProfileUtil::setLuts(0, curves(500).mid(0, 767)));
        QCOMPARE(DisplayProfileUtil::currentLuts(0), curves(0));
    }

    void installActivatesAndLoads()
    {
        const QString path = profile("Ours.icc", "Palimor", curves(300));
        // Starts with a text so the check below proves that a successful installation empties it.
        QString errorText = QStringLiteral("stale text");
        QVERIFY(DisplayProfileUtil::installAndActivateProfile(path, 0, errorText));
        QCOMPARE(errorText, QString());
        QCOMPARE(DisplayProfileUtil::currentLuts(0), curves(300));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The property has to hold the whole profile file, byte for byte.
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE"), file.readAll());
    }

    void loadsOnlyOwnProfiles_data()
    {
        QTest::addColumn<QString>("creator");
        QTest::addColumn<bool>("loads");
        QTest::newRow("ours") << "Palimor" << true;
        QTest::newRow("ours in capitals") << "PALIMOR" << true;
        QTest::newRow("another maker") << "Other" << false;
    }

    void loadsOnlyOwnProfiles()
    {
        QFETCH(QString, creator);
        QFETCH(bool, loads);
        const QString path = profile(creator + ".icc", creator, curves(700));
        // Starts from a linear table, so curves that were not loaded can be told from those that
        // were. Another maker's profile leaves it untouched, yet the call still returns true.
        QVERIFY(DisplayProfileUtil::setLuts(0, linear()));
        QVERIFY(DisplayProfileUtil::loadLutsFromProfile(path, 0));
        QCOMPARE(DisplayProfileUtil::currentLuts(0), loads ? curves(700) : linear());
    }

    // Measuring starts from a linear LUT, whatever was loaded before.
    void linearLutsResetTheDisplay()
    {
        provideLinearProfile();
        QVERIFY(DisplayProfileUtil::setLuts(0, curves(0)));
        // If this fails, the display log is printed with the failure.
        QVERIFY2(DisplayProfileUtil::setLinearLuts(0), qPrintable(PalimorTest::displayLogText()));
        QCOMPARE(DisplayProfileUtil::currentLuts(0), linear());
    }

    void linearProfileLeavesTheIccFolder_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("copyStays");
        QTest::newRow("another profile installed") << "install" << false;
        QTest::newRow("quit restores the previous profile") << "quit" << false;
        QTest::newRow("the linear profile installed again") << "linear" << true;
    }

    // Installing the linear profile for measuring copies it into the user's
    // ICC folder; the copy goes once another profile is in force.
    void linearProfileLeavesTheIccFolder()
    {
        QFETCH(QString, next);
        QFETCH(bool, copyStays);
        provideLinearProfile();
        const QString copy = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icc/")
            + QFileInfo(ProfilesDirectory::getInstance()->linearProfilePath()).fileName();
        QVERIFY(DisplayProfileUtil::setLinearLuts(0));
        QVERIFY(QFile::exists(copy));
        const QString previous = profile("Previous.icc", "Palimor", curves(100));
        QString errorText;
        if (next == QLatin1String("install")) {
            QVERIFY(DisplayProfileUtil::installAndActivateProfile(previous, 0, errorText));
        } else if (next == QLatin1String("quit")) {
            DisplayProfileOptionsInfo options;
            options.setDisplayIndex(0);
            // No new profile path is set here, so quitting goes back to the previous profile,
            // recognised by curves(100).
            options.setPreviousProfilePath(previous);
            QuitDisplayHandler handler(&options);
            WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
            handler.aboutToQuit();
            QCOMPARE(DisplayProfileUtil::currentLuts(0), curves(100));
        } else {
            QVERIFY(DisplayProfileUtil::setLinearLuts(0));
        }
        QCOMPARE(QFile::exists(copy), copyStays);
        // In the "linear" row the copy is still there at this point. Installing another profile
        // removes it, so the next row does not start with a leftover.
        QVERIFY(DisplayProfileUtil::installAndActivateProfile(previous, 0, errorText));
        QVERIFY(!QFile::exists(copy));
    }

    // A profile the engine built goes to the display with its calibration.
    void builtProfileIsInstalled()
    {
        using namespace DisplayProfileTest;
        // Measured from a linear LUT, as a run does, whatever an earlier case left loaded.
        provideLinearProfile();
        QVERIFY(DisplayProfileUtil::setLinearLuts(0));
        quvsim::VirtualDisplay* display = prepareDisplay(DisplaySetup());
        Object object = makeObject(Choices());
        Colorimeter colorimeter(display, 30);
        QVERIFY(measureBothLists(object.get(), colorimeter));
        const QString path = m_folder.filePath(QStringLiteral("Built.icc"));
        QCOMPARE(saveProfile(object.get(), path, QStringLiteral("Built")), KZR_SUCCESS);
        // Set to linear again after measuring, so the calibration found later can come just from
        // the installation.
        QVERIFY(DisplayProfileUtil::setLinearLuts(0));
        QString errorText;
        QVERIFY(DisplayProfileUtil::installAndActivateProfile(path, 0, errorText));
        const QVector<quint16> calibration = profileLut(path);
        const QVector<quint16> loaded = DisplayProfileUtil::currentLuts(0);
        QCOMPARE(loaded.size(), calibration.size());
        // A linear calibration would make the comparison below pass even if nothing had been
        // loaded.
        QVERIFY(calibration != linear());
        // The sizes were compared above, so one index fits both tables. Entries may differ by up
        // to 257: 30000 against 30257 passes, against 30258 it fails.
        for (int i = 0; i < loaded.size(); ++i)
            QVERIFY2(std::abs(int(loaded[i]) - int(calibration[i])) <= 257, qPrintable(QString::number(i)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE"), file.readAll());
    }

    // Quitting a display run leaves the display with the new profile.
    void quitInstallsTheNewProfile()
    {
        DisplayProfileOptionsInfo options;
        options.setDisplayIndex(0);
        options.setPreviousProfilePath(profile("Previous.icc", "Palimor", curves(100)));
        // Both paths are set, and the new profile has to win: the display must end with
        // curves(900) and not with curves(100).
        options.setNewProfilePath(profile("New.icc", "Palimor", curves(900)));
        QVERIFY(DisplayProfileUtil::setLuts(0, linear()));
        QuitDisplayHandler handler(&options);
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfileEasy, -1);
        handler.aboutToQuit();
        QCOMPARE(DisplayProfileUtil::currentLuts(0), curves(900));
        QVERIFY(PalimorTest::displayLogText().contains(
            QStringLiteral("Installing and Loading profile with name [ %1 ] with result [1]\n").arg(options.newProfilePath())));
    }
};

PALIMOR_TEST_MAIN(tst_DisplayLutsX11)
#include "tst_DisplayLutsX11.moc"
