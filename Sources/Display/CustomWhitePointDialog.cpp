/*
 * Builds the white-point dialog, marks an entered chromaticity on the diagram and reports the
 * choice by signal. The form class creates the widgets and connects the slots by object name; an
 * edit of x or y then stores both values and redraws the picture. Ok reads the boxes again rather
 * than the stored values, and emits the signal overload that fits the checked radio button.
 */
#include "CustomWhitePointDialog.h"

#include "FormBuilding.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace CustomWhitePointPicture {

const char* const diagram = ":/ShoeSole.png";
// Pixels per chromaticity unit of the diagram picture, and its origin.
const double pixelsPerX = 466.6666666666667;
const double pixelsPerY = 618.8888888888889;

}

namespace Ui {

void CustomWhitePointDialogForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("CustomWhitePointDialogForm"));
    dialog->resize(514, 560);
    widget = FormBuilding::make<QWidget>(dialog, "widget");
    widget->setGeometry(10, 10, 484, 539);
    verticalLayout = FormBuilding::layout<QVBoxLayout>(widget, "verticalLayout", -1, QMargins(0, 0, 0, 0));

    // This row is made without a parent; addLayout() below gives it to the vertical layout, as
    // with the two rows after it.
    horizontalLayout_3 = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_3");
    _shoeSoleLabel = FormBuilding::make<QLabel>(widget, "_shoeSoleLabel");
    _shoeSoleLabel->setMaximumSize(350, 450);
    _shoeSoleLabel->setPixmap(QPixmap(QString::fromLatin1(CustomWhitePointPicture::diagram)));
    _shoeSoleLabel->setScaledContents(true);
    horizontalLayout_3->addItem(FormBuilding::expandingH());
    horizontalLayout_3->addWidget(_shoeSoleLabel);
    horizontalLayout_3->addItem(FormBuilding::expandingH());
    verticalLayout->addLayout(horizontalLayout_3);

    horizontalLayout = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout");
    rbColorTemp = FormBuilding::make<QRadioButton>(widget, "rbColorTemp");
    rbColorTemp->setChecked(true);
    lEditColorTemp = FormBuilding::make<QLineEdit>(widget, "lEditColorTemp");
    // The hint only suggests a keyboard and does not restrict the text; accept() gets 0 from text
    // that is not a whole number.
    lEditColorTemp->setInputMethodHints(Qt::ImhDigitsOnly);
    label = FormBuilding::make<QLabel>(widget, "label");
    horizontalLayout->addWidget(rbColorTemp);
    horizontalLayout->addWidget(lEditColorTemp);
    horizontalLayout->addWidget(label);
    horizontalLayout->addItem(FormBuilding::expandingH());
    verticalLayout->addLayout(horizontalLayout);

    horizontalLayout_2 = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_2");
    rbXy = FormBuilding::make<QRadioButton>(widget, "rbXy");
    lEditX = FormBuilding::make<QLineEdit>(widget, "lEditX");
    lEditX->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    label_2 = FormBuilding::make<QLabel>(widget, "label_2");
    lEditY = FormBuilding::make<QLineEdit>(widget, "lEditY");
    lEditY->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    horizontalLayout_2->addWidget(rbXy);
    horizontalLayout_2->addWidget(lEditX);
    horizontalLayout_2->addWidget(label_2);
    horizontalLayout_2->addWidget(lEditY);
    horizontalLayout_2->addItem(FormBuilding::expandingH());
    verticalLayout->addLayout(horizontalLayout_2);

    buttonBox = FormBuilding::make<QDialogButtonBox>(widget, "buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(buttonBox);

    // Texts and connections come last because both need the finished widgets.
    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Matches slots such as on_lEditX_editingFinished to children by object name, so renaming a
    // widget or a slot on one side only breaks the link without a compile error.
    QMetaObject::connectSlotsByName(dialog);
}

