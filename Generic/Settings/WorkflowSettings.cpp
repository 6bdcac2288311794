/*
 * Keeps the last choices of the printer and display workflows, the pick lists, the result page
 * images, the switches and the open page sections in one ini file. Getters and setters share the
 * store that the constructor opens: values are read through the typed SettingValue functions with
 * a fallback, and setters end in write(). instance() creates the object on first use and fills in
 * the first-run values before handing it out, so later reads find those keys present. Names that
 * depend on the printer workflow type are routed to their key by two switch functions.
 */
#include "WorkflowSettings.h"

#include "SettingValue.h"

namespace {

// Type 6 has no case of its own and shares the default with any unlisted number, so
// lastTestChart() checks the range before asking. The key for 7 is spelled "Optmization" here, in
// setDefaults() and in lastMeasurements(); changing one place alone would cut the readers off from
// the stored value.
const char* testChartKey(int workflowType)
{
    switch (workflowType) {
    case 9:
        return "LastLinearizationTestChart";
    case 8:
        return "LastOBCTestChart";
    case 7:
        return "LastProfileOptmizationTestChart";
    default:
        return "LastProfileCreationTestChart";
    }
}

// Uses the same type numbers as testChartKey(), and the two switches have to stay in step. Here
// the key for 7 is spelled "Optimization", so neither key can be derived from the other by
// swapping the ending.
const char* measurementsKey(int workflowType)
{
    switch (workflowType) {
    case 9:
        return "LastLinearizationMeasurements";
    case 8:
        return "LastOBCMeasurements";
    case 7:
        return "LastProfileOptimizationMeasurements";
    default:
        return "LastProfileCreationMeasurements";
    }
}

// Both ends count: 6 and 9 are printer workflows, 5 and 10 are not. A new type needs this range
// and both key functions extended, or it shares the profile creation keys.
bool isPrinterWorkflow(int workflowType)
{
    return workflowType >= 6 && workflowType <= 9;
}

// Besides being the first-run name, this is what lastMeasurements() compares with to see that
// nothing was chosen yet. It is stored untranslated, so the comparison holds in every interface
// language.
const QString defaultName = QStringLiteral("Default");

}

WorkflowSettings* WorkflowSettings::s_instance = nullptr;

// The pointer is set only after setDefaults() has returned, so a caller gets an object whose
// first-run keys are in place. Once that object is deleted, the next call builds a new one.
WorkflowSettings* WorkflowSettings::instance()
{
    if (!s_instance) {
        auto* settings = new WorkflowSettings();
        settings->setDefaults();
        s_instance = settings;
    }
    return s_instance;
}

WorkflowSettings::WorkflowSettings()
{
    // open() takes no argument, so the name is handed over through the member and has to be set
    // first.
    fileName = QStringLiteral("QuvzylG2WorkflowSettings.ini");
    open();
}

WorkflowSettings::~WorkflowSettings()
{
    // Without this reset instance() would go on returning a deleted object. The test leaves the
    // pointer alone when some other object of the class goes away.
    if (s_instance == this)
        s_instance = nullptr;
}

void WorkflowSettings::setDefaults()
{
    // Keys outside this table live on the fallback of their getter alone. Some values here differ
    // from that fallback: ProjectorWhitePointLightness starts at 60, but a stored value that is
    // not a number reads as 0, and UseEasyMode starts true but reads as false when unreadable.
    const QPair<const char*, QVariant> firstRunValues[] = {
        {"LastProfileCreationTestChart", defaultName},
        {"LastProfileCreationMeasurements", defaultName},
        {"LastUsedProfileConfiguration", defaultName},
        {"LastProfileOptmizationTestChart", defaultName},
        {"LastProfileOptimizationMeasurements", defaultName},
        {"LastOBCTestChart", defaultName},
        {"LastOBCMeasurements", defaultName},
        {"LastLinearizationTestChart", defaultName},
        {"LastLinearizationMeasurements", defaultName},
        {"ProjectorWhitePointLightness", 60},
        {"ProjectorAlignmentMaxDeltaE", 3},
        {"UseEasyMode", true},
        {"NeedToClearCalibration", true},
        {"MeasurementTolerance", 1.5},
        {"MeasurementRGBTolerance", 0.6},
    };
    for (const auto& entry : firstRunValues) {
        // Only missing keys are filled, so a tolerance of 2.0 stored by the user survives the next
        // start, and a key added to the table later also reaches existing files.
        if (!store->contains(QLatin1String(entry.first)))
            store->setValue(QLatin1String(entry.first), entry.second);
    }
    // Puts the first-run values on disk now instead of waiting for the next automatic write.
    store->sync();
}

