/*
 * Sorts the download queue's records into finished and unfinished rows, and works out the sizes,
 * titles and paths these rows need. snapshotDownRecords comes first and its result feeds
 * buildDownRows, which hands each item to addRow. There the key cut from the file name decides
 * whether the record stands alone, joins a group or starts one. The size helpers answer 0 when the
 * disk cannot be read, so one missing file does not stop the list. The title and path helpers work
 * straight on records.
 */
#include "video/DownViewRows.h"

#include "platform/foundation/text/StringFunctions.h"
#include "video/DownItemInfo.h"
#include "video/LocalVideoAddress.h"
#include "video/SegmentDownloader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace {

constexpr std::size_t kRowGroupKeyLength = 14;
constexpr double kDownSizeUnit = 1048576.0;
constexpr const char* kDownPartMarker = "_片段";

// The group of the list that already holds a record of the key.
DownRow* groupOfKey(DownRowList& rows, const std::string& key) {
    // Only group rows are searched, and the key may appear anywhere in a record's name. The
    // pointer returned leads into the vector, so it must be used before another row is added.
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const DownRow& row) {
        return row.group && std::any_of(row.records.begin(), row.records.end(), [&](const auto& record) {
                   return record->itemFilepath.find(key) != std::string::npos;
               });
    });
    return found == rows.end() ? nullptr : &*found;
}

double entrySize(const std::filesystem::path& path) {
    // lstat does not follow links, so a symbolic link counts with its own size and not that of its
    // target.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0;
}

void addRow(DownRowList& rows, const DownRecordSnapshot& item, bool measure) {
    const auto key = downGroupKey(item.filepath);
    // No key means a video of its own, the only kind that is measured; group rows keep size 0.
    if (key.empty()) {
        DownRow row{{item.record}, false, 0};
        if (measure) {
            const auto path = videosFolder() + "/" + item.filepath + "." + item.videoType;
            row.size = item.m3u8 ? downFolderSize(path) : downFileSize(path);
        }
        rows.push_back(std::move(row));
        return;
    }
    // The search covers one tab's list only. A video with two finished and three unfinished parts
    // therefore gets a group row in each tab.
    if (auto* group = groupOfKey(rows, key)) {
        group->records.push_back(item.record);
        return;
    }
    rows.push_back(DownRow{{item.record}, true, 0});
}

}  // namespace

std::vector<DownRecordSnapshot> snapshotDownRecords(const std::vector<std::shared_ptr<DownItemInfo>>& records) {
    std::vector<DownRecordSnapshot> snapshot;
    snapshot.reserve(records.size());
    for (const auto& record : records) {
        snapshot.push_back(
            {record, record->itemFilepath, record->itemVideoType, record->itemM3U8Type, record->itemState});
    }
    return snapshot;
}

DownRowLists buildDownRows(const std::vector<DownRecordSnapshot>& records) {
    DownRowLists lists;
    for (const auto& item : records) {
        // Waiting, paused and downloading records all count as unfinished, and the same flag
        // limits disk reads to finished ones.
        const bool finished = item.state == DownStateFinished;
        addRow(finished ? lists.finished : lists.unfinished, item, finished);
    }
    return lists;
}

std::string downGroupKey(const std::string& filepath) {
    // The length is counted in bytes. A 14-byte name gives "", while "20200101120000_1" gives
    // "20200101120000".
    return filepath.size() <= kRowGroupKeyLength ? std::string() : filepath.substr(0, kRowGroupKeyLength);
}

double downFileSize(const std::string& path) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    // On failure file_size returns a huge value, so the error is checked first. 5,242,880 bytes
    // give 5.0.
    return error ? 0 : static_cast<double>(bytes) / kDownSizeUnit;
}

double downFolderSize(const std::string& path) {
    // "videos/a.m3u8" is measured as the folder "videos/a".
    const std::filesystem::path folder = fnd::replaceAll(path, ".m3u8", "");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return 0;
    // Every entry counts with the size the file system gives it, the folders' own included.
    double bytes = entrySize(folder);
    std::filesystem::recursive_directory_iterator it(folder, error), end;
    // The first error ends the walk, and the bytes added up to then still count.
    for (; !error && it != end; it.increment(error)) bytes += entrySize(it->path());
    return bytes / kDownSizeUnit;
}

std::string downGroupTitle(const std::vector<std::shared_ptr<DownItemInfo>>& records) {
    for (const auto& record : records) {
        const auto marker = record->itemTitle.find(kDownPartMarker);
        // A title that begins with the marker has no text before it, so the search moves on to the
        // next record.
        if (marker != std::string::npos && marker > 0) return record->itemTitle.substr(0, marker);
    }
    return records.empty() ? std::string() : records.front()->itemTitle;
}

std::string downRecordFilePath(const DownItemInfo& record) {
    return videosFolder() + "/" + record.itemFilepath + "." + record.itemVideoType;
}

std::string downRecordPlayContent(const DownItemInfo& record) {
    // HLS is settled first: its video is a folder reached through the local server, so there is no
    // single file to look for.
    if (record.itemM3U8Type) return localVideoPlaylistAddress(record.itemFilepath);
    const auto path = downRecordFilePath(record);
    std::error_code error;
    return std::filesystem::exists(path, error) ? path : videosFolder() + "/" + record.itemFilepath + ".";
}
