/*
 * Builds the widget tree of the crop page in code and keeps pointers to its parts in the form.
 * setupUi stacks four rows from top to bottom: the title, the picture stack, the file name and the
 * tool buttons. setupPages makes the second row, a stack that shows either a "not loaded" hint or
 * the scan's graphics view. The names given to ScannerFormBuilder matter, because the page's
 * on_..._clicked slots are matched against them at the end.
 */
#include "ScannerTargetForm.h"

#include "ScanTargetGraphicsView.h"
#include "ScannerFormBuilder.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const ScannerFormBuilder cropTexts("ScannerTargetForm");

}

void ScannerTargetForm::setupUi(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("ScannerTargetForm"));
    page->resize(838, 537);
    page->setMouseTracking(true);
    page->setStyleSheet(QStringLiteral("setuppage"));
    page->setWindowTitle(QStringLiteral("Form"));
    // This layout has to exist before setupPages runs, as that method appends the picture stack to
    // it.
    verticalLayout_3 = ScannerFormBuilder::layout<QVBoxLayout>(page, "verticalLayout_3", -1, QMargins(10, 10, 10, 10));
    titlelayout = ScannerFormBuilder::widget<QWidget>(page, "titlelayout");
    ScannerFormBuilder::help(titlelayout, "cropscannertarget");
    titleLayout = ScannerFormBuilder::layout<QHBoxLayout>(titlelayout, "titleLayout", 6);
    label = ScannerFormBuilder::widget<QLabel>(titlelayout, "label");
    label->setMaximumSize(25, 25);
    label->setPixmap(QPixmap(QStringLiteral(":/Profile-icon-16x16.png")));
    label->setScaledContents(false);
    label->setWordWrap(false);
    _titleLabel = ScannerFormBuilder::widget<QLabel>(titlelayout, "_titleLabel");
    _titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _titleLabel->setMinimumHeight(26);
    _titleLabel->setMaximumHeight(52);
    _titleLabel->setStyleSheet(QStringLiteral("headline"));
    _titleLabel->setWordWrap(false);
    _titleLabel->setText(cropTexts.text("Crop scanned target"));
    titleLayout->addWidget(label);
    titleLayout->addWidget(_titleLabel);
    titleLayout->addItem(ScannerFormBuilder::spacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_3->addWidget(titlelayout);
    // Called here, between the title and the file name, because rows appear in the order they are
    // added to verticalLayout_3.
    setupPages(page);
    // Made without a parent; addLayout below hands it to verticalLayout_3. The spacer in front
    // pushes the file name to the right edge.
    horizontalLayout = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout");
    horizontalLayout->addItem(ScannerFormBuilder::spacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    imgFilename = ScannerFormBuilder::widget<QLabel>(page, "imgFilename");
    horizontalLayout->addWidget(imgFilename);
    verticalLayout_3->addLayout(horizontalLayout);
    ScannerTargetWidget = ScannerFormBuilder::widget<QWidget>(page, "ScannerTargetWidget");
    ScannerFormBuilder::help(ScannerTargetWidget, "editscannedtarget");
    horizontalLayout_2 = ScannerFormBuilder::layout<QHBoxLayout>(ScannerTargetWidget, "horizontalLayout_2", 0, QMargins(0, 0, 0, 0));
    QWidget* row = ScannerTargetWidget;
    // Creating a button does not place it: the order on screen comes from the addWidget calls
    // further down, so a new button needs both.
    autoCropButton = cropTexts.toolButton(row, "autoCropButton", 26, 28, "autocrop", "minibutton_center",
                                          ":/Scanner/Autocrop-Button-24x18.png", "Auto Crop");
    manualCropButton = cropTexts.toolButton(row, "manualCropButton", 26, 26, "manualcrop", "minibutton_center",
                                            ":/Scanner/Manualcrop-Button-24x18.png", "Manual Crop");
    eraseButton = cropTexts.toolButton(row, "eraseButton", 26, 26, "erasecrop", "minibutton_center",
                                       ":/Scanner/Erase-Button-24x18.png", "Erase Crop Mark");
    zoomButton = cropTexts.toolButton(row, "zoomButton", 28, 28, "zoombutton", "minibutton_left",
                                      ":/Scanner/Zoom-Button-24x18.png", "Zoom");
    moveButton = cropTexts.toolButton(row, "moveButton", 26, 28, "movecrop", "minibutton_center",
                                      ":/Scanner/Move-Button-24x18.png", "Move Crop Mark");
    horizontalLayout_2->addWidget(autoCropButton);
    horizontalLayout_2->addWidget(manualCropButton);
    horizontalLayout_2->addWidget(eraseButton);
    // The stretch splits the row: the three crop tools stay at the left, zoom and move at the
    // right.
    horizontalLayout_2->addItem(ScannerFormBuilder::spacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_2->addWidget(zoomButton);
    horizontalLayout_2->addWidget(moveButton);
    verticalLayout_3->addWidget(ScannerTargetWidget);
    stackedWidget->setCurrentWidget(imagePage);
    // Has to come last, since it looks for children of the page that exist by now. It links them
    // by object name, for example autoCropButton to on_autoCropButton_clicked, so a renamed button
    // loses its slot without a compile error.
    QMetaObject::connectSlotsByName(page);
}

void ScannerTargetForm::setupPages(QWidget* page)
{
    stackedWidget = ScannerFormBuilder::pictureStack(page, true);
    // The pages are made without a parent, as the stack takes them over in addWidget.
    loadImagePage = ScannerFormBuilder::widget<QWidget>(nullptr, "loadImagePage");
    ScannerFormBuilder::help(loadImagePage, "targetnotloaded");
    verticalLayout_2 = ScannerFormBuilder::layout<QVBoxLayout>(loadImagePage, "verticalLayout_2", 0, QMargins(0, 0, 0, 0));
    verticalLayout = ScannerFormBuilder::layout<QVBoxLayout>(nullptr, "verticalLayout", 15);
    // Equal expanding spacers above and below keep the hint in the vertical middle.
    verticalLayout->addItem(ScannerFormBuilder::spacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // label_8 and imgDropHintLbl are set through this call; no other line of the form assigns
    // them.
    cropTexts.addDropHint(loadImagePage, verticalLayout, label_8, imgDropHintLbl, "Target not loaded");
    verticalLayout->addItem(ScannerFormBuilder::spacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_2->addLayout(verticalLayout);
    stackedWidget->addWidget(loadImagePage);
    imagePage = ScannerFormBuilder::widget<QWidget>(nullptr, "imagePage");
    ScannerFormBuilder::help(imagePage, "cropscannedimage");
    verticalLayout_4 = ScannerFormBuilder::layout<QVBoxLayout>(imagePage, "verticalLayout_4");
    verticalLayout_4->addItem(ScannerFormBuilder::spacer(616, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    imgGraphicsView = ScannerFormBuilder::widget<ScanTargetGraphicsView>(imagePage, "imgGraphicsView");
    verticalLayout_4->addWidget(imgGraphicsView);
    stackedWidget->addWidget(imagePage);
    verticalLayout_3->addWidget(stackedWidget);
}
