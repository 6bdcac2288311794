/*
 * Builds the widgets of the scanner reference page: a control column 450 wide at the left with the
 * load button and the details of the reference, and a picture area with a zoom bar at the right.
 * setupUi nests the page's layouts first, then has setupControlColumn and setupPicture place their
 * halves in the innermost one, horizontalLayout_6. Later steps use members that earlier steps have
 * filled, so the calls cannot be reordered freely. The labels start with placeholder texts;
 * ScannerReferenceView replaces those of the file name, type, target name and date, and supplies
 * the scene and the slider's range.
 */
#include "ScannerReferenceForm.h"

#include "ScanTargetGraphicsView.h"
#include "ScannerFormBuilder.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shared by the helpers below and the setup methods, so that the page's texts are looked up in one
// context.
const ScannerFormBuilder referenceTexts("ScannerReferenceForm");

// A right-aligned row caption of 180 x 24.
QLabel* referenceCaption(QWidget* parent, const char* name, const char* text)
{
    // The fixed width lines up the values of all rows: each value starts at 180 + 7 = 187 from the
    // row's left edge, whatever the length of the translated caption.
    auto* caption = ScannerFormBuilder::widget<QLabel>(parent, name);
    caption->setFixedSize(180, 24);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setMouseTracking(true);
    caption->setText(referenceTexts.text(text));
    return caption;
}

