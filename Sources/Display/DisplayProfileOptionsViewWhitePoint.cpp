// The white-point section of the display settings page and its chromaticity diagram.
#include "DisplayProfileOptionsView.h"

#include "ArdleStyleSliderWidget.h"
#include "ChromaticityWidget.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "Logger.h"
#include "PrintingNames.h"
#include "QuartzelUtilities.h"
#include "WorkflowModel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>

#include "Customization.h"

void DisplayProfileOptionsView::fillWhitePointComboBox(eWorkflowType type)
{
    // The selection is kept by position, not by text. A caller that needs a certain entry must
    // select it afterwards, as onSetWhiteFromMeasurement does. An empty box reports -1, which
    // becomes 0.
    int index = m_ui.whitePointComboBox->currentIndex();
    if (index < 0 || index >= m_ui.whitePointComboBox->count())
        index = 0;
    m_ui.whitePointComboBox->clear();
    m_whitePointListType = type;
    Quvx::MeasuredColorValue& kept = m_model->whitePointMeasurement();
    // The three numbers are not used here. Only the result of measuredYxy counts: it tells whether
    // the kept measurement can be offered as a choice.
    double Y = 0, x = 0, y = 0;
    m_whitePointEntries = whitePointChoicesForWorkflow(type, !m_model->savedMeasurementNames().isEmpty(),
                                                       DisplayProfileOptionsModel::measuredYxy(kept, Y, x, y));
    for (const auto& entry : m_whitePointEntries) {
        // An entry with the text "-" becomes a separator. Separators count as items in a combo
        // box, so positions in the box match positions in m_whitePointEntries.
        if (entry.second == QLatin1String("-"))
            m_ui.whitePointComboBox->insertSeparator(m_ui.whitePointComboBox->count());
        else
            m_ui.whitePointComboBox->addItem(entry.second);
    }
    // A shorter list falls back to its first entry.
    m_ui.whitePointComboBox->setCurrentIndex(index < m_ui.whitePointComboBox->count() ? index : 0);
}

void DisplayProfileOptionsView::onUpdateWhitePoints(eWorkflowType val)
{
    fillWhitePointComboBox(val);
}

// Goes from the code to the entry's text and from there to its position; a choice the current list
// does not offer shows the first entry. It moves only the box and the diagram: setting the index
// does not emit activated, so setWhitePoint is not run.
void DisplayProfileOptionsView::setStandardWhiteInComboBox(eWhitePoint wp)
{
    const QString text = entryText(m_whitePointEntries, wp);
    const int index = text.isEmpty() ? -1 : m_ui.whitePointComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_ui.whitePointComboBox->setCurrentIndex(index < 0 ? 0 : index);
    onDrawXyPlot();
}

void DisplayProfileOptionsView::on_whitePointComboBox_activated(QString illuminant)
{
    const int index = m_ui.whitePointComboBox->currentIndex();
    // Only positions 1 to 3 are remembered in the native settings. Any other choice leaves the
    // stored index as it was.
    if (index >= 1 && index <= 3) {
        Customization* edition = Customization::getInstance();
        QSettings settings(edition->organizationName(), edition->applicationName());
        settings.setValue(QStringLiteral("White Point Index"), index);
    }
    // A result of -1 means the text belongs to no entry, and the model is then left alone. A
    // choice by the user passes true twice, so it updates the same-as-white widget and invalidates
    // measurements; the restoring methods pass false.
    const int value = entryValue(m_whitePointEntries, illuminant);
    if (value != -1)
        setWhitePoint(static_cast<eWhitePoint>(value), true, true);
}

