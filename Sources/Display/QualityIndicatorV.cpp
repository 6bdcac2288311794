/*
 * Shows one adjustment level as a thumb on a vertical gauge and turns it into a hint: up arrow,
 * down arrow or OK mark. A level enters through setQualityLevel, which passes it to the gauge and
 * then emits three visibility signals. The constructor connects those signals to the widget's own
 * labels, so outside listeners receive the same states as the marks.
 */
#include "QualityIndicatorV.h"

#include "GuidedPageSupport.h"
#include "QualityIndicator_IndicatorV.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

QualityIndicatorV::QualityIndicatorV(QWidget* parent)
    : QWidget(parent)
    , m_gauge(new QualityIndicator_IndicatorV(this))
    , m_upperPicture(new QLabel(this))
    , m_lowerPicture(new QLabel(this))
    , m_downArrow(GuidedPageSupport::gaugeMark(":/Arrow1_Down.png", this))
    , m_upArrow(GuidedPageSupport::gaugeMark(":/Arrow1_UP.png", this))
    , m_okMark(GuidedPageSupport::gaugeMark(":/OK2.png", this))
{
    auto* title = new QLabel(QCoreApplication::translate("QWidget", "Quality Indicator"), this);
    title->setStyleSheet(QStringLiteral("color: grey;"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    m_okMark->setMargin(3);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->addWidget(title, 0, 1, 1, 3, Qt::AlignHCenter);
    grid->addWidget(m_upperPicture, 1, 0);
    // The down arrow belongs to the upper end of the gauge and the up arrow to the lower end, so
    // each points back to the middle.
    grid->addWidget(m_downArrow, 1, 1);
    grid->addWidget(m_gauge, 1, 2, 3, 1);
    grid->addWidget(line, 2, 0, 1, 2);
    grid->addWidget(m_okMark, 2, 1);
    grid->addWidget(m_lowerPicture, 3, 0);
    grid->addWidget(m_upArrow, 3, 1);
    setMinimumHeight(m_gauge->minimumHeight());
    setMinimumWidth(280);
    setMaximumWidth(280);

    connect(this, &QualityIndicatorV::upVisible, m_upArrow, &QLabel::setVisible);
    connect(this, &QualityIndicatorV::downVisible, m_downArrow, &QLabel::setVisible);
    connect(this, &QualityIndicatorV::okVisible, m_okMark, &QLabel::setVisible);
    connect(this, &QualityIndicatorV::clearIndicator, m_gauge, &QualityIndicator_IndicatorV::clearIndicator);
    connect(this, &QualityIndicatorV::setUpperPixmap, m_upperPicture, &QLabel::setPixmap);
    connect(this, &QualityIndicatorV::setLowerPixmap, m_lowerPicture, &QLabel::setPixmap);
    // Hides the marks at the start; this takes effect only because the connections above already
    // exist.
    emit upVisible(false);
    emit downVisible(false);
    emit okVisible(false);
}

void QualityIndicatorV::setQualityLevel(double xLevel)
{
    m_gauge->setQualityLevel(xLevel);
    repaint();
    // Both limits count as on target: 0.1 shows the OK mark, 0.15 the down arrow and -0.15 the up
    // arrow.
    emit upVisible(xLevel < -Tolerance);
    emit downVisible(xLevel > Tolerance);
    emit okVisible(xLevel >= -Tolerance && xLevel <= Tolerance);
}

void QualityIndicatorV::setIndicatorImages(QString xUpper, QString xLower)
{
    // A path that cannot be loaded gives a null pixmap, which leaves that picture blank.
    emit setUpperPixmap(QPixmap(xUpper));
    emit setLowerPixmap(QPixmap(xLower));
}

// QWidget::hide is not virtual, so a call through a QWidget pointer does not clear the gauge.
void QualityIndicatorV::hide()
{
    emit clearIndicator();
    QWidget::hide();
}
