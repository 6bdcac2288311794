#pragma once

#include "IccProfileModel.h"
#include "WorkflowTypes.h"

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>

class DisplayMeasurementInfo;
class DisplayProfileOptionsInfo;

namespace Quvx {
class XYZColorValue;
}

// The model of the ICC-profile step of the display and projector workflows.
// It builds the display profile from the shared measurement store and
// options record, installs and activates the new profile on the display,
// records it for the display, and serves the page with the results (white
// point, luminance, contrast, primaries), the video LUT curves and the
// before/after preview pictures.
class DisplayIccProfileModel : public IccProfileModel
{
    Q_OBJECT
public:
    // Video LUT entries per channel.
    static constexpr int LutPoints = 256;

    // Neither the record nor the store is owned.
    DisplayIccProfileModel(DisplayProfileOptionsInfo* options, DisplayMeasurementInfo* measurements);
    ~DisplayIccProfileModel() override;

    DisplayProfileOptionsInfo* options() const { return m_options; }

    void clearProfileName() override;
    void setProfileName(const QString& name) override;
    QString profileName() override;
    bool isDataComplete() override;
    void startProfileCreation(const QString& profileName) override;
    QString hotFolder() override;
    bool isHotFolderUsed() override;
    int measuredPatchCount() override;
    bool hasMeasuredData() override;
    QList<Quvx::Patch> measuredPatches() override;
    bool offersAmbientMonitoring() override;
    bool includeCxfData() override;
    void setIncludeCxfData(bool include) override;

    // After a successful build: installs and activates the new profile on
    // the display, computes the results and records the profile for the
    // display. False when the profile could not be installed (the user has
    // then seen why) or the vendor monitor refused its video LUT.
    virtual bool installCreatedProfile();
    // Reminder of the current display in weeks (0 to 4).
    virtual int profileReminder();
    virtual void setProfileReminder(int weeks);
    // Name of the current display's ambient monitoring mode; empty for a
    // mode without a name.
    virtual QString ambientMonitorMode();
    virtual void setAmbientMonitorMode(int mode);
    // Ambient check interval key of the current display.
    virtual int ambientMonitorInterval();
    virtual void setAmbientMonitorInterval(int key);

    void resetResults();
    bool computeResults();
    // The new profile's video LUT as 0 to 255 per entry (high bytes), into
    // three arrays of LutPoints values; false, arrays untouched, when the
    // profile has no complete LUT.
    bool videoLutCurves(double* red, double* green, double* blue);
    // The picture transformed for the display's current profile (or the
    // linear profile); cached per side and image; null on failure.
    QPixmap previewImage(const QString& imagePath, bool after, bool useLinearProfile);
    bool activateBeforeProfile();
    bool activateNewProfile();
    bool previousProfileExists();

    bool targetWhitePointTexts(QString& cct, QString& xy, QString& uv);
    bool achievedWhitePointTexts(QString& cct, QString& xy, QString& uv);
    bool targetWhitePointXy(QList<double>& xy);
    bool achievedWhitePointXy(QList<double>& xy);
    // The measured red, green and blue x, y (six values, in that order);
    // false until all three were measured.
    bool achievedPrimariesXy(QList<double>& xy) const;
    QString targetLuminanceText();
    QString targetContrastText();

    QString achievedLuminanceText() const { return m_achievedLuminanceText; }
    QString achievedContrastText() const { return m_achievedContrastText; }
    QString redPrimaryText() const { return m_redPrimaryText; }
    QString greenPrimaryText() const { return m_greenPrimaryText; }
    QString bluePrimaryText() const { return m_bluePrimaryText; }
    QString notAvailableText() const { return m_notAvailableText; }
    QString nativeText() const { return m_nativeText; }

signals:
    void sgWorkflowButtonPressed(eWorkflowStep step);
    void sgUpdateView();

public slots:
    void onDisplayNameChanged(const QString& displayName);
    void onDisplayMeasurementsUpdated(const QString& name);

private:
    struct MonitoringEntry
    {
        int intervalKey = 4;
        int reminderWeeks = 0;
        int mode = 1;
    };

    MonitoringEntry& monitoringEntry();
    void storeMonitoringChoices();
    void computePrimaries();
    bool measuredPatchXyz(int red, int green, int blue, Quvx::XYZColorValue& xyz);
    void showVendorError(const QString& text);

    DisplayProfileOptionsInfo* m_options;
    DisplayMeasurementInfo* m_measurements;
    QPixmap m_beforeImage;
    QPixmap m_afterImage;
    QString m_beforeImageSource;
    QString m_afterImageSource;
    QMap<QString, MonitoringEntry> m_monitoringSettings;
    QString m_notAvailableText;
    QString m_cctFormat;
    QString m_xyFormat;
    QString m_uvFormat;
    QString m_achievedCctText;
    QString m_achievedXyText;
    QString m_achievedUvText;
    QList<double> m_achievedWhiteXy;
    QString m_achievedLuminanceText;
    QString m_achievedContrastText;
    QString m_nativeText;
    QString m_redPrimaryText;
    QString m_greenPrimaryText;
    QString m_bluePrimaryText;
    QList<double> m_primariesXy[3];
};
