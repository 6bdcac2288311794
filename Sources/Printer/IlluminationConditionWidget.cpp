/*
 * Builds and runs a panel that shows under which condition data was measured, with an optional
 * warning below it. The setters store conditions, selection and warning in members, and
 * onUpdateWidget turns that state into visible widgets, choosing between label and combo box by
 * the number of conditions. A choice made by the user leaves through sgActiveIllumination.
 * showNoCondition changes only the display, so the stored state returns with the next update.
 */
#include "IlluminationConditionWidget.h"

#include "MeasurementConditionNames.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace IlluminationConditionForm {

// The parent owns the label and deletes it. The object name is what lookups by name, such as
// connectSlotsByName, go by.
QLabel* makeLabel(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

}

// The member pointers hold no value until this has run, so it must come before any other use of
// the form. The condition and the warning each get a widget of their own, which lets
// onUpdateWidget hide the whole warning with one call.
void Ui_IlluminationConditionWidget::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("IlluminationConditionWidget"));
    form->resize(674, 189);
    verticalLayout_4 = new QVBoxLayout(form);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);

    mconWidget = new QWidget(form);
    mconWidget->setObjectName(QStringLiteral("mconWidget"));
    verticalLayout_2 = new QVBoxLayout(mconWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    // Created without a parent, because a widget takes only one top-level layout. addLayout below
    // hands it to verticalLayout_2.
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    mconVLayout2 = new QVBoxLayout();
    mconVLayout2->setObjectName(QStringLiteral("mconVLayout2"));
    label = IlluminationConditionForm::makeLabel(mconWidget, "label");
    label->setFixedSize(180, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setWhatsThis(QStringLiteral("measurementcondition"));
    label->setMouseTracking(true);
    mconVLayout2->addWidget(this->label);
    // The expanding spacer keeps the caption at the top when the right column grows taller.
    mconVLayout2->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout_2->addLayout(mconVLayout2);
    mconVLayout1 = new QVBoxLayout();
    mconVLayout1->setObjectName(QStringLiteral("mconVLayout1"));
    mconVLayout1->setSpacing(0);
    mconVLayout1->setContentsMargins(-1, -1, -1, 0);
    _singleConditionLbl = IlluminationConditionForm::makeLabel(mconWidget, "_singleConditionLbl");
    _singleConditionLbl->setMinimumWidth(246);
    _singleConditionLbl->setFixedHeight(24);
    _singleConditionLbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _singleConditionLbl->setWordWrap(true);
    _singleConditionLbl->setWhatsThis(QStringLiteral("measurementcondition"));
    _singleConditionLbl->setMouseTracking(true);
    _singleConditionLbl->setStyleSheet(QStringLiteral("datalabel"));
    mconVLayout1->addWidget(_singleConditionLbl);
    // Shares its column with _singleConditionLbl; onUpdateWidget shows one of the two at a time.
    _dualConditionCbx = new QComboBox(mconWidget);
    _dualConditionCbx->setObjectName(QStringLiteral("_dualConditionCbx"));
    _dualConditionCbx->setMinimumSize(200, 24);
    mconVLayout1->addWidget(_dualConditionCbx);
    horizontalLayout_2->addLayout(mconVLayout1);
    verticalLayout_2->addLayout(horizontalLayout_2);
    verticalLayout_4->addWidget(mconWidget);

    illumWarningWidget = new QWidget(form);
    illumWarningWidget->setObjectName(QStringLiteral("illumWarningWidget"));
    horizontalLayout = new QHBoxLayout(illumWarningWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    verticalLayout_3 = new QVBoxLayout();
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    label_2 = IlluminationConditionForm::makeLabel(illumWarningWidget, "label_2");
    // The same 180 pixels as the caption above, so both left columns are equally wide.
    label_2->setFixedWidth(180);
    label_2->setPixmap(QPixmap(QStringLiteral(":/miroskin/LandingPage/Update-27x27 Kopie.png")));
    label_2->setAlignment(Qt::AlignRight | Qt::AlignTop);
    verticalLayout_3->addWidget(label_2);
    horizontalLayout->addLayout(verticalLayout_3);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(-1, -1, -1, 7);
    illuminationReasonLbl = IlluminationConditionForm::makeLabel(illumWarningWidget, "illuminationReasonLbl");
    illuminationReasonLbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    illuminationReasonLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    illuminationReasonLbl->setWordWrap(true);
    verticalLayout->addWidget(illuminationReasonLbl);
    gridWidget = new QWidget(illumWarningWidget);
    gridWidget->setObjectName(QStringLiteral("gridWidget"));
    gridLayout = new QGridLayout(gridWidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    labelA = IlluminationConditionForm::makeLabel(gridWidget, "labelA");
    labelB = IlluminationConditionForm::makeLabel(gridWidget, "labelB");
    valueA = IlluminationConditionForm::makeLabel(gridWidget, "valueA");
    valueB = IlluminationConditionForm::makeLabel(gridWidget, "valueB");
    for (QLabel* caption : {labelA, labelB})
        caption->setMaximumWidth(180);
    for (QLabel* value : {valueA, valueB})
        value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    gridLayout->addWidget(labelA, 0, 0);
    gridLayout->addWidget(labelB, 1, 0);
    // The grid has a spacing of 0, so these fixed spacers make the 10 pixel gap between captions
    // and values.
    gridLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    gridLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 1);
    gridLayout->addWidget(valueA, 0, 2);
    gridLayout->addWidget(valueB, 1, 2);
    verticalLayout->addWidget(gridWidget);
    horizontalLayout->addLayout(verticalLayout);
    verticalLayout_4->addWidget(illumWarningWidget);

    retranslateUi(form);
    // Links the combo box's activated(int) to on__dualConditionCbx_activated by name: "on_", the
    // object name "_dualConditionCbx", then "_activated". It therefore comes after the children
    // are made and named, and renaming either side breaks the link without a compile error.
    QMetaObject::connectSlotsByName(form);
}

// Puts the placeholder texts back into the labels. After a later call, as on a change of language,
// onUpdateWidget has to run to restore the real contents.
void Ui_IlluminationConditionWidget::retranslateUi(QWidget* form)
{
    form->setWindowTitle(IlluminationConditionWidget::tr("Form"));
    label->setText(IlluminationConditionWidget::tr("Measurement conditions:"));
    _singleConditionLbl->setText(IlluminationConditionWidget::tr("<single measurement condition>"));
    illuminationReasonLbl->setText(IlluminationConditionWidget::tr("<Illumination reason>"));
    labelA->setText(IlluminationConditionWidget::tr("labelA:"));
    labelB->setText(IlluminationConditionWidget::tr("labelB:"));
    valueA->setText(IlluminationConditionWidget::tr("valueA"));
    valueB->setText(IlluminationConditionWidget::tr("valueB"));
}

// m_names is a reference, so the map behind it must outlive the widget.
IlluminationConditionWidget::IlluminationConditionWidget(QWidget* parent)
    : QWidget(parent)
    , m_names(MeasurementConditionNames::instance()->names(MeasurementConditionNames::Labels))
{
    m_form.setupUi(this);
    m_form.illuminationReasonLbl->installEventFilter(this);
    // No placeholder texts before the first conditions.
    onUpdateWidget();
}

// The label's height depends on its width, so each resize is a cue to measure again. The event is
// passed on and not consumed.
bool IlluminationConditionWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form.illuminationReasonLbl && event->type() == QEvent::Resize)
        fitReasonHeight();
    return QWidget::eventFilter(watched, event);
}

