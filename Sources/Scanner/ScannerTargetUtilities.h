#pragma once

#include <QString>

// Small services of the scanner pages: the folder the open dialog starts in
// and the names of the corner template pictures of each target kind.
class ScannerTargetUtilities
{
public:
    static ScannerTargetUtilities* instance();

    // The folder of the last scan opened, else the user's Pictures folder.
    QString targetImageFolder() const;
    // Empty for a kind without templates (1, or outside 0-15) or a corner outside 0-3.
    QString cornerTemplatePath(int kind, int corner) const;
    // The "IT8" folder of the application's resources.
    static QString templateFolder();
    static const QString templateFolderName;

private:
    ScannerTargetUtilities() = default;
};
