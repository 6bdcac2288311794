#pragma once

#include <QObject>
#include <QString>

// The translated names and hints of the asset tree and workflow buttons,
// filled once by init() after the translators are installed.
class StringsFactory : public QObject
{
    Q_OBJECT
public:
    // The shared instance, with empty texts until init() runs.
    static StringsFactory* getInstance();
    ~StringsFactory() override;

    void init();

    QString patchSets;
    QString testCharts;
    QString measurementData;
    QString measureChart;
    QString measureReference;
    QString iccProfiles;
    QString blank;
    QString referenceChart;
    QString dataAnalysis;
    QString displayProfiles;
    QString rgbPrinterProfiles;
    QString cmykPrinterProfiles;
    QString fiveColorPrinterProfiles;
    QString sixColorPrinterProfiles;
    QString sevenColorPrinterProfiles;
    QString eightColorPrinterProfiles;
    QString profileSettings;
    QString deviceLinkProfiles;
    QString savedWorkflows;
    QString displaySettings;
    QString displayProfileSettings;
    QString displayPatchSets;
    QString displayMeasurements;
    QString referencePatchSets;
    QString uniformityMeasurements;
    QString controlWedge;
    QString wedgeLayout;
    QString projectorSettings;
    QString projectorProfileSettings;
    QString projectorMeasurements;
    QString cmykPrinter;
    QString rgbPrinter;
    QString printerKinds;
    QString measurementGeometry;
    QString dropDataHint;
    QString dropWorkflowHint;
    QString selectWorkflowTypeHint;
    QString loadWorkflowDataHint;
    QString none;

private:
    StringsFactory() = default;
    static StringsFactory* s_instance;
};
