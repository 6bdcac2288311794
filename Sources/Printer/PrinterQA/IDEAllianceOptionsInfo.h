#pragma once

#include <QObject>
#include <QString>

// The job information of a print-quality report, as the user states it.
class IDEAllianceOptionsInfo : public QObject
{
    Q_OBJECT
public:
    IDEAllianceOptionsInfo() = default;
    // Copies the eight texts; the QObject part stays.
    IDEAllianceOptionsInfo& operator=(const IDEAllianceOptionsInfo& other);

    QString companyName;
    QString location;
    QString client;
    // The program.
    QString brand;
    // The print process.
    QString jobID;
    QString substrate;
    // The date printed, as text.
    QString printedOn;
    QString description;
};
