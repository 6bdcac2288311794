#pragma once

#include "EditionFacts.h"
#include "WorkflowTypes.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

struct DisplayInfo;

class BaseDisplayController;
class PreCalBrightnessModel;
class QWidget;

class WorkFlow;
class DeviceMatrixSelector;

// The edition object: names, pictures, texts and limits of one edition of the
// program. One instance per process, made on first use and never freed.
class Customization : public QObject, public EditionFacts
{
    Q_OBJECT
public:
    static Customization* getInstance();

    // Organisation (maker) and application (product) names: they name the
    // settings store, the product folder and every log file.
    QString organizationName() const override { return m_organizationName; }
    QString applicationName() const override { return m_applicationName; }

    // Prefix of the edition's translation files ("<prefix><language>.qm").
    virtual QString translationPrefix() const;
    // Root of the edition's pictures in the resource tree; callers append a file name.
    QString resourcePrefix() const override;
    // Folder of the edition's style pictures (overlays, guides); callers append a file name.
    QString styleResourcePrefix() const override;
    // Splash picture shown during start-up.
    virtual QString splashImage() const;
    // Appcast feed checked for updates when the user has set none; empty
    // (no check) unless an edition has one.
    virtual QString updateFeedUrl() const;
    // Whether the display black point may be taken from a printer profile.
    bool allowsBlackPointFromPrinterProfile() const override;
    // Whether measured patches are drawn over the screen; the 160 and
    // 250 cd/m2 luminance targets are left out when true.
    bool drawsPatchOverlay() const override;
    // A new workflow object of the type, owned by the caller; never null.
    WorkFlow* createWorkflow(eWorkflowType type) override;
    // Makers of the workflow classes of higher libraries, registered at
    // start-up; createWorkflow asks them first.
    using WorkflowMaker = WorkFlow* (*)(eWorkflowType type);
    static void registerWorkflowMaker(eWorkflowType type, WorkflowMaker maker);
    // Folder of the step-button pictures; callers append a file name.
    QString workflowButtonResourcePrefix() const override;
    // Folder of the colorimeter pictures; callers append a file name.
    virtual QString colorimeterResourcePrefix() const;
    // Whether this is the printer maker's edition.
    bool isPrinterMakerEdition() const override;
    // Whether the edition offers projector workflows.
    bool showsProjectorSection() const override;
    // Whether the edition uses its alternate look.
    bool useAlternateStyle() const override;
    // Whether the colorimeter is to load a calibration file; fills its path when so.
    virtual bool loadsCalibrationFile(QString& path) const;

    // The instrument kinds the edition offers.
    bool isLumo3Supported() const { return true; }
    bool isVexaSupported() const { return true; }
    bool isGantrelSupported() const { return true; }
    bool isOstrelSupported() const { return true; }
    bool isNuboSupported() const { return false; }
    // Whether the edition offers the companion tray program (profile
    // reminder, ambient monitoring).
    bool supportsTrayApplication() const override;
    // Whether the display ICC results offer the profile reminder and the
    // ambient monitoring choices.
    virtual bool showsDisplayIccOptions() const;
    // Whether the display stays awake while a measurement runs; a
    // measurement only starts when it does.
    virtual bool keepsScreenAwakeWhileMeasuring() const;
    // A new chooser of display correction sets, owned by the caller; null
    // when the edition has none.
    DeviceMatrixSelector* createDeviceMatrixSelector() const override;

    // Sections of the workflow menu and of the asset browser's selector.
    virtual bool showsDisplaySection() const;
    virtual bool showsMeasurementAssets() const;
    virtual bool showsPatchSetAssets() const;
    virtual bool showsProfileAssets() const;
    virtual bool showsTestChartAssets() const;
    // Whether the main window offers its "Load Calibration" entry.
    virtual bool showsLoadCalibrationButton() const;
    // Whether the display selector offers the technology choice for the type.
    virtual bool showsDisplayChoice(eWorkflowType type) const;
    // Whether the chromaticity diagrams offer the xy / u'v' switch.
    bool showsCoordinateButtons() const override;
    // Gates of the display target sections (luminance, white point, gamma,
    // contrast, ambient, flare) and of the contrast rows of the results.
    virtual bool isColorSpaceTargetType() const;
    virtual bool showsColorSpaceSelector() const;
    virtual bool showsColorSpacePrimaries() const;
    virtual bool showsColorSpaceEmulation() const;
    virtual bool showsColorSpaceTitle() const;
    virtual bool showsColorSpaceDetails() const;
    // Whether the display QA standards offer the reference chart.
    virtual bool showsReferenceChartChoice() const;
    virtual bool showsUniformityOptions() const;
    // Whether the display measurement page shows its error check option.
    virtual bool showsMeasurementOption() const;

