/*
 * Compares two Settings field by field, which is how the profile object tells whether its last
 * build still fits. A field added to Settings must be added here too, or changing it would leave
 * an outdated build in use. Doubles compare exactly, and the order of metadata entries counts.
 */
#include "DisplayProfileTypes.h"

namespace Quartzel::DisplayProfile {

bool Settings::operator==(const Settings& other) const
{
    return initialPatches == other.initialPatches && gridPoints == other.gridPoints && nativeWhite == other.nativeWhite
        && whiteX == other.whiteX && whiteY == other.whiteY && hitTargetLuminance == other.hitTargetLuminance
        && nativeLuminance == other.nativeLuminance && targetLuminance == other.targetLuminance
        && blackLuminance == other.blackLuminance && contrastRatio == other.contrastRatio && tone == other.tone
        && hardwareCalibrated == other.hardwareCalibrated && ambientAdaptation == other.ambientAdaptation
        && ambientLux == other.ambientLux && profileVersion == other.profileVersion
        && chromaticAdaptation == other.chromaticAdaptation && profileType == other.profileType
        && displayType == other.displayType && metadata == other.metadata
        && writeMakeAndModel == other.writeMakeAndModel && makeAndModel == other.makeAndModel;
}

}
