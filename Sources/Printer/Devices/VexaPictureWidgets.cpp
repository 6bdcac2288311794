/*
 * Builds the calibration and instruction forms and keeps their pictures scaled to the space they
 * have. Each setupUi creates its widgets through the shared buildPictureForm, then sets the texts
 * and connects slots by name. The widget constructors run setupUi first and then put a picture
 * label into the form's reflection container. From then on each resize picks the picture, scales
 * it to the container and has the reflection redrawn. The calibration page and the Vexa
 * instructions choose their picture by the hardware revision of the device.
 */
#include "VexaPictureWidgets.h"

#include "DeviceConstants.h"
#include "ReflectionContainerWidget.h"
#include "VexaDeviceController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace VexaPictureParts {

// With an owner the layout is installed on that widget. Without one it has no parent and must be
// added to another layout, as buildPictureForm does with verticalLayout_6. If zeroed is false,
// spacing and margins keep their style defaults.
QVBoxLayout* column(QWidget* owner, const char* name, bool zeroed)
{
    auto* layout = owner ? new QVBoxLayout(owner) : new QVBoxLayout;
    layout->setObjectName(QString::fromLatin1(name));
    if (zeroed) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    return layout;
}

QLabel* instructionLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("secondDisplayInstructionsLabel"));
    label->setStyleSheet(QStringLiteral("gray_text"));
    label->setScaledContents(false);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The picture frame of both forms: the widget itself, its main widget, the
// column with the reflection container's holder and the text under it.
template <typename Form>
void buildPictureForm(Form& ui, QWidget* form, const char* formName, QSize size, QWidget*& holder,
                      const char* holderName, QVBoxLayout*& holderLayout, const char* holderLayoutName,
                      ReflectionContainerWidget*& container, const char* containerName)
{
    // A name set by the caller beforehand is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(formName));
    form->resize(size);
    ui.verticalLayout_2 = column(form, "verticalLayout_2", true);
    ui.mainWidget = new QWidget(form);
    ui.mainWidget->setObjectName(QStringLiteral("mainWidget"));
    ui.verticalLayout = column(ui.mainWidget, "verticalLayout", true);
    ui.verticalLayout_6 = column(nullptr, "verticalLayout_6", false);
    ui.verticalLayout_6->setSpacing(0);
    // The holder, its layout and the container are passed by reference because the forms name
    // these members differently, such as widget and widget_5. The pointers are set here and hold
    // nothing usable before.
    holder = new QWidget(ui.mainWidget);
    holder->setObjectName(QString::fromLatin1(holderName));
    holderLayout = column(holder, holderLayoutName, false);
    container = new ReflectionContainerWidget(holder);
    container->setObjectName(QString::fromLatin1(containerName));
    container->setMinimumSize(350, 200);
    holderLayout->addWidget(container);
    ui.verticalLayout_6->addWidget(holder);
    ui.secondDisplayInstructionsLabel = instructionLabel(ui.mainWidget);
    ui.verticalLayout_6->addWidget(ui.secondDisplayInstructionsLabel);
    // Must stay the last item of this column: the Gantrel and Ostrel forms find it at count() - 1,
    // which is index 2 after the holder and the label.
    ui.verticalLayout_6->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed));
    ui.verticalLayout->addLayout(ui.verticalLayout_6);
    ui.verticalLayout_2->addWidget(ui.mainWidget);
}

// Asks the controller registered for the Vexa identifier at the moment of the call. If there is
// none, or it is of another type, the result is false and the older pictures are used.
bool newHardwareRevision()
{
    auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(
        QuorvaneDevice::DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierVexa));
    return vexa && vexa->isNewHardwareRevision();
}

}

namespace Ui {

void VexaCalibrationWidget::setupUi(QWidget* form)
{
    VexaPictureParts::buildPictureForm(*this, form, "VexaCalibrationWidget", QSize(422, 508), widget, "widget",
                                       verticalLayout_3, "verticalLayout_3", VexaCalReflWidget, "VexaCalReflWidget");
    retranslateUi(form);
    // Matches slots to child widgets by object name, so it has to come after the form is built and
    // named.
    QMetaObject::connectSlotsByName(form);
}

void VexaCalibrationWidget::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("VexaCalibrationWidget", "Form"));
    secondDisplayInstructionsLabel->setText(QCoreApplication::translate(
        "VexaCalibrationWidget", "Please position your device on the white calibration plate and push the measurement "
                                 "button on the device or the Calibrate button below. This process may take a few "
                                 "seconds."));
}

void VexaInstructionWidget::setupUi(QWidget* form)
{
    VexaPictureParts::buildPictureForm(*this, form, "VexaInstructionWidget", QSize(460, 497), widget_5, "widget_5",
                                       verticalLayout_23, "verticalLayout_23", VexaMeasureReflWidget,
                                       "VexaMeasureReflWidget");
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void VexaInstructionWidget::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("VexaInstructionWidget", "Form"));
    secondDisplayInstructionsLabel->setText(QCoreApplication::translate(
        "VexaInstructionWidget",
        "Please make sure the test chart is dry before starting.\n\nUse the clip to hold the paper on the "
        "clipboard.\n\nCenter the top row of test chart under the ruler. \n\nPosition the Vexa or Vexa2 over the white "
        "patch on either side of the first row. Click and hold the measure button on the device until you hear a "
        "beep. Slide the device across the row and release the measure button once you are on the opposite white "
        "patch. If you hear multiple beeps, repeat the operation otherwise move to the next row."));
}

