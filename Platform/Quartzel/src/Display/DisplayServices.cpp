/*
 * Answers requests about displays by joining X, colord and the records on disk. The gamma and EDID
 * calls run through withOutput, which finds the output and hands it to a lambda; the profile calls
 * run through locateTarget, which also works on Wayland. Both stop with a status when the display
 * is not found. Installing goes from file check to display, folder copy, colord, root property and
 * record; the current profile is sought in the record, then colord, then by the bytes of the root
 * property.
 */
#include "DisplayServices.h"

#include "ColordClient.h"
#include "CrtcGamma.h"
#include "DisplayOrder.h"
#include "DisplayProfileRecords.h"
#include "EdidInfo.h"
#include "IccFolderSearch.h"
#include "IccProfileHeader.h"
#include "IccRootProperty.h"
#include "SessionKind.h"
#include "UserIccFolder.h"
#include "VideoLut.h"
#include "XConnection.h"
#include "XOutputScanner.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>

namespace QuartzelDisplay {

namespace {

// The display a call is about: its X output (X11 sessions), the name colord
// knows it by and the key of its record.
struct Target
{
    // Stays false on Wayland, where `output` keeps its default values; code that touches the root
    // property tests it first.
    bool hasX = false;
    XOutput output;
    QString outputName;
    QString recordKey;
};

// Callers hold an XErrorTrap on the connection.
DisplayStatus locateOutput(const XConnection& x, int displayIndex, XOutput& output)
{
    const QVector<IndexedOutput> arranged =
        DisplayOrder::arrange(XOutputScanner::scan(x), SessionKind::applicationScreens());
    if (arranged.isEmpty())
        return DisplayStatus::NoDisplay;
    for (const IndexedOutput& candidate : arranged) {
        if (candidate.index == displayIndex) {
            output = candidate.output;
            return DisplayStatus::Ok;
        }
    }
    return DisplayStatus::NoSuchDisplay;
}

// Runs `work` on the display's output with an error trap held; X11 only.
template <typename Work>
DisplayStatus withOutput(int displayIndex, Work work)
{
    if (SessionKind::isWayland())
        return DisplayStatus::UnsupportedSession;
    XConnection x;
    if (!x.isUsable())
        return DisplayStatus::NoDisplay;
    // Declared after the connection, so it is destroyed before it; the lambda receives it to check
    // for the errors of its own requests.
    XErrorTrap trap(x.display());
    XOutput output;
    const DisplayStatus located = locateOutput(x, displayIndex, output);
    return located == DisplayStatus::Ok ? work(x.display(), output, trap) : located;
}

// On X11 through the output; on Wayland through the application's screen name.
DisplayStatus locateTarget(const XConnection& x, int displayIndex, Target& target)
{
    if (SessionKind::isWayland()) {
        target.outputName = SessionKind::screenName(displayIndex);
        // The name is used even when the same monitor has an EDID-based key under X11, so such a
        // monitor has a separate record in each kind of session.
        target.recordKey = QStringLiteral("output-") + target.outputName;
        return target.outputName.isEmpty() ? DisplayStatus::NoSuchDisplay : DisplayStatus::Ok;
    }
    if (!x.isUsable())
        return DisplayStatus::NoDisplay;
    XErrorTrap trap(x.display());
    const DisplayStatus status = locateOutput(x, displayIndex, target.output);
    // When the output was not found, the name and key below come from a default XOutput, so
    // callers look at the status before using the target.
    target.hasX = status == DisplayStatus::Ok;
    target.outputName = target.output.name;
    target.recordKey = DisplayProfileRecords::displayKey(target.output);
    return status;
}

// colord lives on the system bus; without an application object QtDBus cannot run.
ColordClient colord()
{
    // A connection name that was never opened gives a disconnected connection, so calls on it fail
    // instead of reaching for the bus.
    if (!QCoreApplication::instance())
        return ColordClient(QDBusConnection(QStringLiteral("quartzel-no-bus")));
    return ColordClient(QDBusConnection::systemBus());
}

// `ok` must point to a bool; it tells an unreadable file from an empty one, as both give an empty
// array.
QByteArray readFile(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

QByteArray rootPropertyProfile(const XConnection& x, const Target& target)
{
    if (!target.hasX)
        return QByteArray();
    XErrorTrap trap(x.display());
    const QByteArray profile = IccRootProperty::read(x.display(), target.output.screenNumber, target.output.monitorNumber);
    // X reports errors asynchronously, so the result can be judged only after the sync; an error
    // then counts as no property.
    return trap.syncAndCheck() ? QByteArray() : profile;
}

bool writeRootProperty(const XConnection& x, const Target& target, const QByteArray& profile)
{
    XErrorTrap trap(x.display());
    IccRootProperty::write(x.display(), target.output.screenNumber, target.output.monitorNumber, profile);
    return !trap.syncAndCheck();
}

// A record is stale when the X server holds another profile for the display,
// or none (it was removed, or the server started anew). Without X (Wayland)
// there is nothing to compare with.
bool recordIsCurrent(const QString& recordedPath, const Target& target, const QByteArray& serverProfile)
{
    bool readable = false;
    const QByteArray recorded = readFile(recordedPath, &readable);
    // A recorded file that has since been deleted voids the record even on Wayland, and the caller
    // moves on to colord.
    if (!readable)
        return false;
    if (!target.hasX)
        return true;
    // Identities are compared instead of paths, as the server holds only bytes: a recorded file
    // overwritten with another profile no longer matches.
    return !serverProfile.isEmpty()
        && IccProfileHeader::read(recorded).identity() == IccProfileHeader::read(serverProfile).identity();
}

}

DisplayListing DisplayServices::listDisplays()
{
    DisplayListing listing;
    XConnection x;
    if (!x.isUsable())
        return listing;
    QVector<XOutput> outputs;
    {
        XErrorTrap trap(x.display());
        outputs = XOutputScanner::scan(x);
    }
    const QVector<ScreenKey> screens = SessionKind::applicationScreens();
    for (const IndexedOutput& entry : DisplayOrder::arrange(outputs, screens)) {
        // A rate is taken over only when the screen at this index bears the output's name;
        // otherwise, as when there are no application screens, it is 0.0.
        const bool sameScreen = entry.index < screens.size() && screens[entry.index].name == entry.output.name;
        const double rate = sameScreen ? screens[entry.index].refreshRate : 0.0;
        listing.displays.append(DisplayDescription::describe(entry.index, entry.output, rate));
    }
    if (listing.displays.isEmpty())
        listing.status = DisplayStatus::NoDisplay;
    else
        listing.status = DisplayOrder::isCloneMode(outputs) ? DisplayStatus::CloneMode : DisplayStatus::Ok;
    return listing;
}

DisplayStatus DisplayServices::setVideoLut(int displayIndex, const QVector<quint16>& lut)
{
    if (lut.size() < VideoLut::EntryCount)
        return DisplayStatus::LutTooShort;
    return withOutput(displayIndex, [&](::Display* display, const XOutput& output, XErrorTrap& trap) {
        const int size = CrtcGamma::size(display, output.crtcId);
        if (size < 2)
            return DisplayStatus::NoVideoLut;
        // The request may go out without complaint and still be refused by the server; the sync
        // brings that error back while the lambda can report it.
        if (!CrtcGamma::write(display, output.crtcId, VideoLut::toRamp(lut, size)) || trap.syncAndCheck())
            return DisplayStatus::LutWriteFailed;
        return DisplayStatus::Ok;
    });
}

DisplayStatus DisplayServices::readVideoLut(int displayIndex, QVector<quint16>& lut)
{
    return withOutput(displayIndex, [&](::Display* display, const XOutput& output, XErrorTrap& trap) {
        if (CrtcGamma::size(display, output.crtcId) < 2)
            return DisplayStatus::NoVideoLut;
        GammaRamp ramp;
        if (!CrtcGamma::read(display, output.crtcId, ramp) || ramp.size() < 2 || trap.syncAndCheck())
            return DisplayStatus::LutReadFailed;
        // `lut` is assigned only here, so it keeps its old contents on failure.
        lut = VideoLut::fromRamp(ramp);
        return DisplayStatus::Ok;
    });
}

DisplayStatus DisplayServices::installProfile(int displayIndex, const QString& profilePath, QString* installedPath)
{
    bool readable = false;
    // The bytes are read once and serve for the check, the copy and the root property, so all
    // three see the same profile.
    const QByteArray profile = readFile(profilePath, &readable);
    if (!readable)
        return DisplayStatus::FileUnreadable;
    const IccProfileHeader header = IccProfileHeader::read(profile);
    if (!header.isDisplayProfile())
        return DisplayStatus::NotADisplayProfile;

    XConnection x;
    Target target;
    // Located before the copy, so an unknown index leaves the ICC folder untouched.
    const DisplayStatus located = locateTarget(x, displayIndex, target);
    if (located != DisplayStatus::Ok)
        return located;

    const QString installed = UserIccFolder::install(profilePath, profile);
    if (installed.isEmpty())
        return DisplayStatus::InstallFailed;
    // On X11 the outcome is not a condition for success: the root property carries the profile
    // even when colord does not answer.
    const ColordClient::Outcome daemon = colord().makeDefaultProfile(target.outputName, installed, header.identity());
    if (target.hasX && !writeRootProperty(x, target, profile))
        return DisplayStatus::InstallFailed;
    // On Wayland colord is the only way to the compositor.
    if (!target.hasX && daemon != ColordClient::Outcome::Done)
        return DisplayStatus::UnsupportedSession;
    // The profile is in force even when the record cannot be written; the
    // root property then still names it.
    DisplayProfileRecords::setInstalledPath(target.recordKey, installed);
    if (installedPath)
        *installedPath = installed;
    return DisplayStatus::Ok;
}

DisplayStatus DisplayServices::removeProfile(int displayIndex)
{
    XConnection x;
    Target target;
    const DisplayStatus located = locateTarget(x, displayIndex, target);
    if (located != DisplayStatus::Ok)
        return located;
    const ColordClient::Outcome daemon = colord().removeDefaultProfile(target.outputName);
    if (target.hasX) {
        XErrorTrap trap(x.display());
        IccRootProperty::remove(x.display(), target.output.screenNumber, target.output.monitorNumber);
        if (trap.syncAndCheck())
            return DisplayStatus::InstallFailed;
    } else if (daemon != ColordClient::Outcome::Done) {
        return DisplayStatus::UnsupportedSession;
    }
    // An empty path stands for no record: currentProfilePath skips it, though the key stays in the
    // file.
    DisplayProfileRecords::setInstalledPath(target.recordKey, QString());
    return DisplayStatus::Ok;
}

DisplayStatus DisplayServices::currentProfilePath(int displayIndex, QString& path)
{
    XConnection x;
    Target target;
    const DisplayStatus located = locateTarget(x, displayIndex, target);
    if (located != DisplayStatus::Ok)
        return located;
    // Read once for two uses: to test the record and, if neither record nor colord gives a path,
    // to search the folders.
    const QByteArray serverProfile = rootPropertyProfile(x, target);

    const QString recorded = DisplayProfileRecords::installedPath(target.recordKey);
    if (!recorded.isEmpty() && recordIsCurrent(recorded, target, serverProfile)) {
        path = recorded;
        return DisplayStatus::Ok;
    }
    const QString daemonPath = colord().defaultProfilePath(target.outputName);
    if (!daemonPath.isEmpty() && QFileInfo(daemonPath).isFile()) {
        path = daemonPath;
        return DisplayStatus::Ok;
    }
    // On Wayland the bytes are empty, so the header is not well-formed and the search is skipped.
    const IccProfileHeader header = IccProfileHeader::read(serverProfile);
    if (header.isWellFormed()) {
        path = IccFolderSearch::findProfile(header.identity(), serverProfile.size());
        if (!path.isEmpty())
            return DisplayStatus::ProfileFoundByContent;
    }
    return DisplayStatus::NoProfile;
}

DisplayStatus DisplayServices::makeAndModel(int displayIndex, MakeAndModel& info)
{
    return withOutput(displayIndex, [&](::Display*, const XOutput& output, XErrorTrap&) {
        const EdidInfo edid = EdidInfo::parse(output.edid);
        // Reset first, so a display without a valid EDID yields zeros and still Ok.
        info = MakeAndModel();
        if (edid.isValid()) {
            info.manufacturer = edid.manufacturerCode();
            info.model = edid.productCode();
            info.serialNumber = edid.serialNumber();
            // Week 12 of 2021 gives 2021 << 8 | 12 = 0x7E50C.
            info.manufactureDate = quint32(edid.manufactureYear()) << 8 | quint32(edid.manufactureWeek());
        }
        return DisplayStatus::Ok;
    });
}

}
