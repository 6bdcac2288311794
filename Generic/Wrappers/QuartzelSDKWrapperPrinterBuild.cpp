/*
 * Builds printer profiles, ordinary and OBC, and writes a text log of settings and patches. Both
 * create methods hand runPrinterBuild a callback that saves the profile; runPrinterBuild supplies
 * the progress control, catches what the build throws and has the white point of a finished
 * profile rewritten. The control sits in m_progressControl during a run and stays there when an
 * exception interrupts it, until renewProgressControl clears it at the start of the next one. That
 * helper and rewriteWhitePoint also serve optimizePrinterProfile, which keeps a control of its
 * own.
 */
#include "QuartzelSDKWrapper.h"

#include "BlackCoordinate.h"
#include "CurrentWorkflowType.h"
#include "Cxf3OBCProfileFile.h"
#include "Cxf3ProfileFile.h"
#include "CxfWrapper.h"
#include "Exception.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "PatchVec.h"
#include "ProfileSettingsInfo.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <memory>

namespace {

const int basicPrinterProfiling = 5;

}

// A control a failed run left behind is stopped and released, then a new
// one made; answers the status of its creation.
KZRStatus QuartzelSDKWrapper::renewProgressControl(QuvProgressControlRef& control)
{
    // control refers to the caller's member, so the member itself is cleared and replaced. If
    // stopping fails, the throw comes before the release and the old control stays in place.
    if (control) {
        KZRStatus stopped = KZR_SUCCESS;
        QuvProgressControlStopProcess(control, &stopped);
        if (stopped != KZR_SUCCESS)
            throw Exception(QStringLiteral("%1 -> Failed calling QuvProgressControlStopProcess()").arg(LOG_LOCATION));
        QuvProgressControlObjectRelease(control);
        control = nullptr;
    }
    KZRStatus created = KZR_SUCCESS;
    control = QuvProgressControlObjectCreate(100, &created);
    // Building and optimising share m_lastProgress, so it goes back to 0 with each new control;
    // otherwise a run would begin with the progress of the one before.
    m_lastProgress = 0;
    return created;
}

// The settings' white point replaces the built profile's, except in basic
// printer profiling and when the settings ask for none.
void QuartzelSDKWrapper::rewriteWhitePoint(const QString& path, ProfileSettingsInfo& settings, int workflowType)
{
    // The profile must already be written to path. The two exceptions are independent: in basic
    // printer profiling even a chosen white point is ignored, and with white point type 0 the
    // profile keeps its own in every workflow.
    if (workflowType != basicPrinterProfiling && settings.profileWhitePointType != 0)
        setProfileWhitePoint(path, settings.profileWhitePoint);
}

// measured serves only as a check that there is something to build from: an empty list ends with
// KZR_BAD_PARAMETER before a progress control is made. The job is given chart, settings and
// lighting instead.
bool QuartzelSDKWrapper::createPrinterProfile(const QString& path, ProfileSettingsInfo& settings,
                                              LightingInfo& lighting, TestChartInfo& chart,
                                              const QList<Quvx::Patch>& measured, int& status)
{
    Logger* log = Logger::mainLog();
    log->info(QStringLiteral("START profile creation in createPrinterProfile()"));
    status = KZR_SUCCESS;
    if (measured.isEmpty()) {
        status = KZR_BAD_PARAMETER;
        return false;
    }
    const bool built = runPrinterBuild(path, settings, status, "Unknown Error createPrinterProfile",
                                       [&](QuvProgressControlRef control, KZRStatus& buildStatus) {
                                           // A null job counts as a failed build. The unique_ptr
                                           // deletes the job when the callback returns, which is
                                           // before runPrinterBuild releases the control the job
                                           // was working with.
                                           std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::create(path, 3));
                                           return job && job->saveProfile(chart, settings, lighting, control, buildStatus);
                                       });
    log->info(QStringLiteral("Done with createPrinterProfile()"));
    return built;
}

