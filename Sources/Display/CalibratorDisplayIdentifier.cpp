#include "Customization.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplaySelector.h"

// Here rather than in Customization.cpp: the edition library sits below the
// display records and cannot reach the options record.
QString Customization::calibratorDisplayIdentifier() const
{
    const DisplayInfo* display = DisplaySelector::getInstance()->currentDisplay();
    return DisplayProfileOptionsInfo::getInstance()->displayManufacturerId() + (display ? display->name : QString());
}
