#pragma once

#include <QObject>

class MatrixXMLParser;
struct DeviceProfileRecord;

// Chooses the colorimeter correction set a display starts with: the one
// stored for it, else the one the display technology list gives.
class DeviceMatrixSelector : public QObject
{
    Q_OBJECT
public:
    explicit DeviceMatrixSelector(QObject* parent = nullptr);
    ~DeviceMatrixSelector() override;

    QString technologyType(const DeviceProfileRecord& record, const QString& displayKey) const;

private:
    MatrixXMLParser* m_parser;
};
