/*
 * Writes link workflows to settings and workflow documents and loads them into a second workflow
 * to see what survives. A workflow goes through saveProfileSettings() into a document and through
 * writeFile() to disk; a new document for the same path then loads it. A flag on saving and on
 * loading decides whether the profile entries travel with the settings. Workflows are compared as
 * attribute maps or field by field. Damaged content and stored earlier documents go through the
 * same loading call.
 */
#include "CxfDocumentFixtures.h"
#include "Cxf3LinkProfileSettingsFile.h"
#include "LinkProfileWorkflow.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using CxfTest::LogCapture;

namespace {

using Document = std::unique_ptr<Cxf3LinkProfileSettingsFile>;

// The path given here is the one loadProfileSettings() reads from later, so a test can load
// without naming the file again.
Document document(const QString& path, int version = CxfVersion1_1)
{
    return Document(Cxf3LinkProfileSettingsFile::create(path, version));
}

// Sets entries of both kinds, the profile ones (paths, colour spaces, step) and the link settings,
// so that a test can tell which of them a document carried.
void fill(LinkProfileWorkflow& workflow)
{
    workflow.setProfilePath(0, QStringLiteral("/profiles/Zeitungsdruck ä.icc"));
    workflow.setProfilePath(1, QStringLiteral("/profiles/Bogen.icc"));
    workflow.setProfileColorSpace(0, 9);
    workflow.setProfileColorSpace(1, 14);
    workflow.setCurrentStep(eWorkflowStep::DeviceLinkProfileSettings);
    workflow.setPreserveColor(3, true);
    workflow.setToneRange(3, 60);
    // The fraction shows that smoothing is not cut to a whole number on its way through the
    // document.
    workflow.setSmoothing(0, 33.25);
    // Starts from the workflow's current settings and changes two fields. A fresh LinkProfileInfo
    // would wipe the colour, tone range and smoothing values set above.
    LinkProfileInfo settings = workflow.linkSettings();
    settings.linkBlackGenerationType = 4;
    settings.totalInkCoverage = 310;
    workflow.setLinkSettings(settings);
}

// Returns the text of the written document, or an empty string if saving, writing or reading back
// fails. The settings must be put into the document before writeFile() is called.
QString saved(LinkProfileWorkflow& workflow, const QString& path, bool withProfiles)
{
    Document written = document(path);
    if (!written->saveProfileSettings(workflow, withProfiles) || !written->writeFile(path))
        return QString();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Collects profile and settings attributes in one map, so that a single comparison of two
// workflows covers whatever either writer puts out.
QMap<QString, QString> allAttributes(const LinkProfileWorkflow& workflow)
{
    QMap<QString, QString> attributes;
    workflow.writeProfileAttributes(attributes);
    workflow.writeSettingsAttributes(attributes);
    return attributes;
}

}

// Device-link settings and workflow documents: the settings as custom
// attributes beside the placeholder targets.
class tst_Cxf3LinkProfileSettingsFile : public QObject
{
    Q_OBJECT
private:
    // Shared by all tests, which use different file names; just the rows of one test write to the
    // same file again.
    QTemporaryDir m_folder;

private slots:
    void workflowDocumentRoundTrips()
    {
        const QString path = m_folder.filePath("link.lwxf");
        LinkProfileWorkflow original;
        fill(original);
        const QString text = saved(original, path, true);
        QVERIFY(!text.isEmpty());
        QCOMPARE(Cxf3PatchSetFile::fileVersion(path), int(CxfVersion1_1));

        LinkProfileWorkflow loaded;
        QVERIFY(document(path)->loadProfileSettings(loaded, true));
        QCOMPARE(allAttributes(loaded), allAttributes(original));
        // The loaded workflow is saved to a second file and must give the same text. The dates are
        // taken out first because the two files are written at different moments.
        QCOMPARE(CxfTest::withoutDates(saved(loaded, m_folder.filePath("again.lwxf"), true)), CxfTest::withoutDates(text));
    }

    void settingsDocumentLeavesTheProfilesAlone()
    {
        const QString path = m_folder.filePath("settings.lsxf");
        LinkProfileWorkflow original;
        fill(original);
        QVERIFY(!saved(original, path, false).contains(QStringLiteral("SourceProfileName")));

        // Loaded with the profile flag set, the absent profile entries keep
        // what the workflow had.
        LinkProfileWorkflow loaded;
        // Set before loading, so that an absent entry can be told from one that was read as empty.
        loaded.setProfilePath(0, QStringLiteral("/kept.icc"));
        QVERIFY(document(path)->loadProfileSettings(loaded, true));
        QCOMPARE(loaded.profilePath(0), QStringLiteral("/kept.icc"));
        QCOMPARE(loaded.linkSettings().totalInkCoverage, 310);
        QCOMPARE(loaded.smoothing(0), 33.25);
    }

