#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DownItemInfo;

// One row of the my-videos page: a queue record of its own, or the records of one
// multi-part video (a group, shown even when it holds a single record).
struct DownRow {
    std::vector<std::shared_ptr<DownItemInfo>> records;
    bool group = false;
    // The size of a finished record of its own, in units of 1,048,576 bytes.
    double size = 0;
};
using DownRowList = std::vector<DownRow>;

// The rows of both tabs: finished records, and every other record.
struct DownRowLists {
    DownRowList finished;
    DownRowList unfinished;
};

// The fields the rows are built from, copied on the main thread so that the rows can be built
// on a background queue while the queue's records go on changing.
struct DownRecordSnapshot {
    std::shared_ptr<DownItemInfo> record;
    std::string filepath;
    std::string videoType;
    bool m3u8 = false;
    std::int64_t state = 0;
};

std::vector<DownRecordSnapshot> snapshotDownRecords(const std::vector<std::shared_ptr<DownItemInfo>>& records);
// Groups the records in queue order and measures the finished records of their own (reads
// the disk: run it off the main thread).
DownRowLists buildDownRows(const std::vector<DownRecordSnapshot>& records);

// The key shared by the files of one multi-part video: the first 14 characters of a file name
// of 15 characters or more; "" for a shorter name (a video of its own).
std::string downGroupKey(const std::string& filepath);

// Sizes in units of 1,048,576 bytes; 0 when nothing is there.
double downFileSize(const std::string& path);
// The folder named by the path with every ".m3u8" removed: the folder entry plus everything
// below it.
double downFolderSize(const std::string& path);

// The title shared by a group's records: the text before the first "_片段" of the first title
// that has some; the first record's title when none has.
std::string downGroupTitle(const std::vector<std::shared_ptr<DownItemInfo>>& records);
// A downloaded record's file: Documents/videos/<name>.<kind>.
std::string downRecordFilePath(const DownItemInfo& record);
// What the player plays for a downloaded record: the local video server's address of an HLS
// folder; the file, or "<name>." when the file is missing.
std::string downRecordPlayContent(const DownItemInfo& record);
