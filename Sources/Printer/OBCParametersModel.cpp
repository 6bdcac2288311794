/*
 * Runs the computation of the OBC grey chart on a worker thread and offers the result to the page
 * as state, images and saved files. m_grayChartState is 0 while a computation runs, 1 when a chart
 * is there and -1 when there is none. generateGrayChart starts the thread, its finish signal leads
 * to onOBCGreyChartThreadFinished, and that announces the result before disposing of the thread.
 * OBC data can also come from a measurement file or a profile, and notifyOBCDataLoaded then
 * reports it with the same signals as a computed chart.
 */
#include "OBCParametersModel.h"

#include "CreateOBCGreyChartThread.h"
#include "Cxf3OBCParametersFile.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "TestChartInfo.h"
#include "TestChartWrapper.h"
#include "Utilities.h"

#include <memory>

OBCParametersModel::OBCParametersModel(CxfWrapper* cxfWrapper, TestChartWrapper* chartWrapper, TestChartInfo* chart,
                                       OBCInfo* obc, QObject* parent)
    : QObject(parent)
    , m_cxfWrapper(cxfWrapper)
    , m_chartWrapper(chartWrapper)
    , m_chart(chart)
    , m_obc(obc)
{
}

OBCParametersModel::~OBCParametersModel()
{
    // Blocks until a running computation has ended.
    disposeThread();
}

bool OBCParametersModel::generateGrayChart()
{
    // A request during a running computation starts nothing and still returns true.
    if (m_greyChartThread)
        return true;
    // The old patches go before the thread starts, so hasGrayPatches does not report the previous
    // chart in the meantime.
    if (m_obc)
        m_obc->clearPatches();
    m_greyChartThread = new CreateOBCGreyChartThread(m_chartWrapper, m_chart, m_obc);
    connect(m_greyChartThread, &CreateOBCGreyChartThread::sgOBCGreyChartThreadFinished, this,
            &OBCParametersModel::onOBCGreyChartThreadFinished);
    m_greyChartThread->start(QThread::InheritPriority);
    m_grayChartState = 0;
    emit sgRunProgressTimer(true);
    emit sgUpdateView();
    return true;
}

void OBCParametersModel::onOBCGreyChartThreadFinished(bool result)
{
    if (!m_greyChartThread)
        return;
    if (result) {
        m_grayChartState = 1;
        emit sgUpdateView();
    } else {
        m_grayChartState = -1;
    }
    emit sgRunProgressTimer(false);
    emit sgUpdateProgressValue(-1);
    emit sgUpdateMetaInfo(QString());
    // Sent while the thread object still exists: a listener that calls generateGrayChart from here
    // gets true, but no new run begins.
    emit sgOBCGreyChartThreadFinished(result);
    disposeThread();
}

// Until its end has been handled, a computation counts as running.
bool OBCParametersModel::isComputing() const
{
    return m_greyChartThread != nullptr;
}

void OBCParametersModel::onTestChartInfoUpdated()
{
    // State 0 must survive updates during a run, as it is what blocks canGenerateGrayChart.
    if (!isComputing())
        m_grayChartState = hasGrayPatches() ? 1 : -1;
    emit sgUpdateView();
}

void OBCParametersModel::workflowLoaded()
{
    if (!isComputing())
        m_grayChartState = hasGrayPatches() ? 1 : -1;
    emit sgTestChartInfoUpdated();
}

bool OBCParametersModel::canGenerateGrayChart() const
{
    // Both -1 and 1 allow a run, so an existing chart can be generated again.
    return m_chart && m_chart->hasM0Measurements() && m_grayChartState != 0;
}

bool OBCParametersModel::hasGrayPatches() const
{
    return m_obc && m_obc->containsPatches();
}

bool OBCParametersModel::isN8IndexSet() const
{
    return m_obc && m_obc->n8Index() != -1;
}

