#pragma once

// Base of a calibration-file writer. No concrete writer exists, so the
// factory never gives one.

#include <QObject>
#include <QString>

class CalibrationState;
class QXmlStreamWriter;

class CalibrationWriter : public QObject
{
    Q_OBJECT

public:
    explicit CalibrationWriter(CalibrationState* state);
    ~CalibrationWriter() override;

    // Always throws CalException: there is no writer kind.
    static CalibrationWriter* factory(CalibrationState* state, const QString& schema);
    static QString& xmlFormat(QString& text);

    virtual bool write(const QString& path);
    virtual void writeCalibration(QXmlStreamWriter& writer) = 0;

protected:
    CalibrationState* m_state;
};
