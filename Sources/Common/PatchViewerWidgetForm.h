/*
 * Holds named pointers to the layouts, spacers, labels and controls of the patch viewer, so that
 * code using the form can reach them directly. setupUi takes the host widget and is the public way
 * in; the private build methods take no arguments, so these members are the state they share. The
 * class has no constructor, member initialisers or destructor: the pointers mean nothing until
 * they are assigned, and deletion is left to Qt's parent and layout ownership.
 */
#pragma once

// Forward declarations are enough because the form stores only pointers. A source file that calls
// into one of these widgets must include its full header itself.
class ChromaticityWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class SpectralCurvePlot;

// The widget tree of the patch viewer: a scrolling column of sections, each
// opened by a checkable section button (target values, identity and
// location, sample swatches, reflectance, CIE Lab or LCh, CIE XYZ or xyY
// with the chromaticity diagram, densities), the measured ones with M0, M1
// and M2 side by side. Written by hand in the shape of a generated form.
class Ui_PatchViewerWidgetForm
{
public:
    QVBoxLayout* verticalLayout;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* verticalLayout_2;
    QVBoxLayout* verticalLayout_17;

    // Target panel.
    QHBoxLayout* horizontalLayout_50;
    // Six of the groups follow this pattern: a section button with a header spacer, a panel widget
    // holding the content, and a QFrame line at the end. A new section should bring the same four
    // members.
    QPushButton* _targetButton;
    QSpacerItem* targetHeaderSpacer;
    QWidget* _targetWidget;
    QVBoxLayout* verticalLayout_34;
    QHBoxLayout* horizontalLayout_13;
    // Belongs to the target panel despite its name. _widgetLabM0 in the Lab group is a different
    // member of the same type, so mixing them up still compiles.
    QWidget* _widgetLabM0_2;
    QVBoxLayout* verticalLayout_15;
    QLabel* _targetColorLabel;
    QSpacerItem* targetSpacer1;
    QWidget* _widgetTarget1;
    QVBoxLayout* verticalLayout_16;
    QGridLayout* gridLayout_7;
    // Eight caption and value pairs are split over two blocks, 1 to 4 here and 5 to 8 under
    // _widgetTarget2. A target with six components, for example, needs pairs 1 to 6 and so both
    // blocks.
    QLabel* _label1Color;
    QLabel* _label1Color_val;
    QLabel* _label2Color;
    QLabel* _label2Color_val;
    QLabel* _label3Color;
    QLabel* _label3Color_val;
    QLabel* _label4Color;
    QLabel* _label4Color_val;
    QSpacerItem* targetSpacer2;
    QWidget* _widgetTarget2;
    QVBoxLayout* verticalLayout_18;
    QGridLayout* gridLayout_8;
    QLabel* _label5Color;
    QLabel* _label5Color_val;
    QLabel* _label6Color;
    QLabel* _label6Color_val;
    QLabel* _label7Color;
    QLabel* _label7Color_val;
    QLabel* _label8Color;
    QLabel* _label8Color_val;
    QFrame* _lineTarget;

    // Identity and location.
    QVBoxLayout* verticalLayout_4;
    // This group alone has no section button and no panel widget, so there is no single member
    // through which to hide it.
    QLabel* _sampleLabel;
    QLabel* _locationLabel;
    QFrame* _lineInfo;

    // Sample visualisation.
    QHBoxLayout* horizontalLayout_41;
    QPushButton* _sampleVisualizationButton;
    QSpacerItem* sampleHeaderSpacer;
    QWidget* _sampleVisualizationWidget;
    QVBoxLayout* verticalLayout_19;
    QHBoxLayout* horizontalLayout_7;
    QWidget* _widgetVisualSampleM0;
    QVBoxLayout* verticalLayout_12;
    QHBoxLayout* horizontalLayout_10;
    // The numbered labels run on through the three blocks with a gap: 15, 16 and 21 for M0, 22 to
    // 24 for M1, 25 to 27 for M2. Only the _visualLabel members name their measurement condition.
    QLabel* label_15;
    QLabel* label_16;
    QLabel* label_21;
    QLabel* _visualLabelM0;
    QSpacerItem* sampleSpacer1;
    QWidget* _widgetVisualSampleM1;
    QVBoxLayout* verticalLayout_13;
    QHBoxLayout* horizontalLayout_11;
    QLabel* label_22;
    QLabel* label_23;
    QLabel* label_24;
    QLabel* _visualLabelM1;
    QSpacerItem* sampleSpacer2;
    QWidget* _widgetVisualSampleM2;
    QVBoxLayout* verticalLayout_14;
    QHBoxLayout* horizontalLayout_12;
    QLabel* label_25;
    QLabel* label_26;
    QLabel* label_27;
    QLabel* _visualLabelM2;
    QFrame* _lineSampleVisualization;

