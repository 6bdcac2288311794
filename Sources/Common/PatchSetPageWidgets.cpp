/*
 * Builds two panels of widgets in code, one for a picture and one for spot colours, and keeps
 * pointers to them in the fields of the two structs, while Qt's parent chain owns the widgets.
 * Each build method makes a drop area with a two-page stack, the hint page first, and puts a
 * centred row with a load and a remove button below it. Building leaves the buttons and hint
 * labels without text, so the matching retranslate method has to run afterwards and can run again
 * when the language changes.
 */
#include "PatchSetPageWidgets.h"

#include "ColorChartView.h"
#include "DropAreaWidget.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace PatchSetPageWidgetsDetail {

// A style sheet font takes precedence over the QFont that hintLabel sets, so the size and weight
// of the hints are changed here.
const char* const HintStyle = "color: rgb(80, 80, 80);\nfont: bold 14px;";

// An Expanding spacer takes a share of the free height, so several in one column keep the widgets
// between them spread out; a Fixed one is a plain gap. The item returned has no owner until it is
// passed to a layout's addItem, which takes it over.
QSpacerItem* vSpacer(int width, int height, QSizePolicy::Policy vertical = QSizePolicy::Expanding)
{
    return new QSpacerItem(width, height, QSizePolicy::Minimum, vertical);
}

// Two Expanding spacers at the ends of a row centre what lies between them, while Fixed ones act
// as side margins.
QSpacerItem* hSpacer(int width, int height, QSizePolicy::Policy horizontal = QSizePolicy::Expanding)
{
    return new QSpacerItem(width, height, horizontal, QSizePolicy::Minimum);
}

// The label comes back without text; the retranslate methods fill it in.
QLabel* hintLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font;
    font.setBold(true);
    font.setItalic(false);
    font.setWeight(75);
    label->setFont(font);
    label->setStyleSheet(QString::fromLatin1(HintStyle));
    // Plain text keeps characters such as < in a translation from being read as markup, and the
    // line breaks in the hints still show.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The caption is set by the retranslate methods, so that it can follow the language.
QPushButton* panelButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("mac_btn_single"));
    return button;
}

// The paths passed in start with ":/", so the picture comes from the resources built into the
// program. If it can't be loaded, the pixmap is null and the label stays blank, with no error
// reported here.
QLabel* pictureLabel(QWidget* parent, const char* name, const char* pixmap)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(QPixmap(QString::fromLatin1(pixmap)));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}

