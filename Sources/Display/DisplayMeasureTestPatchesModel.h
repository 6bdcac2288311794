#pragma once

#include "Patch.h"

#include <QColor>
#include <QObject>
#include <QString>

class CreateProfileThread;
class DisplayMeasurementInfo;
class DisplayProfileOptionsInfo;
class QuartzelTarget;

namespace Quvx {
class MeasuredColorValue;
class XYZColorValue;
}

// Where the test-patch measuring stands; the page acts on the state that
// each measurement returns.
enum PreCalStatus {
    PreCalStatus_PatchesDone = 0,
    PreCalStatus_MeasurePatches = 1,
    PreCalStatus_MeasureWhite = 2,
    PreCalStatus_MeasureBlack = 3,
    PreCalStatus_SkipToResults = 4,
    PreCalStatus_UniformityPatchesDone = 5,
    PreCalStatus_UniformitySetLuminance = 7,
    PreCalStatus_ResultsDone = 8,
    PreCalStatus_NoColorData = 9,
    PreCalStatus_SetMeasureError = 10,
    PreCalStatus_SetTargetError = 11
};

// The data side of the test-patch page: asks the engine's display-profile
// object (two lists) which patches to show, stores every measured value in
// its patch, in the measurement store and in the engine object, builds a
// temporary profile on the profile thread after the last list, loads its
// video LUT into the display and takes the white and black references. It
// also runs the uniformity patches of the uniformity correction.
class DisplayMeasureTestPatchesModel : public QObject
{
    Q_OBJECT
public:
    // Phases: the profiling patches, the uniformity patches, after them.
    enum Phase { ProfilingPatches = 0, UniformityPatches = 1, AfterUniformity = 2 };

    DisplayMeasureTestPatchesModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements);
    ~DisplayMeasureTestPatchesModel() override;

    // The RGB target of the patch being measured; black when there is none.
    QColor currentPatchColor() const;
    // Advances the state machine with one measurement; the new state.
    int processMeasurement(const Quvx::MeasuredColorValue& measured);
    // Fetches the next target list; true when it holds patches.
    bool nextList();
    void buildTemporaryProfile();
    // Waits for a running temporary build and ignores it: its end changes nothing.
    void abandonProfileBuild();
    void setPhase(int phase);
    void setState(int state) { m_state = state; }
    int displayIndex() const;
    // Logs whether the last two measured patches are nearly the same.
    bool isDuplicateMeasurement();

    int state() const { return m_state; }
    int phase() const { return m_phase; }
    bool isProfileBuilt() const { return m_profileBuilt; }
    int status() const { return m_status; }
    int totalPatches() const { return m_totalPatches; }
    int currentIndex() const { return m_index; }
    bool isFirstList() const { return m_firstList; }
    const Quvx::PatchList_t& patches() const { return m_patches; }
    QString temporaryProfilePath() const { return m_temporaryProfilePath; }
    bool uniformityCorrection() const { return m_uniformityCorrection; }
    void setUniformityCorrection(bool on) { m_uniformityCorrection = on; }
    DisplayProfileOptionsInfo* options() const { return m_options; }

    // The temporary profile's file name for a profile name.
    static QString temporaryProfileFileName(const QString& profileName);

signals:
    void sgStatusMessage(QString message);
    void sgProfilingDone(int errCode);

public slots:
    virtual bool onPageShown();

private slots:
    void onProfilingThreadFinished(bool profileCreationResult, int xrStatus);

private:
    int processTestPatch(const Quvx::MeasuredColorValue& measured);
    int processReference(const Quvx::MeasuredColorValue& measured, bool white);
    int processUniformityLuminance(const Quvx::MeasuredColorValue& measured);
    void appendSpotAndImageTargets();
    bool setDisplayMeasurements(Quvx::PatchList_t& measured);
    void logPatchMeasurements(const Quvx::PatchList_t& measured) const;
    void logMeasurementTables() const;
    void postProgress();
    void releaseProfileThread();
    void finishProfileBuild();

    DisplayProfileOptionsInfo* m_options;
    DisplayMeasurementInfo* m_measurements;
    CreateProfileThread* m_profileThread = nullptr;
    Quvx::PatchList_t m_patches;
    int m_totalPatches = 0;
    int m_index = 0;
    int m_processed = 0;
    bool m_firstList = true;
    QString m_temporaryProfilePath;
    int m_status = 0;
    bool m_profileBuilt = false;
    int m_state = -1;
    bool m_uniformityCorrection = false;
    int m_phase = ProfilingPatches;
    QuartzelTarget* m_target;
};
