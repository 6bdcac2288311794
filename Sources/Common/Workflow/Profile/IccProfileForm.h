/*
 * Gives a page named pointers to its widgets and layouts, plus the methods that fill them in. A
 * page calls setupUi first and works through the public fields afterwards. The private setup
 * methods share no data except these fields, so a container has to be stored in its field before
 * another method can build on it. The gamut view stands apart: its pointer starts as null and
 * gamutView fills it on demand, with gamutViewMade as the page's hook into that moment.
 */
#pragma once

#include <QtCore/QVariant>

#include <functional>

// Forward declarations are enough here because the class holds these types only by pointer. Code
// that calls a member of one of the widgets has to include that widget's own header.
class ChromaticityWidget;
class GamutWindow;
class LutsPlot;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class QuvShrinkWidget;
class ReflectionContainerWidget;

// The widget tree of the profile step page: the settings column with its
// option groups on the left, the stacked states and result views with the
// action row on the right. Written by hand in the shape of a generated form.
class Ui_IccProfileForm
{
public:
    // Page layouts.
    QVBoxLayout* verticalLayout_30;
    // Apart from gamutWidget, these pointers have no initializer. An object declared without one
    // holds indeterminate values here until setup assigns them, so testing a field for null before
    // setupUi proves nothing.
    QHBoxLayout* horizontalLayout_5;
    QVBoxLayout* verticalLayout_5;
    QHBoxLayout* _3;
    QWidget* _controlWidget;
    QVBoxLayout* verticalLayout_31;
    QWidget* _colorChartWidget;
    QVBoxLayout* verticalLayout_4;

    // Settings column: title and separators.
    QHBoxLayout* titleLayout;
    QLabel* label;
    QLabel* _titleLabel;
    QFrame* line1;
    QFrame* measurementLine;
    QFrame* versionLine;

    // Profile name group.
    QHBoxLayout* profileNameLayout;
    QPushButton* profileNameButton;
    // The name, version and distribution groups repeat one pattern: a row layout, a button and a
    // QuvShrinkWidget with a layout of its own. A new group is easiest to follow when it keeps the
    // same three parts.
    QuvShrinkWidget* profileNameWidget;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout_2;
    QLabel* labelProfileName;
    QLineEdit* profileNameLineEdit;
    QWidget* includecxfWidget;
    QHBoxLayout* horizontalLayout;
    QLabel* enableCxfLbl;
    QCheckBox* _enableCxfChk;
    // This name comes back with the suffixes _2 to _5 for other warnings: _2 is declared with the
    // user level, _3 with the system level, _4 with the hot folder and _5 with the scan results.
    // Check the suffix before changing an icon, as the name alone does not tell which warning it
    // belongs to.
    QLabel* _disableCxfWarningIcn;
    QLabel* _disableCxfWarningLbl;

    // Profile version group.
    QHBoxLayout* profileVersionLayout;
    QPushButton* profileVersionButton;
    QuvShrinkWidget* profileVersionWidget;
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* horizontalLayout_28;
    QLabel* versionLabel;
    QComboBox* versionComboBox;

    // Profile distribution group.
    QHBoxLayout* profileDistributionLayout;
    QPushButton* profileDistributionButton;
    QuvShrinkWidget* profileDistributionWidget;
    QVBoxLayout* verticalLayout_3;
    QWidget* userLevelWidget;
    QHBoxLayout* horizontalLayout_8;
    QLabel* userLevelLabel;
    QCheckBox* userLevelCheckBox;
    QWidget* userLevelWarning;
    QHBoxLayout* horizontalLayout_16;
    QLabel* _disableCxfWarningIcn_2;
    QLabel* _disableCxfWarningLbl_2;
    QWidget* sysLevelWidget;
    QHBoxLayout* horizontalLayout_11;
    QLabel* label_10;
    QCheckBox* systemLevelCheckBox;
    QWidget* systemLevelWarning;
    QHBoxLayout* horizontalLayout_19;
    QLabel* _disableCxfWarningIcn_3;
    QLabel* _disableCxfWarningLbl_3;
    QWidget* hotFolderWidget;
    QHBoxLayout* horizontalLayout_3;
    QLabel* label_9;
    QComboBox* cbHotFolder;
    QPushButton* btnHotFolferPlus;
    QPushButton* btnHotFolferMinus;
    QWidget* hotFolderWarning;
    QHBoxLayout* horizontalLayout_20;
    QLabel* _disableCxfWarningIcn_4;
    QLabel* _disableCxfWarningLbl_4;
    QFrame* line_3;

