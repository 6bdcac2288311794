#pragma once

#include "WholeFileSettings.h"

// The product's native settings store (organisation = maker name,
// application = product name) with the keys of the main window, the asset
// tree, the scanner targets and the density options.
class PalimorSettings : public WholeFileSettings
{
public:
    // The single object, made on first use and never freed.
    static PalimorSettings* instance();

    int lastDeviceSelectionIndex();
    void setLastDeviceSelectionIndex(int index);
    QString lastDeviceSelection();
    void setLastDeviceSelection(const QString& entry);

    // The key of an asset-tree category in the current workflow and chart
    // colour space, such as "Pro Testcharts CMYK node".
    static QString assetCategoryKey(int step);
    bool isAssetCategoryExpanded(int step);
    void setAssetCategoryExpanded(int step, bool expanded);

    QString updateServer();

    // The printer whose attribute page the management page asks for; empty
    // until the user names one.
    QString printerManagementAddress();
    void setPrinterManagementAddress(const QString& address);
    // The TCP port of raw printing jobs, 9100 unless set (1 to 65535).
    int rawPrintPort();
    void setRawPrintPort(int port);
    virtual void setCalibrationMatrixDownloaded(bool downloaded);

    int scannerTargetType();
    void setScannerTargetType(int type);
    QString scannerTargetPath(const QString& fallback);
    void setScannerTargetPath(const QString& path);

    // Reference files of the scanner targets; each getter returns the
    // caller's fallback when no file is stored.
    QString swatchel24ReferenceFile(const QString& fallback);
    QString swatchelSGReferenceFile(const QString& fallback);
    QString quorvaneReflectiveReferenceFile(const QString& fallback);
    void setQuorvaneReflectiveReferenceFile(const QString& path);
    QString quorvaneTransmissiveReferenceFile(const QString& fallback);
    void setQuorvaneTransmissiveReferenceFile(const QString& path);
    QString kodakReflectiveReferenceFile(const QString& fallback);
    void setKodakReflectiveReferenceFile(const QString& path);
    QString kodak4x5TransmissiveReferenceFile(const QString& fallback);
    void setKodak4x5TransmissiveReferenceFile(const QString& path);
    QString kodak35mmTransmissiveReferenceFile(const QString& fallback);
    void setKodak35mmTransmissiveReferenceFile(const QString& path);
    QString sorrelReflectiveReferenceFile(const QString& fallback);
    void setSorrelReflectiveReferenceFile(const QString& path);
    QString sorrel4x5TransmissiveReferenceFile(const QString& fallback);
    void setSorrel4x5TransmissiveReferenceFile(const QString& path);
    QString sorrel35mmTransmissiveReferenceFile(const QString& fallback);
    void setSorrel35mmTransmissiveReferenceFile(const QString& path);
    QString laserSoftReflectiveReferenceFile(const QString& fallback);
    void setLaserSoftReflectiveReferenceFile(const QString& path);
    QString laserSoft4x5TransmissiveReferenceFile(const QString& fallback);
    void setLaserSoft4x5TransmissiveReferenceFile(const QString& path);
    QString laserSoft35mmTransmissiveReferenceFile(const QString& fallback);
    void setLaserSoft35mmTransmissiveReferenceFile(const QString& path);
    QString hctReflectiveReferenceFile(const QString& fallback);
    void setHctReflectiveReferenceFile(const QString& path);
    QString hctTransmissiveReferenceFile(const QString& fallback);
    void setHctTransmissiveReferenceFile(const QString& path);
    QString hct35mmTransmissiveReferenceFile(const QString& fallback);
    void setHct35mmTransmissiveReferenceFile(const QString& path);

    // A density status name of the density table, "Status T" by default.
    QString selectedDensityType();
    void setSelectedDensityType(const QString& name);
    bool includeDensity();
    void setIncludeDensity(bool include);
    bool minusPaper();
    void setMinusPaper(bool minus);
    bool uniformityCalibration();
    void setUniformityCalibration(bool calibrate);

    // Open sections of the workflow selector.
    bool displayProfilingMenuExpanded();
    void setDisplayProfilingMenuExpanded(bool expanded);
    bool projectorProfilingMenuExpanded();
    void setProjectorProfilingMenuExpanded(bool expanded);
    bool printerProfilingMenuExpanded();
    void setPrinterProfilingMenuExpanded(bool expanded);
    bool scannerProfilingMenuExpanded();
    void setScannerProfilingMenuExpanded(bool expanded);
    bool toolsMenuExpanded();
    void setToolsMenuExpanded(bool expanded);

private:
    PalimorSettings();
    void setDefaults();

    QString referenceFile(int kind, const QString& fallback);
    void setReferenceFile(int kind, const QString& path);
    bool flag(const char* key, bool fallback);
};
