/*
 * Builds the widgets of the patch set page in code: a control column 450 wide on the left and a
 * chart area that takes the remaining width. setupUi runs the build steps in screen order, as each
 * step for the column appends its sections to verticalLayout_3. buildPageFrame has to come first,
 * because it creates the two containers that the other steps use as parents. Texts are set at the
 * end by retranslateUi, which touches widgets from all the steps, and the slots are connected by
 * object name once the whole tree exists.
 */
#include "PatchSetForm.h"

#include "ArdleStyleSliderWidget.h"
#include "ColorChartView.h"
#include "DropAreaWidget.h"
#include "FormBuilding.h"
#include "LockLabel.h"
#include "QuvGlossyButton.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace PatchSetFormDetail {

using namespace FormBuilding;

// The Light role fully transparent white in every colour group.
void clearLightRole(QWidget* target)
{
    // This is a copy of the widget's palette, so the changes take effect when it is set back at
    // the end.
    QPalette palette = target->palette();
    const QBrush transparent(QColor(255, 255, 255, 0), Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Light, transparent);
    target->setPalette(palette);
}

// A divider of the panel: 10 high, with mouse tracking for the help keys.
QFrame* panelDivider(QWidget* parent, const char* name)
{
    QFrame* line = divider(parent, name, "imageline");
    setFixedHeight(line, 10);
    line->setMouseTracking(true);
    return line;
}

QHBoxLayout* sectionHeader(const char* name)
{
    // The layout has no parent yet; buildGenerator and the later sections hand it to
    // verticalLayout_3 with addLayout, which takes ownership.
    return layout<QHBoxLayout>(nullptr, name, 0, -1, 0, -1, 0);
}

QPushButton* sectionButton(QWidget* parent, const char* name, bool ownFont)
{
    QPushButton* button = expanderButton(parent, name);
    setFixedHeight(button, 24);
    // With false the button keeps the font that expanderButton gave it; the image section uses
    // this.
    if (ownFont)
        button->setFont(pointFont(11, true));
    button->setMouseTracking(true);
    return button;
}

QuvShrinkWidget* sectionBody(QWidget* parent, const char* name, QVBoxLayout*& body, const char* layoutName)
{
    // There are two results: the collapsible widget is returned, and its layout comes back through
    // the reference parameter, so the form's layout member is set by this call. Rows have to be
    // added to that layout to fold away with the widget.
    auto* shrink = make<QuvShrinkWidget>(parent, name);
    shrink->setMouseTracking(true);
    body = layout<QVBoxLayout>(shrink, layoutName, 0, 0, 0, 0, 0);
    return shrink;
}

// The caption of a value row, aligned right beside its control.
QLabel* caption(QWidget* parent, const char* name, const char* help)
{
    auto* label = make<QLabel>(parent, name);
    // The width is fixed at 180, while the height may grow from 24 to 48, which gives a long
    // wrapped caption more than the minimum height.
    label->setMinimumSize(180, 24);
    label->setMaximumSize(180, 48);
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    label->setWordWrap(true);
    setHelp(label, help);
    return label;
}

ArdleStyleSliderWidget* slider(QWidget* parent, const char* name, const char* help)
{
    auto* made = make<ArdleStyleSliderWidget>(parent, name);
    // The width matches the combo boxes of the column. A caption of 180, the gap of 7 and a
    // control of 232 take 419 of the 450, which leaves 31 for margins and the spacer.
    setFixedWidth(made, 232);
    setHelp(made, help);
    return made;
}

// caption, fixed gap of 7, control, expanding spacer: a value row.
QHBoxLayout* valueRow(const char* name, QLabel* label, QSpacerItem*& gap, QWidget* control, QSpacerItem*& spacer,
                      int gapHeight = 20, int spacerHeight = 0)
{
    // The gap and the spacer are returned through the references, so the form's members point to
    // them. The row has no parent until the caller adds it to a section's layout.
    auto* row = layout<QHBoxLayout>(nullptr, name, 0);
    addLabelledControl(row, label, control, &gap, &spacer, gapHeight, spacerHeight);
    return row;
}

