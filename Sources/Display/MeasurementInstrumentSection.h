#pragma once

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class QuvShrinkWidget;

// The instrument section the display measurement forms share: the folding
// heading, the box the instrument's status panel goes in, the measuring
// condition, the chosen calibration matrix and the accelerated mode switch.
struct MeasurementInstrumentSection
{
    QPushButton* instrumentButton = nullptr;
    QuvShrinkWidget* measurementInstrumentWidget = nullptr;
    QWidget* measurementStatusWidget = nullptr;
    QLabel* lblMeasurementBacking = nullptr;
    QLabel* lblBackingStatus = nullptr;
    QWidget* selectCalibrationMatrixWidget = nullptr;
    QLabel* labelCalMatrix = nullptr;
    QLabel* selectedCalibrationMatrix = nullptr;
    QWidget* acceleratedModeWidget = nullptr;
    QLabel* lblAcceleratedMode = nullptr;
    QCheckBox* chbAcceleratedMode = nullptr;

protected:
    // Whether the section shows the measuring condition above the matrix.
    enum class ConditionRow { Shown, Absent };

    // Appends the heading and the section to the page's column.
    void addInstrumentSection(QWidget* page, QBoxLayout* column, ConditionRow condition);
    // The section's texts in the form's translation context.
    void retranslateInstrumentSection(const char* context);
};
