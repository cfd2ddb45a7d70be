#include "platform/foundation/net/BackgroundDownloadSession.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/FileDownload.h"
#include "platform/foundation/net/UrlResponse.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace fnd {

namespace {

// A task's temporary file: "download-<session>-<task>.tmp" in the app's temporary folder.
const std::string kTemporaryPrefix = "download-";
const std::string kTemporarySuffix = ".tmp";

std::int64_t partialSizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

std::atomic<std::uint64_t> nextBackgroundTaskIdentifier{1};

}  // namespace

// The serial delegate queue of one session. Queues outlive their sessions in the registry
// until they are idle, so that no queue is ever destroyed on its own thread.
class BackgroundDownloadSession::Queue {
public:
    explicit Queue(const std::string& identifier) : work("background-download " + identifier, 1) {}
    WorkQueue work;
};

class BackgroundDownloadTask::Impl {
public:
    std::shared_ptr<BackgroundDownloadSession> session;  // kept while the task runs
    std::shared_ptr<FileDownload> download;
    std::function<void(const std::string&)> resumeDataHandler;
    bool silenced = false;
    bool resumedReported = false;
};

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::weak_ptr<BackgroundDownloadSession>, std::shared_ptr<void>>> queues;
    std::vector<std::weak_ptr<BackgroundDownloadTask>> tasks;
    BackgroundDownloadSession::BackgroundEventsHook hook;
};

Registry& registry() {
    static Registry* const instance = new Registry();
    return *instance;
}

}  // namespace

std::shared_ptr<BackgroundDownloadSession> BackgroundDownloadSession::create(
    std::string identifier, std::shared_ptr<BackgroundDownloadDelegate> delegate) {
    std::shared_ptr<BackgroundDownloadSession> session(new BackgroundDownloadSession());
    session->identifier_ = std::move(identifier);
    session->delegate_ = std::move(delegate);
    session->queue_ = std::make_shared<Queue>(session->identifier_);
    auto& reg = registry();
    std::vector<std::shared_ptr<void>> finished;
    {
        const std::lock_guard lock(reg.mutex);
        std::erase_if(reg.queues, [&](auto& entry) {
            const auto queue = std::static_pointer_cast<Queue>(entry.second);
            if (!entry.first.expired() || !queue->work.isIdle()) return false;
            finished.push_back(std::move(entry.second));
            return true;
        });
        reg.queues.emplace_back(session, session->queue_);
    }
    return session;  // `finished` queues end here, idle, on this thread
}

BackgroundDownloadSession::~BackgroundDownloadSession() = default;

std::shared_ptr<BackgroundDownloadTask> BackgroundDownloadSession::downloadTaskWithRequest(UrlRequest request) {
    std::shared_ptr<BackgroundDownloadTask> task(new BackgroundDownloadTask());
    task->session_ = weak_from_this();
    task->request_ = std::move(request);
    task->identifier_ = nextBackgroundTaskIdentifier++;
    task->partial_ = AppFolders::temporary() /
                     (kTemporaryPrefix + identifier_ + "-" + std::to_string(task->identifier_) + kTemporarySuffix);
    std::error_code ignored;
    std::filesystem::remove(task->partial_, ignored);
    return task;
}

std::shared_ptr<BackgroundDownloadTask> BackgroundDownloadSession::downloadTaskWithResumeData(
    const std::string& resumeData) {
    const Json data = parseJson(resumeData).value_or(Json());
    const auto text = [&](const char* key) {
        return data.is_object() && data.contains(key) && data[key].is_string() ? data[key].get<std::string>()
                                                                               : std::string();
    };
    auto task = downloadTaskWithRequest(UrlRequest(Url::parse(text("url")).value_or(Url())));
    const std::filesystem::path partial = text("partial");
    if (!partial.empty() && std::filesystem::exists(partial)) {
        task->partial_ = partial;
        task->resumeOffset_ = partialSizeOf(partial);
    }
    return task;
}

void BackgroundDownloadSession::deliver(
    std::function<void(BackgroundDownloadDelegate&, BackgroundDownloadSession&)> message) {
    queue_->work.async([self = shared_from_this(), message = std::move(message)] {
        if (self->delegate_) message(*self->delegate_, *self);
    });
}

