#include "OBCParametersModel.h"

#include "CxfWrapper.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "TestChartInfo.h"
#include "WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

// The model's own file writer serialises through the CxF3 serialiser; it is
// built with the CxF3 library, whose OBC documents call it.
bool OBCParametersModel::saveMeasurementFileWithOBC(const QString& path)
{
    Logger* log = Logger::mainLog();
    m_obc->setTitle(QFileInfo(QDir::toNativeSeparators(path)).completeBaseName());
    if (path.isEmpty()) {
        log->error(LOG_LOCATION, QStringLiteral("Empty save file name"));
        return false;
    }
    QMap<QString, QString> attributes = m_chart->toAttributeMap();
    attributes.unite(m_obc->toAttributeMap());
    CxfWrapper* wrapper = m_cxfWrapper ? m_cxfWrapper : CxfWrapper::getInstance();
    const QString text = wrapper->serializeOBCDataToCxf(*m_chart, m_chart->plusNColorInfo(), m_obc->patches(), attributes);
    if (text.isEmpty()) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Could not save file, error serializing to cxf. filename: %1").arg(path));
        return false;
    }
    // Written whole: a failed write leaves an earlier file as it was.
    log->info(QStringLiteral("Start writing the measurement + OBC file to disk: ") + path);
    QString error;
    if (!WholeFile::writeText(path, text, &error)) {
        log->error(LOG_LOCATION, QStringLiteral("Could not save file, error opening file. filename: %1").arg(path));
        log->error(LOG_LOCATION, error);
        return false;
    }
    log->info(QStringLiteral("Done writing the measurement + OBC file to disk: ") + path);
    return true;
}
