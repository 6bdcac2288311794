/*
 * Finds the folder where the scan dialog starts and builds the file names of the corner template
 * pictures. A name is put together from the template folder, a prefix chosen by target kind and a
 * suffix chosen by corner.
 */
#include "ScannerTargetUtilities.h"

#include "AppLayout.h"
#include "FileUtilities.h"
#include "PalimorSettings.h"

#include <QDir>
#include <QFileInfo>

const QString ScannerTargetUtilities::templateFolderName = QStringLiteral("IT8");

ScannerTargetUtilities* ScannerTargetUtilities::instance()
{
    // Created on first use and kept until the program ends.
    static ScannerTargetUtilities* shared = new ScannerTargetUtilities();
    return shared;
}

QString ScannerTargetUtilities::targetImageFolder() const
{
    return PalimorSettings::instance()->scannerTargetPath(FileUtilities::instance()->picturesFolder());
}

QString ScannerTargetUtilities::cornerTemplatePath(int kind, int corner) const
{
    // Indexed by kind: 0 and 2 share one prefix, 1 has none.
    static const char* const prefixes[16] = {"refl-", nullptr, "refl-", "trans-", "kodak-refl-", "kodak-trans-",
                                             "kodak-35mm-", "Sorrel-refl-", "Sorrel-trans-", "Sorrel-trans-35mm-",
                                             "LaserSoft-refl-", "LaserSoft-trans-", "LaserSoft-trans-35mm-",
                                             "HCT-refl-", "HCT-trans-", "HCT-35mm-"};
    // Pictures of the template folder beside the program, not of the resources.
    static const char* const corners[4] = {"top-left", "top-right", "bottom-left", "bottom-right"};
    // The range of kind is tested before prefixes[kind] is read, as || stops at the first true
    // term. Kind 4 with corner 2 passes and gives kodak-refl-bottom-left.png.
    if (kind < 0 || kind > 15 || !prefixes[kind] || corner < 0 || corner > 3)
        return QString();
    return templateFolder() + QDir::separator() + QLatin1String(prefixes[kind]) + QLatin1String(corners[corner])
        + QStringLiteral(".png");
}

// The resource folder beside the program; empty when the application has none.
QString ScannerTargetUtilities::templateFolder()
{
    const QString folder = AppLayout::resourcesDir(templateFolderName);
    return QFileInfo(folder).isDir() ? folder : QString();
}
