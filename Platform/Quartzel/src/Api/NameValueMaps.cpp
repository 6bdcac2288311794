/*
 * Offers a reference-counted map from strings to strings through handles, with each operation run
 * inside apiCall. Strings put in are retained for the map, and strings handed out carry a
 * reference that the caller must release.
 */
#include "ApiCall.h"
#include "../Objects/NameValueMap.h"
#include "Quartzel/QuartzelStrings.h"

using namespace Quartzel;

QuvNameValueMapRef QuvNameValueMapCreate(KZRStatus* status) noexcept
{
    return apiCall(status, [] { return NameValueMap::create().leak(); });
}

void QuvNameValueMapAddValue(QuvNameValueMapRef map, QuvUniStringRef name, QuvUniStringRef value,
                             KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        NameValueMap* target = checkedHandle(map);
        // The map takes references of its own, so the caller still owns, and still releases, the
        // name and value passed in.
        target->set(UniStringPtr::retained(checkedHandle(name)), UniStringPtr::retained(checkedHandle(value)));
    });
}

void QuvNameValueMapAppend(QuvNameValueMapRef destination, QuvNameValueMapRef source, KZRStatus* status) noexcept
{
    apiCall(status, [&] { checkedHandle(destination)->append(*checkedHandle(source)); });
}

QuvUniStringRef* QuvNameValueMapGetNames(QuvNameValueMapRef map, int* count, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        NameValueMap* source = checkedHandle(map);
        // Checked before the array is made and names are retained, so a null count leaves no
        // references behind without an owner.
        requiredPointer(count);
        QuvUniStringRef* names = source->namesArray();
        for (const auto& entry : source->entries())
            entry.first->retain(); // one reference per name for the caller
        *count = static_cast<int>(source->size());
        return names;
    });
}

QuvUniStringRef QuvNameValueMapGetValue(QuvNameValueMapRef map, QuvUniStringRef name, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        UniStringPtr value = checkedHandle(map)->value(checkedHandle(name)->wide());
        // An absent name is reported as its own status, not passed off as a successful null
        // result.
        failUnless(bool(value), KZR_NOT_PRESENT);
        return value.leak();
    });
}

void QuvNameValueMapRelease(QuvNameValueMapRef map) noexcept
{
    releaseHandle(map);
}
