#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace Quartzel {

// Runs body(i) for i in [0, count) on the machine's cores, handing out one
// index at a time. The first exception of a body is rethrown here once all
// threads have stopped.
template <class Body>
void parallelFor(int count, const Body& body)
{
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, std::min(count, 8));
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (int i = next++; i < count && !failed; i = next++) {
            try {
                body(i);
            } catch (...) {
                if (!failed.exchange(true))
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

}
