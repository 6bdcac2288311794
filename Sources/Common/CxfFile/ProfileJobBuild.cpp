/*
 * Runs the engine's profile creation for a job's colour pairs and turns the engine status into a
 * plain success or failure for the caller.
 */
#include "ProfileJobBuild.h"

#include "EngineString.h"
#include "LogStream.h"
#include "Logger.h"

namespace {

constexpr KZRStatus CancelledStatus = 53;
// The profile is written from doubtful data: a usable profile all the same.
constexpr KZRStatus QuestionableDataStatus = 79;

}

// Only targets.size() is passed on, so measured must hold at least as many colours. failureText
// needs a %1 for the status. A cancelled build returns true, so callers have to check status as
// well.
bool buildProfileFromJob(LogStream* log, QuvStreamHandle stream, const QVector<_QuvColor*>& targets,
                         const QVector<_QuvColor*>& measured, const QString& path,
                         QuvProfilePrinterParamsRef params, QuvNameValueMapRef metaData,
                         QuvProgressControlRef progress, KZRStatus& status, const QString& failureText)
{
    EngineString enginePath(path);
    status = KZR_SUCCESS;
    QuvDeviceProfileRef profile =
        QuvCxf3CreateProfileAdv(stream, targets.constData(), measured.constData(), enginePath.uniString(),
                                targets.size(), params, metaData, progress, &status);
    bool result = true;
    if (!profile || status != KZR_SUCCESS) {
        if (status == CancelledStatus) {
            log->error(LOG_LOCATION, QStringLiteral("QuvCxf3CreateProfileAdv() canceled by user. %1").arg(status));
        } else {
            log->error(LOG_LOCATION, failureText.arg(status));
            // Status 79 counts as success only if a profile was returned.
            result = profile && status == QuestionableDataStatus;
        }
    }
    if (profile)
        QuvDeviceProfileRelease(profile);
    return result;
}
