/*
 * Runs the page that sends a stored calibration file to a monitor. Selecting a display starts a
 * short timer, the timer starts the connection thread, and the thread's queued result either fills
 * the preset and file lists or shows the failure. Choices go to the workflow as signals, and the
 * summary of a chosen file is read back from the display controller. One button both starts and
 * cancels a send, with m_loading telling the two apart. The controller's signals then drive the
 * progress bar until the end signal makes the page ready again.
 */
#include "LoadCalibrationView.h"

#include "BaseDisplayController.h"
#include "CalibrationPageSteps.h"
#include "Customization.h"
#include "Exception.h"
#include "LoadCalibrationWorkflow.h"
#include "Logger.h"
#include "MultipleDisplaySelectorWidget.h"
#include "OverrideCursor.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QComboBox>
#include <QDebug>
#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>

namespace LoadCalibrationPage {

// The context for texts set at run time; the form's own texts use "LoadCalibrationForm".
constexpr const char* Context = "LoadCalibrationView";

QString tr(const char* text)
{
    return QCoreApplication::translate(Context, text);
}

QString valueRow(const QString& label, const QString& value)
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside a label or value
    // stays as it is.
    return QStringLiteral("<tr><td style=\"%1\">%2</td><td>%3</td></tr>")
        .arg(CalibrationPageSteps::highlightCellStyle(), label, value);
}

QString number(double value)
{
    // Six significant digits without trailing zeros: 2.2 gives "2.2" and 1234567 gives
    // "1.23457e+06".
    return QString::number(value, 'g', 6);
}

// Throws instead of returning null, so callers need a try block; calibrationSummary() leaves the
// catching to on_cbxCalFile_activated().
BaseDisplayController* controller()
{
    BaseDisplayController* found = Customization::getInstance()->displayController();
    if (!found)
        throw Exception(QStringLiteral("No display controller."));
    return found;
}

// The white point as its name, its temperature or its chromaticity.
QString whitePointRow(BaseDisplayController* controller)
{
    const QString label = tr("White Point:");
    QString name;
    if (controller->whitePointName(name))
        return valueRow(label, name);
    double x = 0, y = 0;
    // With neither a name nor coordinates the row is left out of the table.
    if (!controller->whitePoint(x, y))
        return QString();
    // Any positive Y would do, because colour temperature depends on the chromaticity x and y and
    // not on the luminance.
    Quvx::YxyColorValue white(1.0, x, y);
    Quvx::XYZColorValue xyz;
    double temperature = 0;
    // The cast drops the fraction, so 6503.7 is shown as "6503K". If either step fails, the
    // coordinates are shown instead.
    if (white.convertTo(xyz) && xyz.colorTemperature(temperature))
        return valueRow(label, QStringLiteral("%1K").arg(static_cast<long long>(temperature)));
    return QStringLiteral("<tr><td style=\"%1\">%2</td><td>x=%3, y=%4</td></tr>")
        .arg(CalibrationPageSteps::highlightCellStyle(), label, number(x), number(y));
}

}

LoadCalibrationView::LoadCalibrationView(QWidget* parent)
    : QWidget(parent)
{
    m_form.setupUi(this);
    m_form.edConnectedDisplay->setReadOnly(true);
    m_form.txtSelectedFileData->setReadOnly(true);
    m_form.txtErrorHelp->setReadOnly(true);
    // Three steps for each percent; onLoadProgress() scales by the same factor, so the two must
    // change together.
    m_form.loadingProgressBar->setRange(0, 300);
    m_usbPicture.load(QStringLiteral(":/Marsk/USB-connect.png"));
    // Each new selection restarts the 300 ms, so quick changes of display lead to one connect, for
    // the last of them.
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(300);
    connect(&m_connectTimer, &QTimer::timeout, this, &LoadCalibrationView::onConnectToSelectedDisplay);
}

// Blocks while a connect is still running; wait() returns at once when the thread is not running.
LoadCalibrationView::~LoadCalibrationView()
{
    // The connection thread is the page's: it must end before the page goes.
    m_connectionThread.wait();
}

