/*
 * Builds the single-measurement panel in code: it creates the widgets, arranges them in nested
 * stacks and stores them in the pointers of VexaDisplayMeasurementBaseForm. setupUi does the
 * construction through the small helpers at the top, then calls retranslateUi for the texts and
 * picks the pages shown first. An outer stack switches between connection, calibration,
 * measurement and error; calibration and measurement each hold an inner stack per kind of
 * measurement, with their buttons outside it. Pages are numbered in the order they are added, so
 * moving a block in setupUi changes what the indices mean.
 */
#include "DeviceDisplayMeasurementForm.h"

#include "ChromaticityWidget.h"
#include "ReflectionContainerWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace DisplayMeasurementFormParts {

// The widget starts without a parent; addWidget hands it to the stack, which then owns it. Its
// index is the number of pages added before it, so the order of calls fixes the values for
// setCurrentIndex: connectionPage, calibrationPage and measurementPage added in turn give
// measurementPage index 2.
QWidget* page(QStackedWidget* stack, const char* name)
{
    auto* widget = new QWidget();
    // findChild and style sheet selectors look widgets up by this name, so renaming one can break
    // code or styles that use it.
    widget->setObjectName(QLatin1String(name));
    stack->addWidget(widget);
    return widget;
}

// The parent gives the label an owner but no position; the caller still has to add it to a layout,
// or it stays in the parent's top left corner.
QLabel* grayLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("gray_text"));
    return label;
}

