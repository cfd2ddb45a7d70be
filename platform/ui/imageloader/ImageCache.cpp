/*
 * Keeps pictures by key in two separate tiers: decoded images in memory and stored bytes as files
 * in a folder. The memory map, its recency list and the running cost change together under
 * `mutex_`; the folder's writes and removals and its index go under `diskMutex_`. A disk write
 * replaces the file, records it in the index and then trims by age and budget. The age and budget
 * settings are guarded by `mutex_`, so disk work takes `mutex_` briefly while holding
 * `diskMutex_`; taking the two in the opposite order could deadlock.
 */
#include "platform/ui/imageloader/ImageCache.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/StoredFile.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace ui {

namespace fs = std::filesystem;

namespace {

// File times carry the clock's reading, so that expiry follows fnd::Clock.
fs::file_time_type fileTimeFor(double secondsSince1970) {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(secondsSince1970));
    return fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point(sinceEpoch));
}

double secondsOf(fs::file_time_type time) {
    const auto system = fs::file_time_type::clock::to_sys(time);
    return std::chrono::duration<double>(system.time_since_epoch()).count();
}

// The comparison is strict: with a maximum age of 60, a file written at 1000 is still fresh at
// 1060 and old just after. A maximum of 0 or less turns expiry off.
bool isOlderThan(fs::file_time_type written, double maxAge) {
    return maxAge > 0 && fnd::Clock::current().now() - secondsOf(written) > maxAge;
}

// Entries are named by an MD5 in hex; anything else in the folder (a write's temporary) is left alone.
bool isEntryName(const fs::path& name) {
    const std::string text = name.string();
    return text.size() == 32 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

struct DiskEntry {
    fs::path path;
    fs::file_time_type written;
    std::uintmax_t bytes = 0;
};

// The folder's entries.
std::vector<DiskEntry> diskEntries(const fs::path& folder) {
    std::vector<DiskEntry> entries;
    std::error_code error;
    // The error-code overloads keep a missing folder from throwing: the loop then ends at once and
    // the result is empty.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!isEntryName(it->path().filename()) || !it->is_regular_file(error)) continue;
        const auto bytes = it->file_size(error);
        const auto written = it->last_write_time(error);
        if (!error) entries.push_back({it->path(), written, bytes});
        error.clear();
    }
    return entries;
}

}  // namespace

ImageCache::ImageCache(fs::path folder) : folder_(std::move(folder)) {}

// Four bytes per pixel for each frame, every frame counted at the image's own size: 100 x 100
// pixels cost 40,000, and ten animated frames of that size 400,000.
std::uint64_t ImageCache::costOf(const gfx::Image& image) {
    if (image.isNull()) return 0;
    // Widened before multiplying, so that large dimensions do not overflow int.
    const std::uint64_t frame = std::uint64_t(image.pixelWidth()) * std::uint64_t(image.pixelHeight()) * 4;
    const std::size_t frames = image.isAnimated() ? image.frames().size() : 1;
    // An animated image with no frames listed still costs one frame.
    return frame * std::max<std::size_t>(frames, 1);
}

std::optional<gfx::Image> ImageCache::memoryImage(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto found = memory_.find(key);
    if (found == memory_.end()) return std::nullopt;
    // A hit becomes the most recent. splice() relinks the node without invalidating iterators, so
    // the entry's `order` stays valid.
    lru_.splice(lru_.begin(), lru_, found->second.order);
    return found->second.image;
}

void ImageCache::storeInMemory(const std::string& key, const gfx::Image& image) {
    // A null image is ignored and leaves an earlier picture under the key in place.
    if (image.isNull()) return;
    std::lock_guard lock(mutex_);
    // The old entry goes first, with its cost and list node; otherwise its cost would be counted
    // twice and the key would stand twice in the list.
    if (const auto found = memory_.find(key); found != memory_.end()) {
        cost_ -= found->second.cost;
        lru_.erase(found->second.order);
        memory_.erase(found);
    }
    // Pushed before the entry is made, because the entry keeps the iterator to this node.
    lru_.push_front(key);
    const std::uint64_t cost = costOf(image);
    memory_.emplace(key, Entry{image, cost, lru_.begin()});
    cost_ += cost;
    evictLocked();
}

