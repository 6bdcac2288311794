/*
 * Passes profile builds, optimisations and cancellations on to QuartzelSDKWrapper, and display
 * objects to two registered functions. Builds, optimisations and display operations end in
 * finish(), which records the reason of a failure for lastErrorText(). That record is kept per
 * thread, so the text must be asked for on the thread that ran the build, and before its next one.
 * The display functions have to be registered before display objects can be built or saved.
 */
#include "FacadeProfileBuildEngine.h"

#include "DisplayProfileWrapper.h"
#include "Logger.h"
#include "QuartzelSDKWrapper.h"

namespace {

// The failure of the last build on this thread.
thread_local QString t_lastError;

// The function-local static is created on first use, so registration works however early it runs.
// An empty function means that nothing is registered.
FacadeProfileBuildEngine::BuildDisplayObject& displayObjectBuild()
{
    static FacadeProfileBuildEngine::BuildDisplayObject build;
    return build;
}

FacadeProfileBuildEngine::SaveDisplayObject& displayObjectSave()
{
    static FacadeProfileBuildEngine::SaveDisplayObject save;
    return save;
}

// Clears the record, then on failure picks the user text first, the status name second, and
// nothing when the status is 0. A failure with status 0 and no user text therefore leaves an empty
// error text.
bool finish(bool result, int status, const QString& userText = QString())
{
    t_lastError.clear();
    if (!result)
        t_lastError = !userText.isEmpty() ? userText : status != 0 ? QuartzelSDKWrapper::statusName(status) : QString();
    return result;
}

// Sets the caller's status as well as the recorded error, so both tell of the bad parameter.
bool refuseMissingInput(int& status)
{
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Bad Parameters."));
    status = KZR_BAD_PARAMETER;
    return finish(false, status);
}

// These operations have no engine status; with 0 the reason appears in the log, and
// lastErrorText() stays empty.
bool refuseDisplayObject()
{
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Display profile objects are not built by the colour engine facade."));
    return finish(false, 0);
}

}

FacadeProfileBuildEngine* FacadeProfileBuildEngine::instance()
{
    static FacadeProfileBuildEngine engine;
    return &engine;
}

bool FacadeProfileBuildEngine::createPrinterProfile(const QString& outputPath, ProfileSettingsInfo* settings,
                                                    LightingInfo* lighting, TestChartInfo* chart,
                                                    QList<Quvx::Patch> patches, int& status)
{
    // The pointers are dereferenced in the call below, so a null one has to be refused first.
    if (!settings || !lighting || !chart)
        return refuseMissingInput(status);
    const bool built = QuartzelSDKWrapper::instance()->createPrinterProfile(outputPath, *settings, *lighting, *chart,
                                                                            patches, status);
    return finish(built, status);
}

bool FacadeProfileBuildEngine::optimizePrinterProfile(const QString& outputPath, const QString& profileToOptimize,
                                                      ProfileSettingsInfo* settings, TestChartInfo* chart,
                                                      QList<Quvx::Patch> patches, const QString& text, int condition,
                                                      eWorkflowType type, int& status)
{
    if (!settings || !chart)
        return refuseMissingInput(status);
    // A copy, because the parameter is const. finish() looks at it after the call, so a starting
    // text that is not empty takes precedence over the status name if the optimisation fails.
    QString userText = text;
    const bool optimized = QuartzelSDKWrapper::instance()->optimizePrinterProfile(
        outputPath, profileToOptimize, *settings, *chart, patches, userText, condition, static_cast<int>(type), status);
    return finish(optimized, status, userText);
}

bool FacadeProfileBuildEngine::createOBCPrinterProfile(const QString& outputPath, TestChartInfo* chart,
                                                       ProfileSettingsInfo* settings, LightingInfo* lighting,
                                                       OBCInfo* obc, int& status)
{
    if (!settings || !lighting || !chart || !obc)
        return refuseMissingInput(status);
    const bool built = QuartzelSDKWrapper::instance()->createOBCPrinterProfile(outputPath, *chart, *settings,
                                                                               *lighting, *obc, status);
    return finish(built, status);
}

// Replaces both functions together; an empty one brings back the refusal for its operation.
// Register before builds start on other threads, as no lock guards the pair.
void FacadeProfileBuildEngine::setDisplayObjectOperations(BuildDisplayObject build, SaveDisplayObject save)
{
    displayObjectBuild() = std::move(build);
    displayObjectSave() = std::move(save);
}

bool FacadeProfileBuildEngine::buildDisplayProfileObject(QuvDisplayProfileObjectRef object)
{
    if (!displayObjectBuild())
        return refuseDisplayObject();
    // The function reports just true or false, so a failure here leaves no text for
    // lastErrorText().
    return finish(displayObjectBuild()(object), 0);
}

bool FacadeProfileBuildEngine::saveDisplayProfileObject(QuvDisplayProfileObjectRef object, const QString& profileName,
                                                        const QString& outputPath)
{
    if (!displayObjectSave())
        return refuseDisplayObject();
    return finish(displayObjectSave()(object, profileName, outputPath), 0);
}

void FacadeProfileBuildEngine::cancelProfileBuild()
{
    QuartzelSDKWrapper::instance()->cancelProfileBuild();
}

void FacadeProfileBuildEngine::cancelProfileOptimization()
{
    QuartzelSDKWrapper::instance()->cancelProfileOptimization();
}

QString FacadeProfileBuildEngine::lastErrorText()
{
    return t_lastError;
}

QString FacadeProfileBuildEngine::profileDescription(const QString& path)
{
    return QuartzelSDKWrapper::instance()->profileDescription(path);
}

// The display records build and save display profile objects for the thread.
void DisplayProfileWrapper::registerWithProfileEngine()
{
    // The lambda swaps the last two arguments: the engine passes name then path, while saveProfile
    // takes path then name. Both are strings, so the compiler would not notice a mix-up.
    FacadeProfileBuildEngine::setDisplayObjectOperations(
        &DisplayProfileWrapper::buildProfile, [](QuvDisplayProfileObjectRef object, const QString& name,
                                                 const QString& path) { return saveProfile(object, path, name); });
}
