/*
 * Builds the control wedge page in code, in the style of a Qt Designer form. Shared helpers supply
 * the page frame, title row and swatch column; the rest is stacked row by row in gridLayout_3. The
 * texts are set after the widgets exist, and slots are connected by object name at the very end,
 * so the order within setupUi matters.
 */
#include "PatchWedgeForm.h"

#include "FormBuilding.h"
#include "MeasurementDetailsStyle.h"
#include "PrinterQAFormParts.h"

#include "ReflectionContainerWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QPixmap>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

void PatchWedgeForm::setupUi(QWidget* page)
{
    using namespace PrinterQAFormParts;
    // Has to come first: _controlWidget, horizontalLayout_4 and horizontalLayout_6 are used right
    // after it and are not created in this method.
    startPage(page, "PatchWedgeForm", 844, 697);
    _controlWidget->setStyleSheet(measurementDetailsStyleSheet());
    // Taken from the page's style, so the spacing follows the platform's look.
    const int margin = page->style()->pixelMetric(QStyle::PM_LayoutBottomMargin);
    horizontalLayout_4->setContentsMargins(0, 0, 0, margin);
    horizontalLayout_6->setContentsMargins(0, 0, page->style()->pixelMetric(QStyle::PM_LayoutRightMargin), margin);
    // Passing _controlWidget makes this grid its layout. The rows used are 0 for the title and 2
    // to 6 for the rest; row 1 is left empty.
    gridLayout_3 = new QGridLayout(_controlWidget);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(0);
    gridLayout_3->setContentsMargins(10, 10, 5, 0);

    // The title label and horizontalLayout_14 are used below without being created here, so this
    // call must stay ahead of them.
    addTitleRow(":/Testchart-icon-16x16.png", "_patchWedgeTitleLabel", _patchWedgeTitleLabel, PrinterQAFormParts::PageLook::QualityCheck);
    horizontalLayout_14->setSpacing(6);
    horizontalLayout_14->setContentsMargins(margin, 0, margin, margin);
    gridLayout_3->addLayout(horizontalLayout_14, 0, 0);

    line_4 = imageLine(_controlWidget, "line_4");
    gridLayout_3->addWidget(line_4, 2, 0);

    horizontalLayout_15 = rowLayout("horizontalLayout_15");
    horizontalLayout_15->addItem(new QSpacerItem(18, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    _referenceDataButton = new QPushButton(_controlWidget);
    _referenceDataButton->setObjectName(QStringLiteral("_referenceDataButton"));
    _referenceDataButton->setFixedSize(180, 24);
    // font() returns a copy, so the changes take effect only through setFont; the family stays
    // that of the button.
    QFont bold = _referenceDataButton->font();
    bold.setPointSize(11);
    bold.setBold(true);
    _referenceDataButton->setFont(bold);
    _referenceDataButton->setMouseTracking(true);
    _referenceDataButton->setWhatsThis(QStringLiteral("controlpatchset"));
    _referenceDataButton->setStyleSheet(QStringLiteral("expandablebutton"));
    // Must precede setChecked, which Qt ignores on a button that is not checkable. The button
    // starts checked, matching the reference area below it, which is not hidden here.
    _referenceDataButton->setCheckable(true);
    _referenceDataButton->setChecked(true);
    _referenceDataButton->setFlat(true);
    horizontalLayout_15->addWidget(_referenceDataButton);
    // Takes up the spare width and so keeps the button at the left.
    horizontalLayout_15->addItem(new QSpacerItem(217, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout_3->addLayout(horizontalLayout_15, 3, 0);

    // Holds the label and the combo box in one widget, so that both can be shown or hidden
    // together.
    _qaReferenceWidget = new QWidget(_controlWidget);
    _qaReferenceWidget->setObjectName(QStringLiteral("_qaReferenceWidget"));
    _qaReferenceWidget->setMinimumSize(0, 0);
    _qaReferenceWidget->setMouseTracking(true);
    verticalLayout_2 = new QVBoxLayout(_qaReferenceWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2 = rowLayout("horizontalLayout_2");
    label_2 = new QLabel(_qaReferenceWidget);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setFixedWidth(100);
    label_2->setMouseTracking(true);
    label_2->setWhatsThis(QStringLiteral("controlpatchset"));
    label_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalLayout_2->addWidget(label_2);
    horizontalLayout_2->addItem(new QSpacerItem(7, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    _controlWedgeComboBox = new QComboBox(_qaReferenceWidget);
    _controlWedgeComboBox->setObjectName(QStringLiteral("_controlWedgeComboBox"));
    // Equal minimum and maximum heights fix the box at 22 pixels, while its width may grow from
    // 246 to 500. No entries are added here.
    _controlWedgeComboBox->setMinimumSize(246, 22);
    _controlWedgeComboBox->setMaximumSize(500, 22);
    QFont comboFont = _controlWedgeComboBox->font();
    comboFont.setPointSize(11);
    _controlWedgeComboBox->setFont(comboFont);
    _controlWedgeComboBox->setMouseTracking(true);
    _controlWedgeComboBox->setWhatsThis(QString());
    horizontalLayout_2->addWidget(_controlWedgeComboBox);
    verticalLayout_2->addLayout(horizontalLayout_2);
    gridLayout_3->addWidget(_qaReferenceWidget, 4, 0);

    line_5 = imageLine(_controlWidget, "line_5");
    gridLayout_3->addWidget(line_5, 5, 0);
    // Absorbs the spare height, which keeps the rows above it together at the top.
    gridLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);

    verticalLayout_3 = new QVBoxLayout();
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    // _reflectionContainerWidget is styled on the next line and not created here, so the swatch
    // column has to be added first.
    addSwatchColumn(page, verticalLayout_3, PrinterQAFormParts::PageLook::QualityCheck);
    _reflectionContainerWidget->setStyleSheet(QStringLiteral("miniframe"));

    // Goes through the label and button pointers, so it can run only once all of them are set.
    retranslateUi(page);
    // Matches slots named on_<object name>_<signal> with the page's child objects, so it must
    // follow every setObjectName; changing one of those names cuts its slot off silently.
    QMetaObject::connectSlotsByName(page);
}

// Touches only texts and can be called again after a language change. The context string must
// match the one in the translation files, otherwise the English source text is shown.
void PatchWedgeForm::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QCoreApplication::translate("PatchWedgeForm", "Form"));
    _patchWedgeTitleLabel->setText(QCoreApplication::translate("PatchWedgeForm", "Patches"));
    _referenceDataButton->setText(QCoreApplication::translate("PatchWedgeForm", "Control Wedge"));
    label_2->setText(QCoreApplication::translate("PatchWedgeForm", "Wedge type:"));
}
