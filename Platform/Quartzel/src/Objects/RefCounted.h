#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace Quartzel {

// What kind of engine object a handle points at; checked at the C boundary so
// that a handle of the wrong family is refused instead of misread.
enum class ObjectKind : std::uint32_t {
    UniString = 0x51550001,
    NameValueMap,
    Color,
    ColorSpaceDefinition,
    Illuminant,
    ViewingEnvironment,
    DisplayParams,
    PrinterParams,
    LinkParams,
    DisplayMatchingParams,
    InkLimit,
    BlackGeneration,
    InkGeneration,
    OBCParams,
    InputParams,
    Profile,
    EditableProfile,
    Transform,
    ProgressControl,
    DisplayInfo,
    Cxf3ProcessFileParams,
    DeviceProfile,
    LinkProfile,
    Link,
    DisplayProfileObject,
    InputProfile,
    DisplayUniformObject,
    TestChartGenerator = 0x51550101,
    PrinterFinder,
    DisplayUnifiedObject,
};

// Base of every engine object behind a handle: an atomic reference count that
// starts at one (the creator's reference) and deletes the object at zero.
class RefCounted {
public:
    explicit RefCounted(ObjectKind kind) noexcept : kind_(kind) {}
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    ObjectKind objectKind() const noexcept { return kind_; }
    void retain() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept
    {
        if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int referenceCount() const noexcept { return count_.load(std::memory_order_acquire); }

protected:
    virtual ~RefCounted() = default;

private:
    ObjectKind kind_;
    std::atomic<int> count_{1};
};

// Owning pointer to a reference-counted object.
template <class T>
class RefPtr {
public:
    RefPtr() noexcept = default;
    RefPtr(std::nullptr_t) noexcept {}
    RefPtr(const RefPtr& other) noexcept : object_(other.object_) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    RefPtr(RefPtr<U>&& other) noexcept : object_(other.leak()) {}
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }

    // Takes over the creator's reference of a new object.
    static RefPtr adopt(T* object) noexcept
    {
        RefPtr result;
        result.object_ = object;
        return result;
    }
    // Adds a reference to an object someone else holds.
    static RefPtr retained(T* object) noexcept
    {
        RefPtr result = adopt(object);
        result.retainObject();
        return result;
    }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }
    // Hands the reference to the caller (to a C handle).
    T* leak() noexcept { return std::exchange(object_, nullptr); }

private:
    void retainObject() noexcept
    {
        if (object_)
            object_->retain();
    }
    void releaseObject() noexcept
    {
        if (object_)
            object_->release();
    }

    T* object_ = nullptr;
};

template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args)
{
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

// Gives back one reference of a handle; null is allowed.
inline void releaseHandle(RefCounted* object) noexcept
{
    if (object)
        object->release();
}

}
