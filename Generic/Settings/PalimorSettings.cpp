/*
 * Keeps the user's remembered choices in the native settings store and offers typed accessors for
 * them. Reads go through SettingValue, mostly with a fallback, while writes go straight to
 * setValue. Reference-file paths share one key table addressed by number, and the expanded state
 * of asset categories uses a key put together from the current workflow, the step and the colour
 * space. The one instance is made on first use, and setDefaults runs before anyone receives it.
 * Key texts are the storage format: after a change to one, values saved under the old text are no
 * longer found.
 */
#include "PalimorSettings.h"

#include "CurrentWorkflowType.h"
#include "EditionFacts.h"
#include "SettingValue.h"

namespace {

// The position is the kind number that the accessors below pass, from 0 for Swatchel24 to 15 for
// the last HutchColor entry. Inserting or reordering would make them read and write each other's
// paths, so new keys belong at the end.
const char* const referenceFileKeys[] = {
    "Quorvane Swatchel24 Reference File",        "Quorvane SwatchelSG Reference File",
    "Quorvane Reflective Reference File",        "Quorvane Transmissive Reference File",
    "Kodak Reflective Reference File",           "Kodak 4x5 Transmissive Reference File",
    "Kodak 35mm Transmissive Reference File",    "Sorrel Reflective Reference File",
    "Sorrel 4x5 Transmissive Reference File",    "Sorrel 35mm Transmissive Reference File",
    "LaserSoft Reflective Reference File",       "LaserSoft 4x5 Transmissive Reference File",
    "LaserSoft 35mm Transmissive Reference File", "HutchColor HCT Reflective Reference File",
    "HutchColor HCT Transmissive Reference File", "HutchColor HCT Transmissive 35mm Reference File",
};

// A type that is not listed gives an empty prefix, so such types share their keys. Letters and
// spaces here are part of stored keys and must stay as they are.
QString workflowPrefix(int workflowType)
{
    static const QMap<int, QString> prefixes{
        {1, "Display "},      {2, "Projector "},       {6, "Pro "},         {7, "Optimization "},
        {8, "OBC "},          {9, "Linearization "},   {10, "Display QA "}, {11, "Display Uniformity "},
        {12, "Projector QA"}, {13, "Printer QA "},     {14, "DuruvAzovovo "}, {15, "DA "},
        {20, "DeviceLink "},  {25, "Lighting "},       {26, "PatchSetEditor "}};
    return prefixes.value(workflowType);
}

// Several steps share a text on purpose of the key: 4, 14, 20 and 25 all give "ICC Profile ", so
// within one workflow and colour space they also share one expanded state. A step that is not
// listed gives an empty text.
QString categoryText(int step)
{
    static const QMap<int, QString> texts{
        {4, "ICC Profile "},  {14, "ICC Profile "},  {20, "ICC Profile "},  {25, "ICC Profile "},
        {6, "Patchsets "},    {18, "Patchsets "},    {58, "Patchsets "},    {7, "Testcharts "},
        {8, "Measurements "}, {19, "Measurements "}, {24, "Measurements "}, {9, "reference "},
        {10, "results "},     {11, "data "},         {12, "Lighting Settings "},
        {13, "Profile Settings "}, {17, "Profile Settings "}, {22, "Profile Settings "},
        {15, "report "},      {16, "Settings "},     {21, "Settings "},     {30, "Uniformity Measurements "},
        {39, "Workflow "},    {40, "Workflow "},     {42, "DeviceLink Profile "},
        {43, "DeviceLink Profile Settings "},        {46, "DisplayLink "},  {47, "RgbPrinterLink "},
        {48, "CmykPrinterLink "}, {49, "5ColorPrinterLink "}, {50, "6ColorPrinterLink "},
        {51, "7ColorPrinterLink "}, {52, "8ColorPrinterLink "}};
    return texts.value(step);
}

QString colorSpaceText(int workflowType)
{
    // Workflow types whose keys leave out the colour space, so one stored state serves them
    // whatever colour space is current.
    static const QList<int> withoutColorSpace{1, 2, 9, 10, 12, 13, 14, 15, 20, 25};
    static const QStringList names{"RGB", "CMYK", "5COLOR", "6COLOR", "7COLOR", "8COLOR"};
    if (withoutColorSpace.contains(workflowType))
        return QString();
    // The current colour space is used as a position: 0 gives "RGB", 1 "CMYK" and 5 "8COLOR".
    // QStringList::value returns an empty text for a number outside the list instead of failing.
    return names.value(CurrentWorkflowType::colorSpace());
}

}

