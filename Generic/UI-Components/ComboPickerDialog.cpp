#include "ComboPickerDialog.h"

#include "ui_ComboPickerDialog.h"

ComboPickerDialog::ComboPickerDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::ComboPickerForm>())
{
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ComboPickerDialog::~ComboPickerDialog() = default;

void ComboPickerDialog::setPrompt(const QString& prompt)
{
    m_ui->lblPrompt->setText(prompt);
}

void ComboPickerDialog::addChoices(const QStringList& choices)
{
    m_ui->cbChoices->addItems(choices);
}

int ComboPickerDialog::currentIndex() const
{
    return m_ui->cbChoices->currentIndex();
}
