/*
 * Opens a profile through the engine and keeps its handle, a map of its meta data and its parsed
 * CxF document. colorSpace and loadMetaData work on the handle, so open has to succeed first,
 * whereas loadCxf works from the stored path. Meta data and CxF are read on demand, and a flag for
 * each prevents a second read. The display parameters are only held and released here; a derived
 * class creates them.
 */
#include "Profile.h"

#include "ColorToolsLogger.h"
#include "CxfIO.h"
#include "EngineString.h"
#include "LogStream.h"
#include "Logger.h"
#include "QuartzelUtilities.h"

Profile::Profile()
    : m_log(Quvx::ColorToolsLogger::getStream(0))
{
    m_cxf = new CxfIO(m_log);
}

Profile::~Profile()
{
    // In a destructor this call resolves to Profile::close, which releases the handle and also the
    // display parameters a derived class has created.
    close();
    delete m_cxf;
}

void Profile::logError(const QString& location, const QString& text)
{
    // Without a log stream the message is dropped.
    if (m_log)
        m_log->error(location, text);
}

bool Profile::open(const QString& path)
{
    // Stored even when opening fails, because later log messages name it and loadCxf reads from
    // it.
    m_path = path;
    close();
    EngineString enginePath(path);
    KZRStatus status = KZR_SUCCESS;
    // A handle that comes with a failure is kept and released by the next close.
    m_profile = QuvProfileFromPathCreate(enginePath.uniString(), &status);
    return m_profile && status == KZR_SUCCESS;
}

void Profile::close()
{
    if (m_profile)
        QuvProfileRelease(m_profile);
    // Nulled so that a further close, such as the destructor's, does not release the handle twice.
    m_profile = nullptr;
    releaseDisplayParams();
}

void Profile::releaseDisplayParams()
{
    if (m_displayParams)
        QuvProfileDisplayParamsRelease(m_displayParams);
    m_displayParams = nullptr;
}

bool Profile::hasMetaDataValue(const QString& key, const QString& expected)
{
    // The lookup goes on even if loading fails, so entries from addMetaData are found without an
    // open profile.
    loadMetaData();
    const auto entry = m_metaData.constFind(key);
    return entry != m_metaData.constEnd() && entry.value().compare(expected, Qt::CaseInsensitive) == 0;
}

void Profile::addMetaData(const QMap<QString, QString>& entries)
{
    // A key already cached gets the new value. If the file's meta data are loaded only later, they
    // in turn replace entries with the same key.
    for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry)
        m_metaData.insert(entry.key(), entry.value());
}

QMap<QString, QString> Profile::metaData()
{
    // Returns the cache as it stands and starts no load; for the file's entries, loadMetaData or
    // hasMetaDataValue has to run before.
    return m_metaData;
}

QuvProfileDisplayParamsRef Profile::displayParams()
{
    return m_displayParams;
}

QuvProfileRef Profile::profileRef()
{
    return m_profile;
}

QString Profile::path()
{
    return m_path;
}

bool Profile::colorSpace(int& colorSpace)
{
    if (!m_profile) {
        logError(LOG_LOCATION, QStringLiteral("Profile needs to be open before reading colorspace %1.").arg(m_path));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    const QuvColorSpace space = QuvProfileGetColorSpace(m_profile, &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("QuvProfileGetColorSpace() failed. Error = %1.").arg(status));
        return false;
    }
    colorSpace = int(space);
    return true;
}

bool Profile::useCIECAM02()
{
    return false;
}

bool Profile::ambientLux(double&)
{
    return false;
}

void Profile::loadMetaData()
{
    if (m_metaDataLoaded)
        return;
    if (!m_profile) {
        logError(LOG_LOCATION,
                 QStringLiteral("Profile reference is NULL. Profile needs to be open'd first. Profilename: %1")
                     .arg(m_path));
        return;
    }
    KZRStatus status = KZR_SUCCESS;
    // The map stays the profile's.
    QuvNameValueMapRef map = QuvProfileGetMetaDataMap(m_profile, &status);
    if (!map || status != KZR_SUCCESS)
        return;
    int count = 0;
    QuvUniStringRef* names = QuvNameValueMapGetNames(map, &count, &status);
    if (!names || status != KZR_SUCCESS || count < 1)
        return;
    for (int i = 0; i < count; ++i) {
        // A status for each entry lets an unreadable value be skipped without affecting the
        // others.
        KZRStatus valueStatus = KZR_SUCCESS;
        QuvUniStringRef value = QuvNameValueMapGetValue(map, names[i], &valueStatus);
        if (value && valueStatus == KZR_SUCCESS)
            m_metaData.insert(fromUniString(names[i]), fromUniString(value));
        if (value)
            QuvUniStringRelease(value);
    }
    // The names serve as lookup keys throughout the loop above, so they are released only after
    // it.
    for (int i = 0; i < count; ++i)
        QuvUniStringRelease(names[i]);
    m_metaDataLoaded = true;
}

bool Profile::loadCxf()
{
    if (m_cxfLoaded)
        return true;
    if (m_path.isEmpty()) {
        logError(LOG_LOCATION, QStringLiteral("Profile reference is NULL: %1").arg(m_path));
        return false;
    }
    EngineString enginePath(m_path);
    KZRStatus status = KZR_SUCCESS;
    // The engine reads the embedded document from the file, not from the handle.
    QuvUniStringRef buffer = QuvProfileGetCxfDataBuffer(enginePath.uniString(), &status);
    if (!buffer || status != KZR_SUCCESS) {
        if (buffer)
            QuvUniStringRelease(buffer);
        logError(LOG_LOCATION, QStringLiteral("Failed to read Cxf from profile : %1").arg(m_path));
        return false;
    }
    const QString text = fromUniString(buffer);
    // The text has been copied, so the buffer can go before parsing and no later exit has to
    // release it.
    QuvUniStringRelease(buffer);
    if (!m_cxf->parseText(text)) {
        logError(LOG_LOCATION, QStringLiteral("Could not parse cxf stream from profile : %1").arg(m_path));
        return false;
    }
    m_cxfLoaded = true;
    return true;
}
