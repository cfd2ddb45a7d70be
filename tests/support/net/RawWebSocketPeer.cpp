/*
 * Plays the server side of a WebSocket at byte level: it answers the upgrade request, records the
 * client's frames and writes whatever bytes a test hands it, well formed or not. One I/O thread
 * does the socket work; calls from the test post to it, and results come back through the locked
 * ObservedState. One client is served at a time, and the next is accepted once the connection
 * before it has ended. Tests should wait for a connection before they send or pause.
 */
#include "tests/support/net/RawWebSocketPeer.h"
#include "tests/support/net/ObservedState.h"

#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/crypto/Digest.h"

#include <boost/asio.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <future>
#include <optional>
#include <thread>

namespace qvtest {

namespace {

namespace rawasio = boost::asio;
using RawTcp = rawasio::ip::tcp;

// Fixed rather than random, so that a masked frame has the same bytes in every run.
constexpr std::array<std::uint8_t, 4> kRawMaskKey = {0x12, 0x34, 0x56, 0x78};

// The value of a header line of the upgrade request ("" when absent); names compare without case.
std::string rawHeaderValue(const std::string& request, const std::string& name) {
    std::string lowered = request;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    // The leading line end ties the match to the start of a line, so a name that is the tail of a
    // longer one is not found there. The request line comes first, so the first header has a line
    // end before it as well.
    std::string wanted = "\r\n" + name + ":";
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto at = lowered.find(wanted);
    if (at == std::string::npos) return "";
    const auto start = request.find_first_not_of(' ', at + wanted.size());
    const auto end = request.find("\r\n", start);
    return request.substr(start, end - start);
}

// The client computes the same value from the key it sent and refuses the upgrade when the two
// differ.
std::string rawAcceptKey(const std::string& key) {
    return fnd::base64Encode(fnd::sha1(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"));
}

// One complete client frame at the front of `bytes`, unmasked and taken off; none while it is
// incomplete.
std::optional<RawWebSocketPeer::Frame> takeRawFrame(std::string& bytes) {
    // The early returns leave `bytes` as it was, so the caller can append more and call again.
    if (bytes.size() < 2) return std::nullopt;
    const auto byte = [&bytes](std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); };
    const std::uint8_t opcode = byte(0) & 0x0f;
    const bool masked = (byte(1) & 0x80) != 0;
    std::uint64_t length = byte(1) & 0x7f;
    std::size_t at = 2;
    // Lengths up to 125 stand in the second byte itself; 126 announces two further bytes and 127
    // eight, most significant first. Bytes 0x01 0x2C after a 126 make (1 << 8) | 44 = 300.
    const std::size_t lengthBytes = length == 126 ? 2 : length == 127 ? 8 : 0;
    if (bytes.size() < at + lengthBytes) return std::nullopt;
    if (lengthBytes) {
        length = 0;
        for (std::size_t index = 0; index < lengthBytes; ++index) length = (length << 8) | byte(at + index);
        at += lengthBytes;
    }
    // Stays zero for an unmasked frame, so the XOR below leaves that payload unchanged.
    std::array<std::uint8_t, 4> mask{};
    if (masked) {
        if (bytes.size() < at + 4) return std::nullopt;
        for (std::size_t index = 0; index < 4; ++index) mask[index] = byte(at + index);
        at += 4;
    }
    if (bytes.size() < at + length) return std::nullopt;
    std::string payload = bytes.substr(at, length);
    for (std::size_t index = 0; index < payload.size(); ++index) payload[index] = char(payload[index] ^ mask[index % 4]);
    bytes.erase(0, at + length);
    using Kind = RawWebSocketPeer::Frame::Kind;
    // Other opcodes, continuation among them, count as Binary. The fin bit is not looked at, so a
    // fragmented message is recorded as several frames.
    const Kind kind = opcode == RawWebSocketPeer::Text    ? Kind::Text
                      : opcode == RawWebSocketPeer::Ping  ? Kind::Ping
                      : opcode == RawWebSocketPeer::Pong  ? Kind::Pong
                      : opcode == RawWebSocketPeer::Close ? Kind::Close
                                                          : Kind::Binary;
    return RawWebSocketPeer::Frame{kind, std::move(payload)};
}

}  // namespace

std::string RawWebSocketPeer::frame(Opcode opcode, std::string_view payload, bool fin, std::uint8_t rsv, bool masked) {
    std::string bytes;
    // The opcode and reserved bits are not checked against the protocol, so a test can build
    // frames a client must reject. With `fin` set and `rsv` 0x40 the byte is 0xC0 | opcode.
    bytes.push_back(char((fin ? 0x80 : 0) | (rsv & 0x70) | opcode));
    const std::uint8_t maskBit = masked ? 0x80 : 0;
    // Picks the shortest length form: 125 fits in this byte, 126 to 65535 take two more, anything
    // larger takes eight.
    if (payload.size() < 126) {
        bytes.push_back(char(maskBit | payload.size()));
    } else if (payload.size() <= 0xffff) {
        bytes.push_back(char(maskBit | 126));
        bytes.push_back(char(payload.size() >> 8));
        bytes.push_back(char(payload.size() & 0xff));
    } else {
        bytes.push_back(char(maskBit | 127));
        for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(char((std::uint64_t(payload.size()) >> shift) & 0xff));
    }
    // Servers send unmasked frames; the masked form puts the key between the length and the
    // payload.
    if (!masked) return bytes.append(payload);
    bytes.append(kRawMaskKey.begin(), kRawMaskKey.end());
    for (std::size_t index = 0; index < payload.size(); ++index) bytes.push_back(char(payload[index] ^ kRawMaskKey[index % 4]));
    return bytes;
}

// Handlers and the thread hold a shared_ptr to this object, so it outlives work still pending.
// Once the thread runs, the socket, the buffers and the flags are touched on it alone and need no
// lock.
class RawWebSocketPeer::Impl : public std::enable_shared_from_this<Impl> {
public:
    struct Observed {
        std::vector<Frame> frames;
        bool connected = false;
        int connections = 0;
    };

