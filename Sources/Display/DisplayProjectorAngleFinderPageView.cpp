/*
 * Runs the projector aiming check as a full-screen page: it paints a layout, requests a
 * measurement, hands the result to the model and repeats while the model returns true. The model
 * answers through signals, whose slots switch the layout, show a message with or without an arrow,
 * or leave the page. These slots share m_layout and m_result with paintEvent(), which chooses the
 * picture from them. Readings and delayed starts are ignored while the page is hidden.
 */
#include "DisplayProjectorAngleFinderPageView.h"

#include "DeviceController.h"
#include "DeviceSettings.h"
#include "DisplayPatchTiming.h"
#include "GuidedPageSupport.h"
#include "MeasuredColorValue.h"
#include "Utilities.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ProjectorAimViewLocal {

constexpr int FirstMeasureDelayMs = 500;
constexpr int RetryMeasureDelayMs = 250;
constexpr unsigned long LayoutSettleMs = 200;
// Compared with the default display device type in isColorimeter(), which here decides only the
// wording of messages.
constexpr int ColorimeterType = 11;

// The local static is translated at the first call rather than during program start, when no
// translator could be installed yet.
const QString& realignText()
{
    static const QString text = DisplayProjectorAngleFinderPageView::tr(
        "Align the measurement device until the optics are pointing at the center of the projected image and then try "
        "again.");
    return text;
}

}

// Builds the message panel and wires its buttons and the model's signals. The label and the
// buttons take m_panel as parent, so m_panel has to be initialised before them.
DisplayProjectorAngleFinderPageView::DisplayProjectorAngleFinderPageView(DisplayProjectorAngleFinderPageModel* model,
                                                                         const std::string& deviceIdentifier)
    : BaseDeviceView(nullptr, deviceIdentifier, nullptr)
    , m_model(model)
    , m_panel(new QWidget(this))
    , m_message(new QLabel(m_panel))
    , m_continue(new QPushButton(tr("Continue without adjustments"), m_panel))
    , m_cancel(new QPushButton(tr("Cancel"), m_panel))
    , m_tryAgain(new QPushButton(tr("Try Again"), m_panel))
{
    m_message->setWordWrap(true);
    m_message->setFont(QFont(QStringLiteral("Arial"), 14));
    m_message->setAlignment(Qt::AlignCenter);
    // The messages contain HTML line breaks, which plain text format would show as characters.
    m_message->setTextFormat(Qt::RichText);
    auto* column = new QVBoxLayout(m_panel);
    auto* messageRow = new QHBoxLayout();
    messageRow->addSpacing(50);
    messageRow->addWidget(m_message);
    messageRow->addSpacing(50);
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setSpacing(0);
    buttonRow->addSpacing(20);
    // This empty widget and the one after the buttons have equal stretch, which keeps the buttons
    // in the middle.
    buttonRow->addWidget(new QWidget(m_panel), 1);
    buttonRow->addWidget(m_continue);
    buttonRow->addWidget(m_cancel);
    buttonRow->addWidget(m_tryAgain);
    buttonRow->addWidget(new QWidget(m_panel), 1);
    buttonRow->addSpacing(20);
    column->addLayout(messageRow);
    column->addLayout(buttonRow);
    auto* page = new QVBoxLayout(this);
    page->addStretch();
    page->addWidget(m_panel);
    page->addSpacing(50);
    m_panel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &DisplayProjectorAngleFinderPageView::cancelProcess);
    connect(m_tryAgain, &QPushButton::clicked, this, &DisplayProjectorAngleFinderPageView::onStartProcessAgain);
    connect(m_continue, &QPushButton::clicked, this, &DisplayProjectorAngleFinderPageView::onContinueAnyhow);
    // With model and view in one thread, these slots run inside addMeasurement(), so the layout
    // has changed or the page has been left by the time it returns.
    connect(m_model, &DisplayProjectorAngleFinderPageModel::sgMeasurementsDone, this,
            &DisplayProjectorAngleFinderPageView::onMeasurementDone);
    connect(m_model, &DisplayProjectorAngleFinderPageModel::sgShowNextBarState, this,
            &DisplayProjectorAngleFinderPageView::onNextBarState);
    connect(m_model, &DisplayProjectorAngleFinderPageModel::sgRelocateDevice, this,
            &DisplayProjectorAngleFinderPageView::onRelocateDevice);
    connect(m_model, &DisplayProjectorAngleFinderPageModel::sgWhitePatchFailed, this,
            &DisplayProjectorAngleFinderPageView::onWhitePatchFailed);
}