QString WorkflowSettings::text(const char* key, const QString& fallback)
{
    return SettingValue::readText(*store, QLatin1String(key), fallback);
}

bool WorkflowSettings::flag(const char* key, bool fallback)
{
    return SettingValue::readBool(*store, QLatin1String(key), fallback);
}

int WorkflowSettings::number(const char* key, int fallback)
{
    return SettingValue::readInt(*store, QLatin1String(key), fallback);
}

// Getters see the new value at once; the file follows at the next sync, which is not forced here.
void WorkflowSettings::write(const char* key, const QVariant& value)
{
    store->setValue(QLatin1String(key), value);
}

QStringList WorkflowSettings::namesWithoutEmptyEntries(const char* key)
{
    QStringList names = SettingValue::readTextList(*store, QLatin1String(key));
    // An empty and a null QString compare equal, so this drops every empty entry: "", "A", ""
    // becomes "A". Only the returned copy is cleaned, the stored list stays as it is.
    names.removeAll(QString());
    return names;
}

// --- printer workflows

QString WorkflowSettings::lastTestChart(int workflowType)
{
    // Without this check type 3, for example, would read the profile creation chart through the
    // default of the switch.
    if (!isPrinterWorkflow(workflowType))
        return defaultName;
    return text(testChartKey(workflowType), defaultName);
}

void WorkflowSettings::setLastTestChart(int workflowType, const QString& name)
{
    write(testChartKey(workflowType), name);
}

QString WorkflowSettings::lastMeasurements(int workflowType)
{
    // Empty rather than "Default", so a caller can tell a workflow without measurements from one
    // where nothing was chosen yet.
    if (!isPrinterWorkflow(workflowType))
        return QString();
    // With type 7, measurements "Default" and a last chart "Chart A" the result is "Chart A"; if
    // the chart is "Default" too, so is the result. Types 6, 8 and 9 return the stored name
    // unchanged.
    const QString name = text(measurementsKey(workflowType), defaultName);
    // Optimization falls back to the chart it last used.
    if (workflowType == 7 && name == defaultName)
        return text("LastProfileOptmizationTestChart", defaultName);
    return name;
}

void WorkflowSettings::setLastMeasurements(int workflowType, const QString& name)
{
    write(measurementsKey(workflowType), name);
}

QString WorkflowSettings::lastUsedProfileConfiguration()
{
    return text("LastUsedProfileConfiguration", defaultName);
}

void WorkflowSettings::setLastUsedProfileConfiguration(const QString& name)
{
    write("LastUsedProfileConfiguration", name);
}

// With no key stored the list is not empty but holds the one translated entry "None", the same
// text that lastHotFolderSelected() falls back to.
QStringList WorkflowSettings::hotFolders()
{
    return SettingValue::readTextList(*store, QStringLiteral("HotFolder"), QStringList{tr("None")});
}

void WorkflowSettings::setHotFolders(const QStringList& folders)
{
    write("HotFolder", folders);
}

// Appends to whatever hotFolders() returns, the fallback included: the first folder "/a" is stored
// as "None", "/a". Duplicates are not filtered out.
void WorkflowSettings::appendHotFolder(const QString& folder)
{
    setHotFolders(hotFolders() << folder);
}

QStringList WorkflowSettings::removeHotFolder(const QString& folder)
{
    QStringList folders = hotFolders();
    // Takes out the first match only; a folder that is not in the list leaves it unchanged, and it
    // is still written back and returned.
    folders.removeOne(folder);
    setHotFolders(folders);
    return folders;
}

QString WorkflowSettings::lastHotFolderSelected()
{
    return text("LastHotFolderSelected", tr("None"));
}

void WorkflowSettings::setLastHotFolderSelected(const QString& folder)
{
    write("LastHotFolderSelected", folder);
}

// --- pick lists

QStringList WorkflowSettings::printerNames()
{
    return namesWithoutEmptyEntries("PrinterNames");
}

void WorkflowSettings::setPrinterNames(const QStringList& names)
{
    write("PrinterNames", names);
}

QStringList WorkflowSettings::paperNames()
{
    // Unlike the other pick lists, this one is returned with its empty entries.
    return SettingValue::readTextList(*store, QStringLiteral("PaperNames"));
}

