#pragma once

#include "ChartImage.h"
#include "ReaderMarks.h"
#include "SimInstrument.h"

#include <QPointF>

namespace quvsim {

// The chart reader ("Ostrel", "OstrelXL", "Ostrel2", "Ostrel2XL"): the user feeds
// a chart page, the reader prescans it (checks the layout, or reads the layout
// from the barcode), then pulls it through row pair by row pair, once (M2 with
// its UV-cut pass) or in several illumination passes (M0, M2 and, on the second
// generation, M1), and ejects it.
class OstrelInstrument : public SimInstrument
{
public:
    OstrelInstrument(SimWorld& world, const QString& model, const QString& serialNumber, const QVariantMap& options);

    bool insertSheet(int page) override;
    bool removeSheet() override;
    bool jamSheet() override;
    void operatorAsked(int page, int row, int column) override;

protected:
    void handleCommand(const RunPtr& run) override;
    void plugged() override;

private:
    void prescan(const RunPtr& run);
    bool readBarcode(const ChartPage& page, ChartColorModel model);
    void measure(const RunPtr& run);
    void measureRowPair(const RunPtr& run, int pass, int row);
    void cancel(const RunPtr& run);
    void eject();
    void feedNewChart();
    void feedAskedPage();
    QVector<Condition> passes() const;
    bool patchCentre(int row, int column, QPointF* centreMm) const;
    double geometry(const char* key) const;
    void setGeometry(const QVariantMap& layout, const QString& barcode);

    bool m_secondGeneration = false;
    int m_sheetPage = -1;
    int m_nextPage = 0;
    // The chart the autopilot fed last (its stamp).
    QString m_fedChart;
    // Once the program asks for pages the autopilot feeds the page asked for
    // and no other; a request not yet met waits for the empty reader.
    bool m_followsProgram = false;
    int m_askedPage = -1;
    bool m_askOpen = false;
    bool m_prescanned = false;
    bool m_jammed = false;
    // The bar and markers the prescan found on the sheet: the patches lie
    // below them as the geometry says.
    bool m_located = false;
    ReaderMarks m_marks;
    RunPtr m_scan;
    RunPtr m_cancel;
};

}
