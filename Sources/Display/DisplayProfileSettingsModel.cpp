/*
 * Carries the profile settings between the page, the shared options record and the native settings
 * store. Choices are put into the record first and then written to the store by writeKeys, which
 * reads them back from the record. Settings files and display profiles take another way in: both
 * are turned into parameters that takeProfileSettings loads into the record. A successful load and
 * a reset emit sgUpdateView, so that the page reads the values again; single choices do not.
 */
#include "DisplayProfileSettingsModel.h"

#include "Customization.h"
#include "CxfWrapper.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"
#include "OptionNames.h"
#include "WholeFile.h"
#include "WorkflowModel.h"

#include <QFile>
#include <QSettings>
#include <QTextStream>

namespace ProfileSettingsKeys {

constexpr int profileSettingsStep = 17;
const char* const location = "Sources/Display/DisplayProfileSettingsModel";

// Builds the place given in log messages from the fixed path and the caller's number: 116 gives
// "Sources/Display/DisplayProfileSettingsModel:116".
QString where(int line)
{
    return QStringLiteral("%1:%2").arg(QLatin1String(location)).arg(line);
}

}

// The record is shared, not owned: it is never deleted here, must not be null and has to outlive
// the model.
DisplayProfileSettingsModel::DisplayProfileSettingsModel(DisplayProfileOptionsInfo* options)
    : QObject(nullptr)
    , m_options(options)
{
}

DisplayProfileSettingsModel::~DisplayProfileSettingsModel() = default;

// Type 1 writes keys such as "DisplayProfileType", type 2 "ProjectorProfileType". In type 3 a
// single choice returns without writing, while a reset writes the Display keys; type 4 does the
// same with the Projector keys. The values come from the record, so it must be updated before the
// call.
void DisplayProfileSettingsModel::writeKeys(std::initializer_list<const char*> names, bool reset)
{
    const int type = WorkflowModel::getWorkflowType();
    QString prefix;
    if (type == 1 || (reset && type == 3))
        prefix = QStringLiteral("Display");
    else if (type == 2 || (reset && type == 4))
        prefix = QStringLiteral("Projector");
    else
        return;
    Customization* edition = Customization::getInstance();
    QSettings settings(edition->organizationName(), edition->applicationName());
    for (const char* name : names) {
        const QString key = QLatin1String(name);
        QVariant value;
        // A name not tested here ends in the last branch and is stored with the profile type, so a
        // new key needs its own branch.
        if (key == QLatin1String("UseDefaults"))
            value = m_options->useDefaults();
        else if (key == QLatin1String("ChromaticAdaptation"))
            value = m_options->chromaticAdaptation();
        else if (key == QLatin1String("ProfileVersion"))
            value = m_options->iccVersion();
        else if (key == QLatin1String("EmbeddedProfileVersion"))
            value = m_options->embeddedProfileVersion();
        else
            value = m_options->profileType();
        settings.setValue(prefix + key, value);
    }
}

void DisplayProfileSettingsModel::setUseDefaults(bool useDefaults)
{
    m_options->setUseDefaults(useDefaults);
    writeKeys({"UseDefaults"}, false);
}

bool DisplayProfileSettingsModel::useDefaults() const
{
    return m_options->useDefaults();
}

void DisplayProfileSettingsModel::setChromaticAdaptation(const QString& name)
{
    m_options->setChromaticAdaptation(chromaticAdaptationNames().key(name, 0));
    writeKeys({"ChromaticAdaptation"}, false);
}

int DisplayProfileSettingsModel::chromaticAdaptation() const
{
    return m_options->chromaticAdaptation();
}

void DisplayProfileSettingsModel::setProfileVersion(const QString& name)
{
    // One name sets two fields. Key 0 gives version 0 and embedded -1, key 1 gives 1 and -1, key 2
    // gives 1 and 2. The page's onUpdateView turns the pair back into a list position, so both
    // must change together.
    const int key = iccVersionNames().key(name, 0);
    m_options->setIccVersion(key == 0 ? 0 : 1);
    m_options->setEmbeddedProfileVersion(key == 2 ? 2 : -1);
    // A changed version no longer matches a profile installed earlier; setProfileType clears the
    // flag likewise.
    m_options->setProfileInstalled(false);
    writeKeys({"ProfileVersion", "EmbeddedProfileVersion"}, false);
}

