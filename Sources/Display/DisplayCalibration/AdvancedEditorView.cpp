/*
 * Controls the advanced editor page, from the choice of a display to the change of single hue and
 * saturation gains. A selection starts a short timer, the timer starts the connection thread, and
 * its result opens the preset list and asks whether the display supports the feature; choosing a
 * preset then loads its gains into the sliders. All requests go to the workflow as signals, and
 * two of them bring their answer back in an argument read straight after the emit, so those slots
 * must run directly and not queued. Hiding the page ends the editing and cuts the connections.
 */
#include "AdvancedEditorView.h"

#include "AdvancedEditorWorkflow.h"
#include "ArdleStyleSliderWidget.h"
#include "CalibrationPageSteps.h"
#include "Customization.h"
#include "Exception.h"
#include "Logger.h"
#include "MultipleDisplaySelectorWidget.h"
#include "OverrideCursor.h"

#include <QComboBox>
#include <QDebug>
#include <QTimer>

namespace AdvancedEditorPage {

// The translation context for this page's own texts, also handed to the shared page steps along
// with them.
constexpr const char* Context = "AdvancedEditorView";

QString tr(const char* text)
{
    return QCoreApplication::translate(Context, text);
}

}

// The default gains are twelve entries of 50: indexes 0 to 5 for hue and 6 to 11 for saturation,
// the layout fillSliders reads.
AdvancedEditorView::AdvancedEditorView(QWidget* parent)
    : QWidget(parent)
    , m_defaultGains(12, 50)
{
    // Creates the widgets that the following lines use, and connects the on_ slots by name.
    m_form.setupUi(this);
    m_form.edConnectedDisplay->setReadOnly(true);
    m_form.edConnectedDisplay_2->setReadOnly(true);
    m_form.txtSelectedFileData->setReadOnly(true);
    m_form.txtErrorHelp->setReadOnly(true);
    m_usbPicture.load(QStringLiteral(":/Marsk/USB-connect.png"));
    m_testPicture.load(QStringLiteral(":/TestImageComposition.jpg"));
    // Each new selection restarts the wait. If a second display is chosen 200 ms after the first,
    // the connection starts at 500 ms, once, for the second display.
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(300);
    connect(&m_connectTimer, &QTimer::timeout, this, &AdvancedEditorView::onConnectToSelectedDisplay);
}

AdvancedEditorView::~AdvancedEditorView()
{
    // The connection thread is the page's: it must end before the page goes.
    m_connectionThread.wait();
}

// The flag makes repeated calls harmless; a second connect of the same pair would run each
// workflow slot twice per signal. Without a workflow nothing happens and the flag stays as it was.
void AdvancedEditorView::connectSignals(bool connect)
{
    AdvancedEditorWorkflow* workflow = WorkFlow::getAdvancedEditorWorkflow();
    if (!workflow)
        return;
    if (connect && !m_signalsConnected) {
        QObject::connect(this, &AdvancedEditorView::sgGetFeatureSupport, workflow,
                         &AdvancedEditorWorkflow::onGetFeatureSupport);
        QObject::connect(this, &AdvancedEditorView::sgSelectPreset, workflow, &AdvancedEditorWorkflow::onSelectPreset);
        QObject::connect(this, &AdvancedEditorView::sgSetHue, workflow, &AdvancedEditorWorkflow::onSetHue);
        QObject::connect(this, &AdvancedEditorView::sgSetSaturation, workflow, &AdvancedEditorWorkflow::onSetSaturation);
        QObject::connect(this, &AdvancedEditorView::sgSelectDisplay2, workflow, &AdvancedEditorWorkflow::onSelectDisplay);
        QObject::connect(this, &AdvancedEditorView::sgSetHueSaturation, workflow,
                         &AdvancedEditorWorkflow::onSetHueSaturation);
        QObject::connect(this, &AdvancedEditorView::sgGetHueSaturation, workflow,
                         &AdvancedEditorWorkflow::onGetHueSaturation);
        QObject::connect(this, &AdvancedEditorView::sgEditingDone, workflow, &AdvancedEditorWorkflow::onEditingDone);
        // Queued, so the slot runs from the page's own event loop even if the thread emits the
        // signal. The slot changes widgets, which Qt allows only in the GUI thread.
        QObject::connect(&m_connectionThread, &DisplayControllerThread::sgConnectFinished, this,
                         &AdvancedEditorView::onConnectionFinished, Qt::QueuedConnection);
        m_signalsConnected = true;
    } else if (!connect && m_signalsConnected) {
        // Has to mirror the list above. A connection left out here would survive the hide and be
        // doubled at the next show.
        QObject::disconnect(this, &AdvancedEditorView::sgGetFeatureSupport, workflow,
                            &AdvancedEditorWorkflow::onGetFeatureSupport);
        QObject::disconnect(this, &AdvancedEditorView::sgSelectPreset, workflow, &AdvancedEditorWorkflow::onSelectPreset);
        QObject::disconnect(this, &AdvancedEditorView::sgSetHue, workflow, &AdvancedEditorWorkflow::onSetHue);
        QObject::disconnect(this, &AdvancedEditorView::sgSetSaturation, workflow,
                            &AdvancedEditorWorkflow::onSetSaturation);
        QObject::disconnect(this, &AdvancedEditorView::sgSelectDisplay2, workflow,
                            &AdvancedEditorWorkflow::onSelectDisplay);
        QObject::disconnect(this, &AdvancedEditorView::sgSetHueSaturation, workflow,
                            &AdvancedEditorWorkflow::onSetHueSaturation);
        QObject::disconnect(this, &AdvancedEditorView::sgGetHueSaturation, workflow,
                            &AdvancedEditorWorkflow::onGetHueSaturation);
        QObject::disconnect(this, &AdvancedEditorView::sgEditingDone, workflow, &AdvancedEditorWorkflow::onEditingDone);
        QObject::disconnect(&m_connectionThread, &DisplayControllerThread::sgConnectFinished, this,
                            &AdvancedEditorView::onConnectionFinished);
        m_signalsConnected = false;
    }
}