    // Profile reminder and ambient light monitoring.
    QWidget* profileReminderWidget;
    QVBoxLayout* verticalLayout_18;
    QWidget* reminderWidget;
    QHBoxLayout* horizontalLayout_6;
    QPushButton* profileReminder;
    QComboBox* cbProfileReminder;
    QFrame* line_4;
    QWidget* ambientLightButtonWidget;
    QHBoxLayout* profileDistributionLayout_2;
    QPushButton* ambientMonitoringButton;
    QLabel* lblAmbientMode;
    QWidget* ambientMonitoringWidget;
    QVBoxLayout* verticalLayout_21;
    QHBoxLayout* horizontalLayout_9;
    QLabel* label_4;
    QComboBox* cbAmbientMonitorMode;
    QWidget* checkIntervalWidget;
    QVBoxLayout* verticalLayout_22;
    QHBoxLayout* horizontalLayout_15;
    QLabel* label_13;
    QComboBox* cbMonitorInterval;

    // View area.
    QWidget* widgetContainer;
    QVBoxLayout* verticalLayout_17;
    // A QStackedWidget shows one page at a time. Selecting a page by its pointer keeps working
    // when pages are added or reordered, while a stored index does not. viewStackedWidget below is
    // a second, separate stack, so switching one leaves the other's current page alone.
    QStackedWidget* profileViewStackedWidget;

    QWidget* profileNotGenPage;
    QVBoxLayout* verticalLayout_10;
    QVBoxLayout* verticalLayout_9;
    QHBoxLayout* horizontalLayout_12;
    QLabel* lblIccProfileNotYetGeneratedIcon;
    QHBoxLayout* horizontalLayout_10;
    QLabel* label_5;

    QWidget* profileGenPage;
    QVBoxLayout* verticalLayout_14;
    QVBoxLayout* verticalLayout_13;
    QHBoxLayout* horizontalLayout_13;
    QLabel* lblIccProfileIcon;
    QHBoxLayout* horizontalLayout_14;
    QLabel* label_7;

    QWidget* optionsPage;
    QVBoxLayout* verticalLayout_19;
    QWidget* widget_4;
    QVBoxLayout* verticalLayout_16;
    QWidget* titleBarWidget;
    QHBoxLayout* horizontalLayout_7;
    QPushButton* gamutButton;
    QPushButton* resultsButton;
    QPushButton* lutsButton;
    QPushButton* baButton;
    QPushButton* _openEditGamutListButton;
    QComboBox* cbPreviewImages;
    QRadioButton* beforeButton;
    QRadioButton* afterButton;
    QPushButton* _yellowButton;
    QPushButton* _magentaButton;
    QPushButton* _blackButton;
    QPushButton* _cyanButton;
    // A QButtonGroup is not a widget and takes no place in a layout. By default it is exclusive,
    // keeping at most one of its checkable buttons checked, and it does not own the buttons added
    // to it.
    QButtonGroup* buttonGroup_2;
    QButtonGroup* buttonGroup;
    QStackedWidget* viewStackedWidget;

    QWidget* gamutPage;
    QVBoxLayout* verticalLayout_15;
    QWidget* widget_3;
    QVBoxLayout* verticalLayout_8;
    // Made when the gamut page first shows or when first asked for (gamutView).
    GamutWindow* gamutWidget = nullptr;
    // Unlike gamutWidget above, this label has no null default, so it may be read only after setup
    // has assigned it.
    QLabel* label_3;

    QWidget* resultsPage;
    QVBoxLayout* verticalLayout_25;
    QWidget* widget_6;
    QVBoxLayout* verticalLayout_26;
    QWidget* graphAndResultsWidget;
    QVBoxLayout* verticalLayout_11;
    QWidget* widget;
    QVBoxLayout* verticalLayout_24;
    ChromaticityWidget* chromaticityWidget;
    QLabel* label_14;
    QWidget* resultsWidget;
    QHBoxLayout* horizontalLayout_21;
    QGridLayout* gridLayout;
    QLabel* label_23;
    QLabel* label_24;
    QLabel* label_25;
    // White point, white xy, black point, luminance and contrast ratio each have a target and an
    // achieved label, which should be updated together. The red, green and blue chroma values have
    // a single label each.
    QLabel* lblTargetWhitePoint;
    QLabel* lblAchievedWhitePoint;
    QLabel* lblTargetWhitexy;
    QLabel* lblAchievedWhitexy;
    QLabel* label_2;
    QLabel* lblTargetBlackPoint;
    QLabel* lblAchievedBlackPoint;
    QLabel* label_26;
    QLabel* lblTargetLuminance;
    QLabel* lblAchievedLuminance;
    QLabel* lblContrastRatio;
    QLabel* lblTargetContrastRatio;
    QLabel* lblAchievedContrastRatio;
    QLabel* label_6;
    QLabel* label_27;
    QLabel* lblRedChroma;
    QLabel* label_20;
    QLabel* label_29;
    QLabel* lblGreenChroma;
    QLabel* label_22;
    QLabel* label_31;
    QLabel* lblBlueChroma;

