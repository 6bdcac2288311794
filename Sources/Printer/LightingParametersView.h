#pragma once

#include "SpectralColorValue.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QString>
#include <QWidget>

class ArdleStyleSliderWidget;
class LightingParametersModel;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QVBoxLayout;
class ReflectionContainerWidget;
class SpectralCurvePlot;
class VexaIlluminant;

namespace Quvx {
class MeasuredColorValue;
}

// The hand-held's light-booth illuminant widget the page hosts.
using LightingInstrumentWidget = VexaIlluminant;

// The widget tree of the lighting page, in the shape of a generated form.
class Ui_LightingParametersForm
{
public:
    QHBoxLayout* horizontalLayout;
    QWidget* _controlWidget;
    QVBoxLayout* controlLayout;
    QHBoxLayout* headerLayout;
    QLabel* label_4;
    QLabel* _lightingParametersLabel;
    QFrame* line_3;
    QWidget* illuminantWidget;
    QHBoxLayout* illuminantLayout;
    QPushButton* ambientLightButton;
    QComboBox* cbIlluminantType;
    QStackedWidget* stackedWidget;
    QWidget* ciePage;
    QWidget* cieWidget;
    QLabel* label;
    QComboBox* cbCieIlluminants;
    QWidget* saveMeasurementsPage;
    QWidget* savedMeasurementsWidget;
    QLabel* label_2;
    QComboBox* cbAmbientMeasurements;
    QPushButton* removeMeasurementButton;
    QWidget* colorTempPage;
    QWidget* colorTempWidget;
    QLabel* label_3;
    ArdleStyleSliderWidget* colorTempTss;
    QWidget* deviceStatusPage;
    QWidget* deviceStatusWidget;
    QWidget* fromMeasurementPage;
    QWidget* widget_2;
    QFrame* line_4;
    QWidget* _blackCurveWidget;
    QVBoxLayout* curveLayout;
    QStackedWidget* illuminantStackedWidget;
    QWidget* illuminantCurvePage;
    QWidget* widget;
    QHBoxLayout* widgetLayout;
    ReflectionContainerWidget* _reflectionContainerWidget;
    QWidget* devicePage;
    QGridLayout* devicePageLayout;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

// The page of the lighting step: shows the viewing illuminant of the model,
// lets the user choose its source (a CIE illuminant, a daylight colour
// temperature, a saved ambient measurement, a new instrument measurement or
// the last measurement), draws its spectrum and imports, saves and takes
// dropped lighting settings (".lxf"), profiles and text spectra.
class LightingParametersView : public QWidget
{
    Q_OBJECT
public:
    LightingParametersView(LightingParametersModel* model, int plotMode, QWidget* parent = nullptr);

    const Ui_LightingParametersForm& form() const { return m_form; }
    SpectralCurvePlot* spectralPlot() const { return m_plot; }
    LightingInstrumentWidget* instrumentWidget() const { return m_instrument; }
    QStandardItemModel* sourceModel() const { return m_sources; }
    QString title() const { return m_title; }
    const QList<Quvx::SpectralColorValue>& droppedSpectra() const { return m_droppedSpectra; }
    double largestPlottedValue() const { return m_largestValue; }

public slots:
    void onLightingParametersDropped(QString fileName);
    void onIccProfileDropped(QString fullfilePath);
    void onLoadInLightingParametersPage(QString filePath);
    void on_cbCieIlluminants_activated(int index);
    void on_colorTempTss_dataChanged(float data);
    void on_removeMeasurementButton_clicked();
    void onIlluminantSaveAsFilename(QString illuminantFileName);
    void onSetLightingParametersTitleString(QString titleString);
    void onUpdateView();
    void onSaveButtonPressed(eWorkflowStep step);
    void onImportButtonPressed(eWorkflowStep workflowStep);

signals:
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgRebuildAssetView(eWorkflowType type);
    void sgUpdateWhitePointValues();
    void sgMeasurementInProgress(bool shouldLock);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    virtual void fitPlotWidth();

private slots:
    void on_cbAmbientMeasurements_activated(const QString& text);
    void onSavedMeasurements(QString fileName, bool isWhite);
    void onDone(const Quvx::MeasuredColorValue& measured, bool isWhite);
    void onDone(bool isWhite);
    void on_cbIlluminantType_activated(int index);

private:
    void initView(int plotMode);
    void connectSignals();
    void disconnectSignals();
    void updateIlluminantTypeItems();
    void plotSpectrum(const QVector<double>& values, const QString& name);
    void plotDroppedSpectra();
    void reportLoadResult(bool success, const QString& fileName);
    // The control page shown in the stack, sized to fill it.
    void showControlPage(QWidget* page);
    // Back from the instrument widget to the plot.
    void endMeasurement();
    int sourceRow(const QString& text) const;

    LightingParametersModel* m_model;
    Ui_LightingParametersForm m_form;
    SpectralCurvePlot* m_plot = nullptr;
    QList<Quvx::SpectralColorValue> m_droppedSpectra;
    double m_largestValue = 0.0;
    bool m_connected = false;
    QString m_title;
    QStandardItemModel* m_sources = nullptr;
    LightingInstrumentWidget* m_instrument = nullptr;
};