// Brings the page to its state before a connection, with the preset list and the editing controls
// disabled. checkFeatureSupport enables the list, and loading a preset enables the rest. The list
// entries and the slider values are kept.
void AdvancedEditorView::reset()
{
    m_form.connectErrorWidget->hide();
    m_form.edSelectedDisplay->clear();
    m_form.txtSelectedFileData->setHtml(QString());
    m_form.cbxCalPreset->setEnabled(false);
    setEditingEnabled(false);
}

void AdvancedEditorView::setEditingEnabled(bool enabled)
{
    // The loop stays within 0 to 5, where the slider lookups do not return null.
    for (int axis = 0; axis < 6; ++axis) {
        m_form.hueSlider(axis)->setEnabled(enabled);
        m_form.saturationSlider(axis)->setEnabled(enabled);
    }
    m_form.btnSetDefaultValues->setEnabled(enabled);
    m_form.btnEditingDone->setEnabled(enabled);
}

// Only the gains handed back are shown; sliders without one keep their value.
void AdvancedEditorView::fillSliders(const std::vector<unsigned char>& gains)
{
    // With twelve gains, axis 2 (blue) takes gains[2] for hue and gains[8] for saturation. With
    // six gains only the hue sliders change, and an empty vector changes nothing.
    for (int axis = 0; axis < 6; ++axis) {
        if (size_t(axis) < gains.size())
            m_form.hueSlider(axis)->setData(gains[size_t(axis)]);
        if (size_t(axis + 6) < gains.size())
            m_form.saturationSlider(axis)->setData(gains[size_t(axis + 6)]);
    }
}

// Both callers run this inside a try block for Exception and log the error.
QString AdvancedEditorView::displayLabel() const
{
    return CalibrationPageSteps::displayLabel(WorkFlow::getAdvancedEditorWorkflow(), "AdvancedEditorWorkflow error.");
}

void AdvancedEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    connectSignals(true);
    reset();
}

void AdvancedEditorView::hideEvent(QHideEvent* event)
{
    OverrideCursor wait(Qt::WaitCursor);
    // Must be emitted before the disconnect below, or the workflow would not hear that the editing
    // has ended.
    emit sgEditingDone();
    connectSignals(false);
    QWidget::hideEvent(event);
}

void AdvancedEditorView::on_displaySelectorWidget2_displaySelected(DisplayInfo di)
{
    // Covers a selection that arrives before the page is shown; when the signals are already
    // connected, the call does nothing.
    connectSignals(true);
    AdvancedEditorWorkflow* workflow = WorkFlow::getAdvancedEditorWorkflow();
    if (!workflow)
        return;
    // With two or more displays the first selection only shows a prompt, so that the user picks
    // one; the flag is cleared, and the next selection connects. With a single display the first
    // selection goes straight on.
    if (workflow->isFirstSelection()) {
        workflow->setFirstSelection(false);
        if (m_form.displaySelectorWidget2->displayCount() >= 2) {
            CalibrationPageSteps::showConnectionPrompt(m_form, AdvancedEditorPage::tr("Select a display to load."),
                                                       AdvancedEditorPage::Context);
            return;
        }
    }
    // The workflow gets the display now, before the timer's slot asks it for the label and starts
    // the connection.
    emit sgSelectDisplay2(di);
    m_connectTimer.start();
}

