#pragma once

#include "Patch.h"

#include <QColor>
#include <QObject>

class DisplayProfileOptionsInfo;
class DisplayQAReferenceInfo;

namespace Quvx {
class MeasuredColorValue;
}

// The instruction page's model: measures black and white on the screen and
// decides whether the instrument sees the screen (white Y - black Y above
// 10 cd/m²); keeps the display's adjustable-controls choice.
class DisplayInstructionPageModel : public QObject
{
    Q_OBJECT
public:
    static constexpr double OnScreenDeltaY = 10.0;

    DisplayInstructionPageModel(DisplayProfileOptionsInfo* options, DisplayQAReferenceInfo* qaReference);

    // Black, then white; the first is current.
    void prepareOnScreenTest();
    QColor currentPatchColor() const;
    // True: measure the next patch. The last one runs the on-screen test.
    bool addMeasurement(const Quvx::MeasuredColorValue& measured);
    void checkDeviceOnScreen();
    int displayIndex() const;

    bool isBrightnessAdjustable() const;
    bool isContrastAdjustable() const;
    bool isRgbAdjustable() const;
    // An Apple display's brightness is always adjustable.
    void setBrightnessAdjustable(bool adjustable);
    void setContrastAdjustable(bool adjustable);
    void setRgbAdjustable(bool adjustable);
    void loadAdjustableControls();
    void saveAdjustableControls();
    // Profiling workflows only: puts the display's profile from before the
    // measurement back.
    void restoreBeforeProfile();
    void setStoreNativeLuminance(bool store) { m_storeNativeLuminance = store; }
    bool storesNativeLuminance() const { return m_storeNativeLuminance; }

    const Quvx::PatchList_t& patches() const { return m_patches; }
    int currentIndex() const { return m_currentIndex; }
    DisplayProfileOptionsInfo* options() const { return m_options; }

signals:
    void sgDeviceOnScreen(bool deviceIsOnScreen);

private:
    DisplayProfileOptionsInfo* m_options;
    DisplayQAReferenceInfo* m_qaReference;
    Quvx::PatchList_t m_patches;
    int m_currentIndex = 0;
    bool m_storeNativeLuminance = true;
};
