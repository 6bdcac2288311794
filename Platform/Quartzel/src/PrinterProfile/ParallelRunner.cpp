/*
 * Shares task indexes among threads through one atomic counter and returns only after every worker
 * has finished.
 */
#include "ParallelRunner.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Quartzel::PrinterProfile {

unsigned threadCount(unsigned requested)
{
    if (requested > 0)
        return requested;
    // The library may report 0 when the core count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

bool runParallel(size_t count, unsigned threads, const std::function<void(size_t)>& task,
    const std::function<bool()>& cancelled)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    auto work = [&] {
        for (;;) {
            // Asked before each index is taken, and from several threads at once; a task already
            // running is completed.
            if (cancelled && cancelled()) {
                stopped = true;
                return;
            }
            const size_t index = next.fetch_add(1);
            if (index >= count)
                return;
            task(index);
        }
    };
    const unsigned workers = unsigned(std::min<size_t>(threadCount(threads), std::max<size_t>(count, 1)));
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < workers; ++i)
        pool.emplace_back(work);
    // The calling thread is a worker too, so one worker starts no thread.
    work();
    for (std::thread& thread : pool)
        thread.join();
    return !stopped;
}

}
