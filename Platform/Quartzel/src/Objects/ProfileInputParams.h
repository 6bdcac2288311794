#pragma once

#include "RefCounted.h"

// Parameters of a scanner (input) profile build: the ICC versions it asks
// for and the statistics the build leaves behind (0 until a build fills
// them).
struct _QuvProfileInputParams final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::InputParams;
    static Quartzel::RefPtr<_QuvProfileInputParams> create()
    {
        return Quartzel::RefPtr<_QuvProfileInputParams>::adopt(new _QuvProfileInputParams());
    }

    int profileVersion = 4;
    int embeddedProfileVersion = -1;

    struct Statistics {
        double highlightClipPercent = 0.0;
        double shadowClipPercent = 0.0;
        double neutralRampBumps = 0.0;
        double initialDeltaE = 0.0;
        double maximumInitialDeltaE = 0.0;
        double averageGamma = 0.0;
    };
    Statistics statistics;

private:
    _QuvProfileInputParams() : RefCounted(Kind) {}
};

namespace Quartzel {
using ProfileInputParams = ::_QuvProfileInputParams;
}
