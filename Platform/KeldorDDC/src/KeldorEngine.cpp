/*
 * Opens the monitor under a point, finds out which controls it has, and steers them by showing a
 * patch, measuring it and writing a new value. Discovery fills m_controls, and precalibration
 * reuses that state as long as the same monitor is addressed. White is balanced first through the
 * gains and then luminance is searched with white on the screen. Each control change goes through
 * write and each reading through measure, so the recorded values and the settling time stay right.
 */
#include "KeldorEngine.h"

#include "KeldorDDC/KeldorDDC.h"

#include <QDebug>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace keldor {

namespace keldormath {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;  // rows

// Expands along the first row; solve3 needs it once for the matrix and once for each replaced
// column.
double det3(const Mat3& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Solves m·v = t by Cramer's rule; false when m is singular.
bool solve3(const Mat3& m, const Vec3& t, Vec3* v)
{
    const double d = det3(m);
    if (std::abs(d) < 1e-12)
        return false;
    for (int column = 0; column < 3; ++column) {
        // Each unknown comes from a fresh copy of m with one column replaced by t, so the copy
        // must be made inside the loop.
        Mat3 replaced = m;
        for (int row = 0; row < 3; ++row)
            replaced[row][column] = t[row];
        (*v)[column] = det3(replaced) / d;
    }
    return true;
}

// Turns luminance and chromaticity into XYZ, where light adds up linearly. For example Y 1, x
// 0.3127, y 0.3290 gives X 0.9505 and Z 1.0891.
Vec3 xyzOf(double Y, double x, double y)
{
    return {{x * Y / y, Y, (1.0 - x - y) * Y / y}};
}

}

// All three gains are required, because adjustWhite balances them against each other and cannot
// work with a part of them.
bool Engine::Controls::hasGains() const
{
    return features.contains(Vcp::RedGain) && features.contains(Vcp::GreenGain) && features.contains(Vcp::BlueGain);
}

void Engine::log(const QString& text) const
{
    qInfo().noquote() << QStringLiteral("KeldorDDC:") << text;
}

// Starts afresh: the old backend is dropped and the known controls are cleared, so the next
// precalibration must discover again. The result tells whether the backend started; a failed start
// is tried again by the next call that opens a monitor.
bool Engine::init(std::unique_ptr<IDdcBackend> backend, CCalTargetDisplayBase* target, CGenericCalibrator* calibrator)
{
    m_target = target;
    m_calibrator = calibrator;
    m_backend = std::move(backend);
    m_controls = Controls();
    m_started = false;
    return ensureBackend();
}

bool Engine::ensureBackend()
{
    if (!m_backend)
        m_backend = makeConfiguredBackend();
    // Once start has succeeded it is not repeated for this backend, whereas a failure leaves
    // m_started false and each later call tries again.
    if (!m_started) {
        QString error;
        m_started = m_backend->start(&error);
        if (!m_started)
            log(QStringLiteral("the %1 layer does not answer: %2").arg(m_backend->name(), error));
    }
    // Runs on each call and not just after the start, because the library may be entered from a
    // different thread each time.
    if (m_started)
        m_backend->prepareThread();
    return m_started;
}

// Resolves the point to a display and the display to a connection. NoMonitor means that nothing
// usable was found there, OpenFailed that a monitor was found but gave no connection. The key
// identifies the monitor for m_controls.
int Engine::open(int x, int y, std::unique_ptr<IDdcConnection>* connection, DdcMonitorInfo* info, QByteArray* key)
{
    if (!ensureBackend())
        return Code::NoMonitor;
    DisplayAtPoint place;
    QString error;
    if (!displayAtPoint(x, y, &place, &error)) {
        log(QStringLiteral("no display at (%1, %2): %3").arg(x).arg(y).arg(error));
        return Code::NoMonitor;
    }
    bool found = false;
    *connection = m_backend->open(place, info, &error, &found);
    // found is tested before the connection, since both cases come with a null connection and only
    // this flag tells them apart.
    if (!found) {
        log(QStringLiteral("no DDC/CI monitor on screen %1 (%2)%3")
                .arg(place.screenIndex)
                .arg(place.edid.isEmpty() ? QStringLiteral("no EDID") : QStringLiteral("EDID given"))
                .arg(error.isEmpty() ? QString() : QStringLiteral(": ") + error));
        return Code::NoMonitor;
    }
    if (!*connection) {
        log(QStringLiteral("cannot open %1 %2: %3").arg(info->maker, info->model, error));
        return Code::OpenFailed;
    }
    *key = place.edid.isEmpty() ? QByteArray("screen:") + QByteArray::number(place.screenIndex) : place.edid;
    return Code::Success;
}

// Opening alone does not prove that the monitor answers, so luminance is read as a trial. A
// monitor that reports luminance as unsupported also ends in OpenFailed, since nothing could be
// adjusted on it.
int Engine::checkMonitor(int x, int y)
{
    std::unique_ptr<IDdcConnection> connection;
    DdcMonitorInfo info;
    QByteArray key;
    const int code = open(x, y, &connection, &info, &key);
    if (code != Code::Success)
        return code;
    QString error;
    int current = 0;
    int maximum = 0;
    if (connection->read(Vcp::Luminance, &current, &maximum, &error) != DdcStatus::Ok) {
        log(error);
        return Code::OpenFailed;
    }
    return Code::Success;
}

// The trial connection is closed when checkMonitor returns, before the second open, so the two
// never exist together.
int Engine::monitorInfo(int x, int y, DdcMonitorInfo* info)
{
    const int code = checkMonitor(x, y);
    if (code != Code::Success)
        return code;
    std::unique_ptr<IDdcConnection> connection;
    QByteArray key;
    return open(x, y, &connection, info, &key);
}

// Shows the patch and reads it through the calibrator. Without a patch target the measurement
// still runs on whatever is displayed; without a calibrator it fails. The output is written only
// on success.
bool Engine::measure(int red, int green, int blue, Yxy* value)
{
    if (m_target) {
        m_target->red = int16_t(red);
        m_target->green = int16_t(green);
        m_target->blue = int16_t(blue);
        m_target->displayPatch();
    }
    if (!m_calibrator) {
        log(QStringLiteral("no calibrator to measure with"));
        return false;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Starting from NaN exposes a calibrator that reports success without filling in the record:
    // the finite checks below then reject it.
    KeldorMeasurement record{nan, nan, nan};
    const bool measured = m_calibrator->measure(&record);
    // A Y of 0 is valid, as black may measure so, but y must be above 0 because xyzOf divides by
    // it.
    if (!measured || !std::isfinite(record.Y) || !std::isfinite(record.x) || !std::isfinite(record.y) || record.Y < 0
        || record.y <= 0) {
        log(QStringLiteral("measurement of (%1, %2, %3) failed").arg(red).arg(green).arg(blue));
        return false;
    }
    *value = {record.Y, record.x, record.y};
    return true;
}

bool Engine::write(IDdcConnection& connection, quint8 code, int value)
{
    QString error;
    if (connection.write(code, value, &error) != DdcStatus::Ok) {
        log(error);
        return false;
    }
    // Recorded only after the monitor accepted the write, so current holds values it has really
    // taken.
    m_controls.current.insert(code, value);
    // The wait lets the display reach the new setting before the caller measures it.
    if (connection.settleMs() > 0)
        QThread::msleep(ulong(connection.settleMs()));
    return true;
}

int Engine::discover(int x, int y, double whiteX, double whiteY)
{
    std::unique_ptr<IDdcConnection> connection;
    DdcMonitorInfo info;
    QByteArray key;
    const int code = open(x, y, &connection, &info, &key);
    if (code != Code::Success)
        return code;
    return discoverOn(*connection, key, whiteX, whiteY);
}

// Reads the controls, switches to the user preset when a white point is wanted and gains exist,
// then measures white and black to confirm that the instrument faces the screen.
int Engine::discoverOn(IDdcConnection& connection, const QByteArray& key, double whiteX, double whiteY)
{
    // Cleared first, so a failure while reading the controls leaves an empty key and the next
    // precalibration discovers again.
    m_controls = Controls();
    QString error;
    QSet<int> listed;
    if (connection.features(&listed, &error) != DdcStatus::Ok) {
        log(error);
        return Code::DdcError;
    }
    Controls controls;
    // Takes only codes that the monitor lists, can read and gives a maximum above 0. An
    // unsupported code is skipped, whereas a communication error ends the discovery. The
    // adjustments rely on the positive maximum when they divide by it.
    const auto readControls = [&](std::initializer_list<int> codes) {
        for (int code : codes) {
            if (!listed.contains(code))
                continue;
            int current = 0;
            int maximum = 0;
            const DdcStatus status = connection.read(quint8(code), &current, &maximum, &error);
            if (status == DdcStatus::Error) {
                log(error);
                return false;
            }
            if (status == DdcStatus::Ok && maximum > 0) {
                controls.features.insert(code);
                controls.current.insert(code, current);
                controls.maximum.insert(code, maximum);
            }
        }
        return true;
    };
    if (!readControls({Vcp::Luminance, Vcp::Contrast, Vcp::Preset, Vcp::RedGain, Vcp::GreenGain, Vcp::BlueGain}))
        return Code::DdcError;
    if (!controls.features.contains(Vcp::Luminance)) {
        log(QStringLiteral("the monitor has no luminance control"));
        return Code::DdcError;
    }
    controls.key = key;
    // Stored before the preset is written, because write records the new value in m_controls.
    m_controls = controls;
    if (controls.hasGains() && whiteX >= 0 && whiteY >= 0) {
        // The gains take effect in the user colour preset.
        if (!write(connection, Vcp::Preset, Vcp::UserPreset))
            return Code::DdcError;
        m_controls.features = controls.features;
        // The gains are read again because their values may differ between presets, and
        // adjustWhite computes from the current ones.
        if (!readControls({Vcp::RedGain, Vcp::GreenGain, Vcp::BlueGain}))
            return Code::DdcError;
        m_controls.current = controls.current;
        // The copied values still hold the preset read before the switch, so the new one is put
        // back. Without it precalibrate would find the preset missing and discover again on each
        // call.
        m_controls.current.insert(Vcp::Preset, Vcp::UserPreset);
    }
    Yxy white;
    Yxy black;
    if (!measure(255, 255, 255, &white) || !measure(0, 0, 0, &black))
        return Code::MeasurementFailed;
    m_controls.whiteY = white.Y;
    m_controls.blackY = black.Y;
    log(QStringLiteral("white %1 cd/m² (x %2, y %3), black %4 cd/m²")
            .arg(white.Y, 0, 'f', 2).arg(white.x, 0, 'f', 4).arg(white.y, 0, 'f', 4).arg(black.Y, 0, 'f', 3));
    // Compares a difference, not a ratio: an instrument turned away reads nearly the same for both
    // patches, for example 0.2 and 0.2, which gives 0.
    if (white.Y - black.Y < Tolerance::MinimumContrast) {
        log(QStringLiteral("the instrument does not see the screen"));
        return Code::OffScreen;
    }
    return Code::Success;
}

int Engine::precalibrate(int x, int y, double luminance, double whiteX, double whiteY)
{
    std::unique_ptr<IDdcConnection> connection;
    DdcMonitorInfo info;
    QByteArray key;
    int code = open(x, y, &connection, &info, &key);
    if (code != Code::Success)
        return code;
    const bool whiteWanted = whiteX >= 0 && whiteY >= 0;
    // True after a discovery made without a white point: the gains are known, but the monitor was
    // left in another preset.
    const bool presetMissing = whiteWanted && m_controls.hasGains()
        && m_controls.current.value(Vcp::Preset, -1) != Vcp::UserPreset;
    // A key from open is never empty, so cleared controls can't match it and always lead to a
    // discovery.
    if (m_controls.key != key || presetMissing) {
        code = discoverOn(*connection, key, whiteX, whiteY);
        if (code != Code::Success)
            return code;
    }
    int whiteCode = Code::Success;
    if (whiteWanted && m_controls.hasGains()) {
        // White comes before luminance because the gains also change the brightness that the
        // luminance search then sets.
        whiteCode = adjustWhite(*connection, whiteX, whiteY);
        // Only these two failures stop the run. With WhiteNotReached the luminance is still
        // adjusted and the code is returned at the end.
        if (whiteCode == Code::DdcError || whiteCode == Code::MeasurementFailed)
            return whiteCode;
    }
    const int luminanceCode = adjustLuminance(*connection, luminance);
    if (luminanceCode != Code::Success)
        return luminanceCode;
    if (whiteWanted && !m_controls.hasGains())
        return Code::LuminanceOnly;
    return whiteCode;
}

// Computes starting gains from the measured primaries, then corrects two of them step by step
// while the strongest stays at its maximum, which keeps white as bright as the balance allows.
// Needs all three gains and the user preset.
int Engine::adjustWhite(IDdcConnection& connection, double whiteX, double whiteY)
{
    using namespace keldormath;
    const std::array<quint8, 3> codes{{Vcp::RedGain, Vcp::GreenGain, Vcp::BlueGain}};
    std::array<int, 3> gains{};
    std::array<int, 3> maxima{};
    for (int i = 0; i < 3; ++i) {
        gains[i] = m_controls.current.value(codes[i]);
        maxima[i] = m_controls.maximum.value(codes[i]);
    }

    // First guess from the primaries: each channel's share of the target white.
    Mat3 primaries{};
    const std::array<std::array<int, 3>, 3> patches{{{{255, 0, 0}}, {{0, 255, 0}}, {{0, 0, 255}}}};
    for (int i = 0; i < 3; ++i) {
        Yxy measured;
        if (!measure(patches[i][0], patches[i][1], patches[i][2], &measured))
            return Code::MeasurementFailed;
        const Vec3 xyz = xyzOf(measured.Y, measured.x, measured.y);
        // Each primary fills a column, so solving gives the factor by which each channel must be
        // scaled to mix the target white.
        for (int row = 0; row < 3; ++row)
            primaries[row][i] = xyz[row];
    }
    Vec3 weights{};
    // A weight of 0 or less means that no mixture of the three channels gives this white.
    if (!solve3(primaries, xyzOf(1.0, whiteX, whiteY), &weights)
        || *std::min_element(weights.begin(), weights.end()) <= 0) {
        log(QStringLiteral("white x %1, y %2 lies outside the primaries").arg(whiteX).arg(whiteY));
        return Code::WhiteNotReached;
    }
    Vec3 shares{};
    // The primaries were measured at the current gains, so each weight scales the gain already
    // set. The shares are fractions of each maximum, which lets channels with different ranges be
    // compared.
    for (int i = 0; i < 3; ++i)
        shares[i] = gains[i] * weights[i] / maxima[i];
    const int fixed = int(std::max_element(shares.begin(), shares.end()) - shares.begin());
    const double largest = shares[fixed];
    if (largest <= 0)
        return Code::WhiteNotReached;
    for (int i = 0; i < 3; ++i) {
        // Dividing by the largest share puts that channel at its maximum. With maxima of 100,
        // shares 0.6, 0.5 and 0.4 become gains 100, 83 and 67.
        gains[i] = std::clamp(int(std::lround(shares[i] / largest * maxima[i])), 0, maxima[i]);
        if (!write(connection, codes[i], gains[i]))
            return Code::DdcError;
    }

    // Corrections of the two other gains with a measured Jacobian.
    std::array<int, 2> free{};
    for (int i = 0, n = 0; i < 3; ++i)
        if (i != fixed)
            free[n++] = i;
    double jacobian[2][2] = {{0, 0}, {0, 0}};
    bool haveJacobian = false;
    double lastError = std::numeric_limits<double>::max();
    // White is measured up to seven times with at most six corrections between, so the last
    // correction is also checked.
    for (int correction = 0;; ++correction) {
        Yxy white;
        if (!measure(255, 255, 255, &white))
            return Code::MeasurementFailed;
        const double dx = white.x - whiteX;
        const double dy = white.y - whiteY;
        const double error = std::hypot(dx, dy);
        log(QStringLiteral("white gains %1 %2 %3: x %4, y %5 (off by %6)")
                .arg(gains[0]).arg(gains[1]).arg(gains[2])
                .arg(white.x, 0, 'f', 4).arg(white.y, 0, 'f', 4).arg(error, 0, 'f', 4));
        if (error <= Tolerance::WhiteXy)
            return Code::Success;
        if (correction == Tolerance::WhiteCorrections)
            break;
        // The slopes are measured for the first correction and again whenever the last one brought
        // no improvement; otherwise they are reused, which saves two measurements.
        if (!haveJacobian || error >= lastError) {
            for (int n = 0; n < 2; ++n) {
                const int channel = free[n];
                // A probe moves by 4 percent of the range but at least 1: a maximum of 100 gives
                // 4, a maximum of 10 gives 1. It goes downwards unless that would pass below 0.
                const int step = std::max(1, int(std::lround(maxima[channel] * 0.04)));
                const int probe = gains[channel] - step >= 0 ? gains[channel] - step : gains[channel] + step;
                Yxy moved;
                if (!write(connection, codes[channel], probe))
                    return Code::DdcError;
                if (!measure(255, 255, 255, &moved))
                    return Code::MeasurementFailed;
                // The gain is restored before the next channel is probed, so both slopes start
                // from the same white.
                if (!write(connection, codes[channel], gains[channel]))
                    return Code::DdcError;
                // Change of x per gain step: going from 80 to 76 and from x 0.3200 to 0.3180 gives
                // 0.0005.
                jacobian[0][n] = (moved.x - white.x) / (probe - gains[channel]);
                jacobian[1][n] = (moved.y - white.y) / (probe - gains[channel]);
            }
            haveJacobian = true;
        }
        lastError = error;
        const double det = jacobian[0][0] * jacobian[1][1] - jacobian[0][1] * jacobian[1][0];
        // Both gains then move white in nearly the same direction, or not at all, and no
        // correction can be solved for.
        if (std::abs(det) < 1e-12)
            break;
        // Solves the two linear equations for the gain changes that cancel dx and dy together.
        const double change[2] = {(-dx * jacobian[1][1] + dy * jacobian[0][1]) / det,
                                  (-dy * jacobian[0][0] + dx * jacobian[1][0]) / det};
        bool moved = false;
        for (int n = 0; n < 2; ++n) {
            const int channel = free[n];
            const int next = std::clamp(int(std::lround(gains[channel] + change[n])), 0, maxima[channel]);
            if (next == gains[channel])
                continue;
            gains[channel] = next;
            moved = true;
            if (!write(connection, codes[channel], next))
                return Code::DdcError;
        }
        // Both changes rounded to zero or were held at a limit, so another round would only repeat
        // this one.
        if (!moved)
            break;
    }
    log(QStringLiteral("white point not reached within %1").arg(Tolerance::WhiteXy));
    return Code::WhiteNotReached;
}

// Tries the maximum first, then halves the range, which relies on brightness rising with the
// setting. When nothing falls within the tolerance, the closest measured setting is left on the
// monitor.
int Engine::adjustLuminance(IDdcConnection& connection, double luminance)
{
    if (luminance <= 0)
        return Code::Success;
    // The absolute limit applies up to 100 cd/m² and the relative one above: 80 allows 1 cd/m²
    // off, 200 allows 2.
    const double tolerance = std::max(Tolerance::LuminanceAbsolute, Tolerance::LuminanceRelative * luminance);
    const int maximum = m_controls.maximum.value(Vcp::Luminance);
    int steps = 0;
    int best = -1;
    double bestError = std::numeric_limits<double>::max();
    // Measures white at a luminance setting; -1 on a failure code.
    const auto measureAt = [&](int setting, double* Y) {
        if (!write(connection, Vcp::Luminance, setting))
            return Code::DdcError;
        Yxy white;
        if (!measure(255, 255, 255, &white))
            return Code::MeasurementFailed;
        ++steps;
        *Y = white.Y;
        // Remembers the closest setting so far, since the search may end on one that is further
        // off.
        if (std::abs(white.Y - luminance) < bestError) {
            bestError = std::abs(white.Y - luminance);
            best = setting;
        }
        log(QStringLiteral("luminance setting %1: %2 cd/m²").arg(setting).arg(white.Y, 0, 'f', 2));
        return Code::Success;
    };

    double Y = 0;
    int code = measureAt(maximum, &Y);
    if (code != Code::Success)
        return code;
    if (Y < luminance - tolerance) {
        log(QStringLiteral("%1 cd/m² is above the monitor's maximum").arg(luminance));
        return Code::LuminanceOutOfRange;
    }
    if (Y <= luminance + tolerance)
        return Code::Success;
    int low = 0;
    int high = maximum;
    while (steps < Tolerance::LuminanceSteps && high - low > 1) {
        // With a maximum of 100 the search tries 50, then 25 or 75, and so on until the bounds are
        // neighbours or the steps run out.
        const int middle = (low + high) / 2;
        code = measureAt(middle, &Y);
        if (code != Code::Success)
            return code;
        if (std::abs(Y - luminance) <= tolerance)
            return Code::Success;
        (Y < luminance ? low : high) = middle;
    }
    // The halving never reaches 0 itself, as its middle is at least 1, so the lowest setting is
    // tried on its own when each middle was too bright.
    if (low == 0 && steps < Tolerance::LuminanceSteps) {
        code = measureAt(0, &Y);
        if (code != Code::Success)
            return code;
        if (std::abs(Y - luminance) <= tolerance)
            return Code::Success;
    }
    if (best >= 0 && best != m_controls.current.value(Vcp::Luminance) && !write(connection, Vcp::Luminance, best))
        return Code::DdcError;
    log(QStringLiteral("%1 cd/m² not reached: closest setting %2 is %3 cd/m² off")
            .arg(luminance).arg(best).arg(bestError, 0, 'f', 2));
    return Code::LuminanceOutOfRange;
}

}
