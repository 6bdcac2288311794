#pragma once

#include "MeasuredColorValue.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>

class DisplayProfileOptionsInfo;

namespace Quvx {
class Patch;
}

// The screen layout a projector aiming page shows, and the aiming result.
enum eDeviceOrientationCheck {
    OrientationCentered = 0,
    OrientationFullScreen = 1,
    OrientationBlack = 2,
    OrientationCentreWhite = 3,
    OrientationLeftBlack = 4,
    OrientationRightBlack = 5,
    OrientationTopBlack = 6,
    OrientationBottomBlack = 7,
    OrientationLeftAndHigh = 8,
    OrientationRightAndHigh = 9,
    OrientationLeftAndLow = 10,
    OrientationRightAndLow = 11,
    OrientationTooFarAway = 12,
    OrientationNoData = 13
};

// Decides from the luminance of a white reference and of a row of black and
// white layouts whether the instrument points at the centre of the
// projected image, at the image at all, or too far to one side.
class DisplayProjectorAngleFinderPageModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayProjectorAngleFinderPageModel(DisplayProfileOptionsInfo* options);
    ~DisplayProjectorAngleFinderPageModel() override;

    // True: measure the next layout at once.
    bool addMeasurement(const Quvx::MeasuredColorValue& measured);
    QColor patchColor() const;
    // A new start or a continue forgets the wrong aims so far.
    void resetAttempts() { m_attempts = 0; }
    // Success without measuring further.
    void continueAnyhow();

    DisplayProfileOptionsInfo* options() const { return m_options; }
    int position() const { return m_position; }
    int attempts() const { return m_attempts; }
    bool hasWhiteReference() const { return m_hasWhiteReference; }

    // The aim from the luminance of layouts 4 to 7 (4 left, 5 right, 6 top and
    // 7 bottom black); missing values give "no data".
    static eDeviceOrientationCheck aimFromHalves(const QMap<int, double>& luminance);

signals:
    void sgMeasurementsDone(bool);
    void sgShowNextBarState(eDeviceOrientationCheck barPosition);
    void sgRelocateDevice(eDeviceOrientationCheck resultPosition);
    void sgWhitePatchFailed();

public slots:
    // White reference, position and measurements cleared; a fresh patch.
    virtual void onPageShown();

private:
    bool acceptWhiteReference(const Quvx::MeasuredColorValue& measured);
    bool evaluate(const Quvx::MeasuredColorValue& measured);
    // Y of the layout's measurement; false when it has no XYZ value.
    bool luminanceAt(int position, double& luminance) const;
    void succeed();

    DisplayProfileOptionsInfo* m_options;
    int m_attempts = 0;
    QMap<int, Quvx::MeasuredColorValue> m_measurements;
    int m_position = OrientationCentered;
    QList<Quvx::Patch*> m_patches;
    Quvx::MeasuredColorValue m_whiteReference;
    bool m_hasWhiteReference = false;
};

Q_DECLARE_METATYPE(eDeviceOrientationCheck)
