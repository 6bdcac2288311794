#pragma once

#include "InkSetupWidgets.h"
#include "PatchSetPageWidgets.h"

class ArdleStyleSliderWidget;
class DropAreaWidget;
class LockLabel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class QuvGlossyButton;
class QuvShrinkWidget;
class ReflectionContainerWidget;

// The widget tree of the printer patch-set page: a control panel of fixed
// width (headline, profile to optimise, printer colour set-up with the
// extra-ink editor, and the five collapsible sections: smart patch
// generator, spot colours, image colours, ink limiting, linearization) and
// the chart area (category buttons over a framed stack of chart views with
// the spot-colour and image pages). Written by hand in the shape of a
// generated form; the spot and image pages come from the shared builders.
class Ui_patchSetForm : public SpotPageWidgets, public ImagePageWidgets, public InkSetupWidgets
{
public:
    QHBoxLayout* horizontalLayout_23;
    QWidget* _controlWidget;
    QVBoxLayout* verticalLayout_3;
    QWidget* _colorChartWidget;
    QVBoxLayout* verticalLayout_5;

    // Headline and profile to optimise.
    QHBoxLayout* horizontalLayout_7;
    QLabel* label_7;
    QLabel* _patchSetLabel;
    QSpacerItem* headlineSpacer;
    QWidget* sourceProfileWidget;
    QVBoxLayout* verticalLayout_10;
    QFrame* line_15;
    QHBoxLayout* horizontalLayout_9;
    QSpacerItem* sourceIndent;
    QLabel* label_9;
    QSpacerItem* sourceTitleSpacer;
    QHBoxLayout* horizontalLayout_11;
    QLabel* label_8;
    QSpacerItem* sourceGap;
    QComboBox* cbSourceProfiles;
    QSpacerItem* sourceSpacer;

    // Printer colour set-up and the extra-ink editor.
    QWidget* _colorSpaceIndicatorWidget;
    QVBoxLayout* verticalLayout_21;
    QFrame* line;
    QFrame* lineInkSetup;

    // Smart patch generator.
    QHBoxLayout* smartPatchHdrLayout;
    QPushButton* _numberOfPatchesButton;
    QSpacerItem* smartPatchGap;
    QLabel* _lblNumberOfPatches;
    QSpacerItem* smartPatchSpacer;
    QuvShrinkWidget* _numberOfPatchesWidget;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout;
    QLabel* _numberOfPatchesLabel;
    QSpacerItem* stepsGap;
    ArdleStyleSliderWidget* _numberPatchesTss;
    QSpacerItem* stepsSpacer;
    QHBoxLayout* horizontalLayout_32;
    QLabel* _numberOfPatchesLabel_2;
    QSpacerItem* totalGap;
    QLabel* _totalNumberOfStepsLabel;
    QSpacerItem* totalSpacer;
    QHBoxLayout* horizontalLayout_25;
    QSpacerItem* warningSpacer;
    QLabel* _patchAmountWarningIcon;
    QLabel* _patchAmountWarningLabel;
    QHBoxLayout* _darkLightRatioWidget;
    QLabel* scramblePathchesLabel;
    QSpacerItem* scrambleGap;
    QCheckBox* _scrambleCheckBox;
    QSpacerItem* scrambleSpacer;
    QHBoxLayout* horizontalLayout_3;
    QLabel* _darkLightRatioLabel;
    QSpacerItem* weightingGap;
    ArdleStyleSliderWidget* _darkLightRatioTss;
    QSpacerItem* weightingSpacer;
    QFrame* lineGeneric;

    // Spot colours.
    QHBoxLayout* spotColorHdrLayout;
    QPushButton* _additionalPatchesButton;
    QSpacerItem* spotHeaderGap;
    QLabel* _lblSpotColorTotal;
    QSpacerItem* spotHeaderSpacer;
    QuvShrinkWidget* _additionalPatchesWidget;
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* horizontalLayout_20;
    QLabel* _spotColorLabel;
    QSpacerItem* spotGap;
    ArdleStyleSliderWidget* _spotColorSlider;
    QSpacerItem* spotSpacer;
    QFrame* lineOptimization;

    // Image colours.
    QHBoxLayout* patchesFromImageLayout;
    QPushButton* _patchesFromImageBtn;
    QSpacerItem* imageHeaderGap;
    QLabel* _lblImageColorTotal;
    QSpacerItem* imageHeaderSpacer;
    QWidget* _patchesFromImageWidget;
    QVBoxLayout* verticalLayout_20;
    QHBoxLayout* extractedColorsLayout;
    QLabel* _hueverreOptimizedLabel;
    QSpacerItem* imageGap;
    ArdleStyleSliderWidget* _imagesSlider;
    QSpacerItem* imageSpacer;

    // Ink limiting.
    QHBoxLayout* inkLimitingHdrLayout;
    QPushButton* _inkLimitingButton;
    QSpacerItem* inkLimitingHeaderSpacer;
    QuvShrinkWidget* _inkLimitingWidget;
    QVBoxLayout* verticalLayout_9;
    QHBoxLayout* horizontalLayout_8;
    QLabel* _inkLimitingLabel;
    QSpacerItem* inkLimitingGap;
    ArdleStyleSliderWidget* _inkLimitingTss;
    QSpacerItem* inkLimitingSpacer;
    QFrame* lineInkLimiting;

    // Linearization.
    QHBoxLayout* linearizationHdrLayout;
    QPushButton* _linearizationButton;
    QSpacerItem* linearizationHeaderSpacer;
    QuvShrinkWidget* _linearizationWidget;
    QVBoxLayout* verticalLayout_6;
    QHBoxLayout* horizontalLayout_10;
    QLabel* _linearizationLabel;
    QSpacerItem* linearizationGap;
    QComboBox* _linearizationComboBox;
    QSpacerItem* linearizationSpacer;
    QFrame* lineLinearization;
    QSpacerItem* controlSpacer;

    // The chart area.
    QWidget* _selectorWidget;
    QHBoxLayout* horizontalLayout_15;
    QSpacerItem* selectorIndent;
    QPushButton* _allBtn;
    QPushButton* _genBtn;
    QPushButton* _spotBtn;
    QPushButton* _imgBtn;
    QSpacerItem* selectorSpacer;
    QButtonGroup* buttonGroup;
    QWidget* _displayWidget;
    QVBoxLayout* verticalLayout_4;
    ReflectionContainerWidget* _reflectionContainerWidget;
    QStackedWidget* _stackWidget;
    QWidget* _spotPage;
    QVBoxLayout* verticalLayout_13;
    QWidget* _imgPage;
    QVBoxLayout* verticalLayout_14;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

private:
    void buildPageFrame(QWidget* page);
    void buildHeadline();
    void buildColorSetup();
    void buildGenerator();
    void buildSpotAndImageSections();
    void buildInkLimitAndLinearization();
    void buildChartArea(QWidget* page);
};

namespace Ui {
class patchSetForm : public Ui_patchSetForm
{
};
}
