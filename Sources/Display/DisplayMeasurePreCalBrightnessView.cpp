/*
 * Lays out the brightness page around the inherited indicator window: a vertical gauge, an
 * explanatory text and a panel with target and measured luminance. The model's signals drive it,
 * with the two numbers going straight to their labels and the gauge and Next button passing
 * through slots. The panel stays hidden until onEnableNextButton() first runs, and hidePage()
 * hides it again. Leaving the page tells the model to stop measuring.
 */
#include "DisplayMeasurePreCalBrightnessView.h"

#include "Customization.h"
#include "DisplayMeasurePreCalBrightnessModel.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "QualityIndicatorV.h"
#include "Utilities.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>

DisplayMeasurePreCalBrightnessView::DisplayMeasurePreCalBrightnessView(DisplayMeasurePreCalBrightnessModel* model,
                                                                       const std::string& deviceIdentifier,
                                                                       QWidget* parent)
    : PreCalibrationPageView(model, deviceIdentifier, tr("Brightness Adjustment"), parent)
    , m_model(model)
    , m_luminancePanel(new QWidget(indicatorWindow()))
    , m_targetValue(new QLabel(m_luminancePanel))
    , m_measuredValue(new QLabel(QStringLiteral("---"), m_luminancePanel))
{
    QualityIndicatorV* gauge = indicatorWindow()->qualityIndicator();
    gauge->setIndicatorImages(QStringLiteral(":/Brightness1.png"), QStringLiteral(":/Brightness2.png"));
    // Equal minimum and maximum fix the gauge at 100 pixels wide, whatever the layout would give
    // it.
    gauge->setMinimumWidth(100);
    gauge->setMaximumWidth(100);
    QLabel* info = infoLabel();
    info->setAlignment(Qt::AlignTop);
    info->setMinimumHeight(100);
    info->setMaximumWidth(280);
    buildPanel();
    indicatorWindow()->addWidget(m_luminancePanel);
    // The target may be known before any white is measured, so the panel waits for
    // onEnableNextButton() instead of showing a row of dashes.
    m_luminancePanel->hide();
    indicatorWindow()->showQualityIndicator(true);
    setWindowFlags(Qt::FramelessWindowHint);
    connect(indicatorWindow(), &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayMeasurePreCalBrightnessView::onNextPageClicked);
    connect(m_model, &DisplayMeasurePreCalBrightnessModel::sgUpdateBrightnessIndicator, this,
            &DisplayMeasurePreCalBrightnessView::onUpdateBrightnessIndicator);
    connect(m_model, &DisplayMeasurePreCalBrightnessModel::sgEnableNextButton, this,
            &DisplayMeasurePreCalBrightnessView::onEnableNextButton);
    // QLabel::setNum has an int and a double overload, so the address needs qOverload to pick the
    // one that matches the signal.
    connect(m_model, &DisplayMeasurePreCalBrightnessModel::sgUpdateTargetLuminance, m_targetValue,
            qOverload<int>(&QLabel::setNum));
    connect(m_model, &DisplayMeasurePreCalBrightnessModel::sgUpdateCurrentLuminance, m_measuredValue,
            qOverload<int>(&QLabel::setNum));
}

void DisplayMeasurePreCalBrightnessView::buildPanel()
{
    m_luminancePanel->setContentsMargins(0, 0, 0, 0);
    QPalette palette = m_luminancePanel->palette();
    // Set for each group, so the text stays white on the dark window when it loses focus or is
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, Qt::white);
    m_luminancePanel->setPalette(palette);
    auto* grid = new QGridLayout(m_luminancePanel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Makes a new separator per call, because a widget can take only one place in the grid; the
    // two lines frame the panel above and below across both columns.
    auto line = [this] {
        auto* frame = new QFrame(m_luminancePanel);
        frame->setFrameShape(QFrame::HLine);
        return frame;
    };
    auto* caption = new QLabel(tr("Luminance"), m_luminancePanel);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignBottom);
    grid->addWidget(line(), 0, 0, 1, 2);
    grid->addWidget(caption, 1, 0);
    grid->addWidget(new QLabel(tr("Target White Luminance:"), m_luminancePanel), 2, 0);
    grid->addWidget(m_targetValue, 2, 1);
    grid->addWidget(new QLabel(tr("Measured White Luminance:"), m_luminancePanel), 3, 0);
    grid->addWidget(m_measuredValue, 3, 1);
    grid->addWidget(line(), 4, 0, 1, 2);
}

void DisplayMeasurePreCalBrightnessView::beforePageChange()
{
    // Has the model discard the reading still under way, so that its end does not start another
    // measurement for a page the user has left.
    m_model->stopMeasuring();
}

void DisplayMeasurePreCalBrightnessView::onUpdateBrightnessIndicator(double indicatorValue)
{
    // The value is signed: positive when the display is brighter than the target, negative when it
    // is darker.
    indicatorWindow()->setQualityLevel(indicatorValue);
}

void DisplayMeasurePreCalBrightnessView::onEnableNextButton(bool bEnable)
{
    // Built afresh on each call, so the note comes and goes with the model's current answer.
    QString text;
    // FloatingPointShortest prints just the digits needed to read the same number back, so 120.0
    // appears as 120 and 120.5 as 120.5. U+00B2 is the raised 2 of cd/m².
    if (m_model->showsNativeLuminanceNote())
        text += tr("<html><b>Your target(Native) luminance measured %1 cd/m")
                    .arg(QString::number(m_model->targetLuminance(), 'g', QLocale::FloatingPointShortest))
                + QChar(0x00B2)
                + tr(". After achieving your target white point, the luminance of your display has changed.</html>")
                + QStringLiteral("\n\n\n");
    text += tr("Adjust your display's brightness or backlight control until the measured luminance is as close as "
               "possible to the target.  If your display cannot be adjusted low enough, %1 will automatically match "
               "the target luminance when building the profile.  When you are finished making adjustments (or if your "
               "display does not have a brightness control), press \"Next\" to continue.")
                .arg(Customization::getInstance()->applicationName());
    infoLabel()->setText(text);
    m_luminancePanel->show();
    // repaint() draws at once instead of waiting for the event loop, so the new text is visible
    // before the button changes state.
    indicatorWindow()->repaint();
    Utilities::getInstance()->processDeviceEvents();
    indicatorWindow()->setNextEnabled(bEnable);
}

void DisplayMeasurePreCalBrightnessView::hidePage()
{
    PreCalibrationPageView::hidePage();
    // The next visit starts without the panel again, until onEnableNextButton() shows it.
    m_luminancePanel->hide();
}
