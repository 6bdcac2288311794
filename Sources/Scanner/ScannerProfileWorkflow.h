#pragma once

#include "Patch.h"
#include "ScannerIccProfileModel.h"
#include "ScannerReferenceModel.h"
#include "WorkFlow.h"

#include <QList>
#include <QString>
#include <QTransform>

#include <functional>

class TargetImage;
struct _QuvInputProfile;

// The workflow of scanner profiling (types 16 and 17): the scanned target, its
// patches and reference data; it pairs reference values with the scanned
// patches, builds the scanner profile through the colour engine on the
// profile thread and judges the scan's quality from the build's statistics.
class ScannerProfileWorkflow : public WorkFlow
{
    Q_OBJECT
public:
    explicit ScannerProfileWorkflow(eWorkflowType type);
    ~ScannerProfileWorkflow() override;

    // What every new scanner workflow does to the pages that outlive it; the
    // pages set these when they are made.
    struct PageHooks {
        std::function<void()> resetLoadTargetPage;
        std::function<void()> resetReferenceZoom;
        std::function<void(ScannerIccProfileModel*)> setIccModel;
        // The workflow's model is going away; the page takes back its own.
        std::function<void(ScannerIccProfileModel*)> releaseIccModel;
    };
    static PageHooks& pageHooks();
    // Makes the edition create this class for workflow types 16 and 17.
    static void registerWorkflowType();

    void onCreated() override;
    IccProfileModel* iccProfileModel() override { return &m_iccModel; }
    bool buildProfile(const QString& outputPath, int& status) override { return createProfile(outputPath, status); }

    // Owned; the one it replaces is deleted.
    TargetImage* targetImage() const { return m_targetImage; }
    void setTargetImage(TargetImage* image);
    QList<Quvx::Patch>& patches() { return m_patches; }
    ScannerReferenceModel& referenceModel() { return m_referenceModel; }
    ScannerIccProfileModel& iccModel() { return m_iccModel; }

    void loadStoredReference(int kind);
    bool pairReferenceValues(const QList<Quvx::Patch>& reference);
    bool hasReferenceValues();
    bool canBuildProfile();
    void clearTargets();
    bool createProfile(const QString& outputPath, int& status);
    bool averageDeltaEAll(double& value);
    bool averageDeltaECMC(double& value);
    bool averageDeltaEInGamut(double& value);
    bool averageDeltaECMCInGamut(double& value);
    bool percentInGamut(double& value);
    // True with a message when a statistic shows a faulty scan.
    bool checkScanQuality(QString& message);

    QString profileFileName;
    int versionIndex = 1;
    int embeddedVersionChoice = -1;
    QTransform viewTransform;
    double highlightClipPercent = -1.0;
    double shadowClipPercent = -1.0;
    double neutralRampBumps = -1.0;
    double initialDeltaE = -1.0;
    double maximumInitialDeltaE = -1.0;
    double averageGamma = -1.0;
    bool overexposed = false;

protected:
    ScannerProfileWorkflow* asScannerProfileWorkflow() override { return this; }

private:
    bool statistic(double (*get)(_QuvInputProfile*, int*), const char* name, double& value);

    TargetImage* m_targetImage = nullptr;
    QList<Quvx::Patch> m_patches;
    ScannerReferenceModel m_referenceModel;
    ScannerIccProfileModel m_iccModel;
    _QuvInputProfile* m_inputProfile = nullptr;
};
