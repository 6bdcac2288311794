#pragma once

#include <QString>

// The program's built-in ICC profiles in the product folder's "Profiles"
// folder. The installed copies ship in <root>/Resources/Profiles and are
// copied into the product folder where they are missing.
class ProfilesDirectory
{
public:
    // The shared object, made on first use and never freed.
    static ProfilesDirectory* getInstance();

    // The product folder's "Profiles" folder, with a trailing "/".
    QString profilesFolder() const { return m_profilesFolder; }
    // Input profiles of the colour values; the files need not exist.
    QString srgbProfilePath() const { return m_srgbProfilePath; }
    QString cmykProfilePath() const { return m_cmykProfilePath; }
    QString labProfilePath() const { return m_labProfilePath; }
    QString xyzProfilePath() const { return m_xyzProfilePath; }
    // Profiles of the print preview: "labpreview.icc" and "cmykPreview.icc".
    QString labPreviewProfilePath() const { return m_profilesFolder + QStringLiteral("labpreview.icc"); }
    QString cmykPreviewProfilePath() const { return m_profilesFolder + QStringLiteral("cmykPreview.icc"); }
    // The display profile whose video LUT is linear.
    QString linearProfilePath() const { return m_profilesFolder + QStringLiteral("Quorvane_LinearProfile.icc"); }

    // The profile the colour engine reports for a monitor; empty, with the
    // failure in the display log, when it reports none.
    QString defaultDisplayProfilePath(int monitorIndex) const;

    // Profiles of CMYK with one to four extra inks, "CMYK_<n>-Profile.icc";
    // a missing file is first copied from the installed profiles.
    QString cmykPlus1ProfilePath() const;
    QString cmykPlus2ProfilePath() const;
    QString cmykPlus3ProfilePath() const;
    QString cmykPlus4ProfilePath() const;

    // Folder of the profiles installed with the program.
    static QString builtInProfilesFolder();

private:
    ProfilesDirectory();
    void copyMissingBuiltInProfiles() const;
    bool copyBuiltInProfile(const QString& fileName) const;
    QString extraInkProfilePath(int extraInks) const;

    QString m_profilesFolder;
    QString m_srgbProfilePath;
    QString m_cmykProfilePath;
    QString m_labProfilePath;
    QString m_xyzProfilePath;
};
