#include "DisplayWhitePointModel.h"

#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PreCalWhitePointModel.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QLocale>

#include <cmath>
#include <memory>

DisplayWhitePointModel::DisplayWhitePointModel(DisplayProfileOptionsInfo* options, PreCalWhitePointModel* whitePoint)
    : PreCalPrimariesPageModel(options, whitePoint, whitePoint->primaryPatches(),
                               QStringLiteral("*************White Point RGB primary Patches***************"))
    , m_whitePoint(whitePoint)
{
}

bool DisplayWhitePointModel::isPageRequired() const
{
    return (options()->performPreCalibration() || options()->ddcFailed()) && !options()->isNativeWhitePoint()
           && options()->adjustRGBGains();
}

double DisplayWhitePointModel::targetColorTemperature() const
{
    const QList<double> target = options()->whitePointValues();
    Quvx::XYZColorValue xyz;
    if (target.size() != 3 || !Quvx::YxyColorValue(target.toVector()).convertTo(xyz)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error converting Yxy white point to XYZ."));
        return 0.0;
    }
    double kelvin = 0.0;
    if (!xyz.colorTemperature(kelvin)) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Could not calculate color temperature from XYZ color value."));
        return 0.0;
    }
    return kelvin;
}

void DisplayWhitePointModel::onPageShown()
{
    restart();
    const QList<double> target = options()->whitePointValues();
    if (target.size() != 3)
        return;
    emit sgUpdateTargetCCT(QStringLiteral("%1 K").arg(targetColorTemperature(), 0, 'f', 0));
    emit sgUpdateTargetX(QStringLiteral("x: %1").arg(target.at(1), 0, 'f', 3));
    emit sgUpdateTargetY(QStringLiteral("y: %1").arg(target.at(2), 0, 'f', 3));
}

void DisplayWhitePointModel::evaluateWhite()
{
    Quvx::XYZColorValue* xyz = nullptr;
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!measuredWhite(measured, xyz))
        return;
    Logger::displayInfo(QStringLiteral("White -> %1").arg(xyz->toString()));
    QList<double> indicators;
    double temperature = 0.0;
    if (!m_whitePoint->calcRGBIndicators(*measured, indicators, temperature) || temperature == 0.0
        || indicators.size() != 3) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to get target colorTemperature. Fail-safing to the actual."));
        indicators = {0.0, 0.0, 0.0};
    }
    Logger::displayInfo(QStringLiteral("ColorTemp -> %1").arg(QString::number(temperature, 'g', QLocale::FloatingPointShortest)));
    const double sum = xyz->X() + xyz->Y() + xyz->Z();
    const double x = xyz->X() / sum;
    const double y = xyz->Y() / sum;
    const QString temperatureText = QStringLiteral("%1 K").arg(temperature, 0, 'f', 0);
    bool nearDaylight = false;
    std::unique_ptr<Quvx::YxyColorValue> daylight(PreCalWhitePointModel::daylightYxy(temperature));
    if (daylight)
        nearDaylight = std::sqrt(std::pow(y - daylight->y(), 2) + std::pow(x - daylight->x(), 2)) <= 0.02;
    emit sgUpdateCurrentCCT(nearDaylight ? temperatureText : QStringLiteral("N/A"));
    emit sgUpdateCurrentX(QStringLiteral("x: %1").arg(x, 0, 'f', 3));
    emit sgUpdateCurrentY(QStringLiteral("y: %1").arg(y, 0, 'f', 3));
    emit sgUpdateRGBIndicators(indicators.at(0), indicators.at(1), indicators.at(2));
    options()->setMeasuredWhiteLuminance(int(xyz->Y()));
}
