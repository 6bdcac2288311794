#include "ConfirmationMessage.h"

#include "EditionFacts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPixmap>
#include <QPointer>
#include <WholeFileSettings.h>

#include <memory>

namespace {

std::unique_ptr<QSettings> nativeStore()
{
    const EditionFacts* edition = EditionFacts::instance();
    return std::make_unique<WholeFileSettings>(edition->organizationName(), edition->applicationName());
}

}

ConfirmationMessage::ConfirmationMessage(QMessageBox::Icon icon, const QString& title, const QString& text,
                                         const QString& checkBoxLabel, QMessageBox::StandardButtons buttons,
                                         QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent)
    , m_key(text)
    , m_checkBox(new QCheckBox(checkBoxLabel))
{
    setCheckBox(m_checkBox);
}

ConfirmationMessage::ConfirmationMessage(const QString& text, const QString& detailText, QWidget* parent,
                                         QMessageBox::StandardButtons buttons)
    : ConfirmationMessage(QMessageBox::NoIcon, EditionFacts::instance()->applicationName(), text,
                          tr("Do not show again."), buttons, parent)
{
    setWindowModality(Qt::WindowModal);
    setIconPixmap(QPixmap(EditionFacts::instance()->resourcePrefix() + QStringLiteral("Warning-Icon-60x54.png")));
    setInformativeText(detailText);
}

bool ConfirmationMessage::storedAnswer(int& answer) const
{
    const std::unique_ptr<QSettings> settings = nativeStore();
    const QVariant stored = settings->value(m_key);
    bool isNumber = false;
    const int value = stored.toInt(&isNumber);
    // An answer that is no number, or -1, counts as none.
    if (!stored.isValid() || !isNumber || value == -1)
        return false;
    answer = value;
    return true;
}

void ConfirmationMessage::storeAnswer(int answer) const
{
    const std::unique_ptr<QSettings> settings = nativeStore();
    settings->setValue(m_key, answer);
}

bool ConfirmationMessage::isChoicePending() const
{
    int answer = 0;
    return !storedAnswer(answer);
}

int ConfirmationMessage::exec()
{
    int answer = 0;
    if (storedAnswer(answer))
        return answer;
    // Its owner may delete the box while it is up: nothing of it is read then.
    const QPointer<ConfirmationMessage> self(this);
    const int result = QMessageBox::exec();
    if (!self)
        return result;
    QAbstractButton* pressed = clickedButton();
    if (m_checkBox->isChecked() && pressed && buttonRole(pressed) != QMessageBox::RejectRole)
        storeAnswer(result);
    return result;
}
