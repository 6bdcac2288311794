#include "ReferenceQASettingsModel.h"

#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PatchVec.h"
#include "PrinterQAInfo.h"
#include "WorkflowModel.h"

ReferenceQASettingsModel* ReferenceQASettingsModel::s_applicationModel = nullptr;

ReferenceQASettingsModel::ReferenceQASettingsModel(TestChartWrapper* chartWrapper, TestChartInfo* chart,
                                                   PrinterQAInfo* qaInfo, QObject* parent)
    : QObject(parent)
    , m_chartWrapper(chartWrapper)
    , m_chart(chart)
    , m_qaInfo(qaInfo)
{
    s_applicationModel = this;
}

ReferenceQASettingsModel::~ReferenceQASettingsModel()
{
    if (s_applicationModel == this)
        s_applicationModel = nullptr;
}

const QList<int>& ReferenceQASettingsModel::wedgeIndexList()
{
    static const QList<int> positions{1505, 1540, 1575, 1610, 1645};
    return positions;
}

int ReferenceQASettingsModel::controlWedgeType() const
{
    return m_qaInfo ? m_qaInfo->controlWedgeType : -1;
}

bool ReferenceQASettingsModel::isJapanColorWedge(bool includeControlStrips) const
{
    if (WorkflowModel::getWorkflowType() != int(eWorkflowType::PrinterQA))
        return false;
    const int type = controlWedgeType();
    return type >= (includeControlStrips ? 11 : 14) && type <= 15;
}

namespace ReferenceQAWedgeNaming {

ReferenceQASettingsModel::WedgePatchNamer& namer()
{
    static ReferenceQASettingsModel::WedgePatchNamer function;
    return function;
}

}

void ReferenceQASettingsModel::nameJapanColorWedgePatches(Quvx::PatchList_t& patches, int wedgeType)
{
    const WedgePatchNamer& name = ReferenceQAWedgeNaming::namer();
    if (name && wedgeType >= 11 && wedgeType <= 15)
        name(patches, wedgeType);
}

void ReferenceQASettingsModel::setJapanColorWedgePatchNamer(WedgePatchNamer namer)
{
    ReferenceQAWedgeNaming::namer() = std::move(namer);
}

namespace {

void copyMeasurements(const Quvx::Patch& from, Quvx::Patch& to)
{
    for (Quvx::MeasuredColorValue* measured : from.measuredColors())
        to.setMeasuredColor(new Quvx::MeasuredColorValue(*measured));
}

}

bool ReferenceQASettingsModel::mapWedgeToReference(Quvx::PatchList_t& wedge, Quvx::PatchList_t& reference,
                                                   QHash<int, int>& mapping)
{
    if (wedge.isEmpty() || reference.isEmpty())
        return false;
    const int counted = wedge.size() - mapping.size();
    if (counted < MinimumWedgePatchCount) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Control wedge (%1 patches) is smaller than the minimum required "
                                                "(%2 patches).")
                                     .arg(counted)
                                     .arg(MinimumWedgePatchCount));
        return false;
    }
    const QHash<int, int> skipped = mapping;
    Quvx::PatchVec referencePatches(reference);
    bool result = true;
    int missing = 0;
    for (int i = 0; i < wedge.size(); ++i) {
        if (skipped.contains(i))
            continue;
        Quvx::ColorValue* target = nullptr;
        if (!wedge.at(i).targetColor(kQuvColorSpace_CMYK, target)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Target is not CMYK."));
            return false;
        }
        const int k = referencePatches.indexOfTarget(target, 0);
        if (k < 0) {
            ++missing;
            Logger::mainLog()->info(QStringLiteral("%1: %2. Control wedge patch not found in reference. Target: %3.")
                                        .arg(LOG_LOCATION)
                                        .arg(missing)
                                        .arg(target->toString()));
            result = false;
            continue;
        }
        copyMeasurements(reference.at(k), wedge[i]);
        mapping.insert(i, k);
    }
    return result;
}

namespace ReferenceQAWedgeRecognition {

ReferenceQASettingsModel::WedgeRecognizer& recognizer()
{
    static ReferenceQASettingsModel::WedgeRecognizer function;
    return function;
}

}

int ReferenceQASettingsModel::identifyControlWedge(Quvx::PatchList_t& patches, const int& device)
{
    const WedgeRecognizer& recognize = ReferenceQAWedgeRecognition::recognizer();
    return recognize ? recognize(patches, device) : -1;
}

void ReferenceQASettingsModel::setWedgeRecognizer(WedgeRecognizer recognizer)
{
    ReferenceQAWedgeRecognition::recognizer() = std::move(recognizer);
}
