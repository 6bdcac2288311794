#pragma once

#include "PlusNColor.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

namespace Quvx {
class Patch;
}

// A printer test chart: its patches and the page geometry, measuring device
// and calibration standard that travel with them between the printer steps.
class TestChartInfo : public QObject
{
    Q_OBJECT
public:
    TestChartInfo();
    ~TestChartInfo() override;
    TestChartInfo(const TestChartInfo&) = delete;
    TestChartInfo& operator=(const TestChartInfo&) = delete;

    // Copies of the patches, owned by the caller.
    QList<Quvx::Patch*> patches() const;
    // The chart's own patch list, edited in place; the chart owns the patches.
    QList<Quvx::Patch*>* patchesRef() { return &m_patches; }
    int patchCount() const { return m_patches.size(); }
    // Deletes every patch; the selected measurement condition becomes -1.
    void clearPatches();
    // The chart takes the patches.
    void setCorePatches(const QList<Quvx::Patch*>& patches);

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    int testChartType() const { return m_testChartType; }
    void setTestChartType(int type) { m_testChartType = type; }

    int numberOfRows() const { return m_rows; }
    int numberOfColumns() const { return m_columns; }
    int numberOfPages() const { return m_pages; }
    void setNumberOfRows(int rows) { m_rows = rows; }
    void setNumberOfColumns(int columns) { m_columns = columns; }
    void setNumberOfPages(int pages) { m_pages = pages; }
    // Patches divided by rows x columns, rounded up; 1 without a grid.
    int pageCount() const;

    int measurementDevice() const { return m_measurementDevice; }
    void setMeasurementDevice(int device) { m_measurementDevice = device; }
    int measurementDeviceSerialNumber() const { return m_serialNumber; }
    void setMeasurementDeviceSerialNumber(int serial) { m_serialNumber = serial; }

    int measurementCalibration() const { return m_measurementCalibration; }
    int targetCalibration() const { return m_targetCalibration; }
    // The target standard follows, except in the workflows that keep their references' standard.
    void setMeasurementCalibration(int standard, int workflowType);
    void setTargetCalibration(int standard) { m_targetCalibration = standard; }

    // Extra inks 1 to 4.
    PlusNColor plusNColor(int n) const;
    void setPlusNColor(int n, const PlusNColor& color);
    // "name|L|a|b|intelligent|curve|neutral|hue|channel", numbers with 6 significant digits.
    static QString plusNColorText(const PlusNColor& color);

    // 0 RGB, 1 CMYK, 2 to 5 CMYK+1 to CMYK+4, -1 none.
    int printerColorSpace = -1;
    // -1 none, else an eIlluminationMode.
    int selectedMeasurementCondition = -1;

private:
    QList<Quvx::Patch*> m_patches;
    QString m_title;
    int m_testChartType = -1;
    int m_rows = 0;
    int m_columns = 0;
    int m_pages = 0;
    int m_measurementDevice = -1;
    int m_serialNumber = 0;
    int m_measurementCalibration = 1;
    int m_targetCalibration = 1;
    PlusNColor m_plusNColors[4];
};
