#include "LinkProfileWorkflow.h"

#include "Cxf3LinkProfileSettingsFile.h"
#include "Logger.h"

#include <QtGlobal>

#include <algorithm>
#include <memory>

namespace {

// Link table grid points per destination space and table size 0 to 4.
struct GridRow
{
    int colorSpace;
    int points[5];
};
const GridRow GridPointTable[] = {{5, {3, 17, 33, 37, 45}}, {9, {3, 7, 17, 25, 33}}, {13, {6, 7, 10, 12, 17}},
                                  {14, {4, 5, 7, 8, 11}},   {15, {3, 4, 5, 6, 7}},   {16, {2, 3, 4, 5, 6}}};

int inkLimitOfSpace(int code)
{
    return code == 29 || code <= 9 ? 400 : code * 100 - 800;
}

}

LinkProfileWorkflow::LinkProfileWorkflow(eWorkflowType type)
    : WorkFlow(type)
{
}

LinkProfileWorkflow::~LinkProfileWorkflow() = default;

Logger* LinkProfileWorkflow::linkLog()
{
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("LinkLogger.txt")));
}

void LinkProfileWorkflow::setCurrentStep(eWorkflowStep step)
{
    m_settings.currentStep = step;
}

eWorkflowStep LinkProfileWorkflow::currentStep() const
{
    return m_settings.currentStep;
}

bool LinkProfileWorkflow::saveWorkflow(const QString& path, AttributeMap& /*attributes*/)
{
    std::unique_ptr<Cxf3LinkProfileSettingsFile> document(Cxf3LinkProfileSettingsFile::create(path, CxfVersion1_1));
    if (!document || !document->saveProfileSettings(*this, true))
        return false;
    return document->saveFile();
}

void LinkProfileWorkflow::setMeasurementCondition(int dataSet, eIlluminationMode condition)
{
    side(dataSet == 1 ? 1 : 0)->chart.setSelectedMeasurementCondition(static_cast<int>(condition));
    WorkFlow::setMeasurementCondition(dataSet, condition);
    linkLog()->info(QStringLiteral("input %1 meas. cond. = %2").arg(dataSet).arg(static_cast<int>(condition)));
}

LinkProfileWorkflow::ProfileSide* LinkProfileWorkflow::side(int index)
{
    return index == 0 || index == 1 ? &m_sides[index] : nullptr;
}

const LinkProfileWorkflow::ProfileSide* LinkProfileWorkflow::side(int index) const
{
    return index == 0 || index == 1 ? &m_sides[index] : nullptr;
}

const QString& LinkProfileWorkflow::profilePath(int index) const
{
    static const QString none;
    if (index == 0)
        return m_settings.sourceProfilePath;
    return index == 1 ? m_settings.destinationProfilePath : none;
}

void LinkProfileWorkflow::setProfilePath(int index, const QString& path)
{
    if (index == 0)
        m_settings.sourceProfilePath = path;
    else if (index == 1)
        m_settings.destinationProfilePath = path;
}

TestChartInfo* LinkProfileWorkflow::profileChartInfo(int index)
{
    ProfileSide* profile = side(index);
    return profile ? &profile->chart : nullptr;
}

void LinkProfileWorkflow::setProfileChartInfo(int index, const TestChartInfo& chart)
{
    if (ProfileSide* profile = side(index))
        profile->chart = chart;
}

bool LinkProfileWorkflow::profileColorSpace(int index, int& code) const
{
    if (index != 0 && index != 1)
        return false;
    code = index == 0 ? m_settings.sourceColorSpace : m_settings.destinationColorSpace;
    return code != NoSpace;
}

void LinkProfileWorkflow::setProfileColorSpace(int index, int code)
{
    if (index == 0)
        m_settings.sourceColorSpace = code;
    else if (index == 1)
        m_settings.destinationColorSpace = code;
    linkLog()->info(QStringLiteral("input %1 cs = %2").arg(index).arg(code));
}

int LinkProfileWorkflow::measurementCalibration(int index) const
{
    const ProfileSide* profile = side(index);
    return profile ? static_cast<int>(profile->chart.measurementCalibration) : -1;
}

void LinkProfileWorkflow::setMeasurementCalibration(int index, int standard)
{
    if (ProfileSide* profile = side(index))
        profile->chart.setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(standard),
                                                 eWorkflowType::DeviceLinkProfile);
    linkLog()->info(QStringLiteral("input %1 calibration = %2").arg(index).arg(standard));
}