void WorkflowSettings::setPaperNames(const QStringList& names)
{
    write("PaperNames", names);
}

QStringList WorkflowSettings::companyNames()
{
    return namesWithoutEmptyEntries("CompanyNames");
}

void WorkflowSettings::setCompanyNames(const QStringList& names)
{
    write("CompanyNames", names);
}

QStringList WorkflowSettings::locationNames()
{
    return namesWithoutEmptyEntries("LocationNames");
}

void WorkflowSettings::setLocationNames(const QStringList& names)
{
    write("LocationNames", names);
}

QStringList WorkflowSettings::clientNames()
{
    return namesWithoutEmptyEntries("ClientNames");
}

void WorkflowSettings::setClientNames(const QStringList& names)
{
    write("ClientNames", names);
}

QStringList WorkflowSettings::brandNames()
{
    return namesWithoutEmptyEntries("BrandNames");
}

void WorkflowSettings::setBrandNames(const QStringList& names)
{
    write("BrandNames", names);
}

QStringList WorkflowSettings::jobIdNames()
{
    return namesWithoutEmptyEntries("JobIDNames");
}

void WorkflowSettings::setJobIdNames(const QStringList& names)
{
    write("JobIDNames", names);
}

QStringList WorkflowSettings::substrateNames()
{
    return namesWithoutEmptyEntries("SubstrateNames");
}

void WorkflowSettings::setSubstrateNames(const QStringList& names)
{
    write("SubstrateNames", names);
}

// --- where built profiles go

bool WorkflowSettings::saveToSystemFolder()
{
    return flag("SaveToSystemFolder", false);
}

void WorkflowSettings::setSaveToSystemFolder(bool save)
{
    write("SaveToSystemFolder", save);
}

// Independent of saveToSystemFolder(): setting one does not clear the other, so both can be on or
// off. With nothing stored only the user folder is on.
bool WorkflowSettings::saveToUserFolder()
{
    return flag("SaveToUserFolder", true);
}

void WorkflowSettings::setSaveToUserFolder(bool save)
{
    write("SaveToUserFolder", save);
}

// --- display targets

QString WorkflowSettings::lastIlluminantSelectionFile()
{
    return text("LastIlluminantSelectionFile", tr("None"));
}

void WorkflowSettings::setLastIlluminantSelectionFile(const QString& file)
{
    write("LastIlluminantSelectionFile", file);
}

QString WorkflowSettings::lastLuminanceSelectionFile()
{
    return text("LastLuminanceSelectionFile", tr("None"));
}

void WorkflowSettings::setLastLuminanceSelectionFile(const QString& file)
{
    write("LastLuminanceSelectionFile", file);
}

// Returns -1 when no whole number is stored, as the luminance type, luminance source and RGB
// primary getters below do.
int WorkflowSettings::lastLuminanceValue()
{
    return number("LastLuminanceValue", -1);
}

void WorkflowSettings::setLastLuminanceValue(int value)
{
    write("LastLuminanceValue", value);
}

int WorkflowSettings::lastLuminanceTypeSelected()
{
    return number("LastLuminanceTypeSelected", -1);
}

void WorkflowSettings::setLastLuminanceTypeSelected(int type)
{
    write("LastLuminanceTypeSelected", type);
}

int WorkflowSettings::lastLuminanceSourceSelected()
{
    return number("LastLuminanceSourceSelected", -1);
}

void WorkflowSettings::setLastLuminanceSourceSelected(int source)
{
    write("LastLuminanceSourceSelected", source);
}

QString WorkflowSettings::lastPresetSelected()
{
    return text("LastPresetSelected", QStringLiteral("Custom"));
}

void WorkflowSettings::setLastPresetSelected(const QString& preset)
{
    write("LastPresetSelected", preset);
}

int WorkflowSettings::lastRGBPrimary()
{
    return number("LastRGBPrimary", -1);
}

void WorkflowSettings::setLastRGBPrimary(int primary)
{
    write("LastRGBPrimary", primary);
}

// Reads six numbers separated by single spaces. A missing or empty text splits into one part, so
// the result is false and the outputs keep the caller's values.
bool WorkflowSettings::readCoordinates(const char* key, double* outputs[6])
{
    const QStringList parts = text(key).split(QLatin1Char(' '));
    if (parts.size() != 6)
        return false;
    // Only the count was checked; a part that is not a number comes out as 0.
    for (int i = 0; i < 6; ++i)
        *outputs[i] = parts[i].toDouble();
    return true;
}

