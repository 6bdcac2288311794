/*
 * Declares the holder for the display settings page: a class of plain widget pointers plus the
 * functions that build the page. It is no QWidget itself; the caller passes the host widget to
 * setupUi(), the public entry point for building. The private setup functions divide that work by
 * page section and share their results through the public pointer members, so code outside the
 * class reaches the controls through the same members. The class declares no constructor,
 * initialiser or destructor, so a pointer may not be read before it is assigned, and destroying
 * the form deletes no widget.
 */
#pragma once

// Forward declarations are enough here because the class only stores pointers. A source file that
// creates or calls one of these widgets has to include its full header. They stand outside
// namespace Ui so that they name the global classes; declared inside it, they would introduce new,
// unrelated types.
class ArdleStyleSliderWidget;
class ChromaticityWidget;
class MultipleDisplaySelectorWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class RGBPrimariesWidget;

namespace Ui {

// The widget tree of the display settings page: the column of setting
// sections (display, preset, colour space, white point, luminance, gamma,
// contrast, flare, ambient light, warm-up advice) beside the frame of the
// chromaticity diagram or the instrument. Written by hand in the shape of a
// generated form.
class DisplayProfileOptionsForm
{
public:
    QHBoxLayout* horizontalLayout;
    QWidget* widget;
    QVBoxLayout* verticalLayout;
    QWidget* widget_2;
    QHBoxLayout* horizontalLayout_devices;

    // Header.
    QHBoxLayout* headerLayout;
    QLabel* lblDisplayProfileOptionsIcon;
    QLabel* displayProfileOptionsTitleLabel;
    QFrame* line_2;
    ::MultipleDisplaySelectorWidget* multiDisplayWidget;

    // Presets and colour space.
    QWidget* presetWidget;
    QPushButton* presetButton;
    QComboBox* presetCombobox;
    QFrame* line;
    ::RGBPrimariesWidget* primariesWidget;

    // White point.
    QWidget* whitePointWidget;
    QPushButton* whitePointButton;
    QComboBox* whitePointComboBox;
    // A QStackedWidget shows one page at a time, so the pages below are alternatives. Page indexes
    // follow the order in which pages are added to the stack, not the order of these members;
    // select a page by its pointer, or check the insertion order first.
    QStackedWidget* whitePointStackedWidget;
    QWidget* colorTempPage;
    QLabel* label_2;
    ArdleStyleSliderWidget* colorTempSliderAsl;
    QWidget* emptyPage;
    QWidget* xyPage;
    QLabel* label_6;
    ArdleStyleSliderWidget* xAsl;
    QLabel* label_7;
    ArdleStyleSliderWidget* yAsl;
    QWidget* uvPrimePage;
    QLabel* label_13;
    ArdleStyleSliderWidget* uAsl;
    QLabel* label_15;
    ArdleStyleSliderWidget* vAsl;
    QWidget* measureWhitePage;
    QLabel* label_4;
    QComboBox* cbWhitePointMeasurements;
    QPushButton* rmWhiteMeasureButton;
    QWidget* takeMeasurementPage;
    QComboBox* cbMeasureModes;
    QWidget* fromMeasurementPage;
    QLabel* label_3;
    QLabel* lblFromMeasurementType;
    QWidget* deviceStatusForWhitePoint;
    QVBoxLayout* deviceStatusForWhitePointLayout;
    QFrame* line_3;

    // Luminance.
    QWidget* luminanceControlsWidget;
    QGridLayout* luminanceGrid;
    QPushButton* luminanceButton_2;
    QComboBox* luminanceComboBox;
    // The pages are declared in a different order from those of the white point stack, so an index
    // that suits one stack must not be assumed to suit the other.
    QStackedWidget* luminanceStackedWidget;
    QWidget* manualLumPage;
    QLabel* lblTargetLuminance;
    ArdleStyleSliderWidget* luminanceSliderAsl;
    QLabel* label_5;
    QWidget* fromMeasurementLumPage;
    QLabel* label_8;
    QLabel* lblFromLumMeasurementType;
    QWidget* takeLumMeasurementPage;
    QComboBox* cbLumMeasureModes;
    QWidget* emptyLumPage;
    QWidget* measureLumPage;
    QLabel* label_10;
    QComboBox* cbLuminanceMeasurements;
    QPushButton* rmLumMeasureButton;
    QWidget* luminanceWarningWidget;
    QLabel* luminanceWarningIcon;
    QLabel* luminanceWarningLabel;
    QWidget* sameAsWhiteWidget;
    QLabel* label;
    QCheckBox* chkSameAsWhite;
    QWidget* deviceStatusForLuminance;
    QVBoxLayout* deviceStatusForLuminanceLayout;

    // Gamma.
    QWidget* gammaWidget;
    QPushButton* gammaButton;
    QLabel* label_17;
    QComboBox* gammaComboBox;
    QLabel* gammaLabel;
    ArdleStyleSliderWidget* gammaAsl;
    QFrame* line_9;

    // Contrast.
    QWidget* contrastRatioWidget;
    QPushButton* contrastRatioButton;
    QComboBox* cbContrastRatio;
    // Four page members stand against the five types in
    // DisplayProfileOptionsInfo::contrastTypeNames(), so contrast types and pages do not pair off
    // one to one.
    QStackedWidget* contrastRatioStackedWidget;
    QWidget* customRatioPage;
    QWidget* widget_3;
    QLabel* label_11;
    ArdleStyleSliderWidget* contrastRatioAsl;
    QWidget* fromPrinterProfilePage;
    QLabel* label_12;
    QComboBox* cbProfileContrastRatio;
    QLabel* label_14;
    QLabel* lblExtractedContrastRatio;
    QWidget* customBlackPointPage;
    QLabel* lblCustomBlackPoint;
    QLineEdit* edCustomBlackPointLum;
    QLabel* lblblackUnits;
    QWidget* measuredBlackPointPage;
    QLabel* lblMeasuredBlackPoint;
    QLabel* lblMeasuredBlackPointLuminance;
    QFrame* line_6;

    // Flare and ambient light.
    QWidget* flareCorrectWidget;
    QPushButton* flareCorrectButton;
    QLabel* lblFlare;
    QCheckBox* chkFlare;
    QFrame* line_7;
    QWidget* ambientLightControlWidget;
    QPushButton* ambientLightControlButton;
    QLabel* lblAmbientLightSmartControl;
    QCheckBox* chkAmbientLightSmartControl;
    QFrame* line_8;

    // Warm-up advice.
    QWidget* warmupMessageWidget;
    QGridLayout* grdWarmup;
    QLabel* lblWarning;
    QLabel* lblWarmupMessage;
    QCheckBox* chkWarmupMessage;

    // Device column.
    QStackedWidget* deviceStackedWidget;
    QWidget* shoeSolePage;
    ::ChromaticityWidget* chromaticityWidget;
    QWidget* devicePage;
    QGridLayout* gridLayout_2;
    QGridLayout* gridLayout;

    void setupUi(QWidget* host);
    void retranslateUi(QWidget* host);

private:
    // Of the private steps only this one receives the host. The others take no argument and can
    // reach the page only through members, so whatever they attach to must already have been
    // created.
    void setupHeader(QWidget* host);
    void setupWhitePoint();
    void setupLuminance();
    void setupGammaAndContrast();
    void setupFlareAmbientAndWarmup();
    void setupDeviceColumn();
};

}
