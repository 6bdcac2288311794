/*
 * Checks that the three display setup models write their choices to files and read them back, both
 * from their own settings files and from ICC profiles that carry the settings. The models work on
 * one shared record, and two of them also share the measurement store; init resets both and builds
 * new models for each case, and cleanup deletes them. A round trip saves, changes the record
 * through the setters, loads again and compares with values noted before. The failure cases look
 * at the other side: a refused load leaves the settings alone, and a failed save keeps the old
 * file whole.
 */
#include "Customization.h"
#include "DisplayFixtures.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayPatchSetModel.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "DisplayProfileSettingsModel.h"
#include "DisplaySetupFixtures.h"
#include "FileSizeLimit.h"
#include "IccFixtures.h"
#include "LogText.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <Quartzel.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// No display is measured here: its make and model are not needed.
void QuvGet_mmod_TagInfo(int, uint32_t* manufacturer, uint32_t* model, uint32_t* serialNumber, uint32_t* date,
                         KZRStatus* status) noexcept
{
    *manufacturer = *model = *serialNumber = *date = 0;
    *status = KZR_SUCCESS;
}

using namespace DisplaySetupTest;

namespace {

// A file that cannot be opened gives empty bytes, the same answer as for an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing empties an existing file. The file closes when the function returns, which
// flushes its buffer, so the caller can read the bytes back at once.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Opens the settings under the edition's organisation and application names, where the cases
// expect the models to store their choices. A key that is not there gives an invalid QVariant,
// whose toInt is 0.
QVariant nativeSetting(const QString& key)
{
    Customization* edition = Customization::getInstance();
    return QSettings(edition->organizationName(), edition->applicationName()).value(key);
}

// Native settings outlast a case and even the test run, so a case that looks at stored keys has to
// clear them first.
void clearNativeSettings()
{
    Customization* edition = Customization::getInstance();
    QSettings(edition->organizationName(), edition->applicationName()).clear();
}

// The settings step's part of the record, for comparisons.
QVariantList settingsPart(const DisplayProfileOptionsInfo& record)
{
    // The lists compare value by value in order. A new setting of this step has to be added here,
    // or the round trips will not notice when it gets lost.
    return {record.whitePointType(), record.whitePointIlluminant(), record.luminanceType(), record.luminanceValue(),
            record.contrastRatioType(), record.contrastRatio(), record.gammaType(), record.gammaValue(),
            record.flareCorrection()};
}

// Shares no value with settingsPart, so a case can check that loading the file of one step leaves
// the other step alone.
QVariantList profileSettingsPart(const DisplayProfileOptionsInfo& record)
{
    return {record.iccVersion(), record.embeddedProfileVersion(), record.chromaticAdaptation(), record.profileType()};
}

}

