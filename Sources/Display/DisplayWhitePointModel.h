#pragma once

#include "PreCalPrimariesPageModel.h"

class PreCalWhitePointModel;

// The white point page: after each white the three gain gauges and the
// measured chromaticity and temperature move; its luminance is kept for the
// brightness page.
class DisplayWhitePointModel : public PreCalPrimariesPageModel
{
    Q_OBJECT
public:
    DisplayWhitePointModel(DisplayProfileOptionsInfo* options, PreCalWhitePointModel* whitePoint);

    bool isPageRequired() const override;
    // The colour temperature of the target white point; 0 when it has none.
    double targetColorTemperature() const;

signals:
    void sgUpdateRGBIndicators(double redIndicator, double greenIndicator, double blueIndicator);
    void sgUpdateTargetCCT(QString targetCCT);
    void sgUpdateTargetX(QString targetX);
    void sgUpdateTargetY(QString targetY);
    void sgUpdateCurrentCCT(QString currentCCT);
    void sgUpdateCurrentX(QString currentX);
    void sgUpdateCurrentY(QString currentY);

public slots:
    // Red first; the target texts.
    void onPageShown() override;

protected:
    void evaluateWhite() override;

private:
    PreCalWhitePointModel* m_whitePoint;
};
