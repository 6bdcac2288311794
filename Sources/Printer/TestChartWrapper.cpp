#include "TestChartWrapper.h"

#include "Logger.h"
#include "OBCInfo.h"
#include "PatchVec.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"

#include <Quartzel.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {

void logError(const QString& location, const char* text)
{
    Logger::mainLog()->error(location, QString::fromLatin1(text));
}

// The message box belongs to the GUI thread; from a worker it is queued there.
void showCriticalOnGuiThread(const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        WorkFlow::showCriticalMessage(text);
        return;
    }
    QMetaObject::invokeMethod(app, [text] { WorkFlow::showCriticalMessage(text); }, Qt::QueuedConnection);
}

void releaseColors(QuvColorRef* colors, int count)
{
    if (colors)
        QuvReleaseChart(colors, count);
}

// The first measured colour of every patch, in its spectral value.
bool firstMeasuredSpectra(const QList<Quvx::Patch>& patches, QVector<_QuvColor*>& out)
{
    for (const Quvx::Patch& patch : patches) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* value = nullptr;
        if (!patch.measuredColorByIndex(0, measured)
            || !measured->color().findColorValue({kQuvColorSpace_Spectral}, value))
            return false;
        out.append(*value);
    }
    return true;
}

}

QString TestChartWrapper::whitePatchMissingText()
{
    return QCoreApplication::translate("TestChartWrapper", "Cannot compute OBC from patch data:\n\nWhite patch is missing.");
}

bool TestChartWrapper::generateOBCGrayValues(const TestChartInfo& chart, OBCInfo& obc)
{
    Quvx::PatchList_t patches = chart.patches();
    Quvx::PatchVec chartPatches(patches);
    if (!chartPatches.hasTargetWhitePatch(nullptr)) {
        showCriticalOnGuiThread(whitePatchMissingText());
        return false;
    }
    QVector<_QuvColor*> targets;
    if (!chartPatches.quvTargets(targets)) {
        logError(LOG_LOCATION, "TestChartWrapper::generateOBCGrayValues(): Error extracting targets.");
        return false;
    }
    QVector<_QuvColor*> m0;
    if (!chartPatches.quvMeasurements(ILLUMINATION_M0, QVector<QuvColorSpace>{kQuvColorSpace_Spectral}, m0)) {
        logError(LOG_LOCATION, "TestChartWrapper::generateOBCGrayValues(): Error extracting M0 spectrals.");
        return false;
    }
    QVector<_QuvColor*> m2;
    if (!chartPatches.quvMeasurements(ILLUMINATION_M2, QVector<QuvColorSpace>{kQuvColorSpace_Spectral}, m2)) {
        logError(LOG_LOCATION, "TestChartWrapper::generateOBCGrayValues(): Error extracting M2 spectrals.");
        return false;
    }
    QVector<_QuvColor*> standards;
    if (!firstMeasuredSpectra(obc.referenceGrayStandards(), standards)) {
        logError(LOG_LOCATION, "TestChartWrapper::generateOBCGrayValues(): Error extracting standard gray spectrals.");
        return false;
    }

    Logger::mainLog()->info(QStringLiteral("Calling QuvOpticalBrightenerValuesCreate()"));
    int count = 0;
    QuvColorRef* combined = nullptr;
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef* grayTargets = QuvOpticalBrightenerValuesCreate(m0.data(), m2.data(), patches.size(), targets.data(),
                                                                standards.size(), standards.data(), &count,
                                                                &combined, &status);
    Logger::mainLog()->info(QStringLiteral("Back from calling QuvOpticalBrightenerValuesCreate()"));
    if (status != KZR_SUCCESS || count < 1) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Error %1 calling QuvOpticalBrightenerValuesCreate().").arg(status));
        releaseColors(grayTargets, count);
        releaseColors(combined, count);
        return false;
    }

    Quvx::PatchList_t grays;
    Quvx::PatchVec grayPatches(grays);
    const bool built = grayPatches.quvAddCombinedMeasurements(combined, static_cast<unsigned long>(count))
        && grayPatches.quvSetTargets(grayTargets, static_cast<unsigned long>(count));
    releaseColors(grayTargets, count);
    releaseColors(combined, count);
    if (!built)
        return false;
    obc.clearPatches();
    obc.setPatches(grays);
    return true;
}
