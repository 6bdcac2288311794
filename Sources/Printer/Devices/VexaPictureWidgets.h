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

namespace Ui {

// The chart reader's instructions: a sheet fed into the reader.
class OstrelInstructionWidget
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
    ReflectionContainerWidget* OstrelMeasureReflWidget;
    QLabel* secondDisplayInstructionsLabel;
};

}

// An instruction picture scaled into a form's reflection container.
class InstructionPicture : public QWidget
{
public:
    const QPixmap& shownPicture() const { return scaledPicture; }

protected:
    InstructionPicture(const QString& picturePath, QWidget* parent);
    // Once the form is set up: the picture goes into its container.
    void placeIn(ReflectionContainerWidget* container);
    // The picture to show; the one given at construction unless overridden.
    virtual QPixmap currentPicture() const { return picture; }
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap picture;
    QPixmap scaledPicture;
    QLabel* pictureLabel;
    ReflectionContainerWidget* container = nullptr;
};

// Reading a chart with the hand-held instrument, by hardware revision.
class VexaInstructions : public InstructionPicture
{
public:
    explicit VexaInstructions(QWidget* parent = nullptr);
    const Ui::VexaInstructionWidget& form() const { return ui; }

protected:
    QPixmap currentPicture() const override;

private:
    Ui::VexaInstructionWidget ui;
};

// A chart on the scanning table.
class GantrelInstructions : public InstructionPicture
{
public:
    explicit GantrelInstructions(QWidget* parent = nullptr);
    const Ui::GantrelInstructionWidget& form() const { return ui; }

private:
    Ui::GantrelInstructionWidget ui;
};

// A sheet fed into the chart reader.
class OstrelInstructions : public InstructionPicture
{
public:
    explicit OstrelInstructions(QWidget* parent = nullptr);
    const Ui::OstrelInstructionWidget& form() const { return ui; }

private:
    Ui::OstrelInstructionWidget ui;
};
