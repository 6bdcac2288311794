/*
 * Turns a list of colours into a laid-out chart generator, renders its first page as a preview and
 * passes a saved page image to a print object it owns. createFromColors comes first: it adopts the
 * generator that the layout, preview and gamut calls then reach through generator(). The last
 * preview size is kept so the picture can be redrawn without giving it again.
 */
#include "DuruvAzovovoChart.h"

#include "Logger.h"
#include "PrintingOptionNames.h"
#include "TestChartPrint.h"

#include <QObject>

DuruvAzovovoChart::DuruvAzovovoChart()
    : m_print(new TestChartPrint)
{
}

DuruvAzovovoChart::~DuruvAzovovoChart()
{
    delete m_print;
}

bool DuruvAzovovoChart::createFromColors(QuvColorRef* colors, int count)
{
    KZRStatus status = KZR_SUCCESS;
    QuvTestChartGeneratorRef created = QuvTestChartGeneratorCreate(colors, count, &status);
    if (status != KZR_SUCCESS) {
        QuvTestChartGeneratorRelease(created);
        return false;
    }
    // Adopted before the layout step, because that step works on generator() and not on this
    // local.
    adoptGenerator(created);
    return configureReferenceLayout();
}

bool DuruvAzovovoChart::configureReferenceLayout()
{
    KZRStatus status = KZR_SUCCESS;
    // Captures status by reference, so each call judges the step just before it and returns true
    // on an error, with the code logged in place of %1.
    auto failed = [&status](const char* message) {
        if (status == KZR_SUCCESS)
            return false;
        Logger::mainLog()->error(LOG_LOCATION, QString::fromLatin1(message).arg(status));
        return true;
    };
    const QByteArray format = QObject::tr("Palimor Test Chart Page: %d of %d; Size: %.3lg x %.3lg %s").toUtf8();
    QuvUniStringRef info = QuvUniStringCreate(format.constData());
    QuvTestChartGeneratorSetInfoFormat(generator(), info, &status);
    QuvUniStringRelease(info);
    if (failed("Error occurred setting Chart Info string: %1"))
        return false;
    QuvTestChartGeneratorSetInstrumentLayoutType(generator(), 14, &status);
    if (failed("Error setting the Swatchel chart layout: %1"))
        return false;
    QuvTestChartGeneratorSetPaperOrientation(generator(), 0, &status);
    if (failed("Error setting the paper orientation: %1"))
        return false;
    QuvTestChartGeneratorSetPaperFormat(generator(), 24, &status);
    if (failed("Error setting the paper type: %1"))
        return false;
    QuvTestChartGeneratorSetPrintMargins(generator(), 0.0, 0.0, 0.0, 0.0, &status);
    return !failed("Error setting the print margins: %1");
}

QPixmap DuruvAzovovoChart::previewImage(int width, int height)
{
    if (!generator())
        return pagePixmap();
    // Stored only once a generator exists; an earlier call leaves the remembered size unchanged.
    m_previewWidth = width;
    m_previewHeight = height;
    renderFirstPage(width, height);
    return pagePixmap();
}

QPixmap DuruvAzovovoChart::previewImage()
{
    return previewImage(m_previewWidth, m_previewHeight);
}

void DuruvAzovovoChart::printChart(const QString& imagePath, int engineColorSpace)
{
    m_print->print({imagePath}, printerTypeFromEngineColorSpace(engineColorSpace), 0, QString());
}

void DuruvAzovovoChart::setGamutWarnings(const QVector<int>& marks)
{
    KZRStatus status = KZR_SUCCESS;
    // An empty vector goes in as a null pointer with count 0.
    QuvChartGeneratorSetGamutWarning(generator(), marks.isEmpty() ? nullptr : marks.constData(), marks.size(), &status);
}