PalimorSettings* PalimorSettings::instance()
{
    // The initialiser of a function-level static runs once, even when threads arrive together, so
    // nobody sees the object before its defaults are in place. It is not deleted here, which keeps
    // the returned pointer usable.
    static PalimorSettings* settings = [] {
        auto* made = new PalimorSettings();
        made->setDefaults();
        return made;
    }();
    return settings;
}

// The organisation and application names decide where the store lies, so editions that differ in
// either one keep separate settings.
PalimorSettings::PalimorSettings()
    : WholeFileSettings(QSettings::NativeFormat, QSettings::UserScope, EditionFacts::instance()->organizationName(),
                EditionFacts::instance()->applicationName())
{
    // Where the native format is a file, a sync that can't replace it atomically then fails
    // instead of writing into it in place.
    setAtomicSyncRequired(true);
}

// Writes a value only where the key is absent, so choices from earlier runs survive each start.
// The two values equal the fallbacks in the matching getters and should change together with them.
void PalimorSettings::setDefaults()
{
    if (!contains(QStringLiteral("Last Device Selection Index")))
        setValue(QStringLiteral("Last Device Selection Index"), 0);
    if (!contains(QStringLiteral("Scanner Target Type")))
        setValue(QStringLiteral("Scanner Target Type"), -1);
}

// Serves the boolean getters with fixed keys. The key is read as Latin-1, one byte per character,
// so it must not hold UTF-8 text beyond ASCII.
bool PalimorSettings::flag(const char* key, bool fallback)
{
    return SettingValue::readBool(*this, QLatin1String(key), fallback);
}

int PalimorSettings::lastDeviceSelectionIndex()
{
    return SettingValue::readInt(*this, QStringLiteral("Last Device Selection Index"), 0);
}

void PalimorSettings::setLastDeviceSelectionIndex(int index)
{
    setValue(QStringLiteral("Last Device Selection Index"), index);
}

QString PalimorSettings::lastDeviceSelection()
{
    return SettingValue::readText(*this, QStringLiteral("Last Device Selection"));
}

// The entry text and the index are stored under separate keys; setting one does not update the
// other.
void PalimorSettings::setLastDeviceSelection(const QString& entry)
{
    setValue(QStringLiteral("Last Device Selection"), entry);
}

// Joins four parts, taking the workflow from CurrentWorkflowType at the time of the call. Type 8,
// step 8 and colour space 1 give "OBC Measurements CMYK node". Type 1 with step 4 has no colour
// space and gives "Display ICC Profile  node", with two spaces that belong to the key.
QString PalimorSettings::assetCategoryKey(int step)
{
    const int workflowType = CurrentWorkflowType::type();
    return workflowPrefix(workflowType) + categoryText(step) + colorSpaceText(workflowType) + QStringLiteral(" node");
}

// A category with no stored state counts as collapsed. The answer for one step can change when the
// workflow or its colour space changes, because the key does.
bool PalimorSettings::isAssetCategoryExpanded(int step)
{
    return SettingValue::readBool(*this, assetCategoryKey(step), false);
}

// Must be called while the workflow that the state belongs to is still current; otherwise the
// state lands under another key.
void PalimorSettings::setAssetCategoryExpanded(int step, bool expanded)
{
    setValue(assetCategoryKey(step), expanded);
}

QString PalimorSettings::updateServer()
{
    return SettingValue::readText(*this, QStringLiteral("UpdateServer"));
}

QString PalimorSettings::printerManagementAddress()
{
    return SettingValue::readText(*this, QStringLiteral("Printer Management Address"));
}

void PalimorSettings::setPrinterManagementAddress(const QString& address)
{
    setValue(QStringLiteral("Printer Management Address"), address);
}

int PalimorSettings::rawPrintPort()
{
    constexpr int StandardPort = 9100;
    const int port = SettingValue::readInt(*this, QStringLiteral("Raw Print Port"), StandardPort);
    // A stored number outside 1 to 65535 is replaced on reading: 0 and 70000 both give 9100, while
    // 65535 is kept.
    return port >= 1 && port <= 65535 ? port : StandardPort;
}

