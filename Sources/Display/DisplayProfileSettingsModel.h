#pragma once

#include "WorkflowTypes.h"

#include <Quartzel.h>

#include <QMap>

#include <QObject>
#include <QString>

class DisplayProfileOptionsInfo;

// The model of the profile settings step of the display and projector
// workflows: chromatic adaptation, ICC version and profile type (or the
// defaults) in the shared options record, remembered in the native settings
// store; profile settings files (".dpsf", ".ppsf") and the settings of a
// display profile.
class DisplayProfileSettingsModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayProfileSettingsModel(DisplayProfileOptionsInfo* options);
    ~DisplayProfileSettingsModel() override;

    void setUseDefaults(bool useDefaults);
    bool useDefaults() const;
    // By name; a name the table does not hold stores code 0.
    void setChromaticAdaptation(const QString& name);
    int chromaticAdaptation() const;
    void setProfileVersion(const QString& name);
    int profileVersion() const;
    int embeddedProfileVersion() const;
    void setProfileType(const QString& name);
    int profileType() const;
    bool useCIECAM02() const;
    // The names of the profile types that go with the record's version.
    QMap<int, QString> profileTypeNames() const;

    void resetToDefaults();
    bool saveSettingsFile(const QString& path);
    bool loadSettingsFile(const QString& path);
    bool loadFromIccProfile(const QString& path);

signals:
    void sgAnimateUpdate(eWorkflowStep step);
    void sgUpdateView();

private:
    // Takes the profile settings part of parameters (released here).
    bool takeProfileSettings(QuvProfileParamsRef params);
    // Writes the named values under the display or projector keys of the
    // workflow type: single choices in types 1 and 2 only, a reset also in 3 and 4.
    void writeKeys(std::initializer_list<const char*> names, bool reset);

    DisplayProfileOptionsInfo* m_options;
};
