/*
 * Shows a narrow panel with a title, an image, a task, two quality indicators, widgets added by
 * the page and a row of navigation buttons. Title, image and task reach their labels through
 * signals, while the indicators are called directly. Changes to the visible content are followed
 * by adjustSize, so the panel fits what it holds. The button row is created with the panel but
 * enters the content column only in showEvent, which puts it at the end again on each show.
 */
#include "MonitorCalibrationIndicatorWindow.h"

#include "QualityIndicatorRGB.h"
#include "QualityIndicatorV.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace IndicatorWindowLocal {

QString translated(const char* text)
{
    // The context is the literal QFrame, so translations of these texts must be filed under that
    // name and not under this class.
    return QCoreApplication::translate("QFrame", text);
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

QPushButton* workflowButton(const QString& text, const QString& enabled, const QString& disabled, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    const QPixmap normal(enabled);
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    // With a pixmap of its own for the disabled state, the icon does not fall back on the greyed
    // version Qt would derive. The icon size below comes from the enabled pixmap alone.
    icon.addPixmap(QPixmap(disabled), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(normal.size());
    button->setFixedHeight(20);
    button->setStyleSheet(QStringLiteral("btn_workflow"));
    return button;
}

constexpr int QualityIndicatorShownWidth = 200;

}

MonitorCalibrationIndicatorWindow::MonitorCalibrationIndicatorWindow(QWidget* parentPage)
    : QFrame(parentPage, Qt::WindowStaysOnTopHint)
    , m_content(new QVBoxLayout())
    , m_titleLabel(new QLabel(IndicatorWindowLocal::translated("Title"), this))
    , m_imageLabel(new QLabel(IndicatorWindowLocal::translated("Image"), this))
    , m_taskLabel(new QLabel(IndicatorWindowLocal::translated("Task"), this))
    , m_qualityIndicator(new QualityIndicatorV(this))
    , m_rgbIndicator(new QualityIndicatorRGB(this))
{
    setAutoFillBackground(true);
    setFixedWidth(300);
    // The width is held at 300 while the height may grow, so added content extends the panel
    // downwards.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("setuppage"));
    m_titleLabel->setStyleSheet(QStringLiteral("headline"));
    m_taskLabel->setStyleSheet(QStringLiteral("headline"));

    auto* outer = new QHBoxLayout(this);
    // Equal stretches on both sides keep the content column centred in the fixed width.
    outer->addStretch(100);
    outer->addLayout(m_content);
    outer->addStretch(100);
    m_content->setSpacing(0);
    m_content->addWidget(m_titleLabel);
    m_content->addSpacing(8);
    m_content->addWidget(m_imageLabel);
    m_content->addSpacing(8);
    m_content->addWidget(IndicatorWindowLocal::separator(this));
    m_content->addWidget(m_taskLabel);
    m_content->addWidget(IndicatorWindowLocal::separator(this));
    m_content->addSpacing(8);
    m_content->addWidget(m_qualityIndicator);
    m_content->addWidget(m_rgbIndicator);
    m_content->addSpacing(8);
    m_content->addStretch(0);

    // On the GUI thread the label is updated before the emit returns. An emit from another thread
    // is queued to the label's thread, so the widget is still changed only there.
    connect(this, &MonitorCalibrationIndicatorWindow::setTitleSignal, m_titleLabel, &QLabel::setText);
    connect(this, &MonitorCalibrationIndicatorWindow::setImageSignal, m_imageLabel, &QLabel::setPixmap);
    connect(this, &MonitorCalibrationIndicatorWindow::setTaskSignal, m_taskLabel, &QLabel::setPixmap);

    // Both indicators start hidden, and the panel is shrunk after each so that it keeps no room
    // for them.
    m_qualityIndicator->hide();
    adjustSize();
    reapplyPosition();
    m_rgbIndicator->hide();
    adjustSize();
    reapplyPosition();
    buildButtonRow();
}

void MonitorCalibrationIndicatorWindow::buildButtonRow()
{
    m_buttonRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_buttonRow);
    m_previousButton = IndicatorWindowLocal::workflowButton(IndicatorWindowLocal::translated("Previous"),
                                                           QStringLiteral(":/IconBackEnabled.png"),
                                                           QStringLiteral(":/IconBackDisabled.png"), m_buttonRow);
    m_nextButton = IndicatorWindowLocal::workflowButton(IndicatorWindowLocal::translated("Next  "),
                                                       QStringLiteral(":/IconNextEnabled.png"),
                                                       QStringLiteral(":/IconNextDisabled.png"), m_buttonRow);
    // Reversing the direction puts the arrow to the right of the text instead of in front of it.
    m_nextButton->setLayoutDirection(Qt::RightToLeft);
    m_nextButton->setDefault(true);
    row->addWidget(m_previousButton);
    row->addWidget(m_nextButton);
    connect(m_previousButton, &QPushButton::clicked, this, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked);
    connect(m_nextButton, &QPushButton::clicked, this, &MonitorCalibrationIndicatorWindow::sgNextPageClicked);
}