void LoadCalibrationView::connectSignals()
{
    // Called on show and again on each display selection; a second connect would deliver every
    // signal twice. Without a workflow the flag stays false and the next call tries again.
    if (m_signalsConnected)
        return;
    LoadCalibrationWorkflow* workflow = WorkFlow::getLoadCalibrationWorkflow();
    if (!workflow)
        return;
    connect(this, &LoadCalibrationView::sgSelectPreset, workflow, &LoadCalibrationWorkflow::onSelectPreset);
    connect(this, &LoadCalibrationView::sgSelectFile, workflow, &LoadCalibrationWorkflow::onSelectFile);
    connect(this, &LoadCalibrationView::sgSelectDisplay, workflow, &LoadCalibrationWorkflow::onSelectDisplay);
    connect(this, &LoadCalibrationView::sgLoadCalibrationFinished, workflow,
            &LoadCalibrationWorkflow::onLoadCalibrationFinished);
    // Queued because run() emits on the worker thread, while the slot changes widgets, which Qt
    // allows only on the GUI thread.
    connect(&m_connectionThread, &DisplayControllerThread::sgConnectFinished, this,
            &LoadCalibrationView::onConnectionFinished, Qt::QueuedConnection);
    m_signalsConnected = true;
}

void LoadCalibrationView::disconnectSignals()
{
    // Null when connectSignals() has not succeeded, so there is nothing to disconnect.
    LoadCalibrationWorkflow* workflow = m_signalsConnected ? WorkFlow::getLoadCalibrationWorkflow() : nullptr;
    if (workflow) {
        disconnect(this, &LoadCalibrationView::sgSelectPreset, workflow, &LoadCalibrationWorkflow::onSelectPreset);
        disconnect(this, &LoadCalibrationView::sgSelectFile, workflow, &LoadCalibrationWorkflow::onSelectFile);
        disconnect(this, &LoadCalibrationView::sgSelectDisplay, workflow, &LoadCalibrationWorkflow::onSelectDisplay);
        disconnect(this, &LoadCalibrationView::sgLoadCalibrationFinished, workflow,
                   &LoadCalibrationWorkflow::onLoadCalibrationFinished);
        disconnect(&m_connectionThread, &DisplayControllerThread::sgConnectFinished, this,
                   &LoadCalibrationView::onConnectionFinished);
    }
    m_signalsConnected = false;
}

// Empties the page before each connect. Clearing the preset list matters, because
// onConnectionFinished() fills it only when it is empty. The send state in m_loading is left
// alone.
void LoadCalibrationView::reset()
{
    m_form.connectErrorWidget->hide();
    m_form.edSelectedDisplay->clear();
    m_form.cbxCalFile->clear();
    m_form.cbxCalPreset->clear();
    m_form.txtSelectedFileData->setHtml(QString());
    m_form.lblLoadingStatusMessage->hide();
    m_form.loadingProgressBar->hide();
}

QString LoadCalibrationView::displayLabel() const
{
    return CalibrationPageSteps::displayLabel(WorkFlow::getLoadCalibrationWorkflow(), "LoadCalibrationWorkflow error.");
}

void LoadCalibrationView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    qDebug() << "LoadCalibrationView::showEvent";
    connectSignals();
    reset();
}

void LoadCalibrationView::hideEvent(QHideEvent* event)
{
    qDebug() << "LoadCalibrationView::hideEvent";
    // The controller's send signals are not cut here but in onLoadCalibrationFinished(), so the
    // page still resets itself when a load ends while it is hidden.
    disconnectSignals();
    QWidget::hideEvent(event);
}

void LoadCalibrationView::on_displaySelectorWidget_displaySelected(DisplayInfo di)
{
    // Makes up for a showEvent() that found no workflow, so that sgSelectDisplay below has a
    // receiver.
    connectSignals();
    LoadCalibrationWorkflow* workflow = WorkFlow::getLoadCalibrationWorkflow();
    if (!workflow)
        return;
    // The first selection connects only when there is no real choice. With one display it goes
    // straight on; with three it shows the prompt, and the next selection connects. The flag is
    // cleared in both cases.
    if (workflow->isFirstDisplaySelection()) {
        workflow->setFirstDisplaySelection(false);
        if (m_form.displaySelectorWidget->displayCount() >= 2) {
            CalibrationPageSteps::showConnectionPrompt(m_form, LoadCalibrationPage::tr("Select a display to load."),
                                                       LoadCalibrationPage::Context);
            return;
        }
    }
    // The workflow hears of the choice before the timer runs, because the connect step takes its
    // display label from the workflow.
    emit sgSelectDisplay(di);
    m_connectTimer.start();
}

void LoadCalibrationView::on_displaySelectorWidget_noDisplaysFound()
{
    qDebug() << "No displays found.";
}

