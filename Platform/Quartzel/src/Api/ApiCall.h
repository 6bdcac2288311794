#pragma once

#include "../Objects/Failure.h"
#include "../Objects/Handles.h"
#include "Quartzel/QuartzelTypes.h"

#include <new>
#include <type_traits>

// The C boundary: every exported function runs its body through one of these,
// which turn a Quartzel::Failure or any other exception into a status and make
// sure nothing is thrown to the caller.
namespace Quartzel {

inline void reportStatus(KZRStatus* status, KZRStatus value) noexcept
{
    if (status)
        *status = value;
}

// Runs body; on success sets the status to 0 and returns body's result, on
// failure sets the status and returns `failed`.
template <class Result, class Body>
Result apiCall(KZRStatus* status, Result failed, Body&& body) noexcept
{
    KZRStatus outcome = KZR_UNEXPECTED_EXCEPTION;
    try {
        Result result = body();
        reportStatus(status, KZR_SUCCESS);
        return result;
    } catch (const Failure& failure) {
        outcome = failure.status;
    } catch (const std::bad_alloc&) {
        outcome = KZR_MEM_ALLOC_ERROR;
    } catch (...) {
    }
    reportStatus(status, outcome);
    return failed;
}

// The same for bodies without a result, and for results whose failure value
// is their default (null, 0, false).
template <class Body>
auto apiCall(KZRStatus* status, Body&& body) noexcept -> decltype(body())
{
    using Result = decltype(body());
    if constexpr (std::is_void_v<Result>) {
        apiCall(status, 0, [&] {
            body();
            return 0;
        });
    } else {
        return apiCall(status, Result{}, std::forward<Body>(body));
    }
}

// For functions that return their status instead of taking a status pointer.
template <class Body>
KZRStatus apiStatus(Body&& body) noexcept
{
    KZRStatus status = KZR_SUCCESS;
    apiCall(&status, std::forward<Body>(body));
    return status;
}

// For functions without any status: the failure only shows in the result.
template <class Result, class Body>
Result apiQuiet(Result failed, Body&& body) noexcept
{
    return apiCall(nullptr, failed, std::forward<Body>(body));
}

// What every function not yet built answers.
template <class Result = void>
Result notImplemented(KZRStatus* status) noexcept
{
    reportStatus(status, KZR_NOT_IMPLEMENTED);
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

}
