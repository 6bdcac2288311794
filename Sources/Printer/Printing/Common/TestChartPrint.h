#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class PrintSession;

// Page set-up and printing of a chart's page images: RGB charts as image
// pages, CMYK charts as PostScript made from the TIFF pages, every other
// chart colour space refused. Each object keeps its own print object, so the
// paper and orientation chosen through it stay with it.
class TestChartPrint : public QObject
{
    Q_OBJECT
public:
    TestChartPrint();
    ~TestChartPrint() override;

    // Chart colour space 0 RGB, 1 CMYK, 2-5 CMYK with extra inks (refused,
    // logged only); orientation 0 portrait, else landscape; an empty printer
    // name keeps the print object's current printer.
    void pageSetup(int chartColorSpace, int orientation, const QString& printerName);
    // The paper the chart was laid out for, in millimetres: page set-up and
    // print start on it and the pages go out on it.
    void setPaperSize(const QSizeF& millimetres);
    // Prints the page files, page order; tells the user about an empty list
    // and a refused colour space.
    void print(const QStringList& pageImages, int chartColorSpace, int orientation, const QString& printerName);

    PrintSession& printSession() { return *m_session; }

private:
    std::unique_ptr<PrintSession> m_session;
};
