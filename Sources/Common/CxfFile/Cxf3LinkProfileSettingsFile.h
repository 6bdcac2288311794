#pragma once

#include "Cxf3PatchSetFile.h"

class LinkProfileWorkflow;

// The device-link settings as a version 1.1 document: the placeholder target
// group and every setting as a custom attribute. Settings documents hold the
// settings part only; workflow documents also the profile part.
class Cxf3LinkProfileSettingsFile : public Cxf3PatchSetFile1_1
{
public:
    explicit Cxf3LinkProfileSettingsFile(LogStream* log);

    // Always a version 1.1 document; the version code is not looked at.
    static Cxf3LinkProfileSettingsFile* create(const QString& path, int version);

    // Fills the document from the workflow; the caller writes the file.
    virtual bool saveProfileSettings(LinkProfileWorkflow& workflow, bool withProfiles);
    // Reads the document at the file path into the workflow.
    virtual bool loadProfileSettings(LinkProfileWorkflow& workflow, bool withProfiles);

private:
    LogStream* m_log;
};
