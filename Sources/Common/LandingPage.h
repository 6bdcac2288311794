#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The first page of the main window: the program's name and version, the
// buttons that start the display and basic printer workflows or open the
// workflow selector, the default display instrument and the application
// settings.
class LandingPage : public QWidget
{
    Q_OBJECT
public:
    explicit LandingPage(QWidget* parent = nullptr);
    ~LandingPage() override;

    // "Version major.minor.build (revision)", from the program's version.
    static QString versionText();

    QPushButton* displayButton() const { return m_displayButton; }
    QPushButton* printerButton() const { return m_printerButton; }
    QPushButton* selectorButton() const { return m_selectorButton; }
    QPushButton* settingsButton() const { return m_settingsButton; }
    QPushButton* appSettingsButton() const { return m_appSettingsButton; }
    QWidget* appSettingsNode() const { return m_appSettingsNode; }
    QCheckBox* checkUpdatesBox() const { return m_checkUpdates; }
    QComboBox* deviceBox() const { return m_deviceBox; }
    QLabel* versionLabel() const { return m_versionLabel; }

signals:
    void sgDisplayButtonClicked();
    void sgPrinterButtonClicked();
    void sgSelectorButtonClicked();

public slots:
    // An instrument of that model connected: it becomes the default display
    // instrument while none is stored.
    void onDisplayDeviceConnected(const QString& model);
    void onSettingsButtonClicked();

private:
    QWidget* buildAppSettings();
    void selectStoredDevice();

    class InstrumentWatch;
    std::unique_ptr<InstrumentWatch> m_instrumentWatch;

    QLabel* m_versionLabel = nullptr;
    QPushButton* m_displayButton = nullptr;
    QPushButton* m_printerButton = nullptr;
    QPushButton* m_selectorButton = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QPushButton* m_appSettingsButton = nullptr;
    QWidget* m_appSettingsNode = nullptr;
    QCheckBox* m_checkUpdates = nullptr;
    QComboBox* m_deviceBox = nullptr;
};
