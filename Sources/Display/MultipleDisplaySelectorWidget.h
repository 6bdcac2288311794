#pragma once

#include "DisplayInfo.h"
#include "Lumo3DeviceControllerListener.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Ui {

// The widget tree of the display selector: a heading button and up to four
// display slots, each a monitor button, the name, the serial number and the
// technology list.
class MultipleDisplaySelectorForm
{
public:
    QGridLayout* gridLayout;
    QHBoxLayout* horizontalLayout_20;
    QPushButton* selectDisplayButton;
    QWidget* displaysWidget;
    QHBoxLayout* horizontalLayout;
    QWidget* slotWidgets[4];
    QPushButton* displayButtons[4];
    QLabel* displayNameLabels[4];
    QLabel* displaySerialNumberLabels[4];
    QComboBox* calMatrices[4];
    QFrame* line_7;

    void setupUi(QWidget* host);
    void retranslateUi(QWidget* host);
};

}

// Picks the display to work on and, with the colorimeter, the display
// technology (correction set) of each display. Shows up to four of the
// displays the edition accepts; all instances share the application's
// display list.
class MultipleDisplaySelectorWidget : public QWidget, public QuorvaneDevice::Lumo3DeviceControllerListener
{
    Q_OBJECT
public:
    explicit MultipleDisplaySelectorWidget(QWidget* parent = nullptr);
    ~MultipleDisplaySelectorWidget() override;

    int displayCount() const { return m_displayCount; }
    int currentDisplayIndex() const { return m_currentDisplayIndex; }
    QString selectedDisplayName() const { return m_selectedDisplayName; }
    Ui::MultipleDisplaySelectorForm& form() { return m_ui; }
    // Later displays of a name that came before get "(2)", "(3)" ... appended.
    static void makeNamesUnique(DisplayInfoList& displays);

    // Colorimeter listener.
    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void calibrationsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<std::string>& keys) override;
    void deviceDisconnected() override;
    void measurementsReceived(QuorvaneDevice::DeviceController*,
                              const std::vector<QuorvaneDevice::Measurement>&) override {}
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void modeChanged(QuorvaneDevice::DeviceController*, const std::string&) override {}
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void deviceError(QuorvaneDevice::DeviceController*, int) override {}
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}

signals:
    void displaySelected(DisplayInfo di);
    void noDisplaysFound();

public slots:
    void onDeviceClicked(QAbstractButton* display);
    void onDisplaySelected(QString displayName);
    void on_selectDisplayButton_clicked(bool checked);
    void on_calMatrix_1_activated(int index);
    void on_calMatrix_2_activated(int index);
    void on_calMatrix_3_activated(int index);
    void on_calMatrix_4_activated(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fillDisplayList();
    void setupDisplaySlots();
    void refreshTechnologyBoxes();
    void listenToColorimeter();
    void technologyChosen(int slot, int index);
    void moveMainWindowTo(const QString& displayName);
    // The technology box of a display-list position; null beyond the fourth.
    QComboBox* technologyBox(int position) const;

    Ui::MultipleDisplaySelectorForm m_ui;
    QButtonGroup* m_buttonGroup = nullptr;
    int m_displayCount = 0;
    int m_currentDisplayIndex = 0;
    QString m_selectedDisplayName;
    bool m_listening = false;
};