void CustomWhitePointDialogForm::retranslateUi(QDialog* dialog)
{
    const char* context = "CustomWhitePointDialogForm";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Dialog"));
    rbColorTemp->setText(QCoreApplication::translate(context, "Color Temperature: "));
    lEditColorTemp->setText(QCoreApplication::translate(context, "5502"));
    label->setText(QCoreApplication::translate(context, "K  Daylight"));
    rbXy->setText(QCoreApplication::translate(context, "CIE xy Coordinates:   x"));
    lEditX->setText(QCoreApplication::translate(context, "0.332"));
    label_2->setText(QCoreApplication::translate(context, "   y"));
    lEditY->setText(QCoreApplication::translate(context, "0.347"));
}

}

CustomWhitePointDialog::CustomWhitePointDialog(QWidget* parent)
    : QDialog(parent)
    , m_buttons(new QButtonGroup())
{
    m_ui.setupUi(this);
    // Has to follow setupUi(), which sets the form's own object name and the title "Dialog".
    setObjectName(QStringLiteral("_customWhitePointDialog"));
    setMinimumSize(640, 480);
    setWindowTitle(tr("Custom White Point"));
    m_buttons->addButton(m_ui.rbColorTemp);
    m_buttons->addButton(m_ui.rbXy);
}

CustomWhitePointDialog::~CustomWhitePointDialog()
{
    // The group was made without a parent, so nothing else deletes it; its buttons belong to the
    // widget tree.
    delete m_buttons;
}

// Scales the chromaticity to picture pixels, cutting off fractions, and shifts it to the diagram's
// origin. Pixel rows grow downwards, so y is subtracted: 0.332, 0.347 gives 154 and 214, and so
// the point (185, 405).
QPoint CustomWhitePointDialog::markerCentre(double x, double y)
{
    const int px = static_cast<int>(x * CustomWhitePointPicture::pixelsPerX);
    const int py = static_cast<int>(y * CustomWhitePointPicture::pixelsPerY);
    return QPoint(px + 31, 619 - py);
}

void CustomWhitePointDialog::on_lEditX_editingFinished()
{
    // Both boxes are read whichever was edited, so the marker fits what is on screen; drawMarker()
    // expects exactly these three entries.
    m_values = {1.0, m_ui.lEditX->text().toDouble(), m_ui.lEditY->text().toDouble()};
    drawMarker();
}

void CustomWhitePointDialog::on_lEditY_editingFinished()
{
    on_lEditX_editingFinished();
}

void CustomWhitePointDialog::on_lEditColorTemp_editingFinished()
{
}

void CustomWhitePointDialog::drawMarker()
{
    // Starts from the unmarked picture each time, so the previous marker disappears.
    QPixmap picture(QString::fromLatin1(CustomWhitePointPicture::diagram));
    if (m_values.size() == 3) {
        const QPoint centre = markerCentre(m_values.at(1), m_values.at(2));
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black));
        // A QRect made from two points includes both, so the rectangle is 7 by 7 pixels with the
        // centre in the middle.
        painter.drawEllipse(QRect(QPoint(centre.x() - 3, centre.y() - 3), QPoint(centre.x() + 3, centre.y() + 3)));
        painter.drawLine(centre.x() - 3, centre.y(), centre.x() + 3, centre.y());
        painter.drawLine(centre.x(), centre.y() - 3, centre.x(), centre.y() + 3);
    }
    // The painter has ended with the block above, before the picture is handed on. The marker is
    // in the picture's own pixels and the label scales both together.
    m_ui._shoeSoleLabel->setPixmap(picture);
}

void CustomWhitePointDialog::accept()
{
    // The argument types pick the overload: one int is a temperature, two doubles are a
    // chromaticity.
    if (m_ui.rbColorTemp->isChecked())
        emit sgSetCustomWhitePoint(m_ui.lEditColorTemp->text().toInt());
    else if (m_ui.rbXy->isChecked())
        emit sgSetCustomWhitePoint(m_ui.lEditX->text().toDouble(), m_ui.lEditY->text().toDouble());
    // Code 0 equals QDialog::Rejected, so exec() returns the same for Ok and Cancel; a caller
    // learns of the choice only through the signal, which is emitted before the dialog closes.
    done(0);
}
