#pragma once

#include <Quartzel.h>

#include <QString>

// An ICC profile file opened through the colour engine for a few questions;
// the profile is released with the object.
class ProfileFile
{
public:
    explicit ProfileFile(const QString& path);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    bool isOpen() const { return m_status == KZR_SUCCESS; }
    // The engine's status of opening.
    KZRStatus status() const { return m_status; }
    QuvProfileRef profile() const { return m_profile; }

    // The profile's kind as one flag: 1 display, 4 to 128 a printer profile
    // by its colour space (RGB 4, CMYK 8, CMYK + 1 to + 4 16, 32, 64, 128),
    // 256 device link, 0 any other. False, with the engine's status, when the
    // device class cannot be read.
    bool readKind(int& kind, KZRStatus& status) const;

private:
    int printerKind() const;

    QuvProfileRef m_profile = nullptr;
    KZRStatus m_status = KZR_SUCCESS;
};
