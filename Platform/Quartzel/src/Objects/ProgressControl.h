#pragma once

#include "Failure.h"
#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"

#include <algorithm>
#include <atomic>

// Progress of a long build. The building thread reports steps and asks
// whether to stop; another thread reads the percentage and asks for a stop.
// All state is atomic, so both sides may call at any time.
struct _QuvProgressControl final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::ProgressControl;

    explicit _QuvProgressControl(int maximum) : RefCounted(Kind), maximum_(std::max(maximum, 1)) {}

    // Steps done so far, 0 to the maximum given at creation.
    void setProgress(int steps) noexcept { steps_.store(std::clamp(steps, 0, maximum_), std::memory_order_release); }
    void setPercent(int percent) noexcept { setProgress(static_cast<int>(static_cast<long long>(percent) * maximum_ / 100)); }
    int percent() const noexcept
    {
        return static_cast<int>(100LL * steps_.load(std::memory_order_acquire) / maximum_);
    }
    void requestStop() noexcept { stopRequested_.store(true, std::memory_order_release); }
    bool isStopRequested() const noexcept { return stopRequested_.load(std::memory_order_acquire); }
    // For builds: ends the build with KZR_STATUS_CANCELLED once a stop was asked.
    void stopHereIfRequested() const
    {
        if (isStopRequested())
            Quartzel::fail(KZR_STATUS_CANCELLED);
    }

private:
    const int maximum_;
    std::atomic<int> steps_{0};
    std::atomic<bool> stopRequested_{false};
};

namespace Quartzel {
using ProgressControl = ::_QuvProgressControl;
using ProgressControlPtr = RefPtr<ProgressControl>;
}
