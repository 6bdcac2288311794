#pragma once

#include <QWidget>

class MeasurementDetailControl;
class QGraphicsScene;
class QGraphicsView;
class QGridLayout;
class QHBoxLayout;
class QuvGlossyButton;

// The widgets of the detail page: the detail tree with the column-group
// buttons below it, and a graphics view beside it.
class Ui_MeasurementDetailView
{
public:
    QGridLayout* gridLayout_4;
    QWidget* widget_3;
    QGridLayout* gridLayout_3;
    QWidget* widget;
    QGridLayout* gridLayout;
    MeasurementDetailControl* _measurementDetailControl;
    QHBoxLayout* horizontalLayout_3;
    QuvGlossyButton* _btn_Done;
    QHBoxLayout* horizontalLayout;
    QuvGlossyButton* _btn_devColor;
    QuvGlossyButton* _btn_XYZ;
    QuvGlossyButton* _btn_YXY;
    QuvGlossyButton* _btn_LAB;
    QuvGlossyButton* _btn_Spectral;
    QWidget* widget_2;
    QGridLayout* gridLayout_2;
    QHBoxLayout* horizontalLayout_2;
    QGraphicsView* _displayView;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};

// The detail page: the measurement detail table with buttons that show and
// hide its column groups, and the patch grid scene beside it. Starts hidden.
class MeasurementDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit MeasurementDetailView(QWidget* parent = nullptr);

    void setScene(QGraphicsScene* scene, double width, double height);
    // 2 RGB, 1 CMYK (+N): the device columns shown; 0: hidden.
    void setDeviceColorKind(int kind);
    void setColumnButtonsVisible(bool visible);
    MeasurementDetailControl* detailControl() const { return ui._measurementDetailControl; }

    double sceneWidth = 0.0;
    double sceneHeight = 0.0;

signals:
    void sgCloseMeasurementDetailView();

private slots:
    void on__btn_Done_clicked(bool checked);
    void on__btn_devColor_clicked(bool checked);
    void on__btn_XYZ_clicked(bool checked);
    void on__btn_YXY_clicked(bool checked);
    void on__btn_LAB_clicked(bool checked);
    void on__btn_Spectral_clicked(bool checked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitScene();

    Ui_MeasurementDetailView ui;
};
