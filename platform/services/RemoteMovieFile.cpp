/*
 * Serves libavformat's reads and seeks on a remote file from one held piece. read() copies from
 * that piece and calls fetchAt() when the position lies outside it, while seek() only moves the
 * position, so a seek costs nothing until the next read. fetchAt() takes the piece from the
 * read-ahead if it can, else sends a range request, and learns the file's size from the reply. The
 * position, piece and size have no lock, so an object serves one thread at a time.
 */
#include "platform/services/RemoteMovieFile.h"

#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/services/SegmentReadAhead.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>

namespace svc {

namespace {

// Shared by all readers, and atomic because pieces may be fetched on several threads at once.
std::atomic<std::size_t> piecesOf{RemoteMovieFile::kPieceBytes};

// The whole length from "bytes <first>-<last>/<length>"; -1 when absent or "*".
std::int64_t lengthOfContentRange(const std::string& value) {
    const auto slash = value.rfind('/');
    if (slash == std::string::npos) return -1;
    std::int64_t length = -1;
    const char* begin = value.data() + slash + 1;
    const char* end = value.data() + value.size();
    const auto [last, error] = std::from_chars(begin, end, length);
    // The digits must run to the end of the value, so "bytes 0-99/1000" gives 1000, while a "*",
    // trailing text or an overflowing number gives -1.
    return error == std::errc() && last == end && length >= 0 ? length : -1;
}

// The first byte of "bytes <first>-<last>/<length>"; -1 when it cannot be read.
std::int64_t firstOfContentRange(const std::string& value) {
    const auto start = value.find_first_of("0123456789");
    if (start == std::string::npos || value.compare(0, 6, "bytes ") != 0) return -1;
    std::int64_t first = -1;
    const auto [last, error] = std::from_chars(value.data() + start, value.data() + value.size(), first);
    return error == std::errc() && last != value.data() + value.size() && *last == '-' ? first : -1;
}

}  // namespace

RemoteMovieFile::RemoteMovieFile(std::string url, std::string movieUrl, fnd::UrlSession::SynchronousLoads& loads,
                                 double timeoutSeconds, SegmentReadAhead* readAhead)
    : url_(std::move(url)), allowsLocalNetwork_(staysOnMovieHost(url_, movieUrl)), loads_(loads),
      timeoutSeconds_(timeoutSeconds), readAhead_(readAhead) {}

std::size_t RemoteMovieFile::pieceBytes() { return piecesOf.load(); }

// At least one byte, since an empty piece would ask for a range that ends before it starts.
void RemoteMovieFile::setPieceBytesForTesting(std::size_t bytes) { piecesOf = std::max<std::size_t>(1, bytes); }

bool RemoteMovieFile::staysOnMovieHost(const std::string& url, const std::string& movieUrl) {
    const auto address = fnd::Url::parse(url);
    const auto movie = fnd::Url::parse(movieUrl);
    // An address that cannot be parsed counts as off the movie's host, which keeps the local
    // network closed to it.
    return address && movie && address->scheme() == movie->scheme() &&
           fnd::asciiLowercased(address->host()) == fnd::asciiLowercased(movie->host()) &&
           address->effectivePort() == movie->effectivePort();
}

fnd::UrlSession::SyncResult RemoteMovieFile::fetchPiece(fnd::UrlSession::SynchronousLoads& loads, const std::string& url,
                                                        std::int64_t offset, double timeoutSeconds,
                                                        bool allowsLocalNetwork) {
    const auto parsed = fnd::Url::parse(url);
    if (!parsed) {
        fnd::UrlSession::SyncResult refused;
        refused.error = fnd::makeUrlError(fnd::kUrlErrorBadUrl, url);
        return refused;
    }
    fnd::UrlRequest request(*parsed, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, timeoutSeconds);
    // The end of a range is inclusive, hence the -1: with pieces of 1048576 bytes, offset 1048576
    // asks for "bytes=1048576-2097151".
    request.setValue("bytes=" + std::to_string(offset) + "-" + std::to_string(offset + static_cast<std::int64_t>(pieceBytes()) - 1), "Range");
    // Offsets must count the file's own bytes, which a compressed body would not allow.
    request.setValue("identity", "Accept-Encoding");
    request.allowsLocalNetwork = allowsLocalNetwork;
    return loads.send(std::move(request));
}

bool RemoteMovieFile::pieceHolds(std::int64_t offset) const {
    // An empty piece holds no offset, so the first read always fetches.
    return offset >= pieceStart_ && offset < pieceStart_ + static_cast<std::int64_t>(piece_.size());
}

int RemoteMovieFile::fetchAt(std::int64_t offset) {
    if (!fnd::Url::parse(url_)) {
        failure_ = "bad address";
        return AVERROR(EINVAL);
    }
    // Dropped before the load, so the old piece does not share memory with the new one and a
    // failed fetch leaves no stale bytes to serve.
    piece_.clear();
    aheadOffset_ = -1;
    std::optional<fnd::UrlSession::SyncResult> readAhead;
    if (readAhead_) readAhead = readAhead_->take(url_, offset, [this] { return loads_.isCancelled(); });
    auto result = readAhead ? std::move(*readAhead) : fetchPiece(loads_, url_, offset, timeoutSeconds_, allowsLocalNetwork_);
    if (result.error) {
        // A cancelled load is a stop that was asked for, so it sets no failure text.
        if (result.error->code == fnd::kUrlErrorCancelled) return AVERROR_EXIT;
        failure_ = result.error->code == fnd::kUrlErrorDataLengthExceedsMaximum
                       ? "the server sends the whole movie at once, and it is over " +
                             std::to_string(kWholeBodyLimit >> 20) + " MB"
                       : result.error->localizedDescription;
        return AVERROR(EIO);
    }
    const int status = result.response.statusCode;
    // The offset is at or past the end. If the size is unknown, this offset becomes the size; the
    // piece stays empty, and read() turns that into the end of the file.
    if (status == 416) {
        if (size_ < 0) size_ = offset;
        return 0;
    }
    if (status >= 400) {
        failure_ = "HTTP " + std::to_string(status);
        return AVERROR(EIO);
    }
    if (status == 206) {
        const std::string range = result.response.valueForHeader("Content-Range").value_or("");
        const std::int64_t first = firstOfContentRange(range);
        // Bytes from another start would be served as if they belonged at the asked offset.
        if (first != offset) {
            failure_ = "the server answers another range than asked";
            return AVERROR(EIO);
        }
        // Becomes -1 when the server gives no length; reading then goes on until an empty reply or
        // a 416 marks the end.
        size_ = lengthOfContentRange(range);
        pieceStart_ = first;
    } else {
        // The whole body, ranges ignored.
        pieceStart_ = 0;
        // The body starts at 0 whatever offset was asked. It covers the whole file, so later reads
        // and seeks inside it need no request.
        size_ = static_cast<std::int64_t>(result.data.size());
    }
    piece_ = std::move(result.data);
    if (piece_.empty() && size_ < 0) size_ = offset;
    if (readAhead_ && pieceStart_ == 0 && piece_.starts_with("#EXTM3U")) readAhead_->notePlaylist(url_, piece_);
    return 0;
}

int RemoteMovieFile::read(std::uint8_t* buffer, int size) {
    if (size <= 0) return 0;
    if (size_ >= 0 && position_ >= size_) return AVERROR_EOF;
    if (!pieceHolds(position_)) {
        const int fetched = fetchAt(position_);
        if (fetched < 0) return fetched;
        // The fetch succeeded but has nothing at this position: it lies at or past the end.
        if (!pieceHolds(position_)) return AVERROR_EOF;
    }
    const auto offset = static_cast<std::size_t>(position_ - pieceStart_);
    // A read stops at the piece's end and may return less than asked: at position 1048000 in a
    // first piece of 1048576 bytes, a read of 4096 gives 576. The next call fetches the following
    // piece.
    const std::size_t count = std::min(piece_.size() - offset, static_cast<std::size_t>(size));
    std::memcpy(buffer, piece_.data() + offset, count);
    position_ += static_cast<std::int64_t>(count);
    readNextPieceAhead();
    return static_cast<int>(count);
}

void RemoteMovieFile::readNextPieceAhead() {
    const auto held = static_cast<std::int64_t>(piece_.size());
    const std::int64_t next = pieceStart_ + held;
    // For a piece of 1048576 bytes from 0, reading ahead starts once the position reaches 524288
    // and asks for offset 1048576. Nothing is asked while the size is unknown or when the piece
    // reaches the end, and aheadOffset_ keeps later reads from asking again.
    if (!readAhead_ || position_ < pieceStart_ + held / 2 || size_ < 0 || next >= size_ || aheadOffset_ == next) return;
    aheadOffset_ = next;
    readAhead_->readPieceAhead(url_, next, allowsLocalNetwork_);
}

std::int64_t RemoteMovieFile::seek(std::int64_t offset, int whence) {
    // A size query, which leaves the position alone.
    if (whence & AVSEEK_SIZE) return size_ >= 0 ? size_ : AVERROR(ENOSYS);
    std::int64_t target = offset;
    // AVSEEK_FORCE is a flag added to the whence value, so it is masked out before the comparison.
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: break;
        case SEEK_CUR: target += position_; break;
        case SEEK_END:
            if (size_ < 0) return AVERROR(ENOSYS);
            target += size_;
            break;
        default: return AVERROR(EINVAL);
    }
    if (target < 0) return AVERROR(EINVAL);
    // A target past the end is accepted; the next read reports the end of the file.
    position_ = target;
    return target;
}

}  // namespace svc