    // What the tests read, recorded on the I/O thread.
    ObservedState<Observed> state;

    // Port 0 lets the system pick a free one. The acceptor listens from here on, so a client may
    // connect before start().
    Impl() : acceptor_(io_, RawTcp::endpoint(rawasio::ip::make_address("127.0.0.1"), 0)) {}

    void start() {
        // Must come before run(), which returns at once when no work is pending.
        accept();
        thread_ = std::thread([self = shared_from_this()] { self->io_.run(); });
    }

    void shutdown() {
        rawasio::post(io_, [self = shared_from_this()] {
            // Set before the closes, so that the handlers they abort start no new accept. With
            // nothing left pending run() returns, and the join below ends.
            self->stopping_ = true;
            // A peer stopped while paused would otherwise keep run() going and the join would
            // hang.
            self->pausedWork_.reset();
            boost::system::error_code ignored;
            self->acceptor_.close(ignored);
            if (self->socket_) self->socket_->close(ignored);
        });
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return acceptor_.local_endpoint().port(); }

    // Written at once on the I/O thread: the client reads on its own thread, and a client that
    // fails the connection midway ends the write with an error.
    void send(std::string bytes) {
        rawasio::post(io_, [self = shared_from_this(), bytes = std::move(bytes)] {
            // Without a client the bytes are dropped. The socket exists from the accept on, before
            // the upgrade is answered, so a test must wait for the connection first; bytes posted
            // after that wait follow the answer, as the handshake handler finishes first.
            if (!self->socket_) return;
            boost::system::error_code ignored;
            rawasio::write(*self->socket_, rawasio::buffer(bytes), ignored);
        });
    }

    // Waits until the I/O thread has stopped reading.
    void stopReading() {
        // Captured by reference, which holds because this call waits until the handler has set it.
        // Calling this on the I/O thread would wait for itself.
        std::promise<void> stopped;
        rawasio::post(io_, [self = shared_from_this(), &stopped] {
            self->paused_ = true;
            // No read is left to keep the I/O thread running: this does, until resumeReading.
            self->pausedWork_.emplace(self->io_.get_executor());
            if (self->socket_) {
                boost::system::error_code ignored;
                // The pending read ends with operation_aborted and the connection stays open.
                // During the handshake the same cancel would end the connection.
                self->socket_->cancel(ignored);
            }
            stopped.set_value();
        });
        stopped.get_future().wait();
    }

    void resumeReading() {
        rawasio::post(io_, [self = shared_from_this()] {
            self->paused_ = false;
            self->pausedWork_.reset();
            // The cancelled read's handler may not have run yet. Then `reading_` is still true and
            // that handler, finding `paused_` false, reads on itself; a second read here would
            // share `chunk_` with it.
            if (self->socket_ && !self->reading_) self->readFrames();
        });
    }

private:
    void accept() {
        if (stopping_) return;
        acceptor_.async_accept([self = shared_from_this()](boost::system::error_code error, RawTcp::socket socket) {
            if (error || self->stopping_) return;
            self->socket_.emplace(std::move(socket));
            // Drops a partial frame or unread bytes of the previous connection, which would garble
            // this request.
            self->inbox_.clear();
            self->paused_ = false;
            self->readHandshake();
        });
    }

    void readHandshake() {
        rawasio::async_read_until(*socket_, rawasio::dynamic_buffer(inbox_), "\r\n\r\n",
                                  [self = shared_from_this()](boost::system::error_code error, std::size_t length) {
            if (error) return self->connectionEnded();
            // The read may have taken in more than the request; bytes past the blank line stay in
            // `inbox_` as the start of the frames.
            const std::string request = self->inbox_.substr(0, length);
            self->inbox_.erase(0, length);
            const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                       "Sec-WebSocket-Accept: " +
                                       rawAcceptKey(rawHeaderValue(request, "Sec-WebSocket-Key")) + "\r\n\r\n";
            // Counted before the answer goes out, so that a client that sees itself connected
            // finds the connection counted.
            self->state.update([](Observed& o) {
                o.connected = true;
                ++o.connections;
            });
            boost::system::error_code writeError;
            rawasio::write(*self->socket_, rawasio::buffer(answer), writeError);
            if (writeError) return self->connectionEnded();
            self->readFrames();
        });
    }

