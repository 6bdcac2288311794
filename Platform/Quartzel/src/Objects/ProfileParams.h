#pragma once

#include "Failure.h"
#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"

// What display, printer and device-link parameters have in common. They
// share one handle type because the CxF3 calls take any of them; the object
// kind tells which family a handle belongs to.
struct _QuvProfileParams : Quartzel::RefCounted {
    int profileVersion = 4;          // ICC version code 2, 4 or 5
    int embeddedProfileVersion = -1; // -1 none, or an ICC version code

protected:
    explicit _QuvProfileParams(Quartzel::ObjectKind kind) : RefCounted(kind) {}
};

namespace Quartzel {

using ProfileParams = ::_QuvProfileParams;

// The parameters of family T behind a shared handle: KZR_INVALID_HANDLE for
// null, KZR_HANDLE_NOT_VALID for parameters of another family or any other
// object.
template <class T>
T* checkedParams(ProfileParams* handle)
{
    failUnless(handle != nullptr, KZR_INVALID_HANDLE);
    failUnless(handle->objectKind() == T::Kind, KZR_HANDLE_NOT_VALID);
    return static_cast<T*>(handle);
}

}
