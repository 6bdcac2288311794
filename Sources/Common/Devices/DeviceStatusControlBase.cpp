/*
 * Fills the labels of a generated form with the pictures, title and message of a device status
 * panel. Derived panels receive the device events and call the protected show functions, which
 * combine the small setters; most of those setters are virtual, so a panel can redirect a single
 * label. Passing a null pixmap is how a picture is removed. Message texts go through
 * setMessageText(), which refits the label, and the box remembered from the form is the state that
 * every refit starts from.
 */
#include "DeviceStatusControlBase.h"

#include "DeviceController.h"
#include "DeviceErrorText.h"
#include "Logger.h"

#include "ui_DeviceStatusBaseWidget.h"

DeviceStatusControlBase::DeviceStatusControlBase(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::DeviceStatusBaseWidget>())
    , m_calibratedPixmap(devicePicture(QStringLiteral("DSD-CALstate-true")))
    , m_notCalibratedPixmap(devicePicture(QStringLiteral("DSD-CALstate-false")))
    , m_notCalibratedPixmap2(devicePicture(QStringLiteral("DSD-CALstate-false")))
    , m_noDevicePixmap(devicePicture(QStringLiteral("DSD-nodevice")))
    , m_uvIncludedPixmap(devicePicture(QStringLiteral("DSD-Mode-UVincluded")))
    , m_m0m2Pixmap(devicePicture(QStringLiteral("DSD-Mode-M0M2")))
    , m_uvCutPixmap(devicePicture(QStringLiteral("DSD-Mode-UVcut")))
    , m_obcPixmap(devicePicture(QStringLiteral("DSD-Mode-OBC")))
    , m_dualScanPixmap(devicePicture(QStringLiteral("DSD-Dual-Scan")))
    , m_m012Pixmap(devicePicture(QStringLiteral("DSD-Mode-M012")))
    , m_barcodePixmap(devicePicture(QStringLiteral("DSD-Ostrel-Barcode")))
    , m_spotPixmap(devicePicture(QStringLiteral("DSD-Vexa-Spot")))
    , m_screenPixmap(devicePicture(QStringLiteral("DSD-Screen")))
    , m_ambientPixmap(devicePicture(QStringLiteral("DSD-Mode-Ambient")))
    , m_singleScanPixmap(devicePicture(QStringLiteral("DSD-Single-Scan")))
    , m_standardPixmap(devicePicture(QStringLiteral("DSD-KOVA")))
    , m_errorPixmap(devicePicture(QStringLiteral("DSD-Error")))
{
    m_ui->setupUi(this);
    // Must follow setupUi(), which gives the label its geometry, and come before any refit,
    // because later the label may already be enlarged. The event filter goes in after it, so a
    // font change finds a valid box.
    m_messageBox = m_ui->lblStatusMessage->geometry();
    m_ui->lblStatusMessage->installEventFilter(this);
    setStandardPixmap(QPixmap());
}

// Defined here because the header just forward-declares the form class, and unique_ptr needs the
// complete type to delete it.
DeviceStatusControlBase::~DeviceStatusControlBase() = default;

// A name without a matching resource gives a null pixmap, which shows as an empty label rather
// than an error.
QPixmap DeviceStatusControlBase::devicePicture(const QString& name)
{
    return QPixmap(QStringLiteral(":/miroskin/Devices/%1-332x92.png").arg(name));
}

// Empty defaults for events that a panel may ignore; not found, found and device error are pure
// virtual and must be handled.
void DeviceStatusControlBase::modeChanged(QuorvaneDevice::DeviceController*) {}
void DeviceStatusControlBase::calibrationStarted() {}
void DeviceStatusControlBase::calibrationFinished(QuorvaneDevice::DeviceController*, int) {}
void DeviceStatusControlBase::calibrationStatusChanged(QuorvaneDevice::DeviceController*) {}
void DeviceStatusControlBase::measurementStarted() {}

void DeviceStatusControlBase::setDevicePixmap(const QPixmap& pixmap)
{
    m_ui->lblDevice->setPixmap(pixmap);
}

// The text lands in the same title label that setStatusText() writes, so the later call wins.
void DeviceStatusControlBase::setCalibrationState(const QString& text, const QPixmap& pixmap)
{
    m_ui->lblCalibrationStatus->setPixmap(pixmap);
    m_ui->lblTitle->setText(text);
}

// Both labels are replaced on each call, so passing a null pixmap for one clears what an earlier
// call put there.
void DeviceStatusControlBase::setModePixmaps(const QPixmap& filterPixmap, const QPixmap& uvPixmap)
{
    m_ui->lblNoFilter->setPixmap(filterPixmap);
    m_ui->lblUVCut->setPixmap(uvPixmap);
}

void DeviceStatusControlBase::setBarcodePixmap(const QPixmap& pixmap)
{
    m_ui->lblBarCode->setPixmap(pixmap);
}

void DeviceStatusControlBase::setScanModePixmap(const QPixmap& pixmap)
{
    m_ui->lblScanMode->setPixmap(pixmap);
}

void DeviceStatusControlBase::setStandardPixmap(const QPixmap& pixmap)
{
    m_ui->lblKOVA->setPixmap(pixmap);
}

void DeviceStatusControlBase::setWarningPixmap(const QPixmap& pixmap)
{
    m_ui->lblWarning->setPixmap(pixmap);
}

