/*
 * Builds a small panel that names one calibration standard and, in a second row, warns when two
 * standards disagree. Standards come in through setTestChartInfo, which takes both from a chart,
 * or one at a time through setters that share showStandard. Both routes end in onUpdateWidget,
 * which works out from the stored members whether the warning row is visible. The code -1 marks a
 * standard as unknown and suppresses the warning. Names, the mismatch switch and the display
 * choice are only stored, so they take effect at the next refresh.
 */
#include "MeasurementConditionWidget.h"

#include "CalibrationStandardNames.h"
#include "TestChartInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

void Ui_MeasurementConditionWidget::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("MeasurementConditionWidget"));
    form->resize(593, 56);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    dcsWidget = new QWidget(form);
    dcsWidget->setObjectName(QStringLiteral("dcsWidget"));
    horizontalLayout_2 = new QHBoxLayout(dcsWidget);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    lblMpp_2 = new QLabel(dcsWidget);
    lblMpp_2->setObjectName(QStringLiteral("lblMpp_2"));
    lblMpp_2->setFixedSize(180, 24);
    lblMpp_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblMpp_2->setWordWrap(true);
    _calibrationLbl = new QLabel(dcsWidget);
    _calibrationLbl->setObjectName(QStringLiteral("_calibrationLbl"));
    _calibrationLbl->setFixedSize(246, 24);
    _calibrationLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _calibrationLbl->setStyleSheet(QStringLiteral("datalabel"));
    // The loop variable hides the member of the same name, which is not created until further
    // down.
    for (QLabel* label : {lblMpp_2, _calibrationLbl}) {
        label->setWhatsThis(QStringLiteral("KOVA"));
        label->setMouseTracking(true);
    }
    horizontalLayout_2->addWidget(lblMpp_2);
    horizontalLayout_2->addWidget(_calibrationLbl);
    verticalLayout->addWidget(dcsWidget);

    calibrationMatchWidget = new QWidget(form);
    calibrationMatchWidget->setObjectName(QStringLiteral("calibrationMatchWidget"));
    horizontalLayout = new QHBoxLayout(calibrationMatchWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(calibrationMatchWidget);
    label->setObjectName(QStringLiteral("label"));
    // Equals the fixed width of lblMpp_2, so with zero spacing the reason text starts directly
    // under the name of the standard.
    label->setMinimumWidth(180);
    label->setPixmap(QPixmap(QStringLiteral(":/miroskin/LandingPage/Update-27x27 Kopie.png")));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    _reasonLbl = new QLabel(calibrationMatchWidget);
    _reasonLbl->setObjectName(QStringLiteral("_reasonLbl"));
    _reasonLbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _reasonLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _reasonLbl->setWordWrap(true);
    horizontalLayout->addWidget(label);
    horizontalLayout->addWidget(_reasonLbl);
    verticalLayout->addWidget(calibrationMatchWidget);

    // Needs the labels created above, because it writes to them through the member pointers.
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

// Resets the data labels as well: a later call replaces a displayed standard with "?" until the
// next setter runs.
void Ui_MeasurementConditionWidget::retranslateUi(QWidget* form)
{
    form->setWindowTitle(MeasurementConditionWidget::tr("Form"));
    lblMpp_2->setText(MeasurementConditionWidget::tr("Device calibration standard:"));
    _calibrationLbl->setText(MeasurementConditionWidget::tr("?"));
    _reasonLbl->setText(MeasurementConditionWidget::tr("<Calibration reason>"));
}

MeasurementConditionWidget::MeasurementConditionWidget(QWidget* parent)
    : QWidget(parent)
    , m_standardNames(CalibrationStandardNames::instance()->names(CalibrationStandardNames::LongNames))
{
    m_form.setupUi(this);
    clear();
    // No warning before there is data.
    onUpdateWidget();
}

// Leaves the stored standards, m_hasData and the warning row as they are.
void MeasurementConditionWidget::clear()
{
    m_form._calibrationLbl->setText(tr("?"));
    m_measurementName = tr("measurement");
    m_referenceName = tr("reference");
}

// The reference standard takes precedence for the label: reference 3 and measurement 5 show the
// name of 3, while reference -1 shows that of 5. The choice made in setDisplayedCalibration is not
// consulted here.
void MeasurementConditionWidget::setTestChartInfo(const TestChartInfo& chart)
{
    m_measurementCalibration = chart.measurementCalibration;
    m_referenceCalibration = chart.targetCalibration;
    m_hasData = chart.hasAnyMeasurement();
    if (m_hasData)
        m_form._calibrationLbl->setText(m_standardNames.value(
            m_referenceCalibration == -1 ? m_measurementCalibration : m_referenceCalibration));
    else
        m_form._calibrationLbl->setText(tr("?"));
    onUpdateWidget();
}

void MeasurementConditionWidget::showStandard(int standard)
{
    // Once a choice is set, the argument gives way to the chosen member. The setters therefore
    // store their value before calling this.
    if (m_followChoice)
        standard = m_showMeasurement ? m_measurementCalibration : m_referenceCalibration;
    m_form._calibrationLbl->setText(m_standardNames.value(standard, tr("?")));
    m_hasData = true;
    onUpdateWidget();
}

void MeasurementConditionWidget::setMeasurementCalibration(int standard)
{
    m_measurementCalibration = standard;
    showStandard(standard);
}

void MeasurementConditionWidget::setReferenceCalibration(int standard)
{
    m_referenceCalibration = standard;
    showStandard(standard);
}

// Values other than 0 and 1 keep the earlier choice, initially the reference, but still switch
// following on.
void MeasurementConditionWidget::setDisplayedCalibration(int which)
{
    if (which == 0)
        m_showMeasurement = true;
    else if (which == 1)
        m_showMeasurement = false;
    m_followChoice = true;
}

void MeasurementConditionWidget::onUpdateWidget()
{
    const bool mismatch = m_referenceCalibration != -1 && m_measurementCalibration != -1 && m_mismatchCheck &&
                          m_measurementCalibration != m_referenceCalibration && m_hasData;
    m_form.calibrationMatchWidget->setVisible(mismatch);
    if (!mismatch)
        return;
    // The four-argument arg() replaces the markers in one pass, so a percent sign inside a name is
    // not taken for a marker.
    m_form._reasonLbl->setText(tr("Calibration Mismatch.\n\nThe %1 calibration (%2) is different from the %3 "
                                  "calibration (%4).\n")
                                   .arg(m_measurementName, m_standardNames.value(m_measurementCalibration),
                                        m_referenceName, m_standardNames.value(m_referenceCalibration)));
}
