#pragma once

#include <cstddef>
#include <functional>

namespace Quartzel::PrinterProfile {

// Runs task(0) .. task(count - 1) on up to `threads` threads (0 = one per
// core), each task once, in no particular order. Stops handing out tasks once
// cancelled() answers true; returns false in that case.
bool runParallel(size_t count, unsigned threads, const std::function<void(size_t)>& task,
    const std::function<bool()>& cancelled);

unsigned threadCount(unsigned requested);

}
