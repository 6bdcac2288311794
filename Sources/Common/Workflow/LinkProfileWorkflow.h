#pragma once

#include "LinkProfileModel.h"
#include "LinkProfileInfo.h"
#include "LinkProfileSettingsModel.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"

#include <Quartzel.h>

#include <QList>
#include <QPointer>

class GamutDescription;
class LinkProfileView;
class Logger;

// The device-link workflow (type 20): two printer profiles, a source (index
// 0) and a destination (index 1), and the link settings record the pages
// change through it.
class LinkProfileWorkflow : public WorkFlow
{
    Q_OBJECT
public:
    explicit LinkProfileWorkflow(eWorkflowType type = eWorkflowType::DeviceLinkProfile);
    ~LinkProfileWorkflow() override;

    void setCurrentStep(eWorkflowStep step) override;
    // Writes the workflow document; the attribute map is not used.
    bool saveWorkflow(const QString& path, AttributeMap& attributes) override;
    // Reads the document and loads both profiles; the profile part of the
    // settings goes into attributes. Missing profile files are reported a
    // second later.
    bool loadWorkflow(const QString& path, AttributeMap& attributes) override;
    // The main window's workflow bar shows the workflow's progress, file
    // names and step marks and its device-link pages follow the workflow;
    // then labels, last settings and cleared step marks.
    void activate() override;
    // Keeps the settings for the next device-link workflow and lets go of the
    // bar and the pages; the result page gets its earlier model back.
    void deactivate() override;
    void setMeasurementCondition(int dataSet, eIlluminationMode condition) override;
    virtual eWorkflowStep currentStep() const;

    // The file of the last used settings in the temporary folder.
    static QString lastSettingsPath();
    void saveLastSettings();

    LinkProfileSettingsModel& settingsModel() { return m_settingsModel; }
    LinkProfileModel& profileModel() { return m_profileModel; }

    // Reads a printer profile with its embedded chart into a side; other
    // kinds of profile are refused without a message. A destination chosen
    // this way starts the link's total ink coverage at its own ink limit
    // when its parameters carry one.
    bool loadProfile(int index, const QString& path);

    // Builds the link into the profile model's temporary file; runs on the
    // profile thread. A cancelled build gives false and status 53.
    bool createProfile(int& status);
    void cancelProfileCreation();

    // Per profile: 0 source, 1 destination; other indices are ignored.
    const QString& profilePath(int index) const;
    void setProfilePath(int index, const QString& path);
    TestChartInfo* profileChartInfo(int index);
    void setProfileChartInfo(int index, const TestChartInfo& chart);
    // False (and code untouched) for other indices; otherwise whether a
    // colour space is stored (code other than 29).
    bool profileColorSpace(int index, int& code) const;
    void setProfileColorSpace(int index, int code);
    bool isSourceRgb() const { return m_settings.sourceColorSpace == RgbSpace; }
    bool isDestinationRgb() const { return m_settings.destinationColorSpace == RgbSpace; }
    bool hasNoSourceColorSpace() const { return m_settings.sourceColorSpace == NoSpace; }
    bool hasNoDestinationColorSpace() const { return m_settings.destinationColorSpace == NoSpace; }
    int measurementCalibration(int index) const;
    void setMeasurementCalibration(int index, int standard);
    // Whether the side's profile was loaded with its measurement data; false for other indices.
    bool measurementDataLoaded(int index) const;
    void setMeasurementDataLoaded(int index, bool loaded);
    bool profileParametersPresent(int index) const;
    void setProfileParametersPresent(int index, bool present);
    double saturation(int index) const;
    void setSaturation(int index, double value);
    double contrast(int index) const;
    void setContrast(int index, double value);
    static int dataSetOfProfile(int index) { return index == 1 ? 1 : 0; }

    // The two sides' gamuts of the profile pages' gamut views, which build
    // and replace them; null until built. The workflow owns them.
    GamutDescription*& sourceGamut() { return m_gamuts[0]; }
    GamutDescription*& destinationGamut() { return m_gamuts[1]; }
    bool showSourceGamut() const { return m_showGamut[0]; }
    bool showDestinationGamut() const { return m_showGamut[1]; }
    void setShowSourceGamut(bool show) { m_showGamut[0] = show; }
    void setShowDestinationGamut(bool show) { m_showGamut[1] = show; }

