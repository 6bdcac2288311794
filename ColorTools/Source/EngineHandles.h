#pragma once

#include <Quartzel.h>

namespace Quvx {

// Owner of one engine object, released when the owner goes.
template <typename Ref, void (*Release)(Ref)>
class EngineHandle
{
public:
    EngineHandle() = default;
    explicit EngineHandle(Ref ref) : m_ref(ref) {}
    ~EngineHandle() { Release(m_ref); }
    EngineHandle(const EngineHandle&) = delete;
    EngineHandle& operator=(const EngineHandle&) = delete;
    EngineHandle(EngineHandle&& other) noexcept : m_ref(other.m_ref) { other.m_ref = nullptr; }
    EngineHandle& operator=(EngineHandle&& other) noexcept
    {
        if (this != &other) {
            Release(m_ref);
            m_ref = other.m_ref;
            other.m_ref = nullptr;
        }
        return *this;
    }

    Ref get() const { return m_ref; }
    // Hands the object to the caller, who releases it.
    Ref take()
    {
        Ref ref = m_ref;
        m_ref = nullptr;
        return ref;
    }
    explicit operator bool() const { return m_ref != nullptr; }

private:
    Ref m_ref = nullptr;
};

using EngineColor = EngineHandle<QuvColorRef, QuvColorRelease>;
using EngineDefinition = EngineHandle<QuvColorSpaceDefinitionRef, QuvColorSpaceDefinitionRelease>;
using EngineIlluminant = EngineHandle<QuvIlluminantRef, QuvIlluminantRelease>;
using EngineTransform = EngineHandle<QuvTransformRef, QuvTransformRelease>;

// An array of colours the engine handed out, given back whole.
class EngineColorArray
{
public:
    EngineColorArray(QuvColorRef* colors, int count) : m_colors(colors), m_count(count) {}
    ~EngineColorArray() { QuvReleaseChart(m_colors, m_colors ? m_count : 0); }
    EngineColorArray(const EngineColorArray&) = delete;
    EngineColorArray& operator=(const EngineColorArray&) = delete;

    // The first colour, or null.
    QuvColorRef first() const { return m_colors && m_count > 0 ? m_colors[0] : nullptr; }

private:
    QuvColorRef* m_colors;
    int m_count;
};

}
