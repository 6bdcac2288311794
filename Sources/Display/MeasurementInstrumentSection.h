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

    // How a form lays the section out; the forms differ in these.
    struct SectionLook
    {
        ConditionRow condition = ConditionRow::Shown;
        // The heading row closes with an expanding gap (else the button spans the column).
        bool headingGap = true;
        bool mouseTracking = false;
        // The section's layouts keep the style's spacing and margins and its gaps have no
        // size of their own (else spacing and margins 0 and 40 by 20 gaps).
        bool styleSpacing = false;
        // The section's layouts between its own layout and its rows, outermost first.
        const char* sectionNesting[2] = {nullptr, nullptr};
        int statusWidth = 330;
        bool statusCentred = true;
        int statusBottomMargin = 6;
        const char* statusRowName = "horizontalLayout_16";
        // The status box's layout: spacing and margins (-1 keeps the style's), and whether it holds an empty column.
        int statusSpacing = 0;
        int statusMargin = 0;
        bool statusInnerColumn = true;
        // The condition row and the matrix sit in a column of their own: {row, column, condition row}.
        const char* conditionNames[3] = {nullptr, nullptr, nullptr};
        bool conditionGap = true;
        // The matrix caption is fixed at 180 wide (else at least 180).
        bool fixedMatrixCaption = false;
        bool matrixGap = true;
        bool boldMatrix = true;
        const char* acceleratedRowName = "horizontalLayout_6";
        bool acceleratedGap = true;
    };

    // Appends the heading and the section to the page's column.
    void addInstrumentSection(QWidget* page, QBoxLayout* column, const SectionLook& look);
    // The section's texts in the form's translation context.
    void retranslateInstrumentSection(const char* context);
};
