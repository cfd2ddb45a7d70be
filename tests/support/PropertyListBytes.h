#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

// One object of a hand-laid binary property list: a list or a dictionary referring to other
// objects by index, or an ASCII text (bytes above 0x7F are kept as they are).
struct BinaryObject {
    static BinaryObject list(std::vector<std::uint64_t> references);
    // The keys' and the values' references, in pairs.
    static BinaryObject dictionary(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& entries);
    static BinaryObject text(std::string bytes);
    static BinaryObject data(std::string bytes);

    unsigned kind = 0;  // the marker's high half
    std::uint64_t count = 0;
    std::vector<std::uint64_t> references;
    std::string bytes;
};

// The bytes of a binary property list holding `objects` (offset table and trailer included), for
// shapes no writer makes: cycles, references out of range, objects shared many times.
std::string binaryPropertyList(const std::vector<BinaryObject>& objects, std::uint64_t root = 0);

// Property lists with a dictionary at the root whose key "deep" holds lists inside lists, so that
// the deepest value, the text "leaf", lies `levels` (at least 1) levels below the root.
std::string deepXmlPropertyList(int levels);
std::string deepBinaryPropertyList(int levels);

}  // namespace qvtest