void LoadCalibrationView::onConnectToSelectedDisplay()
{
    try {
        reset();
        CalibrationPageSteps::showConnectionPrompt(m_form, LoadCalibrationPage::tr("Connecting to display:"),
                                                   LoadCalibrationPage::Context);
        // Done before the thread starts: an exception here ends the attempt with a log entry and
        // no connect.
        m_form.edSelectedDisplay->setText(displayLabel());
        // Looked up for each attempt, as the current display may have changed. A null is passed
        // on, and the thread then reports failure.
        m_connectionThread.setController(Customization::getInstance()->displayController());
        m_connectionThread.start(QThread::InheritPriority);
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
    }
}

void LoadCalibrationView::on_btnConnectRetry_clicked()
{
    onConnectToSelectedDisplay();
}

void LoadCalibrationView::onConnectionFinished(bool success)
{
    qDebug().noquote() << QStringLiteral("Connection finished ") + (success ? "true" : "false");
    if (!success) {
        // The code can be read now because run() stores it before it emits the signal.
        CalibrationPageSteps::showConnectionFailure(m_form, m_connectionThread.resultCode(),
                                                    LoadCalibrationPage::Context);
        return;
    }
    // The item data 1 to 3 is the preset number; findData() below and on_cbxCalPreset_activated()
    // work with it, not with the text. The check for an empty list prevents double entries.
    if (m_form.cbxCalPreset->count() == 0) {
        m_form.cbxCalPreset->addItem(LoadCalibrationPage::tr("Calibration 1"), 1);
        m_form.cbxCalPreset->addItem(LoadCalibrationPage::tr("Calibration 2"), 2);
        if (Customization::getInstance()->hasThirdCalibrationPreset())
            m_form.cbxCalPreset->addItem(LoadCalibrationPage::tr("Calibration 3"), 3);
    }
    // Setting the index in code does not emit activated(), so the workflow's own preset is not
    // sent back to it. For a preset not in the list findData() gives -1, which leaves nothing
    // selected.
    if (LoadCalibrationWorkflow* workflow = WorkFlow::getLoadCalibrationWorkflow())
        m_form.cbxCalPreset->setCurrentIndex(m_form.cbxCalPreset->findData(workflow->preset()));
    fillCalibrationFiles();
    m_form.stackedWidget->setCurrentIndex(1);
    // The file list has just gone back to its first entry, so the button waits until
    // on_cbxCalFile_activated() accepts a file.
    m_form.btnLoadCalibration->setEnabled(false);
    m_form.lblLoadingStatusMessage->hide();
    m_form.loadingProgressBar->hide();
    m_form.btnLoadCalibration->setText(LoadCalibrationPage::tr("Load Calibration"));
    try {
        m_form.edConnectedDisplay->setText(displayLabel());
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
    }
}

void LoadCalibrationView::fillCalibrationFiles()
{
    m_form.cbxCalFile->clear();
    QList<QFileInfo> files;
    BaseDisplayController* controller = Customization::getInstance()->displayController();
    LoadCalibrationWorkflow* workflow = WorkFlow::getLoadCalibrationWorkflow();
    const DisplayInfo* display = workflow ? workflow->selectedDisplay() : nullptr;
    const QString serial = display ? display->serialNumber : QString();
    // The serial number is empty when no display is selected. A missing controller and a search
    // that returns false both lead to the single entry without a path.
    if (!controller || !controller->findCalibrationFiles(serial, WorkspaceUtilities::calibrationsFolder(), files)) {
        m_form.cbxCalFile->addItem(LoadCalibrationPage::tr("-- No calibrations available --"), QString());
        return;
    }
    // This prompt takes index 0 and files start at 1, which on_cbxCalFile_activated() relies on.
    m_form.cbxCalFile->addItem(LoadCalibrationPage::tr("-- Select calibration file --"), QString());
    // The text drops only the last suffix, so "a.b.cal" is listed as "a.b"; the data holds the
    // resolved full path.
    for (const QFileInfo& file : files)
        m_form.cbxCalFile->addItem(file.completeBaseName(), file.canonicalFilePath());
}

void LoadCalibrationView::on_cbxCalPreset_activated(int index)
{
    emit sgSelectPreset(
        DisplayProfileOptionsInfo::eDisplayPreset(m_form.cbxCalPreset->itemData(index, Qt::UserRole).toInt()));
}

