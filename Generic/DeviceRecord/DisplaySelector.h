#pragma once

#include "DisplayInfo.h"

#include <QMap>
#include <QString>

// The application-wide list of attached displays and the one in use. Made on
// first use with an empty list and no display chosen; never freed.
class DisplaySelector
{
public:
    static DisplaySelector* getInstance();

    DisplayInfoList& displays() { return m_displays; }
    // Replaces the list with a copy and hands it to the device profile records.
    void setDisplays(const DisplayInfoList& displays);

    // Stores the correction-set key as the technology of the display at that
    // list position and in its device record; a position outside the list or
    // an empty key is ignored. In the projector workflows the key is kept
    // apart, for those workflows only: the display's own stays as it was.
    void setCalibrationMatrix(int position, const QString& key);
    // The correction-set name of the display at that index (in a projector
    // workflow the one chosen there, if any); empty outside the list.
    QString calibrationMatrix(int index) const;
    // The same for the display in use; empty when none is chosen.
    QString currentCalibrationMatrix() const;
    // The display in use; null when none is chosen.
    const DisplayInfo* currentDisplay() const;

    // Engine index of the display in use, set directly by the pages; -1 for none.
    int currentIndex = -1;

private:
    DisplaySelector() = default;

    DisplayInfoList m_displays;
    // Display name to the correction-set key chosen in a projector workflow.
    QMap<QString, QString> m_projectorMatrices;
};
