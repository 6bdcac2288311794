#pragma once

#include "QuorvaneDevice/QuorvaneDevice.h"

#include <atomic>
#include <utility>

// The opaque type of the C interface; every framework object derives from it.
struct QuvOpaqueObject {
};

namespace quvdev {

// The kinds of framework objects; QuvGetTypeID answers these numbers.
enum class Kind : unsigned long {
    String = 1,
    Number,
    Array,
    Dictionary,
    Data,
    Receipt,
    Command,
    Response,
    MeasurementSet,
    Measurement,
    MeasurementColor,
    Device,
    Center
};

// Base of every framework object: a kind and a reference count. Permanent objects
// (interned strings, the centre) ignore retain and release.
struct Object : QuvOpaqueObject {
    constexpr Object(Kind objectKind, bool isPermanent)
        : kind(objectKind), permanent(isPermanent), references(1)
    {
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const Kind kind;
    const bool permanent;
    std::atomic<int> references;
};

void retainObject(Object* object);
void releaseObject(Object* object);

inline QuvTypeRef toRef(Object* object)
{
    return object;
}

inline Object* fromRef(QuvTypeRef ref)
{
    return static_cast<Object*>(ref);
}

// The object behind ref when it is of kind T, else null.
template <class T>
T* objectCast(QuvTypeRef ref)
{
    Object* object = fromRef(ref);
    return object && object->kind == T::objectKind ? static_cast<T*>(object) : nullptr;
}

// Owning pointer to a framework object (one reference).
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes a new reference to object.
    explicit Ref(T* object) : m_object(object)
    {
        if (m_object)
            retainObject(m_object);
    }
    // Takes over the reference the caller holds.
    static Ref adopt(T* object)
    {
        Ref ref;
        ref.m_object = object;
        return ref;
    }
    Ref(const Ref& other) : Ref(other.m_object) {}
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Ref()
    {
        if (m_object)
            releaseObject(m_object);
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Hands the reference to the caller.
    T* release() { return std::exchange(m_object, nullptr); }
    QuvTypeRef ref() const { return toRef(m_object); }

private:
    T* m_object = nullptr;
};

}