// One information row: caption, a gap and the value.
QWidget* referenceRow(QWidget* parent, const char* name, QHBoxLayout*& layout, const char* layoutName, QLabel*& caption,
                      const char* captionName, const char* captionText, QLabel*& value, const char* valueName,
                      const char* valueText, int gapHeight)
{
    // The layout and the two labels are handed back through references to pointers, so the caller
    // passes the struct's own members and can still change them after the call.
    auto* row = ScannerFormBuilder::widget<QWidget>(parent, name);
    row->setMouseTracking(true);
    layout = ScannerFormBuilder::layout<QHBoxLayout>(row, layoutName, 0, QMargins(0, 0, 0, 0));
    caption = referenceCaption(row, captionName, captionText);
    value = ScannerFormBuilder::widget<QLabel>(row, valueName);
    // The value takes all width that the caption and the gap leave. A row that needs something
    // else sets another policy after the call, as the file name row does.
    value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    value->setText(referenceTexts.text(valueText));
    layout->addWidget(caption);
    // The gap's height is only a lower limit for the row. The caption is fixed at 24, so the gap
    // heights 0, 10 and 14 used below do not make a row any taller.
    layout->addItem(ScannerFormBuilder::spacer(7, gapHeight, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->addWidget(value);
    return row;
}

}

// Must run before any member is used. The control column is added to horizontalLayout_6 before the
// picture, which puts it at the left; swapping the two calls would swap the halves of the page.
void ScannerReferenceForm::setupUi(QWidget* page)
{
    page->resize(994, 604);
    page->setStyleSheet(QStringLiteral("setuppage"));
    page->setWhatsThis(QString());
    page->setMouseTracking(true);
    gridLayout = ScannerFormBuilder::layout<QGridLayout>(page, "gridLayout", 0, QMargins(10, 10, 5, 0));
    horizontalLayout = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout", 0);
    horizontalLayout_4 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_4", 0, QMargins(0, 0, 0, -1));
    horizontalLayout_6 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_6", 0, QMargins(0, 0, -1, -1));
    // The layouts are joined from the inside out and end in the page's grid before any widget is
    // added, so widgets added later already sit in a layout chain that leads to the page.
    horizontalLayout_4->addLayout(horizontalLayout_6);
    horizontalLayout->addLayout(horizontalLayout_4);
    gridLayout->addLayout(horizontalLayout, 0, 0);
    setupControlColumn(page);
    setupPicture(page);
    // Possible only after setupPicture, which creates the stack. Index 0 is loadImagePage, the
    // first page added there.
    stackedWidget->setCurrentIndex(0);
    // Qt finds the children by object name and connects them to slots named on_<object>_<signal>.
    // This is how a click on btnSelectReference reaches on_btnSelectReference_clicked of the view,
    // so renaming the button or the slot alone breaks the link. It comes last because only
    // children that exist by now are found.
    QMetaObject::connectSlotsByName(page);
}

// Fills the column from top to bottom: title, line, load button, information rows. The order of
// the calls on verticalLayout_7 is the order on the screen.
void ScannerReferenceForm::setupControlColumn(QWidget* page)
{
    _controlWidget = ScannerFormBuilder::widget<QWidget>(page, "_controlWidget");
    _controlWidget->setFixedWidth(450);
    ScannerFormBuilder::help(_controlWidget, "scannerreferenceform");
    _controlWidget->setStyleSheet(measurementDetailsStyleSheet());
    horizontalLayout_6->addWidget(_controlWidget);
    verticalLayout_7 = ScannerFormBuilder::layout<QVBoxLayout>(_controlWidget, "verticalLayout_7", 0, QMargins(0, 0, 0, 0));
    horizontalLayout_14 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_14", 6, QMargins(-1, 0, -1, -1));
    label_4 = ScannerFormBuilder::widget<QLabel>(_controlWidget, "label_4");
    label_4->setMaximumSize(25, 25);
    label_4->setPixmap(QPixmap(QStringLiteral(":/Scanner/Scanner-reference-75x75.png")));
    // Shrinks the icon to the label, which is at most 25 x 25; without it a larger pixmap would be
    // cut off.
    label_4->setScaledContents(true);
    _scannerReferenceTitleLabel = ScannerFormBuilder::widget<QLabel>(_controlWidget, "_scannerReferenceTitleLabel");
    _scannerReferenceTitleLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _scannerReferenceTitleLabel->setMinimumSize(100, 26);
    _scannerReferenceTitleLabel->setStyleSheet(QStringLiteral("headline"));
    _scannerReferenceTitleLabel->setText(referenceTexts.text("Please select the reference file "));
    horizontalLayout_14->addWidget(label_4);
    horizontalLayout_14->addWidget(_scannerReferenceTitleLabel);
    // Takes the spare width, so the title stays beside its icon instead of drifting apart from it.
    horizontalLayout_14->addItem(ScannerFormBuilder::spacer(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_7->addLayout(horizontalLayout_14);
    line_5 = ScannerFormBuilder::widget<QFrame>(_controlWidget, "line_5");
    line_5->setFrameShape(QFrame::HLine);
    line_5->setFrameShadow(QFrame::Sunken);
    // The line spans the column through its Expanding policy. The stretch of 40 matters only in a
    // layout that divides width among neighbours, which the vertical column does not.
    QSizePolicy linePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    linePolicy.setHorizontalStretch(40);
    line_5->setSizePolicy(linePolicy);
    line_5->setMinimumHeight(10);
    line_5->setStyleSheet(QStringLiteral("imageline"));
    verticalLayout_7->addWidget(line_5);
    verticalLayout_7->addItem(ScannerFormBuilder::spacer(10, 7, QSizePolicy::Minimum, QSizePolicy::Fixed));
    selectFileWidget = ScannerFormBuilder::widget<QWidget>(_controlWidget, "selectFileWidget");
    selectFileWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    selectFileWidget->setMaximumHeight(24);
    ScannerFormBuilder::help(selectFileWidget, "loadreference");
    _myLayout_5 = ScannerFormBuilder::layout<QHBoxLayout>(selectFileWidget, "_myLayout_5", 0, QMargins(0, 0, 0, 0));
    btnSelectReference = ScannerFormBuilder::widget<QPushButton>(selectFileWidget, "btnSelectReference");
    btnSelectReference->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    btnSelectReference->setMinimumWidth(125);
    ScannerFormBuilder::help(btnSelectReference, "loadreferencefile");
    btnSelectReference->setStyleSheet(QStringLiteral("mac_btn_single"));
    btnSelectReference->setFlat(true);
    btnSelectReference->setText(referenceTexts.text("Load Reference File..."));
    // This spacer and the one after the button both expand and share the spare width, which keeps
    // the button near the middle at its own width, but no narrower than 125.
    _myLayout_5->addItem(ScannerFormBuilder::spacer(7, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    _myLayout_5->addWidget(btnSelectReference);
    _myLayout_5->addItem(ScannerFormBuilder::spacer(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_7->addWidget(selectFileWidget);
    verticalLayout_7->addItem(ScannerFormBuilder::spacer(20, 7, QSizePolicy::Minimum, QSizePolicy::Fixed));
    // The rows are appended to verticalLayout_7 at this point, so the call has to stay between the
    // gap under the button and the spacer that fills the bottom.
    setupInfoRows();
    // Absorbs the remaining height and so keeps everything above it packed at the top.
    verticalLayout_7->addItem(ScannerFormBuilder::spacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// Needs _controlWidget and verticalLayout_7, so it can run only from within setupControlColumn.
// The texts in angle brackets are placeholders until the view's first update.
void ScannerReferenceForm::setupInfoRows()
{
    _fileInfoWidget = ScannerFormBuilder::widget<QWidget>(_controlWidget, "_fileInfoWidget");
    ScannerFormBuilder::help(_fileInfoWidget, "referencefileinfo");
    verticalLayout_6 = ScannerFormBuilder::layout<QVBoxLayout>(_fileInfoWidget, "verticalLayout_6", 0, QMargins(0, 0, 0, 0));
    filenameWidget_3 = referenceRow(_fileInfoWidget, "filenameWidget_3", _myLayout_6, "_myLayout_6", _fileNameALabel_4,
                                    "_fileNameALabel_4", "File name:", lblReferenceFileName, "lblReferenceFileName",
                                    "No reference file selected", 0);
    filenameWidget_3->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    filenameWidget_3->setMaximumHeight(24);
    _fileNameALabel_4->setWhatsThis(QString());
    // Unlike in the other rows, the value label does not expand here; the spacer added next takes
    // the spare width instead.
    lblReferenceFileName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _myLayout_6->addItem(ScannerFormBuilder::spacer(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    targetTypeWidget = referenceRow(_fileInfoWidget, "targetTypeWidget", horizontalLayout_5, "horizontalLayout_5", label,
                                    "label", "Target type:", lblReferenceTargetType, "lblReferenceTargetType",
                                    "<target type>", 14);
    targetTypeWidget->setMinimumHeight(20);
    targetNameWidget = referenceRow(_fileInfoWidget, "targetNameWidget", horizontalLayout_7, "horizontalLayout_7", label_2,
                                    "label_2", "", lblReferenceTargetName, "lblReferenceTargetName", "<target name>", 14);
    // The row has no caption of its own, since it continues the target type above it. The empty
    // label keeps its width of 180, so the name still lines up with the other values.
    label_2->setText(QString());
    calibrationStandardWidget = referenceRow(_fileInfoWidget, "calibrationStandardWidget", horizontalLayout_9,
                                             "horizontalLayout_9", label_5, "label_5", "Calibration Standard:",
                                             lblCalibrationStandard, "lblCalibrationStandard", "unknown", 14);
    calibrationStandardWidget->setMinimumHeight(20);
    targetDateWidget = referenceRow(_fileInfoWidget, "targetDateWidget", horizontalLayout_8, "horizontalLayout_8", label_3,
                                    "label_3", "Date:", lblReferenceFileDate, "lblReferenceFileDate",
                                    "<reference target date>", 10);
    // The rows appear in the order of this list, not in the order in which they were created.
    for (QWidget* row : {filenameWidget_3, targetTypeWidget, targetNameWidget, calibrationStandardWidget, targetDateWidget})
        verticalLayout_6->addWidget(row);
    verticalLayout_7->addWidget(_fileInfoWidget);
}

// Puts a stack of two pages above the zoom bar. The first page is the hint shown while there is no
// picture, the second holds the graphics view; the view class switches between them by widget
// pointer.
void ScannerReferenceForm::setupPicture(QWidget* page)
{
    _colorChartWidget = ScannerFormBuilder::pictureColumn(page);
    horizontalLayout_6->addWidget(_colorChartWidget);
    verticalLayout = ScannerFormBuilder::layout<QVBoxLayout>(_colorChartWidget, "verticalLayout", 0, QMargins(30, 30, 30, 60));
    verticalLayout_3 = ScannerFormBuilder::layout<QVBoxLayout>(nullptr, "verticalLayout_3");
    stackedWidget = ScannerFormBuilder::pictureStack(_colorChartWidget, false);
    // Made without a parent; adding it to the stack below makes the stack its owner. The same goes
    // for imagePage.
    loadImagePage = ScannerFormBuilder::widget<QWidget>(nullptr, "loadImagePage");
    verticalLayout_2 = ScannerFormBuilder::layout<QVBoxLayout>(loadImagePage, "verticalLayout_2", 0, QMargins(0, 0, 0, 0));
    verticalLayout_4 = ScannerFormBuilder::layout<QVBoxLayout>(nullptr, "verticalLayout_4", 15);
    // Together with the equal spacer after the hint it centres the hint vertically.
    verticalLayout_4->addItem(ScannerFormBuilder::spacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    referenceTexts.addDropHint(loadImagePage, verticalLayout_4, label_8, imgDropHintLbl, "Target not loaded");
    verticalLayout_4->addItem(ScannerFormBuilder::spacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout_3 = ScannerFormBuilder::layout<QHBoxLayout>(nullptr, "horizontalLayout_3", 0);
    // Pushes the file name to the right edge of the page.
    horizontalLayout_3->addItem(ScannerFormBuilder::spacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lblFilename = ScannerFormBuilder::widget<QLabel>(loadImagePage, "lblFilename");
    horizontalLayout_3->addWidget(lblFilename);
    verticalLayout_4->addLayout(horizontalLayout_3);
    verticalLayout_2->addLayout(verticalLayout_4);
    stackedWidget->addWidget(loadImagePage);
    imagePage = ScannerFormBuilder::widget<QWidget>(nullptr, "imagePage");
    imagePage->setWhatsThis(QStringLiteral("closeupscannedimage"));
    verticalLayout_5 = ScannerFormBuilder::layout<QVBoxLayout>(imagePage, "verticalLayout_5");
    imgGraphicsView = ScannerFormBuilder::widget<ScanTargetGraphicsView>(imagePage, "imgGraphicsView");
    verticalLayout_5->addWidget(imgGraphicsView);
    stackedWidget->addWidget(imagePage);
    verticalLayout_3->addWidget(stackedWidget);
    ScannerReferenceWidget = ScannerFormBuilder::widget<QWidget>(_colorChartWidget, "ScannerReferenceWidget");
    // Lets the zoom bar take the keyboard focus by a click as well as by the Tab key.
    ScannerReferenceWidget->setFocusPolicy(Qt::StrongFocus);
    horizontalLayout_2 = ScannerFormBuilder::layout<QHBoxLayout>(ScannerReferenceWidget, "horizontalLayout_2", 0, QMargins(0, 0, 0, 0));
    label_6 = referenceTexts.zoomLabel(ScannerReferenceWidget, "label_6");
    // The view sets the range to -24..24 after setupUi and connects the slider to imgGraphicsView.
    zoomSlider = referenceTexts.zoomSlider(ScannerReferenceWidget);
    horizontalLayout_2->addWidget(label_6);
    horizontalLayout_2->addWidget(zoomSlider);
    horizontalLayout_2->addItem(ScannerFormBuilder::spacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_3->addWidget(ScannerReferenceWidget);
    verticalLayout->addLayout(verticalLayout_3);
}