// First takes the page out of its measuring state, then hands the choice to the model and shows
// the matching input page, and last invalidates, updates and redraws. The measure case enters the
// measuring state again through on_cbMeasureModes_activated, so the clean-up must stay ahead of
// the switch.
void DisplayProfileOptionsView::setWhitePoint(eWhitePoint choice, bool updateSameAsWhite, bool invalidate)
{
    m_ui.deviceStatusForWhitePoint->hide();
    setControlsDisabled(false);
    // A running luminance measurement still needs the device page, so the page is left only when
    // there is none.
    if (!m_measuringLuminance)
        m_ui.deviceStackedWidget->setCurrentWidget(m_ui.shoeSolePage);
    // Another choice ends a white measurement. The flag is cleared before onUpdateView runs, and
    // the luminance list is refilled because onDeviceOnline may have removed its measure entry.
    if (m_measuringWhite) {
        m_measuringWhite = false;
        fillLuminanceComboBox(m_model->hasLuminanceMeasurement());
        onUpdateView();
    }
    switch (choice) {
    case WhitePointD50:
    case WhitePointD55:
    case WhitePointD65:
    case WhitePointD75:
        // The cast takes the value over unchanged, so D50, D55, D65 and D75 must have the same
        // values in both enumerations.
        m_model->setWhitePointIlluminant(static_cast<eCIEIlluminant>(choice));
        onDrawXyPlot();
        m_ui.whitePointStackedWidget->hide();
        break;
    case WhitePointNative:
        m_model->setNativeWhitePoint();
        m_ui.whitePointStackedWidget->hide();
        break;
    case WhitePointTemperature:
        // The slider works in floats; the cast drops the fraction, so 6503.7 is used as 6503.
        setWhiteXyFromTemperature(static_cast<int>(m_ui.colorTempSliderAsl->data()));
        showWhitePointPage(m_ui.colorTempPage);
        break;
    case WhitePointXy:
        m_model->setWhitePointXy(m_ui.xAsl->data(), m_ui.yAsl->data());
        onDrawXyPlot();
        showWhitePointPage(m_ui.xyPage);
        break;
    case WhitePointUv:
        m_model->setWhitePointXy(m_ui.xAsl->data(), m_ui.yAsl->data());
        onDrawXyPlot();
        showWhitePointPage(m_ui.uvPrimePage);
        // The u and v sliders are written after x and y, so theirs is the last word; the
        // onDrawXyPlot at the end of the method draws the result.
        m_model->setWhitePointUv(m_ui.uAsl->data(), m_ui.vAsl->data());
        break;
    case WhitePointSaved:
        if (!m_model->savedMeasurementNames().isEmpty()) {
            showWhitePointPage(m_ui.measureWhitePage);
            // The list shows names without an extension, so it is added here;
            // onSetMeasuredWhitePoint strips it again on the way back.
            m_model->setMeasuredWhitePointFile(m_ui.cbWhitePointMeasurements->currentText() + QStringLiteral(".cxf"));
        }
        break;
    case WhitePointMeasure:
        // Noted before anything changes, because onCancelled puts this type back.
        m_whiteTypeBeforeMeasure = m_model->whitePointType();
        m_measuringWhite = true;
        showWhitePointPage(m_ui.takeMeasurementPage);
        m_ui.cbMeasureModes->setCurrentIndex(0);
        m_ui.deviceStatusForWhitePoint->show();
        // Setting the index above emits no activated signal, so the slot is called directly to
        // start the device with the first source.
        on_cbMeasureModes_activated(measurementSourceNames(true).value(0));
        break;
    case WhitePointFromMeasurement:
        m_model->setWhitePointType(DisplayProfileOptionsInfo::FromMeasurement);
        showWhitePointPage(m_ui.fromMeasurementPage);
        m_ui.lblFromMeasurementType->setText(measurementSourceNames(false).value(m_whiteMeasureMode));
        break;
    default:
        m_ui.whitePointStackedWidget->hide();
    }
    // Starting a measurement replaces nothing yet; onKeepWhitePointMeasurement invalidates once
    // there is a result.
    if (choice != WhitePointMeasure && invalidate)
        invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::setWhitePoint ===="));
    if (updateSameAsWhite)
        updateSameAsWhiteWidget(choice);
    onDrawXyPlot();
}

// The converter has to return x and y; a shorter list is logged and sets no chromaticity. The
// temperature is stored after that in both cases, and then the diagram is drawn from the model.
void DisplayProfileOptionsView::setWhiteXyFromTemperature(int kelvin)
{
    const QList<double> xy = QuartzelUtilities::convertColorTempTo_xy(kelvin);
    if (xy.size() >= 2)
        m_model->setWhitePointXy(xy.at(0), xy.at(1));
    else
        Logger::displayError(LOG_LOCATION, QStringLiteral("No daylight chromaticity for %1 K.").arg(kelvin));
    m_model->setWhitePointTemperature(kelvin);
    onDrawXyPlot();
}

void DisplayProfileOptionsView::on_colorTempSliderAsl_dataChanged(float colorTempValue)
{
    setWhiteXyFromTemperature(static_cast<int>(colorTempValue));
    invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::on_colorTempSliderAsl_dataChanged ======"));
}

