/*
 * Gathers helpers for ICC folders and suffixes, file-name checks, profile masks and the version
 * text, together with an interactive copy of a file into an assets folder. The copy first passes
 * checks that refuse without a question, then asks the user, and replaces the destination only
 * after a yes. Folder answers come from colorSyncProfilesFolder(), which the class's folder
 * methods forward to and which the copy also uses to recognise profiles already in place.
 * loadBundleVersion() stands apart and needs the application object to exist first.
 */
#include "WorkspaceUtilities.h"

#include "ApplicationVersion.h"
#include "EditionFacts.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "WholeFile.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSet>
#include <QStandardPaths>

namespace {

const int deviceLinkMask = 256;

QString withSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// The result ends with a slash in both branches, so callers append a subfolder name directly. Qt
// may report no location at all, and a path under the home folder then stands in.
QString userDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return folder.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share/") : withSeparator(folder);
}

bool endsWithAny(const QString& text, std::initializer_list<const char*> endings)
{
    for (const char* ending : endings) {
        if (text.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Whether the file already lies where the program keeps such files.
bool isInProgramFolders(const QString& nativeSource, const QFileInfo& info)
{
    // Profiles are compared with the two ICC folders, other files with the
    // organization/application part of the path. Asking for the user folder also creates it, but
    // that happens only when the system folder did not match.
    if (endsWithAny(info.suffix(), {"icc", "icm"})) {
        return nativeSource.contains(QDir::toNativeSeparators(colorSyncProfilesFolder(false)))
               || nativeSource.contains(QDir::toNativeSeparators(colorSyncProfilesFolder(true)));
    }
    const EditionFacts* edition = EditionFacts::instance();
    const QString productPart = QDir::toNativeSeparators(
        edition->organizationName() + QLatin1Char('/') + edition->applicationName() + QLatin1Char('/'));
    return nativeSource.contains(productPart);
}

bool copyData(QFile& source, WholeFile::Temporary& target)
{
    char chunk[65536];
    // read() gives 0 at the end of the file and a negative number on failure, so only a complete
    // copy returns true. A 70000-byte file takes chunks of 65536 and 4464 bytes, then the 0 that
    // ends the loop.
    for (;;) {
        const qint64 count = source.read(chunk, sizeof chunk);
        if (count <= 0)
            return count == 0;
        if (!target.write(chunk, size_t(count)))
            return false;
    }
}
} // namespace

// Both paths end with a slash. The user folder is created on request, while the system folder is
// only named.
QString colorSyncProfilesFolder(bool userDomain)
{
    if (!userDomain)
        return QStringLiteral("/usr/share/color/icc/");
    const QString folder = userDataFolder() + QStringLiteral("icc/");
    QDir::root().mkpath(folder);
    return folder;
}

// "proof.ICM" stays as it is, "proof" becomes "proof.icc", and "proof.v2" becomes "proof.v2.icc",
// because only the text after the last dot counts as the suffix.
QString withIccSuffix(const QString& fileName)
{
    const QString suffix = QLatin1Char('.') + QFileInfo(fileName).suffix();
    if (suffix.compare(QLatin1String(".icc"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String(".icm"), Qt::CaseInsensitive) == 0)
        return fileName;
    return fileName + QStringLiteral(".icc");
}

// destinationFolder must arrive ending with a separator, because the file name is appended as it
// stands. Once the checks pass it holds the full destination path, and it keeps that value when
// the user says no or the copy fails.
bool WorkspaceUtilities::copyFileToAssets(QString& destinationFolder, const QString& sourcePath)
{
    if (destinationFolder.isEmpty() || sourcePath.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return false;
    const QString nativeSource = QDir::toNativeSeparators(sourcePath);
    const QFileInfo info(nativeSource);
    if (isInProgramFolders(nativeSource, info))
        return false;
    const QString fileName = info.fileName();
    // Only a plain name is appended, so nothing lands outside the folder.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    destinationFolder += fileName;
    // exists() follows a link, so one whose target is gone counts as absent; the isSymLink() test
    // makes the overwrite question appear for it too.
    const bool exists = QFileInfo(destinationFolder).exists() || QFileInfo(destinationFolder).isSymLink();
    const QString question = exists
        ? QObject::tr("Would you like to overwrite the existing file?")
        : QObject::tr("Would you like to copy this file to the %1 Assets?")
              .arg(EditionFacts::instance()->applicationName());
    if (!askQuestion(question))
        return false;
    return replaceWithCopy(nativeSource, destinationFolder);
}

bool WorkspaceUtilities::askQuestion(const QString& text)
{
    OverrideCursor arrow(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Question, EditionFacts::instance()->applicationName(), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    return box.exec() == QMessageBox::Yes;
}

// The copy is written beside the destination and renamed over it, so an
// existing file is replaced whole or not at all, and a link in its place is
// replaced rather than followed.
bool WorkspaceUtilities::replaceWithCopy(const QString& source, const QString& destination)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    WholeFile::Temporary output(QFile::encodeName(destination).toStdString(), WholeFile::Links::Replace);
    return output.isOpen() && copyData(input, output) && output.commit();
}

bool WorkspaceUtilities::isValidFileName(const QString& name, QString* message)
{
    // The text is filled in for valid names too, so callers must go by the return value.
    if (message) {
        *message = QObject::tr("Filename contains one or more of the following illegal characters: %1")
                       .arg(FileUtilities::illegalCharactersText());
    }
    return !FileUtilities::containsIllegalCharacters(name);
}

QString WorkspaceUtilities::iccProfileFolder(bool userDomain)
{
    return colorSyncProfilesFolder(userDomain);
}

QString WorkspaceUtilities::userIccProfileFolder()
{
    return colorSyncProfilesFolder(true);
}

QString WorkspaceUtilities::systemIccProfileFolder()
{
    return colorSyncProfilesFolder(false);
}

QString WorkspaceUtilities::iccProfileSuffix()
{
    return QStringLiteral(".icc");
}

QString WorkspaceUtilities::nativeCanonicalPath(const QFileInfo& info)
{
    // canonicalFilePath() resolves links and gives an empty string for a file that does not exist.
    return QDir::toNativeSeparators(info.canonicalFilePath());
}

int WorkspaceUtilities::profileFilterMask(int workflowType, int colorSpace)
{
    static const int printerMasks[] = {4, 8, 16, 32, 64, 128};
    switch (workflowType) {
    case 5: case 6: case 7: case 8: case 9: case 13: case 14: case 15: case 25: case 26:
        // Colour spaces 0 to 5 pick one bit each, so space 1 gives 8. Outside that range, as for
        // an unlisted workflow type, the mask is 0, which shares no bit with any kind.
        return colorSpace >= 0 && colorSpace < 6 ? printerMasks[colorSpace] : 0;
    case 1: case 2: case 3: case 4: case 10: case 12:
        return 1;
    case 20:
        return deviceLinkMask;
    default:
        return 0;
    }
}

QString WorkspaceUtilities::applicationDirPath()
{
    return QCoreApplication::applicationDirPath();
}

bool WorkspaceUtilities::loadBundleVersion()
{
    if (!QCoreApplication::instance()) {
        Logger::mainLog()->error(QStringLiteral("Sources/Common/WorkspaceUtilities.cpp:851"),
            QStringLiteral("couldn't get main bundle CFBundleGetMainBundle() failed."));
        return false;
    }
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) {
        Logger::mainLog()->error(QStringLiteral("Sources/Common/WorkspaceUtilities.cpp:858"),
            QStringLiteral("couldn't get type short string CFBundleGetValueForInfoDictionaryKey(mainBundle, "
                           "CFSTR(\"CFBundleVersion\")) failed."));
        return false;
    }
    ApplicationVersion::parse(version);
    return true;
}
