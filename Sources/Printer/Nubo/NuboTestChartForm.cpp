/*
 * Creates the widget tree of a chart page: a fixed-width column of input rows on the left and a
 * stretching preview frame with the print button on the right. Small helpers create named labels,
 * combo boxes and separator lines, and row() joins a label and a field into one line. setupUi
 * builds the tree first, then fills in the texts through retranslateUi, and finally connects slots
 * by object name. The member pointers have no initial values, so setupUi must run before anything
 * reads them.
 */
#include "NuboTestChartForm.h"

#include "FormBuilding.h"
#include "ReflectionContainerWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace NuboTestChartFormParts {

using FormBuilding::pageButton;

// Returns the widget with its own type, so creating, naming and assigning fit in one expression.
// The names matter beyond styling, because connectSlotsByName searches for them.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The parent may be null when the label is meant for row(), which adopts it. The height may grow
// from 24 to 48 pixels, which gives wrapped translations room for a second line.
QLabel* rowLabel(QWidget* parent, const char* name, const char* help)
{
    auto* label = named(new QLabel(parent), name);
    label->setFixedWidth(180);
    label->setMinimumHeight(24);
    label->setMaximumHeight(48);
    QFont font = label->font();
    font.setPointSize(8);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    if (help)
        label->setWhatsThis(QString::fromLatin1(help));
    return label;
}

// Like rowLabel, accepts a null parent if row() takes the box over, and sets no help key when help
// is null.
QComboBox* comboBox(QWidget* parent, const char* name, const char* help)
{
    auto* box = named(new QComboBox(parent), name);
    box->setFixedSize(225, 22);
    box->setIconSize(QSize(16, 16));
    if (help)
        box->setWhatsThis(QString::fromLatin1(help));
    return box;
}

// A row widget: label, 7 px, field, then room.
QWidget* row(QWidget* parent, const char* name, QLabel* label, QWidget* field)
{
    auto* widget = named(new QWidget(parent), name);
    auto* layout = new QHBoxLayout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Label and field usually arrive without a parent; from here the row owns them and deletes
    // them with itself.
    label->setParent(widget);
    field->setParent(widget);
    layout->addWidget(label);
    layout->addSpacing(7);
    layout->addWidget(field);
    // Takes up the remaining width so that the field stays next to its label. With a 180 pixel
    // label and the 7 pixel gap, fields start at 187 in each such row.
    layout->addStretch(1);
    return widget;
}

QFrame* line(QWidget* parent, const char* name)
{
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFixedHeight(10);
    frame->setStyleSheet(QStringLiteral("imageline"));
    return frame;
}

}

