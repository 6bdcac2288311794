/*
 * Leaves a display in a usable state when the program quits in the middle of profiling.
 * aboutToQuit checks the workflow, releases the keep-awake measures, picks a profile that exists
 * on disk and hands it to restoreDisplayLutsAndActivateProfile, which can also be called on its
 * own. The list of reference printing conditions is independent of this and keeps no state.
 */
#include "QuitDisplayHandler.h"

#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileUtil.h"
#include "Logger.h"
#include "MarendoUtil.h"
#include "PowerAwareApplication.h"
#include "Utilities.h"
#include "WorkflowModel.h"

#include <QFile>

namespace {

bool isDisplayProfilingWorkflow(int type)
{
    return type >= 1 && type <= 4;
}

}

// The LUT restore and the profile step both run even if the first fails, so failureText can hold
// two messages. An empty path means removing the display's profile instead of installing one.
bool restoreDisplayLutsAndActivateProfile(const QString& profilePath, int displayIndex, bool before,
                                          QString& failureText)
{
    failureText.clear();
    if (!MarendoUtil::getInstance()->restoreSettings(displayIndex, before)) {
        failureText += QStringLiteral("Failed to restore the %1 display LUTs for display: %2")
                           .arg(before ? QStringLiteral("original") : QStringLiteral("new"))
                           .arg(displayIndex);
    }
    if (profilePath.isEmpty()) {
        // The display had no profile of its own before the run.
        QString removeFailure;
        if (!DisplayProfileUtil::removeDisplayProfile(displayIndex, removeFailure))
            failureText += QStringLiteral("Empty profile name. Unable to install and activate");
    } else {
        QString installFailure;
        if (!DisplayProfileUtil::installAndActivateProfile(profilePath, displayIndex, installFailure))
            failureText += installFailure + QStringLiteral("Failed to install and active profile: %1").arg(profilePath);
    }
    return failureText.isEmpty();
}

QuitDisplayHandler::QuitDisplayHandler(DisplayProfileOptionsInfo* options, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
}

void QuitDisplayHandler::aboutToQuit()
{
    if (!m_options || !isDisplayProfilingWorkflow(WorkflowModel::getWorkflowType()))
        return;
    // Sleep is allowed again before the profile is chosen, so it happens even when there is no
    // profile to keep.
    Utilities::getInstance()->stopKeepAwakeTimer();
    if (PowerAwareApplication* application = PowerAwareApplication::instance())
        application->allowDisplaySleep();

    const QString profile = profileToKeep();
    // Passing an empty path on would remove the display's profile, so the display is left as it
    // is.
    if (profile.isEmpty())
        return;
    QString failure;
    const bool installed = restoreDisplayLutsAndActivateProfile(profile, m_options->displayIndex(), false, failure);
    Logger::displayInfo(QStringLiteral("Installing and Loading profile with name [ %1 ] with result [%2]")
                            .arg(profile)
                            .arg(int(installed)));
}

QString QuitDisplayHandler::profileToKeep() const
{
    // The new profile comes first; the previous one is used when the new path is empty or its file
    // does not exist.
    for (const QString& path : {m_options->newProfilePath(), m_options->previousProfilePath()}) {
        if (!path.isEmpty() && QFile::exists(path))
            return path;
    }
    return QString();
}

QMap<int, QString> referencePrintingConditions(int targetIndex)
{
    QMap<int, QString> conditions;
    if (targetIndex < 0 || targetIndex > 3)
        return conditions;
    conditions.insert(0, QStringLiteral("GRACoL 2006 Coated 1"));
    conditions.insert(1, QStringLiteral("SWOP 2006 Coated 3"));
    conditions.insert(2, QStringLiteral("SWOP 2006 Coated 5"));
    // Targets 0 and 2 stop at the three entries above. For 1 and 3 the running key gives FOGRA31L
    // to FOGRA47L the numbers 3 to 19, FOGRA9S 20, FOGRA48L to FOGRA50L 21 to 23, FOGRA51 24 and
    // FOGRA52 25, so inserting an entry shifts the numbers after it.
    if (targetIndex == 1 || targetIndex == 3) {
        int key = 3;
        for (int fogra = 31; fogra <= 47; ++fogra)
            conditions.insert(key++, QStringLiteral("FOGRA%1L").arg(fogra));
        conditions.insert(key++, QStringLiteral("FOGRA9S"));
        for (int fogra = 48; fogra <= 50; ++fogra)
            conditions.insert(key++, QStringLiteral("FOGRA%1L").arg(fogra));
        conditions.insert(key++, QStringLiteral("FOGRA51"));
        conditions.insert(key, QStringLiteral("FOGRA52"));
    }
    return conditions;
}