// Stores the number as given; the range is applied in rawPrintPort, so a stored 0 stays in the
// file but reads back as 9100.
void PalimorSettings::setRawPrintPort(int port)
{
    setValue(QStringLiteral("Raw Print Port"), port);
}

void PalimorSettings::setCalibrationMatrixDownloaded(bool downloaded)
{
    setValue(QStringLiteral("CalibrationMatrixDownloaded"), downloaded);
}

int PalimorSettings::scannerTargetType()
{
    return SettingValue::readInt(*this, QStringLiteral("Scanner Target Type"), -1);
}

void PalimorSettings::setScannerTargetType(int type)
{
    setValue(QStringLiteral("Scanner Target Type"), type);
}

// The caller brings the fallback, as no default path is known here. Whether the file exists is not
// checked.
QString PalimorSettings::scannerTargetPath(const QString& fallback)
{
    return SettingValue::readText(*this, QStringLiteral("Scanner Target Path"), fallback);
}

void PalimorSettings::setScannerTargetPath(const QString& path)
{
    setValue(QStringLiteral("Scanner Target Path"), path);
}

// The kind indexes the key table directly, so it must lie between 0 and 15. The named accessors
// below keep to that by passing fixed numbers.
QString PalimorSettings::referenceFile(int kind, const QString& fallback)
{
    return SettingValue::readText(*this, QLatin1String(referenceFileKeys[kind]), fallback);
}

void PalimorSettings::setReferenceFile(int kind, const QString& path)
{
    setValue(QLatin1String(referenceFileKeys[kind]), path);
}

// Kinds 0 and 1 have getters only; from kind 2 on, each getter is followed by its setter.
QString PalimorSettings::swatchel24ReferenceFile(const QString& fallback) { return referenceFile(0, fallback); }
QString PalimorSettings::swatchelSGReferenceFile(const QString& fallback) { return referenceFile(1, fallback); }
// Getter and setter of a pair must pass the same kind, or a saved path would turn up under another
// target's name.
QString PalimorSettings::quorvaneReflectiveReferenceFile(const QString& fallback) { return referenceFile(2, fallback); }
void PalimorSettings::setQuorvaneReflectiveReferenceFile(const QString& path) { setReferenceFile(2, path); }
QString PalimorSettings::quorvaneTransmissiveReferenceFile(const QString& fallback) { return referenceFile(3, fallback); }
void PalimorSettings::setQuorvaneTransmissiveReferenceFile(const QString& path) { setReferenceFile(3, path); }
// Kinds 4 to 12 form three groups of three, each in the order reflective, 4x5 transmissive, 35mm
// transmissive.
QString PalimorSettings::kodakReflectiveReferenceFile(const QString& fallback) { return referenceFile(4, fallback); }
void PalimorSettings::setKodakReflectiveReferenceFile(const QString& path) { setReferenceFile(4, path); }
QString PalimorSettings::kodak4x5TransmissiveReferenceFile(const QString& fallback) { return referenceFile(5, fallback); }
void PalimorSettings::setKodak4x5TransmissiveReferenceFile(const QString& path) { setReferenceFile(5, path); }
QString PalimorSettings::kodak35mmTransmissiveReferenceFile(const QString& fallback) { return referenceFile(6, fallback); }
void PalimorSettings::setKodak35mmTransmissiveReferenceFile(const QString& path) { setReferenceFile(6, path); }
QString PalimorSettings::sorrelReflectiveReferenceFile(const QString& fallback) { return referenceFile(7, fallback); }
void PalimorSettings::setSorrelReflectiveReferenceFile(const QString& path) { setReferenceFile(7, path); }
QString PalimorSettings::sorrel4x5TransmissiveReferenceFile(const QString& fallback) { return referenceFile(8, fallback); }
void PalimorSettings::setSorrel4x5TransmissiveReferenceFile(const QString& path) { setReferenceFile(8, path); }
QString PalimorSettings::sorrel35mmTransmissiveReferenceFile(const QString& fallback) { return referenceFile(9, fallback); }
void PalimorSettings::setSorrel35mmTransmissiveReferenceFile(const QString& path) { setReferenceFile(9, path); }
QString PalimorSettings::laserSoftReflectiveReferenceFile(const QString& fallback) { return referenceFile(10, fallback); }
void PalimorSettings::setLaserSoftReflectiveReferenceFile(const QString& path) { setReferenceFile(10, path); }
QString PalimorSettings::laserSoft4x5TransmissiveReferenceFile(const QString& fallback) { return referenceFile(11, fallback); }
void PalimorSettings::setLaserSoft4x5TransmissiveReferenceFile(const QString& path) { setReferenceFile(11, path); }
QString PalimorSettings::laserSoft35mmTransmissiveReferenceFile(const QString& fallback) { return referenceFile(12, fallback); }
void PalimorSettings::setLaserSoft35mmTransmissiveReferenceFile(const QString& path) { setReferenceFile(12, path); }
// The last group has no 4x5 entry: 13 is reflective, 14 transmissive and 15 the 35mm one.
QString PalimorSettings::hctReflectiveReferenceFile(const QString& fallback) { return referenceFile(13, fallback); }
void PalimorSettings::setHctReflectiveReferenceFile(const QString& path) { setReferenceFile(13, path); }
QString PalimorSettings::hctTransmissiveReferenceFile(const QString& fallback) { return referenceFile(14, fallback); }
void PalimorSettings::setHctTransmissiveReferenceFile(const QString& path) { setReferenceFile(14, path); }
QString PalimorSettings::hct35mmTransmissiveReferenceFile(const QString& fallback) { return referenceFile(15, fallback); }
void PalimorSettings::setHct35mmTransmissiveReferenceFile(const QString& path) { setReferenceFile(15, path); }

