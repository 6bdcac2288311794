#pragma once

#include <cstddef>

namespace Quvx {

// Blocks for the many small objects of a chart (colour values, measured
// values, patches), cut from slabs of one block size each: a chart of
// thousands of patches costs a few hundred heap blocks instead of tens of
// thousands. A slab goes back to the heap when its last block is released.
// Any thread may allocate and release, a block also on another thread than
// the one that took it. Blocks are aligned as the heap's own.
class ObjectPool
{
public:
    // Sizes above this go to the ordinary heap.
    static constexpr std::size_t LARGEST_POOLED_SIZE = 248;
    // Each block size keeps at most one empty slab for reuse.
    static constexpr std::size_t SLAB_SIZE = 16 * 1024;

    static void* allocate(std::size_t size);
    // size is the one given to allocate for this block.
    static void release(void* block, std::size_t size) noexcept;

    // Bytes of slabs the pool holds, for every block size together.
    static std::size_t heldBytes();
};

}
