/*
 * Fetches what a movie reader will want next on a background queue and hands it over when the
 * reader gets there. notePlaylist() records the order of segments, opening() starts on the segment
 * after the one being opened, readPieceAhead() starts on a later piece of the same file, and
 * take() gives a fetched piece to its reader. mutex_ guards the lists and each Fetch guards its
 * own stage and result; the two locks are never held together, so a wait for one fetch does not
 * block the lists.
 */
#include "platform/services/SegmentReadAhead.h"

#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/net/Url.h"
#include "platform/services/RemoteMovieFile.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

namespace svc {

namespace {

// Read-aheads wait their turn here rather than each holding a thread of the decoders.
fnd::WorkQueue& readAheadQueue() {
    static fnd::WorkQueue queue("svc.movie-read-ahead", 4);
    return queue;
}

// How often a reader waiting for a read-ahead checks whether it must give up.
constexpr auto kGiveUpCheck = std::chrono::milliseconds(20);

}  // namespace

// One piece being read ahead, shared by the list and its queued task. The stage goes from Queued
// to Running to Done, or from Queued to Abandoned; a running fetch is ended through its loads
// instead and still reports Done. mutex guards stage and result, while url, offset and
// allowsLocalNetwork are const and read without it.
struct SegmentReadAhead::Fetch {
    enum class Stage { Queued, Running, Done, Abandoned };

    Fetch(std::string address, std::int64_t start, bool local)
        : url(std::move(address)), offset(start), allowsLocalNetwork(local) {}

    bool fetches(const std::string& address, std::int64_t start) const { return url == address && offset == start; }

