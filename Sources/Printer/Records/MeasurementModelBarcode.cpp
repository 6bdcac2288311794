// Charts found by their printed bar code: the chart reader reads the chart
// name off the sheet in the bar-code alphabet, and the saved chart files of
// the workflow are compared with it in that alphabet.
#include "MeasurementModel.h"

#include "CxfWrapper.h"
#include "EngineString.h"
#include "Logger.h"
#include "TestChartInfo.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QDir>
#include <QFile>

namespace MeasurementModelBarcode {

// The log object is fetched again at each call, and both the search and its result lines go
// through it.
Logger* measurementLog()
{
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("MeasurementLogger.txt")));
}

// The folder depends on the workflow type and colour space at the moment of the call, so the same
// bar code can lead to another chart after the workflow has changed.
QString chartFolder()
{
    return WorkspaceUtilities::testChartsFolderFor(WorkflowModel::getWorkflowType(), WorkflowModel::getColorSpace());
}

const QLatin1String chartSuffix(".txf");

}

// Works byte by byte on the UTF-8 form: small letters become capitals, and a byte outside the
// alphabet becomes an asterisk. "Chart_a1.txf" gives "CHART*A1.TXF", and an "ü", two bytes in
// UTF-8, gives two asterisks.
QString MeasurementModel::barcodeName(const QString& fileName)
{
    QByteArray name = fileName.toUtf8();
    for (char& byte : name) {
        if (byte >= 'a' && byte <= 'z')
            byte = static_cast<char>(byte - 'a' + 'A');
        else if (!((byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == ' ' || byte == '*' ||
                   byte == '-' || byte == '.'))
            byte = '*';
    }
    // Only ASCII bytes are left here, so reading them as Latin-1 cannot change a character.
    return QString::fromLatin1(name);
}

QFileInfo MeasurementModel::findTestChartForBarcode(const QString& barcode)
{
    const QString folder = MeasurementModelBarcode::chartFolder();
    // A bar code may come with or without the suffix: "CHART*A1" becomes "CHART*A1.txf", while
    // "CHART*A1.TXF" stays as it is. The mixed case does no harm, as the comparison below ignores
    // it.
    const QString wanted = barcode.contains(MeasurementModelBarcode::chartSuffix, Qt::CaseInsensitive)
                               ? barcode
                               : barcode + MeasurementModelBarcode::chartSuffix;
    Logger* log = MeasurementModelBarcode::measurementLog();
    log->info(QStringLiteral("Looking for test chart with name : %1").arg(wanted));
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                                     QDir::Name | QDir::IgnoreCase);
    // Different files can share one bar-code name, such as "chart_a1.txf" and "chart#a1.txf". The
    // first in case-blind name order wins.
    for (const QString& name : names) {
        log->info(QStringLiteral("File name on disl : %1").arg(name));
        if (wanted.compare(barcodeName(name), Qt::CaseInsensitive) == 0) {
            log->info(QStringLiteral("FOUND test chart from barcode on disk: %1").arg(name));
            return QFileInfo(folder + name);
        }
    }
    // A default QFileInfo, which names no file, tells the caller that nothing matched.
    return QFileInfo();
}

bool MeasurementModel::hasChartTitle(const QString& name) const
{
    return m_chart->title().compare(name, Qt::CaseInsensitive) == 0;
}

bool MeasurementModel::loadTestChartFile(const QFileInfo& info)
{
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to load file: %1").arg(info.absoluteFilePath()));
        return false;
    }
    EngineString text(QString::fromUtf8(file.readAll()));
    file.close();
    return loadTestChartText(text, info.fileName());
}

// Fills the chart from the text and names it after the file, so "Chart_a1.txf" gets the title
// "Chart_a1". The view signals go out last, when title, generator and layout are all in place. If
// the text cannot be read, none of these steps runs.
bool MeasurementModel::loadTestChartText(EngineString& text, const QString& fileName)
{
    const bool read = CxfWrapper::getInstance()->deSerializeTestChartInfoFromCxf(
        text, m_chart, WorkflowModel::getWorkflowType(), int(eWorkflowStep::TestChart));
    if (!read)
        return false;
    const int end = fileName.indexOf(MeasurementModelBarcode::chartSuffix);
    m_chart->setTitle(end < 0 ? fileName : fileName.left(end));
    recreateChartGenerator();
    updatePatchLayout();
    emit sgUpdateView();
    emit sgTestChartInfoUpdated();
    return true;
}
