#pragma once

#include "ColorValueTypes.h"
#include "IlluminationModeList.h"

#include <QMap>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The widget tree of the measurement-condition panel, in the shape of a
// generated form.
class Ui_IlluminationConditionWidget
{
public:
    QVBoxLayout* verticalLayout_4;
    QWidget* mconWidget;
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* horizontalLayout_2;
    QVBoxLayout* mconVLayout2;
    QLabel* label;
    QVBoxLayout* mconVLayout1;
    QLabel* _singleConditionLbl;
    QComboBox* _dualConditionCbx;
    QWidget* illumWarningWidget;
    QHBoxLayout* horizontalLayout;
    QVBoxLayout* verticalLayout_3;
    QLabel* label_2;
    QVBoxLayout* verticalLayout;
    QLabel* illuminationReasonLbl;
    QWidget* gridWidget;
    QGridLayout* gridLayout;
    QLabel* labelA;
    QLabel* labelB;
    QLabel* valueA;
    QLabel* valueB;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

// Shows the measurement condition of the data on a page: a label when the
// data holds one condition, a combo box to choose one when it holds several,
// and a warning block with a reason and two label/value pairs.
class IlluminationConditionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IlluminationConditionWidget(QWidget* parent = nullptr);

    // Replaces the conditions and refills the combo box.
    void setIlluminationModes(const Quvx::IlluminationModeList& modes);
    // Shows "?" and hides the combo box and the warning.
    void showNoCondition();

    const Quvx::IlluminationModeList& illuminationModes() const { return m_conditions; }
    int selectedCondition() const { return m_selected; }
    QString warningMessage() const { return m_warning; }
    const Ui_IlluminationConditionWidget& form() const { return m_form; }

public slots:
    void on__dualConditionCbx_activated(int index);
    void setWarning(QString message, QString labelA, QString valueA, QString labelB, QString valueB);
    // Empties the message; the panel shows it at the next update.
    void clearWarning();
    // Selects the condition without a signal.
    void setMeasurementConditionSelection(eIlluminationMode iMode);
    void onUpdateWidget();

signals:
    void sgActiveIllumination(eIlluminationMode imode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitReasonHeight();

    Ui_IlluminationConditionWidget m_form;
    QString m_warning;
    QString m_labelA;
    QString m_valueA;
    QString m_labelB;
    QString m_valueB;
    Quvx::IlluminationModeList m_conditions;
    int m_selected = ILLUMINATION_NONE;
    const QMap<int, QString>& m_names;
};