// Drops pictures from the least recent end until the cost fits. At the default limit of 67,108,864
// bytes, sixteen pictures of 1000 x 1000 (4,000,000 each) fit, and a seventeenth evicts one. The
// caller holds `mutex_`.
void ImageCache::evictLocked() {
    // The newest entry stays even when it alone is over the limit.
    while (costLimit_ > 0 && cost_ > costLimit_ && lru_.size() > 1) {
        // Each key in the list has an entry in the map, so the lookup succeeds; the node is popped
        // last because its key is needed here.
        const auto found = memory_.find(lru_.back());
        cost_ -= found->second.cost;
        memory_.erase(found);
        lru_.pop_back();
    }
}

void ImageCache::removeFromMemory(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto found = memory_.find(key);
    if (found == memory_.end()) return;
    cost_ -= found->second.cost;
    lru_.erase(found->second.order);
    memory_.erase(found);
}

void ImageCache::clearMemory() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    lru_.clear();
    cost_ = 0;
}

std::uint64_t ImageCache::memoryCost() const {
    std::lock_guard lock(mutex_);
    return cost_;
}

std::uint64_t ImageCache::totalCostLimit() const {
    std::lock_guard lock(mutex_);
    return costLimit_;
}

void ImageCache::setTotalCostLimit(std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    costLimit_ = bytes;
    evictLocked();
}

// Hashing gives a file name of fixed length without path separators, whatever the key contains.
fs::path ImageCache::diskPathForKey(const std::string& key) const { return folder_ / fnd::md5Hex(key); }

// Takes `mutex_` only to copy the age, so callers must not hold it already; the file is examined
// after the lock is released.
bool ImageCache::isExpired(const fs::path& file) const {
    double maxAge = 0;
    {
        std::lock_guard lock(mutex_);
        maxAge = maxAge_;
    }
    if (maxAge <= 0) return false;
    std::error_code error;
    const auto written = fs::last_write_time(file, error);
    // A file whose time cannot be read counts as expired, which includes one that is missing. With
    // expiry turned off that check is never reached, so callers that care test for existence
    // themselves.
    return error || isOlderThan(written, maxAge);
}

bool ImageCache::diskImageExists(const std::string& key) const {
    const fs::path path = diskPathForKey(key);
    return fnd::FileSystem::exists(path) && !isExpired(path);
}

std::optional<std::string> ImageCache::diskData(const std::string& key) {
    const fs::path path = diskPathForKey(key);
    if (!fnd::FileSystem::exists(path)) return std::nullopt;
    if (isExpired(path)) {
        std::lock_guard lock(diskMutex_);
        // Asked again under the lock, because a write may have replaced the file with a fresh one
        // since the first check.
        if (isExpired(path)) removeEntryFileLocked(path.filename().string());
        return std::nullopt;
    }
    // A damaged entry (too large, no regular file) is set aside like any stored file.
    const auto stored = fnd::readStoredFile(path, fnd::textFormat(kMaxDiskEntryBytes));
    if (!stored.wasRead()) {
        // Set aside, the entry no longer counts against the cache's total.
        std::lock_guard lock(diskMutex_);
        std::error_code error;
        // symlink_status looks at the name itself and does not follow a link, so a link with no
        // target still counts as present and stays in the index.
        if (!fs::exists(fs::symlink_status(path, error))) diskIndex_.erase(path.filename().string());
        return std::nullopt;
    }
    return stored.value.get<std::string>();
}

bool ImageCache::storeOnDisk(const std::string& key, const std::string& bytes) {
    std::error_code error;
    const fs::path path = diskPathForKey(key);
    std::lock_guard lock(diskMutex_);
    if (!fs::is_directory(folder_, error)) {
        // A folder made anew (at first use, or after something outside the cache removed it)
        // holds nothing yet.
        fnd::FileSystem::createDirectory(folder_);
        diskIndex_.clear();
        // Marking the empty index as complete spares a listing of the new folder.
        diskIndexed_ = true;
    }
    ImageDiskIndex& index = diskIndexLocked();
    // A failed write returns before the index is touched, so the totals stay as they were.
    if (!fnd::AtomicFile::write(path, std::string_view(bytes))) return false;
    const auto written = fileTimeFor(fnd::Clock::current().now());
    fs::last_write_time(path, written, error);
    // Takes the same time as the file was given, and replaces the record of an earlier file of
    // that name, so an overwrite is not added twice.
    index.put(path.filename().string(), written, bytes.size());
    trimDiskLocked(path.filename().string());
    return true;
}