// The files of the display setting steps: display and projector settings,
// profile settings and display patch sets, their bad inputs, and the
// settings embedded in a display profile that the engine built.
class tst_DisplaySettingFiles : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run, so files stay from one case or data row to the next until
    // the object is destroyed.
    QTemporaryDir m_dir;
    // The models get the addresses of the record and the store. Both are members and keep their
    // place, while their contents are reset between cases.
    DisplayProfileOptionsInfo m_record;
    DisplayMeasurementInfo m_store;
    DisplayProfileOptionsModel* m_settings = nullptr;
    DisplayProfileSettingsModel* m_profileSettings = nullptr;
    DisplayPatchSetModel* m_patchSet = nullptr;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Differs from chooseOtherSettings in white point, luminance, contrast ratio, gamma and flare
    // correction. A load that skipped one of them would therefore leave a visible difference.
    void chooseSettings()
    {
        m_settings->setWhitePointIlluminant(CieIlluminantD50);
        m_settings->setCustomLuminance(140);
        m_settings->setContrastRatio(400);
        m_settings->setGammaType(QStringLiteral("Custom"));
        m_settings->setGammaValue(2.4);
        m_settings->setFlareCorrection(true);
    }

    void chooseOtherSettings()
    {
        m_settings->setNativeWhitePoint();
        m_settings->setStandardLuminance(Luminance80);
        m_settings->setNativeContrastRatio();
        m_settings->setGammaType(QStringLiteral("sRGB"));
        m_settings->setFlareCorrection(false);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        // Some cases switch the workflow, which is global state, so each case starts again from
        // the display workflow.
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
        // The record and the store are emptied before the models are built on them, so no model
        // starts from values of the previous case. The 1 is the number that the "display" rows use
        // for their workflow.
        m_record.reset(1);
        m_store.clearAll();
        m_settings = new DisplayProfileOptionsModel(&m_record, &m_store);
        m_profileSettings = new DisplayProfileSettingsModel(&m_record);
        m_patchSet = new DisplayPatchSetModel(&m_record, &m_store);
    }
    // Qt Test calls this after each case, also when a failed check left the case early, so the
    // models are freed either way.
    void cleanup()
    {
        delete m_settings;
        delete m_profileSettings;
        delete m_patchSet;
    }

    void settingsFileRoundTrip_data()
    {
        QTest::addColumn<int>("workflow");
        QTest::addColumn<QString>("name");
        QTest::newRow("display") << 1 << "Office.dpxf";
        QTest::newRow("projector") << 2 << "Hall.ppxf";
    }
    void settingsFileRoundTrip()
    {
        QFETCH(int, workflow);
        QFETCH(QString, name);
        // init has already chosen the display workflow and built the models, so the projector row
        // switches the workflow under existing models.
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflow), -1);
        chooseSettings();
        const QVariantList saved = settingsPart(m_record);
        QVERIFY(m_settings->saveToFile(path(name)));
        // These three bytes are the UTF-8 byte order mark, which the saved file must not begin
        // with.
        QVERIFY(!fileBytes(path(name)).startsWith("\xEF\xBB\xBF"));
        chooseOtherSettings();
        // Changed after the save and not part of this step, so a 0 that survives the load shows
        // that the file leaves the profile settings alone.
        m_record.setIccVersion(0);
        // The spies are attached after the setters have run, so signals sent by those changes are
        // not counted as coming from the load.
        QSignalSpy animated(m_settings, &DisplayProfileOptionsModel::sgAnimateUpdate);
        QSignalSpy view(m_settings, &DisplayProfileOptionsModel::sgUpdateView);
        QVERIFY2(m_settings->loadFromFile(path(name)), qPrintable(PalimorTest::displayLogText()));
        QCOMPARE(settingsPart(m_record), saved);
        // Only the settings step's part comes back.
        QCOMPARE(m_record.iccVersion(), 0);
        QCOMPARE(animated.first().first().value<eWorkflowStep>(), eWorkflowStep::DisplayProfileOptions);
        QVERIFY(view.count() >= 1);
    }

    void settingsFileBadInput_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Empty content stands for no file at all: the case writes nothing, and the path does not
        // exist.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not CxF3") << QByteArray("CGATS.17\nORIGINATOR \"x\"\n");
        // The word is a marker, not the content. The case replaces it with the first half of a
        // file it has just saved.
        QTest::newRow("truncated") << QByteArray("truncated");
    }
    void settingsFileBadInput()
    {
        QFETCH(QByteArray, content);
        const QString file = path(QStringLiteral("bad.dpxf"));
        // The rows share one file name in one folder, so a file from an earlier row would spoil
        // the "missing" row if it were still there.
        QFile::remove(file);
        if (content == "truncated") {
            chooseSettings();
            QVERIFY(m_settings->saveToFile(file));
            const QByteArray whole = fileBytes(file);
            // Cutting a real file gives input that begins correctly: of 4000 bytes the first 2000
            // remain. A loader that applied values while reading would have changed the record
            // before it met the break.
            content = whole.left(whole.size() / 2);
            // The record now differs from what the half file holds, so values taken from it would
            // show in the comparison.
            chooseOtherSettings();
        }
        if (!content.isEmpty())
            QVERIFY(writeBytes(file, content));
        const QVariantList before = settingsPart(m_record);
        QVERIFY(!m_settings->loadFromFile(file));
        QCOMPARE(settingsPart(m_record), before);
        // The other two loaders get the same file and have to refuse it as well.
        QVERIFY(!m_profileSettings->loadSettingsFile(file));
        QVERIFY(!m_patchSet->loadPatchSet(file));
    }

    void failedSavesLeaveNoPartialFile()
    {
        // A folder that is a file: nothing can be written under it, whoever runs the test.
        const QString blocker = path(QStringLiteral("blocker"));
        QVERIFY(writeBytes(blocker, "not a folder"));
        QVERIFY(!m_settings->saveToFile(blocker + QStringLiteral("/Office.dpxf")));
        QVERIFY(!m_profileSettings->saveSettingsFile(blocker + QStringLiteral("/Office.dpsf")));
        QVERIFY(!m_patchSet->savePatchSet(blocker + QStringLiteral("/Office.dptf")));
        // The blocking file has to keep its bytes, so a writer may not replace it with a folder to
        // make its path work.
        QCOMPARE(fileBytes(blocker), QByteArray("not a folder"));
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Could not save file, error opening file.")));

        // A folder the user may not write to keeps the file there as it was.
        const QString folder = path(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString existing = folder + QStringLiteral("/Office.dpxf");
        QVERIFY(writeBytes(existing, "earlier settings"));
        // Takes away the right to create or rename entries in the folder, while the file inside
        // keeps its own permissions. A writer that opened the old file in place would still
        // succeed, so the expected refusal belongs to saving through a new file.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(folder + QStringLiteral("/probe"));
        // A user such as root is not bound by permission bits. If the probe file can be created,
        // the folder is not really locked for this user and the checks are passed over.
        const bool ignoresPermissions = probe.open(QIODevice::WriteOnly);
        probe.remove();
        if (!ignoresPermissions) {
            QVERIFY(!m_settings->saveToFile(existing));
            QCOMPARE(fileBytes(existing), QByteArray("earlier settings"));
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Office.dpxf")});
        }
        // Without the right to write, the temporary folder could not be emptied and removed at the
        // end.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void profileSettingsFileRoundTrip_data()
    {
        QTest::addColumn<int>("workflow");
        QTest::addColumn<QString>("name");
        QTest::newRow("display") << 1 << "Soft.dpsf";
        QTest::newRow("projector") << 2 << "Soft.ppsf";
    }
    void profileSettingsFileRoundTrip()
    {
        QFETCH(int, workflow);
        QFETCH(QString, name);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflow), -1);
        m_profileSettings->setProfileVersion(QStringLiteral("Version 4 (IccMAX Compatible)"));
        m_profileSettings->setChromaticAdaptation(QStringLiteral("Sharp"));
        m_profileSettings->setProfileType(QStringLiteral("Table based"));
        const QVariantList saved = profileSettingsPart(m_record);
        QVERIFY(m_profileSettings->saveSettingsFile(path(name)));
        // Version and adaptation move away from the saved values, so the load has something to
        // bring back.
        m_profileSettings->setProfileVersion(QStringLiteral("Version 2"));
        m_profileSettings->setChromaticAdaptation(QStringLiteral("CIECAT02"));
        // The white point belongs to the other step. setNativeWhitePoint records type 4, and the 4
        // found after the load shows that this file does not touch it.
        m_settings->setNativeWhitePoint();
        QSignalSpy animated(m_profileSettings, &DisplayProfileSettingsModel::sgAnimateUpdate);
        QSignalSpy view(m_profileSettings, &DisplayProfileSettingsModel::sgUpdateView);
        QVERIFY2(m_profileSettings->loadSettingsFile(path(name)), qPrintable(PalimorTest::displayLogText()));
        QCOMPARE(profileSettingsPart(m_record), saved);
        QCOMPARE(m_record.whitePointType(), 4);
        QCOMPARE(animated.first().first().value<eWorkflowStep>(), eWorkflowStep::DisplayProfileSettings);
        QCOMPARE(view.count(), 1);
    }

    void profileSettingsChoices_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("iccVersion");
        QTest::addColumn<int>("embedded");
        QTest::addColumn<int>("matrixCode");
        // A name that is not known gives the same numbers as "Version 2": 0 for the ICC version
        // and -1 for the embedded one.
        QTest::newRow("unknown name") << "Version 5" << 0 << -1 << 1;
        QTest::newRow("version 2") << "Version 2" << 0 << -1 << 1;
        QTest::newRow("IccMAX") << "Version 4 (IccMAX Compatible)" << 1 << 2 << 2;
    }
    void profileSettingsChoices()
    {
        QFETCH(QString, version);
        QFETCH(int, iccVersion);
        QFETCH(int, embedded);
        QFETCH(int, matrixCode);
        clearNativeSettings();
        // Set first so that the change can be seen: choosing a version marks the profile as no
        // longer installed.
        m_record.setProfileInstalled(true);
        m_profileSettings->setProfileVersion(version);
        QCOMPARE(m_record.iccVersion(), iccVersion);
        QCOMPARE(m_record.embeddedProfileVersion(), embedded);
        QVERIFY(!m_record.profileInstalled());
        QCOMPARE(nativeSetting(QStringLiteral("DisplayProfileVersion")).toInt(), iccVersion);
        QCOMPARE(nativeSetting(QStringLiteral("DisplayEmbeddedProfileVersion")).toInt(), embedded);
        m_profileSettings->setProfileType(QStringLiteral("Matrix based (default)"));
        // The stored number for the matrix type depends on the version chosen before it: 1 with
        // "Version 2" and 2 with the IccMAX version. The version therefore has to be set first.
        QCOMPARE(m_record.profileType(), matrixCode);
        m_profileSettings->setProfileType(QStringLiteral("Cube"));
        // An unknown type name is stored as 0 and does not keep the previous type.
        QCOMPARE(m_record.profileType(), 0);
        // The reset sets ICC version and profile type to 1 but leaves the embedded version as it
        // was. In the IccMAX row the type goes from 2 to 1 while the embedded version stays 2.
        m_profileSettings->resetToDefaults();
        QCOMPARE(m_record.embeddedProfileVersion(), embedded);
        QCOMPARE(m_record.iccVersion(), 1);
        QCOMPARE(m_record.profileType(), 1);
    }

    void basicModesWriteOnlyTheResetKeys()
    {
        clearNativeSettings();
        // In this workflow the setters change the record but store nothing, so the native settings
        // are still empty after three choices. Only the reset writes, and it writes three keys.
        WorkflowModel::setWorkflowType(eWorkflowType::ProjectorProfileEasy, -1);
        m_profileSettings->setUseDefaults(false);
        m_profileSettings->setChromaticAdaptation(QStringLiteral("Sharp"));
        m_profileSettings->setProfileVersion(QStringLiteral("Version 2"));
        m_profileSettings->setProfileType(QStringLiteral("Table based"));
        QCOMPARE(m_record.chromaticAdaptation(), 2);
        Customization* edition = Customization::getInstance();
        QVERIFY(QSettings(edition->organizationName(), edition->applicationName()).allKeys().isEmpty());
        m_profileSettings->resetToDefaults();
        QCOMPARE(QSettings(edition->organizationName(), edition->applicationName()).allKeys().size(), 3);
        // The key begins with the workflow's kind: ProjectorProfileVersion here,
        // DisplayProfileVersion in the display workflow of the case above.
        QCOMPARE(nativeSetting(QStringLiteral("ProjectorProfileVersion")).toInt(), 1);
    }

    void patchSetSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("patches");
        QTest::newRow("Small") << 0 << 75;
        QTest::newRow("Medium") << 1 << 144;
        QTest::newRow("Large") << 2 << 370;
    }
    void patchSetSizes()
    {
        QFETCH(int, size);
        QFETCH(int, patches);
        m_patchSet->setPatchSetSize(size);
        QCOMPARE(m_patchSet->patchSetSize(), size);
        // A patch set is spread over lists 0 and 1, so the expected number is their sum. A new set
        // counts as not measured.
        QCOMPARE(m_patchSet->patches(0).size() + m_patchSet->patches(1).size(), patches);
        QVERIFY(!m_patchSet->hasCompleteMeasurements());
    }

    void patchSetFileHoldsNoMeasurements_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("title");
        QTest::newRow("blank in the name") << "My Set.dptf" << "My Set";
        // The title drops only the last suffix, so "a.b.dptf" gives "a.b" and not "a".
        QTest::newRow("dot in the name") << "a.b.dptf" << "a.b";
    }
    void patchSetFileHoldsNoMeasurements()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, title);
        m_patchSet->setPatchSetSize(1);
        measureLists(m_record, m_store, 1);
        // Shows that there were measurements to lose; without it, the opposite answer after the
        // load would prove nothing.
        QVERIFY(m_patchSet->hasCompleteMeasurements());
        Quvx::PatchList_t spots = DisplayTest::rgbPatches(3, 5);
        // List 2 is separate from the counted patches of the set. Its three entries have to come
        // back on their own, next to the 144 in lists 0 and 1.
        m_patchSet->setPatches(2, spots);
        QVERIFY(m_patchSet->savePatchSet(path(fileName)));
        // Switches to the small set with its 75 patches, so size 1 and 144 patches afterwards can
        // only come from the file.
        m_patchSet->setPatchSetSize(0);
        QSignalSpy title0(m_patchSet, &DisplayPatchSetModel::sgSetPageTitle);
        QSignalSpy animated(m_patchSet, &DisplayPatchSetModel::sgAnimateUpdate);
        QVERIFY(m_patchSet->loadPatchSet(path(fileName)));
        QCOMPARE(m_patchSet->patchSetSize(), 1);
        QCOMPARE(m_patchSet->patches(0).size() + m_patchSet->patches(1).size(), 144);
        QCOMPARE(m_patchSet->patches(2).size(), 3);
        QVERIFY(!m_patchSet->hasCompleteMeasurements());
        QCOMPARE(m_patchSet->pageTitle(), title);
        QCOMPARE(title0.first().first().toString(), title);
        QCOMPARE(animated.first().first().value<eWorkflowStep>(), eWorkflowStep::monitorpatchset);
    }

    void settingsFromAnEngineBuiltProfile()
    {
        chooseSettings();
        m_profileSettings->setChromaticAdaptation(QStringLiteral("CIECAT02"));
        m_patchSet->setPatchSetSize(0);
        const QVariantList settings = settingsPart(m_record);
        const QVariantList profileSettings = profileSettingsPart(m_record);
        // The profile is built from the record as it stands, so the choices above have to be
        // complete before this call.
        const QString profile = engineBuiltProfile(path(QStringLiteral("Office Display.icc")), m_record, 1);
        QVERIFY2(!profile.isEmpty(), qPrintable(PalimorTest::displayLogText()));

        chooseOtherSettings();
        m_profileSettings->setChromaticAdaptation(QStringLiteral("Sharp"));
        // With the store emptied, the patches found after the load have to come from the profile
        // and not from what was left in memory.
        m_store.clearAll();
        QVERIFY(m_settings->loadFromProfile(profile));
        QCOMPARE(settingsPart(m_record), settings);
        QVERIFY(m_profileSettings->loadFromIccProfile(profile));
        QCOMPARE(profileSettingsPart(m_record), profileSettings);
        QVERIFY(m_patchSet->loadPatchSetFromProfile(profile));
        // Each model reads its own part of the same profile, so three separate loads are needed.
        // The patch set takes its title from the profile's file name without the suffix.
        QCOMPARE(m_patchSet->patches(0).size(), 11);
        QCOMPARE(m_patchSet->pageTitle(), QStringLiteral("Office Display"));
    }

    void profilesWithoutSettings()
    {
        // A valid profile that carries none of the settings: each loader has to say so by
        // returning false, and the settings step keeps its values. A path without a file fails too
        // and leaves a line in the log.
        const QString plain = IccFixtures::displayProfile(m_dir.path());
        QVERIFY(!plain.isEmpty());
        chooseSettings();
        const QVariantList before = settingsPart(m_record);
        QVERIFY(!m_settings->loadFromProfile(plain));
        QVERIFY(!m_profileSettings->loadFromIccProfile(plain));
        QVERIFY(!m_patchSet->loadPatchSetFromProfile(plain));
        QCOMPARE(settingsPart(m_record), before);
        QVERIFY(!m_settings->loadFromProfile(path(QStringLiteral("none.icc"))));
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Profile not found - ")));
    }

    // A disk that fills up during the save: each writer keeps the old file,
    // reports the failure and leaves nothing beside it. Last, as the full
    // disk also cuts the log file the other cases read.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("display settings .dpxf") << "Office.dpxf";
        QTest::newRow("profile settings .dpsf") << "Office.dpsf";
        QTest::newRow("display patch set .dptf") << "Office.dptf";
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, name);
        // Picks the model by the suffix of the row, so the same steps run for each of the three
        // writers.
        const auto save = [this, name](const QString& file) {
            if (name.endsWith(QLatin1String(".dpxf")))
                return m_settings->saveToFile(file);
            if (name.endsWith(QLatin1String(".dpsf")))
                return m_profileSettings->saveSettingsFile(file);
            return m_patchSet->savePatchSet(file);
        };
        // A folder of its own, so that the listing at the end can expect exactly one file.
        QTemporaryDir folder;
        const QString file = folder.filePath(name);
        // Saved once without a limit to learn the full size, which sets the limit below.
        QVERIFY(save(file));
        const QByteArray whole = fileBytes(file);
        // Half of more than 200 bytes is at least 100, well above the 18 bytes of the old text.
        // The limited save therefore starts writing and breaks off midway.
        QVERIFY(whole.size() > 200);
        const QByteArray old("the file as it was");
        QVERIFY(writeBytes(file, old));
        // Starts as true so that the check below passes only if the limited save itself reported
        // failure.
        bool saved = true;
        {
            // The limit object lives just for this one save, so the file work after the block is
            // not held to it.
            const PalimorTest::FileSizeLimit limit(rlim_t(whole.size() / 2));
            saved = save(file);
        }
        QVERIFY(!saved);
        QCOMPARE(fileBytes(file), old);
        // Hidden files are listed as well, so a leftover temporary file whose name begins with a
        // dot would be found.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
};

PALIMOR_TEST_MAIN(tst_DisplaySettingFiles)
#include "tst_DisplaySettingFiles.moc"
