/*
 * Collects the ICC profiles of a folder, and of its subfolders if asked, whose kind shares a bit
 * with a requested mask. Both profilesInFolder() forms lead to collectProfiles(), which asks
 * acceptsProfile() about each file and adds matches to the caller's map without clearing it. One
 * visited set travels through the recursion.
 */
#include "WorkspaceUtilities.h"

#include "CurrentWorkflowType.h"
#include "QuartzelSDKWrapper.h"

#include <QDir>
#include <QSet>

// The profile listings ask the engine facade for each file's kind, so they
// are built with the facade, not with the services.
namespace WorkspaceProfileListing {

const int deviceLinkMask = 256;
const int obcWorkflowType = 8;

}

// Masks are tried in turn, and a later one may pass where an earlier one failed. With ownOnly,
// kind 260 and masks 4 and 256, a foreign profile fails for 4 but counts as own for 256; workflow
// type 8 still demands an OBC profile.
bool WorkspaceUtilities::acceptsProfile(const QString& path, int kind, const QList<int>& masks, bool ownOnly)
{
    QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
    for (int mask : masks) {
        if ((kind & mask) == 0)
            continue;
        if (!ownOnly)
            return true;
        const bool own = mask == WorkspaceProfileListing::deviceLinkMask || facade->isOwnProfile(path);
        const bool obcFits = CurrentWorkflowType::type() != WorkspaceProfileListing::obcWorkflowType || facade->isOBCProfile(path);
        if (own && obcFits)
            return true;
    }
    return false;
}

int WorkspaceUtilities::profilesInFolder(const QString& folder, const QList<int>& masks,
                                         QMap<QString, QFileInfo>* profiles, bool ownOnly, bool recursive)
{
    QSet<QString> visited;
    return collectProfiles(folder, masks, profiles, ownOnly, recursive, visited);
}

int WorkspaceUtilities::profilesInFolder(const QString& folder, int mask, QMap<QString, QFileInfo>* profiles,
                                         bool ownOnly, bool recursive)
{
    return profilesInFolder(folder, QList<int>{mask}, profiles, ownOnly, recursive);
}

int WorkspaceUtilities::collectProfiles(const QString& folder, const QList<int>& masks,
                                        QMap<QString, QFileInfo>* profiles, bool ownOnly, bool recursive,
                                        QSet<QString>& visited)
{
    // A folder reached twice through links is listed once, so loops end.
    visited.insert(QFileInfo(folder).canonicalFilePath());
    // AllDirs lists folders whatever the name patterns say, so the recursion still sees them.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {QStringLiteral("*.icc"), QStringLiteral("*.icm")},
        QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile())
            continue;
        const QString path = nativeCanonicalPath(entry);
        const int kind = QuartzelSDKWrapper::instance()->getProfileType(path);
        // Keys are lower-case base names: "A.icc" and "a.icm" share "a", and the later insert
        // wins.
        if (acceptsProfile(path, kind, masks, ownOnly))
            profiles->insert(entry.completeBaseName().toLower(), QFileInfo(path));
    }
    for (const QFileInfo& entry : entries) {
        const QString canonical = entry.canonicalFilePath();
        if (recursive && entry.isDir() && !visited.contains(canonical))
            collectProfiles(canonical, masks, profiles, ownOnly, recursive, visited);
    }
    // Counts the whole map, including entries from before the call.
    return profiles->size();
}
