#pragma once

#include "Quartzel/QuartzelStatus.h"

namespace Quartzel {

// Thrown inside the engine to end a call with a status; the C boundary turns
// it into the caller's status and never lets it escape.
struct Failure {
    KZRStatus status;
};

[[noreturn]] inline void fail(KZRStatus status)
{
    throw Failure{status};
}

inline void failUnless(bool condition, KZRStatus status)
{
    if (!condition)
        fail(status);
}

}
