/*
 * Prepares the colour side of a print job: one method adds the calibration option to the job, the
 * other returns a page image tagged with the destination's profile. Tagging sets iccProfile alone,
 * and each condition that is not met returns the copy as it came. The class holds no state, so the
 * two can be called in either order.
 */
#include "PrintColorTarget.h"

#include "ColordProfiles.h"
#include "VirtualPrinterDestination.h"

#include <QFile>

PrintColorTarget::PrintColorTarget() = default;

PrintColorTarget::~PrintColorTarget() = default;

int PrintColorTarget::setApplicationColorMatching(CupsDestinations::JobOptions& jobOptions) const
{
    jobOptions.append({QByteArrayLiteral("cm-calibration"), QByteArrayLiteral("true")});
    return 0;
}

PageImage PrintColorTarget::createPrintImage(const PageImage& image, const QString& destination) const
{
    PageImage copy = image;
    // Only a printer that takes jobs in calibration mode (every CUPS queue)
    // has output profiles to tag with.
    const bool virtualPrinter = VirtualPrinterDestination::isVirtualPrinter(destination);
    if (destination.isEmpty() || (!virtualPrinter && !CupsDestinations::exists(destination)))
        return copy;
    // The virtual printer gets an empty map, so its pages leave at the next test without a new
    // tag.
    const QMap<QString, QString> intents = virtualPrinter ? QMap<QString, QString>()
                                                          : ColordProfiles::profileFilesForQueue(destination);
    if (intents.isEmpty())
        return copy;
    QString key;
    // The profile must fit the channel count: a CMYK image for a queue that has only an rgb
    // profile stays as it is.
    if (image.channels == 4 && intents.contains(QStringLiteral("cmyk"))) {
        key = QStringLiteral("cmyk");
    } else if (image.channels == 3 && intents.contains(QStringLiteral("rgb"))) {
        if (CupsDestinations::acceptsPostScript(destination))
            return copy;
        key = QStringLiteral("rgb");
    } else if (image.channels == 1 && intents.contains(QStringLiteral("gray"))) {
        key = QStringLiteral("gray");
    } else {
        return copy;
    }
    QFile profile(intents.value(key));
    if (!profile.open(QIODevice::ReadOnly))
        return copy;
    const QByteArray bytes = profile.readAll();
    if (bytes.size() < 128)
        return copy;
    copy.iccProfile = bytes;
    return copy;
}
