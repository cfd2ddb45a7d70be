/*
 * Tallies heap allocations per thread through hooks that the sanitizer's allocator calls, compiled
 * in only when a sanitizer is detected. Constructing a meter makes sure the hooks are installed,
 * then clears and switches on the calling thread's counts; destroying it switches counting off.
 */
#include "tests/support/AllocationMeter.h"

#include <algorithm>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QV_ALLOCATION_HOOKS 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define QV_ALLOCATION_HOOKS 1
#endif

#ifdef QV_ALLOCATION_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

namespace qvtest {

namespace {

struct Counts {
    bool on = false;
    std::size_t total = 0;
    std::size_t largest = 0;
};

// Each thread has its own counts, so the hook needs no lock; a second meter on the same thread
// would clear the first one's figures.
thread_local Counts counts;

#ifdef QV_ALLOCATION_HOOKS
void onAllocate(const volatile void*, std::size_t size) {
    if (!counts.on) return;
    counts.total += size;
    counts.largest = std::max(counts.largest, size);
}

void onFree(const volatile void*) {}

void installHooksOnce() {
    // The hooks outlive every meter, and installing them again would count each allocation twice.
    static std::once_flag once;
    std::call_once(once, [] { __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree); });
}
#endif

}  // namespace

AllocationMeter::AllocationMeter() {
#ifdef QV_ALLOCATION_HOOKS
    installHooksOnce();
#endif
    counts = Counts{true, 0, 0};
}

AllocationMeter::~AllocationMeter() { counts.on = false; }

bool AllocationMeter::available() {
#ifdef QV_ALLOCATION_HOOKS
    return true;
#else
    return false;
#endif
}

std::size_t AllocationMeter::totalBytes() const { return counts.total; }
std::size_t AllocationMeter::largestBytes() const { return counts.largest; }

}  // namespace qvtest
