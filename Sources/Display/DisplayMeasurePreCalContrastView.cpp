/*
 * Puts the contrast gauge on the inherited guided page and connects it to the model. Each
 * indicator value the model emits sets the instruction, moves the gauge and enables Next; the page
 * adds no measuring logic of its own.
 */
#include "DisplayMeasurePreCalContrastView.h"

#include "DisplayMeasurePreCalContrastModel.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "QualityIndicatorV.h"

#include <QLabel>

DisplayMeasurePreCalContrastView::DisplayMeasurePreCalContrastView(DisplayMeasurePreCalContrastModel* model,
                                                                   const std::string& deviceIdentifier,
                                                                   QWidget* parent)
    : PreCalibrationPageView(model, deviceIdentifier, tr("Contrast Adjustment"), parent)
    , m_model(model)
{
    indicatorWindow()->qualityIndicator()->setIndicatorImages(QStringLiteral(":/Contrast1.png"),
                                                              QStringLiteral(":/Contrast2.png"));
    indicatorWindow()->showQualityIndicator(true);
    setWindowFlags(Qt::FramelessWindowHint);
    connect(indicatorWindow(), &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayMeasurePreCalContrastView::onNextPageClicked);
    connect(m_model, &DisplayMeasurePreCalContrastModel::sgUpdateContrastIndicator, this,
            &DisplayMeasurePreCalContrastView::onUpdateContrastIndicator);
}

void DisplayMeasurePreCalContrastView::onUpdateContrastIndicator(double indicatorValue)
{
    // The arrow and check mark mean something only once a value exists, so this text is set here
    // and not in the constructor.
    infoLabel()->setText(
        tr("Adjust your display's contrast control in the direction indicated by the orange arrow until a green check "
           "mark appears.  If your display does not have a contrast control or if you cannot obtain the green check "
           "mark, press \"Next\" to continue."));
    indicatorWindow()->setQualityLevel(indicatorValue);
    // A missing check mark does not hold the user back: Next is enabled whatever the value is, as
    // some displays have no contrast control.
    indicatorWindow()->setNextEnabled(true);
}
