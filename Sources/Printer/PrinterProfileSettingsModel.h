#pragma once

#include "BlackCoordinate.h"
#include "ColorValueTypes.h"
#include "PlusNColor.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QObject>
#include <QString>

class CxfWrapper;
class LightingInfo;
class OBCInfo;

class PlusNColorInfo;
class ProfileSettingsInfo;
class TestChartInfo;
class QImage;

namespace Quvx {
class Patch;
}

// The printer profile-settings step model, over the shared records: keeps the
// settings, owns the hand-edited black-generation points and samples the
// black and extra-ink curves, loads and saves settings files and drives the
// print preview. Every change is announced by a signal.
class PrinterProfileSettingsModel : public QObject
{
    Q_OBJECT
public:
    // Number of samples of a computed curve.
    static constexpr int CurveSampleCount = 200;
    // The hand-edited black curve's type; 0 to 7 are the engine's presets.
    static constexpr int CustomBlackCurveType = 8;

    PrinterProfileSettingsModel(CxfWrapper* cxfWrapper, ProfileSettingsInfo* settings, TestChartInfo* chart,
                                OBCInfo* obc, PlusNColorInfo* inks, QObject* parent = nullptr);
    ~PrinterProfileSettingsModel() override;

    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }
    ProfileSettingsInfo* profileSettingsInfo() const { return m_settings; }
    TestChartInfo* testChartInfo() const { return m_chart; }
    OBCInfo* obcInfo() const { return m_obc; }
    PlusNColorInfo* plusNColorInfo() const { return m_inks; }

    // Black curve: ink 0 is black, 1 to 4 an extra ink. Ends with sgUpdateCurve.
    void updateCurve(int ink);
    void setBlackCurveType(int type);
    void setBlackStart(int start);
    void setMaxBlack(double maximumBlack);
    int blackCurveType() const;
    int blackStart() const;
    PlusNColor plusNColor(int ink) const;

    // The hand-edited points (K first, L second), in the order of L.
    const QList<BlackCoordinate>& points() const { return m_points; }
    // The point operations do not recompute the curve; callers call
    // updateCurve(0) afterwards.
    void addPoint(int k, int l);
    void movePoint(int index, int k, int l);
    void removePoint(int index);

    // Settings documents and profiles with embedded settings.
    bool deSerializeAndUpdate(const QString& cxfText, bool resetWhitePoint);
    bool deSerializeAndUpdateFromProfile(const QString& profilePath);
    bool loadProfileSettings(const QString& fileName, bool resetWhitePoint);
    bool saveProfileSettings(const QString& fileName);

    // Optical-brightener-corrected copies of the measurements for the
    // profile white point; corrected is emptied first.
    bool obcCorrectedMeasurements(QList<Quvx::Patch>& measurements, QList<Quvx::Patch>& corrected);
    // Appends the conditions measured on the chart's first patch; the OBC
    // workflow offers Custom only.
    void measurementConditions(QList<eIlluminationMode>& conditions);

    // Print preview of a picture with the current settings.
    bool loadPreviewImage(const QString& fileName);
    void refreshPreviewImage(QImage& image, int separation);

    void onWorkflowTypeChanged(eWorkflowType type, TestChartColorSpace colorSpace);

    // The condition of a white point taken from a measurement; none at start.
    eIlluminationMode whitePointCondition() const { return m_whitePointCondition; }
    void setWhitePointCondition(eIlluminationMode condition) { m_whitePointCondition = condition; }

    // The viewing lighting of the lighting step, under which white points
    // are converted; null until the application hands it over.
    LightingInfo* lightingInfo() const { return m_lighting; }
    void setLightingInfo(LightingInfo* lighting) { m_lighting = lighting; }

    // The fixed control points of an extra ink's curve preset, empty for an
    // unknown preset.
    static QList<BlackCoordinate> inkCurvePoints(int inkCurve);

signals:
    void sgRefreshPreviewImage();
    void sgColorSpaceChanged();
    // The shared record after a change of the settings or of the points.
    void sgProfileSettingsUpdated(const ProfileSettingsInfo* profileSettingsInfo);
    void sgUpdateCurve(QList<BlackCoordinate> curve);
    void sgSelectKLPoint(int index);
    void sgShowBlackgenerationControls(bool show);
    void sgAnimateUpdate(eWorkflowStep step);

public slots:
    void onColorSpaceChanged(TestChartColorSpace colorSpace);
    void onUpdateProfileSettings();
    void onTestChartInfoUpdated();

private:
    QList<BlackCoordinate> blackCurvePoints();
    void emitCurve(const QList<BlackCoordinate>& controlPoints);
    void announceSettingsChanged();

    CxfWrapper* m_cxfWrapper;
    ProfileSettingsInfo* m_settings;
    TestChartInfo* m_chart;
    OBCInfo* m_obc;
    PlusNColorInfo* m_inks;
    QList<BlackCoordinate> m_points;
    eIlluminationMode m_whitePointCondition = ILLUMINATION_NONE;
    LightingInfo* m_lighting = nullptr;
};