// Adds wrapping to grayLabel because the instructions run to several sentences. Without it a label
// asks for the width of its whole line, which would force the panel far wider than the 422 pixels
// set in setupUi.
QLabel* instructionLabel(QWidget* parent, const char* name)
{
    QLabel* label = grayLabel(parent, name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QPushButton* button(QWidget* parent, const char* name)
{
    auto* result = new QPushButton(parent);
    result->setObjectName(QLatin1String(name));
    result->setFlat(true);
    result->setStyleSheet(QStringLiteral("mac_btn_single"));
    // This is a lower limit only: a long caption can still widen the button, while a short one
    // cannot shrink it below 80 pixels.
    result->setMinimumWidth(80);
    return result;
}

// A picture holder with its reflection container of at least 350 x 200.
ReflectionContainerWidget* pictureContainer(QWidget* page, QVBoxLayout* layout, const char* holderName,
                                            const char* containerName, QWidget** holder)
{
    // The box becomes a child of page and is then placed in layout, so layout has to be the one
    // that manages that page.
    auto* box = new QWidget(page);
    box->setObjectName(QLatin1String(holderName));
    auto* boxLayout = new QVBoxLayout(box);
    // With no margins the container fills the box to its edges, so the box can stand in for the
    // picture when it is sized or hidden.
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* container = new ReflectionContainerWidget(box);
    container->setObjectName(QLatin1String(containerName));
    container->setMinimumSize(350, 200);
    boxLayout->addWidget(container);
    layout->addWidget(box);
    // The output is optional; with null only the assignment is skipped, and the box still belongs
    // to page.
    if (holder)
        *holder = box;
    return container;
}

// The two equal stretches share the spare width, which centres the widgets: one 80 pixel button in
// 400 pixels leaves about 160 on each side. The widgets keep the parent they were created with as
// long as layout manages that parent. The row belongs to layout and is returned so that the caller
// can adjust it further.
QHBoxLayout* centredRow(QVBoxLayout* layout, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout();
    row->addStretch();
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    layout->addLayout(row);
    return row;
}

// A picture, a centred text and one button between two stretches.
void noticePage(QWidget* page, const char* picturePath, const char* pictureName, const char* textName,
                const char* buttonName, QLabel*& picture, QLabel*& text, QPushButton*& cancel)
{
    // The last three parameters are references to the form's own pointers, so this helper fills
    // the members directly and they are valid once it returns.
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    picture = grayLabel(page, pictureName);
    // If the picture cannot be loaded the pixmap is null and the label stays empty; no error is
    // raised.
    picture->setPixmap(QPixmap(QLatin1String(picturePath)));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    text = grayLabel(page, textName);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    cancel = button(page, buttonName);
    centredRow(layout, {cancel});
    layout->addStretch();
}

}

// Call this once for each form, before any of the pointers is used. The form must not have a
// layout yet, because Qt does not replace an existing one. The widgets end up as descendants of
// form and are destroyed with it, after which the pointers must not be used.
void VexaDisplayMeasurementBaseForm::setupUi(QWidget* form)
{
    using namespace DisplayMeasurementFormParts;
    // A name set by the caller is kept; the default is given only to an unnamed form.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("VexaDisplayMeasurementBaseForm"));
    // This is just the starting size; the minimum sizes of the pages decide how far the panel can
    // shrink.
    form->resize(422, 539);
    form->setStyleSheet(QString());
    verticalLayout_8 = new QVBoxLayout(form);
    verticalLayout_8->setObjectName(QStringLiteral("verticalLayout_8"));
    // The stack fills the form edge to edge, so any inset has to come from the pages themselves.
    verticalLayout_8->setSpacing(0);
    verticalLayout_8->setContentsMargins(0, 0, 0, 0);
    deviceStackedWidget = new QStackedWidget(form);
    deviceStackedWidget->setObjectName(QStringLiteral("deviceStackedWidget"));
    verticalLayout_8->addWidget(deviceStackedWidget);

    // Page 0: no instrument.
    connectionPage = page(deviceStackedWidget, "connectionPage");
    noticePage(connectionPage, ":/miroskin/Devices/Device-Status-not-connected-64x52.png", "label", "label_2",
               "cancelDeviceConnectionButton", label, label_2, cancelDeviceConnectionButton);

    // Page 1: calibration, one inner page per kind of measurement.
    calibrationPage = page(deviceStackedWidget, "calibrationPage");
    auto* calibrationLayout = new QVBoxLayout(calibrationPage);
    calibrationStackedWidget = new QStackedWidget(calibrationPage);
    calibrationStackedWidget->setObjectName(QStringLiteral("calibrationStackedWidget"));
    calibrationLayout->addWidget(calibrationStackedWidget);
    // Inner calibration pages are 0 for ambient, 1 for second display and 2 for the viewing booth.
    // The measurement stack begins with the same three kinds in the same order, so an index up to
    // 2 means the same kind in both. Its pages 3 and 4 have no calibration page.
    ambientPage = page(calibrationStackedWidget, "ambientPage");
    auto* ambientLayout = new QVBoxLayout(ambientPage);
    reflectionContainerAmbientCalWidget = pictureContainer(ambientPage, ambientLayout, "ambientCalPixmapWidget",
                                                           "reflectionContainerAmbientCalWidget",
                                                           &ambientCalPixmapWidget);
    ambientInstructionsLabel = instructionLabel(ambientPage, "ambientInstructionsLabel");
    ambientLayout->addWidget(ambientInstructionsLabel);
    secondDisplayPage = page(calibrationStackedWidget, "secondDisplayPage");
    auto* secondLayout = new QVBoxLayout(secondDisplayPage);
    secondDisplayCalReflWidget = pictureContainer(secondDisplayPage, secondLayout, "widget",
                                                  "secondDisplayCalReflWidget", &widget);
    secondDisplayInstructionsLabel = instructionLabel(secondDisplayPage, "secondDisplayInstructionsLabel");
    secondLayout->addWidget(secondDisplayInstructionsLabel);
    paperInBoothPage = page(calibrationStackedWidget, "paperInBoothPage");
    auto* boothLayout = new QVBoxLayout(paperInBoothPage);
    paperInBoothCalReflWidget = pictureContainer(paperInBoothPage, boothLayout, "widget_2",
                                                 "paperInBoothCalReflWidget", &widget_2);
    boothInstructionsLabel = instructionLabel(paperInBoothPage, "boothInstructionsLabel");
    boothLayout->addWidget(boothInstructionsLabel);
    // Both buttons are children of calibrationPage and not of an inner page, so they stay in place
    // while calibrationStackedWidget switches.
    calibrateButton = button(calibrationPage, "calibrateButton");
    cancelCalibrationButton = button(calibrationPage, "cancelCalibrationButton");
    centredRow(calibrationLayout, {calibrateButton, cancelCalibrationButton});

    // Page 2: measurement, with the action area below the inner pages.
    measurementPage = page(deviceStackedWidget, "measurementPage");
    auto* measurementLayout = new QVBoxLayout(measurementPage);
    // Spacing and margins are removed here, while the calibration page keeps the style's defaults.
    measurementLayout->setSpacing(0);
    measurementLayout->setContentsMargins(0, 0, 0, 0);
    measurementStackedWidget = new QStackedWidget(measurementPage);
    measurementStackedWidget->setObjectName(QStringLiteral("measurementStackedWidget"));
    measurementStackedWidget->setMinimumSize(200, 200);
    measurementLayout->addWidget(measurementStackedWidget);

    // Inner measurement pages are numbered from here: ambient 0, second display 1, viewing booth
    // 2, shoeSolePage 3 and illuminantPage 4.
    ambientMeasurePage = page(measurementStackedWidget, "ambientMeasurePage");
    auto* ambientMeasureLayout = new QVBoxLayout(ambientMeasurePage);
    ambMeasureReflWidget = pictureContainer(ambientMeasurePage, ambientMeasureLayout, "widget_3",
                                            "ambMeasureReflWidget", &widget_3);
    // An explicit minimum on a widget takes precedence over the one its layout asks for. The page
    // may therefore squeeze this box to 100 pixels in height although the container inside it asks
    // for 200.
    widget_3->setMinimumHeight(100);
    ambientMeasureInstructionsLabel = instructionLabel(ambientMeasurePage, "ambientMeasureInstructionsLabel");
    ambientMeasureLayout->addWidget(ambientMeasureInstructionsLabel);
    // Icon and text share one widget so that a single setVisible call shows or hides the whole
    // notice. Nothing in setupUi hides it.
    noAmbientWidget = new QWidget(ambientMeasurePage);
    noAmbientWidget->setObjectName(QStringLiteral("noAmbientWidget"));
    noAmbientWidget->setMinimumSize(20, 20);
    auto* noAmbientLayout = new QHBoxLayout(noAmbientWidget);
    noAmbientLayout->setContentsMargins(0, 0, 0, 0);
    label_12 = grayLabel(noAmbientWidget, "label_12");
    label_12->setPixmap(QPixmap(QStringLiteral(":/warning.png")));
    noAmbientLayout->addWidget(label_12);
    noAmbientLabel = grayLabel(noAmbientWidget, "noAmbientLabel");
    noAmbientLayout->addWidget(noAmbientLabel);
    ambientMeasureLayout->addWidget(noAmbientWidget);

    secondDisplayMeasurePage = page(measurementStackedWidget, "secondDisplayMeasurePage");
    auto* secondMeasureLayout = new QVBoxLayout(secondDisplayMeasurePage);
    secondDisplayMeasureReflWidget = pictureContainer(secondDisplayMeasurePage, secondMeasureLayout, "widget_4",
                                                      "secondDisplayMeasureReflWidget", &widget_4);
    // As with widget_3, this lowers the height the page must reserve, here to 50 pixels, leaving
    // room for the instructions and the extra button.
    widget_4->setMinimumHeight(50);
    secondDisplayMeasureInstructionsLabel =
        instructionLabel(secondDisplayMeasurePage, "secondDisplayMeasureInstructionsLabel");
    secondMeasureLayout->addWidget(secondDisplayMeasureInstructionsLabel);
    whitePatchButton = button(secondDisplayMeasurePage, "whitePatchButton");
    // palette() gives a copy to work on, so the change takes effect only through setPalette below.
    QPalette palette = whitePatchButton->palette();
    // A palette holds separate brushes for each group. Setting all three keeps this role white
    // when the window loses focus or the button is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Light, QBrush(Qt::white, Qt::SolidPattern));
    whitePatchButton->setPalette(palette);
    centredRow(secondMeasureLayout, {whitePatchButton});

    paperInBoothMeasurePage = page(measurementStackedWidget, "paperInBoothMeasurePage");
    auto* boothMeasureLayout = new QVBoxLayout(paperInBoothMeasurePage);
    paperInBoothMeasureReflWidget = pictureContainer(paperInBoothMeasurePage, boothMeasureLayout, "widget_5",
                                                     "paperInBoothMeasureReflWidget", &widget_5);
    boothMeasureInstructionsLabel = instructionLabel(paperInBoothMeasurePage, "boothMeasureInstructionsLabel");
    boothMeasureLayout->addWidget(boothMeasureInstructionsLabel);

    shoeSolePage = page(measurementStackedWidget, "shoeSolePage");
    auto* shoeSoleLayout = new QVBoxLayout(shoeSolePage);
    shoeSoleLayout->setContentsMargins(0, 0, 0, 0);
    // The diagram is the page's single item and there are no margins, so it takes the whole area
    // of the inner stack.
    chromaticityWidget = new ChromaticityWidget(shoeSolePage);
    chromaticityWidget->setObjectName(QStringLiteral("chromaticityWidget"));
    shoeSoleLayout->addWidget(chromaticityWidget);

    illuminantPage = page(measurementStackedWidget, "illuminantPage");
    auto* illuminantLayout = new QHBoxLayout(illuminantPage);
    // The fixed spacers hold the picture 50 pixels away from each side whatever the width. At a
    // form width of 422 that leaves 322 pixels, less the layout's own margins and spacing.
    illuminantLayout->addSpacerItem(new QSpacerItem(50, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    // This container is placed directly in the page, without pictureContainer, so it has neither a
    // surrounding box nor the 350 x 200 minimum.
    _reflectionContainerWidget = new ReflectionContainerWidget(illuminantPage);
    _reflectionContainerWidget->setObjectName(QStringLiteral("_reflectionContainerWidget"));
    _reflectionContainerWidget->setFont(QFont(QStringLiteral("Arial"), 12));
    illuminantLayout->addWidget(_reflectionContainerWidget);
    illuminantLayout->addSpacerItem(new QSpacerItem(50, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    // From here on the widgets are children of measurementPage, below the inner stack, and so are
    // shared by its five pages. The order of the calls is the order from top to bottom: measure
    // button, error row, separator, final buttons.
    measureButton = button(measurementPage, "measureButton");
    centredRow(measurementLayout, {measureButton});
    // Groups the icon with its message, like noAmbientWidget, so that both can be shown or hidden
    // together. It too is left visible by setupUi.
    errMeasureWidget = new QWidget(measurementPage);
    errMeasureWidget->setObjectName(QStringLiteral("errMeasureWidget"));
    errMeasureWidget->setMinimumSize(20, 20);
    auto* errorLayout = new QHBoxLayout(errMeasureWidget);
    label_13 = grayLabel(errMeasureWidget, "label_13");
    label_13->setPixmap(QPixmap(QStringLiteral(":/miroskin/LandingPage/Update-27x27 Kopie.png")));
    label_13->setFixedSize(24, 24);
    errorLayout->addWidget(label_13);
    errMeasureLabel = grayLabel(errMeasureWidget, "errMeasureLabel");
    // grayLabel does not wrap by itself, and this message is two sentences long.
    errMeasureLabel->setWordWrap(true);
    errorLayout->addWidget(errMeasureLabel);
    measurementLayout->addWidget(errMeasureWidget);
    line = new QFrame(measurementPage);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    measurementLayout->addWidget(line);
    keepMeasurementButton = button(measurementPage, "keepMeasurementButton");
    saveButton = button(measurementPage, "saveButton");
    cancelMeasurementButton = button(measurementPage, "cancelMeasurementButton");
    // The returned row is used to put the three buttons side by side without a gap; the other
    // button rows keep the default spacing.
    centredRow(measurementLayout, {keepMeasurementButton, saveButton, cancelMeasurementButton})->setSpacing(0);

    // Page 3: the instrument cannot measure as asked.
    errorPage = page(deviceStackedWidget, "errorPage");
    noticePage(errorPage, ":/miroskin/OBC_No.png", "label_3", "lbDeviceError", "cancelSingleAmbientButton", label_3,
               lbDeviceError, cancelSingleAmbientButton);

    // This has to come after the last widget is made, since retranslateUi uses the pointers
    // without testing them for null.
    retranslateUi(form);
    // The panel starts on the measurement page with illuminantPage inside it, and the calibration
    // stack is preset to secondDisplayPage. These numbers depend on the order of the page calls
    // above, so adding or moving a page means checking them again.
    deviceStackedWidget->setCurrentIndex(2);
    calibrationStackedWidget->setCurrentIndex(1);
    measurementStackedWidget->setCurrentIndex(4);
}

// Only texts are replaced, so this can be run again after a language change without touching the
// current pages. It needs setupUi to have created the widgets first.
void VexaDisplayMeasurementBaseForm::retranslateUi(QWidget* form)
{
    // Translations are found by this context string together with the exact English text. Changing
    // either one loses the existing translation, and the English text is then shown as it stands.
    auto tr = [](const char* text) {
        return QCoreApplication::translate("VexaDisplayMeasurementBaseForm", text);
    };
    form->setWindowTitle(tr("Form"));
    // label, label_3, label_12 and label_13 are left out on purpose: a QLabel shows either a
    // picture or a text, and setText would remove their picture.
    label_2->setText(tr("Please connect a measurement device to your computer."));
    cancelDeviceConnectionButton->setText(tr("Cancel"));
    // The text quotes the caption of calibrateButton, so the two should be changed together, in
    // translations as well.
    ambientInstructionsLabel->setText(
        tr("Please attach the ambient light calibration head and the black calibration cap to the Vexa device. Then "
           "push the measurement button on the device or the 'Calibrate' button below. When the device is calibrated "
           "remove the black calibration cap."));
    secondDisplayInstructionsLabel->setText(
        tr("Please position your device on the white calibration plate and push the measurement button on the "
           "device or the calibrate button below."));
    boothInstructionsLabel->setText(
        tr("Please attach your Vexa to the beamer holder and point it to a piece of paper in your viewing booth. "
           "Close the dark calibration shutter and push measure button on device or the calibrate button below. After "
           "calibration put the shutter back in measurement position."));
    calibrateButton->setText(tr("Calibrate"));
    cancelCalibrationButton->setText(tr("Cancel"));
    ambientMeasureInstructionsLabel->setText(
        tr("Remove the black calibration cap and aim the device at the target light source. Click the Measure button "
           "when you are ready"));
    noAmbientLabel->setText(tr("This device does not support ambient measurements."));
    // This refers to the captions of whitePatchButton and measureButton; keep the wording in step
    // with them.
    secondDisplayMeasureInstructionsLabel->setText(
        tr("Click the White Patch button and drag the white patch window to the target display. Mount the device in "
           "the center of the white patch window and click the Measure button."));
    whitePatchButton->setText(tr("White Patch..."));
    boothMeasureInstructionsLabel->setText(
        tr("Place your paper in the light booth. Point your device at the paper and click the Measure button."));
    measureButton->setText(tr("Measure"));
    errMeasureLabel->setText(tr("Invalid measurement. Please ensure that the device is positioned correctly and "
                                "measure again."));
    keepMeasurementButton->setText(tr("Keep Measurement"));
    saveButton->setText(tr("Save As..."));
    cancelMeasurementButton->setText(tr("Cancel"));
    lbDeviceError->setText(tr("Device does not support single ambient measurements"));
    cancelSingleAmbientButton->setText(tr("Cancel"));
}