QPushButton* selectorButton(QWidget* parent, const char* name, const char* styleClass, const char* normal,
                            const char* disabled)
{
    auto* button = make<QPushButton>(parent, name);
    button->setMinimumWidth(26);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Checkable is what lets the button group in buildChartArea keep one of the four selected.
    button->setCheckable(true);
    button->setFlat(true);
    button->setStyleSheet(QString::fromLatin1(styleClass));
    QIcon icon;
    // On and Off get the same picture, so the icon does not show whether the button is checked.
    // The disabled picture is given explicitly; without it Qt would derive a greyed one from the
    // normal picture.
    icon.addFile(QString::fromLatin1(normal), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QString::fromLatin1(normal), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(QString::fromLatin1(disabled), QSize(), QIcon::Disabled, QIcon::Off);
    icon.addFile(QString::fromLatin1(disabled), QSize(), QIcon::Disabled, QIcon::On);
    button->setIcon(icon);
    return button;
}

QString tr(const char* text)
{
    // The context must match the one in the translation files. If no translation is found,
    // translate returns the source text itself.
    return QCoreApplication::translate("patchSetForm", text);
}

}

void Ui_patchSetForm::setupUi(QWidget* page)
{
    // The order of these calls is the order of the sections on the page, so moving a call moves
    // its section.
    buildPageFrame(page);
    buildHeadline();
    buildColorSetup();
    buildGenerator();
    buildSpotAndImageSections();
    buildInkLimitAndLinearization();
    // The expanding spacer comes after the last section and takes the free height, which keeps the
    // sections together at the top when some are folded.
    controlSpacer = FormBuilding::expandingV(20, 1);
    verticalLayout_3->addItem(controlSpacer);
    buildChartArea(page);
    retranslateUi(page);
    // Index 1 is the image page, since buildChartArea adds the spot page first. A page inserted
    // before it would need a new number here.
    _stackWidget->setCurrentIndex(1);
    _spotStackWidget->setCurrentIndex(0);
    // This finds slots named on_, object name, signal among the page's children. It has to run
    // after the widgets are built and named, and renaming an object cuts its connection while the
    // code still compiles.
    QMetaObject::connectSlotsByName(page);
}

void Ui_patchSetForm::buildPageFrame(QWidget* page)
{
    using namespace FormBuilding;
    // A name given by the caller is kept; otherwise the page gets the name of the form.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("patchSetForm"));
    page->resize(1215, 847);
    page->setMaximumSize(4400, 2200);
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    PatchSetFormDetail::clearLightRole(page);
    page->setMouseTracking(true);
    page->setStyleSheet(QStringLiteral("setuppage"));
    // A plain QWidget subclass paints a style sheet background only with this attribute set.
    page->setAttribute(Qt::WA_StyledBackground, true);
    horizontalLayout_23 = layout<QHBoxLayout>(page, "horizontalLayout_23", 0, 0, 0, 0, 0);
    _controlWidget = make<QWidget>(page, "_controlWidget");
    // The column keeps its width and the chart area expands: at the initial page width of 1215 the
    // chart area gets 765.
    setFixedWidth(_controlWidget, 450);
    _controlWidget->setMouseTracking(true);
    // The later build steps append their headers, bodies and dividers to this layout.
    verticalLayout_3 = layout<QVBoxLayout>(_controlWidget, "verticalLayout_3", 0, 10, 10, 5, 0);
    horizontalLayout_23->addWidget(_controlWidget);
    _colorChartWidget = make<QWidget>(page, "_colorChartWidget");
    _colorChartWidget->setMinimumWidth(300);
    _colorChartWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _colorChartWidget->setMouseTracking(false);
    _colorChartWidget->setStyleSheet(QStringLiteral("n_color_flat"));
    // buildChartArea puts the selector bar and the display frame into this layout.
    verticalLayout_5 = layout<QVBoxLayout>(_colorChartWidget, "verticalLayout_5", 0, 30, 30, 30, 60);
    horizontalLayout_23->addWidget(_colorChartWidget);
}