void NuboTestChartForm::setupUi(QWidget* page)
{
    using namespace NuboTestChartFormParts;
    page->setObjectName(QStringLiteral("NuboTestChartForm"));
    page->resize(1130, 835);
    page->setMaximumSize(4400, 2200);
    page->setStyleSheet(QStringLiteral("setuppage"));
    auto* panels = new QHBoxLayout(page);
    panels->setSpacing(0);
    panels->setContentsMargins(0, 0, 0, 0);

    _controlWidget = named(new QWidget(page), "_controlWidget");
    // Less the margins of 10 and 5 pixels, 435 remain. A combo box row needs 180 + 7 + 225 = 412,
    // which leaves 23 for its stretch.
    _controlWidget->setFixedWidth(450);
    _controlWidget->setStyleSheet(QStringLiteral("imageline"));
    auto* left = new QVBoxLayout(_controlWidget);
    left->setContentsMargins(10, 10, 5, 0);
    // Has no parent until addLayout below hands it to the left column.
    auto* header = new QHBoxLayout;
    label_4 = named(new QLabel(_controlWidget), "label_4");
    label_4->setMaximumSize(25, 25);
    label_4->setPixmap(QPixmap(QStringLiteral(":/Testchart-icon-16x16.png")));
    lblTestChart = named(new QLabel(_controlWidget), "lblTestChart");
    lblTestChart->setFixedHeight(26);
    lblTestChart->setStyleSheet(QStringLiteral("headline"));
    fileLoadedLabel = named(new QLabel(_controlWidget), "fileLoadedLabel");
    fileLoadedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(label_4);
    header->addWidget(lblTestChart);
    header->addWidget(fileLoadedLabel);
    header->addStretch(1);
    left->addLayout(header);
    _ultraVioletLineFrame = line(_controlWidget, "_ultraVioletLineFrame");
    left->addWidget(_ultraVioletLineFrame);

    label_2 = rowLabel(nullptr, "label_2", "selectprinter");
    cbMeasurementDevices = comboBox(nullptr, "cbMeasurementDevices", "selectPrinter");
    measurementDeviceWidget = row(_controlWidget, "measurementDeviceWidget", label_2, cbMeasurementDevices);
    left->addWidget(measurementDeviceWidget);

    _easyModePrinterSelectWidget = named(new QWidget(_controlWidget), "_easyModePrinterSelectWidget");
    auto* printerRows = new QVBoxLayout(_easyModePrinterSelectWidget);
    printerRows->setSpacing(0);
    printerRows->setContentsMargins(0, 0, 0, 0);
    label = rowLabel(nullptr, "label", "selectprinter");
    cbPrinter = comboBox(nullptr, "cbPrinter", "selectPrinter");
    // retranslateUi sets the text of entry 0, so this entry has to exist before that call.
    cbPrinter->addItem(QIcon(QStringLiteral(":/No_Device.png")), QString());
    printerRows->addWidget(row(_easyModePrinterSelectWidget, "printerRow", label, cbPrinter));
    label_8 = rowLabel(nullptr, "label_8", nullptr);
    // Replaces the 24 to 48 pixel height range from rowLabel with a fixed height. The label gets
    // no text in this class and holds the label column open, which lines the colour space picture
    // up with the fields.
    label_8->setFixedSize(180, 24);
    lblColorSpace = named(new QLabel, "lblColorSpace");
    lblColorSpace->setMinimumSize(90, 24);
    lblColorSpace->setAlignment(Qt::AlignCenter);
    printerRows->addWidget(row(_easyModePrinterSelectWidget, "colorSpaceRow", label_8, lblColorSpace));
    left->addWidget(_easyModePrinterSelectWidget);

    label_7 = rowLabel(nullptr, "label_7", "selecttestchartsize");
    txtPaperType = named(new QLineEdit, "txtPaperType");
    paperNameWidget = row(_controlWidget, "paperNameWidget", label_7, txtPaperType);
    left->addWidget(paperNameWidget);

    // Groups the chart size and reference page rows, so that a page can show or hide both with one
    // call.
    testChartWidget = named(new QWidget(_controlWidget), "testChartWidget");
    auto* chartRows = new QVBoxLayout(testChartWidget);
    chartRows->setSpacing(0);
    chartRows->setContentsMargins(0, 0, 0, 0);
    label_3 = rowLabel(nullptr, "label_3", nullptr);
    // Stays empty until retranslateUi adds the sizes.
    cbTestChartSize = comboBox(nullptr, "cbTestChartSize", nullptr);
    chartRows->addWidget(row(testChartWidget, "chartSizeRow", label_3, cbTestChartSize));
    label_5 = rowLabel(nullptr, "label_5", nullptr);
    checkBox = named(new QCheckBox, "checkBox");
    checkBox->setChecked(true);
    chartRows->addWidget(row(testChartWidget, "referencePageRow", label_5, checkBox));
    left->addWidget(testChartWidget);
    deviceSetupLine_2 = line(_controlWidget, "deviceSetupLine_2");
    left->addWidget(deviceSetupLine_2);
    // Collects the spare height below the rows and keeps them at the top.
    left->addStretch(1);
    panels->addWidget(_controlWidget);

    _colorChartWidget = named(new QWidget(page), "_colorChartWidget");
    _colorChartWidget->setMinimumWidth(300);
    auto* right = new QVBoxLayout(_colorChartWidget);
    right->setContentsMargins(30, 30, 30, 60);
    widget_3 = named(new QWidget(_colorChartWidget), "widget_3");
    widget_3->setStyleSheet(QStringLiteral("miniframe"));
    auto* frame = new QVBoxLayout(widget_3);
    frame->setSpacing(6);
    frame->setContentsMargins(0, 9, 0, 9);
    pageNumberWidget = named(new QWidget(widget_3), "pageNumberWidget");
    pageNumberWidget->setFixedHeight(28);
    pageNumberWidget->setStyleSheet(QStringLiteral("minititlebar"));
    auto* pageRow = new QHBoxLayout(pageNumberWidget);
    pageRow->setContentsMargins(0, 0, 0, 0);
    _pageLabel = named(new QLabel(pageNumberWidget), "_pageLabel");
    _pageLabel->setAlignment(Qt::AlignCenter);
    _pageLabel->setMaximumHeight(22);
    pageBackButton = pageButton(pageNumberWidget, "pageBackButton", 28, "minibutton_left",
                                ":/miroskin/minibuttons/Left-arrow-14x14.png",
                                ":/miroskin/minibuttons/Left-arrow-disabled-14x14.png");
    pageForwardButton = pageButton(pageNumberWidget, "pageForwardButton", 27, "minibutton_right",
                                   ":/miroskin/minibuttons/Right-arrow-14x14.png",
                                   ":/miroskin/minibuttons/Right-arrow-disabled-14x14.png");
    // The equal stretches on both sides centre the page label in the width that the two buttons
    // leave over.
    pageRow->addStretch(1);
    pageRow->addWidget(_pageLabel);
    pageRow->addStretch(1);
    pageRow->addWidget(pageBackButton);
    pageRow->addWidget(pageForwardButton);
    frame->addWidget(pageNumberWidget);
    _reflectionContainerWidget = named(new ReflectionContainerWidget(widget_3), "_reflectionContainerWidget");
    // The stretch factor gives the preview all height not taken by the fixed 28 pixel title bar
    // and 24 pixel button area.
    frame->addWidget(_reflectionContainerWidget, 1);
    widget_4 = named(new QWidget(widget_3), "widget_4");
    widget_4->setFixedHeight(24);
    auto* buttonArea = new QVBoxLayout(widget_4);
    buttonArea->setContentsMargins(0, 0, 0, 0);
    widget_5 = named(new QWidget(widget_4), "widget_5");
    widget_5->setFixedHeight(24);
    auto* buttons = new QHBoxLayout(widget_5);
    buttons->setContentsMargins(0, 0, 0, 0);
    _btnPrint = named(new QPushButton(widget_5), "_btnPrint");
    _btnPrint->setMinimumWidth(100);
    _btnPrint->setFlat(true);
    _btnPrint->setStyleSheet(QStringLiteral("mac_btn_single"));
    buttons->addStretch(1);
    buttons->addWidget(_btnPrint);
    buttons->addStretch(1);
    buttonArea->addWidget(widget_5);
    frame->addWidget(widget_4);
    right->addWidget(widget_3, 1);
    // Only this panel grows with the window, since the left one is fixed: at the initial width of
    // 1130 it gets 680 pixels.
    panels->addWidget(_colorChartWidget, 1);

    retranslateUi(page);
    // Connects slots named on_, object name, underscore, signal. The leading underscore of
    // _btnPrint therefore leads to on__btnPrint_clicked, and renaming an object silently cuts its
    // connection. It has to come after the tree is complete, because it only searches children
    // that exist at this moment.
    QMetaObject::connectSlotsByName(page);
}

void NuboTestChartForm::retranslateUi(QWidget* page)
{
    using namespace NuboTestChartFormParts;
    // The form is not a QObject and has no tr() of its own, so this lambda supplies the
    // translation context.
    auto tr = [](const char* text) { return QCoreApplication::translate("NuboTestChartForm", text); };
    page->setWindowTitle(tr("Form"));
    lblTestChart->setText(tr("Print profiling test chart"));
    label_2->setText(tr("Select measurement device:"));
    label->setText(tr("Select printer:"));
    cbPrinter->setItemText(0, tr("No printer connected"));
    label_7->setText(tr("Enter name for paper type:"));
    label_3->setText(tr("Select chart size:"));
    // Rebuilding the list moves the current index to -1 and then to 0, so an earlier selection is
    // lost. During setupUi no slot is connected yet; a later call does reach the slot for index
    // changes. The order of the sizes must stay, because handlers work with the index.
    cbTestChartSize->clear();
    cbTestChartSize->addItems({tr("Small"), tr("Medium"), tr("Large")});
    label_5->setText(tr("Print reference page:"));
    _pageLabel->setText(tr("Page %1 of %2"));
    _btnPrint->setText(tr("Print..."));
}