// The default name is given here and not in setDefaults, so nothing is written to the store until
// a choice is saved.
QString PalimorSettings::selectedDensityType()
{
    return SettingValue::readText(*this, QStringLiteral("Selected Density Type"), QStringLiteral("Status T"));
}

void PalimorSettings::setSelectedDensityType(const QString& name)
{
    setValue(QStringLiteral("Selected Density Type"), name);
}

// Each key from here on is spelled twice, once in the getter and once in the setter. The two must
// match to the letter, or the getter keeps returning its default.
bool PalimorSettings::includeDensity() { return flag("Include Density", false); }
void PalimorSettings::setIncludeDensity(bool include) { setValue(QStringLiteral("Include Density"), include); }
bool PalimorSettings::minusPaper() { return flag("Minus Paper", false); }
void PalimorSettings::setMinusPaper(bool minus) { setValue(QStringLiteral("Minus Paper"), minus); }
// On until the user switches it off, unlike the two density options above.
bool PalimorSettings::uniformityCalibration() { return flag("Uniformity Calibration", true); }
void PalimorSettings::setUniformityCalibration(bool calibrate) { setValue(QStringLiteral("Uniformity Calibration"), calibrate); }

// The menus start expanded, whereas asset categories start collapsed. Their keys do not depend on
// the workflow, so one state holds throughout the program.
bool PalimorSettings::displayProfilingMenuExpanded() { return flag("DisplayProfilingMenu", true); }
void PalimorSettings::setDisplayProfilingMenuExpanded(bool expanded) { setValue(QStringLiteral("DisplayProfilingMenu"), expanded); }
bool PalimorSettings::projectorProfilingMenuExpanded() { return flag("ProjectorProfilingMenu", true); }
void PalimorSettings::setProjectorProfilingMenuExpanded(bool expanded) { setValue(QStringLiteral("ProjectorProfilingMenu"), expanded); }
bool PalimorSettings::printerProfilingMenuExpanded() { return flag("PrinterProfilingMenu", true); }
void PalimorSettings::setPrinterProfilingMenuExpanded(bool expanded) { setValue(QStringLiteral("PrinterProfilingMenu"), expanded); }
bool PalimorSettings::scannerProfilingMenuExpanded() { return flag("ScannerProfilingMenu", true); }
void PalimorSettings::setScannerProfilingMenuExpanded(bool expanded) { setValue(QStringLiteral("ScannerProfilingMenu"), expanded); }
bool PalimorSettings::toolsMenuExpanded() { return flag("ToolsMenu", true); }
void PalimorSettings::setToolsMenuExpanded(bool expanded) { setValue(QStringLiteral("ToolsMenu"), expanded); }