void Ui_patchSetForm::buildHeadline()
{
    using namespace FormBuilding;
    QWidget* panel = _controlWidget;
    // The layout is created without a parent and joins the column through addLayout once it is
    // filled.
    horizontalLayout_7 = layout<QHBoxLayout>(nullptr, "horizontalLayout_7", 6, -1, -1, -1, 0);
    label_7 = pictureLabel(panel, "label_7", ":/Patchset-icon-16x16.png");
    label_7->setMaximumSize(25, 25);
    label_7->setMouseTracking(true);
    label_7->setScaledContents(false);
    horizontalLayout_7->addWidget(label_7);
    _patchSetLabel = make<QLabel>(panel, "_patchSetLabel");
    setFixedHeight(_patchSetLabel, 26);
    _patchSetLabel->setMouseTracking(true);
    _patchSetLabel->setStyleSheet(QStringLiteral("headline"));
    horizontalLayout_7->addWidget(_patchSetLabel);
    // The expanding spacer takes the rest of the row and keeps the icon and the headline at the
    // left.
    headlineSpacer = expandingH(0, 0);
    horizontalLayout_7->addItem(headlineSpacer);
    verticalLayout_3->addLayout(horizontalLayout_7);

    // Divider, title and combo share this container, so showing or hiding it affects the whole
    // block, divider included.
    sourceProfileWidget = make<QWidget>(panel, "sourceProfileWidget");
    sourceProfileWidget->setMinimumHeight(65);
    sourceProfileWidget->setMouseTracking(true);
    verticalLayout_10 = layout<QVBoxLayout>(sourceProfileWidget, "verticalLayout_10", 0, 0, 0, 0, 0);
    line_15 = PatchSetFormDetail::panelDivider(sourceProfileWidget, "line_15");
    verticalLayout_10->addWidget(line_15);
    horizontalLayout_9 = layout<QHBoxLayout>(nullptr, "horizontalLayout_9", 0);
    sourceIndent = fixedH(18);
    horizontalLayout_9->addItem(sourceIndent);
    label_9 = make<QLabel>(sourceProfileWidget, "label_9");
    label_9->setMaximumHeight(24);
    // Title, caption and combo carry the same help key, so the three lead to the same help entry.
    setHelp(label_9, "optimizationsourceprofile");
    label_9->setStyleSheet(QStringLiteral("noneexpandablebutton"));
    horizontalLayout_9->addWidget(label_9);
    sourceTitleSpacer = expandingH(40, 0);
    horizontalLayout_9->addItem(sourceTitleSpacer);
    verticalLayout_10->addLayout(horizontalLayout_9);
    // This is not made with caption, as its height may go down to 0 and is capped at 24 instead of
    // 48. The width of 180 still lines it up with the other captions.
    label_8 = make<QLabel>(sourceProfileWidget, "label_8");
    label_8->setMinimumSize(180, 0);
    label_8->setMaximumSize(180, 24);
    label_8->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    label_8->setWordWrap(true);
    setHelp(label_8, "optimizationsourceprofile");
    cbSourceProfiles = make<QComboBox>(sourceProfileWidget, "cbSourceProfiles");
    setFixed(cbSourceProfiles, 232, 22);
    setHelp(cbSourceProfiles, "optimizationsourceprofile");
    horizontalLayout_11 = PatchSetFormDetail::valueRow("horizontalLayout_11", label_8, sourceGap, cbSourceProfiles,
                                                       sourceSpacer);
    // A margin of -1 is left to Qt's default, so just the bottom margin is set, with 6 below the
    // row.
    horizontalLayout_11->setContentsMargins(-1, -1, -1, 6);
    verticalLayout_10->addLayout(horizontalLayout_11);
    verticalLayout_3->addWidget(sourceProfileWidget);
}