    QWidget* lutsPage;
    QVBoxLayout* verticalLayout_12;
    QWidget* widget_2;
    QVBoxLayout* verticalLayout_27;
    LutsPlot* lutsWidget;

    QWidget* baPage;
    QVBoxLayout* verticalLayout_20;
    QWidget* pixmapContainer;
    QVBoxLayout* verticalLayout_6;
    ReflectionContainerWidget* _reflectionContainerWidgetImage;

    QWidget* customImagePage;
    QVBoxLayout* verticalLayout_23;
    QLabel* label_8;
    QLabel* imgDropHintLbl;

    QWidget* scannerResultsPage;
    QVBoxLayout* verticalLayout_29;
    QVBoxLayout* verticalLayout_28;
    QHBoxLayout* horizontalLayout_22;
    QGridLayout* gridLayout_2;
    QLabel* label_15;
    QLabel* lblDeltaEAll;
    QLabel* label_16;
    QLabel* lblDeltaECMC;
    QLabel* label_19;
    QLabel* lblInGamut;
    QLabel* label_18;
    QLabel* lblOutGamut;
    QLabel* label_17;
    QLabel* lblDeltaEInGamut;
    QLabel* label_21;
    QLabel* lblDeltaE_CMCInGamut;
    QWidget* scanResultsWidget;
    QHBoxLayout* horizontalLayout_23;
    QHBoxLayout* horizontalLayout_25;
    QLabel* _disableCxfWarningIcn_5;
    QLabel* lblScanResults;

    QWidget* linkResultsPage;
    QVBoxLayout* verticalLayout_7;
    QHBoxLayout* horizontalLayout_27;
    QLabel* lblSuccessImage;
    QHBoxLayout* horizontalLayout_26;
    QLabel* lblProfileCreated;
    QHBoxLayout* horizontalLayout_29;
    QLabel* lblSourceProfile;
    QHBoxLayout* horizontalLayout_30;
    QLabel* lblDestinationProfile;
    QHBoxLayout* horizontalLayout_31;
    QLabel* lblDeviceLinkProfile;

    // Action row.
    QWidget* widget_5;
    QHBoxLayout* horizontalLayout_4;
    QPushButton* createProfileButton;
    QPushButton* compareProfileButton;
    QPushButton* cancelProfileButton;
    QPushButton* btnLoadImage;
    QPushButton* btnRestoreImage;

    // Has to run before other code uses the fields. The object keeps plain pointers and declares
    // no destructor, so deleting it does not delete the widgets.
    void setupUi(QWidget* IccProfileForm);
    // The gamut view, made in its place on the gamut page when missing; the
    // page gives it its look in gamutViewMade.
    GamutWindow* gamutView();
    // Empty until the page assigns it, and calling an empty std::function throws, so it needs a
    // test before the call. Assign it before the first gamutView call, or the moment of creation
    // passes without the page's part.
    std::function<void()> gamutViewMade;
    // By Qt's convention this sets the translatable texts and can run again after a language
    // change. It relies on the pointers that setupUi assigned.
    void retranslateUi(QWidget* IccProfileForm);

private:
    void setupPage(QWidget* page);
    // The setup methods without a parameter get no parent handed in, so whatever they attach to
    // must come from a field assigned earlier. Keep that in mind before changing the order of the
    // calls.
    void setupSettingsColumn();
    void setupNameGroup();
    void setupVersionGroup();
    void setupDistributionGroup();
    void setupUserAndSystemRows();
    void setupHotFolderRows();
    void setupReminderAndAmbient();
    void setupViewArea(QWidget* page);
    void setupStatePages();
    void setupOptionsPage(QWidget* page);
    void setupTitleBar(QWidget* page);
    void setupGamutAndLutsPages();
    void setupResultsPage();
    void setupResultsGrid();
    void setupImagePages();
    void setupScannerPage();
    void setupLinkPage();
    void setupActionRow();
};

namespace Ui {
// Adds nothing to its base. The namespace lets a page class use the name IccProfileForm itself and
// still refer to Ui::IccProfileForm.
class IccProfileForm : public Ui_IccProfileForm
{
};
}