void DisplayProfileOptionsView::on_xAsl_dataChanged(float xValue)
{
    const QList<double> white = m_model->whitePointValues();
    // The white values are ordered Y, x, y, so index 2 is y. The model's own y is preferred to the
    // slider's. With 1, 0.3127, 0.3290 stored, moving x to 0.32 stores 0.32 and 0.3290. The slider
    // is used only when the list is too short.
    const double y = white.size() >= 3 ? white.at(2) : static_cast<double>(m_ui.yAsl->data());
    m_model->setWhitePointXy(xValue, y);
    updateWhiteXy();
}

void DisplayProfileOptionsView::on_yAsl_dataChanged(float yValue)
{
    const QList<double> white = m_model->whitePointValues();
    // The counterpart for y: x comes from index 1 of the same list, or from its slider.
    const double x = white.size() >= 3 ? white.at(1) : static_cast<double>(m_ui.xAsl->data());
    m_model->setWhitePointXy(x, yValue);
    updateWhiteXy();
}

void DisplayProfileOptionsView::updateWhiteXy()
{
    onDrawXyPlot();
    invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::updateWhiteXy ======"));
}

// The argument is not needed, as updateWhiteUv reads both sliders; the slot for v does the same.
void DisplayProfileOptionsView::on_uAsl_dataChanged(float)
{
    updateWhiteUv();
}

void DisplayProfileOptionsView::on_vAsl_dataChanged(float)
{
    updateWhiteUv();
}

void DisplayProfileOptionsView::updateWhiteUv()
{
    m_model->setWhitePointUv(m_ui.uAsl->data(), m_ui.vAsl->data());
    onDrawXyPlot();
    invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::updateWhiteUv ======"));
}

void DisplayProfileOptionsView::on_cbWhitePointMeasurements_activated(QString filename)
{
    // The list holds plain names, which loadMeasurement takes as they are; true marks a white
    // point. The same-as-white slot is then run by hand, since the box itself has not changed.
    m_model->loadMeasurement(filename, true);
    m_ui.sameAsWhiteWidget->setEnabled(true);
    on_chkSameAsWhite_stateChanged(m_ui.chkSameAsWhite->checkState());
    invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::on_cbWhitePointMeasurements_activated ====="));
}

void DisplayProfileOptionsView::onWhitePointMeasured(double x, double y)
{
    m_model->setWhitePointXy(x, y);
    onDrawXyPlot();
}

// Makes the page follow a given illuminant without invalidating measurements. The model is set
// before the box, because setStandardWhiteInComboBox redraws the diagram from the model.
void DisplayProfileOptionsView::onSetWhitePointCIEIlluminant(eCIEIlluminant whitepointCIE)
{
    m_model->setWhitePointIlluminant(whitepointCIE);
    onDrawXyPlot();
    m_ui.whitePointStackedWidget->hide();
    setStandardWhiteInComboBox(static_cast<eWhitePoint>(whitepointCIE));
}

void DisplayProfileOptionsView::onSetNativeWhitePoint()
{
    setStandardWhiteInComboBox(WhitePointNative);
    m_ui.whitePointStackedWidget->hide();
}

void DisplayProfileOptionsView::onSetWhitePointTemp(int colorTemp)
{
    showWhitePointPage(m_ui.colorTempPage);
    m_ui.colorTempSliderAsl->setData(static_cast<float>(colorTemp));
    setWhiteXyFromTemperature(colorTemp);
    setStandardWhiteInComboBox(WhitePointTemperature);
}

void DisplayProfileOptionsView::onSetWhitePointXy(QList<double> whiteXy)
{
    showWhitePointPage(m_ui.xyPage);
    // The list is ordered Y, x, y, so the first value is skipped. A shorter list leaves sliders
    // and model as they are, and only page and selection change.
    if (whiteXy.size() >= 3) {
        m_ui.xAsl->setData(static_cast<float>(whiteXy.at(1)));
        m_ui.yAsl->setData(static_cast<float>(whiteXy.at(2)));
        m_model->setWhitePointXy(whiteXy.at(1), whiteXy.at(2));
    }
    onDrawXyPlot();
    setStandardWhiteInComboBox(WhitePointXy);
}

void DisplayProfileOptionsView::onSetWhitePointuv(QList<double> whiteYxy)
{
    showWhitePointPage(m_ui.uvPrimePage);
    // Here the first two values are taken as u and v, unlike in onSetWhitePointXy, which skips a
    // leading value.
    if (whiteYxy.size() >= 2) {
        m_ui.uAsl->setData(static_cast<float>(whiteYxy.at(0)));
        m_ui.vAsl->setData(static_cast<float>(whiteYxy.at(1)));
    }
    setStandardWhiteInComboBox(WhitePointUv);
    onDrawXyPlot();
}

