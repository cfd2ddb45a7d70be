#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlResponse.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace fnd {

class ProgressRelay;
class UrlTask;
class UrlTaskGroup;

// Downloads a URL into a file, resuming an interrupted download. When the partial file
// exists, the request asks for the rest ("Range: bytes=<size>-"): a 206 answer whose range
// starts there is appended; a 200 answer (a server that ignores ranges) restarts the file
// from its first byte; a 416 answer means the file is already whole when the server's
// total equals its size, else the file is restarted once. Any other status fails with
// -1011 and leaves the partial file as it was. The body is written on the network thread;
// progress and completion arrive on the main loop, progress paced by a ProgressRelay (the
// last count always comes before the completion). A cancelled download (-999) keeps its
// partial file for a later resume.
//
// What a download writes is bounded (Limits): the file stops at the size its answer announced
// (the length of a 200, the total of a 206's range) and at maxBytes however much comes, and
// never leaves less than freeSpaceMargin free on its disk. An answer that runs past its size or
// the bound fails with -1103 and its partial file is removed (what came is not the file); a disk
// that runs short fails with -3003 (reason "not enough free space") and keeps the partial file
// for a later resume.
struct FileDownloadLimits {
    static constexpr std::int64_t kDefaultMaxBytes = 4LL << 30;
    static constexpr std::uint64_t kDefaultFreeSpaceMargin = 64ULL << 20;
    // The bytes this program may still write on the disk that holds a path; none when it cannot
    // be told (nothing is checked then).
    using FreeSpaceQuery = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;

    std::int64_t maxBytes = kDefaultMaxBytes;
    std::uint64_t freeSpaceMargin = kDefaultFreeSpaceMargin;
    // The file system's own figure when not set.
    FreeSpaceQuery freeSpace;
};

class FileDownload : public std::enable_shared_from_this<FileDownload> {
public:
    using Limits = FileDownloadLimits;

    // Bytes in the file so far (resumed bytes included) and the expected total (-1 unknown).
    using Progress = std::function<void(std::int64_t written, std::int64_t expected)>;
    using Completion = std::function<void(const UrlResponse&, const std::optional<Error>&)>;

    // `destination`, when not empty, receives the finished file (moved from `partialFile`).
    // An attempt that times out (-1001) is made again, resuming from the partial file, up to
    // `timeoutRetries` times before the time-out is reported. With a `group`, every attempt
    // waits its turn among the group's tasks.
    static std::shared_ptr<FileDownload> start(UrlRequest request, std::filesystem::path partialFile,
                                               std::filesystem::path destination, Progress progress,
                                               Completion completion, int timeoutRetries = 0,
                                               std::shared_ptr<UrlTaskGroup> group = nullptr, Limits limits = {});

    void cancel();
    // The offset the latest attempt asked the server for (0 when it asked for everything).
    std::int64_t requestedOffset() const { return offset_; }
    const std::filesystem::path& partialFile() const { return partial_; }

private:
    class Sink;
    FileDownload(UrlRequest request, std::filesystem::path partial, std::filesystem::path destination,
                 Progress progress, Completion completion);
    void attempt();
    void attemptFinished(const UrlResponse& response, const std::optional<Error>& error, bool restart);

    UrlRequest request_;
    std::filesystem::path partial_;
    std::filesystem::path destination_;
    // None without a progress receiver.
    const std::shared_ptr<ProgressRelay> progress_;
    Completion completion_;
    std::shared_ptr<UrlTask> task_;
    std::shared_ptr<UrlTaskGroup> group_;
    Limits limits_;
    std::atomic<std::int64_t> offset_{0};
    int timeoutRetries_ = 0;
    bool restarted_ = false;
    bool finished_ = false;
};

}  // namespace fnd
