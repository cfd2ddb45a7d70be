#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace ui {

// What the image cache's folder holds, kept in memory so that a write does not list and measure
// the whole folder: each entry's file name, write time and size, the entries ordered oldest
// first, and their total. The cache fills it with one listing of the folder and then tells it of
// every file it writes or removes. Not locked: its owner serialises the calls.
class ImageDiskIndex {
public:
    using Time = std::filesystem::file_time_type;

    struct Entry {
        std::string name;
        Time written;
        std::uint64_t bytes = 0;
    };

    // Records a file written (replacing what was known of the same name).
    void put(const std::string& name, Time written, std::uint64_t bytes);
    void erase(const std::string& name);
    void clear();

    // The oldest entry written after `after` (the oldest of all when none is given), ties in name
    // order.
    std::optional<Entry> oldestAfter(const std::optional<Entry>& after) const;

    std::uint64_t totalBytes() const { return total_; }
    std::size_t count() const { return entries_.size(); }

private:
    struct Known {
        Time written;
        std::uint64_t bytes = 0;
    };
    std::map<std::string, Known> entries_;
    std::set<std::pair<Time, std::string>> byAge_;
    std::uint64_t total_ = 0;
};

}  // namespace ui
