/*
 * Keeps a folder of downloaded picture files within a byte budget. Storing a file lists the
 * folder's other copies, oldest first, deletes from the front until the new bytes fit, writes the
 * file and then stamps it with the app clock's time. That stamp is the age the next store sorts
 * by, so the folder itself is the only record and no index is kept in memory.
 */
#include "forum/ForumPictureCopyStore.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/files/AtomicFile.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <vector>

namespace forum_pictures {

namespace fs = std::filesystem;

namespace {

struct StoredCopy {
    fs::path path;
    fs::file_time_type written;
    std::uintmax_t bytes = 0;
};

// The folder's copies other than `except`, oldest first.
std::vector<StoredCopy> otherCopies(const fs::path& folder, const fs::path& except) {
    std::vector<StoredCopy> copies;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path path = it->path();
        // The copy about to be written is left out, as its old bytes are replaced and its new size
        // is counted separately as `room`.
        if (path == except || !isCopyName(path.filename()) || !it->is_regular_file(error)) continue;
        const auto bytes = it->file_size(error);
        const auto written = it->last_write_time(error);
        if (!error) copies.push_back({path, written, bytes});
        // A file whose size or time can't be read is skipped; without the reset its error would
        // end the loop's condition.
        error.clear();
    }
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.written < b.written; });
    return copies;
}

// Removes the oldest copies until `room` more bytes fit in the budget.
void makeRoom(const fs::path& copy, std::uintmax_t room, std::uintmax_t budget) {
    const auto copies = otherCopies(copy.parent_path(), copy);
    std::uintmax_t held = 0;
    for (const auto& stored : copies) held += stored.bytes;
    for (const auto& oldest : copies) {
        // With a budget of 100, copies of 40, 30 and 20 and 30 more to come, 120 is too much;
        // dropping the 40 leaves 80, and the rest stay.
        if (held + room <= budget) return;
        std::error_code error;
        // Only a real removal lowers the sum, so a file that can't be deleted makes the next
        // oldest go instead.
        if (fs::remove(oldest.path, error)) held -= oldest.bytes;
    }
}

fs::file_time_type fileTimeFor(double secondsSince1970) {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(secondsSince1970));
    // The file clock may count from another epoch than 1970, so the time passes through the system
    // clock.
    return fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point(sinceEpoch));
}

}  // namespace

bool isCopyName(const fs::path& name) {
    const std::string text = name.string();
    return text.size() == 32 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool storeCopy(const fs::path& copy, std::string_view bytes, std::uintmax_t budget) {
    // Checked before makeRoom, which would otherwise empty the folder for a file that can't fit.
    if (bytes.size() > budget) return false;
    std::error_code error;
    fs::create_directories(copy.parent_path(), error);
    makeRoom(copy, bytes.size(), budget);
    if (!fnd::AtomicFile::write(copy, bytes)) return false;
    fs::last_write_time(copy, fileTimeFor(fnd::Clock::current().now()), error);
    return true;
}

}  // namespace forum_pictures