    // Reflectance.
    QHBoxLayout* horizontalLayout_49;
    QPushButton* _reflectanceButton;
    QSpacerItem* reflectanceHeaderSpacer;
    QWidget* _spectralWidget;
    QVBoxLayout* verticalLayout_3;
    // One plot serves the whole section, so unlike the neighbouring sections there is no separate
    // block for M0, M1 and M2.
    SpectralCurvePlot* _spectralCurvePlot;
    QFrame* _lineReflectance;

    // CIE Lab / LCh.
    QHBoxLayout* horizontalLayout_43;
    QPushButton* _cieLabButton;
    // Each condition has only three caption and value pairs, so Lab and LCh must share them:
    // _labelM0a_val serves the second component of whichever notation is shown, not just a.
    QComboBox* _cbLabLch;
    QSpacerItem* labHeaderSpacer;
    QWidget* _cieLabWidget;
    QVBoxLayout* verticalLayout_33;
    QHBoxLayout* horizontalLayout_4;
    QWidget* _widgetLabM0;
    QVBoxLayout* verticalLayout_5;
    QHBoxLayout* horizontalLayout;
    // Numbers fall within each block of this group (30, 29, 28) but rise in the XYZ and density
    // groups, so a label's place can't be worked out from its number.
    QLabel* label_30;
    QLabel* label_29;
    QLabel* label_28;
    QGridLayout* gridLayout;
    QLabel* _labelM0L;
    QLabel* _labelM0L_val;
    QLabel* _labelM0a;
    QLabel* _labelM0a_val;
    QLabel* _labelM0b;
    QLabel* _labelM0b_val;
    QSpacerItem* labSpacer1;
    QWidget* _widgetLabM1;
    QVBoxLayout* verticalLayout_6;
    QHBoxLayout* horizontalLayout_2;
    QLabel* label_33;
    QLabel* label_32;
    QLabel* label_31;
    QGridLayout* gridLayout_3;
    QLabel* _labelM1L;
    QLabel* _labelM1L_val;
    QLabel* _labelM1a;
    QLabel* _labelM1a_val;
    QLabel* _labelM1b;
    QLabel* _labelM1b_val;
    QSpacerItem* labSpacer2;
    QWidget* _widgetLabM2;
    QVBoxLayout* verticalLayout_7;
    QHBoxLayout* horizontalLayout_3;
    QLabel* label_36;
    QLabel* label_35;
    QLabel* label_34;
    QGridLayout* gridLayout_4;
    QLabel* _labelM2L;
    QLabel* _labelM2L_val;
    QLabel* _labelM2a;
    QLabel* _labelM2a_val;
    QLabel* _labelM2b;
    QLabel* _labelM2b_val;
    QHBoxLayout* horizontalLayout_45;
    QLabel* _label_Illuminant;
    // The form's only illuminant selector, as _cbCieObservers is its only observer selector. Both
    // are declared with the Lab group, and the XYZ group has none of its own.
    QComboBox* _cbCieIlluminants;
    QSpacerItem* illuminantSpacer;
    QHBoxLayout* horizontalLayout_46;
    QLabel* _label_Observer;
    QComboBox* _cbCieObservers;
    QSpacerItem* observerSpacer;
    QFrame* _lineLab;

    // CIE XYZ / xyY.
    QHBoxLayout* horizontalLayout_47;
    QPushButton* _cieXYZButton;
    // As with Lab and LCh, both notations share three pairs for each condition, so the X, Y and Z
    // in the label names stand for positions.
    QComboBox* _cbXYZxyY;
    QSpacerItem* xyzHeaderSpacer;
    QWidget* _cieXYZWidget;
    QVBoxLayout* verticalLayout_37;
    QHBoxLayout* horizontalLayout_5;
    // A single diagram stands beside the three blocks of numbers, rather than one for each
    // condition.
    ChromaticityWidget* _chromaticityWidget;
    QVBoxLayout* verticalLayout_8;
    // The spelling Xxz is the same for M0, M1 and M2, so a search for Xyz misses these three
    // widgets.
    QWidget* _widgetXxzM0;
    QVBoxLayout* verticalLayout_10;
    QHBoxLayout* horizontalLayout_8;
    QLabel* label_37;
    QLabel* label_38;
    QLabel* label_39;
    QGridLayout* gridLayout_2;
    QLabel* _labelM0X;
    QLabel* _labelM0X_val;
    QLabel* _labelM0Y;
    QLabel* _labelM0Y_val;
    QLabel* _labelM0Z;
    QLabel* _labelM0Z_val;
    QSpacerItem* xyzSpacer1;
    QWidget* _widgetXxzM1;
    QVBoxLayout* verticalLayout_9;
    QHBoxLayout* horizontalLayout_6;
    QLabel* label_40;
    QLabel* label_41;
    QLabel* label_42;
    QGridLayout* gridLayout_5;
    QLabel* _labelM1X;
    QLabel* _labelM1X_val;
    QLabel* _labelM1Y;
    QLabel* _labelM1Y_val;
    QLabel* _labelM1Z;
    QLabel* _labelM1Z_val;
    QSpacerItem* xyzSpacer2;
    QWidget* _widgetXxzM2;
    QVBoxLayout* verticalLayout_11;
    QHBoxLayout* horizontalLayout_9;
    QLabel* label_43;
    QLabel* label_44;
    QLabel* label_45;
    QGridLayout* gridLayout_6;
    QLabel* _labelM2X;
    QLabel* _labelM2X_val;
    QLabel* _labelM2Y;
    QLabel* _labelM2Y_val;
    QLabel* _labelM2Z;
    QLabel* _labelM2Z_val;
    QFrame* _lineXYZ;

