#include "DisplayWhitePointView.h"

#include "Customization.h"
#include "DisplayWhitePointModel.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "Utilities.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

DisplayWhitePointView::DisplayWhitePointView(DisplayWhitePointModel* model, const std::string& deviceIdentifier,
                                             QWidget* parent)
    : PreCalibrationPageView(model, deviceIdentifier, tr("White Point Adjustment"), parent)
    , m_model(model)
    , m_whitePointPanel(new QWidget(indicatorWindow()))
{
    QLabel* info = infoLabel();
    info->setAlignment(Qt::AlignTop);
    info->setMinimumHeight(100);
    info->setMaximumWidth(280);
    buildPanel();
    indicatorWindow()->addWidget(m_whitePointPanel);
    m_whitePointPanel->hide();
    indicatorWindow()->showRgbIndicator(true);
    connect(indicatorWindow(), &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayWhitePointView::onNextPageClicked);
    connect(m_model, &DisplayWhitePointModel::sgUpdateRGBIndicators, this, &DisplayWhitePointView::onUpdateRGBIndicators);
    connect(m_model, &DisplayWhitePointModel::sgEnableNextButton, this, &DisplayWhitePointView::onEnableNextButton);
}

void DisplayWhitePointView::buildPanel()
{
    m_whitePointPanel->setContentsMargins(0, 0, 0, 0);
    QPalette palette = m_whitePointPanel->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, Qt::white);
    m_whitePointPanel->setPalette(palette);
    auto* grid = new QGridLayout(m_whitePointPanel);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(7);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    auto label = [this](const char* name, const QString& text, Qt::Alignment alignment) {
        auto* made = new QLabel(text, m_whitePointPanel);
        made->setObjectName(QLatin1String(name));
        made->setAlignment(alignment);
        return made;
    };
    QLabel* targetCct = label("targetCCT", QString(), right);
    QLabel* currentCct = label("currentCCT", QString(), left);
    QLabel* targetX = label("targetX", QString(), left);
    QLabel* currentX = label("currentX", QString(), left);
    QLabel* targetY = label("targetY", QString(), left);
    QLabel* currentY = label("currentY", QString(), left);
    for (int row = 0; row < 2; ++row) {
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum), row, 0);
        grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), row, 3);
        grid->addItem(new QSpacerItem(5, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum), row, 6);
    }
    grid->addWidget(label("targetLbl", tr("Target:"), right), 0, 1);
    grid->addWidget(label("currentLbl", tr("Current:"), right), 1, 1);
    grid->addWidget(targetCct, 0, 2);
    grid->addWidget(currentCct, 1, 2);
    grid->addWidget(targetX, 0, 4);
    grid->addWidget(currentX, 1, 4);
    grid->addWidget(targetY, 0, 5);
    grid->addWidget(currentY, 1, 5);
    connect(m_model, &DisplayWhitePointModel::sgUpdateTargetCCT, targetCct, &QLabel::setText);
    connect(m_model, &DisplayWhitePointModel::sgUpdateCurrentCCT, currentCct, &QLabel::setText);
    connect(m_model, &DisplayWhitePointModel::sgUpdateTargetX, targetX, &QLabel::setText);
    connect(m_model, &DisplayWhitePointModel::sgUpdateCurrentX, currentX, &QLabel::setText);
    connect(m_model, &DisplayWhitePointModel::sgUpdateTargetY, targetY, &QLabel::setText);
    connect(m_model, &DisplayWhitePointModel::sgUpdateCurrentY, currentY, &QLabel::setText);
}

void DisplayWhitePointView::onUpdateRGBIndicators(double redIndicator, double greenIndicator, double blueIndicator)
{
    indicatorWindow()->setRgbLevels(redIndicator, greenIndicator, blueIndicator);
}

void DisplayWhitePointView::onEnableNextButton(bool bEnable)
{
    infoLabel()->setText(
        tr("Adjust your display's Red, Green and Blue controls until the orange lines are placed in the middle of the "
           "green areas. If your display cannot be adjusted, %1 will automatically match the target white point when "
           "building the profile.  When you are finished making adjustments (or if your display does not have RGB "
           "controls), press \"Next\" to continue.")
            .arg(Customization::getInstance()->applicationName()));
    m_whitePointPanel->show();
    indicatorWindow()->repaint();
    Utilities::getInstance()->processDeviceEvents();
    indicatorWindow()->setNextEnabled(bEnable);
}

void DisplayWhitePointView::hidePage()
{
    PreCalibrationPageView::hidePage();
    m_whitePointPanel->hide();
}
