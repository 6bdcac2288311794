#pragma once

#include <QString>

class QDropEvent;

// The fixed folders the program builds on: the shared data folder, the maker
// and product folders below it, the log folder and the user's Pictures folder.
// Every path is computed afresh on each call; folder paths end with "/".
class FileUtilities
{
public:
    static FileUtilities* instance();

    // The machine's shared application data folder (the XDG data home).
    QString applicationSupportFolder() const;
    // applicationSupportFolder() + maker name + "/".
    QString makerSupportFolder() const;
    // makerSupportFolder() + product name + "/".
    QString productSupportFolder() const;
    // The user's log folder + product name + "/"; not created here.
    QString logFolder() const;
    // True when the folder exists or was created with its parents.
    bool ensureFolder(const QString& path) const;
    // Canonical path of the user's Pictures folder, or of the home folder
    // when there is none.
    QString picturesFolder() const;
    // True when a file could be created in the folder.
    bool isFolderWritable(const QString& folder) const;

    // The nine characters a file name may not hold, as shown in messages.
    static QString illegalCharactersText();
    static bool containsIllegalCharacters(const QString& name);
    // The text without any of the nine illegal characters.
    QString removeIllegalCharacters(const QString& text) const;
    // The name with each illegal character but the backslash replaced by "_".
    QString sanitizeFileName(const QString& name) const;
    // Local path of the first URL a drop carries, or empty.
    QString droppedFilePath(const QDropEvent* event) const;

private:
    FileUtilities() = default;
};