    // Link settings.
    const LinkProfileInfo& linkSettings() const { return m_settings; }
    void setLinkSettings(const LinkProfileInfo& settings) { m_settings = settings; }
    // Per colour, 0 cyan to 6 blue; other indices are ignored and read 0.
    enum ColorIndex { Cyan, Magenta, Yellow, Black, Red, Green, Blue, ColorCount };
    int solidInkMapping(int color) const;
    void setSolidInkMapping(int color, int value);
    bool preserveColor(int color) const;
    void setPreserveColor(int color, bool value);
    int toneRange(int color) const;
    void setToneRange(int color, int value);
    int colorRange(int color) const;
    void setColorRange(int color, int value);
    int linkType() const { return m_settings.linkBlackGenerationType; }
    double smoothing(int index) const;
    void setSmoothing(int index, double value);
    // The text of the chosen ICC version entry.
    void setProfileVersion(const QString& text);
    void setProfileVersion(int version) { m_settings.profileVersion = version; }
    void setLinkProfileName(const QString& name) { m_settings.linkProfileName = name; }
    int linkGridPoints() const;
    int maximumTotalInk() const;

    // Attribute maps of the settings documents.
    void writeProfileAttributes(AttributeMap& attributes) const { m_settings.toAttributeMap(attributes); }
    void writeSettingsAttributes(AttributeMap& attributes) const { m_settings.settingsToAttributeMap(attributes); }
    void readProfileAttributes(const AttributeMap& attributes) { m_settings.fromAttributeMap(attributes); }
    void readSettingsAttributes(const AttributeMap& attributes) { m_settings.settingsFromAttributeMap(attributes); }

signals:
    void sgUpdateProgressValue(int value);
    void sgUpdateMetaInfo(QString text);
    void sgUpdateMetaInfoSource(QString text);
    void sgUpdateMetaInfoDestination(QString text);
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgUpdateView();
    void sgClearLinkProfileResults();

private slots:
    void onProfileTimeout();
    void onProfileMissing();

private:
    static constexpr int RgbSpace = 5;
    static constexpr int NoSpace = 29;
    struct ProfileSide
    {
        TestChartInfo chart;
        bool parametersPresent = false;
        bool measurementsLoaded = false;
        // Perceptual contrast and saturation; 50 leaves the colours as they are.
        double contrast = 50;
        double saturation = 50;
    };

    ProfileSide* side(int index);
    const ProfileSide* side(int index) const;
    template <class T>
    T sideValue(int index, T ProfileSide::*field) const;
    template <class T>
    void setSideValue(int index, T ProfileSide::*field, T value);
    // The record's fields of one per-colour group, by colour index.
    template <class T>
    using ColorGroup = T LinkProfileInfo::* const[ColorCount];
    template <class T>
    T colorValue(int color, const ColorGroup<T>& group) const;
    template <class T>
    void setColorValue(int color, const ColorGroup<T>& group, T value);
    static Logger* linkLog();
    bool loadSide(int index, const QString& path, bool chosen);
    bool readProfileParameters(int index, const QString& path, bool carriesParameters, bool takeInkLimit);
    static int chosenCondition(TestChartInfo& chart);
    void renewProgressControl();
    void releaseProgressControl();
    void connectMainWindow();
    void connectWorkflowBar(QWidget* window);
    void connectPages(QWidget* window);
    void disconnectMainWindow();

    LinkProfileSettingsModel m_settingsModel;
    LinkProfileModel m_profileModel;
    LinkProfileInfo m_settings;
    ProfileSide m_sides[2];
    GamutDescription* m_gamuts[2] = {nullptr, nullptr};
    bool m_showGamut[2] = {true, true};
    QuvProgressControlRef m_progress = nullptr;
    int m_progressFloor = 0;
    QList<QMetaObject::Connection> m_windowConnections;
    QPointer<LinkProfileView> m_resultPage;
    QPointer<LinkProfileModel> m_resultPageModel;
};
