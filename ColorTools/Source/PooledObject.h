#pragma once

#include "ObjectPool.h"

#include <new>

namespace Quvx {

// Base of the classes whose objects come from the object pool. The class
// must have a virtual destructor, so that delete passes the size of the
// object's own class.
class PooledObject
{
public:
    static void* operator new(std::size_t size) { return ObjectPool::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ObjectPool::release(block, size); }
    // Construction in place, as containers do, stays available.
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

protected:
    // Never deleted as a PooledObject: its size is not the object's.
    ~PooledObject() = default;
};

}
