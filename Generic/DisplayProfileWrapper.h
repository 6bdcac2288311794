#pragma once

#include "ColorValueTypes.h"
#include "Patch.h"

#include <Quartzel.h>

#include <QList>
#include <QString>
#include <QVector>

class DisplayMeasurementInfo;
class DisplayProfileOptionsInfo;

namespace Quvx {
class MeasuredColorValue;
}

// Drives the colour engine's display-profile object: the targets to measure,
// the measurements and the flare, building and saving the ICC file. Every
// failure is logged as an error in the display log; nothing throws.
class DisplayProfileWrapper
{
public:
    static QuvDisplayProfileObjectRef createProfileObject(QuvProfileDisplayParamsRef params);
    static bool modifyParameters(QuvDisplayProfileObjectRef object, QuvProfileDisplayParamsRef params);
    static void releaseProfileObject(QuvDisplayProfileObjectRef object);
    // Appends the targets of the patch set (or of the optimisation set) to out.
    static bool previewTargets(QuvDisplayProfileObjectRef object, bool optimisationSet, QList<Quvx::Patch>& out);
    // The display targets that reproduce patches with L*a*b* or spectral
    // targets; empty on failure.
    static QList<Quvx::Patch> optimizedTargets(QuvDisplayProfileObjectRef object, const QList<Quvx::Patch>& patches);
    // The set's RGB targets with their emissive measurements (the int is unused).
    static bool setPatches(QuvDisplayProfileObjectRef object, int set, QList<Quvx::Patch>& patches);
    static bool addFlareMeasurements(QuvDisplayProfileObjectRef object, int set,
                                     const QVector<Quvx::MeasuredColorValue*>& flare, double lux);
    static bool buildProfile(QuvDisplayProfileObjectRef object);
    static bool saveProfile(QuvDisplayProfileObjectRef object, const QString& outputPath, const QString& profileName);
    static bool targetLuminance(QuvDisplayProfileObjectRef object, double* result, double value);
    // Gives a fresh engine object of the record every complete measurement
    // set of the store, in type order, then the flare measurements. True when
    // the last complete set was taken (or there was none).
    static bool setProfileObjectMeasurements(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* store,
                                             int workflowType);

    // Makes the profile thread's engine build and save display objects here.
    static void registerWithProfileEngine();
};
