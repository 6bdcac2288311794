/*
 * Builds two picture panels, one for the dial position and one for reading a chart, and hands the
 * second to a measure page. Both panels get their widget tree from the same helper, which fills in
 * their member pointers, and then place a centred label inside the reflection container. Pictures
 * are loaded once in the constructors and kept at full size; what the label shows is derived from
 * them by painting or scaling. After each change of the label's picture the container is told to
 * update its reflection.
 */
#include "NuboPictureWidgets.h"

#include "DeviceBaseCalibration.h"
#include "PatchGridScene.h"
#include "ReflectionContainerWidget.h"
#include "VexaDeviceStatusControl.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace NuboPictureParts {

// With an owner the layout is installed on that widget; with null it stays free, to be nested in
// another layout. Unless zeroed is set, the style's default margins and spacing remain.
QVBoxLayout* column(QWidget* owner, bool zeroed)
{
    auto* layout = owner ? new QVBoxLayout(owner) : new QVBoxLayout;
    if (zeroed) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    return layout;
}

// The widget, its main widget and the column of the picture holder, the text and a 40-pixel gap.
void buildForm(QWidget* form, const char* formName, QSize size, QWidget*& mainWidget, QWidget*& holder,
               const char* holderName, ReflectionContainerWidget*& container, const char* containerName,
               QLabel*& text, const char* textName)
{
    // A name given before the build is kept; the form's default name is only a fallback.
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(formName));
    form->resize(size);
    QVBoxLayout* outer = column(form, true);
    mainWidget = new QWidget(form);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    QVBoxLayout* mainLayout = column(mainWidget, true);
    // Made without an owner because mainWidget already has mainLayout, and a widget can have only
    // one layout. The addLayout call below hands it over to mainLayout.
    QVBoxLayout* inner = column(nullptr, false);
    inner->setSpacing(0);
    holder = new QWidget(mainWidget);
    holder->setObjectName(QString::fromLatin1(holderName));
    // Not zeroed, so the style's margins remain around the picture container.
    QVBoxLayout* holderLayout = column(holder, false);
    container = new ReflectionContainerWidget(holder);
    container->setObjectName(QString::fromLatin1(containerName));
    container->setMinimumSize(350, 200);
    holderLayout->addWidget(container);
    text = new QLabel(mainWidget);
    text->setObjectName(QString::fromLatin1(textName));
    text->setStyleSheet(QStringLiteral("gray_text"));
    text->setScaledContents(false);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    inner->addWidget(holder);
    inner->addWidget(text);
    // The fixed vertical policy keeps the gap at 40 pixels when the form grows, leaving the extra
    // height to the picture and the text.
    inner->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed));
    mainLayout->addLayout(inner);
    outer->addWidget(mainWidget);
    // The form name doubles as the translation context, so changing it would also lose the
    // translated title.
    form->setWindowTitle(QCoreApplication::translate(formName, "Form"));
}

// The alignment matters when the label is larger than its picture: the pixmap is then centred
// instead of sitting at the left edge.
QLabel* centredLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}

// The form has to be built first, since it sets the label and the container used further down.
// Pictures are stored under their Position value, so showDialPositions can index them directly.
NuboCalibration::NuboCalibration(QWidget* parent)
    : QWidget(parent)
{
    NuboPictureParts::buildForm(this, "NuboCalibrationWidget", QSize(422, 508), mainWidget, widget, "widget",
                                nuboCalReflWidget, "nuboCalReflWidget", lblInstructions, "lblInstructions");
    lblInstructions->setText(QCoreApplication::translate(
        "NuboCalibrationWidget", "Please position your device on the white calibration plate and push the measurement "
                                 "button on the device or the Calibrate button below. This process may take a few "
                                 "seconds."));
    QMetaObject::connectSlotsByName(this);
    m_devices[Calibrate] = QPixmap(QStringLiteral(":/Nubo/BrontlCalibrate.png"));
    m_devices[Emissive] = QPixmap(QStringLiteral(":/Nubo/BrontlEmissive.png"));
    m_devices[Ambient] = QPixmap(QStringLiteral(":/Nubo/BrontlAmbient.png"));
    m_devices[Projector] = QPixmap(QStringLiteral(":/Nubo/BrontlProjector.png"));
    // Arrows are not indexed by Position but by the number lastArrow reports, less one: arrow 1 is
    // at index 0 and arrow 3 at index 2.
    m_arrows[0] = QPixmap(QStringLiteral(":/Nubo/ArrowCalibrateFromAbove.png"));
    m_arrows[1] = QPixmap(QStringLiteral(":/Nubo/ArrowCalibrateFromBelow.png"));
    m_arrows[2] = QPixmap(QStringLiteral(":/Nubo/ArrowEmissiveFromAbove.png"));
    m_targets[Ambient] = QPixmap(QStringLiteral(":Nubo/TargetAmbient.png"));
    m_targets[Calibrate] = QPixmap(QStringLiteral(":Nubo/TargetCalibrate.png"));
    m_targets[Emissive] = QPixmap(QStringLiteral(":Nubo/TargetEmissive.png"));
    m_targets[Projector] = QPixmap(QStringLiteral(":Nubo/TargetProjector.png"));
    // Both pointers refer to elements of the member arrays and own nothing. They must be set here
    // because the resize handler and the picture getters dereference them without a check.
    m_device = &m_devices[Calibrate];
    m_target = &m_targets[Calibrate];
    pictureLabel = NuboPictureParts::centredLabel(this);
    nuboCalReflWidget->setWidget(pictureLabel);
}