void AdvancedEditorView::on_displaySelectorWidget2_noDisplaysFound()
{
    qDebug() << "No displays found.";
}

void AdvancedEditorView::onConnectToSelectedDisplay()
{
    try {
        reset();
        CalibrationPageSteps::showConnectionPrompt(m_form, AdvancedEditorPage::tr("Connecting to display:"),
                                                   AdvancedEditorPage::Context);
        m_form.edSelectedDisplay->setText(displayLabel());
        // The controller is set before the start because the thread works with it. QThread::start
        // does nothing while the thread is running, so a Retry in that time opens no second
        // connection.
        m_connectionThread.setController(Customization::getInstance()->displayController());
        m_connectionThread.start(QThread::InheritPriority);
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
    }
}

void AdvancedEditorView::on_btnConnectRetry2_clicked()
{
    onConnectToSelectedDisplay();
}

void AdvancedEditorView::onConnectionFinished(bool success)
{
    qDebug().noquote() << QStringLiteral("Connection finished ") + (success ? "true" : "false");
    if (!success) {
        CalibrationPageSteps::showConnectionFailure(m_form, m_connectionThread.resultCode(),
                                                    AdvancedEditorPage::Context);
        return;
    }
    // Filled once only, so connecting again does not double the entries. Each entry carries its
    // preset number as data, and -1 marks the heading row.
    if (m_form.cbxCalPreset->count() == 0) {
        m_form.cbxCalPreset->addItem(AdvancedEditorPage::tr("-- Select calibration preset --"), -1);
        m_form.cbxCalPreset->addItem(AdvancedEditorPage::tr("Calibration 1"), 1);
        m_form.cbxCalPreset->addItem(AdvancedEditorPage::tr("Calibration 2"), 2);
        if (Customization::getInstance()->hasThirdCalibrationPreset())
            m_form.cbxCalPreset->addItem(AdvancedEditorPage::tr("Calibration 3"), 3);
    }
    // Returns to the heading row. The combo box emits activated only for a choice by the user, so
    // no preset is loaded here.
    m_form.cbxCalPreset->setCurrentIndex(0);
    m_form.stackedWidget->setCurrentIndex(1);
    try {
        const QString label = displayLabel();
        m_form.edConnectedDisplay->setText(label);
        m_form.edConnectedDisplay_2->setText(label);
        // The delay lets the event loop paint the new panel before the check occupies the GUI
        // thread. If displayLabel throws, no check is scheduled and the preset list stays
        // disabled.
        QTimer::singleShot(50, this, &AdvancedEditorView::checkFeatureSupport);
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
    }
}

void AdvancedEditorView::checkFeatureSupport()
{
    OverrideCursor wait(Qt::WaitCursor);
    // Stays false when no slot answers, so the display then counts as not supported.
    bool supported = false;
    emit sgGetFeatureSupport(supported);
    QString html;
    if (!supported)
        html = CalibrationPageSteps::htmlHead()
               + CalibrationPageSteps::singleCellRow(CalibrationPageSteps::highlightCellStyle(),
                                                     AdvancedEditorPage::tr("This display does not support this feature."))
               + CalibrationPageSteps::htmlTail();
    // For a supported display the text is empty, which clears a message left from an earlier one.
    m_form.txtSelectedFileData->setHtml(html);
    m_form.cbxCalPreset->setEnabled(supported);
    setEditingEnabled(false);
}

void AdvancedEditorView::on_cbxCalPreset_activated(int index)
{
    // Uses the entry's data and not its row: the heading in row 0 gives -1. The value is read
    // again when the timer fires, so after two quick choices both loads use the later one.
    m_currentPreset = m_form.cbxCalPreset->itemData(index, Qt::UserRole).toInt();
    QTimer::singleShot(100, this, &AdvancedEditorView::loadPresetValues);
}

void AdvancedEditorView::loadPresetValues()
{
    OverrideCursor wait(Qt::WaitCursor);
    std::vector<unsigned char> gains;
    const bool editing = m_currentPreset != -1;
    if (editing) {
        // The preset is selected first, so that the gains read next are those of this preset.
        emit sgSelectPreset(DisplayProfileOptionsInfo::eDisplayPreset(m_currentPreset));
        emit sgGetHueSaturation(gains);
    } else {
        // The heading row shows the default gains with the controls disabled, and sends nothing to
        // the workflow.
        gains = m_defaultGains;
    }
    fillSliders(gains);
    setEditingEnabled(editing);
    m_form.stackedWidget->setCurrentIndex(2);
}

