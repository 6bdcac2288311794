#pragma once

#include <LightingInfo.h>
#include <SpectralColorValue.h>
#include <ViewingIlluminant.h>
#include <WorkflowTypes.h>

#include <QMap>
#include <QObject>
#include <QStringList>

class CxfWrapper;
class TestChartInfo;

namespace Quvx {
class MeasuredColorValue;
}

// The predefined viewing illuminants by standard illuminant type.
using ViewingIlluminantMap = QMap<QuvIlluminantType, ViewingIlluminant>;

// The model of the lighting step: the viewing illuminant under which printer
// profiles are computed, kept in the shared lighting record. It comes from
// the CIE table, a daylight temperature, a saved ambient measurement (a CxF3
// file in the hand-held's ambient-measurement folder), a new instrument
// measurement, or an ".lxf" document or profile that carries one. The record
// keeps its illuminant on every failure, which is logged.
class LightingParametersModel : public QObject
{
    Q_OBJECT
public:
    LightingParametersModel(CxfWrapper* cxfWrapper, TestChartInfo* chart, LightingInfo* lighting,
                            QObject* parent = nullptr);

    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }
    TestChartInfo* testChartInfo() const { return m_chart; }
    LightingInfo* lightingInfo() const { return m_lighting; }

    // The twelve standard illuminants offered for viewing, filled by the
    // first model made; empty before that.
    static const ViewingIlluminantMap* viewingIlluminants();

    int illuminantKind() const;
    int standardIlluminantType() const;
    void setCieIlluminant(int type);
    double daylightTemperature() const;
    void setDaylightTemperature(double kelvin);

    // Saved ambient measurements: "<name>.cxf" in the ambient-measurement folder.
    QStringList savedMeasurementNames() const;
    QString lastSavedMeasurementName();
    void selectSavedMeasurement(const QString& name);
    void selectSavedMeasurementFile(const QString& fileName);
    bool canRemoveSavedMeasurement() const;
    bool isSavedMeasurement() const;
    void removeSavedMeasurement(const QString& name);

    // The spectrum of the last instrument measurement or unnamed loaded illuminant.
    bool hasMeasuredSpectrum() const;
    const Quvx::SpectralColorValue& measuredSpectrum() const { return m_measuredSpectrum; }
    void useMeasuredSpectrum();
    void setMeasuredIlluminant(const Quvx::MeasuredColorValue& measured);

    // A text file of 3 numbers (XYZ) or 36 (a spectrum from 380 to 730 nm),
    // added to the measured value.
    bool readMeasurementFromAscii(const QString& fileName, Quvx::MeasuredColorValue& measured);
    bool loadLightingSettings(const QString& fileName);
    bool saveLightingSettings(const QString& fileName);
    bool loadFromProfile(const QString& profilePath);
    bool deSerializeAndUpdate(const QString& text);

signals:
    void sgUpdateView();
    void sgAnimateUpdate(eWorkflowStep step);

private:
    static void initViewingIlluminants();
    static QString savedMeasurementPath(const QString& name);
    void setIlluminant(const ViewingIlluminant& illuminant) { m_lighting->setIlluminant(illuminant); }

    CxfWrapper* m_cxfWrapper;
    TestChartInfo* m_chart;
    LightingInfo m_ownLighting;
    LightingInfo* m_lighting;
    Quvx::SpectralColorValue m_measuredSpectrum;
};