    void profileFlagClearReadsOnlyTheSettings()
    {
        const QString path = m_folder.filePath("full.lwxf");
        LinkProfileWorkflow original;
        fill(original);
        QVERIFY(!saved(original, path, true).isEmpty());
        LinkProfileWorkflow loaded;
        // The file does hold the profile entries. The clear flag alone keeps them out, so path and
        // colour space stay unset while the settings arrive.
        QVERIFY(document(path)->loadProfileSettings(loaded, false));
        QVERIFY(loaded.profilePath(1).isEmpty());
        QVERIFY(loaded.hasNoDestinationColorSpace());
        QVERIFY(loaded.preserveColor(3));
        QCOMPARE(loaded.toneRange(3), 60);
    }

    void unreadableDocumentsChangeNothing_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("withPath");
        // The rows cover three ways to fail: a document without a path, text that is not XML, and
        // XML that breaks off with its elements still open.
        QTest::newRow("no path set") << QString() << false;
        QTest::newRow("not CxF3") << QStringLiteral("ProfileVersion=0\n") << true;
        QTest::newRow("truncated") << QStringLiteral("<?xml version=\"1.0\"?><cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:FileInformation>")
                                   << true;
    }
    void unreadableDocumentsChangeNothing()
    {
        QFETCH(QString, content);
        QFETCH(bool, withPath);
        QString path;
        if (withPath) {
            path = m_folder.filePath("damaged.lsxf");
            // The file object ends with this block, which flushes and closes it before the
            // document reads the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content.toUtf8());
        }
        LinkProfileWorkflow workflow;
        fill(workflow);
        // Taken from a filled workflow, so a load that changed some entries before it failed would
        // show up as a difference.
        const QMap<QString, QString> before = allAttributes(workflow);
        LogCapture log;
        QVERIFY(!document(path)->loadProfileSettings(workflow, true));
        QCOMPARE(allAttributes(workflow), before);
        QVERIFY(log.has(QStringLiteral("Cxf3LinkProfileSettingsFile::loadProfileSettings(): Error in readFile()")));
    }