    const std::string url;
    const std::int64_t offset;
    const bool allowsLocalNetwork;
    // Each fetch has its own loads, so cancelling one leaves the others running.
    fnd::UrlSession::SynchronousLoads loads{RemoteMovieFile::kWholeBodyLimit};
    std::mutex mutex;
    std::condition_variable ended;
    Stage stage = Stage::Queued;
    fnd::UrlSession::SyncResult result;
};

namespace {

// A fetch not started yet never starts; one in flight ends at once.
void abandon(SegmentReadAhead::Fetch& fetch) {
    {
        const std::lock_guard lock(fetch.mutex);
        if (fetch.stage == SegmentReadAhead::Fetch::Stage::Queued) fetch.stage = SegmentReadAhead::Fetch::Stage::Abandoned;
    }
    // Called with the lock released, because the ending task needs the same mutex to store its
    // result.
    fetch.loads.cancel();
}

}  // namespace

SegmentReadAhead::SegmentReadAhead(PieceFetch fetch) : fetch_(std::move(fetch)) {}

SegmentReadAhead::~SegmentReadAhead() { cancel(); }

std::vector<std::string> SegmentReadAhead::mediaSegmentsOf(const std::string& base, std::string_view text) {
    std::vector<std::string> segments;
    const auto baseUrl = fnd::Url::parse(base);
    // A playlist without #EXTINF lists no media segments (a master playlist names other
    // playlists), so it gives an empty list.
    if (!baseUrl || text.find("#EXTINF") == std::string_view::npos) return segments;
    std::size_t start = 0;
    while (start < text.size()) {
        // With no further newline, find() gives npos and min() turns it into the text's end, so an
        // unterminated last line still counts.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        // Kept as absolute addresses because opening() finds its segment by plain string
        // comparison. A line that cannot be resolved is left out.
        if (const auto resolved = fnd::Url::resolve(line, *baseUrl)) segments.push_back(resolved->absoluteString());
    }
    return segments;
}

void SegmentReadAhead::setMovieAddress(std::string movieUrl) {
    const std::lock_guard lock(mutex_);
    movieUrl_ = std::move(movieUrl);
}

void SegmentReadAhead::notePlaylist(const std::string& url, std::string_view text) {
    auto segments = mediaSegmentsOf(url, text);
    // A text without segments leaves the earlier list in place.
    if (segments.empty()) return;
    const std::lock_guard lock(mutex_);
    segments_ = std::move(segments);
}

void SegmentReadAhead::opening(const std::string& url) {
    std::shared_ptr<Fetch> started;
    std::vector<std::shared_ptr<Fetch>> dropped;
    {
        const std::lock_guard lock(mutex_);
        if (cancelled_) return;
        // A playlist's reload is no segment: the read-ahead goes on.
        const auto at = std::find(segments_.begin(), segments_.end(), url);
        if (at == segments_.end()) return;
        // The last segment has no successor: nothing is started then, but outdated read-aheads are
        // still dropped.
        const std::string next = at + 1 == segments_.end() ? "" : *(at + 1);
        // Read-aheads of other segments (before a seek) are of no use now.
        const auto useless = std::stable_partition(fetches_.begin(), fetches_.end(),
                                                   [&](const auto& fetch) { return fetch->url == url || fetch->url == next; });
        // Opening segment 3 keeps the fetches of 3, which its reader may be about to take, and of
        // 4; one of segment 8 moves to the back and is dropped here.
        dropped.assign(std::make_move_iterator(useless), std::make_move_iterator(fetches_.end()));
        fetches_.erase(useless, fetches_.end());
        const bool fetching = std::any_of(fetches_.begin(), fetches_.end(), [&](const auto& f) { return f->fetches(next, 0); });
        if (!next.empty() && !fetching) {
            started = std::make_shared<Fetch>(next, 0, RemoteMovieFile::staysOnMovieHost(next, movieUrl_));
            fetches_.push_back(started);
        }
    }
    // Abandoned and started only after mutex_ is released, as both steps take other locks.
    for (const auto& fetch : dropped) abandon(*fetch);
    if (started) run(started);
}

void SegmentReadAhead::readPieceAhead(const std::string& url, std::int64_t offset, bool allowsLocalNetwork) {
    std::shared_ptr<Fetch> started;
    std::vector<std::shared_ptr<Fetch>> dropped;
    {
        const std::lock_guard lock(mutex_);
        if (cancelled_) return;
        // Asking again for a piece already on its way changes nothing.
        if (std::any_of(fetches_.begin(), fetches_.end(), [&](const auto& f) { return f->fetches(url, offset); })) return;
        // The file's reader holds its piece, and at most this one more.
        const auto useless = std::stable_partition(fetches_.begin(), fetches_.end(),
                                                   [&](const auto& fetch) { return fetch->url != url || fetch->offset == 0; });
        // Only other later pieces of this file are dropped. Fetches at offset 0 stay, since
        // opening() starts those, and so do the fetches of other files.
        dropped.assign(std::make_move_iterator(useless), std::make_move_iterator(fetches_.end()));
        fetches_.erase(useless, fetches_.end());
        started = std::make_shared<Fetch>(url, offset, allowsLocalNetwork);
        fetches_.push_back(started);
    }
    for (const auto& fetch : dropped) abandon(*fetch);
    run(started);
}

void SegmentReadAhead::run(const std::shared_ptr<Fetch>& started) {
    // Captures the fetch and a copy of the fetch function but not this object, so a task may still
    // run after the object is destroyed.
    readAheadQueue().async([fetch = started, piece = fetch_] {
        {
            const std::lock_guard lock(fetch->mutex);
            // take() or abandon() got here first, so nothing is loaded.
            if (fetch->stage != Fetch::Stage::Queued) return;
            fetch->stage = Fetch::Stage::Running;
        }
        // Runs without the lock, so that take() can wait and abandon() can cancel while the load
        // is going on.
        auto result = piece(fetch->loads, fetch->url, fetch->offset, fetch->allowsLocalNetwork);
        const std::lock_guard lock(fetch->mutex);
        fetch->result = std::move(result);
        fetch->stage = Fetch::Stage::Done;
        fetch->ended.notify_all();
    });
}

std::optional<fnd::UrlSession::SyncResult> SegmentReadAhead::take(const std::string& url, std::int64_t offset,
                                                                  const std::function<bool()>& cancelled) {
    std::shared_ptr<Fetch> fetch;
    {
        const std::lock_guard lock(mutex_);
        const auto at = std::find_if(fetches_.begin(), fetches_.end(), [&](const auto& f) { return f->fetches(url, offset); });
        if (at == fetches_.end()) return std::nullopt;
        fetch = std::move(*at);
        // Once off the list, a piece cannot be handed out twice. The object's cancel() no longer
        // reaches it either, which is why the wait below asks cancelled() itself.
        fetches_.erase(at);
    }
    std::unique_lock lock(fetch->mutex);
    if (fetch->stage == Fetch::Stage::Queued) {
        // Not started yet: the reader is as quick on its own.
        fetch->stage = Fetch::Stage::Abandoned;
        return std::nullopt;
    }
    waiting_ = true;
    while (fetch->stage != Fetch::Stage::Done) {
        if (cancelled()) {
            waiting_ = false;
            lock.unlock();
            fetch->loads.cancel();
            return std::nullopt;
        }
        // Wakes when the fetch ends, or after the check interval to ask cancelled() again; the
        // lock is free during the wait, so the task can store its result.
        fetch->ended.wait_for(lock, kGiveUpCheck);
    }
    waiting_ = false;
    // A failed read-ahead is not reported: the reader gets nothing, fetches the piece itself and
    // meets any lasting error there.
    if (fetch->result.error) return std::nullopt;
    return std::move(fetch->result);
}

void SegmentReadAhead::cancel() {
    std::vector<std::shared_ptr<Fetch>> dropped;
    {
        const std::lock_guard lock(mutex_);
        // Set under the same lock that opening() and readPieceAhead() check, so neither can add a
        // fetch after the list is emptied.
        cancelled_ = true;
        dropped.swap(fetches_);
    }
    for (const auto& fetch : dropped) abandon(*fetch);
}

}  // namespace svc
