#pragma once

#include "BaseSettings.h"

#include <QStringList>

// The workflow settings file "QuvzylG2WorkflowSettings.ini" in the product
// folder: the users' last choices, pick lists, tolerances and switches.
// Every getter reads at the moment of the call with its default; every
// setter writes at once.
class WorkflowSettings : public BaseSettings
{
    Q_OBJECT
public:
    // The single object, made on first use with the first-run defaults.
    static WorkflowSettings* instance();
    ~WorkflowSettings() override;

    // Writes the first-run values of the keys the file does not hold.
    virtual void setDefaults();

    // Per printer workflow type (6 profiling, 7 optimization, 8 OBC, 9 linearization).
    QString lastTestChart(int workflowType);
    void setLastTestChart(int workflowType, const QString& name);
    QString lastMeasurements(int workflowType);
    void setLastMeasurements(int workflowType, const QString& name);
    QString lastUsedProfileConfiguration();
    void setLastUsedProfileConfiguration(const QString& name);

    QStringList hotFolders();
    void setHotFolders(const QStringList& folders);
    // Appends the folder, duplicates included.
    void appendHotFolder(const QString& folder);
    // Removes the first equal entry; returns the entries left.
    QStringList removeHotFolder(const QString& folder);
    QString lastHotFolderSelected();
    void setLastHotFolderSelected(const QString& folder);

    // Pick lists; empty entries are left out, except from the paper names.
    QStringList printerNames();
    void setPrinterNames(const QStringList& names);
    QStringList paperNames();
    void setPaperNames(const QStringList& names);
    QStringList companyNames();
    void setCompanyNames(const QStringList& names);
    QStringList locationNames();
    void setLocationNames(const QStringList& names);
    QStringList clientNames();
    void setClientNames(const QStringList& names);
    QStringList brandNames();
    void setBrandNames(const QStringList& names);
    QStringList jobIdNames();
    void setJobIdNames(const QStringList& names);
    QStringList substrateNames();
    void setSubstrateNames(const QStringList& names);

    bool saveToSystemFolder();
    void setSaveToSystemFolder(bool save);
    bool saveToUserFolder();
    void setSaveToUserFolder(bool save);

    QString lastIlluminantSelectionFile();
    void setLastIlluminantSelectionFile(const QString& file);
    QString lastLuminanceSelectionFile();
    void setLastLuminanceSelectionFile(const QString& file);
    int lastLuminanceValue();
    void setLastLuminanceValue(int value);
    int lastLuminanceTypeSelected();
    void setLastLuminanceTypeSelected(int type);
    int lastLuminanceSourceSelected();
    void setLastLuminanceSourceSelected(int source);
    QString lastPresetSelected();
    void setLastPresetSelected(const QString& preset);
    int lastRGBPrimary();
    void setLastRGBPrimary(int primary);
    // Six coordinates in one text; false, outputs untouched, unless exactly six.
    bool lastRGBPrimaryXy(double& a, double& b, double& c, double& d, double& e, double& f);
    void setLastRGBPrimaryXy(double a, double b, double c, double d, double e, double f);
    bool lastRGBPrimaryUv(double& a, double& b, double& c, double& d, double& e, double& f);
    void setLastRGBPrimaryUv(double a, double b, double c, double d, double e, double f);
    int calibrationPreset();
    void setCalibrationPreset(int preset);
    bool fastModeOn();
    void setFastModeOn(bool on);
    int projectorWhitePointLightness();
    int projectorAlignmentMaxDeltaE();

    bool lastLoadedBAImageTypeCustom();
    void setLastLoadedBAImageTypeCustom(bool custom);
    QString lastLoadedBAImage();
    void setLastLoadedBAImage(const QString& image);
    QString lastLoadedCustomBAImage();
    void setLastLoadedCustomBAImage(const QString& image);
    bool lastPrintPreviewImageTypeCustom();
    void setLastPrintPreviewImageTypeCustom(bool custom);
    QString lastPrintPreviewStandardImageName();
    void setLastPrintPreviewStandardImageName(const QString& name);
    QString lastPrintPreviewCustomImageName();
    void setLastPrintPreviewCustomImageName(const QString& name);

    bool useEasyMode();
    void setUseEasyMode(bool easy);
    bool checkUpdatesAtStartup();
    void setCheckUpdatesAtStartup(bool check);
    bool needToClearCalibration();
    void setNeedToClearCalibration(bool clear);
    bool performCalibration();
    // Read afresh from the file, so that edits made while the program runs count.
    double measurementTolerance();
    void setMeasurementTolerance(double tolerance);
    double measurementRGBTolerance();
    QString measurementFilesFilter();
    void setMeasurementFilesFilter(const QString& filter);

    QString defaultDisplayDeviceName(const QString& fallback);
    void setDefaultDisplayDeviceName(const QString& name);
    bool hasDefaultDisplayDeviceName();

    // Whether collapsible sections of settings pages are open.
    bool appSettingsNodeExpanded();
    void setAppSettingsNodeExpanded(bool expanded);
    bool perceptualNodeExpanded();
    void setPerceptualNodeExpanded(bool expanded);
    bool whitePointNodeExpanded();
    void setWhitePointNodeExpanded(bool expanded);
    bool tablesNodeExpanded();
    void setTablesNodeExpanded(bool expanded);
    bool advancedNodeExpanded();
    void setAdvancedNodeExpanded(bool expanded);
    bool deviceNodeExpanded();
    void setDeviceNodeExpanded(bool expanded);
    bool paperNodeExpanded();
    void setPaperNodeExpanded(bool expanded);
    bool patchNodeExpanded();
    void setPatchNodeExpanded(bool expanded);

private:
    WorkflowSettings();

    QString text(const char* key, const QString& fallback = QString());
    bool flag(const char* key, bool fallback);
    int number(const char* key, int fallback);
    QStringList namesWithoutEmptyEntries(const char* key);
    void write(const char* key, const QVariant& value);
    bool readCoordinates(const char* key, double* outputs[6]);
    void writeCoordinates(const char* key, const double values[6]);

    static WorkflowSettings* s_instance;
};