// Chooses a device picture by the current position, and a target mark, text and arrow by the
// required one, then paints them into a single image for the label.
void NuboCalibration::showDialPositions(int currentPosition, int requiredPosition)
{
    // A position outside 0 to 3, such as -1, keeps the device picture last chosen and avoids
    // indexing past the array.
    if (currentPosition >= Calibrate && currentPosition <= Ambient)
        m_device = &m_devices[currentPosition];
    const QPixmap* arrow = nullptr;
    // Reset on each call, so an arrow from an earlier position is not reported when this call
    // draws none.
    m_lastArrow = 0;
    const auto text = [](const char* source) { return QCoreApplication::translate("QWidget", source); };
    switch (requiredPosition) {
    case Calibrate:
        m_target = &m_targets[Calibrate];
        if (currentPosition == Calibrate) {
            lblInstructions->setText(text("Press Calibrate button to calibrate. The process may take a few seconds."));
        } else {
            lblInstructions->setText(text("Please turn the device dial into the indicated calibrate position."));
            // The way to turn depends on which side of the calibrate position the dial is. From
            // Ambient (3) or Projector (2) the number is 1 and m_arrows[0] is drawn; from Emissive
            // (1) it is 2 and m_arrows[1] is drawn.
            m_lastArrow = currentPosition == Projector || currentPosition == Ambient ? 1 : 2;
            arrow = &m_arrows[m_lastArrow - 1];
        }
        break;
    case Emissive:
        m_target = &m_targets[Emissive];
        if (currentPosition != Emissive) {
            lblInstructions->setText(text("Device is calibrated, but not ready to measure. Turn the device dial to the "
                                          "indicated measure position to proceed."));
            m_lastArrow = 3;
            arrow = &m_arrows[2];
        }
        break;
    // For this position and the next only the target mark changes; no arrow is drawn.
    case Projector:
        m_target = &m_targets[Projector];
        break;
    case Ambient:
        m_target = &m_targets[Ambient];
        break;
    default:
        break;
    }
    // The layers go onto a copy, so the stored device picture stays clean for the next call. A
    // null image cannot be painted on, hence the check; the label then simply gets an empty
    // pixmap.
    QImage composed = m_device->toImage();
    if (!composed.isNull()) {
        QPainter painter(&composed);
        // Target first, then the arrow over it. All layers are drawn unscaled from the top left
        // corner, so the pictures have to share the same canvas for the marks to line up with the
        // dial.
        painter.drawPixmap(0, 0, *m_target);
        if (arrow)
            painter.drawPixmap(0, 0, *arrow);
    }
    // The painter has ended with the block above, so the image is complete when it is converted.
    pictureLabel->setPixmap(QPixmap::fromImage(composed));
    nuboCalReflWidget->updateReflection();
}

void NuboCalibration::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scaled = DeviceBaseCalibration::scaledInto(*m_device, nuboCalReflWidget);
    pictureLabel->setPixmap(m_scaled);
    nuboCalReflWidget->updateReflection();
}

// Uses the same build as the calibration panel, with its own names and text. The label has no
// picture until the first resize event, which Qt delivers before the widget is first shown.
NuboInstructions::NuboInstructions(QWidget* parent)
    : QWidget(parent)
{
    NuboPictureParts::buildForm(this, "NuboInstructionWidget", QSize(460, 497), mainWidget, widget_5, "widget_5",
                                nuboMeasureReflWidget, "nuboMeasureReflWidget", secondDisplayInstructionsLabel,
                                "secondDisplayInstructionsLabel");
    secondDisplayInstructionsLabel->setText(QCoreApplication::translate(
        "NuboInstructionWidget",
        "Please make sure the test chart is dry before starting.\n\nUse the clip to hold the paper on the "
        "clipboard.\n\nCenter the top row of test chart under the ruler. \n\nPosition the Vexa over the white patch on "
        "either side of the first row. Click and hold the measure button on the device until you hear a beep. Slide "
        "the device across the row and release the measure button once you are on the opposite white patch. If you "
        "hear multiple beeps, repeat the operation otherwise move to the next row."));
    QMetaObject::connectSlotsByName(this);
    picture = QPixmap(QStringLiteral(":/deviceimages/ScannerRefMeasure_sm.png"));
    pictureLabel = NuboPictureParts::centredLabel(this);
    nuboMeasureReflWidget->setWidget(pictureLabel);
}

void NuboInstructions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Scaled from the full-size original each time, not from the previous result, so repeated
    // resizing does not blur the picture further.
    scaledPicture = DeviceBaseCalibration::scaledInto(picture, nuboMeasureReflWidget);
    pictureLabel->setPixmap(scaledPicture);
    nuboMeasureReflWidget->updateReflection();
}

// The parts are created without a parent and passed straight to the base. No pointer to them is
// kept here, so this class can neither reach nor delete them by itself.
NuboMeasurementView::NuboMeasurementView(MeasurementModel* measurementModel)
    : MeasurementViewBase(measurementModel, new VexaDeviceStatusControl, new PatchGridScene, new NuboInstructions,
                          nullptr)
{
}
