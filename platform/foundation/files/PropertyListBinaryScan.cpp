#include "platform/foundation/files/PropertyListLimits.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace fnd {

namespace {

constexpr std::size_t kBinaryTrailerBytes = 32;
static_assert(PropertyListLimits::kMaxDepth < 0xFFFF && PropertyListLimits::kMaxBinaryValues < 0xFFFFFFFF &&
                  PropertyListLimits::kMaxBinaryCopiedBytes < 0xFFFFFFFF,
              "what the walk keeps of each object fits its fields");

std::uint64_t bigEndianAt(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The trailer's description of a binary list: every object's offset is in the offset table,
// and containers name their values by index into that table.
struct BinaryListLayout {
    std::size_t offsetWidth = 0;
    std::size_t referenceWidth = 0;
    std::uint64_t objectCount = 0;
    std::uint64_t root = 0;
    // Objects lie between the header and the offset table.
    std::size_t tableStart = 0;
};

std::optional<BinaryListLayout> binaryListLayout(std::string_view bytes) {
    if (bytes.size() < kBinaryPropertyListHeader.size() + kBinaryTrailerBytes) return std::nullopt;
    const std::size_t trailer = bytes.size() - kBinaryTrailerBytes;
    BinaryListLayout layout;
    layout.offsetWidth = static_cast<unsigned char>(bytes[trailer + 6]);
    layout.referenceWidth = static_cast<unsigned char>(bytes[trailer + 7]);
    layout.objectCount = bigEndianAt(bytes, trailer + 8, 8);
    layout.root = bigEndianAt(bytes, trailer + 16, 8);
    const std::uint64_t tableStart = bigEndianAt(bytes, trailer + 24, 8);
    const bool widthsFit = layout.offsetWidth >= 1 && layout.offsetWidth <= 8 && layout.referenceWidth >= 1 &&
                           layout.referenceWidth <= 8;
    // An object that no value refers to is no value either: a list holding more objects than
    // values it may hold is refused with them.
    if (!widthsFit || layout.objectCount == 0 || layout.objectCount > PropertyListLimits::kMaxBinaryValues ||
        layout.root >= layout.objectCount || tableStart < kBinaryPropertyListHeader.size() || tableStart > trailer ||
        layout.objectCount * layout.offsetWidth > trailer - tableStart) {
        return std::nullopt;
    }
    layout.tableStart = static_cast<std::size_t>(tableStart);
    return layout;
}

// Walks the objects reachable from the root with a stack of its own, depth first, each object
// entered once: what lies below an object already walked (its height, its count of values) is
// remembered. Refuses a reference out of range, a cycle, a value deeper than the limit and more
// values in all than the limit, more bytes of texts and data in all than the parser may copy, as
// well as any container whose bytes do not fit. A shared object counts once for every reference,
// its bytes as well: the parser copies it whole for each.
class BinaryListWalk {
public:
    BinaryListWalk(std::string_view bytes, const BinaryListLayout& layout)
        : bytes_(bytes),
          layout_(layout),
          state_(layout.objectCount, State::unseen),
          height_(layout.objectCount, 0),
          values_(layout.objectCount, 0),
          bytesBelow_(layout.objectCount, 0) {}

    bool run() {
        if (!enter(layout_.root)) return false;
        while (!path_.empty()) {
            Frame& frame = path_.back();
            if (frame.next == frame.referenceCount) {
                if (!leave()) return false;
                continue;
            }
            const std::uint64_t child =
                bigEndianAt(bytes_, frame.references + frame.next * layout_.referenceWidth, layout_.referenceWidth);
            ++frame.next;
            if (child >= layout_.objectCount || state_[child] == State::onPath) return false;
            if (state_[child] == State::unseen) {
                // The child's own level is the path's length.
                if (path_.size() > static_cast<std::size_t>(PropertyListLimits::kMaxDepth) || !enter(child)) return false;
                continue;
            }
            if (path_.size() + height_[child] > static_cast<std::size_t>(PropertyListLimits::kMaxDepth)) return false;
            frame.height = std::max<std::size_t>(frame.height, height_[child] + 1);
            frame.values += values_[child];
            frame.bytes += bytesBelow_[child];
            if (!withinCounts(frame)) return false;
        }
        return true;
    }

private:
    enum class State : std::uint8_t { unseen, onPath, walked };

    struct Frame {
        std::uint64_t object = 0;
        std::size_t references = 0;  // where the references begin
        std::uint64_t referenceCount = 0;
        std::uint64_t next = 0;
        std::size_t height = 0;  // levels below the object walked so far
        std::uint64_t values = 1;  // the object and the values below it walked so far
        std::uint64_t bytes = 0;  // bytes of texts and data in the object and below it so far
    };

    static bool withinCounts(const Frame& frame) {
        return frame.values <= PropertyListLimits::kMaxBinaryValues &&
               frame.bytes <= PropertyListLimits::kMaxBinaryCopiedBytes;
    }

    bool enter(std::uint64_t object) {
        Frame frame;
        frame.object = object;
        if (!readReferences(frame)) return false;
        state_[object] = State::onPath;
        path_.push_back(frame);
        return true;
    }

    bool leave() {
        const Frame done = path_.back();
        path_.pop_back();
        state_[done.object] = State::walked;
        height_[done.object] = static_cast<std::uint16_t>(done.height);
        values_[done.object] = static_cast<std::uint32_t>(done.values);
        bytesBelow_[done.object] = static_cast<std::uint32_t>(done.bytes);
        if (path_.empty()) return true;
        Frame& parent = path_.back();
        parent.height = std::max(parent.height, done.height + 1);
        parent.values += done.values;
        parent.bytes += done.bytes;
        return withinCounts(parent);
    }

    // Where an object's references lie and how many there are (none for a value that holds
    // none), or the bytes of its text or data; false when the object or its references fall
    // outside the object area, or when its bytes alone pass the limit.
    bool readReferences(Frame& frame) const {
        const std::uint64_t offset = bigEndianAt(
            bytes_, layout_.tableStart + static_cast<std::size_t>(frame.object) * layout_.offsetWidth, layout_.offsetWidth);
        const std::size_t end = layout_.tableStart;
        if (offset < kBinaryPropertyListHeader.size() || offset >= end) return false;
        std::size_t position = static_cast<std::size_t>(offset);
        const auto marker = static_cast<unsigned char>(bytes_[position++]);
        const unsigned kind = marker >> 4;
        // Data, texts and the lists, sets and dictionaries that refer to their values carry a count.
        const bool container = kind >= 0xA && kind <= 0xD;
        if (!container && (kind < 0x4 || kind > 0x7)) return true;
        std::uint64_t count = marker & 0xF;
        if (count == 0xF) {
            if (position >= end) return false;
            const auto countMarker = static_cast<unsigned char>(bytes_[position++]);
            const std::size_t width = std::size_t{1} << (countMarker & 0xF);
            if ((countMarker & 0xF0) != 0x10 || width > 8 || width > end - position) return false;
            count = bigEndianAt(bytes_, position, width);
            position += width;
        }
        if (!container) {
            frame.bytes = copiedBytes(kind, count);
            return frame.bytes <= PropertyListLimits::kMaxBinaryCopiedBytes;
        }
        // A dictionary refers to its keys and then to its values.
        const std::uint64_t perEntry = kind == 0xD ? 2 : 1;
        if (count > (end - position) / layout_.referenceWidth / perEntry) return false;
        frame.references = position;
        frame.referenceCount = count * perEntry;
        return true;
    }

    // What the parser makes of data or text of `count` units: UTF-16 text becomes UTF-8, up to
    // three bytes for each unit. (Counts past the limit are not multiplied, so nothing overflows.)
    static std::uint64_t copiedBytes(unsigned kind, std::uint64_t count) {
        if (count > PropertyListLimits::kMaxBinaryCopiedBytes) return count;
        return kind == 0x6 ? count * 3 : count;
    }

    std::string_view bytes_;
    BinaryListLayout layout_;
    std::vector<State> state_;
    // Within the limits, both fit: no more is kept of an object that exceeds them.
    std::vector<std::uint16_t> height_;
    std::vector<std::uint32_t> values_;
    std::vector<std::uint32_t> bytesBelow_;
    std::vector<Frame> path_;
};

}  // namespace

bool binaryPropertyListWithinLimits(std::string_view bytes) {
    if (bytes.size() > PropertyListLimits::kMaxBytes || !bytes.starts_with(kBinaryPropertyListHeader)) return false;
    const auto layout = binaryListLayout(bytes);
    return layout && BinaryListWalk(bytes, *layout).run();
}

bool withinPropertyListLimits(std::string_view bytes) {
    return bytes.starts_with(kBinaryPropertyListHeader) ? binaryPropertyListWithinLimits(bytes)
                                                        : xmlPropertyListWithinLimits(bytes);
}

}  // namespace fnd