// Starts a run from the white reference. Unlike onStartProcessAgain() it also resets the attempts,
// which onPageShown() leaves alone.
void DisplayProjectorAngleFinderPageView::startMeasuring()
{
    BaseDeviceView::clearMeasureFlags(PageActionNext);
    setWindowState(Qt::WindowFullScreen);
    // Changing window flags hides a visible widget, so show() has to come afterwards.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QRect geometry = Utilities::getInstance()->mainScreenGeometry();
    setGeometry(geometry);
    m_width = geometry.width();
    m_height = geometry.height();
    m_layout = OrientationCentered;
    m_result = OrientationCentered;
    m_panel->hide();
    show();
    m_model->resetAttempts();
    m_model->onPageShown();
    setPatchColor(m_model->patchColor());
    update();
    // update() only schedules a repaint, so events are handled before the wait; otherwise the wait
    // could pass with the old picture still on the screen.
    Utilities::getInstance()->processDeviceEvents();
    Utilities::getInstance()->sleepMs(DisplayPatchTiming::scaled(ProjectorAimViewLocal::LayoutSettleMs));
    // Measuring starts from the event loop after a further delay; with this as context, the call
    // is dropped if the page is destroyed first.
    QTimer::singleShot(DisplayPatchTiming::scaled(ProjectorAimViewLocal::FirstMeasureDelayMs), this,
                       &DisplayProjectorAngleFinderPageView::onDelayedMeasureNextPatch);
}

void DisplayProjectorAngleFinderPageView::onDelayedMeasureNextPatch()
{
    if (isVisible())
        requestMeasurement();
}

void DisplayProjectorAngleFinderPageView::requestMeasurement()
{
    measure();
}

bool DisplayProjectorAngleFinderPageView::isColorimeter() const
{
    return DeviceSettings::instance()->defaultDisplayDeviceType() == ProjectorAimViewLocal::ColorimeterType;
}

void DisplayProjectorAngleFinderPageView::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                               const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    if (!controller || measurements.empty() || !isVisible())
        return;
    if (resumePageChange())
        return;
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    // A false from either call ends the loop. When it comes from the model, its signal has already
    // shown a message or left the page.
    if (!processMeasurements(measurements.front(), measured) || !m_model->addMeasurement(measured)) {
        setIdle(true);
        return;
    }
    // Events are handled while the next layout is being shown, so a page change may have been
    // requested since the check above.
    if (!isNextRequested() && !isPreviousRequested())
        requestMeasurement();
}

// Returns only after the settle time, so the reading that follows is not taken from the previous
// layout.
void DisplayProjectorAngleFinderPageView::onNextBarState(eDeviceOrientationCheck barPosition)
{
    m_layout = barPosition;
    update();
    Utilities::getInstance()->processDeviceEvents();
    Utilities::getInstance()->sleepMs(DisplayPatchTiming::scaled(ProjectorAimViewLocal::LayoutSettleMs));
}

