/*
 * Builds and fills a small modal-style dialog with a failure text, a help link and an OK button.
 * The form creates the widgets and gives them default texts, then the view's constructor replaces
 * the message and the title. A click on the link reaches the view through Qt's connection by
 * object name and is handed on to Utilities.
 */
#include "LutsErrorView.h"

#include "EditionFacts.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

void LutsErrorForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("LutsErrorForm"));
    dialog->resize(303, 137);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setSpacing(7);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    lblMsg = new QLabel(dialog);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    verticalLayout->addWidget(lblMsg);

    lblUrl = new QLabel(dialog);
    lblUrl->setObjectName(QStringLiteral("lblUrl"));
    lblUrl->setStyleSheet(QStringLiteral("font: italic;"));
    lblUrl->setTextFormat(Qt::RichText);
    verticalLayout->addWidget(lblUrl);

    // The layout takes ownership of the spacer item, while the widgets belong to the dialog as its
    // children.
    verticalSpacer = new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout->addItem(verticalSpacer);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok);
    verticalLayout->addWidget(buttonBox);

    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Connects on_lblUrl_linkActivated to the label named lblUrl. The label must exist and carry
    // that object name by now; renaming either the label or the slot breaks the link silently at
    // compile time.
    QMetaObject::connectSlotsByName(dialog);
}

void LutsErrorForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("LutsErrorForm", "Palimor"));
    lblMsg->setText(QCoreApplication::translate("LutsErrorForm", "TextLabel"));
    // The address is inserted after translation, so a translated text has to keep the %1 mark.
    lblUrl->setText(QCoreApplication::translate("LutsErrorForm",
                                                "<p>Please click <a href=\"%1\"><span style=\"text-decoration: "
                                                "underline; color:#0000ff;\">here</span></a> for more "
                                                "information.</p>")
                        .arg(LutsErrorView::helpUrl()));
}

LutsErrorView::LutsErrorView(QWidget* parent, const QString& failureText)
    : QDialog(parent)
{
    // setupUi has to come first: it creates lblMsg and writes the default message and title that
    // the next lines overwrite.
    m_form.setupUi(this);
    m_form.lblMsg->setText(failureText);
    setWindowTitle(EditionFacts::instance()->applicationName());
}

QString LutsErrorView::helpUrl()
{
    return QStringLiteral("https://support.palimor.com/help/display-profile-install-failed");
}

void LutsErrorView::on_lblUrl_linkActivated(const QString& link)
{
    Utilities::getInstance()->openUrl(link);
}
