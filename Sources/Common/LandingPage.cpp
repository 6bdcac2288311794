/*
 * Builds the start page with its version line, three workflow buttons and collapsible application
 * settings, and keeps the device box in step with the stored display instrument. Instrument events
 * reach a private listener, which passes a connected device to the page; the page hands it to the
 * settings only if there is no default yet. The device box follows the settings' change signal and
 * is not set directly. Initial values are put into the controls before their signals are
 * connected, so filling them writes nothing back to the settings.
 */
#include "LandingPage.h"

#include "AppPreferencesDialog.h"
#include "ApplicationVersion.h"
#include "Customization.h"
#include "DeviceSettings.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include "DeviceConstants.h"
#include "DeviceController.h"
#include "IDeviceControllerListener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

// Hears the display instruments and hands the first one that connects to
// the page, in the colorimeter's then the hand-held's order.
class LandingPage::InstrumentWatch : public QuorvaneDevice::IDeviceControllerListener
{
public:
    explicit InstrumentWatch(LandingPage* page)
        : m_page(page)
    {
        // An instrument without a controller is left out, so the list holds no null pointers and
        // may be empty.
        for (const std::string& model : {lumo3ModelIdentifier, vexaModelIdentifier})
            if (QuorvaneDevice::DeviceController* controller = QuorvaneDevice::DeviceController::controllerForDevice(model))
                m_controllers.push_back(controller);
        for (QuorvaneDevice::DeviceController* controller : m_controllers)
            controller->addListener(this);
    }
    // The controllers are not owned here and know this listener by its address; without the
    // removal they could go on calling a destroyed object.
    ~InstrumentWatch()
    {
        for (QuorvaneDevice::DeviceController* controller : m_controllers)
            controller->removeListener(this);
    }

    // Looks at the connection and not at the step, so the same instrument can be reported many
    // times; onDisplayDeviceConnected ignores the reports once a default exists.
    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep) override
    {
        if (controller->isConnected())
            m_page->onDisplayDeviceConnected(QString::fromStdString(controller->deviceIdentifier()));
    }
    // Only the connection matters to the page, so the other notifications are left empty.
    void measurementsReceived(QuorvaneDevice::DeviceController*, const std::vector<QuorvaneDevice::Measurement>&) override {}
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void modeChanged(QuorvaneDevice::DeviceController*, const std::string&) override {}
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void deviceError(QuorvaneDevice::DeviceController*, int) override {}
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}

private:
    LandingPage* m_page;
    std::vector<QuorvaneDevice::DeviceController*> m_controllers;
};

namespace LandingPageDetail {

// The device box: with no instrument chosen it shows its placeholder text.
class DeviceBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    // Draws the box by hand so that the text can be changed between filling the option and drawing
    // it. Index -1 means no selection and leaves the text empty, so the placeholder goes in there;
    // the frame is drawn first, then the label over it.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        if (currentIndex() < 0)
            option.currentText = placeholderText();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

}

LandingPage::LandingPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LandingPage"));
    setStyleSheet(QStringLiteral("setuppage"));
    // A plain widget subclass paints the sheet's background only when asked to.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);

    auto* title = new QLabel(Customization::getInstance()->applicationName(), this);
    title->setObjectName(QStringLiteral("_titleLabel"));
    title->setStyleSheet(QStringLiteral("headline"));
    m_versionLabel = new QLabel(versionText(), this);
    m_versionLabel->setObjectName(QStringLiteral("_versionLabel"));
    layout->addWidget(title);
    layout->addWidget(m_versionLabel);

    m_displayButton = new QPushButton(tr("Display Profiling"), this);
    m_displayButton->setObjectName(QStringLiteral("_displayButton"));
    m_printerButton = new QPushButton(tr("Printer Profiling"), this);
    m_printerButton->setObjectName(QStringLiteral("_printerButton"));
    m_selectorButton = new QPushButton(tr("All Workflows"), this);
    m_selectorButton->setObjectName(QStringLiteral("_selectorButton"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_displayButton, m_printerButton, m_selectorButton}) {
        button->setStyleSheet(QStringLiteral("btn_workflow"));
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_displayButton, &QPushButton::clicked, this, &LandingPage::sgDisplayButtonClicked);
    connect(m_printerButton, &QPushButton::clicked, this, &LandingPage::sgPrinterButtonClicked);
    connect(m_selectorButton, &QPushButton::clicked, this, &LandingPage::sgSelectorButtonClicked);

    layout->addWidget(buildAppSettings());
    layout->addStretch(1);
    // Made last, since a notification can lead to selectStoredDevice, which needs m_deviceBox.
    m_instrumentWatch = std::make_unique<InstrumentWatch>(this);
}

// Defaulted here, where InstrumentWatch is complete, as unique_ptr needs the full type to delete
// it.
LandingPage::~LandingPage() = default;

