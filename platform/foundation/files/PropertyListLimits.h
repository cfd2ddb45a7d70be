#pragma once

#include <cstddef>
#include <string_view>

namespace fnd {

// What a property list may hold before its bytes reach the parser. The parser reads and frees
// nested containers recursively (a deep enough file overflows the stack) and copies a binary
// list's shared object once for every reference to it, so these limits are checked first, by a
// linear scan of XML and an iterative walk of a binary list's object table.
struct PropertyListLimits {
    static constexpr std::size_t kMaxBytes = 16u << 20;
    // Levels below the root: the root's own values are one level down.
    static constexpr int kMaxDepth = 512;
    // Values of a binary list, a shared object counted once for every reference to it.
    static constexpr std::size_t kMaxBinaryValues = 1u << 20;
    // Bytes of texts and data that the parser copies out of a binary list, a shared object
    // weighed once for every reference to it: a list of one megabyte could otherwise make it
    // copy many gigabytes.
    static constexpr std::size_t kMaxBinaryCopiedBytes = 64u << 20;
};

// True when the bytes (a binary list when they start with kBinaryPropertyListHeader, XML
// otherwise) are within the limits above. False as well for anything the scans cannot follow
// exactly as the parser would: such bytes are refused rather than passed on.
bool withinPropertyListLimits(std::string_view bytes);
bool xmlPropertyListWithinLimits(std::string_view bytes);
bool binaryPropertyListWithinLimits(std::string_view bytes);

inline constexpr std::string_view kBinaryPropertyListHeader = "bplist00";

}  // namespace fnd
