// The comment counts of the list rows: a process-wide cache of the texts received, and a queue
// of width 10 whose not-started work is dropped each time a row asks. Each piece of work holds
// its place in the queue for half a second of the program's clock; then, on the main loop,
// only a row that still shows the same item sends the request.

#include "news/QVInformationCommonTableViewCell.h"

#include "comments/CommentHttpHalper.h"
#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "ui/QVLabel.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace {

std::map<std::string, std::string>& countCache() {
    static std::map<std::string, std::string> cache;
    return cache;
}

// Created on first use and never destroyed: its workers may be waiting on the main loop when
// the process ends.
fnd::WorkQueue& countQueue() {
    static auto* queue = new fnd::WorkQueue("comment-counts", 10);
    return *queue;
}

// Opened when the main loop's delayed step is done with (run or dropped).
class Gate {
public:
    void open() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void waitOpen() {
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Opens the gate when the last holder lets it go. Made in place and never copied: a copy going
// away would open the gate early.
class OpenOnRelease {
public:
    explicit OpenOnRelease(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    OpenOnRelease(const OpenOnRelease&) = delete;
    OpenOnRelease& operator=(const OpenOnRelease&) = delete;
    ~OpenOnRelease() { gate_->open(); }

private:
    std::shared_ptr<Gate> gate_;
};

}  // namespace

void QVInformationCommonTableViewCell::resetCountsForTesting() { countCache().clear(); }

std::optional<std::string> QVInformationCommonTableViewCell::countAddress(const std::string& key) {
    const auto path = CommentHttpHalper::commentFilePath(key);
    if (!path || path->empty()) return std::nullopt;
    return CommentHttpHalper::commentCacheHost() + "/json/" + *path + "_count.json";
}

void QVInformationCommonTableViewCell::askDiscussNumber(const std::string& key) {
    setDiscussCountWithKey(key);
    auto& queue = countQueue();
    queue.cancelPending();
    const std::weak_ptr<QVInformationCommonTableViewCell> weak = sharedAs<QVInformationCommonTableViewCell>();
    queue.async([weak, key] {
        auto gate = std::make_shared<Gate>();
        auto release = std::make_shared<OpenOnRelease>(gate);
        fnd::RunLoop::main().post([weak, key, release]() mutable {
            fnd::RunLoop::main().postAfter(kCountDelay, [weak, key, release = std::move(release)] {
                if (const auto self = weak.lock()) self->fetchDiscussNumber(key);
            });
        });
        release.reset();
        gate->waitOpen();
    });
}

void QVInformationCommonTableViewCell::fetchDiscussNumber(const std::string& key) {
    if (key.empty() || key != comment) return;
    const auto address = countAddress(key);
    if (!address) return;
    const std::weak_ptr<QVInformationCommonTableViewCell> weak = sharedAs<QVInformationCommonTableViewCell>();
    RequsetManager::requestFeedBackBlock(
        [weak, key](const RequestResultPtr& result) {
            if (!result->data || !result->data->is_object()) return;
            const auto found = result->data->find("all_num");
            const std::string count = stripNullWithString(found != result->data->end() ? *found : fnd::Json());
            if (count.empty()) return;
            countCache()[key] = count;
            const auto self = weak.lock();
            if (self && self->comment == key) self->setDiscussCountWithKey(key);
        },
        *address);
}

void QVInformationCommonTableViewCell::setDiscussCountWithKey(const std::string& key) {
    const auto cached = countCache().find(key);
    discussLabel->setText(cached != countCache().end() && !cached->second.empty() ? cached->second : "0");
}
