#pragma once

#include "Failure.h"
#include "RefCounted.h"

namespace Quartzel {

// The object behind a handle given to the engine: KZR_INVALID_HANDLE for
// null, KZR_HANDLE_NOT_VALID for a handle of another family.
template <class T>
T* checkedHandle(T* handle)
{
    failUnless(handle != nullptr, KZR_INVALID_HANDLE);
    failUnless(handle->objectKind() == T::Kind, KZR_HANDLE_NOT_VALID);
    return handle;
}

// A pointer argument the call cannot do without.
template <class T>
T* requiredPointer(T* pointer)
{
    failUnless(pointer != nullptr, KZR_INVALID_PTR);
    return pointer;
}

}