// Later calls return the index without touching the folder, so each write or removal made by the
// cache must be reported to it. The caller holds `diskMutex_`.
ImageDiskIndex& ImageCache::diskIndexLocked() {
    if (diskIndexed_) return diskIndex_;
    diskIndex_.clear();
    for (const auto& entry : diskEntries(folder_)) {
        diskIndex_.put(entry.path.filename().string(), entry.written, entry.bytes);
    }
    diskIndexed_ = true;
    ++folderScans_;
    return diskIndex_;
}

bool ImageCache::removeEntryFileLocked(const std::string& name) {
    std::error_code error;
    fs::remove(folder_ / name, error);  // a file already gone counts as removed
    if (error) return false;
    diskIndex_.erase(name);
    return true;
}

void ImageCache::trimDiskLocked(const std::string& newest) {
    // Both getters lock `mutex_`, so this must not be called with it held.
    const double maxAge = maxCacheAge();
    const std::uint64_t budget = diskBudget();
    const ImageDiskIndex& index = diskIndexLocked();
    // Oldest first: the files past the age come first, and past the budget the oldest go.
    std::optional<ImageDiskIndex::Entry> kept;
    // Each pass either removes the entry, so that the next call finds a new oldest, or moves
    // `kept` past it; the loop therefore ends even when files cannot be removed. With a budget of
    // 100 and files of 40, 50 and 30 from oldest to newest, the total of 120 falls to 80 after the
    // first removal and the loop stops.
    while (const auto entry = index.oldestAfter(kept)) {
        const bool overBudget = budget > 0 && index.totalBytes() > budget;
        // The order is by age, so once one entry is young enough the later ones are too.
        if (!overBudget && !isOlderThan(entry->written, maxAge)) break;
        if (entry->name == newest || !removeEntryFileLocked(entry->name)) kept = entry;
    }
}

void ImageCache::removeFromDisk(const std::string& key) {
    std::lock_guard lock(diskMutex_);
    const fs::path path = diskPathForKey(key);
    fnd::FileSystem::removeItem(path);
    diskIndex_.erase(path.filename().string());
}

void ImageCache::clearDisk() {
    std::lock_guard lock(diskMutex_);
    std::error_code error;
    // Takes everything in the folder, not just names that look like entries; the folder itself
    // stays.
    for (const auto& entry : fs::directory_iterator(folder_, error)) fs::remove_all(entry.path(), error);
    // What could not be removed is counted again at the next write.
    diskIndex_.clear();
    diskIndexed_ = false;
}

// May list the folder if the index has not been filled yet.
std::uint64_t ImageCache::diskEntryBytes() {
    std::lock_guard lock(diskMutex_);
    return diskIndexLocked().totalBytes();
}

std::size_t ImageCache::diskFolderScans() const {
    std::lock_guard lock(diskMutex_);
    return folderScans_;
}

std::uint64_t ImageCache::diskSize() const { return fnd::FileSystem::folderSize(folder_); }

std::size_t ImageCache::diskCount() const {
    std::error_code error;
    std::size_t count = 0;
    // Reads the folder and not the index, and counts regular files of whatever name.
    for (const auto& entry : fs::directory_iterator(folder_, error)) count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// Removes nothing by itself; existing files are judged by the new age when next read, trimmed or
// cleaned.
void ImageCache::setMaxCacheAge(double seconds) {
    std::lock_guard lock(mutex_);
    maxAge_ = seconds;
}

double ImageCache::maxCacheAge() const {
    std::lock_guard lock(mutex_);
    return maxAge_;
}

void ImageCache::cleanExpired() {
    std::lock_guard lock(diskMutex_);
    std::error_code error;
    // Collected first and removed afterwards, so the folder does not change while it is being
    // iterated.
    std::vector<fs::path> expired;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        if (entry.is_regular_file() && isExpired(entry.path())) expired.push_back(entry.path());
    }
    for (const auto& path : expired) {
        if (fs::remove(path, error)) diskIndex_.erase(path.filename().string());
    }
}

void ImageCache::setDiskBudget(std::uint64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        diskBudget_ = bytes;
    }
    std::lock_guard lock(diskMutex_);
    trimDiskLocked("");
}

std::uint64_t ImageCache::diskBudget() const {
    std::lock_guard lock(mutex_);
    return diskBudget_;
}

}  // namespace ui
