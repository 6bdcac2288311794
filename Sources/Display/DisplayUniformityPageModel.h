#pragma once

#include "Patch.h"

#include <QMap>
#include <QObject>
#include <QRect>
#include <QVector>

struct _QuvColor;
class DisplayMeasurementModel;
class DisplayUniformityInfo;
class PatchUniformitySource;

// One cell of the uniformity grid on the screen: its rectangle and its row
// and column in the grid.
struct UniformityCellRect
{
    QRect rect;
    int row = 0;
    int column = 0;
};

// The model of the full-screen uniformity grid page, on the shared
// uniformity record (not owned): finds and stores the measured cells, and
// turns a grid measured during display profiling into the hardware
// uniformity correction of the edition's monitors.
class DisplayUniformityPageModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayUniformityPageModel(DisplayUniformityInfo* record);
    ~DisplayUniformityPageModel() override;

    DisplayUniformityInfo* uniformityInfo() const { return m_record; }
    int displayIndex() const;
    // The record's cell at the rectangle's row and column, copied into cell.
    bool cellPatches(const UniformityCellRect& rect, QMap<int, Quvx::Patch>& cell) const;
    // Checks and stores one measured cell in place of the record's cell at
    // the same row and column; false when a grey lacks XYZ or spectral data,
    // its colour temperature cannot be computed or the greys' luminances cannot
    // be those of the greys shown (for these two refusal() says why), or no
    // cell matches.
    bool setCellMeasurements(QMap<int, Quvx::Patch>& cell);
    // Why the last cell was refused for its readings; empty when it was not.
    QString refusal() const { return m_refusal; }
    void logCellMeasurements(int row, int column, const QMap<int, Quvx::Patch>& cell) const;
    void onPageHidden();
    // Drops the readings of every cell, keeping the greys and their locations.
    void clearReadings();

    // The grid's rows and columns; false while no grid has been chosen.
    bool gridSize(int& rows, int& columns) const;
    // The white target (RGB) and the emissive XYZ of every cell, row by row.
    bool gridMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measured);

    PatchUniformitySource* colorSource() const { return m_colorSource; }
    // The measurement step's model of the profiling run, whose primary
    // measurements the correction sends; the main window registers it.
    static void setSharedMeasurementModel(DisplayMeasurementModel* model);

signals:
    void sgUniformityComplete(bool status);

public slots:
    bool applyUniformityCorrection();
    void resendCalibration();

private:
    // A grey of the cell without a colour temperature: the refusal text, false.
    bool refuseWithoutWhitePoint(int key);

    DisplayUniformityInfo* m_record;
    DisplayMeasurementModel* m_primarySource = nullptr;
    PatchUniformitySource* m_colorSource;
    bool m_sendConnected = false;
    QString m_refusal;
};