void BackgroundDownloadSession::taskEnded(const std::shared_ptr<BackgroundDownloadTask>& task,
                                          const std::optional<Error>& error, bool keepPartial) {
    BackgroundEventsHook hook;
    {
        const std::lock_guard lock(registry().mutex);
        hook = registry().hook;
    }
    const bool background = hook && hook(identifier_, [] {});
    auto resumeHandler = std::move(task->impl_->resumeDataHandler);
    std::string resumeData;
    if (resumeHandler && partialSizeOf(task->partial_) > 0) {
        resumeData = Json{{"url", task->request_.url.absoluteString()}, {"partial", task->partial_.string()}}.dump();
    }
    deliver([task, error, keepPartial, background, resumeHandler = std::move(resumeHandler), resumeData](
                BackgroundDownloadDelegate& delegate, BackgroundDownloadSession& session) {
        if (resumeHandler) resumeHandler(resumeData);
        if (!error) delegate.urlSessionDownloadTaskDidFinishDownloadingToURL(session, *task, task->partial_);
        if (!keepPartial || !error) {
            std::error_code ignored;
            std::filesystem::remove(task->partial_, ignored);
        }
        delegate.urlSessionTaskDidCompleteWithError(session, *task, error);
        if (background) delegate.urlSessionDidFinishEventsForBackgroundURLSession(session);
    });
}

void BackgroundDownloadTask::resume() {
    if (impl_) return;
    const auto session = session_.lock();
    if (!session) return;
    impl_ = std::make_shared<Impl>();
    impl_->session = session;
    {
        const std::lock_guard lock(registry().mutex);
        std::erase_if(registry().tasks, [](const auto& weak) { return weak.expired(); });
        registry().tasks.push_back(weak_from_this());
    }
    const auto self = shared_from_this();
    impl_->download = FileDownload::start(
        request_, partial_, {},
        [self](std::int64_t written, std::int64_t expected) {
            const auto impl = self->impl_;
            if (!impl || impl->silenced || !impl->session) return;
            if (!impl->resumedReported) {
                impl->resumedReported = true;
                if (self->resumeOffset_ > 0) {
                    const auto offset = impl->download && impl->download->requestedOffset() > 0 ? self->resumeOffset_ : 0;
                    self->received_ = offset;
                    impl->session->deliver([self, offset, expected](BackgroundDownloadDelegate& delegate,
                                                                    BackgroundDownloadSession& session) {
                        delegate.urlSessionDownloadTaskDidResumeAtOffset(session, *self, offset, expected);
                    });
                }
            }
            const auto delta = written - self->received_;
            self->received_ = written;
            self->expected_ = expected;
            impl->session->deliver([self, delta, written, expected](BackgroundDownloadDelegate& delegate,
                                                                    BackgroundDownloadSession& session) {
                delegate.urlSessionDownloadTaskDidWriteData(session, *self, delta, written, expected);
            });
        },
        [self](const UrlResponse&, const std::optional<Error>& error) {
            const auto impl = self->impl_;
            if (!impl || impl->silenced || !impl->session) return;
            const auto session = std::move(impl->session);
            impl->download.reset();
            session->taskEnded(self, error, static_cast<bool>(impl->resumeDataHandler));
        });
}

void BackgroundDownloadTask::cancel() {
    if (impl_ && impl_->download) impl_->download->cancel();
}

void BackgroundDownloadTask::cancelByProducingResumeData(std::function<void(const std::string&)> handler) {
    if (!impl_ || !impl_->download) return;
    impl_->resumeDataHandler = std::move(handler);
    impl_->download->cancel();
}

void BackgroundDownloadSession::removeLeftoverFiles() {
    std::error_code error;
    for (std::filesystem::directory_iterator it(AppFolders::temporary(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kTemporaryPrefix, 0) != 0 || !name.ends_with(kTemporarySuffix)) continue;
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
    }
}

void BackgroundDownloadSession::setBackgroundEventsHook(BackgroundEventsHook hook) {
    const std::lock_guard lock(registry().mutex);
    registry().hook = std::move(hook);
}

void BackgroundDownloadSession::resetForTesting() {
    std::vector<std::shared_ptr<BackgroundDownloadTask>> tasks;
    {
        const std::lock_guard lock(registry().mutex);
        for (const auto& weak : registry().tasks) {
            if (auto task = weak.lock()) tasks.push_back(std::move(task));
        }
        registry().tasks.clear();
    }
    for (const auto& task : tasks) {
        if (!task->impl_) continue;
        task->impl_->silenced = true;
        if (task->impl_->download) task->impl_->download->cancel();
        task->impl_->session.reset();
    }
    waitForDelegateQueuesForTesting();
}

void BackgroundDownloadSession::waitForDelegateQueuesForTesting() {
    std::vector<std::shared_ptr<void>> queues;
    {
        const std::lock_guard lock(registry().mutex);
        for (const auto& entry : registry().queues) queues.push_back(entry.second);
    }
    for (const auto& queue : queues) std::static_pointer_cast<Queue>(queue)->work.waitUntilIdle();
}

}  // namespace fnd
