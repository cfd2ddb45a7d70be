#include "platform/foundation/net/FileDownload.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/net/ProgressRelay.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlSession.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <system_error>

namespace fnd {

namespace {

std::int64_t sizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

struct ContentRange {
    std::int64_t start = -1;
    std::int64_t total = -1;
};

// "bytes 100-199/200" or "bytes */200".
ContentRange parseContentRange(const std::optional<std::string>& header) {
    ContentRange range;
    if (!header) return range;
    long long start = -1, end = -1, total = -1;
    if (std::sscanf(header->c_str(), "bytes %lld-%lld/%lld", &start, &end, &total) >= 2) {
        range.start = start;
        range.total = total;
    } else if (std::sscanf(header->c_str(), "bytes */%lld", &total) == 1) {
        range.total = total;
    }
    return range;
}

// The length the answer gave on the wire. The response leaves its expected length unknown when
// the body is content-encoded (it is decoded as it comes), but a file must still stop at what
// its answer announced: a download asks for the body as it is, and ranges count its bytes as sent.
std::int64_t announcedLength(const UrlResponse& response) {
    if (response.expectedContentLength >= 0) return response.expectedContentLength;
    const auto header = response.headers.value("Content-Length");
    if (!header || header->empty() || header->size() > 18 ||
        header->find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoll(*header);
}

// The bytes free for an unprivileged writer on the disk holding `path` (or its nearest folder
// that exists).
std::optional<std::uint64_t> systemFreeSpace(const std::filesystem::path& path) {
    for (auto at = path; !at.empty(); at = at.parent_path()) {
        struct statvfs disk {};
        if (::statvfs(at.c_str(), &disk) == 0) return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
        if (at == at.parent_path()) break;
    }
    return std::nullopt;
}

// The free space is asked again at least this often as the file grows: other writers share the disk.
constexpr std::int64_t kFreeSpaceRecheckBytes = 16LL << 20;

}  // namespace

// Writes the body of one attempt into the partial file, on the network thread, within the
// download's limits.
class FileDownload::Sink final : public UrlBodySink {
public:
    Sink(std::filesystem::path file, std::int64_t offset, std::shared_ptr<FileDownload> owner)
        : file_(std::move(file)), offset_(offset), owner_(std::move(owner)) {}
    ~Sink() override { close(); }

    // Why the attempt was refused, when the limits refused it.
    struct Refusal {
        Error error;
        bool discardPartial = false;
    };

    bool sinkBegin(const UrlResponse& response) override {
        const std::lock_guard lock(mutex_);
        if (ended_) return false;
        close();
        url_ = response.url.absoluteString();
        status_ = response.statusCode;
        if (status_ == 200) {
            written_ = 0;
            expected_ = announcedLength(response);
            return admitsTotal() && open("wb");
        }
        if (status_ == 206) {
            const auto range = parseContentRange(response.headers.value("Content-Range"));
            if (range.start != offset_) {
                status_ = -206;  // a range the file cannot continue with
                return true;
            }
            written_ = offset_;
            expected_ = range.total >= 0 ? range.total
                        : announcedLength(response) >= 0 ? offset_ + announcedLength(response)
                                                          : -1;
            return admitsTotal() && open("ab");
        }
        if (status_ == 416) total416_ = parseContentRange(response.headers.value("Content-Range")).total;
        return true;
    }

    bool sinkWrite(std::string_view chunk) override {
        const std::lock_guard lock(mutex_);
        if (ended_) return false;
        if (!out_) return true;  // a body that is not the file's (an error page)
        const auto size = static_cast<std::int64_t>(chunk.size());
        // Past what the answer announced (a body decoded to more than its length, a range's
        // body longer than the range) or past the bound when nothing was announced.
        const std::int64_t most = expected_ >= 0 ? std::min(expected_, limits().maxBytes) : limits().maxBytes;
        if (written_ + size > most) return refuseLength();
        if (!hasRoomFor(size)) return false;
        if (std::fwrite(chunk.data(), 1, chunk.size(), out_) != chunk.size()) return false;
        room_ -= size;
        written_ += size;
        if (owner_->progress_) owner_->progress_->update(written_, expected_);
        return true;
    }