void Ui_patchSetForm::buildColorSetup()
{
    using namespace FormBuilding;
    _colorSpaceIndicatorWidget = make<QWidget>(_controlWidget, "_colorSpaceIndicatorWidget");
    // Fixed in the vertical direction keeps the block at the height its contents ask for, so free
    // height goes to the spacer at the end of the column.
    _colorSpaceIndicatorWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _colorSpaceIndicatorWidget->setMinimumSize(0, 0);
    verticalLayout_21 = layout<QVBoxLayout>(_colorSpaceIndicatorWidget, "verticalLayout_21", 0, 0, 0, 0, 0);
    // This divider is built by hand with a minimum height of 10, where panelDivider fixes the
    // height.
    line = make<QFrame>(_colorSpaceIndicatorWidget, "line");
    line->setMinimumHeight(10);
    line->setStyleSheet(QStringLiteral("imageline"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout_21->addWidget(line);
    // buildInkSetup gets the container as parent and its layout to fill, so the ink rows land
    // below the divider. Their texts follow in retranslateInkSetup.
    buildInkSetup(_colorSpaceIndicatorWidget, verticalLayout_21, false);
    verticalLayout_3->addWidget(_colorSpaceIndicatorWidget);
    // This divider belongs to the column and not to the container above, so it stays when the
    // container is hidden.
    lineInkSetup = PatchSetFormDetail::panelDivider(_controlWidget, "lineInkSetup");
    verticalLayout_3->addWidget(lineInkSetup);
}

void Ui_patchSetForm::buildGenerator()
{
    using namespace FormBuilding;
    using namespace PatchSetFormDetail;
    QWidget* panel = _controlWidget;
    smartPatchHdrLayout = sectionHeader("smartPatchHdrLayout");
    _numberOfPatchesButton = PatchSetFormDetail::sectionButton(panel, "_numberOfPatchesButton", true);
    // The width may vary between 180 and 240; the height of 24 from sectionButton is repeated
    // because these calls set both dimensions.
    _numberOfPatchesButton->setMinimumSize(180, 24);
    _numberOfPatchesButton->setMaximumSize(240, 24);
    _numberOfPatchesButton->setWhatsThis(QStringLiteral("genericpatchgenerator"));
    smartPatchHdrLayout->addWidget(_numberOfPatchesButton);
    smartPatchGap = fixedH(7);
    smartPatchHdrLayout->addItem(smartPatchGap);
    // The number sits in the header and not in the body, so it can still be read when the section
    // is folded.
    _lblNumberOfPatches = make<QLabel>(panel, "_lblNumberOfPatches");
    _lblNumberOfPatches->setWhatsThis(QStringLiteral("totalnumberofpatches"));
    smartPatchHdrLayout->addWidget(_lblNumberOfPatches);
    smartPatchSpacer = expandingH(40, 0);
    smartPatchHdrLayout->addItem(smartPatchSpacer);
    verticalLayout_3->addLayout(smartPatchHdrLayout);

    // This call also assigns verticalLayout, so it has to come before the first row is added
    // below.
    _numberOfPatchesWidget = sectionBody(panel, "_numberOfPatchesWidget", verticalLayout, "verticalLayout");
    QWidget* body = _numberOfPatchesWidget;
    _numberOfPatchesLabel = caption(body, "_numberOfPatchesLabel", "totalnumberofsteps");
    _numberOfPatchesLabel->setFont(pointFont(8, false));
    _numberPatchesTss = slider(body, "_numberPatchesTss", "totalnumberofsteps");
    _numberPatchesTss->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    horizontalLayout = valueRow("horizontalLayout", _numberOfPatchesLabel, stepsGap, _numberPatchesTss, stepsSpacer);
    verticalLayout->addLayout(horizontalLayout);
    _numberOfPatchesLabel_2 = caption(body, "_numberOfPatchesLabel_2", "totalnumberofpatches");
    // A plain label takes the place of the control in this row, as the total is shown and not
    // entered.
    _totalNumberOfStepsLabel = make<QLabel>(body, "_totalNumberOfStepsLabel");
    _totalNumberOfStepsLabel->setWhatsThis(QStringLiteral("totalnumberofpatches"));
    horizontalLayout_32 =
        valueRow("horizontalLayout_32", _numberOfPatchesLabel_2, totalGap, _totalNumberOfStepsLabel, totalSpacer);
    verticalLayout->addLayout(horizontalLayout_32);

    horizontalLayout_25 = layout<QHBoxLayout>(nullptr, "horizontalLayout_25", 6, -1, 5, -1, 5);
    // The spacer comes first here, unlike in the value rows, so the warning is pushed to the
    // right.
    warningSpacer = expandingH(40, 0);
    horizontalLayout_25->addItem(warningSpacer);
    _patchAmountWarningIcon = pictureLabel(body, "_patchAmountWarningIcon", ":/miroskin/LandingPage/Update-27x27 Kopie.png");
    _patchAmountWarningIcon->setMinimumSize(24, 17);
    // The upper size limits are lifted, so the icon can grow with the row beside the wrapped text.
    _patchAmountWarningIcon->setMaximumSize(unbounded, unbounded);
    _patchAmountWarningIcon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Aligned to the top, the icon stands beside the first line of a warning that wraps over
    // several lines.
    _patchAmountWarningIcon->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    horizontalLayout_25->addWidget(_patchAmountWarningIcon);
    _patchAmountWarningLabel = make<QLabel>(body, "_patchAmountWarningLabel");
    _patchAmountWarningLabel->setMinimumWidth(300);
    _patchAmountWarningLabel->setWordWrap(true);
    horizontalLayout_25->addWidget(_patchAmountWarningLabel);
    verticalLayout->addLayout(horizontalLayout_25);

    // The object name repeats the spelling of the member. Lookups by name depend on that string,
    // so the two should be changed together with any code that uses them.
    scramblePathchesLabel = caption(body, "scramblePathchesLabel", "scramblepatch");
    scramblePathchesLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _scrambleCheckBox = make<QCheckBox>(body, "_scrambleCheckBox");
    _scrambleCheckBox->setMinimumSize(0, 0);
    _scrambleCheckBox->setMaximumSize(unbounded, unbounded);
    setHelp(_scrambleCheckBox, "scramblepatch");
    // Despite its name this is a layout, and it holds the scramble check box. The slider for the
    // dark/light ratio is in horizontalLayout_3 below.
    _darkLightRatioWidget =
        valueRow("_darkLightRatioWidget", scramblePathchesLabel, scrambleGap, _scrambleCheckBox, scrambleSpacer);
    verticalLayout->addLayout(_darkLightRatioWidget);
    // The help key has this spelling for both the caption and the slider. It has to equal the key
    // used where help texts are looked up, so it cannot be corrected here alone.
    _darkLightRatioLabel = caption(body, "_darkLightRatioLabel", "draklightratio");
    _darkLightRatioTss = slider(body, "_darkLightRatioTss", "draklightratio");
    _darkLightRatioTss->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    horizontalLayout_3 =
        valueRow("horizontalLayout_3", _darkLightRatioLabel, weightingGap, _darkLightRatioTss, weightingSpacer);
    verticalLayout->addLayout(horizontalLayout_3);
    verticalLayout_3->addWidget(_numberOfPatchesWidget);
    lineGeneric = PatchSetFormDetail::panelDivider(panel, "lineGeneric");
    verticalLayout_3->addWidget(lineGeneric);
    // The loop covers the captions of the four value rows of this section; the caption of a new
    // row would have to be added to the list.
    for (QWidget* target : {static_cast<QWidget*>(_numberOfPatchesLabel), static_cast<QWidget*>(_numberOfPatchesLabel_2),
                            static_cast<QWidget*>(scramblePathchesLabel), static_cast<QWidget*>(_darkLightRatioLabel)})
        clearLightRole(target);
}

void Ui_patchSetForm::buildSpotAndImageSections()
{
    using namespace FormBuilding;
    using namespace PatchSetFormDetail;
    QWidget* panel = _controlWidget;
    spotColorHdrLayout = sectionHeader("spotColorHdrLayout");
    _additionalPatchesButton = PatchSetFormDetail::sectionButton(panel, "_additionalPatchesButton", true);
    _additionalPatchesButton->setWhatsThis(QStringLiteral("patchesfromspotcolors"));
    spotColorHdrLayout->addWidget(_additionalPatchesButton);
    spotHeaderGap = fixedH(7);
    spotColorHdrLayout->addItem(spotHeaderGap);
    // Like the count in the generator header, this label is outside the body and starts at 0 in
    // retranslateUi.
    _lblSpotColorTotal = make<QLabel>(panel, "_lblSpotColorTotal");
    spotColorHdrLayout->addWidget(_lblSpotColorTotal);
    spotHeaderSpacer = expandingH(40, 0);
    spotColorHdrLayout->addItem(spotHeaderSpacer);
    verticalLayout_3->addLayout(spotColorHdrLayout);
    // As in the generator section, the call sets the body's layout member, here verticalLayout_2.
    _additionalPatchesWidget = sectionBody(panel, "_additionalPatchesWidget", verticalLayout_2, "verticalLayout_2");
    _spotColorLabel = caption(_additionalPatchesWidget, "_spotColorLabel", "granularityofpatches");
    _spotColorLabel->setFont(pointFont(0, false));
    _spotColorSlider = slider(_additionalPatchesWidget, "_spotColorSlider", "granularityofpatches");
    // This slider differs from the others: 232 becomes a lower bound and the upper bound is
    // lifted, so it may widen with the row.
    _spotColorSlider->setMinimumSize(232, 24);
    _spotColorSlider->setMaximumSize(unbounded, unbounded);
    horizontalLayout_20 = valueRow("horizontalLayout_20", _spotColorLabel, spotGap, _spotColorSlider, spotSpacer);
    verticalLayout_2->addLayout(horizontalLayout_20);
    verticalLayout_3->addWidget(_additionalPatchesWidget);
    // In spite of its name, this line divides the spot colour section from the image section.
    lineOptimization = PatchSetFormDetail::panelDivider(panel, "lineOptimization");
    verticalLayout_3->addWidget(lineOptimization);
    clearLightRole(_spotColorLabel);

    patchesFromImageLayout = sectionHeader("patchesFromImageLayout");
    // False leaves out the section font of 11 points that the other four headers get.
    _patchesFromImageBtn = PatchSetFormDetail::sectionButton(panel, "_patchesFromImageBtn", false);
    _patchesFromImageBtn->setWhatsThis(QStringLiteral("patchesfromimages"));
    patchesFromImageLayout->addWidget(_patchesFromImageBtn);
    imageHeaderGap = fixedH(7);
    patchesFromImageLayout->addItem(imageHeaderGap);
    _lblImageColorTotal = make<QLabel>(panel, "_lblImageColorTotal");
    patchesFromImageLayout->addWidget(_lblImageColorTotal);
    imageHeaderSpacer = expandingH(40, 0);
    patchesFromImageLayout->addItem(imageHeaderSpacer);
    verticalLayout_3->addLayout(patchesFromImageLayout);
    // The body is a plain widget with a minimum height of 40, not a QuvShrinkWidget as in the
    // other sections. Code that folds sections through that type cannot treat this one in the same
    // way.
    _patchesFromImageWidget = make<QWidget>(panel, "_patchesFromImageWidget");
    _patchesFromImageWidget->setMinimumHeight(40);
    _patchesFromImageWidget->setMouseTracking(true);
    verticalLayout_20 = layout<QVBoxLayout>(_patchesFromImageWidget, "verticalLayout_20", -1, 0, 0, 0, 0);
    // This is the caption of the image slider; its text, set in retranslateUi, asks for the number
    // of patches to extract.
    _hueverreOptimizedLabel = caption(_patchesFromImageWidget, "_hueverreOptimizedLabel", "numberofextractedpatches");
    _imagesSlider = slider(_patchesFromImageWidget, "_imagesSlider", "numberofextractedpatches");
    _imagesSlider->setMinimumSize(232, 24);
    _imagesSlider->setMaximumSize(unbounded, unbounded);
    extractedColorsLayout = valueRow("extractedColorsLayout", _hueverreOptimizedLabel, imageGap, _imagesSlider, imageSpacer);
    verticalLayout_20->addLayout(extractedColorsLayout);
    // No divider is added after this body, so the ink limiting header follows it directly.
    verticalLayout_3->addWidget(_patchesFromImageWidget);
    clearLightRole(_hueverreOptimizedLabel);
}

void Ui_patchSetForm::buildInkLimitAndLinearization()
{
    using namespace FormBuilding;
    using namespace PatchSetFormDetail;
    QWidget* panel = _controlWidget;
    // Neither header in this function has a count label; the spacer follows the button directly.
    inkLimitingHdrLayout = sectionHeader("inkLimitingHdrLayout");
    _inkLimitingButton = PatchSetFormDetail::sectionButton(panel, "_inkLimitingButton", true);
    _inkLimitingButton->setWhatsThis(QStringLiteral("patchsetinklimiting"));
    inkLimitingHdrLayout->addWidget(_inkLimitingButton);
    inkLimitingHeaderSpacer = expandingH(40, 0);
    inkLimitingHdrLayout->addItem(inkLimitingHeaderSpacer);
    verticalLayout_3->addLayout(inkLimitingHdrLayout);
    _inkLimitingWidget = sectionBody(panel, "_inkLimitingWidget", verticalLayout_9, "verticalLayout_9");
    _inkLimitingLabel = caption(_inkLimitingWidget, "_inkLimitingLabel", "patchsetinklimiting");
    _inkLimitingTss = slider(_inkLimitingWidget, "_inkLimitingTss", "patchsetinklimiting");
    _inkLimitingTss->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The property is set by name through Qt's property system, so the compiler does not check the
    // spelling. A wrong name would merely create a new dynamic property on the widget.
    _inkLimitingTss->setProperty("numDecimal", 0);
    horizontalLayout_8 = valueRow("horizontalLayout_8", _inkLimitingLabel, inkLimitingGap, _inkLimitingTss, inkLimitingSpacer);
    // The bottom margin is set to 0 here, where the source profile row has 6; the other three are
    // left to Qt's default.
    horizontalLayout_8->setContentsMargins(-1, -1, -1, 0);
    verticalLayout_9->addLayout(horizontalLayout_8);
    verticalLayout_3->addWidget(_inkLimitingWidget);
    lineInkLimiting = PatchSetFormDetail::panelDivider(panel, "lineInkLimiting");
    verticalLayout_3->addWidget(lineInkLimiting);

    linearizationHdrLayout = sectionHeader("linearizationHdrLayout");
    _linearizationButton = PatchSetFormDetail::sectionButton(panel, "_linearizationButton", true);
    _linearizationButton->setWhatsThis(QStringLiteral("linearization"));
    linearizationHdrLayout->addWidget(_linearizationButton);
    linearizationHeaderSpacer = expandingH(40, 0);
    linearizationHdrLayout->addItem(linearizationHeaderSpacer);
    verticalLayout_3->addLayout(linearizationHdrLayout);
    _linearizationWidget = sectionBody(panel, "_linearizationWidget", verticalLayout_6, "verticalLayout_6");
    _linearizationLabel = caption(_linearizationWidget, "_linearizationLabel", "linearization");
    _linearizationComboBox = make<QComboBox>(_linearizationWidget, "_linearizationComboBox");
    // The same 232 by 22 as the source profile combo keeps the right edges of the controls in
    // line.
    setFixed(_linearizationComboBox, 232, 22);
    setHelp(_linearizationComboBox, "linearization");
    horizontalLayout_10 = valueRow("horizontalLayout_10", _linearizationLabel, linearizationGap, _linearizationComboBox,
                                   linearizationSpacer);
    verticalLayout_6->addLayout(horizontalLayout_10);
    verticalLayout_3->addWidget(_linearizationWidget);
    lineLinearization = PatchSetFormDetail::panelDivider(panel, "lineLinearization");
    verticalLayout_3->addWidget(lineLinearization);
    // Here the role is cleared on the combo box itself, while the other sections clear it on their
    // captions.
    clearLightRole(_linearizationComboBox);
}

void Ui_patchSetForm::buildChartArea(QWidget* page)
{
    using namespace FormBuilding;
    using PatchSetFormDetail::selectorButton;
    QWidget* area = _colorChartWidget;
    _selectorWidget = make<QWidget>(area, "_selectorWidget");
    setFixedHeight(_selectorWidget, 28);
    _selectorWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _selectorWidget->setStyleSheet(QStringLiteral("minititlebar"));
    horizontalLayout_15 = layout<QHBoxLayout>(_selectorWidget, "horizontalLayout_15", 0, 0, 0, 0, 0);
    selectorIndent = fixedH(3);
    horizontalLayout_15->addItem(selectorIndent);
    // The style names follow the position: left for the first button, centre for the two in the
    // middle, right for the last. A button added at either end would need the end style moved to
    // it.
    _allBtn = selectorButton(_selectorWidget, "_allBtn", "minibutton_left", ":/IconAllPatches_20x11.png",
                             ":/IconAllPatchesDisabled_20x11.png");
    // Checked before it joins the group, this button becomes the group's initial selection.
    _allBtn->setChecked(true);
    _genBtn = selectorButton(_selectorWidget, "_genBtn", "minibutton_center", ":/IconGenPatches_15x11.png",
                             ":/IconGenPatchesDisabled_15x11.png");
    _spotBtn = selectorButton(_selectorWidget, "_spotBtn", "minibutton_center", ":/IconSpotColors_9x13.png",
                              ":/IconSpotColorsDisabled_9x13.png");
    _imgBtn = selectorButton(_selectorWidget, "_imgBtn", "minibutton_right", ":/Icon_Image.png",
                             ":/Icon_ImageDisabled_24x16.png");
    // The group is not a widget and has no place in a layout, so the page is its parent and
    // deletes it. It is exclusive by default: checking one button unchecks the previous one.
    buttonGroup = new QButtonGroup(page);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    for (QPushButton* button : {_allBtn, _genBtn, _spotBtn, _imgBtn}) {
        // Without an explicit id the group assigns negative ones, starting at -2, so code that
        // reacts to the group should compare buttons and not expect ids from 0.
        buttonGroup->addButton(button);
        horizontalLayout_15->addWidget(button);
    }
    selectorSpacer = expandingH(181, 0);
    horizontalLayout_15->addItem(selectorSpacer);
    verticalLayout_5->addWidget(_selectorWidget);

    _displayWidget = make<QWidget>(area, "_displayWidget");
    _displayWidget->setStyleSheet(QStringLiteral("miniframe"));
    verticalLayout_4 = layout<QVBoxLayout>(_displayWidget, "verticalLayout_4", 0, 20, 20, 20, 20);
    _reflectionContainerWidget = make<ReflectionContainerWidget>(_displayWidget, "_reflectionContainerWidget");
    _reflectionContainerWidget->setStyleSheet(QStringLiteral("miniframe"));
    // The stack is just a child of the container. No layout in this function places it, so its
    // size and position are up to the container.
    _stackWidget = make<QStackedWidget>(_reflectionContainerWidget, "_stackWidget");
    _spotPage = make<QWidget>(_stackWidget, "_spotPage");
    verticalLayout_13 = layout<QVBoxLayout>(_spotPage, "verticalLayout_13");
    buildSpotPage(_spotPage, verticalLayout_13);
    // Added first, the spot page gets index 0 and the image page below gets 1; setupUi relies on
    // these numbers.
    _stackWidget->addWidget(_spotPage);
    _imgPage = make<QWidget>(_stackWidget, "_imgPage");
    verticalLayout_14 = layout<QVBoxLayout>(_imgPage, "verticalLayout_14");
    buildImagePage(_imgPage, verticalLayout_14, "label_5");
    _stackWidget->addWidget(_imgPage);
    verticalLayout_4->addWidget(_reflectionContainerWidget);
    verticalLayout_5->addWidget(_displayWidget);
}

void Ui_patchSetForm::retranslateUi(QWidget* page)
{
    using PatchSetFormDetail::tr;
    page->setWindowTitle(tr("Form"));
    for (QLabel* empty : {label_7, _patchSetLabel, _patchAmountWarningIcon})
        empty->setText(QString());
    label_9->setText(tr("Source profile"));
    label_8->setText(tr("Choose profile to optimize:"));
    // The ink block gets the same context name as tr above, so its texts are looked up under the
    // same form.
    retranslateInkSetup("patchSetForm");
    _numberOfPatchesButton->setText(tr("Smart patch generator"));
    // The counters go back to 0 whenever this function runs, so after a later call the real
    // numbers have to be set again.
    _lblNumberOfPatches->setText(tr("0"));
    _numberOfPatchesLabel->setText(tr("Number of steps per channel:"));
    _numberOfPatchesLabel_2->setText(tr("Number of generated patches:"));
    _totalNumberOfStepsLabel->setText(tr("0"));
    // The adjacent literals form one string, and that whole text is the lookup key. Changing a
    // word here detaches the existing translations.
    _patchAmountWarningLabel->setText(
        tr("Note that the use of very large patch sets may significantly increase profile creation and measurement "
           "time. This impact on performance will vary depending on your workstation specifications."));
    scramblePathchesLabel->setText(tr("Scramble patches:"));
    _scrambleCheckBox->setText(QString());
    _darkLightRatioLabel->setText(tr("Patch weighting (dark/light):"));
    _additionalPatchesButton->setText(tr("Patches from spot colors"));
    _lblSpotColorTotal->setText(tr("0"));
    _spotColorLabel->setText(tr("Number of surrounding colors:"));
    _patchesFromImageBtn->setText(tr("Patches from image"));
    _lblImageColorTotal->setText(tr("0"));
    _hueverreOptimizedLabel->setText(tr("Number of patches to extract:"));
    _inkLimitingButton->setText(tr("Patchset ink limiting"));
    // This text is a help key and not something to read, yet it passes through tr, so a
    // translation has to leave it unchanged.
    _inkLimitingWidget->setWhatsThis(tr("patchsetinklimiting"));
    _inkLimitingLabel->setText(tr("Total ink coverage:"));
    _linearizationButton->setToolTip(QString());
    _linearizationButton->setText(tr("Linearization"));
    _linearizationWidget->setWhatsThis(tr("linearization"));
    _linearizationLabel->setToolTip(QString());
    _linearizationLabel->setText(tr("Linearization file:"));
    _linearizationComboBox->setToolTip(QString());
    // Clearing first prevents a second None when the texts are set again, but it also drops
    // entries added since. Whoever fills the list has to do so after this call.
    _linearizationComboBox->clear();
    _linearizationComboBox->insertItem(0, tr("None"));
    // The four selector buttons have an icon and no text, so the tooltip is their only wording.
    _allBtn->setToolTip(tr("All patches."));
    _genBtn->setToolTip(tr("Generated patches."));
    _spotBtn->setToolTip(tr("Load spot color patches."));
    _imgBtn->setToolTip(tr("Extract patches from an image."));
    for (QPushButton* button : {_allBtn, _genBtn, _spotBtn, _imgBtn})
        button->setText(QString());
    // The two pages were filled by buildSpotPage and buildImagePage, and their texts are set by
    // the matching functions under the same context.
    retranslateSpotPage("patchSetForm");
    retranslateImagePage("patchSetForm");
}
