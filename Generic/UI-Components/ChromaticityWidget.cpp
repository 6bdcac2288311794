#include "ChromaticityWidget.h"

#include "ui_ChromaticityWidget.h"

#include <QEvent>
#include <QLocale>

ChromaticityWidget::ChromaticityWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ChromaticityForm>())
{
    m_ui->setupUi(this);
    connect(m_ui->xyButton, &QPushButton::clicked, this, [this] { onUserSwitched(false); });
    connect(m_ui->uvButton, &QPushButton::clicked, this, [this] { onUserSwitched(true); });
    m_ui->diagramLabel->installEventFilter(this);
}

ChromaticityWidget::~ChromaticityWidget() = default;

ChromaticityWidget::WhitePointReader& ChromaticityWidget::whitePointReader()
{
    static WhitePointReader reader;
    return reader;
}

void ChromaticityWidget::setWhitePointReader(WhitePointReader reader)
{
    whitePointReader() = std::move(reader);
}

void ChromaticityWidget::setWhitePoint(const QColor& color, double x, double y)
{
    m_diagram.setWhitePoint({true, color, x, y});
    showWhitePointText(x, y);
    redraw();
}

void ChromaticityWidget::setSecondWhitePoint(const QColor& color, double x, double y)
{
    m_diagram.setSecondWhitePoint({true, color, x, y});
    redraw();
}

void ChromaticityWidget::clearWhitePoint()
{
    m_diagram.setWhitePoint({});
    m_ui->whitePointLabel->clear();
    redraw();
}

void ChromaticityWidget::clearSecondWhitePoint()
{
    m_diagram.setSecondWhitePoint({});
    redraw();
}

void ChromaticityWidget::setMarkedPoint(const QColor& color, double x, double y)
{
    setWhitePoint(color, x, y);
}

void ChromaticityWidget::setPrimaries(double redX, double redY, double greenX, double greenY, double blueX,
                                      double blueY)
{
    m_diagram.setPrimaries(QPointF(redX, redY), QPointF(greenX, greenY), QPointF(blueX, blueY));
    redraw();
}

void ChromaticityWidget::setUPrimeVPrimeView(bool uPrimeVPrime)
{
    showView(uPrimeVPrime);
    if (uPrimeVPrime)
        emit sgShoeSoleViewChanged(true);
    redraw();
}

bool ChromaticityWidget::isUPrimeVPrimeView() const
{
    return m_ui->uvButton->isChecked();
}

void ChromaticityWidget::showView(bool uPrimeVPrime)
{
    m_ui->uvButton->setChecked(uPrimeVPrime);
    m_ui->xyButton->setChecked(!uPrimeVPrime);
    // A diagram not on screen is drawn when it is painted.
    m_presentPending = true;
    if (m_ui->diagramLabel->isVisible())
        presentShownView();
}

void ChromaticityWidget::presentShownView()
{
    m_presentPending = false;
    const bool uPrimeVPrime = isUPrimeVPrimeView();
    QImage& shown = uPrimeVPrime ? m_uvImage : m_xyImage;
    const QSize size = m_ui->diagramLabel->size();
    // Each view is drawn when first shown after a change of its inputs or size.
    if (shown.isNull() || shown.size() != size.expandedTo(QSize(1, 1)))
        shown = m_diagram.render(size,
                                 uPrimeVPrime ? ChromaticityDiagram::UPrimeVPrimeView : ChromaticityDiagram::XyView);
    if (shown.cacheKey() == m_presentedKey)
        return;
    m_ui->diagramLabel->setPixmap(QPixmap::fromImage(shown));
    m_presentedKey = shown.cacheKey();
}

bool ChromaticityWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->diagramLabel && event->type() == QEvent::Paint && m_presentPending)
        presentShownView();
    return QWidget::eventFilter(watched, event);
}

void ChromaticityWidget::onUserSwitched(bool uPrimeVPrime)
{
    showView(uPrimeVPrime);
    emit sgShoeSoleViewChanged(uPrimeVPrime);
}

void ChromaticityWidget::setLuminance(double luminance)
{
    m_ui->luminanceLabel->setText(tr("Luminance: %1 cd/m²").arg(QLocale().toString(luminance, 'f', 0)));
}

void ChromaticityWidget::setNativeLuminance()
{
    m_ui->luminanceLabel->setText(tr("Luminance:  Native"));
}

void ChromaticityWidget::setIlluminanceAndLuminance(double lux, double luminance)
{
    m_ui->luminanceLabel->setText(tr("Illuminance: %1 lux   Luminance: %2 cd/m²")
                                      .arg(QLocale().toString(lux, 'f', 0), QLocale().toString(luminance, 'f', 0)));
}

void ChromaticityWidget::showWhitePointText(double x, double y)
{
    m_ui->whitePointLabel->setText(
        tr("White Point: x %1  y %2").arg(QLocale().toString(x, 'f', 4), QLocale().toString(y, 'f', 4)));
}

// The display options decide: a native white point has no marker.
void ChromaticityWidget::refreshWhitePointLabel()
{
    if (!whitePointReader()) {
        const ChromaticityDiagram::Marker& kept = m_diagram.whitePoint();
        if (kept.isSet)
            showWhitePointText(kept.x, kept.y);
        return;
    }
    const WhitePointSetting setting = whitePointReader()();
    if (setting.isNative) {
        m_ui->whitePointLabel->setText(tr("White Point: Native"));
        m_diagram.setWhitePoint({});
        redraw();
    } else if (setting.isKnown) {
        showWhitePointText(setting.x, setting.y);
    }
}

QString ChromaticityWidget::whitePointText() const
{
    return m_ui->whitePointLabel->text();
}

QString ChromaticityWidget::luminanceText() const
{
    return m_ui->luminanceLabel->text();
}

void ChromaticityWidget::redraw()
{
    // Only the shown view is drawn; the other is drawn when it is shown.
    const bool uPrimeVPrime = isUPrimeVPrimeView();
    m_xyImage = QImage();
    m_uvImage = QImage();
    showView(uPrimeVPrime);
}

void ChromaticityWidget::hideLuminanceAndWhitePoint()
{
    m_ui->luminanceLabel->hide();
    m_ui->whitePointLabel->hide();
}

void ChromaticityWidget::hideSwitchButtonsAndLuminance()
{
    setCoordinateButtonsVisible(false);
    m_ui->luminanceLabel->hide();
}

void ChromaticityWidget::applyGreyBackground()
{
    m_diagram.setGreyBackground(true);
    redraw();
}

void ChromaticityWidget::setCoordinateButtonsVisible(bool visible)
{
    m_ui->xyButton->setVisible(visible);
    m_ui->uvButton->setVisible(visible);
}

void ChromaticityWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Drawn at the new size when next painted; layouts resize several times before.
    m_presentPending = true;
    m_ui->diagramLabel->update();
}
