#pragma once

#include "ChartImage.h"
#include "PressInks.h"
#include "QuorvaneDevice/Simulator.h"
#include "Spectrum.h"

#include <QDateTime>
#include <QJsonObject>

namespace quvsim {

// The extra inks the virtual printer can print beside CMYK.
enum class ExtraInk { Orange, Green, Red, Violet };

// The virtual printer and its paper: device values become reflectance spectra
// through a spectral ink model (Yule-Nielsen modified Neugebauer with dot gain)
// on a paper whose optical brighteners glow by the UV content of the
// measurement condition (M0 some, M1 more, M2 none).
class PrinterModel : public VirtualPrinter
{
public:
    PrinterModel();

    bool loadChart(const QString& tiffPath, QString* error) override;
    QString chartPath() const override;
    int pageCount() const override;
    QString trayFolder() const override;
    void setOpticalBrighteners(bool present) override;
    void setNoise(double factor) override;
    void setDryingDrift(double fraction) override;
    bool setPrinterId(const QString& id) override;
    QString printerId() const override { return m_printerId; }
    void setDotGainChange(double change) override;
    QVector<double> reflectance(const QVector<double>& deviceValues, Condition condition) const override;
    QVector<double> reflectance(const QString& printerId, const QVector<double>& deviceValues,
                                Condition condition) const override;
    QVector<double> patchReflectance(int page, int row, int column, Condition condition) const override;
    bool receivePrintJob(const QStringList& jobFiles, const QStringList& sourcePages, PrintedSheet* sheet,
                         QString* error) override;
    QList<PrintedSheet> printedSheets() const override { return m_sheets; }

    // Loads the chart of the settings, else the newest TIFF in the tray folder,
    // unless one is loaded already and nothing newer was printed.
    bool ensureChart();
    void setConfiguredChart(const QString& path) { m_configuredChart = path; }
    void setGrid(const QJsonObject& grid);
    const ChartImage* chart() const { return m_chart.pageCount() > 0 ? &m_chart : nullptr; }
    // Tells one printed or saved chart from the next: its file and when it was written.
    QString chartStamp() const;
    double noise() const { return m_noise; }

    // Reflectance averaged over a round aperture at a point of a page; paper
    // backing where the aperture leaves the page.
    Spectrum sample(int page, const QPointF& centreMm, double apertureMm, Condition condition) const;
    bool patchCentre(int page, int row, int column, QPointF* centreMm) const;
    Spectrum valuesReflectance(const QVector<double>& deviceValues, Condition condition) const;

    // What sets one press apart from the other.
    using Press = PressInks;
    static bool pressOf(const QString& id, Press* press);

private:
    Spectrum pressReflectance(const QVector<double>& deviceValues, Condition condition, const Press& press,
                              double drying) const;
    // Relative change of the printed reflectance at a point of a page: a
    // smooth pattern, the same for every reading of one sheet.
    double nonUniformity(int page, const QPointF& mm) const;
    Spectrum cmykReflectance(double c, double m, double y, double k, Condition condition) const;
    // CMYK and up to four extra inks.
    Spectrum inkReflectance(const QVector<double>& amounts, const QVector<ExtraInk>& extraInks, Condition condition,
                            const Press& press, double drying) const;
    static QVector<ExtraInk> extraInksOf(const QStringList& inkNames, int count);
    double dryingFactor() const;
    void applyGrid();

    ChartImage m_chart;
    QString m_configuredChart;
    bool m_chartChosen = false;
    // Charts saved before are no sheet in hand.
    QDateTime m_startedAt = QDateTime::currentDateTime();
    QJsonObject m_grid;
    bool m_brighteners = true;
    double m_noise = 1;
    double m_dryingDrift = 0.03;
    QString m_printerId = QStringLiteral("A");
    Press m_press = coatedPress();
    double m_dotGainChange = 0;
    QList<PrintedSheet> m_sheets;
};

}
