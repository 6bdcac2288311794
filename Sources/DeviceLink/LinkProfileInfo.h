#pragma once

#include "WorkflowTypes.h"

#include <Quartzel/QuartzelTypes.h>

#include <QMap>
#include <QMetaType>
#include <QString>

// The device-link settings record: the workflow step, the link's name, the
// two profiles with their colour spaces and every link setting. Fields are
// named after their attribute keys.
class LinkProfileInfo
{
public:
    // Names of workflow types and steps; empty for numbers without one.
    static QString workflowTypeName(eWorkflowType type);
    static QString workflowStepName(eWorkflowStep step);

    // The identity part: "WorkflowType" (the name of type 20), "WorkflowStep"
    // (the name of the step), "LinkProfileName", "SourceProfileName",
    // "DestinationProfileName" (the paths), "SourceColorSpace" and
    // "DestinationColorSpace" (engine codes).
    void toAttributeMap(QMap<QString, QString>& attributes) const;
    // The settings part: "ProfileVersion" to "IntelligentBlack", numbers in
    // decimal, flags "1" or "0", the smoothing values with six decimals.
    void settingsToAttributeMap(QMap<QString, QString>& attributes) const;
    // The readers take back the keys of their part; other keys are ignored
    // and a field whose key is absent keeps its value.
    void fromAttributeMap(QMap<QString, QString> attributes);
    void settingsFromAttributeMap(QMap<QString, QString> attributes);

    eWorkflowStep workflowStep = eWorkflowStep::SelectSourceProfile;
    QString linkProfileName = QStringLiteral("DeviceLinkProfile");
    QString sourceProfileName;
    QString destinationProfileName;
    QuvColorSpace sourceColorSpace = kQuvColorSpace_None;
    QuvColorSpace destinationColorSpace = kQuvColorSpace_None;
    // 0 version 2, 1 version 4.
    int profileVersion = 1;
    // 2 for version 4 compatible with iccMAX, else -1; never in a map.
    int embeddedProfileVersion = -1;
    int colorMapping = 0;
    int linkBlackGenerationType = 1;
    int solidInkMappingBlack = 1;
    int solidInkMappingCyan = 0;
    int solidInkMappingMagenta = 0;
    int solidInkMappingYellow = 0;
    int solidInkMappingRed = 0;
    int solidInkMappingGreen = 0;
    int solidInkMappingBlue = 0;
    bool preserveCyan = false;
    bool preserveMagenta = false;
    bool preserveYellow = false;
    bool preserveBlack = false;
    bool preserveBlue = false;
    bool preserveGreen = false;
    bool preserveRed = false;
    int toneRangeBlack = 0;
    int toneRangeRed = 0;
    int toneRangeGreen = 0;
    int toneRangeBlue = 0;
    int toneRangeCyan = 0;
    int toneRangeMagenta = 0;
    int toneRangeYellow = 0;
    int colorRangeBlack = 0;
    int colorRangeRed = 0;
    int colorRangeGreen = 0;
    int colorRangeBlue = 0;
    int colorRangeCyan = 0;
    int colorRangeMagenta = 0;
    int colorRangeYellow = 0;
    int blackStart = 30;
    int blackWidth = 100;
    int maxBlack = 100;
    int blackCurve = 0;
    int totalInkCoverage = 400;
    // 0 to 4.
    int linkTableSize = 2;
    bool maximumBlack = false;
    bool intelligentBlack = true;
    double sourceSmoothing = 100.0;
    double destinationSmoothing = 100.0;
};

Q_DECLARE_METATYPE(LinkProfileInfo)