// The host becomes the parent of the drop area and both buttons and so deletes them; the host
// layout places them. Call this once per struct: a second call would add another panel and
// overwrite the pointers to the first.
void ImagePageWidgets::buildImagePage(QWidget* host, QVBoxLayout* hostLayout, const char* pictureName)
{
    _imgDropAreaWidget = new DropAreaWidget(host);
    _imgDropAreaWidget->setObjectName(QStringLiteral("_imgDropAreaWidget"));
    // Keeps a strip to drop on even when the window leaves the panel little height.
    _imgDropAreaWidget->setMinimumHeight(40);
    verticalLayout_18 = new QVBoxLayout(_imgDropAreaWidget);
    verticalLayout_18->setObjectName(QStringLiteral("verticalLayout_18"));
    _imgStackWidget = new QStackedWidget(_imgDropAreaWidget);
    _imgStackWidget->setObjectName(QStringLiteral("_imgStackWidget"));

    // The page is created without a parent, because adding it to the stack below gives it one.
    _imgDropHint = new QWidget();
    _imgDropHint->setObjectName(QStringLiteral("_imgDropHint"));
    verticalLayout_15 = new QVBoxLayout(_imgDropHint);
    verticalLayout_15->setObjectName(QStringLiteral("verticalLayout_15"));
    // Three equal Expanding spacers share the spare height, so the picture and the text stay
    // evenly spread as the panel grows.
    verticalLayout_15->addItem(PatchSetPageWidgetsDetail::vSpacer(20, 132));
    hintPicture = PatchSetPageWidgetsDetail::pictureLabel(_imgDropHint, pictureName, ":/DropImageHint_144x39.png");
    verticalLayout_15->addWidget(hintPicture);
    verticalLayout_15->addItem(PatchSetPageWidgetsDetail::vSpacer(20, 132));
    imgDropHintLbl = PatchSetPageWidgetsDetail::hintLabel(_imgDropHint, "imgDropHintLbl");
    verticalLayout_15->addWidget(imgDropHintLbl);
    verticalLayout_15->addItem(PatchSetPageWidgetsDetail::vSpacer(20, 132));
    // The first page added has index 0 and becomes the current one, so a new panel opens on the
    // hint.
    _imgStackWidget->addWidget(_imgDropHint);

    _imgDropDisplay = new QWidget();
    _imgDropDisplay->setObjectName(QStringLiteral("_imgDropDisplay"));
    _imgDropDisplay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_17 = new QVBoxLayout(_imgDropDisplay);
    verticalLayout_17->setObjectName(QStringLiteral("verticalLayout_17"));
    // No layout margins on this page; the fixed spacers and the margins of the inner rows set the
    // distances instead.
    verticalLayout_17->setContentsMargins(0, 0, 0, 0);
    verticalLayout_17->addItem(PatchSetPageWidgetsDetail::vSpacer(20, 20, QSizePolicy::Fixed));
    // A row without a parent; addLayout below hands it over to the page's layout.
    horizontalLayout_33 = new QHBoxLayout();
    horizontalLayout_33->setObjectName(QStringLiteral("horizontalLayout_33"));
    horizontalLayout_33->addItem(PatchSetPageWidgetsDetail::hSpacer(17, 17, QSizePolicy::Fixed));
    _imgFilenameLbl = new QLabel(_imgDropDisplay);
    _imgFilenameLbl->setObjectName(QStringLiteral("_imgFilenameLbl"));
    _imgFilenameLbl->setAlignment(Qt::AlignCenter);
    horizontalLayout_33->addWidget(_imgFilenameLbl);
    horizontalLayout_33->addItem(PatchSetPageWidgetsDetail::hSpacer(17, 17, QSizePolicy::Fixed));
    verticalLayout_17->addLayout(horizontalLayout_33);
    verticalLayout_17->addItem(PatchSetPageWidgetsDetail::vSpacer(20, 5, QSizePolicy::Fixed));
    horizontalLayout_21 = new QHBoxLayout();
    horizontalLayout_21->setObjectName(QStringLiteral("horizontalLayout_21"));
    horizontalLayout_21->addItem(PatchSetPageWidgetsDetail::hSpacer(20, 20, QSizePolicy::Fixed));
    _imgImageView = new QGraphicsView(_imgDropDisplay);
    _imgImageView->setObjectName(QStringLiteral("_imgImageView"));
    horizontalLayout_21->addWidget(_imgImageView);
    horizontalLayout_21->addItem(PatchSetPageWidgetsDetail::hSpacer(20, 20, QSizePolicy::Fixed));
    verticalLayout_17->addLayout(horizontalLayout_21);
    verticalLayout_17->addItem(new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
    horizontalLayout_31 = new QHBoxLayout();
    horizontalLayout_31->setObjectName(QStringLiteral("horizontalLayout_31"));
    horizontalLayout_31->setSpacing(0);
    // The swatches are inset by 40 on the left and right, wider than the 20 beside the picture
    // above them. The -1 leaves the bottom margin at its default.
    horizontalLayout_31->setContentsMargins(40, 0, 40, -1);
    _imgPatchView = new QGraphicsView(_imgDropDisplay);
    _imgPatchView->setObjectName(QStringLiteral("_imgPatchView"));
    // 16777215 is the largest size Qt allows a widget, so the view has no upper limit of its own.
    _imgPatchView->setMaximumSize(QSize(16777215, 16777215));
    horizontalLayout_31->addWidget(_imgPatchView);
    verticalLayout_17->addLayout(horizontalLayout_31);
    // This page gets index 1; code that switches the stack by number depends on this order.
    _imgStackWidget->addWidget(_imgDropDisplay);
    verticalLayout_18->addWidget(_imgStackWidget);
    hostLayout->addWidget(_imgDropAreaWidget);

    // The buttons go into the host's layout rather than the drop area, so they stay visible
    // whichever page the stack shows.
    imgHorzBtnLayout = new QHBoxLayout();
    imgHorzBtnLayout->setObjectName(QStringLiteral("imgHorzBtnLayout"));
    imgHorzBtnLayout->addItem(PatchSetPageWidgetsDetail::hSpacer(40, 20));
    _loadImgBtn = PatchSetPageWidgetsDetail::panelButton(host, "_loadImgBtn");
    imgHorzBtnLayout->addWidget(_loadImgBtn);
    _removeImgBtn = PatchSetPageWidgetsDetail::panelButton(host, "_removeImgBtn");
    imgHorzBtnLayout->addWidget(_removeImgBtn);
    imgHorzBtnLayout->addItem(PatchSetPageWidgetsDetail::hSpacer(40, 20));
    hostLayout->addLayout(imgHorzBtnLayout);
}

// Needs buildImagePage to have run, since the pointers are used without a check. The context is
// the one under which the translation files list these texts.
void ImagePageWidgets::retranslateImagePage(const char* context)
{
    // A QLabel shows either a text or a pixmap, so a real text here would replace the picture.
    hintPicture->setText(QString());
    // The source text is the lookup key: changing it, even a blank line, loses the existing
    // translations.
    imgDropHintLbl->setText(
        QCoreApplication::translate(context, "Drop an image file here\n\nor load an image file by clicking the button below."));
    // A placeholder until a file name is set. Running this method again puts it back over a name
    // already shown.
    _imgFilenameLbl->setText(QCoreApplication::translate(context, "file name - DO NOT TRANSLATE"));
    _loadImgBtn->setText(QCoreApplication::translate(context, "Load Image..."));
    _removeImgBtn->setText(QCoreApplication::translate(context, "Remove Image"));
}

// Follows the same pattern as buildImagePage, with the same ownership, but its second page holds
// just the chart view with no file name or picture.
void SpotPageWidgets::buildSpotPage(QWidget* host, QVBoxLayout* hostLayout)
{
    _spotDropAreaWidget = new DropAreaWidget(host);
    _spotDropAreaWidget->setObjectName(QStringLiteral("_spotDropAreaWidget"));
    _spotDropAreaWidget->setMinimumHeight(40);
    _spotDropAreaWidget->setStyleSheet(QString());
    verticalLayout_19 = new QVBoxLayout(_spotDropAreaWidget);
    verticalLayout_19->setObjectName(QStringLiteral("verticalLayout_19"));
    // Without margins the stack reaches the edges of the drop area.
    verticalLayout_19->setContentsMargins(0, 0, 0, 0);
    _spotStackWidget = new QStackedWidget(_spotDropAreaWidget);
    _spotStackWidget->setObjectName(QStringLiteral("_spotStackWidget"));

    _spotDropHint = new QWidget();
    _spotDropHint->setObjectName(QStringLiteral("_spotDropHint"));
    verticalLayout_12 = new QVBoxLayout(_spotDropHint);
    verticalLayout_12->setObjectName(QStringLiteral("verticalLayout_12"));
    verticalLayout_12->addItem(PatchSetPageWidgetsDetail::vSpacer(20, 143));
    label = PatchSetPageWidgetsDetail::pictureLabel(_spotDropHint, "label", ":/DropSpotHint_144x39.png");
    verticalLayout_12->addWidget(label);
    verticalLayout_12->addItem(PatchSetPageWidgetsDetail::vSpacer(20, 141));
    // Here the hint text sits in a row of its own between two spacers, which keeps it away from
    // the panel's sides.
    horizontalLayout_22 = new QHBoxLayout();
    horizontalLayout_22->setObjectName(QStringLiteral("horizontalLayout_22"));
    horizontalLayout_22->addItem(PatchSetPageWidgetsDetail::hSpacer(40, 20));
    spotDropHintLbl = PatchSetPageWidgetsDetail::hintLabel(_spotDropHint, "spotDropHintLbl");
    spotDropHintLbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    horizontalLayout_22->addWidget(spotDropHintLbl);
    horizontalLayout_22->addItem(PatchSetPageWidgetsDetail::hSpacer(40, 20));
    verticalLayout_12->addLayout(horizontalLayout_22);
    verticalLayout_12->addItem(PatchSetPageWidgetsDetail::vSpacer(20, 143));
    _spotStackWidget->addWidget(_spotDropHint);

    _spotDropDisplay = new QWidget();
    _spotDropDisplay->setObjectName(QStringLiteral("_spotDropDisplay"));
    verticalLayout_16 = new QVBoxLayout(_spotDropDisplay);
    verticalLayout_16->setObjectName(QStringLiteral("verticalLayout_16"));
    // A fixed gap of 20 above the chart view, which takes the rest of the page.
    verticalLayout_16->addItem(new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    _spotPatchView = new ColorChartView(_spotDropDisplay);
    _spotPatchView->setObjectName(QStringLiteral("_spotPatchView"));
    verticalLayout_16->addWidget(_spotPatchView);
    _spotStackWidget->addWidget(_spotDropDisplay);
    verticalLayout_19->addWidget(_spotStackWidget);
    hostLayout->addWidget(_spotDropAreaWidget);

    spotHorzBtnLayout = new QHBoxLayout();
    spotHorzBtnLayout->setObjectName(QStringLiteral("spotHorzBtnLayout"));
    spotHorzBtnLayout->addItem(PatchSetPageWidgetsDetail::hSpacer(40, 20));
    _loadSpotBtn = PatchSetPageWidgetsDetail::panelButton(host, "_loadSpotBtn");
    // The width may follow the caption and the space available, while the height stays at the
    // button's size hint.
    _loadSpotBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    spotHorzBtnLayout->addWidget(_loadSpotBtn);
    _removeSpotBtn = PatchSetPageWidgetsDetail::panelButton(host, "_removeSpotBtn");
    _removeSpotBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    spotHorzBtnLayout->addWidget(_removeSpotBtn);
    spotHorzBtnLayout->addItem(PatchSetPageWidgetsDetail::hSpacer(40, 20));
    hostLayout->addLayout(spotHorzBtnLayout);
}

// Must follow buildSpotPage, for the same reason as on the picture panel.
void SpotPageWidgets::retranslateSpotPage(const char* context)
{
    label->setText(QString());
    spotDropHintLbl->setText(QCoreApplication::translate(
        context, "To add patches, either drop them from\n\nHueverre\u00ae Color Manager\n\nor click the button below to "
                 "load them from a CxF file."));
    _loadSpotBtn->setText(QCoreApplication::translate(context, "Load spot colors..."));
    _removeSpotBtn->setText(QCoreApplication::translate(context, "Remove all spot colors"));
}