void OBCParametersModel::paperAndPrinterName(QString& paper, QString& printerName) const
{
    // Cleared first, so without a chart the caller gets empty strings and not its old values.
    paper.clear();
    printerName.clear();
    if (!m_chart)
        return;
    paper = m_chart->paper;
    printerName = m_chart->printerName;
}

QSize OBCParametersModel::grayChartSceneSize(int width, int height)
{
    if (!m_chartWrapper || !m_obc)
        return QSize(width, height);
    // The layout for the current chart type is set before the printable size is read. The casts
    // drop fractions, so 209.9 would count as 209.
    m_chartWrapper->setOBCLayout(m_obc->grayChartType);
    const int paperWidth = static_cast<int>(m_chartWrapper->printablePaperWidth());
    const int paperHeight = static_cast<int>(m_chartWrapper->printablePaperHeight());
    return Utilities::fitToAspectRatio(width, height, paperWidth, paperHeight);
}

QPixmap OBCParametersModel::generateGrayChartImage(int width, int height)
{
    if (!m_chartWrapper || !m_obc)
        return QPixmap();
    if (m_chart)
        m_obc->setTitle(m_chart->title());
    const QPixmap image = m_chartWrapper->generateOBCChartImage(*m_obc, width, height);
    Logger::mainLog()->info(QStringLiteral("New OBC gray chart generated. Patch Count: %1").arg(m_obc->patches().size()));
    return image;
}

int OBCParametersModel::numberOfPages()
{
    return m_chartWrapper ? m_chartWrapper->numberOfPages() : -1;
}

int OBCParametersModel::saveChartAs(const QString& path, int format)
{
    // Negative results become 0, the same value as without a wrapper, so callers need not handle
    // negative numbers.
    return m_chartWrapper ? qMax(0, m_chartWrapper->saveTestChart(QString(path), format)) : 0;
}

bool OBCParametersModel::loadMeasurementFileWithOBC(Cxf3OBCParametersFile* file)
{
    if (!file) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("OBCParametersModel::loadMeasurementFileWithOBC(): No CxF."));
        return false;
    }
    if (!file->load(this)) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("OBCParametersModel::loadMeasurementFileWithOBC(): CxF load failed. File: %1")
                                     .arg(file->filePath()));
        return false;
    }
    return true;
}

bool OBCParametersModel::updateFromProfileFile(Cxf3OBCParametersFile* file)
{
    // A null file is accepted and counts as a failure, which loadOBCDataFromProfile relies on when
    // nothing could be opened.
    if (!file || !file->loadFromProfile(this)) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to deSerialize and update from profile: %1")
                                     .arg(file ? file->filePath() : QString()));
        return false;
    }
    return true;
}

bool OBCParametersModel::loadOBCDataFromProfile(const QString& profilePath)
{
    int version = 0;
    // The pointer owns the file object and deletes it on both returns.
    std::unique_ptr<Cxf3OBCParametersFile> file(Cxf3OBCParametersFile::openFromProfile(profilePath, version));
    if (!updateFromProfileFile(file.get())) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to deSerialize and update from profile: %1").arg(profilePath));
        return false;
    }
    return true;
}

bool OBCParametersModel::notifyOBCDataLoaded(Cxf3OBCParametersFile*)
{
    for (eWorkflowStep step : {eWorkflowStep::PatchSet, eWorkflowStep::TestChart, eWorkflowStep::Measurement,
                               eWorkflowStep::OBC})
        emit sgAnimateUpdate(step);
    emit sgTestChartInfoUpdated();
    // Set after sgTestChartInfoUpdated, so a listener that recalculates the state during that
    // signal does not have the last word.
    m_grayChartState = 1;
    emit sgOBCGreyChartThreadFinished(true);
    emit sgUpdateView();
    return true;
}

void OBCParametersModel::disposeThread()
{
    if (!m_greyChartThread)
        return;
    // Destroying a QThread that is still running aborts the program, so the wait has to come
    // before the delete.
    m_greyChartThread->wait();
    delete m_greyChartThread;
    // The null pointer marks the model as idle again and makes a repeated call harmless.
    m_greyChartThread = nullptr;
}
