/*
 * Builds a button out of a label and an inner push button, and makes a click on the inner one
 * count as a click on the whole. A new name is only stored and a repaint requested; the label
 * takes it over when paintEvent() runs.
 */
#include "DisplayNameButtonWidget.h"

#include "FormBuilding.h"

#include <QLabel>
#include <QPushButton>

namespace Ui {

void DisplayNameButtonForm::setupUi(QWidget* host)
{
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("DisplayNameButtonWidget"));
    host->resize(139, 70);
    host->setWindowTitle(QStringLiteral("Form"));
    displayNameLabel = FormBuilding::make<QLabel>(host, "displayNameLabel");
    displayNameLabel->setGeometry(20, 40, 51, 16);
    displayNameLabel->setText(QStringLiteral("TEST TEST"));
    displayButton = FormBuilding::make<QPushButton>(host, "displayButton");
    displayButton->setGeometry(10, 10, 75, 23);
    displayButton->setText(QStringLiteral("Test button"));
    QMetaObject::connectSlotsByName(host);
}

}

DisplayNameButtonWidget::DisplayNameButtonWidget(QWidget* parent)
    : QAbstractButton(parent)
{
    m_ui.setupUi(this);
    // Connected by hand, since onClicked lacks the on_object_signal form that connectSlotsByName()
    // looks for.
    connect(m_ui.displayButton, &QPushButton::clicked, this, &DisplayNameButtonWidget::onClicked);
}

DisplayNameButtonWidget::~DisplayNameButtonWidget() = default;

void DisplayNameButtonWidget::setDisplayName(const QString& name)
{
    m_displayName = name;
    update();
}

void DisplayNameButtonWidget::onClicked(bool)
{
    click();
}

void DisplayNameButtonWidget::paintEvent(QPaintEvent*)
{
    m_ui.displayNameLabel->setText(m_displayName);
}