    std::optional<Error> sinkFinish(const UrlResponse& response) override {
        const std::lock_guard lock(mutex_);
        const bool flushed = close();
        if (!flushed) return makeUrlError(kUrlErrorCannotWriteToFile, response.url.absoluteString());
        if (status_ == 200 || status_ == 206) return std::nullopt;
        if (status_ == 416) {
            if (total416_ >= 0 && total416_ == offset_) return std::nullopt;  // already whole
            needsRestart_ = true;
            return std::nullopt;
        }
        Error error = makeUrlError(kUrlErrorBadServerResponse, response.url.absoluteString());
        error.userInfo["statusCode"] = response.statusCode;
        return error;
    }

    bool needsRestart() const {
        const std::lock_guard lock(mutex_);
        return needsRestart_;
    }

    std::optional<Refusal> refusal() const {
        const std::lock_guard lock(mutex_);
        return refusal_;
    }

    // Ends the attempt's hold on the file: whatever it still buffers reaches the file now, and
    // nothing more is written, so that the next attempt measures every byte already there.
    void end() {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        close();
    }

private:
    const Limits& limits() const { return owner_->limits_; }

    // Whether the announced total fits the bound and the disk (mutex held).
    bool admitsTotal() {
        if (expected_ > limits().maxBytes) return refuseLength();
        return expected_ < 0 || hasRoomFor(expected_ - written_);
    }

    // Whether `bytes` more leave the margin free on the disk; the room known is used up before
    // the disk is asked again (mutex held).
    bool hasRoomFor(std::int64_t bytes) {
        if (bytes <= room_) return true;
        // What the file holds so far counts against what the disk reports.
        if (out_) std::fflush(out_);
        const auto free = limits().freeSpace ? limits().freeSpace(file_) : systemFreeSpace(file_);
        if (!free) {
            room_ = kFreeSpaceRecheckBytes;
            return true;
        }
        const std::uint64_t margin = limits().freeSpaceMargin;
        const std::uint64_t room = *free > margin ? *free - margin : 0;
        const bool fits = room >= static_cast<std::uint64_t>(std::max<std::int64_t>(bytes, 0));
        room_ = static_cast<std::int64_t>(std::min<std::uint64_t>(room, kFreeSpaceRecheckBytes));
        if (fits) return true;
        Error error = makeUrlError(kUrlErrorCannotWriteToFile, url_);
        error.userInfo["NSLocalizedFailureReason"] = "not enough free space";
        refusal_ = Refusal{std::move(error), false};
        return false;
    }

    bool refuseLength() {
        Error error = makeUrlError(kUrlErrorDataLengthExceedsMaximum, url_);
        error.userInfo["NSLocalizedFailureReason"] =
            expected_ >= 0 && expected_ <= limits().maxBytes ? "longer than announced" : "past the download limit";
        refusal_ = Refusal{std::move(error), true};
        return false;
    }

    // The folder is made when the file cannot be opened without it: it is usually there.
    bool open(const char* mode) {
        out_ = FileSystem::openPrivateStream(file_, mode);
        if (!out_ && file_.has_parent_path() && FileSystem::createDirectory(file_.parent_path()))
            out_ = FileSystem::openPrivateStream(file_, mode);
        return out_ != nullptr;
    }

    bool close() {
        if (!out_) return true;
        const bool ok = std::fclose(out_) == 0;
        out_ = nullptr;
        return ok;
    }

