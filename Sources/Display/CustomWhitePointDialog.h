#pragma once

#include <QDialog>
#include <QList>

class QButtonGroup;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace Ui {

// The widget tree of the custom white-point dialog, in the shape of a
// generated form.
class CustomWhitePointDialogForm
{
public:
    QWidget* widget;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout_3;
    QLabel* _shoeSoleLabel;
    QHBoxLayout* horizontalLayout;
    QRadioButton* rbColorTemp;
    QLineEdit* lEditColorTemp;
    QLabel* label;
    QHBoxLayout* horizontalLayout_2;
    QRadioButton* rbXy;
    QLineEdit* lEditX;
    QLabel* label_2;
    QLineEdit* lEditY;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

}

// Asks for a custom white point as a daylight colour temperature or as CIE
// x, y, with the point marked on a picture of the chromaticity diagram.
class CustomWhitePointDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CustomWhitePointDialog(QWidget* parent = nullptr);
    ~CustomWhitePointDialog() override;

    // Ok: the temperature or the chromaticity entered; the dialog closes
    // with result code 0 either way.
    void accept() override;

    Ui::CustomWhitePointDialogForm& form() { return m_ui; }
    // 1.0, x, y after an edit of x or y; empty before.
    const QList<double>& enteredValues() const { return m_values; }
    // The pixel centre of a chromaticity's marker on the picture.
    static QPoint markerCentre(double x, double y);

signals:
    void sgSetCustomWhitePoint(int whitePointTemp);
    void sgSetCustomWhitePoint(double whitePointX, double whitePointY);

private slots:
    void on_lEditX_editingFinished();
    void on_lEditY_editingFinished();
    void on_lEditColorTemp_editingFinished();

private:
    void drawMarker();

    Ui::CustomWhitePointDialogForm m_ui;
    QButtonGroup* m_buttons;
    QList<double> m_values;
};
