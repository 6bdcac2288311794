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

Document document(const QString& path, int version = CxfVersion1_1)
{
    return Document(Cxf3LinkProfileSettingsFile::create(path, version));
}

void fill(LinkProfileWorkflow& workflow)
{
    workflow.setProfilePath(0, QStringLiteral("/profiles/Zeitungsdruck ä.icc"));
    workflow.setProfilePath(1, QStringLiteral("/profiles/Bogen.icc"));
    workflow.setProfileColorSpace(0, 9);
    workflow.setProfileColorSpace(1, 14);
    workflow.setCurrentStep(eWorkflowStep::DeviceLinkProfileSettings);
    workflow.setPreserveColor(3, true);
    workflow.setToneRange(3, 60);
    workflow.setSmoothing(0, 33.25);
    LinkProfileSettingsData settings = workflow.linkSettings();
    settings.linkType = 4;
    settings.totalInkCoverage = 310;
    workflow.setLinkSettings(settings);
}

QString saved(LinkProfileWorkflow& workflow, const QString& path, bool withProfiles)
{
    Document written = document(path);
    if (!written->saveProfileSettings(workflow, withProfiles) || !written->writeFile(path))
        return QString();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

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
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content.toUtf8());
        }
        LinkProfileWorkflow workflow;
        fill(workflow);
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
        QCOMPARE(text.contains(QStringLiteral("EmbeddedProfileVersion")), variant != -1);

        LinkProfileWorkflow loaded;
        loaded.setProfileVersion(variant == -1 ? QStringLiteral("Version 4 (IccMAX Compatible)") : QStringLiteral("Version 2"));
        QVERIFY(document(path)->loadProfileSettings(loaded, withProfiles));
        QCOMPARE(loaded.linkSettings().profileVersion, original.linkSettings().profileVersion);
        QCOMPARE(loaded.linkSettings().profileVersionVariant, variant);
    }

    // A variant other than the iccMAX-compatible one is read as none.
    void unknownVariantReadsAsThePlainVersion()
    {
        const QString path = m_folder.filePath("odd.lsxf");
        LinkProfileWorkflow original;
        fill(original);
        LinkProfileSettingsData odd = original.linkSettings();
        odd.profileVersionVariant = 7;
        original.setLinkSettings(odd);
        QVERIFY(!saved(original, path, false).isEmpty());
        LinkProfileWorkflow loaded;
        loaded.setProfileVersion(QStringLiteral("Version 4 (IccMAX Compatible)"));
        QVERIFY(document(path)->loadProfileSettings(loaded, false));
        QCOMPARE(loaded.linkSettings().profileVersionVariant, -1);
        QCOMPARE(loaded.linkSettings().profileVersion, original.linkSettings().profileVersion);
    }

    void anyVersionCodeMakesAVersion1_1Document()
    {
        const QString path = m_folder.filePath("v2.lsxf");
        LinkProfileWorkflow workflow;
        Document written = document(path, CxfVersion1_0);
        QVERIFY(written->saveProfileSettings(workflow, false));
        QVERIFY(written->writeFile(path));
        QCOMPARE(Cxf3PatchSetFile::fileVersion(path), int(CxfVersion1_1));
    }
};

PALIMOR_TEST_MAIN(tst_Cxf3LinkProfileSettingsFile)
#include "tst_Cxf3LinkProfileSettingsFile.moc"