    mutable std::mutex mutex_;
    bool ended_ = false;
    std::filesystem::path file_;
    std::int64_t offset_;
    std::shared_ptr<FileDownload> owner_;
    std::FILE* out_ = nullptr;
    int status_ = 0;
    std::int64_t written_ = 0;
    std::int64_t expected_ = -1;
    std::int64_t total416_ = -1;
    bool needsRestart_ = false;
    std::string url_;
    // Bytes known to fit on the disk before it is asked again.
    std::int64_t room_ = 0;
    std::optional<Refusal> refusal_;
};

FileDownload::FileDownload(UrlRequest request, std::filesystem::path partial, std::filesystem::path destination,
                           Progress progress, Completion completion)
    : request_(std::move(request)),
      partial_(std::move(partial)),
      destination_(std::move(destination)),
      progress_(progress ? ProgressRelay::create(std::move(progress)) : nullptr),
      completion_(std::move(completion)) {}

std::shared_ptr<FileDownload> FileDownload::start(UrlRequest request, std::filesystem::path partialFile,
                                                  std::filesystem::path destination, Progress progress,
                                                  Completion completion, int timeoutRetries,
                                                  std::shared_ptr<UrlTaskGroup> group, Limits limits) {
    std::shared_ptr<FileDownload> download(new FileDownload(std::move(request), std::move(partialFile),
                                                            std::move(destination), std::move(progress),
                                                            std::move(completion)));
    download->timeoutRetries_ = timeoutRetries;
    download->group_ = std::move(group);
    download->limits_ = std::move(limits);
    download->attempt();
    return download;
}

void FileDownload::attempt() {
    UrlRequest request = request_;
    offset_ = sizeOf(partial_);
    if (offset_ > 0) {
        request.headers.set("Range", "bytes=" + std::to_string(offset_.load()) + "-");
    } else {
        request.headers.remove("Range");
    }
    // Ranges are counted in the bytes as sent, so the body must not be content-decoded.
    request.headers.set("Accept-Encoding", "identity");
    auto sink = std::make_shared<Sink>(partial_, offset_, shared_from_this());
    std::weak_ptr<Sink> weakSink = sink;
    task_ = UrlSession::sinkTask(request, sink,
                                 [self = shared_from_this(), weakSink](const UrlResponse& response, const std::string&,
                                                                      const std::optional<Error>& error) {
                                     const auto sinkNow = weakSink.lock();
                                     // A failed attempt (a time-out mid-body) leaves its file open:
                                     // its buffered bytes land before anything measures the file.
                                     if (sinkNow) sinkNow->end();
                                     if (const auto refusal = sinkNow ? sinkNow->refusal() : std::nullopt) {
                                         if (refusal->discardPartial) {
                                             std::error_code ignored;
                                             std::filesystem::remove(self->partial_, ignored);
                                         }
                                         return self->attemptFinished(response, refusal->error, false);
                                     }
                                     self->attemptFinished(response, error, sinkNow && sinkNow->needsRestart());
                                 });
    task_->setGroup(group_);
    task_->resume();
}

void FileDownload::attemptFinished(const UrlResponse& response, const std::optional<Error>& error, bool restart) {
    if (finished_) return;
    if (error && error->code == kUrlErrorTimedOut && timeoutRetries_ > 0) {
        --timeoutRetries_;
        return attempt();
    }
    if (!error && restart && !restarted_) {
        restarted_ = true;
        std::error_code ignored;
        std::filesystem::remove(partial_, ignored);
        return attempt();
    }
    finished_ = true;
    task_.reset();
    std::optional<Error> outcome = error;
    if (!outcome && restart) outcome = makeUrlError(kUrlErrorBadServerResponse, response.url.absoluteString());
    if (!outcome && !destination_.empty()) {
        std::error_code moveError;
        std::filesystem::rename(partial_, destination_, moveError);
        // The destination's folder is made when the move finds it missing: it is usually there.
        if (moveError && destination_.has_parent_path() && FileSystem::createDirectory(destination_.parent_path()))
            std::filesystem::rename(partial_, destination_, moveError);
        if (moveError) outcome = makeUrlError(kUrlErrorCannotWriteToFile, response.url.absoluteString());
    }
    auto completion = std::move(completion_);
    if (progress_) {
        progress_->flush();
        progress_->stop();
    }
    if (completion) completion(response, outcome);
}

void FileDownload::cancel() {
    if (task_) task_->cancel();
}

}  // namespace fnd
