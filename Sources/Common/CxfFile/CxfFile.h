#pragma once

#include "ColorValueTypes.h"
#include "Patch.h"

#include <Quartzel.h>

#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Reads the colours of one CxF3 file, ours or another application's: lists
// its colour groups ("object types") and turns a group's colours into patch
// targets or into measurements of existing patches. Logs to the main log.
class CxfFile
{
public:
    CxfFile();
    virtual ~CxfFile();
    CxfFile(const CxfFile&) = delete;
    CxfFile& operator=(const CxfFile&) = delete;

    virtual bool open(const QString& path);
    // A document held in memory, read by parse() as a file would be.
    bool openText(const QString& text);
    virtual bool parse();
    virtual bool close();
    virtual bool isOpen();
    virtual bool isParsed();

    bool findMeasurementObjectTypes(const QList<int>& colorSpaces, QStringList& objectTypes);
    bool getColorObjects(const QString& objectType, QuvColorSpace colorSpace, QuvColorRef*& colors, int& count);
    bool getTargetColors(const QString& objectType, QuvColorSpace colorSpace, Quvx::PatchList_t& patches);
    bool getMeasuredColors(const QString& objectType, Quvx::PatchList_t& patches, int condition);
    bool getMeasurementID(const QString& objectType, QString& id);
    bool getDeviceIllumination(const QString& id, int& code);
    bool getDeviceFilterType(const QString& id, int& code);

    bool objectTypes(QStringList& names);
    QString calibrationStandard(const QString& objectType);
    // The first group's stored standard, or the user's declaration.
    bool detectCalibrationStandard(const QString& message, int& standard);
    bool convertToKova(const QString& objectType, const QString& sourceStandard);

private:
    bool openStream();
    bool readGroupColors(const QString& objectType, QuvColorRef*& colors, int& count, KZRStatus& status);
    int conditionFromFile(const QString& id);
    bool storeMeasurements(const QString& objectType, QuvColorRef* colors, int count, Quvx::PatchList_t& patches,
                           int condition);
    void reportConversionFailure(const QString& location, const QString& text);

    QuvStreamHandle m_stream = 0;
    bool m_parsed = false;
    QFile m_file;
    QByteArray m_text;
    QString m_fileName = QStringLiteral("");
    QMap<int, int> m_filterTypes;
};