void MonitorCalibrationIndicatorWindow::move(const QPoint& position)
{
    QFrame::move(position);
}

// Hands over to the QPoint overload, so both forms of the call end in one place.
void MonitorCalibrationIndicatorWindow::move(int x, int y)
{
    move(QPoint(x, y));
}

// Sends the current position through move again after a size change; the top-left corner stays
// where it was.
void MonitorCalibrationIndicatorWindow::reapplyPosition()
{
    move(pos());
}

void MonitorCalibrationIndicatorWindow::setTitle(const QString& title)
{
    emit setTitleSignal(title);
}

void MonitorCalibrationIndicatorWindow::setImage(const QPixmap& image)
{
    emit setImageSignal(image);
}

void MonitorCalibrationIndicatorWindow::setTask(const QPixmap& task)
{
    emit setTaskSignal(task);
}

void MonitorCalibrationIndicatorWindow::addWidget(QWidget* widget)
{
    // The widget goes to the end of the column. If the panel has been shown already, that is below
    // the buttons, until the next show moves them to the end.
    m_content->addWidget(widget);
    adjustSize();
    reapplyPosition();
    update();
    // Delivers waiting layout and paint events now instead of on the next pass of the event loop.
    QCoreApplication::sendPostedEvents();
}

void MonitorCalibrationIndicatorWindow::setNextEnabled(bool enabled)
{
    m_nextButton->setEnabled(enabled);
}

void MonitorCalibrationIndicatorWindow::setPreviousEnabled(bool enabled)
{
    m_previousButton->setEnabled(enabled);
}

void MonitorCalibrationIndicatorWindow::showQualityIndicator(bool show)
{
    if (!show) {
        m_qualityIndicator->hide();
        adjustSize();
        reapplyPosition();
        return;
    }
    adjustSize();
    m_qualityIndicator->show();
    m_qualityIndicator->update();
    adjustSize();
    // The flag turns true once the first showing is complete, and hiding does not reset it. The
    // steps below, including the fixed width of 200, are therefore skipped on later showings.
    if (m_firstShow)
        return;
    adjustSize();
    reapplyPosition();
    m_qualityIndicator->setFixedWidth(IndicatorWindowLocal::QualityIndicatorShownWidth);
    m_firstShow = true;
}

void MonitorCalibrationIndicatorWindow::setQualityLevel(double level)
{
    m_qualityIndicator->setQualityLevel(level);
    // Setting a level also shows the indicator, so one that was hidden comes back with the next
    // level.
    showQualityIndicator(true);
}

void MonitorCalibrationIndicatorWindow::showRgbIndicator(bool show)
{
    if (show)
        m_rgbIndicator->show();
    else
        m_rgbIndicator->hide();
    adjustSize();
    reapplyPosition();
}

void MonitorCalibrationIndicatorWindow::setRgbLevels(double red, double green, double blue)
{
    m_rgbIndicator->setRedLevel(red);
    m_rgbIndicator->setGreenLevel(green);
    m_rgbIndicator->setBlueLevel(blue);
    // New levels make the indicator visible without a call to showRgbIndicator.
    m_rgbIndicator->show();
    adjustSize();
    reapplyPosition();
}

QSize MonitorCalibrationIndicatorWindow::sizeHint() const
{
    QSize hint = QFrame::sizeHint();
    // Wrapped content can need more height at the real width than the plain hint says. With a hint
    // of 240 and a need of 260 at width 300, the result is 260.
    if (hasHeightForWidth())
        hint.setHeight(qMax(hint.height(), heightForWidth(width())));
    return hint;
}

bool MonitorCalibrationIndicatorWindow::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    // Such a request arrives when the content's size needs change, and the base class handles it
    // first. The panel then only grows: at height 400 a need of 450 resizes it to 450, while a
    // need of 350 leaves it at 400.
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        const int needed = sizeHint().height();
        if (height() < needed)
            resize(width(), needed);
    }
    return handled;
}

void MonitorCalibrationIndicatorWindow::mousePressEvent(QMouseEvent* event)
{
    // An accepted press stops here; left ignored, it would travel on to the parent page. Mouse
    // moves are held back the same way below.
    event->accept();
}

void MonitorCalibrationIndicatorWindow::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void MonitorCalibrationIndicatorWindow::enterEvent(QEvent*)
{
    // Without a cursor of its own the panel would show the one set on its parent.
    setCursor(Qt::ArrowCursor);
}

// The button row always follows what the page added.
void MonitorCalibrationIndicatorWindow::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Taking the row out of the layout leaves the widget and its parent intact. On the first show
    // it is not in the layout yet, and the call changes nothing.
    m_content->removeWidget(m_buttonRow);
    m_content->addWidget(m_buttonRow);
    adjustSize();
    reapplyPosition();
    update();
    QCoreApplication::sendPostedEvents();
    // The events just delivered may have changed the layout's needs, so the size is fitted a
    // second time.
    adjustSize();
}
