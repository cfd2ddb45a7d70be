/*
 * Writes binary and XML property lists byte by byte, without checking that references make sense,
 * so that tests can build shapes an ordinary writer would not. In the binary form the objects
 * follow the header, their offsets are noted as they are appended, and a shared helper closes the
 * list with the offset table and trailer. The width of references has to be settled before the
 * first object is written, because each container stores its references in that width.
 */
#include "tests/support/PropertyListBytes.h"

#include <algorithm>
#include <utility>

namespace qvtest {

namespace {

// The fewest bytes that hold `largest`: 255 needs 1, 256 needs 2. Stopping at 8 also keeps the
// shift below 64 bits, where it would be undefined.
std::size_t widthFor(std::uint64_t largest) {
    std::size_t width = 1;
    while (width < 8 && (largest >> (8 * width)) != 0) ++width;
    return width;
}

// Most significant byte first: 0x0102 in width 3 gives 00 01 02. The width must not exceed 8, the
// size of the buffer.
void appendBigEndian(std::string& out, std::uint64_t value, std::size_t width) {
    char bytes[8];
    for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
    out.append(bytes, width);
}

// Ends a list whose objects lie at `offsets`.
void appendOffsetTableAndTrailer(std::string& out, const std::vector<std::uint64_t>& offsets, std::size_t referenceWidth,
                                 std::uint64_t root) {
    // The table starts after every object, so a width that holds its position holds each object's
    // offset too.
    const std::uint64_t tableStart = out.size();
    const std::size_t offsetWidth = widthFor(tableStart);
    for (const std::uint64_t offset : offsets) appendBigEndian(out, offset, offsetWidth);
    // The trailer has a fixed 32 bytes: these 6, the two widths, and three numbers of 8 bytes.
    out += std::string(6, '\0');
    out += static_cast<char>(offsetWidth);
    out += static_cast<char>(referenceWidth);
    appendBigEndian(out, offsets.size(), 8);
    appendBigEndian(out, root, 8);
    appendBigEndian(out, tableStart, 8);
}

std::string objectBytes(const BinaryObject& object, std::size_t referenceWidth) {
    std::string out;
    if (object.count < 15) {
        // The low half of the marker holds counts up to 14: a list of 3 starts with 0xA3. A text
        // of 20 bytes starts with 0x5F, then 0x13 (an integer of 8 bytes follows) and the count.
        out += static_cast<char>(object.kind << 4 | object.count);
    } else {
        out += static_cast<char>(object.kind << 4 | 0xF);
        out += static_cast<char>(0x13);
        appendBigEndian(out, object.count, 8);
    }
    for (const std::uint64_t reference : object.references) appendBigEndian(out, reference, referenceWidth);
    return out + object.bytes;
}

}  // namespace

BinaryObject BinaryObject::list(std::vector<std::uint64_t> references) {
    BinaryObject object;
    object.kind = 0xA;
    object.count = references.size();
    object.references = std::move(references);
    return object;
}

BinaryObject BinaryObject::dictionary(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& entries) {
    BinaryObject object;
    object.kind = 0xD;
    object.count = entries.size();
    // All keys come before all values: the pairs (1, 2) and (3, 4) are stored as 1, 3, 2, 4.
    for (const auto& entry : entries) object.references.push_back(entry.first);
    for (const auto& entry : entries) object.references.push_back(entry.second);
    return object;
}

BinaryObject BinaryObject::text(std::string bytes) {
    BinaryObject object;
    object.kind = 0x5;
    object.count = bytes.size();
    object.bytes = std::move(bytes);
    return object;
}

BinaryObject BinaryObject::data(std::string bytes) {
    BinaryObject object = text(std::move(bytes));
    object.kind = 0x4;
    return object;
}

std::string binaryPropertyList(const std::vector<BinaryObject>& objects, std::uint64_t root) {
    // References beyond the last object count as well, so they are written whole instead of being
    // cut: with 2 objects and a reference to 300 the width is 2.
    std::uint64_t largestReference = objects.size();
    for (const auto& object : objects) {
        for (const std::uint64_t reference : object.references) largestReference = std::max(largestReference, reference);
    }
    const std::size_t referenceWidth = widthFor(largestReference);
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects) {
        // Offsets count from the start of the header, so the first object lies at 8.
        offsets.push_back(out.size());
        out += objectBytes(object, referenceWidth);
    }
    appendOffsetTableAndTrailer(out, offsets, referenceWidth, root);
    return out;
}

std::string deepXmlPropertyList(int levels) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict><key>deep</key>";
    out.reserve(out.size() + 16 * static_cast<std::size_t>(levels) + 64);
    // Starts at 1 because the leaf itself takes a level: 3 levels make two arrays, 1 level none.
    for (int i = 1; i < levels; ++i) out += "<array>";
    out += "<string>leaf</string>";
    for (int i = 1; i < levels; ++i) out += "</array>";
    return out + "</dict>\n</plist>\n";
}

std::string deepBinaryPropertyList(int levels) {
    // 0: the root, 1: the key, 2: the leaf, 3...: the lists, each holding the next. Laid out in
    // place rather than through BinaryObject: hundreds of thousands of objects are made quickly.
    const std::uint64_t firstList = 3;
    // With `levels` below 1 this would wrap around to a huge count.
    const std::uint64_t lists = static_cast<std::uint64_t>(levels) - 1;
    const std::uint64_t objectCount = firstList + lists;
    const std::size_t referenceWidth = widthFor(objectCount);
    std::string out = "bplist00";
    out.reserve(16 * objectCount + 64);
    std::vector<std::uint64_t> offsets;
    offsets.reserve(objectCount);
    offsets.push_back(out.size());
    // A dictionary with one pair: the key is object 1, and the value is the first list, or the
    // leaf when there are no lists.
    out += '\xD1';
    appendBigEndian(out, 1, referenceWidth);
    appendBigEndian(out, lists > 0 ? firstList : 2, referenceWidth);
    // The literals are split because the hex escape would otherwise take in the "dee" of "deep" as
    // further digits.
    for (const char* text : {"\x54" "deep", "\x54" "leaf"}) {
        offsets.push_back(out.size());
        out += text;
    }
    for (std::uint64_t i = 0; i < lists; ++i) {
        offsets.push_back(out.size());
        out += '\xA1';
        // The last list refers to the leaf: for 3 levels, object 3 holds 4 and object 4 holds 2.
        appendBigEndian(out, i + 1 < lists ? firstList + i + 1 : 2, referenceWidth);
    }
    appendOffsetTableAndTrailer(out, offsets, referenceWidth, 0);
    return out;
}

}  // namespace qvtest
