#pragma once

#include "Patch.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The chart record that the CxF3 documents read and fill: chart colour
// space, measurement condition and calibration standards, and the patches by
// category ("Core", "Spot", "Image") with their flat list. Only the part of
// the printing records that the documents use.
class TestChartInfo
{
public:
    TestChartInfo();
    TestChartInfo(const TestChartInfo& other) = default;
    TestChartInfo& operator=(const TestChartInfo& other) = default;
    virtual ~TestChartInfo();

    virtual void reset();

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // Chart colour space (printer type): -1 none, 0 RGB, 1 CMYK, 2 to 5 CMYK + 1 to 4.
    int printerType() const { return m_printerType; }
    void setPrinterType(int type) { m_printerType = type; }
    int selectedMeasurementCondition() const { return m_selectedCondition; }
    void setSelectedMeasurementCondition(int condition) { m_selectedCondition = condition; }
    int measurementCalibration() const { return m_measurementCalibration; }
    int targetCalibration() const { return m_targetCalibration; }
    // Also the target standard, except for the workflow types 7, 13 and 15.
    void setMeasurementCalibration(int standard, int workflowType);
    void setTargetCalibration(int standard) { m_targetCalibration = standard; }
    int measurementDevice() const { return m_measurementDevice; }
    void setMeasurementDevice(int device) { m_measurementDevice = device; }
    QString optimizeProfile() const { return m_optimizeProfile; }
    void setOptimizeProfile(const QString& path) { m_optimizeProfile = path; }

    Quvx::PatchList_t patches() const { return m_patches; }
    Quvx::PatchList_t* patchesRef() { return &m_patches; }
    int patchCount() const { return m_patches.size(); }
    // "All" replaces every category's patches, keeping the category sizes
    // where they still fit; another category appends to that category.
    void setPatches(const Quvx::PatchList_t& patches, const QString& category);
    void setCorePatches(const Quvx::PatchList_t& patches);
    Quvx::PatchList_t* categoryRef(const QString& category);
    void rebuildPatchList();
    void clearPatches();
    // Every patch has a measured value in a print or display measurement colour space.
    bool hasMeasurements() const;

    QMap<QString, QString> toAttributeMap() const;
    // Step 6 (patch set) reads the chart keys, step 8 (measurement) also the
    // selected measurement condition.
    void fromAttributeMap(const QMap<QString, QString>& attributes, int workflowType, int workflowStep);

private:
    static const QStringList& categoryOrder();

    QString m_title;
    QString m_optimizeProfile;
    int m_printerType = -1;
    int m_selectedCondition = -1;
    int m_measurementCalibration = -1;
    int m_targetCalibration = -1;
    int m_measurementDevice = -1;
    QMap<QString, Quvx::PatchList_t> m_categories;
    Quvx::PatchList_t m_patches;
};
