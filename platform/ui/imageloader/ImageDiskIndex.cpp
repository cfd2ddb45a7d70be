/*
 * Keeps the same entries in two orders, by name for lookup and by time then name for eviction,
 * with a running byte total that each change updates.
 */
#include "platform/ui/imageloader/ImageDiskIndex.h"

namespace ui {

void ImageDiskIndex::put(const std::string& name, Time written, std::uint64_t bytes) {
    // Without this an overwrite would leave the old time in `byAge_` and count both sizes: 10 then
    // 25 bytes would total 35, not 25.
    erase(name);
    entries_.emplace(name, Known{written, bytes});
    byAge_.emplace(written, name);
    total_ += bytes;
}

void ImageDiskIndex::erase(const std::string& name) {
    const auto found = entries_.find(name);
    if (found == entries_.end()) return;
    // The stored time is needed to find the pair, so the name's record is erased last.
    byAge_.erase({found->second.written, name});
    total_ -= found->second.bytes;
    entries_.erase(found);
}

void ImageDiskIndex::clear() {
    entries_.clear();
    byAge_.clear();
    total_ = 0;
}

std::optional<ImageDiskIndex::Entry> ImageDiskIndex::oldestAfter(const std::optional<Entry>& after) const {
    // Searches by value, so `after` may have been erased in the meantime.
    const auto next = after ? byAge_.upper_bound({after->written, after->name}) : byAge_.begin();
    if (next == byAge_.end()) return std::nullopt;
    return Entry{next->second, next->first, entries_.at(next->second).bytes};
}

}  // namespace ui
