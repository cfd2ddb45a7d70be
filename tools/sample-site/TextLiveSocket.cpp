#include "TextLiveSocket.h"

#include "LiveText.h"
#include "RequestLog.h"
#include "SiteClock.h"

// Boost 1.74's asio uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <list>
#include <thread>

namespace site {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr int kTextLivePageSize = 20;

// A request's value given as text or as a number.
std::int64_t textLiveNumber(const nlohmann::json& request, const char* key, std::int64_t fallback) {
    // Both 12 and "12" give 12, and "12ab" does too, as strtoll stops at the first character it
    // cannot use. An absent key, text without a leading number or another JSON type gives the
    // fallback.
    const auto found = request.find(key);
    if (found == request.end()) return fallback;
    if (found->is_number_integer()) return found->get<std::int64_t>();
    if (!found->is_string()) return fallback;
    const std::string text = found->get<std::string>();
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return end == text.c_str() ? fallback : value;
}

// Cuts to whole milliseconds: 0.25 becomes 250 ms.
std::chrono::milliseconds secondsAsDuration(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

}  // namespace

// One client connection; lives on the server's I/O thread.
class TextLiveSession : public std::enable_shared_from_this<TextLiveSession> {
public:
    TextLiveSession(tcp::socket socket, std::shared_ptr<const SiteClock> clock, RequestLog& log, double pingEvery)
        : ws_(std::move(socket)), pingTimer_(ws_.get_executor()), pushTimer_(ws_.get_executor()),
          clock_(std::move(clock)), log_(log), pingEvery_(pingEvery) {
        // The address is kept as text because a closed socket can no longer be asked for it, and
        // later log entries still need it.
        beast::error_code ignored;
        const auto remote = beast::get_lowest_layer(ws_).remote_endpoint(ignored);
        peer_ = remote.address().to_string() + ":" + std::to_string(remote.port());
    }

    // Must be called once a shared_ptr owns the session, so this work cannot move into the
    // constructor: shared_from_this() would throw there.
    void begin() {
        // The stream stores this callback and the session owns the stream, so a strong reference
        // would keep the session alive for good.
        ws_.control_callback([weak = weak_from_this()](websocket::frame_type kind, beast::string_view payload) {
            if (const auto self = weak.lock()) self->controlFrame(kind, std::string(payload));
        });
        // Reading and both timers begin after the handshake. If it fails, no further work is
        // started and the session goes away with this handler.
        ws_.async_accept([self = shared_from_this()](beast::error_code error) {
            if (error) return self->log_.recordEvent("ws-refused", self->peer_, error.message());
            self->open_ = true;
            self->log_.recordEvent("ws-open", self->peer_, "");
            self->read();
            self->schedulePing();
            self->schedulePush();
        });
    }

    // Cuts the connection without a close frame, as a lost network would.
    void drop() {
        // Does nothing during the handshake or after the connection has ended.
        if (!open_) return;
        log_.recordEvent("ws-drop", peer_, "");
        end();
    }

    void end() {
        // Cleared before the socket closes, so that the pending read, which then fails, does not
        // log a "ws-close" for a connection cut from this side. That read calls end() again, which
        // does no harm.
        open_ = false;
        beast::error_code ignored;
        pingTimer_.cancel();
        pushTimer_.cancel();
        beast::get_lowest_layer(ws_).close(ignored);
    }

