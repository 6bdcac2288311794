#pragma once

#include "PrinterModel.h"

namespace Quartzel::PrinterProfile {

// Finds device values whose modelled colour is closest to a target, moving
// only some channels, within each channel's range and the total ink limit
// (damped Gauss-Newton with projection onto the allowed set).
class DeviceSolver {
public:
    // totalLimit: largest sum of all channels (1 = 100 %), 0 or less for none.
    DeviceSolver(const PrinterModel& model, double totalLimit);

    // Improves device in place (channels with free[c] set); returns the
    // remaining colour difference (CIE 1976).
    double solve(const Vec3& target, double* device, const bool* free, const double* upper, int maxIterations) const;

    // The colour difference at device values as they are.
    double error(const Vec3& target, const double* device) const;

    // Keeps free channels within [0, upper] and the total ink limit.
    void project(double* device, const bool* free, const double* upper) const;

    const PrinterModel& model() const { return m_model; }

private:
    int movingChannels(const double* device, const bool* free, const double* upper, const Vec3* jacobian,
        const Vec3& residual, int* index, double* gradient) const;
    bool atTotalLimit(const double* device) const;
    bool dampedStep(const Vec3* jacobian, const int* index, const double* gradient, int m, double damping,
        bool keepTotal, double* step) const;

    const PrinterModel& m_model;
    double m_totalLimit;
};

}
