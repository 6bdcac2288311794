#include "TestChartInfo.h"

#include "ByFirstColorSpace.h"
#include "ColorValue.h"
#include "MeasurementConditionNames.h"
#include "PatchVec.h"
#include "PrintingOptionNames.h"

namespace {

const QString TitleKey = QStringLiteral("TitleString");
const QString OptimizeProfileKey = QStringLiteral("OptimizeProfile");
const QString ColorSpaceKey = QStringLiteral("ColorSpace");
const QString CorePatchesKey = QStringLiteral("numberCorePatches");
const QString ImagePatchesKey = QStringLiteral("numberImagePatches");
const QString SpotPatchesKey = QStringLiteral("numberSpotPatches");
const QString ConditionKey = QStringLiteral("SelectedMeasurementCondition");
constexpr int MeasurementStep = 8;

}

TestChartInfo::TestChartInfo() = default;

TestChartInfo::~TestChartInfo() = default;

void TestChartInfo::reset()
{
    *this = TestChartInfo();
}

void TestChartInfo::setMeasurementCalibration(int standard, int workflowType)
{
    m_measurementCalibration = standard;
    if (workflowType != 7 && workflowType != 13 && workflowType != 15)
        m_targetCalibration = standard;
}

const QStringList& TestChartInfo::categoryOrder()
{
    static const QStringList order = {QStringLiteral("Core"), QStringLiteral("Spot"), QStringLiteral("Image")};
    return order;
}

void TestChartInfo::setPatches(const Quvx::PatchList_t& patches, const QString& category)
{
    if (category != QLatin1String("All")) {
        m_categories[category].append(patches);
        rebuildPatchList();
        return;
    }
    // "Spot" and "Image" keep their sizes; the rest of the list is "Core".
    const int spot = m_categories.value(QStringLiteral("Spot")).size();
    const int image = m_categories.value(QStringLiteral("Image")).size();
    const int core = qMax(0, patches.size() - spot - image);
    QMap<QString, Quvx::PatchList_t> split;
    split[QStringLiteral("Core")] = patches.mid(0, core);
    split[QStringLiteral("Spot")] = patches.mid(core, spot);
    split[QStringLiteral("Image")] = patches.mid(core + split[QStringLiteral("Spot")].size());
    m_categories = split;
    rebuildPatchList();
}

void TestChartInfo::setCorePatches(const Quvx::PatchList_t& patches)
{
    m_categories[QStringLiteral("Core")] = patches;
    rebuildPatchList();
}

Quvx::PatchList_t* TestChartInfo::categoryRef(const QString& category)
{
    return &m_categories[category];
}

void TestChartInfo::rebuildPatchList()
{
    m_patches.clear();
    for (const QString& name : categoryOrder())
        m_patches.append(m_categories.value(name));
}

void TestChartInfo::clearPatches()
{
    m_categories.clear();
    m_patches.clear();
}

bool TestChartInfo::hasMeasurements() const
{
    QVector<QuvColorSpace> spaces = Quvx::ColorValue::printMeasurementColorSpaces();
    spaces += Quvx::ColorValue::displayMeasurementColorSpaces();
    Quvx::PatchList_t copy = m_patches;
    return Quvx::PatchVec(copy).hasMeasuredColor(Quvx::ByFirstColorSpace(spaces));
}

QMap<QString, QString> TestChartInfo::toAttributeMap() const
{
    QMap<QString, QString> map;
    map.insert(TitleKey, m_title);
    map.insert(OptimizeProfileKey, m_optimizeProfile);
    map.insert(ColorSpaceKey, OptionTable::name(printerColorSpaceNames, m_printerType));
    map.insert(CorePatchesKey, QString::number(m_categories.value(QStringLiteral("Core")).size()));
    map.insert(ImagePatchesKey, QString::number(m_categories.value(QStringLiteral("Image")).size()));
    map.insert(SpotPatchesKey, QString::number(m_categories.value(QStringLiteral("Spot")).size()));
    map.insert(ConditionKey, MeasurementConditionNames::instance()
                                 ->names(MeasurementConditionNames::Bracketed)
                                 .value(m_selectedCondition));
    return map;
}

void TestChartInfo::fromAttributeMap(const QMap<QString, QString>& attributes, int workflowType, int workflowStep)
{
    Q_UNUSED(workflowType)
    if (attributes.contains(TitleKey))
        m_title = attributes.value(TitleKey);
    if (attributes.contains(OptimizeProfileKey))
        m_optimizeProfile = attributes.value(OptimizeProfileKey);
    if (attributes.contains(ColorSpaceKey))
        m_printerType = OptionTable::code(printerColorSpaceNames, attributes.value(ColorSpaceKey));
    if (workflowStep == MeasurementStep && attributes.contains(ConditionKey)) {
        const QMap<int, QString> names =
            MeasurementConditionNames::instance()->names(MeasurementConditionNames::Bracketed);
        m_selectedCondition = names.key(attributes.value(ConditionKey), -1);
    }
}