    bool isOpen() const { return open_; }

private:
    void read() {
        // The pending read holds the session, as the server's list does not. When a read fails,
        // none follows and this hold is released.
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) {
                if (self->open_) self->log_.recordEvent("ws-close", self->peer_, error.message());
                return self->end();
            }
            const std::string text = beast::buffers_to_string(self->buffer_.data());
            // The buffer must be emptied, or the next message would be appended to this one.
            self->buffer_.consume(self->buffer_.size());
            self->received(text);
            self->read();
        });
    }

    void received(const std::string& text) {
        // Text that is not JSON gives a value that is no object: it is logged but gets no answer.
        const auto request = nlohmann::json::parse(text, nullptr, false);
        log_.recordEvent("ws-message", peer_, text);
        if (!request.is_object() || request.value("type", "") != "init_data") return;
        match_ = liveDayMatchOfId(textLiveNumber(request, "saishi_id", 0));
        // An unknown match still gets an empty list, and with match_ empty the push timer sends
        // nothing.
        if (!match_) return send("loaddata", nlohmann::ordered_json::array());
        const auto lines = textLiveUntil(*match_, clock_->now());
        // A missing, zero or negative "live_sid" means a first load, whatever "axis" says.
        const std::int64_t anchor = textLiveNumber(request, "live_sid", -1);
        const bool older = anchor > 0 && request.value("axis", "") == "before";
        nlohmann::ordered_json data = nlohmann::ordered_json::array();
        // Points into `lines`, which must outlive it.
        std::vector<const TextLiveEntry*> chosen;
        for (const auto& line : lines) {
            // With sids 1 to 50, no anchor picks all and the cut below leaves 31 to 50; "before"
            // 31 leaves 11 to 30; anchor 45 without "before" gives 46 to 50, and such newer lines
            // are not cut to a page.
            if (anchor <= 0 || (older ? line.sid < anchor : line.sid > anchor)) chosen.push_back(&line);
        }
        // The first load and a page of older lines are the 20 nearest the anchor.
        if ((anchor <= 0 || older) && chosen.size() > kTextLivePageSize) {
            chosen.erase(chosen.begin(), chosen.end() - kTextLivePageSize);
        }
        for (const auto* line : chosen) data.push_back(textLiveJson(*match_, *line));
        // Tells the push timer what this answer already covers. A page of older lines leaves the
        // mark alone, and max keeps it from moving back.
        if (!older && !lines.empty()) lastSent_ = std::max(lastSent_, lines.back().sid);
        send(older ? "attachdata" : "loaddata", std::move(data));
    }

    // New lines of the match asked for, once a second.
    void schedulePush() {
        pushTimer_.expires_after(std::chrono::seconds(1));
        // Holds the session weakly, so a waiting timer does not keep a finished connection alive.
        // The timer fires once, hence the new call at the end.
        pushTimer_.async_wait([weak = weak_from_this()](beast::error_code error) {
            const auto self = weak.lock();
            if (error || !self || !self->open_) return;
            if (self->match_) {
                nlohmann::ordered_json data = nlohmann::ordered_json::array();
                for (const auto& line : textLiveUntil(*self->match_, self->clock_->now())) {
                    // With 50 sent last and lines up to 52 now due, 51 and 52 go out together and
                    // the mark becomes 52.
                    if (line.sid <= self->lastSent_) continue;
                    data.push_back(textLiveJson(*self->match_, line));
                    self->lastSent_ = line.sid;
                }
                if (!data.empty()) self->send("loaddata", std::move(data));
            }
            self->schedulePush();
        });
    }

    void schedulePing() {
        pingTimer_.expires_after(secondsAsDuration(pingEvery_));
        pingTimer_.async_wait([weak = weak_from_this()](beast::error_code error) {
            const auto self = weak.lock();
            if (error || !self || !self->open_) return;
            // Still set from the previous round when no pong came in between. This is only logged;
            // the connection stays open.
            if (self->pongAwaited_) self->log_.recordEvent("ws-pong-missing", self->peer_, "");
            self->pongAwaited_ = true;
            // This ping is a JSON text message, not a WebSocket ping frame.
            self->queue(nlohmann::ordered_json{{"type", "ping"}}.dump());
            self->log_.recordEvent("ws-ping", self->peer_, "");
            self->schedulePing();
        });
    }

    // The client's answer is expected in a ping frame whose payload is JSON with type "pong";
    // other ping frames are logged under another name. Beast replies to ping frames by itself and
    // calls this while a read is in progress, so the read loop has to keep running.
    void controlFrame(websocket::frame_type kind, const std::string& payload) {
        if (kind != websocket::frame_type::ping) return;
        const auto answer = nlohmann::json::parse(payload, nullptr, false);
        const bool pong = answer.is_object() && answer.value("type", "") == "pong";
        if (pong) pongAwaited_ = false;
        log_.recordEvent(pong ? "ws-pong" : "ws-ping-frame", peer_, payload);
    }

    void send(const char* type, nlohmann::ordered_json data) {
        // Counted before the data is moved into the message.
        const auto count = data.size();
        queue(nlohmann::ordered_json{{"type", type}, {"data", std::move(data)}}.dump());
        log_.recordEvent(std::string("ws-") + type, peer_, std::to_string(count) + " lines");
    }

    void queue(std::string text) {
        // Beast allows one write at a time on a stream, so messages wait here in order and
        // writing_ tells whether a write is under way.
        outbox_.push_back(std::move(text));
        if (!writing_) writeNext();
    }

    void writeNext() {
        if (outbox_.empty() || !open_) {
            writing_ = false;
            return;
        }
        writing_ = true;
        ws_.text(true);
        // The buffer only refers to the front string, so it stays in the outbox until the write is
        // done. Adding to the back of a deque does not move it.
        ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code error, std::size_t) {
            self->outbox_.pop_front();
            if (error) {
                self->writing_ = false;
                return self->end();
            }
            self->writeNext();
        });
    }

    // Declared before the timers, whose initialisers take its executor.
    websocket::stream<tcp::socket> ws_;
    beast::flat_buffer buffer_;
    asio::steady_timer pingTimer_;
    asio::steady_timer pushTimer_;
    std::shared_ptr<const SiteClock> clock_;
    RequestLog& log_;
    double pingEvery_;
    std::string peer_;
    std::deque<std::string> outbox_;
    bool writing_ = false;
    bool open_ = false;
    bool pongAwaited_ = false;
    std::optional<PlannedMatch> match_;
    int lastSent_ = 0;
};