int DisplayProfileSettingsModel::profileVersion() const
{
    return m_options->iccVersion();
}

int DisplayProfileSettingsModel::embeddedProfileVersion() const
{
    return m_options->embeddedProfileVersion();
}

QMap<int, QString> DisplayProfileSettingsModel::profileTypeNames() const
{
    return m_options->embeddedProfileVersion() == 2 ? DisplayMeasurementInfo::iccMaxProfileTypeNames()
                                                    : DisplayMeasurementInfo::profileTypeNames();
}

void DisplayProfileSettingsModel::setProfileType(const QString& name)
{
    // The table depends on the embedded version, so the version has to be set before the type is
    // looked up.
    m_options->setProfileType(profileTypeNames().key(name, 0));
    m_options->setProfileInstalled(false);
    writeKeys({"ProfileType"}, false);
}

int DisplayProfileSettingsModel::profileType() const
{
    return m_options->profileType();
}

bool DisplayProfileSettingsModel::useCIECAM02() const
{
    return m_options->ambientLightSmartControl();
}

void DisplayProfileSettingsModel::resetToDefaults()
{
    // Fills the record directly instead of using the setters, so that one writeKeys call with
    // reset set covers types 3 and 4 as well.
    m_options->setChromaticAdaptation(0);
    m_options->setIccVersion(1);
    m_options->setProfileType(1);
    writeKeys({"ChromaticAdaptation", "ProfileVersion", "ProfileType"}, true);
    emit sgUpdateView();
}

bool DisplayProfileSettingsModel::saveSettingsFile(const QString& path)
{
    const QString text =
        CxfWrapper::getInstance()->displayProfileOptionsToCxf(*m_options, WorkflowModel::getWorkflowType());
    // An empty text counts as failure and is caught before writing, so an existing file at the
    // path is not touched.
    if (text.isEmpty()) {
        Logger::displayError(ProfileSettingsKeys::where(116),
                             QStringLiteral("Could not save file, work space data is empty. filename: %1").arg(path));
        return false;
    }
    if (!WholeFile::writeText(path, text)) {
        Logger::displayError(ProfileSettingsKeys::where(123),
                             QStringLiteral("Could not save file, error opening file. filename: %1").arg(path));
        return false;
    }
    return true;
}

bool DisplayProfileSettingsModel::takeProfileSettings(QuvProfileParamsRef params)
{
    // Null parameters are a failed load with nothing to release. Others are released here whether
    // or not the record accepts them, so callers must not use them again.
    if (!params)
        return false;
    const bool taken = m_options->loadFromDisplayParams(params, ProfileSettingsKeys::profileSettingsStep);
    QuvProfileDisplayParamsRelease(params);
    if (taken)
        emit sgUpdateView();
    return taken;
}

bool DisplayProfileSettingsModel::loadSettingsFile(const QString& path)
{
    if (!QFile::exists(path)) {
        Logger::displayError(ProfileSettingsKeys::where(169),
                             QStringLiteral("Profile Configuration file not found - %1").arg(path));
        return false;
    }
    QString text;
    if (!CxfWrapper::getInstance()->readCxfFile(path, text)) {
        Logger::displayError(ProfileSettingsKeys::where(176),
                             QStringLiteral("Failed to read profile configuration file - %1").arg(path));
        return false;
    }
    // Emitted once the file has been read but before its content is taken, so it also comes when
    // the parameters then prove unusable.
    emit sgAnimateUpdate(eWorkflowStep::DisplayProfileSettings);
    return takeProfileSettings(CxfWrapper::getInstance()->profileParamsFromCxf(text));
}

bool DisplayProfileSettingsModel::loadFromIccProfile(const QString& path)
{
    if (!QFile::exists(path)) {
        Logger::displayError(ProfileSettingsKeys::where(143), QStringLiteral("Profile not found - %1").arg(path));
        return false;
    }
    emit sgAnimateUpdate(eWorkflowStep::DisplayProfileSettings);
    return takeProfileSettings(CxfWrapper::getInstance()->profileParamsFromProfile(path));
}