void WorkflowSettings::writeCoordinates(const char* key, const double values[6])
{
    QString line = QStringLiteral("%1 %2 %3 %4 %5 %6");
    for (int i = 0; i < 6; ++i)
        line = line.arg(values[i]);
    write(key, line);
}

bool WorkflowSettings::lastRGBPrimaryXy(double& a, double& b, double& c, double& d, double& e, double& f)
{
    // The order of this array has to match the one in the setter, because the stored line carries
    // no labels.
    double* outputs[6] = {&a, &b, &c, &d, &e, &f};
    return readCoordinates("LastRGBPrimary_xy", outputs);
}

void WorkflowSettings::setLastRGBPrimaryXy(double a, double b, double c, double d, double e, double f)
{
    const double values[6] = {a, b, c, d, e, f};
    writeCoordinates("LastRGBPrimary_xy", values);
}

bool WorkflowSettings::lastRGBPrimaryUv(double& a, double& b, double& c, double& d, double& e, double& f)
{
    double* outputs[6] = {&a, &b, &c, &d, &e, &f};
    return readCoordinates("LastRGBPrimary_uv", outputs);
}

void WorkflowSettings::setLastRGBPrimaryUv(double a, double b, double c, double d, double e, double f)
{
    const double values[6] = {a, b, c, d, e, f};
    writeCoordinates("LastRGBPrimary_uv", values);
}

int WorkflowSettings::calibrationPreset()
{
    // Falls back to preset 1, not to the -1 of the display target getters above.
    return number("CalibrationPreset", 1);
}

void WorkflowSettings::setCalibrationPreset(int preset)
{
    write("CalibrationPreset", preset);
}

// Kept as the texts "true" and "false" and compared as texts.
bool WorkflowSettings::fastModeOn()
{
    // Exact comparison: "True" or "1" counts as off here, although flag() would take both as on.
    return text("FastModeOn", QStringLiteral("false")) == QLatin1String("true");
}

void WorkflowSettings::setFastModeOn(bool on)
{
    write("FastModeOn", on ? QStringLiteral("true") : QStringLiteral("false"));
}

int WorkflowSettings::projectorWhitePointLightness()
{
    return number("ProjectorWhitePointLightness", 0);
}

int WorkflowSettings::projectorAlignmentMaxDeltaE()
{
    return number("ProjectorAlignmentMaxDeltaE", 0);
}

// --- result page images

bool WorkflowSettings::lastLoadedBAImageTypeCustom()
{
    // The flag is stored apart from the standard and the custom image name, so switching between
    // the two kinds loses neither name. The print preview keys below work the same way.
    return flag("LastLoadedBAImageTypeCustom", false);
}

void WorkflowSettings::setLastLoadedBAImageTypeCustom(bool custom)
{
    write("LastLoadedBAImageTypeCustom", custom);
}

QString WorkflowSettings::lastLoadedBAImage()
{
    return text("LastLoadedBAImage");
}

void WorkflowSettings::setLastLoadedBAImage(const QString& image)
{
    write("LastLoadedBAImage", image);
}

QString WorkflowSettings::lastLoadedCustomBAImage()
{
    return text("LastLoadedCustomBAImage");
}

void WorkflowSettings::setLastLoadedCustomBAImage(const QString& image)
{
    write("LastLoadedCustomBAImage", image);
}

bool WorkflowSettings::lastPrintPreviewImageTypeCustom()
{
    return flag("LastPrintPreviewImageTypeCustom", false);
}

void WorkflowSettings::setLastPrintPreviewImageTypeCustom(bool custom)
{
    write("LastPrintPreviewImageTypeCustom", custom);
}

QString WorkflowSettings::lastPrintPreviewStandardImageName()
{
    return text("LastPrintPreviewStandardImageName");
}

void WorkflowSettings::setLastPrintPreviewStandardImageName(const QString& name)
{
    write("LastPrintPreviewStandardImageName", name);
}

QString WorkflowSettings::lastPrintPreviewCustomImageName()
{
    return text("LastPrintPreviewCustomImageName");
}

void WorkflowSettings::setLastPrintPreviewCustomImageName(const QString& name)
{
    write("LastPrintPreviewCustomImageName", name);
}

// --- application switches and tolerances

bool WorkflowSettings::useEasyMode()
{
    return flag("UseEasyMode", false);
}

void WorkflowSettings::setUseEasyMode(bool easy)
{
    write("UseEasyMode", easy);
}

