/*
 * Holds the pointers through which the settings page reaches its widgets. They are null until
 * setupUi() has run; from then on the widgets belong to the page's widget tree, and this class
 * deletes none of them. The pointers are therefore good only as long as the page lives.
 */
#pragma once

class ArdleStyleSliderWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class ReflectionContainerWidget;

// The widgets of the device-link settings page: link type with the
// black-generation panel, link preferences, colour purity per colour, and the
// black-curve area on the right.
class LinkProfileSettingsForm
{
public:
    // Builds the widgets on the page and connects the page's on_object_signal slots.
    void setupUi(QWidget* page);

    QLabel* label_4 = nullptr;
    QLabel* displayProfileSettingsTitleLabel = nullptr;
    QFrame* line_8 = nullptr;
    QPushButton* btnLinkType = nullptr;
    QComboBox* cbLinkType = nullptr;
    QWidget* LinkTypeBlackGenWidget = nullptr;
    // The whole row with lblMaxBlack and chkMaxBlack, so both can be shown or hidden in one step.
    QWidget* fullBlackWidget = nullptr;
    QLabel* lblMaxBlack = nullptr;
    QCheckBox* chkMaxBlack = nullptr;
    QLabel* lblIntelligentBlack = nullptr;
    QCheckBox* chkIntelligentBlack = nullptr;
    QLabel* labelBlackStart = nullptr;
    ArdleStyleSliderWidget* sliderBlackStart = nullptr;
    ArdleStyleSliderWidget* sliderMaxiumBlack = nullptr;
    QLabel* labelBlackCurve = nullptr;
    QComboBox* cbBlackCurve = nullptr;
    ArdleStyleSliderWidget* sliderBlackWidth = nullptr;
    QFrame* line_7 = nullptr;
    QPushButton* generalSettingsButton = nullptr;
    QWidget* preferencesWidget = nullptr;
    QComboBox* cbTableSize = nullptr;
    // Icon and note stand in a plain layout without a common widget, so their visibility has to be
    // changed together.
    QLabel* _tableSizeWarningIcon = nullptr;
    QLabel* _tableSizeWarningLabel = nullptr;
    QWidget* widgetVersion = nullptr;
    QComboBox* cbVersion = nullptr;
    QWidget* widgetColorMapping = nullptr;
    QComboBox* cbColorMapping = nullptr;
    QWidget* totalInkCoverageWidget = nullptr;
    ArdleStyleSliderWidget* sliderTotalInkCoverage = nullptr;
    QFrame* line_6 = nullptr;
    QPushButton* btnColorPurity = nullptr;
    QWidget* colorButtonsWidget = nullptr;
    // In colour-index order: cyan, magenta, yellow, black, red, green, blue.
    QPushButton* colorButtons[7] = {};
    QWidget* widgetColorPurity = nullptr;
    QLabel* lblPreserveChannel = nullptr;
    QCheckBox* chkPreserveColor = nullptr;
    // Parent of the solid-ink row and both range rows; hiding it hides all three.
    QWidget* widgetSpreadColor = nullptr;
    QWidget* widgetPreservationMapping = nullptr;
    QComboBox* cbSolidInkMapping = nullptr;
    QWidget* widgetSpreadAlongColor = nullptr;
    QLabel* lblToneRange = nullptr;
    // Stands in the tone-range row, between lblToneRange and lblTonePercent.
    ArdleStyleSliderWidget* sliderColorRange = nullptr;
    QLabel* lblTonePercent = nullptr;
    QWidget* widgetSpreadAwayColor = nullptr;
    QLabel* lblColorRange = nullptr;
    // Stands in the color-range row, between lblColorRange and lblColorPercent.
    ArdleStyleSliderWidget* sliderToneRange = nullptr;
    QLabel* lblColorPercent = nullptr;
    QWidget* _curveWidget = nullptr;
    QLabel* _inkCurveImageLabel = nullptr;
    QLabel* _inkCurveLabel = nullptr;
    // Framed area around the curve widget.
    QWidget* widget_6 = nullptr;
    ReflectionContainerWidget* _reflectionContainerWidgetCurve = nullptr;
};
