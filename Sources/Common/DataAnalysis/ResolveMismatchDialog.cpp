#include "ResolveMismatchDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

ResolveMismatchDialog::ResolveMismatchDialog(QWidget* parent)
    : QDialog(parent)
    , m_problemLabel(new QLabel(this))
    , m_optionLabel(new QLabel(this))
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* sides = new QFormLayout();
    m_problemLabel->setWordWrap(true);
    m_optionLabel->setWordWrap(true);
    layout->addWidget(m_problemLabel);
    for (int i = 0; i < 2; ++i) {
        m_sideLabels[i] = new QLabel(this);
        m_sideChoices[i] = new QComboBox(this);
        m_sideChoices[i]->setObjectName(QStringLiteral("_conditionSide%1").arg(i + 1));
        sides->addRow(m_sideLabels[i], m_sideChoices[i]);
    }
    layout->addLayout(sides);
    layout->addWidget(m_optionLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void ResolveMismatchDialog::setProblemText(const QString& text)
{
    m_problemLabel->setText(text);
}

void ResolveMismatchDialog::setDataSetLabel(int side, const QString& text)
{
    if (side == 1 || side == 2)
        m_sideLabels[side - 1]->setText(text + QLatin1Char(':'));
}

void ResolveMismatchDialog::setConditionNames(int side, const QStringList& names)
{
    if (side != 1 && side != 2)
        return;
    m_sideChoices[side - 1]->clear();
    m_sideChoices[side - 1]->addItems(names);
    m_sideChoices[side - 1]->setCurrentIndex(-1);
}

void ResolveMismatchDialog::setCurrentCondition(int side, int index)
{
    if (side != 1 && side != 2)
        return;
    QComboBox* choice = m_sideChoices[side - 1];
    if (choice->count() >= 2 && index >= 0 && index < choice->count())
        choice->setCurrentIndex(index);
}

void ResolveMismatchDialog::setOptionText(const QString& text)
{
    m_optionLabel->setText(text);
}

int ResolveMismatchDialog::currentCondition(int side) const
{
    if (side != 1 && side != 2)
        return -1;
    const QComboBox* choice = m_sideChoices[side - 1];
    return choice->count() == 1 ? 0 : choice->currentIndex();
}