// The reason wraps to the label's width; pages whose layouts size it by its
// size hint alone would cut its last lines, so it asks for their height.
void IlluminationConditionWidget::fitReasonHeight()
{
    QLabel* reason = m_form.illuminationReasonLbl;
    const int height = reason->heightForWidth(reason->width());
    // Setting the minimum height can resize the label and lead back here through eventFilter. The
    // comparison ends that loop once the height fits.
    if (height > 0 && reason->minimumHeight() != height)
        reason->setMinimumHeight(height);
}

// m_selected is kept, so an earlier choice is found again if the new list still holds it. The
// condition is stored as item data, which is what findData searches.
void IlluminationConditionWidget::setIlluminationModes(const Quvx::IlluminationModeList& modes)
{
    m_conditions = modes;
    m_form._dualConditionCbx->clear();
    for (eIlluminationMode condition : qAsConst(m_conditions))
        m_form._dualConditionCbx->addItem(m_names.value(condition), int(condition));
    onUpdateWidget();
}

void IlluminationConditionWidget::onUpdateWidget()
{
    const int count = m_conditions.size();
    // With a single condition m_selected is left alone, so selectedCondition() may still be
    // ILLUMINATION_NONE.
    if (count == 1) {
        m_form._singleConditionLbl->setText(m_names.value(m_conditions.first(), tr("<error>")));
    } else if (count > 1) {
        // The first condition becomes the default only while nothing is selected. No signal is
        // sent for it, so listeners that need the default must ask selectedCondition().
        if (m_selected == ILLUMINATION_NONE)
            m_selected = m_conditions.first();
        // findData returns -1 for a condition that is not listed, and the box then shows no
        // current entry.
        m_form._dualConditionCbx->setCurrentIndex(m_form._dualConditionCbx->findData(m_selected));
    } else {
        m_form._singleConditionLbl->setText(m_names.value(ILLUMINATION_NONE));
    }
    m_form._singleConditionLbl->setVisible(count < 2);
    m_form._dualConditionCbx->setVisible(count > 1);
    // A warning set before there are conditions is kept but stays hidden until
    // setIlluminationModes supplies one.
    const bool warn = count > 0 && !m_warning.isEmpty();
    m_form.illumWarningWidget->setVisible(warn);
    if (!warn)
        return;
    m_form.illuminationReasonLbl->setText(m_warning);
    // A new text need not resize the label, in which case the event filter would not run, so the
    // height is fitted here as well.
    fitReasonHeight();
    m_form.labelA->setText(m_labelA);
    m_form.valueA->setText(m_valueA);
    m_form.labelB->setText(m_labelB);
    m_form.valueB->setText(m_valueB);
}

