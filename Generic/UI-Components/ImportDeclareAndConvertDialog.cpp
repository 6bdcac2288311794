#include "ImportDeclareAndConvertDialog.h"

#include "ui_ImportDeclareAndConvertDialog.h"

#include "CalibrationStandardNames.h"
#include "Logger.h"

#include <QApplication>
#include <QSignalBlocker>

ImportDeclareAndConvertDialog::ImportDeclareAndConvertDialog()
    : QDialog(QApplication::activeWindow())
    , m_ui(std::make_unique<Ui::ImportDeclareAndConvertForm>())
{
    m_ui->setupUi(this);
    setModal(true);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->cbDeclare, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ImportDeclareAndConvertDialog::setConvertChoices);
}

ImportDeclareAndConvertDialog::~ImportDeclareAndConvertDialog() = default;

void ImportDeclareAndConvertDialog::setMessage(const QString& message)
{
    m_ui->lblMessage->setText(message);
}

void ImportDeclareAndConvertDialog::setMode(int mode, const QString& noun)
{
    const bool converts = mode == 1;
    if (converts) {
        setWindowTitle(tr("Import and Convert Measurements"));
        m_ui->lblDeclare->setText(tr("%1:").arg(noun));
    } else {
        setWindowTitle(tr("Declare and Convert Measurements"));
        m_ui->lblDeclare->setText(tr("Declare as calibration:"));
    }
    m_ui->lblConvert->setVisible(converts);
    m_ui->cbConvert->setVisible(converts);
}

void ImportDeclareAndConvertDialog::setDeclareChoices(const QMap<int, QString>& choices)
{
    {
        const QSignalBlocker blocker(m_ui->cbDeclare);
        m_ui->cbDeclare->clear();
        for (auto it = choices.cbegin(); it != choices.cend(); ++it)
            m_ui->cbDeclare->addItem(it.value(), it.key());
    }
    setConvertChoices(0);
}

void ImportDeclareAndConvertDialog::setDeclared(int standard)
{
    const int index = m_ui->cbDeclare->findData(standard);
    if (index < 0)
        return;
    {
        const QSignalBlocker blocker(m_ui->cbDeclare);
        m_ui->cbDeclare->setCurrentIndex(index);
    }
    setConvertChoices(index);
}

void ImportDeclareAndConvertDialog::setTarget(int standard)
{
    m_target = standard;
    const int index = m_ui->cbConvert->findData(standard);
    if (index >= 0)
        m_ui->cbConvert->setCurrentIndex(index);
}

int ImportDeclareAndConvertDialog::declared() const
{
    const QVariant data = m_ui->cbDeclare->currentData();
    return data.isValid() ? data.toInt() : -1;
}

int ImportDeclareAndConvertDialog::target() const
{
    const QVariant data = m_ui->cbConvert->currentData();
    return data.isValid() ? data.toInt() : -1;
}

void ImportDeclareAndConvertDialog::setConvertChoices(int index)
{
    const QVariant data = m_ui->cbDeclare->itemData(index);
    const int declaredStandard = data.isValid() ? data.toInt() : -1;
    if (declaredStandard == -1 || m_target == -1)
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("ImportDeclareAndConvertDialog::setConvertChoices(): Calibration "
                                                "conversion not defined: from=%1, to=%2.")
                                     .arg(declaredStandard)
                                     .arg(m_target));
    const QMap<int, QString> names = CalibrationStandardNames::instance()->names(CalibrationStandardNames::LongNames);
    m_ui->cbConvert->clear();
    for (int standard : conversionsOf(declaredStandard))
        m_ui->cbConvert->addItem(names.value(standard), standard);
    const int preferred = m_ui->cbConvert->findData(m_target);
    m_ui->cbConvert->setCurrentIndex(preferred >= 0 ? preferred : m_ui->cbConvert->findData(declaredStandard));
}

// The standard itself (keeping it converts nothing); standards the
// calibration-standard library can transform also reach each other.
QList<int> ImportDeclareAndConvertDialog::conversionsOf(int declaredStandard)
{
    if (declaredStandard == -1)
        return {};
    const QMap<int, int>& codes = calibrationStandardCodes();
    if (codes.value(declaredStandard, -1) < 0)
        return {declaredStandard};
    QList<int> standards;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        if (it.value() >= 0)
            standards.append(it.key());
    }
    return standards;
}
