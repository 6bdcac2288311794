#pragma once

#include "BlackCoordinate.h"

#include <QList>
#include <QObject>

// The model of the device-link settings page, owned by the device-link
// workflow. It keeps nothing itself: each call works on the current
// device-link workflow's record.
class LinkProfileSettingsModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int CurveSampleCount = 200;

    LinkProfileSettingsModel() = default;
    ~LinkProfileSettingsModel() override = default;

    // The black curve of the record's black start, maximum black and curve
    // choice, emitted with sgUpdateCurve as 200 (output, input) samples at
    // the inputs 0, 0, 1, 1 ... 99, 99. Nothing without a device-link workflow.
    void calculateBlackCurve();
    // Names the link "<source>_<destination>" from the profiles' base names
    // (29 characters at most each, "Source" and "Destination" when a path is
    // empty). False without a workflow or when both paths are the same file.
    bool makeDefaultLinkName();

    // Engine strength of a black-curve choice: 0 medium 3, 1 light 1, 2 heavy 5, else -1.
    static int blackCurveStrength(int blackCurve);

signals:
    void sgUpdateCurve(QList<BlackCoordinate> curveVals);
};

// A settings object without members of its own.
class LinkProfileSettings : public QObject
{
public:
    LinkProfileSettings() = default;
    ~LinkProfileSettings() override = default;
};