void DisplayProfileOptionsView::onSetMeasuredWhitePoint(QString filename)
{
    showWhitePointPage(m_ui.measureWhitePage);
    // Removes the folder and only the last extension: "Lab.v2.cxf" is looked up as "Lab.v2", the
    // form in which the list holds it.
    const QString name = QFileInfo(filename).completeBaseName();
    int index = m_ui.cbWhitePointMeasurements->findText(name, Qt::MatchExactly);
    if (index < 0) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to find the measured white file : %1").arg(filename));
        index = 0;
    }
    m_ui.cbWhitePointMeasurements->setCurrentIndex(index);
    setStandardWhiteInComboBox(WhitePointSaved);
    m_model->loadMeasurement(name, true);
}

void DisplayProfileOptionsView::onSetWhiteFromMeasurement(Quvx::MeasuredColorValue&)
{
    showWhitePointPage(m_ui.fromMeasurementPage);
    m_whiteMeasureMode = m_model->whiteMeasurementMode();
    m_ui.lblFromMeasurementType->setText(measurementSourceNames(false).value(m_whiteMeasureMode));
    // The choices depend on whether a kept measurement exists, so the list is refilled before its
    // from-measurement entry is selected.
    fillWhitePointComboBox(workflowType());
    setStandardWhiteInComboBox(WhitePointFromMeasurement);
}

// Brings the page back to the white point held in the model. Both flags given to setWhitePoint are
// false, because restoring is no new choice: measurements stay valid and the same-as-white widget
// is left alone.
void DisplayProfileOptionsView::restoreWhitePointSelection()
{
    switch (m_model->whitePointType()) {
    case DisplayProfileOptionsInfo::Yxy: {
        setStandardWhiteInComboBox(WhitePointXy);
        const QList<double> white = m_model->whitePointValues();
        if (white.size() >= 3) {
            // The sliders must be set before setWhitePoint runs, since its xy case reads them and
            // writes them to the model; old slider values would replace the stored white point.
            m_ui.xAsl->setData(static_cast<float>(white.at(1)));
            m_ui.yAsl->setData(static_cast<float>(white.at(2)));
        }
        setWhitePoint(WhitePointXy, false, false);
        break;
    }
    case DisplayProfileOptionsInfo::Illuminant:
        selectCieIlluminant(static_cast<eCIEIlluminant>(m_model->whitePointIlluminant()));
        break;
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unknown white point type."));
    }
}

void DisplayProfileOptionsView::selectCieIlluminant(eCIEIlluminant illuminant)
{
    if (illuminant > CieIlluminantD75)
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unknown CIE illuminant."));
    setStandardWhiteInComboBox(static_cast<eWhitePoint>(illuminant));
    setWhitePoint(static_cast<eWhitePoint>(illuminant), false, false);
}

// Draws purely from the model, so callers must have stored their values first. The luminance part
// has three forms: native, illuminance with luminance when lux is above 0, or luminance alone.
void DisplayProfileOptionsView::onDrawXyPlot()
{
    ChromaticityWidget* diagram = m_ui.chromaticityWidget;
    if (m_model->luminanceType() == DisplayProfileOptionsInfo::LuminanceNative)
        diagram->setNativeLuminance();
    else if (m_model->luminanceLux() > 0)
        diagram->setIlluminanceAndLuminance(m_model->luminanceLux(), m_model->luminance());
    else
        diagram->setLuminance(m_model->luminance());
    switch (m_model->whitePointType()) {
    case DisplayProfileOptionsInfo::FromMeasurement: {
        double Y = 0, x = 0, y = 0;
        // A kept measurement without usable values leaves the point drawn before.
        if (DisplayProfileOptionsModel::measuredYxy(m_model->whitePointMeasurement(), Y, x, y))
            diagram->setWhitePoint(Qt::black, x, y);
        break;
    }
    case DisplayProfileOptionsInfo::Native:
        // The native white has no set coordinates to draw, so only its label is refreshed.
        diagram->refreshWhitePointLabel();
        break;
    default: {
        const QList<double> white = m_model->whitePointValues();
        if (white.size() >= 3)
            diagram->setWhitePoint(Qt::black, white.at(1), white.at(2));
    }
    }
}
