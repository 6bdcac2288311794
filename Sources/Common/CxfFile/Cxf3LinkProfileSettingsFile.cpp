/*
 * Keeps device-link settings in a CxF document as custom attributes and brings them back into a
 * workflow. Saving gathers key and value pairs from the workflow, puts the embedded profile
 * version beside them and hands the whole map to the base class; loading goes the opposite way.
 * The settings part takes part in both directions, the profile part only when withProfiles is set.
 * Saving changes the document in memory, whereas loading first parses the file at the path given
 * to the document.
 */
#include "Cxf3LinkProfileSettingsFile.h"

#include "LinkProfileWorkflow.h"
#include "LogStream.h"
#include "Logger.h"

namespace Cxf3LinkSettingsFileDetail {

// The iccMAX-compatible variant of version 4 is not part of the settings
// record's attributes; the documents carry it beside them so that it
// survives a reopen.
const QString EmbeddedVersionKey = QStringLiteral("EmbeddedProfileVersion");
const QString VersionKey = QStringLiteral("ProfileVersion");
constexpr int NoEmbeddedVersion = -1;
constexpr int IccMaxVariant = 2;

}

Cxf3LinkProfileSettingsFile::Cxf3LinkProfileSettingsFile(LogStream* log)
    : Cxf3PatchSetFile1_1(log), m_log(log)
{
}

Cxf3LinkProfileSettingsFile* Cxf3LinkProfileSettingsFile::create(const QString& path, int /*version*/)
{
    auto* document = new Cxf3LinkProfileSettingsFile(documentLogStream());
    document->setFilePath(path);
    return document;
}

bool Cxf3LinkProfileSettingsFile::saveProfileSettings(LinkProfileWorkflow& workflow, bool withProfiles)
{
    addUndefinedTarget();
    QMap<QString, QString> settings;
    if (withProfiles)
        workflow.writeProfileAttributes(settings);
    workflow.writeSettingsAttributes(settings);
    // A value of -1 writes no key at all. Loading relies on this, because a missing key next to a
    // profile version is read back as -1.
    const int embedded = workflow.linkSettings().embeddedProfileVersion;
    if (embedded != Cxf3LinkSettingsFileDetail::NoEmbeddedVersion)
        settings.insert(Cxf3LinkSettingsFileDetail::EmbeddedVersionKey, QString::number(embedded));
    if (!addCustomAttributes(settings)) {
        m_log->error(LOG_LOCATION,
                     QStringLiteral("Cxf3LinkProfileSettingsFile::saveProfileSettings(): Error saving custom attributes."));
        return false;
    }
    return true;
}

bool Cxf3LinkProfileSettingsFile::loadProfileSettings(LinkProfileWorkflow& workflow, bool withProfiles)
{
    if (!parseFile(filePath())) {
        m_log->error(LOG_LOCATION, QStringLiteral("Cxf3LinkProfileSettingsFile::loadProfileSettings(): Error in readFile()"));
        return false;
    }
    QMap<QString, QString> settings;
    if (!getCustomAttributes(settings)) {
        m_log->error(LOG_LOCATION,
                     QStringLiteral("Cxf3LinkProfileSettingsFile::loadProfileSettings(): Error loading custom attributes."));
        return false;
    }
    workflow.readSettingsAttributes(settings);
    // A document that names a version without the variant means the plain one.
    if (settings.contains(Cxf3LinkSettingsFileDetail::VersionKey)) {
        // Must come after readSettingsAttributes(): the record is copied, changed in one field and
        // set back whole, so the values just read are kept.
        LinkProfileInfo record = workflow.linkSettings();
        // Only the iccMAX-compatible variant exists; anything else is the plain version.
        const int embedded = settings.value(Cxf3LinkSettingsFileDetail::EmbeddedVersionKey).toInt();
        record.embeddedProfileVersion = embedded == Cxf3LinkSettingsFileDetail::IccMaxVariant
            ? embedded
            : Cxf3LinkSettingsFileDetail::NoEmbeddedVersion;
        workflow.setLinkSettings(record);
    }
    if (withProfiles)
        workflow.readProfileAttributes(settings);
    return true;
}
