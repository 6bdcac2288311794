#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

// The widgets of the dialog that reports a failed display-profile install.
struct LutsErrorForm
{
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lblMsg = nullptr;
    QLabel* lblUrl = nullptr;
    QSpacerItem* verticalSpacer = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// Tells the user that installing the new display profile, and with it the
// display's video LUT, failed; shows the installer's text and a help link.
class LutsErrorView : public QDialog
{
    Q_OBJECT
public:
    LutsErrorView(QWidget* parent, const QString& failureText);

    // The maker's help page for this message.
    static QString helpUrl();

    const LutsErrorForm& form() const { return m_form; }

public slots:
    void on_lblUrl_linkActivated(const QString& link);

private:
    LutsErrorForm m_form;
};
