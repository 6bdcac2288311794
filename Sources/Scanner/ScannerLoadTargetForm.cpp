/*
 * Builds the load-target page in code: a control column of fixed width on the left, and beside it
 * a picture column with a two-page stack above a row of tools. setupUi creates the outer layouts
 * and then calls the three part methods, which pass their results on through the struct's members.
 * Their order matters, as the tool row is placed in a widget and a layout that setupPicture has
 * made. Slots are connected by object name at the very end, when the widgets exist.
 */
#include "ScannerLoadTargetForm.h"

#include "ScanTargetGraphicsView.h"
#include "ScannerFormBuilder.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Supplies the visible texts of this form. The argument is the translation context, so changing it
// would cut the texts off from their translations.
const ScannerFormBuilder loadTargetTexts("ScannerLoadTargetForm");
// Qt's own upper limit for a widget's size, which amounts to no maximum.
constexpr int loadTargetUnbounded = QWIDGETSIZE_MAX;

// Makes a horizontal separator. The fixed vertical policy keeps it from growing with the column,
// and the minimum of 10 gives it more height than the thin line itself asks for.
QFrame* loadTargetLine(QWidget* parent, const char* name)
{
    auto* line = ScannerFormBuilder::widget<QFrame>(parent, name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(40);
    line->setSizePolicy(policy);
    line->setMinimumHeight(10);
    line->setStyleSheet(QStringLiteral("imageline"));
    return line;
}

// Gives the load buttons of both stack pages the same look and text. Size rules are left to the
// caller, because the two buttons differ there.
QPushButton* loadTargetButton(QWidget* parent, const char* name)
{
    auto* button = ScannerFormBuilder::widget<QPushButton>(parent, name);
    button->setStyleSheet(QStringLiteral("mac_btn_single"));
    button->setFlat(true);
    button->setText(loadTargetTexts.text("Load Image..."));
    return button;
}

}

// Must run once, before any member of the form is read. The page becomes the root of the widget
// tree, so deleting it deletes what was built here.
void ScannerLoadTargetForm::setupUi(QWidget* page)
{
    page->resize(985, 601);
    page->setMinimumSize(0, 0);
    page->setMaximumSize(loadTargetUnbounded, loadTargetUnbounded);
    page->setWindowTitle(QStringLiteral("Form"));
    page->setMouseTracking(true);
    page->setStyleSheet(QStringLiteral("setuppage"));
    verticalLayout_8 = ScannerFormBuilder::layout<QVBoxLayout>(page, "verticalLayout_8");
    // Made without a parent because addLayout on the next line takes it over; a widget can have
    // only one top-level layout, and the page has verticalLayout_8. In Qt a margin of -1 counts as
    // not set.
    horizontalLayout_6 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_6", 0, QMargins(0, 0, -1, -1));
    verticalLayout_8->addLayout(horizontalLayout_6);
    // The first column added to horizontalLayout_6 stands on the left, so swapping this call with
    // the next would swap the columns.
    setupControlColumn(page);
    setupPicture(page);
    setupToolRow();
    // Possible only after setupPicture has put imagePage into the stack. Without it the stack
    // would open on the page added first, loadImagePage.
    stackedWidget->setCurrentWidget(imagePage);
    // Looks for slots of the page named on_<object name>_<signal> and connects them to children
    // with that object name. A child created after this call would stay unconnected, and renaming
    // one breaks its slot without a compile error.
    QMetaObject::connectSlotsByName(page);
}