void LoadCalibrationView::on_cbxCalFile_activated(int index)
{
    OverrideCursor wait(Qt::WaitCursor);
    QString summary;
    bool loadable = false;
    // For entry 0 the workflow stays null, so the code below clears the summary and disables the
    // button.
    LoadCalibrationWorkflow* workflow = index > 0 ? WorkFlow::getLoadCalibrationWorkflow() : nullptr;
    if (workflow) {
        const QString path = m_form.cbxCalFile->itemData(index, Qt::UserRole).toString();
        // isCalibrationLoaded() is asked right after this, so the workflow's slot must run inside
        // the emit; with a queued connection the answer would still be about the previous file.
        emit sgSelectFile(path);
        loadable = true;
        bool summarised = false;
        if (workflow->isCalibrationLoaded()) {
            try {
                summary = calibrationSummary();
                summarised = true;
            } catch (const Exception& e) {
                Logger::displayError(LOG_LOCATION, e.text());
            }
        }
        // Covers both a file the workflow did not load and a summary that threw. Either way the
        // error text replaces the summary and the button is disabled.
        if (!summarised) {
            const QString highlight = CalibrationPageSteps::highlightCellStyle();
            const QString plain = CalibrationPageSteps::plainCellStyle();
            summary = CalibrationPageSteps::htmlHead()
                      + CalibrationPageSteps::singleCellRow(highlight, LoadCalibrationPage::tr("Could not load calibration file:"))
                      + CalibrationPageSteps::singleCellRow(plain, path)
                      + CalibrationPageSteps::singleCellRow(plain, QString())
                      + CalibrationPageSteps::singleCellRow(highlight, LoadCalibrationPage::tr("File format error."))
                      + CalibrationPageSteps::htmlTail();
            loadable = false;
        }
    }
    m_form.lblLoadingStatusMessage->hide();
    m_form.loadingProgressBar->hide();
    m_form.txtSelectedFileData->setHtml(summary);
    m_form.btnLoadCalibration->setEnabled(loadable);
}

// Asks for each value by name first and by number second, and leaves the row out when the
// controller has neither. Exceptions pass to the caller.
QString LoadCalibrationView::calibrationSummary()
{
    using LoadCalibrationPage::valueRow;
    BaseDisplayController* controller = LoadCalibrationPage::controller();
    QString text = CalibrationPageSteps::htmlHead();
    QString name;
    if (controller->colorSpaceName(name))
        text += valueRow(LoadCalibrationPage::tr("Color Space:"), name);
    text += LoadCalibrationPage::whitePointRow(controller);
    double value = 0;
    // The name only tells that the luminance is a named one; the row reads "Native" whatever the
    // name is. Gamma works the same way with "sRGB".
    if (controller->luminanceName(name))
        text += valueRow(LoadCalibrationPage::tr("Luminance:"), LoadCalibrationPage::tr("Native"));
    else if (controller->luminance(value))
        text += valueRow(LoadCalibrationPage::tr("Luminance:"), LoadCalibrationPage::number(value));
    if (controller->gammaName(name))
        text += valueRow(LoadCalibrationPage::tr("Gamma:"), QStringLiteral("sRGB"));
    else if (controller->gamma(value))
        text += valueRow(LoadCalibrationPage::tr("Gamma:"), LoadCalibrationPage::number(value));
    text += CalibrationPageSteps::htmlTail();
    LoadCalibrationWorkflow* workflow = WorkFlow::getLoadCalibrationWorkflow();
    // A missing profile adds a warning below the table but does not stop the load: the summary
    // still returns normally, so the caller enables the button.
    if (workflow && !workflow->isAssociatedProfileFound()) {
        const QString highlight = CalibrationPageSteps::highlightCellStyle();
        const QString plain = CalibrationPageSteps::plainCellStyle();
        text += QStringLiteral("<br/>") + CalibrationPageSteps::htmlHead()
                + CalibrationPageSteps::singleCellRow(
                    highlight, LoadCalibrationPage::tr("Warning: Could not find the associated profile file:"))
                + CalibrationPageSteps::singleCellRow(plain, workflow->associatedProfilePath())
                + CalibrationPageSteps::singleCellRow(plain, QString())
                + CalibrationPageSteps::singleCellRow(
                    plain, LoadCalibrationPage::tr("You can still load the calibration, but accuracy may be impaired."))
                + CalibrationPageSteps::htmlTail();
    }
    return text;
}

// Locks the three choices during a send, so the display, preset and file cannot be changed from
// this page meanwhile.
void LoadCalibrationView::setListsEnabled(bool enabled)
{
    m_form.cbxCalPreset->setEnabled(enabled);
    m_form.cbxCalFile->setEnabled(enabled);
    m_form.displaySelectorWidget->setEnabled(enabled);
}

