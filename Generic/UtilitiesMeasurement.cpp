/*
 * Supports the steps around a measurement: estimates how long a display run takes, picks the white
 * patch from a list, derives density from a measured spectrum, tells the user the outcome and
 * starts the tray program unless it already runs. White is sought by target coordinates first and
 * by measured lightness only when that finds nothing. The time estimate depends on a query that
 * has to be installed beforehand through setLaterHandheldQuery. The tray check walks /proc, so it
 * relies on a Linux-style process file system.
 */
#include "Utilities.h"

#include "AppLayout.h"
#include "ConfirmationMessage.h"
#include "EditionFacts.h"
#include "DensityColorValue.h"
#include "DeviceSettings.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "Patch.h"
#include "SpectralColorValue.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>

namespace {

// The static is built on first use, so setting or reading the query does not depend on the order
// of static initialisation. Returning a reference lets the setter and the time estimate share one
// object, which is empty and tests false until it is set.
std::function<bool()>& laterHandheldQuery()
{
    static std::function<bool()> query;
    return query;
}

// The position of a name is its code in rgbPrimariesLogName, so a name inserted in the middle
// would shift the codes after it.
const char* const primariesLogNames[] = {"AdobeRGB", "sRGB",   "Rec601", "Rec709",    "DCIP3",  "SMPTEC",
                                         "Native",   "Custom_xy", "Cusyom_uv", "NTSC", "PAL-SECAM"};

// The number of coordinates selects the rule. Four to eight are white when none exceeds 1e-9, so
// (0, 0, 0, 0) passes; three are white when each exceeds 254.9999, so (255, 255, 254) does not
// pass. The margins absorb floating-point rounding. Other counts are never white.
bool isWhiteTarget(const QVector<double>& coordinates)
{
    const int count = coordinates.size();
    if (count >= 4 && count <= 8) {
        for (double value : coordinates) {
            if (value > 1e-9)
                return false;
        }
        return true;
    }
    if (count == 3)
        return coordinates[0] > 254.9999 && coordinates[1] > 254.9999 && coordinates[2] > 254.9999;
    return false;
}

// The first measured spectrum of the patch, in the order the patch holds them.
Quvx::SpectralColorValue* firstMeasuredSpectrum(const Quvx::Patch& patch)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    // Ends when no measurement is left at the index. A measurement without a spectral value is
    // passed over and the search goes on.
    for (unsigned long i = 0; patch.measuredColorByIndex(i, measured); ++i) {
        Quvx::ColorValue* value = nullptr;
        if (measured->color().colorValue(kQuvColorSpace_Spectral, value))
            return static_cast<Quvx::SpectralColorValue*>(value);
    }
    return nullptr;
}

// The exe link gives the real program file but cannot be read for every process, for example one
// of another user; the command line is the fallback. The result is empty when neither can be read.
QString processExecutableName(const QString& processFolder)
{
    const QString executable = QFileInfo(processFolder + QStringLiteral("/exe")).symLinkTarget();
    if (!executable.isEmpty())
        return QFileInfo(executable).fileName();
    QFile commandLine(processFolder + QStringLiteral("/cmdline"));
    if (!commandLine.open(QIODevice::ReadOnly))
        return QString();
    // Zero bytes separate the arguments, so the first piece is the program as it was started:
    // "/opt/x/FooTray" followed by options yields "FooTray".
    const QByteArray first = commandLine.readAll().split('\0').value(0);
    return QString::fromLocal8Bit(first).split(QLatin1Char('/')).last();
}

} // namespace

void Utilities::setLaterHandheldQuery(std::function<bool()> query)
{
    laterHandheldQuery() = std::move(query);
}

// The result is the patch count times a time per patch: 10 patches at 2300 give 23000. An
// unsupported device gives -1, so callers must test for a negative value before using the result.
double Utilities::estimatedDisplayMeasurementTime(int patchCount)
{
    double timePerPatch = 0.0;
    switch (DeviceSettings::instance()->defaultDisplayDeviceType()) {
    case 11:
        timePerPatch = 900;
        break;
    case 0:
        // The first call only tests that a query is installed and the second runs it, because
        // calling an empty std::function throws. Without a query the shorter time applies.
        timePerPatch = laterHandheldQuery() && laterHandheldQuery()() ? 3250 : 2300;
        break;
    default:
        Logger::mainLog()->error(QStringLiteral("Generic/Utilities.cpp:719"),
                                 QStringLiteral("Device is not supported for display estimation time"));
        return -1;
    }
    return double(float(patchCount)) * timePerPatch;
}