template <class T>
T LinkProfileWorkflow::sideValue(int index, T ProfileSide::*field) const
{
    const ProfileSide* profile = side(index);
    return profile ? profile->*field : T();
}

template <class T>
void LinkProfileWorkflow::setSideValue(int index, T ProfileSide::*field, T value)
{
    if (ProfileSide* profile = side(index))
        profile->*field = value;
}

template <class T>
T LinkProfileWorkflow::colorValue(int color, T LinkProfileSettingsData::ColorSettings::*field) const
{
    const bool known = color >= 0 && color < LinkProfileSettingsData::ColorCount;
    return known ? m_settings.colors[color].*field : T();
}

template <class T>
void LinkProfileWorkflow::setColorValue(int color, T LinkProfileSettingsData::ColorSettings::*field, T value)
{
    if (color >= 0 && color < LinkProfileSettingsData::ColorCount)
        m_settings.colors[color].*field = value;
}

bool LinkProfileWorkflow::profileParametersPresent(int index) const
{
    return sideValue(index, &ProfileSide::parametersPresent);
}

void LinkProfileWorkflow::setProfileParametersPresent(int index, bool present)
{
    setSideValue(index, &ProfileSide::parametersPresent, present);
}

double LinkProfileWorkflow::saturation(int index) const
{
    return sideValue(index, &ProfileSide::saturation);
}

void LinkProfileWorkflow::setSaturation(int index, double value)
{
    setSideValue(index, &ProfileSide::saturation, value);
}

double LinkProfileWorkflow::contrast(int index) const
{
    return sideValue(index, &ProfileSide::contrast);
}

void LinkProfileWorkflow::setContrast(int index, double value)
{
    setSideValue(index, &ProfileSide::contrast, value);
}

int LinkProfileWorkflow::solidInkMapping(int color) const
{
    return colorValue(color, &LinkProfileSettingsData::ColorSettings::solidInkMapping);
}

void LinkProfileWorkflow::setSolidInkMapping(int color, int value)
{
    setColorValue(color, &LinkProfileSettingsData::ColorSettings::solidInkMapping, value);
}

bool LinkProfileWorkflow::preserveColor(int color) const
{
    return colorValue(color, &LinkProfileSettingsData::ColorSettings::preserve);
}

void LinkProfileWorkflow::setPreserveColor(int color, bool value)
{
    setColorValue(color, &LinkProfileSettingsData::ColorSettings::preserve, value);
}

int LinkProfileWorkflow::toneRange(int color) const
{
    return colorValue(color, &LinkProfileSettingsData::ColorSettings::toneRange);
}

void LinkProfileWorkflow::setToneRange(int color, int value)
{
    setColorValue(color, &LinkProfileSettingsData::ColorSettings::toneRange, value);
}

int LinkProfileWorkflow::colorRange(int color) const
{
    return colorValue(color, &LinkProfileSettingsData::ColorSettings::colorRange);
}

void LinkProfileWorkflow::setColorRange(int color, int value)
{
    setColorValue(color, &LinkProfileSettingsData::ColorSettings::colorRange, value);
}

double LinkProfileWorkflow::smoothing(int index) const
{
    if (index == 0)
        return m_settings.sourceSmoothing;
    return index == 1 ? m_settings.destinationSmoothing : 0.0;
}

void LinkProfileWorkflow::setSmoothing(int index, double value)
{
    if (index == 0)
        m_settings.sourceSmoothing = value;
    else if (index == 1)
        m_settings.destinationSmoothing = value;
}

void LinkProfileWorkflow::setProfileVersion(const QString& text)
{
    int version = -1;
    int variant = -1;
    if (text.contains(QLatin1Char('2'))) {
        version = 0;
    } else if (text.contains(QLatin1Char('4'))) {
        version = 1;
        variant = text.contains(QLatin1String("MAX")) ? 2 : -1;
    } else if (text.contains(QLatin1Char('5'))) {
        version = 1;
        variant = 2;
    }
    m_settings.profileVersion = version;
    m_settings.profileVersionVariant = variant;
}

int LinkProfileWorkflow::linkGridPoints() const
{
    const int size = m_settings.linkTableSize;
    if (size < 0 || size > 4)
        return 0;
    for (const GridRow& row : GridPointTable)
        if (row.colorSpace == m_settings.destinationColorSpace)
            return row.points[size];
    return 0;
}

int LinkProfileWorkflow::maximumTotalInk() const
{
    return std::max(inkLimitOfSpace(m_settings.sourceColorSpace), inkLimitOfSpace(m_settings.destinationColorSpace));
}
