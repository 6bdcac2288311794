/*
 * Serialises an ambient measurement to CxF text and writes it to a file, which stays untouched
 * when serialising fails.
 */
#include "AmbientMeasurementFile.h"

#include "CxfWrapper.h"
#include "WholeFile.h"

#include <QTextStream>

bool saveAmbientMeasurementAsCxf(const Quvx::MeasuredColorValue& value, const QString& path)
{
    static CxfWrapper* wrapper = CxfWrapper::getInstance();
    QString text;
    if (!wrapper->serializeAmbientMeasurementToCxf(value, text))
        return false;
    return WholeFile::writeText(path, text);
}
