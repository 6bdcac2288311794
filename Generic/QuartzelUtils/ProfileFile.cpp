/*
 * Opens a profile from a path and turns its device class, and for printers its colour space, into
 * a kind flag. The constructor settles m_status once; readKind reports through a status of its own
 * and does not test isOpen, so that check is the caller's.
 */
#include "ProfileFile.h"

#include <QByteArray>

ProfileFile::ProfileFile(const QString& path)
{
    QuvUniStringRef enginePath = QuvUniStringCreate(path.toUtf8().constData());
    m_profile = QuvProfileFromPathCreate(enginePath, &m_status);
    QuvUniStringRelease(enginePath);
    // Success without a handle becomes an error, so isOpen is true only when there is a profile.
    if (m_status == KZR_SUCCESS && !m_profile)
        m_status = KZR_INVALID_HANDLE;
}

ProfileFile::~ProfileFile()
{
    QuvProfileRelease(m_profile);
}

bool ProfileFile::readKind(int& kind, KZRStatus& status) const
{
    status = KZR_SUCCESS;
    QuvUniStringRef deviceClass = QuvProfileGetDeviceClass(m_profile, &status);
    if (status != KZR_SUCCESS || !deviceClass) {
        QuvUniStringRelease(deviceClass);
        // A missing text despite success would otherwise return false with a status that says
        // success.
        if (status == KZR_SUCCESS)
            status = KZR_INVALID_HANDLE;
        return false;
    }
    const QByteArray signature(QuvUniStringToUtf8(deviceClass));
    QuvUniStringRelease(deviceClass);
    if (signature == "mntr")
        kind = 1;
    else if (signature == "prtr")
        kind = printerKind();
    else if (signature == "link")
        kind = 256;
    else
        kind = 0;
    return true;
}

// An unreadable or unlisted colour space gives 0, and readKind still answers true.
int ProfileFile::printerKind() const
{
    KZRStatus status = KZR_SUCCESS;
    const QuvColorSpace space = QuvProfileGetColorSpace(m_profile, &status);
    if (status != KZR_SUCCESS)
        return 0;
    switch (space) {
    case kQuvColorSpace_RGB:
        return 4;
    case kQuvColorSpace_CMYK:
        return 8;
    case kQuvColorSpace_CMYKPlus1:
        return 16;
    case kQuvColorSpace_CMYKPlus2:
        return 32;
    case kQuvColorSpace_CMYKPlus3:
        return 64;
    case kQuvColorSpace_CMYKPlus4:
        return 128;
    default:
        return 0;
    }
}
