#include "DisplaySelector.h"

#include "DeviceProfileRecordManager.h"

DisplaySelector* DisplaySelector::getInstance()
{
    static DisplaySelector* selector = new DisplaySelector();
    return selector;
}

void DisplaySelector::setDisplays(const DisplayInfoList& displays)
{
    m_displays = displays;
    DeviceProfileRecordManager::instance()->setConnectedDisplays(m_displays);
}

void DisplaySelector::setCalibrationMatrix(int position, const QString& key)
{
    if (position < 0 || position >= m_displays.size() || key.isEmpty())
        return;
    DisplayInfo& display = m_displays[position];
    display.technologyType = key;
    DeviceProfileRecordManager::instance()->setDisplayValue(QStringLiteral("CalibrationMatrix"), key, display.name);
}

QString DisplaySelector::calibrationMatrix(int index) const
{
    if (index < 0 || index >= m_displays.size())
        return QString();
    return m_displays.at(index).technologyType;
}

QString DisplaySelector::currentCalibrationMatrix() const
{
    return calibrationMatrix(currentIndex);
}

const DisplayInfo* DisplaySelector::currentDisplay() const
{
    if (currentIndex < 0 || currentIndex >= m_displays.size())
        return nullptr;
    return &m_displays.at(currentIndex);
}
