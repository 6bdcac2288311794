#pragma once

#include <QAbstractButton>

class QLabel;
class QPushButton;

namespace Ui {

// The widget tree of the display name button.
class DisplayNameButtonForm
{
public:
    QLabel* displayNameLabel;
    QPushButton* displayButton;

    void setupUi(QWidget* host);
};

}

// A button showing one display's name; a click on its inner push button
// clicks the button itself.
class DisplayNameButtonWidget : public QAbstractButton
{
    Q_OBJECT
public:
    explicit DisplayNameButtonWidget(QWidget* parent = nullptr);
    ~DisplayNameButtonWidget() override;

    void setDisplayName(const QString& name);
    QString displayName() const { return m_displayName; }
    Ui::DisplayNameButtonForm& form() { return m_ui; }

public slots:
    void onClicked(bool isChecked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::DisplayNameButtonForm m_ui;
    QString m_displayName;
};
