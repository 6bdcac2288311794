#include "ObjectPool.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace Quvx {

namespace {

// Each block ends with a pointer to its slab; blocks are multiples of 16 bytes.
constexpr std::size_t TRAILER_SIZE = sizeof(void*);
constexpr std::size_t GRANULE = 16;
constexpr std::size_t SIZE_COUNT = (ObjectPool::LARGEST_POOLED_SIZE + TRAILER_SIZE) / GRANULE;

struct FreeBlock {
    FreeBlock* next;
};

struct Slab {
    Slab* previous = nullptr;
    Slab* next = nullptr;
    FreeBlock* freeBlocks = nullptr;
    char* unused = nullptr; // blocks never handed out begin here
    char* end = nullptr;
    std::size_t used = 0;
    bool hasRoomListed = false;
};

constexpr std::size_t SLAB_HEADER_SIZE = (sizeof(Slab) + GRANULE - 1) / GRANULE * GRANULE;

std::atomic<std::size_t> g_heldBytes{0};

// The slabs of one block size: those with room in a list, full ones found
// again through the trailer of a block released.
class BlockSize
{
public:
    std::size_t stride = 0;

    void* allocate()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Slab* slab = m_withRoom ? m_withRoom : listedNewSlab();
        char* block;
        if (slab->freeBlocks) {
            block = reinterpret_cast<char*>(slab->freeBlocks);
            slab->freeBlocks = slab->freeBlocks->next;
        } else {
            block = slab->unused;
            slab->unused += stride;
            *reinterpret_cast<Slab**>(block + stride - TRAILER_SIZE) = slab;
        }
        // Under AddressSanitizer a released block stays unreadable until handed out again.
        ASAN_UNPOISON_MEMORY_REGION(block, stride - TRAILER_SIZE);
        ++slab->used;
        if (!slab->freeBlocks && slab->unused + stride > slab->end)
            unlist(slab);
        return block;
    }

    void release(void* block) noexcept
    {
        Slab* slab = *reinterpret_cast<Slab**>(static_cast<char*>(block) + stride - TRAILER_SIZE);
        std::lock_guard<std::mutex> lock(m_mutex);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = slab->freeBlocks;
        slab->freeBlocks = freed;
        ASAN_POISON_MEMORY_REGION(freed + 1, stride - TRAILER_SIZE - sizeof(FreeBlock));
        if (--slab->used == 0) {
            if (slab->hasRoomListed)
                unlist(slab);
            keepOrFree(slab);
        } else if (!slab->hasRoomListed) {
            list(slab);
        }
    }

private:
    Slab* listedNewSlab()
    {
        Slab* slab = m_spare;
        m_spare = nullptr;
        if (!slab) {
            void* memory = std::malloc(ObjectPool::SLAB_SIZE);
            if (!memory)
                throw std::bad_alloc();
            slab = new (memory) Slab;
            g_heldBytes += ObjectPool::SLAB_SIZE;
        }
        slab->freeBlocks = nullptr;
        slab->unused = reinterpret_cast<char*>(slab) + SLAB_HEADER_SIZE;
        slab->end = reinterpret_cast<char*>(slab) + ObjectPool::SLAB_SIZE;
        list(slab);
        return slab;
    }

    // One empty slab stays, so that a size used and freed in turn does not go to the heap each time.
    void keepOrFree(Slab* slab)
    {
        if (!m_spare) {
            m_spare = slab;
            return;
        }
        ASAN_UNPOISON_MEMORY_REGION(slab, ObjectPool::SLAB_SIZE);
        slab->~Slab();
        std::free(slab);
        g_heldBytes -= ObjectPool::SLAB_SIZE;
    }

    void list(Slab* slab)
    {
        slab->previous = nullptr;
        slab->next = m_withRoom;
        if (m_withRoom)
            m_withRoom->previous = slab;
        m_withRoom = slab;
        slab->hasRoomListed = true;
    }

    void unlist(Slab* slab)
    {
        if (slab->previous)
            slab->previous->next = slab->next;
        else
            m_withRoom = slab->next;
        if (slab->next)
            slab->next->previous = slab->previous;
        slab->previous = slab->next = nullptr;
        slab->hasRoomListed = false;
    }

    std::mutex m_mutex;
    Slab* m_withRoom = nullptr;
    Slab* m_spare = nullptr;
};

// Made on first use and never destroyed: objects may be released while
// static objects are destroyed at exit.
BlockSize* blockSizes()
{
    static BlockSize* sizes = [] {
        auto* all = new BlockSize[SIZE_COUNT];
        for (std::size_t i = 0; i < SIZE_COUNT; ++i)
            all[i].stride = (i + 1) * GRANULE;
        return all;
    }();
    return sizes;
}

BlockSize& blockSizeFor(std::size_t size)
{
    return blockSizes()[(size + TRAILER_SIZE - 1) / GRANULE];
}

}

void* ObjectPool::allocate(std::size_t size)
{
    if (size == 0 || size > LARGEST_POOLED_SIZE)
        return ::operator new(size);
    return blockSizeFor(size).allocate();
}

void ObjectPool::release(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size == 0 || size > LARGEST_POOLED_SIZE)
        ::operator delete(block);
    else
        blockSizeFor(size).release(block);
}

std::size_t ObjectPool::heldBytes()
{
    return g_heldBytes;
}

}
