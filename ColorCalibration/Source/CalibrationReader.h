#pragma once

// Base of a calibration-file reader: the plain header, the scrambled body and
// the logging. No concrete reader exists, so the factory never gives one.

#include <QObject>
#include <QString>

class CalibrationState;
class QXmlStreamReader;

class CalibrationReader : public QObject
{
    Q_OBJECT

public:
    explicit CalibrationReader(const QString& path);
    ~CalibrationReader() override;

    // Reads the header and then throws CalException: there is no reader kind.
    static CalibrationReader* factory(const QString& path, const QString& displayIdentifier);
    static bool readHeader(const QString& path, QString& schema, QString& variant, QString& identifier);
    static QString getAttributeData(const QString& name, QXmlStreamReader& reader);
    static QString& xmlFormat(QString& text);

    virtual bool read(CalibrationState* state);
    virtual bool readText(QString& text);
    virtual void readCalibration(QXmlStreamReader& reader) = 0;

protected:
    QString m_path;
    CalibrationState* m_state = nullptr;
};