    // The display maker's identifier under which monitors are scanned.
    virtual QString displayModelName() const;
    // The calibration library's name of the display in use: the display
    // options' manufacturer id followed by the display's name. Defined with
    // the display records (PalimorDisplayRecords), which link this library.
    QString calibratorDisplayIdentifier() const;
    // Whether the preset lists offer "Calibration 3".
    virtual bool hasThirdCalibrationPreset() const;
    // Maximum of the automatic display control page's progress bar.
    virtual int calibrationProgressSteps() const;
    // Upper limit of the luminance slider, in cd/m2.
    virtual int luminanceLimit() const;
    // Whether the calibration presets carry the monitor's calibration times.
    virtual bool usesCalibrationPresets() const;
    virtual bool supportsUniformityCorrection() const;
    virtual bool supportsUniformityCorrectionStep() const;
    // Minutes a uniformity measurement takes, as told to the user.
    virtual int uniformityMeasurementMinutes() const;
    virtual bool sendsUniformityColor() const;
    virtual bool usesUniformityColorSource() const;
    // The text shown for a display-connection result code.
    virtual QString connectionResultText(int code) const;
    // The translated copyright line of the edition.
    QString copyrightText() const override;
    // "first-last", or the one year when both are equal.
    static QString copyrightYears(int firstYear, int lastYear);

    // Whether the upper-cased display name (empty: the display in use)
    // holds one of the edition's monitor models.
    virtual bool isSupportedDisplayModel(const QString& name = QString()) const;
    // Whether the display in use is calibrated in the monitor itself.
    virtual bool isHardwareCalibrationDisplay() const;
    // The three tests that show the hardware options: the display in use is
    // one of the edition's models; calibration by an external program;
    // the display in use is supported.
    virtual bool isCurrentDisplayModelSupported() const;
    virtual bool supportsExternalCalibration() const;
    virtual bool isDisplaySupportedAt() const;
    // Whether the hardware options show whatever the display.
    virtual bool forcesHardwareOptions() const;
    virtual bool isDisplaySupported(const DisplayInfo& display) const;
    // Copies of the displays the workflows may use, freed by the caller;
    // false when there are none.
    bool findSupportedDisplays(QList<DisplayInfo*>& displays) const;
    // Whether the RGB primaries preset of that id is offered.
    virtual bool supportsModelFeature(int rgbPresetId) const;
    // The uniformity grid choices by grid index; true.
    virtual bool uniformityGridNames(QMap<int, QString>& names) const;

    // Choices the display pages keep in the edition object for the run.
    bool isHardwareCalibrationChosen() const { return m_hardwareCalibrationChosen; }
    void setHardwareCalibrationChosen(bool chosen) { m_hardwareCalibrationChosen = chosen; }
    bool isUniformityGridChosen() const { return m_uniformityGridChosen; }
    void setUniformityGridChosen(bool chosen) { m_uniformityGridChosen = chosen; }
    void setPresetChanged(bool chosen) { m_uniformityGridChosen = chosen; }

    // The display controller of the display in the shared display options
    // record (the parent is not used), made on first use and kept by the
    // maker that the display control library registers; null without one.
    // Built-in panels get their own controller only when the caller hands in
    // the brightness pre-calibration model.
    virtual BaseDisplayController* displayController(QWidget* parent = nullptr,
                                                     PreCalBrightnessModel* brightnessModel = nullptr);
    using DisplayControllerMaker = std::function<BaseDisplayController*(PreCalBrightnessModel* brightnessModel)>;
    static void setDisplayControllerMaker(DisplayControllerMaker maker);
    // For one of the edition's monitors: connects to the current display and
    // disconnects again; code is the connect's result code (0 connected).
    // Other displays: true.
    virtual bool useHardwareCalibration(int& code);
    // The monitor's time of the last calibration of the preset (1 to 3) into
    // time; a null time when it reports none or cannot be reached.
    virtual void calibrationTime(QDateTime& time, int preset);
    // The connect and disconnect of the current display's controller, the
    // read of a preset's calibration time and what the kept controllers do
    // when the default instrument changes, registered by the display control
    // library at start-up.
    using ConnectionCheck = std::function<bool(int& code)>;
    static void setConnectionCheck(ConnectionCheck check);
    using CalibrationTimeReader = std::function<QDateTime(int preset)>;
    static void setCalibrationTimeReader(CalibrationTimeReader reader);
    using DefaultDeviceFollower = std::function<void()>;
    static void setDefaultDeviceFollower(DefaultDeviceFollower follower);

public slots:
    // The default display instrument changed: the kept controllers take its name.
    void onDefaultDisplayDeviceChanged();

signals:
    // Asks the main window to show or hide the advanced editor's entry.
    void sgShowAdvancedEditorWorkflow(bool& show);

protected:
    Customization(const QString& organizationName, const QString& applicationName);
    virtual int firstCopyrightYear() const;

private:
    QString m_organizationName;
    QString m_applicationName;
    bool m_hardwareCalibrationChosen = false;
    bool m_uniformityGridChosen = false;
};
