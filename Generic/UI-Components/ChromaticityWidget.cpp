#include "ChromaticityWidget.h"

#include "ui_ChromaticityWidget.h"

#include <QLocale>

ChromaticityWidget::ChromaticityWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ChromaticityForm>())
{
    m_ui->setupUi(this);
    connect(m_ui->xyButton, &QPushButton::clicked, this, [this] { onUserSwitched(false); });
    connect(m_ui->uvButton, &QPushButton::clicked, this, [this] { onUserSwitched(true); });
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
    QImage& shown = uPrimeVPrime ? m_uvImage : m_xyImage;
    // The view not shown at the last redraw is drawn when first shown.
    if (shown.isNull())
        shown = m_diagram.render(m_ui->diagramLabel->size(),
                                 uPrimeVPrime ? ChromaticityDiagram::UPrimeVPrimeView : ChromaticityDiagram::XyView);
    m_ui->diagramLabel->setPixmap(QPixmap::fromImage(shown));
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
    redraw();
}
