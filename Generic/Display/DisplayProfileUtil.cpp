/*
 * Installs display profiles through the engine and moves lookup tables between profiles and
 * displays. installAndActivateProfile() is the main path: it checks the file, has the engine
 * activate it, updates the record of scratch copies and then loads the tables if the profile
 * carries this program's creator mark. setLinearLuts() takes the same path with the linear
 * profile. The record of scratch copies is shared by all calls and keyed by display index, so that
 * a copy left in an ICC folder can be deleted once no display in the record uses it.
 */
#include "DisplayProfileUtil.h"

#include "DisplayProfile.h"
#include "Logger.h"
#include "ProfilesDirectory.h"
#include "TextConversions.h"
#include "WholeFile.h"

#include <Quartzel.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QObject>

#include <algorithm>
#include <memory>
#include <new>

namespace {

const QString CreatorAppKey = QStringLiteral("CreatorApp");
const QString ProductName = QStringLiteral("Palimor");

// An engine string of the text, released with the holder.
struct UniString
{
    explicit UniString(const QString& text) : ref(toUniString(text)) {}
    ~UniString()
    {
        if (ref)
            QuvUniStringRelease(ref);
    }
    UniString(const UniString&) = delete;
    UniString& operator=(const UniString&) = delete;

    QuvUniStringRef ref;
};

bool isFullLut(int count, KZRStatus status)
{
    // A successful status is not enough: a table of any other length counts as a failure.
    return status == KZR_SUCCESS && count == DisplayProfileUtil::LutSize;
}

// The copies that installing a scratch profile (the linear profile, or one
// in the program's temporary folder such as the cached "before" profile)
// left in the ICC folders, by display: the engine may install a profile by
// copying it.
QMap<int, QString>& scratchProfileCopies()
{
    static QMap<int, QString> copies;
    return copies;
}

bool isScratchProfile(const QString& path)
{
    const QFileInfo file(path);
    // Comparing QFileInfo objects compares the files they refer to, so two spellings of one path
    // still match.
    if (file == QFileInfo(ProfilesDirectory::getInstance()->linearProfilePath()))
        return true;
    const QString scratchFolder = WholeFile::privateTempFolder();
    // An empty path would make QDir mean the current directory, and files there would pass as
    // scratch profiles. Only files directly in the folder match, not those in its subfolders.
    if (!scratchFolder.isEmpty() && file.absoluteDir() == QDir(scratchFolder))
        return true;
    const QMap<int, QString>& copies = scratchProfileCopies();
    // A recorded copy counts as scratch too, so a profile path read back from a display is still
    // recognised after the engine has copied the file.
    return std::any_of(copies.cbegin(), copies.cend(), [&file](const QString& copy) { return file == QFileInfo(copy); });
}

// A scratch profile's copy stays while a display has it in force.
void noteScratchProfileInstalled(const QString& path, int displayIndex)
{
    const QString inForce = ProfilesDirectory::getInstance()->defaultDisplayProfilePath(displayIndex);
    // A copy is recognised by having the same file name in another place: installing linear.icc
    // from one folder and finding linear.icc in force in another records the second. If the given
    // file itself is in force nothing is recorded, so the original is not deleted later.
    if (!inForce.isEmpty() && QFileInfo(inForce) != QFileInfo(path)
        && QFileInfo(inForce).fileName() == QFileInfo(path).fileName())
        scratchProfileCopies().insert(displayIndex, inForce);
}

void removeScratchProfileCopy(int displayIndex)
{
    QMap<int, QString>& copies = scratchProfileCopies();
    // take() drops this display's entry first, so the check below sees the other displays only. If
    // displays 0 and 1 share a copy, releasing 0 keeps the file and releasing 1 deletes it.
    const QString copy = copies.take(displayIndex);
    if (!copy.isEmpty() && !copies.values().contains(copy))
        QFile::remove(copy);
}

}

bool DisplayProfileUtil::removeDisplayProfile(int displayIndex, QString& errorText)
{
    errorText.clear();
    // Removal uses the same engine call as installation, with a string made from no text in place
    // of the path.
    const UniString none{QString()};
    KZRStatus status = KZR_SUCCESS;
    QuvInstallActivateDisplayProfile(none.ref, displayIndex, &status);
    if (status != KZR_SUCCESS) {
        errorText = QObject::tr("Failed to remove the profile of display index: %1. Error Code: %2")
                        .arg(displayIndex)
                        .arg(status);
        return false;
    }
    // Done only after the engine has succeeded, because until then the display may still be using
    // the copy.
    removeScratchProfileCopy(displayIndex);
    return true;
}

bool DisplayProfileUtil::isMeasuringProfile(const QString& profilePath)
{
    return !profilePath.isEmpty() && isScratchProfile(profilePath);
}

