#include "Customization.h"

#include "DeviceMatrixSelector.h"
#include "DisplaySelector.h"
#include "DisplayWorkflow.h"
#include "MarendoCustomization.h"
#include "LinkProfileWorkflow.h"
#include "MeasurePrintChartWorkflow.h"
#include "MeasureReferenceChartWorkflow.h"

#include <QDate>
#include <QLocale>

Customization* Customization::getInstance()
{
    // This build is always the Marendo edition; the services read it from
    // its making on.
    static Customization* instance = [] {
        Customization* edition = new MarendoCustomization();
        EditionFacts::install(edition);
        return edition;
    }();
    return instance;
}

Customization::Customization(const QString& organizationName, const QString& applicationName)
    : m_organizationName(organizationName)
    , m_applicationName(applicationName)
{
}

QString Customization::translationPrefix() const
{
    return m_applicationName.toLower() + QLatin1Char('_');
}

QString Customization::resourcePrefix() const
{
    return QStringLiteral(":/");
}

QString Customization::styleResourcePrefix() const
{
    return resourcePrefix() + QStringLiteral("Style/");
}

QString Customization::splashImage() const
{
    return resourcePrefix() + QStringLiteral("splash.png");
}

QString Customization::updateFeedUrl() const
{
    return QString();
}

bool Customization::allowsBlackPointFromPrinterProfile() const
{
    return true;
}

bool Customization::drawsPatchOverlay() const
{
    return false;
}

namespace {

QMap<int, Customization::WorkflowMaker>& workflowMakers()
{
    static QMap<int, Customization::WorkflowMaker> makers;
    return makers;
}

}

void Customization::registerWorkflowMaker(eWorkflowType type, WorkflowMaker maker)
{
    if (maker)
        workflowMakers().insert(static_cast<int>(type), maker);
    else
        workflowMakers().remove(static_cast<int>(type));
}

WorkFlow* Customization::createWorkflow(eWorkflowType type)
{
    if (const WorkflowMaker maker = workflowMakers().value(static_cast<int>(type), nullptr))
        return maker(type);
    switch (type) {
    case eWorkflowType::DisplayProfile:
    case eWorkflowType::ProjectorProfile:
    case eWorkflowType::DisplayProfileEasy:
    case eWorkflowType::ProjectorProfileEasy:
    case eWorkflowType::DisplayQA:
    case eWorkflowType::DisplayUniformity:
    case eWorkflowType::ProjectorQA:
        return new DisplayWorkflow(type);
    case eWorkflowType::MeasureChart:
        return new MeasurePrintChartWorkflow(type);
    case eWorkflowType::MeasureReferenceChart:
        return new MeasureReferenceChartWorkflow(type);
    case eWorkflowType::DeviceLinkProfile:
        return new LinkProfileWorkflow(type);
    default:
        return new WorkFlow(type);
    }
}

QString Customization::workflowButtonResourcePrefix() const
{
    return resourcePrefix();
}

QString Customization::colorimeterResourcePrefix() const
{
    return QStringLiteral(":/deviceimages/Lumo3/");
}

bool Customization::isPrinterMakerEdition() const
{
    return false;
}

bool Customization::showsProjectorSection() const
{
    return true;
}

bool Customization::useAlternateStyle() const
{
    return false;
}

bool Customization::loadsCalibrationFile(QString&) const
{
    return false;
}

bool Customization::supportsTrayApplication() const
{
    return true;
}

bool Customization::showsDisplayIccOptions() const
{
    return true;
}

bool Customization::keepsScreenAwakeWhileMeasuring() const
{
    return true;
}

DeviceMatrixSelector* Customization::createDeviceMatrixSelector() const
{
    return new DeviceMatrixSelector();
}

bool Customization::showsDisplaySection() const
{
    return true;
}

bool Customization::showsMeasurementAssets() const
{
    return true;
}

bool Customization::showsPatchSetAssets() const
{
    return true;
}

bool Customization::showsProfileAssets() const
{
    return true;
}

bool Customization::showsTestChartAssets() const
{
    return true;
}

bool Customization::showsLoadCalibrationButton() const
{
    return false;
}

bool Customization::showsDisplayChoice(eWorkflowType type) const
{
    return type != eWorkflowType::ProjectorProfile && type != eWorkflowType::ProjectorProfileEasy
        && type != eWorkflowType::ProjectorQA;
}

bool Customization::showsCoordinateButtons() const
{
    return true;
}

bool Customization::isColorSpaceTargetType() const
{
    return true;
}

bool Customization::showsColorSpaceSelector() const
{
    return true;
}

bool Customization::showsColorSpacePrimaries() const
{
    return true;
}

bool Customization::showsColorSpaceEmulation() const
{
    return true;
}

bool Customization::showsColorSpaceTitle() const
{
    return true;
}

bool Customization::showsColorSpaceDetails() const
{
    return true;
}

bool Customization::showsReferenceChartChoice() const
{
    return false;
}

bool Customization::showsUniformityOptions() const
{
    return true;
}

bool Customization::showsMeasurementOption() const
{
    return false;
}

QString Customization::displayModelName() const
{
    return QString();
}

