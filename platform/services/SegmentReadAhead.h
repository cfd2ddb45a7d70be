#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/net/UrlSession.h"

namespace svc {

// Reads ahead of a remote movie's reader while what it has is decoded: the next segment of a
// remote HLS playlist, and the next piece of a file read in pieces. A decoder keeps only a
// fraction of a second of pictures ahead of the clock, so a segment or piece asked for only once
// the pictures before it are decoded would hold the clock at every boundary whose request is
// slower than that. One segment ahead, its first piece only (what its reader would fetch first),
// and one piece ahead within a file, each on a thread of its own. Any thread.
class SegmentReadAhead {
public:
    // Fetches the piece of `url` that starts at `offset`: the reader's request (the read-ahead
    // makes the same), reaching the local network only when it is allowed to.
    using PieceFetch = std::function<fnd::UrlSession::SyncResult(fnd::UrlSession::SynchronousLoads&, const std::string&,
                                                                 std::int64_t offset, bool allowsLocalNetwork)>;

    explicit SegmentReadAhead(PieceFetch fetch);
    // Cancels the fetch in flight.
    ~SegmentReadAhead();
    SegmentReadAhead(const SegmentReadAhead&) = delete;
    SegmentReadAhead& operator=(const SegmentReadAhead&) = delete;

    // The movie read: a segment on its own host goes where the movie is, any other reaches no
    // host of this machine or a private network (RemoteMovieFile::staysOnMovieHost).
    void setMovieAddress(std::string movieUrl);
    // A playlist read from `url`: when it lists media segments, they are the ones read ahead
    // from now on (a live playlist's reload replaces them).
    void notePlaylist(const std::string& url, std::string_view text);
    // `url` is being opened: the segment after it (when it is one of the playlist's) is fetched.
    void opening(const std::string& url);
    // The reader of `url` has come to the middle of its piece: the piece at `offset` after it is
    // fetched (a piece of the file read ahead before, at another place, is dropped).
    void readPieceAhead(const std::string& url, std::int64_t offset, bool allowsLocalNetwork);
    // The piece of `url` at `offset` when it was read ahead, waiting for the fetch in flight; none
    // when it was not (or failed, or `cancelled` says the reader gives up), and the reader fetches it.
    std::optional<fnd::UrlSession::SyncResult> take(const std::string& url, std::int64_t offset,
                                                    const std::function<bool()>& cancelled);
    // A reader waits for a fetch of this read-ahead now.
    bool isWaitedFor() const { return waiting_.load(); }
    // Ends the fetch in flight and every later one.
    void cancel();

    // The media segments of a playlist text read from `base`, absolute, in order; none for a
    // playlist that lists no media segment (a list of variants).
    static std::vector<std::string> mediaSegmentsOf(const std::string& base, std::string_view text);

    struct Fetch;

private:
    // Starts a fetch on the read-aheads' queue.
    void run(const std::shared_ptr<Fetch>& started);

    const PieceFetch fetch_;
    std::mutex mutex_;
    std::vector<std::string> segments_;
    std::string movieUrl_;
    // The next segment's fetch, the one of the segment being opened until its reader takes it,
    // and the next piece of a file being read.
    std::vector<std::shared_ptr<Fetch>> fetches_;
    bool cancelled_ = false;
    std::atomic<bool> waiting_{false};
};

}  // namespace svc