// An empty list resets white to a default patch, whereas a list without a match leaves it as the
// caller passed it.
bool Utilities::findWhitePatch(Quvx::Patch& white, QList<Quvx::Patch>& patches)
{
    if (patches.isEmpty()) {
        white = Quvx::Patch();
        return false;
    }
    return findWhiteTarget(white, patches) || findLightestMeasured(white, patches);
}

bool Utilities::findWhiteTarget(Quvx::Patch& white, QList<Quvx::Patch>& patches)
{
    for (const Quvx::Patch& patch : patches) {
        Quvx::ColorValue* target = nullptr;
        // A patch without target ends the search by target.
        if (!patch.targetColor(target))
            return false;
        if (isWhiteTarget(target->coordinates())) {
            white = patch;
            return true;
        }
    }
    return false;
}

bool Utilities::findLightestMeasured(Quvx::Patch& white, QList<Quvx::Patch>& patches)
{
    // Starting at 0 with a strict comparison means that a patch of lightness 0 is never chosen and
    // that the earliest of equally light patches wins.
    double best = 0.0;
    bool found = false;
    for (const Quvx::Patch& patch : patches) {
        const Quvx::SpectralColorValue* spectrum = firstMeasuredSpectrum(patch);
        Quvx::LabColorValue lab;
        // The order of the tests matters: no conversion is tried without a spectrum, and L is read
        // only after a successful one. The fixed illuminant and observer make the lightness values
        // comparable between patches.
        if (spectrum && spectrum->convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg) && lab.L() > best) {
            best = lab.L();
            white = patch;
            found = true;
        }
    }
    return found;
}

// Needs a spectrum measured under the requested condition. Without that measurement or its
// spectral value it returns false and leaves density untouched.
bool Utilities::patchDensity(const Quvx::Patch& patch, eIlluminationMode condition, Quvx::DensityColorValue& density)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!patch.measuredColor(condition, measured))
        return false;
    Quvx::ColorValue* value = nullptr;
    if (!measured->color().colorValue(kQuvColorSpace_Spectral, value))
        return false;
    return static_cast<Quvx::SpectralColorValue*>(value)->convertTo(density);
}

void Utilities::showMeasurementResult(bool success)
{
    const QString prefix = EditionFacts::instance()->resourcePrefix();
    if (success) {
        showMessageWithIcon(tr("Measurement successfully completed.\nClick \"Save\" to keep your measurement\n"
                               "for future use.\nClick \"Next\" to continue to the next step."),
                            prefix + QStringLiteral("glossycheckgreen.png"));
    } else {
        showMessageWithIcon(tr("Measurement completed with errors.\nVerify all parameters and re-measure if necessary"),
                            prefix + QStringLiteral("RedX.png"));
    }
}

void Utilities::showMessageWithIcon(const QString& text, const QString& picturePath)
{
    ConfirmationMessage box(QMessageBox::Information, EditionFacts::instance()->applicationName(), text,
                            tr("Don't show me this message again."), QMessageBox::Ok, nullptr);
    box.setIconPixmap(QPixmap(picturePath));
    box.exec();
}

// Code 3 gives "Rec709", while 11 and negative codes give "Unknown". The count comes from the
// array itself, so it follows when the table grows.
const char* Utilities::rgbPrimariesLogName(int code)
{
    const int count = int(sizeof primariesLogNames / sizeof primariesLogNames[0]);
    return code >= 0 && code < count ? primariesLogNames[code] : "Unknown";
}

void Utilities::launchTrayProgram()
{
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString trayName = base + QStringLiteral("Tray");
    if (countRunningProcesses(trayName) > 0)
        return;
    // A detached process keeps running after this application has quit.
    if (QProcess::startDetached(AppLayout::trayExecutable(base), QStringList()))
        return;
    QMessageBox::warning(QApplication::activeWindow(), trayName,
                         tr("Unable to launch %1. Please reinstall Palimor.").arg(trayName), QMessageBox::Ok);
}

int Utilities::countRunningProcesses(const QString& name)
{
    const QDir processes(QStringLiteral("/proc"));
    int count = 0;
    const QStringList entries = processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isProcess = false;
        // Process folders are named by their number; toInt clears the flag for other entries, such
        // as "self".
        entry.toInt(&isProcess);
        // The name must match exactly, letter case included. A process that ends after the listing
        // yields an empty name and so does not match the tray's.
        if (isProcess && processExecutableName(processes.filePath(entry)) == name)
            ++count;
    }
    return count;
}