bool Customization::hasThirdCalibrationPreset() const
{
    return false;
}

int Customization::calibrationProgressSteps() const
{
    return 0;
}

int Customization::luminanceLimit() const
{
    return 4000;
}

bool Customization::usesCalibrationPresets() const
{
    return true;
}

bool Customization::supportsUniformityCorrection() const
{
    return false;
}

bool Customization::supportsUniformityCorrectionStep() const
{
    return false;
}

// A 5x5 grid of patches, each measured after the user moves the instrument.
int Customization::uniformityMeasurementMinutes() const
{
    return 5;
}

bool Customization::sendsUniformityColor() const
{
    return false;
}

bool Customization::usesUniformityColorSource() const
{
    return false;
}

QString Customization::connectionResultText(int code) const
{
    switch (code) {
    case 0:
        return tr("The display is connected.");
    case 1:
        return tr("No matching displays found.") + QLatin1Char(' ')
            + tr("Check that the display's USB cable is connected to this computer.");
    case 2:
        return tr("More than one matching display was found. Connect only the display to calibrate.");
    case 3:
        return tr("The display could not be selected.");
    default:
        return tr("Connection error.");
    }
}

int Customization::firstCopyrightYear() const
{
    return 2026;
}

QString Customization::copyrightYears(int firstYear, int lastYear)
{
    if (lastYear <= firstYear)
        return QString::number(firstYear);
    return QStringLiteral("%1-%2").arg(firstYear).arg(lastYear);
}

QString Customization::copyrightText() const
{
    const int buildYear = QLocale::c().toDate(QStringLiteral(__DATE__).simplified(), QStringLiteral("MMM d yyyy")).year();
    return tr("Copyright %1 %2. All rights reserved.").arg(copyrightYears(firstCopyrightYear(), buildYear), m_organizationName);
}

bool Customization::isSupportedDisplayModel(const QString&) const
{
    return false;
}

bool Customization::isHardwareCalibrationDisplay() const
{
    return false;
}

bool Customization::isDisplaySupported(const DisplayInfo&) const
{
    return true;
}

bool Customization::isCurrentDisplayModelSupported() const
{
    return isSupportedDisplayModel();
}

bool Customization::supportsExternalCalibration() const
{
    return false;
}

bool Customization::isDisplaySupportedAt() const
{
    const DisplayInfo* display = DisplaySelector::getInstance()->currentDisplay();
    return display && isDisplaySupported(*display);
}

bool Customization::forcesHardwareOptions() const
{
    return false;
}

bool Customization::findSupportedDisplays(QList<DisplayInfo*>& displays) const
{
    for (const DisplayInfo& display : DisplaySelector::getInstance()->displays()) {
        if (isDisplaySupported(display))
            displays << new DisplayInfo(display);
    }
    return !displays.isEmpty();
}

bool Customization::supportsModelFeature(int) const
{
    return false;
}

bool Customization::uniformityGridNames(QMap<int, QString>& names) const
{
    names.insert(0, tr("3x3 Grid"));
    return true;
}

namespace CustomizationDisplayControllers {

Customization::DisplayControllerMaker& maker()
{
    static Customization::DisplayControllerMaker registered;
    return registered;
}

Customization::ConnectionCheck& connectionCheck()
{
    static Customization::ConnectionCheck registered;
    return registered;
}

Customization::CalibrationTimeReader& timeReader()
{
    static Customization::CalibrationTimeReader registered;
    return registered;
}

Customization::DefaultDeviceFollower& deviceFollower()
{
    static Customization::DefaultDeviceFollower registered;
    return registered;
}

}

BaseDisplayController* Customization::displayController(QWidget*, PreCalBrightnessModel* brightnessModel)
{
    const DisplayControllerMaker& make = CustomizationDisplayControllers::maker();
    return make ? make(brightnessModel) : nullptr;
}

void Customization::setDisplayControllerMaker(DisplayControllerMaker maker)
{
    CustomizationDisplayControllers::maker() = std::move(maker);
}

void Customization::setCalibrationTimeReader(CalibrationTimeReader reader)
{
    CustomizationDisplayControllers::timeReader() = std::move(reader);
}

void Customization::setDefaultDeviceFollower(DefaultDeviceFollower follower)
{
    CustomizationDisplayControllers::deviceFollower() = std::move(follower);
}

void Customization::setConnectionCheck(ConnectionCheck check)
{
    CustomizationDisplayControllers::connectionCheck() = std::move(check);
}

bool Customization::useHardwareCalibration(int& code)
{
    code = 0;
    if (!isSupportedDisplayModel())
        return true;
    const ConnectionCheck& check = CustomizationDisplayControllers::connectionCheck();
    if (!check) {
        code = 1;
        return false;
    }
    return check(code);
}

void Customization::calibrationTime(QDateTime& time, int preset)
{
    const CalibrationTimeReader& read = CustomizationDisplayControllers::timeReader();
    time = read ? read(preset) : QDateTime();
}

void Customization::onDefaultDisplayDeviceChanged()
{
    if (const DefaultDeviceFollower& follow = CustomizationDisplayControllers::deviceFollower())
        follow();
}
