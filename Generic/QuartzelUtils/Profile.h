#pragma once

#include <Quartzel.h>

#include <QMap>
#include <QString>

class CxfIO;
class LogStream;

// One ICC profile file opened through the colour engine, with its meta data
// and the CxF3 document embedded in it. Errors go to colour-tools stream 0.
class Profile
{
public:
    Profile();
    virtual ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Closes what was open first; false when the engine refuses the file.
    virtual bool open(const QString& path);
    // The expected value is compared without regard to case.
    virtual bool hasMetaDataValue(const QString& key, const QString& expected);
    // Into the cache only; the file is not touched.
    virtual void addMetaData(const QMap<QString, QString>& entries);
    virtual QMap<QString, QString> metaData();
    virtual QuvProfileDisplayParamsRef displayParams();
    virtual QuvProfileRef profileRef();
    // The engine's colour-space code of the open profile.
    virtual bool colorSpace(int& colorSpace);
    virtual QString path();
    virtual bool useCIECAM02();
    // Leaves the value alone and answers false.
    virtual bool ambientLux(double& lux);
    // Releases the engine profile and the display parameters; the meta data stay.
    virtual void close();
    // Reads the meta data once per object; a failed read is tried again next time.
    virtual void loadMetaData();
    // Parses the embedded CxF3 document once per object.
    virtual bool loadCxf();

protected:
    void releaseDisplayParams();
    void logError(const QString& location, const QString& text);

    QuvProfileRef m_profile = nullptr;
    QuvProfileDisplayParamsRef m_displayParams = nullptr;
    QMap<QString, QString> m_metaData;
    CxfIO* m_cxf = nullptr;
    LogStream* m_log = nullptr;
    bool m_metaDataLoaded = false;
    bool m_cxfLoaded = false;
    QString m_path;
};
