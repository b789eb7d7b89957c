/*
 * Keeps the thread setting in one relaxed atomic, since it orders no other data. A setting of 0
 * means the cores from the Linux affinity mask, else hardware_concurrency, else 1.
 */
#include "python/src/thread_count.h"

#include <atomic>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {
std::atomic<int> g_threadSetting{0};  // 0: every available core
}

int availableCores() {
#if defined(__linux__)
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        int count = CPU_COUNT(&cores);
        if (count > 0) return count;
    }
#endif
    unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

int threadCount() {
    int setting = g_threadSetting.load(std::memory_order_relaxed);
    return setting > 0 ? setting : availableCores();
}

// Negative settings are stored as 0, the default.
void setThreadCount(int threads) { g_threadSetting.store(threads > 0 ? threads : 0, std::memory_order_relaxed); }
