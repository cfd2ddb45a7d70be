#pragma once

#include <cstddef>

namespace qvtest {

// Counts the heap allocations made on the calling thread while it lives (sanitized builds
// only: the sanitizer's allocator reports each one). Meters do not nest.
class AllocationMeter {
public:
    AllocationMeter();
    ~AllocationMeter();
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    // False in a build without the sanitizer's allocator: nothing is counted.
    static bool available();
    // The bytes of every allocation made so far, freed ones included.
    std::size_t totalBytes() const;
    std::size_t largestBytes() const;
};

}  // namespace qvtest