void DeviceStatusControlBase::showError(int errorCode)
{
    setWarningPixmap(m_errorPixmap);
    setMessageText(deviceErrorText(errorCode));
}

// Empties the message whatever it says, including progress texts, so a message that should remain
// has to be set after this call.
void DeviceStatusControlBase::clearError()
{
    setWarningPixmap(QPixmap());
    setMessageText(QString());
}

void DeviceStatusControlBase::setMessageText(const QString& text)
{
    m_ui->lblStatusMessage->setText(text);
    fitMessage();
}

// A message with more lines than its box holds takes the free room below
// the box: down to the page number when that shows, else as far down as
// the page number would reach.
void DeviceStatusControlBase::fitMessage()
{
    QLabel* message = m_ui->lblStatusMessage;
    const QRect pageNumber = m_ui->lblPageNumber->geometry();
    // This is the first pixel row the message may not use. QRect::bottom() is the last row inside
    // the rectangle, hence the + 1 when the page number is hidden.
    const int bottom = m_ui->lblPageNumber->isHidden() ? pageNumber.bottom() + 1 : pageNumber.top();
    // Starting from the form's box instead of the current geometry lets the label shrink again
    // after a long message.
    QRect box = m_messageBox;
    const int needed = message->heightForWidth(box.width());
    // For a box with top 40 and height 30, a text needing 50 and a page number at 80, the smaller
    // of 90 and 80 is 80, so the last row becomes 79 and the height 40. The - 1 again turns an
    // exclusive edge into QRect's inclusive bottom.
    if (needed > box.height())
        box.setBottom(qMin(box.top() + needed, bottom) - 1);
    if (message->geometry() != box)
        message->setGeometry(box);
}

// A font change alters the height the text needs without passing through setMessageText(). The
// event is not consumed, so the label still handles it itself.
bool DeviceStatusControlBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->lblStatusMessage && event->type() == QEvent::FontChange)
        fitMessage();
    return QWidget::eventFilter(watched, event);
}

void DeviceStatusControlBase::setStatusText(const QString& text)
{
    m_ui->lblTitle->setText(text);
}

void DeviceStatusControlBase::setPageCounter(int page, int pageCount)
{
    m_ui->lblPageNumber->setText(QStringLiteral("%1/%2").arg(page).arg(pageCount));
    m_ui->lblPageNumber->show();
    m_ui->lblPageIcon->show();
}

void DeviceStatusControlBase::setPageNumber(int page)
{
    const bool shown = page != -1;
    if (shown)
        m_ui->lblPageNumber->setText(QStringLiteral("%1").arg(page));
    m_ui->lblPageNumber->setVisible(shown);
    m_ui->lblPageIcon->setVisible(shown);
    // Has to come after the visibility change, because the refit reads whether the page number is
    // hidden to find the room available.
    fitMessage();
}

// The barcode picture is left as it is, and without hidePageNumber the page number is too.
void DeviceStatusControlBase::showNotFoundState(const QString& title, bool hidePageNumber)
{
    setDevicePixmap(m_noDevicePixmap);
    setCalibrationState(title, QPixmap());
    setMessageText(tr("please connect your measurement instrument to your computer."));
    setModePixmaps(QPixmap(), QPixmap());
    setScanModePixmap(QPixmap());
    if (hidePageNumber)
        setPageNumber(-1);
    // Removes just the picture; clearError() would also wipe the message set above.
    setWarningPixmap(QPixmap());
    setStandardPixmap(QPixmap());
}

void DeviceStatusControlBase::showFoundBadge()
{
    setStandardPixmap(m_standardPixmap);
    clearError();
}

// The title is the same for 0 and -1, but each has its own pixmap member.
void DeviceStatusControlBase::showCalibrationState(int status)
{
    if (status == 1)
        setCalibrationState(tr("Device ready"), m_calibratedPixmap);
    else if (status == 0)
        setCalibrationState(tr("Device not calibrated"), m_notCalibratedPixmap);
    else if (status == -1)
        setCalibrationState(tr("Device not calibrated"), m_notCalibratedPixmap2);
}

// Any mode but 0 and 2 clears both pictures, so no stale condition stays on screen. The panel name
// should be the class name, as it forms both the source file and the function named in the log
// entry.
void DeviceStatusControlBase::showIlluminationCondition(int illuminationMode, const QString& panelName)
{
    if (illuminationMode == 2) {
        setModePixmaps(QPixmap(), m_uvCutPixmap);
    } else if (illuminationMode == 0) {
        setModePixmaps(QPixmap(), m_uvIncludedPixmap);
    } else {
        setModePixmaps(QPixmap(), QPixmap());
        Logger::mainLog()->error(QStringLiteral("%1.cpp").arg(panelName),
                                 QStringLiteral("%1::deviceBecameReady(): Unsupported illumination mode %2.")
                                     .arg(panelName)
                                     .arg(illuminationMode));
    }
}

// Codes of 1 and above are failures: the text is shown and the calibration picture and warning
// stay untouched. Any other code empties the message, including a "calibrating" text, and the
// controller is read just in that case.
void DeviceStatusControlBase::showCalibrationResult(QuorvaneDevice::DeviceController* controller, int errorCode,
                                                    const QString& errorText)
{
    if (errorCode >= 1) {
        setMessageText(errorText);
        return;
    }
    clearError();
    showCalibrationState(controller->calibrationStatus());
}