// Takes the same course as createPrinterProfile with the OBC job, which also receives obc. The
// callback captures the parameters by reference; that holds because runPrinterBuild calls it
// before returning and does not keep it.
bool QuartzelSDKWrapper::createOBCPrinterProfile(const QString& path, TestChartInfo& chart,
                                                 ProfileSettingsInfo& settings, LightingInfo& lighting, OBCInfo& obc,
                                                 int& status)
{
    return runPrinterBuild(path, settings, status, "Unknown Error createOBCPrinterProfile",
                           [&](QuvProgressControlRef control, KZRStatus& buildStatus) {
                               std::unique_ptr<Cxf3OBCProfileFile> job(Cxf3OBCProfileFile::create(path, 3));
                               return job && job->saveProfile(chart, settings, lighting, obc, control, buildStatus);
                           });
}

// A build on a fresh progress control: a control left by a failed build is
// stopped and released first, the profile's white point is rewritten after
// a successful build unless the workflow is basic printer profiling.
bool QuartzelSDKWrapper::runPrinterBuild(const QString& path, ProfileSettingsInfo& settings, int& status,
                                         const char* unknownErrorText,
                                         const std::function<bool(QuvProgressControlRef, KZRStatus&)>& build)
{
    bool built = false;
    try {
        const KZRStatus created = renewProgressControl(m_progressControl);
        if (!m_progressControl || created != KZR_SUCCESS) {
            throw Exception(QStringLiteral("%1 -> Failed to create progress control. Error Code: %2")
                                .arg(LOG_LOCATION)
                                .arg(static_cast<int>(created)));
        }
        KZRStatus buildStatus = KZR_SUCCESS;
        built = build(m_progressControl, buildStatus);
        // Passed on whether or not the build succeeded, so a code set by a build that answered
        // false still reaches the caller.
        status = buildStatus;
        // This is still inside the try block, so an exception while the white point is rewritten
        // turns a finished build into a failed one.
        if (built)
            rewriteWhitePoint(path, settings, CurrentWorkflowType::type());
        // Reached only when nothing was thrown. After an exception the member keeps its control,
        // and the next run stops it before releasing it.
        QuvProgressControlObjectRelease(m_progressControl);
        m_progressControl = nullptr;
    } catch (const Exception& error) {
        Logger::mainLog()->info(error.text());
        built = false;
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QString::fromLatin1(unknownErrorText));
        built = false;
    }
    return built;
}

namespace {

// A colour's coordinates into buffer, which keeps what it held when the
// colour has more coordinates than the buffer takes or the engine fails.
bool readCoordinates(QuvColorRef color, std::vector<double>& buffer)
{
    // The coordinates first go into a vector of their own, so an engine failure cannot leave
    // buffer partly overwritten. With a buffer of 4, a colour of 3 coordinates replaces the first
    // three and leaves the fourth, while a colour of 5 is refused.
    KZRStatus status = KZR_SUCCESS;
    const int count = QuvColorGetNumberOfCoordinates(color, &status);
    if (status != KZR_SUCCESS || count < 0 || count > static_cast<int>(buffer.size()))
        return false;
    // Holds at least one element even for a count of 0, so that the engine gets a real address;
    // nothing is copied then and the answer is still true.
    std::vector<double> read(std::max(count, 1), 0.0);
    QuvColorGetCoordinates(color, read.data(), &status);
    if (status != KZR_SUCCESS)
        return false;
    std::copy(read.begin(), read.begin() + count, buffer.begin());
    return true;
}

// The patch table of the build log; it stops early when a column cannot be collected.
void writePatchTable(FILE* file, QList<Quvx::Patch>& patches)
{
    QVector<_QuvColor*> targets;
    QVector<QuvColorRef> measured;
    Quvx::PatchVec vec(patches);
    if (!vec.quvTargets(targets)) {
        std::fprintf(file, "Error getting targets from patches\n");
        return;
    }
    if (!measuredValuesOfCondition(patches, ILLUMINATION_M2, measured)) {
        std::fprintf(file, "Error getting M2 measurements from patches\n");
        return;
    }
    if (targets.isEmpty() || measured.isEmpty())
        return;
    KZRStatus status = KZR_SUCCESS;
    // The first colour fixes the number of values for the whole table. The lower bound of 0
    // matters because a negative count would turn into an enormous vector size.
    std::vector<double> target(std::max(0, QuvColorGetNumberOfCoordinates(targets[0], &status)), 0.0);
    // Cleared so that a failure of the first query is not carried into the second.
    status = KZR_SUCCESS;
    std::vector<double> m2(std::max(0, QuvColorGetNumberOfCoordinates(measured[0], &status)), 0.0);
    // The shortest of the three lists sets the number of rows, so no index runs past the end of a
    // list that has fewer entries.
    for (int i = 0; i < patches.size() && i < targets.size() && i < measured.size(); ++i) {
        // A failed read does not drop the row. The message is written, and the row follows with
        // what the buffer still holds: the values of an earlier patch, or zeros if none has been
        // read yet.
        if (!readCoordinates(targets[i], target))
            std::fprintf(file, "Error getting coordinates from ink patches\n");
        if (!readCoordinates(measured[i], m2))
            std::fprintf(file, "Error getting coordinates from measured patches\n");
        std::fprintf(file, "[%d] -> ", i);
        for (double value : target)
            std::fprintf(file, "%f\t", value);
        for (double value : m2)
            std::fprintf(file, "%f\t", value);
        std::fprintf(file, "\n");
    }
}

}