bool WorkflowSettings::checkUpdatesAtStartup()
{
    return flag("CheckUpdatesAtStartup", true);
}

void WorkflowSettings::setCheckUpdatesAtStartup(bool check)
{
    write("CheckUpdatesAtStartup", check);
}

bool WorkflowSettings::needToClearCalibration()
{
    return flag("NeedToClearCalibration", false);
}

void WorkflowSettings::setNeedToClearCalibration(bool clear)
{
    write("NeedToClearCalibration", clear);
}

bool WorkflowSettings::performCalibration()
{
    // A missing key means on, but any stored text other than exactly "true" means off.
    return text("PerformCalibration", QStringLiteral("true")) == QLatin1String("true");
}

double WorkflowSettings::measurementTolerance()
{
    // Syncing first picks up a tolerance that another process has written to the file since the
    // last read; it also writes pending changes, so each call costs file access.
    store->sync();
    return SettingValue::readDouble(*store, QStringLiteral("MeasurementTolerance"), 1.5);
}

void WorkflowSettings::setMeasurementTolerance(double tolerance)
{
    write("MeasurementTolerance", tolerance);
}

double WorkflowSettings::measurementRGBTolerance()
{
    store->sync();
    return SettingValue::readDouble(*store, QStringLiteral("MeasurementRGBTolerance"), 0.6);
}

QString WorkflowSettings::measurementFilesFilter()
{
    // The translated default is returned without being stored, so it follows the interface
    // language until a filter is set.
    return text("MeasurementFilesFilter", tr("Measurement Files (*.mxf)"));
}

void WorkflowSettings::setMeasurementFilesFilter(const QString& filter)
{
    write("MeasurementFilesFilter", filter);
}

QString WorkflowSettings::defaultDisplayDeviceName(const QString& fallback)
{
    return text("DefaultDisplayDeviceName", fallback);
}

void WorkflowSettings::setDefaultDisplayDeviceName(const QString& name)
{
    write("DefaultDisplayDeviceName", name);
}

bool WorkflowSettings::hasDefaultDisplayDeviceName()
{
    // Asks for the key itself, since defaultDisplayDeviceName() cannot show whether its result was
    // stored or is the caller's fallback. A stored empty name counts as present.
    return store->contains(QStringLiteral("DefaultDisplayDeviceName"));
}

// --- open sections of settings pages

bool WorkflowSettings::appSettingsNodeExpanded()
{
    // The one section here that starts open; its key also lacks the "Expanded" ending of the
    // others.
    return flag("AppSettingsNode", true);
}

void WorkflowSettings::setAppSettingsNodeExpanded(bool expanded)
{
    write("AppSettingsNode", expanded);
}

bool WorkflowSettings::perceptualNodeExpanded()
{
    return flag("PerceptualNodeExpanded", false);
}

void WorkflowSettings::setPerceptualNodeExpanded(bool expanded)
{
    write("PerceptualNodeExpanded", expanded);
}

bool WorkflowSettings::whitePointNodeExpanded()
{
    return flag("WhitePointNodeExpanded", false);
}

void WorkflowSettings::setWhitePointNodeExpanded(bool expanded)
{
    write("WhitePointNodeExpanded", expanded);
}

bool WorkflowSettings::tablesNodeExpanded()
{
    return flag("TablesNodeExpanded", false);
}

void WorkflowSettings::setTablesNodeExpanded(bool expanded)
{
    write("TablesNodeExpanded", expanded);
}

bool WorkflowSettings::advancedNodeExpanded()
{
    return flag("AdvancedNodeExpanded", false);
}

void WorkflowSettings::setAdvancedNodeExpanded(bool expanded)
{
    write("AdvancedNodeExpanded", expanded);
}

bool WorkflowSettings::deviceNodeExpanded()
{
    return flag("DeviceNodeExpanded", false);
}

void WorkflowSettings::setDeviceNodeExpanded(bool expanded)
{
    write("DeviceNodeExpanded", expanded);
}

bool WorkflowSettings::paperNodeExpanded()
{
    return flag("PaperNodeExpanded", false);
}

void WorkflowSettings::setPaperNodeExpanded(bool expanded)
{
    write("PaperNodeExpanded", expanded);
}

bool WorkflowSettings::patchNodeExpanded()
{
    return flag("PatchNodeExpanded", false);
}

void WorkflowSettings::setPatchNodeExpanded(bool expanded)
{
    write("PatchNodeExpanded", expanded);
}
