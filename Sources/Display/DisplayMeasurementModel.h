#pragma once

#include "Patch.h"
#include "WorkflowTypes.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

#include <optional>

class DisplayMeasurementInfo;
class DisplayProfileOptionsInfo;
struct _QuvColor;

// The model of the measurement step of the display and projector workflows.
// It works on the shared options record and measurement store: it decides
// whether the automatic display control and the manual pre-calibration are
// offered, prepares the display before a measuring run and puts it back
// afterwards, and saves and loads whole measurement sets (".dmxf", ".pmxf").
class DisplayMeasurementModel : public QObject
{
    Q_OBJECT
public:
    // Neither the record nor the store is owned.
    DisplayMeasurementModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements,
                            QObject* parent = nullptr);
    ~DisplayMeasurementModel() override;

    int displayIndex() const;

    // Recompute and store one choice as onPageShown does, without signals.
    bool updatePerformDDC();
    bool updatePerformPrecal();
    bool isDisplayBlocked() const;
    void setPerformDDC(bool perform);
    void setPerformPrecal(bool perform);

    // Before the full-screen measuring: remembers the display's profile,
    // loads the linear profile and empties the store.
    void onStartMeasure(bool ambientSupported);
    // After it: puts the display back on its previous profile and keeps the
    // measurements on success, else empties the store.
    void onMeasurementsDone(bool success);
    // After a run given up (Cancel, or Previous before its patches): the
    // display back as onMeasurementsDone puts it, and the store back as the
    // run found it, readings included.
    void onMeasurementsCancelled();

    bool saveMeasurements(const QString& path);
    bool loadMeasurements(const QString& path);
    bool loadMeasurementsFromProfile(const QString& profilePath);

    // The profiling and the optimisation sets are both complete.
    bool hasCompleteMeasurements() const;
    // Copies of sets 0 to 3, in that order.
    QList<Quvx::Patch> measuredPatches() const;
    // Whether any patch of the sets holds a reading (a run given up leaves
    // the patches with their targets only).
    bool hasReadings() const;
    // The options that the instrument cannot serve without an ambient mode;
    // false, text untouched, when none is set.
    bool ambientWarningText(QString& text) const;

    bool isFastModeOn() const;
    void setFastModeOn(bool on);

    // The profiling patches' targets (as given, device RGB) and their
    // emissive measurements in XYZ, as engine colours owned by the store's
    // patches.
    bool primaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measurements);

signals:
    void sgUpdateView();
    void sgDDC(bool performDDC, bool enableDDC);
    void sgPreCal(bool performPrecal, bool enablePrecal);
    void sgDisplayMeasurementsUpdated(QString titleString);
    void sgUpdateIndependentTitleString(QString title);
    void sgAnimateUpdate(eWorkflowStep step);
    // A measurement run started (true) or ended, whatever its outcome (false).
    void sgMeasurementRunning(bool running);

public slots:
    virtual void onPageShown();

private:
    bool enableDDC() const;
    bool enablePrecal() const;
    bool nativeWhiteAndLuminance() const;
    bool appleNativeLuminance() const;
    void animateSettingSteps();
    void measurementsLoaded(const QString& path);
    // The display back on the profile and video tables it had before the run.
    void restoreDisplay(const QString& flag);

    DisplayProfileOptionsInfo* m_options;
    DisplayMeasurementInfo* m_measurements;
    // The store's patch lists as a run found them, without their readings,
    // put back when it fails: the run replaces them with the targets it measures.
    QMap<int, Quvx::PatchList_t> m_listsBeforeRun;
    // The whole store as the run found it (readings and flare measurements
    // too), put back when the run is cancelled.
    struct StoreBeforeRun
    {
        QMap<int, Quvx::PatchList_t> sets;
        QVector<Quvx::MeasuredColorValue*> flare;
    };
    std::optional<StoreBeforeRun> m_storeBeforeRun;
};
