#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/net/UrlSession.h"

namespace svc {

// A remote file that libavformat reads and seeks in, fetched piece by piece with range
// requests through the program's URL loading: playback starts after the first piece, and from the
// middle of each piece the next one is fetched in the background (through the read-ahead), so
// that one reader holds at most two pieces and a slow server does not stall it at every piece. A server that ignores ranges answers with the whole body,
// which is kept while it is at most kWholeBodyLimit bytes. Loads go through the caller's
// SynchronousLoads, whose cancel() ends a fetch at once. A read that leaves the movie's own host
// (a playlist's segment elsewhere) is outside content: it reaches no host of this machine or a
// private network. Background threads only.
class SegmentReadAhead;

class RemoteMovieFile {
public:
    static constexpr std::size_t kPieceBytes = 1 << 20;
    static constexpr std::size_t kWholeBodyLimit = 32 << 20;
    // The piece size in use: kPieceBytes, or smaller in tests (so that a short movie has many).
    static std::size_t pieceBytes();
    static void setPieceBytesForTesting(std::size_t bytes);

    // With a read-ahead, a playlist read tells it its segments, the next piece is read ahead
    // through it, and a piece it read ahead is taken from it instead of fetched.
    // `movieUrl` is the address of the movie `url` belongs to (the same for the movie itself).
    RemoteMovieFile(std::string url, std::string movieUrl, fnd::UrlSession::SynchronousLoads& loads,
                    double timeoutSeconds, SegmentReadAhead* readAhead = nullptr);

    // The request for the piece of `url` that starts at `offset`; its result, or a refusal for
    // an address that cannot be parsed.
    static fnd::UrlSession::SyncResult fetchPiece(fnd::UrlSession::SynchronousLoads& loads, const std::string& url,
                                                  std::int64_t offset, double timeoutSeconds, bool allowsLocalNetwork);
    // Whether `url` lies on the host of the movie at `movieUrl` (scheme, host and port): a read
    // there goes wherever the movie is, a movie on this machine included.
    static bool staysOnMovieHost(const std::string& url, const std::string& movieUrl);

    // libavformat's read: bytes copied, AVERROR_EOF at the end, or a negative error (see failure()).
    int read(std::uint8_t* buffer, int size);
    // libavformat's seek, AVSEEK_SIZE included (negative while the size is unknown).
    std::int64_t seek(std::int64_t offset, int whence);
    // Why the last read failed ("" when none did).
    const std::string& failure() const { return failure_; }
    // Bytes of the file held now.
    std::size_t heldBytes() const { return piece_.size(); }

private:
    // Fetches the piece that starts at `offset`; 0, or a negative error.
    int fetchAt(std::int64_t offset);
    bool pieceHolds(std::int64_t offset) const;
    // Past the middle of the piece, the next one is read ahead (once).
    void readNextPieceAhead();

    const std::string url_;
    const bool allowsLocalNetwork_;
    fnd::UrlSession::SynchronousLoads& loads_;
    const double timeoutSeconds_;
    SegmentReadAhead* const readAhead_;
    std::string piece_;
    std::int64_t pieceStart_ = 0;
    std::int64_t position_ = 0;
    std::int64_t size_ = -1;
    // The piece read ahead last (-1: none).
    std::int64_t aheadOffset_ = -1;
    std::string failure_;
};

}  // namespace svc
