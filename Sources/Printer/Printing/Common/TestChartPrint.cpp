/*
 * Checks a chart's colour space and page list before passing page set-up and print requests to the
 * print session it owns. Paper size and orientation are stored in that session, so the paper
 * should be set before either request. Printer names and page paths are passed on as UTF-8.
 */
#include "TestChartPrint.h"

#include "Logger.h"
#include "PrintSession.h"

#include <QApplication>
#include <QMessageBox>

namespace TestChartPrintDetail {

bool isPrintable(int chartColorSpace)
{
    return chartColorSpace == 0 || chartColorSpace == 1;
}

const char* const RefusedColorSpace = "Application only supports printing RGB or CYMK test charts";

void showError(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), QObject::tr("Error"), text, QMessageBox::Ok);
}

}

using namespace TestChartPrintDetail;

TestChartPrint::TestChartPrint()
    : m_session(std::make_unique<PrintSession>())
{
}

// Defined here because the header only forward-declares PrintSession, and unique_ptr needs the
// complete type to delete it.
TestChartPrint::~TestChartPrint() = default;

void TestChartPrint::setPaperSize(const QSizeF& millimetres)
{
    m_session->setPaperSize(millimetres);
}

void TestChartPrint::pageSetup(int chartColorSpace, int orientation, const QString& printerName)
{
    if (!isPrintable(chartColorSpace)) {
        Logger::mainLog()->error(LOG_LOCATION, QString::fromLatin1(RefusedColorSpace));
        return;
    }
    m_session->setOrientation(orientation);
    m_session->runPageLayout(printerName.toUtf8());
}

void TestChartPrint::print(const QStringList& pageImages, int chartColorSpace, int orientation, const QString& printerName)
{
    // Tested before the colour space, so an empty list of a refused chart gives only this message.
    if (pageImages.isEmpty()) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("No images to print."));
        showError(tr("No images to print."));
        return;
    }
    if (!isPrintable(chartColorSpace)) {
        Logger::mainLog()->error(LOG_LOCATION, QString::fromLatin1(RefusedColorSpace));
        showError(tr("Application only supports printing RGB or CYMK test charts."));
        return;
    }
    QList<QByteArray> paths;
    for (const QString& page : pageImages)
        paths << page.toUtf8();
    m_session->setOrientation(orientation);
    // Only 0 and 1 get this far, so the flag is true for CMYK and false for RGB.
    m_session->printImages(paths, printerName.toUtf8(), chartColorSpace == 1);
}
