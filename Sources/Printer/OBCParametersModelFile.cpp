#include "OBCParametersModel.h"

#include "CxfWrapper.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "TestChartInfo.h"

#include <QSaveFile>

// The model's own file writer serialises through the CxF3 serialiser; it is
// built with the CxF3 library, whose OBC documents call it.
bool OBCParametersModel::saveToFile(const QString& path)
{
    Logger* log = Logger::mainLog();
    if (path.isEmpty()) {
        log->error(LOG_LOCATION, QStringLiteral("Empty save file name"));
        return false;
    }
    CxfWrapper* wrapper = m_cxfWrapper ? m_cxfWrapper : CxfWrapper::getInstance();
    const QString text = wrapper->serializeOBCDataToCxf(*m_chart, nullptr, m_obc->patches(),
                                                   m_obc->toAttributeMap());
    if (text.isEmpty()) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Could not save file, error serializing to cxf. filename: %1").arg(path));
        return false;
    }
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // Qt's commit() takes a cut last write for a whole one: flush and check first.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        log->error(LOG_LOCATION, QStringLiteral("Could not save file, error opening file. filename: %1").arg(path));
        return false;
    }
    return true;
}
