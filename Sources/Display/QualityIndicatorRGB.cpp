/*
 * Shows three vertical gauges for red, green and blue, each with a down arrow, an OK mark and an
 * up arrow beside it. The level setters all go through setLevel(), which updates the gauge and
 * then calls announce(). The marks are not touched directly: announce() emits visibility signals,
 * and the connections made in the constructor apply them to the labels. Anything else connected to
 * these signals therefore follows the same state.
 */
#include "QualityIndicatorRGB.h"

#include "GuidedPageSupport.h"
#include "QualityIndicator_IndicatorV.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace QualityIndicatorRGBLocal {

// The text is looked up in the "QWidget" translation context, so its translations must be filed
// there.
QLabel* letter(const char* text, const char* color, QWidget* parent)
{
    auto* label = new QLabel(QCoreApplication::translate("QWidget", text), parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    return label;
}

}

QualityIndicatorRGB::QualityIndicatorRGB(QWidget* parent)
    : QWidget(parent)
{
    auto* title = new QLabel(QCoreApplication::translate("QWidget", "Quality Indicator"), this);
    title->setStyleSheet(QStringLiteral("color: grey;"));
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/RGB.png")));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->addWidget(title, 0, 2, 1, 5);
    grid->addWidget(picture, 1, 0);
    // Marks sit in columns 1, 3 and 5 and gauges in 2, 4 and 6. The lines run through the mark
    // columns, the first one starting at column 0 and spanning two columns so that it also passes
    // under the picture.
    const std::array<int, 3> lineColumns{{0, 3, 5}};
    for (int c = 0; c < 3; ++c) {
        const int column = 1 + 2 * c;
        m_gauges[c] = new QualityIndicator_IndicatorV(this);
        m_downArrows[c] = GuidedPageSupport::gaugeMark(":/Arrow1_Down.png", this);
        m_upArrows[c] = GuidedPageSupport::gaugeMark(":/Arrow1_UP.png", this);
        m_okMarks[c] = GuidedPageSupport::gaugeMark(":/OK2.png", this);
        m_okMarks[c]->setMargin(3);
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        grid->addWidget(m_downArrows[c], 1, column);
        // The gauge spans rows 1 to 3, level with the down arrow, OK mark and up arrow.
        grid->addWidget(m_gauges[c], 1, column + 1, 3, 1);
        grid->addWidget(line, 2, lineColumns[c], 1, c == 0 ? 2 : 1);
        grid->addWidget(m_okMarks[c], 2, column);
        // The mark shares its grid cell with the line, so it is raised to be drawn on top.
        m_okMarks[c]->raise();
        grid->addWidget(m_upArrows[c], 3, column);
        connect(this, &QualityIndicatorRGB::clearIndicator, m_gauges[c], &QualityIndicator_IndicatorV::clearIndicator);
    }
    grid->addWidget(QualityIndicatorRGBLocal::letter("R", "red", this), 5, 2);
    grid->addWidget(QualityIndicatorRGBLocal::letter("G", "green", this), 5, 4);
    grid->addWidget(QualityIndicatorRGBLocal::letter("B", "blue", this), 5, 6);

    connect(this, &QualityIndicatorRGB::rUpVisible, m_upArrows[Red], &QLabel::setVisible);
    connect(this, &QualityIndicatorRGB::rDownVisible, m_downArrows[Red], &QLabel::setVisible);
    connect(this, &QualityIndicatorRGB::rOkVisible, m_okMarks[Red], &QLabel::setVisible);
    connect(this, &QualityIndicatorRGB::gUpVisible, m_upArrows[Green], &QLabel::setVisible);
    connect(this, &QualityIndicatorRGB::gDownVisible, m_downArrows[Green], &QLabel::setVisible);
    connect(this, &QualityIndicatorRGB::gOkVisible, m_okMarks[Green], &QLabel::setVisible);
    connect(this, &QualityIndicatorRGB::bUpVisible, m_upArrows[Blue], &QLabel::setVisible);
    connect(this, &QualityIndicatorRGB::bDownVisible, m_downArrows[Blue], &QLabel::setVisible);
    connect(this, &QualityIndicatorRGB::bOkVisible, m_okMarks[Blue], &QLabel::setVisible);
    // Hides all nine marks until a level is set. This has to follow the connections above, or the
    // signals would reach no label.
    for (int c = 0; c < 3; ++c)
        announce(Channel(c), false, false, false);
}

void QualityIndicatorRGB::setRedLevel(double xLevel)
{
    setLevel(Red, xLevel);
}

void QualityIndicatorRGB::setGreenLevel(double xLevel)
{
    setLevel(Green, xLevel);
}

void QualityIndicatorRGB::setBlueLevel(double xLevel)
{
    setLevel(Blue, xLevel);
}

void QualityIndicatorRGB::setLevel(Channel channel, double xLevel)
{
    // An unchanged level skips the repaint, but the marks are announced regardless. A first level
    // equal to the gauge's initial one would otherwise leave all three hidden.
    if (xLevel != m_gauges[channel]->level()) {
        m_gauges[channel]->setQualityLevel(xLevel);
        repaint();
    }
    // The arrow shows the direction of the correction: too low a level shows the up arrow, too
    // high the down arrow. A level exactly at either tolerance limit still counts as OK, so any
    // ordinary number shows just one mark.
    announce(channel, xLevel < -Tolerance, xLevel > Tolerance, xLevel >= -Tolerance && xLevel <= Tolerance);
}

void QualityIndicatorRGB::announce(Channel channel, bool up, bool down, bool ok)
{
    switch (channel) {
    case Red:
        emit rUpVisible(up);
        emit rDownVisible(down);
        emit rOkVisible(ok);
        break;
    case Green:
        emit gUpVisible(up);
        emit gDownVisible(down);
        emit gOkVisible(ok);
        break;
    case Blue:
        emit bUpVisible(up);
        emit bDownVisible(down);
        emit bOkVisible(ok);
        break;
    }
}

void QualityIndicatorRGB::hide()
{
    // The gauges are cleared before the widget disappears, so they do not come back with an old
    // level. QWidget::hide() is not virtual, so a call through a QWidget pointer bypasses this
    // step.
    emit clearIndicator();
    QWidget::hide();
}
