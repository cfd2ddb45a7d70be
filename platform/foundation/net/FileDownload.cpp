#include "platform/foundation/net/FileDownload.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/net/ProgressRelay.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlSession.h"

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

}  // namespace

// Writes the body of one attempt into the partial file, on the network thread.
class FileDownload::Sink final : public UrlBodySink {
public:
    Sink(std::filesystem::path file, std::int64_t offset, std::shared_ptr<FileDownload> owner)
        : file_(std::move(file)), offset_(offset), owner_(std::move(owner)) {}
    ~Sink() override { close(); }

    bool sinkBegin(const UrlResponse& response) override {
        const std::lock_guard lock(mutex_);
        if (ended_) return false;
        close();
        status_ = response.statusCode;
        if (status_ == 200) {
            written_ = 0;
            expected_ = response.expectedContentLength;
            return open("wb");
        }
        if (status_ == 206) {
            const auto range = parseContentRange(response.headers.value("Content-Range"));
            if (range.start != offset_) {
                status_ = -206;  // a range the file cannot continue with
                return true;
            }
            written_ = offset_;
            expected_ = range.total >= 0 ? range.total
                        : response.expectedContentLength >= 0 ? offset_ + response.expectedContentLength
                                                               : -1;
            return open("ab");
        }
        if (status_ == 416) total416_ = parseContentRange(response.headers.value("Content-Range")).total;
        return true;
    }

    bool sinkWrite(std::string_view chunk) override {
        const std::lock_guard lock(mutex_);
        if (ended_) return false;
        if (!out_) return true;  // a body that is not the file's (an error page)
        if (std::fwrite(chunk.data(), 1, chunk.size(), out_) != chunk.size()) return false;
        written_ += static_cast<std::int64_t>(chunk.size());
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

    // Ends the attempt's hold on the file: whatever it still buffers reaches the file now, and
    // nothing more is written, so that the next attempt measures every byte already there.
    void end() {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        close();
    }

private:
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
                                                  std::shared_ptr<UrlTaskGroup> group) {
    std::shared_ptr<FileDownload> download(new FileDownload(std::move(request), std::move(partialFile),
                                                            std::move(destination), std::move(progress),
                                                            std::move(completion)));
    download->timeoutRetries_ = timeoutRetries;
    download->group_ = std::move(group);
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