void AdvancedEditorView::on_btnHueControls_clicked(bool checked)
{
    // The checked state after the click is the visibility wanted, which works because button and
    // section both start in the "on" state.
    m_form.hueWidget->setVisible(checked);
}

void AdvancedEditorView::on_btnSaturationControls_clicked(bool checked)
{
    m_form.saturationWidget->setVisible(checked);
}

void AdvancedEditorView::on_btnSetDefaultValues_clicked()
{
    OverrideCursor wait(Qt::WaitCursor);
    // The signal gets a copy, so a slot that writes to its argument cannot alter the defaults
    // shown in the next step.
    std::vector<unsigned char> gains = m_defaultGains;
    emit sgSetHueSaturation(gains);
    fillSliders(m_defaultGains);
}

void AdvancedEditorView::on_btnEditingDone_clicked()
{
    OverrideCursor wait(Qt::WaitCursor);
    emit sgEditingDone();
    // Only this button is disabled; the sliders stay usable, and loading a preset enables the
    // button again. sgEditingDone is sent once more when the page hides.
    m_form.btnEditingDone->setEnabled(false);
}

void AdvancedEditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CalibrationPageSteps::showScaled(m_form.lblConnectUsb, m_usbPicture, QSize(468, 487));
    // Postponed so that the layout can give the picture label its new size first; the USB picture
    // has fixed bounds and needs no wait.
    QTimer::singleShot(50, this, &AdvancedEditorView::onResizeTestImage);
}

void AdvancedEditorView::onResizeTestImage()
{
    // Scales from the loaded picture each time and not from the last result, so repeated resizing
    // does not blur it.
    CalibrationPageSteps::showScaled(m_form.lblTestImage, m_testPicture, m_form.lblTestImage->size());
}

// The twelve slider slots are found by name: on_, the slider's object name and its signal.
// Renaming a slider or a slot breaks the link without a compile error. Each forwards one axis and
// its new value, so a change of one slider leaves the other gains alone.
void AdvancedEditorView::on_tssHueRed_dataChanged(float data)
{
    emit sgSetHue(DisplayProfileOptionsInfo::AxisRed, data);
}

void AdvancedEditorView::on_tssHueGreen_dataChanged(float data)
{
    emit sgSetHue(DisplayProfileOptionsInfo::AxisGreen, data);
}

void AdvancedEditorView::on_tssHueBlue_dataChanged(float data)
{
    emit sgSetHue(DisplayProfileOptionsInfo::AxisBlue, data);
}

void AdvancedEditorView::on_tssHueCyan_dataChanged(float data)
{
    emit sgSetHue(DisplayProfileOptionsInfo::AxisCyan, data);
}

void AdvancedEditorView::on_tssHueMagenta_dataChanged(float data)
{
    emit sgSetHue(DisplayProfileOptionsInfo::AxisMagenta, data);
}

void AdvancedEditorView::on_tssHueYellow_dataChanged(float data)
{
    emit sgSetHue(DisplayProfileOptionsInfo::AxisYellow, data);
}

// The saturation sliders use the same axis values as the hue sliders; only the signal tells the
// workflow which of the two gains is meant.
void AdvancedEditorView::on_tssSaturationRed_dataChanged(float data)
{
    emit sgSetSaturation(DisplayProfileOptionsInfo::AxisRed, data);
}

void AdvancedEditorView::on_tssSaturationGreen_dataChanged(float data)
{
    emit sgSetSaturation(DisplayProfileOptionsInfo::AxisGreen, data);
}

void AdvancedEditorView::on_tssSaturationBlue_dataChanged(float data)
{
    emit sgSetSaturation(DisplayProfileOptionsInfo::AxisBlue, data);
}

void AdvancedEditorView::on_tssSaturationCyan_dataChanged(float data)
{
    emit sgSetSaturation(DisplayProfileOptionsInfo::AxisCyan, data);
}

void AdvancedEditorView::on_tssSaturationMagenta_dataChanged(float data)
{
    emit sgSetSaturation(DisplayProfileOptionsInfo::AxisMagenta, data);
}

void AdvancedEditorView::on_tssSaturationYellow_dataChanged(float data)
{
    emit sgSetSaturation(DisplayProfileOptionsInfo::AxisYellow, data);
}
