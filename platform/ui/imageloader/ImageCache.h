#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/imageloader/ImageDiskIndex.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace ui {

// The two caches of an image manager: a memory cache of decoded pictures limited by cost
// (bytes of pixels) with least-recently-used eviction, and a disk cache folder with one file
// per URL, named by the MD5 of the URL text (32 lower-case hex digits), written atomically.
// Disk entries expire: files older than the maximum age (a week unless set otherwise) count as
// missing, and a read of one, a write or cleanExpired() removes them. The files together keep
// within a byte budget (100 MiB unless set otherwise): a write past it removes the oldest files,
// never the one just written. Ages are read on fnd::Clock (each file's time is set to the clock's
// reading when it is written). The files' total is kept in memory: the folder is listed once, at
// the first write (and again after clearDisk), and each write, removal and eviction updates it; a
// folder removed from outside is found at the next write and counted anew. Safe to use from any
// thread.
class ImageCache {
public:
    explicit ImageCache(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    // Memory.
    std::optional<gfx::Image> memoryImage(const std::string& key);
    void storeInMemory(const std::string& key, const gfx::Image& image);
    void removeFromMemory(const std::string& key);
    void clearMemory();
    // Total cost of the pictures held (bytes of pixels).
    std::uint64_t memoryCost() const;
    std::uint64_t totalCostLimit() const;
    // 0 means no limit.
    void setTotalCostLimit(std::uint64_t bytes);

    // Disk.
    std::filesystem::path diskPathForKey(const std::string& key) const;
    bool diskImageExists(const std::string& key) const;
    // The stored bytes, when present and not expired (an expired file is removed).
    std::optional<std::string> diskData(const std::string& key);
    bool storeOnDisk(const std::string& key, const std::string& bytes);
    void removeFromDisk(const std::string& key);
    void clearDisk();
    // Bytes of all files in the folder.
    std::uint64_t diskSize() const;
    std::size_t diskCount() const;
    // 0 keeps files for ever.
    void setMaxCacheAge(double seconds);
    double maxCacheAge() const;
    // Removes expired files.
    void cleanExpired();
    // The most bytes the files may hold together; a smaller budget removes the oldest at once.
    // 0 means no limit.
    void setDiskBudget(std::uint64_t bytes);
    std::uint64_t diskBudget() const;
    // The bytes of the entries as the cache counts them against its budget (the temporary of a
    // write under way is not one).
    std::uint64_t diskEntryBytes();
    // How many times the folder has been listed to count its entries.
    std::size_t diskFolderScans() const;

    static std::uint64_t costOf(const gfx::Image& image);
    static constexpr std::uint64_t kDefaultCostLimit = 64ull * 1024 * 1024;
    static constexpr std::uint64_t kDefaultDiskBudget = 100ull * 1024 * 1024;
    static constexpr double kDefaultMaxCacheAge = 7 * 24 * 60 * 60.0;
    // A disk entry larger than this is damaged: it is set aside unread.
    static constexpr std::size_t kMaxDiskEntryBytes = 64u << 20;

private:
    struct Entry {
        gfx::Image image;
        std::uint64_t cost = 0;
        std::list<std::string>::iterator order;
    };
    bool isExpired(const std::filesystem::path& file) const;
    void evictLocked();
    // Removes expired files and the oldest past the budget, keeping the entry named `newest`
    // (disk mutex held, as for the two below).
    void trimDiskLocked(const std::string& newest);
    // The index, filled from one listing of the folder the first time.
    ImageDiskIndex& diskIndexLocked();
    // Removes an entry's file (one already gone counts as removed) and forgets it.
    bool removeEntryFileLocked(const std::string& name);

    const std::filesystem::path folder_;
    mutable std::mutex mutex_;
    mutable std::mutex diskMutex_;  // one write or trim of the folder at a time; guards the index
    ImageDiskIndex diskIndex_;
    bool diskIndexed_ = false;
    std::size_t folderScans_ = 0;
    std::unordered_map<std::string, Entry> memory_;
    std::list<std::string> lru_;  // most recent first
    std::uint64_t cost_ = 0;
    std::uint64_t costLimit_ = kDefaultCostLimit;
    double maxAge_ = kDefaultMaxCacheAge;
    std::uint64_t diskBudget_ = kDefaultDiskBudget;
};

}  // namespace ui