    // Density.
    QHBoxLayout* horizontalLayout_51;
    QPushButton* _densityButton;
    QSpacerItem* densityHeaderSpacer;
    QWidget* _densityWidget;
    QVBoxLayout* verticalLayout_35;
    QHBoxLayout* horizontalLayout_48;
    QLabel* _lblDensityStandard;
    QSpacerItem* densitySpacer1;
    // One standard and one _checkBoxMinusPaper serve all three blocks, so a change of either
    // concerns up to twelve values: three conditions with four densities each.
    QComboBox* _cbDensityStandards;
    QSpacerItem* densitySpacer2;
    QCheckBox* _checkBoxMinusPaper;
    QHBoxLayout* horizontalLayout_18;
    QWidget* _widgetDensityM0;
    QVBoxLayout* verticalLayout_23;
    QHBoxLayout* horizontalLayout_19;
    QLabel* label_55;
    QLabel* label_56;
    QLabel* label_57;
    QGridLayout* gridLayout_12;
    // Density blocks have four pairs, not the three of the Lab and XYZ blocks, so code that walks
    // the rows can't be shared without a count.
    QLabel* _labelM0VISUAL;
    QLabel* _labelM0VISUAL_val;
    QLabel* _labelM0RED;
    QLabel* _labelM0RED_val;
    QLabel* _labelM0GREEN;
    QLabel* _labelM0GREEN_val;
    QLabel* _labelM0BLUE;
    QLabel* _labelM0BLUE_val;
    QSpacerItem* densityBlockSpacer1;
    QWidget* _widgetDensityM1;
    QVBoxLayout* verticalLayout_24;
    QHBoxLayout* horizontalLayout_20;
    QLabel* label_58;
    QLabel* label_59;
    QLabel* label_60;
    QGridLayout* gridLayout_13;
    QLabel* _labelM1VISUAL;
    QLabel* _labelM1VISUAL_val;
    QLabel* _labelM1RED;
    QLabel* _labelM1RED_val;
    QLabel* _labelM1GREEN;
    QLabel* _labelM1GREEN_val;
    QLabel* _labelM1BLUE;
    QLabel* _labelM1BLUE_val;
    QSpacerItem* densityBlockSpacer2;
    QWidget* _widgetDensityM2;
    QVBoxLayout* verticalLayout_25;
    QHBoxLayout* horizontalLayout_21;
    QLabel* label_61;
    QLabel* label_62;
    QLabel* label_63;
    QGridLayout* gridLayout_14;
    QLabel* _labelM2VISUAL;
    QLabel* _labelM2VISUAL_val;
    QLabel* _labelM2RED;
    QLabel* _labelM2RED_val;
    QLabel* _labelM2GREEN;
    QLabel* _labelM2GREEN_val;
    QLabel* _labelM2BLUE;
    QLabel* _labelM2BLUE_val;
    QFrame* _lineDensity;
    QSpacerItem* bottomSpacer;

    // Call it once for each form object, before any member is used; the pointers have no defined
    // value to test beforehand.
    void setupUi(QWidget* host);
    // By Qt convention this sets the visible texts apart from building the tree, so it can run
    // again after a language change. It needs the widgets to exist already.
    void retranslateUi(QWidget* host);

private:
    // The build methods are not given the host, so each can attach its section only through
    // members that are already set. Calling one before the scroll area's contents and layout exist
    // would use unset pointers.
    void buildTarget();
    void buildIdentity();
    void buildSampleVisualization();
    void buildReflectance();
    void buildLab();
    void buildXyz();
    void buildDensity();
};

namespace Ui {
// Adds no members. Being a real class in Ui, and not an alias, it lets a header forward declare
// Ui::PatchViewerWidgetForm and hold a pointer without including this one.
class PatchViewerWidgetForm : public Ui_PatchViewerWidgetForm
{
};
}
