#pragma once

#include "OBCGrayChartType.h"
#include "Patch.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// The optical-brightener-compensation choices of the printer steps: the grey
// chart, the paper's gloss level and which grey-chart patch matches each of
// the grey standards N8, N6.5, N5 and N3.5.
class OBCInfo : public QObject
{
    Q_OBJECT
public:
    OBCInfo();
    ~OBCInfo() override;
    // Copies title, patches, gloss level, grey-chart type and indices; the
    // reference standards stay.
    OBCInfo& operator=(const OBCInfo& other);

    // Everything but the grey-chart type starts over.
    void clear();

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QList<Quvx::Patch> patches() const { return m_patches; }
    QList<Quvx::Patch>& patchesRef() { return m_patches; }
    void setPatches(const QList<Quvx::Patch>& patches);
    void clearPatches() { m_patches.clear(); }
    bool containsPatches() const { return !m_patches.isEmpty(); }

    // -1 "Unknown", 0 "High Gloss", 1 "Matte"; stored without check.
    int glossLevel() const { return m_glossLevel; }
    void setGlossLevel(int level) { m_glossLevel = level; }

    // Patch index per grey standard, -1 none chosen; stored without check.
    int n8Index() const { return m_n8Index; }
    int n65Index() const { return m_n65Index; }
    int n5Index() const { return m_n5Index; }
    int n35Index() const { return m_n35Index; }
    void setN8Index(int index) { m_n8Index = index; }
    void setN65Index(int index) { m_n65Index = index; }
    void setN5Index(int index) { m_n5Index = index; }
    void setN35Index(int index) { m_n35Index = index; }
    bool hasGrayStandards() const { return m_n8Index >= 0; }
    // N8, N6.5, N5, N3.5.
    QList<int> grayStandardIndices() const;

    // The four standards of the gloss level (M2 spectra); empty for a level
    // other than high gloss or matte.
    const QList<Quvx::Patch>& referenceGrayStandards() const;

    QMap<QString, QString> toAttributeMap() const;
    // Missing keys leave their fields; always true.
    bool fromAttributeMap(const QMap<QString, QString>& attributes);

    int grayChartType = OBCGrayChartStandard;

public slots:
    void onTestChartUpdated();
    void onGrayChartUpdated(OBCGrayChartType grayChartType);

private:
    QString m_title;
    QList<Quvx::Patch> m_patches;
    QList<Quvx::Patch> m_highGlossGrayStandards;
    QList<Quvx::Patch> m_matteGrayStandards;
    int m_glossLevel = 0;
    int m_n8Index = -1;
    int m_n65Index = -1;
    int m_n5Index = -1;
    int m_n35Index = -1;
};
