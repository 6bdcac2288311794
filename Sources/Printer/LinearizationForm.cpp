/*
 * Builds the widget tree of the linearization page and fills in its texts. setupUi creates a
 * fixed-width control column on the left and a stretching results area on the right, joins both in
 * one row, then calls retranslateUi and connects slots by object name. Widgets get a parent as
 * they are created, while several layouts start without one and are attached later through
 * addLayout. The texts go through one translation context, so they can be set again without
 * rebuilding the widgets.
 */
#include "LinearizationForm.h"

#include "FormBuilding.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace LinearizationFormParts {

// The context string is the key under which translations are looked up; when no translation is
// found, Qt returns the given text unchanged.
QString formText(const char* text)
{
    return QCoreApplication::translate("LinearizationForm", text);
}

}

namespace Ui {

// Must run once before any widget pointer is used, since it is what assigns them. The order inside
// matters: widgets first, then texts, then the connection by name.
void LinearizationForm::setupUi(QWidget* form)
{
    namespace B = FormBuilding;
    // A name the caller has already given is kept; only an unnamed form gets the default one.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("LinearizationForm"));
    form->resize(904, 794);
    form->setMinimumSize(0, 0);
    form->setMaximumSize(5600, 4500);
    form->setMouseTracking(true);
    B::setStyleClass(form, "setuppage");
    verticalLayout = B::layout<QVBoxLayout>(form, "verticalLayout", 0, 0, 0, 0, 0);
    // Starts without a parent and is handed to verticalLayout at the end, once both halves of the
    // page exist.
    horizontalLayout = B::layout<QHBoxLayout>(nullptr, "horizontalLayout", 0);

    _controlWidget = B::make<QWidget>(form, "_controlWidget");
    // The left column never changes width, so resizing the page only affects the results area: at
    // the initial width of 904, at most 454 pixels remain for it.
    B::setFixedWidth(_controlWidget, 450);
    _controlWidget->setMouseTracking(true);
    auto* controls = B::layout<QVBoxLayout>(_controlWidget, "verticalLayout_2", 0, 10, 10, 5, 0);
    auto* header = B::layout<QHBoxLayout>(nullptr, "horizontalLayout_14", 6);
    label_4 = B::pictureLabel(_controlWidget, "label_4", ":/Measurements-icon-16x16.png");
    label_4->setMaximumSize(25, 25);
    label_4->setScaledContents(false);
    _linearizationLabel = B::make<QLabel>(_controlWidget, "_linearizationLabel");
    _linearizationLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _linearizationLabel->setMinimumSize(100, 26);
    _linearizationLabel->setMaximumHeight(26);
    B::setStyleClass(_linearizationLabel, "headline");
    header->addWidget(label_4);
    header->addWidget(_linearizationLabel);
    // The stretch takes up the spare width, which keeps icon and title at the left edge.
    header->addItem(B::expandingH());
    controls->addLayout(header);
    line_3 = B::separator(_controlWidget, "line_3");
    line_3->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    controls->addWidget(line_3);

    _linearizationNameButton = B::make<QPushButton>(_controlWidget, "_linearizationNameButton");
    B::setFixedHeight(_linearizationNameButton, 24);
    _linearizationNameButton->setFont(B::pointFont(0, true));
    B::setHelp(_linearizationNameButton, "profilename");
    B::setStyleClass(_linearizationNameButton, "expandablebutton");
    _linearizationNameButton->setIcon(FormBuilding::sectionIcon(true));
    _linearizationNameButton->setCheckable(true);
    // Starts checked because the name section below starts expanded; LinearizationView begins with
    // m_nameExpanded true to match.
    _linearizationNameButton->setChecked(true);
    _linearizationNameButton->setFlat(true);
    auto* buttonRow = B::layout<QHBoxLayout>(nullptr, "horizontalLayout_12", 0);
    buttonRow->addWidget(_linearizationNameButton);
    buttonRow->addItem(B::expandingH(298));
    controls->addLayout(buttonRow);

    profileNameWidget = B::make<QuvShrinkWidget>(_controlWidget, "profileNameWidget");
    B::layout<QVBoxLayout>(profileNameWidget, "verticalLayout_3", 0, 0, 0, 0, 0);
    controls->addWidget(profileNameWidget);
    // This is the section that the view collapses and expands when the name button is clicked.
    _linearizationNameWidget = B::make<QuvShrinkWidget>(_controlWidget, "_linearizationNameWidget");
    _linearizationNameWidget->setMinimumSize(0, 0);
    _linearizationNameWidget->setMouseTracking(true);
    auto* nameRows = B::layout<QVBoxLayout>(_linearizationNameWidget, "verticalLayout_4", 0, 0, 0, 0, 0);
    auto* nameRow = B::layout<QHBoxLayout>(nullptr, "horizontalLayout_2", 0);
    label_5 = B::make<QLabel>(_linearizationNameWidget, "label_5");
    B::setFixed(label_5, 180, 24);
    B::setHelp(label_5, "profilename");
    // Right alignment puts the end of the text next to the input field, with the 13 pixel spacer
    // between them.
    label_5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _linearizationNameLineEdit = B::make<QLineEdit>(_linearizationNameWidget, "_linearizationNameLineEdit");
    _linearizationNameLineEdit->setMinimumSize(24, 20);
    _linearizationNameLineEdit->setMaximumHeight(20);
    _linearizationNameLineEdit->setMouseTracking(true);
    nameRow->addWidget(label_5);
    nameRow->addItem(B::fixedH(13));
    nameRow->addWidget(_linearizationNameLineEdit);
    nameRow->addItem(B::fixedH(13));
    nameRows->addLayout(nameRow);
    line_2 = B::separator(_linearizationNameWidget, "line_2");
    nameRows->addWidget(line_2);
    controls->addWidget(_linearizationNameWidget);
    // Absorbs the spare height so that the rows above stay at the top of the column.
    controls->addItem(B::expandingV());

    _linearizationCurveWidget = B::make<QWidget>(form, "_linearizationCurveWidget");
    _linearizationCurveWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _linearizationCurveWidget->setMinimumWidth(300);
    auto* curveMargins = B::layout<QHBoxLayout>(_linearizationCurveWidget, "horizontalLayout_3", 0, 30, 30, 30, 60);
    widget = B::make<QWidget>(_linearizationCurveWidget, "widget");
    B::setStyleClass(widget, "miniframe");
    auto* frame = B::layout<QVBoxLayout>(widget, "verticalLayout_5", 20, 20, 20, 20, 20);
    _reflectionContainerWidget = B::make<ReflectionContainerWidget>(widget, "_reflectionContainerWidget");
    _reflectionContainerWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The minimum width of 270 holds only until LinearizationView::adjustReflectionWidth calls
    // setFixedWidth, which replaces both minimum and maximum width.
    _reflectionContainerWidget->setMinimumSize(270, 50);
    _linearizationSuccessLabel = B::make<QLabel>(widget, "_linearizationSuccessLabel");
    _linearizationSuccessLabel->setFont(B::pointFont(0, true));
    // A font given in a style sheet takes precedence over one set with setFont, so this size and
    // weight are what is drawn.
    _linearizationSuccessLabel->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);\nfont: bold 14px;"));
    _linearizationSuccessLabel->setTextFormat(Qt::PlainText);
    _linearizationSuccessLabel->setAlignment(Qt::AlignCenter);
    _linearizationSuccessLabel->setWordWrap(true);
    _btnCreate = B::plainButton(widget, "_btnCreate");
    _btnCreate->setMinimumWidth(80);
    _btnCreate->setMouseTracking(true);
    frame->addWidget(_reflectionContainerWidget);
    frame->addWidget(_linearizationSuccessLabel);
    // Pushes the create button to the bottom of the frame, whether or not the success label is
    // visible.
    frame->addItem(B::expandingV());
    frame->addLayout(B::centredRow("horizontalLayout_4", {_btnCreate}));
    curveMargins->addWidget(widget);

    horizontalLayout->addWidget(_controlWidget);
    horizontalLayout->addWidget(_linearizationCurveWidget);
    verticalLayout->addLayout(horizontalLayout);
    // Dereferences the widgets created above, so it cannot run earlier.
    retranslateUi(form);
    // Matches slots called on_<object name>_<signal> with the children of the form, so the widgets
    // must already exist and carry their names. Renaming the name button would silently cut its
    // click handler off.
    QMetaObject::connectSlotsByName(form);
}

// Also overwrites two texts that change at run time: a repeated call resets the file name field to
// its default, losing a typed or loaded name, and replaces the chart title until the next
// onUpdateView of the view.
void LinearizationForm::retranslateUi(QWidget* form)
{
    using LinearizationFormParts::formText;
    form->setWindowTitle(formText("Form"));
    _linearizationLabel->setText(formText("Linearization"));
    _linearizationNameButton->setText(formText("Linearization"));
    label_5->setText(formText("File name:"));
    // Used as the file name by the create button unless the user or a load replaces it.
    _linearizationNameLineEdit->setText(formText("Default linearization name"));
    _linearizationSuccessLabel->setText(formText("Linearization file saved successfully"));
    _btnCreate->setText(formText("Create..."));
}

}