void LoadCalibrationView::on_btnLoadCalibration_clicked()
{
    // Stays as the status when starting throws; the other paths overwrite it.
    QString status = LoadCalibrationPage::tr("Load failed to start.");
    if (m_loading) {
        try {
            LoadCalibrationPage::controller()->cancelSendCalibration();
        } catch (const Exception& e) {
            Logger::displayError(LOG_LOCATION, e.text());
        }
        m_form.loadingProgressBar->hide();
        status = LoadCalibrationPage::tr("Canceling...");
        // Keeps another click from starting a load while this one is still ending;
        // onLoadCalibrationFinished() enables the button and restores its text.
        m_form.btnLoadCalibration->setEnabled(false);
        m_loading = false;
    } else {
        try {
            BaseDisplayController* controller = LoadCalibrationPage::controller();
            // The signals are connected only after a successful start, so a failed one leaves no
            // connections behind.
            if (!controller->sendCalibration())
                throw Exception(QStringLiteral("The calibration failed to start."));
            // After a cancel, a new load can begin while the old connections still stand; the flag
            // keeps them from being made twice.
            if (!m_sendSignalsConnected) {
                // Remembered because displayController() may answer another controller by the time
                // the send ends, and the disconnect must reach this one.
                m_sender = controller;
                connect(controller, &BaseDisplayController::sgSendComplete, this,
                        &LoadCalibrationView::onLoadCalibrationFinished);
                connect(controller, &BaseDisplayController::sgSendProgress, this, &LoadCalibrationView::onLoadProgress);
                connect(controller, &BaseDisplayController::sgSendMessage, this, &LoadCalibrationView::onLoadMessage);
                m_sendSignalsConnected = true;
            }
            m_form.loadingProgressBar->setValue(0);
            m_form.loadingProgressBar->show();
            m_form.btnLoadCalibration->setText(LoadCalibrationPage::tr("Cancel"));
            status = LoadCalibrationPage::tr("Loading...");
            // Set last, so an exception above leaves it false: the lists stay enabled and the next
            // click tries to start again.
            m_loading = true;
        } catch (const Exception& e) {
            Logger::displayError(LOG_LOCATION, e.text());
        }
    }
    setListsEnabled(!m_loading);
    m_form.lblLoadingStatusMessage->setText(status);
    m_form.lblLoadingStatusMessage->show();
}

void LoadCalibrationView::onLoadProgress(float percent)
{
    // Matches the bar's range of 0 to 300 and cuts the fraction: 33.5 percent gives 100.5 and so
    // 100, and 100 percent gives 300.
    const int value = static_cast<int>(percent * 3.0);
    qDebug().noquote() << QStringLiteral("LoadCalibrationView::onLoadProgress(%1 = %2)").arg(percent).arg(value);
    m_form.loadingProgressBar->setValue(value);
}

void LoadCalibrationView::onLoadMessage(QString msg)
{
    qDebug().noquote() << QStringLiteral("LoadCalibrationView::onLoadMessage(%1)").arg(msg);
    m_form.lblLoadingStatusMessage->setText(msg);
}

// The common end of a send, which undoes what on_btnLoadCalibration_clicked() set up.
void LoadCalibrationView::onLoadCalibrationFinished(bool success, QString message)
{
    // Disconnecting here lets the next load connect to whichever controller is current then.
    if (m_sendSignalsConnected && m_sender) {
        disconnect(m_sender, &BaseDisplayController::sgSendComplete, this,
                   &LoadCalibrationView::onLoadCalibrationFinished);
        disconnect(m_sender, &BaseDisplayController::sgSendProgress, this, &LoadCalibrationView::onLoadProgress);
        disconnect(m_sender, &BaseDisplayController::sgSendMessage, this, &LoadCalibrationView::onLoadMessage);
    }
    m_sendSignalsConnected = false;
    m_sender = nullptr;
    m_form.lblLoadingStatusMessage->setText(message);
    m_form.loadingProgressBar->hide();
    m_form.btnLoadCalibration->setEnabled(true);
    m_loading = false;
    setListsEnabled(true);
    m_form.btnLoadCalibration->setText(LoadCalibrationPage::tr("Load Calibration"));
    // Emitted last, so a receiver finds the page unlocked and ready for another load.
    emit sgLoadCalibrationFinished(success);
}

void LoadCalibrationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Starts from the picture loaded in the constructor, not from the copy on the label, so
    // repeated resizing does not add up losses.
    CalibrationPageSteps::showScaled(m_form.lblConnectUsb, m_usbPicture, QSize(468, 487));
}