// Runs for user choices only. The condition comes from the item data, since the index is just a
// position in the current list.
void IlluminationConditionWidget::on__dualConditionCbx_activated(int index)
{
    m_selected = m_form._dualConditionCbx->itemData(index).toInt();
    emit sgActiveIllumination(static_cast<eIlluminationMode>(m_selected));
}

// Stores all five texts before the one update. An empty message hides the block whatever the other
// four hold.
void IlluminationConditionWidget::setWarning(QString message, QString labelA, QString valueA, QString labelB,
                                             QString valueB)
{
    m_warning = message;
    m_labelA = labelA;
    m_valueA = valueA;
    m_labelB = labelB;
    m_valueB = valueB;
    onUpdateWidget();
}

void IlluminationConditionWidget::clearWarning()
{
    m_warning.clear();
}

// setCurrentIndex does not emit activated, so the slot stays out of it. When called before the box
// is filled, the selection is remembered and applied by the next update.
void IlluminationConditionWidget::setMeasurementConditionSelection(eIlluminationMode iMode)
{
    m_selected = iMode;
    m_form._dualConditionCbx->setCurrentIndex(m_form._dualConditionCbx->findData(int(iMode)));
}

void IlluminationConditionWidget::showNoCondition()
{
    m_form._singleConditionLbl->setText(tr("?"));
    m_form._singleConditionLbl->setVisible(true);
    m_form._dualConditionCbx->setVisible(false);
    m_form.illumWarningWidget->setVisible(false);
}