void GantrelInstructionWidget::setupUi(QWidget* form)
{
    VexaPictureParts::buildPictureForm(*this, form, "GantrelInstructionWidget", QSize(456, 489), widget, "widget",
                                       verticalLayout_3, "verticalLayout_3", GantrelMeasureReflWidget,
                                       "GantrelMeasureReflWidget");
    verticalLayout_6->setSpacing(50);
    // Makes the fixed spacer at the end of the column an expanding one, so it takes up spare
    // height below the text. spacerItem() returns null for an item of another kind, and the change
    // is then skipped.
    if (QSpacerItem* spacer = verticalLayout_6->itemAt(verticalLayout_6->count() - 1)->spacerItem())
        spacer->changeSize(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    // Concerns the holder only; the reflection container inside keeps its minimum of 350 by 200.
    widget->setMinimumSize(0, 0);
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void GantrelInstructionWidget::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("GantrelInstructionWidget", "Form"));
    secondDisplayInstructionsLabel->setText(QCoreApplication::translate(
        "GantrelInstructionWidget",
        "Place the profiling chart on the Gantrel table. \n\nClick the Measure button once the target is loaded."));
}

void OstrelInstructionWidget::setupUi(QWidget* form)
{
    VexaPictureParts::buildPictureForm(*this, form, "OstrelInstructionWidget", QSize(458, 501), widget, "widget",
                                       verticalLayout_3, "verticalLayout_3", OstrelMeasureReflWidget,
                                       "OstrelMeasureReflWidget");
    if (QSpacerItem* spacer = verticalLayout_6->itemAt(verticalLayout_6->count() - 1)->spacerItem())
        spacer->changeSize(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    QSizePolicy preferred(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A new policy starts without the height-for-width flag, so the holder's present setting is
    // carried over before its policy is replaced.
    preferred.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(preferred);
    widget->setMinimumSize(0, 0);
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void OstrelInstructionWidget::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("OstrelInstructionWidget", "Form"));
    secondDisplayInstructionsLabel->setText(QCoreApplication::translate(
        "OstrelInstructionWidget", "Click the Measure button and insert the profiling chart."));
}

}

VexaCalibration::VexaCalibration(QWidget* parent)
    : DeviceBaseCalibration(parent)
{
    ui.setupUi(this);
    // Needs setupUi first, since that creates the container. The label itself comes from the base
    // class.
    ui.VexaCalReflWidget->setWidget(pictureLabel);
}

// Loads the picture anew on each call, so a change of device shows at the next call or resize. The
// label must have the new pixmap before updateReflection is called.
void VexaCalibration::updatePicture()
{
    picture = QPixmap(VexaPictureParts::newHardwareRevision()
                          ? QStringLiteral(":/deviceimages/VexaGen2/Vexa_Calibrating_sm.png")
                          : QStringLiteral(":/deviceimages/DevicePage_sm.png"));
    scaledPicture = scaledInto(picture, ui.VexaCalReflWidget);
    pictureLabel->setPixmap(scaledPicture);
    ui.VexaCalReflWidget->updateReflection();
}

void VexaCalibration::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, then the picture is scaled again to the container's size.
    QWidget::resizeEvent(event);
    updatePicture();
}

InstructionPicture::InstructionPicture(const QString& picturePath, QWidget* parent)
    : QWidget(parent)
    , picture(picturePath)
{
    pictureLabel = new QLabel(this);
    pictureLabel->setAlignment(Qt::AlignCenter);
}

// Called by the derived constructors after their setupUi. The container is remembered because
// resizeEvent scales to its size.
void InstructionPicture::placeIn(ReflectionContainerWidget* pictureContainer)
{
    container = pictureContainer;
    container->setWidget(pictureLabel);
}

void InstructionPicture::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No container is known until placeIn has run, so there is nothing to scale to yet.
    if (!container)
        return;
    // currentPicture is virtual, so a derived class can pick its picture at each resize. Scaling
    // starts from the full picture and not from the last scaled one, so repeated resizing does not
    // add up losses.
    scaledPicture = DeviceBaseCalibration::scaledInto(currentPicture(), container);
    pictureLabel->setPixmap(scaledPicture);
    container->updateReflection();
}

VexaInstructions::VexaInstructions(QWidget* parent)
    : InstructionPicture(QString(), parent)
{
    ui.setupUi(this);
    placeIn(ui.VexaMeasureReflWidget);
}

// The revision is looked up on each call, so a device that appears later gets its own picture at
// the next resize.
QPixmap VexaInstructions::currentPicture() const
{
    return QPixmap(VexaPictureParts::newHardwareRevision() ? QStringLiteral(":/deviceimages/VexaGen2/Vexa_ChartMeasure_sm.png")
                                                           : QStringLiteral(":/deviceimages/ScannerRefMeasure_sm.png"));
}

GantrelInstructions::GantrelInstructions(QWidget* parent)
    : InstructionPicture(QStringLiteral(":/deviceimages/GantrelMeasure_sm.png"), parent)
{
    ui.setupUi(this);
    placeIn(ui.GantrelMeasureReflWidget);
}

OstrelInstructions::OstrelInstructions(QWidget* parent)
    : InstructionPicture(QStringLiteral(":/deviceimages/Ostrel_feed_sm.png"), parent)
{
    ui.setupUi(this);
    // The container pointer is set only by setupUi, so these two calls cannot be swapped.
    placeIn(ui.OstrelMeasureReflWidget);
}