// Turns the model's result into the text for the user. A layout name stands here for the side the
// instrument points to, so OrientationLeftBlack reads as too far left. Values without a message,
// such as OrientationCentered, give an empty string.
QString DisplayProjectorAngleFinderPageView::relocationText(eDeviceOrientationCheck result) const
{
    const QString& realign = ProjectorAimViewLocal::realignText();
    switch (result) {
    case OrientationBlack:
        return tr("The measurement device is not pointing at the screen.  <br>") + realign;
    case OrientationLeftBlack:
    case OrientationRightBlack:
    case OrientationLeftAndHigh:
    case OrientationRightAndHigh:
    case OrientationLeftAndLow:
    case OrientationRightAndLow: {
        static const QMap<int, QString> sides{{OrientationLeftBlack, tr("left")},
                                              {OrientationRightBlack, tr("right")},
                                              {OrientationLeftAndHigh, tr("left and too high")},
                                              {OrientationRightAndHigh, tr("right and too high")},
                                              {OrientationLeftAndLow, tr("left and too low")},
                                              {OrientationRightAndLow, tr("right and too low")}};
        return tr("The measurement device is pointing too far %1.  <br>").arg(sides.value(result)) + realign;
    }
    case OrientationTopBlack:
    case OrientationBottomBlack: {
        const QString side = result == OrientationTopBlack ? tr("high") : tr("low");
        if (isColorimeter())
            return tr("The measurement device is pointing too %1.  <br>").arg(side) + realign;
        return tr("The measurement device is pointing too %1.  <br>Adjust the measurement device's holder until the "
                  "optics are pointing at the center of the projected image and then try again.")
            .arg(side);
    }
    case OrientationTooFarAway:
        return tr("The measurement device is too far away from the screen.  <br>Move the device closer towards the "
                  "center of the projected image and then try again.");
    case OrientationNoData:
        return tr("Error: Cannot retrieve measurement data.");
    default:
        return QString();
    }
}

void DisplayProjectorAngleFinderPageView::onRelocateDevice(eDeviceOrientationCheck barPosition)
{
    // This layout's branch in paintEvent() draws the arrow for m_result; a half-black layout would
    // reset m_result instead.
    m_layout = OrientationCentered;
    showPatchColor(QColor(100, 100, 100));
    setPatchColor(QColor(100, 100, 100));
    m_result = barPosition;
    update();
    m_message->setText(relocationText(barPosition));
    m_panel->show();
}

// The white reference is the first reading of a round, so m_layout and m_result are still
// OrientationCentered and no arrow appears on the grey.
void DisplayProjectorAngleFinderPageView::onWhitePatchFailed()
{
    setPatchColor(QColor(100, 100, 100));
    update();
    if (isColorimeter())
        m_message->setText(tr("The measurement device could not detect the projected image. <br>Align the measurement "
                              "device so that the optics are pointing at the center of the projected image and then "
                              "try again."));
    else
        m_message->setText(tr("The measurement device could not detect the projected image. <br>Make sure that the "
                              "shutter is open. Align the measurement device so that the optics are pointing at the "
                              "center of the projected image and then try again."));
    m_panel->show();
}

// Begins a new round without resetting the attempts. After two wrong aims from the half-black
// layouts, the next round therefore ends with OrientationTooFarAway once its white reference has
// passed.
void DisplayProjectorAngleFinderPageView::onStartProcessAgain()
{
    m_panel->hide();
    BaseDeviceView::clearMeasureFlags(PageActionNext);
    m_model->onPageShown();
    m_layout = OrientationCentered;
    m_result = OrientationCentered;
    setPatchColor(m_model->patchColor());
    update();
    QTimer::singleShot(DisplayPatchTiming::scaled(ProjectorAimViewLocal::RetryMeasureDelayMs), this,
                       &DisplayProjectorAngleFinderPageView::onDelayedMeasureNextPatch);
}

// The model is cleared first; continueAnyhow() then emits sgMeasurementsDone, which ends in
// leave(PageActionNext) just as a good aim does.
void DisplayProjectorAngleFinderPageView::onContinueAnyhow()
{
    m_panel->hide();
    m_model->onPageShown();
    m_layout = OrientationCentered;
    m_result = OrientationCentered;
    m_model->continueAnyhow();
}

// Common exit for success and cancel. Hiding the page also stops the loop, because
// measurementsReceived() and onDelayedMeasureNextPatch() do nothing on a hidden page.
void DisplayProjectorAngleFinderPageView::leave(ePageAction action)
{
    emit sgChangePage(action);
    hide();
    m_panel->hide();
}

void DisplayProjectorAngleFinderPageView::cancelProcess()
{
    leave(PageActionPrevious);
}

