/*
 * Exercises DisplayProfileUtil on files only: installing a profile, loading its video LUT,
 * extracting that LUT and setting LUTs directly. Profiles are built by the fixtures in a temporary
 * folder shared by all tests. Since calls that reach for a display fail, the return value tells
 * which way the code went: false for an attempt, true for a profile that was passed over. The
 * setup in initTestCase has to run before any of this.
 */
#include "DisplayProfileUtil.h"
#include "IccFixtures.h"
#include "LogText.h"
#include "LutFixtures.h"
#include "ProfilesDirectory.h"
#include "StartUp.h"
#include "TestEnvironment.h"

#include <Quartzel.h>

#include <QTemporaryDir>

using LutFixtures::curves;
using Pairs = QList<QPair<QString, QString>>;

// Profile installation and video LUTs with no display to reach: every
// attempt to change a display fails, so a success means none was made.
class tst_DisplayProfileUtil : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Writes a profile with the given metadata pairs into the shared folder and returns its path.
    // Without a third argument it carries the fixture's curves, which the extraction test compares
    // against.
    QString profile(const QString& name, const Pairs& pairs, const QVector<quint16>& calibration = curves())
    {
        return IccFixtures::calibratedDisplayProfile(m_folder.filePath(name), pairs, calibration);
    }

private slots:
    // Qt Test runs this before the other tests and skips them if it fails, so no profile is
    // written to a folder that could not be made.
    void initTestCase()
    {
        StartUp::applyEditionNames();
        LutFixtures::leaveDisplaysAlone();
        QVERIFY(m_folder.isValid());
    }

    void installReportsWhatFailed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expectedText");
        // An empty path counts as success and must still clear the error text the caller passed
        // in.
        QTest::newRow("empty path: nothing to do") << QString() << true << QString();
        const QString missing = m_folder.filePath("missing.icc");
        QTest::newRow("missing file") << missing << false
                                      << QString("Error trying to install profile %1. File does not exist.").arg(missing);
        const QString ours = profile("Ours.icc", {{"CreatorApp", "Palimor"}});
        QTest::newRow("no display") << ours << false
                                    << QString("Failed to install profile: %1 on display index: 2. Error Code: %2")
                                           .arg(ours)
                                           .arg(int(KZR_NO_DISPLAYS_FOUND));
    }

    void installReportsWhatFailed()
    {
        QFETCH(QString, path);
        QFETCH(bool, installed);
        QFETCH(QString, expectedText);
        const QString logBefore = PalimorTest::displayLogText();
        // Filled beforehand so that a call which leaves the text untouched is noticed, on success
        // as well as on failure.
        QString errorText = QStringLiteral("stale text");
        QCOMPARE(DisplayProfileUtil::installAndActivateProfile(path, 2, errorText), installed);
        QCOMPARE(errorText, expectedText);
        // The caller decides what to do with the text.
        QCOMPARE(PalimorTest::displayLogText(), logBefore);
    }

    void linearLutsLogTheFailure()
    {
        // Installing the linear profile directly yields the error text without logging it.
        // setLinearLuts must then log that same text. Both calls use display 1, because the index
        // is part of the message.
        QString expectedText;
        QVERIFY(!DisplayProfileUtil::installAndActivateProfile(ProfilesDirectory::getInstance()->linearProfilePath(), 1,
                                                                expectedText));
        // Also proves that the text is not empty; an empty one would be found in any log.
        QVERIFY(expectedText.contains(QStringLiteral("Quorvane_LinearProfile.icc")));
        QVERIFY(!PalimorTest::displayLogText().contains(expectedText));
        QVERIFY(!DisplayProfileUtil::setLinearLuts(1));
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("DisplayProfileUtil.cpp:")));
        QVERIFY(PalimorTest::displayLogText().contains(expectedText + QLatin1Char('\n')));
    }

    // Only profiles made by this program have their LUT loaded; loading one
    // fails here, so true means the display was left alone.
    void loadsOnlyOwnProfiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("missing file") << m_folder.filePath("absent.icc") << true;
        // Only the path is named here. The test body writes the file before each load.
        QTest::newRow("not a profile") << m_folder.filePath("text.icc") << true;
        QTest::newRow("no meta data") << profile("Plain.icc", {}) << true;
        QTest::newRow("other maker") << profile("Theirs.icc", {{"CreatorApp", "Other"}}) << true;
        // The right value under another key does not make the profile our own.
        QTest::newRow("other key") << profile("Creator.icc", {{"Creator", "Palimor"}}) << true;
        QTest::newRow("ours") << profile("Ours.icc", {{"CreatorApp", "Palimor"}}) << false;
        // The maker's name is compared without regard to case, so this profile is tried as well
        // and fails for want of a display.
        QTest::newRow("ours in capitals") << profile("Capitals.icc", {{"CreatorApp", "PALIMOR"}}) << false;
    }

    void loadsOnlyOwnProfiles()
    {
        QFile text(m_folder.filePath("text.icc"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no profile at all");
        text.close();
        QFETCH(QString, path);
        QFETCH(bool, loaded);
        QCOMPARE(DisplayProfileUtil::loadLutsFromProfile(path, 0), loaded);
    }

    void extractsTheProfilesLut_data()
    {
        QTest::addColumn<bool>("displayLuts");
        QTest::newRow("extractLutData") << false;
        QTest::newRow("extractDisplayLuts") << true;
    }

    // Both extraction functions must behave alike, so one body runs for each, chosen by the flag.
    void extractsTheProfilesLut()
    {
        QFETCH(bool, displayLuts);
        auto extract = [displayLuts](const QString& path, QVector<quint16>& lut) {
            return displayLuts ? DisplayProfileUtil::extractDisplayLuts(path, lut)
                               : DisplayProfileUtil::extractLutData(path, lut);
        };
        QVector<quint16> lut{1, 2, 3};
        QVERIFY(extract(profile("Curves.icc", {}), lut));
        // The result replaces the three old values and is not appended to them.
        QCOMPARE(lut, curves());

        // Failures leave the vector as it was.
        lut = {1, 2, 3};
        QVERIFY(!extract(m_folder.filePath("absent.icc"), lut));
        QCOMPARE(lut, QVector<quint16>({1, 2, 3}));
        const QString printer = IccFixtures::rgbPrinterProfile(m_folder.path());
        // Without this check a fixture that failed to write its file would look like a profile
        // without a LUT.
        QVERIFY(!printer.isEmpty());
        QVERIFY(!extract(printer, lut));
        QCOMPARE(lut, QVector<quint16>({1, 2, 3}));
    }

    void lutsNeedADisplay()
    {
        QVERIFY(DisplayProfileUtil::currentLuts(0).isEmpty());
        QVERIFY(!DisplayProfileUtil::setLuts(0, curves()));
        // Complete, shortened and empty tables are all refused here.
        QVERIFY(!DisplayProfileUtil::setLuts(0, curves().mid(0, 767)));
        QVERIFY(!DisplayProfileUtil::setLuts(0, {}));
    }
};

PALIMOR_TEST_MAIN(tst_DisplayProfileUtil)
#include "tst_DisplayProfileUtil.moc"