// The log has a relative name, so it lands in the working directory, and each call overwrites the
// previous one. If it cannot be opened the method returns quietly, which keeps a missing log from
// disturbing the caller.
void QuartzelSDKWrapper::writeProfileCreationLog(const QString& profileName, const ProfileSettingsInfo& settings,
                                                 int targetCount, QList<Quvx::Patch>& patches)
{
    FILE* file = std::fopen("creating_profile_log.txt", "wt");
    if (!file)
        return;
    // The name is written as Latin-1, so characters outside that set do not come through intact.
    std::fprintf(file, "ProfileName = %s\n", profileName.toLatin1().constData());
    std::fprintf(file, "ColorSpace = %d\n", settings.colorSpace());
    std::fprintf(file, "Number of Target Colors = %d\n", targetCount);
    std::fprintf(file, "Intelligent Black = %d\n", settings.intelligentBlack() ? 1 : 0);
    std::fprintf(file, "Black Type = %d\n", settings.blackType());
    std::fprintf(file, "Black Curve Type = %d\n", settings.blackCurveType());
    std::fprintf(file, "Max Black = %f\n", settings.maxBlack());
    std::fprintf(file, "Black Start = %d\n", settings.blackStart());
    std::fprintf(file, "Black Width = %d\n", settings.blackWidth());
    std::fprintf(file, "Ink Limit = %f\n", settings.inkLimit());
    std::fprintf(file, "Smoothness= %f\n", settings.smoothness());
    std::fprintf(file, "Contrast= %f\n", settings.contrast());
    std::fprintf(file, "Saturation= %f\n", settings.saturation());
    std::fprintf(file, "Neutralize Gray = %f\n", settings.neutralizeGray());
    // K and L are written as two parallel lists: the third K value and the third L value are x and
    // y of the same point.
    const QList<BlackCoordinate> curve = settings.blackCoordinates();
    // The cast is needed because %d reads an int, while the size of a container may have a wider
    // type.
    std::fprintf(file, "num KL values= %d\n", static_cast<int>(curve.size()));
    std::fprintf(file, "K values = ");
    for (const BlackCoordinate& point : curve)
        std::fprintf(file, " %f", point.x());
    std::fprintf(file, "\nL values= ");
    for (const BlackCoordinate& point : curve)
        std::fprintf(file, " %f", point.y());
    std::fprintf(file, "\nWhite Point Type = %d\n", settings.profileWhitePointType);
    std::fprintf(file, "White Point L = %f\n", settings.profileWhitePoint.L());
    std::fprintf(file, "White Point a = %f\n", settings.profileWhitePoint.a());
    std::fprintf(file, "White Point b = %f\n", settings.profileWhitePoint.b());
    std::fprintf(file, "\nGeometry = %d\n", static_cast<int>(settings.geometry()));
    std::fprintf(file, "ICC Version = %d\n", settings.profileVersion());
    std::fprintf(file, "Number of Patches = %d\n", static_cast<int>(patches.size()));
    // Comes last because the table may break off early; the settings are already written by then.
    writePatchTable(file, patches);
    std::fflush(file);
    std::fclose(file);
}
