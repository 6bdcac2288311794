#include "Cxf3LinkProfileSettingsFile.h"

#include "LinkProfileWorkflow.h"
#include "LogStream.h"
#include "Logger.h"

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
    if (withProfiles)
        workflow.readProfileAttributes(settings);
    return true;
}
