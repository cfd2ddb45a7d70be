/*
 * Polls a comment host for one file in two steps: a timer tick asks for the comment count, and the
 * answer picks the page file to fetch. Until something has been handed out, pages are gathered
 * backwards from the newest and delivered as one sorted list; afterwards each page passes on just
 * the comments above the highest order id seen. Both modes share maxOrderId and handedOut, which
 * decide the next page and how its answer is treated. Timer and request callbacks hold weak
 * pointers, so an answer arriving after destruction is dropped.
 */
#include "match/BarrageDataManager.h"

#include "comments/CommentHttpHalper.h"
#include "core/AppConfig.h"
#include "core/QVAppDomainManager.h"
#include "net/RequsetManager.h"
#include "net/URLRequest.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/json/JsonReading.h"

#include <algorithm>

namespace {

constexpr const char* kBarrageRoomDefaultsKey = "kKRTCommentOnRoomLocalName";
// A first load delivers once it holds this many comments of the chosen room, reaches page 1,
// or has read this many pages behind the newest.
constexpr std::int64_t kFirstLoadRoomComments = 4;
constexpr std::int64_t kFirstLoadLowestPage = 2;
constexpr std::int64_t kFirstLoadPagesBack = 3;

// Used as the key of both request URLs, so the address changes from one second to the next and a
// cache keyed by the full URL sees a new one.
long long unixSeconds() { return static_cast<long long>(fnd::Clock::current().now()); }

// Yields 0 when no room object is stored; the first load then counts comments whose room is 0.
long long storedRoomId() {
    const fnd::Json room = fnd::UserDefaults::standard().objectForKey(kBarrageRoomDefaultsKey);
    return room.is_object() ? fnd::jsonInteger(room.value("id", fnd::Json())) : 0;
}

}  // namespace

std::shared_ptr<BarrageDataManager> BarrageDataManager::initWithFilename(const std::string& filename) {
    auto manager = std::make_shared<BarrageDataManager>();
    manager->filename = filename;
    manager->flag = true;
    return manager;
}

BarrageDataManager::~BarrageDataManager() {
    fnd::RunLoop::main().cancelAll(this);
    close();
}

std::string BarrageDataManager::host() const { return hostBase.empty() ? QVAppDomainManager::domainDanmu() : hostBase; }

void BarrageDataManager::start() {
    if (timer) return;
    const double interval = static_cast<double>(AppConfig::sharedManager().danmu_interval());
    // The manager owns the timer, so a strong pointer in its callback would form a cycle and keep
    // both alive. The interval is read once here; a changed setting applies after the next close
    // and start.
    const std::weak_ptr<BarrageDataManager> weakSelf = weak_from_this();
    timer = fnd::Timer::scheduled(interval, true, [weakSelf](fnd::Timer&) {
        if (const auto self = weakSelf.lock()) self->timerAction();
    });
    timer->fire();
}

void BarrageDataManager::close() {
    if (timer) timer->invalidate();
    timer.reset();
}

// The order matters: start() does nothing while a timer exists and fires at once, so the old timer
// must be gone and the marks cleared first. With handedOut false, the next page answer is treated
// as a first load again.
void BarrageDataManager::reset() {
    fnd::RunLoop::main().cancelAll(this);
    close();
    maxOrderId = 0;
    handedOut = false;
    currentPageNumber = 0;
    firstLoad_.clear();
    ++resetCount_;
    start();
}

void BarrageDataManager::timerAction() { fetchBarrageCountWithFilename(filename); }

std::optional<std::string> BarrageDataManager::pageName(const std::string& name) {
    const auto path = CommentHttpHalper::commentFilePath(name);
    if (!path) return std::nullopt;
    return fnd::replaceAll(*path, ".htm", "");
}

std::optional<std::string> BarrageDataManager::getIPWithHostName(const std::string& hostName) {
    return URLRequest::getIPWithHostName(hostName);
}

// Builds on pageName: a path x.json.htm gives the page name x.json and the count name x.
std::optional<std::string> BarrageDataManager::countName(const std::string& name) {
    const auto page = pageName(name);
    if (!page) return std::nullopt;
    return fnd::replaceAll(*page, ".json", "");
}

std::optional<std::int64_t> BarrageDataManager::pageForCount(std::int64_t num, std::int64_t perPage,
                                                             std::int64_t maxOrderId, bool handedOut) {
    // Order ids count from 0, so the newest comment of a file of `num` has order id num - 1. A
    // file of no comments (or a count below that) has nothing to read.
    if (num < 1 || (handedOut && maxOrderId >= num - 1)) return std::nullopt;
    // n is the count up to and including the next comment wanted: the newest on a first load,
    // otherwise order id maxOrderId + 1. A backlog is therefore read from its oldest unseen page,
    // not from the newest.
    const std::int64_t n = handedOut ? maxOrderId + 2 : num;
    // Keeps the division below from dividing by zero.
    if (perPage <= 0) return 0;
    // Pages count from 0, and a full last page must not point past itself. With 20 to a page, n =
    // 45 gives page 2, n = 40 gives 2 - 1 = 1, and maxOrderId = 39 gives n = 41 and page 2, which
    // starts at order id 40.
    return n / perPage - (n % perPage == 0 ? 1 : 0);
}