bool DisplayProfileUtil::setLinearLuts(int displayIndex)
{
    QString errorText;
    const bool installed = installAndActivateProfile(ProfilesDirectory::getInstance()->linearProfilePath(), displayIndex,
                                                     errorText);
    if (!installed)
        Logger::displayError(LOG_LOCATION, errorText);
    return installed;
}

bool DisplayProfileUtil::installAndActivateProfile(const QString& profilePath, int displayIndex, QString& errorText)
{
    errorText.clear();
    // No path means there is nothing to install, which counts as success and leaves the display as
    // it is.
    if (profilePath.isEmpty())
        return true;
    if (!QFile::exists(profilePath)) {
        errorText = QObject::tr("Error trying to install profile %1. File does not exist.").arg(profilePath);
        return false;
    }
    const UniString path(profilePath);
    if (!path.ref) {
        errorText = QObject::tr("Failed to create string ref for : %1.").arg(profilePath);
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvInstallActivateDisplayProfile(path.ref, displayIndex, &status);
    if (status != KZR_SUCCESS) {
        errorText = QObject::tr("Failed to install profile: %1 on display index: %2. Error Code: %3")
                        .arg(profilePath)
                        .arg(displayIndex)
                        .arg(status);
        return false;
    }
    // A recorded copy installed by its own path also takes the first branch, so it is not deleted
    // just as it comes into force. An ordinary profile ends the display's use of its scratch copy.
    if (isScratchProfile(profilePath))
        noteScratchProfileInstalled(profilePath, displayIndex);
    else
        removeScratchProfileCopy(displayIndex);
    // The profile is already active at this point, so a false from here means that its tables were
    // not loaded, not that the installation was undone.
    if (!loadLutsFromProfile(profilePath, displayIndex)) {
        errorText = QObject::tr("Failed to set Luts from profile: %1").arg(profilePath);
        return false;
    }
    return true;
}

bool DisplayProfileUtil::loadLutsFromProfile(const QString& profilePath, int displayIndex)
{
    DisplayProfile profile;
    // Profiles that cannot be opened or were made by another program have no tables to load here.
    // That is reported as true, so the installation still counts as successful.
    if (!profile.open(profilePath) || !profile.hasMetaDataValue(CreatorAppKey, ProductName))
        return true;
    QVector<quint16> lut;
    if (!extractLutData(profilePath, lut))
        return false;
    return setLuts(displayIndex, lut);
}

bool DisplayProfileUtil::extractLutData(const QString& profilePath, QVector<quint16>& lut)
{
    if (!QFile::exists(profilePath))
        return false;
    const UniString path(profilePath);
    // The values go into a local buffer first, so the caller's table stays untouched on failure.
    QVector<quint16> values(LutSize);
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvProfileExtractLutData(path.ref, values.data(), &count, &status);
    if (!isFullLut(count, status))
        return false;
    lut = values;
    return true;
}

bool DisplayProfileUtil::extractDisplayLuts(const QString& profilePath, QVector<quint16>& lut)
{
    if (!QFile::exists(profilePath))
        return false;
    const UniString path(profilePath);
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    // The first call passes no buffer and asks only for the count. Going on only when it equals
    // LutSize ensures that the array allocated below has the right length.
    QuvProfileExtractDisplayLutData(path.ref, nullptr, &count, &status);
    if (!isFullLut(count, status))
        return false;
    std::unique_ptr<uint16_t[]> rgbLutArray;
    try {
        rgbLutArray.reset(new uint16_t[LutSize]);
    } catch (const std::bad_alloc& failure) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("DisplayProfileUtil::extractDisplayLuts(): new rgbLutArray failed (%1).")
                                               .arg(QString::fromLocal8Bit(failure.what())));
        return false;
    }
    QuvProfileExtractDisplayLutData(path.ref, rgbLutArray.get(), &count, &status);
    // The second call writes count and status anew, so both are checked again before the values
    // are used.
    if (!isFullLut(count, status))
        return false;
    lut = QVector<quint16>(rgbLutArray.get(), rgbLutArray.get() + LutSize);
    return true;
}

QVector<quint16> DisplayProfileUtil::currentLuts(int displayIndex)
{
    QVector<quint16> lut;
    QVector<quint16> values(LutSize);
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvGetCurrentLUTs(displayIndex, values.data(), &count, &status);
    // Unlike the extract methods, this accepts a shorter table and returns just the values
    // reported, capped at LutSize. An empty result means that reading failed.
    if (count > 0 && status == KZR_SUCCESS)
        lut = values.mid(0, qMin(count, LutSize));
    return lut;
}

bool DisplayProfileUtil::setLuts(int displayIndex, const QVector<quint16>& lut)
{
    // A shorter table is refused before the engine is called, so a partial result of currentLuts()
    // cannot be written back as it is. A longer one is passed on with its full size.
    if (lut.size() < LutSize)
        return false;
    KZRStatus status = KZR_SUCCESS;
    QuvSetLUTs(displayIndex, lut.constData(), lut.size(), &status);
    return status == KZR_SUCCESS;
}