    void readFrames() {
        reading_ = true;
        socket_->async_read_some(rawasio::buffer(chunk_), [self = shared_from_this()](boost::system::error_code error,
                                                                                      std::size_t length) {
            self->reading_ = false;
            // Closing the socket gives the same error as a cancel. `stopping_` tells them apart,
            // so a shutdown goes on to connectionEnded.
            if (error == rawasio::error::operation_aborted && self->socket_ && !self->stopping_) {
                // stopReading cancelled the read.
                if (!self->paused_) self->readFrames();
                return;
            }
            if (error) return self->connectionEnded();
            self->inbox_.append(self->chunk_.data(), length);
            // One read can bring several frames or part of one; an incomplete rest stays in
            // `inbox_` for the next read.
            while (auto frame = takeRawFrame(self->inbox_)) {
                const bool closing = frame->kind == Frame::Kind::Close;
                // A close is answered with a close and the end of the connection, as a server does:
                // a client that failed the connection waits for that.
                const std::string answer = closing ? RawWebSocketPeer::frame(Close, frame->payload.substr(0, 2)) : "";
                // Moves the payload out, so the answer had to be built first. That answer echoes
                // the two bytes of the status code, or nothing when the close carried none. The
                // close itself is recorded too.
                self->state.update([&](Observed& o) { o.frames.push_back(std::move(*frame)); });
                if (closing) {
                    boost::system::error_code ignored;
                    rawasio::write(*self->socket_, rawasio::buffer(answer), ignored);
                    return self->connectionEnded();
                }
            }
            // A read that had finished before stopReading could cancel it arrives here without an
            // error; its frames are recorded and reading stops.
            if (!self->paused_) self->readFrames();
        });
    }

    void connectionEnded() {
        if (socket_) {
            boost::system::error_code ignored;
            socket_->close(ignored);
        }
        socket_.reset();
        // `connections` and `frames` are kept, so they add up over reconnects.
        state.update([](Observed& o) { o.connected = false; });
        accept();
    }

    // Declared before the acceptor and the socket, which refer to it and must be destroyed first.
    rawasio::io_context io_;
    RawTcp::acceptor acceptor_;
    std::thread thread_;
    bool stopping_ = false;
    std::optional<RawTcp::socket> socket_;
    std::string inbox_;
    std::array<char, 4096> chunk_{};
    bool paused_ = false;   // stopReading: no read is started
    bool reading_ = false;  // a read is under way
    std::optional<rawasio::executor_work_guard<rawasio::io_context::executor_type>> pausedWork_;


};

// start() cannot run inside Impl's constructor: shared_from_this needs the shared_ptr to exist.
RawWebSocketPeer::RawWebSocketPeer() : impl_(std::make_shared<Impl>()) { impl_->start(); }

RawWebSocketPeer::~RawWebSocketPeer() { impl_->shutdown(); }

int RawWebSocketPeer::port() const { return impl_->port(); }

int RawWebSocketPeer::connectionCount() const { return impl_->state.snapshot().connections; }

bool RawWebSocketPeer::waitForConnections(int count, double seconds) {
    // Asks for a connection open now as well as the total. With `count` 2 it holds once a second
    // client has connected, and no longer when that one has left.
    return impl_->state.waitFor(seconds, [count](const Impl::Observed& o) { return o.connected && o.connections >= count; });
}

bool RawWebSocketPeer::waitForDisconnection(double seconds) {
    // True at once when no client has connected yet.
    return impl_->state.waitFor(seconds, [](const Impl::Observed& o) { return !o.connected; });
}

bool RawWebSocketPeer::waitForFrames(std::size_t count, double seconds) {
    // Control frames count as well, so a ping before a text makes two.
    return impl_->state.waitFor(seconds, [count](const Impl::Observed& o) { return o.frames.size() >= count; });
}

bool RawWebSocketPeer::waitForText(const std::string& payload, double seconds) {
    // Looks through every frame recorded since the start, so an equal text from earlier satisfies
    // it at once.
    return impl_->state.waitFor(seconds, [&payload](const Impl::Observed& o) {
        return std::any_of(o.frames.begin(), o.frames.end(),
                           [&payload](const Frame& f) { return f.kind == Frame::Kind::Text && f.payload == payload; });
    });
}

std::vector<RawWebSocketPeer::Frame> RawWebSocketPeer::frames() const { return impl_->state.snapshot().frames; }

std::size_t RawWebSocketPeer::frameCount() const {
    return impl_->state.read([](const Impl::Observed& o) { return o.frames.size(); });
}

void RawWebSocketPeer::sendRaw(std::string bytes) { impl_->send(std::move(bytes)); }

void RawWebSocketPeer::stopReading() { impl_->stopReading(); }

void RawWebSocketPeer::resumeReading() { impl_->resumeReading(); }

}  // namespace qvtest
