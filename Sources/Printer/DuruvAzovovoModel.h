#pragma once

#include "GamutChecker.h"
#include "WorkflowTypes.h"

#include <Quartzel.h>

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVector>

class DuruvAzovovoChart;

// The reference-chart proof: the spectra of the maker's 24-patch reference
// chart, their L*a*b* values under D50, the device values a printer profile
// gives them, the chart of those device values (printed and saved) and a
// chart of their sRGB values (the picture on screen), with optional marks on
// the patches the profile cannot reproduce.
class DuruvAzovovoModel : public QObject
{
    Q_OBJECT
public:
    DuruvAzovovoModel();
    ~DuruvAzovovoModel() override;

    // False, with the reason in the main log, for a path that names no
    // readable profile of an accepted colour space.
    bool setActiveProfile(const QString& path);
    QString activeProfilePath() const { return m_activeProfilePath; }
    // 0 RGB, 1 CMYK, 2-5 CMYK+1 to +4; -1 none.
    int printerType() const { return m_printerType; }
    QString profileColorSpaceName() const;

    QPixmap chartImage(int width, int height);
    QPixmap chartImage();
    // The number of marked patches; -1 before any profile was asked for.
    int updateGamutWarnings(bool show);
    void saveChartImage(const QString& path, int format);
    void printTestChart(const QString& imagePath);

    // The mark of a patch: 0 in gamut or lightness unread, 1 light (L* above
    // 35), 2 dark.
    static int gamutMark(bool outOfGamut, bool lightnessRead, double lightness);

    int patchCount() const { return m_patchCount; }
    const QuvColorRef* labColors() const { return m_labColors; }
    const QuvColorRef* deviceColors() const { return m_deviceColors; }
    int referenceColorCount() const { return m_referenceColors.size(); }
    DuruvAzovovoChart* previewChart() const { return m_previewChart; }
    DuruvAzovovoChart* printChart() const { return m_printChart; }

signals:
    void sgWorkflowButtonPressed(eWorkflowStep step);
    void sgAnimateUpdate(eWorkflowStep step);

private:
    bool loadReferenceChart();
    bool convertReferenceToSrgb();
    bool initLabPatchesWithProfile();
    bool createChartFromSpectralWithProfile();
    bool getProfileChromaticAdaptation(double* buffer);
    void releaseDeviceColors();
    void releaseSrgbColors();

    QString m_activeProfilePath;
    QuvProfileRef m_activeProfile = nullptr;
    QuvUniStringRef m_profilePathString = nullptr;
    int m_printerType = -1;
    QVector<QuvColorRef> m_referenceColors;
    QuvColorRef* m_srgbColors = nullptr;
    int m_srgbCount = 0;
    QuvColorRef* m_labColors = nullptr;
    QuvColorRef* m_deviceColors = nullptr;
    int m_deviceCount = 0;
    QuvStreamHandle m_stream = 0;
    int m_patchCount = 0;
    DuruvAzovovoChart* m_previewChart;
    DuruvAzovovoChart* m_printChart;
    GamutChecker m_gamutChecker;
};
