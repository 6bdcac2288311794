#pragma once

#include "DeviceBaseCalibration.h"

class QLabel;
class QVBoxLayout;
class ReflectionContainerWidget;

namespace Ui {

// The hand-held instrument's calibration picture with its instruction.
class VexaCalibrationWidget
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout_2;
    QWidget* mainWidget;
    QVBoxLayout* verticalLayout;
    QVBoxLayout* verticalLayout_6;
    QWidget* widget;
    QVBoxLayout* verticalLayout_3;
    ReflectionContainerWidget* VexaCalReflWidget;
    QLabel* secondDisplayInstructionsLabel;
};

// How to read a chart with the hand-held instrument: a picture and the steps.
class VexaInstructionWidget
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout_2;
    QWidget* mainWidget;
    QVBoxLayout* verticalLayout;
    QVBoxLayout* verticalLayout_6;
    QWidget* widget_5;
    QVBoxLayout* verticalLayout_23;
    ReflectionContainerWidget* VexaMeasureReflWidget;
    QLabel* secondDisplayInstructionsLabel;
};

// The scanning table's instructions: a chart placed on the table.
class GantrelInstructionWidget
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout_2;
    QWidget* mainWidget;
    QVBoxLayout* verticalLayout;
    QVBoxLayout* verticalLayout_6;
    QWidget* widget;
    QVBoxLayout* verticalLayout_3;
    ReflectionContainerWidget* GantrelMeasureReflWidget;
    QLabel* secondDisplayInstructionsLabel;
};

}

// The hand-held instrument on its white reference, by hardware revision.
class VexaCalibration : public DeviceBaseCalibration
{
public:
    explicit VexaCalibration(QWidget* parent = nullptr);
    void updatePicture() override;
    const Ui::VexaCalibrationWidget& form() const { return ui; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::VexaCalibrationWidget ui;
};

// Reading a chart with the hand-held instrument, by hardware revision.
class VexaInstructions : public QWidget
{
public:
    explicit VexaInstructions(QWidget* parent = nullptr);
    const Ui::VexaInstructionWidget& form() const { return ui; }
    const QPixmap& shownPicture() const { return scaledPicture; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::VexaInstructionWidget ui;
    QPixmap picture;
    QPixmap scaledPicture;
    QLabel* pictureLabel;
};

// A chart on the scanning table, scaled into the reflection container.
class GantrelInstructions : public QWidget
{
public:
    explicit GantrelInstructions(QWidget* parent = nullptr);
    const Ui::GantrelInstructionWidget& form() const { return ui; }
    const QPixmap& shownPicture() const { return scaledPicture; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::GantrelInstructionWidget ui;
    QPixmap picture;
    QPixmap scaledPicture;
    QLabel* pictureLabel;
};
