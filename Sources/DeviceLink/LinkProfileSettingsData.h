#pragma once

#include "WorkflowTypes.h"

#include <QMap>
#include <QMetaType>
#include <QString>

// The device-link settings record.
class LinkProfileSettingsData
{
public:
    // Per-colour choices of cyan, magenta, yellow, black, red, green and blue.
    struct ColorSettings
    {
        // Black starts at 1 (see the constructor).
        int solidInkMapping = 0;
        bool preserve = false;
        int toneRange = 0;
        int colorRange = 0;
    };
    enum ColorIndex { Cyan, Magenta, Yellow, Black, Red, Green, Blue, ColorCount };

    LinkProfileSettingsData() { colors[Black].solidInkMapping = 1; }

    // Names of workflow types and steps; empty for numbers without one.
    static QString workflowTypeName(eWorkflowType type);
    static QString workflowStepName(eWorkflowStep step);

    // The profile part: "WorkflowType" (the name of type 20), "WorkflowStep"
    // (the name of the current step), "LinkProfileName", "SourceProfileName",
    // "DestinationProfileName" (the paths), "SourceColorSpace" and
    // "DestinationColorSpace" (engine codes).
    void toAttributeMap(QMap<QString, QString>& attributes) const;
    // The settings part: "ProfileVersion" to "IntelligentBlack", numbers in
    // decimal, flags "1" or "0", the smoothing values with six decimals.
    void settingsToAttributeMap(QMap<QString, QString>& attributes) const;
    // The readers take back the keys of their part; other keys are ignored
    // and a field whose key is absent keeps its value.
    void fromAttributeMap(const QMap<QString, QString>& attributes);
    void settingsFromAttributeMap(const QMap<QString, QString>& attributes);

    eWorkflowStep currentStep = eWorkflowStep::SelectSourceProfile;
    QString linkProfileName = QStringLiteral("DeviceLinkProfile");
    QString sourceProfilePath;
    QString destinationProfilePath;
    int sourceColorSpace = 29;
    int destinationColorSpace = 29;
    int profileVersion = 1;
    // Not stored in files.
    int profileVersionVariant = -1;
    int colorMapping = 0;
    int linkType = 1;
    ColorSettings colors[ColorCount];
    int blackStart = 30;
    int blackWidth = 100;
    int maximumBlack = 100;
    int blackCurve = 0;
    int totalInkCoverage = 400;
    // 0 to 4.
    int linkTableSize = 2;
    double sourceSmoothing = 100.0;
    double destinationSmoothing = 100.0;
    bool maximumBlackEnabled = false;
    bool intelligentBlack = true;
};

Q_DECLARE_METATYPE(LinkProfileSettingsData)