void BarrageDataManager::fetchBarrageCountWithFilename(const std::string& name) {
    if (!flag) return;
    const auto count = countName(name);
    if (!count) return;
    // Cleared only once the name has proved usable; an early return after this point would stop
    // all later polls.
    flag = false;
    const std::string url =
        host() + fnd::stringWithFormat("/data/%@_count.%@?key=%lld", *count, AppConfig::sharedManager().urlHtm, unixSeconds());
    const std::weak_ptr<BarrageDataManager> weakSelf = weak_from_this();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, name](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // Set before the answer is checked, so a malformed one does not block the next tick.
            self->flag = true;
            if (!result->data || !result->data->is_object()) return;
            const fnd::Json& data = *result->data;
            const auto page = pageForCount(fnd::jsonInteger(data.value("num", fnd::Json())),
                                           fnd::jsonInteger(data.value("per_page", fnd::Json())), self->maxOrderId,
                                           self->handedOut);
            if (!page) return;
            // collectFirstLoad measures how far back it has read from this page, so it is set
            // before the fetch.
            self->currentPageNumber = *page;
            self->fetchBarrageWithFileName(name, *page);
        },
        url);
}

void BarrageDataManager::fetchBarrageWithFileName(const std::string& name, std::int64_t pageNum) {
    const auto page = pageName(name);
    if (!page) return;
    const std::string url = host() + fnd::stringWithFormat("/data/%@_%lld.htm?key=%lld", *page,
                                                           static_cast<long long>(pageNum), unixSeconds());
    const std::weak_ptr<BarrageDataManager> weakSelf = weak_from_this();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, name, pageNum](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self || !result->data || !result->data->is_array()) return;
            const NeiyeCommentList comments = NeiyeCommentObj::getChildList(*result->data);
            if (self->handedOut) {
                self->takeFollowUp(comments);
            } else {
                self->collectFirstLoad(comments, name, pageNum);
            }
        },
        url);
}

// The mark rises inside the loop, so the page is expected in ascending order: after 41 and 43, a
// following 42 is skipped. The block is not called when nothing is new.
void BarrageDataManager::takeFollowUp(const NeiyeCommentList& comments) {
    NeiyeCommentList taken;
    for (const auto& comment : comments) {
        if (comment->order_id <= maxOrderId) continue;
        maxOrderId = comment->order_id;
        taken.push_back(comment);
    }
    if (!taken.empty() && resultBlock) resultBlock(taken);
}

bool BarrageDataManager::list(const NeiyeCommentList& list, const NeiyeCommentObj& comment) {
    return std::any_of(list.begin(), list.end(), [&](const auto& kept) { return kept->order_id == comment.order_id; });
}

void BarrageDataManager::collectFirstLoad(const NeiyeCommentList& comments, const std::string& name,
                                          std::int64_t pageNum) {
    for (const auto& comment : comments) {
        // Repeats occur when a page fails midway: the gathered comments stay, and the next poll
        // starts again at the newest page.
        if (!list(firstLoad_, *comment)) firstLoad_.push_back(comment);
    }
    std::stable_sort(firstLoad_.begin(), firstLoad_.end(),
                     [](const auto& a, const auto& b) { return a->order_id < b->order_id; });
    const long long room = storedRoomId();
    const auto ofRoom = std::count_if(firstLoad_.begin(), firstLoad_.end(),
                                      [room](const auto& comment) { return comment->room == room; });
    // Counts the chosen room only, though comments of all rooms are delivered. With newest page
    // 10, pages 9, 8 and 7 may follow; at 7 the distance is 3 and reading stops.
    if (ofRoom < kFirstLoadRoomComments && pageNum >= kFirstLoadLowestPage &&
        currentPageNumber - pageNum < kFirstLoadPagesBack) {
        fetchBarrageWithFileName(name, pageNum - 1);
        return;
    }
    // Handed out: the newest order id counts from now on, even when it is 0.
    const NeiyeCommentList delivered = std::move(firstLoad_);
    // A moved-from list has no guaranteed content, so it is emptied explicitly for the next first
    // load.
    firstLoad_.clear();
    // The list is sorted, so its last comment has the highest id. An empty result still reaches
    // the block but leaves handedOut false, and the next poll tries a first load again.
    if (!delivered.empty()) {
        maxOrderId = delivered.back()->order_id;
        handedOut = true;
    }
    if (resultBlock) resultBlock(delivered);
}
