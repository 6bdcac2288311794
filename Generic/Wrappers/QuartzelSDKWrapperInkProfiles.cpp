/*
 * Creates profiles for CMYK with extra inks and generates correction patches around spot colours.
 * The correction runs in stages: spotLabs() turns device targets into Lab handles, spotClusters()
 * has the engine derive colours from them, and PatchVec makes patches of those. A failing stage
 * throws, and generateSpotColorCorrection() catches, logs and releases the handles of both lists
 * before it returns false.
 */
#include "QuartzelSDKWrapper.h"

#include "EngineString.h"
#include "Exception.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "Patch.h"
#include "PatchVec.h"
#include "PrintingOptionNames.h"
#include "ProfilesDirectory.h"

#include <QVector>

namespace {

// The built-in profile of the extra-ink count that ink patches (paper,
// C, M, Y, K, then the extra inks) describe; empty for other counts.
QString extraInkProfilePath(int inkPatchCount)
{
    const ProfilesDirectory* profiles = ProfilesDirectory::getInstance();
    // Paper and the four CMYK inks take five patches, so the extra inks number the count minus
    // five: 6 gives one and 9 gives four.
    switch (inkPatchCount) {
    case 6:
        return profiles->cmykPlus1ProfilePath();
    case 7:
        return profiles->cmykPlus2ProfilePath();
    case 8:
        return profiles->cmykPlus3ProfilePath();
    case 9:
        return profiles->cmykPlus4ProfilePath();
    default:
        return QString();
    }
}

QString spotFailure(const QString& location)
{
    return QStringLiteral("[%1]: QuartzelSDKWrapper::generateSpotColorCorrection(): ").arg(location);
}

}

bool QuartzelSDKWrapper::createCmykPlusNProfile(QList<Quvx::Patch> inks, QString& errorText)
{
    const QString path = extraInkProfilePath(inks.size());
    // This return and the next leave errorText untouched; it is set only when the engine call
    // fails.
    if (path.isEmpty())
        return false;
    QVector<_QuvColor*> labs;
    if (!Quvx::PatchVec(inks).quvTargets(kQuvColorSpace_Lab, labs))
        return false;
    EngineString profile(path);
    KZRStatus status = KZR_SUCCESS;
    QuvProfileCmykPlusNCreate(labs.constData(), labs.size(), profile.uniString(), &status);
    if (status != KZR_SUCCESS) {
        errorText = tr("Error in QuvProfileCmykPlusNCreate()");
        return false;
    }
    return true;
}

bool QuartzelSDKWrapper::generateSpotColorCorrection(const QString& profilePath, int patchCountIndex,
                                                      const QList<Quvx::Patch>& spots,
                                                      QList<Quvx::Patch>& corrections)
{
    if (profilePath.isEmpty())
        return false;
    // Both lists are declared outside the try block so that the release calls after it can reach
    // them when a stage throws.
    QList<QuvColorRef> labs;
    QList<QuvColorRef> generated;
    bool done = false;
    try {
        // The profile's own colour space decides which device target is read from the spots; an
        // unknown one stops the work before handles exist.
        const int colorSpace = engineColorSpaceFromPrinterType(Quvx::ColorValue::getProfileColorSpace(profilePath));
        if (colorSpace == kQuvColorSpace_None)
            throw Exception(QStringLiteral("[%1]: QuartzelSDKWrapper::generateSpotColorCorrection(): unknown profile "
                                           "colorspace. [%2]")
                                .arg(LOG_LOCATION, profilePath));
        labs = spotLabs(profilePath, QuvColorSpace(colorSpace), spots);
        generated = spotClusters(profilePath, patchCountOptionFromIndex(patchCountIndex), labs);
        QList<Quvx::Patch> made;
        if (!Quvx::PatchVec(made).quvAddTargets(generated.toVector().constData(), (unsigned long)generated.size()))
            throw Exception(spotFailure(LOG_LOCATION));
        // The patches are gathered in a separate list and assigned once complete, so a failure
        // leaves the caller's corrections as they were.
        corrections = made;
        done = true;
    } catch (const Exception& failure) {
        Logger::mainLog()->info(failure.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unexpected excpetion."));
    }
    // Runs after success as well, since the handles were needed just until the patches were made.
    releaseColorList(labs);
    releaseColorList(generated);
    return done;
}

// L*a*b* copies of the spot colours' device targets through the profile.
QList<QuvColorRef> QuartzelSDKWrapper::spotLabs(const QString& profilePath, QuvColorSpace colorSpace,
                                                const QList<Quvx::Patch>& spots)
{
    QList<QuvColorRef> labs;
    try {
        for (const Quvx::Patch& spot : spots) {
            Quvx::ColorValue* target = nullptr;
            // A single spot without a target in the profile's colour space fails the whole list.
            if (!spot.targetColor(colorSpace, target) || !target)
                throw Exception(spotFailure(LOG_LOCATION));
            Quvx::LabColorValue lab;
            lab.importWithProfile(profilePath, target->coordinates());
            KZRStatus status = KZR_SUCCESS;
            // The local lab ends with each pass, while the handles must last until the clusters
            // are made, so a copy is kept.
            QuvColorRef copy = QuvColorCopy(lab.quvUpdate(), &status);
            // The copy joins the list before the status is checked; if the engine returned one
            // along with an error, the handler below still releases it.
            if (copy)
                labs.append(copy);
            if (status != KZR_SUCCESS)
                throw Exception(spotFailure(LOG_LOCATION));
        }
    } catch (...) {
        // When an exception leaves this method the caller never receives the list, so the copies
        // made so far have to be released here before it is passed on.
        releaseColorList(labs);
        throw;
    }
    return labs;
}

// The engine's correction colours around the spot colours, one handle each.
QList<QuvColorRef> QuartzelSDKWrapper::spotClusters(const QString& profilePath, int option,
                                                    const QList<QuvColorRef>& labs)
{
    EngineString device(profilePath);
    EngineString labProfile(ProfilesDirectory::getInstance()->labProfilePath());
    const QVector<QuvColorRef> spotColors = labs.toVector();
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef* colors = QuvSpotClusterCreateSpecifiedCount(device.uniString(), labProfile.uniString(),
                                                             spotColors.constData(), spotColors.size(), &count,
                                                             option, &status);
    if (!colors || status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error generating spot cluster patches. Error: %1").arg(status));
        throw Exception(spotFailure(LOG_LOCATION));
    }
    // The array stays the engine's; the colours are ours.
    QList<QuvColorRef> generated;
    // The caller takes over these handles and releases them with releaseColorList().
    for (int i = 0; i < count; ++i)
        generated.append(colors[i]);
    return generated;
}