QString LandingPage::versionText()
{
    // Runs before the numbers are read. With 3, 2, 15 and 480 the text becomes Version 3.2.15
    // (480).
    WorkspaceUtilities::loadBundleVersion();
    return tr("Version %1.%2.%3 (%4)")
        .arg(ApplicationVersion::majorVersion())
        .arg(ApplicationVersion::minorVersion())
        .arg(ApplicationVersion::buildNumber())
        .arg(ApplicationVersion::revision());
}

// The collapsible application settings: the default display instrument,
// the update check at start-up and the "Settings" dialog.
QWidget* LandingPage::buildAppSettings()
{
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    m_appSettingsButton = new QPushButton(tr("Application Settings"), section);
    m_appSettingsButton->setObjectName(QStringLiteral("_appSettingsButton"));
    m_appSettingsButton->setStyleSheet(QStringLiteral("expandablebutton"));
    m_appSettingsButton->setCheckable(true);
    m_appSettingsNode = new QWidget(section);
    m_appSettingsNode->setObjectName(QStringLiteral("AppSettingsNode"));
    auto* node = new QVBoxLayout(m_appSettingsNode);
    layout->addWidget(m_appSettingsButton);
    layout->addWidget(m_appSettingsNode);

    m_deviceBox = new LandingPageDetail::DeviceBox(m_appSettingsNode);
    m_deviceBox->setObjectName(QStringLiteral("_deviceBox"));
    m_deviceBox->addItems({DeviceSettings::lumoName, DeviceSettings::vexaCombinedName});
    m_deviceBox->setPlaceholderText(tr("No display instrument"));
    selectStoredDevice();
    // activated fires only on a choice by the user, so a setCurrentIndex from selectStoredDevice
    // does not write the name back to the settings.
    connect(m_deviceBox, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { DeviceSettings::instance()->setDefaultDisplayDevice(m_deviceBox->itemText(index)); });
    // Brings a default that was set outside this box into the box.
    connect(DeviceSettings::instance(), &DeviceSettings::sgDefaultDisplayDeviceChanged, this, &LandingPage::selectStoredDevice);

    m_checkUpdates = new QCheckBox(tr("Check for updates at start-up"), m_appSettingsNode);
    m_checkUpdates->setObjectName(QStringLiteral("_checkUpdatesBox"));
    m_checkUpdates->setChecked(WorkflowSettings::instance()->checkUpdatesAtStartup());
    connect(m_checkUpdates, &QCheckBox::toggled, [](bool check) { WorkflowSettings::instance()->setCheckUpdatesAtStartup(check); });

    m_settingsButton = new QPushButton(tr("Settings"), m_appSettingsNode);
    m_settingsButton->setObjectName(QStringLiteral("_settingsButton"));
    m_settingsButton->setStyleSheet(QStringLiteral("mac_btn_single"));
    connect(m_settingsButton, &QPushButton::clicked, this, &LandingPage::onSettingsButtonClicked);
    node->addWidget(new QLabel(tr("Display measuring device"), m_appSettingsNode));
    node->addWidget(m_deviceBox);
    node->addWidget(m_checkUpdates);
    node->addWidget(m_settingsButton);

    const bool expanded = WorkflowSettings::instance()->appSettingsNodeExpanded();
    m_appSettingsButton->setChecked(expanded);
    // Called separately for the first state, because toggled is not connected yet.
    m_appSettingsNode->setVisible(expanded);
    connect(m_appSettingsButton, &QPushButton::toggled, this, [this](bool open) {
        m_appSettingsNode->setVisible(open);
        WorkflowSettings::instance()->setAppSettingsNodeExpanded(open);
    });
    return section;
}

// Until the user chooses a display instrument or one connects, the box names
// none: the colorimeter the settings fall back to is no instrument the user
// has, and a chart instrument measures no display.
void LandingPage::selectStoredDevice()
{
    // Both sources must agree: the device settings report a default and the workflow settings hold
    // a name for it.
    const bool chosen = DeviceSettings::instance()->hasDefaultDisplayDevice()
                        && !WorkflowSettings::instance()->defaultDisplayDeviceName(QString()).isEmpty();
    // findText matches the whole item text, so vexaCombinedName gives 1 and a name the box does
    // not list gives -1.
    const int index = chosen ? m_deviceBox->findText(DeviceSettings::instance()->defaultDisplayDeviceName()) : -1;
    // -1 has two meanings here. With nothing chosen it clears the box to the placeholder; with a
    // chosen device that is not in the list, the current row stays.
    if (index >= 0 || !chosen)
        m_deviceBox->setCurrentIndex(index);
}

void LandingPage::onDisplayDeviceConnected(const QString& model)
{
    // An existing default is not replaced: if the colorimeter is already stored and the hand-held
    // connects next, this call does nothing.
    if (!DeviceSettings::instance()->hasDefaultDisplayDevice())
        DeviceSettings::instance()->onDisplayDeviceConnected(model);
}

void LandingPage::onSettingsButtonClicked()
{
    // exec returns when the dialog is closed, so the dialog can live on the stack.
    AppPreferencesDialog dialog(this);
    dialog.setModal(true);
    dialog.exec();
}