// Shared, because its pending handlers and the I/O thread hold it as well as the TextLiveSocket.
struct TextLiveSocket::Impl : std::enable_shared_from_this<Impl> {
    Impl(std::shared_ptr<const SiteClock> clock, RequestLog& log, double dropEvery, double pingEvery)
        : acceptor(io), dropTimer(io), clock(std::move(clock)), log(log), dropEvery(dropEvery), pingEvery(pingEvery) {}

    void accept() {
        acceptor.async_accept([self = shared_from_this()](beast::error_code error, tcp::socket socket) {
            // Closing the acceptor in shutdown() ends the pending accept with an error, and the
            // chain stops here.
            if (error) return;
            // Clears out finished sessions at each new connection, so the list does not keep
            // growing.
            std::erase_if(self->sessions, [](const auto& weak) { return weak.expired(); });
            auto session = std::make_shared<TextLiveSession>(std::move(socket), self->clock, self->log, self->pingEvery);
            self->sessions.push_back(session);
            session->begin();
            self->accept();
        });
    }

    void scheduleDrops() {
        // Without an interval the timer is not armed and connections are not cut.
        if (dropEvery <= 0) return;
        dropTimer.expires_after(secondsAsDuration(dropEvery));
        dropTimer.async_wait([self = shared_from_this()](beast::error_code error) {
            if (error) return;
            for (const auto& weak : self->sessions) {
                if (const auto session = weak.lock()) session->drop();
            }
            self->scheduleDrops();
        });
    }

    void shutdown() {
        // Only a running loop takes the closing work; a posted handler it never ran would hold
        // this object for good.
        if (!thread.joinable()) return;
        // Posted so that sockets and timers are touched on their own thread. Once all of them are
        // closed or cancelled no work is left, io.run() returns and the join below can finish. A
        // second call finds no thread to join and returns early.
        asio::post(io, [self = shared_from_this()] {
            beast::error_code ignored;
            self->acceptor.close(ignored);
            self->dropTimer.cancel();
            for (const auto& weak : self->sessions) {
                if (const auto session = weak.lock()) session->end();
            }
        });
        if (thread.joinable()) thread.join();
    }

    // Declared first and so destroyed last, as the acceptor and the timer depend on it.
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::steady_timer dropTimer;
    std::shared_ptr<const SiteClock> clock;
    RequestLog& log;
    double dropEvery;
    double pingEvery;
    std::list<std::weak_ptr<TextLiveSession>> sessions;
    std::thread thread;
    int port = 0;
};

TextLiveSocket::TextLiveSocket(std::shared_ptr<const SiteClock> clock, RequestLog& log, double dropEverySeconds,
                               double pingEverySeconds)
    : impl_(std::make_shared<Impl>(std::move(clock), log, dropEverySeconds, pingEverySeconds)) {}

TextLiveSocket::~TextLiveSocket() { stop(); }

bool TextLiveSocket::start(int port, std::string& error) {
    beast::error_code failure;
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    impl_->acceptor.open(endpoint.protocol(), failure);
    // Lets a restarted server bind a fixed port while old connections on it are still in
    // TIME_WAIT.
    if (!failure) impl_->acceptor.set_option(asio::socket_base::reuse_address(true), failure);
    if (!failure) impl_->acceptor.bind(endpoint, failure);
    if (!failure) impl_->acceptor.listen(asio::socket_base::max_listen_connections, failure);
    if (failure) {
        error = "the text-live port " + std::to_string(port) + " cannot be bound: " + failure.message();
        return false;
    }
    // For port 0 the system picks a free one, so the real number is read back.
    impl_->port = impl_->acceptor.local_endpoint().port();
    // The first accept is queued before the thread starts, since io.run() returns at once when it
    // has no work.
    impl_->accept();
    impl_->scheduleDrops();
    impl_->thread = std::thread([impl = impl_] { impl->io.run(); });
    return true;
}

void TextLiveSocket::stop() { impl_->shutdown(); }

int TextLiveSocket::port() const { return impl_->port; }

}  // namespace site
