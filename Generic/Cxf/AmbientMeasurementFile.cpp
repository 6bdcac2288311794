#include "AmbientMeasurementFile.h"

#include "CxfWrapper.h"

#include <QSaveFile>
#include <QTextStream>

bool saveAmbientMeasurementAsCxf(const Quvx::MeasuredColorValue& value, const QString& path)
{
    static CxfWrapper* wrapper = CxfWrapper::getInstance();
    QString text;
    if (!wrapper->serializeAmbientMeasurementToCxf(value, text))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << text;
    out.flush();
    // Qt's commit() takes a cut last write for a whole one: flush and check first.
    return out.status() == QTextStream::Ok && file.flush() && file.commit();
}