// Fills the left column from top to bottom: title, target type, and the message area with its
// picture. The order of the addWidget and addItem calls on verticalLayout_11 is the order on
// screen.
void ScannerLoadTargetForm::setupControlColumn(QWidget* page)
{
    _controlWidget = ScannerFormBuilder::widget<QWidget>(page, "_controlWidget");
    // Equal minimum and maximum widths fix the column at 450, so extra window width goes to the
    // picture column; the height stays free.
    _controlWidget->setMinimumSize(450, 0);
    _controlWidget->setMaximumSize(450, loadTargetUnbounded);
    ScannerFormBuilder::help(_controlWidget, "scannerloadtargetform");
    _controlWidget->setStyleSheet(measurementDetailsStyleSheet());
    horizontalLayout_6->addWidget(_controlWidget);
    verticalLayout_11 = ScannerFormBuilder::layout<QVBoxLayout>(_controlWidget, "verticalLayout_11", -1, QMargins(0, 0, 0, 0));
    horizontalLayout_14 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_14", 6, QMargins(-1, 0, -1, -1));
    label_4 = ScannerFormBuilder::widget<QLabel>(_controlWidget, "label_4");
    label_4->setMaximumSize(25, 25);
    label_4->setPixmap(QPixmap(QStringLiteral(":/Scanner/Scanner-Target-75x75.png")));
    // Scales the icon to the label, which is at most 25 by 25; otherwise a larger picture would be
    // cut off.
    label_4->setScaledContents(true);
    scannerReferenceTitleLabel = ScannerFormBuilder::widget<QLabel>(_controlWidget, "scannerReferenceTitleLabel");
    scannerReferenceTitleLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    scannerReferenceTitleLabel->setMinimumSize(100, 26);
    scannerReferenceTitleLabel->setStyleSheet(QStringLiteral("headline"));
    scannerReferenceTitleLabel->setText(loadTargetTexts.text("Select target type and  image "));
    horizontalLayout_14->addWidget(label_4);
    horizontalLayout_14->addWidget(scannerReferenceTitleLabel);
    // The expanding spacer takes up the spare width and keeps icon and title at the left.
    horizontalLayout_14->addItem(ScannerFormBuilder::spacer(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_11->addLayout(horizontalLayout_14);
    line_4 = loadTargetLine(_controlWidget, "line_4");
    verticalLayout_11->addWidget(line_4);

    filenameWidget = ScannerFormBuilder::widget<QWidget>(_controlWidget, "filenameWidget");
    filenameWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    ScannerFormBuilder::help(filenameWidget, "targettype");
    horizontalLayout_8 = ScannerFormBuilder::layout<QHBoxLayout>(filenameWidget, "horizontalLayout_8", -1, QMargins(0, 0, 0, 0));
    label_2 = ScannerFormBuilder::widget<QLabel>(filenameWidget, "label_2");
    label_2->setMinimumWidth(180);
    QFont bold;
    bold.setPointSize(11);
    bold.setBold(true);
    label_2->setFont(bold);
    ScannerFormBuilder::help(label_2, "targettype");
    label_2->setStyleSheet(QStringLiteral("boldwhitelabel"));
    label_2->setText(loadTargetTexts.text("Target Type"));
    cbTargetType = ScannerFormBuilder::widget<QComboBox>(filenameWidget, "cbTargetType");
    cbTargetType->setMinimumWidth(180);
    ScannerFormBuilder::help(cbTargetType, "targettype");
    // Matches the twelve items added below, so the open list shows them without scrolling; a
    // thirteenth would bring a scroll bar.
    cbTargetType->setMaxVisibleItems(12);
    // The box follows the width of its longest item even when the items are replaced later, but
    // does not go below the minimum of 180.
    cbTargetType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int i = 1; i <= 12; ++i)
        cbTargetType->addItem(QString::number(i));
    horizontalLayout_8->addWidget(label_2);
    horizontalLayout_8->addWidget(cbTargetType);
    horizontalLayout_8->addItem(ScannerFormBuilder::spacer(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_11->addWidget(filenameWidget);
    line_5 = loadTargetLine(_controlWidget, "line_5");
    verticalLayout_11->addWidget(line_5);
    verticalLayout_11->addItem(ScannerFormBuilder::spacer(0, 7, QSizePolicy::Minimum, QSizePolicy::Fixed));

    // Groups the warning sign, the message and the picture under one parent, so hiding this widget
    // hides all three together.
    messageWidget = ScannerFormBuilder::widget<QWidget>(_controlWidget, "messageWidget");
    verticalLayout_7 = ScannerFormBuilder::layout<QVBoxLayout>(messageWidget, "verticalLayout_7", -1, QMargins(0, 0, 0, 0));
    horizontalLayout_4 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_4");
    widget = ScannerFormBuilder::widget<QWidget>(messageWidget, "widget");
    verticalLayout_5 = ScannerFormBuilder::layout<QVBoxLayout>(widget, "verticalLayout_5", 0, QMargins(0, 0, 7, 0));
    imgWarning = ScannerFormBuilder::widget<QLabel>(widget, "imgWarning");
    imgWarning->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    imgWarning->setFixedHeight(25);
    imgWarning->setPixmap(QPixmap(QStringLiteral(":/miroskin/LandingPage/Update-27x27 Kopie.png")));
    imgWarning->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The same gap of 7 stands above and below both the sign and the message, so the sign starts
    // level with the text beside it.
    verticalLayout_5->addItem(ScannerFormBuilder::spacer(20, 7, QSizePolicy::Minimum, QSizePolicy::Fixed));
    verticalLayout_5->addWidget(imgWarning);
    verticalLayout_5->addItem(ScannerFormBuilder::spacer(20, 7, QSizePolicy::Minimum, QSizePolicy::Fixed));
    horizontalLayout_4->addWidget(widget);
    verticalLayout_6 = ScannerFormBuilder::layout<QVBoxLayout>(nullptr, "verticalLayout_6");
    lblAutoCropMessage = ScannerFormBuilder::widget<QLabel>(messageWidget, "lblAutoCropMessage");
    lblAutoCropMessage->setMinimumHeight(50);
    // Wrapping lets a long message grow downwards; the column cannot get wider than 450.
    lblAutoCropMessage->setWordWrap(true);
    lblAutoCropMessage->setText(loadTargetTexts.text("<autocrop message>"));
    verticalLayout_6->addItem(ScannerFormBuilder::spacer(20, 7, QSizePolicy::Minimum, QSizePolicy::Fixed));
    verticalLayout_6->addWidget(lblAutoCropMessage);
    verticalLayout_6->addItem(ScannerFormBuilder::spacer(20, 7, QSizePolicy::Minimum, QSizePolicy::Fixed));
    horizontalLayout_4->addLayout(verticalLayout_6);
    verticalLayout_7->addLayout(horizontalLayout_4);
    horizontalLayout_9 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_9", 0, QMargins(-1, -1, -1, 0));
    lblImg = ScannerFormBuilder::widget<QLabel>(messageWidget, "lblImg");
    // Scaled contents fill the label without keeping the proportions. A picture of 500 by 165, for
    // example, is squeezed to 250 by 165.
    lblImg->setMaximumSize(250, 165);
    lblImg->setScaledContents(true);
    lblImg->setAlignment(Qt::AlignCenter);
    horizontalLayout_9->addItem(ScannerFormBuilder::spacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_9->addWidget(lblImg);
    horizontalLayout_9->addItem(ScannerFormBuilder::spacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_7->addLayout(horizontalLayout_9);
    verticalLayout_11->addWidget(messageWidget);
    // Takes all spare height, so the parts above stay together at the top when the window grows.
    verticalLayout_11->addItem(ScannerFormBuilder::spacer(0, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Mouse tracking is not inherited by children, so each widget needs it to receive move events
    // while no button is pressed. The casts are needed because the elements of a braced list in a
    // range-for must have one type.
    for (QWidget* tracked : {_controlWidget, filenameWidget, static_cast<QWidget*>(label_2), static_cast<QWidget*>(cbTargetType)})
        tracked->setMouseTracking(true);
}

// Builds the right column and its stack: loadImagePage asks for a file, imagePage shows the
// picture. Leaves _colorChartWidget and verticalLayout_3 ready for setupToolRow.
void ScannerLoadTargetForm::setupPicture(QWidget* page)
{
    _colorChartWidget = ScannerFormBuilder::pictureColumn(page);
    horizontalLayout_6->addWidget(_colorChartWidget);
    verticalLayout_3 = ScannerFormBuilder::layout<QVBoxLayout>(_colorChartWidget, "verticalLayout_3", 0, QMargins(30, 30, 30, 60));
    stackedWidget = ScannerFormBuilder::pictureStack(_colorChartWidget, true);

    // Both pages are made without a parent; addWidget on the stack gives them one, and the stack
    // owns them from then on.
    loadImagePage = ScannerFormBuilder::widget<QWidget>(nullptr, "loadImagePage");
    verticalLayout_2 = ScannerFormBuilder::layout<QVBoxLayout>(loadImagePage, "verticalLayout_2", 0, QMargins(0, 0, 0, 5));
    verticalLayout = ScannerFormBuilder::layout<QVBoxLayout>(nullptr, "verticalLayout", 0);
    verticalLayout->addItem(ScannerFormBuilder::spacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // label_8 and imgDropHintLbl are handed over here and touched nowhere else in this form. The
    // hint goes into verticalLayout after the upper spacer, so this call has to stay between that
    // spacer and the button.
    loadTargetTexts.addDropHint(loadImagePage, verticalLayout, label_8, imgDropHintLbl,
                                "Drop an image file with the scanned target here\n\nor\n\n load an image file by "
                                "clicking the button below.");
    loadButtonWidget1 = ScannerFormBuilder::widget<QWidget>(loadImagePage, "loadButtonWidget1");
    verticalLayout_10 = ScannerFormBuilder::layout<QVBoxLayout>(loadButtonWidget1, "verticalLayout_10", 0, QMargins(0, 0, 0, 0));
    horizontalLayout_7 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_7");
    btnLoadImage1 = loadTargetButton(loadButtonWidget1, "btnLoadImage1");
    btnLoadImage1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Keeps its size however large the page gets; the expanding spacers at its sides hold it in
    // the middle.
    btnLoadImage1->setFixedSize(180, 23);
    horizontalLayout_7->addItem(ScannerFormBuilder::spacer(126, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_7->addWidget(btnLoadImage1);
    horizontalLayout_7->addItem(ScannerFormBuilder::spacer(125, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_10->addLayout(horizontalLayout_7);
    verticalLayout->addWidget(loadButtonWidget1);
    // Counterpart of the expanding spacer at the top; together they centre the hint and the button
    // vertically.
    verticalLayout->addItem(ScannerFormBuilder::spacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_2->addLayout(verticalLayout);
    stackedWidget->addWidget(loadImagePage);

    imagePage = ScannerFormBuilder::widget<QWidget>(nullptr, "imagePage");
    verticalLayout_4 = ScannerFormBuilder::layout<QVBoxLayout>(imagePage, "verticalLayout_4", 0, QMargins(11, 11, 11, 5));
    imgGraphicsView = ScannerFormBuilder::widget<ScanTargetGraphicsView>(imagePage, "imgGraphicsView");
    verticalLayout_4->addWidget(imgGraphicsView);
    horizontalLayout_3 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_3");
    // Placed before the label, so the spare width lies to its left and the file name stands at the
    // right edge.
    horizontalLayout_3->addItem(ScannerFormBuilder::spacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lblFilename = ScannerFormBuilder::widget<QLabel>(imagePage, "lblFilename");
    lblFilename->setStyleSheet(QStringLiteral("black_text"));
    lblFilename->setText(loadTargetTexts.text("Filename"));
    horizontalLayout_3->addWidget(lblFilename);
    verticalLayout_4->addLayout(horizontalLayout_3);
    loadButtonWidget2 = ScannerFormBuilder::widget<QWidget>(imagePage, "loadButtonWidget2");
    verticalLayout_9 = ScannerFormBuilder::layout<QVBoxLayout>(loadButtonWidget2, "verticalLayout_9", 0, QMargins(0, 0, 0, 0));
    horizontalLayout_5 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_5");
    btnLoadImage2 = loadTargetButton(loadButtonWidget2, "btnLoadImage2");
    btnLoadImage2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Only a lower limit, unlike btnLoadImage1: this button may become wider if a translated text
    // needs the room.
    btnLoadImage2->setMinimumWidth(180);
    ScannerFormBuilder::help(btnLoadImage2, "loadimage");
    horizontalLayout_5->addItem(ScannerFormBuilder::spacer(116, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_5->addWidget(btnLoadImage2);
    horizontalLayout_5->addItem(ScannerFormBuilder::spacer(115, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_9->addLayout(horizontalLayout_5);
    verticalLayout_4->addWidget(loadButtonWidget2);
    stackedWidget->addWidget(imagePage);
    verticalLayout_3->addWidget(stackedWidget);
    // A small gap between the stack and the tool row, which setupToolRow appends to the same
    // layout.
    verticalLayout_3->addItem(ScannerFormBuilder::spacer(20, 13, QSizePolicy::Minimum, QSizePolicy::Minimum));
    stackedWidget->raise();
}

// Adds the crop, zoom and rotate tools under the picture. Needs _colorChartWidget,
// verticalLayout_3 and btnLoadImage2 from setupPicture. The tools are created in the order in
// which they appear, which is also Qt's default tab order.
void ScannerLoadTargetForm::setupToolRow()
{
    ScannerTargetWidget = ScannerFormBuilder::widget<QWidget>(_colorChartWidget, "ScannerTargetWidget");
    ScannerTargetWidget->setMouseTracking(true);
    horizontalLayout_2 = ScannerFormBuilder::layout<QHBoxLayout>(ScannerTargetWidget, "horizontalLayout_2", 0, QMargins(0, 0, 0, 0));
    QWidget* row = ScannerTargetWidget;
    // Left, center and right in the style names follow a button's place in its group, so a button
    // added or moved needs the fitting name. The first of each group is 28 by 28, the others 26 by
    // 26.
    btnAutoCrop = loadTargetTexts.toolButton(row, "btnAutoCrop", 28, 28, "autocrop", "minibutton_left",
                                   ":/Scanner/Autocrop-Button-24x18.png", "Auto Crop");
    btnManualCrop = loadTargetTexts.toolButton(row, "btnManualCrop", 26, 26, "manualcrop", "minibutton_center",
                                     ":/Scanner/Manualcrop-Button-24x18.png", "Manual Crop");
    btnEraseCrop = loadTargetTexts.toolButton(row, "btnEraseCrop", 26, 26, "erasecrop", "minibutton_right",
                                    ":/Scanner/Erase-Button-24x18.png", "Erase Crop Mark");
    label = loadTargetTexts.zoomLabel(row, "label");
    zoomSlider = loadTargetTexts.zoomSlider(row);
    btnRotateClockwise = loadTargetTexts.toolButton(row, "btnRotateClockwise", 28, 28, "rotatecw", "minibutton_left",
                                          ":/Scanner/CW-Turn-Button-24x18.png", "Rotate Clockwise");
    btnRotateAntiClockwise = loadTargetTexts.toolButton(row, "btnRotateAntiClockwise", 26, 26, "rotateccw", "minibutton_right",
                                              ":/Scanner/CCW-Turn-Button-24x18.png", "Rotate Counter Clockwise");
    for (QPushButton* button : {btnRotateClockwise, btnRotateAntiClockwise})
        button->setDefault(false);
    horizontalLayout_2->addWidget(btnAutoCrop);
    horizontalLayout_2->addWidget(btnManualCrop);
    horizontalLayout_2->addWidget(btnEraseCrop);
    // Separates the groups: the crop buttons stay at the left, while zoom and rotation move to the
    // right edge.
    horizontalLayout_2->addItem(ScannerFormBuilder::spacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_2->addWidget(label);
    horizontalLayout_2->addWidget(zoomSlider);
    horizontalLayout_2->addItem(ScannerFormBuilder::spacer(7, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_2->addWidget(btnRotateClockwise);
    horizontalLayout_2->addWidget(btnRotateAntiClockwise);
    verticalLayout_3->addWidget(ScannerTargetWidget);
    ScannerTargetWidget->raise();
    btnLoadImage2->setMouseTracking(true);
}
