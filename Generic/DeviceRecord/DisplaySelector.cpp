/*
 * Keeps the attached displays and answers which correction set applies to each. A choice made in a
 * projector workflow goes to a map keyed by display name; any other goes to the list entry and its
 * device record. Reading therefore depends on the workflow type at the time of the call.
 */
#include "DisplaySelector.h"

#include "CurrentWorkflowType.h"
#include "DeviceProfileRecordManager.h"

namespace {

// Projector profiling, advanced or basic (workflow types 2 and 4).
bool inProjectorWorkflow()
{
    const int type = CurrentWorkflowType::type();
    return type == 2 || type == 4;
}

}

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
    if (inProjectorWorkflow()) {
        // Keyed by name, not position, so the choice outlives a list replaced by setDisplays();
        // displays with equal names share it.
        m_projectorMatrices.insert(display.name, key);
        return;
    }
    display.technologyType = key;
    DeviceProfileRecordManager::instance()->setDisplayValue(QStringLiteral("CalibrationMatrix"), key, display.name);
}

QString DisplaySelector::calibrationMatrix(int index) const
{
    if (index < 0 || index >= m_displays.size())
        return QString();
    const DisplayInfo& display = m_displays.at(index);
    // Without a projector choice the display's own technology applies.
    if (inProjectorWorkflow() && m_projectorMatrices.contains(display.name))
        return m_projectorMatrices.value(display.name);
    return display.technologyType;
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