void DisplayProjectorAngleFinderPageView::beforePageChange()
{
    // Leaving through the page base (instrument gone or failed) is a cancel.
    hide();
    m_panel->hide();
}

void DisplayProjectorAngleFinderPageView::onMeasurementDone(bool)
{
    leave(PageActionNext);
}

// abortToPreviousPage() is handed over as a callback, so the helper decides whether an instrument
// step ends the page.
void DisplayProjectorAngleFinderPageView::stepChanged(QuorvaneDevice::DeviceController* controller,
                                                      QuorvaneDevice::DeviceControllerStep step)
{
    GuidedPageSupport::followInstrumentStep(controller, step, [this] { abortToPreviousPage(); });
}

// The picture is named for the direction opposite to the aim: too far left and too high gives
// bottomRight. Results without a side, such as OrientationBlack, give an empty name and so no
// arrow.
QString DisplayProjectorAngleFinderPageView::arrowPicture(eDeviceOrientationCheck result)
{
    static const QMap<int, QString> pictures{{OrientationLeftBlack, QStringLiteral(":/Projector/right.png")},
                                             {OrientationRightBlack, QStringLiteral(":/Projector/left.png")},
                                             {OrientationTopBlack, QStringLiteral(":/Projector/down.png")},
                                             {OrientationBottomBlack, QStringLiteral(":/Projector/up.png")},
                                             {OrientationLeftAndHigh, QStringLiteral(":/Projector/bottomRight.png")},
                                             {OrientationRightAndHigh, QStringLiteral(":/Projector/bottomLeft.png")},
                                             {OrientationLeftAndLow, QStringLiteral(":/Projector/topRight.png")},
                                             {OrientationRightAndLow, QStringLiteral(":/Projector/topLeft.png")}};
    return pictures.value(result);
}

void DisplayProjectorAngleFinderPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor colour = patchColor();
    const int w = width();
    const int h = height();
    switch (m_layout) {
    case OrientationCentered:
    case OrientationFullScreen:
    case OrientationTooFarAway: {
        painter.fillRect(rect(), colour);
        const QString picture = arrowPicture(m_result);
        if (!picture.isEmpty()) {
            // The arrow fills a centred square a quarter of the width: at 1920 by 1080 its side is
            // 480 and its corner lies at 720, 300.
            const int side = w / 4;
            painter.drawPixmap(QRect(int((w - side) * 0.5), int((h - side) * 0.5), side, side), QPixmap(picture));
        }
        break;
    }
    case OrientationCentreWhite:
        painter.fillRect(rect(), Qt::black);
        // drawRect() outlines with the pen, so pen and brush are both white. At 1920 by 1080 the
        // rectangle starts at 384, 216 and measures 1152 by 648.
        painter.setPen(Qt::white);
        painter.setBrush(Qt::white);
        painter.drawRect(int(0.2 * w), int(0.2 * h), int(0.6 * w), int(0.6 * h));
        break;
    case OrientationBlack:
    case OrientationLeftBlack:
    case OrientationRightBlack:
    case OrientationTopBlack:
    case OrientationBottomBlack: {
        // Drops an earlier result so that its arrow does not return when a full-colour layout is
        // painted next.
        m_result = OrientationCentered;
        painter.fillRect(rect(), colour);
        // The whole page is right for OrientationBlack; the other layouts replace it with a half.
        // Opposite halves are equally large even for odd sizes: at a width of 1921 each is 960
        // wide, and the middle column keeps the patch colour in both.
        QRect black = rect();
        if (m_layout == OrientationLeftBlack)
            black = QRect(0, 0, w / 2, h);
        else if (m_layout == OrientationRightBlack)
            black = QRect(w - w / 2, 0, w / 2, h);
        else if (m_layout == OrientationTopBlack)
            black = QRect(0, 0, w, h / 2);
        else if (m_layout == OrientationBottomBlack)
            black = QRect(0, h - h / 2, w, h / 2);
        painter.fillRect(black, Qt::black);
        break;
    }
    default:
        m_result = OrientationCentered;
        painter.fillRect(rect(), colour);
        break;
    }
}
