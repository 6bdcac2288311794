/*
 * Keeps the compensation choices and converts them to and from a string map. The constructor
 * builds the reference patches for both gloss levels; afterwards m_glossLevel alone decides which
 * set referenceGrayStandards returns. Chart changes arrive through the two slots: a new test chart
 * resets the choices, a new grey chart changes only the type.
 */
#include "OBCInfo.h"

#include "GlossLevels.h"
#include "OptionTable.h"
#include "PatchVec.h"
#include "SpectralColorValue.h"

namespace {

// toAttributeMap and fromAttributeMap share these keys; a changed text makes maps written with the
// old one lose that field on reading.
const QString KeyTitle = QStringLiteral("TitleString");
const QString KeyGlossLevel = QStringLiteral("GlossLevel");
const QString KeyGrayChartType = QStringLiteral("GrayChartType");
const QString KeyN8Index = QStringLiteral("N8Index");
const QString KeyN65Index = QStringLiteral("N65Index");
const QString KeyN5Index = QStringLiteral("N5Index");
const QString KeyN35Index = QStringLiteral("N35Index");

// Made on the first record and kept for the run.
GlossLevels& glossLevels()
{
    // Held by pointer and not deleted, so no destructor runs for it at program exit.
    static GlossLevels* levels = new GlossLevels;
    return *levels;
}

QList<Quvx::Patch> standardPatches(const QList<Quvx::SpectralColorValue*>& spectra)
{
    QList<Quvx::Patch> patches;
    for (Quvx::SpectralColorValue* spectrum : spectra) {
        Quvx::Patch patch;
        // Each patch gets its own copy of the spectrum, so the shared GlossLevels object is not
        // handed out.
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(*spectrum));
        patches.append(patch);
    }
    return patches;
}

}

OBCInfo::OBCInfo()
{
    GlossLevels& levels = glossLevels();
    // The order N8, N6.5, N5, N3.5 matches grayStandardIndices, so the same position in both lists
    // means the same standard.
    m_highGlossGrayStandards = standardPatches(
        {levels.highGlossN8(), levels.highGlossN65(), levels.highGlossN5(), levels.highGlossN35()});
    m_matteGrayStandards = standardPatches({levels.matteN8(), levels.matteN65(), levels.matteN5(), levels.matteN35()});
}

OBCInfo::~OBCInfo() = default;

// The QObject part, with its parent and connections, is not copied.
OBCInfo& OBCInfo::operator=(const OBCInfo& other)
{
    if (this == &other)
        return *this;
    m_title = other.m_title;
    setPatches(other.m_patches);
    m_glossLevel = other.m_glossLevel;
    grayChartType = other.grayChartType;
    m_n8Index = other.m_n8Index;
    m_n65Index = other.m_n65Index;
    m_n5Index = other.m_n5Index;
    m_n35Index = other.m_n35Index;
    return *this;
}

void OBCInfo::clear()
{
    m_title.clear();
    m_patches.clear();
    m_glossLevel = 0;
    m_n8Index = -1;
    m_n65Index = -1;
    m_n5Index = -1;
    m_n35Index = -1;
}

void OBCInfo::setPatches(const QList<Quvx::Patch>& patches)
{
    // The local list keeps the source intact even if the argument refers to m_patches itself, as
    // with setPatches(patchesRef()).
    QList<Quvx::Patch> source = patches;
    Quvx::PatchVec(m_patches).copyPatches(source);
}

QList<int> OBCInfo::grayStandardIndices() const
{
    return {m_n8Index, m_n65Index, m_n5Index, m_n35Index};
}

const QList<Quvx::Patch>& OBCInfo::referenceGrayStandards() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const QList<Quvx::Patch> none;
    if (m_glossLevel == 0)
        return m_highGlossGrayStandards;
    if (m_glossLevel == 1)
        return m_matteGrayStandards;
    return none;
}

// The patches are not part of the map, so reading it back leaves m_patches alone.
QMap<QString, QString> OBCInfo::toAttributeMap() const
{
    return {{KeyTitle, m_title},
            {KeyGlossLevel, OptionTable::name(glossLevelNames, m_glossLevel)},
            {KeyGrayChartType, QString::number(grayChartType)},
            {KeyN8Index, QString::number(m_n8Index)},
            {KeyN65Index, QString::number(m_n65Index)},
            {KeyN5Index, QString::number(m_n5Index)},
            {KeyN35Index, QString::number(m_n35Index)}};
}

bool OBCInfo::fromAttributeMap(const QMap<QString, QString>& attributes)
{
    // Maps each numeric key to the field it fills. Text that is not a number is stored as 0, the
    // result of toInt.
    const QMap<QString, int*> integers = {{KeyGrayChartType, &grayChartType},
                                          {KeyN8Index, &m_n8Index},
                                          {KeyN65Index, &m_n65Index},
                                          {KeyN5Index, &m_n5Index},
                                          {KeyN35Index, &m_n35Index}};
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (it.key() == KeyTitle)
            m_title = it.value();
        else if (it.key() == KeyGlossLevel)
            m_glossLevel = OptionTable::code(glossLevelNames, it.value(), 0);
        else if (integers.contains(it.key()))
            *integers.value(it.key()) = it.value().toInt();
    }
    return true;
}

void OBCInfo::onTestChartUpdated()
{
    // The indices point into the old chart's patches, so both are dropped together.
    clear();
}

void OBCInfo::onGrayChartUpdated(OBCGrayChartType type)
{
    grayChartType = type;
}