    // The iccMAX-compatible choice survives a reopen; a document with a plain
    // version clears a variant the workflow held.
    void iccMaxChoiceSurvivesTheDocuments_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("withProfiles");
        // The variant is the expected embeddedProfileVersion: 2 for the iccMAX-compatible choice
        // and -1 for none.
        QTest::addColumn<int>("variant");
        QTest::newRow("settings, iccMAX") << "Version 4 (IccMAX Compatible)" << false << 2;
        QTest::newRow("workflow, iccMAX") << "Version 4 (IccMAX Compatible)" << true << 2;
        QTest::newRow("settings, version 4") << "Version 4 (default)" << false << -1;
        QTest::newRow("workflow, version 2") << "Version 2" << true << -1;
    }
    void iccMaxChoiceSurvivesTheDocuments()
    {
        QFETCH(QString, choice);
        QFETCH(bool, withProfiles);
        QFETCH(int, variant);
        const QString path = m_folder.filePath(withProfiles ? "variant.lwxf" : "variant.lsxf");
        LinkProfileWorkflow original;
        fill(original);
        original.setProfileVersion(choice);
        const QString text = saved(original, path, withProfiles);
        QVERIFY(!text.isEmpty());
        // The attribute is written for the iccMAX-compatible choice and left out for a plain
        // version, so its absence has to be understood when the document is loaded.
        QCOMPARE(text.contains(QStringLiteral("EmbeddedProfileVersion")), variant != -1);

        LinkProfileWorkflow loaded;
        // The workflow starts with the opposite kind of choice. For variant -1 it holds the iccMAX
        // one, which the load must clear; for variant 2 it holds plain version 2. A load that left
        // the field alone would fail in both cases.
        loaded.setProfileVersion(variant == -1 ? QStringLiteral("Version 4 (IccMAX Compatible)") : QStringLiteral("Version 2"));
        QVERIFY(document(path)->loadProfileSettings(loaded, withProfiles));
        QCOMPARE(loaded.linkSettings().profileVersion, original.linkSettings().profileVersion);
        QCOMPARE(loaded.linkSettings().embeddedProfileVersion, variant);
    }

    // A variant other than the iccMAX-compatible one is read as none.
    void unknownVariantReadsAsThePlainVersion()
    {
        const QString path = m_folder.filePath("odd.lsxf");
        LinkProfileWorkflow original;
        fill(original);
        LinkProfileInfo odd = original.linkSettings();
        // Written straight into the settings, since setProfileVersion() takes the name of a choice
        // and not a number.
        odd.embeddedProfileVersion = 7;
        original.setLinkSettings(odd);
        QVERIFY(!saved(original, path, false).isEmpty());
        LinkProfileWorkflow loaded;
        // The workflow holds a variant beforehand, so the -1 below shows that the load cleared it
        // and did not merely skip the 7.
        loaded.setProfileVersion(QStringLiteral("Version 4 (IccMAX Compatible)"));
        QVERIFY(document(path)->loadProfileSettings(loaded, false));
        QCOMPARE(loaded.linkSettings().embeddedProfileVersion, -1);
        QCOMPARE(loaded.linkSettings().profileVersion, original.linkSettings().profileVersion);
    }

    void anyVersionCodeMakesAVersion1_1Document()
    {
        const QString path = m_folder.filePath("v2.lsxf");
        LinkProfileWorkflow workflow;
        // Asks for version 1.0, yet the file read back below reports 1.1: the requested code does
        // not reach the written document.
        Document written = document(path, CxfVersion1_0);
        QVERIFY(written->saveProfileSettings(workflow, false));
        QVERIFY(written->writeFile(path));
        QCOMPARE(Cxf3PatchSetFile::fileVersion(path), int(CxfVersion1_1));
    }

    // Documents written by an earlier build still give back every setting.
    void earlierDocumentsStillLoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("withProfiles");
        QTest::newRow("settings") << "CoatedToUncoated.lsxf" << false;
        QTest::newRow("workflow") << "CoatedToUncoated.lwxf" << true;
    }
    void earlierDocumentsStillLoad()
    {
        QFETCH(QString, file);
        QFETCH(bool, withProfiles);
        // The documents are stored in the source tree and are just read here, so a change to the
        // reader is tested against files it did not write itself.
        const QString path = QStringLiteral(PALIMOR_SOURCE_DIR "/Sources/Common/CxfFile/tests/data/") + file;
        LinkProfileWorkflow loaded;
        QVERIFY(document(path)->loadProfileSettings(loaded, withProfiles));
        const LinkProfileInfo& info = loaded.linkSettings();
        QCOMPARE(info.profileVersion, 0);
        QCOMPARE(info.embeddedProfileVersion, -1);
        QCOMPARE(info.colorMapping, 3);
        QCOMPARE(info.linkBlackGenerationType, 4);
        // The arrays list the fields in colour order, cyan, magenta, yellow, black, red, green,
        // blue, so that the loop index is the colour index. A new colour needs an entry in all
        // four, or the loop would run past their end.
        const int solidInk[] = {info.solidInkMappingCyan, info.solidInkMappingMagenta, info.solidInkMappingYellow,
                                info.solidInkMappingBlack, info.solidInkMappingRed, info.solidInkMappingGreen,
                                info.solidInkMappingBlue};
        const bool preserve[] = {info.preserveCyan, info.preserveMagenta, info.preserveYellow, info.preserveBlack,
                                 info.preserveRed, info.preserveGreen, info.preserveBlue};
        const int toneRange[] = {info.toneRangeCyan, info.toneRangeMagenta, info.toneRangeYellow, info.toneRangeBlack,
                                 info.toneRangeRed, info.toneRangeGreen, info.toneRangeBlue};
        const int colorRange[] = {info.colorRangeCyan, info.colorRangeMagenta, info.colorRangeYellow,
                                  info.colorRangeBlack, info.colorRangeRed, info.colorRangeGreen, info.colorRangeBlue};
        // The documents hold, for colour c from cyan to blue, solid-ink mapping c + 2,
        // preservation of every other colour, tone range 10 c + 11 and colour range 90 - 3 c.
        for (int c = 0; c < LinkProfileWorkflow::ColorCount; ++c) {
            // For black, c = 3, this means mapping 5, not preserved, tone range 41 and colour
            // range 81. For blue, c = 6, it means 8, preserved, 71 and 72. Values that differ by
            // colour reveal two swapped fields.
            QCOMPARE(solidInk[c], c + 2);
            QCOMPARE(preserve[c], c % 2 == 0);
            QCOMPARE(toneRange[c], 10 * c + 11);
            QCOMPARE(colorRange[c], 90 - 3 * c);
        }
        QCOMPARE(info.blackStart, 12);
        QCOMPARE(info.blackWidth, 55);
        QCOMPARE(info.maxBlack, 85);
        QCOMPARE(info.blackCurve, 2);
        QCOMPARE(info.totalInkCoverage, 310);
        QCOMPARE(info.linkTableSize, 4);
        QCOMPARE(info.maximumBlack, true);
        QCOMPARE(info.intelligentBlack, false);
        QCOMPARE(info.sourceSmoothing, 33.25);
        QCOMPARE(info.destinationSmoothing, 61.5);

        // Stands for a workflow that was not told about profiles. In the settings row the step,
        // link name, profile paths and colour spaces must still equal these defaults.
        const LinkProfileInfo defaults;
        QCOMPARE(info.workflowStep, withProfiles ? eWorkflowStep::DeviceLinkProfileSettings : defaults.workflowStep);
        QCOMPARE(info.linkProfileName, withProfiles ? QStringLiteral("Coated to uncoated") : defaults.linkProfileName);
        QCOMPARE(info.sourceProfileName,
                 withProfiles ? QStringLiteral("/profiles/Zeitungsdruck ä.icc") : defaults.sourceProfileName);
        QCOMPARE(info.destinationProfileName,
                 withProfiles ? QStringLiteral("/profiles/Bogen.icc") : defaults.destinationProfileName);
        QCOMPARE(info.sourceColorSpace, withProfiles ? 9 : defaults.sourceColorSpace);
        QCOMPARE(info.destinationColorSpace, withProfiles ? 14 : defaults.destinationColorSpace);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after the class.
PALIMOR_TEST_MAIN(tst_Cxf3LinkProfileSettingsFile)
#include "tst_Cxf3LinkProfileSettingsFile.moc"
