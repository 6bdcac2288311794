#pragma once

#include <QObject>
#include "WholeFileSettings.h"

#include <QString>

#include <memory>

// Base of the program's ini-file settings stores. The subclass names the file
// (in the product folder) and opens it; keys lie at the top level.
class BaseSettings : public QObject
{
    Q_OBJECT
public:
    BaseSettings();
    ~BaseSettings() override;

    // Creates the store on product folder + fileName, replacing an earlier one.
    void open();

protected:
    std::unique_ptr<WholeFileSettings> store;
    QString fileName;
};
