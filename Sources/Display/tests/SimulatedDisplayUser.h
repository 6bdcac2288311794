#pragma once

#include "DisplayMeasurePreCalBrightnessModel.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayWhitePointModel.h"

#include <QuorvaneDevice/Simulator.h>

#include <QObject>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace FullScreenTest {

// A user at the display's own controls who follows the pre-calibration
// gauges: turns the RGB gains until the gain gauges sit in the middle and the
// backlight until the luminance gauge shows OK.
class SimulatedDisplayUser : public QObject
{
public:
    SimulatedDisplayUser(DisplayModelFactory& factory, DisplayProfileOptionsInfo* options,
                         quvsim::VirtualDisplay* display)
    {
        connect(factory.displayWhitePointModel(), &DisplayWhitePointModel::sgUpdateRGBIndicators, this,
                [this, display](double r, double g, double b) {
                    const double indicators[3] = {r, g, b};
                    worstGain.append(std::max({std::fabs(r), std::fabs(g), std::fabs(b)}));
                    for (int c = 0; c < 3; ++c)
                        m_gains[c] = std::clamp(
                            m_gains[c] * std::pow(std::max(0.5, 1 / (1 + indicators[c] / 0.7)), 1 / 2.2), 0.0, 1.0);
                    display->setGains(m_gains[0], m_gains[1], m_gains[2]);
                });
        connect(factory.displayMeasurePreCalBrightnessModel(),
                &DisplayMeasurePreCalBrightnessModel::sgUpdateBrightnessIndicator, this,
                [this, options, display](double level) {
                    levels.append(level);
                    // The gauge is (reached - target) / 20; the backlight scales the light.
                    if (std::fabs(level) > 0.1) {
                        const double target = options->targetLuminance();
                        backlight = std::clamp(backlight * target / (target + 20 * level), 0.05, 1.0);
                        display->setBrightness(backlight);
                    }
                });
    }

    bool gainsReached() const { return worstGain.size() >= 2 && worstGain.last() <= 0.05; }
    bool luminanceReached() const { return levels.size() >= 2 && std::fabs(levels.last()) <= 0.1; }

    // The largest gain gauge and the luminance gauge at each reading.
    QVector<double> worstGain;
    QVector<double> levels;
    double backlight = 1.0;

private:
    double m_gains[3] = {1.0, 1.0, 1.0};
};

}
